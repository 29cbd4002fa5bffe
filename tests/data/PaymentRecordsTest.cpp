// The payment records: retailer payment adjustments, builder payments with their breakdown
// lines and adjustments (and the allowance twin), and what their delete procedures remove.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsBuilderRegionPayment.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"

using namespace datatest;
using basic::Variant;

class PaymentRecordsTest : public RecordTest {};

TEST_F(PaymentRecordsTest, StatementsAreBuiltAsWritten) {
    Texts<clsBuilderRegionPayment> builder;
    builder.setBuilderRegionID(512);
    builder.setBuilderRegionPaymentDate(basic::Date::fromParts(2007, 2, 15));
    builder.setPeriodDates(0, basic::Date::fromParts(2007, 1, 1));
    builder.setPeriodDates(1, basic::Date::fromParts(2007, 1, 31));
    builder.setBuilderRegionPaymentAmt(basic::Currency::fromDouble(1250.5));
    builder.setBuilderRegionPaymentGrossAmt(basic::Currency::fromDouble(1250.5));
    Texts<clsBuilderRegionPayment> noted = builder;
    noted.setBuilderRegionPaymentNote("it's");
    noted.setBuilderRegionPaymentID(-1);
    Texts<clsAllowancePayment> allowance;
    Texts<clsBuilderRegionPaymentAdjust> badj;
    badj.setAdjAmt(basic::Currency::fromDouble(-25));
    badj.setRebateAmountType(2);
    badj.setAdjDate(basic::Date::fromParts(2007, 3, 1));
    badj.setBuilderRegionPaymentID(9021);
    badj.setBuilderName("never sent");
    Texts<clsBuilderRegionPaymentAdjust> badjStored = badj;
    badjStored.setBuilderRegionPaymentAdjID(33);
    badjStored.setAdjNote("it's");
    badjStored.setBuilderID(512);
    Texts<clsRetailerRegionPaymentAdjust> radj;
    radj.setAdjAmt(basic::Currency::fromDouble(40));
    radj.setRebateAmountType(3);
    radj.setAdjNote(Variant(""));
    radj.setAdjDate(basic::Date::fromParts(2009, 3, 31));
    radj.setRetailerRegionPaymentID(Variant("letters"));
    Texts<clsRetailerRegionPaymentAdjust> radjStored = radj;
    radjStored.setRetailerRegionPaymentAdjID(0);
    radjStored.setRetailerRegionPaymentID(Variant(57));
    radjStored.setAdjNote(Variant("O'Neil"));
    radjStored.setRetailerID(812);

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
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    EXPECT_EQ(allowance.typeName(), "clsAllowancePayment");

    // The period: index 0 and 1 only, error 9 untagged, nothing changed.
    for (int bad : {2, -1}) {
        EXPECT_EQ(errorOf([&] { builder.PeriodDates(bad); }).number(), basic::err::SubscriptOutOfRange);
        auto e = errorOf([&] { builder.setPeriodDates(bad, basic::Date(0.0)); });
        EXPECT_EQ(e.number(), basic::err::SubscriptOutOfRange);
        EXPECT_EQ(e.source(), "Ledgra");
    }
    EXPECT_EQ(builder.PeriodDates(1), basic::Date::fromParts(2007, 1, 31));
}

TEST_F(PaymentRecordsTest, RecordsWriteAndReadTheirRows) {
    // Retailer adjustment: the amount type is RebateAmountTypeID, the retailer RetailerRegionID.
    run("INSERT INTO RetailRebateType (RetailRebateTypeID, RetailRebateTypeDesc) VALUES (3, 'Base')");
    auto radj = bound<clsRetailerRegionPaymentAdjust>();
    radj->setAdjAmt(basic::Currency::fromDouble(40));
    radj->setRebateAmountType(3);
    radj->setRetailerID(812);
    radj->setRetailerRegionPaymentID(Variant(57));
    int32_t id = radj->AddRow();
    ASSERT_GT(id, 0);
    radj->setAdjNote(Variant("late"));
    EXPECT_EQ(radj->AddRow(), id);
    auto rread = loaded<clsRetailerRegionPaymentAdjust>("SELECT * FROM RetailerRegionPaymentAdjust");
    EXPECT_EQ(rread->RebateAmountType(), 3);
    EXPECT_EQ(rread->RetailerID(), 812);
    EXPECT_EQ(rread->AdjNote(), Variant("late"));
    EXPECT_EQ(rread->RetailerRegionPaymentID(), Variant(int32_t{57}));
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
    pay->UpdateRow();   // ID 0: inserts
    const int32_t pid = pay->BuilderRegionPaymentID();
    ASSERT_GT(pid, 0);
    pay->setBuilderRegionPaymentNote("it's");
    pay->UpdateRow();
    auto read = loaded<clsBuilderRegionPayment>("SELECT * FROM BuilderRegionPayment");
    EXPECT_EQ(read->BuilderRegionPaymentNote(), "it's");
    EXPECT_EQ(read->PeriodDates(1), basic::Date::fromParts(2007, 1, 31));
    EXPECT_EQ(read->BuilderRegionPaymentAmt(), basic::Currency::fromDouble(1250.5));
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
    EXPECT_TRUE(startsWith(e.source(), "[BuilderRegionPayment.PopulateFromRow]")) << e.source();
    EXPECT_EQ(partial.BuilderRegionPaymentID(), pid);

    auto badj = bound<clsBuilderRegionPaymentAdjust>();
    badj->setBuilderRegionPaymentID(pid);
    badj->setRebateAmountType(2);
    badj->setBuilderName("Acme");
    badj->AddRow();
    auto bread = loaded<clsBuilderRegionPaymentAdjust>("SELECT * FROM BuilderRegionPaymentAdjust");
    EXPECT_EQ(bread->RebateAmountType(), 2);
    EXPECT_EQ(bread->AdjNote(), "");
    EXPECT_EQ(bread->BuilderName(), "");   // never read from a row
    EXPECT_EQ(badj->BuilderName(), "Acme");

    // Tags: Clear in front of the description, the rest in front of the source.
    RecordingRunner sent;
    sent.failWhen("exec BuilderRegionPayment");
    EXPECT_TRUE(startsWith(errorOf([&] { pay->AddRow(); }).source(), "[BuilderRegionPayment.AddRow][BuilderRegionPayment.UpdateRow]"));
    EXPECT_TRUE(startsWith(errorOf([&] { bound<clsBuilderRegionPaymentAdjust>()->UpdateRow(); }).source(),
                           "[BuilderRegionPaymentAdjust.UpdateRow][BuilderRegionPaymentAdjust.AddRow]"));
    EXPECT_FALSE(pay->DeleteRow());
    EXPECT_FALSE(badj->DeleteRow());
}

