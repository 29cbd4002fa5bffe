// Several programs writing to one database at once, each a process of its own (uow_writer,
// concurrent_writer): every unit either commits whole or fails whole, none waits long for its
// turn, and nothing is lost or made twice.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "DataTestDb.h"
#include "data/SQLExec.h"
#include "data/UnitOfWork.h"
#include "support/ChildProcess.h"

using namespace datatest;

class ConcurrentWritersTest : public DataTest {
protected:
    using Processes = std::vector<std::unique_ptr<testsupport::ChildProcess>>;

    // Starts every process, waits until each is ready (stopped), then lets them all go at once.
    static Processes startTogether(const std::vector<std::vector<std::string>>& commands) {
        Processes processes;
        for (const auto& argv : commands) processes.push_back(std::make_unique<testsupport::ChildProcess>(argv));
        for (auto& p : processes) EXPECT_TRUE(p->WaitUntilStopped());
        for (auto& p : processes) p->Continue();
        return processes;
    }
    std::vector<std::string> writer(std::initializer_list<std::string> args) const {
        std::vector<std::string> argv{LEDGRA_CONCURRENT_WRITER, *args.begin(), cs};
        argv.insert(argv.end(), args.begin() + 1, args.end());
        return argv;
    }
    // Each process's output, after requiring that it ended well.
    static std::vector<std::string> finishAll(Processes& processes) {
        std::vector<std::string> outputs;
        for (auto& p : processes) {
            std::string output;
            EXPECT_EQ(p->Finish(&output), 0) << output;
            outputs.push_back(output);
        }
        return outputs;
    }
};

TEST_F(ConcurrentWritersTest, EveryCommittedUnitIsThereWholeAndNoneWaitsLong) {
    constexpr int kWriters = 6;
    constexpr int kUnits = 40;
    std::vector<std::vector<std::string>> commands;
    for (int w = 0; w < kWriters; ++w) commands.push_back({LEDGRA_UOW_WRITER, cs, std::to_string(w), std::to_string(kUnits)});
    auto writers = startTogether(commands);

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
    // Short units take turns: no one waits anywhere near the time-out a statement waits for
    // its turn. How long the waits are is the concurrent-writers benchmark's to measure: on a
    // busy machine even fair turns take seconds.
    const double timeOutMs = ado::Connection().CommandTimeout() * 1000.0;
    EXPECT_LT(longest, timeOutMs / 2);
}

TEST_F(ConcurrentWritersTest, LinesAddedInUnitsAllArriveOnceWhileAnotherReadsTotals) {
    constexpr int kWriters = 4, kUnits = 10, kLines = 25, kAll = kWriters * kUnits * kLines;
    std::vector<std::vector<std::string>> commands{writer({"totals"})};
    for (int w = 1; w <= kWriters; ++w)
        commands.push_back(writer({"lines", std::to_string(w), std::to_string(kUnits), std::to_string(kLines)}));
    auto processes = startTogether(commands);
    // The reader reads for as long as the writers take, however fast or slow they are; its
    // last read comes after all of them have finished.
    Processes writers;
    for (size_t p = 1; p < processes.size(); ++p) writers.push_back(std::move(processes[p]));
    auto outputs = finishAll(writers);
    ::kill(processes[0]->pid(), SIGUSR1);
    std::string reader;
    EXPECT_EQ(processes[0]->Finish(&reader), 0) << reader;
    outputs.insert(outputs.begin(), reader);

    // The reader sees whole units only, and a sum that agrees with its count.
    std::istringstream seen(outputs[0]);
    std::string word;
    long rows = 0, tenThousandths = 0, reads = 0, last = -1;
    while (seen >> word) {
        if (word == "reads") {
            seen >> reads;
            continue;
        }
        seen >> rows >> tenThousandths;
        EXPECT_EQ(rows % kLines, 0) << "a reader saw part of a unit: " << rows << " rows";
        EXPECT_EQ(tenThousandths, rows * 12500) << rows << " rows";
        if (word == "last") last = rows;
    }
    EXPECT_GT(reads, 1);
    EXPECT_EQ(last, kAll) << "the read after every writer had finished";

    // Every identity handed to a writer is its own row's, and no two writers got the same one.
    std::map<long, int> handed;
    for (int w = 1; w <= kWriters; ++w) {
        std::istringstream ids(outputs[static_cast<size_t>(w)]);
        long id = 0;
        int n = 0;
        while (ids >> word >> id) {
            ++n;
            EXPECT_TRUE(handed.emplace(id, w).second) << "identity " << id << " handed out twice";
        }
        EXPECT_EQ(n, kUnits * kLines) << "writer " << w;
    }
    std::map<long, int> stored;
    ado::Connection c;
    c.Open(cs);
    for (auto rs = c.Execute("SELECT RetailerRegionPaymentID, RetailerRegionID FROM RetailerRegionPayment"); !rs->EOF_(); rs->MoveNext())
        stored.emplace(rs->Fields(0).Value().toLong(), static_cast<int>(rs->Fields(1).Value().toLong()));
    EXPECT_EQ(stored, handed);
    EXPECT_EQ(scalar("SELECT SUM(RetailerRegionPaymentAmt) * 100 FROM RetailerRegionPayment").toLong(), kAll * 125);
}

