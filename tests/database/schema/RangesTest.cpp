// Values at and beyond the server's ranges, written every way the program writes them: what
// the server refuses is refused with its message, what it converts is stored converted, and
// every legal value reads back as written. Keys that name rows cannot be changed under them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestDatabase.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/basic/Error.h"

using basic::Currency;
using basic::Variant;

namespace {

// The three messages a refused value must carry word for word; errorOf's result is compared to
// them with EXPECT_EQ, so any change in the refusing side's wording fails every overflow case at
// once.
const std::string kMoneyOverflow = "Arithmetic overflow error converting expression to data type money.";
const std::string kIntOverflow = "Arithmetic overflow error converting expression to data type int.";
const std::string kDateOverflow = "Arithmetic overflow error converting expression to data type datetime.";

// Install and uninstall run once around the whole suite, while SetUp gives each test its own
// database and session, so rows written by one test never reach another.
class RangesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { schematest::InstallForTheSuite(); }
    static void TearDownTestSuite() { schematest::UninstallAfterTheSuite(); }
    void SetUp() override {
        // Naming the database after the current test keeps each test's database apart from the
        // others', and the session is opened as user jdoe.
        connection = schematest::freshProgramDatabase("ranges_" + testsupport::CurrentTestName(), "jdoe");
        // The provider is looked up from the connection text itself, so these tests run against
        // whichever backend the connection names; the session lives until the fixture is
        // destroyed.
        session = ado::findProvider(connection)->open(connection);
    }
    // Runs text in the program's dialect with positional parameters; the first result's rows.
    std::vector<std::vector<Variant>> sql(const std::string& text, std::vector<Variant> params = {}) {
        ado::Statement st;
        st.text = text;
        // Each value becomes one positional parameter, in order; params is taken by value, so
        // moving out of it leaves the caller's vector untouched.
        for (auto& p : params) {
            ado::ParameterValue v;
            v.value = std::move(p);
            st.parameters.push_back(std::move(v));
        }
        auto out = ado::statementRunner()->run(*session, st);
        // A statement with no result set, such as INSERT or DELETE, yields an empty list instead
        // of indexing results[0]; a query's rows come only from its first result.
        return out.results.empty() ? std::vector<std::vector<Variant>>{} : out.results[0].rows.values();
    }
    // The description of the error `text` raises, "" when it runs.
    std::string errorOf(const std::string& text, std::vector<Variant> params = {}) {
        // Only basic::Error becomes its description; any other exception still escapes and fails
        // the test, so a wrong kind of failure is never mistaken for a refusal.
        try {
            sql(text, std::move(params));
            return "";
        } catch (const basic::Error& e) {
            return e.description();
        }
    }
    // Reads the first column of the first row as a number, so the query must return at least one
    // row, as COUNT(*) always does.
    long count(const std::string& text) { return sql(text)[0][0].toLong(); }
    std::string connection;
    std::unique_ptr<ado::Session> session;
};

