// A grid bound to an updatable recordset on a real SQLite file writes its edits back.
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include "platform/ado/Fixture.h"
#include "tests/platform/controls/grid/GridFixture.h"

using controls::Grid;

namespace {

const char* kMillFixture = R"(
CREATE TABLE Mill (
  MillID INTEGER PRIMARY KEY,
  MillName VARCHAR(50) NOT NULL,
  Active BIT NOT NULL DEFAULT 1,
  Rate MONEY,
  RegionID INT
);
CREATE TABLE Region (RegionID INTEGER PRIMARY KEY, RegionName VARCHAR(50));
INSERT INTO Region VALUES (1, 'North'), (2, 'South');
INSERT INTO Mill VALUES (1, 'Alder', 1, 1.5, 1), (2, 'Birch', 0, 2.25, 2), (3, 'Cedar', 1, NULL, 1);
)";

const char* kMills =
    "SELECT m.MillID, m.MillName AS 'Mill Name', m.Active, m.Rate, m.Rate * 2 AS Twice, r.RegionName "
    "FROM Mill m LEFT JOIN Region r ON r.RegionID = m.RegionID ORDER BY m.MillID";

}  // namespace

class GridBindingTest : public gridtest::GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        cs = adotest::freshDatabaseFromSql("mills", kMillFixture);
    }
    std::shared_ptr<ado::Recordset> open(const std::string& sql, int lock = ado::adLockOptimistic) {
        return adotest::openClient(cs, sql, lock);
    }
    basic::Variant scalar(const std::string& sql) { return adotest::scalar(cs, sql); }
    // Types `text` into cell (row, col) and presses Enter.
    void enter(long row, long col, const std::string& text) {
        grid->Select(row, col);
        grid->EditCell();
        ASSERT_NE(lineEditor(), nullptr);
        lineEditor()->setText(QString::fromStdString(text));
        press(lineEditor(), Qt::Key_Return);
    }
    std::string cs;
};

TEST_F(GridBindingTest, ShowsTheRowsUnderAliasedHeadingsAndRaisesAfterDataRefresh) {
    QSignalSpy refreshed(grid.get(), &Grid::AfterDataRefresh);
    grid->setDataSource(open(kMills));
    EXPECT_EQ(refreshed.count(), 1);
    ASSERT_EQ(grid->Rows(), 4);
    ASSERT_EQ(grid->Cols(), 7);  // the fixed column and six fields
    EXPECT_EQ(grid->TextMatrix(0, 2), "Mill Name");
    EXPECT_EQ(grid->TextMatrix(0, 6), "RegionName");
    EXPECT_EQ(grid->TextMatrix(2, 2), "Birch");
    EXPECT_EQ(grid->TextMatrix(2, 3), "0");   // a BIT field: a check box
    EXPECT_EQ(grid->ColDataType(3), basic::vbBoolean);
    EXPECT_EQ(grid->TextMatrix(2, 4), "2.25");
    EXPECT_EQ(grid->TextMatrix(3, 4), "");
    EXPECT_EQ(grid->RowStatus(1), controls::grsLoaded);
    EXPECT_EQ(grid->Row(), 1);
    // binding again (a refill) raises the event again and resets the column settings
    grid->setColHidden(1, true);
    grid->setColFormat(4, "Currency");
    grid->setDataSource(open(kMills));
    EXPECT_EQ(refreshed.count(), 2);
    EXPECT_FALSE(grid->ColHidden(1));
    EXPECT_EQ(grid->ColFormat(4), "");
}

TEST_F(GridBindingTest, HeadingsSetBeforeBindingStay) {
    grid->setFixedCols(0);
    grid->setFormatString("ID|Mill|Active");
    grid->setDataSource(open("SELECT MillID, MillName, Active, Rate FROM Mill ORDER BY MillID"));
    ASSERT_EQ(grid->Cols(), 4);
    EXPECT_EQ(grid->TextMatrix(0, 0), "ID");
    EXPECT_EQ(grid->TextMatrix(0, 1), "Mill");
    EXPECT_EQ(grid->TextMatrix(0, 3), "Rate");  // no heading given: the field's name
    EXPECT_EQ(grid->TextMatrix(1, 1), "Alder");
}

