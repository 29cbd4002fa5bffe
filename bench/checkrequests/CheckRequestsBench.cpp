// Check requests against a large database: writing the voucher file for 5,000 ready requests
// of three amount lines each (the export list read, the lines built, the file written), and
// opening "Check Request Management" on 5,000 open requests.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "areas/checkrequests/VoucherFile.h"
#include "areas/checkrequests/cfrmCheckRequest.h"
#include "bench/OffscreenApplication.h"
#include "bench/data/BenchDatabase.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/grid/Grid.h"
#include "platform/os/SafeFile.h"

namespace {

// Each request has three detail lines, so a complete voucher has 3 × 5,000 = 15,000 lines.
constexpr int kRequests = 5000;

// Only points a new program gateway at an existing database; it seeds nothing.
std::shared_ptr<clsDB> installGateway(const std::string& cs) {
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(cs);
    SetProgramGateway(gateway);
    return gateway;
}

// 5,000 requests, each ready to send with three lines, one vendor.
std::string requestsDatabase(const char* name) {
    const std::string cs = databench::freshDatabase(name);
    ado::Connection c;
    c.Open(cs);
    auto& s = c.session();
    s.begin();
    // Every request below uses this one vendor, ID 1.
    s.executeNative("INSERT INTO CheckRequestsVendors (CheckRequestVendorsID, VendorName, QRVPayeeID, Active) VALUES "
                    "(1, 'Acme Payee', '456', 1)");
    // The request ID also serves as RetailerRegionPaymentID, so both are unique per request.
    for (int r = 1; r <= kRequests; ++r) {
        const basic::Variant id(int32_t{r});
        // The approved, approved-for-payment and send-for-payment flags are all 1, so each request
        // is ready to send.
        s.executeNative("INSERT INTO CheckRequests (CheckRequestsID, RetailerRegionPaymentID, CheckRequestVendorsID, "
                        "PayByEFTOrJEOrCheck, PaymentNote, SpecialHandlingMessage, StatusApproved, "
                        "StatusApprovedForPayment, ActionSendForPayment) VALUES (?, ?, 1, 'Check', 'Quarterly rebate', "
                        "'Mail to head office', 1, 1, 1)",
                        {id, id});
        s.executeNative("INSERT INTO CheckRequestsDetail (CheckRequestsID, Amount, GLAccountBusinessUnit, GLAccountNumber, "
                        "GLAccountProduct, CurrencyTypeID) VALUES (?, 100.25, '12345', '401000', '12', 'USD'), "
                        "(?, 20, '12345', '401000', '7', 'USD'), (?, 3.5, 'CORP', '600100', '12', 'USD')",
                        {id, id, id});
    }
    s.commit();
    return cs;
}

void BM_VoucherFile5000Requests(benchmark::State& state) {
    const std::string cs = requestsDatabase("checkrequests_voucher");
    auto gateway = installGateway(cs);
    // The set names every request, 1 to 5,000.
    std::set<int32_t> sent;
    for (int r = 1; r <= kRequests; ++r) sent.insert(r);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ledgra-bench-vouchers.asc";
    size_t lines = 0;
    for (auto _ : state) {
        // The export recordset is queried again and closed in every iteration, so each pass covers
        // the read, the build and the write.
        auto rs = gateway->GetCheckRequestsExportToQRV();
        const auto rows = checkrequests::ReadVoucherRows(*rs, sent);
        rs->Close();
        const auto batch = checkrequests::BuildVoucher(rows, basic::Date::now());
        if (!os::WriteFileAtomically(file, checkrequests::VoucherFileText(batch.lines)))
            state.SkipWithError("the file was not written");
        lines = batch.lines.size();
    }
    // Expects 15,000 lines, three for each request.
    if (lines != 3u * kRequests) state.SkipWithError("not every line was written");
    // kIsIterationInvariantRate multiplies the lines by the iterations and divides by the time,
    // giving lines per second.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(file);
}
BENCHMARK(BM_VoucherFile5000Requests)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenCheckRequests5000(benchmark::State& state) {
    benchsupport::OffscreenApplication();
    const std::string cs = requestsDatabase("checkrequests_open");
    auto gateway = installGateway(cs);
    for (auto _ : state) {
        // A fresh window each iteration; its grid holds one header row plus one row per request,
        // 5,001.
        auto requests = std::make_shared<cfrmCheckRequest>();
        requests->Prepare();
        if (requests->Window()->grdCheckRequests->Rows() != kRequests + 1) state.SkipWithError("the requests were not listed");
        requests->Release();
    }
    state.counters["requests"] = kRequests;
}
BENCHMARK(BM_OpenCheckRequests5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

