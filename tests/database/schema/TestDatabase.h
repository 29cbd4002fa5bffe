#pragma once
// A real SQLite file behind the ado::Session seam, for the schema tests: the server
// functions and the SSCI collation of database/functions are registered on it, as the
// embedded backend does on every connection.
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/functions/Functions.h"
#include "database/schema/Schema.h"
#include "platform/ado/Backend.h"
#include "support/TestFolder.h"

namespace schematest {

class FileSession : public ado::Session {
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

    // Convenience for tests.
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

// A fresh file per test, under the test folder's tmp. Each test has a file of its own name,
// so parallel test processes never share one.
inline std::string freshPath(const std::string& name) {
    std::string path = (testsupport::ScratchRoot() / (name + ".db")).string();
    testsupport::RemoveDatabaseFiles(path);
    return path;
}

// A session on a fresh file named `prefix` and the running test, with the schema created.
inline std::unique_ptr<FileSession> freshSchemaSession(const std::string& prefix) {
    auto session = std::make_unique<FileSession>(freshPath(prefix + testsupport::CurrentTestName()));
    schema::create(*session);
    return session;
}

}  // namespace schematest
