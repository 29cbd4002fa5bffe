// The accrual records: the yearly amounts of retailer and builder regions, and the accrual
// plan with its change flags, lines, mill pay percentages and copies into a new period.
#include "RecordFixture.h"
#include "RecordingRunner.h"
#include "data/clsAccrual.h"
#include "data/clsRegionAccrual.h"

using namespace datatest;
using basic::Variant;

// Fixture for the accrual tests: SetUp sets the gateway's connection to the fixture's connect
// string before building the program gateway from it, and TearDown releases the program gateway.
class AccrualTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        gateway.setConnection(cs);
        program = std::make_unique<ProgramGateway>(gateway);
    }
    void TearDown() override { program.reset(); }

    // Builds an unstored plan that is connected and has its region kind and region set; its ID is
    // 0, so its first UpdateRow inserts a header.
    std::shared_ptr<clsAccrual> plan(const std::string& code, int32_t region) {
        auto p = std::make_shared<clsAccrual>();
        p->setConnectString(cs);
        p->setRegionTypeCode(code);
        p->setRegionID(region);
        return p;
    }
    // A stored plan of the region in the period, with one line and one mill line.
    int32_t storedPlan(const std::string& code, int32_t region, const std::string& period) {
        // UpdateRow inserts the header, and only then do the -1 calls below add one detail line
        // and one allocation line to it; the returned ID lets a test reload the plan through
        // setID.
        auto p = plan(code, region);
        p->setTimePeriod(period);
        p->setDescription(Variant("Plan " + period));
        p->UpdateRow();
        p->NewDetailLine(-1);
        p->NewAllocationLine(-1);
        return p->ID();
    }

    // The rows of a forward-only recordset, counted by walking it.
    static long rowsOf(const std::shared_ptr<ado::Recordset>& rs) {
        // Walking leaves the recordset at EOF, so callers read any fields they need before
        // counting, as the list check below does.
        long n = 0;
        for (; !rs->EOF_(); rs->MoveNext()) ++n;
        return n;
    }

    // The gateway is connected in SetUp, before the program gateway is built from it.
    clsDB gateway;
    std::unique_ptr<ProgramGateway> program;
};

