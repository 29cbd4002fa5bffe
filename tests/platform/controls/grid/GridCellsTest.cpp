// The grid's shape, cells, formats, look, sizes and output.
#include <QFile>
#include <QHeaderView>
#include <filesystem>

#include "support/Raised.h"
#include "support/TestFolder.h"
#include "tests/platform/controls/grid/GridFixture.h"

using controls::Grid;
using gridtest::GridTest;

TEST_F(GridTest, ShapeChangesKeepCellsAndFixedCounts) {
    fill(4, 3);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->view()->model()->rowCount(), 3);
    EXPECT_EQ(grid->view()->model()->columnCount(), 2);
    grid->setRows(6);
    EXPECT_EQ(grid->TextMatrix(3, 2), "3,2");
    EXPECT_EQ(grid->TextMatrix(5, 2), "");
    EXPECT_EQ(grid->RowStatus(5), controls::grsAdded);
    grid->setCols(2);
    EXPECT_EQ(grid->Cols(), 2);
    EXPECT_EQ(grid->TextMatrix(3, 1), "3,1");
    // emptying down to the heading rows keeps the headings
    grid->setRows(grid->FixedRows());
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->TextMatrix(0, 1), "0,1");
    EXPECT_EQ(grid->view()->model()->rowCount(), 0);
    grid->setFixedRows(0);
    grid->setRows(3);
    EXPECT_EQ(grid->view()->model()->rowCount(), 3);
    EXPECT_TRUE(grid->view()->horizontalHeader()->isHidden());
}

