// The executive monthly path of the retailer sales workbook: the monthly sales, executive
// summary and executive detail workbooks, written by the template report engine from the
// Report_ExecRetailerSales work table, with this class's hooks adding page breaks, the mill
// rows under each retailer and the trailer after each group of retailers.
#include <algorithm>

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "reports/Report_Simple.h"
#include "reports/sales/Report_RetailSales.h"
#include "reports/sales/SalesWorkbook.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"

using basic::Variant;

namespace {

// A null or empty field becomes "", so missing retailer or mill names compare and print as empty
// text.
std::string millText(const Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : basic::CStr(v); }

}  // namespace

// The "?" inside the quotes becomes the year (start 1, count 1). Rows come back ordered by
// retailer, then mill, which is the order SeekRetailerRow and the merge in CustomAfterRow walk.
std::string ExecMillAllocationQuery(const std::string& year) {
    return basic::Replace(
        "SELECT r.TopLevelRetailerRegionDesc, m.MillName, SUM(aa.AccrualPercent) AS AllocationPercent "
        "FROM AccrualAllocations AS aa LEFT JOIN AccrualHeaders AS ah ON aa.HeaderID=ah.ID "
        "LEFT JOIN Mill AS m ON aa.MillID = m.MillID LEFT JOIN Retailers_V AS r ON r.RetailerRegionID = ah.RegionID "
        "WHERE ah.RegionTypeCode = 'R' AND TimePeriod = '?' GROUP BY r.TopLevelRetailerRegionDesc, m.MillName "
        "ORDER BY r.TopLevelRetailerRegionDesc, m.MillName",
        "?", year, 1, 1);
}

std::string ExecMillPaymentQuery(const std::string& startText, const std::string& endText) {
    std::string months;
    // Builds twelve month columns, RebateAmt_01 to RebateAmt_12; month 3, for instance, adds a
    // payment and its summed adjustments into RebateAmt_03 when its period ends in March.
    // ReadMillResult reads them by position, after the retailer, mill and IsRealMill columns.
    for (int n = 1; n <= 12; ++n) {
        const std::string two = (n < 10 ? "0" : "") + std::to_string(n);
        months += ", SUM(CASE WHEN MONTH(p.PeriodEndDate) = " + std::to_string(n) +
                  " THEN ISNULL(ap.RebateAmt, 0) + ISNULL(aa.AdjAmt, 0) ELSE 0 END) AS RebateAmt_" + two;
    }
    // Each allocation payment's adjustments are summed first: joined row by row, a payment with
    // several adjustments would count its own amount once per adjustment.
    std::string sql =
        "SELECT r.TopLevelRetailerRegionDesc, m.MillName, CASE WHEN (ISNULL(m.Attributes, 0) & 0x1) = 0 THEN 'Y' "
        "ELSE 'N' END AS IsRealMill" + months +
        " FROM RetailMillAllocPayment AS ap LEFT JOIN RetailerRegionPayment AS p ON ap.RetailerRegionPaymentID = "
        "p.RetailerRegionPaymentID LEFT JOIN Mill AS m ON ap.MillID = m.MillID LEFT JOIN (SELECT "
        "RetailMillAllocPaymentID, SUM(AdjAmt) AS AdjAmt FROM RetailMillAllocAdjust GROUP BY RetailMillAllocPaymentID) "
        "AS aa ON aa.RetailMillAllocPaymentID = ap.RetailMillAllocPaymentID INNER JOIN Retailers_V AS r ON "
        "r.RetailerRegionID = p.RetailerRegionID WHERE (p.PeriodEndDate > convert(datetime,'@StartDate') AND "
        "p.PeriodStartDate < convert(datetime,'@EndDate')) OR (CONVERT(DATE,p.PeriodEndDate) = "
        "CONVERT(DATE,p.PeriodStartDate) AND (CONVERT(DATE,p.PeriodEndDate) = convert(DATE,'@StartDate') OR "
        "CONVERT(DATE,p.PeriodEndDate) = convert(DATE,'@EndDate'))) OR (CONVERT(DATE,'@StartDate') = "
        "CONVERT(DATE,'@EndDate') AND (CONVERT(DATE,p.PeriodEndDate) = convert(DATE,'@StartDate') OR "
        "CONVERT(DATE,p.PeriodStartDate) = convert(DATE,'@EndDate'))) GROUP BY r.TopLevelRetailerRegionDesc, "
        "m.MillName, CASE WHEN (ISNULL(m.Attributes, 0) & 0x1) = 0 THEN 'Y' ELSE 'N' END ORDER BY "
        "r.TopLevelRetailerRegionDesc, m.MillName";
    // The period texts are dates the program formatted ("mm/dd/yyyy"); apostrophes doubled all the same.
    sql = basic::Replace(sql, "@StartDate", basic::Replace(startText, "'", "''"));
    // The WHERE keeps a period that overlaps the range, a single-day period falling on the start
    // or end date, and, for a single-day range, a period that ends or starts on that day.
    return basic::Replace(sql, "@EndDate", basic::Replace(endText, "'", "''"));
}

