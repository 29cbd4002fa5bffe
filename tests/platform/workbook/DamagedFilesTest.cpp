// Damaged and hostile files: each is refused with the engine's error, or read within
// bounds, and none takes the program down. Whatever could crash or run out of memory is
// opened in a child process under limits.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "platform/basic/Error.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "WorkbookTestSupport.h"

using namespace workbook;
namespace fs = std::filesystem;

namespace {

const char* const kSheetStart =
    R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
const char* const kSheetEnd = "</sheetData></worksheet>";

// A small workbook whose first sheet holds `sheetData` rows, written under `folder`.
std::string bookWithRows(const fs::path& folder, const std::string& name, const std::string& rows,
                         const std::function<void(std::map<std::string, std::string>&)>& more = {}) {
    std::string path = (folder / name).string();
    {
        auto wb = Workbook::create();
        wb->Worksheets(1)->Range("A1").setValue("one string");
        wb->SaveAs(path);
    }
    wbtest::rewritePackage(path, [&](std::map<std::string, std::string>& p) {
        p["xl/worksheets/sheet1.xml"] = kSheetStart + rows + kSheetEnd;
        if (more) more(p);
    });
    return path;
}

using wbtest::kStack;
using wbtest::openOutcome;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string repeated(const std::string& head, const std::string& unit, int times, const std::string& tail = "") {
    std::string s = head;
    for (int i = 0; i < times; ++i) s += unit;
    return s + tail;
}

}  // namespace

TEST(WorkbookDamaged, CellsOutsideTheSheetAndMissingSharedStringsAreRefused) {
    auto dir = testsupport::FreshTestFolder("damaged");
    struct Case {
        const char* name;
        std::string rows;
        const char* says;
    };
    const Case cases[] = {
        {"row-past-the-end.xlsx", R"(<row r="2000000"><c r="A2000000"><v>1</v></c></row>)", "row 2000000"},
        {"cell-past-the-end.xlsx", R"(<row r="1"><c r="A2000000"><v>1</v></c></row>)", "A2000000"},
        {"column-past-the-end.xlsx", R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)", "XFE1"},
        {"huge-column.xlsx", R"(<row r="1"><c r="ZZZZZZZZZZZZZ1"><v>1</v></c></row>)", "ZZZZZZZZZZZZZ1"},
        {"no-address.xlsx", R"(<row r="1"><c r="1A"><v>1</v></c></row>)", "\"1A\""},
        {"missing-string.xlsx", R"(<row r="1"><c r="A1" t="s"><v>999999</v></c></row>)", "shared string \"999999\" of 1"},
        {"negative-string.xlsx", R"(<row r="1"><c r="A1" t="s"><v>-1</v></c></row>)", "shared string \"-1\""},
    };
    for (const auto& c : cases) {
        std::string outcome = openOutcome(bookWithRows(dir, c.name, c.rows));
        EXPECT_TRUE(contains(outcome, "error 1004: ")) << c.name << ": " << outcome;
        EXPECT_TRUE(contains(outcome, "part xl/worksheets/sheet1.xml is damaged")) << c.name << ": " << outcome;
        EXPECT_TRUE(contains(outcome, c.says)) << c.name << ": " << outcome;
    }
    // The last row and column of the sheet and the one string there is are fine.
    auto path = bookWithRows(dir, "edges.xlsx",
                             R"(<row r="1"><c r="XFD1" t="s"><v>0</v></c></row><row r="1048576"><c r="A1048576"><v>2</v></c></row>)");
    auto wb = Workbook::open(path);
    auto used = wb->Worksheets(1)->UsedRange();
    EXPECT_EQ(used.LastRow(), MaxRows);
    EXPECT_EQ(used.LastColumn(), MaxColumns);
    EXPECT_EQ(wb->Worksheets(1)->Range("XFD1").Value(), basic::Variant("one string"));
}

