// The distributor and builder pre-order readers over 10,000 regions (100 roots, 9 branches each,
// 10 below each branch: the shape of the retailer tree benchmark), and the check-request grid
// over 5,000 open requests (half for retailer payments, half for builder payments, two amount
// lines each), which the check-request window opens on.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDatabase.h"
#include "data/clsDB.h"

namespace {

// Counts that fix the data's shape: 100 roots, 100 × 9 = 900 branches and 900 × 10 = 9,000 leaves
// give 10,000 regions in all; 5,000 requests split 2,500 per payment kind over 500 retailers and
// 500 builders.
constexpr int kRoots = 100, kBranches = 9, kLeaves = 10, kRequests = 5000, kCustomers = 500;

// A three-level tree of `table` with IDs 1..10,000: roots 1..100, branches after them, leaves last.
std::vector<std::string> treeRows(const std::string& table, const std::string& name, const std::string& extra,
                                  const std::string& extraValue) {
    // Column names are built by appending to the table name, so "BuilderRegion" yields
    // BuilderRegionID and BuilderRegionParentID.
    const std::string key = table + "ID", parent = table + "ParentID";
    const int branches = kRoots * kBranches;
    // This CTE counts i from 0 up to and including the bound, so a bound of n - 1 produces n rows.
    const std::string cte = "WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < ";
    // Roots get IDs 1..100 and leave the parent column out. Branches get IDs 101..1000 with parent
    // 1 + i / 9, so i = 0..8 hang from root 1 and i = 899 from root 100. Leaves get IDs
    // 1001..10000 with parent 101 + i / 10, so i = 0..9 hang from branch 101 and i = 8999 from
    // branch 1000.
    return {
        cte + std::to_string(kRoots - 1) + ") INSERT INTO " + table + " (" + key + ", " + name + extra +
            ", Attributes) SELECT 1 + i, 'Root ' || i" + extraValue + ", 0 FROM s",
        cte + std::to_string(branches - 1) + ") INSERT INTO " + table + " (" + key + ", " + parent + ", " + name + extra +
            ", Attributes) SELECT " + std::to_string(kRoots + 1) + " + i, 1 + i / " + std::to_string(kBranches) +
            ", 'Branch ' || i" + extraValue + ", 0 FROM s",
        cte + std::to_string(branches * kLeaves - 1) + ") INSERT INTO " + table + " (" + key + ", " + parent + ", " + name +
            extra + ", Attributes) SELECT " + std::to_string(kRoots + branches + 1) + " + i, " +
            std::to_string(kRoots + 1) + " + i / " + std::to_string(kLeaves) + ", 'Leaf ' || i" + extraValue + ", 0 FROM s",
    };
}

const std::string& treesDatabase() {
    // The static lambda builds the database once per process, and both tree benchmarks read the
    // same connection string.
    static const std::string cs = [] {
        std::string db = databench::freshDatabase("distributor-builder-trees");
        // The seeded KPX distributor makes way for the numbered tree.
        std::vector<std::string> sql = {"DELETE FROM DistributorRegion"};
        // Distributor rows also get the location and state columns ('Town', 'WA'); builder rows
        // get no extra columns.
        for (const auto& rows : {treeRows("DistributorRegion", "DistributorRegionName",
                                          ", DistributorRegionLocation, DistributorRegionState", ", 'Town', 'WA'"),
                                 treeRows("BuilderRegion", "BuilderRegionName", "", "")})
            sql.insert(sql.end(), rows.begin(), rows.end());
        // The DELETE comes first in the list, so the seeded rows are gone before the numbered rows
        // go in.
        databench::fill(db, sql);
        return db;
    }();
    return cs;
}

// Counts the leading non-null entries of the traversal and stops at the first null or at its size;
// a null traversal counts 0.
size_t nodesOf(const TreeTraversal& t) {
    size_t nodes = 0;
    while (t && nodes < t->size() && (*t)[nodes]) ++nodes;
    return nodes;
}

template <class Traverse>
void preorder10k(benchmark::State& state, Traverse traverse) {
    clsDB db;
    db.setConnection(treesDatabase());
    size_t nodes = 0;
    // Only the last iteration's count is kept; for the whole tree it should be 10,000.
    for (auto _ : state) nodes = nodesOf(traverse(db));
    state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_DistributorTreePreorder10k(benchmark::State& state) {
    preorder10k(state, [](clsDB& db) { return db.GetDistributorTreePreorderTraversal(0); });
}
BENCHMARK(BM_DistributorTreePreorder10k)->Unit(benchmark::kMillisecond);

void BM_BuilderTreePreorder10k(benchmark::State& state) {
    preorder10k(state, [](clsDB& db) { return db.GetBuilderTreePreorderTraversal(0); });
}
BENCHMARK(BM_BuilderTreePreorder10k)->Unit(benchmark::kMillisecond);

// 500 retailers and builders, one payment per request, every request open.
const std::string& checkRequestDatabase() {
    static const std::string cs = [] {
        std::string db = databench::freshDatabase("check-requests");
        // Unlike the tree CTE, this one starts at 1, so a bound of n gives i = 1..n and i can be
        // used directly as the ID.
        const std::string cte = "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < ";
        const std::string half = std::to_string(kRequests / 2), customers = std::to_string(kCustomers);
        // Payment i belongs to region 1 + i % 500, so payment 499 goes to region 500 and payment
        // 500 to region 1, giving each region 5 payments of 100. Retailer requests take IDs
        // 1..2500 and builder requests 2501..5000, each pointing at payment i. Both detail inserts
        // run after all requests exist, adding lines of 60 and 40 to each request.
        databench::fill(
            db,
            {cte + customers + ") INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionDesc, Attributes) "
                               "SELECT i, 'Retailer ' || i, 0 FROM s",
             cte + customers + ") INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName, BuilderRegionState, "
                               "Attributes) SELECT i, 'Builder ' || i, 'WA', 0 FROM s",
             cte + half + ") INSERT INTO RetailerRegionPayment (RetailerRegionPaymentID, RetailerRegionID, "
                          "RetailerRegionPaymentAmt) SELECT i, 1 + i % " + customers + ", 100 FROM s",
             cte + half + ") INSERT INTO BuilderRegionPayment (BuilderRegionPaymentID, BuilderRegionID, "
                          "BuilderRegionPaymentAmt) SELECT i, 1 + i % " + customers + ", 100 FROM s",
             "INSERT INTO CheckRequestsVendors (CheckRequestVendorsID, VendorName, Active) VALUES (1, 'Vendor', 1)",
             cte + half + ") INSERT INTO CheckRequests (CheckRequestsID, RetailerRegionPaymentID, CheckRequestVendorsID, "
                          "PayByEFTOrJEOrCheck, StatusApproved, StatusApprovedForPayment, StatusCancelled, "
                          "StatusBackToProcessing, SubmittedToAccountingForPayment, StatusProcessCheckManually, "
                          "ActionSendForPayment, ActionBackToProcessing, ActionApprove, ActionCancel, ActionPrint, "
                          "ActionPaymentVerified) SELECT i, i, 1, 'EFT', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM s",
             cte + half + ") INSERT INTO CheckRequests (CheckRequestsID, BuilderRegionPaymentID, CheckRequestVendorsID, "
                          "PayByEFTOrJEOrCheck, StatusApproved, StatusApprovedForPayment, StatusCancelled, "
                          "StatusBackToProcessing, SubmittedToAccountingForPayment, StatusProcessCheckManually, "
                          "ActionSendForPayment, ActionBackToProcessing, ActionApprove, ActionCancel, ActionPrint, "
                          "ActionPaymentVerified) SELECT " + half + " + i, i, 1, 'Check', 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, "
                          "0, 0 FROM s",
             "INSERT INTO CheckRequestsDetail (CheckRequestsID, Amount, CurrencyTypeID) SELECT CheckRequestsID, 60, 'USD' "
             "FROM CheckRequests",
             "INSERT INTO CheckRequestsDetail (CheckRequestsID, Amount, CurrencyTypeID) SELECT CheckRequestsID, 40, 'USD' "
             "FROM CheckRequests"});
        return db;
    }();
    return cs;
}

void BM_CheckRequestsGrid5k(benchmark::State& state) {
    clsDB db;
    db.setConnection(checkRequestDatabase());
    long rows = 0;
    for (auto _ : state) {
        // The window binds the whole recordset to its grid.
        auto rs = db.GetCheckRequestsGrid();
        // The count is reset on every pass, so the counter reports one pass's rows rather than a
        // running total.
        rows = 0;
        for (; !rs->EOF_(); rs->MoveNext()) {
            // Reading the BldrDistributor field on every row keeps the field fetch inside the
            // timed work.
            benchmark::DoNotOptimize(rs->Fields(basic::Variant("BldrDistributor")).Value());
            ++rows;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CheckRequestsGrid5k)->Unit(benchmark::kMillisecond);

}  // namespace