// Every case runs on the same table, so after the loop the rows the accepted cases left behind are
// counted and read back in order.
TEST_F(RangesTest, MoneyBeyondItsRangeIsRefusedEveryWayItIsWritten) {
    // Raw Currency units are ten-thousandths (7.5 reads back as raw 75000 below), so these are the
    // largest and smallest amounts money holds: 922337203685477.5807 and -922337203685477.5808,
    // the literals accepted further down.
    const Currency highest = Currency::fromRaw(INT64_MAX), lowest = Currency::fromRaw(INT64_MIN);
    struct Case { std::string text; std::vector<Variant> params; std::string error; };
    // Each literal case appends its value and the closing parenthesis to this prefix;
    // RetailerRegionID is always 1.
    const std::string insert = "INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (1, ";
    // An empty error means the statement must succeed. The refused forms span a literal, a Double
    // parameter, quoted text, a text parameter with blanks around it, the stored procedure and
    // CAST; 922337203685478 is past the highest amount's whole part and -9.3e14 is below the
    // lowest.
    const Case cases[] = {
        {insert + "1e300)", {}, kMoneyOverflow},
        {insert + "-1e300)", {}, kMoneyOverflow},
        {insert + "922337203685478)", {}, kMoneyOverflow},
        {insert + "?)", {Variant(1e300)}, kMoneyOverflow},
        {insert + "?)", {Variant(-9.3e14)}, kMoneyOverflow},
        {insert + "'1e300')", {}, kMoneyOverflow},
        {"exec RetailerRegionPaymentAddRow '1/1/2009', NULL, NULL, 1e300, 'far too much', 1", {}, kMoneyOverflow},
        {"SELECT CAST(1e300 AS money) AS M", {}, kMoneyOverflow},
        // Just beyond a bound: the same Double as the bound, told apart by the amount's digits.
        {insert + "922337203685477.5808)", {}, kMoneyOverflow},
        {insert + "922337203685477.5809)", {}, kMoneyOverflow},
        {insert + "-922337203685477.5809)", {}, kMoneyOverflow},
        {insert + "922337203685477.58075)", {}, kMoneyOverflow},
        {insert + "'922337203685477.5808')", {}, kMoneyOverflow},
        {insert + "'-922337203685477.5809')", {}, kMoneyOverflow},
        {insert + "?)", {Variant("922337203685477.5808")}, kMoneyOverflow},
        {insert + "?)", {Variant(" -922337203685477.5809 ")}, kMoneyOverflow},
        {"exec RetailerRegionPaymentAddRow '1/1/2009', NULL, NULL, 922337203685477.5808, 'just too much', 1", {}, kMoneyOverflow},
        {"exec RetailerRegionPaymentAddRow '1/1/2009', NULL, NULL, -922337203685477.5809, 'just too little', 1", {}, kMoneyOverflow},
        {"SELECT CAST('922337203685477.5808' AS money) AS M", {}, kMoneyOverflow},
        {"SELECT CAST(-922337203685477.5809 AS money) AS M", {}, kMoneyOverflow},
        {insert + "922337203685477.5807)", {}, ""},
        {insert + "-922337203685477.5808)", {}, ""},
        {insert + "?)", {Variant(highest)}, ""},
        {insert + "?)", {Variant(lowest)}, ""},
        {insert + "900000000000000)", {}, ""},
        // The bounds written every other way, and an amount that rounds to one.
        {insert + "'922337203685477.5807')", {}, ""},
        {insert + "?)", {Variant("-922337203685477.5808")}, ""},
        {insert + "922337203685477.58074)", {}, ""},
        {"exec RetailerRegionPaymentAddRow '1/1/2009', NULL, NULL, -922337203685477.5808, 'the least', 1", {}, ""},
    };
    // SCOPED_TRACE labels any failure with the statement text, and since EXPECT_EQ does not stop
    // the test, every case runs even after one fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorOf(c.text, c.params), c.error);
    }
    // Nine cases expect success and each inserts one row; every refused case, the CAST and exec
    // ones included, must leave none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 9);
    // Arithmetic that leaves the range is refused and the row keeps its value.
    EXPECT_EQ(errorOf("UPDATE RetailerRegionPayment SET RetailerRegionPaymentAmt = RetailerRegionPaymentAmt * 2 "
                      "WHERE RetailerRegionPaymentAmt = 900000000000000"),
              kMoneyOverflow);
    // Every legal value reads back as written, the bounds included.
    auto rows = sql("SELECT RetailerRegionPaymentAmt FROM RetailerRegionPayment ORDER BY RetailerRegionPaymentID");
    // Ordered by the generated key, the rows follow the accepted cases as the loop ran them: two
    // literal bounds, two Currency parameters, the whole amount the doubling UPDATE left alone,
    // quoted text, a text parameter, 922337203685477.58074 rounded down to the highest, and the
    // procedure's lowest.
    const Variant stored[] = {Variant(highest), Variant(lowest), Variant(highest), Variant(lowest),
                              Variant(Currency::fromInt(900000000000000)), Variant(highest), Variant(lowest),
                              Variant(highest), Variant(lowest)};
    // The index is streamed with each comparison, so a failure names the position of the row that
    // differs.
    ASSERT_EQ(rows.size(), std::size(stored));
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0], stored[i]) << i;
}

