// The bulk import of distributors on small workbooks made here and on an .xls fixture: where the
// data end and the count, parent pointers of every kind with their messages, the duplicate
// question answered Yes, No and Yes twice, an insert that gives no ID, all or nothing when a
// write fails; and the editor's command around it.
#include <QPushButton>

#include "DistributorFixture.h"
#include "areas/distributors/clsDistributorImport.h"
#include "areas/distributors/fDistroEdit.h"
#include "data/RecordingRunner.h"
#include "data/clsDistributorRegion.h"
#include "platform/ado/Backend.h"
#include "platform/controls/TreeView.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "support/Screenshot.h"
#include "support/ImportCommand.h"
#include "support/TestFolder.h"
#include "ui/fMsgDisplay.h"

using namespace distributortest;
using basic::Variant;

namespace {

// Lets the statements through, except that an insert starting with `prefix` reports no row
// and so gives no ID, as a database may.
class NoIDFor : public ado::StatementRunner {
public:
    // next_ is the runner in place at construction; the test reinstalls it through next() when
    // done.
    explicit NoIDFor(std::string prefix) : prefix_(std::move(prefix)), next_(ado::statementRunner()) {}
    ~NoIDFor() override = default;
    ado::Outcome run(ado::Session& session, ado::Statement& statement) override {
        // rfind(prefix_, 0) == 0 tests whether the text starts with prefix_. An empty Outcome
        // reports no row, so the caller gets no ID.
        if (statement.text.rfind(prefix_, 0) == 0) return ado::Outcome{};
        return next_->run(session, statement);
    }
    const std::shared_ptr<ado::StatementRunner>& next() const { return next_; }

private:
    std::string prefix_;
    std::shared_ptr<ado::StatementRunner> next_;
};

}  // namespace

class DistributorImportTest : public DistributorTest {
protected:
    // A workbook with the sheet holding `rows` from row 3 on (columns 1 to 5).
    std::string workbookOf(const std::vector<std::vector<Variant>>& rows, const std::string& sheet = "Distributors") {
        // Row 1 gets a title, row 2 the heading "Name", and the data start at row 3. Empty
        // Variants are skipped, so their cells stay truly empty, which the tests on where the data
        // end rely on.
        auto book = workbook::Workbook::create();
        auto ws = book->Worksheets(1);
        ws->setName(sheet);
        ws->Cells(1, 1).setValue(Variant("Bulk-Add Distributors"));
        ws->Cells(2, 1).setValue(Variant("Name"));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty())
                    ws->Cells(static_cast<int32_t>(r) + 3, static_cast<int32_t>(c) + 1).setValue(rows[r][c]);
        const std::string path = (testsupport::FreshTestFolder("distributor-import") / "distributors.xlsx").string();
        book->SaveAs(path);
        return path;
    }
    int32_t import(clsDistributorImport& importer, const std::string& path) {
        // The answer for the open-file dialog is queued before ImportDistributors asks; the return
        // value is the count of rows processed.
        script().answerOpenFile(path);
        return importer.ImportDistributors(openEditor());
    }
    // The parent's ID of the distributor of that name and location ("-" for none).
    std::string parentOf(const std::string& name, const std::string& location = "") const {
        // ISNULL maps a Null parent to '-' and a Null location to '', so location "" matches rows
        // with either. The names are pasted into the SQL text.
        return text("SELECT ISNULL(CAST(DistributorRegionParentID AS VARCHAR(10)), '-') FROM DistributorRegion WHERE "
                    "DistributorRegionName = '" + name + "' AND ISNULL(DistributorRegionLocation, '') = '" + location + "'");
    }
    std::string idOf(const std::string& name, const std::string& location = "") const {
        return text("SELECT DistributorRegionID FROM DistributorRegion WHERE DistributorRegionName = '" + name +
                    "' AND ISNULL(DistributorRegionLocation, '') = '" + location + "'");
    }
    long distributors() const { return count("SELECT COUNT(*) FROM DistributorRegion"); }
    // The messages collected, without the empty slots after them.
    static std::vector<std::string> messages(const clsDistributorImport& importer) {
        // ErrorMessages can hold slots past ErrorCount, and resize cuts the list to that count.
        std::vector<std::string> all = importer.ErrorMessages();
        all.resize(static_cast<size_t>(importer.ErrorCount()));
        return all;
    }
};

