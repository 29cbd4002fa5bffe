// The gateway's Kestrin grids and deletes, and the builder base-type, base-amount and yearly
// accrual lookups.
#include "RebateFeedFixture.h"

using namespace datatest;
using basic::Variant;

// Uses the rebate-feed fixture's rows as they are, with no setup of its own.
class KestrinQueriesTest : public RebateFeedTest {};

TEST_F(KestrinQueriesTest, GridsOfAccountsEntriesAndMills) {
    // Collects, in order, the statement texts the gateway sends while it exists. The checks below
    // compare them exactly, trailing space after "desc" included.
    RecordingRunner sent;
    auto accounts = db.GetKestrinAccountsRecordset();
    auto entries = db.GetBuilderKestrinRecordset(10);
    auto mills = db.GetBuilderKestrinMillAllocRecordset(50);
    EXPECT_EQ(sent.texts(),
              (std::vector<std::string>{
                  "SELECT KestrinAccountName 'Name', KestrinAccountNo 'Account #', KestrinAccountID From KestrinAccount "
                  "ORDER BY KestrinAccountName",
                  "select BuilderKestrinPoints 'Points Redeemed', BuilderKestrinDate 'Date', BuilderKestrinID From "
                  "BuilderKestrin where KestrinAccountID = 10 order by BuilderKestrinDate desc ",
                  "select MillName 'Mill', BuilderKestrinMillAllocID From Mill , BuilderKestrinMillAlloc Where "
                  "BuilderKestrinMillAlloc.MillID = Mill.MillID and BuilderKestrinID = 50"}));
    // Ordered by account name, so the IDs come out as 11, 12, 10.
    EXPECT_EQ(rows(accounts, {"Name", "Account #", "KestrinAccountID"}),
              (std::vector<std::string>{"Acme Kestrin|1002|11", "Empty Account|1003|12", "Summit Kestrin|1001|10"}));
    EXPECT_EQ(rows(entries, {"Points Redeemed", "Date", "BuilderKestrinID"}),
              (std::vector<std::string>{"50|3/15/2008|51", "100|2/1/2008|50"}));   // newest first
    auto sortedMills = rows(mills, {"Mill", "BuilderKestrinMillAllocID"});
    // The mill query asks for no order, so the rows are sorted before they are compared.
    std::sort(sortedMills.begin(), sortedMills.end());
    EXPECT_EQ(sortedMills, (std::vector<std::string>{"North Mill|60", "South Mill|61"}));
    // An account without entries: an empty grid with its three columns.
    auto none = db.GetBuilderKestrinRecordset(12);
    // The aliased column names are there even when no row comes back.
    EXPECT_EQ(names(none), (std::vector<std::string>{"Points Redeemed", "Date", "BuilderKestrinID"}));
    EXPECT_TRUE(none->EOF_());
    // The grid writes an edit back.
    entries = db.GetBuilderKestrinRecordset(10);
    // The grid stands on its first row, which is entry 51 (the newest), so the edit lands on 51.
    edit(entries, "Points Redeemed", Variant(int32_t{55}));
    EXPECT_EQ(text("SELECT BuilderKestrinPoints FROM BuilderKestrin WHERE BuilderKestrinID = 51"), "55");
}

TEST_F(KestrinQueriesTest, DeletesTakeWhatHangsOnTheRow) {
    RecordingRunner sent;
    // Each delete runs the table's DeleteRow procedure with the key.
    db.DeleteBuilderKestrinMillAlloc(62);
    db.DeleteBuilderKestrin(50);
    db.DeleteKestrinAccount(11);
    db.DeleteBuilderRebateBaseAmt(33);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec BuilderKestrinMillAllocDeleteRow 62",
                                                      "exec BuilderKestrinDeleteRow 50", "exec KestrinAccountDeleteRow 11",
                                                      "exec BuilderRebateBaseAmtDeleteRow 33"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderKestrinMillAlloc"), 0);   // 60, 61 with entry 50; 62 itself
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderKestrin"), 1);            // 51 stays
    // Account 11 goes; two of the three accounts remain.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KestrinAccount"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRebateBaseAmt WHERE BuilderRebateBaseAmtID = 33"), 0);
    // A key that matches nothing is no error.
    db.DeleteKestrinAccount(999);
    db.DeleteBuilderRebateBaseAmt(999);
}

