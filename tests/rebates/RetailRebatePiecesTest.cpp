// The retail rebate wizard's pieces without its windows: the decisions of its steps, the
// keyed text matrix, the workbook's comparison columns and the gateway's collection of them,
// and the records and procedures of the visual options and the retail rebate types.
#include <gtest/gtest.h>

#include "areas/rebates/OptionColumns.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/clsTextMatrix.h"
#include "data/RecordingRunner.h"
#include "data/clsDB.h"
#include "data/clsRetailRebateType.h"
#include "data/clsRetailerRebateVisualOption.h"
#include "platform/basic/Variant.h"
#include "platform/workbook/Workbook.h"
#include "reports/clsGeneratorState.h"
#include "support/AreaTest.h"

using basic::Currency;
using basic::Variant;

namespace {

// Tests the retail rebate wizard's pure decisions, the clsTextMatrix index store and chain, and
// then, on a database fixture, the option columns written into a generator state's workbook and
// the record classes for visual options and rebate types. The decision tests are table-driven:
// each row holds the inputs and the expected result, and the input is streamed on failure so the
// failing row names itself. The fixture clears the option registry and registers the option
// columns before each test, then clears the registry again afterwards. Each RecordingRunner
// captures the command texts sent while it is in scope. cur builds Currency from decimal text
// through a string Variant, so expected amounts are written exactly as typed.
Currency cur(const char* text) { return basic::CCur(Variant(std::string(text))); }

// ---- decisions ----

TEST(RetailRebateDecisions, PeriodTextIsMonthDayYearWhateverTheLocale) {
    // The month comes first and the year has four digits, so these expected texts hold on any
    // machine.
    EXPECT_EQ(rebates::PeriodText(basic::DateSerial(2024, 3, 5)), "03/05/2024");
    basic::Date first, last;
    // WidenToMonths fills first and last through out-parameters: 15 March to 10 April widens to 1
    // March and 30 April.
    rebates::WidenToMonths(basic::DateSerial(2024, 3, 15), basic::DateSerial(2024, 4, 10), first, last);
    EXPECT_EQ(rebates::PeriodText(first), "03/01/2024");
    EXPECT_EQ(rebates::PeriodText(last), "04/30/2024");
    // A single day in February 2024 widens to that month's leap day, the 29th.
    rebates::WidenToMonths(basic::DateSerial(2024, 2, 3), basic::DateSerial(2024, 2, 3), first, last);
    EXPECT_EQ(rebates::PeriodText(last), "02/29/2024");
}

TEST(RetailRebateDecisions, PeriodVerdicts) {
    const auto d = [](int m, int day) { return basic::DateSerial(2024, m, day); };
    struct Case { basic::Date start, end; bool programs, reportOnly, ok; const char* message; };
    // An end before the start fails whatever the two flags say, and a one-day period passes. With
    // no programs, a period passes only when reportOnly is set; otherwise the message names the
    // missing programs. A passing verdict has an empty message.
    const Case cases[] = {
        {d(4, 2), d(4, 1), true, true, false, "Start date must be prior to end date."},
        {d(4, 2), d(4, 1), false, false, false, "Start date must be prior to end date."},
        {d(4, 1), d(4, 1), true, false, true, ""},
        {d(4, 1), d(6, 30), false, true, true, ""},
        {d(4, 1), d(6, 30), false, false, false, "No Rebate Programs were found to be in effect for this time period."},
    };
    for (const auto& c : cases) {
        const auto v = rebates::CheckPeriod(c.start, c.end, c.programs, c.reportOnly);
        EXPECT_EQ(v.ok, c.ok) << c.message;
        EXPECT_EQ(v.message, c.message);
    }
}

TEST(RetailRebateDecisions, OrderByFollowsTheCaptionsAsTheyStand) {
    // stateDragged moves State, fifth in asLoaded, up to third place.
    const std::vector<std::string> asLoaded{"Division", "Existing Payments", "Store", "Store Number", "State", "Sales"};
    const std::vector<std::string> stateDragged{"Division", "Existing Payments", "State", "Store", "Store Number", "Sales"};
    const std::vector<std::string> fresh{"", "", "", "", "", ""};
    // All-empty captions give no clause at all.
    EXPECT_EQ(rebates::OrderByClause(fresh, rebates::kNoSort), "");
    EXPECT_EQ(rebates::OrderByClause(asLoaded, rebates::kNoSort), " ORDER BY 1, 2, 3, 4, 5, 6");
    // A negative sort puts that column first, descending, and drops it from the rest: -5 gives 5
    // DESC, then 1 to 4 and 6.
    EXPECT_EQ(rebates::OrderByClause(asLoaded, -5), " ORDER BY 5 DESC, 1, 2, 3, 4, 6");
    EXPECT_EQ(rebates::OrderByClause(asLoaded, 3), " ORDER BY 3, 1, 2, 4, 5, 6");
    // Column 7 is beyond the six captions, yet it still leads and all six follow.
    EXPECT_EQ(rebates::OrderByClause(asLoaded, 7), " ORDER BY 7, 1, 2, 3, 4, 5, 6");
    // The numbers are the captions' positions as loaded, listed in their current order. State was
    // 5 and now sits third, so 5 follows 1 and 2.
    EXPECT_EQ(rebates::OrderByClause(stateDragged, rebates::kNoSort), " ORDER BY 1, 2, 5, 3, 4, 6");
}

TEST(RetailRebateDecisions, RateColumnsNameTheirRebateUpToTheLastBracket) {
    // Only the final bracket group is cut, so Freight (East) keeps its own brackets. Text without
    // brackets comes back whole.
    EXPECT_EQ(rebates::RateColumnRebate("Co-op (%)"), "Co-op");
    EXPECT_EQ(rebates::RateColumnRebate("Freight (East) (%)"), "Freight (East)");
    EXPECT_EQ(rebates::RateColumnRebate("Plain"), "Plain");
}

TEST(RetailRebateDecisions, PaymentsRoundEachShareToTheEvenCent) {
    struct Case { const char* sales; const char* rate; const char* share; };
    // 50.10 at 5% is 2.505, which rounds down to 2.50, while 50.30 gives 2.515, which rounds up to
    // 2.52: each half goes to the even cent. 1234.56 gives 61.728, so 61.73.
    const Case cases[] = {{"50.10", "0.05", "2.50"}, {"50.30", "0.05", "2.52"}, {"1234.56", "0.05", "61.73"},
                          {"0", "0.05", "0"}, {"100", "0", "0"}};
    for (const auto& c : cases) EXPECT_EQ(rebates::RateShare(cur(c.rate), cur(c.sales)), cur(c.share)) << c.sales;
}

TEST(RetailRebateDecisions, StoreFlagsChooseTheStores) {
    using rebates::StoreFlags;
    struct Case { StoreFlags flags; int32_t attributes; bool applies; };
    // The first flag alone admits a store with no attribute bits. The second admits a hub store
    // but not a tenlo store; the third admits a tenlo store and the fourth a supporting store.
    // With no flags set, even a store carrying two bits is refused.
    const Case cases[] = {
        {{true, false, false, false}, 0, true},
        {{false, true, false, false}, rebates::kHubStore, true},
        {{false, true, false, false}, rebates::kTenloStore, false},
        {{false, false, true, false}, rebates::kTenloStore, true},
        {{false, false, false, true}, rebates::kSupportingStore, true},
        {{false, false, false, false}, rebates::kHubStore | rebates::kTenloStore, false},
    };
    for (const auto& c : cases) EXPECT_EQ(rebates::RebateAppliesTo(c.flags, c.attributes), c.applies) << c.attributes;
}

TEST(RetailRebateDecisions, PercentagesAndDescriptionsAsTyped) {
    struct Case { const char* typed; double fraction; };
    // 5 and 5% both read as 0.05, and 150 as 1.5, while 0.05 and 0.5 are kept as they are. Empty
    // or non-numeric text gives 0.
    const Case cases[] = {{"5", 0.05}, {"5%", 0.05}, {"0.05", 0.05}, {"0.5", 0.5}, {"150", 1.5}, {"0", 0}, {"", 0}, {"abc", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(rebates::OtherRebateFraction(c.typed), c.fraction) << c.typed;
    // A fraction above one raises a question that shows it as a percentage with two decimals.
    EXPECT_EQ(rebates::PercentageQuestion(1.5), "Percentage Value is 150.00%, are you sure this is what you meant?");
    // Descriptions are trimmed, and all-blank text trims to empty.
    EXPECT_EQ(rebates::NewTypeDescription("  Co-op  "), "Co-op");
    EXPECT_EQ(rebates::NewTypeDescription("   "), "");
    // With 9 as the second argument, columns 7 and 9 count as rate columns, but 6 and 10 do not.
    EXPECT_TRUE(rebates::IsRateColumn(7, 9));
    EXPECT_TRUE(rebates::IsRateColumn(9, 9));
    EXPECT_FALSE(rebates::IsRateColumn(6, 9));
    EXPECT_FALSE(rebates::IsRateColumn(10, 9));
}

TEST(RetailRebateDecisions, OneYearEarlierKeepsTheMonth) {
    // The month and day are kept where the prior year has them; the leap day falls back to 28
    // February.
    EXPECT_EQ(rebates::OneYearEarlier("02/29/2024"), "02/28/2023");
    EXPECT_EQ(rebates::OneYearEarlier("02/01/2024"), "02/01/2023");
    EXPECT_EQ(rebates::OneYearEarlier("12/31/2024"), "12/31/2023");
}

TEST(RetailRebateDecisions, DifferenceAtTheDisplayedCents) {
    EXPECT_EQ(rebates::Difference(cur("1025"), cur("1000")), cur("25"));
    // Amounts are compared at displayed cents, so 1000.004 against 1000 is no difference.
    EXPECT_EQ(rebates::Difference(cur("1000.004"), cur("1000")), Currency());
    // A nonzero displayed amount of either sign asks for confirmation; zero and empty text do not.
    EXPECT_TRUE(rebates::DifferenceNeedsConfirmation("$25.00"));
    EXPECT_TRUE(rebates::DifferenceNeedsConfirmation("-$25.00"));
    EXPECT_FALSE(rebates::DifferenceNeedsConfirmation("$0.00"));
    EXPECT_FALSE(rebates::DifferenceNeedsConfirmation(""));
}

// ---- keyed text matrix ----

TEST(TextMatrix, IndexesGrowPastTenAndStayFound) {
    clsTextMatrix m;
    // An empty matrix finds no index, not even 0, and has no next matrix.
    EXPECT_FALSE(m.IndexExists(0));
    EXPECT_EQ(m.GetNextMatrix(), nullptr);
    m.AddIndex(7);
    EXPECT_TRUE(m.IndexExists(7));
    EXPECT_FALSE(m.IndexExists(8));
    // Adding an index that already exists stores it again, so the count becomes 2.
    m.AddIndex(7);
    EXPECT_EQ(m.IndexCount(), 2);
    for (int i = 100; i < 108; ++i) m.AddIndex(i);
    EXPECT_EQ(m.UpperBound(), 10);   // ten stored: no growth yet
    m.AddIndex(200);                 // the eleventh
    // Capacity grows by ten when the eleventh index arrives, and every earlier index is still
    // found.
    EXPECT_EQ(m.UpperBound(), 20);
    for (int i : {7, 100, 107, 200}) EXPECT_TRUE(m.IndexExists(i)) << i;
}

TEST(TextMatrix, AddMatrixAppendsAtTheChainsEnd) {
    auto head = std::make_shared<clsTextMatrix>();
    auto second = std::make_shared<clsTextMatrix>();
    auto third = std::make_shared<clsTextMatrix>();
    // Each call links the new matrix after the last one in the chain. Appending to second
    // therefore still puts fourth after third.
    head->AddMatrix(second);
    head->AddMatrix(third);
    auto fourth = std::make_shared<clsTextMatrix>();
    second->AddMatrix(fourth);
    EXPECT_EQ(head->GetNextMatrix(), second);
    EXPECT_EQ(second->GetNextMatrix(), third);
    EXPECT_EQ(third->GetNextMatrix(), fourth);
    EXPECT_EQ(fourth->GetNextMatrix(), nullptr);
}

// ---- on a database ----

class RebatePiecesTest : public testsupport::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        fillCustomers();
        signIn(testsupport::kAdministrator);
        // Clearing before registering means each test starts with only the columns registered
        // here.
        retailrebateoptions::Clear();
        rebates::RegisterOptionColumns();
    }
    void TearDown() override {
        // Cleared again so this test's registrations do not reach the next one.
        retailrebateoptions::Clear();
        AreaTest::TearDown();
    }
    void sale(int store, const char* date, const char* amount) {
        // The sale is tagged with the lowest DistroRetailID among the store's distributor rows and
        // with product type 1.
        run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt, "
            "RetailerRegionID) SELECT MIN(DistroRetailID), 1, '" + std::string(date) + "', " + amount + ", " +
            std::to_string(store) + " FROM DistributorRetailerRegion WHERE RetailerRegionID = " + std::to_string(store));
    }
    // Links a visual option type to a region, which is region 1 unless another is given.
    void option(int type, int region = 1) {
        run("INSERT INTO RetailerRebateVisualOption (RetailerRebateVisualOptionTypeID, RetailerRegionID) VALUES (" +
            std::to_string(type) + ", " + std::to_string(region) + ")");
    }
    std::vector<std::string> collection(int region = 1) {
        std::vector<std::string> names;
        // Collects the class names of the option objects that the gateway builds for the region,
        // in the order it returns them.
        for (const auto& o : gDB().GetRetailRebateVisualOptionCollection(region)) names.push_back(o->typeName());
        return names;
    }
};

