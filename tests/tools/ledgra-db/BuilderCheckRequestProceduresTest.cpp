// The procedures behind the builder-side, re-parenting and check-request queries, called from the
// administrator's console as the program sends them, on the gateway tests' fixture with the
// builder and check-request rows: each answers with the rows its callers read.
#include "../../data/BuilderCheckRequestFixtureRows.h"
#include "ConsoleProceduresFixture.h"

namespace {

using consoletest::Rows;

class BuilderCheckRequestProceduresTest : public consoletest::GatewayProceduresTest {
protected:
    void SetUp() override {
        GatewayProceduresTest::SetUp();
        add(datatest::builderCheckRequestFixtureRows());
    }
    // The work tables the database holds, by name.
    Rows workTables() { return rows("SELECT name FROM sqlite_master WHERE name LIKE 'wt\\_%' ESCAPE '\\' ORDER BY name", {"name"}); }
};

TEST_F(BuilderCheckRequestProceduresTest, RegionRowsRelationsAndCoefficientYears) {
    EXPECT_EQ(rows("exec GetDistributorRegion 3", {"DistributorRegionID", "DistributorRegionName", "DistributorRegionLocation",
                                                   "DistributorRegionParentID", "Attributes"}),
              (Rows{"3|Northern Wholesale|Spokane|1|0"}));
    EXPECT_EQ(rows("exec GetDistributorRegion 77", {"DistributorRegionID"}), (Rows{}));
    EXPECT_EQ(rows("exec GetBuilderRegion 2", {"BuilderRegionID", "BuilderRegionParentID", "BuilderRegionName"}),
              (Rows{"2|1|Valley Builders"}));
    EXPECT_EQ(rows("exec GetBuilderRegion 77", {"BuilderRegionID"}), (Rows{}));
    EXPECT_EQ(rows("exec GetDistributorRetailerRegion 1, 3", {"DistroRetailID", "ContractTerms", "AllocatePercent"}),
              (Rows{"1|Net 30|1"}));
    EXPECT_EQ(rows("exec GetDistributorRetailerRegion 2, 3", {"DistroRetailID"}), (Rows{}));
    EXPECT_EQ(rows("exec GetDistributorCoefficientYears 1", {"CoefYear"}), (Rows{"2009", "2010"}));
    EXPECT_EQ(rows("exec GetDistributorCoefficientYears 2", {"CoefYear"}), (Rows{}));
}

TEST_F(BuilderCheckRequestProceduresTest, BuilderRetailerLinks) {
    EXPECT_EQ(rows("exec GetRetailersForBuilderRegion 1", {"RetailerFullName", "RetailerRegionID", "BuilderRetailID"}),
              (Rows{"Acme Store 12, WA #12|3|1"}));
    // Distributor 0: every link of the retailer; another: the links through that distributor.
    EXPECT_EQ(rows("exec GetBuildersForRetailerRegion  3, 0", {"BuilderFullName", "BuilderRegionID", "BuilderRetailID"}),
              (Rows{"Hill Homes, WA|1|1", "Valley Builders|2|2"}));
    EXPECT_EQ(rows("exec GetBuildersForRetailerRegion  3, 1", {"BuilderRegionID"}), (Rows{"1"}));
    EXPECT_EQ(rows("exec GetBuildersForRetailerRegion  3, 2", {"BuilderRegionID"}), (Rows{}));
    EXPECT_EQ(rows("exec GetBuilderRetailerRegion 2, 3",
                   {"BuilderRetailID", "BuilderRegionID", "RetailerRegionID", "DistributorRegionID", "BuilderRetailerNotes"}),
              (Rows{"2|2|3|NULL|NULL"}));
    EXPECT_EQ(rows("exec GetBuilderRetailerRegion 1, 4", {"BuilderRetailID"}), (Rows{}));
    EXPECT_EQ(rows("exec GetBuilderRetailerRegionsByBuilder @BuilderRegionID = 1", {"BuilderRetailID", "RetailerRegionID"}),
              (Rows{"1|3"}));
    EXPECT_EQ(rows("exec GetBuilderRetailerRegionsByRetail @RetailerRegionID = 3", {"BuilderRetailID", "BuilderRegionID"}),
              (Rows{"1|1", "2|2"}));
}

TEST_F(BuilderCheckRequestProceduresTest, BuilderSubtreeWorkTable) {
    EXPECT_EQ(affected("exec GetSimpleBuilderRegionList @RegionID = 1"), "(4 rows affected)\n");
    // Positional, as the program's parameter list sends it (dates, option and name unused).
    EXPECT_EQ(affected("exec GetSimpleBuilderRegionList NULL, 6, NULL, NULL, 0, NULL"), "(2 rows affected)\n");
    Rows tables = workTables();
    ASSERT_EQ(tables.size(), 2u);
    for (const auto& name : tables) EXPECT_EQ(name.size(), 16u) << name;
    Rows all;
    for (const auto& name : tables) {
        Rows ids = rows("SELECT RegionID FROM " + name + " ORDER BY RegionID", {"RegionID"});
        all.push_back(basic::Join(ids, ","));
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (Rows{"1,2,5,6", "5,6"}));
}

TEST_F(BuilderCheckRequestProceduresTest, RetailerMovesOrIsRefused) {
    EXPECT_EQ(affected("exec RetailerCopyOrMoveChild @RegionID = 3, @RegionParentID = 6"), "(1 row affected)\n");
    EXPECT_EQ(affected("exec RetailerCopyOrMoveChild @RegionID = 4, @RegionParentID = 4"), "(1 row affected)\n");
    EXPECT_EQ(affected("exec RetailerCopyOrMoveChild @RegionID = 5, @RegionParentID = 0"), "(1 row affected)\n");
    EXPECT_EQ(rows("SELECT RetailerRegionID, RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID IN (3, 4, 5) "
                   "ORDER BY 1",
                   {"RetailerRegionID", "RetailerRegionParentID"}),
              (Rows{"3|6", "4|NULL", "5|NULL"}));
    // A parent below the region, a missing parent and a missing region: refused, nothing moved.
    struct Case { const char* call; const char* why; };
    const Case refused[] = {
        {"exec RetailerCopyOrMoveChild @RegionID = 1, @RegionParentID = 2", "its new parent 2 lies below it."},
        {"exec RetailerCopyOrMoveChild @RegionID = 1, @RegionParentID = 77", "its new parent 77 does not exist."},
        {"exec RetailerCopyOrMoveChild @RegionID = 77, @RegionParentID = 1", "region 77 does not exist."},
    };
    for (const auto& c : refused) {
        EXPECT_NE(run({"sql", c.call}), 0) << c.call;
        EXPECT_NE(err.str().find(c.why), std::string::npos) << err.str();
    }
    EXPECT_EQ(rows("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 1", {"RetailerRegionParentID"}),
              (Rows{"NULL"}));
}

TEST_F(BuilderCheckRequestProceduresTest, AllowanceTablesAreMadeOnceAndKeepTheirRows) {
    ASSERT_EQ(run({"sql", "exec InitAllowancePayments 'MARGARET.OHARA'"}), 0) << err.str();
    ASSERT_EQ(run({"sql", "INSERT INTO [AllowPymts_MARGARET.O] (DistributorID, ManualPayment) VALUES (1, -1)"}), 0)
        << err.str();
    ASSERT_EQ(run({"sql", "exec InitAllowancePayments 'MARGARET.O'"}), 0) << err.str();
    EXPECT_EQ(rows("SELECT ID, DistributorID FROM [AllowPymts_MARGARET.O]", {"ID", "DistributorID"}), (Rows{"1|1"}));
    ASSERT_EQ(run({"sql", "exec InitAllowancePayments 'O''NEIL'"}), 0) << err.str();
    EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE name LIKE 'Allow%' AND name NOT LIKE 'AllowancePosted%' ORDER BY name", {"name"}),
              (Rows{"AllowAlloc_MARGARET.O", "AllowAlloc_O'NEIL", "AllowDtls_MARGARET.O", "AllowDtls_O'NEIL",
                    "AllowPymts_MARGARET.O", "AllowPymts_O'NEIL"}));
    EXPECT_EQ(rows("SELECT [ID], [DetailID],[MIllID],[TaxType],[Amount],[GLAccountBusinessUnit],[GLAccountNumber],"
                   "[GLAccountProduct],[GLDepartment],[GLAffiliate] FROM [AllowAlloc_O'NEIL] WHERE DetailID = 1",
                   {"ID", "MillID", "GLDepartment"}),
              (Rows{}));
}