TEST_F(RangesTest, MoneyKeepsItsFourDecimals) {
    // Exact to four decimals wherever the stored number holds them: every amount below 2^39
    // and every whole amount.
    // Between 2^38 and 2^39 the product of the amount and 10,000 is no longer exact in a Double,
    // so rounding it must not be left to one (274877906944.0004 came back as .0005).
    const int64_t raws[] = {1, -1, 5, 1234567891234, 2748779069440004, -2748779069440004, 4000000000000003,
                            5497558138879999, -5497558138879999, 9223372036854770000, -9223372036854770000};
    // Each raw is written twice, as a Currency parameter and as the literal text toString gives,
    // and both rows must read back equal to the Currency; clearing the table first means only
    // those two rows are read.
    for (int64_t raw : raws) {
        SCOPED_TRACE(raw);
        Currency value = Currency::fromRaw(raw);
        sql("DELETE FROM RetailerRegionPayment");
        sql("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (1, ?)", {Variant(value)});
        sql("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (2, " + value.toString() + ")");
        for (const auto& row : sql("SELECT RetailerRegionPaymentAmt FROM RetailerRegionPayment"))
            EXPECT_EQ(row[0], Variant(value)) << row[0].toString();
    }
    // A large amount keeps every digit the stored number has, not the first fifteen: all of them
    // in the server's decimal column, those of the nearest Double in the embedded file's.
    sql("DELETE FROM RetailerRegionPayment");
    // Written as a literal, so the value reaches the column through the backend's own reading of
    // the text rather than through a Currency parameter.
    sql("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (1, 1234567890123.4567)");
    EXPECT_EQ(sql("SELECT RetailerRegionPaymentAmt FROM RetailerRegionPayment")[0][0].toString(),
              testsupport::OnPostgres() ? "1234567890123.4567" : "1234567890123.4568");
}

// Dropping the insert trigger and writing through executeNative lets 1e62 reach the table
// unchecked; reading through the program's statements must then still return both rows instead of
// failing.
TEST_F(RangesTest, AnAmountStoredBeyondTheRangeStillLetsTheTableBeRead) {
    // As a database of an earlier version may hold it.
    session->executeNative("DROP TRIGGER TN_RetailerRegionPayment_Insert");
    session->executeNative("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (1, 1e62), (2, 7.5)");
    auto rows = sql("SELECT RetailerRegionID, RetailerRegionPaymentAmt FROM RetailerRegionPayment ORDER BY RetailerRegionID");
    ASSERT_EQ(rows.size(), 2u);
    // The out-of-range amount comes back as a Double holding 1e62, since a Currency cannot hold
    // it; typeName is streamed so a failure shows what came instead.
    EXPECT_EQ(rows[0][1].varType(), basic::vbDouble) << rows[0][1].typeName();
    EXPECT_EQ(rows[0][1].toDouble(), 1e62);
    // The row beside it still reads as a Currency: 7.5 is raw 75000.
    EXPECT_EQ(rows[1][1], Variant(Currency::fromRaw(75000)));
}

