/*
 * A base window for a region editor. It builds the shared layout (fixed-size client area, cool
 * bar, tree and toolbar) and wires the tree, the toolbar, the Active-list button and the shared
 * menu commands. Every command that would leave the shown region goes through ConfirmChange, which
 * either drops the edits, asks, or does nothing, according to pendingChange. The dirty mark lives
 * on shownRecord(), and panelChanged sets it only when not loading. Members such as showStored,
 * fillPanel, PopulateTree and SaveRecord are called from these paths to read, show and store the
 * region itself.
 */
#include "ui/RegionEditorWindow.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsCustomerAddress.h"
#include "data/clsRecord.h"
#include "platform/basic/Error.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/fMain.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"

namespace ui {

namespace {

// The design area's height: it ends a margin below the tree, in twips.
constexpr int kClientHeight = 7245;
constexpr int kTreeTop = 540, kTreeHeight = 6555;

}  // namespace

RegionEditorWindow::RegionEditorWindow(const RegionEditorTexts& texts, bool topLevelKeys, bool settleBeforeClosing)
    : tree_(treeView_, topLevelKeys), texts_(texts), settleBeforeClosing_(settleBeforeClosing) {
    setObjectName(texts.name);
    setCaption(texts.caption);
    setShowInTaskbar(true);
    setMinMaxButtons(true);
}

// ---- the layout ----

QWidget* RegionEditorWindow::beginLayout(int clientWidth, std::initializer_list<const char*> images, int coolBarWidth,
                                         controls::TreeView*& tree, const char* treeName) {
    // Zero margins and spacing put client_ at the window's top-left, which the height kept by
    // KeepDesignHeight depends on.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    client_ = new QWidget(this);
    client_->setObjectName("client");
    // Twips are converted to pixels. The fixed height is the one Form_Resize holds the window to.
    client_->setFixedSize(ui_detail::Px(clientWidth), ui_detail::Px(kClientHeight));
    outer->addWidget(client_, 0, Qt::AlignLeft | Qt::AlignTop);

    // The icons are added before the tree and the toolbar take the image list, under the keys the
    // caller passes in.
    for (const char* key : images) imlToolbarIcons.Add(key, controls::ImageList::Standard().Icon(key));

    cbMain = new controls::CoolBar(client_);
    cbMain->setObjectName("cbMain");
    ui_detail::PlaceTwips(cbMain, 0, 0, coolBarWidth, 450);
    // Sets the caller's pointer and treeView_ to the same new tree, so the subclass and tree_ both
    // use it.
    tree = treeView_ = new controls::TreeView(client_);
    tree->setObjectName(treeName);
    tree->setImageList(&imlToolbarIcons);
    ui_detail::PlaceTwips(tree, 60, kTreeTop, 3615, kTreeHeight);
    return client_;
}

void RegionEditorWindow::beginToolbar() {
    // The toolbar shares imlToolbarIcons with the tree, so toolbar buttons can use the same icon
    // keys.
    tbar = new controls::Toolbar;
    tbar->setObjectName("tbar");
    tbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbar->setIconSize(QSize(16, 16));
    tbar->setImageList(&imlToolbarIcons);
}

controls::Grid* RegionEditorWindow::relationList(const char* name, int left, int top, int width, int height,
                                                 const char* heading, int nameWidth) {
    auto* grid = placed<controls::Grid>(name, left, top, width, height);
    grid->setCols(2);
    grid->setFixedCols(1);
    grid->setRows(1);
    // The leading "|" gives the narrow fixed column 0 an empty heading and column 1 the heading
    // passed in.
    grid->setFormatString(std::string("|") + heading);
    grid->setColWidth(0, 15);
    grid->setColWidth(1, nameWidth);
    grid->setExtendLastCol(true);
    // Every edit is cancelled, so the list can only be viewed.
    connect(grid, &controls::Grid::BeforeEdit, this, [](long, long, bool& cancel) { cancel = true; });
    return grid;
}

void RegionEditorWindow::connectShared(const std::function<void(const std::string&)>& buttonClick) {
    // connectShared needs treeView_, tbar, cmdActiveList and the menu items to exist already, so
    // it runs after the layout is built.
    connect(treeView_, &controls::TreeView::NodeClick, this, [this](controls::Node* node) { tree_NodeClick(node); });
    connect(tbar, &controls::Toolbar::ButtonClick, this, buttonClick);
    connect(cmdActiveList, &QPushButton::clicked, this, [this] { cmdActiveList_Click(); });
    connectItems<RegionEditorWindow>(this, {
        {mnuFileDelete, &RegionEditorWindow::mnuFileDelete_Click},
        {mnuFileClose, &RegionEditorWindow::mnuFileClose_Click},
        {mnuFileExit, &RegionEditorWindow::mnuFileExit_Click},
        {mnuEditRefreshTree, &RegionEditorWindow::mnuEditRefreshTree_Click},
        {mnuEditFind, &RegionEditorWindow::mnuEditFind_Click},
        {mnuHelpAbout, &RegionEditorWindow::mnuHelpAbout_Click},
    });
}

void RegionEditorWindow::setPanelEditable(bool editable, std::initializer_list<const controls::TextBox*> keptLocked) {
    for (auto* box : findChildren<controls::TextBox*>()) {
        bool kept = false;
        for (const controls::TextBox* locked : keptLocked) kept = kept || box == locked;
        // A box is unlocked only when the panel is editable and the box is not in keptLocked. For
        // example, editable with a kept box leaves that box locked and unlocks the others.
        box->setLocked(!(editable && !kept));
    }
    for (auto* box : findChildren<controls::MultiLineTextBox*>()) box->setLocked(!editable);
    for (auto* box : findChildren<controls::ZEVComboBox*>()) box->setEnabled(editable);
    for (auto* box : findChildren<controls::CheckBox*>()) box->setEnabled(editable);
}

void RegionEditorWindow::hideUnless(std::initializer_list<QAction*> items, bool allowed) {
    // Allowed items are left as they are; this never makes a hidden item visible again.
    if (allowed) return;
    for (QAction* item : items) item->setVisible(false);
}

void RegionEditorWindow::waitForAreas(std::initializer_list<std::pair<QAction*, bool>> items) {
    for (const auto& [item, available] : items)
        if (!available) {
            item->setEnabled(false);
            // An unavailable item stays visible but disabled, with the not-available text as its
            // tooltip.
            item->setToolTip(kAreaNotAvailable);
        }
}

// ---- the tree and the panel ----

std::string RegionEditorWindow::shownText(const basic::Variant& value) {
    return FrameWork::ConvertType(value, basic::vbString).toString();
}

int32_t RegionEditorWindow::chosenID(const controls::ZEVComboBox& combo) {
    return FrameWork::ConvertType(combo.Value(), basic::vbLong).toLong();
}

basic::Variant RegionEditorWindow::comboValueOf(int32_t id) {
    // 0 becomes Null so the combo shows no choice; any other ID becomes its decimal text, so 42
    // gives "42".
    return id ? basic::Variant(std::to_string(id)) : basic::Variant::Null();
}

void RegionEditorWindow::reportFatal(const char* tag) { FrameWork::ReportFatalError(tag); }

bool RegionEditorWindow::storeWithManager(const std::function<clsCustomerAddress&()>& addressRow,
                                          const char* regionTypeCode, int32_t id, const basic::Variant& manager) {
    int32_t added = 0;
    const bool stored = SaveCheckingOthers(
        this, {.save =
                   [&] {
                       // Reset on each run of save, so only the last run's newly added address ID
                       // is kept.
                       added = 0;
                       UnitOfWork uow;
                       // The region record and its address are written inside one unit of work,
                       // which Commit ends.
                       shownRecord()->UpdateRow();
                       clsCustomerAddress& address = addressRow();
                       address.setFTM_ID(manager);
                       // A known address ID means the row exists and is updated; otherwise a new
                       // row is added for this region type and ID.
                       if (currentAddressID_ != 0) {
                           address.UpdateRow();
                       } else {
                           address.setRegionTypeCode(basic::Variant(regionTypeCode));
                           address.setRegionID(id);
                           added = address.AddRow();
                       }
                       uow.Commit();
                   },
               .storeMine =
                   [&] {
                       // The stored version of the region replaces the shown one. The address is
                       // taken from the database when a row exists there; otherwise the window's
                       // copy is accepted as stored.
                       shownRecord()->AcceptStoredRow();
                       // Another user's address, city or contact stays: the manager is set again
                       // by the save.
                       if (auto stored = gDB().GetCustomerAddress(id, regionTypeCode)) addressRow() = *stored;
                       else addressRow().AcceptStoredRow();
                   },
               .reload = [this] { showShownKeepingTyping(); }});
    // A failure between the writes leaves neither, and the window still knows no row.
    if (stored && added != 0) currentAddressID_ = added;
    return stored;
}

void RegionEditorWindow::showShownKeepingTyping() {
    typing_.Reload(client_, [this] { showShownAgain(); });
}

void RegionEditorWindow::panelChanged() {
    // Filling controls during Form_Load fires change events; without this check every region would
    // be marked dirty on load.
    if (!isLoading_) SetDirtyFlag();
}

bool RegionEditorWindow::IsDirty() const {
    // With no shown record, the window counts as not dirty.
    return tagged(texts_.tags.isDirty, [this] {
        const clsRecord* record = shownRecord();
        return record && record->IsDirty();
    });
}

void RegionEditorWindow::SetDirtyFlag() {
    // Needs a shown record, as shownRecord() is dereferenced without a check.
    tagged(texts_.tags.setDirtyFlag, [this] { shownRecord()->setIsDirty(true); });
}

void RegionEditorWindow::ClearDirtyFlag() {
    tagged(texts_.tags.clearDirtyFlag, [this] { shownRecord()->setIsDirty(false); });
}

void RegionEditorWindow::ConfirmChange(bool& cancelled) {
    try {
        // With nothing pending, `cancelled` keeps whatever value the caller passed in.
        switch (pendingChange()) {
        case PendingChange::None:
            return;
        case PendingChange::Drop:
            forms::MsgBox(texts_.mayNotSave, forms::vbInformation, "Confirm Change", this);
            ClearDirtyFlag();
            // Drop tells the user the changes may not be saved and discards the mark, and the
            // caller always goes on.
            cancelled = false;
            return;
        case PendingChange::Ask:
            break;
        }
        // True when the user cancels or when SaveRecord did not store.
        cancelled = AskToSaveChanges(this, [this] { return SaveRecord(); }, [this] { ClearDirtyFlag(); });
    } catch (...) { basic::Reraise(texts_.tags.confirmChange); }
}

bool RegionEditorWindow::changesSettled() {
    bool cancelled = false;
    ConfirmChange(cancelled);
    return !cancelled;
}

void RegionEditorWindow::tree_NodeClick(controls::Node* node) {
    // A failure in the click handler is reported as fatal with the window's tag instead of leaving
    // the event.
    try { nodeClick(node); } catch (...) { reportFatal(texts_.tags.nodeClick); }
}

void RegionEditorWindow::nodeClick(controls::Node* node) {
    // shownID() is read before the question runs, so a cancel reselects the region that was on
    // screen.
    tree_.Click(node, [this] { return changesSettled(); }, shownID(),
                [this](controls::Node* clicked) { showRegionOf(clicked); });
}

void RegionEditorWindow::findHit(controls::Node* node) {
    try {
        // Selects the found node first so the tree matches what the click path then shows.
        treeView_->setSelectedItem(node);
        nodeClick(node);
    } catch (...) { basic::Reraise(texts_.tags.findHit); }
}

void RegionEditorWindow::showRegionOf(controls::Node* node) {
    // A false result from showStored means no stored row: the user is told, the tree is rebuilt,
    // the shown region is forgotten and an empty panel is shown.
    if (!showStored(TreeViewMaint::GetNodeKey(node, ""))) {
        TellRegionGone(*node, texts_.caption, this);
        PopulateTree();
        forgetShown();
        showPanel(nullptr);
        return;
    }
    showPanel(node);
}

void RegionEditorWindow::showPanel(controls::Node* node) {
    fillPanel(node);
    // typing_ is told the panel was filled, after fillPanel has run.
    typing_.Shown(client_);
}

void RegionEditorWindow::showShownAgain() {
    const int32_t id = shownID();
    // When the region still has a node, the full click path runs again, including the gone-region
    // check.
    if (controls::Node* node = tree_.NodeOf(id)) {
        showRegionOf(node);
        return;
    }
    // A region with no node in the tree, for example one the filter hides, is read directly; when
    // it has no stored row it is forgotten.
    if (!showStored(id)) forgetShown();
    showPanel(nullptr);
}

void RegionEditorWindow::clickFirstNode() {
    // Clicks the node at index 1 through the normal click path; an empty tree goes to treeEmptied
    // instead.
    if (treeView_->NodeCount() > 0) nodeClick(treeView_->nodeAt(1));
    else treeEmptied();
}

void RegionEditorWindow::addRegionNode(int32_t id, controls::Node* parent, const std::string& text,
                                       const std::function<void(controls::Node*)>& dress) {
    const std::string key = TreeViewMaint::GetKeyString(id, tree_.TopLevelKeys());
    // A child is placed under its parent's key, and a region without a parent becomes a root.
    // "Closed" and "Open" are the image keys for the node's two states.
    controls::Node* node = parent ? TreeViewMaint::AddTreeChild(*treeView_, parent->Key(), text, key, "Closed", "Open")
                                  : TreeViewMaint::TreeViewAddRoot(*treeView_, text, key, "Closed", "Open");
    if (dress) dress(node);
    node->EnsureVisible();
    treeView_->setSelectedItem(node);
    nodeClick(node);   // reads the new row back and shows it
}

// ---- filter, refresh, find, closing ----

void RegionEditorWindow::cmdActiveList_Click() {
    try {
        if (!changesSettled()) return;
        // The filter is flipped only after the changes are settled, and the button then names the
        // opposite action.
        showActiveOnly_ = !showActiveOnly_;
        cmdActiveList->setText(showActiveOnly_ ? "Show All" : "Show Active Only");   // what the next click does
        PopulateTree();
        // Changes are already settled here, so the first node is shown without the click path or
        // its question.
        showFirstAfterFilter();
    } catch (...) { reportFatal(texts_.tags.activeList); }
}

void RegionEditorWindow::showFirstAfterFilter() {
    if (treeView_->NodeCount() > 0) {
        controls::Node* first = treeView_->nodeAt(1);
        treeView_->setSelectedItem(first);
        showStored(TreeViewMaint::GetNodeKey(first, ""));
    }
    // Shows the selected node, or an empty panel when the filtered tree has no nodes.
    showPanel(treeView_->SelectedItem());
}

void RegionEditorWindow::mnuEditRefreshTree_Click() {
    try {
        if (!changesSettled()) return;
        PopulateTree();
        // The tree is rebuilt first, so the first node is clicked in the new tree.
        clickFirstNode();
    } catch (...) { reportFatal(texts_.tags.refresh); }
}

void RegionEditorWindow::mnuEditFind_Click() {
    try {
        if (!changesSettled()) return;
        // openFind is reached only after changes are settled.
        openFind();   // each hit comes back through findHit
    } catch (...) { reportFatal(texts_.tags.find); }
}

void RegionEditorWindow::mnuFileDelete_Click() {
    try { DeleteRecord(); } catch (...) { reportFatal(texts_.tags.fileDelete); }
}

void RegionEditorWindow::mnuHelpAbout_Click() {
    // Shown modally and kept loaded, as the box is everywhere.
    try { forms::Default<frmAbout>().ShowModal(); } catch (...) { reportFatal(texts_.tags.about); }
}

void RegionEditorWindow::mnuFileClose_Click() {
    try {
        // Without settleBeforeClosing_, the window hides without asking. Either way it is only
        // hidden, not unloaded.
        if (!settleBeforeClosing_ || changesSettled()) Hide();
    } catch (...) { reportFatal(texts_.tags.close); }
}

void RegionEditorWindow::mnuFileExit_Click() {
    try {
        // Unloads every form of the program, asking first only when settleBeforeClosing_ is set.
        if (!settleBeforeClosing_ || changesSettled()) FrameWork::UnloadAllForms();
    } catch (...) { reportFatal(texts_.tags.exit); }
}

void RegionEditorWindow::Form_Load() {
    try {
        // loading holds isLoading_ for the rest of this call, so panelChanged sets no dirty mark
        // while lists and the tree are filled.
        LoadingFlag loading(isLoading_);
        // The first tree shows active regions only; cmdActiveList_Click toggles this later.
        showActiveOnly_ = true;
        loadRights();
        FrameWork::FormCenter(*this);
        // The lists from loadListsBeforeTree are in place before PopulateTree runs, and
        // afterColors runs once DisplayColors has set the colours.
        loadListsBeforeTree();
        limitPanelTexts();
        PopulateTree();
        loadLists();
        LedgraForm::DisplayColors(*this);
        afterColors();
    } catch (...) { reportFatal(texts_.tags.formLoad); }
}

void RegionEditorWindow::Form_Unload(bool& cancel) {
    // ConfirmChange sets cancel to true when the user cancels or the save fails, which stops the
    // unload; with nothing pending, cancel stays as passed in.
    try { ConfirmChange(cancel); } catch (...) { reportFatal(texts_.tags.unload); }
}

// Only the height is held; the width follows the user.
void RegionEditorWindow::Form_Resize() { KeepDesignHeight(*this, client_, kClientHeight, resizing_); }

}  // namespace ui
