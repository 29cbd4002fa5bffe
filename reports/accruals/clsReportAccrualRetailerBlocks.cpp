// The retailer accrual report's detail statement and the block writers both statements call:
// the plan lines, the quarterly payments and sales, the prior year's sales, the mills with
// their share of the payments, and the two cell writers.
#include <cmath>

#include "common/FrameWork.h"
#include "common/Numbers.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "reports/ExcelGeneric.h"
#include "reports/accruals/AccrualBlocks.h"
#include "reports/accruals/AccrualCells.h"
#include "reports/accruals/AccrualRules.h"
#include "reports/accruals/clsReportAccrualRetailer.h"

using basic::Variant;

namespace cells = accruals::cells;

// The Populate methods below copy, delete and write cells through sheet_ and format_, so they fill
// whichever sheet was set here last; each call binds a fresh format helper to the new sheet.
void clsReportAccrualRetailer::setTargetSheet(std::shared_ptr<workbook::Worksheet> sheet) {
    sheet_ = std::move(sheet);
    format_ = std::make_shared<clsExcelWorksheetFormat>();
    format_->setTargetWorksheet(sheet_);
}

// Gives each plan record one copy of the template block. It writes the heading cells and block
// number, then the payments, sales, mills, prior-year sales and expiration date, and last the plan
// lines, whose rows are shifted by any rows inserted among the mills.
void clsReportAccrualRetailer::PopulateAccrualDetail() {
    try {
        // Offsets from the name row: with nameRow 5 and quarterRow 12, dQuarter is 7, so a block
        // starting at row 40 has its quarters at row 47.
        const int32_t dPrior = g_.priorRow - g_.nameRow, dAccrual = g_.accrualRow - g_.nameRow,
                      dMill = g_.millRow - g_.nameRow, dQuarter = g_.quarterRow - g_.nameRow,
                      dExpiration = g_.expirationRow - g_.nameRow;
        // The mills fill the rows from the first mill down to the row above the plan lines'
        // headings; the plan lines the rows down to the one above the customer's number.
        const int32_t lastMill = dAccrual - 2, lastLine = g_.areaRows - 2;
        const std::string table = accrualWorkTable(0, 0);
        auto rs = gDB().DBExec()->RunSQLReturnRS_RW("SELECT * FROM " + table);
        cells::moveFirst(*rs);
        const workbook::Range shape = copyShape();
        // l is where the next block starts, n numbers the blocks from 1, and L is the row after
        // the block just copied.
        int32_t l = g_.nameRow, n = 0, L = 0;
        while (!rs->EOF_()) {
            const int32_t planID = cells::longOf(rs->Fields("ID").Value());
            const int32_t regionID = cells::longOf(rs->Fields("RegionID").Value());
            L = format_->CopyRange(shape, l, true, 0, 0);
            cell(l, g_.nameColumn).setValue(rs->Fields("RegionName").Value());
            cell(l + 2, g_.nameColumn).setValue(rs->Fields("FTM").Value());
            cell(l + 3, g_.nameColumn).setValue(rs->Fields("RSM").Value());
            cell(l + 4, g_.nameColumn).setValue(rs->Fields("Description").Value());
            cell(l + g_.areaRows - 1, g_.areaColumn).setValue(Variant(++n));
            // Counts the rows KeepRowInBlock adds in this block; the count from the mills is added
            // to the plan lines' rows on the next call and then to L.
            inserted_ = 0;
            PopulatePayments(regionID, l + dQuarter);
            PopulateSales(regionID, l + dQuarter, 0);
            PopulateMillAllocationPercent(planID, regionID, l + dMill, l + lastMill);
            PopulatePriorYearSales(regionID, l + dPrior);
            PopulateExpirationDate(regionID, l + dExpiration);
            // PopulateDetail advances the recordset past this plan's lines and stops on the next
            // plan's first record, so the loop has no MoveNext and each plan's lines must be
            // adjacent in the work table.
            PopulateDetail(*rs, regionID, planID, l, l + dAccrual + inserted_, l + lastLine + inserted_);
            L += inserted_;
            l = L;
            // After the last plan, the rows at L below the final block lose their page break and
            // the shape's range there is deleted.
            if (rs->EOF_()) {
                sheet_->Rows(L).setPageBreak(workbook::xl::PageBreakNone);
                format_->DeleteRange(shape, L);
            }
        }
        // Stops two columns short of the area's last column, which the summary statement includes.
        state_->setLastColumn(g_.areaColumn + g_.areaColumns - 3);
        state_->setLastRow(L - 1);
        rs->Close();
        dropWorkTables();
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_PopulateAccrualDetail]"); }
}