TEST_F(RangesTest, IntegersAreCutAndKeptWithinThirtyTwoBits) {
    // Each case gives the text placed in VALUES, the parameter for a ?, the expected error, and on
    // success the number stored.
    struct Case { std::string value; std::vector<Variant> params; std::string error; Variant stored; };
    // The bounds are those of a 32-bit int, 2147483647 and -2147483648; fractions are cut toward
    // zero, so 1.7 gives 1, -1.7 gives -1 and 2.9 gives 2, and an empty text parameter gives 0.
    const Case cases[] = {
        {"2147483647", {}, "", Variant(int64_t{2147483647})},
        {"-2147483648", {}, "", Variant(int64_t{-2147483648LL})},
        {"2147483648", {}, kIntOverflow, Variant()},
        {"-2147483649", {}, kIntOverflow, Variant()},
        {"1e20", {}, kIntOverflow, Variant()},
        {"?", {Variant(1e20)}, kIntOverflow, Variant()},
        {"?", {Variant(2147483648.0)}, kIntOverflow, Variant()},
        {"1.7", {}, "", Variant(int64_t{1})},
        {"-1.7", {}, "", Variant(int64_t{-1})},
        {"?", {Variant(2.9)}, "", Variant(int64_t{2})},
        {"'12'", {}, "", Variant(int64_t{12})},
        {"?", {Variant("12")}, "", Variant(int64_t{12})},
        {"?", {Variant("")}, "", Variant(int64_t{0})},
        // (The server's conversion names the value; the embedded file's column rule cannot.)
        {"?", {Variant("abc")},
         testsupport::OnPostgres() ? "Conversion failed when converting the varchar value 'abc' to data type int."
                                   : "Conversion failed when converting a text value to data type int.",
         Variant()},
    };
    for (const Case& c : cases) {
        // A parameter case's trace adds the parameter's text, since its value text is only "?".
        SCOPED_TRACE(c.value + (c.params.empty() ? "" : " " + c.params[0].toString()));
        // Clearing first means the SELECT below sees only this case's row, or none when the insert
        // was refused.
        sql("DELETE FROM RetailerRegionPayment");
        EXPECT_EQ(errorOf("INSERT INTO RetailerRegionPayment (RetailerRegionID) VALUES (" + c.value + ")", c.params), c.error);
        auto rows = sql("SELECT RetailerRegionID FROM RetailerRegionPayment");
        if (c.error.empty()) {
            ASSERT_EQ(rows.size(), 1u);
            // Compared as Doubles, so only the number matters, not which integer type the column
            // returns.
            EXPECT_EQ(rows[0][0].toDouble(), c.stored.toDouble());
        } else {
            EXPECT_TRUE(rows.empty());
        }
    }
    // The same in a key the caller gives, and through UPDATE arithmetic and CAST.
    EXPECT_EQ(errorOf("INSERT INTO UserPermissions (ID, Name, Permission) VALUES (1e20, 'Huge', 0)"), kIntOverflow);
    // 2000000000 fits, but doubling it gives 4000000000, past 2147483647, so the UPDATE below is
    // refused.
    sql("INSERT INTO RetailerRegionPayment (RetailerRegionID) VALUES (2000000000)");
    EXPECT_EQ(errorOf("UPDATE RetailerRegionPayment SET RetailerRegionID = RetailerRegionID * 2"), kIntOverflow);
    EXPECT_EQ(errorOf("SELECT CAST(1e20 AS int) AS N"), kIntOverflow);
}

