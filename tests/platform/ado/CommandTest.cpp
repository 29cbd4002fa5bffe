// Connections and commands: opening, errors as the program sees them, records affected,
// parameters, and the time-out that the command layer retries.
#include <gtest/gtest.h>
#include "platform/ado/Fixture.h"
#include "platform/basic/Strings.h"

using namespace ado;
using basic::Variant;

namespace {

// Each test gets its own database built from the fixture under the name "command", and cs is its
// connection string, so changes made in one test never reach another.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { cs = adotest::freshDatabase("command"); }
    // Builds a command bound by connection string to the test database; callers add parameters, a
    // command type or a time-out before they call Execute.
    std::shared_ptr<Command> command(const std::string& text) {
        auto c = std::make_shared<Command>();
        c->setActiveConnection(cs);
        c->setCommandText(text);
        return c;
    }
    std::string cs;
};


TEST_F(CommandTest, AFailedConnectionKeepsTheProviderSource) {
    // A plain file is written first, so that a database path below it cannot exist and the
    // embedded-database setting must fail.
    std::string file = adotest::freshPath("plain-file");
    { std::ofstream(file) << "x"; }
    // Four settings that cannot open: an empty string, the path under the plain file, a
    // provider-style string and an unreachable server URL. Each must fail the same way: one error
    // number, one fixed source text, a non-empty description, the setting still readable and the
    // connection closed.
    for (const std::string& bad : {std::string(""), "sqlite:" + file + "/below-a-file.db",
                                   std::string("Provider=SQLOLEDB;Data Source=server"), std::string("postgres://nowhere/db")}) {
        SCOPED_TRACE(bad);
        auto connection = std::make_shared<Connection>();
        connection->setCursorLocation(adUseClient);
        connection->setConnectionString(bad);
        basic::Error e = adotest::caught([&] { connection->Open(); });
        EXPECT_EQ(e.number(), provider::ConnectionFailed);
        EXPECT_EQ(e.source(), "Microsoft OLE DB Provider for SQL Server");
        EXPECT_FALSE(e.description().empty());
        EXPECT_EQ(connection->ConnectionString(), bad);  // kept even then
        EXPECT_EQ(connection->State(), adStateClosed);
    }
}

// A setting that carries a password would keep it in plain text: it is refused, pointing to the
// password file, and no message repeats the setting's credentials.
TEST_F(CommandTest, ASettingWithAPasswordIsRefusedAndNeverRepeated) {
    // Registered before the first Open, so the six postgres settings below can be read as postgres
    // settings; the one mysql setting is only expected to fail as a connection.
    postgres::registerProvider();
    const std::string secret = "s3cr3tPw";
    // The secret sits in the password key, in quotes, in a URL's user part, in a URL query and as
    // an ssl key password; postgres marks the cases whose message must also point to the password
    // file.
    const struct {
        std::string setting;
        bool postgres;
    } cases[] = {
        {"postgres:host=/tmp dbname=ledgra password=" + secret, true},
        {"postgres:host=db.example.com dbname=ledgra password='" + secret + "'", true},
        {"postgresql://ann:" + secret + "@db.example.com/ledgra", true},
        {"postgres://ann:" + secret + "@localhost:5433/ledgra?sslmode=disable", true},
        {"postgresql://db.example.com/ledgra?password=" + secret, true},
        {"postgres:host=db.example.com dbname=ledgra sslkey=/home/ann/key.pem sslpassword=" + secret, true},
        {"mysql://ann:" + secret + "@db.example.com/ledgra", false},
    };
    for (const auto& c : cases) {
        // The trace names only the kind of setting, never the setting itself, so a failing run
        // does not print the secret either.
        SCOPED_TRACE(c.postgres ? "postgres setting" : "other setting");
        auto connection = std::make_shared<Connection>();
        connection->setConnectionString(c.setting);
        basic::Error e = adotest::caught([&] { connection->Open(); });
        EXPECT_EQ(e.number(), provider::ConnectionFailed);
        EXPECT_EQ(e.description().find(secret), std::string::npos) << "the message repeats the password";
        if (c.postgres) {
            EXPECT_NE(e.description().find("password file"), std::string::npos) << "no pointer to the password file";
            // Describing a password-free setting afterwards must carry nothing of the refused
            // ones.
            EXPECT_EQ(postgres::describe("postgres:host=db.example.com dbname=ledgra").find(secret), std::string::npos);
        }
    }
}

