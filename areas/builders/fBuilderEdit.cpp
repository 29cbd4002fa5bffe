// The builder editor itself: its layout, what the signed-in user may do, and its tree; what the
// three region editors do alike (selection with the unsaved-changes question, the active-only
// filter, refresh, find, close and exit) is ui::RegionEditorWindow's.
#include "areas/builders/fBuilderEdit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/FrameWorkForms.h"
#include "data/clsBuilderRegion.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/BuilderTree.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"
#include "ui/fTreeFind.h"

using ui_detail::LabelLeftOf;

namespace {

// The design area below the menu bar, in twips.
constexpr int kClientWidth = 14400;
// The panel's boxes start here; their labels end just before.
constexpr int kBoxLeft = 6000;

// The texts handed to the shared region editor: the window's object name, its caption, and the
// bracketed tags that name the handler an error was caught in; two of the tags are empty strings.
const ui::RegionEditorTexts kTexts{
    "fBuilderEdit", "Builders", nullptr,
    {"[fBuilderEdit.Form_Load]", "[fBuilderEdit.tvBuilder_NodeClick]", "[fBuilderEdit_ITreeFind_SelectItem]",
     "[fBuilderEdit_ConfirmChange]", "[fBuilderEdit.cmdActiveList_Click]", "[fBuilderEdit.mnuEditRefreshTree_Click]",
     "[fBuilderEdit.mnuEditFind_Click]", "[fBuilderEdit.mnuFileDelete_Click]", "[fBuilderEdit.mnuFileClose_Click]",
     "[fBuilderEdit.mnuFileExit_Click]", "[fBuilderEdit.mnuHelpAbout_Click]", "[fBuilderEdit.Form_Unload]", "", "",
     "[fBuilderEdit_ClearDirtyFlag]"}};

}  // namespace

// A function-local static, so the window and every area that fills an entry share one table for
// the whole run; it is built on the first call, so an area can set its entry before any
// fBuilderEdit exists.
fBuilderEdit::LinkedWindows& fBuilderEdit::Linked() {
    static LinkedWindows windows;
    return windows;
}

// The controls and menu items must exist before connectEvents and connectPanelEvents wire them to
// handlers, so every build step runs first.
fBuilderEdit::fBuilderEdit() : RegionEditorOf(kTexts, true, false) {
    // A blank record (ID 0) is in place before anything is built, so pendingChange, builderLoaded
    // and shownID always have an object to read, even before a node is chosen.
    current_ = std::make_shared<clsBuilderRegion>();
    buildLayout();
    buildToolbar();
    buildMenus();
    connectEvents();
    connectPanelEvents();
}

fBuilderEdit::~fBuilderEdit() = default;