TEST_F(RebatePiecesTest, TheCollectionMakesColumnsForTypesTwoAndFourOnly) {
    EXPECT_TRUE(collection().empty());
    // Of types 1 to 4, only 2 and 4 become objects, percent change first and then the prior-year
    // quarter.
    for (int type : {1, 2, 3, 4}) option(type);
    EXPECT_EQ(collection(), (std::vector<std::string>{"clsRetailRebateOptPercentChg", "clsRetailRebateOptLastYearQtr"}));
    // Type 5, stored on region 7, throws while the collection is built. The error's source begins
    // with the gateway's tag.
    option(5, 7);
    try {
        collection(7);
        FAIL() << "type 5 made a column";
    } catch (const basic::Error& e) {
        EXPECT_EQ(static_cast<uint32_t>(e.number()), 0x800405ECu);
        EXPECT_EQ(e.description(), "Unhandled Visual Option Case: 5");
        EXPECT_EQ(e.source().rfind("[clsDB_GetRetailRebateVisualOptionCollection]", 0), 0u) << e.source();
    }
}

TEST_F(RebatePiecesTest, ColumnsFollowTotalWithHeadingsAmountsAndFormulas) {
    // Store 4 sold in February of the prior year, the 29th's month included; store 5 nothing.
    sale(4, "2023-02-01", "100");
    sale(4, "2023-02-28", "50");
    sale(4, "2023-03-01", "7");   // after the prior year's 28 February
    // Row 4 holds the Total heading in column 7, and column A holds store numbers 4 and 5 in rows
    // 5 and 6.
    clsGeneratorState state;
    state.setResultWorkBook(workbook::Workbook::create());
    auto sheet = state.ResultWorkBook()->Worksheets(1);
    sheet->setName("Master");
    sheet->Cells(4, 7).setValue(Variant(std::string("Total")));
    sheet->Cells(5, 1).setValue(Variant(int32_t{4}));
    sheet->Cells(6, 1).setValue(Variant(int32_t{5}));
    state.setLastColumn(7);
    state.setLastStoreRow(6);
    // The period is February 2024, so the prior year's February counts 100 + 50 = 150 for store 4,
    // and the March sale is left out.
    state.setStartDate("02/01/2024");
    state.setEndDate("02/29/2024");
    clsRetailRebateOptLastYearQtr prior;
    clsRetailRebateOptPercentChg change;
    clsRetailRebateOptYTD ytd;
    // Each ImplementMaster adds its heading after the current last column and advances it, so the
    // call order sets the columns: 8, then 9, then 10.
    prior.ImplementMaster(state);
    change.ImplementMaster(state);
    ytd.ImplementMaster(state);
    EXPECT_EQ(basic::CStr(sheet->Cells(4, 8).Value()), "Prior Year");
    EXPECT_EQ(basic::CStr(sheet->Cells(4, 9).Value()), "% Change");
    EXPECT_EQ(basic::CStr(sheet->Cells(4, 10).Value()), "YTD Prior Year");
    EXPECT_EQ(state.LastColumn(), 10);
    // The percent format is already in place after the master pass, before any values are written.
    EXPECT_EQ(sheet->Cells(5, 9).NumberFormat(), "0.00%");
    EXPECT_EQ(prior.ImplementOption(state), 0);
    change.ImplementOption(state);
    ytd.ImplementOption(state);
    // Store 5 sold nothing and gets zero. The year-to-date prior-year figure is also 150, because
    // the two February sales are the only ones before 1 March 2023.
    EXPECT_EQ(basic::CCur(sheet->Cells(5, 8).Value()), cur("150"));
    EXPECT_EQ(basic::CCur(sheet->Cells(6, 8).Value()), Currency());
    EXPECT_EQ(basic::CCur(sheet->Cells(5, 10).Value()), cur("150"));
    // The formula compares the total in G with the prior year in H, and gives 0 when H is 0
    // instead of dividing.
    EXPECT_EQ(sheet->Cells(5, 9).Formula(), "=if(H5 = 0, 0, (G5 - H5) / H5)");
    // Formulas go one row past the last store row and stop after it.
    EXPECT_EQ(sheet->Cells(7, 9).Formula(), "=if(H7 = 0, 0, (G7 - H7) / H7)");   // the "Product Totals" row
    EXPECT_FALSE(sheet->Cells(8, 9).HasFormula());
}

