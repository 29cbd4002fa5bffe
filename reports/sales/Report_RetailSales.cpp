// The retailer sales workbook: choosing the output, the sales query, the detail page with its
// customer blocks and product subtotals, the summary page and the product blocks. The
// executive monthly path is in Report_RetailSalesExec.cpp.
#include "reports/sales/Report_RetailSales.h"

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "reports/ExcelGeneric.h"
#include "reports/sales/SalesWorkbook.h"

using basic::Variant;

namespace {
// Passed to setHorizontalAlignment to right-align the total labels and, on the summary page, the
// grand-total row.
constexpr int32_t kSalesAlignRight = -4152;
// The template and sheet that OpenWorkBook opens for the detail, summary and product-block pages;
// the executive workbooks use the templates ExecSalesTemplate names.
constexpr const char* kSalesTemplate = "RetailerSalesDetail.xlt";
constexpr const char* kSalesSheet = "Retailer Sales";

}  // namespace

// The tests run in order, and the first one that holds wins. Example: region 0, distributor 0,
// summary 1, exec 0, sort 2 gives Executive, while region 7 with the same boxes gives Summary, and
// sort -1 with no boxes ticked gives ProductBlocks.
RetailSalesOutput ChooseRetailSalesOutput(int32_t regionID, int32_t distributorID, int summary, int execSummary,
                                          int32_t sortIndex) {
    // "Retail KPX Sales - By Product" hides both boxes; a tick left from another option
    // must not turn its detail page into another workbook.
    if (sortIndex == 4) return RetailSalesOutput::Detail;
    if (execSummary == 1) return RetailSalesOutput::Executive;
    if (regionID == 0 && distributorID == 0 && summary == 1) return RetailSalesOutput::Executive;
    if (summary == 1) return RetailSalesOutput::Summary;
    return sortIndex == -1 ? RetailSalesOutput::ProductBlocks : RetailSalesOutput::Detail;
}

// Called only for Executive output. Example: region 0, distributor 0, summary 1, exec 0 gives
// MonthlySales; the same with exec 1 gives ExecutiveSummary; summary 0 with exec 1 gives
// ExecutiveDetail.
ExecSalesVariant ChooseExecSalesVariant(int32_t regionID, int32_t distributorID, int summary, int execSummary) {
    if (summary != 1) return ExecSalesVariant::ExecutiveDetail;
    if (distributorID == 0 && regionID == 0 && execSummary != 1) return ExecSalesVariant::MonthlySales;
    return ExecSalesVariant::ExecutiveSummary;
}

// ExecutiveDetail falls to the default.
const char* ExecSalesTemplate(ExecSalesVariant variant) {
    switch (variant) {
    case ExecSalesVariant::MonthlySales: return "RetailerExecSalesByMonth.xlt";
    case ExecSalesVariant::ExecutiveSummary: return "RetailerExecSalesSummaryByMonth.xlt";
    default: return "RetailerExecSalesDetailByMonth.xlt";
    }
}

// Numbers are written as decimals, the two date texts go through clsUtil::SQLFormatChar, and the
// flags become -1 or 0. Example: region 3, distributor 0, KPX only, detail, sort 2 gives "EXEC
// RetailerSalesSummaryReport 3, 0, <start>, <end>, -1, 0, 2".
std::string RetailerSalesQuery(int32_t regionID, int32_t distributorID, const std::string& startText,
                               const std::string& endText, bool kpxOnly, bool summary, int32_t sortIndex) {
    clsUtil util;
    return "EXEC RetailerSalesSummaryReport " + std::to_string(regionID) + ", " + std::to_string(distributorID) + ", " +
           util.SQLFormatChar(Variant(startText), false) + ", " + util.SQLFormatChar(Variant(endText), false) + ", " +
           (kpxOnly ? "-1" : "0") + ", " + (summary ? "-1" : "0") + ", " + std::to_string(sortIndex);
}

Report_RetailSales::Report_RetailSales() = default;
// Defaulted here and not in the header because book_ is a unique_ptr to ReportWorkbook, which the
// header only declares; its deleter needs the complete type that this file includes.
Report_RetailSales::~Report_RetailSales() = default;

