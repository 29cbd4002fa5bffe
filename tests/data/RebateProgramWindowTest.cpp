// The rebate program record: adding assigns the program to its default region, saving asks
// before it overwrites nothing and writes the region's settings, both as one unit; deleting,
// tiers, copies into a new year, and the code lists it fills. A window test for the dialog
// seam and the real code combo box.
#include <gtest/gtest.h>

#include "DataTestDb.h"
#include "RecordingRunner.h"
#include "data/clsDB.h"
#include "data/clsRebateProgram.h"
#include "platform/controls/CodeCombo.h"
#include "support/WindowTest.h"

using namespace datatest;
using basic::Variant;

// Each test gets its own database, a clsDB gateway on it installed as the program gateway, and
// WindowTest's scripted dialogs, read through script() to check which questions were asked.
class RebateProgramWindowTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The database is named after the suite and the test, so no two tests share rows.
        cs = freshConnection(std::string(info->test_suite_name()) + "_" + info->name());
        gateway = std::make_shared<clsDB>();
        gateway->setConnection(cs);
        SetProgramGateway(gateway);
    }
    void TearDown() override {
        // The gateway is taken back before WindowTest tears down, so no later test sees a gateway
        // bound to this test's database.
        SetProgramGateway(nullptr);
        WindowTest::TearDown();
    }
    long run(const std::string& sql) const { return datatest::run(cs, sql); }
    long count(const std::string& sql) const { return datatest::count(cs, sql); }
    std::string text(const std::string& sql) const {
        Variant v = scalar(cs, sql);
        // A Null column reads as the text "NULL" so that it compares with a plain string, as the
        // tier's calculation type check does.
        return v.isNull() ? "NULL" : basic::CStr(v);
    }
    // A new program of the kind from the gateway, named and dated in 2009, added for region 7.
    std::shared_ptr<clsRebateProgram> added(const std::string& kind, const std::string& name = "Gold") {
        auto p = gateway->CreateRebateProgram(kind);
        p->setName(name);
        p->setEffectiveDate("1/1/2009");
        p->setTerminateDate("12/31/2009");
        p->setRenewalDate(Variant("12/31/2009"));
        p->setExpirationDate(Variant("6/30/2010"));
        p->setDefaultRegionID(7);
        // EXPECT_GT, not ASSERT, so a failed add is recorded and the program is still returned to
        // the caller.
        EXPECT_GT(p->AddRow(), 0);
        return p;
    }

    std::string cs;
    std::shared_ptr<clsDB> gateway;
};

TEST_F(RebateProgramWindowTest, AddingAssignsTheProgramToItsRegion) {
    // An empty kind leaves the region type code empty.
    EXPECT_EQ(gateway->CreateRebateProgram("")->RegionTypeCode(), "");
    // The runner records the statements sent while it lives; it is made before added() so that the
    // first text is the add procedure call.
    RecordingRunner sent;
    auto builder = added("B");
    // Dates go out as dd-Mon-yyyy and unset values as Null, with the kind last; the renewal and
    // expiration dates are not in this call, as they go to the region assignment row.
    EXPECT_EQ(sent.textsWithoutIdentity()[0], "exec RebateProgramAddRow 'Gold','01-Jan-2009','31-Dec-2009',Null,Null,Null,'','B'");
    EXPECT_EQ(builder->BaseTypeID(), 1);
    // A builder program gets base type 1 and one BuilderRebateBaseAmt row for its default region
    // 7, with base type 99.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseAmt WHERE BuilderRebateBaseTypeID = 99 AND BuilderRegionID = 7 AND "
                    "RebateProgramID = " + std::to_string(builder->ProgramID())),
              1);
    auto retailer = added("R", "Silver");
    // A retailer program is assigned through RetailerRegionOtherRebateInfo instead, with rebate
    // type 99.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionOtherRebateInfo WHERE RetailRebateTypeID = 99 AND "
                    "RetailerRegionID = 7 AND RebateProgramID = " + std::to_string(retailer->ProgramID())),
              1);
    // The expected value is cast by the database itself, so both sides share the backend's date
    // text form.
    EXPECT_EQ(text("SELECT ExpirationDate FROM RetailerRegionOtherRebateInfo"), text("SELECT CAST('2010-06-30' AS DATETIME)"));
    auto other = added("D", "Bronze");   // no assignment row for other kinds
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms"), 3);
    // Two assignment rows in all, one builder and one retailer: kind "D" adds none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseAmt") + count("SELECT COUNT(*) FROM RetailerRegionOtherRebateInfo"), 2);
    // AddRow always inserts, also on a stored program.
    EXPECT_NE(other->AddRow(), retailer->ProgramID());
    // No add asks the user anything.
    EXPECT_TRUE(script().asked().empty());
}

