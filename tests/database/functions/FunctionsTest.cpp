// The server functions: SOUNDEX/DIFFERENCE against the server's own values, the SSCI
// collation, date texts, and the run-time "+" on a real SQLite connection. On the PostgreSQL
// pass every table of cases runs also through the functions' twins on the server, which must
// give the same values.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "ServerSession.h"
#include "database/functions/Functions.h"
#include "database/functions/SqlDate.h"
#include "support/PostgresTest.h"
#include "support/TestFolder.h"

namespace {

// The server's twins, on the PostgreSQL pass: one database of the server functions, kept for the
// whole process.
twintest::ServerSession* Server() {
    if (!testsupport::OnPostgres()) return nullptr;
    // The static session is built on the first call only. Its database name comes from whichever
    // test reaches here first, and every later test in the process reuses that same session and
    // database.
    static auto session = [] {
        const std::string cs = testsupport::FreshPostgresFunctionsDatabase("fn_" + testsupport::CurrentTestName());
        testsupport::KeepForTheProcess(cs);
        return std::make_unique<twintest::ServerSession>(cs);
    }();
    // Every caller checks Server() first, because OnServer below dereferences it without a null
    // check.
    return session.get();
}

// The first value of native SQL on the server as SQLite's text of it, or "ERROR: message".
std::string OnServer(const std::string& sql, const std::vector<basic::Variant>& params = {}) {
    try {
        auto out = Server()->executeNative(sql, params);
        // No result set, or a result set with no rows, gives "". That is the same text an empty
        // string value would give, since every case compares text.
        if (out.results.empty() || out.results[0].rows.empty()) return "";
        // The value is the first column of the first row of the first result set. It is turned
        // into SQLite's text form so that one expected string serves both engines.
        return twintest::SqlText(out.results[0].rows.values()[0][0]);
    } catch (const std::runtime_error& e) {
        return std::string("ERROR: ") + e.what();
    }
}

// The expected code is four characters for any input that yields a code, and "" for the empty
// text.
struct SoundexCase { const char* text; const char* code; };

TEST(Soundex, MatchesTheServer) {
    // A worked case: "Lee" keeps L, the vowels e and e take no code, and zeros pad it to L000.
    const SoundexCase cases[] = {
        {"Smith", "S530"},   {"Smythe", "S530"},   {"Robert", "R163"},  {"Rupert", "R163"},
        {"Rubin", "R150"},   {"Ashcraft", "A261"}, {"Ashcroft", "A261"}, {"Tymczak", "T522"},
        {"Pfister", "P236"}, {"Honeyman", "H555"}, {"Lee", "L000"},     {"Gutierrez", "G362"},
        {"Jackson", "J250"}, {"Green", "G650"},    {"Greene", "G650"},  {"Blotchet-Halls", "B432"},
        {"Dallas", "D420"},  {"dallas", "D420"},   {"Anothers", "A536"}, {"Brothers", "B636"},
        {"John Smith", "J500"},   // stops at the first character that is not a letter
        {"TIMBER'S EDGE", "T516"}, {"A", "A000"}, {"", ""},
        {"see", "S000"},     {"sea", "S000"},      {"sum", "S500"},     {"some", "S500"},
        {"portal", "P634"},  {"Juice", "J200"},    {"Jucy", "J200"},    {"Miller", "M460"},
        {"Jeff", "J100"},    {"Geoffe", "G100"},   {"Smithers", "S536"}, {"Smothers", "S536"},
        {"GeeksForGeeks", "G216"}, {"GeeksOfGeeks", "G212"}, {"GFG", "G120"},
        {"34", "0000"},      // no letter first
        {"Bob", "B100"},     // a vowel separates a repeat of the first letter's code
        {"Lloyd", "L300"},   {"Schmidt", "S530"},  // a double letter and h between equal codes count once
    };
    for (const auto& c : cases) {
        EXPECT_EQ(functions::Soundex(c.text), c.code) << c.text;
        // The text goes in as a bound parameter, so quotes such as in "TIMBER'S EDGE" need no
        // escaping in the SQL.
        if (Server()) { EXPECT_EQ(OnServer("SELECT srv_soundex(?)", {basic::Variant(c.text)}), c.code) << c.text; }
    }
}

// expected is the server's likeness score of the two texts' SOUNDEX codes. For example, Green and
// Greene both code to G650 and score 4.
struct DifferenceCase { const char* a; const char* b; int expected; };

TEST(Difference, MatchesTheServer) {
    const DifferenceCase cases[] = {
        {"Green", "Greene", 4},          {"Blotchet-Halls", "Greene", 0}, {"Smithers", "Smythers", 4},
        {"Anothers", "Brothers", 2},     {"Timbers Edge", "Dimbers", 3},  {"Timbers Edge", "Acme", 1},
        {"Springfield", "Springfeld", 4}, {"Smith", "Jones", 2},          {"Dallas", "Dalles", 4},
        // the server's own documented results
        {"smithers", "smothers", 4},     {"Jeff", "Geoffe", 3},           {"poor", "pour", 4},
        {"GeeksForGeeks", "GeeksOfGeeks", 3}, {"GeeksForGeeks", "GFG", 2}, {"Juice", "Jucy", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(functions::Difference(c.a, c.b), c.expected) << c.a << " / " << c.b;
        if (Server()) {
            // The server returns text, so the int is compared through std::to_string, e.g. 4
            // becomes "4".
            EXPECT_EQ(OnServer("SELECT srv_difference(?, ?)", {basic::Variant(c.a), basic::Variant(c.b)}),
                      std::to_string(c.expected))
                << c.a << " / " << c.b;
        }
    }
}

// sign is -1, 0 or 1: the expected sign of comparing a with b.
struct CompareCase { const char* a; const char* b; int sign; };

TEST(CollationSSCI, IgnoresCaseAndTrailingBlanks) {
    const CompareCase cases[] = {
        {"Dallas", "DALLAS  ", 0},
        {"", "   ", 0},
        {"allowance", "Freight", -1},
        {"ab", "ab c", -1},          // blanks inside count
        {"Z", "_", -1},              // upper-cased character order
        {"a", "B", -1},
        {"b", "A", 1},
        {" a", "a", -1},             // leading blanks count
        {"ab\t", "ab", 1},           // only blanks are cut, not tabs
        {"abc", "ab", 1},
        {"Stra\xc3\x9f" "e", "STRASSE", 1},   // beyond ASCII: bytes, not letters
        {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", 1},
        {"\xc3\xa9", "z", 1},
        {"#12", "#12 ", 0},
    };
    // CompareSSCI only promises a sign, not a magnitude, so any int is reduced to -1, 0 or 1
    // before comparing: 7 gives 1, -3 gives -1, 0 gives 0.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& c : cases) {
        // SCOPED_TRACE labels every failure in this iteration with the pair, so each EXPECT below
        // need not repeat it.
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sign(functions::CompareSSCI(c.a, c.b)), c.sign);
        // Swapping the arguments must flip the sign, and equal pairs must stay at 0 both ways.
        // This checks the comparison is antisymmetric for every case.
        EXPECT_EQ(sign(functions::CompareSSCI(c.b, c.a)), -c.sign);
        // The server compares by the key its unique indexes and the dialect's comparisons use.
        if (Server()) {
            // COLLATE "C" makes the ordering of the srv_ssci keys bytewise, whatever the
            // database's locale; equality needs no collation. The parameters run a, b, a, b
            // because each ? binds one value in order.
            EXPECT_EQ(OnServer("SELECT CASE WHEN srv_ssci(?) < srv_ssci(?) COLLATE \"C\" THEN -1 "
                               "WHEN srv_ssci(?) = srv_ssci(?) THEN 0 ELSE 1 END",
                               {basic::Variant(c.a), basic::Variant(c.b), basic::Variant(c.a), basic::Variant(c.b)}),
                      std::to_string(c.sign));
        }
    }
}

// iso is the expected FormatIso text, which always carries milliseconds.
struct DateCase { const char* text; const char* iso; };

TEST(SqlDate, ReadsTheProgramsDateTexts) {
    const DateCase cases[] = {
        {"02-Mar-2007", "2007-03-02 00:00:00.000"},          {"30-Dec-1899", "1899-12-30 00:00:00.000"},
        {"01/31/2009 23:59:57", "2009-01-31 23:59:57.000"},  {"12/31/2008 23:59:59.997", "2008-12-31 23:59:59.997"},
        {"4/1/2024", "2024-04-01 00:00:00.000"},             {"5/6/2024 1:02:03 PM", "2024-05-06 13:02:03.000"},
        {"5/6/2024 12:00:00 AM", "2024-05-06 00:00:00.000"}, {"2007-03-02 14:05:00.123", "2007-03-02 14:05:00.123"},
        {"Mar  2 2007  2:05PM", "2007-03-02 14:05:00.000"},  {"20070302", "2007-03-02 00:00:00.000"},
        {" 1-january-2010 ", "2010-01-01 00:00:00.000"},
    };
    for (const auto& c : cases) {
        auto d = functions::ParseSqlDate(c.text);
        // ASSERT stops the test at the first text that fails to parse, because *d below would
        // otherwise read an empty optional.
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(functions::FormatIso(*d), c.iso) << c.text;
        if (Server()) { EXPECT_EQ(OnServer("SELECT srv_datetime(?)", {basic::Variant(c.text)}), c.iso) << c.text; }
    }
    // Each text must be rejected. 31-Feb is an impossible day, 13/01 shows the month comes first,
    // and hour 25 and an unknown month name fail. On the server each must raise the exact
    // conversion error.
    for (const char* bad : {"31-Feb-2007", "13/01/2007", "abc", "", "1/1/2007 25:00", "Marchember 1 2007"}) {
        EXPECT_FALSE(functions::ParseSqlDate(bad).has_value()) << bad;
        if (Server()) {
            EXPECT_EQ(OnServer("SELECT srv_datetime(?)", {basic::Variant(bad)}),
                      "ERROR: Conversion failed when converting date and/or time from character string.")
                << bad;
        }
    }
}

TEST(SqlDate, StylesArithmeticAndSerials) {
    // Fields run year, month, day, hour, minute, second, millisecond, as the FormatIso results
    // below show. Shorter initializers such as {2008, 2, 29} give midnight.
    functions::SqlDateTime d{2007, 3, 2, 14, 5, 0, 0};
    // Style 0 pads a one-digit day and hour with a blank: "Mar  2" and " 2:05PM".
    EXPECT_EQ(functions::FormatStyle(d, 0), "Mar  2 2007  2:05PM");
    EXPECT_EQ(functions::FormatStyle(d, 101), "03/02/2007");
    EXPECT_EQ(functions::FormatStyle(d, 112), "20070302");
    // Adding a year to 29 Feb lands on 28 Feb of a non-leap year rather than rolling into March.
    // Likewise one month back from 31 Mar 2009 gives 28 Feb.
    EXPECT_EQ(functions::FormatIso(functions::SqlDateAdd("year", 1, {2008, 2, 29})), "2009-02-28 00:00:00.000");
    EXPECT_EQ(functions::FormatIso(functions::SqlDateAdd("month", -1, {2009, 3, 31})), "2009-02-28 00:00:00.000");
    // Crossing the year end keeps the time of day.
    EXPECT_EQ(functions::FormatIso(functions::SqlDateAdd("day", 1, {2008, 12, 31, 23, 0, 0, 0})), "2009-01-01 23:00:00.000");
    EXPECT_EQ(functions::SqlDatePart("weekday", {2024, 5, 5}), 1);   // a Sunday
    // The month difference counts month boundaries crossed, so 31 Dec to 1 Jan is 1 although only
    // a day apart.
    EXPECT_EQ(functions::SqlDateDiff("month", {2008, 12, 31}, {2009, 1, 1}), 1);
    // Day numbers start at 1900-01-01 = 0 and round-trip through fromDayNumber and dayNumber.
    EXPECT_EQ(functions::SqlDateTime::fromDayNumber(0).dayNumber(), 0);
    EXPECT_EQ(functions::FormatIso(functions::SqlDateTime::fromDayNumber(0)), "1900-01-01 00:00:00.000");
    EXPECT_DOUBLE_EQ((functions::SqlDateTime{1899, 12, 30}).serial(), 0.0);
    // Serials count from 1899-12-30, so noon on 1900-01-01 is 2 whole days plus 0.5 = 2.5.
    EXPECT_DOUBLE_EQ((functions::SqlDateTime{1900, 1, 1, 12, 0, 0, 0}).serial(), 2.5);
    EXPECT_EQ(functions::FormatIso(functions::SqlDateTime::fromSerial(2.5)), "1900-01-01 12:00:00.000");
    // This pins the result for a negative serial just above -2: it gives the serial epoch day at
    // midnight.
    EXPECT_EQ(functions::FormatIso(functions::SqlDateTime::fromSerial(-1.99999999999)), "1899-12-30 00:00:00.000");
    // Everything below runs only on the PostgreSQL pass. There srv_datetime(number) counts from
    // 1900-01-01, so -2 gives 1899-12-30, matching serial 0 above.
    if (!Server()) return;
    // The same through the server's twins.
    const struct { const char* sql; const char* expected; } twins[] = {
        {"SELECT srv_text(TIMESTAMP '2007-03-02 14:05:00', 30, 0, 0, 'date')", "Mar  2 2007  2:05PM"},
        {"SELECT srv_text(TIMESTAMP '2007-03-02 14:05:00', 30, 0, 101, 'date')", "03/02/2007"},
        {"SELECT srv_text(TIMESTAMP '2007-03-02 14:05:00', 30, 0, 112, 'date')", "20070302"},
        {"SELECT srv_dateadd('year', 1, TIMESTAMP '2008-02-29')", "2009-02-28 00:00:00.000"},
        {"SELECT srv_dateadd('month', -1, TIMESTAMP '2009-03-31')", "2009-02-28 00:00:00.000"},
        {"SELECT srv_dateadd('day', 1, TIMESTAMP '2008-12-31 23:00')", "2009-01-01 23:00:00.000"},
        {"SELECT srv_datepart('weekday', TIMESTAMP '2024-05-05')", "1"},
        {"SELECT srv_datediff('month', TIMESTAMP '2008-12-31', TIMESTAMP '2009-01-01')", "1"},
        {"SELECT srv_datetime(0)", "1900-01-01 00:00:00.000"},
        {"SELECT srv_datetime(-2)", "1899-12-30 00:00:00.000"},
        {"SELECT srv_datetime(0.5)", "1900-01-01 12:00:00.000"},
    };
    for (const auto& c : twins) EXPECT_EQ(OnServer(c.sql), c.expected) << c.sql;
}

// The registered functions on a real connection.
class OnConnection : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh in-memory database, so tables made by one test never reach
        // another.
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        functions::RegisterOn(db_);
    }
    void TearDown() override { sqlite3_close(db_); }
    // The first value as text, or "ERROR: message" (on the PostgreSQL pass: the server's).
    std::string eval(const std::string& sql) {
        // On the PostgreSQL pass the query goes to the server, but db_ is still opened and
        // registered, and fixtures are still run on it.
        if (Server()) return OnServer(sql);
        sqlite3_stmt* st = nullptr;
        // Prepare failures, such as an unknown column, are reported here with SQLite's message.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return std::string("ERROR: ") + sqlite3_errmsg(db_);
        std::string out;
        // Only the first row is stepped; later rows are ignored. The statement is finalized on
        // every path that prepared it.
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            auto t = sqlite3_column_text(st, 0);
            // SQL NULL reads as the text "NULL", so cases like srv_add(NULL, 'b') can expect it.
            // Numbers arrive in SQLite's text form, e.g. 2.5 as "2.5".
            out = t ? reinterpret_cast<const char*>(t) : "NULL";
        } else if (rc != SQLITE_DONE) {
            // A statement that finishes with SQLITE_DONE and no row leaves out as "".
            out = std::string("ERROR: ") + sqlite3_errmsg(db_);
        }
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* db_ = nullptr;
};

