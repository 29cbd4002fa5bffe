#pragma once
// The corpus of workbooks other programs wrote (foreign/corpus.py makes them at test time), for
// the engine's tests and the feed imports' in-place save. A test that uses it starts with
// LEDGRA_PRODUCERS_OR_SKIP(): where a producer is missing the test is skipped on a developer's
// machine and fails where LibreOffice is required (CI), so no producer drops out unseen.
// Its target defines LEDGRA_FOREIGN_DIR and LEDGRA_XLSXWRITER_BOOK (tests/platform/workbook).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Soffice.h"
#include "support/TestFolder.h"

namespace foreigncorpus {

namespace fs = std::filesystem;

inline const char* const kPython = "/usr/bin/python3";
inline const std::string kCorpus = std::string(LEDGRA_FOREIGN_DIR) + "/corpus.py";

// The first tool that makes the corpus and is missing; "" when all are there.
inline std::string missingProducer() {
    if (std::system((std::string(kPython) + " -c 'import openpyxl' >/dev/null 2>&1").c_str()) != 0)
        return "python3-openpyxl";
    if (std::system("command -v ssconvert >/dev/null 2>&1") != 0) return "ssconvert (gnumeric)";
    if (std::string(LEDGRA_XLSXWRITER_BOOK).empty()) return "libxlsxwriter-dev";
    return "";
}

// Makes the corpus in `dir` and gives its files, LibreOffice's own among them when `soffice`
// is given (it converts the corpus's CSV).
inline std::vector<fs::path> makeCorpus(const fs::path& dir, const std::string& soffice = "") {
    fs::create_directories(dir);
    const std::string cmd = std::string(kPython) + " '" + kCorpus + "' make '" + dir.string() + "' '" + LEDGRA_XLSXWRITER_BOOK + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    if (!soffice.empty()) {
        fs::copy_file(dir / "sales.csv", dir / "libreoffice.csv");
        const std::string lo = "cd '" + dir.string() + "' && " + testsupport::SofficeLimits() + "'" + soffice +
                               "' -env:UserInstallation=file://" + (dir / "profile").string() +
                               " --headless --infilter=CSV:44,34,76,1 --convert-to xlsx libreoffice.csv >'" +
                               (dir / "soffice-make.log").string() + "' 2>&1";
        EXPECT_EQ(std::system(lo.c_str()), 0) << testsupport::ReadFileText(dir / "soffice-make.log");
        fs::remove(dir / "libreoffice.csv");
    }
    fs::remove(dir / "sales.csv");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".xlsx") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace foreigncorpus

#define LEDGRA_PRODUCERS_OR_SKIP()                                                                     \
    if (const std::string missing = foreigncorpus::missingProducer(); !missing.empty()) {              \
        if (testsupport::SofficeRequired()) FAIL() << missing << " is required but not installed";     \
        GTEST_SKIP() << missing << " is not installed: the workbooks of other producers are skipped"; \
    }
