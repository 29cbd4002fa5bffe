// The retailer editor itself: its layout, what the signed-in user sees, the tree, selection
// with the unsaved-changes prompt, the active-only filter, refresh, find, close and exit.
#include "areas/customers/fRetailEdit.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/CustomerTreeFill.h"
#include "ui/LedgraForm.h"
#include "ui/RegionEditor.h"
#include "ui/ScopedState.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"
#include "ui/fRetailFind.h"

using ui_detail::LabelLeftOf;
using ui_detail::Px;

namespace {

// The design area below the menu bar (its height ends a margin below the tree), in twips.
constexpr int kClientWidth = 13065, kClientHeight = 7245;
constexpr int kTreeTop = 540, kTreeHeight = 6555;

const char* const kNotAvailable = "This area is not available yet.";

}  // namespace

fRetailEdit::LinkedWindows& fRetailEdit::Linked() {
    static LinkedWindows windows;
    return windows;
}

fRetailEdit::fRetailEdit() : currentRegion_(std::make_shared<clsRetailerRegion>()) {
    setObjectName("fRetailEdit");
    setCaption("Retail Edit");
    setShowInTaskbar(true);
    setMinMaxButtons(true);
    buildLayout();
    buildToolbar();
    buildMenus();
    connectEvents();
    connectPanelEvents();
}

fRetailEdit::~fRetailEdit() = default;

