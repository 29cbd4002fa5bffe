// Notes, terms and addresses longer than their columns: each box takes no more than its column
// holds, so the save a server would refuse for a longer text cannot fail; and an empty text is
// stored as Null whichever way a relation is written. Runs on PostgreSQL too.
#include <gtest/gtest.h>

#include <functional>

#include "areas/relations/cfrmBuilderRetailRelation.h"
#include "areas/relations/cfrmRetailDistroRelation.h"
#include "areas/relations/fCustomerAddress.h"
#include "areas/relations/fCustomerRelation.h"
#include "areas/relations/fRegionRelation.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsDistributorRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "relations/RelationsFixture.h"

using relationtest::RelationsTest;
using Rows = std::vector<std::string>;

// Adds to the relation fixture a 102-character text with its expected cut, and a helper that takes
// one controller's window from opening to OK.
class RelationTextLimits : public RelationsTest {
protected:
    // 99 letters, then a character of two bytes, then two more: 102 characters.
    const std::string accented = std::string(99, 'a') + "\xC3\xA9" + "zz";
    // `accented` stored in a 100-character column: the 99 letters and the whole two-byte
    // character, 101 bytes, with the trailing "zz" dropped, so the limit counts characters and
    // never splits the two bytes.
    const std::string cutAt100 = std::string(99, 'a') + "\xC3\xA9";

    // Opens the relation window of controller C on `region`, ticks and clicks the node, lets
    // `type` fill the boxes and presses OK, which must close the window.
    template <class C>
    void typeAndSave(const std::shared_ptr<basic::Object>& region, const std::string& key,
                     const std::function<void(fCustomerRelation&)>& type) {
        auto controller = std::make_shared<C>();
        // The controller is held by ReleaseOnExit for the rest of the helper, so a test that opens
        // it never releases it by hand.
        relations::ReleaseOnExit release(*controller);
        // Prepare with the region comes before PrepareShow, the same order every test in these
        // files uses before reaching Window().
        controller->Prepare(region);
        controller->PrepareShow();
        auto& w = *controller->Window();
        // The node is ticked before it is clicked, so the boxes that `type` fills belong to a
        // relation that OK will save.
        tick(w, key, true);
        clickOn(w, key);
        type(w);
        w.cmdOK_Click();
        // OK hides the window only when the save went through; a window still visible means a
        // column refused the text.
        EXPECT_FALSE(w.isVisible());
    }
};

TEST_F(RelationTextLimits, TheRetailerToDistributorsBoxesTakeNoMoreThanTheirColumns) {
    // "D16" is distributor region 16's node, so the stored row is the pair of retailer 7 and
    // distributor 16; 300 letters come back as 100.
    typeAndSave<cfrmRetailDistroRelation>(gDB().GetRetailerRegion(7), "D16", [&](fCustomerRelation& w) {
        w.txtNotes->setText(std::string(300, 'n'));
        w.txtContractTerms->setText(accented);
        // The boxes cut the text as it is set, before OK, so the database only ever receives text
        // that fits.
        EXPECT_EQ(w.txtNotes->Text(), std::string(100, 'n'));
        EXPECT_EQ(w.txtContractTerms->Text(), cutAt100);
    });
    // rows joins a row's fields with "|": notes first, then terms, as the SELECT lists them.
    EXPECT_EQ(rows("SELECT DistroRetailNotes, ContractTerms FROM DistributorRetailerRegion "
                   "WHERE RetailerRegionID = 7 AND DistributorRegionID = 16"),
              (Rows{std::string(100, 'n') + "|" + cutAt100}));
}

TEST_F(RelationTextLimits, TheBuilderRelationWindowsNotesTakeNoMoreThanTheirColumn) {
    // The key names the node and then its parents, store 4 under 2 under 1; builder notes hold 255
    // characters, not 100.
    typeAndSave<cfrmBuilderRetailRelation>(gDB().GetBuilderRegion(21), "R4.R2.R1", [](fCustomerRelation& w) {
        w.txtNotes->setText(std::string(300, 'b'));
        EXPECT_EQ(w.txtNotes->Text().size(), 255u);
    });
    EXPECT_EQ(rows("SELECT BuilderRetailerNotes FROM BuilderRetailerRegion WHERE BuilderRegionID = 21"),
              (Rows{std::string(255, 'b')}));
}