TEST_F(CommandTest, TestConnectionOpensAndCloses) {
    auto connection = std::make_shared<Connection>();
    connection->setCursorLocation(adUseClient);
    connection->setConnectionString(cs);
    connection->Open();
    EXPECT_EQ(connection->State(), adStateOpen);
    connection->Close();
    EXPECT_EQ(connection->State(), adStateClosed);
}

TEST_F(CommandTest, AFailedStatementSaysWhatTheDatabaseSaid) {
    // A missing table fails as a command, not as a connection, and its source is the provider's
    // constant ProviderSource.
    basic::Error e = adotest::caught([&] { command("SELECT * FROM NoSuchTable")->Execute(); });
    EXPECT_EQ(e.number(), provider::CommandFailed);
    EXPECT_EQ(e.source(), ProviderSource);
    // Each backend names the missing table in its own words.
    const std::string said = testsupport::OnPostgres() ? "relation \"nosuchtable\" does not exist" : "no such table: NoSuchTable";
    EXPECT_NE(e.description().find(said), std::string::npos) << e.description();

    // A stored-procedure call must fail with the same source; only the source is checked, because
    // the wording comes from the backend.
    auto proc = command("GetThings");
    proc->setCommandType(adCmdStoredProc);
    EXPECT_EQ(adotest::caught([&] { proc->Execute(); }).source(), ProviderSource);
}

// Inside a transaction a statement that fails undoes only itself: what ran before it stays, the
// transaction goes on, and statements with and without parameters read and write as outside one.
TEST_F(CommandTest, AFailedStatementInATransactionLeavesTheTransactionUsable) {
    auto connection = std::make_shared<Connection>();
    // Open(cs) sets the connection string and opens in one call; session() gives the native
    // session whose begin and commit bracket the transaction.
    connection->Open(cs);
    Session& session = connection->session();
    const Variant north(int32_t{1});
    session.begin();
    // Row 20 is written before any failure and must survive to the commit.
    EXPECT_EQ(session.executeNative("INSERT INTO Region (RegionID, RegionName) VALUES (20, 'Before')").rowsAffected, 1);
    struct Failing { const char* sql; std::vector<Variant> parameters; };
    // Each statement fails in its own way: RegionID 1 already exists (given as a literal and as a
    // bound parameter), a NULL name is refused, and two texts cannot be parsed, again with and
    // without a parameter.
    const Failing failing[] = {
        {"INSERT INTO Region (RegionID, RegionName) VALUES (1, 'Taken')", {}},
        {"INSERT INTO Region (RegionID, RegionName) VALUES (?, 'Taken')", {north}},
        {"UPDATE Region SET RegionName = NULL WHERE RegionID = ?", {north}},
        // A text the database cannot even read.
        {"UPDATE Region SET RegionName = WHERE RegionID = 1", {}},
        {"UPDATE Region SET RegionName = WHERE RegionID = ?", {north}},
    };
    for (const Failing& f : failing) {
        SCOPED_TRACE(f.sql);
        EXPECT_EQ(adotest::caught([&] { session.executeNative(f.sql, f.parameters); }).source(), ProviderSource);
        EXPECT_TRUE(session.inTransaction());
        // The transaction reads and writes on after each failure.
        Outcome read = session.executeNative("SELECT RegionID, RegionName FROM Region WHERE RegionID = ?", {north});
        ASSERT_EQ(read.results.size(), 1u);
        ASSERT_EQ(read.results[0].rows.size(), 1u);
        EXPECT_EQ(read.results[0].rows.get(0, 1).toString(), "North");
        // baseTable is the table the column came from; it is compared without case, since backends
        // may report it in different case.
        EXPECT_TRUE(basic::EqualsNoCase(read.results[0].columns[1].baseTable, "Region"));
    }
    // After five failures, an update with a bound text parameter still writes inside the same
    // transaction.
    EXPECT_EQ(session.executeNative("UPDATE Region SET RegionName = ? WHERE RegionID = 20", {Variant(std::string("After"))})
                  .rowsAffected,
              1);
    session.commit();
    EXPECT_EQ(adotest::scalar(cs, "SELECT RegionName FROM Region WHERE RegionID = 20").toString(), "After");
    // Five regions: the fixture's rows plus row 20, with none of the failing inserts kept.
    EXPECT_EQ(adotest::scalar(cs, "SELECT COUNT(*) FROM Region").toLong(), 5);
    EXPECT_EQ(adotest::scalar(cs, "SELECT RegionName FROM Region WHERE RegionID = 1").toString(), "North");
}

