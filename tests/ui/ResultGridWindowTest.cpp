// The generic result window: filled cell by cell, sorted, given subtotals per group, printed
// from a right-click menu.
#include <QMenu>
#include <QTest>

#include "UiTest.h"
#include "platform/controls/grid/Grid.h"
#include "support/Screenshot.h"
#include "ui/fSystemGeneral.h"

class ResultGridWindowTest : public testsupport::WindowTest {
protected:
    // Each test gets a loaded window with its grid ready for the setters below.
    fSystemGeneral* makeWindow() {
        auto* w = new fSystemGeneral();
        w->Load();
        return w;
    }
    // The sales import's report: two fixed columns (retailer, store), the months, and Total.
    void fillSalesReport(fSystemGeneral* w) {
        // One fixed row and six rows leave rows 1 to 5 for the five data rows.
        w->setFixedCols(2);
        w->setFixedRows(1);
        w->setRows(6);
        w->setCols(5);
        // Headings are separated by '|'; the two empty entries leave both fixed columns without a
        // heading.
        w->setColumnHeadings("||Jan 2008|Feb 2008|Total");
        w->setReportName("Retailer Sales Import Report March 31, 2008  02:05:00 PM");
        const char* rows[][5] = {{"Bolt Supply", "Toronto", "300", "100", "400"},
                                 {"Acme Lumber", "Boston", "1250.5", "800", "2050.5"},
                                 {"Acme Lumber", "Nashua", "200", "", "200"},
                                 {"Bolt Supply", "Toronto 2", "50", "25", "75"},
                                 {"Acme Lumber", "Portland", "0", "1000", "1000"}};
        for (long r = 0; r < 5; ++r)
            for (long c = 0; c < 5; ++c) w->setText(r + 1, c, rows[r][c]);
        // Only the three number columns get the number format; the two name columns stay as plain
        // text.
        for (long c = 2; c < 5; ++c) w->VSGrid->setColFormat(c, "(#,###.00)");
    }
};

// setHeadingRows and setHeadingCols are checked through FixedRows and FixedCols; SelectCells with
// only a row and column selects one cell.
TEST_F(ResultGridWindowTest, PropertiesPassThroughToTheGrid) {
    auto* w = makeWindow();
    EXPECT_EQ(w->caption(), "General Results");
    w->setRows(8);
    w->setCols(5);
    w->setHeadingRows(2);
    EXPECT_EQ(w->FixedRows(), 2);
    w->setHeadingCols(1);
    EXPECT_EQ(w->FixedCols(), 1);
    w->setText(3, 1, "x");
    EXPECT_EQ(w->Text(3, 1), "x");
    w->SelectCells(3, 1);
    EXPECT_EQ(w->VSGrid->RowSel(), 3);
    EXPECT_EQ(w->VSGrid->ColSel(), 1);
    w->SelectCells(3, 1, 6);
    EXPECT_EQ(w->VSGrid->RowSel(), 6);
    EXPECT_EQ(w->VSGrid->ColSel(), 1);
    // A -1 end row keeps RowSel on the start row while the fourth argument moves ColSel to 4.
    w->SelectCells(3, 1, -1, 4);
    EXPECT_EQ(w->VSGrid->RowSel(), 3);
    EXPECT_EQ(w->VSGrid->ColSel(), 4);
    w->setColHidden(2, true);
    EXPECT_TRUE(w->VSGrid->ColHidden(2));
    EXPECT_EQ(w->ReportName(), "");
}

TEST_F(ResultGridWindowTest, SortAndSubtotalsPerGroup) {
    auto* w = makeWindow();
    fillSalesReport(w);
    w->setColHidden(0, true);
    // Sorting leaves the cursor at row 1, column 2, and orders rows by retailer then store, even
    // with column 0 hidden.
    w->setSortBy(0, 2, 1);
    EXPECT_EQ(w->VSGrid->Row(), 1);
    EXPECT_EQ(w->VSGrid->Col(), 2);
    std::vector<std::string> firstColumn;
    for (long r = 1; r < w->Rows(); ++r) firstColumn.push_back(w->Text(r, 0) + "/" + w->Text(r, 1));
    EXPECT_EQ(firstColumn, (std::vector<std::string>{"Acme Lumber/Boston", "Acme Lumber/Nashua", "Acme Lumber/Portland",
                                                     "Bolt Supply/Toronto", "Bolt Supply/Toronto 2"}));
    // UpdateState adds one subtotal row per retailer: 1 heading + 5 data + 2 subtotals = 8 rows,
    // with subtotals at rows 4 and 7.
    w->UpdateState();
    // One subtotal row after each group, with every number column summed.
    ASSERT_EQ(w->Rows(), 8);
    EXPECT_TRUE(w->VSGrid->IsSubtotal(4));
    EXPECT_TRUE(w->VSGrid->IsSubtotal(7));
    // 1250.5 + 200 + 0 = 1450.5 for the first group; in the next column the empty cell counts as
    // nothing, so 800 + 1000 = 1800.
    EXPECT_DOUBLE_EQ(w->VSGrid->ValueMatrix(4, 2), 1450.5);
    EXPECT_DOUBLE_EQ(w->VSGrid->ValueMatrix(4, 3), 1800);
    EXPECT_DOUBLE_EQ(w->VSGrid->ValueMatrix(4, 4), 3250.5);
    // The second group's total column sums 400 + 75 = 475.
    EXPECT_DOUBLE_EQ(w->VSGrid->ValueMatrix(7, 4), 475);
    EXPECT_EQ(w->VSGrid->CellBackColor(4, 3), 0xEFF8);
    EXPECT_TRUE(w->VSGrid->CellFontBold(7, 2));
    EXPECT_FALSE(w->VSGrid->IsSubtotal(3));
}