TEST_F(KestrinQueriesTest, ExistsTestsAndLookups) {
    RecordingRunner sent;
    // The pair must match: mill 2 hangs on entry 50 and not on entry 51.
    EXPECT_TRUE(db.BuilderKestrinMillAllocExists(50, 2));
    EXPECT_FALSE(db.BuilderKestrinMillAllocExists(51, 2));   // the same mill on another entry
    EXPECT_TRUE(db.BuilderRebateAmtTypeExists(17, 3));       // whatever its value, 0 included
    EXPECT_FALSE(db.BuilderRebateAmtTypeExists(17, 2));
    EXPECT_TRUE(db.BuilderRegionAccrualExists(17, 2008));
    EXPECT_FALSE(db.BuilderRegionAccrualExists(18, 2008));
    EXPECT_EQ(sent.texts(),
              (std::vector<std::string>{
                  "select * from BuilderKestrinMillAlloc where BuilderKestrinID = 50 AND MillID = 2",
                  "select * from BuilderKestrinMillAlloc where BuilderKestrinID = 51 AND MillID = 2",
                  "select * from BuilderRebateBaseAmt where BuilderRegionID = 17 and BuilderRebateBaseTypeID = 3",
                  "select * from BuilderRebateBaseAmt where BuilderRegionID = 17 and BuilderRebateBaseTypeID = 2",
                  "SELECT * FROM BuilderRegionAccrual WHERE BuilderRegionID = 17 AND BuilderRegionAccrualYear = 2008",
                  "SELECT * FROM BuilderRegionAccrual WHERE BuilderRegionID = 18 AND BuilderRegionAccrualYear = 2008"}));

    sent.clear();
    EXPECT_EQ(db.GetBuilderAmtTypeName(5), "Lin Ft");   // without the reduction code the list shows
    EXPECT_EQ(sent.last(), "select * from BuilderRebateBaseType where BuilderRebateBaseTypeID = 5");
    // An unknown type ID gives an empty name, as does a Null description below.
    EXPECT_EQ(db.GetBuilderAmtTypeName(77), "");
    run("UPDATE BuilderRebateBaseType SET BuilderRebateBaseDesc = NULL WHERE BuilderRebateBaseTypeID = 4");
    EXPECT_EQ(db.GetBuilderAmtTypeName(4), "");

    // The builder's own accrual of the year; 0 for a Null amount, a missing year and the subtree.
    sent.clear();
    // Builder 17's 2008 row reads back as 1500.
    EXPECT_EQ(db.GetBuilderRegionAccrualAmount(17, 2008), basic::Currency::fromInt(1500));
    EXPECT_EQ(sent.last(), "SELECT BuilderRegionAccrualAmt FROM BuilderRegionAccrual WHERE BuilderRegionID = 17 AND "
                           "BuilderRegionAccrualYear = 2008");
    EXPECT_EQ(db.GetBuilderRegionAccrualAmount(17, 2009), basic::Currency());
    EXPECT_EQ(db.GetBuilderRegionAccrualAmount(17, 2010), basic::Currency());
    EXPECT_EQ(db.GetBuilderRegionAccrualAmount(18, 2008), basic::Currency());
}

TEST_F(KestrinQueriesTest, ErrorsCarryTheMethodsTag) {
    RecordingRunner sent;
    // Makes statements starting with this text fail. The error's source then starts with "[clsDB_"
    // plus the method name, unlike the "[clsDB.Name]" form the guards use.
    sent.failWhen("exec KestrinAccountDeleteRow");
    auto e = errorOf([&] { db.DeleteKestrinAccount(10); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_DeleteKestrinAccount]")) << e.source();
    sent.failWhen("select * from BuilderRebateBaseType");
    e = errorOf([&] { db.GetBuilderAmtTypeName(1); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_GetBuilderAmtTypeName]")) << e.source();
}
