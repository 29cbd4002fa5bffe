/*
 * Turns a double into the text a General-format cell shows and into the text a formula carries.
 * Both go through printed, which writes whole numbers below 1e15 in full with %.0f and others with
 * %G at ten or fifteen significant digits. The formula path then trims trailing mantissa zeros and
 * rewrites the exponent to at least two digits.
 */
#include "platform/workbook/NumberText.h"

#include <cmath>
#include <cstdio>

namespace workbook {

namespace {

bool isWholeBelow1e15(double d) { return d == std::floor(d) && std::fabs(d) < 1e15; }

// Whole numbers below 1e15 are written in full, others with `significant` digits ("%.nG").
std::string printed(double d, int significant) {
    char buf[48];
    if (isWholeBelow1e15(d)) std::snprintf(buf, sizeof buf, "%.0f", d);
    else std::snprintf(buf, sizeof buf, "%.*G", significant, d);
    return buf;
}

// "1.2500" → "1.25", "3.000" → "3".
void dropTrailingZeros(std::string& mantissa) {
    if (mantissa.find('.') == std::string::npos) return;
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
}

}  // namespace

std::string GeneralShownText(double d) {
    std::string s = printed(d, 10);
    // Zeros are trimmed only when there is no exponent, because in 1.5E+20 the final zero belongs
    // to the exponent.
    if (!isWholeBelow1e15(d) && s.find('E') == std::string::npos) dropTrailingZeros(s);
    return s;
}

std::string FormulaNumberText(double value) {
    // -0.0 compares equal to 0, so this returns "0" instead of the %.0f text "-0".
    if (value == 0) return "0";
    if (isWholeBelow1e15(value)) return printed(value, 15);
    std::string s = printed(value, 15);
    auto e = s.find('E');
    std::string mantissa = e == std::string::npos ? s : s.substr(0, e);
    std::string exponent = e == std::string::npos ? "" : s.substr(e);
    dropTrailingZeros(mantissa);
    if (!exponent.empty()) {
        // "E+020" style from some C libraries: keep at least two digits.
        char sign = exponent.size() > 1 ? exponent[1] : '+';
        std::string digits = exponent.substr(2);
        while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
        if (digits.size() < 2) digits = "0" + digits;
        exponent = std::string("E") + sign + digits;
    }
    return mantissa + exponent;
}

}  // namespace workbook
