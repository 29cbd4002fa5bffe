// The gateway's retailer payment queries: the payments window's grids, single payment rows as
// records, and deletes.
#include "GatewayFixture.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"

using namespace datatest;
using basic::Variant;

// Each test builds on the fixture's seeded rows (retailer region 1 with payments 1 and 2,
// adjustments 1 and 2, mill shares 1 and 2) and checks both the SQL text the gateway sends and
// what comes back.
class PaymentQueriesTest : public GatewayTest {};

TEST_F(PaymentQueriesTest, PaymentsNetOfTheirAdjustments) {
    // While it is in scope, the runner records the text of each statement the gateway sends, so a
    // test can check the exact SQL as well as the result.
    RecordingRunner sent;
    auto payments = db.GetRetailerPayments(1);
    // The whole query text is pinned, so any change to aliases, joins or spacing in the gateway
    // has to be matched here.
    EXPECT_EQ(sent.last(),
              "SELECT rrp.RetailerRegionPaymentDate as 'Payment Date', "
              "CAST(rrp.RetailerRegionPaymentAmt + ISNULL(a.AdjAmt, 0) AS MONEY) as 'Amount', "
              "rrp.RetailerRegionPaymentAmt as 'Gross Amount', rrp.RetailerRegionPaymentID, "
              "rrp.PeriodStartDate AS 'Begin Date', rrp.PeriodEndDate AS 'End Date', "
              "rrp.RetailerRegionPaymentNote as Note From RetailerRegionPayment AS rrp "
              "INNER JOIN Retailers_V AS r ON r.RetailerRegionID = rrp.RetailerRegionID "
              "LEFT JOIN (SELECT SUM(AdjAmt) AS 'AdjAmt', RetailerRegionPaymentID FROM RetailerRegionPaymentAdjust "
              "GROUP BY RetailerRegionPaymentID) AS a ON a.RetailerRegionPaymentID = rrp.RetailerRegionPaymentID "
              "Where rrp.RetailerRegionID = 1Order By rrp.RetailerRegionPaymentDate Desc");
    // The grid's columns carry the aliases from the SELECT, so the window reads them by display
    // names such as 'Payment Date' rather than by stored column names.
    EXPECT_EQ(names(payments), (std::vector<std::string>{"Payment Date", "Amount", "Gross Amount", "RetailerRegionPaymentID",
                                                         "Begin Date", "End Date", "Note"}));
    // Newest first; 100.00 with adjustments of 10.00 and -2.50 nets 107.50.
    EXPECT_EQ(rows(payments, {"RetailerRegionPaymentID", "Amount", "Gross Amount", "Begin Date", "End Date"}),
              (std::vector<std::string>{"2|200|200|4/1/2009|6/30/2009", "1|107.5|100|1/1/2009|3/31/2009"}));
    // A payment of a region that is no retailer is not listed.
    EXPECT_TRUE(column(db.GetRetailerPayments(999), "RetailerRegionPaymentID").empty());
    // Clearing drops the earlier texts, so last() can only be the statement for region 118.
    sent.clear();
    db.GetRetailerPayments(118);
    // A three-digit id lands in the text at the same place as the one-digit id above, just before
    // the ORDER BY.
    EXPECT_NE(sent.last().find("= 118Order By"), std::string::npos);

    // 'Amount' is computed and cannot be written; the stored columns write to the payment.
    payments = db.GetRetailerPayments(1);
    // The recordset is re-read and positioned on payment 1, so the edit below writes to that row
    // and not to the first row in date order, which is payment 2.
    payments->Find("RetailerRegionPaymentID = 1");
    EXPECT_FALSE(payments->Fields(Variant("Amount")).Writable());
    EXPECT_TRUE(payments->Fields(Variant("Gross Amount")).Writable());
    // The 'Note' alias maps back to RetailerRegionPaymentNote, which is why the check below reads
    // the stored column.
    edit(payments, "Note", Variant("Q1 rebate, paid"));
    EXPECT_EQ(text("SELECT RetailerRegionPaymentNote FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 1"),
              "Q1 rebate, paid");
}