TEST_F(BuilderCheckRequestProceduresTest, NewCheckRequestsForPaymentsWithoutOne) {
    // Every fixture payment has a request already.
    EXPECT_EQ(affected("exec CheckRequestGetNewCalculatedPayments"), "(0 rows affected)\n");
    add({"INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentAmt) VALUES (9, 1, 40)",
         "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentAmt) "
         "VALUES (9, 1, 80)"});
    ASSERT_EQ(run({"sql", "exec CheckRequestGetNewCalculatedPayments"}), 0) << err.str();
    ASSERT_EQ(run({"sql", "exec CheckRequestGetNewCalculatedPayments"}), 0) << err.str();
    EXPECT_EQ(rows("SELECT c.RetailerRegionPaymentID, c.BuilderRegionPaymentID, c.CheckRequestVendorsID, "
                   "c.PayByEFTOrJEOrCheck, c.StatusApproved, c.ActionPrint, d.Amount, d.CurrencyTypeID, "
                   "d.GLAccountBusinessUnit FROM CheckRequests AS c INNER JOIN CheckRequestsDetail AS d ON "
                   "d.CheckRequestsID = c.CheckRequestsID WHERE c.CheckRequestsID > 11 ORDER BY c.CheckRequestsID",
                   {"RetailerRegionPaymentID", "BuilderRegionPaymentID", "CheckRequestVendorsID", "PayByEFTOrJEOrCheck",
                    "StatusApproved", "ActionPrint", "Amount", "CurrencyTypeID", "GLAccountBusinessUnit"}),
              (Rows{"9|NULL|NULL|NULL|False|False|80|USD|NULL", "NULL|9|NULL|NULL|False|False|40|USD|NULL"}));
}

