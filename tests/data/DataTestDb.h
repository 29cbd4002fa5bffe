#pragma once
// A fresh embedded database per test, built from the schema with the procedures installed,
// and a few helpers to put fixture rows in and read values back.
#include <gtest/gtest.h>

#include <string>

#include "database/schema/Schema.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"
#include "platform/os/System.h"
#include "support/PostgresTest.h"
#include "support/TestFolder.h"

namespace datatest {

inline std::string freshConnection(const std::string& name) {
    // The schema for first use and the stored procedures, as the program installs them.
    static const bool installed = (database::Install(), true);
    (void)installed;
    if (testsupport::OnPostgres()) return testsupport::FreshPostgresSchemaDatabase(name);
    std::string path = (testsupport::ScratchRoot() / (name + ".db")).string();
    testsupport::RemoveDatabaseFiles(path);
    sqlite::createDatabase("sqlite:" + path);   // the login running the tests is its administrator
    return "sqlite:" + path;
}

// Runs SQL text in the program's dialect on a connection of its own.
inline long run(const std::string& connection, const std::string& sql) {
    ado::Connection c;
    c.Open(connection);
    long affected = -1;
    c.Execute(sql, &affected);
    c.Close();
    return affected;
}

// The first value of the first row (Empty when there is no row).
inline basic::Variant scalar(const std::string& connection, const std::string& sql) {
    ado::Connection c;
    c.Open(connection);
    auto rs = c.Execute(sql);
    basic::Variant v;
    if (rs && rs->State() == ado::adStateOpen && !rs->EOF_()) v = rs->Fields(basic::Variant(int32_t{0})).Value();
    return v;
}

inline long count(const std::string& connection, const std::string& sql) { return scalar(connection, sql).toLong(); }

// A fixture with its own database file named after the running test.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        cs = freshConnection(std::string(info->test_suite_name()) + "_" + info->name());
    }
    long run(const std::string& sql) const { return datatest::run(cs, sql); }
    basic::Variant scalar(const std::string& sql) const { return datatest::scalar(cs, sql); }
    long count(const std::string& sql) const { return datatest::count(cs, sql); }

    std::string cs;
};

// The error a call raises (fails the test when it raises none).
template <class F>
basic::Error errorOf(F&& f) {
    try {
        f();
    } catch (const basic::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error was raised";
    return basic::Error(0, "", "");
}

inline bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace datatest
