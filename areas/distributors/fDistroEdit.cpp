// The distributor editor itself: its layout, what the signed-in user may do, the tree, selection
// with the unsaved-changes prompt, the active-only filter, refresh, find, close and exit.
#include "areas/distributors/fDistroEdit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/FrameWorkForms.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/DistroTree.h"
#include "ui/LedgraForm.h"
#include "ui/RegionEditor.h"
#include "ui/ScopedState.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"
#include "ui/fTreeFind.h"

using ui_detail::Px;

namespace {

// The design area below the menu bar: it ends a margin below the tree, in twips.
constexpr int kClientWidth = 13065, kClientHeight = 7245;
constexpr int kTreeTop = 540, kTreeHeight = 6555;
// The panel's first column: labels end before the boxes at kBoxLeft.
constexpr int kBoxLeft = 5760;

const char* const kNotAvailable = "This area is not available yet.";
const char* const kMayNotSave = "You may not save changes to Distributors: your changes will be lost.";

}  // namespace

// ---- the decisions ----

DistroEditRights DistroEditRightsFor(const clsPermission& user) {
    DistroEditRights rights;
    rights.editPanel = user.MayChangeData();
    rights.save = rights.editPanel && (user.IsAdministrator() || user.IsDataManager() || user.IsDataEntry());
    rights.manage = rights.save && !user.IsDataEntry();
    return rights;
}

PendingChange PendingChangeFor(int32_t shownID, bool dirty, const DistroEditRights& rights) {
    // Edits typed into the blank panel belong to no distributor: dropped without a word.
    if (shownID == 0 || !dirty) return PendingChange::None;
    return rights.save ? PendingChange::Ask : PendingChange::Drop;
}

NewDistroPlace NewDistroPlaceFor(int32_t shownID, bool nodeChosen, bool chosenIsBranch) {
    if (shownID < 1 || !nodeChosen) return NewDistroPlace::TopLevel;
    return chosenIsBranch ? NewDistroPlace::RefusedBranch : NewDistroPlace::AskBranch;
}

// ---- the window ----

fDistroEdit::LinkedWindows& fDistroEdit::Linked() {
    static LinkedWindows windows;
    return windows;
}

fDistroEdit::fDistroEdit() {
    setObjectName("fDistroEdit");
    setCaption("Distributor Edit");
    setShowInTaskbar(true);
    setMinMaxButtons(true);
    buildLayout();
    buildToolbar();
    buildMenus();
    connectEvents();
    connectPanelEvents();
}

fDistroEdit::~fDistroEdit() = default;

