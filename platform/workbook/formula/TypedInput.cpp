// Text read the way a spreadsheet reads what is typed into a cell, with US conventions:
// numbers with thousands separators, percents, dollar amounts, dates and times, Booleans.
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/basic/Date.h"
#include "platform/workbook/formula/Internal.h"

namespace formula {

namespace {

struct NumberText {
    double value = 0;
    bool percent = false, currency = false, grouped = false, exponent = false;
    int decimals = 0;
};

bool isDigitAt(std::string_view s, size_t i) { return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// [(] [+-] [$] [+-] digits[,ddd]* [.digits] [E[+-]digits] [%] [)]
std::optional<NumberText> readNumberText(std::string_view s) {
    // The text is read left to right into a digit string with no separators, and strtod does the
    // conversion once at the end. Example: "(1,234.5%)" gives negative true, digits "1234",
    // fraction "5" and number "1234.5"; the percent turns it into 12.345, the sign into -12.345,
    // and decimals is 1.
    NumberText r;
    bool negative = false;
    // Parentheses mark a negative and the blanks inside them are dropped. Because negative is
    // already set, sign() then refuses any sign inside, so "(-5)" fails.
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = trimBlanks(s.substr(1, s.size() - 2));
    }
    size_t i = 0;
    bool signSeen = false;
    // Only one sign is taken, either before or after the "$". "-$5" and "$-5" both give -5, while
    // "-$-5" fails.
    auto sign = [&] {
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            if (signSeen || negative) return false;
            signSeen = true;
            if (s[i] == '-') negative = true;
            ++i;
        }
        return true;
    };
    if (!sign()) return std::nullopt;
    if (i < s.size() && s[i] == '$') {
        r.currency = true;
        ++i;
        if (!sign()) return std::nullopt;
    }
    std::string digits;
    // groupStart is where the first digit run begins, so the run before the first comma can hold
    // one to three digits. "1234,567" fails.
    size_t groupStart = i;
    while (isDigitAt(s, i)) digits += s[i++];
    if (i < s.size() && s[i] == ',') {
        // A comma with no digits before it, as in ",123", is not a number.
        if (digits.empty() || i - groupStart > 3) return std::nullopt;
        while (i < s.size() && s[i] == ',') {
            ++i;
            // Each group after a comma must be exactly three digits. "1,23" fails here, and
            // "1,2345" fails on the fourth digit at the next check.
            for (int k = 0; k < 3; ++k) {
                if (!isDigitAt(s, i)) return std::nullopt;
                digits += s[i++];
            }
            if (isDigitAt(s, i)) return std::nullopt;
        }
        r.grouped = true;
    }
    std::string fraction;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (isDigitAt(s, i)) fraction += s[i++];
    }
    // At least one digit is needed on one side of the point, so "." and "$" fail. ".5" becomes
    // "0.5", and "5." reads as 5 with decimals 0.
    if (digits.empty() && fraction.empty()) return std::nullopt;
    r.decimals = static_cast<int>(fraction.size());
    std::string number = (digits.empty() ? "0" : digits) + "." + fraction;
    // An exponent needs a digit after its optional sign, so "1e" and "1e+" fail. "2.5E-3" appends
    // "e-3".
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        if (!isDigitAt(s, j)) return std::nullopt;
        while (isDigitAt(s, j)) exp += s[j++];
        number += exp;
        r.exponent = true;
        i = j;
    }
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && s[i] == '%') {
        r.percent = true;
        ++i;
    }
    if (i != s.size()) return std::nullopt;
    // "$5%" and "$1e3" are not numbers.
    if (r.currency && (r.percent || r.exponent)) return std::nullopt;
    r.value = std::strtod(number.c_str(), nullptr);
    // An overflow such as "1e999" gives infinity from strtod, so the text is not read as a number.
    if (!std::isfinite(r.value)) return std::nullopt;
    if (r.percent) r.value /= 100.0;
    if (negative) r.value = -r.value;
    // "-0" and "(0)" store plain 0.
    if (r.value == 0) r.value = 0.0;  // no negative zero
    return r;
}

// Years must be 1900 through 9999. The day limit comes from basic::DaysInMonth for that year and
// month, so "2/30/2004" fails.
bool validDate(int year, int month, int day) {
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    return day <= basic::DaysInMonth(year, month);
}

// A month's whole name or its first three letters, case-blind.
int monthFromName(std::string_view s) {
    // Compared in place: every text typed into a cell that is not a number comes here.
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    // Texts of two letters or fewer never match. Otherwise only the first three letters or the
    // whole name match, so "Mar" and "march" give 3, while "Marc" and "Sept" give 0.
    if (s.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        std::string_view name = names[m];
        if (basic::EqualsNoCase(s, name.substr(0, 3)) || basic::EqualsNoCase(s, name)) return m + 1;
    }
    return 0;
}

