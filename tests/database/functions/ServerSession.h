#pragma once
// A session on a PostgreSQL database for tests that check the server's twins of what the
// embedded backend does in C++ (server functions, user functions, guards, views). Native SQL
// goes through as it stands; values come back in the form the embedded backend stores them
// (dates as 'YYYY-MM-DD HH:MM:SS.fff' text, money as a Double, bits as 1/0), so one table of
// cases and its assertions serve both backends; errors surface as std::runtime_error carrying
// the message a user would see.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/functions/SqlDate.h"
#include "database/postgres/Postgres.h"
#include "platform/ado/Backend.h"
#include "platform/basic/Error.h"

namespace twintest {

inline basic::Variant StorageForm(const basic::Variant& v) {
    switch (v.varType()) {
        case basic::vbDate: return basic::Variant(functions::FormatIso(functions::SqlDateTime::fromSerial(v.toDate().serial())));
        case basic::vbCurrency: return basic::Variant(v.toDouble());
        case basic::vbBoolean: return basic::Variant(int64_t(v.toBoolean() ? 1 : 0));
        default: return v;
    }
}

// A value as SQLite's text of it reads: "NULL", numbers in up to 15 significant digits. A whole
// Double reads as the whole number: the server gives an untyped numeric result (text + int)
// as a Double where the embedded engine gives an integer of the same value.
inline std::string SqlText(const basic::Variant& value) {
    basic::Variant v = StorageForm(value);
    if (v.isNull() || v.isEmpty()) return "NULL";
    if (v.varType() == basic::vbDouble) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15g", v.toDouble());
        return buf;
    }
    return v.toString();
}

class ServerSession : public ado::Session {
public:
    explicit ServerSession(const std::string& connection) {
        postgres::registerProvider();
        inner_ = ado::requireProvider(connection)->open(connection);
    }
    ado::Session& inner() { return *inner_; }

    std::string backend() const override { return inner_->backend(); }
    ado::Outcome executeNative(std::string_view sql, const std::vector<basic::Variant>& params = {}) override {
        ado::Outcome out;
        try {
            out = inner_->executeNative(sql, params);
        } catch (const basic::Error& e) {
            throw std::runtime_error(e.description());
        }
        for (auto& rs : out.results) {
            auto rows = rs.rows.values();
            for (auto& row : rows)
                for (auto& v : row) v = StorageForm(v);
            rs.rows = std::move(rows);
        }
        return out;
    }
    void begin() override { inner_->begin(); }
    void commit() override { inner_->commit(); }
    void rollback() override { inner_->rollback(); }
    bool inTransaction() const override { return inner_->inTransaction(); }
    basic::Variant identity() const override { return inner_->identity(); }
    void setIdentity(const basic::Variant& id) override { inner_->setIdentity(id); }
    void setTimeout(int seconds) override { inner_->setTimeout(seconds); }
    std::vector<std::string> primaryKey(const std::string& table) override { return inner_->primaryKey(table); }
    std::string schemaKey() override { return inner_->schemaKey(); }

private:
    std::unique_ptr<ado::Session> inner_;
};

}  // namespace twintest
