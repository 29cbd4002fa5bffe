// The Tamber review window and its manual line dialog driven as their users drive them: opened
// from the main panel, the colours and the status text, deleting, the selection messages,
// matching, the import and what it says, the distributor and the processing, the grid's edits.
#include <QAction>
#include <functional>
#include <QLabel>
#include <QPushButton>

#include "TamberFixture.h"
#include "app/Areas.h"
#include "areas/feeds/tamber/fTamberProduct.h"
#include "areas/feeds/tamber/fTamberProductChoose.h"
#include "areas/feeds/tamber/fTamberSalesAddNew.h"
#include "areas/feeds/tamber/fTamberSalesEntry.h"
#include "areas/feeds/tamber/fTamberShipTo.h"
#include "areas/feeds/tamber/fTamberShipToAdd.h"
#include "areas/feeds/tamber/fTamberShipToChoose.h"
#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "platform/basic/Date.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/fMain.h"
#include "support/Screenshot.h"
#include "support/Soffice.h"
#include "ui/fChooseDistro.h"
#include "ui/fMsgDisplay.h"

using namespace feedtest;
using basic::Variant;
using feeds::TamberImportOutcome;

namespace {

// Fixture for the review window: every test starts with import batch 1 on file, and the helpers
// add pending lines, open the window from the main panel and find or select grid rows by line ID.
class TamberSalesEntryTest : public TamberTest {
protected:
    // The base SetUp runs first, then batch row 1 is inserted, because addLine always writes
    // BatchID 1 into each line it adds.
    void SetUp() override {
        TamberTest::SetUp();
        run("INSERT INTO TamberBatch (BatchID, Filename, TotalRows, TotalSales) VALUES (1, 'march.xlsx', 0, 0)");
    }

    // A pending line; `shipTo` -1 for none. Returns its ID.
    int addLine(const std::string& name, const std::string& city, const std::string& state, int shipTo, int majorMinorID,
                double amount, const std::string& customer = "ACME") {
        // Each line gets warehouse W1, ImportShipToID '500' and the date 2009-03-31. Text
        // arguments are pasted between single quotes, so they must hold no quote character. A
        // `shipTo` of -1 is stored as -1, not NULL. std::to_string turns 100.25 into 100.250000,
        // which the column reads back as 100.25.
        run("INSERT INTO TamberSales (BatchID, ActivityDate, Warehouse, Customer, SalesAmt, TamberShipToID, MajorMinorID, "
            "ShipToName, ShipToCity, ShipToState, ImportShipToID) VALUES (1, '2009-03-31', 'W1', '" +
            customer + "', " + std::to_string(amount) + ", " + std::to_string(shipTo) + ", " + std::to_string(majorMinorID) +
            ", '" + name + "', '" + city + "', '" + state + "', '500')");
        // The new ID is read back as the highest TamberSalesID. This holds only while lines are
        // added one at a time, as this fixture does.
        return static_cast<int>(count("SELECT MAX(TamberSalesID) FROM TamberSales"));
    }

    // The areas are registered before the click so the panel's Tamber button has a window to open.
    // The Default instance returned is the same window the click showed, as
    // PanelButtonRightsAndOneWindow checks.
    fTamberSalesEntry& openFromPanel() {
        RegisterAreas();
        click(forms::Default<fMain>().cmdTamber);
        return forms::Default<fTamberSalesEntry>();
    }
    // Any open review window is unloaded first, so the panel click builds a fresh one that reads
    // the database again.
    fTamberSalesEntry& reopen() {
        if (auto* w = forms::Find<fTamberSalesEntry>()) w->Unload();
        return openFromPanel();
    }

