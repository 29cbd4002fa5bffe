#pragma once
// The embedded backend: one SQLite file, shared safely by several programs on one machine
// (WAL journal, busy time-out). Physical connections are pooled per file below the
// one-connection-per-call rule; a session hands its connection back rolled back and
// without temporary tables, so nothing leaks from one call to the next.
//
// Storage conventions (the schema and the dialect rely on them):
//   DATETIME columns  TEXT 'YYYY-MM-DD HH:MM:SS.fff', read back as basic::Date
//   MONEY columns     REAL rounded to four decimals, read back as basic::Currency
//   BIT columns       INTEGER 0/1, read back as Boolean
//   VARCHAR(n)/CHAR(n) text with collation SSCI (case-blind, trailing blanks ignored)
// Parameters bind the same way: a Date as that text, Currency as REAL, Boolean as 0/1.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ado/Backend.h"

struct sqlite3;

namespace sqlite {

// Registers the provider for "sqlite:<path>" and for bare paths. Safe to call again.
void registerProvider();

// The file a connection string names ("sqlite:<path>" or a bare path); "~/" is expanded.
// Raises provider::ConnectionFailed for a string that is not a SQLite connection.
std::string pathOf(const std::string& connectionString);

// Run on every new physical connection, in the order added (collations, functions).
// A fallback SSCI collation is registered only when no initializer defined one.
void addConnectionInitializer(std::function<void(sqlite3*)> initializer);

// What the schema layer does to a database (ado::DatabaseSetup, shared by every backend).
using DatabaseSetup = ado::DatabaseSetup;
inline void setDatabaseSetup(DatabaseSetup setup) { ado::setDatabaseSetup(std::move(setup)); }
inline DatabaseSetup databaseSetup() { return ado::databaseSetup(); }

// Opening a file:
//   - a missing file, or an empty one (0 bytes, or a database without a single table), is
//     "no database": a failed connection, except where `createdOnFirstUse` says the path is
//     made on first use; it is then created as createDatabase does, with the login running
//     the program as administrator;
//   - with a schema installed (`readVersion`), a database without a schema version is another
//     program's and is refused untouched, a newer version is refused, an older one upgraded
//     (once per file and run).
//
// Creates a new database (ledgra-db init), with the folders it needs: built under a
// temporary name beside it and renamed into place once the schema and the administrator are
// in, so that it is all there or not there at all. Processes that create the same file at
// once take turns; the later ones find it made. Raises when a database is there already
// (an empty file is replaced). An empty `adminLogin` enrols the login running the program.
void createDatabase(const std::string& connectionString, const std::string& adminLogin = "");

// Whether the connection's file holds a database (not missing, not empty).
bool holdsDatabase(const std::string& connectionString);

// The login running the program, upper-cased and trimmed ("" when unknown).
std::string currentLogin();

// Storage forms.
std::string dateText(basic::Date date);                       // 'YYYY-MM-DD HH:MM:SS.fff'
std::optional<basic::Date> parseDateText(std::string_view text);  // also 'YYYY-MM-DD[ HH:MM[:SS]]'
// A money column's stored number as the program reads it: Currency, exact to four decimals
// wherever the stored number holds them (every amount below 2^39, and every whole amount),
// the legal maximum and minimum included. A number beyond the range of money (stored before
// the database refused such values) is read as a Double, so the row can still be read and
// mended.
basic::Variant moneyValue(double stored);
basic::Variant moneyValue(int64_t stored);
// Declared column type → field type; sets *definedSize for text types (0 when unknown).
ado::DataType typeOfDeclared(std::string_view declared, int32_t* definedSize = nullptr);

// Physical connections kept idle per file (for tests of pooling).
size_t idleConnections(const std::string& connectionString);

}  // namespace sqlite
