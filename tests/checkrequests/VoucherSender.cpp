// One program sending check requests to accounts payable, for the voucher-file tests that run
// several at once or kill one at a chosen point (LEDGRA_TEST_STOP_AT: voucher-written,
// voucher-sent, voucher-renamed). It works through the send step's own classes:
//
//     voucher_sender send CONNECTION FILE IDS
//         stops itself (SIGSTOP) once ready, so that the caller can let several go at once,
//         then writes the voucher file of the listed requests (IDS: "1,2,3") at FILE; prints
//         "sent <id> <id> …" with the requests marked sent, or "error <why>".
//     voucher_sender settle CONNECTION
//         settles what a killed sender left, as the check requests do when they open; prints
//         "placed <requests> <file>" or "removed <file>" for each file.
//
// Prints "failed <error>" and exits 1 on an error.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "areas/checkrequests/VoucherSend.h"
#include "data/clsDB.h"
#include "database/setup/Setup.h"
#include "platform/basic/Error.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: voucher_sender send|settle CONNECTION ...\n");
        return 2;
    }
    database::Install();
    const std::string mode = argv[1];
    auto db = std::make_shared<clsDB>();
    try {
        db->setConnection(argv[2]);
        SetProgramGateway(db);
        if (mode == "send" && argc == 5) {
            std::raise(SIGSTOP);
            const auto result = checkrequests::SendVoucher(argv[4], argv[3]);
            if (!result.error.empty()) {
                std::printf("error %s\n", result.error.c_str());
            } else {
                std::printf("sent");
                for (int32_t id : result.written) std::printf(" %d", id);
                std::printf("\n");
            }
        } else if (mode == "settle" && argc == 3) {
            for (const auto& s : checkrequests::SettleVoucherFiles()) {
                if (s.putInPlace) std::printf("placed %ld %s\n", s.requests, s.path.c_str());
                else std::printf("removed %s\n", s.path.c_str());
            }
        } else {
            return 2;
        }
    } catch (const basic::Error& e) {
        std::printf("failed %s\n", e.description().c_str());
        return 1;
    }
    SetProgramGateway(nullptr);
    return 0;
}
