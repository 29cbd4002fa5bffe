// The SQLite provider: storage forms, pooling without leaks, first use and version checks.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/ado/Fixture.h"
#include "platform/basic/Parse.h"

using namespace ado;
using basic::Variant;

namespace {

// Registers the SQLite provider before the lookup, so any test can open a session without relying
// on an earlier registration. findProvider then chooses the provider from the connection string,
// and that provider opens the session.
std::unique_ptr<Session> openSession(const std::string& cs) {
    sqlite::registerProvider();
    return findProvider(cs)->open(cs);
}

// Each date must be written as text to the millisecond and read back to the same serial. Serial 0
// is 1899-12-30. In -1.25 the whole part steps back one day to 1899-12-29 and the .25 is a quarter
// day forward from midnight, so the time is 06:00. The last case adds 250 ms, expressed as 0.001 /
// 86400 * 250 of a day, to serial 40000.5, which gives 2009-07-06 12:00:00.250.
TEST(SqliteValues, DatesRoundTripThroughTheStoredText) {
    struct Case { basic::Date date; const char* text; };
    const Case cases[] = {
        {basic::Date::fromParts(2009, 12, 31), "2009-12-31 00:00:00.000"},
        {basic::Date::fromParts(2011, 12, 31, 23, 59, 57), "2011-12-31 23:59:57.000"},
        {basic::Date::fromParts(2000, 2, 29, 12, 0, 0), "2000-02-29 12:00:00.000"},
        {basic::Date(0), "1899-12-30 00:00:00.000"},
        {basic::Date(-1.25), "1899-12-29 06:00:00.000"},
        {basic::Date::fromParts(1850, 6, 1, 8, 30, 0), "1850-06-01 08:30:00.000"},
        {basic::Date(40000.5 + 0.001 / 86400.0 * 250), "2009-07-06 12:00:00.250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sqlite::dateText(c.date), c.text);
        auto back = sqlite::parseDateText(c.text);
        ASSERT_TRUE(back.has_value());
        // A tolerance of 1e-8 days is about 0.86 ms. That is below the text's millisecond step, so
        // a round trip that lost or shifted a millisecond would fail.
        EXPECT_NEAR(back->serial(), c.date.serial(), 1e-8);
    }
    // A text with only a date reads as midnight of that day.
    EXPECT_EQ(sqlite::parseDateText("2009-01-02")->serial(), basic::Date::fromParts(2009, 1, 2).serial());
    // A 'T' between date and time is accepted, and so are hours and minutes without seconds; the
    // text is written back in the full form with seconds and milliseconds.
    EXPECT_EQ(sqlite::dateText(*sqlite::parseDateText("2009-01-02T03:04")), "2009-01-02 03:04:00.000");
    // Each of these must be refused: the empty text, month 13, another field order, hour 25 and
    // trailing junk after the date.
    for (const char* bad : {"", "2009-13-01", "01/02/2009", "2009-01-02 25:00", "2009-01-02 x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(sqlite::parseDateText(bad).has_value());
    }
}

// Matching ignores case ("integer") and blanks before the parenthesis ("nvarchar (255)"). The size
// is read from the parentheses. CHAR without a size gets 1, TEXT gets 2147483647, and DECIMAL maps
// to a Double with size 0, so its precision is dropped.
TEST(SqliteValues, DeclaredTypesMapToFieldTypes) {
    struct Case { const char* declared; DataType type; int32_t size; };
    const Case cases[] = {
        {"INT", adInteger, 0},          {"integer", adInteger, 0},      {"SMALLINT", adSmallInt, 0},
        {"TINYINT", adTinyInt, 0},      {"BIGINT", adBigInt, 0},        {"BIT", adBoolean, 0},
        {"MONEY", adCurrency, 0},       {"SMALLMONEY", adCurrency, 0},  {"DATETIME", adDate, 0},
        {"SMALLDATETIME", adDate, 0},   {"FLOAT", adDouble, 0},         {"REAL", adDouble, 0},
        {"DECIMAL(18, 4)", adDouble, 0}, {"VARCHAR(50)", adVarChar, 50}, {"nvarchar (255)", adVarChar, 255},
        {"CHAR(1)", adChar, 1},         {"CHAR", adChar, 1},            {"TEXT", adLongVarChar, 2147483647},
        {"BLOB", adVariant, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        // The size starts at -1, so a type that left it unwritten would fail. Every case expects
        // it to be set, including to 0.
        int32_t size = -1;
        EXPECT_EQ(sqlite::typeOfDeclared(c.declared, &size), c.type);
        EXPECT_EQ(size, c.size);
    }
}

// A Currency raw value is the amount times 10000, as the 0.3 case below shows with raw 3000. The
// largest whole amount that fits is 922337203685477, since INT64_MAX / 10000 is
// 922337203685477.5807.
TEST(SqliteValues, MoneyReadsBackExactlyUpToTheBounds) {
    const basic::Currency highest = basic::Currency::fromRaw(INT64_MAX), lowest = basic::Currency::fromRaw(INT64_MIN);
    // The bounds are stored as the Doubles nearest to them, just outside them.
    EXPECT_EQ(sqlite::moneyValue(highest.toDouble()), Variant(highest));
    EXPECT_EQ(sqlite::moneyValue(lowest.toDouble()), Variant(lowest));
    // 0.1 + 0.2 is 0.30000000000000004 as a Double, and it must still read as exactly 0.3000.
    EXPECT_EQ(sqlite::moneyValue(0.1 + 0.2), Variant(basic::Currency::fromRaw(3000)));
    // This amount lies just under 2^39, where Doubles are 2^-14 (about 0.00006) apart, so all four
    // decimals must still come back exactly.
    EXPECT_EQ(sqlite::moneyValue(549755813887.9999), Variant(basic::Currency::fromRaw(5497558138879999)));
    EXPECT_EQ(sqlite::moneyValue(int64_t{922337203685477}), Variant(basic::Currency::fromInt(922337203685477)));
    // Beyond the range (stored before it was refused): the number as it is, so the row can be read.
    EXPECT_EQ(sqlite::moneyValue(1e62), Variant(1e62));
    // 922337203685478 is one past the largest whole amount, so it comes back as a Double and not
    // as a Currency.
    EXPECT_EQ(sqlite::moneyValue(int64_t{922337203685478}), Variant(922337203685478.0));
}

// Money and dates are read from their stored forms by arithmetic alone; over many values the
// result is what the value model's general readers give.
TEST(SqliteValues, StoredFormsReadAsTheGeneralReadersReadThem) {
    // This is a xorshift generator with a fixed seed, so every run draws the same sequence and a
    // failure can be repeated.
    uint64_t seed = 88172645463325252ull;
    auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 200000; ++i) {
        // Amounts as the money triggers store them, and Doubles no amount of four decimals is.
        const int64_t raw = static_cast<int64_t>(next() % 2000000000000000ull) - 1000000000000000;
        const double stored = i % 4 == 3 ? static_cast<double>(raw) / 7.0 / 10000 : static_cast<double>(raw) / 10000;
        // The expected result is the general reader's scaled integer, taken as the raw Currency.
        // The fast path must match it bit for bit on each of the 200000 values.
        auto general = basic::ScaledHalfEven(stored, 4);
        ASSERT_TRUE(general.has_value());
        ASSERT_EQ(sqlite::moneyValue(stored), Variant(basic::Currency::fromRaw(*general))) << stored;
    }
    // Each field is drawn beyond its valid range: year 0 to 9999, month 0 to 13, day 0 to 32, hour
    // 0 to 24, minute and second 0 to 60. Both valid and invalid texts are compared, and the two
    // parsers must agree on whether to accept and on the exact serial.
    for (int i = 0; i < 20000; ++i) {
        // The format gives at most 23 characters, because each drawn value fits its field width,
        // so 32 bytes always hold it.
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", static_cast<int>(next() % 10000),
                      static_cast<int>(next() % 14), static_cast<int>(next() % 33), static_cast<int>(next() % 25),
                      static_cast<int>(next() % 61), static_cast<int>(next() % 61), static_cast<int>(next() % 1000));
        auto quick = sqlite::parseDateText(text);
        auto general = basic::ParseIsoDateText(text);
        ASSERT_EQ(quick.has_value(), general.has_value()) << text;
        if (quick) {
            ASSERT_EQ(quick->serial(), general->serial()) << text;
        }
    }
}

// The "sqlite:" prefix matches in any case, "///" leaves a single leading slash, and ".." is
// resolved in the text. An empty path, or a string that names no path, raises ConnectionFailed.
TEST(SqliteProvider, ConnectionStringsNameAFile) {
    EXPECT_EQ(sqlite::pathOf("sqlite:/var/x/ledgra.db"), "/var/x/ledgra.db");
    EXPECT_EQ(sqlite::pathOf("/var/x/../y/ledgra.db"), "/var/y/ledgra.db");
    EXPECT_EQ(sqlite::pathOf("SQLite:///var/x.db"), "/var/x.db");
    EXPECT_EQ(adotest::errorNumber([] { sqlite::pathOf("sqlite:"); }), provider::ConnectionFailed);
    EXPECT_EQ(adotest::errorNumber([] { sqlite::pathOf("Data Source=x;Initial Catalog=y"); }), provider::ConnectionFailed);
}

// Equality ignores case and trailing blanks, yet a stored name comes back in its stored case
// ("west"). ORDER BY uses the same comparison.
TEST(SqliteProvider, TextColumnsCompareWithoutCaseOrTrailingBlanks) {
    std::string cs = adotest::freshDatabase("ssci");
    EXPECT_EQ(adotest::scalar(cs, "SELECT COUNT(*) FROM Region WHERE RegionName = 'EAST'").toLong(), 1);
    EXPECT_EQ(adotest::scalar(cs, "SELECT COUNT(*) FROM Region WHERE RegionName = 'West   '").toLong(), 1);
    EXPECT_EQ(adotest::scalar(cs, "SELECT RegionName FROM Region ORDER BY RegionName LIMIT 1 OFFSET 3").toString(), "west");
}

// Both settings are read through a session the provider opened, so they show how the provider
// configures its connections.
TEST(SqliteProvider, TheFileUsesWalAndForeignKeys) {
    std::string cs = adotest::freshDatabase("wal");
    EXPECT_EQ(adotest::scalar(cs, "PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(adotest::scalar(cs, "PRAGMA foreign_keys").toLong(), 1);
}

// A session returned to the pool must not leave its transaction, its temp tables, its last
// identity or its time-out to the next session that gets the same connection.
TEST(SqliteProvider, PooledConnectionsCarryNothingFromOneCallToTheNext) {
    std::string cs = adotest::freshDatabase("pool");
    // The fresh database may already have left idle connections; the max below covers both zero
    // and some.
    size_t idleBefore = sqlite::idleConnections(cs);
    {
        auto s = openSession(cs);
        s->begin();
        s->executeNative("INSERT INTO Region (RegionName) VALUES ('Uncommitted')");
        s->executeNative("CREATE TEMP TABLE Scratch (x INT)");
        EXPECT_FALSE(s->identity().isNull());
        // A one-second time-out is set here so the query at the end can show it was reset to the
        // default.
        s->setTimeout(1);
    }  // back to the pool, rolled back
    // If a connection was already idle, the session reused it and returned it, so the count is
    // unchanged. If none was idle, the session made one and returned it, so the count is 1.
    EXPECT_EQ(sqlite::idleConnections(cs), std::max<size_t>(idleBefore, 1));
    auto s = openSession(cs);
    // This session gets the pooled connection, which must have been rolled back and cleared.
    EXPECT_FALSE(s->inTransaction());
    EXPECT_TRUE(s->identity().isNull());
    auto o = s->executeNative("SELECT COUNT(*) FROM Region WHERE RegionName = 'Uncommitted'");
    EXPECT_EQ(o.results.front().rows.front().front().toLong(), 0);
    o = s->executeNative("SELECT COUNT(*) FROM temp.sqlite_master");
    EXPECT_EQ(o.results.front().rows.front().front().toLong(), 0);
    // The default time-out is back: a short statement is not cut off.
    o = s->executeNative("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 200000) SELECT COUNT(*) FROM n");
    EXPECT_EQ(o.results.front().rows.front().front().toLong(), 200000);
}

// An idle pooled connection still holds the old file. After the file is deleted, that connection
// must not be handed out, or writes would go to a file that no longer exists on disk.
TEST(SqliteProvider, ARemovedFileIsNotWrittenThroughPooledConnections) {
    std::string cs = adotest::freshDatabase("removed");
    { auto s = openSession(cs); }  // one idle connection on the old file
    // The main file is removed together with its WAL and shared-memory side files.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(sqlite::pathOf(cs) + suffix);
    EXPECT_EQ(adotest::errorNumber([&] { openSession(cs); }), provider::ConnectionFailed);   // not there any more
    // A new database is made at the same path. The next session must see it empty, not the old
    // schema held by the pooled handle.
    sqlite::createDatabase(cs);
    auto s = openSession(cs);  // a new, empty file
    EXPECT_EQ(s->executeNative("SELECT COUNT(*) FROM sqlite_master").results.front().rows.front().front().toLong(), 0);
    s->executeNative("CREATE TABLE Fresh (x INT)");
    EXPECT_TRUE(std::filesystem::exists(sqlite::pathOf(cs)));
}

// A number bound in place of a literal is the value SQLite reads from the literal, also where
// its reading differs from the nearest Double (as for these three); a whole number beyond 32
// bits is left to the literal.
TEST(SqliteProvider, ANumberLiteralBindsToTheValueItsLiteralHas) {
    // For each text, SQLite's reading of the literal (value and typeof) must equal its reading of
    // the value numberLiteral binds. So an integer literal must bind as an integer, and "1." and
    // "1e5" as reals.
    std::string cs = adotest::freshDatabase("literals");
    auto s = openSession(cs);
    for (const char* text : {"0", "-7", "00012", "2147483647", "-2147483648", "0.25", "-0.5", "1e5", "1.", "30.0100",
                             "281464.466915514", "75203.7640510407", "50757.54651027", "123456789012.3456"}) {
        SCOPED_TRACE(text);
        auto bound = s->numberLiteral(text);
        ASSERT_TRUE(bound.has_value());
        auto literal = s->executeNative(std::string("SELECT ") + text + ", typeof(" + text + ")").results.front().rows.front();
        // The bound value is passed twice, once for the value and once for typeof(?).
        auto parameter = s->executeNative("SELECT ?, typeof(?)", {*bound, *bound}).results.front().rows.front();
        EXPECT_EQ(parameter[0], literal[0]);
        EXPECT_EQ(parameter[1], literal[1]);
    }
    // These are refused, so the caller leaves them as literals in the text: integers beyond 32
    // bits, one too large for any integer, "inf" and trailing junk.
    for (const char* text : {"2147483648", "-9223372036854775808", "99999999999999999999", "inf", "1x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(s->numberLiteral(text).has_value());
    }
}

// The schema key names the file and the version of its schema; it changes with this session's
// own CREATE and DROP, and a statement written for an older schema than another connection
// left behind is handed back before it does anything.
TEST(SqliteProvider, TheSchemaKeyFollowsTheSchema) {
    // The key contains the file path and must stay the same across a plain SELECT.
    std::string cs = adotest::freshDatabase("schemakey");
    auto s = openSession(cs);
    const std::string first = s->schemaKey();
    EXPECT_NE(first.find(sqlite::pathOf(cs)), std::string::npos);
    s->executeNative("SELECT COUNT(*) FROM Region");
    EXPECT_EQ(s->schemaKey(), first);
    s->executeNative("CREATE TABLE Extra (x INT)");
    const std::string second = s->schemaKey();
    EXPECT_NE(second, first);

    const std::string insert = "INSERT INTO Extra (x) VALUES (1)";
    // With a schema key, executeWritten runs the insert for that schema, and the statement stays
    // prepared on the connection.
    s->executeWritten(insert, {}, second);   // kept prepared
    auto other = openSession(cs);
    // Another connection changes the schema, so the version now differs from the one the kept
    // statement was written for.
    other->executeNative("CREATE TABLE Another (y INT)");
    // The insert is refused with SchemaChanged before it runs. The count of 1 below, from the
    // first insert only, shows it did nothing.
    EXPECT_EQ(adotest::errorNumber([&] { s->executeWritten(insert, {}, second); }), provider::SchemaChanged);
    EXPECT_EQ(s->executeNative("SELECT COUNT(*) FROM Extra").results.front().rows.front().front().toLong(), 1);
    // After the refusal the key has moved on, and running with the new key succeeds, giving 2
    // rows.
    const std::string third = s->schemaKey();
    EXPECT_NE(third, second);
    s->executeWritten(insert, {}, third);
    other->executeNative("DROP TABLE Another");
    // Without a key the statement is prepared again and runs in spite of the DROP, giving 3 rows.
    s->executeNative(insert);   // not written for a schema: prepared again and run
    EXPECT_EQ(s->executeNative("SELECT COUNT(*) FROM Extra").results.front().rows.front().front().toLong(), 3);
    EXPECT_NE(s->schemaKey(), third);
}

// More texts than a connection keeps prepared: the least used go, every text still runs.
TEST(SqliteProvider, TextsBeyondThoseKeptPreparedStillRun) {
    // There are 300 distinct texts, run over two rounds, so the second round meets texts dropped
    // from the prepared set. Each text also binds a parameter, so a statement prepared again must
    // still receive its value; i + round checks both.
    std::string cs = adotest::freshDatabase("manytexts");
    auto s = openSession(cs);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(s->executeNative("SELECT " + std::to_string(i) + " + ?", {Variant(int32_t{round})})
                          .results.front().rows.front().front().toLong(),
                      i + round);
}

TEST(SqliteProvider, SeveralStatementsInOneTextRunInOrder) {
    std::string cs = adotest::freshDatabase("multi");
    auto s = openSession(cs);
    // Parameters are taken in order across the statements: the first ? goes to the UPDATE
    // (RegionID 1) and the second to the SELECT (RegionID 2). The comment between the statements
    // is skipped.
    auto o = s->executeNative(
        "UPDATE Region SET Active = 0 WHERE RegionID = ?; SELECT RegionName FROM Region WHERE RegionID = ?;"
        " -- a comment\n SELECT COUNT(*) AS N FROM Region WHERE Active = 0",
        {Variant(int32_t{1}), Variant(int32_t{2})});
    // Only statements that return rows give a result set, so the UPDATE adds none. Its one changed
    // row is counted in rowsAffected, and the final COUNT already sees it.
    ASSERT_EQ(o.results.size(), 2u);
    EXPECT_EQ(o.results[0].rows[0][0].toString(), "South");
    EXPECT_EQ(o.results[1].columns[0].name, "N");
    EXPECT_EQ(o.results[1].rows[0][0].toLong(), 2);
    EXPECT_EQ(o.rowsAffected, 1);
}

TEST(SqliteProvider, ConnectionInitializersRunOnEveryNewPhysicalConnection) {
    // calls is static so the lambda below can reach it without a capture. A captureless lambda
    // also converts to the function pointer that sqlite3_create_function needs.
    static int calls = 0;
    sqlite::addConnectionInitializer([](sqlite3* db) {
        ++calls;
        sqlite3_create_function(db, "answer", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 42); },
                                nullptr, nullptr);
    });
    std::string cs = "sqlite:" + adotest::freshPath("init");
    // The connection that createDatabase leaves in the pool has already run the initializer, so
    // the count is read only after this.
    sqlite::createDatabase(cs);   // leaves one connection in the pool
    int before = calls;
    {
        auto a = openSession(cs);
        // a takes the pooled connection and b must open a new one. That one new physical
        // connection is the only extra initializer call.
        auto b = openSession(cs);  // a second physical connection while the first is busy
        EXPECT_EQ(a->executeNative("SELECT answer()").results.front().rows.front().front().toLong(), 42);
        EXPECT_EQ(b->executeNative("SELECT answer()").results.front().rows.front().front().toLong(), 42);
    }
    EXPECT_EQ(calls - before, 1);
    // c reuses a returned connection, so no initializer runs again.
    auto c = openSession(cs);  // from the pool
    EXPECT_EQ(calls - before, 1);
}

// TearDown clears the global database setup, so its hooks do not reach the tests that follow.
class FirstUseTest : public ::testing::Test {
protected:
    void TearDown() override { sqlite::setDatabaseSetup({}); }
};

// create writes SchemaVersion with the given version and a Users table. readVersion returns 0 when
// SchemaVersion is absent. upgrade sets the version to current. enrollAdministrator adds an admin
// user. Each hook except readVersion appends to log, so tests can check which ran and in what
// order.
sqlite::DatabaseSetup versionedSetup(int current, std::vector<std::string>* log) {
    sqlite::DatabaseSetup setup;
    setup.currentVersion = current;
    setup.create = [current, log](Session& s) {
        log->push_back("create");
        s.executeNative("CREATE TABLE SchemaVersion (Version INT NOT NULL); CREATE TABLE Users (Login VARCHAR(50), Admin BIT)");
        s.executeNative("INSERT INTO SchemaVersion VALUES (?)", {Variant(int32_t{current})});
    };
    setup.readVersion = [](Session& s) {
        auto there = s.executeNative("SELECT COUNT(*) FROM sqlite_master WHERE name = 'SchemaVersion'");
        if (there.results.front().rows.front().front().toLong() == 0) return 0;
        return s.executeNative("SELECT Version FROM SchemaVersion").results.front().rows.front().front().toLong();
    };
    setup.upgrade = [current, log](Session& s, int from) {
        log->push_back("upgrade from " + std::to_string(from));
        s.executeNative("UPDATE SchemaVersion SET Version = ?", {Variant(int32_t{current})});
    };
    setup.enrollAdministrator = [log](Session& s, const std::string& login) {
        log->push_back("enroll " + login);
        s.executeNative("INSERT INTO Users VALUES (?, 1)", {Variant(login)});
    };
    return setup;
}

TEST_F(FirstUseTest, OnlyTheFileMadeOnFirstUseIsCreatedWithTheRunningLoginAsAdministrator) {
    std::vector<std::string> log;
    sqlite::DatabaseSetup setup = versionedSetup(3, &log);
    std::string path = adotest::freshPath("first-use");
    // Only this exact path may be made on first use; any other missing file must fail.
    setup.createdOnFirstUse = [path](const std::string& p) { return p == path; };
    sqlite::setDatabaseSetup(setup);
    sqlite::registerProvider();
    std::string cs = "sqlite:" + path;
    auto connection = std::make_shared<Connection>();
    // Opening twice shows that creation and enrollment happen once: the second Open finds the file
    // and neither creates nor upgrades it.
    connection->Open(cs);
    connection->Close();
    connection->Open(cs);
    EXPECT_EQ(log, (std::vector<std::string>{"create", "enroll " + sqlite::currentLogin()}));
    // Any other missing file is a failed connection, and nothing is made there.
    std::string other = adotest::freshPath("first-use-elsewhere");
    // A missing file that is not allowed on first use gives ConnectionFailed with this
    // description, and no file is left there.
    basic::Error e = adotest::caught([&] { Connection().Open("sqlite:" + other); });
    EXPECT_EQ(e.number(), provider::ConnectionFailed);
    EXPECT_EQ(e.source(), ProviderSource);
    EXPECT_EQ(e.description(), "There is no database at \"" + other + "\".");
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_FALSE(sqlite::currentLogin().empty());
    EXPECT_EQ(adotest::scalar(cs, "SELECT Login FROM Users WHERE Admin = 1").toString(), sqlite::currentLogin());
}

// create makes a table, then raises. The raised error must reach Open with its own description,
// and neither the file nor any entry named after the attempt may remain in the folder.
TEST_F(FirstUseTest, AFailedCreationLeavesNoFileBehind) {
    sqlite::DatabaseSetup setup;
    setup.create = [](Session& s) {
        s.executeNative("CREATE TABLE Half (x INT)");
        basic::Raise(5, "schema", "broken schema");
    };
    setup.createdOnFirstUse = [](const std::string&) { return true; };
    sqlite::setDatabaseSetup(setup);
    sqlite::registerProvider();
    std::string path = adotest::freshPath("failed-create");
    auto connection = std::make_shared<Connection>();
    EXPECT_EQ(adotest::caught([&] { connection->Open("sqlite:" + path); }).description(), "broken schema");
    EXPECT_FALSE(std::filesystem::exists(path));
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".failed-create"), std::string::npos) << entry.path();
}

TEST_F(FirstUseTest, AnOlderFileIsUpgradedAndANewerOneRefused) {
    std::vector<std::string> log;
    sqlite::registerProvider();
    std::string older = "sqlite:" + adotest::freshPath("older");
    std::string newer = "sqlite:" + adotest::freshPath("newer");
    // The files are written with sqlite3 directly, before the setup is installed, so the provider
    // plays no part in making them.
    for (const auto& [cs, version] : {std::pair{older, 2}, std::pair{newer, 9}}) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(sqlite::pathOf(cs).c_str(), &db), SQLITE_OK);
        std::string sql = "CREATE TABLE SchemaVersion (Version INT); INSERT INTO SchemaVersion VALUES (" +
                          std::to_string(version) + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    sqlite::setDatabaseSetup(versionedSetup(3, &log));

