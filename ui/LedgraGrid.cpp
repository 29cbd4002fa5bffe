/*
 * Reads the coefficient editor's product grid into new retailer-region or distributor coefficient
 * records, checks its rows and whether a column sums to 100%, and fills grid columns' drop-down
 * lists from database queries. Every cell the coefficient routines read passes through
 * twoDecimals, so a typed fraction and a loaded percentage give the same number. Both record
 * loaders share the defaults in readCoefficientRow. Each list loader gets one recordset and hands
 * it to setList with its text and key field names. Every public routine rethrows any failure
 * through basic::Reraise with its own bracketed tag.
 */
#include "ui/LedgraGrid.h"

#include <cmath>

#include "common/Numbers.h"
#include "data/clsDB.h"
#include "data/clsDistributorCoefficient.h"
#include "data/clsRetailerRegionCoefficient.h"
#include "platform/basic/Strings.h"
#include "platform/controls/grid/Grid.h"

namespace LedgraGrid {

namespace {

// A cell's text as the coefficient routines read it: formatted with two decimals first. A
// coefficient loaded from the database is shown as a percentage ("25.00%"), which reads as
// its fraction (0.25), so a row whose product alone was changed keeps its coefficient.
basic::Variant twoDecimals(const controls::Grid& grid, long row, long col) {
    const std::string text = grid.TextMatrix(row, col);
    basic::Variant value(text);
    // Only a trailing percent sign is stripped, and only when the rest is numeric: "25.00%"
    // becomes 0.25, while "abc%" is left as typed.
    if (!text.empty() && text.back() == '%') {
        const basic::Variant number(text.substr(0, text.size() - 1));
        if (basic::IsNumeric(number)) value = basic::Variant(basic::CDbl(number) / 100);
    }
    // Fixed formatting rounds to two decimals, so 0.256 gives "0.26". Callers test IsNumeric on
    // this result, so text that is not a number falls to their defaults.
    return basic::Variant(basic::Format(value, "Fixed"));
}

int32_t numberOr(const basic::Variant& text, int32_t otherwise) {
    // Falls back to `otherwise` when TypedLong yields no value; an empty year text gives 1900 in
    // readCoefficientRow.
    return Numbers::TypedLong(text).value_or(otherwise);
}

// The row data as a record ID: 0 when the row has none.
int32_t rowDataID(const controls::Grid& grid, long row) {
    const basic::Variant data = grid.RowData(row);
    // A row with no data, such as a newly typed row, gives 0 instead of a converted value.
    return data.isEmpty() ? 0 : data.toLong();
}

// A coefficient row as the two record routines read it: the coefficient rounded to two
// decimals (0 when not a number), the year (1900), the product (1), the row data as the ID (0).
struct CoefficientRow {
    double coefficient;
    int32_t year, productTypeID, id;
};
CoefficientRow readCoefficientRow(const controls::Grid& grid, long row, const std::string& yearText) {
    const basic::Variant coefficient = twoDecimals(grid, row, 2);
    // Only the year comes from the caller, not from the grid. For example, cells "3" and "25.00%"
    // with an empty year text and no row data give {0.25, 1900, 3, 0}.
    return {basic::IsNumeric(coefficient) ? basic::CDbl(coefficient) : 0, numberOr(basic::Variant(yearText), 1900),
            numberOr(basic::Variant(grid.TextMatrix(row, 1)), 1), rowDataID(grid, row)};
}

void setList(controls::Grid& grid, int16_t column, ado::Recordset& rs, const std::string& textField,
             const std::string& keyField) {
    // Replaces the column's drop-down list with the one BuildComboList makes from the recordset's
    // text and key fields.
    grid.setColComboList(column, controls::Grid::BuildComboList(rs, textField, keyField));
}

}  // namespace

std::shared_ptr<clsRetailerRegionCoefficient> LoadRetailRegionCoef(const controls::Grid& grid, int16_t row,
                                                                   const std::string& yearText, int32_t retailerRegionID) {
    try {
        // The record comes from gDB's factory and is filled from the row and the caller's region
        // ID. The row data ID, 0 for a new row, becomes the record's own ID.
        auto record = gDB().CreateRetailerRegionCoefficient();
        const CoefficientRow values = readCoefficientRow(grid, row, yearText);
        record->setCoefficient(values.coefficient);
        record->setCoefYear(values.year);
        record->setProductTypeID(values.productTypeID);
        record->setRetailerRegionCoefficientID(values.id);
        record->setRetailerRegionID(retailerRegionID);
        return record;
    } catch (...) { basic::Reraise("[LedgraGrid_LoadRetailRegionCoef]"); }
}

std::shared_ptr<clsDistributorCoefficient> LoadDistributorCoef(const controls::Grid& grid, int16_t row,
                                                               const std::string& yearText, int32_t distributorRegionID) {
    try {
        auto record = gDB().CreateDistributorCoefficient();
        const CoefficientRow values = readCoefficientRow(grid, row, yearText);
        record->setCoefficient(values.coefficient);
        record->setCoefYear(values.year);
        record->setDistributorRegionID(distributorRegionID);
        // Here the product ID is passed wrapped in a Variant, which is how this record's setter
        // takes it.
        record->setProductTypeID(basic::Variant(values.productTypeID));
        record->setDistributorCoefficientID(values.id);
        return record;
    } catch (...) { basic::Reraise("[LedgraGrid_LoadDistributorCoef]"); }
}

bool SumIsHundredPercent(const controls::Grid& grid, int16_t column) {
    try {
        // Whole hundredths, so 0.7 + 0.2 + 0.1 is 100 in any order (a binary sum of the
        // fractions can fall just short of 1).
        int64_t hundredths = 0;
        // Starts below the fixed header rows, so a grid with only fixed rows sums to 0 and gives
        // false.
        for (long row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const basic::Variant value = twoDecimals(grid, row, column);
            // Cells that are empty or not numeric add nothing. For example, "70.00%", "20.00%" and
            // "10.00%" read as 0.70, 0.20 and 0.10, round to 70 + 20 + 10 = 100 and give true.
            // Three cells of 0.333 read as 0.33 each, sum to 99 and give false.
            if (basic::IsNumeric(value)) hundredths += std::llround(basic::CDbl(value) * 100);
        }
        return hundredths == 100;
    } catch (...) { basic::Reraise("[LedgraGrid_SumIsHundredPercent]"); }
}

bool CheckProdCoefDataEntry(const controls::Grid& grid, int16_t row) {
    try {
        const std::string product = grid.TextMatrix(row, 1);
        // Column 1 must pass both the numeric test and the non-empty test; column 2 only has to
        // hold some text, not a number.
        return basic::IsNumeric(basic::Variant(product)) && !product.empty() && !grid.TextMatrix(row, 2).empty();
    } catch (...) { basic::Reraise("[LedgraGrid_CheckProdCoefDataEntry]"); }
}

void LoadProductCoefficients(controls::Grid& grid, int16_t column) {
    try { setList(grid, column, *gDB().GetProducts(), "ProductDesc", "ProductTypeID"); }
    catch (...) { basic::Reraise("[LedgraGrid_LoadProductCoefficients]"); }
}

void LoadMills(controls::Grid& grid, int16_t column) {
    try { setList(grid, column, *gDB().GetMills(), "MillName", "MillID"); }
    catch (...) { basic::Reraise("[LedgraGrid_LoadMills]"); }
}

void LoadRetailRebateTypes(controls::Grid& grid, int16_t column) {
    try { setList(grid, column, *gDB().GetRetailRebateTypes(), "RetailRebateTypeDesc", "RetailRebateTypeID"); }
    catch (...) { basic::Reraise("[LedgraGrid_LoadRetailRebateTypes]"); }
}

void LoadRegionPicklist(controls::Grid& grid, int16_t column, const std::string& regionTypeCode, int32_t number1,
                        int32_t number2, int32_t number3, int16_t option1, int16_t option2, int16_t option3) {
    try {
        // There are seven placeholders; the first sits inside quotes, so the region code goes in
        // as a string literal.
        std::string sql = "EXEC GetRegionPicklist '?', ?, ?, ?, ?, ?, ?";
        for (const std::string& value :
             {regionTypeCode, std::to_string(number1), std::to_string(number2), std::to_string(number3),
              std::to_string(option1), std::to_string(option2), std::to_string(option3)})
            sql.replace(sql.find('?'), 1, value);
        auto rs = gDB().DBExec()->RunSQLReturnRS(sql, {});
        std::string key, text;
        // The region code picks the key and display fields of the returned rows; an unknown code
        // leaves both empty.
        if (regionTypeCode == "D") key = "DistributorRegionID", text = "DistributorFullName";
        else if (regionTypeCode == "R") key = "RetailerRegionID", text = "RetailerFullName";
        else if (regionTypeCode == "B") key = "BuilderRegionID", text = "BuilderFullName";
        if (!key.empty()) setList(grid, column, *rs, text, key);
        // The recordset is closed only after setList has read the rows, and it is closed even when
        // no list was set.
        rs->Close();
    } catch (...) { basic::Reraise("[LedgraGrid_LoadRegionPicklist]"); }
}

void LoadProductCombo(controls::Grid& grid, int16_t column, const std::string& dataSource) {
    try {
        // Only the exact text "KPX" picks KPXProduct; any other source, empty included, reads the
        // ROV product table. MajorMinorID is the key either way.
        const bool kpx = dataSource == "KPX";
        auto rs = gDB().DBExec()->RunSQLReturnRS(kpx ? "SELECT MajorMinorID, KPXProductDesc FROM KPXProduct"
                                                     : "SELECT MajorMinorID, [Item] FROM ROVPRoduct",
                                                 {});
        setList(grid, column, *rs, kpx ? "KPXProductDesc" : "Item", "MajorMinorID");
        rs->Close();
    } catch (...) { basic::Reraise("[LedgraGrid_LoadProductCombo]"); }
}

void LoadRSManagers(controls::Grid& grid, int16_t column) {
    try { setList(grid, column, *gDB().GetRSManagers(), "ManagerName", "ManagerID"); }
    catch (...) { basic::Reraise("[LedgraGrid_LoadRSManagers]"); }
}

void LoadBuilderAmtTypes(controls::Grid& grid, int16_t column) {
    try { setList(grid, column, *gDB().GetBuilderAmtTypes(), "BuilderRebateBaseDesc", "BuilderRebateBaseTypeID"); }
    catch (...) { basic::Reraise("[LedgraGrid_LoadBuilderAmtTypes]"); }
}

void LoadReductionTypeCombo(controls::Grid& grid, int16_t column, const std::string& /*regionTypeCode*/, int32_t mode) {
    try {
        std::string sql = "SELECT [at].[Category], [at].[ID] FROM ReductionTypes [at] "
                          "WHERE [at].[TypeCode] IN (?) ORDER BY [at].[Category]";
        const char* codes = mode == -1 ? "'A', 'R'" : mode == 0 ? "'A'" : mode == 1 ? "'R'" : nullptr;
        // The codes go in as a ready-made quoted list, so mode -1 gives IN ('A', 'R').
        // regionTypeCode takes no part in the query.
        if (codes) sql.replace(sql.find('?'), 1, codes);
        auto rs = gDB().DBExec()->RunSQLReturnRS(sql, {});
        setList(grid, column, *rs, "Category", "ID");
    } catch (...) { basic::Reraise("[LedgraGrid_LoadReductionTypeCombo]"); }
}

}  // namespace LedgraGrid
