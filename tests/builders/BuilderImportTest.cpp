// The bulk import of builders on small workbooks made here and on an .xls fixture: where the
// data end and the count, parent pointers of every kind with their messages (a row naming
// itself and a pair naming each other refused), the duplicate question answered Yes, No and Yes
// twice for one stored builder, and the editor's command around it.
#include <QPushButton>

#include "BuilderFixture.h"
#include "areas/builders/clsBuilderImport.h"
#include "areas/builders/fBuilderEdit.h"
#include "data/clsBuilderRegion.h"
#include "platform/controls/TreeView.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"
#include "support/ImportCommand.h"
#include "support/TestFolder.h"

using namespace buildertest;
using basic::Variant;

// Builds small workbooks, runs the importer on them and reads the results back from BuilderRegion
// by name.
class BuilderImportTest : public BuilderTest {
protected:
    // A workbook with the sheet "Builders" holding `rows` from row 3 on (columns 1 to 6).
    std::string workbookOf(const std::vector<std::vector<Variant>>& rows) {
        auto book = workbook::Workbook::create();
        auto ws = book->Worksheets(1);
        ws->setName("Builders");
        // Rows 1 and 2 hold a title and a heading, so the data start at row 3 and rows[r] lands on
        // sheet row r + 3.
        ws->Cells(1, 1).setValue(Variant("Bulk-Add Builders"));
        ws->Cells(2, 1).setValue(Variant("Name"));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isEmpty())
                    ws->Cells(static_cast<int32_t>(r) + 3, static_cast<int32_t>(c) + 1).setValue(rows[r][c]);
        // Every call saves under the same file name, so each workbook must be made just before the
        // import that reads it.
        const std::string path = (testsupport::FreshTestFolder("builder-import") / "builders.xlsx").string();
        book->SaveAs(path);
        return path;
    }
    // A workbook whose only sheet is not "Builders".
    std::string workbookWithout() {
        auto book = workbook::Workbook::create();
        book->Worksheets(1)->setName("Retailers");
        const std::string path = (testsupport::FreshTestFolder("builder-import") / "no-builders.xlsx").string();
        book->SaveAs(path);
        return path;
    }
    int32_t import(clsBuilderImport& importer, const std::string& path) {
        // The path is queued as the file dialog's answer before ImportBuilders asks for it. The
        // import returns the number of rows it processed.
        script().answerOpenFile(path);
        return importer.ImportBuilders(openEditor());
    }
    // The parent's ID of the builder of that name ("-" for none).
    std::string parentOf(const std::string& name) const {
        // The parent ID is cast to text, so it can be compared with idOf, and a null parent reads
        // as "-".
        return text("SELECT ISNULL(CAST(BuilderRegionParentID AS VARCHAR(10)), '-') FROM BuilderRegion WHERE "
                    "BuilderRegionName = '" + name + "'");
    }
    std::string idOf(const std::string& name) const {
        return text("SELECT BuilderRegionID FROM BuilderRegion WHERE BuilderRegionName = '" + name + "'");
    }
    long builders() const { return count("SELECT COUNT(*) FROM BuilderRegion"); }
    static std::vector<std::string> messages(const clsBuilderImport& importer) {
        std::vector<std::string> all = importer.ErrorMessages();
        // Only the first ErrorCount entries of ErrorMessages are kept, so the comparisons see just
        // the recorded messages.
        all.resize(static_cast<size_t>(importer.ErrorCount()));
        return all;
    }
    static Variant none() { return Variant(); }
};

