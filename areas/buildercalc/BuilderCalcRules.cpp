/*
 * The calculator's rules, kept apart from the window so that they work on plain values. It turns
 * base-amount records into activity lines and tier codes, computes line rebates and money checks,
 * decides which cells may be edited and when grids add rows, and fills in mill remainders. It also
 * builds the save-check message and reads and writes currency text. fBuilderRebateCalc and
 * clsBuilderRebateGenerator call these with values taken from grid cells and boxes.
 */
#include "areas/buildercalc/BuilderCalcRules.h"

#include "common/FrameWork.h"
#include "common/Numbers.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "shell/clsPermission.h"

using basic::Currency;
using basic::Variant;

namespace buildercalc {

// One permission drives both rights, so a user who may change data may both calculate and save.
CalcRights CalcRightsFor(const clsPermission& user) {
    const bool may = user.MayChangeData();
    return {may, may};
}

Period DefaultPeriod(const basic::Date& today) {
    // DateSerial takes month − 1 for the start and day 0 of the current month for the end, which
    // is the last day of the month before. For example, a day in month 3 gives day 1 of month 2
    // through the last day of month 2.
    return {basic::DateSerial(today.year(), today.month() - 1, 1), basic::DateSerial(today.year(), today.month(), 0)};
}

// Records must arrive grouped by base type, because a run ends when the ID changes. For example,
// records of type 5 with Tiered 0, then 1, then 1 give one line. The first record makes code 1,
// the second makes code 1|2 = 3 with its value as the factor, and the third makes code 3 with
// factor 0.
std::vector<BaseLine> LinesFromRecords(const std::vector<BaseRecord>& records,
                                       const std::function<Currency(int32_t)>& ownFactor) {
    std::vector<BaseLine> lines;
    // −1 stands for "no previous type", so the first record always starts a line, since type IDs
    // here are read from the table.
    int32_t previous = -1;
    int count = 0;
    for (const BaseRecord& r : records) {
        const int32_t code = r.tiered + 1;
        if (r.baseTypeID != previous) count = 0;
        ++count;
        if (r.baseTypeID == previous && !lines.empty()) {
            BaseLine& line = lines.back();
            // Only the second record of a run carries its value. Any later record resets the
            // factor to 0.
            line.factor = count == 2 ? r.value : Currency();
            line.tierCode = 1 | code;
            continue;
        }
        BaseLine line;
        line.baseTypeID = r.baseTypeID;
        line.tierCode = code;
        line.desc = r.desc;
        line.programID = r.programID;
        line.tierID = r.tierID;
        line.termDate = r.termDate;
        // A plain line, such as a first record with Tiered 0 giving code 1, asks ownFactor for the
        // builder's own base amount. A missing callback gives 0.
        line.factor = IsPlainTierCode(code) ? (ownFactor ? ownFactor(r.baseTypeID) : Currency()) : r.value;
        lines.push_back(line);
        previous = r.baseTypeID;
    }
    return lines;
}

// For example, codes 0, 1, 5 and 7 are plain, while 2, 3, 4 and 6 are rebate lines.
bool IsPlainTierCode(int32_t code) { return code == 0 || (code % 2 != 0 && code != 3); }

std::string AtText(const std::string& desc) { return desc.find('%') != std::string::npos ? "@ %" : "@ $"; }

// It is money only when TypedCurrency finds a currency value, so out-of-range numbers count as no
// number.
bool IsMoney(const Variant& value) { return Numbers::TypedCurrency(value).has_value(); }

Currency CurrencyOrZero(const Variant& value) { return IsMoney(value) ? basic::CCur(value) : Currency(); }

// For example, activity 150, factor 0.125 and extra 10 give 10 + 18.75 = 28.75. If either input is
// not money, the result is 0 and the extra is dropped too.
Currency LineRebate(const Variant& activity, const Variant& factor, Currency extra) {
    if (!IsMoney(activity) || !IsMoney(factor)) return Currency();
    return extra + (basic::CCur(activity) * basic::CCur(factor)).round(2);
}

bool LineTerminated(const Variant& termDate, const basic::Date& periodEnd) {
    // A line of the builder's own base amount has no program, so nothing ends it.
    if (termDate.isNull() || termDate.isEmpty() || (termDate.varType() == basic::vbString && basic::CStr(termDate).empty()))
        return false;
    // A termination that is not a date counts as already ended.
    if (!basic::IsDate(termDate)) return true;
    // Only the dates are compared. A program ending on the period's last day is still open, and
    // one ending the day before is closed.
    return basic::CDate(termDate).datePart() < periodEnd.datePart();
}

bool ActivityCellEditable(long column, const Variant& termDate, const basic::Date& periodEnd) {
    if (column != colCheck && column != colActivity && column != colNotes) return false;
    return !LineTerminated(termDate, periodEnd);
}

// cellsFromColumn1[i] holds column i + 1. For example, with typeColumn 2 the Type cell, at index
// 1, may be empty and a row still grows.
bool AddsEmptyRow(bool gridHasNewRow, const std::vector<std::string>& cellsFromColumn1, long typeColumn) {
    if (gridHasNewRow) return false;
    for (size_t i = 0; i < cellsFromColumn1.size(); ++i)
        if (static_cast<long>(i) + 1 != typeColumn && cellsFromColumn1[i].empty()) return false;
    return true;
}

bool MillAmountAccepted(const std::string& entry, const std::string& cellText) {
    // Clearing the cell is allowed only while it is still empty, so a stored amount cannot be
    // blanked.
    if (entry.empty()) return cellText.empty();
    return IsMoney(Variant(entry));
}

std::optional<Currency> MillRemainder(bool millPicked, bool zeroTyped, const std::string& amtText, Currency allocation,
                                      Currency otherRows) {
    // The remainder fills only an Amt that reads 0 or not-a-number, after a mill pick or a typed
    // 0. For example, an allocation of 1000 with 400 on the other rows gives 600.
    if (!millPicked && !zeroTyped) return std::nullopt;
    if (CurrencyOrZero(Variant(amtText)) != Currency()) return std::nullopt;
    return allocation - otherRows;
}

std::string ValidationMessage(const SaveCheck& check) {
    std::string message;
    auto add = [&](const std::string& line) { message += line + "\r\n"; };
    if (!check.anyRebate) add(kNoRebate);
    if (basic::Trim(check.note).empty()) add(kNoNote);
    for (const AdjustmentEntry& a : check.adjustments) {
        if (a.value.empty()) continue;
        const std::string head = a.builderName + " Adjustment Row # " + std::to_string(a.rowNumber);
        if (a.note.empty()) add(head + kAdjustmentNote);
        if (!IsMoney(Variant(a.value))) add(head + kAdjustmentNumber);
    }
    // The difference texts go through ReadMoney, so the formatted currency text of the boxes is
    // accepted.
    if (ReadMoney(check.totalDifference) != Currency() || ReadMoney(check.builderDifference) != Currency())
        add(kUnbalanced);
    auto isDate = [](const Variant& v) { return !v.isNull() && !v.isEmpty() && basic::IsDate(v); };
    // A missing or non-date picker value reports the missing dates and skips the order check.
    // Equal dates pass.
    if (!isDate(check.begin) || !isDate(check.end))
        add(kNoDates);
    else if (basic::CDate(check.begin) > basic::CDate(check.end))
        add(kDateOrder);
    return message;
}

std::string MoneyText(Currency amount) { return basic::Format(Variant(amount), "Currency"); }

Currency ReadMoney(const std::string& text) {
    // Converts through FrameWork::ConvertType to currency before CCur, so text in the "Currency"
    // format reads back as a number.
    return basic::CCur(FrameWork::ConvertType(Variant(text), basic::vbCurrency));
}

}  // namespace buildercalc