    // Counts only the data lines. The grid carries at least two header rows: row 0 holds group
    // captions and row 1 column captions.
    static long dataRows(const controls::Grid& grid) { return grid.Rows() - grid.FixedRows(); }
    // Scans the data rows for the line's ID in the colTamberSalesID column. Returns -1 when the
    // line is not shown, for example after it was deleted.
    static long rowOf(const fTamberSalesEntry& w, int lineID) {
        for (long row = w.grdSales->FixedRows(); row < w.grdSales->Rows(); ++row)
            if (w.grdSales->TextMatrix(row, fTamberSalesEntry::colTamberSalesID) == std::to_string(lineID)) return row;
        return -1;
    }
    // First clears the selected flag on every row, fixed rows included. Then Select moves the
    // cursor to the first listed row at column 1, and the remaining rows are only flagged, so the
    // cursor stays on the first. An empty list leaves nothing selected.
    static void selectOnly(fTamberSalesEntry& w, std::initializer_list<long> rows) {
        for (long row = 0; row < w.grdSales->Rows(); ++row) w.grdSales->setIsSelected(row, false);
        bool first = true;
        for (long row : rows) {
            if (first) w.grdSales->Select(row, 1);
            else w.grdSales->setIsSelected(row, true);
            first = false;
        }
    }
    // Pending means neither imported nor flagged deleted. These are the lines the review window
    // works on.
    long pending() const { return count("SELECT COUNT(*) FROM TamberSales WHERE Imported = 0 AND Deleted = 0"); }
};

// The main panel's button: enabled for those who manage the feeds, one window per run, which
// opens with today's Month End Date.
TEST_F(TamberSalesEntryTest, PanelButtonRightsAndOneWindow) {
    // Each case pairs a rights mask with whether the Tamber button and its label should be enabled
    // for it.
    struct Case { int32_t mask; bool enabled; };
    for (const Case& c : {Case{testsupport::kAdministrator, true}, Case{testsupport::kDataManager, true},
                          Case{testsupport::kDataEntry, false}, Case{testsupport::kReadOnly, false}}) {
        // The panel is unloaded and loaded again after each sign-in, so its buttons are set from
        // the new user's rights.
        signIn(c.mask);
        RegisterAreas();
        auto& panel = forms::Default<fMain>();
        panel.Unload();
        forms::Default<fMain>().Load();
        EXPECT_EQ(forms::Default<fMain>().cmdTamber->isEnabled(), c.enabled) << c.mask;
        EXPECT_EQ(forms::Default<fMain>().lblTamberImport->isEnabled(), c.enabled) << c.mask;
    }
    // Windows are opened as the administrator, the first case above, because only those rights
    // enable the button.
    signIn(testsupport::kAdministrator);
    auto& w = openFromPanel();
    // A second click on the panel gives back the window already open instead of a new one.
    EXPECT_EQ(&openFromPanel(), &w);
    EXPECT_EQ(w.caption(), "Tamber Sales Entry");
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // Both sides use the Short Date format of today, so the check holds whatever the machine's
    // locale is.
    EXPECT_EQ(w.txtActivityDate->Text(), basic::Format(Variant(basic::Date::today()), "Short Date"));
}

TEST_F(TamberSalesEntryTest, ColoursStatusTextAndPicture) {
    // Line totals feed the status text: 100.25 + 10 + 5 + 2 + 40 = 157.25.
    const int complete = addLine("Acme Lumber", "Boston", "MA", 1, 1001, 100.25);   // store 4, type 1
    const int noStore = addLine("Acme Lumber", "Portland", "OR", 3, 1001, 10.0);    // ship-to without store
    const int noType = addLine("Acme Lumber", "Boston", "MA", 1, 1002, 5.0);        // code without type
    const int noShipTo = addLine("Nobody Else", "Nowhere", "ZZ", -1, 1001, 2.0);
    addLine("Bolt Supply", "Toronto", "CAD", 2, 1001, 40.0);
    auto& w = openFromPanel();
    ASSERT_EQ(dataRows(*w.grdSales), 5);
    // The grid has 17 columns, so `last` is column 16, which is one of the hidden columns checked
    // below.
    EXPECT_EQ(w.grdSales->Cols(), 17);
    const long last = w.grdSales->Cols() - 1;
    // Reads a line's colour from the last column. Column 1 is checked as well, showing that the
    // whole row takes the colour.
    auto colour = [&](int line) { return w.grdSales->CellBackColor(rowOf(w, line), last); };
    EXPECT_EQ(colour(complete), feeds::kCompleteLineColor);
    EXPECT_EQ(w.grdSales->CellBackColor(rowOf(w, complete), 1), feeds::kCompleteLineColor);
    for (int line : {noStore, noType, noShipTo}) EXPECT_EQ(colour(line), feeds::kIncompleteLineColor) << line;
    // The status text counts every shown line, complete or not, and sums all five amounts.
    EXPECT_EQ(w.StatusText(), "Records: 5 Total Sales: " + basic::FormatCurrency(Variant(157.25)));
    for (long col : {2L, 8L, 9L, 13L, 16L}) EXPECT_TRUE(w.grdSales->ColHidden(col)) << col;
    EXPECT_EQ(w.grdSales->TextMatrix(0, 10), "Tamber ShipTo Data");
    EXPECT_EQ(w.grdSales->TextMatrix(1, 6), "ProductID");
    // The Retailer column shows the region description of the ship-to's store, here region 4 of
    // ship-to 1.
    EXPECT_EQ(w.grdSales->TextMatrix(rowOf(w, complete), fTamberSalesEntry::colRetailer),
              text("SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = 4"));

    // Matched and refreshed, the line turns white.
    run("UPDATE TamberShipTo SET RetailerRegionID = 4 WHERE TamberShipToID = 3");
    // A refresh reads the lines again, so the store now set on ship-to 3 turns the Portland line
    // complete.
    w.mnuEditRefreshGrid->trigger();
    EXPECT_EQ(colour(noStore), feeds::kCompleteLineColor);

    // The store is taken away again before the caption check and the screenshot, so the picture
    // shows both colours.
    run("UPDATE TamberShipTo SET RetailerRegionID = NULL WHERE TamberShipToID = 3");
    w.mnuEditRefreshGrid->trigger();
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fTamberSalesEntry");
}

TEST_F(TamberSalesEntryTest, EmptyListAndOneBatchAtATime) {
    auto& w = openFromPanel();
    EXPECT_EQ(dataRows(*w.grdSales), 0);
    EXPECT_EQ(w.StatusText(), "Records: 0 Total Sales: " + basic::FormatCurrency(Variant(0.0)));
    // With no lines, Delete asks nothing at all: the count of questions asked stays the same.
    const size_t asked = script().asked().size();
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().asked().size(), asked);
    // Answers are queued before the command runs, because the message box is modal and the script
    // answers the next box shown.
    script().answerMsgBox(forms::vbOK);
    w.mnuEditMatch->trigger();
    EXPECT_EQ(script().last().prompt, "Please select a Sales Record First.");

    // A line entered by hand counts as a batch too.
    run("INSERT INTO TamberSales (BatchID, ActivityDate, SalesAmt) VALUES (0, '2009-03-31', 5)");
    // PopulateGrid reads the lines again so the window knows a line is pending before Import is
    // tried.
    w.PopulateGrid();
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    EXPECT_EQ(script().last().title, "One Batch At A Time");
    EXPECT_EQ(script().last().prompt, "You must complete the current batch of Tamber Sales before importing new data.");
}

