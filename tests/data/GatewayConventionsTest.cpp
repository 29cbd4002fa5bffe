// What every query method of the gateway shares (data/FirstRow.h): reading rows, values and
// records, the statement texts, the guards, and the work tables' user key.
#include "DataTestDb.h"
#include "RecordFixture.h"
#include "data/FirstRow.h"
#include "data/clsMill.h"
#include "platform/os/System.h"

using namespace datatest;
using namespace clsdb_detail;
using basic::Variant;

// Adds mills 1 and 2 to each test's database, so queries here have two rows to read and MillID 9
// matches none.
class GatewayConventionsTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        run("INSERT INTO Mill (MillID, MillName) VALUES (1, 'North Mill'), (2, 'South Mill')");
    }
};

TEST_F(GatewayConventionsTest, RowsAndValues) {
    // anyRow is true for a result with a row and false for an empty one.
    EXPECT_TRUE(anyRow(row("SELECT MillID FROM Mill")));
    EXPECT_FALSE(anyRow(row("SELECT MillID FROM Mill WHERE MillID = 9")));
    auto rs = row("SELECT MillName FROM Mill ORDER BY MillID");
    EXPECT_EQ(firstText(rs), "North Mill");
    // firstText leaves the recordset closed once it has read the value.
    EXPECT_NE(rs->State(), ado::adStateOpen);   // closed after the read

    // Value reads: no row, and Null for the numbers, give 0, "" or false; Longs round a half
    // to the even neighbour.
    struct Case { const char* sql; int32_t number; const char* money; bool flag; };
    // Worked rounding: 2.5 lies between 2 and 3 and goes to 2; 3.5 goes to 4; -2.5 goes to -2. The
    // money reads keep the exact text, and the flag is true for any nonzero value, negative ones
    // included.
    const Case cases[] = {
        {"SELECT 2.5 AS V", 2, "2.5", true},    {"SELECT 3.5 AS V", 4, "3.5", true},
        {"SELECT -2.5 AS V", -2, "-2.5", true}, {"SELECT NULL AS V", 0, "0", false},
        {"SELECT 0 AS V", 0, "0", false},       {"SELECT MillID AS V FROM Mill WHERE MillID = 9", 0, "0", false},
    };
    for (const auto& c : cases) {
        // Each of the three reads gets a recordset of its own from row().
        EXPECT_EQ(firstLong(row(c.sql), "V"), c.number) << c.sql;
        EXPECT_EQ(firstCurrency(row(c.sql), "V").toString(), c.money) << c.sql;
        EXPECT_EQ(firstBool(row(c.sql), "V"), c.flag) << c.sql;
    }
    // firstField keeps apart what the value reads merge into 0: a Null column gives a Null
    // variant, while no row (next line) gives an Empty one.
    EXPECT_TRUE(firstField(row("SELECT NULL AS V"), Variant("V")).isNull());
    EXPECT_TRUE(firstField(row("SELECT MillID FROM Mill WHERE MillID = 9"), Variant("MillID")).isEmpty());
}

TEST_F(GatewayConventionsTest, RecordOutcomesWithoutARow) {
    const std::string none = "SELECT * FROM Mill WHERE MillID = 9";
    // firstRecord gives a false result when there is no row.
    EXPECT_FALSE(firstRecord<clsMill>(row(none), cs));
    // firstRecordOr calls the factory only when there is no row, and returns what the factory
    // made.
    auto made = firstRecordOr<clsMill>(row(none), cs, [] {
        auto mill = std::make_shared<clsMill>();
        mill->setMillID(9);
        return mill;
    });
    EXPECT_EQ(made->MillID(), 9);
    // recordFromResult raises an error when there is no row, and the error's source is the
    // record's PopulateFromRow tag.
    auto e = errorOf([&] { recordFromResult<clsMill>(row(none), cs); });
    EXPECT_TRUE(startsWith(e.source(), "[Mill.PopulateFromRow]")) << e.source();
    // With several rows it takes the first: in descending order that is mill 2.
    EXPECT_EQ(recordFromResult<clsMill>(row("SELECT * FROM Mill ORDER BY MillID DESC"), cs)->MillID(), 2);

    auto all = everyRecord<clsMill>(row("SELECT * FROM Mill ORDER BY MillID"), cs);
    ASSERT_EQ(all.size(), 2u);
    // Item(1) is by position, so in descending order it is mill 2. "K1" is the key built from
    // MillID 1 by the lambda, the same form recordKey gives.
    auto keyed = keyedRecords<clsMill>(row("SELECT * FROM Mill ORDER BY MillID DESC"), cs,
                                       [](const clsMill& mill) { return mill.MillID(); });
    EXPECT_EQ(keyed->Item(1)->MillID(), 2);
    EXPECT_EQ(keyed->Item("K1")->MillName(), "North Mill");

    // An empty pointer raises the basic "object variable not set" error number.
    e = errorOf([] { requireObject(std::shared_ptr<clsMill>()); });
    EXPECT_EQ(e.number(), basic::err::ObjectVariableNotSet);
}

