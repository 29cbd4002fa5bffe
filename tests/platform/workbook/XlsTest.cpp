// Old binary workbooks (.xls): read as the same workbook saved as .xlsx reads, written back
// as an .xlsx beside the original, and refused with the engine's error when damaged or
// locked with a password. The fixtures were written by LibreOffice from xls-feed.fods
// (tests/fixtures/workbook/make-xls-fixtures.sh).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "ChildProcess.h"
#include "CompoundFileWriter.h"
#include "platform/basic/Error.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "support/TestFolder.h"
#include "WorkbookTestSupport.h"

using namespace workbook;
using basic::Variant;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Opens the file in a child process with 1 GB to spare, on a stack the program could run on.
wbtest::ChildOutcome openInChild(const std::string& path) {
    return wbtest::RunInChild([&] { return wbtest::openOutcome(path); }, {size_t(1) << 30, wbtest::kStack, 60});
}

// A small .xls made here, record by record, for what LibreOffice never writes into one:
// Boolean and error constants, a formula's text result (long enough to go on in a second
// record, in two-byte letters there), the 1904 date system and a hidden sheet.
struct Biff {
    std::string bytes;
    void record(uint16_t type, const std::string& data) {
        put16(type);
        put16(uint16_t(data.size()));
        bytes += data;
    }
    void put16(uint16_t v) { bytes += std::string{char(v & 0xFF), char(v >> 8)}; }
};
using wbtest::le16;
using wbtest::le32;
std::string f64(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}
std::string cell(uint16_t row, uint16_t col, uint16_t xf) { return le16(row) + le16(col) + le16(xf); }

// `second` names the hidden sheet; a damaged file may give both sheets one name.
std::string handMadeXls(const std::string& second = "Hidden") {
    const std::string bofGlobals = le16(0x0600) + le16(0x0005) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(0x0600);
    const std::string bofSheet = le16(0x0600) + le16(0x0010) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(0x0600);
    Biff g;
    g.record(0x0809, bofGlobals);
    g.record(0x0042, le16(1200));  // code page: UTF-16
    g.record(0x0022, le16(1));     // the 1904 date system
    for (int i = 0; i < 17; ++i)   // cell styles; the last one shows dates
        g.record(0x00E0, le16(0) + le16(i == 16 ? 14 : 0) + le16(i < 16 ? 0xFFF5 : 0x0001) + std::string(14, '\0'));
    g.record(0x00EB, std::string(4200, '\0'));  // a drawing group, ignored: the stream outgrows the short sectors
    // Sheets: offset (filled in below), visibility, kind, name.
    g.record(0x0085, le32(0) + std::string{0, 0} + std::string{6, 0} + "Feed 1");
    g.record(0x0085, le32(0) + std::string{1, 0} + std::string{char(second.size()), 0} + second);
    g.record(0x000A, "");
    Biff s1;
    s1.record(0x0809, bofSheet);
    s1.record(0x0200, le32(0) + le32(3) + le16(0) + le16(3) + le16(0));
    s1.record(0x0205, cell(0, 0, 15) + std::string{1, 0});           // TRUE
    s1.record(0x0205, cell(0, 1, 15) + std::string{0x17, 1});        // #REF!
    s1.record(0x0203, cell(0, 2, 16) + f64(366));                    // a date: 1 January 1905
    const std::string formula = le16(0x0001) + le32(0) + le16(3) + std::string{0x1E, 1, 0};
    s1.record(0x0006, cell(1, 0, 15) + std::string{0, 0, 0, 0, 0, 0, char(0xFF), char(0xFF)} + formula);
    // "Total " in one-byte letters, then "€ 😀" in two-byte letters in the record that goes on.
    s1.record(0x0207, le16(10) + std::string{0} + "Total ");
    s1.record(0x003C, std::string{1} + le16(0x20AC) + le16(0x0020) + le16(0xD83D) + le16(0xDE00));
    s1.record(0x0006, cell(1, 1, 16) + f64(0) + formula);            // a date result: 1 January 1904
    s1.record(0x0203, cell(1, 2, 16) + f64(1e300));                  // shown as a date, but no day is that far
    // The first cell of a shared formula: its shared part comes between the formula and its text.
    s1.record(0x0006, cell(2, 0, 15) + std::string{0, 0, 0, 0, 0, 0, char(0xFF), char(0xFF)} + le16(0x0008) + le32(0) +
                          le16(5) + std::string{0x01, 2, 0, 0, 0});
    s1.record(0x04BC, le16(2) + le16(3) + std::string{0, 0, 0, 1} + le16(3) + std::string{0x1E, 1, 0});
    s1.record(0x0207, le16(6) + std::string{0} + "Shared");
    s1.record(0x000A, "");
    Biff s2;
    s2.record(0x0809, bofSheet);
    s2.record(0x0200, le32(0) + le32(1) + le16(0) + le16(1) + le16(0));
    s2.record(0x0203, cell(0, 0, 15) + f64(5));
    s2.record(0x000A, "");
    std::string stream = g.bytes + s1.bytes + s2.bytes;
    // The two sheets' offsets in their BOUNDSHEET records.
    const size_t first = g.bytes.size();
    size_t at1 = stream.find("Feed 1") - 8, at2 = stream.find(second, at1 + 9) - 8;
    stream.replace(at1, 4, le32(uint32_t(first)));
    stream.replace(at2, 4, le32(uint32_t(first + s1.bytes.size())));

    return wbtest::CompoundFileOf(stream);
}

}  // namespace