TEST_F(TamberSalesEntryTest, DeleteOneAndSeveral) {
    const int a = addLine("A", "Boston", "MA", 1, 1001, 1.0);
    const int b = addLine("B", "Boston", "MA", 1, 1001, 2.0);
    const int c = addLine("C", "Boston", "MA", 1, 1001, 3.0);
    const int d = addLine("D", "Boston", "MA", 1, 1001, 4.0);
    auto& w = openFromPanel();

    // No: nothing goes. Yes on the last row: the cursor goes to the row above.
    const long lastRow = rowOf(w, d);
    selectOnly(w, {lastRow});
    // No keeps all four lines pending.
    script().answerMsgBox(forms::vbNo);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_EQ(script().last().title, "Confirm Delete");
    EXPECT_EQ(pending(), 4);
    script().answerMsgBox(forms::vbYes);
    // The popup menu's delete follows the same path as the Edit menu's: one question, then the
    // line is flagged Deleted rather than removed.
    w.mnuGridPopupDeleteRec->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales WHERE Deleted <> 0 AND TamberSalesID = " + std::to_string(d)), 1);
    // Deleting the bottom row moves the cursor to the row above it, since no row is left below.
    EXPECT_EQ(w.grdSales->Row(), lastRow - 1);

    // Two rows: one question, both deleted.
    selectOnly(w, {rowOf(w, a), rowOf(w, c)});
    script().answerMsgBox(forms::vbNo);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().last().title, "Confirm Multi-Delete");
    // After No the three remaining lines stay pending.
    EXPECT_EQ(pending(), 3);
    script().answerMsgBox(forms::vbYes);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().last().prompt, "Delete multiple Sales records?");
    // Yes removes a and c; of the four lines only b remains: 4 - 1 - 2 = 1.
    EXPECT_EQ(dataRows(*w.grdSales), 1);
    // The one line left sits in the first data row, right under the header rows.
    EXPECT_EQ(rowOf(w, b), w.grdSales->FixedRows());
}

TEST_F(TamberSalesEntryTest, SingleRowRuleAndMatch) {
    const int source = addLine("Acme Lumber", "Boston", "MA", 1, 1001, 1.0);
    // Same name, city, state and customer ACME as `source`, but with no ship-to: the line a match
    // should fill.
    const int alike = addLine("Acme Lumber", "Boston", "MA", -1, 1001, 2.0);
    // Same address but customer ZED, to show that a match also requires the same customer.
    const int otherCustomer = addLine("Acme Lumber", "Boston", "MA", -1, 1001, 2.0, "ZED");
    const int unmatched = addLine("Nobody", "Nowhere", "ZZ", -1, 1001, 2.0);
    auto& w = openFromPanel();
    // Each of the three commands needs exactly one selected row. With none it asks for a record;
    // with two it refuses with Single Row Only.
    for (QAction* command : {w.mnuEditCreateShipTo, w.mnuEditMatch, w.mnuGridPopupMatchShipTo}) {
        selectOnly(w, {});
        script().answerMsgBox(forms::vbOK);
        command->trigger();
        EXPECT_EQ(script().last().title, "Select Sales Record");
        EXPECT_EQ(script().last().prompt, "Please select a Sales Record First.");
        selectOnly(w, {rowOf(w, source), rowOf(w, alike)});
        script().answerMsgBox(forms::vbOK);
        command->trigger();
        EXPECT_EQ(script().last().title, "Single Row Only");
        EXPECT_EQ(script().last().prompt, "Please select only a SINGLE row to create Ship To Records.");
    }
    // Reads the ship-to ID stored on a line. The scalar count helper is used to read any single
    // number.
    auto shipToOf = [&](int line) {
        return count("SELECT TamberShipToID FROM TamberSales WHERE TamberSalesID = " + std::to_string(line));
    };
    // A line without a ship-to spreads nothing.
    selectOnly(w, {rowOf(w, unmatched)});
    w.mnuEditMatch->trigger();
    EXPECT_EQ(shipToOf(alike), -1);
    // From `source` (ship-to 1) the ship-to goes to the ACME line at the same address but not to
    // ZED's. The grid is read again, so `alike` shows complete.
    selectOnly(w, {rowOf(w, source)});
    w.mnuEditMatch->trigger();
    EXPECT_EQ(shipToOf(alike), 1);
    EXPECT_EQ(shipToOf(otherCustomer), -1);
    EXPECT_EQ(w.grdSales->CellBackColor(rowOf(w, alike), 1), feeds::kCompleteLineColor);
}

// Complete lines without a date (day 0) are marked as unmatched ones are; the processing books
// the dated line only and says how many stay and why.
TEST_F(TamberSalesEntryTest, LinesWithoutADateAreMarkedAndStayPending) {
    // The feed's distributor is set here so processing is held back only by the missing dates, not
    // by a missing distributor.
    gateway->SetFeedDistributorID("TAMBER", 4);
    const int dated = addLine("Acme Lumber", "Boston", "MA", 1, 1001, 100.25);
    const int first = addLine("Acme Lumber", "Boston", "MA", 1, 1001, 7.0);
    const int second = addLine("Acme Lumber", "Boston", "MA", 1, 1001, 8.0);
    // 1899-12-30 is the date stored as day 0, the value these lines treat as no date.
    run("UPDATE TamberSales SET ActivityDate = '1899-12-30' WHERE TamberSalesID IN (" + std::to_string(first) + ", " +
        std::to_string(second) + ")");
    auto& w = openFromPanel();
    const long last = w.grdSales->Cols() - 1;
    EXPECT_EQ(w.grdSales->CellBackColor(rowOf(w, dated), last), feeds::kCompleteLineColor);
    // Both undated lines take the incomplete colour even though their ship-to and code are
    // complete.
    for (int line : {first, second}) EXPECT_EQ(w.grdSales->CellBackColor(rowOf(w, line), last), feeds::kIncompleteLineColor);
    script().answerMsgBox(forms::vbOK);
    // Processing books the dated line and leaves the two undated ones. The message counts them, 2.
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().title, "Updated");
    EXPECT_EQ(script().last().prompt,
              "2 lines have no activity date, so they stay pending: enter their dates in the Date column and process "
              "again.");
    EXPECT_EQ(dataRows(*w.grdSales), 2);
    // Nothing was booked for the undated amounts 7 and 8; the dated 100.25 was booked once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE RetailerRegionSalesAmt IN (7, 8)"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE RetailerRegionSalesAmt = 100.25"), 1);
}

