// The review window driven as its users drive it: opened from the main panel for either feed,
// the colours and the status text, deleting, the selection messages, editing, the processing
// and its messages, and what a read-only user may not do.
#include <QAction>
#include <QPushButton>

#include "FeedWindowFixture.h"
#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/KPXWindowRules.h"
#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "platform/forms/Dialogs.h"
#include "areas/feeds/kpx/fKPXSalesExceptions.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/TreeView.h"
#include "platform/workbook/Workbook.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "support/Screenshot.h"
#include "support/Soffice.h"
#include "ui/fChooseDistro.h"

using namespace feedtest;
using basic::Variant;

namespace {

class KPXSalesEntryTest : public FeedWindowTest {
protected:
    // The review window of a fresh load, from the button.
    fKPXSalesEntry& reopen(const char* button) {
        if (auto* w = forms::Find<fKPXSalesEntry>()) w->Unload();
        return openFromPanel(button);
    }
};

// The code, the caption and the message over "button x pending feeds".
TEST_F(KPXSalesEntryTest, ButtonTimesPendingFeeds) {
    struct Case { const char* pending; const char* button; const char* code; const char* caption; const char* message; };
    const Case cases[] = {
        {"", "cmdKPX", "KPX", "KPX Sales Entry", nullptr},
        {"", "cmdRovell", "ROV", "Rovell Sales Entry", nullptr},
        {"ROV", "cmdRovell", "ROV", "Rovell Sales Entry", nullptr},
        {"ROV", "cmdKPX", "ROV", "Rovell Sales Entry", "There is existing Rovell data that needs to be processed but KPX"},
        {"KPX", "cmdRovell", "KPX", "KPX Sales Entry", "There is existing KPX data that needs to be processed but Rovell"},
        {"NULL", "cmdKPX", "KPX", "KPX Sales Entry", nullptr},
    };
    for (const Case& c : cases) {
        run("DELETE FROM KPXSales");
        const std::string pending = c.pending;
        if (pending == "ROV") addLine(2, "Deck Co", "Calgary", "AB", -1, 2001, 10.0, "ACME", "7");
        if (pending == "KPX") addLine(1, "Acme Lumber", "Boston", "MA", 1, 1001, 10.0);
        if (pending == "NULL") addLine(3, "Acme Lumber", "Boston", "MA", 1, 1001, 10.0);
        const size_t asked = script().asked().size();
        if (c.message) script().answerMsgBox(forms::vbOK);
        auto& w = reopen(c.button);
        SCOPED_TRACE(std::string(c.pending) + " / " + c.button);
        EXPECT_EQ(w.DataSourceCode(), c.code);
        EXPECT_EQ(w.caption(), c.caption);
        if (c.message) {
            ASSERT_EQ(script().asked().size(), asked + 1);
            EXPECT_EQ(script().last().prompt.rfind(c.message, 0), 0u) << script().last().prompt;
        } else {
            EXPECT_EQ(script().asked().size(), asked);
        }
    }
}

// The Rovell layout: the sales region under "Branch", the item in column 6, the ship-to columns
// and the code column hidden.
TEST_F(KPXSalesEntryTest, RovellLayout) {
    addLine(2, "Deck Co", "Calgary", "AB", -1, 2001, 10.0, "ACME", "7");
    run("UPDATE KPXSales SET [Item] = 'DB-16'");
    auto& w = openFromPanel("cmdRovell");
    const long row = w.grdSales->FixedRows();
    EXPECT_EQ(w.grdSales->TextMatrix(row, fKPXSalesEntry::colBranch), "7");
    EXPECT_EQ(w.grdSales->TextMatrix(row, fKPXSalesEntry::colProductCode), "DB-16");
    for (long col : {10L, 11L, 12L, 17L, 8L, 9L, 13L, 16L}) EXPECT_TRUE(w.grdSales->ColHidden(col)) << col;
    EXPECT_FALSE(w.grdSales->ColHidden(fKPXSalesEntry::colRetailer));
    EXPECT_EQ(w.grdSales->TextMatrix(0, 1), "Imported Data");
    EXPECT_EQ(w.grdSales->TextMatrix(1, fKPXSalesEntry::colProduct), "Product");
    EXPECT_EQ(w.grdSales->TextMatrix(1, fKPXSalesEntry::colDataSource), "");
}

TEST_F(KPXSalesEntryTest, ColoursAndStatusText) {
    const int complete = addLine(1, "Acme Lumber", "Boston", "MA", 1, 1001, 100.25);   // store 4, type 1
    const int noStore = addLine(1, "Acme Lumber", "Portland", "OR", 3, 1001, 10.0);   // ship-to without store
    const int noType = addLine(1, "Acme Lumber", "Boston", "MA", 1, 1002, 5.0);       // product without type
    const int rovell = addLine(2, "Deck Co", "Calgary", "AB", -1, 2001, 7.0, "ACME", "7");
    auto& w = openFromPanel("cmdKPX");
    ASSERT_EQ(dataRows(*w.grdSales), 4);
    const long last = w.grdSales->Cols() - 1;
    auto colour = [&](int line) { return w.grdSales->CellBackColor(rowOf(w, line), last); };
    EXPECT_EQ(colour(complete), feeds::kCompleteLineColor);
    EXPECT_EQ(colour(noStore), feeds::kIncompleteLineColor);
    EXPECT_EQ(colour(noType), feeds::kIncompleteLineColor);
    EXPECT_EQ(w.grdSales->CellBackColor(rowOf(w, complete), 1), feeds::kCompleteLineColor);
    EXPECT_EQ(colour(rovell), feeds::kIncompleteLineColor);
    // Every listed line is counted; the total is the window's feed's.
    EXPECT_EQ(w.StatusText(), "Records: 4 Total Sales: " + basic::FormatCurrency(Variant(115.25)));

    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fKPXSalesEntry_kpx");
}

TEST_F(KPXSalesEntryTest, EmptyListAndImportRefusedWhileLinesPend) {
    auto& w = openFromPanel("cmdKPX");
    EXPECT_EQ(dataRows(*w.grdSales), 0);
    EXPECT_EQ(w.StatusText(), "Records: 0 Total Sales: " + basic::FormatCurrency(Variant(0.0)));

    addLine(2, "Deck Co", "Calgary", "AB", -1, 2001, 7.0, "ACME", "7");
    w.PopulateGrid();
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    EXPECT_EQ(script().last().title, "One Batch At A Time");
    EXPECT_EQ(script().last().prompt, "You must complete the current batch of KPX Sales before importing new data.");
}

TEST_F(KPXSalesEntryTest, DeleteAndMultiDelete) {
    const int a = addLine(1, "A", "Boston", "MA", 1, 1001, 1.0);
    const int b = addLine(1, "B", "Boston", "MA", 1, 1001, 2.0);
    const int c = addLine(1, "C", "Boston", "MA", 1, 1001, 3.0);
    const int d = addLine(1, "D", "Boston", "MA", 1, 1001, 4.0);
    auto& w = openFromPanel("cmdKPX");

    // The last row: the cursor goes to the row before it.
    const long lastRow = rowOf(w, d);
    w.grdSales->Select(lastRow, 1);
    script().answerMsgBox(forms::vbYes);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales WHERE Deleted = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales WHERE Deleted = 1 AND KPXSalesID = " + std::to_string(d)), 1);
    EXPECT_EQ(w.grdSales->Row(), lastRow - 1);

    // Two rows: one question, both deleted, one fill.
    w.grdSales->Select(rowOf(w, a), 1);
    w.grdSales->setIsSelected(rowOf(w, c), true);
    ASSERT_EQ(w.grdSales->SelectedRows(), 2);
    script().answerMsgBox(forms::vbYes);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().last().title, "Confirm Multi-Delete");
    EXPECT_EQ(script().last().prompt, "Delete multiple Sales records?");
    EXPECT_EQ(dataRows(*w.grdSales), 1);
    EXPECT_EQ(rowOf(w, b), w.grdSales->FixedRows());

