// The payment records: retailer payment adjustments, builder payments with their breakdown
// lines and adjustments (and the allowance twin), and what their delete procedures remove.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRegionPayment.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"

using namespace datatest;
using basic::Variant;

class PaymentRecordsTest : public RecordTest {};

// Compares the exact text each record builds for its add, update and delete procedures, without
// running any of them. Inserts send no record ID, while updates and deletes lead with it. Strings
// go out in single quotes with embedded quotes doubled, so "it's" becomes 'it''s'. Dates go out as
// dd-Mon-yyyy.
TEST_F(PaymentRecordsTest, StatementsAreBuiltAsWritten) {
    Texts<clsBuilderRegionPayment> builder;
    builder.setBuilderRegionID(512);
    builder.setBuilderRegionPaymentDate(basic::Date::fromParts(2007, 2, 15));
    builder.setPeriodDates(0, basic::Date::fromParts(2007, 1, 1));
    builder.setPeriodDates(1, basic::Date::fromParts(2007, 1, 31));
    builder.setBuilderRegionPaymentAmt(basic::Currency::fromDouble(1250.5));
    builder.setBuilderRegionPaymentGrossAmt(basic::Currency::fromDouble(1250.5));
    // noted starts as a copy of builder, so its update carries the same region, dates and amounts;
    // an ID of -1 is still sent as written.
    Texts<clsBuilderRegionPayment> noted = builder;
    noted.setBuilderRegionPaymentNote("it's");
    noted.setBuilderRegionPaymentID(-1);
    // A fresh allowance record sends the builder payment procedure with every default: region 0,
    // amounts 0 and each unset date as '30-Dec-1899'.
    Texts<clsAllowancePayment> allowance;
    Texts<clsBuilderRegionPaymentAdjust> badj;
    badj.setAdjAmt(basic::Currency::fromDouble(-25));
    badj.setRebateAmountType(2);
    badj.setAdjDate(basic::Date::fromParts(2007, 3, 1));
    badj.setBuilderRegionPaymentID(9021);
    // The builder name appears in none of this adjustment's statements below.
    badj.setBuilderName("never sent");
    Texts<clsBuilderRegionPaymentAdjust> badjStored = badj;
    badjStored.setBuilderRegionPaymentAdjID(33);
    badjStored.setAdjNote("it's");
    badjStored.setBuilderID(512);
    Texts<clsRetailerRegionPaymentAdjust> radj;
    radj.setAdjAmt(basic::Currency::fromDouble(40));
    radj.setRebateAmountType(3);
    // For the retailer adjustment an empty note Variant goes out as Null rather than '', unlike
    // the builder records' empty notes.
    radj.setAdjNote(Variant(""));
    radj.setAdjDate(basic::Date::fromParts(2009, 3, 31));
    // A payment ID holding letters goes out as Null in the insert.
    radj.setRetailerRegionPaymentID(Variant("letters"));
    Texts<clsRetailerRegionPaymentAdjust> radjStored = radj;
    // updateSQL and deleteSQL build their text with an ID of 0 as readily as with any other.
    radjStored.setRetailerRegionPaymentAdjID(0);
    radjStored.setRetailerRegionPaymentID(Variant(57));
    radjStored.setAdjNote(Variant("O'Neil"));
    radjStored.setRetailerID(812);

    // Each case pairs the text a record built with the text expected of it.
    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {builder.insertSQL(), "exec BuilderRegionPaymentAddRow 512,'15-Feb-2007','01-Jan-2007','31-Jan-2007',1250.5,1250.5,'',0"},
        {noted.updateSQL(),
         "exec BuilderRegionPaymentUpdateRow -1,512,'15-Feb-2007','01-Jan-2007','31-Jan-2007',1250.5,1250.5,'it''s'"},
        {noted.deleteSQL(), "exec BuilderRegionPaymentDeleteRow -1"},
        {allowance.insertSQL(),
         "exec BuilderRegionPaymentAddRow 0,'30-Dec-1899','30-Dec-1899','30-Dec-1899',0,0,'',0"},
        {badj.insertSQL(), "exec BuilderRegionPaymentAdjustAddRow -25,2,'','01-Mar-2007',9021,0"},
        {badjStored.updateSQL(), "exec BuilderRegionPaymentAdjustUpdateRow 33,-25,2,'it''s','01-Mar-2007',9021,512"},
        {badjStored.deleteSQL(), "exec BuilderRegionPaymentAdjustDeleteRow 33"},
        {radj.insertSQL(), "exec RetailerRegionPaymentAdjustAddRow 40,3,Null,'31-Mar-2009',Null,0"},
        {radjStored.updateSQL(), "exec RetailerRegionPaymentAdjustUpdateRow 0,40,3,'O''Neil','31-Mar-2009',57,812"},
        {radjStored.deleteSQL(), "exec RetailerRegionPaymentAdjustDeleteRow 0"},
    };
    // EXPECT_EQ per case, so one wrong statement does not hide the others.
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    // The allowance record builds the same statements as a builder payment but reports its own
    // type name.
    EXPECT_EQ(allowance.typeName(), "clsAllowancePayment");

    // The period: index 0 and 1 only, error 9 untagged, nothing changed.
    for (int bad : {2, -1}) {
        // Indexes 2 and -1 fall outside 0..1, and reading with either raises SubscriptOutOfRange.
        EXPECT_EQ(errorOf([&] { builder.PeriodDates(bad); }).number(), basic::err::SubscriptOutOfRange);
        auto e = errorOf([&] { builder.setPeriodDates(bad, basic::Date(0.0)); });
        EXPECT_EQ(e.number(), basic::err::SubscriptOutOfRange);
        // The setter's error source is the bare "Ledgra", with no bracketed method tag.
        EXPECT_EQ(e.source(), "Ledgra");
    }
    // The failed writes left the period's end date as it was set earlier.
    EXPECT_EQ(builder.PeriodDates(1), basic::Date::fromParts(2007, 1, 31));
}