// Select Tamber Distributor stores the setting and the feed's row; Process Sales Data books the
// complete lines to it. Without the row the lines stay and the message says why.
TEST_F(TamberSalesEntryTest, DistributorAndProcessing) {
    addLine("Acme Lumber", "Boston", "MA", 1, 1001, 100.25);
    addLine("Acme Lumber", "Portland", "OR", 3, 1001, 10.0);   // no store: stays
    auto& w = openFromPanel();
    // Process with no distributor chosen: the lines stay and the message points to the menu
    // command that chooses one.
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().title, "Updated");
    EXPECT_EQ(script().last().prompt,
              "No Tamber distributor is selected (Edit > Select Tamber Distributor), so its lines stay pending.");
    // Both lines stay, the complete one included.
    EXPECT_EQ(dataRows(*w.grdSales), 2);

    // Runs when the distributor chooser opens: it picks the tree node keyed TVP4, fires its click
    // as a user's click would, and confirms with OK.
    whenModal([](QWidget* modal) {
        auto* chooser = dynamic_cast<fChooseDistro*>(modal);
        ASSERT_NE(chooser, nullptr);
        controls::Node* node = chooser->tvDistros->findNode("TVP4");
        ASSERT_NE(node, nullptr);
        chooser->tvDistros->setSelectedItem(node);
        chooser->tvDistros->NodeClick(node);
        click(chooser->cmdOK);
    });
    w.mnuEditSelectTamber->trigger();
    // The choice is kept in two places: the app setting and the feed's distributor row, and
    // exactly one row exists for TAMBER.
    EXPECT_EQ(gAppSetting().TamberDistroID(), 4);
    EXPECT_EQ(gateway->FeedDistributorID("TAMBER"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FeedDistributors WHERE DataSource = 'TAMBER'"), 1);

    script().answerMsgBox(forms::vbOK);
    // Now the complete line is booked to distributor 4, and only the Portland line, which has no
    // store, remains.
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().prompt, "Done.");
    EXPECT_EQ(dataRows(*w.grdSales), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE DistributorRegionID = 4 AND RetailerRegionSalesAmt = 100.25"), 1);

    // Nothing pending: the procedure runs and says done.
    run("UPDATE TamberSales SET Deleted = 1");
    w.PopulateGrid();
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().prompt, "Done.");
}

TEST_F(TamberSalesEntryTest, FailedProcessingShowsTheNumberInHex) {
    addLine("Acme Lumber", "Boston", "MA", 1, 1001, 100.25);
    gateway->SetFeedDistributorID("TAMBER", 4);
    auto& w = openFromPanel();
    {
        // The runner exists only inside this block, where the call to UpdateTamberSalesData is
        // made to fail. The block ends before the checks, so they run after it is gone.
        datatest::RecordingRunner sent;
        sent.failWhen("exec UpdateTamberSalesData");
        script().answerMsgBox(forms::vbOK);
        w.mnuToolsProcess->trigger();
    }
    EXPECT_EQ(script().last().title, "Error");
    const std::string& said = script().last().prompt;
    // rfind(text, 0) == 0 checks that the message starts with this text.
    EXPECT_EQ(said.rfind("An error occurred while updating Sales Data, so changes were rolled back: \r\n", 0), 0u) << said;
    // After the line break comes the error number written in hex, starting 0x.
    EXPECT_NE(said.find("\r\n0x"), std::string::npos) << said;
    // The mouse pointer is set back after the failure, not left busy.
    EXPECT_EQ(w.mousePointer(), forms::vbDefault);
    // The rollback leaves the line pending, and the window stays open.
    EXPECT_EQ(pending(), 1);
    EXPECT_TRUE(w.isVisible());
}

// Typed text: only the line's own shown columns take it, checked against the column's type; a
// refused text goes back, an emptied text column is written as ''.
TEST_F(TamberSalesEntryTest, GridEdits) {
    const int line = addLine("Acme Lumber", "Boston", "MA", 1, 1001, 1.0);
    auto& w = openFromPanel();
    const long row = rowOf(w, line);
    // Columns 2, 10, 11, 12, 14 and 15 are hidden or belong to the ship-to, so EditCell opens no
    // editor there.
    for (long col : {2L, 10L, 11L, 12L, 14L, 15L}) {
        w.grdSales->Select(row, col);
        w.grdSales->EditCell();
        EXPECT_FALSE(w.grdSales->IsEditing()) << col;
    }
    // Each case pairs a column and the typed text with the refusal it should draw.
    struct Case { long col; const char* typed; const char* refusal; };
    const Case refused[] = {
        {fTamberSalesEntry::colDate, "soon", "Please enter a valid date."},
        {fTamberSalesEntry::colProductCode, "abc", "Please enter a valid Product ID."},
        {fTamberSalesEntry::colProductCode, "99999999999", "Please enter a valid Product ID."},
        {fTamberSalesEntry::colProductCode, "", "Please enter a valid Product ID."},
        {fTamberSalesEntry::colSalesAmt, "lots", "Please enter a numeric Sales Amount."},
        {fTamberSalesEntry::colSalesAmt, "1e300", "The Sales Amount is too large."},
    };
    for (const Case& c : refused) {
        // The text before the edit is kept, to check that the refused text is replaced by it.
        const std::string before = w.grdSales->TextMatrix(row, c.col);
        w.grdSales->Select(row, c.col);
        w.grdSales->EditCell();
        ASSERT_TRUE(w.grdSales->IsEditing()) << c.col;
        w.grdSales->setEditText(c.typed);
        script().answerMsgBox(forms::vbOK);
        // A refused edit shows the message and closes the editor, with the old text back in the
        // cell.
        w.grdSales->FinishEditing();
        EXPECT_EQ(script().last().prompt, c.refusal) << c.typed;
        EXPECT_FALSE(w.grdSales->IsEditing());
        EXPECT_EQ(w.grdSales->TextMatrix(row, c.col), before) << c.typed;
    }
    // None of the refused codes reached the database: the line still carries 1001.
    EXPECT_EQ(count("SELECT MajorMinorID FROM TamberSales WHERE TamberSalesID = " + std::to_string(line)), 1001);

    // `column` is the SQL expression used to read the stored value back, so the date can be
    // formatted in the same select.
    struct Taken { long col; const char* typed; const char* column; const char* stored; };
    const Taken taken[] = {
        {fTamberSalesEntry::colCity, "", "ShipToCity", ""},
        {fTamberSalesEntry::colShipToName, "", "ShipToName", ""},
        {fTamberSalesEntry::colState, "NH", "ShipToState", "NH"},
        {fTamberSalesEntry::colProductCode, "1002", "MajorMinorID", "1002"},
        {fTamberSalesEntry::colSalesAmt, "12.5", "SalesAmt", "12.5"},
        {fTamberSalesEntry::colDate, "4/30/2009", "CONVERT(varchar(10), ActivityDate, 120)", "2009-04-30"},
    };
    for (const Taken& t : taken) {
        w.grdSales->Select(row, t.col);
        w.grdSales->EditCell();
        w.grdSales->setEditText(t.typed);
        // FinishEditing returns true when the text was stored.
        EXPECT_TRUE(w.grdSales->FinishEditing()) << t.column;
        EXPECT_EQ(text(std::string("SELECT ") + t.column + " FROM TamberSales WHERE TamberSalesID = " + std::to_string(line)),
                  t.stored);
    }
    // The emptied city and name were written as '' and not as NULL. The fixture holds only this
    // one line.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales WHERE ShipToCity IS NULL OR ShipToName IS NULL"), 0);
    // The line reads back whole.
    EXPECT_NE(gateway->GetTamberSalesRecord(line), nullptr);
}

