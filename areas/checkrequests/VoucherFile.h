#pragma once
// The voucher file accounts payable reads: one fixed-width line of 698 characters per amount
// line of each request sent, CR LF after each, 8-bit Windows-1252 text. Building the lines is
// apart from the window and the database, so the layout is checked on its own.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/Date.h"
#include "platform/basic/Variant.h"

namespace ado { class Recordset; }

namespace checkrequests {

inline constexpr int kVoucherLineLength = 698;

// One amount line of a request ready for the file, as the export list gives it.
struct VoucherRow {
    int32_t requestID = 0;
    basic::Variant amount, businessUnit, account, product, payee, note, message, currency;
};

// A request the file cannot carry, and why.
struct LeftOut {
    int32_t requestID = 0;
    std::string reason;
};

struct VoucherBatch {
    std::vector<std::string> lines;     // each 698 bytes, no line end
    std::vector<int32_t> written;       // the requests the lines carry, in file order
    std::vector<LeftOut> leftOut;       // whole requests left out, in list order
};

// The rows of the export list that belong to the requests in `sent`, in the list's order.
std::vector<VoucherRow> ReadVoucherRows(ado::Recordset& exportList, const std::set<int32_t>& sent);
// Every row of the list, in its order.
std::vector<VoucherRow> ReadVoucherRows(ado::Recordset& exportList);

// A request ticked for sending as the database holds it: whether it is ready for the file and
// the flags that say why not.
struct TickedRequest {
    int32_t requestID = 0;
    bool ready = false;
    bool approved = false, approvedForPayment = false, backToProcessing = false, cancelled = false, manual = false,
         submitted = false, hasPayee = false, hasLines = false;
    std::string payMethod;
};
// Why a request ticked for sending is not ready for the file: the first of cancelled, back to
// processing, for manual processing, sent already, not approved for payment in this window, not
// approved outside it, no pay method, a pay method other than EFT or Check, no payee, no payment
// lines ("" when ready).
std::string NotReadyReason(const TickedRequest& request);

// Why the file cannot carry this line ("" when it can): no amount, a negative amount, no
// business unit, account, product or payee, a code or an amount too wide for its field (it
// would be cut into another), a currency other than US dollars.
std::string CannotCarry(const VoucherRow& row);

// The lines of the file for a run on `runDate`. A request with any line the file cannot carry
// is left out whole (it stays ready for a later run); the others are numbered 1, 2, … in order.
VoucherBatch BuildVoucher(const std::vector<VoucherRow>& rows, basic::Date runDate);
// One line for a row (sequence number `sequence`), 698 bytes of Windows-1252.
std::string VoucherLine(const VoucherRow& row, long sequence, basic::Date runDate);
// The file's content: every line followed by CR LF.
std::string VoucherFileText(const std::vector<std::string>& lines);

// UTF-8 text as Windows-1252: a character the code page cannot hold becomes "?", a line break,
// a tab or another control character a blank.
std::string ToWindows1252(std::string_view utf8);

// The message that names the requests left out of a file, one a line; then, when there are
// any, the requests ticked for sending that were not ready, with their reasons.
std::string LeftOutMessage(const std::vector<LeftOut>& leftOut, const std::vector<LeftOut>& notReady = {});

}  // namespace checkrequests
