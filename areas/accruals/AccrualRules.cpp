#include "areas/accruals/AccrualRules.h"

#include <cstdint>

#include "common/Numbers.h"
#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"
#include "shell/clsPermission.h"

namespace accruals {

namespace {
constexpr const char* kNewLine = "\r\n";
}

AccrualEditRights AccrualEditRightsFor(const clsPermission& user) {
    AccrualEditRights r;
    // The roles that keep plans, under the one rule of every window that writes: a read-only
    // user or an auditor changes nothing, whatever other bits the group has.
    r.save = user.MayChangeData() && (user.IsAdministrator() || user.IsDataManager() || user.IsDataEntry());
    r.popupMenu = r.save && !user.IsDataEntry();
    // Boxes of a user who may not save stay locked, so that nothing typed looks stored.
    r.editText = r.save;
    return r;
}

bool ReadAmount(const std::string& text, basic::Currency& amount) {
    const auto typed = Numbers::TypedCurrency(basic::Variant(text));
    if (!typed) return false;   // blank, no number, or beyond the currency range
    amount = *typed;
    return true;
}

basic::Currency CellAmount(const std::string& text) {
    basic::Currency amount;
    return ReadAmount(text, amount) ? amount : basic::Currency();
}

basic::Currency AccrualTotal(const std::vector<LineCells>& lines) {
    basic::Currency total;
    for (const auto& line : lines) total = total + (CellAmount(line.quantity) * CellAmount(line.factor)).round(2);
    return total;
}

basic::Currency AllocationTotal(const std::vector<std::string>& accrualPercents) {
    basic::Currency total;
    for (const auto& percent : accrualPercents) total = total + CellAmount(percent).round(3);
    return total;
}

std::string AccrualTotalText(basic::Currency total) { return basic::Format(basic::Variant(total), "#,###"); }

std::string AllocationTotalText(basic::Currency total) { return basic::Format(basic::Variant(total), "#.#%"); }

basic::Currency EwpAmount(const std::string& text) { return CellAmount(text); }

basic::Currency EwpProgram(basic::Currency orlinPexa, basic::Currency lvl) { return (orlinPexa + lvl).round(0); }

std::string EwpRefusal(const std::string& orlinPexa, const std::string& lvl) {
    const auto tooLarge = [](const std::string& text) {
        return basic::IsNumeric(basic::Variant(text)) && !Numbers::TypedCurrency(basic::Variant(text));
    };
    if (tooLarge(orlinPexa)) return kOrlinPexaTooLarge;
    if (tooLarge(lvl)) return kLvlTooLarge;
    // Half the range each keeps their sum, the EWP Program figure, within it.
    constexpr int64_t kHalf = INT64_MAX / 2;
    const auto half = [&](const std::string& text) { return EwpAmount(text).raw() <= kHalf && EwpAmount(text).raw() >= -kHalf; };
    if (!half(orlinPexa)) return kOrlinPexaTooLarge;
    if (!half(lvl)) return kLvlTooLarge;
    return "";
}

bool CloseRefused(const AccrualEditRights& rights, bool cancelled, basic::Currency accrualTotal,
                  basic::Currency allocationTotal) {
    if (!rights.save || cancelled) return false;
    return allocationTotal != basic::Currency::fromDouble(1) && !AccrualTotalText(accrualTotal).empty();
}

std::string YearlyAddMessages(const std::string& kind, bool yearTaken, const std::string& amountText) {
    std::string text;
    if (yearTaken) text += "That Year already exists for this " + kind + ", please enter a different year." + kNewLine;
    basic::Currency amount;
    if (!ReadAmount(amountText, amount)) text += std::string("Please enter a valid Amount.") + kNewLine;
    return text;
}

}  // namespace accruals
