// The rebate workbook's layout: the Master, the month sheets and their sales, the rebate
// lines, the mill allocation block and the adjustment rows of the confirm steps.
#include <algorithm>

#include "areas/rebates/OptionColumns.h"
#include "areas/rebates/RetailRebateGenerator.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/clsTextMatrix.h"
#include "common/FrameWork.h"
#include "data/clsDB.h"
#include "data/clsRetailMillAlloc.h"
#include "data/clsRetailMillAllocCriteria.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerOtherRebateInfo.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionPaymentAdjust.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"
#include "platform/workbook/Workbook.h"
#include "reports/DistroRetailExcel.h"
#include "reports/ExcelGeneric.h"

namespace rebates {

namespace {

// Store rows start at row 5 and borders at heading row 4; products start in column F, which is
// also the amount column below the grid and the first mill's column.
constexpr int32_t kFirstRow = 5;
constexpr int32_t kHeadingRow = 4;
constexpr int32_t kFirstProductColumn = 6;
constexpr int32_t kAmountColumn = 6;          // F: the amounts below the grid
constexpr int32_t kGridColour = 0x99FFFF;     // RGB(255, 255, 153)
// The error number GetColumnForMillID raises when a mill has no column.
constexpr int32_t kNoMillColumn = static_cast<int32_t>(0x800405ECu);

// The address without dollar signs, such as "F5", so copied or filled formulas shift with it.
std::string relative(workbook::Worksheet& sheet, int32_t row, int32_t column) {
    return sheet.Cells(row, column).Address(false, false);
}

// The leading apostrophe keeps the value as text, so a name that looks like a date or a number is
// not converted by the workbook.
basic::Variant text(const std::string& value) { return basic::Variant("'" + value); }

std::string noteText(const basic::Variant& note) { return note.isNull() || note.isEmpty() ? "" : basic::CStr(note); }

}  // namespace

// Order matters: the store rows and product columns come first, because the total column, the
// options' Master parts and the product totals are placed from the last store row and last product
// column; LastRow ends on the product totals row S+1.
void RetailRebateGenerator::InitMasterSheet() {
    try {
        auto& m = master();
        m.Range("Title").setValue(text(region_->RetailerRegionDesc()));
        const basic::Variant start(basic::CDate(basic::Variant(StartDate()))), end(basic::CDate(basic::Variant(EndDate())));
        m.Range("ReportDate").setValue(text(basic::Format(start, "mmmm dd - ") + basic::Format(end, "mmmm dd, yyyy")));
        const int32_t lastStoreRow = DistroRetailExcel::PrintRetailers(m, *region_);
        state_.setLastStoreRow(lastStoreRow);
        state_.setLastRow(lastStoreRow);
        const bool allProducts = gDB().GetRetailRebateVisualOption(region_->RetailerRegionID(), 3);
        const int32_t lastProduct = DistroRetailExcel::PrintProducts(m, !allProducts, kFirstProductColumn);
        state_.setLastProductColumn(lastProduct);
        state_.setLastColumn(lastProduct + 1);
        DistroRetailExcel::PrintTotalCol(m, lastProduct, lastStoreRow, kFirstProductColumn);
        for (const auto& option : options_)
            if (option) option->ImplementMaster(state_);
        DistroRetailExcel::PrintProductTotals(m, lastProduct, lastStoreRow);
        state_.setLastRow(lastStoreRow + 1);
        // Taken after the options have widened LastColumn, so L includes the comparison columns
        // and the report columns start at L+1.
        lastMasterColumn_ = state_.LastColumn();
        format_.setTargetWorksheet(master_);
        // The background covers the store rows through the totals row over the product, total and
        // option columns; the borders also take in heading row 4 from column B.
        format_.SetRangeBackgroundColor(kGridColour, kFirstRow, kFirstProductColumn, state_.LastRow(), state_.LastColumn());
        format_.SetRangeAllBorders(kHeadingRow, 2, state_.LastRow(), state_.LastColumn());
        DistroRetailExcel::HideKeys(m);
    } catch (...) { basic::Reraise("[clsDistroRetailExport_InitMasterSheet]"); }
}

// Must run after InitMasterSheet, since each month sheet is a copy of the finished Master with its
// product keys in row 1 and store IDs in column A.
void RetailRebateGenerator::CreateMonthSheets() {
    try {
        const auto months = PeriodMonths(basic::CDate(basic::Variant(StartDate())), basic::CDate(basic::Variant(EndDate())));
        // The later months first, each placed right after the Master: calendar order behind it.
        for (auto month = months.rbegin(); month != months.rend(); ++month) {
            // Each copy goes right after the Master, so for Jan, Feb, Mar the copies are made Mar,
            // Feb, Jan and the sheets end as Master, Jan, Feb, Mar.
            auto sheet = master_->Copy(master_);
            sheet->setName(ExcelGeneric::GetSafeWorksheetName(MonthSheetName(*month), " "));
            sheet->Range("Title").setValue(text(region_->RetailerRegionDesc()));
        }
        master_->Activate();
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator.reateDistributorSheets]"); }
}

void RetailRebateGenerator::CreateVisualOptions() {
    try {
        for (const auto& option : options_)
            if (option) option->ImplementOption(state_);
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator.CreateVisualOptions]"); }
}

void RetailRebateGenerator::FillMonthSheets() {
    try {
        // Every sheet but the Master, in any letter case, is taken for a month sheet; one whose
        // name names no month stops the fill with an error.
        for (const auto& sheet : state_.ResultWorkBook()->WorksheetList())
            if (!basic::EqualsNoCase(sheet->Name(), "Master")) FillMonthSales(*sheet);
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_FillMonthSheets]"); }
}

void RetailRebateGenerator::FillMonthSales(workbook::Worksheet& sheet) {
    try {
        basic::Date first, last;
        if (!MonthOfSheetName(sheet.Name(), first, last))
            basic::Raise(13, "", "Type mismatch: the sheet \"" + sheet.Name() + "\" names no month.");
        const std::string start = PeriodText(first), end = PeriodText(last);
        const int32_t lastProduct = state_.LastProductColumn();
        // The product key of each product column.
        std::vector<int32_t> keys;
        // Row 1 holds each product column's key; a key's index in this list gives its column
        // offset from F.
        for (int32_t c = kFirstProductColumn; c <= lastProduct; ++c)
            keys.push_back(basic::CLng(FrameWork::ConvertType(sheet.Cells(1, c).Value(), basic::vbLong)));
        for (int32_t row = kFirstRow; row <= state_.LastStoreRow(); ++row) {
            const basic::Variant id = sheet.Cells(row, 1).Value();
            // Rows with no store ID in column A are skipped.
            if (id.isEmpty()) continue;
            auto rs = gDB().GetRetailerRegionSalesByDate(basic::CLng(id), start, end);
            // A missing or empty result leaves the row's cells as they were copied from the
            // Master.
            if (!rs || (rs->BOF() && rs->EOF_())) continue;
            for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
                const int32_t product = basic::CLng(FrameWork::ConvertType(rs->Fields(basic::Variant("ProductTypeID")).Value(), basic::vbLong));
                const auto at = std::find(keys.begin(), keys.end(), product);
                // Sales of products with no column and null amounts are dropped; a later record
                // for the same product overwrites the earlier one's cell.
                if (at == keys.end()) continue;
                const basic::Variant amount = rs->Fields(basic::Variant("SalesAmt")).Value();
                if (amount.isNull()) continue;
                sheet.Cells(row, kFirstProductColumn + int32_t(at - keys.begin())).setValue(basic::Variant(basic::CDbl(amount)));
            }
            rs->Close();
        }
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_FillMonthSales]"); }
}

