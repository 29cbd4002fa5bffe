// The gateway's region queries: the retailer region record and recordsets, the duplicate tests
// of the bulk imports, the pick lists, retirements and coefficients.
#include <algorithm>
#include <functional>

#include "GatewayFixture.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRebateProgram.h"
#include "data/clsRetailerRegion.h"

using namespace datatest;
using basic::Variant;

class RegionQueriesTest : public GatewayTest {};

// Recording starts before the call, so the single expected text shows that the whole record is
// loaded by one exec of the procedure with the ID appended, and that nothing else is sent.
TEST_F(RegionQueriesTest, RetailerRegionRecordOrAnErrorWithBothTags) {
    RecordingRunner sent;
    auto store = db.GetRetailerRegion(3);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetRetailerRegion 3"}));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->RetailerRegionID(), 3);
    EXPECT_EQ(store->RetailerRegionDesc(), "Acme Store 12");
    // These columns are compared as Variants because other rows hold Null in them: rows 1, 2, 6
    // and 7 show a Null division in GetAllRetailers below.
    EXPECT_EQ(store->RetailerRegionParentID(), Variant(int32_t{2}));
    EXPECT_EQ(store->DivisionID(), Variant(int32_t{2}));
    EXPECT_EQ(store->RetailerStoreNo(), Variant("12"));
    EXPECT_EQ(store->RetailerStoreState(), Variant("WA"));
    EXPECT_TRUE(store->CustomerStore(0));
    EXPECT_FALSE(store->CustomerInactive());
    // Row 5 is the inactive outlet. GetAllRetailers below keeps its division 2 but gives a Null
    // DivisionName.
    EXPECT_TRUE(db.GetRetailerRegion(5)->CustomerInactive());

    // ID 99 has no row, and the gateway raises an error instead of returning an empty record. The
    // source carries the gateway's tag first and then the record's PopulateFromRow tag, so both
    // layers must keep adding their tags.
    auto e = errorOf([&] { db.GetRetailerRegion(99); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetRetailerRegion][RetailerRegion.PopulateFromRow]")) << e.source();
}

TEST_F(RegionQueriesTest, RetailerRegionRecordsets) {
    RecordingRunner sent;
    auto all = db.GetRetailerRegionRecordset();
    // last() pins only the final statement, so any reads sent before the SELECT do not break this
    // check.
    EXPECT_EQ(sent.last(), "SELECT * FROM RetailerRegion");
    EXPECT_EQ(all->RecordCount(), 7);
    all->Find("RetailerRegionID = 4");
    // The edit goes through the recordset positioned by Find. The check reads the table with the
    // test's own query, which shows the recordset writes back to RetailerRegion.
    edit(all, "RetailerRegionNote", Variant("Corner lot"));
    EXPECT_EQ(text("SELECT RetailerRegionNote FROM RetailerRegion WHERE RetailerRegionID = 4"), "Corner lot");

    // A row that is its own parent is a top-level retailer too.
    EXPECT_EQ(column(db.GetRetailerRegionRoots(), "RetailerRegionDesc"),
              (std::vector<std::string>{"Acme Lumber", "Beta Supply", "Gamma Home"}));

    // Every row once, in ID order; the inactive outlet keeps its division but not its name.
    EXPECT_EQ(rows(db.GetAllRetailers(), {"RetailerRegionID", "DivisionID", "DivisionName"}),
              (std::vector<std::string>{"1|NULL|NULL", "2|NULL|NULL", "3|2|Acme North", "4|2|Acme North", "5|2|NULL",
                                        "6|NULL|NULL", "7|NULL|NULL"}));

    sent.clear();
    auto group = db.GetRetailerRegionGroup(1);
    // The tree of root 1 reaches the SELECT as a literal IN list: 1 itself, its child 2, and 2's
    // stores 3, 4 and 5. Row 3's parent is 2, as checked above.
    EXPECT_EQ(sent.last(), "SELECT * FROM RetailerRegion WHERE RetailerRegionID IN (1, 2, 3, 4, 5)");
    auto ids = column(group, "RetailerRegionID");
    // Only the set of IDs is asserted, not the row order of the group, so the IDs are sorted
    // before the comparison.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // A fresh group recordset is fetched for the edit, rather than reusing the one column() has
    // already read.
    group = db.GetRetailerRegionGroup(1);
    group->Find("RetailerRegionID = 3");
    edit(group, "RetailerStoreNo", Variant("12A"));
    EXPECT_EQ(text("SELECT RetailerStoreNo FROM RetailerRegion WHERE RetailerRegionID = 3"), "12A");
    // A division has no tree of its own: its group is empty.
    sent.clear();
    EXPECT_TRUE(column(db.GetRetailerRegionGroup(2), "RetailerRegionID").empty());
    // An empty tree still produces a valid statement. In SQL, IN (NULL) matches no row, so the
    // result is empty rather than an error.
    EXPECT_EQ(sent.last(), "SELECT * FROM RetailerRegion WHERE RetailerRegionID IN (NULL)");
}

TEST_F(RegionQueriesTest, StoreStatesOfATreeOrOfEveryRegion) {
    struct Case { int32_t root; std::vector<std::string> states; };
    // Root 0 and a negative root both give every region's states. Root 1 drops ID, which only row
    // 7's tree holds. Root 7 is a tree of one row, and the division 2 gives nothing.
    const Case cases[] = {
        {0, {"NULL", "ID", "OR", "WA"}},   // every region; a Null state is a row of its own
        {-3, {"NULL", "ID", "OR", "WA"}},
        {1, {"NULL", "OR", "WA"}},
        {7, {"ID"}},
        {2, {}},                            // a division has no tree of its own
    };
    // The root is streamed into the failure message so that a failing case names itself.
    for (const auto& c : cases) EXPECT_EQ(column(db.GetAllRetailerRegionStates(c.root), "RetailerStoreState"), c.states) << c.root;

    RecordingRunner sent;
    db.GetAllRetailerRegionStates(0);
    // The texts are compared exactly, including the two blanks before ORDER BY. These stand where
    // the WHERE part sits for a nonzero root, as in the second text.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"SELECT DISTINCT RetailerStoreState From RetailerRegion  ORDER BY "
                                                      "RetailerStoreState"}));
    sent.clear();
    db.GetAllRetailerRegionStates(1);
    EXPECT_EQ(sent.last(), "SELECT DISTINCT RetailerStoreState From RetailerRegion  WHERE RetailerRegionID in "
                           "(1, 2, 3, 4, 5)  ORDER BY RetailerStoreState");
}

