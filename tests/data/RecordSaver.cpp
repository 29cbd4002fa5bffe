// One of two people saving the same record at the same moment, for the tests of saving records
// whole: a process of its own. It loads the record as its editor does, stops itself (SIGSTOP)
// so that the caller can let both go at once, then changes one field and saves:
//
//     record_saver CONNECTION KIND FIELD VALUE
//         KIND a record kind of SavedRecordKinds.h ("retailer", "accrual plan" …), FIELD 0 or 1.
//
// Prints "saved", or "told <the message>" when the save was refused because another user
// changed the record first, or "failed <error>" (exit 1) for any other error.
#include <csignal>
#include <cstdio>

#include "SavedRecordKinds.h"
#include "data/UnitOfWork.h"
#include "database/setup/Setup.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: record_saver CONNECTION KIND FIELD VALUE\n");
        return 2;
    }
    database::Install();
    try {
        auto gateway = std::make_shared<clsDB>();
        gateway->setConnection(argv[1]);
        SetProgramGateway(gateway);
        auto record = savedkinds::kind(argv[2]).load(*gateway);
        std::fflush(stdout);
        std::raise(SIGSTOP);
        record->set(std::stoi(argv[3]), argv[4]);
        try {
            record->save();
            std::printf("saved\n");
        } catch (const basic::Error& e) {
            if (e.number() != kRecordChangedByOther) throw;
            std::printf("told %s\n", e.description().c_str());
        }
    } catch (const basic::Error& e) {
        std::printf("failed %s\n", e.description().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::printf("failed %s\n", e.what());
        return 1;
    }
    return 0;
}
