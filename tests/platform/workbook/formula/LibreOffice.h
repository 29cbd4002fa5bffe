#pragma once
// Recalculates a workbook saved by the engine in LibreOffice headless and compares what
// LibreOffice computes with what the engine computes, cell by cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "support/Soffice.h"
#include "support/TestFolder.h"

namespace formula_test {

namespace fs = std::filesystem;

inline std::string findSoffice() { return testsupport::FindSoffice(); }

// An empty folder of this process and test alone.
inline fs::path freshTestDir(const std::string& name) { return fs::absolute(testsupport::FreshTestFolder(name)); }

inline std::vector<std::vector<std::string>> readCsv(const fs::path& file) {
    std::string text = testsupport::ReadFileText(file);
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') { field += '"'; ++i; }
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            any = false;
            continue;
        } else {
            field += c;
        }
        any = true;
    }
    if (any) rows.back().push_back(field);
    else rows.pop_back();
    return rows;
}

// Saves the workbook under `dir`, has LibreOffice recalculate every formula and write each
// sheet as CSV (values unformatted), and compares every used cell with the engine's value.
// Returns the number of formula cells compared.
inline int compareWithLibreOffice(workbook::Workbook& book, const std::string& soffice, const fs::path& dir) {
    fs::path file = dir / "book.xlsx";
    book.SaveAs(file.string());

    // A profile of its own that recalculates every formula of a loaded .xlsx (the default
    // keeps the values saved in the file, which would only echo ours back).
    fs::path profile = dir / "profile";
    fs::create_directories(profile / "user");
    std::ofstream(profile / "user" / "registrymodifications.xcu")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop oor:name=\"OOXMLRecalcMode\" "
           "oor:op=\"fuse\"><value>0</value></prop></item>\n"
           "</oor:items>\n";
    fs::path out = dir / "csv";
    // Every sheet to its own CSV file, UTF-8, values unformatted.
    std::string command = testsupport::SofficeLimits() + "'" + soffice + "' -env:UserInstallation=file://" + profile.string() +
                          " --headless --norestore --convert-to "
                          "'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,false,false,-1'"
                          " --outdir '" + out.string() + "' '" + file.string() + "' > '" +
                          (dir / "soffice.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;

    int compared = 0;
    for (const auto& sheet : book.WorksheetList()) {
        fs::path csv = out / ("book-" + sheet->Name() + ".csv");
        EXPECT_TRUE(fs::exists(csv)) << csv;
        if (!fs::exists(csv)) continue;
        auto rows = readCsv(csv);
        auto used = sheet->UsedRange();
        for (int r = 1; r <= used.LastRow(); ++r) {
            for (int c = 1; c <= used.LastColumn(); ++c) {
                auto cell = sheet->Cells(r, c);
                std::string theirs = size_t(r) <= rows.size() && size_t(c) <= rows[r - 1].size() ? rows[r - 1][c - 1] : "";
                basic::Variant ours = cell.Value2();
                std::string where = sheet->Name() + "!" + cell.Address(false, false) + " " + cell.Formula();
                if (const auto* d = std::get_if<double>(&ours.storage())) {
                    char* end = nullptr;
                    double v = std::strtod(theirs.c_str(), &end);
                    // LibreOffice gives "=10%" a percent format of its own and shows it so.
                    if (!theirs.empty() && std::string_view(end) == "%") {
                        v /= 100;
                        ++end;
                    }
                    if (theirs.empty() || *end != 0) {
                        ADD_FAILURE() << where << ": engine " << *d << ", LibreOffice \"" << theirs << "\"";
                    } else {
                        EXPECT_NEAR(*d, v, 1e-9 * std::max(1.0, std::fabs(v))) << where;
                    }
                } else if (auto code = formula::errorCodeOf(ours)) {
                    EXPECT_EQ(formula::errorText(*code), theirs) << where;
                } else if (const auto* b = std::get_if<bool>(&ours.storage())) {
                    EXPECT_EQ(*b ? "TRUE" : "FALSE", theirs) << where;
                } else if (ours.isEmpty()) {
                    EXPECT_EQ(theirs, "") << where;
                } else {
                    EXPECT_EQ(ours.toString(), theirs) << where;
                }
                if (cell.HasFormula()) ++compared;
            }
        }
    }
    return compared;
}

}  // namespace formula_test
