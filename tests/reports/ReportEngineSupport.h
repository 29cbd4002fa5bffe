#pragma once
// A fixture for the report engine's tests: a fresh database installed as the program's
// gateway, tables made for the test, templates built from workbooks made in the test, and
// the scripted dialogs of a window test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/DataTestDb.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/workbook/Workbook.h"
#include "support/TestFolder.h"
#include "support/WindowTest.h"

namespace reporttest {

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
    }
    void TearDown() override {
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
};

inline std::string cellText(workbook::Worksheet& ws, int r, int c) { return basic::CStr(ws.Cells(r, c).Value()); }

// The texts of a row's cells from column 1 to `columns`.
inline std::vector<std::string> rowTexts(workbook::Worksheet& ws, int r, int columns) {
    std::vector<std::string> out;
    for (int c = 1; c <= columns; ++c) out.push_back(cellText(ws, r, c));
    return out;
}

}  // namespace reporttest
