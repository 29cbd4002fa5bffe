// Several programs writing through units of work at once, each a process of its own
// (uow_writer): every unit either commits whole or fails whole, none waits long for its turn.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>

#include "DataTestDb.h"
#include "support/ChildProcess.h"

using namespace datatest;

class ConcurrentWritersTest : public DataTest {};

TEST_F(ConcurrentWritersTest, EveryCommittedUnitIsThereWholeAndNoneWaitsLong) {
    constexpr int kWriters = 6;
    constexpr int kUnits = 40;
    std::vector<std::unique_ptr<testsupport::ChildProcess>> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.push_back(std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{LEDGRA_UOW_WRITER, cs, std::to_string(w), std::to_string(kUnits)}));
    for (auto& writer : writers) ASSERT_TRUE(writer->WaitUntilStopped());
    for (auto& writer : writers) writer->Continue();

    std::set<std::string> committed;
    double longest = 0;
    for (int w = 0; w < kWriters; ++w) {
        std::string output;
        ASSERT_EQ(writers[static_cast<size_t>(w)]->Finish(&output), 0) << output;
        std::istringstream lines(output);
        std::string word;
        int unit = 0;
        double ms = 0;
        while (lines >> word) {
            if (word == "longest") {
                lines >> ms;
                longest = std::max(longest, ms);
                continue;
            }
            lines >> unit >> ms;
            EXPECT_EQ(word, "ok") << "writer " << w << " unit " << unit << " failed after " << ms << " ms";
            if (word == "ok") committed.insert("W" + std::to_string(w) + "-" + std::to_string(unit));
            std::string rest;
            std::getline(lines, rest);
        }
    }
    EXPECT_EQ(committed.size(), static_cast<size_t>(kWriters * kUnits));
    // Both rows of every committed unit are there, and nothing else.
    std::set<std::string> mills, products;
    ado::Connection c;
    c.Open(cs);
    for (auto rs = c.Execute("SELECT MillName FROM Mill"); !rs->EOF_(); rs->MoveNext()) mills.insert(rs->Fields(0).Value().toString());
    for (auto rs = c.Execute("SELECT ProductDesc FROM Product WHERE ProductDesc LIKE 'W%'"); !rs->EOF_(); rs->MoveNext())
        products.insert(rs->Fields(0).Value().toString());
    EXPECT_EQ(mills, committed);
    EXPECT_EQ(products, committed);
    // Short units take turns: no one waits anywhere near the busy time-out.
    EXPECT_LT(longest, 2000.0);
}
