// Format(value, pattern) with the runtime's rules and fixed US conventions.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/basic/Parse.h"
#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"

namespace basic {

namespace format_detail {

char lowerOf(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// A decimal number: digits with the decimal point after `point` of them (point may be
// negative or beyond the digits), and a sign.
struct Decimal {
    bool negative = false;
    std::string digits;   // no leading zeros except for zero itself ("" means zero)
    int point = 0;

    bool isZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

Decimal decimalOfDouble(double v) {
    Decimal d;
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);   // 15 significant digits, as the runtime shows them
    std::string t(buf);
    if (t[0] == '-') { d.negative = true; t.erase(0, 1); }
    size_t e = t.find('e');
    int exponent = std::atoi(t.c_str() + e + 1);
    for (size_t k = 0; k < e; ++k)
        if (std::isdigit(static_cast<unsigned char>(t[k]))) d.digits += t[k];
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

Decimal decimalOfInteger(int64_t v, int scaleDigits) {
    Decimal d;
    d.negative = v < 0;
    unsigned __int128 m = v < 0 ? -static_cast<__int128>(v) : v;
    std::string s;
    while (m > 0) { s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(m % 10))); m /= 10; }
    d.digits = s;
    d.point = static_cast<int>(s.size()) - scaleDigits;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Integer and fraction digit texts after rounding half away from zero to `decimals`.
struct Rounded { std::string intDigits; std::string fracDigits; bool negative; bool zero; };

Rounded roundDecimal(const Decimal& d, int decimals) {
    // Lay the digits out as an integer part and `decimals` fraction digits plus the rest.
    std::string all = d.digits;
    int point = d.point;
    if (point < 0) { all.insert(0, static_cast<size_t>(-point), '0'); point = 0; }
    if (static_cast<int>(all.size()) < point) all.append(static_cast<size_t>(point) - all.size(), '0');
    std::string keep = all.substr(0, static_cast<size_t>(point + decimals) < all.size() ? static_cast<size_t>(point + decimals) : all.size());
    if (static_cast<int>(keep.size()) < point + decimals) keep.append(static_cast<size_t>(point + decimals) - keep.size(), '0');
    bool up = static_cast<size_t>(point + decimals) < all.size() && all[static_cast<size_t>(point + decimals)] >= '5';
    if (up) {
        int k = static_cast<int>(keep.size()) - 1;
        while (k >= 0 && keep[static_cast<size_t>(k)] == '9') { keep[static_cast<size_t>(k)] = '0'; --k; }
        if (k >= 0) keep[static_cast<size_t>(k)]++;
        else { keep.insert(keep.begin(), '1'); ++point; }
    }
    Rounded r;
    r.intDigits = keep.substr(0, static_cast<size_t>(point));
    r.fracDigits = keep.substr(static_cast<size_t>(point));
    size_t nz = r.intDigits.find_first_not_of('0');
    r.intDigits = nz == std::string::npos ? "" : r.intDigits.substr(nz);
    r.zero = r.intDigits.empty() && r.fracDigits.find_first_not_of('0') == std::string::npos;
    r.negative = d.negative;
    return r;
}

// Splits a pattern into its ";" sections, honouring quotes, escapes and brackets.
std::vector<std::string> splitSections(std::string_view pattern) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\\' && i + 1 < pattern.size()) {
            out.back() += c;
            out.back() += pattern[++i];
            continue;
        }
        if (!quoted && c == ';') { out.emplace_back(); continue; }
        out.back() += c;
    }
    return out;
}

bool isDateSection(std::string_view s) {
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') { quoted = !quoted; continue; }
        if (quoted) continue;
        if (c == '\\') { ++i; continue; }
        if (c == '[') { size_t e = s.find(']', i); if (e == std::string_view::npos) break; i = e; continue; }
        char l = lowerOf(c);
        if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's' || l == 'w' || l == 'q' ||
            l == 'c' || l == 't')
            return true;
        if ((l == 'a') && i + 2 < s.size() && s[i + 1] == '/' ) return true;
    }
    return false;
}

// ---- numbers ----