TEST_F(GridTest, BadCoordinatesRaiseSubscriptOutOfRange) {
    fill(3, 3);
    struct Case { const char* what; std::function<void()> f; int number; };
    const Case cases[] = {
        {"row past end", [&] { (void)grid->TextMatrix(3, 0); }, 9},
        {"negative col", [&] { grid->setTextMatrix(0, -1, "x"); }, 9},
        {"col width", [&] { grid->setColWidth(7, 100); }, 9},
        {"row data", [&] { (void)grid->RowData(-1); }, 9},
        {"three fixed rows", [&] { grid->setFixedRows(3); }, 5},
        {"more fixed cols than cols", [&] { grid->setCols(1); grid->setFixedCols(2); }, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(testsupport::errorNumber(c.f), c.number) << c.what;
}

TEST_F(GridTest, CellValuesReadAsTheControlsText) {
    fill(3, 3);
    struct Case { basic::Variant value; const char* text; double number; };
    const Case cases[] = {
        {basic::Variant(true), "-1", -1},
        {basic::Variant(false), "0", 0},
        {basic::Variant::Null(), "", 0},
        {basic::Variant(int32_t{42}), "42", 42},
        {basic::Variant(basic::Currency::fromDouble(12.5)), "12.5", 12.5},
        {basic::Variant("abc"), "abc", 0},
        {basic::Variant(" 7 "), " 7 ", 7},
    };
    for (const auto& c : cases) {
        grid->setCellValue(1, 1, c.value);
        EXPECT_EQ(grid->TextMatrix(1, 1), c.text);
        EXPECT_DOUBLE_EQ(grid->ValueMatrix(1, 1), c.number) << c.text;
    }
}

TEST_F(GridTest, ColumnFormatsShapeTheShownTextOnly) {
    fill(2, 2);
    struct Case { const char* stored; const char* format; const char* shown; };
    const Case cases[] = {
        {"1234.5", "Currency", "$1,234.50"},
        {"1234.5", "currency", "$1,234.50"},
        {"1234.5", "(#,###.00)", "(1,234.50)"},
        {"1234.5", "$#,###.00", "$1,234.50"},
        {"0.255", "##.##%", "25.5%"},
        {"0.05", ".00%", "5.00%"},
        {"3.14159", "#.###", "3.142"},
        {"2009-12-31", "Short Date", "12/31/2009"},
        {"-120.5", "Currency", "($120.50)"},
        {"-40", "(#,###.00)", "-(40.00)"},   // one section: the sign goes in front
        {"1234.5", "#", "1235"},
        {"0", "#", ""},
        {"12.5", "$#", "$13"},
        {"3.14159", "#.####", "3.1416"},
        {"0.255", "##.#%", "25.5%"},
        {"0.2", "#.##%", "20.%"},
        {"abc", "Currency", "abc"},
        {"", "Currency", ""},
    };
    for (const auto& c : cases) {
        grid->setColFormat(1, c.format);
        grid->setTextMatrix(1, 1, c.stored);
        EXPECT_EQ(grid->DisplayText(1, 1), c.shown) << c.stored << " as " << c.format;
        EXPECT_EQ(grid->TextMatrix(1, 1), c.stored);
    }
}

TEST_F(GridTest, WidthsInTwipsAndFifteenTwipsShowsNothing) {
    fill(3, 4);
    grid->setColWidth(2, 1500);
    EXPECT_EQ(grid->ColWidth(2), 1500);
    EXPECT_EQ(grid->view()->columnWidth(1), 100);
    grid->setColWidth(2, 15);
    EXPECT_TRUE(grid->view()->isColumnHidden(1));
    EXPECT_FALSE(grid->ColHidden(2));
    grid->setColWidth(2, 900);
    grid->setColHidden(2, true);
    EXPECT_TRUE(grid->view()->isColumnHidden(1));
    grid->setColHidden(2, false);
    EXPECT_EQ(grid->view()->columnWidth(1), 60);
    grid->setRowHidden(2, true);
    EXPECT_TRUE(grid->view()->isRowHidden(1));
    // fixed column widths size the left heading band
    grid->setColWidth(0, 300);
    EXPECT_EQ(grid->view()->verticalHeader()->sizeHint().width(), 20);
    grid->setColHidden(0, true);
    EXPECT_EQ(grid->view()->verticalHeader()->sizeHint().width(), 0);
}

TEST_F(GridTest, AutoSizeFitsTheWidestTextAndExtendLastColFillsTheGrid) {
    fill(3, 3);
    grid->setTextMatrix(2, 1, "a considerably longer text than the heading");
    grid->AutoSize(1);
    const int need = grid->fontMetrics().horizontalAdvance("a considerably longer text than the heading");
    EXPECT_GE(forms::TwipsToPixels(grid->ColWidth(1)), need);
    EXPECT_LE(forms::TwipsToPixels(grid->ColWidth(1)), need + 20);
    grid->setColWidth(2, 600);
    grid->setExtendLastCol(true);
    testsupport::ProcessEvents();
    const int total = grid->view()->columnWidth(0) + grid->view()->columnWidth(1);
    EXPECT_EQ(total, grid->view()->viewport()->width());
    EXPECT_EQ(grid->ColWidth(2), 600);  // the stretch is not the column's own width
}

TEST_F(GridTest, WordWrapRowsGrowToFitTheirText) {
    fill(3, 2);
    grid->setColWidth(1, 1200);
    grid->setWordWrap(true);
    grid->setTextMatrix(1, 1, "one two three four five six seven eight nine ten");
    grid->AutoSizeRows(1, 2);
    EXPECT_GT(grid->RowHeight(1), 3 * grid->RowHeight(2) / 2);
    EXPECT_EQ(grid->view()->rowHeight(0), forms::TwipsToPixels(grid->RowHeight(1)));
}

TEST_F(GridTest, CellLookByRangeOrBySelectionWithRepeat) {
    fill(4, 4);
    grid->setCellBackColor(1, 1, 2, 3, 0x00FFFF);
    EXPECT_EQ(grid->CellBackColor(2, 3), 0x00FFFF);
    EXPECT_EQ(grid->CellBackColor(3, 3), -1);
    grid->Select(3, 1, 3, 3);
    grid->setFillStyle(controls::gfSingle);
    grid->setCellFontBold(true);
    EXPECT_TRUE(grid->CellFontBold(3, 1));
    EXPECT_FALSE(grid->CellFontBold(3, 2));
    grid->setFillStyle(controls::gfRepeat);
    grid->setCellForeColor(0x0000FF);
    EXPECT_EQ(grid->CellForeColor(3, 3), 0x0000FF);
    EXPECT_EQ(grid->CellForeColor(2, 3), -1);
}

TEST_F(GridTest, GeneralAlignmentPutsNumbersRightAndTextLeft) {
    fill(3, 3);
    grid->setTextMatrix(1, 1, "12.5");
    grid->setTextMatrix(2, 1, "text");
    EXPECT_EQ(grid->CellAlignment(1, 1), controls::gaRightCenter);
    EXPECT_EQ(grid->CellAlignment(2, 1), controls::gaLeftCenter);
    grid->setColAlignment(1, controls::gaCenterCenter);
    EXPECT_EQ(grid->CellAlignment(2, 1), controls::gaCenterCenter);
    grid->setColDataType(2, basic::vbBoolean);
    grid->setColAlignment(2, controls::gaGeneral);
    EXPECT_EQ(grid->CellAlignment(1, 2), controls::gaCenterCenter);
    EXPECT_EQ(grid->DisplayText(1, 2), "");
}

TEST_F(GridTest, TopRowScrollsAndReadsBack) {
    fill(60, 3);
    grid->setTopRow(20);
    EXPECT_EQ(grid->TopRow(), 20);
    grid->Select(0, 1, 0, 2);  // selecting heading cells scrolls nothing
    EXPECT_EQ(grid->TopRow(), 20);
    grid->Select(45, 1);       // a data row out of view comes into view
    EXPECT_GT(grid->TopRow(), 20);
    grid->setTopRow(0);  // a fixed row means the first data row
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(GridTest, AddItemSplitsTabsAndRemoveItemDropsTheRow) {
    fill(2, 3);
    grid->AddItem("a\tb\tc");
    grid->AddItem("x\ty", 1);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 0), "x");
    EXPECT_EQ(grid->TextMatrix(1, 2), "");
    EXPECT_EQ(grid->TextMatrix(3, 2), "c");
    EXPECT_EQ(grid->RowStatus(3), controls::grsAdded);
    grid->setRowData(3, basic::Variant(int32_t{77}));
    grid->RemoveItem(1);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->RowData(2).toLong(), 77);
    EXPECT_EQ(testsupport::errorNumber([&] { grid->RemoveItem(0); }), 5);
}

