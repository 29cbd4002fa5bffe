/*
 * Reads date and time text into a SqlDateTime, converts it to and from day numbers (day 0 is 1 Jan
 * 1900), spreadsheet-style serials and millisecond counts, writes it in CONVERT styles, and does
 * DATEADD, DATEPART and DATEDIFF arithmetic. Parsing first splits the text into number, word and
 * separator tokens, then matches the date layouts in a fixed order, checks the date, and hands the
 * remaining tokens to the time parser. Day arithmetic goes through dayNumber, and sub-day
 * arithmetic goes through totalMs and fromTotalMs, which are inverses. SqlDateAdd, SqlDatePart and
 * SqlDateDiff compare only canonical part names, so callers pass names through NormalizeDatePart
 * first; any other name is treated as milliseconds.
 */
#include "database/functions/SqlDate.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/basic/Date.h"
#include "platform/basic/Parse.h"
#include "platform/basic/Strings.h"

namespace functions {
namespace {

// The server counts days from 1 Jan 1900, two days after serial day 0.
constexpr int64_t kSerialDay1900 = 2;

using basic::DaysInMonth;

// Number and Word tokens carry their text. A Sep token carries its character in sep, and any run
// of blanks, tabs or commas becomes a single ' '.
struct DateTok { enum Kind { Num, Word, Sep } kind; std::string text; char sep = 0; };

// For example, "Mar 2, 2007" gives Word "Mar", blank, Num "2", blank, Num "2007". "2007 - 03"
// gives Num, '-', Num, because blanks next to other punctuation disappear.
std::vector<DateTok> splitDate(std::string_view s) {
    std::vector<DateTok> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isdigit(c)) {
            size_t j = i;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            out.push_back({DateTok::Num, std::string(s.substr(i, j - i))});
            i = j;
        } else if (std::isalpha(c)) {
            size_t j = i;
            while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
            out.push_back({DateTok::Word, std::string(s.substr(i, j - i))});
            i = j;
        } else if (c == ' ' || c == '\t' || c == ',') {
            ++i;
            // No blank separator is added at the start or directly after another separator, so
            // leading blanks and blanks after punctuation vanish.
            if (!out.empty() && out.back().kind != DateTok::Sep) out.push_back({DateTok::Sep, "", ' '});
        } else {
            // A blank just before punctuation is replaced by that punctuation, so the layouts in
            // ParseSqlDate can compare separators one-to-one.
            if (!out.empty() && out.back().kind == DateTok::Sep && out.back().sep == ' ') out.pop_back();
            out.push_back({DateTok::Sep, "", static_cast<char>(c)});
            ++i;
        }
    }
    // Drops a trailing blank; together with the rule on leading blanks, this makes surrounding
    // blanks irrelevant.
    if (!out.empty() && out.back().kind == DateTok::Sep && out.back().sep == ' ') out.pop_back();
    return out;
}

// The month is checked before DaysInMonth is called, so DaysInMonth only ever sees months 1 to 12
// and decides leap days, e.g. 29 Feb 2007 fails.
bool validDate(int y, int m, int d) { return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m); }

// Judged by the count of digits written, not by the value: "07" gives 2007, "75" gives 1975, and
// "007" stays year 7.
int twoDigitYear(int y, size_t digits) {
    if (digits <= 2) return y < 50 ? 2000 + y : 1900 + y;
    return y;
}

// Parses "hh:mm[:ss[.fff]] [AM|PM]" from tokens starting at i; true when all tokens were used.
bool parseTime(const std::vector<DateTok>& t, size_t i, SqlDateTime& r) {
    // No tokens left means there is no time, which is accepted and leaves the time at midnight.
    if (i >= t.size()) return true;
    if (t[i].kind == DateTok::Sep && t[i].sep == ' ') ++i;
    if (i >= t.size()) return true;
    // The hour must be a number, so "5 PM" works but "PM 5" does not.
    if (t[i].kind != DateTok::Num) return false;
    int h = std::stoi(t[i].text), mi = 0, s = 0, ms = 0;
    ++i;
    bool hasColon = false;
    if (i + 1 < t.size() && t[i].kind == DateTok::Sep && t[i].sep == ':' && t[i + 1].kind == DateTok::Num) {
        mi = std::stoi(t[i + 1].text); i += 2; hasColon = true;
        if (i + 1 < t.size() && t[i].kind == DateTok::Sep && t[i].sep == ':' && t[i + 1].kind == DateTok::Num) {
            s = std::stoi(t[i + 1].text); i += 2;
            // Only the first three fraction digits count, and they are padded on the right: ".5"
            // gives 500 ms and ".1234" gives 123 ms, so ms never exceeds 999.
            if (i + 1 < t.size() && t[i].kind == DateTok::Sep && (t[i].sep == '.' || t[i].sep == ':') &&
                t[i + 1].kind == DateTok::Num) {
                std::string f = t[i + 1].text.substr(0, 3);
                while (f.size() < 3) f += '0';
                ms = std::stoi(f); i += 2;
            }
        }
    }
    if (i < t.size() && t[i].kind == DateTok::Sep && t[i].sep == ' ') ++i;
    // For 12-hour input the hour must be 1 to 12: 12 AM becomes 0, 1 PM becomes 13, and 12 PM
    // stays 12.
    if (i < t.size() && t[i].kind == DateTok::Word) {
        const std::string w = basic::UCase(t[i].text);
        if (w != "AM" && w != "PM") return false;
        if (h < 1 || h > 12) return false;
        if (w == "AM" && h == 12) h = 0;
        if (w == "PM" && h != 12) h += 12;
        ++i;
    } else if (!hasColon) {
        return false;
    }
    if (i != t.size()) return false;
    // The range check comes after the AM/PM conversion. Values cannot be negative because tokens
    // hold only digits.
    if (h > 23 || mi > 59 || s > 59) return false;
    r.hour = h; r.minute = mi; r.second = s; r.millisecond = ms;
    return true;
}

}  // namespace

