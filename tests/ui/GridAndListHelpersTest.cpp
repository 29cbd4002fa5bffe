// The grid routines (emptying, changed and added rows, confirming a delete, spreading the
// columns, finding columns and IDs by heading) and the list-box routines.
#include "UiTest.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/grid/Grid.h"
#include "platform/controls/grid/GridParts.h"
#include "support/Raised.h"
#include "ui/FormsGeneric.h"
#include "ui/GridGeneric.h"
#include "ui/ListBoxMaint.h"
#include "ui/TextLimit.h"

#include <QLineEdit>
#include <QTest>

using basic::Variant;
using testsupport::caught;

// Fixture grid with five columns and eleven rows: row 0 holds the headings and rows 1 to 10 hold
// the IDs 101 to 110 in column 1, each row marked as loaded so that nothing counts as changed or
// added until a test says so.
class GridHelpersTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        grid = std::make_unique<controls::Grid>();
        grid->setCols(5);
        grid->setRows(11);
        // The leading "|" leaves column 0 with an empty heading, so "MillID" lands in column 1 and
        // "Mill Name" in column 2, which the heading lookups and the EmptyGridData checks below
        // rely on.
        grid->setFormatString("|MillID|Mill Name|Amount|Note");
        for (long r = 1; r < 11; ++r) {
            grid->setTextMatrix(r, 1, std::to_string(100 + r));
            grid->setRowStatus(r, controls::grsLoaded);
        }
    }
    std::unique_ptr<controls::Grid> grid;
};

TEST_F(GridHelpersTest, EmptyingChangedAndAddedRows) {
    EXPECT_FALSE(GridGeneric::IsGridModified(*grid));
    EXPECT_EQ(GridGeneric::GridCountNewRows(*grid), 0);
    grid->setRowStatus(4, controls::grsChanged);
    EXPECT_TRUE(GridGeneric::IsGridModified(*grid));
    grid->setRowStatus(4, controls::grsLoaded);
    grid->setRowStatus(0, controls::grsChanged);   // a heading row counts for the change test only
    EXPECT_TRUE(GridGeneric::IsGridModified(*grid));
    // A heading row marked as added is not counted as new, unlike the changed heading row above,
    // which did count as a modification.
    grid->setRowStatus(0, controls::grsAdded);
    EXPECT_EQ(GridGeneric::GridCountNewRows(*grid), 0);
    // The appended row 11 is counted as new, so the count goes from 0 to 1 while the heading row
    // marked added still adds nothing.
    grid->AddItem("");
    EXPECT_EQ(GridGeneric::GridCountNewRows(*grid), 1);

    // Emptying keeps only the heading row and leaves the column count and heading texts as they
    // were; a second call on an already emptied grid still leaves one row.
    GridGeneric::EmptyGridData(*grid);
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->Cols(), 5);
    EXPECT_EQ(grid->TextMatrix(0, 2), "Mill Name");
    GridGeneric::EmptyGridData(*grid);
    EXPECT_EQ(grid->Rows(), 1);
}

TEST_F(GridHelpersTest, ConfirmingADeleteHighlightsTheRowAndPutsTheCursorBack) {
    grid->Select(3, 2);
    // The answers are used in order: No for the first question, then Yes for the custom prompt and
    // Yes for the delete-key question.
    script().answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes).answerMsgBox(forms::vbYes);
    // An empty prompt falls back to the default question, title and Yes/No buttons checked below;
    // answering No gives false.
    EXPECT_FALSE(GridGeneric::GridConfirmDelete(*grid, ""));
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_EQ(script().last().title, "Confirm Delete");
    EXPECT_EQ(script().last().style, forms::vbYesNo);
    // After the question the cursor stays on row 3, but the selection is narrowed back to column 1
    // although column 2 was selected before.
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->ColSel(), 1);
    EXPECT_TRUE(GridGeneric::GridConfirmDelete(*grid, "Are you sure you want to delete this PAYMENT?"));
    EXPECT_EQ(script().last().prompt, "Are you sure you want to delete this PAYMENT?");
    // Key code 46 asks the default question and returns the Yes answer; key code 45 asks nothing
    // and returns false, which the count of three questions confirms.
    EXPECT_TRUE(GridGeneric::TrapDeleteKey(*grid, 46, 0));
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_FALSE(GridGeneric::TrapDeleteKey(*grid, 45, 0));
    EXPECT_EQ(script().asked().size(), 3u);
}

