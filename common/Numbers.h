#pragma once
// Numeric entry and percentages: rates are stored as fractions (0.05 for five per cent);
// these routines are the boundary between that form and what the user reads and types.
#include <string>
#include <string_view>

#include "platform/basic/Variant.h"

namespace Numbers {

double VarToDouble(const basic::Variant& value);       // Null, blank or non-numeric → 0
double ConvertPercentage(std::string_view text);       // "5", "5%" and "0.05" all → 0.05
std::string DisplayPercentage(double fraction);        // 0.125 → "12.5%"
bool IsPercentSane(double fraction);                   // 0 ≤ fraction ≤ 1

}  // namespace Numbers