TEST_F(ConcurrentWritersTest, ACounterReadAndWrittenBackInUnitsLosesNoIncrement) {
    constexpr int kWriters = 4, kUnits = 25;
    run("INSERT INTO RetailerSalesBatches (BatchSerialNumber, TotalRows) VALUES ('B', 0)");
    const std::string batch = std::to_string(count("SELECT MAX(ID) FROM RetailerSalesBatches"));
    auto processes = startTogether(std::vector<std::vector<std::string>>(kWriters, writer({"counter", batch, std::to_string(kUnits)})));
    finishAll(processes);
    EXPECT_EQ(count("SELECT TotalRows FROM RetailerSalesBatches WHERE ID = " + batch), kWriters * kUnits);
}

TEST_F(ConcurrentWritersTest, UsersOpeningTheCheckRequestsAtOnceMakeOneRequestPerPayment) {
    constexpr int kPayments = 150, kUsers = 4;
    for (int p = 1; p <= kPayments; ++p)
        run("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate, RetailerRegionPaymentAmt) "
            "VALUES (1, '2009-10-15', " + std::to_string(p) + ")");
    auto processes = startTogether(std::vector<std::vector<std::string>>(kUsers, writer({"requests", "3"})));
    finishAll(processes);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests"), kPayments);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT RetailerRegionPaymentID) FROM CheckRequests"), kPayments);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsDetail"), kPayments);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT CheckRequestsID) FROM CheckRequestsDetail"), kPayments);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsDetail AS d INNER JOIN CheckRequests AS r ON r.CheckRequestsID = "
                    "d.CheckRequestsID INNER JOIN RetailerRegionPayment AS p ON p.RetailerRegionPaymentID = "
                    "r.RetailerRegionPaymentID WHERE d.Amount = p.RetailerRegionPaymentAmt"), kPayments);
}

TEST_F(ConcurrentWritersTest, AWriterKilledInsideAUnitLeavesNothingAndHoldsNothing) {
    testsupport::ChildProcess dying(writer({"dies"}));
    ASSERT_TRUE(dying.WaitUntilStopped());   // its row written, its unit open
    dying.Kill();
    // Another program writes at once: the dead one's transaction holds no lock.
    {
        SQLExec exec;
        exec.setConnectString(cs);
        UnitOfWork uow;
        exec.RunInsertSQLReturnID("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate, "
                                  "RetailerRegionPaymentAmt) VALUES (2, '2009-10-15', 7)");
        uow.Commit();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentAmt = 99"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionPayment"), 1);
}
