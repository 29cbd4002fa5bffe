// The three Sturdon records on a fresh database: the texts they send, their change flags, the
// lists and totals, the guarded deletes, and an insert the database answers without a row.
#include <gtest/gtest.h>

#include "SturdonFixture.h"
#include "data/GatewayErrors.h"
#include "data/clsDB.h"
#include "data/RecordingRunner.h"
#include "data/clsSturdonInvoice.h"
#include "data/clsSturdonPlan.h"
#include "data/clsSturdonReceivable.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"

using basic::Currency;
using basic::Variant;
using sturdontest::SturdonTest;

namespace {
// Converts a double to Currency, so expected amounts read as plain numbers.
Currency money(double v) { return Currency::fromDouble(v); }

// Reads the named column of each remaining row as text, moving the recordset to its end. The
// BOF/EOF check turns an empty recordset into an empty vector.
std::vector<std::string> column(const std::shared_ptr<ado::Recordset>& rs, const char* name) {
    std::vector<std::string> out;
    if (!rs->BOF() || !rs->EOF_())
        for (; !rs->EOF_(); rs->MoveNext()) out.push_back(basic::CStr((*rs)(Variant(name))));
    return out;
}
}  // namespace

class SturdonRecordsTest : public SturdonTest {
protected:
    // Region type "B" and region 21 match the fixture's plans. Passing 24 gives a record for the
    // builder without plans.
    template <class R> std::shared_ptr<R> bound(int32_t region = 21) {
        auto r = std::make_shared<R>();
        r->setConnectString(cs);
        r->setRegionTypeCode("B");
        r->setRegionID(region);
        return r;
    }
};

TEST_F(SturdonRecordsTest, APlanWritesOnlyItsChangedColumns) {
    fillPlans();
    auto plan = bound<clsSturdonPlan>();
    EXPECT_EQ(plan->MaxInternalNoteLength(), 4000);
    EXPECT_EQ(plan->MaxExternalNoteLength(), 4000);
    EXPECT_EQ(plan->MaxNameLength(), 100);
    // Setting the ID loads the stored row, and a freshly loaded plan counts as unchanged.
    plan->setID(1);
    EXPECT_FALSE(plan->HasChanged());
    EXPECT_EQ(plan->status(), "A");
    EXPECT_EQ(plan->ReimbursementType(), "P");
    EXPECT_EQ(plan->ExpectedSavings(), money(1000));

    datatest::RecordingRunner sent;
    // With no field changed, the save sends nothing at all.
    plan->UpdateRow();
    EXPECT_EQ(sent.count(), 0u);
    plan->setName(Variant("Alpha 2"));
    plan->UpdateRow();
    // The loaded plan is compared with its stored row before the update and read after it.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{
                                "SELECT * FROM SturdonPlans WHERE ID = 1",
                                "UPDATE SturdonPlans SET Name = 'Alpha 2', LastModified = GETDATE() WHERE ID = '1'",
                                "SELECT * FROM SturdonPlans WHERE ID = 1"}));
    EXPECT_EQ(text("SELECT Name FROM SturdonPlans WHERE ID = 1"), "Alpha 2");

    // A new plan: every column, and the new ID kept.
    plan->Clear();
    plan->setName(Variant("Delta"));
    plan->setBaseCount(money(2.5));
    plan->setStatus(Variant(" "));
    sent.clear();
    plan->UpdateRow();
    ASSERT_GT(plan->ID(), 3);
    EXPECT_NE(sent.texts()[0].find("VALUES('Delta',21,'"), std::string::npos) << sent.texts()[0];
    // The base count 2.5 is written as 2, as the rounding in the next test shows.
    EXPECT_NE(sent.texts()[0].find(",2,0,0,0,0,0,0,Null,Null,'',0,'N',' ','B',getdate(), getdate())"), std::string::npos)
        << sent.texts()[0];
    // The change flags survive the insert, so the next save writes the same columns again as an
    // update.
    EXPECT_TRUE(plan->HasChanged());
    // The blank status is trimmed on update and written as Null.
    sent.clear();
    plan->UpdateRow();
    EXPECT_NE(sent.last().find("Status = Null"), std::string::npos) << sent.last();
}

