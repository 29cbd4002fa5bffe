// The product coefficient window in both modes: years, a year's rows, saving (and what stops
// it), new years, deleting rows, and the read-only view for users who may not change data.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "RetailerFixture.h"
#include "ui/fCoefEdit.h"
#include "areas/customers/fRetailEdit.h"
#include "data/RecordingRunner.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/grid/Grid.h"
#include "platform/controls/grid/GridParts.h"
#include "support/Screenshot.h"

using namespace customertest;

// Adds coefficient rows to the retailer fixture's data. Retailer region 4 gets one row in 2007 and
// two rows in 2008 that sum to 1. Distributor region 11 gets one year, 2009.
class CoefficientWindowTest : public RetailerTest {
protected:
    void SetUp() override {
        RetailerTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO RetailerRegionCoefficient (RetailerRegionID, CoefYear, ProductTypeID, Coefficient) VALUES (4, 2007, 1, 1)",
                 "INSERT INTO RetailerRegionCoefficient (RetailerRegionID, CoefYear, ProductTypeID, Coefficient) VALUES (4, 2008, 1, 0.25)",
                 "INSERT INTO RetailerRegionCoefficient (RetailerRegionID, CoefYear, ProductTypeID, Coefficient) VALUES (4, 2008, 2, 0.75)",
                 "INSERT INTO DistributorCoefficient (DistributorRegionID, CoefYear, ProductTypeID, Coefficient) VALUES (11, 2009, 1, 1)",
             })
            run(sql);
    }
    // Opens the window in this order: Load, then the mode, the owner ID and the owner name, and
    // only then LoadYears, so the years read are those of that mode and owner. Show comes last.
    fCoefEdit* open(int32_t mode, int32_t owner, const std::string& name) {
        auto* w = new fCoefEdit();
        w->Load();
        w->setFormMode(mode);
        w->setMainID(owner);
        w->setOwnerName(name);
        w->LoadYears();
        w->Show();
        return w;
    }
    static void chooseYear(fCoefEdit& w, const std::string& year) {
        // Selects by list index as the user would; the tests expect the year's rows to appear
        // after this call alone.
        w.cboCoefYear->setListIndex(w.cboCoefYear->findText(QString::fromStdString(year)));
    }
    // Types into a cell as the user would; true when the grid took it.
    static bool typeInto(controls::Grid& grid, long row, long col, const std::string& text) {
        grid.Select(row, col);
        // Only one cell is selected, so a return of 1 means the grid accepted the text.
        return grid.FillSelection(text) == 1;
    }
    static std::vector<std::string> rowsOf(const controls::Grid& grid) {
        std::vector<std::string> out;
        // Returns each data row as its product text and share text. The empty trailing row appears
        // as "|".
        for (long r = grid.FixedRows(); r < grid.Rows(); ++r) out.push_back(grid.TextMatrix(r, 1) + "|" + grid.TextMatrix(r, 2));
        return out;
    }
    std::string stored(const std::string& where) const {
        // Returns "product:coefficient" for the stored row that the condition matches.
        return text("SELECT CAST(ProductTypeID AS VARCHAR(10)) + ':' + CAST(Coefficient AS VARCHAR(20)) "
                    "FROM RetailerRegionCoefficient WHERE " + where);
    }
};

TEST_F(CoefficientWindowTest, YearsAndTheRowsOfAYear) {
    auto* w = open(fCoefEdit::kRetailerMode, 4, "Boston");
    EXPECT_EQ(w->caption(), "Product Coefficients");
    EXPECT_EQ(w->lblName->text().toStdString(), "Boston");
    ASSERT_EQ(w->cboCoefYear->ListCount(), 2);
    EXPECT_EQ(w->cboCoefYear->ListIndex(), -1);   // no year chosen: no rows
    EXPECT_EQ(w->grdProdCoef->Rows(), 1);
    chooseYear(*w, "2008");
    EXPECT_EQ(w->CurrentYear(), "2008");
    // Shares are shown as percentages with two decimals (0.25 as 25.00%), and an empty row waits
    // at the end for a new entry.
    EXPECT_EQ(rowsOf(*w->grdProdCoef), (std::vector<std::string>{"1|25.00%", "2|75.00%", "|"}));
    // RowData holds the row's database key.
    EXPECT_GT(w->grdProdCoef->RowData(1).toLong(), 0);
    // The product column's text is the product ID, but the cell displays the product's name.
    EXPECT_EQ(w->grdProdCoef->DisplayText(1, 1), "Orlin-Joist Sales");
    testsupport::ExpectCaptionsFit(w);
    testsupport::SaveScreenshot(w, "fCoefEdit");
}