TEST_F(CommandTest, ExecuteReportsRecordsAffected) {
    long affected = 0;
    // Region 1 has two projections, so the update touches 2 rows; a delete that matches nothing
    // gives 0, not -1.
    command("UPDATE Projection SET Note = 'x' WHERE RegionID = 1")->Execute(&affected);
    EXPECT_EQ(affected, 2);
    command("DELETE FROM Projection WHERE ProjectionID = 999")->Execute(&affected);
    EXPECT_EQ(affected, 0);
    command("INSERT INTO Region (RegionName) VALUES ('New')")->Execute(&affected);
    EXPECT_EQ(affected, 1);
    // Statements that report no affected rows, such as a SELECT or a CREATE TABLE, give -1 rather
    // than 0.
    command("SELECT * FROM Region")->Execute(&affected);
    EXPECT_EQ(affected, -1);
    command("CREATE TABLE Scratch (ID INTEGER PRIMARY KEY)")->Execute(&affected);
    EXPECT_EQ(affected, -1);
}

TEST_F(CommandTest, ParametersBindInOrderAndNullsGoThrough) {
    auto c = command("INSERT INTO Projection (RegionID, ProjYear, Amount, StartDate, Note) VALUES (?, ?, ?, ?, ?)");
    // Parameters bind to the ? marks in the order they were appended; their names are used only
    // for lookup through Item.
    c->Parameters().Append(c->CreateParameter("@RegionID", adInteger, adParamInput, 4, Variant(int32_t{2})));
    c->Parameters().Append(c->CreateParameter("@Year", adInteger, adParamInput, 4, Variant(int32_t{2020})));
    // The currency is given as its raw scaled integer and must come back with the same raw value.
    c->Parameters().Append(c->CreateParameter("@Amount", adCurrency, adParamInput, 8, Variant(basic::Currency::fromRaw(123456))));
    // 29 Feb 2020 is a leap day, and the seconds must be stored exactly as given.
    c->Parameters().Append(c->CreateParameter("@Start", adDate, adParamInput, 8, Variant(basic::Date::fromParts(2020, 2, 29, 13, 5, 9))));
    // With no value appended, this parameter binds as NULL, which is read back below.
    c->Parameters().Append(c->CreateParameter("@Note", adVarChar, adParamInput, 20));  // no value
    long affected = 0;
    c->Execute(&affected);
    EXPECT_EQ(affected, 1);
    // Lookup by name ignores case, so @year finds @Year, and Execute leaves its value unchanged.
    EXPECT_EQ(c->Parameters().Item("@year")->Value().toLong(), 2020);
    auto rs = adotest::openClient(cs, "SELECT * FROM Projection WHERE ProjYear = 2020");
    EXPECT_EQ(rs->Fields("Amount").Value().toCurrency(), basic::Currency::fromRaw(123456));
    EXPECT_EQ(adotest::storedDateText(cs, "StartDate", "Projection WHERE ProjYear = 2020"), "2020-02-29 13:05:09.000");
    EXPECT_TRUE(rs->Fields("Note").Value().isNull());
}

