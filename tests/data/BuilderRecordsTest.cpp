// The builder region record, the base amount, base type and amount type records, the actual
// record and the builder coefficient record.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsBuilderActual.h"
#include "data/clsBuilderCoefficient.h"
#include "data/clsBuilderRebateBaseAmt.h"
#include "data/clsBuilderRebateBaseType.h"
#include "data/clsBuilderRegion.h"

using namespace datatest;
using basic::Currency;
using basic::Date;
using basic::Variant;

// Adds nothing to RecordTest; it only groups the tests below under one fixture name. Each record
// here is checked three ways: the exact statement texts, a round trip through the test database,
// and the error tags it raises.
class BuilderRecordsTest : public RecordTest {};

TEST_F(BuilderRecordsTest, RegionTextsFollowTheNullAndEmptyRules) {
    // Texts<> builds statements with no database. A record with only a name sends every Variant
    // column as Null and the manager ID and flag as 0, and the quote in the name is doubled. The
    // insert omits the ID and starts with the parent; the update puts the ID first.
    Texts<clsBuilderRegion> named;
    named.setBuilderRegionName("Oak's Homes");
    Texts<clsBuilderRegion> full;
    full.setBuilderRegionID(42);
    // A numeric text parent ID goes out as the number 7, while the non-numeric "abc" on the loose
    // record is turned into Null when it is set.
    full.setBuilderRegionParentID(Variant("7"));
    // An empty text set on a Variant field is kept as Null, so the update sends Null for the note.
    full.setBuilderRegionNote(Variant(""));
    full.setContractTerms(Variant("Net 30"));
    full.setBuilderMarket(Variant("Austin"));
    full.setBuilderAreaCode(Variant("R"));
    full.setBuilderPriceProtectNote(Variant("90 days"));
    full.setBuilderPayoutTypeCode(Variant("Q"));
    full.setBuilderEWPPackage(Variant("Gold"));
    full.setLocation(Variant("Round Rock"));
    full.setState(Variant("TX"));
    full.setManagerID(5);
    // True is written as 1 in the region's statements; the base amount record below writes true as
    // -1.
    full.setSturdonCustomer(true);
    Texts<clsBuilderRegion> loose;
    loose.setBuilderRegionParentID(Variant("abc"));

    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {named.insertSQL(), "exec BuilderRegionAddRow Null,'Oak''s Homes',Null,Null,Null,Null,Null,Null,Null,Null,Null,0,0"},
        {full.updateSQL(), "exec BuilderRegionUpdateRow 42,7,'',Null,'Net 30','Austin','R','90 days','Q','Gold',"
                           "'Round Rock','TX',5,1"},
        {full.deleteSQL(), "exec BuilderRegionDeleteRow 42"},
        {loose.insertSQL(), "exec BuilderRegionAddRow Null,'',Null,Null,Null,Null,Null,Null,Null,Null,Null,0,0"},
    };
    // Each generated text must match character for character, because the stored procedures take
    // their arguments by position.
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    EXPECT_TRUE(full.BuilderRegionNote().isNull());
    EXPECT_TRUE(loose.BuilderRegionParentID().isNull());
    EXPECT_TRUE(named.ContractTerms().isEmpty());   // never set: empty, written as Null
    // The key is the prefix "BR" followed by the ID: a fresh record gives "BR0", and ID 7 gives
    // "BR7".
    EXPECT_EQ(Texts<clsBuilderRegion>().Key(), "BR0");
    full.setBuilderRegionID(7);
    EXPECT_EQ(full.Key(), "BR7");
    EXPECT_EQ(full.KeyPrefix(), "BR");
}