TEST_F(DistributorImportTest, ParentPointersNameSheetRows) {
    const std::string path = workbookOf({
        {Variant("Delta Supply")},                                                                       // 3
        {Variant("Delta Supply"), Variant("Reno"), Variant("NV"), Variant("north yard"), Variant(3.0)},  // 4
        {Variant(" Delta Supply "), Variant("Elko"), Variant("NV"), Variant(), Variant(4.5)},            // 5: row 4
        {Variant("Echo Parts"), Variant(), Variant(), Variant(), Variant("abc")},                        // 6
        {Variant("Foxtrot"), Variant(), Variant(), Variant(), Variant(2.0)},                             // 7: a heading row
        {Variant("Golf"), Variant(), Variant(), Variant(), Variant(20.0)},                               // 8: after the data
        {Variant("Hotel"), Variant(), Variant(), Variant(), Variant(9.0)},                               // 9: itself, a top level
        {Variant("India"), formula::makeError(formula::ErrorCode::NA), Variant(), Variant(), Variant(3.0)},   // 10
        {Variant("Juliet"), Variant(), Variant(), Variant(), Variant(10.0)},                             // 11: an unread row
        {Variant("Kilo"), Variant("Ely"), Variant(), Variant(), Variant("4")},                           // 12: "4" as text
    });
    clsDistributorImport importer;
    // Rows 3 to 12 make 10 processed. Row 10 is not stored because of the #N/A in its location, so
    // 9 new rows are added to the 5 already there.
    EXPECT_EQ(import(importer, path), 10);
    EXPECT_EQ(script().asked().front().title, "Select Import XLS");
    EXPECT_EQ(script().asked().front().filters.front().description, "Excel Spreadsheet");
    EXPECT_EQ(script().asked().front().filters.front().patterns, "*.xlsx;*.xls");
    EXPECT_EQ(distributors(), 5 + 9);
    // A parent pointer names a sheet row. Row 4 names row 3 (Delta), 4.5 in row 5 lands on row 4
    // (Reno), and "4" as text in row 12 is read as a number.
    const std::string delta = idOf("Delta Supply"), reno = idOf("Delta Supply", "Reno");
    struct Case { const char* name; const char* location; std::string parent; };
    const Case cases[] = {{"Delta Supply", "", "-"},      {"Delta Supply", "Reno", delta}, {"Delta Supply", "Elko", reno},
                          {"Echo Parts", "", "-"},        {"Foxtrot", "", "-"},            {"Golf", "", "-"},
                          {"Hotel", "", "-"},   {"Juliet", "", "-"},             {"Kilo", "Ely", reno}};
    // Each pointer that cannot be used leaves its row at the top level: text in row 6, the heading
    // row 2 in row 7, row 20 beyond the data in row 8, itself in row 9, and unread row 10 in row
    // 11.
    for (const Case& c : cases) EXPECT_EQ(parentOf(c.name, c.location), c.parent) << c.name << " " << c.location;
    // Texts trimmed, empty ones Null; nothing else is set.
    EXPECT_EQ(text("SELECT DistributorRegionNote FROM DistributorRegion WHERE DistributorRegionID = " + reno), "north yard");
    EXPECT_EQ(text("SELECT ISNULL(DistributorRegionNote, '-') FROM DistributorRegion WHERE DistributorRegionLocation = 'Elko'"), "-");
    // IDs above 16 are this import's rows, and none may carry attributes, a customer region, a
    // customer link or a market.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion WHERE DistributorRegionID > 16 AND (Attributes <> 0 OR "
                    "CustomerRegion IS NOT NULL OR ZTN_CustID IS NOT NULL OR RegionMarketID IS NOT NULL)"), 0);
    // The parse failure comes first, then the pointer messages in row order. Row 10, though never
    // stored, still has its pointer reported as naming no element.
    EXPECT_EQ(messages(importer), (std::vector<std::string>{
                                            "Row #10 could not be parsed; it was skipped.",
                                            "Couldn't resolve parent pointer for Row 6 - Parent Pointer must be numeric.",
                                            "Couldn't resolve parent pointer for Row 7, Can't create relationship.",
                                            "Couldn't resolve parent pointer for Row 8, Can't create relationship.",
                                            "Couldn't resolve parent pointer for Row 10 - Element does not exist!",
                                            "Couldn't resolve parent pointer for Row 11, Can't create relationship.",
                                        }));
    EXPECT_EQ(importer.ErrorCount(), 6);
    EXPECT_TRUE(importer.HasErrors());
}

