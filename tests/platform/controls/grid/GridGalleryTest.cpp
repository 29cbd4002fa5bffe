// Renders the main kinds of grid to PNGs in the build folder's screenshots, for a person
// to look at: bound with aliased headings, merged heading rows, in-cell lists, check
// boxes, subtotals with their outline, merged data cells and selections. Where a picture
// is meant to show a heading, format or colour, the test checks that it does.
#include <QImage>
#include <filesystem>

#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"
#include "support/TestFolder.h"
#include "tests/platform/controls/grid/GridFixture.h"
#include "tests/support/Screenshot.h"

using controls::Grid;
using gridtest::GridTest;

namespace {

bool savedPng(const std::string& path) {
    return std::filesystem::exists(path) && std::filesystem::file_size(path) > 1000;
}

// How many pixels of `rect` (grid coordinates) the saved picture shows dark.
int darkPixels(const std::string& png, QRect rect) {
    QImage image(QString::fromStdString(png));
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

// Whether the saved picture shows a line at `x` from `top` to `bottom` (grid coordinates):
// darker than a plain cell all the way, as no text is.
bool verticalLine(const std::string& png, int x, int top, int bottom) {
    QImage image(QString::fromStdString(png));
    for (int y = top; y <= bottom; ++y)
        if (qGray(image.pixel(x, y)) >= 220) return false;
    return true;
}

// The colour the saved picture shows at `at` (grid coordinates), as 0xRRGGBB.
QRgb shownAt(const std::string& png, QPoint at) { return QImage(QString::fromStdString(png)).pixel(at) & 0xFFFFFF; }

}  // namespace

TEST_F(GridTest, GalleryBoundWithAliasedHeadings) {
    sqlite::registerProvider();
    std::string path = (testsupport::FreshTestFolder("gallery") / "payments.db").string();
    sqlite::createDatabase("sqlite:" + path);
    auto connection = std::make_shared<ado::Connection>();
    connection->Open("sqlite:" + path);
    connection->session().executeNative(R"(
        CREATE TABLE Payment (PaymentID INTEGER PRIMARY KEY, PaymentDate DATETIME, Amount MONEY,
                              Posted BIT NOT NULL DEFAULT 0, Note VARCHAR(100));
        INSERT INTO Payment VALUES (1, '2009-03-31 00:00:00.000', 1500.25, 1, 'First quarter'),
                                   (2, '2009-06-30 00:00:00.000', 980, 0, NULL),
                                   (3, '2009-09-30 00:00:00.000', -120.5, 1, 'Adjusted'))");
    auto command = std::make_shared<ado::Command>();
    command->setActiveConnection(connection);
    command->setCommandText("SELECT PaymentDate AS 'Payment Date', Amount, Posted, Note, PaymentID "
                            "FROM Payment ORDER BY PaymentDate DESC");
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(command, ado::adOpenDynamic, ado::adLockOptimistic);
    grid->resize(560, 160);
    QObject::connect(grid.get(), &Grid::AfterDataRefresh, [&] {
        grid->setColHidden(5, true);
        grid->setColFormat(1, "Short Date");
        grid->setColAlignment(1, controls::gaCenterCenter);
        grid->setColFormat(2, "Currency");
        grid->setColWidth(0, 240);
    });
    grid->setDataSource(rs);
    grid->AutoSize(1, 4);
    grid->Select(2, 4);
    std::string png = testsupport::SaveScreenshot(grid.get(), "grid-bound-aliased-headings");
    EXPECT_TRUE(savedPng(png));
    // The aliased headings, the key column hidden, newest payment first, the chosen formats.
    EXPECT_EQ(grid->Cols(), 6);
    for (long c = 1; c <= 4; ++c)
        EXPECT_EQ(grid->TextMatrix(0, c), (std::vector<std::string>{"", "Payment Date", "Amount", "Posted", "Note"}[c]));
    EXPECT_TRUE(grid->ColHidden(5));
    struct Shown { long row, col; const char* text; };
    for (const Shown& s : {Shown{1, 1, "9/30/2009"}, Shown{1, 2, "($120.50)"}, Shown{2, 2, "$980.00"},
                           Shown{3, 1, "3/31/2009"}, Shown{3, 2, "$1,500.25"}, Shown{3, 4, "First quarter"}, Shown{2, 4, ""}})
        EXPECT_EQ(grid->DisplayText(s.row, s.col), s.text) << s.row << "," << s.col;
    // In the picture: a tick in the posted rows' check boxes, none in the other.
    EXPECT_GT(darkPixels(png, grid->CellRect(1, 3)), darkPixels(png, grid->CellRect(2, 3)) + 5);
    EXPECT_GT(darkPixels(png, grid->CellRect(3, 3)), darkPixels(png, grid->CellRect(2, 3)) + 5);
}

TEST_F(GridTest, GalleryMergedHeadingRowsAndRowColours) {
    grid->resize(640, 190);
    grid->setCols(8);
    grid->setRows(2);
    grid->setFixedRows(2);
    const char* groups[] = {"", "Imported Data", "Imported Data", "Imported Data", "ShipTo Data", "ShipTo Data", "Retailer Data", "Product Data"};
    const char* captions[] = {"", "Date", "Branch", "Sales Amt", "Name", "ShipToID", "Retailer", "Product"};
    for (long c = 0; c < 8; ++c) {
        grid->setTextMatrix(0, c, groups[c]);
        grid->setTextMatrix(1, c, captions[c]);
    }
    grid->setMergeCells(controls::gmFixedOnly);
    grid->setMergeRow(0, true);
    grid->AddItem("\t3/2/2009\t12\t1520.5\tHOME CENTER\t88\tBuild-It North\tDecking");
    grid->AddItem("\t3/4/2009\t12\t310\tLUMBER YARD\t\t\tSiding");
    grid->AddItem("\t3/9/2009\t14\t99.99\tHOME CENTER\t88\tBuild-It North\t");
    grid->setColFormat(3, "Currency");
    grid->setColWidth(0, 240);
    grid->setColComboList(6, "...");
    grid->setRedraw(false);
    for (long r = 2; r < grid->Rows(); ++r) {
        bool missing = grid->TextMatrix(r, 6).empty() || grid->TextMatrix(r, 7).empty();
        grid->setCellBackColor(r, 1, r, 7, missing ? forms::vbYellow : forms::vbWhite);
    }
    grid->setRedraw(true);
    grid->AutoSize(1, 7);
    grid->Select(2, 6);
    std::string png = testsupport::SaveScreenshot(grid.get(), "grid-merged-heading-rows");
    EXPECT_TRUE(savedPng(png));
    EXPECT_EQ(grid->DisplayText(2, 3), "$1,520.50");
    EXPECT_EQ(grid->DisplayText(4, 3), "$99.99");
    // In the picture: rows missing a retailer or a product are yellow, the complete one white.
    for (long r = 2; r <= 4; ++r)
        EXPECT_EQ(shownAt(png, grid->CellRect(r, 2).topLeft() + QPoint(3, 3)), r == 2 ? 0xFFFFFFu : 0xFFFF00u) << "row " << r;
    // The upper heading row merges equal neighbours: the line between "Date" and "Branch" in
    // the lower row does not go on into "Imported Data" above them.
    const int branch = grid->CellRect(2, 2).left(), headings = grid->CellRect(2, 2).top();
    int lower = 0, upper = 0;
    for (int x = branch - 3; x <= branch + 2; ++x) {
        lower += verticalLine(png, x, headings * 5 / 8, headings * 7 / 8);
        upper += verticalLine(png, x, headings / 8, headings * 3 / 8);
    }
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 0);
}

