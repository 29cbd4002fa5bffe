/*
 * Registers on an SQLite connection the scalar functions (srv_add, srv_text, srv_mends, …) that
 * make SQLite compute as the server does, the SSCI collation, and every user function held in a
 * process-wide registry. The exported helpers (ParseNumberText, ParseMoneyText, MoneyDecimalText,
 * RoundMoney, Soundex, Difference) hold the conversion and text rules; the SQLite callbacks wrap
 * them and read their arguments through sqlite3_value. A failure becomes sqlite3_result_error with
 * the server's message, so the statement fails instead of yielding Null. User functions must be
 * registered before RegisterOn runs on a connection for that connection to see them; each
 * connection holds a raw pointer to the body it was given, which is why replaced bodies are kept
 * alive.
 */
#include "database/functions/Functions.h"

#include <sqlite3.h>

#include "platform/ado/Backend.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

#include "database/functions/SqlDate.h"
#include "platform/basic/Strings.h"

namespace functions {
namespace {

// ---- values ---------------------------------------------------------------------------------

std::string valueText(sqlite3_value* v) {
    // sqlite3_value_text is called before sqlite3_value_bytes so the byte count is that of the
    // converted text. The length is passed explicitly, so a NUL inside the value is kept; a null
    // pointer (a NULL value) gives an empty string.
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
}

}  // namespace

// Only one of i and d is written: i for Int, d for Real. Examples: " 12 " is Int 12, "1e3" is Real
// 1000, "12x" and "." are None. A whole number too large for long long makes strtoll fail with
// ERANGE, so it falls through to strtod and comes back as Real.
NumberKind ParseNumberText(std::string_view text, int64_t& i, double& d) {
    std::string s(basic::TrimWhitespace(text));
    // Blank text counts as the integer 0, so callers such as srv_int and srv_add treat '' and '
    // ' as 0, not as a conversion error.
    if (s.empty()) { i = 0; return NumberKind::Int; }   // '' converts to 0
    char* end = nullptr;
    bool hasPointOrExp = s.find_first_of(".eE") != std::string::npos;
    if (!hasPointOrExp) {
        // strtoll only sets errno on overflow, so errno is cleared first; a value left over from
        // an earlier call would otherwise reject a good number.
        errno = 0;
        long long v = std::strtoll(s.c_str(), &end, 10);
        if (end && *end == 0 && errno == 0) { i = v; return NumberKind::Int; }
    }
    d = std::strtod(s.c_str(), &end);
    // The whole trimmed text must be consumed; any trailing character makes the text None.
    if (end && *end == 0 && s != "." && s != "+" && s != "-") return NumberKind::Real;
    return NumberKind::None;
}

// Exact decimal parse into ten-thousandths, with no Double in between. Example "0.05": the zeros
// before the first nonzero digit are dropped but still move power, giving digits "5" and power -2;
// the shift is 2, so "500" is 500 ten-thousandths. Blank text is Amount 0, a sign with no digit is
// NotDecimal, and "0.00" is Amount 0.
MoneyText ParseMoneyText(std::string_view text, int64_t& tenThousandths) {
    const std::string_view s = basic::TrimWhitespace(text);
    size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // The significant digits (without leading zeros) and the power of ten of the last one.
    std::string digits;
    int64_t power = 0;
    bool anyDigit = false, point = false;
    // The loop stops at the first character that is neither a digit nor the first '.'; an exponent
    // or garbage is then looked at below.
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Leading zeros are not kept, so digits.size() counts only significant digits and the
            // overflow checks below are not fooled by "000…1".
            if (!digits.empty() || c != '0') digits += c;
            if (point) --power;
        } else {
            break;
        }
    }
    // Checked after the loop so that a blank amount is 0 while a bare sign or point is NotDecimal.
    if (s.empty()) {
        tenThousandths = 0;
        return MoneyText::Amount;
    }
    if (!anyDigit) return MoneyText::NotDecimal;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool minus = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        // An 'e' with no digits after it, or only a sign ("1e", "1e+"), is not a decimal; "1ex"
        // reads exponent 0 and is then refused by the end check below.
        if (i == s.size()) return MoneyText::NotDecimal;
        int64_t exponent = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            exponent = std::min<int64_t>(exponent * 10 + (s[i] - '0'), 1000000);
        power += minus ? -exponent : exponent;
    }
    if (i != s.size()) return MoneyText::NotDecimal;
    // All digits were zeros ("0", "-0.000"): the amount is 0 whatever the exponent.
    if (digits.empty()) {
        tenThousandths = 0;
        return MoneyText::Amount;
    }
    // In ten-thousandths: the digits moved by power + 4 places, the first digit cut rounding.
    const int64_t shift = power + 4;
    bool roundUp = false;
    // A negative shift drops digits from the right, and only the first dropped digit decides the
    // rounding. Example "12.345678": digits "12345678", power -6, shift -2, the dropped '7' rounds
    // up, leaving 123457, which is 12.3457.
    if (shift < 0) {
        const int64_t cut = -shift;
        // More digits to drop than there are ("0.000001": digits "1", cut 2) leaves 0 without
        // rounding, because the first dropped digit is an implied zero.
        if (cut > static_cast<int64_t>(digits.size())) {
            digits.clear();
        } else {
            roundUp = digits[digits.size() - static_cast<size_t>(cut)] >= '5';
            digits.resize(digits.size() - static_cast<size_t>(cut));
        }
    } else {
        // The check comes before the append, so an exponent near the cap never builds a string of
        // a million zeros; more than 19 digits cannot fit in 64 bits.
        if (static_cast<int64_t>(digits.size()) + shift > 19) return MoneyText::Overflow;
        digits.append(static_cast<size_t>(shift), '0');
    }
    // Dropping digits can still leave more than 19 of them when the whole part alone is that long.
    if (digits.size() > 19) return MoneyText::Overflow;
    unsigned long long magnitude = digits.empty() ? 0 : std::stoull(digits);
    if (roundUp) ++magnitude;
    // A negative amount may reach 2^63 in magnitude, so INT64_MIN itself is an amount.
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (magnitude > limit) return MoneyText::Overflow;
    // The negation is done in unsigned arithmetic and then cast, which gives INT64_MIN for a
    // magnitude of 2^63 where negating an int64 would overflow.
    tenThousandths = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return MoneyText::Amount;
}