// Examples: "YNorth" gives "North (Direct)", "N North" gives "North", "Y" gives " (Direct)", and
// "" gives "".
std::string Report_RetailSales::GroupName(const std::string& label) {
    const std::string rest = basic::Trim(label.size() > 1 ? label.substr(1) : std::string());
    return rest + (!label.empty() && label[0] == 'Y' ? " (Direct)" : "");
}

// Holds the whole result in memory with a cursor at 0, so the walk can rewind it. Ordinal 0 is the
// retailer and ordinal 1 the mill; payments add IsRealMill and the twelve amounts at ordinals 3 to
// 14, while allocations add AllocationPercent.
Report_RetailSales::MillResult Report_RetailSales::ReadMillResult(const std::string& sql, bool payments) {
    MillResult result;
    auto rs = gDB().DBExec()->ExecSimpleSQL(sql, true);
    if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();
    while (!rs->EOF_()) {
        MillRow row;
        row.retailer = millText((*rs)(int32_t(0)));
        row.mill = millText((*rs)(int32_t(1)));
        if (payments) {
            row.isRealMill = millText((*rs)("IsRealMill"));
            for (int n = 1; n <= 12; ++n) row.amounts.push_back((*rs)(int32_t(2 + n)));
        } else {
            row.percent = (*rs)("AllocationPercent");
        }
        result.rows.push_back(std::move(row));
        rs->MoveNext();
    }
    rs->Close();
    return result;
}

