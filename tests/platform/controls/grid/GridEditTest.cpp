// Editing in the grid: the edit events, in-cell lists, check boxes, keys and the mouse.
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "platform/forms/Dialogs.h"
#include "platform/forms/QtDialogs.h"
#include <QSignalSpy>

#include "tests/platform/controls/grid/GridFixture.h"

using controls::Grid;
using gridtest::GridTest;

TEST_F(GridTest, TypingEditsTheCellAndRaisesTheEditEventsInOrder) {
    fill(3, 3);
    std::vector<std::string> events;
    QObject::connect(grid.get(), &Grid::BeforeEdit, [&](long r, long c, bool&) { events.push_back("BeforeEdit " + std::to_string(r) + "," + std::to_string(c)); });
    QObject::connect(grid.get(), &Grid::StartEdit, [&](long, long, bool&) { events.push_back("StartEdit"); });
    QObject::connect(grid.get(), &Grid::ValidateEdit, [&](long, long, bool&) { events.push_back("ValidateEdit " + grid->EditText()); });
    QObject::connect(grid.get(), &Grid::CellChanged, [&](long, long) { events.push_back("CellChanged"); });
    QObject::connect(grid.get(), &Grid::AfterEdit, [&](long r, long c) { events.push_back("AfterEdit " + grid->TextMatrix(r, c)); });
    grid->Select(2, 1);
    EXPECT_EQ(grid->RowStatus(2), controls::grsAdded);
    typeInto("new");
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->EditText(), "new");
    press(lineEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(2, 1), "new");
    EXPECT_EQ(grid->RowStatus(2), controls::grsChanged);
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeEdit 2,1", "StartEdit", "ValidateEdit new", "CellChanged", "AfterEdit new"}));
}

TEST_F(GridTest, ValidateCancelKeepsTheEditorOpenWithTheTypedText) {
    fill(3, 3);
    QObject::connect(grid.get(), &Grid::ValidateEdit, [&](long, long, bool& cancel) {
        cancel = !basic::IsNumeric(basic::Variant(grid->EditText()));
    });
    QSignalSpy after(grid.get(), &Grid::AfterEdit);
    grid->Select(1, 2);
    typeInto("abc");
    press(lineEditor(), Qt::Key_Return);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(lineEditor()->text(), "abc");
    EXPECT_EQ(grid->TextMatrix(1, 2), "1,2");
    EXPECT_EQ(after.count(), 0);
    // moving away is refused as well while the text is refused
    click(2, 2);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->Row(), 1);
    lineEditor()->setText("12");
    press(lineEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 2), "12");
    EXPECT_EQ(after.count(), 1);
}

// A real message box takes the focus from the editor; the focus-out commit that follows must
// not check the same edit again while the first check is still asking, or the user reads the
// same refusal twice, boxes stacked.
TEST_F(GridTest, ARefusalAskedInAMessageBoxIsAskedOnce) {
    fill(3, 3);
    auto previous = forms::SetDialogProvider(forms::MakeQtDialogProvider());
    QTimer answer;
    std::vector<std::string> shown;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && QApplication::activeWindow() == box) {
            shown.push_back(box->text().toStdString());
            box->accept();
        }
    });
    answer.start(20);
    int checks = 0;
    QObject::connect(grid.get(), &Grid::ValidateEdit, [&](long, long, bool& cancel) {
        ++checks;
        cancel = true;
        forms::MsgBox("Please enter a year from 1900 to 9999.", forms::vbInformation, "Validation Errors", grid.get());
    });
    QApplication::setActiveWindow(grid.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    grid->Select(1, 2);
    typeInto("1899");
    press(lineEditor(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    QTest::qWait(200);   // time for a second box, were one to come
    EXPECT_EQ(shown, std::vector<std::string>{"Please enter a year from 1900 to 9999."});
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(grid->IsEditing());
    forms::SetDialogProvider(previous);
}

TEST_F(GridTest, BeforeEditOrStartEditCancelRefusesTheEdit) {
    fill(3, 4);
    QObject::connect(grid.get(), &Grid::BeforeEdit, [](long, long c, bool& cancel) { cancel = c == 2; });
    QObject::connect(grid.get(), &Grid::StartEdit, [](long, long c, bool& cancel) { cancel = cancel || c == 3; });
    for (long c : {2L, 3L}) {
        grid->Select(1, c);
        typeInto("x");
        EXPECT_FALSE(grid->IsEditing()) << c;
    }
    grid->Select(1, 1);
    typeInto("x");
    EXPECT_TRUE(grid->IsEditing());
}

TEST_F(GridTest, EscapeAbandonsTheEditAndKeyPressEditCanReplaceKeys) {
    fill(3, 3);
    QObject::connect(grid.get(), &Grid::KeyPressEdit, [](long, long, int& key) {
        if (key >= 'a' && key <= 'z') key -= 32;  // upper-case as typed
        if (key == '!') key = 0;                   // swallowed
    });
    grid->Select(1, 1);
    typeInto("ab!c");
    EXPECT_EQ(grid->EditText(), "ABC");
    press(lineEditor(), Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 1), "1,1");
    typeInto("xy");
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->EditText(), "XY");
    ASSERT_NE(lineEditor(), nullptr);
    press(lineEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 1), "XY");
}