// Every window's Delete asks through GridConfirmDelete: with the cursor on no data row (a
// heading row, none at all after a fill, a subtotal row) it asks nothing and answers No.
TEST_F(GridHelpersTest, NoDeleteIsAskedWhileTheCursorIsOnNoDataRow) {
    // Two fixed rows make rows 0 and 1 headings; the subtotal call adds at least one subtotal row,
    // and the loop keeps the last one it finds.
    grid->setFixedRows(2);
    grid->Subtotal(controls::gstSum, 1, 3);
    long subtotal = -1;
    for (long r = grid->FixedRows(); r < grid->Rows(); ++r)
        if (grid->IsSubtotal(r)) subtotal = r;
    ASSERT_GE(subtotal, 0);
    const std::pair<const char*, long> cursors[] = {{"first heading row", 0}, {"last heading row", 1}, {"subtotal row", subtotal}};
    for (const auto& [what, row] : cursors) {
        grid->setRow(row);
        // For each of the three rows no data row is reported, no question is asked, the key trap
        // returns false and the cursor is not moved.
        EXPECT_EQ(GridGeneric::CurrentDataRow(*grid), -1) << what;
        EXPECT_FALSE(GridGeneric::GridConfirmDelete(*grid, "")) << what;
        EXPECT_FALSE(GridGeneric::TrapDeleteKey(*grid, 46, 0)) << what;
        EXPECT_EQ(grid->Row(), row) << what;
    }
    EXPECT_TRUE(script().asked().empty());
    // With rows equal to fixed rows the grid has no data row at all, and the confirm still answers
    // No without asking.
    grid->setRows(grid->FixedRows());   // emptied by a fill: the cursor is on no row at all
    EXPECT_FALSE(GridGeneric::GridConfirmDelete(*grid, ""));
    EXPECT_TRUE(script().asked().empty());
    // The tab puts 105 in column 1 and leaves column 0 empty; once the cursor is on that first
    // data row, its own index is reported.
    grid->AddItem("\t105");
    grid->setRow(grid->FixedRows());
    EXPECT_EQ(GridGeneric::CurrentDataRow(*grid), grid->FixedRows());
}

TEST_F(GridHelpersTest, TheRowBeingDeletedIsSelectedWhileTheQuestionIsAsked) {
    grid->Select(5, 3);
    long selectedFrom = -1, selectedTo = -1;
    // A dialog provider that records the grid's selected column range at the moment the message
    // box is shown, then answers No so nothing is deleted.
    struct Watch : forms::DialogProvider {
        controls::Grid* grid;
        long *from, *to;
        int messageBox(const std::string&, int, const std::string&, QWidget*) override {
            *from = grid->Col();
            *to = grid->ColSel();
            return forms::vbNo;
        }
        std::string inputBox(const std::string&, const std::string&, const std::string&, bool&) override { return ""; }
        std::string openFile(const forms::FileDialogRequest&) override { return ""; }
        std::string saveFile(const forms::FileDialogRequest&) override { return ""; }
        std::string browseFolder(const std::string&, QWidget*) override { return ""; }
    };
    auto watch = std::make_shared<Watch>();
    watch->grid = grid.get();
    watch->from = &selectedFrom;
    watch->to = &selectedTo;
    // The previous provider is put back right after the call so the scripted answers used by the
    // other tests are not replaced.
    auto previous = forms::SetDialogProvider(watch);
    GridGeneric::GridConfirmDelete(*grid, "");
    forms::SetDialogProvider(previous);
    // While asking, the selection spans columns 1 to 4, the whole data width of the five-column
    // grid, even though only column 3 was selected.
    EXPECT_EQ(selectedFrom, 1);
    EXPECT_EQ(selectedTo, 4);
}