    auto connection = std::make_shared<Connection>();
    connection->Open(older);
    // Only upgrade ran, from version 2; the version then reads 3.
    EXPECT_EQ(log, (std::vector<std::string>{"upgrade from 2"}));
    EXPECT_EQ(adotest::scalar(older, "SELECT Version FROM SchemaVersion").toLong(), 3);

    auto refused = std::make_shared<Connection>();
    basic::Error e = adotest::caught([&] { refused->Open(newer); });
    EXPECT_EQ(e.number(), provider::ConnectionFailed);
    // A file newer than the running version is refused, the connection stays closed, and a second
    // Open is refused the same way.
    EXPECT_NE(e.description().find("version 9, newer than version 3"), std::string::npos) << e.description();
    EXPECT_EQ(refused->State(), adStateClosed);
    EXPECT_EQ(adotest::errorNumber([&] { refused->Open(newer); }), provider::ConnectionFailed);  // still refused
}

// A file with tables but no SchemaVersion belongs to another program. Opening it and
// createDatabase must both refuse it and leave its bytes unchanged; log stays empty because no
// create, upgrade or enroll ran.
TEST_F(FirstUseTest, AnotherProgramsFileIsRefusedUntouchedAndAnEmptyOneIsNoDatabase) {
    std::vector<std::string> log;
    sqlite::setDatabaseSetup(versionedSetup(3, &log));
    sqlite::registerProvider();
    std::string foreign = adotest::freshPath("foreign");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Recipes (Name TEXT); INSERT INTO Recipes VALUES ('bread')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // The bytes are kept so the check below can prove the file was not touched.
    const std::string bytes = testsupport::ReadFileText(foreign);
    basic::Error e = adotest::caught([&] { Connection().Open("sqlite:" + foreign); });
    EXPECT_EQ(e.number(), provider::ConnectionFailed);
    EXPECT_NE(e.description().find("is a database of another program"), std::string::npos) << e.description();
    EXPECT_EQ(adotest::caught([&] { sqlite::createDatabase("sqlite:" + foreign); }).number(), provider::ConnectionFailed);
    EXPECT_EQ(testsupport::ReadFileText(foreign), bytes);
    EXPECT_TRUE(log.empty());

    // A database file without a single table holds nothing: it is no database, and creating
    // one there replaces it.
    std::string empty = adotest::freshPath("no-tables");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(empty.c_str(), &db), SQLITE_OK);
        // Setting user_version writes the file header, so the file is not empty yet holds no
        // table.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_GT(std::filesystem::file_size(empty), 0u);
    EXPECT_FALSE(sqlite::holdsDatabase("sqlite:" + empty));
    EXPECT_EQ(adotest::caught([&] { Connection().Open("sqlite:" + empty); }).description(),
              "There is no database at \"" + empty + "\".");
    // Creating a database on the table-less file replaces it, and the login given here is enrolled
    // instead of the running login.
    sqlite::createDatabase("sqlite:" + empty, "JSMITH");
    EXPECT_EQ(log, (std::vector<std::string>{"create", "enroll JSMITH"}));
    EXPECT_EQ(adotest::scalar("sqlite:" + empty, "SELECT Login FROM Users").toString(), "JSMITH");
}

// The version of the setup is 1 here. The second createDatabase, on a file just made, must be
// refused before any hook runs.
TEST_F(FirstUseTest, CreateDatabaseEnrollsTheGivenLoginAndRefusesAnExistingFile) {
    std::vector<std::string> log;
    sqlite::setDatabaseSetup(versionedSetup(1, &log));
    sqlite::registerProvider();
    std::string cs = "sqlite:" + adotest::freshPath("created");
    sqlite::createDatabase(cs, "JSMITH");
    EXPECT_EQ(log, (std::vector<std::string>{"create", "enroll JSMITH"}));
    EXPECT_NE(adotest::caught([&] { sqlite::createDatabase(cs, "X"); }).description().find("exists already"), std::string::npos);
}

}  // namespace