    // Nothing listed: nothing asked.
    run("UPDATE KPXSales SET Deleted = 1");
    w.PopulateGrid();
    const size_t asked = script().asked().size();
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().asked().size(), asked);
}

// A multi-delete that fails part-way deletes nothing: the lines go together or not at all.
TEST_F(KPXSalesEntryTest, FailedMultiDeleteKeepsEveryLine) {
    const int a = addLine(1, "A", "Boston", "MA", 1, 1001, 1.0);
    const int b = addLine(1, "B", "Boston", "MA", 1, 1001, 2.0);
    auto& w = openFromPanel("cmdKPX");
    w.grdSales->Select(rowOf(w, a), 1);
    w.grdSales->setIsSelected(rowOf(w, b), true);
    {
        datatest::RecordingRunner sent;
        sent.failWhen("exec KPXSalesDeleteRow " + std::to_string(b));
        script().answerMsgBox(forms::vbYes);
        script().answerMsgBox(forms::vbOK);
        w.cmdDelete_Click();
    }
    EXPECT_EQ(script().last().title, "Fatal Error!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales WHERE Deleted = 1"), 0);
}

TEST_F(KPXSalesEntryTest, SelectionMessages) {
    const int a = addLine(1, "A", "Boston", "MA", 1, 1001, 1.0);
    const int b = addLine(1, "B", "Boston", "MA", 1, 1001, 2.0);
    auto& w = openFromPanel("cmdKPX");
    for (QAction* command : {w.mnuEditCreateShipTo, w.mnuEditMatch}) {
        for (long row = 0; row < w.grdSales->Rows(); ++row) w.grdSales->setIsSelected(row, false);
        script().answerMsgBox(forms::vbOK);
        command->trigger();
        EXPECT_EQ(script().last().title, "Select Sales Record");
        EXPECT_EQ(script().last().prompt, "Please select a Sales Record First.");
        w.grdSales->Select(rowOf(w, a), 1);
        w.grdSales->setIsSelected(rowOf(w, b), true);
        script().answerMsgBox(forms::vbOK);
        command->trigger();
        EXPECT_EQ(script().last().title, "Single Row Only");
        EXPECT_EQ(script().last().prompt, "Please select only a SINGLE row to create Ship To Records.");
    }
}

