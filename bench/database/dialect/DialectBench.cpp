// Translations per second of a typical 1 KB query of the program (the check request grid:
// joins, a user function, a correlated subquery, bit tests), against the fixture's catalog;
// and a cached query through the runner beside the provider running its translation.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/PairTiming.h"
#include "database/dialect/Dialect.h"
#include "database/dialect/Parser.h"
#include "database/sqlite/Sqlite.h"

namespace {

const std::string kQuery =
    "SELECT ChkReq.PayeeName, ChkReq.StatusPrinted, ChkReq.PrintedUserName AS 'Printed By', "
    "ChkReq.PrintedDate AS 'Printed', COALESCE(dbo.udf_ProperNameFromID(RRP.RetailerRegionID, 'R'),    "
    "dbo.udf_ProperNameFromID(BRP.BuilderRegionID,'B')) AS BldrDistributor , RRP.RetailerRegionPaymentDate AS "
    "'Payment Date', CAST(RRP.RetailerRegionPaymentAmt + ISNULL(BRP.PaymentAmt, 0) AS MONEY) AS 'Amount', "
    "(SELECT SUM(Amount) FROM CheckRequestsDetail WHERE CheckRequestsID=ChkReq.CheckRequestsID)  AS TotalAmount, "
    "CASE WHEN ISNULL(ChkReq.PrintedUserName, '') = '' THEN 'N' ELSE 'Y' END AS [Printed?], ChkReq.CheckRequestsID "
    "FROM ((CheckRequests AS ChkReq  LEFT JOIN RetailerRegionPayment AS RRP  ON ChkReq.RetailerRegionPaymentID = "
    "RRP.RetailerRegionPaymentID) LEFT JOIN BuilderRegionPayment AS BRP  ON ChkReq.BuilderRegionPaymentID = "
    "BRP.BuilderRegionPaymentID)  WHERE ChkReq.StatusProcessCheckManually=0 AND ChkReq.StatusCancelled=0   AND "
    "ChkReq.SubmittedToAccountingForPayment=0 AND RRP.RetailerRegionPaymentDate BETWEEN '01/01/2009' AND "
    "'12/31/2009 23:59:59.997' AND ChkReq.CheckRequestsID IN (1, 2, 3, 5, 8, 13, 21, 34, 55) ORDER BY 6 DESC, 1";

struct Fixture {
    std::unique_ptr<ado::Session> session;
    std::shared_ptr<dialect::Catalog> catalog;
    Fixture() {
        dialect::Install();
        sqlite::registerProvider();
        std::string path = (std::filesystem::temp_directory_path() / "ledgra_dialect_bench.db").string();
        std::filesystem::remove(path);
        std::string cs = "sqlite:" + path;
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix);
        sqlite::createDatabase(cs);
        session = ado::findProvider(cs)->open(cs);
        std::ifstream in(std::string(LEDGRA_FIXTURES) + "/dialect.sql");
        std::stringstream text;
        text << in.rdbuf();
        session->executeNative(text.str());
        catalog = dialect::SqliteCatalog(*session);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Reading and writing from scratch every time (the catalog's tables are known already).
void BM_TranslateUncached(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(dialect::TranslateForSqlite(kQuery, *f.catalog));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kQuery.size()));
    state.counters["translations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TranslateUncached);

// The runner's path for a text seen before: one lookup by database key and text.
void BM_TranslateCached(benchmark::State& state) {
    auto& f = fixture();
    const std::string key = "bench.db#1";
    dialect::TranslateCached(kQuery, *f.catalog, key);
    for (auto _ : state) benchmark::DoNotOptimize(dialect::TranslateCached(kQuery, *f.catalog, key));
    state.counters["translations/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TranslateCached);

// Tokenizing and parsing alone.
void BM_ParseOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(dialect::Parse(kQuery));
    state.counters["parses/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseOnly);

// A whole call through the runner for a text seen before: database key, cached
// translation, the backend's run of a one-row lookup and the result's description.
void BM_RunnerSmallQuery(benchmark::State& state) {
    auto& f = fixture();
    dialect::Runner runner;
    ado::Statement st;
    st.text = "SELECT RetailerRegionDesc AS 'Store', RetailerStoreNo FROM RetailerRegion WHERE RetailerRegionID = 13";
    for (auto _ : state) benchmark::DoNotOptimize(runner.run(*f.session, st));
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunnerSmallQuery);

// The same call through the runner beside the provider running the translated SQL itself
// (the anchor): what the runner adds to a cached query.
void BM_RunnerCachedQueryVsProvider(benchmark::State& state) {
    auto& f = fixture();
    dialect::Runner runner;
    const std::string text = "SELECT RetailerRegionDesc AS 'Store', RetailerStoreNo FROM RetailerRegion WHERE RetailerRegionID = 13";
    const std::string native = dialect::TranslateForSqlite(text, *f.catalog).front().sql;
    ado::Statement st;
    st.text = text;
    constexpr int kRounds = 20, kCalls = 5000;
    benchpair::Pair pair;
    bool ok = true;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            pair.anchor.time(kCalls, [&] {
                for (int i = 0; i < kCalls; ++i) ok = f.session->executeNative(native).results.front().rows.size() == 1 && ok;
            });
            pair.ledgra.time(kCalls, [&] {
                for (int i = 0; i < kCalls; ++i) ok = runner.run(*f.session, st).results.front().rows.size() == 1 && ok;
            });
        }
    }
    if (!ok) state.SkipWithError("the query did not give its row");
    pair.report(state, "us", 1e6);
}
BENCHMARK(BM_RunnerCachedQueryVsProvider)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