// Writes one row per line of the current plan, starting at firstRow and moving the recordset on
// after each. It returns on the first record of another region or plan, or at the end, which is
// where the caller's loop resumes.
void clsReportAccrualRetailer::PopulateDetail(ado::Recordset& rs, int32_t regionID, int32_t planID, int32_t blockRow,
                                              int32_t firstRow, int32_t lastRow) {
    try {
        const int32_t d = g_.accrualColumn;
        int32_t r = firstRow;
        // The row handed to KeepRowInBlock is blockRow + copyRows + inserted_ plus the accrual
        // offset: with blockRow 40, copyRows 30, 2 rows inserted and an offset of 15 it is 87;
        // only column d + 7 is named for it.
        for (;;) {
            // A plan with more lines than the block prepares gets rows of its own inside the block,
            // with the total's formula of the fresh block below, still as the template has it.
            accruals::KeepRowInBlock(*sheet_, r, lastRow, inserted_, {d + 7},
                                     blockRow + g_.copyRows + inserted_ + (g_.accrualRow - g_.nameRow));
            cell(r, d).setValue(cells::formatted(rs("Group I LineAmount"), "#,###"));
            cell(r, d + 1).setValue(ExcelGeneric::FormatValue(rs("Group I Factor"), "#.0#%"));
            cell(r, d + 2).setValue(cells::formatted(rs("Group II LineAmount"), "#,###"));
            cell(r, d + 3).setValue(ExcelGeneric::FormatValue(rs("Group II Factor"), "#.0#%"));
            cell(r, d + 4).setValue(cells::formatted(rs("Group III LineAmount"), "#,###"));
            cell(r, d + 5).setValue(cells::formatted(rs("Group IV LineAmount"), "#,###"));
            // The cell's value is whatever SetRangeAlternateFormat returns after picking one of
            // the two formats for that cell.
            cell(r, d + 6).setValue(Variant(ExcelGeneric::SetRangeAlternateFormat(cell(r, d + 6), rs("Group IV Factor"),
                                                                                  "#,###", "#.0#%", "")));
            SetCheckedValue(r, d + 7, rs("Group Total"), "#,###", cells::kCurrency);
            rs.MoveNext();
            if (rs.EOF_()) return;
            if (cells::longOf(rs("RegionID")) != regionID || cells::longOf(rs("ID")) != planID) return;
            ++r;
        }
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_PopulateDetail]"); }
}

