// Storage forms of dates, and declared column types.
#include <cctype>
#include <cmath>
#include <cstdint>

#include "database/sqlite/Sqlite.h"
#include "platform/basic/Parse.h"
#include "platform/basic/Strings.h"

namespace sqlite {

// The stored form of a date is the value model's ISO text.
std::string dateText(basic::Date date) { return basic::IsoDateText(date); }

// The stored form itself, 'YYYY-MM-DD HH:MM:SS.fff', is read here at once (every date of
// every row read has it); any other text goes to the value model's reader, which gives the
// same date for the stored form by the same arithmetic.
std::optional<basic::Date> parseDateText(std::string_view text) {
    if (text.size() != 23 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
        text[19] != '.')
        return basic::ParseIsoDateText(text);
    unsigned digit[23];
    unsigned bad = 0;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22}) {
        digit[i] = static_cast<unsigned>(static_cast<unsigned char>(text[i])) - '0';
        bad |= digit[i] > 9 ? 1u : 0u;
    }
    if (bad) return basic::ParseIsoDateText(text);
    const int y = static_cast<int>(digit[0] * 1000 + digit[1] * 100 + digit[2] * 10 + digit[3]);
    const int mo = static_cast<int>(digit[5] * 10 + digit[6]), day = static_cast<int>(digit[8] * 10 + digit[9]);
    const int h = static_cast<int>(digit[11] * 10 + digit[12]), mi = static_cast<int>(digit[14] * 10 + digit[15]);
    const int sec = static_cast<int>(digit[17] * 10 + digit[18]);
    const int ms = static_cast<int>(digit[20] * 100 + digit[21] * 10 + digit[22]);
    if (mo < 1 || mo > 12 || day < 1 || day > 31 || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    double fraction = (h * 3600000.0 + mi * 60000.0 + sec * 1000.0 + ms) / 86400000.0;
    return basic::Date(basic::SerialOf(basic::SerialDayOf(y, mo, day), fraction));
}

// The legal bounds are stored as the Doubles nearest to them, which lie just outside them.
basic::Variant moneyValue(double stored) {
    constexpr basic::Currency highest = basic::Currency::fromRaw(INT64_MAX);
    constexpr basic::Currency lowest = basic::Currency::fromRaw(INT64_MIN);
    if (stored == highest.toDouble()) return basic::Variant(highest);
    if (stored == lowest.toDouble()) return basic::Variant(lowest);
    // What the money triggers store: the Double nearest to an amount of four decimals. Below
    // 1e11 its fifteen significant digits (what ScaledHalfEven reads) are that amount, so the
    // amount is found by arithmetic alone when the Double is nearest to it.
    if (std::fabs(stored) < 1e11) {
        const int64_t raw = std::llround(stored * basic::Currency::Scale);
        if (static_cast<double>(raw) / basic::Currency::Scale == stored) return basic::Variant(basic::Currency::fromRaw(raw));
    }
    if (auto raw = basic::ScaledHalfEven(stored, 4)) return basic::Variant(basic::Currency::fromRaw(*raw));
    return basic::Variant(stored);
}

basic::Variant moneyValue(int64_t stored) {
    constexpr int64_t whole = INT64_MAX / basic::Currency::Scale;
    if (stored >= -whole && stored <= whole) return basic::Variant(basic::Currency::fromInt(stored));
    return basic::Variant(static_cast<double>(stored));
}

ado::DataType typeOfDeclared(std::string_view declared, int32_t* definedSize) {
    if (definedSize) *definedSize = 0;
    std::string base;
    std::string size;
    bool inParens = false;
    for (char c : declared) {
        if (c == '(') {
            inParens = true;
            continue;
        }
        if (c == ')') {
            inParens = false;
            continue;
        }
        if (inParens)
            size += c;
        else
            base += c;
    }
    base = basic::Trim(basic::UCase(base));
    auto textSize = [&](int32_t fallback) {
        if (!definedSize) return;
        int32_t n = 0;
        bool digits = false;
        for (char c : size) {
            if (std::isdigit(static_cast<unsigned char>(c))) {
                n = n * 10 + (c - '0');
                digits = true;
            } else if (c == ',') {
                break;
            }
        }
        *definedSize = digits ? n : fallback;
    };
    if (base == "INT" || base == "INTEGER") return ado::adInteger;
    if (base == "SMALLINT") return ado::adSmallInt;
    if (base == "TINYINT") return ado::adTinyInt;
    if (base == "BIGINT") return ado::adBigInt;
    if (base == "BIT" || base == "BOOLEAN") return ado::adBoolean;
    if (base == "MONEY" || base == "SMALLMONEY") return ado::adCurrency;
    if (base == "DATETIME" || base == "SMALLDATETIME" || base == "DATE" || base == "DATETIME2") return ado::adDate;
    if (base == "FLOAT" || base == "REAL" || base == "DOUBLE" || base == "DOUBLE PRECISION" || base == "DECIMAL" ||
        base == "NUMERIC")
        return ado::adDouble;
    if (base == "VARCHAR" || base == "NVARCHAR") {
        textSize(2147483647);
        return ado::adVarChar;
    }
    if (base == "CHAR" || base == "NCHAR") {
        textSize(1);
        return ado::adChar;
    }
    if (base == "TEXT" || base == "NTEXT") {
        if (definedSize) *definedSize = 2147483647;
        return ado::adLongVarChar;
    }
    return ado::adVariant;
}

}  // namespace sqlite