TEST_F(CoefficientWindowTest, SavingWritesChangedRowsWarnsOnTheSumAndReadsTheYearBack) {
    auto* w = open(fCoefEdit::kRetailerMode, 4, "Boston");
    chooseYear(*w, "2008");
    // The product alone changed: the loaded share is kept.
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 1, 1, "3"));
    w->tbar_ButtonClick("Save");
    EXPECT_TRUE(script().asked().empty());
    // Changing only the product updates the stored row in place and keeps its share.
    EXPECT_EQ(stored("CoefYear = 2008 AND ProductTypeID = 3"), "3:0.25");
    // The rows are read again after the save, now listing product 2 before product 3.
    EXPECT_EQ(rowsOf(*w->grdProdCoef), (std::vector<std::string>{"2|75.00%", "3|25.00%", "|"}));   // read back
    EXPECT_EQ(w->grdProdCoef->RowStatus(1), controls::grsAdded);   // no marks left

    // A share that breaks the 100%: a warning, stored all the same; a new row is inserted.
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 1, 2, "0.5"));
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 3, 1, "4"));
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 3, 2, "0.255"));
    EXPECT_EQ(w->grdProdCoef->Rows(), 5);   // the next edit after the last row's added a fresh one
    script().answerMsgBox(forms::vbOK);
    w->tbar_ButtonClick("Save");
    // The shares now sum to 0.5 + 0.25 + 0.255 = 1.005, so the warning shows, and after OK the
    // save continues.
    EXPECT_EQ(script().last().prompt, "Warning: Product Coefficient doesn't sum to 100%.");
    EXPECT_EQ(script().last().title, "Check Percentages");
    EXPECT_EQ(stored("CoefYear = 2008 AND ProductTypeID = 2"), "2:0.5");
    // The share 0.255 is stored rounded to two places, 0.26.
    EXPECT_EQ(stored("CoefYear = 2008 AND ProductTypeID = 4"), "4:0.26");
    // Four rows: the one from 2007 and three in 2008.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionCoefficient WHERE RetailerRegionID = 4"), 4);
    EXPECT_GT(w->grdProdCoef->RowData(3).toLong(), 0);   // the inserted row knows its key
    w->tbar_ButtonClick("Save");   // nothing changed since: nothing written twice
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionCoefficient WHERE RetailerRegionID = 4"), 4);
}

TEST_F(CoefficientWindowTest, IncompleteRowsStopTheSaveAndTheMove) {
    auto* w = open(fCoefEdit::kRetailerMode, 4, "Boston");
    chooseYear(*w, "2008");
    EXPECT_FALSE(typeInto(*w->grdProdCoef, 3, 2, "lots"));   // refused without a message
    EXPECT_TRUE(script().asked().empty());
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 3, 2, "0.1"));   // no product yet
    // Two OKs are queued, one for the refused move off the row and one for the refused save.
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    w->grdProdCoef->setRow(1);
    EXPECT_EQ(w->grdProdCoef->Row(), 3);   // the cursor stays on the row
    w->tbar_ButtonClick("Save");
    EXPECT_EQ(script().last().prompt, "Please complete data entry for this Product Coefficient.");
    EXPECT_EQ(script().last().title, "Need More Data");
    EXPECT_EQ(script().asked().size(), 2u);
    // Nothing was written; the three fixture rows remain.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionCoefficient WHERE RetailerRegionID = 4"), 3);
}

