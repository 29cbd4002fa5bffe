// The bulk import of retailers on small workbooks made here: parent pointers of every kind,
// duplicates reused or not, all or nothing when a write fails, where the data end; the editor's
// command around it; and the subtree cache of the feed imports.
#include "RetailerFixture.h"
#include "ui/clsRetailerCollection.h"
#include "areas/customers/clsRetailerImport.h"
#include "areas/customers/fRetailEdit.h"
#include "data/RecordingRunner.h"
#include "platform/controls/TreeView.h"
#include "platform/workbook/Workbook.h"
#include "support/ImportCommand.h"
#include "support/Screenshot.h"
#include "support/TestFolder.h"
#include "ui/fMsgDisplay.h"

using namespace customertest;
using basic::Variant;

// Helpers for the import tests: they build a workbook on disk, give its path to the importer
// through the scripted file dialog, and read the results from RetailerRegion, which holds nine
// rows before any import.
class RetailerImportTest : public RetailerTest {
protected:
    // A workbook with the sheet "Retailers" holding `rows` from row 3 on (columns 1 to 5).
    std::string workbookOf(const std::vector<std::vector<Variant>>& rows, const std::string& sheet = "Retailers") {
        // The first worksheet is renamed, so passing another name leaves the workbook with no
        // 'Retailers' sheet, as CancelledOrUnreadableWorkbooks needs.
        auto book = workbook::Workbook::create();
        auto ws = book->Worksheets(1);
        ws->setName(sheet);
        // Rows 1 and 2 hold a title and a heading, so data begin on row 3, and a parent pointer of
        // 2 names the heading and is refused.
        ws->Cells(1, 1).setValue(Variant("Bulk-Add Retailers"));
        ws->Cells(2, 1).setValue(Variant("Name"));
        // Entry r goes to sheet row r + 3 and entry c to column c + 1; empty Variants are skipped,
        // so an empty inner vector leaves a blank sheet row.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty()) ws->Cells(static_cast<int32_t>(r) + 3, static_cast<int32_t>(c) + 1).setValue(rows[r][c]);
        const std::string path = (testsupport::FreshTestFolder("import") / "retailers.xlsx").string();
        book->SaveAs(path);
        return path;
    }
    // Queues the path as the answer to the file dialog, then returns the count of rows read; that
    // count includes rows that were never stored.
    int32_t import(clsRetailerImport& importer, const std::string& path) {
        script().answerOpenFile(path);
        return importer.ImportRetailers(openEditor());
    }
    // Matches the region by exact description; the left join yields no parent row when
    // RetailerRegionParentID is null, and ISNULL turns that into '-'.
    std::string parentOf(const std::string& name) const {
        return text("SELECT ISNULL(p.RetailerRegionDesc, '-') FROM RetailerRegion AS r LEFT JOIN RetailerRegion AS p "
                    "ON p.RetailerRegionID = r.RetailerRegionParentID WHERE r.RetailerRegionDesc = '" + name + "'");
    }
    long regions() const { return count("SELECT COUNT(*) FROM RetailerRegion"); }
};