void RetailRebateGenerator::FillAdditionslRebateColumns(int32_t regionID) {
    std::string table;
    try {
        auto exec = gDB().DBExec();
        const std::string start = StartDate(), end = EndDate();
        // The stored procedure returns in @retval the name of a work table for the region, the
        // payment and the period; the dates go as text sized to their own length.
        table = exec->RunSPReturnString(
            "RetailerRebatePseudoPostReport",
            {exec->BuildParamArrayElement("@retval", ado::adVarChar, 1000, basic::Variant(std::string()), ado::adParamOutput),
             exec->BuildParamArrayElement("@RegionID", ado::adInteger, 4, basic::Variant(regionID), ado::adParamInput),
             exec->BuildParamArrayElement("@RetailerRegionPaymentID", ado::adInteger, 4, basic::Variant(paymentID_),
                                          ado::adParamInput),
             exec->BuildParamArrayElement("@StartDate", ado::adVarChar, static_cast<int16_t>(start.size()),
                                          basic::Variant(start), ado::adParamInput),
             exec->BuildParamArrayElement("@EndDate", ado::adVarChar, static_cast<int16_t>(end.size()), basic::Variant(end),
                                          ado::adParamInput)});
        auto rs = exec->RunSQLReturnRS_RW("SELECT * FROM " + table);
        // The report's columns follow the comparison columns this run wrote.
        DistroRetailExcel::ExtraColumnChoices choices;
        // Only whether each comparison option type is present matters, not its place or count.
        for (const auto& option : options_) {
            if (dynamic_cast<clsRetailRebateOptLastYearQtr*>(option.get())) choices.lastYearQuarter = true;
            if (dynamic_cast<clsRetailRebateOptPercentChg*>(option.get())) choices.percentChange = true;
        }
        // PrintExtraColumns reads these choices through the reader; ResetReader clears it on every
        // way out of this block, an error included.
        DistroRetailExcel::SetExtraColumnChoicesReader([choices] { return choices; });
        struct ResetReader {
            ~ResetReader() { DistroRetailExcel::SetExtraColumnChoicesReader(nullptr); }
        } reset;
        DistroRetailExcel::PrintExtraColumns(master(), rs, state_.LastProductColumn(), kFirstRow, state_.LastStoreRow());
        if (rs) rs->Close();
        exec->ExecSimpleSQL(basic::Replace("DROP TABLE ?", "?", table), false);
        table.clear();
    } catch (...) {
        // The table goes whatever happened after it was made.
        if (!table.empty()) {
            // The drop's own failure is swallowed so that the first error is the one reraised.
            try { gDB().DBExec()->ExecSimpleSQL("DROP TABLE " + table, false); } catch (...) {}
        }
        basic::Reraise("[clsRetailRebateGenerator_FillAdditionslRebateColumns]");
    }
}