// `server` spells the case for the server where the embedded text does not serve it ("" = a
// case of the embedded engine alone).
struct EvalCase { const char* sql; const char* expected; const char* server = nullptr; };

TEST_F(OnConnection, ServerFunctionsBehaveLikeTheServer) {
    // srv_add joins two texts but adds when either side is a number, trimming blanks from numeric
    // text, so '2' and 3 give 5. A non-numeric text against an int raises the conversion error,
    // and NULL on either side gives NULL.
    const EvalCase cases[] = {
        {"SELECT srv_add('a', 'b')", "ab"},
        {"SELECT srv_add(2, 3)", "5"},
        {"SELECT srv_add('2', 3)", "5"},
        {"SELECT srv_add(NULL, 'b')", "NULL"},
        {"SELECT srv_add('x', 1)", "ERROR: Conversion failed when converting the varchar value 'x' to data type int."},
        {"SELECT srv_add(1.5, 1)", "2.5"},
        {"SELECT srv_add('2.5', 3)", "5.5"},
        {"SELECT srv_add(3, ' 4 ')", "7"},
        {"SELECT srv_add('a', NULL)", "NULL"},
        {"SELECT srv_datetime('02-Mar-2007')", "2007-03-02 00:00:00.000"},
        {"SELECT srv_datetime(0)", "1900-01-01 00:00:00.000"},
        {"SELECT srv_datetime('not a date')", "ERROR: Conversion failed when converting date and/or time from character string."},
        {"SELECT srv_date('2007-03-02 14:05:00.000')", "2007-03-02 00:00:00.000"},
        {"SELECT srv_dateadd('year', -1, '3/1/2007')", "2006-03-01 00:00:00.000"},
        {"SELECT srv_datepart('month', '02-Mar-2007')", "3"},
        {"SELECT srv_datepart('fortnight', '02-Mar-2007')", "ERROR: 'fortnight' is not a recognized datepart option."},
        {"SELECT srv_text('2007-03-02 14:05:00.000', 20, 1, NULL, 'date') || '|'", "Mar  2 2007  2:05PM |"},
        {"SELECT srv_text('2007-03-02 14:05:00.000', 30, 0, 101, 'date')", "03/02/2007"},
        {"SELECT srv_text(12.5, 30, 0, NULL, 'money')", "12.50"},
        {"SELECT srv_text(42, 10, 1, NULL, 'int') || '|'", "42        |"},
        {"SELECT srv_text('abcdef', 4, 0, NULL, 'text')", "abcd"},
        {"SELECT srv_int('12')", "12"},
        {"SELECT srv_int(' 7 ')", "7"},
        {"SELECT srv_int(3.9)", "3"},
        {"SELECT srv_int('1.5')", "ERROR: Conversion failed when converting the varchar value '1.5' to data type int."},
        {"SELECT srv_money(1.23456)", "1.2346"},
        {"SELECT srv_money('0.25')", "0.25"},
        {"SELECT srv_bit(-1)", "1"},
        {"SELECT srv_bit('false')", "0"},
        {"SELECT srv_right('00000123', 6)", "000123"},
        {"SELECT srv_right('ab', 6)", "ab"},
        {"SELECT srv_left('abc', -1)", "ERROR: Invalid length parameter passed to the left function."},
        {"SELECT srv_len('ab  ')", "2"},
        {"SELECT srv_charindex('B', 'abc')", "2"},
        {"SELECT srv_soundex('Dallas')", "D420"},
        {"SELECT srv_difference('Green', 'Greene')", "4"},
        {"SELECT srv_like('Dallas', 'd[a-c]l%')", "1"},
        {"SELECT srv_like('Dallas', 'd[^a]l%')", "0"},
        {"SELECT srv_like('50% off', '50!%%', '!')", "1"},
        {"SELECT srv_like('abc', 'a_c')", "1"},
        {"SELECT srv_like('abcd', 'a%c')", "0"},
        {"SELECT srv_like('[x]', '[[]x]')", "1"},
        {"SELECT srv_like('DALLAS  ', 'dallas')", "1"},      // the value's trailing blanks are ignored
        {"SELECT srv_like('ab ', 'ab_')", "1"},
        {"SELECT srv_like('ab', 'ab ')", "0"},              // the pattern's are not
        {"SELECT 'Dallas' = 'DALLAS  ' COLLATE SSCI", "1", "SELECT (srv_ssci('Dallas') = srv_ssci('DALLAS  '))::int"},
        {"SELECT 'a' < 'B' COLLATE SSCI", "1", "SELECT (srv_ssci('a') < srv_ssci('B') COLLATE \"C\")::int"},
        {"SELECT \"unknown column\"", "ERROR: no such column: unknown column", ""},
    };
    for (const auto& c : cases) {
        // On the server a case with a server spelling uses it. An empty spelling makes *sql false,
        // so the case is skipped there; off the server c.sql, always non-empty, is used.
        const char* sql = Server() && c.server ? c.server : c.sql;
        if (*sql) { EXPECT_EQ(eval(sql), c.expected) << sql; }
    }
}

