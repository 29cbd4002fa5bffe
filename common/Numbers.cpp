#include "common/Numbers.h"

#include "platform/basic/Strings.h"

using basic::Variant;

namespace Numbers {

double VarToDouble(const Variant& value) {
    try {
        if (value.isNull()) return 0;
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
        if (!basic::IsNumeric(Variant(rest))) return 0;
        const double n = basic::CDbl(Variant(rest));
        if (hasPercent) return n / 100;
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

bool IsPercentSane(double fraction) { return fraction >= 0 && fraction <= 1; }

}  // namespace Numbers
