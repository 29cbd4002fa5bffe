#pragma once
// The store-by-product layout of a retailer on a worksheet, shared by the sales worksheet, the
// rebate workbook and the retailer sales summary:
//   row 1, product columns     the product's ProductTypeID (hidden key row)
//   row 4, product columns     ProductDesc; "Total" in the column after the last product
//   rows from 5, column 1      the region's RetailerRegionID (hidden key column)
//   rows from 5, columns 2..5  name indented by depth, store state, store number, division
//   rows from 5, total column  the sum of the row's product cells
// Rows 2 and 3 and the headings of columns 1 to 5 are the caller's template's. The routines
// work on sheets the caller opened; they open, save and close nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/workbook/Workbook.h"

class clsDistributorRegion;
class clsRetailerRegion;
namespace ado { class Recordset; }

namespace DistroRetailExcel {

constexpr const char* kMasterSheet = "Master";

// The distributors' names, each followed by the separator, the last separator cut off.
std::string GetDistroNamesFromCollection(const std::vector<std::shared_ptr<clsDistributorRegion>>& distributors,
                                         const std::string& separator);
// The retailer's tree in pre-order (children by state, name, store number) from row 5, the
// inactive regions too; returns the last row written. The retailer must be a top-level one.
int32_t PrintRetailers(workbook::Worksheet& sheet, const clsRetailerRegion& retailer);
// One column per product from firstProductColumn: key in row 1, description in row 4. Returns
// the last product column (firstProductColumn - 1 when there is none).
int32_t PrintProducts(workbook::Worksheet& sheet, bool printVisible, int32_t firstProductColumn);
void HideKeys(workbook::Worksheet& sheet);
// "Total" in row 4 of the column after the last product, and each row's sum from row 5 down.
void PrintTotalCol(workbook::Worksheet& sheet, int32_t lastProductColumn, int32_t lastRow, int32_t firstProductColumn);
// Every product cell of the master (rows 5 … lastRow, columns 6 … lastProductColumn) adds up
// the same cell of every other worksheet, in tab order. Raises when there is no other sheet.
void FillMasterTotals(workbook::Workbook& book, workbook::Worksheet& master, int32_t lastProductColumn,
                      int32_t lastRow);
// "Product Totals" below the last row with each product column's sum and the grand total,
// which the sheet names "TotalPurchases".
void PrintProductTotals(workbook::Worksheet& sheet, int32_t lastProductColumn, int32_t lastRow);
// The recordset's fields after the first (its RetailerRegionID key) as columns after the
// total column and the comparison columns the rebate wizard asks for, matched by the key in
// column 1. Nothing for an absent or empty recordset.
void PrintExtraColumns(workbook::Worksheet& sheet, const std::shared_ptr<ado::Recordset>& rs,
                       int32_t lastProductColumn, int32_t firstRow, int32_t lastRow);

// The rebate wizard's choices of comparison columns that PrintExtraColumns leaves room for.
// The wizard sets the reader when it starts; until then both are unchecked.
struct ExtraColumnChoices {
    bool lastYearQuarter = false;   // "Show Last Year Quarter Column"
    bool percentChange = false;     // "Show Percentage Change"
};
using ExtraColumnChoicesReader = std::function<ExtraColumnChoices()>;
void SetExtraColumnChoicesReader(ExtraColumnChoicesReader reader);

}  // namespace DistroRetailExcel