TEST_F(RangesTest, ANumberWrittenAsADateMustNameADayOfYearsOneTo9999) {
    struct Case { std::string value; std::vector<Variant> params; std::string error; std::string stored; };
    // -693595 reads as 0001-01-01 and 2958463 as 9999-12-31; one day past either end, 2958464 or
    // -693596, overflows, while half a day into the last day is kept as noon.
    const Case cases[] = {
        {"1e300", {}, kDateOverflow, ""},
        {"-1e300", {}, kDateOverflow, ""},
        {"?", {Variant(1e300)}, kDateOverflow, ""},
        {"2958464", {}, kDateOverflow, ""},
        {"-693596", {}, kDateOverflow, ""},
        {"2958463.5", {}, "", "9999-12-31 12:00:00.000"},
        {"-693595", {}, "", "0001-01-01 00:00:00.000"},
        {"?", {Variant(40000.0)}, "", "2009-07-08 00:00:00.000"},
        {"'12/31/9999'", {}, "", "9999-12-31 00:00:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        sql("DELETE FROM RetailerRegionPayment");
        EXPECT_EQ(errorOf("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate) VALUES (1, " +
                          c.value + ")",
                          c.params),
                  c.error);
        // Read through executeNative, bypassing the program's statements, so the test sees the
        // value as the backend keeps it; on the file backend it is cast to TEXT first.
        auto stored = session->executeNative(testsupport::OnPostgres()
                                                 ? "SELECT RetailerRegionPaymentDate FROM RetailerRegionPayment"
                                                 : "SELECT CAST(RetailerRegionPaymentDate AS TEXT) FROM RetailerRegionPayment")
                          .results[0].rows;
        // One row when the insert succeeded, none when it was refused.
        ASSERT_EQ(stored.size(), c.error.empty() ? 1u : 0u);
        if (c.error.empty()) {
            EXPECT_EQ(twintest::StorageForm(stored[0][0]).toString(), c.stored);
        }
    }
    // The procedure's first argument is the payment date, as in the money cases, and it refuses
    // 1e300 there with the same message.
    EXPECT_EQ(errorOf("exec RetailerRegionPaymentAddRow 1e300, NULL, NULL, 5, 'x', 1"), kDateOverflow);
}

TEST_F(RangesTest, ARefusedValueUndoesItsStatementAndTheUnitGoesOn) {
    // Written as the backend's own SQL, so that the column's guard (not the program's SQL)
    // refuses: the refused statement leaves nothing, the unit of work goes on.
    const std::string insert = "INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentAmt) VALUES (?, ?)";
    // Reports whether executeNative threw basic::Error; any other exception still propagates.
    auto refused = [&](const std::string& text, std::vector<Variant> params) {
        try {
            session->executeNative(text, params);
        } catch (const basic::Error&) {
            return true;
        }
        return false;
    };
    // All four statements share one transaction; the two refused ones sit between two inserts that
    // must both survive the commit.
    session->begin();
    session->executeNative(insert, {Variant(int32_t{1}), Variant(5.0)});
    // 'two' cannot become a RetailerRegionID, so this insert is refused and adds no row.
    EXPECT_TRUE(refused(insert, {Variant("two"), Variant(5.0)}));
    // This UPDATE would move every row to ID 3; since its amount 1e300 is refused, row 1 must keep
    // ID 1, which the checks after the commit confirm.
    EXPECT_TRUE(refused("UPDATE RetailerRegionPayment SET RetailerRegionPaymentAmt = ?, RetailerRegionID = 3", {Variant(1e300)}));
    session->executeNative(insert, {Variant(int32_t{4}), Variant(6.0)});
    session->commit();
    auto rows = sql("SELECT RetailerRegionID, RetailerRegionPaymentAmt FROM RetailerRegionPayment ORDER BY RetailerRegionID");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toLong(), 1);
    EXPECT_EQ(rows[1][0].toLong(), 4);
    // The amount written as the Double 6.0 reads back as the Currency 6.
    EXPECT_EQ(rows[1][1], Variant(Currency::fromInt(6)));
}

TEST_F(RangesTest, ADayNumberIsStoredAsTheFileReadsADayNumber) {
    // Written straight to the file (the program's SQL converts a number to a date on its way):
    // to the nearest millisecond, as strftime reads day number + 2415020.5 (a Julian day).
    const double days[] = {1, -1.25, 40000.5, 40000.123456789, 12345.678901, 0.0000001, 1.5e-9,
                           2958463.99999999, -693594.9999999, 36525.0000057870};
    // Each day is written as a Double parameter and read back twice in one query, the stored
    // column cast to TEXT and strftime's reading of the same number, which must match character
    // for character; the list mixes tiny fractions and values near the ends of the day range,
    // where the millisecond rounding decides the text.
    for (double day : days) {
        SCOPED_TRACE(day);
        sql("DELETE FROM RetailerRegionPayment");
        session->executeNative("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate) VALUES (1, ?)",
                               {Variant(day)});
        auto stored = session->executeNative("SELECT CAST(RetailerRegionPaymentDate AS TEXT), "
                                             "strftime('%Y-%m-%d %H:%M:%f', ? + 2415020.5) FROM RetailerRegionPayment",
                                             {Variant(day)})
                          .results[0].rows;
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0][0].toString(), stored[0][1].toString());
    }
}

