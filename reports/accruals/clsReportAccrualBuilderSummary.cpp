// The builder accrual report's summary workbook: plan blocks filling the pages, a "Report
// Summary" block after the last with the sums, weighted factors and the mills' shares, and one
// workbook per FTM or RSM when sorted by them.
#include "common/FrameWork.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "reports/ExcelGeneric.h"
#include "reports/accruals/AccrualBlocks.h"
#include "reports/accruals/AccrualCells.h"
#include "reports/accruals/AccrualRules.h"
#include "reports/accruals/clsReportAccrualBuilder.h"

using basic::Variant;

namespace cells = accruals::cells;

using cells::kDollarFormat;
using cells::kPercentFormat;
using cells::kWholeFormat;

void clsReportAccrualBuilder::PopulateAccrualSummary(const std::string& sTemplateDir, IReportCriteria& fCaller) {
    try {
        const int32_t oAverage = g_.averageRow - g_.nameRow, oFloors = g_.floorsRow - g_.nameRow,
                      oMill = g_.millRow - g_.nameRow, oQuarter = g_.quarterRow - g_.nameRow,
                      oExpiration = g_.expirationRow - g_.nameRow;
        const int32_t H = g_.areaRows;
        // With pageRows 120 and H 28, four blocks fit on a page. With H 0, perPage is 0 and every
        // block starts a new page.
        const int32_t perPage = H > 0 ? g_.pageRows / H : 0;
        // The ";;;" format hides whatever cell D1 holds.
        sheet().Cells(1, 4).setNumberFormat(";;;");
        const accruals::SortChoice sort = accruals::SummarySort(fCaller);
        // Without a grouping column, the whole run is one workbook.
        if (sort.groupColumn.empty()) perGroup_ = false;
        millAccrualOffset_ = accruals::MillAccrualOffset();

        const std::string table = accrualWorkTable(1, sort.orderBy);
        auto rs = gDB().DBExec()->RunSQLReturnRS_RW("SELECT * FROM " + table);
        cells::moveFirst(*rs);
        // The first group's FTM or RSM, compared against each later row.
        if (!sort.groupColumn.empty() && !rs->EOF_()) groupText_ = cells::textOf((*rs)(sort.groupColumn));

        // k counts blocks on the current page. m is the current block's top row, and l is the row
        // returned by the last copy.
        int32_t k = 0, l = 0, m = g_.nameRow, lastInserted = 0;
        while (!rs->EOF_()) {
            const int32_t planID = cells::longOf((*rs)("ID"));
            const int32_t regionID = cells::longOf((*rs)("RegionID"));

            // A new FTM or RSM: the group's summary, its workbook saved, the next from the template.
            if (!sort.groupColumn.empty() && cells::textOf((*rs)(sort.groupColumn)) != groupText_) {
                const int32_t inserted = PopulateSubtotals(m, k >= perPage);
                book_.state().setLastColumn(g_.areaColumn + g_.areaColumns - 1);
                // millTable_ and millIndex_ are not reset here, so the next group's summary again
                // lists every mill met so far.
                book_.state().setLastRow(m + H - 2 + inserted);
                CloseWorkBook(fCaller);
                OpenWorkBook(sTemplateDir);
                sheet().Cells(1, 4).setNumberFormat(";;;");
                m = g_.nameRow;
                groupText_ = cells::textOf((*rs)(sort.groupColumn));
                k = 0;
            }

            // The detail passes true to CopyRange here instead of false.
            l = book_.format().CopyRange(copyShape(), m, false, 0, 0);
            // With perPage 4, the fifth block starts a new page and k restarts from 1.
            if (k >= perPage) {
                sheet().Rows(m).setPageBreak(workbook::xl::PageBreakManual);
                k = 0;
            }
            ++k;

            cell(m, g_.nameColumn).setValue((*rs)("RegionName"));
            cell(m + 2, g_.nameColumn).setValue((*rs)("FTM"));
            cell(m + 3, g_.nameColumn).setValue((*rs)("RSM"));
            cell(m + 4, g_.nameColumn).setValue((*rs)("Description"));
            cell(m + oAverage, g_.averageColumn).setValue(cells::formatted((*rs)("EWP_Average"), kWholeFormat));
            const int32_t g = m + oFloors, F = g_.floorsColumn;
            auto factor = [&](const char* field) { return FrameWork::ConvertType((*rs)(field), cells::kDouble); };
            cell(g, F).setValue(cells::formatted((*rs)("Group I LineAmount"), kWholeFormat));
            // Group I's factor gets kDollarFormat as its third format; group II's gets "".
            cell(g, F + 1).setValue(Variant(ExcelGeneric::SetRangeAlternateFormat(cell(g, F + 1), factor("Group I Factor"),
                                                                                  kWholeFormat, kPercentFormat, kDollarFormat)));
            cell(g, F + 2).setValue(cells::formatted((*rs)("Group II LineAmount"), kWholeFormat));
            cell(g, F + 3).setValue(Variant(ExcelGeneric::SetRangeAlternateFormat(cell(g, F + 3), factor("Group II Factor"),
                                                                                  kWholeFormat, kPercentFormat, "")));
            cell(g, F + 4).setValue(cells::formatted((*rs)("Group III LineAmount"), kWholeFormat));
            // Group IV shows its amount times its factor at F+5, added as currency. F+6 is left as
            // the template has it.
            const double groupIV = cells::doubleOf((*rs)("Group IV LineAmount")) * cells::doubleOf((*rs)("Group IV Factor"));
            accruals::AddSignedValue(sheet(), g, F + 5, Variant(basic::Currency::fromDouble(groupIV)), cells::kCurrency);
            cell(g, F + 7).setValue(cells::formatted((*rs)("Group Total"), kWholeFormat));

            inserted_ = 0;
            PopulateSales(regionID, m + oQuarter);
            PopulatePayments(regionID, m + oQuarter);
            // The mills may grow the block only up to its second-to-last row; beyond that, rows
            // are inserted.
            PopulateMillAllocationPercent(planID, regionID, m + oMill, m + H - 2);
            // Must follow the mills, because it reads their names back from the sheet.
            PopulateMillSubtotals(m);
            PopulatePriorYearSales(regionID, m + oAverage + 1);
            PopulateExpirationDate(regionID, m + oExpiration);
            l += inserted_;

            m = l;
            rs->MoveNext();
            // The last group's summary goes directly below the last block, at l.
            if (rs->EOF_()) lastInserted = PopulateSubtotals(l, k >= perPage);
        }
        book_.state().setLastColumn(g_.areaColumn + g_.areaColumns - 1);
        book_.state().setLastRow(l + H - 2 + lastInserted);
        rs->Close();
        workTables_.clear();
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_PopulateAccrualSummary]"); }
}

