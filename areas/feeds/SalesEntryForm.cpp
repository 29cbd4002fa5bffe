// The review window both feeds share: layout, rights, filling and colouring the grid, edits, and
// the commands whose rules are the same for both feeds.
#include "areas/feeds/SalesEntryForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "common/FrameWork.h"
#include "common/Numbers.h"
#include "common/forms/FrameWorkForms.h"
#include "data/UnitOfWork.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/fMain.h"
#include "ui/GridEntry.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/StatusBarCtrl.h"
#include "ui/WindowLayout.h"
#include "ui/clsProgBarMgr.h"
#include "ui/fChooseDistro.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

namespace feeds {

namespace {

// Adds an action to the menu, gives it an object name and returns it, for the caller to keep and
// connect.
QAction* reviewMenuItem(QMenu* menu, const char* caption, const char* name) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

// The grid's left edge in twips; Form_Resize subtracts it again when it sets the grid's width.
constexpr int kGridLeft = 60;

}  // namespace

// Returns the first message for a cell's typed text, or an empty string when the text is accepted.
// The text is trimmed first, so " 12 " is read as 12. Columns other than date, amount and product
// code always pass, and the product code is checked only when checkProduct is set.
std::string LineEditError(long col, const std::string& text, bool checkProduct) {
    const basic::Variant value(basic::Trim(text));
    if (col == SalesEntryForm::colDate && !basic::IsDate(value)) return "Please enter a valid date.";
    if (col == SalesEntryForm::colSalesAmt) {
        if (!basic::IsNumeric(value)) return "Please enter a numeric Sales Amount.";
        // A text that is numeric can still fail here when it is too large for a currency amount.
        if (!Numbers::TypedCurrency(value)) return "The Sales Amount is too large.";
    }
    if (col == SalesEntryForm::colProductCode && checkProduct) {
        if (!Numbers::TypedWholeNumber(value)) return "Please enter a valid Product ID.";
    }
    return "";
}

// Layout, menus and connections are built in that order because connectEvents needs every button
// and action to exist already.
SalesEntryForm::SalesEntryForm(SalesEntryFeed feed) : feed_(std::move(feed)) {
    setObjectName(feed_.formName);
    setCaption(feed_.caption);
    setShowInTaskbar(true);
    setMinMaxButtons(true);
    buildLayout();
    buildMenus();
    connectEvents();
}

SalesEntryForm::~SalesEntryForm() = default;

std::string SalesEntryForm::tag(const char* procedure) const {
    return std::string("[") + feed_.formName + "_" + procedure + "]";
}

void SalesEntryForm::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    client_ = new QWidget(this);
    client_->setObjectName("client");
    outer->addWidget(client_, 1);
    grdSales = new controls::Grid(client_);
    grdSales->setObjectName("grdSales");
    // Placed at fixed twips; Form_Resize later sets its width and height from the window.
    PlaceTwips(grdSales, kGridLeft, feed_.gridTop, 11000, 6000);
    // Group captions above the column captions: the lines start in row 2.
    grdSales->setRows(2);
    // The two fixed rows hold the group and column captions that updateHeader writes; column 0
    // stays fixed and is later set to 255 twips wide.
    grdSales->setFixedRows(2);
    grdSales->setFixedCols(1);
    grdSales->setSelectionMode(controls::gsmListBox);
    // Both buttons are created hidden at 0,0, but their clicks are still connected and their
    // enabled state follows the change right.
    cmdInsert = ui_detail::ButtonAt(client_, "Insert New", "cmdInsert", 0, 0, 1035);
    cmdDelete = ui_detail::ButtonAt(client_, "Delete", "cmdDelete", 0, 0, 1035);
    cmdInsert->setVisible(false);
    cmdDelete->setVisible(false);
    sbar = new controls::StatusBar(this);
    sbar->setObjectName("sbar");
    // A single spring panel that grows with the bar; StatusText writes to panel 1, and the import
    // docks the progress bar into it.
    sbar->AddPanel("", "", 7200)->setAutoSize(controls::StatusPanel::sbrSpring);
    outer->addWidget(sbar);
    pbar = new controls::ProgressBar(this);
    pbar->setObjectName("pbar");
    // Stays hidden until the import moves it into the status panel.
    pbar->setVisible(false);
}

