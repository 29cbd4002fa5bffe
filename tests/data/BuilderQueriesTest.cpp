// The gateway's builder-side queries: distributor and builder region records, re-parenting,
// the payment, mill allocation and allowance grids, the builder-retailer links, and the
// accrual, actual and base-amount grids.
#include <algorithm>

#include "GatewayFixture.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRetailerRegion.h"
#include "data/clsDistributorRegion.h"
#include "data/clsDistributorRetailerRegion.h"
#include "database/procedures/Procedures.h"
#include "platform/os/System.h"

using namespace datatest;
using basic::Variant;

namespace {

using Rows = std::vector<std::string>;

// These tests run against BuilderGatewayTest's database and its db gateway. Some of them set the
// login name, so it is reset before the base teardown.
class BuilderQueriesTest : public BuilderGatewayTest {
protected:
    void TearDown() override {
        // Passing nullopt clears the override, so later tests no longer see this test's login
        // name.
        os::setLoginNameForTests(std::nullopt);
        BuilderGatewayTest::TearDown();
    }
};

// Puts a stand-in body under a procedure's name for the scope, then the real one back.
class StandInProcedure {
public:
    // The constructor copies the registered procedure first, so Find must know the name. It then
    // registers the new body under the same name and parameter list.
    StandInProcedure(const std::string& name, procedures::Body body) : original_(*procedures::Find(name)) {
        procedures::Register({original_.name, original_.parameters, std::move(body)});
    }
    // Registering the saved copy restores the original body when the scope ends, including when an
    // ASSERT leaves the test early.
    ~StandInProcedure() { procedures::Register(original_); }

private:
    // This is held by value, so it outlives the registry entry it replaced.
    procedures::Procedure original_;
};

// ---- region records ----

TEST_F(BuilderQueriesTest, DistributorAndBuilderRegionRecords) {
    // sent records every statement the gateway sends while it exists; texts(), statements() and
    // last() read them back.
    RecordingRunner sent;
    auto branch = db.GetDistributorRegion(3);
    EXPECT_EQ(branch->DistributorRegionID(), 3);
    EXPECT_EQ(branch->DistributorRegionName(), "Northern Wholesale");
    EXPECT_EQ(branch->DistributorRegionLocation(), Variant("Spokane"));
    EXPECT_EQ(branch->DistributorRegionParentID(), Variant(int32_t{1}));
    auto builder = db.GetBuilderRegion(2);
    EXPECT_EQ(builder->BuilderRegionName(), "Valley Builders");
    EXPECT_EQ(builder->BuilderRegionParentID(), Variant(int32_t{1}));
    // Each record costs one exec with its ID.
    EXPECT_EQ(sent.texts(), (Rows{"exec GetDistributorRegion 3", "exec GetBuilderRegion 2"}));

    // No row: the record's read fails, with both tags.
    auto e = errorOf([&] { db.GetDistributorRegion(77); });
    // The source starts with the gateway method's tag, then the record reader's tag, showing where
    // the missing row was noticed.
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetDistributorRegion][DistributorRegion.PopulateFromRow]")) << e.source();
    e = errorOf([&] { db.GetBuilderRegion(77); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetBuilderRegion][BuilderRegion.PopulateFromRow]")) << e.source();
}

TEST_F(BuilderQueriesTest, DistributorRelationOrANewOneOfThePair) {
    RecordingRunner sent;
    auto stored = db.GetDistributorRetailerRegion(1, 3);
    EXPECT_EQ(stored->DistroRetailID(), 1);
    EXPECT_EQ(stored->ContractTerms(), Variant("Net 30"));
    // Pair 2, 3 has no stored relation, so each call builds a new record; that is why the two
    // pointers differ.
    auto none = db.GetDistributorRetailerRegion(2, 3);
    auto again = db.GetDistributorRetailerRegion(2, 3);
    EXPECT_NE(none, again);
    // The new record has ID 0, carries the requested pair, has no terms, and is not dirty.
    EXPECT_EQ(none->DistroRetailID(), 0);
    EXPECT_EQ(none->DistributorRegionID(), 2);
    EXPECT_EQ(none->RetailerRegionID(), 3);
    EXPECT_TRUE(none->ContractTerms().isNull() || none->ContractTerms().isEmpty());
    EXPECT_FALSE(none->IsDirty());
    // The second name reads the same relation.
    EXPECT_EQ(db.GetDistributorBuilderRegion(1, 3)->DistroRetailID(), 1);
    EXPECT_EQ(db.GetDistributorBuilderRegion(5, 1)->DistributorRegionID(), 5);
    // Both names send the same exec, with the pair as given.
    EXPECT_EQ(sent.texts(), (Rows{"exec GetDistributorRetailerRegion 1, 3", "exec GetDistributorRetailerRegion 2, 3",
                                  "exec GetDistributorRetailerRegion 2, 3", "exec GetDistributorRetailerRegion 1, 3",
                                  "exec GetDistributorRetailerRegion 5, 1"}));
    // failWhen makes statements starting with this text fail. The error then carries the
    // builder-named method's tag, followed by the executor's tag.
    sent.failWhen("exec GetDistributorRetailerRegion");
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetDistributorBuilderRegion(1, 3); }).source(),
                           "[clsDB_GetDistributorBuilderRegion][SQLExec_ExecSimpleSQL]"));
}

