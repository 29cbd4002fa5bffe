// The gateway's check-request queries: the processing steps and their counters, the grids, the
// voucher export list, new requests and offset lines, ledger lookups, vendors and permissions.
#include <algorithm>
#include <set>

#include "GatewayFixture.h"
#include "platform/os/System.h"

using namespace datatest;
using basic::Variant;

namespace {

// Each test starts signed in as "BOTH", the login that holds both the Approve and SendForPayment
// rights in the fixture data. The override is cleared at teardown so that no later test inherits a
// login.
class CheckRequestQueriesTest : public BuilderGatewayTest {
protected:
    void SetUp() override {
        BuilderGatewayTest::SetUp();
        signIn("BOTH");
    }
    void TearDown() override {
        // nullopt removes the login override set by signIn.
        os::setLoginNameForTests(std::nullopt);
        BuilderGatewayTest::TearDown();
    }
    static void signIn(const std::string& login) { os::setLoginNameForTests(login); }
    // The first column of a count recordset.
    static long counted(const std::shared_ptr<ado::Recordset>& rs) {
        return basic::CLng(rs->Fields(Variant(int32_t{0})).Value());
    }
    // The requests whose column holds 1, by ID.
    std::set<int> flagged(const std::string& column) {
        std::set<int> ids;
        // The IDs come back in ascending order and go into a set, so comparisons do not depend on
        // the database's row order.
        auto rs = row("SELECT CheckRequestsID FROM CheckRequests WHERE " + column + " = 1 ORDER BY CheckRequestsID");
        for (; !rs->EOF_(); rs->MoveNext()) ids.insert(basic::CLng(rs->Fields(Variant(int32_t{0})).Value()));
        return ids;
    }
    // The IDs on the export list; a request with several amount lines appears once because they go
    // into a set.
    std::set<int> exported() {
        std::set<int> ids;
        auto rs = db.GetCheckRequestsExportToQRV();
        for (; !rs->EOF_(); rs->MoveNext()) ids.insert(basic::CLng(rs->Fields(Variant("CheckRequestsID")).Value()));
        return ids;
    }
};

using Rows = std::vector<std::string>;

TEST_F(CheckRequestQueriesTest, StepStatementsAsSentWithTheUserAsALiteral) {
    // A login with a quote in it shows the user name is put into each statement as a literal with
    // the quote doubled.
    signIn("O'NEIL");
    RecordingRunner sent;
    // Codes 0 to 4 run print, approve, cancel, back to processing and send, in that order, as the
    // five texts below show.
    for (int code : {0, 1, 2, 3, 4}) db.SetCheckRequestStatus(Variant("1,2"), code);
    const std::string where = " WHERE CheckRequestsID IN(1,2)";
    // The readiness condition the send step adds, the same one the export list and the send
    // counter use.
    const std::string ready =
        "StatusApproved = 1 AND StatusApprovedForPayment = 1 AND StatusBackToProcessing = 0 AND StatusCancelled = 0 AND "
        "StatusProcessCheckManually = 0 AND SubmittedToAccountingForPayment = 0 AND SubmittedToAccountingDate is null AND "
        "(PayByEFTOrJEOrCheck = 'EFT' OR PayByEFTOrJEOrCheck = 'Check') AND CheckRequestVendorsID IN (SELECT "
        "CheckRequestVendorsID FROM CheckRequestsVendors) AND CheckRequestsID IN (SELECT CheckRequestsID FROM "
        "CheckRequestsDetail)";
    // Each step copies its tick into its status, stamps the user and date, and clears the tick.
    // The back-to-processing step alone has no "= 1" test, so it also copies a clear tick over a
    // set status.
    EXPECT_EQ(sent.texts(),
              (Rows{"UPDATE CheckRequests SET   StatusPrinted = ActionPrint , PrintedUserName = 'O''NEIL', PrintedDate = "
                    "GETDATE() , ActionPrint = 0 " + where + "  AND ActionPrint = 1",
                    "UPDATE CheckRequests SET   StatusApprovedForPayment = ActionApprove , "
                    "UserNameApprovedForPayment = 'O''NEIL', ApprovedDate = GETDATE() , ActionApprove = 0 " + where +
                    "  AND ActionApprove <> StatusApprovedForPayment  AND ActionApprove = 1",
                    "UPDATE CheckRequests SET   StatusCancelled = ActionCancel , CancelledUserName = 'O''NEIL', CancelledDate "
                    "= GETDATE() , ActionCancel = 0 " + where + "  AND ActionCancel <> StatusCancelled  AND ActionCancel = 1",
                    "UPDATE CheckRequests SET   StatusBackToProcessing = ActionBackToProcessing , BackToProcessingUserName = "
                    "'O''NEIL', BackToProcessingDate = GETDATE() , ActionBackToProcessing = 0 " + where +
                    "  AND ActionBackToProcessing <> StatusBackToProcessing",
                    "UPDATE CheckRequests SET   SubmittedToAccountingUserName = 'O''NEIL',  SubmittedToAccountingForPayment = "
                    "ActionSendForPayment , SubmittedToAccountingDate = GETDATE() , ActionSendForPayment = 0 " + where +
                    "  AND ActionSendForPayment = 1  AND " + ready}));

    // A code outside 0 to 4 sends nothing; an ID list holding more than IDs is refused unsent.
    sent.clear();
    db.SetCheckRequestStatus(Variant("1"), 5);
    db.SetCheckRequestStatus(Variant("1"), -1);
    EXPECT_EQ(sent.count(), 0u);
    // An ID list holding anything but IDs raises kGatewayArgumentError before any statement is
    // sent.
    auto e = errorOf([&] { db.SetCheckRequestStatus(Variant("1) OR (1=1"), 0); });
    EXPECT_EQ(e.number(), kGatewayArgumentError);
    EXPECT_EQ(e.source(), "[clsDB_SetCheckRequestStatus][clsDB.SetCheckRequestStatus]");
    EXPECT_EQ(sent.count(), 0u);

    // The list "0" changes nothing.
    run("UPDATE CheckRequests SET ActionPrint = 1");
    // "0" is a valid list, but no request has ID 0, so the print ticks set just above are not
    // acted on.
    db.SetCheckRequestStatus(Variant("0"), 0);
    EXPECT_TRUE(flagged("StatusPrinted").empty());
}

TEST_F(CheckRequestQueriesTest, PrintApproveAndCancelActOnTickedRequestsOnly) {
    // Earlier steps whose ticks are clear now: a print, an approval (request 3 and every other
    // approved one) and a cancel.
    run("UPDATE CheckRequests SET StatusPrinted = 1, PrintedUserName = 'EARLIER' WHERE CheckRequestsID = 2");
    run("UPDATE CheckRequests SET ActionPrint = 1 WHERE CheckRequestsID IN (1, 3)");
    run("UPDATE CheckRequests SET StatusPrinted = 1 WHERE CheckRequestsID = 3");   // printed before, ticked again
    run("UPDATE CheckRequests SET ActionApprove = 1 WHERE CheckRequestsID = 7");
    run("UPDATE CheckRequests SET ActionCancel = 1 WHERE CheckRequestsID = 4");
    const std::string all = "1,2,3,4,5,7";

    // Two requests are counted: 1 and 3. The print counter asks only for ActionPrint = 1, so
    // request 3, printed before, counts again.
    EXPECT_EQ(counted(db.GetCheckRequestsToPrintCount(all)), 2);
    // Only request 7 counts, because the approve counter needs the tick to differ from
    // StatusApprovedForPayment.
    EXPECT_EQ(counted(db.GetCheckRequestsToApproveCount(all)), 1);
    EXPECT_EQ(counted(db.GetCheckRequestsToCancel(all)), 1);   // not request 5, cancelled with a clear tick
    for (int code : {0, 1, 2}) db.SetCheckRequestStatus(Variant(all), code);

    // Requests 1 and 3 are printed now, and request 2 was printed before.
    EXPECT_EQ(flagged("StatusPrinted"), (std::set<int>{1, 2, 3}));
    // Request 2 had no tick, so its earlier user stays.
    EXPECT_EQ(text("SELECT PrintedUserName FROM CheckRequests WHERE CheckRequestsID = 2"), "EARLIER");
    EXPECT_EQ(text("SELECT PrintedUserName FROM CheckRequests WHERE CheckRequestsID = 3"), "BOTH");   // printed again
    EXPECT_EQ(flagged("StatusApprovedForPayment"), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Request 4 is cancelled now, and request 5 already was.
    EXPECT_EQ(flagged("StatusCancelled"), (std::set<int>{4, 5}));
    // Each step cleared the ticks it acted on.
    EXPECT_TRUE(flagged("ActionPrint").empty());
    EXPECT_TRUE(flagged("ActionApprove").empty());
    EXPECT_TRUE(flagged("ActionCancel").empty());

    // The approval for payment stamps ApprovedDate (no other date), with the user; the approval
    // given outside the program (StatusApproved), which the send step also asks for, it leaves
    // as it was.
    EXPECT_EQ(count("SELECT StatusApproved FROM CheckRequests WHERE CheckRequestsID = 7"), 0);
    EXPECT_EQ(text("SELECT UserNameApprovedForPayment FROM CheckRequests WHERE CheckRequestsID = 7"), "BOTH");
    EXPECT_NE(text("SELECT ApprovedDate FROM CheckRequests WHERE CheckRequestsID = 7"), "NULL");
    EXPECT_EQ(text("SELECT BackToProcessingDate FROM CheckRequests WHERE CheckRequestsID = 7"), "NULL");
    EXPECT_EQ(text("SELECT CancelledUserName FROM CheckRequests WHERE CheckRequestsID = 4"), "BOTH");
    EXPECT_NE(text("SELECT CancelledDate FROM CheckRequests WHERE CheckRequestsID = 4"), "NULL");
    // Untouched requests carry no stamp.
    EXPECT_EQ(text("SELECT PrintedDate FROM CheckRequests WHERE CheckRequestsID = 4"), "NULL");
}

TEST_F(CheckRequestQueriesTest, BackToProcessingGoesBothWays) {
    // Request 1 ticked only for it: the run's two passes leave it 0, stamped twice.
    run("UPDATE CheckRequests SET ActionBackToProcessing = 1 WHERE CheckRequestsID = 1");
    db.SetCheckRequestStatus(Variant("1,10"), 3);
    // The first pass sets request 1's status to 1 and clears its tick. Request 10 had a set status
    // and a clear tick, so it drops to 0 and is stamped too.
    EXPECT_EQ(flagged("StatusBackToProcessing"), (std::set<int>{1}));   // 10 was set with a clear tick
    EXPECT_EQ(text("SELECT BackToProcessingUserName FROM CheckRequests WHERE CheckRequestsID = 10"), "BOTH");
    // On the second pass request 1's tick is now 0 against a status of 1, so the status is copied
    // back to 0.
    db.SetCheckRequestStatus(Variant("1,10"), 3);
    EXPECT_TRUE(flagged("StatusBackToProcessing").empty());
    EXPECT_TRUE(flagged("ActionBackToProcessing").empty());
}

TEST_F(CheckRequestQueriesTest, SendingTheCounterAndTheExportListShareOneReadiness) {
    // Each request with its send tick set: ready ones only are counted, exported and marked.
    struct Case { int id; bool ready; const char* why; };
    const Case cases[] = {
        {1, true, "ready"},          {2, true, "ready, a builder payment"},
        {3, false, "paid by JE"},    {4, false, "not approved outside the program"},
        {5, false, "cancelled"},     {6, false, "its vendor is gone"},
        {7, false, "not approved"},  {8, false, "submitted"},
        {9, false, "manual"},        {10, false, "back to processing"},
        {11, false, "no amount lines"},
    };
    const std::set<int> exportedBefore = exported();
    // The export list does not look at the send tick, so it lists the ready requests 1 and 2 even
    // before any tick is set.
    EXPECT_EQ(exportedBefore, (std::set<int>{1, 2}));   // ticks clear: the list does not ask for them
    run("UPDATE CheckRequests SET ActionSendForPayment = 1");
    for (const auto& c : cases) {
        const std::string id = std::to_string(c.id);
        EXPECT_EQ(counted(db.GetCheckRequestCountOfItemsToSend(id)), c.ready ? 1 : 0) << c.why;
        EXPECT_EQ(exported().count(c.id), c.ready ? 1u : 0u) << c.why;
        db.SetCheckRequestStatus(Variant(id), 4);
        // Request 8 was submitted before this test, so it stays marked although it is not ready.
        EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE CheckRequestsID = " + id +
                        " AND SubmittedToAccountingForPayment = 1 AND SubmittedToAccountingDate IS NOT NULL"),
                  c.ready || c.id == 8 ? 1 : 0)
            << c.why;
    }
    EXPECT_EQ(text("SELECT SubmittedToAccountingUserName FROM CheckRequests WHERE CheckRequestsID = 2"), "BOTH");
    // The send step cleared the ticks of requests 1 and 2 only; requests that were not ready keep
    // theirs.
    EXPECT_EQ(flagged("ActionSendForPayment"), (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(exported().empty());   // submitted requests leave the list
}

TEST_F(CheckRequestQueriesTest, AProcessingRunKeepsEarlierStepsAndSendsWhatTheExportListGave) {
    // The window lists 1, 2, 3, 4, 6, 7, 10 and 11; request 5 was cancelled by someone else
    // after the window was filled.
    const std::string list = "1,2,3,4,5,6,7,10,11";
    run("UPDATE CheckRequests SET StatusPrinted = 1, PrintedUserName = 'EARLIER' WHERE CheckRequestsID = 2");
    run("UPDATE CheckRequests SET ActionPrint = 1 WHERE CheckRequestsID = 1");
    run("UPDATE CheckRequests SET ActionSendForPayment = 1 WHERE CheckRequestsID IN (1, 2, 3, 4, 6, 10, 11)");
    run("UPDATE CheckRequests SET ActionCancel = 1 WHERE CheckRequestsID = 6");
    run("UPDATE CheckRequests SET ActionApprove = 1 WHERE CheckRequestsID = 7");
    run("UPDATE CheckRequests SET ActionBackToProcessing = 1 WHERE CheckRequestsID = 11");

    // As the controller runs it: back, print, back, cancel, approve, send, asking before each.
    db.SetCheckRequestStatus(Variant(list), 3);
    // Only request 1 is ticked for printing.
    EXPECT_EQ(counted(db.GetCheckRequestsToPrintCount(list)), 1);
    db.SetCheckRequestStatus(Variant(list), 0);
    // The second back pass turns 11 back to 0, because its tick was cleared by the first pass.
    // Nothing is left back to processing.
    db.SetCheckRequestStatus(Variant(list), 3);
    // Request 6 is ticked to cancel; request 5 is already cancelled, so it is not counted.
    EXPECT_EQ(counted(db.GetCheckRequestsToCancel(list)), 1);
    db.SetCheckRequestStatus(Variant(list), 2);
    // Request 7 is the only approval.
    EXPECT_EQ(counted(db.GetCheckRequestsToApproveCount(list)), 1);
    db.SetCheckRequestStatus(Variant(list), 1);
    // Three are ready to send: 1, 2 and 10. Request 3 is paid by JE, 4 is not approved outside the
    // program, 6 was just cancelled, and 11 has no amount lines.
    EXPECT_EQ(counted(db.GetCheckRequestCountOfItemsToSend(list)), 3);
    // The voucher file is written from the export list, for the ticked requests.
    std::set<int> voucher;
    // Requests on the export list are kept only when their send tick is set, as the voucher file's
    // writer selects them.
    for (int id : exported())
        if (flagged("ActionSendForPayment").count(id)) voucher.insert(id);
    EXPECT_EQ(voucher, (std::set<int>{1, 2, 10}));
    db.SetCheckRequestStatus(Variant(list), 4);

    EXPECT_EQ(flagged("SubmittedToAccountingForPayment"), (std::set<int>{1, 2, 8, 10}));   // 8 was submitted before
    EXPECT_EQ(flagged("StatusPrinted"), (std::set<int>{1, 2}));
    EXPECT_EQ(text("SELECT PrintedUserName FROM CheckRequests WHERE CheckRequestsID = 2"), "EARLIER");
    // Request 5 was cancelled before, and 6 is cancelled in this run.
    EXPECT_EQ(flagged("StatusCancelled"), (std::set<int>{5, 6}));
    EXPECT_EQ(flagged("StatusApprovedForPayment"), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(flagged("StatusBackToProcessing").empty());
    // Requests not sent keep their send tick for a later run.
    EXPECT_EQ(flagged("ActionSendForPayment"), (std::set<int>{3, 4, 6, 11}));
}

TEST_F(CheckRequestQueriesTest, CountersAsSent) {
    RecordingRunner sent;
    db.GetCheckRequestsToPrintCount("1,2");
    db.GetCheckRequestsToCancel("1,2");
    db.GetCheckRequestsToApproveCount("1,2");
    auto send = db.GetCheckRequestCountOfItemsToSend("0");
    auto texts = sent.texts();
    ASSERT_EQ(texts.size(), 4u);
    // The list text is put into each statement after its IN, so the count covers only the listed
    // requests.
    EXPECT_EQ(texts[0], " SELECT COUNT(*)  FROM CheckRequests AS ChkReq  WHERE CheckRequestsID IN(1,2) AND ChkReq.ActionPrint = 1 ");
    EXPECT_EQ(texts[1], "SELECT COUNT(*) FROM CheckRequests   WHERE CheckRequestsID IN(1,2)  AND ActionCancel <> "
                        "StatusCancelled  AND ActionCancel = 1");
    EXPECT_EQ(texts[2], "SELECT COUNT(*) FROM CheckRequests   WHERE CheckRequestsID IN(1,2)  AND ActionApprove <> "
                        "StatusApprovedForPayment  AND ActionApprove = 1");
    // Only the start is compared because the rest is the shared readiness condition checked in
    // full above.
    EXPECT_TRUE(startsWith(texts[3], "SELECT COUNT (*) AS SubmitCount  FROM CheckRequests  WHERE CheckRequestsID IN(0)  AND "
                                     "ActionSendForPayment = 1  AND StatusApproved = 1 AND"))
        << texts[3];
    // The send counter names its column SubmitCount, and for the list "0" it is 0.
    EXPECT_EQ(basic::CLng(send->Fields(Variant("SubmitCount")).Value()), 0);
    using Counter = std::shared_ptr<ado::Recordset> (clsDB::*)(const std::string&);
    // Each counter refuses the text "1;2" with the argument error, since a semicolon is not part
    // of an ID list.
    for (Counter counter : {&clsDB::GetCheckRequestsToPrintCount, &clsDB::GetCheckRequestsToCancel,
                            &clsDB::GetCheckRequestsToApproveCount, &clsDB::GetCheckRequestCountOfItemsToSend})
        EXPECT_EQ(errorOf([&] { (db.*counter)("1;2"); }).number(), kGatewayArgumentError);
}

TEST_F(CheckRequestQueriesTest, RequestGridByPermission) {
    struct Case { const char* login; Rows ids; bool approvedOnly; };
    const Case cases[] = {
        {"BOTH", {"1", "2", "3", "4", "6", "7", "10", "11"}, false},
        {"APPROVER", {"1", "2", "3", "4", "6", "7", "10", "11"}, false},
        {"NOBODY", {"1", "2", "3", "4", "6", "7", "10", "11"}, false},
        {"SENDER", {"1", "2", "3", "6", "10", "11"}, true},
    };
    // Each grid load sends three statements: the SendForPayment permission check, the Approve
    // check, and the grid query itself.
    for (const auto& c : cases) {
        signIn(c.login);
        RecordingRunner sent;
        auto grid = db.GetCheckRequestsGrid();
        Rows ids = column(grid, "CheckRequestsID");
        // IDs come back as text, so they are sorted as numbers; otherwise "10" would sort before
        // "2".
        std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
        EXPECT_EQ(ids, c.ids) << c.login;
        auto texts = sent.texts();
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_NE(texts[0].find("PermissionName = 'SendForPayment'"), std::string::npos);
        EXPECT_NE(texts[1].find("PermissionName = 'Approve'"), std::string::npos);
        // Only the login holding SendForPayment without Approve gets the StatusApproved filter at
        // the end of the grid query, which drops requests 4 and 7. A login holding neither right
        // sees every row.
        const std::string approvedOnly = " AND StatusApproved = 1 ";
        EXPECT_EQ(texts[2].size() > approvedOnly.size() &&
                      texts[2].compare(texts[2].size() - approvedOnly.size(), approvedOnly.size(), approvedOnly) == 0,
                  c.approvedOnly)
            << c.login;
    }
}

TEST_F(CheckRequestQueriesTest, RequestGridColumnsNamesAndTotals) {
    RecordingRunner sent;
    auto grid = db.GetCheckRequestsGrid();
    // The grid leaves out requests that are handled manually, cancelled or already submitted.
    EXPECT_EQ(sent.last(),
              "SELECT ChkReq.ActionSendForPayment, ChkReq.ActionBackToProcessing, ChkReq.ActionApprove, ChkReq.ActionCancel, "
              "ChkReq.ActionPrint, ChkReq.ActionPaymentVerified, ChkReq.PayByEFTOrJEOrCheck, ChkReq.ApprovedDate, "
              "COALESCE(dbo.udf_ProperNameFromID(RRP.RetailerRegionID, 'R'),    dbo.udf_ProperNameFromID(BRP.BuilderRegionID,"
              "'B')) AS BldrDistributor , ChkReq.CheckRequestVendorsID, ChkReq.PaymentNote, ChkReq.SpecialHandlingMessage, "
              "(SELECT SUM(Amount) FROM CheckRequestsDetail WHERE CheckRequestsID=ChkReq.CheckRequestsID)  AS TotalAmount, "
              "ChkReq.CheckRequestsID FROM ((CheckRequests AS ChkReq  LEFT JOIN RetailerRegionPayment AS RRP  ON "
              "ChkReq.RetailerRegionPaymentID = RRP.RetailerRegionPaymentID) LEFT JOIN BuilderRegionPayment AS BRP  ON "
              "ChkReq.BuilderRegionPaymentID = BRP.BuilderRegionPaymentID)  WHERE ChkReq.StatusProcessCheckManually=0 AND "
              "ChkReq.StatusCancelled=0   AND ChkReq.SubmittedToAccountingForPayment=0");
    EXPECT_EQ(names(grid), (Rows{"ActionSendForPayment", "ActionBackToProcessing", "ActionApprove", "ActionCancel",
                                 "ActionPrint", "ActionPaymentVerified", "PayByEFTOrJEOrCheck", "ApprovedDate",
                                 "BldrDistributor", "CheckRequestVendorsID", "PaymentNote", "SpecialHandlingMessage",
                                 "TotalAmount", "CheckRequestsID"}));
    // The retailer's name, the builder's, and Null for a payment that is gone; Null total
    // without amount lines.
    Rows shownRows = rows(grid, {"CheckRequestsID", "BldrDistributor", "TotalAmount"});
    // A text sort puts "10|" and "11|" before "1|", because the character '0' sorts before '|'.
    std::sort(shownRows.begin(), shownRows.end());
    EXPECT_EQ(shownRows, (Rows{"10|Hill Homes, WA|25", "11|Acme Lumber|NULL", "1|Acme Lumber|100", "2|Hill Homes, WA|200",
                               "3|Acme Lumber|50", "4|Hill Homes, WA|75", "6|Valley Builders|80", "7|NULL|NULL"}));

    // Edits go back to the request; a tick written as -1 is stored as 1.
    grid = db.GetCheckRequestsGrid();
    // Find moves the recordset to request 1 before it is edited.
    grid->Find("CheckRequestsID = 1");
    ASSERT_FALSE(grid->EOF_());
    edit(grid, "PaymentNote", Variant("Paid by wire"));
    edit(grid, "ActionPrint", Variant(int32_t{-1}));
    // The edits go through the grid recordset and are read back from the table directly.
    edit(grid, "CheckRequestVendorsID", Variant(int32_t{2}));
    EXPECT_EQ(text("SELECT PaymentNote FROM CheckRequests WHERE CheckRequestsID = 1"), "Paid by wire");
    EXPECT_EQ(flagged("ActionPrint"), (std::set<int>{1}));
    EXPECT_EQ(count("SELECT CheckRequestVendorsID FROM CheckRequests WHERE CheckRequestsID = 1"), 2);
}

TEST_F(CheckRequestQueriesTest, ExportListOfReadyRequests) {
    RecordingRunner sent;
    auto list = db.GetCheckRequestsExportToQRV();
    EXPECT_EQ(sent.last(),
              "SELECT ChkReq.CheckRequestsID, ChkReq.RetailerRegionPaymentID, ChkReq.BuilderRegionPaymentID , "
              "ChkReq.SubmittedToAccountingForPayment, ChkReq.PayByEFTOrJEOrCheck , ChkReqDetail.Amount, "
              "ChkReqDetail.GLAccountBusinessUnit, ChkReqDetail.GLAccountNumber , ChkReqDetail.GLAccountProduct, "
              "ChkReqVendors.QRVPayeeID, ChkReqVendors.QRVAddressID , ChkReqVendors.QRVLocationID, ChkReq.PaymentNote, "
              "ChkReq.SpecialHandlingMessage, ChkReqDetail.CurrencyTypeID FROM (CheckRequests AS ChkReq   INNER JOIN CheckRequestsDetail AS ChkReqDetail "
              "  ON ChkReq.CheckRequestsID = ChkReqDetail.CheckRequestsID)   INNER JOIN CheckRequestsVendors AS ChkReqVendors  "
              " ON ChkReq.CheckRequestVendorsID = ChkReqVendors.CheckRequestVendorsID WHERE ChkReq.StatusApproved = 1 AND "
              "ChkReq.StatusApprovedForPayment = 1 AND ChkReq.StatusBackToProcessing = 0 AND ChkReq.StatusCancelled = 0 AND "
              "ChkReq.StatusProcessCheckManually = 0 AND ChkReq.SubmittedToAccountingForPayment = 0 AND "
              "ChkReq.SubmittedToAccountingDate is null AND (ChkReq.PayByEFTOrJEOrCheck = 'EFT' OR ChkReq.PayByEFTOrJEOrCheck "
              "= 'Check') AND ChkReq.CheckRequestVendorsID IN (SELECT CheckRequestVendorsID FROM CheckRequestsVendors) AND "
              "ChkReq.CheckRequestsID IN (SELECT CheckRequestsID FROM CheckRequestsDetail) ORDER BY "
              "ChkReq.RetailerRegionPaymentID, ChkReq.BuilderRegionPaymentID  , ChkReqVendors.QRVPayeeID, "
              "ChkReqVendors.QRVAddressID  , ChkReq.SpecialHandlingMessage, ChkReq.CheckRequestsID, "
              "ChkReqDetail.CheckRequestsDetailID");
    EXPECT_EQ(names(list), (Rows{"CheckRequestsID", "RetailerRegionPaymentID", "BuilderRegionPaymentID",
                                 "SubmittedToAccountingForPayment", "PayByEFTOrJEOrCheck", "Amount", "GLAccountBusinessUnit",
                                 "GLAccountNumber", "GLAccountProduct", "QRVPayeeID", "QRVAddressID", "QRVLocationID",
                                 "PaymentNote", "SpecialHandlingMessage", "CurrencyTypeID"}));
    // One row per amount line; the builder payment's request first (no retailer payment).
    Rows lines = rows(list, {"CheckRequestsID", "Amount", "GLAccountBusinessUnit", "QRVPayeeID", "PaymentNote"});
    // Four lines in all: request 2 has one, request 1 has three.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "2|200|BU1|P200|Builder Q1");
    // Request 1's lines are sorted so the check does not rest on their order.
    std::sort(lines.begin() + 1, lines.end());
    EXPECT_EQ(Rows(lines.begin() + 1, lines.end()), (Rows{"1|10|BU1|P100|Q1 rebate", "1|30|BU2|P100|Q1 rebate",
                                                          "1|60|BU1|P100|Q1 rebate"}));
}

TEST_F(CheckRequestQueriesTest, ExportListInOneOrderOnEveryBackend) {
    // Two builder requests of one payment and payee (no retailer payment: listed first), a
    // builder request of a later payment, and the retailer request's three lines, one of them
    // edited since (the server keeps an edited row elsewhere in its table).
    run("UPDATE CheckRequests SET StatusApproved = 1 WHERE CheckRequestsID = 4");
    // A new request 12 for the same builder payment as request 2 is added, with one line of 12.
    run("INSERT INTO CheckRequests (CheckRequestsID, RetailerRegionPaymentID, BuilderRegionPaymentID, CheckRequestVendorsID, "
         "PayByEFTOrJEOrCheck, StatusApproved, StatusApprovedForPayment, StatusCancelled, StatusBackToProcessing, "
         "SubmittedToAccountingForPayment, StatusProcessCheckManually) VALUES (12, NULL, 1, 2, 'Check', 1, 1, 0, 0, 0, 0)");
    run("INSERT INTO CheckRequestsDetail (CheckRequestsDetailID, CheckRequestsID, Amount, CurrencyTypeID) "
         "VALUES (12, 12, 12, 'USD')");
    // Editing a line's amount must not move the line, since the order ends on the detail ID.
    run("UPDATE CheckRequestsDetail SET Amount = 61 WHERE CheckRequestsDetailID = 1");
    run("UPDATE CheckRequests SET PaymentNote = 'Builder Q1 again' WHERE CheckRequestsID = 2");
    // Requests 2 and 12 come first because their retailer payment is NULL, and they share payment
    // and payee, so the ID decides: 2, then 12. Request 4 has the later builder payment. Request
    // 1's lines follow by detail ID, 61 then 30 then 10.
    EXPECT_EQ(rows(db.GetCheckRequestsExportToQRV(), {"CheckRequestsID", "Amount"}),
              (Rows{"2|200", "12|12", "4|75", "1|61", "1|30", "1|10"}));
}

TEST_F(CheckRequestQueriesTest, DetailAndOffsetLines) {
    RecordingRunner sent;
    auto detail = db.GetCheckRequestsGridDetail(1);
    EXPECT_EQ(names(detail), (Rows{"Amount", "GLAccountBusinessUnit", "GLAccountNumber", "GLAccountProduct", "GLAffiliate",
                                   "CurrencyTypeID", "CheckRequestsDetailID", "CheckRequestsID"}));
    // Request 1 has three amount lines, with detail IDs 1 to 3.
    EXPECT_EQ(column(detail, "CheckRequestsDetailID"), (Rows{"1", "2", "3"}));
    auto offsets = db.GetCheckRequestsGridJE(1);
    EXPECT_EQ(names(offsets), (Rows{"JournalEntryDebitAmount", "GLAccountBusinessUnit", "GLAccountNumber", "GLAccountProduct",
                                    "GLAffiliate", "CurrencyTypeID", "Deleted", "CheckRequestsJournalEntryDetailID",
                                    "CheckRequestsID"}));
    EXPECT_EQ(rows(offsets, {"CheckRequestsJournalEntryDetailID", "JournalEntryDebitAmount"}), (Rows{"1|10", "2|5"}));
    EXPECT_EQ(sent.texts(),
              (Rows{"SELECT ChkReqDetail.Amount, ChkReqDetail.GLAccountBusinessUnit  , ChkReqDetail.GLAccountNumber, "
                    "ChkReqDetail.GLAccountProduct  , ChkReqdetail.GLAffiliate , ChkReqDetail.CurrencyTypeID , "
                    "ChkReqDetail.CheckRequestsDetailID  , ChkReqDetail.CheckRequestsID FROM CheckRequestsDetail AS "
                    "ChkReqDetail WHERE CheckRequestsID = 1",
                    "SELECT   ChkReqJE.JournalEntryDebitAmount  , ChkReqJE.GLAccountBusinessUnit, ChkReqJE.GLAccountNumber  , "
                    "ChkReqJE.GLAccountProduct, ChkReqJE.GLAffiliate  , ChkReqJE.CurrencyTypeID , ChkReqJE.Deleted  , "
                    "ChkReqJE.CheckRequestsJournalEntryDetailID  , ChkReqJE.CheckRequestsID  FROM "
                    "CheckRequestsJournalEntryDetail AS ChkReqJE WHERE CheckRequestsID = 1"}));
    // Request 7 has no amount lines, so its detail grid is empty.
    EXPECT_TRUE(column(db.GetCheckRequestsGridDetail(7), "CheckRequestsDetailID").empty());

    // The grids write back.
    detail = db.GetCheckRequestsGridDetail(1);
    edit(detail, "CurrencyTypeID", Variant("CAD"));
    EXPECT_EQ(text("SELECT CurrencyTypeID FROM CheckRequestsDetail WHERE CheckRequestsDetailID = 1"), "CAD");

    // A new offset line: no codes, 0, USD, not deleted.
    sent.clear();
    // The ID text " 2 " is taken once its spaces are trimmed, and goes out as 2.
    db.CheckRequestsCreateNewJE(" 2 ");
    EXPECT_EQ(sent.last(), "INSERT INTO CheckRequestsJournalEntryDetail  (CheckRequestsID, GLAccountBusinessUnit, "
                           "GLAccountNumber , GLAccountProduct, GLAffiliate, JournalEntryDebitAmount, CurrencyTypeID, Deleted )"
                           "  SELECT 2 AS CheckRequestsID, Null AS GLAccountBusinessUnit  ,Null AS GLAccountNumber, Null AS "
                           "GLAccountProduct, Null AS GLAffiliate  , 0 AS JournalEntryDebitAmount, 'USD' AS CurrencyTypeID, "
                           "0 AS Deleted");
    EXPECT_EQ(rows(db.GetCheckRequestsGridJE(2), {"GLAccountBusinessUnit", "GLAccountNumber", "GLAccountProduct",
                                                  "GLAffiliate", "JournalEntryDebitAmount", "CurrencyTypeID"}),
              (Rows{"NULL|NULL|NULL|NULL|0|USD"}));
    // The new offset line is stored with Deleted = 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsJournalEntryDetail WHERE CheckRequestsID = 2 AND Deleted = 0"), 1);

    // An ID text is taken only as a whole number.
    sent.clear();
    // The empty text, an appended statement, an OR clause, a decimal, a word and an 11-digit
    // number are each refused before anything is sent.
    for (const char* bad : {"", "2; DELETE FROM CheckRequests", "2 OR 1=1", "1.5", "x", "99999999999"}) {
        auto e = errorOf([&] { db.CheckRequestsCreateNewJE(bad); });
        EXPECT_EQ(e.number(), kGatewayArgumentError) << bad;
        EXPECT_EQ(e.source(), "[clsDB_CheckRequestsCreateNewJE][clsDB.CheckRequestsCreateNewJE]") << bad;
    }
    EXPECT_EQ(sent.count(), 0u);
}

TEST_F(CheckRequestQueriesTest, OneTickForAllListedRequests) {
    RecordingRunner sent;
    // The tick value goes in as written (-1), and the database stores it as a set tick.
    db.SetCheckRequestAllCheckboxesOnOrOff("ActionPrint", "-1", "1,2");
    EXPECT_EQ(sent.last(), "UPDATE CheckRequests SET ActionPrint = -1 WHERE CheckRequestsID IN(1,2)");
    EXPECT_EQ(flagged("ActionPrint"), (std::set<int>{1, 2}));   // -1 is stored as set
    // The column name is matched without regard to case and written in its own spelling,
    // ActionCancel.
    db.SetCheckRequestAllCheckboxesOnOrOff("actioncancel", "1", "3");
    EXPECT_EQ(sent.last(), "UPDATE CheckRequests SET ActionCancel = 1 WHERE CheckRequestsID IN(3)");
    db.SetCheckRequestAllCheckboxesOnOrOff("ActionPrint", "0", "1,2");
    EXPECT_TRUE(flagged("ActionPrint").empty());

    // Only a tick column and a tick's value go in.
    sent.clear();
    struct Case { const char* column; const char* value; const char* ids; };
    // Refused cases: a status column, a column list, ActionPaymentVerified, the value 2, a value
    // with text after it, and an ID list with more than IDs. Only -1, 0 and 1 are accepted as tick
    // values.
    const Case refused[] = {
        {"StatusApproved", "1", "1"},          {"ActionPrint = 1, StatusApproved", "1", "1"},
        {"ActionPaymentVerified", "1", "1"},   {"ActionPrint", "2", "1"},
        {"ActionPrint", "1 WHERE 1=1 --", "1"}, {"ActionPrint", "1", "1) OR (1=1"},
    };
    for (const auto& c : refused) {
        auto e = errorOf([&] { db.SetCheckRequestAllCheckboxesOnOrOff(c.column, c.value, c.ids); });
        EXPECT_EQ(e.number(), kGatewayArgumentError) << c.column << " " << c.value;
        EXPECT_TRUE(startsWith(e.source(), "[clsDB_SetCheckRequestAllCheckboxesOnOrOff][clsDB."));
    }
    EXPECT_EQ(sent.count(), 0u);
}

TEST_F(CheckRequestQueriesTest, NewRequestsForPaymentsThatHaveNone) {
    // Every fixture payment has a request; two new payments get one each, with one line.
    run("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
        "RetailerRegionPaymentAmt) VALUES (4, 1, '2009-10-15', 80)");
    run("INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
        "BuilderRegionPaymentAmt, BuilderRegionPaymentGrossAmt) VALUES (4, 2, '2009-10-15', 40, 45)");
    RecordingRunner sent;
    // Finding new requests is a single stored procedure call, sent as a stored procedure command.
    db.CheckRequestGetNew();
    auto statements = sent.statements();
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].text, "CheckRequestGetNewCalculatedPayments");
    EXPECT_EQ(statements[0].type, ado::adCmdStoredProc);
    // The second call adds nothing because both payments now have a request.
    db.CheckRequestGetNew();   // a second opening adds nothing

    // 13 = the 11 fixture requests plus one for each of the two new payments.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests"), 13);
    // The first column packs the payments as retailer × 10 + builder, so retailer payment 4 gives
    // 40 and builder payment 4 gives 4. The last column sums every status and tick column, so 0
    // means all of them are clear.
    const std::string fresh = "SELECT ISNULL(RetailerRegionPaymentID, 0) * 10 + ISNULL(BuilderRegionPaymentID, 0), "
                              "CheckRequestVendorsID, PayByEFTOrJEOrCheck, StatusApproved + StatusApprovedForPayment + "
                              "StatusCancelled + StatusBackToProcessing + StatusPrinted + SubmittedToAccountingForPayment + "
                              "StatusProcessCheckManually + ActionSendForPayment + ActionBackToProcessing + ActionApprove + "
                              "ActionCancel + ActionPrint + ActionPaymentVerified FROM CheckRequests WHERE CheckRequestsID > 11 "
                              "ORDER BY CheckRequestsID";
    auto rs = row(fresh);
    Rows made;
    for (; !rs->EOF_(); rs->MoveNext()) {
        std::string line;
        for (int i = 0; i < 4; ++i) line += (i ? "|" : "") + shown(rs->Fields(Variant(int32_t(i))).Value());
        made.push_back(line);
    }
    // The new requests have no vendor and no payment method.
    EXPECT_EQ(made, (Rows{"40|NULL|NULL|0", "4|NULL|NULL|0"}));
    // Each new line carries the payment's amount in USD with no account. The builder line takes
    // the amount 40, not the gross 45.
    EXPECT_EQ(rows(row("SELECT d.Amount, d.CurrencyTypeID, d.GLAccountNumber FROM CheckRequestsDetail AS d WHERE "
                       "d.CheckRequestsID > 11 ORDER BY d.CheckRequestsID"),
                   {"Amount", "CurrencyTypeID", "GLAccountNumber"}),
              (Rows{"80|USD|NULL", "40|USD|NULL"}));
}

// A payment of 0 with no line and no adjustment pays nothing: no request is made for it (a
// builder calculation's header is one while the calculator is open), until it has an amount
// or a line.
TEST_F(CheckRequestQueriesTest, NoRequestForAPaymentOfNothing) {
    struct Case {
        const char* what;
        const char* table;   // "Retailer" or "Builder"
        int id;
        const char* amount;
        const char* line;    // a statement adding a line or adjustment of payment `id` ("" for none)
        bool request;
    } cases[] = {
        {"retailer 0, nothing", "Retailer", 5, "0", "", false},
        {"retailer Null, nothing", "Retailer", 6, "NULL", "", false},
        {"retailer 0 with a line", "Retailer", 7, "0",
         "INSERT INTO RetailerRegionPaymentDetail (RetailerRegionPaymentID, RetailerRegionID, RebateBaseValue) VALUES (7, 1, 0)",
         true},
        {"retailer 0 with an adjustment", "Retailer", 8, "0",
         "INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, RetailerRegionID, AdjAmt) VALUES (8, 1, 0)", true},
        {"retailer 5", "Retailer", 9, "5", "", true},
        {"builder 0, nothing", "Builder", 5, "0", "", false},
        {"builder 0 with a transaction", "Builder", 6, "0",
         "INSERT INTO RebatePaymentTrans (RegionPaymentID, RegionID, RebatePaymentAmt) VALUES (6, 2, 0)", true},
        {"builder 0 with an adjustment", "Builder", 7, "0",
         "INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentID, AdjAmt) VALUES (7, 0)", true},
        {"builder 0, a retailer's transaction of its number", "Builder", 8, "0",
         "INSERT INTO RebatePaymentTrans (RegionPaymentID, RegionID, RegionTypeCode, RebatePaymentAmt) VALUES (8, 1, 'R', 0)",
         false},
        {"builder credit of -5", "Builder", 9, "-5", "", true},
    };
    for (const Case& c : cases) {
        const std::string t = c.table, id = std::to_string(c.id);
        // The table prefix builds both the table and column names, e.g. RetailerRegionPayment with
        // RetailerRegionPaymentID, and every payment uses region 1.
        run("INSERT INTO " + t + "RegionPayment (" + t + "RegionPaymentID, " + t + "RegionID, " + t +
            "RegionPaymentDate, " + t + "RegionPaymentAmt) VALUES (" + id + ", 1, '2009-10-15', " + c.amount + ")");
        if (*c.line) run(c.line);
    }
    // One call handles every case at once, so a request for one payment cannot hide a missing
    // request for another.
    db.CheckRequestGetNew();
    // Only a 0 or Null amount with nothing attached is skipped, so a credit of -5 gets a request.
    // A transaction typed 'R' with builder payment 8's number does not count for that payment.
    for (const Case& c : cases)
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM CheckRequests WHERE ") + c.table + "RegionPaymentID = " +
                        std::to_string(c.id)),
                  c.request ? 1 : 0)
            << c.what;
    // Given an amount, the payment gets its request at the next opening.
    run("UPDATE BuilderRegionPayment SET BuilderRegionPaymentAmt = 12 WHERE BuilderRegionPaymentID = 5");
    db.CheckRequestGetNew();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE BuilderRegionPaymentID = 5"), 1);
    // Retailer payment 5 is still 0 with nothing attached, so it still has no request.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE RetailerRegionPaymentID = 5"), 0);
}