// Match copies the line's ship-to to its look-alike lines of the same feed.
TEST_F(KPXSalesEntryTest, MatchCopiesTheShipToToLookAlikes) {
    const int source = addLine(1, "Acme Lumber", "Boston", "MA", 1, 1001, 1.0);
    const int alike = addLine(3, "Acme Lumber", "Boston", "MA", -1, 1001, 2.0);
    const int other = addLine(2, "Acme Lumber", "Boston", "MA", -1, 2001, 2.0);
    auto& w = openFromPanel("cmdKPX");
    w.grdSales->Select(rowOf(w, source), 1);
    w.mnuEditMatch->trigger();
    EXPECT_EQ(count("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = " + std::to_string(alike)), 1);
    EXPECT_EQ(count("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = " + std::to_string(other)), -1);
}

TEST_F(KPXSalesEntryTest, ProcessingMessagesAndFailure) {
    addLine(2, "Deck Co", "Calgary", "AB", -1, 2001, 7.0, "ACME", "7");
    auto& w = openFromPanel("cmdRovell");
    ASSERT_EQ(w.DataSourceCode(), "ROV");
    {
        datatest::RecordingRunner sent;
        sent.failWhen("exec UpdateKPXSalesData");
        script().answerMsgBox(forms::vbOK);
        w.mnuToolsProcess->trigger();
        EXPECT_EQ(script().last().title, "Error");
        EXPECT_EQ(script().last().prompt.rfind("An error occurred while updating Sales Data, so changes were rolled back: \r\n", 0), 0u);
        EXPECT_EQ(w.mousePointer(), forms::vbDefault);
    }
    // No Rovell distributor: its lines stay, and the message says why.
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().title, "Updated");
    EXPECT_EQ(script().last().prompt,
              "No Rovell distributor is selected (Edit > Select KPX Distributor), so its lines stay pending.");
    EXPECT_EQ(dataRows(*w.grdSales), 1);
}