// Reading stops at row 3 when it is empty, at a name of blanks, at a 0 with nothing else, or at an
// empty row; otherwise it runs to the last used row. "Later" is never stored in any case.
TEST_F(DistributorImportTest, WhereTheDataEnd) {
    struct Case { const char* what; std::vector<std::vector<Variant>> rows; int32_t processed; };
    const Case cases[] = {
        {"empty row 3", {{}, {Variant("Later")}}, 0},
        {"a name of blanks", {{Variant("First")}, {Variant("   "), Variant("Reno")}, {Variant("Later")}}, 1},
        {"0 and nothing else", {{Variant("First")}, {Variant(0.0)}, {Variant("Later")}}, 1},
        {"rows 3 to 10, row 11 empty",
         {{Variant("A")}, {Variant("B")}, {Variant("C")}, {Variant("D")}, {Variant("E")}, {Variant("F")}, {Variant("G")},
          {Variant("H")}, {}, {Variant("Later")}},
         8},
        {"to the last used row", {{Variant("First")}, {Variant("Second")}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsDistributorImport importer;
        EXPECT_EQ(import(importer, workbookOf(c.rows)), c.processed);
        EXPECT_FALSE(importer.HasErrors());
        EXPECT_EQ(distributors(), 5 + c.processed);
        EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion WHERE DistributorRegionName = 'Later'"), 0);
        // The rows added by this case are deleted and the windows closed, so the next case starts
        // from the same 5 rows and a fresh editor.
        run("DELETE FROM DistributorRegion WHERE DistributorRegionID > 16");
        closeAll();
    }
}

TEST_F(DistributorImportTest, TheDuplicateQuestionAnsweredYesNoAndYesTwice) {
    // The stored Macon branch (ID 12) is given a note and a region, to show that answering Yes
    // keeps its values rather than the sheet's.
    run("UPDATE DistributorRegion SET DistributorRegionNote = 'since 1998', CustomerRegion = 'SE' WHERE DistributorRegionID = 12");
    const std::string path = workbookOf({
        {Variant("Lima Lumber")},                                                                 // 3
        {Variant("ajax wholesale "), Variant("MACON"), Variant("ga"), Variant("sheet note"), Variant(3.0)},   // 4: Yes
        {Variant("Bolt Distribution"), Variant("Toledo"), Variant("OH")},                         // 5: No, stored beside
        {Variant("Ajax Wholesale"), Variant("Macon"), Variant("GA")},                             // 6: Yes again
        {Variant("Mike"), Variant(), Variant(), Variant(), Variant(6.0)},                         // 7: under row 6
    });
    // The first answer goes to the open-file dialog. The three message-box answers go to the
    // duplicate questions for rows 4, 5 and 6, in that order, which is why asked[0] is the dialog.
    script().answerOpenFile(path).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes);
    clsDistributorImport importer;
    EXPECT_EQ(importer.ImportDistributors(openEditor()), 5);
    const auto& asked = script().asked();
    ASSERT_EQ(asked.size(), 4u);
    // Row 4 matches in spite of its case and trailing blank. The question shows the stored
    // record's name and values, including its note "since 1998".
    EXPECT_EQ(asked[1].prompt, "Distributor 'Ajax Wholesale' appears to be a duplicate.\r\nuse the older record instead? \r\n"
                               "(Location: Macon, State: GA, Note: since 1998)?");
    EXPECT_EQ(asked[1].title, "Duplicate Found");
    EXPECT_EQ(asked[1].style, forms::vbYesNo);
    EXPECT_EQ(asked[2].prompt, "Distributor 'Bolt Distribution' appears to be a duplicate.\r\nuse the older record instead? \r\n"
                               "(Location: Toledo, State: OH, Note: )?");
    EXPECT_EQ(asked[3].prompt, asked[1].prompt);
    // Two rows stand for the stored Macon branch: the run goes on, and nothing is lost.
    EXPECT_FALSE(importer.HasErrors()) << (importer.HasErrors() ? importer.ErrorMessages()[0] : "");
    EXPECT_EQ(distributors(), 5 + 3);   // Lima, a second Bolt Distribution, Mike
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion WHERE DistributorRegionName = 'Bolt Distribution'"), 2);
    // The stored branch keeps its own values, hangs under the row naming it, and heads row 7.
    EXPECT_EQ(stored(12, "DistributorRegionNote"), "since 1998");
    EXPECT_EQ(stored(12, "CustomerRegion"), "SE");
    // Row 4 points to row 3, so the stored branch it stands for is linked under the new Lima
    // Lumber; row 7 points to row 6, which also stands for ID 12.
    EXPECT_EQ(stored(12, "DistributorRegionParentID"), idOf("Lima Lumber"));
    EXPECT_EQ(parentOf("Mike"), "12");
}

TEST_F(DistributorImportTest, RowsOfTheSameSheetAreDuplicatesToo) {
    // Nothing is stored until every row is read; an earlier new row counts all the same.
    const std::string path = workbookOf({
        {Variant("Lima Lumber"), Variant("Reno"), Variant("NV")},                 // 3
        {Variant("lima lumber"), Variant("reno "), Variant("nv"), Variant("again")},   // 4: row 3, Yes
        {Variant("Lima Lumber"), Variant("Reno"), Variant("NV")},                 // 5: No, beside
        {Variant("Shed"), Variant(), Variant(), Variant(), Variant(4.0)},         // 6: under row 4, so row 3
    });
    script().answerOpenFile(path).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbNo);
    clsDistributorImport importer;
    EXPECT_EQ(importer.ImportDistributors(openEditor()), 4);
    ASSERT_EQ(script().asked().size(), 3u);
    EXPECT_EQ(script().asked()[1].prompt,
              "Distributor 'Lima Lumber' appears to be a duplicate.\r\nuse the older record instead? \r\n"
              "(Location: Reno, State: NV, Note: )?");
    EXPECT_FALSE(importer.HasErrors());
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion WHERE DistributorRegionName = 'Lima Lumber'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRegion WHERE DistributorRegionNote = 'again'"), 0);
    // Row 6 points to row 4, which stands for row 3; row 3 was stored first and has the lower ID.
    EXPECT_EQ(parentOf("Shed"), text("SELECT MIN(DistributorRegionID) FROM DistributorRegion WHERE "
                                     "DistributorRegionName = 'Lima Lumber'"));
}