int32_t clsReportAccrualBuilder::PopulateSubtotals(int32_t row, bool pageBreak) {
    try {
        const int32_t a = row;
        if (pageBreak) sheet().Rows(a).setPageBreak(workbook::xl::PageBreakManual);
        cell(a, g_.nameColumn).setValue(Variant("Report Summary"));
        const int32_t R0 = g_.areaRow, H = g_.areaRows, W = g_.areaColumns, F = g_.floorsColumn;
        // fm, pf and hb are offsets within a block of the mill row, the sales row and the row
        // above the balance. dr is the distance from the floors row down to the balance row.
        const int32_t fm = g_.millRow - R0, pf = g_.salesRow - R0, hb = g_.balanceRow - R0 - 1,
                      dr = g_.balanceRow - g_.floorsRow, bc = g_.balanceColumn;
        // The sum, over every block above, of the working column d columns right of column c.
        auto sum = [&](int32_t i, int32_t c, int32_t d) {
            // Adds the same row offset i over every block from the area's top to the row above the
            // summary.
            return "SUM(" + address(R0 + i, c + d) + ":" + address(a - 1, c + d) + ")";
        };
        // Row 0 and rows pf to hb are summed across the columns from F. The rows outside this span
        // get a single sum in the average column, or in F from row fm-1 on.
        for (int32_t i = 0; i <= H - hb; ++i) {
            const int32_t d = accruals::BuilderSubtotalAuxOffset(i);
            if (i == 0 || (pf <= i && i <= hb)) {
                for (int32_t c = F; c <= W; ++c) {
                    workbook::Range target = cell(a + i, c);
                    if (c == F + 1 || c == F + 3) {
                        // A factor: the amount-weighted average, 0 where there is no amount.
                        const std::string left = address(a + i, c - 1);
                        // With 1000 in the amount cell and a working-column sum of 25, the factor
                        // is 0.025.
                        target.setFormula("=IF(" + left + "=0,0," + sum(i, c, d) + "/" + left + ")");
                        ExcelGeneric::SetRangeAlternateFormat(target, target.Value(), kWholeFormat, kPercentFormat,
                                                              kDollarFormat);
                    } else {
                        target.setFormula("=" + sum(i, c, d));
                    }
                }
            } else {
                const int32_t s = i < fm - 1 ? g_.averageColumn : F;
                cell(a + i, s).setFormula("=" + sum(i, s, d));
            }
        }

        // Every mill met so far in the run, with its share of the payments and of the accruals;
        // more mills than the block has rows get rows of their own.
        const int32_t mc = g_.millColumn, cc = g_.copyColumns;
        const std::string balance = address(a, bc), left = address(a + dr, bc);
        int32_t lastMillRow = a + H - 2, inserted = 0;
        // The share is taken from the working column over the rows from the area's top down to the
        // summary's bottom offset, divided by the denominator.
        auto share = [&](int32_t r, int32_t column, const std::string& denominator, int32_t working) {
            accruals::WriteShareFormula(cell(r, column),
                                        address(R0, working) + ":" + address(a + dr + fm - 1 - H, working), denominator);
        };
        for (size_t n = 1; n <= millTable_.size(); ++n) {
            // Mill n goes to the summary's nth mill row, with rows inserted as needed.
            const int32_t r = a + fm + int32_t(n) - 1;
            accruals::KeepRowInBlock(sheet(), r, lastMillRow, inserted);
            const int32_t j = int32_t(n);
            cell(r, mc).setValue(Variant(millTable_[n - 1]));
            // A mill's share of payments divides its paid working column by the balance cell less
            // the cell dr rows below it. Its share of accruals divides its accrual working column
            // by the balance alone.
            share(r, mc + 1, balance + "-" + left, cc + j);
            share(r, mc + 2, balance, cc + millAccrualOffset_ + j);
        }
        // The caller adds these rows to the last row it sets.
        return inserted;
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_PopulateSubtotals]"); }
}