// One- or two-digit years pivot at 30: "29" gives 2029, "30" gives 1930 and "5" gives 2005. Longer
// years stay as typed, so "0999" gives 999, which validDate then rejects.
int fullYear(int y, size_t digits) {
    if (digits <= 2) return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// "h:mm", "h:mm:ss", each with an optional AM/PM.
std::optional<std::pair<double, std::string>> readTime(std::string_view s) {
    // The text is read as up to three numbers split by colons. count ends as the number of parts
    // read.
    size_t i = 0;
    int parts[3] = {0, 0, 0};
    int count = 0;
    for (; count < 3; ++count) {
        size_t start = i;
        int v = 0;
        while (isDigitAt(s, i) && i - start < 4) v = v * 10 + (s[i++] - '0');
        if (i == start) return std::nullopt;
        parts[count] = v;
        // Only the first two parts may be followed by a colon. "9:30" gives parts 9 and 30 with
        // count 2, and a bare "9" gives count 1, which is not a time.
        if (i < s.size() && s[i] == ':' && count < 2) { ++i; continue; }
        ++count;
        break;
    }
    if (count < 2) return std::nullopt;
    std::string_view rest = trimBlanks(s.substr(i));
    bool ampm = false, pm = false;
    // The rest must be A, AM, P or PM in any case, with blanks allowed before it, so "9:30pm" is
    // read.
    if (!rest.empty()) {
        if (basic::EqualsNoCase(rest, "AM") || basic::EqualsNoCase(rest, "A")) ampm = true;
        else if (basic::EqualsNoCase(rest, "PM") || basic::EqualsNoCase(rest, "P")) { ampm = true; pm = true; }
        else return std::nullopt;
    }
    int h = parts[0], m = parts[1], sec = parts[2];
    if (m > 59 || sec > 59) return std::nullopt;
    if (ampm) {
        if (h < 1 || h > 12) return std::nullopt;
        // On a 12-hour clock, 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        h = h % 12 + (pm ? 12 : 0);
    } else if (h > 23) {
        return std::nullopt;
    }
    std::string format = count == 3 ? "h:mm:ss" : "h:mm";
    if (ampm) format += " AM/PM";
    // The result is a fraction of a day, so "6:00 PM" gives 18 × 3600 / 86400 = 0.75. The format
    // records whether seconds and AM/PM were typed.
    return std::make_pair((h * 3600.0 + m * 60.0 + sec) / 86400.0, format);
}

struct DateText {
    double serial = 0;
    std::string format;
};

// m/d/yyyy, m/d/yy, m-d-yyyy, yyyy-m-d, yyyy/m/d, d-mmm-yyyy, mmm d, yyyy; a time may follow.
std::optional<DateText> readDate(std::string_view s) {
    // When there is no blank, or no colon, the whole text is the date. A blank with no blank
    // before the colon, as in "3/4/2004:00 x", fails outright.
    std::string_view datePart = s, timePart;
    if (auto sp = s.find(' '); sp != std::string_view::npos) {
        // "Mar 15, 2004" has blanks inside the date; a time, when there is one, comes last
        // and holds a ":".
        auto colon = s.find(':');
        if (colon != std::string_view::npos) {
            // The split is made at the last blank before the colon. "Mar 15, 2004 9:30" gives the
            // date "Mar 15, 2004" and the time "9:30".
            auto lastBlank = s.substr(0, colon).rfind(' ');
            if (lastBlank == std::string_view::npos) return std::nullopt;
            datePart = trimBlanks(s.substr(0, lastBlank));
            timePart = trimBlanks(s.substr(lastBlank + 1));
        }
    }
    int year = 0, month = 0, day = 0;
    // Split into fields on "/", "-", blanks and ","; a date has three.
    std::string_view fields[3];
    char seps[3] = {};
    size_t fieldCount = 0;
    size_t i = 0;
    // An empty field fails at the next check, as does a fourth field. A comma swallows the blanks
    // after it, so "Mar 15, 2004" splits into "Mar", "15" and "2004" with the separators ' ' and
    // ','.
    while (i < datePart.size()) {
        size_t start = i;
        while (i < datePart.size() && datePart[i] != '/' && datePart[i] != '-' && datePart[i] != ' ' && datePart[i] != ',') ++i;
        if (i == start || fieldCount == 3) return std::nullopt;
        fields[fieldCount] = datePart.substr(start, i - start);
        if (i < datePart.size()) {
            char sep = datePart[i];
            if (sep == ',') {
                ++i;
                while (i < datePart.size() && datePart[i] == ' ') ++i;
                sep = ',';
            } else {
                ++i;
            }
            seps[fieldCount] = sep;
        }
        ++fieldCount;
    }
    if (fieldCount != 3) return std::nullopt;
    // At most four digits are allowed, which keeps atoi far from overflow.
    auto allDigits = [](std::string_view f) {
        if (f.empty() || f.size() > 4) return false;
        for (char c : f)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    auto num = [](std::string_view f) { return std::atoi(std::string(f).c_str()); };
    if (allDigits(fields[0]) && allDigits(fields[1]) && allDigits(fields[2])) {
        // All-digit dates need the same separator twice, and it must be "/" or "-". "1/2-2004" and
        // "1 2 2004" fail.
        if (seps[0] != seps[1] || (seps[0] != '/' && seps[0] != '-')) return std::nullopt;
        // A four-digit first field means year, month, day, as in "2004-3-15". Otherwise the month
        // comes first, so "3/15/04" gives March 15, 2004.
        if (fields[0].size() == 4) {
            year = num(fields[0]);
            month = num(fields[1]);
            day = num(fields[2]);
        } else {
            // A three-digit year in month-first form, such as "1/2/004", fails.
            if (fields[2].size() == 3) return std::nullopt;
            month = num(fields[0]);
            day = num(fields[1]);
            year = fullYear(num(fields[2]), fields[2].size());
        }
    } else if (allDigits(fields[0]) && monthFromName(fields[1]) && allDigits(fields[2])) {
        day = num(fields[0]);
        month = monthFromName(fields[1]);
        year = fullYear(num(fields[2]), fields[2].size());
    } else if (monthFromName(fields[0]) && allDigits(fields[1]) && allDigits(fields[2])) {
        month = monthFromName(fields[0]);
        day = num(fields[1]);
        year = fullYear(num(fields[2]), fields[2].size());
    } else {
        return std::nullopt;
    }
    if (!validDate(year, month, day)) return std::nullopt;
    DateText r;
    r.serial = static_cast<double>(basic::SerialDayOf(year, month, day));
    r.format = "m/d/yyyy";
    // A time that follows must itself be valid, or the whole text fails and is not read as a date
    // alone.
    if (!timePart.empty()) {
        auto t = readTime(timePart);
        if (!t) return std::nullopt;
        r.serial += t->first;
        r.format = "m/d/yyyy h:mm";
    }
    return r;
}

}  // namespace

// Numbers are tried first, then dates, then times, and only the value is returned. Booleans are
// not read here. For example, "50%" gives 0.5 and "1/2/2004" gives its serial day.
std::optional<double> detail::textToNumber(std::string_view text) {
    std::string_view s = trimBlanks(text);
    if (s.empty()) return std::nullopt;
    if (auto n = readNumberText(s)) return n->value;
    if (auto d = readDate(s)) return d->serial;
    if (auto t = readTime(s)) return t->first;
    return std::nullopt;
}

// The order of the checks decides the type. An apostrophe keeps everything after it as text, so
// "'=1" stays the text "=1". "=" followed by something is kept untouched as a formula, while "="
// alone becomes text.
TypedInput parseTypedInput(std::string_view text) {
    TypedInput r;
    if (text.empty()) return r;
    if (text[0] == '\'') {
        r.value = basic::Variant(std::string(text.substr(1)));
        return r;
    }
    if (text[0] == '=' && text.size() > 1) {
        r.formula = std::string(text);
        return r;
    }
    // Blanks are trimmed only after the apostrophe and formula checks, so " =1" is neither a
    // formula nor a number. It ends up as the untrimmed text.
    std::string_view s = trimBlanks(text);
    if (basic::EqualsNoCase(s, "TRUE") || basic::EqualsNoCase(s, "FALSE")) {
        r.value = basic::Variant(basic::EqualsNoCase(s, "TRUE"));
        return r;
    }
    if (auto n = readNumberText(s)) {
        r.value = basic::Variant(n->value);
        // Any fraction digits become two places in the format. "1,234.5" gets "#,##0.00", "$5"
        // gets "$#,##0" and "1e3" gets "0.00E+00". A plain "12.5" leaves numberFormat unset.
        std::string decimals = n->decimals > 0 ? ".00" : "";
        if (n->percent) r.numberFormat = "0" + decimals + "%";
        else if (n->currency) r.numberFormat = "$#,##0" + decimals;
        else if (n->exponent) r.numberFormat = "0.00E+00";
        else if (n->grouped) r.numberFormat = "#,##0" + decimals;
        return r;
    }
    if (auto d = readDate(s)) {
        r.value = basic::Variant(basic::Date(d->serial));
        r.numberFormat = d->format;
        return r;
    }
    if (auto t = readTime(s)) {
        r.value = basic::Variant(basic::Date(t->first));
        r.numberFormat = t->second;
        return r;
    }
    // The original text is kept, blanks included.
    r.value = basic::Variant(std::string(text));
    return r;
}

}  // namespace formula
