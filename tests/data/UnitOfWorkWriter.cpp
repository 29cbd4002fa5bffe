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
//     uow_writer raw CONNECTION WRITER UNITS
//
// the same units written straight to the SQLite file through SQLite's own interface and its
// own busy handler (30 s), as the benchmark's yardstick: BEGIN IMMEDIATE, the two inserts
// (statements prepared once), COMMIT.
//
//     uow_writer hold CONNECTION
//
// opens the database and stops itself; once continued, begins a unit of work, adds the mill
// "Held" and stops again inside the unit, holding the write lock until it is continued (then it
// commits) or killed.
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include "data/SQLExec.h"
#include "data/UnitOfWork.h"
#include "database/functions/Functions.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"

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

// Runs the units, one line each, and "longest <ms>"; `unit` raises or returns an error text.
void runUnits(const std::string& writer, int units, const std::function<std::string(const std::string&)>& unit) {
    double longest = 0;
    for (int u = 0; u < units; ++u) {
        const std::string name = "W" + writer + "-" + std::to_string(u);
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        try {
            error = unit(name);
        } catch (const basic::Error& e) {
            error = e.description();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (ms > longest) longest = ms;
        if (error.empty())
            std::printf("ok %d %.3f\n", u, ms);
        else
            std::printf("failed %d %.3f %s\n", u, ms, error.c_str());
    }
    std::printf("longest %.3f\n", longest);
}

int raw(const std::string& connection, const std::string& writer, int units) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(sqlite::pathOf(connection).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
    functions::RegisterOn(db);   // the schema's triggers call the server functions
    sqlite3_busy_timeout(db, 30000);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* mill = nullptr;
    sqlite3_stmt* product = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Mill (MillName) VALUES (?)", -1, &mill, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Product (ProductDesc) VALUES (?)", -1, &product, nullptr);
    std::raise(SIGSTOP);
    runUnits(writer, units, [&](const std::string& name) -> std::string {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
        for (sqlite3_stmt* insert : {mill, product}) {
            sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            const int rc = sqlite3_step(insert);
            sqlite3_reset(insert);
            if (rc != SQLITE_DONE) {
                std::string error = sqlite3_errmsg(db);
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return error;
            }
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string error = sqlite3_errmsg(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return error;
        }
        return "";
    });
    sqlite3_finalize(mill);
    sqlite3_finalize(product);
    sqlite3_close(db);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 3 && mode == "hold") {
        database::Install();
        return hold(argv[2]);
    }
    if (argc == 5 && mode == "raw") {
        database::Install();
        return raw(argv[2], argv[3], std::stoi(argv[4]));
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: uow_writer [raw] CONNECTION WRITER UNITS | uow_writer hold CONNECTION\n");
        return 2;
    }
    database::Install();
    SQLExec exec;
    exec.setConnectString(argv[1]);
    std::raise(SIGSTOP);
    runUnits(argv[2], std::stoi(argv[3]), [&](const std::string& name) {
        UnitOfWork uow;
        exec.RunInsertSQLReturnID("INSERT INTO Mill (MillName) VALUES ('" + name + "')");
        exec.RunInsertSQLReturnID("INSERT INTO Product (ProductDesc) VALUES ('" + name + "')");
        uow.Commit();
        return std::string();
    });
    return 0;
}