struct NumberToken {
    enum Kind { Digit0, DigitHash, Point, Comma, Percent, Exponent, Literal } kind;
    std::string text;   // literal text, or "E+"/"E-"/"e+"/"e-" for an exponent
};

std::vector<NumberToken> tokenizeNumber(std::string_view s) {
    std::vector<NumberToken> t;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        switch (c) {
            case '0': t.push_back({NumberToken::Digit0, ""}); break;
            case '#': t.push_back({NumberToken::DigitHash, ""}); break;
            case '.': t.push_back({NumberToken::Point, ""}); break;
            case ',': t.push_back({NumberToken::Comma, ""}); break;
            case '%': t.push_back({NumberToken::Percent, "%"}); break;
            case '"': {
                size_t e = s.find('"', i + 1);
                if (e == std::string_view::npos) e = s.size();
                t.push_back({NumberToken::Literal, std::string(s.substr(i + 1, e - i - 1))});
                i = e;
                break;
            }
            case '\\':
                if (i + 1 < s.size()) t.push_back({NumberToken::Literal, std::string(1, s[++i])});
                break;
            case '[': {
                size_t e = s.find(']', i);   // colour tags such as [Red] are dropped
                if (e == std::string_view::npos) e = s.size();
                i = e;
                break;
            }
            case 'E': case 'e':
                if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
                    t.push_back({NumberToken::Exponent, std::string(s.substr(i, 2))});
                    ++i;
                    break;
                }
                t.push_back({NumberToken::Literal, std::string(1, c)});
                break;
            default: t.push_back({NumberToken::Literal, std::string(1, c)}); break;
        }
    }
    return t;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

