// The retailer accrual report's summary statement: customer blocks filling the pages, a
// subtotal block after each run of customers of one country and direct status, the mills'
// working formulas and subtotals, and one workbook per FTM or RSM when sorted by them.
#include <algorithm>

#include "common/FrameWork.h"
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

// Fills the summary with one block per plan record in the chosen sort. A page break comes once a
// page holds blocksPerPage blocks, and a subtotal block follows whenever the country and direct
// label changes. When a group column is sorted on, each FTM or RSM gets a new workbook.
void clsReportAccrualRetailer::PopulateAccrualSummary(const std::string& sTemplateDir, IReportCriteria& fCaller) {
    try {
        const int32_t dPrior = g_.priorRow - g_.nameRow, dAccrual = g_.accrualRow - g_.nameRow,
                      dMill = g_.millRow - g_.nameRow, dQuarter = g_.quarterRow - g_.nameRow,
                      dExpiration = g_.expirationRow - g_.nameRow;
        // Whole blocks per page: 60 page rows and 25-row blocks give 2; with no block height it is
        // 0 and every block starts a page.
        const int32_t blocksPerPage = g_.areaRows > 0 ? g_.pageRows / g_.areaRows : 0;
        const accruals::SortChoice sort = accruals::SummarySort(fCaller);
        if (sort.groupColumn.empty()) perGroup_ = false;
        // The accrual working columns lie past the paid ones of every mill there is.
        millAccrualOffset_ = accruals::MillAccrualOffset();

        const std::string table = accrualWorkTable(1, sort.orderBy);
        auto rs = gDB().DBExec()->RunSQLReturnRS_RW("SELECT * FROM " + table);
        if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();

        // blockRow is where the next block goes and firstRow the first row of the current
        // subgroup's blocks. trailingRow is the row after the last block, and onPage counts the
        // blocks on the current page.
        int32_t blockRow = g_.nameRow, firstRow = g_.nameRow, trailingRow = 0, onPage = 0;
        int32_t lastInserted = 0;
        std::string label;
        if (!rs->EOF_()) {
            label = accruals::SubgroupLabel((*rs)("Country_Code"), (*rs)("Direct"));
            if (!sort.groupColumn.empty()) groupText_ = cells::textOf((*rs)(sort.groupColumn));
        }
        while (!rs->EOF_()) {
            const int32_t planID = basic::CLng(FrameWork::ConvertType((*rs)("ID"), cells::kLong));
            const int32_t regionID = basic::CLng(FrameWork::ConvertType((*rs)("RegionID"), cells::kLong));

            // A new FTM or RSM closes the group's workbook and starts the next from the template.
            if (!sort.groupColumn.empty() && cells::textOf((*rs)(sort.groupColumn)) != groupText_) {
                // A subgroup whose customers all lie in the next workbook gets no subtotal here.
                if (firstRow != blockRow) {
                    // The subtotal takes the place of the next block, with a page break when the
                    // page is full.
                    const int32_t inserted = PopulateSubtotals(blockRow, firstRow, label, onPage >= blocksPerPage);
                    // The subtotal block's last row: at blockRow 80 with 25-row blocks and one
                    // inserted row it is 104.
                    state_->setLastRow(g_.areaRows + blockRow - 2 + inserted);
                } else {
                    state_->setLastRow(blockRow - 1);
                }
                state_->setLastColumn(g_.areaColumn + g_.areaColumns - 1);
                CloseWorkBook(fCaller);
                // The next workbook starts its blocks and subgroup at nameRow again, with an empty
                // page.
                OpenWorkBook(sTemplateDir, fCaller);
                blockRow = firstRow = g_.nameRow;
                groupText_ = cells::textOf((*rs)(sort.groupColumn));
                onPage = 0;
            }

            trailingRow = format_->CopyRange(copyShape(), blockRow, false, 0, 0);
            // A full page puts the break above this block, which then counts as the first of the
            // next page.
            if (onPage >= blocksPerPage) {
                sheet_->Rows(blockRow).setPageBreak(workbook::xl::PageBreakManual);
                onPage = 0;
            }
            ++onPage;

            const int32_t b = blockRow;
            cell(b, g_.nameColumn).setValue((*rs)("RegionName"));
            cell(b + 2, g_.nameColumn).setValue((*rs)("FTM"));
            cell(b + 3, g_.nameColumn).setValue((*rs)("RSM"));
            cell(b + 4, g_.nameColumn).setValue((*rs)("Description"));

            // Unlike the detail, Groups II and IV are shown as amount times factor: 50,000 at 0.02
            // shows as 1,000. The Group IV product is added to its cell as currency.
            const int32_t G = b + dAccrual, D = g_.accrualColumn;
            cell(G, D).setValue(cells::formatted((*rs)("Group I LineAmount"), "#,###"));
            cell(G, D + 1).setValue(ExcelGeneric::FormatValue((*rs)("Group I Factor"), "#.0#%"));
            const double groupII = basic::CDbl(FrameWork::ConvertType((*rs)("Group II LineAmount"), cells::kCurrency)) *
                                   basic::CDbl(FrameWork::ConvertType((*rs)("Group II Factor"), cells::kDouble));
            cell(G, D + 2).setValue(Variant(basic::Format(Variant(groupII), "#,###")));
            cell(G, D + 3).setValue(cells::formatted((*rs)("Group III LineAmount"), "#,###"));
            const double groupIV = basic::CDbl(FrameWork::ConvertType((*rs)("Group IV LineAmount"), cells::kCurrency)) *
                                   basic::CDbl(FrameWork::ConvertType((*rs)("Group IV Factor"), cells::kCurrency));
            AccumulateValue(G, D + 4, Variant(basic::Currency::fromDouble(groupIV)), "#,###", cells::kCurrency);
            cell(G, D + 6).setValue(cells::formatted((*rs)("Group Total"), "#,###"));

            const int32_t P = b + dQuarter;
            inserted_ = 0;
            PopulatePayments(regionID, P);
            // Prior-year sales go in first, in their own column, then the current year's.
            PopulateSales(regionID, P, 1);
            PopulateSales(regionID, P, 0);
            PopulateMillAllocationPercent(planID, regionID, b + dMill, b + g_.areaRows - 2);
            // Reads back the mill names and shares just written, including rows inserted among
            // them, so it must follow PopulateMillAllocationPercent.
            PopulateMillSubtotals(b);
            PopulatePriorYearSales(regionID, b + dPrior);
            PopulateExpirationDate(regionID, b + dExpiration);
            trailingRow += inserted_;

            blockRow = trailingRow;
            rs->MoveNext();
            if (rs->EOF_()) {
                // The run's last subtotal is written at trailingRow, and its inserted rows enter
                // the final last row.
                lastInserted = PopulateSubtotals(trailingRow, firstRow, label, onPage >= blocksPerPage);
                break;
            }
            const std::string next = accruals::SubgroupLabel((*rs)("Country_Code"), (*rs)("Direct"));
            // A new label ends the subgroup: a block copied at trailingRow becomes its subtotal,
            // never with a page break, and the next subgroup starts below it and its inserted
            // rows.
            if (next != label) {
                const int32_t subtotalRow = trailingRow;
                trailingRow = format_->CopyRange(copyShape(), trailingRow, false, 0, 0);
                trailingRow += PopulateSubtotals(subtotalRow, firstRow, label, false);
                blockRow = firstRow = trailingRow;
                label = next;
            }
        }
        state_->setLastColumn(g_.areaColumn + g_.areaColumns - 1);
        state_->setLastRow(g_.areaRows + trailingRow - 2 + lastInserted);
        rs->Close();
        dropWorkTables();
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_PopulateAccrualSummary]"); }
}

