#pragma once
// The two ways a number becomes text in a workbook, kept apart on purpose. (The text a cell's
// value is stored as in the file is a third: NumberText in Model.h, the shortest text that
// reads back as the same double.)
#include <string>

namespace workbook {

// A number as a General-format cell shows it: whole numbers below 1e15 in full, others to
// ten significant digits, as a column of standard width shows them.
std::string GeneralShownText(double value);

// A number as formula text carries it: fifteen significant digits, the precision a
// spreadsheet keeps, for a constant written into a formula and for a number turned into
// text inside a formula ("a"&1/3). Exponents have at least two digits ("1E+20").
std::string FormulaNumberText(double value);

}  // namespace workbook
