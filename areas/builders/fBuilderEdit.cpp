// The builder editor itself: its layout, what the signed-in user may do, the tree, selection
// with the unsaved-changes question, the active-only filter, refresh, find, close and exit.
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
#include "ui/RegionEditor.h"
#include "ui/ScopedState.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"
#include "ui/fTreeFind.h"

using ui_detail::LabelLeftOf;
using ui_detail::PlaceTwips;
using ui_detail::Px;

namespace {

// The design area below the menu bar: it ends a margin below the tree, in twips.
constexpr int kClientWidth = 14400, kClientHeight = 7245;
constexpr int kTreeTop = 540, kTreeHeight = 6555;
// The panel's boxes start here; their labels end just before.
constexpr int kBoxLeft = 6000;

const char* const kNotAvailable = "This area is not available yet.";

}  // namespace

fBuilderEdit::LinkedWindows& fBuilderEdit::Linked() {
    static LinkedWindows windows;
    return windows;
}

fBuilderEdit::fBuilderEdit() : current_(std::make_shared<clsBuilderRegion>()) {
    setObjectName("fBuilderEdit");
    setCaption("Builders");
    setShowInTaskbar(true);
    setMinMaxButtons(true);
    buildLayout();
    buildToolbar();
    buildMenus();
    connectEvents();
    connectPanelEvents();
}

fBuilderEdit::~fBuilderEdit() = default;

void fBuilderEdit::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    client_ = new QWidget(this);
    client_->setObjectName("client");
    client_->setFixedSize(Px(kClientWidth), Px(kClientHeight));
    outer->addWidget(client_, 0, Qt::AlignLeft | Qt::AlignTop);
    QWidget* c = client_;

    for (const char* key : {"Closed", "Open", "New", "Save", "Delete"})
        imlToolbarIcons.Add(key, controls::ImageList::Standard().Icon(key));

    cbMain = new controls::CoolBar(c);
    cbMain->setObjectName("cbMain");
    PlaceTwips(cbMain, 0, 0, kClientWidth, 450);
    tvBuilder = new controls::TreeView(c);
    tvBuilder->setObjectName("tvBuilder");
    tvBuilder->setImageList(&imlToolbarIcons);
    PlaceTwips(tvBuilder, 60, kTreeTop, 3615, kTreeHeight);

    auto text = [&](const char* name, int left, int top, int width) {
        auto* box = new controls::TextBox(c);
        box->setObjectName(name);
        PlaceTwips(box, left, top, width, 315);
        return box;
    };
    auto lines = [&](const char* name, int top, int height) {
        auto* box = new controls::MultiLineTextBox(c);
        box->setObjectName(name);
        PlaceTwips(box, kBoxLeft, top, 5220, height);
        return box;
    };
    auto combo = [&](const char* name, int left, int top, int width) {
        auto* box = new controls::ZEVComboBox(c);
        box->setObjectName(name);
        PlaceTwips(box, left, top, width, 315);
        return box;
    };
    auto label = [&](const char* name, const char* caption, int right, int top, int width = 1200) {
        QLabel* l = LabelLeftOf(c, caption, right, top, width, 315);
        l->setObjectName(name);
        return l;
    };

    txtName = text("txtName", kBoxLeft, 600, 4200);
    lblName = label("lblName", "Name:", kBoxLeft, 600);
    txtRegionID = text("txtRegionID", 10320, 600, 900);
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
    chkInactive = ui_detail::CaptionedAt<CheckBox>(c, "Inactive", "chkInactive", 12000, 600, 1215, 255);
    chkRegional = ui_detail::CaptionedAt<CheckBox>(c, "Regional", "chkRegional", 12000, 870, 1215, 255);
    chkNational = ui_detail::CaptionedAt<CheckBox>(c, "National", "chkNational", 12000, 1140, 1215, 255);
    chkSturdon = ui_detail::CaptionedAt<CheckBox>(c, "Sturdon", "chkSturdon", 12000, 1410, 1215, 255);
    chkSturdon->setVisible(false);
    cmdActiveList = ui_detail::CaptionedAt<QPushButton>(c, "Show Active Only", "cmdActiveList", 12000, 1680, 1500, 375);
    cmdActiveList->setText("Show All");

    auto relationList = [&](const char* name, int left, const char* heading, int width, int columnWidth) {
        auto* grid = new controls::Grid(c);
        grid->setObjectName(name);
        PlaceTwips(grid, left, 4680, width, 2415);
        grid->setCols(2);
        grid->setFixedCols(1);
        grid->setRows(1);
        grid->setFormatString(std::string("|") + heading);
        grid->setColWidth(0, 15);
        grid->setColWidth(1, columnWidth);
        grid->setExtendLastCol(true);
        return grid;
    };
    lblBuilderRetail = ui_detail::LabelAt(c, "Associated With Retailers:", 3780, 4380, 255);
    lblBuilderRetail->setObjectName("lblBuilderRetail");
    grdBuilderRetail = relationList("grdBuilderRetail", 3780, "Retailers", 4500, 1260);
    cmdBuilderRetail = ui_detail::CaptionedAt<QPushButton>(c, "Edit Retailers", "cmdBuilderRetail", 6840, 4260, 1440, 375);
    cmdBuilderRetail->setEnabled(false);   // until the first builder is shown
    lblDistroRetail = ui_detail::LabelAt(c, "Associated With Distibutors:", 8400, 4380, 255);
    lblDistroRetail->setObjectName("lblDistroRetail");
    grdDistroRetail = relationList("grdDistroRetail", 8400, "Distributors", 5880, 960);
    // Laid out hidden and disabled: nothing shows or enables it.
    cmdBuilderDistro = ui_detail::CaptionedAt<QPushButton>(c, "Edit Distributors", "cmdBuilderDistro", 12600, 4260, 1440, 375);
    cmdBuilderDistro->setVisible(false);
    cmdBuilderDistro->setEnabled(false);

    // Enter presses no button of this window.
    for (QPushButton* button : {cmdActiveList, cmdBuilderRetail, cmdBuilderDistro}) button->setAutoDefault(false);
    for (int i : Label1.Indices()) Label1[i]->setObjectName(QString("Label1(%1)").arg(i));
}