TEST_F(GridBindingTest, AnEditIsWrittenBackThroughTheRecordset) {
    auto rs = open(kMills);
    grid->setDataSource(rs);
    QSignalSpy changed(grid.get(), &Grid::CellChanged);
    enter(2, 2, "Birchwood");
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 2").toString(), "Birchwood");
    EXPECT_EQ(grid->RowStatus(2), controls::grsChanged);
    EXPECT_EQ(changed.count(), 1);
    enter(3, 4, "7.125");
    EXPECT_DOUBLE_EQ(scalar("SELECT Rate FROM Mill WHERE MillID = 3").toDouble(), 7.125);
    EXPECT_EQ(grid->CellValue(3, 4).varType(), basic::vbCurrency);  // as the record holds it now
    click(1, 3);  // the check box of the first mill
    EXPECT_EQ(scalar("SELECT Active FROM Mill WHERE MillID = 1").toLong(), 0);
    enter(1, 4, "");
    EXPECT_TRUE(scalar("SELECT Rate FROM Mill WHERE MillID = 1").isNull());
}

TEST_F(GridBindingTest, TheCursorRowIsTheRecordsetsCurrentRecord) {
    auto rs = open(kMills);
    grid->setDataSource(rs);
    EXPECT_EQ((*rs)("MillID").toLong(), 1);
    click(3, 2);
    EXPECT_EQ((*rs)("MillID").toLong(), 3);
    grid->Select(2, 2);
    EXPECT_EQ((*rs)("Mill Name").toString(), "Birch");
}

TEST_F(GridBindingTest, AnAddedRowIsInsertedAtItsFirstEdit) {
    auto rs = open(kMills);
    grid->setDataSource(rs);
    grid->AddItem("");
    EXPECT_EQ(grid->RowStatus(4), controls::grsAdded);
    enter(4, 2, "Dogwood");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Mill").toLong(), 4);
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 4").toString(), "Dogwood");
    EXPECT_EQ(grid->TextMatrix(4, 1), "4");  // the new key shows in its row
    enter(4, 4, "3.5");                      // later edits update the same record
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Mill").toLong(), 4);
    EXPECT_DOUBLE_EQ(scalar("SELECT Rate FROM Mill WHERE MillID = 4").toDouble(), 3.5);
}

TEST_F(GridBindingTest, RemovedRowsAreDeleted) {
    auto rs = open(kMills);
    grid->setDataSource(rs);
    grid->RemoveItem(2);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Mill").toLong(), 2);
    EXPECT_TRUE(scalar("SELECT MillName FROM Mill WHERE MillID = 2").isNull());
    EXPECT_EQ(grid->TextMatrix(2, 2), "Cedar");
    enter(2, 2, "Cedar Two");  // the rows after it still reach their own records
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 3").toString(), "Cedar Two");
}

TEST_F(GridBindingTest, ColumnsTheRecordsetCannotWriteRefuseEdits) {
    grid->setDataSource(open(kMills));
    for (long col : {5L, 6L}) {  // computed, joined
        grid->Select(1, col);
        grid->EditCell();
        EXPECT_FALSE(grid->IsEditing()) << col;
    }
    grid->setDataSource(open(kMills, ado::adLockReadOnly));
    grid->Select(1, 2);
    grid->EditCell();
    EXPECT_FALSE(grid->IsEditing());
}

TEST_F(GridBindingTest, AFailedWriteKeepsTheTypedTextAndSaysWhy) {
    grid->setDataSource(open(kMills));
    std::vector<std::string> errors;
    QObject::connect(grid.get(), &Grid::DataError, [&](int, const std::string& d) { errors.push_back(d); });
    enter(1, 4, "lots");  // not a number for a MONEY field
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(lineEditor()->text(), "lots");
    EXPECT_DOUBLE_EQ(scalar("SELECT Rate FROM Mill WHERE MillID = 1").toDouble(), 1.5);
    EXPECT_EQ(grid->TextMatrix(1, 4), "1.5");
    // without a handler the grid tells the user itself
    QObject::disconnect(grid.get(), &Grid::DataError, nullptr, nullptr);
    script().answerMsgBox(forms::vbOK);
    press(lineEditor(), Qt::Key_Return);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(script().last().title, "Data Error");
    grid->FinishEditing(true);
}

