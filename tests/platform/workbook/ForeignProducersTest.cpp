// Workbooks other programs wrote, edited and saved in place: LibreOffice, Gnumeric, openpyxl and
// libxlsxwriter make them at test time, and hand-made variants declare the namespaces in other
// legal ways (the relationships prefix on each sheet or under another name, the spreadsheet
// elements under a prefix, declarations on inner elements with an element and an attribute
// the engine does not know, the strict form). Each one is read, cells are written and a sheet
// added, it is saved over itself, and then it must parse with a parser that knows namespaces,
// read back with the same values, and open in LibreOffice showing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "platform/workbook/Workbook.h"
#include "support/Soffice.h"
#include "tests/platform/workbook/foreign/ForeignCorpus.h"
#include "WorkbookTestSupport.h"
#include "tests/platform/workbook/formula/LibreOffice.h"

using namespace workbook;
using namespace foreigncorpus;
namespace fs = std::filesystem;

namespace {

const std::vector<std::vector<std::string>> kShown = {
    {"Customer", "Amount", "Status"}, {"Acme", "12.5", "Import Successful"}, {"Birch & Co", "3", "Import Successful"},
    {"Cedar", "-7.25", "Import Successful"}};

// What an import does to a feed's workbook: a status beside each line, a sheet of results,
// saved over the file it came from. Gives the name of the first sheet.
std::string editInPlace(const fs::path& file) {
    auto wb = Workbook::open(file.string());
    auto ws = wb->Worksheets(1);
    ws->Cells(1, 3).setValue("Status");
    for (int r = 2; r <= 4; ++r) ws->Cells(r, 3).setValue("Import Successful");
    wb->AddWorksheet(nullptr, "Import Results")->Range("A1").setValue("Customer Name");
    EXPECT_EQ(wb->Save(), file.string());
    return ws->Name();
}

std::string cellText(const basic::Variant& v) {
    if (!v.isNumber()) return v.toString();
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v.toDouble()).ptr;
    return std::string(buf, end);
}

}  // namespace

TEST(ForeignWorkbooks, EditedInPlaceTheyStayWellFormedAndReadBack) {
    LEDGRA_PRODUCERS_OR_SKIP();
    const fs::path dir = fs::absolute(testsupport::FreshTestFolder("foreign"));
    const std::vector<fs::path> files = makeCorpus(dir);
    ASSERT_EQ(files.size(), 7u);
    std::string all;
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        try {
            editInPlace(f);
        } catch (const basic::Error& e) {
            ADD_FAILURE() << e.description();
            continue;
        }
        EXPECT_EQ(CheckWrittenPackage(f.string()), "");
        auto wb = Workbook::open(f.string());
        auto ws = wb->Worksheets(1);
        for (size_t r = 0; r < kShown.size(); ++r)
            for (size_t c = 0; c < kShown[r].size(); ++c)
                EXPECT_EQ(cellText(ws->Cells(int(r) + 1, int(c) + 1).Value()), kShown[r][c]) << "row " << r + 1 << ", column " << c + 1;
        ASSERT_TRUE(wb->findWorksheet("Import Results"));
        EXPECT_EQ(wb->findWorksheet("Import Results")->Range("A1").Value().toString(), "Customer Name");
        all += " '" + f.string() + "'";
    }
    // A parser that knows namespaces reads every part, and what the engine does not know is kept.
    const std::string check = std::string(kPython) + " '" + kCorpus + "' check" + all + " 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

// The corpus (LibreOffice's own file with it) edited in place, then shown by LibreOffice: every
// sheet of every file converted in one run.
TEST(ForeignWorkbooks, LibreOfficeShowsWhatWasWrittenIntoThem) {
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    LEDGRA_PRODUCERS_OR_SKIP();
    const fs::path dir = fs::absolute(testsupport::FreshTestFolder("foreign-lo"));
    const std::vector<fs::path> files = makeCorpus(dir / "in", soffice);
    ASSERT_EQ(files.size(), 8u);
    std::vector<std::pair<fs::path, std::string>> edited;  // file, first sheet
    for (const auto& f : files) {
        try {
            edited.emplace_back(f, editInPlace(f));
        } catch (const basic::Error& e) {
            ADD_FAILURE() << f.filename() << ": " << e.description();
        }
    }
    std::string cmd = "cd '" + (dir / "in").string() + "' && " + testsupport::SofficeLimits() + "'" + soffice +
                      "' -env:UserInstallation=file://" + (dir / "profile").string() +
                      " --headless --convert-to "
                      // comma, double quotes, UTF-8, cells as shown, every sheet to a file of its own
                      "'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,true,true,true,false,false,-1' --outdir '" +
                      (dir / "csv").string() + "'";
    for (const auto& [f, sheet] : edited) cmd += " '" + f.filename().string() + "'";
    cmd += " >'" + (dir / "soffice.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << testsupport::ReadFileText(dir / "soffice.log");
    for (const auto& [f, sheet] : edited) {
        SCOPED_TRACE(f.filename().string());
        const fs::path first = dir / "csv" / (f.stem().string() + "-" + sheet + ".csv");
        const fs::path results = dir / "csv" / (f.stem().string() + "-Import Results.csv");
        ASSERT_TRUE(fs::exists(first)) << "LibreOffice did not read it:\n" << testsupport::ReadFileText(dir / "soffice.log");
        EXPECT_EQ(formula_test::readCsv(first), kShown);
        ASSERT_TRUE(fs::exists(results));
        EXPECT_EQ(formula_test::readCsv(results), std::vector<std::vector<std::string>>{{"Customer Name"}});
    }
}
