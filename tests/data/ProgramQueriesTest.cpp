// The gateway's rebate program queries: a program's tiers, the payments already made under it
// for a region, and the assignment lists of programs and regions.
#include "RebateFeedFixture.h"

using namespace datatest;

class ProgramQueriesTest : public RebateFeedTest {};

TEST_F(ProgramQueriesTest, TiersWithoutTheExcludedOnesInTheDatabasesOrder) {
    RecordingRunner sent;
    auto tiers = db.GetRebateProgramTierRecordSet(10);
    // No order is asked for: a caller that needs one sorts.
    EXPECT_EQ(sent.last(), "SELECT ta.RebateBaseTypeID as 'Type', ta.CalculationTypeCode as 'Calc. Type', "
                           "ta.TierID as 'ID', ta.RebateFactor as 'Factor', ta.RebateCeiling as 'Ceiling' "
                           "FROM RebatePrograms AS rp INNER JOIN RebateTieredAmt AS ta ON ta.RebateProgramID = "
                           "rp.RebateProgramID LEFT JOIN BuilderRebateBaseType as bt ON ta.RebateBaseTypeID = "
                           "bt.BuilderRebateBaseTypeID Where ta.RebateProgramID = 10 AND ISNULL(ta.Attributes, 0) <> "
                           "0x4000");
    EXPECT_EQ(names(tiers), (std::vector<std::string>{"Type", "Calc. Type", "ID", "Factor", "Ceiling"}));
    // 0x4001 and Null attributes are read, exactly 0x4000 is not; a tier without a base type
    // is listed.
    EXPECT_EQ(sorted(rows(tiers, {"ID", "Type", "Ceiling"})),
              (std::vector<std::string>{"101|1|1000000", "102|1|100", "103|1|200", "105|NULL|10", "106|3|500"}));
    // Tiers added later are listed too.
    run("INSERT INTO RebateTieredAmt (TierID, RebateProgramID, RebateBaseTypeID, RebateFactor, RebateCeiling) "
        "VALUES (90, 10, 1, 0.05, 50)");
    run("INSERT INTO RebateTieredAmt (RebateProgramID, RebateBaseTypeID, RebateFactor, RebateCeiling) "
        "VALUES (10, 2, 0.06, 5)");
    EXPECT_EQ(sorted(column(db.GetRebateProgramTierRecordSet(10), "ID")),
              (std::vector<std::string>{"101", "102", "103", "105", "106", "162", "90"}));
    // Tiers of a program without its header are not listed.
    run("INSERT INTO RebateTieredAmt (TierID, RebateProgramID, RebateBaseTypeID) VALUES (190, 19, 1)");
    EXPECT_TRUE(column(db.GetRebateProgramTierRecordSet(19), "ID").empty());

    // The base type of one tier: 0 for an excluded tier, one without a type, or none at all.
    EXPECT_EQ(db.GetRebateProgramRebateBaseTypeFromTier(106), 3);
    EXPECT_EQ(db.GetRebateProgramRebateBaseTypeFromTier(103), 1);
    EXPECT_EQ(db.GetRebateProgramRebateBaseTypeFromTier(104), 0);
    EXPECT_EQ(db.GetRebateProgramRebateBaseTypeFromTier(105), 0);
    EXPECT_EQ(db.GetRebateProgramRebateBaseTypeFromTier(999), 0);
}

