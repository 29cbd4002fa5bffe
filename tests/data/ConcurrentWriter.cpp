// One process among several writing to one database at once, for the concurrent-writers
// tests. Each mode stops itself (SIGSTOP) once it is ready, so that the caller can start every
// process at the same moment, then works through the program's data layer:
//
//     concurrent_writer lines CONNECTION WRITER UNITS LINES
//         UNITS units of work, each adding LINES payments of 1.25 for retailer region WRITER
//         through RunInsertSQLReturnID; prints "id <id>" for every identity it was handed.
//     concurrent_writer totals CONNECTION
//         reads the payments' count and sum over and over until it is told (SIGUSR1) that
//         every writer has finished, then reads once more; prints "seen <count> <sum in
//         ten-thousandths>" whenever a read differs from the one before, then "last <count>
//         <sum>" for the read after the writers and "reads <n>". Told nothing within
//         kReaderTimeLimit, it prints "failed" and ends with 1.
//     concurrent_writer counter CONNECTION BATCH UNITS
//         UNITS units of work, each reading TotalRows of sales batch BATCH and writing it back
//         one higher.
//     concurrent_writer requests CONNECTION TIMES
//         opens the check requests TIMES times (new requests for payments that have none).
//     concurrent_writer dies CONNECTION
//         adds a payment of 99 inside a unit of work and stops again before the commit; the
//         caller kills it there.
//
// Prints "failed <error>" and exits 1 on the first error.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

#include "data/SQLExec.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "database/setup/Setup.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: concurrent_writer lines|totals|counter|requests|dies CONNECTION ...\n");
    return 2;
}

void lines(SQLExec& exec, const std::string& writer, int units, int lines) {
    for (int unit = 0; unit < units; ++unit) {
        UnitOfWork uow;
        for (int line = 0; line < lines; ++line)
            std::printf("id %d\n", exec.RunInsertSQLReturnID(
                                       "INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate, "
                                       "RetailerRegionPaymentAmt) VALUES (" + writer + ", '2009-10-15', 1.25)"));
        uow.Commit();
    }
}

// The reader's guard against waiting for ever when the test that drives it goes wrong: far
// beyond what the writers need on the slowest machine, and reached only on a failure.
constexpr auto kReaderTimeLimit = std::chrono::minutes(5);

volatile std::sig_atomic_t writersFinished = 0;

// The payments' count and sum (in ten-thousandths) as one read sees them.
std::pair<long, long long> readTotals(SQLExec& exec) {
    auto rs = exec.RunSQLReturnRS("SELECT COUNT(*), SUM(RetailerRegionPaymentAmt) * 10000 FROM RetailerRegionPayment");
    const long count = rs->Fields(basic::Variant(int32_t{0})).Value().toLong();
    const basic::Variant sum = rs->Fields(basic::Variant(int32_t{1})).Value();
    return {count, sum.isNull() ? 0LL : static_cast<long long>(sum.toDouble())};
}

// Reads for as long as the writers write, however long that takes; only what changed is
// printed, so the output stays small however many reads there are.
bool totals(SQLExec& exec) {
    const auto giveUp = std::chrono::steady_clock::now() + kReaderTimeLimit;
    std::pair<long, long long> previous{-1, -1};
    long reads = 0;
    while (!writersFinished) {
        if (std::chrono::steady_clock::now() > giveUp) {
            std::printf("failed: the writers were not done after %lld s\n",
                        static_cast<long long>(std::chrono::seconds(kReaderTimeLimit).count()));
            return false;
        }
        const auto seen = readTotals(exec);
        ++reads;
        if (seen != previous) std::printf("seen %ld %lld\n", seen.first, seen.second);
        previous = seen;
    }
    const auto last = readTotals(exec);
    std::printf("last %ld %lld\nreads %ld\n", last.first, last.second, reads + 1);
    return true;
}

void counter(SQLExec& exec, const std::string& batch, int units) {
    for (int unit = 0; unit < units; ++unit) {
        UnitOfWork uow;
        auto rs = exec.RunSQLReturnRS("SELECT TotalRows FROM RetailerSalesBatches WHERE ID = " + batch);
        const long rows = rs->Fields(basic::Variant(int32_t{0})).Value().toLong();
        exec.ExecSQL("UPDATE RetailerSalesBatches SET TotalRows = " + std::to_string(rows + 1) +
                     " WHERE ID = " + batch);
        uow.Commit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    database::Install();
    const std::string mode = argv[1];
    const std::string connection = argv[2];
    SQLExec exec;
    exec.setConnectString(connection);
    try {
        if (mode == "lines" && argc == 6) {
            std::raise(SIGSTOP);
            lines(exec, argv[3], std::stoi(argv[4]), std::stoi(argv[5]));
        } else if (mode == "totals" && argc == 3) {
            std::signal(SIGUSR1, [](int) { writersFinished = 1; });
            std::raise(SIGSTOP);
            if (!totals(exec)) return 1;
        } else if (mode == "counter" && argc == 5) {
            std::raise(SIGSTOP);
            counter(exec, argv[3], std::stoi(argv[4]));
        } else if (mode == "requests" && argc == 4) {
            clsDB db;
            db.setConnection(connection);
            std::raise(SIGSTOP);
            for (int time = std::stoi(argv[3]); time > 0; --time) db.CheckRequestGetNew();
        } else if (mode == "dies" && argc == 3) {
            UnitOfWork uow;
            exec.RunInsertSQLReturnID("INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate, "
                                      "RetailerRegionPaymentAmt) VALUES (1, '2009-10-15', 99)");
            std::fflush(stdout);
            std::raise(SIGSTOP);
            uow.Commit();
        } else {
            return usage();
        }
    } catch (const basic::Error& e) {
        std::printf("failed %s\n", e.description().c_str());
        return 1;
    }
    return 0;
}