void clsReportAccrualBuilder::PopulateMillSubtotals(int32_t row) {
    try {
        const int32_t m = row, R0 = g_.areaRow, fm = g_.millRow - R0, mc = g_.millColumn, cc = g_.copyColumns,
                      dr = g_.balanceRow - g_.floorsRow, bc = g_.balanceColumn;
        // Walks the mill rows, including any rows inserted into this block, and skips any row
        // whose name is blank.
        for (int32_t i = fm; i <= g_.areaRows - 2 + inserted_; ++i) {
            const int32_t y = m + i;
            const std::string name = cells::textOf(cell(y, mc).Value());
            if (name.empty()) continue;
            // Mills are matched case-insensitively; millTable_ keeps the spelling met first.
            // Positions start at 1 in the order mills are first met.
            const std::string key = basic::LCase(name);
            auto found = millIndex_.find(key);
            if (found == millIndex_.end()) {
                millTable_.push_back(name);
                found = millIndex_.emplace(key, int32_t(millTable_.size())).first;
            }
            const int32_t j = found->second;
            // With copyColumns 12, the second mill met has its paid working column at 14. With an
            // accrual offset of 6, its accrual column is at 20.
            cell(y, cc + j).setFormula("=" + address(y, mc + 1) + "*(" + address(m, bc) + "-" + address(m + dr, bc) + ")");
            cell(y, cc + millAccrualOffset_ + j).setFormula("=" + address(y, mc + 2) + "*" + address(m, bc));
        }
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_PopulateMillSubtotals]"); }
}