TEST_F(TamberSalesEntryTest, EditOfALineChangedElsewhereIsRefused) {
    const int line = addLine("Acme Lumber", "Boston", "MA", 1, 1001, 1.0);
    auto& w = openFromPanel();
    // The name is changed behind the grid, so the grid still shows the value it read earlier.
    run("UPDATE TamberSales SET ShipToName = 'Changed' WHERE TamberSalesID = " + std::to_string(line));
    w.grdSales->Select(rowOf(w, line), fTamberSalesEntry::colShipToName);
    w.grdSales->EditCell();
    ASSERT_TRUE(w.grdSales->IsEditing());
    w.grdSales->setEditText("Mine");
    script().answerMsgBox(forms::vbOK);
    // The update finds no row matching the values the grid read, so FinishEditing returns false
    // and the editor stays open.
    EXPECT_FALSE(w.grdSales->FinishEditing());
    EXPECT_EQ(script().last().prompt,
              "Row cannot be located for updating. Some values may have been changed since it was last read.");
    EXPECT_TRUE(w.grdSales->IsEditing());
    // The change made elsewhere is kept; "Mine" was not written.
    EXPECT_EQ(text("SELECT ShipToName FROM TamberSales WHERE TamberSalesID = " + std::to_string(line)), "Changed");
    // The editor left open is closed before the test ends.
    w.grdSales->FinishEditing(true);
}

// What the Import command says after each outcome.
TEST(TamberImportClosing, TextPerOutcome) {
    using feeds::TamberImportClosingText;
    // Cancelled and Refused yield no closing text, because the import has already said its own
    // message by then (see the import command test).
    EXPECT_EQ(TamberImportClosingText(TamberImportOutcome::Cancelled, 0, "", "", ""), "");
    EXPECT_EQ(TamberImportClosingText(TamberImportOutcome::Refused, 0, "/d/m.xls", "", ""), "");
    // Failed: a fixed sentence, a CRLF, then the error text passed in.
    EXPECT_EQ(TamberImportClosingText(TamberImportOutcome::Failed, 0, "/d/m.xlsx", "", "Critical: disk full"),
              "The import failed and stored nothing; the workbook was not changed.\r\nCritical: disk full");
    // Completed with the chosen file equal to the results file: the count only, with "line"
    // singular for 1.
    EXPECT_EQ(TamberImportClosingText(TamberImportOutcome::Completed, 1, "/d/m.xlsx", "/d/m.xlsx", ""),
              "Tamber Ply Sales Import Completed.\n\n1 sales line stored.");
    // Here the chosen .XLS differs from the .xlsx the results went to, so a sentence naming the
    // results file is added. The count of 3 takes "lines".
    EXPECT_EQ(TamberImportClosingText(TamberImportOutcome::Completed, 3, "/d/m.XLS", "/d/m.xlsx", ""),
              "Tamber Ply Sales Import Completed.\n\n3 sales lines stored.\r\nThe results were saved in /d/m.xlsx. The .xls "
              "file was not changed.");
}

// Builds workbooks for the Import command on top of the review-window fixture.
class TamberImportCommandTest : public TamberSalesEntryTest {
protected:
    // A sales row of twelve cells in the order the sheet's rows take. Variant() leaves a cell
    // empty.
    static std::vector<Variant> sale(double shipTo, const char* customer, const char* city, const char* state,
                                     double product, double amount) {
        return {Variant("W1"), Variant(shipTo), Variant(), Variant(customer), Variant(), Variant(city), Variant(state),
                Variant(product), Variant("4X8 OSB"), Variant(amount), Variant(0.0), Variant(0.0)};
    }
    // A title row and a heading row, then the sales.
    std::string book(Rows sales, const std::string& name) {
        Rows rows = {{Variant("Tamber Ply sales")}, {Variant("Divid"), Variant("Customer"), Variant("Shipto")}};
        rows.insert(rows.end(), sales.begin(), sales.end());
        return workbookOf(rows, name);
    }
    // Ship-to 500 is the value addLine also stores as ImportShipToID. The 999 row, sheet row 4, is
    // the one reported as an exception.
    std::string march() {
        return book({sale(500, "Acme Lumber", "Boston", "MA", 1001, 100.25), sale(999, "Nobody Else", "Nowhere", "ZZ", 1001, 3.0)},
                    "March.xlsx");
    }
};

