/*
 * Builds the System Settings menu and routes its buttons: a heading, four square buttons each with
 * a caption label to its right, and a Done button. Form_Load reads the signed-in user's choices
 * into choices_ and hides the mills, products and managers buttons and labels that the user may
 * not use. Each click handler checks choices_ again before opening its window. Mills and products
 * open modeless through their default instances, managers through the admin helper, and Advanced
 * Settings opens modally and is unloaded after it closes. A failure inside a handler is reported
 * as fatal, with a tag that names the handler.
 */
#include "areas/admin/fSystem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/admin/SystemManagers.h"
#include "areas/admin/fSystemAdv.h"
#include "areas/admin/fSystemMills.h"
#include "areas/admin/fSystemProducts.h"
#include "common/forms/FrameWorkForms.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

fSystem::fSystem() {
    setObjectName("fSystem");
    setCaption("System Settings");
    setMinMaxButtons(false);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("Choose A Selection:", this);
    heading->setObjectName("Label1(0)");
    // Label1 is indexed by the label numbers in the choices table, not by position: the indexes
    // used are 0, 1, 2, 8 and 3.
    Label1.Add(0, heading);
    layout->addWidget(heading);

    // Each choice: a small square button without caption, its label to the right.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(ui_detail::Px(120));
    grid->setVerticalSpacing(ui_detail::Px(120));
    // Each entry fills its button member through a pointer to that member, which is why the
    // connect calls below must come after the loop.
    struct Choice { QPushButton** button; const char* name; int label; const char* caption; };
    // The array order is the screen order, so Advanced Settings appears third on screen but keeps
    // label index 8.
    const Choice choices[] = {
        {&cmdEditMills, "cmdEditMills", 1, "Edit Mills"},
        {&cmdEditProducts, "cmdEditProducts", 2, "Edit Products"},
        {&cmdEditAdvanced, "cmdEditAdvanced", 8, "Advanced Settings"},
        {&cmdEditManagers, "cmdEditManagers", 3, "Edit Managers"},
    };
    int row = 0;
    for (const Choice& c : choices) {
        auto* button = new QPushButton(this);
        button->setObjectName(c.name);
        // With autoDefault off, no choice button becomes the default button when it has focus, so
        // Enter does not open an editor.
        button->setAutoDefault(false);
        button->setFixedSize(ui_detail::Px(375), ui_detail::Px(375));
        auto* label = new QLabel(c.caption, this);
        label->setObjectName(QString("Label1(%1)").arg(c.label));
        label->setBuddy(button);
        Label1.Add(c.label, label);
        grid->addWidget(button, row, 0);
        grid->addWidget(label, row, 1);
        ++row;
        *c.button = button;
    }
    // Only the label column stretches, so the buttons keep their fixed square size.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    cmdOK = new QPushButton("Done", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setAutoDefault(false);
    ui_detail::SizeTwips(cmdOK, 1095, 375);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);
    ui_detail::FixClientSize(this, 3600, 3300);

    connect(cmdEditMills, &QPushButton::clicked, this, [this] { cmdEditMills_Click(); });
    connect(cmdEditProducts, &QPushButton::clicked, this, [this] { cmdEditProducts_Click(); });
    connect(cmdEditAdvanced, &QPushButton::clicked, this, [this] { cmdEditAdvanced_Click(); });
    connect(cmdEditManagers, &QPushButton::clicked, this, [this] { cmdEditManagers_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void fSystem::Form_Load() {
    choices_ = admin::SystemChoicesFor(*gAppSetting().Permissions());
    // Advanced Settings is never hidden here because choices_.advanced is not consulted; that
    // window limits Permissions itself.
    cmdEditMills->setVisible(choices_.mills);
    Label1[1]->setVisible(choices_.mills);
    cmdEditProducts->setVisible(choices_.products);
    Label1[2]->setVisible(choices_.products);
    cmdEditManagers->setVisible(choices_.managers);
    Label1[3]->setVisible(choices_.managers);
    FrameWork::FormCenter(*this);
    LedgraForm::DisplayColors(*this);
}

void fSystem::cmdEditMills_Click() {
    // The handler checks choices_ itself, so a direct call does nothing for a user who does not
    // have that choice.
    if (!choices_.mills) return;
    try {
        // Default returns one instance per run, so a second click shows the same mills window
        // again.
        forms::Default<fSystemMills>().Show();
    } catch (...) { FrameWork::ReportFatalError("[fSystem_cmdEditMills_Click]"); }
}

void fSystem::cmdEditProducts_Click() {
    if (!choices_.products) return;
    try {
        forms::Default<fSystemProducts>().Show();
    } catch (...) { FrameWork::ReportFatalError("[fSystem_cmdEditProducts_Click]"); }
}

void fSystem::cmdEditAdvanced_Click() {
    try {
        // Loaded afresh on every opening, so it reads the signed-in user again.
        forms::Default<fSystemAdv>().ShowModal();
        // Unloading only after ShowModal returns is what makes the next click load the window
        // anew.
        forms::UnloadDefault<fSystemAdv>();
    } catch (...) { FrameWork::ReportFatalError("[fSystem_cmdEditAdvanced_Click]"); }
}

void fSystem::cmdEditManagers_Click() {
    if (!choices_.managers) return;
    try {
        // No choice is cached here; each click asks the helper for the managers editor.
        admin::OpenManagersEditor();
    } catch (...) { FrameWork::ReportFatalError("[fSystem_cmdEditManagers_Click]"); }
}