TEST_F(BuilderRecordsTest, RegionStoresAndReadsItsRow) {
    // bound<> gives a record set up to run against the fixture's database; AddRow returns the ID
    // the database assigned.
    auto parent = bound<clsBuilderRegion>();
    parent->setBuilderRegionName("Parent Co");
    parent->setState(Variant("TX"));
    int32_t parentID = parent->AddRow();
    ASSERT_GT(parentID, 0);
    std::string where = " FROM BuilderRegion WHERE BuilderRegionID = " + std::to_string(parentID);
    // The parent was never set, so it is stored as NULL rather than 0.
    EXPECT_EQ(text("SELECT BuilderRegionParentID" + where), "NULL");
    // The State value lands in the BuilderRegionState column.
    EXPECT_EQ(text("SELECT BuilderRegionState" + where), "TX");

    auto child = bound<clsBuilderRegion>();
    child->setBuilderRegionName("");
    child->setBuilderRegionParentID(Variant(parentID));
    child->setLocation(Variant("Austin"));
    child->UpdateRow();   // ID 0: inserted
    // UpdateRow on ID 0 inserted the row and the record kept the new ID, which is larger than the
    // parent's because it was made later.
    int32_t childID = child->BuilderRegionID();
    ASSERT_GT(childID, parentID);
    std::string childWhere = " FROM BuilderRegion WHERE BuilderRegionID = " + std::to_string(childID);
    // An empty name is stored as empty text, not NULL, unlike the Variant columns.
    EXPECT_EQ(text("SELECT BuilderRegionName" + childWhere), "");
    // Location is stored in the BuilderRegionDesc column.
    EXPECT_EQ(text("SELECT BuilderRegionDesc" + childWhere), "Austin");
    // The parent's display name is looked up from the database for the parent ID. Here it gives
    // the parent's name and state joined by a comma.
    EXPECT_EQ(child->BuilderRegionParentName(), "Parent Co, TX");

    // Stored: AddRow updates; a parent of 0 or of the builder itself is stored as none.
    child->setBuilderRegionParentID(Variant(childID));
    EXPECT_EQ(child->AddRow(), childID);
    EXPECT_EQ(text("SELECT BuilderRegionParentID" + childWhere), "NULL");
    child->setBuilderRegionParentID(Variant(int32_t{0}));
    child->UpdateRow();
    EXPECT_EQ(text("SELECT BuilderRegionParentID" + childWhere), "NULL");
    // Only the parent and the child exist, so neither the later AddRow nor the UpdateRow inserted
    // anything.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegion"), 2);

    // The row is changed directly in the database (NULL manager, attribute bits 0x1008, empty
    // market) to see how loading maps each value.
    run("UPDATE BuilderRegion SET ManagerID = NULL, Attributes = 0x1008, BuilderMarket = '' WHERE BuilderRegionID = " +
        std::to_string(childID));
    auto read = loaded<clsBuilderRegion>("SELECT *" + childWhere);
    EXPECT_EQ(read->BuilderRegionID(), childID);
    EXPECT_EQ(read->Location(), Variant("Austin"));
    // State is Null because the child never set it.
    EXPECT_TRUE(read->State().isNull());
    EXPECT_EQ(read->BuilderMarket(), Variant(""));   // as stored
    // A NULL ManagerID reads back as 0.
    EXPECT_EQ(read->ManagerID(), 0);
    // 0x1008 carries the 0x1000 bit that CustomerInactive reads but not the 0x1 bit of the other
    // flag; the next test shows that setting that flag turns 0x1008 into 0x1009.
    EXPECT_TRUE(read->CustomerInactive());
    EXPECT_FALSE(read->SturdonCustomer());
    // RecordingRunner collects the statements sent while it lives, so the tests can check what
    // went out or that nothing did.
    RecordingRunner sent;
    EXPECT_EQ(read->BuilderRegionParentName(), "");   // a root: its own name, nothing asked
    EXPECT_EQ(sent.count(), 0u);

    // -1 is not stored for AddRow, which inserts again; UpdateRow sends the update for -1.
    sent.clear();
    read->setBuilderRegionID(-1);
    read->UpdateRow();
    EXPECT_TRUE(startsWith(sent.last(), "exec BuilderRegionUpdateRow -1,Null,'',")) << sent.last();
    EXPECT_GT(read->AddRow(), childID);

    read->setIsDirty(true);
    // The dirty flag is set first to show that Clear resets the fields but leaves IsDirty as it
    // was.
    read->Clear();
    EXPECT_EQ(read->BuilderRegionID(), 0);
    EXPECT_EQ(read->ManagerID(), 0);
    EXPECT_TRUE(read->Location().isNull());
    EXPECT_FALSE(read->CustomerInactive());
    EXPECT_TRUE(read->IsDirty());
}