std::string formatNumberSection(const Decimal& value, std::string_view section, bool withMinus) {
    std::vector<NumberToken> tokens = tokenizeNumber(section);
    // Shape of the pattern.
    int firstDigit = -1, lastDigit = -1, pointAt = -1, expAt = -1;
    bool percent = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        auto k = tokens[i].kind;
        if (k == NumberToken::Exponent && expAt < 0) expAt = static_cast<int>(i);
        if (expAt >= 0) continue;
        if (k == NumberToken::Digit0 || k == NumberToken::DigitHash) {
            if (firstDigit < 0) firstDigit = static_cast<int>(i);
            lastDigit = static_cast<int>(i);
        }
        if (k == NumberToken::Point && pointAt < 0) pointAt = static_cast<int>(i);
        if (k == NumberToken::Percent) percent = true;
    }
    int intEnd = pointAt >= 0 ? pointAt : (expAt >= 0 ? expAt : static_cast<int>(tokens.size()));   // exclusive
    int minInt = 0, intPlaces = 0, minFrac = 0, maxFrac = 0;
    bool group = false;
    int scaleDown = 0;   // commas right after the last integer digit divide by 1000 each
    for (int i = 0; i < intEnd && i < static_cast<int>(tokens.size()); ++i) {
        auto k = tokens[static_cast<size_t>(i)].kind;
        if (k == NumberToken::Digit0) { ++minInt; ++intPlaces; }
        if (k == NumberToken::DigitHash) ++intPlaces;
        if (k == NumberToken::Comma) {
            bool digitBefore = firstDigit >= 0 && i > firstDigit;
            bool digitAfter = false;
            for (int j = i + 1; j < intEnd; ++j) {
                auto kj = tokens[static_cast<size_t>(j)].kind;
                if (kj == NumberToken::Digit0 || kj == NumberToken::DigitHash) { digitAfter = true; break; }
            }
            if (digitBefore && digitAfter) group = true;
            else if (digitBefore) ++scaleDown;
        }
    }
    if (pointAt >= 0) {
        int end = expAt >= 0 ? expAt : static_cast<int>(tokens.size());
        for (int i = pointAt + 1; i < end; ++i) {
            auto k = tokens[static_cast<size_t>(i)].kind;
            if (k == NumberToken::Digit0) { ++maxFrac; minFrac = maxFrac; }
            if (k == NumberToken::DigitHash) ++maxFrac;
        }
    }

    Decimal v = value;
    if (percent) v.point += 2;
    v.point -= 3 * scaleDown;

    std::string intText, fracText, expText;
    bool isNegative = v.negative && withMinus;
    if (expAt >= 0) {
        // Scientific: as many integer digits as the pattern has integer places (at least one).
        int places = intPlaces > 0 ? intPlaces : 1;
        int exponent = 0;
        if (!v.isZero()) {
            exponent = v.point - places;
            v.point = places;
        }
        Rounded r = roundDecimal(v, maxFrac);
        if (static_cast<int>(r.intDigits.size()) > places) {   // rounding carried into a new digit
            ++exponent;
            v.point -= 1;
            r = roundDecimal(v, maxFrac);
        }
        intText = r.intDigits;
        fracText = r.fracDigits;
        if (static_cast<int>(intText.size()) < minInt) intText.insert(0, static_cast<size_t>(minInt) - intText.size(), '0');
        int expMin = 0;
        for (size_t i = static_cast<size_t>(expAt) + 1; i < tokens.size(); ++i)
            if (tokens[i].kind == NumberToken::Digit0) ++expMin;
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        if (static_cast<int>(e.size()) < expMin) e.insert(0, static_cast<size_t>(expMin) - e.size(), '0');
        const std::string& mark = tokens[static_cast<size_t>(expAt)].text;
        expText = std::string(1, mark[0]) + (exponent < 0 ? "-" : (mark[1] == '+' ? "+" : "")) + e;
        if (r.zero) isNegative = false;
    } else {
        Rounded r = roundDecimal(v, maxFrac);
        intText = r.intDigits;
        fracText = r.fracDigits;
        if (static_cast<int>(intText.size()) < minInt) intText.insert(0, static_cast<size_t>(minInt) - intText.size(), '0');
        if (group) intText = groupThousands(intText);
    }
    // Optional fraction digits drop their trailing zeros.
    while (static_cast<int>(fracText.size()) > minFrac && fracText.back() == '0') fracText.pop_back();

    // Assemble: literals before the first placeholder, the number, literals after. (Literals
    // between placeholders, as in "##-##", are not kept: no pattern in use has them.)
    std::string out;
    if (isNegative) out += '-';
    bool numberWritten = false;
    auto writeNumber = [&]() {
        if (numberWritten) return;
        numberWritten = true;
        out += intText;
        if (pointAt >= 0) out += '.';
        out += fracText;
        out += expText;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const NumberToken& t = tokens[i];
        bool inNumber = firstDigit >= 0 && static_cast<int>(i) >= std::min(firstDigit, pointAt >= 0 ? pointAt : firstDigit) &&
                        static_cast<int>(i) <= std::max(lastDigit, pointAt);
        if (firstDigit < 0 && pointAt >= 0 && static_cast<int>(i) == pointAt) inNumber = true;
        bool inExponent = expAt >= 0 && static_cast<int>(i) >= expAt &&
                          (t.kind == NumberToken::Exponent || t.kind == NumberToken::Digit0 || t.kind == NumberToken::DigitHash);
        if (inNumber || inExponent) {
            writeNumber();
            continue;
        }
        if (t.kind == NumberToken::Literal || t.kind == NumberToken::Percent) out += t.text;
        // stray commas outside the number are scaling marks and print nothing
    }
    return out;
}

std::string formatNumber(const Decimal& d, const std::vector<std::string>& sections) {
    // The runtime picks the section from the value before rounding.
    const std::string& positive = sections[0];
    if (d.negative && !d.isZero()) {
        if (sections.size() >= 2 && !sections[1].empty()) {
            Decimal a = d;
            a.negative = false;
            return formatNumberSection(a, sections[1], false);
        }
        return formatNumberSection(d, positive, true);
    }
    if (d.isZero() && sections.size() >= 3 && !sections[2].empty()) return formatNumberSection(d, sections[2], false);
    return formatNumberSection(d, positive, true);
}

// ---- dates ----

std::string two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

std::string generalDate(Date d) { return Variant(d).toString(); }

std::string longDate(Date d) {
    return WeekdayName(d.weekday()) + ", " + MonthName(d.month()) + " " + two(d.day()) + ", " +
           std::to_string(d.year());
}

