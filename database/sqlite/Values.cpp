// Storage forms of dates, and declared column types.
#include <cctype>
#include <cstdint>

#include "database/sqlite/Sqlite.h"
#include "platform/basic/Parse.h"
#include "platform/basic/Strings.h"

namespace sqlite {

// The stored form of a date is the value model's ISO text.
std::string dateText(basic::Date date) { return basic::IsoDateText(date); }

std::optional<basic::Date> parseDateText(std::string_view text) { return basic::ParseIsoDateText(text); }

// The legal bounds are stored as the Doubles nearest to them, which lie just outside them.
basic::Variant moneyValue(double stored) {
    constexpr basic::Currency highest = basic::Currency::fromRaw(INT64_MAX);
    constexpr basic::Currency lowest = basic::Currency::fromRaw(INT64_MIN);
    if (stored == highest.toDouble()) return basic::Variant(highest);
    if (stored == lowest.toDouble()) return basic::Variant(lowest);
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
