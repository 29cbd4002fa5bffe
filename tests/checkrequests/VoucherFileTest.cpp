// The voucher file: a hand-made file reproduced byte for byte, every field read back by its
// positions, the requests the file cannot carry, and the code page.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "areas/checkrequests/VoucherFile.h"

using namespace checkrequests;
using basic::Variant;

namespace {

const std::string kNote =
    "Rebate for the first quarter of 2026, paid on the calculated retail payment; see the approval form for the "
    "sign-off.xxxx";

// Note and message default to null and currency to USD, so a row passes the currency check unless
// a test says otherwise.
VoucherRow row(int32_t id, Variant amount, Variant unit, Variant account, Variant product, Variant payee,
               Variant note = Variant::Null(), Variant message = Variant::Null(), Variant currency = Variant("USD")) {
    return {id, amount, unit, account, product, payee, note, message, currency};
}

// Two requests, the first with three lines (business unit CORP, amount 12.5, product 12), a
// three-digit payee and a 120-character note.
std::vector<VoucherRow> goldenRows() {
    // Codes come in several forms: unit 42 and the integer unit 7 are zero-padded to five digits
    // while CORP is padded with blanks, and product "12.0" is written like "12", as 000012.
    return {row(123, Variant(12.5), Variant("CORP"), Variant("401000"), Variant("12"), Variant("456"), Variant(kNote),
                Variant("Hold for pickup")),
            row(123, Variant(100), Variant("12345"), Variant("401000"), Variant("7"), Variant("456"), Variant(kNote),
                Variant("Hold for pickup")),
            row(123, Variant(0.99), Variant("42"), Variant("123456"), Variant("12.0"), Variant("456"), Variant(kNote),
                Variant("Hold for pickup")),
            row(124, Variant(1234.56), Variant(int32_t{7}), Variant("600100"), Variant(int32_t{3}), Variant("789"))};
}

// Read in binary so line endings reach the comparison unchanged; a missing file reads as empty and
// fails the size check.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fixed run date keeps the date fields predictable: it is written as month, day, year at
// positions 30 and 136.
const basic::Date kRunDate = basic::Date::fromParts(2026, 3, 5, 14, 30, 0);

}  // namespace

TEST(VoucherFile, ReproducesTheHandMadeFileByteForByte) {
    const VoucherBatch batch = BuildVoucher(goldenRows(), kRunDate);
    const std::string golden = fileBytes(std::string(LEDGRA_CHECKREQUESTS_DATA) + "/golden.asc");
    // Each of the four lines takes 700 bytes in the file though a line is 698 characters, so
    // VoucherFileText adds two bytes after each line.
    ASSERT_EQ(golden.size(), 4u * 700);
    EXPECT_EQ(VoucherFileText(batch.lines), golden);
    // Request 123's three lines count once in written, which lists 123 then 124.
    EXPECT_EQ(batch.written, (std::vector<int32_t>{123, 124}));
    EXPECT_TRUE(batch.leftOut.empty());
}

