// How a user opens an in-cell editor with real input: the drop-down button, F4, Alt+Down and a
// click on the current cell, over every kind of in-cell editor; what a typed key then does;
// and the column widths a grid keeps after rows are added.
#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>

#include "platform/forms/Screen.h"
#include "tests/platform/controls/grid/GridFixture.h"

using controls::Grid;
using gridtest::GridTest;

namespace {

enum class Open { Button, F4, AltDown, ClickCurrent };
enum class Pick { Keys, Mouse, Type };

struct ListCase {
    const char* name;
    const char* list;       // the column's list ("" a text cell)
    const char* before;     // the cell's value
    Open open;
    Pick pick;
    int entries;            // entries the opened list shows (0: no list, a text editor)
    const char* stored;     // the cell's value after the pick
    const char* typed = ""; // Pick::Type: the keys typed
};

const char* const kKeyed = "#1;Administrator|#2;Data Manager|#3;Data Entry|#4;Read Only";
const char* const kPlain = "Check|EFT|JE|Wire";
const char* const kEditable = "|Region|Store|Total";
const char* const kFields = "#7;Ace Supply\t1 Main St\tDover|#9;Bolt Co\t2 Elm St\tAmes|#11;Cedar Yard\t3 Oak St\tTroy";

const ListCase kListCases[] = {
    {"keyed/button/keys", kKeyed, "2", Open::Button, Pick::Keys, 4, "3"},
    {"keyed/F4/mouse", kKeyed, "2", Open::F4, Pick::Mouse, 4, "4"},
    {"keyed/AltDown/keys", kKeyed, "2", Open::AltDown, Pick::Keys, 4, "3"},
    {"keyed/click/type", kKeyed, "2", Open::ClickCurrent, Pick::Type, 4, "4", "R"},
    {"plain/button/mouse", kPlain, "EFT", Open::Button, Pick::Mouse, 4, "Wire"},
    {"plain/F4/keys", kPlain, "EFT", Open::F4, Pick::Keys, 4, "JE"},
    {"plain/AltDown/mouse", kPlain, "EFT", Open::AltDown, Pick::Mouse, 4, "Wire"},
    {"plain/click/type", kPlain, "EFT", Open::ClickCurrent, Pick::Type, 4, "Wire", "W"},
    {"editable/button/keys", kEditable, "Store", Open::Button, Pick::Keys, 3, "Total"},
    {"editable/AltDown/mouse", kEditable, "Store", Open::AltDown, Pick::Mouse, 3, "Total"},
    {"editable/F4/keys", kEditable, "Region", Open::F4, Pick::Keys, 3, "Store"},
    {"fields/button/mouse", kFields, "9", Open::Button, Pick::Mouse, 3, "11"},
    {"fields/F4/keys", kFields, "7", Open::F4, Pick::Keys, 3, "9"},
    {"fields/AltDown/keys", kFields, "7", Open::AltDown, Pick::Keys, 3, "9"},
    // a text cell: a click on it when current, then a key, replaces its text as typing on it
    // when it was not current does
    {"text/click/type", "", "RFQ", Open::ClickCurrent, Pick::Type, 0, "F", "F"},
    {"text/F4/type", "", "RFQ", Open::F4, Pick::Type, 0, "F", "F"},
};

class GridOpenListTest : public GridTest, public ::testing::WithParamInterface<ListCase> {
protected:
    QAbstractItemView* openList() const {
        QComboBox* box = comboEditor();
        return box && box->view()->isVisible() ? box->view() : nullptr;
    }
};

TEST_P(GridOpenListTest, OpensShowsItsEntriesAndPicks) {
    const ListCase& k = GetParam();
    fill(4, 4);
    grid->setColComboList(2, k.list);
    grid->setTextMatrix(1, 2, k.before);
    QSignalSpy dropDown(grid.get(), &Grid::ComboDropDown);
    // The cell is made current by a click, as a user does, then opened.
    click(1, 2);
    ASSERT_EQ(grid->Row(), 1);
    ASSERT_EQ(grid->Col(), 2);
    ASSERT_FALSE(grid->IsEditing());
    switch (k.open) {
    case Open::Button: {
        const QRect cell = grid->view()->visualRect(grid->view()->model()->index(0, 1));
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 5, cell.center().y()));
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 5, cell.center().y()));
        break;
    }
    case Open::F4: QTest::keyClick(grid->view(), Qt::Key_F4); break;
    case Open::AltDown: QTest::keyClick(grid->view(), Qt::Key_Down, Qt::AltModifier); break;
    case Open::ClickCurrent: click(1, 2); break;
    }
    testsupport::ProcessEvents();
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->Row(), 1);   // opening never moves the cursor
    if (k.entries > 0) {
        QAbstractItemView* list = openList();
        ASSERT_NE(list, nullptr) << "the list did not drop down";
        EXPECT_EQ(list->model()->rowCount(), k.entries);
        EXPECT_EQ(dropDown.count(), 1);
    } else {
        ASSERT_NE(lineEditor(), nullptr);
    }
    switch (k.pick) {
    case Pick::Keys:
        QTest::keyClick(openList(), Qt::Key_Down);
        QTest::keyClick(openList(), Qt::Key_Return);
        break;
    case Pick::Mouse: {
        QAbstractItemView* list = openList();
        const QRect entry = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(entry.left() + 8, entry.center().y()));
        break;
    }
    case Pick::Type: {
        QWidget* target = openList() ? static_cast<QWidget*>(openList()) : lineEditor();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, k.typed);
        QTest::keyClick(openList() ? static_cast<QWidget*>(openList()) : target, Qt::Key_Return);
        break;
    }
    }
    testsupport::ProcessEvents();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 2), k.stored);
    EXPECT_EQ(grid->Row(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GridOpenListTest, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace

namespace {

// Columns sized to their contents on a fill stay so when a row is added, a cell is written or
// typed into afterwards; a column given a width of its own keeps it.
TEST_F(GridTest, ColumnsSizedToTheirContentsGrowWithWhatIsAdded) {
    grid->setCols(4);
    grid->setRows(1);
    grid->setFormatString("|Name|City|Code");
    grid->AddItem("\tDana\tBoston\t7");
    grid->AutoSize(1, 2);
    grid->setColWidth(3, 300);
    const QFontMetrics m(grid->font());
    const auto fits = [&](long col, const char* text) {
        return forms::TwipsToPixels(grid->ColWidth(col)) >= m.horizontalAdvance(QString(text)) + 6;
    };
    ASSERT_FALSE(fits(1, "Dana Irving"));
    grid->AddItem("\tDana Irving\tSPRINGFIELD\tLONGCODE1234");
    EXPECT_TRUE(fits(1, "Dana Irving"));
    EXPECT_TRUE(fits(2, "SPRINGFIELD"));
    EXPECT_EQ(grid->ColWidth(3), 300);   // its own width stays
    grid->setTextMatrix(1, 2, "TIMBER EDGE LUMBER");
    EXPECT_TRUE(fits(2, "TIMBER EDGE LUMBER"));
    // typed by the user
    grid->Select(2, 1);
    QTest::keyClicks(grid->view(), "D");
    QTest::keyClicks(lineEditor(), "ana Irving-Whitfield");
    QTest::keyClick(lineEditor(), Qt::Key_Return);
    ASSERT_EQ(grid->TextMatrix(2, 1), "Dana Irving-Whitfield");
    EXPECT_TRUE(fits(1, "Dana Irving-Whitfield"));
}

}  // namespace
