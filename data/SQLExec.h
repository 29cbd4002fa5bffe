#pragma once
// The command layer: the only code that makes database connections, commands and
// recordsets. Its one lasting state is the connection string; every call opens a
// connection of its own from it (the layer below pools the physical connections), so an
// SQLExec can be shared by any number of holders and used in any order.
//
// NULL rules of procedure parameters: an empty text and a negative number are sent as NULL;
// a number written as text ("0", "-1") is sent as that text; a value left out gives a
// parameter without a value. "@retval" is found by name wherever it stands in the list.
//
// Time-outs: the reading calls and the two value-returning procedure calls run a step that
// timed out once more with a longer command time-out (60 s; 1200 s for RunSPReturnString);
// ExecSQL, RunSP and RunInsertSQLReturnID never retry.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ado/Ado.h"
#include "platform/basic/Variant.h"

class SQLExec : public basic::Object {
public:
    // Name, ADO data type, size, value (Missing when left out), direction.
    using ParamElement = std::array<basic::Variant, 5>;
    using ParamList = std::vector<ParamElement>;

    std::string typeName() const override { return "SQLExec"; }

    // Stores the string, then opens and closes one test connection. A failure reaches the
    // caller with the provider's own number, source and description; the string is kept.
    void setConnectString(const std::string& connectString);
    const std::string& ConnectString() const { return connectString_; }
    // The connection of the last test (closed).
    std::shared_ptr<ado::Connection> ConnectionObject() const { return connectionObject_; }

    ParamElement BuildParamArrayElement(const std::string& name, int32_t dataType, int16_t size,
                                        const basic::Variant& value, int32_t direction) const;
    // Every double quote doubled, then every apostrophe; the caller's text is set to the result.
    std::string SQLSafeString(std::string& text) const;

    basic::Variant RunSPReturnInteger(const std::string& procedure, const ParamList& params) const;
    std::string RunSPReturnString(const std::string& procedure, const ParamList& params) const;
    void RunSP(const std::string& procedure, const ParamList& params) const;
    std::shared_ptr<ado::Recordset> RunSPReturnRS_RW(const std::string& procedure, const ParamList& params) const;
    void collectParams(ado::Command& command, const ParamList& params) const;
    std::shared_ptr<ado::Recordset> RunSPReturnRS(const std::string& procedure, const ParamList& params) const;
    std::shared_ptr<ado::Recordset> RunSQLReturnRS(const std::string& sql, const ParamList& params = {}) const;
    std::shared_ptr<ado::Recordset> RunSQLReturnRS_RW(const std::string& sql, const ParamList& params = {}) const;
    int32_t ExecSQL(const std::string& sql) const;
    // clientCopy false: the command's own forward-only recordset; true: a static client copy.
    std::shared_ptr<ado::Recordset> ExecSimpleSQL(const std::string& sql, bool clientCopy) const;
    // Runs one insert (or an "exec …AddRow" text) and reads the identity it made (SELECT
    // @@IDENTITY) from the same connection; -1 when no row was affected or no identity came back.
    int32_t RunInsertSQLReturnID(const std::string& sql) const;

    // The time-out test of the retry: "Timeout expired" in the description (exact case) or
    // the provider's time-out number.
    static bool IsTimeout(const basic::Error& error);

private:
    std::shared_ptr<ado::Command> newCommand(const std::string& text, int commandType) const;
    basic::Variant runForRetval(const std::string& procedure, const ParamList& params, int retryTimeout) const;
    std::shared_ptr<ado::Recordset> openRecordset(const std::string& text, int commandType, const ParamList& params,
                                                  int cursorType, int lockType, bool detachCommand) const;

    std::string connectString_;
    std::shared_ptr<ado::Connection> connectionObject_;
};
