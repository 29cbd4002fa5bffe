/*
 * Turns each database request into one ADO command, opened on a connection of its own made from
 * the stored connection string, and hands back a value, a count or a recordset. Parameter lists
 * pass through collectParams, which applies the NULL rules of sentValue before each parameter is
 * appended. Each public call wraps its failures with its own source tag through Reraise. The calls
 * that retry run each step through retrying with one counter per call, so a whole call gets at
 * most one retry, whichever step timed out.
 */
#include "data/SQLExec.h"

#include "common/FrameWork.h"
#include "platform/basic/Strings.h"

namespace sqlexec_detail {

// The command time-out set before a retry in most calls; only RunSPReturnString uses the longer
// one below.
constexpr int kRetryTimeout = 60;
constexpr int kLongRetryTimeout = 1200;

// Runs one step of a call. A time-out raises the call's counter and lengthens the command's
// time-out; while the counter stays below 2 the same step runs again, alone.
template <class Step>
auto retrying(int16_t& counter, ado::Command& command, int longerTimeout, Step&& step) -> decltype(step()) {
    for (;;) {
        try {
            return step();
        } catch (const basic::Error& e) {
            // Any error other than a time-out leaves at once, with the counter unchanged.
            if (!SQLExec::IsTimeout(e)) throw;
            // The counter belongs to the whole call. A time-out while connecting brings it to 1
            // and the connect runs again; a later time-out in Execute brings it to 2 and is
            // thrown, so a call retries once in all.
            ++counter;
            // The longer time-out stays on the command for every later step of the call, not only
            // for the step retried.
            command.setCommandTimeout(longerTimeout);
            if (counter >= 2) throw;
        }
    }
}

// The value a parameter element sends, after the NULL rules.
basic::Variant sentValue(const basic::Variant& value) {
    // Empty text goes as NULL, but "0" or "-1" written as text goes as that text, since only the
    // variant's type is tested here.
    if (value.isString()) return value.toString().empty() ? basic::Variant::Null() : value;
    // A negative number such as -1 goes as NULL; 0 and positive numbers go as they are.
    if (value.isNumber()) return value.toDouble() < 0 ? basic::Variant::Null() : value;
    return value;
}

int32_t asLong(const basic::Variant& v) {
    // A type, size or direction left out, Empty or Null becomes 0, so a short element still builds
    // a parameter.
    return v.isEmpty() || v.isMissing() || v.isNull() ? 0 : v.toLong();
}

}  // namespace sqlexec_detail

using namespace sqlexec_detail;

bool SQLExec::IsTimeout(const basic::Error& error) {
    // Either test is enough; the text test catches a time-out reported under another number.
    return error.number() == basic::err::TimeoutExpired ||
           error.description().find("Timeout expired") != std::string::npos;
}

void SQLExec::setConnectString(const std::string& connectString) {
    // The string is stored before the test, so it stays set even when Open below throws;
    // connectionObject_ already holds the new connection by then as well.
    connectString_ = connectString;
    auto connection = std::make_shared<ado::Connection>();
    connectionObject_ = connection;
    connection->setCursorLocation(ado::adUseClient);
    connection->setConnectionString(connectString);
    connection->Open();
    // Closed at once: the test only proves that the string opens, and every later call opens its
    // own connection from connectString_.
    connection->Close();
}

SQLExec::ParamElement SQLExec::BuildParamArrayElement(const std::string& name, int32_t dataType, int16_t size,
                                                      const basic::Variant& value, int32_t direction) const {
    try {
        // The five slots follow the order collectParams reads them in: 0 name, 1 type, 2 size, 3
        // value, 4 direction.
        return ParamElement{basic::Variant(name), basic::Variant(dataType), basic::Variant(size), value,
                            basic::Variant(direction)};
    } catch (...) { basic::Reraise("[SQLExec_BuildParamArrayElement]"); }
}

