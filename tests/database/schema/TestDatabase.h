#pragma once
// A real SQLite file behind the ado::Session seam, for the schema tests: the server
// functions and the SSCI collation of database/functions are registered on it, as the
// embedded backend does on every connection.
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <set>

#include "database/functions/Functions.h"
#include "database/functions/ServerSession.h"
#include "database/schema/Schema.h"
#include "database/setup/Setup.h"
#include "platform/ado/Backend.h"
#include "platform/basic/Strings.h"
#include "support/PostgresTest.h"
#include "support/TestFolder.h"

namespace schematest {

// The program's database setup for one suite's tests (SetUpTestSuite/TearDownTestSuite): the
// suites after it in the same process open bare databases.
inline ado::DatabaseSetup& setupBeforeTheSuite() {
    static ado::DatabaseSetup setup;
    return setup;
}
inline void InstallForTheSuite() {
    setupBeforeTheSuite() = ado::databaseSetup();
    database::Install();
}
inline void UninstallAfterTheSuite() { ado::setDatabaseSetup(setupBeforeTheSuite()); }

// Native SQL on a test database of either backend, values in the embedded backend's stored
// form (a PostgreSQL session converts them: see ServerSession.h), errors as runtime_error.
class Session : public ado::Session {
public:
    void exec(const std::string& sql) { executeNative(sql); }
    std::vector<std::vector<basic::Variant>> rows(const std::string& sql, const std::vector<basic::Variant>& p = {}) {
        auto out = executeNative(sql, p);
        return out.results.empty() ? std::vector<std::vector<basic::Variant>>{} : out.results[0].rows.values();
    }
    basic::Variant scalar(const std::string& sql, const std::vector<basic::Variant>& p = {}) {
        auto r = rows(sql, p);
        if (r.empty() || r[0].empty()) throw std::runtime_error("no row from " + sql);
        return r[0][0];
    }
    bool onServer() const { return backend() == "postgres"; }
};

class FileSession : public Session {
public:
    explicit FileSession(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
        functions::RegisterOn(db_);
    }
    ~FileSession() override { sqlite3_close(db_); }
    sqlite3* handle() const { return db_; }

    std::string backend() const override { return "sqlite"; }

