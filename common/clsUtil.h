#pragma once
// Turning values into text: SQL literals for the statements the program builds, CSV
// fields, file names, IN lists, and a few list and date helpers. Holds no state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/Variant.h"

namespace ado { class Recordset; }

class clsUtil {
public:
    // 'text' with apostrophes doubled; a blank value gives Null (canBeNull) or ''.
    std::string SQLFormatChar(const basic::Variant& value, bool canBeNull) const;
    // 'dd-mmm-yyyy'; a blank value gives Null or 0, anything not a date 0.
    std::string SQLFormatDate(const basic::Variant& value, bool canBeNull) const;
    // A plain number; Empty or non-numeric gives Null or 0; zero gives Null when zeroAsNull.
    std::string SQLFormatNumber(const basic::Variant& value, bool canBeNull, bool zeroAsNull = false) const;
    // -1 or 0; Empty gives Null or 0.
    std::string SQLFormatBoolean(const basic::Variant& value, bool canBeNull) const;
    std::string SQLSafeStringApostrophe(std::string& text) const;
    std::string SQLSafeStringQuote(std::string& text) const;

    // One CSV field; typeCode < 0 detects number, date or text.
    std::string CSVFormat(const basic::Variant& value, int32_t typeCode) const;
    std::string CleanseFileName(std::string_view text, std::string_view replacement) const;
    std::string RemoveChars(std::string_view text, std::string_view chars) const;

    // "Field IN ('A','B') ". Quoted elements have their apostrophes doubled; with the
    // numeric flag every element must be a number (so no element can change the SQL).
    std::string BuildWhereFromArray(const std::vector<std::string>& elements, std::string_view fieldName,
                                    bool numeric) const;
    // The field's values of every row joined by the delimiter, quoted unless numeric; the same
    // safety rules as BuildWhereFromArray. The recordset is left at its end.
    std::string BuildStringFromFieldData(ado::Recordset& rs, std::string_view fieldName, bool numeric,
                                         std::string_view delimiter) const;
    std::string GetMatchedElementsString(std::string_view first, std::string_view second) const;
    // Ascending (or descending) in place up to lastIndex (the whole array by default).
    void QuickSortLong(std::vector<basic::Variant>& values, std::optional<int32_t> lastIndex = std::nullopt,
                       bool descending = false) const;

    std::string GetUserName() const;
    std::string GetComputerName() const;
    basic::Variant MaxDate(const basic::Variant& a, const basic::Variant& b) const;
    basic::Variant MinDate(const basic::Variant& a, const basic::Variant& b) const;
    double NVL(const basic::Variant& value, const basic::Variant& unused = basic::Variant()) const;
    // True for blank or numeric text; otherwise tells the user "Numeric values required for this field."
    bool FieldIsNumeric(const basic::Variant& value) const;
    std::string DebugPrintArrayLong(const std::vector<int32_t>& values) const;
    std::string DebugPrintArrayString(const std::vector<std::string>& values) const;
};
