/*
 * Builds SQL and CSV fragments from Variants, cleans text and file names, sorts and intersects
 * number lists, and reads the user and machine names. SQL text values are quoted with their
 * apostrophes doubled. The list builders turn each element into a quoted literal or, in numeric
 * mode, a number rendered by CStr, so the list text can go into an IN clause. Some routines put
 * their tag in front of the error description through reraiseIntoDescription; the others pass it
 * to basic::Reraise.
 */
#include "common/clsUtil.h"

#include <algorithm>

#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/os/System.h"

using basic::Variant;

namespace {

bool blankText(const Variant& v) {
    // Blank means Null, Empty, Missing or zero-length text; whitespace counts as text.
    return v.isNull() || v.isEmpty() || v.isMissing() || (v.isString() && basic::CStr(v).empty());
}

// Tags that go in front of the description rather than the source.
[[noreturn]] void reraiseIntoDescription(std::string_view tag) {
    try {
        // Rethrows the exception being handled, so it may only be called inside a catch block.
        // basic::Error keeps its number and source; std::exception becomes error 5; other
        // exception types pass through unchanged.
        throw;
    } catch (const basic::Error& e) {
        throw basic::Error(e.number(), e.source(), std::string(tag) + e.description());
    } catch (const std::exception& e) {
        throw basic::Error(basic::err::InvalidProcedureCall, "", std::string(tag) + e.what());
    }
}

std::string listElement(const std::string& element, bool numeric) {
    if (numeric) {
        if (!basic::IsNumeric(Variant(element))) basic::Raise(basic::err::TypeMismatch, "", "Type mismatch");
        // Numbers are round-tripped through CDbl, so "007" becomes "7", and anything that is no
        // number raises 13.
        return basic::CStr(Variant(basic::CDbl(Variant(element))));
    }
    // Worked: it's becomes 'it''s'.
    return "'" + basic::Replace(element, "'", "''") + "'";
}

}  // namespace

std::string clsUtil::SQLFormatChar(const Variant& value, bool canBeNull) const {
    // SQLSafeStringApostrophe doubles apostrophes in this local copy and leaves the caller's value
    // untouched.
    if (blankText(value)) return canBeNull ? "Null" : "''";
    std::string text = basic::CStr(value);
    return "'" + SQLSafeStringApostrophe(text) + "'";
}

std::string clsUtil::SQLFormatDate(const Variant& value, bool canBeNull) const {
    if (blankText(value)) return canBeNull ? "Null" : "0";
    // Text that is no date gives 0 even when canBeNull is set; dates are written dd-mmm-yyyy with
    // the month abbreviated.
    if (!basic::IsDate(value)) return "0";
    return "'" + basic::Format(Variant(basic::CDate(value)), "dd-mmm-yyyy") + "'";
}

std::string clsUtil::SQLFormatNumber(const Variant& value, bool canBeNull, bool zeroAsNull) const {
    try {
        // Empty, or anything IsNumeric refuses, follows canBeNull.
        if (value.isEmpty() || !basic::IsNumeric(value)) return canBeNull ? "Null" : "0";
        const double d = basic::CDbl(value);
        // Checked before the currency branch, so a zero amount also becomes Null.
        if (d == 0 && zeroAsNull) return "Null";
        // An amount of money keeps all its decimals; a Double would keep 15 digits of it.
        if (value.varType() == basic::vbCurrency) return value.toCurrency().toString();
        // Other numbers go out as CStr of the Double.
        return basic::CStr(Variant(d));
    } catch (...) { basic::Reraise("[clsUtil.SQLFormatNumber]"); }
}

std::string clsUtil::SQLFormatBoolean(const Variant& value, bool canBeNull) const {
    try {
        // Empty follows canBeNull, but Null always gives 0; true is written as -1.
        if (value.isEmpty()) return canBeNull ? "Null" : "0";
        if (value.isNull()) return "0";
        return basic::CBool(value) ? "-1" : "0";
    } catch (...) { basic::Reraise("[clsUtil_SQLFormatBoolean]"); }
}

std::string clsUtil::SQLSafeStringApostrophe(std::string& text) const {
    try {
        // The argument itself is changed and then returned, so the caller's string holds the
        // doubled text afterwards.
        text = basic::Replace(text, "'", "''");
        return text;
    } catch (...) { reraiseIntoDescription("[clsUtil.SQLSafeStringApostrophe]"); }
}

std::string clsUtil::SQLSafeStringQuote(std::string& text) const {
    try {
        // As with apostrophes, the caller's string is changed in place.
        text = basic::Replace(text, "\"", "\"\"");
        return text;
    } catch (...) { reraiseIntoDescription("[clsUtil.SQLSafeStringQuote]"); }
}