TEST_F(GridHelpersTest, ColumnsSpreadOverTheWidth) {
    grid->setCols(6);
    // The width is set in pixels from 9000 twips; the assertion guards against the conversion not
    // giving 9000 back.
    grid->resize(forms::TwipsToPixels(9000), 200);
    ASSERT_EQ(grid->Width(), 9000);
    // Worked: with six columns and 1 passed, each of columns 1 to 5 gets 9000 / (6 - 1 - 1) - 100
    // = 2150; the 17-column case below fits the same rule with 0 passed.
    GridGeneric::GridResize(*grid, 1);
    for (long c = 1; c < 6; ++c) EXPECT_EQ(grid->ColWidth(c), 2150) << c;
    // Halves go to the even neighbour: 9000 / 16 - 100 = 462.5.
    grid->setCols(17);
    GridGeneric::GridResize(*grid, 0);
    EXPECT_EQ(grid->ColWidth(1), 462);
    // With 17 columns and 16 passed the divisor is 17 - 1 - 16 = 0, so the resize raises
    // DivisionByZero with its procedure tag at the start of the source.
    auto e = caught([&] { GridGeneric::GridResize(*grid, 16); });
    EXPECT_EQ(e.number(), basic::err::DivisionByZero);
    EXPECT_EQ(e.source().rfind("[GridGeneric_GridResize]", 0), 0u);
}

// A note column kept within its column's size: typing and filling (a paste) both stop at
// the size; other columns and texts that fit are left alone.
TEST_F(GridHelpersTest, ANoteColumnTakesNoMoreThanItsSize) {
    grid->setEditable(controls::geKeyboardMouse);
    ui::KeepColumnWithin(*grid, 4, 5);
    grid->show();
    grid->Select(2, 4);
    grid->EditCell();
    ASSERT_TRUE(grid->IsEditing());
    // The in-place editor is the line edit under the grid's viewport, present once EditCell has
    // started editing.
    auto* editor = grid->view()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Eight typed characters leave only the first five in the editor, and finishing the edit
    // stores those five.
    QTest::keyClicks(editor, "abcdefgh");
    EXPECT_EQ(grid->EditText(), "abcde");
    grid->FinishEditing();
    EXPECT_EQ(grid->TextMatrix(2, 4), "abcde");
    struct Case { long col; const char* filled; const char* stored; };
    const Case cases[] = {{4, "0123456789", "01234"}, {4, "fits", "fits"}, {2, "a long mill name", "a long mill name"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filled);
        grid->Select(3, c.col);
        // Each fill covers one cell, so FillSelection returns 1; column 2 has no limit and keeps
        // its long text.
        EXPECT_EQ(grid->FillSelection(c.filled), 1);
        EXPECT_EQ(grid->TextMatrix(3, c.col), c.stored);
    }
}

TEST_F(GridHelpersTest, ColumnsAndIDsByHeading) {
    // The heading match ignores case but needs the whole text, so a part or a leading space finds
    // nothing and gives -1.
    EXPECT_EQ(GridGeneric::GridFindCol(*grid, 0, "millid"), 1);
    EXPECT_EQ(GridGeneric::GridFindCol(*grid, 0, "Mill"), -1);
    EXPECT_EQ(GridGeneric::GridFindCol(*grid, 0, " MillID"), -1);
    EXPECT_EQ(GridGeneric::GridFindCol(*grid, 0, ""), 0);   // the empty fixed heading

    // Rows 2, 3 and 4 of the ID column now hold an empty text, a non-numeric text and 123, while
    // the other data rows keep 101 to 110.
    grid->setTextMatrix(2, 1, "");
    grid->setTextMatrix(3, 1, "x7");
    grid->setTextMatrix(4, 1, "123");
    struct Case { const char* heading; int32_t row; int32_t id; };
    // Empty and non-numeric IDs give 0, an unknown heading gives -1, and the empty heading finds
    // column 0, whose cells are empty, giving 0.
    const Case cases[] = {
        {"MillID", 4, 123}, {"MillID", 2, 0}, {"MillID", 3, 0}, {"Nothing", 4, -1},
        {"", 4, 0},   // found in the fixed column
        // The edges of the data rows: the heading row is no row, the first and the last data
        // rows are rows, one past the last has no ID.
        {"MillID", 0, -1}, {"MillID", 1, 101}, {"MillID", 10, 110}, {"MillID", 11, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GridGeneric::GridGetCurrentID(*grid, c.heading, c.row), c.id) << c.heading << " row " << c.row;
    // Without a row argument the current row is used: row 4 gives 123 and row 1 gives 101.
    grid->Select(4, 2);
    EXPECT_EQ(GridGeneric::GridGetCurrentID(*grid, "MillID"), 123);
    grid->Select(1, 2);   // the current row is the first data row
    EXPECT_EQ(GridGeneric::GridGetCurrentID(*grid, "MillID"), 101);
}

// Four entries, two differing only in case, with item data 10, 20, 30 and 40; simple multi-select
// lets several entries be selected at once.
class ListHelpersTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        list = std::make_unique<controls::ListBox>();
        list->setMultiSelect(controls::ListBox::MultiSelectSimple);
        for (const char* s : {"TX", "GA", "tx", "CA"}) list->AddItem(s);
        for (int i = 0; i < 4; ++i) list->setItemData(i, 10 * (i + 1));
    }
    std::unique_ptr<controls::ListBox> list;
};