// Always four decimals. Examples: -12345 gives "-1.2345", 5 gives "0.0005". The magnitude is taken
// as unsigned so INT64_MIN does not overflow when negated.
std::string MoneyDecimalText(int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    const unsigned long long magnitude = negative ? 0 - static_cast<unsigned long long>(tenThousandths)
                                                  : static_cast<unsigned long long>(tenThousandths);
    // The fraction is padded on the left with zeros to four digits: 50 becomes "0050".
    std::string fraction = std::to_string(magnitude % 10000);
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + std::string(4 - fraction.size(), '0') +
           fraction;
}

// The bounds are the int64 range divided by 10,000, so a value inside them has an amount in
// ten-thousandths that fits in 64 bits.
bool InMoneyRange(double value) { return value <= 922337203685477.5807 && value >= -922337203685477.5808; }

// Scaled values at or beyond the int64 limits are clamped, because std::llround is not defined for
// a result it cannot hold.
int64_t MoneyTenThousandths(double value) {
    const double scaled = value * 10000.0;
    if (scaled >= 9223372036854775807.0) return INT64_MAX;   // 2^63 as a Double
    if (scaled <= -9223372036854775808.0) return INT64_MIN;
    return std::llround(scaled);
}

double RoundMoney(double value) {
    // Values at or beyond this magnitude, and NaN (the negated comparison is false for it), are
    // returned unchanged.
    if (!(std::fabs(value) < 549755813888.0)) return value;
    // The decimal the Double shows (its shortest form: 2.00005 is half way), rounded at the
    // fourth decimal. The product with 10,000 would not do: from 2^38 on a Double rounds it
    // already, and below that it is the Double's binary value, not the decimal it shows.
    char text[512];
    // std::to_chars with fixed format and no precision writes the shortest text that reads back as
    // the same Double, which is the decimal the caller sees.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // Should the text not fit the buffer, rounding falls back to the scaled product.
    if (ec != std::errc()) return std::round(value * 10000.0) / 10000.0;
    const char* at = text;
    const bool negative = *at == '-';
    if (negative) ++at;
    int64_t tenThousandths = 0;
    // The magnitude is below the bound above, so the whole part times 10,000 plus four decimals
    // fits in int64.
    for (; at < end && *at != '.'; ++at) tenThousandths = tenThousandths * 10 + (*at - '0');
    if (at < end) ++at;
    // Exactly four decimals are taken, with zeros for any the text lacks: "2.5" gives 25000.
    for (int place = 0; place < 4; ++place) tenThousandths = tenThousandths * 10 + (at < end ? *at++ - '0' : 0);
    // The test is made on the magnitude before the sign goes back on, so a half rounds away from
    // zero on both sides. Example 2.00005: 20000, then the next digit '5' makes it 20001, which is
    // 2.0001.
    if (at < end && *at >= '5') ++tenThousandths;   // halves away from zero
    // A whole number a Double holds: one division gives the Double nearest to that decimal.
    const double rounded = static_cast<double>(tenThousandths) / 10000.0;
    return negative ? -rounded : rounded;
}