void fRetailEdit::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    client_ = new QWidget(this);
    client_->setObjectName("client");
    client_->setFixedSize(Px(kClientWidth), Px(kClientHeight));
    outer->addWidget(client_, 0, Qt::AlignLeft | Qt::AlignTop);
    QWidget* c = client_;

    for (const char* key : {"Closed", "Open", "New", "Save", "Delete", "Percent"})
        imlToolbarIcons.Add(key, controls::ImageList::Standard().Icon(key));

    cbMain = new controls::CoolBar(c);
    cbMain->setObjectName("cbMain");
    ui_detail::PlaceTwips(cbMain, 0, 0, 11175, 450);
    tvRetailers = new controls::TreeView(c);
    tvRetailers->setObjectName("tvRetailers");
    tvRetailers->setImageList(&imlToolbarIcons);
    ui_detail::PlaceTwips(tvRetailers, 60, kTreeTop, 3615, kTreeHeight);

    // The panel's first column of labels ends at 5415 twips, before the boxes at 5460.
    auto text = [&](const char* name, int left, int top, int width, int height) {
        auto* box = new controls::TextBox(c);
        box->setObjectName(name);
        ui_detail::PlaceTwips(box, left, top, width, height);
        return box;
    };
    auto lines = [&](const char* name, int top, int height) {
        auto* box = new controls::MultiLineTextBox(c);
        box->setObjectName(name);
        ui_detail::PlaceTwips(box, 5460, top, 5650, height);
        return box;
    };
    auto combo = [&](const char* name, int left, int top, int width) {
        auto* box = new controls::ZEVComboBox(c);
        box->setObjectName(name);
        ui_detail::PlaceTwips(box, left, top, width, 315);
        return box;
    };
    txtRetailer.Add(0, text("txtRetailer(0)", 5460, 600, 5115, 315));
    lblRetailer.Add(0, LabelLeftOf(c, "Name:", 5460, 600, 1095, 315));
    txtRegionID = text("txtRegionID", 10560, 600, 850, 315);
    txtRegionID->setLocked(true);
    txtRetailer.Add(2, text("txtRetailer(2)", 5460, 960, 1215, 315));
    lblRetailer.Add(1, LabelLeftOf(c, "State:", 5460, 960, 1095, 315));
    txtRetailer.Add(3, text("txtRetailer(3)", 5460, 1320, 1215, 315));
    lblRetailer.Add(3, LabelLeftOf(c, "Store #:", 5460, 1320, 1095, 315));
    cboDivision = combo("cboDivision", 7680, 1320, 2415);
    lblRetailer.Add(9, LabelLeftOf(c, "Division:", 7680, 1320, 900, 315));
    cboFTM = combo("cboFTM", 7680, 1680, 2415);
    cboFTM->setLocked(true);   // until the first region is shown
    // Wide enough for "National Manager:" too.
    Label1.Add(4, LabelLeftOf(c, "National Manager:", 7680, 1680, 1500, 315));
    Label1[4]->setText("Area Manager:");
    txtRSM = text("txtRSM", 7680, 2040, 2175, 285);
    Label1.Add(0, LabelLeftOf(c, "Sales Manager:", 7680, 2040, 1500, 285));
    cmdActiveList = ui_detail::CaptionedAt<QPushButton>(c, "Show All", "cmdActiveList", 4320, 1800, 1635, 375);
    txtNote = lines("txtNote", 2400, 615);
    lblRetailer.Add(5, LabelLeftOf(c, "Notes:", 5460, 2400, 1095, 315));
    txtContractTerms = lines("txtContractTerms", 3060, 495);
    lblRetailer.Add(4, LabelLeftOf(c, "Contract Terms:", 5460, 3060, 1095, 315));
    cboPayoutType = combo("cboPayoutType", 5460, 3600, 1875);
    lblRetailer.Add(7, LabelLeftOf(c, "Payout Type:", 5460, 3600, 1095, 315));
    txtRebateInfo = lines("txtRebateInfo", 3960, 315);
    lblRetailer.Add(8, LabelLeftOf(c, "Rebate Info:", 5460, 3960, 1095, 315));
    // Contract terms, payout type and rebate text travel with the record but are not shown.
    for (QWidget* w : {static_cast<QWidget*>(txtContractTerms), static_cast<QWidget*>(lblRetailer[4]),
                       static_cast<QWidget*>(cboPayoutType), static_cast<QWidget*>(lblRetailer[7]),
                       static_cast<QWidget*>(txtRebateInfo), static_cast<QWidget*>(lblRetailer[8])})
        w->setVisible(false);

    using controls::CheckBox;
    chkInactive = ui_detail::CaptionedAt<CheckBox>(c, "Inactive", "chkInactive", 11520, 480, 975, 255);
    chkDirect = ui_detail::CaptionedAt<CheckBox>(c, "Direct", "chkDirect", 11520, 720, 975, 255);
    chkNational = ui_detail::CaptionedAt<CheckBox>(c, "National", "chkNational", 11520, 960, 975, 255);
    const char* storeKinds[] = {"Store", "Supporting", "Hub", "Tenlo"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "chkStore(" + std::to_string(i) + ")";
        chkStore.Add(i, ui_detail::CaptionedAt<CheckBox>(c, storeKinds[i], name.c_str(), 11520, 1320 + 240 * i,
                                                         i == 1 ? 1215 : 975, 255));
    }

    auto relationGrid = [&](const char* name, int left, const char* heading) {
        auto* grid = new controls::Grid(c);
        grid->setObjectName(name);
        ui_detail::PlaceTwips(grid, left, 4920, 4575, 2175);
        grid->setCols(2);
        grid->setFixedCols(1);
        grid->setRows(1);
        grid->setFormatString(std::string("|") + heading);
        grid->setColWidth(0, 15);
        grid->setColWidth(1, 960);
        grid->setExtendLastCol(true);
        return grid;
    };
    cmdDistroRetail = ui_detail::CaptionedAt<QPushButton>(c, "Edit Distributors", "cmdDistroRetail", 6840, 4440, 1395, 375);
    cmdDistroRetail->setEnabled(false);   // until the first region is shown
    lblRetailer.Add(6, LabelLeftOf(c, "Associated With Distibutors:", 6840, 4620, 2355, 255));
    grdDistroRetail = relationGrid("grdDistroRetail", 3720, "Distributors");
    cmdBuilderRetail = ui_detail::CaptionedAt<QPushButton>(c, "Edit Builders", "cmdBuilderRetail", 11520, 4440, 1395, 375);
    cmdBuilderRetail->setEnabled(false);
    cmdBuilderRetail->setVisible(false);
    lblRetailer.Add(2, new QLabel("Associated With Builders:", c));
    ui_detail::PlaceTwipsFitting(lblRetailer[2], 9240, 4620, 0, 255);
    grdBuilderRetail = relationGrid("grdBuilderRetail", 8400, "Builders");

    // Enter presses no button of this window.
    for (QPushButton* button : {cmdActiveList, cmdDistroRetail, cmdBuilderRetail}) button->setAutoDefault(false);
    for (int i : lblRetailer.Indices()) lblRetailer[i]->setObjectName(QString("lblRetailer(%1)").arg(i));
    for (int i : Label1.Indices()) Label1[i]->setObjectName(QString("Label1(%1)").arg(i));
}