TEST_F(SturdonRecordsTest, PlanFieldsReadTheirValuesAsTheWindowGivesThem) {
    auto plan = bound<clsSturdonPlan>();
    // Base counts are rounded with halves going to the even number: 2.5 gives 2, 3.5 gives 4, and
    // -1.5 gives -2. A count of 3e9 raises an error.
    const struct { double count; int32_t held; } counts[] = {{2.5, 2}, {3.5, 4}, {2.4, 2}, {-1.5, -2}};
    for (const auto& c : counts) {
        plan->setBaseCount(money(c.count));
        EXPECT_EQ(plan->BaseCount(), Currency::fromInt(c.held)) << c.count;
    }
    EXPECT_THROW(plan->setBaseCount(money(3e9)), basic::Error);

    // An empty type is chosen by the factor: 1.5 gives D, while 1 and 0.05 give P. Given text is
    // held by its first letter in upper case, so "percent" gives P whatever the factor.
    const struct { double factor; const char* given; const char* held; } types[] = {
        {1.5, "", "D"}, {1, "", "P"}, {0.05, "", "P"}, {300, "percent", "P"}, {0, "d", "D"}};
    for (const auto& t : types) {
        plan->setReimbursementFactor(money(t.factor));
        plan->setReimbursementType(t.given);
        EXPECT_EQ(plan->ReimbursementType(), t.held) << t.factor << " '" << t.given << "'";
    }
    // An empty status reads as A, a single blank is kept, and other text is held as its
    // upper-cased first letter.
    const struct { const char* given; const char* held; } statuses[] = {{"", "A"}, {"closed", "C"}, {" ", " "}, {"d", "D"}};
    for (const auto& s : statuses) {
        plan->setStatus(Variant(s.given));
        EXPECT_EQ(plan->status(), s.held) << s.given;
    }

    plan->Clear();
    plan->setName(Variant(""));
    EXPECT_FALSE(plan->HasChanged());   // empty over Null is no change
    EXPECT_TRUE(plan->Name().isNull());
    // An unreadable date still marks the plan changed but reads back as empty.
    plan->setAgreementDate("no date");
    EXPECT_TRUE(plan->HasChanged());
    EXPECT_EQ(plan->AgreementDate(), "");
}

TEST_F(SturdonRecordsTest, PlanListsAndTotalsLeaveDeletedPlansOut) {
    fillPlans();
    run("INSERT INTO SturdonPlans (ID, Name, RegionID, RegionTypeCode, BaseCount, BaseAmount, Status) VALUES "
        "(4, 'Gone', 21, 'B', 10, 1000, 'D')");
    auto plan = bound<clsSturdonPlan>();
    // Plan 4, with status D, is left out of both lists. Closed plans show with "* " or, when the
    // flag is true, not at all.
    EXPECT_EQ(column(plan->PlanList(21, "B", false), "Name"), (std::vector<std::string>{"Alpha", "Bravo", "* Closed"}));
    EXPECT_EQ(column(plan->PlanList(21, "B", true), "Name"), (std::vector<std::string>{"Alpha", "Bravo"}));
    // 2 x 1000 + 100 charge, 2000, 500; the deleted plan's 10000 is not due.
    EXPECT_EQ(plan->CustomerPlanTotal(0), money(4600));
    plan->setID(1);
    // With plan 1 loaded, 1 gives its own 2000 + 100, and 2 gives the other plans' 2000 + 500.
    EXPECT_EQ(plan->CustomerPlanTotal(1), money(2100));
    EXPECT_EQ(plan->CustomerPlanTotal(2), money(2500));
    EXPECT_EQ(bound<clsSturdonPlan>(24)->CustomerPlanTotal(0), Currency());
    run("UPDATE SturdonAdditionalCharges SET Amount = NULL");
    // A Null charge adds nothing, leaving plan 1 at 2 x 1000.
    EXPECT_EQ(plan->CustomerPlanTotal(1), money(2000));
}