TEST(WorkbookDamaged, EntriesNamedOutsideThePackageAreDropped) {
    auto dir = testsupport::FreshTestFolder("damaged");
    const char* const outside[] = {"../../escape.txt", "xl/../../escape.txt", "/absolute.txt", "C:/drive.txt",
                                   "..\\..\\escape.txt"};
    auto path = bookWithRows(dir, "climbing.xlsx", R"(<row r="1"><c r="A1"><v>5</v></c></row>)",
                             [&](std::map<std::string, std::string>& p) {
                                 for (const char* name : outside) p[name] = "not part of any workbook";
                                 p["xl/media/..name.png"] = "a part whose name only starts with dots";
                             });
    {
        auto wb = Workbook::open(path);
        EXPECT_EQ(wb->Worksheets(1)->Range("A1").Value(), basic::Variant(5.0));
        wb->Worksheets(1)->Range("A2").setValue(6.0);
        wb->Save();
        wb->SaveAs((dir / "copy.xlsx").string());
    }
    for (const auto& saved : {path, (dir / "copy.xlsx").string()}) {
        for (const char* name : outside) EXPECT_EQ(wbtest::partOf(saved, name), "<missing>") << saved << " " << name;
        EXPECT_EQ(wbtest::partOf(saved, "xl/media/..name.png"), "a part whose name only starts with dots") << saved;
        EXPECT_EQ(Workbook::open(saved)->Worksheets(1)->Range("A2").Value(), basic::Variant(6.0));
    }
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.txt"));
}

TEST(WorkbookDamaged, APartThatLiesAboutItsSizeIsReadWithinBounds) {
    auto dir = testsupport::FreshTestFolder("damaged");
    std::string path = bookWithRows(dir, "lying-size.xlsx", R"(<row r="1"><c r="A1"><v>5</v></c></row>)");
    // The sheet part's headers (local and central) claim 3.75 GB uncompressed.
    std::string bytes = testsupport::ReadFileText(path);
    const std::string part = "xl/worksheets/sheet1.xml";
    int patched = 0;
    for (size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1)) {
        const unsigned char claim[4] = {0x00, 0x00, 0x00, 0xF0};
        if (at >= 30 && bytes.compare(at - 30, 4, "PK\x03\x04") == 0) {
            std::memcpy(&bytes[at - 30 + 22], claim, 4);
            ++patched;
        } else if (at >= 46 && bytes.compare(at - 46, 4, "PK\x01\x02") == 0) {
            std::memcpy(&bytes[at - 46 + 24], claim, 4);
            ++patched;
        }
    }
    ASSERT_EQ(patched, 2);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    // Trusting the claim would exhaust the child's memory; reading on for it would end the
    // child at its time limit: either way it does not end clean.
    auto child = wbtest::RunInChild([&] { return openOutcome(path); }, {.extraMemory = size_t(512) << 20});
    ASSERT_TRUE(child.clean()) << child.describe();
    EXPECT_TRUE(contains(child.report, "error 1004: ")) << child.report;
    EXPECT_TRUE(contains(child.report, "xl/worksheets/sheet1.xml")) << child.report;
}

TEST(WorkbookDamaged, DeepFormulasGiveValuesOrErrorsNeverACrash) {
    auto dir = testsupport::FreshTestFolder("damaged");
    // 10,000 terms with no stored value: longer than any formula the spreadsheet keeps.
    std::string tooLong = bookWithRows(dir, "too-long.xlsx", "<row r=\"1\"><c r=\"A1\"><f>" + repeated("1", "+1", 9999) + "</f></c></row>");
    auto refused = wbtest::RunInChild([&] { return openOutcome(tooLong); }, {.stack = kStack});
    ASSERT_TRUE(refused.clean()) << refused.describe();
    EXPECT_TRUE(contains(refused.report, "error 1004: ")) << refused.report;
    EXPECT_TRUE(contains(refused.report, "part xl/worksheets/sheet1.xml is damaged: the formula of the cell A1 is longer than 8192"))
        << refused.report;

    // The deepest texts that fit: a chain of 4,096 terms, parentheses, functions and percents
    // as deep as a formula may nest, names nesting through each other far past any bound,
    // and 500 cells that each nest 90 deep around the next. Each gives a value or an error
    // value.
    std::string sheet = "<row r=\"1\"><c r=\"A1\"><f>" + repeated("1", "+1", 4095) + "</f></c>" +
                        "<c r=\"B1\"><f>" + repeated("", "(", 100, "1") + std::string(100, ')') + "</f></c>" +
                        "<c r=\"C1\"><f>" + repeated("", "SUM(", 99, "1") + std::string(99, ')') + "</f></c>" +
                        "<c r=\"D1\"><f>1" + std::string(100, '%') + "</f></c>" +
                        "<c r=\"E1\"><f>Deep0</f></c><c r=\"F1\"><f>H1</f></c>";
    for (int r = 1; r <= 500; ++r) {
        std::string inner = r == 500 ? "1" : "H" + std::to_string(r + 1);
        if (r > 1) sheet += "<row r=\"" + std::to_string(r) + "\">";
        sheet += "<c r=\"H" + std::to_string(r) + "\"><f>" + repeated("", "(1+", 90, inner) + std::string(90, ')') + "</f></c></row>";
    }
    std::string names;
    for (int k = 0; k < 40; ++k) {
        std::string body = k == 39 ? "1" : "Deep" + std::to_string(k + 1);
        names += "<definedName name=\"Deep" + std::to_string(k) + "\">" + repeated("", "SUM(", 95, body) + std::string(95, ')') +
                 "</definedName>";
    }
    std::string deep = bookWithRows(dir, "deep.xlsx", sheet, [&](std::map<std::string, std::string>& p) {
        auto& book = p["xl/workbook.xml"];
        book.insert(book.find("</sheets>") + 9, "<definedNames>" + names + "</definedNames>");
    });
    auto computed = wbtest::RunInChild(
        [&] {
            auto wb = Workbook::open(deep);
            auto ws = wb->Worksheets(1);
            std::string out;
            for (const char* cell : {"A1", "B1", "C1", "D1", "E1", "F1"}) out += ws->Range(cell).Text() + ";";
            return out;
        },
        {.stack = kStack});
    ASSERT_TRUE(computed.clean()) << computed.describe();
    EXPECT_EQ(computed.report, "4096;1;1;1E-200;#VALUE!;45001;");
}