std::string Report_RetailSales::CreateReport(int32_t RegionID, int32_t DistributorID, const Variant& StartDate,
                                             const Variant& EndDate, const std::string& TemplateDir,
                                             IReportCriteria& Caller) {
    try {
        regionID_ = RegionID;
        distributorID_ = DistributorID;
        // The two texts feed the query, the page titles and, on the executive path, the year and
        // the stored procedure's dates; the detail and summary pages pass the end text back
        // through ToDate before showing it.
        startText_ = dateUtil_.ToDate(basic::CStr(StartDate));
        endText_ = dateUtil_.ToEndDate(basic::CStr(EndDate));
        const RetailSalesOutput output =
            ChooseRetailSalesOutput(RegionID, DistributorID, Caller.Summary(), Caller.ExecSummary(), Caller.SortIndex());
        if (output == RetailSalesOutput::Executive) {
            // Read only on the executive path, where it leaves out the Payments and Remaining mill
            // rows.
            summaryFlag_ = Caller.Summary() == 1;
            return CreateExecReport(TemplateDir, Caller);
        }
        // The workbook is closed on every way out: by the finishing step or, after an error,
        // when book_ goes.
        OpenWorkBook(TemplateDir);
        // When the query returns no rows, both populate methods write nothing and only close the
        // recordset, so the workbook is still finished and saved.
        if (output == RetailSalesOutput::Summary)
            PopulateReportSummary(Caller);
        else
            PopulateReportDetail(Caller);
        // Finish is handed the caller's owner window, and the path it returns is what CreateReport
        // returns.
        const std::string path = book_->Finish(Caller.OwnerWindow());
        book_.reset();
        return path;
    } catch (...) {
        book_.reset();
        basic::Reraise("[Report_RetailSales_CreateReport]");
    }
}

void Report_RetailSales::OpenWorkBook(const std::string& TemplateDir) {
    // Each run gets a new workbook, which replaces any earlier one; the subtitle reads "From
    // <start> to <end>".
    book_ = std::make_unique<reports::sales::ReportWorkbook>();
    book_->Open(TemplateDir, kSalesTemplate, kSalesSheet, "From " + startText_ + " to " + dateUtil_.ToDate(endText_));
}

// The recordset comes back on its first row; an empty result has both BOF and EOF set and is
// returned as it is.
std::shared_ptr<ado::Recordset> Report_RetailSales::RunSalesQuery(IReportCriteria& Caller, bool summary) {
    auto rs = gDB().DBExec()->ExecSimpleSQL(RetailerSalesQuery(regionID_, distributorID_, startText_, endText_,
                                                               Caller.KPXOnly() == 1, summary, Caller.SortIndex()),
                                            false);
    if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();
    return rs;
}

// RG = NextRow - Customer_Area rows + 2, so with a two-row Customer_Area the grand total is on
// NextRow itself. The SUM runs down Report_Total_Calc, which WriteDetailColumns fills only on
// detail rows, so the subtotal and total rows in the Grand_Total column are not counted twice.
void Report_RetailSales::WriteGrandTotal(int32_t NextRow, bool summaryPage) {
    auto& ws = book_->sheet();
    const workbook::Range area = ws.Range("Customer_Area");
    const workbook::Range reportArea = ws.Range("Report_Area");
    const int32_t C = ws.Range("Report_Total_Calc").Column();
    const int32_t T = ws.Range("Grand_Total").Column();
    const int32_t R0 = area.Row();
    const int32_t RG = NextRow - area.RowsCount() + 2;
    // Records the report's right-hand column and the grand-total row as the last column and last
    // row in the workbook's state.
    book_->state().setLastColumn(reportArea.Column() + reportArea.ColumnsCount() - 1);
    book_->state().setLastRow(RG);
    ws.Cells(RG, T).setFormula("=SUM(" + reports::sales::CellAddress(R0, C) + ":" + reports::sales::CellAddress(RG - 1, C) + ")");
    // The label sits two columns to the left of the total.
    book_->SetCellValue(Variant(std::string("Grand Total:")), nullptr, "", "", RG, T - 2, false);
    workbook::Range cells = book_->format().ToRange(RG, T, -1, -1, 0, -2);
    cells.Font().setBold(true);
    // The summary page shows its grand total at size 10, right-aligned.
    if (summaryPage) {
        ws.Cells(RG, T).Font().setSize(10);
        cells.Font().setSize(10);
        cells.setHorizontalAlignment(kSalesAlignRight);
    }
}

