#pragma once
// Wires the database layers together: the providers, and the connection the program uses.
#include <string>

namespace database {

// Registers the database providers (the embedded SQLite one), the dialect and the stored
// procedures. Call once at start-up, before the first connection; calling it again does
// nothing more. A missing database is made on first use only at the default file; any other
// missing file is a failed connection.
void Install();

// The connection the program uses, from the first of:
//   1. the environment variable LEDGRA_CONNECTION;
//   2. the first line of the settings file $XDG_CONFIG_HOME/ledgra/connection
//      (~/.config/ledgra/connection) that is neither blank nor a # comment;
//   3. the default SQLite file $XDG_DATA_HOME/ledgra/ledgra.db (~/.local/share/ledgra/ledgra.db).
// Never holds a password itself: whatever a server needs comes from the setting.
std::string DefaultConnectionString();

// The default SQLite file, the one database made on first use (see DefaultConnectionString).
std::string DefaultDatabaseFile();

// Where the settings file is looked for.
std::string ConnectionSettingsFile();

}  // namespace database
