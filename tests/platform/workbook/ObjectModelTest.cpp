// Writing through the object model, saving, opening again and reading back.
#include <gtest/gtest.h>

#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "WorkbookTestSupport.h"

using namespace workbook;
using basic::Variant;

namespace {

// Saves under wbtest::out(name) and opens that file as a new Workbook, so the checks that follow
// read what was written rather than the objects in memory. The caller's workbook stays usable
// afterwards, and some tests go on editing it.
std::shared_ptr<Workbook> saveAndOpen(const std::shared_ptr<Workbook>& wb, const std::string& name) {
    wb->SaveAs(wbtest::out(name));
    return Workbook::open(wbtest::out(name));
}

}  // namespace

TEST(WorkbookValues, TypedValuesComeBackWithTheirTypes) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Cells(1, 1).setValue(12.5);
    ws->Cells(2, 1).setValue(Variant(int32_t(7)));
    ws->Cells(3, 1).setValue(Variant(std::string("ST-000042")));
    ws->Cells(4, 1).setValue(true);
    ws->Cells(5, 1).setValue(basic::DateSerial(2004, 3, 15));
    ws->Cells(6, 1).setValue(basic::Currency::fromDouble(1234.5));
    ws->Cells(7, 1).setValue(formula::makeError(formula::ErrorCode::NA));
    ws->Cells(8, 1).setValue(Variant("  padded  "));

    auto back = saveAndOpen(wb, "values.xlsx");
    // The lowercase name still finds the default first sheet, so lookup by sheet name ignores
    // case.
    auto rs = back->Worksheets("sheet1");
    EXPECT_EQ(rs->Cells(1, 1).Value(), Variant(12.5));
    // An Int32 written in comes back as the double 7.0, not as an integer Variant.
    EXPECT_EQ(rs->Cells(2, 1).Value(), Variant(7.0));
    EXPECT_EQ(rs->Cells(3, 1).Value(), Variant("ST-000042"));
    EXPECT_EQ(rs->Cells(4, 1).Value(), Variant(true));
    EXPECT_EQ(rs->Cells(4, 1).Text(), "TRUE");
    EXPECT_EQ(rs->Cells(5, 1).Value(), Variant(basic::DateSerial(2004, 3, 15)));
    EXPECT_EQ(rs->Cells(5, 1).Text(), "3/15/2004");
    // Value gives the date for a date-formatted cell, while Value2 gives the same cell as its bare
    // serial number, a double.
    EXPECT_EQ(rs->Cells(5, 1).Value2(), Variant(double(basic::DateSerial(2004, 3, 15).serial())));
    // The Currency goes back as the plain double 1234.5 through Value. Its Text keeps the currency
    // format, with the trailing space the format's padding leaves.
    EXPECT_EQ(rs->Cells(6, 1).Value(), Variant(1234.5));
    EXPECT_EQ(rs->Cells(6, 1).Text(), "$1,234.50 ");
    EXPECT_TRUE(formula::isError(rs->Cells(7, 1).Value()));
    EXPECT_EQ(rs->Cells(7, 1).Text(), "#N/A");
    EXPECT_EQ(rs->Cells(8, 1).Value(), Variant("  padded  "));
    // Row 9 was never written: it reads as Empty, and its Text is "".
    EXPECT_TRUE(rs->Cells(9, 1).Value().isEmpty());
    EXPECT_EQ(rs->Cells(9, 1).Text(), "");
}

// Text set into a cell is parsed as if typed, and the parse also picks the number format. "1,234"
// gives 1234 with "#,##0", "12.5%" gives 0.125 with "0.00%", ".00" gives 0 in General, and a
// leading apostrophe keeps "0042" as text and drops the apostrophe.
TEST(WorkbookValues, TextIsReadAsTypedInput) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    struct Case { const char* typed; Variant value; const char* format; };
    const Case cases[] = {
        {"1,234", Variant(1234.0), "#,##0"},
        {".00", Variant(0.0), "General"},
        {"12.5%", Variant(0.125), "0.00%"},
        {"ST-000042", Variant("ST-000042"), "General"},
        {"'0042", Variant("0042"), "General"},
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto r = ws->Cells(row++, 1);
        r.setValue(Variant(c.typed));
        EXPECT_EQ(r.Value2(), c.value);
        EXPECT_EQ(r.NumberFormat(), c.format);
    }
    // After the five cases row is 6, so the date text lands in A6 and reads back as a Date.
    auto d = ws->Cells(row, 1);
    d.setValue(Variant("03/15/2004"));
    EXPECT_EQ(d.Value(), Variant(basic::DateSerial(2004, 3, 15)));
    // A cell that already has a format keeps it.
    auto kept = ws->Cells(row + 1, 1);
    // The format is set before the value here, so the parse gives 1234 and the format stays
    // "0.000". The Text then has no thousands separator, because "0.000" has none.
    kept.setNumberFormat("0.000");
    kept.setValue(Variant("1,234"));
    EXPECT_EQ(kept.NumberFormat(), "0.000");
    EXPECT_EQ(kept.Text(), "1234.000");
}