void fRetailEdit::buildToolbar() {
    tbar = new controls::Toolbar;
    tbar->setObjectName("tbar");
    tbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbar->setIconSize(QSize(16, 16));
    tbar->setImageList(&imlToolbarIcons);
    // Buttons with an image show it alone; the others their text. The tool tip is the first
    // text each button is given.
    tbar->AddButton("New", "", "Create New Store", "New");
    tbar->AddButton("Save", "", "Save", "Save");
    tbar->AddButton("Delete", "", "Delete Record", "Delete");
    tbar->AddButton("Percent", "", "Edit Coefficients", "Percent");
    tbar->AddButton("EditAddress", "Edit Address", "Edit Address");
    tbar->AddButton("EditRebateProgram", "Edit Rebate Programs", "Edit Rebate Programs");
    tbar->AddButton("EditAccrual", "Edit Accruals", "Edit Accruals");
    cbMain->AddBand(tbar);
}

void fRetailEdit::buildMenus() {
    mnuFile = addMenu("&File");
    mnuFileNewRetailer = ui::MenuItem(mnuFile, "Create &New Retailer", "mnuFileNewRetailer");
    mnuFileDelete = ui::MenuItem(mnuFile, "Delete Record", "mnuFileDelete");
    mnuFileClose = ui::MenuItem(mnuFile, "Close", "mnuFileClose");
    mnuFileExit = ui::MenuItem(mnuFile, "E&xit", "mnuFileExit");

    mnuEdit = addMenu("Edit");
    mnuEditVolume = ui::MenuItem(mnuEdit, "Sales Volume", "mnuEditVolume");
    mnuEditSep1 = ui::MenuSeparator(mnuEdit, "mnuEditSep1");
    mnuEditPayment = ui::MenuItem(mnuEdit, "Payments", "mnuEditPayment");
    mnuEditAccrual = ui::MenuItem(mnuEdit, "View Accrual", "mnuEditAccrual");
    mnuEditSep2 = ui::MenuSeparator(mnuEdit, "mnuEditSep2");
    mnuEditRetire = ui::MenuItem(mnuEdit, "Retire Retailer", "mnuEditRetire");
    mnuEditSep3 = ui::MenuSeparator(mnuEdit, "mnuEditSep3");
    mnuEditRefreshTree = ui::MenuItem(mnuEdit, "Refresh Tree", "mnuEditRefreshTree");
    mnuEditSep4 = ui::MenuSeparator(mnuEdit, "mnuEditSep4");
    mnuEditFind = ui::MenuItem(mnuEdit, "&Find", "mnuEditFind");
    mnuEditFind->setShortcut(QKeySequence("Ctrl+F"));

    mnuTools = addMenu("Tools");
    mnuToolsImport = ui::MenuItem(mnuTools, "Import Retailers", "mnuToolsImport");
    mnuToolsRebateCalc = ui::MenuItem(mnuTools, "Calculate Rebate", "mnuToolsRebateCalc");
    mnuToolTieredRebates = mnuTools->addMenu("Rebate Programs");
    mnuToolTieredRebates->setObjectName("mnuToolTieredRebates");
    mnuToolTieredRebatesAdd = ui::MenuItem(mnuToolTieredRebates, "Add/Edit Rebate Program", "mnuToolTieredRebatesAdd");
    mnuToolTieredRebatesAssign = ui::MenuItem(mnuToolTieredRebates, "Assign Rebate Program", "mnuToolTieredRebatesAssign");
    mnuToolsAccrualsEdit = ui::MenuItem(mnuTools, "Edit Accruals", "mnuToolsAccrualsEdit");
    mnuToolsCopy = mnuTools->addMenu("Copy (All Retailers)");
    mnuToolsCopy->setObjectName("mnuToolsCopy");
    mnuToolsCopyAccruals = ui::MenuItem(mnuToolsCopy, "Copy Accruals", "mnuToolsCopyAccruals");
    mnuToolsCopyPrograms = ui::MenuItem(mnuToolsCopy, "Copy Rebate Programs", "mnuToolsCopyPrograms");

    mnuReassignRetailer = new QMenu("Re-assign Retailer", this);
    mnuReassignRetailer->setObjectName("mnuReassignRetailer");
    mnuToolsCopyRetailer = ui::MenuItem(mnuReassignRetailer, "Copy (assign) Retailer to Parent", "mnuToolsCopyRetailer");
    mnuToolsPasteRetailer = ui::MenuItem(mnuReassignRetailer, "Paste Retailer to Parent", "mnuToolsPasteRetailer");
    mnuToolsPasteRetailer->setEnabled(false);   // until a region is copied

    mnuHelp = addMenu("Help");
    mnuHelpAbout = ui::MenuItem(mnuHelp, "About", "mnuHelpAbout");

    // Laid out hidden: nothing shows them.
    for (QAction* item : {mnuEditVolume, mnuEditSep1, mnuEditAccrual, mnuToolsImport}) item->setVisible(false);
    // The tool tips say which commands wait for their area.
    for (QMenu* menu : {mnuEdit, mnuTools, mnuToolTieredRebates}) menu->setToolTipsVisible(true);
}