TEST(VoucherFile, EveryFieldReadsBackAtItsPositions) {
    const VoucherBatch batch = BuildVoucher(goldenRows(), kRunDate);
    ASSERT_EQ(batch.lines.size(), 4u);
    // (from, to, expected) of the first line, positions counted from 1.
    struct Field {
        int from, to;
        std::string text;
    };
    const std::string blank(100, ' ');
    const auto spaces = [&blank](int n) { return blank.substr(0, n); };
    // The amount 12.5 is 1250 cents, zero-padded to 15 digits at 49 and 166 and to 14 at 348; the
    // number 00000001 at position 6 counts requests in the file, not lines.
    const std::vector<Field> fields = {
        {1, 5, "CORP "}, {6, 13, "00000001"}, {14, 29, "123" + spaces(13)}, {30, 37, "03052026"},
        {38, 47, "00000456  "}, {48, 48, "P"}, {49, 63, "000000000001250"}, {64, 66, "USD"}, {67, 71, "CRRNT"},
        {72, 86, spaces(15)}, {87, 87, "N"}, {88, 135, spaces(48)}, {136, 143, "03052026"}, {144, 159, spaces(16)},
        {160, 164, "0    "}, {165, 165, "V"}, {166, 180, "000000000001250"}, {181, 183, "001"}, {184, 185, "  "},
        {186, 190, "00001"}, {191, 264, spaces(74)}, {265, 268, "NNNN"}, {269, 271, "   "}, {272, 281, "ACCRUAL   "},
        {282, 286, "00001"}, {287, 289, "DST"}, {290, 295, "401000"}, {296, 315, spaces(20)}, {316, 321, "000012"},
        {322, 329, spaces(8)}, {330, 332, "USD"}, {333, 347, spaces(15)}, {348, 361, "00000000001250"},
        {362, 366, "CORP "}, {367, 401, spaces(35)}, {402, 491, kNote.substr(0, 90)}, {492, 494, "03 "},
        {495, 498, "2026"}, {499, 546, spaces(48)}, {547, 616, "Hold for pickup" + spaces(55)}, {617, 698, spaces(82)},
    };
    int next = 1;
    for (const Field& f : fields) {
        // Each field must start where the last ended, so the table covers the line without gaps or
        // overlaps; from - 1 turns the 1-based start into a substr index.
        ASSERT_EQ(f.from, next) << "fields leave a gap before " << f.from;
        EXPECT_EQ(batch.lines[0].substr(f.from - 1, f.to - f.from + 1), f.text) << "positions " << f.from << "-" << f.to;
        next = f.to + 1;
    }
    // The last field ends at 698, so this also checks that kVoucherLineLength is 698.
    EXPECT_EQ(next, kVoucherLineLength + 1);
    // The other lines: their own amounts and codes, the request's number and sequence.
    EXPECT_EQ(batch.lines[1].substr(0, 29), "1234500000001123             ");
    EXPECT_EQ(batch.lines[2].substr(0, 5), "00042");
    EXPECT_EQ(batch.lines[2].substr(315, 6), "000012");
    // 0.99 becomes 99 cents.
    EXPECT_EQ(batch.lines[2].substr(48, 15), "000000000000099");
    // The integer unit 7 reads as 00007, and request 124 is the file's second request.
    EXPECT_EQ(batch.lines[3].substr(0, 13), "0000700000002");
    EXPECT_EQ(batch.lines[3].substr(347, 14), "00000000123456");
    EXPECT_EQ(batch.lines[3].substr(401, 90), spaces(90));   // no note
    for (const std::string& line : batch.lines) EXPECT_EQ(line.size(), 698u);
}