TEST_F(GridBindingTest, AnEditOverAnotherUsersChangeIsShownAndKept) {
    grid->setDataSource(open(kMills));
    std::vector<std::string> errors;
    QObject::connect(grid.get(), &Grid::DataError, [&](int, const std::string& d) { errors.push_back(d); });
    // Another user renames the mill after the grid read it.
    adotest::scalar(cs, "UPDATE Mill SET MillName = 'Alder North' WHERE MillID = 1");
    enter(1, 2, "Alder South");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Row cannot be located for updating. Some values may have been changed since it was last read.");
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(lineEditor()->text(), "Alder South");
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 1").toString(), "Alder North");
    grid->FinishEditing(true);
}

TEST_F(GridBindingTest, BuildsAKeyedListFromARecordset) {
    auto rs = open("SELECT MillID, MillName, Rate FROM Mill ORDER BY MillName", ado::adLockReadOnly);
    EXPECT_EQ(Grid::BuildComboList(*rs, "MillName", "MillID"), "#1;Alder|#2;Birch|#3;Cedar");
    EXPECT_EQ(Grid::BuildComboList(*rs, "MillName, Rate", "MillID"), "#1;Alder\t1.5|#2;Birch\t2.25|#3;Cedar\t");
    auto none = open("SELECT MillID, MillName FROM Mill WHERE MillID < 0", ado::adLockReadOnly);
    EXPECT_EQ(Grid::BuildComboList(*none, "MillName", "MillID"), "");
    // a keyed list on a bound column shows the text and stores the key
    grid->setDataSource(open("SELECT MillID, RegionID FROM Mill ORDER BY MillID"));
    grid->setColComboList(2, Grid::BuildComboList(*open("SELECT RegionID, RegionName FROM Region", ado::adLockReadOnly),
                                                  "RegionName", "RegionID"));
    EXPECT_EQ(grid->DisplayText(2, 2), "South");
    grid->Select(1, 2);
    grid->EditCell();
    ASSERT_NE(comboEditor(), nullptr);
    comboEditor()->setCurrentIndex(1);
    press(comboEditor(), Qt::Key_Return);
    EXPECT_EQ(scalar("SELECT RegionID FROM Mill WHERE MillID = 1").toLong(), 2);
    EXPECT_EQ(grid->DisplayText(1, 2), "South");
}