void SalesEntryForm::buildMenus() {
    mnuFile = addMenu("&File");
    mnuFileClose = reviewMenuItem(mnuFile, "Close", "mnuFileClose");
    mnuFileExit = reviewMenuItem(mnuFile, "Exit", "mnuFileExit");
    mnuEdit = addMenu("&Edit");
    mnuEditSelectDistro = reviewMenuItem(mnuEdit, feed_.selectDistroCaption, feed_.selectDistroName);
    mnuEditRefreshGrid = reviewMenuItem(mnuEdit, "Refresh Grid", "mnuEditRefreshGrid");
    mnuEdit->addSeparator();
    mnuEditInsert = reviewMenuItem(mnuEdit, "Insert New", "mnuEditInsert");
    mnuEditDelete = reviewMenuItem(mnuEdit, "Delete Record(s)", "mnuEditDelete");
    mnuEdit->addSeparator();
    mnuEditCreateShipTo = reviewMenuItem(mnuEdit, "Create New Ship To", "mnuEditCreateShipTo");
    // Ctrl+S triggers Create New Ship To.
    mnuEditCreateShipTo->setShortcut(QKeySequence("Ctrl+S"));
    mnuEditMatch = reviewMenuItem(mnuEdit, "Match To ShipTo's", "mnuEditMatch");
    mnuTools = addMenu("&Tools");
    mnuToolsProducts = reviewMenuItem(mnuTools, feed_.productsCaption, "mnuToolsProducts");
    mnuToolsShipTo = reviewMenuItem(mnuTools, "ShipTo Maintenance", "mnuToolsShipTo");
    mnuTools->addSeparator();
    mnuToolsImport = reviewMenuItem(mnuTools, feed_.importCaption, "mnuToolsImport");
    mnuTools->addSeparator();
    mnuToolsProcess = reviewMenuItem(mnuTools, "Process Sales Data", "mnuToolsProcess");
    mnuHelp = addMenu("&Help");
    mnuHelpAbout = reviewMenuItem(mnuHelp, "About", "mnuHelpAbout");
    // Opened by a right click on a line; its three items reuse the Edit menu's handlers.
    mnuGridPopup = new QMenu(feed_.popupCaption, this);
    mnuGridPopup->setObjectName("mnuGridPopup");
    mnuGridPopupNewShipTo = reviewMenuItem(mnuGridPopup, "Create new ShipTo", "mnuGridPopupNewShipTo");
    mnuGridPopupMatchShipTo = reviewMenuItem(mnuGridPopup, "Match to ShipTo's", "mnuGridPopupMatchShipTo");
    mnuGridPopup->addSeparator();
    mnuGridPopupDeleteRec = reviewMenuItem(mnuGridPopup, "Delete Record", "mnuGridPopupDeleteRec");
}

