// The "Distro - Retail Data" window itself: layout, what the signed-in user may do, the tree,
// the relation panel with its save prompt, the sales grid, resizing and closing.
#include "areas/distroretail/fDistroRetail.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "areas/distroretail/fDistroRetailSalesAdd.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
#include "data/SQLExec.h"
#include "data/clsDB.h"
#include "data/clsDistributorRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/fMain.h"
#include "ui/GridGeneric.h"
#include "ui/GridEntry.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "ui/ProgBarDialog.h"
#include "ui/ScopedState.h"
#include "ui/TextLimit.h"
#include "ui/TreeViewMaint.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

namespace {

// The design area below the menu bar, in twips.
constexpr int kClientWidth = 11250, kClientHeight = 6300;
// The tooltip applyRights puts on a menu item or button whose linked window is not set, next to
// disabling it.
const char* const kNotAvailable = "This area is not available yet.";
// OLE colors keep red in the low byte, which is why this value is blue. It is set on each node
// that expands and is never reset here, so a node keeps it until PopulateTree clears and rebuilds
// the tree.
constexpr forms::OleColor kExpandedColor = 0xFF0000;   // blue

// Gives each action an object name and returns it, so the caller can keep it in a member that
// connectEvents and applyRights use later.
QAction* menuItem(QMenu* menu, const char* caption, const char* name) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

}  // namespace

// A function-local static, so every fDistroRetail shares one set of links, created on the first
// call. applyRights reads payments, rebateWizard, distributorRelations and retailerRelations from
// it; any that tests false leaves its menu item or button disabled.
fDistroRetail::LinkedWindows& fDistroRetail::Linked() {
    static LinkedWindows windows;
    return windows;
}

// The order matters: connectEvents connects to widgets and actions that buildLayout and buildMenus
// create, so it must run after both.
fDistroRetail::fDistroRetail() {
    setObjectName("fDistroRetail");
    setCaption("Distro - Retail Data");
    setShowInTaskbar(true);
    setMinMaxButtons(true);
    buildLayout();
    buildMenus();
    connectEvents();
}

fDistroRetail::~fDistroRetail() = default;