std::string SQLExec::SQLSafeString(std::string& text) const {
    try {
        // Example: the text He said "it's" becomes He said ""it''s"". The two passes touch
        // different characters, so their order does not change the result.
        text = basic::Replace(basic::Replace(text, "\"", "\"\""), "'", "''");
        return text;
    } catch (...) { basic::Reraise("[SQLExec.SQLSafeString]"); }
}

std::shared_ptr<ado::Command> SQLExec::newCommand(const std::string& text, int commandType) const {
    auto command = std::make_shared<ado::Command>();
    command->setCommandText(text);
    command->setCommandType(commandType);
    return command;
}

void SQLExec::collectParams(ado::Command& command, const ParamList& params) const {
    try {
        for (const auto& element : params) {
            // A name that is not text is converted with CStr, so a numeric name still yields a
            // parameter name.
            auto parameter = command.CreateParameter(
                element[0].isString() ? element[0].toString() : basic::CStr(element[0]),
                static_cast<ado::DataType>(asLong(element[1])), static_cast<ado::ParameterDirection>(asLong(element[4])),
                asLong(element[2]), sentValue(element[3]));
            command.Parameters().Append(parameter);
        }
    } catch (...) { basic::Reraise("[SQLExec.collectParams]"); }
}

// The two calls that read @retval differ only in the time-out a retry gets and in how they
// hand the value on.
basic::Variant SQLExec::runForRetval(const std::string& procedure, const ParamList& params, int retryTimeout) const {
    int16_t counter = 0;
    auto command = newCommand(procedure, ado::adCmdStoredProc);
    retrying(counter, *command, retryTimeout, [&] { command->setActiveConnection(connectString_); });
    collectParams(*command, params);
    retrying(counter, *command, retryTimeout, [&] { command->Execute(nullptr, ado::adExecuteNoRecords); });
    // Read by name, so the procedure's @retval can stand anywhere in the parameter list.
    basic::Variant result = command->Parameters().Item(basic::Variant("@retval"))->Value();
    command->clearActiveConnection();
    return result;
}

basic::Variant SQLExec::RunSPReturnInteger(const std::string& procedure, const ParamList& params) const {
    try {
        return runForRetval(procedure, params, kRetryTimeout);
    } catch (...) { basic::Reraise("[SQLExec.RunSPReturnInteger]"); }
}

std::string SQLExec::RunSPReturnString(const std::string& procedure, const ParamList& params) const {
    try {
        // The value is converted to text by FrameWork::ConvertType, and a retry here gets the 1200
        // s time-out.
        return FrameWork::ConvertType(runForRetval(procedure, params, kLongRetryTimeout), basic::vbString).toString();
    } catch (...) { basic::Reraise("[SQLExec.RunSPReturnString]"); }
}

void SQLExec::RunSP(const std::string& procedure, const ParamList& params) const {
    try {
        auto command = newCommand(procedure, ado::adCmdStoredProc);
        // No retrying here: a time-out in the connect or in the execute reaches the caller at
        // once.
        command->setActiveConnection(connectString_);
        collectParams(*command, params);
        command->Execute(nullptr, ado::adExecuteNoRecords);
        command->clearActiveConnection();
    } catch (...) { basic::Reraise("[SQLExec.RunSP]"); }
}

// The four calls that open a client recordset differ only in the command type, the
// cursor and lock asked for, and whether the command lets go of its connection after.
std::shared_ptr<ado::Recordset> SQLExec::openRecordset(const std::string& text, int commandType, const ParamList& params,
                                                       int cursorType, int lockType, bool detachCommand) const {
    int16_t counter = 0;
    auto command = newCommand(text, commandType);
    retrying(counter, *command, kRetryTimeout, [&] { command->setActiveConnection(connectString_); });
    collectParams(*command, params);
    auto rs = std::make_shared<ado::Recordset>();
    // A client-side cursor, so the rows are fetched to the client when the recordset opens.
    rs->setCursorLocation(ado::adUseClient);
    retrying(counter, *command, kRetryTimeout, [&] { rs->Open(command, cursorType, lockType, ado::adOptionUnspecified); });
    // Only the read-only calls detach; the two read-write calls return with the command still
    // holding its connection.
    if (detachCommand) command->clearActiveConnection();
    return rs;
}