void fDistroEdit::buildLayout() {
    using ui_detail::LabelLeftOf;
    using ui_detail::PlaceTwips;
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
    PlaceTwips(cbMain, 0, 0, 11175, 450);
    tvDistro = new controls::TreeView(c);
    tvDistro->setObjectName("tvDistro");
    tvDistro->setImageList(&imlToolbarIcons);
    PlaceTwips(tvDistro, 60, kTreeTop, 3615, kTreeHeight);

    auto text = [&](const char* name, int left, int top, int width) {
        auto* box = new controls::TextBox(c);
        box->setObjectName(name);
        PlaceTwips(box, left, top, width, 315);
        return box;
    };
    auto combo = [&](const char* name, int left, int top, int width) {
        auto* box = new controls::ZEVComboBox(c);
        box->setObjectName(name);
        PlaceTwips(box, left, top, width, 315);
        box->setLocked(true);   // until the first distributor is shown
        return box;
    };
    auto label = [&](const char* name, const char* caption, int right, int top) {
        QLabel* l = LabelLeftOf(c, caption, right, top, 900, 315);
        l->setObjectName(name);
        return l;
    };

    // Name and ID, then two boxes a row, then the notes; the flags and the filter on the right.
    txtName = text("txtName", kBoxLeft, 600, 4440);
    lblName = label("lblName", "Name:", kBoxLeft, 600);
    txtRegionID = text("txtRegionID", 10260, 600, 900);
    txtRegionID->setLocked(true);
    txtState = text("txtState", kBoxLeft, 960, 900);
    lblState = label("lblState", "State:", kBoxLeft, 960);
    txtLocation = text("txtLocation", 8160, 960, 3000);
    lblLocation = label("lblLocation", "Location:", 8160, 960);
    txtCustomerRegion = text("txtCustomerRegion", kBoxLeft, 1320, 900);
    lblCustomerRegion = label("lblCustomerRegion", "Customer Region:", kBoxLeft, 1320);
    cboRegionMarket = combo("cboRegionMarket", 8160, 1320, 3000);
    lblRegionMarket = label("lblRegionMarket", "Region Market:", 8160, 1320);
    cboFTM = combo("cboFTM", kBoxLeft, 1680, 2640);
    lblFTM = label("lblFTM", "Technical Manager:", kBoxLeft, 1680);
    txtRSM = text("txtRSM", kBoxLeft, 2040, 2640);
    lblRSM = label("lblRSM", "Sales Manager:", kBoxLeft, 2040);
    txtZTNCustID = text("txtZTNCustID", kBoxLeft, 2400, 1500);
    lblZTNCustID = label("lblZTNCustID", "ZTN Customer ID:", kBoxLeft, 2400);
    txtZTNAddressSeq = text("txtZTNAddressSeq", 9660, 2400, 1500);
    lblZTNAddressSeq = label("lblZTNAddressSeq", "ZTN Address Seq.:", 9660, 2400);
    txtNote = new controls::MultiLineTextBox(c);
    txtNote->setObjectName("txtNote");
    PlaceTwips(txtNote, kBoxLeft, 2760, 5400, 1200);
    lblNote = label("lblNote", "Notes:", kBoxLeft, 2760);

    chkDirect = ui_detail::CheckBoxAt(c, "Direct", 11400, 630, 1095);
    chkDirect->setObjectName("chkDirect");
    chkInactive = ui_detail::CheckBoxAt(c, "Inactive", 11400, 990, 1095);
    chkInactive->setObjectName("chkInactive");
    cmdActiveList = ui_detail::ButtonAt(c, "Show All", "cmdActiveList", 11280, 1650, 1635);
    // Laid out hidden and disabled: nothing shows or enables it.
    cmdDistroRetail = ui_detail::ButtonAt(c, "Edit Relationships", "cmdDistroRetail", 11280, 2040, 1635);
    cmdDistroRetail->setVisible(false);
    cmdDistroRetail->setEnabled(false);

    auto relationList = [&](const char* name, int left, const char* heading, int width) {
        auto* grid = new controls::Grid(c);
        grid->setObjectName(name);
        PlaceTwips(grid, left, 4500, 4500, 2595);
        grid->setCols(2);
        grid->setFixedCols(1);
        grid->setRows(1);
        grid->setFormatString(std::string("|") + heading);
        grid->setColWidth(0, 15);
        grid->setColWidth(1, width);
        grid->setExtendLastCol(true);
        return grid;
    };
    lblDistroRetail = ui_detail::LabelAt(c, "Associated With Retailers:", 3780, 4200, 255);
    lblDistroRetail->setObjectName("lblDistroRetail");
    grdDistroRetail = relationList("grdDistroRetail", 3780, "Retailers", 1260);
    lblBuilderRetail = ui_detail::LabelAt(c, "Associated With Builders:", 8400, 4200, 255);
    lblBuilderRetail->setObjectName("lblBuilderRetail");
    grdBuilderRetail = relationList("grdBuilderRetail", 8400, "Builders", 960);
}

