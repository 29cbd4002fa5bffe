/*
 * Builds the common ground for the feed tests and the files they inspect. SetUp adds, on top of
 * the area fixture, the customer seed, an administrator sign-in, three KPX ship-tos and two KPX
 * products. workbookOf saves rows of values as a workbook in the test's folder. asXls and
 * sheetAsSeenBySoffice both hand that file to a headless LibreOffice through convert; readCsv then
 * parses the CSV export back into tables of strings. Bytes returns a file's whole content as one
 * string.
 */
#include "FeedsFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/workbook/Workbook.h"
#include "support/Soffice.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace feedtest {

void FeedsTest::SetUp() {
    AreaTest::SetUp();
    fillCustomers();
    signIn(testsupport::kAdministrator);
    // Ship-tos 1 and 2 point at RetailerRegionID 4 and 8, while ship-to 3 has NULL there, so tests
    // always have one ship-to without a store.
    run("INSERT INTO KPXShipTo (KPXShipToID, RetailerName, ShipToID, Branch, StoreNo, StoreLocation, State, "
        "RetailerRegionID, DataSource, Deleted) VALUES "
        "(1, 'Acme Lumber', 500, NULL, 12, 'Boston', 'MA', 4, 'KPX', 0), "
        "(2, 'Bolt Supply', 600, NULL, 3, 'Toronto', 'CAD', 8, 'KPX', 0), "
        "(3, 'Acme Lumber', 700, NULL, 7, 'Portland', 'OR', NULL, 'KPX', 0)");
    // 1002 is left without a ProductTypeID, so it is the untyped KPX product the product window
    // lists.
    run("INSERT INTO KPXProduct (MajorMinorID, KPXProductDesc, ProductTypeID) VALUES (1001, '2x10 Joist', 1), "
        "(1002, 'Rim Board', NULL)");
}

// Sheet cells are 1-based: rows[r][c] lands in row firstRow + r, column c + 1, so with firstRow 3
// the value rows[0][1] goes to B3. Empty Variants are skipped, so those cells stay blank instead
// of being written.
std::string FeedsTest::workbookOf(const Rows& rows, const std::string& name, int32_t firstRow) {
    auto book = workbook::Workbook::create();
    auto sheet = book->Worksheets(1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                sheet->Cells(firstRow + static_cast<int32_t>(r), static_cast<int32_t>(c) + 1).setValue(rows[r][c]);
    // Workbooks go to a "books" subfolder, created when missing; the returned path is what asXls
    // and sheetAsSeenBySoffice take.
    const fs::path dir = folder() / "books";
    fs::create_directories(dir);
    const std::string path = (dir / name).string();
    book->SaveAs(path);
    return path;
}

namespace {

// Runs LibreOffice headless on `file` with a profile of its own; the output goes to `out`.
bool convert(const fs::path& file, const std::string& filter, const fs::path& out) {
    const std::string soffice = testsupport::FindSoffice();
    // An empty result means LibreOffice was not found; nothing is run and asXls turns the false
    // into "".
    if (soffice.empty()) return false;
    // Each conversion gets its own user profile under `out`, so runs do not share one LibreOffice
    // profile.
    const fs::path profile = out / "profile";
    fs::create_directories(profile);
    // Paths are single-quoted for the shell, and both stdout and stderr go to soffice.log in
    // `out`, which sheetAsSeenBySoffice prints when the conversion fails.
    const std::string command = testsupport::SofficeLimits() + "'" + soffice + "' -env:UserInstallation=file://" +
                                profile.string() + " --headless --norestore --convert-to '" + filter + "' --outdir '" +
                                out.string() + "' '" + file.string() + "' > '" + (out / "soffice.log").string() +
                                "' 2>&1";
    // Success is judged only by a zero exit status of the shell command.
    return std::system(command.c_str()) == 0;
}

// Quoted fields may hold commas and line breaks, and a doubled quote inside quotes stands for one,
// so "a""b",c gives the fields a"b and c.
std::vector<std::vector<std::string>> readCsv(const fs::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field), field.clear();
        } else if (c == '\n') {
            row.push_back(field), field.clear();
            rows.push_back(row), row.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    // A last row without a trailing newline is still kept; text ending in a newline adds no empty
    // row, and an empty or missing file gives no rows.
    if (!field.empty() || !row.empty()) row.push_back(field), rows.push_back(row);
    return rows;
}

}  // namespace

std::string FeedsTest::asXls(const std::string& xlsxPath) {
    const fs::path source(xlsxPath);
    const fs::path out = folder() / "xls";
    fs::create_directories(out);
    // On failure the .xlsx is left in place and no .xls is copied.
    if (!convert(source, "xls:MS Excel 97", out)) return "";
    const fs::path made = out / (source.stem().string() + ".xls");
    const fs::path target = source.parent_path() / made.filename();
    fs::copy_file(made, target, fs::copy_options::overwrite_existing);
    // Only the .xls remains beside where the .xlsx was; the converted copy also stays in the "xls"
    // folder.
    fs::remove(source);
    return target.string();
}

std::vector<std::vector<std::string>> FeedsTest::sheetAsSeenBySoffice(const std::string& path, const std::string& sheet) {
    // The function-wide counter gives every call its own folder (soffice-1, soffice-2, ...), so a
    // later call never reads an earlier call's CSV or log.
    static int run = 0;
    const fs::path out = folder() / ("soffice-" + std::to_string(++run));
    fs::create_directories(out);
    // Every sheet to a CSV file of its own, "<name>-<sheet>.csv", texts as shown.
    EXPECT_TRUE(convert(path, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1", out))
        << testsupport::ReadFileText(out / "soffice.log");
    // For batch1.xlsx and sheet "Batch Detail" this reads "batch1-Batch Detail.csv"; if that file
    // was not made, the result is an empty table.
    return readCsv(out / (fs::path(path).stem().string() + "-" + sheet + ".csv"));
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace feedtest
