// The SQLite provider: sessions over pooled physical connections.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "database/sqlite/Sqlite.h"
#include "platform/ado/LruCache.h"
#include "platform/ado/PoolsBySetting.h"
#include "platform/ado/StatementShape.h"
#include "platform/os/System.h"
#include "platform/basic/Strings.h"

namespace sqlite {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kMaxIdlePerFile = 8;
constexpr size_t kMaxCachedStatements = 128;

// ---- registry of initializers and the setup hooks ----

struct Hooks {
    std::mutex mutex;
    std::vector<std::function<void(sqlite3*)>> initializers;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

using ado::StatementShape;
using ado::shapeOf;

// ---- physical connections ----

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalize>;

struct Physical {
    sqlite3* db = nullptr;
    std::string path;                  // the file, when it is one the pool hands out
    Clock::time_point deadline = Clock::time_point::max();
    bool timedOut = false;
    bool preparedTempObject = false;   // set by the authorizer while a statement is prepared
    bool preparedSchemaChange = false; // likewise, for statements that create, drop or alter
    bool tempDirty = false;            // a statement that creates temporary objects has run
    struct Cached {
        StatementPtr stmt;
        StatementShape shape;
        bool changesSchema = false;
    };
    // Statements kept prepared, by their text. Declared after `db`, so they are finalized
    // before the connection closes.
    ado::LruCache<Cached> cache{kMaxCachedStatements};
    dev_t device = 0;      // the file this connection has open
    ino_t inode = 0;
    int busyTimeoutMs = 30000;          // how long a statement waits for a lock another connection holds
    Clock::time_point busySince;        // when the current wait began
    sqlite3_vfs* vfs = nullptr;         // the file system layer of the connection, which also sleeps
    // The schema as this connection last saw it ("path#inode#version"); asked for again once
    // a statement changed the schema or found it changed.
    bool schemaKnown = false;
    std::string schemaKey;
    StatementPtr schemaVersion;         // PRAGMA schema_version
    StatementPtr realReader;            // how the backend reads a number literal

    ~Physical() {
        cache.clear();
        schemaVersion.reset();
        realReader.reset();
        if (db) sqlite3_close_v2(db);
    }
    void clearCache() { cache.clear(); }
};

// While it lives, a lock another connection holds is tried once and not waited for: for steps
// that can as well be done another time.
class NoWaiting {
public:
    explicit NoWaiting(Physical& physical) : physical_(physical), saved_(physical.busyTimeoutMs) {
        physical_.busyTimeoutMs = 0;
    }
    ~NoWaiting() { physical_.busyTimeoutMs = saved_; }
    NoWaiting(const NoWaiting&) = delete;
    NoWaiting& operator=(const NoWaiting&) = delete;

private:
    Physical& physical_;
    int saved_;
};

int progressCheck(void* p) {
    auto* physical = static_cast<Physical*>(p);
    if (physical->deadline != Clock::time_point::max() && Clock::now() > physical->deadline) {
        physical->timedOut = true;
        return 1;
    }
    return 0;
}

// Waiting for a lock another connection holds. The backend's own handler sleeps longer and
// longer (up to 100 ms), so a connection that has waited a while keeps losing the lock to
// those that just started asking; short sleeps of random length give every waiter about the
// same chance each time the lock comes free.
int waitWhileBusy(void* p, int count) {
    auto* physical = static_cast<Physical*>(p);
    Clock::time_point now = Clock::now();
    if (count == 0) physical->busySince = now;
    if (physical->busyTimeoutMs >= 0 &&
        now - physical->busySince >= std::chrono::milliseconds(physical->busyTimeoutMs))
        return 0;
    thread_local std::minstd_rand random(static_cast<unsigned>(::getpid()) * 7919u +
                                         static_cast<unsigned>(now.time_since_epoch().count()));
    const int microseconds = 100 + static_cast<int>(random() % 900);
    if (physical->vfs)
        physical->vfs->xSleep(physical->vfs, microseconds);
    else
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    return 1;
}

// Notes statements that create temporary objects, so that only a connection that ran one
// has to be cleared of them before it goes back to the pool, and statements that change the
// schema, after which the connection asks for the schema's version again.
int watchStatements(void* p, int action, const char*, const char*, const char* database, const char*) {
    auto* physical = static_cast<Physical*>(p);
    switch (action) {
    case SQLITE_CREATE_TEMP_TABLE: case SQLITE_CREATE_TEMP_VIEW: case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TRIGGER:
        physical->preparedTempObject = true;
        break;
    case SQLITE_CREATE_TABLE: case SQLITE_CREATE_VIEW: case SQLITE_CREATE_INDEX: case SQLITE_CREATE_TRIGGER:
        if (database && basic::EqualsNoCase(database, "temp")) physical->preparedTempObject = true;
        else physical->preparedSchemaChange = true;
        break;
    case SQLITE_DROP_TABLE: case SQLITE_DROP_VIEW: case SQLITE_DROP_INDEX: case SQLITE_DROP_TRIGGER:
    case SQLITE_ALTER_TABLE: case SQLITE_CREATE_VTABLE: case SQLITE_DROP_VTABLE:
        physical->preparedSchemaChange = true;
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

// Case-blind, trailing blanks ignored: how the program's text columns compare.
int fallbackSsci(void*, int n1, const void* p1, int n2, const void* p2) {
    return basic::CompareTextBlind(std::string_view(static_cast<const char*>(p1), static_cast<size_t>(n1)),
                                   std::string_view(static_cast<const char*>(p2), static_cast<size_t>(n2)));
}

void collationNeeded(void*, sqlite3* db, int, const char* name) {
    if (name && basic::EqualsNoCase(name, "SSCI"))
        sqlite3_create_collation(db, "SSCI", SQLITE_UTF8, nullptr, fallbackSsci);
}

// Why a step on the connection failed (`rc`, its result code), in the words the user is shown.
// Every connection asks for its file to read and write; where the file, or the file system it
// is on, allows no writing, SQLite opens it to read only. Then every write fails ("attempt to
// write a readonly database"), and on a read-only file system even reading fails, since the
// WAL journal's shared-memory file can be neither made nor opened there ("unable to open
// database file", which names no cause). Both are the one cause, said the same way whichever
// step meets it.
std::string failureText(sqlite3* db, int rc) {
    if (!db) return sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && sqlite3_db_readonly(db, "main") == 1)
        return "the database is read-only (its file, or the file system it is on, cannot be written)";
    return sqlite3_errmsg(db);
}

[[noreturn]] void openFailed(const std::string& path, sqlite3* db, int rc) {
    ado::raiseProviderError(ado::provider::ConnectionFailed,
                            "Cannot open the database \"" + path + "\": " + failureText(db, rc) + ".");
}

void execSimple(sqlite3* db, const char* sql, const std::string& path) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) openFailed(path, db, rc);
}

// Opens a connection on a file that exists; nothing is written to the file (the journal mode
// is set once the file is known to be the program's own, see checkDatabase).
std::unique_ptr<Physical> openPhysical(const std::string& path, bool create = false) {
    auto physical = std::make_unique<Physical>();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &physical->db, flags, nullptr);
    if (rc != SQLITE_OK) openFailed(path, physical->db, rc);
    sqlite3* db = physical->db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &physical->vfs);
    sqlite3_busy_handler(db, waitWhileBusy, physical.get());
    execSimple(db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", path);
    sqlite3_collation_needed(db, nullptr, collationNeeded);
    std::vector<std::function<void(sqlite3*)>> initializers;
    {
        std::lock_guard lock(hooks().mutex);
        initializers = hooks().initializers;
    }
    for (auto& init : initializers) init(db);
    sqlite3_progress_handler(db, 1000, progressCheck, physical.get());
    sqlite3_set_authorizer(db, watchStatements, physical.get());
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        physical->device = st.st_dev;
        physical->inode = st.st_ino;
    }
    return physical;
}