TEST_F(TamberImportCommandTest, CompletedWithExceptionsCancelledAndFailed) {
    const std::string path = march();
    auto& w = openFromPanel();
    // The Month End Date typed here becomes the ActivityDate of every imported line: 2009-03-31.
    w.txtActivityDate->setText("3/31/2009");

    // Cancelled: the import's own message, nothing more.
    script().answerOpenFile("");
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    EXPECT_EQ(script().last().prompt, "Import cancelled.");
    // The progress bar is hidden again once the import ends.
    EXPECT_FALSE(w.pbar->isVisible());

    // Failed: said as a failure, nothing stored.
    fTamberSalesEntry::ImportHook() = [](clsTamberSalesImport& importer) {
        importer.setBeforeCommit([] { basic::Raise(5, "test", "disk full"); });
    };
    script().answerOpenFile(path);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    // The hook is cleared at once so later imports in this test commit.
    fTamberSalesEntry::ImportHook() = nullptr;
    EXPECT_EQ(script().last().title, "Import Sales");
    EXPECT_EQ(script().last().prompt.rfind("The import failed and stored nothing", 0), 0u) << script().last().prompt;
    // The failed import stored no lines.
    EXPECT_EQ(tamberLines(), 0);

    // Completed: the count, then the exceptions in the Messages dialog, the lines listed.
    std::vector<std::string> listed;
    // Collects what the Messages dialog lists, then closes it with OK.
    whenModal([&](QWidget* modal) {
        auto* messages = qobject_cast<fMsgDisplay*>(modal);
        ASSERT_NE(messages, nullptr);
        for (long i = 0; i < messages->lstMsgs->ListCount(); ++i) listed.push_back(messages->lstMsgs->List(i));
        click(messages->OKButton);
    });
    script().answerOpenFile(path);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    // Both lines are stored. The unmatched one is listed as an exception and still stored.
    EXPECT_EQ(script().last().prompt, "Tamber Ply Sales Import Completed.\n\n2 sales lines stored.");
    ASSERT_EQ(listed.size(), 1u);
    // "Row 4" is the 999 sale: title row, heading row, first sale, then this one.
    EXPECT_EQ(listed[0].rfind("Row 4, Shipto Match", 0), 0u) << listed[0];
    EXPECT_EQ(dataRows(*w.grdSales), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales WHERE ActivityDate LIKE '2009-03-31%'"), 2);

    // Imported before: refused by the import, nothing more said.
    run("UPDATE TamberSales SET Deleted = 1");
    w.PopulateGrid();
    script().answerOpenFile(path);
    script().answerMsgBox(forms::vbOK);
    const size_t asked = script().asked().size();
    w.mnuToolsImport->trigger();
    // Only two questions are asked: the file dialog and the refusal.
    EXPECT_EQ(script().asked().size(), asked + 2);   // the file, the refusal
    EXPECT_EQ(script().last().title, "Can't re-import Tamber Spreadsheets");
}

// A workbook sent as .xls: the message names the .xlsx the results went to.
TEST_F(TamberImportCommandTest, XlsNamesTheResultsFile) {
    LEDGRA_SOFFICE_FOR_INPUT_OR_SKIP(soffice);
    // The workbook is built as .xlsx and converted to .xls. An empty path means the conversion
    // gave nothing.
    const std::string xls = asXls(book({sale(500, "Acme Lumber", "Boston", "MA", 1001, 100.25)}, "April.xlsx"));
    ASSERT_FALSE(xls.empty());
    auto& w = openFromPanel();
    script().answerOpenFile(xls);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    const std::string& said = script().last().prompt;
    EXPECT_EQ(said.rfind("Tamber Ply Sales Import Completed.\n\n1 sales line stored.\r\nThe results were saved in ", 0), 0u)
        << said;
    EXPECT_NE(said.find(".xlsx. The .xls file was not changed."), std::string::npos) << said;
    EXPECT_EQ(dataRows(*w.grdSales), 1);
    // The single imported line matched ship-to 500 and is shown complete.
    EXPECT_EQ(w.grdSales->CellBackColor(w.grdSales->FixedRows(), 1), feeds::kCompleteLineColor);
}

// The manual line: the amount checks, the -1 defaults, the statement stored, and the grid read
// again whether a line was stored or not.
TEST_F(TamberSalesEntryTest, ManualLine) {
    auto& w = openFromPanel();
    // Runs when the Add New dialog opens and drives it from the inside.
    whenModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberSalesAddNew*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->caption(), "Tamber Sales Add New");
        EXPECT_EQ(dialog->dtActivityDate->date(), basic::Date::today());
        struct Case { const char* amount; const char* refusal; };
        // Empty and too-large amounts are both refused. The dialog stays open and keeps the typed
        // text, and each message ends with a CRLF.
        for (const Case& c : {Case{"", "Please enter a numeric Sales Amount.\r\n"},
                              Case{"1e300", "The Sales Amount is too large.\r\n"}}) {
            dialog->txtSalesAmt->setText(c.amount);
            script().answerMsgBox(forms::vbOK);
            click(dialog->cmdOK);
            EXPECT_EQ(script().last().title, "Validation Error");
            EXPECT_EQ(script().last().prompt, c.refusal);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->txtSalesAmt->Text(), c.amount);
        }
        // Until a chooser is used, the code and ship-to boxes hold -1.
        EXPECT_EQ(dialog->txtMajorMinorID->Text(), "-1");
        EXPECT_EQ(dialog->txtTamberShipToID->Text(), "-1");
        // Refused attempts stored nothing.
        EXPECT_EQ(tamberLines(), 0);
        dialog->txtSalesAmt->setText("100");
        testsupport::ExpectCaptionsFit(dialog);
        testsupport::SaveScreenshot(dialog, "fTamberSalesAddNew");
        click(dialog->cmdOK);
    });
    w.mnuEditInsert->trigger();
    ASSERT_EQ(tamberLines(), 1);
    // The stored line is a batch-0 line with NULL warehouse, customer and ImportShipToID, an empty
    // ShipToName, and neither imported nor deleted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales WHERE MajorMinorID = -1 AND TamberShipToID = -1 AND BatchID = 0 "
                    "AND Warehouse IS NULL AND Customer IS NULL AND SalesAmt = 100 AND ShipToName = '' "
                    "AND ImportShipToID IS NULL AND Imported = 0 AND Deleted = 0"),
              1);
    // The date defaults to today, compared in yyyy-mm-dd form.
    EXPECT_EQ(text("SELECT CONVERT(varchar(10), ActivityDate, 120) FROM TamberSales"),
              basic::Format(Variant(basic::Date::today()), "yyyy-mm-dd"));
    EXPECT_EQ(dataRows(*w.grdSales), 1);

    // Cancel stores nothing; the list is read again all the same.
    run("INSERT INTO TamberSales (BatchID, ActivityDate, SalesAmt) VALUES (0, '2009-03-31', 5)");
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberSalesAddNew*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->txtSalesAmt->setText("7");
        click(dialog->cmdCancel);
    });
    // The Insert button opens the same dialog as the Edit menu's Insert.
    w.cmdInsert->click();
    EXPECT_EQ(tamberLines(), 2);
    EXPECT_EQ(dataRows(*w.grdSales), 2);
}