TEST_F(BuilderRecordsTest, RegionFlagsAndLookups) {
    // The row starts with bits 0x1008: the 0x1000 bit (read as CustomerInactive) and the 0x8 bit.
    run("INSERT INTO BuilderRegion (BuilderRegionName, Attributes) VALUES ('B', 0x1008)");
    auto builder = loaded<clsBuilderRegion>("SELECT * FROM BuilderRegion");
    // The flag is set twice to prove it is OR-ed in, not added: 0x1008 | 0x1 = 0x1009, not 0x100A.
    builder->setSturdonCustomer(true);
    builder->setSturdonCustomer(true);
    builder->UpdateRow();
    EXPECT_EQ(count("SELECT Attributes FROM BuilderRegion"), 0x1009);
    // Clearing twice is also idempotent: 0x1009 without 0x1000 is 0x9, and the second clear
    // changes nothing.
    builder->setCustomerInactive(false);
    builder->setCustomerInactive(false);
    builder->UpdateRow();
    EXPECT_EQ(count("SELECT Attributes FROM BuilderRegion"), 0x9);   // National (0x8) is kept as read

    run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Reyes, Ana', 'R', 0)");
    run("INSERT INTO FieldTechnicalManagers (ManagerName, ManagerTypeCode, RSM_ID) VALUES ('Field, Bo', 'F', 1)");
    // Two managers are inserted, and the builder's manager is set to 2. A Null argument then gives
    // an empty text, and argument 0 finds the row inserted first.
    builder->setManagerID(2);
    EXPECT_EQ(builder->FindRSManagerMatch(Variant::Null()), "");
    EXPECT_EQ(builder->FindRSManagerMatch(Variant(int32_t{0})), "Reyes, Ana");

    // A failed lookup of the parent's name gives the builder's own name.
    builder->setBuilderRegionParentID(Variant(int32_t{1}));
    RecordingRunner sent;
    // Any statement that matches this text fails, which drives the lookup onto its error path.
    sent.failWhen("SELECT dbo.udf_ProperNameFromID");
    EXPECT_EQ(builder->BuilderRegionParentName(), "B");
    // Exactly one query was sent for the parent name, and no retry followed it.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"SELECT dbo.udf_ProperNameFromID(1,'B')"}));
    sent.failWhen("SELECT ftm.");
    auto e = errorOf([&] { builder->FindRSManagerMatch(Variant(int32_t{2})); });
    // Error sources are chains of bracketed tags, outermost method first.
    EXPECT_TRUE(startsWith(e.source(), "[BuilderRegion.FindRSManagerMatch]")) << e.source();
    sent.failWhen("exec BuilderRegion");
    e = errorOf([&] { builder->AddRow(); });
    // AddRow on a stored record goes through UpdateRow and then ExecSQL, and each level adds its
    // tag in front of the inner one.
    EXPECT_TRUE(startsWith(e.source(), "[BuilderRegion.AddRow][BuilderRegion.UpdateRow][SQLExec.ExecSQL]")) << e.source();
    run("UPDATE BuilderRegion SET Attributes = NULL");
    e = errorOf([&] { loaded<clsBuilderRegion>("SELECT * FROM BuilderRegion"); });
    // A NULL Attributes value makes loading raise, tagged by PopulateFromRow.
    EXPECT_TRUE(startsWith(e.source(), "[BuilderRegion.PopulateFromRow]")) << e.source();
}

