#pragma once
// The shared-server backend: a PostgreSQL database reached with libpq, for a team that works
// on one database from several machines. Physical connections are pooled per connection
// setting below the one-connection-per-call rule; a session hands its connection back rolled
// back, with its settings reset, and a connection the server dropped is not handed out again.
//
// Connection settings:
//   postgresql://host[:port]/dbname[?…]     a libpq URI, as it stands (postgres://… too)
//   postgres:host=… port=… dbname=…         libpq's keyword form after "postgres:"
// A setting never carries a password: one that does is refused, and credentials come from
// libpq's own means (the password file ~/.pgpass, PGPASSFILE, peer or certificate
// authentication). Messages name the server and the database, never the setting itself.
//
// Storage conventions (the schema and the dialect rely on them):
//   datetime   timestamp(3), read back as basic::Date
//   money      numeric(19,4), exact, read back as basic::Currency
//   bit        smallint 0/1, read back as Boolean (every smallint column of a table is a bit)
//   text(n)    varchar(n) / char(n), COLLATE "C"; the dialect compares texts through srv_ssci
// Parameters bind as: a Date as that text, Currency as numeric, Boolean as 1/0, whole numbers as
// integers, Doubles as float8, texts untyped (the server types them from where they stand).
#include <string>
#include <vector>

#include "platform/ado/Backend.h"

namespace postgres {

// Registers the provider for "postgres:…", "postgresql:…" and the URIs. Safe to call again.
void registerProvider();

// libpq's connection text for a setting. Raises provider::ConnectionFailed for a setting that
// is not a PostgreSQL connection or that holds a password (naming the password file instead).
std::string conninfoOf(const std::string& connectionString);

// "database ledgra on server db.example.com:5432": where a setting leads, for messages.
std::string describe(const std::string& connectionString);

// Runs SQL text (several statements, no parameters) on a connection of its own, outside the
// pool and the schema's checks: for what a server administrator does (CREATE DATABASE …).
// Returns the first column of the last result's rows.
std::vector<std::string> runAdministrative(const std::string& connectionString, const std::string& sql);

// Closes the idle pooled connections of a setting (before its database is dropped or copied).
void closeIdleConnections(const std::string& connectionString);
size_t idleConnections(const std::string& connectionString);

}  // namespace postgres