// Every control sits at a fixed design position in twips inside one client widget below the menu
// bar. Form_Resize repeats the figures 5340, 3960, 3855 and 5595, so a control moved here must be
// moved there too.
void fDistroRetail::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    client_ = new QWidget(this);
    client_->setObjectName("client");
    client_->setMinimumSize(1, 1);
    outer->addWidget(client_, 1);
    QWidget* c = client_;

    // Loaded before the toolbar and tree take this list. The image keys the toolbar buttons name
    // ("Save", "Excel", "Zone") must be among these.
    for (const char* key : {"Save", "Excel", "Zone", "LetterD", "LetterR", "LetterB"})
        imlToolbarIcons.Add(key, controls::ImageList::Standard().Icon(key));

    cbMain = new controls::CoolBar(c);
    cbMain->setObjectName("cbMain");
    PlaceTwips(cbMain, 0, 0, 11175, 450);
    tbar = new controls::Toolbar;
    tbar->setObjectName("tbar");
    tbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbar->setIconSize(QSize(16, 16));
    tbar->setImageList(&imlToolbarIcons);
    // The first argument is the key. tbar_ButtonClick compares against it, and applyRights looks
    // the button up by it.
    tbar->AddButton("Save", "Save", "Save", "Save");
    tbar->AddButton("Import", "Import", "Import Data From Excel", "Excel");
    tbar->AddButton("Relation", "Relate Distributor to Retailer", "Relate Distributor to Retailer", "Zone");
    cbMain->AddBand(tbar);

    tvDistroRetail = new controls::TreeView(c);
    tvDistroRetail->setObjectName("tvDistroRetail");
    tvDistroRetail->setImageList(&imlToolbarIcons);
    PlaceTwips(tvDistroRetail, 60, 540, 3855, 5595);

    // Each label is right-aligned to the left of x 5340, where the boxes start. It is stored in
    // lblRetailer under its index so Form_Resize can move it along with the boxes.
    auto label = [&](int index, const char* caption, int top) {
        QLabel* l = ui_detail::LabelLeftOf(c, caption, 5340, top, 1275, 195);
        l->setObjectName(QString("lblRetailer_%1").arg(index));
        lblRetailer.Add(index, l);
    };
    auto text = [&](const char* name, int top) {
        auto* box = new controls::TextBox(c);
        box->setObjectName(name);
        PlaceTwips(box, 5340, top, 5535, 315);
        return box;
    };
    auto memo = [&](const char* name, int top, int height) {
        auto* box = new controls::MultiLineTextBox(c);
        box->setObjectName(name);
        PlaceTwips(box, 5340, top, 5535, height);
        return box;
    };
    // Each label's top is 60 twips below its box's top, for example 540 against 480.
    label(0, "Distributor:", 540);
    txtDistName = text("txtDistName", 480);
    label(1, "Retailer:", 900);
    txtRetailName = text("txtRetailName", 840);
    label(2, "Contract Terms:", 1320);
    txtContractTerms = memo("txtContractTerms", 1260, 795);
    label(5, "Notes:", 2220);
    txtNotes = memo("txtNotes", 2160, 735);
    // The names are shown, never typed: what the relation joins is not changed here.
    txtDistName->setLocked(true);
    txtRetailName->setLocked(true);

    tabData = new QTabWidget(c);
    tabData->setObjectName("tabData");
    PlaceTwips(tabData, 3960, 3480, 7215, 2715);
    auto* sales = new QWidget;
    sales->setObjectName("tabSales");
    tabData->addTab(sales, "Sales");
    grdSales = new controls::Grid(sales);
    grdSales->setObjectName("grdSales");
    PlaceTwips(grdSales, 240, 120, 4755, 2115);
    grdSales->setAllowSelection(false);
    grdSales->setExtendLastCol(true);
    cmdSalesInsert = ui_detail::ButtonAt(sales, "Insert", "cmdSalesInsert", 5160, 360, 975);
    cmdSalesDelete = ui_detail::ButtonAt(sales, "Delete", "cmdSalesDelete", 5160, 1020, 975);
}

void fDistroRetail::buildMenus() {
    mnuFile = addMenu("&File");
    mnuFileClose = menuItem(mnuFile, "Close", "mnuFileClose");
    mnuFileExit = menuItem(mnuFile, "Exit", "mnuFileExit");
    mnuEdit = addMenu("&Edit");
    mnuEditPayments = menuItem(mnuEdit, "Payments", "mnuEditPayments");
    mnuEditRefreshTree = menuItem(mnuEdit, "Refresh Tree", "mnuEditRefreshTree");
    mnuTools = addMenu("&Tools");
    mnuTools->setObjectName("mnuTools");
    mnuToolsImport = menuItem(mnuTools, "Import Sales Worksheet", "mnuToolsImport");
    mnuToolsExport = menuItem(mnuTools, "Create New Sales Worksheet", "mnuToolsExport");
    mnuToolsRebate = menuItem(mnuTools, "Calculate Rebate", "mnuToolsRebate");
    mnuHelp = addMenu("&Help");
    mnuHelpAbout = menuItem(mnuHelp, "About", "mnuHelpAbout");
}