void fBuilderEdit::buildToolbar() {
    tbar = new controls::Toolbar;
    tbar->setObjectName("tbar");
    tbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbar->setIconSize(QSize(16, 16));
    tbar->setImageList(&imlToolbarIcons);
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
    cbMain->AddBand(tbar);
    // The window is as wide as the whole toolbar needs with its captions in this font, and
    // at least as wide as its design.
    const int needed = cbMain->sizeHint().width();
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
    mnuToolsCopy = mnuTools->addMenu("Copy (All Builders)");
    mnuToolsCopy->setObjectName("mnuToolsCopy");
    mnuToolsCopyAccruals = ui::MenuItem(mnuToolsCopy, "Copy Accruals", "mnuToolsCopyAccruals");
    mnuToolsCopyPrograms = ui::MenuItem(mnuToolsCopy, "Copy Rebate Programs", "mnuToolsCopyPrograms");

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
    connect(tvBuilder, &controls::TreeView::NodeClick, this, [this](controls::Node* node) { tvBuilder_NodeClick(node); });
    connect(tvBuilder, &controls::TreeView::MouseDown, this,
            [this](int button, int, int, int) { tvBuilder_MouseDown(button); });
    connect(tbar, &controls::Toolbar::ButtonClick, this, [this](const std::string& key) { tbar_ButtonClick(key); });
    connect(cmdActiveList, &QPushButton::clicked, this, [this] { cmdActiveList_Click(); });
    connect(cmdBuilderRetail, &QPushButton::clicked, this, [this] { cmdBuilderRetail_Click(); });
    connect(cmdBuilderDistro, &QPushButton::clicked, this, [this] { cmdBuilderDistro_Click(); });
    // The two lists only show; a new current retailer reads its distributors.
    for (controls::Grid* list : {grdBuilderRetail, grdDistroRetail})
        connect(list, &controls::Grid::BeforeEdit, this, [](long, long, bool& cancel) { cancel = true; });
    connect(grdBuilderRetail, &controls::Grid::RowColChange, this, [this] {
        try { LoadAssociatedDistributors(); } catch (...) { reportFatal("[fBuilderEdit.grdBuilderRetail_RowColChange]"); }
    });
    const std::pair<QAction*, void (fBuilderEdit::*)()> items[] = {
        {mnuFileNew, &fBuilderEdit::mnuFileNew_Click},
        {mnuFileDelete, &fBuilderEdit::mnuFileDelete_Click},
        {mnuFileClose, &fBuilderEdit::mnuFileClose_Click},
        {mnuFileExit, &fBuilderEdit::mnuFileExit_Click},
        {mnuEditPayments, &fBuilderEdit::ShowBuilderPayments},
        {mnuEditAccrual, &fBuilderEdit::mnuEditAccrual_Click},
        {mnuEditSales, &fBuilderEdit::ShowBuilderSales},
        {mnuEditRetire, &fBuilderEdit::mnuEditRetire_Click},
        {mnuEditRefreshTree, &fBuilderEdit::mnuEditRefreshTree_Click},
        {mnuEditFind, &fBuilderEdit::mnuEditFind_Click},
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
        {mnuHelpAbout, &fBuilderEdit::mnuHelpAbout_Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
}

void fBuilderEdit::reportFatal(const char* tag) { FrameWork::ReportFatalError(tag); }

// ---- loading and rights ----

void fBuilderEdit::Form_Load() {
    try {
        ui::LoadingFlag loading(isLoading_);
        showActiveOnly_ = true;
        const auto user = gAppSetting().Permissions();
        rights_ = builders::BuilderEditRightsFor(*user);
        isDataEntry_ = user->IsDataEntry();
        SetEditable(rights_.typeIn);
        applyRights();
        FrameWork::FormCenter(*this);
        limitPanelTexts();
        PopulateTree();
        LedgraForm::LoadBuilderPayoutTypeEnhancedCombo(*cboPayoutTypeCode);
        LedgraForm::LoadFTManagersEnhancedCombo(*cboFTM, false);
        current_ = std::make_shared<clsBuilderRegion>();
        LedgraForm::DisplayColors(*this);
        SetManagerLabel();
    } catch (...) { reportFatal("[fBuilderEdit.Form_Load]"); }
}

void fBuilderEdit::SetEditable(bool editable) {
    for (auto* box : findChildren<controls::TextBox*>()) box->setLocked(!(editable && box != txtRegionID && box != txtRSM));
    for (auto* box : findChildren<controls::MultiLineTextBox*>()) box->setLocked(!editable);
    for (auto* box : findChildren<controls::ZEVComboBox*>()) box->setEnabled(editable);
    for (auto* box : findChildren<controls::CheckBox*>()) box->setEnabled(editable);
}

void fBuilderEdit::applyRights() {
    // Hidden further, never shown: a command keeps its design state where the user may use it.
    auto limit = [](QAction* item, bool allowed) {
        if (!allowed) item->setVisible(false);
    };
    for (QAction* item : {mnuEditPayments, mnuEditSales, mnuEditRetire, mnuEditRefreshTree, mnuEditSep1, mnuEditSep2,
                          mnuEditSep3, tbar->button("New"), tbar->button("Save"), tbar->button("BaseAmt"),
                          tbar->button("Sales"), tbar->button("Payment"), tbar->button("Kestrins"),
                          tbar->button("EditAddress")})
        limit(item, rights_.save);
    for (QAction* item : {mnuFileNew, mnuFileDelete, mnuTools->menuAction(), tbar->button("Delete")})
        limit(item, rights_.manage);
    limit(mnuToolsCopy->menuAction(), rights_.copyAllBuilders);
    limit(tbar->button("Sturdon"), rights_.sturdon);
    for (QAction* item : {tbar->button("EditRebateProgram"), tbar->button("EditAccruals")})
        limit(item, rights_.programsAndAccruals);

    // Commands whose windows another area provides wait for it.
    const LinkedWindows& linked = Linked();
    const std::pair<QAction*, bool> later[] = {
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
    };
    for (const auto& [item, available] : later)
        if (!available) {
            item->setEnabled(false);
            item->setToolTip(kNotAvailable);
        }
    if (!linked.retailerRelations) cmdBuilderRetail->setToolTip(kNotAvailable);
    if (!linked.distributorRelations) cmdBuilderDistro->setToolTip(kNotAvailable);
}

// ---- the tree ----

void fBuilderEdit::PopulateTree() {
    try {
        tvBuilder->Clear();
        // Marks the first node without clicking it: the panel is not filled.
        BuilderTree::BuilderPopulateTree(*tvBuilder, "Closed", "Open", showActiveOnly_ ? 0x10000 : -1);
    } catch (...) { basic::Reraise("[fBuilderEdit_PopulateTree]"); }
}

controls::Node* fBuilderEdit::nodeOf(int32_t id) const { return tree_.NodeOf(id); }

int32_t fBuilderEdit::GetSelectedBuilderRegionID() const {
    try { return tree_.SelectedID(); } catch (...) { basic::Reraise("[fBuilderEdit_GetSelectedBuilderRegionID]"); }
}

int32_t fBuilderEdit::GetBuilderRegionRootID() const {
    try { return tree_.RootID(); } catch (...) { basic::Reraise("[fBuilderEdit_GetBuilderRegionRootID]"); }
}

bool fBuilderEdit::builderLoaded() const {
    return current_->BuilderRegionID() > 0 && tvBuilder->SelectedItem() != nullptr;
}

std::shared_ptr<clsBuilderRegion> fBuilderEdit::storedBuilder(int32_t id) {
    return ui::StoredOrNone([id] { return gDB().GetBuilderRegion(id); });
}

void fBuilderEdit::tvBuilder_NodeClick(controls::Node* node) {
    try { nodeClick(node); } catch (...) { reportFatal("[fBuilderEdit.tvBuilder_NodeClick]"); }
}

void fBuilderEdit::SelectItem(controls::Node* node) {
    try {
        tvBuilder->setSelectedItem(node);
        nodeClick(node);
    } catch (...) { basic::Reraise("[fBuilderEdit_ITreeFind_SelectItem]"); }
}

bool fBuilderEdit::changesSettled() {
    bool cancelled = false;
    ConfirmChange(cancelled);
    return !cancelled;
}

void fBuilderEdit::nodeClick(controls::Node* node) {
    // Cancelled, the click is undone: the shown builder's node is chosen again, with its edits.
    tree_.Click(node, [this] { return changesSettled(); }, current_->BuilderRegionID(),
                [this](controls::Node* clicked) { showBuilderOf(clicked); });
}

void fBuilderEdit::showBuilderOf(controls::Node* node) {
    auto record = storedBuilder(TreeViewMaint::GetNodeKey(node, ""));
    if (!record) {
        ui::TellRegionGone(*node, "Builders", this);
        PopulateTree();
        current_ = gDB().CreateBuilderRegion();
        PopulateForm();
        return;
    }
    current_ = record;
    PopulateForm();
}

void fBuilderEdit::forgetBuilder() { current_ = gDB().CreateBuilderRegion(); }

void fBuilderEdit::reselectCurrent() { tree_.Reselect(current_->BuilderRegionID()); }

// ---- the unsaved-changes question ----

void fBuilderEdit::ConfirmChange(bool& cancelled) {
    try {
        if (!rights_.save) return;
        if (current_->BuilderRegionID() == 0 || !current_->IsDirty()) return;
        cancelled = ui::AskToSaveChanges(this, [this] { SaveRecord(); }, [this] { ClearDirtyFlag(); });
    } catch (...) { basic::Reraise("[fBuilderEdit_ConfirmChange]"); }
}

bool fBuilderEdit::IsDirty() const { return current_ && current_->IsDirty(); }

void fBuilderEdit::ClearDirtyFlag() {
    try { current_->setIsDirty(false); } catch (...) { basic::Reraise("[fBuilderEdit_ClearDirtyFlag]"); }
}

// ---- filter, refresh, find, toolbar ----

void fBuilderEdit::cmdActiveList_Click() {
    try {
        // Pending edits are settled first; Cancel leaves the filter, its caption and the tree.
        if (!changesSettled()) return;
        showActiveOnly_ = !showActiveOnly_;
        cmdActiveList->setText(showActiveOnly_ ? "Show All" : "Show Active Only");   // what the next click does
        PopulateTree();
        if (tvBuilder->NodeCount() > 0) {
            controls::Node* first = tvBuilder->nodeAt(1);
            tvBuilder->setSelectedItem(first);
            if (auto record = storedBuilder(TreeViewMaint::GetNodeKey(first, ""))) current_ = record;
        }
        PopulateForm();
    } catch (...) { reportFatal("[fBuilderEdit.cmdActiveList_Click]"); }
}

void fBuilderEdit::mnuEditRefreshTree_Click() {
    try {
        if (!changesSettled()) return;
        PopulateTree();
        if (tvBuilder->NodeCount() > 0) nodeClick(tvBuilder->nodeAt(1));
    } catch (...) { reportFatal("[fBuilderEdit.mnuEditRefreshTree_Click]"); }
}

void fBuilderEdit::mnuEditFind_Click() {
    try {
        if (!changesSettled()) return;
        fTreeFind& find = forms::Default<fTreeFind>();
        find.setDisplayTreeView(tvBuilder);
        find.setCallingForm(this);   // each hit comes back through SelectItem
        find.Show();
    } catch (...) { reportFatal("[fBuilderEdit.mnuEditFind_Click]"); }
}

void fBuilderEdit::tbar_ButtonClick(const std::string& key) {
    try {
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

// ---- closing ----

void fBuilderEdit::mnuFileClose_Click() {
    // Hidden with its tree, filter, copied builder and unsaved edits; the Builders button shows
    // it again.
    try { Hide(); } catch (...) { reportFatal("[fBuilderEdit.mnuFileClose_Click]"); }
}

void fBuilderEdit::mnuFileExit_Click() {
    try { FrameWork::UnloadAllForms(); } catch (...) { reportFatal("[fBuilderEdit.mnuFileExit_Click]"); }
}

void fBuilderEdit::Form_Unload(bool& cancel) {
    try { ConfirmChange(cancel); } catch (...) { reportFatal("[fBuilderEdit.Form_Unload]"); }
}

void fBuilderEdit::Form_Resize() {
    // The height stays the tree's bottom and the margin below it; only the width follows the user.
    ui::KeepDesignHeight(*this, client_, kClientHeight, resizing_);
}