// Processing books the complete KPX lines: they leave the list.
TEST_F(KPXSalesEntryTest, ProcessingBooksCompleteLines) {
    addLine(1, "Acme Lumber", "Boston", "MA", 1, 1001, 100.25);
    addLine(1, "Acme Lumber", "Portland", "OR", 3, 1001, 10.0);   // no store: stays
    auto& w = openFromPanel("cmdKPX");
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().prompt, "Done.");
    EXPECT_EQ(dataRows(*w.grdSales), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE RetailerRegionSalesAmt = 100.25"), 1);
}

// The Rovell lines pending beside the KPX ones stay for want of a Rovell distributor, and the
// message says so although the window shows the KPX feed.
TEST_F(KPXSalesEntryTest, ProcessingNamesTheOtherFeedLeftWithoutDistributor) {
    addLine(1, "Acme Lumber", "Boston", "MA", 1, 1001, 100.25);
    addLine(2, "Deck Co", "Calgary", "AB", 1, 2001, 7.0, "ACME", "7");
    auto& w = openFromPanel("cmdKPX");
    ASSERT_EQ(w.DataSourceCode(), "KPX");
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().title, "Updated");
    EXPECT_EQ(script().last().prompt,
              "No Rovell distributor is selected (Edit > Select KPX Distributor), so its lines stay pending.");
    EXPECT_EQ(dataRows(*w.grdSales), 1);
    EXPECT_EQ(w.DataSourceCode(), "ROV");
}

// An edit of a line another user changed since the grid read it is refused; the edit stays.
TEST_F(KPXSalesEntryTest, EditOfALineChangedElsewhereIsRefused) {
    const int line = addLine(1, "Acme Lumber", "Boston", "MA", 1, 1001, 1.0);
    auto& w = openFromPanel("cmdKPX");
    run("UPDATE KPXSales SET ShipToName = 'Changed' WHERE KPXSalesID = " + std::to_string(line));
    const long row = rowOf(w, line);
    w.grdSales->Select(row, fKPXSalesEntry::colShipToName);
    w.grdSales->EditCell();
    ASSERT_TRUE(w.grdSales->IsEditing());
    w.grdSales->setEditText("Mine");
    script().answerMsgBox(forms::vbOK);
    EXPECT_FALSE(w.grdSales->FinishEditing());
    EXPECT_NE(script().last().prompt.find("Row cannot be located for updating."), std::string::npos) << script().last().prompt;
    EXPECT_EQ(text("SELECT ShipToName FROM KPXSales WHERE KPXSalesID = " + std::to_string(line)), "Changed");
    w.grdSales->FinishEditing(true);
}

// Only the line's own columns take edits.
TEST_F(KPXSalesEntryTest, JoinedColumnsAreReadOnly) {
    const int line = addLine(1, "Acme Lumber", "Boston", "MA", 1, 1001, 1.0);
    auto& w = openFromPanel("cmdKPX");
    const long row = rowOf(w, line);
    for (long col : {fKPXSalesEntry::colShipName, fKPXSalesEntry::colRetailer, fKPXSalesEntry::colProduct}) {
        w.grdSales->Select(row, col);
        w.grdSales->EditCell();
        EXPECT_FALSE(w.grdSales->IsEditing()) << col;
    }
    w.grdSales->Select(row, fKPXSalesEntry::colCity);
    w.grdSales->EditCell();
    EXPECT_TRUE(w.grdSales->IsEditing());
    w.grdSales->setEditText("Salem");
    EXPECT_TRUE(w.grdSales->FinishEditing());
    EXPECT_EQ(text("SELECT ShipToCity FROM KPXSales WHERE KPXSalesID = " + std::to_string(line)), "Salem");
}