namespace {
// Milliseconds from the start of 1 Jan 1900 (negative before) as a date and time.
SqlDateTime fromTotalMs(int64_t ms) {
    // This is floor division, so times before 1900 land on the earlier day with a positive
    // remainder: -1 ms gives day -1 and rest 86399999, which is 31 Dec 1899 23:59:59.999.
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t rest = ms - days * 86400000;
    SqlDateTime r = SqlDateTime::fromDayNumber(days);
    r.hour = static_cast<int>(rest / 3600000); rest %= 3600000;
    r.minute = static_cast<int>(rest / 60000); rest %= 60000;
    r.second = static_cast<int>(rest / 1000);
    r.millisecond = static_cast<int>(rest % 1000);
    return r;
}
}  // namespace

// Shifts the library's serial day count so that 1 Jan 1900 is day 0.
int64_t SqlDateTime::dayNumber() const { return basic::SerialDayOf(year, month, day) - kSerialDay1900; }

// The inverse of dayNumber. The time fields keep their midnight defaults.
SqlDateTime SqlDateTime::fromDayNumber(int64_t days) {
    basic::CivilDate c = basic::CivilDateOf(days + kSerialDay1900);
    SqlDateTime r;
    r.year = static_cast<int>(c.year);
    r.month = c.month;
    r.day = c.day;
    return r;
}

double SqlDateTime::serial() const {
    // The time of day as a fraction of 86400000 ms, e.g. 18:00 gives 0.75.
    double frac = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
    return basic::SerialOf(dayNumber() + kSerialDay1900, frac);
}

SqlDateTime SqlDateTime::fromMilliseconds(int64_t milliseconds) { return fromTotalMs(milliseconds); }

SqlDateTime SqlDateTime::fromSerial(double serial) {
    double whole = std::trunc(serial);
    // The whole part is truncated toward zero and the fraction is taken as a positive value, so
    // -1.25 becomes serial day -1 at 06:00, not 18:00 of the day before.
    double frac = std::fabs(serial - whole);
    // Rounding to the nearest millisecond can reach a full day, e.g. a fraction of 0.9999999999
    // rounds to 86400000.
    int64_t ms = std::llround(frac * 86400000.0);
    if (ms >= 86400000) { ms -= 86400000; whole += 1; }  // the next day, also before 1900
    return fromTotalMs((static_cast<int64_t>(whole) - kSerialDay1900) * 86400000 + ms);
}