TEST_F(RebateProgramWindowTest, AFailingAssignmentLeavesNoProgram) {
    RecordingRunner sent;
    // The assignment insert is made to fail; the program insert ran before it, so the zero count
    // below shows both were undone together and ProgramID stays 0.
    sent.failWhen("exec BuilderRebateBaseAmtAddRow");
    auto p = gateway->CreateRebateProgram("B");
    p->setName("Gold");
    auto e = errorOf([&] { p->AddRow(); });
    // The error source begins with the record's own tag.
    EXPECT_TRUE(startsWith(e.source(), "[RebateProgram.AddRow]")) << e.source();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms"), 0);
    EXPECT_EQ(p->ProgramID(), 0);
}

TEST_F(RebateProgramWindowTest, SavingKeepsStoredCodesAndWritesTheRegionSettings) {
    auto p = added("B");
    p->setCalcCode(Variant("R"));
    p->setRollupMethod(Variant("S"));
    p->setPayoutMethod(Variant("S"));
    p->setPayoutType(Variant("Q"));
    p->setRegionID(7);
    p->setPriceProtection(true);
    RecordingRunner sent;
    p->UpdateRow();
    const std::string id = std::to_string(p->ProgramID());
    // A save sends the header procedure with the four codes, then an UPDATE of region 7's
    // assignment row; true is written as -1 and read back as 1 by the count below.
    EXPECT_EQ(sent.texts(),
              (std::vector<std::string>{"exec RebateProgramUpdateRow " + id + ",'Gold','01-Jan-2009','31-Dec-2009','R','S','S','Q'",
                                        "UPDATE BuilderRebateBaseAmt SET RenewalDate = '31-Dec-2009', ExpirationDate = "
                                        "'30-Jun-2010', PriceProtection = -1, AutoRenewal = 0 WHERE RebateProgramID = " +
                                            id + " AND BuilderRegionID = 7"}));
    EXPECT_TRUE(script().asked().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseAmt WHERE PriceProtection = 1"), 1);

    // A loaded program holds empty texts for Null codes: the save warns and keeps the stored ones.
    run("UPDATE RebatePrograms SET RebatePayoutType = NULL");
    auto c = std::make_shared<ado::Connection>();
    c->Open(cs);
    // PopulateFromRow also needs the assignment columns, so they come in through the left join.
    auto row = c->Execute("SELECT rp.*, ba.RenewalDate, ba.ExpirationDate, ba.PriceProtection, ba.AutoRenewal FROM "
                          "RebatePrograms AS rp LEFT JOIN BuilderRebateBaseAmt AS ba ON ba.RebateProgramID = rp.RebateProgramID");
    auto loaded = std::make_shared<clsRebateProgram>();
    // The connection comes from setConnectString after the load, not from this argument.
    loaded->PopulateFromRow(row->Fields(), "not used");
    loaded->setConnectString(cs);
    loaded->setRegionID(7);
    // A Null code loads as empty text, not as Null.
    EXPECT_EQ(loaded->PayoutType(), Variant(""));
    EXPECT_TRUE(loaded->PriceProtection());
    // Queues the OK answer for the warning this save must raise.
    script().answerMsgBox(forms::vbOK);
    sent.clear();
    loaded->UpdateRow();
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().last().prompt,
              "Cannot delete Rebate Program header information.  Existing values will not be overwritten with blank values.");
    // The name goes out as '' since PopulateFromRow does not load it, and the empty payout type
    // goes out as Null.
    EXPECT_EQ(sent.texts()[0], "exec RebateProgramUpdateRow " + id + ",'','01-Jan-2009','31-Dec-2009','R','S','S',Null");
    EXPECT_EQ(text("SELECT RebateProgramName FROM RebatePrograms"), "Gold");   // '' keeps the name
    EXPECT_EQ(text("SELECT RebateProgramTieredCalcCode FROM RebatePrograms"), "R");

    // A code set to an empty value is Null: no warning; equal dates warn and still save.
    loaded->setPayoutType(Variant(""));
    // Set through the setter, an empty code becomes Null and draws no warning; the equal dates
    // below draw the second question.
    EXPECT_TRUE(loaded->PayoutType().isNull());
    loaded->setTerminateDate("1/1/2009");
    script().answerMsgBox(forms::vbOK);
    loaded->UpdateRow();
    EXPECT_EQ(script().asked().size(), 2u);
    // The warning does not stop the save: the equal dates are stored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms WHERE RebateProgramTermDate = RebateProgramEffDate"), 1);

    // The header and the settings go together: a failing settings update undoes both.
    loaded->setName("Platinum");
    // The settings update is made to fail after the header update, and the rename to Platinum must
    // not survive.
    sent.failWhen("UPDATE BuilderRebateBaseAmt");
    script().answerMsgBox(forms::vbOK);
    EXPECT_TRUE(startsWith(errorOf([&] { loaded->UpdateRow(); }).source(), "[RebateProgram.UpdateRow]"));
    EXPECT_EQ(text("SELECT RebateProgramName FROM RebatePrograms"), "Gold");

    // A program not stored yet is added, without a question.
    script().clear();
    auto fresh = gateway->CreateRebateProgram("R");
    fresh->setDefaultRegionID(9);
    // ProgramID is still 0, so UpdateRow adds the program instead of asking.
    fresh->UpdateRow();
    EXPECT_GT(fresh->ProgramID(), 0);
    EXPECT_TRUE(script().asked().empty());
}