// In the Rovell layout column 6 shows the item: a choice sets the line's product number and
// its item, not a number into the item.
TEST_F(KPXSalesEntryTest, RovellProductChoiceSetsNumberAndItem) {
    const int line = addLine(2, "Deck Co", "Calgary", "AB", -1, 2001, 7.0, "ACME", "7");
    run("UPDATE KPXSales SET [Item] = 'DB-16'");
    auto& w = openFromPanel("cmdRovell");
    w.grdSales->Select(rowOf(w, line), fKPXSalesEntry::colProductCode);
    w.grdSales->EditCell();
    ASSERT_TRUE(w.grdSales->IsEditing());
    w.grdSales->setEditText("2002");
    w.grdSales->FinishEditing();
    EXPECT_EQ(count("SELECT MajorMinorID FROM KPXSales WHERE KPXSalesID = " + std::to_string(line)), 2002);
    EXPECT_EQ(text("SELECT [Item] FROM KPXSales WHERE KPXSalesID = " + std::to_string(line)), "PST-8");
    EXPECT_EQ(w.grdSales->TextMatrix(rowOf(w, line), fKPXSalesEntry::colProductCode), "PST-8");
}

// A read-only user sees the list and changes nothing, whatever reaches the handlers.
TEST_F(KPXSalesEntryTest, ReadOnlyUsersChangeNothing) {
    for (int32_t mask : {testsupport::kReadOnly, testsupport::kAuditor}) {
        run("DELETE FROM KPXSales");
        const int line = addLine(1, "Acme Lumber", "Boston", "MA", 1, 1001, 1.0);
        signIn(mask);
        if (auto* old = forms::Find<fKPXSalesEntry>()) old->Unload();
        script().answerMsgBox(forms::vbOK);   // KPX lines pend: the Rovell button says so
        auto& w = openFromPanel("cmdRovell");
        EXPECT_EQ(dataRows(*w.grdSales), 1);
        for (QAction* item : {w.mnuToolsImport, w.mnuToolsProcess, w.mnuEditSelectKPX, w.mnuEditInsert, w.mnuEditDelete,
                              w.mnuEditCreateShipTo, w.mnuEditMatch})
            EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
        EXPECT_EQ(w.grdSales->Editable(), controls::geNone);
        w.grdSales->Select(rowOf(w, line), 1);
        const size_t asked = script().asked().size();
        w.cmdDelete_Click();
        w.mnuToolsProcess_Click();
        w.mnuEditCreateShipTo_Click();
        EXPECT_EQ(script().asked().size(), asked);
        EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales WHERE Deleted = 0 AND Imported = 0"), 1);
    }
}

// A data entry user may change lines but not import, process or choose the distributor.
TEST_F(KPXSalesEntryTest, DataEntryMayChangeLinesOnly) {
    signIn(testsupport::kDataEntry);
    auto& w = openFromPanel("cmdRovell");
    EXPECT_FALSE(w.mnuToolsImport->isEnabled());
    EXPECT_FALSE(w.mnuToolsProcess->isEnabled());
    EXPECT_FALSE(w.mnuEditSelectKPX->isEnabled());
    EXPECT_TRUE(w.mnuEditDelete->isEnabled());
    EXPECT_TRUE(w.mnuEditCreateShipTo->isEnabled());
}

TEST_F(KPXSalesEntryTest, RovellPicture) {
    addLine(2, "Deck Co", "Calgary", "AB", -1, 2001, 7.0, "ACME", "7");
    addLine(2, "Acme Lumber", "Boston", "MA", 1, 2001, 12.5, "ACME", "3");
    run("UPDATE KPXSales SET [Item] = 'DB-16'");
    auto& w = openFromPanel("cmdRovell");
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fKPXSalesEntry_rovell");
}

}  // namespace