TEST_F(CoefficientWindowTest, ANewYearAsksForAYearThatIsANumber) {
    auto* w = open(fCoefEdit::kRetailerMode, 4, "Boston");
    // New Year puts a text box in place of the year list, relabels the button and clears the grid
    // down to the header and one empty row.
    click(w->cmdProdCoefNew);
    EXPECT_TRUE(w->IsNewYear());
    EXPECT_FALSE(w->txtYear->isHidden());
    EXPECT_TRUE(w->cboCoefYear->isHidden());
    EXPECT_EQ(w->txtYear->geometry(), w->cboCoefYear->geometry());
    EXPECT_EQ(w->cmdProdCoefNew->text().toStdString(), "Cancel Editing");
    EXPECT_EQ(w->grdProdCoef->Rows(), 2);
    // Cancelled: nothing written.
    script().answerMsgBox(forms::vbYes);
    click(w->cmdProdCoefNew);
    EXPECT_EQ(script().last().prompt, "Cancel New Coefficient Year?  Your changes will be lost.");
    EXPECT_FALSE(w->IsNewYear());
    EXPECT_EQ(w->cmdProdCoefNew->text().toStdString(), "New Year");

    click(w->cmdProdCoefNew);
    // The year contains a letter O where a zero belongs, so the save will have to ask again.
    w->txtYear->setText("2O24");
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 1, 1, "1"));
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 1, 2, "1"));
    script().clear();
    // The answers, in order: OK to the not-a-year message, a cancelled input box, an eleven-digit
    // year, then 2024. The cancel and the eleven-digit answer only bring the box back, so four
    // prompts are recorded in all.
    script().answerMsgBox(forms::vbOK).cancelInput().answerInput("99999999999").answerInput("2024");
    w->tbar_ButtonClick("Save");
    EXPECT_EQ(script().asked()[0].prompt, "'2O24' is not a year.");
    EXPECT_EQ(script().asked()[1].prompt, "Which year do these Product Coefficient Records belong to?");
    EXPECT_EQ(script().asked()[1].title, "Need Year");
    EXPECT_EQ(script().asked().size(), 4u);
    EXPECT_EQ(stored("CoefYear = 2024"), "1:1");
    EXPECT_FALSE(w->IsNewYear());
    // The new year joins the list, which now holds 2007, 2008 and 2024.
    EXPECT_EQ(w->cboCoefYear->ListCount(), 3);
}

TEST_F(CoefficientWindowTest, DeleteKeyDeletesAtOnceAndTheRowLeavesTheGrid) {
    auto* w = open(fCoefEdit::kRetailerMode, 4, "Boston");
    chooseYear(*w, "2008");
    auto pressDelete = [&](long row) {
        w->grdProdCoef->Select(row, 1);
        QTest::keyClick(w->grdProdCoef->view(), Qt::Key_Delete);
    };
    // No keeps the row: the header, two rows and the empty one remain.
    script().answerMsgBox(forms::vbNo);
    pressDelete(1);
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_EQ(w->grdProdCoef->Rows(), 4);
    script().answerMsgBox(forms::vbYes);
    pressDelete(1);
    // Yes deletes the stored row at once; no save is needed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionCoefficient WHERE CoefYear = 2008"), 1);
    EXPECT_EQ(rowsOf(*w->grdProdCoef), (std::vector<std::string>{"2|75.00%", "|"}));
    // Deleted meanwhile by someone else: the delete finds nothing, and the row leaves the grid
    // all the same, without a word.
    run("DELETE FROM RetailerRegionCoefficient WHERE CoefYear = 2008");
    script().answerMsgBox(forms::vbYes);
    pressDelete(1);
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_EQ(rowsOf(*w->grdProdCoef), (std::vector<std::string>{"|"}));
    // The empty last row was never stored: it only leaves the grid.
    datatest::RecordingRunner sent;
    script().answerMsgBox(forms::vbYes);
    pressDelete(1);
    EXPECT_EQ(w->grdProdCoef->Rows(), 1);
    EXPECT_EQ(sent.count(), 0u);
}

TEST_F(CoefficientWindowTest, DistributorModeWritesTheDistributorsCoefficients) {
    // In distributor mode the window reads and writes DistributorCoefficient for region 11.
    auto* w = open(fCoefEdit::kDistributorMode, 11, "Ajax Wholesale");
    ASSERT_EQ(w->cboCoefYear->ListCount(), 1);
    chooseYear(*w, "2009");
    EXPECT_EQ(rowsOf(*w->grdProdCoef), (std::vector<std::string>{"1|100.00%", "|"}));
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 1, 2, "0.6"));
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 2, 1, "2"));
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 2, 2, "0.4"));
    // 0.6 + 0.4 sums to 1, so no warning is shown.
    w->tbar_ButtonClick("Save");
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorCoefficient WHERE DistributorRegionID = 11"), 2);
    EXPECT_EQ(text("SELECT Coefficient FROM DistributorCoefficient WHERE ProductTypeID = 2"), "0.4");
    // Nothing is written to the retailer table under the distributor's ID.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionCoefficient WHERE RetailerRegionID = 11"), 0);
}

TEST_F(CoefficientWindowTest, UnknownModeSaysSo) {
    auto* w = new fCoefEdit();
    w->Load();
    // Mode 3 matches neither mode, so LoadYears shows a critical message instead of reading years.
    w->setFormMode(3);
    script().answerMsgBox(forms::vbOK);
    w->LoadYears();
    EXPECT_EQ(script().last().prompt, "Error: Unhandled Mode in fCoefEdit.LoadYears.");
    EXPECT_EQ(script().last().style, forms::vbCritical);
}

