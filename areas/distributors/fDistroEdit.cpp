// The distributor editor itself: its layout, what the signed-in user may do, and its tree; what
// the three region editors do alike (selection with the unsaved-changes prompt, the active-only
// filter, refresh, find, close and exit) is ui::RegionEditorWindow's.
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
#include "ui/ScopedState.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"
#include "ui/fTreeFind.h"

namespace {

// The design area below the menu bar, in twips.
constexpr int kClientWidth = 13065;
// The panel's first column: labels end before the boxes at kBoxLeft.
constexpr int kBoxLeft = 5760;

// The window's key and caption, the message shown when unsaved changes are dropped, then the tags
// each shared handler puts in its error reports.
const ui::RegionEditorTexts kTexts{
    "fDistroEdit", "Distributor Edit", "You may not save changes to Distributors: your changes will be lost.",
    {"[fDistroEdit.Form_Load]", "[fDistroEdit.tvDistro_NodeClick]", "[fDistroEdit_ITreeFind_SelectItem]",
     "[fDistroEdit_ConfirmChange]", "[fDistroEdit.cmdActiveList_Click]", "[fDistroEdit.mnuEditRefreshTree_Click]",
     "[fDistroEdit.mnuEditFind_Click]", "[fDistroEdit.mnuFileDelete_Click]", "[fDistroEdit.mnuFileClose_Click]",
     "[fDistroEdit.mnuFileExit_Click]", "[fDistroEdit.mnuHelpAbout_Click]", "[fDistroEdit.Form_Unload]", "", "",
     "[fDistroEdit_ClearDirtyFlag]"}};

}  // namespace

// ---- the decisions ----

DistroEditRights DistroEditRightsFor(const clsPermission& user) {
    // Each right builds on the one before it.
    DistroEditRights rights;
    // For example, a data-entry user who may change data gets editPanel and save but not manage.
    // An administrator who may not change data gets none of the three.
    rights.editPanel = user.MayChangeData();
    rights.save = rights.editPanel && (user.IsAdministrator() || user.IsDataManager() || user.IsDataEntry());
    rights.manage = rights.save && !user.IsDataEntry();
    return rights;
}

// Any ID other than 0 counts as shown here.
PendingChange PendingChangeFor(int32_t shownID, bool dirty, const DistroEditRights& rights) {
    // Edits typed into the blank panel belong to no distributor: dropped without a word.
    if (shownID == 0 || !dirty) return PendingChange::None;
    // For example, distributor 42 edited by a user without the save right gives Drop.
    return rights.save ? PendingChange::Ask : PendingChange::Drop;
}

NewDistroPlace NewDistroPlaceFor(int32_t shownID, bool nodeChosen, bool chosenIsBranch) {
    // For example, ID 0, or a stored distributor with no node chosen, gives TopLevel. ID 7 with a
    // branch node chosen gives RefusedBranch.
    if (shownID < 1 || !nodeChosen) return NewDistroPlace::TopLevel;
    return chosenIsBranch ? NewDistroPlace::RefusedBranch : NewDistroPlace::AskBranch;
}

// ---- the window ----

fDistroEdit::LinkedWindows& fDistroEdit::Linked() {
    // A function-local static: one instance for every fDistroEdit, built on the first call.
    // Entries that other areas set stay for the rest of the run.
    static LinkedWindows windows;
    return windows;
}

// Close and Exit settle unsaved changes first.
fDistroEdit::fDistroEdit() : RegionEditorOf(kTexts, true, true) {
    // The order matters: the toolbar, the menus and both connect steps use controls that
    // buildLayout and buildToolbar create, so connecting first would reach unset pointers.
    buildLayout();
    buildToolbar();
    buildMenus();
    connectEvents();
    connectPanelEvents();
}

fDistroEdit::~fDistroEdit() = default;