void fDistroEdit::buildToolbar() {
    tbar = new controls::Toolbar;
    tbar->setObjectName("tbar");
    tbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbar->setIconSize(QSize(16, 16));
    tbar->setImageList(&imlToolbarIcons);
    // Buttons with an image show it alone; the others their text.
    tbar->AddButton("New", "", "Create New", "New");
    tbar->AddButton("Save", "", "Save", "Save");
    tbar->AddButton("Delete", "", "Delete Record", "Delete");
    tbar->AddButton("Percent", "", "Edit Coefficients", "Percent");
    tbar->AddButton("EditAddress", "Edit Address", "Edit Address");
    cbMain->AddBand(tbar);
}

void fDistroEdit::buildMenus() {
    mnuFile = addMenu("&File");
    mnuFileNew = ui::MenuItem(mnuFile, "&New Distributor", "mnuFileNew");
    mnuFileDelete = ui::MenuItem(mnuFile, "Delete Record", "mnuFileDelete");
    mnuFileClose = ui::MenuItem(mnuFile, "Close", "mnuFileClose");
    mnuFileExit = ui::MenuItem(mnuFile, "E&xit", "mnuFileExit");
    mnuEdit = addMenu("Edit");
    mnuEditRefreshTree = ui::MenuItem(mnuEdit, "Refresh Tree", "mnuEditRefreshTree");
    mnuEditFind = ui::MenuItem(mnuEdit, "Find", "mnuEditFind");
    mnuEditFind->setShortcut(QKeySequence("Ctrl+F"));
    mnuTools = addMenu("Tools");
    mnuTools->setObjectName("mnuTools");
    mnuToolsImport = ui::MenuItem(mnuTools, "Import Distributors", "mnuToolsImport");
    mnuHelp = addMenu("Help");
    mnuHelpAbout = ui::MenuItem(mnuHelp, "About", "mnuHelpAbout");
}

