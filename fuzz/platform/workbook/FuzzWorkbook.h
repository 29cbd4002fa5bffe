#pragma once
// What the fuzz targets do with a file: open it and, when it opens, use it the way the
// program does (read every used cell's value and text, insert and delete rows, save).
// Only the engine's own error may come out of any of it.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/basic/Error.h"
#include "platform/workbook/Workbook.h"

namespace fuzzwb {

// A folder of this process for the file under test and what it is saved as.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("ledgra-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void exercise(const std::string& path) {
    std::shared_ptr<workbook::Workbook> wb;
    try {
        wb = workbook::Workbook::open(path);
    } catch (const basic::Error&) {
        return;
    }
    try {
        for (const auto& ws : wb->WorksheetList()) {
            auto used = ws->UsedRange();
            // A few thousand cells are enough to reach every kind; a sheet may claim a million.
            int32_t lastRow = std::min(used.LastRow(), used.Row() + 60);
            int32_t lastCol = std::min(used.LastColumn(), used.Column() + 30);
            for (int32_t r = used.Row(); r <= lastRow; ++r)
                for (int32_t c = used.Column(); c <= lastCol; ++c) {
                    auto cell = ws->Cells(r, c);
                    (void)cell.Value();
                    (void)cell.Text();
                    (void)cell.Formula();
                }
            for (const auto& n : ws->Names()) (void)n.RefersTo();
        }
        auto first = wb->Worksheets(1);
        first->Rows(2).Insert();
        first->Range("B3:C4").Delete();
        (void)first->Range("A1").Value();
        wb->SaveAs((scratch() / "saved.xlsx").string());
        workbook::Workbook::open((scratch() / "saved.xlsx").string());
    } catch (const basic::Error&) {
    }
}

}  // namespace fuzzwb
