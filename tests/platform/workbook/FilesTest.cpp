// Files: templates and their names, templates as text, input workbooks another program
// wrote, write-back in place, and files the engine refuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/workbook/TemplateText.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "ChildProcess.h"
#include "WorkbookTestSupport.h"

using namespace workbook;
using wbtest::rewritePackage;
using basic::Variant;
namespace fs = std::filesystem;

namespace {

std::string templatePath(const std::string& name) { return std::string(LEDGRA_TEMPLATES_BUILT) + "/" + name; }

// Copies a stored input file into the output area under a new name, replacing any copy from an
// earlier run. Tests that save in place then change only the copy, and the original stays
// available for byte comparisons.
std::string copyFixture(const std::string& name, const std::string& as) {
    std::string target = wbtest::out(as);
    fs::copy_file(wbtest::fixture(name), target, fs::copy_options::overwrite_existing);
    return target;
}

// Runs fn and returns the description of the basic::Error it throws. Other exception types pass
// through. When nothing is thrown it returns a marker text, so a comparison with an expected
// message fails and shows something readable.
std::string raised(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const basic::Error& e) {
        return e.description();
    }
    return "<nothing raised>";
}

}  // namespace

TEST(WorkbookTemplates, XltNameMapsToTheXltxTwin) {
    auto dir = wbtest::scratch() / "twins";
    fs::create_directories(dir);
    // The files hold one byte each, because only their existence decides the mapping.
    std::ofstream((dir / "Both.xlt").string()) << "x";
    std::ofstream((dir / "Both.xltx").string()) << "x";
    std::ofstream((dir / "CheckRequestApproval.xltx").string()) << "x";
    EXPECT_EQ(TemplateFile((dir / "Both.xlt").string()), (dir / "Both.xltx").string());
    EXPECT_EQ(TemplateFile((dir / "Missing.xlt").string()), (dir / "Missing.xlt").string());
    EXPECT_EQ(TemplateFile((dir / "CheckRequestApproval.xltx").string()), (dir / "CheckRequestApproval.xltx").string());
}

TEST(WorkbookTemplates, TemplatesFolderIsBesideTheExecutableUnlessOverridden) {
    // getenv's pointer may not survive the setenv calls below, so the old value is copied into a
    // string before the variable is touched.
    const char* old = std::getenv("LEDGRA_TEMPLATES_DIR");
    std::string saved = old ? old : "";
    unsetenv("LEDGRA_TEMPLATES_DIR");
    // On Linux, /proc/self/exe links to the running test binary. With the variable unset, the
    // expected folder is "templates" in that binary's directory.
    auto exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(TemplatesFolder(), (exe.parent_path() / "templates").string());
    setenv("LEDGRA_TEMPLATES_DIR", "/some/where", 1);
    EXPECT_EQ(TemplatesFolder(), "/some/where");
    // Puts the variable back the way it was, so later tests in the same process see the
    // environment they started with.
    if (old) setenv("LEDGRA_TEMPLATES_DIR", saved.c_str(), 1);
    else unsetenv("LEDGRA_TEMPLATES_DIR");
}

TEST(WorkbookTemplates, NewWorkbookFromTheShippedTemplate) {
    Application app;
    app.setDisplayAlerts(false);
    // The program asks for the .xlt name; the .xltx is what ships.
    auto wb = app.Workbooks().Add(templatePath("PaymentVariance.xlt"));
    // A workbook made from a template has no file yet. Its name is the template's base name with 1
    // added, and a plain Save raises because there is no path to write to.
    EXPECT_TRUE(wb->isNew());
    EXPECT_EQ(wb->Name(), "PaymentVariance1");
    EXPECT_THROW(wb->Save(), basic::Error);
    auto ws = wb->ActiveSheet();
    EXPECT_EQ(ws->Name(), "Payment Variance");
    // These are the names the report steps below look up. Each is checked so that a template
    // missing one fails here, not in the middle of the fill.
    for (const char* name : {"Customer_Area", "Copy_Area", "Report_Total", "Report_Name", "Print_Area"})
        EXPECT_TRUE(ws->NameExists(name)) << name;
    auto ps = ws->PageSetup();
    EXPECT_EQ(ps.CenterHeader(), "[Report Period]");

    // What the report engine does with it: header, one more block inserted, values, totals.
    std::string header = ps.CenterHeader();
    // 15 is the length of "[Report Period]". If find returned npos, replace would throw
    // out_of_range, but the check just above makes sure the placeholder is there.
    header.replace(header.find("[Report Period]"), 15, "From 01/01/2005 to 03/31/2005");
    ps.setCenterHeader(header);
    // Customer_Area gives the row of the first block. Copy_Area gives the block's height and
    // width, which size each insert.
    auto area = ws->Range("Customer_Area");
    auto copy = ws->Range("Copy_Area");
    int row = area.Row();
    ws->Range("Report_Name").setValue("Builder " + ws->Range("Report_Name").Value().toString());
    // Each block after the first inserts cells only in Copy_Area's columns, one block high, right
    // under the current block, and then moves row down to it. With one-row blocks starting at row
    // 4, as the totals checked below imply, the three customers land on rows 4, 5 and 6, and
    // Report_Total is pushed down two rows to 8.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            ws->Range(ws->Cells(row + copy.RowsCount(), copy.Column()),
                      ws->Cells(row + 2 * copy.RowsCount() - 1, copy.Column() + copy.ColumnsCount() - 1))
                .Insert(xl::Down);
            row += copy.RowsCount();
        }
        // setValue treats text as typed input, so "101" is stored as the number 101. The read-back
        // of A5 below checks this.
        ws->Cells(row, 1).setValue(Variant(std::to_string(100 + i)));
        ws->Cells(row, 2).setValue(Variant("Customer " + std::to_string(i)));
        ws->Cells(row, 4).setValue(basic::Currency::fromDouble(100.0 * (i + 1)));
        ws->Cells(row, 5).setValue(basic::Currency::fromDouble(90.0 * (i + 1)));
        ws->Cells(row, 6).setValue(basic::Currency::fromDouble(10.0 * (i + 1)));
    }
    auto total = ws->Range("Report_Total");
    EXPECT_EQ(total.Row(), 8);
    // Column D sums 100 + 200 + 300 = 600. Column F sums 10 + 20 + 30 = 60, shown through the
    // template's currency format as $60.00.
    EXPECT_EQ(ws->Cells(total.Row(), 4).Value(), Variant(600.0));
    EXPECT_EQ(ws->Cells(total.Row(), 6).Text(), "$60.00");
    // Row 6 was made by inserts under row 4. The inserted cells take the format of the cells above
    // them, so the currency format carries down.
    EXPECT_EQ(ws->Cells(6, 4).NumberFormat(), ws->Cells(4, 4).NumberFormat());
    // The print area is given as a relative address, A1:F8. It is read back later in absolute
    // form.
    ws->PageSetup().setPrintArea(ws->Range(ws->Cells(1, 1), ws->Cells(total.Row(), 6)).Address(false, false));

    // Saving under a new name makes the workbook an ordinary one. It is no longer new, its name
    // becomes the file name, and the content types declare a main sheet part rather than a
    // template part.
    wb->SaveAs(wbtest::out("payment-variance.xlsx"));
    EXPECT_FALSE(wb->isNew());
    EXPECT_EQ(wb->Name(), "payment-variance.xlsx");
    auto types = wbtest::partOf(wbtest::out("payment-variance.xlsx"), "[Content_Types].xml");
    EXPECT_NE(types.find("spreadsheetml.sheet.main+xml"), std::string::npos);
    EXPECT_EQ(types.find("template.main"), std::string::npos);

    auto back = Workbook::open(wbtest::out("payment-variance.xlsx"));
    auto rs = back->Worksheets(1);
    EXPECT_EQ(rs->PageSetup().CenterHeader(), "From 01/01/2005 to 03/31/2005");
    EXPECT_EQ(rs->Range("Report_Name").Value(), Variant("Builder Payment Variance"));
    EXPECT_EQ(rs->Range("A5").Value(), Variant(101.0));
    EXPECT_EQ(rs->PageSetup().PrintArea(), "$A$1:$F$8");
    EXPECT_EQ(rs->Range("D8").Value(), Variant(600.0));
}

