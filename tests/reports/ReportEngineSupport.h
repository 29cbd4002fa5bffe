#pragma once
// A fixture for the report engine's tests: a fresh database installed as the program's
// gateway, tables made for the test, templates built from workbooks made in the test, and
// the scripted dialogs of a window test.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "data/DataTestDb.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/workbook/Workbook.h"
#include "reports/IReportSimple.h"
#include "support/TestFolder.h"
#include "support/WindowTest.h"

namespace reporttest {

// The save dialogs start in the documents folder, made when missing: a test's lives in a home
// of its own.
class TemporaryHome {
public:
    explicit TemporaryHome(const std::filesystem::path& home) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    ~TemporaryHome() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class EngineTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        cs = datatest::freshConnection(std::string(info->test_suite_name()) + "_" + info->name());
        gateway = std::make_shared<clsDB>();
        gateway->setConnection(cs);
        SetProgramGateway(gateway);
        dir = std::filesystem::absolute(testsupport::FreshTestFolder("report"));
        home = std::make_unique<TemporaryHome>(dir / "home");
    }
    void TearDown() override {
        home.reset();
        SetProgramGateway(nullptr);
        WindowTest::TearDown();
    }

    // SQL run as it stands on the database (tables of the test's own).
    void native(const std::string& sql) const {
        ado::Connection c;
        c.Open(cs);
        c.session().executeNative(sql);
        c.Close();
    }
    long run(const std::string& sql) const { return datatest::run(cs, sql); }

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

    std::string cs;
    std::shared_ptr<clsDB> gateway;
    std::filesystem::path dir;
    std::vector<std::shared_ptr<workbook::Workbook>> opened;
    std::unique_ptr<TemporaryHome> home;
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

}  // namespace reporttest
