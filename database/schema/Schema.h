#pragma once
// The database's schema: every table and view, the reference rows the program needs, the
// schema version, and the first-use steps (create, upgrade, enrol the administrator).
//
// The four functions below are what the embedded backend calls on first use of a file:
//   if (readVersion(s) < currentVersion()) readVersion(s) == 0 ? create(s) : upgrade(s, v);
//   enrollAdministrator(s, login) for a database just created.
// Each runs in one transaction of its own unless the session is already in one.
#include <string>
#include <vector>

#include "database/schema/Model.h"

namespace ado { class Session; }

namespace schema {

// Permission levels (UserPermissions.ID) and their bit words.
constexpr int kAdministratorLevel = 1;
constexpr int kNewUserLevel = 6;                      // what the user editor gives a new login
constexpr int kAdministratorMask = 0x4CCCCCCD;

constexpr int kKpxDistributorID = 4;                   // DistributorRegion row of the KPX distributor
constexpr int kManualEntriesBatchID = 0;               // KPXBatch row of the lines entered by hand
constexpr int kProgramAssignmentType = 99;             // RetailRebateType / BuilderRebateBaseType

int currentVersion();

const std::vector<Table>& tables();                   // in creation order, domain by domain
const std::vector<View>& views();

// One reference row: inserted by create, and by upgrade when no row has its key.
struct ReferenceRow {
    std::string table;
    std::vector<std::string> columns;                 // the first column is the key
    std::vector<std::string> values;                  // SQL literals
};
const std::vector<ReferenceRow>& referenceRows();

// The whole SQLite script of a new database: tables, indexes, triggers, views, reference
// rows and the version row.
std::vector<std::string> sqliteCreateScript();

// The same for a PostgreSQL database: server functions, tables, indexes, triggers, user
// functions, views, reference rows and the version row.
std::vector<std::string> postgresCreateScript();

// A new database: everything above. Safe on a database that already holds some of the
// tables (it then behaves as upgrade).
void create(ado::Session& session);

// The version the database was last brought to; 0 for an empty database or one made before
// versions were kept.
int readVersion(ado::Session& session);

// Brings an older database to the current version in place: runs the steps written for each
// newer version, then creates missing tables and columns, rebuilds indexes, triggers and views,
// and adds missing reference rows. Existing rows are kept.
void upgrade(ado::Session& session, int fromVersion);

// Enrols a login as administrator: its Users row (name = login) at the administrator level,
// and the check-request rights "Approve" and "SendForPayment". An existing row is raised to
// the administrator level and otherwise kept. The login is trimmed and upper-cased, as sign-in
// looks it up; an empty login raises std::invalid_argument.
void enrollAdministrator(ado::Session& session, const std::string& login);

// Adds a user or changes an existing one (ledgra-db add-user): `level` is a permission level's
// ID or name. Raises std::invalid_argument for an empty login or an unknown level (naming the
// levels there are).
void addUser(ado::Session& session, const std::string& login, const std::string& name, const std::string& level);

// Whether the login (trimmed and upper-cased, as sign-in looks it up) has a Users row; whether
// that row is at a level whose mask is the administrator's; whether any user is.
bool userExists(ado::Session& session, const std::string& login);
bool isAdministrator(ado::Session& session, const std::string& login);
bool hasAdministrator(ado::Session& session);

}  // namespace schema
