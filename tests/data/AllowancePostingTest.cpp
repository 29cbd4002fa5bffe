// Posting allowances from the user's work tables and re-opening them, the deletes of work rows,
// the payment deletes a check request refuses, and the payments views the payments window reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestDb.h"
#include "RecordFixture.h"
#include "platform/basic/Variant.h"

using namespace datatest;

namespace {

// Each test starts from DataTest's database with this user's allowance work tables opened. Counts
// are read as vectors ordered payment, detail, allocation, so one comparison checks all three
// tables.
class AllowancePostingTest : public DataTest {
protected:
    // "O'Brien, Pat" works in the tables keyed "O'Brien, P": an apostrophe and a blank.
    const std::string user = "O'Brien, Pat";
    // The apostrophe is doubled so the name can sit inside a SQL string literal. The server reads
    // it back as O'Brien, Pat, which is the value PostedBy is compared with below.
    const std::string quoted = "'O''Brien, Pat'";
    // Inside square brackets the apostrophe, comma and blank need no escaping. The suffix O'Brien,
    // P is the user name cut to its first ten characters, the same key ReopenedBy holds.
    const std::string pay = "[AllowPymts_O'Brien, P]", dtl = "[AllowDtls_O'Brien, P]", alloc = "[AllowAlloc_O'Brien, P]";

    // The base SetUp must run first so run() has a database to use. The procedure then opens the
    // user's work tables, which addPayment writes into without creating them.
    void SetUp() override {
        DataTest::SetUp();
        run("EXEC InitAllowancePayments " + quoted);
    }
    // A payment of the period with one detail per amount, each split over two mills.
    void addPayment(const std::string& start, const std::string& end, const std::vector<std::string>& amounts,
                    const std::string& note) {
        // Dates and note are pasted into the literals unescaped, so callers pass them without
        // apostrophes. PaymentDate takes the period's start.
        run("INSERT INTO " + pay + " (DistributorID, PaymentDate, PeriodStartDate, PeriodEndDate, CustomerNote) VALUES (4, '" +
            start + "', '" + start + "', '" + end + "', '" + note + "')");
        // The work tables number their own rows, so the new header's ID is read back as the
        // largest ID. This holds only while rows are added one at a time, as they are here.
        const std::string header = std::to_string(count("SELECT MAX(ID) FROM " + pay));
        for (const auto& amount : amounts) {
            run("INSERT INTO " + dtl + " (HeaderID, RegionTypeCode, ReductionTypeID, Amount, Currency) VALUES (" + header +
                ", 'D', 0, " + amount + ", 'USD')");
            // The detail's ID is read back the same way, so both of its allocations point at it.
            const std::string detail = std::to_string(count("SELECT MAX(ID) FROM " + dtl));
            // The amount goes in as a SQL expression: mill 1 takes the amount minus 10 and mill 2
            // takes 10. The allocations therefore add up exactly to the detail; for example, 250.5
            // splits as 240.5 and 10.
            run("INSERT INTO " + alloc + " (DetailID, MillID, Amount, GLAccountBusinessUnit) VALUES (" + detail + ", 1, " +
                amount + " - 10, 'BU1')");
            run("INSERT INTO " + alloc + " (DetailID, MillID, Amount, GLAccountBusinessUnit) VALUES (" + detail +
                ", 2, 10, 'BU2')");
        }
    }
    // Runs one COUNT(*) per table, in the order given.
    std::vector<long> counts(const std::vector<std::string>& tables) const {
        std::vector<long> out;
        for (const auto& t : tables) out.push_back(count("SELECT COUNT(*) FROM " + t));
        return out;
    }
    std::vector<long> work() const { return counts({pay, dtl, alloc}); }
    // Uses the same order as work(), so the two results compare side by side.
    std::vector<long> posted() const {
        return counts({"AllowancePostedPayment", "AllowancePostedDetail", "AllowancePostedAlloc"});
    }
};

TEST_F(AllowancePostingTest, PostReopenAndPostAgainKeepOneCopyOfEachPayment) {
    addPayment("2025-01-01", "2025-01-31", {"100", "250.5"}, "January");
    addPayment("2025-02-01", "2025-02-28", {"75"}, "February");

    // Two January details and one February detail make 3 details and 6 allocations. The procedure
    // reports 2, one for each payment moved.
    EXPECT_EQ(run("EXEC PostAllowancePayments " + quoted), 2);
    EXPECT_EQ(posted(), (std::vector<long>{2, 3, 6}));
    EXPECT_EQ(work(), (std::vector<long>{0, 0, 0}));   // the next opening starts empty
    // PostedBy keeps the full user name, not the ten-character table key.
    EXPECT_EQ(scalar("SELECT PostedBy FROM AllowancePostedPayment WHERE CustomerNote = 'January'").toString(), user);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AllowancePostedPayment WHERE PostedDate IS NULL"), 0);
    run("EXEC PostAllowancePayments " + quoted);   // a second posting adds nothing
    EXPECT_EQ(posted(), (std::vector<long>{2, 3, 6}));

    // Re-opening January's period (the dates as the window sends them) brings January back.
    EXPECT_EQ(run("EXEC InitAllowancePostedPayments " + quoted + ", '01/01/2025', '01/31/2025'"), 1);
    // January alone comes back, with its 2 details and 4 allocations. February, dated outside the
    // range, stays posted.
    EXPECT_EQ(work(), (std::vector<long>{1, 2, 4}));
    EXPECT_EQ(scalar("SELECT CustomerNote FROM " + pay).toString(), "January");
    // ReopenedBy holds the table key rather than the full name, and it marks the posted copy as
    // taken by this user.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AllowancePostedPayment WHERE ReopenedBy = 'O''Brien, P'"), 1);
    // Re-opening again while the work tables hold it copies nothing twice.
    run("EXEC InitAllowancePostedPayments " + quoted + ", '01/01/2025', '12/31/2025'");
    // The wider range finds January again but does not copy it a second time, while February is
    // copied in.
    EXPECT_EQ(count("SELECT COUNT(*) FROM " + pay + " WHERE CustomerNote = 'January'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM " + pay), 2);   // February joined
    // Children go first (allocations, then details, then the header), so no row is left pointing
    // at a header that is gone.
    run("DELETE FROM " + alloc + " WHERE DetailID IN (SELECT d.ID FROM " + dtl + " AS d INNER JOIN " + pay +
        " AS p ON p.ID = d.HeaderID WHERE p.CustomerNote = 'February')");
    run("DELETE FROM " + dtl + " WHERE HeaderID IN (SELECT ID FROM " + pay + " WHERE CustomerNote = 'February')");
    run("DELETE FROM " + pay + " WHERE CustomerNote = 'February'");   // as the Delete button does
    run("UPDATE " + pay + " SET CustomerNote = 'January, changed'");

    // Posting replaces the re-opened payments: the edit is kept, the deleted one is gone.
    run("EXEC PostAllowancePayments " + quoted);
    // The posted set shrinks to January's one payment, two details and four allocations. The
    // re-opened copies are replaced by the work rows, and February, re-opened and then deleted, is
    // not posted again.
    EXPECT_EQ(posted(), (std::vector<long>{1, 2, 4}));
    EXPECT_EQ(scalar("SELECT CustomerNote FROM AllowancePostedPayment").toString(), "January, changed");
    EXPECT_EQ(count("SELECT COUNT(*) FROM AllowancePostedPayment WHERE ReopenedBy IS NOT NULL"), 0);
    // All four posted allocations join through a posted detail to a posted payment, so the
    // replacement left no allocation without its parents.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AllowancePostedAlloc AS a INNER JOIN AllowancePostedDetail AS d ON "
                    "d.AllowancePostedDetailID = a.AllowancePostedDetailID INNER JOIN AllowancePostedPayment AS p ON "
                    "p.AllowancePostedPaymentID = d.AllowancePostedPaymentID"),
              4);
}