TEST_F(RangesTest, AnIdentityCannotBeChangedSoGuardedRowsStayGuarded) {
    // This first Mill row is expected to get MillID 1, which the MillDistributor row then names.
    sql("INSERT INTO Mill (MillName) VALUES ('North')");
    sql("INSERT INTO MillDistributor (DistributorRegionID, MillID) VALUES (4, 1)");
    // A change of identity is refused outright, with the same message whatever value is asked for.
    EXPECT_EQ(errorOf("UPDATE Mill SET MillID = 9999 WHERE MillID = 1"), "Cannot update identity column 'MillID'.");
    EXPECT_EQ(errorOf("DELETE FROM Mill WHERE MillID = 1"),
              "Cannot delete this Mill row: MillDistributor rows still refer to it through MillID.");
    // Both refusals leave the Mill row in place.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill WHERE MillID = 1"), 1);
    // Setting it to what it is changes nothing and is let through; other columns change freely.
    EXPECT_EQ(errorOf("UPDATE Mill SET MillID = MillID, MillName = 'North Mill' WHERE MillID = 1"), "");
    // The refusal holds for an UPDATE without WHERE that shifts every key by the same amount.
    EXPECT_EQ(errorOf("UPDATE Product SET ProductTypeID = ProductTypeID + 100"), "Cannot update identity column 'ProductTypeID'.");
}

TEST(KeyGuards, AKeyTheCallerGivesCannotChangeWhileRowsNameIt) {
    // The schema text is parsed once and turned into either server or file statements, so the same
    // guard rule is checked on whichever backend runs.
    auto tables = schema::parseTables(R"(
table Level
  ID                intkey
  Name              text(20)
table Person
  PersonID          id
  LevelID           int
  refers LevelID to Level
)", "test");
    std::unique_ptr<schematest::Session> session;
    std::vector<std::string> script;
    if (testsupport::OnPostgres()) {
        session = std::make_unique<schematest::ServerSession>(testsupport::FreshPostgresFunctionsDatabase("key_guards"));
        // For the server, each table's create statements are followed by its triggers; the update
        // guards are built from all tables at once and come last, after every table exists.
        for (const auto& t : tables) {
            for (const auto& sql : schema::postgresCreateTable(t)) script.push_back(sql);
            for (const auto& sql : schema::postgresTriggers(t)) script.push_back(sql);
        }
        for (const auto& sql : schema::postgresUpdateGuards(tables)) script.push_back(sql);
    } else {
        session = std::make_unique<schematest::FileSession>(schematest::freshPath("key_guards"));
        for (const auto& t : tables)
            for (const auto& sql : schema::sqliteCreateTable(t)) script.push_back(sql);
        for (const auto& sql : schema::sqliteUpdateGuards(tables)) script.push_back(sql);
    }
    auto& s = *session;
    // Statements run in script order; one that fails throws and ends the test.
    for (const auto& sql : script) s.exec(sql);
    // Level's ID is given by the caller, so both rows carry explicit keys.
    s.exec("INSERT INTO Level VALUES (1, 'One'), (2, 'Two')");
    s.exec("INSERT INTO Person (LevelID) VALUES (1)");
    try {
        // A Person row names Level 1, so changing that key must throw with a message naming the
        // referring table and column.
        s.exec("UPDATE Level SET ID = 9 WHERE ID = 1");
        ADD_FAILURE() << "the key changed under a row that names it";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot change the key of this Level row: Person rows still refer to it through LevelID.");
    }
    s.exec("UPDATE Level SET ID = 9 WHERE ID = 2");   // nothing names it
    // Other columns of a referenced row change freely.
    s.exec("UPDATE Level SET Name = 'First' WHERE ID = 1");
    // Lowest and highest IDs of 1 and 9 with two rows in all show that the refused change left 1
    // alone and the allowed one moved 2 to 9.
    EXPECT_EQ(s.scalar("SELECT ID FROM Level ORDER BY ID").toLong(), 1);
    EXPECT_EQ(s.scalar("SELECT ID FROM Level ORDER BY ID DESC").toLong(), 9);
    EXPECT_EQ(s.scalar("SELECT COUNT(*) FROM Level").toLong(), 2);
    // PersonID, declared id, cannot be updated at all, even though no table refers to Person.
    EXPECT_THROW(s.exec("UPDATE Person SET PersonID = 5"), std::runtime_error);
}

}  // namespace