// Saves, reloads, clears and deletes retailer adjustments and builder payments against the
// database, then checks error tags and DeleteRow's result when statements fail.
TEST_F(PaymentRecordsTest, RecordsWriteAndReadTheirRows) {
    // Retailer adjustment: the amount type is RebateAmountTypeID, the retailer RetailerRegionID.
    run("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc) VALUES (3, 'Base')");
    auto radj = bound<clsRetailerRegionPaymentAdjust>();
    radj->setAdjAmt(basic::Currency::fromDouble(40));
    radj->setRebateAmountType(3);
    radj->setRetailerID(812);
    radj->setRetailerRegionPaymentID(Variant(57));
    // The first AddRow inserts and returns the new ID.
    int32_t id = radj->AddRow();
    ASSERT_GT(id, 0);
    radj->setAdjNote(Variant("late"));
    // A second AddRow on a record that already has its ID returns that same ID and saves the new
    // note. The single DeleteRow below empties the table, so no second row was added.
    EXPECT_EQ(radj->AddRow(), id);
    auto rread = loaded<clsRetailerRegionPaymentAdjust>("SELECT * FROM RetailerRegionPaymentAdjust");
    EXPECT_EQ(rread->RebateAmountType(), 3);
    EXPECT_EQ(rread->RetailerID(), 812);
    EXPECT_EQ(rread->AdjNote(), Variant("late"));
    // The payment ID comes back as a 32-bit integer Variant.
    EXPECT_EQ(rread->RetailerRegionPaymentID(), Variant(int32_t{57}));
    // Clear sets the Variant fields back to Null, not to empty strings or 0.
    rread->Clear();
    EXPECT_TRUE(rread->AdjNote().isNull());
    EXPECT_TRUE(rread->RetailerRegionPaymentID().isNull());
    EXPECT_TRUE(radj->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust"), 0);

    // Builder payment and adjustment.
    auto pay = bound<clsBuilderRegionPayment>();
    pay->setBuilderRegionID(512);
    pay->setBuilderRegionPaymentAmt(basic::Currency::fromDouble(1250.5));
    pay->setPeriodDates(1, basic::Date::fromParts(2007, 1, 31));
    // With the ID still 0, UpdateRow inserts and stores the new ID on the record, which the next
    // line reads.
    pay->UpdateRow();   // ID 0: inserts
    const int32_t pid = pay->BuilderRegionPaymentID();
    ASSERT_GT(pid, 0);
    pay->setBuilderRegionPaymentNote("it's");
    // Now that the ID is set, this UpdateRow rewrites the same row with the note.
    pay->UpdateRow();
    auto read = loaded<clsBuilderRegionPayment>("SELECT * FROM BuilderRegionPayment");
    EXPECT_EQ(read->BuilderRegionPaymentNote(), "it's");
    EXPECT_EQ(read->PeriodDates(1), basic::Date::fromParts(2007, 1, 31));
    EXPECT_EQ(read->BuilderRegionPaymentAmt(), basic::Currency::fromDouble(1250.5));
    // Clear resets the period dates to Date(0.0) but leaves the dirty flag as it was.
    read->setIsDirty(true);
    read->Clear();
    EXPECT_EQ(read->PeriodDates(1), basic::Date(0.0));
    EXPECT_TRUE(read->IsDirty());
    // A Null note fails the read after the fields before it were filled.
    clsBuilderRegionPayment partial;
    auto e = errorOf([&] {
        partial.PopulateFromRow(row("SELECT BuilderRegionPaymentID, BuilderRegionID, BuilderRegionPaymentDate, "
                                    "BuilderRegionPaymentAmt, BuilderRegionPaymentGrossAmt, NULL AS BuilderRegionPaymentNote "
                                    "FROM BuilderRegionPayment")->Fields(),
                                cs);
    });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    // startsWith is used because more text may follow the method's tag in the source.
    EXPECT_TRUE(startsWith(e.source(), "[BuilderRegionPayment.PopulateFromRow]")) << e.source();
    // The ID taken before the failure stays on the record; PopulateFromRow does not undo the
    // fields it already set.
    EXPECT_EQ(partial.BuilderRegionPaymentID(), pid);

    auto badj = bound<clsBuilderRegionPaymentAdjust>();
    badj->setBuilderRegionPaymentID(pid);
    badj->setRebateAmountType(2);
    badj->setBuilderName("Acme");
    badj->AddRow();
    auto bread = loaded<clsBuilderRegionPaymentAdjust>("SELECT * FROM BuilderRegionPaymentAdjust");
    EXPECT_EQ(bread->RebateAmountType(), 2);
    // A note that was never set is stored and read back as an empty string, not Null.
    EXPECT_EQ(bread->AdjNote(), "");
    EXPECT_EQ(bread->BuilderName(), "");   // never read from a row
    EXPECT_EQ(badj->BuilderName(), "Acme");

    // Tags: Clear in front of the description, the rest in front of the source.
    RecordingRunner sent;
    // Statements starting with this text fail from here on. That covers both the payment
    // procedures and the payment-adjustment procedures.
    sent.failWhen("exec BuilderRegionPayment");
    // pay already has an ID, so AddRow hands the save to UpdateRow. Each method puts its tag in
    // front as the error passes out, so AddRow's tag comes first.
    EXPECT_TRUE(startsWith(errorOf([&] { pay->AddRow(); }).source(), "[BuilderRegionPayment.AddRow][BuilderRegionPayment.UpdateRow]"));
    // A fresh adjustment has ID 0, so the order flips: UpdateRow passes the insert on to AddRow.
    EXPECT_TRUE(startsWith(errorOf([&] { bound<clsBuilderRegionPaymentAdjust>()->UpdateRow(); }).source(),
                           "[BuilderRegionPaymentAdjust.UpdateRow][BuilderRegionPaymentAdjust.AddRow]"));
    // DeleteRow reports the failed statement by returning false rather than raising.
    EXPECT_FALSE(pay->DeleteRow());
    EXPECT_FALSE(badj->DeleteRow());
}

TEST_F(PaymentRecordsTest, AChainOfAdjustmentsWalksInSavingOrder) {
    std::shared_ptr<clsBuilderRegionPaymentAdjust> head, last;
    for (int i = 1; i <= 3; ++i) {
        auto a = bound<clsBuilderRegionPaymentAdjust>();
        a->setAdjAmt(basic::Currency::fromInt(i));
        a->AddRow();
        // The first record becomes the head, and each later one is hung on the previous tail, so
        // the walk order matches the loop order.
        if (!head) head = a;
        else last->setNextAdjustment(a);
        last = a;
    }
    std::vector<int> walked;
    // The walk stops when NextAdjustment returns null; the amounts 1, 2, 3 show the order.
    for (auto a = head; a; a = a->NextAdjustment()) walked.push_back(static_cast<int>(a->AdjAmt().toDouble()));
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(head->HasNext());
    EXPECT_FALSE(last->HasNext());
    // Clear on the middle adjustment empties its fields but keeps its link to the third.
    head->NextAdjustment()->Clear();
    EXPECT_TRUE(head->NextAdjustment()->HasNext());
    // Setting the link to null cuts the chain at the head.
    head->setNextAdjustment(nullptr);
    EXPECT_FALSE(head->HasNext());
}

// AddTransRow writes one breakdown line straight into RebatePaymentTrans with an INSERT whose
// values are written into the statement text.
TEST_F(PaymentRecordsTest, BreakdownLinesGoThroughTheProgramGateway) {
    // Tier 31 of program 14 has base type 2. The first call below passes 0 as its base type, and
    // the statement carries this 2 instead.
    run("INSERT INTO RebateTieredAmt (TierID, RebateProgramID, RebateBaseTypeID) VALUES (31, 14, 2)");
    clsDB gateway;
    gateway.setConnection(cs);
    ProgramGateway program(gateway);
    auto pay = bound<clsBuilderRegionPayment>();
    RecordingRunner sent;
    // Matched against the column list below, the arguments are: program 14, base value 20000,
    // payment 1250.5, region 512, tier 31 and sales 0. They go on with an empty subtotal sent as
    // 0, an empty note sent as Null, region type 'B', region payment 9021 and base type 0.
    EXPECT_EQ(pay->AddTransRow(14, basic::Currency::fromInt(20000), basic::Currency::fromDouble(1250.5), 512, 31, 0, {}, "",
                               "B", 9021, 0),
              1);
    EXPECT_EQ(sent.last(),
              "INSERT INTO RebatePaymentTrans (RebateProgramID, RebateBaseValue, RebatePaymentAmt, RegionID, RebateTierID, "
              "SalesID, PaymentSubtotal, Notes, RegionTypeCode, RegionPaymentID, RebateBaseTypeID)VALUES (14, 20000, "
              "1250.5, 512, 31, 0, 0, Null, 'B', 9021, 2)");
    // A question mark inside a note is the note's own.
    sent.clear();
    // A nonzero base type of 5 is sent as given, not looked up from the tier.
    pay->AddTransRow(14, {}, {}, 512, 31, 0, {}, "Paid?", "B", 9021, 5);
    // The ? stays inside the quoted note and is not taken as a placeholder.
    EXPECT_NE(sent.last().find("'Paid?', 'B', 9021, 5)"), std::string::npos) << sent.last();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans WHERE Notes = 'Paid?' AND RegionTypeCode = 'B' AND "
                    "RegionPaymentID = 9021 AND RebateBaseTypeID = 5"),
              1);
    EXPECT_EQ(pay->BuilderRegionPaymentID(), 0);   // the record's own fields are not touched
    run("ALTER TABLE RebatePaymentTrans RENAME TO Elsewhere");
    // With the table renamed the insert fails, and the error source carries the record's tag in
    // front of the executor's.
    EXPECT_TRUE(startsWith(errorOf([&] { pay->AddTransRow(14, {}, {}, 512, 31, 0, {}, "", "B", 9021, 5); }).source(),
                           "[BuilderRegionPayment.AddTransRow][SQLExec.ExecSQL]"));
}

