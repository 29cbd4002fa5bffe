// The customer address dialog: arguments, update versus insert, the caution about a second row,
// the closing question and the State box.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "areas/relations/Relations.h"
#include "areas/relations/fCustomerAddress.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Dialogs.h"
#include "relations/RelationsFixture.h"
#include "support/Screenshot.h"

using relationtest::RelationsTest;
using Rows = std::vector<std::string>;

class AddressDialogTest : public RelationsTest {
protected:
    // ISNULL keeps every column readable in a row string. A row saved with nothing typed reads
    // "R|7|NULL|NULL|NULL||0", with Phone stored empty, and an FTM_ID of NULL reads -1.
    Rows addresses() const {
        return rows("SELECT RegionTypeCode, RegionID, ISNULL(Address, 'NULL'), ISNULL(City, 'NULL'), ISNULL(State, 'NULL'), "
                    "Phone, ISNULL(FTM_ID, -1) FROM CustomerAddresses ORDER BY AddressID");
    }
};

// Each refused pair shows its own message, opens no dialog and leaves the table empty.
TEST_F(AddressDialogTest, RefusedArgumentsShowNothing) {
    for (const auto& [code, id, message] :
         {std::tuple{"r", 7, "Region Type Code is invalid."}, std::tuple{"RB", 7, "Region Type Code is missing."},
          std::tuple{"R", 0, "No Region is specified."}}) {
        // The answer is queued before the call because the message box is modal and must find its
        // reply already waiting.
        script().answerMsgBox(forms::vbOK);
        relations::EditAddress(code, id, "Bolt Supply");
        EXPECT_EQ(script().last().prompt, message);
        EXPECT_EQ(forms::Find<fCustomerAddress>(), nullptr);
    }
    EXPECT_TRUE(addresses().empty());
}

TEST_F(AddressDialogTest, OkInsertsForANewCustomerAndUpdatesAStoredRow) {
    // whenModal must be registered before EditAddress, since the dialog runs modally and only this
    // handler can act while it is up.
    whenModal([](QWidget* w) {
        auto& dlg = *static_cast<fCustomerAddress*>(w);
        EXPECT_EQ(dlg.txtName->Text(), "Bolt Supply");
        EXPECT_TRUE(dlg.txtName->Locked());
        click(dlg.cmdOK);
    });
    relations::EditAddress("R", 7, "Bolt Supply");
    EXPECT_EQ(addresses(), (Rows{"R|7|NULL|NULL|NULL||0"}));

    // With FTM_ID cleared, the -1 expected after the second OK shows that it was an update that
    // left FTM_ID alone. Setting City checks that the stored row is loaded into the boxes.
    run("UPDATE CustomerAddresses SET FTM_ID = NULL, City = 'Dover'");
    whenModal([](QWidget* w) {
        auto& dlg = *static_cast<fCustomerAddress*>(w);
        EXPECT_EQ(dlg.txtCity->Text(), "Dover");
        // The apostrophe checks that the saved text reaches the table unchanged.
        dlg.txtAddress->setText("1 O'Neil Way");
        dlg.txtPhone->setText("555-0100");
        testsupport::ExpectCaptionsFit(&dlg);
        testsupport::SaveScreenshot(&dlg, "fCustomerAddress");
        click(dlg.cmdOK);
    });
    relations::EditAddress("R", 7, "Bolt Supply");
    EXPECT_EQ(addresses(), (Rows{"R|7|1 O'Neil Way|Dover|NULL|555-0100|-1"}));
    EXPECT_TRUE(script().asked().empty());
}

