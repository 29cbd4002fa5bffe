/*
 * Checks record classes against the test's database: mills and products written with inline SQL,
 * and coefficients, payments and rebate information written through stored procedures. Each record
 * is bound to the fixture's connection, written with AddRow, UpdateRow or DeleteRow, and read back
 * through count, scalar or row, often into a fresh record via PopulateFromRow. The statements
 * records build are also compared as text through Texts, with no database. Failures are checked by
 * error number and by the bracketed source tags a record puts before the tags of the layer below.
 * Payment detail lines need a program gateway, installed for one test with ProgramGateway.
 */
#include "RecordFixture.h"
#include "data/clsDB.h"
#include "data/clsMill.h"
#include "data/clsProduct.h"
#include "data/clsRetailerRegionCoefficient.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionRebateInfo.h"

using namespace datatest;
using basic::Variant;

TEST_F(RecordTest, MillInsertsUpdatesAndDeletesInline) {
    auto mill = bound<clsMill>();
    // The apostrophe checks that the insert doubles it.
    mill->setMillName("O'Brien Mill");
    int32_t id = mill->AddRow();
    ASSERT_GT(id, 0);
    // AddRow also leaves the new ID in the record.
    EXPECT_EQ(mill->MillID(), id);
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = " + std::to_string(id)).toString(), "O'Brien Mill");
    // AddRow on a stored record updates it and keeps its ID.
    mill->setMillName("Renamed");
    EXPECT_EQ(mill->AddRow(), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill"), 1);
    EXPECT_EQ(scalar("SELECT MillName FROM Mill").toString(), "Renamed");
    // UpdateRow on a new record inserts and leaves the new ID in it.
    auto second = bound<clsMill>();
    // An empty name is stored as empty text, not Null, as the read below expects.
    second->setMillName("");
    second->UpdateRow();
    EXPECT_GT(second->MillID(), id);
    EXPECT_EQ(scalar("SELECT MillName FROM Mill WHERE MillID = " + std::to_string(second->MillID())).toString(), "");

    auto read = bound<clsMill>();
    auto rs = row("SELECT * FROM Mill WHERE MillID = " + std::to_string(id));
    // The record is filled from the stored row, so name and ID must match what AddRow wrote.
    read->PopulateFromRow(rs->Fields(), cs);
    EXPECT_EQ(read->MillName(), "Renamed");
    EXPECT_EQ(read->MillID(), id);

    EXPECT_TRUE(mill->DeleteRow());
    EXPECT_EQ(mill->MillID(), id);   // a delete keeps the fields
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill WHERE MillID = " + std::to_string(id)), 0);
    // Clear resets the ID to 0 and the name to empty text.
    mill->Clear();
    EXPECT_EQ(mill->MillID(), 0);
    EXPECT_EQ(mill->MillName(), "");
}

TEST_F(RecordTest, StyleADeleteReportsFailureAsFalse) {
    auto mill = bound<clsMill>();
    mill->setMillID(1);
    // With the table renamed every statement fails: DeleteRow reports that as false, while
    // UpdateRow and AddRow raise errors.
    run("ALTER TABLE Mill RENAME TO MillElsewhere");
    EXPECT_FALSE(mill->DeleteRow());
    auto e = errorOf([&] { mill->UpdateRow(); });
    // The record's tag comes first, then that of the SQL layer.
    EXPECT_TRUE(startsWith(e.source(), "[Mill.UpdateRow][SQLExec.ExecSQL]")) << e.source();
    mill->setMillID(0);
    // With ID 0, AddRow takes the insert path that returns the new ID, whose tag differs from the
    // update's.
    e = errorOf([&] { mill->AddRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[Mill.AddRow][SQLExec_RunInsertSQLReturnID]")) << e.source();
}

TEST_F(RecordTest, ProductDefaultsKeysAndNulls) {
    clsProduct fresh;
    // A new product is not print-visible, but Clear makes it so: constructor and Clear set
    // different defaults.
    EXPECT_FALSE(fresh.PrintVisible());
    // The key is "K" followed by the ID.
    EXPECT_EQ(fresh.Key(), "K0");
    // The description starts empty and becomes Null after Clear; setting an empty value also gives
    // Null.
    EXPECT_TRUE(fresh.ProductDesc().isEmpty());
    fresh.setIsDirty(true);
    fresh.Clear();
    EXPECT_TRUE(fresh.PrintVisible());
    EXPECT_TRUE(fresh.IsDirty());   // Clear leaves the flag alone
    EXPECT_TRUE(fresh.ProductDesc().isNull());
    fresh.setProductDesc(Variant(""));
    EXPECT_TRUE(fresh.ProductDesc().isNull());
    // The identifier is "#", the ID, ";", the description, "|"; a Null description leaves nothing
    // between ";" and "|".
    EXPECT_EQ(fresh.Identifier(), "#0;|");

    auto product = bound<clsProduct>();
    product->setProductDesc(Variant("Rim's Best"));
    product->setPrintVisible(true);
    int32_t id = product->AddRow();
    ASSERT_GT(id, 0);
    EXPECT_EQ(product->Key(), "K" + std::to_string(id));
    EXPECT_EQ(product->Identifier(), "#" + std::to_string(id) + ";Rim's Best|");
    // True is stored as 1 and the quote in the description is doubled.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Product WHERE PrintVisible = 1 AND ProductDesc = 'Rim''s Best'"), 1);
    product->setPrintVisible(false);
    product->UpdateRow();
    // ProductTypeID is the product's key column.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Product WHERE PrintVisible = 0 AND ProductTypeID = " + std::to_string(id)), 1);

    run("INSERT INTO Product (ProductDesc, PrintVisible) VALUES (NULL, 1)");
    auto rs = row("SELECT * FROM Product WHERE ProductDesc IS NULL");
    clsProduct read;
    read.PopulateFromRow(rs->Fields(), cs);
    EXPECT_TRUE(read.ProductDesc().isNull());   // a variant column keeps its Null
    EXPECT_TRUE(read.PrintVisible());
    // A Null in a typed column fails the read with the record's tag.
    run("UPDATE Product SET PrintVisible = NULL WHERE ProductDesc IS NULL");
    rs = row("SELECT * FROM Product WHERE ProductDesc IS NULL");
    // A Null PrintVisible cannot become a bool, so the read raises InvalidUseOfNull with the
    // record's tag.
    auto e = errorOf([&] { read.PopulateFromRow(rs->Fields(), cs); });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_TRUE(startsWith(e.source(), "[Product.PopulateFromRow]")) << e.source();
}

TEST_F(RecordTest, CoefficientThroughItsProcedures) {
    auto coef = bound<clsRetailerRegionCoefficient>();
    coef->setCoefYear(2009);
    coef->setCoefficient(0.25);
    coef->setRetailerRegionID(7);
    coef->setProductTypeID(2);
    // An ID of -1 counts as not stored, so UpdateRow inserts and puts the new ID in the record.
    coef->setRetailerRegionCoefficientID(-1);   // not stored: UpdateRow inserts
    coef->UpdateRow();
    int32_t id = coef->RetailerRegionCoefficientID();
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT Coefficient FROM RetailerRegionCoefficient WHERE RetailerRegionCoefficientID = " +
                            std::to_string(id)).toDouble(), 0.25);
    coef->setCoefficient(0.5);
    // AddRow on a stored coefficient updates it and returns the same ID.
    EXPECT_EQ(coef->AddRow(), id);
    EXPECT_DOUBLE_EQ(scalar("SELECT Coefficient FROM RetailerRegionCoefficient").toDouble(), 0.5);

    auto rs = row("SELECT * FROM RetailerRegionCoefficient");
    clsRetailerRegionCoefficient read;
    read.PopulateFromRow(rs->Fields(), cs);
    EXPECT_EQ(read.CoefYear(), 2009);
    EXPECT_EQ(read.RetailerRegionCoefficientID(), id);
    EXPECT_EQ(read.ProductTypeID(), 2);

    // Style B: true only when a row went; ID 0 or less sends nothing.
    EXPECT_TRUE(coef->DeleteRow());
    // The row is gone, so a second delete returns false.
    EXPECT_FALSE(coef->DeleteRow());
    clsRetailerRegionCoefficient unbound;   // no connection string: it must not be contacted
    // With ID 0 nothing is sent and true is returned, so the missing connection never matters.
    EXPECT_TRUE(unbound.DeleteRow());
    run("ALTER TABLE RetailerRegionCoefficient RENAME TO Elsewhere");
    auto e = errorOf([&] { coef->DeleteRow(); });
    // A raised delete error uses a different tag form from the mill's, then the SQL layer's.
    EXPECT_TRUE(startsWith(e.source(), "[clsRetailerRegionCoefficient_DeleteRow][SQLExec.ExecSQL]")) << e.source();
}

TEST_F(RecordTest, APaymentKeepsItsFourDecimalsUpToTheLegalBounds) {
    // Raw values carry four decimal places; the two bounds of the 64-bit range check that no
    // digits are lost anywhere in that range.
    const basic::Currency amounts[] = {basic::Currency::fromRaw(1234567891234),      // 123456789.1234
                                       basic::Currency::fromRaw(5497558138879999),   // 549755813887.9999
                                       basic::Currency::fromRaw(INT64_MAX), basic::Currency::fromRaw(INT64_MIN)};
    for (const basic::Currency& amount : amounts) {
        SCOPED_TRACE(amount.toString());
        // Each amount is stored alone, so row() reads back only that amount.
        run("DELETE FROM RetailerRegionPayment");
        auto payment = bound<clsRetailerRegionPayment>();
        payment->setRetailerRegionPaymentAmt(amount);
        payment->setRetailerRegionID(812);
        ASSERT_GT(payment->AddRow(), 0);
        auto rs = row("SELECT * FROM RetailerRegionPayment");
        clsRetailerRegionPayment read;
        read.PopulateFromRow(rs->Fields(), cs);
        EXPECT_EQ(read.RetailerRegionPaymentAmt(), amount) << read.RetailerRegionPaymentAmt().toString();
    }
}

TEST_F(RecordTest, PaymentDefaultsAndProcedures) {
    // The last second of a quarter: a new payment's period is the quarter it is made in.
    basic::Date::setClock([] { return basic::Date::fromParts(2009, 6, 30, 23, 59, 59); });
    const basic::Date today = basic::Date::fromParts(2009, 6, 30);
    const basic::Date quarterStart = basic::Date::fromParts(2009, 4, 1);
    auto payment = bound<clsRetailerRegionPayment>();
    EXPECT_EQ(payment->PeriodDates(0), quarterStart);
    EXPECT_EQ(payment->PeriodDates(1), today);
    // Only indexes 0 and 1 exist; 2 and -1 both raise SubscriptOutOfRange.
    EXPECT_EQ(errorOf([&] { payment->PeriodDates(2); }).number(), basic::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { payment->setPeriodDates(-1, today); }).number(), basic::err::SubscriptOutOfRange);

    // Never given a date or a note: the zero date and Null are stored.
    payment->setRetailerRegionPaymentAmt(basic::Currency::fromDouble(1250.5));
    payment->setRetailerRegionID(812);
    int32_t id = payment->AddRow();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(scalar("SELECT RetailerRegionPaymentNote FROM RetailerRegionPayment").isNull());
    // A payment date never set is stored as the zero date, 1899-12-30.
    EXPECT_EQ(basic::Format(scalar("SELECT RetailerRegionPaymentDate FROM RetailerRegionPayment"), "yyyy-mm-dd"), "1899-12-30");
    EXPECT_EQ(scalar("SELECT PeriodStartDate FROM RetailerRegionPayment").toDate(), quarterStart);

    payment->setRetailerRegionPaymentNote("O'Neil");
    payment->setRetailerRegionPaymentDate(basic::Date::fromParts(2009, 3, 31));
    payment->setPeriodDates(0, basic::Date::fromParts(2009, 1, 1));
    payment->setPeriodDates(1, basic::Date::fromParts(2009, 3, 31));
    // A stored payment is updated by AddRow, which returns its ID.
    EXPECT_EQ(payment->AddRow(), id);   // stored: an update
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 1);
    EXPECT_EQ(scalar("SELECT RetailerRegionPaymentNote FROM RetailerRegionPayment").toString(), "O'Neil");

    auto rs = row("SELECT * FROM RetailerRegionPayment");
    clsRetailerRegionPayment read;
    read.PopulateFromRow(rs->Fields(), cs);
    EXPECT_EQ(read.RetailerRegionPaymentID(), id);
    EXPECT_EQ(read.RetailerRegionPaymentAmt(), basic::Currency::fromDouble(1250.5));
    EXPECT_EQ(read.RetailerRegionPaymentNote(), "O'Neil");
    EXPECT_EQ(read.PeriodDates(0), basic::Date::fromParts(2009, 1, 1));
    EXPECT_EQ(read.PeriodDates(1), basic::Date::fromParts(2009, 3, 31));
    // Clear resets ID and payment date to zero and the period start to the clock's quarter start,
    // but leaves IsDirty.
    read.setIsDirty(true);
    read.Clear();
    EXPECT_EQ(read.RetailerRegionPaymentID(), 0);
    EXPECT_EQ(read.RetailerRegionPaymentDate(), basic::Date(0.0));
    EXPECT_EQ(read.PeriodDates(0), quarterStart);
    EXPECT_TRUE(read.IsDirty());

    // The delete takes the payment's dependants with it and reports the payment row.
    std::string pid = std::to_string(id);
    run("INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, AdjAmt) VALUES (" + pid + ", 5)");
    run("INSERT INTO RetailerRegionPaymentDetail (RetailerRegionPaymentID, RetailerRegionBaseAmt) VALUES (" + pid + ", 5)");
    run("INSERT INTO RetailMillAllocPayment (RetailerRegionPaymentID, MillID, RebateAmt) VALUES (" + pid + ", 1, 5)");
    // RetailMillAllocPaymentID 1 is the allocation row just added, the first in this fresh
    // database, so the delete must also reach rows two levels down.
    run("INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjAmt) VALUES (1, 1)");
    EXPECT_TRUE(payment->DeleteRow());
    for (const char* table : {"RetailerRegionPayment", "RetailerRegionPaymentAdjust", "RetailerRegionPaymentDetail",
                              "RetailMillAllocPayment", "RetailMillAllocAdjust"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    EXPECT_FALSE(payment->DeleteRow());
    payment->setRetailerRegionPaymentID(0);
    // ID 0: nothing is sent and true is returned.
    EXPECT_TRUE(payment->DeleteRow());
}

TEST_F(RecordTest, PaymentNamedByACheckRequestIsNotDeleted) {
    auto payment = bound<clsRetailerRegionPayment>();
    payment->setRetailerRegionID(5);
    int32_t id = payment->AddRow();
    run("INSERT INTO RetailerRegionPaymentAdjust (RetailerRegionPaymentID, AdjAmt) VALUES (" + std::to_string(id) + ", 5)");
    run("INSERT INTO CheckRequests (RetailerRegionPaymentID, StatusPrinted) VALUES (" + std::to_string(id) + ", 1)");
    // Nothing is deleted and no row is reported; the caller is told so without an error.
    EXPECT_EQ(run("exec RetailerRegionPaymentDeleteRow " + std::to_string(id)), 0);
    EXPECT_FALSE(payment->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPaymentAdjust"), 1);
}


TEST_F(RecordTest, RebateInformationAndTheNewestRowOfARegion) {
    clsDB db;
    db.setConnection(cs);
    // A region without rows gets a fresh record that is not yet tied to it.
    auto none = db.GetRetailerRegionRebateInfo(17);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->RetailerRegionRebateInfoID(), 0);
    EXPECT_TRUE(none->RetailerRegionID().isEmpty());

    none->setRebatePercent(0.055);
    none->setRetailerRegionID(Variant("17"));
    // 0.055 shows as "Rebate 5.5%".
    EXPECT_EQ(none->RebateText(), "Rebate 5.5%");
    int32_t id = none->AddRow();
    ASSERT_GT(id, 0);
    none->setRebateTypeAdvanced(true);
    none->UpdateRow();
    // A stored record's AddRow updates and returns the same ID, so one row remains.
    EXPECT_EQ(none->AddRow(), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionRebateInfo"), 1);

    // The older row was created earlier, so the lookup below still returns the record added above.
    run("INSERT INTO RetailerRegionRebateInfo (RetailerRegionID, CreationDate, RebatePercent, RebateTypeAdvanced) "
        "VALUES (17, '2001-01-01', 0.01, 0)");   // older
    auto newest = db.GetRetailerRegionRebateInfo(17);
    EXPECT_EQ(newest->RetailerRegionRebateInfoID(), id);
    EXPECT_DOUBLE_EQ(newest->RebatePercent(), 0.055);
    EXPECT_TRUE(newest->RebateTypeAdvanced());
    // The region set as text "17" reads back as a number.
    EXPECT_EQ(newest->RetailerRegionID(), Variant(int32_t{17}));

    // A region that is no number is stored as Null, and sent as Null.
    auto loose = db.CreateRetailerRegionRebateInfo();
    loose->setRetailerRegionID(Variant("abc"));
    // Text that is not a number sets the region to Null, and Null is stored.
    EXPECT_TRUE(loose->RetailerRegionID().isNull());
    int32_t looseID = loose->AddRow();
    EXPECT_TRUE(scalar("SELECT RetailerRegionID FROM RetailerRegionRebateInfo WHERE RetailerRegionRebateInfoID = " +
                       std::to_string(looseID)).isNull());
    EXPECT_TRUE(loose->DeleteRow());
    loose->Clear();
    EXPECT_TRUE(loose->RetailerRegionID().isNull());
    // Clear gives a Null region and the zero date.
    EXPECT_EQ(loose->CreationDate(), basic::Date(0.0));
}

TEST_F(RecordTest, StatementsAreBuiltAsWritten) {
    const basic::Date paid = basic::Date::fromParts(2009, 3, 31);
    // Texts exposes each record's statement builders, so these cases need no database.
    Texts<clsMill> mill;
    mill.setMillName("O'Brien");
    Texts<clsMill> unnamed;
    Texts<clsProduct> product;
    product.Clear();   // no description, print-visible
    Texts<clsProduct> beams;
    beams.setProductTypeID(7);
    beams.setProductDesc(Variant("Beams"));
    Texts<clsRetailerRegionCoefficient> coef;
    coef.setCoefYear(2009);
    coef.setCoefficient(0.25);
    coef.setRetailerRegionID(7);
    coef.setProductTypeID(2);
    coef.setRetailerRegionCoefficientID(31);
    Texts<clsRetailerRegionCoefficient> unsetCoef;
    Texts<clsRetailerRegionPayment> payment;
    payment.setRetailerRegionPaymentDate(paid);
    payment.setPeriodDates(0, basic::Date::fromParts(2009, 1, 1));
    payment.setPeriodDates(1, paid);
    payment.setRetailerRegionPaymentAmt(basic::Currency::fromDouble(1250.5));
    payment.setRetailerRegionID(812);
    // A copy of the payment, so both share its dates, amount and region.
    Texts<clsRetailerRegionPayment> noted = payment;
    noted.setRetailerRegionPaymentID(57);
    noted.setRetailerRegionPaymentNote("O'Neil");
    Texts<clsRetailerRegionPayment> undated;
    undated.setPeriodDates(0, paid);
    undated.setPeriodDates(1, paid);

    Texts<clsRetailerRegionRebateInfo> info;
    info.setRebatePercent(0.05);
    info.setRetailerRegionID(Variant(int32_t{17}));
    Texts<clsRetailerRegionRebateInfo> loose;
    loose.setRetailerRegionRebateInfoID(9);
    // An empty region goes out as Null; true goes out as -1, false as 0.
    loose.setRetailerRegionID(Variant(""));
    loose.setRebateTypeAdvanced(true);

    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {info.insertSQL(), "exec RetailerRegionRebateInfoAddRow 0.05,17,0"},
        {loose.updateSQL(), "exec RetailerRegionRebateInfoUpdateRow 9,0,Null,-1"},
        {loose.deleteSQL(), "exec RetailerRegionRebateInfoDeleteRow 9"},
        {mill.insertSQL(), "INSERT INTO Mill (MillName) VALUES ('O''Brien')"},
        {unnamed.insertSQL(), "INSERT INTO Mill (MillName) VALUES ('')"},
        {[&] { mill.setMillID(5); return mill.updateSQL(); }(), "UPDATE Mill SET MillName = 'O''Brien' WHERE MillID = 5"},
        {mill.deleteSQL(), "DELETE Mill WHERE MillID = 5"},
        {product.insertSQL(), "INSERT INTO Product (ProductDesc, PrintVisible) VALUES ('', -1)"},
        {beams.updateSQL(), "UPDATE Product SET ProductDesc = 'Beams', PrintVisible = 0 WHERE ProductTypeID = 7"},
        {beams.deleteSQL(), "DELETE Product WHERE ProductTypeID = 7"},
        {coef.insertSQL(), "exec RetailerRegionCoefficientAddRow 2009,0.25,7,2"},
        {coef.updateSQL(), "exec RetailerRegionCoefficientUpdateRow 2009,0.25,7,2,31"},
        {coef.deleteSQL(), "exec RetailerRegionCoefficientDeleteRow 31"},
        {unsetCoef.insertSQL(), "exec RetailerRegionCoefficientAddRow 0,0,0,0"},
        {payment.insertSQL(), "exec RetailerRegionPaymentAddRow '31-Mar-2009','01-Jan-2009','31-Mar-2009',1250.5,Null,812"},
        {noted.updateSQL(),
         "exec RetailerRegionPaymentUpdateRow 57,'31-Mar-2009','01-Jan-2009','31-Mar-2009',1250.5,'O''Neil',812"},
        {noted.deleteSQL(), "exec RetailerRegionPaymentDeleteRow 57"},
        {undated.insertSQL(), "exec RetailerRegionPaymentAddRow '30-Dec-1899','31-Mar-2009','31-Mar-2009',0,Null,0"},
    };
    // Numbers go unquoted, texts quoted with quotes doubled; an unset coefficient sends all zeros,
    // and an undated payment the zero date with amount 0 and region 0.
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
}

TEST_F(RecordTest, PaymentDetailLinesGoThroughTheProgramGateway) {
    clsDB gateway;
    gateway.setConnection(cs);
    run("INSERT INTO RebateTieredAmt (TierID, RebateProgramID, RebateBaseTypeID, Attributes) VALUES (1, 1, 3, 0)");
    // Attributes exactly 0x4000 exclude a tier; 16385 has another bit too and is read.
    run("INSERT INTO RebateTieredAmt (TierID, RebateProgramID, RebateBaseTypeID, Attributes) VALUES (2, 1, 4, 16384)");  // excluded
    run("INSERT INTO RebateTieredAmt (TierID, RebateProgramID, RebateBaseTypeID, Attributes) VALUES (3, 1, 2, 16385)");  // read
    run("INSERT INTO RebateTieredAmt (TierID, RebateProgramID, RebateBaseTypeID, Attributes) VALUES (4, 1, NULL, NULL)");

    auto payment = bound<clsRetailerRegionPayment>();
    payment->setRetailerRegionID(99);
    // Without a program gateway there is no shared command layer to write through.
    SetProgramGateway(nullptr);
    EXPECT_EQ(errorOf([&] { payment->AddTransRow(1, {}, {}, 1, 1, 0, {}, "", "R", 1, 5); }).number(),
              basic::err::ObjectVariableNotSet);
    // Installs the gateway without taking ownership, and takes it back when the test ends.
    ProgramGateway program(gateway);

    struct Case { int32_t tier, baseType, written; };
    // A base type of 0 makes AddTransRow look the type up from the tier; a nonzero one is written
    // as given.
    const Case cases[] = {
        {1, 0, 3},    // taken from the tier
        {1, 5, 5},    // given: no lookup
        {2, 0, 0},    // an excluded tier has no type
        {3, 0, 2},    // another bit beside 0x4000: not excluded
        {4, 0, 0},    // a Null type reads as 0
        {0, 0, 0},    // no such tier
    };
    for (const auto& c : cases) {
        run("DELETE FROM RetailerRegionPaymentDetail");
        // Each call writes one detail line and returns 1.
        EXPECT_EQ(payment->AddTransRow(7, basic::Currency::fromDouble(250), basic::Currency::fromDouble(12.5), 812, c.tier, 3,
                                       basic::Currency::fromDouble(40), "a note", "R", 57, c.baseType),
                  1);
        auto line = row("SELECT RetailerRegionBaseAmt, RetailerRegionID, RetailRebateTypeID, RebateBaseValue, "
                        "RetailerRegionPaymentID FROM RetailerRegionPaymentDetail");
        ASSERT_EQ(line->RecordCount(), 1);
        EXPECT_EQ(line->Fields(Variant("RetailerRegionBaseAmt")).Value().toCurrency(), basic::Currency::fromDouble(12.5));
        EXPECT_EQ(line->Fields(Variant("RetailerRegionID")).Value().toLong(), 812);
        EXPECT_EQ(line->Fields(Variant("RetailRebateTypeID")).Value().toLong(), c.written) << c.tier << " " << c.baseType;
        // Expects 1, though 40 was given.
        EXPECT_EQ(line->Fields(Variant("RebateBaseValue")).Value().toLong(), 1);   // whatever the base value given
        EXPECT_EQ(line->Fields(Variant("RetailerRegionPaymentID")).Value().toLong(), 57);
    }
    // The record's own fields are neither read nor changed.
    EXPECT_EQ(payment->RetailerRegionPaymentID(), 0);
    EXPECT_EQ(payment->RetailerRegionID(), 99);

    // A failed write carries the record's tag; a failed lookup only the gateway's.
    run("ALTER TABLE RebateTieredAmt RENAME TO TiersElsewhere");
    // Base type 0 needs the tier lookup, which fails with only the gateway's and the SQL layer's
    // tags.
    auto lookup = errorOf([&] { payment->AddTransRow(7, {}, {}, 812, 1, 0, {}, "", "R", 57, 0); });
    EXPECT_TRUE(startsWith(lookup.source(), "[clsDB_GetRebateProgramRebateBaseTypeFromTier][SQLExec_RunSQLReturnRS_RW]"))
        << lookup.source();
    run("ALTER TABLE RetailerRegionPaymentDetail RENAME TO DetailElsewhere");
    // Base type 5 skips the lookup, so the failing write raises with the record's tag.
    auto write = errorOf([&] { payment->AddTransRow(7, {}, {}, 812, 1, 5, {}, "", "R", 57, 5); });
    EXPECT_TRUE(startsWith(write.source(), "[RetailerRegionPayment.AddTransRow][SQLExec.ExecSQL]")) << write.source();
}