std::shared_ptr<ado::Recordset> SQLExec::RunSPReturnRS_RW(const std::string& procedure, const ParamList& params) const {
    try {
        return openRecordset(procedure, ado::adCmdStoredProc, params, ado::adOpenDynamic, ado::adLockBatchOptimistic, false);
    } catch (...) { basic::Reraise("[SQLExec.RunSPReturnRS_RW]"); }
}

std::shared_ptr<ado::Recordset> SQLExec::RunSPReturnRS(const std::string& procedure, const ParamList& params) const {
    try {
        return openRecordset(procedure, ado::adCmdStoredProc, params, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
    } catch (...) { basic::Reraise("[SQLExec.RunSPReturnRS]"); }
}

std::shared_ptr<ado::Recordset> SQLExec::RunSQLReturnRS(const std::string& sql, const ParamList& params) const {
    try {
        return openRecordset(sql, ado::adCmdText, params, ado::adOpenForwardOnly, ado::adLockReadOnly, true);
    } catch (...) { basic::Reraise("[SQLExec.RunSQLReturnRS]"); }
}

std::shared_ptr<ado::Recordset> SQLExec::RunSQLReturnRS_RW(const std::string& sql, const ParamList& params) const {
    try {
        return openRecordset(sql, ado::adCmdText, params, ado::adOpenDynamic, ado::adLockOptimistic, false);
    } catch (...) { basic::Reraise("[SQLExec_RunSQLReturnRS_RW]"); }
}

int32_t SQLExec::ExecSQL(const std::string& sql) const {
    try {
        auto command = newCommand(sql, ado::adCmdText);
        command->setActiveConnection(connectString_);
        long affected = 0;
        // Run without adExecuteNoRecords, so a statement that returns rows still runs; only the
        // affected count is kept, narrowed to 32 bits.
        command->Execute(&affected, ado::adOptionUnspecified);
        command->clearActiveConnection();
        return static_cast<int32_t>(affected);
    } catch (...) { basic::Reraise("[SQLExec.ExecSQL]"); }
}

std::shared_ptr<ado::Recordset> SQLExec::ExecSimpleSQL(const std::string& sql, bool clientCopy) const {
    try {
        int16_t counter = 0;
        auto command = newCommand(sql, ado::adCmdText);
        retrying(counter, *command, kRetryTimeout, [&] { command->setActiveConnection(connectString_); });
        // The command's own recordset is returned with the command still on its connection, so its
        // rows can still be read from it.
        if (!clientCopy)
            return retrying(counter, *command, kRetryTimeout,
                            [&] { return command->Execute(nullptr, ado::adOptionUnspecified); });
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        retrying(counter, *command, kRetryTimeout,
                 [&] { rs->Open(command, ado::adOpenStatic, ado::adLockReadOnly, ado::adOptionUnspecified); });
        // The static copy holds its rows on the client, so the command can let go of its
        // connection.
        command->clearActiveConnection();
        return rs;
    } catch (...) { basic::Reraise("[SQLExec_ExecSimpleSQL]"); }
}

int32_t SQLExec::RunInsertSQLReturnID(const std::string& sql) const {
    try {
        auto command = newCommand(sql, ado::adCmdText);
        command->setActiveConnection(connectString_);
        long affected = 0;
        command->Execute(&affected, ado::adExecuteNoRecords);
        // -1 means no new row. It stays when nothing was affected or when the identity read back
        // is Null.
        int32_t result = -1;
        if (affected > 0) {
            // What SELECT @@IDENTITY gives on the same connection, asked of it directly: the
            // identity this insert made.
            const basic::Variant id = command->ActiveConnection()->session().identity();
            result = id.isNull() ? -1 : id.toLong();
        }
        command->clearActiveConnection();
        return result;
    } catch (...) { basic::Reraise("[SQLExec_RunInsertSQLReturnID]"); }
}
