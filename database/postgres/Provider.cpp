// The PostgreSQL provider: sessions over pooled libpq connections.

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "database/postgres/LibPq.h"
#include "database/postgres/Postgres.h"
#include "platform/ado/PoolsBySetting.h"
#include "platform/ado/StatementShape.h"
#include "platform/basic/Date.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/os/System.h"

namespace postgres {
namespace {

using libpq::pq;

constexpr size_t kMaxIdlePerDatabase = 8;

// Serialises the schema's first-use steps among every program on the server.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7437017)";
// Taken by every transaction the program begins: one writing transaction at a time.
constexpr const char* kWriterLock = "SELECT pg_advisory_xact_lock(7437018)";
constexpr const char* kWriterLockIfFree = "SELECT pg_try_advisory_xact_lock(7437018)";

// Type OIDs of the server's built-in types (pg_type.h; fixed for every server).
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184,
              kNumeric = 1700, kName = 19;

struct ResultFree {
    void operator()(PGresult* r) const { pq().PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// ---- the connection setting ----

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && basic::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

struct Setting {
    std::string conninfo;
    std::string where;    // for messages
};

Setting readSetting(const std::string& connectionString) {
    std::string text = basic::Trim(connectionString);
    Setting s;
    if (startsWithNoCase(text, "postgresql://") || startsWithNoCase(text, "postgres://")) {
        s.conninfo = text;
    } else if (startsWithNoCase(text, "postgresql:")) {
        s.conninfo = text.substr(11);
    } else if (startsWithNoCase(text, "postgres:")) {
        s.conninfo = text.substr(9);
    } else {
        ado::raiseProviderError(ado::provider::ConnectionFailed,
                                "The connection setting is not a PostgreSQL connection: give postgresql://host/database "
                                "or postgres:host=… dbname=….");
    }
    char* error = nullptr;
    PQconninfoOption* options = pq().PQconninfoParse(s.conninfo.c_str(), &error);
    if (!options) {
        // libpq's message may quote the setting; it is not repeated.
        if (error) pq().PQfreemem(error);
        ado::raiseProviderError(ado::provider::ConnectionFailed,
                                "The PostgreSQL connection setting cannot be read: give postgresql://host/database or "
                                "postgres:host=… dbname=… (keywords separated by blanks).");
    }
    std::string host, port, dbname, user;
    bool password = false;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        std::string_view k = o->keyword;
        // The client key's passphrase is as much a secret as the password.
        if ((k == "password" || k == "sslpassword") && *o->val) password = true;
        else if (k == "host" || k == "hostaddr") { if (host.empty()) host = o->val; }
        else if (k == "port") port = o->val;
        else if (k == "dbname") dbname = o->val;
        else if (k == "user") user = o->val;
    }
    pq().PQconninfoFree(options);
    if (password)
        ado::raiseProviderError(ado::provider::ConnectionFailed,
                                "The connection setting holds a password, which would be kept in plain text. Give the "
                                "setting without it and keep the password in the password file (~/.pgpass), or use "
                                "peer authentication.");
    s.where = "database " + (dbname.empty() ? std::string("(default)") : dbname) + " on server " +
              (host.empty() ? std::string("(local)") : host) + (port.empty() ? "" : ":" + port);
    return s;
}

// ---- the physical connections ----

struct ConnFree {
    void operator()(PGconn* c) const { pq().PQfinish(c); }
};

struct Physical {
    std::unique_ptr<PGconn, ConnFree> conn;
    int timeout = -1;            // the time-out the server has; -1 unknown
    bool settingsChanged = false;   // SET or temporary objects: DISCARD ALL before reuse
    std::string serverKey;       // server, database and its OID
    // What the catalogue said, valid while no DDL ran since (ddlGeneration): the tables of
    // result columns (their names and column names by number), and the identity column of
    // each table a native INSERT named ("" when it has none).
    std::unordered_map<Oid, std::pair<std::string, std::vector<std::string>>> tables;
    std::unordered_map<std::string, std::string> identityColumns;
    uint64_t catalogueGeneration = 0;
};

[[noreturn]] void connectionFailed(const Setting& s, PGconn* conn) {
    std::string why = conn ? pq().PQerrorMessage(conn) : "out of memory";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    ado::raiseProviderError(ado::provider::ConnectionFailed, "Cannot open the " + s.where + ": " + why);
}

std::unique_ptr<Physical> openPhysical(const Setting& s) {
    auto physical = std::make_unique<Physical>();
    // The server writes dates in ISO form and every digit of a float.
    std::string conninfo = s.conninfo;
    PGconn* conn = nullptr;
    {
        const char* keywords[] = {"dbname", "options", "client_encoding", "application_name", "fallback_application_name",
                                  nullptr};
        const std::string options = "-c DateStyle=ISO,MDY -c extra_float_digits=3 -c client_min_messages=warning";
        const char* values[] = {conninfo.c_str(), options.c_str(), "UTF8", "ledgra", "ledgra", nullptr};
        // dbname carries the whole setting (expand_dbname), so its keywords win over ours except
        // the options and the encoding, which a setting rarely gives. The encoding goes with the
        // connection's start rather than a SET: DISCARD ALL puts back what the connection started
        // with, and a database in another encoding would otherwise read the program's UTF-8 as its own.
        conn = pq().PQconnectdbParams(keywords, values, 1);
    }
    physical->conn.reset(conn);
    if (!conn || pq().PQstatus(conn) != CONNECTION_OK) connectionFailed(s, conn);
    return physical;
}

// ---- the pool of one setting ----

struct Pool {
    Setting setting;
    std::mutex mutex;
    bool checked = false;
    std::vector<std::unique_ptr<Physical>> idle;
    std::string schemaVersion;   // as read when the pool was checked
};

struct Pools {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Pool>> byConninfo;
    uint64_t ddlGeneration = 0;   // DDL this process ran: translations and descriptions written before are stale
};
Pools& pools() {
    static Pools p;
    return p;
}

std::shared_ptr<Pool> poolFor(const std::string& connectionString) {
    Setting s = readSetting(connectionString);
    auto& ps = pools();
    std::lock_guard lock(ps.mutex);
    auto& slot = ps.byConninfo[s.conninfo];
    if (!slot) {
        slot = std::make_shared<Pool>();
        slot->setting = std::move(s);
    }
    return slot;
}

// ---- values ----

// "123.4500", "-0.25", "12" → ten-thousandths; nothing when the text holds more.
std::optional<int64_t> scaledTenThousandths(std::string_view text) {
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    uint64_t magnitude = 0;
    int decimals = -1;
    for (char c : text) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        if (decimals >= 4) {
            if (c != '0') return std::nullopt;
            continue;
        }
        if (__builtin_mul_overflow(magnitude, uint64_t{10}, &magnitude) ||
            __builtin_add_overflow(magnitude, static_cast<uint64_t>(c - '0'), &magnitude))
            return std::nullopt;
        if (decimals >= 0) ++decimals;
    }
    for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d)
        if (__builtin_mul_overflow(magnitude, uint64_t{10}, &magnitude)) return std::nullopt;
    // The lowest amount has no positive twin.
    if (negative) {
        if (magnitude > static_cast<uint64_t>(INT64_MAX) + 1) return std::nullopt;
        return magnitude == static_cast<uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
    }
    if (magnitude > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

std::string moneyText(basic::Currency c) {
    const int64_t raw = c.raw();
    const uint64_t magnitude = raw < 0 ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "", static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>(magnitude % 10000));
    return buf;
}

enum class Reader { Int, Bool, Money, Date, Real, Text };

// A result column's type: from the declared type of its table column when it has one (a
// smallint column is a bit, numeric(19,4) money), else from the expression's type.
ado::DataType typeOf(Oid type, int modifier, bool tableColumn, int32_t* size) {
    *size = 0;
    switch (type) {
    case kInt2: return tableColumn ? ado::adBoolean : ado::adSmallInt;
    case kInt4: case kOid: return ado::adInteger;
    case kInt8: return ado::adInteger;
    case kBool: return ado::adBoolean;
    case kFloat4: case kFloat8: return ado::adDouble;
    case kNumeric:
        if (modifier >= 4 && ((modifier - 4) & 0xffff) == 4) return ado::adCurrency;
        return ado::adDouble;
    case kDate: case kTimestamp: case kTimestampTz: return ado::adDate;
    case kVarchar:
        *size = modifier >= 4 ? modifier - 4 : 2147483647;
        return ado::adVarChar;
    case kBpchar:
        *size = modifier >= 4 ? modifier - 4 : 1;
        return ado::adChar;
    case kText:   // a function's text: no declared size
        return ado::adVarChar;
    default: return ado::adVarChar;
    }
}

Reader readerOf(ado::DataType type, Oid oid) {
    switch (type) {
    case ado::adInteger: case ado::adSmallInt: return Reader::Int;
    case ado::adBoolean: return oid == kBool ? Reader::Text : Reader::Bool;
    case ado::adCurrency: return Reader::Money;
    case ado::adDate: return Reader::Date;
    case ado::adDouble: return Reader::Real;
    default: return Reader::Text;
    }
}

void readValue(ado::Rows::Writer& out, size_t c, std::string_view text, Reader reader, Oid oid) {
    switch (reader) {
    case Reader::Int: {
        int64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && end == text.data() + text.size()) return out.setInt64(c, v);
        break;
    }
    case Reader::Bool: return out.setBool(c, text != "0");
    case Reader::Money:
        if (auto raw = scaledTenThousandths(text)) return out.setCurrency(c, basic::Currency::fromRaw(*raw));
        break;
    case Reader::Date:
        if (auto d = basic::ParseIsoDateText(text)) return out.setDate(c, *d);
        break;
    case Reader::Real: {
        double v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && end == text.data() + text.size()) return out.setDouble(c, v);
        if (text == "NaN" || text == "Infinity" || text == "-Infinity") return out.setDouble(c, std::strtod(std::string(text).c_str(), nullptr));
        break;
    }
    case Reader::Text:
        if (oid == kBool) return out.setBool(c, text == "t");
        break;
    }
    out.setText(c, text);
}