TEST_F(CommandTest, ARunawayStatementTimesOut) {
    // A recursive CTE with no stopping condition, so only the one-second time-out can end it.
    auto c = command("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT COUNT(*) FROM n");
    c->setCommandTimeout(1);
    // A statement that never ends on its own: the time-out is what stops it.
    basic::Error e = adotest::caught([&] { c->Execute(); });
    EXPECT_EQ(e.number(), basic::err::TimeoutExpired);
    // The raw number is checked as well, so the named constant and the value the caller sees must
    // agree.
    EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040E31u));
    EXPECT_NE(e.description().find("Timeout expired"), std::string::npos);
    EXPECT_EQ(e.source(), ProviderSource);
}

TEST_F(CommandTest, ALockedTableTimesOutAndTheRetryWithALongerTimeOutSucceeds) {
    // Another program has written the row in a transaction it keeps open: it holds the
    // file's write lock, or on the server the row's lock.
    auto other = std::make_shared<Connection>();
    // A second connection on the same database, separate from the command's own.
    other->Open(cs);
    other->session().begin();
    other->session().executeNative("UPDATE Region SET RegionName = 'Held' WHERE RegionID = 1");

    // The command writes the same row, so it waits on the held lock until its one-second time-out
    // runs out.
    auto c = command("UPDATE Region SET Active = 0 WHERE RegionID = 1");
    c->setCommandTimeout(1);
    basic::Error e = adotest::caught([&] { c->Execute(); });
    EXPECT_EQ(e.number(), basic::err::TimeoutExpired);
    EXPECT_NE(e.description().find("Timeout expired"), std::string::npos);

    // The command layer's retry: the same command, its time-out raised, run again.
    other->session().commit();
    other->Close();
    // The same command object runs again, and only its time-out changes.
    c->setCommandTimeout(60);
    long affected = 0;
    c->Execute(&affected);
    EXPECT_EQ(affected, 1);
    // Both writes are kept: the other connection's committed name and this command's Active = 0.
    EXPECT_EQ(adotest::scalar(cs, "SELECT COUNT(*) FROM Region WHERE RegionID = 1 AND RegionName = 'Held' AND Active = 0").toLong(), 1);
}

TEST_F(CommandTest, TheIdentityIsReadOnTheInsertingConnection) {
    auto c = command("INSERT INTO Region (RegionName) VALUES ('Fifth')");
    c->Execute();
    // identity() is read from the session of the command's own connection, the one that did the
    // insert, and gives the new RegionID 5.
    EXPECT_EQ(c->ActiveConnection()->session().identity().toLong(), 5);
    // Another command set by the same string has a session that inserted nothing, so its identity
    // is Null.
    auto fresh = command("SELECT 1");
    EXPECT_TRUE(fresh->ActiveConnection()->session().identity().isNull());
}

TEST_F(CommandTest, RecordsetsKeepTheirConnectionWhenTheCommandIsDetached) {
    auto c = command("SELECT * FROM Region ORDER BY RegionID");
    auto rs = std::make_shared<Recordset>();
    rs->setCursorLocation(adUseClient);
    // Opened client-side, dynamic and optimistic so its rows can be changed; the recordset uses
    // the command's connection.
    rs->Open(c, adOpenDynamic, adLockOptimistic);
    // Detaching and dropping the command must not close the recordset's connection, because the
    // Update below still writes through it.
    c->clearActiveConnection();
    c.reset();
    rs->Fields("RegionName").setValue(Variant("Northern"));
    rs->Update();
    // Read on a fresh connection, so the value checked is the one stored in the database.
    EXPECT_EQ(adotest::scalar(cs, "SELECT RegionName FROM Region WHERE RegionID = 1").toString(), "Northern");
}

}  // namespace
