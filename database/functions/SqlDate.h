#pragma once
// Date and time values as the database sees them. Dates are stored as sortable text
// 'YYYY-MM-DD HH:MM:SS.fff'; the program writes them as 'dd-mmm-yyyy', 'mm/dd/yyyy
// [hh:mm[:ss[.fff]]] [AM|PM]' or ISO text, and a bare number is a day count from 1 Jan 1900
// (so 0 is 1 Jan 1900). One parser and one writer serve every engine.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace functions {

struct SqlDateTime {
    int year = 1900, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    // Days since 1 Jan 1900 (negative before), as the server counts them for int ↔ datetime.
    int64_t dayNumber() const;
    static SqlDateTime fromDayNumber(int64_t days);
    double serial() const;                       // day 0 = 30 Dec 1899, fraction = time of day
    static SqlDateTime fromSerial(double serial);
    // Milliseconds from the start of 1 Jan 1900 (negative before).
    static SqlDateTime fromMilliseconds(int64_t milliseconds);
    auto operator<=>(const SqlDateTime&) const = default;
};

// A number read as a date counts days from 1 Jan 1900; the server keeps years 1 to 9999,
// day numbers -693595 (1 Jan 0001) up to, not including, 2958464 (1 Jan 10000).
constexpr int64_t kFirstDayNumber = -693595;
constexpr int64_t kDayNumberPastLast = 2958464;
inline bool InDateRange(double dayNumber) { return dayNumber >= kFirstDayNumber && dayNumber < kDayNumberPastLast; }
constexpr const char* kDateOverflow = "Arithmetic overflow error converting expression to data type datetime.";

// Accepts 'dd-mmm-yyyy', 'mmm dd yyyy', 'mm/dd/yyyy' and 'yyyy-mm-dd' (also 'yyyymmdd'),
// each with an optional time 'hh:mm[:ss[.fff]]' and AM/PM; English month names only.
// A time alone is on 1 Jan 1900. Surrounding blanks are ignored.
std::optional<SqlDateTime> ParseSqlDate(std::string_view text);

std::string FormatIso(const SqlDateTime& d);       // 'YYYY-MM-DD HH:MM:SS.fff' (the stored form)
std::string FormatStyle(const SqlDateTime& d, int style);  // CONVERT styles: 0/100 'mon dd yyyy hh:miAM', 101 'mm/dd/yyyy', 103, 112, 120, 121

// DATEADD / DATEPART with the server's interval names (yy yyyy year, qq q quarter,
// mm m month, dy y dayofyear, dd d day, wk ww week, dw weekday, hh hour, mi n minute,
// ss s second, ms millisecond). Month arithmetic clamps the day (29 Feb + 1 year = 28 Feb).
std::optional<std::string> NormalizeDatePart(std::string_view part);   // canonical: "year", "month", …
SqlDateTime SqlDateAdd(std::string_view canonicalPart, int64_t number, const SqlDateTime& d);
int64_t SqlDatePart(std::string_view canonicalPart, const SqlDateTime& d);
int64_t SqlDateDiff(std::string_view canonicalPart, const SqlDateTime& a, const SqlDateTime& b);

}  // namespace functions