void fBuilderEdit::buildLayout() {
    // The key list names the images: "Closed" and "Open" are the ones PopulateTree gives the
    // tree's nodes, and "New", "Save" and "Delete" are the images buildToolbar puts on those three
    // buttons; `c` is the container the labels are placed on.
    QWidget* c = beginLayout(kClientWidth, {"Closed", "Open", "New", "Save", "Delete"}, kClientWidth, tvBuilder, "tvBuilder");

    // Every single-line text box and combo is 315 twips tall; every multi-line box starts at
    // kBoxLeft and is 5220 twips wide, so only its top and height vary.
    auto text = [&](const char* name, int left, int top, int width) {
        return placed<controls::TextBox>(name, left, top, width, 315);
    };
    auto lines = [&](const char* name, int top, int height) {
        return placed<controls::MultiLineTextBox>(name, kBoxLeft, top, 5220, height);
    };
    auto combo = [&](const char* name, int left, int top, int width) {
        return placed<controls::ZEVComboBox>(name, left, top, width, 315);
    };
    // The label ends at `right`, so passing a box's left edge puts the caption just before that
    // box; with the default width of 1200 and right = kBoxLeft = 6000, the label starts at 4800.
    auto label = [&](const char* name, const char* caption, int right, int top, int width = 1200) {
        QLabel* l = LabelLeftOf(c, caption, right, top, width, 315);
        l->setObjectName(name);
        return l;
    };

    txtName = text("txtName", kBoxLeft, 600, 4200);
    lblName = label("lblName", "Name:", kBoxLeft, 600);
    txtRegionID = text("txtRegionID", 10320, 600, 900);
    // The region ID is only shown; SetEditable leaves this box out, so it stays locked whatever
    // the user's rights.
    txtRegionID->setLocked(true);
    txtLocation = text("txtLocation", kBoxLeft, 960, 2400);
    lblLocation = label("lblLocation", "Location:", kBoxLeft, 960);
    txtState = text("txtState", 9300, 960, 600);
    lblState = label("lblState", "State:", 9300, 960, 700);
    txtEWP = text("txtEWP", 10320, 1320, 900);
    lblEWP = label("lblEWP", "EWP Package:", 10320, 1320);
    cboFTM = combo("cboFTM", kBoxLeft, 1320, 2400);
    cboFTM->setLocked(true);   // until the first builder is shown
    // Wide enough for "National Manager:" too.
    Label1.Add(4, LabelLeftOf(c, "National Manager:", kBoxLeft, 1320, 1800, 315));
    // Sized for the widest caption, the label first reads "Area Manager:"; index 4 is the one the
    // header names as the manager's label.
    Label1[4]->setText("Area Manager:");
    txtRSM = text("txtRSM", kBoxLeft, 1680, 2400);
    txtRSM->setLocked(true);
    Label1.Add(0, LabelLeftOf(c, "Sales Manager:", kBoxLeft, 1680, 1800, 315));
    cboPayoutTypeCode = combo("cboPayoutTypeCode", 9300, 1680, 1920);
    lblPayout = label("lblPayout", "Payout:", 9300, 1680, 700);
    txtNote = lines("txtNote", 2040, 555);
    lblNote = label("lblNote", "Notes:", kBoxLeft, 2040);
    txtPriceProtect = lines("txtPriceProtect", 2700, 555);
    lblPriceProtect = label("lblPriceProtect", "Price Protection Notes:", kBoxLeft, 2700, 2200);
    txtBuilderMarket = lines("txtBuilderMarket", 3360, 555);
    lblBuilderMarket = label("lblBuilderMarket", "Market Notes:", kBoxLeft, 3360);
    txtContractTerms = lines("txtContractTerms", 3960, 315);
    lblContractTerms = label("lblContractTerms", "Contract Terms:", kBoxLeft, 3960);
    // They travel with the record but are never shown.
    for (QWidget* w : std::initializer_list<QWidget*>{txtEWP, lblEWP, cboPayoutTypeCode, lblPayout, txtContractTerms,
                                                      lblContractTerms})
        w->setVisible(false);

    using controls::CheckBox;
    // The check boxes form a column at 12000 twips, one every 270 twips (600, 870, 1140, 1410),
    // with the filter button below at 1680.
    chkInactive = ui_detail::CaptionedAt<CheckBox>(c, "Inactive", "chkInactive", 12000, 600, 1215, 255);
    chkRegional = ui_detail::CaptionedAt<CheckBox>(c, "Regional", "chkRegional", 12000, 870, 1215, 255);
    chkNational = ui_detail::CaptionedAt<CheckBox>(c, "National", "chkNational", 12000, 1140, 1215, 255);
    chkSturdon = ui_detail::CaptionedAt<CheckBox>(c, "Sturdon", "chkSturdon", 12000, 1410, 1215, 255);
    chkSturdon->setVisible(false);
    cmdActiveList = ui_detail::CaptionedAt<QPushButton>(c, "Show Active Only", "cmdActiveList", 12000, 1680, 1500, 375);
    cmdActiveList->setText("Show All");

    lblBuilderRetail = ui_detail::LabelAt(c, "Associated With Retailers:", 3780, 4380, 255);
    lblBuilderRetail->setObjectName("lblBuilderRetail");
    // The retailer list sits under its label (4380) at 4680, with the Edit Retailers button above
    // its right end; the distributor list beside it starts at 8400.
    grdBuilderRetail = relationList("grdBuilderRetail", 3780, 4680, 4500, 2415, "Retailers", 1260);
    cmdBuilderRetail = ui_detail::CaptionedAt<QPushButton>(c, "Edit Retailers", "cmdBuilderRetail", 6840, 4260, 1440, 375);
    cmdBuilderRetail->setEnabled(false);   // until the first builder is shown
    lblDistroRetail = ui_detail::LabelAt(c, "Associated With Distibutors:", 8400, 4380, 255);
    lblDistroRetail->setObjectName("lblDistroRetail");
    grdDistroRetail = relationList("grdDistroRetail", 8400, 4680, 5880, 2415, "Distributors", 960);
    // Laid out hidden and disabled: nothing shows or enables it.
    cmdBuilderDistro = ui_detail::CaptionedAt<QPushButton>(c, "Edit Distributors", "cmdBuilderDistro", 12600, 4260, 1440, 375);
    cmdBuilderDistro->setVisible(false);
    cmdBuilderDistro->setEnabled(false);

    // Enter presses no button of this window.
    for (QPushButton* button : {cmdActiveList, cmdBuilderRetail, cmdBuilderDistro}) button->setAutoDefault(false);
    // Each element of the control array gets its index in its object name, such as "Label1(0)" and
    // "Label1(4)", so the two labels have distinct names.
    for (int i : Label1.Indices()) Label1[i]->setObjectName(QString("Label1(%1)").arg(i));
}