void fDistroEdit::buildLayout() {
    using ui_detail::LabelLeftOf;
    // The image keys are the ones the tree uses at its Closed and Open nodes and the ones the
    // toolbar buttons name as their images.
    QWidget* c = beginLayout(kClientWidth, {"Closed", "Open", "New", "Save", "Delete", "Percent"}, 11175, tvDistro, "tvDistro");

    auto text = [&](const char* name, int left, int top, int width) {
        return placed<controls::TextBox>(name, left, top, width, 315);
    };
    auto combo = [&](const char* name, int left, int top, int width) {
        auto* box = placed<controls::ZEVComboBox>(name, left, top, width, 315);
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
    // The ID box is locked here and left out of SetFormEditable's list, so no rights setting
    // unlocks it.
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
    txtNote = placed<controls::MultiLineTextBox>("txtNote", kBoxLeft, 2760, 5400, 1200);
    lblNote = label("lblNote", "Notes:", kBoxLeft, 2760);

    chkDirect = ui_detail::CheckBoxAt(c, "Direct", 11400, 630, 1095);
    chkDirect->setObjectName("chkDirect");
    chkInactive = ui_detail::CheckBoxAt(c, "Inactive", 11400, 990, 1095);
    chkInactive->setObjectName("chkInactive");
    cmdActiveList = ui_detail::ButtonAt(c, "Show All", "cmdActiveList", 11280, 1650, 1635);
    // Laid out hidden and disabled: nothing shows or enables it.
    cmdDistroRetail = ui_detail::ButtonAt(c, "Edit Relationships", "cmdDistroRetail", 11280, 2040, 1635);
    // The button only takes its tool tip in applyRights.
    cmdDistroRetail->setVisible(false);
    cmdDistroRetail->setEnabled(false);

    lblDistroRetail = ui_detail::LabelAt(c, "Associated With Retailers:", 3780, 4200, 255);
    lblDistroRetail->setObjectName("lblDistroRetail");
    grdDistroRetail = relationList("grdDistroRetail", 3780, 4500, 4500, 2595, "Retailers", 1260);
    lblBuilderRetail = ui_detail::LabelAt(c, "Associated With Builders:", 8400, 4200, 255);
    lblBuilderRetail->setObjectName("lblBuilderRetail");
    grdBuilderRetail = relationList("grdBuilderRetail", 8400, 4500, 4500, 2595, "Builders", 960);
}

void fDistroEdit::buildToolbar() {
    beginToolbar();
    // Buttons with an image show it alone; the others their text.
    tbar->AddButton("New", "", "Create New", "New");
    tbar->AddButton("Save", "", "Save", "Save");
    tbar->AddButton("Delete", "", "Delete Record", "Delete");
    tbar->AddButton("Percent", "", "Edit Coefficients", "Percent");
    tbar->AddButton("EditAddress", "Edit Address", "Edit Address");
    // The band is added after every button is in place.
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
    // Toolbar clicks arrive by button key and are sorted out in tbar_ButtonClick.
    connectShared([this](const std::string& key) { tbar_ButtonClick(key); });
    connect(cmdDistroRetail, &QPushButton::clicked, this, [this] { cmdDistroRetail_Click(); });
    // A new current retailer reads its builders.
    connect(grdDistroRetail, &controls::Grid::RowColChange, this, [this] {
        // Any exception is caught here and reported, so none leaves the signal handler.
        try { LoadAssociatedBuilders(); } catch (...) { reportFatal("[fDistroEdit.grdDistroRetail_RowColChange]"); }
    });
    // Only these two items are connected here, by member pointer.
    connectItems<fDistroEdit>(this, {
        {mnuFileNew, &fDistroEdit::mnuFileNew_Click},
        {mnuToolsImport, &fDistroEdit::mnuToolsImport_Click},
    });
}

// ---- loading and rights ----

void fDistroEdit::loadRights() {
    // The rights are read from the signed-in user's permissions each time this runs. The panel's
    // editability is set before the toolbar and menus are hidden to match.
    rights_ = DistroEditRightsFor(*gAppSetting().Permissions());
    SetFormEditable(rights_.editPanel);
    applyRights();
}

void fDistroEdit::loadLists() {
    // A blank record with ID 0, so shownID() is 0 and pendingChange() is None until a node is
    // chosen. Every later dereference of current_ relies on this having run.
    current_ = gDB().CreateDistributorRegion();
    LedgraForm::LoadFTManagersEnhancedCombo(*cboFTM, false);
    LedgraForm::LoadRegionMarketEnhancedCombo(*cboRegionMarket, false);
}

void fDistroEdit::SetFormEditable(bool editable) { setPanelEditable(editable, {txtRegionID}); }

void fDistroEdit::applyRights() {
    // The Find menu item follows the save right, together with Save, Percent and Edit Address.
    hideUnless({tbar->button("Save"), tbar->button("Percent"), tbar->button("EditAddress"), mnuEditFind}, rights_.save);
    // The whole Tools menu is hidden through its menu action, taking the import with it.
    hideUnless({tbar->button("New"), tbar->button("Delete"), mnuFileNew, mnuFileDelete, mnuTools->menuAction()},
               rights_.manage);
    // Edit Address depends on whether the address window has been linked by its area.
    waitForAreas({{tbar->button("EditAddress"), bool(Linked().address)}});
    // The relationships button gets only the tool tip; it stays hidden and disabled from the
    // layout.
    if (!Linked().retailerRelations) cmdDistroRetail->setToolTip(ui::kAreaNotAvailable);
}

// ---- the tree ----

void fDistroEdit::PopulateTree() {
    try {
        // The tree is cleared first, so repopulating never leaves the old nodes beside the new
        // ones.
        tvDistro->Clear();
        // Marks the first node without clicking it: the panel is not filled.
        DistroTree::DistroPopulateTree(*tvDistro, "Closed", "Open", showActiveOnly_ ? 0x10000 : -1);
    } catch (...) { basic::Reraise("[fDistroEdit_PopulateTree]"); }
}

int32_t fDistroEdit::GetDistributorRootID() const {
    // Errors get this tag and are thrown again to the caller.
    try { return tree_.RootID(); } catch (...) { basic::Reraise("[fDistroEdit_GetDistributorRootID]"); }
}

int32_t fDistroEdit::shownID() const { return current_->DistributorRegionID(); }

clsRecord* fDistroEdit::shownRecord() const { return current_.get(); }

ui::PendingChange fDistroEdit::pendingChange() const {
    // The blank panel (ID 0) and an unchanged record both give None, whatever the rights are.
    return PendingChangeFor(current_->DistributorRegionID(), current_->IsDirty(), rights_);
}

std::shared_ptr<clsDistributorRegion> fDistroEdit::storedRecord(int32_t id) const {
    return ui::StoredOrNone([id] { return gDB().GetDistributorRegion(id); });
}

std::shared_ptr<clsDistributorRegion> fDistroEdit::blankRecord() const { return gDB().CreateDistributorRegion(); }

// ---- filter, refresh, find, toolbar ----

void fDistroEdit::openFind() {
    // forms::Default hands back the shared find window, which is pointed at this tree each time it
    // opens.
    fTreeFind& find = forms::Default<fTreeFind>();
    find.setDisplayTreeView(tvDistro);
    find.setCallingForm(this);   // each hit comes back through SelectItem
    find.Show();
}

void fDistroEdit::tbar_ButtonClick(const std::string& key) {
    try {
        // Unknown keys fall through and do nothing. For Edit Address, ShowAddress returns at once
        // when the ID is 0, the address window is not linked, or the user may not save.
        if (key == "New") CreateNewDistro();
        else if (key == "Save") SaveRecord();
        else if (key == "Delete") DeleteRecord();
        else if (key == "Percent") EditProductCoefficients();
        else if (key == "EditAddress") ShowAddress("D", current_->DistributorRegionID(), txtName->Text());
    } catch (...) { reportFatal("[fDistroEdit.tbar_ButtonClick]"); }
}
