/*
 * Checks the code-keyed combo (ZEVComboBox), the tick-list combo (YORComboBox) and the plain
 * ComboBox through their public calls, key presses and mouse clicks. Most tests build a shown form
 * with makeWindow, connect a counter to Click or Validate, and then compare ListIndex, Text and
 * Value after each step. The fixture's three entries mix integer and string codes, so the matching
 * tests cover both kinds of key. The focus tests need the window to be active before they move the
 * focus.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ComboBox.h"
#include "platform/forms/Form.h"
#include "tests/support/WindowTest.h"

using basic::Variant;
using controls::ComboBox;
using controls::YORComboBox;
using controls::ZEVComboBox;

namespace {

class CodeComboTest : public testsupport::WindowTest {
protected:
    // A window with the combo and a text box to move the focus to.
    struct Window {
        forms::Form* form;
        ZEVComboBox* combo;
        QLineEdit* other;
    };
    // Entries go in at positions 0, 1 and 2 with codes 12, "R" and 7, and the tests count on that
    // order, for example index 2 for code 7. The form is the parent of every widget, and Show is
    // called so that key and focus tests reach a visible control.
    Window makeWindow() {
        auto* f = new forms::Form();
        auto* layout = new QVBoxLayout(f);
        auto* c = new ZEVComboBox(f);
        auto* t = new QLineEdit(f);
        layout->addWidget(c);
        layout->addWidget(t);
        c->AddItem(Variant(int32_t(12)), "Maple Mill");
        c->AddItem(Variant("R"), "Retail");
        c->AddItem(Variant(int32_t(7)), "Birch");
        f->Show();
        return {f, c, t};
    }
};

// Loading entries does not choose one: ListIndex stays -1 and Value is Null rather than the first
// entry's code.
TEST_F(CodeComboTest, NothingIsSelectedAfterLoadingAndTheValueIsNull) {
    auto w = makeWindow();
    EXPECT_EQ(w.combo->ListCount(), 3);
    EXPECT_EQ(w.combo->ListIndex(), -1);
    EXPECT_TRUE(w.combo->Value().isNull());
    EXPECT_EQ(w.combo->Text(), "");
}

struct SetValueCase {
    Variant key;
    int expectIndex;
    std::string expectText;
};

TEST_F(CodeComboTest, SetValueSelectsByCodeTextAndRaisesClick) {
    auto w = makeWindow();
    int clicks = 0;
    QObject::connect(w.combo, &ZEVComboBox::Click, [&] { ++clicks; });
    // Each case is applied in turn to the same combo, and Click must fire once per setValue even
    // when no entry matches or the key is Null or empty, so clicks is compared with the running
    // count n.
    std::vector<SetValueCase> cases{
        {Variant(int32_t(12)), 0, "Maple Mill"},
        {Variant("7"), 2, "Birch"},            // text of a number finds the number
        {Variant(int16_t(7)), 2, "Birch"},
        {Variant("R"), 1, "Retail"},
        {Variant("r"), -1, ""},                 // codes match exactly
        {Variant::Null(), -1, ""},
        {Variant(), -1, ""},
        {Variant(int32_t(99)), -1, ""},
    };
    // n is streamed into each failure message so that a failure names its case.
    int n = 0;
    for (const auto& c : cases) {
        w.combo->setValue(c.key);
        ++n;
        EXPECT_EQ(w.combo->ListIndex(), c.expectIndex) << n;
        EXPECT_EQ(w.combo->Text(), c.expectText) << n;
        EXPECT_EQ(clicks, n);
        if (c.expectIndex < 0) {
            EXPECT_TRUE(w.combo->Value().isNull());
        }
    }
    w.combo->setValue(Variant(int32_t(12)));
    EXPECT_EQ(w.combo->Value(), Variant(int32_t(12)));   // the stored code, as given
}

TEST_F(CodeComboTest, ClearEmptiesTheListAndReloadCanKeepTheValue) {
    auto w = makeWindow();
    w.combo->setValue(Variant("R"));
    // kept holds the code, not the position: after Clear and reload, "R" sits at index 1 of a new
    // list and setValue finds it by code.
    Variant kept = w.combo->Value();
    w.combo->Clear();
    EXPECT_EQ(w.combo->ListCount(), 0);
    EXPECT_TRUE(w.combo->Value().isNull());
    w.combo->AddItem(Variant(int32_t(1)), "One");
    w.combo->AddItem(Variant("R"), "Retail again");
    // Adding entries after Clear does not bring back the earlier choice; only the explicit
    // setValue below does.
    EXPECT_TRUE(w.combo->Value().isNull());
    w.combo->setValue(kept);
    EXPECT_EQ(w.combo->Text(), "Retail again");
}

TEST_F(CodeComboTest, RemoveItemDropsTheEntryWithItsKey) {
    auto w = makeWindow();
    int clicks = 0;
    QObject::connect(w.combo, &ZEVComboBox::Click, [&] { ++clicks; });
    // Code 7 is chosen at index 2. Removing index 1 shifts it to index 1, so Key(1) is 7 and Value
    // keeps it. Removing index 1 again removes the chosen entry itself, and Value turns Null. Only
    // this setValue raises Click and the removals raise none, so clicks stays 1.
    w.combo->setValue(Variant(int32_t(7)));
    w.combo->RemoveItem(1);
    EXPECT_EQ(w.combo->ListCount(), 2);
    EXPECT_EQ(w.combo->Key(1), Variant(int32_t(7)));
    EXPECT_EQ(w.combo->Value(), Variant(int32_t(7)));   // the chosen entry moved up with the list
    w.combo->RemoveItem(1);
    EXPECT_TRUE(w.combo->Value().isNull());
    EXPECT_EQ(clicks, 1);
    // With one entry left, index 1 is out of range, so RemoveItem throws basic::Error and the test
    // expects number 380.
    try {
        w.combo->RemoveItem(1);
        ADD_FAILURE();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), 380);
    }
}

TEST_F(CodeComboTest, UserPickRaisesClick) {
    auto w = makeWindow();
    int clicks = 0;
    QObject::connect(w.combo, &ZEVComboBox::Click, [&] { ++clicks; });
    // From no choice, Key_Down moves to the first entry, index 0, whose code is 12, and the user's
    // pick raises Click once.
    w.combo->setFocus();
    key(w.combo, Qt::Key_Down);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(w.combo->Value(), Variant(int32_t(12)));
}

TEST_F(CodeComboTest, LockedComboIgnoresTheUser) {
    auto w = makeWindow();
    w.combo->setValue(Variant(int32_t(12)));
    w.combo->setLocked(true);
    int clicks = 0;
    QObject::connect(w.combo, &ZEVComboBox::Click, [&] { ++clicks; });
    // While Locked is set, neither the key nor the mouse moves the combo off index 0, and neither
    // raises Click.
    key(w.combo, Qt::Key_Down);
    QTest::mouseClick(w.combo, Qt::LeftButton);
    EXPECT_EQ(w.combo->ListIndex(), 0);
    EXPECT_EQ(clicks, 0);
    w.combo->setValue(Variant(int32_t(7)));   // code still can
    EXPECT_EQ(w.combo->ListIndex(), 2);
    w.combo->setLocked(false);
    // Once unlocked, Key_Up from index 2 moves to index 1, so keys work again.
    key(w.combo, Qt::Key_Up);
    EXPECT_EQ(w.combo->ListIndex(), 1);
}

TEST_F(CodeComboTest, EditableComboValueFollowsTheTypedText) {
    auto w = makeWindow();
    // In the editable combo, setText drives Value. The text is matched against entry captions
    // ignoring case, and text with no match leaves Value Null while keeping the typed text.
    w.combo->setEditable(true);
    w.combo->setText("birch");
    EXPECT_EQ(w.combo->Value(), Variant(int32_t(7)));   // an entry's text, any case
    w.combo->setText("Oak");
    EXPECT_TRUE(w.combo->Value().isNull());
    EXPECT_EQ(w.combo->Text(), "Oak");
    EXPECT_EQ(w.combo->ListCount(), 3);   // typing adds no entry
}

TEST_F(CodeComboTest, ValidateOnLeavingCanKeepTheFocus) {
    auto w = makeWindow();
    // Focus changes produce focus events, and therefore Validate, only in the active window; the
    // wait makes sure activation has finished before any setFocus.
    QApplication::setActiveWindow(w.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.form));
    int validations = 0;
    bool refuse = true;
    // Setting cancel to true refuses the leave; refuse is switched between runs so both outcomes
    // are tested.
    QObject::connect(w.combo, &ZEVComboBox::Validate, [&](bool& cancel) {
        ++validations;
        cancel = refuse;
    });
    w.combo->setFocus(Qt::OtherFocusReason);
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 1);
    // qWaitFor is used because the refused leave may hand the focus back later, through the event
    // queue.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.combo->hasFocus(); })) << "the refused value did not get the focus back";
    refuse = false;
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(validations, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.other->hasFocus(); }));
    testsupport::ProcessEvents();   // nothing waiting may take the focus back
    EXPECT_TRUE(w.other->hasFocus());
    // Moving to a control that causes no validation (a Cancel button) raises nothing.
    refuse = true;
    // With causes-validation off on the target, leaving toward it raises no Validate even though
    // refuse is true again, so the count stays 2 and the focus moves.
    controls::SetCausesValidation(w.other, false);
    w.combo->setFocus(Qt::OtherFocusReason);
    w.other->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.other->hasFocus(); }));
    testsupport::ProcessEvents();
    EXPECT_EQ(validations, 2);
    EXPECT_TRUE(w.other->hasFocus());
}

TEST_F(CodeComboTest, MultiSelectComboCountsAndReadsTickedEntries) {
    YORComboBox c;
    c.AddItem("Sales", 10);
    c.AddItem("Volume", 20);
    c.AddItem("Points", 30);
    EXPECT_EQ(c.ListCount(), 3);
    EXPECT_EQ(c.SelectedCount(), 0);
    EXPECT_EQ(c.Text(), "");
    int clicks = 0;
    QObject::connect(&c, &YORComboBox::Click, [&] { ++clicks; });
    // SelectedItemData takes a position among ticked entries, not among all entries: after ticking
    // 0 and 2, position 1 is the entry at list index 2, with data 30. Text joins the ticked
    // captions with ", ".
    c.SelectFirst();
    EXPECT_EQ(c.SelectedCount(), 1);
    EXPECT_EQ(c.SelectedItemData(0), 10);
    c.setSelected(2, true);
    EXPECT_EQ(c.SelectedCount(), 2);
    EXPECT_EQ(c.SelectedItemData(1), 30);
    EXPECT_EQ(c.Text(), "Sales, Points");
    // One Click comes from SelectFirst and one from setSelected.
    EXPECT_EQ(clicks, 2);
    // SelectFirst again leaves only the first entry ticked, so there is no second ticked position
    // and SelectedItemData(1) throws.
    c.SelectFirst();
    EXPECT_EQ(c.Text(), "Sales");
    EXPECT_THROW(c.SelectedItemData(1), basic::Error);
    c.Clear();
    EXPECT_EQ(c.ListCount(), 0);
}

TEST_F(CodeComboTest, MultiSelectComboTicksWithClicksInTheOpenList) {
    auto* f = new forms::Form();
    auto* layout = new QVBoxLayout(f);
    auto* c = new YORComboBox(f);
    layout->addWidget(c);
    c->AddItem("Sales", 10);
    c->AddItem("Volume", 20);
    f->Show();
    // visualRect gives row 1's place in viewport coordinates, where the click is sent. Each click
    // toggles the tick and leaves the popup open, so the second click at the same spot clears it.
    c->showPopup();
    QWidget* vp = c->view()->viewport();
    QRect r = c->view()->visualRect(c->model()->index(1, 0));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_TRUE(c->Selected(1));
    EXPECT_TRUE(c->view()->isVisible());   // the list stays open for more ticks
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_FALSE(c->Selected(1));
    c->hidePopup();
}

// ---- plain combo

TEST_F(CodeComboTest, PlainComboKeepsItemDataAndAppendsWithoutClearing) {
    ComboBox c;
    for (int pass = 0; pass < 2; ++pass) {   // loading twice lists every entry twice
        c.AddItem("Maple");
        c.setItemData(c.NewIndex(), 12);
        c.AddItem("");
        c.setItemData(c.NewIndex(), 0);
    }
    // NewIndex is the position of the last AddItem, so each setItemData lands on the entry just
    // added. After two passes, position 2 is the second "Maple" with data 12, and position 3 has
    // an empty caption.
    EXPECT_EQ(c.ListCount(), 4);
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.ItemData(2), 12);
    EXPECT_EQ(c.List(3), "");
    EXPECT_THROW(c.ItemData(4), basic::Error);
}

TEST_F(CodeComboTest, PlainSortedComboPlacesEntriesAndNewIndexFollows) {
    ComboBox c;
    // With Sorted set, an added entry goes to its sorted place and NewIndex reports that place, so
    // data follows its entry: "pine" starts at index 0 and ends at 2 still holding 3.
    c.setSorted(true);
    c.AddItem("pine");
    c.setItemData(c.NewIndex(), 3);
    c.AddItem("Birch");
    c.setItemData(c.NewIndex(), 1);
    c.AddItem("maple");
    c.setItemData(c.NewIndex(), 2);
    EXPECT_EQ(c.List(0), "Birch");
    EXPECT_EQ(c.List(1), "maple");
    EXPECT_EQ(c.List(2), "pine");
    EXPECT_EQ(c.ItemData(0), 1);
    EXPECT_EQ(c.ItemData(1), 2);
    EXPECT_EQ(c.ItemData(2), 3);
}

TEST_F(CodeComboTest, PlainComboClickFromCodeAndUser) {
    ComboBox c;
    c.AddItem("a");
    c.AddItem("b");
    int clicks = 0;
    QObject::connect(&c, &ComboBox::Click, [&] { ++clicks; });
    // setListIndex from code raises Click just as a user's key does. -1 clears the choice and the
    // text, and 2 is past the last index of the two entries, so it throws.
    c.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(c.Text(), "b");
    // The control must be shown for the key press to reach it.
    c.show();
    key(&c, Qt::Key_Up);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(c.ListIndex(), 0);
    c.setListIndex(-1);
    EXPECT_EQ(c.Text(), "");
    EXPECT_THROW(c.setListIndex(2), basic::Error);
}

}  // namespace
