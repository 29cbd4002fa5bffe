// One process among several writing to one database at once, for the concurrent-writers
// tests. Each mode stops itself (SIGSTOP) once it is ready, so that the caller can start every
// process at the same moment, then works through the program's data layer:
//
//     concurrent_writer lines CONNECTION WRITER UNITS LINES
//         UNITS units of work, each adding LINES payments of 1.25 for retailer region WRITER
//         through RunInsertSQLReturnID; prints "id <id>" for every identity it was handed.
//     concurrent_writer totals CONNECTION EXPECTED
//         reads the payments' count and sum until EXPECTED rows are there (at most 5,000
//         reads); prints "seen <count> <sum in ten-thousandths>" for every read.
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
#include <csignal>
#include <cstdio>
#include <string>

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

void totals(SQLExec& exec, long expected) {
    for (int read = 0; read < 5000; ++read) {
        auto rs = exec.RunSQLReturnRS("SELECT COUNT(*), SUM(RetailerRegionPaymentAmt) * 10000 FROM RetailerRegionPayment");
        const long count = rs->Fields(basic::Variant(int32_t{0})).Value().toLong();
        const basic::Variant sum = rs->Fields(basic::Variant(int32_t{1})).Value();
        std::printf("seen %ld %lld\n", count, sum.isNull() ? 0LL : static_cast<long long>(sum.toDouble()));
        if (count >= expected) return;
    }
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
        } else if (mode == "totals" && argc == 4) {
            std::raise(SIGSTOP);
            totals(exec, std::stol(argv[3]));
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