// Adjustments, detail lines and mill shares are each read for one payment or one mill share, and
// their statement texts are checked after the results.
TEST_F(PaymentQueriesTest, AdjustmentsLinesAndMillShares) {
    RecordingRunner sent;
    auto adjustments = db.GetRetailerPaymentAdjustments(1);
    EXPECT_EQ(names(adjustments),
              (std::vector<std::string>{"Date", "RebateAmountTypeID", "Amount", "Note", "RetailerRegionPaymentAdjID"}));
    EXPECT_EQ(rows(adjustments, {"RetailerRegionPaymentAdjID", "Amount", "Note"}),
              (std::vector<std::string>{"2|-2.5|Return", "1|10|Late store"}));   // oldest first
    // The recordset is read again so the edit lands on its first row; with oldest first, that row
    // is adjustment 2, as the check below confirms.
    adjustments = db.GetRetailerPaymentAdjustments(1);
    edit(adjustments, "Note", Variant("Returned stock"));
    EXPECT_EQ(text("SELECT AdjNote FROM RetailerRegionPaymentAdjust WHERE RetailerRegionPaymentAdjID = 2"), "Returned stock");

    // Detail lines by the retailer's name with its ancestors.
    EXPECT_EQ(rows(db.GetRetailerPaymentTransactions(1), {"Retailer", "RetailerRegionBaseAmt"}),
              (std::vector<std::string>{"Acme Lumber - Acme North - Acme Store 12, WA #12|40",
                                        "Acme Lumber - Acme North - Acme Store 15, OR #15|60"}));
    // A builder line without a region type code is a builder's; a retailer's line is not.
    EXPECT_EQ(rows(db.GetBuilderPaymentTransactions(1), {"Builder", "Base Amount", "RebatePaymentAmt", "Notes"}),
              (std::vector<std::string>{"Hill Homes, WA|100|5|No code", "Hill Homes, WA - Valley Builders|200|10|Builder"}));

    // Mill shares oldest first, with their mill; one without a mill is not listed.
    auto mills = db.GetRetailMillAllocPaymentRecordset(1);
    // As in the payment grid, aliases such as 'Date' and 'Type' replace the stored column names.
    EXPECT_EQ(names(mills), (std::vector<std::string>{"MillName", "Date", "Amount", "Type", "RegionID",
                                                      "RetailMillAllocPaymentID"}));
    EXPECT_EQ(rows(mills, {"MillName", "Amount", "RetailMillAllocPaymentID"}),
              (std::vector<std::string>{"South Mill|40|2", "North Mill|60|1"}));
    // Adjustment 2 (-1, type 2) is listed before adjustment 1 (5, type 1) because the rows are
    // sorted by AdjDate.
    EXPECT_EQ(rows(db.GetRetailMillAllocAdjustments(1), {"Note", "Amount", "Type", "RetailMillAllocAdjID"}),
              (std::vector<std::string>{"Credit|-1|2|2", "Freight|5|1|1"}));
    // Mill share 2 has no adjustments, so the grid is empty rather than an error.
    EXPECT_TRUE(column(db.GetRetailMillAllocAdjustments(2), "RetailMillAllocAdjID").empty());

    // Indexes follow the order of the calls above: 0 is the first adjustments read, and 1 and 2
    // are the second read and the statement sent between; 3 to 6 are the four reads after the
    // edit.
    std::vector<std::string> texts = sent.texts();
    EXPECT_EQ(texts[0], "SELECT rpa.AdjDate as Date, rpa.RebateAmountTypeID, rpa.AdjAmt as Amount, rpa.AdjNote as Note, "
                        "rpa.RetailerRegionPaymentAdjID FROM RetailerRegionPaymentAdjust AS rpa LEFT JOIN RetailRebateType "
                        "AS rrt ON rrt.RetailRebateTypeID = rpa.RebateAmountTypeID WHERE rpa.RetailerRegionPaymentID = 1 "
                        "ORDER BY rpa.AdjDate");
    // The retailer name comes from a database function over the region id, which gives the 'Acme
    // Lumber - Acme North - ...' chains checked above.
    EXPECT_EQ(texts[3], "SELECT dbo.udf_ProperNamesFromID(rpd.RetailerRegionID, 'R', -1) AS [Retailer], "
                        "rpd.RetailRebateTypeID, rpd.RebateBaseValue, rpd.RetailerRegionBaseAmt FROM "
                        "[RetailerRegionPaymentDetail] AS rpd LEFT JOIN RetailRebateType AS rrt ON rrt.RetailRebateTypeID = "
                        "rpd.RetailRebateTypeID WHERE rpd.RetailerRegionPaymentID = 1ORDER BY 1");
    // The ISNULL treats a missing region type code as 'B', which is how the 'No code' line is kept
    // and the retailer's line is left out.
    EXPECT_EQ(texts[4], "SELECT dbo.udf_ProperNamesFromID(rpt.RegionID, 'B', -1) AS [Builder], rpt.RebateBaseTypeID, "
                        "rpt.RebateBaseValue, rpt.PaymentSubtotal AS [Base Amount], rpt.RebatePaymentAmt, rpt.Notes FROM "
                        "[RebatePaymentTrans] AS rpt LEFT JOIN BuilderRebateBaseType AS bat ON "
                        "bat.[BuilderRebateBaseTypeID] = rpt.RebateBaseTypeID WHERE ISNULL(rpt.RegionTypeCode, 'B') = 'B' "
                        "AND rpt.RegionPaymentID = 1");
    // The inner join through the comma list and the MillID match is what drops a mill share that
    // has no mill.
    EXPECT_EQ(texts[5], "SELECT Mill.MillName, RetailMillAllocPayment.RebateDate as 'Date', RetailMillAllocPayment.RebateAmt "
                        "as Amount, RetailMillAllocPayment.RebateAmountTypeID as 'Type', RetailMillAllocPayment.RegionID, "
                        "RetailMillAllocPayment.RetailMillAllocPaymentID FROM RetailMillAllocPayment, Mill WHERE  "
                        "RetailerRegionPaymentID = 1 AND  Mill.MillID = RetailMillAllocPayment.MillID  ORDER BY RebateDate");
    EXPECT_EQ(texts[6], "SELECT AdjDate as Date, AdjNote as Note, AdjAmt as Amount, RebateAmountTypeID as 'Type', "
                        "RetailMillAllocAdjID FROM RetailMillAllocAdjust WHERE RetailMillAllocPaymentID = 1 ORDER BY AdjDate");
}