void fBuilderEdit::buildToolbar() {
    beginToolbar();
    // New, Save and Delete show their image beside their caption; the others their caption.
    tbar->AddButton("New", "New", "Create New", "New");
    tbar->AddButton("Save", "Save", "Save", "Save");
    tbar->AddButton("Delete", "Delete", "Delete Record", "Delete");
    tbar->AddButton("BaseAmt", "BaseAmt", "Edit Rebate Base Amounts");
    tbar->AddButton("Sales", "View Sales Data", "View Sales Data");
    tbar->AddButton("Payment", "View Payments", "View Payments");
    tbar->AddButton("Kestrins", "Kestrins", "Kestrins Entry");
    tbar->AddButton("EditAddress", "Edit Address", "Edit Address");
    tbar->AddButton("EditRebateProgram", "Edit Rebate Programs");
    tbar->AddButton("EditAccruals", "Edit Accruals");
    tbar->AddButton("Sturdon", "Sturdon");
    // The band is added after every button, so the width read below counts them all.
    cbMain->AddBand(tbar);
    // The window is as wide as the whole toolbar needs with its captions in this font, and
    // at least as wide as its design.
    const int needed = cbMain->sizeHint().width();
    // The client only ever grows: a toolbar needing 15000 twips against the 14400 design fixes the
    // client at 15000 and stretches the cool bar to match, while one needing less leaves both as
    // designed.
    if (needed > client_->width()) {
        client_->setFixedWidth(needed);
        cbMain->resize(needed, cbMain->height());
    }
}

