/*
 * Converts text to numbers and dates under fixed conventions, and rounds Doubles to scaled 64-bit
 * integers. ParseNumber strips blanks, parentheses, a dollar sign and a sign on either side. It
 * drops thousands commas and hands a rebuilt plain string to strtod, or sends "&" text to the
 * radix reader. ParseDate first rejects anything ParseNumber accepts, then splits the text into
 * numbers, month names and AM/PM markers. It divides those into a time part and a date part, and
 * takes a missing year from today's date. ScaledHalfEven rounds on the decimal digits printed from
 * the value, not on its binary form.
 */
#include "platform/basic/Parse.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/basic/Strings.h"

namespace basic {

namespace parse_detail {

// Blank set for the date tokenizer, matching isspace in the C locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Reads unsigned digits in base 8 or 16, then reinterprets them as signed. Values up to 0xFFFF
// wrap as 16-bit, so &HFFFF gives -1 and &H8000 gives -32768. Larger values wrap as 32-bit, so
// &H10000 stays 65536 and &HFFFFFFFF gives -1.
std::optional<double> parseRadix(std::string_view digits, int radix) {
    // Eleven octal digits already reach 0xFFFFFFFF, so longer input cannot fit; empty digits ("&H"
    // alone) are no number.
    if (digits.empty() || digits.size() > 11) return std::nullopt;
    uint64_t v = 0;
    for (char c : digits) {
        int d;
        if (isDigit(c)) d = c - '0';
        else if (radix == 16 && lower(c) >= 'a' && lower(c) <= 'f') d = lower(c) - 'a' + 10;
        else return std::nullopt;
        // Rejects 8 and 9 in octal text.
        if (d >= radix) return std::nullopt;
        v = v * radix + d;
        // Checked after every digit, so the uint64_t accumulator can never overflow.
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    if (v <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

}  // namespace parse_detail

using namespace parse_detail;

std::optional<double> ParseNumber(std::string_view text) {
    std::string_view s = TrimWhitespace(text);
    if (s.size() >= 2 && s[0] == '&') {
        char k = lower(s[1]);
        if (k == 'h') return parseRadix(s.substr(2), 16);
        if (k == 'o') return parseRadix(s.substr(2), 8);
        // "&" followed by neither H nor O reads the rest as octal, so "&17" is 15; "&x" fails in
        // parseRadix.
        return parseRadix(s.substr(1), 8);
    }
    bool negative = false;
    bool parens = false;
    // A sign inside the parentheses is refused at the end, so "(12)" gives -12 and "(-12)" gives
    // nullopt.
    if (!s.empty() && s.front() == '(' && s.back() == ')') {
        parens = true;
        s = TrimWhitespace(s.substr(1, s.size() - 2));
    }
    // Each '-' flips the sign; the return value is unused by its callers.
    auto takeSign = [&](char c) {
        if (c == '-') { negative = !negative; return true; }
        return c == '+';
    };
    bool dollar = false;
    if (!s.empty() && s.front() == '$') { dollar = true; s = TrimWhitespace(s.substr(1)); }
    bool signSeen = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        takeSign(s.front());
        signSeen = true;
        s = TrimWhitespace(s.substr(1));
    }
    // Accepts "-$5" as well as "$-5", but only one dollar sign in all.
    if (!dollar && !s.empty() && s.front() == '$') { s = TrimWhitespace(s.substr(1)); }
    // A trailing sign is read only when there was none in front, so "12-" is -12 and "-12-" fails
    // at the length check.
    if (!signSeen && !s.empty() && (s.back() == '-' || s.back() == '+')) {
        takeSign(s.back());
        s = TrimWhitespace(s.substr(0, s.size() - 1));
    }
    std::string clean;
    size_t i = 0;
    bool digits = false;
    // A comma counts only after a digit and is dropped, so "1,234" becomes "1234" while ",5" finds
    // no digits and fails.
    while (i < s.size() && (isDigit(s[i]) || (s[i] == ',' && digits))) {
        if (s[i] != ',') { clean += s[i]; digits = true; }
        ++i;
    }
    // One decimal point with optional digits on either side: ".5" and "5." both pass.
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        ++i;
        while (i < s.size() && isDigit(s[i])) { clean += s[i]; digits = true; ++i; }
    }
    if (!digits) return std::nullopt;
    // D is accepted as an exponent letter and rewritten as 'e' so strtod can read it; "1e" with no
    // exponent digits fails.
    if (i < s.size() && (lower(s[i]) == 'e' || lower(s[i]) == 'd')) {
        clean += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
        bool expDigits = false;
        while (i < s.size() && isDigit(s[i])) { clean += s[i++]; expDigits = true; }
        if (!expDigits) return std::nullopt;
    }
    // Any leftover character, such as letters or a second point, makes the whole text no number.
    if (i != s.size()) return std::nullopt;
    if (parens && negative) return std::nullopt;
    double v = std::strtod(clean.c_str(), nullptr);
    // Exponents too large for a double, such as "1e999", give infinity and are rejected.
    if (!std::isfinite(v)) return std::nullopt;
    if (negative || parens) v = -v;
    return v;
}

namespace parse_detail {

// One lexical piece of date text: a number, a month (value 1-12) or an AM/PM marker.
struct DateToken {
    enum Kind { Number, Month, Am, Pm } kind;
    int value = 0;
    int width = 0;           // digits in a number
    char after = 0;          // separator following the token ("/", "-", ":", "," " ", ".")
};

// Which of names 1..count `word` begins, with three letters or more, case-blind; 0 for none.
int nameBegun(std::string_view word, std::string (*nameOf)(int, bool), int count) {
    // Two-letter words never match, so "Ma" names no month; the first name whose prefix the word
    // is wins.
    if (word.size() < 3) return 0;
    for (int i = 1; i <= count; ++i) {
        const std::string name = nameOf(i, false);
        if (word.size() <= name.size() && EqualsNoCase(word, std::string_view(name).substr(0, word.size()))) return i;
    }
    return 0;
}

// Only years written with one or two digits are windowed: "99" is 1999, "29" is 2029, while "099"
// stays 99 and fails validDate.
int fullYear(int y, int width) {
    if (width <= 2 && y < 100) return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

bool validDate(int y, int m, int d) {
    return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

}  // namespace parse_detail

std::optional<Date> ParseDate(std::string_view text) {
    std::string_view s = TrimWhitespace(text);
    // A plain number such as "2009" or "12.5" is never a date; "12-31-2009" is no number, so it
    // continues.
    if (s.empty() || ParseNumber(s)) return std::nullopt;
    std::vector<DateToken> tokens;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (isBlank(c) || c == ',') {
            // A blank or comma only records a separator when none is recorded yet, so in "31,
            // 2009" the comma sticks.
            if (!tokens.empty() && tokens.back().after == 0) tokens.back().after = c == ',' ? ',' : ' ';
            ++i;
            continue;
        }
        if (c == '/' || c == '-' || c == ':' || c == '.') {
            // A date separator may replace a recorded blank ("12 / 31") but not another separator,
            // so "12//31" and a leading "/" fail.
            if (tokens.empty() || (tokens.back().after != 0 && tokens.back().after != ' ')) return std::nullopt;
            tokens.back().after = c;
            ++i;
            continue;
        }
        if (isDigit(c)) {
            DateToken t{DateToken::Number};
            while (i < s.size() && isDigit(s[i])) {
                // A sixth digit fails, so value never exceeds 99999.
                if (t.width >= 5) return std::nullopt;
                t.value = t.value * 10 + (s[i] - '0');
                ++t.width;
                ++i;
            }
            tokens.push_back(t);
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t start = i;
            while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
            std::string_view word = s.substr(start, i - start);
            const std::string w = LCase(word);
            // Single letters "a" and "p" count as AM and PM.
            if (w == "am" || w == "a") { tokens.push_back({DateToken::Am}); continue; }
            if (w == "pm" || w == "p") { tokens.push_back({DateToken::Pm}); continue; }
            int m = MonthOfName(word);
            if (m == 0) {
                // Day names are allowed and ignored ("Thursday, December 31, 2009").
                if (nameBegun(word, WeekdayName, 7) == 0) return std::nullopt;
                continue;
            }
            DateToken t{DateToken::Month};
            t.value = m;
            tokens.push_back(t);
            continue;
        }
        return std::nullopt;
    }
    if (tokens.empty()) return std::nullopt;

    // Split into the time (numbers joined by ':' and an AM/PM) and the date (the rest).
    std::vector<DateToken> datePart;
    std::vector<int> timeNums;
    int ampm = 0;
    // A number belongs to the time when a colon follows it or precedes it: in "1:05:30" all three
    // numbers are time.
    for (size_t k = 0; k < tokens.size(); ++k) {
        const DateToken& t = tokens[k];
        bool inTime = t.kind == DateToken::Number &&
                      (t.after == ':' || (k > 0 && tokens[k - 1].after == ':'));
        if (t.kind == DateToken::Am || t.kind == DateToken::Pm) {
            // Two AM/PM markers make the text invalid.
            if (ampm != 0) return std::nullopt;
            ampm = t.kind == DateToken::Am ? 1 : 2;
            continue;
        }
        if (inTime) {
            if (t.width > 2) return std::nullopt;
            timeNums.push_back(t.value);
        } else {
            datePart.push_back(t);
        }
    }
    // "1 PM": a lone number before AM/PM is an hour.
    if (timeNums.empty() && ampm != 0 && !datePart.empty() && datePart.back().kind == DateToken::Number &&
        datePart.back().width <= 2 && (datePart.size() == 1 || datePart[datePart.size() - 2].after == ' ')) {
        // Moves the last number to the hour, as in "Dec 31 1 PM".
        timeNums.push_back(datePart.back().value);
        datePart.pop_back();
    }
    // "PM" with no hour is no time.
    if (ampm != 0 && timeNums.empty()) return std::nullopt;
    if (timeNums.size() > 3) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    if (!timeNums.empty()) {
        hour = timeNums[0];
        if (timeNums.size() > 1) minute = timeNums[1];
        if (timeNums.size() > 2) second = timeNums[2];
        if (minute > 59 || second > 59) return std::nullopt;
        if (ampm != 0) {
            if (hour < 1 || hour > 12) return std::nullopt;
            // 12 AM is hour 0, 12 PM stays 12, and 1 PM becomes 13.
            if (ampm == 1 && hour == 12) hour = 0;
            if (ampm == 2 && hour != 12) hour += 12;
        } else if (hour > 23) {
            return std::nullopt;
        }
    }

    int year = 0, month = 0, day = 0;
    bool haveDate = !datePart.empty();
    if (haveDate) {
        int monthIdx = -1;
        std::vector<DateToken> nums;
        for (size_t k = 0; k < datePart.size(); ++k) {
            if (datePart[k].kind == DateToken::Month) {
                if (monthIdx >= 0) return std::nullopt;
                monthIdx = static_cast<int>(k);
            } else {
                nums.push_back(datePart[k]);
            }
        }
        if (datePart.size() > 3) return std::nullopt;
        // A number is a year when it has three or more digits or exceeds any day, so "99" in
        // "12/99" is a year.
        auto isYear = [](const DateToken& t) { return t.width >= 3 || t.value > 31; };
        if (monthIdx >= 0) {
            month = datePart[monthIdx].value;
            if (nums.empty()) return std::nullopt;
            // At most two numbers remain here, since one of the three tokens is the month.
            if (nums.size() == 1) {
                if (isYear(nums[0])) { year = fullYear(nums[0].value, nums[0].width); day = 1; }
                else { year = Date::today().year(); day = nums[0].value; }
            } else if (isYear(nums[0]) && !isYear(nums[1])) {
                // "2009 Dec 31" puts the year first.
                year = fullYear(nums[0].value, nums[0].width); day = nums[1].value;
            } else {
                // Covers "31-Dec-2009" and "Dec 31, 2009": day, then year.
                day = nums[0].value; year = fullYear(nums[1].value, nums[1].width);
            }
        } else {
            // All numbers: they must be joined by date separators, or a lone number is no date.
            if (nums.size() < 2) return std::nullopt;
            // The separator after each number but the last must be '/', '-' or '.', so "12 31
            // 2009" fails.
            for (size_t k = 0; k + 1 < nums.size(); ++k) {
                char sep = nums[k].after;
                if (sep != '/' && sep != '-' && sep != '.') return std::nullopt;
            }
            if (nums.size() == 3) {
                if (isYear(nums[0])) {
                    year = fullYear(nums[0].value, nums[0].width); month = nums[1].value; day = nums[2].value;
                } else {
                    month = nums[0].value; day = nums[1].value; year = fullYear(nums[2].value, nums[2].width);
                    // A month over 12 with a day that fits is read day-first, so "31/12/2009" is
                    // December 31.
                    if (month > 12 && day <= 12) std::swap(month, day);
                }
            } else {
                // "12/2009" is December 1; "2009-12" is checked next as year then month.
                if (isYear(nums[1]) && nums[0].value <= 12) {
                    month = nums[0].value; year = fullYear(nums[1].value, nums[1].width); day = 1;
                } else if (isYear(nums[0])) {
                    year = fullYear(nums[0].value, nums[0].width); month = nums[1].value; day = 1;
                } else {
                    // "12/31" is December 31 of the current year.
                    year = Date::today().year(); month = nums[0].value; day = nums[1].value;
                    if (month > 12 && day <= 12) std::swap(month, day);
                }
            }
        }
        if (!validDate(year, month, day)) return std::nullopt;
    } else if (timeNums.size() < 2 && ampm == 0) {
        // With no date, a single number is no time unless AM/PM came with it; "13:05" passes.
        return std::nullopt;
    }

    // A time alone uses day serial 0.
    int64_t serialDay = haveDate ? static_cast<int64_t>(DateSerial(year, month, day).serial()) : 0;
    return Date(SerialOf(serialDay, TimeSerial(hour, minute, second).serial()));
}

int MonthOfName(std::string_view word) { return nameBegun(word, MonthName, 12); }

// Rounds on the printed digits, so 2.675 at two decimals prints "2.67500000000000e+00". Its point
// is 0+1+2=3, so intPart is "267" and rest starts with '5' and has nothing beyond. 267 is odd, so
// the result is 268.
std::optional<int64_t> ScaledHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return std::nullopt;
    // Zero, including -0, returns early before any digit handling.
    if (value == 0) return 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);   // d.dddddddddddddde±X: 15 significant digits
    std::string text(buf);
    // A value whose wanted digits reach past the fifteenth (a large amount of money at four
    // decimals) is read as the shortest decimal that gives this Double back, up to 17 digits,
    // so that none of them is cut off.
    if (std::atoi(text.c_str() + text.find('e') + 1) + 1 + decimals > 15) {
        auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
        text.assign(buf, written.ptr);
    }
    // The sign is taken off the text, and the magnitude is rounded before the sign is put back.
    bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (size_t k = 0; k < e; ++k)
        if (isDigit(text[k])) digits += text[k];
    // digits represent d.ddd… × 10^exponent; we want the integer part of value × 10^decimals.
    int point = exponent + 1 + decimals;   // digits before the decimal point after scaling
    // Twenty or more integer digits cannot fit in int64_t; nineteen-digit results are checked
    // after rounding.
    if (point > 19) return std::nullopt;
    std::string intPart, rest;
    // Scaled values below 1 keep only a remainder led by zeros. 0.125 at two decimals has point 2,
    // intPart "12" and rest "5…"; 12 is even, so the result stays 12.
    if (point <= 0) {
        rest = std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (static_cast<size_t>(point) >= digits.size()) {
        intPart = digits + std::string(point - digits.size(), '0');
    } else {
        intPart = digits.substr(0, point);
        rest = digits.substr(point);
    }
    // 128 bits hold any nineteen-digit number plus the round-up without overflow.
    unsigned __int128 n = 0;
    for (char c : intPart) n = n * 10 + static_cast<unsigned>(c - '0');
    if (!rest.empty()) {
        char first = rest[0];
        bool beyondHalf = rest.find_first_not_of('0', 1) != std::string::npos;
        // Rounds up past half, or at exactly half when the kept integer is odd.
        if (first > '5' || (first == '5' && (beyondHalf || (n % 2 == 1)))) n += 1;
    }
    // A negative result may reach INT64_MAX+1, which is INT64_MIN.
    if (n > static_cast<unsigned __int128>(INT64_MAX) + (negative ? 1 : 0)) return std::nullopt;
    return negative ? static_cast<int64_t>(-static_cast<__int128>(n)) : static_cast<int64_t>(n);
}

}  // namespace basic
