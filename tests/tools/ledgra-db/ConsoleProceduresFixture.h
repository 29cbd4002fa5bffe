#pragma once
// A database made by the administrator's console and filled with a fixture's rows through it,
// and readers of what the console prints, for the tests of the procedures the gateway calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../data/GatewayFixtureRows.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/basic/Strings.h"
#include "platform/os/System.h"
#include "support/TestFolder.h"
#include "tools/ledgra-db/LedgraDb.h"

namespace consoletest {

class ConsoleProceduresTest : public ::testing::Test {
protected:
    // The rows the console puts in after making the database.
    virtual std::vector<std::string> fixtureRows() const = 0;

    void SetUp() override {
        dir = testsupport::FreshTestFolder("console-procedures").string();
        db = "sqlite:" + dir + "/console.db";
        database::Install();
        os::setLoginNameForTests(std::string("boss"));
        ASSERT_EQ(run({"init"}), 0) << err.str();
        std::ofstream script(dir + "/fixture.sql");
        for (const auto& sql : fixtureRows()) script << sql << ";\n";
        script.close();
        ASSERT_EQ(run({"sql", "-f", dir + "/fixture.sql"}), 0) << err.str();
    }
    // Runs more fixture rows, one statement each.
    void add(const std::vector<std::string>& statements) {
        for (const auto& sql : statements) ASSERT_EQ(run({"sql", sql}), 0) << sql << ": " << err.str();
    }
    void TearDown() override {
        sqlite::setDatabaseSetup({});
        os::setLoginNameForTests(std::nullopt);
    }
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        args.insert(args.begin(), {"--db", db});
        std::istringstream in;
        return ledgradb::Run(args, in, out, err);
    }
    // The named columns of every row `sql` prints, joined by "|" (a missing column fails).
    std::vector<std::string> rows(const std::string& sql, const std::vector<std::string>& columns) {
        EXPECT_EQ(run({"sql", sql}), 0) << sql << ": " << err.str();
        auto lines = basic::Split(out.str(), "\n");
        std::vector<std::string> result;
        if (lines.empty()) return result;
        auto header = basic::Split(lines[0], "\t");
        std::vector<size_t> at;
        for (const auto& name : columns) {
            auto it = std::find(header.begin(), header.end(), name);
            EXPECT_NE(it, header.end()) << sql << ": no column " << name << " in " << lines[0];
            at.push_back(static_cast<size_t>(it - header.begin()));
        }
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            auto values = basic::Split(lines[i], "\t");
            std::string line;
            for (size_t c : at) line += (line.empty() ? "" : "|") + (c < values.size() ? values[c] : "?");
            result.push_back(line);
        }
        return result;
    }
    std::string affected(const std::string& sql) {
        EXPECT_EQ(run({"sql", sql}), 0) << sql << ": " << err.str();
        return out.str();
    }
    std::string dir, db;
    std::ostringstream out, err;
};

// The console database holding the gateway tests' fixture.
class GatewayProceduresTest : public ConsoleProceduresTest {
protected:
    std::vector<std::string> fixtureRows() const override { return datatest::gatewayFixtureRows(); }
};

using Rows = std::vector<std::string>;

}  // namespace consoletest