TEST_F(SturdonRecordsTest, DeletesAreGuardedByTheirProcedures) {
    fillPlans();
    fillInvoices();
    auto plan = bound<clsSturdonPlan>();
    plan->setID(1);
    EXPECT_EQ(plan->InvoiceCount(), 1);
    // Plan 1 is billed by invoice 7's line, so the delete is refused.
    EXPECT_FALSE(plan->DeleteRow());   // an invoice line bills it
    plan->setID(2);
    EXPECT_EQ(plan->InvoiceCount(), 0);
    run("INSERT INTO SturdonAdditionalCharges (SturdonPlanID, Amount) VALUES (2, 5)");
    // The delete takes the plan's additional charges with it.
    EXPECT_TRUE(plan->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonPlans WHERE ID = 2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonAdditionalCharges WHERE SturdonPlanID = 2"), 0);
    EXPECT_EQ(plan->ID(), 2);   // the record is left as it was

    auto invoice = bound<clsSturdonInvoice>();
    invoice->setID(7);
    // Invoice 7 has a receipt of 300, so the delete is refused. Invoice 8 is removed with its
    // lines.
    EXPECT_FALSE(invoice->DeleteRow());   // a receipt pays it
    invoice->setID(8);
    run("INSERT INTO SturdonInvoiceLines (SturdonPlanID, InvoiceHeaderID, Amount) VALUES (3, 8, 0)");
    EXPECT_TRUE(invoice->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines WHERE InvoiceHeaderID = 8"), 0);
    // With ID 0 there is no row, and DeleteRow reports success.
    EXPECT_TRUE(bound<clsSturdonInvoice>()->DeleteRow());   // ID 0: nothing to do
}

TEST_F(SturdonRecordsTest, AnInvoiceHasALineForEveryPlanAndWritesOnlyChangedOnes) {
    fillPlans();
    fillInvoices();
    auto invoice = bound<clsSturdonInvoice>();
    EXPECT_EQ(invoice->MaxNoteLength(), 1000);
    invoice->setID(7);
    // Invoice 7 has a line for each of the three plans, the closed one included, though only plan
    // 1's is stored.
    ASSERT_EQ(invoice->LineCount(), 3);
    EXPECT_EQ(invoice->Notes(), Variant("First"));
    invoice->setPlanID(1);
    EXPECT_EQ(invoice->UnitsBuilt(), money(3));
    EXPECT_EQ(invoice->Amount(), money(150));
    invoice->setUnitsBuilt(money(3));   // the same value: no change
    EXPECT_FALSE(invoice->HasChanged());

    invoice->setPlanID(2);
    invoice->setUnitsBuilt(money(2));
    invoice->setAmount(money(500));
    datatest::RecordingRunner sent;
    // What a save writes; the reads around it compare the invoice with what is stored.
    const auto writes = [&sent] {
        std::vector<std::string> out;
        for (auto& text : sent.textsWithoutIdentity())
            if (text.rfind("SELECT h.StatementDate, h.Notes, l.ID AS LineID", 0) != 0) out.push_back(text);
        return out;
    };
    invoice->UpdateRow();
    invoice->UpdateLine();
    ASSERT_EQ(writes().size(), 1u);
    // Plan 2 had no stored line, so the first save inserts one; the header itself has no change to
    // write.
    EXPECT_EQ(writes()[0],
              "INSERT INTO SturdonInvoiceLines (SturdonPlanID, InvoiceHeaderID, ActualSavings, Amount, UnitsBuilt, "
              "DateCreated, LastModified) VALUES(2,7,0,500,2,getdate(), getdate())");
    // The second save updates the line it inserted.
    sent.clear();
    // The line now has an ID, so only its changed Amount and UnitsBuilt are updated.
    invoice->UpdateLine();
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_NE(writes()[0].find("UPDATE SturdonInvoiceLines SET Amount = 500,UnitsBuilt = 2, LastModified = GETDATE() WHERE ID = "),
              std::string::npos)
        << writes()[0];
    EXPECT_EQ(count("SELECT COUNT(*) FROM SturdonInvoiceLines WHERE InvoiceHeaderID = 7"), 2);

    // Invoice 7 holds plan 1's 150 and plan 2's new 500: 150 + 500 = 650. Selector (0,2), with
    // plan 2 current, gives only plan 2's 500.
    EXPECT_EQ(invoice->CustomerInvoiceTotal(0, 0), money(650));
    EXPECT_EQ(invoice->CustomerInvoiceTotal(2, 0), Currency());
    EXPECT_EQ(invoice->CustomerInvoiceTotal(0, 2), money(500));
    // Plan 0 selects no line, so units set then are dropped and read as empty.
    invoice->setPlanID(0);
    invoice->setUnitsBuilt(money(9));   // no line: ignored
    EXPECT_EQ(invoice->UnitsBuilt(), Currency());
}

TEST_F(SturdonRecordsTest, InvoiceNumbersAreNeverCut) {
    run("INSERT INTO SturdonInvoiceHeaders (ID, StatementDate, RegionID, RegionTypeCode) VALUES "
        "(42, '2004-03-15', 21, 'B'), (1234567, '2004-04-01', 21, 'B'), (234567, '2004-05-01', 21, 'B')");
    auto invoice = bound<clsSturdonInvoice>();
    // Invoice 42 is padded to six digits, while seven-digit 1234567 is shown whole.
    EXPECT_EQ(column(invoice->InvoiceList(21, "B"), "InvoiceDesc"),
              (std::vector<std::string>{"1234567 04/01/2004", "234567 05/01/2004", "000042 03/15/2004"}));
}

TEST_F(SturdonRecordsTest, AnInsertWithoutARowLeavesTheRecordUnstored) {
    fillPlans();
    datatest::RecordingRunner sent;
    // The runner skips Sturdon inserts, so the database answers with no new row.
    sent.skipWhen("INSERT INTO Sturdon");
    // Returns true only when the save raises kRecordNoIdentity; a save that raises nothing gives
    // false.
    const auto refused = [](auto&& save) {
        try {
            save();
        } catch (const basic::Error& e) { return e.number() == kRecordNoIdentity; }
        return false;
    };
    auto plan = bound<clsSturdonPlan>();
    plan->setName(Variant("Lost?"));
    EXPECT_TRUE(refused([&] { plan->UpdateRow(); }));
    // Each refused insert leaves the record's ID at 0.
    EXPECT_EQ(plan->ID(), 0);
    auto invoice = bound<clsSturdonInvoice>();
    invoice->setNotes(Variant("Lost?"));
    EXPECT_TRUE(refused([&] { invoice->UpdateRow(); }));
    EXPECT_EQ(invoice->ID(), 0);
    auto receipt = bound<clsSturdonReceivable>();
    receipt->setInvoiceID(7);
    receipt->setAmount(money(5));
    EXPECT_TRUE(refused([&] { receipt->UpdateRow(); }));
    EXPECT_EQ(receipt->ID(), 0);
}

TEST_F(SturdonRecordsTest, AReceiptIsStoredThenUpdatedAndTotalled) {
    fillPlans();
    fillInvoices();
    auto receipt = bound<clsSturdonReceivable>();
    EXPECT_EQ(receipt->MaxCheckNumberLength(), 50);
    EXPECT_EQ(receipt->MaxNoteLength(), 255);
    receipt->setInvoiceID(7);
    receipt->setReceivedDate("03/01/2005");
    // Empty text over Null is no change, so CheckNumber stays NULL in the stored row.
    receipt->setCheckNumber(Variant(""));   // over Null: no change
    receipt->setAmount(money(200));
    receipt->UpdateRow();
    // The fixture's receipt holds ID 1, so the new one must be above it.
    ASSERT_GT(receipt->ID(), 1);
    EXPECT_EQ(text("SELECT CheckNumber FROM SturdonPayments WHERE ID = " + std::to_string(receipt->ID())), "NULL");
    datatest::RecordingRunner sent;
    receipt->UpdateRow();   // the flags stay: the same columns again
    // The date is written as '01-Mar-2005'. CheckNumber is not among the columns, since it never
    // changed.
    EXPECT_EQ(sent.last(), "UPDATE SturdonPayments SET PaymentDate = '01-Mar-2005',Amount = 200, "
                           "LastModified = GETDATE() WHERE ID = '" + std::to_string(receipt->ID()) + "'");
    // All receipts: 300 + 200 = 500. Selector 2 gives the other receipt's 300, and 1 gives the
    // current one's 200.
    EXPECT_EQ(receipt->CustomerPaymentTotal(0, 0), money(500));
    EXPECT_EQ(receipt->CustomerPaymentTotal(2, 0), money(300));
    EXPECT_EQ(receipt->CustomerPaymentTotal(1, 0), money(200));
    EXPECT_EQ(column(receipt->ReceiptList(7), "ID"), (std::vector<std::string>{std::to_string(receipt->ID()), "1"}));

    auto other = bound<clsSturdonReceivable>(24);
    // No receipt 999 is stored for region 24, so the ID falls back to 0 while the region stays.
    other->setID(999);
    EXPECT_EQ(other->ID(), 0);
    EXPECT_EQ(other->RegionID(), 24);
    EXPECT_EQ(other->CustomerPaymentTotal(2, 0), Currency());
    // With ID 0 the delete has nothing to do and reports success.
    EXPECT_TRUE(other->DeleteRow());
    receipt->setID(1);
    EXPECT_TRUE(receipt->DeleteRow());
    // Receipt 1 is gone after the first delete, so the second returns false.
    EXPECT_FALSE(receipt->DeleteRow());   // no longer stored
}

TEST_F(SturdonRecordsTest, TheStatementListsEachPlanWithItsHeadings) {
    fillPlans();
    fillInvoices();
    // The elevation values give Alpha's Elevations row: 2 x 50 = 100.
    run("UPDATE SturdonPlans SET ElevationCount = 2, ElevationAmount = 50 WHERE ID = 1");
    auto rs = gateway->DBExec()->ExecSimpleSQL("EXEC SturdonStatement 21, '01/01/2005', '03/31/2005 23:59:57'", false);
    std::vector<std::string> rows;
    for (; !rs->EOF_(); rs->MoveNext()) {
        std::string row;
        for (const char* c : {"BuilderRegionName", "Name", "LineHeading", "LineCount", "LineAmount", "LineTotal", "Savings"})
            row += ((*rs)(Variant(c)).isNull() ? std::string("-") : basic::CStr((*rs)(Variant(c)))) + "|";
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Harbor Homes|Alpha||2|1000|2000|-|",
                        "Harbor Homes|Alpha|Elevations|2|50|100|-|",
                        "Harbor Homes|Alpha|Options|0|0|0|-|",
                        "Harbor Homes|Alpha|Additional Charges|1|-|100|-|",
                        "Harbor Homes|Alpha|Invoiced|3|-|150|3000|",
                        "Harbor Homes|Bravo||1|2000|2000|-|",
                        "Harbor Homes|Bravo|Elevations|0|0|0|-|",
                        "Harbor Homes|Bravo|Options|0|0|0|-|",
                        "Harbor Homes|Bravo|Invoiced|0|-|0|0|",
                        "Harbor Homes|Closed||1|500|500|-|",
                        "Harbor Homes|Closed|Elevations|0|0|0|-|",
                        "Harbor Homes|Closed|Options|0|0|0|-|",
                        "Harbor Homes|Closed|Invoiced|0|-|0|0|"}));
    // Outside the period nothing is invoiced; a region without plans gives no rows.
    rs = gateway->DBExec()->ExecSimpleSQL("EXEC SturdonStatement 21, '04/01/2005', '06/30/2005 23:59:57'", false);
    // Alpha's first four rows are skipped, since it has no Additional Charges line this time
    // either way, landing on a row whose LineTotal must be 0 for the later period.
    for (int i = 0; i < 4; ++i) rs->MoveNext();
    EXPECT_EQ(basic::CStr((*rs)(Variant("LineTotal"))), "0");
    rs = gateway->DBExec()->ExecSimpleSQL("EXEC SturdonStatement 24, '01/01/2005', '03/31/2005 23:59:57'", false);
    // Region 24 has no plans, so the statement returns no rows.
    EXPECT_TRUE(rs->EOF_());
}