// '?' parameters (outside quotes, quoted names and comments) as $1, $2 …
std::string numberedParameters(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            size_t end = i + 1;
            while (end < sql.size()) {
                if (sql[end] == c) {
                    if (end + 1 < sql.size() && sql[end + 1] == c) { end += 2; continue; }
                    break;
                }
                ++end;
            }
            out.append(sql.substr(i, end + 1 - i));
            i = end;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            size_t end = sql.find('\n', i);
            if (end == std::string_view::npos) end = sql.size();
            out.append(sql.substr(i, end - i));
            i = end - 1;
        } else if (c == '?') {
            out += '$';
            out += std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

// ---- the session ----

class PgSession final : public ado::Session {
public:
    PgSession(std::shared_ptr<Pool> pool, std::unique_ptr<Physical> physical)
        : pool_(std::move(pool)), physical_(std::move(physical)) {}
    ~PgSession() override {
        if (!physical_ || !pool_) return;
        if (!reset()) return;
        std::lock_guard lock(pool_->mutex);
        if (pool_->idle.size() < kMaxIdlePerDatabase) pool_->idle.push_back(std::move(physical_));
    }

    std::string backend() const override { return "postgres"; }

    ado::Outcome executeNative(std::string_view sql, const std::vector<basic::Variant>& parameters = {}) override {
        ado::refuseNulCharacter(sql, parameters);
        applyTimeout();
        const ado::StatementShape shape = ado::shapeOf(sql);
        if (shape.schemaChange) {
            std::lock_guard lock(pools().mutex);
            ++pools().ddlGeneration;
        }
        if (startsWithNoCase(basic::TrimWhitespace(sql), "SET ") || basic::UCase(sql).find("TEMP") != std::string::npos)
            physical_->settingsChanged = true;
        if (shape.dml && !inTransaction()) return writeAlone(sql, parameters);
        // In a transaction a failed statement leaves the transaction as it was before it, as
        // the program expects of a database: the statement runs under a savepoint of its own.
        const bool guarded = inTransaction() && !alone_ && !isTransactionControl(sql);
        // A native INSERT (the recordset's write-back) hands back the identity it gave, as the
        // embedded backend's session learns it by itself.
        const std::string identityColumn = identityColumnOfInsert(sql);
        std::string returning;
        if (!identityColumn.empty()) returning = std::string(sql) + " RETURNING " + quoteName(identityColumn);
        const std::string_view text = returning.empty() ? sql : std::string_view(returning);
        try {
            ado::Outcome o = parameters.empty() ? runSimple(text, shape, guarded) : runWithParameters(text, parameters, shape, guarded);
            if (!returning.empty() && !o.results.empty()) {
                const auto& rows = o.results.back().rows;
                if (!rows.empty()) identity_ = rows.get(rows.size() - 1, 0);
                o.results.clear();
            }
            return o;
        } catch (const basic::Error&) {
            if (guarded && pq().PQstatus(conn()) == CONNECTION_OK && pq().PQtransactionStatus(conn()) == PQTRANS_INERROR) {
                Result r(pq().PQexec(conn(), "ROLLBACK TO SAVEPOINT ledgra_statement; RELEASE SAVEPOINT ledgra_statement"));
            }
            throw;
        }
    }

    // A transaction of the program writes alone, as on the embedded file (BEGIN IMMEDIATE):
    // units of work and procedures read a value and write what follows from it (a counter
    // read and written back, "requests for the payments that have none yet"), which under
    // the server's read-committed rule two programs at once would both do from the same
    // reading. Readers outside a transaction never wait; a writer waits up to the time-out
    // ("Timeout expired") and the lock ends with the transaction, or with a dropped connection.
    void begin() override {
        // The transaction, its time-outs and the lock go to the server in one round trip.
        const bool setTimeout = physical_->timeout != timeout_;
        try {
            runSimple("BEGIN;\n" + (setTimeout ? timeoutText() : std::string()) + kWriterLock, {}, false);
        } catch (...) {
            if (inTransaction()) Result r(pq().PQexec(conn(), "ROLLBACK"));
            physical_->timeout = -1;
            throw;
        }
        if (setTimeout) physical_->timeout = timeout_;
    }
    // The writer's lock tried once; a table lock the work then needs is not waited for either.
    bool beginIfFree() override {
        bool free = false;
        try {
            ado::Outcome o = runSimple(std::string("BEGIN;\nSET LOCAL lock_timeout = 1;\n") + kWriterLockIfFree, {}, false);
            free = !o.results.empty() && !o.results.back().rows.empty() && o.results.back().rows[0][0].toBoolean();
        } catch (...) {
            if (inTransaction()) Result r(pq().PQexec(conn(), "ROLLBACK"));
            throw;
        }
        if (!free) command("ROLLBACK");
        return free;
    }
    // A write outside any transaction waits for another program's writing transaction too, as
    // on the embedded file: otherwise it would slip in between what a unit of work read and
    // what it writes from that reading. It runs in a transaction of its own, under the lock.
    ado::Outcome writeAlone(std::string_view sql, const std::vector<basic::Variant>& parameters) {
        begin();
        alone_ = true;
        try {
            ado::Outcome o = executeNative(sql, parameters);
            alone_ = false;
            commit();
            return o;
        } catch (...) {
            alone_ = false;
            rollback();
            throw;
        }
    }
    void commit() override {
        if (pq().PQtransactionStatus(conn()) == PQTRANS_INERROR) {
            physical_->timeout = -1;   // a SET inside the transaction goes with it
            command("ROLLBACK");
            ado::raiseProviderError(ado::provider::CommandFailed, "The transaction was rolled back after an error.");
        }
        try {
            command("COMMIT");
        } catch (...) {
            physical_->timeout = -1;   // a COMMIT that fails rolls back
            throw;
        }
    }
    void rollback() override {
        if (inTransaction()) {
            command("ROLLBACK");
            physical_->timeout = -1;   // a SET inside the transaction went with it
        }
    }
    bool inTransaction() const override {
        PGTransactionStatusType status = pq().PQtransactionStatus(physical_->conn.get());
        return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
    }

    basic::Variant identity() const override { return identity_; }
    void setIdentity(const basic::Variant& id) override { identity_ = id; }

    void setTimeout(int seconds) override { timeout_ = seconds < 0 ? 0 : seconds; }

    std::vector<std::string> primaryKey(const std::string& table) override {
        ado::Outcome o = executeNative(
            "SELECT a.attname FROM pg_index AS i JOIN pg_class AS c ON c.oid = i.indrelid "
            "JOIN pg_namespace AS n ON n.oid = c.relnamespace AND n.nspname = current_schema() "
            "JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, position) ON TRUE "
            "JOIN pg_attribute AS a ON a.attrelid = c.oid AND a.attnum = k.attnum "
            "WHERE i.indisprimary AND lower(c.relname) = lower(?) ORDER BY k.position",
            {basic::Variant(table)});
        std::vector<std::string> key;
        if (!o.results.empty())
            for (const auto& row : o.results.front().rows) key.push_back(row[0].toString());
        return key;
    }

    // The server and database (by its OID, new for a database made again under the same name),
    // the schema version the pool saw, and the DDL this process has run since.
    std::string schemaKey() override {
        if (physical_->serverKey.empty()) {
            Result r(pq().PQexec(conn(), "SELECT oid FROM pg_database WHERE datname = current_database()"));
            std::string oid = pq().PQresultStatus(r.get()) == PGRES_TUPLES_OK && pq().PQntuples(r.get()) == 1 ? pq().PQgetvalue(r.get(), 0, 0) : "";
            const char* host = pq().PQhost(conn());
            const char* port = pq().PQport(conn());
            const char* db = pq().PQdb(conn());
            physical_->serverKey = std::string("pg#") + (host ? host : "") + ":" + (port ? port : "") + "/" + (db ? db : "") +
                                   "#" + oid;
        }
        uint64_t generation;
        {
            std::lock_guard lock(pools().mutex);
            generation = pools().ddlGeneration;
        }
        return physical_->serverKey + "#" + (pool_ ? pool_->schemaVersion : "") + "#" + std::to_string(generation);
    }

    // A whole number is bound as one; any other number literal is read by the server as an
    // exact decimal, which no Double carries: it stays in the text.
    std::optional<basic::Variant> numberLiteral(std::string_view text) override {
        if (text.find_first_of(".eE") != std::string_view::npos) return std::nullopt;
        int64_t whole = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
        if (ec != std::errc() || end != text.data() + text.size() || whole < INT32_MIN || whole > INT32_MAX) return std::nullopt;
        return basic::Variant(static_cast<int32_t>(whole));
    }

    // The schema's names are folded to lower case on the server.
    std::string quoteName(std::string_view name) const override {
        std::string r = "\"";
        for (char c : name) {
            if (c == '"') r += '"';
            r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return r + "\"";
    }

    PGconn* conn() const { return physical_->conn.get(); }
    std::unique_ptr<Physical> release() { return std::move(physical_); }

    // The identity column of the table a single "INSERT INTO table …" without RETURNING names;
    // empty for any other text.
    std::string identityColumnOfInsert(std::string_view sql) {
        std::string_view s = basic::TrimWhitespace(sql);
        if (!startsWithNoCase(s, "INSERT INTO ") || s.find(';') != std::string_view::npos ||
            basic::UCase(s).find("RETURNING") != std::string::npos)
            return {};
        s = basic::TrimWhitespace(s.substr(12));
        std::string table;
        if (!s.empty() && s[0] == '"') {
            for (size_t i = 1; i < s.size(); ++i) {
                if (s[i] != '"') { table += s[i]; continue; }
                if (i + 1 < s.size() && s[i + 1] == '"') { table += '"'; ++i; continue; }
                break;
            }
        } else {
            for (char c : s) {
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') break;
                table += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        if (table.empty()) return {};
        forgetCatalogueAfterDdl();
        auto it = physical_->identityColumns.find(table);
        if (it != physical_->identityColumns.end()) return it->second;
        const char* values[] = {table.c_str()};
        Result r(pq().PQexecParams(conn(),
                              "SELECT a.attname FROM pg_attribute AS a JOIN pg_class AS c ON c.oid = a.attrelid "
                              "JOIN pg_namespace AS n ON n.oid = c.relnamespace AND n.nspname = current_schema() "
                              "WHERE c.relname = $1 AND a.attidentity <> '' AND NOT a.attisdropped",
                              1, nullptr, values, nullptr, nullptr, 0));
        std::string column = pq().PQresultStatus(r.get()) == PGRES_TUPLES_OK && pq().PQntuples(r.get()) == 1 ? pq().PQgetvalue(r.get(), 0, 0) : "";
        physical_->identityColumns.emplace(table, column);
        return column;
    }

private:
    std::shared_ptr<Pool> pool_;
    std::unique_ptr<Physical> physical_;
    basic::Variant identity_ = basic::Variant::Null();
    int timeout_ = 30;
    bool alone_ = false;   // in writeAlone's transaction: the statement needs no savepoint

    static bool isTransactionControl(std::string_view sql) {
        std::string_view s = basic::TrimWhitespace(sql);
        for (const char* word : {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "START TRANSACTION", "END"})
            if (startsWithNoCase(s, word)) return true;
        return false;
    }

    void command(const char* sql) {
        Result r(pq().PQexec(conn(), sql));
        check(r.get());
    }

    std::string timeoutText() const {
        const std::string ms = std::to_string(static_cast<long long>(timeout_) * 1000);
        return "SET statement_timeout = " + ms + "; SET lock_timeout = " + ms + ";\n";
    }

    void applyTimeout() {
        if (physical_->timeout == timeout_) return;
        Result r(pq().PQexec(conn(), timeoutText().c_str()));
        check(r.get());
        physical_->timeout = timeout_;
    }

    // Back to a clean state for the next user of the connection.
    bool reset() {
        PGconn* c = conn();
        if (pq().PQstatus(c) != CONNECTION_OK) return false;
        if (pq().PQtransactionStatus(c) != PQTRANS_IDLE) {
            Result r(pq().PQexec(c, "ROLLBACK"));
            if (pq().PQresultStatus(r.get()) != PGRES_COMMAND_OK) return false;
            physical_->timeout = -1;
        }
        if (physical_->settingsChanged) {
            Result r(pq().PQexec(c, "DISCARD ALL"));
            if (pq().PQresultStatus(r.get()) != PGRES_COMMAND_OK) return false;
            Result s(pq().PQexec(c, "SET DateStyle = ISO, MDY; SET extra_float_digits = 3; SET client_min_messages = warning"));
            physical_->settingsChanged = false;
            physical_->timeout = -1;
        }
        return pq().PQtransactionStatus(c) == PQTRANS_IDLE;
    }

    void check(PGresult* r) {
        ExecStatusType status = pq().PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) return;
        fail(r);
    }

    // "UNIQUE constraint failed: table.a, table.b" from the server's detail "Key (a, b)=(…) already
    // exists."; "NOT NULL constraint failed: table.column" from the fields naming them.
    std::string constraintWords(PGresult* r, const std::string& code, const std::string& message) {
        auto field = [&](int which) {
            const char* v = r ? pq().PQresultErrorField(r, which) : nullptr;
            return std::string(v ? v : "");
        };
        const std::string table = field(PG_DIAG_TABLE_NAME);
        if (table.empty()) return message;
        if (code == "23502") {
            const std::string column = field(PG_DIAG_COLUMN_NAME);
            return column.empty() ? message : "NOT NULL constraint failed: " + table + "." + column;
        }
        const std::string detail = field(PG_DIAG_MESSAGE_DETAIL);
        const size_t open = detail.find("Key (");
        const size_t close = open == std::string::npos ? open : detail.find(")=(", open);
        if (close == std::string::npos) return "UNIQUE constraint failed: " + table;
        std::string columns;
        size_t at = open + 5;
        while (at < close) {
            size_t comma = detail.find(", ", at);
            if (comma == std::string::npos || comma > close) comma = close;
            columns += (columns.empty() ? "" : ", ") + table + "." + detail.substr(at, comma - at);
            at = comma + 2;
        }
        return "UNIQUE constraint failed: " + columns;
    }

    [[noreturn]] void fail(PGresult* r) {
        const char* state = r ? pq().PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const char* primary = r ? pq().PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        std::string message = primary ? primary : pq().PQerrorMessage(conn());
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        std::string code = state ? state : "";
        if (code == "57014" || code == "55P03") basic::Raise(basic::err::TimeoutExpired, ado::ProviderSource, "Timeout expired");
        // Whole-number arithmetic that leaves the range of int, in the server's words.
        if (code == "22003" && (message == "integer out of range" || message == "smallint out of range"))
            message = "Arithmetic overflow error converting expression to data type int.";
        // A duplicate key and a missing value in the words the SQLite file gives, so that a
        // window that shows the reason says the same on either backend.
        if (code == "23505" || code == "23502") message = constraintWords(r, code, message);
        // The first check of a database and ledgra-db init run on a session outside the pool.
        if (code.rfind("08", 0) == 0 || pq().PQstatus(conn()) != CONNECTION_OK)
            ado::raiseProviderError(ado::provider::ConnectionFailed,
                                    "The connection to the " + (pool_ ? pool_->setting.where : std::string("database")) +
                                        " was lost: " + message);
        ado::raiseProviderError(code.rfind("23", 0) == 0 ? ado::provider::IntegrityViolation : ado::provider::CommandFailed,
                                message);
    }

    // Results are all read before any is described: describing one may ask the server for a
    // table's names, which a connection still handing out results cannot do.
    ado::Outcome collectAll(std::vector<Result>& results, const ado::StatementShape& shape) {
        for (Result& r : results) {
            ExecStatusType status = pq().PQresultStatus(r.get());
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY &&
                status != PGRES_PIPELINE_SYNC)
                fail(r.get());
        }
        ado::Outcome outcome;
        for (Result& r : results)
            if (pq().PQresultStatus(r.get()) != PGRES_PIPELINE_SYNC) collect(r.get(), shape, outcome);
        return outcome;
    }

    // A statement in a transaction goes under its savepoint. The savepoint goes first on its
    // own: the server parses a whole text before it runs any of it, so a syntax error in the
    // statement would otherwise leave no savepoint to return to and spoil the transaction.
    // The release goes with the statement.
    ado::Outcome runSimple(std::string_view sql, const ado::StatementShape& shape, bool guarded) {
        if (guarded) command("SAVEPOINT ledgra_statement");
        const std::string text = guarded ? std::string(sql) + "\n;RELEASE SAVEPOINT ledgra_statement" : std::string(sql);
        if (!pq().PQsendQuery(conn(), text.c_str())) fail(nullptr);
        std::vector<Result> results;
        while (PGresult* raw = pq().PQgetResult(conn())) results.emplace_back(raw);
        return collectAll(results, shape);
    }

    ado::Outcome runWithParameters(std::string_view sql, const std::vector<basic::Variant>& parameters,
                                   const ado::StatementShape& shape, bool guarded) {
        const std::string text = numberedParameters(sql);
        const size_t n = parameters.size();
        std::vector<std::string> values(n);
        std::vector<const char*> pointers(n, nullptr);
        std::vector<Oid> types(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const basic::Variant& v = parameters[i];
            switch (v.varType()) {
            case basic::vbEmpty: case basic::vbNull: case basic::vbError:
                continue;
            case basic::vbBoolean: values[i] = v.toBoolean() ? "1" : "0"; types[i] = kInt4; break;
            case basic::vbInteger: case basic::vbLong: case basic::vbByte:
                values[i] = std::to_string(v.toLong());
                types[i] = kInt4;
                break;
            case basic::vbDouble: case basic::vbSingle: {
                char buf[40];
                std::snprintf(buf, sizeof buf, "%.17g", v.toDouble());
                values[i] = buf;
                types[i] = kFloat8;
                break;
            }
            case basic::vbCurrency: values[i] = moneyText(v.toCurrency()); types[i] = kNumeric; break;
            case basic::vbDate: values[i] = basic::IsoDateText(v.toDate()); types[i] = kTimestamp; break;
            case basic::vbString: values[i] = std::get<std::string>(v.storage()); break;
            default:
                ado::raiseProviderError(ado::provider::CommandFailed,
                                        "A parameter of type " + v.typeName() + " cannot be sent to the database.");
            }
            pointers[i] = values[i].c_str();
        }
        if (!guarded) {
            std::vector<Result> results;
            results.emplace_back(
                pq().PQexecParams(conn(), text.c_str(), static_cast<int>(n), types.data(), pointers.data(), nullptr, nullptr, 0));
            return collectAll(results, shape);
        }
        // A parameterised statement is one message of its own: its savepoint goes with it in a
        // pipeline, synchronised once.
        PGconn* c = conn();
        if (!pq().PQenterPipelineMode(c)) fail(nullptr);
        const bool sent =
            pq().PQsendQueryParams(c, "SAVEPOINT ledgra_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
            pq().PQsendQueryParams(c, text.c_str(), static_cast<int>(n), types.data(), pointers.data(), nullptr, nullptr, 0) &&
            pq().PQsendQueryParams(c, "RELEASE SAVEPOINT ledgra_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
            pq().PQpipelineSync(c);
        std::vector<Result> results;
        if (sent) {
            // Each of the three ends with a null; the synchronisation point ends the pipeline.
            for (int ends = 0; pq().PQstatus(c) == CONNECTION_OK;) {
                PGresult* raw = pq().PQgetResult(c);
                if (!raw) {
                    if (++ends > 3) break;
                    continue;
                }
                const bool sync = pq().PQresultStatus(raw) == PGRES_PIPELINE_SYNC;
                // A statement after a failed one is not run; the failure itself says why.
                if (pq().PQresultStatus(raw) == PGRES_PIPELINE_ABORTED) pq().PQclear(raw);
                else results.emplace_back(raw);
                if (sync) break;
            }
        }
        const bool ended = pq().PQexitPipelineMode(c);
        if (!sent || !ended) fail(nullptr);
        return collectAll(results, shape);
    }

    // What this connection read from the catalogue is forgotten once DDL has run since.
    void forgetCatalogueAfterDdl() {
        uint64_t generation;
        {
            std::lock_guard lock(pools().mutex);
            generation = pools().ddlGeneration;
        }
        if (physical_->catalogueGeneration == generation) return;
        physical_->tables.clear();
        physical_->identityColumns.clear();
        physical_->catalogueGeneration = generation;
    }

    // The names of the tables result columns come from, read once per connection.
    const std::pair<std::string, std::vector<std::string>>* tableOf(Oid table) {
        forgetCatalogueAfterDdl();
        auto it = physical_->tables.find(table);
        if (it != physical_->tables.end()) return &it->second;
        const std::string oid = std::to_string(table);
        const char* values[] = {oid.c_str()};
        Result r(pq().PQexecParams(conn(),
                              "SELECT c.relname, a.attnum, a.attname FROM pg_class AS c JOIN pg_attribute AS a "
                              "ON a.attrelid = c.oid WHERE c.oid = $1::oid AND a.attnum > 0 AND c.relkind IN ('r', 'p') "
                              "ORDER BY a.attnum",
                              1, nullptr, values, nullptr, nullptr, 0));
        if (pq().PQresultStatus(r.get()) != PGRES_TUPLES_OK || pq().PQntuples(r.get()) == 0) return nullptr;
        std::pair<std::string, std::vector<std::string>> entry;
        entry.first = pq().PQgetvalue(r.get(), 0, 0);
        for (int i = 0; i < pq().PQntuples(r.get()); ++i) {
            size_t attnum = static_cast<size_t>(std::atoi(pq().PQgetvalue(r.get(), i, 1)));
            if (entry.second.size() < attnum) entry.second.resize(attnum);
            entry.second[attnum - 1] = pq().PQgetvalue(r.get(), i, 2);
        }
        return &physical_->tables.emplace(table, std::move(entry)).first->second;
    }

    void collect(PGresult* r, const ado::StatementShape& shape, ado::Outcome& outcome) {
        const char* tuples = pq().PQcmdTuples(r);
        if (shape.dml && tuples && *tuples) outcome.rowsAffected = std::atol(tuples);
        if (pq().PQresultStatus(r) != PGRES_TUPLES_OK) return;
        const int columns = pq().PQnfields(r);
        ado::ResultSet result;
        result.columns.resize(static_cast<size_t>(columns));
        result.rows.setWidth(static_cast<size_t>(columns));
        std::vector<Reader> readers(static_cast<size_t>(columns));
        std::vector<Oid> oids(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            auto& info = result.columns[static_cast<size_t>(c)];
            info.name = pq().PQfname(r, c);
            const Oid table = pq().PQftable(r, c);
            const int column = pq().PQftablecol(r, c);
            const auto* def = table != InvalidOid && column > 0 ? tableOf(table) : nullptr;
            oids[static_cast<size_t>(c)] = pq().PQftype(r, c);
            info.type = typeOf(pq().PQftype(r, c), pq().PQfmod(r, c), def != nullptr, &info.definedSize);
            readers[static_cast<size_t>(c)] = readerOf(info.type, pq().PQftype(r, c));
            if (def && !shape.derivedRows && static_cast<size_t>(column) <= def->second.size()) {
                info.baseTable = def->first;
                info.baseColumn = def->second[static_cast<size_t>(column) - 1];
            }
        }
        const int rows = pq().PQntuples(r);
        for (int i = 0; i < rows; ++i) {
            ado::Rows::Writer row = result.rows.appendRow();
            for (int c = 0; c < columns; ++c) {
                if (pq().PQgetisnull(r, i, c)) {
                    row.setNull(static_cast<size_t>(c));
                    continue;
                }
                std::string_view text(pq().PQgetvalue(r, i, c), static_cast<size_t>(pq().PQgetlength(r, i, c)));
                readValue(row, static_cast<size_t>(c), text, readers[static_cast<size_t>(c)], oids[static_cast<size_t>(c)]);
            }
        }
        outcome.results.push_back(std::move(result));
    }
};

// ---- first opening: the schema's checks ----

bool holdsTables(PgSession& session);

void checkDatabase(Pool& pool, std::unique_ptr<Physical>& physical) {
    const ado::DatabaseSetup setup = ado::databaseSetup();
    if (!setup.readVersion) return;
    PgSession session(nullptr, std::move(physical));
    struct Back {
        PgSession& s;
        std::unique_ptr<Physical>& p;
        ~Back() { p = s.release(); }
    } back{session, physical};
    const std::string& where = pool.setting.where;
    auto refuseNewer = [&](int version) {
        basic::Raise(ado::provider::ConnectionFailed, "Ledgra database",
                     "The " + where + " has schema version " + std::to_string(version) + ", newer than version " +
                         std::to_string(setup.currentVersion) + " that this program knows. Use a newer Ledgra with it.");
    };
    session.setTimeout(0);
    int version = setup.readVersion(session);
    // ledgra-db init makes the schema only in an empty database: another program's tables are
    // not pointed to it.
    if (version <= 0 && holdsTables(session))
        basic::Raise(ado::provider::ConnectionFailed, "Ledgra database",
                     "The " + where + " is a database of another program (it has tables but no Ledgra schema "
                     "version). Ledgra does not change it; give the connection of a Ledgra database.");
    if (version <= 0)
        basic::Raise(ado::provider::ConnectionFailed, "Ledgra database",
                     "The " + where + " holds no Ledgra schema. An administrator creates it with: ledgra-db init --admin LOGIN");
    if (version > setup.currentVersion) refuseNewer(version);
    if (version < setup.currentVersion) {
        if (!setup.upgrade)
            basic::Raise(ado::provider::ConnectionFailed, "Ledgra database",
                         "The " + where + " has schema version " + std::to_string(version) +
                             " and this program cannot upgrade it to version " + std::to_string(setup.currentVersion) + ".");
        ado::InTransaction(session, [&] {
            // Another program may have upgraded the database while this one waited for the lock.
            session.executeNative(kSchemaLock);
            version = setup.readVersion(session);
            if (version > setup.currentVersion) refuseNewer(version);
            if (version < setup.currentVersion) setup.upgrade(session, version);
        });
    }
    pool.schemaVersion = std::to_string(setup.currentVersion);
    if (setup.opened) {
        try {
            // Never behind another program's unit of work: then a later opening tidies.
            ado::InTransactionIfFree(session, [&] { setup.opened(session); });
        } catch (const basic::Error&) {
            // Tidying can wait for the next opening.
        }
    }
}

bool holdsTables(PgSession& session) {
    ado::Outcome o = session.executeNative(
        "SELECT 1 FROM pg_class AS c JOIN pg_namespace AS n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'p') LIMIT 1");
    return !o.results.empty() && !o.results[0].rows.empty();
}

class PgProvider final : public ado::Provider {
public:
    std::unique_ptr<ado::Session> open(const std::string& connectionString) override {
        auto pool = poolOf(connectionString);
        std::unique_lock lock(pool->mutex);
        while (!pool->idle.empty()) {
            auto physical = std::move(pool->idle.back());
            pool->idle.pop_back();
            // A connection the server closed meanwhile shows it once its input is read.
            PGconn* c = physical->conn.get();
            if (pq().PQconsumeInput(c) && pq().PQstatus(c) == CONNECTION_OK && !pq().PQisBusy(c)) {
                lock.unlock();
                return std::make_unique<PgSession>(pool, std::move(physical));
            }
        }
        auto physical = openPhysical(pool->setting);
        if (!pool->checked) {
            checkDatabase(*pool, physical);
            pool->checked = true;
        }
        lock.unlock();
        return std::make_unique<PgSession>(pool, std::move(physical));
    }

    // The schema and the administrator in one transaction, in a database that holds no
    // tables yet; the database itself is the server administrator's to make.
    void createDatabase(const std::string& connectionString, const std::string& adminLogin) override {
        auto pool = poolOf(connectionString);
        std::lock_guard lock(pool->mutex);
        const ado::DatabaseSetup setup = ado::databaseSetup();
        auto physical = openPhysical(pool->setting);
        {
            PgSession session(nullptr, std::move(physical));
            session.setTimeout(0);
            session.begin();
            try {
                session.executeNative(kSchemaLock);
                if (holdsTables(session))
                    basic::Raise(ado::provider::ConnectionFailed, "Ledgra database",
                                 "The " + pool->setting.where + " holds tables already; give an empty database.");
                if (setup.create) setup.create(session);
                if (setup.enrollAdministrator)
                    setup.enrollAdministrator(session, adminLogin.empty() ? os::CurrentLoginKey() : adminLogin);
                session.commit();
            } catch (...) {
                session.rollback();
                throw;
            }
            physical = session.release();
        }
        pool->schemaVersion = std::to_string(setup.currentVersion);
        pool->checked = true;
        pool->idle.clear();
        pool->idle.push_back(std::move(physical));
    }

    bool holdsDatabase(const std::string& connectionString) override {
        auto pool = poolOf(connectionString);
        auto physical = openPhysical(pool->setting);
        PgSession session(nullptr, std::move(physical));
        return holdsTables(session);
    }

    std::string describe(const std::string& connectionString) override { return readSetting(connectionString).where; }

private:
    std::shared_ptr<Pool> poolOf(const std::string& connectionString) { return pools_.get(connectionString, poolFor); }
    ado::PoolsBySetting<Pool> pools_;
};

}  // namespace

void registerProvider() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto provider = std::make_shared<PgProvider>();
        ado::registerProvider("postgres", provider);
        ado::registerProvider("postgresql", provider);
    });
}