TEST_F(BuilderRecordsTest, BaseAmountTextsRowsAndRules) {
    Texts<clsBuilderRebateBaseAmt> assignment;   // program 56 assigned to builder 1234
    assignment.setBuilderRegionID(1234);
    assignment.setBuilderRebateBaseTypeID(99);
    // The insert takes region, type, value, program, renewal date, expiration date, price
    // protection and auto renewal in that order. Unset dates go out as 0 and false goes out as 0.
    assignment.setRebateProgramID(56);
    Texts<clsBuilderRebateBaseAmt> amount;
    amount.setBuilderRebateBaseAmtID(5);
    amount.setBuilderRegionID(1234);
    amount.setBuilderRebateBaseTypeID(1);
    amount.setBuilderRebateBaseValue(Currency::fromDouble(12.5));
    amount.setPriceProtection(true);
    // Noon on the date (serial + 0.5) is written as the date alone, '31-Dec-2024'.
    amount.setRenewalDate(Variant(Date(Date::fromParts(2024, 12, 31).serial() + 0.5)));
    // A text that is not a date goes out as 0, in the sixth insert argument and the last update
    // argument.
    amount.setExpirationDate(Variant("no date"));

    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {assignment.insertSQL(), "exec BuilderRebateBaseAmtAddRow 1234,99,0,56,0,0,0,0"},
        {amount.insertSQL(), "exec BuilderRebateBaseAmtAddRow 1234,1,12.5,0,'31-Dec-2024',0,-1,0"},
        {amount.updateSQL(), "exec BuilderRebateBaseAmtUpdateRow 5,1234,1,12.5,-1,0,'31-Dec-2024',0"},
        {amount.deleteSQL(), "exec BuilderRebateBaseAmtDeleteRow 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    amount.setRenewalDate(Variant(""));
    // As with the other records, an empty text set on a date field is kept as Null.
    EXPECT_TRUE(amount.RenewalDate().isNull());

    auto record = bound<clsBuilderRebateBaseAmt>();
    record->setBuilderRegionID(1234);
    record->setBuilderRebateBaseTypeID(99);
    record->setRebateProgramID(56);
    record->setExpirationDate(Variant(Date::fromParts(2025, 6, 30)));
    int32_t id = record->AddRow();
    ASSERT_GT(id, 0);
    std::string where = " FROM BuilderRebateBaseAmt WHERE BuilderRebateBaseAmtID = " + std::to_string(id);
    EXPECT_EQ(text("SELECT RenewalDate" + where), "NULL");   // a date sent as 0 is none
    // The set expiration date round-trips as 2025-06-30.
    EXPECT_EQ(basic::Format(scalar("SELECT ExpirationDate" + where), "yyyy-mm-dd"), "2025-06-30");
    // The program change to 57 is not part of the update sent by AddRow on a stored record, so the
    // row keeps 56. A Null expiration clears the stored date.
    record->setRebateProgramID(57);
    record->setAutoRenewal(true);
    record->setExpirationDate(Variant::Null());
    EXPECT_EQ(record->AddRow(), id);   // stored: an update, which keeps the program
    EXPECT_EQ(count("SELECT RebateProgramID" + where), 56);
    EXPECT_EQ(text("SELECT ExpirationDate" + where), "NULL");
    EXPECT_TRUE(scalar("SELECT AutoRenewal" + where).toBoolean());

    auto read = loaded<clsBuilderRebateBaseAmt>("SELECT *" + where);
    EXPECT_EQ(read->BuilderRebateBaseAmtID(), id);
    EXPECT_EQ(read->RebateProgramID(), 0);   // not read from the row
    EXPECT_TRUE(read->AutoRenewal());
    EXPECT_TRUE(read->RenewalDate().isNull());

    // -1: AddRow inserts again, UpdateRow sends the update for -1.
    RecordingRunner sent;
    read->setBuilderRebateBaseAmtID(-1);
    read->UpdateRow();
    // The update for ID -1 is sent even though no row has that ID. The loaded AutoRenewal true
    // goes out as -1 in the sixth place, and both dates as 0.
    EXPECT_EQ(sent.last(), "exec BuilderRebateBaseAmtUpdateRow -1,1234,99,0,0,-1,0,0");
    EXPECT_GT(read->AddRow(), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseAmt"), 2);   // type 99 may repeat

    EXPECT_TRUE(record->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*)" + where), 0);
    sent.clear();
    clsBuilderRebateBaseAmt unsaved;
    unsaved.setConnectString(cs);
    // An unsaved record with ID 0 still sends a delete for 0 and reports true.
    EXPECT_TRUE(unsaved.DeleteRow());
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec BuilderRebateBaseAmtDeleteRow 0"}));
    unsaved.Clear();
    EXPECT_TRUE(unsaved.ExpirationDate().isNull());
    // Clear leaves the expiration date Null and the value at a zero Currency.
    EXPECT_EQ(unsaved.BuilderRebateBaseValue(), Currency());

    run("ALTER TABLE BuilderRebateBaseAmt RENAME TO Elsewhere");
    // With the table renamed, DeleteRow reports failure by returning false, while UpdateRow raises
    // with its tag chain.
    EXPECT_FALSE(record->DeleteRow());
    auto e = errorOf([&] { record->UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[BuilderRebateBaseAmt.UpdateRow][SQLExec.ExecSQL]")) << e.source();
}

TEST_F(BuilderRecordsTest, BaseTypesAndAmountTypesKeepNoHoldOnTheirRow) {
    Texts<clsBuilderRebateBaseType> panels;
    panels.setBuilderRebateBaseDesc("Panel's");
    Texts<clsBuilderRebateBaseType> unnamed;
    Texts<clsBuilderAmtType> amountType;
    struct Case { std::string sent, expected; };
    // The base type insert sends only the description, with quotes doubled. The amount type sends
    // an ID even on insert, and the database ignores it.
    const Case cases[] = {
        {panels.insertSQL(), "exec BuilderRebateBaseTypeAddRow 'Panel''s'"},
        {unnamed.insertSQL(), "exec BuilderRebateBaseTypeAddRow ''"},
        {unnamed.updateSQL(), "exec BuilderRebateBaseTypeUpdateRow 0,''"},
        {amountType.insertSQL(), "exec BuilderAmtTypeAddRow 0,''"},
        {amountType.updateSQL(), "exec BuilderAmtTypeUpdateRow 0,''"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);

    long before = count("SELECT COUNT(*) FROM BuilderRebateBaseType");
    auto type = bound<clsBuilderRebateBaseType>();
    type->setBuilderRebateBaseDesc("Panels");
    // The record does not keep the new ID, so a second AddRow inserts another row with a larger
    // ID.
    int32_t first = type->AddRow();
    int32_t second = type->AddRow();
    EXPECT_GT(first, 99);
    EXPECT_GT(second, first);
    EXPECT_EQ(type->BuilderRebateBaseTypeID(), 0);   // not kept
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseType"), before + 2);
    // The insert does not send AccrualGroupingID, so new rows hold NULL there.
    EXPECT_TRUE(scalar("SELECT AccrualGroupingID FROM BuilderRebateBaseType WHERE BuilderRebateBaseTypeID = " +
                       std::to_string(first)).isNull());

    // clsBuilderAmtType reads and writes the same BuilderRebateBaseType table under other field
    // names, which is why the checks below query that table.
    auto twin = bound<clsBuilderAmtType>();
    twin->setBuilderAmtTypeID(3);   // sent, and not used: the database gives the ID
    twin->setBuilderAmtTypeDesc("Decks");
    int32_t third = twin->AddRow();
    EXPECT_GT(third, second);
    // Row 3 keeps its description, which shows the sent ID 3 did not overwrite it.
    EXPECT_EQ(text("SELECT BuilderRebateBaseDesc FROM BuilderRebateBaseType WHERE BuilderRebateBaseTypeID = 3"), "Floor");
    twin->setBuilderAmtTypeID(third);
    twin->setBuilderAmtTypeDesc("Deck boards");
    // Given the real ID, UpdateRow changes that row's description.
    twin->UpdateRow();
    EXPECT_EQ(text("SELECT BuilderRebateBaseDesc FROM BuilderRebateBaseType WHERE BuilderRebateBaseTypeID = " +
                   std::to_string(third)),
              "Deck boards");

    // No insert from UpdateRow, nothing from DeleteRow.
    RecordingRunner sent;
    // Neither record deletes: DeleteRow returns false and sends nothing.
    EXPECT_FALSE(type->DeleteRow());
    EXPECT_FALSE(twin->DeleteRow());
    EXPECT_EQ(sent.count(), 0u);
    type->UpdateRow();
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec BuilderRebateBaseTypeUpdateRow 0,'Panels'"}));
    // before + 3 counts the two base type rows and the amount type row; the update for ID 0 added
    // none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseType"), before + 3);

    auto read = loaded<clsBuilderAmtType>("SELECT * FROM BuilderRebateBaseType WHERE BuilderRebateBaseTypeID = 1");
    // Row 1 from the fixture loads as ID 1 with description "Model".
    EXPECT_EQ(read->BuilderAmtTypeID(), 1);
    EXPECT_EQ(read->BuilderAmtTypeDesc(), "Model");
    read->Clear();
    EXPECT_EQ(read->BuilderAmtTypeDesc(), "");

    sent.failWhen("exec ");
    auto e = errorOf([&] { twin->AddRow(); });
    // AddRow on the amount type goes through SQLExec_RunInsertSQLReturnID, while UpdateRow goes
    // through SQLExec.ExecSQL.
    EXPECT_TRUE(startsWith(e.source(), "[BuilderAmtType.AddRow][SQLExec_RunInsertSQLReturnID]")) << e.source();
    e = errorOf([&] { type->UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[BuilderRebateBaseType.UpdateRow][SQLExec.ExecSQL]")) << e.source();
}

TEST_F(BuilderRecordsTest, ActualTextsRowsAndRules) {
    Texts<clsBuilderActual> actual;   // the record's own example
    actual.setActualAmt(Currency::fromDouble(1234.5));
    // The quarter-day time (serial + 0.25) is dropped, and the date goes out as '31-Mar-2009'.
    actual.setActualDate(Date(Date::fromParts(2009, 3, 31).serial() + 0.25));
    actual.setBuilderAmtTypeID(Variant(int32_t{3}));
    actual.setBuilderAmtFactor(Variant(0.02));
    actual.setBuilderRegionID(Variant(int32_t{17}));
    actual.setBuilderRegionPaymentID(Variant(int32_t{250}));
    Texts<clsBuilderActual> bare;
    // The text "x" is kept as Null in the factor field (checked below), yet the insert sends 0 for
    // it.
    bare.setBuilderAmtFactor(Variant("x"));
    Texts<clsBuilderActual> stored = actual;
    stored.setBuilderActualID(8);
    // The empty payment text becomes Null in the update.
    stored.setBuilderRegionPaymentID(Variant(""));
    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {actual.insertSQL(), "exec BuilderActualAddRow 1234.5,'31-Mar-2009',3,0.02,17,250"},
        {bare.insertSQL(), "exec BuilderActualAddRow 0,'30-Dec-1899',0,0,0,Null"},
        {stored.updateSQL(), "exec BuilderActualUpdateRow 8,1234.5,'31-Mar-2009',3,0.02,17,Null"},
        {bare.deleteSQL(), "exec BuilderActualDeleteRow 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);
    EXPECT_TRUE(bare.BuilderAmtFactor().isNull());

    auto record = bound<clsBuilderActual>();
    record->setActualAmt(Currency::fromDouble(1234.5));
    record->setActualDate(Date::fromParts(2009, 3, 31));
    record->setBuilderAmtTypeID(Variant(int32_t{3}));
    record->setBuilderRegionID(Variant(int32_t{17}));
    int32_t id = record->AddRow();
    ASSERT_GT(id, 0);
    std::string where = " FROM BuilderActual WHERE BuilderActualID = " + std::to_string(id);
    EXPECT_EQ(text("SELECT BuilderRegionPaymentID" + where), "NULL");
    // The unset factor is stored as 0 and the unset payment as NULL.
    EXPECT_EQ(text("SELECT BuilderAmtFactor" + where), "0");
    record->setBuilderRegionPaymentID(Variant(int32_t{250}));
    // AddRow on a stored record updates in place and returns the same ID, so the payment 250 lands
    // on the existing row.
    EXPECT_EQ(record->AddRow(), id);
    EXPECT_EQ(count("SELECT BuilderRegionPaymentID" + where), 250);

    run("UPDATE BuilderActual SET BuilderAmtFactor = NULL");
    auto read = loaded<clsBuilderActual>("SELECT *" + where);
    EXPECT_EQ(read->BuilderActualID(), id);
    EXPECT_EQ(read->ActualAmt(), Currency::fromDouble(1234.5));
    // A NULL factor in the row loads as Null, not 0.
    EXPECT_TRUE(read->BuilderAmtFactor().isNull());
    EXPECT_EQ(read->BuilderRegionPaymentID(), Variant(int32_t{250}));
    read->Clear();
    // Clear resets the date to serial 0 and the region to Null.
    EXPECT_EQ(read->ActualDate(), Date(0.0));
    EXPECT_TRUE(read->BuilderRegionID().isNull());

    EXPECT_TRUE(record->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*)" + where), 0);
    run("ALTER TABLE BuilderActual RENAME TO Elsewhere");
    // After the rename, DeleteRow returns false rather than raising.
    EXPECT_FALSE(record->DeleteRow());
    auto e = errorOf([&] { read->AddRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[BuilderActual.AddRow][SQLExec_RunInsertSQLReturnID]")) << e.source();
}

TEST_F(BuilderRecordsTest, CoefficientAlwaysInsertsAndNeverDeletes) {
    Texts<clsBuilderCoefficient> coef;
    coef.setCoefYear(2009);
    coef.setCoefficient(0.25);
    coef.setBuilderRegionID(Variant(int32_t{17}));
    coef.setProductTypeID(Variant(int32_t{3}));
    Texts<clsBuilderCoefficient> loose;
    // A non-numeric region text becomes Null in both statements.
    loose.setBuilderRegionID(Variant("north"));
    loose.setBuilderCoefficientID(4);
    struct Case { std::string sent, expected; };
    const Case cases[] = {
        {coef.insertSQL(), "exec BuilderCoefficientAddRow 2009,0.25,17,0,3"},
        {loose.insertSQL(), "exec BuilderCoefficientAddRow 0,0,Null,4,Null"},
        {loose.updateSQL(), "exec BuilderCoefficientUpdateRow 0,0,Null,4,Null"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sent, c.expected);

    auto record = bound<clsBuilderCoefficient>();
    record->setCoefYear(2009);
    record->setCoefficient(0.25);
    record->setBuilderRegionID(Variant(int32_t{17}));
    record->setProductTypeID(Variant(int32_t{3}));
    int32_t id = record->AddRow();
    EXPECT_GT(id, 0);
    // The record does not keep the ID AddRow returned.
    EXPECT_EQ(record->BuilderCoefficientID(), 0);   // not kept
    record->setBuilderCoefficientID(id);
    record->setProductTypeID(Variant(int32_t{4}));
    EXPECT_GT(record->AddRow(), id);   // a second row, though the record names the first
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderCoefficient"), 2);
    record->setProductTypeID(Variant(int32_t{3}));
    record->setCoefficient(0.5);
    // With the ID set by hand, UpdateRow changes the first row's coefficient to 0.5 and leaves the
    // second row alone.
    record->UpdateRow();
    EXPECT_DOUBLE_EQ(scalar("SELECT Coefficient FROM BuilderCoefficient WHERE BuilderCoefficientID = " +
                            std::to_string(id)).toDouble(), 0.5);

    RecordingRunner sent;
    // DeleteRow refuses: it returns false and sends nothing.
    EXPECT_FALSE(record->DeleteRow());
    EXPECT_EQ(sent.count(), 0u);
    auto read = loaded<clsBuilderCoefficient>("SELECT * FROM BuilderCoefficient WHERE BuilderCoefficientID = " +
                                              std::to_string(id));
    EXPECT_EQ(read->BuilderCoefficientID(), id);
    EXPECT_EQ(read->ProductTypeID(), Variant(int32_t{3}));
    read->Clear();
    EXPECT_TRUE(read->BuilderRegionID().isNull());
    // Clear resets the region to Null and the year to 0.
    EXPECT_EQ(read->CoefYear(), 0);
    sent.failWhen("exec BuilderCoefficientUpdateRow");
    auto e = errorOf([&] { record->UpdateRow(); });
    EXPECT_TRUE(startsWith(e.source(), "[BuilderCoefficient.UpdateRow][SQLExec.ExecSQL]")) << e.source();
}