// Each message starts with the label passed in, then the 1-based number of the faulty line. A
// fault in the text as a whole, such as no sheet at all, has no line number. For the broken
// formula only the prefix is compared, since the rest of the message comes from the formula
// parser.
TEST(WorkbookTemplates, TemplateTextErrorsNameTheLine) {
    EXPECT_EQ(raised([] { BuildFromTemplateText("sheet S\ncell A1 1\nformat A1 bld\n", "t.template"); }),
              "t.template:3: unknown format setting 'bld'");
    EXPECT_EQ(raised([] { BuildFromTemplateText("cell A1 1\n", "t.template"); }), "t.template:1: a 'sheet' line must come first");
    EXPECT_EQ(raised([] { BuildFromTemplateText("sheet S\ncell A1 \"open\n", "t.template"); }), "t.template:2: a quoted text is not closed");
    EXPECT_EQ(raised([] { BuildFromTemplateText("sheet S\ncell A1 =SUM(\n", "t.template"); }).rfind("t.template:2: ", 0), 0u);
    EXPECT_EQ(raised([] { BuildFromTemplateText("# nothing\n", "t.template"); }), "t.template: the template has no sheet");
}

// This text uses every kind of directive once. "active" marks the sheet named last, a quoted value
// stays text, 1,234 is read with its thousands separator, and doubled quotes inside quotes stand
// for one quote.
TEST(WorkbookTemplates, TemplateTextBuildsWhatItSays) {
    auto wb = BuildFromTemplateText(
        "sheet First\n"
        "sheet Second Sheet\n"
        "active\n"
        "cell A1 \"0042\"\n"
        "cell A2 1,234\n"
        "cell A3 =A2*2\n"
        "cell A4 \"He said \"\"hi\"\"\"\n"
        "format A1:B2 bold fill=#FFFF99 border=outline:medium:#FF0000 numfmt=\"0.00\" align=right indent=1\n"
        "column B:C width 20 hidden\n"
        "row 2 height 18\n"
        "name sheet Local A1\n"
        "name Global A1:B2\n"
        "break 10\n"
        "protect\n",
        "inline");
    auto ws = wb->ActiveSheet();
    EXPECT_EQ(ws->Name(), "Second Sheet");
    EXPECT_EQ(ws->Range("A1").Value(), Variant("0042"));
    // A2 was read as 1234, so A3 computes 1234 * 2 = 2468.
    EXPECT_EQ(ws->Range("A3").Value(), Variant(2468.0));
    EXPECT_EQ(ws->Range("A4").Value(), Variant("He said \"hi\""));
    EXPECT_TRUE(ws->Range("B2").Font().Bold());
    // Color keeps red in the low byte, so #RRGGBB comes back with its bytes reversed. The border
    // color #FF0000 reads back as 0x0000FF in the same way.
    EXPECT_EQ(ws->Range("B2").Interior().Color(), 0x99FFFF);
    EXPECT_EQ(ws->Range("B2").Borders(xl::EdgeRight).Weight(), xl::Medium);
    EXPECT_EQ(ws->Range("B2").Borders(xl::EdgeRight).Color(), 0x0000FF);
    // An outline border draws only the outer edges of A1:B2. B2's right edge lies on the outline
    // and gets the medium line, while its left edge lies inside the block and has none.
    EXPECT_EQ(ws->Range("B2").Borders(xl::EdgeLeft).LineStyle(), xl::LineStyleNone);
    EXPECT_EQ(ws->Range("A1").IndentLevel(), 1);
    EXPECT_TRUE(ws->Columns(3).Hidden());
    EXPECT_DOUBLE_EQ(ws->Range("A2").RowHeight(), 18);
    // Of the two names, the sheet's Names lists one. Global still resolves through Range, as the
    // next line shows.
    EXPECT_EQ(ws->Names().size(), 1u);
    EXPECT_EQ(ws->Range("Global").Address(), "$A$1:$B$2");
    EXPECT_EQ(ws->HPageBreaks(), (std::vector<int32_t>{10}));
    EXPECT_TRUE(ws->ProtectContents());
}

// The input file was written by another spreadsheet program. It has two sheets, a defined name, a
// bold heading, a boolean and a formula stored with its result.
TEST(WorkbookInput, ReadsWhatLibreOfficeWrote) {
    auto wb = Workbook::open(wbtest::fixture("libreoffice-sales.xlsx"));
    EXPECT_EQ(wb->WorksheetCount(), 2);
    auto ws = wb->Worksheets(1);
    EXPECT_EQ(ws->Name(), "Sales");
    EXPECT_TRUE(ws->Visible());
    EXPECT_EQ(ws->UsedRange().Address(), "$A$1:$D$4");
    // Dates are told from numbers by their format.
    EXPECT_EQ(ws->Range("A2").Value(), Variant(basic::DateSerial(2004, 3, 15)));
    EXPECT_EQ(ws->Range("C2").Value(), Variant(1234.5));
    EXPECT_EQ(ws->Range("C2").Text(), "1,234.50");
    // Text that looks like a number stays text.
    EXPECT_EQ(ws->Range("B3").Value(), Variant("00123"));
    EXPECT_EQ(ws->Range("D2").Value(), Variant(true));
    EXPECT_EQ(ws->Range("C4").Formula(), "=SUM(C2:C3)");
    // C4's value is read straight from the file, because A4 is empty and the engine has not been
    // asked to compute anything.
    EXPECT_EQ(ws->Range("C4").Value(), Variant(1214.25));
    EXPECT_EQ(ws->Range("Total_Sales").Address(), "$C$4");
    EXPECT_TRUE(ws->Range("A1").Font().Bold());
    EXPECT_TRUE(ws->Range("A4").Value().isEmpty());
}