TEST_F(AccrualTest, YearlyAmountsOfRetailersAndBuilders) {
    // Texts exposes the SQL a record would send, without running it.
    Texts<clsRetailerRegionAccrual> retailer;
    retailer.setRetailerRegionAccrualAmt(basic::Currency::fromDouble(1234.56));
    retailer.setRetailerRegionAccrualYear(2009);
    retailer.setRetailerRegionID(812);
    Texts<clsBuilderRegionAccrual> builder;
    builder.setBuilderRegionAccrualYear(2010);
    builder.setBuilderRegionID(512);
    builder.setBuilderRegionAccrualID(-1);
    EXPECT_EQ(retailer.insertSQL(), "exec RetailerRegionAccrualAddRow 1234.56,2009,812");
    // Arguments run ID, amount, year, region: the amount was never set, so it goes as 0, giving
    // -1,0,2010,512.
    EXPECT_EQ(builder.updateSQL(), "exec BuilderRegionAccrualUpdateRow -1,0,2010,512");
    EXPECT_EQ(builder.deleteSQL(), "exec BuilderRegionAccrualDeleteRow -1");

    // bound gives a record connected to the test database, so its calls run for real.
    auto r = bound<clsRetailerRegionAccrual>();
    r->setRetailerRegionAccrualAmt(basic::Currency::fromDouble(0.5));
    r->setRetailerRegionAccrualYear(2009);
    r->setRetailerRegionID(812);
    r->UpdateRow();   // ID 0: inserts
    const int32_t id = r->RetailerRegionAccrualID();
    ASSERT_GT(id, 0);
    r->setRetailerRegionAccrualAmt(basic::Currency::fromDouble(7.25));
    // With an ID already set, AddRow returns that same ID, and the 7.25 read back below shows that
    // it updated the row.
    EXPECT_EQ(r->AddRow(), id);
    auto read = loaded<clsRetailerRegionAccrual>("SELECT * FROM RetailerRegionAccrual");
    EXPECT_EQ(read->RetailerRegionAccrualAmt(), basic::Currency::fromDouble(7.25));
    EXPECT_EQ(read->RetailerRegionAccrualYear(), 2009);
    read->Clear();
    // Clear zeroes the ID, year and region, so the sum of the three is 0.
    EXPECT_EQ(read->RetailerRegionAccrualID() + read->RetailerRegionAccrualYear() + read->RetailerRegionID(), 0);
    EXPECT_TRUE(r->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionAccrual"), 0);

    auto b = bound<clsBuilderRegionAccrual>();
    b->setBuilderRegionID(512);
    b->setBuilderRegionAccrualYear(2010);
    EXPECT_GT(b->AddRow(), 0);
    // An amount that was never set is stored as 0, not Null.
    EXPECT_EQ(text("SELECT BuilderRegionAccrualAmt FROM BuilderRegionAccrual"), "0");
    // A Null amount column makes PopulateFromRow raise, and the error's source is tagged with that
    // method.
    auto e = errorOf([&] { loaded<clsBuilderRegionAccrual>("SELECT BuilderRegionAccrualID, NULL AS BuilderRegionAccrualAmt "
                                                           "FROM BuilderRegionAccrual"); });
    EXPECT_TRUE(startsWith(e.source(), "[BuilderRegionAccrual.PopulateFromRow]")) << e.source();
    // The same region and year twice: the database refuses the second.
    auto twice = bound<clsBuilderRegionAccrual>();
    twice->setBuilderRegionID(512);
    twice->setBuilderRegionAccrualYear(2010);
    EXPECT_TRUE(startsWith(errorOf([&] { twice->AddRow(); }).source(), "[BuilderRegionAccrual.AddRow]"));
    RecordingRunner sent;
    // The runner makes the delete procedure fail, and DeleteRow reports this as false instead of
    // raising.
    sent.failWhen("exec BuilderRegionAccrualDeleteRow");
    EXPECT_FALSE(b->DeleteRow());
}

TEST_F(AccrualTest, APlanWritesOnlyItsChangedFields) {
    auto p = plan("R", 812);
    // The description and notes limits are fixed at 100 and 1000.
    EXPECT_EQ(p->MaxDescLength(), 100);
    EXPECT_EQ(p->MaxNotesLength(), 1000);
    EXPECT_FALSE(p->HasChanged());
    const std::string year = std::to_string(basic::Date::today().year());
    // A new plan's period defaults to the current year as text.
    EXPECT_EQ(p->TimePeriod(), year);
    // Dates go into the SQL as dd-mmm-yyyy.
    const std::string today = basic::Format(Variant(basic::Date::today()), "dd-mmm-yyyy");

    RecordingRunner sent;
    p->setDescription(Variant("O'Brien plan"));
    p->setEWP_LVL(Variant("12.5"));   // a retailer plan never writes the EWP amounts
    EXPECT_TRUE(p->HasChanged());
    p->UpdateRow();   // new: inserts and keeps the ID
    ASSERT_GT(p->ID(), 0);
    // The apostrophe is doubled, Notes goes as Null because it was never set, all three dates are
    // today, and a retailer plan's insert has no EWP columns.
    EXPECT_EQ(sent.textsWithoutIdentity(),
              (std::vector<std::string>{"INSERT INTO AccrualHeaders (Description, EstimateDate, RegionID, Notes, TimePeriod, "
                                        "DateCreated, LastModified, RegionTypeCode) VALUES('O''Brien plan','" + today +
                                        "',812,Null,'" + year + "','" + today + "','" + today + "','R')"}));
    const std::string id = std::to_string(p->ID());

    // Loading clears the flags; an equal value sets none, an empty description goes as Null.
    p->setID(p->ID());
    EXPECT_FALSE(p->HasChanged());
    p->setDescription(Variant("O'Brien plan"));
    EXPECT_FALSE(p->HasChanged());
    // On a retailer plan this sets only an EWP flag, which UpdateRow ignores, so the check below
    // expects not even the header read.
    p->setEWP_Average(Variant("lots"));
    sent.clear();
    p->UpdateRow();   // only EWP flags on a retailer plan: nothing sent
    EXPECT_EQ(sent.count(), 0u);
    p->setNotes(Variant("n"));
    p->setDescription(Variant(""));
    p->setTimePeriod("2010");
    p->UpdateRow();
    // UpdateRow does not clear the flags, so the second call repeats the same update.
    p->UpdateRow();   // the flags stay: the same list again
    const std::string update = "UPDATE AccrualHeaders SET Description = Null,Notes = 'n',TimePeriod = '2010',LastModified = '" +
                               today + "' WHERE ID = '" + id + "'";
    // The loaded plan is compared with its stored header before each update and read after it.
    const std::string header = "SELECT * FROM AccrualHeaders WHERE ID = " + id;
    // Each UpdateRow sends three statements: the header read, the update, and the header read
    // again.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{header, update, header, header, update, header}));
    EXPECT_EQ(text("SELECT Description FROM AccrualHeaders"), "NULL");

    // A builder plan writes its EWP amounts; a date that is no date clears the estimate.
    auto b = plan("B", 512);
    b->setEWP_Orlin_Pexa(Variant(100));
    // Text that is not a date leaves the estimate date empty.
    b->setDateOfEstimate("someday");
    EXPECT_EQ(b->DateOfEstimate(), "");
    sent.clear();
    b->UpdateRow();
    // The insert's columns run Description, EstimateDate, RegionID, and so on, so an unset
    // description and a cleared date give Null,Null before region 512.
    EXPECT_NE(sent.texts()[0].find(", EWP_Average, EWP_Orlin_Pexa, EWP_LVL) VALUES(Null,Null,512,"), std::string::npos)
        << sent.texts()[0];
    // The type code is followed by EWP_Average, EWP_Orlin_Pexa and EWP_LVL; the two amounts that
    // were never set go as 0.
    EXPECT_NE(sent.texts()[0].find(",'B',0,100,0)"), std::string::npos) << sent.texts()[0];
    b->setDateOfEstimate("3/1/2009");
    b->setEWP_Orlin_Pexa(Variant(100));
    b->setEWP_LVL(Variant(5));
    sent.clear();
    b->UpdateRow();
    // EWP_Orlin_Pexa is still flagged from the insert, and 3/1/2009 is read month first, so it is
    // stored as 01-Mar-2009.
    EXPECT_EQ(sent.last(), "UPDATE AccrualHeaders SET EstimateDate = '01-Mar-2009',EWP_Orlin_Pexa = 100,EWP_LVL = 5,"
                           "LastModified = '" + today + "' WHERE ID = '" + std::to_string(b->ID()) + "'");
    // Reloading shows LVL read back as a currency of 5 and the date given back in Short Date form.
    b->setID(b->ID());
    EXPECT_EQ(b->EWP_LVL(), basic::Currency::fromInt(5));
    EXPECT_EQ(b->DateOfEstimate(), basic::Format(Variant(basic::Date::fromParts(2009, 3, 1)), "Short Date"));

    // A plan that is not there leaves the object cleared, without the payout update.
    sent.clear();
    b->setID(999);
    EXPECT_EQ(b->ID(), 0);
    // Only the header read is sent; the payout procedure, which a found plan triggers, is not
    // called.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"SELECT * FROM AccrualHeaders WHERE ID = 999"}));

    RecordingRunner failing;
    // The runner fails the header update; the notes change makes UpdateRow send it, and the error
    // is raised tagged clsAccrual.UpdateRow.
    failing.failWhen("UPDATE AccrualHeaders");
    p->setNotes(Variant("again"));
    EXPECT_TRUE(startsWith(errorOf([&] { p->UpdateRow(); }).source(), "[clsAccrual.UpdateRow]"));
}

TEST_F(AccrualTest, LinesAreEditedThroughTheirRecordsets) {
    auto p = plan("R", 812);
    // 0 adds nothing; -1 on a new plan stores the header first.
    p->NewDetailLine(0);
    // With the plan unstored, -1 means header 0, which has no lines.
    EXPECT_EQ(p->Details(-1)->RecordCount(), 0);   // the lines of header 0
    p->NewDetailLine(-1);
    ASSERT_GT(p->ID(), 0);
    p->NewAllocationLine(-1);
    // Both -1 and the explicit ID target this plan, which leaves it with two allocation lines.
    p->NewAllocationLine(p->ID());
    // A new detail line gets GroupingID 1 and TransactionType 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualDetails WHERE GroupingID = 1 AND TransactionType = 0"), 1);

    auto details = p->Details(-1);
    ASSERT_EQ(details->RecordCount(), 1);
    // Field edits on the recordset are written to the row by Update.
    details->Fields(Variant("Notes")).setValue(Variant("edited"));
    details->Fields(Variant("TransactionFactor")).setValue(Variant(0.5));
    details->Update();
    EXPECT_EQ(text("SELECT Notes FROM AccrualDetails"), "edited");
    auto allocations = p->Allocations(p->ID());
    ASSERT_EQ(allocations->RecordCount(), 2);
    // Only the current row of the two is edited, so one allocation has AccrualPercent 1.
    allocations->Fields(Variant("AccrualPercent")).setValue(Variant(1.0));
    allocations->Update();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualAllocations WHERE AccrualPercent = 1"), 1);

    // The plan's dates come from its lines; none: now.
    run("UPDATE AccrualDetails SET DateCreated = '2009-01-05', LastModified = '2009-02-01'");
    run("UPDATE AccrualAllocations SET DateCreated = '2009-01-02', LastModified = '2009-03-01'");
    // DateCreated is the earliest among the lines, Jan 2 rather than Jan 5; LastModified is the
    // latest, Mar 1 rather than Feb 1.
    EXPECT_EQ(p->DateCreated(), basic::Date::fromParts(2009, 1, 2));
    EXPECT_EQ(p->LastModified(), basic::Date::fromParts(2009, 3, 1));
    basic::Date before = basic::Date::now();
    // A plan with no lines gives the current time.
    EXPECT_GE(plan("R", 1)->DateCreated(), before);

    // With a single detail line, count reads its ID.
    const int32_t line = count("SELECT ID FROM AccrualDetails");
    p->DeleteDetailRow(line);
    p->DeleteAllocationRow(count("SELECT MIN(ID) FROM AccrualAllocations"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualDetails"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualAllocations"), 1);

    // Lists: newest plan first, "period description"; groupings in their order.
    auto second = plan("R", 812);
    second->setDescription(Variant("second"));
    second->setTimePeriod("2011");
    second->UpdateRow();
    auto list = p->AccrualList(812, "R");
    // Rows are named "period description", and the first row is the 2011 plan.
    EXPECT_EQ(list->Fields(Variant("Name")).Value(), Variant("2011 second"));
    // Counting after the field read, because walking consumes the list.
    EXPECT_EQ(rowsOf(list), 2);
    auto groups = p->GroupList("R");
    EXPECT_EQ(groups->Fields(Variant(int32_t{0})).Value().toLong(), 1);

    // The plan deletes with its lines.
    EXPECT_TRUE(p->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualAllocations"), 0);
    EXPECT_EQ(rowsOf(p->AccrualList(812, "R")), 1);
    RecordingRunner sent;
    // A failing delete procedure makes DeleteRow return false.
    sent.failWhen("exec AccrualHeaderDeleteRow");
    EXPECT_FALSE(second->DeleteRow());
}

TEST_F(AccrualTest, LoadingAPlanSetsTheMillsPayPercentages) {
    const int32_t id = storedPlan("R", 812, "2009");
    run("INSERT INTO Mill (MillID, MillName) VALUES (1, 'North')");
    run("INSERT INTO Mill (MillID, MillName) VALUES (2, 'South')");
    run("UPDATE AccrualAllocations SET MillID = 1, PayPercent = 0.9");
    run("INSERT INTO AccrualAllocations (HeaderID, MillID, PayPercent) VALUES (" + std::to_string(id) + ", 2, 0.1)");
    run("INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID) VALUES (57, 812)");
    // Mill 1: 30 paid + 10 adjusted; mill 2: 60; a payment of the next year does not count.
    run("INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateDate, RebateAmt) "
        "VALUES (1, 57, 1, '2009-12-31 15:00', 30)");
    run("INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateDate, RebateAmt) "
        "VALUES (2, 57, 2, '2009-06-30', 60)");
    run("INSERT INTO RetailMillAllocPayment (RetailMillAllocPaymentID, RetailerRegionPaymentID, MillID, RebateDate, RebateAmt) "
        "VALUES (3, 57, 2, '2010-01-01', 500)");
    run("INSERT INTO RetailMillAllocAdjust (RetailMillAllocPaymentID, AdjDate, AdjAmt) VALUES (1, '2009-07-01', 10)");

    auto p = plan("R", 812);
    RecordingRunner sent;
    // Loading sends two statements: the header read, then the payout procedure with period bounds
    // in mm/dd/yyyy.
    p->setID(id);
    auto calls = sent.statements();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].text, "AccrualMillPayoutPercentUpdate");
    EXPECT_EQ(calls[1].parameter("@StartDate"), Variant("01/01/2009"));
    EXPECT_EQ(calls[1].parameter("@EndDate"), Variant("12/31/2009"));
    EXPECT_EQ(calls[1].parameter("@RegionTypeCode"), Variant("R"));
    EXPECT_EQ(text("SELECT PayPercent FROM AccrualAllocations WHERE MillID = 1"), "0.4");
    EXPECT_EQ(text("SELECT PayPercent FROM AccrualAllocations WHERE MillID = 2"), "0.6");

    // A period that is no year: this year's bounds; nothing paid then: the lines stay.
    run("UPDATE AccrualHeaders SET TimePeriod = 'FY'");
    sent.clear();
    p->setID(id);
    const std::string year = std::to_string(basic::Date::today().year());
    EXPECT_EQ(sent.statements()[1].parameter("@StartDate"), Variant("01/01/" + year));
    EXPECT_EQ(text("SELECT PayPercent FROM AccrualAllocations WHERE MillID = 1"), "0.4");
}