TEST_F(BuilderCheckRequestProceduresTest, DeletesReportTheRowsTheyDeleted) {
    struct Case { std::string call, report; };
    const Case cases[] = {
        {"exec BuilderRegionPaymentDeleteRow 3", "(0 rows affected)\n"},   // a check request names it
        {"DELETE FROM CheckRequests WHERE BuilderRegionPaymentID = 3", "(1 row affected)\n"},
        {"exec BuilderRegionPaymentDeleteRow 3", "(1 row affected)\n"},   // with its adjustment and mill payment
        {"exec BuilderRegionPaymentDeleteRow 3", "(0 rows affected)\n"},
        {"exec BuilderRegionPaymentAdjustDeleteRow 2", "(1 row affected)\n"},
        {"exec BuilderMillAllocPaymentDeleteRow 1", "(1 row affected)\n"},   // with its adjustment
        {"exec BuilderRegionAccrualDeleteRow 3", "(1 row affected)\n"},
        {"exec BuilderActualDeleteRow 5", "(1 row affected)\n"},
        {"exec BuilderActualDeleteRow 5", "(0 rows affected)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(affected(c.call), c.report) << c.call;
    EXPECT_EQ(rows("SELECT COUNT(*) AS N FROM BuilderRegionPaymentAdjust WHERE BuilderRegionPaymentID = 3", {"N"}), (Rows{"0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) AS N FROM BuilderMillAllocPayment WHERE BuilderRegionPaymentID = 3", {"N"}), (Rows{"0"}));
    EXPECT_EQ(rows("SELECT COUNT(*) AS N FROM BuilderMillAllocAdjust", {"N"}), (Rows{"0"}));
}

}  // namespace
