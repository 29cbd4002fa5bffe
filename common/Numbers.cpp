/*
 * Converts between stored or typed values and numbers. VarToDouble and the Typed* readers answer 0
 * or nullopt instead of raising for blank or non-numeric input. ConvertPercentage and
 * DisplayPercentage translate between percent text and the fraction a rate is stored as. The
 * Typed* readers share the screening in numberTyped and catch basic::Error from the runtime
 * conversion so that out-of-range values give nullopt.
 */
#include "common/Numbers.h"

#include <cmath>

#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"

using basic::Variant;

namespace Numbers {

double VarToDouble(const Variant& value) {
    try {
        if (value.isNull()) return 0;
        // Missing is read as Empty, and the text is trimmed, so " 12 " reads as 12.
        const std::string text = basic::Trim(basic::CStr(value.isMissing() ? Variant() : value));
        if (text.empty()) return 0;
        if (!basic::IsNumeric(Variant(text))) return 0;
        return basic::CDbl(Variant(text));
    } catch (...) { basic::Reraise("[Numbers.VarToDouble]"); }
}

double ConvertPercentage(std::string_view text) {
    try {
        const bool hasPercent = text.find('%') != std::string_view::npos;
        const std::string rest = basic::Replace(text, "%", "");
        const auto typed = TypedDouble(Variant(rest));
        // Text that gives no finite number yields 0, so "abc%" gives 0.
        if (!typed) return 0;
        const double n = *typed;
        if (hasPercent) return n / 100;
        // Without a sign, 1 or more is taken as a percentage and anything smaller as a fraction:
        // "1" gives 0.01 but "0.5" gives 0.5.
        return n >= 1 ? n / 100 : n;
    } catch (...) { basic::Reraise("[Numbers.ConvertPercentage]"); }
}

std::string DisplayPercentage(double fraction) {
    try {
        // A whole percentage shows without a lone decimal point: 5%, not 5.%.
        std::string text = basic::Format(Variant(fraction), "0.#########%");
        if (const auto dot = text.find(".%"); dot != std::string::npos) text.erase(dot, 1);
        return text;
    } catch (...) { basic::Reraise("[Numbers_DisplayPercentage]"); }
}

// Both ends are inclusive; NaN fails both tests.
bool IsPercentSane(double fraction) { return fraction >= 0 && fraction <= 1; }

namespace {
// Typed text that reads as a number at all; a Variant already holding a number passes.
bool numberTyped(const Variant& typed) {
    if (typed.isNull() || typed.isEmpty() || typed.isMissing() || typed.isObject()) return false;
    // Whitespace-only text is refused here, before IsNumeric sees it.
    if (typed.isString() && basic::Trim(typed.toString()).empty()) return false;
    return basic::IsNumeric(typed);
}
}  // namespace

std::optional<basic::Currency> TypedCurrency(const Variant& typed) {
    if (!numberTyped(typed)) return std::nullopt;
    try {
        return basic::CCur(typed);
    } catch (const basic::Error&) { return std::nullopt; }   // beyond the currency range
}

std::optional<int32_t> TypedLong(const Variant& typed) {
    if (!numberTyped(typed)) return std::nullopt;
    try {
        return basic::CLng(typed);
    } catch (const basic::Error&) { return std::nullopt; }   // beyond 32 bits
}

std::optional<int32_t> TypedWholeNumber(const Variant& typed) {
    const auto number = TypedDouble(typed);
    // Worked: "2.5" gives 2.5, whose trunc 2 differs, so nullopt. The bounds are the inclusive
    // int32 range, so "2147483648" is refused.
    if (!number || *number != std::trunc(*number) || *number < -2147483648.0 || *number > 2147483647.0)
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

std::optional<double> TypedDouble(const Variant& typed) {
    if (!numberTyped(typed)) return std::nullopt;
    try {
        const double number = basic::CDbl(typed);
        if (!std::isfinite(number)) return std::nullopt;
        return number;
    } catch (const basic::Error&) { return std::nullopt; }
}

std::optional<basic::Date> TypedDate(const Variant& typed) {
    // Dates skip numberTyped because date text is no number; blank text is left for IsDate to
    // refuse.
    if (typed.isNull() || typed.isEmpty() || typed.isMissing() || typed.isObject()) return std::nullopt;
    if (!basic::IsDate(typed)) return std::nullopt;
    try {
        return basic::CDate(typed);
    } catch (const basic::Error&) { return std::nullopt; }   // beyond the calendar's range
}

}  // namespace Numbers