    ado::Outcome executeNative(std::string_view sql, const std::vector<basic::Variant>& params = {}) override {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, std::string(sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        for (size_t i = 0; i < params.size(); ++i) bind(st, static_cast<int>(i + 1), params[i]);
        ado::Outcome out;
        ado::ResultSet rs;
        int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) {
            ado::ColumnInfo info;
            info.name = sqlite3_column_name(st, c);
            rs.columns.push_back(info);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<basic::Variant> row;
            for (int c = 0; c < n; ++c) row.push_back(functions::VariantFromSqliteValue(sqlite3_column_value(st, c)));
            rs.rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        if (n > 0) out.results.push_back(std::move(rs));
        else out.rowsAffected = sqlite3_changes(db_);
        return out;
    }
    void begin() override { executeNative("BEGIN"); }
    void commit() override { executeNative("COMMIT"); }
    void rollback() override { executeNative("ROLLBACK"); }
    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }
    basic::Variant identity() const override { return basic::Variant(int64_t(sqlite3_last_insert_rowid(db_))); }
    void setIdentity(const basic::Variant&) override {}
    void setTimeout(int) override {}

private:
    static void bind(sqlite3_stmt* st, int i, const basic::Variant& v) {
        const auto& s = v.storage();
        if (auto p = std::get_if<int32_t>(&s)) sqlite3_bind_int(st, i, *p);
        else if (auto p = std::get_if<int16_t>(&s)) sqlite3_bind_int(st, i, *p);
        else if (auto p = std::get_if<double>(&s)) sqlite3_bind_double(st, i, *p);
        else if (auto p = std::get_if<bool>(&s)) sqlite3_bind_int(st, i, *p ? 1 : 0);
        else if (auto p = std::get_if<std::string>(&s)) sqlite3_bind_text(st, i, p->c_str(), -1, SQLITE_TRANSIENT);
        else if (auto p = std::get_if<basic::Currency>(&s)) sqlite3_bind_double(st, i, p->toDouble());
        else sqlite3_bind_null(st, i);
    }
    sqlite3* db_ = nullptr;
};

// A database on the PostgreSQL test server.
class ServerSession : public Session {
public:
    explicit ServerSession(const std::string& connection) : server_(connection) {}
    std::string backend() const override { return server_.backend(); }
    ado::Outcome executeNative(std::string_view sql, const std::vector<basic::Variant>& params = {}) override {
        return server_.executeNative(sql, params);
    }
    void begin() override { server_.begin(); }
    void commit() override { server_.commit(); }
    void rollback() override { server_.rollback(); }
    bool inTransaction() const override { return server_.inTransaction(); }
    basic::Variant identity() const override { return server_.identity(); }
    void setIdentity(const basic::Variant& id) override { server_.setIdentity(id); }
    void setTimeout(int seconds) override { server_.setTimeout(seconds); }
    std::vector<std::string> primaryKey(const std::string& table) override { return server_.primaryKey(table); }
    std::string schemaKey() override { return server_.schemaKey(); }

private:
    twintest::ServerSession server_;
};

// The delete guards a database holds, each as "TD_<Table>_<Referrer>_<Column>" in lower case:
// a trigger each on the embedded backend, a message each in the guard function of the guarded
// table on the server.
inline std::set<std::string> DeleteGuardsOf(Session& s) {
    std::set<std::string> out;
    if (!s.onServer()) {
        for (const auto& row : s.rows("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'TD!_%' ESCAPE '!'"))
            out.insert(basic::LCase(row[0].toString()));
        return out;
    }
    const std::string head = "Cannot delete this ", mid = " row: ", tail = " rows still refer to it through ";
    for (const auto& row : s.rows("SELECT prosrc FROM pg_proc WHERE proname LIKE 'td!_%' ESCAPE '!'")) {
        const std::string body = row[0].toString();
        for (size_t at = body.find(head); at != std::string::npos; at = body.find(head, at + 1)) {
            size_t m = body.find(mid, at), t = body.find(tail, at), end = body.find('.', t + tail.size());
            if (m == std::string::npos || t == std::string::npos || end == std::string::npos) break;
            out.insert(basic::LCase("TD_" + body.substr(at + head.size(), m - at - head.size()) + "_" +
                                    body.substr(m + mid.size(), t - m - mid.size()) + "_" +
                                    body.substr(t + tail.size(), end - t - tail.size())));
        }
    }
    return out;
}

// A fresh file per test, under the test folder's tmp. Each test has a file of its own name,
// so parallel test processes never share one.
inline std::string freshPath(const std::string& name) {
    std::string path = (testsupport::ScratchRoot() / (name + ".db")).string();
    testsupport::RemoveDatabaseFiles(path);
    return path;
}

// The schema in a fresh database on the PostgreSQL test server (copied from one made once).
inline std::string freshServerSchema(const std::string& name) {
    std::string content;
    for (const auto& s : schema::postgresCreateScript()) content += s;
    return testsupport::FreshPostgresDatabase(name, "schemaonly", content, [](const std::string& cs) {
        ServerSession session(cs);
        schema::create(session);
    });
}

// A new database as `ledgra-db init --admin <admin>` leaves it (schema, reference rows and the
// administrator), for tests that go through the providers and the dialect: its connection.
inline std::string freshProgramDatabase(const std::string& name, const std::string& admin) {
    if (testsupport::OnPostgres()) {
        std::string content = admin;
        for (const auto& s : schema::postgresCreateScript()) content += s;
        return testsupport::FreshPostgresDatabase(name, "program", content, [admin](const std::string& cs) {
            ado::requireProvider(cs)->createDatabase(cs, admin);
        });
    }
    const std::string connection = "sqlite:" + freshPath(name);
    ado::requireProvider(connection)->createDatabase(connection, admin);
    return connection;
}

// A session with the schema created on a fresh database named `prefix` and the running test:
// a file, or on the PostgreSQL pass a database on the test server.
inline std::unique_ptr<Session> freshSchemaSession(const std::string& prefix) {
    const std::string name = prefix + testsupport::CurrentTestName();
    if (testsupport::OnPostgres()) return std::make_unique<ServerSession>(freshServerSchema(name));
    auto session = std::make_unique<FileSession>(freshPath(name));
    schema::create(*session);
    return session;
}

}  // namespace schematest
