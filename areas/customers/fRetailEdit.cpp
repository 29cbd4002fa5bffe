// The retailer editor itself: its layout, what the signed-in user sees, and its tree; what the
// three region editors do alike (selection with the unsaved-changes prompt, the active-only
// filter, refresh, find, close and exit) is ui::RegionEditorWindow's.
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
#include "ui/ScopedState.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"
#include "ui/fRetailFind.h"

using ui_detail::LabelLeftOf;

namespace {

// The design area below the menu bar, in twips.
constexpr int kClientWidth = 13065;

// The object name and caption, followed by the tags that ui::RegionEditorWindow's shared handlers
// report their errors under.
const ui::RegionEditorTexts kTexts{
    "fRetailEdit", "Retail Edit", nullptr,
    {"[fRetailEdit.Form_Load]", "[fRetailEdit.tvRetailers_NodeClick]", "[fRetailEdit_SelectRetailer]",
     "[fRetailEdit_ConfirmChange]", "[fRetailEdit_cmdActiveList_Click]", "[fRetailEdit.mnuEditRefreshTree_Click]",
     "[fRetailEdit_mnuEditFind_Click]", "[fRetailEdit.mnuFileDelete_Click]", "[fRetailEdit_mnuFileClose_Click]",
     "[fRetailEdit_mnuFileExit_Click]", "[fRetailEdit_mnuHelpAbout_Click]", "[fRetailEdit_Form_Unload]", "[fRetail.IsDirty]",
     "[fRetailEdit_SetDirtyFlag]", "[fRetailEdit_ClearDirtyFlag]"}};

}  // namespace

// This is a function-local static, so every fRetailEdit shares one set, created on first use.
// applyPermissions reads it to decide which commands wait for their area.
fRetailEdit::LinkedWindows& fRetailEdit::Linked() {
    static LinkedWindows windows;
    return windows;
}

// current_ starts as a plain record so that shownID and pendingChange have something to read
// before loadLists replaces it. The builders run in this order because the toolbar, menus and
// connections all use widgets made by buildLayout.
fRetailEdit::fRetailEdit() : RegionEditorOf(kTexts, false, false) {
    current_ = std::make_shared<clsRetailerRegion>();
    buildLayout();
    buildToolbar();
    buildMenus();
    connectEvents();
    connectPanelEvents();
}

fRetailEdit::~fRetailEdit() = default;

