/*
 * Drives controls of the controls library through their public calls, simulated key presses and
 * mouse clicks. Each test in the ControlsTest fixture starts from a fresh form with a vertical
 * layout made in SetUp. Tests that need painting, key input or focus add their control to that
 * layout and call Show first. Lambdas connected to the controls' signals catch the events, which
 * are compared as counts or ordered lists. Out-of-range keys and indexes are expected to throw
 * basic::Error.
 */
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QApplication>
#include <QPushButton>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TabStrip.h"
#include "platform/controls/Toolbar.h"
#include "platform/forms/Form.h"
#include "tests/support/WindowTest.h"

using namespace controls;

namespace {

class ControlsTest : public testsupport::WindowTest {
protected:
    // The base SetUp runs first. Form and layout are then new for each test, and widgets created
    // with form as their parent belong to it.
    void SetUp() override {
        WindowTest::SetUp();
        form = new forms::Form();
        layout = new QVBoxLayout(form);
    }
    forms::Form* form = nullptr;
    QVBoxLayout* layout = nullptr;
};

// ---- date picker

TEST_F(ControlsTest, DatePickerValueAndNoDateCheckBox) {
    auto* p = new DTPicker(form);
    layout->addWidget(p);
    basic::Date d = basic::DateSerial(2009, 3, 31);
    p->setValue(basic::Variant(d));
    EXPECT_EQ(p->Value(), basic::Variant(d));
    EXPECT_EQ(p->Text(), "3/31/2009");
    EXPECT_THROW(p->setValue(basic::Variant::Null()), basic::Error);   // no check box: Null is refused
    EXPECT_EQ(p->Value(), basic::Variant(d));
    // Only after CheckBox is set is Null accepted. It disables the editor rather than emptying it.
    p->setCheckBox(true);
    p->setValue(basic::Variant::Null());
    EXPECT_TRUE(p->Value().isNull());
    EXPECT_FALSE(p->editor()->isEnabled());
    EXPECT_EQ(p->date(), d);   // the date stays behind the cleared box
    // A string value is parsed as a date before it is stored.
    p->setValue(basic::Variant("12/1/2008"));
    EXPECT_EQ(p->Value(), basic::Variant(basic::DateSerial(2008, 12, 1)));
}

TEST_F(ControlsTest, DatePickerFormats) {
    auto* p = new DTPicker(form);
    // Text follows the display format while Value keeps the full date and time. The default format
    // shows month/day/year with no time, "yyyy" shows only the year, and tt gives AM or PM on a
    // 12-hour clock, so 15:30 shows as 03:30 PM.
    p->setValue(basic::Variant(basic::Date::fromParts(2010, 7, 4, 15, 30, 0)));
    EXPECT_EQ(p->Text(), "7/4/2010");
    p->setCustomFormat("yyyy");
    EXPECT_EQ(p->Text(), "2010");
    p->setCustomFormat("MM/dd/yyyy hh:mm tt");
    EXPECT_EQ(p->Text(), "07/04/2010 03:30 PM");
    EXPECT_EQ(p->Value(), basic::Variant(basic::Date::fromParts(2010, 7, 4, 15, 30, 0)));
    // QtDatePattern returns this pattern, which has no tt, as it stands.
    EXPECT_EQ(QtDatePattern("M/d/yy H:mm"), "M/d/yy H:mm");
}

TEST_F(ControlsTest, DatePickerChangeEvents) {
    auto* p = new DTPicker(form);
    layout->addWidget(p);
    int changes = 0;
    QObject::connect(p, &DTPicker::Change, [&] { ++changes; });
    // Setting the value from code raises Change too. Then, with the year section selected in the
    // shown editor, Key_Up moves the year up by one and raises a second Change.
    p->setValue(basic::Variant(basic::DateSerial(2009, 1, 1)));
    EXPECT_EQ(changes, 1);
    form->Show();
    p->editor()->setFocus();
    p->editor()->setSelectedSection(QDateTimeEdit::YearSection);
    key(p->editor(), Qt::Key_Up);
    EXPECT_EQ(p->Value(), basic::Variant(basic::DateSerial(2010, 1, 1)));
    EXPECT_EQ(changes, 2);
}

// ---- tab strip

TEST_F(ControlsTest, TabStripTabsMadeAtRunTime) {
    auto* tabs = new TabStrip(form);
    layout->addWidget(tabs);
    std::vector<std::string> events;
    bool refuse = false;
    QObject::connect(tabs, &TabStrip::BeforeClick, [&](bool& cancel) {
        events.push_back("before " + tabs->SelectedKey());
        cancel = refuse;
    });
    QObject::connect(tabs, &TabStrip::Click, [&] { events.push_back("click " + tabs->SelectedKey()); });
    // AddTab returns a 1-based index and refuses a key that is already present.
    EXPECT_EQ(tabs->AddTab("Sales", "Sales"), 1);
    EXPECT_EQ(tabs->AddTab("P12", "OSB 7/16"), 2);
    EXPECT_EQ(tabs->SelectedIndex(), 1);
    EXPECT_THROW(tabs->AddTab("Sales", "again"), basic::Error);
    form->Show();
    // Qt's tabRect uses 0-based positions, so tabRect(1) is the second tab, with key P12.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    EXPECT_EQ(tabs->SelectedKey(), "P12");
    refuse = true;
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    EXPECT_EQ(tabs->SelectedKey(), "P12");
    tabs->setSelectedIndex(1);   // code: Click only
    // BeforeClick runs before the change, so SelectedKey still names the old tab. The user's click
    // to P12 logs "before Sales" and then "click P12". The refused click logs only "before P12".
    // setSelectedIndex(1) selects the first tab, Sales, and logs only "click Sales".
    EXPECT_EQ(events, (std::vector<std::string>{"before Sales", "click P12", "before P12", "click Sales"}));
    // FindKey returns the same 1-based index that AddTab gave P12.
    EXPECT_EQ(tabs->FindKey("P12"), 2);
    tabs->ClearTabs();
    EXPECT_EQ(tabs->TabCount(), 0);
}

// ---- status bar and progress bar

TEST_F(ControlsTest, StatusBarKeyedPanelsWithToolTips) {
    auto* bar = new StatusBar(form);
    layout->addWidget(bar);
    // AddPanel takes a key, a text and a width in twips, and an empty key gives an unnamed panel.
    // Panels are found by key or by 1-based index, so panel(2) is DBMode and panel(4) is past the
    // three panels. A key used twice throws.
    bar->AddPanel("", "", 3000);
    bar->AddPanel("DBMode", "Production", 2000)->setToolTipText("Database mode");
    bar->AddPanel("Version", "1.0.0");
    EXPECT_EQ(bar->PanelCount(), 3);
    EXPECT_EQ(bar->panel("DBMode")->Text(), "Production");
    EXPECT_EQ(bar->panel(2)->toolTip(), "Database mode");
    bar->panel(1)->setText("Records: 12 Total Sales: $1,234.00");
    EXPECT_EQ(bar->panel(1)->Text(), "Records: 12 Total Sales: $1,234.00");
    EXPECT_THROW(bar->panel("Nope"), basic::Error);
    EXPECT_THROW(bar->panel(4), basic::Error);
    EXPECT_THROW(bar->AddPanel("Version"), basic::Error);
    form->Show();
    // The width is checked after Show, once the layout has applied it, and is converted from twips
    // with TwipsToPixels.
    EXPECT_EQ(bar->panel(2)->width(), forms::TwipsToPixels(2000));
}

TEST_F(ControlsTest, ProgressBarDockedOverAPanel) {
    auto* bar = new StatusBar(form);
    layout->addWidget(bar);
    StatusPanel* p = bar->AddPanel("", "", 3000);
    auto* progress = new ProgressBar(form);
    progress->hide();
    p->setBevel(StatusPanel::sbrNoBevel);
    // Dock makes the panel the progress bar's parent and shows the bar even though it was hidden,
    // placing it inside the panel's rectangle.
    p->Dock(progress);
    form->Show();
    EXPECT_EQ(progress->parentWidget(), p);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(p->rect().contains(progress->geometry()));
}

struct ProgressCase {
    float min, max, value;
    float expectValue;
    int expectShown;   // of 10000
};

// Value returns the clamped float, while value() is the shown position on a fixed 0 to 10000
// scale: (value - min) / (max - min) * 10000 as a whole number. With 0..3 and value 1 that is
// 3333.33, shown as 3333. A value of 25 in 10..20 is held at 20 and shown as 10000, 5 is held at
// 10 and shown as 0, and the empty 0..0 range shows 0.
TEST_F(ControlsTest, ProgressBarFloatRangeHoldsValuesInside) {
    std::vector<ProgressCase> cases{
        {0, 100, 50, 50, 5000},
        {0, 3, 1, 1, 3333},
        {10, 20, 25, 20, 10000},   // past the maximum: a full bar, no failure
        {10, 20, 5, 10, 0},
        {0, 0, 0, 0, 0},
        {0, 1000.5f, 1000.5f, 1000.5f, 10000},
    };
    for (const auto& c : cases) {
        ProgressBar b;
        b.setMax(c.max);
        b.setMin(c.min);
        b.setValue(c.value);
        EXPECT_FLOAT_EQ(b.Value(), c.expectValue);
        EXPECT_EQ(b.value(), c.expectShown);
    }
    ProgressBar b;
    b.setValue(80);
    b.setMax(40);   // a lower maximum pulls the value down
    EXPECT_FLOAT_EQ(b.Value(), 40);
}

// ---- toolbar

TEST_F(ControlsTest, ToolbarButtonsByKeyDispatchTheirKey) {
    auto* cool = new CoolBar(form);
    auto* tb = new Toolbar(form);
    cool->AddBand(tb);
    layout->addWidget(cool);
    tb->setImageList(&ImageList::Standard());
    // AddButton takes a key, a caption, a tool tip and an image key from the image list;
    // ButtonClick passes the key of the button pressed.
    tb->AddButton("Save", "Save", "Save changes", "Open");
    tb->AddSeparator();
    tb->AddButton("Delete", "Delete", "Delete the record");
    std::vector<std::string> keys;
    QObject::connect(tb, &Toolbar::ButtonClick, [&](const std::string& k) { keys.push_back(k); });
    form->Show();
    // widgetForAction gives the QToolButton that Qt made for the action, so the click is a real
    // mouse press on it.
    auto* w = qobject_cast<QToolButton*>(tb->widgetForAction(tb->button("Delete")));
    ASSERT_NE(w, nullptr);
    click(w);
    EXPECT_EQ(keys, std::vector<std::string>{"Delete"});
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
    tb->button("Delete")->setVisible(false);
    // Hiding the action reaches its widget only after pending events run.
    testsupport::ProcessEvents();
    EXPECT_FALSE(w->isVisible());
    // button(n) counts from 1 and the separator takes a place: 1 is Save, 2 the separator, 3
    // Delete, and 4 is past the end.
    tb->button(1)->setEnabled(false);
    EXPECT_FALSE(tb->button("Save")->isEnabled());
    EXPECT_TRUE(tb->button(2)->isSeparator());
    EXPECT_EQ(tb->button(3)->toolTip(), "Delete the record");
    EXPECT_FALSE(tb->button("Save")->icon().isNull());
    EXPECT_THROW(tb->button("Print"), basic::Error);
    EXPECT_THROW(tb->button(4), basic::Error);
}

namespace {
// How far apart two renderings of a button are: the mean difference of their pixels' grey
// level, 0 to 255.
double Apart(const QImage& a, const QImage& b) {
    // Both images must be the same size, which the caller asserts; the sum runs over a's pixels.
    // For example, if every pixel differs by 10 grey levels the result is 10, above the 4.0
    // threshold used below.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}
}  // namespace

TEST_F(ControlsTest, EnabledAndDisabledToolbarButtonsLookPlainlyDifferent) {
    auto* cool = new CoolBar(form);
    auto* tb = new Toolbar(form);
    cool->AddBand(tb);
    layout->addWidget(cool);
    tb->setImageList(&ImageList::Standard());
    for (const char* key : {"New", "Save", "Delete", "Percent"}) tb->AddButton(key, "", key, key);
    tb->AddButton("EditAddress", "Edit Address", "Edit Address");
    form->Show();
    testsupport::ProcessEvents();
    for (const char* key : {"New", "Save", "Delete", "Percent", "EditAddress"}) {
        SCOPED_TRACE(key);
        QWidget* button = tb->widgetForAction(tb->button(key));
        // Each button is grabbed while enabled, then again after it is disabled and events are
        // processed, so the repaint is in the second image. The mean grey difference must exceed 4
        // out of 255.
        const QImage enabled = button->grab().toImage();
        tb->button(key)->setEnabled(false);
        testsupport::ProcessEvents();
        const QImage disabled = button->grab().toImage();
        ASSERT_EQ(enabled.size(), disabled.size());
        EXPECT_GT(Apart(enabled, disabled), 4.0);
    }
    // A button with only an image is about as wide as its image, so hover frames keep apart.
    QWidget* save = tb->widgetForAction(tb->button("Save"));
    QWidget* remove = tb->widgetForAction(tb->button("Delete"));
    // The width allows 12 pixels of slack over the icon. Delete follows Save, so the gap from
    // Save's right edge to Delete's left edge must be at least 2 pixels.
    EXPECT_LE(save->width(), tb->iconSize().width() + 12);
    EXPECT_GE(remove->x() - (save->x() + save->width()), 2);
}

// ---- check box, option button, text box, control arrays

TEST_F(ControlsTest, CheckBoxClickRunsWhenCodeSetsTheValue) {
    auto* chk = new CheckBox("Active", form);
    int clicks = 0;
    QObject::connect(chk, &CheckBox::Click, [&] { ++clicks; });
    chk->setValue(1);
    EXPECT_EQ(chk->Value(), 1);
    EXPECT_EQ(clicks, 1);
    chk->setValue(1);   // no change, no click
    EXPECT_EQ(clicks, 1);
    chk->hide();
    chk->setValue(0);   // hidden boxes keep working
    EXPECT_EQ(chk->Value(), 0);
    EXPECT_EQ(clicks, 2);
    // Putting the caption on the left is done by mirroring the widget's layout direction.
    chk->setCaptionLeft(true);
    EXPECT_EQ(chk->layoutDirection(), Qt::RightToLeft);
}

TEST_F(ControlsTest, OptionButtonsInAFrameAndADisabledOptionShownChosen) {
    auto* frame = new QGroupBox("Sort by", form);
    auto* box = new QVBoxLayout(frame);
    ControlArray<OptionButton> optSorts;
    std::vector<int> clicked;
    for (int i = 0; i < 4; ++i) {
        auto* o = new OptionButton(QString("Sort %1").arg(i), frame);
        box->addWidget(o);
        optSorts.Add(i, o);
        QObject::connect(o, &OptionButton::Click, [&clicked, i] { clicked.push_back(i); });
    }
    // Option buttons sharing the frame exclude each other, so choosing 0 clears 2. Click fires for
    // each choice made from code. Code may choose a disabled option, which then reads as chosen,
    // so clicked records 2, 0, 3.
    optSorts[2]->setValue(true);
    optSorts[0]->setValue(true);
    EXPECT_FALSE(optSorts[2]->Value());
    optSorts[3]->setEnabled(false);
    optSorts[3]->setValue(true);
    EXPECT_TRUE(optSorts[3]->Value());
    EXPECT_EQ(clicked, (std::vector<int>{2, 0, 3}));
}

TEST_F(ControlsTest, ControlArraysMayHaveGaps) {
    // Indexes are the keys given to Add, not positions: LBound and UBound are the lowest and
    // highest, Count is the number of members, and an index inside the bounds with no member
    // throws with number 340.
    ControlArray<QLabel> Option1;
    QLabel a, b;
    Option1.Add(1, &a);
    Option1.Add(4, &b);
    EXPECT_EQ(Option1[4], &b);
    EXPECT_EQ(Option1.Count(), 2);
    EXPECT_EQ(Option1.LBound(), 1);
    EXPECT_EQ(Option1.UBound(), 4);
    EXPECT_EQ(Option1.Indices(), (std::vector<int>{1, 4}));
    try {
        Option1[2];
        ADD_FAILURE();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), 340);
    }
}

