// The review window itself: layout, what the signed-in user may do, filling and colouring the
// grid, the feed code and its caption, the grid's events and edits.
#include "areas/feeds/kpx/fKPXSalesEntry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/feeds/kpx/IShipToAdd.h"
#include "areas/feeds/kpx/fKPXShipToChoose.h"
#include "common/forms/FrameWorkForms.h"
#include "data/SQLExec.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsKPXShipTo.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/GridEntry.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

namespace {

QAction* reviewMenuItem(QMenu* menu, const char* caption, const char* name) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

constexpr int kGridLeft = 60, kGridTop = 60;

}  // namespace

fKPXSalesEntry::fKPXSalesEntry() {
    setObjectName("fKPXSalesEntry");
    setCaption("KPX Sales Entry");
    setShowInTaskbar(true);
    setMinMaxButtons(true);
    buildLayout();
    buildMenus();
    connectEvents();
}

fKPXSalesEntry::~fKPXSalesEntry() = default;

void fKPXSalesEntry::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* client = new QWidget(this);
    client->setObjectName("client");
    outer->addWidget(client, 1);
    grdSales = new controls::Grid(client);
    grdSales->setObjectName("grdSales");
    PlaceTwips(grdSales, kGridLeft, kGridTop, 11000, 6000);
    // Group captions above the column captions: the lines start in row 2.
    grdSales->setRows(2);
    grdSales->setFixedRows(2);
    grdSales->setFixedCols(1);
    grdSales->setSelectionMode(controls::gsmListBox);
    cmdInsert = ui_detail::ButtonAt(client, "Insert New", "cmdInsert", 0, 0, 1035);
    cmdDelete = ui_detail::ButtonAt(client, "Delete", "cmdDelete", 0, 0, 1035);
    cmdInsert->setVisible(false);
    cmdDelete->setVisible(false);
    sbar = new controls::StatusBar(this);
    sbar->setObjectName("sbar");
    sbar->AddPanel("", "", 7200)->setAutoSize(controls::StatusPanel::sbrSpring);
    outer->addWidget(sbar);
    pbar = new controls::ProgressBar(this);
    pbar->setObjectName("pbar");
    pbar->setVisible(false);
}

void fKPXSalesEntry::buildMenus() {
    mnuFile = addMenu("&File");
    mnuFileClose = reviewMenuItem(mnuFile, "Close", "mnuFileClose");
    mnuFileExit = reviewMenuItem(mnuFile, "Exit", "mnuFileExit");
    mnuEdit = addMenu("&Edit");
    mnuEditSelectKPX = reviewMenuItem(mnuEdit, "Select KPX Distributor", "mnuEditSelectKPX");
    mnuEditRefreshGrid = reviewMenuItem(mnuEdit, "Refresh Grid", "mnuEditRefreshGrid");
    mnuEdit->addSeparator();
    mnuEditInsert = reviewMenuItem(mnuEdit, "Insert New", "mnuEditInsert");
    mnuEditDelete = reviewMenuItem(mnuEdit, "Delete Record(s)", "mnuEditDelete");
    mnuEdit->addSeparator();
    mnuEditCreateShipTo = reviewMenuItem(mnuEdit, "Create New Ship To", "mnuEditCreateShipTo");
    mnuEditCreateShipTo->setShortcut(QKeySequence("Ctrl+S"));
    mnuEditMatch = reviewMenuItem(mnuEdit, "Match To ShipTo's", "mnuEditMatch");
    mnuTools = addMenu("&Tools");
    mnuToolsProducts = reviewMenuItem(mnuTools, "Products", "mnuToolsProducts");
    mnuToolsShipTo = reviewMenuItem(mnuTools, "ShipTo Maintenance", "mnuToolsShipTo");
    mnuTools->addSeparator();
    mnuToolsImport = reviewMenuItem(mnuTools, "Import KPX Sales", "mnuToolsImport");
    mnuTools->addSeparator();
    mnuToolsProcess = reviewMenuItem(mnuTools, "Process Sales Data", "mnuToolsProcess");
    mnuHelp = addMenu("&Help");
    mnuHelpAbout = reviewMenuItem(mnuHelp, "About", "mnuHelpAbout");
    mnuGridPopup = new QMenu("KPXSales", this);
    mnuGridPopup->setObjectName("mnuGridPopup");
    mnuGridPopupNewShipTo = reviewMenuItem(mnuGridPopup, "Create new ShipTo", "mnuGridPopupNewShipTo");
    mnuGridPopupMatchShipTo = reviewMenuItem(mnuGridPopup, "Match to ShipTo's", "mnuGridPopupMatchShipTo");
    mnuGridPopup->addSeparator();
    mnuGridPopupDeleteRec = reviewMenuItem(mnuGridPopup, "Delete Record", "mnuGridPopupDeleteRec");
}