// A single-row read fills a typed record from one SELECT * on the row's key.
TEST_F(PaymentQueriesTest, PaymentRowsAsRecordsOrNewOnes) {
    RecordingRunner sent;
    auto payment = db.GetRetailerPayment(1);
    // Exactly one statement is sent for the record, so its fields come from that one row.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"SELECT * FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 1"}));
    EXPECT_EQ(payment->RetailerRegionPaymentID(), 1);
    EXPECT_EQ(payment->RetailerRegionID(), 1);
    EXPECT_EQ(payment->RetailerRegionPaymentAmt(), basic::Currency::fromInt(100));
    // The period is read by index: 0 gives PeriodStartDate and 1 gives PeriodEndDate, matching the
    // 'Begin Date' and 'End Date' in the grid.
    EXPECT_EQ(payment->PeriodDates(0), basic::DateSerial(2009, 1, 1));
    EXPECT_EQ(payment->PeriodDates(1), basic::DateSerial(2009, 3, 31));
    EXPECT_EQ(payment->RetailerRegionPaymentNote(), "Q1 rebate");

    // Key 77 has no row, but the call still returns a record.
    auto none = db.GetRetailerPayment(77);
    // A missing row still yields an object, with a key of 0 and region 0, so callers test the key
    // rather than the pointer.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->RetailerRegionPaymentID(), 0);
    EXPECT_EQ(none->RetailerRegionID(), 0);
}