namespace {

const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// The address space a child may add: far less than any of the texts below.
constexpr size_t kChildMemory = size_t(512) << 20;

std::string sheetWith(const std::string& rows) { return kSheetStart + rows + kSheetEnd; }

std::string sharedStringsStart() { return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns=")") + kMainNs + "\">"; }

// Latin-1 text as UTF-16, little-endian; `bom` puts the byte order mark first.
std::string utf16le(const std::string& latin1, bool bom = false) {
    std::string out = bom ? "\xFF\xFE" : "";
    for (char c : latin1) out += c, out += '\0';
    return out;
}

}  // namespace

// Texts no cell can hold, from well under a megabyte of file each: each is refused naming its
// part as soon as it passes its bound, in a child whose memory could never hold it, in a part
// in another encoding than UTF-8 too. What a cell may hold still reads: its 32,767 characters
// each written as a character reference, with whitespace between elements far beyond any
// writer's.
TEST(WorkbookDamaged, TextsNoCellCanHoldAreRefusedBeforeTheyFillMemory) {
    auto dir = testsupport::FreshTestFolder("damaged");
    const std::string mb(size_t(1) << 20, 'x'), blanks(size_t(1) << 20, ' ');
    const uint64_t times = 600;  // megabytes of text
    const std::string sheet = sheetWith(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
    const std::string sstHead = sharedStringsStart();
    const std::string sst = sstHead + "<si><t>a</t></si></sst>";
    const std::string inCell = std::string(kSheetStart) + R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)";
    const std::string cellEnd = std::string("</t></is></c></row>") + kSheetEnd;
    const std::string text = "it holds a text longer than any cell can hold";
    const std::string markup = "it holds a tag, comment or processing instruction longer than any workbook's";
    // A cell of 900 MB in a sheet that declares Latin-1, and in one in UTF-16.
    const uint64_t encodedTimes = 900;
    std::string latin1Cell = inCell;
    latin1Cell.replace(latin1Cell.find("UTF-8"), 5, "ISO-8859-1");
    std::string utf16Cell = inCell;
    utf16Cell.replace(utf16Cell.find("UTF-8"), 5, "UTF-16");
    struct Case {
        const char* name;
        wbtest::RawEntry entry;
        const std::string& says;
    };
    const Case cases[] = {
        {"shared-string", wbtest::repeatedEntry("xl/sharedStrings.xml", sstHead + "<si><t>", mb, times, "</t></si></sst>"), text},
        {"many-runs",
         wbtest::repeatedEntry("xl/sharedStrings.xml", sstHead + "<si>", "<r><t>" + mb.substr(0, 900 << 10) + "</t></r>",
                               times, "</si></sst>"),
         text},
        {"inline-string", wbtest::repeatedEntry("xl/worksheets/sheet1.xml", inCell, mb, times, cellEnd), text},
        {"latin1-string",
         wbtest::repeatedEntry("xl/worksheets/sheet1.xml", latin1Cell, std::string(mb.size(), '\xE9'), encodedTimes, cellEnd), text},
        {"utf16-string",
         wbtest::repeatedEntry("xl/worksheets/sheet1.xml", utf16le(utf16Cell, true), utf16le(mb.substr(0, mb.size() / 2)),
                               encodedTimes, utf16le(cellEnd)),
         text},
        {"cdata", wbtest::repeatedEntry("xl/worksheets/sheet1.xml", inCell + "<![CDATA[", mb, times, "]]>" + cellEnd), text},
        {"blanks-between-rows",
         wbtest::repeatedEntry("xl/worksheets/sheet1.xml", std::string(kSheetStart) + R"(<row r="1"/>)",
                               blanks, times, kSheetEnd),
         text},
        {"outside-the-cells",
         wbtest::repeatedEntry("xl/worksheets/sheet1.xml", std::string(kSheetStart) + "</sheetData><headerFooter><oddHeader>",
                               mb, times, "</oddHeader></headerFooter></worksheet>"),
         text},
        {"workbook-part",
         wbtest::repeatedEntry("xl/workbook.xml",
                               std::string(R"(<?xml version="1.0"?><workbook xmlns=")") + kMainNs +
                                   R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)",
                               blanks, times, R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"),
         text},
        {"comment",
         wbtest::repeatedEntry("xl/worksheets/sheet1.xml", std::string(kSheetStart) + "<!--", mb, times, "-->" + std::string(kSheetEnd)),
         markup},
        {"attribute",
         wbtest::repeatedEntry("xl/worksheets/sheet1.xml", std::string(kSheetStart) + R"(<row r="1" spans=")", mb, times,
                               "\"/>" + std::string(kSheetEnd)),
         markup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / (std::string(c.name) + ".xlsx")).string();
        wbtest::writeZip(path, wbtest::bookEntries(sheet, sst, {c.entry}));
        ASSERT_LT(fs::file_size(path), size_t(1) << 20);
        auto child = wbtest::RunInChild([&] { return openOutcome(path); }, {.extraMemory = kChildMemory});
        ASSERT_TRUE(child.clean()) << child.describe();
        EXPECT_EQ(child.report, "error 1004: The workbook \"" + path + "\" cannot be opened: The workbook's part " + c.entry.name +
                                    " cannot be read: " + c.says + ".");
    }

    std::string references;
    for (int i = 0; i < 32767; ++i) references += "&#x1F600;";
    const std::string fits = sheetWith(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + references + "</t></is></c></row>" +
                                       std::string(size_t(900) << 10, ' ') + R"(<row r="2"><c r="A2"><v>2</v></c></row>)");
    const std::string path = (dir / "fits.xlsx").string();
    wbtest::writeZip(path, wbtest::bookEntries(fits, sst));
    auto wb = Workbook::open(path);
    EXPECT_EQ(wb->Worksheets(1)->Range("A1").Value().toString().size(), size_t(32767) * 4);
    EXPECT_EQ(wb->Worksheets(1)->Range("A2").Value(), basic::Variant(2.0));
}

