#pragma once
// Calendar quarters and the texts that bound a report's date range.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/basic/Date.h"

class clsDateUtil {
public:
    void QuarterMonths(int16_t q1, int16_t q2, int16_t q3, int16_t q4);
    int16_t WhichQuarter(basic::Date date) const;
    basic::Date GetQuarterStart(basic::Date date) const;
    basic::Date GetQuarterEnd(basic::Date date) const;
    basic::Date GetYearStart(basic::Date date) const;
    basic::Date GetYearEnd(basic::Date date) const;
    // "mm/dd/yyyy" of a text that reads as a date, else "".
    std::string ToDate(std::string_view text) const;
    // "mm/dd/yyyy 23:59:57" of a text that reads as a date, else "".
    std::string ToEndDate(std::string_view text) const;

private:
    std::array<int16_t, 4> starts_{1, 4, 7, 10};
};
