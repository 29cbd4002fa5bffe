#pragma once
// Fresh PostgreSQL databases for tests that run on the shared-server backend too.
//
// The server comes from LEDGRA_TEST_POSTGRES (a connection setting to its `postgres`
// database), or from the file LEDGRA_TEST_POSTGRES_FILE names (CTest's throw-away server,
// scripts/pg-test-server, writes it). Without either a test runs on SQLite as before.
//
// Each test gets a database of its own, copied (CREATE DATABASE … TEMPLATE) from one set up
// once per server and schema, and dropped when the test ends (or, kept for the process, when
// the process ends): a process that runs many tests would otherwise keep a pooled connection
// to each, past the server's limit.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/functions/Functions.h"
#include "database/postgres/Postgres.h"
#include "database/schema/Schema.h"
#include "platform/ado/Backend.h"
#include "platform/os/System.h"

namespace testsupport {

// The test server's connection setting, when the tests run on PostgreSQL.
inline std::optional<std::string> PostgresTestServer() {
    if (const char* direct = std::getenv("LEDGRA_TEST_POSTGRES"); direct && *direct) return std::string(direct);
    if (const char* file = std::getenv("LEDGRA_TEST_POSTGRES_FILE"); file && *file) {
        std::ifstream in(file);
        std::string line;
        if (in && std::getline(in, line) && !line.empty()) return line;
    }
    return std::nullopt;
}

inline bool OnPostgres() { return PostgresTestServer().has_value(); }

namespace pg_detail {

inline std::string withDatabase(const std::string& server, const std::string& database) {
    return server + " dbname=" + database;
}

// Databases this process made: a test's are dropped when it ends, those kept for the process
// when the process ends.
struct MadeDatabases {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> made;   // server, database: this test's
    std::vector<std::pair<std::string, std::string>> kept;   // kept until the process ends
    // At a test's end the pool forgets its idle connections first; at the process's end the
    // pool may be gone already. FORCE ends any connection still open.
    static void drop(const std::vector<std::pair<std::string, std::string>>& databases, bool closePooled) {
        for (const auto& [server, database] : databases) {
            try {
                if (closePooled) postgres::closeIdleConnections(withDatabase(server, database));
                postgres::runAdministrative(server, "DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
            } catch (...) {
            }
        }
    }
    void dropThisTests() {
        std::vector<std::pair<std::string, std::string>> databases;
        {
            std::lock_guard lock(mutex);
            databases.swap(made);
        }
        drop(databases, true);
    }
    ~MadeDatabases() {
        drop(made, false);
        drop(kept, false);
    }
};
inline MadeDatabases& madeDatabases() {
    static MadeDatabases m;
    return m;
}

struct DropAfterEachTest : testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { madeDatabases().dropThisTests(); }
};
inline void dropAfterEachTest() {
    static const bool listening = [] {
        testing::UnitTest::GetInstance()->listeners().Append(new DropAfterEachTest);
        return true;
    }();
    (void)listening;
}

inline std::string hexHash(const std::string& text) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016zx", std::hash<std::string>{}(text));
    return buf;
}

// A template database made once per server and content: `fill` runs on it the first time.
inline std::string templateDatabase(const std::string& server, const std::string& kind, const std::string& content,
                                    const std::function<void(const std::string&)>& fill) {
    const std::string name = "ledgra_tpl_" + kind + "_" + hexHash(content);
    const std::string exists = "SELECT 1 FROM pg_database WHERE datname = '" + name + "'";
    if (!postgres::runAdministrative(server, exists).empty()) return name;
    // One process makes it; the others wait for it on a lock file of this machine, kept beside
    // the throw-away server's connection file when there is one so that no run leaves it in /tmp.
    std::string lockFolder = "/tmp";
    if (const char* file = std::getenv("LEDGRA_TEST_POSTGRES_FILE"); file && *file && !std::getenv("LEDGRA_TEST_POSTGRES")) {
        lockFolder = file;
        lockFolder.erase(lockFolder.find_last_of('/') == std::string::npos ? 0 : lockFolder.find_last_of('/'));
        if (lockFolder.empty()) lockFolder = ".";
    }
    const std::string lockPath = lockFolder + "/ledgra-pg-template-" + hexHash(server + name) + ".lock";
    int fd = ::open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) ::flock(fd, LOCK_EX);
    struct Unlock {
        int fd;
        ~Unlock() { if (fd >= 0) ::close(fd); }
    } unlock{fd};
    try {
        if (!postgres::runAdministrative(server, exists).empty()) return name;
        postgres::runAdministrative(server, "DROP DATABASE IF EXISTS " + name + "_new WITH (FORCE)");
        postgres::runAdministrative(server, "CREATE DATABASE " + name + "_new");
        fill(withDatabase(server, name + "_new"));
        postgres::closeIdleConnections(withDatabase(server, name + "_new"));
        postgres::runAdministrative(server, "ALTER DATABASE " + name + "_new RENAME TO " + name);
    } catch (...) {
        try {
            postgres::closeIdleConnections(withDatabase(server, name + "_new"));
            postgres::runAdministrative(server, "DROP DATABASE IF EXISTS " + name + "_new WITH (FORCE)");
        } catch (...) {
        }
        throw;
    }
    return name;
}

inline std::string databaseName(const std::string& name) {
    static int counter = 0;
    std::string n = "t_";
    for (char c : name) {
        if (n.size() >= 40) break;
        n += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '_';
    }
    return n + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

}  // namespace pg_detail

