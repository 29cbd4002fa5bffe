// The retirement years window and the projected volume windows: bound lists whose edits go to
// the database at once, the checks on typed years and volumes, insert and delete.
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "RetailerFixture.h"
#include "areas/customers/fRetailRetirement.h"
#include "areas/customers/fRetailVolume.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/controls/grid/GridParts.h"
#include "platform/forms/QtDialogs.h"
#include "platform/forms/Screen.h"
#include "support/Screenshot.h"

using namespace customertest;

class RetirementAndVolumeTest : public RetailerTest {
protected:
    // Types `text` into the cell as the user would; true when the grid took it.
    static bool typeInto(controls::Grid& grid, long row, long col, const std::string& text) {
        grid.Select(row, col);
        return grid.FillSelection(text) == 1;
    }
    static std::vector<std::string> rowsOf(const controls::Grid& grid, long lastCol) {
        std::vector<std::string> out;
        for (long r = grid.FixedRows(); r < grid.Rows(); ++r) {
            std::string line;
            for (long c = 1; c <= lastCol; ++c) line += (c > 1 ? "|" : "") + grid.TextMatrix(r, c);
            out.push_back(line);
        }
        return out;
    }
    // The grid's editor on the cell, with `text` typed into it and Enter pressed; nullptr when
    // the cell took no editor.
    static QLineEdit* enter(controls::Grid& grid, long row, long col, const std::string& text) {
        grid.Select(row, col);
        grid.EditCell();
        QLineEdit* editor = nullptr;
        for (auto* e : grid.view()->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        if (!editor) return nullptr;
        editor->setFocus();
        editor->setText(QString::fromStdString(text));
        QTest::keyClick(editor, Qt::Key_Return);
        return editor;
    }
    template <class W> W* loaded(int32_t regionID) {
        auto* w = new W();
        w->Load();
        w->setRetailerRegionID(regionID);
        w->Show();
        return w;
    }
};

TEST_F(RetirementAndVolumeTest, RetirementRowsAreInsertedTypedAndDeletedAtOnce) {
    run("INSERT INTO RetailerRetire (RetailerRegionID, StartYear, EndYear) VALUES (1, 2005, 2006)");
    run("INSERT INTO RetailerRetire (RetailerRegionID, StartYear, EndYear) VALUES (7, 2001, 2001)");
    auto* w = loaded<fRetailRetirement>(1);
    EXPECT_EQ(w->caption(), "Retirement");
    EXPECT_EQ(rowsOf(*w->grdRetire, 2), (std::vector<std::string>{"2005|2006"}));   // not Bolt Supply's
    EXPECT_TRUE(w->grdRetire->ColHidden(3));
    EXPECT_TRUE(w->grdRetire->ColHidden(4));
    click(w->cmdInsert);
    click(w->cmdInsert);
    EXPECT_EQ(rowsOf(*w->grdRetire, 2), (std::vector<std::string>{"|", "|", "2005|2006"}));   // empty rows first
    EXPECT_TRUE(typeInto(*w->grdRetire, 1, 1, "2010"));
    EXPECT_TRUE(typeInto(*w->grdRetire, 1, 2, "2012"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRetire WHERE RetailerRegionID = 1 AND StartYear = 2010 AND EndYear = 2012"), 1);

    // Refused: no year, a year out of range, an end before its start, a range over another.
    struct Case { long row, col; const char* typed; const char* message; };
    const Case cases[] = {
        {2, 1, "abc", "Please enter a year from 1900 to 9999."},
        {2, 1, "1899", "Please enter a year from 1900 to 9999."},
        {2, 1, "2011.5", "Please enter a year from 1900 to 9999."},
        {1, 2, "2009", "The end year cannot come before the start year."},
        {2, 1, "2006", "These years overlap another range of this Retailer."},
        {2, 1, "2000", "These years overlap another range of this Retailer."},   // no end: to 9999
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        script().answerMsgBox(forms::vbOK);
        EXPECT_FALSE(typeInto(*w->grdRetire, c.row, c.col, c.typed));
        EXPECT_EQ(script().last().prompt, c.message);
        EXPECT_EQ(script().last().title, "Retirement");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRetire WHERE RetailerRegionID = 1 AND StartYear IS NULL"), 1);
    EXPECT_TRUE(typeInto(*w->grdRetire, 2, 1, "2020"));
    // A row another user deleted meanwhile: the write is refused and said; the cell keeps what
    // was typed until Escape gives it the stored value back.
    run("DELETE FROM RetailerRetire WHERE StartYear = 2005");
    script().answerMsgBox(forms::vbOK);
    QLineEdit* editor = enter(*w->grdRetire, 3, 2, "2007");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(script().last().prompt.rfind("The change could not be stored: ", 0), 0u);
    EXPECT_EQ(script().last().title, "Retirement");
    EXPECT_TRUE(w->grdRetire->IsEditing());
    EXPECT_EQ(editor->text().toStdString(), "2007");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(w->grdRetire->IsEditing());
    EXPECT_EQ(w->grdRetire->TextMatrix(3, 2), "2006");
    run("INSERT INTO RetailerRetire (RetailerRegionID, StartYear, EndYear) VALUES (1, 2005, 2006)");

    // Delete asks; No keeps the row, Yes removes it from the table.
    w->grdRetire->Select(1, 1);
    script().answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes);
    click(w->cmdDelete);
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_EQ(script().last().title, "Confirm Delete");
    click(w->cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRetire WHERE RetailerRegionID = 1"), 2);
    click(w->OKButton);
    EXPECT_FALSE(w->isVisible());
    w->Unload();

    // Opened again: the stored years, by start year.
    auto* again = loaded<fRetailRetirement>(1);
    EXPECT_EQ(rowsOf(*again->grdRetire, 2), (std::vector<std::string>{"2005|2006", "2020|"}));
    // An end year stored out of the window's range (written elsewhere) is still compared with
    // a typed start.
    run("INSERT INTO RetailerRetire (RetailerRegionID, EndYear) VALUES (1, 1850)");
    again->setRetailerRegionID(1);
    script().answerMsgBox(forms::vbOK);
    EXPECT_FALSE(typeInto(*again->grdRetire, 1, 1, "2030"));
    EXPECT_EQ(script().last().prompt, "The end year cannot come before the start year.");
    run("DELETE FROM RetailerRetire WHERE EndYear = 1850");
    again->setRetailerRegionID(1);
    testsupport::ExpectCaptionsFit(again);
    testsupport::SaveScreenshot(again, "fRetailRetirement");
}

// Rows another user changed or deleted since the list read them: a typed year and "Delete"
// are refused and said, the window stays open, and after a refused delete the list shows the
// rows as stored.
TEST_F(RetirementAndVolumeTest, RowsAnotherUserChangedOrDeletedAreRefusedAndShownAsStored) {
    run("INSERT INTO RetailerRetire (RetailerRegionID, StartYear, EndYear) VALUES (1, 2005, 2006), (1, 2010, 2012)");
    auto* w = loaded<fRetailRetirement>(1);
    ASSERT_EQ(rowsOf(*w->grdRetire, 2), (std::vector<std::string>{"2005|2006", "2010|2012"}));
    // A typed year in a row whose year another user changed.
    run("UPDATE RetailerRetire SET EndYear = 2008 WHERE StartYear = 2005");
    script().answerMsgBox(forms::vbOK);
    QLineEdit* editor = enter(*w->grdRetire, 1, 2, "2007");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(script().last().prompt.rfind("The change could not be stored: Row cannot be located for updating.", 0), 0u);
    EXPECT_EQ(script().last().title, "Retirement");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(count("SELECT EndYear FROM RetailerRetire WHERE StartYear = 2005"), 2008);

    struct Case {
        const char* what;
        const char* otherUser;
        std::vector<std::string> shown;   // the list after the refused delete
    };
    const Case cases[] = {
        {"deleted", "DELETE FROM RetailerRetire WHERE StartYear = 2010", {"2005|2008"}},
        {"changed", "UPDATE RetailerRetire SET EndYear = 2009 WHERE StartYear = 2005", {"2005|2009"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->setRetailerRegionID(1);   // the rows as stored now, then another user's change
        const long row = w->grdRetire->Rows() - 1;
        run(c.otherUser);
        w->grdRetire->Select(row, 1);
        script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
        click(w->cmdDelete);
        EXPECT_EQ(script().last().title, "Changed by Another User");
        EXPECT_EQ(script().last().prompt.rfind("Another user changed or deleted this row since it was read", 0), 0u);
        EXPECT_TRUE(w->isLoaded());
        EXPECT_EQ(rowsOf(*w->grdRetire, 2), c.shown);
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRetire WHERE RetailerRegionID = 1"),
                  static_cast<int>(c.shown.size()));
    }
    // The list goes on: the row shown is typed into and deleted as usual.
    EXPECT_TRUE(typeInto(*w->grdRetire, 1, 2, "2011"));
    EXPECT_EQ(count("SELECT EndYear FROM RetailerRetire WHERE StartYear = 2005"), 2011);
    w->grdRetire->Select(1, 1);
    script().answerMsgBox(forms::vbYes);
    click(w->cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRetire WHERE RetailerRegionID = 1"), 0);
}

TEST_F(RetirementAndVolumeTest, ARetailerWithoutRangesHasAnEmptyListAndDeleteDoesNothing) {
    auto* w = loaded<fRetailRetirement>(7);
    EXPECT_EQ(w->grdRetire->Rows(), w->grdRetire->FixedRows());
    click(w->cmdDelete);
    EXPECT_TRUE(script().asked().empty());
}

TEST_F(RetirementAndVolumeTest, AddVolumeChecksTheYearAndTheVolume) {
    run("INSERT INTO DistroRetailVolume (RetailerRegionID, ProjYear, ProjVolume) VALUES (4, 2008, 500)");
    struct Case { int year; const char* volume; const char* messages; const char* stored; };
    const Case cases[] = {
        {2008, "10", "That Year already exists for this Retailer, please enter a different year.\n", nullptr},
        {2008, "ten", "That Year already exists for this Retailer, please enter a different year.\n"
                      "Please enter a valid volume.\n", nullptr},
        {2009, "", "Please enter a valid volume.\n", nullptr},
        {2009, "3000000000", "Please enter a valid volume.\n", nullptr},
        {2009, "12.5", nullptr, "12"},   // halves to the even neighbour
        {2010, "13.5", nullptr, "14"},
        {2011, "-40", nullptr, "-40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        script().clear();
        auto* add = new fDistroRetailVolumeAdd();
        add->Load();
        add->setRetailerRegionID(4);
        add->Show();
        add->dtYear->setValue(basic::Variant(basic::DateSerial(c.year, 6, 1)));
        add->txtVolume->setText(c.volume);
        if (c.messages) script().answerMsgBox(forms::vbOK);
        click(add->OKButton);
        if (c.messages) {
            EXPECT_EQ(script().last().prompt, c.messages);
            EXPECT_EQ(script().last().title, "Validation Errors");
            EXPECT_EQ(script().last().style, forms::vbInformation);
            EXPECT_TRUE(add->isVisible());
        } else {
            EXPECT_FALSE(add->isVisible());
            EXPECT_EQ(text("SELECT ProjVolume FROM DistroRetailVolume WHERE RetailerRegionID = 4 AND ProjYear = " +
                           std::to_string(c.year)),
                      c.stored);
        }
        if (c.year == 2009 && !c.messages) {
            testsupport::ExpectCaptionsFit(add);
            testsupport::SaveScreenshot(add, "fDistroRetailVolumeAdd");
        }
        add->Unload();
    }
    // Without a region nothing is written.
    auto* none = new fDistroRetailVolumeAdd();
    none->Load();
    none->txtVolume->setText("5");
    script().answerMsgBox(forms::vbOK);
    click(none->OKButton);
    EXPECT_EQ(script().last().prompt, "Error: RetailerRegionID = 0, can't save this record.");
    EXPECT_EQ(script().last().style, forms::vbCritical);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistroRetailVolume WHERE RetailerRegionID = 0"), 0);
}

TEST_F(RetirementAndVolumeTest, VolumeListInsertsEditsAndDeletes) {
    run("INSERT INTO DistroRetailVolume (RetailerRegionID, ProjYear, ProjVolume) VALUES (4, 2007, 300)");
    run("INSERT INTO DistroRetailVolume (RetailerRegionID, ProjYear, ProjVolume) VALUES (4, 2008, 500)");
    auto* w = loaded<fRetailVolume>(4);
    EXPECT_EQ(w->caption(), "Projected Sales Volume");
    EXPECT_EQ(w->grdVolume->TextMatrix(0, 1), "Year");
    EXPECT_EQ(w->grdVolume->TextMatrix(0, 2), "Projected Volume");
    EXPECT_TRUE(w->grdVolume->ColHidden(3));
    EXPECT_EQ(rowsOf(*w->grdVolume, 2), (std::vector<std::string>{"2008|500", "2007|300"}));   // newest first

    // Insert opens the add dialog; the list is read again even after Cancel.
    whenModal([](QWidget* dialog) {
        auto* add = static_cast<fDistroRetailVolumeAdd*>(dialog);
        add->dtYear->setValue(basic::Variant(basic::DateSerial(2009, 1, 1)));
        add->txtVolume->setText("700");
        click(add->OKButton);
    });
    click(w->cmdInsert);
    EXPECT_EQ(rowsOf(*w->grdVolume, 2), (std::vector<std::string>{"2009|700", "2008|500", "2007|300"}));

    // Edits in the list go to the row as typed; the window checks nothing of its own. What the
    // database does not take (a year the region has, no number, a number beyond the column, no
    // value) is refused with its reason, and the row stays as it was.
    const char* const refused[][2] = {{"2008", "UNIQUE"}, {"20x9", "Type mismatch"}, {"", "NOT NULL"}};
    for (const auto& [typed, reason] : refused) {
        SCOPED_TRACE(typed);
        script().answerMsgBox(forms::vbOK);
        EXPECT_FALSE(typeInto(*w->grdVolume, 1, 1, typed));
        EXPECT_EQ(script().last().prompt.rfind("The change could not be stored: ", 0), 0u);
        EXPECT_NE(script().last().prompt.find(reason), std::string::npos) << script().last().prompt;
        EXPECT_EQ(script().last().title, "Projected Sales Volume");
    }
    for (const char* typed : {"lots", "99999999999"}) {
        SCOPED_TRACE(typed);
        script().answerMsgBox(forms::vbOK);
        EXPECT_FALSE(typeInto(*w->grdVolume, 1, 2, typed));
    }
    EXPECT_EQ(text("SELECT ProjVolume FROM DistroRetailVolume WHERE RetailerRegionID = 4 AND ProjYear = 2009"), "700");
    EXPECT_TRUE(typeInto(*w->grdVolume, 1, 2, "750.5"));   // to the column's whole number
    EXPECT_TRUE(typeInto(*w->grdVolume, 1, 1, "1850"));    // any year the column takes
    EXPECT_TRUE(typeInto(*w->grdVolume, 1, 1, "2009"));
    EXPECT_TRUE(typeInto(*w->grdVolume, 2, 1, "2010"));
    EXPECT_EQ(script().asked().size(), 5u);   // nothing said of the edits it took
    EXPECT_EQ(count("SELECT ProjVolume FROM DistroRetailVolume WHERE RetailerRegionID = 4 AND ProjYear = 2009"), 750);
    EXPECT_EQ(count("SELECT ProjVolume FROM DistroRetailVolume WHERE RetailerRegionID = 4 AND ProjYear = 2010"), 500);
    testsupport::ExpectCaptionsFit(w);
    // The two shown columns share the list beside room for a scroll bar; each still holds its
    // heading on one line (the heading wraps, and its second line would be cut).
    const QFontMetrics metrics(w->grdVolume->font());
    for (long col : {1L, 2L}) {
        const std::string heading = w->grdVolume->TextMatrix(0, col);
        EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(heading)) + 6,
                  forms::TwipsToPixels(double(w->grdVolume->ColWidth(col))))
            << heading;
    }
    testsupport::SaveScreenshot(w, "fRetailVolume");

    // Delete asks first, then re-reads the list.
    w->grdVolume->Select(2, 1);
    script().answerMsgBox(forms::vbYes);
    click(w->cmdDelete);
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistroRetailVolume WHERE RetailerRegionID = 4 AND ProjYear = 2010"), 0);
    EXPECT_EQ(w->grdVolume->Rows(), 3);
}

TEST_F(RetirementAndVolumeTest, AUserWhoMayNotChangeTheListsOnlyLooksAtThem) {
    run("INSERT INTO RetailerRetire (RetailerRegionID, StartYear, EndYear) VALUES (1, 2005, 2006)");
    run("INSERT INTO DistroRetailVolume (RetailerRegionID, ProjYear, ProjVolume) VALUES (1, 2008, 500)");
    for (int32_t mask : {kReadOnly, kAuditor, 0x1}) {   // the last may type, but keeps no retailers
        SCOPED_TRACE(mask);
        signIn(mask);
        auto* retire = loaded<fRetailRetirement>(1);
        auto* volume = loaded<fRetailVolume>(1);
        for (ui::BoundListWindow* w : {static_cast<ui::BoundListWindow*>(retire), static_cast<ui::BoundListWindow*>(volume)}) {
            EXPECT_FALSE(w->cmdInsert->isEnabled());
            EXPECT_FALSE(w->cmdDelete->isEnabled());
            EXPECT_TRUE(w->OKButton->isEnabled());
        }
        EXPECT_EQ(retire->grdRetire->Editable(), controls::geNone);
        EXPECT_EQ(volume->grdVolume->Editable(), controls::geNone);
        // Reached all the same (the controls forced on): nothing is asked, opened or written.
        for (controls::Grid* grid : {retire->grdRetire, volume->grdVolume}) {
            grid->setEditable(controls::geKeyboardMouse);
            EXPECT_FALSE(typeInto(*grid, 1, 1, "2001"));
            grid->Select(1, 1);
        }
        retire->cmdInsert_Click();
        retire->cmdDelete_Click();
        volume->cmdInsert_Click();
        volume->cmdDelete_Click();
        auto* add = new fDistroRetailVolumeAdd();
        add->Load();
        add->setRetailerRegionID(1);
        add->Show();
        EXPECT_FALSE(add->OKButton->isEnabled());
        add->txtVolume->setText("900");
        add->OKButton_Click();
        EXPECT_TRUE(add->isVisible());
        EXPECT_TRUE(script().asked().empty());
        EXPECT_EQ(rowsOf(*retire->grdRetire, 2), (std::vector<std::string>{"2005|2006"}));
        EXPECT_EQ(rowsOf(*volume->grdVolume, 2), (std::vector<std::string>{"2008|500"}));
        EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRetire WHERE RetailerRegionID = 1 AND StartYear = 2005"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM DistroRetailVolume WHERE RetailerRegionID = 1"), 1);
        EXPECT_EQ(count("SELECT ProjYear FROM DistroRetailVolume WHERE RetailerRegionID = 1"), 2008);
        for (forms::Form* w : {static_cast<forms::Form*>(add), static_cast<forms::Form*>(volume), static_cast<forms::Form*>(retire)})
            w->Unload();
    }
}

namespace {
// The program's own message boxes while it lives, each answered OK once it is the active
// window (as a user can answer it), their texts noted.
class RealMessageBoxes {
public:
    RealMessageBoxes() : previous_(forms::SetDialogProvider(forms::MakeQtDialogProvider())) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && QApplication::activeWindow() == box) {
                texts.push_back(box->text().toStdString());
                box->accept();
            }
        });
        timer_.start(20);
    }
    ~RealMessageBoxes() { forms::SetDialogProvider(previous_); }
    // Waits until no box is open any more and a nested one would have shown.
    void settle() {
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
        QTest::qWait(150);
    }
    std::vector<std::string> texts;

private:
    std::shared_ptr<forms::DialogProvider> previous_;
    QTimer timer_;
};
}  // namespace