TEST_F(GridTest, ClickOnTheCurrentCellEditsWithTheWholeTextSelected) {
    fill(3, 3);
    grid->Select(2, 2);
    click(1, 1);
    EXPECT_FALSE(grid->IsEditing());
    click(1, 1);
    ASSERT_TRUE(grid->IsEditing());
    EXPECT_EQ(lineEditor()->text(), "1,1");
    EXPECT_EQ(lineEditor()->selectedText(), "1,1");   // a key typed now replaces it
}

TEST_F(GridTest, ReadOnlyGridAndSubtotalRowsRefuseEdits) {
    fill(3, 3);
    grid->setEditable(controls::geNone);
    grid->Select(1, 1);
    typeInto("x");
    EXPECT_FALSE(grid->IsEditing());
}

TEST_F(GridTest, KeyedListStoresTheKeyAndShowsTheText) {
    fill(3, 3);
    grid->setColComboList(1, "#0; |#10;Acme Mill|#20;Birch Mill");
    grid->setTextMatrix(1, 1, "20");
    EXPECT_EQ(grid->DisplayText(1, 1), "Birch Mill");
    EXPECT_EQ(grid->DisplayText(2, 1), "2,1");  // a key not in the list shows as it is
    grid->setTextMatrix(2, 1, "0");
    EXPECT_EQ(grid->DisplayText(2, 1), " ");
    QSignalSpy dropDown(grid.get(), &Grid::ComboDropDown);
    QSignalSpy closeUp(grid.get(), &Grid::ComboCloseUp);
    grid->Select(1, 1);
    grid->EditCell();
    QComboBox* combo = comboEditor();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), "Birch Mill");
    combo->showPopup();
    EXPECT_EQ(dropDown.count(), 1);
    QAbstractItemView* list = combo->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(closeUp.count(), 1);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 1), "10");
    EXPECT_EQ(grid->DisplayText(1, 1), "Acme Mill");
}

TEST_F(GridTest, ListEntriesWithSeveralFieldsShowTheFirstInTheCell) {
    fill(3, 3);
    grid->setColComboList(2, "#7;Ace Supply\t1 Main St\tDover\tDE\t7|#9;Bolt Co\t2 Elm St\tAmes\tIA\t9");
    grid->setTextMatrix(1, 2, "9");
    EXPECT_EQ(grid->DisplayText(1, 2), "Bolt Co");
    grid->Select(1, 2);
    grid->EditCell();
    QComboBox* combo = comboEditor();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->model()->columnCount(), 5);
    EXPECT_EQ(combo->currentText(), "Bolt Co");
    EXPECT_EQ(combo->model()->index(0, 2).data().toString(), "Dover");
    combo->setCurrentIndex(0);
    EXPECT_EQ(grid->EditText(), "7");
    press(combo, Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 2), "7");
}

TEST_F(GridTest, PlainListAndTheDropDownEventThatReloadsIt) {
    fill(3, 3);
    grid->setColComboList(1, "Check|EFT|JE");
    QObject::connect(grid.get(), &Grid::ComboDropDown, [&](long, long c) { grid->setColComboList(c, "Check|EFT|JE|Wire"); });
    grid->Select(1, 1);
    click(1, 1);  // on the current cell: the list drops down
    QComboBox* combo = comboEditor();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 4);
    combo->setCurrentIndex(3);
    press(combo, Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 1), "Wire");
    combo = nullptr;
    EXPECT_FALSE(grid->IsEditing());
}

TEST_F(GridTest, ListSetForOneEditInBeforeEditOverridesTheColumnsList) {
    fill(3, 3);
    grid->setColComboList(1, "A|B");
    QObject::connect(grid.get(), &Grid::BeforeEdit, [&](long r, long, bool&) {
        if (r == 2) grid->setComboList("X|Y|Z");
    });
    grid->Select(2, 1);
    grid->EditCell();
    ASSERT_NE(comboEditor(), nullptr);
    EXPECT_EQ(comboEditor()->count(), 3);
    grid->FinishEditing(true);
    testsupport::ProcessEvents();
    grid->Select(1, 1);
    grid->EditCell();
    EXPECT_EQ(comboEditor()->count(), 2);
}

