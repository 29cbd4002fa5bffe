// The program's SQL path beside raw SQLite, each pair measured in the same run and reported
// as a ratio (counter "ratio": the program's cost over the anchor's):
//   - single-row inserts through SQLExec (RunInsertSQLReturnID, the way a record saves),
//     with new literal values in every text and with one text repeated, beside one prepared
//     INSERT stepped in autocommit mode on the same kind of file (/0: a table of the schema,
//     with its range triggers; /1: a plain table of the same columns);
//   - a table read into a client recordset (RunSQLReturnRS), 100,000 and 1,000,000 rows,
//     beside sqlite3_step reading every value of every row;
//   - the memory a 100,000 × 10 client recordset holds, beside the size of the values it
//     holds (8 bytes a number, the bytes of a text).
// How the pairs are timed: bench/PairTiming.h.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench/PairTiming.h"
#include "BenchDatabase.h"
#include "data/SQLExec.h"
#include "database/functions/Functions.h"
#include "database/sqlite/Sqlite.h"
#include "platform/ado/Rows.h"

namespace {

using databench::freshDatabase;

// A raw connection to a database of the program: the server functions its triggers call
// and the journal settings the provider uses.
struct RawConnection {
    sqlite3* db = nullptr;
    explicit RawConnection(const std::string& connectionString) {
        sqlite3_open_v2(sqlite::pathOf(connectionString).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        functions::RegisterOn(db);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
    }
    ~RawConnection() { sqlite3_close_v2(db); }
    void exec(const std::string& sql) const { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
};

// ---- inserts ----

const char* const kColumns =
    "RetailerRegionID, RetailerRegionPaymentDate, RetailerRegionPaymentAmt, PeriodStartDate, PeriodEndDate, "
    "RetailerRegionPaymentNote";

// The values of the i-th payment: a region, three dates, an amount, a note.
struct Payment {
    int region;
    int day;
    double amount;
    std::string note;
};
Payment payment(int i) { return {1 + i % 50, 1 + i % 28, 100 + (i % 100000) * 0.25, "Payment " + std::to_string(i)}; }

// The schema's payment table, with the triggers that keep its values in range, or a plain
// table of the same columns (Arg 1), as the same kind of file holds it.
const char* tableOf(int64_t arg) { return arg ? "PlainPayment" : "RetailerRegionPayment"; }
const char* const kPlainTable =
    "CREATE TABLE PlainPayment (RetailerRegionPaymentID INTEGER PRIMARY KEY AUTOINCREMENT, RetailerRegionID INT, "
    "RetailerRegionPaymentDate DATETIME, RetailerRegionPaymentAmt MONEY, PeriodStartDate DATETIME, PeriodEndDate DATETIME, "
    "RetailerRegionPaymentNote VARCHAR(255) COLLATE SSCI)";

// The text a record writes for it (clsUtil's literal forms: dd-mmm-yyyy dates, bare numbers).
std::string insertText(const char* table, const Payment& p) {
    char day[8];
    std::snprintf(day, sizeof day, "%02d", p.day);
    char amount[32];
    std::snprintf(amount, sizeof amount, "%.15g", p.amount);
    return std::string("INSERT INTO ") + table + " (" + kColumns + ") VALUES (" + std::to_string(p.region) + ", '" +
           day + "-Dec-2009', " + amount + ", '01-Oct-2009', '31-Dec-2009', '" + p.note + "')";
}

// One prepared INSERT, each step its own transaction.
class RawInserter {
public:
    RawInserter(const std::string& cs, const char* table) : raw_(cs) {
        sqlite3_prepare_v2(raw_.db, (std::string("INSERT INTO ") + table + " (" + kColumns + ") VALUES (?, ?, ?, ?, ?, ?)").c_str(),
                           -1, &stmt_, nullptr);
    }
    ~RawInserter() { sqlite3_finalize(stmt_); }
    bool insert(const Payment& p) {
        char date[32];
        std::snprintf(date, sizeof date, "2009-12-%02d 00:00:00.000", p.day);
        sqlite3_bind_int(stmt_, 1, p.region);
        sqlite3_bind_text(stmt_, 2, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt_, 3, p.amount);
        sqlite3_bind_text(stmt_, 4, "2009-10-01 00:00:00.000", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt_, 5, "2009-12-31 00:00:00.000", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt_, 6, p.note.c_str(), static_cast<int>(p.note.size()), SQLITE_STATIC);
        bool ok = sqlite3_step(stmt_) == SQLITE_DONE && sqlite3_last_insert_rowid(raw_.db) > 0;
        sqlite3_reset(stmt_);
        return ok;
    }

private:
    RawConnection raw_;
    sqlite3_stmt* stmt_ = nullptr;
};

constexpr int kInsertRounds = 16;
constexpr int kInsertBatch = 500;

void insertPair(benchmark::State& state, bool newText) {
    const char* table = tableOf(state.range(0));
    std::string ours = freshDatabase(newText ? "insert-new" : "insert-same");
    std::string theirs = freshDatabase(newText ? "raw-new" : "raw-same");
    if (state.range(0)) {
        RawConnection(ours).exec(kPlainTable);
        RawConnection(theirs).exec(kPlainTable);
    }
    SQLExec exec;
    exec.setConnectString(ours);
    RawInserter raw(theirs, table);
    std::vector<Payment> payments;
    std::vector<std::string> texts;
    for (int i = 0; i < kInsertRounds * kInsertBatch; ++i) {
        payments.push_back(payment(newText ? i : 7));
        texts.push_back(insertText(table, payments.back()));
    }
    benchpair::Pair best;
    bool ok = true;
    for (auto _ : state) {
        for (int round = 0, i = 0; round < kInsertRounds; ++round, i += kInsertBatch) {
            best.anchor.time(kInsertBatch, [&] {
                for (int k = i; k < i + kInsertBatch; ++k) ok = raw.insert(payments[static_cast<size_t>(k)]) && ok;
            });
            best.ledgra.time(kInsertBatch, [&] {
                for (int k = i; k < i + kInsertBatch; ++k) ok = exec.RunInsertSQLReturnID(texts[static_cast<size_t>(k)]) > 0 && ok;
            });
        }
    }
    if (!ok) state.SkipWithError("an insert failed");
    best.report(state, "us", 1e6);
}

// Every save of a record writes its own values into the text.
void BM_InsertNewLiteralsVsRawPrepared(benchmark::State& state) { insertPair(state, true); }
BENCHMARK(BM_InsertNewLiteralsVsRawPrepared)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// One text sent again and again.
void BM_InsertRepeatedTextVsRawPrepared(benchmark::State& state) { insertPair(state, false); }
BENCHMARK(BM_InsertRepeatedTextVsRawPrepared)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- reading ----

const char* const kReadSelect = "SELECT ID, RegionID, Amount, SaleDate, Pct, Flag, Note, Code, Qty, City FROM BenchRead";

// A 10-column table of `rows` rows: numbers, money, a date, a bit and three texts.
std::string readDatabase(int rows) {
    std::string cs = freshDatabase("read-" + std::to_string(rows));
    RawConnection raw(cs);
    raw.exec("CREATE TABLE BenchRead (ID INTEGER PRIMARY KEY, RegionID INT, Amount MONEY, SaleDate DATETIME, Pct FLOAT, "
             "Flag BIT, Note VARCHAR(50) COLLATE SSCI, Code CHAR(4) COLLATE SSCI, Qty INT, City VARCHAR(30) COLLATE SSCI)");
    raw.exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(rows) +
             ") INSERT INTO BenchRead SELECT x, x % 50, round(x * 1.2345, 4), "
             "printf('2009-%02d-%02d 00:00:00.000', 1 + x % 12, 1 + x % 28), x / 7.0, x % 2, 'Sale note ' || x, "
             "printf('C%03d', x % 1000), x % 17, CASE x % 3 WHEN 0 THEN 'Springfield' WHEN 1 THEN 'Dallas' ELSE 'Peoria' END "
             "FROM n");
    return cs;
}

// Steps through every row reading every value as its storage class gives it; returns the
// bytes of the values (8 a number, a text's bytes).
size_t rawRead(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kReadSelect, -1, &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    size_t bytes = 0;
    int64_t sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(stmt, c); bytes += 8; break;
            case SQLITE_FLOAT: sum += static_cast<int64_t>(sqlite3_column_double(stmt, c)); bytes += 8; break;
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                int n = sqlite3_column_bytes(stmt, c);
                sum += n ? text[0] : 0;
                bytes += static_cast<size_t>(n);
                break;
            }
            default: break;
            }
        }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
    return bytes;
}

