// The Kestrin window and its New Account dialog: what opens, the validations of a new entry and
// a new allocation, inserts and deletes with the lists following one another, points rounded
// and refused beyond 32 bits, the account dialog's checks, and another user's change of a point
// entry between the window's read and the user's edit.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "BuilderFixture.h"
#include "areas/builders/fBuilderKestrin.h"
#include "platform/basic/Date.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "support/Screenshot.h"

using namespace buildertest;

class KestrinWindowTest : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        run("DELETE FROM Mill");
        run("INSERT INTO Mill (MillID, MillName, Inactive) VALUES (71, 'Alder Mill', 0)");
        run("INSERT INTO Mill (MillID, MillName, Inactive) VALUES (72, 'Birch Mill', 0)");
        run("INSERT INTO KestrinAccount (KestrinAccountID, KestrinAccountNo, KestrinAccountName) VALUES (1, 5001, 'Zeta Club')");
        run("INSERT INTO KestrinAccount (KestrinAccountID, KestrinAccountNo, KestrinAccountName) VALUES (2, 5002, 'Alpha Club')");
        run("INSERT INTO BuilderKestrin (BuilderKestrinID, KestrinAccountID, BuilderKestrinDate, BuilderKestrinPoints) "
            "VALUES (11, 2, '2026-01-10', 250)");
        run("INSERT INTO BuilderKestrin (BuilderKestrinID, KestrinAccountID, BuilderKestrinDate, BuilderKestrinPoints) "
            "VALUES (12, 2, '2026-03-10', 400)");
        run("INSERT INTO BuilderKestrinMillAlloc (BuilderKestrinID, MillID) VALUES (12, 71)");
    }
    fBuilderKestrin* open() {
        auto* w = new fBuilderKestrin();
        w->Load();
        w->Show();
        return w;
    }
    void chooseMill(fBuilderKestrin& w, const char* name) { w.cboMill->setCurrentText(name); }
};

TEST_F(KestrinWindowTest, OpensOnEveryAccountByNameWithTheFirstAccountsEntries) {
    auto* w = open();
    EXPECT_EQ(w->caption(), "Kestrins");
    EXPECT_EQ(rowsOf(*w->grdAccounts, 2), (std::vector<std::string>{"Alpha Club|5002", "Zeta Club|5001"}));
    EXPECT_EQ(w->dtPointDate->date(), basic::Date::today().datePart());
    // The lists follow the current rows: Alpha's entries, newest first, and the first entry's mill.
    ASSERT_EQ(w->grdKestrin->Rows(), 3);
    EXPECT_EQ(w->grdKestrin->TextMatrix(1, 1), "400");
    EXPECT_EQ(rowsOf(*w->grdMill, 1), (std::vector<std::string>{"Alder Mill"}));
    for (controls::Grid* grid : {w->grdAccounts, w->grdKestrin, w->grdMill}) EXPECT_TRUE(grid->ColHidden(grid->Cols() - 1));
    testsupport::ExpectCaptionsFit(w);
    testsupport::SaveScreenshot(w, "fBuilderKestrin");
    // Another account: its (no) entries and no mills.
    w->grdAccounts->Select(2, 1);
    EXPECT_EQ(w->grdKestrin->Rows(), w->grdKestrin->FixedRows());
    EXPECT_EQ(w->grdMill->Rows(), w->grdMill->FixedRows());
}

