// The gateway's builder rebate inputs: the programs in force for a builder and period (the
// calculator's lines), stored base amounts as records, and the retail programs in force.
#include "RebateFeedFixture.h"
#include "data/clsBuilderRebateBaseAmt.h"

using namespace datatest;
using basic::Currency;

class BuilderRebateQueriesTest : public RebateFeedTest {
protected:
    static const std::vector<std::string>& lineColumns() {
        static const std::vector<std::string> c{"BuilderRebateBaseTypeID", "Tiered", "BuilderRebateBaseValue",
                                                "BuilderRebateBaseDesc", "RebateProgramID", "TierID",
                                                "RebateProgramTermDate"};
        return c;
    }
};

// The payout types due at the period's end go to the procedure as one literal.
TEST_F(BuilderRebateQueriesTest, PayoutTypesDueAtThePeriodsEnd) {
    struct Case { const char* begin; const char* end; const char* text; };
    const Case cases[] = {
        {"01/01/2008", "03/31/2008", "exec GetLatestRebateProgram 17,'01/01/2008','03/31/2008','B','''M'', ''Q'''"},
        {"12/01/2008", "12/31/2008", "exec GetLatestRebateProgram 17,'12/01/2008','12/31/2008','B','''M'', ''Q'', ''A'''"},
        {"07/01/2008", "09/30/2008", "exec GetLatestRebateProgram 17,'07/01/2008','09/30/2008','B','''M'', ''Q'''"},
        {"05/01/2008", "05/31/2008", "exec GetLatestRebateProgram 17,'05/01/2008','05/31/2008','B','''M'''"},
        {"02/01/2008", "02/29/2008", "exec GetLatestRebateProgram 17,'02/01/2008','02/29/2008','B','''M'''"},
        // A time of day is no year's end; a text that is no date gives no list.
        {"12/01/2008", "12/31/2008 10:30", "exec GetLatestRebateProgram 17,'12/01/2008','12/31/2008 10:30','B','''M'''"},
        {"", "soon", "exec GetLatestRebateProgram 17,Null,'soon','B',Null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        RecordingRunner sent;
        try {
            db.GetBuilderRebateBaseAmt_ByType(17, 0, c.begin, c.end);
        } catch (const basic::Error&) {
            // "soon" is no date for the procedure either; the text sent is what counts here.
        }
        EXPECT_EQ(sent.texts().front(), c.text);
    }
}

TEST_F(BuilderRebateQueriesTest, LinesOfTheProgramsInForceAndTheOwnBaseAmounts) {
    // Due in Q1 2008: program 10 (Q) and 11 (M, ends 15 Feb); not 12 (A) nor 13 (2007). Tiers
    // 104 (excluded) and 105 (no base type) give no line; the own amounts of types 1 and 3 are
    // hidden by the tiers of those types, type 5's is a plain line. A type's rows come together.
    EXPECT_EQ(rows(db.GetBuilderRebateBaseAmt_ByType(17, 0, "01/01/2008", "03/31/2008"), lineColumns()),
              (std::vector<std::string>{"1|1|0|Model|10|101|12/31/2008", "1|1|0|Model|10|102|12/31/2008",
                                        "1|1|0|Model|10|103|12/31/2008", "2|1|0.5|Unit|11|111|2/15/2008",
                                        "3|1|0|Floor|10|106|12/31/2008", "5|0|2.5|Lin Ft|NULL|NULL|NULL"}));
    // At the year's end the annual program is due too; 11 has ended before the period.
    EXPECT_EQ(rows(db.GetBuilderRebateBaseAmt_ByType(17, 0, "10/01/2008", "12/31/2008"),
                   {"BuilderRebateBaseTypeID", "Tiered", "RebateProgramID", "TierID"}),
              (std::vector<std::string>{"1|1|10|101", "1|1|10|102", "1|1|10|103", "3|1|10|106", "4|1|12|121",
                                        "5|0|NULL|NULL"}));
    // Builder 18 has program 10 and its own types 2 and 3 (3 hidden by tier 106); builder 20
    // has no program.
    EXPECT_EQ(rows(db.GetBuilderRebateBaseAmt_ByType(18, 0, "01/01/2008", "03/31/2008"),
                   {"BuilderRebateBaseTypeID", "Tiered", "BuilderRebateBaseValue", "TierID"}),
              (std::vector<std::string>{"1|1|0|101", "1|1|0|102", "1|1|0|103", "3|1|0|106", "2|0|7|NULL"}));
    EXPECT_EQ(rows(db.GetBuilderRebateBaseAmt_ByType(20, 0, "01/01/2008", "03/31/2008"),
                   {"BuilderRebateBaseTypeID", "Tiered", "BuilderRebateBaseValue"}),
              (std::vector<std::string>{"1|0|0"}));
    // An end that is no date: no payout type is due, so only the own amounts.
    EXPECT_EQ(rows(db.GetBuilderRebateBaseAmt_ByType(17, 0, "", ""), {"BuilderRebateBaseTypeID", "Tiered"}),
              (std::vector<std::string>{"1|0", "3|0", "5|0"}));
}

// A tier line's factor is what Activity x Factor pays beside the tiered amount the calculation
// adds: nothing for "R" and "N", whose tiers pay through that amount alone; the tier's rate for
// "S" (paid only through the factor) and "B" (which subtracts its capped amount against it).
TEST_F(BuilderRebateQueriesTest, ATierLinesFactorByTheProgramsCalcCode) {
    struct Case { const char* code; std::vector<std::string> lines; };
    const std::vector<std::string> rates{"1|0.03|101", "1|0.01|102", "1|0.02|103", "3|0.04|106"};
    const std::vector<std::string> none{"1|0|101", "1|0|102", "1|0|103", "3|0|106"};
    const Case cases[] = {{"R", none}, {"N", none}, {"S", rates}, {"B", rates}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        run(std::string("UPDATE RebatePrograms SET RebateProgramTieredCalcCode = '") + c.code + "' WHERE RebateProgramID = 10");
        std::vector<std::string> lines = c.lines;
        lines.push_back("2|7|NULL");
        EXPECT_EQ(rows(db.GetBuilderRebateBaseAmt_ByType(18, 0, "01/01/2008", "03/31/2008"),
                       {"BuilderRebateBaseTypeID", "BuilderRebateBaseValue", "TierID"}),
                  lines);
    }
}

TEST_F(BuilderRebateQueriesTest, StoredBaseAmountsAsRecords) {
    RecordingRunner sent;
    // Any type but 0 lists the stored amounts of the type; the period plays no part.
    EXPECT_EQ(column(db.GetBuilderRebateBaseAmt_ByType(17, 1, "01/01/2008", "03/31/2008"), "BuilderRebateBaseAmtID"),
              (std::vector<std::string>{"30"}));
    EXPECT_EQ(sent.last(), "select * from BuilderRebateBaseAmt where BuilderRegionID = 17 and BuilderRebateBaseTypeID = 1");

    struct Case {
        std::function<std::shared_ptr<clsBuilderRebateBaseAmt>()> get;
        int32_t id;
        Currency value;
    };
    const Case cases[] = {
        {[&] { return db.GetBuilderRebateBaseAmtObj_ByType(17, 3); }, 31, Currency()},
        {[&] { return db.GetBuilderRebateBaseAmtObj_ByType(17, 2); }, 0, Currency()},   // none: a new record
        {[&] { return db.GetBuilderRebateBaseAmt_Model(17); }, 30, Currency::fromInt(500)},
        {[&] { return db.GetBuilderRebateBaseAmt_Unit_NO_LONGER_USED_DELETE_ME(18); }, 33, Currency::fromInt(7)},
        {[&] { return db.GetBuilderRebateBaseAmt_Floor_NO_LONGER_USED_DELETE_ME(18); }, 34, Currency::fromInt(4)},
        {[&] { return db.GetBuilderRebateBaseAmt_PercentSales_NO_LONGER_USED_DELETE_ME(17); }, 0, Currency()},
        {[&] { return db.GetBuilderRebateBaseAmt_LinFt_NO_LONGER_USED_DELETE_ME(17); }, 32, Currency::fromRaw(25000)},
        // The highest of the types 1 to 3 with a non-zero amount: 17 has 1 at 500 and 3 at 0,
        // 18 has 2 and 3, 20 only a 0.
        {[&] { return db.GetBuilderRebateBaseAmt_AnyUnit(17); }, 30, Currency::fromInt(500)},
        {[&] { return db.GetBuilderRebateBaseAmt_AnyUnit(18); }, 34, Currency::fromInt(4)},
        {[&] { return db.GetBuilderRebateBaseAmt_AnyUnit(20); }, 0, Currency()},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        auto record = cases[i].get();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->BuilderRebateBaseAmtID(), cases[i].id);
        EXPECT_EQ(record->BuilderRebateBaseValue(), cases[i].value);
    }
    sent.clear();
    db.GetBuilderRebateBaseAmt_AnyUnit(17);
    EXPECT_EQ(sent.last(), "SELECT * FROM BuilderRebateBaseAmt WHERE BuilderRegionID = 17 AND BuilderRebateBaseTypeID IN "
                           "(1, 2, 3) AND BuilderRebateBaseValue <> 0 ORDER BY BuilderRebateBaseTypeID desc");
    // A new record is bound: saving it adds the row.
    auto fresh = db.GetBuilderRebateBaseAmtObj_ByType(20, 4);
    fresh->setBuilderRegionID(20);
    fresh->setBuilderRebateBaseTypeID(4);
    fresh->setBuilderRebateBaseValue(Currency::fromInt(3));
    EXPECT_GT(fresh->AddRow(), 0);
    EXPECT_EQ(db.GetBuilderRebateBaseAmtObj_ByType(20, 4)->BuilderRebateBaseValue(), Currency::fromInt(3));
}

