/*
 * Builds a retailer sales summary sheet in a ReportWorkbook opened from the RetailerSalesSummary
 * template. PopulateReport runs the steps in a fixed order. Products are printed from column 4,
 * and IndexProductIDColumns maps each product ID read from row 1 to its column. PopulateRetailers
 * then writes each retailer root in columns 1 and 2 with its states in column 3 from row 5.
 * PopulateSales queries each root's sales once and places each total at its state row and product
 * column. The book_ member carries the open workbook between these calls and is reset both on
 * success and on failure.
 */
#include "reports/sales/clsReportRetailerSalesSummary.h"

#include <vector>

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "reports/DistroRetailExcel.h"
#include "reports/sales/SalesWorkbook.h"

using basic::Variant;

namespace {
// Columns 1 to 3 hold the root ID, the root description and the state, so products start to their
// right.
constexpr int32_t kFirstProductColumn = 4;
// PopulateRetailers starts writing here and PopulateSales starts its scan here; the rows above are
// left as the template has them.
constexpr int32_t kFirstStateRow = 5;
// Null and Empty both map to "", so a Null state from the database matches an empty state cell in
// PopulateSales.
std::string stateText(const Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : basic::CStr(v); }
}  // namespace

clsReportRetailerSalesSummary::clsReportRetailerSalesSummary() = default;
clsReportRetailerSalesSummary::~clsReportRetailerSalesSummary() = default;

std::string clsReportRetailerSalesSummary::CreateReport(const std::string& StartDate, const std::string& EndDate,
                                                        const std::string& TemplateDir, IReportCriteria& Caller) {
    try {
        startDate_ = StartDate;
        endDate_ = EndDate;
        book_ = std::make_unique<reports::sales::ReportWorkbook>();
        // The period text is empty, so the header keeps its placeholder; the date range is written
        // to the ReportDateRange cell instead.
        book_->Open(TemplateDir, "RetailerSalesSummary.xlt", "Report", "");
        book_->sheet().Range("ReportDateRange").setValue(Variant(StartDate + " to " + EndDate));
        PopulateReport();
        DistroRetailExcel::HideKeys(book_->sheet());
        // printAreaAlways true sets a print area even when LastRow is 1. retry false saves once
        // and lets a write failure reach the catch below.
        const std::string path = book_->Finish(Caller.OwnerWindow(), true, false);
        // Finish has already closed the workbook; the reset destroys the wrapper so the next
        // CreateReport starts from nothing.
        book_.reset();
        return path;
    } catch (...) {
        // The reset runs ReportWorkbook's destructor, which closes the workbook unsaved and quits
        // the application before the error is rethrown with this method's tag.
        book_.reset();
        basic::Reraise("[clsReportRetailerSalesSummary_CreateReport]");
    }
}

void clsReportRetailerSalesSummary::PopulateReport() {
    try {
        auto& state = book_->state();
        const int32_t P = DistroRetailExcel::PrintProducts(book_->sheet(), true, kFirstProductColumn);
        // P is the last product column. LastColumn takes it for now, and IncrementLastColumn later
        // widens it by one for the total column.
        state.setLastProductColumn(P);
        state.setLastColumn(P);
        // This must follow PrintProducts, because it reads the IDs just printed into row 1 up to
        // LastProductColumn.
        IndexProductIDColumns();
        state.setLastStoreRow(PopulateRetailers());
        // The last row written bounds PopulateSales's scan and the print area.
        state.setLastRow(state.LastStoreRow());
        PopulateSales();
        state.IncrementLastColumn();
        DistroRetailExcel::PrintTotalCol(book_->sheet(), P, state.LastStoreRow(), kFirstProductColumn);
    } catch (...) { basic::Reraise("[clsReportRetailerSalesSummary_PopulateReport]"); }
}

void clsReportRetailerSalesSummary::IndexProductIDColumns() {
    try {
        productColumns_.RemoveAll();
        auto& ws = book_->sheet();
        // Each key is the text of a row-1 cell, so PopulateSales looks products up by the text
        // form of ProductTypeID.
        for (int32_t c = kFirstProductColumn; c <= book_->state().LastProductColumn(); ++c)
            productColumns_.Add(basic::CStr(ws.Cells(1, c).Value()), Variant(c));
    } catch (...) { basic::Reraise("[clsReportRetailerSalesSummary_IndexProductIDColumns]"); }
}