TEST_F(PaymentRecordsTest, AChainOfAdjustmentsWalksInSavingOrder) {
    std::shared_ptr<clsBuilderRegionPaymentAdjust> head, last;
    for (int i = 1; i <= 3; ++i) {
        auto a = bound<clsBuilderRegionPaymentAdjust>();
        a->setAdjAmt(basic::Currency::fromInt(i));
        a->AddRow();
        if (!head) head = a;
        else last->setNextAdjustment(a);
        last = a;
    }
    std::vector<int> walked;
    for (auto a = head; a; a = a->NextAdjustment()) walked.push_back(static_cast<int>(a->AdjAmt().toDouble()));
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(head->HasNext());
    EXPECT_FALSE(last->HasNext());
    head->NextAdjustment()->Clear();
    EXPECT_TRUE(head->NextAdjustment()->HasNext());
    head->setNextAdjustment(nullptr);
    EXPECT_FALSE(head->HasNext());
}

TEST_F(PaymentRecordsTest, BreakdownLinesGoThroughTheProgramGateway) {
    run("INSERT INTO RebateTieredAmt (TierID, RebateProgramID, RebateBaseTypeID) VALUES (31, 14, 2)");
    clsDB gateway;
    gateway.setConnection(cs);
    ProgramGateway program(gateway);
    auto pay = bound<clsBuilderRegionPayment>();
    RecordingRunner sent;
    EXPECT_EQ(pay->AddTransRow(14, basic::Currency::fromInt(20000), basic::Currency::fromDouble(1250.5), 512, 31, 0, {}, "",
                               "B", 9021, 0),
              1);
    EXPECT_EQ(sent.last(),
              "INSERT INTO RebatePaymentTrans (RebateProgramID, RebateBaseValue, RebatePaymentAmt, RegionID, RebateTierID, "
              "SalesID, PaymentSubtotal, Notes, RegionTypeCode, RegionPaymentID, RebateBaseTypeID)VALUES (14, 20000, "
              "1250.5, 512, 31, 0, 0, Null, 'B', 9021, 2)");
    // A question mark inside a note is the note's own.
    sent.clear();
    pay->AddTransRow(14, {}, {}, 512, 31, 0, {}, "Paid?", "B", 9021, 5);
    EXPECT_NE(sent.last().find("'Paid?', 'B', 9021, 5)"), std::string::npos) << sent.last();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans WHERE Notes = 'Paid?' AND RegionTypeCode = 'B' AND "
                    "RegionPaymentID = 9021 AND RebateBaseTypeID = 5"),
              1);
    EXPECT_EQ(pay->BuilderRegionPaymentID(), 0);   // the record's own fields are not touched
    run("ALTER TABLE RebatePaymentTrans RENAME TO Elsewhere");
    EXPECT_TRUE(startsWith(errorOf([&] { pay->AddTransRow(14, {}, {}, 512, 31, 0, {}, "", "B", 9021, 5); }).source(),
                           "[BuilderRegionPayment.AddTransRow][SQLExec.ExecSQL]"));
}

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
    run("INSERT INTO CheckRequests (BuilderRegionPaymentID) VALUES (" + id + ")");
    EXPECT_EQ(datatest::run(cs, "exec BuilderRegionPaymentDeleteRow " + id), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderMillAllocAdjust"), 1);
    run("DELETE FROM CheckRequests");

    EXPECT_TRUE(pay->DeleteRow());
    for (const char* table : {"BuilderRegionPayment", "BuilderRegionPaymentAdjust", "BuilderMillAllocPayment",
                              "BuilderMillAllocAdjust"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    EXPECT_EQ(text("SELECT RegionTypeCode FROM RebatePaymentTrans"), "R");
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderActual WHERE BuilderRegionPaymentID IS NULL"), 1);
    EXPECT_EQ(datatest::run(cs, "exec BuilderRegionPaymentDeleteRow " + id), 0);
}