TEST_F(RegionQueriesTest, PickListsOfActiveRegionsByID) {
    struct Case {
        std::function<std::shared_ptr<ado::Recordset>()> list;
        const char* id;
        const char* name;
        std::vector<std::string> rows;
    };
    // Each case pairs a pick-list call with its ID and display-name columns. Retailer list 0
    // leaves out the inactive row 5, list 2 gives only division 2's active stores 3 and 4, and -1
    // gives no rows. Builder row 3 exists but is not listed either.
    const Case cases[] = {
        {[&] { return db.GetComboRetailerList(0); }, "RetailerRegionID", "RetailerFullName",
         {"1|Acme Lumber", "2|Acme North", "3|Acme Store 12, WA #12", "4|Acme Store 15, OR #15", "6|Beta Supply",
          "7|Gamma Home"}},
        {[&] { return db.GetComboRetailerList(2); }, "RetailerRegionID", "RetailerFullName",
         {"3|Acme Store 12, WA #12", "4|Acme Store 15, OR #15"}},
        {[&] { return db.GetComboRetailerList(-1); }, "RetailerRegionID", "RetailerFullName", {}},
        {[&] { return db.GetComboDistributorList(0); }, "DistributorRegionID", "DistributorFullName",
         {"1|Northern Wholesale - Seattle, WA", "2|Coastal Supply - Portland, OR", "3|Northern Wholesale - Spokane, WA",
          "4|KPX"}},
        {[&] { return db.GetComboDistributorList(1); }, "DistributorRegionID", "DistributorFullName",
         {"3|Northern Wholesale - Spokane, WA"}},
        {[&] { return db.GetComboBuilderList(0); }, "BuilderRegionID", "BuilderFullName",
         {"1|Hill Homes, WA", "2|Valley Builders"}},
    };
    // The case index is streamed into the message, since the cases share column names.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(rows(cases[i].list(), {cases[i].id, cases[i].name}), cases[i].rows) << i;

    // The display name first, then every column of the region.
    auto builders = db.GetComboBuilderList(0);
    EXPECT_EQ(names(builders).front(), "BuilderFullName");
    // The count of 15 is the display name plus every column that br.* brings. Adding a column to
    // BuilderRegion changes this count.
    EXPECT_EQ(names(builders).size(), 15u);

    RecordingRunner sent;
    db.GetComboBuilderList(1);
    db.GetComboDistributorList(0);
    // A nonzero argument adds the parent filter, as builder list 1 shows, and 0 adds none, as the
    // distributor list shows. The distributor query also aliases its table as br.
    EXPECT_EQ(sent.texts(),
              (std::vector<std::string>{
                  "SELECT dbo.udf_ProperNameFromID(br.BuilderRegionID,'B') AS BuilderFullName, br.* FROM BuilderRegion AS br "
                  "WHERE ((ISNULL(br.Attributes, 0) & 0x1000) <> 0x1000) AND (br.BuilderRegionParentID = 1) "
                  "ORDER BY br.BuilderRegionID",
                  "SELECT dbo.udf_ProperNameFromID(br.DistributorRegionID,'D') AS DistributorFullName, br.* "
                  "FROM DistributorRegion AS br WHERE ((ISNULL(br.Attributes, 0) & 0x1000) <> 0x1000) "
                  "ORDER BY br.DistributorRegionID"}));
}