TEST_F(RebatePiecesTest, PercentChangeWithoutPriorYearKeepsOnlyItsHeading) {
    clsGeneratorState state;
    state.setResultWorkBook(workbook::Workbook::create());
    auto sheet = state.ResultWorkBook()->Worksheets(1);
    sheet->setName("Master");
    // Here the heading is upper case and in column 6, and no prior-year column has been added.
    sheet->Cells(4, 6).setValue(Variant(std::string("TOTAL")));
    state.setLastColumn(6);
    state.setLastStoreRow(5);
    clsRetailRebateOptPercentChg change;
    change.ImplementMaster(state);
    change.ImplementOption(state);
    // No formula is written without a prior-year column, yet the master pass still formats the new
    // column.
    EXPECT_FALSE(sheet->Cells(5, 7).HasFormula());
    EXPECT_EQ(sheet->Cells(5, 7).NumberFormat(), "0.00%");
}

TEST_F(RebatePiecesTest, VisualOptionRecordsStoreAndForgetPairsQuietly) {
    auto record = gDB().CreateRetailerRebateVisualOption();
    record->setRetailerRegionID(1);
    record->setRetailerRebateVisualOptionTypeID(2);
    {
        datatest::RecordingRunner sent;
        // Adding the same type and region twice raises nothing and leaves one row. The command
        // passes the type first, then the region.
        record->AddRow();
        record->AddRow();   // the pair stored already: no error
        record->UpdateRow();
        EXPECT_EQ(sent.texts().front(), "exec RetailerRebateVisualOptionAddRow 2,1");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebateVisualOption WHERE RetailerRegionID = 1"), 1);
    // DeleteRow answers true even when there is no row left to delete.
    EXPECT_TRUE(record->DeleteRow());
    EXPECT_TRUE(record->DeleteRow());   // nothing left to delete: no error either
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRebateVisualOption"), 0);

    clsRetailerRebateVisOptType type;
    // The type record is built directly and shares the gateway executor's connection string.
    type.setConnectString(gDB().DBExec()->ConnectString());
    type.setRetailerRebateVisualOptionTypeID(5);
    type.setRetailerRebateVisualOptionDesc("Two years back");
    // AddRow answers the ID that was set, 5.
    EXPECT_EQ(type.AddRow(), 5);
    // The apostrophe has to survive the update.
    type.setRetailerRebateVisualOptionDesc("Two years' back");
    type.UpdateRow();
    EXPECT_EQ(text("SELECT RetailerRebateVisualOptionDesc FROM RetailerRebateVisualOptionType WHERE "
                   "RetailerRebateVisualOptionTypeID = 5"), "Two years' back");
    EXPECT_FALSE(type.DeleteRow());
}

TEST_F(RebatePiecesTest, RetailRebateTypeRecordTextsAndIDs) {
    auto type = gDB().CreateRetailRebateType();
    // The apostrophe is doubled in the command text.
    type->setRetailRebateTypeDesc("Dealer's Co-op");
    {
        datatest::RecordingRunner sent;
        const int32_t id = type->AddRow();
        EXPECT_GT(id, 0);
        EXPECT_EQ(sent.texts().front(), "exec RetailRebateTypeAddRow 'Dealer''s Co-op'");
    }
    EXPECT_EQ(text("SELECT RetailRebateTypeDesc FROM RetailRebateType WHERE RetailRebateTypeID = " +
                   std::to_string(type->RetailRebateTypeID())), "Dealer's Co-op");
    // The new type takes a retailer grouping and a rebate reduction, so the amount-type lists show it.
    EXPECT_EQ(text("SELECT rt.TypeCode FROM RetailRebateType AS t JOIN ReductionTypes AS rt ON rt.ID = t.ReductionTypeID "
                   "WHERE t.RetailRebateTypeID = " + std::to_string(type->RetailRebateTypeID())), "R");
    type->setRetailRebateTypeDesc("Co-op");
    {
        datatest::RecordingRunner sent;
        // Because the type is already stored, AddRow sends the update procedure and returns the
        // same ID.
        EXPECT_EQ(type->AddRow(), type->RetailRebateTypeID());   // a stored type updates
        EXPECT_EQ(sent.texts().front(), "exec RetailRebateTypeUpdateRow " + std::to_string(type->RetailRebateTypeID()) + ",'Co-op'");
    }
    EXPECT_TRUE(type->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailRebateType WHERE RetailRebateTypeDesc = 'Co-op'"), 0);

    // ID 0 inserts on UpdateRow; -1 (an insert that answered nothing) inserts again on AddRow.
    auto fresh = gDB().CreateRetailRebateType();
    fresh->setRetailRebateTypeDesc("Freight");
    // UpdateRow on ID 0 inserts the type and sets a positive ID.
    fresh->UpdateRow();
    EXPECT_GT(fresh->RetailRebateTypeID(), 0);
    // An ID of -1 makes AddRow insert again rather than update.
    fresh->setRetailRebateTypeID(-1);
    {
        datatest::RecordingRunner sent;
        fresh->AddRow();
        EXPECT_EQ(sent.texts().front(), "exec RetailRebateTypeAddRow 'Freight'");
    }
    // Failures carry the record's tags.
    datatest::RecordingRunner failing;
    // Any command beginning with this text fails from here to the end of the test.
    failing.failWhen("exec RetailRebateType");
    try {
        fresh->setRetailRebateTypeID(0);
        fresh->AddRow();
        FAIL();
    } catch (const basic::Error& e) { EXPECT_EQ(e.source().rfind("[RetailRebateType.AddRow]", 0), 0u) << e.source(); }
    fresh->setRetailRebateTypeID(3);
    try {
        fresh->UpdateRow();
        FAIL();
    } catch (const basic::Error& e) { EXPECT_EQ(e.source().rfind("[RetailRebateType.UpdateRow]", 0), 0u) << e.source(); }
    // With the runner still failing, DeleteRow answers false and does not throw.
    EXPECT_FALSE(fresh->DeleteRow());
}

}  // namespace