// Each pass of the loop hands over the recordset on a block's first record. Sort -1 uses
// PopulateProductDetail, with one block per run of records sharing a ProductTypeID; otherwise
// PopulateDetail, with one block per run sharing a RetailerRegionID. The callee leaves the
// recordset on the next block's first record or at EOF, so a region met in two separate runs gets
// two blocks.
void Report_RetailSales::PopulateReportDetail(IReportCriteria& Caller) {
    try {
        auto& ws = book_->sheet();
        const bool kpxOnly = Caller.KPXOnly() == 1;
        const int32_t R0 = ws.Range("Customer_Area").Row();
        const int32_t S = Caller.SortIndex();
        auto rs = RunSalesQuery(Caller, false);
        if (!rs->EOF_()) {
            // The template's Report_Name text gains "KPX " when only KPX sales are shown, then "By
            // Product" or "Detail Report".
            const std::string title = basic::CStr(ws.Range("Report_Name").Value()) + (kpxOnly ? "KPX " : "") +
                                      (S == -1 ? "By Product" : "Detail Report");
            ws.Range("Report_Name").setValue(Variant(title));
            // Customer_Name takes the first record's RetailerParentName.
            book_->SetCellValue((*rs)("RetailerParentName"), nullptr, "Customer_Name", "", 0, 0, false);
            book_->SetCellValue(Variant(startText_ + " to " + dateUtil_.ToDate(endText_)), nullptr, "Report_Period", "",
                                0, 0, false);
            int32_t Row = R0, NextRow = R0;
            while (!rs->EOF_()) {
                NextRow = Row + 1;
                if (S == -1)
                    PopulateProductDetail(*rs, Row, NextRow, true);
                else
                    PopulateDetail(*rs, basic::CLng((*rs)("RetailerRegionID")), Row, NextRow, true);
                // On return Row is the block's last detail row. In customer blocks the last
                // product subtotal and the block total take Row+1 and Row+2; in product blocks the
                // total takes Row+1 and Row+2 stays empty. Either way the next block starts at
                // Row+3.
                NextRow = Row + 3;
                // After the last block Row stays put, so WriteGrandTotal receives the row past
                // that block.
                if (!rs->EOF_()) Row = NextRow;
            }
            WriteGrandTotal(NextRow, false);
        }
        rs->Close();
    } catch (...) { basic::Reraise("[Report_RetailSales_PopulateReportDetail]"); }
}

void Report_RetailSales::PopulateReportSummary(IReportCriteria& Caller) {
    try {
        auto& ws = book_->sheet();
        const bool kpxOnly = Caller.KPXOnly() == 1;
        const int32_t R0 = ws.Range("Customer_Area").Row();
        auto rs = RunSalesQuery(Caller, true);
        if (!rs->EOF_()) {
            ws.Range("Report_Name")
                .setValue(Variant(basic::CStr(ws.Range("Report_Name").Value()) + (kpxOnly ? "KPX " : "") + "Summary Report"));
            book_->SetCellValue((*rs)("RetailerParentName"), nullptr, "Customer_Name", "", 0, 0, false);
            book_->SetCellValue(Variant(startText_ + " to " + dateUtil_.ToDate(endText_)), nullptr, "Report_Period", "",
                                0, 0, false);
            int32_t Row = R0, NextRow = R0;
            while (!rs->EOF_()) {
                NextRow = Row + 1;
                PopulateDetail(*rs, basic::CLng((*rs)("RetailerRegionID")), Row, NextRow, false);
                // Without product subtotals the block total is on Row+1, so the next block starts
                // at Row+2.
                NextRow = Row + 2;
                if (!rs->EOF_()) Row = NextRow;
            }
            WriteGrandTotal(NextRow, true);
        }
        rs->Close();
    } catch (...) { basic::Reraise("[Report_RetailSales_PopulateReportSummary]"); }
}