void fBuilderEdit::buildMenus() {
    mnuFile = addMenu("&File");
    mnuFileNew = ui::MenuItem(mnuFile, "New Builder", "mnuFileNew");
    mnuFileDelete = ui::MenuItem(mnuFile, "Delete Record", "mnuFileDelete");
    mnuFileClose = ui::MenuItem(mnuFile, "Close", "mnuFileClose");
    mnuFileExit = ui::MenuItem(mnuFile, "E&xit", "mnuFileExit");

    mnuEdit = addMenu("Edit");
    mnuEditBaseAmt = ui::MenuItem(mnuEdit, "Base Amounts", "mnuEditBaseAmt");
    mnuEditSep1 = ui::MenuSeparator(mnuEdit, "mnuEditSep1");
    mnuEditPayments = ui::MenuItem(mnuEdit, "Payments", "mnuEditPayments");
    mnuEditAccrual = ui::MenuItem(mnuEdit, "View Accruals", "mnuEditAccrual");
    mnuEditSales = ui::MenuItem(mnuEdit, "View Sales", "mnuEditSales");
    mnuEditSep2 = ui::MenuSeparator(mnuEdit, "mnuEditSep2");
    mnuEditRetire = ui::MenuItem(mnuEdit, "Retire Builder", "mnuEditRetire");
    mnuEditSep3 = ui::MenuSeparator(mnuEdit, "mnuEditSep3");
    mnuEditRefreshTree = ui::MenuItem(mnuEdit, "Refresh Tree", "mnuEditRefreshTree");
    mnuEditFind = ui::MenuItem(mnuEdit, "Find", "mnuEditFind");
    // Ctrl+F opens Find from anywhere in the window.
    mnuEditFind->setShortcut(QKeySequence("Ctrl+F"));

    mnuTools = addMenu("Tools");
    mnuTools->setObjectName("mnuTools");
    mnuToolsImport = ui::MenuItem(mnuTools, "Import Builders", "mnuToolsImport");
    mnuToolRebate = ui::MenuItem(mnuTools, "Calculate Rebate", "mnuToolRebate");
    mnuToolTieredRebates = mnuTools->addMenu("Rebate Programs");
    mnuToolTieredRebates->setObjectName("mnuToolTieredRebates");
    mnuToolTieredRebatesAdd = ui::MenuItem(mnuToolTieredRebates, "Add/Edit Rebate Program", "mnuToolTieredRebatesAdd");
    mnuToolTieredRebatesAssign = ui::MenuItem(mnuToolTieredRebates, "Assign Rebate Program", "mnuToolTieredRebatesAssign");
    mnuToolsKestrins = ui::MenuItem(mnuTools, "Kestrins", "mnuToolsKestrins");
    mnuToolsEditAccruals = ui::MenuItem(mnuTools, "Edit Accruals", "mnuToolsEditAccruals");
    // Reached through its menuAction, which applyRights hides unless the user may copy for all
    // builders.
    mnuToolsCopy = mnuTools->addMenu("Copy (All Builders)");
    mnuToolsCopy->setObjectName("mnuToolsCopy");
    mnuToolsCopyAccruals = ui::MenuItem(mnuToolsCopy, "Copy Accruals", "mnuToolsCopyAccruals");
    mnuToolsCopyPrograms = ui::MenuItem(mnuToolsCopy, "Copy Rebate Programs", "mnuToolsCopyPrograms");

    // Made with new rather than addMenu, so it never appears in the menu bar; the window is its
    // parent and owns it.
    mnuReassignBuilder = new QMenu("Re-assign Builder", this);
    mnuReassignBuilder->setObjectName("mnuReassignBuilder");
    mnuToolsCopyBuilder = ui::MenuItem(mnuReassignBuilder, "Copy (assign) Builder to Parent", "mnuToolsCopyBuilder");
    mnuToolsPasteBuilder = ui::MenuItem(mnuReassignBuilder, "Paste Builder to Parent", "mnuToolsPasteBuilder");

    mnuHelp = addMenu("Help");
    mnuHelpAbout = ui::MenuItem(mnuHelp, "About", "mnuHelpAbout");

    // Laid out hidden: nothing shows them. Base Amounts is disabled too.
    for (QAction* item : {mnuEditBaseAmt, mnuEditAccrual, mnuToolsImport, mnuToolsKestrins}) item->setVisible(false);
    mnuEditBaseAmt->setEnabled(false);
    // The tool tips say which commands wait for their area.
    for (QMenu* menu : {mnuEdit, mnuTools, mnuToolTieredRebates}) menu->setToolTipsVisible(true);
}

void fBuilderEdit::connectEvents() {
    connectShared([this](const std::string& key) { tbar_ButtonClick(key); });
    // Only the mouse button is passed on; the other three arguments are dropped.
    connect(tvBuilder, &controls::TreeView::MouseDown, this,
            [this](int button, int, int, int) { tvBuilder_MouseDown(button); });
    connect(cmdBuilderRetail, &QPushButton::clicked, this, [this] { cmdBuilderRetail_Click(); });
    connect(cmdBuilderDistro, &QPushButton::clicked, this, [this] { cmdBuilderDistro_Click(); });
    // A new current retailer reads its distributors.
    connect(grdBuilderRetail, &controls::Grid::RowColChange, this, [this] {
        try { LoadAssociatedDistributors(); } catch (...) { reportFatal("[fBuilderEdit.grdBuilderRetail_RowColChange]"); }
    });
    // Payments, Sales and Kestrins call the same members as their toolbar buttons, so the menu and
    // the toolbar behave alike.
    connectItems<fBuilderEdit>(this, {
        {mnuFileNew, &fBuilderEdit::mnuFileNew_Click},
        {mnuEditPayments, &fBuilderEdit::ShowBuilderPayments},
        {mnuEditAccrual, &fBuilderEdit::mnuEditAccrual_Click},
        {mnuEditSales, &fBuilderEdit::ShowBuilderSales},
        {mnuEditRetire, &fBuilderEdit::mnuEditRetire_Click},
        {mnuToolsImport, &fBuilderEdit::mnuToolsImport_Click},
        {mnuToolRebate, &fBuilderEdit::mnuToolRebate_Click},
        {mnuToolTieredRebatesAdd, &fBuilderEdit::mnuToolTieredRebatesAdd_Click},
        {mnuToolTieredRebatesAssign, &fBuilderEdit::mnuToolTieredRebatesAssign_Click},
        {mnuToolsKestrins, &fBuilderEdit::ShowKestrins},
        {mnuToolsEditAccruals, &fBuilderEdit::mnuToolsEditAccruals_Click},
        {mnuToolsCopyAccruals, &fBuilderEdit::mnuToolsCopyAccruals_Click},
        {mnuToolsCopyPrograms, &fBuilderEdit::mnuToolsCopyPrograms_Click},
        {mnuToolsCopyBuilder, &fBuilderEdit::mnuToolsCopyBuilder_Click},
        {mnuToolsPasteBuilder, &fBuilderEdit::mnuToolsPasteBuilder_Click},
    });
}