TEST_F(AllowancePostingTest, APaymentReopenedByOneUserStaysWithThatUser) {
    addPayment("2025-01-01", "2025-01-31", {"100"}, "January");
    run("EXEC PostAllowancePayments " + quoted);
    // Zed gets work tables of their own.
    run("EXEC InitAllowancePayments 'Zed'");
    run("EXEC InitAllowancePostedPayments " + quoted + ", '01/01/2025', '01/31/2025'");
    // Once O'Brien has re-opened January, Zed's request for the same period moves nothing, and
    // Zed's tables stay empty.
    EXPECT_EQ(run("EXEC InitAllowancePostedPayments 'Zed', '01/01/2025', '01/31/2025'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [AllowPymts_Zed]"), 0);
    // A user whose work tables are empty again (the copy deleted, never posted) may re-open it.
    run("EXEC AllowancePaymentDeleteRow " + quoted + ", " + std::to_string(count("SELECT MAX(ID) FROM " + pay)));
    EXPECT_EQ(run("EXEC InitAllowancePostedPayments " + quoted + ", '01/01/2025', '01/31/2025'"), 1);
}

TEST_F(AllowancePostingTest, AnUnbalancedDetailRefusesThePostingAndIsNamed) {
    addPayment("2025-01-01", "2025-01-31", {"100"}, "January");
    addPayment("2025-02-01", "2025-02-28", {"75", "20"}, "February");
    // Off by a hundredth of a cent: exact equality, no tolerance.
    run("UPDATE " + alloc + " SET Amount = 9.9999 WHERE ID = 6");
    // The header of detail 3 is read rather than assumed; count() returns that value as a number.
    const std::string header = std::to_string(count("SELECT HeaderID FROM " + dtl + " WHERE ID = 3"));

    // Only detail 3 is listed, because detail 2 still balances.
    auto rows = clientRows(cs, "EXEC GetAllowanceUnbalancedDetails " + quoted);
    ASSERT_FALSE(rows->EOF_());
    EXPECT_EQ(basic::CStr(rows->Fields()["HeaderID"].Value()), header);
    EXPECT_EQ(basic::CStr(rows->Fields()["DetailID"].Value()), "3");
    rows->MoveNext();
    EXPECT_TRUE(rows->EOF_());

    // Posting throws, and its description names both the header and the detail so the row can be
    // found.
    auto e = errorOf([&] { run("EXEC PostAllowancePayments " + quoted); });
    EXPECT_NE(e.description().find("payment " + header + " detail 3"), std::string::npos) << e.description();
    EXPECT_EQ(posted(), (std::vector<long>{0, 0, 0}));
    EXPECT_EQ(work(), (std::vector<long>{2, 3, 6}));   // nothing lost
}

