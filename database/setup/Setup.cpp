#include "database/setup/Setup.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "database/dialect/Dialect.h"
#include "database/procedures/All.h"
#include "database/postgres/Postgres.h"
#include "database/procedures/Procedures.h"
#include "database/schema/Schema.h"
#include "database/schema/UserFunctions.h"
#include "database/sqlite/Sqlite.h"
#include "platform/basic/Strings.h"

namespace database {
namespace {

std::string userFolder(const char* xdgVariable, const char* fallbackUnderHome) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallbackUnderHome;
}

// The schema's names of tables, columns and views, and the views' own column names.
void registerSchemaSpellings() {
    for (const auto& t : schema::tables()) {
        ado::registerNameSpelling(t.name);
        for (const auto& c : t.columns) ado::registerNameSpelling(c.name);
    }
    for (const auto& v : schema::views()) {
        ado::registerNameSpelling(v.name);
        // The views' own column names: the word after each AS.
        const std::string& text = v.select;
        for (size_t at = text.find(" AS "); at != std::string::npos; at = text.find(" AS ", at + 4)) {
            size_t start = at + 4, end = start;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
            if (end > start) ado::registerNameSpelling(text.substr(start, end - start));
        }
    }
}

}  // namespace

void Install() {
    sqlite::registerProvider();
    postgres::registerProvider();
    // The schema's user functions must be known before the first connection opens, and the
    // server functions (registered by the dialect) are needed by the schema's triggers.
    schema::registerUserFunctions();
    dialect::Install();
    // "exec" texts and procedure calls of the program and of the console find their bodies here.
    procedures::RegisterAll();
    // Only the default file is made on first use, so that a new user can start at once; a
    // path given in a setting that is not there is a mistake to report, not a new database.
    sqlite::DatabaseSetup setup;
    setup.currentVersion = schema::currentVersion();
    setup.create = schema::create;
    setup.readVersion = schema::readVersion;
    setup.upgrade = schema::upgrade;
    setup.enrollAdministrator = schema::enrollAdministrator;
    setup.createdOnFirstUse = [](const std::string& path) { return path == sqlite::pathOf(DefaultDatabaseFile()); };
    // Work tables no caller drops go a day after they were made.
    setup.opened = [](ado::Session& session) { procedures::DropStaleWorkTables(session); };
    setup.addUser = schema::addUser;
    setup.userExists = schema::userExists;
    setup.isAdministrator = schema::isAdministrator;
    setup.hasAdministrator = schema::hasAdministrator;
    ado::setDatabaseSetup(std::move(setup));
    // A server folds the schema's names to lower case; results show them as the schema spells
    // them. Reading them parses the schema, which waits until a server first asks.
    ado::registerNameSpellingsLater(registerSchemaSpellings);
}

std::string DefaultDatabaseFile() { return userFolder("XDG_DATA_HOME", ".local/share") + "/ledgra/ledgra.db"; }

std::string ConnectionSettingsFile() {
    return userFolder("XDG_CONFIG_HOME", ".config") + "/ledgra/connection";
}

std::string DefaultConnectionString() {
    if (const char* env = std::getenv("LEDGRA_CONNECTION")) {
        std::string value = basic::Trim(env);
        if (!value.empty()) return value;
    }
    std::ifstream settings(ConnectionSettingsFile());
    std::string line;
    while (settings && std::getline(settings, line)) {
        std::string value = basic::Trim(line);
        if (!value.empty() && value.back() == '\r') value = basic::Trim(value.substr(0, value.size() - 1));
        if (value.empty() || value.front() == '#') continue;
        return value;
    }
    return "sqlite:" + DefaultDatabaseFile();
}

}  // namespace database