void fRetailEdit::connectEvents() {
    connect(tvRetailers, &controls::TreeView::NodeClick, this, [this](controls::Node* node) { tvRetailers_NodeClick(node); });
    connect(tvRetailers, &controls::TreeView::MouseDown, this,
            [this](int button, int, int, int) { tvRetailers_MouseDown(button); });
    connect(cmdActiveList, &QPushButton::clicked, this, [this] { cmdActiveList_Click(); });
    connect(tbar, &controls::Toolbar::ButtonClick, this, [this](const std::string& key) { tbar_ButtonClick(key); });
    connect(cmdDistroRetail, &QPushButton::clicked, this, [this] { cmdDistroRetail_Click(); });
    connect(cmdBuilderRetail, &QPushButton::clicked, this, [this] { cmdBuilderRetail_Click(); });
    // The association lists only show; a new distributor row reads the builders again.
    for (controls::Grid* list : {grdDistroRetail, grdBuilderRetail})
        connect(list, &controls::Grid::BeforeEdit, this, [](long, long, bool& cancel) { cancel = true; });
    connect(grdDistroRetail, &controls::Grid::RowColChange, this, [this] {
        try { LoadAssociatedBuilders(); } catch (...) { reportFatal("[fRetailEdit.grdDistroRetail_RowColChange]"); }
    });
    const std::pair<QAction*, void (fRetailEdit::*)()> items[] = {
        {mnuFileNewRetailer, &fRetailEdit::mnuFileNewRetailer_Click},
        {mnuFileDelete, &fRetailEdit::mnuFileDelete_Click},
        {mnuFileClose, &fRetailEdit::mnuFileClose_Click},
        {mnuFileExit, &fRetailEdit::mnuFileExit_Click},
        {mnuEditVolume, &fRetailEdit::mnuEditVolume_Click},
        {mnuEditPayment, &fRetailEdit::mnuEditPayment_Click},
        {mnuEditAccrual, &fRetailEdit::mnuEditAccrual_Click},
        {mnuEditRetire, &fRetailEdit::mnuEditRetire_Click},
        {mnuEditRefreshTree, &fRetailEdit::mnuEditRefreshTree_Click},
        {mnuEditFind, &fRetailEdit::mnuEditFind_Click},
        {mnuToolsImport, &fRetailEdit::mnuToolsImport_Click},
        {mnuToolsRebateCalc, &fRetailEdit::mnuToolsRebateCalc_Click},
        {mnuToolTieredRebatesAdd, &fRetailEdit::mnuToolTieredRebatesAdd_Click},
        {mnuToolTieredRebatesAssign, &fRetailEdit::mnuToolTieredRebatesAssign_Click},
        {mnuToolsAccrualsEdit, &fRetailEdit::mnuToolsAccrualsEdit_Click},
        {mnuToolsCopyAccruals, &fRetailEdit::mnuToolsCopyAccruals_Click},
        {mnuToolsCopyPrograms, &fRetailEdit::mnuToolsCopyPrograms_Click},
        {mnuToolsCopyRetailer, &fRetailEdit::mnuToolsCopyRetailer_Click},
        {mnuToolsPasteRetailer, &fRetailEdit::mnuToolsPasteRetailer_Click},
        {mnuHelpAbout, &fRetailEdit::mnuHelpAbout_Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
}

void fRetailEdit::reportFatal(const char* tag) { FrameWork::ReportFatalError(tag); }

// ---- loading and permissions ----

void fRetailEdit::Form_Load() {
    try {
        ui::LoadingFlag loading(isLoading_);
        showActiveOnly_ = true;
        user_ = gAppSetting().Permissions();
        rights_ = customers::RetailEditRightsFor(*user_, {});
        SetFormEditable(rights_.typeIn);
        isDataEntryUser_ = user_->IsDataEntry();
        applyPermissions();
        FrameWork::FormCenter(*this);
        LedgraForm::LoadRetailPayoutTypeEnhancedCombo(*cboPayoutType);
        limitPanelTexts();
        PopulateTree();
        currentRegion_ = gDB().CreateRetailerRegion();
        LedgraForm::LoadFTManagersEnhancedCombo(*cboFTM, false);
        LedgraForm::DisplayColors(*this);
    } catch (...) { reportFatal("[fRetailEdit.Form_Load]"); }
}

void fRetailEdit::SetFormEditable(bool editable) {
    for (auto* box : findChildren<controls::TextBox*>())
        box->setLocked(!(editable && box != txtRegionID));
    for (auto* box : findChildren<controls::MultiLineTextBox*>()) box->setLocked(!editable);
    for (auto* grid : findChildren<controls::Grid*>()) grid->setEditable(editable ? controls::geKeyboardMouse : controls::geNone);
    for (auto* box : findChildren<controls::CheckBox*>()) box->setEnabled(editable);
    for (auto* box : findChildren<controls::ZEVComboBox*>()) box->setEnabled(editable);
}

void fRetailEdit::applyPermissions() {
    auto limit = [](QAction* item, bool allowed) {
        if (!allowed) item->setVisible(false);   // hidden further, never shown
    };
    for (QAction* item : {mnuFileNewRetailer, mnuFileDelete, mnuTools->menuAction(), tbar->button("New"),
                          tbar->button("Delete")})
        limit(item, rights_.reshape);
    if (!rights_.reshape) cmdDistroRetail->setVisible(false);
    for (QAction* item : {mnuEditPayment, mnuEditRetire, mnuToolTieredRebatesAdd, tbar->button("Save"),
                          tbar->button("EditAddress")})
        limit(item, rights_.edit);
    limit(mnuToolsCopy->menuAction(), rights_.copyAllRetailers);
    for (QAction* item : {tbar->button("EditRebateProgram"), tbar->button("EditAccrual")})
        limit(item, rights_.programsAndAccruals);
    limit(mnuEditSep2, mnuEditPayment->isVisible());
    limit(mnuEditSep3, mnuEditRetire->isVisible());

    // Commands whose windows another area provides wait for it.
    const LinkedWindows& linked = Linked();
    const std::pair<QAction*, bool> later[] = {
        {mnuEditPayment, bool(linked.payments)},
        {mnuToolsRebateCalc, bool(linked.rebateWizard)},
        {mnuToolTieredRebatesAdd, bool(linked.rebatePrograms)},
        {mnuToolTieredRebatesAssign, bool(linked.rebatePrograms)},
        {tbar->button("EditRebateProgram"), bool(linked.rebatePrograms)},
        {tbar->button("EditAddress"), bool(linked.address)},
        {mnuToolsAccrualsEdit, bool(linked.accrualPlans)},
        {tbar->button("EditAccrual"), bool(linked.accrualPlans)},
        {mnuEditAccrual, bool(linked.yearlyAccruals)},
    };
    for (const auto& [item, available] : later)
        if (!available) {
            item->setEnabled(false);
            item->setToolTip(kNotAvailable);
        }
    if (!linked.distributorRelations) cmdDistroRetail->setToolTip(kNotAvailable);
    if (!linked.builderRelations) cmdBuilderRetail->setToolTip(kNotAvailable);
}

// ---- the tree ----

void fRetailEdit::PopulateTree() {
    try {
        tvRetailers->Clear();
        auto reader = gDB().GetRetailerRegionTree(0, showActiveOnly_ ? 0x10000 : 0, false, "");
        ui_detail::AddTreeGenerations(*tvRetailers, *reader, {"RetailerRegionID", "RetailerRegionDesc", "RetailerRegionParentID"},
                                      [](int32_t id) { return TreeViewMaint::GetKeyString(id, false); }, "Closed", "Open",
                                      nullptr);
        // Marked, not clicked: the panel is not filled.
        if (tvRetailers->NodeCount() > 0) tvRetailers->setSelectedItem(tvRetailers->nodeAt(1));
    } catch (...) { basic::Reraise("[fRetail_PopulateTree]"); }
}

controls::Node* fRetailEdit::nodeOf(int32_t regionID) const { return tree_.NodeOf(regionID); }

std::shared_ptr<clsRetailerRegion> fRetailEdit::storedRegion(int32_t regionID) {
    return ui::StoredOrNone([regionID] { return gDB().GetRetailerRegion(regionID); });
}

void fRetailEdit::tvRetailers_NodeClick(controls::Node* node) {
    try { nodeClick(node); } catch (...) { reportFatal("[fRetailEdit.tvRetailers_NodeClick]"); }
}

void fRetailEdit::SelectRetailer(controls::Node* node) {
    try {
        tvRetailers->setSelectedItem(node);
        nodeClick(node);
    } catch (...) { basic::Reraise("[fRetailEdit_SelectRetailer]"); }
}

bool fRetailEdit::changesSettled() {
    bool cancel = false;
    ConfirmChange(cancel);
    return !cancel;
}

void fRetailEdit::nodeClick(controls::Node* node) {
    // Cancelled, the click is undone: the shown region's node is selected again, with its edits.
    tree_.Click(node, [this] { return changesSettled(); }, currentRegion_->RetailerRegionID(),
                [this](controls::Node* clicked) { showRegionOf(clicked); });
}

void fRetailEdit::showRegionOf(controls::Node* node) {
    auto region = storedRegion(TreeViewMaint::GetNodeKey(node, ""));
    if (!region) {
        ui::TellRegionGone(*node, "Retail Edit", this);
        PopulateTree();
        clearPanel();
        return;
    }
    currentRegion_ = region;
    PopulateFormRetailRegion(node);
}

void fRetailEdit::clickFirstNode() {
    if (tvRetailers->NodeCount() > 0) nodeClick(tvRetailers->nodeAt(1));
    else clearPanel();
}

void fRetailEdit::clearPanel() {
    currentRegion_ = gDB().CreateRetailerRegion();
    PopulateFormRetailRegion(nullptr);
}

// ---- the unsaved-changes prompt and the dirty flag ----

void fRetailEdit::ConfirmChange(bool& cancel) {
    try {
        if (!rights_.edit) return;
        // Changes typed into the empty panel (ID 0) are dropped silently.
        if (!currentRegion_->IsDirty() || currentRegion_->RetailerRegionID() == 0) return;
        cancel = ui::AskToSaveChanges(this, [this] { SaveRecord(); }, [this] { ClearDirtyFlag(); });
    } catch (...) { basic::Reraise("[fRetailEdit_ConfirmChange]"); }
}

bool fRetailEdit::IsDirty() const {
    try { return currentRegion_->IsDirty(); } catch (...) { basic::Reraise("[fRetail.IsDirty]"); }
}

void fRetailEdit::SetDirtyFlag() {
    try { currentRegion_->setIsDirty(true); } catch (...) { basic::Reraise("[fRetailEdit_SetDirtyFlag]"); }
}

void fRetailEdit::ClearDirtyFlag() {
    try { currentRegion_->setIsDirty(false); } catch (...) { basic::Reraise("[fRetailEdit_ClearDirtyFlag]"); }
}

// ---- filter, refresh, find, toolbar ----

void fRetailEdit::cmdActiveList_Click() {
    try {
        // Pending edits are settled first; Cancel leaves filter, tree and panel as they were.
        if (!changesSettled()) return;
        showActiveOnly_ = !showActiveOnly_;
        cmdActiveList->setText(showActiveOnly_ ? "Show All" : "Show Active Only");   // what the next click does
        PopulateTree();
        if (tvRetailers->NodeCount() > 0) showRegionOf(tvRetailers->nodeAt(1));   // a retailer: its own top level
        else clearPanel();
    } catch (...) { reportFatal("[fRetailEdit_cmdActiveList_Click]"); }
}

void fRetailEdit::mnuEditRefreshTree_Click() {
    try {
        if (!changesSettled()) return;
        PopulateTree();
        clickFirstNode();
    } catch (...) { reportFatal("[fRetailEdit.mnuEditRefreshTree_Click]"); }
}

void fRetailEdit::mnuEditFind_Click() {
    try {
        if (!changesSettled()) return;
        fRetailFind& find = forms::Default<fRetailFind>();
        find.setRetailTreeView(tvRetailers);   // each hit comes back through SelectRetailer
        find.Show();
    } catch (...) { reportFatal("[fRetailEdit_mnuEditFind_Click]"); }
}

void fRetailEdit::tbar_ButtonClick(const std::string& key) {
    try {
        if (key == "New") CreateNewRecord();
        else if (key == "Save") SaveRecord();
        else if (key == "Delete") DeleteRecord();
        else if (key == "Percent") EditProductCoefficients();
        else if (key == "EditAddress")
            ShowAddress("R", regionFor(customers::RetailCommand::EditAddress), txtRetailer[0]->Text());
        else if (key == "EditRebateProgram") mnuToolTieredRebatesAdd_Click();
        else if (key == "EditAccrual") mnuToolsAccrualsEdit_Click();
    } catch (...) { reportFatal("[fRetailEdit.tbar_ButtonClick]"); }
}

// ---- closing ----

void fRetailEdit::mnuFileClose_Click() {
    // Hidden with its tree, selection, panel and dirty flag; the Retailers button shows it again.
    try { Hide(); } catch (...) { reportFatal("[fRetailEdit_mnuFileClose_Click]"); }
}

void fRetailEdit::mnuFileExit_Click() {
    try { FrameWork::UnloadAllForms(); } catch (...) { reportFatal("[fRetailEdit_mnuFileExit_Click]"); }
}

void fRetailEdit::Form_Unload(bool& cancel) {
    try { ConfirmChange(cancel); } catch (...) { reportFatal("[fRetailEdit_Form_Unload]"); }
}

void fRetailEdit::Form_Resize() {
    // The height stays the tree's bottom and the margin below it; only the width can change.
    ui::KeepDesignHeight(*this, client_, kClientHeight, resizing_);
}
