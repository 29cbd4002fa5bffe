/*
 * Each Database gives one test a freshly built fixture database, an open session on it and a
 * dialect runner, and every text it runs goes through that runner rather than straight to the
 * backend. render turns one value into fixed text by type. renderRows joins each row's values with
 * '|' and flattens every result set of an outcome into one list, so expectations can be written as
 * plain strings.
 */
#pragma once
// A fresh SQLite file per test, loaded with tests/fixtures/dialect.sql by the data-layer
// tests' fixture helper, with the dialect installed; texts run through the dialect's runner
// and results rendered as text rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "database/dialect/Dialect.h"
#include "database/functions/SqlDate.h"
#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"
#include "platform/ado/Backend.h"
#include "platform/ado/Fixture.h"
#include "support/TestFolder.h"

namespace dialect_test {

// Dates drop a trailing '.000', so '2006-06-30 00:00:00.000' prints as '2006-06-30 00:00:00' while
// '.997' stays. Doubles use %.10g, so 2501.0 prints as '2501'. Any variant alternative not listed
// prints as '?'.
inline std::string render(const basic::Variant& v) {
    return std::visit([](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        char buf[64];
        if constexpr (std::is_same_v<T, basic::NullValue>) return "NULL";
        else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
        else if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint8_t>) return std::to_string(x);
        else if constexpr (std::is_same_v<T, double>) { std::snprintf(buf, sizeof buf, "%.10g", x); return buf; }
        else if constexpr (std::is_same_v<T, basic::Currency>) {
            // Currency holds ten-thousandths: raw 2505000 prints as '250.5000'.
            std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(x.raw()) / 10000.0);
            return buf;
        } else if constexpr (std::is_same_v<T, basic::Date>) {
            std::string s = functions::FormatIso(functions::SqlDateTime::fromSerial(x.serial()));
            if (s.substr(19) == ".000") s.resize(19);
            return s;
        } else if constexpr (std::is_same_v<T, std::string>) return x;
        else return "?";
    }, v.storage());
}

inline std::vector<std::string> renderRows(const ado::Outcome& o) {
    std::vector<std::string> rows;
    for (const auto& rs : o.results)
        for (const auto& row : rs.rows) {
            std::string line;
            for (size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + render(row[i]);
            rows.push_back(line);
        }
    return rows;
}

class Database {
public:
    // Install runs before the session opens, and the session comes from whichever provider accepts
    // the fresh connection string.
    Database() {
        dialect::Install();
        connectionString_ = adotest::freshDatabase("dialect", "dialect.sql");
        session_ = ado::findProvider(connectionString_)->open(connectionString_);
    }
    ~Database() {
        // The session is released before the SQLite files are removed; on Postgres nothing is
        // removed here.
        session_.reset();
        if (!testsupport::OnPostgres()) testsupport::RemoveDatabaseFiles(sqlite::pathOf(connectionString_));
    }
    ado::Session& session() { return *session_; }
    std::string connectionString() const { return connectionString_; }
    // Each value becomes a positional parameter in list order. Values are moved out because params
    // is this call's own vector.
    ado::Outcome run(const std::string& text, std::vector<basic::Variant> params = {}) {
        ado::Statement st;
        st.text = text;
        for (auto& p : params) { ado::ParameterValue pv; pv.value = std::move(p); st.parameters.push_back(std::move(pv)); }
        return runner_.run(*session_, st);
    }
    ado::Outcome run(ado::Statement& st) { return runner_.run(*session_, st); }

private:
    std::string connectionString_;
    std::unique_ptr<ado::Session> session_;
    dialect::Runner runner_;
};

}  // namespace dialect_test