// A Save with no edits writes back every listed part byte for byte as it was read, so nothing is
// regenerated from the engine's own model.
TEST(WorkbookInput, SavingUnchangedKeepsEveryPartByteForByte) {
    std::string path = copyFixture("libreoffice-sales.xlsx", "unchanged.xlsx");
    auto wb = Workbook::open(path);
    wb->Save();
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                             "xl/styles.xml", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml",
                             "xl/worksheets/sheet2.xml", "docProps/core.xml", "docProps/app.xml"})
        EXPECT_EQ(wbtest::partOf(path, part), wbtest::partOf(wbtest::fixture("libreoffice-sales.xlsx"), part)) << part;
}

TEST(WorkbookInput, WriteBackInPlaceLeavesUntouchedPartsAlone) {
    std::string path = copyFixture("libreoffice-sales.xlsx", "write-back.xlsx");
    std::string original = wbtest::fixture("libreoffice-sales.xlsx");
    {
        auto wb = Workbook::open(path);
        auto ws = wb->Worksheets(1);
        ws->Cells(2, 5).setValue("Import Successful");
        // After the edit and the new sheet, the parts the change does not reach (the second sheet,
        // styles, document properties, root relationships) must still match the original bytes.
        auto results = wb->AddWorksheet(wb->Worksheets(wb->WorksheetCount()), "Import Results");
        results->Cells(1, 1).setValue("Customer Name");
        results->Cells(2, 4).setValue(1214.25);
        // Activating Sales before saving makes it the active sheet stored in the file, which the
        // reopened workbook reports below.
        ws->Activate();
        wb->Save();
    }
    for (const char* part : {"xl/worksheets/sheet2.xml", "xl/styles.xml", "docProps/core.xml", "docProps/app.xml", "_rels/.rels"})
        EXPECT_EQ(wbtest::partOf(path, part), wbtest::partOf(original, part)) << part;
    auto back = Workbook::open(path);
    EXPECT_EQ(back->WorksheetCount(), 3);
    auto ws = back->Worksheets("Sales");
    EXPECT_EQ(ws->Range("E2").Value(), Variant("Import Successful"));
    EXPECT_EQ(ws->Range("B2").Value(), Variant("Acme Lumber"));
    EXPECT_EQ(ws->Range("A2").Value(), Variant(basic::DateSerial(2004, 3, 15)));
    EXPECT_EQ(ws->Range("C4").Formula(), "=SUM(C2:C3)");
    EXPECT_EQ(back->Worksheets("Notes")->Range("B1").Value(), Variant(42.0));
    // The lookup uses a different letter case from the name the sheet was given, so finding it
    // shows that sheet names match without regard to case.
    EXPECT_EQ(back->Worksheets("import results")->Range("A1").Value(), Variant("Customer Name"));
    EXPECT_EQ(back->ActiveSheet()->Name(), "Sales");
    EXPECT_EQ(ws->Range("Total_Sales").Address(), "$C$4");
}

TEST(WorkbookInput, TellsFilesByTheirContentAndRefusesStrangeOnes) {
    // Kept apart from the files the engine writes, which another test opens in LibreOffice.
    fs::create_directories(wbtest::scratch() / "refused");
    // Every file of this test goes into its own "refused" folder, apart from the output folder.
    auto out = [](const std::string& name) { return (wbtest::scratch() / "refused" / name).string(); };
    // An old binary workbook under a new name is read as what it is.
    std::string disguised = out("disguised.xlsx");
    fs::copy_file(wbtest::fixture("xls-feed.xls"), disguised, fs::copy_options::overwrite_existing);
    // The file is read by its content, whatever its extension, and the non-ASCII text in the old
    // binary format comes back intact.
    EXPECT_EQ(Workbook::open(disguised)->Worksheets(1)->Range("B2").Value(), Variant("Acme Lumber & Sons – Zürich"));
    // A compound file's header with nothing behind it.
    std::string empty = out("old.xls");
    {
        std::ofstream f(empty, std::ios::binary);
        // The eight signature bytes are followed by 504 zero bytes, 512 bytes in all: a header
        // with no content behind it.
        const unsigned char ole[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
        f.write(reinterpret_cast<const char*>(ole), 8);
        f << std::string(504, '\0');
    }
    // rfind(prefix, 0) == 0 tests that the message starts with the prefix; anything after it is
    // not checked.
    EXPECT_EQ(raised([&] { Workbook::open(empty); }).rfind("The workbook \"" + empty + "\" cannot be opened: the file is damaged", 0), 0u);
    EXPECT_NE(raised([&] { Workbook::open(out("no-such-file.xlsx")); }).find("Cannot find the file"), std::string::npos);
    std::string text = out("text.xls");
    std::ofstream(text) << "not a workbook";
    // Plain text under a workbook extension matches no known format and is refused with its own
    // message, which differs from the message for a damaged file.
    EXPECT_NE(raised([&] { Workbook::open(text); }).find("not a workbook this program can read"), std::string::npos);
}

TEST(WorkbookInput, SaveAsNamesAndFailures) {
    auto wb = Workbook::create();
    wb->Worksheets(1)->Range("A1").setValue(1.0);
    // A name with no extension gets .xlsx added, both on disk and in Name.
    wb->SaveAs(wbtest::out("bare-name"));
    EXPECT_EQ(wb->Name(), "bare-name.xlsx");
    EXPECT_TRUE(fs::exists(wbtest::out("bare-name.xlsx")));
    // Saving to the old binary format is refused, and the message points to .xlsx.
    EXPECT_NE(raised([&] { wb->SaveAs(wbtest::out("legacy.xls")); }).find(".xlsx"), std::string::npos);
    EXPECT_NE(raised([&] { wb->SaveAs("/no/such/folder/x.xlsx"); }).find("Cannot save"), std::string::npos);
    // A file marked read-only is not replaced.
    std::string locked = wbtest::out("read-only.xlsx");
    wb->SaveAs(locked);
    // With every write bit cleared, a Save to this path must raise, with a message that mentions
    // read-only.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_NE(raised([&] { wb->Save(); }).find("read-only"), std::string::npos);
    // The owner's write bit is given back so later runs can overwrite or remove the file. The
    // SaveAs that follows moves the workbook's path back to bare-name.xlsx.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
    wb->SaveAs(wbtest::out("bare-name.xlsx"));
    // Saving again over the same file works (nothing holds it open).
    wb->Worksheets(1)->Range("A2").setValue(2.0);
    wb->Save();
    EXPECT_EQ(Workbook::open(wbtest::out("bare-name.xlsx"))->Worksheets(1)->Range("A2").Value(), Variant(2.0));
}

// A save that fails says the system's reason, and the file saved before stays whole: a full
// disk as a file-size limit gives it (writing past the limit fails with EFBIG, as a full disk
// fails with ENOSPC: in the middle of the file), a folder that is not there.
TEST(WorkbookInput, AFailedSaveSaysTheSystemsReasonAndKeepsTheFileSavedBefore) {
    // The folder is emptied first so the leftover check below sees only files from this run.
    const fs::path dir = wbtest::out("failed-saves");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string older = (dir / "report.xlsx").string();
    {
        auto wb = Workbook::create();
        wb->Worksheets(1)->Range("A1").setValue(Variant("older"));
        wb->SaveAs(older);
    }
    const std::string olderBytes = testsupport::ReadFileText(older);
    // A workbook well past the limit however it compresses.
    auto newer = Workbook::create();
    // Each row gets a text that varies from row to row, so the saved file stays far above the size
    // limit.
    for (int r = 1; r <= 2000; ++r) newer->Worksheets(1)->Cells(r, 1).setValue(Variant("row " + std::to_string(r * 7919 % 10007)));
    struct Case { const char* name; std::string target; rlim_t fileSizeLimit; int error; };
    // The first case replaces an existing file under a 4096-byte size limit and expects EFBIG. The
    // second aims at a folder that does not exist, with no size limit, and expects ENOENT.
    const Case cases[] = {
        {"past a file-size limit", older, 4096, EFBIG},
        {"into a missing folder", (dir / "missing" / "report.xlsx").string(), RLIM_INFINITY, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size limit is set in a child process because setting the hard limit too cannot be
        // undone without privilege; the test process would otherwise keep the limit.
        const auto child = wbtest::RunInChild([&]() -> std::string {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
            // If the limit cannot be set, the report is "no limit", which fails the message check
            // instead of passing without a limit in place.
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
            return raised([&] { newer->SaveAs(c.target); });
        });
        ASSERT_TRUE(child.clean()) << child.describe();
        // The message gives the full target path and then the system's text for the error code,
        // ending with a period.
        EXPECT_EQ(child.report, "Cannot save the workbook \"" + c.target + "\": " + std::strerror(c.error) + ".");
        EXPECT_EQ(testsupport::ReadFileText(older), olderBytes);
        std::vector<std::string> left;
        // The walk covers every file and folder under dir. Only report.xlsx may remain: no partly
        // written file, and no "missing" folder created on the way.
        for (const auto& entry : fs::recursive_directory_iterator(dir)) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"report.xlsx"});
    }
    // The older file is read from disk after both failed saves, so its cell value confirms that
    // file is still whole.
    EXPECT_EQ(basic::CStr(Workbook::open(older)->Worksheets(1)->Range("A1").Value()), "older");
}