TEST(VoucherFile, RequestsTheFileCannotCarryAreLeftOutWhole) {
    const Variant null = Variant::Null();
    struct Case {
        const char* what;
        VoucherRow bad;
        std::string reason;
    } cases[] = {
        {"negative", row(5, Variant(-1.0), Variant("1"), Variant("2"), Variant("3"), Variant("4")),
         "a line has a negative amount"},
        {"no amount", row(5, null, Variant("1"), Variant("2"), Variant("3"), Variant("4")), "a line has no amount"},
        {"no unit", row(5, Variant(1.0), null, Variant("2"), Variant("3"), Variant("4")), "a line has no GL business unit"},
        {"no account", row(5, Variant(1.0), Variant("1"), null, Variant("3"), Variant("4")), "a line has no GL account"},
        {"no product", row(5, Variant(1.0), Variant("1"), Variant("2"), null, Variant("4")), "a line has no GL product"},
        {"no payee", row(5, Variant(1.0), Variant("1"), Variant("2"), Variant("3"), null),
         "the payee has no QRV payee ID"},
        {"Canadian", row(5, Variant(1.0), Variant("1"), Variant("2"), Variant("3"), Variant("4"), null, null,
                         Variant("CAN")),
         "a line is in CAN, not USD"},
        // Codes too wide for their fields would be cut into other codes.
        {"long unit", row(5, Variant(1.0), Variant("123456"), Variant("2"), Variant("3"), Variant("4")),
         "a line's GL business unit is longer than 5 characters"},
        {"long account", row(5, Variant(1.0), Variant("1"), Variant("1234567"), Variant("3"), Variant("4")),
         "a line's GL account is longer than 6 characters"},
        {"long product", row(5, Variant(1.0), Variant("1"), Variant("2"), Variant("ABCDEFG"), Variant("4")),
         "a line's GL product is longer than 6 characters"},
        {"long payee", row(5, Variant(1.0), Variant("1"), Variant("2"), Variant("3"), Variant("123456789")),
         "the payee's QRV payee ID is longer than 8 characters"},
        {"huge amount", row(5, Variant(1e12), Variant("1"), Variant("2"), Variant("3"), Variant("4")),
         "a line's amount is too large for the file"},
    };
    // Each case puts a good line of request 5 before its bad one; the whole request goes, request
    // 6 is renumbered 2, and one reason is kept for request 5.
    for (const Case& c : cases) {
        // Request 5's good line comes first; its bad line takes the whole request out.
        const std::vector<VoucherRow> rows = {
            row(4, Variant(10.0), Variant("1"), Variant("2"), Variant("3"), Variant("4")),
            row(5, Variant(20.0), Variant("1"), Variant("2"), Variant("3"), Variant("4")), c.bad,
            row(6, Variant(30.0), Variant("1"), Variant("2"), Variant("3"), Variant("4"))};
        const VoucherBatch batch = BuildVoucher(rows, kRunDate);
        EXPECT_EQ(batch.written, (std::vector<int32_t>{4, 6})) << c.what;
        ASSERT_EQ(batch.lines.size(), 2u) << c.what;
        EXPECT_EQ(batch.lines[1].substr(5, 8), "00000002") << c.what;   // numbered among the written ones
        ASSERT_EQ(batch.leftOut.size(), 1u) << c.what;
        EXPECT_EQ(batch.leftOut[0].requestID, 5);
        EXPECT_EQ(batch.leftOut[0].reason, c.reason) << c.what;
    }
    // Entries follow a heading, each on its own line after a CRLF, ending with a period.
    EXPECT_EQ(LeftOutMessage({{5, "a line is in CAN, not USD"}}),
              "These check requests were not sent and stay ready for a later run:\r\nRequest 5: a line is in CAN, not USD.");
    // Halves go to the even cent; zero is a valid amount.
    const VoucherBatch even = BuildVoucher({row(7, Variant(0.125), Variant("1"), Variant("2"), Variant("3"), Variant("4")),
                                            row(8, Variant(0.0), Variant("1"), Variant("2"), Variant("3"), Variant("4"))},
                                           kRunDate);
    ASSERT_EQ(even.lines.size(), 2u);
    EXPECT_EQ(even.lines[0].substr(48, 15), "000000000000012");
    EXPECT_EQ(even.lines[1].substr(48, 15), "000000000000000");
    // The widest codes and amount that fit are written whole.
    const VoucherBatch widest = BuildVoucher(
        {row(9, Variant(999999999999.99), Variant("CORP5"), Variant("999999"), Variant("ABCDEF"), Variant("12345678"))},
        kRunDate);
    ASSERT_EQ(widest.lines.size(), 1u);
    EXPECT_EQ(widest.lines[0].substr(0, 5), "CORP5");
    EXPECT_EQ(widest.lines[0].substr(37, 10), "12345678  ");
    EXPECT_EQ(widest.lines[0].substr(289, 6), "999999");
    EXPECT_EQ(widest.lines[0].substr(315, 6), "ABCDEF");
    EXPECT_EQ(widest.lines[0].substr(347, 14), "99999999999999");
}