namespace {

class KPXSalesEntryRoundTest : public FeedWindowTest {};

// Select KPX Distributor in the Rovell layout makes the choice the Rovell feed's distributor, so
// the Rovell lines are booked by the next processing; the KPX feed's row and the user's KPX
// setting are left alone.
TEST_F(KPXSalesEntryRoundTest, SelectedDistributorBooksTheRovellLines) {
    addLine(2, "Acme Lumber", "Boston", "MA", 1, 2001, 10.0, "ACME", "7");
    auto& w = openFromPanel("cmdRovell");
    whenModal([](QWidget* modal) {
        auto* chooser = dynamic_cast<fChooseDistro*>(modal);
        ASSERT_NE(chooser, nullptr);
        controls::Node* node = chooser->tvDistros->findNode("TVP4");
        ASSERT_NE(node, nullptr);
        chooser->tvDistros->setSelectedItem(node);
        chooser->tvDistros->NodeClick(node);
        click(chooser->cmdOK);
    });
    // The user's KPX choice and the KPX row stay the KPX feed's.
    gAppSetting().setKPXDistroID(11);
    gateway->SetFeedDistributorID("KPX", 11);
    w.mnuEditSelectKPX->trigger();
    EXPECT_EQ(gateway->FeedDistributorID("ROV"), 4);
    EXPECT_EQ(gAppSetting().KPXDistroID(), 11);
    EXPECT_EQ(gateway->FeedDistributorID("KPX"), 11);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().prompt, "Done.");
    EXPECT_EQ(dataRows(*w.grdSales), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE DistributorRegionID = 4 AND RetailerRegionSalesAmt = 10"), 1);
}

// The KPX layout's product column shows each line's code; its list offers the KPX products with
// their descriptions.
TEST_F(KPXSalesEntryRoundTest, ProductColumnShowsTheCode) {
    const int line = addLine(1, "Acme Lumber", "Boston", "MA", 1, 1001, 10.0);
    auto& w = openFromPanel("cmdKPX");
    EXPECT_EQ(w.grdSales->TextMatrix(rowOf(w, line), fKPXSalesEntry::colProductCode), "1001");
    const std::string list = w.grdSales->ColComboList(fKPXSalesEntry::colProductCode);
    EXPECT_NE(list.find("#1001;1001\t2x10 Joist"), std::string::npos) << list;
}

// An import that failed as a whole says so, as the Tamber window does, and stores nothing.
TEST_F(KPXSalesEntryRoundTest, AFailedImportSaysItFailed) {
    const std::string path = workbookOf({{Variant("no dates here")}, {Variant("none")}}, "Undated.xlsx");
    auto& w = openFromPanel("cmdKPX");
    script().answerOpenFile(path);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    const auto& said = script().asked().back();
    EXPECT_EQ(said.title, "Import Sales");
    EXPECT_EQ(said.prompt.rfind("The import failed and stored nothing; the workbook was not changed.\r\nCritical: ", 0),
              0u)
        << said.prompt;
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXBatch WHERE BatchID > 3"), 0);
}

// A KPX sales row and a row without a date, as the user imports, reviews and processes them: the
// undated row's status names the missing date, its line is marked as an unmatched one is, and
// the processing books only the dated line and says why the other stays; once the user has
// typed its date into the Date column, the next processing books it on that date.
TEST_F(KPXSalesEntryRoundTest, ALineWithoutADateIsMarkedAndStaysPendingUntilItHasOne) {
    auto sale = [](Variant date, double amount) {
        return std::vector<Variant>{date,           Variant("W1"),    Variant("ACME"),       Variant(500.0),
                                    Variant("Acme Lumber"), Variant("Boston"), Variant("MA"), Variant(),
                                    Variant(1001.0), Variant("2X10 JOIST"), Variant(amount)};
    };
    const std::string path = workbookOf(
        {{Variant("KPX sales")}, sale(Variant(basic::DateSerial(2009, 3, 3)), 100.25), sale(Variant(), 40.0)}, "March.xlsx");
    auto& w = openFromPanel("cmdKPX");
    std::vector<std::string> listed;
    whenModal([&](QWidget* modal) {
        auto* exceptions = dynamic_cast<fKPXSalesExceptions*>(modal);
        ASSERT_NE(exceptions, nullptr);
        for (long row = 1; row < exceptions->grdExceptions->Rows(); ++row)
            listed.push_back(exceptions->grdExceptions->TextMatrix(row, fKPXSalesExceptions::colStatus));
        click(exceptions->cmdDone);
    });
    script().answerOpenFile(path);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    EXPECT_EQ(script().last().prompt, "Some records could not be processed.");
    EXPECT_EQ(listed, (std::vector<std::string>{"Activity date missing."}));
    {
        auto saved = workbook::Workbook::open(path);
        EXPECT_EQ(feeds::CellText(saved->Sheets(1)->Cells(2, 12)), "Import Successful ");
        EXPECT_EQ(feeds::CellText(saved->Sheets(1)->Cells(3, 12)), "Imported Without Activity Date");
    }

    ASSERT_EQ(dataRows(*w.grdSales), 2);
    const int dated = static_cast<int>(count("SELECT KPXSalesID FROM KPXSales WHERE SalesAmt = 100.25"));
    const int undated = static_cast<int>(count("SELECT KPXSalesID FROM KPXSales WHERE SalesAmt = 40"));
    const long last = w.grdSales->Cols() - 1;
    EXPECT_EQ(w.grdSales->CellBackColor(rowOf(w, dated), last), feeds::kCompleteLineColor);
    EXPECT_EQ(w.grdSales->CellBackColor(rowOf(w, undated), 1), feeds::kIncompleteLineColor);
    EXPECT_EQ(w.grdSales->CellBackColor(rowOf(w, undated), last), feeds::kIncompleteLineColor);
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fKPXSalesEntry_undated");

    script().answerMsgBox(forms::vbOK);
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().title, "Updated");
    EXPECT_EQ(script().last().prompt,
              "1 line has no activity date, so it stays pending: enter its date in the Date column and process again.");
    ASSERT_EQ(dataRows(*w.grdSales), 1);
    EXPECT_GE(rowOf(w, undated), w.grdSales->FixedRows());
    EXPECT_EQ(scalar("SELECT RetailerRegionSalesDate FROM RetailerRegionSales WHERE RetailerRegionSalesAmt = 100.25")
                  .toDate(),
              basic::DateSerial(2009, 3, 3));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE RetailerRegionSalesAmt = 40"), 0);

