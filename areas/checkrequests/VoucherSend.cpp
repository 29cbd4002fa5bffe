#include "areas/checkrequests/VoucherSend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "areas/checkrequests/CheckRequestRules.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/os/SafeFile.h"

namespace fs = std::filesystem;

namespace checkrequests {

namespace {

// Tests stop the program here (LEDGRA_TEST_STOP_AT names the point) to kill it there.
void stopPoint(const char* point) {
    const char* at = std::getenv("LEDGRA_TEST_STOP_AT");
    if (at && std::strcmp(at, point) == 0) {
        std::fflush(stdout);
        std::raise(SIGSTOP);
    }
}

// FNV-1a, 64 bits, as 16 hexadecimal digits: tells a file in place from another of its name.
std::string hashOf(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

bool failed(std::string& why, const std::string& what) {
    why = what + ": " + std::strerror(errno);
    return false;
}

// The whole text in the work file, on disk before it returns.
bool writeWorkFile(const fs::path& work, std::string_view text, std::string& why) {
    const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed(why, "Cannot create " + work.string());
    for (const char* p = text.data(); p < text.data() + text.size();) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(text.data() + text.size() - p));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed(why, "Cannot write " + work.string());
            ::close(fd);
            return false;
        }
        p += n;
    }
    if (::fsync(fd) != 0) {
        failed(why, "Cannot write " + work.string());
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) return failed(why, "Cannot write " + work.string());
    return true;
}

bool renameIntoPlace(const fs::path& work, const fs::path& file, std::string& why) {
    if (::rename(work.c_str(), file.c_str()) != 0) return failed(why, "Cannot replace " + file.string());
    const fs::path folder = file.parent_path();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void removeWorkFile(const std::string& path, int32_t file) {
    std::error_code ec;
    fs::remove(VoucherWorkPath(path, file), ec);
}

// Gives the file up from state `from`: its requests are no longer marked (they were never
// seen in place), its work file goes. Nothing when another program moved it first.
void giveUp(int32_t file, int32_t from, const std::string& path) {
    UnitOfWork uow;
    if (!gDB().VoucherFileMove(file, from, 3)) return;
    if (from == 1) gDB().VoucherFileUnmarkSent(file);
    removeWorkFile(path, file);
    uow.Commit();
}

// Renames the complete work file of a file in state 1 into place; "" when it is in place,
// else why not (the file is then given up). One program does it: the state moves under the
// database's write lock.
std::string putInPlace(int32_t file, const std::string& path) {
    std::string why;
    {
        UnitOfWork uow;
        if (!gDB().VoucherFileMove(file, 1, 2)) return {};
        const fs::path work = VoucherWorkPath(path, file);
        std::error_code ec;
        if (!fs::exists(work, ec)) {
            // Renamed by a program stopped before it could say so.
            uow.Commit();
            return {};
        }
        std::string existing;
        // Replacing a voucher file still in place would lose payments marked sent.
        if (os::ReadWholeFile(path, existing) && gDB().VoucherFileInPlace(path, hashOf(existing), file)) {
            why = path + " holds the voucher file of an earlier run";
        } else if (renameIntoPlace(work, path, why)) {
            stopPoint("voucher-renamed");
            uow.Commit();
            return {};
        }
    }
    giveUp(file, 1, path);
    return why;
}

}  // namespace

std::string VoucherWorkPath(const std::string& path, int32_t file) {
    const fs::path p(path);
    return (p.parent_path() / ("." + p.filename().string() + ".sending-" + std::to_string(file))).string();
}

VoucherPreview PreviewVoucher(const std::string& ids) {
    VoucherPreview preview;
    std::set<int32_t> ready;
    auto rs = gDB().GetCheckRequestsTickedToSend(ids);
    for (; !rs->EOF_(); rs->MoveNext()) {
        const auto on = [&rs](const char* field) {
            const basic::Variant v = (*rs)(field);
            return !v.isNull() && basic::CLng(v) != 0;
        };
        const basic::Variant method = (*rs)("PayByEFTOrJEOrCheck");
        TickedRequest t{basic::CLng((*rs)("CheckRequestsID")), on("Ready"), on("Approved"), on("ApprovedForPayment"),
                        on("BackToProcessing"), on("Cancelled"), on("Manual"), on("Submitted"), on("HasPayee"),
                        on("HasLines"), method.isNull() ? std::string() : basic::Trim(basic::CStr(method))};
        if (t.ready) ready.insert(t.requestID);
        else preview.notReady.push_back({t.requestID, NotReadyReason(t)});
    }
    rs->Close();
    auto list = gDB().GetCheckRequestsExportToQRV();
    preview.batch = BuildVoucher(ReadVoucherRows(*list, ready), basic::Date::now());
    list->Close();
    return preview;
}

