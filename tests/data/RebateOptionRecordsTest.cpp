// The procedures behind the visual option and retail rebate type records, on either backend:
// a stored option pair is stored again without an error and without a second row; a new
// rebate type takes a retailer grouping and a rebate reduction type.
#include "RecordFixture.h"
#include "data/clsRetailRebateType.h"
#include "data/clsRetailerRebateVisualOption.h"

using namespace datatest;

// Adds nothing to RecordTest; the separate fixture name only groups these cases, which use its
// bound records and its count and text queries.
class RebateOptionRecordsTest : public RecordTest {};

TEST_F(RebateOptionRecordsTest, AnOptionPairIsStoredOnceAndDeletedQuietly) {
    auto option = bound<clsRetailerRebateVisualOption>();
    option->setRetailerRegionID(7);
    option->setRetailerRebateVisualOptionTypeID(4);
    // AddRow runs twice and UpdateRow once on the same region and type pair; the count below
    // expects exactly one row, so storing an existing pair must neither raise nor insert a
    // duplicate.
    option->AddRow();
    option->AddRow();
    option->UpdateRow();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebateVisualOption WHERE RetailerRegionID = 7 AND "
                    "RetailerRebateVisualOptionTypeID = 4"), 1);
    EXPECT_TRUE(option->DeleteRow());
    // The second delete finds no row and still returns true, so this record's DeleteRow does not
    // report whether a row went.
    EXPECT_TRUE(option->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebateVisualOption"), 0);

    auto type = bound<clsRetailerRebateVisOptType>();
    type->setRetailerRebateVisualOptionTypeID(6);
    type->setRetailerRebateVisualOptionDesc("Two years back");
    // The type's ID is set by the caller, and AddRow returns that 6 rather than a generated key.
    EXPECT_EQ(type->AddRow(), 6);
    // The apostrophe checks that the update quotes the text; it must read back unchanged.
    type->setRetailerRebateVisualOptionDesc("Two years' back");
    type->UpdateRow();
    EXPECT_EQ(text("SELECT RetailerRebateVisualOptionDesc FROM RetailerRebateVisualOptionType WHERE "
                   "RetailerRebateVisualOptionTypeID = 6"), "Two years' back");
}

TEST_F(RebateOptionRecordsTest, ANewRebateTypeIsListedAmongTheAmountTypes) {
    auto type = bound<clsRetailRebateType>();
    type->setRetailRebateTypeDesc("Dealer's Co-op");
    const int32_t id = type->AddRow();
    ASSERT_GT(id, 0);
    const std::string key = std::to_string(id);
    EXPECT_EQ(text("SELECT RetailRebateTypeDesc FROM RetailRebateType WHERE RetailRebateTypeID = " + key), "Dealer's Co-op");
    // No setter gave the type a reduction type or a grouping, yet both joins must find rows with
    // code "R", so adding a rebate type fills both keys.
    EXPECT_EQ(text("SELECT rt.TypeCode FROM RetailRebateType AS t INNER JOIN ReductionTypes AS rt ON rt.ID = t.ReductionTypeID "
                   "WHERE t.RetailRebateTypeID = " + key), "R");
    EXPECT_EQ(text("SELECT g.RegionTypeCode FROM RetailRebateType AS t INNER JOIN AccrualGroupings AS g ON g.ID = t.AccrualGroupingID "
                   "WHERE t.RetailRebateTypeID = " + key), "R");
    type->setRetailRebateTypeDesc("Co-op");
    type->UpdateRow();
    EXPECT_EQ(text("SELECT RetailRebateTypeDesc FROM RetailRebateType WHERE RetailRebateTypeID = " + key), "Co-op");
    EXPECT_TRUE(type->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailRebateType WHERE RetailRebateTypeID = " + key), 0);
}