std::string conninfoOf(const std::string& connectionString) { return readSetting(connectionString).conninfo; }

std::string describe(const std::string& connectionString) { return readSetting(connectionString).where; }

std::vector<std::string> runAdministrative(const std::string& connectionString, const std::string& sql) {
    const Setting setting = readSetting(connectionString);
    auto physical = openPhysical(setting);
    PGconn* c = physical->conn.get();
    std::vector<std::string> values;
    if (!pq().PQsendQuery(c, sql.c_str())) connectionFailed(setting, c);
    std::string error;
    while (PGresult* raw = pq().PQgetResult(c)) {
        Result r(raw);
        ExecStatusType status = pq().PQresultStatus(r.get());
        if (status == PGRES_TUPLES_OK) {
            values.clear();
            for (int i = 0; i < pq().PQntuples(r.get()); ++i) values.emplace_back(pq().PQgetvalue(r.get(), i, 0));
        } else if (status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY && error.empty()) {
            const char* primary = pq().PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
            error = primary ? primary : "the server refused the statement";
        }
    }
    if (!error.empty()) ado::raiseProviderError(ado::provider::CommandFailed, error);
    return values;
}

void closeIdleConnections(const std::string& connectionString) {
    auto pool = poolFor(connectionString);
    std::lock_guard lock(pool->mutex);
    pool->idle.clear();
}

size_t idleConnections(const std::string& connectionString) {
    auto pool = poolFor(connectionString);
    std::lock_guard lock(pool->mutex);
    return pool->idle.size();
}

}  // namespace postgres