TEST_F(RegionQueriesTest, DuplicateTestsSendTheValuesAsTheyStand) {
    // The records are created and filled but never saved. The duplicate tests take their values
    // from the records in memory.
    auto retailer = db.CreateRetailerRegion();
    retailer->setRetailerRegionDesc("Acme");
    retailer->setRetailerStoreState(Variant("WA"));
    auto distributor = db.CreateDistributorRegion();
    distributor->setDistributorRegionName("Northern Wholesale");
    distributor->setDistributorRegionLocation(Variant("Spokane"));
    distributor->setDistributorRegionState(Variant("WA"));
    auto builder = db.CreateBuilderRegion();
    builder->setBuilderRegionName("Hill Homes");

    RecordingRunner sent;
    int32_t id = 77;
    // No stored row matches this description, store number and state, so the result is false.
    EXPECT_FALSE(db.IsRetailerRegionDuplicate(*retailer, id));
    EXPECT_EQ(id, 77);   // no match leaves the output as it was
    // The blanks and the apostrophe are sent as they stand, with the apostrophe doubled inside the
    // SQL literal. The empty Variant and the store number that was never set both become the bare
    // word Null.
    retailer->setRetailerRegionDesc(" O'Hara ");
    retailer->setRetailerStoreState(Variant());
    db.IsRetailerRegionDuplicate(*retailer, id);
    EXPECT_TRUE(db.IsDistributorRegionDuplicate(*distributor, id));
    EXPECT_EQ(id, 3);
    EXPECT_TRUE(db.IsBuilderRegionDuplicate(*builder, id));
    EXPECT_EQ(id, 1);
    // The retailer procedure's arguments are joined without blanks and the distributor's with a
    // blank after each comma. Since the comparison is exact, both spacings must be kept.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{
                                "exec FindRetailerRegionDuplicate 'Acme',Null,'WA'",
                                "exec FindRetailerRegionDuplicate ' O''Hara ',Null,Null",
                                "exec FindDistributorRegionDuplicate 'Northern Wholesale', 'Spokane', 'WA'",
                                "exec FindBuilderRegionDuplicate 'Hill Homes'"}));
}