std::string clsUtil::CSVFormat(const Variant& rawValue, int32_t typeCode) const {
    try {
        Variant value = (rawValue.isNull() || rawValue.isEmpty() || rawValue.isMissing()) ? Variant(std::string()) : rawValue;
        // A negative code picks Double, Date or String; unlike ConvertType it never picks Long.
        if (typeCode < 0) {
            if (basic::IsNumeric(value))
                typeCode = basic::vbDouble;
            else
                typeCode = basic::IsDate(value) ? basic::vbDate : basic::vbString;
        }
        switch (typeCode) {
            case basic::vbInteger: case basic::vbLong: case basic::vbSingle: case basic::vbDouble:
            case basic::vbCurrency: case basic::vbBoolean: case basic::vbByte:
                // A value that does not match its type becomes an empty field rather than 0.
                if (!basic::IsNumeric(value)) value = std::string();
                break;
            case basic::vbDate:
                if (!basic::IsDate(value)) value = std::string();
                break;
            default:
                break;
        }
        const std::string text = basic::CStr(value);
        // Only text is quoted; numbers and dates are written as CStr text.
        if (typeCode != basic::vbString) return text;
        std::string quoted = basic::Replace(text, "\"", "\"\"");
        quoted = basic::Replace(quoted, "\n", "-");
        // Line feeds are replaced before carriage returns, so CR LF becomes " -" and each record
        // stays on one line.
        quoted = basic::Replace(quoted, "\r", " ");
        return "\"" + quoted + "\"";
    } catch (...) { basic::Reraise("[clsUtil_CSVFormat]"); }
}

std::string clsUtil::CleanseFileName(std::string_view text, std::string_view replacement) const {
    std::string out(text);
    // Each listed character becomes replacement, and the result is trimmed, so replacement spaces
    // at the ends vanish.
    for (const char* ch : {"!", "*", "\\", "|", ",", ":", ";", "'", "\"", "?", "/", "+"})
        out = basic::Replace(out, ch, replacement);
    return basic::Trim(out);
}

std::string clsUtil::RemoveChars(std::string_view text, std::string_view chars) const {
    // Characters, not bytes: a letter written in several UTF-8 bytes is kept or removed whole.
    auto length = [](std::string_view s, size_t i) -> size_t {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte sets the length: 0xC0–0xDF two bytes, 0xE0–0xEF three, 0xF0 and up four.
        // min keeps a sequence cut short at the end inside the text.
        const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        return std::min(n, s.size() - i);
    };
    std::vector<std::string_view> set;
    // Each character of chars is kept as a whole entry to compare against.
    for (size_t i = 0; i < chars.size(); i += length(chars, i)) set.push_back(chars.substr(i, length(chars, i)));
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const std::string_view ch = text.substr(i, length(text, i));
        if (std::find(set.begin(), set.end(), ch) == set.end()) out += ch;
        i += ch.size();
    }
    return out;
}

std::string clsUtil::BuildWhereFromArray(const std::vector<std::string>& elements, std::string_view fieldName,
                                         bool numeric) const {
    try {
        // An empty array raises 5 instead of producing "IN ()".
        if (elements.empty()) basic::Raise(basic::err::InvalidProcedureCall, "", "Invalid procedure call or argument");
        std::string list;
        // Worked: {"a","b'c"} with field X gives "X IN ('A','B''C') ", since elements are
        // upper-cased before formatting.
        for (const auto& e : elements) list += listElement(basic::UCase(e), numeric) + ",";
        // Drops the comma after the last element.
        list.pop_back();
        return std::string(fieldName) + " IN (" + list + ") ";
    } catch (...) { reraiseIntoDescription("[clsUtil:BuildWhereFromArray]"); }
}

std::string clsUtil::BuildStringFromFieldData(ado::Recordset& rs, std::string_view fieldName, bool numeric,
                                              std::string_view delimiter) const {
    try {
        std::string text;
        // BOF and EOF together mean no rows; otherwise the recordset is rewound, and the loop
        // leaves it at EOF.
        if (!(rs.BOF() && rs.EOF_())) {
            if (!rs.BOF()) rs.MoveFirst();
            const Variant field{std::string(fieldName)};
            for (; !rs.EOF_(); rs.MoveNext()) {
                const Variant& value = rs.Fields(field).Value();
                // A value is a quoted literal or, in numeric mode, must be a number, so no value can
                // change the SQL it goes into.
                if (!value.isNull() && !value.isEmpty())
                    text += listElement(basic::CStr(value), numeric);
                else if (!numeric)
                    text += "''";   // a missing text is an empty quoted text, so the list stays valid SQL
                text += delimiter;
            }
        }
        // Removes the delimiter after the last row.
        if (!text.empty()) text.resize(text.size() - delimiter.size());
        return text;
    } catch (...) { basic::Reraise("[clsUtil.BuildStringFromField]"); }
}