TEST_F(KestrinWindowTest, EntriesAreValidatedInsertedRoundedAndDeleted) {
    auto* w = open();
    struct Case { const char* points; const char* problems; const char* stored; };
    const Case cases[] = {
        {"", "Please enter the number of points.\r\n", nullptr},
        {"12A", "Please enter the number of points.\r\n", nullptr},
        {"3000000000", "Points must be a whole number between -2147483648 and 2147483647.\r\n", nullptr},
        {"12.5", nullptr, "12"},
        {"13.5", nullptr, "14"},
        {"-5", nullptr, "-5"},
    };
    w->dtPointDate->setValue(basic::Variant(basic::DateSerial(2026, 6, 1)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        script().clear();
        w->txtPoints->setText(c.points);
        if (c.problems) script().answerMsgBox(forms::vbOK);
        click(w->cmdEntryInsert);
        if (c.problems) {
            EXPECT_EQ(script().last().prompt, c.problems);
            EXPECT_EQ(script().last().title, "Validation Error");
            continue;
        }
        EXPECT_EQ(w->txtPoints->Text(), "");
        EXPECT_EQ(w->grdKestrin->TextMatrix(1, 1), c.stored);   // newest first
        EXPECT_EQ(text("SELECT BuilderKestrinPoints FROM BuilderKestrin WHERE KestrinAccountID = 2 ORDER BY "
                       "BuilderKestrinID DESC"),
                  c.stored);
        // Deleted again: the list and the mills follow.
        w->grdKestrin->Select(1, 1);
        script().answerMsgBox(forms::vbYes);
        click(w->cmdEntryDelete);
        EXPECT_EQ(w->grdKestrin->Rows(), 3);
        EXPECT_EQ(rowsOf(*w->grdMill, 1), (std::vector<std::string>{"Alder Mill"}));
    }
    // With no account chosen and no points: both lines.
    run("DELETE FROM KestrinAccount");
    run("DELETE FROM BuilderKestrin");
    auto* empty = open();
    empty->txtPoints->setText("");
    script().answerMsgBox(forms::vbOK);
    click(empty->cmdEntryInsert);
    EXPECT_EQ(script().last().prompt, "Please select an Account.\r\nPlease enter the number of points.\r\n");
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderKestrin"), 0);
}

TEST_F(KestrinWindowTest, MillsAreAllocatedOnceAndDeleted) {
    auto* w = open();
    script().answerMsgBox(forms::vbOK);
    chooseMill(*w, "Alder Mill");
    click(w->cmdMillInsert);
    EXPECT_EQ(script().last().prompt, "This Mill is already selected for this Kestrin entry -- please choose another.\r\n");
    chooseMill(*w, "Birch Mill");
    click(w->cmdMillInsert);
    EXPECT_EQ(rowsOf(*w->grdMill, 1), (std::vector<std::string>{"Alder Mill", "Birch Mill"}));
    w->grdMill->Select(1, 1);
    script().answerMsgBox(forms::vbYes);
    click(w->cmdMillDelete);
    EXPECT_EQ(rowsOf(*w->grdMill, 1), (std::vector<std::string>{"Birch Mill"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderKestrinMillAlloc WHERE BuilderKestrinID = 12"), 1);
    // No entry and no mill: both lines.
    w->grdAccounts->Select(2, 1);   // Zeta: no entries
    w->cboMill->setListIndex(-1);
    script().answerMsgBox(forms::vbOK);
    click(w->cmdMillInsert);
    EXPECT_EQ(script().last().prompt, "Please select a Kestrin entry.\r\nPlease select a mill.");
}

TEST_F(KestrinWindowTest, AccountsAreAddedAndDeletedWithTheListsFollowing) {
    auto* w = open();
    // New Account: refused with a number that is none; an empty number is stored as Null.
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<fBuilderKestrinAcct*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->txtName->setText("Beta Club");
        dialog->txtAccount->setText("12A");
        script().answerMsgBox(forms::vbOK);
        click(dialog->OKButton);
        EXPECT_EQ(script().last().prompt, "Please enter a numeric account number.\r\n");
        EXPECT_TRUE(dialog->isVisible());
        dialog->txtAccount->setText("");
        testsupport::ExpectCaptionsFit(dialog);
        testsupport::SaveScreenshot(dialog, "fBuilderKestrinAcct");
        click(dialog->OKButton);
    });
    click(w->cmdAccountInsert);
    EXPECT_EQ(rowsOf(*w->grdAccounts, 2), (std::vector<std::string>{"Alpha Club|5002", "Beta Club|", "Zeta Club|5001"}));
    EXPECT_EQ(text("SELECT KestrinAccountNo FROM KestrinAccount WHERE KestrinAccountName = 'Beta Club'"), "NULL");
    // Cancel adds nothing, and the list is read again all the same.
    whenModal([&](QWidget* modal) { click(qobject_cast<fBuilderKestrinAcct*>(modal)->CancelButton); });
    click(w->cmdAccountInsert);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KestrinAccount"), 3);
    // Deleting the first account: the lists show the account now current, not the deleted one's.
    w->grdAccounts->Select(1, 1);
    script().answerMsgBox(forms::vbYes);
    click(w->cmdAccountDelete);
    EXPECT_EQ(rowsOf(*w->grdAccounts, 1), (std::vector<std::string>{"Beta Club", "Zeta Club"}));
    EXPECT_EQ(w->grdKestrin->Rows(), w->grdKestrin->FixedRows());
    EXPECT_EQ(w->grdMill->Rows(), w->grdMill->FixedRows());
    // Deleting every account empties the lists.
    for (int i = 0; i < 2; ++i) {
        w->grdAccounts->Select(1, 1);
        script().answerMsgBox(forms::vbYes);
        click(w->cmdAccountDelete);
    }
    EXPECT_EQ(w->grdAccounts->Rows(), w->grdAccounts->FixedRows());
    click(w->cmdAccountDelete);   // nothing left: nothing asked
    click(w->cmdOK);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(KestrinWindowTest, EditsGoToTheTableAndAnotherUsersChangeIsNotOverwritten) {
    auto* w = open();
    EXPECT_TRUE(typeInto(*w->grdAccounts, 1, 1, "Alpha Builders Club"));
    EXPECT_EQ(text("SELECT KestrinAccountName FROM KestrinAccount WHERE KestrinAccountID = 2"), "Alpha Builders Club");
    EXPECT_TRUE(typeInto(*w->grdKestrin, 1, 1, "450"));
    EXPECT_EQ(text("SELECT BuilderKestrinPoints FROM BuilderKestrin WHERE BuilderKestrinID = 12"), "450");
    // Another user changes the points after the window read them.
    run("UPDATE BuilderKestrin SET BuilderKestrinPoints = 999 WHERE BuilderKestrinID = 11");
    script().answerMsgBox(forms::vbOK);
    QLineEdit* editor = enter(*w->grdKestrin, 2, 1, "260");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(script().last().prompt,
              "Row cannot be located for updating. Some values may have been changed since it was last read.");
    EXPECT_EQ(editor->text().toStdString(), "260");
    EXPECT_EQ(text("SELECT BuilderKestrinPoints FROM BuilderKestrin WHERE BuilderKestrinID = 11"), "999");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
}