TEST_F(AddressDialogTest, TheRowFoundAtSavingIsWrittenWithACautionWhenItIsAnother) {
    auto& dlg = forms::Default<fCustomerAddress>();
    ASSERT_TRUE(dlg.PopulateForm("D", basic::Variant(int32_t{11}), basic::Variant(std::string("Ajax"))));
    // Another user stores the customer's address meanwhile: none was shown, so no caution.
    run("INSERT INTO CustomerAddresses (RegionTypeCode, RegionID, City, Phone) VALUES ('D', 11, 'Macon', '')");
    dlg.txtCity->setText("Atlanta");
    // Here the row found at saving was never shown, so OK writes without a caution; exactly one
    // row then holds Atlanta.
    dlg.cmdOK_Click();
    EXPECT_TRUE(script().asked().empty());
    forms::UnloadDefault<fCustomerAddress>();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE City = 'Atlanta'"), 1);

    auto& again = forms::Default<fCustomerAddress>();
    ASSERT_TRUE(again.PopulateForm("D", basic::Variant(int32_t{11}), basic::Variant(std::string("Ajax"))));
    // The row shown goes and another takes its place.
    run("DELETE FROM CustomerAddresses");
    run("INSERT INTO CustomerAddresses (RegionTypeCode, RegionID, City, Phone) VALUES ('D', 11, 'Waco', '')");
    script().answerMsgBox(forms::vbOK);
    // The row this dialog loaded is gone and a different one stands in its place, so OK first
    // warns and then writes over that row; only Atlanta remains.
    again.cmdOK_Click();
    EXPECT_EQ(script().last().prompt, "Caution: Potential multiple addresses for this customer.");
    EXPECT_EQ(script().last().style & forms::vbCritical, forms::vbCritical);
    EXPECT_EQ(rows("SELECT City FROM CustomerAddresses"), (Rows{"Atlanta"}));
}

TEST_F(AddressDialogTest, ClosingOtherwiseAsksAndCancelNeverSaves) {
    // No comes first and saves nothing, leaving 0 rows; Yes then saves region 21, leaving 1 row,
    // which is why the count after it is 1.
    for (int answer : {forms::vbNo, forms::vbYes}) {
        auto& dlg = forms::Default<fCustomerAddress>();
        ASSERT_TRUE(dlg.PopulateForm("B", basic::Variant(int32_t{21}), basic::Variant(std::string("Harbor"))));
        script().answerMsgBox(answer);
        // vbFormControlMenu makes the unload act like the close box, which is the path that asks
        // the save question.
        dlg.Unload(forms::vbFormControlMenu);
        EXPECT_EQ(script().last().prompt, "Do you want to save your current changes?  (Otherwise changes will be lost.)");
        EXPECT_EQ(script().last().title, "Customer Address");
        EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses"), answer == forms::vbYes ? 1 : 0);
    }
    // The script is cleared so that the check after Cancel sees only questions asked from here on.
    script().clear();
    auto& dlg = forms::Default<fCustomerAddress>();
    ASSERT_TRUE(dlg.PopulateForm("B", basic::Variant(int32_t{24}), basic::Variant(std::string("Summit"))));
    dlg.txtCity->setText("Aspen");
    dlg.cmdCancel_Click();
    forms::UnloadDefault<fCustomerAddress>();
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE RegionID = 24"), 0);
    // A negative region: an empty dialog whose OK saves nothing.
    auto& empty = forms::Default<fCustomerAddress>();
    ASSERT_TRUE(empty.PopulateForm("B", basic::Variant(int32_t{-2}), basic::Variant(std::string("Nobody"))));
    EXPECT_EQ(empty.txtName->Text(), "");
    empty.cmdOK_Click();
    // The count stays at the single row saved by the Yes answer above, so the negative region
    // added none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses"), 1);
}

TEST_F(AddressDialogTest, TheStateBoxTakesTypedKeys) {
    auto& dlg = forms::Default<fCustomerAddress>();
    ASSERT_TRUE(dlg.PopulateForm("R", basic::Variant(int32_t{1}), basic::Variant(std::string("Acme"))));
    dlg.Show();
    dlg.txtState->setText("TX");
    dlg.txtState->setFocus();
    dlg.txtState->setCursorPosition(2);
    // Typing "a" after "TX" gives "XA": the typed key is capitalized and the box keeps two
    // letters, as in StateKeyFilter's table.
    QTest::keyClicks(dlg.txtState, "a");
    EXPECT_EQ(dlg.txtState->Text(), "XA");
    dlg.cmdCancel_Click();
}