TEST_F(DistributorImportTest, AnInsertThatGivesNoIDIsToldAndLeftOut) {
    const std::string path = workbookOf({
        {Variant("Lima Lumber")},                                            // 3
        {Variant("Lost Supply"), Variant(), Variant(), Variant(), Variant(3.0)},   // 4: gives no ID
        {Variant("Mike"), Variant(), Variant(), Variant(), Variant(4.0)},    // 5: under row 4
    });
    // Only the insert of "Lost Supply" reports no row; every other statement runs normally.
    auto noID = std::make_shared<NoIDFor>("exec DistributorRegionAddRow 'Lost Supply'");
    ado::setStatementRunner(noID);
    clsDistributorImport importer;
    const int32_t processed = import(importer, path);
    // The earlier runner is put back right after the import, so the checks' own queries run
    // through it.
    ado::setStatementRunner(noID->next());
    // Row 4 still counts as processed, though it was not stored. Its own pointer to row 3 finds no
    // element to attach, and row 5, pointing at row 4, cannot be linked, so Mike stays at the top
    // level.
    EXPECT_EQ(processed, 3);
    EXPECT_EQ(messages(importer), (std::vector<std::string>{
                                            "Row #4 could not be stored; it was skipped.",
                                            "Couldn't resolve parent pointer for Row 4 - Element does not exist!",
                                            "Couldn't resolve parent pointer for Row 5, Can't create relationship.",
                                        }));
    EXPECT_EQ(parentOf("Mike"), "-");
    EXPECT_EQ(distributors(), 5 + 2);
}

