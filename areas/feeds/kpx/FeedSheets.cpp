#include "areas/feeds/kpx/FeedSheets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    return value.isEmpty() ? std::string() : basic::CStr(value);
}

void PutText(workbook::Range cell, const std::string& text) {
    // A leading apostrophe keeps the rest as typed: "=…" stays a text, "1,234" is no number.
    cell.setValue(basic::Variant(text.empty() ? std::string() : "'" + text));
}

bool HoldsDate(const basic::Variant& value) {
    if (std::holds_alternative<basic::Date>(value.storage())) return true;
    return value.isString() && basic::IsDate(value);
}

bool IsOldBinaryWorkbook(const std::string& path) {
    static const unsigned char kCompoundFile[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    if (!in.read(head, sizeof head)) return false;
    return std::equal(std::begin(head), std::end(head), std::begin(kCompoundFile),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

bool MayWriteResults(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    if (IsOldBinaryWorkbook(path)) {
        fs::path folder = fs::path(path).parent_path();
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

}  // namespace feeds