// The manual line dialog as the Tamber feed lays it out: the boxes at 1440 twips, the ship-to's
// name and location indented, Cancel left of OK, and neither pressed by Enter or Escape.
TEST_F(TamberSalesEntryTest, ManualLineLayout) {
    // The dialog is built and loaded outside any window, then unloaded at the end.
    auto* dialog = new fTamberSalesAddNew();
    dialog->Load();
    // The left edge of the boxes is the point that the other offsets are measured from.
    const int boxes = dialog->txtWarehouse->x();
    EXPECT_GE(boxes, forms::TwipsToPixels(1440));
    // Name and location boxes sit 1980 - 1440 = 540 twips to the right of the other boxes.
    EXPECT_EQ(dialog->txtShipToName->x() - boxes, forms::TwipsToPixels(1980 - 1440));
    EXPECT_EQ(dialog->txtShipToLocation->x() - boxes, forms::TwipsToPixels(1980 - 1440));
    // The product code box ends before its "..." button begins.
    EXPECT_LT(dialog->txtMajorMinorID->geometry().right(), dialog->cmdMajorMinorID->x());
    // The ship-to button sits 3420 - 1440 = 1980 twips right of the boxes' edge.
    EXPECT_EQ(dialog->cmdTamberShipToID->x() - boxes, forms::TwipsToPixels(3420 - 1440));
    // Every label and button whole inside the window.
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Only labels and buttons that are direct children are checked; other widgets are skipped.
        if (!qobject_cast<QLabel*>(child) && !qobject_cast<QPushButton*>(child)) continue;
        EXPECT_GE(child->x(), 0) << child->objectName().toStdString();
        EXPECT_LE(child->geometry().right(), dialog->width()) << child->objectName().toStdString();
    }
    EXPECT_LT(dialog->cmdCancel->geometry().right(), dialog->cmdOK->x());
    EXPECT_EQ(dialog->cmdCancel->y(), dialog->cmdOK->y());
    // With no cancel button and OK not default, neither Escape nor Enter presses a button.
    EXPECT_EQ(dialog->cancelButton(), nullptr);
    EXPECT_FALSE(dialog->cmdOK->isDefault());
    EXPECT_LE(dialog->cmdOK->geometry().right(), dialog->width());
    EXPECT_LE(dialog->cmdOK->geometry().bottom(), dialog->height());
    dialog->Unload();
}

// The Retailer "..." and Create New Ship To: the line gets the ship-to, and so do the pending
// lines of the same address that had none; No Selection unmatches the line, Cancel changes
// nothing.
TEST_F(TamberSalesEntryTest, ShipToChooserAndNewShipTo) {
    const int line = addLine("Acme Lumber", "Portland", "OR", -1, 1001, 1.0);
    const int alike = addLine("Acme Lumber", "Portland", "OR", -1, 1001, 2.0);
    const int other = addLine("Cedar Yard", "Salem", "OR", -1, 1001, 3.0);
    const int otherAlike = addLine("Cedar Yard", "Salem", "OR", -1, 1001, 4.0);
    auto& w = openFromPanel();
    auto shipToOf = [&](int id) {
        return count("SELECT TamberShipToID FROM TamberSales WHERE TamberSalesID = " + std::to_string(id));
    };
    // Sets the chooser's steps and then clicks the Retailer cell's "..." on the line's row.
    auto choose = [&](int id, const std::function<void(fTamberShipToChoose&)>& steps) {
        whenModal([&](QWidget* modal) {
            auto* chooser = dynamic_cast<fTamberShipToChoose*>(modal);
            ASSERT_NE(chooser, nullptr);
            steps(*chooser);
        });
        w.grdSales_CellButtonClick(rowOf(w, id), fTamberSalesEntry::colRetailer);
    };
    // Choosing ship-to 1 fills the line and the Acme line at the same address, but not the Cedar
    // Yard lines.
    choose(line, [](fTamberShipToChoose& c) {
        c.LoadData(1);
        click(c.cmdOK);
    });
    EXPECT_EQ(shipToOf(line), 1);
    EXPECT_EQ(shipToOf(alike), 1);
    EXPECT_EQ(shipToOf(other), -1);
    EXPECT_EQ(w.grdSales->CellBackColor(rowOf(w, alike), 1), feeds::kCompleteLineColor);
    choose(line, [](fTamberShipToChoose& c) { click(c.cmdCancel); });
    EXPECT_EQ(shipToOf(line), 1);
    // No Selection followed by OK stores -1 on the line, which turns it incomplete.
    choose(line, [](fTamberShipToChoose& c) {
        c.cmdNoSelection_Click();
        click(c.cmdOK);
    });
    EXPECT_EQ(shipToOf(line), -1);
    EXPECT_EQ(w.grdSales->CellBackColor(rowOf(w, line), 1), feeds::kIncompleteLineColor);

    // Create New Ship To: a modal dialog of the review window's own, filled from the line.
    auto& shipTos = forms::Default<fTamberShipTo>();
    shipTos.Show();
    shipTos.mnuEditInsert->trigger();
    fTamberShipToAdd* maintenanceDialog = shipTos.AddDialog();
    // The Cedar Yard line is selected, so its retailer name fills the new dialog.
    selectOnly(w, {rowOf(w, other)});
    whenModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberShipToAdd*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog, maintenanceDialog);
        EXPECT_EQ(dialog->txtRetailer->Text(), "Cedar Yard");
        dialog->txtShipToID->setText("812");
        click(dialog->cmdOK);
    });
    w.mnuEditCreateShipTo->trigger();
    // The window still remembers which line waited for the new ship-to.
    EXPECT_EQ(w.LineAwaitingShipTo(), other);
    // The new ship-to's ID is looked up by retailer name and ShipToID 812.
    const long created = count("SELECT TamberShipToID FROM TamberShipTo WHERE RetailerName = 'Cedar Yard' AND ShipToID = 812");
    ASSERT_GT(created, 0);
    EXPECT_EQ(shipToOf(other), created);
    // The other Cedar Yard line at the same address gets the new ship-to as well.
    EXPECT_EQ(shipToOf(otherAlike), created);
    // The grid shows the typed ShipToID, 812, on the line's row.
    EXPECT_EQ(w.grdSales->TextMatrix(rowOf(w, other), fTamberSalesEntry::colShipToID), "812");

    // Cancel: nothing stored, the line as it was.
    const long before = count("SELECT COUNT(*) FROM TamberShipTo");
    selectOnly(w, {rowOf(w, line)});
    // The Cancel path: the dialog is closed with Cancel.
    whenModal([](QWidget* modal) { click(dynamic_cast<fTamberShipToAdd*>(modal)->cmdCancel); });
    w.mnuGridPopupNewShipTo->trigger();
    // No ship-to row was added, and the line stays unmatched.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberShipTo"), before);
    EXPECT_EQ(shipToOf(line), -1);
}