// A new database copied from a template that `fill` makes once (`content` names what it holds:
// a new content makes a new template). Returns its connection setting.
inline std::string FreshPostgresDatabase(const std::string& name, const std::string& kind, const std::string& content,
                                         const std::function<void(const std::string&)>& fill) {
    const std::string server = *PostgresTestServer();
    const std::string tpl = pg_detail::templateDatabase(server, kind, content, fill);
    const std::string database = pg_detail::databaseName(name);
    // A copy fails while another connection is on the template (one being dropped meanwhile).
    for (int attempt = 0;; ++attempt) {
        try {
            postgres::runAdministrative(server, "CREATE DATABASE " + database + " TEMPLATE " + tpl);
            break;
        } catch (const basic::Error&) {
            if (attempt >= 20) throw;
            ::usleep(50000);
        }
    }
    pg_detail::dropAfterEachTest();
    {
        auto& made = pg_detail::madeDatabases();
        std::lock_guard lock(made.mutex);
        made.made.emplace_back(server, database);
    }
    return pg_detail::withDatabase(server, database);
}

// A database a test made that later tests of the process go on using (a process-wide session):
// dropped when the process ends, not when the test does.
inline void KeepForTheProcess(const std::string& connection) {
    auto& made = pg_detail::madeDatabases();
    std::lock_guard lock(made.mutex);
    for (auto it = made.made.begin(); it != made.made.end(); ++it)
        if (pg_detail::withDatabase(it->first, it->second) == connection) {
            made.kept.push_back(*it);
            made.made.erase(it);
            return;
        }
}

// A new database holding the schema as `ledgra-db init` makes it, with `admin` (else the login
// running the tests) as its administrator.
inline std::string FreshPostgresSchemaDatabase(const std::string& name, const std::string& admin = "") {
    std::string content = admin.empty() ? os::CurrentLoginKey() : admin;
    for (const auto& s : schema::postgresCreateScript()) content += s;
    return FreshPostgresDatabase(name, "schema", content, [admin](const std::string& cs) {
        ado::requireProvider(cs)->createDatabase(cs, admin);
    });
}

// A new database with nothing in it.
inline std::string FreshPostgresEmptyDatabase(const std::string& name) {
    return FreshPostgresDatabase(name, "empty", "", [](const std::string&) {});
}

// The server functions, for a database the test fills itself (no schema).
inline std::string FreshPostgresFunctionsDatabase(const std::string& name) {
    std::string content;
    for (const auto& s : functions::PostgresServerFunctions()) content += s;
    return FreshPostgresDatabase(name, "fn", content, [](const std::string& cs) {
        for (const auto& s : functions::PostgresServerFunctions()) postgres::runAdministrative(cs, s);
    });
}

// SQL text of the embedded backend's fixtures (CREATE TABLE with its type names, inserts) for
// the server: the same tables in its types.
inline std::string PostgresFixtureSql(const std::string& sql) {
    std::string out;
    out.reserve(sql.size());
    auto upperAt = [&](size_t i, const char* word) {
        size_t n = std::strlen(word);
        if (i + n > sql.size()) return false;
        for (size_t k = 0; k < n; ++k)
            if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
        if (i > 0 && (std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_')) return false;
        if (i + n < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i + n])) || sql[i + n] == '_')) return false;
        return true;
    };
    static const std::pair<const char*, const char*> types[] = {
        {"INTEGER PRIMARY KEY AUTOINCREMENT", "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"},
        {"INTEGER PRIMARY KEY", "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"},
        {"COLLATE SSCI", "COLLATE \"C\""},
        {"MONEY", "numeric(19,4)"},
        {"DATETIME", "timestamp(3)"},
        {"BIT", "smallint"},
        {"FLOAT", "double precision"},
        {"REAL", "double precision"},
    };
    bool inString = false;
    for (size_t i = 0; i < sql.size();) {
        if (!inString && sql.compare(i, 2, "--") == 0) {
            size_t end = sql.find('\n', i);
            if (end == std::string::npos) end = sql.size();
            out.append(sql, i, end - i);
            i = end;
            continue;
        }
        if (sql[i] == '\'') inString = !inString;
        bool replaced = false;
        if (!inString)
            for (const auto& [from, to] : types)
                if (upperAt(i, from)) {
                    out += to;
                    i += std::strlen(from);
                    replaced = true;
                    break;
                }
        if (!replaced) out += sql[i++];
    }
    return out;
}

// The names a fixture spells in capitals, as the schema registers its own (the server gives
// them back in lower case).
inline void RegisterSpellingsOf(const std::string& sql) {
    for (size_t i = 0; i < sql.size();) {
        if (!(std::isalpha(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) { ++i; continue; }
        size_t end = i;
        bool upper = false;
        for (; end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_'); ++end)
            if (std::isupper(static_cast<unsigned char>(sql[end]))) upper = true;
        if (upper) ado::registerNameSpelling(sql.substr(i, end - i));
        i = end;
    }
}

// After a fixture put rows with explicit keys into identity columns: the next keys follow them.
inline void PostgresAlignIdentities(const std::string& cs) {
    postgres::runAdministrative(
        cs,
        "DO $$ DECLARE r record; BEGIN FOR r IN SELECT a.attrelid::regclass::text AS t, a.attname AS c FROM pg_attribute "
        "AS a JOIN pg_class AS k ON k.oid = a.attrelid JOIN pg_namespace AS n ON n.oid = k.relnamespace "
        "WHERE n.nspname = current_schema() AND a.attidentity <> '' LOOP "
        "EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), COALESCE((SELECT MAX(%I) FROM %s), 0) + 1, false)', "
        "r.t, r.c, r.c, r.t); END LOOP; END $$");
}

}  // namespace testsupport