TEST_F(ControlsTest, TextBoxKeyPressFiltersAndChangesTypedCharacters) {
    auto* txtState = new TextBox(form);
    auto* txtNumber = new TextBox(form);
    layout->addWidget(txtState);
    layout->addWidget(txtNumber);
    txtState->setMaxLength(2);
    // KeyPress passes the character code by reference, and the handler may replace it (here lower
    // case to upper) or set it to 0 to drop it. The number box keeps only backspace, code 8, and
    // digits.
    QObject::connect(txtState, &TextBox::KeyPress, [](int& k) {
        if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
    });
    QObject::connect(txtNumber, &TextBox::KeyPress, [](int& k) {
        if (k != 8 && (k < '0' || k > '9')) k = 0;
    });
    form->Show();
    // MaxLength 2 stops the third character, so "gax" becomes "GA" after upper-casing; "1a2.3"
    // loses the letter and the dot to give "123".
    type(txtState, "gax");
    EXPECT_EQ(txtState->Text(), "GA");
    type(txtNumber, "1a2.3");
    EXPECT_EQ(txtNumber->Text(), "123");
    key(txtNumber, Qt::Key_Backspace);
    EXPECT_EQ(txtNumber->Text(), "12");
    txtNumber->setText("4x5");   // code and paste are not filtered
    EXPECT_EQ(txtNumber->Text(), "4x5");
    EXPECT_EQ(txtState->MaxLength(), 2);
    // MaxLength 0 is accepted and read back as 0.
    txtState->setMaxLength(0);
    EXPECT_EQ(txtState->MaxLength(), 0);
}

