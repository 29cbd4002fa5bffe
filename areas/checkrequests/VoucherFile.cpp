#include "areas/checkrequests/VoucherFile.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/ado/Ado.h"
#include "platform/basic/Currency.h"

namespace checkrequests {

namespace {

// The code points 0x80 to 0x9F of Windows-1252 (0 where the code page has no character).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char toByte(char32_t c) {
    // Line breaks, tabs and every other control character (a NUL, a form feed, the end-of-file
    // mark ^Z) would break the fixed-width line for the reader: a blank takes their place.
    if (c < 0x20 || c == 0x7F) return ' ';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

std::string text(const basic::Variant& v) {
    if (v.isNull() || v.isEmpty()) return {};
    return ToWindows1252(v.toString());
}

// Text at the field's first position, cut at its last, filled with blanks.
std::string field(std::string value, size_t width) {
    value.resize(width, ' ');
    return value;
}

std::string zeros(long long value, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", digits, value);
    return buffer;
}

// A number, or text that reads as one, to the nearest whole number (halves to even) with at
// least `digits` digits; any other text as it stands.
std::string numeric(const basic::Variant& v, int digits) {
    if (v.isNull() || v.isEmpty()) return {};
    if (!basic::IsNumeric(v)) return text(v);
    const double whole = basic::Round(basic::CDbl(v));
    // Beyond any field's width: kept as text, so it is seen as too long rather than overflowing.
    if (std::fabs(whole) >= 1e15) return text(v);
    return zeros(static_cast<long long>(whole), digits);
}

// A code wider than its field would be cut into another code: accounts payable would book the
// line to a business unit, account, product or payee it does not belong to.
bool tooWide(const basic::Variant& v, size_t width) { return numeric(v, static_cast<int>(width)).size() > width; }

// The amount in cents, the nearest whole number (halves to even).
long long cents(const basic::Variant& amount) {
    const basic::Currency c = basic::CCur(amount);
    return static_cast<long long>(c.round(2).raw() / (basic::Currency::Scale / 100));
}

std::string mmddyyyy(basic::Date d) { return zeros(d.month(), 2) + zeros(d.day(), 2) + zeros(d.year(), 4); }

}  // namespace

std::string ToWindows1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = 0;
        int more = 0;
        if (b < 0x80) c = b;
        else if ((b & 0xE0) == 0xC0) c = b & 0x1F, more = 1;
        else if ((b & 0xF0) == 0xE0) c = b & 0x0F, more = 2;
        else if ((b & 0xF8) == 0xF0) c = b & 0x07, more = 3;
        else {   // not UTF-8: one unreadable byte
            out += '?';
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (int k = 0; k < more; ++k, ++j) {
            if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
                c = 0xFFFD;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        out += toByte(c);
        i = j;
    }
    return out;
}

namespace {

template <typename Keep>
std::vector<VoucherRow> readRows(ado::Recordset& rs, Keep keep) {
    std::vector<VoucherRow> rows;
    if (rs.State() == ado::adStateClosed) return rows;
    if (!rs.BOF() || !rs.EOF_()) rs.MoveFirst();
    for (; !rs.EOF_(); rs.MoveNext()) {
        const int32_t id = basic::CLng(rs("CheckRequestsID"));
        if (!keep(id)) continue;
        rows.push_back({id, rs("Amount"), rs("GLAccountBusinessUnit"), rs("GLAccountNumber"), rs("GLAccountProduct"),
                        rs("QRVPayeeID"), rs("PaymentNote"), rs("SpecialHandlingMessage"), rs("CurrencyTypeID")});
    }
    return rows;
}

}  // namespace

std::vector<VoucherRow> ReadVoucherRows(ado::Recordset& rs, const std::set<int32_t>& sent) {
    return readRows(rs, [&sent](int32_t id) { return sent.count(id) != 0; });
}

std::vector<VoucherRow> ReadVoucherRows(ado::Recordset& rs) {
    return readRows(rs, [](int32_t) { return true; });
}

std::string NotReadyReason(const TickedRequest& r) {
    if (r.ready) return {};
    if (r.cancelled) return "cancelled";
    if (r.backToProcessing) return "back to processing";
    if (r.manual) return "to be processed manually";
    if (r.submitted) return "sent already";
    // Two approvals, told apart so that the user knows where to give the missing one: for payment
    // here (the "Approved" column), and the one given outside this window (StatusApproved).
    if (!r.approvedForPayment) return "not approved for payment in this window (\"Approved\")";
    if (!r.approved) return "not approved outside this window (StatusApproved)";
    if (r.payMethod.empty()) return "no pay method";
    if (r.payMethod != "EFT" && r.payMethod != "Check") return "paid by " + r.payMethod + ", not by EFT or Check";
    if (!r.hasPayee) return "no payee";
    if (!r.hasLines) return "no payment lines";
    return "not ready to send";
}

std::string CannotCarry(const VoucherRow& r) {
    const auto missing = [](const basic::Variant& v) { return v.isNull() || v.isEmpty() || basic::CStr(v).empty(); };
    if (missing(r.amount)) return "a line has no amount";
    if (!basic::IsNumeric(r.amount)) return "a line's amount is not a number";
    if (basic::CCur(r.amount) < basic::Currency()) return "a line has a negative amount";
    if (missing(r.businessUnit)) return "a line has no GL business unit";
    if (missing(r.account)) return "a line has no GL account";
    if (missing(r.product)) return "a line has no GL product";
    if (missing(r.payee)) return "the payee has no QRV payee ID";
    if (cents(r.amount) >= 100000000000000LL) return "a line's amount is too large for the file";
    if (tooWide(r.businessUnit, 5)) return "a line's GL business unit is longer than 5 characters";
    if (tooWide(r.account, 6)) return "a line's GL account is longer than 6 characters";
    if (tooWide(r.product, 6)) return "a line's GL product is longer than 6 characters";
    if (tooWide(r.payee, 8)) return "the payee's QRV payee ID is longer than 8 characters";
    if (missing(r.currency) || basic::CStr(r.currency) != "USD")
        return "a line is in " + (missing(r.currency) ? std::string("no currency") : basic::CStr(r.currency)) +
               ", not USD";
    return {};
}

VoucherBatch BuildVoucher(const std::vector<VoucherRow>& rows, basic::Date runDate) {
    VoucherBatch batch;
    // The first reason each request cannot go, in the order the requests come.
    std::map<int32_t, std::string> refused;
    for (const VoucherRow& r : rows) {
        if (refused.count(r.requestID)) continue;
        std::string why = CannotCarry(r);
        if (!why.empty()) {
            refused.emplace(r.requestID, why);
            batch.leftOut.push_back({r.requestID, std::move(why)});
        }
    }
    long sequence = 0;
    int32_t last = 0;
    bool first = true;
    for (const VoucherRow& r : rows) {
        if (refused.count(r.requestID)) continue;
        if (first || r.requestID != last) {
            ++sequence;
            last = r.requestID;
            first = false;
            batch.written.push_back(r.requestID);
        }
        batch.lines.push_back(VoucherLine(r, sequence, runDate));
    }
    return batch;
}

std::string VoucherLine(const VoucherRow& r, long sequence, basic::Date d) {
    const std::string date = mmddyyyy(d);
    const long long amount = cents(r.amount);
    const std::string unit = numeric(r.businessUnit, 5);
    std::string line;
    line.reserve(kVoucherLineLength);
    const auto put = [&line](std::string value, size_t width) { line += field(std::move(value), width); };
    const auto blank = [&line](size_t width) { line.append(width, ' '); };
    put(unit, 5);
    put(zeros(sequence, 8), 8);
    put(std::to_string(r.requestID), 16);
    put(date, 8);
    put(numeric(r.payee, 8), 10);
    put("P", 1);
    put(zeros(amount, 15), 15);
    put("USD", 3);
    put("CRRNT", 5);
    blank(15);
    put("N", 1);
    blank(15);
    blank(3);
    blank(15);
    blank(15);
    put(date, 8);
    blank(8);
    blank(8);
    put("0", 5);
    put("V", 1);
    put(zeros(amount, 15), 15);
    put("001", 3);
    blank(1);
    blank(1);
    put("00001", 5);
    blank(30);
    blank(15);
    blank(14);
    blank(15);
    for (int i = 0; i < 4; ++i) put("N", 1);
    blank(2);
    blank(1);
    put("ACCRUAL", 10);
    put("00001", 5);
    put("DST", 3);
    put(numeric(r.account, 6), 6);
    blank(5);
    blank(15);
    put(numeric(r.product, 6), 6);
    blank(5);
    blank(3);
    put("USD", 3);
    blank(5);
    blank(10);
    put(zeros(amount, 14), 14);
    put(unit, 5);
    blank(8);
    blank(10);
    blank(3);
    for (int i = 0; i < 5; ++i) blank(1);
    blank(3);
    blank(2);
    blank(4);
    put(text(r.note), 90);
    put(zeros(d.month(), 2), 3);
    put(zeros(d.year(), 4), 4);
    blank(2);
    blank(1);
    blank(1);
    blank(1);
    blank(3);
    blank(10);
    blank(2);
    blank(8);
    blank(10);
    blank(10);
    put(text(r.message), 70);
    blank(15);
    blank(5);
    blank(5);
    blank(5);
    blank(10);
    blank(10);
    blank(32);
    return line;
}

std::string VoucherFileText(const std::vector<std::string>& lines) {
    std::string out;
    out.reserve(lines.size() * (kVoucherLineLength + 2));
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

std::string LeftOutMessage(const std::vector<LeftOut>& leftOut, const std::vector<LeftOut>& notReady) {
    std::string message;
    const auto list = [&message](const char* heading, const std::vector<LeftOut>& requests) {
        if (requests.empty()) return;
        if (!message.empty()) message += "\r\n\r\n";
        message += heading;
        for (const LeftOut& l : requests) message += "\r\nRequest " + std::to_string(l.requestID) + ": " + l.reason + ".";
    };
    list("These check requests were not sent and stay ready for a later run:", leftOut);
    list("These check requests are ticked for sending but not ready, and were not sent:", notReady);
    return message;
}

}  // namespace checkrequests