// Each column keeps its last value in its own slot of previous, and every caller creates a new,
// empty vector for each block.
void Report_RetailSales::WriteDetailColumns(ado::Recordset& rs, int32_t Row, std::vector<Variant>& previous,
                                            bool DetailMode) {
    auto& ws = book_->sheet();
    const int32_t N = ws.Range("Customer_Name").Column();
    const int32_t C = ws.Range("Report_Total_Calc").Column();
    const int32_t T = ws.Range("Grand_Total").Column();
    ws.Cells(Row, C).setFormula("=" + reports::sales::CellAddress(Row, T));
    struct Column {
        const char* field;
        const char* pattern;
        bool skipIfSame;
    };
    // The amount is passed with skipIfSame false, the sales date with it set only on the summary
    // page (DetailMode false), and every other column with it set.
    const Column columns[] = {{"RetailerRegionDesc", "", true},     {"RetailerStoreNo", "", true},
                              {"RetailerStoreState", "", true},     {"DistributorRegionName", "", true},
                              {"RetailerRegionSalesDate", "", !DetailMode}, {"RetailerRegionSalesAmt", "#,###.00", false},
                              {"ProductDesc", "", true}};
    for (int i = 0; i < 7; ++i)
        book_->SetCellValue(rs(columns[i].field), &previous[size_t(i)], "", columns[i].pattern, Row, N + i,
                            columns[i].skipIfSame);
}

// Example with products A, A, B starting at row 10: rows 10 and 11 hold A, and A's subtotal goes
// on 12 (sum of 10:11). B goes on 13, B's subtotal on 14, and the block total on 15 sums 10:13;
// Row ends at 13. The block range takes in the subtotal rows, but this code never fills their
// Report_Total_Calc cells.
void Report_RetailSales::PopulateDetail(ado::Recordset& rs, int32_t RetailerRegionID, int32_t& Row, int32_t& NextRow,
                                        bool DetailMode) {
    try {
        auto& ws = book_->sheet();
        const int32_t N = ws.Range("Customer_Name").Column();
        const workbook::Range reportArea = ws.Range("Report_Area");
        // The font colour of the customer area's first cell becomes the colour of the border under
        // the block total.
        const int32_t borderColor = ws.Range("Customer_Area").Cells(1, 1).Font().Color();
        const int32_t blockFirstRow = Row;
        int32_t groupFirstRow = Row;
        Variant groupProduct = rs("ProductTypeID");
        std::string groupDesc = basic::CStr(rs("ProductDesc"));
        std::vector<Variant> previous(7);
        for (;;) {
            NextRow = Row + 1;
            WriteDetailColumns(rs, Row, previous, DetailMode);
            rs.MoveNext();
            // The recordset has already moved, so this tests the next record; when it breaks, the
            // row just written is the block's last.
            if (rs.EOF_() || basic::CLng(rs("RetailerRegionID")) != RetailerRegionID) break;
            // Product groups split only on the detail page, and the ProductTypeIDs are compared as
            // text.
            if (DetailMode && basic::CStr(rs("ProductTypeID")) != basic::CStr(groupProduct)) {
                PopulateProductSubtotal(groupFirstRow, Row, NextRow, groupDesc);
                groupProduct = rs("ProductTypeID");
                groupDesc = basic::CStr(rs("ProductDesc"));
            }
            Row = NextRow;
        }
        // Closes the last product group, which the loop leaves open.
        if (DetailMode) PopulateProductSubtotal(groupFirstRow, Row, NextRow, groupDesc);
        PopulateSubtotals(blockFirstRow, Row, NextRow);
        // The label repeats the block's first RetailerRegionDesc, taken from the sheet cell in
        // Customer_Name's column.
        book_->SetCellValue(Variant("Total for " + basic::CStr(ws.Cells(blockFirstRow, N).Value())), nullptr, "", "",
                            NextRow, N, false);
        workbook::Range total = ws.Cells(NextRow, N);
        total.Font().setBold(true);
        total.Font().setItalic(false);
        total.Font().setColor(0);
        total.setHorizontalAlignment(kSalesAlignRight);
        book_->format().SetRangeBottomBorders(NextRow, N, NextRow, N + reportArea.ColumnsCount() - 1, borderColor);
    } catch (...) { basic::Reraise("[Report_RetailSales_PopulateDetail]"); }
}