// A format's empty section for the value's sign shows nothing, as a spreadsheet shows it.
TEST(WorkbookValues, AnEmptySectionOfTheFormatShowsNothing) {
    // Sections run positive;negative;zero. "#,##0;-#,##0;" has an empty third section, so 0 shows
    // "". "#,##0;;" empties the negative section, so -5 shows "". With only two sections, zero
    // takes the first, so "0.00;(0.00)" shows "0.00". A semicolon inside quotes does not split
    // sections, as the two "a;b" cases show.
    struct Case {
        const char* format;
        double value;
        const char* shown;
    } cases[] = {
        {"#,##0;-#,##0;", 0.0, ""},
        {"#,##0;-#,##0;", 1234.0, "1,234"},
        {"#,##0;-#,##0;", -5.0, "-5"},
        {"#,##0;;", -5.0, ""},
        {"0.00;(0.00)", 0.0, "0.00"},
        {"\"a;b\"0;;", 0.0, ""},
        {"\"a;b\"0", 0.0, "a;b0"},
    };
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        auto r = ws->Cells(row++, 1);
        // The format goes on before the value here; TextFollowsTheNumberFormat sets them the other
        // way round. Both orders must give the formatted text.
        r.setNumberFormat(c.format);
        r.setValue(Variant(c.value));
        EXPECT_EQ(r.Text(), c.shown);
    }
}

// setFormula evaluates at once: (2+3)*2 = 10. After A1 becomes 5 the next read gives (5+3)*2 = 16,
// with no Calculate call between.
TEST(WorkbookValues, FormulasAreKeptEvaluatedAndCached) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Range("A1").setValue(2.0);
    ws->Range("A2").setValue(3.0);
    ws->Range("A3").setFormula("=SUM(A1:A2)*2");
    EXPECT_EQ(ws->Range("A3").Value(), Variant(10.0));
    EXPECT_EQ(ws->Range("A3").Formula(), "=SUM(A1:A2)*2");
    EXPECT_TRUE(ws->Range("A3").HasFormula());
    ws->Range("A1").setValue(5.0);
    EXPECT_EQ(ws->Range("A3").Value(), Variant(16.0));
    // A formula into a block shifts its relative references cell by cell.
    ws->Range("B1:B2").setFormula("=A1*10");
    // Filling B1:B2 with "=A1*10" moves the reference down one row for B2, so B2 = A2*10 = 3*10 =
    // 30.
    EXPECT_EQ(ws->Range("B2").Formula(), "=A2*10");
    EXPECT_EQ(ws->Range("B2").Value(), Variant(30.0));
    // An empty formula empties the cell and keeps its format.
    ws->Range("A3").setNumberFormat("0.00");
    ws->Range("A3").setFormula("");
    EXPECT_TRUE(ws->Range("A3").Value().isEmpty());
    EXPECT_EQ(ws->Range("A3").NumberFormat(), "0.00");
    // An unbalanced formula raises basic::Error. C1 is filled with a good formula just after, so
    // the failed call must leave the cell open to that.
    EXPECT_THROW(ws->Range("C1").setFormula("=SUM(A1"), basic::Error);

    ws->Range("C1").setFormula("=\"a\"&\"b\"");
    ws->Range("C2").setFormula("=1/0");
    auto back = saveAndOpen(wb, "formulas.xlsx");
    auto rs = back->Worksheets(1);
    EXPECT_EQ(rs->Range("B2").Formula(), "=A2*10");
    EXPECT_EQ(rs->Range("C1").Value(), Variant("ab"));
    EXPECT_EQ(rs->Range("C2").Text(), "#DIV/0!");
    // The cached values are in the file for readers that do not calculate.
    auto xml = wbtest::partOf(wbtest::out("formulas.xlsx"), "xl/worksheets/sheet1.xml");
    // The sheet XML holds the formula without its "=" and the cached value 30 next to it.
    // fullCalcOnLoad in workbook.xml asks readers that do calculate to work the formulas out
    // again.
    EXPECT_NE(xml.find("<c r=\"B2\"><f>A2*10</f><v>30</v></c>"), std::string::npos) << xml;
    EXPECT_NE(wbtest::partOf(wbtest::out("formulas.xlsx"), "xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
}

// Every style is set on B2:D4 and checked on its middle cell C3, so a style that reached only the
// block's edges would fail.
TEST(WorkbookStyles, FormatsRoundTrip) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    auto r = ws->Range("B2:D4");
    r.Font().setBold(true);
    r.Font().setItalic(true);
    r.Font().setSize(14);
    r.Font().setName("Arial");
    r.Font().setColor(255);  // red as the program gives it
    r.Interior().setColor(0x99FFFF);  // RGB(255, 255, 153)
    r.setNumberFormat("$#,##0.0#;[Red]$#,##0.0#");
    r.setHorizontalAlignment(xl::Right);
    // Setting an indent with no alignment reads back as Left alignment (see the checks on A1). On
    // A2, InsertIndent(1) adds to the indent even though the cell is centred.
    ws->Range("A1").setIndentLevel(2);
    ws->Range("A2").setHorizontalAlignment(xl::Center);
    ws->Range("A2").InsertIndent(1);
    // Borders() with no edge draws all four edges of every cell. C3, inside the block, must have
    // all four.
    r.Borders().setLineStyle(xl::Continuous);
    r.Borders().setWeight(xl::Thin);
    // Only the bottom edge of F2:G2 is set; G2's top must read back as LineStyleNone.
    ws->Range("F2:G2").Borders(xl::EdgeBottom).setColor(0x00FF00);
    ws->Range("F2:G2").Borders(xl::EdgeBottom).setLineStyle(xl::Continuous);

    auto back = saveAndOpen(wb, "styles.xlsx");
    auto rs = back->Worksheets(1);
    auto c = rs->Range("C3");
    EXPECT_TRUE(c.Font().Bold());
    EXPECT_TRUE(c.Font().Italic());
    EXPECT_EQ(c.Font().Size(), 14);
    EXPECT_EQ(c.Font().Name(), "Arial");
    EXPECT_EQ(c.Font().Color(), 255);
    EXPECT_EQ(c.Interior().Color(), 0x99FFFF);
    EXPECT_EQ(c.NumberFormat(), "$#,##0.0#;[Red]$#,##0.0#");
    EXPECT_EQ(c.HorizontalAlignment(), xl::Right);
    EXPECT_EQ(rs->Range("A1").IndentLevel(), 2);
    EXPECT_EQ(rs->Range("A1").HorizontalAlignment(), xl::Left);
    EXPECT_EQ(rs->Range("A2").IndentLevel(), 1);
    for (int edge : {xl::EdgeTop, xl::EdgeBottom, xl::EdgeLeft, xl::EdgeRight}) {
        EXPECT_EQ(c.Borders(edge).LineStyle(), xl::Continuous) << edge;
        EXPECT_EQ(c.Borders(edge).Weight(), xl::Thin) << edge;
    }
    EXPECT_EQ(rs->Range("G2").Borders(xl::EdgeBottom).Color(), 0x00FF00);
    EXPECT_EQ(rs->Range("G2").Borders(xl::EdgeTop).LineStyle(), xl::LineStyleNone);
    // E5 lies outside the styled block. It reads back with the defaults: not bold, font colour 0,
    // interior 0xFFFFFF with ColorIndex None.
    EXPECT_FALSE(rs->Range("E5").Font().Bold());
    EXPECT_EQ(rs->Range("E5").Interior().Color(), 0xFFFFFF);
    EXPECT_EQ(rs->Range("E5").Interior().ColorIndex(), xl::None);
    EXPECT_EQ(rs->Range("E5").Font().Color(), 0);
}