TEST_F(BuilderRebateQueriesTest, RetailProgramsInForceOverlapThePeriod) {
    RecordingRunner sent;
    // Q1 2008: program 14 lies wholly inside the period (February) and is found; 15 ends on
    // 15 January and is found; 16 is annual and due only at the year's end.
    auto inForce = db.GetRetailerRebateBaseAmt_ByType(1, 0, "01/01/2008", "03/31/2008");
    EXPECT_EQ(sent.last(),
              "SELECT 1 AS Tiered, rp.RebateProgramID, ta.RebateBaseTypeID AS RetailRebateTypeID, bt.RetailRebateTypeDesc, "
              "ta.RebateFactor AS RetailerRebateBaseValue FROM RebateTieredAmt AS ta INNER JOIN RebatePrograms AS rp ON "
              "ta.RebateProgramID = rp.RebateProgramID INNER JOIN RetailerRegionOtherRebateInfo AS rba on "
              "rba.RebateProgramID = rp.RebateProgramID INNER JOIN RetailRebateType AS bt ON bt.RetailRebateTypeID = "
              "ta.RebateBaseTypeID WHERE rp.RegionTypeCode = 'R' AND rba.RetailerRegionID = 1 And ta.RebateBaseTypeID IS "
              "NOT NULL  AND (rp.RebateProgramEffDate <= CAST('31-Mar-2008' AS DATETIME) AND rp.RebateProgramTermDate >= "
              "CAST('01-Jan-2008' AS DATETIME)) AND rp.RebatePayoutType IN ('M', 'Q')  ORDER BY RetailRebateTypeDesc, Tiered");
    EXPECT_EQ(rows(inForce, {"Tiered", "RebateProgramID", "RetailRebateTypeID", "RetailRebateTypeDesc",
                             "RetailerRebateBaseValue"}),
              (std::vector<std::string>{"1|14|1|Co-op|0.02", "1|15|2|Volume|0.01"}));
    // The base type plays no part.
    EXPECT_EQ(column(db.GetRetailerRebateBaseAmt_ByType(1, 5, "01/01/2008", "03/31/2008"), "RebateProgramID"),
              (std::vector<std::string>{"14", "15"}));

    struct Case { int32_t region; const char* start; const char* end; std::vector<std::string> programs; };
    const Case cases[] = {
        {1, "10/01/2008", "12/31/2008", {"16"}},             // the annual program at the year's end
        {1, "03/01/2008", "03/31/2008", {}},                 // March alone: nothing in force
        {1, "02/10/2008", "02/20/2008", {"14"}},             // a period inside the program
        {1, "01/15/2008", "01/31/2008", {"15"}},             // the program's last day counts
        {2, "01/01/2008", "03/31/2008", {"14"}},             // the division's own assignment
        {3, "01/01/2008", "03/31/2008", {}},                 // not those of its parents
        {1, "01/01/2008", "", {"14", "15", "16"}},           // no end date: every program assigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.region) + " " + c.start + " " + c.end);
        EXPECT_EQ(sorted(column(db.GetRetailerRebateBaseAmt_ByType(c.region, 0, c.start, c.end), "RebateProgramID")),
                  c.programs);
    }
}