std::string Report_RetailSales::CreateExecReport(const std::string& TemplateDir, IReportCriteria& Caller) {
    // PreserveLastBlockForSummary answers true for the engine from here on.
    preserve_ = true;
    // The year is characters 7 to 10 of the "mm/dd/yyyy" end text. Allocations are read for every
    // executive variant, payments only for the executive detail.
    allocations_ = std::make_unique<MillResult>(ReadMillResult(ExecMillAllocationQuery(endText_.substr(6, 4)), false));
    const ExecSalesVariant variant =
        ChooseExecSalesVariant(regionID_, distributorID_, Caller.Summary(), Caller.ExecSummary());
    if (variant == ExecSalesVariant::ExecutiveDetail)
        payments_ = std::make_unique<MillResult>(ReadMillResult(ExecMillPaymentQuery(startText_, endText_), true));
    Report_Simple engine;
    engine.setParentObject(this);
    // Options 1 turns on the mill rows and accrual sections in the hooks. Options 0, used by the
    // monthly sales workbook, gives subtotal rows only and leaves CustomAfterRow just remembering
    // names.
    engine.setReportOptions(1);
    const auto& db = gDB().DBExec();
    const SQLExec::ParamList params{
        db->BuildParamArrayElement("@retval", ado::adVarChar, 20, std::string(), ado::adParamOutput),
        db->BuildParamArrayElement("@StartDate", ado::adVarChar, int16_t(startText_.size()), startText_, ado::adParamInput),
        db->BuildParamArrayElement("@EndDate", ado::adVarChar, int16_t(endText_.size()), endText_, ado::adParamInput),
        db->BuildParamArrayElement("@List_Options", ado::adInteger, 4, int32_t(0), ado::adParamInput),
        db->BuildParamArrayElement("@ReportOptions", ado::adInteger, 4, int32_t(Caller.KPXOnly() == 1 ? 2 : 0),
                                   ado::adParamInput)};
    // The procedure fills a work table for the period and options and hands back its name through
    // @retval, which holds up to 20 characters. @ReportOptions is 2 when only KPX sales are
    // wanted.
    reports::sales::WorkTableGuard table{db->RunSPReturnString("Report_ExecRetailerSales", params)};
    std::string query;
    engine.setReportChangeIndicator("Direct");
    if (variant == ExecSalesVariant::MonthlySales) {
        engine.setReportOptions(0);
        query = "SELECT RetailerRegionDesc, rsmName, ftmName, Active, Direct, Amount_PriorYear, Amount_ThisYear, "
                "Amount_Jan, Amount_Feb, Amount_Mar, Amount_Apr, Amount_May, Amount_Jun, Amount_Jul, Amount_Aug, "
                "Amount_Sep, Amount_Oct, Amount_Nov, Amount_Dec From ?";
    } else {
        query = "Select RetailerRegionDesc, RetailerRegionID, Active, Direct, CAST(PercentAnnualAccrual AS FLOAT) AS "
                "PercentAccrual, Amount_Jan, Amount_Feb, Amount_Mar, Amount_Apr, Amount_May, Amount_Jun, Amount_Jul, "
                "Amount_Aug, Amount_Sep, Amount_Oct, Amount_Nov, Amount_Dec From ?";
    }
    // The single "?" in the query becomes the work table's name.
    query = basic::Replace(query, "?", table.name);
    // The engine writes the workbook, calling this object's hooks, and returns the saved path.
    return engine.CreateReport("R", ExecSalesTemplate(variant), "", Variant(startText_), Variant(endText_), TemplateDir,
                               Caller.OwnerWindow(), query);
}

// The page area's row count is rounded down to whole retailer blocks: a 50-row Max_Page_Area with
// a 4-row Copy_Area gives 48.
void Report_RetailSales::CustomBeginReport(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&,
                                           int32_t&, int32_t&, int32_t, const std::string&, const std::string&) {
    const int32_t h = sht.Range("Copy_Area").RowsCount();
    rowsPerPage_ = (sht.Range("Max_Page_Area").RowsCount() / h) * h;
}

// A result that was never read counts as used up, so with no payments only the allocations decide.
bool Report_RetailSales::MillRowsExhausted() const {
    return (!allocations_ || allocations_->atEnd()) && (!payments_ || payments_->atEnd());
}

// Skips rows whose upper-cased retailer sorts before the wanted name and returns the retailer and
// mill of the row it stops on, without consuming that row; it returns an empty pair when there is
// no result or no such row. Example: rows ACME, BETA, BETA and the name "BETA" leave the cursor on
// the first BETA.
std::pair<std::string, std::string> Report_RetailSales::SeekRetailerRow(MillResult* result, const std::string& name) {
    if (!result) return {};
    const std::string wanted = basic::UCase(name);
    while (!result->atEnd()) {
        const MillRow& row = result->rows[result->at];
        if (wanted <= basic::UCase(row.retailer)) return {row.retailer, row.mill};
        ++result->at;
    }
    return {};
}