void SalesEntryForm::connectEvents() {
    connect(grdSales, &controls::Grid::AfterDataRefresh, this, [this] { grdSales_AfterDataRefresh(); });
    connect(grdSales, &controls::Grid::BeforeEdit, this,
            [this](long row, long col, bool& cancel) { grdSales_BeforeEdit(row, col, cancel); });
    connect(grdSales, &controls::Grid::ValidateEdit, this,
            [this](long row, long col, bool& cancel) { grdSales_ValidateEdit(row, col, cancel); });
    connect(grdSales, &controls::Grid::DataError, this,
            [this](int number, const std::string& description) { grdSales_DataError(number, description); });
    connect(grdSales, &controls::Grid::CellButtonClick, this, [this](long row, long col) { grdSales_CellButtonClick(row, col); });
    connect(grdSales, &controls::Grid::MouseDown, this, [this](int button, int, double, double) { grdSales_MouseDown(button); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    // Insert, Delete and the popup items share the button and Edit handlers, so the rights checks
    // inside those handlers apply on every route.
    const std::pair<QAction*, void (SalesEntryForm::*)()> items[] = {
        {mnuFileClose, &SalesEntryForm::mnuFileClose_Click},
        {mnuFileExit, &SalesEntryForm::mnuFileExit_Click},
        {mnuEditSelectDistro, &SalesEntryForm::mnuEditSelectDistro_Click},
        {mnuEditRefreshGrid, &SalesEntryForm::mnuEditRefreshGrid_Click},
        {mnuEditInsert, &SalesEntryForm::cmdInsert_Click},
        {mnuEditDelete, &SalesEntryForm::cmdDelete_Click},
        {mnuEditCreateShipTo, &SalesEntryForm::mnuEditCreateShipTo_Click},
        {mnuEditMatch, &SalesEntryForm::mnuEditMatch_Click},
        {mnuToolsProducts, &SalesEntryForm::mnuToolsProducts_Click},
        {mnuToolsShipTo, &SalesEntryForm::mnuToolsShipTo_Click},
        {mnuToolsImport, &SalesEntryForm::mnuToolsImport_Click},
        {mnuToolsProcess, &SalesEntryForm::mnuToolsProcess_Click},
        {mnuHelpAbout, &SalesEntryForm::mnuHelpAbout_Click},
        {mnuGridPopupNewShipTo, &SalesEntryForm::mnuEditCreateShipTo_Click},
        {mnuGridPopupMatchShipTo, &SalesEntryForm::mnuEditMatch_Click},
        {mnuGridPopupDeleteRec, &SalesEntryForm::cmdDelete_Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
}

// ---- loading and rights ----

void SalesEntryForm::Form_Load() {
    try {
        // Rights are read once, at load; applyRights and every handler use this copy, so a change
        // of permission takes effect only on the next load.
        rights_ = FeedWindowRightsFor(*gAppSetting().Permissions());
        applyRights();
        // afterLoad runs after the rights are applied and before the grid is first filled.
        afterLoad();
        // Only fixed cells merge, and row 0 merges across equal group captions.
        grdSales->setMergeCells(controls::gmFixedOnly);
        grdSales->setMergeRow(0, true);
        PopulateGrid();
        LedgraForm::DisplayColors(*this);
        setWindowState(windowState() | Qt::WindowMaximized);
    } catch (...) { FrameWork::ReportFatalError(tag("Form_Load")); }
}

void SalesEntryForm::applyRights() {
    // Selecting a distributor, importing and processing need the manage right; editing lines and
    // their ship-tos needs the change right.
    for (QAction* item : {mnuEditSelectDistro, mnuToolsImport, mnuToolsProcess}) item->setEnabled(rights_.manage);
    for (QAction* item : {mnuEditInsert, mnuEditDelete, mnuEditCreateShipTo, mnuEditMatch, mnuGridPopupNewShipTo,
                          mnuGridPopupMatchShipTo, mnuGridPopupDeleteRec})
        item->setEnabled(rights_.change);
    cmdInsert->setEnabled(rights_.change);
    cmdDelete->setEnabled(rights_.change);
    // Without the change right the grid takes no edits at all; with it, grdSales_BeforeEdit still
    // limits which columns can be edited.
    grdSales->setEditable(rights_.change ? controls::geKeyboardMouse : controls::geNone);
}

// ---- filling the grid ----

void SalesEntryForm::PopulateGrid() {
    try {
        // The position is saved only when lines were shown, so a first fill or an empty grid keeps
        // the position the fill gives it.
        const bool hadLines = grdSales->Rows() > grdSales->FixedRows();
        const long topRow = hadLines ? grdSales->TopRow() : 0, row = grdSales->Row();
        lines_ = pendingLines();
        grdSales->setDataSource(lines_);
        sbar->panel(1)->setText(StatusText());
        // The top row and current row come back only when both still exist after the refill; with
        // row 12 saved and only 10 rows left, the fill's own position stays.
        if (hadLines && row < grdSales->Rows() && topRow < grdSales->Rows()) {
            grdSales->setTopRow(topRow);
            grdSales->setRow(row);
        }
        // afterPopulate runs on every fill, after the status text and the position are set.
        afterPopulate();
    } catch (...) { basic::Reraise(tag("PopulateGrid")); }
}

std::string SalesEntryForm::StatusText() const {
    // Rows less the two caption rows, so an empty list shows Records: 0.
    const long lines = grdSales->Rows() - grdSales->FixedRows();
    // The total comes from pendingTotal, not from the grid's cells.
    return "Records: " + std::to_string(lines) + " Total Sales: " + basic::FormatCurrency(basic::Variant(pendingTotal()));
}

void SalesEntryForm::updateHeader() {
    try {
        for (const SalesEntryHeading& h : feed_.headings) {
            // Row 0 takes the group and row 1 the caption; equal groups merge through the
            // fixed-cell merge set at load.
            grdSales->setTextMatrix(0, h.col, h.group);
            grdSales->setTextMatrix(1, h.col, h.caption);
        }
    } catch (...) { basic::Reraise(tag("updateHeader")); }
}

void SalesEntryForm::grdSales_AfterDataRefresh() {
    try {
        // Until the data gives more than colImportShipToID columns, headings, hiding and colours
        // are left alone.
        if (grdSales->Cols() <= colImportShipToID) return;
        updateHeader();
        // These key columns stay hidden for every feed, and the feed then hides its own columns as
        // well.
        for (long col : {colLineShipToID, colRetailerRegionID, colLineID, colImportShipToID}) grdSales->setColHidden(col, true);
        for (long col : feed_.hiddenColumns) grdSales->setColHidden(col, true);
        afterRefresh();
        // The "..." list is set on the retailer and product columns, whose button clicks arrive in
        // grdSales_CellButtonClick.
        grdSales->setColComboList(colRetailer, "...");
        grdSales->setColComboList(colProduct, "...");
        grdSales->setColFormat(colSalesAmt, "Currency");
        // Redraw stays off while the rows are coloured and the columns sized, and is turned back
        // on at the end.
        grdSales->setRedraw(false);
        // Each run of rows of one colour is painted at once, from column 1 to the last (a
        // selection per row would cost a walk over every row in list-box mode).
        const long last = grdSales->Cols() - 1;
        const long first = grdSales->FixedRows(), end = grdSales->Rows();
        auto colourOf = [&](long row) {
            // A line is incomplete when IsIncompleteLine finds its region or product missing, or
            // when it has no date.
            return IsIncompleteLine(grdSales->CellValue(row, colRetailerRegionID), grdSales->TextMatrix(row, colProduct)) ||
                           IsUndatedLine(grdSales->CellValue(row, colDate))
                       ? kIncompleteLineColor
                       : kCompleteLineColor;
        };
        for (long row = first; row < end;) {
            const int64_t colour = colourOf(row);
            long to = row;
            while (to + 1 < end && colourOf(to + 1) == colour) ++to;
            grdSales->setCellBackColor(row, 1, to, last, static_cast<forms::OleColor>(colour));
            row = to + 1;
        }
        // Column 0 is narrowed to 255 twips, and AutoSize then fits columns 1 through last.
        grdSales->setColWidth(0, 255);
        grdSales->AutoSize(1, last);
        if (grdSales->Rows() > grdSales->FixedRows()) grdSales->Select(1, 1, 1, last);
        grdSales->setRedraw(true);
    } catch (...) { FrameWork::ReportFatalError(tag("grdSales_AfterDataRefresh")); }
}

// ---- edits ----

void SalesEntryForm::grdSales_BeforeEdit(long, long col, bool& cancel) {
    // The line's own columns only: the joined ones belong to the ship-to, the store and the
    // product, which have windows of their own.
    if (!rights_.change || feed_.editableColumns.count(col) == 0) cancel = true;
}

void SalesEntryForm::grdSales_ValidateEdit(long row, long col, bool& cancel) {
    try {
        // A text the column cannot hold goes back to what the cell showed.
        const std::string why = LineEditError(col, grdSales->EditText(), feed_.checkProductNumber);
        if (!why.empty()) {
            // The edit ends with the typed text dropped before the message opens, and cancel stays
            // false.
            grdSales->FinishEditing(true);
            forms::MsgBox(why, forms::vbInformation, feed_.caption, this);
            return;
        }
        // Only a text that passes the shared checks reaches the feed's own validateEdit, which may
        // still cancel it.
        validateEdit(row, col, cancel);
    } catch (...) { FrameWork::ReportFatalError(tag("grdSales_ValidateEdit")); }
}

void SalesEntryForm::grdSales_DataError(int, const std::string& description) {
    // Another user changed the line since the grid read it: the edit stays in the cell.
    ui::SayRefused(*grdSales, description, forms::vbInformation, feed_.caption);
}

int32_t SalesEntryForm::lineIDOfRow(long row) const {
    const basic::Variant v = grdSales->CellValue(row, colLineID);
    return v.isNull() || v.isEmpty() ? 0 : basic::CLng(v);
}

// ---- grid events ----

void SalesEntryForm::grdSales_MouseDown(int button) {
    try {
        // Button 2 is the right button; the popup opens only when the current row is a line, not a
        // caption row.
        if (button == 2 && grdSales->Row() >= grdSales->FixedRows()) PopupMenu(mnuGridPopup);
    } catch (...) { FrameWork::ReportFatalError(tag("grdSales_MouseDown")); }
}

void SalesEntryForm::grdSales_CellButtonClick(long row, long col) {
    try {
        if (col == colRetailer) {
            // The retailer button opens the ship-to chooser only with the change right, while the
            // product button always opens the products window.
            if (rights_.change) chooseShipTo(row);
        } else if (col == colProduct) {
            showProducts();
        }
    } catch (...) { FrameWork::ReportFatalError(tag("grdSales_CellButtonClick")); }
}

void SalesEntryForm::UpdateSales_ShipTo(int32_t lineID, int32_t shipToID) {
    try {
        if (!rights_.change) return;
        {
            // The line and its look-alikes get the ship-to together, or none does.
            UnitOfWork unit;
            // associateLine and the look-alike match run inside one unit, committed together.
            associateLine(lineID, shipToID);
            MatchAssociatedShipTos(lineID);
            unit.Commit();
        }
        // The refill runs after the unit's scope has closed, so it reads the committed lines.
        PopulateGrid();
    } catch (...) { basic::Reraise(tag(("Update" + std::string(feed_.feedName) + "Sales_ShipTo").c_str())); }
}

void SalesEntryForm::MatchAssociatedShipTos(int32_t lineID) {
    try {
        if (!rights_.change) return;
        // MatchAssociatedShipTos opens no unit of its own; when called from UpdateSales_ShipTo it
        // runs inside that caller's unit.
        matchLookAlikes(lineID);
    } catch (...) { basic::Reraise(tag("MatchAssociatedShipTos")); }
}

void SalesEntryForm::Form_Resize() {
    try {
        // Width leaves the grid's left edge and 250 twips on the right, so a 12000-twip window
        // gives 11690.
        const int width = widthTwips() - kGridLeft - 250;
        // Height leaves room for the grid's top, the status bar and the feed's margin, and also
        // for the menu bar when the feed asks; a result of 0 or less leaves that dimension
        // unchanged.
        int height = heightTwips() - feed_.gridTop - forms::PixelsToTwips(sbar->height()) - feed_.resizeBottomTwips;
        if (feed_.resizeLessMenuBar) height -= forms::PixelsToTwips(menuBar()->sizeHint().height());
        if (width > 0) grdSales->resize(Px(width), grdSales->height());
        if (height > 0) grdSales->resize(grdSales->width(), Px(height));
    } catch (...) { FrameWork::ReportFatalError(tag("Form_Resize")); }
}

// ---- the distributor ----

void SalesEntryForm::mnuEditSelectDistro_Click() {
    try { DisplaySelectDistro(); } catch (...) { FrameWork::ReportFatalError(tag((std::string(feed_.selectDistroName) + "_Click").c_str())); }
}

void SalesEntryForm::DisplaySelectDistro() {
    try {
        // Without the manage right nothing opens, whichever caller reached this.
        if (!rights_.manage) return;
        auto& dialog = forms::Default<fChooseDistro>();
        // None is not offered, so the dialog ends either with a distributor or with a cancel.
        dialog.setAllowNone(false);
        // Opens on the stored distributor; a cancel leaves it unchanged.
        dialog.LoadData(storedDistributor());
        dialog.ShowModal();
        if (dialog.FormCancel()) return;
        storeDistributor(dialog.DistributorRegionID());
    } catch (...) { basic::Reraise(tag(("DisplaySelect" + std::string(feed_.feedName) + "Distro").c_str())); }
}

void SalesEntryForm::mnuEditRefreshGrid_Click() {
    try { PopulateGrid(); } catch (...) { FrameWork::ReportFatalError(tag("mnuEditRefreshGrid_Click")); }
}

// ---- inserting and deleting ----

void SalesEntryForm::cmdInsert_Click() {
    try {
        if (!rights_.change) return;
        // insertLine belongs to the feed, and the grid is refilled only when it returns.
        insertLine();
        PopulateGrid();
    } catch (...) { FrameWork::ReportFatalError(tag("cmdInsert_Click")); }
}

void SalesEntryForm::cmdDelete_Click() {
    try { deleteLines(); } catch (...) { FrameWork::ReportFatalError(tag("cmdDelete_Click")); }
}

void SalesEntryForm::deleteLines() {
    if (!rights_.change) return;
    // Several selected rows get one Yes/No question for all of them; a single row goes through the
    // grid's own confirm.
    if (grdSales->SelectedRows() > 1) {
        if (forms::MsgBox("Delete multiple Sales records?", forms::vbYesNo, "Confirm Multi-Delete", this) != forms::vbYes)
            return;
        MultiDeleteSales();
        PopulateGrid();
        // After a multi-delete the cursor goes to row 1, column 1.
        grdSales->setRow(1);
        grdSales->setCol(1);
        return;
    }
    // With no lines there is nothing to delete and no question is asked.
    if (grdSales->Rows() <= grdSales->FixedRows()) return;
    if (!GridGeneric::GridConfirmDelete(*grdSales, "")) return;
    const long row = grdSales->Row();
    deleteLine(lineIDOfRow(row));
    PopulateGrid();
    if (row > 0) {
        grdSales->setRow(row < grdSales->Rows() ? row : row - 1);
        grdSales->setCol(1);
    }
}

void SalesEntryForm::MultiDeleteSales() {
    try {
        // Every selected line goes, or none does.
        UnitOfWork unit;
        // The loop ends at the first index for which SelectedRow returns a negative value.
        for (long index = 0; grdSales->SelectedRow(index) >= 0; ++index) deleteLine(lineIDOfRow(grdSales->SelectedRow(index)));
        unit.Commit();
    } catch (...) { basic::Reraise(tag("MultiDeleteSales")); }
}

// ---- the ship-to of a line ----

long SalesEntryForm::singleSelectedRow() {
    const long selected = grdSales->SelectedRows();
    // Returns -1 after telling the user when nothing is selected, when the cursor is on a caption
    // row, or when several rows are selected.
    if (selected == 0 || grdSales->Row() < grdSales->FixedRows()) {
        forms::MsgBox("Please select a Sales Record First.", forms::vbOKOnly, "Select Sales Record", this);
        return -1;
    }
    if (selected > 1) {
        forms::MsgBox("Please select only a SINGLE row to create Ship To Records.", forms::vbOKOnly, "Single Row Only", this);
        return -1;
    }
    return grdSales->Row();
}

void SalesEntryForm::mnuEditCreateShipTo_Click() {
    try {
        if (!rights_.change) return;
        const long row = singleSelectedRow();
        if (row >= 0) createShipTo(row);
    } catch (...) { FrameWork::ReportFatalError(tag("mnuEditCreateShipTo")); }
}

void SalesEntryForm::mnuEditMatch_Click() {
    try { match(); } catch (...) { FrameWork::ReportFatalError(tag("mnuEditMatch_Click")); }
}

// Matches the look-alikes of the one selected line, then refills the grid to show their ship-tos.
void SalesEntryForm::match() {
    if (!rights_.change) return;
    const long row = singleSelectedRow();
    if (row < 0) return;
    MatchAssociatedShipTos(lineIDOfRow(row));
    PopulateGrid();
}

// ---- the maintenance windows ----

void SalesEntryForm::mnuToolsProducts_Click() {
    try { showProducts(); } catch (...) { FrameWork::ReportFatalError(tag("mnuToolsProducts_Click")); }
}

void SalesEntryForm::mnuToolsShipTo_Click() {
    try { showShipTos(); } catch (...) { FrameWork::ReportFatalError(tag("mnuToolsShipTo_Click")); }
}

// ---- the import ----

void SalesEntryForm::mnuToolsImport_Click() {
    try {
        if (!rights_.manage) return;
        // Any pending line blocks the import with a message: one batch at a time.
        if (grdSales->Rows() > grdSales->FixedRows()) {
            forms::MsgBox(std::string("You must complete the current batch of ") + feed_.feedName +
                              " Sales before importing new data.",
                          forms::vbOKOnly, "One Batch At A Time", this);
            return;
        }
        importSales();
    } catch (...) { FrameWork::ReportFatalError(tag("mnuToolsImport_Click")); }
}

void SalesEntryForm::startImportProgress(clsProgBarMgr& progress) {
    // Docks the progress bar in status panel 1, sets a step of 1 and takes the first step at once;
    // endImportProgress hides the bar, resets it and undocks it.
    StatusBarCtrl::MoveProgressBarIntoPanel(*pbar, *sbar, 1);
    progress.setProgBar(pbar);
    progress.setStepValue(1);
    progress.Increment();
}

void SalesEntryForm::endImportProgress() {
    pbar->setVisible(false);
    pbar->setValue(pbar->Min());
    sbar->panel(1)->Dock(nullptr);
}

// ---- the processing ----

void SalesEntryForm::mnuToolsProcess_Click() {
    // Without the manage right this returns before the busy pointer appears.
    if (!rights_.manage) return;
    // The busy pointer lasts until the function returns, including while the message boxes are
    // open.
    ui::BusyPointer busy(*this);
    try {
        processLines();
    } catch (const basic::Error& e) {
        forms::MsgBox("An error occurred while updating Sales Data, so changes were rolled back: \r\n" + e.description() +
                          "\r\n" + FrameWork::ErrorNumberText(e.number()) + " - " + e.source(),
                      forms::vbInformation, "Error", this);
        return;
    } catch (...) {
        FrameWork::ReportFatalError(tag("mnuToolsProcess_Click"));
        return;
    }
    try {
        PopulateGrid();
        std::string message = processedMessage();
        // The processing books no line without a date, whatever the feed: the user is told how
        // many stay and why.
        const std::string undated = UndatedLinesMessage(undatedLines());
        // A bare "Done." is replaced by the note on undated lines; any other message keeps its
        // text and gets the note on a new line.
        if (!undated.empty()) message = message == "Done." ? undated : message + "\r\n" + undated;
        forms::MsgBox(message, forms::vbInformation, "Updated", this);
    } catch (...) { FrameWork::ReportFatalError(tag("mnuToolsProcess_Click")); }
}

int32_t SalesEntryForm::undatedLines() const {
    int32_t lines = 0;
    // Counts over the refilled grid, starting after the caption rows.
    for (long row = grdSales->FixedRows(); row < grdSales->Rows(); ++row)
        if (IsUndatedLine(grdSales->CellValue(row, colDate))) ++lines;
    return lines;
}

// ---- closing ----

void SalesEntryForm::mnuFileClose_Click() {
    // Close unloads only this window, whereas Exit unloads every form.
    try { Unload(); } catch (...) { FrameWork::ReportFatalError(tag("mnuFileClose_Click")); }
}

void SalesEntryForm::mnuFileExit_Click() {
    try { FrameWork::UnloadAllForms(); } catch (...) { FrameWork::ReportFatalError(tag("mnuFileExit_Click")); }
}

void SalesEntryForm::mnuHelpAbout_Click() {
    try { forms::Default<frmAbout>().ShowModal(); } catch (...) { FrameWork::ReportFatalError(tag("mnuHelpAbout_Click")); }
}

}  // namespace feeds
