// The send step's voucher files and the marks they leave, with senders that are processes of
// their own (voucher_sender): two sending the same requests at once, and one killed at each
// point of its way and settled by the next program. Whatever happens, a request is in at most
// one complete voucher file, and it is marked sent exactly when such a file carrying it is in
// place; the requests marked with a file are exactly those its lines carry.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "areas/checkrequests/CheckRequestRules.h"
#include "areas/checkrequests/VoucherFile.h"
#include "areas/checkrequests/VoucherSend.h"
#include "data/DataTestDb.h"
#include "data/clsDB.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;
using namespace checkrequests;

namespace {

using Ids = std::set<int>;

class VoucherSendTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        gateway = std::make_shared<clsDB>();
        gateway->setConnection(cs);
        SetProgramGateway(gateway);
        folder = testsupport::FreshTestFolder("voucher_send");
        run("INSERT INTO CheckRequestsVendors (CheckRequestVendorsID, VendorName, QRVPayeeID, Active) VALUES "
            "(1, 'Acme Payee', '456', 1)");
    }
    void TearDown() override { SetProgramGateway(nullptr); }

    // Requests first … last, each ready and ticked for sending with two amount lines.
    void addReady(int first, int last) const {
        std::string requests, lines;
        for (int id = first; id <= last; ++id) {
            const std::string n = std::to_string(id);
            requests += std::string(requests.empty() ? "" : ", ") + "(" + n + ", " + n +
                        ", 1, 'Check', 1, 1, 1, 'Quarterly rebate')";
            lines += std::string(lines.empty() ? "" : ", ") + "(" + n + ", 100.25, '12345', '401000', '12', 'USD'), (" +
                     n + ", 3.5, 'CORP', '600100', '7', 'USD')";
        }
        run("INSERT INTO CheckRequests (CheckRequestsID, RetailerRegionPaymentID, CheckRequestVendorsID, "
            "PayByEFTOrJEOrCheck, StatusApproved, StatusApprovedForPayment, ActionSendForPayment, PaymentNote) VALUES " +
            requests);
        run("INSERT INTO CheckRequestsDetail (CheckRequestsID, Amount, GLAccountBusinessUnit, GLAccountNumber, "
            "GLAccountProduct, CurrencyTypeID) VALUES " + lines);
    }
    static std::string list(int first, int last) {
        std::vector<int32_t> ids;
        for (int id = first; id <= last; ++id) ids.push_back(id);
        return RequestList(ids);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    // The requests a voucher file carries, read from its lines (positions 14 to 29); every line
    // 698 bytes and a line end, two lines a request.
    static Ids inFile(const std::string& file) {
        const std::string text = testsupport::ReadFileText(file);
        EXPECT_EQ(text.size() % 700, 0u) << file;
        Ids ids;
        for (size_t at = 0; at + 700 <= text.size(); at += 700) {
            EXPECT_EQ(text.substr(at + 698, 2), "\r\n");
            ids.insert(std::stoi(text.substr(at + 13, 16)));
        }
        EXPECT_EQ(text.size(), ids.size() * 2 * 700) << file;
        return ids;
    }
    // The requests marked sent, with the path of the file that carried each.
    std::map<int, std::string> marked() const {
        std::map<int, std::string> out;
        ado::Connection c;
        c.Open(cs);
        for (auto rs = c.Execute("SELECT r.CheckRequestsID, f.FilePath FROM CheckRequests AS r LEFT JOIN VoucherFiles AS f "
                                 "ON f.VoucherFileID = r.VoucherFileID WHERE r.SubmittedToAccountingForPayment = 1");
             !rs->EOF_(); rs->MoveNext()) {
            const basic::Variant file = rs->Fields(basic::Variant(int32_t{1})).Value();
            out[static_cast<int>(rs->Fields(basic::Variant(int32_t{0})).Value().toLong())] =
                file.isNull() ? std::string() : file.toString();
        }
        return out;
    }
    // The marks as files: each file's requests.
    std::map<std::string, Ids> markedByFile() const {
        std::map<std::string, Ids> out;
        for (const auto& [id, file] : marked()) out[file].insert(id);
        return out;
    }
    // The files in the folder (hidden work files too).
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }
    std::unique_ptr<testsupport::ChildProcess> sender(const std::string& file, const std::string& ids,
                                                      const std::string& stopAt = "") const {
        std::map<std::string, std::optional<std::string>> env;
        if (!stopAt.empty()) env["LEDGRA_TEST_STOP_AT"] = stopAt;
        return std::make_unique<testsupport::ChildProcess>(
            std::vector<std::string>{LEDGRA_VOUCHER_SENDER, "send", cs, file, ids}, env);
    }
    // Runs a program to its end; what it printed.
    static std::string finish(testsupport::ChildProcess& p) {
        std::string out;
        EXPECT_EQ(p.Finish(&out), 0) << out;
        return out;
    }
    // The requests a sender printed as sent.
    static Ids sentBy(const std::string& output) {
        std::istringstream in(output);
        std::string word;
        in >> word;
        EXPECT_EQ(word, "sent") << output;
        Ids ids;
        for (int id; in >> id;) ids.insert(id);
        return ids;
    }
    std::string settle() const {
        testsupport::ChildProcess p({LEDGRA_VOUCHER_SENDER, "settle", cs});
        return finish(p);
    }

    std::shared_ptr<clsDB> gateway;
    fs::path folder;
};

