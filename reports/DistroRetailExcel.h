#pragma once
// The layout routines of the sales worksheet that the sales by state report shares: product
// columns with their keys in a hidden row 1 and their names in row 4, the hidden key column
// and the total column after the last product.
#include <cstdint>

namespace workbook { class Worksheet; }

namespace DistroRetailExcel {

// Each product (print-visible ones only, or all) takes the next column from firstColumn on:
// its ProductDesc in row 4 and its ProductTypeID in row 1, in the order the gateway gives
// them. Returns the last product column (firstColumn - 1 when there is none).
int32_t PrintProducts(workbook::Worksheet& sheet, bool printVisibleOnly, int32_t firstColumn);
// Hides row 1 and column 1.
void HideKeys(workbook::Worksheet& sheet);
// "Total" in row 4 of the column after the last product and, from row 5 to lastRow, the sum
// of each row's product cells. Without a product column or a data row nothing is summed (a
// sum would take in its own cell, or stand on the heading row).
void PrintTotalCol(workbook::Worksheet& sheet, int32_t lastProductColumn, int32_t lastRow, int32_t firstProductColumn);

}  // namespace DistroRetailExcel