// Another user stored a change to the address since the dialog showed it: saving asks, naming
// the address, and each answer does what it says; the dialog closes only when it was stored.
TEST_F(AddressDialogTest, SavingOverAnotherUsersChangeAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        int answer;
        bool closeBox;           // the close box's save question answered Yes, instead of OK
        const char* stored;      // address | city, after the answer
        const char* shownCity;   // the City box while the dialog stays; nullptr: it closed
    };
    const Case cases[] = {
        {forms::vbYes, false, "2 Elm St|Dover", nullptr},      // the user's version, over theirs
        {forms::vbNo, false, "1 Main St|Salem", "Salem"},      // as stored now, the typing kept
        {forms::vbCancel, false, "1 Main St|Salem", "Dover"},  // nothing stored, the boxes as they were
        {forms::vbYes, true, "2 Elm St|Dover", nullptr},
        {forms::vbCancel, true, "1 Main St|Salem", "Dover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + (c.closeBox ? " close box" : ""));
        run("DELETE FROM CustomerAddresses");
        run("INSERT INTO CustomerAddresses (RegionTypeCode, RegionID, Address, City, Phone) VALUES ('R', 7, '1 Main St', 'Dover', '')");
        auto& dlg = forms::Default<fCustomerAddress>();
        ASSERT_TRUE(dlg.PopulateForm("R", basic::Variant(int32_t{7}), basic::Variant(std::string("Bolt Supply"))));
        dlg.Show();
        // The other user's change lands after the dialog is shown, so saving finds the stored row
        // different from what was loaded.
        run("UPDATE CustomerAddresses SET City = 'Salem'");
        dlg.txtAddress->setText("2 Elm St");
        script().clear();
        // On the close box path the save question comes before the other-user question, so its
        // answer has to be queued first.
        if (c.closeBox) script().answerMsgBox(forms::vbYes);   // save your changes?
        script().answerMsgBox(c.answer);
        if (c.closeBox) dlg.Unload(forms::vbFormControlMenu);
        else dlg.cmdOK_Click();
        ASSERT_EQ(script().asked().size(), c.closeBox ? 2u : 1u);
        EXPECT_TRUE(testsupport::AskedChangedByOther(script().last(), "The address of retailer \"Bolt Supply\""));
        EXPECT_EQ(rows("SELECT Address, City FROM CustomerAddresses"), Rows{c.stored});
        auto* open = forms::Find<fCustomerAddress>();
        EXPECT_EQ(open && open->isVisible(), c.shownCity != nullptr);
        if (c.shownCity) {
            EXPECT_EQ(dlg.txtAddress->Text(), "2 Elm St");
            EXPECT_EQ(dlg.txtCity->Text(), c.shownCity);
        }
        // After No the dialog holds the stored City, Salem, together with the typed address, so a
        // second OK saves both without any question.
        if (c.answer == forms::vbNo) {
            // Reloaded, OK stores the typing with the other user's change, asking nothing.
            dlg.cmdOK_Click();
            EXPECT_EQ(script().asked().size(), 1u);
            EXPECT_EQ(rows("SELECT Address, City FROM CustomerAddresses"), (Rows{"2 Elm St|Salem"}));
            EXPECT_FALSE(dlg.isVisible());
        }
        script().clear();
        // After Cancel the dialog is still open with the typing unsaved, so unloading asks the
        // save question, and No lets it close without writing.
        if (c.answer == forms::vbCancel) script().answerMsgBox(forms::vbNo);   // its closing asks again
        forms::UnloadDefault<fCustomerAddress>();
    }
}