TEST_F(RegionQueriesTest, DuplicatesMatchWithoutRegardToCaseBlanksAndNull) {
    // A second Beta Supply: two matches give the lower ID.
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc) VALUES (8, 'Beta Supply')");
    struct Case { std::string desc; Variant storeNo, state; int32_t id; };
    // A match needs the description, store number and state all to agree, ignoring case and outer
    // blanks. For example, "  acme store 12 " with "wa" still finds row 3, and "12  " matches
    // "12".
    const Case cases[] = {
        {"  acme store 12 ", Variant("12"), Variant("wa"), 3},
        {"Acme Store 12", Variant("12  "), Variant("WA"), 3},
        {"Acme Lumber", Variant(), Variant(), 1},             // Null matches Null
        {"Acme Outlet", Variant("20"), Variant("WA"), 5},     // inactive regions count
        {"Beta Supply", Variant(), Variant(), 6},
        {"Acme Store 12", Variant("15"), Variant("WA"), 0},   // one value differs
        {"Acme Store 12", Variant(), Variant("WA"), 0},
    };
    for (const auto& c : cases) {
        auto retailer = db.CreateRetailerRegion();
        retailer->setRetailerRegionDesc(c.desc);
        retailer->setRetailerStoreNo(c.storeNo);
        retailer->setRetailerStoreState(c.state);
        // Each case starts the output at 0, so a case with no match expects 0 both as the ID and
        // as a false result.
        int32_t id = 0;
        EXPECT_EQ(db.IsRetailerRegionDuplicate(*retailer, id), c.id != 0) << c.desc;
        EXPECT_EQ(id, c.id) << c.desc;
    }
    // An empty stored text matches a Null given.
    run("UPDATE RetailerRegion SET RetailerStoreNo = '', RetailerStoreState = '' WHERE RetailerRegionID = 6");
    auto beta = db.CreateRetailerRegion();
    beta->setRetailerRegionDesc("beta supply");
    int32_t id = 0;
    EXPECT_TRUE(db.IsRetailerRegionDuplicate(*beta, id));
    EXPECT_EQ(id, 6);

    auto kpx = db.CreateDistributorRegion();
    // The lowercase name with a trailing blank finds distributor row 4. The id variable still
    // holds 6 from the check above and is overwritten by the match.
    kpx->setDistributorRegionName("kpx ");
    EXPECT_TRUE(db.IsDistributorRegionDuplicate(*kpx, id));
    EXPECT_EQ(id, 4);
    auto old = db.CreateBuilderRegion();
    old->setBuilderRegionName("OLD BUILDER");
    EXPECT_TRUE(db.IsBuilderRegionDuplicate(*old, id));
    EXPECT_EQ(id, 3);
}

