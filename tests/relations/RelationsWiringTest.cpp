// The editors' address and relation commands reach this area's windows through the linked
// entries the program's wiring fills.
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/Areas.h"
#include "areas/builders/fBuilderEdit.h"
#include "areas/customers/fRetailEdit.h"
#include "areas/distributors/fDistroEdit.h"
#include "areas/distroretail/fDistroRetail.h"
#include "areas/relations/fCustomerAddress.h"
#include "areas/relations/fCustomerRelation.h"
#include "areas/relations/Relations.h"
#include "areas/relations/RelationRules.h"
#include "areas/relations/fRegionRelation.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "relations/RelationsFixture.h"

using relationtest::RelationsTest;

// Adds the program's area wiring on top of the relations fixture, so the editors' linked entries
// lead to this area's windows.
class RelationsWiringTest : public RelationsTest {
protected:
    void SetUp() override {
        RelationsTest::SetUp();
        // Registration follows the base set-up; without it the Linked() entries and ShowAddress
        // calls below would have no window to reach.
        RegisterAreas();
    }
    // The next modal window is `T` with that caption; Cancel closes it.
    template <class T> static void expectModal(const std::string& caption) {
        // The handler is armed before the call that opens the window. A wrong type fails the
        // assertion and returns from the lambda before Cancel is clicked.
        whenModal([caption](QWidget* w) {
            auto* window = dynamic_cast<T*>(w);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->caption(), caption);
            click(window->cmdCancel);
        });
    }
};

// Each editor passes its own region type code ("R", "B", "D"). Cancelling the address dialog must
// leave no message box asked.
TEST_F(RelationsWiringTest, EachEditorOpensTheAddressDialog) {
    expectModal<fCustomerAddress>("Customer Address");
    forms::Default<fRetailEdit>().ShowAddress("R", 7, "Bolt Supply");
    expectModal<fCustomerAddress>("Customer Address");
    forms::Default<fBuilderEdit>().ShowAddress("B", 21, "Harbor Homes");
    expectModal<fCustomerAddress>("Customer Address");
    forms::Default<fDistroEdit>().ShowAddress("D", 11, "Ajax Wholesale");
    EXPECT_EQ(script().asked().size(), 0u);
}

// Each entry opens its window modally and returns false once it is cancelled. Retailer and builder
// pairs use the customer relation window. Distributor and retailer pairs use the older region
// dialog, whose caption follows the side it is opened from.
TEST_F(RelationsWiringTest, TheRelationEntriesOpenTheirWindows) {
    auto retailer = gDB().GetRetailerRegion(7);
    auto builder = gDB().GetBuilderRegion(21);
    auto distributor = gDB().GetDistributorRegion(11);
    expectModal<fCustomerRelation>("Customer Relationships");
    EXPECT_FALSE(fRetailEdit::Linked().distributorRelations(retailer));
    expectModal<fCustomerRelation>("Customer Relationships");
    EXPECT_FALSE(fRetailEdit::Linked().builderRelations(retailer));
    expectModal<fCustomerRelation>("Customer Relationships");
    EXPECT_FALSE(fBuilderEdit::Linked().retailerRelations(builder));
    expectModal<fCustomerRelation>("Customer Relationships");
    EXPECT_FALSE(fBuilderEdit::Linked().distributorRelations(builder));
    expectModal<fRegionRelation>("Distributor-Retail Relationships");
    EXPECT_FALSE(fDistroRetail::Linked().distributorRelations(distributor));
    expectModal<fRegionRelation>("Retailer-Distributor Relationships");
    EXPECT_FALSE(fDistroRetail::Linked().retailerRelations(retailer));
    expectModal<fRegionRelation>("Distributor-Retail Relationships");
    EXPECT_FALSE(fDistroEdit::Linked().retailerRelations(distributor));
    // Every window is gone afterwards: the next use starts afresh.
    for (forms::Form* f : forms::LoadedForms())
        EXPECT_EQ(dynamic_cast<fCustomerRelation*>(f), nullptr);
}

TEST_F(RelationsWiringTest, AUserWhoMayNotWriteSeesTheWindowsButOkWritesNothing) {
    const std::pair<int32_t, bool> users[] = {{testsupport::kAdministrator, true}, {testsupport::kDataManager, true},
                                              {testsupport::kDataEntry, true},     {testsupport::kAuditor, false},
                                              {testsupport::kReadOnly, false}};
    // The loop ends signed in as the read-only user, so everything below runs without write
    // permission.
    for (const auto& [mask, mayWrite] : users) {
        signIn(mask);
        EXPECT_EQ(relations::SignedInUserMayWrite(), mayWrite) << mask;
    }
    // The editors open none of them for such a user; whatever opens them, OK writes nothing.
    const std::string relationRows = "SELECT COUNT(*) FROM DistributorRetailerRegion";
    // The count is taken before and after, so any relation row written by the OK steps below shows
    // as a difference.
    const long before = count(relationRows);
    whenModal([this](QWidget* w) {
        auto* address = dynamic_cast<fCustomerAddress*>(w);
        ASSERT_NE(address, nullptr);
        EXPECT_FALSE(address->cmdOK->isEnabled());
        address->txtCity->setText("Nowhere");
        // cmdOK_Click is called directly, past the disabled button, to show that the click handler
        // itself writes no address.
        address->cmdOK_Click();
    });
    relations::EditAddress("R", 7, "Bolt Supply");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CustomerAddresses WHERE RegionID = 7 AND RegionTypeCode = 'R'"), 0);
    whenModal([this](QWidget* w) {
        auto* window = dynamic_cast<fCustomerRelation*>(w);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->cmdOK->isEnabled());
        tick(*window, "D16", true);
        window->cmdOK_Click();
        // OK leaves the window open. Closing it with a pending tick asks whether to cancel, and
        // Yes is queued beforehand.
        EXPECT_TRUE(window->isVisible());
        script().answerMsgBox(forms::vbYes);   // Are you sure you wish to cancel?
        click(window->cmdCancel);
    });
    EXPECT_FALSE(relations::EditRetailerDistributors(gDB().GetRetailerRegion(7)));
    whenModal([this](QWidget* w) {
        auto* dialog = dynamic_cast<fRegionRelation*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->cmdOK->isEnabled());
        // The older dialog keys its nodes with a "TVP" prefix. Setting the check and then calling
        // NodeCheck stand in for the user's tick and the event that follows it.
        controls::Node* node = dialog->tree->node("TVP16");
        node->setChecked(true);
        dialog->NodeCheck(node);
        dialog->cmdOK_Click();
        EXPECT_TRUE(dialog->isVisible());
        script().answerMsgBox(forms::vbYes);
        click(dialog->cmdCancel);
    });
    EXPECT_FALSE(relations::EditRetailerDistributorsOlder(gDB().GetRetailerRegion(7)));
    // Neither relation window added a row for the read-only user.
    EXPECT_EQ(count(relationRows), before);
}