TEST(XlsInput, ReadsWhatItsXlsxTwinReads) {
    auto xls = Workbook::open(wbtest::fixture("xls-feed.xls"));
    auto xlsx = Workbook::open(wbtest::fixture("xls-feed.xlsx"));
    EXPECT_TRUE(xls->isOldFormat());
    EXPECT_FALSE(xlsx->isOldFormat());
    ASSERT_EQ(xls->WorksheetCount(), 3);
    ASSERT_EQ(xlsx->WorksheetCount(), 3);
    int compared = 0;
    for (int i = 1; i <= 3; ++i) {
        auto a = xls->Worksheets(i), b = xlsx->Worksheets(i);
        EXPECT_EQ(a->Name(), b->Name());
        EXPECT_EQ(a->UsedRange().Address(), b->UsedRange().Address()) << a->Name();
        auto used = b->UsedRange();
        for (int r = 1; r <= used.LastRow(); ++r)
            for (int c = 1; c <= used.LastColumn(); ++c) {
                auto cellA = a->Cells(r, c), cellB = b->Cells(r, c);
                std::string where = a->Name() + "!" + cellB.Address(false, false);
                // LibreOffice writes no text result of a formula into an .xls: the file carries 0.
                if (where == "Sales!F4") continue;
                Variant va = cellA.Value(), vb = cellB.Value();
                EXPECT_EQ(va.typeName(), vb.typeName()) << where;
                // LibreOffice writes numbers into an .xlsx with 15 digits, into an .xls exactly.
                Variant ra = cellA.Value2(), rb = cellB.Value2();
                const auto *da = std::get_if<double>(&ra.storage()), *db = std::get_if<double>(&rb.storage());
                if (da && db) EXPECT_NEAR(*da, *db, 1e-12 * std::max(1.0, std::fabs(*db))) << where;
                else EXPECT_EQ(va, vb) << where << ": " << va.toString() << " / " << vb.toString();
                EXPECT_EQ(cellA.Text(), cellB.Text()) << where;
                EXPECT_EQ(cellA.NumberFormat(), cellB.NumberFormat()) << where;
                ++compared;
            }
    }
    EXPECT_EQ(compared, 6 * 6 - 1 + 1 + 2 * 4);

    // What the comparison covers, cell by cell.
    auto ws = xls->Worksheets("Sales");
    EXPECT_EQ(ws->Range("A2").Value(), Variant(basic::DateSerial(2004, 3, 15)));
    EXPECT_EQ(ws->Range("A2").Text(), "03/15/2004");
    EXPECT_EQ(ws->Range("B2").Value(), Variant("Acme Lumber & Sons – Zürich"));
    EXPECT_EQ(ws->Range("C2").Text(), "1,234.50");
    // LibreOffice keeps a Boolean constant as a number with a format of its own, in either file.
    EXPECT_EQ(ws->Range("D2").Value(), Variant(1.0));
    EXPECT_EQ(ws->Range("E2").Value2(), Variant(basic::DateSerial(2004, 3, 15).serial() + (13 * 60 + 45) / 1440.0));
    EXPECT_EQ(ws->Range("F2").Value2(), Variant((8 * 3600 + 30 * 60 + 15) / 86400.0));
    EXPECT_EQ(ws->Range("B3").Value(), Variant("00123"));        // text that looks like a number
    EXPECT_EQ(ws->Range("F3").Value(), Variant(123456789012.0));
    EXPECT_TRUE(ws->Range("A4").Value().isEmpty());
    // Formulas give the results the file carries, as values.
    EXPECT_EQ(ws->Range("C4").Value(), Variant(1214.25));
    EXPECT_FALSE(ws->Range("C4").HasFormula());
    EXPECT_EQ(ws->Range("D4").Value(), Variant(true));
    EXPECT_EQ(formula::errorCodeOf(ws->Range("E4").Value()), formula::ErrorCode::Div0);
    EXPECT_EQ(ws->Range("F4").Value(), Variant(0.0));  // what LibreOffice stored, above
    EXPECT_EQ(formula::errorCodeOf(ws->Range("D5").Value()), formula::ErrorCode::NA);
    EXPECT_EQ(ws->Range("F5").Value(), Variant(""));
    // A date shown without its time keeps it; a formula's date result is a date.
    EXPECT_EQ(ws->Range("A6").Value2(), Variant(basic::DateSerial(2004, 3, 17).serial() + 0.75));
    EXPECT_EQ(ws->Range("B6").Value(), Variant(basic::DateSerial(2004, 3, 16)));
    EXPECT_EQ(ws->Range("C6").Value(), Variant("Line one\nline two"));
    EXPECT_EQ(xls->Worksheets("Empty")->UsedRange().Address(), "$A$1");
    EXPECT_TRUE(xls->Worksheets("Empty")->Range("A1").Value().isEmpty());
    EXPECT_EQ(xls->Worksheets(3)->Name(), "Bob's Notes");
    EXPECT_EQ(xls->Worksheets(3)->Range("D2").Value(), Variant("far"));
}