TEST_F(BuilderQueriesTest, DistributorCoefficientYears) {
    RecordingRunner sent;
    // Years come back as rows of CoefYear. Distributor 2 has none, which gives an empty column
    // rather than an error.
    EXPECT_EQ(column(db.GetDistributorCoefficientYears(1), "CoefYear"), (Rows{"2009", "2010"}));
    EXPECT_TRUE(column(db.GetDistributorCoefficientYears(2), "CoefYear").empty());
    EXPECT_EQ(sent.texts(), (Rows{"exec GetDistributorCoefficientYears 1", "exec GetDistributorCoefficientYears 2"}));
}

TEST_F(BuilderQueriesTest, TreesOfTheFixture) {
    // Branch texts without a location, without a state and without both; the self-parented
    // distributor is read as a root.
    TreeTraversal delta = db.GetDistributorTreePreorderTraversal(6);
    // The ASSERT stops the test before a traversal that converts to false is walked.
    ASSERT_TRUE(delta);
    Rows shownNodes;
    for (const auto& node : *delta) {
        // A null node ends the walk.
        if (!node) break;
        shownNodes.push_back(std::to_string(node->Depth()) + " " + basic::CStr(node->Value()));
    }
    // Branch 8 shows Enid followed by a comma, branch 9 shows only a comma, and branch 7 shows the
    // comma and OK.
    EXPECT_EQ(shownNodes, (Rows{"0 Delta Supply", "1 Delta Supply Enid,", "1 Delta Supply,", "1 Delta Supply, OK"}));
    // The first child (by name) with its grandchild, then the second child.
    EXPECT_EQ(db.GetBuilderTree_FlatString(1), "1, 6, 5, 2");
    EXPECT_EQ(db.GetBuilderTree_FlatString(4), "4");
    // Any region's subtree, a branch's included; none for a region that is not there.
    EXPECT_EQ(db.GetRegionSubtree("B", 1), (std::vector<int32_t>{1, 6, 5, 2}));
    EXPECT_EQ(db.GetRegionSubtree("B", 6), (std::vector<int32_t>{6, 5}));
    EXPECT_TRUE(db.GetRegionSubtree("B", 999).empty());
    // An unknown kind letter is an argument error, not an empty list.
    EXPECT_EQ(errorOf([&] { db.GetRegionSubtree("X", 1); }).number(), kGatewayArgumentError);
}

// ---- re-parenting ----

TEST_F(BuilderQueriesTest, BuilderMovesWithItsSubtree) {
    // Every case moves region 6, and its child 5 must stay attached each time.
    struct Case { int32_t parent, region; const char* sent; const char* stored; };
    // Parent 0 and parent 6 (the region itself) both send Null and make 6 a root, while 4 sends 4.
    // The last case leaves 6 under 4, which the tree check after the loop reads.
    const Case cases[] = {
        {0, 6, "UPDATE BuilderRegion SET BuilderRegionParentID = Null WHERE BuilderRegionID = 6", "NULL"},
        {6, 6, "UPDATE BuilderRegion SET BuilderRegionParentID = Null WHERE BuilderRegionID = 6", "NULL"},
        {4, 6, "UPDATE BuilderRegion SET BuilderRegionParentID = 4 WHERE BuilderRegionID = 6", "4"},
    };
    for (const auto& c : cases) {
        RecordingRunner sent;
        db.AssociateBuilderToNewParentBuilder(c.parent, c.region);
        EXPECT_EQ(sent.last(), c.sent);
        EXPECT_EQ(text("SELECT BuilderRegionParentID FROM BuilderRegion WHERE BuilderRegionID = 6"), c.stored) << c.parent;
        EXPECT_EQ(text("SELECT BuilderRegionParentID FROM BuilderRegion WHERE BuilderRegionID = 5"), "6");   // its child stays
    }
    // Region 4's tree now holds 6, with 5 below it.
    EXPECT_EQ(db.GetBuilderTree_FlatString(4), "4, 6, 5");
    db.AssociateBuilderToNewParentBuilder(1, 77);   // no such builder: nothing changes, no error
    // A parent that is not there (deleted meanwhile, or a negative ID) is refused: the builder
    // would fall out of every tree.
    for (int32_t missing : {77, -3}) {
        // Both IDs are refused with the same argument error, and the tree of 4 is left as it was.
        auto e = errorOf([&] { db.AssociateBuilderToNewParentBuilder(missing, 6); });
        EXPECT_EQ(e.number(), kGatewayArgumentError);
        EXPECT_EQ(e.description(), "Builder region " + std::to_string(missing) + " does not exist, so it cannot become a parent.");
        EXPECT_EQ(db.GetBuilderTree_FlatString(4), "4, 6, 5");
    }
}

