#pragma once
// Fresh SQLite databases for the data-layer tests, built from tests/fixtures.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"
#include "support/PostgresTest.h"
#include "support/Raised.h"
#include "support/TestFolder.h"

namespace adotest {

// A path no other test of this run uses.
inline std::string freshPath(const std::string& name) {
    static std::atomic<int> counter{0};
    std::string path = (testsupport::ScratchFolder("ado-" + std::to_string(getpid())) /
                        (name + "-" + std::to_string(counter++) + ".db"))
                           .string();
    testsupport::RemoveDatabaseFiles(path);
    return path;
}

inline std::string readFixture(const std::string& file) {
    return testsupport::ReadFileText(std::string(LEDGRA_FIXTURES) + "/" + file);
}

// A new database file filled by SQL text in the backend's own dialect; returns its
// connection string.
inline std::string freshDatabaseFromSql(const std::string& name, const std::string& sql) {
    sqlite::registerProvider();
    if (testsupport::OnPostgres()) {
        // The same tables in the server's types, with the server functions and the user
        // functions registered so far.
        postgres::registerProvider();
        std::string cs = testsupport::FreshPostgresFunctionsDatabase(name);
        if (!sql.empty()) {
            testsupport::RegisterSpellingsOf(sql);
            postgres::runAdministrative(cs, testsupport::PostgresFixtureSql(sql));
            testsupport::PostgresAlignIdentities(cs);
        }
        for (const auto* fn : functions::UserFunctions())
            if (!fn->postgres.empty()) postgres::runAdministrative(cs, fn->postgres);
        return cs;
    }
    std::string cs = "sqlite:" + freshPath(name);
    sqlite::createDatabase(cs);
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(cs);
    if (!sql.empty()) connection->session().executeNative(sql);
    return cs;
}

// A new database file filled from a fixture file; returns its connection string.
inline std::string freshDatabase(const std::string& name, const std::string& fixture = "ado_sample.sql") {
    return freshDatabaseFromSql(name, fixture.empty() ? std::string() : readFixture(fixture));
}

// Runs SQL text written as the fixtures are (the embedded backend's types) on a test database
// of either backend.
inline void runFixtureSql(const std::string& cs, const std::string& sql) {
    if (testsupport::OnPostgres()) {
        testsupport::RegisterSpellingsOf(sql);
        postgres::runAdministrative(cs, testsupport::PostgresFixtureSql(sql));
        return;
    }
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(cs);
    connection->session().executeNative(sql);
}

// The first column of the first row of `sql`.
inline basic::Variant scalar(const std::string& cs, const std::string& sql) {
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(cs);
    auto outcome = connection->session().executeNative(sql);
    if (outcome.results.empty() || outcome.results.front().rows.empty()) return basic::Variant::Null();
    return outcome.results.front().rows.front().front();
}

// A client-side recordset opened the way the command layer opens one.
inline std::shared_ptr<ado::Recordset> openClient(const std::string& cs, const std::string& sql,
                                                  int lockType = ado::adLockReadOnly) {
    auto command = std::make_shared<ado::Command>();
    command->setActiveConnection(cs);
    command->setCommandText(sql);
    command->setCommandType(ado::adCmdText);
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(command, lockType == ado::adLockReadOnly ? ado::adOpenForwardOnly : ado::adOpenDynamic, lockType);
    command->clearActiveConnection();
    return rs;
}

// A stored date-time as text to the millisecond ("2020-02-29 13:05:09.000"), read from the
// column as each backend stores it: `from` is the rest of the statement after FROM.
inline std::string storedDateText(const std::string& cs, const std::string& column, const std::string& from) {
    const std::string text = testsupport::OnPostgres() ? "to_char(" + column + ", 'YYYY-MM-DD HH24:MI:SS.MS')"
                                                       : "CAST(" + column + " AS TEXT)";
    return scalar(cs, "SELECT " + text + " FROM " + from).toString();
}

using testsupport::caught;
using testsupport::errorNumber;

}  // namespace adotest