void fDistroRetail::connectEvents() {
    connect(tvDistroRetail, &controls::TreeView::NodeClick, this,
            [this](controls::Node* node) { tvDistroRetail_NodeClick(node); });
    connect(tvDistroRetail, &controls::TreeView::Expand, this,
            [this](controls::Node* node) { tvDistroRetail_Expand(node); });
    connect(tbar, &controls::Toolbar::ButtonClick, this, [this](const std::string& key) { tbar_ButtonClick(key); });
    connect(cmdSalesInsert, &QPushButton::clicked, this, [this] { cmdSalesInsert_Click(); });
    connect(cmdSalesDelete, &QPushButton::clicked, this, [this] { cmdSalesDelete_Click(); });
    connect(grdSales, &controls::Grid::AfterDataRefresh, this, [this] { grdSales_AfterDataRefresh(); });
    connect(grdSales, &controls::Grid::DataError, this,
            [this](int number, const std::string& description) { grdSales_DataError(number, description); });
    // Typed edits only for a user who may change sales: the grid is no guard by itself.
    connect(grdSales, &controls::Grid::BeforeEdit, this, [this](long, long, bool& cancel) {
        if (!rights_.editSales) cancel = true;
    });
    // Each box keeps no more than its column holds (a cut raises Change again).
    connect(txtContractTerms, &controls::MultiLineTextBox::Change, this, [this] {
        if (!ui::KeepWithin(*txtContractTerms, textMax_[0])) textChanged();
    });
    connect(txtNotes, &controls::MultiLineTextBox::Change, this, [this] {
        if (!ui::KeepWithin(*txtNotes, textMax_[1])) textChanged();
    });
    // Maps each menu action to the member that handles it. The init-capture `handler = handler` is
    // needed because a C++17 lambda cannot capture a structured binding directly.
    const std::pair<QAction*, void (fDistroRetail::*)()> items[] = {
        {mnuFileClose, &fDistroRetail::mnuFileClose_Click},       {mnuFileExit, &fDistroRetail::mnuFileExit_Click},
        {mnuEditPayments, &fDistroRetail::mnuEditPayments_Click}, {mnuEditRefreshTree, &fDistroRetail::mnuEditRefreshTree_Click},
        {mnuToolsImport, &fDistroRetail::mnuToolsImport_Click},   {mnuToolsExport, &fDistroRetail::mnuToolsExport_Click},
        {mnuToolsRebate, &fDistroRetail::mnuToolsRebate_Click},   {mnuHelpAbout, &fDistroRetail::mnuHelpAbout_Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
}

// ---- loading and rights ----

void fDistroRetail::Form_Load() {
    // Any failure during loading is reported as fatal rather than passed to the caller.
    try {
        // While this guard lives, loading_ stays set, so the Change events raised by filling boxes
        // do not mark the relation dirty (textChanged checks loading_).
        ui::LoadingFlag loading(loading_);
        // Rights are read once, at load. Both SetFormEditable and applyRights below depend on
        // them, so this must come first.
        rights_ = distroretail::DistroRetailRightsFor(*gAppSetting().Permissions());
        // Column limits in the order the Change handlers read them: index 0 for ContractTerms,
        // index 1 for DistroRetailNotes.
        textMax_ = clsdb_detail::DefinedSizes(*gDB().DBExec(), "DistributorRetailerRegion", {"ContractTerms", "DistroRetailNotes"});
        SetFormEditable(rights_.editRelation);
        applyRights();
        // The design area lies below the menu bar.
        loadWidth_ = Px(kClientWidth);
        loadHeight_ = Px(kClientHeight);
        resize(loadWidth_, loadHeight_ + menuBar()->sizeHint().height());
        FrameWork::FormCenter(*this);
        PopulateTree();
        // Leaves currentRelation_ non-null, which ConfirmChange, SaveRecord and the sales buttons
        // rely on.
        currentRelation_ = std::make_shared<clsDistributorRetailerRegion>();
        // Clears the boxes and empties the grid until the user picks a relation in the tree.
        EnableForm(false);
        tabData->setCurrentIndex(0);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail_Form_Load]"); }
}

// The two boxes follow the argument, but the grid follows rights_.editSales alone, whatever is
// passed.
void fDistroRetail::SetFormEditable(bool editable) {
    txtContractTerms->setLocked(!editable);
    txtNotes->setLocked(!editable);
    grdSales->setEditable(rights_.editSales ? controls::geKeyboardMouse : controls::geNone);
}

// Works in two passes. First it hides what the user's rights forbid. Then it disables, with a
// tooltip, any item whose linked window is missing. The Relation button needs both the distributor
// and the retailer relation links.
void fDistroRetail::applyRights() {
    auto limit = [](QAction* item, bool allowed) {
        if (!allowed) item->setVisible(false);
    };
    limit(mnuEditPayments, rights_.payments);
    limit(mnuFileClose, rights_.close);
    limit(mnuTools->menuAction(), rights_.tools);
    limit(tbar->button("Save"), rights_.saveButton);
    limit(tbar->button("Import"), rights_.tools);
    limit(tbar->button("Relation"), rights_.tools);
    cmdSalesInsert->setVisible(rights_.editSales);
    cmdSalesDelete->setVisible(rights_.editSales);
    auto unavailable = [](QAction* item, bool linked) {
        if (linked) return;
        item->setEnabled(false);
        item->setToolTip(kNotAvailable);
    };
    unavailable(mnuEditPayments, bool(Linked().payments));
    unavailable(mnuToolsRebate, bool(Linked().rebateWizard));
    unavailable(tbar->button("Relation"), Linked().distributorRelations && Linked().retailerRelations);
}

// ---- the tree ----

void fDistroRetail::PopulateTree() {
    // A stored procedure fills a work table and returns its name. The tree is read from that
    // table, which is dropped afterwards.
    try {
        tvDistroRetail->Clear();
        SQLExec::ParamList params{
            gDB().DBExec()->BuildParamArrayElement("@retval", ado::adVarChar, 20, basic::Variant(), ado::adParamOutput),
            gDB().DBExec()->BuildParamArrayElement("@BuilderRegionID", ado::adInteger, 4, basic::Variant(int32_t{0}), ado::adParamInput),
            gDB().DBExec()->BuildParamArrayElement("@RetailerRegionID", ado::adInteger, 4, basic::Variant(int32_t{0}), ado::adParamInput),
            gDB().DBExec()->BuildParamArrayElement("@DistributorRegionID", ado::adInteger, 4, basic::Variant(int32_t{0}), ado::adParamInput),
            gDB().DBExec()->BuildParamArrayElement("@List_Options", ado::adInteger, 4, basic::Variant(int32_t{1}), ado::adParamInput),
        };
        const std::string table = gDB().DBExec()->RunSPReturnString("RetailDistroTreeSub", params);
        // The work table goes however the reading ends.
        struct DropTable {
            std::string name;
            // Swallows its own errors, so a failed DROP cannot replace an exception already
            // unwinding from the read. A destructor throwing during unwinding would terminate the
            // program.
            ~DropTable() {
                try { if (!name.empty()) gDB().DBExec()->ExecSQL("DROP TABLE " + name); } catch (...) {}
            }
        } drop{table};
        auto rs = gDB().DBExec()->RunSQLReturnRS("SELECT * FROM " + table + " ", {});
        TreeViewMaint::PopulateTreeFromRecordset(*tvDistroRetail, rs, 4, false, "", 0);
    } catch (...) { basic::Reraise("[fDistroRetail_PopulateTree]"); }
}

void fDistroRetail::tvDistroRetail_Expand(controls::Node* node) {
    if (node) node->setForeColor(kExpandedColor);
}

// ConfirmChange returns true when the user cancels or the save fails. In that case the click is
// not carried out and the panel keeps the relation being edited.
void fDistroRetail::tvDistroRetail_NodeClick(controls::Node* node) {
    try {
        if (ConfirmChange()) {
            // The click is undone: the selection goes back to the relation being edited.
            tvDistroRetail->setSelectedItem(relationNode());
            return;
        }
        nodeClick(node);
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail.tvDistroRetail_NodeClick]"); }
}

// RelationOfNode decodes the node's tag and key. A relation node loads that pair from the database
// and fills the panel. Any other node empties the panel, then shows its own text in the
// distributor box when the tag is "DISTRO", otherwise in the retailer box.
void fDistroRetail::nodeClick(controls::Node* node) {
    const auto relation = distroretail::RelationOfNode(node->Tag(), node->Key());
    if (relation.isRelation()) {
        EnableForm(true);
        currentRelation_ =
            gDB().GetDistributorRetailerRegionByID(relation.distributorRegionID, relation.retailerRegionID);
        PopulateForm();
        return;
    }
    currentRelation_ = std::make_shared<clsDistributorRetailerRegion>();
    EnableForm(false);
    // The single name is set under the loading guard so it does not count as an edit.
    ui::LoadingFlag loading(loading_);
    (node->Tag() == "DISTRO" ? txtDistName : txtRetailName)->setText(node->Text());
}

// Finds the first tree node whose key starts with "R<retailer>.D<distributor>.". For retailer 12
// and distributor 7 the prefix is "R12.D7.", and the trailing dot keeps a key starting "R12.D70."
// from matching. Nodes are numbered from 1. The result is null when no relation is loaded or no
// node matches.
controls::Node* fDistroRetail::relationNode() const {
    if (!currentRelation_ || currentRelation_->RetailerRegionID() == 0) return nullptr;
    const std::string prefix = "R" + std::to_string(currentRelation_->RetailerRegionID()) + ".D" +
                               std::to_string(currentRelation_->DistributorRegionID()) + ".";
    for (int i = 1; i <= tvDistroRetail->NodeCount(); ++i) {
        controls::Node* node = tvDistroRetail->nodeAt(i);
        if (node->Key().rfind(prefix, 0) == 0) return node;
    }
    return nullptr;
}

// ---- the panel ----

void fDistroRetail::EnableForm(bool enabled) {
    try {
        if (!enabled) {
            ui::LoadingFlag loading(loading_);
            txtDistName->setText("");
            txtRetailName->setText("");
            txtContractTerms->setText("");
            txtNotes->setText("");
        }
        grdSales->setEnabled(enabled);
        if (!enabled) PopulateSales(-1, 0, 0);
        for (QWidget* w : std::initializer_list<QWidget*>{txtDistName, txtRetailName, txtContractTerms, txtNotes,
                                                          cmdSalesInsert, cmdSalesDelete})
            w->setEnabled(enabled);
    } catch (...) { basic::Reraise("[fDistroRetail_EnableForm]"); }
}

void fDistroRetail::PopulateForm() {
    try {
        ui::LoadingFlag loading(loading_);
        // A null or empty database value shows as an empty box.
        auto text = [](const basic::Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toString(); };
        txtDistName->setText(currentRelation_->DistributorRegionName());
        txtRetailName->setText(currentRelation_->RetailerRegionDesc());
        txtContractTerms->setText(text(currentRelation_->ContractTerms()));
        txtNotes->setText(text(currentRelation_->DistroRetailNotes()));
        PopulateSales(currentRelation_->DistroRetailID(), currentRelation_->RetailerRegionID(),
                      currentRelation_->DistributorRegionID());
        typing_.Shown(client_);
    } catch (...) { basic::Reraise("[fDistroRetail_PopulateForm]"); }
}

// Only changes made outside loading mark the relation dirty, which is what makes ConfirmChange
// ask.
void fDistroRetail::textChanged() {
    if (!loading_ && currentRelation_) currentRelation_->setIsDirty(true);
}

// Only the two editable boxes are copied back; the locked name boxes never are.
void fDistroRetail::LoadObj() {
    try {
        currentRelation_->setContractTerms(basic::Variant(txtContractTerms->Text()));
        currentRelation_->setDistroRetailNotes(basic::Variant(txtNotes->Text()));
    } catch (...) { basic::Reraise("[fDistroRetail_LoadObj]"); }
}

// A user without editRelation gets true and nothing is written, so callers carry on as if after a
// save. The save step copies the boxes, writes the row and clears the dirty flag. The reload step
// fetches the same distributor and retailer pair again and refills the panel.
bool fDistroRetail::SaveRecord() {
    try {
        if (!rights_.editRelation) return true;
        return ui::SaveCheckingOthers(
            this, {.save =
                       [this] {
                           LoadObj();
                           currentRelation_->UpdateRow();
                           currentRelation_->setIsDirty(false);
                       },
                   .storeMine = [this] { currentRelation_->AcceptStoredRow(); },
                   .reload = [this] {
                       typing_.Reload(client_, [this] {
                           currentRelation_ = gDB().GetDistributorRetailerRegionByID(
                               currentRelation_->DistributorRegionID(), currentRelation_->RetailerRegionID());
                           PopulateForm();
                       });
                   }});
    } catch (...) { basic::Reraise("[fDistroRetail_SaveRecord]"); }
}

// A true result tells the caller to stop: either Cancel, or Yes with a save that failed. No only
// clears the dirty flag, so the typed text stays in the boxes until the panel is next filled. With
// nothing dirty there is no prompt.
bool fDistroRetail::ConfirmChange() {
    try {
        if (!currentRelation_ || !currentRelation_->IsDirty()) return false;
        switch (forms::MsgBox("Do you want to save your current changes?  (Otherwise changes will be lost.)",
                              forms::vbYesNoCancel, "Confirm Change", this)) {
        case forms::vbYes:
            return !SaveRecord();
        case forms::vbNo:
            currentRelation_->setIsDirty(false);
            return false;
        default:
            return true;
        }
    } catch (...) { basic::Reraise("[fDistroRetail_ConfirmChange]"); }
}

// ---- the sales grid ----

void fDistroRetail::PopulateSales(int32_t distroRetailID, int32_t retailerRegionID, int32_t distributorRegionID) {
    try {
        grdSales->setDataSource(gDB().GetDistributorRetailerSales(distroRetailID, retailerRegionID, distributorRegionID));
    } catch (...) { basic::Reraise("[fDistroRetail_PopulateSales]"); }
}

// Column 4 holds the sales row ID that cmdSalesDelete_Click reads, and it is hidden along with
// column 5. Each width is the grid's width in twips divided by Cols() - 3, less 100. With six
// columns and a 4755-twip grid that gives 4755 / 3 - 100 = 1485 twips for each of columns 1 to 5.
void fDistroRetail::grdSales_AfterDataRefresh() {
    try {
        grdSales->setFixedCols(1);
        grdSales->setColWidth(0, 375);
        grdSales->setColHidden(4, true);
        grdSales->setColHidden(5, true);
        const long width = (forms::PixelsToTwips(grdSales->width()) / (grdSales->Cols() - 3)) - 100;
        for (long col = 1; col < grdSales->Cols(); ++col) grdSales->setColWidth(col, width);
        grdSales->setColAlignment(1, controls::gaCenterCenter);
        grdSales->setColFormat(1, "Short Date");
        grdSales->setColAlignment(2, controls::gaCenterCenter);
        grdSales->setColAlignment(3, controls::gaRightCenter);
        grdSales->setColFormat(3, "Currency");
        LedgraGrid::LoadProductCoefficients(*grdSales, 2);
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail_grdSales_AfterDataRefresh]"); }
}

void fDistroRetail::grdSales_DataError(int, const std::string& description) {
    // Another user changed or deleted the row: the edit stays in the cell, the program runs on.
    ui::SayRefused(*grdSales, description, forms::vbInformation, "Distro - Retail Data");
}

// The dialog is told which relation to add to. The grid is reloaded after it closes, whether or
// not anything was added.
void fDistroRetail::cmdSalesInsert_Click() {
    try {
        if (!rights_.editSales) return;
        auto& dialog = forms::Default<fDistroRetailSalesAdd>();
        dialog.setDistroRetailID(currentRelation_->DistroRetailID());
        dialog.ShowModal();
        PopulateSales(currentRelation_->DistroRetailID(), currentRelation_->RetailerRegionID(),
                      currentRelation_->DistributorRegionID());
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail.cmdSalesInsert_Click]"); }
}

// Does nothing when the grid holds only its fixed rows. Otherwise it deletes the row whose ID sits
// in hidden column 4 of the current row, then reloads the grid.
void fDistroRetail::cmdSalesDelete_Click() {
    try {
        if (!rights_.editSales || grdSales->Rows() <= grdSales->FixedRows()) return;
        if (!GridGeneric::GridConfirmDelete(*grdSales, "")) return;
        const int32_t id = basic::CLng(basic::Variant(grdSales->TextMatrix(grdSales->Row(), 4)));
        gDB().DeleteRetailerRegionSales(id);
        PopulateSales(currentRelation_->DistroRetailID(), currentRelation_->RetailerRegionID(),
                      currentRelation_->DistributorRegionID());
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail_cmdSalesDelete_Click]"); }
}

// ---- toolbar, refresh, closing ----

void fDistroRetail::tbar_ButtonClick(const std::string& key) {
    try {
        if (key == "Save") {
            // Saves only when the selected node is a relation and a relation with a retailer is
            // loaded, so the Save button does nothing on a distributor or retailer node.
            controls::Node* node = tvDistroRetail->SelectedItem();
            if (node && distroretail::RelationOfNode(node->Tag(), node->Key()).isRelation() &&
                currentRelation_->RetailerRegionID() != 0)
                SaveRecord();
        } else if (key == "Import") {
            mnuToolsImport_Click();
        } else if (key == "Relation") {
            BuildRelation();
        }
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail.tbar_ButtonClick]"); }
}

// Asks about unsaved edits first, because rebuilding the tree loses the selection.
void fDistroRetail::mnuEditRefreshTree_Click() {
    try {
        if (ConfirmChange()) return;
        tvDistroRetail->Clear();
        ProgBarDialog::DisplayProgBarDialog();
        // The progress dialog is hidden on both paths: the failure path hides it and rethrows, so
        // the outer handler still reports the error.
        try {
            PopulateTree();
        } catch (...) {
            ProgBarDialog::HideProgBarDialog();
            throw;
        }
        ProgBarDialog::HideProgBarDialog();
        // Opens the first node through nodeClick, skipping ConfirmChange because it was already
        // asked above.
        if (tvDistroRetail->NodeCount() > 0) nodeClick(tvDistroRetail->nodeAt(1));
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail_mnuEditRefreshTree_Click]"); }
}

// Hides the window without calling ConfirmChange here.
void fDistroRetail::mnuFileClose_Click() {
    try { Hide(); } catch (...) { FrameWork::ReportFatalError("[fDistroRetail_mnuFileClose_Click]"); }
}

void fDistroRetail::mnuFileExit_Click() {
    try { FrameWork::UnloadAllForms(); } catch (...) { FrameWork::ReportFatalError("[fDistroRetail_mnuFileExit_Click]"); }
}

void fDistroRetail::mnuHelpAbout_Click() {
    try { forms::Default<frmAbout>().ShowModal(); } catch (...) { FrameWork::ReportFatalError("[fDistroRetail_mnuHelpAbout_Click]"); }
}

// Closing stops when the user cancels or the save fails.
void fDistroRetail::Form_Unload(bool& cancel) {
    try { cancel = ConfirmChange(); } catch (...) { FrameWork::ReportFatalError("[fDistroRetail.Form_Unload]"); }
}

void fDistroRetail::Form_Resize() {
    // The panel keeps its distance from the right edge; the tree takes what the window gains.
    if (!client_ || loadWidth_ == 0) return;
    // dw and dh are the pixels gained or lost since load. For example, a window 100 px wider moves
    // the boxes, labels and tab 100 px right and makes the tree 100 px wider; only the tree's
    // height follows dh.
    const int dw = width() - loadWidth_;
    const int dh = height() - menuBar()->sizeHint().height() - loadHeight_;
    for (QWidget* w : std::initializer_list<QWidget*>{txtDistName, txtRetailName, txtContractTerms, txtNotes})
        w->move(Px(5340) + dw, w->y());
    // Labels stay right-aligned 45 twips left of the boxes, whatever their own width.
    for (const auto& [index, label] : lblRetailer) label->move(Px(5340 - 45) - label->width() + dw, label->y());
    tabData->move(Px(3960) + dw, tabData->y());
    const int treeWidth = Px(3855) + dw, treeHeight = Px(5595) + dh;
    // When the window shrinks far enough that the tree's width or height would drop to 0 or below,
    // the tree keeps its last size.
    if (treeWidth > 0 && treeHeight > 0) tvDistroRetail->resize(treeWidth, treeHeight);
}
