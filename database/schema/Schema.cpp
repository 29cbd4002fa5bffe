#include "database/schema/Schema.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "database/functions/Functions.h"
#include "database/schema/Domains.h"
#include "platform/ado/Backend.h"
#include "platform/basic/Strings.h"

namespace schema {

namespace {

// Steps written by hand for a version, for what the model cannot derive (renames, moved
// data). They run before the model brings tables, columns, indexes, triggers and views up
// to date. Version 1 is the first; version 2 added the delete guards (the triggers that refuse
// deleting a mill, product, manager, rebate type or program that other rows still name);
// version 3 the range checks of money, integer and date columns, the update guards of keys
// and the guard of the last administrator; version 4 the index of the retailer sales by
// relation and date; version 5 the indexes of the feed ship-tos by ship-to number; version 6
// the mending triggers as calls of the server functions srv_mends and srv_mended in place of
// the rules written out per column (the same rules, a tenth of the schema's text to read at
// each connection's first statement); version 7 the three tables of posted allowances
// (AllowancePostedPayment, AllowancePostedDetail, AllowancePostedAlloc); version 8 the voucher files
// (VoucherFiles) and the file that carried each check request sent (CheckRequests.VoucherFileID),
// and the content hash of a feed batch's workbook (KPXBatch, TamberBatch ContentHash, unique: a
// workbook's sales are stored once, older batches keep NULL); version 9 the length guards (a text
// longer than its column is refused by any insert or update, as the server refuses it, where
// the file kept it whole). The model derives them all: bringing a database up to
// date drops the derived triggers and creates them anew, so none needs a step of its own.
struct UpgradeStep {
    int version;
    std::vector<std::string> sqlite;
};
const std::vector<UpgradeStep>& upgradeSteps() {
    static const std::vector<UpgradeStep> steps{};
    return steps;
}

constexpr int kCurrentVersion = 9;

std::vector<domains::Domain> allDomains() {
    return {domains::customers(), domains::sales(),    domains::payments(),
            domains::programs(),  domains::accruals(), domains::feeds(),
            domains::sturdon(),   domains::checkRequests(), domains::administration()};
}

// Values as the backend returns them: a Long, Integer, Double or text holding a number.
long long asInteger(const basic::Variant& v) {
    const auto& s = v.storage();
    if (auto p = std::get_if<int32_t>(&s)) return *p;
    if (auto p = std::get_if<int16_t>(&s)) return *p;
    if (auto p = std::get_if<uint8_t>(&s)) return *p;
    if (auto p = std::get_if<double>(&s)) return static_cast<long long>(*p);
    if (auto p = std::get_if<bool>(&s)) return *p ? 1 : 0;
    if (auto p = std::get_if<std::string>(&s)) return std::stoll(*p);
    return 0;
}
std::string asText(const basic::Variant& v) {
    const auto& s = v.storage();
    if (auto p = std::get_if<std::string>(&s)) return *p;
    return std::to_string(asInteger(v));
}

bool onPostgres(ado::Session& session) {
    const std::string backend = session.backend();
    if (backend != "sqlite" && backend != "postgres")
        throw std::runtime_error("The schema cannot be created on a " + backend + " database.");
    return backend == "postgres";
}

void run(ado::Session& session, const std::string& sql) {
    try {
        session.executeNative(sql);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Schema statement failed: ") + e.what() + "\n" + sql);
    }
}

std::set<std::string> existingObjects(ado::Session& session, const char* type) {
    std::set<std::string> names;
    if (onPostgres(session)) {
        const std::string t = type;
        if (t == "trigger") {
            auto out = session.executeNative(
                "SELECT p.proname FROM pg_proc AS p JOIN pg_namespace AS n ON n.oid = p.pronamespace "
                "WHERE n.nspname = current_schema() AND p.prorettype = 'trigger'::regtype");
            if (!out.results.empty())
                for (const auto& row : out.results[0].rows) names.insert(basic::LCase(asText(row[0])));
            return names;
        }
        const char* kind = t == "table" ? "r" : t == "view" ? "v" : "i";
        auto out = session.executeNative(
            "SELECT c.relname FROM pg_class AS c JOIN pg_namespace AS n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relkind = ?",
            {basic::Variant(kind)});
        if (!out.results.empty())
            for (const auto& row : out.results[0].rows) names.insert(basic::LCase(asText(row[0])));
        return names;
    }
    auto out = session.executeNative("SELECT name FROM sqlite_master WHERE type = ?", {basic::Variant(type)});
    if (!out.results.empty())
        for (const auto& row : out.results[0].rows) names.insert(basic::LCase(asText(row[0])));
    return names;
}

// The database always keeps an administrator: without one no one could add users or change
// levels again. Removing the last one, or giving the last one (or the administrator level)
// another mask, is refused, whoever sends it.
std::vector<std::string> administratorGuards() {
    const std::string mask = std::to_string(kAdministratorMask);
    const std::string message = "'The last administrator cannot be removed or given another level; "
                                "make another user administrator first.'";
    auto otherAdministrator = [&](const std::string& notThis) {
        return "NOT EXISTS (SELECT 1 FROM Users AS u INNER JOIN UserPermissions AS p ON p.ID = u.PermissionID "
               "WHERE p.Permission = " + mask + " AND " + notThis + ")";
    };
    const std::string wasAdministrator =
        "EXISTS (SELECT 1 FROM UserPermissions WHERE ID = OLD.PermissionID AND Permission = " + mask + ")";
    return {
        "CREATE TRIGGER TA_Users_Delete BEFORE DELETE ON Users WHEN " + wasAdministrator + " AND " +
            otherAdministrator("u.ID <> OLD.ID") + " BEGIN SELECT RAISE(ABORT, " + message + "); END",
        "CREATE TRIGGER TA_Users_Update BEFORE UPDATE OF PermissionID ON Users WHEN " + wasAdministrator +
            " AND NOT EXISTS (SELECT 1 FROM UserPermissions WHERE ID = NEW.PermissionID AND Permission = " + mask +
            ") AND " + otherAdministrator("u.ID <> OLD.ID") + " BEGIN SELECT RAISE(ABORT, " + message + "); END",
        "CREATE TRIGGER TA_UserPermissions_Update BEFORE UPDATE OF ID, Permission ON UserPermissions WHEN OLD.Permission = " +
            mask + " AND (NEW.Permission IS NOT OLD.Permission OR NEW.ID IS NOT OLD.ID) AND EXISTS (SELECT 1 FROM Users "
            "WHERE PermissionID = OLD.ID) AND " + otherAdministrator("p.ID <> OLD.ID") +
            " BEGIN SELECT RAISE(ABORT, " + message + "); END",
        "CREATE TRIGGER TA_UserPermissions_Delete BEFORE DELETE ON UserPermissions WHEN OLD.Permission = " + mask +
            " AND EXISTS (SELECT 1 FROM Users WHERE PermissionID = OLD.ID) AND " + otherAdministrator("p.ID <> OLD.ID") +
            " BEGIN SELECT RAISE(ABORT, " + message + "); END",
    };
}

std::vector<std::string> postgresAdministratorGuards() {
    const std::string mask = std::to_string(kAdministratorMask);
    const std::string refuse = "RAISE EXCEPTION USING MESSAGE = 'The last administrator cannot be removed or given "
                               "another level; make another user administrator first.', ERRCODE = '23000';";
    auto otherAdministrator = [&](const std::string& notThis) {
        return "NOT EXISTS (SELECT 1 FROM Users AS u INNER JOIN UserPermissions AS p ON p.ID = u.PermissionID "
               "WHERE p.Permission = " + mask + " AND " + notThis + ")";
    };
    const std::string wasAdministrator =
        "EXISTS (SELECT 1 FROM UserPermissions WHERE ID = OLD.PermissionID AND Permission = " + mask + ")";
    const std::string users =
        "IF " + wasAdministrator + " AND (TG_OP = 'DELETE' OR NOT EXISTS (SELECT 1 FROM UserPermissions WHERE ID = "
        "NEW.PermissionID AND Permission = " + mask + ")) AND " + otherAdministrator("u.ID <> OLD.ID") + " THEN " + refuse +
        " END IF;\n";
    const std::string levels =
        "IF OLD.Permission = " + mask + " AND (TG_OP = 'DELETE' OR NEW.Permission IS DISTINCT FROM OLD.Permission OR "
        "NEW.ID IS DISTINCT FROM OLD.ID) AND EXISTS (SELECT 1 FROM Users WHERE PermissionID = OLD.ID) AND " +
        otherAdministrator("p.ID <> OLD.ID") + " THEN " + refuse + " END IF;\n";
    auto function = [](const std::string& name, const std::string& body) {
        return "CREATE OR REPLACE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $$\nBEGIN\n" + body +
               "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;\nRETURN NEW;\nEND $$";
    };
    return {
        function("ta_users", users),
        "CREATE TRIGGER ta_users BEFORE DELETE OR UPDATE OF PermissionID ON Users FOR EACH ROW EXECUTE FUNCTION ta_users()",
        function("ta_userpermissions", levels),
        "CREATE TRIGGER ta_userpermissions BEFORE DELETE OR UPDATE OF ID, Permission ON UserPermissions FOR EACH ROW "
        "EXECUTE FUNCTION ta_userpermissions()",
    };
}

// The server functions, the text collations and the user functions of a PostgreSQL database.
std::vector<std::string> postgresFunctions() {
    std::vector<std::string> out;
    for (auto& s : functions::PostgresServerFunctions()) out.push_back(std::move(s));
    return out;
}

std::vector<std::string> postgresUserFunctions() {
    std::vector<std::string> out;
    for (const auto* fn : functions::UserFunctions())
        if (!fn->postgres.empty()) out.push_back(fn->postgres);
    return out;
}

std::vector<std::string> postgresDerivedTriggers() {
    std::vector<std::string> out;
    for (const auto& t : tables())
        for (auto& s : postgresTriggers(t)) out.push_back(std::move(s));
    for (auto& s : postgresDeleteGuards(tables())) out.push_back(std::move(s));
    for (auto& s : postgresUpdateGuards(tables())) out.push_back(std::move(s));
    for (auto& s : postgresAdministratorGuards()) out.push_back(std::move(s));
    return out;
}

// Every trigger derived from the model and the rules above, in creation order.
std::vector<std::string> derivedTriggers() {
    std::vector<std::string> out;
    for (const auto& t : tables()) {
        for (auto& s : sqliteTriggers(t)) out.push_back(std::move(s));
        for (auto& s : sqliteLengthGuards(t)) out.push_back(std::move(s));
    }
    for (auto& s : sqliteDeleteGuards(tables())) out.push_back(std::move(s));
    for (auto& s : sqliteUpdateGuards(tables())) out.push_back(std::move(s));
    for (auto& s : administratorGuards()) out.push_back(std::move(s));
    return out;
}

std::string insertIfMissing(const ReferenceRow& r) {
    std::string cols, vals;
    for (size_t i = 0; i < r.columns.size(); ++i) {
        cols += (i ? ", " : "") + r.columns[i];
        vals += (i ? ", " : "") + r.values[i];
    }
    return "INSERT INTO " + r.table + " (" + cols + ") SELECT " + vals + " WHERE NOT EXISTS (SELECT 1 FROM " + r.table +
           " WHERE " + r.columns[0] + " = " + r.values[0] + ")";
}

// How a backend writes and reads the tables' shape, for bringing a database up to date.
struct TableWriters {
    std::vector<std::string> (*createTable)(const Table&);
    std::string (*columnDefinition)(const Column&);
    std::vector<std::string> (*indexes)(const Table&);
    std::set<std::string> (*columnsOf)(ado::Session&, const std::string& table);  // lower case
};

// Creates the missing tables, adds the missing columns (every row kept) and the missing indexes.
void addMissingTablesColumnsAndIndexes(ado::Session& session, const TableWriters& w) {
    auto tablesThere = existingObjects(session, "table");
    for (const auto& t : tables()) {
        if (!tablesThere.count(basic::LCase(t.name))) {
            for (const auto& s : w.createTable(t)) run(session, s);
            continue;
        }
        const std::set<std::string> columnsThere = w.columnsOf(session, t.name);
        for (const auto& c : t.columns) {
            if (columnsThere.count(basic::LCase(c.name))) continue;
            // An added column cannot be NOT NULL without a constant default, nor a key.
            Column added = c;
            if (added.type == Type::Id || added.type == Type::IntKey) added.type = Type::Int;
            if (basic::LCase(added.defaultValue) == "now") added.defaultValue.clear();
            if (added.defaultValue.empty()) added.notNull = false;
            run(session, "ALTER TABLE " + t.name + " ADD COLUMN " + w.columnDefinition(added));
        }
    }
    auto indexesThere = existingObjects(session, "index");
    for (const auto& t : tables())
        for (const auto& s : w.indexes(t)) {
            // "CREATE [UNIQUE] INDEX name ON …": create only when the name is not there yet.
            auto at = s.find("INDEX ") + 6;
            std::string name = s.substr(at, s.find(' ', at) - at);
            if (!indexesThere.count(basic::LCase(name))) run(session, s);
        }
}

// The same on PostgreSQL: functions first (indexes and views use them), then tables, indexes,
// the triggers' functions and triggers, the user functions, views and rows.
void bringPostgresUpToDate(ado::Session& session) {
    for (const auto& v : views()) run(session, "DROP VIEW IF EXISTS " + v.name + " CASCADE");
    for (const auto& s : postgresFunctions()) run(session, s);
    const auto columnsOf = [](ado::Session& session, const std::string& table) {
        std::set<std::string> names;
        auto info = session.executeNative(
            "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() AND table_name = ?",
            {basic::Variant(basic::LCase(table))});
        if (!info.results.empty())
            for (const auto& row : info.results[0].rows) names.insert(basic::LCase(asText(row[0])));
        return names;
    };
    addMissingTablesColumnsAndIndexes(session, {postgresCreateTable, postgresColumnDefinition, postgresIndexes, columnsOf});
    for (const auto& name : existingObjects(session, "trigger"))
        for (const char* prefix : {"tn_", "td_", "tk_", "ta_"})
            if (name.rfind(prefix, 0) == 0) run(session, "DROP FUNCTION " + name + "() CASCADE");
    for (const auto& s : postgresDerivedTriggers()) run(session, s);
    for (const auto& s : postgresUserFunctions()) run(session, s);
    for (const auto& v : views()) run(session, postgresCreateView(v));
    for (const auto& r : referenceRows()) run(session, insertIfMissing(r));
    run(session, "INSERT INTO SchemaVersion (Version) SELECT " + std::to_string(kCurrentVersion) +
                     " WHERE NOT EXISTS (SELECT 1 FROM SchemaVersion WHERE Version = " +
                     std::to_string(kCurrentVersion) + ")");
}

// Creates what is missing and rebuilds what is derived. On an empty database this is the
// whole creation; on an older one it adds tables and columns and keeps every row.
void bringUpToDate(ado::Session& session) {
    if (onPostgres(session)) return bringPostgresUpToDate(session);
    // Views go first: SQLite checks every view when a table is altered, and an older view may
    // name a table or column that is not there (yet).
    auto viewsThere = existingObjects(session, "view");
    for (const auto& v : views())
        if (viewsThere.count(basic::LCase(v.name))) run(session, "DROP VIEW " + v.name);
    const auto columnsOf = [](ado::Session& session, const std::string& table) {
        std::set<std::string> names;
        auto info = session.executeNative("PRAGMA table_info(" + table + ")");
        if (!info.results.empty())
            for (const auto& row : info.results[0].rows) names.insert(basic::LCase(asText(row[1])));
        return names;
    };
    addMissingTablesColumnsAndIndexes(session, {sqliteCreateTable, sqliteColumnDefinition, sqliteIndexes, columnsOf});
    auto triggersThere = existingObjects(session, "trigger");
    for (const auto& name : triggersThere)
        for (const char* prefix : {"tn_", "td_", "tk_", "ta_", "tl_"})
            if (name.rfind(prefix, 0) == 0) run(session, "DROP TRIGGER " + name);
    for (const auto& s : derivedTriggers()) run(session, s);
    for (const auto& v : views()) run(session, sqliteCreateView(v));
    for (const auto& r : referenceRows()) run(session, insertIfMissing(r));
    run(session, "INSERT INTO SchemaVersion (Version) SELECT " + std::to_string(kCurrentVersion) +
                     " WHERE NOT EXISTS (SELECT 1 FROM SchemaVersion WHERE Version = " +
                     std::to_string(kCurrentVersion) + ")");
}

std::string trimUpper(const std::string& s) { return basic::UCase(basic::TrimWhitespace(s)); }

}  // namespace

int currentVersion() { return kCurrentVersion; }

const std::vector<Table>& tables() {
    static const std::vector<Table> all = [] {
        std::vector<Table> out;
        for (const auto& d : allDomains()) {
            auto t = parseTables(d.tables, d.name);
            out.insert(out.end(), t.begin(), t.end());
        }
        return out;
    }();
    return all;
}

const std::vector<View>& views() {
    static const std::vector<View> all = [] {
        std::vector<View> out;
        for (const auto& d : allDomains()) out.insert(out.end(), d.views.begin(), d.views.end());
        return out;
    }();
    return all;
}

std::vector<std::string> sqliteCreateScript() {
    std::vector<std::string> out;
    for (const auto& t : tables()) {
        for (auto& s : sqliteCreateTable(t)) out.push_back(s);
        for (auto& s : sqliteIndexes(t)) out.push_back(s);
    }
    for (auto& s : derivedTriggers()) out.push_back(s);
    for (const auto& v : views()) out.push_back(sqliteCreateView(v));
    for (const auto& r : referenceRows()) out.push_back(insertIfMissing(r));
    out.push_back("INSERT INTO SchemaVersion (Version) VALUES (" + std::to_string(kCurrentVersion) + ")");
    return out;
}

std::vector<std::string> postgresCreateScript() {
    std::vector<std::string> out = postgresFunctions();
    for (const auto& t : tables()) {
        for (auto& s : postgresCreateTable(t)) out.push_back(s);
        for (auto& s : postgresIndexes(t)) out.push_back(s);
    }
    for (auto& s : postgresDerivedTriggers()) out.push_back(s);
    for (auto& s : postgresUserFunctions()) out.push_back(s);
    for (const auto& v : views()) out.push_back(postgresCreateView(v));
    for (const auto& r : referenceRows()) out.push_back(insertIfMissing(r));
    out.push_back("INSERT INTO SchemaVersion (Version) VALUES (" + std::to_string(kCurrentVersion) + ")");
    return out;
}

void create(ado::Session& session) {
    onPostgres(session);
    ado::InTransaction(session, [&] { bringUpToDate(session); });
}

int readVersion(ado::Session& session) {
    onPostgres(session);
    if (!existingObjects(session, "table").count("schemaversion")) return 0;
    auto out = session.executeNative("SELECT MAX(Version) FROM SchemaVersion");
    if (out.results.empty() || out.results[0].rows.empty() || out.results[0].rows[0][0].isNull()) return 0;
    return static_cast<int>(asInteger(out.results[0].rows[0][0]));
}

void upgrade(ado::Session& session, int fromVersion) {
    onPostgres(session);
    if (fromVersion > kCurrentVersion)
        throw std::runtime_error("The database was made by a newer version of the program (schema version " +
                                 std::to_string(fromVersion) + "; this program knows " +
                                 std::to_string(kCurrentVersion) + ").");
    ado::InTransaction(session, [&] {
        for (const auto& step : upgradeSteps())
            if (step.version > fromVersion)
                for (const auto& s : step.sqlite) run(session, s);
        bringUpToDate(session);
    });
}

void enrollAdministrator(ado::Session& session, const std::string& login) {
    onPostgres(session);
    std::string who = trimUpper(login);
    if (who.empty()) throw std::invalid_argument("No login to enrol as administrator.");
    basic::Variant w(who);
    ado::InTransaction(session, [&] {
        session.executeNative(
            "INSERT INTO Users (LoginID, Name, PermissionID) SELECT ?, ?, ? "
            "WHERE NOT EXISTS (SELECT 1 FROM Users WHERE LoginID = ?)",
            {w, w, basic::Variant(int32_t{kAdministratorLevel}), w});
        session.executeNative("UPDATE Users SET PermissionID = ? WHERE LoginID = ?",
                              {basic::Variant(int32_t{kAdministratorLevel}), w});
        for (const char* right : {"Approve", "SendForPayment"})
            session.executeNative(
                "INSERT INTO SystemPermissions (SubSystemName, LoginID, PermissionName) SELECT 'CheckRequest', ?, ? "
                "WHERE NOT EXISTS (SELECT 1 FROM SystemPermissions WHERE SubSystemName = 'CheckRequest' "
                "AND LoginID = ? AND PermissionName = ?)",
                {w, basic::Variant(right), w, basic::Variant(right)});
    });
}

bool userExists(ado::Session& session, const std::string& login) {
    auto out = session.executeNative("SELECT 1 FROM Users WHERE LoginID = ?", {basic::Variant(trimUpper(login))});
    return !out.results.empty() && !out.results[0].rows.empty();
}

bool isAdministrator(ado::Session& session, const std::string& login) {
    auto out = session.executeNative(
        "SELECT 1 FROM Users AS u INNER JOIN UserPermissions AS p ON p.ID = u.PermissionID "
        "WHERE u.LoginID = ? AND p.Permission = ?",
        {basic::Variant(trimUpper(login)), basic::Variant(int32_t{kAdministratorMask})});
    return !out.results.empty() && !out.results[0].rows.empty();
}

bool hasAdministrator(ado::Session& session) {
    auto out = session.executeNative(
        "SELECT 1 FROM Users AS u INNER JOIN UserPermissions AS p ON p.ID = u.PermissionID WHERE p.Permission = ?",
        {basic::Variant(int32_t{kAdministratorMask})});
    return !out.results.empty() && !out.results[0].rows.empty();
}

void addUser(ado::Session& session, const std::string& login, const std::string& name, const std::string& level) {
    const bool postgres = onPostgres(session);
    std::string who = trimUpper(login);
    if (who.empty()) throw std::invalid_argument("No login given for the new user.");
    auto found = session.executeNative("SELECT ID FROM UserPermissions WHERE CAST(ID AS TEXT) = ? OR Name = ?",
                                       {basic::Variant(level), basic::Variant(level)});
    if (found.results.empty() || found.results[0].rows.empty()) {
        std::string names;
        auto all = session.executeNative("SELECT Name FROM UserPermissions ORDER BY ID");
        if (!all.results.empty())
            for (const auto& row : all.results[0].rows) names += (names.empty() ? "" : ", ") + asText(row[0]);
        throw std::invalid_argument("There is no permission level \"" + level + "\"; the levels are " + names + ".");
    }
    basic::Variant levelID(static_cast<int32_t>(asInteger(found.results[0].rows[0][0])));
    basic::Variant w(who), n(name.empty() ? who : name);
    ado::InTransaction(session, [&] {
        session.executeNative("INSERT INTO Users (LoginID, Name, PermissionID) SELECT ?, ?, ? "
                              "WHERE NOT EXISTS (SELECT 1 FROM Users WHERE LoginID = ?)",
                              {w, n, levelID, w});
        session.executeNative(std::string("UPDATE Users SET Name = ?, PermissionID = ?, LastModified = ") +
                                  (postgres ? "LOCALTIMESTAMP(3)" : "strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')") +
                                  " WHERE LoginID = ?",
                              {n, levelID, w});
    });
}

}  // namespace schema