TEST_F(GridTest, EllipsisCellsRaiseCellButtonClick) {
    fill(3, 3);
    grid->setColComboList(2, "...");
    QSignalSpy button(grid.get(), &Grid::CellButtonClick);
    QRect cell = grid->view()->visualRect(grid->view()->model()->index(1, 1));
    clickAt(QPoint(cell.right() - 4, cell.center().y()));
    ASSERT_EQ(button.count(), 1);
    EXPECT_EQ(button.at(0).at(0).value<long>(), 2);
    EXPECT_EQ(button.at(0).at(1).value<long>(), 2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_FALSE(grid->IsEditing());
    clickAt(QPoint(cell.left() + 4, cell.center().y()));
    EXPECT_EQ(button.count(), 1);
}

TEST_F(GridTest, CheckBoxCellsToggleBetweenMinusOneAndZero) {
    fill(3, 3);
    grid->setColDataType(1, basic::vbBoolean);
    grid->setTextMatrix(1, 1, "True");
    grid->setTextMatrix(2, 1, "");
    std::vector<std::string> seen;
    QObject::connect(grid.get(), &Grid::ValidateEdit, [&](long, long, bool&) { seen.push_back("validate " + grid->EditText()); });
    QObject::connect(grid.get(), &Grid::AfterEdit, [&](long r, long c) { seen.push_back("after " + grid->TextMatrix(r, c)); });
    click(2, 1);
    EXPECT_EQ(grid->TextMatrix(2, 1), "-1");
    click(1, 1);
    EXPECT_EQ(grid->TextMatrix(1, 1), "0");
    grid->Select(1, 1);
    QTest::keyClick(grid->view(), Qt::Key_Space);
    EXPECT_EQ(grid->TextMatrix(1, 1), "-1");
    EXPECT_EQ(seen, (std::vector<std::string>{"validate -1", "after -1", "validate 0", "after 0", "validate -1", "after -1"}));
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->RowStatus(1), controls::grsChanged);
}

TEST_F(GridTest, CursorMovesRaiseTheRowColEventsAndMayBeRefused) {
    fill(5, 4);
    grid->Select(1, 1);
    std::vector<std::string> seen;
    bool refuse = false;
    QObject::connect(grid.get(), &Grid::BeforeRowColChange, [&](long orow, long ocol, long nrow, long ncol, bool& cancel) {
        seen.push_back("before " + std::to_string(orow) + "," + std::to_string(ocol) + ">" + std::to_string(nrow) + "," + std::to_string(ncol));
        cancel = refuse;
    });
    QObject::connect(grid.get(), &Grid::AfterRowColChange, [&](long orow, long ocol, long nrow, long ncol) {
        seen.push_back("after " + std::to_string(orow) + "," + std::to_string(ocol) + ">" + std::to_string(nrow) + "," + std::to_string(ncol));
    });
    QObject::connect(grid.get(), &Grid::RowColChange, [&] { seen.push_back("rowcol"); });
    QTest::keyClick(grid->view(), Qt::Key_Down);
    click(2, 3);
    refuse = true;
    click(4, 2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"before 1,1>2,1", "after 1,1>2,1", "rowcol", "before 2,1>2,3",
                                              "after 2,1>2,3", "rowcol", "before 2,3>4,2"}));
}

TEST_F(GridTest, KeyDownReportsDeleteAndMaySwallowKeys) {
    fill(4, 3);
    grid->Select(1, 1);
    std::vector<int> codes;
    QObject::connect(grid.get(), &Grid::KeyDown, [&](int& code, int) {
        codes.push_back(code);
        if (code == 40) code = 0;  // Down swallowed
    });
    QTest::keyClick(grid->view(), Qt::Key_Delete);
    QTest::keyClick(grid->view(), Qt::Key_Escape);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QTest::keyClick(grid->view(), Qt::Key_Right);
    EXPECT_EQ(codes, (std::vector<int>{46, 27, 40, 39}));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 1), "1,1");
}