TEST_F(DistributorImportTest, AFailingWriteLeavesNothingBehind) {
    const std::string path = workbookOf({{Variant("Lima Lumber")}, {Variant("Mike"), Variant(), Variant(), Variant(), Variant(3.0)}});
    clsDistributorImport importer;
    datatest::RecordingRunner sent;
    // The update statement is made to fail. The import reports 2 processed, yet nothing stays
    // stored, and the one message carries the failure text and the statement's source tag.
    sent.failWhen("exec DistributorRegionUpdateRow");
    EXPECT_EQ(import(importer, path), 2);
    EXPECT_EQ(distributors(), 5);
    ASSERT_EQ(importer.ErrorCount(), 1);
    const std::string message = importer.ErrorMessages()[0];
    EXPECT_EQ(message.rfind("Critical Error while Importing Distributors: Made to fail: exec DistributorRegionUpdateRow ", 0), 0u)
        << message;
    EXPECT_NE(message.find(" [[DistributorRegion.UpdateRow]"), std::string::npos) << message;
}

TEST_F(DistributorImportTest, CancelledOrUnreadableWorkbooks) {
    clsDistributorImport cancelled;
    // An empty path stands for a cancelled dialog: the import returns 0, says so in an OK-only box
    // and records no error.
    script().answerOpenFile("").answerMsgBox(forms::vbOK);
    EXPECT_EQ(cancelled.ImportDistributors(openEditor()), 0);
    EXPECT_EQ(script().last().prompt, "Import cancelled.");
    EXPECT_EQ(script().last().title, "Cancelled Operation");
    EXPECT_EQ(script().last().style, forms::vbOKOnly);
    EXPECT_FALSE(cancelled.HasErrors());

    clsDistributorImport noSheet;
    // The sheet here is named "Retailers", so the import finds no "Distributors" sheet and reports
    // one critical error. Nothing is stored, and the editor's pointer is back to the arrow.
    EXPECT_EQ(import(noSheet, workbookOf({{Variant("Lima Lumber")}}, "Retailers")), 0);
    ASSERT_EQ(noSheet.ErrorCount(), 1);
    EXPECT_EQ(noSheet.ErrorMessages()[0].rfind("Critical Error while Importing Distributors: ", 0), 0u);
    EXPECT_EQ(distributors(), 5);
    EXPECT_EQ(openEditor().mousePointer(), forms::vbArrow);
}

TEST_F(DistributorImportTest, AnOldBinaryWorkbookIsReadAlike) {
    // Rows 3 to 5, then an empty row: Delta, its Reno branch, Echo Parts under row 4.5, so row 4.
    clsDistributorImport importer;
    // The fixture's fourth data row is empty, so only 3 rows are read. Its 4.5 pointer lands on
    // row 4 as in the .xlsx test.
    EXPECT_EQ(import(importer, std::string(LEDGRA_FIXTURES_DIR) + "/workbook/distributors-import.xls"), 3);
    EXPECT_FALSE(importer.HasErrors());
    EXPECT_EQ(distributors(), 5 + 3);
    const std::string reno = idOf("Delta Supply", "Reno");
    EXPECT_EQ(parentOf("Delta Supply", "Reno"), idOf("Delta Supply"));
    EXPECT_EQ(parentOf("Echo Parts", "Elko"), reno);
    EXPECT_EQ(text("SELECT DistributorRegionNote FROM DistributorRegion WHERE DistributorRegionID = " + reno), "north yard");
}