TEST_F(RetailerImportTest, ParentPointersNameSheetRows) {
    // Column 2 is the store number, 3 the state, 4 the note and 5 the parent's sheet row. Halves
    // round to even: 4.5 gives row 4 and 5.5 gives row 6. The text '4 counts as 4, and row 7 may
    // point below itself, to row 9.
    const std::string path = workbookOf({
        {Variant("Zeta Home")},                                                                        // 3
        {Variant("Zeta North"), Variant(), Variant(), Variant("division"), Variant(3.0)},              // 4
        {Variant("Zeta Store 1"), Variant("101"), Variant("TX"), Variant(), Variant(4.5)},             // 5: row 4
        {Variant("  Zeta Store 2  "), Variant(102.0), Variant("TX"), Variant(), Variant("'4")},        // 6: "4" as text
        {Variant("Zeta Store 3"), Variant("103"), Variant(), Variant(), Variant(9.0)},                 // 7: parent below
        {Variant("Orphan"), Variant(), Variant(), Variant(), Variant(2.0)},                            // 8: above the data
        {Variant("Zeta South"), Variant(), Variant(), Variant(), Variant(3.0)},                        // 9
        {Variant("Bad Pointer"), Variant(), Variant(), Variant(), Variant("abc")},                     // 10
        {Variant("Far Pointer"), Variant(), Variant(), Variant(), Variant(5.5)},                       // 11: row 6
        {Variant("Beyond"), Variant(), Variant(), Variant(), Variant(20.0)},                           // 12
    });
    clsRetailerImport importer;
    // All ten rows are processed and stored, including the three whose pointer fails; those rows
    // get no parent.
    EXPECT_EQ(import(importer, path), 10);
    EXPECT_EQ(script().asked().front().title, "Select Import XLS");
    EXPECT_EQ(script().asked().front().filters.front().description, "Excel Spreadsheet");
    EXPECT_EQ(script().asked().front().filters.front().patterns, "*.xlsx;*.xls");
    EXPECT_EQ(regions(), 9 + 10);
    struct Case { const char* name; const char* parent; };
    const Case cases[] = {{"Zeta Home", "-"}, {"Zeta North", "Zeta Home"}, {"Zeta Store 1", "Zeta North"},
                          {"Zeta Store 2", "Zeta North"}, {"Zeta Store 3", "Zeta South"}, {"Orphan", "-"},
                          {"Zeta South", "Zeta Home"}, {"Bad Pointer", "-"}, {"Far Pointer", "Zeta Store 2"},
                          {"Beyond", "-"}};
    // '  Zeta Store 2  ' is found under its trimmed name, and 102.0 is stored as the store number
    // 102.
    for (const Case& c : cases) EXPECT_EQ(parentOf(c.name), c.parent) << c.name;
    EXPECT_EQ(text("SELECT RetailerRegionNote FROM RetailerRegion WHERE RetailerRegionDesc = 'Zeta North'"), "division");
    EXPECT_EQ(text("SELECT RetailerStoreNo FROM RetailerRegion WHERE RetailerRegionDesc = 'Zeta Store 2'"), "102");
    // Imported stores are plain regions: no flag is set.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion WHERE Attributes <> 0 AND RetailerRegionID > 9"), 0);
    // One message per failed pointer, in sheet-row order: row 8 names heading row 2, row 10 is not
    // numeric, and row 12 names row 20, past the data.
    EXPECT_TRUE(importer.HasErrors());
    EXPECT_EQ(importer.ErrorCount(), 3);
    const auto messages = importer.ErrorMessages();
    EXPECT_EQ(messages[0], "Couldn't resolve parent pointer for Row 8, Can't create relationship.");
    EXPECT_EQ(messages[1], "Couldn't resolve parent pointer for Row 10 - Parent Pointer must be numeric.");
    EXPECT_EQ(messages[2], "Couldn't resolve parent pointer for Row 12, Can't create relationship.");
}

