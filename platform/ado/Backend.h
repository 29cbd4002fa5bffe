#pragma once
// The seam between the ADO-shaped layer and the databases under it.
//
//   ado::Connection/Command/Recordset   (platform/ado: what the program calls)
//        │  Statement (the program's SQL Server text, or a procedure call with parameters)
//        ▼
//   ado::StatementRunner                (database/: reads the dialect, dispatches procedures)
//        │  native SQL with '?' parameters
//        ▼
//   ado::Session                        (database/sqlite, later database/postgres: one physical connection)
//
// Without a runner installed, statement text goes to the session unchanged (plain SQL).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Rows.h"
#include "platform/basic/Variant.h"

namespace ado {

// Every error a backend raises carries this source, whatever the backend: the program's
// start-up recognises a failed connection by it, and the command layer tags it.
inline constexpr const char* ProviderSource = "Microsoft OLE DB Provider for SQL Server";

// Error numbers of the provider.
namespace provider {
constexpr int32_t ConnectionFailed = static_cast<int32_t>(0x80004005u);  // cannot open the database
constexpr int32_t CommandFailed = static_cast<int32_t>(0x80040E14u);     // the database refused a statement
constexpr int32_t IntegrityViolation = static_cast<int32_t>(0x80040E2Fu);  // key, unique, foreign key, NOT NULL
constexpr int32_t RowNotFound = static_cast<int32_t>(0x80040E38u);       // a written-back row is gone
// The schema changed under a statement written for the old one (Session::executeWritten);
// the statement runner writes it again, so the program never sees this number.
constexpr int32_t SchemaChanged = static_cast<int32_t>(0x80040E97u);
}  // namespace provider

// Raises a provider error: `number`, ProviderSource, and what the database said.
[[noreturn]] void raiseProviderError(int32_t number, std::string_view description);

// A statement or a text parameter holding the character NUL is refused before it reaches
// either backend: the server's texts cannot hold one (and its client library ends a text at
// it), so the embedded file keeps none either, and both backends answer alike.
inline constexpr const char* NulTextRefused = "A text holding the character NUL (0x00) cannot be stored.";
void refuseNulCharacter(std::string_view sql, const std::vector<basic::Variant>& parameters);

// The refusal of a text of `length` characters for `field` ("Table.Column", or a procedure's
// parameter), which holds at most `size`: a text is never cut to fit, and every way a text
// reaches a column (a procedure, a statement, either backend) refuses it in these words.
std::string TextTooLong(std::string_view field, int64_t size, int64_t length);
// The characters of a UTF-8 text, as the columns count them.
int64_t CharacterCount(std::string_view text);
// The characters of `text` when it is too long for a column of `size`, else nothing. Blanks at
// its end beyond the size do not count: the server drops them rather than refuse the text.
std::optional<int64_t> TooLongFor(std::string_view text, int64_t size);
// How the server begins its refusal of a text too long for its column, which names no column
// ("value too long for type character varying(50)"): the layers that know the statement's
// values name it in TextTooLong's words.
inline constexpr std::string_view ServerTextTooLong = "value too long for type ";

// ADO's DataTypeEnum values the program uses for parameters and fields.
enum DataType : int {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adDouble = 5, adCurrency = 6, adDate = 7,
    adBSTR = 8, adBoolean = 11, adVariant = 12, adTinyInt = 16, adBigInt = 20, adChar = 129,
    adDBTimeStamp = 135, adVarChar = 200, adLongVarChar = 201, adVarWChar = 202,
};
enum ParameterDirection : int {
    adParamUnknown = 0, adParamInput = 1, adParamOutput = 2, adParamInputOutput = 3, adParamReturnValue = 4,
};
enum CommandType : int { adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4, adCmdUnknown = 8 };

// One column of a result, with where it came from so an updatable recordset can write back.
struct ColumnInfo {
    std::string name;            // field name: the alias when there is one
    DataType type = adVariant;   // from the declared type of the base column or of the expression
    int32_t definedSize = 0;     // declared size of text columns (varchar(n) → n), 0 when unknown
    std::string baseTable;       // empty for expressions, aggregates, UNION/DISTINCT results
    std::string baseColumn;
};

struct ResultSet {
    std::vector<ColumnInfo> columns;
    Rows rows;                   // as wide as `columns`
};

struct ParameterValue {
    std::string name;            // "@retval", "@StartDate"; may be empty for positional use
    DataType type = adVariant;
    int32_t size = 0;
    ParameterDirection direction = adParamInput;
    basic::Variant value;        // Missing = no value given; output parameters are written back here
};

// What the program sends: text in its SQL Server dialect ("SELECT …", "exec Name 1,'x'",
// several statements), or a stored procedure called by name with a parameter list.
struct Statement {
    std::string text;
    CommandType type = adCmdText;
    std::vector<ParameterValue> parameters;   // by name for procedures; positional for text
    int timeoutSeconds = 30;
};

struct Outcome {
    std::vector<ResultSet> results;           // every row-returning statement, in order
    long rowsAffected = -1;                   // of the last statement that changed rows; -1 when none did
};

// One physical connection to a backend.
class Session {
public:
    virtual ~Session() = default;
    virtual std::string backend() const = 0;  // "sqlite", "postgres"

