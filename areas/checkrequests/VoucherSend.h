#pragma once
// The send step's voucher file and the marks it leaves, which always agree: a request is in at
// most one voucher file, and it is marked sent exactly when a complete file carrying it is in
// place (or was, and was taken away).
//
// A send takes three units of work. The first keeps a row for the file (`VoucherFiles`, state
// 0). The second takes the listed requests ticked and ready into the file, writes the whole
// file beside its name (".NAME.sending-ID", flushed to disk), marks those requests sent and
// moves the file to state 1, all at once: every transaction writes alone, so a second program
// sending the same requests waits and then finds them sent. The third renames the file into
// place and moves it to state 2. A program killed before the second unit commits leaves no
// mark; killed after it, the file is complete beside its name. `SettleVoucherFiles`, run when
// the check requests open, finishes what a killed program left: a file of state 1 is put in
// place, the work file of state 0 is removed (its requests were never marked).
#include <cstdint>
#include <string>
#include <vector>

#include "areas/checkrequests/VoucherFile.h"

namespace checkrequests {

// What a send of the listed requests would carry now, as the database holds their ticks.
struct VoucherPreview {
    VoucherBatch batch;             // the file's lines and the requests it would leave out
    std::vector<LeftOut> notReady;  // ticked for sending, not ready, with the reason
};
VoucherPreview PreviewVoucher(const std::string& ids);

struct VoucherSendResult {
    std::vector<int32_t> written;   // the requests the file carries, all marked sent
    std::vector<LeftOut> leftOut;   // ready requests the file cannot carry, not marked
    std::string error;              // why no file was written ("" when none failed)
};
// Writes the voucher file of the listed requests at `path` and marks the requests it carries as
// sent. No file and no mark when nothing is ready (written empty) or on a failure (error set).
VoucherSendResult SendVoucher(const std::string& ids, const std::string& path);

// A voucher file a killed program left, as settled.
struct SettledVoucherFile {
    std::string path;
    bool putInPlace = false;        // complete: now in place, its requests marked sent
    long requests = 0;              // the requests it carries (0 when removed)
};
std::vector<SettledVoucherFile> SettleVoucherFiles();
// The message naming what was settled ("" for nothing).
std::string SettledMessage(const std::vector<SettledVoucherFile>& settled);

// The file a voucher file is written to before it is renamed into place.
std::string VoucherWorkPath(const std::string& path, int32_t file);

}  // namespace checkrequests