void fKPXSalesEntry::connectEvents() {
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
    const std::pair<QAction*, void (fKPXSalesEntry::*)()> items[] = {
        {mnuFileClose, &fKPXSalesEntry::mnuFileClose_Click},
        {mnuFileExit, &fKPXSalesEntry::mnuFileExit_Click},
        {mnuEditSelectKPX, &fKPXSalesEntry::mnuEditSelectKPX_Click},
        {mnuEditRefreshGrid, &fKPXSalesEntry::mnuEditRefreshGrid_Click},
        {mnuEditInsert, &fKPXSalesEntry::cmdInsert_Click},
        {mnuEditDelete, &fKPXSalesEntry::cmdDelete_Click},
        {mnuEditCreateShipTo, &fKPXSalesEntry::mnuEditCreateShipTo_Click},
        {mnuEditMatch, &fKPXSalesEntry::mnuEditMatch_Click},
        {mnuToolsProducts, &fKPXSalesEntry::mnuToolsProducts_Click},
        {mnuToolsShipTo, &fKPXSalesEntry::mnuToolsShipTo_Click},
        {mnuToolsImport, &fKPXSalesEntry::mnuToolsImport_Click},
        {mnuToolsProcess, &fKPXSalesEntry::mnuToolsProcess_Click},
        {mnuHelpAbout, &fKPXSalesEntry::mnuHelpAbout_Click},
        {mnuGridPopupNewShipTo, &fKPXSalesEntry::mnuEditCreateShipTo_Click},
        {mnuGridPopupMatchShipTo, &fKPXSalesEntry::mnuEditMatch_Click},
        {mnuGridPopupDeleteRec, &fKPXSalesEntry::cmdDelete_Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
}

// ---- loading and rights ----

void fKPXSalesEntry::Form_Load() {
    try {
        rights_ = feeds::FeedWindowRightsFor(*gAppSetting().Permissions());
        applyRights();
        code_ = "KPX";
        grdSales->setMergeCells(controls::gmFixedOnly);
        grdSales->setMergeRow(0, true);
        PopulateGrid();
        if (code_ != "KPX") PopulateGrid();   // the second fill uses the first line's layout
        LedgraForm::DisplayColors(*this);
        setWindowState(windowState() | Qt::WindowMaximized);
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_Form_Load]"); }
}

void fKPXSalesEntry::applyRights() {
    for (QAction* item : {mnuEditSelectKPX, mnuToolsImport, mnuToolsProcess}) item->setEnabled(rights_.manage);
    for (QAction* item : {mnuEditInsert, mnuEditDelete, mnuEditCreateShipTo, mnuEditMatch, mnuGridPopupNewShipTo,
                          mnuGridPopupMatchShipTo, mnuGridPopupDeleteRec})
        item->setEnabled(rights_.change);
    cmdInsert->setEnabled(rights_.change);
    cmdDelete->setEnabled(rights_.change);
    grdSales->setEditable(rights_.change ? controls::geKeyboardMouse : controls::geNone);
}

// ---- the feed code ----

void fKPXSalesEntry::setDataSourceCode(const std::string& code) {
    const std::string requested = feeds::NormalFeedCode(code);
    std::string current = code_;
    const bool hasLines = grdSales->Rows() > grdSales->FixedRows();
    if (!hasLines) code_ = current = requested;
    if (current == "ROV" && !rovellCaption_) {
        std::string text = caption();
        const auto at = text.find("KPX");
        if (at != std::string::npos) text.replace(at, 3, "Rovell");
        setCaption(text);
        rovellCaption_ = true;
    }
    if (hasLines && requested != code_)
        forms::MsgBox(feeds::FeedMismatchMessage(current, requested), forms::vbOKOnly, "", this);
}

// ---- filling the grid ----

void fKPXSalesEntry::PopulateGrid() {
    try {
        const bool hadLines = grdSales->Rows() > grdSales->FixedRows();
        const long topRow = hadLines ? grdSales->TopRow() : 0, row = grdSales->Row();
        lines_ = gDB().GetAllKPXSales(code_);
        grdSales->setDataSource(lines_);
        sbar->panel(1)->setText(StatusText());
        if (hadLines && row < grdSales->Rows() && topRow < grdSales->Rows()) {
            grdSales->setTopRow(topRow);
            grdSales->setRow(row);
        }
        code_ = grdSales->Rows() > grdSales->FixedRows()
                    ? feeds::NormalFeedCode(grdSales->TextMatrix(grdSales->FixedRows(), colDataSource))
                    : "KPX";
        LedgraGrid::LoadProductCombo(*grdSales, colProductCode, code_);
    } catch (...) { basic::Reraise("[fKPXSalesEntry_PopulateGrid]"); }
}

std::string fKPXSalesEntry::StatusText() const {
    const long lines = grdSales->Rows() - grdSales->FixedRows();
    return "Records: " + std::to_string(lines) + " Total Sales: " +
           basic::FormatCurrency(basic::Variant(gDB().GetAllKPXSalesTotal(code_)));
}

void fKPXSalesEntry::updateHeader() {
    try {
        struct Heading { long col; const char* group; const char* caption; };
        static const Heading headings[] = {
            {colDate, "Imported Data", "Date"},           {colBranch, "Imported Data", "Branch"},
            {colShipToName, "Imported Data", "ShipTo Name"}, {colCity, "Imported Data", "ShipTo City"},
            {colState, "Imported Data", "ShipTo State"},  {colProductCode, "Imported Data", "MajorMinorID"},
            {colSalesAmt, "Imported Data", "Sales Amt"},  {colKPXSalesID, "Imported Data", "KPXSalesID"},
            {colKPXShipToID, "Imported Data", "KPXShipToID"}, {colShipName, "ShipTo Data", "Name"},
            {colShipToID, "ShipTo Data", "ShipToID"},     {colLocation, "ShipTo Data", "Location"},
            {colRetailerRegionID, "Retailer Data", "RetailerRegionID"}, {colRetailer, "Retailer Data", "Retailer"},
            {colProduct, "Product Data", "Product"},      {colImportShipToID, "Imported Data", "ImportShipToID"},
        };
        for (const Heading& h : headings) {
            grdSales->setTextMatrix(0, h.col, h.group);
            grdSales->setTextMatrix(1, h.col, h.caption);
        }
        // The feed's code needs no heading of its own.
        grdSales->setTextMatrix(0, colDataSource, "");
        grdSales->setTextMatrix(1, colDataSource, "");
    } catch (...) { basic::Reraise("[fKPXSalesEntry_updateHeader]"); }
}

void fKPXSalesEntry::grdSales_AfterDataRefresh() {
    try {
        if (grdSales->Cols() <= colDataSource) return;
        updateHeader();
        for (long col : {colKPXShipToID, colRetailerRegionID, colKPXSalesID, colImportShipToID})
            grdSales->setColHidden(col, true);
        const bool rovell = code_ == "ROV";
        for (long col : {colShipName, colShipToID, colLocation, colDataSource}) grdSales->setColHidden(col, rovell);
        grdSales->setColComboList(colRetailer, "...");
        grdSales->setColComboList(colProduct, "...");
        grdSales->setColFormat(colSalesAmt, "Currency");
        grdSales->setRedraw(false);
        // Each run of rows of one colour is painted at once, from column 1 to the last (a
        // selection per row would cost a walk over every row in list-box mode).
        const long last = grdSales->Cols() - 1;
        const long first = grdSales->FixedRows(), end = grdSales->Rows();
        auto colourOf = [&](long row) {
            return feeds::IsIncompleteLine(grdSales->CellValue(row, colRetailerRegionID), grdSales->TextMatrix(row, colProduct))
                       ? feeds::kIncompleteLineColor
                       : feeds::kCompleteLineColor;
        };
        for (long row = first; row < end;) {
            const int64_t colour = colourOf(row);
            long to = row;
            while (to + 1 < end && colourOf(to + 1) == colour) ++to;
            grdSales->setCellBackColor(row, 1, to, last, static_cast<forms::OleColor>(colour));
            row = to + 1;
        }
        grdSales->setColWidth(0, 255);
        grdSales->AutoSize(1, last);
        if (grdSales->Rows() > grdSales->FixedRows()) grdSales->Select(1, 1, 1, last);
        grdSales->setRedraw(true);
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_grdSales_AfterDataRefresh]"); }
}

// ---- edits ----

void fKPXSalesEntry::grdSales_BeforeEdit(long, long col, bool& cancel) {
    // The line's own columns only: the joined ones belong to the ship-to, the store and the
    // product, which have windows of their own.
    if (!rights_.change || col < colDate || col > colSalesAmt) cancel = true;
}

void fKPXSalesEntry::grdSales_ValidateEdit(long row, long col, bool&) {
    try {
        if (col != colProductCode || code_ != "ROV") return;
        // In the Rovell layout the column shows the item: the choice names a product, whose
        // number and item both go to the line.
        const std::string key = grdSales->EditText();
        const int32_t id = lineIDOfRow(row);
        grdSales->FinishEditing(true);
        int32_t majorMinorID = 0;
        try { majorMinorID = basic::CLng(basic::Variant(key)); } catch (...) { return; }
        gDB().SetKPXSalesROVProduct(id, majorMinorID);
        PopulateGrid();
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_grdSales_ValidateEdit]"); }
}

void fKPXSalesEntry::grdSales_DataError(int, const std::string& description) {
    // Another user changed the line since the grid read it: the edit stays in the cell.
    ui::SayRefused(*grdSales, description, forms::vbInformation, "KPX Sales Entry");
}

int32_t fKPXSalesEntry::lineIDOfRow(long row) const {
    const basic::Variant v = grdSales->CellValue(row, colKPXSalesID);
    return v.isNull() || v.isEmpty() ? 0 : basic::CLng(v);
}

// ---- grid events ----

void fKPXSalesEntry::grdSales_MouseDown(int button) {
    try {
        if (button == 2 && grdSales->Row() >= grdSales->FixedRows()) PopupMenu(mnuGridPopup);
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_grdSales_MouseDown]"); }
}

void fKPXSalesEntry::grdSales_CellButtonClick(long row, long col) {
    try {
        if (col == colRetailer) {
            if (!rights_.change) return;
            auto& chooser = forms::Default<fKPXShipToChoose>();
            chooser.LoadData(0);
            chooser.ShowModal();
            if (!chooser.FormCancel()) UpdateKPXSales_ShipTo(lineIDOfRow(row), chooser.KPXShipToID());
        } else if (col == colProduct) {
            mnuToolsProducts_Click();
        }
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_grdSales_CellButtonClick]"); }
}

void fKPXSalesEntry::UpdateKPXSales_ShipTo(int32_t kpxSalesID, int32_t kpxShipToID) {
    try {
        if (!rights_.change) return;
        {
            // The line and its look-alikes get the ship-to together, or none does.
            UnitOfWork unit;
            gDB().AssociateKPXSaleToKPXShipTo(kpxSalesID, kpxShipToID);
            MatchAssociatedShipTos(kpxSalesID);
            unit.Commit();
        }
        PopulateGrid();
    } catch (...) { basic::Reraise("[fKPXSalesEntry_UpdateKPXSales_ShipTo]"); }
}

void fKPXSalesEntry::MatchAssociatedShipTos(int32_t kpxSalesID) {
    try {
        if (!rights_.change) return;
        gDB().UpdateMatchingKPXSalesRecords(kpxSalesID);
    } catch (...) { basic::Reraise("[fKPXSalesEntry_MatchAssociatedShipTos]"); }
}

void fKPXSalesEntry::AddNewKPXShipTo(const std::shared_ptr<clsKPXShipTo>& shipTo, const std::string&) {
    try {
        UpdateKPXSales_ShipTo(lineAwaiting_, shipTo->KPXShipToID());
    } catch (...) { basic::Reraise("[fKPXSalesEntry_AddNewKPXShipTo]"); }
}

void fKPXSalesEntry::Form_Resize() {
    try {
        const int width = widthTwips() - kGridLeft - 250;
        const int height = heightTwips() - kGridTop - forms::PixelsToTwips(sbar->height()) -
                           forms::PixelsToTwips(menuBar()->sizeHint().height()) - 250;
        if (width > 0) grdSales->resize(Px(width), grdSales->height());
        if (height > 0) grdSales->resize(grdSales->width(), Px(height));
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_Form_Resize]"); }
}