TEST_F(ControlsTest, LockedTextBoxRefusesTypingButCodeCanWrite) {
    auto* t = new TextBox(form);
    layout->addWidget(t);
    int changes = 0;
    QObject::connect(t, &TextBox::Change, [&] { ++changes; });
    // Locked blocks only typing; setText still writes and raises Change once.
    t->setLocked(true);
    form->Show();
    type(t, "abc");
    EXPECT_EQ(t->Text(), "");
    t->setText("set by code");
    EXPECT_EQ(t->Text(), "set by code");
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, MultiLineTextBoxTakesLinesAndLocks) {
    auto* notes = new MultiLineTextBox(form);
    layout->addWidget(notes);
    int changes = 0;
    QObject::connect(notes, &MultiLineTextBox::Change, [&] { ++changes; });
    form->Show();
    type(notes, "first");
    key(notes, Qt::Key_Return);
    type(notes, "second");
    EXPECT_EQ(notes->Text(), "first\nsecond");
    // Change fires for each typed character and for Return: 5 + 1 + 6 = 12. Typing while locked
    // adds none, and setText adds one, for 13.
    EXPECT_EQ(changes, 12);
    notes->setLocked(true);
    type(notes, "x");
    EXPECT_EQ(notes->Text(), "first\nsecond");
    notes->setText("by code");
    EXPECT_EQ(notes->Text(), "by code");
    EXPECT_EQ(changes, 13);
}