TEST_F(BuilderQueriesTest, ARegionCannotMoveBelowItself) {
    // Builder 1 under its grandchild 5, retailer 1 under its store 3: the loop would be reachable
    // from no root. Nothing is written.
    RecordingRunner sent;
    // Region 5 lies below 1 through 6, so making it 1's parent would close a loop.
    auto e = errorOf([&] { db.AssociateBuilderToNewParentBuilder(5, 1); });
    EXPECT_EQ(e.number(), kGatewayRegionLoop);
    EXPECT_EQ(e.source(), "[clsDB_AssociateBuilderToNewParentBuilder][clsDB.AssociateBuilderToNewParentBuilder]");
    EXPECT_EQ(e.description(), "Builder region 5 lies below builder region 1, so it cannot become its parent.");
    // The ID is passed as a variable because the retailer method takes it by reference and may
    // replace it.
    int32_t retailer = 1;
    e = errorOf([&] { db.AssociateRetailerToNewParentRetailer(3, retailer); });
    EXPECT_EQ(e.number(), kGatewayRegionLoop);
    EXPECT_EQ(e.source(), "[clsDB_AssociateRetailerToNewParentRetailer][clsDB.AssociateRetailerToNewParentRetailer]");
    // Only reads were sent, so the loop is found before any write.
    for (const auto& statement : sent.texts()) EXPECT_TRUE(startsWith(statement, "SELECT ")) << statement;
    EXPECT_EQ(db.GetBuilderTree_FlatString(1), "1, 6, 5, 2");
    EXPECT_EQ(db.GetRetailerRegionTree_FlatString(1), "1, 2, 3, 4, 5");
    // A parent that is no descendant is fine, and so is a move within the subtree's own level.
    db.AssociateBuilderToNewParentBuilder(2, 5);
    // Moving 5 under 2 leaves 6 without children and puts 5 after 2 in the preorder.
    EXPECT_EQ(db.GetBuilderTree_FlatString(1), "1, 6, 2, 5");
}

TEST_F(BuilderQueriesTest, RetailerMovesThroughTheProcedure) {
    RecordingRunner sent;
    int32_t store = 3;
    // Store 3 moves under 6 through the stored procedure, which returns its result in @retval.
    db.AssociateRetailerToNewParentRetailer(6, store);
    auto call = sent.statements().back();
    EXPECT_EQ(store, 3);   // the procedure moved it and handed back 0
    EXPECT_EQ(text("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 3"), "6");
    EXPECT_EQ(call.text, "RetailerCopyOrMoveChild");
    EXPECT_EQ(call.type, ado::adCmdStoredProc);
    // The call carries exactly three parameters: the output first, then the region and the new
    // parent.
    ASSERT_EQ(call.parameters.size(), 3u);
    EXPECT_EQ(call.parameters[0].name, "@retval");
    EXPECT_EQ(call.parameters[0].direction, ado::adParamOutput);
    EXPECT_EQ(call.parameter("@RegionID"), Variant(int32_t{3}));
    EXPECT_EQ(call.parameter("@RegionParentID"), Variant(int32_t{6}));

    // 0 reaches the procedure as 0, a negative parent as Null; both, and the region itself, make a root.
    struct Case { int32_t parent; bool sentNull; };
    // Each case first puts 3 back under 2 and clears the record. 0 is sent as 0 and -5 as Null; 0,
    // -5 and 3 itself all leave 3 a root, while 2 keeps it under 2.
    for (const Case c : {Case{0, false}, Case{-5, true}, Case{2, false}, Case{3, false}}) {
        run("UPDATE RetailerRegion SET RetailerRegionParentID = 2 WHERE RetailerRegionID = 3");
        sent.clear();
        db.AssociateRetailerToNewParentRetailer(c.parent, store);
        Variant given = sent.statements().back().parameter("@RegionParentID");
        EXPECT_EQ(given.isNull(), c.sentNull) << c.parent;
        if (!c.sentNull) {
            EXPECT_EQ(given, Variant(c.parent));
        }
        EXPECT_EQ(text("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 3"),
                  c.parent == 2 ? "2" : "NULL")
            << c.parent;
    }

    // A missing region or parent is the procedure's refusal.
    for (auto [parent, region] : {std::pair{77, 3}, std::pair{1, 77}}) {
        int32_t id = region;
        auto e = errorOf([&] { db.AssociateRetailerToNewParentRetailer(parent, id); });
        EXPECT_TRUE(startsWith(e.source(), "[clsDB_AssociateRetailerToNewParentRetailer][SQLExec.RunSPReturnInteger]"))
            << e.source();
        EXPECT_NE(e.description().find("does not exist"), std::string::npos) << e.description();
    }
}

TEST_F(BuilderQueriesTest, ARetailerProcedureThatHandsBackACopyReplacesTheID) {
    // The replacement body only sets @retval to 42; it moves nothing.
    StandInProcedure copying("RetailerCopyOrMoveChild", [](procedures::Call& call) {
        call.setOutput("@retval", Variant(int32_t{42}));
    });
    int32_t region = 3;
    // A non-zero @retval replaces the caller's ID, so the caller continues with 42.
    db.AssociateRetailerToNewParentRetailer(6, region);
    EXPECT_EQ(region, 42);
}

// ---- payment grids ----