TEST_F(VoucherSendTest, TwoSendersAtOnceNeverPutARequestInTwoFiles) {
    constexpr int kRequests = 300, kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = round * kRequests + 1, last = first + kRequests - 1;
        addReady(first, last);
        const std::string a = path("a" + std::to_string(round) + ".asc"), b = path("b" + std::to_string(round) + ".asc");
        auto one = sender(a, list(first, last));
        auto two = sender(b, list(first, last));
        ASSERT_TRUE(one->WaitUntilStopped());
        ASSERT_TRUE(two->WaitUntilStopped());
        one->Continue();
        two->Continue();
        const Ids byOne = sentBy(finish(*one)), byTwo = sentBy(finish(*two));

        // What each file carries is what its program reports and what the database marked with it.
        Ids all;
        for (int id = first; id <= last; ++id) all.insert(id);
        const Ids inA = fs::exists(a) ? inFile(a) : Ids{}, inB = fs::exists(b) ? inFile(b) : Ids{};
        EXPECT_EQ(inA, byOne);
        EXPECT_EQ(inB, byTwo);
        EXPECT_EQ(fs::exists(a), !byOne.empty());
        EXPECT_EQ(fs::exists(b), !byTwo.empty());
        Ids both;
        for (int id : inA)
            if (inB.count(id)) both.insert(id);
        EXPECT_TRUE(both.empty()) << both.size() << " requests in both files";
        Ids either = inA;
        either.insert(inB.begin(), inB.end());
        EXPECT_EQ(either, all);
        const auto byFile = markedByFile();
        EXPECT_EQ(byFile.count(a) ? byFile.at(a) : Ids{}, inA);
        EXPECT_EQ(byFile.count(b) ? byFile.at(b) : Ids{}, inB);
        std::printf("round %d: %zu requests in the first file, %zu in the second, %zu in both\n", round, inA.size(),
                    inB.size(), both.size());
    }
    // No work file is left behind, and nothing is left to settle.
    for (const std::string& name : files()) EXPECT_EQ(name.front() == '.', false) << name;
    EXPECT_EQ(settle(), "");
}

// A sender killed at each point of its way, then another program sending the same requests,
// then the next opening settling what the killed one left.
TEST_F(VoucherSendTest, ASenderKilledOnItsWayIsSettledByTheNextProgram) {
    struct Case {
        const char* stopAt;
        bool markedAtKill;     // the killed sender's requests marked when it died
        bool inPlaceAtKill;    // its file in place when it died
        bool placed;           // its file in place after the settling
    } cases[] = {
        {"voucher-written", false, false, false},   // the whole file beside its name, nothing marked
        {"voucher-sent", true, false, true},        // marked, the file not yet renamed
        {"voucher-renamed", true, true, true},      // renamed, its state not yet moved
    };
    int first = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        const int last = first + 4;
        addReady(first, last);
        Ids five;
        for (int id = first; id <= last; ++id) five.insert(id);
        const std::string killed = path(std::string("killed-") + c.stopAt + ".asc");
        const std::string next = path(std::string("next-") + c.stopAt + ".asc");

        auto dying = sender(killed, list(first, last), c.stopAt);
        ASSERT_TRUE(dying->WaitUntilStopped());   // ready
        dying->Continue();
        ASSERT_TRUE(dying->WaitUntilStopped());   // at the point
        dying->Kill();
        EXPECT_EQ(fs::exists(killed), c.inPlaceAtKill);
        auto byFile = markedByFile();
        EXPECT_EQ(byFile.count(killed) ? byFile.at(killed) : Ids{}, c.markedAtKill ? five : Ids{});

        // Another user sends the same requests before anyone settles: only what is not marked.
        auto other = sender(next, list(first, last));
        ASSERT_TRUE(other->WaitUntilStopped());
        other->Continue();
        const Ids sentNext = sentBy(finish(*other));
        EXPECT_EQ(sentNext, c.markedAtKill ? Ids{} : five);
        EXPECT_EQ(fs::exists(next), !c.markedAtKill);

        // The next opening settles the killed sender's file.
        const std::string settled = settle();
        EXPECT_EQ(settled, c.placed ? "placed 5 " + killed + "\n" : "removed " + killed + "\n");
        EXPECT_EQ(fs::exists(killed), c.placed);
        if (c.placed) {
            EXPECT_EQ(inFile(killed), five);
        }
        if (fs::exists(next)) {
            EXPECT_EQ(inFile(next), five);
        }
        byFile = markedByFile();
        EXPECT_EQ(byFile.count(killed) ? byFile.at(killed) : Ids{}, c.placed ? five : Ids{});
        EXPECT_EQ(byFile.count(next) ? byFile.at(next) : Ids{}, c.placed ? Ids{} : five);
        for (const std::string& name : files()) EXPECT_NE(name.front(), '.') << name;
        EXPECT_EQ(settle(), "");   // settled once
        first += 5;
    }
}

// A voucher file still in place under the chosen name (accounts payable has not taken it) is
// not replaced by the next run: its requests are marked sent and would be paid by no file.
TEST_F(VoucherSendTest, AVoucherFileStillInPlaceIsNotReplaced) {
    addReady(1, 3);
    const std::string file = path("vouchers.asc");
    EXPECT_TRUE(SendVoucher(list(1, 3), file).error.empty());
    addReady(4, 6);
    const VoucherSendResult again = SendVoucher(list(4, 6), file);
    EXPECT_EQ(again.error, file + " holds the voucher file of an earlier run");
    EXPECT_TRUE(again.written.empty());
    EXPECT_EQ(inFile(file), (Ids{1, 2, 3}));
    EXPECT_EQ(markedByFile(), (std::map<std::string, Ids>{{file, {1, 2, 3}}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE ActionSendForPayment = 1"), 3);   // ticked, ready again
    // Taken away by accounts payable: the name is free again.
    fs::remove(file);
    EXPECT_EQ(SendVoucher(list(4, 6), file).written, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(inFile(file), (Ids{4, 5, 6}));
    EXPECT_EQ(files(), (std::set<std::string>{"vouchers.asc"}));
}

}  // namespace