// Writes the subtotal of GroupFirstRow..Row on Row+1, labelled one column right of Customer_Name.
// NextRow and GroupFirstRow are left at Row+2, where the next group's first record goes; Row is
// not changed.
void Report_RetailSales::PopulateProductSubtotal(int32_t& GroupFirstRow, int32_t& Row, int32_t& NextRow,
                                                 const std::string& ProductDesc) {
    try {
        auto& ws = book_->sheet();
        const int32_t N = ws.Range("Customer_Name").Column();
        NextRow = Row + 1;
        PopulateSubtotals(GroupFirstRow, Row, Row + 1);
        book_->SetCellValue(Variant("Total for " + ProductDesc), nullptr, "", "", NextRow, N + 1, false);
        ws.Cells(NextRow, N + 5).Font().setBold(true);
        ws.Cells(NextRow, N + 1).Font().setBold(true);
        ws.Cells(NextRow, N + 1).setHorizontalAlignment(kSalesAlignRight);
        NextRow = NextRow + 1;
        GroupFirstRow = Row + 2;
    } catch (...) { basic::Reraise("[Report_RetailSales_PopulateProductSubtotal]"); }
}

// Writes, bold, into the Grand_Total column of TargetRow a SUM over Report_Total_Calc from
// FirstRow to EndRow.
void Report_RetailSales::PopulateSubtotals(int32_t FirstRow, int32_t EndRow, int32_t TargetRow) {
    try {
        auto& ws = book_->sheet();
        const int32_t C = ws.Range("Report_Total_Calc").Column();
        const int32_t T = ws.Range("Grand_Total").Column();
        workbook::Range target = ws.Cells(TargetRow, T);
        target.setFormula("=SUM(" + reports::sales::CellAddress(FirstRow, C) + ":" + reports::sales::CellAddress(EndRow, C) + ")");
        target.Font().setBold(true);
    } catch (...) { basic::Reraise("[Report_RetailSales_PopulateSubtotals]"); }
}

// The heading row H is inside the summed range, but no Report_Total_Calc formula is written there.
// The total's label copies the heading text, so it reads "Total for Product: <desc>".
void Report_RetailSales::PopulateProductDetail(ado::Recordset& rs, int32_t& Row, int32_t& NextRow, bool DetailMode) {
    try {
        auto& ws = book_->sheet();
        const int32_t N = ws.Range("Customer_Name").Column();
        const workbook::Range reportArea = ws.Range("Report_Area");
        const int32_t borderColor = ws.Range("Customer_Area").Cells(1, 1).Font().Color();
        const int32_t H = Row;
        const std::string product = basic::CStr(rs("ProductTypeID"));
        std::vector<Variant> previous(7);
        book_->SetCellValue(Variant("Product: " + basic::CStr(rs("ProductDesc"))), nullptr, "", "", H, N, false);
        workbook::Range heading = ws.Cells(H, N);
        heading.Font().setBold(true);
        heading.Font().setItalic(false);
        heading.Font().setColor(0);
        heading.InsertIndent(1);
        Row = H + 1;
        for (;;) {
            NextRow = Row + 1;
            WriteDetailColumns(rs, Row, previous, DetailMode);
            rs.MoveNext();
            if (rs.EOF_() || basic::CStr(rs("ProductTypeID")) != product) break;
            Row = NextRow;
        }
        PopulateSubtotals(H, Row, NextRow);
        book_->SetCellValue(Variant("Total for " + basic::CStr(ws.Cells(H, N).Value())), nullptr, "", "", NextRow, N,
                            false);
        workbook::Range total = ws.Cells(NextRow, N);
        total.Font().setBold(true);
        total.Font().setItalic(false);
        total.Font().setColor(0);
        total.setHorizontalAlignment(kSalesAlignRight);
        book_->format().SetRangeBottomBorders(NextRow, N, NextRow, N + reportArea.ColumnsCount() - 1, borderColor);
        // A manual page break on the row after the total starts each further product on a new
        // page; none follows the last product.
        if (!rs.EOF_() && DetailMode) ws.Rows(NextRow + 1).setPageBreak(workbook::xl::PageBreakManual);
    } catch (...) { basic::Reraise("[Report_RetailSales_PopulateProductDetail]"); }
}