TEST_F(AllowancePostingTest, DeletesTakeWhatHangsFromTheRow) {
    addPayment("2025-01-01", "2025-01-31", {"100", "50"}, "January");
    addPayment("2025-02-01", "2025-02-28", {"75"}, "February");
    // The cases run in order on the same tables, starting from 2 payments, 3 details and 6
    // allocations. Each case expects the counts left after it.
    struct Case { std::string call; long reported; std::vector<long> left; };
    const Case cases[] = {
        {"EXEC AllowanceAllocDeleteRow " + quoted + ", 1", 1, {2, 3, 5}},
        {"EXEC AllowanceDetailDeleteRow " + quoted + ", 2", 1, {2, 2, 3}},      // with its two allocations
        {"EXEC AllowancePaymentDeleteRow " + quoted + ", 1", 1, {1, 1, 2}},     // with its detail and allocation
        {"EXEC AllowancePaymentDeleteRow " + quoted + ", 1", 0, {1, 1, 2}},     // gone already
        {"EXEC AllowancePaymentDeleteRow 'Zed', 2", 0, {1, 1, 2}},              // another user's tables
    };
    for (const auto& c : cases) {
        // The procedure returns 1 for the top-level row it removed. It returns 0 when nothing in
        // this user's tables matched.
        EXPECT_EQ(run(c.call), c.reported) << c.call;
        EXPECT_EQ(work(), c.left) << c.call;
    }
}

// A check request keeps a payment only while it is live; otherwise it goes with the payment.
TEST_F(AllowancePostingTest, PaymentDeletesFollowTheStateOfTheirCheckRequest) {
    // flags is null for no check request, empty for a request with no status set, or otherwise a
    // SET fragment naming the status columns. kept says whether the delete must leave the payment
    // in place.
    struct Case { const char* state; const char* flags; bool kept; };
    const Case cases[] = {
        {"none", nullptr, false},
        {"untouched", "", false},
        {"cancelled", ", StatusCancelled = 1, StatusApproved = 1", false},
        {"printed", ", StatusPrinted = 1", true},
        {"approved", ", StatusApproved = 1", true},
        {"submitted", ", SubmittedToAccountingForPayment = 1", true},
    };
    // Both payment tables run the same cases and must behave alike.
    for (const char* kind : {"Retailer", "Builder"}) {
        for (const auto& c : cases) {
            // The key column is the table name plus ID, for example RetailerRegionPaymentID.
            const std::string table = std::string(kind) + "RegionPayment", key = table + "ID";
            run("INSERT INTO " + table + " (" + kind + "RegionID) VALUES (7)");
            // Each case gets a fresh payment, its ID read back as the largest, so earlier cases do
            // not interfere.
            const std::string id = std::to_string(count("SELECT MAX(" + key + ") FROM " + table));
            if (c.flags) {
                run("INSERT INTO CheckRequests (" + key + ") VALUES (" + id + ")");
                const std::string request = std::to_string(count("SELECT MAX(CheckRequestsID) FROM CheckRequests"));
                // Only a non-empty fragment triggers this update, which also sets the vendor to 0.
                if (*c.flags) run("UPDATE CheckRequests SET CheckRequestVendorsID = 0" + std::string(c.flags) +
                                  " WHERE CheckRequestsID = " + request);
                // Each request gets one amount line and one offset line, so the orphan check below
                // has rows it could find.
                run("INSERT INTO CheckRequestsDetail (CheckRequestsID, Amount) VALUES (" + request + ", 5)");
                run("INSERT INTO CheckRequestsJournalEntryDetail (CheckRequestsID, JournalEntryDebitAmount) VALUES (" +
                    request + ", 5)");
            }
            const std::string what = std::string(kind) + " " + c.state;
            // The delete reports 1 when the payment went and 0 when a printed, approved or
            // submitted request kept it. A cancelled request does not keep the payment, even
            // though it is also approved.
            EXPECT_EQ(run("exec " + table + "DeleteRow " + id), c.kept ? 0 : 1) << what;
            EXPECT_EQ(count("SELECT COUNT(*) FROM " + table + " WHERE " + key + " = " + id), c.kept ? 1 : 0) << what;
            // A request remains only where one was made and it kept the payment.
            EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE " + key + " = " + id), c.flags && c.kept ? 1 : 0)
                << what;
            // No amount or offset line is left without its request.
            EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsDetail WHERE CheckRequestsID NOT IN "
                            "(SELECT CheckRequestsID FROM CheckRequests)") +
                          count("SELECT COUNT(*) FROM CheckRequestsJournalEntryDetail WHERE CheckRequestsID NOT IN "
                                "(SELECT CheckRequestsID FROM CheckRequests)"),
                      0)
                << what;
        }
    }
}