// Lists the plan's real mills in the block with their share of the payments. The payments total is
// first checked against the quarters, then each share is written as a formula over the shares'
// sum, which goes in the row above the first mill.
void clsReportAccrualRetailer::PopulateMillAllocationPercent(int32_t planID, int32_t regionID, int32_t firstMillRow,
                                                             int32_t lastMillRow) {
    try {
        // Each allocation payment's adjustments are summed before the join, so a payment with
        // several adjustments counts its own amount once.
        const char* const paidSQL =
            "SELECT m.MillName, CASE WHEN (ISNULL(m.Attributes, 0) & 0x1) = 0 THEN 'Y' ELSE 'N' END AS IsRealMill, "
            "SUM(ap.RebateAmt) AS AllocationAmount, SUM(aA.AdjAmt) As AdjustmentAmount FROM RetailMillAllocPayment AS ap "
            "LEFT JOIN RetailerRegionPayment AS p ON ap.RetailerRegionPaymentID = p.RetailerRegionPaymentID "
            "LEFT JOIN Mill AS m ON ap.MillID = m.MillID "
            "LEFT JOIN (SELECT RetailMillAllocPaymentID, SUM(AdjAmt) AS AdjAmt FROM RetailMillAllocAdjust "
            "GROUP BY RetailMillAllocPaymentID) AS aA ON aA.RetailMillAllocPaymentID = ap.RetailMillAllocPaymentID "
            "WHERE p.RetailerRegionID = @RegionIDInput AND p.PeriodEndDate > convert(datetime,@StartDate) AND "
            "p.PeriodStartDate < convert(datetime,@EndDate) GROUP BY m.MillName, "
            "CASE WHEN (ISNULL(m.Attributes, 0) & 0x1) = 0 THEN 'Y' ELSE 'N' END ORDER BY m.MillName";
        accruals::MillLists mills = accruals::OpenMillLists(planID, regionID, paidSQL, startDate_, endDate_);

        // The block's payments total: replaced, in red, by the quarters' sum when it differs, and
        // the shares are computed from the total that stands in the cell.
        const int32_t t = firstMillRow + (g_.totalRow - g_.millRow), tc = g_.totalColumn;
        Variant total = FrameWork::ConvertType(cell(t, tc).Value(), cells::kCurrency);
        // The quarters as PopulatePayments lays them out: the four rows above the total in the
        // summary layout, else the four columns to its left.
        const workbook::Range quarters =
            summaryLayout_ ? format_->ToRange(t - 4, tc, t - 1, tc) : format_->ToRange(t, tc - 4, t, tc - 1);
        const Variant sum = ExcelGeneric::AddValues(quarters, cells::kCurrency);
        // Compared after rounding to cents: a cell of 1000.004 against a sum of 1000 is kept.
        if (std::round(basic::CDbl(total) * 100) / 100 != basic::CDbl(sum)) {
            cell(t, tc).setValue(sum);
            cell(t, tc).Font().setColor(255);
            total = sum;
        }

        struct MillLine {
            std::string name;
            Variant share, percent;
        };
        std::vector<MillLine> lines;
        double shareSum = 0;
        std::string name;
        Variant share, percent;
        bool real = true;
        while (GetNextMillAllocation(*mills.plan, *mills.paid, total, name, share, percent, real)) {
            // A mill that is not real gets no row and adds nothing to shareSum.
            if (!real) continue;
            lines.push_back({name, share, percent});
            shareSum += basic::CDbl(share);
        }
        const int32_t mc = g_.millColumn;
        int32_t r = firstMillRow;
        // With shares 300 and 100 the sum cell holds 400 and the two formulas give 0.75 and 0.25;
        // rows KeepRowInBlock adds here are counted in inserted_.
        for (const auto& line : lines) {
            accruals::KeepRowInBlock(*sheet_, r, lastMillRow, inserted_);
            cell(r, mc).setValue(Variant(line.name));
            // Each share over the shares' sum; with nothing paid every share is 0.
            if (shareSum == 0)
                cell(r, mc + 1).setValue(Variant(0));
            else
                cell(r, mc + 1).setFormula("=" + basic::CStr(line.share) + "/" + address(firstMillRow - 1, mc));
            if (summaryLayout_) cell(r, mc + 2).setValue(ExcelGeneric::FormatValue(line.percent, "#.0#%"));
            ++r;
        }
        if (shareSum != 0) cell(firstMillRow - 1, mc).setValue(Variant(basic::Currency::fromDouble(shareSum)));
        mills.Close();
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_PopulateMillAllocationPercent]"); }
}

// Copies accruals::NextMillAllocation's result into the out-parameters, passing the total as a
// double, and returns its result unchanged.
bool clsReportAccrualRetailer::GetNextMillAllocation(ado::Recordset& plan, ado::Recordset& paid,
                                                     const Variant& totalPayments, std::string& millName,
                                                     Variant& paidShare, Variant& planPercent, bool& realMill) {
    accruals::MillAllocation mill;
    const bool more = accruals::NextMillAllocation(plan, paid, basic::CDbl(totalPayments), true, mill);
    millName = mill.name;
    paidShare = mill.paidShare;
    planPercent = mill.planPercent;
    realMill = mill.realMill;
    return more;
}

// Writes the region's four quarterly payments as currency from the procedure's first row; with no
// row the cells stay as the template has them. In the summary layout each quarter's adjustments
// and then credits are also added into the column two left of quarterColumn.
void clsReportAccrualRetailer::PopulatePayments(int32_t regionID, int32_t row) {
    try {
        // The summary gives steps (1, 0), so Q3 goes to row + 2 in column c; otherwise (0, 1) puts
        // it at column c + 2 on the same row.
        const int32_t rowStep = summaryLayout_ ? 1 : 0, columnStep = 1 - rowStep;
        auto rs = gDB().DBExec()->RunSPReturnRS("ReportRetailerAccrualPayment",
                                                accruals::QuarterParameters(regionID, startDate_, endDate_));
        cells::moveFirst(*rs);
        if (!rs->EOF_()) {
            const int32_t c = g_.quarterColumn;
            for (int k = 0; k < 4; ++k)
                cell(row + k * rowStep, c + k * columnStep).setValue(FrameWork::ConvertType((*rs)("Q" + std::to_string(k + 1) + "Payments"), cells::kCurrency));
            if (summaryLayout_)
                for (const char* kind : {"Adjustments", "Credits"})
                    for (int k = 0; k < 4; ++k)
                        AccumulateValue(row + k, c - 2, (*rs)("Q" + std::to_string(k + 1) + kind), "#,###", cells::kCurrency);
        }
        rs->Close();
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_PopulatePayments]"); }
}

