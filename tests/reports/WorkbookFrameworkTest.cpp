// The per-run workbook state, the worksheet formatting object and the spreadsheet helpers,
// on workbooks of the engine.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/basic/Date.h"
#include "platform/controls/grid/Grid.h"
#include "platform/os/Desktop.h"
#include "platform/workbook/Workbook.h"
#include "reports/ExcelGeneric.h"
#include "reports/clsExcelWorksheetFormat.h"
#include "reports/clsGeneratorState.h"
#include "ReportEngineSupport.h"
#include "platform/workbook/ChildProcess.h"
#include "support/Raised.h"
#include "support/TestFolder.h"
#include "support/WindowTest.h"

namespace fs = std::filesystem;
using basic::Variant;
using testsupport::caught;

namespace {

// Writes a single "x". The tests only need the file to exist.
void touch(const fs::path& p) { std::ofstream(p) << "x"; }

// A sheet whose cell (r, c) holds "r,c" for rows 1 … 20 and columns 1 … 6.
std::shared_ptr<workbook::Worksheet> markedSheet(std::shared_ptr<workbook::Workbook>& book) {
    // The new workbook is handed back through book so the caller keeps holding it while using the
    // returned sheet.
    book = workbook::Workbook::create();
    auto ws = book->Worksheets(1);
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 6; ++c) ws->Cells(r, c).setValue(Variant(std::to_string(r) + "," + std::to_string(c)));
    return ws;
}

// Reads the cell's Value as text with CStr.
std::string text(workbook::Worksheet& ws, int r, int c) { return basic::CStr(ws.Cells(r, c).Value()); }

// A script that runs an action before answering each message box.
class ActingScript : public testsupport::DialogScript {
public:
    // Receives the 1-based number of the box about to be shown. The count is increased before the
    // call, so n == 2 runs just before the second box is answered.
    std::function<void(int)> beforeBox;
    int boxes = 0;
    int messageBox(const std::string& prompt, int style, const std::string& title, QWidget* owner) override {
        if (beforeBox) beforeBox(++boxes);
        return DialogScript::messageBox(prompt, style, title, owner);
    }
};

}  // namespace

// Fixture for tests that answer dialogs through script().
class FrameworkTest : public testsupport::WindowTest {};

// ---- the workbook state ----

