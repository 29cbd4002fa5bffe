#pragma once
// A fixture for the report engine's tests: the area test base (a fresh database installed as
// the program's gateway, the scripted dialogs, a home of the test's own), tables made for the
// test and templates built from workbooks made in the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <optional>
#include <memory>
#include <string>

#include <fstream>

#include "data/DataTestDb.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/workbook/Workbook.h"
#include "reports/IReportSimple.h"
#include "support/TestFolder.h"
#include "support/AreaTest.h"
#include "support/Soffice.h"
#include "platform/workbook/formula/LibreOffice.h"

namespace reporttest {

class EngineTest : public testsupport::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        dir = folder();
    }

    // SQL run as it stands on the database (tables of the test's own).
    void native(const std::string& sql) const {
        ado::Connection c;
        c.Open(cs);
        c.session().executeNative(sql);
        c.Close();
    }
    // Saves a workbook made by `make` (its first sheet active) as the template `name`.xltx in
    // the test's folder; the engine is given "<name>.xlt".
    void makeTemplate(const std::string& name, const std::function<void(workbook::Worksheet&)>& make) const {
        auto book = workbook::Workbook::create();
        make(*book->Worksheets(1));
        book->SaveAsTemplate((dir / (name + ".xltx")).string());
    }
    std::string out(const std::string& name) const { return (dir / name).string(); }
    // The active sheet of a saved workbook, opened again (the fixture keeps the workbook).
    std::shared_ptr<workbook::Worksheet> reopen(const std::string& path) {
        opened.push_back(workbook::Workbook::open(path));
        return opened.back()->ActiveSheet();
    }

    std::filesystem::path dir;
    std::vector<std::shared_ptr<workbook::Workbook>> opened;
};

// Report hooks that change nothing.
struct QuietHooks : IReportSimple {
    bool PreserveLastBlockForSummary() override { return false; }
    bool CustomFormatting(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                          const std::string&, const std::string&) override {
        return false;
    }
    int32_t CustomAfterRow(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& row, int32_t&,
                           int32_t, const std::string&, const std::string&) override {
        return row;
    }
    int32_t CustomEndOfSection(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                               int32_t&, int32_t, const std::string&) override {
        return 1;
    }
    void CustomEndOfReport(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                           int32_t&, int32_t, const std::string&) override {}
    void CustomBeginReport(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t&, int32_t&,
                           int32_t, const std::string&, const std::string&) override {}
    int32_t CustomBeforeRow(workbook::Worksheet&, clsExcelWorksheetFormat&, clsGeneratorState&, int32_t& row, int32_t&,
                            int32_t, const std::string&, const std::string&) override {
        return row;
    }
};

inline std::string cellText(workbook::Worksheet& ws, int r, int c) { return basic::CStr(ws.Cells(r, c).Value()); }

// The texts of a row's cells from column 1 to `columns`.
inline std::vector<std::string> rowTexts(workbook::Worksheet& ws, int r, int columns) {
    std::vector<std::string> out;
    for (int c = 1; c <= columns; ++c) out.push_back(cellText(ws, r, c));
    return out;
}

// The saved file as LibreOffice reads it, every formula recalculated, its active sheet as CSV
// rows (the texts LibreOffice shows for dates, plain numbers otherwise).
inline std::vector<std::vector<std::string>> libreOfficeRows(const std::string& soffice, const std::filesystem::path& file,
                                                              const std::filesystem::path& dir) {
    const std::filesystem::path profile = dir / "profile";
    std::filesystem::create_directories(profile / "user");
    std::ofstream(profile / "user" / "registrymodifications.xcu")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop oor:name=\"OOXMLRecalcMode\" "
           "oor:op=\"fuse\"><value>0</value></prop></item>\n</oor:items>\n";
    const std::string command = testsupport::SofficeLimits() + "'" + soffice + "' -env:UserInstallation=file://" + profile.string() +
                                " --headless --norestore --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir '" +
                                (dir / "csv").string() + "' '" + file.string() + "' > '" + (dir / "soffice.log").string() +
                                "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n" << testsupport::ReadFileText(dir / "soffice.log");
    return formula_test::readCsv(dir / "csv" / (file.stem().string() + ".csv"));
}

}  // namespace reporttest