TEST_F(GatewayConventionsTest, StatementTexts) {
    // With no values there is no trailing space or separator.
    EXPECT_EQ(execText("GetMills", std::initializer_list<int32_t>{}), "exec GetMills");
    EXPECT_EQ(execText("GetRetailerRegionCoefficientData", {1, 2008}), "exec GetRetailerRegionCoefficientData 1, 2008");
    // Text values go in as written, so the caller quotes strings and writes Null itself.
    EXPECT_EQ(execText("FindBuilderRegionDuplicate", {std::string("'Hill'"), std::string("Null")}),
              "exec FindBuilderRegionDuplicate 'Hill', Null");
    // The procedure name is the table name with "DeleteRow" added.
    EXPECT_EQ(deleteRowText("BuilderRegionPayment", 12), "exec BuilderRegionPaymentDeleteRow 12");
    // The first mark takes the first value, every later one the second; a value put in is not
    // searched again.
    EXPECT_EQ(fillFirstAndRest("exec X ?, ?, ?", "4", "17"), "exec X 4, 17, 17");
    // The "?" inside 'Paid?' came in with the first value, so it stays.
    EXPECT_EQ(fillFirstAndRest("a ? b ?", "'Paid?'", "1"), "a 'Paid?' b 1");
    EXPECT_EQ(recordKey(57), "K57");
}

TEST_F(GatewayConventionsTest, GuardsOfIDListsAndDates) {
    clsUtil util;
    // Lists that pass come back unchanged, spaces and the empty list included.
    for (const char* list : {"", "1", "1,2,3", "1, 2, 3", " 12 ,7"}) EXPECT_EQ(checkedIDList("M", list), list);
    // Rejected: a semicolon, parentheses or words, letters, a minus sign, a decimal point and a
    // line break. The source is "[clsDB." plus the method name passed in.
    for (const char* list : {"1;2", "1) OR (1=1", "a", "-1", "1.5", "1\n2"}) {
        auto e = errorOf([&] { checkedIDList("GetThings", list); });
        EXPECT_EQ(e.number(), kGatewayArgumentError) << list;
        EXPECT_EQ(e.source(), "[clsDB.GetThings]");
    }
    // Slash dates are read month first ("3/1/2009" is 1 March), and both forms become a quoted
    // dd-Mmm-yyyy literal.
    EXPECT_EQ(checkedDateLiteral(util, "M", "3/1/2009"), "'01-Mar-2009'");
    EXPECT_EQ(checkedDateLiteral(util, "M", "2009-12-31"), "'31-Dec-2009'");
    for (const char* date : {"", "13/45/2009", "tomorrow", "1/1/2009' OR '1'='1"}) {
        auto e = errorOf([&] { checkedDateLiteral(util, "GetThings", date); });
        EXPECT_EQ(e.number(), kGatewayArgumentError) << date;
    }
}

TEST_F(GatewayConventionsTest, WorkTablesOfTheUser) {
    clsUtil util;
    // "MARGARET.OHARA" has 14 characters, and the key keeps the first 10: "MARGARET.O".
    os::setLoginNameForTests(std::string("MARGARET.OHARA"));
    EXPECT_EQ(workTableUserKey(util), "MARGARET.O");
    EXPECT_EQ(workTableName("AllowPymts_", workTableUserKey(util)), "AllowPymts_MARGARET.O");
    EXPECT_EQ(workTableInitText(util, workTableUserKey(util)), "EXEC InitAllowancePayments 'MARGARET.O'");
    os::setLoginNameForTests(std::string("JO"));
    EXPECT_EQ(workTableUserKey(util), "JO");
    // A quote inside the key is doubled, so it stays inside the SQL string.
    EXPECT_EQ(workTableInitText(util, "O'NEIL"), "EXEC InitAllowancePayments 'O''NEIL'");
    // Clears the test login name set above.
    os::setLoginNameForTests(std::nullopt);
}

TEST_F(GatewayConventionsTest, IDTextsKeyedRecordsAndBracketedWorkTables) {
    struct Case { const char* text; const char* id; };
    // Spaces are trimmed, the sign is kept and leading zeros are dropped ("007" gives "7").
    for (const Case& c : {Case{"57", "57"}, Case{" 12 ", "12"}, Case{"-3", "-3"}, Case{"007", "7"}})
        EXPECT_EQ(checkedIDText("M", c.text), c.id) << c.text;
    // 2147483648 is one past the largest int32, so it fails like the hex, exponent, spaced and SQL
    // forms.
    for (const char* bad : {"", " ", "1 2", "1;", "0x10", "2147483648", "1e3", "1 OR 1=1"}) {
        auto e = errorOf([&] { checkedIDText("GetThing", bad); });
        EXPECT_EQ(e.number(), kGatewayArgumentError) << bad;
        EXPECT_EQ(e.source(), "[clsDB.GetThing]");
    }

    // With no row, a default record is made and the lambda sets its key. The result keeps an empty
    // name and is not marked dirty.
    auto made = firstRecordOrKeyed<clsMill>(row("SELECT * FROM Mill WHERE MillID = 9"), cs,
                                            [](clsMill& mill) { mill.setMillID(9); });
    EXPECT_EQ(made->MillID(), 9);
    EXPECT_EQ(made->MillName(), "");
    EXPECT_FALSE(made->IsDirty());
    // With a row, the record comes from the row's values.
    EXPECT_EQ(firstRecordOrKeyed<clsMill>(row("SELECT * FROM Mill WHERE MillID = 2"), cs, [](clsMill&) {})->MillName(),
              "South Mill");

    EXPECT_EQ(workTableIdentifier("AllowPymts_", "MARGARET.O"), "[AllowPymts_MARGARET.O]");
    EXPECT_EQ(workTableIdentifier("AllowDtls_", "O'NEIL"), "[AllowDtls_O'NEIL]");
    // A "]" in the key is doubled so the bracketed name stays whole; a quote (line above) is left
    // as it is.
    EXPECT_EQ(workTableIdentifier("AllowAlloc_", "A]B"), "[AllowAlloc_A]]B]");
    EXPECT_EQ(workTableIdentifier("AllowAlloc_", ""), "[AllowAlloc_]");
}