// Layouts are tried in order on the first tokens. The first match sets the date and the index
// where the time may begin.
std::optional<SqlDateTime> ParseSqlDate(std::string_view text) {
    auto t = splitDate(text);
    if (t.empty()) return std::nullopt;
    SqlDateTime r;
    size_t i = 0;
    // These helpers check bounds, so looking past the end yields false instead of reading out of
    // range.
    auto num = [&](size_t k) { return k < t.size() && t[k].kind == DateTok::Num; };
    auto sep = [&](size_t k, char c) { return k < t.size() && t[k].kind == DateTok::Sep && t[k].sep == c; };
    auto word = [&](size_t k) { return k < t.size() && t[k].kind == DateTok::Word; };
    // An eight-digit run, alone or followed by a blank and a time: "20070302" gives 2 Mar 2007.
    if (num(0) && t[0].text.size() == 8 && (t.size() == 1 || sep(1, ' '))) {           // yyyymmdd
        r.year = std::stoi(t[0].text.substr(0, 4)); r.month = std::stoi(t[0].text.substr(4, 2));
        r.day = std::stoi(t[0].text.substr(6, 2)); i = 1;
    } else if (num(0) && t[0].text.size() == 4 && (sep(1, '-') || sep(1, '/') || sep(1, '.')) && num(2) &&
               sep(3, t[1].sep) && num(4)) {                                             // yyyy-mm-dd
        // The second separator must equal the first, so "2007-03/02" fails here and in the
        // month-first layout too.
        r.year = std::stoi(t[0].text); r.month = std::stoi(t[2].text); r.day = std::stoi(t[4].text); i = 5;
        // In "2007-03-02T10:30" the letter T sits between numbers as a Word token. Turning it into
        // a blank lets parseTime skip it.
        if (i < t.size() && word(i) && (t[i].text == "T" || t[i].text == "t")) t[i] = {DateTok::Sep, "", ' '};
    } else if (num(0) && (sep(1, '/') || sep(1, '-') || sep(1, '.')) && num(2) && sep(3, t[1].sep) && num(4)) {
        // Month first: "3/2/07" gives 2 Mar 2007. A four-digit first number that matched the
        // layout above never reaches this one.
        r.month = std::stoi(t[0].text); r.day = std::stoi(t[2].text);                    // mm/dd/yyyy
        r.year = twoDigitYear(std::stoi(t[4].text), t[4].text.size()); i = 5;
    } else if (num(0) && (sep(1, '-') || sep(1, ' ') || sep(1, '/')) && word(2) && basic::MonthOfName(t[2].text) &&
               (sep(3, t[1].sep) || sep(3, ' ')) && num(4)) {                            // dd-mmm-yyyy
        // The second separator may repeat the first or be a blank, so "2-Mar-2007", "2 Mar 07" and
        // "2-Mar 2007" all parse.
        r.day = std::stoi(t[0].text); r.month = basic::MonthOfName(t[2].text);
        r.year = twoDigitYear(std::stoi(t[4].text), t[4].text.size()); i = 5;
    } else if (word(0) && basic::MonthOfName(t[0].text) && sep(1, ' ') && num(2) && sep(3, ' ') && num(4) &&
               t[4].text.size() == 4) {                                                  // mon dd yyyy
        // The year must have four digits. A comma becomes a blank, so "Mar 2, 2007" parses too.
        r.month = basic::MonthOfName(t[0].text); r.day = std::stoi(t[2].text); r.year = std::stoi(t[4].text); i = 5;
    } else if (num(0) && (sep(1, ':'))) {                                                // time alone
        // A time alone keeps the default date of 1 Jan 1900, which needs no validDate check.
        if (!parseTime(t, 0, r)) return std::nullopt;
        return r;
    } else {
        return std::nullopt;
    }
    // The date is checked before the time, so "2007-02-30 10:00" fails on its date.
    if (!validDate(r.year, r.month, r.day)) return std::nullopt;
    if (!parseTime(t, i, r)) return std::nullopt;
    return r;
}

// Goes through the serial value and basic::Date, so time precision is whatever that round trip
// keeps.
std::string FormatIso(const SqlDateTime& d) { return basic::IsoDateText(basic::Date(d.serial())); }

std::string FormatStyle(const SqlDateTime& d, int style) {
    // Style 1 writes a two-digit year ("03/02/07"), 103 puts the day first, 112 gives "20070302",
    // and 120 drops milliseconds.
    char buf[48];
    switch (style) {
    case 101: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year); break;
    case 1: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.month, d.day, d.year % 100); break;
    case 103: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year); break;
    case 112: std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year, d.month, d.day); break;
    case 120: std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second); break;
    case 121: return FormatIso(d);
    // Any style not listed, not only 0 and 100, gets this form.
    default: {  // 0 / 100: "Mar  2 2007 12:00AM"
        // Converts to a 12-hour clock: hour 0 gives 12 AM and hour 13 gives 1 PM. The %2d pads the
        // day with a space.
        int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
        const std::string month = basic::MonthName(d.month, true);
        std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", month.c_str(), d.day, d.year, h12, d.minute,
                      d.hour < 12 ? "AM" : "PM");
    }
    }
    return buf;
}

std::optional<std::string> NormalizeDatePart(std::string_view part) {
    // Matching ignores case. Note that "y" means dayofyear, "w" means weekday and "n" means
    // minute, while "mm" is month and "mi" is minute.
    const std::string p = basic::LCase(part);
    if (p == "yy" || p == "yyyy" || p == "year") return "year";
    if (p == "qq" || p == "q" || p == "quarter") return "quarter";
    if (p == "mm" || p == "m" || p == "month") return "month";
    if (p == "dy" || p == "y" || p == "dayofyear") return "dayofyear";
    if (p == "dd" || p == "d" || p == "day") return "day";
    if (p == "wk" || p == "ww" || p == "week") return "week";
    if (p == "dw" || p == "w" || p == "weekday") return "weekday";
    if (p == "hh" || p == "hour") return "hour";
    if (p == "mi" || p == "n" || p == "minute") return "minute";
    if (p == "ss" || p == "s" || p == "second") return "second";
    if (p == "ms" || p == "millisecond") return "millisecond";
    return std::nullopt;
}