TEST_F(BuilderQueriesTest, BuilderPaymentsAdjustmentsAndMillAllocations) {
    RecordingRunner sent;
    // The gateway sends two statements. The first calls GetSimpleBuilderRegionList with region 1,
    // no date range, option 0 and no table name; the second is a SELECT of the payments.
    auto payments = db.GetBuilderRegionPaymentsRecordset(1);
    auto statements = sent.statements();
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].text, "GetSimpleBuilderRegionList");
    ASSERT_EQ(statements[0].parameters.size(), 6u);
    EXPECT_EQ(statements[0].parameter("@RegionID"), Variant(int32_t{1}));
    EXPECT_TRUE(statements[0].parameter("@Start_DateRange").isNull());
    EXPECT_TRUE(statements[0].parameter("@End_DateRange").isNull());
    EXPECT_EQ(statements[0].parameter("@List_Options"), Variant(int32_t{0}));
    EXPECT_TRUE(statements[0].parameter("@CustomTableName").isNull());
    EXPECT_EQ(statements[1].text,
              "SELECT BuilderRegionPaymentDate as 'Payment Date', BuilderRegionPaymentAmt as 'Amount', "
              "BuilderRegionPaymentGrossAmt as 'Gross Amount', BuilderRegionPaymentID, PeriodStartDate AS 'Begin Date', "
              "PeriodEndDate AS 'End Date', BuilderRegionPaymentNote as Note From BuilderRegionPayment Where BuilderRegionID = "
              "1 Order By BuilderRegionPaymentDate Desc");
    EXPECT_EQ(names(payments), (Rows{"Payment Date", "Amount", "Gross Amount", "BuilderRegionPaymentID", "Begin Date",
                                     "End Date", "Note"}));
    // Only the region's own payments (not those of sub-builder 2), newest first.
    EXPECT_EQ(rows(payments, {"BuilderRegionPaymentID", "Amount", "Gross Amount", "Note"}),
              (Rows{"2|300|300|", "1|500|520|Q1 builder"}));
    // A fresh recordset is read before Find positions on payment 2, and edit writes the note
    // through to the table.
    payments = db.GetBuilderRegionPaymentsRecordset(1);
    payments->Find("BuilderRegionPaymentID = 2");
    edit(payments, "Note", Variant("Q2 builder"));
    EXPECT_EQ(text("SELECT BuilderRegionPaymentNote FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 2"),
              "Q2 builder");

    sent.clear();
    // Only payment 1's adjustments are listed, oldest first, so the -5 of 05-18 comes before the
    // 15 of 05-20.
    auto adjustments = db.GetBuilderPaymentAdjustmentRecordset(1);
    EXPECT_EQ(names(adjustments), (Rows{"Date", "RebateAmountTypeID", "Amount", "Note", "BuilderRegionPaymentAdjID"}));
    EXPECT_EQ(rows(adjustments, {"BuilderRegionPaymentAdjID", "Amount", "Note"}),
              (Rows{"2|-5|Return", "1|15|Extra homes"}));   // oldest first
    // The inner join on Mill drops mill payment 3, whose mill 99 is not in Mill.
    auto mills = db.GetBuilderMillAllocPaymentRecordset(1);
    EXPECT_EQ(names(mills), (Rows{"Date", "Mill", "RebateAmountTypeID", "Amount", "BuilderMillAllocPaymentID"}));
    EXPECT_EQ(rows(mills, {"BuilderMillAllocPaymentID", "Mill", "Amount"}),
              (Rows{"2|South Mill|200", "1|North Mill|300"}));   // the payment of a mill that is gone is not listed
    // The rebate-type table is only left-joined, so an unknown type does not drop an adjustment or
    // mill payment.
    EXPECT_EQ(sent.texts(),
              (Rows{"SELECT bpa.AdjDate as 'Date', bpa.RebateAmountTypeID, bpa.AdjAmt as 'Amount', bpa.AdjNote as 'Note', "
                    "bpa.BuilderRegionPaymentAdjID FROM BuilderRegionPaymentAdjust AS bpa LEFT JOIN BuilderRebateBaseType AS "
                    "bat ON bat.BuilderRebateBaseTypeID = bpa.RebateAmountTypeID WHERE bpa.BuilderRegionPaymentID = 1 "
                    "ORDER BY bpa.AdjDate",
                    "SELECT bmap.RebateDate as 'Date', m.MillName as 'Mill', bmap.RebateAmountTypeID, bmap.RebateAmt as "
                    "'Amount', bmap.BuilderMillAllocPaymentID FROM   BuilderMillAllocPayment AS bmap INNER JOIN Mill AS m ON "
                    "m.MillID = bmap.MIllID LEFT JOIN BuilderRebateBaseType AS bat ON bat.BuilderRebateBaseTypeID = "
                    "bmap.RebateAmountTypeID WHERE  bmap.BuilderRegionPaymentID = 1  ORDER BY bmap.RebateDate"}));
    // The first row by date is adjustment 2, so the note edit lands there.
    adjustments = db.GetBuilderPaymentAdjustmentRecordset(1);
    edit(adjustments, "Note", Variant("Returned"));
    EXPECT_EQ(text("SELECT AdjNote FROM BuilderRegionPaymentAdjust WHERE BuilderRegionPaymentAdjID = 2"), "Returned");
}

