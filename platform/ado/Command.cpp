// Connection, Command and Parameters.
#include "platform/ado/Ado.h"
#include "platform/ado/ConnectionHook.h"
#include "platform/basic/Strings.h"

namespace ado {
namespace {

// Source names passed to basic::Raise, so each error reports which object raised it.
constexpr const char* kConnectionSource = "ADODB.Connection";
constexpr const char* kCommandSource = "ADODB.Command";
constexpr const char* kParametersSource = "ADODB.Parameters";

// Without a statement runner the text goes to the backend as it is; parameters bind to
// its '?' markers in order.
Outcome runPlain(Session& session, Statement& statement) {
    // With no statement runner installed there is no procedure support, so a stored-procedure
    // command always ends here in CommandFailed, with the procedure name in the message.
    if (statement.type == adCmdStoredProc)
        raiseProviderError(provider::CommandFailed,
                           "Could not find stored procedure '" + statement.text +
                               "': no procedures are installed for this database.");
    // Only parameters that send a value bind a '?'. For example, the list (input A, output B,
    // input-output C) binds [A, C] in that order. A Missing value is sent as Null.
    std::vector<basic::Variant> values;
    values.reserve(statement.parameters.size());
    for (const auto& p : statement.parameters)
        if (p.direction == adParamInput || p.direction == adParamInputOutput || p.direction == adParamUnknown)
            values.push_back(p.value.isMissing() ? basic::Variant::Null() : p.value);
    return session.executeNative(statement.text, values);
}

Outcome runStatement(Session& session, Statement& statement) {
    // The timeout is set before the branch, so the runner and the plain path both run under the
    // statement's own timeout.
    session.setTimeout(statement.timeoutSeconds);
    // The runner gets the statement by reference; whatever it writes into statement.parameters is
    // what Command::run copies back into output parameters.
    if (auto runner = statementRunner()) return runner->run(session, statement);
    return runPlain(session, statement);
}

// What Execute gives back: the first result as the connection's own cursor, forward-only and
// read-only unless the connection asks for a client one; nothing with adExecuteNoRecords.
std::shared_ptr<Recordset> executeResult(Outcome& outcome, const std::shared_ptr<Connection>& connection,
                                         int cursorLocation, long* recordsAffected, int options) {
    // The count is reported before the adExecuteNoRecords test, so a caller that asks for no
    // records still learns how many rows changed.
    if (recordsAffected) *recordsAffected = outcome.rowsAffected;
    // adOptionUnspecified is excluded before the bit test, so its bits are never read as
    // adExecuteNoRecords.
    if (options != adOptionUnspecified && (options & adExecuteNoRecords)) return nullptr;
    auto rs = std::make_shared<Recordset>();
    // Only the first result set is kept. With none, the recordset is returned without being
    // attached.
    if (!outcome.results.empty()) {
        bool client = cursorLocation == adUseClient;
        rs->setCursorLocation(client ? adUseClient : adUseServer);
        rs->attach(connection, std::move(outcome.results.front()), client ? adOpenStatic : adOpenForwardOnly,
                   adLockReadOnly);
    }
    return rs;
}

}  // namespace

// ---- Connection ----

Connection::~Connection() = default;

// An empty argument keeps the string set earlier, so Open("") reopens with the stored setting.
void Connection::Open(const std::string& connectionString) {
    if (!connectionString.empty()) connectionString_ = connectionString;
    if (session_) basic::Raise(adoerr::InvalidArgument, kConnectionSource, "The connection is already open.");
    // find_first_not_of(' ') treats an empty string, or one made only of spaces, as missing; a tab
    // or any other character counts as given.
    if (connectionString_.find_first_not_of(' ') == std::string::npos)   // only blanks, as Trim sees it
        raiseProviderError(provider::ConnectionFailed, "No connection string was given.");
    // The setting itself is not repeated: it may carry a credential.
    auto provider = requireProvider(connectionString_);
    // basic::Error is caught first and passes through as raised; any other std::exception becomes
    // ConnectionFailed carrying its what() text.
    try {
        session_ = provider->open(connectionString_);
    } catch (const basic::Error&) {
        throw;
    } catch (const std::exception& e) {
        raiseProviderError(provider::ConnectionFailed, e.what());
    }
    if (!session_) raiseProviderError(provider::ConnectionFailed, "The database could not be opened.");
}

void Connection::Close() {
    session_.reset();
}

// Every use of the backend goes through here, so any call on a closed connection raises
// InvalidConnection instead of touching a null session.
Session& Connection::session() {
    if (!session_)
        basic::Raise(adoerr::InvalidConnection, kConnectionSource,
                     "The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
    return *session_;
}

std::shared_ptr<Recordset> Connection::Execute(const std::string& text, long* recordsAffected, int options) {
    Session& s = session();
    Statement statement{text, adCmdText, {}, commandTimeout_};
    Outcome outcome = runStatement(s, statement);
    // weak_from_this() is empty when this Connection is not owned by a shared_ptr; the recordset
    // then gets a null connection.
    return executeResult(outcome, weak_from_this().lock(), cursorLocation_, recordsAffected, options);
}

// ---- Parameters ----

void Parameters::Append(std::shared_ptr<Parameter> parameter) {
    if (!parameter) basic::Raise(adoerr::InvalidArgument, kParametersSource, "No parameter to append.");
    items_.push_back(std::move(parameter));
}

// Strings match names case-insensitively and the first match wins, so "ID" finds a parameter named
// "id". Numbers are zero-based ordinals. Null, Empty and anything else raise ItemNotFound.
size_t Parameters::indexOf(const basic::Variant& indexOrName) const {
    if (indexOrName.isString()) {
        const std::string name = indexOrName.toString();
        for (size_t i = 0; i < items_.size(); ++i)
            if (basic::EqualsNoCase(items_[i]->Name(), name)) return i;
    } else if (indexOrName.isNumber()) {
        long i = indexOrName.toLong();
        if (i >= 0 && static_cast<size_t>(i) < items_.size()) return static_cast<size_t>(i);
    }
    basic::Raise(adoerr::ItemNotFound, kParametersSource,
                 "Item cannot be found in the collection corresponding to the requested name or ordinal.");
}

std::shared_ptr<Parameter> Parameters::Item(const basic::Variant& indexOrName) const {
    // indexOf raises instead of returning an out-of-range index, so the subscript is always in
    // range.
    return items_[indexOf(indexOrName)];
}

void Parameters::Delete(const basic::Variant& indexOrName) {
    items_.erase(items_.begin() + static_cast<long>(indexOf(indexOrName)));
}

// ---- Command ----

namespace {
// A function-local static is built on first use, so setConnectionHook works even when it is called
// during static initialisation.
ConnectionHook& connectionHook() {
    static ConnectionHook hook;
    return hook;
}
}  // namespace

void setConnectionHook(ConnectionHook hook) { connectionHook() = std::move(hook); }

std::shared_ptr<Connection> hookedConnection(const std::string& connectionString) {
    // The hook may itself return nullptr for a string, and the caller then opens its own
    // connection.
    if (const auto& hook = connectionHook()) return hook(connectionString);
    return nullptr;
}

void Command::setActiveConnection(const std::string& connectionString) {
    // The flag is set even when the hook supplies the connection; recordsets opened through this
    // command use it to send their row writes back through the hook.
    connectedByString_ = true;
    if (auto shared = hookedConnection(connectionString)) {
        connection_ = std::move(shared);
        return;
    }
    // connection_ is replaced only after Open succeeds; if Open raises, the previous connection
    // stays.
    auto connection = std::make_shared<Connection>();
    connection->Open(connectionString);
    connection_ = std::move(connection);
}

void Command::setActiveConnection(std::shared_ptr<Connection> connection) {
    // A connection given directly is kept for all later writes, with no detour through the hook.
    connectedByString_ = false;
    connection_ = std::move(connection);
}

std::shared_ptr<Parameter> Command::CreateParameter(std::string name, DataType type, ParameterDirection direction,
                                                    int32_t size, basic::Variant value) {
    // The parameter is only created; it joins the command once the caller appends it to
    // Parameters.
    return std::make_shared<Parameter>(std::move(name), type, direction, size, std::move(value));
}

Outcome Command::run() {
    if (!connection_ || connection_->State() != adStateOpen)
        basic::Raise(adoerr::InvalidConnection, kCommandSource,
                     "The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
    Statement statement;
    statement.text = text_;
    // Every command type other than a stored procedure is sent as text.
    statement.type = type_ == adCmdStoredProc ? adCmdStoredProc : adCmdText;
    statement.timeoutSeconds = timeout_;
    statement.parameters.reserve(parameters_.items().size());
    // The statement gets a copy of each parameter, so the runner never changes a Parameter object
    // directly.
    for (const auto& p : parameters_.items())
        statement.parameters.push_back(ParameterValue{p->Name(), p->Type(), p->Size(), p->Direction(), p->Value()});
    Outcome outcome = runStatement(connection_->session(), statement);
    // Output parameters come back in the statement's list, in the same order.
    const auto& items = parameters_.items();
    // The bound on both sizes keeps the loop in range if the runner changed the length of the
    // list.
    for (size_t i = 0; i < items.size() && i < statement.parameters.size(); ++i) {
        int d = items[i]->Direction();
        // Only output, input-output and return-value parameters take the value that came back;
        // input parameters keep theirs.
        if (d == adParamOutput || d == adParamInputOutput || d == adParamReturnValue)
            items[i]->setValue(statement.parameters[i].value);
    }
    return outcome;
}

std::shared_ptr<Recordset> Command::Execute(long* recordsAffected, int options) {
    Outcome outcome = run();
    // run() has already raised if connection_ is null or closed, so dereferencing it here is
    // covered.
    return executeResult(outcome, connection_, connection_->CursorLocation(), recordsAffected, options);
}

}  // namespace ado