TEST_F(CheckRequestQueriesTest, LedgerLookupsAndVendors) {
    RecordingRunner sent;
    EXPECT_EQ(rows(db.GetGLBusinessUnits(), {"GLBusinessUnit", "MillName"}), (Rows{"BU1|North Mill"}));
    auto accounts = rows(db.GetGLAccountNumbers(), {"GLAccountNumber", "GLProductDesc"});
    std::sort(accounts.begin(), accounts.end());
    EXPECT_EQ(accounts, (Rows{"4000|Rebates", "4100|Allowances"}));
    EXPECT_EQ(rows(db.GetGLProduct(), {"GLProduct", "GLProductDesc"}), (Rows{"PRD1|Joists"}));
    EXPECT_EQ(rows(db.GetGLAffiliate(), {"GLAffiliate", "GLAffiliateDesc"}), (Rows{"AFF1|Canada"}));

    // Only active vendors are listed.
    auto vendors = db.GetCheckRequestVendors();
    EXPECT_EQ(names(vendors), (Rows{"CheckRequestVendorsID", "VendorName", "StreetAddressLine1", "City", "State", "QRVPayeeID"}));
    EXPECT_EQ(rows(vendors, {"CheckRequestVendorsID", "VendorName", "City"}),
              (Rows{"1|Acme Lumber Co|Seattle", "2|Hill Homes LLC|Spokane"}));
    auto editable = db.GetCheckRequestVendorsForEdit();
    EXPECT_EQ(names(editable), (Rows{"VendorName", "StreetAddressLine1", "StreetAddressLine2", "City", "State", "PostalCode",
                                     "QRVPayeeID", "QRVAddressID", "QRVLocationID", "DefaultCurrency",
                                     "DefaultPaymentMethod", "Active", "CheckRequestVendorsID"}));
    EXPECT_EQ(column(editable, "VendorName"), (Rows{"Acme Lumber Co", "Hill Homes LLC"}));
    editable = db.GetCheckRequestVendorsForEdit();
    edit(editable, "City", Variant("Tacoma"));
    EXPECT_EQ(text("SELECT City FROM CheckRequestsVendors WHERE CheckRequestVendorsID = 1"), "Tacoma");

    EXPECT_EQ(rows(db.GetCheckRequestVendor("2"), {"DefaultPaymentMethod", "DefaultCurrency"}), (Rows{"Check|CAD"}));
    // A lookup by ID also finds inactive vendor 3, which the lists leave out.
    EXPECT_EQ(rows(db.GetCheckRequestVendor("3"), {"VendorName"}), (Rows{"Old Vendor"}));
    // An unknown ID gives an empty recordset, not an error.
    EXPECT_TRUE(column(db.GetCheckRequestVendor("99"), "VendorName").empty());
    auto texts = sent.texts();
    // The six list queries are sent in the order they were called.
    EXPECT_EQ(Rows(texts.begin(), texts.begin() + 6),
              (Rows{"SELECT * FROM GLBusinessUnits_V", "SELECT GLAccountNumber, GLProductDesc FROM GLAccountNumber_V",
                    "SELECT GLProduct, GLProductDesc FROM GLProduct_V",
                    "SELECT GLAffiliate, GLAffiliateDesc FROM [GLAffiliate_V]",
                    "SELECT ChkReqVendors.CheckRequestVendorsID, ChkReqVendors.VendorName , ChkReqVendors.StreetAddressLine1, "
                    "ChkReqVendors.City, ChkReqVendors.State , ChkReqVendors.QRVPayeeID FROM CheckRequestsVendors AS "
                    "ChkReqVendors WHERE ChkReqVendors.Active=1",
                    "SELECT VendorName, StreetAddressLine1 , StreetAddressLine2, CheckRequestsVendors.City, State, PostalCode , "
                    "QRVPayeeID, QRVAddressID, QRVLocationID, DefaultCurrency, DefaultPaymentMethod, Active, "
                    "CheckRequestVendorsID  FROM CheckRequestsVendors WHERE Active=1"}));
    EXPECT_EQ(sent.last(), "SELECT *  FROM CheckRequestsVendors AS ChkReqVendors WHERE ChkReqVendors.CheckRequestVendorsID = 99");

    // The payee cell's text is taken only as an ID.
    for (const char* bad : {"", "2 OR 1=1", "Acme"})
        EXPECT_EQ(errorOf([&] { db.GetCheckRequestVendor(bad); }).source(),
                  "[clsDB_GetCheckRequestVendor][clsDB.GetCheckRequestVendor]");
}