TEST_F(DistributorImportTest, TheEditorsCommandReportsAndReadsTheTreeAgain) {
    const std::string path = workbookOf({{Variant("Lima Lumber")},
                                         {Variant("Lima Lumber"), Variant("Reno"), Variant("NV"), Variant(), Variant(3.0)},
                                         {Variant("Mike"), Variant(), Variant(), Variant(), Variant("x")}});
    auto& w = openEditor();
    // Node TVR16 is selected before the import, to show that the selection and the shown
    // distributor survive the reload.
    clickNode(w.tvDistro, "TVR16");
    // No to the question leaves everything as it was.
    script().answerMsgBox(forms::vbNo);
    w.mnuToolsImport->trigger();
    EXPECT_EQ(script().last().prompt, "Import Distributors from the Bulk-Add Distributor Excel Spreadsheet?");
    EXPECT_EQ(script().last().title, "Confirm Import");
    EXPECT_EQ(script().last().style, forms::vbYesNo);
    EXPECT_EQ(distributors(), 5);

    script().clear();
    // The answers go to the confirmation (Yes), the file dialog and the final report (OK). The
    // list of messages opens modally and is handled by whenModal.
    script().answerMsgBox(forms::vbYes).answerOpenFile(path).answerMsgBox(forms::vbOK);
    whenModal([](QWidget* modal) {
        auto* list = static_cast<fMsgDisplay*>(modal);
        testsupport::SaveScreenshot(list, "DistributorImport_messages");
        click(list->OKButton);
    });
    w.mnuToolsImport->trigger();
    // Mike's "x" pointer gives an error, so the report adds a sentence to the count of 3.
    EXPECT_EQ(script().last().prompt, "3 records processed.  Some errors were encountered during import.");
    EXPECT_EQ(script().last().title, "Import");
    // The tree is read again; the panel keeps its distributor, whose node is marked.
    const std::string lima = idOf("Lima Lumber");
    // Nodes are keyed "TVR" plus the ID. The new rows appear, with Reno under Lima Lumber, so the
    // tree was read again.
    ASSERT_NE(w.tvDistro->findNode("TVR" + lima), nullptr);
    EXPECT_EQ(w.tvDistro->node("TVR" + idOf("Lima Lumber", "Reno"))->Parent()->Key(), "TVR" + lima);
    EXPECT_EQ(w.CurrentDistributor()->DistributorRegionID(), 16);
    EXPECT_EQ(w.tvDistro->SelectedItem()->Key(), "TVR16");
    EXPECT_NE(w.mousePointer(), forms::vbHourglass);

    // An import without errors reports only the count.
    script().clear();
    // A one-row sheet with no errors gives a report of the count alone.
    script().answerMsgBox(forms::vbYes).answerOpenFile(workbookOf({{Variant("November")}})).answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    EXPECT_EQ(script().last().prompt, "1 records processed.");
}

TEST_F(DistributorImportTest, TheEditorsImportOfItsShownDistributorIsNoOtherUsersChange) {
    // The shown Macon branch, named again by the sheet (Yes: the older record), is linked under
    // the new Lima Lumber: the editor's own write, which its next save keeps.
    const std::string path = workbookOf(
        {{Variant("Lima Lumber")}, {Variant("Ajax Wholesale"), Variant("Macon"), Variant("GA"), Variant(), Variant(3.0)}});
    auto& w = openEditor();
    // Node TVR12 is selected first, so the import changes the distributor the panel is showing.
    clickNode(w.tvDistro, "TVR12");
    // The answers go to the confirmation, the file dialog, the duplicate question (Yes: use the
    // stored Macon branch) and the report.
    script().answerMsgBox(forms::vbYes).answerOpenFile(path).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    const std::string lima = idOf("Lima Lumber");
    ASSERT_EQ(stored(12, "DistributorRegionParentID"), lima) << script().last().prompt;
    ASSERT_EQ(w.CurrentDistributor()->DistributorRegionID(), 12);
    w.txtNote->setText("Cash only");
    script().clear();
    // Save asks nothing and keeps both the new note and the parent set by the import, so the
    // import's write is not treated as another user's change.
    w.tbar_ButtonClick("Save");
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(stored(12, "DistributorRegionNote"), "Cash only");
    EXPECT_EQ(stored(12, "DistributorRegionParentID"), lima);
}

TEST_F(DistributorImportTest, TheEditorsCommandTellsAFailedImportStoredNothing) {
    // A write that fails undoes the whole run; so does a workbook without the sheet.
    auto& w = openEditor();
    // A null entry stands for the case without the sheet. Its SCOPED_TRACE label and the Retailers
    // workbook below are chosen from it.
    for (const char* failing : {"exec DistributorRegionUpdateRow", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(failing ? failing : "no sheet of that name");
        // Each workbook made when used: they share one file name.
        const std::string path =
            failing ? workbookOf({{Variant("Lima Lumber")}, {Variant("Mike"), Variant(), Variant(), Variant(), Variant(3.0)}})
                    : workbookOf({{Variant("Lima Lumber")}}, "Retailers");
        const auto run = testsupport::RunImportCommand(script(), w.mnuToolsImport, path, failing);
        EXPECT_EQ(run.told, "The import failed and stored nothing.");
        EXPECT_EQ(run.title, "Import");
        // The one listed line is the critical error; the told sentence comes first, and no rows
        // are added in either case.
        ASSERT_EQ(run.listed.size(), 1u);   // then the error itself
        EXPECT_EQ(run.listed[0].rfind("Critical Error while Importing Distributors: ", 0), 0u) << run.listed[0];
        EXPECT_EQ(distributors(), 5);
    }
}