TEST(WorkbookInput, AStaleCalculationChainIsDroppedWhenCellsChange) {
    std::string path = wbtest::out("calc-chain.xlsx");
    {
        auto wb = Workbook::create();
        wb->Worksheets(1)->Range("A2").setFormula("=1+1");
        wb->SaveAs(path);
    }
    // What a spreadsheet program adds: a chain part, its relationship and content type.
    rewritePackage(path, [](std::map<std::string, std::string>& p) {
        p["xl/calcChain.xml"] = R"(<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="A2" i="1"/></calcChain>)";
        auto& rels = p["xl/_rels/workbook.xml.rels"];
        rels.insert(rels.rfind("</Relationships>"),
                    R"(<Relationship Id="rId99" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>)");
        auto& types = p["[Content_Types].xml"];
        types.insert(types.rfind("</Types>"),
                     R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)");
    });
    auto wb = Workbook::open(path);
    // Inserting row 1 moves the formula from A2 to A3, so a chain that names A2 is out of date.
    // The save must drop the chain part, its relationship and its content type together.
    wb->Worksheets(1)->Rows(1).Insert();
    wb->Save();
    EXPECT_EQ(wbtest::partOf(path, "xl/calcChain.xml"), "<missing>");
    EXPECT_EQ(wbtest::partOf(path, "xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
    EXPECT_EQ(wbtest::partOf(path, "[Content_Types].xml").find("calcChain"), std::string::npos);
    // The formula moved to A3 still gives 1 + 1 = 2 after the reload.
    EXPECT_EQ(Workbook::open(path)->Worksheets(1)->Range("A3").Value(), Variant(2.0));
}

TEST(WorkbookInput, DatesOfThe1904DateSystem) {
    std::string path = wbtest::out("date1904.xlsx");
    {
        auto wb = Workbook::create();
        auto ws = wb->Worksheets(1);
        ws->Range("A1").setValue(0.0);
        ws->Range("A1").setNumberFormat("m/d/yyyy");
        wb->SaveAs(path);
    }
    rewritePackage(path, [](std::map<std::string, std::string>& p) {
        auto& wbXml = p["xl/workbook.xml"];
        // 13 is the length of "<workbookPr/>". This expects the engine to write that empty
        // element. If it did not, find would return npos and replace would throw.
        wbXml.replace(wbXml.find("<workbookPr/>"), 13, "<workbookPr date1904=\"1\"/>");
    });
    auto wb = Workbook::open(path);
    auto ws = wb->Worksheets(1);
    // Serial 0 under a date format reads as the first day of the 1904 system, in the value model's
    // terms.
    EXPECT_EQ(ws->Range("A1").Value(), Variant(basic::DateSerial(1904, 1, 1)));
    EXPECT_EQ(ws->Range("A1").Text(), "1/1/1904");
    ws->Range("A2").setValue(basic::DateSerial(2004, 3, 15));
    EXPECT_EQ(ws->Range("A2").Value(), Variant(basic::DateSerial(2004, 3, 15)));
    // Value gives the date as the value model counts it. Value2 gives the serial as stored under
    // the 1904 system, which is lower by the fixed offset in the assertion.
    EXPECT_EQ(ws->Range("A2").Value2(), Variant(basic::DateSerial(2004, 3, 15).serial() - 1462));
}

TEST(WorkbookInput, ReadsWhatOtherWritersPutInCells) {
    std::string path = wbtest::out("other-writer.xlsx");
    {
        auto wb = Workbook::create();
        wb->Worksheets(1)->Range("A1").setValue(1.0);
        wb->SaveAs(path);
    }
    // Inline strings, cells without addresses, a shared formula, cached results of a text
    // formula, an error, a function this engine does not know, and an ISO date cell.
    rewritePackage(path, [](std::map<std::string, std::string>& p) {
        // The c element with no r attribute follows B2, so it is read as C2. C4 and C5 carry only
        // the shared index and get their text from C3's master formula.
        p["xl/worksheets/sheet1.xml"] =
            R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
            R"(<row r="2"><c r="B2" t="inlineStr"><is><t>Inline</t></is></c><c t="inlineStr"><is><r><t>Rich </t></r><r><t>text</t></r></is></c></row>)"
            R"(<row r="3"><c r="B3"><v>10</v></c><c r="C3"><f t="shared" ref="C3:C5" si="0">B3*2</f><v>20</v></c></row>)"
            R"(<row r="4"><c r="B4"><v>11</v></c><c r="C4"><f t="shared" si="0"/><v>22</v></c></row>)"
            R"(<row r="5"><c r="B5"><v>12</v></c><c r="C5"><f t="shared" si="0"/><v>24</v></c></row>)"
            R"(<row r="6"><c r="B6" t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c r="C6" t="e"><v>#N/A</v></c>)"
            R"(<c r="D6"><f>NOSUCHFUNCTION(B3)</f><v>99</v></c><c r="E6" t="d"><v>2004-03-15T00:00:00</v></c></row>)"
            R"(<row r="7"><c r="B7"><f>IFERROR(NOSUCHFUNCTION(B3),0)</f><v>77</v></c><c r="C7"><f>B7+D6</f><v>176</v></c></row>)"
            R"(</sheetData></worksheet>)";
    });
    auto wb = Workbook::open(path);
    auto ws = wb->Worksheets(1);
    EXPECT_EQ(ws->Range("B2").Value(), Variant("Inline"));
    EXPECT_EQ(ws->Range("C2").Value(), Variant("Rich text"));
    // C5 lies two rows below the master C3, so B3*2 shifts to B5*2.
    EXPECT_EQ(ws->Range("C5").Formula(), "=B5*2");
    EXPECT_EQ(ws->Range("C5").Value(), Variant(24.0));
    EXPECT_EQ(ws->Range("B6").Value(), Variant("ab"));
    EXPECT_EQ(ws->Range("C6").Text(), "#N/A");
    // NOSUCHFUNCTION cannot be computed, so D6 keeps the 99 the file stored.
    EXPECT_EQ(ws->Range("D6").Value(), Variant(99.0));
    // The t="d" cell holds an ISO date text, which is turned into the model's date serial.
    EXPECT_EQ(ws->Range("E6").Value2(), Variant(basic::DateSerial(2004, 3, 15).serial()));
    EXPECT_EQ(ws->UsedRange().Address(), "$B$2:$E$7");
    // After an edit formulas are computed again; one that calls a function this engine does
    // not know keeps the file's value, also inside IFERROR, and formulas that use it compute
    // with that value.
    ws->Range("B5").setValue(50.0);
    EXPECT_EQ(ws->Range("C5").Value(), Variant(100.0));
    EXPECT_EQ(ws->Range("D6").Value(), Variant(99.0));
    EXPECT_EQ(ws->Range("B7").Value(), Variant(77.0));
    EXPECT_EQ(ws->Range("C7").Value(), Variant(176.0));
    ws->Range("E7").setFormula("=D6+B7+C5");
    EXPECT_EQ(ws->Range("E7").Value(), Variant(276.0));
}

TEST(WorkbookInput, PrefixedElementsAreReadAndWrittenBack) {
    std::string path = wbtest::out("prefixed.xlsx");
    {
        auto wb = Workbook::create();
        wb->Worksheets(1)->Range("A1").setValue(1.0);
        wb->SaveAs(path);
    }
    rewritePackage(path, [](std::map<std::string, std::string>& p) {
        // Every element carries an x: prefix bound to the spreadsheet namespace, with no default
        // namespace. Reading the cells shows elements are matched by namespace, not by literal
        // name.
        p["xl/worksheets/sheet1.xml"] =
            R"(<?xml version="1.0" encoding="UTF-8"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
            R"(<x:sheetData><x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>Prefixed</x:t></x:is></x:c><x:c r="B1"><x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>)";
    });
    {
        auto wb = Workbook::open(path);
        auto ws = wb->Worksheets(1);
        EXPECT_EQ(ws->Range("A1").Value(), Variant("Prefixed"));
        EXPECT_EQ(ws->Range("B1").Value(), Variant(7.0));
        // The inner scope edits and saves. The reopened workbook below must show both the prefixed
        // cell and the new one.
        ws->Range("C1").setValue("Import Successful");
        wb->Save();
    }
    auto wb = Workbook::open(path);
    auto ws = wb->Worksheets(1);
    EXPECT_EQ(ws->Range("A1").Value(), Variant("Prefixed"));
    EXPECT_EQ(ws->Range("C1").Value(), Variant("Import Successful"));
}

TEST(WorkbookInput, ChartSheetsAreNoWorksheetsAndKeepTheirNames) {
    std::string path = wbtest::out("chart-sheet.xlsx");
    {
        auto wb = Workbook::create();
        wb->Worksheets(1)->setName("Data");
        wb->Worksheets(1)->Range("A1").setValue(5.0);
        wb->SaveAs(path);
    }
    // A chart sheet as the first tab, the way a spreadsheet program stores one.
    const std::string chart =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<chartsheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetViews><sheetView workbookViewId="0"/></sheetViews></chartsheet>)";
    // The chart's sheet entry is inserted before the first existing sheet element, which makes it
    // the first tab.
    rewritePackage(path, [&](std::map<std::string, std::string>& p) {
        p["xl/chartsheets/sheet9.xml"] = chart;
        auto& rels = p["xl/_rels/workbook.xml.rels"];
        rels.insert(rels.rfind("</Relationships>"),
                    R"(<Relationship Id="rId99" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet9.xml"/>)");
        auto& types = p["[Content_Types].xml"];
        types.insert(types.rfind("</Types>"),
                     R"(<Override PartName="/xl/chartsheets/sheet9.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml"/>)");
        auto& book = p["xl/workbook.xml"];
        auto at = book.find("<sheet ");
        // An ASSERT inside this lambda returns only from the lambda. rewritePackage then goes on
        // with the parts as they stand, and the failure is still recorded.
        ASSERT_NE(at, std::string::npos) << book;
        book.insert(at, R"(<sheet name="Sales Chart" sheetId="99" r:id="rId99"/>)");
    });
    auto wb = Workbook::open(path);
    // Worksheets and WorksheetCount skip the chart sheet. Sheets and SheetsCount include it, in
    // tab order.
    EXPECT_EQ(wb->WorksheetCount(), 1);
    EXPECT_EQ(wb->Worksheets(1)->Name(), "Data");
    // The first tab is the chart, and says so.
    EXPECT_EQ(wb->SheetsCount(), 2);
    EXPECT_TRUE(wb->Sheets(1)->isChart());
    EXPECT_EQ(wb->Sheets(1)->Name(), "Sales Chart");
    EXPECT_FALSE(wb->Sheets(2)->isChart());
    EXPECT_THROW(wb->Sheets(3), basic::Error);
    EXPECT_EQ(wb->findWorksheet("sales chart"), nullptr);
    EXPECT_NE(wb->findWorksheet("DATA"), nullptr);
    EXPECT_THROW(wb->Worksheets("Sales Chart"), basic::Error);
    // Its name is taken all the same: no worksheet may get it, in any case.
    EXPECT_THROW(wb->AddWorksheet(nullptr, "SALES CHART"), basic::Error);
    EXPECT_THROW(wb->Worksheets(1)->setName("sales chart"), basic::Error);
    wb->AddWorksheet(nullptr, "Import Results")->Range("A1").setValue("Customer Name");
    wb->Save();
    // The chart sheet part is carried through the save unchanged, byte for byte.
    EXPECT_EQ(wbtest::partOf(path, "xl/chartsheets/sheet9.xml"), chart);
    auto again = Workbook::open(path);
    EXPECT_EQ(again->WorksheetCount(), 2);
    EXPECT_EQ(again->Worksheets("import results")->Range("A1").Value(), Variant("Customer Name"));
    EXPECT_NE(wbtest::partOf(path, "xl/workbook.xml").find("name=\"Sales Chart\""), std::string::npos);
}

TEST(WorkbookTemplates, TheShippedTemplateSurvivesTheReportEnginesBlockSteps) {
    // The block steps of a report fill, one after another as the engine takes them: make
    // room below the block, copy the block into it, fill the block; at the end delete the
    // spare copy and the spare row under the last filled block.
    Application app;
    auto wb = app.Workbooks().Add(templatePath("PaymentVariance.xlt"));
    auto ws = wb->ActiveSheet();
    auto copyArea = ws->Range("Copy_Area");
    // Block height, first column and width all come from Copy_Area, so the steps follow the
    // template's layout.
    const int h = copyArea.RowsCount(), c = copyArea.Column(), w = copyArea.ColumnsCount();
    // Returns the block of Copy_Area's shape whose top row is row.
    auto block = [&](int row) { return ws->Range(ws->Cells(row, c), ws->Cells(row + h - 1, c + w - 1)); };
    int row = ws->Range("Customer_Area").Row();
    const double accrued[] = {100, 250.5, 49.5, 1000};
    // Each pass makes room under the current block, copies it into that room with its formats and
    // formulas, fills the current block, and moves down. After four one-row blocks from row 4, row
    // is 8.
    for (double a : accrued) {
        block(row + h).Insert(xl::Down);          // InsertRange
        block(row).Copy(block(row + h));           // CopyRange
        ws->Cells(row, 1).setValue(Variant("C" + std::to_string(row)));
        ws->Cells(row, 4).setValue(basic::Currency::fromDouble(a));
        ws->Cells(row, 5).setValue(basic::Currency::fromDouble(a / 2));
        row += h;
    }
    // Both deletes use the same address, because each pulls the next row up. The first removes the
    // copy made in the last pass, the second removes the template's spare row. Each is one row
    // high and wider than tall, so it goes up, and Report_Total lands on row 8.
    block(row).Delete();        // the spare copy
    block(row).Delete();        // the template's spare row below the last filled block
    auto total = ws->Range("Report_Total");
    EXPECT_EQ(total.Row(), 8);
    EXPECT_EQ(ws->Cells(8, 4).Formula(), "=SUM(D4:D7)");
    // 100 + 250.5 + 49.5 + 1000 = 1400. Column E holds the halves, which sum to 700.
    EXPECT_EQ(ws->Cells(8, 4).Value(), Variant(1400.0));
    EXPECT_EQ(ws->Cells(8, 5).Value(), Variant(700.0));
    EXPECT_EQ(ws->Cells(8, 6).Formula(), "=SUM(F4:F7)");
    EXPECT_EQ(ws->Cells(7, 1).Value(), Variant("C7"));
    EXPECT_EQ(ws->Cells(8, 2).Value(), Variant("Total"));
    // Row 7 got its cells by copy from the block above, so it carries row 4's number format.
    EXPECT_EQ(ws->Cells(7, 4).NumberFormat(), ws->Cells(4, 4).NumberFormat());
}

TEST(WorkbookInput, FormulasLibreOfficeComputedKeepTheirValues) {
    // Made with LibreOffice from libreoffice-cached.fods: functions this engine does not
    // compute (VLOOKUP, DATE, TEXT) next to one it does.
    std::string path = copyFixture("libreoffice-cached.xlsx", "libreoffice-cached.xlsx");
    auto wb = Workbook::open(path);
    auto ws = wb->Worksheets("lookup");
    EXPECT_EQ(ws->Range("A2").Formula(), "=VLOOKUP(\"Key\",A1:B1,2,0)");
    EXPECT_EQ(ws->Range("A2").Value(), Variant(10.0));
    EXPECT_EQ(ws->Range("B2").Value(), Variant(20.0));
    EXPECT_EQ(ws->Range("A3").Value(), Variant(basic::DateSerial(2004, 3, 15)));  // a date by its format
    EXPECT_EQ(ws->Range("B3").Value(), Variant("10.00"));
    EXPECT_EQ(ws->UsedRange().Address(), "$A$1:$B$3");
    // After an edit the engine computes what it can. The others keep the file's values while
    // their inputs stand (DATE has none); those whose input changed give #N/A, and the saved
    // file asks for a recalculation on opening.
    ws->Range("B1").setValue(7.0);
    // B2 is a function the engine computes, so it follows B1 at once.
    EXPECT_EQ(ws->Range("B2").Value(), Variant(14.0));
    // Values the engine cannot compute become #N/A once their inputs change, rather than keeping a
    // result that no longer holds.
    EXPECT_EQ(ws->Range("A2").Value(), formula::makeError(formula::ErrorCode::NA));
    EXPECT_EQ(ws->Range("B3").Value(), formula::makeError(formula::ErrorCode::NA));
    EXPECT_EQ(ws->Range("A3").Value(), Variant(basic::DateSerial(2004, 3, 15)));
    wb->Save();
    auto xml = wbtest::partOf(path, "xl/worksheets/sheet1.xml");
    // The saved sheet holds the new value and the unchanged formula text. fullCalcOnLoad asks the
    // next reader to compute everything again.
    EXPECT_NE(xml.find("<v>14</v>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("VLOOKUP"), std::string::npos) << xml;
    EXPECT_NE(wbtest::partOf(path, "xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
    // Reopened, the stale cell still reads #N/A; the saved file does not bring the old value back.
    EXPECT_EQ(Workbook::open(path)->Worksheets(1)->Range("A2").Value(), formula::makeError(formula::ErrorCode::NA));
}

TEST(WorkbookInput, ForeignValuesGoStaleOnceTheirInputsChange) {
    // NOSUCHFUNCTION stands for any function this engine does not compute: its cells carry
    // the values another program computed.
    std::string path = wbtest::out("foreign-values.xlsx");
    {
        auto wb = Workbook::create();
        wb->Worksheets(1)->setName("Main");
        wb->AddWorksheet(nullptr, "Data")->Range("A1").setValue(1.0);
        wb->AddName("Rate", "=Data!$A$2");
        wb->SaveAs(path);
    }
    rewritePackage(path, [](std::map<std::string, std::string>& p) {
        p["xl/worksheets/sheet1.xml"] =
            R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
            R"(<row r="1"><c r="X1"><v>1</v></c></row>)"
            R"(<row r="3"><c r="B3"><v>10</v></c><c r="C3"><f>B3*2</f><v>20</v></c></row>)"
            R"(<row r="6"><c r="D6"><f>NOSUCHFUNCTION(B3)</f><v>99</v></c><c r="E6"><f>D6+1</f><v>100</v></c>)"
            R"(<c r="F6"><f>NOSUCHFUNCTION(Data!A1)</f><v>5</v></c><c r="G6"><f>NOSUCHFUNCTION(Rate)</f><v>3</v></c>)"
            R"(<c r="H6"><f>NOSUCHFUNCTION(C3)</f><v>42</v></c><c r="I6"><f>NOSUCHFUNCTION(X1:X5)</f><v>1</v></c>)"
            R"(<c r="J6"><f>NOSUCHFUNCTION($Z$1)</f><v>7</v></c><c r="K6"><f>NOSUCHFUNCTION(Z1)</f><v>8</v></c></row>)"
            R"(</sheetData></worksheet>)";
    });
    auto wb = Workbook::open(path);
    auto ws = wb->Worksheets("Main");
    const Variant na = formula::makeError(formula::ErrorCode::NA);
    // Reads a cell's value from Main.
    auto at = [&](const char* cell) { return ws->Range(cell).Value(); };

    // Edits that touch no input leave every value standing, moves included.
    ws->Range("A20").setValue(1.0);
    ws->Rows(50).Insert();
    // The absolute $Z$1 reads the same cell from any place, so the copy keeps the stored 7 as a
    // valid value.
    ws->Range("J6").Copy(ws->Range("J7"));  // reads $Z$1 from anywhere
    for (const char* cell : {"D6", "F6", "G6", "H6", "I6", "J6", "J7", "K6"}) EXPECT_NE(at(cell), na) << cell;
    EXPECT_EQ(at("J7"), Variant(7.0));
    // The relative Z1 shifts to Z3 in K8, a different input, so the copy's value is #N/A while K6
    // keeps its 8.
    ws->Range("K6").Copy(ws->Range("K8"));  // now reads Z3
    EXPECT_EQ(at("K8"), na);
    EXPECT_EQ(at("K6"), Variant(8.0));

    // A changed input, directly or through another formula: #N/A, and formulas that use the
    // value spread it.
    ws->Range("B3").setValue(11.0);
    EXPECT_EQ(at("D6"), na);
    EXPECT_EQ(at("E6"), na);
    EXPECT_EQ(at("H6"), na);
    EXPECT_EQ(at("C3"), Variant(22.0));
    EXPECT_EQ(at("F6"), Variant(5.0));
    EXPECT_EQ(at("G6"), Variant(3.0));
    // F6 reads Data!A1 and goes stale. G6 reads Rate, which still points to A2, so it keeps 3.
    wb->Worksheets("Data")->Range("A1").setValue(2.0);
    EXPECT_EQ(at("F6"), na);
    EXPECT_EQ(at("G6"), Variant(3.0));
    // Pointing Rate at another cell changes G6's input even though no cell was written.
    wb->AddName("Rate", "=Data!$A$3");
    EXPECT_EQ(at("G6"), na);
    // A row inserted inside the range it reads changes what the range holds.
    EXPECT_EQ(at("I6"), Variant(1.0));
    // Row 2 falls inside X1:X5, which grows to X1:X6 and moves with I6 down to I7. J6 moves to J7,
    // and its $Z$1 lies above the insert, so its input stays and so does its value.
    ws->Rows(2).Insert();
    EXPECT_EQ(ws->Range("I7").Formula(), "=NOSUCHFUNCTION(X1:X6)");
    EXPECT_EQ(ws->Range("I7").Value(), na);
    EXPECT_EQ(ws->Range("J7").Value(), Variant(7.0));

    // The file keeps the formulas, says the values no longer stand and asks for a full
    // recalculation; opened again, the values stay unusable.
    wb->Save();
    EXPECT_NE(wbtest::partOf(path, "xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
    auto reopened = Workbook::open(path);
    auto again = reopened->Worksheets("Main");
    // D6 moved to D7 with the insert, and its reference followed B3 to B4.
    EXPECT_EQ(again->Range("D7").Formula(), "=NOSUCHFUNCTION(B4)");
    EXPECT_EQ(again->Range("D7").Value(), na);
    EXPECT_EQ(again->Range("J7").Value(), Variant(7.0));
}

TEST(WorkbookInput, DatesBeforeMarch1900KeepTheFilesLeapDay) {
    // The file format's 1900 date system counts a 29 February 1900 (serial 60): before
    // 1 March 1900 its serials run one behind the value model's, from then on they agree.
    std::string path = wbtest::out("early-dates.xlsx");
    struct Case {
        int year, month, day;
        const char* serial;  // in the file
        const char* text;    // as "m/d/yyyy" shows it
    };
    // Before the first day of March the file's serial is the model's plus one. From that day on
    // they agree, so 61 is the first serial the two counts share.
    const Case cases[] = {
        {1900, 1, 1, "1", "1/1/1900"},      {1900, 1, 15, "15", "1/15/1900"},   {1900, 2, 28, "59", "2/28/1900"},
        {1900, 3, 1, "61", "3/1/1900"},     {2004, 3, 15, "38061", "3/15/2004"},
    };
    {
        auto wb = Workbook::create();
        auto ws = wb->Worksheets(1);
        int row = 1;
        for (const auto& c : cases) {
            ws->Cells(row, 1).setValue(basic::DateSerial(c.year, c.month, c.day));
            // Text typed in m/d/yyyy form is read as a date, the way a user's entry would be.
            ws->Cells(row, 2).setValue(Variant(c.text));  // typed as a user types it
            ++row;
        }
        // A2 + 1 is computed on the model's serial and is shown as the next day, with no effect
        // from the file's leap day.
        ws->Range("C2").setFormula("=A2+1");
        ws->Range("C2").setNumberFormat("m/d/yyyy");
        row = 1;
        for (const auto& c : cases) {
            EXPECT_EQ(ws->Cells(row, 1).Value(), Variant(basic::DateSerial(c.year, c.month, c.day))) << c.text;
            EXPECT_EQ(ws->Cells(row, 1).Text(), c.text);
            EXPECT_EQ(ws->Cells(row, 2).Value(), Variant(basic::DateSerial(c.year, c.month, c.day))) << c.text;
            ++row;
        }
        EXPECT_EQ(ws->Range("C2").Text(), "1/16/1900");
        wb->SaveAs(path);
    }
    auto xml = wbtest::partOf(path, "xl/worksheets/sheet1.xml");
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string cell = "<c r=\"A" + std::to_string(i + 1) + "\"";
        auto at = xml.find(cell);
        ASSERT_NE(at, std::string::npos) << cell;
        // The value's text is read from just after the 3-character "<v>". Its expected length plus
        // 4 takes in the closing "</v>", so a longer serial with the same leading digits would not
        // pass.
        EXPECT_EQ(xml.substr(xml.find("<v>", at) + 3, std::strlen(cases[i].serial) + 4), std::string(cases[i].serial) + "</v>")
            << cases[i].text;
    }
    // Read back, and read as another program wrote it: 15 is 15 January 1900; 60, the day
    // that never was, reads as 28 February.
    rewritePackage(path, [](std::map<std::string, std::string>& p) {
        auto& sheet = p["xl/worksheets/sheet1.xml"];
        sheet.insert(sheet.find("</sheetData>"),
                     R"(<row r="20"><c r="A20" t="d"><v>1900-01-15T00:00:00</v></c><c r="B20"><v>60</v></c></row>)");
    });
    auto wb = Workbook::open(path);
    auto ws = wb->Worksheets(1);
    int row = 1;
    for (const auto& c : cases) EXPECT_EQ(ws->Cells(row++, 1).Value(), Variant(basic::DateSerial(c.year, c.month, c.day))) << c.text;
    // The ISO date text in A20 is turned into serial 15. That is below the leap day, so it is the
    // same in both counts.
    EXPECT_EQ(ws->Range("A20").Value2(), Variant(15.0));
    ws->Range("B20").setNumberFormat("m/d/yyyy");
    // The file's serial 60 has no day in the model. It reads as the same day as serial 59 in the
    // cases above.
    EXPECT_EQ(ws->Range("B20").Value(), Variant(basic::DateSerial(1900, 2, 28)));
}

// A sheet the program left alone whose formulas read one it changed (directly, through another
// formula, or through a name) is written anew with the values computed now: copied, it would
// carry the values of before, which a reader that does not recalculate on opening (this engine
// among them) shows. A sheet that reads nothing changed is still copied as it was.
TEST(WorkbookInput, UneditedSheetsReadingAChangeCarryTheNewValues) {
    const std::string path = wbtest::out("cross-sheet.xlsx");
    {
        auto wb = Workbook::create();
        auto data = wb->Worksheets(1);
        data->setName("Data");
        data->Range("A1").setValue(1.0);
        data->Range("A2").setValue(3.0);
        // Each new sheet is added after the last one: Data, Sums, Named, Apart. So Apart, which
        // reads no other sheet, is written as the fourth sheet part.
        auto sums = wb->AddWorksheet(data, "Sums");
        sums->Range("A1").setFormula("=Data!A1*2");
        sums->Range("A2").setFormula("=A1+1");
        auto named = wb->AddWorksheet(sums, "Named");
        wb->AddName("Rate", "=Data!$A$2");
        named->Range("A1").setFormula("=Rate*10");
        wb->AddWorksheet(named, "Apart")->Range("A1").setFormula("=2+2");
        wb->SaveAs(path);
    }
    const std::string apart = wbtest::partOf(path, "xl/worksheets/sheet4.xml");
    // The stored result of 2 + 2 is in the part. The bytes kept here are compared after the later
    // saves.
    ASSERT_NE(apart.find("<v>4</v>"), std::string::npos) << apart;
    {
        auto wb = Workbook::open(path);
        wb->Worksheets("Data")->Range("A1").setValue(5.0);
        wb->Save();
    }
    {
        auto wb = Workbook::open(path);
        // Only Data was edited, yet Sums was written anew. It shows 5 * 2 = 10 and 10 + 1 = 11 on
        // reading, with no recalculation needed.
        EXPECT_EQ(wb->Worksheets("Sums")->Range("A1").Value(), Variant(10.0));
        EXPECT_EQ(wb->Worksheets("Sums")->Range("A2").Value(), Variant(11.0));
        EXPECT_EQ(wb->Worksheets("Named")->Range("A1").Value(), Variant(30.0));
        // The name now reads another cell: the sheet using it takes its value.
        wb->AddName("Rate", "=Data!$A$1");
        wb->Save();
    }
    auto wb = Workbook::open(path);
    EXPECT_EQ(wb->Worksheets("Named")->Range("A1").Value(), Variant(50.0));
    // Apart reads nothing that changed, so its part is still the bytes from the first save.
    EXPECT_EQ(wbtest::partOf(path, "xl/worksheets/sheet4.xml"), apart);
}

// An unedited sheet reading a changed one is still copied as it was when writing it anew would
// lose something of it: an array formula (the other cells of its range would become constants)
// or the password of its protection.
TEST(WorkbookInput, UneditedSheetsTheWriterCannotCarryOverAreCopied) {
    const std::string path = wbtest::out("cross-sheet-kept.xlsx");
    {
        auto wb = Workbook::create();
        auto data = wb->Worksheets(1);
        data->setName("Data");
        data->Range("A1").setValue(1.0);
        data->Range("A2").setValue(3.0);
        wb->AddWorksheet(data, "Arrays")->Range("A1").setFormula("=Data!A1*10");
        wb->AddWorksheet(wb->Worksheets("Arrays"), "Locked")->Range("A1").setFormula("=Data!A1*2");
        wb->SaveAs(path);
    }
    wbtest::rewritePackage(path, [](std::map<std::string, std::string>& parts) {
        std::string& arrays = parts["xl/worksheets/sheet2.xml"];
        const std::string plain = "<f>Data!A1*10</f><v>10</v></c>";
        ASSERT_NE(arrays.find(plain), std::string::npos) << arrays;
        // The plain formula is replaced by an array formula over A1:A2. Its row is closed and a
        // second row is opened, holding A2's stored result.
        arrays.replace(arrays.find(plain), plain.size(),
                       "<f t=\"array\" ref=\"A1:A2\">Data!A1:A2*10</f><v>10</v></c></row><row r=\"2\"><c r=\"A2\"><v>30</v></c>");
        std::string& locked = parts["xl/worksheets/sheet3.xml"];
        const size_t end = locked.find("</sheetData>");
        ASSERT_NE(end, std::string::npos);
        // 12 is the length of "</sheetData>", so the protection element goes right after it. The
        // hash and salt texts are used only as given.
        locked.insert(end + 12, "<sheetProtection algorithmName=\"SHA-512\" hashValue=\"aGFzaA==\" saltValue=\"c2FsdA==\" "
                                "spinCount=\"100000\" sheet=\"1\" objects=\"1\" scenarios=\"1\"/>");
    });
    const std::string arrays = wbtest::partOf(path, "xl/worksheets/sheet2.xml");
    const std::string locked = wbtest::partOf(path, "xl/worksheets/sheet3.xml");
    {
        auto wb = Workbook::open(path);
        wb->Worksheets("Data")->Range("A1").setValue(5.0);
        wb->Save();
    }
    // Both sheets read Data!A1, which changed, yet their parts come back byte for byte as they
    // were before the save.
    EXPECT_EQ(wbtest::partOf(path, "xl/worksheets/sheet2.xml"), arrays);
    EXPECT_EQ(wbtest::partOf(path, "xl/worksheets/sheet3.xml"), locked);
}
