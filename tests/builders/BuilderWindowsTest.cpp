// The windows the builder editor opens for one builder, each bound to stored rows: sales
// (actuals of the builder and those below it), retirement years, base amounts, and the New Base
// Amount dialog in both its modes; a write the database refuses and a row another user changed
// first; and the editor's commands that open them.
#include <tuple>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "BuilderFixture.h"
#include "areas/builders/fBuilderEdit.h"
#include "areas/builders/fBuilderRebateAmt.h"
#include "areas/builders/fBuilderRebateAmtAdd.h"
#include "areas/builders/fBuilderRetirement.h"
#include "areas/builders/fBuilderSales.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/grid/Grid.h"
#include "support/Screenshot.h"

using namespace buildertest;

namespace {

// The text an update or delete failure is expected to contain when another user changed the row
// after the window read it; tests match it with find, so text around it in the prompt does not
// matter.
const char* const kRowChanged = "Row cannot be located for updating. Some values may have been changed since it was last read.";

}  // namespace

// Adds helpers to the builder fixture that seed BuilderActual and BuilderRebateBaseAmt rows with
// plain SQL and pick a combo entry by its item data.
class BuilderWindowsTest : public BuilderTest {
protected:
    // Picks the base type by its ID, as the user picks its entry.
    static void chooseType(controls::ComboBox& combo, int32_t typeID) {
        // Walks every entry and selects each one whose data equals typeID, so when two entries
        // share an ID the last one stays selected; when none matches, the selection is left as it
        // was.
        for (int i = 0; i < combo.ListCount(); ++i)
            if (combo.ItemData(i) == typeID) combo.setListIndex(i);
    }
    // The amount goes into the SQL unquoted and the date quoted, so amount must be a numeric
    // literal such as "10" and date a text such as "2026-01-05".
    void addActual(int builder, int type, const char* amount, const char* date) {
        run("INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES (" +
            std::to_string(builder) + ", " + std::to_string(type) + ", " + amount + ", '" + date + "')");
    }
    // RebateProgramID, PriceProtection and AutoRenewal are always written as 0; value goes in
    // unquoted, so it must be a number literal.
    void addBaseAmount(int builder, int type, const char* value) {
        run("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, BuilderRebateBaseValue, "
            "RebateProgramID, PriceProtection, AutoRenewal) VALUES (" + std::to_string(builder) + ", " +
            std::to_string(type) + ", " + value + ", 0, 0, 0)");
    }
};