// Here the value is set before the format, so Text must follow a format applied later. 1234.5 with
// "#,##0" rounds up to "1,235", and 38061.5 with "h:mm" shows the half day as "12:00". "#,###"
// shows nothing for 0, and ";;;" hides every value.
TEST(WorkbookStyles, TextFollowsTheNumberFormat) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    struct Case { double v; const char* fmt; const char* text; };
    const Case cases[] = {
        {1234.567, "0.00", "1234.57"},    {0.125, "0.00%", "12.50%"},        {1234.5, "#,##0", "1,235"},
        {0.5, "#%", "50%"},               {38061, "mm/dd/yyyy", "03/15/2004"}, {38061.5, "h:mm", "12:00"},
        {3, "General", "3"},              {0.1 + 0.2, "General", "0.3"},      {-5, "0.00;(0.00)", "(5.00)"},
        // The formats the reports set.
        {42, ";;;", ""},                  {0.125, "#.0#%", "12.5%"},          {0, "#,###", ""},
        {1234, "#,###", "1,234"},         {-1.5, "$#,##0.0#;[Red]$#,##0.0#", "$1.5"},
        {0.5, "#%", "50%"},               {12.345, "0.00", "12.35"},
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fmt);
        // The negative section of "$#,##0.0#;[Red]$#,##0.0#" has no minus sign, so -1.5 shows
        // "$1.5". [Red] adds no characters to the Text.
        auto r = ws->Cells(row++, 1);
        r.setValue(c.v);
        r.setNumberFormat(c.fmt);
        EXPECT_EQ(r.Text(), c.text);
    }
}