TEST_F(RelationTextLimits, TheOlderDialogsBoxesTakeNoMoreThanTheirColumns) {
    // The older dialog opens from the distributor side and uses the fixture's fRegionRelation
    // forms of tick and clickOn; "TVP7" is retailer 7's node, and terms and notes swap their texts
    // here.
    fDistroRetailRelation dialog;
    dialog.Load();
    dialog.LoadData(gDB().GetDistributorRegion(16));
    tick(dialog, "TVP7", true);
    clickOn(dialog, "TVP7");
    dialog.txtContractTerms->setText(std::string(150, 't'));
    dialog.txtNotes->setText(accented);
    EXPECT_EQ(dialog.txtContractTerms->Text(), std::string(100, 't'));
    EXPECT_EQ(dialog.txtNotes->Text(), cutAt100);
    dialog.cmdOK_Click();
    EXPECT_EQ(rows("SELECT ContractTerms, DistroRetailNotes FROM DistributorRetailerRegion "
                   "WHERE DistributorRegionID = 16 AND RetailerRegionID = 7"),
              (Rows{std::string(100, 't') + "|" + cutAt100}));
}

TEST_F(RelationTextLimits, TheAddressBoxesTakeNoMoreThanTheirColumns) {
    // The shared default instance is filled for region 7 of kind "R"; UnloadDefault after OK drops
    // it, so no later test finds it.
    auto& dlg = forms::Default<fCustomerAddress>();
    ASSERT_TRUE(dlg.PopulateForm("R", basic::Variant(int32_t{7}), basic::Variant(std::string("Bolt Supply"))));
    // Each box with the column width it must cap at; a failing check prints the box's object name.
    const std::pair<controls::TextBox*, int> limits[] = {{dlg.txtAddress, 255}, {dlg.txtCity, 50},  {dlg.txtState, 20},
                                                         {dlg.txtZip, 20},      {dlg.txtPhone, 30}, {dlg.txtFax, 30},
                                                         {dlg.txtContact, 100}, {dlg.txtEmail, 100}};
    for (const auto& [box, size] : limits) {
        EXPECT_EQ(box->MaxLength(), size) << box->objectName().toStdString();
        // Every box gets 300 letters so each is cut at its own width; the stored City and Contact
        // show 50 and 100.
        box->setText(std::string(300, 'x'));
    }
    // A character of two bytes on the column's edge is kept whole.
    dlg.txtAddress->setText(std::string(254, 'a') + "\xC3\xA9" + "zz");
    dlg.cmdOK_Click();
    forms::UnloadDefault<fCustomerAddress>();
    EXPECT_EQ(rows("SELECT Address, City, Contact FROM CustomerAddresses WHERE RegionID = 7"),
              (Rows{std::string(254, 'a') + "\xC3\xA9|" + std::string(50, 'x') + "|" + std::string(100, 'x')}));
}

// Writes the relation through the data class alone, with no window, to check each of its three
// writes.
TEST_F(RelationTextLimits, EmptyNotesAndTermsAreStoredAsNullByInsertUpdateAndMove) {
    // Retailer 7's relations are removed first, so the query sees only the row this test makes.
    run("DELETE FROM DistributorRetailerRegion WHERE RetailerRegionID = 7");
    auto relation = std::make_shared<clsDistributorRetailerRegion>();
    // The data class gets the connect string of the shared executor, so it writes to the database
    // that rows reads.
    relation->setConnectString(gDB().DBExec()->ConnectString());
    relation->setDistributorRegionID(11);
    relation->setRetailerRegionID(7);
    relation->setContractTerms(basic::Variant(std::string()));
    relation->setDistroRetailNotes(basic::Variant(std::string()));
    relation->AddRow();
    // ISNULL turns a Null column into the text NULL, while an empty string would come back empty,
    // so "NULL" here proves the column is Null.
    const std::string sql = "SELECT DistributorRegionID, ISNULL(ContractTerms, 'NULL'), ISNULL(DistroRetailNotes, 'NULL') "
                            "FROM DistributorRetailerRegion WHERE RetailerRegionID = 7";
    EXPECT_EQ(rows(sql), (Rows{"11|NULL|NULL"}));
    // The terms are first stored as text and then emptied, so the second update must turn a stored
    // text back into Null.
    relation->setContractTerms(basic::Variant(std::string("terms")));
    relation->UpdateRow();
    relation->setContractTerms(basic::Variant(std::string()));
    relation->UpdateRow();
    EXPECT_EQ(rows(sql), (Rows{"11|NULL|NULL"}));
    // The move takes the row from distributor 11 to 16, and the moved row must keep both fields
    // Null.
    relation->setOldDistributorRegionID(11);
    relation->setDistributorRegionID(16);
    relation->MoveRow();
    EXPECT_EQ(rows(sql), (Rows{"16|NULL|NULL"}));
}
