// The server backend's sessions below the program's layers: what a pooled connection keeps
// from one session to the next, and how a dropped connection is reported.
#include <gtest/gtest.h>

#include "platform/ado/Fixture.h"

namespace {

class ServerSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::OnPostgres()) GTEST_SKIP() << "the server's own sessions";
        postgres::registerProvider();
    }
    static std::string text(ado::Session& session, std::string_view sql, const std::vector<basic::Variant>& parameters = {}) {
        ado::Outcome o = session.executeNative(sql, parameters);
        return o.results.at(0).rows.get(0, 0).toString();
    }
};

// A database in another encoding: the program's texts are UTF-8 on every connection the pool
// hands out, also after a session that made temporary objects had its settings discarded.
TEST_F(ServerSessionTest, TextsStayUtf8AfterAPooledSessionIsReset) {
    const std::string server = *testsupport::PostgresTestServer();
    const std::string database = testsupport::pg_detail::databaseName("latin1");
    postgres::runAdministrative(server, "CREATE DATABASE " + database + " ENCODING 'LATIN1' TEMPLATE template0");
    {
        auto& made = testsupport::pg_detail::madeDatabases();
        std::lock_guard lock(made.mutex);
        made.made.emplace_back(server, database);
    }
    const std::string cs = testsupport::pg_detail::withDatabase(server, database);
    auto provider = ado::requireProvider(cs);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto session = provider->open(cs);
        EXPECT_EQ(text(*session, "SHOW client_encoding"), "UTF8");
        EXPECT_EQ(text(*session, "SELECT length(?)", {basic::Variant(std::string("Zo\xc3\xab"))}), "3");
        session->executeNative("CREATE TEMP TABLE scratch (a int)");
    }
    EXPECT_EQ(postgres::idleConnections(cs), 1u);
}

// A connection lost while the database is first checked is reported as such.
TEST_F(ServerSessionTest, AConnectionLostDuringTheFirstCheckIsReported) {
    const std::string cs = testsupport::FreshPostgresEmptyDatabase("lost");
    const ado::DatabaseSetup before = ado::databaseSetup();
    ado::DatabaseSetup setup;
    setup.readVersion = [](ado::Session& session) {
        session.executeNative("SELECT pg_terminate_backend(pg_backend_pid())");
        return 0;
    };
    ado::setDatabaseSetup(setup);
    basic::Error e = adotest::caught([&] { ado::requireProvider(cs)->open(cs); });
    ado::setDatabaseSetup(before);
    EXPECT_EQ(e.number(), ado::provider::ConnectionFailed);
    EXPECT_NE(e.description().find("lost"), std::string::npos) << e.description();
}

// A transaction that ends rolled back at its commit takes its SET with it: the session's
// time-out is sent again rather than assumed.
TEST_F(ServerSessionTest, TheTimeoutHoldsAfterACommitThatRolledBack) {
    const std::string cs = testsupport::FreshPostgresEmptyDatabase("timeout");
    auto session = ado::requireProvider(cs)->open(cs);
    session->setTimeout(7);
    session->begin();
    adotest::caught([&] { session->executeNative("SELECT 'unclosed"); });
    adotest::caught([&] { session->commit(); });
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(text(*session, "SHOW statement_timeout"), "7s");
    EXPECT_EQ(text(*session, "SHOW lock_timeout"), "7s");
}

}  // namespace