// With a non-zero priorYear both dates move back one year and the quarters go to the column two
// left of salesColumn, one row per quarter when the layout steps by rows. Otherwise they follow
// the payments' layout from the sales row.
void clsReportAccrualRetailer::PopulateSales(int32_t regionID, int32_t row, int32_t priorYear) {
    try {
        const int32_t rowStep = summaryLayout_ ? 1 : 0, columnStep = 1 - rowStep;
        std::string start = startDate_, end = endDate_;
        if (priorYear != 0) {
            auto back = [](const std::string& text) {
                return basic::CStr(Variant(basic::DateAdd("yyyy", -1, basic::CDate(Variant(text)))));
            };
            start = back(start);
            end = back(end);
        }
        auto rs = gDB().DBExec()->RunSPReturnRS("ReportRetailerAccrualSales", accruals::QuarterParameters(regionID, start, end));
        cells::moveFirst(*rs);
        // As the payments: nothing is written when the procedure gives no row.
        if (!rs->EOF_()) {
            const int32_t sc = g_.salesColumn, sr = row + (g_.salesRow - g_.quarterRow);
            for (int k = 0; k < 4; ++k) {
                const Variant value = (*rs)("Q" + std::to_string(k + 1) + "Sales");
                if (priorYear == 0)
                    cell(sr + k * rowStep, sc + k * columnStep).setValue(value);
                else
                    cell(sr + k * rowStep, sc - 2).setValue(value);
            }
        }
        rs->Close();
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_PopulateSales]"); }
}

// Sums the sales of the region and of every region whose parent it is, between the year bounds
// dateUtil_ gives for the end date, each moved back a year in the SQL. Sales with either of two
// attribute bits set are left out.
void clsReportAccrualRetailer::PopulatePriorYearSales(int32_t regionID, int32_t row) {
    try {
        const basic::Date end = basic::CDate(Variant(endDate_));
        std::string sql =
            "SELECT SUM(a.retailerregionsalesamt) AS Amount FROM (SELECT rr.retailerregiondesc, d.distributorregionname, "
            "s.retailerregionsalesdate, s.retailerregionsalesamt, p.productdesc FROM retailerregionsales AS s "
            "LEFT JOIN distributorretailerregion AS dr ON dr.distroretailid=s.distroretailid "
            "LEFT JOIN retailerregion AS rr ON rr.retailerregionid=dr.retailerregionid "
            "LEFT JOIN distributorregion AS d ON d.distributorregionid=dr.distributorregionid "
            "LEFT JOIN product AS p ON p.producttypeid=s.producttypeid "
            "WHERE s.retailerregionsalesdate BETWEEN DATEADD(yy, -1, convert(datetime,@StartDate)) AND "
            "DATEADD(yy, -1, convert(datetime,@EndDate)) AND (ISNULL(s.Attributes, 0) & (CAST(0x1000 AS INT) | "
            "CAST(0x4000 AS INT))) = 0 AND dr.distroretailid in (select distinct distroretailid From "
            "distributorretailerregion Where retailerregionid in (select distinct retailerregionid From RetailerRegion "
            "where retailerregionid = @RegionIDInput or retailerregionparentid = @RegionIDInput))) AS a";
        sql = basic::Replace(sql, "@RegionIDInput", util_.SQLFormatNumber(Variant(regionID), false));
        sql = basic::Replace(sql, "@StartDate", util_.SQLFormatChar(Variant(dateUtil_.GetYearStart(end)), false));
        sql = basic::Replace(sql, "@EndDate", util_.SQLFormatChar(Variant(dateUtil_.GetYearEnd(end)), false));
        auto rs = gDB().DBExec()->ExecSimpleSQL(sql, false);
        cells::moveFirst(*rs);
        // A SUM without GROUP BY returns one row even when nothing matches, so the cell is then
        // written with the NULL sum.
        if (!rs->EOF_()) cell(row, g_.priorColumn).setValue((*rs)("Amount"));
        rs->Close();
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_PopulatePriorYearSales]"); }
}

void clsReportAccrualRetailer::SetCheckedValue(int32_t row, int32_t column, const Variant& value,
                                               const std::string& format, int32_t typeCode) {
    accruals::SetCheckedValue(cell(row, column), value, format, typeCode);
}

// PopulatePayments calls this for adjustments and then credits on the same cells, and the summary
// calls it for the Group IV product.
void clsReportAccrualRetailer::AccumulateValue(int32_t row, int32_t column, const Variant& value,
                                               const std::string& /*format*/, int32_t typeCode) {
    accruals::AddSignedValue(*sheet_, row, column, value, typeCode);
}
