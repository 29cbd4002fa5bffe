/*
 * Builds and runs a feed's ship-to maintenance window. The constructor lays out the nine-column
 * grid, the hidden Insert and Delete buttons, the status bar, the progress bar and the menus, and
 * routes each Edit menu item to the same handler as its button. Form_Load takes the user's rights,
 * lets the subclass set its feed code through loadFeed, and then fills the grid from
 * feed_.read(code_). Each grid row keeps the ship-to key in RowData and the assigned store's ID in
 * the hidden last column. The cell-button, delete and import handlers work from these values,
 * write through the feed's associate and remove functions, and re-read the list after an import.
 */
#include "areas/feeds/ShipToForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsFeedShipTo.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/fMain.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/StatusBarCtrl.h"
#include "ui/WindowLayout.h"
#include "ui/clsProgBarMgr.h"
#include "ui/fChooseRetailer.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

namespace {

// Adds a captioned item to the menu, gives it an object name, and returns the action so the
// constructor can connect it.
QAction* shipToMenuItem(QMenu* menu, const char* caption, const char* name) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}


}  // namespace

namespace feeds {

ShipToForm::ShipToForm(ShipToFormFeed feed) : feed_(std::move(feed)) {
    setObjectName(feed_.name);
    setCaption(feed_.caption);
    setShowInTaskbar(true);
    setMinMaxButtons(true);
    // The client widget takes all stretch, and the status bar sits below it with no margins or
    // spacing; the grid and buttons are placed inside the client by twips.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* client = new QWidget(this);
    outer->addWidget(client, 1);
    grdShipTo = new controls::Grid(client);
    grdShipTo->setObjectName("grdShipTo");
    PlaceTwips(grdShipTo, 60, 60, 9855, 6735);
    grdShipTo->setSelectionMode(controls::gsmListBox);
    grdShipTo->setCols(9);
    grdShipTo->setRows(1);
    grdShipTo->setFixedRows(1);
    grdShipTo->setFixedCols(1);
    // Column 0 is the fixed selector. RetailerRegionID, 15 twips wide, is the hidden store-ID
    // column colStoreID (8), which the cell-button handler reads.
    static const std::pair<const char*, long> columns[] = {
        {"", 255},          {"Retailer Name", 1185}, {"ShipTo ID", 855}, {"Branch", 1050},         {"Store No", 795},
        {"Location", 1290}, {"State", 660},          {"Assigned Store", 1575}, {"RetailerRegionID", 15},
    };
    for (long col = 0; col < 9; ++col) {
        grdShipTo->setTextMatrix(0, col, columns[col].first);
        grdShipTo->setColWidth(col, columns[col].second);
    }
    cmdInsert = ui_detail::ButtonAt(client, "Insert New", "cmdInsert", 10200, 120, 1035);
    cmdDelete = ui_detail::ButtonAt(client, "Delete", "cmdDelete", 10200, 720, 1035);
    // Hidden, but still connected below; the Edit menu items call the same handlers.
    cmdInsert->setVisible(false);
    cmdDelete->setVisible(false);
    sbar = new controls::StatusBar(this);
    sbar->setObjectName("sbar");
    sbar->AddPanel("", "", 5475)->setAutoSize(controls::StatusPanel::sbrSpring);
    outer->addWidget(sbar);
    // Stays hidden until an import moves it into status panel 1.
    pbar = new controls::ProgressBar(this);
    pbar->setObjectName("pbar");
    pbar->setVisible(false);

    mnuFile = addMenu("&File");
    mnuFileClose = shipToMenuItem(mnuFile, "Close", "mnuFileClose");
    mnuFileExit = shipToMenuItem(mnuFile, "Exit", "mnuFileExit");
    mnuEdit = addMenu("&Edit");
    mnuEditInsert = shipToMenuItem(mnuEdit, "Insert New", "mnuEditInsert");
    mnuEditDelete = shipToMenuItem(mnuEdit, "Delete Record(s)", "mnuEditDelete");
    mnuTools = addMenu("&Tools");
    mnuToolsImport = shipToMenuItem(mnuTools, "Import ShipTo Records", "mnuToolsImport");
    mnuHelp = addMenu("&Help");
    mnuHelpAbout = shipToMenuItem(mnuHelp, "About", "mnuHelpAbout");

    resize(Px(11430), Px(7500));
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(mnuEditInsert, &QAction::triggered, this, [this] { cmdInsert_Click(); });
    connect(mnuEditDelete, &QAction::triggered, this, [this] { cmdDelete_Click(); });
    connect(mnuToolsImport, &QAction::triggered, this, [this] { mnuToolsImport_Click(); });
    connect(mnuFileClose, &QAction::triggered, this, [this] { Hide(); });
    connect(mnuFileExit, &QAction::triggered, this, [this] {
        try { FrameWork::UnloadAllForms(); } catch (...) { FrameWork::ReportFatalError(tag("_mnuFileExit_Click")); }
    });
    connect(mnuHelpAbout, &QAction::triggered, this, [this] {
        try { forms::Default<frmAbout>().ShowModal(); } catch (...) { FrameWork::ReportFatalError(tag("_mnuHelpAbout_Click")); }
    });
    connect(grdShipTo, &controls::Grid::BeforeEdit, this, [this](long, long col, bool& cancel) {
        // The store is assigned through the button only.
        if (col != colStore || !rights_.change) cancel = true;
    });
    connect(grdShipTo, &controls::Grid::CellButtonClick, this, [this](long row, long col) { grdShipTo_CellButtonClick(row, col); });
    // What is typed into the store column is dropped: the cell keeps the assigned store.
    connect(grdShipTo, &controls::Grid::ValidateEdit, this, [this](long, long, bool&) { grdShipTo->FinishEditing(true); });
}

void ShipToForm::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // The change right gates Insert, Delete, editing and the store button, and the manage
        // right gates Import; each handler checks its right again before acting.
        rights_ = FeedWindowRightsFor(*gAppSetting().Permissions());
        mnuToolsImport->setEnabled(rights_.manage);
        for (QAction* item : {mnuEditInsert, mnuEditDelete}) item->setEnabled(rights_.change);
        grdShipTo->setEditable(rights_.change ? controls::geKeyboardMouse : controls::geNone);
        // Runs before the first fill, because read uses code_ and the subclass may set it here.
        loadFeed();
        grdShipTo->setColComboList(colStore, "...");
        PopulateGrid();
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag("_Form_Load")); }
}

