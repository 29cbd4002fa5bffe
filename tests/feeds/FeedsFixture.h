#pragma once
// What the feed import tests share: the shared seed rows (retailers, the KPX distributor 4 with
// its relation to store 4) plus KPX ship-tos and products, workbooks written from rows of
// values, an .xls made from one by LibreOffice, and a workbook's sheets read back through
// LibreOffice.
//
// Ship-tos   1 Acme Lumber #500 Boston MA → store 4; 2 Bolt Supply #600 Toronto CAD → store 8;
//            3 Acme Lumber #700 Portland OR, no store.
// Products   1001 (type 1), 1002 (no type).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/basic/Variant.h"
#include "support/AreaTest.h"

namespace feedtest {

using Rows = std::vector<std::vector<basic::Variant>>;

class FeedsTest : public testsupport::AreaTest {
protected:
    void SetUp() override;

    // A workbook whose first sheet holds `rows` from row `firstRow` on, saved as `name` (.xlsx)
    // in a fresh folder of the test's; returns its path.
    std::string workbookOf(const Rows& rows, const std::string& name, int32_t firstRow = 1);
    // The same workbook as an old binary .xls, written by LibreOffice beside the .xlsx (which
    // is removed); "" when LibreOffice is missing.
    std::string asXls(const std::string& xlsxPath);
    // Every sheet of a workbook as LibreOffice reads it: one table of cell texts per sheet name.
    std::vector<std::vector<std::string>> sheetAsSeenBySoffice(const std::string& path, const std::string& sheet);
};

std::string Bytes(const std::filesystem::path& path);

}  // namespace feedtest