TEST_F(ProgramQueriesTest, PaymentHistoryLeavesOutTheGivenDateOnly) {
    RecordingRunner sent;
    // Payments of 31 March, 30 June and 30 September: asked with 30 June, March and September count.
    auto history = db.GetProgramPaymentHistoryRecordSet(10, 17, "06/30/2008");
    EXPECT_EQ(sent.last(), "SELECT SUM(t.RebatePaymentAmt) AS TotalPayments, SUM(t.RebateBaseValue) AS TotalBaseValues "
                           "FROM BuilderRegionPayment AS p INNER JOIN RebatePaymentTrans AS t ON t.RegionPaymentID = "
                           "p.BuilderRegionPaymentID WHERE t.RebateProgramID = 10 AND t.RegionID = 17 AND "
                           "p.BuilderRegionPaymentDate <> '6/30/2008'");
    EXPECT_EQ(rows(history, {"TotalPayments", "TotalBaseValues"}), (std::vector<std::string>{"16|400"}));
    EXPECT_EQ(rows(db.GetProgramPaymentHistoryRecordSet(10, 17, "3/31/2008"), {"TotalPayments", "TotalBaseValues"}),
              (std::vector<std::string>{"18|500"}));
    // Nothing matches: one row of Nulls.
    EXPECT_EQ(rows(db.GetProgramPaymentHistoryRecordSet(12, 17, "6/30/2008"), {"TotalPayments", "TotalBaseValues"}),
              (std::vector<std::string>{"NULL|NULL"}));
    // A text that is no date stops the method before anything is sent.
    sent.clear();
    auto e = errorOf([&] { db.GetProgramPaymentHistoryRecordSet(10, 17, "6/30/2008' OR 1=1 --"); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetProgramPaymentHistoryRecordSet]")) << e.source();
    EXPECT_EQ(sent.count(), 0u);
}

TEST_F(ProgramQueriesTest, AssignmentsOfARegion) {
    RecordingRunner sent;
    auto list = db.GetRebateProgramAssignRecordSet("B", 17, 0);
    EXPECT_EQ(sent.last(), "SELECT rp.RebateProgramName, rp.RebateProgramID, ba.BuilderRebateBaseAmtID AS RebateBaseID, "
                           "ba.BuilderRegionID AS RegionID FROM RebatePrograms AS rp LEFT JOIN BuilderRebateBaseAmt as ba "
                           "ON rp.RebateProgramID = ba.RebateProgramID WHERE rp.RegionTypeCode = 'B' AND "
                           "(ba.BuilderRegionID IS NULL OR ba.BuilderRegionID = 17) ");
    // Its own assignment rows, and the programs assigned to no region at all.
    EXPECT_EQ(sorted(rows(list, {"RebateProgramID", "RebateBaseID", "RegionID"})),
              (std::vector<std::string>{"10|20|17", "11|21|17", "12|22|17", "13|23|17", "17|NULL|NULL"}));
    // Program 10 is also assigned to 18 and 19: listed once for 18, with 18's row.
    EXPECT_EQ(sorted(rows(db.GetRebateProgramAssignRecordSet("B", 18, 0), {"RebateProgramID", "RebateBaseID"})),
              (std::vector<std::string>{"10|24", "17|NULL"}));
    // Retailers: program 1 is assigned to retailers 1 and 6; retailer 6 sees its own row only.
    EXPECT_EQ(sorted(rows(db.GetRebateProgramAssignRecordSet("R", 6, 0), {"RebateProgramID", "RebateBaseID", "RegionID"})),
              (std::vector<std::string>{"18|NULL|NULL", "1|5|6"}));
    EXPECT_NE(sent.last().find("LEFT JOIN RetailerRegionOtherRebateInfo as ri ON rp.RebateProgramID = ri.RebateProgramID "
                               "WHERE rp.RegionTypeCode <> 'B' AND (ri.RetailerRegionID IS NULL OR ri.RetailerRegionID = 6) "),
              std::string::npos);
    // "b" and "R" are retailer codes; only "B" lists builder programs.
    EXPECT_EQ(sorted(rows(db.GetRebateProgramAssignRecordSet("b", 6, 0), {"RebateProgramID"})),
              (std::vector<std::string>{"1", "18"}));
    // The list is read-only: DISTINCT and UNION rows write back nowhere.
    list = db.GetRebateProgramAssignRecordSet("B", -1, 10);
    EXPECT_FALSE(list->Fields(basic::Variant("RegionName")).Writable());
}

TEST_F(ProgramQueriesTest, AssignmentsOfAProgram) {
    RecordingRunner sent;
    // Every builder once per assignment row it has for the program, every other builder with 0, 0.
    EXPECT_EQ(sorted(rows(db.GetRebateProgramAssignRecordSet("B", -1, 10),
                          {"RegionID", "RegionName", "RebateProgramID", "RebateBaseID"})),
              (std::vector<std::string>{"17|Summit Homes|10|20", "18|Summit North|10|24", "19|Summit Ridge|10|25",
                                        "19|Summit Ridge|10|26", "1|Hill Homes|0|0", "20|Summit East|0|0",
                                        "21|Dormant Homes|0|0", "2|Valley Builders|0|0", "3|Old Builder|0|0"}));
    EXPECT_EQ(sent.last(),
              "SELECT DISTINCT br.BuilderRegionName AS RegionName, br.BuilderRegionID AS RegionID, ba.RebateProgramID, "
              "ba.BuilderRebateBaseAmtID AS RebateBaseID FROM (BuilderRegion as br LEFT JOIN BuilderRebateBaseAmt as ba "
              "ON br.BuilderRegionID = ba.BuilderRegionID) LEFT JOIN RebatePrograms as rp ON rp.RebateProgramID = "
              "ba.RebateProgramID WHERE rp.RegionTypeCode = 'B' AND (ba.RebateProgramID Is Null OR ba.RebateProgramID = "
              "10)  Union SELECT br.BuilderRegionName AS RegionName, br.BuilderRegionID AS RegionID, 0 AS RebateProgramID, "
              "0 AS RebateBaseID  FROM BuilderRegion as br WHERE br.BuilderRegionID NOT IN ( SELECT br.BuilderRegionID "
              "FROM (BuilderRegion as br LEFT JOIN BuilderRebateBaseAmt as ba ON br.BuilderRegionID = ba.BuilderRegionID) "
              "LEFT JOIN RebatePrograms as rp ON rp.RebateProgramID = ba.RebateProgramID Where rp.RegionTypeCode = 'B' AND "
              "(ba.RebateProgramID Is Null OR ba.RebateProgramID = 10))");
    // Retailers: top-level ones only (7 is its own parent); retailer 1's rows for other programs
    // and its other rebates are no assignments of program 14.
    EXPECT_EQ(sorted(rows(db.GetRebateProgramAssignRecordSet("R", -1, 14), {"RegionID", "RebateProgramID", "RebateBaseID"})),
              (std::vector<std::string>{"1|14|10", "6|0|0", "7|0|0", "8|0|0"}));
    EXPECT_EQ(sent.last(),
              "SELECT DISTINCT rr.RetailerRegionDesc AS RegionName, rr.RetailerRegionID AS RegionID, ri.RebateProgramID, "
              "ri.RetailerRegionOtherRebateID AS RebateBaseID FROM (RetailerRegion as rr LEFT JOIN "
              "RetailerRegionOtherRebateInfo as ri ON rr.RetailerRegionID = ri.RetailerRegionID) LEFT JOIN RebatePrograms "
              "as rp ON rp.RebateProgramID = ri.RebateProgramID WHERE rp.RegionTypeCode <> 'B' AND "
              "(rr.RetailerRegionParentID IS NULL OR ISNULL(rr.RetailerRegionParentID, 0) = rr.RetailerRegionID) AND "
              "(ri.RebateProgramID Is Null OR ri.RebateProgramID = 14)  Union SELECT rr.RetailerRegionDesc AS RegionName, "
              "rr.RetailerRegionID AS RegionID, 0 AS RebateProgramID, 0 AS RebateBaseID FROM RetailerRegion as rr WHERE "
              "(rr.RetailerRegionParentID IS NULL OR ISNULL(rr.RetailerRegionParentID, 0) = rr.RetailerRegionID) AND "
              "rr.RetailerRegionID NOT IN ( SELECT rr.RetailerRegionID FROM (RetailerRegion as rr LEFT JOIN "
              "RetailerRegionOtherRebateInfo as ri ON rr.RetailerRegionID = ri.RetailerRegionID) LEFT JOIN RebatePrograms "
              "as rp ON rp.RebateProgramID = ri.RebateProgramID Where rp.RegionTypeCode <> 'B' AND (ri.RebateProgramID Is "
              "Null OR ri.RebateProgramID = 14))");
}