namespace {

// The message quotes the text as given, untrimmed.
std::string conversionError(const std::string& text, const char* type) {
    return "Conversion failed when converting the varchar value '" + text + "' to data type " + type + ".";
}

// SQLITE_TRANSIENT makes SQLite copy the text, because s is destroyed when the function returns.
void resultDate(sqlite3_context* ctx, const SqlDateTime& d) {
    std::string s = FormatIso(d);
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A value as a date: ISO or program date text, or a day count from 1 Jan 1900.
bool toDate(sqlite3_context* ctx, sqlite3_value* v, SqlDateTime& out) {
    // Numbers are checked against the date range first, so an out-of-range day count gives the
    // overflow error and not a wrong date. Integers go through fromDayNumber and reals through
    // fromSerial after 2 is added. Texts and blobs must parse as a date. On failure the error is
    // already set on ctx, and callers just return.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: case SQLITE_FLOAT:
        if (!InDateRange(sqlite3_value_double(v))) {
            sqlite3_result_error(ctx, kDateOverflow, -1);
            return false;
        }
        if (sqlite3_value_type(v) == SQLITE_INTEGER) out = SqlDateTime::fromDayNumber(sqlite3_value_int64(v));
        else out = SqlDateTime::fromSerial(sqlite3_value_double(v) + 2);
        return true;
    default: {
        std::string s = valueText(v);
        if (auto d = ParseSqlDate(s)) { out = *d; return true; }
        sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
        return false;
    }
    }
}

// ---- the functions --------------------------------------------------------------------------

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** a) {
    // NULL on either side gives NULL. Two texts (blobs count as text) are joined: 'a' + 'b' is
    // 'ab'.
    int ta = sqlite3_value_type(a[0]), tb = sqlite3_value_type(a[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
    bool textA = ta == SQLITE_TEXT || ta == SQLITE_BLOB, textB = tb == SQLITE_TEXT || tb == SQLITE_BLOB;
    if (textA && textB) {
        std::string s = valueText(a[0]) + valueText(a[1]);
        return sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    // A number and a text: the text is converted to the number's type, as the server does.
    int64_t ia = 0, ib = 0; double da = 0, db = 0;
    NumberKind ka, kb;
    auto load = [&](sqlite3_value* v, int t, int64_t& i, double& d, NumberKind& k) -> bool {
        if (t == SQLITE_INTEGER) { i = sqlite3_value_int64(v); k = NumberKind::Int; return true; }
        if (t == SQLITE_FLOAT) { d = sqlite3_value_double(v); k = NumberKind::Real; return true; }
        std::string s = valueText(v);
        k = ParseNumberText(s, i, d);
        if (k == NumberKind::None) {
            std::string m = conversionError(s, "int");
            sqlite3_result_error(ctx, m.c_str(), -1);
            return false;
        }
        return true;
    };
    // The evaluation stops at the first operand that fails, so the error names that operand's
    // text. The message always names int as the target type.
    if (!load(a[0], ta, ia, da, ka) || !load(a[1], tb, ib, db, kb)) return;
    if (ka == NumberKind::Int && kb == NumberKind::Int) {
        int64_t r;
        // Integer addition that overflows int64 falls back to Double: INT64_MAX + 1 gives a Real
        // near 9.22e18.
        if (!__builtin_add_overflow(ia, ib, &r)) return sqlite3_result_int64(ctx, r);
        return sqlite3_result_double(ctx, static_cast<double>(ia) + static_cast<double>(ib));
    }
    // One real operand makes the sum real: 1 + '2.5' gives 3.5, while 1 + '2' stays the integer 3.
    double x = ka == NumberKind::Int ? static_cast<double>(ia) : da;
    double y = kb == NumberKind::Int ? static_cast<double>(ib) : db;
    sqlite3_result_double(ctx, x + y);
}

// Any accepted date input (day number, serial or date text) comes back as the ISO text that
// resultDate writes.
void fnDatetime(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    SqlDateTime d;
    if (toDate(ctx, a[0], d)) resultDate(ctx, d);
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    SqlDateTime d;
    if (!toDate(ctx, a[0], d)) return;
    // Only the time fields are zeroed, so the date keeps its day.
    d.hour = d.minute = d.second = d.millisecond = 0;
    resultDate(ctx, d);
}

// The datepart is checked before the NULL tests of the callers, so an unknown part is an error
// even when the date is NULL.
bool partArg(sqlite3_context* ctx, sqlite3_value* v, std::string& part) {
    auto p = NormalizeDatePart(valueText(v));
    if (!p) {
        std::string m = "'" + valueText(v) + "' is not a recognized datepart option.";
        sqlite3_result_error(ctx, m.c_str(), -1);
        return false;
    }
    part = *p;
    return true;
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** a) {
    std::string part;
    if (!partArg(ctx, a[0], part)) return;
    if (sqlite3_value_type(a[1]) == SQLITE_NULL || sqlite3_value_type(a[2]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    SqlDateTime d;
    if (!toDate(ctx, a[2], d)) return;
    // The number is truncated toward zero: 2.9 adds 2 units and -2.9 subtracts 2.
    resultDate(ctx, SqlDateAdd(part, static_cast<int64_t>(std::trunc(sqlite3_value_double(a[1]))), d));
}

void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** a) {
    std::string part;
    if (!partArg(ctx, a[0], part)) return;
    if (sqlite3_value_type(a[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    SqlDateTime d;
    if (toDate(ctx, a[1], d)) sqlite3_result_int64(ctx, SqlDatePart(part, d));
}

void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** a) {
    std::string part;
    if (!partArg(ctx, a[0], part)) return;
    if (sqlite3_value_type(a[1]) == SQLITE_NULL || sqlite3_value_type(a[2]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    SqlDateTime x, y;
    if (toDate(ctx, a[1], x) && toDate(ctx, a[2], y)) sqlite3_result_int64(ctx, SqlDateDiff(part, x, y));
}

// Registered as not deterministic, so SQLite calls it again instead of reusing one result.
void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    resultDate(ctx, SqlDateTime::fromSerial(basic::Date::now().serial()));
}

// A number as text, by the source type it was cast from. Integers: money adds ".00" (5 gives
// "5.00"). Reals: money gives two decimals, float gives six significant digits (1234567.0 gives
// "1.23457e+06"), a whole value below 1e15 gets one decimal (3.0 gives "3.0"), and other values
// get fifteen significant digits.
std::string formatNumberText(sqlite3_value* v, const std::string& src) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        if (src == "money") return std::to_string(sqlite3_value_int64(v)) + ".00";
        return std::to_string(sqlite3_value_int64(v));
    }
    double d = sqlite3_value_double(v);
    char buf[64];
    if (src == "money") {
        std::snprintf(buf, sizeof buf, "%.2f", std::round(d * 100) / 100);
        return buf;
    }
    if (src == "float") {
        std::snprintf(buf, sizeof buf, "%.6g", d);
        return buf;
    }
    if (d == std::trunc(d) && std::fabs(d) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.1f", d);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

// srv_text(value, length, pad, style, sourceType): CAST/CONVERT to VARCHAR(n)/CHAR(n).
void fnText(sqlite3_context* ctx, int, sqlite3_value** a) {
    // Arguments: value, length n, pad flag, style (NULL means none) and the source type's name; an
    // n of zero or less neither cuts nor pads.
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    int64_t n = sqlite3_value_int64(a[1]);
    bool pad = sqlite3_value_int(a[2]) != 0;
    int style = sqlite3_value_type(a[3]) == SQLITE_NULL ? -1 : sqlite3_value_int(a[3]);
    std::string src = valueText(a[4]);
    std::string s;
    if (src == "date") {
        SqlDateTime d;
        if (!toDate(ctx, a[0], d)) return;
        // Date sources are formatted by style, and a missing style uses style 0.
        s = FormatStyle(d, style < 0 ? 0 : style);
    } else if (sqlite3_value_type(a[0]) == SQLITE_TEXT || sqlite3_value_type(a[0]) == SQLITE_BLOB) {
        s = valueText(a[0]);
    } else {
        s = formatNumberText(a[0], src);
    }
    // The cut and the padding count bytes. With n = 5 and pad set, 'abc' becomes 'abc  ' and
    // 'abcdefg' becomes 'abcde'.
    if (n > 0 && static_cast<int64_t>(s.size()) > n) s.resize(static_cast<size_t>(n));
    if (pad && n > 0 && static_cast<int64_t>(s.size()) < n) s.append(static_cast<size_t>(n) - s.size(), ' ');
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A whole number that an int holds; anything else is the server's overflow.
void resultInt(sqlite3_context* ctx, double whole) {
    // The bounds are those of a 32-bit int; the callers pass values that are already whole.
    if (whole > 2147483647.0 || whole < -2147483648.0)
        return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type int.", -1);
    sqlite3_result_int64(ctx, static_cast<int64_t>(whole));
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** a) {
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: return resultInt(ctx, static_cast<double>(sqlite3_value_int64(a[0])));
    // A real is truncated toward zero before the range check: 2.7 gives 2, -2.7 gives -2,
    // 2147483647.9 gives 2147483647.
    case SQLITE_FLOAT: return resultInt(ctx, std::trunc(sqlite3_value_double(a[0])));
    default: {
        std::string s = valueText(a[0]);
        int64_t i; double d;
        // A text must be a whole number: '2.5' is Real to ParseNumberText and so gives the
        // conversion error.
        if (ParseNumberText(s, i, d) == NumberKind::Int) return resultInt(ctx, static_cast<double>(i));
        std::string m = conversionError(s, "int");
        sqlite3_result_error(ctx, m.c_str(), -1);
    }
    }
}

void fnFloat(sqlite3_context* ctx, int, sqlite3_value** a) {
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: case SQLITE_FLOAT: return sqlite3_result_double(ctx, sqlite3_value_double(a[0]));
    default: {
        std::string s = valueText(a[0]);
        int64_t i; double d;
        NumberKind k = ParseNumberText(s, i, d);
        if (k == NumberKind::Int) return sqlite3_result_double(ctx, static_cast<double>(i));
        if (k == NumberKind::Real) return sqlite3_result_double(ctx, d);
        std::string m = "Error converting data type varchar to float.";
        sqlite3_result_error(ctx, m.c_str(), -1);
    }
    }
}

// The range check comes first, then rounding to four decimals.
void resultMoney(sqlite3_context* ctx, double d) {
    if (!InMoneyRange(d)) return sqlite3_result_error(ctx, kMoneyOverflow, -1);
    sqlite3_result_double(ctx, RoundMoney(d));
}

// An integer in range stays an integer, because it needs no rounding. A text is read exactly by
// ParseMoneyText ("1.23456" gives 12346 ten-thousandths, then the Double 1.2346); only a text it
// calls NotDecimal falls back to ParseNumberText.
void fnMoney(sqlite3_context* ctx, int, sqlite3_value** a) {
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: {
        int64_t i = sqlite3_value_int64(a[0]);
        if (!InMoneyRange(static_cast<double>(i))) return sqlite3_result_error(ctx, kMoneyOverflow, -1);
        return sqlite3_result_int64(ctx, i);
    }
    case SQLITE_FLOAT: return resultMoney(ctx, sqlite3_value_double(a[0]));
    default: {
        std::string s = valueText(a[0]);
        int64_t amount = 0;
        switch (ParseMoneyText(s, amount)) {
        case MoneyText::Amount:
            // Going through the decimal text and strtod gives the Double nearest to that decimal,
            // not an amount divided in binary.
            return sqlite3_result_double(ctx, std::strtod(MoneyDecimalText(amount).c_str(), nullptr));
        case MoneyText::Overflow: return sqlite3_result_error(ctx, kMoneyOverflow, -1);
        case MoneyText::NotDecimal: break;
        }
        int64_t i; double d;
        NumberKind k = ParseNumberText(s, i, d);
        if (k == NumberKind::Int) return resultMoney(ctx, static_cast<double>(i));
        if (k == NumberKind::Real) return resultMoney(ctx, d);
        sqlite3_result_error(ctx, "Cannot convert a char value to money. The char value has incorrect syntax.", -1);
    }
    }
}

// Any nonzero number is 1, so -1 and 0.5 become 1. Texts are trimmed and matched against TRUE or
// FALSE in any case, then read as numbers ('-1' gives 1, '0.0' gives 0).
void fnBit(sqlite3_context* ctx, int, sqlite3_value** a) {
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: case SQLITE_FLOAT: return sqlite3_result_int(ctx, sqlite3_value_double(a[0]) != 0 ? 1 : 0);
    default: {
        std::string s = basic::UCase(basic::TrimWhitespace(valueText(a[0])));
        if (s == "TRUE") return sqlite3_result_int(ctx, 1);
        if (s == "FALSE") return sqlite3_result_int(ctx, 0);
        int64_t i; double d;
        NumberKind k = ParseNumberText(s, i, d);
        if (k == NumberKind::Int) return sqlite3_result_int(ctx, i != 0);
        if (k == NumberKind::Real) return sqlite3_result_int(ctx, d != 0);
        // The message quotes the original text, not the trimmed upper-case copy.
        std::string m = conversionError(valueText(a[0]), "bit");
        sqlite3_result_error(ctx, m.c_str(), -1);
    }
    }
}

// ---- the mending of stored values --------------------------------------------------------------
// The schema's triggers keep a row's values as the server would hold them (Model.h): a column is
// named by its kind, 'b' bit, 'm' money, 'i' 32-bit integer, 'd' date (0 is no date), 'D' date
// that is never NULL (0 is 1 Jan 1900). The rules are those of the schema's decisions; texts are
// trimmed of blanks as SQL's trim() trims them.

std::string_view sqlTrim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // Only spaces are removed, as SQL's trim() does by default; tabs and newlines stay.
    return s;
}

// The whole text, a NUL inside it included (SQL's trim() and comparisons see it too).
std::string_view textView(sqlite3_value* v) {
    // The view points into SQLite's buffer for the value and is only good while this call runs.
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
}

bool isText(int type) { return type == SQLITE_TEXT || type == SQLITE_BLOB; }

// The money range as a stored Double is held against it (the bounds' own Doubles count as in),
// and a whole number exactly.
bool moneyOutside(sqlite3_value* v, int type) {
    if (type == SQLITE_INTEGER) {
        const int64_t i = sqlite3_value_int64(v);
        return i > 922337203685477LL || i < -922337203685477LL;
    }
    return type == SQLITE_FLOAT && !InMoneyRange(sqlite3_value_double(v));
}

// The stored date form: 23 characters (as SQL's length() counts them, to a NUL), 'YYYY-MM-DD '
// and the time.
bool inDateForm(std::string_view t) {
    // Everything from the first NUL on is ignored, as SQL's length() stops there. Characters are
    // counted as UTF-8 code points by skipping continuation bytes. Only the date part (four
    // digits, '-', two digits, '-', two digits, blank) is checked; the rest need only bring the
    // count to 23.
    t = t.substr(0, t.find('\0'));
    size_t characters = 0;
    for (char c : t) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters != 23 || t.size() < 11) return false;
    auto digits = [&](size_t from, size_t n) {
        for (size_t k = from; k < from + n; ++k)
            if (t[k] < '0' || t[k] > '9') return false;
        return true;
    };
    return digits(0, 4) && t[4] == '-' && digits(5, 2) && t[7] == '-' && digits(8, 2) && t[10] == ' ';
}

// Keep: the stored value stays. Mend: srv_mended rewrites it. Refuse: the statement fails with the
// message given.
enum class Mending { Keep, Mend, Refuse };

// Whether a stored value of `kind` is kept, mended or refused (with its message).
Mending mendingOf(char kind, sqlite3_value* v, const char*& refusal) {
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return Mending::Keep;
    switch (kind) {
    case 'b':
        if (isText(type)) {
            std::string s = basic::LCase(std::string(sqlTrim(textView(v))));
            if (s != "true" && s != "false") {
                refusal = "Conversion failed when converting a text value to data type bit.";
                return Mending::Refuse;
            }
            return Mending::Mend;
        }
        return sqlite3_value_double(v) == 0 || sqlite3_value_double(v) == 1 ? Mending::Keep : Mending::Mend;
    case 'm':
        if (isText(type)) {
            if (!sqlTrim(textView(v)).empty()) {
                refusal = "Error converting a text value to data type money.";
                return Mending::Refuse;
            }
            return Mending::Mend;
        }
        if (moneyOutside(v, type)) {
            refusal = kMoneyOverflow;
            return Mending::Refuse;
        }
        return type == SQLITE_FLOAT && RoundMoney(sqlite3_value_double(v)) != sqlite3_value_double(v) ? Mending::Mend
                                                                                                      : Mending::Keep;
    case 'i':
        if (isText(type)) {
            if (!sqlTrim(textView(v)).empty()) {
                refusal = "Conversion failed when converting a text value to data type int.";
                return Mending::Refuse;
            }
            return Mending::Mend;
        }
        if (type == SQLITE_INTEGER ? (sqlite3_value_int64(v) > INT32_MAX || sqlite3_value_int64(v) < INT32_MIN)
                                   : (sqlite3_value_double(v) >= 2147483648.0 || sqlite3_value_double(v) <= -2147483649.0)) {
            refusal = "Arithmetic overflow error converting expression to data type int.";
            return Mending::Refuse;
        }
        return type == SQLITE_FLOAT ? Mending::Mend : Mending::Keep;
    case 'd': case 'D':
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            const bool inside = type == SQLITE_INTEGER
                ? sqlite3_value_int64(v) >= kFirstDayNumber && sqlite3_value_int64(v) < kDayNumberPastLast
                : InDateRange(sqlite3_value_double(v));
            if (!inside) {
                refusal = kDateOverflow;
                return Mending::Refuse;
            }
            return Mending::Mend;
        }
        return type == SQLITE_TEXT && !inDateForm(textView(v)) ? Mending::Mend : Mending::Keep;
    default: return Mending::Keep;
    }
}

// srv_mends(kinds, value…): 1 when a value of the row needs mending; a value the column cannot
// hold is refused with the server's message, as a constraint (the statement is undone, the
// transaction goes on).
void fnMends(sqlite3_context* ctx, int n, sqlite3_value** a) {
    const std::string_view kinds = textView(a[0]);
    bool mend = false;
    for (int i = 1; i < n && static_cast<size_t>(i) <= kinds.size(); ++i) {
        const char* refusal = nullptr;
        switch (mendingOf(kinds[static_cast<size_t>(i - 1)], a[i], refusal)) {
        case Mending::Keep: break;
        case Mending::Mend: mend = true; break;
        case Mending::Refuse:
            sqlite3_result_error(ctx, refusal, -1);
            // The error code comes after the message, so the message stays and SQLite reports a
            // trigger constraint failure.
            return sqlite3_result_error_code(ctx, SQLITE_CONSTRAINT_TRIGGER);
        }
    }
    sqlite3_result_int(ctx, mend ? 1 : 0);
}

// srv_mended(kind, value): the value as the column keeps it.
void fnMended(sqlite3_context* ctx, int, sqlite3_value** a) {
    const std::string_view kind = textView(a[0]);
    sqlite3_value* v = a[1];
    const int type = sqlite3_value_type(v);
    if (kind.empty() || type == SQLITE_NULL) return sqlite3_result_value(ctx, v);
    switch (kind[0]) {
    case 'b':
        // Only text reading 'true' (trimmed, any case) gives 1, and a blob gives 1. This matches
        // mendingOf, which lets through only 'true' or 'false'.
        if (type == SQLITE_TEXT) return sqlite3_result_int(ctx, basic::LCase(std::string(sqlTrim(textView(v)))) == "true");
        if (type == SQLITE_BLOB) return sqlite3_result_int(ctx, 1);
        return sqlite3_result_int(ctx, sqlite3_value_double(v) != 0 ? 1 : 0);
    case 'm':
        if (type == SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
        // A text reaching here is blank, so it becomes 0. Any other value goes through fnMoney's
        // conversion, with v passed as a one-element argument list.
        return fnMoney(ctx, 1, &v);
    case 'i':
        // The cast truncates toward zero, as srv_int does.
        if (type == SQLITE_FLOAT) return sqlite3_result_int64(ctx, static_cast<int64_t>(sqlite3_value_double(v)));
        if (type == SQLITE_TEXT) return sqlite3_result_int(ctx, 0);
        return sqlite3_result_value(ctx, v);
    case 'd': case 'D':
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            const double days = sqlite3_value_double(v);
            // Day 0 means no date: NULL for 'd', the first day for 'D'.
            if (days == 0) {
                if (kind[0] == 'd') return sqlite3_result_null(ctx);
                return sqlite3_result_text(ctx, "1900-01-01 00:00:00.000", -1, SQLITE_STATIC);
            }
            // As the backend's strftime reads a day number: to the nearest millisecond.
            const double julian = days + 2415020.5;
            const auto julianMs = static_cast<int64_t>(julian * 86400000.0 + 0.5);
            return resultDate(ctx, SqlDateTime::fromMilliseconds(julianMs - 208657771200000LL));
        }
        // A text not in stored form is parsed by fnDatetime, which sets the conversion error when
        // it does not parse.
        if (type == SQLITE_TEXT) return fnDatetime(ctx, 1, &v);
        return sqlite3_result_value(ctx, v);
    default: return sqlite3_result_value(ctx, v);
    }
}

// srv_too_long(table, column, size, value, column, size, value, …): refuses the first value
// longer than its column holds (ado::TooLongFor), naming the column, as the server refuses it;
// 0 when all fit. The length guards call it only once the backend's own length() found a
// value too long.
void fnTooLong(sqlite3_context* ctx, int n, sqlite3_value** a) {
    // Arguments after the table come in triples of column, size and value; i + 2 < n makes sure a
    // full triple is there. NULL values are skipped, and the first value too long stops the call.
    const std::string_view table = textView(a[0]);
    for (int i = 1; i + 2 < n; i += 3) {
        sqlite3_value* v = a[i + 2];
        if (sqlite3_value_type(v) == SQLITE_NULL) continue;
        const int64_t size = sqlite3_value_int64(a[i + 1]);
        const auto chars = ado::TooLongFor(textView(v), size);
        if (!chars) continue;
        const std::string message = ado::TextTooLong(std::string(table) + "." + std::string(textView(a[i])), size, *chars);
        return sqlite3_result_error(ctx, message.c_str(), -1);
    }
    sqlite3_result_int(ctx, 0);
}

// A negative length is refused with the server's message naming the function; 0 is allowed and
// gives an empty text.
bool lengthArg(sqlite3_context* ctx, sqlite3_value* v, const char* fn, int64_t& n) {
    n = sqlite3_value_int64(v);
    if (n < 0) {
        std::string m = std::string("Invalid length parameter passed to the ") + fn + " function.";
        sqlite3_result_error(ctx, m.c_str(), -1);
        return false;
    }
    return true;
}

// The length counts bytes: srv_left('abcdef', 3) gives 'abc', and a length past the end returns
// the whole text.
void fnLeft(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    int64_t n;
    if (!lengthArg(ctx, a[1], "left", n)) return;
    std::string s = valueText(a[0]);
    if (static_cast<int64_t>(s.size()) > n) s.resize(static_cast<size_t>(n));
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// srv_right('abcdef', 2) gives 'ef'; a length past the end returns the whole text.
void fnRight(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    int64_t n;
    if (!lengthArg(ctx, a[1], "right", n)) return;
    std::string s = valueText(a[0]);
    if (static_cast<int64_t>(s.size()) > n) s = s.substr(s.size() - static_cast<size_t>(n));
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Bytes up to the last character that is not a blank: 'ab  ' gives 2, while leading blanks count.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string s = valueText(a[0]);
    size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ') --e;
    sqlite3_result_int64(ctx, static_cast<int64_t>(e));
}

// The start is 1-based, and anything below 1 counts as 1. Both texts are upper-cased so the search
// ignores case. A start past the end makes find return npos, which gives 0. Example:
// srv_charindex('B', 'abcb') gives 2, and with start 3 it gives 4.
void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string find = valueText(a[0]), s = valueText(a[1]);
    int64_t start = argc > 2 ? sqlite3_value_int64(a[2]) : 1;
    if (start < 1) start = 1;
    if (find.empty()) return sqlite3_result_int(ctx, 0);
    size_t pos = basic::UCase(s).find(basic::UCase(find), static_cast<size_t>(start - 1));
    sqlite3_result_int64(ctx, pos == std::string::npos ? 0 : static_cast<int64_t>(pos) + 1);
}

// LIKE as the server reads its patterns: % and _ as usual, [abc], [a-c] and [^abc] classes,
// letters compared without regard to case.
bool likeMatch(std::string_view s, std::string_view p, int escape) {
    // Matching uses a single backtrack point: starP is where the pattern resumes after the last
    // '%', and starS is how much of s that '%' has taken so far.
    size_t i = 0, j = 0, starP = std::string_view::npos, starS = 0;
    auto up = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    // matchOne always consumes one element and reports the match in ok. An escape followed by a
    // character matches that character literally, while an escape at the pattern's end is an
    // ordinary character. A '[' with no ']' after it is a literal '['.
    auto matchOne = [&](size_t& pj, char c, bool& ok) -> bool {   // consumes one pattern element
        if (escape >= 0 && p[pj] == static_cast<char>(escape) && pj + 1 < p.size()) {
            ok = up(p[pj + 1]) == up(c);
            pj += 2;
            return true;
        }
        if (p[pj] == '_') { ok = true; ++pj; return true; }
        if (p[pj] == '[') {
            size_t close = p.find(']', pj + 1);
            if (close != std::string_view::npos) {
                size_t k = pj + 1;
                bool negate = k < close && p[k] == '^';
                if (negate) ++k;
                bool in = false;
                for (; k < close; ++k) {
                    // A range needs a character on both sides of '-' before the ']'; "[a-]" reads
                    // '-' as a member. Range ends are compared upper-cased: [a-c] matches 'B'.
                    if (k + 2 < close && p[k + 1] == '-') {
                        if (up(c) >= up(p[k]) && up(c) <= up(p[k + 2])) in = true;
                        k += 2;
                    } else if (up(p[k]) == up(c)) {
                        in = true;
                    }
                }
                ok = in != negate;
                pj = close + 1;
                return true;
            }
        }
        ok = up(p[pj]) == up(c);
        ++pj;
        return true;
    };
    while (i < s.size()) {
        // A '%' is a wildcard unless '%' is itself the escape character, in which case matchOne
        // reads it.
        if (j < p.size() && p[j] == '%' && !(escape == '%' )) {
            starP = ++j;
            starS = i;
            continue;
        }
        if (j < p.size()) {
            size_t pj = j;
            bool ok = false;
            matchOne(pj, s[i], ok);
            if (ok) { j = pj; ++i; continue; }
        }
        // On a mismatch the last '%' takes one more character of s and the match resumes after it.
        // With no '%' seen yet, the match has failed.
        if (starP == std::string_view::npos) return false;
        j = starP;
        i = ++starS;
    }
    while (j < p.size() && p[j] == '%') ++j;
    return j == p.size();
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    int escape = -1;
    if (argc > 2 && sqlite3_value_type(a[2]) != SQLITE_NULL) {
        std::string e = valueText(a[2]);
        // A NULL escape means none, but an empty or multi-byte escape is an error.
        if (e.size() != 1) return sqlite3_result_error(ctx, "The escape character must be a single character.", -1);
        escape = static_cast<unsigned char>(e[0]);
    }
    // Trailing blanks of the value matched are ignored ('DALLAS ' LIKE 'Dallas'); a pattern
    // that asks for them ('ab _') still finds them.
    std::string s = valueText(a[0]), p = valueText(a[1]);
    bool match = likeMatch(s, p, escape);
    // The trimmed value is only tried after a failed match, so a pattern that names the trailing
    // blank matches the full value first.
    if (!match && !s.empty() && s.back() == ' ') {
        std::string_view trimmed(s);
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
        match = likeMatch(trimmed, p, escape);
    }
    sqlite3_result_int(ctx, match ? 1 : 0);
}

// The divisor of "/" and "%": a zero raises the server's error instead of giving Null.
void fnDivisor(sqlite3_context* ctx, int, sqlite3_value** a) {
    // Only integer and real zeros raise the error; any other divisor passes through unchanged.
    int t = sqlite3_value_type(a[0]);
    if ((t == SQLITE_INTEGER && sqlite3_value_int64(a[0]) == 0) || (t == SQLITE_FLOAT && sqlite3_value_double(a[0]) == 0.0))
        return sqlite3_result_error(ctx, "Divide by zero error encountered.", -1);
    sqlite3_result_value(ctx, a[0]);
}

void fnSoundex(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string s = Soundex(valueText(a[0]));
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void fnDifference(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Difference(valueText(a[0]), valueText(a[1])));
}

int collateSSCI(void*, int la, const void* a, int lb, const void* b) {
    // SQLite passes each side with its byte length; the texts are not NUL-terminated.
    return CompareSSCI(std::string_view(static_cast<const char*>(a), static_cast<size_t>(la)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(lb)));
}

// ---- user functions -------------------------------------------------------------------------

std::mutex& registryMutex() { static std::mutex m; return m; }
std::map<std::string, std::shared_ptr<UserFunction>>& registry() {
    static std::map<std::string, std::shared_ptr<UserFunction>> r;
    return r;
}

// Declared ahead because ConnectionUdfContext::query binds with it before its definition.
void bindVariant(sqlite3_stmt* st, int i, const basic::Variant& v);

// Lets a user function's body run SQL on the connection that called it, with the Variant
// parameters bound in order. Each result row becomes a vector of Variants.
class ConnectionUdfContext : public UdfContext {
public:
    explicit ConnectionUdfContext(sqlite3* db) : db_(db) {}
    std::vector<std::vector<basic::Variant>> query(std::string_view sql, const std::vector<basic::Variant>& params) override {
        sqlite3_stmt* st = nullptr;
        // sqlite3_prepare_v2 compiles only the first statement of sql, since the tail is not asked
        // for; a failure raises with SQLite's message.
        if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
            basic::Raise(static_cast<int32_t>(0x80040E14u), ado::ProviderSource, sqlite3_errmsg(db_));
        // The statement is finalized on every exit, including when bindVariant or Raise throws.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
        // SQLite numbers parameters from 1.
        for (size_t i = 0; i < params.size(); ++i) bindVariant(st, static_cast<int>(i) + 1, params[i]);
        std::vector<std::vector<basic::Variant>> rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<basic::Variant> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) row.push_back(VariantFromSqliteValue(sqlite3_column_value(st, c)));
            rows.push_back(std::move(row));
        }
        // Any stop other than SQLITE_DONE is a step error and is raised with SQLite's message.
        if (rc != SQLITE_DONE) basic::Raise(static_cast<int32_t>(0x80040E14u), ado::ProviderSource, sqlite3_errmsg(db_));
        return rows;
    }
