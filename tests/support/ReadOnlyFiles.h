#pragma once
// Database files that cannot be written, as SQLite meets them, in a test that may run as root
// (who writes a file whatever its mode) and cannot mount a file system:
//
//   auto ro = testsupport::ReadOnlyFiles::FileSystem(folder);   // as a read-only mount
//   auto ro = testsupport::ReadOnlyFiles::File(file);           // as a file without write permission
//
// While the object lives, SQLite's own system calls answer as the kernel does there: an opening
// that would write (O_WRONLY, O_RDWR, O_CREAT, O_TRUNC) fails with EROFS for every file in the
// folder (and removing one fails too), or with EACCES for the one file, whose folder stays
// writable. SQLite then takes the very path it takes on the real thing (the file opened to read
// only, the journal's shared-memory file made beside it or not). One at a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace testsupport {

class ReadOnlyFiles {
public:
    static ReadOnlyFiles FileSystem(const std::filesystem::path& folder) { return ReadOnlyFiles(folder, true); }
    static ReadOnlyFiles File(const std::filesystem::path& file) { return ReadOnlyFiles(file, false); }

    ~ReadOnlyFiles() {
        state().vfs->xSetSystemCall(state().vfs, "open", state().open);
        state().vfs->xSetSystemCall(state().vfs, "unlink", state().unlink);
        state() = {};
    }
    ReadOnlyFiles(const ReadOnlyFiles&) = delete;
    ReadOnlyFiles& operator=(const ReadOnlyFiles&) = delete;

private:
    struct State {
        sqlite3_vfs* vfs = nullptr;
        sqlite3_syscall_ptr open = nullptr;
        sqlite3_syscall_ptr unlink = nullptr;
        std::filesystem::path where;
        bool wholeFolder = false;
    };
    static State& state() {
        static State s;
        return s;
    }

    ReadOnlyFiles(const std::filesystem::path& where, bool wholeFolder) {
        EXPECT_EQ(state().vfs, nullptr) << "one ReadOnlyFiles at a time";
        State& s = state();
        s.vfs = sqlite3_vfs_find(nullptr);
        s.open = s.vfs->xGetSystemCall(s.vfs, "open");
        s.unlink = s.vfs->xGetSystemCall(s.vfs, "unlink");
        s.where = std::filesystem::weakly_canonical(where);
        s.wholeFolder = wholeFolder;
        EXPECT_EQ(s.vfs->xSetSystemCall(s.vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&refusingOpen)), SQLITE_OK);
        EXPECT_EQ(s.vfs->xSetSystemCall(s.vfs, "unlink", reinterpret_cast<sqlite3_syscall_ptr>(&refusingUnlink)),
                  SQLITE_OK);
    }

    // The error a write to `path` meets, or 0.
    static int refusal(const char* path) {
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
        if (ec) return 0;
        const State& s = state();
        if (!s.wholeFolder) return file == s.where ? EACCES : 0;
        return file.parent_path() == s.where ? EROFS : 0;
    }
    static int refusingOpen(const char* path, int flags, int mode) {
        if (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) {
            if (int error = refusal(path)) {
                errno = error;
                return -1;
            }
        }
        return reinterpret_cast<int (*)(const char*, int, int)>(state().open)(path, flags, mode);
    }
    static int refusingUnlink(const char* path) {
        if (state().wholeFolder) {
            if (int error = refusal(path)) {
                errno = error;
                return -1;
            }
        }
        return reinterpret_cast<int (*)(const char*)>(state().unlink)(path);
    }
};

// A copy of the database file `from` at `to`, whole (pages still in its journal come along) and
// as a closed program leaves it: in WAL mode with no journal beside it.
inline void CopyDatabaseFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    ASSERT_EQ(sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_open_v2(to.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    ASSERT_NE(backup, nullptr) << sqlite3_errmsg(target);
    EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
    EXPECT_EQ(sqlite3_backup_finish(backup), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(target, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(target);
    sqlite3_close(source);
}

}  // namespace testsupport