TEST_F(GridTest, GalleryInCellListsAndCheckBoxes) {
    grid->resize(640, 170);
    grid->setCols(7);
    grid->setRows(1);
    const char* captions[] = {"Send", "Approved", "Print", "Pay Method", "Payee", "Mill", "Amount"};
    for (long c = 0; c < 7; ++c) grid->setTextMatrix(0, c, captions[c]);
    grid->setFixedCols(0);
    for (long c = 0; c < 3; ++c) grid->setColDataType(c, basic::vbBoolean);
    grid->setColComboList(3, "Check|EFT|JE");
    grid->setColComboList(4, "#7;Ace Supply\t1 Main St\tDover|#9;Bolt Co\t2 Elm St\tAmes");
    grid->setColComboList(5, "#0; |#10;Alder Mill|#20;Birch Mill");
    grid->AddItem("-1\t0\t-1\tCheck\t9\t10\t1200");
    grid->AddItem("0\t-1\t0\tEFT\t7\t20\t85.5");
    grid->AddItem("0\t0\t0\tJE\t7\t0\t0");
    grid->setColFormat(6, "$#,###.00");
    grid->AutoSize(0, 6);
    grid->setColWidth(4, 1500);
    grid->setColWidth(5, 1500);
    grid->Select(2, 5);
    EXPECT_EQ(grid->DisplayText(1, 4), "Bolt Co");
    EXPECT_TRUE(savedPng(testsupport::SaveScreenshot(grid.get(), "grid-lists-and-check-boxes")));
}