void RetailRebateGenerator::PrintTotalPurchases() {
    try {
        auto& m = master();
        state_.setLastRow(state_.LastRow() + 2);
        m.Cells(state_.LastRow(), 2).setValue(basic::Variant(std::string("Total Purchases:")));
        const auto purchases = m.Range("TotalPurchases");
        m.Cells(state_.LastRow(), kAmountColumn).setFormula("=" + purchases.Address(false, false));
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_PrintTotalPurchases]"); }
}

void RetailRebateGenerator::PrintRebateTotals() {
    try {
        auto& m = master();
        state_.IncrementLastRow();
        // The first rebate line, S+4, is kept because TotalRebateFormula and the payment
        // adjustments sum from it.
        firstRebateLineRow_ = state_.LastRow();
        const int32_t headingRow = m.Range("ProductStart").Row();
        const int32_t totalsRow = m.Range("TotalPurchases").Row();
        // One line per report column: the base rate's first, then one per other rebate, so
        // that TOTAL REBATE, and the mill shares taken from it, come to the payment's amount.
        const long count = 1 + (others_ ? others_->Count() : 0);
        // Report column i sits at L+i: with L at 12 and two other rebates, columns 13, 14 and 15
        // give lines on S+4, S+5 and S+6, and TOTAL REBATE falls on S+7.
        for (long i = 1; i <= count; ++i) {
            const int32_t column = lastMasterColumn() + int32_t(i);
            const basic::Variant heading = m.Cells(headingRow, column).Value();
            // A blank heading leaves the line unlabelled, but its amount is still written.
            if (!heading.isEmpty()) m.Cells(state_.LastRow(), 2).setValue(text(basic::CStr(heading)));
            auto sum = m.Cells(totalsRow, column);
            // The column's sum over the store rows goes into that column's TotalPurchases row, and
            // the rebate line points at it.
            sum.setFormula("=sum(" + relative(m, kFirstRow, column) + ":" + relative(m, totalsRow - 1, column) + ")");
            m.Cells(state_.LastRow(), kAmountColumn).setFormula("=" + sum.Address(false, false));
            state_.IncrementLastRow();
        }
        const int32_t row = state_.LastRow();
        m.Cells(row, 2).setValue(basic::Variant(std::string("TOTAL REBATE:")));
        // The name is absolute, so it keeps pointing at the total's cell when rows are inserted
        // above it.
        m.AddName("TotalRebateAmount", "=" + m.Cells(row, kAmountColumn).Address(true, true));
        m.Cells(row, kAmountColumn).setFormula(TotalRebateFormula(firstRebateLineRow_, row));
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_PrintRebateTotals]"); }
}

