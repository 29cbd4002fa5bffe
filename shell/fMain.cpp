/*
 * Builds the main panel and the About box. The constructor lays out one button-and-label row per
 * area from a fixed table and keeps each row as an Area. Areas open through a process-wide map
 * from button name to opener, which RegisterArea fills. Form_Load reads the signed-in user's
 * permissions from the shared settings object to enable each row and fills the status bar. Click
 * runs the registered opener for a pressed button, under an hourglass and a fatal-error handler.
 * Unloading the panel unloads every form.
 */
#include "shell/fMain.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/controls/StatusBar.h"
#include "platform/forms/Dialogs.h"

namespace {

// Bold, 9.75 points in the named face; every area label gets it.
QFont labelFont() {
    QFont font("MS Sans Serif");
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

// Draws the logo at run time into a 2700 by 840 twip pixmap: a dark blue fill with the program
// name centred in bold yellow. The 840-twip height is the one used in the spacing sum below.
QPixmap drawLogo() {
    QPixmap logo(forms::TwipsToPixels(2700), forms::TwipsToPixels(840));
    logo.fill(QColor(0, 51, 102));
    QPainter painter(&logo);
    QFont font("Serif");
    font.setBold(true);
    font.setPointSize(22);
    painter.setFont(font);
    painter.setPen(QColor(255, 204, 0));
    painter.drawText(logo.rect(), Qt::AlignCenter, "Ledgra");
    return logo;
}

}  // namespace

// A function-local static, so the map exists before the first registration and is shared by every
// fMain.
std::map<std::string, fMain::Opener>& fMain::openers() {
    static std::map<std::string, Opener> map;
    return map;
}

// Registering a name again replaces its earlier opener; names must match the button names in the
// row table exactly.
void fMain::RegisterArea(const std::string& buttonName, Opener open) { openers()[buttonName] = std::move(open); }
void fMain::ClearAreas() { openers().clear(); }

fMain::fMain() {
    setObjectName("fMain");
    setCaption("Ledgra");
    setClientSizeTwips(5190, 7140);
    setMinMaxButtons(true);
    setShowInTaskbar(true);   // the program's own window, not a dialog of another

    // The buttons and labels keep their given margins and pitch; the status bar spans the bottom edge.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(forms::TwipsToPixels(240), forms::TwipsToPixels(120), forms::TwipsToPixels(240), 0);
    // The gap from logo to grid puts the buttons 1080 twips from the top: the logo starts at 120
    // and is 840 tall, so 1080 - 120 - 840 = 120 twips.
    layout->setSpacing(forms::TwipsToPixels(1080 - 120 - 840));
    outer->addLayout(layout, 1);
    HarrowLogo = new QLabel(this);
    HarrowLogo->setObjectName("HarrowLogo");
    HarrowLogo->setPixmap(drawLogo());
    layout->addWidget(HarrowLogo, 0, Qt::AlignLeft);

    auto* grid = new QGridLayout;
    // The column gap puts the labels 960 twips from the left: 960 minus the 240 margin and the
    // 515-wide button leaves 205 twips.
    grid->setHorizontalSpacing(forms::TwipsToPixels(960 - 240 - 515));
    // The buttons stand 1080 to 6360 twips from the top: ten steps of 528 twips each.
    grid->setVerticalSpacing(forms::TwipsToPixels(528 - 315));
    // Each row gives the member pointers to fill, the object names, the label text and tool tip,
    // and the tag Click reports. It also gives whether only administrators or data managers may
    // use the row, and whether opening shows the hourglass.
    struct Row { QPushButton** button; QLabel** label; const char* buttonName; const char* labelName; const char* caption;
                 const char* tip; const char* tag; bool manageOnly; bool hourglass; };
    const Row rows[] = {
        {&cmdDistributor, &lblDistro, "cmdDistributor", "lblDistro", "Distributors", "Edit Information about Distributors",
         "[fMain_cmdDistributor_Click]", false, true},
        {&cmdRetail, &lblRetail, "cmdRetail", "lblRetail", "Retailers",
         "Edit Information about Retailers, Generate Rebates, Add New Retail Stores", "[fMain_cmdRetail_Click]", false, false},
        {&cmdDistroRetail, &lblDistroRetail, "cmdDistroRetail", "lblDistroRetail", "Distributor-Retailer Records",
         "Edit information about how Retailers are associated with Distributors, enter Purchase information",
         "[fMain_cmdDistroRetail_Click]", false, true},
        {&cmdBuilder, &lblBuilder, "cmdBuilder", "lblBuilder", "Builders",
         "View and Edit information about Builders, Sales, Rebate percentages, add new Builders", "[fMain_cmdBuilder_Click]",
         false, true},
        {&cmdKPX, &lblKPX, "cmdKPX", "lblKPX", "KPX Import", "View and Edit information about KPX import data",
         "[fMain_cmdKPX_Click]", true, false},
        {&cmdTamber, &lblTamberImport, "cmdTamber", "lblTamberImport", "Tamber Import",
         "View and Edit information about Tamber import data", "[fMain_cmdTamber_Click]", true, false},
        {&cmdRovell, &lblRovell, "cmdRovell", "lblRovell", "Rovell Import", "View and Edit information about KPX import data",
         "[fMain_cmdRovell_Click]", false, false},
        {&cmdReports, &lblReport, "cmdReports", "lblReport", "Reports", "Generate Reports for Excel",
         "[fMain_cmdReports_Click]", false, false},
        {&cmdSystem, &lblSystem, "cmdSystem", "lblSystem", "System Settings",
         "Manage Details about the System, new Products, new Rebate Types, etc.", "[fMain_cmdSystem_Click]", true, false},
        {&cmdAllowances, &lblAllowances, "cmdAllowances", "lblAllowances", "Allowances",
         "Enter and Post Allowance Payments", "[fMain_cmdAllowances_Click]", false, false},
        {&cmdCheckRequest, &lblCheckRequest, "cmdCheckRequest", "lblCheckRequest", "Check Requests",
         "Prepare, Approve and Send Check Requests", "[fMain_cmdCheckRequestNew_Click]", false, true},
    };
    int r = 0;
    for (const Row& row : rows) {
        auto* button = new QPushButton(this);
        button->setObjectName(row.buttonName);
        button->setFixedSize(forms::TwipsToPixels(515), forms::TwipsToPixels(315));
        // The tool tip goes on the label; Form_Load copies it to some of the buttons once their
        // areas are registered.
        auto* label = new QLabel(row.caption, this);
        label->setObjectName(row.labelName);
        label->setFont(labelFont());
        label->setToolTip(row.tip);
        grid->addWidget(button, r, 0);
        grid->addWidget(label, r, 1);
        ++r;
        *row.button = button;
        *row.label = label;
        // The Area keeps the button name as its key into openers() and copies the row's flags,
        // because the rows table ends with the constructor.
        areas_.push_back({button, label, row.buttonName, row.tag, row.manageOnly, row.hourglass});
    }
    // Only the label column stretches, so the buttons keep their fixed size when the window
    // widens.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    // Each handler captures its own copy of the Area.
    for (const Area& area : areas_)
        connect(area.button, &QPushButton::clicked, this, [this, area] { Click(area); });

    stBar = new controls::StatusBar(this);
    stBar->setObjectName("stBar");
    // The DBMode panel is given 2400 as its width; the Version panel takes the default.
    stBar->AddPanel("DBMode", "", 2400)->setToolTipText("Current Database Connection");
    stBar->AddPanel("Version")->setToolTipText("Ledgra Version");
    outer->addWidget(stBar);
}

void fMain::Form_Load() {
    try {
        const auto& user = gAppSetting().Permissions();
        // Read once at load, so the rows reflect the user signed in when the panel loads.
        canManage_ = user->IsAdministrator() || user->IsDataManager();
        for (const Area& area : areas_) {
            const bool available = openers().count(area.name) != 0;
            // A manage-only row that is registered but shown to a user who is neither
            // administrator nor data manager has available true and enabled false. An unregistered
            // row is disabled for any user.
            const bool enabled = available && (!area.manageOnly || canManage_);
            area.button->setEnabled(enabled);
            area.label->setEnabled(enabled);
            // Only unregistered rows get this tip; a row disabled by permission keeps an empty
            // button tip.
            if (!available) area.button->setToolTip("This area is not available yet.");
        }
        FrameWork::FormCenter(*this);
        stBar->panel("Version")->setText(FrameWork::GetVersionString());
        stBar->panel("DBMode")->setText(gAppSetting().DBModeString());
        // Six of the eleven buttons take their label's description as a tool tip, and only when
        // their area is registered, so an unregistered one keeps the not-available text.
        for (QPushButton* b : {cmdRetail, cmdDistributor, cmdDistroRetail, cmdBuilder, cmdReports, cmdSystem}) {
            for (const Area& area : areas_)
                if (area.button == b && openers().count(area.name)) b->setToolTip(area.label->toolTip());
        }
        DisplayColors();
    } catch (...) { FrameWork::ReportFatalError("[fMain_Form_Load]"); }
}

void fMain::Click(const Area& area) {
    // An area may end the program while it opens (Exit in a modal window): the panel can be
    // gone when the opening returns, so it is touched again only while it still exists.
    QPointer<fMain> self(this);
    // The flag and tag are copied first because area lives in the click handler's capture, which
    // goes with the panel if the opener ends the program.
    const bool hourglass = area.hourglass;
    const std::string tag = area.tag;
    try {
        if (hourglass) setMousePointer(forms::vbHourglass);
        // at() throws for an unregistered name; such buttons are disabled in Form_Load, and a
        // throw would land in the catch below.
        openers().at(area.name)();
        // The arrow is restored only if the hourglass was set, and only while the panel still
        // exists.
        if (hourglass && self) setMousePointer(forms::vbArrow);
    } catch (...) {
        // On failure the arrow is restored whether or not the hourglass was set; then the error is
        // reported under the row's tag.
        if (self) setMousePointer(forms::vbArrow);
        FrameWork::ReportFatalError(tag);
    }
}

// This handler leaves the cancel flag as it is and unloads every loaded form.
void fMain::Form_Unload(bool&) { FrameWork::UnloadAllForms(); }

frmAbout::frmAbout() {
    setObjectName("frmAbout");
    setClientSizeTwips(5730, 3555);
    setControlBox(false);
    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    QFont titleFont = lblTitle->font();
    // The title is six points larger than the label's default font.
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = new QLabel(this);
    lblDescription = new QLabel(
        "Track Rebates and Sales Allowances for Retailers, Builders, Distributors, and Kestrins participants.", this);
    lblDescription->setWordWrap(true);
    layout->addWidget(lblTitle);
    layout->addWidget(lblVersion);
    layout->addWidget(lblDescription);
    for (const char* who : {"Written by the Ledgra team", "for the sales-programs staff",
                            "Built with Qt and SQLite"}) {
        auto* label = new QLabel(who, this);
        lblWho.push_back(label);
        layout->addWidget(label);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    layout->addLayout(buttons);
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    // A fixed dialog border: the given size, or what the texts need when that is more.
    setFixedSize(QSize(forms::TwipsToPixels(5730), forms::TwipsToPixels(3555)).expandedTo(minimumSizeHint()));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
}

// The caption and title are set at load from the application title. The version text comes from
// the same call the main panel uses for its status bar.
void frmAbout::Form_Load() {
    FrameWork::FormCenter(*this);
    setCaption("About " + forms::AppTitle());
    lblVersion->setText(QString::fromStdString("Version " + FrameWork::GetVersionString()));
    lblTitle->setText(QString::fromStdString(forms::AppTitle()));
    DisplayColors();
}

void frmAbout::cmdOK_Click() { Unload(); }
void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }
void frmAbout::StartSysInfo() { forms::MsgBox("System Information Is Unavailable At This Time", forms::vbOKOnly); }