void readPair(benchmark::State& state, int rounds) {
    const int rows = static_cast<int>(state.range(0));
    std::string cs = readDatabase(rows);
    SQLExec exec;
    exec.setConnectString(cs);
    RawConnection raw(cs);
    benchpair::Pair best;
    bool ok = true;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            best.anchor.time(static_cast<size_t>(rows), [&] { rawRead(raw.db); });
            best.ledgra.time(static_cast<size_t>(rows), [&] {
                auto rs = exec.RunSQLReturnRS(kReadSelect);
                ok = ok && rs->RecordCount() == rows;
            });
        }
    }
    if (!ok) state.SkipWithError("wrong row count");
    best.report(state, "ns_per_row", 1e9);
}

// Opening the recordset and letting it go, beside stepping through the same rows.
void BM_ReadClientRecordsetVsRawStep(benchmark::State& state) { readPair(state, state.range(0) > 100000 ? 3 : 8); }
BENCHMARK(BM_ReadClientRecordsetVsRawStep)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Bytes the allocator hands out and has not had back.
size_t heapInUse() { return mallinfo2().uordblks; }

void BM_ClientRecordsetMemoryVsRawData(benchmark::State& state) {
    const int rows = 100000;
    std::string cs = readDatabase(rows);
    SQLExec exec;
    exec.setConnectString(cs);
    size_t rawBytes = 0;
    {
        RawConnection raw(cs);
        rawBytes = rawRead(raw.db);
    }
    exec.RunSQLReturnRS(kReadSelect);   // caches and pooled connections filled before measuring
    size_t held = 0;
    for (auto _ : state) {
        ado::releaseKeptMemory();   // the recordset's own memory, not what the one before left
        malloc_trim(0);
        size_t before = heapInUse();
        auto rs = exec.RunSQLReturnRS(kReadSelect);
        held = heapInUse() - before;
        benchmark::DoNotOptimize(rs->RecordCount());
    }
    state.counters["ledgra_bytes_per_row"] = static_cast<double>(held) / rows;
    state.counters["anchor_bytes_per_row"] = static_cast<double>(rawBytes) / rows;
    state.counters["ratio"] = static_cast<double>(held) / static_cast<double>(rawBytes);
}
BENCHMARK(BM_ClientRecordsetMemoryVsRawData)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