std::string shortDate(Date d) {
    return std::to_string(d.month()) + "/" + std::to_string(d.day()) + "/" + std::to_string(d.year());
}

std::string longTime(Date d) {
    int h = d.hour() % 12 == 0 ? 12 : d.hour() % 12;
    return std::to_string(h) + ":" + two(d.minute()) + ":" + two(d.second()) + (d.hour() < 12 ? " AM" : " PM");
}

struct DateToken {
    enum Kind { Code, AmPm, Literal } kind;
    std::string text;   // the code in lower case ("dd", "mmmm", "h"), the AM/PM form as written, or literal text
};

bool startsWithNoCase(std::string_view s, size_t i, std::string_view what) {
    if (i + what.size() > s.size()) return false;
    return EqualsNoCase(s.substr(i, what.size()), what);
}

std::vector<DateToken> tokenizeDate(std::string_view s) {
    std::vector<DateToken> t;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        char l = lowerOf(c);
        if (c == '"') {
            size_t e = s.find('"', i + 1);
            if (e == std::string_view::npos) e = s.size();
            t.push_back({DateToken::Literal, std::string(s.substr(i + 1, e - i - 1))});
            i = e + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < s.size()) t.push_back({DateToken::Literal, std::string(1, s[i + 1])});
            i += 2;
            continue;
        }
        if (c == '[') {
            size_t e = s.find(']', i);
            i = e == std::string_view::npos ? s.size() : e + 1;
            continue;
        }
        if (startsWithNoCase(s, i, "am/pm") || startsWithNoCase(s, i, "a/p")) {
            size_t n = startsWithNoCase(s, i, "am/pm") ? 5 : 3;
            t.push_back({DateToken::AmPm, std::string(s.substr(i, n))});
            i += n;
            continue;
        }
        if (startsWithNoCase(s, i, "ampm")) {
            t.push_back({DateToken::AmPm, "AMPM"});
            i += 4;
            continue;
        }
        if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's' || l == 'w' || l == 'q' ||
            l == 'c' || l == 't') {
            size_t n = 0;
            while (i + n < s.size() && lowerOf(s[i + n]) == l) ++n;
            size_t maxRun = l == 'd' ? 6 : l == 'm' ? 4 : l == 'y' ? 4 : l == 't' ? 5 : l == 'c' || l == 'q' ? 1 : 2;
            if (l == 'y' && n == 3) n = 2;   // "yyy" reads as "yy" then "y"
            n = std::min(n, maxRun);
            t.push_back({DateToken::Code, std::string(n, l)});
            i += n;
            continue;
        }
        t.push_back({DateToken::Literal, std::string(1, c)});
        ++i;
    }
    return t;
}