// Customer_Area is a workbook name that points at Report. The two RptYear names belong to
// different sheets, and each resolves through its own sheet.
TEST(WorkbookNames, ScopesCaseAndResolution) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->setName("Report");
    wb->AddName("Customer_Area", "=Report!$B$5:$F$6");
    ws->AddName("RptYear", "=$C$2");
    auto other = wb->AddWorksheet(nullptr, "Other");
    other->AddName("RptYear", "=$D$9");

    auto back = saveAndOpen(wb, "names.xlsx");
    // Sheet and range names are both found regardless of case: "REPORT", "customer_area",
    // "RPTYEAR".
    auto rs = back->Worksheets("REPORT");
    auto area = rs->Range("customer_area");
    EXPECT_EQ(area.Row(), 5);
    EXPECT_EQ(area.Column(), 2);
    EXPECT_EQ(area.RowsCount(), 2);
    EXPECT_EQ(area.ColumnsCount(), 5);
    EXPECT_EQ(rs->Range("RPTYEAR").Address(), "$C$2");
    EXPECT_EQ(back->Worksheets("Other")->Range("RptYear").Address(), "$D$9");
    EXPECT_EQ(rs->Range("RptYear").Name(), "RptYear");
    EXPECT_TRUE(rs->NameExists("Customer_Area"));
    // A cell reference such as B5 is not a defined name, so NameExists is false for it.
    EXPECT_FALSE(rs->NameExists("B5"));
    EXPECT_FALSE(rs->NameExists("Report_Total"));
    // A workbook name on another sheet is not found through this one.
    EXPECT_FALSE(back->Worksheets("Other")->NameExists("Customer_Area"));
    // Three names in all: one workbook name plus the two RptYear sheet names. Report lists only
    // its own local name.
    EXPECT_EQ(back->NamesCount(), 3);
    EXPECT_EQ(rs->Names().size(), 1u);
    // An unknown name raises basic::Error with the number ErrWorkbook rather than returning an
    // empty range.
    try {
        rs->Range("Report_Total");
        FAIL() << "a missing name must raise";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), ErrWorkbook);
    }
    // "A1" would read as a cell reference and "bad name" holds a space, so both are refused.
    EXPECT_THROW(wb->AddName("A1", "=$A$1"), basic::Error);
    EXPECT_THROW(wb->AddName("bad name", "=$A$1"), basic::Error);
    // Names used in formulas.
    rs->Range("C2").setValue(2005.0);
    // RptYear resolves on this sheet to C2 = 2005, giving 2006.
    rs->Range("A1").setFormula("=RptYear+1");
    EXPECT_EQ(rs->Range("A1").Value(), Variant(2006.0));
}