// The name list holds the images used later by the tree (Closed, Open) and by the toolbar buttons.
void fRetailEdit::buildLayout() {
    QWidget* c =
        beginLayout(kClientWidth, {"Closed", "Open", "New", "Save", "Delete", "Percent"}, 11175, tvRetailers, "tvRetailers");

    // The panel's first column of labels ends at 5415 twips, before the boxes at 5460.
    auto text = [&](const char* name, int left, int top, int width, int height) {
        return placed<controls::TextBox>(name, left, top, width, height);
    };
    auto lines = [&](const char* name, int top, int height) {
        return placed<controls::MultiLineTextBox>(name, 5460, top, 5650, height);
    };
    auto combo = [&](const char* name, int left, int top, int width) {
        return placed<controls::ZEVComboBox>(name, left, top, width, 315);
    };
    // The control arrays are keyed by index, and the indices are not added in order. The loop at
    // the end of this method names each control after its index.
    txtRetailer.Add(0, text("txtRetailer(0)", 5460, 600, 5115, 315));
    lblRetailer.Add(0, LabelLeftOf(c, "Name:", 5460, 600, 1095, 315));
    txtRegionID = text("txtRegionID", 10560, 600, 850, 315);
    // The ID box stays locked and is left out of SetFormEditable, so no right ever makes it
    // editable.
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
    // The four store-kind boxes stack 240 twips apart, at 1320, 1560, 1800 and 2040. "Supporting"
    // gets the wider 1215.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "chkStore(" + std::to_string(i) + ")";
        chkStore.Add(i, ui_detail::CaptionedAt<CheckBox>(c, storeKinds[i], name.c_str(), 11520, 1320 + 240 * i,
                                                         i == 1 ? 1215 : 975, 255));
    }

    cmdDistroRetail = ui_detail::CaptionedAt<QPushButton>(c, "Edit Distributors", "cmdDistroRetail", 6840, 4440, 1395, 375);
    cmdDistroRetail->setEnabled(false);   // until the first region is shown
    lblRetailer.Add(6, LabelLeftOf(c, "Associated With Distibutors:", 6840, 4620, 2355, 255));
    grdDistroRetail = relationList("grdDistroRetail", 3720, 4920, 4575, 2175, "Distributors", 960);
    // The builder button starts disabled and hidden.
    cmdBuilderRetail = ui_detail::CaptionedAt<QPushButton>(c, "Edit Builders", "cmdBuilderRetail", 11520, 4440, 1395, 375);
    cmdBuilderRetail->setEnabled(false);
    cmdBuilderRetail->setVisible(false);
    lblRetailer.Add(2, new QLabel("Associated With Builders:", c));
    ui_detail::PlaceTwipsFitting(lblRetailer[2], 9240, 4620, 0, 255);
    grdBuilderRetail = relationList("grdBuilderRetail", 8400, 4920, 4575, 2175, "Builders", 960);

    // Enter presses no button of this window.
    for (QPushButton* button : {cmdActiveList, cmdDistroRetail, cmdBuilderRetail}) button->setAutoDefault(false);
    // Every label gets an object name carrying its array index, for example "lblRetailer(6)".
    for (int i : lblRetailer.Indices()) lblRetailer[i]->setObjectName(QString("lblRetailer(%1)").arg(i));
    for (int i : Label1.Indices()) Label1[i]->setObjectName(QString("Label1(%1)").arg(i));
}

void fRetailEdit::buildToolbar() {
    beginToolbar();
    // Buttons with an image show it alone; the others their text. The tool tip is the first
    // text each button is given.
    tbar->AddButton("New", "", "Create New Store", "New");
    tbar->AddButton("Save", "", "Save", "Save");
    tbar->AddButton("Delete", "", "Delete Record", "Delete");
    tbar->AddButton("Percent", "", "Edit Coefficients", "Percent");
    tbar->AddButton("EditAddress", "Edit Address", "Edit Address");
    tbar->AddButton("EditRebateProgram", "Edit Rebate Programs", "Edit Rebate Programs");
    tbar->AddButton("EditAccrual", "Edit Accruals", "Edit Accruals");
    // The band is added only after all of its buttons exist.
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

    // This menu is not added to the menu bar here.
    mnuReassignRetailer = new QMenu("Re-assign Retailer", this);
    mnuReassignRetailer->setObjectName("mnuReassignRetailer");
    mnuToolsCopyRetailer = ui::MenuItem(mnuReassignRetailer, "Copy (assign) Retailer to Parent", "mnuToolsCopyRetailer");
    mnuToolsPasteRetailer = ui::MenuItem(mnuReassignRetailer, "Paste Retailer to Parent", "mnuToolsPasteRetailer");
    // Paste stays off until a region has been copied; RetailEditRights.paste also requires that.
    mnuToolsPasteRetailer->setEnabled(false);   // until a region is copied

    mnuHelp = addMenu("Help");
    mnuHelpAbout = ui::MenuItem(mnuHelp, "About", "mnuHelpAbout");

    // Laid out hidden: nothing shows them.
    for (QAction* item : {mnuEditVolume, mnuEditSep1, mnuEditAccrual, mnuToolsImport}) item->setVisible(false);
    // The tool tips say which commands wait for their area.
    for (QMenu* menu : {mnuEdit, mnuTools, mnuToolTieredRebates}) menu->setToolTipsVisible(true);
}

