// A program that opens the database while another program is inside a unit of work: its
// reads run at once, its writes wait their own time-out and no more, and the tidying of a first
// opening (stale work tables) is left to a later opening instead of waiting for the writer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>

#include "DataTestDb.h"
#include "database/postgres/Postgres.h"
#include "support/ChildProcess.h"

using namespace datatest;

namespace {

using Clock = std::chrono::steady_clock;

// Far below the 30 s a statement waits for a lock, far above what an opening takes: only a
// failure guard, the checks are on what happened.
constexpr auto kPrompt = std::chrono::seconds(10);
// A work table made on 1 Jan 1970: stale for every program that opens the database.
const std::string kStaleWorkTable = "wt_0000000000001";

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class OpeningBesideAWriterTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        if (testsupport::OnPostgres()) {
            // The same database under a setting this process has not opened yet.
            fresh = cs + " application_name=ledgra_first_opening";
            return;
        }
        // A copy of the file, which this process has not opened yet.
        const std::string path = sqlite::pathOf(cs);
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        copy = path + ".copy.db";
        testsupport::RemoveDatabaseFiles(copy);
        std::filesystem::copy_file(path, copy);
        fresh = "sqlite:" + copy;
    }
    // SQL run beside the program's data layer, so that it is no opening of this process.
    std::vector<std::string> beside(const std::string& sql) {
        if (testsupport::OnPostgres()) return postgres::runAdministrative(cs, sql);
        std::vector<std::string> values;
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(copy.c_str(), &raw), SQLITE_OK);
        sqlite3_busy_timeout(raw, 30000);
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(raw);
        return values;
    }
    bool staleTableThere() {
        const std::string catalog = testsupport::OnPostgres()
            ? "SELECT count(*) FROM pg_tables WHERE tablename = '" + kStaleWorkTable + "'"
            : "SELECT count(*) FROM sqlite_master WHERE name = '" + kStaleWorkTable + "'";
        auto values = beside(catalog);
        return !values.empty() && values[0] == "1";
    }

    std::string fresh;   // the database, not opened by this process yet
    std::string copy;
};

TEST_F(OpeningBesideAWriterTest, AFirstOpeningWaitsForNoOneAndLeavesTheTidyingForLater) {
    // Another program opens the database, then (once the stale table is there) holds a unit.
    testsupport::ChildProcess holder({LEDGRA_UOW_WRITER, "hold", fresh});
    ASSERT_TRUE(holder.WaitUntilStopped());
    beside("CREATE TABLE " + kStaleWorkTable + " (RegionID INT)");
    holder.Continue();
    ASSERT_TRUE(holder.WaitUntilStopped());

    // This program's first opening and a read: at once, without the unit's row.
    auto start = Clock::now();
    EXPECT_EQ(datatest::count(fresh, "SELECT COUNT(*) FROM Mill WHERE MillName = 'Held'"), 0);
    EXPECT_LT(secondsSince(start), kPrompt.count());
    EXPECT_TRUE(staleTableThere()) << "the tidying waited for the unit of work";

    // A write waits its own time-out, once, and fails.
    ado::Connection c;
    c.Open(fresh);
    c.setCommandTimeout(2);
    start = Clock::now();
    const basic::Error e = errorOf([&] { c.Execute("INSERT INTO Mill (MillName) VALUES ('Waited')"); });
    const double waited = secondsSince(start);
    EXPECT_EQ(e.number(), basic::err::TimeoutExpired) << e.description();
    EXPECT_GE(waited, 1.9);
    EXPECT_LT(waited, kPrompt.count());
    c.Close();

    holder.Continue();
    std::string output;
    EXPECT_EQ(holder.Finish(&output), 0) << output;

    // The next program to open the database tidies.
    testsupport::ChildProcess later({LEDGRA_UOW_WRITER, fresh, "9", "1"});
    ASSERT_TRUE(later.WaitUntilStopped());
    EXPECT_FALSE(staleTableThere());
    later.Continue();
    EXPECT_EQ(later.Finish(&output), 0) << output;
    EXPECT_EQ(datatest::count(fresh, "SELECT COUNT(*) FROM Mill WHERE MillName IN ('Held', 'W9-0', 'Waited')"), 2);
}

}  // namespace