TEST(WorkbookLayout, MergesSizesPageSetupRoundTrip) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Range("A1").setValue("Title");
    ws->Range("B1").setValue("gone");
    // Merging keeps only the top-left value: B1's "gone" is dropped, and after saving B1 reads
    // Empty.
    ws->Range("A1:C1").Merge();
    ws->Columns(2).setColumnWidth(22.5);
    ws->Rows(3).setRowHeight(30);
    ws->Rows(4).setHidden(true);
    ws->Columns(5).EntireColumn().setHidden(true);
    // Only whole rows or columns can be hidden; a single cell raises an error.
    EXPECT_THROW(ws->Range("A6").setHidden(true), basic::Error);
    auto ps = ws->PageSetup();
    ps.setCenterHeader("Sales [Report Period]");
    ps.setLeftHeader("Left & more");
    ps.setRightFooter("Page &P of &N");
    ps.setOrientation(xl::Landscape);
    // Zoom 0 together with FitToPagesWide 1 and FitToPagesTall 0 fits the page to one page wide
    // with no limit on height. All three values round-trip unchanged.
    ps.setZoom(0);
    ps.setFitToPagesWide(1);
    ps.setFitToPagesTall(0);
    ps.setPrintArea("A1:H40");
    ws->Rows(20).setPageBreak(xl::PageBreakManual);
    // A break set through a cell's EntireRow counts the same as one set through Rows. Both show up
    // in HPageBreaks as 20 and 30, and the row after a break (21) has none.
    ws->Range("A30").EntireRow().setPageBreak(xl::PageBreakManual);
    ws->Protect();

    auto back = saveAndOpen(wb, "layout.xlsx");
    auto rs = back->Worksheets(1);
    EXPECT_TRUE(rs->Range("B1").MergeCells());
    EXPECT_EQ(rs->Range("B1").MergeArea().Address(), "$A$1:$C$1");
    EXPECT_TRUE(rs->Range("B1").Value().isEmpty());
    EXPECT_EQ(rs->Range("A1").Value(), Variant("Title"));
    // Column width and row height are read through any cell of that column or row: B9 for column
    // B, A3 for row 3.
    EXPECT_DOUBLE_EQ(rs->Range("B9").ColumnWidth(), 22.5);
    EXPECT_DOUBLE_EQ(rs->Range("A3").RowHeight(), 30);
    EXPECT_TRUE(rs->Rows(4).Hidden());
    EXPECT_FALSE(rs->Rows(5).Hidden());
    EXPECT_TRUE(rs->Columns(5).Hidden());
    auto rp = rs->PageSetup();
    EXPECT_EQ(rp.CenterHeader(), "Sales [Report Period]");
    EXPECT_EQ(rp.LeftHeader(), "Left & more");
    EXPECT_EQ(rp.RightFooter(), "Page &P of &N");
    EXPECT_EQ(rp.Orientation(), xl::Landscape);
    EXPECT_EQ(rp.Zoom(), 0);
    EXPECT_EQ(rp.FitToPagesWide(), 1);
    EXPECT_EQ(rp.FitToPagesTall(), 0);
    // PrintArea comes back in absolute form and is also reachable as the range name Print_Area.
    EXPECT_EQ(rp.PrintArea(), "$A$1:$H$40");
    EXPECT_EQ(rs->Range("Print_Area").Address(), "$A$1:$H$40");
    EXPECT_EQ(rs->HPageBreaks(), (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(rs->Rows(20).PageBreak(), xl::PageBreakManual);
    EXPECT_EQ(rs->Rows(21).PageBreak(), xl::PageBreakNone);
    EXPECT_TRUE(rs->ProtectContents());
    rs->Unprotect();
    EXPECT_FALSE(rs->ProtectContents());
}

TEST(WorkbookSheets, AddCopyRenameDeleteActivate) {
    auto wb = Workbook::create();
    auto master = wb->Worksheets(1);
    master->setName("Master");
    master->Range("A1").setValue(10.0);
    master->Range("A2").setFormula("=A1*2");
    master->Range("B3").setIndentLevel(3);
    master->Rows(1).setHidden(true);
    master->AddName("Title", "=$A$1");
    wb->AddName("ProductStart", "=Master!$A$4");
    auto summary = wb->AddWorksheet(nullptr, "Summary");
    summary->Range("A1").setFormula("=Master!A2+1");
    // The sheet just added becomes the active sheet.
    EXPECT_EQ(wb->ActiveSheet(), summary);

    // The copy lands at index 2 under the free name "Master (2)". It carries formulas, indents,
    // hidden rows and the sheet-level name, and the workbook name ProductStart also resolves
    // through it.
    auto copy = master->Copy(master);
    EXPECT_EQ(copy->Name(), "Master (2)");
    EXPECT_EQ(copy->Index(), 2);
    EXPECT_EQ(copy->Range("A2").Value(), Variant(20.0));
    EXPECT_EQ(copy->Range("B3").IndentLevel(), 3);
    EXPECT_TRUE(copy->Rows(1).Hidden());
    EXPECT_EQ(copy->Range("Title").Address(), "$A$1");
    EXPECT_EQ(copy->Range("ProductStart").Address(), "$A$4");
    copy->setName("Jan 2005");
    // The copy has its own cells: its A2 recomputes to 1*2 = 2, while Master's A2 stays 20.
    copy->Range("A1").setValue(1.0);
    EXPECT_EQ(copy->Range("A2").Value(), Variant(2.0));
    EXPECT_EQ(master->Range("A2").Value(), Variant(20.0));
    // Sheet names clash regardless of case, and "/" is not allowed.
    EXPECT_THROW(copy->setName("MASTER"), basic::Error);
    EXPECT_THROW(copy->setName("Bad/Name"), basic::Error);
    // Once the first copy is renamed, "Master (2)" is free again. The new copy takes index 2 and
    // pushes "Jan 2005" to index 3, giving the four sheets checked after saving.
    EXPECT_EQ(master->Copy(master)->Name(), "Master (2)");

    master->setName("Main");
    // Renaming a sheet rewrites formulas on other sheets that refer to it, and they still
    // evaluate: Main!A2 + 1 = 21.
    EXPECT_EQ(summary->Range("A1").Formula(), "=Main!A2+1");
    EXPECT_EQ(summary->Range("A1").Value(), Variant(21.0));
    EXPECT_EQ(wb->findWorksheet("master"), nullptr);
    EXPECT_EQ(wb->Worksheets("main"), master);

    // The active sheet is saved with the file and comes back as the active sheet.
    copy->Activate();
    auto back = saveAndOpen(wb, "sheets.xlsx");
    EXPECT_EQ(back->WorksheetCount(), 4);
    EXPECT_EQ(back->ActiveSheet()->Name(), "Jan 2005");
    EXPECT_EQ(back->Worksheets(3)->Name(), "Jan 2005");
    EXPECT_EQ(back->Worksheets("jan 2005")->Range("Title").Address(), "$A$1");

    // This deletes from the original workbook, which still has four sheets. A formula that pointed
    // at the deleted sheet turns into #REF!, and the count drops to 3.
    master->Delete();
    EXPECT_EQ(summary->Range("A1").Formula(), "=#REF!+1");
    EXPECT_EQ(wb->WorksheetCount(), 3);
    EXPECT_THROW(wb->Worksheets(9), basic::Error);
    EXPECT_THROW(wb->Worksheets("Main"), basic::Error);
}

TEST(WorkbookSheets, UsedRange) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    // An empty sheet reports $A$1 as its used range.
    EXPECT_EQ(ws->UsedRange().Address(), "$A$1");
    ws->Range("C3").setValue(1.0);
    ws->Range("E7").setValue("x");
    EXPECT_EQ(ws->UsedRange().Address(), "$C$3:$E$7");
    // A cell with formatting but no value also widens the used range, from $C$3:$E$7 to
    // $B$3:$E$10.
    ws->Range("B10").Font().setBold(true);
    EXPECT_EQ(ws->UsedRange().Address(), "$B$3:$E$10");
}