// With m the height of Monthly_Area, outside the summary the Payments and Remaining labels go m
// and 2m rows below k: k 20 and m 5 give rows 20, 25 and 30. The percentage goes four columns
// right of the mill name.
void Report_RetailSales::PopulateMillAllocation(workbook::Worksheet& sht, int32_t k) {
    if (!allocations_ || allocations_->atEnd()) return;
    const MillRow& row = allocations_->rows[allocations_->at];
    const int32_t c = sht.Range("Customer_Name").Column();
    const int32_t m = sht.Range("Monthly_Area").RowsCount();
    sht.Cells(k, c).setValue(Variant(row.mill));
    sht.Cells(k, c + 4).setValue(Variant(reports::sales::CellText(row.percent, "")));
    if (!summaryFlag_) {
        sht.Cells(k + m, c).setValue(Variant(row.mill + " Payments"));
        sht.Cells(k + 2 * m, c).setValue(Variant(row.mill + " Remaining"));
    }
    AddMillName(row.mill);
    ++allocations_->at;
}

// The payments go in row k+m: January to December in the twelve columns from Customer_Name's
// column +5, and the IsRealMill flag at +2. For a mill not flagged "Y", the formula at +4 is
// emptied. The mill name goes on row k only when an allocation has not already put one there.
void Report_RetailSales::PopulateMillPayment(workbook::Worksheet& sht, int32_t k) {
    if (!payments_ || payments_->atEnd()) return;
    const MillRow& row = payments_->rows[payments_->at];
    const int32_t c = sht.Range("Customer_Name").Column();
    const int32_t m = sht.Range("Monthly_Area").RowsCount();
    sht.Cells(k + m, c).setValue(Variant(row.mill + " Payments"));
    sht.Cells(k + 2 * m, c).setValue(Variant(row.mill + " Remaining"));
    if (millText(sht.Cells(k, c).Value()).empty()) sht.Cells(k, c).setValue(Variant(row.mill));
    for (int n = 1; n <= 12; ++n)
        sht.Cells(k + m, c + 4 + n).setValue(Variant(reports::sales::CellText(row.amounts[size_t(n - 1)], "")));
    sht.Cells(k + m, c + 2).setValue(Variant(row.isRealMill));
    if (row.isRealMill != "Y") sht.Cells(k + m, c + 4).setFormula("");
    AddMillName(row.mill);
    ++payments_->at;
}