// Deletes a builder payment that has an adjustment, a mill allocation with its own adjustment,
// breakdown lines with three region codes and a linked actual. The first attempt runs while a
// check request names the payment; the second runs after that request is gone.
TEST_F(PaymentRecordsTest, PaymentsDeleteWithWhatHangsOnThem) {
    auto pay = bound<clsBuilderRegionPayment>();
    pay->setBuilderRegionID(512);
    const std::string id = std::to_string(pay->AddRow());
    run("INSERT INTO BuilderRegionPaymentAdjust (BuilderRegionPaymentID, AdjAmt) VALUES (" + id + ", 5)");
    run("INSERT INTO BuilderMillAllocPayment (BuilderMillAllocPaymentID, BuilderRegionPaymentID, MillID) VALUES (70, " + id + ", 0)");
    run("INSERT INTO BuilderMillAllocAdjust (BuilderMillAllocPaymentID, AdjAmt) VALUES (70, 1)");
    run("INSERT INTO RebatePaymentTrans (RegionPaymentID, RegionTypeCode) VALUES (" + id + ", 'B')");
    run("INSERT INTO RebatePaymentTrans (RegionPaymentID, RegionTypeCode) VALUES (" + id + ", NULL)");
    run("INSERT INTO RebatePaymentTrans (RegionPaymentID, RegionTypeCode) VALUES (" + id + ", 'R')");   // a retailer's
    run("INSERT INTO BuilderActual (BuilderRegionID, BuilderRegionPaymentID) VALUES (512, " + id + ")");

    // Named by a check request: nothing goes, 0 rows, false.
    run("INSERT INTO CheckRequests (BuilderRegionPaymentID, StatusApproved) VALUES (" + id + ", 1)");
    // Run directly, the procedure affects no rows while the check request exists.
    EXPECT_EQ(datatest::run(cs, "exec BuilderRegionPaymentDeleteRow " + id), 0);
    // DeleteRow returns false in the same case, without raising.
    EXPECT_FALSE(pay->DeleteRow());   // the record says so too
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 1);
    // The mill allocation's adjustment, two links away, is untouched as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderMillAllocAdjust"), 1);
    run("DELETE FROM CheckRequests");

    // With the check request gone, the payment, its adjustments, its mill allocations and their
    // adjustments are all removed.
    EXPECT_TRUE(pay->DeleteRow());
    for (const char* table : {"BuilderRegionPayment", "BuilderRegionPaymentAdjust", "BuilderMillAllocPayment",
                              "BuilderMillAllocAdjust"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    // The line coded 'R' survives the delete.
    EXPECT_EQ(text("SELECT RegionTypeCode FROM RebatePaymentTrans"), "R");
    // The actual row is kept, with its payment link set to NULL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderActual WHERE BuilderRegionPaymentID IS NULL"), 1);
    // A second delete of the same ID finds nothing and affects no rows.
    EXPECT_EQ(datatest::run(cs, "exec BuilderRegionPaymentDeleteRow " + id), 0);
}

// Each payment and adjustment record saved with awkward values, loaded back from its row, and
// compared field by field; then saved again through UpdateRow and compared once more.
TEST_F(PaymentRecordsTest, AwkwardValuesSurviveASaveAndALoad) {
    using basic::Currency;
    const basic::Date day = basic::Date::fromParts(2011, 2, 28), start = basic::Date::fromParts(2011, 1, 1),
                      end = basic::Date::fromParts(2011, 3, 31);
    struct Case { Currency amount; std::string note; };
    const Case cases[] = {
        {Currency::fromRaw(1), "O'Brien's 'quoted'"},             // 0.0001
        {Currency::fromRaw(-123456789), "; DROP TABLE Mill --"},   // -12345.6789
        {Currency::fromRaw(99999999999999), "?"},                  // 9,999,999,999.9999
        {Currency(), ""},
    };
    // Retailer-side adjustment notes may come back Null, since an empty note Variant is sent as
    // Null, so Null is compared as "".
    auto noteText = [](const Variant& v) { return v.isNull() ? std::string() : basic::CStr(v); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // The negated amount feeds the builder gross amount and both mill allocation adjustments,
        // so each case also covers the opposite sign; for the zero case it stays 0.
        const Currency other = Currency::fromRaw(-c.amount.raw());
        {
            auto r = bound<clsRetailerRegionPayment>();
            r->setRetailerRegionPaymentDate(day);
            r->setPeriodDates(0, start);
            r->setPeriodDates(1, end);
            r->setRetailerRegionPaymentAmt(c.amount);
            r->setRetailerRegionPaymentNote(c.note);
            // A negative region ID is stored and read back as given.
            r->setRetailerRegionID(-7);
            for (int save = 0; save < 2; ++save) {
                // The first pass inserts. The second saves again through UpdateRow from the record
                // just loaded, because r is replaced by the loaded copy at the end of each pass.
                if (save) r->UpdateRow(); else ASSERT_GT(r->AddRow(), 0);
                auto b = loaded<clsRetailerRegionPayment>("SELECT * FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = " +
                                                          std::to_string(r->RetailerRegionPaymentID()));
                EXPECT_EQ(b->RetailerRegionPaymentDate(), day);
                EXPECT_EQ(b->PeriodDates(0), start);
                EXPECT_EQ(b->PeriodDates(1), end);
                EXPECT_EQ(b->RetailerRegionPaymentAmt(), c.amount);
                EXPECT_EQ(b->RetailerRegionPaymentNote(), c.note);
                EXPECT_EQ(b->RetailerRegionID(), -7);
                r = b;
            }
        }
        {
            auto a = bound<clsRetailerRegionPaymentAdjust>();
            a->setAdjAmt(c.amount);
            // A negative amount type is accepted and stored as given.
            a->setRebateAmountType(-3);
            a->setAdjNote(Variant(c.note));
            a->setAdjDate(day);
            a->setRetailerRegionPaymentID(Variant(int32_t{41}));
            a->setRetailerID(812);
            for (int save = 0; save < 2; ++save) {
                if (save) a->UpdateRow(); else ASSERT_GT(a->AddRow(), 0);
                auto b = loaded<clsRetailerRegionPaymentAdjust>(
                    "SELECT * FROM RetailerRegionPaymentAdjust WHERE RetailerRegionPaymentAdjID = " +
                    std::to_string(a->RetailerRegionPaymentAdjID()));
                EXPECT_EQ(b->AdjAmt(), c.amount);
                EXPECT_EQ(b->RebateAmountType(), -3);
                EXPECT_EQ(noteText(b->AdjNote()), c.note);
                EXPECT_EQ(b->AdjDate(), day);
                // The stored payment ID is a Variant, so it is turned into a long before comparing
                // with 41.
                EXPECT_EQ(basic::CLng(b->RetailerRegionPaymentID()), 41);
                EXPECT_EQ(b->RetailerID(), 812);
                a = b;
            }
        }
        {
            auto p = bound<clsBuilderRegionPayment>();
            p->setBuilderRegionID(512);
            p->setBuilderRegionPaymentDate(day);
            p->setPeriodDates(0, start);
            p->setPeriodDates(1, end);
            p->setBuilderRegionPaymentAmt(c.amount);
            // Giving the gross amount the negated value keeps the two amount fields
            // distinguishable in the comparison.
            p->setBuilderRegionPaymentGrossAmt(other);
            p->setBuilderRegionPaymentNote(c.note);
            for (int save = 0; save < 2; ++save) {
                if (save) p->UpdateRow(); else ASSERT_GT(p->AddRow(), 0);
                auto b = loaded<clsBuilderRegionPayment>("SELECT * FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = " +
                                                         std::to_string(p->BuilderRegionPaymentID()));
                EXPECT_EQ(b->BuilderRegionID(), 512);
                EXPECT_EQ(b->BuilderRegionPaymentDate(), day);
                EXPECT_EQ(b->PeriodDates(0), start);
                EXPECT_EQ(b->PeriodDates(1), end);
                EXPECT_EQ(b->BuilderRegionPaymentAmt(), c.amount);
                EXPECT_EQ(b->BuilderRegionPaymentGrossAmt(), other);
                EXPECT_EQ(b->BuilderRegionPaymentNote(), c.note);
                p = b;
            }
        }
        {
            auto a = bound<clsBuilderRegionPaymentAdjust>();
            a->setAdjAmt(c.amount);
            a->setRebateAmountType(4);
            a->setAdjNote(c.note);
            a->setAdjDate(day);
            a->setBuilderRegionPaymentID(9021);
            // A negative builder ID round-trips unchanged.
            a->setBuilderID(-512);
            for (int save = 0; save < 2; ++save) {
                if (save) a->UpdateRow(); else ASSERT_GT(a->AddRow(), 0);
                auto b = loaded<clsBuilderRegionPaymentAdjust>(
                    "SELECT * FROM BuilderRegionPaymentAdjust WHERE BuilderRegionPaymentAdjID = " +
                    std::to_string(a->BuilderRegionPaymentAdjID()));
                EXPECT_EQ(b->AdjAmt(), c.amount);
                EXPECT_EQ(b->RebateAmountType(), 4);
                EXPECT_EQ(b->AdjNote(), c.note);
                EXPECT_EQ(b->AdjDate(), day);
                EXPECT_EQ(b->BuilderRegionPaymentID(), 9021);
                EXPECT_EQ(b->BuilderID(), -512);
                a = b;
            }
        }
        {
            auto m = bound<clsRetailMillAllocPayment>();
            m->setRebateDate(day);
            m->setRebateAmt(c.amount);
            m->setRebateAmountType(6);
            // The retail allocation takes its mill as a Variant, while the builder allocation
            // below takes a plain integer.
            m->setMillID(Variant(int32_t{3}));
            m->setRetailerRegionPaymentID(41);
            m->setRetailerID(812);
            for (int save = 0; save < 2; ++save) {
                if (save) m->UpdateRow(); else ASSERT_GT(m->AddRow(), 0);
                auto b = loaded<clsRetailMillAllocPayment>("SELECT * FROM RetailMillAllocPayment WHERE RetailMillAllocPaymentID = " +
                                                           std::to_string(m->RetailMillAllocPaymentID()));
                EXPECT_EQ(b->RebateDate(), day);
                EXPECT_EQ(b->RebateAmt(), c.amount);
                EXPECT_EQ(b->RebateAmountType(), 6);
                EXPECT_EQ(basic::CLng(b->MillID()), 3);
                EXPECT_EQ(b->RetailerRegionPaymentID(), 41);
                EXPECT_EQ(b->RetailerID(), 812);
                m = b;
            }
            auto a = bound<clsRetailMillAllocAdjust>();
            a->setAdjAmt(other);
            a->setAdjNote(Variant(c.note));
            a->setAdjDate(day);
            // By now m is the loaded copy, so the adjustment points at the allocation's ID as
            // stored.
            a->setRetailMillAllocPaymentID(Variant(m->RetailMillAllocPaymentID()));
            a->setRebateAmountTypeID(Variant(int32_t{6}));
            for (int save = 0; save < 2; ++save) {
                if (save) a->UpdateRow(); else ASSERT_GT(a->AddRow(), 0);
                auto b = loaded<clsRetailMillAllocAdjust>("SELECT * FROM RetailMillAllocAdjust WHERE RetailMillAllocAdjID = " +
                                                          std::to_string(a->RetailMillAllocAdjID()));
                EXPECT_EQ(b->AdjAmt(), other);
                EXPECT_EQ(noteText(b->AdjNote()), c.note);
                EXPECT_EQ(b->AdjDate(), day);
                // The stored link is a Variant, converted before comparing with the allocation's
                // ID.
                EXPECT_EQ(basic::CLng(b->RetailMillAllocPaymentID()), m->RetailMillAllocPaymentID());
                EXPECT_EQ(basic::CLng(b->RebateAmountTypeID()), 6);
                a = b;
            }
        }
        {
            auto m = bound<clsBuilderMillAllocPayment>();
            m->setRebateDate(day);
            m->setRebateAmt(c.amount);
            m->setRebateAmountType(6);
            m->setMillID(3);
            m->setBuilderRegionPaymentID(9021);
            m->setBuilderID(512);
            for (int save = 0; save < 2; ++save) {
                if (save) m->UpdateRow(); else ASSERT_GT(m->AddRow(), 0);
                auto b = loaded<clsBuilderMillAllocPayment>(
                    "SELECT * FROM BuilderMillAllocPayment WHERE BuilderMillAllocPaymentID = " +
                    std::to_string(m->BuilderMillAllocPaymentID()));
                EXPECT_EQ(b->RebateDate(), day);
                EXPECT_EQ(b->RebateAmt(), c.amount);
                EXPECT_EQ(b->RebateAmountType(), 6);
                EXPECT_EQ(b->MillID(), 3);
                EXPECT_EQ(b->BuilderRegionPaymentID(), 9021);
                EXPECT_EQ(b->BuilderID(), 512);
                m = b;
            }
            auto a = bound<clsBuilderMillAllocAdjust>();
            a->setAdjAmt(other);
            a->setAdjNote(c.note);
            a->setAdjDate(day);
            // As with the retail side, the adjustment links to the builder allocation's ID as
            // stored.
            a->setBuilderMillAllocPaymentID(Variant(m->BuilderMillAllocPaymentID()));
            for (int save = 0; save < 2; ++save) {
                if (save) a->UpdateRow(); else ASSERT_GT(a->AddRow(), 0);
                auto b = loaded<clsBuilderMillAllocAdjust>("SELECT * FROM BuilderMillAllocAdjust WHERE BuilderMillAllocAdjID = " +
                                                           std::to_string(a->BuilderMillAllocAdjID()));
                EXPECT_EQ(b->AdjAmt(), other);
                EXPECT_EQ(b->AdjNote(), c.note);
                EXPECT_EQ(b->AdjDate(), day);
                EXPECT_EQ(basic::CLng(b->BuilderMillAllocPaymentID()), m->BuilderMillAllocPaymentID());
                a = b;
            }
        }
    }
}