std::string formatDateSection(Date d, std::string_view section) {
    std::vector<DateToken> tokens = tokenizeDate(section);
    bool twelveHour = false;
    for (const DateToken& t : tokens)
        if (t.kind == DateToken::AmPm) twelveHour = true;
    std::string out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const DateToken& t = tokens[i];
        if (t.kind == DateToken::Literal) { out += t.text; continue; }
        if (t.kind == DateToken::AmPm) {
            bool am = d.hour() < 12;
            const std::string& f = t.text;
            if (f == "AMPM") out += am ? "AM" : "PM";
            else if (f.size() == 5) {
                std::string pick = am ? f.substr(0, 2) : f.substr(3, 2);
                out += pick;
            } else out += am ? f.substr(0, 1) : f.substr(2, 1);
            continue;
        }
        const std::string& c = t.text;
        if (c[0] == 'm' && c.size() <= 2) {
            // m and mm mean minutes right after an hour or right before seconds.
            bool minute = false;
            for (size_t j = i; j-- > 0;) {
                if (tokens[j].kind != DateToken::Code) continue;
                minute = tokens[j].text[0] == 'h';
                break;
            }
            for (size_t j = i + 1; !minute && j < tokens.size(); ++j) {
                if (tokens[j].kind != DateToken::Code) continue;
                minute = tokens[j].text[0] == 's';
                break;
            }
            if (minute) { out += c.size() == 1 ? std::to_string(d.minute()) : two(d.minute()); continue; }
        }
        if (c == "d") out += std::to_string(d.day());
        else if (c == "dd") out += two(d.day());
        else if (c == "ddd") out += WeekdayName(d.weekday(), true);
        else if (c == "dddd") out += WeekdayName(d.weekday());
        else if (c == "ddddd") out += shortDate(d);
        else if (c == "dddddd") out += longDate(d);
        else if (c == "w") out += std::to_string(d.weekday());
        else if (c == "ww") out += std::to_string(DatePart("ww", d));
        else if (c == "m") out += std::to_string(d.month());
        else if (c == "mm") out += two(d.month());
        else if (c == "mmm") out += MonthName(d.month(), true);
        else if (c == "mmmm") out += MonthName(d.month());
        else if (c == "q") out += std::to_string(DatePart("q", d));
        else if (c == "y") out += std::to_string(DatePart("y", d));
        else if (c == "yy") out += two(d.year() % 100);
        else if (c == "yyyy") out += std::to_string(d.year());
        else if (c == "h" || c == "hh") {
            int h = d.hour();
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            out += c.size() == 1 ? std::to_string(h) : two(h);
        }
        else if (c == "n") out += std::to_string(d.minute());
        else if (c == "nn") out += two(d.minute());
        else if (c == "s") out += std::to_string(d.second());
        else if (c == "ss") out += two(d.second());
        else if (c == "c") out += generalDate(d);
        else if (c == "ttttt") out += longTime(d);
        else out += c;   // partial runs such as "tt" print as written
    }
    return out;
}

// ---- named formats ----

enum class Named { None, GeneralNumber, Currency, Fixed, Standard, Percent, Scientific, YesNo, TrueFalse, OnOff,
                   GeneralDate, LongDate, MediumDate, ShortDate, LongTime, MediumTime, ShortTime };

Named namedOf(std::string_view p) {
    struct Entry { const char* name; Named kind; };
    static const Entry entries[] = {
        {"General Number", Named::GeneralNumber}, {"Currency", Named::Currency}, {"Fixed", Named::Fixed},
        {"Standard", Named::Standard}, {"Percent", Named::Percent}, {"Scientific", Named::Scientific},
        {"Yes/No", Named::YesNo}, {"True/False", Named::TrueFalse}, {"On/Off", Named::OnOff},
        {"General Date", Named::GeneralDate}, {"Long Date", Named::LongDate}, {"Medium Date", Named::MediumDate},
        {"Short Date", Named::ShortDate}, {"Long Time", Named::LongTime}, {"Medium Time", Named::MediumTime},
        {"Short Time", Named::ShortTime},
    };
    for (const Entry& e : entries)
        if (EqualsNoCase(p, e.name)) return e.kind;
    return Named::None;
}

// The value as a decimal for number patterns; nullopt when it is text that is not a number.
std::optional<Decimal> decimalOf(const Variant& v) {
    switch (v.varType()) {
        case vbEmpty: return Decimal{};
        case vbBoolean: return decimalOfInteger(v.toBoolean() ? -1 : 0, 0);
        case vbInteger: case vbLong: case vbByte: return decimalOfInteger(v.toLong(), 0);
        case vbCurrency: return decimalOfInteger(std::get<Currency>(v.storage()).raw(), 4);
        case vbDouble: return decimalOfDouble(std::get<double>(v.storage()));
        case vbDate: return decimalOfDouble(std::get<Date>(v.storage()).serial());
        case vbString: {
            auto n = ParseNumber(std::get<std::string>(v.storage()));
            if (!n) return std::nullopt;
            return decimalOfDouble(*n);
        }
        default: return std::nullopt;
    }
}

std::optional<Date> dateOf(const Variant& v) {
    switch (v.varType()) {
        case vbDate: return std::get<Date>(v.storage());
        case vbString: {
            const std::string& s = std::get<std::string>(v.storage());
            if (auto d = ParseDate(s)) return d;
            if (auto n = ParseNumber(s)) return Date(*n);
            return std::nullopt;
        }
        case vbEmpty: return Date(0);
        case vbBoolean: case vbInteger: case vbLong: case vbByte: case vbDouble: case vbCurrency: {
            double serial = v.toDouble();
            if (!(serial >= -657434.0 && serial < 2958466.0)) return std::nullopt;
            return Date(serial);
        }
        default: return std::nullopt;
    }
}