TEST_F(BuilderQueriesTest, RetailerMillAllocationsAndTheirAdjustments) {
    RecordingRunner sent;
    // Rows are ordered by rebate date, which puts mill payment 2 ahead of 1.
    auto mills = db.GetRetailerMillAllocPaymentRecordset(1);
    EXPECT_EQ(names(mills), (Rows{"Date", "Mill", "RebateAmountTypeID", "Amount", "Type", "RegionID",
                                  "RetailMillAllocPaymentID"}));
    EXPECT_EQ(rows(mills, {"RetailMillAllocPaymentID", "Mill", "Amount", "Type"}),
              (Rows{"2|South Mill|40|Co-op", "1|North Mill|60|Co-op"}));
    // An amount type that is no rebate type shows an empty type.
    EXPECT_EQ(rows(db.GetRetailerMillAllocPaymentRecordset(2), {"RetailMillAllocPaymentID", "Type"}), (Rows{"4|"}));
    // Asking with either mill payment of retailer payment 1 lists the adjustments of all of them,
    // by date; the one of the payment without a mill has no mill.
    for (int32_t id : {1, 2, 3})
        EXPECT_EQ(rows(db.GetRetailerMillAllocAdjRecordset(id), {"RetailMillAllocAdjID", "Mill", "Amount"}),
                  (Rows{"3|South Mill|-2", "2|North Mill|-1", "1|North Mill|5", "4|NULL|3"}))
            << id;
    // Retailer payment 2's mill payments have no adjustments here, so the list is empty.
    EXPECT_TRUE(column(db.GetRetailerMillAllocAdjRecordset(4), "RetailMillAllocAdjID").empty());
    // texts[0] is the first mill read, texts[1] the read for payment 2, and texts[2] the first
    // adjustment read.
    auto texts = sent.texts();
    EXPECT_EQ(texts[0], "SELECT RebateDate as 'Date', m.MillName as 'Mill', rmap.RebateAmountTypeID, RebateAmt as 'Amount', "
                        "ISNULL(rrt.RetailRebateTypeDesc, '') as 'Type', RegionID, RetailMillAllocPaymentID FROM   "
                        "RetailMillAllocPayment AS rmap INNER JOIN Mill AS m ON m.MillID = rmap.MIllID  LEFT JOIN "
                        "RetailRebateType AS rrt ON rrt.RetailRebateTypeID = rmap.RebateAmountTypeID WHERE  "
                        "RetailerRegionPaymentID = 1 AND rmap.MillID = m.MillID ORDER BY RebateDate");
    EXPECT_EQ(texts[2], "SELECT a.AdjDate as 'Date', m.MillName as 'Mill', a.RebateAmountTypeID, a.AdjAmt as 'Amount', "
                        "a.RetailMillAllocAdjID FROM RetailMillAllocAdjust AS a INNER JOIN RetailMillAllocPayment AS p ON "
                        "p.RetailMillAllocPaymentID = a.RetailMillAllocPaymentID LEFT JOIN Mill AS m ON m.MillID = p.MillID "
                        "WHERE a.RetailMillAllocPaymentID IN (SELECT RetailMillAllocPaymentID FROM RetailMillAllocPayment "
                        "WHERE RetailerRegionPaymentID IN (SELECT RetailerRegionPaymentID FROM RetailMillAllocPayment WHERE "
                        "RetailMillAllocPaymentID = 1)) ORDER BY a.AdjDate");
    // Find positions on adjustment 3, and edit writes the new amount to its row.
    auto adjustments = db.GetRetailerMillAllocAdjRecordset(1);
    adjustments->Find("RetailMillAllocAdjID = 3");
    edit(adjustments, "Amount", Variant(int32_t{-3}));
    EXPECT_EQ(text("SELECT AdjAmt FROM RetailMillAllocAdjust WHERE RetailMillAllocAdjID = 3"), "-3");
}