void RetailRebateGenerator::PrintMillAllocation() {
    try {
        // Leaves two blank rows below TOTAL REBATE before the mill names.
        state_.setLastRow(state_.LastRow() + 3);
        PrintMillAllocationSimple();
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator.PrintMillAllocation]"); }
}

void RetailRebateGenerator::PrintMillAllocationSimple() {
    try {
        auto& m = master();
        const int32_t namesRow = state_.LastRow();
        m.Cells(namesRow, 2).setValue(basic::Variant(std::string("Mill Allocation")));
        state_.IncrementLastRow();
        computedAllocationRow_ = state_.LastRow();
        m.Cells(computedAllocationRow_, 2).setValue(basic::Variant(std::string("Computed Allocation:")));
        m.AddName("TotalMillAllocRebateAmount", "=" + m.Cells(computedAllocationRow_, 2).Address(true, true));
        millOfColumn_.clear();
        const long count = mills_ ? mills_->Count() : 0;
        for (long i = 1; i <= count; ++i) {
            const auto mill = mills_->Item(i);
            // Mill i takes column 5 + i: the first in F, the third in H.
            const int32_t column = kAmountColumn + int32_t(i) - 1;
            const int32_t millID = basic::CLng(FrameWork::ConvertType(mill->MillID(), basic::vbLong));
            millOfColumn_[column] = millID;
            m.Cells(namesRow, column).setValue(text(gDB().GetMillName(millID)));
            // A mill with no percentage record gets the fraction 0, so its share formula gives 0.
            const double fraction = mill->ByPercent() ? mill->ByPercent()->AllocPercent() : 0.0;
            m.Cells(computedAllocationRow_, column).setFormula("=TotalRebateAmount * " + FractionText(fraction));
        }
        // With no mills this is 5 and the loop below does nothing.
        lastMillColumn_ = kAmountColumn - 1 + int32_t(count);
        for (int32_t column = kAmountColumn; column <= lastMillColumn_; ++column) {
            // The shares are read back as the workbook evaluated the formulas, so they follow
            // TOTAL REBATE; they are stored only when the run has a payment.
            const basic::Variant value = m.Cells(computedAllocationRow_, column).Value();
            const basic::Currency amount = basic::Currency::fromDouble(basic::CDbl(value));
            if (paymentID_ != 0) SaveMillAllocAmount(millOfColumn_[column], amount);
        }
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_PrintMillAllocationSimple]"); }
}

void RetailRebateGenerator::InsertRow(int32_t row) {
    // Inserting shifts the rows below it down, named cells with them, which is why callers read
    // named rows again after inserting.
    try { master().Rows(row).Insert(); } catch (...) { basic::Reraise("[clsRetailRebateGenerator_InsertRow]"); }
}

int32_t RetailRebateGenerator::GetColumnForMillID(int32_t millID) const {
    try {
        // The first column mapped to the mill wins; an unknown mill raises kNoMillColumn.
        for (const auto& [column, mill] : millOfColumn_)
            if (mill == millID) return column;
        basic::Raise(kNoMillColumn, "", "The mill " + std::to_string(millID) + " has no column in the mill allocation.");
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_GetColumnForMillID]"); }
}

void RetailRebateGenerator::PrintRebateTotalAdjustments(const RecordList<clsRetailerRegionPaymentAdjust>& adjustments) {
    try {
        if (adjustments.Count() == 0) return;
        auto& m = master();
        int32_t total = m.Range("TotalRebateAmount").Row();
        bool inserted = false;
        for (long i = 1; i <= adjustments.Count(); ++i) {
            const auto adjustment = adjustments.Item(i);
            if (adjustment->AdjAmt() == basic::Currency()) continue;
            // Each row goes in at the total's current row, pushing TOTAL REBATE down: with the
            // total on 30 and two nonzero adjustments, these land on 30 and 31 and the total on
            // 32.
            InsertRow(total);
            m.Cells(total, 2).setValue(text("Adjustment: " + noteText(adjustment->AdjNote())));
            m.Cells(total, kAmountColumn).setValue(basic::Variant(adjustment->AdjAmt()));
            ++total;
            inserted = true;
        }
        // The total is rewritten to run from the first rebate line, which sits above the
        // insertions and does not move, through the last adjustment; if every amount was zero
        // nothing changes.
        if (inserted) m.Cells(total, kAmountColumn).setFormula(TotalRebateFormula(firstRebateLineRow_, total));
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_PrintRebateTotalAdjustments]"); }
}