// Returns the row where the engine continues, below the mill rows this adds: one row per mill,
// starting two rows below the retailer's row.
int32_t Report_RetailSales::CustomAfterRow(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&,
                                           int32_t& lCustomerRow, int32_t& nCols, int32_t ReportOptions,
                                           const std::string& CustomerName, const std::string&) {
    try {
        // The monthly sales workbook gets no mill rows, but the name is still kept for the order
        // test below.
        if (ReportOptions == 0) {
            lastCustomerName_ = CustomerName;
            return lCustomerRow;
        }
        const int32_t r = lCustomerRow;
        const int32_t h = sht.Range("Copy_Area").RowsCount();
        const workbook::Range monthly = sht.Range("Monthly_Area");
        const int32_t M = monthly.Column(), m = monthly.RowsCount();
        // Rows are counted in whole blocks of h; when the page is full, a manual break goes on row
        // r-1, above the retailer's row, and the count starts again.
        if (rowsOnPage_ >= rowsPerPage_) {
            sht.Rows(r - 1).setPageBreak(workbook::xl::PageBreakManual);
            rowsOnPage_ = 0;
        }
        // The end text goes one column past the last report column, on the retailer's row.
        sht.Cells(r, nCols + 1).setValue(Variant(endText_));
        rowsOnPage_ += h;
        // The mill rows' January formulas name the template's monthly row; they are made to
        // name this retailer's, then filled across the twelve months.
        const std::string searched = reports::sales::ColumnLetters(M) + "$" + std::to_string(monthly.Row());
        // Example: with Monthly_Area in column F on row 9 and the retailer on row 40, "F$9"
        // becomes "F$41" in each of the m rows from 42; only the first match in a formula is
        // replaced.
        const std::string replacement = reports::sales::ColumnLetters(M) + "$" + std::to_string(r + 1);
        for (int32_t i = 0; i < m; ++i) {
            workbook::Range cell = sht.Cells(r + 2 + i, M);
            const std::string formula = cell.Formula();
            const size_t at = formula.find(searched);
            if (at == std::string::npos) continue;
            cell.setFormula(formula.substr(0, at) + replacement + formula.substr(at + searched.size()));
        }
        // The rewritten January formulas are copied across twelve columns, January to December.
        if (m > 0) sht.Range(sht.Cells(r + 2, M), sht.Cells(r + 1 + m, M + 11)).FillRight();
        // The cursors only move forward, which finds every row only while names rise. A name not
        // above the previous one, such as a section starting again at the top of the alphabet or
        // the same retailer repeated, sends both cursors back to their first row.
        if (lastCustomerName_ >= CustomerName) {
            if (allocations_) allocations_->at = 0;
            if (payments_) payments_->at = 0;
        }
        int32_t k = r + 2;
        // Merges this retailer's allocation and payment rows by mill name, one sheet row per step.
        // Example: allocations Alpha, Gamma and payments Beta, Gamma give Alpha (allocation), then
        // Beta (payment), then Gamma with both on one row.
        for (;;) {
            if (MillRowsExhausted()) break;
            const auto [aRetailer, aMill] = SeekRetailerRow(allocations_.get(), CustomerName);
            const auto [pRetailer, pMill] = SeekRetailerRow(payments_.get(), CustomerName);
            // A match needs the exact name; SeekRetailerRow compares upper-cased names only to
            // decide where to stop.
            const bool aMatch = aRetailer == CustomerName && (allocations_ && !allocations_->atEnd());
            const bool pMatch = pRetailer == CustomerName && (payments_ && !payments_->atEnd());
            if (!aMatch && !pMatch) break;
            if (aMatch && !pMatch) {
                PopulateMillAllocation(sht, k);
            } else if (aMatch && pMatch) {
                if (basic::UCase(aMill) < basic::UCase(pMill) && !aMill.empty()) {
                    PopulateMillAllocation(sht, k);
                } else if (pMill == aMill && !aMill.empty()) {
                    PopulateMillAllocation(sht, k);
                    PopulateMillPayment(sht, k);
                } else if (!pMill.empty()) {
                    PopulateMillPayment(sht, k);
                } else {
                    // A payment row without a mill name: it is written like any payment row, so
                    // both results keep moving and the walk ends.
                    PopulateMillPayment(sht, k);
                }
            } else {
                PopulateMillPayment(sht, k);
            }
            ++k;
        }
        lastCustomerName_ = CustomerName;
        // Both lCustomerRow and the return value carry the row after the last mill row.
        lCustomerRow = k;
        return k;
    } catch (...) { basic::Reraise("[Report_RetailSales_CustomAfterRow]"); }
}

// Always returns 1. With options 1 the accrual section starts h-1 rows above the next block row:
// next row 60 and h 4 give 57, headed on 56. The row PopulateSectionTotals moves is sectionRow_,
// not lNextCustomerRow. With options 0, sectionRow_ is the row h+1 above (55 here), whose cells
// serve as the pattern for the subtotal row.
int32_t Report_RetailSales::CustomEndOfSection(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                               clsGeneratorState&, int32_t& lFirstCustomerRow,
                                               int32_t& lNextCustomerRow, int32_t& nCols, int32_t ReportOptions,
                                               const std::string& sLabel) {
    const int32_t h = sht.Range("Copy_Area").RowsCount();
    if (ReportOptions == 1) {
        sectionRow_ = lNextCustomerRow - h + 1;
        PopulateSectionTotals(sht, oGenFormat, lFirstCustomerRow, sectionRow_, nCols, 1, sLabel);
        lFirstCustomerRow = lNextCustomerRow;
    } else {
        sectionRow_ = lNextCustomerRow - h - 1;
        if (sectionRow_ > 0)
            PopulateSectionTotals(sht, oGenFormat, lFirstCustomerRow, lNextCustomerRow, nCols, 0, sLabel);
    }
    return 1;
}

