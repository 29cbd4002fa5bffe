/*
 * Fills the KPXBatchDetail.xlt template with the lines of one import batch. CreateReport opens the
 * template into book_, which exists only during that call and is reset on every way out.
 * PopulateReportDetail runs KPXBatchReport or TamberBatchReport for batchID_ and writes the header
 * cells from the first record. It then inserts one Customer_Area block per record, lets
 * PopulateDetail fill its three cells, and sums two columns below the last block.
 */
#include "reports/Report_KPXBatch.h"

#include "data/SQLExec.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/workbook/Workbook.h"
#include "reports/clsExcelWorksheetFormat.h"
#include "reports/clsGeneratorState.h"
#include "reports/sales/SalesWorkbook.h"

using basic::Variant;

namespace {

// Texts from the feeds' workbooks stay texts: a customer called "=1+1" or "0042" is written as
// it reads, never as a formula or a number.
Variant literal(const Variant& value) {
    // Null and Empty pass through unchanged; any other value gets a leading apostrophe, so "0042"
    // is written as "'0042" and shows as text.
    return value.isNull() || value.isEmpty() ? value : Variant("'" + value.toString());
}

}  // namespace

Report_KPXBatch::Report_KPXBatch() = default;
Report_KPXBatch::~Report_KPXBatch() = default;

std::string Report_KPXBatch::CreateReport(int32_t BatchID, const std::string& sTemplateDir, QWidget* fCaller,
                                          bool bKPXOnly) {
    try {
        batchID_ = BatchID;
        // The workbook is closed unsaved and the application quit on every way out.
        book_ = std::make_unique<reports::sales::ReportWorkbook>();
        book_->Open(sTemplateDir, "KPXBatchDetail.xlt", "Batch Detail", "");
        // A batch whose procedure returns no records gets a message box, and the workbook is
        // discarded unsaved with "" returned.
        if (!PopulateReportDetail(bKPXOnly)) {
            book_.reset();
            forms::MsgBox("This batch has no lines to report.", forms::vbOKOnly, "Batch Detail", fCaller);
            return "";
        }
        // The path that Finish returns is the report's result.
        const std::string path = book_->Finish(fCaller);
        book_.reset();
        return path;
    } catch (...) {
        book_.reset();
        basic::Reraise("[Report_KPXBatch_CreateReport]");
    }
}

bool Report_KPXBatch::PopulateReportDetail(bool kpxOnly) {
    try {
        auto& ws = book_->sheet();
        const workbook::Range area = ws.Range("Customer_Area");
        int32_t row = area.Row();
        const std::string sql = basic::Replace(kpxOnly ? "EXEC KPXBatchReport ?" : "EXEC TamberBatchReport ?", "?",
                                               std::to_string(batchID_));
        auto rs = gDB().DBExec()->ExecSimpleSQL(sql, false);
        // With no records, the header cells are left untouched.
        if (rs->EOF_()) {
            rs->Close();
            return false;
        }
        // The header values are read from the first record only, before the loop moves on.
        book_->SetCellValue((*rs)("CreatedDate"), nullptr, "Created_Date", "mm/dd/yyyy", 0, 0, false);
        book_->SetCellValue(literal((*rs)("Filename")), nullptr, "Imported_From", "", 0, 0, false);
        book_->SetCellValue((*rs)("TotalRows"), nullptr, "Total_Rows", "#,###.00", 0, 0, false);
        book_->SetCellValue((*rs)("TotalSales"), nullptr, "Total_Sales", "#,###.00", 0, 0, false);
        book_->SetCellValue((*rs)("BatchID"), nullptr, "Batch_ID", "", 0, 0, false);
        int32_t next = 0;
        while (!rs->EOF_()) {
            // The record is written at row, and the row that InsertRange returns becomes the place
            // for the following record; after the loop, next is the row just past the last block.
            next = book_->format().InsertRange(area, row, false);
            PopulateDetail(*rs, row);
            rs->MoveNext();
            row = next;
        }
        // With Customer_Area starting in column 2 and three columns wide, the last column is 2 + 3
        // - 1 = 4. The last row is two below next, which takes in the totals row.
        book_->state().setLastColumn(area.Column() + area.ColumnsCount() - 1);
        book_->state().setLastRow(next + 2);
        const int32_t totals = ws.Range("Total_Rows").Column();
        // Total_Rows' column and the one to its right are summed from the area's first row to
        // next, in row next + 1. With the area at row 10 and next at 15, rows 10 to 15 are summed
        // in row 16.
        for (int32_t column : {totals, totals + 1})
            ws.Cells(next + 1, column)
                .setFormula("=SUM(" + reports::sales::CellAddress(area.Row(), column) + ":" +
                            reports::sales::CellAddress(next, column) + ")");
        rs->Close();
        return true;
    } catch (...) { basic::Reraise("[Report_KPXBatch_PopulateReportDetail]"); }
}

void Report_KPXBatch::PopulateDetail(ado::Recordset& rs, int32_t row) {
    try {
        // Each line fills three adjacent cells from the area's first column: LineDesc, then
        // RecTotal, then AmtTotal.
        const int32_t column = book_->sheet().Range("Customer_Area").Column();
        book_->SetCellValue(literal(rs("LineDesc")), nullptr, "", "", row, column, false);
        book_->SetCellValue(rs("RecTotal"), nullptr, "", "#", row, column + 1, false);
        book_->SetCellValue(rs("AmtTotal"), nullptr, "", "#,###.00", row, column + 2, false);
    } catch (...) { basic::Reraise("[Report_KPXBatch_PopulateDetail]"); }
}