TEST(WorkbookApplication, SwitchesAndVersion) {
    Application app;
    EXPECT_EQ(app.Version(), "16.0");
    app.setDisplayAlerts(false);
    app.setScreenUpdating(false);
    app.setEnableEvents(false);
    app.setInteractive(false);
    app.Calculate();
    EXPECT_FALSE(app.DisplayAlerts());
    auto wb = app.Workbooks().Add();
    EXPECT_EQ(app.Workbooks().Count(), 1);
    EXPECT_EQ(app.ActiveSheet()->Name(), "Sheet1");
    EXPECT_TRUE(wb->isNew());
    // A workbook from Add has no file yet, so Save raises an error.
    EXPECT_THROW(wb->Save(), basic::Error);
    // The application holds its open workbooks: a sheet taken from one keeps working.
    auto sheet = app.Workbooks().Add()->Worksheets(1);
    sheet->Range("A1").setValue(1.0);
    EXPECT_EQ(app.Workbooks().Count(), 2);
    app.Workbooks().Item(2)->Close();
    EXPECT_EQ(app.Workbooks().Count(), 1);
    // Quit closes every open workbook, so the count goes to 0.
    app.Quit();
    EXPECT_EQ(app.Workbooks().Count(), 0);
}

TEST(WorkbookAddresses, AddressOffsetResize) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    auto r = ws->Range("B5:D7");
    EXPECT_EQ(r.Address(false, false), "B5:D7");
    EXPECT_EQ(r.Address(), "$B$5:$D$7");
    // Cells on a range counts from its top-left: row 5+2-1 = 6, column B+3-1 = D, giving D6.
    EXPECT_EQ(r.Cells(2, 3).Address(false, false), "D6");
    EXPECT_EQ(r.Offset(1, -1).Address(false, false), "A6:C8");
    // A size of 0 in Resize keeps that dimension: one row and the same three columns give B5:D5.
    EXPECT_EQ(r.Resize(1, 0).Address(false, false), "B5:D5");
    EXPECT_EQ(r.EntireRow().Address(), "$5:$7");
    EXPECT_EQ(r.EntireColumn().Address(), "$B:$D");
    EXPECT_EQ(ws->Range(ws->Cells(5, 2), ws->Cells(5, 4)).Address(false, false), "B5:D5");
    // Columns past Z take two letters: 27 is AA, so 28 is AB.
    EXPECT_EQ(ws->Cells(28, 28).Address(), "$AB$28");
    // Moving B5 up ten rows would go above row 1, so Offset raises an error. Cells(0, 1) fails the
    // same way because rows count from 1.
    EXPECT_THROW(r.Offset(-10, 0), basic::Error);
    EXPECT_THROW(ws->Cells(0, 1), basic::Error);
    EXPECT_EQ(ws->Range("'Sheet1'!C3").Address(), "$C$3");
}

TEST(WorkbookLimits, TooLongTextsAreRefusedAndNothingIsLost) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Range("A1").setValue("kept");
    // Cell text is limited to 32,767 characters. One more is refused, and the cell keeps its old
    // value.
    EXPECT_THROW(ws->Range("A1").setValue(std::string(32768, 'x')), basic::Error);
    EXPECT_EQ(ws->Range("A1").Value(), Variant("kept"));
    ws->Range("A2").setValue(std::string(32767, 'x'));
    auto ps = ws->PageSetup();
    ps.setCenterHeader("[Report Period]");
    // A long sum of products: at most 8,192 characters, the "=" counted.
    std::string sum = "=B5";
    while (sum.size() < 8192) sum += "+B5";
    // The loop overshoots 8,192, and resize trims the formula back to exactly the limit. The check
    // on the last character guards a cut that ends on an operator.
    sum.resize(8192);
    if (sum.back() == '+') sum.back() = '1';
    ws->Range("A3").setFormula(sum);
    EXPECT_TRUE(ws->Range("A3").HasFormula());
    // One character past the limit is refused, and A4 is left with no formula.
    EXPECT_THROW(ws->Range("A4").setFormula(sum + "1"), basic::Error);
    EXPECT_FALSE(ws->Range("A4").HasFormula());
    EXPECT_EQ(ws->Range("A3").Formula(), sum);
    // A header of 250 characters is refused. The refused left header stays empty, and the centre
    // header set earlier is untouched.
    EXPECT_THROW(ps.setLeftHeader(std::string(250, 'h')), basic::Error);
    EXPECT_EQ(ps.CenterHeader(), "[Report Period]");
    EXPECT_EQ(ps.LeftHeader(), "");
}