// Unlike a section, the last accrual section starts at lNextCustomerRow itself and moves it on.
void Report_RetailSales::CustomEndOfReport(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                           clsGeneratorState&, int32_t& lFirstCustomerRow, int32_t& lNextCustomerRow,
                                           int32_t& nCols, int32_t ReportOptions, const std::string& sLabel) {
    const int32_t h = sht.Range("Copy_Area").RowsCount();
    if (ReportOptions == 1) {
        PopulateSectionTotals(sht, oGenFormat, lFirstCustomerRow, lNextCustomerRow, nCols, 1, sLabel);
        lFirstCustomerRow = lNextCustomerRow;
        // Both versions go through Val, so the test is numeric: 12.0 or later.
        if (basic::Val("12.0") <= basic::Val(gAppSetting().ExcelVersion())) oGenFormat.HideBlankLines();
    } else {
        // An empty work table leaves no group to total (the engine then hands over row 1).
        sectionRow_ = lNextCustomerRow - h - 1;
        if (sectionRow_ > 0)
            PopulateSectionTotals(sht, oGenFormat, lFirstCustomerRow, lNextCustomerRow, nCols, 0, sLabel);
    }
}

// Names match without regard to case and keep the spelling first met; the index is the name's
// position counted from 1.
void Report_RetailSales::AddMillName(const std::string& name) {
    try {
        const std::string key = basic::UCase(name);
        if (millIndex_.count(key)) return;
        millNames_.push_back(name);
        millIndex_[key] = millNames_.size();
    } catch (...) { basic::Reraise("[Report_RetailSales_AddMillName]"); }
}