// ---- the pool of one file ----

struct Pool {
    std::string path;
    std::mutex mutex;
    bool checked = false;   // created or version-checked in this run
    std::vector<std::unique_ptr<Physical>> idle;
    // The connection that found the file to hold a database (holdsDatabase), kept for the first
    // opening to check and use: every new connection reads the whole schema once.
    std::unique_ptr<Physical> looked;
};

class SqliteSession;

struct Pools {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Pool>> byPath;
};

Pools& pools() {
    static Pools p;
    return p;
}

std::shared_ptr<Pool> poolFor(const std::string& path) {
    auto& ps = pools();
    std::lock_guard lock(ps.mutex);
    auto& slot = ps.byPath[path];
    if (!slot) {
        slot = std::make_shared<Pool>();
        slot->path = path;
    }
    return slot;
}

// ---- the session ----

class SqliteSession final : public ado::Session {
public:
    SqliteSession(std::shared_ptr<Pool> pool, std::unique_ptr<Physical> physical)
        : pool_(std::move(pool)), physical_(std::move(physical)) {
        setTimeout(30);
    }
    ~SqliteSession() override {
        if (!physical_) return;
        if (!pool_ || !reset()) return;  // a connection that cannot be cleaned is closed
        std::lock_guard lock(pool_->mutex);
        if (pool_->idle.size() < kMaxIdlePerFile) pool_->idle.push_back(std::move(physical_));
    }

    std::unique_ptr<Physical> release() { return std::move(physical_); }
    sqlite3* handle() const { return physical_->db; }
    Physical& physical() { return *physical_; }

    std::string backend() const override { return "sqlite"; }

    ado::Outcome executeNative(std::string_view sql, const std::vector<basic::Variant>& parameters) override {
        ado::refuseNulCharacter(sql, parameters);
        return run(sql, parameters, nullptr);
    }
    ado::Outcome executeWritten(std::string_view sql, const std::vector<basic::Variant>& parameters,
                                const std::string& schemaKey) override {
        ado::refuseNulCharacter(sql, parameters);
        return run(sql, parameters, &schemaKey);
    }

