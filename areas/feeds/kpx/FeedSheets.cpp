/*
 * Helpers for reading and writing feed workbooks. Every cell read goes through CellValue, so a
 * cell holding an error value raises a type mismatch that names the cell. CellText and RowCells
 * build on CellValue, and RowCells records the last column it read so that where() can report the
 * row, column and shown text once a later check fails. IsOldBinaryWorkbook checks a file's leading
 * bytes, and MayWriteResults uses it to decide whether the file or its folder must be writable.
 * Length checks count UTF-8 characters rather than bytes.
 */
#include "areas/feeds/kpx/FeedSheets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/formula/Formula.h"
#include "reports/ExcelGeneric.h"

namespace fs = std::filesystem;

namespace feeds {

basic::Variant CellValue(const workbook::Range& cell) {
    basic::Variant value = cell.Value();
    if (auto code = formula::errorCodeOf(value))
        basic::Raise(basic::err::TypeMismatch, "Ledgra",
                     "Type mismatch: cell " + cell.Address(false, false) + " holds " + formula::errorText(*code) + ".");
    return value;
}

std::string CellText(const workbook::Range& cell) {
    const basic::Variant value = CellValue(cell);
    // Empty is turned into "" before any conversion, so a blank cell always reads as an empty
    // text.
    return value.isEmpty() ? std::string() : basic::CStr(value);
}

void PutText(workbook::Range cell, const std::string& text) {
    // A leading apostrophe keeps the rest as typed: "=…" stays a text, "1,234" is no number.
    cell.setValue(basic::Variant(text.empty() ? std::string() : "'" + text));
}

bool HoldsDate(const basic::Variant& value) {
    // A Date alternative counts whatever the cell shows; a string counts only when basic::IsDate
    // accepts it; a plain number never counts.
    if (std::holds_alternative<basic::Date>(value.storage())) return true;
    return value.isString() && basic::IsDate(value);
}

bool IsOldBinaryWorkbook(const std::string& path) {
    static const unsigned char kCompoundFile[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    // A file that cannot be opened, or that is shorter than the eight bytes compared, is not an
    // old binary workbook.
    if (!in.read(head, sizeof head)) return false;
    return std::equal(std::begin(head), std::end(head), std::begin(kCompoundFile),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

bool MayWriteResults(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    // An .xls is left unchanged and its results go to a new .xlsx beside it, so the folder's write
    // access decides, not the file's.
    if (IsOldBinaryWorkbook(path)) {
        fs::path folder = fs::path(path).parent_path();
        // The parent_path of a bare file name is empty, so the current directory is checked
        // instead.
        if (folder.empty()) folder = ".";
        return ::access(folder.c_str(), W_OK) == 0;
    }
    return ::access(path.c_str(), W_OK) == 0;
}

bool AlreadyImported(const workbook::Workbook& book, const std::string& path, const std::string& sheetName) {
    if (ExcelGeneric::WorksheetExists(book, sheetName)) return true;
    if (!book.isOldFormat()) return false;
    const fs::path p(path);
    std::error_code ec;
    // Candidates are "Name.xlsx" for k=1, then "Name (2).xlsx", "Name (3).xlsx" and so on. The
    // search stops at the first missing name, so the loop ends only through a return.
    for (int k = 1;; ++k) {
        const fs::path twin = p.parent_path() / (p.stem().string() + (k == 1 ? "" : " (" + std::to_string(k) + ")") + ".xlsx");
        if (!fs::exists(twin, ec)) return false;
        try {
            if (ExcelGeneric::WorksheetExists(*workbook::Workbook::open(twin.string()), sheetName)) return true;
        } catch (const basic::Error&) {
            // A file there that is no workbook marks nothing.
        }
    }
}

int32_t LastUsedRow(workbook::Worksheet& sheet) { return sheet.UsedRange().LastRow(); }

void CheckThousandsSeparators(const basic::Variant& value) {
    if (!value.isString()) return;
    // Trimming first means surrounding blanks cannot count as the leading digits or as members of
    // a group.
    const std::string text = basic::Trim(value.toString());
    const size_t first = text.find(',');
    if (first == std::string::npos) return;
    // Every comma must stand before a group of three digits, the first after one to three.
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    size_t start = whole.find_first_of("0123456789");
    // Traced for "1,250.00": start=0 and first=1 pass this test. The loop then sees one group
    // "250" of three digits, and nothing after the point holds a comma, so the text passes. For
    // "12,50" the group has two digits, and for "1,2,3" it has one, so both raise.
    bool sound = start != std::string::npos && first > start && first - start <= 3;
    for (size_t at = first; sound && at != std::string::npos; at = whole.find(',', at + 1)) {
        const size_t next = whole.find(',', at + 1);
        const size_t end = next == std::string::npos ? whole.size() : next;
        // Every character from just after the comma up to the next comma (or the end of the whole
        // part) must be a digit, and there must be exactly three of them.
        sound = end - at - 1 == 3 && whole.find_first_not_of("0123456789", at + 1) >= end;
    }
    // A comma after the decimal point, as in "1.234,5", is never a thousands separator.
    if (sound && point != std::string::npos) sound = text.find(',', point) == std::string::npos;
    if (!sound)
        basic::Raise(basic::err::TypeMismatch, "Ledgra",
                     "Type mismatch: \"" + text + "\" has a comma out of a thousands separator's place.");
}

namespace {
size_t characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void CheckFits(const std::string& text, const std::string& field, int size) {
    if (size <= 0) return;
    const size_t length = characters(text);
    if (length > static_cast<size_t>(size))
        basic::Raise(kFeedTextTooLong, "Ledgra",
                     field + " holds " + std::to_string(length) + " characters; it takes at most " +
                         std::to_string(size) + ".");
}

std::string RowCells::text(int32_t column, const std::string& field, int size) {
    // Reading through operator() records the column, so a kFeedTextTooLong raised by CheckFits is
    // reported by where() against this cell.
    const std::string t = CellText((*this)(column));
    CheckFits(t, field, size);
    return t;
}

int32_t RowCells::whole(int32_t column) {
    const basic::Variant v = value(column);
    return v.isEmpty() ? 0 : basic::CLng(v);
}

basic::Currency RowCells::amount(int32_t column) {
    const basic::Variant v = value(column);
    if (v.isEmpty()) return basic::Currency();
    // The separator check comes before CCur, so "12,50" raises instead of being converted.
    CheckThousandsSeparators(v);
    return basic::CCur(v);
}

std::string RowCells::where() const {
    // A column of 0 means no cell has been read yet.
    if (column_ == 0) return "";
    std::string shown;
    try {
        shown = sheet_.Cells(row_, column_).Text();
    } catch (...) {
    }
    constexpr size_t kShown = 60;
    if (characters(shown) > kShown) {
        size_t cut = 0, n = 0;
        while (cut < shown.size() && n < kShown) {
            ++cut;
            while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) ++cut;
            ++n;
        }
        shown = shown.substr(0, cut) + "...";
    }
    return "Row " + std::to_string(row_) + ", column " + std::to_string(column_) + ": \"" + shown + "\"";
}

}  // namespace feeds