void fRetailEdit::connectEvents() {
    // Toolbar clicks arrive by key and go to tbar_ButtonClick, which handles errors itself.
    connectShared([this](const std::string& key) { tbar_ButtonClick(key); });
    connect(tvRetailers, &controls::TreeView::MouseDown, this,
            [this](int button, int, int, int) { tvRetailers_MouseDown(button); });
    connect(cmdDistroRetail, &QPushButton::clicked, this, [this] { cmdDistroRetail_Click(); });
    connect(cmdBuilderRetail, &QPushButton::clicked, this, [this] { cmdBuilderRetail_Click(); });
    // A new distributor row reads the builders again.
    connect(grdDistroRetail, &controls::Grid::RowColChange, this, [this] {
        try { LoadAssociatedBuilders(); } catch (...) { reportFatal("[fRetailEdit.grdDistroRetail_RowColChange]"); }
    });
    // Each action is paired with its handler in a single table.
    connectItems<fRetailEdit>(this, {
        {mnuFileNewRetailer, &fRetailEdit::mnuFileNewRetailer_Click},
        {mnuEditVolume, &fRetailEdit::mnuEditVolume_Click},
        {mnuEditPayment, &fRetailEdit::mnuEditPayment_Click},
        {mnuEditAccrual, &fRetailEdit::mnuEditAccrual_Click},
        {mnuEditRetire, &fRetailEdit::mnuEditRetire_Click},
        {mnuToolsImport, &fRetailEdit::mnuToolsImport_Click},
        {mnuToolsRebateCalc, &fRetailEdit::mnuToolsRebateCalc_Click},
        {mnuToolTieredRebatesAdd, &fRetailEdit::mnuToolTieredRebatesAdd_Click},
        {mnuToolTieredRebatesAssign, &fRetailEdit::mnuToolTieredRebatesAssign_Click},
        {mnuToolsAccrualsEdit, &fRetailEdit::mnuToolsAccrualsEdit_Click},
        {mnuToolsCopyAccruals, &fRetailEdit::mnuToolsCopyAccruals_Click},
        {mnuToolsCopyPrograms, &fRetailEdit::mnuToolsCopyPrograms_Click},
        {mnuToolsCopyRetailer, &fRetailEdit::mnuToolsCopyRetailer_Click},
        {mnuToolsPasteRetailer, &fRetailEdit::mnuToolsPasteRetailer_Click},
    });
}

// ---- loading and permissions ----

void fRetailEdit::loadRights() {
    // This dereferences the permissions object, so a user must be signed in before loading.
    user_ = gAppSetting().Permissions();
    // The state is empty, meaning no store is shown and nothing is copied, so create and paste are
    // judged as at the start.
    rights_ = customers::RetailEditRightsFor(*user_, {});
    SetFormEditable(rights_.typeIn);
    isDataEntryUser_ = user_->IsDataEntry();
    // rights_ must be set before applyPermissions reads it.
    applyPermissions();
}

void fRetailEdit::loadListsBeforeTree() { LedgraForm::LoadRetailPayoutTypeEnhancedCombo(*cboPayoutType); }

// The blank record comes from the database layer here, replacing the one made in the constructor.
void fRetailEdit::loadLists() {
    current_ = gDB().CreateRetailerRegion();
    LedgraForm::LoadFTManagersEnhancedCombo(*cboFTM, false);
}

void fRetailEdit::SetFormEditable(bool editable) {
    setPanelEditable(editable, {txtRegionID});
    // Every grid in the window follows the same right, including the distributor and builder
    // lists.
    for (auto* grid : findChildren<controls::Grid*>()) grid->setEditable(editable ? controls::geKeyboardMouse : controls::geNone);
}