TEST_F(ResultGridWindowTest, TheGridFillsTheWindow) {
    auto* w = makeWindow();
    w->show();
    testsupport::ProcessEvents();
    // The grid is expected to match the client rect exactly both before and after a resize.
    EXPECT_EQ(w->VSGrid->geometry(), w->rect());
    w->resize(w->width() + 150, w->height() + 90);
    testsupport::ProcessEvents();
    EXPECT_EQ(w->VSGrid->geometry(), w->rect());
}

TEST_F(ResultGridWindowTest, RightClickOffersPrint) {
    auto* w = makeWindow();
    fillSalesReport(w);
    w->show();
    testsupport::ProcessEvents();
    // The cells are clicked on the grid's scroll area viewport, found by the object name Qt gives
    // that viewport.
    QWidget* cells = w->VSGrid->findChild<QWidget*>("qt_scrollarea_viewport");
    ASSERT_NE(cells, nullptr);
    // A left click at the same point must not open the menu, so only the right button brings it
    // up.
    QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_FALSE(w->mnuFile->isVisible());
    QTest::mousePress(cells, Qt::RightButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_TRUE(w->mnuFile->isVisible());
    ASSERT_EQ(w->mnuFile->actions().size(), 1);
    EXPECT_EQ(w->mnuFile->actions().front()->text(), "Print");
    // The menu is hidden before the release so the release cannot choose an entry from it.
    w->mnuFile->hide();
    QTest::mouseRelease(cells, Qt::RightButton, Qt::NoModifier, QPoint(40, 30));

    // Printing: the print dialog first, landscape, half-inch margins, the report's name.
    const std::string pdf = (testsupport::FreshTestFolder("ui-print") / "report.pdf").string();
    // The scripted print dialog accepts its proposed settings and writes to this PDF; last() then
    // records what the dialog was given.
    script().answerPrintAsProposed(pdf);
    w->mnuFilePrint->trigger();
    const auto& asked = script().last();
    EXPECT_EQ(asked.print.docName, "Retailer Sales Import Report March 31, 2008  02:05:00 PM");
    EXPECT_EQ(asked.print.orientation, 2);
    EXPECT_EQ(asked.print.marginLeft, 720);
    EXPECT_EQ(asked.print.marginTop, 720);
    EXPECT_EQ(asked.print.marginRight, 720);
    EXPECT_EQ(asked.print.marginBottom, 720);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // Cancelled: nothing printed, nothing said.
    script().cancelPrint();
    w->mnuFilePrint->trigger();
    // After a cancelled print dialog the window is still shown.
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ResultGridWindowTest, APrintThatFailsIsReportedAndTheWindowStays) {
    auto* w = makeWindow();
    fillSalesReport(w);
    w->show();
    // A file the printer cannot write stands for a printer that is not there.
    forms::PrintSettings settings;
    // Orientation is set as the window would propose it; only the output file differs, so the
    // print fails on writing.
    settings.outputFile = "/nonexistent-folder/report.pdf";
    settings.orientation = 2;
    script().answerPrint(settings).answerMsgBox(forms::vbOK);
    w->mnuFilePrint->trigger();
    EXPECT_EQ(script().last().title, "Print");
    // rfind with start 0 returns 0 only when the prompt begins with the prefix, so this is a
    // starts-with test.
    EXPECT_EQ(script().last().prompt.rfind("The results could not be printed: ", 0), 0u);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());
}

TEST_F(ResultGridWindowTest, Picture) {
    auto* w = makeWindow();
    fillSalesReport(w);
    w->setColHidden(0, true);
    w->setSortBy(0, 2, 1);
    w->UpdateState();
    // A fixed client size keeps the picture's dimensions the same on every run.
    w->setClientSizeTwips(7500, 3090);
    testsupport::SaveScreenshot(w, "fSystemGeneral");
}
