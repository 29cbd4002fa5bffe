/*
 * Writes the optional comparison columns into the rebate workbook's "Master" sheet.
 * ImplementMaster takes the next column from the generator state's cursor, writes the column's
 * heading in row 4, keeps that column and calls the formatMaster hook. ImplementOption later fills
 * each region row from row 5 through the state's last store row, taking the region from the row's
 * column 1. RegisterOptionColumns maps option types to makers; a type registered with an empty
 * maker gets no column.
 */
#include "areas/rebates/OptionColumns.h"

#include "areas/rebates/RetailRebateWizard.h"
#include "data/clsDB.h"
#include "platform/basic/Variant.h"
#include "platform/workbook/Workbook.h"
#include "reports/ExcelGeneric.h"
#include "reports/clsGeneratorState.h"

namespace {

// Headings are in row 4, and region rows start at row 5.
constexpr int32_t kHeadingRow = 4, kFirstRegionRow = 5;

std::shared_ptr<workbook::Worksheet> master(clsGeneratorState& state) {
    return state.ResultWorkBook()->Worksheets("Master");
}

// The region ID of a row's hidden key column; an empty cell reads as 0.
int32_t regionOfRow(workbook::Worksheet& sheet, int32_t row) {
    const basic::Variant id = sheet.Cells(row, 1).Value();
    // Empty or null key cells read as region 0 instead of raising a conversion error.
    return id.isEmpty() || id.isNull() ? 0 : basic::CLng(id);
}

}  // namespace

namespace rebates {

void RegisterOptionColumns() {
    // An empty maker registers the type without any column.
    retailrebateoptions::Register(1, {});
    retailrebateoptions::Register(2, [] { return std::make_shared<clsRetailRebateOptPercentChg>(); });
    retailrebateoptions::Register(3, {});
    retailrebateoptions::Register(4, [] { return std::make_shared<clsRetailRebateOptLastYearQtr>(); });
}

}  // namespace rebates

void clsRetailRebateOptColumn::ImplementMaster(clsGeneratorState& state) {
    try {
        auto sheet = master(state);
        // The cursor is advanced before it is read, so the column is the one right of the previous
        // cursor position.
        state.IncrementLastColumn();
        sheet->Cells(kHeadingRow, state.LastColumn()).setValue(basic::Variant(std::string(heading_)));
        column_ = state.LastColumn();
        formatMaster(state);
    } catch (...) { basic::Reraise(masterTag_); }
}

int16_t clsRetailRebateOptLastYearQtr::ImplementOption(clsGeneratorState& state) {
    try {
        // Both ends of the generator's period are moved a year back, giving the same span one year
        // earlier.
        const std::string start = rebates::OneYearEarlier(state.StartDate());
        const std::string end = rebates::OneYearEarlier(state.EndDate());
        auto sheet = master(state);
        for (int32_t row = kFirstRegionRow; row <= state.LastStoreRow(); ++row)
            sheet->Cells(row, column_).setValue(
                basic::Variant(gDB().GetRetailerRegionTotalSalesAmt(regionOfRow(*sheet, row), start, end)));
        return 0;
    } catch (...) { basic::Reraise("[clsRetailRebateOptLastYearQtr_IRetailRebateOpt_ImplementOption]"); }
}

int16_t clsRetailRebateOptYTD::ImplementOption(clsGeneratorState& state) {
    try {
        const std::string end = rebates::OneYearEarlier(state.EndDate());
        auto sheet = master(state);
        for (int32_t row = kFirstRegionRow; row <= state.LastStoreRow(); ++row)
            sheet->Cells(row, column_).setValue(basic::Variant(gDB().GetRetailerRegionYTDSalesAmt(regionOfRow(*sheet, row), end)));
        return 0;
    } catch (...) { basic::Reraise("[clsRetailRebateOptYTD_IRetailRebateOpt_ImplementOption]"); }
}

void clsRetailRebateOptPercentChg::formatMaster(clsGeneratorState& state) {
    master(state)->Cells(kFirstRegionRow, column_).setNumberFormat("0.00%");
}

int16_t clsRetailRebateOptPercentChg::ImplementOption(clsGeneratorState& state) {
    try {
        auto sheet = master(state);
        // FindColumnMatchingText returns -1 when no heading in row 4 matches. Without either
        // column nothing is written, and the option still returns 0.
        const int32_t total = ExcelGeneric::FindColumnMatchingText(*sheet, "Total", kHeadingRow);
        if (total == -1) return 0;
        const int32_t prior = ExcelGeneric::FindColumnMatchingText(*sheet, "Prior Year", kHeadingRow);
        if (prior == -1) return 0;
        // Addresses are relative (no dollar signs), so FillDown moves them row by row. If "Total"
        // is in column G and "Prior Year" in H, row 5 gets =if(H5 = 0, 0, (G5 - H5) / H5), and row
        // 6 gets the same with G6 and H6.
        const std::string t = sheet->Cells(kFirstRegionRow, total).Address(false, false);
        const std::string p = sheet->Cells(kFirstRegionRow, prior).Address(false, false);
        sheet->Cells(kFirstRegionRow, column_).setFormula("=if(" + p + " = 0, 0, (" + t + " - " + p + ") / " + p + ")");
        // With only one region row, the single formula is enough. Otherwise the fill runs down to
        // the row after the last store row, the totals row.
        if (state.LastStoreRow() != kFirstRegionRow)
            sheet->Range(sheet->Cells(kFirstRegionRow, column_), sheet->Cells(state.LastStoreRow() + 1, column_)).FillDown();
        return 0;
    } catch (...) { basic::Reraise("[clsRetailRebateOptPercentChg.IRetailRebateOption_ImplementOption]"); }
}
