/*
 * Exercises a list control through a fixture that places it in a form with a vertical layout and
 * counts every Click signal in `clicks`. The tests cover case-insensitive exact-text search that
 * wraps round, forward-only search by item data, and which operations raise Click: user toggles in
 * simple multi-select and selection from code raise it, while loading, clearing and removing do
 * not. They also cover what removing an entry does to the selection, sorted insertion, and how the
 * horizontal extent drives the sideways scroll range, including a size near the point where both
 * scroll bars come and go. Tab stops given in dialog units are checked against their pixel widths.
 */
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "platform/controls/ListBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/Look.h"
#include "tests/support/WindowTest.h"

using controls::ListBox;

namespace {

class ListBoxTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form = new forms::Form();
        auto* layout = new QVBoxLayout(form);
        list = new ListBox(form);
        layout->addWidget(list);
        form->resize(300, 200);
        // The lambda counts Click however it is raised, so each test can reset `clicks` and assert
        // exactly which later operation raised it.
        QObject::connect(list, &ListBox::Click, [this] { ++clicks; });
    }
    void load(const std::vector<std::pair<std::string, int32_t>>& rows) {
        for (const auto& [text, data] : rows) {
            list->AddItem(text);
            // NewIndex is read straight after AddItem, so in a sorted list the data lands on the
            // row the text went to rather than on the last row.
            list->setItemData(list->NewIndex(), data);
        }
    }
    forms::Form* form = nullptr;
    ListBox* list = nullptr;
    int clicks = 0;
};

// A start of -1 searches from the top, and an expect of -1 means no match.
struct FindExactCase {
    std::string text;
    int start;
    int expect;
};

TEST_F(ListBoxTest, FindExactIgnoresCaseAndWrapsRound) {
    load({{"Alabama", 1}, {"GA", 2}, {"Georgia", 3}, {"ga", 4}});
    // Rows are 0 Alabama, 1 GA, 2 Georgia, 3 ga. Searching "GA" from start 1 tries 2 (Georgia,
    // no), then 3 (ga, match), so the result is 3. Searching "ga" from 3 wraps round to 0, then
    // matches at 1.
    std::vector<FindExactCase> cases{
        {"ga", -1, 1},      // from the top
        {"GA", 1, 3},       // after the start
        {"ga", 3, 1},       // wraps round
        {"GEORGIA", 0, 2},
        {"Geo", -1, -1},    // only whole texts
        {"Texas", -1, -1},
        {"alabama", 0, 0},  // the start entry itself is tried last
    };
    for (const auto& c : cases) EXPECT_EQ(list->FindExact(c.text, c.start), c.expect) << c.text << " " << c.start;
    // A list with no parent and no rows finds nothing and returns -1.
    ListBox empty;
    EXPECT_EQ(empty.FindExact("x"), -1);
}

// Unlike FindExact, the start row is tried first and nothing behind it is searched. For example,
// 20 sits at row 1, so a search starting at 2 returns -1, and a start of 3, past the last row,
// also returns -1.
TEST_F(ListBoxTest, FindItemDataDoesNotWrap) {
    load({{"a", 10}, {"b", 20}, {"c", 10}});
    EXPECT_EQ(list->FindItemData(10, 0), 0);
    EXPECT_EQ(list->FindItemData(10, 1), 2);
    EXPECT_EQ(list->FindItemData(20, 2), -1);
    EXPECT_EQ(list->FindItemData(10, 3), -1);
    EXPECT_EQ(list->FindItemData(99, 0), -1);
}

TEST_F(ListBoxTest, SimpleMultiSelectTogglesOnEachClick) {
    load({{"one", 1}, {"two", 2}, {"three", 3}});
    list->setMultiSelect(ListBox::MultiSelectSimple);
    form->Show();
    // Clicks land on the centre of the row's rectangle inside the viewport, because the viewport
    // is the widget that receives mouse events in an item view.
    auto clickRow = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
    };
    clickRow(0);
    clickRow(2);
    EXPECT_TRUE(list->Selected(0));
    EXPECT_FALSE(list->Selected(1));
    EXPECT_TRUE(list->Selected(2));
    EXPECT_EQ(list->SelCount(), 2);
    clickRow(0);
    EXPECT_FALSE(list->Selected(0));
    // Three mouse clicks give three Click signals, including the one that cleared row 0.
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(list->AnySelected());
    list->ClearSelection();
    EXPECT_FALSE(list->AnySelected());
}

TEST_F(ListBoxTest, SelectingFromCodeRaisesClick) {
    load({{"one", 1}, {"two", 2}});
    list->setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(list->Selected(1));
    list->setSelected(0, true);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_FALSE(list->Selected(1));   // single selection
    list->setListIndex(-1);
    EXPECT_EQ(list->SelCount(), 0);
    // With two rows, index 2 is out of range and raises basic::Error instead of being ignored.
    EXPECT_THROW(list->setListIndex(2), basic::Error);
}