int32_t clsReportRetailerSalesSummary::PopulateRetailers() {
    try {
        auto& ws = book_->sheet();
        auto rs = gDB().GetRetailerRegionRoots();
        int32_t r = kFirstStateRow;
        // MoveFirst is called only on a non-empty recordset. An empty one skips the loop, leaves r
        // at 5 and returns 4, so PopulateSales reads no rows.
        if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();
        while (!rs->EOF_()) {
            const Variant id = (*rs)("RetailerRegionID");
            ws.Cells(r, 1).setValue(Variant(basic::CStr(id)));
            ws.Cells(r, 2).setValue(Variant(basic::CStr((*rs)("RetailerRegionDesc"))));
            // A root's states start on the same row as its ID. The returned row is the first row
            // after them, where the next root begins.
            r = PopulateRetailerStates(r, basic::CLng(id));
            rs->MoveNext();
        }
        rs->Close();
        // r is one past the last row written, so r - 1 is the last row used.
        return r - 1;
    } catch (...) { basic::Reraise("[clsReportRetailerSalesSummary_PopulateRetailers]"); }
}

int32_t clsReportRetailerSalesSummary::PopulateRetailerStates(int32_t Row, int32_t RootID) {
    try {
        auto& ws = book_->sheet();
        auto rs = gDB().GetAllRetailerRegionStates(RootID);
        if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();
        while (!rs->EOF_()) {
            // Field 0 of the state recordset holds the state; a Null state is written as an empty
            // cell.
            const std::string state = stateText((*rs)(int32_t(0)));
            ws.Cells(Row, 3).setValue(state.empty() ? Variant() : Variant(state));
            ++Row;
            rs->MoveNext();
        }
        rs->Close();
        return Row;
    } catch (...) { basic::Reraise("[clsReportRetailerSalesSummary_PopulateRetailerStates]"); }
}

void clsReportRetailerSalesSummary::PopulateSales() {
    try {
        auto& ws = book_->sheet();
        const int32_t L = book_->state().LastStoreRow();
        struct Sale {
            std::string state, product;
            Variant total;
        };
        std::vector<Sale> sales;
        for (int32_t i = kFirstStateRow; i <= L; ++i) {
            // A root's first row carries its ID: one sales query serves all its state rows.
            const std::string root = basic::Trim(basic::CStr(ws.Cells(i, 1).Value()));
            if (!root.empty()) {
                // The previous root's sales are discarded only when a new root starts, so every
                // state row below a root reuses that root's list.
                sales.clear();
                // The root's whole region tree goes to the sales query as one flat ID string, so
                // sales of sub-regions land in the root's state rows.
                const std::string ids = gDB().GetRetailerRegionTree_FlatString(basic::CLng(Variant(root)));
                auto rs = gDB().GetRetailerRegionSalesByState(ids, startDate_, endDate_);
                if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();
                while (!rs->EOF_()) {
                    sales.push_back({stateText((*rs)("RetailerStoreState")), basic::CStr((*rs)("ProductTypeID")),
                                     (*rs)("TotalSales")});
                    rs->MoveNext();
                }
                rs->Close();
            }
            // An empty state cell stands for the regions without a state (Null in the table).
            const std::string state = stateText(ws.Cells(i, 3).Value());
            for (const Sale& sale : sales) {
                // A row takes only the sales of its own state. When several sales share a state
                // and product, each one writes the same cell and the last one remains.
                if (sale.state != state) continue;
                const Variant column = productColumns_.Item(sale.product);
                // An Empty item becomes column 0 and is skipped, as is any column not above 0, so
                // that sale writes nothing.
                const int32_t c = column.isEmpty() ? 0 : basic::CLng(column);
                // The total is written as its CStr text, not as a number.
                if (c > 0) ws.Cells(i, c).setValue(Variant(basic::CStr(sale.total)));
            }
        }
    } catch (...) { basic::Reraise("[clsReportRetailerSalesSummary_PopulateSales]"); }
}
