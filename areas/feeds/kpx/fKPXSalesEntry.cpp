// The KPX review window's own part: its texts and layout, the feed code of the lines shown and
// its caption, the Rovell layout of the grid and the Rovell product choice in column 6.
#include "areas/feeds/kpx/fKPXSalesEntry.h"

#include <QAction>

#include "areas/feeds/kpx/IShipToAdd.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/SQLExec.h"
#include "data/clsKPXShipTo.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "ui/LedgraGrid.h"

namespace {

feeds::SalesEntryFeed kpxFeed() {
    feeds::SalesEntryFeed feed{"fKPXSalesEntry", "KPX Sales Entry", "KPX", "mnuEditSelectKPX", "Select KPX Distributor",
                               "Products", "Import KPX Sales", "KPXSales", {}, {}, {}};
    feed.headings = {
        {1, "Imported Data", "Date"},           {2, "Imported Data", "Branch"},
        {3, "Imported Data", "ShipTo Name"},    {4, "Imported Data", "ShipTo City"},
        {5, "Imported Data", "ShipTo State"},   {6, "Imported Data", "MajorMinorID"},
        {7, "Imported Data", "Sales Amt"},      {8, "Imported Data", "KPXSalesID"},
        {9, "Imported Data", "KPXShipToID"},    {10, "ShipTo Data", "Name"},
        {11, "ShipTo Data", "ShipToID"},        {12, "ShipTo Data", "Location"},
        {13, "Retailer Data", "RetailerRegionID"}, {14, "Retailer Data", "Retailer"},
        {15, "Product Data", "Product"},        {16, "Imported Data", "ImportShipToID"},
        // The feed's code needs no heading of its own.
        {17, "", ""},
    };
    feed.editableColumns = {1, 2, 3, 4, 5, 6, 7};
    return feed;
}

}  // namespace

fKPXSalesEntry::fKPXSalesEntry() : feeds::SalesEntryForm(kpxFeed()) { mnuEditSelectKPX = mnuEditSelectDistro; }

fKPXSalesEntry::~fKPXSalesEntry() = default;

void fKPXSalesEntry::Form_Load() {
    feeds::SalesEntryForm::Form_Load();
    try {
        if (code_ != "KPX") PopulateGrid();   // the second fill uses the first line's layout
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_Form_Load]"); }
}

void fKPXSalesEntry::afterLoad() { code_ = "KPX"; }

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

std::shared_ptr<ado::Recordset> fKPXSalesEntry::pendingLines() { return gDB().GetAllKPXSales(code_); }

basic::Currency fKPXSalesEntry::pendingTotal() const { return gDB().GetAllKPXSalesTotal(code_); }

void fKPXSalesEntry::afterPopulate() {
    code_ = grdSales->Rows() > grdSales->FixedRows()
                ? feeds::NormalFeedCode(grdSales->TextMatrix(grdSales->FixedRows(), colDataSource))
                : "KPX";
    if (code_ != "KPX") {
        LedgraGrid::LoadProductCombo(*grdSales, colProductCode, code_);
        return;
    }
    // The KPX layout shows the line's code, its list the KPX products with their descriptions:
    // the first field of an entry is what a cell shows.
    try {
        auto rs = gDB().DBExec()->RunSQLReturnRS("SELECT MajorMinorID, KPXProductDesc FROM KPXProduct", {});
        grdSales->setColComboList(colProductCode,
                                  controls::Grid::BuildComboList(*rs, "MajorMinorID, KPXProductDesc", "MajorMinorID"));
        rs->Close();
    } catch (...) { basic::Reraise("[fKPXSalesEntry_afterPopulate]"); }
}

void fKPXSalesEntry::afterRefresh() {
    const bool rovell = code_ == "ROV";
    for (long col : {colShipName, colShipToID, colLocation, colDataSource}) grdSales->setColHidden(col, rovell);
}

// ---- edits ----

void fKPXSalesEntry::validateEdit(long row, long col, bool&) {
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
}

// ---- the ship-to of a line ----

void fKPXSalesEntry::associateLine(int32_t lineID, int32_t shipToID) { gDB().AssociateKPXSaleToKPXShipTo(lineID, shipToID); }

void fKPXSalesEntry::matchLookAlikes(int32_t lineID) { gDB().UpdateMatchingKPXSalesRecords(lineID); }

void fKPXSalesEntry::AddNewKPXShipTo(const std::shared_ptr<clsKPXShipTo>& shipTo, const std::string&) {
    try {
        UpdateSales_ShipTo(LineAwaitingShipTo(), shipTo->KPXShipToID());
    } catch (...) { basic::Reraise("[fKPXSalesEntry_AddNewKPXShipTo]"); }
}