// Removing the selected entry leaves nothing selected; removing another keeps the selected one.
TEST_F(ListBoxTest, RemovingAnEntryNeverSelectsAnother) {
    struct Case { int selected; int removed; int index; std::string text; };
    // Each case lists the selected row, the removed row, then the expected ListIndex and text. For
    // {2, 0, 1, "three"}, "three" is selected at 2, and removing row 0 shifts it to 1 while
    // keeping it selected.
    for (const Case& c : {Case{1, 1, -1, ""}, Case{2, 2, -1, ""}, Case{2, 0, 1, "three"}, Case{0, 2, 0, "one"}}) {
        // Clear runs first in each pass, because load appends and would otherwise pile rows from
        // earlier cases onto this one.
        list->Clear();
        load({{"one", 1}, {"two", 2}, {"three", 3}});
        list->setListIndex(c.selected);
        // setListIndex has just raised a Click, so the counter is zeroed to check that RemoveItem
        // alone raises none.
        clicks = 0;
        list->RemoveItem(c.removed);
        EXPECT_EQ(list->ListIndex(), c.index) << c.selected << "/" << c.removed;
        EXPECT_EQ(list->SelCount(), c.index < 0 ? 0 : 1) << c.selected << "/" << c.removed;
        if (c.index >= 0) {
            EXPECT_EQ(list->List(list->ListIndex()), c.text);
        }
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(ListBoxTest, LoadingAndClearingRaiseNoClick) {
    load({{"one", 1}, {"two", 2}});
    list->setListIndex(0);
    clicks = 0;
    list->Clear();
    EXPECT_EQ(list->ListCount(), 0);
    load({{"x", 5}});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list->ItemData(0), 5);
    // Only row 0 exists after the reload, so reading row 1 raises an error.
    EXPECT_THROW(list->ItemData(1), basic::Error);
}

TEST_F(ListBoxTest, SortedListPlacesEntriesAndNewIndexFollows) {
    list->setSorted(true);
    load({{"pine", 3}, {"Birch", 1}, {"maple", 2}});
    EXPECT_EQ(list->List(0), "Birch");
    EXPECT_EQ(list->List(1), "maple");
    // The data 3 was attached to "pine", which sorted to row 2, so it follows the text there.
    EXPECT_EQ(list->ItemData(2), 3);
    EXPECT_EQ(list->ItemData(0), 1);
}

TEST_F(ListBoxTest, HorizontalExtentLetsTheListScrollSideways) {
    load({{"short", 1}});
    form->Show();
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The extent is set 400 pixels wider than the shown area, so there is something to scroll to.
    int wide = list->viewport()->width() + 400;
    list->setHorizontalExtent(wide);
    EXPECT_EQ(list->HorizontalExtent(), wide);
    // Pending events are processed so the scroll bar's range reflects the new extent before it is
    // read.
    testsupport::ProcessEvents();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), wide - list->viewport()->width());
}

// A list only just too short and too narrow: each scroll bar's coming takes the room that
// decides whether the other comes. Laying it out settles instead of recurring for ever.
TEST_F(ListBoxTest, AnExtentNearTheEdgeSettlesWithBothScrollBars) {
    // This second list sits outside the layout, at a fixed 105 by 134 size chosen to be near the
    // edge where the scroll bars appear.
    auto* small = new ListBox(form);
    small->setGeometry(0, 0, 105, 134);
    small->setMultiSelect(ListBox::MultiSelectSimple);
    for (const char* name : {"Orlin-Joist Sales", "Plomax-Lam", "Plomax-Rim", "OSB Rim", "Brelvane", "(No Product)",
                             "EWP Private Label", "Plomax-Lam (Wide Width)", "Glu Lam Beams"}) {
        small->AddItem(name);
        // Each name widens the extent to its own width plus 8, so the extent ends at the widest
        // name's width plus 8.
        small->WidenHorizontalExtent(small->fontMetrics().horizontalAdvance(name) + 8);
    }
    form->Show();
    testsupport::ProcessEvents();
    EXPECT_GT(small->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(small->horizontalScrollBar()->isVisible());
    // Growing by one pixel forces another layout near the same edge, and both checks must still
    // hold afterwards.
    small->resize(small->width() + 1, small->height());
    testsupport::ProcessEvents();
    EXPECT_GT(small->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(small->horizontalScrollBar()->isVisible());
}

TEST_F(ListBoxTest, TabStopsAreDialogUnitsOfTheFont) {
    list->setTabStops({24, 120});
    std::vector<int> px = list->TabStopsPixels();
    ASSERT_EQ(px.size(), 2u);
    EXPECT_GT(px[0], 0);
    // 120 is five times 24, so the second stop should be about five times the first in pixels,
    // with 3 pixels allowed for rounding.
    EXPECT_NEAR(px[1], px[0] * 5, 3);
    list->AddItem("KPX-100\tOSB 7/16\tSheet");
    form->Show();
    testsupport::ProcessEvents();   // painting the columns must not fail
    EXPECT_EQ(list->List(0), "KPX-100\tOSB 7/16\tSheet");
}

TEST_F(ListBoxTest, AMessageListGrowsItsExtentWithTheWidestLine) {
    // What the message window does: measure each line and only ever widen the list.
    std::vector<std::string> lines{"A short line", "A considerably longer line of text for the list", "mid"};
    for (const auto& l : lines) {
        list->WidenHorizontalExtent(forms::TextWidth(list->font(), l) + 16);
        list->AddItem(l);
    }
    // "mid" comes after the long line and is narrower, so the extent stays at the long line's
    // width plus 16.
    EXPECT_EQ(list->HorizontalExtent(), forms::TextWidth(list->font(), lines[1]) + 16);
}

}  // namespace