// Tamber Products (menu and the Product "..."), ShipTo Maintenance: their one window, modeless.
TEST_F(TamberSalesEntryTest, MaintenanceWindows) {
    // Code 1002 has no type, so the line's Product column has a "..." to open the product window.
    const int line = addLine("Acme Lumber", "Boston", "MA", 1, 1002, 1.0);
    auto& w = openFromPanel();
    w.mnuToolsProducts->trigger();
    auto* products = forms::Find<fTamberProduct>();
    ASSERT_NE(products, nullptr);
    EXPECT_TRUE(products->isVisible());
    // The product window is hidden; the cell's "..." must bring back the same window, not a second
    // one.
    products->Hide();
    w.grdSales_CellButtonClick(rowOf(w, line), fTamberSalesEntry::colProduct);
    EXPECT_EQ(forms::Find<fTamberProduct>(), products);
    EXPECT_TRUE(products->isVisible());
    w.mnuToolsShipTo->trigger();
    auto* shipTos = forms::Find<fTamberShipTo>();
    ASSERT_NE(shipTos, nullptr);
    EXPECT_TRUE(shipTos->isVisible());
    // The review window stays visible beside both maintenance windows.
    EXPECT_TRUE(w.isVisible());
}

// The manual line's choosers: the product chooser's code (none: empty, then -1), the ship-to
// chooser's ID, name and location, emptied by its Cancel.
TEST_F(TamberSalesEntryTest, ManualLineChoosers) {
    auto& w = openFromPanel();
    whenModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberSalesAddNew*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Sets the product chooser's steps, then clicks the code box's "..." in the manual line
        // dialog.
        auto product = [&](const std::function<void(fTamberProductChoose&)>& steps) {
            whenModal([&](QWidget* chooser) {
                auto* products = dynamic_cast<fTamberProductChoose*>(chooser);
                ASSERT_NE(products, nullptr);
                steps(*products);
            });
            click(dialog->cmdMajorMinorID);
        };
        product([](fTamberProductChoose& c) {
            // The first list item is both moved to and selected before OK, which gives code 1001.
            c.lstProducts->setListIndex(0);
            c.lstProducts->setSelected(0, true);
            click(c.cmdOK);
        });
        EXPECT_EQ(dialog->txtMajorMinorID->Text(), "1001");
        // Cancelling the product chooser leaves the code as it was.
        product([](fTamberProductChoose& c) { click(c.cmdCancel); });
        EXPECT_EQ(dialog->txtMajorMinorID->Text(), "1001");
        auto shipTo = [&](const std::function<void(fTamberShipToChoose&)>& steps) {
            whenModal([&](QWidget* chooser) {
                auto* shipTos = dynamic_cast<fTamberShipToChoose*>(chooser);
                ASSERT_NE(shipTos, nullptr);
                steps(*shipTos);
            });
            click(dialog->cmdTamberShipToID);
        };
        // Ship-to 3 fills its ID, retailer name and city into the three boxes.
        shipTo([](fTamberShipToChoose& c) {
            c.LoadData(3);
            click(c.cmdOK);
        });
        EXPECT_EQ(dialog->txtTamberShipToID->Text(), "3");
        EXPECT_EQ(dialog->txtShipToName->Text(), "Acme Lumber");
        EXPECT_EQ(dialog->txtShipToLocation->Text(), "Portland");
        // Opened again, the chooser shows the ship-to the box holds.
        shipTo([](fTamberShipToChoose& c) {
            EXPECT_EQ(c.TamberShipToID(), 3);
            click(c.cmdCancel);
        });
        EXPECT_EQ(dialog->txtTamberShipToID->Text(), "");
        EXPECT_EQ(dialog->txtShipToName->Text(), "");
        EXPECT_EQ(dialog->txtShipToLocation->Text(), "");
        // Ship-to 2 is chosen so the stored line can be checked for TamberShipToID = 2.
        shipTo([](fTamberShipToChoose& c) {
            c.LoadData(2);
            click(c.cmdOK);
        });
        dialog->txtSalesAmt->setText("9.5");
        dialog->txtCustomer->setText("HAND");
        // OK stores the line with customer HAND, code 1001, ship-to 2 and amount 9.5, and the grid
        // then shows it.
        click(dialog->cmdOK);
    });
    w.mnuEditInsert->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales WHERE Customer = 'HAND' AND MajorMinorID = 1001 AND TamberShipToID = 2 "
                    "AND SalesAmt = 9.5"),
              1);
    EXPECT_EQ(dataRows(*w.grdSales), 1);
}

}  // namespace