    void begin() override { run("BEGIN IMMEDIATE"); }
    // The write lock tried once: the busy handler gives up at its first call.
    bool beginIfFree() override {
        NoWaiting once(*physical_);
        try {
            run("BEGIN IMMEDIATE");
        } catch (const basic::Error& e) {
            if (e.number() == basic::err::TimeoutExpired && !inTransaction()) return false;
            throw;
        }
        return true;
    }
    void commit() override { run("COMMIT"); }
    void rollback() override {
        if (!sqlite3_get_autocommit(physical_->db)) run("ROLLBACK");
    }
    bool inTransaction() const override { return !sqlite3_get_autocommit(physical_->db); }

    basic::Variant identity() const override { return identity_; }
    void setIdentity(const basic::Variant& id) override { identity_ = id; }

    void setTimeout(int seconds) override {
        timeout_ = seconds;
        physical_->busyTimeoutMs = seconds > 0 ? (seconds > INT_MAX / 1000 ? INT_MAX : seconds * 1000) : -1;
    }

    std::string schemaKey() override {
        if (!pool_) return {};
        Physical& p = *physical_;
        if (p.schemaKnown) return p.schemaKey;
        sqlite3* db = p.db;
        if (!p.schemaVersion) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v3(db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
                fail(sqlite3_errcode(db));
            p.schemaVersion.reset(stmt);
        }
        sqlite3_stmt* stmt = p.schemaVersion.get();
        int rc = sqlite3_step(stmt);
        int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_reset(stmt);
        if (rc != SQLITE_ROW) fail(rc);
        p.schemaKey = pool_->path + "#" + std::to_string(static_cast<unsigned long long>(p.inode)) + "#" +
                      std::to_string(version);
        p.schemaKnown = true;
        return p.schemaKey;
    }

    // An integer that fits 32 bits is bound as one; any other number is read by SQLite itself
    // (CAST of the text to REAL reads it as a literal is read), so it binds to the very value
    // the literal would have been.
    std::optional<basic::Variant> numberLiteral(std::string_view text) override {
        if (text.find_first_of(".eE") == std::string_view::npos) {
            int64_t whole = 0;
            const char* first = text.data();
            const char* last = text.data() + text.size();
            auto [end, ec] = std::from_chars(first, last, whole);
            if (ec != std::errc() || end != last || whole < INT32_MIN || whole > INT32_MAX) return std::nullopt;
            return basic::Variant(static_cast<int32_t>(whole));
        }
        Physical& p = *physical_;
        if (!p.realReader) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v3(p.db, "SELECT CAST(?1 AS REAL)", -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
                return std::nullopt;
            p.realReader.reset(stmt);
        }
        sqlite3_stmt* stmt = p.realReader.get();
        sqlite3_bind_text(stmt, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        std::optional<basic::Variant> value;
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_FLOAT)
            value = basic::Variant(sqlite3_column_double(stmt, 0));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return value;
    }