// Builder 22's actual is dated January and builder 25's March. Newest first, grid row 1 is 25's
// type 2 ("Unit (R)") and row 2 is 22's type 1 ("Model (R)"). Builder 24's actual is not listed.
TEST_F(BuilderWindowsTest, SalesListTheBuildersActualsNewestFirstAndDeleteOne) {
    // The amount types are the base types of a rebate reduction.
    run("UPDATE BuilderRebateBaseType SET ReductionTypeID = 1 WHERE BuilderRebateBaseTypeID < 99");
    addActual(22, 1, "10", "2026-01-05");
    addActual(25, 2, "20", "2026-03-01");   // Bayside lies below Harbor Homes North
    addActual(24, 1, "30", "2026-02-01");   // another builder's
    // Each window here is set up in the same order: Load, then its builder, then Show.
    auto* w = new fBuilderSales();
    w->Load();
    w->setBuilderRegion(gDB().GetBuilderRegion(22));
    w->Show();
    EXPECT_EQ(w->caption(), "Builder Sales");
    EXPECT_EQ(w->txtName->Text(), "Harbor Homes North");
    EXPECT_FALSE(w->cmdInsert->isVisible());
    EXPECT_EQ(w->cmdDelete->text().toStdString(), "<< Delete");
    // ASSERT rather than EXPECT, because the checks below index data rows 1 and 2.
    ASSERT_EQ(w->grdActual->Rows(), 3);
    EXPECT_EQ(w->grdActual->DisplayText(1, 1), "Unit (R)");   // the type by its name
    EXPECT_EQ(w->grdActual->DisplayText(2, 1), "Model (R)");
    EXPECT_TRUE(w->grdActual->ColHidden(4));
    testsupport::ExpectCaptionsFit(w);
    testsupport::SaveScreenshot(w, "fBuilderSales");
    // A corrected amount goes to the table at once.
    EXPECT_TRUE(typeInto(*w->grdActual, 2, 2, "15"));
    EXPECT_EQ(text("SELECT ActualAmt FROM BuilderActual WHERE BuilderRegionID = 22"), "15");
    // Delete asks; No keeps the row, Yes deletes it.
    w->grdActual->Select(1, 2);
    // Answers are queued in order: the first Delete's question gets No, the second's gets Yes.
    script().answerMsgBox(forms::vbNo).answerMsgBox(forms::vbYes);
    click(w->cmdDelete);
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    // After No, all three seeded actuals, 24's included, are still stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderActual"), 3);
    click(w->cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderActual WHERE BuilderRegionID = 25"), 0);
    // One data row remains, builder 22's.
    EXPECT_EQ(w->grdActual->Rows(), 2);
    click(w->cmdDone);
    EXPECT_FALSE(w->isVisible());
    w->Unload();
}

TEST_F(BuilderWindowsTest, RetirementRowsAreInsertedTypedAndDeletedAtOnce) {
    auto* w = new fBuilderRetirement();
    w->Load();
    w->setBuilderRegionID(21);
    w->Show();
    EXPECT_EQ(w->caption(), "Retirement");
    // Rows equal to FixedRows means no data rows for builder 21 yet.
    EXPECT_EQ(w->grdRetire->Rows(), w->grdRetire->FixedRows());
    // With no row to delete, no question is asked, so no queued answer is needed.
    click(w->cmdDelete);   // nothing to delete: nothing asked
    EXPECT_TRUE(script().asked().empty());
    // Each Insert writes a row to BuilderRetire at once: two clicks, two rows.
    click(w->cmdInsert);
    click(w->cmdInsert);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRetire WHERE BuilderRegionID = 21"), 2);
    EXPECT_TRUE(w->grdRetire->ColHidden(3));
    EXPECT_TRUE(w->grdRetire->ColHidden(4));
    // Column 1 holds StartYear and column 2 EndYear; each typed cell is stored when entered.
    EXPECT_TRUE(typeInto(*w->grdRetire, 1, 1, "2010"));
    EXPECT_TRUE(typeInto(*w->grdRetire, 1, 2, "2012"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRetire WHERE StartYear = 2010 AND EndYear = 2012"), 1);
    // A year the database does not take: its message, and Escape puts the cell back.
    script().answerMsgBox(forms::vbOK);
    // enter leaves the cell editor open after the refused write, which lets the test press Escape
    // on it below.
    QLineEdit* editor = enter(*w->grdRetire, 1, 2, "soon");
    ASSERT_NE(editor, nullptr);
    // rfind with position 0 tests that the prompt starts with this prefix; the database's own text
    // after it is not pinned.
    EXPECT_EQ(script().last().prompt.rfind("The change could not be stored: ", 0), 0u);
    EXPECT_EQ(script().last().title, "Retirement");
    QTest::keyClick(editor, Qt::Key_Escape);
    // Escape restores the last stored value both in the grid and in the table.
    EXPECT_EQ(w->grdRetire->TextMatrix(1, 2), "2012");
    EXPECT_EQ(text("SELECT EndYear FROM BuilderRetire WHERE StartYear = 2010"), "2012");
    testsupport::ExpectCaptionsFit(w);
    testsupport::SaveScreenshot(w, "fBuilderRetirement");
    // Row 1 is one of the two inserted rows; Yes deletes it, leaving the other.
    w->grdRetire->Select(1, 1);
    script().answerMsgBox(forms::vbYes);
    click(w->cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRetire WHERE BuilderRegionID = 21"), 1);
    w->Unload();
}

TEST_F(BuilderWindowsTest, ADeleteOfARetirementRowAnotherUserChangedIsToldAndTheListShowsTheStoredRows) {
    run("INSERT INTO BuilderRetire (BuilderRegionID, StartYear, EndYear) VALUES (21, 2005, 2006)");
    auto* w = new fBuilderRetirement();
    w->Load();
    w->setBuilderRegionID(21);
    w->Show();
    // The window already read EndYear 2006; this change makes its copy of the row stale.
    run("UPDATE BuilderRetire SET EndYear = 2009 WHERE BuilderRegionID = 21");
    w->grdRetire->Select(1, 1);
    // Yes confirms the delete; OK dismisses the message that follows the refused delete.
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    click(w->cmdDelete);
    EXPECT_EQ(script().last().title, "Changed by Another User");
    // The stale delete removes nothing: the row with 2009 is still stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRetire WHERE BuilderRegionID = 21 AND EndYear = 2009"), 1);
    // The grid is read again and shows the stored 2009, not the 2006 the window had.
    EXPECT_EQ(rowsOf(*w->grdRetire, 2), (std::vector<std::string>{"2005|2009"}));
    EXPECT_TRUE(w->isVisible());
    w->Unload();
}

// Builder 24 gets a type 1 base amount and a type 99 row; only the type 1 row is listed as
// "Model".
TEST_F(BuilderWindowsTest, BaseAmountsAreAddedEditedAndDeleted) {
    addBaseAmount(24, 1, "100");
    addBaseAmount(24, 99, "0");   // a program assignment: not a base amount
    auto* w = new fBuilderRebateAmt();
    w->Load();
    w->setBuilderRegionID(24);
    w->Show();
    EXPECT_EQ(w->caption(), "Builder Rebate Amounts");
    EXPECT_EQ(rowsOf(*w->grdBaseAmt, 2), (std::vector<std::string>{"Model|100"}));
    // Only the amount is typed.
    EXPECT_FALSE(typeInto(*w->grdBaseAmt, 1, 1, "Unit"));
    EXPECT_TRUE(typeInto(*w->grdBaseAmt, 1, 2, "125.5"));
    EXPECT_EQ(text("SELECT BuilderRebateBaseValue FROM BuilderRebateBaseAmt WHERE BuilderRegionID = 24 AND "
                   "BuilderRebateBaseTypeID = 1"),
              "125.5");
    // Insert: the New Base Amount dialog for this builder, then the list again.
    whenModal([&](QWidget* modal) {
        // The handler is registered before Insert is clicked, and runs once the dialog opens
        // modally.
        auto* dialog = qobject_cast<fBuilderRebateAmtAdd*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->cboBaseType->isVisible());
        EXPECT_TRUE(dialog->txtValue->isVisible());
        testsupport::ExpectCaptionsFit(dialog);
        // Type 2 is listed as "Unit", the row the list shows after the dialog closes.
        chooseType(*dialog->cboBaseType, 2);
        dialog->txtValue->setText("40");
        testsupport::SaveScreenshot(dialog, "fBuilderRebateAmtAdd_baseAmount");
        click(dialog->OKButton);
    });
    click(w->cmdInsert);
    // After the dialog, the list is read again and holds the edited Model amount and the new Unit
    // row.
    EXPECT_EQ(rowsOf(*w->grdBaseAmt, 2), (std::vector<std::string>{"Model|125.5", "Unit|40"}));
    testsupport::ExpectCaptionsFit(w);
    testsupport::SaveScreenshot(w, "fBuilderRebateAmt");
    // Delete asks, then the row leaves the table.
    w->grdBaseAmt->Select(2, 2);
    script().answerMsgBox(forms::vbYes);
    click(w->cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseAmt WHERE BuilderRegionID = 24 AND BuilderRebateBaseTypeID = 2"), 0);
    // Two rows remain for builder 24: the type 1 amount and the type 99 row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseAmt WHERE BuilderRegionID = 24"), 2);
    w->Unload();
}

TEST_F(BuilderWindowsTest, ABaseAmountAnotherUserChangedOrDeletedIsNotOverwritten) {
    addBaseAmount(24, 1, "100");
    auto* w = new fBuilderRebateAmt();
    w->Load();
    w->setBuilderRegionID(24);
    w->Show();
    const std::string stored = "SELECT BuilderRebateBaseValue FROM BuilderRebateBaseAmt WHERE BuilderRegionID = 24";
    // Changed by another user after the window read it.
    run("UPDATE BuilderRebateBaseAmt SET BuilderRebateBaseValue = 300 WHERE BuilderRegionID = 24");
    script().answerMsgBox(forms::vbOK);
    // The refused update's message is shown while the cell editor stays open.
    QLineEdit* editor = enter(*w->grdBaseAmt, 1, 2, "150");
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(script().last().prompt.find(kRowChanged), std::string::npos) << script().last().prompt;
    EXPECT_EQ(editor->text().toStdString(), "150");   // the user's edit kept
    // The stored 300 is not overwritten by the user's 150.
    EXPECT_EQ(text(stored), "300");
    QTest::keyClick(editor, Qt::Key_Escape);
    // A row another user deleted meanwhile: the delete is refused and said, and the list shows
    // the rows as stored.
    run("DELETE FROM BuilderRebateBaseAmt WHERE BuilderRegionID = 24");
    // Yes confirms the delete; OK dismisses the message about the missing row.
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    w->grdBaseAmt->Select(1, 1);
    click(w->cmdDelete);
    EXPECT_EQ(script().last().title, "Changed by Another User");
    // The list is read again; with builder 24's rows gone it has no data rows.
    EXPECT_EQ(w->grdBaseAmt->Rows(), w->grdBaseAmt->FixedRows());
    EXPECT_TRUE(w->isVisible());
    w->Unload();
}

TEST_F(BuilderWindowsTest, NewBaseAmountValidatesBothModes) {
    addBaseAmount(24, 1, "100");
    // newType picks the dialog's mode, type 0 means no type is chosen, and a null problems means
    // the save is expected to succeed and close the dialog. Problem lines each end in \r\n, the
    // amount line before the type line.
    struct Case { const char* what; bool newType; int32_t type; const char* value; const char* name; const char* problems; };
    const Case cases[] = {
        {"nothing given", false, 0, "", "", "Please enter a valid amount.\r\nPlease select an Amount Type.\r\n"},
        {"a type the builder has", false, 1, "5", "",
         "Please select a different Rebate Type -- this one already exists for this Builder.\r\n"},
        {"no amount, a type it has", false, 1, "x", "",
         "Please enter a valid amount.\r\nPlease select a different Rebate Type -- this one already exists for this Builder.\r\n"},
        {"a name of blanks", true, 0, "", "   ", "Please input rebate type name.\r\n"},
        {"a new type", true, 0, "", " Stair Parts ", nullptr},
        {"a base amount", false, 3, "7.25", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the script makes last() refer only to this case's messages.
        script().clear();
        auto* dialog = new fBuilderRebateAmtAdd();
        dialog->Load();
        // setFormOptions(1) opens the dialog in new-type mode; otherwise it is bound to builder
        // 24, which already has type 1.
        if (c.newType) dialog->setFormOptions(1);
        else dialog->setBuilderRegionID(24);
        dialog->Show();
        testsupport::ProcessEvents();
        EXPECT_EQ(dialog->NewTypeMode(), c.newType);
        EXPECT_EQ(dialog->txtName->isVisible(), c.newType);
        EXPECT_EQ(dialog->cboBaseType->isVisible(), !c.newType);
        EXPECT_EQ(dialog->cmdCreateNewType->isEnabled(), !c.newType);
        if (c.newType) {
            dialog->txtName->setText(c.name);
            if (c.problems == nullptr) {
                testsupport::ExpectCaptionsFit(dialog);
                testsupport::SaveScreenshot(dialog, "fBuilderRebateAmtAdd_newType");
            }
        } else {
            // With type 0 the combo keeps whatever the dialog selected on opening.
            if (c.type) chooseType(*dialog->cboBaseType, c.type);
            dialog->txtValue->setText(c.value);
        }
        // The OK answer is queued only when a validation message is expected.
        if (c.problems) script().answerMsgBox(forms::vbOK);
        click(dialog->OKButton);
        if (c.problems) {
            EXPECT_EQ(script().last().prompt, c.problems);
            EXPECT_EQ(script().last().title, "Validation Errors");
            // On errors the dialog stays open, so the user can correct the entries.
            EXPECT_TRUE(dialog->isVisible());
        } else {
            EXPECT_FALSE(dialog->isVisible());
        }
        dialog->Unload();
    }
    // A name of only blanks is refused, yet " Stair Parts " is stored exactly as typed, spaces
    // included.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseType WHERE BuilderRebateBaseDesc = ' Stair Parts '"), 1);
    // The "a base amount" case stored type 3 with 7.25 for builder 24.
    EXPECT_EQ(text("SELECT BuilderRebateBaseValue FROM BuilderRebateBaseAmt WHERE BuilderRegionID = 24 AND "
                   "BuilderRebateBaseTypeID = 3"),
              "7.25");
    // The grid lists every type but 99; its ID column takes no typing; the type list neither.
    auto* dialog = new fBuilderRebateAmtAdd();
    dialog->Load();
    dialog->setBuilderRegionID(24);
    dialog->Show();
    EXPECT_EQ(dialog->grdTypes->Rows() - dialog->grdTypes->FixedRows(), 6);
    // Type 99 never appears among the combo's entries.
    for (int i = 0; i < dialog->cboBaseType->count(); ++i) EXPECT_NE(dialog->cboBaseType->ItemData(i), 99);
    // Column 0 holds the type ID and takes no typing.
    EXPECT_FALSE(typeInto(*dialog->grdTypes, 1, 0, "77"));
    // The text cells and the new type's name take no more than their columns hold.
    const std::string typeID = dialog->grdTypes->TextMatrix(1, 0);
    // Each tuple gives the grid column, its table column and its length limit; typing size+6
    // characters, for example 56 'u's into column 1, leaves exactly 50 in the grid and in the
    // table.
    for (const auto& [col, column, size] : {std::tuple{1L, "BuilderRebateBaseDesc", size_t{50}},
                                           std::tuple{4L, "AmtTypeUnits", size_t{20}}, std::tuple{5L, "BaseTypeUnits", size_t{20}}}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(typeInto(*dialog->grdTypes, 1, col, std::string(size + 6, 'u')));
        EXPECT_EQ(dialog->grdTypes->TextMatrix(1, col), std::string(size, 'u'));
        EXPECT_EQ(text(std::string("SELECT ") + column + " FROM BuilderRebateBaseType WHERE BuilderRebateBaseTypeID = " + typeID),
                  std::string(size, 'u'));
    }
    // Cancel after New Type writes nothing and hides the name again.
    click(dialog->cmdCreateNewType);
    // New Type switches the dialog to its name field.
    EXPECT_TRUE(dialog->txtName->isVisible());
    dialog->txtName->setText(std::string(60, 'n'));
    // The 60 typed characters are cut to 50.
    EXPECT_EQ(dialog->txtName->Text(), std::string(50, 'n'));
    dialog->txtName->setText("Never");
    // Cancel hides the dialog, leaves new-type mode and stores nothing.
    click(dialog->CancelButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->NewTypeMode());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseType WHERE BuilderRebateBaseDesc = 'Never'"), 0);
    // Without a builder, base-amount mode writes nothing.
    auto* none = new fBuilderRebateAmtAdd();
    none->Load();
    none->Show();
    script().answerMsgBox(forms::vbOK);
    click(none->OKButton);
    EXPECT_EQ(script().last().prompt, "Error: BuilderRegionID = 0, can't save this record.");
    // The message is shown with the critical icon style.
    EXPECT_EQ(script().last().style, forms::vbCritical);
}

TEST_F(BuilderWindowsTest, TheEditorOpensEachWindowForItsBuilder) {
    auto& w = openEditor();
    // Nothing chosen: each says so.
    struct Refusal { const char* key; const char* title; };
    // Each toolbar command refuses while no builder is selected, with its own title.
    for (const Refusal& r : {Refusal{"BaseAmt", "Select Builder"}, Refusal{"Sales", "Builder Sales"}}) {
        script().answerMsgBox(forms::vbOK);
        w.tbar_ButtonClick(r.key);
        EXPECT_EQ(script().last().prompt, "Please select a Builder first.");
        EXPECT_EQ(script().last().title, r.title);
    }
    // Selects builder 25, "Bayside", which lies below Harbor Homes North.
    clickNode(w.tvBuilder, "TVR25");
    // The handler checks the modal form's object name, runs check on it, and hides it so the modal
    // call returns; seen proves the window opened at all.
    auto opens = [&](auto command, const char* className, auto&& check) {
        bool seen = false;
        whenModal([&](QWidget* modal) {
            EXPECT_EQ(modal->objectName().toStdString(), className);
            check(modal);
            seen = true;
            static_cast<forms::Form*>(modal)->Hide();
        });
        command();
        EXPECT_TRUE(seen) << className;
    };
    opens([&] { w.tbar_ButtonClick("Sales"); }, "fBuilderSales",
          [](QWidget* m) { EXPECT_EQ(static_cast<fBuilderSales*>(m)->txtName->Text(), "Bayside"); });
    opens([&] { w.tbar_ButtonClick("BaseAmt"); }, "fBuilderRebateAmt",
          [](QWidget* m) { EXPECT_EQ(static_cast<fBuilderRebateAmt*>(m)->BuilderRegionID(), 25); });
    // Retirement years belong to the top-level builder.
    opens([&] { w.mnuEditRetire->trigger(); }, "fBuilderRetirement",
          [](QWidget* m) { EXPECT_EQ(static_cast<fBuilderRetirement*>(m)->BuilderRegionID(), 21); });
    opens([&] { w.tbar_ButtonClick("Kestrins"); }, "fBuilderKestrin", [](QWidget*) {});
    // Kestrins wait for the builder's changes to be saved.
    type(w.txtName, "!");
    script().answerMsgBox(forms::vbOK);
    w.tbar_ButtonClick("Kestrins");
    EXPECT_EQ(script().last().prompt, "Please save the current Builder before editing Kestrins.");
    EXPECT_EQ(script().last().title, "Save Changes");
}

TEST_F(BuilderWindowsTest, CopyIntoANewPeriodTakesThePeriodsAsTyped) {
    // A single 2026 accrual header for builder region 21; only the case copying 2026 to 2027 can
    // copy it.
    run("INSERT INTO AccrualHeaders (Description, RegionID, RegionTypeCode, TimePeriod) VALUES ('Harbor 2026', 21, 'B', "
        "'2026')");
    auto& w = openOn(21);
    // The database copies nothing a period already holds, and nothing of a period that is no
    // year; only two different years copy.
    struct Case { const char* from; const char* to; int created; };
    // Same period, "26", and "" or "x" each create 0 accruals; "2026" to "2027" creates 1, the
    // seeded header.
    for (const Case& c : {Case{"2026", "2026", 0}, Case{"26", "2027", 0}, Case{"", "x", 0}, Case{"2026", "2027", 1}}) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        script().clear();
        whenModal([&](QWidget* modal) {
            auto* dialog = static_cast<forms::Form*>(modal);
            // The two periods are filled into the dialog's text boxes found by their object names.
            dialog->findChild<QLineEdit*>("Text1_0")->setText(c.from);
            dialog->findChild<QLineEdit*>("Text1_1")->setText(c.to);
            click(dialog->findChild<QPushButton*>("OKButton"));
        });
        // One answer for the confirmation question and one for the "Created" message.
        script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
        w.mnuToolsCopyAccruals->trigger();
        // Exactly two messages: the confirmation and the count.
        ASSERT_EQ(script().asked().size(), 2u);
        EXPECT_EQ(script().asked()[0].prompt,
                  std::string("This will copy all of the active accruals for the ") + c.from +
                      " time period to the new " + c.to +
                      " time period thereby adding hundreds of new accruals to the database.  Are you sure that you "
                      "want to continue?");
        EXPECT_EQ(script().last().prompt, "Created " + std::to_string(c.created) + " accruals.");
    }
    // After all four cases, only one 2027 header exists: the one copied by the last case.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualHeaders WHERE RegionTypeCode = 'B' AND TimePeriod = '2027'"), 1);
}