TEST(WorkbookNames, ReservedNamesAndCopiesStayValid) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->setName("Report");
    // A workbook name Print_Area that points at the sheet becomes that sheet's print area, and it
    // counts as the one workbook name.
    wb->AddName("Print_Area", "=Report!$A$1:$B$2");
    EXPECT_EQ(ws->PageSetup().PrintArea(), "$A$1:$B$2");
    EXPECT_EQ(wb->NamesCount(), 1);
    // "Database" is refused as a new name, and "history" is refused as a sheet name.
    EXPECT_THROW(wb->AddName("Database", "=Report!$A$1"), basic::Error);
    EXPECT_THROW(ws->setName("history"), basic::Error);
    // A sheet name and a workbook name of the same spelling both point at the sheet: the
    // copy gets one name of that spelling, the sheet's own.
    wb->AddName("Title", "=Report!$A$1");
    ws->AddName("Title", "=$C$3");
    auto copy = ws->Copy(ws);
    int titles = 0;
    // The copy must hold exactly one Title, and it resolves to the sheet's own $C$3, not the
    // workbook name's $A$1.
    for (const auto& n : copy->Names()) titles += n.Name() == "Title";
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(copy->Range("Title").Address(), "$C$3");
    EXPECT_EQ(copy->PageSetup().PrintArea(), "$A$1:$B$2");
}

// The same number, 38061, is written each time; only the format decides whether Value returns a
// Date or a Double. Letters inside quotes, inside [$...] currency or locale tags, in a colour such
// as [Red], or the E of a scientific format do not make a date.
TEST(WorkbookValues, DatesAreToldFromNumbersByTheirFormat) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    struct Case { const char* format; bool date; };
    const Case cases[] = {
        {"m/d/yyyy", true},         {"mmm-yy", true},          {"yyyy-mm-dd hh:mm:ss", true}, {"[h]:mm", true},
        {"dd-mmm-yyyy", true},      {"0.00", false},           {"General", false},            {"[Red]0.00", false},
        {"\"day\" 0", false},       {"0.00E+00", false},       {"@", false},                  {"#,##0;[Red](#,##0)", false},
        {"$#,##0.00_);($#,##0.00)", false},
        // What other writers put in their files: locale tags, escaped separators, text sections.
        {"[$-409]m/d/yyyy", true},  {"[$-F800]dddd\\, mmmm dd\\, yyyy", true}, {"m/d/yy;@", true}, {"mm:ss", true},
        {"MM/DD/YY", true},         {"[$$-409]#,##0.00", false}, {"[$\xE2\x82\xAC-2] #,##0.00", false},
        {"#,##0.00\\ [$USD]", false}, {"0.00_ ;[Red]\\-0.00\\ ", false},
    };
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        auto r = ws->Cells(row++, 1);
        r.setValue(38061.0);
        r.setNumberFormat(c.format);
        EXPECT_EQ(r.Value().varType(), c.date ? basic::vbDate : basic::vbDouble);
    }
}

TEST(WorkbookSheets, NamesCountLettersNotBytes) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    std::string e;
    for (int i = 0; i < 31; ++i) e += "\xC3\xA9";  // 31 letters é, 62 bytes
    ws->setName(e);
    EXPECT_EQ(wb->Worksheets(1)->Name(), e);
    // The limit is 31 letters: 31 two-byte letters (62 bytes) pass, and a 32nd is refused. A name
    // cut inside a letter, or one in an 8-bit encoding, is refused too.
    EXPECT_THROW(ws->setName(e + "x"), basic::Error);              // 32 letters
    EXPECT_THROW(ws->setName("Soci\xC3"), basic::Error);          // cut inside a letter
    EXPECT_THROW(wb->AddWorksheet(nullptr, "Caf\xE9"), basic::Error);  // not UTF-8
    // A copy's " (2)" goes on a name cut by whole letters.
    auto copy = ws->Copy(ws);
    std::string expected;
    for (int i = 0; i < 27; ++i) expected += "\xC3\xA9";
    EXPECT_EQ(copy->Name(), expected + " (2)");
    auto back = saveAndOpen(wb, "letter-names.xlsx");
    // After saving, the two-byte name still finds the first sheet.
    EXPECT_EQ(back->Worksheets(e)->Index(), 1);
    EXPECT_EQ(back->Worksheets(2)->Name(), expected + " (2)");
}

TEST(WorkbookValues, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Range("A1").setValue("Caf\xE9 Lumber");        // an 8-bit source's e-acute
    ws->Range("A2").setValue("Dep\xC3\xB4t");          // UTF-8 kept as it is
    ws->Range("A3").setValue("Cut \xE2\x82");          // a letter cut in half at the end
    ws->Range("A4").setFormula("=\"x\xE9\"&A2");
    wb->SaveAs(wbtest::out("not-utf8.xlsx"));
    auto book = Workbook::open(wbtest::out("not-utf8.xlsx"));
    auto back = book->Worksheets(1);
    // Each byte that does not form UTF-8 comes back as U+FFFD (EF BF BD). A1's single stray byte
    // becomes one replacement. A3's two bytes, left from a three-byte letter, become two
    // replacements. Formula text is treated the same way.
    EXPECT_EQ(back->Range("A1").Value(), Variant("Caf\xEF\xBF\xBD Lumber"));
    EXPECT_EQ(back->Range("A2").Value(), Variant("Dep\xC3\xB4t"));
    EXPECT_EQ(back->Range("A3").Value(), Variant("Cut \xEF\xBF\xBD\xEF\xBF\xBD"));
    EXPECT_EQ(back->Range("A4").Formula(), "=\"x\xEF\xBF\xBD\"&A2");
}