TEST_F(RebateProgramWindowTest, TiersAndDeletes) {
    auto p = added("B");
    p->setCalcType("PCT");
    const int32_t first = p->AddTierRow();
    // An empty calculation type is stored as Null, as the query below expects.
    p->setCalcType("");
    const int32_t second = p->AddTierRow();
    // TierID holds the ID of the tier added last.
    EXPECT_EQ(p->TierID(), second);
    EXPECT_EQ(text("SELECT CalculationTypeCode FROM RebateTieredAmt WHERE TierID = " + std::to_string(second)), "NULL");
    // The program's tier list (which asks for no order) ends with the newest tier.
    auto c = std::make_shared<ado::Connection>();
    c->Open(cs);
    // The same query as the program's tier list, which leaves out tiers whose attributes are
    // exactly 0x4000; with no ORDER BY the check expects insertion order.
    auto tiers = c->Execute("SELECT ta.TierID as 'ID' FROM RebatePrograms AS rp INNER JOIN RebateTieredAmt AS ta ON "
                            "ta.RebateProgramID = rp.RebateProgramID Where ta.RebateProgramID = " +
                            std::to_string(p->ProgramID()) + " AND ISNULL(ta.Attributes, 0) <> 0x4000");
    std::vector<int32_t> ids;
    for (; !tiers->EOF_(); tiers->MoveNext()) ids.push_back(tiers->Fields(Variant("ID")).Value().toLong());
    EXPECT_EQ(ids, (std::vector<int32_t>{first, second}));
    p->setTierID(first);
    EXPECT_TRUE(p->DeleteTierRow());

    // A program with tiers, notes and assignments deletes whole.
    run("INSERT INTO RebateProgramNotes (RebateProgramID, RegionID, Note1) VALUES (" + std::to_string(p->ProgramID()) + ", 7, 'n')");
    // Region 3 differs from the program's region, so the delete must remove assignment rows by
    // program, not by region.
    run("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, RebateProgramID) VALUES (3, 99, " +
        std::to_string(p->ProgramID()) + ")");
    EXPECT_TRUE(p->DeleteRow());
    for (const char* table : {"RebatePrograms", "RebateTieredAmt", "RebateProgramNotes", "BuilderRebateBaseAmt",
                              "RetailerRegionOtherRebateInfo"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;

    // One that an accrual line names stays, with all that hangs on it.
    auto kept = added("R", "Kept");
    kept->AddTierRow();
    // An accrual line naming the program makes DeleteRow return false and leaves the program, its
    // tier and its assignment row in place.
    run("INSERT INTO AccrualDetails (HeaderID, RebateProgramID) VALUES (1, " + std::to_string(kept->ProgramID()) + ")");
    EXPECT_FALSE(kept->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebateTieredAmt"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionOtherRebateInfo"), 1);
}

TEST_F(RebateProgramWindowTest, ProgramsCopyIntoANewYearOnce) {
    auto gold = added("B");
    gold->AddTierRow();
    gold->AddTierRow();
    added("B", "Silver");
    added("R", "Retail");

    // bare has no connection string, so Clone and CloneAll go through the installed gateway.
    clsRebateProgram bare;   // no connection string: the copies run on the gateway's
    bare.setProgramID(gold->ProgramID());
    // Cloning into 2011 keeps the name and tiers and moves each date by the year gap: effective
    // 2009-01-01 becomes 2011-01-01, expiration 2010-06-30 becomes 2012-06-30, keeping its
    // one-year offset.
    auto copy = bare.Clone("2011");
    ASSERT_TRUE(copy);
    const std::string id = std::to_string(copy->ProgramID());
    EXPECT_EQ(text("SELECT RebateProgramName FROM RebatePrograms WHERE RebateProgramID = " + id), "Gold");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms WHERE RebateProgramID = " + id +
                    " AND RebateProgramEffDate = '2011-01-01' AND RebateProgramTermDate = '2011-12-31'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebateTieredAmt WHERE RebateProgramID = " + id), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseAmt WHERE BuilderRebateBaseTypeID = 99 AND BuilderRegionID = 7 AND "
                    "RenewalDate = '2011-12-31' AND ExpirationDate = '2012-06-30' AND RebateProgramID = " + id),
              1);
    bare.setProgramID(999);
    // An ID with no stored program yields nullptr.
    EXPECT_EQ(bare.Clone("2011"), nullptr);

    // Every builder program of 2009 into 2010, once: a second run copies nothing.
    EXPECT_EQ(bare.CloneAll("B", "2009", "2010"), 2);
    EXPECT_EQ(bare.CloneAll("B", "2009", "2010"), 0);
    EXPECT_EQ(bare.CloneAll("R", "2009", "2010"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePrograms WHERE RebateProgramEffDate = '2010-01-01'"), 3);
}

TEST_F(RebateProgramWindowTest, CodeListsAndLoadedValues) {
    controls::ZEVComboBox combo;
    clsRebateProgram program;
    // "c" lists three codes; "Payout" one; an unknown name leaves the combo empty, so each load
    // replaces the list before filling it.
    program.LoadCombo(combo, "c");
    ASSERT_EQ(combo.ListCount(), 3);
    EXPECT_EQ(combo.ItemText(1), "Non-retro");
    EXPECT_EQ(combo.Key(2), Variant("S"));
    program.LoadCombo(combo, "Payout");
    ASSERT_EQ(combo.ListCount(), 1);
    EXPECT_EQ(combo.ItemText(0), "Individual");
    program.LoadCombo(combo, "x");
    EXPECT_EQ(combo.ListCount(), 0);

    // A row without region settings: renewal and expiration take the termination date.
    run("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, RegionTypeCode) VALUES "
        "('Gold', '2009-01-01', '2009-12-31', 'B')");
    auto c = std::make_shared<ado::Connection>();
    c->Open(cs);
    // Null assignment columns, as for a program with no region settings row.
    auto row = c->Execute("SELECT rp.*, NULL AS RenewalDate, NULL AS ExpirationDate, NULL AS PriceProtection, NULL AS "
                          "AutoRenewal FROM RebatePrograms AS rp");
    program.setName("kept");
    program.PopulateFromRow(row->Fields(), "");
    EXPECT_EQ(program.RenewalDate(), Variant(program.TerminateDate()));
    EXPECT_EQ(program.ExpirationDate(), Variant(program.TerminateDate()));
    EXPECT_EQ(program.Name(), "kept");   // the name is not loaded
    EXPECT_EQ(program.RegionTypeCode(), "B");
    program.setRegionTypeCode("");
    // An empty region type code is ignored; the loaded "B" stays.
    EXPECT_EQ(program.RegionTypeCode(), "B");
    // Clear sets codes back to Null and the ID to 0 but keeps the region type code.
    program.Clear();
    EXPECT_TRUE(program.CalcCode().isNull());
    EXPECT_EQ(program.RegionTypeCode(), "B");
    EXPECT_EQ(program.ProgramID(), 0);
}
