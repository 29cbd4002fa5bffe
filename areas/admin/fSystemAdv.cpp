/*
 * Builds the Advanced Settings dialog: a warning, the install folder in a disabled text box, and
 * the Permissions, OK and Cancel buttons. Form_Load sets administrator_ from the signed-in user's
 * choices, shows Permissions only to administrators, and fills the folder box from the app
 * settings. Permissions opens the user editor modally over this window, OK shows a notice and
 * hides the window, and Cancel hides it. A failure in a handler is reported as fatal, while
 * LoadInstallDir rethrows its own failures so that Form_Load reports them.
 */
#include "areas/admin/fSystemAdv.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/admin/SystemManagers.h"
#include "areas/admin/SystemSettings.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/basic/Error.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

fSystemAdv::fSystemAdv() {
    setObjectName("fSystemAdv");
    setCaption("Advanced Settings");
    setMinMaxButtons(false);
    Label2 = new QLabel("WARNING: Changing these settings may cause Ledgra to break.", this);
    Label2->setObjectName("Label2");
    Label1 = new QLabel("Install Dir:", this);
    Label1->setObjectName("Label1");
    txtInstall = new controls::TextBox(this);
    txtInstall->setObjectName("txtInstall");
    // The box is disabled, so the folder is shown but can never be edited.
    txtInstall->setEnabled(false);
    ui_detail::SizeTwips(txtInstall, 4800, 315);
    cmdPermissions = new QPushButton("Permissions", this);
    cmdPermissions->setObjectName("cmdPermissions");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    // All three buttons get the same size, and none of them becomes the default when it has focus.
    for (QPushButton* b : {cmdPermissions, cmdCancel, OKButton}) {
        b->setAutoDefault(false);
        ui_detail::SizeTwips(b, 1215, 375);
    }
    // Cancel is registered as the window's cancel button as well as having its click handler.
    setCancelButton(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    auto* folder = new QHBoxLayout;
    folder->addWidget(Label1);
    folder->addWidget(txtInstall, 1);
    layout->addLayout(folder);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPermissions);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    ui_detail::FixClientSize(this, 6600, 1800);

    connect(cmdPermissions, &QPushButton::clicked, this, [this] { cmdPermissions_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void fSystemAdv::Form_Load() {
    try {
        // Only the permissions flag of the choices is kept, and administrator_ later guards the
        // Permissions click as well.
        administrator_ = admin::SystemChoicesFor(*gAppSetting().Permissions()).permissions;
        cmdPermissions->setVisible(administrator_);
        FrameWork::FormCenter(*this);
        // A failure while loading the folder is rethrown with its own tag and then reported by the
        // catch in this method.
        LoadInstallDir();
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fSystemAdv_Form_Load]"); }
}

void fSystemAdv::LoadInstallDir() {
    try {
        txtInstall->setText(gAppSetting().InstallDir());
    } catch (...) { basic::Reraise("[fSystemAdv_LoadInstallDir]"); }
}

void fSystemAdv::cmdPermissions_Click() {
    // The check is repeated here, so a direct call from a non-administrator opens nothing.
    if (!administrator_) return;
    try {
        // Passing this as the owner makes the user editor modal over Advanced Settings.
        admin::OpenUsersEditor(this);
    } catch (...) { FrameWork::ReportFatalError("[fSystemAdv_cmdPermissions_Click]"); }
}

void fSystemAdv::OKButton_Click() {
    try {
        // Nothing here is stored: the folder is where the program runs.
        forms::MsgBox("Save Changes?\r\nChanged Settings will not take affect until the next time the program is started!",
                      forms::vbOKOnly | forms::vbCritical, "Changes", this);
        // The window is hidden rather than unloaded, because fSystem unloads it once ShowModal
        // returns.
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fSystemAdv_OKButton_Click]"); }
}