TEST(WorkbookStyles, EdgesAndInsideLinesOfOneColumn) {
    // A top edge and the lines between the rows of a column, as the rebate workbook draws them.
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    auto col = ws->Range("C5:C8");
    // The top edge goes on the block's first cell only. The inside lines go between the rows of
    // the block.
    col.Borders(xl::EdgeTop).setLineStyle(xl::Continuous);
    col.Borders(xl::EdgeTop).setWeight(xl::Thin);
    col.Borders(xl::InsideHorizontal).setLineStyle(xl::Continuous);
    col.Borders(xl::InsideHorizontal).setColor(0x808080);
    auto book = saveAndOpen(wb, "inside-lines.xlsx");
    auto back = book->Worksheets(1);
    EXPECT_EQ(back->Range("C5").Borders(xl::EdgeTop).LineStyle(), xl::Continuous);
    // An inside line reads back on both cells it separates: it is C5's bottom and C6's top. The
    // grey colour is kept on C6's bottom.
    EXPECT_EQ(back->Range("C5").Borders(xl::EdgeBottom).LineStyle(), xl::Continuous);
    EXPECT_EQ(back->Range("C6").Borders(xl::EdgeTop).LineStyle(), xl::Continuous);
    EXPECT_EQ(back->Range("C6").Borders(xl::EdgeBottom).Color(), 0x808080);
    // There is no line below the last row, none at the left of the column, and none on the bottom
    // of C4 above the block. The top edge belongs to C5 only.
    EXPECT_EQ(back->Range("C8").Borders(xl::EdgeBottom).LineStyle(), xl::LineStyleNone);
    EXPECT_EQ(back->Range("C6").Borders(xl::EdgeLeft).LineStyle(), xl::LineStyleNone);
    EXPECT_EQ(back->Range("C4").Borders(xl::EdgeBottom).LineStyle(), xl::LineStyleNone);
}

TEST(WorkbookValues, EmptyTextFromAFormulaIsNotAnEmptyCell) {
    // Blank-line hiding tells an empty cell from one whose formula gives "".
    auto wb = Workbook::create();
    auto ws = wb->Worksheets(1);
    ws->Range("A1").setFormula("=\"\"");
    ws->Range("A2").setFormula("=B9");      // a reference to an empty cell gives 0
    ws->Range("A3").setValue(Variant::Null());
    ws->Range("A4").setValue("x");
    ws->Range("A4").setNumberFormat("0.00");
    ws->Range("A4").setValue(Variant::Null());  // Null clears the value and keeps the format
    EXPECT_EQ(ws->Range("A1").Value(), Variant(""));
    // A formula that gives "" yields a cell that is not Empty. A reference to an empty cell gives
    // 0 instead.
    EXPECT_FALSE(ws->Range("A1").Value().isEmpty());
    EXPECT_EQ(ws->Range("A2").Value(), Variant(0.0));
    EXPECT_TRUE(ws->Range("A3").Value().isEmpty());
    EXPECT_TRUE(ws->Range("A4").Value().isEmpty());
    // Writing Null clears the value and leaves the format, and the cell then has no formula text.
    EXPECT_EQ(ws->Range("A4").NumberFormat(), "0.00");
    EXPECT_EQ(ws->Range("A4").Formula(), "");
    EXPECT_EQ(ws->Range("A1").Formula(), "=\"\"");
}

TEST(WorkbookSheets, DeletingAnEarlierSheetKeepsLaterSheetsNamesAndPrintSettings) {
    auto wb = Workbook::create();
    auto first = wb->Worksheets(1);
    first->setName("Builder");
    auto second = wb->AddWorksheet(nullptr, "Retail Dist");
    second->AddName("Retailer_Title", "=$A$2");
    second->PageSetup().setPrintArea("A1:C9");
    second->Rows(5).setPageBreak(xl::PageBreakManual);
    auto third = wb->AddWorksheet(nullptr, "Notes");
    third->AddName("Retailer_Title", "=$B$7");
    second->Activate();
    // Deleting sheet 1 moves the others down one index. Each sheet-level Retailer_Title must stay
    // with its own sheet, and the print area, page break and active sheet must stay with Retail
    // Dist.
    first->Delete();  // the form keeps one of its two sheets
    auto back = saveAndOpen(wb, "deleted-first-sheet.xlsx");
    ASSERT_EQ(back->WorksheetCount(), 2);
    auto kept = back->Worksheets("retail dist");
    EXPECT_EQ(kept->Index(), 1);
    EXPECT_EQ(kept->Range("Retailer_Title").Address(), "$A$2");
    EXPECT_EQ(back->Worksheets("Notes")->Range("Retailer_Title").Address(), "$B$7");
    EXPECT_EQ(kept->PageSetup().PrintArea(), "$A$1:$C$9");
    EXPECT_EQ(kept->HPageBreaks(), (std::vector<int32_t>{5}));
    EXPECT_EQ(back->ActiveSheet()->Name(), "Retail Dist");
    // Three names in all: the two Retailer_Title names and the print area, which is kept as a
    // name.
    EXPECT_EQ(back->NamesCount(), 3);
}