TEST(XlsInput, SavingWritesAnXlsxBesideAndLeavesTheXlsAlone) {
    fs::path dir = testsupport::FreshTestFolder("xls-save");
    fs::path xlsPath = dir / "March.xls";
    fs::copy_file(wbtest::fixture("xls-feed.xls"), xlsPath);
    const std::string original = bytesOf(xlsPath);

    auto wb = Workbook::open(xlsPath.string());
    EXPECT_EQ(wb->FullName(), fs::absolute(xlsPath).string());
    auto ws = wb->Worksheets(1);
    ws->Cells(2, 7).setValue("Import Successful");
    wb->AddWorksheet(wb->Worksheets(wb->WorksheetCount()), "Import Results")->Range("A1").setValue("Customer Name");
    std::string written = wb->Save();
    EXPECT_EQ(written, fs::absolute(dir / "March.xlsx").string());
    EXPECT_EQ(wb->FullName(), written);
    EXPECT_EQ(wb->Name(), "March.xlsx");
    EXPECT_FALSE(wb->isOldFormat());
    EXPECT_TRUE(wb->Saved());
    EXPECT_EQ(bytesOf(xlsPath), original);

    // Saving again writes the same .xlsx.
    ws->Cells(3, 7).setValue("Import Successful");
    EXPECT_EQ(wb->Save(), written);
    auto back = Workbook::open(written);
    EXPECT_EQ(back->WorksheetCount(), 4);
    EXPECT_EQ(back->Worksheets("Sales")->Range("G2").Value(), Variant("Import Successful"));
    EXPECT_EQ(back->Worksheets("Sales")->Range("G3").Value(), Variant("Import Successful"));
    EXPECT_EQ(back->Worksheets("Sales")->Range("A2").Value(), Variant(basic::DateSerial(2004, 3, 15)));
    EXPECT_EQ(back->Worksheets("Sales")->Range("D4").Value(), Variant(true));
    EXPECT_EQ(back->Worksheets("Sales")->Range("C2").Text(), "1,234.50");
    EXPECT_EQ(back->Worksheets("Import Results")->Range("A1").Value(), Variant("Customer Name"));

    // The .xls opened once more and saved: the first .xlsx is not overwritten.
    const std::string firstResults = bytesOf(written);
    auto again = Workbook::open(xlsPath.string());
    again->Worksheets(1)->Cells(2, 7).setValue("Second run");
    EXPECT_EQ(again->Save(), fs::absolute(dir / "March (2).xlsx").string());
    EXPECT_EQ(bytesOf(written), firstResults);
    EXPECT_EQ(bytesOf(xlsPath), original);
    // Closing with changes saved goes the same way.
    auto third = Workbook::open(xlsPath.string());
    third->Worksheets(1)->Cells(2, 7).setValue("Third run");
    third->Close(true);
    EXPECT_EQ(Workbook::open((dir / "March (3).xlsx").string())->Worksheets(1)->Range("G2").Value(), Variant("Third run"));
}

