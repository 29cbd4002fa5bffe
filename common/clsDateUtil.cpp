/*
 * Quarter arithmetic from four configurable starting months, by default January, April, July and
 * October. Text helpers rewrite a date-like text as month/day/year for the bounds of a report.
 * WhichQuarter expects starts_ in ascending order; months before the first start or from the
 * fourth start onwards fall in quarter 4.
 */
#include "common/clsDateUtil.h"

#include "platform/basic/Variant.h"

using basic::Date;
using basic::Variant;

void clsDateUtil::QuarterMonths(int16_t q1, int16_t q2, int16_t q3, int16_t q4) {
    starts_ = {q1, q2, q3, q4};
}

int16_t clsDateUtil::WhichQuarter(Date date) const {
    try {
        const int m = date.month();
        for (int i = 0; i < 3; ++i)
            if (starts_[i] <= m && m < starts_[i + 1]) return static_cast<int16_t>(i + 1);
        return 4;
    } catch (...) { basic::Reraise("[clsDateUtil_WhichQuarter]"); }
}

Date clsDateUtil::GetQuarterStart(Date date) const {
    try {
        // The start month of the date's quarter, day 1, in the date's own year.
        return basic::DateSerial(date.year(), starts_[WhichQuarter(date) - 1], 1);
    } catch (...) { basic::Reraise("[clsDateUtil.GetQuarterStart]"); }
}

Date clsDateUtil::GetQuarterEnd(Date date) const {
    try {
        // DateSerial rolls month 13 into January of the next year; day 0 is the last day before.
        return basic::DateSerial(date.year(), starts_[WhichQuarter(date) - 1] + 3, 0);
    } catch (...) { basic::Reraise("[clsDateUtil_GetQuarterEnd]"); }
}

Date clsDateUtil::GetYearStart(Date date) const {
    try {
        return basic::DateSerial(date.year(), 1, 1);
    } catch (...) { basic::Reraise("[clsDateUtil_GetYearStart]"); }
}

Date clsDateUtil::GetYearEnd(Date date) const {
    try {
        return basic::DateSerial(date.year(), 12, 31);
    } catch (...) { basic::Reraise("[clsDateUtil_GetYearEnd]"); }
}

std::string clsDateUtil::ToDate(std::string_view text) const {
    const Variant v{std::string(text)};
    if (!basic::IsDate(v)) return {};
    // Any date spelling that IsDate accepts comes out as two-digit month and day and a four-digit
    // year.
    return basic::Format(Variant(basic::CDate(v)), "mm/dd/yyyy");
}

std::string clsDateUtil::ToEndDate(std::string_view text) const {
    const std::string start = ToDate(text);
    // An unreadable text stays "" for the end bound as well; otherwise the day ends at 23:59:57.
    return start.empty() ? start : start + " 23:59:57";
}