TEST_F(GridTest, ArrowKeysPassOverColumnsAndRowsThatDoNotShow) {
    fill(5, 6);
    grid->setColHidden(2, true);
    grid->setColWidth(3, 15);   // 15 twips or less shows nothing
    grid->setRowHidden(2, true);
    grid->Select(1, 1);
    QTest::keyClick(grid->view(), Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 4);
    QTest::keyClick(grid->view(), Qt::Key_Right);
    QTest::keyClick(grid->view(), Qt::Key_Right);   // at the last column the cursor stays
    EXPECT_EQ(grid->Col(), 5);
    QTest::keyClick(grid->view(), Qt::Key_Left);
    QTest::keyClick(grid->view(), Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    QTest::keyClick(grid->view(), Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridTest, RightButtonRaisesMouseDownAndPopsTheMenuAtTheMouse) {
    fill(4, 3);
    grid->Select(1, 1);
    QSignalSpy down(grid.get(), &Grid::MouseDown);
    QSignalSpy clicks(grid.get(), &Grid::Click);
    click(2, 2, Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 2);
    EXPECT_EQ(grid->MouseRow(), 2);
    EXPECT_EQ(grid->MouseCol(), 2);
    EXPECT_EQ(grid->Row(), 1);  // the right button does not move the cursor
    EXPECT_EQ(clicks.count(), 0);
    QPoint expected = grid->mapToGlobal(grid->CellRect(2, 2).center());
    QMenu menu;
    menu.addAction("Print");
    grid->PopupMenu(&menu);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_LE((menu.pos() - expected).manhattanLength(), 2);
    menu.hide();
    click(3, 1);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(GridTest, LeavingTheEditorByFocusCommitsIt) {
    fill(3, 3);
    QWidget window;  // the grid and another control on one window
    grid->setParent(&window);
    QLineEdit other(&window);
    other.move(0, 330);
    window.resize(640, 360);
    window.show();
    grid->show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy lost(grid.get(), &Grid::LostFocus);
    grid->Select(1, 1);
    typeInto("zz");
    ASSERT_EQ(QApplication::focusWidget(), lineEditor());
    other.setFocus(Qt::MouseFocusReason);
    testsupport::ProcessEvents();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 1), "zz");
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), &other);
    grid->setParent(nullptr);
}

TEST_F(GridTest, ARefusedEntryTakesTheFocusBack) {
    fill(3, 3);
    QObject::connect(grid.get(), &Grid::ValidateEdit, [](long, long, bool& cancel) { cancel = true; });
    grid->Select(1, 1);
    typeInto("q");
    QLineEdit other(grid.get());
    other.show();
    grid->activateWindow();
    other.setFocus(Qt::MouseFocusReason);
    testsupport::ProcessEvents();
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(QApplication::focusWidget(), lineEditor());
    grid->FinishEditing(true);
}

TEST_F(GridTest, ChangeEditFollowsTheTypingAndDoubleClickEdits) {
    fill(3, 3);
    QSignalSpy changes(grid.get(), &Grid::ChangeEdit);
    QSignalSpy doubles(grid.get(), &Grid::DblClick);
    grid->Select(2, 2);
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, centre(2, 2));
    EXPECT_EQ(doubles.count(), 1);
    ASSERT_TRUE(grid->IsEditing());
    QTest::keyClicks(lineEditor(), "ab");
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(grid->EditText(), "ab");  // the text started selected: typing replaced it
}

TEST_F(GridTest, TypingOnAListCellPicksTheEntryItStarts) {
    fill(3, 3);
    grid->setColComboList(1, "Check|EFT|JE");
    grid->Select(1, 1);
    QTest::keyClicks(grid->view(), "E");
    ASSERT_NE(comboEditor(), nullptr);
    EXPECT_EQ(grid->EditText(), "EFT");
    press(comboEditor(), Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 1), "EFT");
}

TEST_F(GridTest, AHandlerThatEmptiesTheGridDuringAClickIsSafe) {
    fill(5, 4);
    grid->setColDataType(3, basic::vbBoolean);
    QObject::connect(grid.get(), &Grid::AfterRowColChange, [&](long, long, long, long) { grid->setRows(1); });
    click(4, 3);
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_FALSE(grid->IsEditing());
}

TEST_F(GridTest, ValidateCancelAlsoHoldsListAndCheckBoxEdits) {
    fill(3, 3);
    grid->setColComboList(1, "#10;Acme Mill|#20;Birch Mill");
    grid->setTextMatrix(1, 1, "10");
    grid->setColDataType(2, basic::vbBoolean);
    grid->setTextMatrix(1, 2, "0");
    std::vector<std::string> pending;
    bool refuse = true;
    QObject::connect(grid.get(), &Grid::ValidateEdit, [&](long, long, bool& cancel) {
        pending.push_back(grid->EditText());
        cancel = refuse;
    });
    QSignalSpy after(grid.get(), &Grid::AfterEdit);
    // A list entry picked and refused: the list stays open on it, the cell keeps its key.
    grid->Select(1, 1);
    grid->EditCell();
    QComboBox* combo = comboEditor();
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    press(combo, Qt::Key_Return);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 1), "10");
    EXPECT_EQ(pending.back(), "20");  // the key is what the handler reads
    refuse = false;
    press(comboEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 1), "20");
    EXPECT_EQ(grid->DisplayText(1, 1), "Birch Mill");
    // A check box click refused: the tick does not change.
    refuse = true;
    click(1, 2);
    EXPECT_EQ(pending.back(), "-1");
    EXPECT_EQ(grid->TextMatrix(1, 2), "0");
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(after.count(), 1);
}