void RetailRebateGenerator::PrintMillAllocAdjustments(const RecordList<clsRetailMillAllocAdjust>& adjustments) {
    try {
        if (adjustments.Count() == 0) return;
        auto& m = master();
        const int32_t first = m.Range("TotalMillAllocRebateAmount").Row();
        // Adjustment rows are inserted from the Computed Allocation row down, so that row moves
        // below them.
        int32_t insertRow = first;
        bool placed = false;
        for (long i = 1; i <= adjustments.Count(); ++i) {
            const auto adjustment = adjustments.Item(i);
            if (adjustment->AdjAmt() == basic::Currency()) continue;
            AddMillAlocAdjustment(*adjustment, insertRow);
            placed = true;
        }
        // The totals span the first adjustment row through Computed Allocation's new row, found
        // again by its name.
        if (placed) PrintMillAllocationTotals(first, m.Range("TotalMillAllocRebateAmount").Row());
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_PrintMillAllocAdjustments]"); }
}

void RetailRebateGenerator::AddMillAlocAdjustment(const clsRetailMillAllocAdjust& adjustment, int32_t& insertRow) {
    try {
        auto& m = master();
        const std::string note = noteText(adjustment.AdjNote());
        // Looked up before any row is inserted, so an unknown mill raises without leaving an empty
        // row behind.
        const int32_t column = GetColumnForMillID(adjustment.MillID());
        // Records the row before inserting, labels it and moves insertRow past it, so that later
        // new rows go below it.
        const auto newRow = [&] {
            auto matrix = std::make_shared<clsTextMatrix>();
            matrix->setKey(note);
            matrix->setRow(insertRow);
            InsertRow(insertRow);
            m.Cells(insertRow, 2).setValue(text("Adjustment: " + note));
            ++insertRow;
            return matrix;
        };
        std::shared_ptr<clsTextMatrix> row;
        // Notes match in any letter case, and each note keeps a chain of rows.
        const std::string key = basic::LCase(note);
        if (auto group = adjustmentRows_.find(key); group != adjustmentRows_.end()) {
            // Walks the chain to the first row without this mill, adding a new row only when every
            // row has it: "Freight" for mill 3, "freight" for mill 4 and "Freight" for mill 3
            // again give one row with mills 3 and 4 and a second row with mill 3.
            for (row = group->second; row && row->IndexExists(adjustment.MillID()); row = row->GetNextMatrix()) {}
            if (!row) {
                row = newRow();
                group->second->AddMatrix(row);
            }
        } else {
            row = newRow();
            adjustmentRows_[key] = row;
        }
        row->AddIndex(adjustment.MillID());
        // The amount goes in the mill's column of the chosen row.
        m.Cells(row->row(), column).setValue(basic::Variant(adjustment.AdjAmt()));
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_AddMillAlocAdjustment]"); }
}

void RetailRebateGenerator::PrintMillAllocationTotals(int32_t firstRow, int32_t lastRow) {
    try {
        auto& m = master();
        // The total goes one row below Computed Allocation and is written into the row already
        // there, not into an inserted one.
        const int32_t row = lastRow + 1;
        m.Cells(row, 2).setValue(basic::Variant(std::string("TOTAL ALLOCATION:")));
        m.Cells(row, kAmountColumn)
            .setFormula("=Sum(" + relative(m, firstRow, kAmountColumn) + ":" + relative(m, lastRow, kAmountColumn) + ")");
        // Filling right copies the column F sum across the mill columns with its references
        // shifted; a single mill needs no fill.
        if (lastMillColumn_ > kAmountColumn) m.Range(m.Cells(row, kAmountColumn), m.Cells(row, lastMillColumn_)).FillRight();
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator.PrintMillAllocationTotals]"); }
}

}  // namespace rebates