VoucherSendResult SendVoucher(const std::string& ids, const std::string& path) {
    VoucherSendResult result;
    auto& db = gDB();
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        result.error = path + " is a folder";
        return result;
    }
    int32_t file = 0;
    {
        UnitOfWork uow;
        file = db.VoucherFileStart(path);
        uow.Commit();
    }
    bool marked = false;
    try {
        UnitOfWork uow;
        if (!db.VoucherFileMove(file, 0, 1)) {
            result.error = "another program gave the file up";
            return result;
        }
        db.VoucherFileClaim(file, ids);
        auto rs = db.GetCheckRequestsInVoucherFile(file);
        const VoucherBatch batch = BuildVoucher(ReadVoucherRows(*rs), basic::Date::now());
        rs->Close();
        result.leftOut = batch.leftOut;
        if (!batch.leftOut.empty()) {
            std::vector<int32_t> out;
            for (const LeftOut& l : batch.leftOut) out.push_back(l.requestID);
            db.VoucherFileRelease(file, RequestList(out));
        }
        const std::string text = VoucherFileText(batch.lines);
        if (!batch.lines.empty() && writeWorkFile(VoucherWorkPath(path, file), text, result.error)) {
            stopPoint("voucher-written");
            db.VoucherFileMarkSent(file, hashOf(text));
            uow.Commit();
            marked = true;
            result.written = batch.written;
        }
    } catch (...) {
        try {
            giveUp(file, 0, path);
        } catch (...) {
        }
        throw;
    }
    if (!marked) {
        // Nothing ready, or the file could not be written: nothing was marked.
        giveUp(file, 0, path);
        return result;
    }
    stopPoint("voucher-sent");
    result.error = putInPlace(file, path);
    if (!result.error.empty()) result.written.clear();
    return result;
}

std::vector<SettledVoucherFile> SettleVoucherFiles() {
    struct Unsettled {
        int32_t id;
        std::string path;
        int32_t state;
        long requests;
    };
    std::vector<Unsettled> files;
    auto rs = gDB().GetUnsettledVoucherFiles();
    for (; !rs->EOF_(); rs->MoveNext())
        files.push_back({basic::CLng((*rs)("VoucherFileID")), basic::CStr((*rs)("FilePath")),
                         basic::CLng((*rs)("State")), basic::CLng((*rs)("Requests"))});
    rs->Close();
    std::vector<SettledVoucherFile> settled;
    for (const Unsettled& f : files) {
        if (f.state == 0) {
            // Its program was killed before it marked anything (a live one holds the write
            // lock until its marks are in, so the move waits and then finds state 1).
            std::error_code ec;
            const bool left = fs::exists(VoucherWorkPath(f.path, f.id), ec);
            UnitOfWork uow;
            if (!gDB().VoucherFileMove(f.id, 0, 3)) continue;
            removeWorkFile(f.path, f.id);
            uow.Commit();
            if (left) settled.push_back({f.path, false, 0});
        } else {
            const bool inPlace = putInPlace(f.id, f.path).empty();
            settled.push_back({f.path, inPlace, inPlace ? f.requests : 0});
        }
    }
    return settled;
}

std::string SettledMessage(const std::vector<SettledVoucherFile>& settled) {
    std::string message;
    for (const SettledVoucherFile& s : settled) {
        if (!message.empty()) message += "\r\n";
        if (s.putInPlace)
            message += "The voucher file " + s.path + " of an interrupted run is now complete: its " +
                       std::to_string(s.requests) + " check request(s) are marked as sent.";
        else
            message += "The unfinished voucher file " + s.path +
                       " of an interrupted run was removed: its check requests were not sent and stay ready.";
    }
    return message;
}

}  // namespace checkrequests