TEST_F(RegionQueriesTest, DuplicateTestFailureKeepsTheOutput) {
    RecordingRunner sent;
    // The duplicate procedure is noted and then fails as a provider error, so no row reaches the
    // gateway.
    sent.failWhen("exec FindBuilderRegionDuplicate");
    auto builder = db.CreateBuilderRegion();
    builder->setBuilderRegionName("Hill Homes");
    int32_t id = 42;
    auto e = errorOf([&] { db.IsBuilderRegionDuplicate(*builder, id); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_IsBuilderRegionDuplicate]")) << e.source();
    // When the procedure fails, the output keeps the caller's 42 instead of being reset.
    EXPECT_EQ(id, 42);
}

TEST_F(RegionQueriesTest, RetirementSpans) {
    // Region 1's spans come ordered by start year with the Null start first, not in RetireID order
    // (3, 1, 2).
    EXPECT_EQ(rows(db.GetRetailerRetirement(1), {"StartYear", "EndYear", "RetireID"}),
              (std::vector<std::string>{"NULL|2012|3", "2005|2006|1", "2008|NULL|2"}));
    EXPECT_EQ(names(db.GetBuilderRetirement(1)),
              (std::vector<std::string>{"StartYear", "EndYear", "RetireID", "BuilderRegionID"}));

    RecordingRunner sent;
    db.CreateRetailerRetirement(6);
    // A second call inserts a second row: nothing stops two identical spans, and each starts with
    // Null years, as the read below shows.
    db.CreateRetailerRetirement(6);
    db.CreateBuilderRetirement(2);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"INSERT INTO RetailerRetire (RetailerRegionID) VALUES (6)",
                                                      "INSERT INTO RetailerRetire (RetailerRegionID) VALUES (6)",
                                                      "INSERT INTO BuilderRetire (BuilderRegionID) VALUES (2)"}));
    auto spans = db.GetRetailerRetirement(6);
    EXPECT_EQ(rows(spans, {"StartYear", "EndYear", "RetailerRegionID"}),
              (std::vector<std::string>{"NULL|NULL|6", "NULL|NULL|6"}));

    // The window types the years into the grid.
    spans = db.GetRetailerRetirement(6);
    // Editing the year in the spans recordset writes it back, so the window's grid typing reaches
    // RetailerRetire.
    edit(spans, "StartYear", Variant(int32_t{2009}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRetire WHERE RetailerRegionID = 6 AND StartYear = 2009"), 1);
}

TEST_F(RegionQueriesTest, RetiredInAYear) {
    struct Case { int32_t region, year; bool retailer, builder; };
    // Region 1's retailer spans are 2005–2006, 2008 onward with no end, and a span with a Null
    // start ending in 2012. So 2004 and 2007 are not retired, while 2030 falls in the open span.
    // Region 1 is a retired builder in 2001, but region 2 is not.
    const Case cases[] = {
        {1, 2004, false, false}, {1, 2005, true, false}, {1, 2006, true, false}, {1, 2007, false, false},
        {1, 2008, true, false},  {1, 2030, true, false},  // a span without an end runs on
        {1, 2001, false, true},  {2, 2001, false, false},
        {6, 2009, false, false},                          // no span at all
    };
    for (const auto& c : cases) {
        // Each case checks both procedures with the same region and year, so the retailer and
        // builder answers are tested apart.
        EXPECT_EQ(db.IsRetailerRetired(c.region, c.year), c.retailer) << c.region << " " << c.year;
        EXPECT_EQ(db.IsBuilderRetired(c.region, c.year), c.builder) << c.region << " " << c.year;
    }
    // Span 3 has no start year and holds none of the years up to its end.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRetire WHERE RetireID = 3 AND EndYear = 2012"), 1);
    // A span with its years still Null retires nothing.
    db.CreateRetailerRetirement(6);
    // Region 6 now has a span whose years are both Null, and IsRetailerRetired still gives false
    // for 2009.
    EXPECT_FALSE(db.IsRetailerRetired(6, 2009));

    RecordingRunner sent;
    db.IsRetailerRetired(1, 2005);
    db.IsBuilderRetired(1, 2001);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec IsRetailerRetired 1, 2005", "exec IsBuilderRetired 1, 2001"}));
}

TEST_F(RegionQueriesTest, CoefficientYearsAndRows) {
    RecordingRunner sent;
    // The years come in ascending order. The data rows come in ProductTypeID order, not CID order,
    // as the "1|0.6|2" row standing before "2|0.4|1" shows.
    EXPECT_EQ(column(db.GetRetailerRegionCoefficientYears(1), "CoefYear"), (std::vector<std::string>{"2008", "2009"}));
    EXPECT_EQ(rows(db.GetRetailerRegionCoefficientData(1, 2008), {"ProductTypeID", "Coefficient", "CID"}),
              (std::vector<std::string>{"1|0.6|2", "2|0.4|1"}));
    EXPECT_EQ(rows(db.GetDistributorCoefficientData(1, 2009), {"ProductTypeID", "Coefficient", "CID"}),
              (std::vector<std::string>{"1|0.25|1", "2|0.75|2"}));
    // A year with no coefficients, or a region with no coefficient years, gives an empty recordset
    // rather than an error.
    EXPECT_TRUE(column(db.GetRetailerRegionCoefficientData(1, 2011), "CID").empty());
    EXPECT_TRUE(column(db.GetRetailerRegionCoefficientYears(6), "CoefYear").empty());
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec GetRetailerRegionCoefficientYears 1",
                                                      "exec GetRetailerRegionCoefficientData 1, 2008",
                                                      "exec GetDistributorCoefficientData 1, 2009",
                                                      "exec GetRetailerRegionCoefficientData 1, 2011",
                                                      "exec GetRetailerRegionCoefficientYears 6"}));
}

