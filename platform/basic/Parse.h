#pragma once
// Reading numbers and dates from text the way the runtime's conversions do, with fixed
// US conventions: "." decimal point, "," thousands, m/d/y dates, English month names.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/basic/Date.h"

namespace basic {

// Number text as CDbl and IsNumeric accept it: blanks around it, a sign before or after,
// "$", "," between digits, a decimal point, an exponent (E or D), "(12)" for -12,
// and "&H1F" / "&O17" (16-bit when they fit, else 32-bit, as signed values).
std::optional<double> ParseNumber(std::string_view text);

// Date and time text as CDate and IsDate accept it: "12/31/2009", "12/31/99", "12-31-2009",
// "2009-12-31", "31-Dec-2009", "Dec 31, 2009", "December 2009", "12/31" (this year), with or
// without a time ("13:05", "1:05 PM", "1:05:30 pm"), or a time alone. Two-digit years
// 00-29 are 2000-2029, 30-99 are 1930-1999. A plain number is not a date.
std::optional<Date> ParseDate(std::string_view text);

// An English month name, or its first three letters or more ("Sep", "Sept"), case-blind:
// 1-12, or 0 when the word names no month.
int MonthOfName(std::string_view word);

// value * 10^decimals rounded half to even, reading the value as the decimal number its
// 15 significant digits show (so 2.675 rounds to 2.68 at two decimals, 0.125 to 0.12); where
// the result needs more than 15 digits, as the shortest decimal that gives the value back.
// nullopt when the result does not fit in 64 bits or the value is not finite.
std::optional<int64_t> ScaledHalfEven(double value, int decimals);

}  // namespace basic