    std::vector<std::string> primaryKey(const std::string& table) override {
        ado::Outcome o = executeNative("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk",
                                       {basic::Variant(table)});
        std::vector<std::string> key;
        if (!o.results.empty())
            for (const auto& row : o.results.front().rows) key.push_back(row[0].toString());
        return key;
    }

private:
    ado::Outcome run(std::string_view sql, const std::vector<basic::Variant>& parameters, const std::string* writtenFor);
    void run(const char* sql) { executeNative(sql, {}); }
    // Back to a clean state for the next user of the connection.
    bool reset() {
        sqlite3* db = physical_->db;
        physical_->deadline = Clock::time_point::max();
        if (!sqlite3_get_autocommit(db) && sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        if (!physical_->tempDirty) return true;
        physical_->tempDirty = false;
        physical_->schemaKnown = false;
        sqlite3_stmt* stmt = nullptr;
        std::vector<std::string> temps;
        if (sqlite3_prepare_v2(db, "SELECT name FROM temp.sqlite_master WHERE type = 'table'", -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            temps.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        for (const auto& t : temps) {
            std::string drop = "DROP TABLE temp.\"";
            for (char c : t) drop += c == '"' ? std::string("\"\"") : std::string(1, c);
            drop += "\"";
            if (sqlite3_exec(db, drop.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        }
        if (!temps.empty()) physical_->clearCache();
        return true;
    }

    [[noreturn]] void fail(int rc) {
        sqlite3* db = physical_->db;
        int primary = rc & 0xff;
        if ((primary == SQLITE_INTERRUPT && physical_->timedOut) || primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            basic::Raise(basic::err::TimeoutExpired, ado::ProviderSource, "Timeout expired");
        ado::raiseProviderError(primary == SQLITE_CONSTRAINT ? ado::provider::IntegrityViolation
                                                             : ado::provider::CommandFailed,
                                failureText(db, rc));
    }

    void bind(sqlite3_stmt* stmt, int index, const basic::Variant& v) {
        int rc = SQLITE_OK;
        switch (v.varType()) {
        case basic::vbEmpty: case basic::vbNull: case basic::vbError:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case basic::vbBoolean:
            rc = sqlite3_bind_int(stmt, index, v.toBoolean() ? 1 : 0);
            break;
        case basic::vbInteger: case basic::vbLong: case basic::vbByte:
            rc = sqlite3_bind_int64(stmt, index, v.toLong());
            break;
        case basic::vbDouble: case basic::vbSingle:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case basic::vbCurrency:
            rc = sqlite3_bind_double(stmt, index, static_cast<double>(v.toCurrency().raw()) / basic::Currency::Scale);
            break;
        case basic::vbDate: {
            std::string text = dateText(v.toDate());
            rc = sqlite3_bind_text(stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case basic::vbString: {
            const auto& s = std::get<std::string>(v.storage());
            rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            ado::raiseProviderError(ado::provider::CommandFailed,
                                    "A parameter of type " + v.typeName() + " cannot be sent to the database.");
        }
        if (rc != SQLITE_OK) fail(rc);
    }

    enum class Reader { Int32, Int16, Byte, Int64, Bool, Money, Date, Real, Text, Any };

    // Values are read through the column's value object: one call to the backend to find the
    // value, then plain reads of it (the connection serves one thread at a time).
    static std::string_view textOf(sqlite3_value* v) {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
    }

    static void readAny(ado::Rows::Writer& out, sqlite3_value* v, size_t c, int storage) {
        switch (storage) {
        case SQLITE_NULL: out.setNull(c); break;
        case SQLITE_INTEGER: out.setInt64(c, sqlite3_value_int64(v)); break;
        case SQLITE_FLOAT: out.setDouble(c, sqlite3_value_double(v)); break;
        default: out.setText(c, textOf(v)); break;
        }
    }

    // One value of the current row, as the column's declared type reads it.
    static void readValue(ado::Rows::Writer& out, sqlite3_value* v, size_t c, Reader reader) {
        const int storage = sqlite3_value_type(v);
        if (storage == SQLITE_NULL) return out.setNull(c);
        switch (reader) {
        case Reader::Int32: case Reader::Int64:
            if (storage == SQLITE_INTEGER) return out.setInt64(c, sqlite3_value_int64(v));
            break;
        case Reader::Int16:
            if (storage == SQLITE_INTEGER) {
                int64_t n = sqlite3_value_int64(v);
                if (n >= INT16_MIN && n <= INT16_MAX) return out.setInt16(c, static_cast<int16_t>(n));
                return out.setInt64(c, n);
            }
            break;
        case Reader::Byte:
            if (storage == SQLITE_INTEGER) {
                int64_t n = sqlite3_value_int64(v);
                if (n >= 0 && n <= 255) return out.setByte(c, static_cast<uint8_t>(n));
                return out.setInt64(c, n);
            }
            break;
        case Reader::Bool:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return out.setBool(c, sqlite3_value_double(v) != 0);
            break;
        case Reader::Money:
            if (storage == SQLITE_INTEGER) return out.set(c, moneyValue(static_cast<int64_t>(sqlite3_value_int64(v))));
            if (storage == SQLITE_FLOAT) {
                basic::Variant money = moneyValue(sqlite3_value_double(v));
                if (money.varType() == basic::vbCurrency) return out.setCurrency(c, money.toCurrency());
                return out.set(c, money);
            }
            break;
        case Reader::Date:
            if (storage == SQLITE_TEXT) {
                std::string_view text = textOf(v);
                if (auto d = parseDateText(text)) return out.setDate(c, *d);
                return out.setText(c, text);
            }
            // A number in a date column counts days from 1 Jan 1900, as the server reads it.
            return out.setDate(c, basic::Date(sqlite3_value_double(v) + 2));
        case Reader::Real:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return out.setDouble(c, sqlite3_value_double(v));
            break;
        case Reader::Text: return out.setText(c, textOf(v));
        case Reader::Any: break;
        }
        readAny(out, v, c, storage);
    }

    static Reader readerFor(ado::DataType type) {
        switch (type) {
        case ado::adInteger: return Reader::Int32;
        case ado::adSmallInt: return Reader::Int16;
        case ado::adTinyInt: return Reader::Byte;
        case ado::adBigInt: return Reader::Int64;
        case ado::adBoolean: return Reader::Bool;
        case ado::adCurrency: return Reader::Money;
        case ado::adDate: return Reader::Date;
        case ado::adDouble: return Reader::Real;
        case ado::adChar: case ado::adVarChar: case ado::adLongVarChar: return Reader::Text;
        default: return Reader::Any;
        }
    }

    std::shared_ptr<Pool> pool_;
    std::unique_ptr<Physical> physical_;
    basic::Variant identity_ = basic::Variant::Null();
    int timeout_ = 30;
};

// Statements are prepared with the legacy interface, which reports a schema changed under a
// prepared statement (SQLITE_SCHEMA) before the statement does anything, instead of quietly
// preparing it again: a statement written for the old schema can then be written again
// (executeWritten). Its errors come with their detailed code from sqlite3_reset.
ado::Outcome SqliteSession::run(std::string_view sql, const std::vector<basic::Variant>& parameters,
                                const std::string* writtenFor) {
    constexpr int kMaxSchemaRetries = 50;
    sqlite3* db = physical_->db;
    ado::Outcome outcome;
    size_t nextParameter = 0;
    bool ranOne = false;
    physical_->timedOut = false;
    physical_->deadline = timeout_ > 0 ? Clock::now() + std::chrono::seconds(timeout_) : Clock::time_point::max();
    struct DeadlineReset {
        Physical* p;
        ~DeadlineReset() { p->deadline = Clock::time_point::max(); }
    } deadlineReset{physical_.get()};

    // Prepares the statement that starts at `from`; sets `tail` past it.
    auto prepare = [&](const char* from, const char*& tail) {
        sqlite3_stmt* stmt = nullptr;
        physical_->preparedTempObject = false;
        physical_->preparedSchemaChange = false;
        int rc = sqlite3_prepare(db, from, static_cast<int>(sql.data() + sql.size() - from), &stmt, &tail);
        if (rc != SQLITE_OK) fail(rc);
        if (!tail) tail = sql.data() + sql.size();
        return stmt;
    };

    Physical::Cached* cached = physical_->cache.find(sql);
    const char* cursor = sql.data();
    const char* end = sql.data() + sql.size();
    bool single = cached != nullptr;
    while (single || cursor < end) {
        sqlite3_stmt* stmt = nullptr;
        StatementShape shape;
        bool fromCache = false;
        bool changesSchema = false;
        const char* statementStart = cursor;
        if (single) {
            stmt = cached->stmt.get();
            shape = cached->shape;
            changesSchema = cached->changesSchema;
            fromCache = true;
            cursor = end;
            single = false;
        } else {
            const char* tail = nullptr;
            stmt = prepare(cursor, tail);
            cursor = tail;
            if (!stmt) continue;  // blanks or a comment
            shape = shapeOf(std::string_view(statementStart, static_cast<size_t>(cursor - statementStart)));
            bool makesTemp = physical_->preparedTempObject;
            if (makesTemp) physical_->tempDirty = true;
            changesSchema = physical_->preparedSchemaChange;
            // A text that is one statement is kept prepared on this connection.
            bool restBlank = std::all_of(cursor, end, [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == ';'; });
            if (statementStart == sql.data() && restBlank && !makesTemp) {
                physical_->cache.insert(std::string(sql), Physical::Cached{StatementPtr(stmt), shape, changesSchema});
                fromCache = true;
                cursor = end;
            }
        }
        struct StatementGuard {
            sqlite3_stmt* stmt;
            bool keep;
            ~StatementGuard() {
                if (keep) {
                    sqlite3_reset(stmt);
                    sqlite3_clear_bindings(stmt);
                } else {
                    sqlite3_finalize(stmt);
                }
            }
        } guard{stmt, fromCache};
        // A statement that creates, drops or alters changes the schema this connection knows.
        struct SchemaWatch {
            Physical& physical;
            bool changes;
            ~SchemaWatch() {
                if (changes) physical.schemaKnown = false;
            }
        } schemaWatch{*physical_, changesSchema};

        sqlite3_int64 rowidBefore = sqlite3_last_insert_rowid(db);
        const size_t firstParameter = nextParameter;
        int rc = SQLITE_OK;
        for (int attempt = 0;; ++attempt) {
            nextParameter = firstParameter;
            int count = sqlite3_bind_parameter_count(stmt);
            for (int i = 1; i <= count; ++i) {
                if (nextParameter < parameters.size())
                    bind(stmt, i, parameters[nextParameter++]);
                else
                    sqlite3_bind_null(stmt, i);
            }
            rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) rc = sqlite3_reset(stmt);
            if ((rc & 0xff) != SQLITE_SCHEMA || attempt == kMaxSchemaRetries) break;
            // The schema changed since the statement was prepared (another connection's doing);
            // nothing has run. A statement written for the old schema is handed back to be
            // written again; any other is prepared again.
            physical_->schemaKnown = false;
            const char* from = fromCache ? sql.data() : statementStart;
            const char* tail = nullptr;
            if (writtenFor && !ranOne && schemaKey() != *writtenFor) {
                if (fromCache) {
                    guard.keep = false;
                    guard.stmt = nullptr;
                    physical_->cache.erase(sql);
                }
                ado::raiseProviderError(ado::provider::SchemaChanged,
                                        "The schema of the database changed before the statement ran.");
            }
            sqlite3_stmt* fresh = prepare(from, tail);
            if (fromCache) {
                guard.stmt = nullptr;
                physical_->cache.erase(sql);
                Physical::Cached& entry =
                    physical_->cache.insert(std::string(sql), Physical::Cached{StatementPtr(fresh), shape, changesSchema});
                guard.stmt = entry.stmt.get();
                guard.keep = true;
            } else {
                sqlite3_finalize(guard.stmt);
                guard.stmt = fresh;
            }
            stmt = fresh;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(rc);
        ranOne = true;

        int columns = sqlite3_column_count(stmt);
        if (columns > 0) {
            ado::ResultSet result;
            result.columns.resize(static_cast<size_t>(columns));
            result.rows.setWidth(static_cast<size_t>(columns));
            std::vector<Reader> readers(static_cast<size_t>(columns));
            std::vector<bool> undeclared(static_cast<size_t>(columns), false);
            for (int c = 0; c < columns; ++c) {
                auto& info = result.columns[static_cast<size_t>(c)];
                const char* name = sqlite3_column_name(stmt, c);
                info.name = name ? name : "";
                const char* declared = sqlite3_column_decltype(stmt, c);
                if (declared) {
                    info.type = typeOfDeclared(declared, &info.definedSize);
                } else {
                    undeclared[static_cast<size_t>(c)] = true;
                }
                readers[static_cast<size_t>(c)] = readerFor(info.type);
                if (!shape.derivedRows) {
                    const char* table = sqlite3_column_table_name(stmt, c);
                    const char* origin = sqlite3_column_origin_name(stmt, c);
                    if (table && origin) {
                        info.baseTable = table;
                        info.baseColumn = origin;
                    }
                }
            }
            while (rc == SQLITE_ROW) {
                ado::Rows::Writer row = result.rows.appendRow();
                for (int c = 0; c < columns; ++c)
                    readValue(row, sqlite3_column_value(stmt, c), static_cast<size_t>(c), readers[static_cast<size_t>(c)]);
                rc = sqlite3_step(stmt);
            }
            if (rc != SQLITE_DONE) fail(sqlite3_reset(stmt));
            // An expression's type comes from its first value.
            for (int c = 0; c < columns; ++c) {
                if (!undeclared[static_cast<size_t>(c)]) continue;
                for (size_t r = 0; r < result.rows.size(); ++r) {
                    basic::VarType t = result.rows.varType(r, static_cast<size_t>(c));
                    if (t == basic::vbNull) continue;
                    auto& info = result.columns[static_cast<size_t>(c)];
                    info.type = t == basic::vbString ? ado::adVarChar : t == basic::vbDouble ? ado::adDouble : ado::adInteger;
                    break;
                }
            }
            if (shape.dml && !sqlite3_stmt_readonly(stmt)) outcome.rowsAffected = static_cast<long>(sqlite3_changes(db));
            outcome.results.push_back(std::move(result));
        } else {
            if (shape.dml && !sqlite3_stmt_readonly(stmt)) outcome.rowsAffected = static_cast<long>(sqlite3_changes(db));
        }
        sqlite3_int64 rowidAfter = sqlite3_last_insert_rowid(db);
        if ((shape.insert && sqlite3_changes(db) > 0) || rowidAfter != rowidBefore)
            identity_ = basic::Variant(static_cast<int64_t>(rowidAfter));
    }
    return outcome;
}

// ---- opening, creating and checking files ----

std::string expandHome(const std::string& path) {
    if (path.size() >= 2 && path[0] == '~' && path[1] == '/') {
        const char* home = std::getenv("HOME");
        if (home && *home) return std::string(home) + path.substr(1);
    }
    return path;
}

void removeDatabaseFiles(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
}

// The test hook of creation: with LEDGRA_TEST_STOP_AT naming one of the points below, the
// process stops itself (SIGSTOP) there, so a test can kill it at that very point.
//   lock    about to take the creation lock
//   temp    the new file exists under its temporary name, still empty
//   schema  the schema is in, the administrator not yet
//   admin   the administrator is in, nothing committed
//   built   the new file is complete under its temporary name, not yet in place
void testStopPoint(const char* point) {
    const char* at = std::getenv("LEDGRA_TEST_STOP_AT");
    if (at && std::strcmp(at, point) == 0) ::raise(SIGSTOP);
}

// What a path holds: nothing, an empty file (0 bytes and no journal with content, as an
// interrupted creation or a `touch` leaves it), or something to open.
enum class FileState { Missing, Empty, Present };

FileState fileState(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? FileState::Missing : FileState::Present;
    if (!S_ISREG(st.st_mode) || st.st_size > 0) return FileState::Present;
    // A database in WAL mode may have all its pages in the journal until a checkpoint.
    struct stat wal {};
    if (::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) return FileState::Present;
    return FileState::Empty;
}

// A database with no tables, views or triggers at all holds nothing that could be lost.
bool holdsNoObjects(Physical& physical) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(physical.db, "SELECT COUNT(*) FROM sqlite_master", -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        ado::raiseProviderError(ado::provider::ConnectionFailed, "Cannot open the database: " + failureText(physical.db, rc) + ".");
    rc = sqlite3_step(stmt);
    bool none = rc == SQLITE_ROW && sqlite3_column_int64(stmt, 0) == 0;
    std::string why = rc == SQLITE_ROW ? std::string() : failureText(physical.db, rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) ado::raiseProviderError(ado::provider::ConnectionFailed, "Cannot open the database: " + why + ".");
    return none;
}

[[noreturn]] void noDatabase(const std::string& path) {
    ado::raiseProviderError(ado::provider::ConnectionFailed, "There is no database at \"" + path + "\".");
}

void syncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Serialises the creation of databases in one folder among all processes: the lock is
// taken on the folder itself, and the system lets go of it when the process ends, however
// it ends.
class CreationLock {
public:
    explicit CreationLock(const fs::path& folder) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) failed(folder);
        while (::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) failed(folder);
    }
    ~CreationLock() { ::close(fd_); }
    CreationLock(const CreationLock&) = delete;
    CreationLock& operator=(const CreationLock&) = delete;

private:
    [[noreturn]] void failed(const fs::path& folder) {
        std::string why = std::strerror(errno);
        if (fd_ >= 0) ::close(fd_);
        ado::raiseProviderError(ado::provider::ConnectionFailed,
                                "Cannot create a database in \"" + folder.string() + "\": " + why + ".");
    }
    int fd_ = -1;
};

// Files that interrupted creations left in `folder` for `name` (only called under the lock).
void removeInterruptedCreations(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    const std::string prefix = "." + name + ".new-";
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string file = entry.path().filename().string();
        if (file.rfind(prefix, 0) == 0) fs::remove(entry.path(), ec);
    }
}

void checkDatabase(const std::string& path, std::unique_ptr<Physical>& physical);

// Makes the database at `path`, all or nothing: it is built under a temporary name in the
// same folder and renamed into place once the schema and the administrator are in, so no one
// ever opens a half-made database, and a process killed on the way leaves the path as it
// was. Creators of one folder take turns; one that finds the database made meanwhile opens
// it instead (or, with `mustBeNew`, refuses).
std::unique_ptr<Physical> createFile(const std::string& path, const std::string& adminLogin, bool mustBeNew) {
    const DatabaseSetup setup = databaseSetup();
    const fs::path file(path);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        ado::raiseProviderError(ado::provider::ConnectionFailed,
                                "Cannot create the folder \"" + folder.string() + "\": " + ec.message() + ".");
    testStopPoint("lock");
    CreationLock lock(folder);
    if (fileState(path) == FileState::Present) {
        auto physical = openPhysical(path);
        if (!setup.readVersion || !holdsNoObjects(*physical)) {
            if (mustBeNew)
                basic::Raise(ado::provider::ConnectionFailed, "Ledgra database",
                             "The database \"" + path + "\" exists already.");
            checkDatabase(path, physical);
            return physical;
        }
    }
    removeInterruptedCreations(folder, file.filename().string());
    const std::string temp = (folder / ("." + file.filename().string() + ".new-" + std::to_string(::getpid()))).string();
    try {
        auto physical = openPhysical(temp, true);
        testStopPoint("temp");
        {
            SqliteSession session(nullptr, std::move(physical));
            session.setTimeout(0);
            session.begin();
            if (setup.create) setup.create(session);
            testStopPoint("schema");
            if (setup.enrollAdministrator)
                setup.enrollAdministrator(session, adminLogin.empty() ? currentLogin() : adminLogin);
            testStopPoint("admin");
            session.commit();
            physical = session.release();
        }
        // WAL is kept in the file; closing the only connection leaves no journal beside it.
        execSimple(physical->db, "PRAGMA journal_mode=WAL", temp);
        physical.reset();
        syncPath(temp, O_RDONLY);
        testStopPoint("built");
        // Journals beside an empty or missing file belong to no database.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            ado::raiseProviderError(ado::provider::ConnectionFailed,
                                    "Cannot create the database \"" + path + "\": " + std::strerror(errno) + ".");
        syncPath(folder.string(), O_RDONLY | O_DIRECTORY);
    } catch (...) {
        removeDatabaseFiles(temp);
        throw;
    }
    return openPhysical(path);
}

// A file that exists is the program's own database: refused when it is another program's
// (tables but no schema version) or newer than this program; upgraded when older.
void checkDatabase(const std::string& path, std::unique_ptr<Physical>& physical) {
    const DatabaseSetup setup = databaseSetup();
    if (!setup.readVersion) return;
    SqliteSession session(nullptr, std::move(physical));
    struct Back {
        SqliteSession& s;
        std::unique_ptr<Physical>& p;
        ~Back() { p = s.release(); }
    } back{session, physical};
    auto refuseNewer = [&](int version) {
        basic::Raise(ado::provider::ConnectionFailed, "Ledgra database",
                     "The database \"" + path + "\" has schema version " + std::to_string(version) +
                         ", newer than version " + std::to_string(setup.currentVersion) +
                         " that this program knows. Use a newer Ledgra with it.");
    };
    int version = setup.readVersion(session);
    if (version <= 0)
        basic::Raise(ado::provider::ConnectionFailed, "Ledgra database",
                     "The file \"" + path + "\" is a database of another program (it has tables but no Ledgra "
                     "schema version). Ledgra does not change it; give the connection of a Ledgra database.");
    if (version > setup.currentVersion) refuseNewer(version);
    if (version < setup.currentVersion) {
        if (!setup.upgrade)
            basic::Raise(ado::provider::ConnectionFailed, "Ledgra database",
                         "The database \"" + path + "\" has schema version " + std::to_string(version) +
                             " and this program cannot upgrade it to version " + std::to_string(setup.currentVersion) + ".");
        session.setTimeout(0);
        ado::InTransaction(session, [&] {
            // Another program may have upgraded the file while this one waited for the lock.
            version = setup.readVersion(session);
            if (version > setup.currentVersion) refuseNewer(version);
            if (version < setup.currentVersion) setup.upgrade(session, version);
        });
    }
    // Several programs share the file: readers never wait for a writer in WAL mode. A file
    // made by this program is in WAL mode already; one copied or converted elsewhere is put
    // back (the mode needs a moment alone with the file, so a busy file keeps its mode).
    // Neither step waits for another program: what it cannot do at once is left to a later
    // opening, and the caller's own statements start at once.
    NoWaiting once(back.s.physical());
    sqlite3* db = back.s.handle();
    sqlite3_stmt* stmt = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        wal = basic::EqualsNoCase(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    if (!wal) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (setup.opened) {
        try {
            ado::InTransactionIfFree(back.s, [&] { setup.opened(back.s); });
        } catch (const basic::Error&) {
            // Tidying can wait for the next opening.
        }
    }
}

class SqliteProvider final : public ado::Provider {
public:
    std::unique_ptr<ado::Session> open(const std::string& connectionString) override {
        auto pool = poolOf(connectionString);
        std::unique_lock lock(pool->mutex);
        if (!pool->idle.empty()) {
            // A file removed or replaced meanwhile: its idle connections would write to the
            // old file, so they go, and the new file is checked afresh.
            struct stat st {};
            const Physical& sample = *pool->idle.back();
            if (::stat(pool->path.c_str(), &st) != 0 || st.st_dev != sample.device || st.st_ino != sample.inode) {
                pool->idle.clear();
                pool->checked = false;
            }
        }
        if (!pool->idle.empty()) {
            auto physical = std::move(pool->idle.back());
            pool->idle.pop_back();
            lock.unlock();
            return std::make_unique<SqliteSession>(pool, std::move(physical));
        }
        std::unique_ptr<Physical> physical = pool->checked ? openPhysical(pool->path) : openChecked(*pool);
        pool->checked = true;
        lock.unlock();
        return std::make_unique<SqliteSession>(pool, std::move(physical));
    }

    void createDatabase(const std::string& connectionString, const std::string& adminLogin) override {
        sqlite::createDatabase(connectionString, adminLogin);
    }
    bool holdsDatabase(const std::string& connectionString) override { return sqlite::holdsDatabase(connectionString); }
    std::string describe(const std::string& connectionString) override { return pathOf(connectionString); }

private:
    // The first connection of a run to a file: a missing or empty one is created where the
    // program's setting allows it (its default location), else it is a failed connection; an
    // existing one is checked.
    static std::unique_ptr<Physical> openChecked(Pool& pool) {
        const DatabaseSetup setup = databaseSetup();
        const std::string& path = pool.path;
        std::unique_ptr<Physical> looked = std::move(pool.looked);
        if (fileState(path) == FileState::Present) {
            struct stat st {};
            const bool same = looked && ::stat(path.c_str(), &st) == 0 && st.st_dev == looked->device &&
                              st.st_ino == looked->inode;
            auto physical = same ? std::move(looked) : openPhysical(path);
            if (!setup.readVersion || !holdsNoObjects(*physical)) {
                checkDatabase(path, physical);
                return physical;
            }
        }
        if (!setup.createdOnFirstUse || !setup.createdOnFirstUse(path)) noDatabase(path);
        return createFile(path, "", false);
    }

private:
    std::shared_ptr<Pool> poolOf(const std::string& connectionString) {
        return pools_.get(connectionString, [](const std::string& setting) { return poolFor(pathOf(setting)); });
    }
    ado::PoolsBySetting<Pool> pools_;
};

}  // namespace

void registerProvider() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto provider = std::make_shared<SqliteProvider>();
        ado::registerProvider("sqlite", provider);
        ado::registerProvider("", provider);
    });
}

std::string pathOf(const std::string& connectionString) {
    std::string text = basic::Trim(connectionString);
    if (text.size() >= 7 && basic::EqualsNoCase(text.substr(0, 7), "sqlite:")) {
        text = text.substr(7);
        if (text.rfind("//", 0) == 0) text = text.substr(2);  // sqlite:///abs/path
    } else if (text.find('=') != std::string::npos) {
        // The setting itself is not repeated: a string of another kind may hold a credential.
        ado::raiseProviderError(ado::provider::ConnectionFailed,
                                "The connection setting is not a SQLite connection: give sqlite:<file> or a file path.");
    }
    if (text.empty()) ado::raiseProviderError(ado::provider::ConnectionFailed, "No database file was given.");
    text = expandHome(text);
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(text), ec);
    return ec ? text : absolute.lexically_normal().string();
}

void addConnectionInitializer(std::function<void(sqlite3*)> initializer) {
    std::lock_guard lock(hooks().mutex);
    hooks().initializers.push_back(std::move(initializer));
}

void createDatabase(const std::string& connectionString, const std::string& adminLogin) {
    auto pool = poolFor(pathOf(connectionString));
    std::lock_guard lock(pool->mutex);
    auto physical = createFile(pool->path, adminLogin, true);
    pool->checked = true;
    pool->idle.clear();   // connections to an empty file that was there before
    pool->idle.push_back(std::move(physical));
}

bool holdsDatabase(const std::string& connectionString) {
    auto pool = poolFor(pathOf(connectionString));
    if (fileState(pool->path) != FileState::Present) return false;
    if (!databaseSetup().readVersion) return true;
    auto physical = openPhysical(pool->path);
    const bool holds = !holdsNoObjects(*physical);
    std::lock_guard lock(pool->mutex);
    if (holds && !pool->checked) pool->looked = std::move(physical);
    return holds;
}

std::string currentLogin() { return os::CurrentLoginKey(); }

size_t idleConnections(const std::string& connectionString) {
    auto pool = poolFor(pathOf(connectionString));
    std::lock_guard lock(pool->mutex);
    return pool->idle.size();
}

}  // namespace sqlite
