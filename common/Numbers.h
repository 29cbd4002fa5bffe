#pragma once
// Numeric entry and percentages: rates are stored as fractions (0.05 for five per cent);
// these routines are the boundary between that form and what the user reads and types.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/basic/Currency.h"
#include "platform/basic/Date.h"
#include "platform/basic/Variant.h"

namespace Numbers {

double VarToDouble(const basic::Variant& value);       // Null, blank or non-numeric → 0
double ConvertPercentage(std::string_view text);       // "5", "5%" and "0.05" all → 0.05
std::string DisplayPercentage(double fraction);        // 0.125 → "12.5%"
bool IsPercentSane(double fraction);                   // 0 ≤ fraction ≤ 1

// The one way text a user typed (a box, a grid cell, a pasted cell) becomes a value of a
// stored type. Each reads the text as the runtime's conversion does ("$1,234.50", "(12)",
// "1e3") and answers nullopt — no such number — for blank text, text that is no number (or
// no date), and a value beyond the type's range ("1e20" as currency); none of them raises.
// The caller says what its window says for a refused value and keeps the other entries.
std::optional<basic::Currency> TypedCurrency(const basic::Variant& typed);
// A 32-bit integer as CLng reads it: a fraction rounds half to even.
std::optional<int32_t> TypedLong(const basic::Variant& typed);
// A 32-bit integer that is whole as typed: "2.5" is no such number.
std::optional<int32_t> TypedWholeNumber(const basic::Variant& typed);
// A finite double (a rate, a factor).
std::optional<double> TypedDouble(const basic::Variant& typed);
std::optional<basic::Date> TypedDate(const basic::Variant& typed);

}  // namespace Numbers