TEST_F(ListHelpersTest, FindsSelectionAndLoading) {
    struct Exact { const char* text; int16_t start; int16_t found; };
    // The text search ignores case, needs the whole text, begins after the start index and wraps
    // round: "TX" from 2 passes index 3 and finds index 0, and "CA" from 3 comes back to index 3
    // itself.
    const Exact exact[] = {{"tx", -1, 0}, {"Tx", 0, 2}, {"TX", 2, 0}, {"T", -1, -1}, {"CA", 3, 3}, {"ga", 1, 1}};
    for (const auto& e : exact) EXPECT_EQ(FormsGeneric::FindListBoxEntryExact(*list, e.text, e.start), e.found) << e.text;
    struct Data { int32_t value; int16_t start; int16_t found; };
    // The item data search begins at the start index itself and does not wrap: 30 from 2 finds 2,
    // but 10 from 1 and 30 from 3 find nothing.
    const Data data[] = {{30, 0, 2}, {30, 2, 2}, {30, 3, -1}, {10, 1, -1}, {40, 4, -1}, {99, 0, -1}};
    for (const auto& d : data) EXPECT_EQ(FormsGeneric::FindListBoxItemData(*list, d.value, d.start), d.found) << d.value;

    EXPECT_FALSE(FormsGeneric::IsListBoxAnySelected(*list));
    list->setSelected(1, true);
    list->setSelected(3, true);
    EXPECT_TRUE(FormsGeneric::IsListBoxAnySelected(*list));
    FormsGeneric::ListBoxClearSelection(*list);
    EXPECT_FALSE(FormsGeneric::IsListBoxAnySelected(*list));

    auto rows = uitest::MemoryRecordset({"ID", "Name"}, {{7, "Plan A"}, {8, Variant::Null()}});
    // Loading twice still leaves two entries, so the list is emptied before each load; a null name
    // becomes an empty entry that keeps its ID 8 as item data.
    FormsGeneric::LoadListBox(*list, *rows, "ID", "Name");
    FormsGeneric::LoadListBox(*list, *rows, "ID", "Name");
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->List(0), "Plan A");
    EXPECT_EQ(list->List(1), "");
    EXPECT_EQ(list->ItemData(1), 8);
    // An empty recordset empties the list, and clearing the selection of the empty list raises
    // nothing.
    FormsGeneric::LoadListBox(*list, *uitest::MemoryRecordset({"ID", "Name"}, {}), "ID", "Name");
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_FALSE(FormsGeneric::IsListBoxAnySelected(*list));
    FormsGeneric::ListBoxClearSelection(*list);
    // A null ID raises InvalidUseOfNull tagged with the loader's name.
    auto e = caught([&] {
        FormsGeneric::LoadListBox(*list, *uitest::MemoryRecordset({"ID", "Name"}, {{1, "a"}, {Variant::Null(), "b"}}), "ID", "Name");
    });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_EQ(e.source().rfind("[FormsGeneric_LoadListBox]", 0), 0u);
}

TEST_F(ListHelpersTest, TabStops) {
    // The two stops are converted to pixels and stay in increasing order; an empty list of stops
    // raises SubscriptOutOfRange.
    ListBoxMaint::ListBoxSetTabStops(*list, {40, 120});
    ASSERT_EQ(list->TabStopsPixels().size(), 2u);
    EXPECT_LT(list->TabStopsPixels()[0], list->TabStopsPixels()[1]);
    auto e = caught([&] { ListBoxMaint::ListBoxSetTabStops(*list, {}); });
    EXPECT_EQ(e.number(), basic::err::SubscriptOutOfRange);
    EXPECT_EQ(e.source().rfind("[ListBoxMaint.ListBoxSetTabStops]", 0), 0u);
}