void ShipToForm::PopulateGrid() {
    try {
        GridGeneric::EmptyGridData(*grdShipTo);
        // read takes code_ by reference, so the feed's function may change it.
        auto rs = feed_.read(code_);
        for (; !rs->EOF_(); rs->MoveNext()) {
            // A Null store is shown as "0" in the hidden column, so the chooser later opens at 0.
            const basic::Variant store = (*rs)("RetailerRegionID");
            AddElement(VariantText((*rs)("RetailerName")), VariantText((*rs)("ShipToID")), VariantText((*rs)("Branch")),
                       VariantText((*rs)("StoreNo")), VariantText((*rs)("StoreLocation")), VariantText((*rs)("State")),
                       VariantText((*rs)("RetailerRegionDesc")), store.isNull() ? "0" : VariantText(store),
                       basic::CLng((*rs)(feed_.keyField)));
        }
        // The given widths are too narrow for the headings in this font.
        grdShipTo->AutoSize(1, colStore);
    } catch (...) { basic::Reraise(tag("_PopulateGrid")); }
}

void ShipToForm::AddElement(const std::string& retailerName, const std::string& shipToID, const std::string& branch,
                            const std::string& storeNo, const std::string& location, const std::string& state,
                            const std::string& storeDesc, const std::string& retailerRegionID, int32_t shipToKey) {
    try {
        // The leading tab leaves fixed column 0 empty and puts the retailer name in column 1. An
        // empty store ID is stored as "0"; for example, "Acme", "12", …, "" gives
        // "\tAcme\t12…\t0".
        grdShipTo->AddItem("\t" + retailerName + "\t" + shipToID + "\t" + branch + "\t" + storeNo + "\t" + location +
                           "\t" + state + "\t" + storeDesc + "\t" + (retailerRegionID.empty() ? "0" : retailerRegionID));
        // The key goes on the row just added; the cell-button and delete handlers read it back
        // from RowData.
        grdShipTo->setRowData(grdShipTo->Rows() - 1, basic::Variant(shipToKey));
    } catch (...) { basic::Reraise(tag(".AddElement")); }
}

// The description comes from the caller because the ship-to holds only the region ID; if that ID's
// text is empty, AddElement stores "0".
void ShipToForm::appendShipTo(const clsFeedShipTo& shipTo, int32_t shipToKey, const std::string& retailerRegionDesc) {
    AddElement(shipTo.RetailerName(), std::to_string(shipTo.ShipToID()), VariantText(shipTo.Branch()),
               VariantText(shipTo.StoreNo()), VariantText(shipTo.StoreLocation()), VariantText(shipTo.State()),
               retailerRegionDesc, VariantText(shipTo.RetailerRegionID()), shipToKey);
}

void ShipToForm::grdShipTo_CellButtonClick(long row, long) {
    try {
        if (!rights_.change) return;
        // The ship-to key AddElement put in RowData.
        const int32_t shipTo = basic::CLng(grdShipTo->RowData(row));
        const std::string current = grdShipTo->TextMatrix(row, colStoreID);
        auto& chooser = forms::Default<fChooseRetailer>();
        // An empty hidden cell opens the chooser at 0; otherwise it opens at the assigned store's
        // ID.
        chooser.LoadData(current.empty() ? 0 : basic::CLng(basic::Variant(current)), "");
        chooser.ShowModal();
        if (chooser.FormCancel()) return;
        // The grid shows the new store before associate writes it. A chosen ID of 0 or less maps
        // the ship-to to no store, per ShipToFormFeed.
        grdShipTo->setTextMatrix(row, colStoreID, std::to_string(chooser.RetailerRegionID()));
        grdShipTo->setTextMatrix(row, colStore, chooser.RetailerRegionDesc());
        feed_.associate(shipTo, chooser.RetailerRegionID());
    } catch (...) { FrameWork::ReportFatalError(tag("_grdShipTo_CellButtonClick")); }
}