TEST(GeneratorState, StartsEmpty) {
    // A fresh state has zero counters, empty dates, a messenger with no messages and no result
    // workbook.
    clsGeneratorState s;
    EXPECT_EQ(s.LastRow(), 0);
    EXPECT_EQ(s.LastColumn(), 0);
    EXPECT_EQ(s.LastStoreRow(), 0);
    EXPECT_EQ(s.LastProductColumn(), 0);
    EXPECT_EQ(s.StartDate(), "");
    EXPECT_EQ(s.EndDate(), "");
    ASSERT_TRUE(s.Messenger());
    EXPECT_EQ(s.Messenger()->MessageCount(), 0);
    EXPECT_FALSE(s.ResultWorkBook());
    s.IncrementLastRow();
    s.IncrementLastColumn();
    EXPECT_EQ(s.LastRow(), 1);
    EXPECT_EQ(s.LastColumn(), 1);
    // At the int32 maximum, the increment raises Overflow instead of wrapping.
    s.setLastRow(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(testsupport::errorNumber([&] { s.IncrementLastRow(); }), basic::err::Overflow);
}

TEST(GeneratorState, TheNewerTwinIsTakenFromVersion12OnWhenItExists) {
    const fs::path dir = testsupport::FreshTestFolder("twin");
    touch(dir / "A.xlt");
    touch(dir / "A.xltx");
    touch(dir / "D.xltx");
    touch(dir / "D.xltxx");
    touch(dir / ".H.xlt");
    touch(dir / ".H.xltx");
    // F.xltx is a folder, so it must not count as F.xlt's twin.
    fs::create_directories(dir / "F.xltx");
    auto p = [&](const char* name) { return (dir / name).string(); };
    struct Case { const char* version; const char* path; const char* expected; };
    // The twin is the given path with "x" appended, and it is taken only from version 12.0 up and
    // only when it is an existing file. So C.xlt (no twin), F.xlt (a folder) and .H.xlt stay as
    // given, and D.xltx goes to D.xltxx. An empty or non-numeric version keeps the path.
    const Case cases[] = {
        {"11.0", "A.xlt", "A.xlt"},      {"12.0", "A.xlt", "A.xltx"},  {"14.0", "A.xlt", "A.xltx"},
        {"16.0", "A.xlt", "A.xltx"},     {"16.0", "C.xlt", "C.xlt"},   {"16.0", "A.xltx", "A.xltx"},
        {"16.0", "D.xltx", "D.xltxx"},   {"16.0", "F.xlt", "F.xlt"},   {"16.0", ".H.xlt", ".H.xlt"},
        {"", "A.xlt", "A.xlt"},          {"abc", "A.xlt", "A.xlt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.path);
        EXPECT_EQ(clsGeneratorState::ResultTemplateName(p(c.path), c.version), p(c.expected));
    }
    // The settings object answers "16.0".
    EXPECT_EQ(clsGeneratorState().ResultTemplateName(p("A.xlt")), p("A.xltx"));
    // A name made of one NUL character comes back unchanged.
    EXPECT_EQ(clsGeneratorState().ResultTemplateName(std::string(1, '\0')), std::string(1, '\0'));
}

TEST(GeneratorState, TheFileWrittenForAChosenName) {
    // With no extension, .xlsx is added. A trailing .xls gets "x" appended with its case kept
    // (".XLS" becomes ".XLSx"), and .xlsx is kept. A dot inside the name or a folder is not taken
    // as an extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/t/report", "/t/report.xlsx"},           {"/t/report.xls", "/t/report.xlsx"},
        {"/t/report.XLS", "/t/report.XLSx"},       {"/t/report.xlsx", "/t/report.xlsx"},
        {"/t/Q1.2009 report", "/t/Q1.2009 report.xlsx"}, {"/t/v1.2/report", "/t/v1.2/report.xlsx"},
    };
    for (const auto& [chosen, written] : cases) EXPECT_EQ(clsGeneratorState::WorkbookFileName(chosen), written) << chosen;
}

TEST_F(FrameworkTest, ASaveThatFailsOffersRetryUntilItSucceedsOrTheUserCancels) {
    const fs::path dir = testsupport::FreshTestFolder("save-retry");
    auto book = workbook::Workbook::create();
    book->Worksheets(1)->Cells(1, 1).setValue(Variant("saved"));

    // Twice refused (its folder is missing), then the folder is there: two boxes, one save.
    auto acting = std::make_shared<ActingScript>();
    acting->answerMsgBox(forms::vbRetry).answerMsgBox(forms::vbRetry);
    acting->beforeBox = [&](int n) { if (n == 2) fs::create_directories(dir / "later"); };
    auto previous = forms::SetDialogProvider(acting);
    clsGeneratorState s;
    s.setResultWorkBook(book);
    EXPECT_TRUE(s.SaveResultWorkBookAs((dir / "later" / "r").string()));
    // The previous provider is restored before the assertions, so a failing ASSERT cannot leave
    // ActingScript installed.
    forms::SetDialogProvider(previous);
    ASSERT_EQ(acting->asked().size(), 2u);
    // The question, then the cause with the system's reason.
    EXPECT_EQ(acting->asked()[0].prompt, "Cannot save file.  It may be is use by another program.\r\n\r\n"
                                         "Cannot save the workbook \"" + (dir / "later" / "r.xlsx").string() +
                                             "\": No such file or directory.");
    EXPECT_EQ(acting->asked()[0].style, forms::vbRetryCancel | forms::vbCritical);
    EXPECT_EQ(acting->asked()[0].title, forms::AppTitle());
    EXPECT_EQ(basic::CStr(workbook::Workbook::open((dir / "later" / "r.xlsx").string())->Worksheets(1)->Cells(1, 1).Value()),
              "saved");

    // Cancel on the first box: nothing saved, and the caller is told.
    script().answerMsgBox(forms::vbCancel);
    // Cancel on the first box returns false, and no attempt creates the missing folder.
    EXPECT_FALSE(s.SaveResultWorkBookAs((dir / "missing" / "r.xlsx").string()));
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // Without a workbook every attempt fails until Cancel.
    clsGeneratorState empty;
    // With no workbook, every attempt fails: Retry, Retry, then Cancel gives three boxes. These
    // join the one Cancel box above for four in all.
    script().answerMsgBox(forms::vbRetry).answerMsgBox(forms::vbRetry).answerMsgBox(forms::vbCancel);
    EXPECT_FALSE(empty.SaveResultWorkBookAs((dir / "none.xlsx").string()));
    EXPECT_EQ(script().asked().size(), 4u);
}

// A full disk, as a file-size limit gives it: the question says the system's reason, and the
// file saved before under that name stays whole until a save succeeds.
TEST_F(FrameworkTest, ASaveOntoAFullDiskSaysTheSystemsReasonAndKeepsTheFileSavedBefore) {
    const fs::path dir = testsupport::FreshTestFolder("save-full");
    const std::string older = (dir / "r.xlsx").string();
    auto book = workbook::Workbook::create();
    book->Worksheets(1)->Cells(1, 1).setValue(Variant("older"));
    {
        clsGeneratorState s;
        s.setResultWorkBook(book);
        ASSERT_TRUE(s.SaveResultWorkBookAs(older));
    }
    const std::string olderBytes = testsupport::ReadFileText(older);
    // Fills 2000 cells with scrambled text so that saving the workbook needs more than the 4096
    // bytes allowed in the child.
    for (int r = 1; r <= 2000; ++r) book->Worksheets(1)->Cells(r, 2).setValue(Variant("row " + std::to_string(r * 7919 % 10007)));
    // The file-size limit and signal setting apply only in the child process. The child returns
    // its result as the report text.
    const auto child = wbtest::RunInChild([&]() -> std::string {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        // If the limit cannot be set, "no limit" comes back and fails the comparison below.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
        script().answerMsgBox(forms::vbRetry).answerMsgBox(forms::vbCancel);
        clsGeneratorState s;
        s.setResultWorkBook(book);
        const bool saved = s.SaveResultWorkBookAs(older);
        std::string told = saved ? "saved" : "not saved";
        for (const auto& box : script().asked()) told += "\n" + box.prompt;
        return told;
    });
    ASSERT_TRUE(child.clean()) << child.describe();
    const std::string question = "Cannot save file.  It may be is use by another program.\r\n\r\n"
                                 "Cannot save the workbook \"" + older + "\": " + std::strerror(EFBIG) + ".";
    // Retry then Cancel gives two boxes, both carrying the EFBIG text from strerror.
    EXPECT_EQ(child.report, "not saved\n" + question + "\n" + question);
    EXPECT_EQ(testsupport::ReadFileText(older), olderBytes);
    // One entry means the earlier file and nothing else remains in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// ---- the worksheet formatting object ----

TEST(WorksheetFormat, BlockOperationsWorkOnTheShapesColumnsAtTheGivenRow) {
    std::shared_ptr<workbook::Workbook> book;
    clsExcelWorksheetFormat f;
    {   // Copy: a one-row shape at row 10 lands on row 11; three rows further down with an offset.
        auto ws = markedSheet(book);
        f.setTargetWorksheet(ws);
        const auto shape = ws->Range("B2:D2");
        // Copies row 10's cells in the shape's columns B:D to the next row and returns that row:
        // 10 + 1 = 11.
        EXPECT_EQ(f.CopyRange(shape, 10), 11);
        EXPECT_EQ(text(*ws, 11, 2), "10,2");
        EXPECT_EQ(text(*ws, 11, 4), "10,4");
        EXPECT_EQ(text(*ws, 11, 5), "11,5");   // outside the shape's columns
        // With a page break and a row offset of 3, the copy lands on 10 + 1 + 3 = 14, and a
        // horizontal page break is placed there.
        EXPECT_EQ(f.CopyRange(shape, 10, true, 3), 14);
        EXPECT_EQ(text(*ws, 14, 3), "10,3");
        EXPECT_EQ(ws->HPageBreaks(), std::vector<int32_t>{14});
        // A column offset of 2 shifts the block to D:F, so row 10's C cell lands in E11.
        EXPECT_EQ(f.CopyRange(shape, 10, false, 0, 2), 11);
        EXPECT_EQ(text(*ws, 11, 5), "10,3");   // moved two columns right
    }
    {   // Insert: a three-row shape at row 10 moves rows 13 and below down, in its columns only.
        auto ws = markedSheet(book);
        f.setTargetWorksheet(ws);
        // Returns 10 + 3 = 13, the first inserted row. Row 13's old B:D cells move to row 16, and
        // the break goes at row 13.
        EXPECT_EQ(f.InsertRange(ws->Range("B1:D3"), 10, true), 13);
        EXPECT_TRUE(ws->Cells(13, 2).Value().isEmpty());
        EXPECT_EQ(text(*ws, 16, 2), "13,2");
        EXPECT_EQ(text(*ws, 12, 2), "12,2");
        EXPECT_EQ(text(*ws, 13, 5), "13,5");
        EXPECT_EQ(ws->HPageBreaks(), std::vector<int32_t>{13});
    }
    {   // Delete: rows 10 … 12 of the block go and the cells below move up.
        auto ws = markedSheet(book);
        f.setTargetWorksheet(ws);
        // Returns 10 − 3 = 7. Row 13's B:D cells move up to row 10 while column E keeps its own
        // row 10.
        EXPECT_EQ(f.DeleteRange(ws->Range("B1:D3"), 10), 7);
        EXPECT_EQ(text(*ws, 10, 2), "13,2");
        EXPECT_EQ(text(*ws, 10, 5), "10,5");
        // A block taller than it is wide moves its neighbours left, as the spreadsheet chooses.
        EXPECT_EQ(f.DeleteRange(ws->Range("B1:B3"), 1), -2);
        EXPECT_EQ(text(*ws, 1, 2), "1,3");
    }
    {   // Clear takes contents and formats; clearing the formulas keeps the formats.
        auto ws = markedSheet(book);
        f.setTargetWorksheet(ws);
        ws->Range("B10:D12").setNumberFormat("0.00");
        // ClearFormulaRange empties B10:D12 but keeps the number format, and returns 10 − 3 = 7.
        // Row 13 is untouched.
        EXPECT_EQ(f.ClearFormulaRange(ws->Range("B1:D3"), 10), 7);
        EXPECT_TRUE(ws->Cells(11, 3).Value().isEmpty());
        EXPECT_EQ(ws->Cells(11, 3).NumberFormat(), "0.00");
        EXPECT_EQ(text(*ws, 13, 3), "13,3");
        EXPECT_EQ(f.ClearRange(ws->Range("B1:D3"), 10), 7);
        EXPECT_EQ(ws->Cells(11, 3).NumberFormat(), "General");
        // CalculateRange is only checked not to throw.
        EXPECT_NO_THROW(f.CalculateRange(ws->Range("B1:D3"), 10));
    }
}

TEST(WorksheetFormat, SumRangesBuildsTheShortAndTheLongForm) {
    auto book = workbook::Workbook::create();
    auto ws = book->Worksheets(1);
    clsExcelWorksheetFormat f;
    f.setTargetWorksheet(ws);
    struct Case { const char* start; const char* end; int rowOffset; const char* op; int ar, ac; bool shortForm; const char* expected; };
    // The end row is excluded, so B5 to B9 covers B5:B8. A start three rows tall steps by 3,
    // stopping before row 20. Row offset 1 starts at B6. A two-column end adds both columns row by
    // row. With an operator, the long form multiplies each cell by the one ac columns right and
    // wraps the sum in parentheses, while the short form sums the shifted column alone. Equal
    // start and end gives "=".
    const Case cases[] = {
        {"B5", "B9", 0, "", 0, 0, true, "=SUM(B5:B8)"},
        {"B5", "B9", 0, "*", 0, 1, true, "=SUM(C5:C8)"},
        {"B5", "B9", 0, "", 0, 0, false, "=B5+B6+B7+B8"},
        {"B5", "B9", 0, "*", 0, 2, false, "=(B5*D5+B6*D6+B7*D7+B8*D8)"},
        {"B5:B7", "B20", 0, "", 0, 0, false, "=B5+B8+B11+B14+B17"},
        {"B5", "B9", 1, "", 0, 0, true, "=SUM(B6:B8)"},
        {"B5", "B9:C9", 0, "", 0, 0, false, "=B5+C5+B6+C6+B7+C7+B8+C8"},
        {"B5", "B5", 0, "", 0, 0, false, "="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(f.SumRanges(ws->Range(c.start), ws->Range(c.end), c.rowOffset, c.op, c.ar, c.ac, c.shortForm), c.expected);
    }
}

TEST(WorksheetFormat, HideBlankLinesKeepsTheLastLineOfEachBlankRun) {
    auto book = workbook::Workbook::create();
    auto ws = book->Worksheets(1);
    // Rows 5 … 13: (name, value) as the report left them; the value column is Print_Area's width.
    const std::pair<Variant, Variant> rows[] = {
        {"A", 5.0}, {Variant(), 0.0}, {Variant(), Variant()}, {Variant(), 0.0}, {"B", 3.0},
        {Variant(), 0.0}, {Variant(), 7.0}, {Variant(), 0.0}, {Variant(), Variant()},
    };
    // Rows 5 to 13 run from Customer_Name to Report_Total, and the value column is C, the last
    // column of the print area.
    int r = 5;
    for (const auto& [name, value] : rows) {
        if (!name.isEmpty()) ws->Cells(r, 1).setValue(name);
        if (!value.isEmpty()) ws->Cells(r, 3).setValue(value);
        ++r;
    }
    ws->AddName("Customer_Name", "=$A$5");
    ws->AddName("Report_Total", "=$A$13:$C$13");
    ws->PageSetup().setPrintArea("A1:C20");
    clsExcelWorksheetFormat f;
    f.setTargetWorksheet(ws);
    // Blank rows are 6–8, 10 and 12–13, and only the last row of each run stays shown. So 6 and 7
    // are hidden and 8 kept; 10 stands alone and is kept; 12 is hidden and 13 kept.
    f.HideBlankLines();
    for (int row = 5; row <= 13; ++row)
        EXPECT_EQ(ws->Rows(row).Hidden(), row == 6 || row == 7 || row == 12) << "row " << row;

    // A name cell with an empty text from a formula, or a value cell holding text, is no blank.
    auto other = book->AddWorksheet();
    other->Cells(2, 1).setFormula("=\"\"");
    other->Cells(4, 2).setValue(Variant("n/a"));
    other->AddName("Customer_Name", "=$A$1");
    other->AddName("Report_Total", "=$A$6");
    other->PageSetup().setPrintArea("A1:B6");
    f.setTargetWorksheet(other);
    f.HideBlankLines();
    // Rows 1, 3 and 5–6 are blank, so only row 5, which is followed by the blank row 6, is hidden.
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(other->Rows(row).Hidden(), row == 5) << "row " << row;

    // Without the names it needs, it fails without a tag of its own.
    f.setTargetWorksheet(book->AddWorksheet());
    // Without Customer_Name and Report_Total the call fails, and the error source carries no
    // clsExcelWorksheetFormat tag.
    EXPECT_EQ(caught([&] { f.HideBlankLines(); }).source().find("[clsExcelWorksheetFormat"), std::string::npos);
}

TEST(WorksheetFormat, RangesFromRowAndColumnNumbers) {
    auto book = workbook::Workbook::create();
    auto ws = book->Worksheets(1);
    clsExcelWorksheetFormat f;
    f.setTargetWorksheet(ws);
    // With the ends at −1, the row and column offsets extend the range from the start cell. Column
    // 4 − 2 gives B5:D5, ordered left to right, and row 5 + 2 gives D5:D7.
    EXPECT_EQ(f.ToRange(5, 2).Address(false, false), "B5");
    EXPECT_EQ(f.ToRange(5, 2, 7, 4).Address(false, false), "B5:D7");
    EXPECT_EQ(f.ToRange(5, 4, -1, -1, 0, -2).Address(false, false), "B5:D5");
    EXPECT_EQ(f.ToRange(5, 4, -1, -1, 2, 0).Address(false, false), "D5:D7");
    // Giving one end without the other raises an error whose source starts with the ToRange tag.
    const auto oneEnd = caught([&] { f.ToRange(5, 2, -1, 4); });
    EXPECT_NE(oneEnd.number(), 0);
    EXPECT_EQ(oneEnd.source().rfind("[clsExcelWorksheetFormat_ToRange]", 0), 0u);

    // The number format and alignments take the start cell alone when an end is -1.
    f.SetRangeNumberFormat(2, 2, -1, 5, "0.00");
    EXPECT_EQ(ws->Cells(2, 2).NumberFormat(), "0.00");
    EXPECT_EQ(ws->Cells(2, 3).NumberFormat(), "General");
    f.SetRangeAlignmentRight(3, 2, 3, 3);
    EXPECT_EQ(ws->Cells(3, 3).HorizontalAlignment(), workbook::xl::Right);
    f.SetRangeAlignmentCenter(4, 2, 4, -1);
    EXPECT_EQ(ws->Cells(4, 2).HorizontalAlignment(), workbook::xl::Center);
    // The colour is stored exactly as passed.
    f.SetRangeBackgroundColor(0x00FFCC99, 6, 1, 6, 2);
    EXPECT_EQ(ws->Cells(6, 2).Interior().Color(), 0x00FFCC99);
    f.SetRangeAllBorders(8, 1, 9, 2);
    EXPECT_EQ(ws->Cells(9, 2).Borders(workbook::xl::EdgeTop).LineStyle(), workbook::xl::Continuous);
    EXPECT_EQ(ws->Cells(9, 2).Borders(workbook::xl::EdgeTop).Weight(), workbook::xl::Thin);
    // Only the bottom edge gets the coloured continuous line, and the top stays without a line.
    f.SetRangeBottomBorders(11, 1, 11, 3, 0x000000FF);
    EXPECT_EQ(ws->Cells(11, 3).Borders(workbook::xl::EdgeBottom).LineStyle(), workbook::xl::Continuous);
    EXPECT_EQ(ws->Cells(11, 3).Borders(workbook::xl::EdgeBottom).Color(), 0x000000FF);
    EXPECT_EQ(ws->Cells(11, 3).Borders(workbook::xl::EdgeTop).LineStyle(), workbook::xl::LineStyleNone);
    // With the last flag set, the top edge gets a continuous line as well.
    f.SetRangeBottomBorders(13, 1, 13, 1, 0, true);
    EXPECT_EQ(ws->Cells(13, 1).Borders(workbook::xl::EdgeTop).LineStyle(), workbook::xl::Continuous);
    // Arguments are start row, start column, end row, end column: 1, 1, 40, 8 gives A1:H40.
    f.SetPrintArea(1, 1, 40, 8);
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$H$40");
}

TEST(WorksheetFormat, FailuresCarryTheOperationsTag) {
    clsExcelWorksheetFormat f;
    // With no target worksheet set, the call raises ObjectVariableNotSet tagged with the
    // operation.
    const auto unset = caught([&] { f.SetPrintArea(1, 1, 2, 2); });
    EXPECT_EQ(unset.number(), basic::err::ObjectVariableNotSet);
    EXPECT_EQ(unset.source().rfind("[clsExcelWorksheetFormat_SetPrintArea]", 0), 0u);
    auto book = workbook::Workbook::create();
    f.setTargetWorksheet(book->Worksheets(1));
    // Row 0 fails inside GetRange. The source lists the outer tag first and then GetRange's tag.
    const auto inner = caught([&] { f.SetRangeNumberFormat(0, 1, 2, 2, "0"); });
    EXPECT_EQ(inner.source().rfind("[clsExcelWorksheetFormat_SetRangeNumberFormat][clsExcelWorksheetFormat_GetRange]", 0), 0u);
    EXPECT_EQ(caught([&] { f.CopyRange(book->Worksheets(1)->Range("A1:B1"), 0); }).source().rfind(
                  "[clsExcelWorksheetFormat_CopyRange]", 0),
              0u);
}

// ---- the spreadsheet helpers ----

TEST(ExcelGenericTest, SpeedUpSavesAndRestoresTheApplicationsSwitches) {
    workbook::Application app;
    // Switches interactive mode and screen updating off. With the last argument true, calculation
    // and events are left as they were.
    ExcelGeneric::SpeedUpExcel(app, false, true);
    EXPECT_FALSE(app.Interactive());
    EXPECT_FALSE(app.ScreenUpdating());
    EXPECT_EQ(app.Calculation(), workbook::xl::CalculationAutomatic);
    EXPECT_TRUE(app.EnableEvents());
    // Restoring after a keep-calculation save leaves calculation and events as they are now.
    app.setCalculation(workbook::xl::CalculationManual);
    app.setEnableEvents(false);
    // The restore brings back interactive mode and screen updating only, leaving calculation
    // manual and events off as they are now.
    ExcelGeneric::SpeedUpExcel(app, true, true);
    EXPECT_TRUE(app.Interactive());
    EXPECT_TRUE(app.ScreenUpdating());
    EXPECT_EQ(app.Calculation(), workbook::xl::CalculationManual);
    EXPECT_FALSE(app.EnableEvents());

    workbook::Application full;
    // With the last argument false, the save also sets calculation to manual and turns events off.
    // The matching restore turns both back.
    ExcelGeneric::SpeedUpExcel(full, false, false);
    EXPECT_EQ(full.Calculation(), workbook::xl::CalculationManual);
    EXPECT_FALSE(full.EnableEvents());
    ExcelGeneric::SpeedUpExcel(full, true, false);
    EXPECT_EQ(full.Calculation(), workbook::xl::CalculationAutomatic);
    EXPECT_TRUE(full.EnableEvents());
    EXPECT_TRUE(full.Interactive());

    // Two saves, then a restore: the second save's reading comes back.
    workbook::Application twice;
    ExcelGeneric::SpeedUpExcel(twice, false, true);
    // The second save reads the state the first one already switched off. Only that reading is
    // kept, so the restore brings back false.
    ExcelGeneric::SpeedUpExcel(twice, false, true);
    ExcelGeneric::SpeedUpExcel(twice, true, true);
    EXPECT_FALSE(twice.Interactive());
    EXPECT_FALSE(twice.ScreenUpdating());
}

TEST_F(FrameworkTest, ExportGridToCsvWritesTheLastHeadingRowAndEveryDataRow) {
    const fs::path dir = testsupport::FreshTestFolder("grid-csv");
    testsupport::TemporaryHome home(dir / "home");
    controls::Grid grid;
    grid.setCols(3);
    grid.setRows(4);
    // Two fixed rows, of which only the last, "#, Store, Rate", is written as the heading.
    grid.setFixedRows(2);
    grid.setFixedCols(1);
    const char* cells[4][3] = {{"Top", "", ""}, {"#", "Store", "Rate"}, {"1", "Joist 11-7/8\" deep", "0.02"}, {"2", "", "5"}};
    for (long r = 0; r < 4; ++r)
        for (long c = 0; c < 3; ++c) grid.setTextMatrix(r, c, cells[r][c]);
    grid.setColHidden(2, true);   // hidden and fixed columns are written like the others

    script().answerSaveFile((dir / "rates").string());
    ExcelGeneric::ExportGridToCSV(grid);
    EXPECT_EQ(script().last().title, "Export Grid To Excel File");
    // Every field is quoted and an embedded quote is doubled. Lines end in CRLF, and .csv is added
    // to the chosen name.
    EXPECT_EQ(testsupport::ReadFileText(dir / "rates.csv"),
              "\"#\",\"Store\",\"Rate\"\r\n\"1\",\"Joist 11-7/8\"\" deep\",\"0.02\"\r\n\"2\",\"\",\"5\"\r\n");

    // With no fixed rows, every row including "Top" is written. The chosen ALL.CSV already has an
    // upper-case .CSV, so no extension is added.
    grid.setFixedRows(0);
    script().answerSaveFile((dir / "ALL.CSV").string());
    ExcelGeneric::ExportGridToCSV(grid);
    EXPECT_EQ(testsupport::ReadFileText(dir / "ALL.CSV").substr(0, 17), "\"Top\",\"\",\"\"\r\n\"#\",");

    // A cancelled save dialog shows a "Cancelled Operation" box and writes no file.
    script().answerSaveFile("").answerMsgBox(forms::vbOK);
    ExcelGeneric::ExportGridToCSV(grid);
    EXPECT_EQ(script().last().prompt, "Export cancelled.");
    EXPECT_EQ(script().last().title, "Cancelled Operation");
    // Three entries: the home folder and the two CSV files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);   // home, two files
}

TEST(ExcelGenericTest, RangeHasMoreDataCountsNumbersOtherThanZeroAndAnyText) {
    auto book = workbook::Workbook::create();
    auto ws = book->Worksheets(1);
    ws->Cells(1, 2).setValue(0.0);
    ws->Cells(1, 3).setValue(Variant("'0"));
    ws->Cells(1, 5).setValue(Variant(" "));
    ws->Cells(2, 3).setValue(-2.0);
    ws->Cells(3, 2).setFormula("=1-1");
    ws->Cells(3, 3).setFormula("=2-1");
    struct Case { const char* range; int first, last; bool expected; };
    // first and last are column positions counted from 1 within the range, so position 2 of B2:E2
    // is C2, which holds −2. Zero and empty cells give false, formulas count by result (=1-1 no,
    // =2-1 yes), and a single space counts. When first comes after last the answer is false.
    const Case cases[] = {
        {"A1:E1", 1, 4, false}, {"A1:E1", 1, 5, true}, {"A1:E1", 5, 5, true}, {"A1:E1", 5, 4, false},
        {"B2:E2", 2, 2, true},  {"A2:E2", 1, 2, false}, {"A3:C3", 1, 2, false}, {"A3:C3", 1, 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExcelGeneric::RangeHasMoreData(ws->Range(c.range), c.first, c.last), c.expected)
            << c.range << " " << c.first << "-" << c.last;
}

TEST(ExcelGenericTest, SafeWorksheetNames) {
    // 36 letters that take more than 36 bytes, so a cut by bytes would not land at 31 letters.
    const std::string accented = "Éléonore Bâtiments Côté Québec Lévis";   // 36 letters, accented ones two bytes
    struct Case { std::string name, replacement, expected; };
    const Case cases[] = {
        {"Smith: North", " ", "Smith  North"},
        {"a/b[c]", " ", "a b c "},
        {"Q1 'Report'?*\\", "_", "Q1 _Report____"},
        {"", " ", "NoName"},
        {"::", "", "NoName"},
        {std::string(40, 'x'), " ", std::string(31, 'x')},
        {accented + "abcd", " ", "Éléonore Bâtiments Côté Québec "},
        {std::string(30, 'y') + "\xF0\x9F\x8F\xA0" "z", " ", std::string(30, 'y')},   // a letter counted twice
    };
    for (const auto& c : cases) {
        const std::string safe = ExcelGeneric::GetSafeWorksheetName(c.name, c.replacement);
        EXPECT_EQ(safe, c.expected) << c.name;
        // A replacement can leave a trailing space ("a b c "), and such results skip the engine's
        // name check.
        EXPECT_TRUE(workbook::IsValidSheetName(safe) || safe.back() == ' ') << safe;
    }
    // The cut name is a name the engine takes.
    auto book = workbook::Workbook::create();
    EXPECT_NO_THROW(book->Worksheets(1)->setName(ExcelGeneric::GetSafeWorksheetName(accented + "abcd", " ")));
}

TEST_F(FrameworkTest, LaunchExcelOpensTheWorkbookOrAsksForAnother) {
    const fs::path dir = testsupport::FreshTestFolder("launch");
    touch(dir / "both.xlsx");
    touch(dir / "both.xls");
    touch(dir / "old.xls");
    touch(dir / "other.xlsx");
    std::vector<std::string> opened;
    // The stub opener records the path and fails for anything that is not a regular file.
    os::setFileOpener([&](const std::string& path) {
        if (!fs::is_regular_file(path)) return false;
        opened.push_back(path);
        return true;
    });
    auto p = [&](const char* name) { return (dir / name).string(); };
    struct Case { const char* version; const char* path; const char* opened; };
    // From version 12.0, a path with no extension prefers .xlsx when both files exist, while 11.0
    // takes .xls. When only old.xls exists it is taken even at 16.0. The caller's path is
    // rewritten to the opened one.
    const Case cases[] = {
        {"12.0", "both", "both.xlsx"}, {"16.0", "both", "both.xlsx"}, {"11.0", "both", "both.xls"},
        {"16.0", "old", "old.xls"},    {"16.0", "other.xlsx", "other.xlsx"},
    };
    for (const auto& c : cases) {
        opened.clear();
        std::string path = p(c.path);
        ExcelGeneric::LaunchExcel(path, c.version);
        EXPECT_EQ(opened, std::vector<std::string>{p(c.opened)}) << c.version << " " << c.path;
        EXPECT_EQ(path, p(c.opened));
    }
    // A missing file: No ends quietly; Yes takes a new path (no extension added to it), and a
    // cancelled input opens nothing.
    opened.clear();
    std::string missing = p("none");
    script().answerMsgBox(forms::vbNo);
    EXPECT_NO_THROW(ExcelGeneric::LaunchExcel(missing, "16.0"));
    EXPECT_EQ(script().last().prompt, "Cannot find this file \"" + p("none") + "\". Open another file?");
    EXPECT_EQ(script().last().style, forms::vbYesNo);
    std::string withExtension = p("gone.xlsx");
    // The first new path, "other", has no extension and is not found, so the box and input come
    // again. The second input, other.xlsx, opens and is written back into withExtension.
    script().answerMsgBox(forms::vbYes).answerInput(p("other")).answerMsgBox(forms::vbYes).answerInput(p("other.xlsx"));
    ExcelGeneric::LaunchExcel(withExtension, "16.0");
    EXPECT_EQ(withExtension, p("other.xlsx"));
    EXPECT_EQ(opened, std::vector<std::string>{p("other.xlsx")});
    // Index 2 is the first input: after the No box and the Yes box, it offers the missing path as
    // its default.
    EXPECT_EQ(script().asked()[2].defaultText, p("gone.xlsx"));
    EXPECT_EQ(script().asked()[2].prompt, "Enter new path and file name");
    std::string cancelled = p("none");
    script().answerMsgBox(forms::vbYes).cancelInput();
    ExcelGeneric::LaunchExcel(cancelled, "16.0");
    // A cancelled input empties the caller's path and opens nothing.
    EXPECT_EQ(cancelled, "");
    EXPECT_EQ(opened.size(), 1u);
    // A saved file that no program on the machine opens: the user learns where it is.
    os::setFileOpener([](const std::string&) { return false; });
    std::string unopened = p("other.xlsx");
    script().answerMsgBox(forms::vbOK);
    ExcelGeneric::LaunchExcel(unopened, "16.0");
    EXPECT_EQ(script().last().prompt, "No program on this computer could open the file. It is saved as:\n" + p("other.xlsx"));
    EXPECT_EQ(script().last().style, forms::vbOKOnly | forms::vbInformation);
    // Resetting the opener to nullptr stops the stub from reaching later tests.
    os::setFileOpener(nullptr);
}

TEST(ExcelGenericTest, SheetLookups) {
    auto book = workbook::Workbook::create();
    auto ws = book->Worksheets(1);
    ws->Cells(4, 2).setValue(Variant(" Total"));
    ws->Cells(4, 3).setValue(Variant("Total"));
    ws->Cells(5, 257).setValue(Variant("Far"));
    ws->Cells(6, 7).setValue(12.0);
    // The match ignores case but needs the whole cell, so " Total" in column 2 is skipped and
    // column 3 is returned. No match returns −1, the text in column 257 is not found, and the
    // number 12 matches "12".
    EXPECT_EQ(ExcelGeneric::FindColumnMatchingText(*ws, "TOTAL", 4), 3);
    EXPECT_EQ(ExcelGeneric::FindColumnMatchingText(*ws, "Prior Year", 4), -1);
    EXPECT_EQ(ExcelGeneric::FindColumnMatchingText(*ws, "far", 5), -1);
    EXPECT_EQ(ExcelGeneric::FindColumnMatchingText(*ws, "12", 6), 7);

    // Only CRLF pairs become LF, and a lone CR or LF stays as it is.
    EXPECT_EQ(ExcelGeneric::FixCRLF("a\r\nb\rc\nd\r\n"), "a\nb\rc\nd\n");

    book->AddWorksheet(nullptr, "Master");
    EXPECT_TRUE(ExcelGeneric::WorksheetExists(*book, "master"));
    EXPECT_FALSE(ExcelGeneric::WorksheetExists(*book, "Detail"));

    struct Part { int n, part; bool dollar; const char* expected; };
    // Part 2 gives the column letters (28 gives AB, 300 gives KN), part 1 the row number, and
    // dollar adds "$". Column 20000 lies past the sheet and gives the last column, XFD. Part 0
    // returns the number as text.
    const Part parts[] = {{28, 2, false, "AB"}, {28, 2, true, "$AB"}, {28, 1, true, "$28"}, {28, 1, false, "28"},
                          {300, 2, false, "KN"}, {20000, 2, false, "XFD"}, {20000, 0, false, "20000"}};
    for (const auto& p : parts) EXPECT_EQ(ExcelGeneric::GetCellAddressPart(*ws, p.n, p.part, p.dollar), p.expected) << p.n;

    ws->AddName("Report_Name", "=$A$1");
    book->AddName("Shared", "='Sheet1'!$B$2");
    // Both sheet-level and workbook-level names are found, the workbook name regardless of case. A
    // cell address such as A1 does not count as a name.
    EXPECT_TRUE(ExcelGeneric::NamedRangeExists(*ws, "Report_Name"));
    EXPECT_TRUE(ExcelGeneric::NamedRangeExists(*ws, "shared"));
    EXPECT_FALSE(ExcelGeneric::NamedRangeExists(*ws, "A1"));
    EXPECT_FALSE(ExcelGeneric::NamedRangeExists(*ws, "Report_Total"));
}

TEST(ExcelGenericTest, ValuesFormattedAndAdded) {
    struct Format { Variant value; const char* pattern; Variant expected; };
    // With a % pattern, zero, text and null give an empty Variant. An empty pattern, or null with
    // another pattern, gives "".
    const Format formats[] = {
        {0.0, "#.0#%", Variant()},        {Variant("abc"), "#%", Variant()}, {0.125, "#.0#%", Variant("12.5%")},
        {12.0, "", Variant("")},          {Variant::Null(), "0.00", Variant("")}, {1234.5, "#,##0.00", Variant("1,234.50")},
        {Variant::Null(), "#%", Variant()},
    };
    for (const auto& f : formats) EXPECT_EQ(ExcelGeneric::FormatValue(f.value, f.pattern), f.expected) << f.pattern;

    auto book = workbook::Workbook::create();
    auto ws = book->Worksheets(1);
    struct Alternate { Variant value; const char* text; const char* format; };
    // Fractions take the percent format (0.5 shows as "50.0%"), 3 is written as "3" with the cell
    // left General, and 2.5 takes the currency format. With no currency format, 2.5 falls back to
    // the first format "#,###.0" below.
    const Alternate alternates[] = {
        {0.5, "50.0%", "#.0#%"}, {-0.25, "-25.0%", "#.0#%"}, {3.0, "3", "General"}, {0.0, "", "General"},
        {2.5, "$2.5", "$#,##0.0#;[Red]$#,##0.0#"},
    };
    int row = 1;
    for (const auto& a : alternates) {
        auto cell = ws->Cells(row++, 1);
        EXPECT_EQ(ExcelGeneric::SetRangeAlternateFormat(cell, a.value, "#,###", "#.0#%", "$#,##0.0#;[Red]$#,##0.0#"), a.text)
            << basic::CStr(a.value);
        EXPECT_EQ(cell.NumberFormat(), a.format) << basic::CStr(a.value);
    }
    auto empty = ws->Cells(row, 1);
    EXPECT_EQ(ExcelGeneric::SetRangeAlternateFormat(empty, 2.5, "#,###.0", "#%", ""), "2.5");
    EXPECT_EQ(empty.NumberFormat(), "#,###.0");
    // 3e10 raises Overflow, with the source starting with the SetRangeAlternateFormat tag.
    const auto overflow = caught([&] { ExcelGeneric::SetRangeAlternateFormat(empty, 3e10, "#", "#%", ""); });
    EXPECT_EQ(overflow.number(), basic::err::Overflow);
    EXPECT_EQ(overflow.source().rfind("[ExcelGeneric_SetRangeAlternateFormat]", 0), 0u);

    constexpr int32_t currency = 6;
    // Null counts as nothing. A non-numeric side is ignored when the other is a number, and
    // numeric text adds as a number (2.5 + "1.25" = 3.75). Two texts are joined, and text plus
    // empty is the text.
    EXPECT_EQ(ExcelGeneric::AddValues(Variant::Null(), 5.0, currency), Variant(5.0));
    EXPECT_EQ(basic::CDbl(ExcelGeneric::AddValues(3.0, Variant("n/a"), currency)), 3.0);
    EXPECT_EQ(basic::CDbl(ExcelGeneric::AddValues(Variant("n/a"), 4.0, currency)), 4.0);
    EXPECT_EQ(basic::CDbl(ExcelGeneric::AddValues(2.5, Variant("1.25"), currency)), 3.75);
    EXPECT_EQ(ExcelGeneric::AddValues(Variant("ab"), Variant("cd"), currency), Variant("abcd"));
    EXPECT_EQ(ExcelGeneric::AddValues(Variant("ab"), Variant(), currency), Variant("ab"));
    ws->Range("C1:D2").setValue(1.5);
    ws->Cells(3, 3).setFormula("=C1*2");
    ws->Cells(3, 4).setValue(Variant("text"));
    // Four cells of 1.5 give 6, C3's formula adds 3, and D3's text is skipped: 9.
    EXPECT_EQ(basic::CDbl(ExcelGeneric::AddValues(ws->Range("C1:D3"), currency)), 9.0);
}