TEST_F(OnConnection, UserFunctionsRunQueriesOnTheSameConnection) {
    // Each registration carries a name, an argument count, a result type, a callback run through
    // UdfContext, and the server's CREATE FUNCTION text for its twin.
    functions::RegisterUserFunction({"udf_TestCount", 1, functions::SqlType::Int,
                                     [](functions::UdfContext& db, const std::vector<basic::Variant>& args) -> basic::Variant {
                                         // The callback queries the same connection it was called
                                         // from, binding its argument. With t holding 1, 2 and 3,
                                         // v > 1 counts 2.
                                         auto rows = db.query("SELECT COUNT(*) FROM t WHERE v > ?", {args[0]});
                                         // The first cell of the first row becomes the function's
                                         // result.
                                         return rows[0][0];
                                     },
                                     "CREATE FUNCTION udf_TestCount(x integer) RETURNS integer LANGUAGE sql "
                                     "AS $$ SELECT COUNT(*)::integer FROM t WHERE v > x $$"});
    // The lookup matches the name regardless of case, as the upper-cased spelling here shows.
    ASSERT_NE(functions::FindUserFunction("UDF_TESTCOUNT"), nullptr);
    EXPECT_EQ(functions::FindUserFunction("udf_TestCount")->resultType, functions::SqlType::Int);
    functions::RegisterOn(db_);   // user functions join on the next registration
    const char* fixture = "CREATE TABLE t (v INT); INSERT INTO t VALUES (1), (2), (3);";
    // The table is made after RegisterOn, because the function's query only runs at call time. On
    // the server pass the fixture still runs on SQLite as well.
    ASSERT_EQ(sqlite3_exec(db_, fixture, nullptr, nullptr, nullptr), SQLITE_OK);
    if (Server()) {   // the server's twin is created with the schema, after the tables it reads
        Server()->executeNative(fixture);
        Server()->executeNative(functions::FindUserFunction("udf_TestCount")->postgres);
    }
    // Gives 2, from the fixture values 2 and 3.
    EXPECT_EQ(eval("SELECT udf_TestCount(1)"), "2");
    functions::RegisterUserFunction({"udf_TestFails", 0, functions::SqlType::Int,
                                     [](functions::UdfContext& db, const std::vector<basic::Variant>&) -> basic::Variant {
                                         return db.query("SELECT * FROM missing_table")[0][0];
                                     },
                                     "CREATE FUNCTION udf_TestFails() RETURNS integer LANGUAGE plpgsql "
                                     "AS $$ BEGIN RETURN (SELECT 1 FROM missing_table); END $$"});
    // udf_TestFails was registered after the last RegisterOn, so it is registered again to join
    // the connection.
    functions::RegisterOn(db_);
    if (Server()) {
        Server()->executeNative(functions::FindUserFunction("udf_TestFails")->postgres);
        // The failing inner query surfaces as the outer statement's error, and the text differs by
        // engine, so each pass expects its own message.
        EXPECT_EQ(eval("SELECT udf_TestFails()"), "ERROR: relation \"missing_table\" does not exist");
    } else {
        EXPECT_EQ(eval("SELECT udf_TestFails()"), "ERROR: no such table: missing_table");
    }
}

}  // namespace