void ShipToForm::cmdInsert_Click() {
    try {
        if (!rights_.change) return;
        openAddDialog();
    } catch (...) { FrameWork::ReportFatalError(tag(".cmdInsert_Click")); }
}

void ShipToForm::cmdDelete_Click() {
    try {
        if (!rights_.change) return;
        // With more than one row selected, the user confirms once for all of them; otherwise the
        // single-row path below runs.
        if (grdShipTo->SelectedRows() > 1) {
            if (forms::MsgBox("Delete multiple Ship-to's?", forms::vbYesNo, "Confirm Multi-Delete", this) == forms::vbYes)
                MultiDeleteShipTo();
            return;
        }
        // Only the header row is left, so there is no data row to delete.
        if (grdShipTo->Rows() <= grdShipTo->FixedRows()) return;
        if (!GridGeneric::GridConfirmDelete(*grdShipTo, "")) return;
        // The current row is deleted in the database through feed_.remove first, then from the
        // grid.
        const long row = grdShipTo->Row();
        feed_.remove(basic::CLng(grdShipTo->RowData(row)));
        grdShipTo->RemoveItem(row);
    } catch (...) { FrameWork::ReportFatalError(tag("_cmdDelete_Click")); }
}

void ShipToForm::MultiDeleteShipTo() {
    try {
        std::vector<long> rows;
        // Every selected ship-to goes, or none does.
        UnitOfWork unit;
        // SelectedRow(index) gives a negative value past the last selection, which ends the loop;
        // rows are collected in selection order, which need not be ascending.
        for (long index = 0; grdShipTo->SelectedRow(index) >= 0; ++index) {
            const long row = grdShipTo->SelectedRow(index);
            feed_.remove(basic::CLng(grdShipTo->RowData(row)));
            rows.push_back(row);
        }
        unit.Commit();
        // The last first, so the row numbers still to go stay valid.
        std::sort(rows.rbegin(), rows.rend());
        // For example, selections 2, 5 and 3 are removed as 5, 3, 2.
        for (long row : rows) grdShipTo->RemoveItem(row);
    } catch (...) { basic::Reraise(tag("_MultiDeleteShipTo")); }
}

void ShipToForm::mnuToolsImport_Click() {
    try {
        if (!rights_.manage) return;
        // A step of 1 with one Increment shows the run has started before the import takes over
        // the bar, which sits docked in status panel 1.
        clsProgBarMgr progress;
        StatusBarCtrl::MoveProgressBarIntoPanel(*pbar, *sbar, 1);
        progress.setProgBar(pbar);
        progress.setStepValue(1);
        progress.Increment();
        ShipToImportRun run;
        {
            // The busy pointer's scope closes before any message box appears.
            ui::BusyPointer busy(*this);
            run = importList(progress);
        }
        progress.Complete();
        // The saved-workbook note, when there is one, is added on a new line of the closing
        // message.
        const std::string note = XlsResultNote(run.savedPath, run.savedBesideXls);
        const std::string tail = note.empty() ? "" : "\r\n" + note;
        if (run.hasExceptions) {
            forms::MsgBox("Some records could not be processed." + tail, forms::vbInformation, "Display Exceptions", this);
            // showExceptions can be empty; when set, it opens the exceptions window modally with
            // this import.
            if (run.showExceptions) run.showExceptions();
        } else {
            forms::MsgBox("Done." + tail, forms::vbInformation, "Import Ship-To", this);
        }
        // The bar is hidden, reset and undocked from panel 1, and the grid is re-read so imported
        // and re-matched ship-tos appear.
        pbar->setVisible(false);
        pbar->setValue(pbar->Min());
        sbar->panel(1)->Dock(nullptr);
        PopulateGrid();
    } catch (...) {
        setMousePointer(forms::vbDefault);
        FrameWork::ReportFatalError(tag("_mnuToolsImport_Click"));
    }
}

void ShipToForm::Form_Resize() {
    try {
        // Leaves the grid's 60-twip top and left margins, plus 300 on the right and 120 at the
        // bottom, and takes off the status bar and menu bar heights; for example, a window 11430
        // twips wide gives a grid 11070 wide. Each size is applied only when positive.
        const int width = widthTwips() - 60 - 300;
        const int height = heightTwips() - 60 - forms::PixelsToTwips(sbar->height()) -
                           forms::PixelsToTwips(menuBar()->sizeHint().height()) - 120;
        if (width > 0) grdShipTo->resize(Px(width), grdShipTo->height());
        if (height > 0) grdShipTo->resize(grdShipTo->width(), Px(height));
    } catch (...) { FrameWork::ReportFatalError(tag("_Form_Resize")); }
}

// For example, name "fKPXShipTo" with "_Form_Load" gives "[fKPXShipTo_Form_Load]".
std::string ShipToForm::tag(const char* procedure) const { return std::string("[") + feed_.name + procedure + "]"; }

}  // namespace feeds