TEST_F(GridTest, GallerySubtotalsOfAResultGrid) {
    grid->resize(600, 260);
    grid->setCols(5);
    grid->setRows(1);
    grid->setFixedCols(2);
    const char* headings[] = {"", "", "Decking", "Siding", "Total"};
    for (long c = 0; c < 5; ++c) grid->setTextMatrix(0, c, headings[c]);
    grid->AddItem("B\tBuild-It South\t100\t250.5\t350.5");
    grid->AddItem("A\tAcme Lumber\t1200\t0\t1200");
    grid->AddItem("A\tAcme Lumber East\t-40\t10\t-30");
    for (long c = 2; c < 5; ++c) grid->setColFormat(c, "(#,###.00)");
    grid->setColHidden(0, true);
    grid->Select(1, 0, grid->Rows() - 1, 2);
    grid->setSort(controls::gsGenericAscending);
    grid->Select(1, 2);
    for (long c = 2; c < 5; ++c) grid->Subtotal(controls::gstSum, 0, c, "", 0xEFF8, -1, true);
    // Sized after the subtotals, as the result window does when it is shown: the bold
    // totals need the room.
    grid->AutoSize(0, 4);
    EXPECT_TRUE(grid->IsSubtotal(3));
    EXPECT_EQ(grid->TextMatrix(3, 1), "Total A");  // column 0 is hidden: the caption moves right
    EXPECT_EQ(grid->TextMatrix(3, 0), "");
    EXPECT_TRUE(savedPng(testsupport::SaveScreenshot(grid.get(), "grid-subtotals")));
}

TEST_F(GridTest, GalleryOutlinedSubtotalsExpandedAndCollapsed) {
    grid->resize(600, 300);
    grid->setCols(5);
    grid->setRows(1);
    grid->setFixedCols(2);
    const char* headings[] = {"", "", "Decking", "Siding", "Total"};
    for (long c = 0; c < 5; ++c) grid->setTextMatrix(0, c, headings[c]);
    for (const char* t : {"A\tAcme Lumber\t1200\t0\t1200", "A\tAcme Lumber East\t-40\t10\t-30",
                          "B\tBuild-It South\t100\t250.5\t350.5", "B\tBuild-It North\t75\t20\t95",
                          "C\tCedar Yard\t10\t0\t10"})
        grid->AddItem(t);
    for (long c = 2; c < 5; ++c) grid->setColFormat(c, "(#,###.00)");
    grid->setColHidden(0, true);
    for (long c = 2; c < 5; ++c) grid->Subtotal(controls::gstSum, 0, c, "", 0xEFF8, -1, true);
    grid->setOutlineBar(controls::gobComplete);
    grid->AutoSize(0, 4);
    grid->setIsCollapsed(6, true);   // B's group collapsed, A and C open
    EXPECT_TRUE(savedPng(testsupport::SaveScreenshot(grid.get(), "grid-outline-expanded")));
    grid->Outline(0);
    EXPECT_TRUE(grid->RowHidden(1));
    EXPECT_FALSE(grid->RowHidden(3));
    EXPECT_TRUE(savedPng(testsupport::SaveScreenshot(grid.get(), "grid-outline-collapsed")));
}

TEST_F(GridTest, GalleryMergedDataColumnAndListBoxSelection) {
    grid->resize(420, 200);
    grid->setCols(3);
    grid->setRows(1);
    grid->setFixedCols(0);
    grid->setTextMatrix(0, 0, "Region");
    grid->setTextMatrix(0, 1, "Mill");
    grid->setTextMatrix(0, 2, "Share");
    for (const char* t : {"North\tAlder\t0.25", "North\tBirch\t0.75", "South\tCedar\t0.5", "South\tDogwood\t0.5"})
        grid->AddItem(t);
    grid->setColFormat(2, "#.##%");
    grid->setMergeCells(controls::gmFree);
    grid->setMergeCol(0, true);
    grid->setCellBackColor(1, 0, 4, 0, forms::vbApplicationWorkspace);
    grid->setSelectionMode(controls::gsmListBox);
    grid->setRow(2);
    grid->setIsSelected(4, true);
    EXPECT_EQ(grid->SelectedRows(), 2);
    EXPECT_TRUE(savedPng(testsupport::SaveScreenshot(grid.get(), "grid-merged-column-list-box")));
}

TEST_F(GridTest, GalleryWordWrapAndDoubleHeightCaptions) {
    grid->resize(520, 220);
    grid->setCols(3);
    grid->setRows(1);
    grid->setFixedCols(0);
    grid->setFormatString("^Date|^Rebate Program Year|^Note");
    grid->setRowHeight(0, 2 * grid->RowHeight(0));
    grid->setColWidth(0, 1100);
    grid->setColWidth(1, 900);
    grid->setWordWrap(true);
    grid->setExtendLastCol(true);
    grid->AddItem("1/15/2009\t2009\tCalled the buyer about the second quarter; the rebate stays at 2% until the volume tier is reached.");
    grid->AddItem("2/2/2009\t2009\tShort note.");
    grid->AutoSizeRows(1, grid->Rows() - 1);
    EXPECT_GT(grid->RowHeight(1), grid->RowHeight(2));
    EXPECT_TRUE(savedPng(testsupport::SaveScreenshot(grid.get(), "grid-word-wrap")));
}
