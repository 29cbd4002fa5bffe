// One writer among several processes, for the tests and the benchmark of concurrent units of
// work:
//
//     uow_writer CONNECTION WRITER UNITS
//
// stops itself (SIGSTOP) once it is ready, so that the caller can start every writer at the
// same moment, then runs UNITS short units of work, each adding a mill and a product named
// "W<writer>-<unit>". Prints one line per unit, "ok <unit> <ms>" or "failed <unit> <ms> <error>",
// where <ms> is how long the unit took from its start to its commit (nearly all of it waiting
// for the write lock), and at the end "longest <ms>".
//
//     uow_writer hold CONNECTION
//
// opens the database and stops itself; once continued, begins a unit of work, adds the mill
// "Held" and stops again inside the unit, holding the write lock until it is continued (then it
// commits) or killed.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "data/SQLExec.h"
#include "data/UnitOfWork.h"
#include "database/setup/Setup.h"

namespace {

int hold(const std::string& connection) {
    SQLExec exec;
    exec.setConnectString(connection);
    std::raise(SIGSTOP);
    try {
        UnitOfWork uow;
        exec.RunInsertSQLReturnID("INSERT INTO Mill (MillName) VALUES ('Held')");
        std::raise(SIGSTOP);
        uow.Commit();
    } catch (const basic::Error& e) {
        std::printf("failed %s\n", e.description().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "hold") {
        database::Install();
        return hold(argv[2]);
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: uow_writer CONNECTION WRITER UNITS | uow_writer hold CONNECTION\n");
        return 2;
    }
    database::Install();
    const std::string writer = argv[2];
    const int units = std::stoi(argv[3]);
    SQLExec exec;
    exec.setConnectString(argv[1]);
    std::raise(SIGSTOP);
    double longest = 0;
    for (int unit = 0; unit < units; ++unit) {
        const std::string name = "W" + writer + "-" + std::to_string(unit);
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        try {
            UnitOfWork uow;
            exec.RunInsertSQLReturnID("INSERT INTO Mill (MillName) VALUES ('" + name + "')");
            exec.RunInsertSQLReturnID("INSERT INTO Product (ProductDesc) VALUES ('" + name + "')");
            uow.Commit();
        } catch (const basic::Error& e) {
            error = e.description();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > longest) longest = ms;
        if (error.empty())
            std::printf("ok %d %.3f\n", unit, ms);
        else
            std::printf("failed %d %.3f %s\n", unit, ms, error.c_str());
    }
    std::printf("longest %.3f\n", longest);
    return 0;
}