std::string textOf(const Variant& v) {
    if (v.isNull() || v.isMissing() || v.isObject()) return "";
    return v.toString();
}

std::string formatPattern(const Variant& value, std::string_view pattern) {
    std::vector<std::string> sections = splitSections(pattern);
    if (value.isNull()) return sections.size() >= 4 ? formatNumberSection(Decimal{}, sections[3], false) : "";
    if (isDateSection(sections[0])) {
        auto d = dateOf(value);
        if (!d) return textOf(value);
        return formatDateSection(*d, sections[0]);
    }
    auto d = decimalOf(value);
    if (!d) return textOf(value);
    return formatNumber(*d, sections);
}

std::string generalNumber(const Variant& v) {
    switch (v.varType()) {
        case vbDate: return Variant(std::get<Date>(v.storage()).serial()).toString();
        case vbBoolean: return v.toBoolean() ? "-1" : "0";
        case vbString: {
            auto n = ParseNumber(std::get<std::string>(v.storage()));
            return n ? Variant(*n).toString() : std::get<std::string>(v.storage());
        }
        default: return textOf(v);
    }
}

std::string onOff(const Variant& v, const char* yes, const char* no) {
    auto d = decimalOf(v);
    if (!d) return textOf(v);
    return d->isZero() ? no : yes;
}

}  // namespace format_detail

using namespace format_detail;

std::string Format(const Variant& value, std::string_view pattern) {
    if (pattern.empty()) return textOf(value);
    if (value.isNull()) return formatPattern(value, pattern);
    switch (namedOf(pattern)) {
        case Named::None: return formatPattern(value, pattern);
        case Named::GeneralNumber: return generalNumber(value);
        case Named::Currency: return formatPattern(value, "$#,##0.00;($#,##0.00)");
        case Named::Fixed: return formatPattern(value, "0.00");
        case Named::Standard: return formatPattern(value, "#,##0.00");
        case Named::Percent: return formatPattern(value, "0.00%");
        case Named::Scientific: return formatPattern(value, "0.00E+00");
        case Named::YesNo: return onOff(value, "Yes", "No");
        case Named::TrueFalse: return onOff(value, "True", "False");
        case Named::OnOff: return onOff(value, "On", "Off");
        case Named::GeneralDate: { auto d = dateOf(value); return d ? generalDate(*d) : textOf(value); }
        case Named::LongDate: return formatPattern(value, "dddddd");
        case Named::MediumDate: return formatPattern(value, "dd-mmm-yy");
        case Named::ShortDate: return formatPattern(value, "ddddd");
        case Named::LongTime: return formatPattern(value, "ttttt");
        case Named::MediumTime: return formatPattern(value, "hh:nn AM/PM");
        case Named::ShortTime: return formatPattern(value, "hh:nn");
    }
    return textOf(value);
}

std::string FormatNumber(const Variant& value, int decimals, bool leadingZero, bool parensForNegative, bool group) {
    if (decimals < 0) decimals = 2;
    std::string p = group ? "#,##" : "";
    p += leadingZero ? "0" : "#";
    if (decimals > 0) p += "." + std::string(static_cast<size_t>(decimals), '0');
    if (parensForNegative) p += ";(" + p + ")";
    return Format(value, p);
}

std::string FormatCurrency(const Variant& value, int decimals) {
    if (decimals < 0) decimals = 2;
    std::string n = "$#,##0";
    if (decimals > 0) n += "." + std::string(static_cast<size_t>(decimals), '0');
    return Format(value, n + ";(" + n + ")");
}

std::string FormatPercent(const Variant& value, int decimals) {
    if (decimals < 0) decimals = 2;
    std::string n = "#,##0";
    if (decimals > 0) n += "." + std::string(static_cast<size_t>(decimals), '0');
    return Format(value, n + "%");
}

}  // namespace basic