// Each duplicate asks whether to reuse the stored record: Yes maps the sheet row onto it, and No
// stores the row as a new region beside it.
TEST_F(RetailerImportTest, DuplicatesAreReusedOrStoredBeside) {
    const std::string path = workbookOf({
        {Variant("Boston"), Variant("12"), Variant("MA"), Variant("from the sheet")},   // 3: the stored Boston
        {Variant("Nashua"), Variant("12a"), Variant("NH")},                             // 4: stored beside
        {Variant("Harbor Yard")},                                                       // 5
        {Variant("boston "), Variant("12"), Variant("ma"), Variant(), Variant(5.0)},    // 6: Boston again, under row 5
    });
    // Answers in order: the file, Yes for row 3's Boston, No for row 4's Nashua, and Yes for row
    // 6, which still matches Boston despite its lower case and trailing blank.
    script().answerOpenFile(path).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes);
    clsRetailerImport importer;
    EXPECT_EQ(importer.ImportRetailers(openEditor()), 4);
    const auto& asked = script().asked();
    ASSERT_EQ(asked.size(), 4u);
    // asked[0] is the file dialog. The question shows the stored record's store number, state and
    // note, not the sheet's 'from the sheet'.
    EXPECT_EQ(asked[1].prompt, "Retailer 'Boston' appears to be a duplicate.\r\nuse the older record instead? \r\n"
                               "(Store#: 12, State: MA, Note: )?");
    EXPECT_EQ(asked[1].title, "Duplicate Found");
    EXPECT_EQ(asked[1].style, forms::vbYesNo);
    EXPECT_FALSE(importer.HasErrors());
    EXPECT_EQ(regions(), 9 + 2);   // the second Nashua and Harbor Yard
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc = 'Nashua'"), 2);
    // The stored Boston stands for its rows: its own texts stay, its parent is the one named.
    EXPECT_EQ(text("SELECT ISNULL(RetailerRegionNote, '-') FROM RetailerRegion WHERE RetailerRegionID = 4"), "-");
    // Row 6 maps onto record 4 and points at row 5, Harbor Yard, so record 4's parent is changed
    // to Harbor Yard.
    EXPECT_EQ(parentOf("Boston"), "Harbor Yard");
}

// Earlier rows of the same sheet are matched the same way as stored records.
TEST_F(RetailerImportTest, RowsOfTheSameSheetAreDuplicatesToo) {
    // Nothing is stored until every row is read; an earlier new row counts all the same.
    const std::string path = workbookOf({
        {Variant("Harbor Yard"), Variant("7"), Variant("GA")},                               // 3
        {Variant("harbor yard "), Variant(7.0), Variant("ga"), Variant("again")},             // 4: row 3, reused
        {Variant("Harbor Yard"), Variant("7"), Variant("GA")},                               // 5: stored beside
        {Variant("Yard Shed"), Variant(), Variant(), Variant(), Variant(4.0)},                // 6: under row 4
    });
    // Row 3 asks nothing because no Harbor Yard is stored yet. Row 4 is reused as row 3 (Yes), and
    // row 5 is stored beside it (No).
    script().answerOpenFile(path).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbNo);
    clsRetailerImport importer;
    EXPECT_EQ(importer.ImportRetailers(openEditor()), 4);
    const auto& asked = script().asked();
    ASSERT_EQ(asked.size(), 3u);
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(asked[i].prompt, "Retailer 'Harbor Yard' appears to be a duplicate.\r\nuse the older record instead? \r\n"
                                   "(Store#: 7, State: GA, Note: )?");
        EXPECT_EQ(asked[i].title, "Duplicate Found");
    }
    EXPECT_FALSE(importer.HasErrors());
    // Rows 3 and 5 and Yard Shed are added, which makes 9 + 3; row 4 folds into row 3, so its note
    // 'again' is lost.
    EXPECT_EQ(regions(), 9 + 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc = 'Harbor Yard'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionNote = 'again'"), 0);
    // Yard Shed points at row 4, which stands for row 3, so its parent is the Harbor Yard with the
    // lower ID.
    EXPECT_EQ(count("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionDesc = 'Yard Shed'"),
              count("SELECT MIN(RetailerRegionID) FROM RetailerRegion WHERE RetailerRegionDesc = 'Harbor Yard'"));
}

// One failed row write undoes the whole run: the count stays at nine, yet both rows are still
// reported as processed.
TEST_F(RetailerImportTest, AFailingWriteLeavesNothingBehind) {
    const std::string path = workbookOf({{Variant("Yard One")}, {Variant("Yard Two"), Variant(), Variant(), Variant(), Variant(3.0)}});
    clsRetailerImport importer;
    // sent records the commands that go out, and failWhen makes the one containing that text fail.
    datatest::RecordingRunner sent;
    sent.failWhen("exec RetailerRegionUpdateRow");
    EXPECT_EQ(import(importer, path), 2);
    EXPECT_EQ(regions(), 9);
    ASSERT_EQ(importer.ErrorCount(), 1);
    // The single message has the critical prefix and carries the failing command's source tag.
    EXPECT_EQ(importer.ErrorMessages()[0].rfind("Critical Error while Importing Retailers: ", 0), 0u);
    EXPECT_NE(importer.ErrorMessages()[0].find("[RetailerRegion.UpdateRow]"), std::string::npos);
}