TEST_F(CheckRequestQueriesTest, PermissionsOfTheCheckRequestSubsystem) {
    struct Case { const char* login; const char* permission; bool holds; };
    // The lowercase login still matches its row. The quote-bearing login and the permission with
    // appended text are sent as literals and match nothing, so both are false.
    const Case cases[] = {
        {"APPROVER", "Approve", true},        {"APPROVER", "SendForPayment", false},
        {"SENDER", "SendForPayment", true},   {"BOTH", "Approve", true},
        {"BOTH", "SendForPayment", true},     {"NOBODY", "Approve", false},   // another subsystem's right
        {"approver", "Approve", true},        {"O'NEIL", "Approve", false},
        {"APPROVER", "Approve' OR '1'='1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(db.GetCheckRequestPermission(c.login, c.permission), c.holds) << c.login;
    RecordingRunner sent;
    db.GetCheckRequestPermission("O'NEIL", "Approve");
    // Both the login and the permission name are put into the query as literals with quotes
    // doubled.
    EXPECT_EQ(sent.last(), "SELECT COUNT(*) as PermissionCount  FROM SystemPermissions  WHERE SubSystemName = "
                           "'CheckRequest'  AND LoginID = 'O''NEIL' AND PermissionName = 'Approve'");
    sent.failWhen("SELECT COUNT(*) as PermissionCount");
    auto e = errorOf([&] { db.GetCheckRequestPermission("BOTH", "Approve"); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetCheckRequestPermission][SQLExec.RunSQLReturnRS]")) << e.source();
    // A failing permission check makes the grid fail too, with the grid's tag in front of the
    // permission method's tag.
    e = errorOf([&] { db.GetCheckRequestsGrid(); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetCheckRequestsGrid][clsDB_GetCheckRequestPermission]")) << e.source();
}

TEST_F(CheckRequestQueriesTest, ErrorsCarryTheMethodsTag) {
    // Renaming the table makes each method fail at the database. Its tag then comes before the tag
    // of the SQLExec routine it used.
    run("ALTER TABLE CheckRequests RENAME TO Gone");
    EXPECT_TRUE(startsWith(errorOf([&] { db.SetCheckRequestStatus(Variant("1"), 0); }).source(),
                           "[clsDB_SetCheckRequestStatus][SQLExec.ExecSQL]"));
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetCheckRequestsToPrintCount("1"); }).source(),
                           "[clsDB_GetCheckRequestsToPrintCount][SQLExec.RunSQLReturnRS]"));
    EXPECT_TRUE(startsWith(errorOf([&] { db.SetCheckRequestAllCheckboxesOnOrOff("ActionPrint", "1", "1"); }).source(),
                           "[clsDB_SetCheckRequestAllCheckboxesOnOrOff][SQLExec_ExecSimpleSQL]"));
    EXPECT_TRUE(startsWith(errorOf([&] { db.CheckRequestGetNew(); }).source(), "[clsDB_CheckRequestGetNew][SQLExec.RunSP]"));
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetCheckRequestsGrid(); }).source(),
                           "[clsDB_GetCheckRequestsGrid][SQLExec_RunSQLReturnRS_RW]"));
}

}  // namespace