TEST_F(RetirementAndVolumeTest, ARefusedValueIsSaidOnceAndKeptUntilEscape) {
    // With real message boxes the editor loses the focus to the box, and the grid tries the
    // value again meanwhile: the user still reads each reason once.
    run("INSERT INTO RetailerRetire (RetailerRegionID, StartYear, EndYear) VALUES (1, 2005, 2006)");
    auto* w = loaded<fRetailRetirement>(1);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    RealMessageBoxes boxes;
    auto escape = [&] {
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    // The window's own check, then the database's refusal of a row gone meanwhile.
    QLineEdit* editor = enter(*w->grdRetire, 1, 1, "1899");
    ASSERT_NE(editor, nullptr);
    boxes.settle();
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Please enter a year from 1900 to 9999."}));
    EXPECT_TRUE(w->grdRetire->IsEditing());
    EXPECT_EQ(editor->text().toStdString(), "1899");
    escape();
    EXPECT_FALSE(w->grdRetire->IsEditing());
    EXPECT_EQ(w->grdRetire->TextMatrix(1, 1), "2005");

    run("DELETE FROM RetailerRetire");
    boxes.texts.clear();
    editor = enter(*w->grdRetire, 1, 2, "2007");
    ASSERT_NE(editor, nullptr);
    boxes.settle();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("The change could not be stored: ", 0), 0u);
    EXPECT_EQ(editor->text().toStdString(), "2007");
    escape();
    EXPECT_EQ(w->grdRetire->TextMatrix(1, 2), "2006");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRetire"), 0);
}