private:
    sqlite3* db_;
};

// Bools bind as 0/1 and small integers as int64. Currency binds as a Double, a Date as the same
// ISO text resultDate writes, a string as copied text, and any other alternative as NULL.
void bindVariant(sqlite3_stmt* st, int i, const basic::Variant& v) {
    std::visit([&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) sqlite3_bind_int(st, i, x ? 1 : 0);
        else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t>) sqlite3_bind_int64(st, i, x);
        else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(st, i, x);
        else if constexpr (std::is_same_v<T, basic::Currency>) sqlite3_bind_double(st, i, x.toDouble());
        else if constexpr (std::is_same_v<T, basic::Date>) {
            std::string s = FormatIso(SqlDateTime::fromSerial(x.serial()));
            sqlite3_bind_text(st, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        } else if constexpr (std::is_same_v<T, std::string>) sqlite3_bind_text(st, i, x.c_str(), static_cast<int>(x.size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(st, i);
    }, v.storage());
}

// The mirror of bindVariant for a function's result, with the same mapping of each alternative.
void resultVariant(sqlite3_context* ctx, const basic::Variant& v) {
    std::visit([&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, bool>) sqlite3_result_int(ctx, x ? 1 : 0);
        else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t>) sqlite3_result_int64(ctx, x);
        else if constexpr (std::is_same_v<T, double>) sqlite3_result_double(ctx, x);
        else if constexpr (std::is_same_v<T, basic::Currency>) sqlite3_result_double(ctx, x.toDouble());
        else if constexpr (std::is_same_v<T, basic::Date>) resultDate(ctx, SqlDateTime::fromSerial(x.serial()));
        else if constexpr (std::is_same_v<T, std::string>) sqlite3_result_text(ctx, x.c_str(), static_cast<int>(x.size()), SQLITE_TRANSIENT);
        else sqlite3_result_null(ctx);
    }, v.storage());
}