namespace {
// The inverse of fromTotalMs: milliseconds since the start of 1 Jan 1900, negative before it.
int64_t totalMs(const SqlDateTime& d) {
    return d.dayNumber() * 86400000LL + d.hour * 3600000LL + d.minute * 60000LL + d.second * 1000LL + d.millisecond;
}
}  // namespace

SqlDateTime SqlDateAdd(std::string_view p, int64_t n, const SqlDateTime& d) {
    if (p == "year" || p == "quarter" || p == "month") {
        int64_t months = p == "year" ? n * 12 : p == "quarter" ? n * 3 : n;
        const basic::CivilDate c = basic::AddMonths({d.year, d.month, d.day}, months);
        // Month-based steps keep the time of day. Every other part adds a fixed number of
        // milliseconds, so 36 hours from 10:00 gives 22:00 on the next day.
        SqlDateTime r = d;
        r.year = static_cast<int>(c.year);
        r.month = c.month;
        r.day = c.day;
        return r;
    }
    // dayofyear and weekday step by days. An unrecognised name steps by 1 ms.
    int64_t unit = p == "week" ? 7 * 86400000LL
                 : (p == "day" || p == "dayofyear" || p == "weekday") ? 86400000LL
                 : p == "hour" ? 3600000LL : p == "minute" ? 60000LL : p == "second" ? 1000LL : 1LL;
    return fromTotalMs(totalMs(d) + n * unit);
}

int64_t SqlDatePart(std::string_view p, const SqlDateTime& d) {
    if (p == "year") return d.year;
    // April gives (3 / 3) + 1 = quarter 2.
    if (p == "quarter") return (d.month - 1) / 3 + 1;
    if (p == "month") return d.month;
    if (p == "day") return d.day;
    // 2 Mar 2007 gives 31 + 28 + 2 = 61.
    if (p == "dayofyear") return d.dayNumber() - SqlDateTime{d.year, 1, 1}.dayNumber() + 1;
    // Day 0 (1 Jan 1900, a Monday) gives 2. The sign correction keeps days before 1900 in the
    // range 1 to 7.
    if (p == "weekday") { int64_t w = (d.dayNumber() + 1) % 7; if (w < 0) w += 7; return w + 1; }  // 1 = Sunday
    if (p == "week") {
        SqlDateTime jan1{d.year, 1, 1};
        int64_t w1 = SqlDatePart("weekday", jan1);
        // Weeks start on Sunday, and week 1 holds 1 Jan. In 2007, 1 Jan is a Monday (w1 = 2), so 7
        // Jan gives (6 + 1) / 7 + 1 = 2.
        return (d.dayNumber() - jan1.dayNumber() + (w1 - 1)) / 7 + 1;
    }
    if (p == "hour") return d.hour;
    if (p == "minute") return d.minute;
    if (p == "second") return d.second;
    return d.millisecond;
}

// Counts boundaries crossed, not whole units elapsed: 31 Dec 2006 to 1 Jan 2007 is 1 year. The
// result is negative when b is earlier than a.
int64_t SqlDateDiff(std::string_view p, const SqlDateTime& a, const SqlDateTime& b) {
    if (p == "year") return b.year - a.year;
    if (p == "quarter") return (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
    if (p == "month") return (b.year * 12 + b.month) - (a.year * 12 + a.month);
    if (p == "day" || p == "dayofyear" || p == "weekday") return b.dayNumber() - a.dayNumber();
    if (p == "week") {
        // Moves each date back to its Sunday, so Saturday to the following Sunday counts as 1
        // week.
        auto sunday = [](const SqlDateTime& x) { int64_t dn = x.dayNumber(); int64_t w = (dn + 1) % 7; if (w < 0) w += 7; return dn - w; };
        return (sunday(b) - sunday(a)) / 7;
    }
    // Floor division in both directions, so 10:59 to 11:00 is 1 hour even before 1900.
    auto trunc = [&](const SqlDateTime& x, int64_t unit) { int64_t t = totalMs(x); return t >= 0 ? t / unit : -((-t + unit - 1) / unit); };
    int64_t unit = p == "hour" ? 3600000LL : p == "minute" ? 60000LL : p == "second" ? 1000LL : 1LL;
    return trunc(b, unit) - trunc(a, unit);
}

}  // namespace functions