// For example, a data-entry user loses New, Delete, the Tools menu and Edit Distributors, but
// keeps Payments, Retire and Save.
void fRetailEdit::applyPermissions() {
    hideUnless({mnuFileNewRetailer, mnuFileDelete, mnuTools->menuAction(), tbar->button("New"), tbar->button("Delete")},
               rights_.reshape);
    if (!rights_.reshape) cmdDistroRetail->setVisible(false);
    hideUnless({mnuEditPayment, mnuEditRetire, mnuToolTieredRebatesAdd, tbar->button("Save"), tbar->button("EditAddress")},
               rights_.edit);
    hideUnless({mnuToolsCopy->menuAction()}, rights_.copyAllRetailers);
    hideUnless({tbar->button("EditRebateProgram"), tbar->button("EditAccrual")}, rights_.programsAndAccruals);
    // The separators follow their items, so these two lines must come after the hideUnless calls
    // that set those items.
    hideUnless({mnuEditSep2}, mnuEditPayment->isVisible());
    hideUnless({mnuEditSep3}, mnuEditRetire->isVisible());

    const LinkedWindows& linked = Linked();
    // A command whose linked window is missing waits for its area, as the menu tool tips show.
    waitForAreas({
        {mnuEditPayment, bool(linked.payments)},
        {mnuToolsRebateCalc, bool(linked.rebateWizard)},
        {mnuToolTieredRebatesAdd, bool(linked.rebatePrograms)},
        {mnuToolTieredRebatesAssign, bool(linked.rebatePrograms)},
        {tbar->button("EditRebateProgram"), bool(linked.rebatePrograms)},
        {tbar->button("EditAddress"), bool(linked.address)},
        {mnuToolsAccrualsEdit, bool(linked.accrualPlans)},
        {tbar->button("EditAccrual"), bool(linked.accrualPlans)},
        {mnuEditAccrual, bool(linked.yearlyAccruals)},
    });
    if (!linked.distributorRelations) cmdDistroRetail->setToolTip(ui::kAreaNotAvailable);
    if (!linked.builderRelations) cmdBuilderRetail->setToolTip(ui::kAreaNotAvailable);
}

// ---- the tree ----

void fRetailEdit::PopulateTree() {
    try {
        tvRetailers->Clear();
        // The filter value passed depends on showActiveOnly_.
        auto reader = gDB().GetRetailerRegionTree(0, showActiveOnly_ ? 0x10000 : 0, false, "");
        ui_detail::AddTreeGenerations(*tvRetailers, *reader, {"RetailerRegionID", "RetailerRegionDesc", "RetailerRegionParentID"},
                                      [](int32_t id) { return TreeViewMaint::GetKeyString(id, false); }, "Closed", "Open",
                                      nullptr);
        // Marked, not clicked: the panel is not filled.
        if (tvRetailers->NodeCount() > 0) tvRetailers->setSelectedItem(tvRetailers->nodeAt(1));
    } catch (...) { basic::Reraise("[fRetail_PopulateTree]"); }
}

int32_t fRetailEdit::shownID() const { return current_->RetailerRegionID(); }

clsRecord* fRetailEdit::shownRecord() const { return current_.get(); }

ui::PendingChange fRetailEdit::pendingChange() const {
    // Changes typed into the empty panel (ID 0) are dropped silently.
    if (!rights_.edit || !current_->IsDirty() || current_->RetailerRegionID() == 0) return ui::PendingChange::None;
    return ui::PendingChange::Ask;
}

std::shared_ptr<clsRetailerRegion> fRetailEdit::storedRecord(int32_t regionID) const {
    return ui::StoredOrNone([regionID] { return gDB().GetRetailerRegion(regionID); });
}

std::shared_ptr<clsRetailerRegion> fRetailEdit::blankRecord() const { return gDB().CreateRetailerRegion(); }

void fRetailEdit::clearPanel() {
    // The shown region is forgotten first, then the panel is filled from no record.
    forgetShown();
    PopulateFormRetailRegion(nullptr);
}

// ---- filter, refresh, find, toolbar ----

void fRetailEdit::showFirstAfterFilter() {
    if (tvRetailers->NodeCount() > 0) showRegionOf(tvRetailers->nodeAt(1));   // a retailer: its own top level
    else clearPanel();
}

void fRetailEdit::openFind() {
    fRetailFind& find = forms::Default<fRetailFind>();
    // The window is the shared default Find window. It is pointed at this tree each time it opens.
    find.setRetailTreeView(tvRetailers);   // each hit comes back through SelectRetailer
    find.Show();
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