TEST_F(BuilderQueriesTest, AllowanceGridsReadTheUsersWorkTables) {
    // Two users: a name of 14 characters with a dot, and one with an apostrophe.
    struct User { const char* login; const char* key; const char* table; };
    // MARGARET.OHARA is cut to MARGARET.O. O'NEIL keeps a single apostrophe in the bracketed table
    // name but a doubled one in the procedure's string argument.
    const User users[] = {{"MARGARET.OHARA", "'MARGARET.O'", "[AllowPymts_MARGARET.O]"},
                          {"O'NEIL", "'O''NEIL'", "[AllowPymts_O'NEIL]"}};
    for (const auto& user : users) {
        // The login name decides which work tables the gateway reads.
        os::setLoginNameForTests(std::string(user.login));
        RecordingRunner sent;
        auto payments = db.GetAllowancePaymentsRecordset();
        // Each read first runs InitAllowancePayments with the key, then selects every column of
        // the user's payment table, ordered by ID.
        EXPECT_EQ(sent.texts(),
                  (Rows{std::string("EXEC InitAllowancePayments ") + user.key,
                        std::string("SELECT [ID],[DistributorID], [RetailerID],[BuilderID],[PayToDistributorID],"
                                    "[PayToRetailerID],[PayToBuilderID], [PaymentDate],[PeriodStartDate],[PeriodEndDate],"
                                    "[Check_EFT_JournalEntry],[SpecialHandlingMessage],[AllocatedAllowance],[ManualPayment],"
                                    "[CustomerNote] FROM ") + user.table + " ORDER BY [ID]"}));
        EXPECT_EQ(names(payments).size(), 15u);
        // The new tables hold no rows yet.
        EXPECT_TRUE(payments->EOF_());
        // The row is tagged with the login's first letter, so the users' rows can be told apart
        // below.
        run(std::string("INSERT INTO ") + user.table + " (DistributorID, CustomerNote) VALUES (1, '" + user.login[0] + "')");
    }
    // Each user's rows stay in their own tables, and the procedure keeps them at the next read.
    os::setLoginNameForTests(std::string("MARGARET.OHARA"));
    auto payments = db.GetAllowancePaymentsRecordset();
    // Margaret sees her own M row with ID 1 and not O'NEIL's.
    EXPECT_EQ(rows(payments, {"ID", "DistributorID", "CustomerNote"}), (Rows{"1|1|M"}));
    payments = db.GetAllowancePaymentsRecordset();
    edit(payments, "CustomerNote", Variant("Spring allowance"));
    EXPECT_EQ(text("SELECT CustomerNote FROM [AllowPymts_MARGARET.O] WHERE ID = 1"), "Spring allowance");

    // Details and mill allocations of a header, a header without details giving an empty grid
    // that takes new rows.
    run("INSERT INTO [AllowDtls_MARGARET.O] (HeaderID, RegionTypeCode, Amount, Currency) VALUES (1, 'R', 250, 'USD')");
    // The allocation hangs from detail 1, which belongs to header 1.
    run("INSERT INTO [AllowAlloc_MARGARET.O] (DetailID, MillID, Amount) VALUES (1, 2, 250)");
    RecordingRunner sent;
    auto details = db.GetAllowancePaymentDetailsRecordset(1);
    EXPECT_EQ(names(details), (Rows{"ID", "HeaderID", "RegionTypeCode", "ReductionTypeID", "Amount", "Currency",
                                    "PaymentNote"}));
    EXPECT_EQ(rows(details, {"HeaderID", "Amount", "Currency"}), (Rows{"1|250|USD"}));
    auto allocations = db.GetAllowancePaymentMillAllocRecordset(1);
    EXPECT_EQ(names(allocations), (Rows{"ID", "DetailID", "MillID", "TaxType", "Amount", "GLAccountBusinessUnit",
                                        "GLAccountNumber", "GLAccountProduct", "GLDepartment", "GLAffiliate"}));
    // The column is named MIllID, as the SELECT spells it.
    EXPECT_EQ(rows(allocations, {"MIllID", "Amount"}), (Rows{"2|250"}));
    auto empty = db.GetAllowancePaymentDetailsRecordset(9);
    // Even with no rows, the grid keeps its seven columns.
    EXPECT_EQ(names(empty).size(), 7u);
    EXPECT_TRUE(empty->EOF_());
    // A new row written through the empty recordset lands in the user's detail table.
    empty->AddNew();
    empty->Fields(Variant("HeaderID")).setValue(Variant(int32_t{9}));
    empty->Update();
    EXPECT_EQ(count("SELECT COUNT(*) FROM [AllowDtls_MARGARET.O] WHERE HeaderID = 9"), 1);
    // Statements 1 and 3 are the detail and allocation SELECTs, each with its own table and key.
    auto texts = sent.texts();
    EXPECT_EQ(texts[1], "SELECT [ID], [HeaderID], RegionTypeCode,ReductionTypeID,Amount,Currency,PaymentNote FROM "
                        "[AllowDtls_MARGARET.O] WHERE HeaderID = 1 ORDER BY [ID]");
    EXPECT_EQ(texts[3], "SELECT [ID], [DetailID],[MIllID],[TaxType],[Amount],[GLAccountBusinessUnit],[GLAccountNumber],"
                        "[GLAccountProduct],[GLDepartment],[GLAffiliate] FROM [AllowAlloc_MARGARET.O] WHERE DetailID = 1 ORDER BY [ID]");
}

TEST_F(BuilderQueriesTest, WorkTableNamesOfShortOddAndMissingUserNames) {
    struct Case { std::string login; const char* table; };
    // A short name is kept whole, an empty one leaves only the prefix, and a closing bracket is
    // doubled so the name stays a single bracketed identifier.
    const Case cases[] = {{"JOHNNY", "[AllowDtls_JOHNNY]"}, {"", "[AllowDtls_]"}, {"A]B", "[AllowDtls_A]]B]"}};
    for (const auto& c : cases) {
        os::setLoginNameForTests(c.login);
        RecordingRunner sent;
        // The query still runs for each of these names and returns no rows.
        EXPECT_TRUE(db.GetAllowancePaymentDetailsRecordset(1)->EOF_()) << c.login;
        EXPECT_EQ(sent.last(), std::string("SELECT [ID], [HeaderID], RegionTypeCode,ReductionTypeID,Amount,Currency,"
                                           "PaymentNote FROM ") + c.table + " WHERE HeaderID = 1 ORDER BY [ID]");
    }
}