// Writes a subtotal block at blockRow over the blocks from firstRow to two rows above it. It puts
// SUM formulas in the heading, quarter and lower rows, then lists each mill met so far with its
// shares, and returns how many rows were inserted for mills.
int32_t clsReportAccrualRetailer::PopulateSubtotals(int32_t blockRow, int32_t firstRow, const std::string& label,
                                                   bool pageBreak) {
    try {
        const int32_t b = blockRow, r = firstRow;
        if (pageBreak) sheet_->Rows(b).setPageBreak(workbook::xl::PageBreakManual);
        cell(b, g_.nameColumn).setValue(Variant("Subtotal " + label));
        const int32_t g = g_.salesRow - g_.areaRow, u = g_.totalRow - g_.areaRow - 1, F = g_.millRow - g_.areaRow,
                      K = g_.areaRows - u, lastColumn = g_.areaColumn + g_.areaColumns - 1, D = g_.accrualColumn;
        // The sum, over the blocks above, of the working column A columns right of column c.
        auto sum = [&](int32_t c, int32_t k, int32_t A) {
            return "=SUM(" + address(r + k, c + A) + ":" + address(b - 2, c + A) + ")";
        };
        // With firstRow 10, blockRow 85 and k 3, the sum runs from row 13 to row 83 of column c +
        // A.
        for (int32_t k = 0; k <= K; ++k) {
            const int32_t A = accruals::SubtotalAuxOffset(k);
            // Rows above the mills' heading take their one sum in priorColumn, the others in the
            // accrual column.
            const int32_t ck = k < F - 1 ? g_.priorColumn : D;
            if (k != 0 && (k < g || k > u)) {
                cell(b + k, ck).setFormula(sum(ck, k, A));
                continue;
            }
            // Rows g to u, from the sales row to the row above the total, also sum priorColumn
            // three working columns further right.
            if (k >= g && k <= u && ck < D) cell(b + k, ck).setFormula(sum(ck, k, A + 3));
            for (int32_t c = D; c <= lastColumn; ++c)
                if (c != D + 1) cell(b + k, c).setFormula(sum(c, k, A));
        }

        // The mills met so far in the run, each with its share of the subgroup's payments and of
        // its accruals; more mills than the block has rows get rows of their own.
        const int32_t T = g_.totalRow - g_.accrualRow, M = g_.millColumn, C = g_.copyColumns;
        const std::string paidTotal = address(b + T, g_.totalColumn), accrualTotal = address(b, g_.totalColumn);
        int32_t lastMillRow = b + g_.areaRows - 2, inserted = 0;
        // The range runs from two rows below firstRow down to the last mill row, extended by the
        // rows inserted so far, in one mill's working column.
        auto share = [&](int32_t y, int32_t column, const std::string& denominator, int32_t aux) {
            accruals::WriteShareFormula(cell(y, column), address(r + 2, aux) + ":" + address(b + F + T - 2 + inserted, aux),
                                        denominator);
        };
        // millTable_ keeps mills in first-seen order, so mill n's paid working column is C + n and
        // its accrual column millAccrualOffset_ further right.
        for (size_t n = 1; n <= millTable_.size(); ++n) {
            const int32_t y = b + F + int32_t(n) - 1;
            accruals::KeepRowInBlock(*sheet_, y, lastMillRow, inserted);
            cell(y, M).setValue(Variant(millTable_[n - 1]));
            share(y, M + 1, paidTotal, C + int32_t(n));
            share(y, M + 2, accrualTotal, C + int32_t(n) + millAccrualOffset_);
        }
        return inserted;
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_PopulateSubtotals]"); }
}