// A request ticked for sending but not ready is told by the first thing that keeps it back.
TEST(VoucherFile, ATickedRequestNotReadyIsToldWhy) {
    // Sets every condition but ready; the first case shows that with these alone NotReadyReason
    // still answers "not ready to send".
    const auto ready = [] {
        TickedRequest r;
        r.requestID = 9;
        r.approved = r.approvedForPayment = r.hasPayee = r.hasLines = true;
        r.payMethod = "EFT";
        return r;
    };
    // Several changes also clear a later condition, so each case checks which reason wins: a
    // cancelled, unapproved request is told as cancelled, one lacking both pay method and payee as
    // having no pay method, and one lacking both approvals as not approved for payment in this
    // window.
    const struct Case {
        const char* reason;
        void (*change)(TickedRequest&);
    } cases[] = {
        {"not ready to send", [](TickedRequest&) {}},   // the database's test said no, the flags do not say why
        {"cancelled", [](TickedRequest& r) { r.cancelled = true, r.approved = false; }},
        {"back to processing", [](TickedRequest& r) { r.backToProcessing = true, r.hasLines = false; }},
        {"to be processed manually", [](TickedRequest& r) { r.manual = true; }},
        {"sent already", [](TickedRequest& r) { r.submitted = true; }},
        // The two approvals are told apart: the one this window gives and the one given outside it.
        {"not approved for payment in this window (\"Approved\")",
         [](TickedRequest& r) { r.approvedForPayment = false, r.approved = false; }},
        {"not approved outside this window (StatusApproved)", [](TickedRequest& r) { r.approved = false; }},
        {"no pay method", [](TickedRequest& r) { r.payMethod.clear(), r.hasPayee = false; }},
        {"paid by JE, not by EFT or Check", [](TickedRequest& r) { r.payMethod = "JE"; }},
        {"no payee", [](TickedRequest& r) { r.hasPayee = false, r.hasLines = false; }},
        {"no payment lines", [](TickedRequest& r) { r.hasLines = false; }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh ready request so changes do not pile up.
        TickedRequest r = ready();
        c.change(r);
        EXPECT_EQ(NotReadyReason(r), c.reason);
    }
    TickedRequest r = ready();
    // With ready set nothing keeps the request back and the reason is empty.
    r.ready = true;
    EXPECT_EQ(NotReadyReason(r), "");
    // The two groups are parted by a blank line, left-out requests first; with no left-out ones
    // the first heading is dropped, as the next check shows.
    EXPECT_EQ(LeftOutMessage({{5, "a line is in CAN, not USD"}}, {{9, "no payee"}, {12, "not approved"}}),
              "These check requests were not sent and stay ready for a later run:\r\nRequest 5: a line is in CAN, not USD."
              "\r\n\r\nThese check requests are ticked for sending but not ready, and were not sent:\r\nRequest 9: no payee."
              "\r\nRequest 12: not approved.");
    EXPECT_EQ(LeftOutMessage({}, {{9, "no payee"}}),
              "These check requests are ticked for sending but not ready, and were not sent:\r\nRequest 9: no payee.");
}

TEST(VoucherFile, TextsBecomeWindows1252WithBlanksForBreaks) {
    EXPECT_EQ(ToWindows1252("Caf\xC3\xA9 \xE2\x82\xAC 5"), "Caf\xE9 \x80 5");   // é and € have their bytes
    // A character missing from the code page becomes one "?" however many bytes it took, and the
    // CR, LF and tab each become one blank.
    EXPECT_EQ(ToWindows1252("\xE4\xB8\xAD" "a\r\nb\tc"), "?a  b c");           // a character it lacks; breaks
    EXPECT_EQ(ToWindows1252("\xFF"), "?");                                       // not UTF-8 at all
    // The length is given so the NUL byte stays in the string; each of the five control bytes
    // becomes one blank, eight bytes in and eight out.
    EXPECT_EQ(ToWindows1252(std::string("a\0b\x0B\x0C\x1A\x7F" "c", 8)), "a b    c");   // other control characters
    // Note and message pass through the same conversion inside BuildVoucher, and the converted
    // text keeps the line at 698 characters.
    const VoucherBatch batch =
        BuildVoucher({row(9, Variant(1.0), Variant("1"), Variant("2"), Variant("3"), Variant("4"),
                          Variant("line one\r\nline two \xE2\x98\x83"), Variant("\xC3\xBC" "ber\tall"))},
                     kRunDate);
    ASSERT_EQ(batch.lines.size(), 1u);
    EXPECT_EQ(batch.lines[0].size(), 698u);
    // Index 401 is the note field at position 402; the line break became two blanks.
    EXPECT_EQ(batch.lines[0].substr(401, 20), "line one  line two ?");
    // Index 546 is the message field at position 547; the tab became one blank.
    EXPECT_EQ(batch.lines[0].substr(546, 8), "\xFC" "ber all");
}