TEST_F(BuilderImportTest, ParentPointersNameSheetRows) {
    const Variant n = none();
    const std::string path = workbookOf({
        {Variant("Aspen Homes"), Variant("net 30"), Variant("Denver"), Variant("90 days"), Variant("first")},   // 3
        {Variant("Birch Homes"), n, n, n, n, Variant(3.0)},     // 4: under row 3
        {Variant("Cedar Homes"), n, n, n, n, Variant(8.0)},     // 5: a child above its parent
        {Variant("Dogwood"), n, n, n, n, Variant("abc")},       // 6: not a number
        {Variant("Elm"), n, n, n, n, Variant(1.0)},             // 7: a heading row
        {Variant("Fir Homes"), n, n, n, n, Variant(6.5)},       // 8: 6.5 is row 6
        {Variant("Gum"), n, n, n, n, Variant(9.0)},             // 9: itself
        {Variant("Hazel"), n, n, n, n, Variant(11.0)},          // 10: and row 11 name each other
        {Variant("Ivy"), n, n, n, n, Variant(10.0)},            // 11
        {Variant("Juniper"), n, n, n, n, Variant(40.0)},        // 12: below the data
        {Variant(0.0), n, n, n, Variant("a note")},             // 13: named 0
        {Variant("Larch"), formula::makeError(formula::ErrorCode::NA), n, n, n, Variant(3.0)},   // 14: unreadable
        {Variant("Maple"), n, n, n, n, Variant(14.0)},          // 15: under the skipped row
    });
    clsBuilderImport importer;
    // Rows 3 to 15 make 13 processed rows, and that count includes row 14, which failed to parse.
    EXPECT_EQ(import(importer, path), 13);
    EXPECT_EQ(script().asked().front().title, "Select Import XLS");
    EXPECT_EQ(script().asked().front().filters.front().patterns, "*.xlsx;*.xls");
    // Five builders come from the fixture; twelve are new, because Larch on row 14 was skipped.
    EXPECT_EQ(builders(), 5 + 12);
    const std::string aspen = idOf("Aspen Homes");
    struct Case { const char* name; std::string parent; };
    // Cedar names row 8, a later row, and still gets Fir Homes. Fir's 6.5 points at row 6, which
    // is Dogwood. Hazel gets Ivy but Ivy gets none, because its pointer back at Hazel is refused.
    // Maple names the skipped row 14 and so has no parent.
    const Case cases[] = {{"Aspen Homes", "-"}, {"Birch Homes", aspen},      {"Cedar Homes", idOf("Fir Homes")},
                          {"Dogwood", "-"},     {"Elm", "-"},               {"Fir Homes", idOf("Dogwood")},
                          {"Gum", "-"},         {"Hazel", idOf("Ivy")},     {"Ivy", "-"},
                          {"Juniper", "-"},     {"0", "-"},                 {"Maple", "-"}};
    for (const Case& c : cases) EXPECT_EQ(parentOf(c.name), c.parent) << c.name;
    EXPECT_EQ(text("SELECT ContractTerms FROM BuilderRegion WHERE BuilderRegionID = " + aspen), "net 30");
    EXPECT_EQ(text("SELECT BuilderMarket FROM BuilderRegion WHERE BuilderRegionID = " + aspen), "Denver");
    EXPECT_EQ(text("SELECT BuilderPriceProtectNote FROM BuilderRegion WHERE BuilderRegionID = " + aspen), "90 days");
    EXPECT_EQ(text("SELECT BuilderRegionNote FROM BuilderRegion WHERE BuilderRegionID = " + aspen), "first");
    EXPECT_EQ(text("SELECT ISNULL(ContractTerms, '-') FROM BuilderRegion WHERE BuilderRegionName = 'Elm'"), "-");
    // The parse failure of row 14 comes first, and the pointer messages follow in row order. Row
    // 14 then also gets "Element does not exist" for its own pointer.
    EXPECT_EQ(messages(importer), (std::vector<std::string>{
                                      "Row #14 could not be parsed; it was skipped.",
                                      "Couldn't resolve parent pointer for Row 6 - Parent Pointer must be numeric.",
                                      "Couldn't resolve parent pointer for Row 7, Can't create relationship.",
                                      "Couldn't resolve parent pointer for Row 9 - a Builder cannot be its own parent.",
                                      "Couldn't resolve parent pointer for Row 11 - a Builder cannot be its own parent.",
                                      "Couldn't resolve parent pointer for Row 12, Can't create relationship.",
                                      "Couldn't resolve parent pointer for Row 14 - Element does not exist!",
                                      "Couldn't resolve parent pointer for Row 15, Can't create relationship.",
                                  }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegion WHERE BuilderRegionName = 'Larch'"), 0);
}

TEST_F(BuilderImportTest, WhereTheDataEnd) {
    struct Case { const char* what; std::vector<std::vector<Variant>> rows; int32_t processed; };
    // The data end at an empty row 3, at a name made only of blanks (even when other cells are
    // filled), at a name of 0 with nothing else beside it, or at the last used row. Row 13 of the
    // previous test, named 0 but carrying a note, was imported.
    const Case cases[] = {
        {"empty row 3", {{}, {Variant("Later")}}, 0},
        {"a name of blanks", {{Variant("First")}, {Variant("   "), Variant("terms"), none(), none(), none(), Variant(3.0)},
                              {Variant("Later")}}, 1},
        {"0 and nothing else", {{Variant("First")}, {Variant(0.0)}, {Variant("Later")}}, 1},
        {"to the last used row", {{Variant("First")}, {Variant("Second")}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsBuilderImport importer;
        EXPECT_EQ(import(importer, workbookOf(c.rows)), c.processed);
        EXPECT_FALSE(importer.HasErrors());
        EXPECT_EQ(builders(), 5 + c.processed);
        EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegion WHERE BuilderRegionName = 'Later'"), 0);
        // Fixture builders stop at ID 25, so this deletes only imported rows, and closeAll lets
        // the next case reload the editor.
        run("DELETE FROM BuilderRegion WHERE BuilderRegionID > 25");
        closeAll();
    }
    // A pointer to a row that produced nothing, and a cancelled dialog.
    script().answerOpenFile("");
    script().answerMsgBox(forms::vbOK);
    clsBuilderImport cancelled;
    EXPECT_EQ(cancelled.ImportBuilders(openEditor()), 0);
    EXPECT_EQ(script().last().prompt, "Import cancelled.");
    EXPECT_EQ(script().last().title, "Cancelled Operation");
}

TEST_F(BuilderImportTest, TheDuplicateQuestionAnsweredYesNoAndYesTwice) {
    const Variant n = none();
    const std::string path = workbookOf({
        {Variant("Lakeview Homes")},                                   // 3
        {Variant(" summit builders "), n, n, n, n, Variant(3.0)},      // 4: Yes, moved under row 3
        {Variant("Harbor Homes South")},                               // 5: No, stored beside
        {Variant("Summit Builders")},                                  // 6: Yes again
        {Variant("Mesa"), n, n, n, n, Variant(6.0)},                   // 7: under row 6
        {Variant("lakeview homes")},                                   // 8: an earlier row of the sheet, Yes
        {Variant("Ridge"), n, n, n, n, Variant(8.0)},                  // 9: under row 8, so row 3
    });
    // The answers are used in order: row 4 Yes, row 5 No, row 6 Yes, row 8 Yes. Together with the
    // file dialog, five questions are asked.
    script().answerOpenFile(path)
        .answerMsgBox(forms::vbYes)
        .answerMsgBox(forms::vbNo)
        .answerMsgBox(forms::vbYes)
        .answerMsgBox(forms::vbYes);
    clsBuilderImport importer;
    EXPECT_EQ(importer.ImportBuilders(openEditor()), 7);
    const auto& asked = script().asked();
    ASSERT_EQ(asked.size(), 5u);
    // The prompt shows the stored name "Summit Builders" for the sheet's " summit builders ", so
    // the match ignores case and surrounding blanks.
    EXPECT_EQ(asked[1].prompt, "Builder 'Summit Builders' appears to be a duplicate.\r\nuse the older record instead? ");
    EXPECT_EQ(asked[1].title, "Duplicate Check");
    EXPECT_EQ(asked[1].style, forms::vbYesNo | forms::vbInformation);
    EXPECT_EQ(asked[2].prompt, "Builder 'Harbor Homes South' appears to be a duplicate.\r\nuse the older record instead? ");
    EXPECT_EQ(asked[3].prompt, asked[1].prompt);
    // Row 8 matches Lakeview Homes, which row 3 of the same run created.
    EXPECT_EQ(asked[4].prompt, "Builder 'Lakeview Homes' appears to be a duplicate.\r\nuse the older record instead? ");
    // The run goes on: nothing is lost, and each stands for its rows.
    EXPECT_FALSE(importer.HasErrors()) << (importer.HasErrors() ? importer.ErrorMessages()[0] : "");
    // Only Lakeview, the second Harbor Homes South (answered No), Mesa and Ridge are new; the Yes
    // rows reuse existing records.
    EXPECT_EQ(builders(), 5 + 4);   // Lakeview, a second Harbor Homes South, Mesa, Ridge
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegion WHERE BuilderRegionName = 'Harbor Homes South'"), 2);
    // Yes on row 4 moves stored builder 24 under row 3's new record, and rows 7 and 9 then point
    // through the reused records.
    EXPECT_EQ(stored(24, "BuilderRegionParentID"), idOf("Lakeview Homes"));
    EXPECT_EQ(parentOf("Mesa"), "24");
    EXPECT_EQ(parentOf("Ridge"), idOf("Lakeview Homes"));
}

TEST_F(BuilderImportTest, AStoredBuilderIsNotMovedUnderItsOwnSubBuilder) {
    const Variant n = none();
    // Row 3 is Harbor Homes (Yes), row 4 Bayside (Yes), which lies below it; row 3 names row 4.
    const std::string path = workbookOf({{Variant("Harbor Homes"), n, n, n, n, Variant(4.0)}, {Variant("Bayside")}});
    script().answerOpenFile(path).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbYes);
    clsBuilderImport importer;
    EXPECT_EQ(importer.ImportBuilders(openEditor()), 2);
    EXPECT_EQ(messages(importer),
              (std::vector<std::string>{"Couldn't resolve parent pointer for Row 3 - a Builder cannot be its own parent."}));
    EXPECT_EQ(stored(21, "BuilderRegionParentID"), "NULL");
    EXPECT_EQ(builders(), 5);
}

TEST_F(BuilderImportTest, AnXlsWorkbookIsReadLikeAnXlsx) {
    clsBuilderImport importer;
    // The same importer reads the .xls fixture and processes two rows; the fixture's "Later" row
    // is not stored.
    EXPECT_EQ(import(importer, std::string(LEDGRA_FIXTURES_DIR) + "/workbook/builders-import.xls"), 2);
    EXPECT_FALSE(importer.HasErrors());
    EXPECT_EQ(parentOf("Pine Ridge East"), idOf("Pine Ridge Homes"));
    EXPECT_EQ(text("SELECT BuilderRegionNote FROM BuilderRegion WHERE BuilderRegionName = 'Pine Ridge East'"), "east yard");
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegion WHERE BuilderRegionName = 'Later'"), 0);
}

TEST_F(BuilderImportTest, TheEditorsCommandReportsTheCountAndKeepsItsBuilder) {
    auto& w = openOn(24);
    const std::string path = workbookOf({{Variant("Oak Homes")}, {Variant("Pine"), none(), none(), none(), none(), Variant("x")}});
    // The answers are, in order: Yes to the confirmation, the file, then OK to the closing
    // summary.
    script()
        .answerMsgBox(forms::vbYes)
        .answerOpenFile(path)
        .answerMsgBox(forms::vbOK);
    // The error list opens modally, and hiding it lets the command carry on.
    whenModal([](QWidget* modal) { static_cast<forms::Form*>(modal)->Hide(); });   // the message list
    w.mnuToolsImport->trigger();
    EXPECT_EQ(script().asked()[0].prompt, "Import Builders from the Bulk-Add Builder Excel Spreadsheet?");
    EXPECT_EQ(script().asked()[0].title, "Confirm Import");
    // Pine's pointer "x" is not numeric, so the summary reports errors alongside the 2 processed
    // rows.
    EXPECT_EQ(script().last().prompt, "2 records processed.  Some errors were encountered during import.");
    // The tree gains the new Oak Homes node, while the selection and the current builder stay on
    // 24.
    EXPECT_NE(w.tvBuilder->findNode("TVR" + idOf("Oak Homes")), nullptr);
    EXPECT_EQ(w.tvBuilder->SelectedItem()->Key(), "TVR24");
    EXPECT_EQ(w.CurrentBuilder()->BuilderRegionID(), 24);
}

TEST_F(BuilderImportTest, TheEditorsImportOfItsShownBuilderIsNoOtherUsersChange) {
    // The shown Summit Builders, named again by the sheet (Yes: the older record), is linked
    // under the new Lakeview Homes: the editor's own write, which its next save keeps.
    auto& w = openOn(24);
    const std::string path =
        workbookOf({{Variant("Lakeview Homes")}, {Variant("Summit Builders"), none(), none(), none(), none(), Variant(3.0)}});
    script().answerMsgBox(forms::vbYes).answerOpenFile(path).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    ASSERT_EQ(stored(24, "BuilderRegionParentID"), idOf("Lakeview Homes"));
    ASSERT_EQ(w.CurrentBuilder()->BuilderRegionID(), 24);
    w.txtLocation->setText("Mobile");
    // Clearing the script lets the check below see only the questions that Save asks.
    script().clear();
    w.tbar_ButtonClick("Save");
    // Saving after the import asks nothing and keeps the parent that the import wrote.
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(stored(24, "BuilderRegionDesc"), "Mobile");
    EXPECT_EQ(stored(24, "BuilderRegionParentID"), idOf("Lakeview Homes"));
}

TEST_F(BuilderImportTest, TheEditorsCommandTellsAFailedImportStoredNothing) {
    // A write that fails undoes the whole run; so does a workbook without the sheet.
    auto& w = openEditor();
    // Each failing entry names a write to fail inside the workbook run; nullptr runs the workbook
    // without a "Builders" sheet instead.
    for (const char* failing : {"exec BuilderRegionUpdateRow", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(failing ? failing : "no sheet of that name");
        // Each workbook made when used: they share one file name.
        const std::string path =
            failing ? workbookOf({{Variant("Oak Homes")}, {Variant("Pine"), none(), none(), none(), none(), Variant(3.0)}})
                    : workbookWithout();
        const auto run = testsupport::RunImportCommand(script(), w.mnuToolsImport, path, failing);
        EXPECT_EQ(run.told, "The import failed and stored nothing.");
        EXPECT_EQ(run.title, "Import");
        ASSERT_EQ(run.listed.size(), 1u);   // then the error itself
        // rfind with position 0 returning 0 is a starts-with check on the listed error.
        EXPECT_EQ(run.listed[0].rfind("Critical Error while Importing Builders: ", 0), 0u) << run.listed[0];
        // The count stays at the fixture's five, so even Oak Homes, written before the failing
        // step, is not kept.
        EXPECT_EQ(builders(), 5);
    }
}