void fnUser(sqlite3_context* ctx, int argc, sqlite3_value** a) {
    // The user data is the UserFunction pointer RegisterOn gave this name; its body stays alive
    // after a replacement.
    auto* fn = static_cast<UserFunction*>(sqlite3_user_data(ctx));
    std::vector<basic::Variant> args;
    args.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) args.push_back(VariantFromSqliteValue(a[i]));
    // Any std::exception from the body, or from a query it runs, becomes an SQL error, so no
    // exception crosses SQLite's C frames.
    try {
        ConnectionUdfContext c(sqlite3_context_db_handle(ctx));
        resultVariant(ctx, fn->body(c, args));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

}  // namespace

// Negative, zero or positive as a sorts before, with or after b.
int CompareSSCI(std::string_view a, std::string_view b) { return basic::CompareTextBlind(a, b); }

// The server's SOUNDEX: the first letter, then the codes of the following letters up to the
// first character that is not a letter; vowels (and Y) separate equal codes, H and W do not;
// padded with zeros to four characters.
std::string Soundex(std::string_view text) {
    // Letters map to digit codes. H and W return 'h' and are skipped without touching last, so
    // equal codes on both sides of them merge. Vowels and Y return '0', which resets last so equal
    // codes on both sides count twice.
    auto code = [](char c) -> char {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'B': case 'F': case 'P': case 'V': return '1';
        case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': return '2';
        case 'D': case 'T': return '3';
        case 'L': return '4';
        case 'M': case 'N': return '5';
        case 'R': return '6';
        case 'H': case 'W': return 'h';
        default: return '0';  // vowels and Y
        }
    };
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return "";
    if (!std::isalpha(static_cast<unsigned char>(text[i]))) return "0000";
    std::string out(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
    // last starts at the first letter's code, so a following letter with the same code is not
    // added. Example "Ashcraft": A, s gives 2, h is skipped, c equals 2 and is dropped, r gives 6,
    // a resets, f gives 1, for A261.
    char last = code(text[i]);
    // The loop stops at four characters or at the first character that is not a letter; "Robert"
    // gives R163.
    for (++i; i < text.size() && out.size() < 4; ++i) {
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) break;
        char k = code(text[i]);
        if (k == 'h') continue;
        if (k == '0') { last = '0'; continue; }
        if (k != last) out += k;
        last = k;
    }
    while (out.size() < 4) out += '0';
    return out;
}