TEST_F(BuilderQueriesTest, BuilderPaymentDeletes) {
    RecordingRunner sent;
    // Every fixture payment has a check request: the payment stays, and the caller hears it.
    auto e = errorOf([&] { db.DeleteBuilderRegionPayment(3); });
    EXPECT_EQ(e.number(), kGatewayRowKept);
    EXPECT_EQ(e.source(), "[clsDB_DeleteBuilderRegionPayment][clsDB.DeleteBuilderRegionPayment]");
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 3"), 1);
    // Without its request it goes, with its adjustment and mill payment.
    run("DELETE FROM CheckRequests WHERE BuilderRegionPaymentID = 3");
    sent.clear();
    db.DeleteBuilderRegionPayment(3);
    db.DeleteBuilderRegionPayment(77);   // gone already: no error
    db.DeleteBuilderRegionPaymentAdjust(2);
    db.DeleteBuilderMillAllocPayment(1);
    // A delete that removes nothing is followed by a SELECT for the ID, and when no row is found
    // the call ends without error. Payment 3 was removed, so no such check follows its delete.
    EXPECT_EQ(sent.texts(),
              (Rows{"exec BuilderRegionPaymentDeleteRow 3", "exec BuilderRegionPaymentDeleteRow 77",
                    "SELECT BuilderRegionPaymentID FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 77",
                    "exec BuilderRegionPaymentAdjustDeleteRow 2", "exec BuilderMillAllocPaymentDeleteRow 1"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPaymentAdjust WHERE BuilderRegionPaymentID = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderMillAllocPayment WHERE BuilderRegionPaymentID = 3"), 0);
    // Adjustment 2 is gone, leaving only 1 for payment 1.
    EXPECT_EQ(column(db.GetBuilderPaymentAdjustmentRecordset(1), "BuilderRegionPaymentAdjID"), (Rows{"1"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderMillAllocAdjust"), 0);   // the mill payment took its adjustment
    // The mill payment delete now fails in the executor, with the gateway's tag first in the
    // source.
    sent.failWhen("exec BuilderMillAllocPaymentDeleteRow");
    EXPECT_TRUE(startsWith(errorOf([&] { db.DeleteBuilderMillAllocPayment(2); }).source(),
                           "[clsDB_DeleteBuilderMillAllocPayment][SQLExec_ExecSimpleSQL]"));
}

// ---- builder-retailer links ----

TEST_F(BuilderQueriesTest, LinksSeenFromEitherSide) {
    RecordingRunner sent;
    // Retailer 3 is builder 1's only link.
    EXPECT_EQ(rows(db.GetRetailersForBuilderRegion(1), {"RetailerFullName", "RetailerRegionID", "BuilderRetailID"}),
              (Rows{"Acme Store 12, WA #12|3|1"}));
    // With 0, both linked builders are listed; with 1, only builder 1.
    EXPECT_EQ(rows(db.GetBuildersForRetailerRegion(3, 0), {"BuilderFullName", "BuilderRegionID", "BuilderRetailID"}),
              (Rows{"Hill Homes, WA|1|1", "Valley Builders|2|2"}));
    EXPECT_EQ(column(db.GetBuildersForRetailerRegion(3, 1), "BuilderRegionID"), (Rows{"1"}));
    EXPECT_TRUE(column(db.GetRetailersForBuilderRegion(77), "RetailerRegionID").empty());
    // The builder-by-retailer exec carries two blanks after its name.
    EXPECT_EQ(sent.texts(), (Rows{"exec GetRetailersForBuilderRegion 1", "exec GetBuildersForRetailerRegion  3, 0",
                                  "exec GetBuildersForRetailerRegion  3, 1", "exec GetRetailersForBuilderRegion 77"}));

    // The link rows, with fields a grid may write.
    auto links = db.GetBuilderRetailerRegionsByRetail(3);
    // Grids may write the notes and distributor fields of the link rows.
    EXPECT_TRUE(links->Fields(Variant("BuilderRetailerNotes")).Writable());
    EXPECT_EQ(column(links, "BuilderRetailID"), (Rows{"1", "2"}));
    links = db.GetBuilderRetailerRegionsByBuilder(2);
    EXPECT_TRUE(links->Fields(Variant("DistributorRegionID")).Writable());
    EXPECT_EQ(rows(links, {"BuilderRetailID", "BuilderRegionID", "RetailerRegionID"}), (Rows{"2|2|3"}));
    sent.clear();
    // An ID of -1 is sent as a Null parameter and gives no rows.
    EXPECT_TRUE(column(db.GetBuilderRetailerRegionsByBuilder(-1), "BuilderRetailID").empty());
    EXPECT_EQ(sent.statements().back().text, "GetBuilderRetailerRegionsByBuilder");
    EXPECT_TRUE(sent.statements().back().parameter("@BuilderRegionID").isNull());
}

TEST_F(BuilderQueriesTest, LinkRecordOrANewOneOfThePair) {
    RecordingRunner sent;
    // Pair 2, 3 is stored as link 2, with no notes.
    auto link = db.GetBuilderRetailerRegion(2, 3);
    EXPECT_EQ(link->BuilderRetailID(), 2);
    EXPECT_EQ(link->BuilderRetailerNotes(), Variant::Null());
    // Pair 1, 4 has no link, so the result is a new record with ID 0 and the pair, not dirty, and
    // a different object on each call.
    auto none = db.GetBuilderRetailerRegion(1, 4);
    EXPECT_EQ(none->BuilderRetailID(), 0);
    EXPECT_EQ(none->BuilderRegionID(), 1);
    EXPECT_EQ(none->RetailerRegionID(), 4);
    EXPECT_FALSE(none->IsDirty());
    EXPECT_NE(none, db.GetBuilderRetailerRegion(1, 4));
    EXPECT_EQ(sent.texts(), (Rows{"exec GetBuilderRetailerRegion 2, 3", "exec GetBuilderRetailerRegion 1, 4",
                                  "exec GetBuilderRetailerRegion 1, 4"}));
}

// ---- accruals, actuals and base amounts ----

TEST_F(BuilderQueriesTest, AccrualsActualsAndBaseAmounts) {
    RecordingRunner sent;
    auto accruals = db.GetBuilderRegionAccrualRecordset(1);
    EXPECT_EQ(names(accruals), (Rows{"Year", "Accrual Amount", "BuilderRegionAccrualID"}));
    EXPECT_EQ(rows(accruals, {"Year", "Accrual Amount"}), (Rows{"2010|1500", "2009|1000"}));   // latest year first
    // The SQL's desc puts the latest year first.
    EXPECT_EQ(sent.last(), "SELECT BuilderRegionAccrualYear as 'Year', BuilderRegionAccrualAmt as 'Accrual Amount', "
                           "BuilderRegionAccrualID FROM BuilderRegionAccrual WHERE BuilderRegionID = 1 ORDER BY "
                           "BuilderRegionAccrualYear desc");

    // The actuals of the builder and every region below it (2, 6 and 5), latest first; one of an
    // amount type that is no base type is left out, and so are another builder's.
    sent.clear();
    // Builder 1's subtree is 1, 6, 5 and 2. Actual 4 has type 77, which no base type matches, and
    // actual 5 belongs to builder 3.
    auto actuals = db.GetBuilderActualRecordset(1);
    EXPECT_EQ(names(actuals), (Rows{"Amount Type", "Amount", "Date", "BuilderActualID"}));
    // Latest first: April's 2, then March's 1, then February's 3.
    EXPECT_EQ(rows(actuals, {"BuilderActualID", "Amount Type", "Amount"}), (Rows{"2|2|20", "1|1|10", "3|3|5"}));
    auto statements = sent.statements();
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].text, "GetSimpleBuilderRegionList");
    // The actuals SELECT reads region IDs from a work table whose name GetSimpleBuilderRegionList
    // returned.
    const std::string read = statements[1].text;
    const std::string head =
        "SELECT BuilderActual.BuilderAmtTypeID as 'Amount Type', ActualAmt  as 'Amount', ActualDate as 'Date', "
        "BuilderActualID From BuilderActual , BuilderRebateBaseType Where BuilderActual.BuilderAmtTypeID = "
        "BuilderRebateBaseType.BuilderRebateBaseTypeID and BuilderActual.BuilderRegionID IN (SELECT RegionID FROM wt_";
    EXPECT_TRUE(startsWith(read, head)) << read;
    // The 13 characters after wt_ are that returned name, so the check skips over them.
    EXPECT_EQ(read.substr(head.size() + 13), ") Order By ActualDate Desc ");
    actuals = db.GetBuilderActualRecordset(1);
    edit(actuals, "Amount", Variant(int32_t{21}));
    EXPECT_EQ(text("SELECT ActualAmt FROM BuilderActual WHERE BuilderActualID = 2"), "21");

    // Base amounts without the program assignment (type 99, compared as text).
    sent.clear();
    // Type 99, the program assignment, is left out by the filter. The row order is not fixed, so
    // the rows are sorted before comparing.
    auto amounts = db.GetBuilderRebateBaseAmtRecordSet(1);
    EXPECT_EQ(names(amounts), (Rows{"Type", "Amount", "BuilderRebateBaseAmtID"}));
    Rows shownAmounts = rows(amounts, {"Type", "Amount"});
    std::sort(shownAmounts.begin(), shownAmounts.end());
    EXPECT_EQ(shownAmounts, (Rows{"Model|25", "Unit|40"}));
    EXPECT_EQ(sent.last(), "SELECT BuilderRebateBaseDesc as 'Type', BuilderRebateBaseValue as 'Amount', "
                           "BuilderRebateBaseAmtID From BuilderRebateBaseAmt a, BuilderRebateBaseType t Where "
                           "a.BuilderRebateBaseTypeID = t.BuilderRebateBaseTypeID AND t.BuilderRebateBaseTypeID <> '99' AND "
                           "BuilderRegionID = 1");
    // Builder 2's one base amount, row 4, takes the edit.
    amounts = db.GetBuilderRebateBaseAmtRecordSet(2);
    edit(amounts, "Amount", Variant(int32_t{6}));
    EXPECT_EQ(text("SELECT BuilderRebateBaseValue FROM BuilderRebateBaseAmt WHERE BuilderRebateBaseAmtID = 4"), "6");

    sent.clear();
    // Each delete is a single exec of the row's DeleteRow procedure.
    db.DeleteBuilderRegionAccrual(1);
    db.DeleteBuilderActual(1);
    EXPECT_EQ(sent.texts(), (Rows{"exec BuilderRegionAccrualDeleteRow 1", "exec BuilderActualDeleteRow 1"}));
    // Accrual 1 (2009) and actual 1 are gone.
    EXPECT_EQ(column(db.GetBuilderRegionAccrualRecordset(1), "Year"), (Rows{"2010"}));
    EXPECT_EQ(column(db.GetBuilderActualRecordset(1), "BuilderActualID"), (Rows{"2", "3"}));
}

TEST_F(BuilderQueriesTest, AnEmptyWorkTableNameFailsTheActualsWithTheTag) {
    // The list procedure is made to return an empty table name.
    StandInProcedure nameless("GetSimpleBuilderRegionList", [](procedures::Call& call) {
        call.setOutput("@retval", Variant(""));
    });
    auto e = errorOf([&] { db.GetBuilderActualRecordset(1); });
    // The actuals read then fails in the read-write executor, under the gateway's tag.
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetBuilderActualRecordset][SQLExec_RunSQLReturnRS_RW]")) << e.source();
}

}  // namespace