// Reading stops at a row whose name is empty or blank, or at row 3's 0-and-zeros pattern in case
// three. The count covers only rows before the stop, and 'Later' is never stored.
TEST_F(RetailerImportTest, WhereTheDataEnd) {
    struct Case { const char* what; std::vector<std::vector<Variant>> rows; int32_t processed; };
    const Case cases[] = {
        {"empty row 3", {{}, {Variant("Later")}}, 0},
        {"a name of blanks", {{Variant("First")}, {Variant("   "), Variant("9")}, {Variant("Later")}}, 1},
        {"0 and zeros", {{Variant("First")}, {Variant(0.0), Variant(0.0), Variant(), Variant("0")}, {Variant("Later")}}, 1},
        {"a name alone", {{Variant("First")}, {Variant("Second")}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsRetailerImport importer;
        EXPECT_EQ(import(importer, workbookOf(c.rows)), c.processed);
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc = 'Later'"), 0);
        // Rows added by this case are removed and windows closed, so the next case starts from
        // nine regions and a freshly loaded editor.
        run("DELETE FROM RetailerRegion WHERE RetailerRegionID > 9");
        closeAll();
    }
}

// An empty path from the file dialog counts as a cancel: the importer says so, returns 0 and
// records no error.
TEST_F(RetailerImportTest, CancelledOrUnreadableWorkbooks) {
    clsRetailerImport cancelled;
    script().answerOpenFile("").answerMsgBox(forms::vbOK);
    EXPECT_EQ(cancelled.ImportRetailers(openEditor()), 0);
    EXPECT_EQ(script().last().prompt, "Import cancelled.");
    EXPECT_EQ(script().last().title, "Cancelled Operation");
    EXPECT_FALSE(cancelled.HasErrors());

    clsRetailerImport noSheet;
    // A missing Retailers sheet fails the whole run: 0 rows, one critical error, nothing stored.
    EXPECT_EQ(import(noSheet, workbookOf({{Variant("Somewhere")}}, "Stores")), 0);
    ASSERT_EQ(noSheet.ErrorCount(), 1);
    EXPECT_EQ(noSheet.ErrorMessages()[0].rfind("Critical Error while Importing Retailers: ", 0), 0u);
    EXPECT_EQ(regions(), 9);
}

// The Import command asks for confirmation, imports, shows errors in a modal list, reports the
// count and reads the tree again.
TEST_F(RetailerImportTest, TheEditorsCommandReportsAndReadsTheTreeAgain) {
    // The pointer 'x' is not numeric, so one error is recorded and the error list opens.
    const std::string path = workbookOf({{Variant("Zeta Home")}, {Variant("Zeta Store"), Variant(), Variant(), Variant(),
                                                                   Variant("x")}});
    auto& w = openEditor();
    script().answerMsgBox(forms::vbYes).answerOpenFile(path).answerMsgBox(forms::vbOK);
    // Runs when the error list opens: it checks the captions fit, saves a screenshot, then presses
    // OK so the command can finish.
    whenModal([](QWidget* modal) {
        auto* list = static_cast<fMsgDisplay*>(modal);
        testsupport::ExpectCaptionsFit(list);
        testsupport::SaveScreenshot(list, "RetailerImport_messages");
        click(list->OKButton);
    });
    w.mnuToolsImport_Click();
    const auto& asked = script().asked();
    EXPECT_EQ(asked[0].prompt, "Import Retailers from the Bulk-Add Retailers Excel Spreadsheet?");
    EXPECT_EQ(asked[0].title, "Confirm Import");
    EXPECT_EQ(script().last().prompt, "2 records processed.  Some errors were encountered during import.");
    EXPECT_EQ(script().last().title, "Import");
    EXPECT_NE(w.tvRetailers->findNode("TVP" + text("SELECT RetailerRegionID FROM RetailerRegion WHERE "
                                                   "RetailerRegionDesc = 'Zeta Store'")),
              nullptr);
    // After the tree is read again, the first node is selected and its region is shown.
    EXPECT_EQ(w.tvRetailers->SelectedItem()->Key(), "TVP1");
    EXPECT_EQ(w.CurrentRegion()->RetailerRegionID(), 1);
    EXPECT_EQ(w.mousePointer(), forms::vbDefault);   // the hourglass gone again
}

// The cache answers a root with its own ID and every ID below it, and it reads each root only
// once.
TEST_F(RetailerImportTest, SubtreeCacheReadsEachRootOnce) {
    clsRetailerCollection cache;
    datatest::RecordingRunner sent;
    // IDs come depth first: root 1, then Acme East 2 with stores 4 and 5, then Acme West 3 with
    // store 6.
    EXPECT_EQ(cache.GetRetailerRegionIDs(1), "1, 2, 4, 5, 3, 6");
    const size_t firstRead = sent.texts().size();
    EXPECT_GT(firstRead, 0u);
    EXPECT_EQ(cache.GetRetailerRegionIDs(1), "1, 2, 4, 5, 3, 6");
    EXPECT_EQ(sent.texts().size(), firstRead);   // no second read
    EXPECT_EQ(cache.GetRetailerRegionIDs(9), "9");   // a root alone
    // A region added later is missing from the list this cache already holds.
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc) VALUES (50, 1, 'New')");
    // Region 50 came after root 1 was cached, so this cache still gives six IDs while a new cache
    // reads 50.
    EXPECT_EQ(cache.GetRetailerRegionIDs(1), "1, 2, 4, 5, 3, 6");
    clsRetailerCollection fresh;
    EXPECT_NE(fresh.GetRetailerRegionIDs(1).find("50"), std::string::npos);
    // A failed read is tagged and cached nowhere.
    sent.failWhen("UPDATE RetailerRegion");
    // Root 7's read is made to fail; the error reaches the caller with both method tags in its
    // source, the outer one first.
    try {
        fresh.GetRetailerRegionIDs(7);
        ADD_FAILURE();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.source().rfind("[clsRetailerCollection_GetRetailerRegionID][clsRetailerCollection_AddGroup]", 0), 0u);
    }
}