// The server's DIFFERENCE: 4 for equal codes; otherwise one point for the same first letter,
// then each digit of the second code is looked for in the first, from where the previous
// match was found (from the start again after a miss), one point per digit found.
int Difference(std::string_view a, std::string_view b) {
    std::string sa = Soundex(a), sb = Soundex(b);
    // Equal codes score 4, so two blank texts (both "") also score 4.
    if (sa == sb) return 4;
    // Only a blank text gives a code shorter than four; against a different code it scores 0.
    if (sa.size() < 4 || sb.size() < 4) return 0;
    // Example "Robert" (R163) against "Rob" (R100): same letter gives 1, '1' is found at 1 giving
    // 2, then each '0' misses, for 2.
    int level = sa[0] == sb[0] ? 1 : 0;
    size_t from = 0;
    for (size_t k = 1; k < 4; ++k) {
        size_t at = sa.find(sb[k], from);
        if (at != std::string::npos) { ++level; from = at; }
        else from = 0;
    }
    return level;
}

// Integers outside the int32 range become Doubles, which lose precision beyond 2^53. Blobs are
// read as text.
basic::Variant VariantFromSqliteValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return basic::Variant::Null();
    case SQLITE_INTEGER: {
        int64_t i = sqlite3_value_int64(v);
        if (i >= INT32_MIN && i <= INT32_MAX) return basic::Variant(static_cast<int32_t>(i));
        return basic::Variant(static_cast<double>(i));
    }
    case SQLITE_FLOAT: return basic::Variant(sqlite3_value_double(v));
    default: return basic::Variant(valueText(v));
    }
}

