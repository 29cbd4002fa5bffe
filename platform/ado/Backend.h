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
};

// Runs `work` in a transaction of its own on `session` — committed when it ends, rolled back
// when an error leaves it (the error travels on) — or within the caller's when one is open.
template <class Work>
void InTransaction(Session& session, Work&& work) {
    if (session.inTransaction()) {
        work();
        return;
    }
    session.begin();
    try {
        work();
        session.commit();
    } catch (...) {
        session.rollback();
        throw;
    }
}

// Opens sessions for one kind of connection string ("sqlite:…", "postgres:…").
class Provider {
public:
    virtual ~Provider() = default;
    virtual std::unique_ptr<Session> open(const std::string& connectionString) = 0;
};
void registerProvider(const std::string& scheme, std::shared_ptr<Provider> provider);
std::shared_ptr<Provider> findProvider(const std::string& connectionString);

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