TEST_F(CoefficientWindowTest, LeavingTheGridSavesAndAnIncompleteRowKeepsTheWindowOpen) {
    auto* w = open(fCoefEdit::kRetailerMode, 4, "Boston");
    // The window is made active and waited for, so that moving the focus later is a real focus
    // change.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    chooseYear(*w, "2008");
    w->grdProdCoef->view()->setFocus();
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 2, 2, "0.75"));
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 1, 1, "5"));
    w->OKButton->setFocus(Qt::MouseFocusReason);   // the grid loses the focus: saved
    // Row 1's product, changed to 5, keeps its share of 0.25.
    EXPECT_EQ(stored("CoefYear = 2008 AND ProductTypeID = 5"), "5:0.25");

    w->grdProdCoef->view()->setFocus();
    EXPECT_TRUE(typeInto(*w->grdProdCoef, 3, 2, "0.5"));   // no product
    script().answerMsgBox(forms::vbOK);
    // OK with an incomplete row shows the message and keeps the window open; the row with no
    // product is not written.
    click(w->OKButton);
    EXPECT_EQ(script().last().prompt, "Please complete data entry for this Product Coefficient.");
    EXPECT_TRUE(w->isVisible());
    // 2008 still holds two rows, for products 2 and 5.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionCoefficient WHERE CoefYear = 2008"), 2);
}

TEST_F(CoefficientWindowTest, UsersWhoMayNotChangeDataOnlySeeTheCoefficients) {
    for (int32_t mask : {kReadOnly, 0x10101}) {   // read-only; an auditing data manager
        SCOPED_TRACE(mask);
        // The user is signed in with this mask before the window opens.
        signIn(mask);
        auto* w = open(fCoefEdit::kRetailerMode, 4, "Boston");
        chooseYear(*w, "2008");
        // Each way of changing data is disabled or hidden.
        EXPECT_EQ(w->grdProdCoef->Editable(), controls::geNone);
        EXPECT_FALSE(w->tbar->button("Save")->isVisible());
        EXPECT_FALSE(w->cmdProdCoefNew->isEnabled());
        EXPECT_FALSE(typeInto(*w->grdProdCoef, 1, 2, "0.5"));
        w->grdProdCoef->Select(1, 1);
        QTest::keyClick(w->grdProdCoef->view(), Qt::Key_Delete);
        EXPECT_TRUE(script().asked().empty());
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionCoefficient WHERE RetailerRegionID = 4"), 3);
        // Reached all the same (the controls forced on): nothing is asked or written.
        w->grdProdCoef->setEditable(controls::geKeyboardMouse);
        EXPECT_FALSE(typeInto(*w->grdProdCoef, 1, 2, "0.5"));
        QTest::keyClick(w->grdProdCoef->view(), Qt::Key_Delete);
        w->tbar_ButtonClick("Save");
        w->cmdProdCoefNew->setEnabled(true);
        click(w->cmdProdCoefNew);
        EXPECT_FALSE(w->IsNewYear());
        EXPECT_TRUE(script().asked().empty());
        // The 2008 shares still sum to 1, and all three rows remain.
        EXPECT_EQ(text("SELECT SUM(Coefficient) FROM RetailerRegionCoefficient WHERE CoefYear = 2008"), "1");
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionCoefficient WHERE RetailerRegionID = 4"), 3);
        // Unloaded so that the next mask opens a fresh window.
        w->Unload();
    }
}

TEST_F(CoefficientWindowTest, EditorsPercentButtonOpensTheRegionsCoefficients) {
    auto& editor = openEditor();
    script().answerMsgBox(forms::vbOK);
    editor.tbar_ButtonClick("Percent");   // no region shown
    EXPECT_EQ(script().last().prompt, "Please select a Retailer first.");
    EXPECT_EQ(script().last().title, "Choose Retailer");
    // Selecting node TVP4 shows region 4 in the editor.
    clickNode(editor.tvRetailers, "TVP4");
    // The handler runs when the modal window opens and closes it with OK, so the Percent click
    // that follows returns.
    whenModal([](QWidget* modal) {
        auto* w = static_cast<fCoefEdit*>(modal);
        EXPECT_EQ(w->lblName->text().toStdString(), "Boston");
        EXPECT_EQ(w->cboCoefYear->ListCount(), 2);
        click(w->OKButton);
    });
    editor.tbar_ButtonClick("Percent");
}
