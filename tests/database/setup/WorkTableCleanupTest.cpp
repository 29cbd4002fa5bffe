// Work tables nobody drops go when a program first opens the database, a day after they were made.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "database/procedures/Procedures.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/ado/Ado.h"
#include "support/TestFolder.h"

namespace {

constexpr int64_t kHour = 60LL * 60 * 1000;

int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A work table's name as the procedures make it: "wt_", the time in base 36, a counter.
std::string workTableMadeAt(int64_t milliseconds, const char* counter) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string time(9, '0');
    for (size_t i = 9; i-- > 0;) {
        time[i] = digits[milliseconds % 36];
        milliseconds /= 36;
    }
    return "wt_" + time + counter;
}

std::vector<std::string> tablesOf(const std::string& connection) {
    ado::Connection c;
    c.Open(connection);
    auto rs = c.Execute("SELECT name FROM sqlite_master WHERE type = 'table' AND (name LIKE 'wt%' OR (name LIKE 'Allow%' AND "
                        "name NOT LIKE 'AllowancePosted%')) "
                        "ORDER BY name");
    std::vector<std::string> names;
    for (; !rs->EOF_(); rs->MoveNext()) names.push_back(rs->Fields(basic::Variant(int32_t{0})).Value().toString());
    return names;
}

TEST(WorkTableCleanupTest, StaleNamesAreThoseMadeMoreThanADayAgo) {
    const int64_t now = nowMilliseconds();
    struct Case { std::string name; bool stale; };
    const Case cases[] = {
        {workTableMadeAt(now - 25 * kHour, "0a1b"), true},
        {workTableMadeAt(now - 24 * kHour - 1, "0000"), true},
        {workTableMadeAt(now - 23 * kHour, "0000"), false},
        {workTableMadeAt(now + kHour, "0000"), false},   // a clock ahead of this one
        {"WT_" + workTableMadeAt(now - 48 * kHour, "0000").substr(3), true},
        {"wt_keepme", false},
        {workTableMadeAt(now - 48 * kHour, "0000") + "x", false},
        {"wt_!!!!!!!!!0000", false},
        {"AllowPymts_MARGARET", false},
    };
    for (const auto& c : cases) EXPECT_EQ(procedures::IsStaleWorkTable(c.name, now), c.stale) << c.name;
}

TEST(WorkTableCleanupTest, OpeningADatabaseDropsTheStaleWorkTables) {
    database::Install();
    const std::string dir = testsupport::FreshTestFolder("work-table-cleanup").string();
    const std::string made = dir + "/made.db", copy = dir + "/next-start.db";
    sqlite::createDatabase("sqlite:" + made);

    // One table a procedure made just now, two made days ago, and tables that are no such work
    // tables; then the file is closed as at the end of a run.
    const int64_t now = nowMilliseconds();
    const std::string old1 = workTableMadeAt(now - 30 * kHour, "0001"), old2 = workTableMadeAt(now - 72 * kHour, "0002");
    {
        ado::Connection c;
        c.Open("sqlite:" + made);
        c.Execute("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName) VALUES (1, 'Hill Homes')");
        c.Execute("exec GetSimpleBuilderRegionList NULL, 1");
        c.Execute("exec InitAllowancePayments 'BOSS'");
        for (const auto& name : {old1, old2, std::string("wt_keepme")})
            c.Execute("CREATE TABLE " + name + " (RegionID INT)");
        c.Close();
    }
    const auto before = tablesOf("sqlite:" + made);
    ASSERT_EQ(before.size(), 7u);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(made.c_str(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    std::filesystem::copy_file(made, copy);

    // The next start opens the file: the two old work tables are gone, the rest stay.
    const auto after = tablesOf("sqlite:" + copy);
    std::vector<std::string> expected;
    for (const auto& name : before)
        if (name != old1 && name != old2) expected.push_back(name);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(after.size(), 5u);
}

}  // namespace