// ---- loading and rights ----

void fBuilderEdit::loadRights() {
    // rights_ must be set before applyRights reads it; isDataEntry_ is kept for later use.
    const auto user = gAppSetting().Permissions();
    rights_ = builders::BuilderEditRightsFor(*user);
    isDataEntry_ = user->IsDataEntry();
    // typeIn alone decides whether the panel's boxes take typing; the menus and buttons follow the
    // other rights in applyRights.
    SetEditable(rights_.typeIn);
    applyRights();
}

void fBuilderEdit::loadLists() {
    LedgraForm::LoadBuilderPayoutTypeEnhancedCombo(*cboPayoutTypeCode);
    LedgraForm::LoadFTManagersEnhancedCombo(*cboFTM, false);
    // Replacing the record means the panel shows a blank builder after the lists are reloaded,
    // until a node is chosen.
    current_ = std::make_shared<clsBuilderRegion>();
}

// The manager's label is set at the shared editor's afterColors step.
void fBuilderEdit::afterColors() { SetManagerLabel(); }

// The region ID and sales manager boxes are passed as exceptions, so they keep the lock set in
// buildLayout whatever `editable` is.
void fBuilderEdit::SetEditable(bool editable) { setPanelEditable(editable, {txtRegionID, txtRSM}); }

void fBuilderEdit::applyRights() {
    // Each group is hidden unless its right is held; the separators are in the save group, so a
    // user without it sees no empty dividers in Edit.
    hideUnless({mnuEditPayments, mnuEditSales, mnuEditRetire, mnuEditRefreshTree, mnuEditSep1, mnuEditSep2, mnuEditSep3,
                tbar->button("New"), tbar->button("Save"), tbar->button("BaseAmt"), tbar->button("Sales"),
                tbar->button("Payment"), tbar->button("Kestrins"), tbar->button("EditAddress")},
               rights_.save);
    // The whole Tools menu goes with the manage right, through its menuAction.
    hideUnless({mnuFileNew, mnuFileDelete, mnuTools->menuAction(), tbar->button("Delete")}, rights_.manage);
    hideUnless({mnuToolsCopy->menuAction()}, rights_.copyAllBuilders);
    hideUnless({tbar->button("Sturdon")}, rights_.sturdon);
    hideUnless({tbar->button("EditRebateProgram"), tbar->button("EditAccruals")}, rights_.programsAndAccruals);

    const LinkedWindows& linked = Linked();
    // Each command is paired with whether its area's window has been set; an unset one waits,
    // disabled, with a tool tip that says so.
    waitForAreas({
        {mnuEditPayments, bool(linked.payments)},
        {tbar->button("Payment"), bool(linked.payments)},
        {mnuToolRebate, bool(linked.rebateCalculator)},
        {mnuToolTieredRebatesAdd, bool(linked.rebatePrograms)},
        {mnuToolTieredRebatesAssign, bool(linked.rebatePrograms)},
        {tbar->button("EditRebateProgram"), bool(linked.rebatePrograms)},
        {tbar->button("EditAddress"), bool(linked.address)},
        {mnuToolsEditAccruals, bool(linked.accrualPlans)},
        {tbar->button("EditAccruals"), bool(linked.accrualPlans)},
        {mnuEditAccrual, bool(linked.yearlyAccruals)},
        {tbar->button("Sturdon"), bool(linked.sturdon)},
    });
    // Only the tool tip is set here; these buttons' enabled state is not changed by this method.
    if (!linked.retailerRelations) cmdBuilderRetail->setToolTip(ui::kAreaNotAvailable);
    if (!linked.distributorRelations) cmdBuilderDistro->setToolTip(ui::kAreaNotAvailable);
}