// The records read the columns the tables keep: the period dates, the amount type and the
// retailer of each row.
TEST_F(PaymentQueriesTest, AdjustmentAndMillShareRecords) {
    // Three reads follow, and the text check at the end proves each one was a single SELECT * by
    // key, in call order.
    RecordingRunner sent;
    auto adjustment = db.GetRetailerPaymentAdjustment(1);
    EXPECT_EQ(adjustment->RetailerRegionPaymentAdjID(), 1);
    EXPECT_EQ(adjustment->AdjAmt(), basic::Currency::fromInt(10));
    // The accessor is named RebateAmountType, but its value comes from the RebateAmountTypeID
    // column.
    EXPECT_EQ(adjustment->RebateAmountType(), 1);
    EXPECT_EQ(adjustment->RetailerID(), 1);
    // This accessor returns a Variant and not a plain int, so the comparison wraps the expected id
    // in an int32_t Variant.
    EXPECT_EQ(adjustment->RetailerRegionPaymentID(), Variant(int32_t{1}));
    EXPECT_EQ(adjustment->AdjDate(), basic::DateSerial(2009, 4, 20));

    auto share = db.GetRetailerRegionMillAllocPayment(2);
    EXPECT_EQ(share->RetailMillAllocPaymentID(), 2);
    EXPECT_EQ(share->RebateAmt(), basic::Currency::fromInt(40));
    EXPECT_EQ(share->RebateAmountType(), 1);
    EXPECT_EQ(share->RetailerID(), 1);
    // MillID is also a Variant here, while RetailMillAllocPaymentID and RetailerRegionPaymentID
    // compare as plain integers.
    EXPECT_EQ(share->MillID(), Variant(int32_t{2}));
    EXPECT_EQ(share->RetailerRegionPaymentID(), 1);

    auto correction = db.GetRetailMillAllocAdjustment(2);
    EXPECT_EQ(correction->RetailMillAllocAdjID(), 2);
    EXPECT_EQ(correction->AdjAmt(), basic::Currency::fromInt(-1));
    EXPECT_EQ(correction->RebateAmountTypeID(), Variant(int32_t{2}));
    // The note comes back as a Variant holding the text, not as a std::string.
    EXPECT_EQ(correction->AdjNote(), Variant("Credit"));
    EXPECT_EQ(sent.texts(),
              (std::vector<std::string>{"SELECT * FROM RetailerRegionPaymentAdjust WHERE RetailerRegionPaymentAdjID = 1",
                                        "SELECT * FROM RetailMillAllocPayment WHERE RetailMillAllocPaymentID = 2",
                                        "SELECT * FROM RetailMillAllocAdjust WHERE RetailMillAllocAdjID = 2"}));

    // A key without a row gives a new unsaved record.
    EXPECT_EQ(db.GetRetailerPaymentAdjustment(77)->RetailerRegionPaymentAdjID(), 0);
    // As with payments, each of the three record reads gives a fresh record with key 0 when no row
    // matches.
    EXPECT_EQ(db.GetRetailerRegionMillAllocPayment(77)->RetailMillAllocPaymentID(), 0);
    EXPECT_EQ(db.GetRetailMillAllocAdjustment(77)->RetailMillAllocAdjID(), 0);
}

// Each delete sends 'exec <procedure> <id>' and checks nothing first, so the database procedures
// decide what goes with each row.
TEST_F(PaymentQueriesTest, DeletesOfSingleRows) {
    RecordingRunner sent;
    db.DeleteRetailerRegionPaymentAdjust(2);
    db.DeleteRetailMillAllocAdjust(2);
    db.DeleteRetailMillAllocPayment(1);   // with its remaining adjustment
    db.DeleteRetailMillAllocPayment(77);  // sent all the same
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec RetailerRegionPaymentAdjustDeleteRow 2",
                                                      "exec RetailMillAllocAdjustDeleteRow 2",
                                                      "exec RetailMillAllocPaymentDeleteRow 1",
                                                      "exec RetailMillAllocPaymentDeleteRow 77"}));
    // Only adjustment 1 remains on payment 1 after adjustment 2 was deleted.
    EXPECT_EQ(column(db.GetRetailerPaymentAdjustments(1), "RetailerRegionPaymentAdjID"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(column(db.GetRetailMillAllocPaymentRecordset(1), "RetailMillAllocPaymentID"),
              (std::vector<std::string>{"2"}));
    // Both mill adjustments are gone: 2 by its own delete and 1 with mill share 1, so the table is
    // empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailMillAllocAdjust"), 0);

    // From here, statements starting with this text fail, to show how the gateway reports a failed
    // delete.
    sent.failWhen("exec RetailMillAllocAdjustDeleteRow");
    auto e = errorOf([&] { db.DeleteRetailMillAllocAdjust(1); });
    // The error source begins with the bracketed gateway routine name, so a failure can be traced
    // to the call that sent the statement.
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_DeleteRetailMillAllocAdjust]")) << e.source();
}