// With q = nextRow, mode 1 writes a header on row q-1 and n mill names from row q+1. Outside the
// summary it adds n "Payments" rows from q+v+1 and n "Remaining" rows from q+2v+1. With no mills
// it writes nothing and leaves both rows as they are.
void Report_RetailSales::PopulateSectionTotals(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                               int32_t& firstRow, int32_t& nextRow, int32_t& nCols, int32_t mode,
                                               const std::string& label) {
    const int32_t F = firstRow, q = nextRow;
    const std::string group = GroupName(label);
    if (mode == 1) {
        const int32_t n = int32_t(millNames_.size());
        if (n == 0) return;
        const int32_t c = sht.Range("Customer_Name").Column();
        const workbook::Range monthly = sht.Range("Monthly_Area");
        const int32_t M = monthly.Column(), v = monthly.RowsCount();
        const std::string top = std::to_string(F), below = std::to_string(q - 2);
        sht.Cells(q - 1, c).setValue(Variant("Mill Accrual Allocations " + group));
        sht.Cells(q - 1, c + 2).setValue(Variant(label));
        // Example with F 10 and q 57: "=SUMIF($C10:$C55,$C56,E10:E55)", which adds up the group
        // rows whose column C holds the label; filled right, the next cells sum F, G and so on.
        sht.Cells(q - 1, M).setFormula("=SUMIF($C" + top + ":$C" + below + ",$C" + std::to_string(q - 1) + ",E" + top +
                                       ":E" + below + ")");
        sht.Range(sht.Cells(q - 1, M), sht.Cells(q - 1, M + 11)).FillRight();
        for (int32_t i = 1; i <= n; ++i) {
            const std::string& name = millNames_[size_t(i - 1)];
            sht.Cells(q + i, c).setValue(Variant(name));
            if (!summaryFlag_) {
                sht.Cells(q + v + i, c).setValue(Variant(name + " Payments"));
                sht.Cells(q + 2 * v + i, c).setValue(Variant(name + " Remaining"));
            }
        }
        // Each block of names is sorted in column 1 alone, so the mills come out alphabetically
        // whatever order they were met in.
        sht.Range(sht.Cells(q + 1, 1), sht.Cells(q + n, 1)).Sort();
        if (!summaryFlag_) {
            sht.Range(sht.Cells(q + v + 1, 1), sht.Cells(q + v + n, 1)).Sort();
            sht.Range(sht.Cells(q + 2 * v + 1, 1), sht.Cells(q + 2 * v + n, 1)).Sort();
        }
        const std::string jan = reports::sales::ColumnLetters(M), dec = "$" + reports::sales::ColumnLetters(M + 11);
        // For one sum row, over the group's rows F..q-2, adds the January cells of the rows whose
        // column A holds this row's name; filled right, it covers every month.
        auto millSum = [&](int32_t row) {
            return "=SUMIF($A$" + top + ":" + dec + "$" + below + ",$A" + std::to_string(row) + "," + jan + "$" + top +
                   ":" + jan + "$" + below + ")";
        };
        // A sum row whose name cell is empty would add up every unnamed cell of the group (the
        // end dates among them); it keeps what the block holds.
        auto sumRows = [&](int32_t first) {
            for (int32_t j = 0; j <= n; ++j) {
                if (millText(sht.Cells(first + j, 1).Value()).empty()) continue;
                sht.Cells(first + j, M).setFormula(millSum(first + j));
                sht.Range(sht.Cells(first + j, M), sht.Cells(first + j, M + 11)).FillRight();
            }
        };
        // The allocation block gets sums from its first row q and, outside the summary, so does
        // the Payments block; the Remaining rows get no formula here.
        sumRows(q);
        if (!summaryFlag_) sumRows(q + v);
        if (v > 1) {
            // Empties two twelve-column spans, 26 and 38 columns right of January, beside the rows
            // between the blocks.
            sht.Range(sht.Cells(q + 1, M + 26), sht.Cells(q + v - 1, M + 37)).Clear();
            if (!summaryFlag_) sht.Range(sht.Cells(q + v + 1, M + 38), sht.Cells(q + 2 * v - 1, M + 49)).Clear();
        }
        // Example with n 3 and q 57: 62 in the summary, 71 otherwise. When called from
        // CustomEndOfSection, this value lands in sectionRow_.
        nextRow = summaryFlag_ ? q + n + 2 : q + 3 * n + 5;
        return;
    }
    // The subtotal row q-1 follows row d column by column. A text cell gives "Subtotal <group>" in
    // column 1 and copies the text into column 5, the key the SUMIFs match. A SUM formula or a
    // number gives a SUMIF over F..d: column 7 with F 10, d 55 and q 60 gives
    // "=SUMIF($E10:$E55,$E59,G10:G55)". Any other formula writes nothing.
    const int32_t d = sectionRow_;
    if (d > 0) {
        for (int32_t i = 1; i <= nCols; ++i) {
            const std::string t = basic::Trim(sht.Cells(d, i).Formula());
            const bool number = !t.empty() && basic::IsNumeric(Variant(t));
            workbook::Range target = sht.Cells(q - 1, i);
            if ((t.empty() || t[0] != '=') && !number) {
                if (i == 1) target.setValue(Variant("Subtotal " + group));
                if (i == 5) target.setValue(Variant(t));
            } else if (basic::InStr(t, "SUM", basic::vbTextCompare) > 0 || number) {
                const std::string col = reports::sales::ColumnLetters(i);
                target.setFormula("=SUMIF($E" + std::to_string(F) + ":$E" + std::to_string(d) + ",$E" +
                                  std::to_string(q - 1) + "," + col + std::to_string(F) + ":" + col + std::to_string(d) + ")");
            }
            target.Font().setBold(true);
            target.setNumberFormat(sht.Cells(d, i).NumberFormat());
        }
    }
    oGenFormat.SetRangeBottomBorders(q - 1, 1, q - 1, nCols, sht.Cells(q, 1).Font().Color(), true);
    firstRow = q;
    // A fresh copy of Copy_Area goes at q. Both firstRow and nextRow end at the row CopyRange
    // returns, and column 8 of the row above it is emptied.
    nextRow = oGenFormat.CopyRange(sht.Range("Copy_Area"), q);
    sht.Cells(nextRow - 1, 8).setValue(Variant(std::string()));
    firstRow = nextRow;
}