// For each mill name in the block's mill rows, including inserted ones, gives the mill a fixed
// number and writes working formulas in its two columns. One is the M + 1 share times the block's
// payments total, the other the M + 2 cell times the accrual total; PopulateSubtotals sums these
// columns.
void clsReportAccrualRetailer::PopulateMillSubtotals(int32_t blockRow) {
    try {
        const int32_t b = blockRow, F = g_.millRow - g_.areaRow, M = g_.millColumn, C = g_.copyColumns,
                      T = g_.totalRow - g_.accrualRow;
        for (int32_t i = F; i <= g_.areaRows - 2 + inserted_; ++i) {
            const int32_t y = b + i;
            const Variant value = cell(y, M).Value();
            if (value.isEmpty() || value.isNull() || cells::textOf(value).empty()) continue;
            // Names are matched in lower case, so two spellings differing only in case share one
            // column.
            const std::string name = cells::textOf(value), key = basic::LCase(name);
            auto found = millIndex_.find(key);
            if (found == millIndex_.end()) {
                millTable_.push_back(name);
                // The number is 1-based: the first mill met gets 1 and column C + 1.
                found = millIndex_.emplace(key, int32_t(millTable_.size())).first;
            }
            const int32_t n = found->second;
            cell(y, C + n).setFormula("=" + address(y, M + 1) + "*" + address(b + T, g_.totalColumn));
            cell(y, C + n + millAccrualOffset_).setFormula("=" + address(y, M + 2) + "*" + address(b, g_.totalColumn));
        }
    } catch (...) { basic::Reraise("[clsReportAccrualRetailer_PopulateMillSubtotals]"); }
}