    w.grdSales->Select(rowOf(w, undated), fKPXSalesEntry::colDate);
    w.grdSales->EditCell();
    ASSERT_TRUE(w.grdSales->IsEditing());
    w.grdSales->setEditText("3/4/2009");
    EXPECT_TRUE(w.grdSales->FinishEditing());
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().prompt, "Done.");
    EXPECT_EQ(dataRows(*w.grdSales), 0);
    EXPECT_EQ(scalar("SELECT RetailerRegionSalesDate FROM RetailerRegionSales WHERE RetailerRegionSalesAmt = 40").toDate(),
              basic::DateSerial(2009, 3, 4));
}

// An import the user cancels, or one refused because the workbook was imported before, has said
// why and stored nothing: no "Done." follows, from either feed's layout. A completed one ends
// with "Done.".
TEST_F(KPXSalesEntryRoundTest, ACancelledOrRefusedImportIsNotFollowedByDone) {
    const std::string path = workbookOf({{Variant("KPX sales")},
                                         {Variant(basic::DateSerial(2009, 3, 3)), Variant("W1"), Variant("ACME"),
                                          Variant(500.0), Variant("Acme Lumber"), Variant("Boston"), Variant("MA"),
                                          Variant(), Variant(1001.0), Variant("2X10 JOIST"), Variant(100.25)}},
                                        "Once.xlsx");
    auto& w = openFromPanel("cmdKPX");
    script().answerOpenFile(path);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    EXPECT_EQ(script().last().title, "Import Sales");
    EXPECT_EQ(script().last().prompt, "Done.");
    run("UPDATE KPXSales SET Deleted = 1");
    w.PopulateGrid();

    struct Case { const char* button; const char* file; const char* title; const char* prompt; };
    const Case cases[] = {
        {"cmdKPX", "", "Cancelled Operation", "Import cancelled."},
        {"cmdKPX", "Once.xlsx", "Can't re-import KPX Spreadsheets",
         "This Workbook has already been imported.  To avoid creating duplicate sales records, it cannot be imported again."},
        {"cmdRovell", "", "Cancelled Operation", "Import cancelled."},
        {"cmdRovell", "Once.xlsx", "Can't re-import KPX Spreadsheets",
         "This Workbook has already been imported.  To avoid creating duplicate sales records, it cannot be imported again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " / " + c.title);
        auto& window = openFromPanel(c.button);
        const size_t asked = script().asked().size();
        script().answerOpenFile(*c.file ? path : "");
        script().answerMsgBox(forms::vbOK);
        window.mnuToolsImport->trigger();
        ASSERT_EQ(script().asked().size(), asked + 2);   // the file, then why nothing was imported
        EXPECT_EQ(script().last().title, c.title);
        EXPECT_EQ(script().last().prompt, c.prompt);
        EXPECT_FALSE(window.pbar->isVisible());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXBatch WHERE BatchID > 3"), 1);
}

// A sales workbook sent as .xls, imported from the window: the closing message names the .xlsx
// beside it, and the exceptions window lists the unmatched line.
TEST_F(KPXSalesEntryRoundTest, ImportOfAnXlsShowsItsExceptions) {
    LEDGRA_SOFFICE_FOR_INPUT_OR_SKIP(soffice);
    auto sale = [](int day, const char* customer, double shipTo, const char* name, const char* city, const char* state,
                   double amount) {
        return std::vector<Variant>{Variant(basic::DateSerial(2009, 3, day)), Variant("W1"), Variant(customer), Variant(shipTo),
                                    Variant(name), Variant(city), Variant(state), Variant(), Variant(1001.0),
                                    Variant("2X10 JOIST"), Variant(amount)};
    };
    const std::string xls = asXls(workbookOf({sale(3, "ACME", 500, "Acme Lumber", "Boston", "MA", 100.25),
                                              sale(4, "ZED", 999, "Nobody Else", "Nowhere", "ZZ", 3.0)},
                                             "March.xlsx", 3));
    ASSERT_FALSE(xls.empty());
    auto& w = openFromPanel("cmdKPX");
    script().answerOpenFile(xls);
    script().answerMsgBox(forms::vbOK);
    bool listed = false;
    whenModal([&](QWidget* modal) {
        auto* exceptions = dynamic_cast<fKPXSalesExceptions*>(modal);
        ASSERT_NE(exceptions, nullptr);
        for (long row = 1; row < exceptions->grdExceptions->Rows(); ++row)
            listed = listed || exceptions->grdExceptions->TextMatrix(row, fKPXSalesExceptions::colShipToName) == "Nobody Else";
        click(exceptions->cmdDone);
    });
    w.mnuToolsImport->trigger();
    EXPECT_TRUE(listed);
    const auto& said = script().asked().back();
    EXPECT_EQ(said.title, "Display Exceptions");
    EXPECT_EQ(said.prompt.rfind("Some records could not be processed.\r\nThe results were saved in ", 0), 0u) << said.prompt;
    EXPECT_NE(said.prompt.find(".xlsx. The .xls file was not changed."), std::string::npos) << said.prompt;
    EXPECT_EQ(dataRows(*w.grdSales), 2);
}

}  // namespace