// A run of text that is not all whitespace holds at most what a cell holds, 32,767 characters
// once decoded, whatever its bytes, CDATA too; an escape of a control character (_x000D_) is
// the one character it stands for, and one that is not decoded counts as written. The bound is
// each run's, so a shared string of runs (<r>) that together hold that many reads. The longest
// texts the engine writes, control characters and all, read back. A part the engine only copies
// (custom XML) may hold longer texts and still passes the check of a written file.
TEST(WorkbookDamaged, ARunOfTextHoldsAtMostWhatACellHolds) {
    auto dir = testsupport::FreshTestFolder("damaged");
    const std::string sheet = sheetWith(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
    auto inlineCell = [](const std::string& t) {
        return sheetWith(R"(<row r="1"><c r="A1" t="inlineStr"><is>)" + t + "</is></c></row>");
    };
    auto item = [](const std::string& si) { return sharedStringsStart() + "<si>" + si + "</si></sst>"; };
    auto times = [](const std::string& unit, int n) { return repeated("", unit, n); };
    const std::string refused = "cannot be read: it holds a text longer than any cell can hold.";
    struct Case {
        const char* name;
        std::string sheet, sharedStrings;
        size_t bytes;  // of the text A1 reads; 0: the part named is refused
        const char* part = "";
    };
    const Case cases[] = {
        {"one-run", sheet, item("<t>" + times("x", 32767) + "</t>"), 32767},
        {"runs", sheet, item("<r><t>" + times("x", 16384) + "</t></r><r><t>" + times("x", 16383) + "</t></r>"), 32767},
        {"one-run-over", sheet, item("<t>" + times("x", 32768) + "</t>"), 0, "xl/sharedStrings.xml"},
        {"references-over", inlineCell("<t>" + times("&#x1F600;", 32768) + "</t>"), "", 0, "xl/worksheets/sheet1.xml"},
        {"cdata-over", inlineCell("<t><![CDATA[" + times("\xC3\xA9", 32768) + "]]></t>"), "", 0, "xl/worksheets/sheet1.xml"},
        // Line ends as another spreadsheet program writes them: each CR as an escape.
        {"escaped-line-ends", sheet, item("<t>" + times("_x000D_\n", 100) + times("b", 32767 - 200) + "</t>"), 32767},
        {"escapes-over", sheet, item("<t>" + times("_x000d_", 32768) + "</t>"), 0, "xl/sharedStrings.xml"},
        {"undecoded-escape-over", sheet, item("<t>_x00E9_" + times("x", 32768 - 7) + "</t>"), 0, "xl/sharedStrings.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / (std::string(c.name) + ".xlsx")).string();
        wbtest::writeZip(path, wbtest::bookEntries(c.sheet, c.sharedStrings));
        if (c.bytes) {
            const std::string outcome = openOutcome(path);
            EXPECT_EQ(outcome, "opened");
            if (outcome == "opened") {
                EXPECT_EQ(Workbook::open(path)->Worksheets(1)->Range("A1").Value().toString().size(), c.bytes);
            }
        } else {
            EXPECT_EQ(openOutcome(path), "error 1004: The workbook \"" + path + "\" cannot be opened: The workbook's part " +
                                             c.part + " " + refused);
        }
    }

    // Every control character but tab and line feed is written as an escape.
    std::string controls;
    while (controls.size() < 32767)
        for (char c = 1; c < 32 && controls.size() < 32767; ++c)
            if (c != '\t' && c != '\n') controls += c;
    for (const std::string& text : {std::string(32000, 'a') + std::string(200, '\r'), controls}) {
        const std::string path = (dir / "written.xlsx").string();
        auto wb = Workbook::create();
        wb->Worksheets(1)->Range("A1").setValue(basic::Variant(text));
        wb->SaveAs(path);
        const std::string outcome = openOutcome(path);
        EXPECT_EQ(outcome, "opened");
        if (outcome == "opened") {
            EXPECT_TRUE(Workbook::open(path)->Worksheets(1)->Range("A1").Value().toString() == text);
        }
    }

    const std::string path = (dir / "custom-xml.xlsx").string();
    const auto custom = wbtest::deflatedEntry("customXml/item1.xml", "<data>" + times("QUFB", 10000) + "</data>");
    wbtest::writeZip(path, wbtest::bookEntries(sheet, item("<t>a</t>"), {custom}));
    EXPECT_EQ(CheckWrittenPackage(path), "");
}

// A part whose entry claims 4 KB but that inflates to 3 GB of blanks, read or never read, is
// refused as soon as it inflates past what its entry claims.
TEST(WorkbookDamaged, APartInflatingPastItsEntryIsRefusedAtOnce) {
    auto dir = testsupport::FreshTestFolder("damaged");
    const std::string blanks(size_t(1) << 20, ' ');
    wbtest::RawEntry sheet = wbtest::repeatedEntry("xl/worksheets/sheet1.xml", kSheetStart, blanks, 3072, kSheetEnd);
    wbtest::RawEntry media = wbtest::repeatedEntry("xl/media/image1.png", "", blanks, 3072, "");
    sheet.size = media.size = 4096;
    for (const auto& bomb : {sheet, media}) {
        SCOPED_TRACE(bomb.name);
        const std::string path = (dir / "bomb.xlsx").string();
        wbtest::writeZip(path, wbtest::bookEntries(sheetWith(""), "", {bomb}));
        auto child = wbtest::RunInChild([&] { return openOutcome(path); }, {.extraMemory = kChildMemory});
        ASSERT_TRUE(child.clean()) << child.describe();
        EXPECT_EQ(child.report, "error 1004: The workbook \"" + path + "\" cannot be opened: \"" + path +
                                    "\" is damaged: its part " + bomb.name + " inflates past the size its entry gives.");
    }
}