TEST_F(AccrualTest, PlansCopyIntoANewPeriodOnce) {
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (1, 'Active', 0)");
    // Region 2 is the inactive one; its 2009 plan must stay behind in CloneAll.
    run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) VALUES (2, 'Inactive', 4096)");
    const int32_t active = storedPlan("R", 1, "2009");
    storedPlan("R", 2, "2009");
    storedPlan("B", 1, "2009");

    auto p = plan("R", 1);
    p->setID(active);
    // Clone returns a new stored plan with the new period, the same description and a copy of each
    // line, while p keeps its own ID.
    auto copy = p->Clone("2010");
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->ID(), active);
    EXPECT_EQ(copy->TimePeriod(), "2010");
    EXPECT_EQ(copy->Description(), Variant("Plan 2009"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualDetails WHERE HeaderID = " + std::to_string(copy->ID())), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualAllocations WHERE HeaderID = " + std::to_string(copy->ID())), 1);
    EXPECT_EQ(p->ID(), active);
    auto missing = plan("R", 1);
    // Cloning a plan that was never stored gives null.
    EXPECT_EQ(missing->Clone("2010"), nullptr);   // plan 0 is not there

    // All retailer plans of 2009 into 2011: the inactive region's stays behind; a second run
    // copies nothing. An object that was never connected can do it.
    clsAccrual bare;
    // CloneAll returns how many plans it copied: only the active region's R plan; the second run
    // finds 2011 already filled and copies none.
    EXPECT_EQ(bare.CloneAll("R", "2009", "2011"), 1);
    EXPECT_EQ(bare.CloneAll("R", "2009", "2011"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualHeaders WHERE TimePeriod = '2011' AND RegionTypeCode = 'R'"), 1);
    // The builder plan of region 1 copies; there are no 1999 plans, so nothing copies from that
    // period.
    EXPECT_EQ(bare.CloneAll("B", "2009", "2011"), 1);
    EXPECT_EQ(bare.CloneAll("B", "1999", "2011"), 0);
}