void fDistroEdit::connectEvents() {
    connect(tvDistro, &controls::TreeView::NodeClick, this, [this](controls::Node* node) { tvDistro_NodeClick(node); });
    connect(tbar, &controls::Toolbar::ButtonClick, this, [this](const std::string& key) { tbar_ButtonClick(key); });
    connect(cmdActiveList, &QPushButton::clicked, this, [this] { cmdActiveList_Click(); });
    connect(cmdDistroRetail, &QPushButton::clicked, this, [this] { cmdDistroRetail_Click(); });
    // The two lists only show; a new current retailer reads its builders.
    for (controls::Grid* list : {grdDistroRetail, grdBuilderRetail})
        connect(list, &controls::Grid::BeforeEdit, this, [](long, long, bool& cancel) { cancel = true; });
    connect(grdDistroRetail, &controls::Grid::RowColChange, this, [this] {
        try { LoadAssociatedBuilders(); } catch (...) { reportFatal("[fDistroEdit.grdDistroRetail_RowColChange]"); }
    });
    const std::pair<QAction*, void (fDistroEdit::*)()> items[] = {
        {mnuFileNew, &fDistroEdit::mnuFileNew_Click},
        {mnuFileDelete, &fDistroEdit::mnuFileDelete_Click},
        {mnuFileClose, &fDistroEdit::mnuFileClose_Click},
        {mnuFileExit, &fDistroEdit::mnuFileExit_Click},
        {mnuEditRefreshTree, &fDistroEdit::mnuEditRefreshTree_Click},
        {mnuEditFind, &fDistroEdit::mnuEditFind_Click},
        {mnuToolsImport, &fDistroEdit::mnuToolsImport_Click},
        {mnuHelpAbout, &fDistroEdit::mnuHelpAbout_Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
}

void fDistroEdit::reportFatal(const char* tag) { FrameWork::ReportFatalError(tag); }

// ---- loading and rights ----

void fDistroEdit::Form_Load() {
    try {
        ui::LoadingFlag loading(isLoading_);
        showActiveOnly_ = true;
        rights_ = DistroEditRightsFor(*gAppSetting().Permissions());
        SetFormEditable(rights_.editPanel);
        applyRights();
        FrameWork::FormCenter(*this);
        limitPanelTexts();
        PopulateTree();
        current_ = gDB().CreateDistributorRegion();
        LedgraForm::LoadFTManagersEnhancedCombo(*cboFTM, false);
        LedgraForm::LoadRegionMarketEnhancedCombo(*cboRegionMarket, false);
        LedgraForm::DisplayColors(*this);
    } catch (...) { reportFatal("[fDistroEdit.Form_Load]"); }
}

void fDistroEdit::SetFormEditable(bool editable) {
    for (auto* box : findChildren<controls::TextBox*>()) box->setLocked(!(editable && box != txtRegionID));
    for (auto* box : findChildren<controls::MultiLineTextBox*>()) box->setLocked(!editable);
    for (auto* box : findChildren<controls::ZEVComboBox*>()) box->setEnabled(editable);
    for (auto* box : findChildren<controls::CheckBox*>()) box->setEnabled(editable);
}

void fDistroEdit::applyRights() {
    // Hidden further, never shown: a command keeps its design state where the user may use it.
    auto limit = [](QAction* item, bool allowed) {
        if (!allowed) item->setVisible(false);
    };
    for (QAction* item : {tbar->button("Save"), tbar->button("Percent"), tbar->button("EditAddress"), mnuEditFind})
        limit(item, rights_.save);
    for (QAction* item : {tbar->button("New"), tbar->button("Delete"), mnuFileNew, mnuFileDelete, mnuTools->menuAction()})
        limit(item, rights_.manage);
    if (!Linked().address) {
        tbar->button("EditAddress")->setEnabled(false);
        tbar->button("EditAddress")->setToolTip(kNotAvailable);
    }
    if (!Linked().retailerRelations) cmdDistroRetail->setToolTip(kNotAvailable);
}

// ---- the tree ----

void fDistroEdit::PopulateTree() {
    try {
        tvDistro->Clear();
        // Marks the first node without clicking it: the panel is not filled.
        DistroTree::DistroPopulateTree(*tvDistro, "Closed", "Open", showActiveOnly_ ? 0x10000 : -1);
    } catch (...) { basic::Reraise("[fDistroEdit_PopulateTree]"); }
}

controls::Node* fDistroEdit::nodeOf(int32_t id) const { return tree_.NodeOf(id); }

int32_t fDistroEdit::GetDistributorRootID() const {
    try { return tree_.RootID(); } catch (...) { basic::Reraise("[fDistroEdit_GetDistributorRootID]"); }
}

std::shared_ptr<clsDistributorRegion> fDistroEdit::storedDistributor(int32_t id) {
    return ui::StoredOrNone([id] { return gDB().GetDistributorRegion(id); });
}

void fDistroEdit::tvDistro_NodeClick(controls::Node* node) {
    try { nodeClick(node); } catch (...) { reportFatal("[fDistroEdit.tvDistro_NodeClick]"); }
}

void fDistroEdit::SelectItem(controls::Node* node) {
    try {
        tvDistro->setSelectedItem(node);
        nodeClick(node);
    } catch (...) { basic::Reraise("[fDistroEdit_ITreeFind_SelectItem]"); }
}

bool fDistroEdit::changesSettled() {
    bool cancelled = false;
    ConfirmChange(cancelled);
    return !cancelled;
}

void fDistroEdit::nodeClick(controls::Node* node) {
    // Cancelled, the click is undone: the shown distributor's node is chosen again, with its edits.
    tree_.Click(node, [this] { return changesSettled(); }, current_->DistributorRegionID(),
                [this](controls::Node* clicked) { showDistributorOf(clicked); });
}

void fDistroEdit::showDistributorOf(controls::Node* node) {
    auto record = storedDistributor(TreeViewMaint::GetNodeKey(node, ""));
    if (!record) {
        ui::TellRegionGone(*node, "Distributor Edit", this);
        PopulateTree();
        current_ = gDB().CreateDistributorRegion();
        PopulateFormRetail();
        return;
    }
    current_ = record;
    PopulateFormRetail();
}

// ---- the unsaved-changes prompt ----

void fDistroEdit::ConfirmChange(bool& cancelled) {
    try {
        switch (PendingChangeFor(current_->DistributorRegionID(), current_->IsDirty(), rights_)) {
        case PendingChange::None:
            return;
        case PendingChange::Drop:
            forms::MsgBox(kMayNotSave, forms::vbInformation, "Confirm Change", this);
            ClearDirtyFlag();
            cancelled = false;
            return;
        case PendingChange::Ask:
            break;
        }
        cancelled = ui::AskToSaveChanges(this, [this] { SaveRecord(); }, [this] { ClearDirtyFlag(); });
    } catch (...) { basic::Reraise("[fDistroEdit_ConfirmChange]"); }
}

bool fDistroEdit::IsDirty() const { return current_ && current_->IsDirty(); }

void fDistroEdit::ClearDirtyFlag() {
    try { current_->setIsDirty(false); } catch (...) { basic::Reraise("[fDistroEdit_ClearDirtyFlag]"); }
}

// ---- filter, refresh, find, toolbar ----

void fDistroEdit::cmdActiveList_Click() {
    try {
        // Pending edits are settled first; Cancel leaves the filter, the tree and the panel.
        if (!changesSettled()) return;
        showActiveOnly_ = !showActiveOnly_;
        cmdActiveList->setText(showActiveOnly_ ? "Show All" : "Show Active Only");   // what the next click does
        PopulateTree();
        if (tvDistro->NodeCount() > 0) {
            tvDistro->setSelectedItem(tvDistro->nodeAt(1));
            if (auto record = storedDistributor(GetDistributorRootID())) current_ = record;
        }
        PopulateFormRetail();
    } catch (...) { reportFatal("[fDistroEdit.cmdActiveList_Click]"); }
}

void fDistroEdit::mnuEditRefreshTree_Click() {
    try {
        if (!changesSettled()) return;
        PopulateTree();
        if (tvDistro->NodeCount() > 0) nodeClick(tvDistro->nodeAt(1));
    } catch (...) { reportFatal("[fDistroEdit.mnuEditRefreshTree_Click]"); }
}

void fDistroEdit::mnuEditFind_Click() {
    try {
        if (!changesSettled()) return;
        fTreeFind& find = forms::Default<fTreeFind>();
        find.setDisplayTreeView(tvDistro);
        find.setCallingForm(this);   // each hit comes back through SelectItem
        find.Show();
    } catch (...) { reportFatal("[fDistroEdit.mnuEditFind_Click]"); }
}

void fDistroEdit::tbar_ButtonClick(const std::string& key) {
    try {
        if (key == "New") CreateNewDistro();
        else if (key == "Save") SaveRecord();
        else if (key == "Delete") DeleteRecord();
        else if (key == "Percent") EditProductCoefficients();
        else if (key == "EditAddress") ShowAddress("D", current_->DistributorRegionID(), txtName->Text());
    } catch (...) { reportFatal("[fDistroEdit.tbar_ButtonClick]"); }
}

// ---- closing ----

void fDistroEdit::mnuFileClose_Click() {
    // Hidden with its tree, filter and distributor; the Distributors button shows it again.
    try {
        if (changesSettled()) Hide();
    } catch (...) { reportFatal("[fDistroEdit.mnuFileClose_Click]"); }
}

void fDistroEdit::mnuFileExit_Click() {
    try {
        if (changesSettled()) FrameWork::UnloadAllForms();
    } catch (...) { reportFatal("[fDistroEdit.mnuFileExit_Click]"); }
}

void fDistroEdit::Form_Unload(bool& cancel) {
    try { ConfirmChange(cancel); } catch (...) { reportFatal("[fDistroEdit.Form_Unload]"); }
}

void fDistroEdit::Form_Resize() {
    // The height stays the tree's bottom and the margin below it; only the width follows the user.
    ui::KeepDesignHeight(*this, client_, kClientHeight, resizing_);
}