TEST_F(GridBindingTest, SortedRowsStillWriteToTheirOwnRecords) {
    grid->setDataSource(open(kMills));
    grid->setExplorerBar(controls::gxSort);
    // Sorted by name, descending: Cedar, Birch, Alder.
    grid->Select(1, 2, grid->Rows() - 1, 2);
    grid->setSort(controls::gsGenericDescending);
    ASSERT_EQ(grid->TextMatrix(1, 2), "Cedar");
    enter(1, 2, "Cedar Prime");
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 3").toString(), "Cedar Prime");
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 1").toString(), "Alder");
    grid->RemoveItem(3);  // Alder
    EXPECT_TRUE(scalar("SELECT MillName FROM Mill WHERE MillID = 1").isNull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Mill").toLong(), 2);
    enter(2, 2, "Birch Two");
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 2").toString(), "Birch Two");
}

TEST_F(GridBindingTest, AnAddedRowRemovedBeforeItsFirstEditWritesNothing) {
    grid->setDataSource(open(kMills));
    grid->AddItem("");
    grid->RemoveItem(grid->Rows() - 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Mill").toLong(), 3);
    // One that was written is deleted again.
    grid->AddItem("");
    enter(grid->Rows() - 1, 2, "Elm");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Mill").toLong(), 4);
    grid->RemoveItem(grid->Rows() - 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Mill").toLong(), 3);
    EXPECT_TRUE(scalar("SELECT MillID FROM Mill WHERE MillName = 'Elm'").isNull());
    enter(1, 2, "Alder Two");
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 1").toString(), "Alder Two");
}

TEST_F(GridBindingTest, WhatTheProgramWritesIntoAStoredRowGoesToItsRecord) {
    auto rs = open(kMills);
    grid->setDataSource(rs);
    // A stamp written while the user's edit is validated reaches the row with the edit.
    auto stamp = QObject::connect(grid.get(), &Grid::ValidateEdit, [&](long row, long col, bool&) {
        if (col == 2) grid->setTextMatrix(row, 4, "9.75");
    });
    enter(2, 2, "Birch Prime");
    QObject::disconnect(stamp);
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 2").toString(), "Birch Prime");
    EXPECT_DOUBLE_EQ(scalar("SELECT Rate FROM Mill WHERE MillID = 2").toDouble(), 9.75);
    // A paste into a selection writes every row's record; the cursor keeps its record.
    grid->Select(1, 4, 3, 4);
    grid->setFillStyle(controls::gfRepeat);
    grid->setText("2.5");
    grid->setFillStyle(controls::gfSingle);
    EXPECT_DOUBLE_EQ(scalar("SELECT SUM(Rate) FROM Mill").toDouble(), 7.5);
    EXPECT_EQ((*rs)("MillID").toLong(), 1);
    EXPECT_EQ(grid->CellValue(3, 4).varType(), basic::vbCurrency);  // as the record holds it
    EXPECT_EQ(grid->RowStatus(3), controls::grsLoaded);             // not the user's change
    grid->setCellValue(1, 3, basic::Variant(false));
    EXPECT_EQ(scalar("SELECT Active FROM Mill WHERE MillID = 1").toLong(), 0);
    // A joined field cannot be written: the grid keeps the text, the database is untouched.
    grid->setTextMatrix(1, 6, "East");
    EXPECT_EQ(grid->TextMatrix(1, 6), "East");
    EXPECT_EQ(scalar("SELECT RegionName FROM Region WHERE RegionID = 1").toString(), "North");
    // A write the record refuses raises, and the cell keeps its value.
    EXPECT_THROW(grid->setTextMatrix(1, 4, "lots"), basic::Error);
    EXPECT_EQ(grid->TextMatrix(1, 4), "2.5");
    EXPECT_DOUBLE_EQ(scalar("SELECT Rate FROM Mill WHERE MillID = 1").toDouble(), 2.5);
    // A row added to the grid keeps what is written until its first edit stores it.
    grid->AddItem("");
    grid->setTextMatrix(4, 4, "1.25");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Mill").toLong(), 3);
    enter(4, 2, "Elm");
    EXPECT_DOUBLE_EQ(scalar("SELECT Rate FROM Mill WHERE MillName = 'Elm'").toDouble(), 1.25);
}

TEST_F(GridBindingTest, DataRefreshShowsWhatTheCallerChangedInTheRecordset) {
    auto rs = open(kMills);
    grid->setDataSource(rs);
    QSignalSpy refreshed(grid.get(), &Grid::AfterDataRefresh);
    rs->AddNew();
    (*rs).Fields(basic::Variant("Mill Name")).setValue(basic::Variant("Fir"));
    rs->Update();
    EXPECT_EQ(grid->Rows(), 4);  // nothing shows before the refresh
    grid->DataRefresh();
    ASSERT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(4, 2), "Fir");
    EXPECT_EQ(grid->RowStatus(4), controls::grsLoaded);
    EXPECT_EQ(refreshed.count(), 1);
    enter(4, 2, "Fir Two");  // and its row reaches its record
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Mill WHERE MillName = 'Fir Two'").toLong(), 1);
}

TEST_F(GridBindingTest, APasteGoesToTheRecordsAndSkipsKeyComputedAndJoinedColumns) {
    grid->setDataSource(open(kMills));
    grid->setColHidden(1, true);   // the key column, as the windows hide it
    // like a window whose BeforeEdit lets only the rate column be edited
    QObject::connect(grid.get(), &Grid::BeforeEdit, [](long, long c, bool& cancel) { cancel = c == 2 || c == 3; });
    grid->Select(1, 4);
    grid->CopyBlock();
    grid->Select(1, 1, 3, 6);
    EXPECT_EQ(grid->PasteBlock(), 3);
    for (int id = 1; id <= 3; ++id) {
        EXPECT_DOUBLE_EQ(scalar("SELECT Rate FROM Mill WHERE MillID = " + std::to_string(id)).toDouble(), 1.5) << id;
        EXPECT_EQ(scalar("SELECT MillID FROM Mill WHERE MillID = " + std::to_string(id)).toLong(), id);
    }
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 2").toString(), "Birch");
    EXPECT_EQ(grid->TextMatrix(2, 5), "4.5");      // the computed column shows what it read
    EXPECT_EQ(grid->TextMatrix(2, 6), "South");    // the joined one too
    EXPECT_EQ(grid->RowStatus(1), controls::grsLoaded);   // its rate was 1.5 already
    EXPECT_EQ(grid->RowStatus(3), controls::grsChanged);
}

TEST_F(GridBindingTest, AWriteTheRecordsetRefusesEndsThePasteAndIsReportedOnce) {
    grid->setDataSource(open(kMills));
    QSignalSpy errors(grid.get(), &Grid::DataError);
    grid->Select(1, 2);   // "Alder" into the money column
    grid->CopyBlock();
    grid->Select(1, 4, 3, 4);
    EXPECT_EQ(grid->PasteBlock(), 0);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT Rate FROM Mill WHERE MillID = 1").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(scalar("SELECT Rate FROM Mill WHERE MillID = 2").toDouble(), 2.25);
    EXPECT_EQ(grid->TextMatrix(1, 4), "1.5");
}

TEST_F(GridBindingTest, AnEditBesideACollapsedGroupReachesItsOwnRecord) {
    grid->setDataSource(open("SELECT RegionID, MillName, Rate, MillID FROM Mill ORDER BY RegionID, MillID"));
    // rows: 1 Alder (1), 2 Cedar (1), 3 Total, 4 Birch (2), 5 Total
    grid->Subtotal(controls::gstSum, 1, 3);
    ASSERT_EQ(grid->Rows(), 6);
    grid->setIsCollapsed(3, true);
    EXPECT_TRUE(grid->RowHidden(1));
    enter(4, 2, "Birchwood");
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 2").toString(), "Birchwood");
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = 1").toString(), "Alder");
    grid->setIsCollapsed(3, false);
    enter(2, 3, "9");
    EXPECT_DOUBLE_EQ(scalar("SELECT Rate FROM Mill WHERE MillID = 3").toDouble(), 9);
}

// A text field's cell takes no more characters than the field's declared size, however the
// text arrives: typed, pasted into the editor, filled in from the grid's own paste, or set by
// a handler while the edit is open. Other fields (money here) take what is typed as before.
TEST_F(GridBindingTest, ATextFieldsCellTakesNoMoreThanItsDeclaredSize) {
    grid->setDataSource(open(kMills));
    const QString fits(50, QChar('m')), longer = fits + "X";
    const QString twoUnits = QString(49, QChar('a')) + QString::fromUtf8("\xF0\x9F\x8C\xB2");   // 49 + a tree
    enum How { Typed, PastedInEditor, Filled, SetByCode };
    struct Case { const char* what; How how; long row, col; QString text, kept; };
    const Case cases[] = {
        {"typed one longer", Typed, 1, 2, longer, fits},
        {"typed at the limit", Typed, 2, 2, fits, fits},
        {"pasted one longer", PastedInEditor, 3, 2, longer, fits},
        {"filled one longer", Filled, 1, 2, QString(60, QChar('f')), QString(50, QChar('f'))},
        {"filled at the limit", Filled, 2, 2, QString(50, QChar('g')), QString(50, QChar('g'))},
        {"set by a handler", SetByCode, 3, 2, QString(70, QChar('h')), QString(50, QChar('h'))},
        {"a two-unit character is never split", Filled, 1, 2, twoUnits, QString(49, QChar('a'))},
        {"a money field is not cut", Filled, 1, 4, "1234567890123", "1234567890123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->Select(c.row, c.col);
        if (c.how == Filled) {
            EXPECT_EQ(grid->FillSelection(c.text.toStdString()), 1);
        } else {
            grid->EditCell();
            ASSERT_NE(lineEditor(), nullptr);
            lineEditor()->clear();
            if (c.how == Typed) QTest::keyClicks(lineEditor(), c.text);
            if (c.how == PastedInEditor) {
                QGuiApplication::clipboard()->setText(c.text);
                QTest::keySequence(lineEditor(), QKeySequence::Paste);
            }
            if (c.how == SetByCode) grid->setEditText(c.text.toStdString());
            EXPECT_EQ(QString::fromStdString(grid->EditText()), c.kept);
            EXPECT_TRUE(grid->FinishEditing());
        }
        EXPECT_EQ(QString::fromStdString(grid->TextMatrix(c.row, c.col)), c.kept);
        const std::string field = c.col == 2 ? "MillName" : "Rate";
        EXPECT_EQ(QString::fromStdString(scalar("SELECT " + field + " FROM Mill WHERE MillID = " + std::to_string(c.row))
                                             .toString()),
                  c.kept);
    }
}