TEST_F(ControlsTest, ValidateCancelKeepsTheFocusAndLostFocusFollowsAnAcceptedLeave) {
    auto* percent = new TextBox(form);
    auto* picker = new DTPicker(form);
    auto* cancel = new QPushButton("Cancel", form);
    layout->addWidget(percent);
    layout->addWidget(picker);
    layout->addWidget(cancel);
    // Cancel is marked to cause no validation, so leaving a control toward it skips Validate.
    SetCausesValidation(cancel, false);
    form->Show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    std::vector<std::string> events;
    QObject::connect(percent, &TextBox::Validate, [&](bool& c) {
        events.push_back("validate " + percent->Text());
        // cancel is true unless the text is exactly 50, so 150 is refused.
        c = percent->Text() != "50";
    });
    QObject::connect(percent, &TextBox::LostFocus, [&] { events.push_back("lost"); });
    QObject::connect(picker, &DTPicker::Validate, [&](bool&) { events.push_back("picker validate"); });
    percent->setFocus(Qt::OtherFocusReason);
    percent->setText("150");
    picker->setFocus(Qt::TabFocusReason);
    // A refused leave raises no LostFocus and puts the focus back on percent. The accepted 50
    // raises Validate and then LostFocus only when the picker loses the focus, and the picker's
    // own Validate never runs because its leave goes to Cancel.
    EXPECT_EQ(events, (std::vector<std::string>{"validate 150"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return percent->hasFocus(); })) << "the refused value did not get the focus back";
    percent->setText("50");
    picker->setFocus(Qt::TabFocusReason);
    // The picker's focus sits in its inner editor widget.
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker->editor()->hasFocus(); }));
    testsupport::ProcessEvents();   // nothing waiting may take the focus back
    EXPECT_TRUE(picker->editor()->hasFocus());
    cancel->setFocus(Qt::MouseFocusReason);   // Cancel causes no validation
    EXPECT_TRUE(QTest::qWaitFor([&] { return cancel->hasFocus(); }));
    testsupport::ProcessEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"validate 150", "validate 50", "lost"}));
}

TEST_F(ControlsTest, ControlsMadeAtRunTime) {
    // Tabs each with a borderless frame and a list, made while the window runs.
    auto* pages = new QTabWidget(form);
    layout->addWidget(pages);
    form->Show();
    ControlArray<QFrame> fra;
    ControlArray<ListBox> lst;
    for (int i = 1; i <= 3; ++i) {
        // Frames are made without a parent; addTab gives them the tab widget as parent.
        auto* f = new QFrame();
        f->setFrameShape(QFrame::NoFrame);
        auto* l = new ListBox(f);
        (new QVBoxLayout(f))->addWidget(l);
        l->AddItem("entry " + std::to_string(i));
        fra.Add(i, f);
        lst.Add(i, l);
        pages->addTab(f, QString("Product %1").arg(i));
    }
    // Index 2 is Qt's third page, which holds lst[3], since these control array indexes start at
    // 1.
    pages->setCurrentIndex(2);
    EXPECT_TRUE(lst[3]->isVisible());
    EXPECT_FALSE(lst[1]->isVisible());
    EXPECT_EQ(lst[2]->List(0), "entry 2");
}

}  // namespace