std::string clsUtil::GetMatchedElementsString(std::string_view first, std::string_view second) const {
    try {
        auto toList = [](std::string_view text) {
            std::vector<Variant> out;
            // Empty text gives an empty list rather than one empty element.
            if (!text.empty())
                for (auto& part : basic::Split(text, ",")) out.emplace_back(part);
            return out;
        };
        std::vector<Variant> a = toList(first), b = toList(second);
        // Both lists are sorted ascending before the walk.
        QuickSortLong(a);
        QuickSortLong(b);
        std::string result;
        size_t start = 0;
        // start keeps the position of b's last match, and the inner loop stops once b passes x.
        // Worked: "3,1,2" and "2,3,4" sort to 1,2,3 and 2,3,4, giving "2,3". Since start stays on
        // the match, "2,2" against "2" gives "2,2".
        for (const auto& x : a) {
            const int32_t xv = basic::CLng(x);
            for (size_t j = start; j < b.size(); ++j) {
                const int32_t yv = basic::CLng(b[j]);
                if (xv == yv) {
                    result += basic::CStr(x) + ",";
                    start = j;
                    break;
                }
                if (yv > xv) break;
            }
        }
        // Drops the trailing comma; the result is "" when nothing matched.
        if (result.size() >= 2) result.pop_back();
        return result;
    } catch (...) { basic::Reraise("[clsUtil_GetMatchedElementsString]"); }
}

void clsUtil::QuickSortLong(std::vector<Variant>& values, std::optional<int32_t> lastIndex, bool descending) const {
    try {
        // lastIndex defaults to the last element; an index past the end raises 9, and fewer than
        // two elements need no sorting.
        const int32_t last = lastIndex.value_or(static_cast<int32_t>(values.size()) - 1);
        if (last >= static_cast<int32_t>(values.size()))
            basic::Raise(basic::err::SubscriptOutOfRange, "", "Subscript out of range");
        if (last < 1) return;
        auto num = [](const Variant& v) { return basic::CDbl(v); };
        // Non-recursive quicksort with explicit bounds stacks; the pivot is the range's last
        // element. Elements that pass through the swap temporary come back as 32-bit numbers.
        int32_t leftStack[33], rightStack[33];
        int32_t sp = 1;
        leftStack[1] = 0;
        rightStack[1] = last;
        int32_t left = 0, right = last;
        for (;;) {
            if (right > left) {
                // The pivot is the last element rounded by CLng, while the scans compare values
                // through CDbl.
                const double pivot = basic::CLng(values[right]);
                int32_t i = left - 1, j = right;
                Variant temp;
                do {
                    // The first index stops at the range's end at the latest: an element with a
                    // fraction can lie on the far side of its own rounded value.
                    if (!descending) {
                        do ++i; while (i < right && num(values[i]) < pivot);
                        do --j; while (j > left && num(values[j]) > pivot);
                    } else {
                        do ++i; while (i < right && num(values[i]) > pivot);
                        do --j; while (j > left && num(values[j]) < pivot);
                    }
                    temp = basic::CLng(values[i]);
                    values[i] = values[j];
                    values[j] = temp;
                } while (j > i);
                // The last exchange happened after the indices crossed. These three steps undo it
                // and put the pivot at i, which splits the range.
                values[j] = values[i];
                values[i] = values[right];
                values[right] = temp;
                ++sp;
                if (i - left > right - i) {
                    leftStack[sp] = left;
                    rightStack[sp] = i - 1;
                    left = i + 1;
                } else {
                    leftStack[sp] = i + 1;
                    rightStack[sp] = right;
                    right = i - 1;
                }
            } else {
                left = leftStack[sp];
                right = rightStack[sp];
                // Popping entry 1, the whole range, brings sp to 0 and ends the sort.
                if (--sp == 0) break;
            }
        }
    } catch (...) { basic::Reraise("[clsUtil.QuickSort]"); }
}

// Both give the empty text when the system cannot tell.
std::string clsUtil::GetUserName() const { return os::NetworkUserName(); }
std::string clsUtil::GetComputerName() const { return os::MachineName(); }

Variant clsUtil::MaxDate(const Variant& a, const Variant& b) const {
    const bool da = basic::IsDate(a), db = basic::IsDate(b);
    // The later value is returned as given, not converted; when the two dates are equal a is
    // returned.
    if (da && db) return basic::CDate(a) < basic::CDate(b) ? b : a;
    if (da) return a;
    if (db) return b;
    // When neither value reads as a date, the current date and time is returned.
    return basic::Date::now();
}

Variant clsUtil::MinDate(const Variant& a, const Variant& b) const {
    const bool da = basic::IsDate(a), db = basic::IsDate(b);
    // The earlier value is returned as given; when the two dates are equal a is returned.
    if (da && db) return basic::CDate(a) > basic::CDate(b) ? b : a;
    if (da) return a;
    if (db) return b;
    return basic::Date::now();
}

// The second argument is ignored; blank or non-numeric values give 0.
double clsUtil::NVL(const Variant& value, const Variant&) const {
    try {
        if (value.isEmpty() || value.isNull() || !basic::IsNumeric(value)) return 0;
        return basic::CDbl(value);
    } catch (...) { basic::Reraise("[clsUtil.NVL]"); }
}

std::string clsUtil::DebugPrintArrayLong(const std::vector<int32_t>& values) const {
    std::string out;
    // The comma goes before every element except the first.
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

std::string clsUtil::DebugPrintArrayString(const std::vector<std::string>& values) const {
    // Joins the texts with commas and no quoting, so commas inside an element are not set apart.
    return basic::Join(values, ",");
}