TEST(XlsInput, LockedAndDamagedFilesAreRefusedWithTheEnginesError) {
    fs::path dir = fs::absolute(testsupport::FreshTestFolder("xls-damaged"));
    const std::string good = bytesOf(wbtest::fixture("xls-feed.xls"));
    ASSERT_GT(good.size(), 4096u);

    // Locked with a password: the file is named and the password is the reason given.
    {
        std::string locked = wbtest::fixture("xls-locked.xls");
        auto outcome = openInChild(locked);
        ASSERT_TRUE(outcome.clean()) << outcome.describe();
        EXPECT_EQ(outcome.report.rfind("error 1004: The workbook \"" + locked + "\" cannot be opened: it is protected by a password", 0), 0u)
            << outcome.report;
    }

    // A password-protected .xlsx is a compound file too, holding the encrypted package.
    {
        fs::path path = dir / "locked.xlsx";
        writeBytes(path, wbtest::CompoundFileOf(std::string(4096, 'x'), "EncryptedPackage"));
        auto outcome = openInChild(path.string());
        ASSERT_TRUE(outcome.clean()) << outcome.describe();
        EXPECT_NE(outcome.report.find("cannot be opened: it is protected by a password"), std::string::npos) << outcome.report;
    }

    // Damage where the container and the records keep their numbers.
    auto patched = [&](size_t at, const std::string& bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    const std::string ff4("\xFF\xFF\xFF\x7F", 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut-after-header.xls", good.substr(0, 512)},
        {"cut-in-half.xls", good.substr(0, good.size() / 2)},
        {"sector-size.xls", patched(0x1E, std::string("\x20\x00", 2))},
        {"fat-count.xls", patched(0x2C, ff4)},
        {"fat-sector-outside.xls", patched(0x4C, ff4)},
        {"directory-outside.xls", patched(0x30, ff4)},
        // Found by fuzzing: FreeXL read past a buffer for a directory name this long.
        {"directory-name-too-long.xls", [&] {
             std::string b = good;
             size_t at = b.find(std::string("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
             if (at != std::string::npos) b.replace(at + 0x40, 2, std::string("\x8e\x83", 2));
             return b;
         }()},
        // A sheet that claims two billion rows, for which FreeXL would make room.
        {"sheet-too-large.xls", [&] {
             std::string b = good;
             size_t at = b.find(std::string("\x00\x02\x0e\x00", 4));
             if (at != std::string::npos) b.replace(at + 8, 4, std::string("\xff\xff\xff\x7f", 4));
             return b;
         }()},
        // Found by fuzzing: the engine took the same sheet twice (a null pointer).
        {"two-sheets-one-name.xls", handMadeXls("Feed 1")},
        // Two sheets on the same records: each would be read once per sheet naming them.
        {"two-sheets-one-offset.xls", [&] {
             std::string b = handMadeXls();
             size_t first = b.find("Feed 1") - 8, second = b.find("Hidden") - 8;
             b.replace(second, 4, b.substr(first, 4));
             return b;
         }()},
        {"no-workbook-stream.xls", [&] {
             std::string b = good;
             // Renames the stream in the directory ("Workbook" in UTF-16).
             const std::string name("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
             size_t at = b.find(name);
             if (at != std::string::npos) b[at] = 'X';
             return b;
         }()},
    };
    for (const Case& c : cases) {
        fs::path path = dir / c.name;
        writeBytes(path, c.bytes);
        auto outcome = openInChild(path.string());
        ASSERT_TRUE(outcome.clean()) << c.name << ": " << outcome.describe();
        EXPECT_EQ(outcome.report.rfind("error 1004: The workbook \"" + path.string() + "\" cannot be opened: ", 0), 0u)
            << c.name << ": " << outcome.report;
    }

    // Sheets sharing their records are refused for that, before any sheet is read twice.
    {
        auto outcome = openInChild((dir / "two-sheets-one-offset.xls").string());
        EXPECT_NE(outcome.report.find("the file is damaged (two of its sheets start at one place)"), std::string::npos) << outcome.report;
    }

    // Files on which FreeXL 1.0.6 reads or writes past its buffers, or frees what it never
    // had (found by fuzzing): FreeXL reads in a process of its own, and they are refused.
    for (int i = 1; i <= 5; ++i) {
        std::string path = wbtest::fixture("xls-freexl-fault-" + std::to_string(i) + ".xls");
        auto outcome = openInChild(path);
        ASSERT_TRUE(outcome.clean()) << path << ": " << outcome.describe();
        EXPECT_EQ(outcome.report.rfind("error 1004: The workbook \"" + path + "\" cannot be opened: the file is damaged", 0), 0u)
            << outcome.report;
    }

    // Bytes changed at random all through the file: opened or refused, never a crash.
    std::mt19937 random(24);
    int refused = 0;
    for (int round = 0; round < 60; ++round) {
        std::string b = good;
        for (int k = 0; k < 8; ++k) b[random() % b.size()] = char(random());
        fs::path path = dir / ("random-" + std::to_string(round) + ".xls");
        writeBytes(path, b);
        auto outcome = openInChild(path.string());
        ASSERT_TRUE(outcome.clean()) << path << ": " << outcome.describe();
        ASSERT_TRUE(outcome.report == "opened" || outcome.report.rfind("error 1004: ", 0) == 0) << path << ": " << outcome.report;
        refused += outcome.report != "opened";
    }
    RecordProperty("refused", refused);
}

TEST(XlsInput, ReadsConstantsTextResultsAndTheDateSystemOfTheRecords) {
    fs::path dir = testsupport::FreshTestFolder("xls-hand-made");
    writeBytes(dir / "hand.xls", handMadeXls());
    auto wb = Workbook::open((dir / "hand.xls").string());
    ASSERT_EQ(wb->WorksheetCount(), 2);
    auto ws = wb->Worksheets("Feed 1");
    EXPECT_EQ(ws->Range("A1").Value(), Variant(true));
    EXPECT_EQ(formula::errorCodeOf(ws->Range("B1").Value()), formula::ErrorCode::Ref);
    EXPECT_EQ(ws->Range("C1").Value(), Variant(basic::DateSerial(1905, 1, 1)));
    EXPECT_EQ(ws->Range("A2").Value(), Variant("Total € 😀"));
    EXPECT_EQ(ws->Range("B2").Value(), Variant(basic::DateSerial(1904, 1, 1)));
    EXPECT_EQ(ws->Range("C2").Value(), Variant(1e300));
    EXPECT_EQ(ws->Range("C2").Text(), "1E+300");
    EXPECT_EQ(ws->Range("A3").Value(), Variant("Shared"));
    EXPECT_FALSE(wb->Worksheets("Hidden")->Visible());
    EXPECT_EQ(wb->Worksheets("Hidden")->Range("A1").Value(), Variant(5.0));
    // Written as an .xlsx, the dates keep their system.
    auto back = Workbook::open(wb->Save());
    EXPECT_EQ(back->Worksheets(1)->Range("B2").Value(), Variant(basic::DateSerial(1904, 1, 1)));
    EXPECT_EQ(back->Worksheets(1)->Range("A2").Value(), Variant("Total € 😀"));
    EXPECT_FALSE(back->Worksheets("Hidden")->Visible());
}

// A few kilobytes whose sheets each claim the most cells the format has: the reading makes
// room for every claimed cell, and that stays within bounds instead of taking the machine.
TEST(XlsInput, SheetsClaimingEveryCellAreRefusedNotMadeRoomFor) {
    fs::path dir = fs::absolute(testsupport::FreshTestFolder("xls-claims"));
    const std::string bofGlobals = le16(0x0600) + le16(0x0005) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(0x0600);
    const std::string bofSheet = le16(0x0600) + le16(0x0010) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(0x0600);
    constexpr int kSheets = 6;  // some 270 MB each
    Biff g;
    g.record(0x0809, bofGlobals);
    for (int i = 0; i < 16; ++i) g.record(0x00E0, le16(0) + le16(0) + le16(0xFFF5) + std::string(14, '\0'));
    std::vector<size_t> offsetAt;
    for (int i = 0; i < kSheets; ++i) {
        offsetAt.push_back(g.bytes.size() + 4);
        g.record(0x0085, le32(0) + std::string{0, 0, 2, 0} + "S" + std::to_string(i));
    }
    g.record(0x000A, "");
    std::string stream = g.bytes;
    for (int i = 0; i < kSheets; ++i) {
        stream.replace(offsetAt[size_t(i)], 4, le32(uint32_t(stream.size())));
        Biff s;
        s.record(0x0809, bofSheet);
        s.record(0x0200, le32(0) + le32(65536) + le16(0) + le16(256) + le16(0));
        s.record(0x0203, cell(0, 0, 15) + f64(i));
        s.record(0x000A, "");
        stream += s.bytes;
    }
    fs::path path = dir / "claims.xls";
    writeBytes(path, wbtest::CompoundFileOf(stream));
    // The child has room for what the claims ask, so only the reading's own bound refuses them.
    auto outcome = wbtest::RunInChild([&] { return wbtest::openOutcome(path.string()); }, {size_t(4) << 30, wbtest::kStack, 60});
    ASSERT_TRUE(outcome.clean()) << outcome.describe();
    EXPECT_EQ(outcome.report.rfind("error 1004: The workbook \"" + path.string() + "\" cannot be opened: ", 0), 0u) << outcome.report;
}