TEST_F(GridTest, CsvHasTheLastFixedRowAsHeadingsAndDoubledQuotes) {
    grid->setRows(4);
    grid->setCols(3);
    grid->setFixedRows(2);
    grid->setTextMatrix(0, 1, "Group");
    grid->setTextMatrix(1, 0, "No.");
    grid->setTextMatrix(1, 1, "Name");
    grid->setTextMatrix(1, 2, "Amount");
    grid->setTextMatrix(2, 1, "O\"Hara, Inc");
    grid->setTextMatrix(2, 2, "1.5");
    grid->setTextMatrix(3, 1, "Plain");
    grid->setColHidden(2, true);  // hidden columns are written like any other
    EXPECT_EQ(grid->CsvText(),
              "\"No.\",\"Name\",\"Amount\"\r\n"
              "\"\",\"O\"\"Hara, Inc\",\"1.5\"\r\n"
              "\"\",\"Plain\",\"\"\r\n");
    grid->setFixedRows(0);
    EXPECT_EQ(grid->CsvText().substr(0, 12), "\"\",\"Group\",\"");
    std::string path = (testsupport::FreshTestFolder("grid-export") / "grid.csv").string();
    grid->SaveCsv(path);
    std::string text = testsupport::ReadFileText(path);
    EXPECT_EQ(text, grid->CsvText());
    EXPECT_EQ(testsupport::errorNumber([&] { grid->SaveCsv("/nonexistent-folder/x.csv"); }), 75);
}

TEST_F(GridTest, PrintsPagesWithRepeatedHeadingsToPdf) {
    fill(150, 4);
    grid->setTextMatrix(0, 1, "Heading");
    std::string path = (testsupport::FreshTestFolder("grid-print") / "grid.pdf").string();
    grid->PrintToPdf(path, "Retailer Sales Import Report", 2);
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray data = f.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    EXPECT_GT(data.count("/Type /Page") - data.count("/Type /Pages"), 1);  // more than one page
}

TEST_F(GridTest, FormatStringWritesHeadingsAndAddsColumns) {
    grid->setFormatString("|<No.|^Name|>Amount||Total");
    EXPECT_EQ(grid->Cols(), 6);
    EXPECT_EQ(grid->TextMatrix(0, 0), "");
    EXPECT_EQ(grid->TextMatrix(0, 1), "No.");
    EXPECT_EQ(grid->TextMatrix(0, 3), "Amount");
    EXPECT_EQ(grid->TextMatrix(0, 5), "Total");
    EXPECT_EQ(grid->ColAlignment(2), controls::gaCenterCenter);
    EXPECT_EQ(grid->ColAlignment(3), controls::gaRightCenter);
    EXPECT_EQ(grid->ColAlignment(4), controls::gaGeneral);
    EXPECT_EQ(grid->FormatString(), "|No.|Name|Amount||Total");
}

TEST_F(GridTest, AHeadingRowOfDoubleHeightMakesTheHeadingBandTaller) {
    fill(3, 3);
    grid->setFixedRows(2);
    const int single = grid->view()->horizontalHeader()->sizeHint().height();
    grid->setRowHeight(0, 2 * grid->RowHeight(1));
    EXPECT_EQ(grid->view()->horizontalHeader()->sizeHint().height(), single + forms::TwipsToPixels(grid->RowHeight(1)));
    testsupport::ProcessEvents();
    EXPECT_EQ(grid->view()->horizontalHeader()->height(), grid->view()->horizontalHeader()->sizeHint().height());
}

TEST_F(GridTest, ControlSizeInTwipsAndHeadingAlignmentOfItsOwn) {
    grid->resize(640, 320);
    EXPECT_EQ(grid->Width(), 640 * 15);
    EXPECT_EQ(grid->Height(), 320 * 15);
    fill(3, 3);
    grid->setColAlignment(1, controls::gaRightCenter);
    EXPECT_EQ(grid->CellAlignment(0, 1), controls::gaRightCenter);  // headings follow the column
    grid->setFixedAlignment(1, controls::gaCenterCenter);
    EXPECT_EQ(grid->FixedAlignment(1), controls::gaCenterCenter);
    EXPECT_EQ(grid->CellAlignment(0, 1), controls::gaCenterCenter);  // unless they have their own
    EXPECT_EQ(grid->CellAlignment(1, 1), controls::gaRightCenter);
    EXPECT_EQ(grid->CellAlignment(0, 2), controls::gaLeftCenter);
}
