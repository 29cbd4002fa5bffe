/*
 * Builds the builder sales detail workbook. CreateReport normalizes the dates and opens the
 * template with a title line. PopulateReportDetail then runs the BuilderSalesReport procedure for
 * the region and period, writes the name and period cells, and has PopulateDetail write one line
 * per record, grouped by BuilderRegionID. PopulateDetail shares the row counter and the recordset
 * cursor with its caller.
 */
#include "reports/sales/Report_BuilderSales.h"

#include "common/clsUtil.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "reports/sales/SalesWorkbook.h"

using basic::Variant;

Report_BuilderSales::Report_BuilderSales() = default;
Report_BuilderSales::~Report_BuilderSales() = default;

std::string Report_BuilderSales::CreateReport(int32_t RegionID, const Variant& StartDate, const Variant& EndDate,
                                              const std::string& sTemplateDir, IReportCriteria& fCaller) {
    try {
        regionID_ = RegionID;
        // The end date goes through ToEndDate for the query, and through ToDate again for the
        // printed title and period.
        startText_ = dateUtil_.ToDate(basic::CStr(StartDate));
        endText_ = dateUtil_.ToEndDate(basic::CStr(EndDate));
        book_ = std::make_unique<reports::sales::ReportWorkbook>();
        book_->Open(sTemplateDir, "BuilderSalesDetail.xlt", "Builder Sales Detail",
                    "From " + startText_ + " to " + dateUtil_.ToDate(endText_));
        PopulateReportDetail();
        const std::string path = book_->Finish(fCaller.OwnerWindow());
        book_.reset();
        return path;
    } catch (...) {
        // The workbook is dropped before rethrowing, so a failed run leaves nothing open.
        book_.reset();
        basic::Reraise("[Report_BuilderSales_CreateReport]");
    }
}

void Report_BuilderSales::PopulateReportDetail() {
    try {
        auto& ws = book_->sheet();
        const workbook::Range area = ws.Range("Customer_Area");
        int32_t row = area.Row();
        clsUtil util;
        // The dates go in as quoted literals through SQLFormatChar; the region ID goes in as a
        // plain number.
        const std::string sql = "EXEC BuilderSalesReport " + std::to_string(regionID_) + ", " +
                                util.SQLFormatChar(Variant(startText_), false) + ", " +
                                util.SQLFormatChar(Variant(endText_), false);
        auto rs = gDB().DBExec()->ExecSimpleSQL(sql, false);
        if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();
        // An empty result writes neither the name nor the period, and leaves the state's last row
        // and column as they were.
        if (!rs->EOF_()) {
            book_->SetCellValue((*rs)("BuilderRegionName"), nullptr, "Customer_Name", "", 0, 0, false);
            book_->SetCellValue(Variant(startText_ + " to " + dateUtil_.ToDate(endText_)), nullptr, "Report_Period", "",
                                0, 0, false);
            while (!rs->EOF_()) {
                const int32_t builder = basic::CLng((*rs)("BuilderRegionID"));
                // PopulateDetail leaves row on its group's last line, so this step puts the next
                // group on the line below; the first group starts one row under Customer_Area.
                row = row + 1;
                PopulateDetail(*rs, builder, row);
            }
            book_->state().setLastColumn(area.Column() + area.ColumnsCount() - 1);
            // The state's last row is one past the final detail line.
            book_->state().setLastRow(row + 1);
        }
        rs->Close();
    } catch (...) { basic::Reraise("[Report_BuilderSales_PopulateReportDetail]"); }
}

void Report_BuilderSales::PopulateDetail(ado::Recordset& rs, int32_t builderRegionID, int32_t& row) {
    try {
        const int32_t C = book_->sheet().Range("Customer_Name").Column();
        for (;;) {
            book_->SetCellValue(rs("ActualDate"), nullptr, "", "", row, C + 1, false);
            book_->SetCellValue(rs("ActualAmt"), nullptr, "", "#,###.00", row, C + 2, false);
            book_->SetCellValue(rs("BuilderRebateBaseDesc"), nullptr, "", "", row, C + 3, false);
            rs.MoveNext();
            // Records are consumed until the ID changes or the recordset ends, which leaves the
            // cursor on the next group's first record for the caller's loop.
            if (rs.EOF_() || basic::CLng(rs("BuilderRegionID")) != builderRegionID) break;
            ++row;
        }
    } catch (...) { basic::Reraise("[Report_BuilderSales_PopulateDetail]"); }
}