// ---- the tree ----

void fBuilderEdit::PopulateTree() {
    // Any error goes to basic::Reraise with this method's tag instead of being reported here, so
    // the caller handles it.
    try {
        // The tree is emptied first so that a refresh or a filter change does not leave the old
        // nodes beside the new ones.
        tvBuilder->Clear();
        // Marks the first node without clicking it: the panel is not filled.
        BuilderTree::BuilderPopulateTree(*tvBuilder, "Closed", "Open", showActiveOnly_ ? 0x10000 : -1);
    } catch (...) { basic::Reraise("[fBuilderEdit_PopulateTree]"); }
}

int32_t fBuilderEdit::GetSelectedBuilderRegionID() const {
    try { return tree_.SelectedID(); } catch (...) { basic::Reraise("[fBuilderEdit_GetSelectedBuilderRegionID]"); }
}

int32_t fBuilderEdit::GetBuilderRegionRootID() const {
    try { return tree_.RootID(); } catch (...) { basic::Reraise("[fBuilderEdit_GetBuilderRegionRootID]"); }
}

bool fBuilderEdit::builderLoaded() const {
    // Both must hold: a blank record (ID 0) or a delete that leaves no node selected makes it
    // false, even if the other condition holds.
    return current_->BuilderRegionID() > 0 && tvBuilder->SelectedItem() != nullptr;
}

int32_t fBuilderEdit::shownID() const { return current_->BuilderRegionID(); }

clsRecord* fBuilderEdit::shownRecord() const { return current_.get(); }

ui::PendingChange fBuilderEdit::pendingChange() const {
    // No question is asked for a user without save rights, for the blank record, or for an
    // unchanged one; for example, typing into the blank panel (ID 0) gives None even though
    // IsDirty is true.
    if (!rights_.save || current_->BuilderRegionID() == 0 || !current_->IsDirty()) return ui::PendingChange::None;
    return ui::PendingChange::Ask;
}

std::shared_ptr<clsBuilderRegion> fBuilderEdit::storedRecord(int32_t id) const {
    // The stored builder of that ID is read through ui::StoredOrNone.
    return ui::StoredOrNone([id] { return gDB().GetBuilderRegion(id); });
}

std::shared_ptr<clsBuilderRegion> fBuilderEdit::blankRecord() const { return gDB().CreateBuilderRegion(); }

// The node is found by the shown builder's ID, so this works after the tree's nodes have been
// rebuilt.
void fBuilderEdit::reselectCurrent() { tree_.Reselect(current_->BuilderRegionID()); }

// ---- filter, refresh, find, toolbar ----

void fBuilderEdit::openFind() {
    // The one shared Find window is pointed at this tree and this window on each opening, because
    // forms::Default hands out the same instance every time.
    fTreeFind& find = forms::Default<fTreeFind>();
    find.setDisplayTreeView(tvBuilder);
    find.setCallingForm(this);   // each hit comes back through SelectItem
    find.Show();
}

void fBuilderEdit::tbar_ButtonClick(const std::string& key) {
    try {
        // The keys are the first arguments of buildToolbar's AddButton calls; any other key does
        // nothing. Edit Address passes region type "B", the shown ID and the name as currently
        // typed, saved or not. Errors are reported under this handler's tag so none leaves the
        // click.
        if (key == "New") CreateNewBuilder();
        else if (key == "Save") SaveRecord();
        else if (key == "Delete") DeleteRecord();
        else if (key == "BaseAmt") ShowRebateBaseAmounts();
        else if (key == "Sales") ShowBuilderSales();
        else if (key == "Payment") ShowBuilderPayments();
        else if (key == "Kestrins") ShowKestrins();
        else if (key == "EditAddress") ShowAddress("B", current_->BuilderRegionID(), txtName->Text());
        else if (key == "EditRebateProgram") mnuToolTieredRebatesAdd_Click();
        else if (key == "EditAccruals") mnuToolsEditAccruals_Click();
        else if (key == "Sturdon") SturdonEdit();
    } catch (...) { reportFatal("[fBuilderEdit.tbar_ButtonClick]"); }
}