// Names are case-blind, because the key is lowercased. A connection already opened keeps calling
// the body it was given; only connections that run RegisterOn later see the new body. The old body
// is moved to the replaced list so the raw pointer those connections hold stays valid.
void RegisterUserFunction(UserFunction function) {
    std::lock_guard lock(registryMutex());
    std::string key = basic::LCase(function.name);
    auto& slot = registry()[key];
    // Connections opened earlier still point at the old body: keep it alive.
    static std::vector<std::shared_ptr<UserFunction>> replaced;
    if (slot) replaced.push_back(slot);
    slot = std::make_shared<UserFunction>(std::move(function));
}

// The pointer is returned after the lock is released; it stays valid after a replacement because
// replaced bodies are kept.
const UserFunction* FindUserFunction(std::string_view name) {
    std::lock_guard lock(registryMutex());
    auto it = registry().find(basic::LCase(name));
    return it == registry().end() ? nullptr : it->second.get();
}

// Returned in the order of the lowercased keys.
std::vector<const UserFunction*> UserFunctions() {
    std::lock_guard lock(registryMutex());
    std::vector<const UserFunction*> all;
    for (const auto& [key, fn] : registry()) all.push_back(fn.get());
    return all;
}

void RegisterOn(sqlite3* db) {
    // Double-quoted strings are turned off in DML and DDL, so "x" is always a name and never a
    // text literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_create_collation(db, "SSCI", SQLITE_UTF8, nullptr, collateSSCI);
    // n is the argument count, -1 meaning any. The deterministic flag lets SQLite use a function
    // in indexes and constraints and reuse its result; srv_getdate is left without it.
    struct Fn { const char* name; int n; void (*f)(sqlite3_context*, int, sqlite3_value**); bool deterministic; };
    // srv_charindex and srv_like appear twice, once per argument count, because SQLite picks the
    // function by name and count.
    static const Fn fns[] = {
        {"srv_add", 2, fnAdd, true},          {"srv_datetime", 1, fnDatetime, true},
        {"srv_date", 1, fnDate, true},        {"srv_dateadd", 3, fnDateAdd, true},
        {"srv_datepart", 2, fnDatePart, true}, {"srv_datediff", 3, fnDateDiff, true},
        {"srv_getdate", 0, fnGetDate, false}, {"srv_text", 5, fnText, true},
        {"srv_int", 1, fnInt, true},          {"srv_float", 1, fnFloat, true},
        {"srv_money", 1, fnMoney, true},      {"srv_bit", 1, fnBit, true},
        {"srv_left", 2, fnLeft, true},        {"srv_right", 2, fnRight, true},
        {"srv_len", 1, fnLen, true},          {"srv_charindex", 2, fnCharIndex, true},
        {"srv_charindex", 3, fnCharIndex, true}, {"srv_soundex", 1, fnSoundex, true},
        {"srv_difference", 2, fnDifference, true}, {"srv_like", 2, fnLike, true},
        {"srv_divisor", 1, fnDivisor, true},
        {"srv_like", 3, fnLike, true},
        {"srv_mends", -1, fnMends, true},     {"srv_mended", 2, fnMended, true},
        {"srv_too_long", -1, fnTooLong, true},
    };
    for (const auto& f : fns)
        sqlite3_create_function_v2(db, f.name, f.n, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0), nullptr,
                                   f.f, nullptr, nullptr, nullptr);
    // User functions are registered under the name as given, with their own argument count,
    // without the deterministic flag, and with their UserFunction as user data for fnUser.
    std::lock_guard lock(registryMutex());
    for (auto& [key, fn] : registry())
        sqlite3_create_function_v2(db, fn->name.c_str(), fn->argumentCount, SQLITE_UTF8, fn.get(), fnUser, nullptr,
                                   nullptr, nullptr);
}

}  // namespace functions