TEST_F(RetailerImportTest, TheEditorsCommandTellsAFailedImportStoredNothing) {
    // A write that fails undoes the whole run; so does a workbook without the sheet.
    auto& w = openEditor();
    // A null entry fails no command; that case fails instead because the sheet is named Stores.
    for (const char* failing : {"exec RetailerRegionUpdateRow", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(failing ? failing : "no sheet of that name");
        // Each workbook made when used: they share one file name.
        const std::string path =
            failing ? workbookOf({{Variant("Yard One")}, {Variant("Yard Two"), Variant(), Variant(), Variant(), Variant(3.0)}})
                    : workbookOf({{Variant("Yard One")}}, "Stores");
        // Runs the Import command with this path and the command to fail; the result holds the
        // final message, its title and the listed errors.
        const auto run = testsupport::RunImportCommand(script(), w.mnuToolsImport, path, failing);
        EXPECT_EQ(run.told, "The import failed and stored nothing.");
        EXPECT_EQ(run.title, "Import");
        ASSERT_EQ(run.listed.size(), 1u);   // then the error itself
        EXPECT_EQ(run.listed[0].rfind("Critical Error while Importing Retailers: ", 0), 0u) << run.listed[0];
        // Nine regions after each run, since neither run kept anything.
        EXPECT_EQ(regions(), 9);
    }
}