TEST_F(RegionQueriesTest, RebateProgramWithARegionsSettings) {
    struct Case { int32_t program, region; std::string type; basic::Date renewal, expiration; bool protection, renewing; };
    const Case cases[] = {
        // A retailer program: the settings of the region's assignment row.
        {1, 1, "R", basic::DateSerial(2010, 1, 1), basic::DateSerial(2010, 12, 31), true, false},
        // A builder program: the builder's base amount row.
        {2, 1, "B", basic::DateSerial(2011, 1, 1), basic::DateSerial(2011, 6, 30), false, true},
        // No region, or a region without a row: Null settings, the dates taken from the term date.
        {1, 0, "R", basic::DateSerial(2009, 12, 31), basic::DateSerial(2009, 12, 31), false, false},
        {2, 2, "B", basic::DateSerial(2009, 12, 31), basic::DateSerial(2009, 12, 31), false, false},
    };
    for (const auto& c : cases) {
        // Both the program and the region are passed. The region only decides where the renewal,
        // expiration, protection and auto-renewal settings are read from.
        auto program = db.GetRebateProgram(c.program, c.region);
        ASSERT_TRUE(program) << c.program << " " << c.region;
        EXPECT_EQ(program->ProgramID(), c.program);
        EXPECT_EQ(program->RegionTypeCode(), c.type);
        // The date fields come back as Variants and are converted with CDate before being compared
        // with the expected dates.
        EXPECT_EQ(basic::CDate(program->RenewalDate()), c.renewal) << c.program << " " << c.region;
        EXPECT_EQ(basic::CDate(program->ExpirationDate()), c.expiration) << c.program << " " << c.region;
        EXPECT_EQ(program->PriceProtection(), c.protection) << c.program << " " << c.region;
        EXPECT_EQ(program->AutoRenewal(), c.renewing) << c.program << " " << c.region;
    }
    // An unknown program gives an empty pointer rather than raising, unlike GetRetailerRegion(99)
    // above.
    EXPECT_FALSE(db.GetRebateProgram(99, 1));
    // Two assignment rows of one program: the record takes the first.
    run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, RebateProgramID, RenewalDate) "
        "VALUES (1, 99, 1, '2010-02-01')");
    // With two assignment rows, the joined SELECT returns more than one row, and the record still
    // loads, taking the first.
    EXPECT_TRUE(db.GetRebateProgram(1, 1));

    RecordingRunner sent;
    db.GetRebateProgram(12, 345);
    // The region ID is placed in both joins, and each join is limited to its own RegionTypeCode.
    // This way at most one side matches, and each CASE picks the retailer or the builder column by
    // that code.
    EXPECT_EQ(sent.texts(),
              (std::vector<std::string>{
                  "SELECT rp.*, CASE rp.RegionTypeCode WHEN 'R' THEN ori.RenewalDate ELSE ba.RenewalDate END AS RenewalDate, "
                  "CASE rp.RegionTypeCode WHEN 'R' THEN ori.ExpirationDate ELSE ba.ExpirationDate END AS ExpirationDate, "
                  "CASE rp.RegionTypeCode WHEN 'R' THEN ori.PriceProtection ELSE ba.PriceProtection END AS PriceProtection, "
                  "CASE rp.RegionTypeCode WHEN 'R' THEN ori.AutoRenewal ELSE ba.AutoRenewal END AS AutoRenewal "
                  "FROM RebatePrograms AS rp LEFT JOIN RetailerRegionOtherRebateInfo AS ori ON ori.RebateProgramID = "
                  "rp.RebateProgramID AND ori.RetailerRegionID = 345 AND rp.RegionTypeCode = 'R' LEFT JOIN "
                  "BuilderRebateBaseAmt AS ba ON ba.RebateProgramID = rp.RebateProgramID AND ba.BuilderRegionID = 345 "
                  "AND rp.RegionTypeCode = 'B' Where rp.RebateProgramID = 12"}));
}