    // Runs one statement written in this backend's own SQL, with '?' parameters.
    virtual Outcome executeNative(std::string_view sql, const std::vector<basic::Variant>& parameters = {}) = 0;

    virtual void begin() = 0;
    // Begins a writing transaction only when no other program is writing at this moment:
    // false, and nothing begun, when one is. It never waits for the writer's lock.
    virtual bool beginIfFree() {
        begin();
        return true;
    }
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // SELECT @@IDENTITY: the identity of the last row this session inserted. A procedure
    // sets it to the row of its main insert.
    virtual basic::Variant identity() const = 0;
    virtual void setIdentity(const basic::Variant& id) = 0;

    // Statement time-out; running past it raises err::TimeoutExpired ("Timeout expired").
    virtual void setTimeout(int seconds) = 0;

    // The key columns of a base table, in key order; empty when the table has none or is
    // unknown. Updatable recordsets find the row to write by them.
    virtual std::vector<std::string> primaryKey(const std::string& /*table*/) { return {}; }

    // Names the database and the version of its schema as this session last saw it. Whatever
    // is worked out from the schema (translations of statements, descriptions of tables) is
    // shared under it by every session that gives the same name, so it changes whenever the
    // session learns that the schema changed (its own CREATE or DROP, or another connection's
    // seen by one of its statements). Empty: nothing is shared.
    virtual std::string schemaKey() { return {}; }

    // Runs a statement written for the schema `schemaKey` named, as executeNative does. When
    // the backend finds, before the statement does anything, that the schema has changed
    // since, it raises provider::SchemaChanged instead, so that the caller can write the
    // statement again for the schema as it is now. A backend that cannot tell just runs it.
    virtual Outcome executeWritten(std::string_view sql, const std::vector<basic::Variant>& parameters,
                                   const std::string& /*schemaKey*/) {
        return executeNative(sql, parameters);
    }

    // The value this backend reads from a number literal written in its SQL ("12", "-0.25",
    // "1e3"), so that the number can be bound as a parameter instead; nothing when a parameter
    // cannot carry exactly that value.
    virtual std::optional<basic::Variant> numberLiteral(std::string_view /*text*/) { return std::nullopt; }