TEST_F(BuilderRebateQueriesTest, ActualsOverTheBuilderSubtree) {
    RecordingRunner sent;
    // Q1 2008 over 17, 20, 18, 19: type 1 of 17 (15 Jan) and 19 (10 Feb); not 31 Dec 2007, not
    // 1 Apr, not builder 1's.
    EXPECT_EQ(db.GetBuilderActualValue_Model(17, "1/1/2008", "3/31/2008"), basic::Currency::fromRaw(105000));
    EXPECT_EQ(sent.last(), "SELECT sum(ActualAmt) TotalVal FROM BuilderActual WHERE BuilderAmtTypeID = 1 AND ActualDate "
                           "Between '01-Jan-2008' and '31-Mar-2008' and BuilderRegionID in (17, 20, 18, 19)");
    EXPECT_EQ(db.GetBuilderActualValue_Unit(17, "1/1/2008", "3/31/2008"), basic::Currency::fromInt(2));
    EXPECT_EQ(db.GetBuilderActualValue_DollarSales(17, "1/1/2008", "3/31/2008"), basic::Currency::fromInt(1000));
    EXPECT_EQ(db.GetBuilderActualValue_Floor(17, "1/1/2008", "3/31/2008"), basic::Currency());   // none
    EXPECT_EQ(db.GetBuilderActualValue_Model(17, "1/1/2008", "12/31/2008"), basic::Currency::fromRaw(1105000));

    // The year's starts (types 1 to 3): 10 + 0.5 + 2 + 100 = 112.5 gives 112; 113.5 gives 114.
    sent.clear();
    EXPECT_EQ(db.GetBuilderAnnualStarts(17, 2008), 112);
    EXPECT_EQ(sent.last(), "SELECT sum(ActualAmt) as TotalStarts FROM BuilderActual WHERE BuilderAmtTypeID IN ( 2, 1, 3) "
                           "AND Year(ActualDate) = 2008 AND BuilderRegionID IN (17, 20, 18, 19)");
    run("INSERT INTO BuilderActual (BuilderRegionID, BuilderAmtTypeID, ActualAmt, ActualDate) VALUES (20, 3, 1, '2008-06-01')");
    EXPECT_EQ(db.GetBuilderAnnualStarts(17, 2008), 114);
    EXPECT_EQ(db.GetBuilderAnnualStarts(17, 2010), 0);

    // A builder that is no top-level builder has no subtree list: the error carries both tags.
    auto e = errorOf([&] { db.GetBuilderActualValue_Model(18, "1/1/2008", "3/31/2008"); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetBuilderActualValue_Model][clsDB_GetBuilderActualValueByType]"))
        << e.source();
}