// What the variance lists of the payments window rely on: one row per payment, adjustment, mill
// payment and mill adjustment, pooled under the payment's date; the builder's payment row
// carries the net amount.
TEST_F(AllowancePostingTest, PaymentsViewsGiveEachRowUnderItsPaymentsDate) {
    // Retailer payment 1 is 100 on 2009-03-31, with an adjustment of -5, a mill payment of 60 and
    // a mill adjustment of 35, each on a later date of its own.
    run("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, RetailerRegionPaymentDate, "
        "RetailerRegionPaymentAmt) VALUES (1, 7, '2009-03-31', 100)");
    run("INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, RetailerRegionID, AdjDate, AdjAmt) VALUES "
        "(1, 7, '2009-05-01', -5)");
    run("INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateDate, "
        "RebateAmt, RegionID) VALUES (1, 1, 1, '2009-04-02', 60, 7)");
    run("INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjDate, AdjAmt) VALUES (1, '2009-06-01', 35)");
    // Builder payment 1 is 975 net of 1000 gross, with an adjustment of -25 and a mill payment of
    // 975. There is no builder mill adjustment, so no MA row is expected.
    run("INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
        "BuilderRegionPaymentAmt, BuilderRegionPaymentGrossAmt) VALUES (1, 8, '2009-03-31', 975, 1000)");
    run("INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentID, AdjDate, AdjAmt) VALUES (1, '2009-05-01', -25)");
    run("INSERT INTO BuilderMillAllocPayment (BuilderRegionPaymentID, MillID, RebateDate, RebateAmt) VALUES "
        "(1, 1, '2009-04-02', 975)");
    for (const char* kind : {"Retailer", "Builder"}) {
        const std::string k = kind;
        // Both views are read through the same aliases, and ordering by TranType gives MA, MP, P,
        // PA.
        auto rs = clientRows(cs, "SELECT TranType, " + k + "RegionPaymentAmt AS Amt, " + k + "RegionID AS Region, " + k +
                      "RegionPaymentDate AS D FROM " + k + "Payments_V ORDER BY TranType");
        std::string seen;
        // Each row becomes type=amount@region,date, with the amount passed through CCur before
        // CStr.
        for (; !rs->EOF_(); rs->MoveNext())
            seen += basic::CStr(rs->Fields()["TranType"].Value()) + "=" +
                    basic::CStr(basic::CCur(rs->Fields()["Amt"].Value())) + "@" +
                    basic::CStr(rs->Fields()["Region"].Value()) + "," +
                    basic::Format(rs->Fields()["D"].Value(), "yyyy-mm-dd") + " ";
        // Every row carries 2009-03-31, the payment's date, not its own. The builder's P row shows
        // 975, the net amount, not the 1000 gross.
        EXPECT_EQ(seen, k == "Retailer" ? "MA=35@7,2009-03-31 MP=60@7,2009-03-31 P=100@7,2009-03-31 PA=-5@7,2009-03-31 "
                                        : "MP=975@8,2009-03-31 P=975@8,2009-03-31 PA=-25@8,2009-03-31 ")
            << kind;
    }
}

}  // namespace