    // A table or column name as this backend's native SQL writes it, quoted.
    virtual std::string quoteName(std::string_view name) const {
        std::string r = "\"";
        for (char c : name) { if (c == '"') r += '"'; r += c; }
        return r + "\"";
    }
};

// How the program spells the names of its tables and columns, for a server that folds them to
// lower case: the schema registers its names at start-up, a work table its columns when made.
// nameSpelling gives the registered spelling of a name in any case, or the name itself.
void registerNameSpelling(std::string_view name);
std::string nameSpelling(std::string_view name);
// `registerAll` registers names, run once when a spelling is first asked for: only a server
// asks, so a program on the embedded file never spends its start-up on it.
void registerNameSpellingsLater(std::function<void()> registerAll);

namespace backend_detail {
// Runs `work` in the transaction just begun on `session`: committed when it ends, rolled back
// when an error leaves it (the error travels on).
template <class Work>
void committedOrRolledBack(Session& session, Work&& work) {
    try {
        work();
        session.commit();
    } catch (...) {
        session.rollback();
        throw;
    }
}
}  // namespace backend_detail

// Runs `work` in a transaction of its own on `session` — committed when it ends, rolled back
// when an error leaves it (the error travels on) — or within the caller's when one is open.
template <class Work>
void InTransaction(Session& session, Work&& work) {
    if (session.inTransaction()) {
        work();
        return;
    }
    session.begin();
    backend_detail::committedOrRolledBack(session, work);
}

// Runs `work` in a transaction of its own when no other program is writing at this moment
// (committed when it ends, rolled back when an error leaves it); otherwise does nothing and
// returns false at once. For work that can as well be done another time (tidying).
template <class Work>
bool InTransactionIfFree(Session& session, Work&& work) {
    if (!session.beginIfFree()) return false;
    backend_detail::committedOrRolledBack(session, work);
    return true;
}

// Opens sessions for one kind of connection string ("sqlite:…", "postgres:…").
class Provider {
public:
    virtual ~Provider() = default;
    virtual std::unique_ptr<Session> open(const std::string& connectionString) = 0;
    // Creates the program's database at the connection (the schema and `adminLogin` as its
    // administrator; an empty login is the one running the program), all or nothing. Raises
    // when a database is there already.
    virtual void createDatabase(const std::string& connectionString, const std::string& adminLogin);
    // Whether the connection reaches a database that holds something (not missing, not empty).
    virtual bool holdsDatabase(const std::string& /*connectionString*/) { return true; }
    // The connection as messages may show it: where it leads, never a credential.
    virtual std::string describe(const std::string& /*connectionString*/) { return "the database"; }
};
void registerProvider(const std::string& scheme, std::shared_ptr<Provider> provider);
std::shared_ptr<Provider> findProvider(const std::string& connectionString);
// The provider of a connection string; raises provider::ConnectionFailed when none serves it.
std::shared_ptr<Provider> requireProvider(const std::string& connectionString);

// What the schema layer does to a database, whichever backend holds it; the providers read
// these hooks when they first open or create a database. Every member may be left empty.
struct DatabaseSetup {
    int currentVersion = 0;                                         // the version this program writes
    std::function<void(Session&)> create;                           // tables, views, reference rows
    std::function<int(Session&)> readVersion;                       // version of an existing database; 0 = none
    std::function<void(Session&, int from)> upgrade;                // from an older version to current
    std::function<void(Session&, const std::string& login)> enrollAdministrator;
    std::function<bool(const std::string& path)> createdOnFirstUse; // may this missing file be made on first use?
    // Tidying when a run first opens an existing database, after the checks (stale work
    // tables); a failure leaves the database as it was and does not stop the opening.
    std::function<void(Session&)> opened;
    // The console's user administration (ledgra-db).
    std::function<void(Session&, const std::string& login, const std::string& name,
                       const std::string& level)> addUser;          // adds the user, or changes the one there
    std::function<bool(Session&, const std::string& login)> userExists;
    std::function<bool(Session&, const std::string& login)> isAdministrator;
    std::function<bool(Session&)> hasAdministrator;                 // any user at all
};
// Used from the next database opened on; databases already opened in this run are not checked again.
void setDatabaseSetup(DatabaseSetup setup);
DatabaseSetup databaseSetup();

// Reads the program's statements and runs them on a session (dialect translation, exec
// texts and procedure calls). Installed once by the database layer.
class StatementRunner {
public:
    virtual ~StatementRunner() = default;
    virtual Outcome run(Session& session, Statement& statement) = 0;  // fills output parameters
};
void setStatementRunner(std::shared_ptr<StatementRunner> runner);
std::shared_ptr<StatementRunner> statementRunner();

}  // namespace ado
