#pragma once
// What every record class shares: one object stands for one row of its table, owns its own
// command layer (SQLExec) and literal formatter (clsUtil), and inserts, updates, deletes and
// reads that row. A record class supplies its SQL texts and its column fields; the base runs
// the shared rules:
//   AddRow     ID 0 or less: insert through RunInsertSQLReturnID and keep what it returns
//              (-1 when nothing was inserted); otherwise UpdateRow and return the ID.
//   UpdateRow  not yet stored (isStored() false): AddRow; otherwise send the update.
//   DeleteRow  style A: send the delete, true, or false on any failure (nothing raised);
//              style B: ID 0 or less → true without sending; else true only when rows went.
//   Clear      the class's empty values; IsDirty keeps its value.
//   PopulateFromRow  binds the command layer, then reads the row's columns.
// Errors are re-raised with "[<record>.<member>]" in front of the source (Clear: in front
// of the description).
#include <cstdint>
#include <memory>
#include <string>

#include "common/clsUtil.h"
#include "data/SQLExec.h"
#include "platform/ado/Ado.h"

class clsRecord : public basic::Object {
public:
    enum class DeleteStyle { A, B };

    bool IsDirty() const { return isDirty_; }
    void setIsDirty(bool value) { isDirty_ = value; }
    // Passes the string to the record's own command layer (one test connection, no tag).
    void setConnectString(const std::string& connectString) { exec_->setConnectString(connectString); }

    void Clear();
    int32_t AddRow();
    void UpdateRow();
    bool DeleteRow();
    void PopulateFromRow(ado::Fields fields, const std::string& connectString);

protected:
    // `recordName` tags AddRow/UpdateRow/PopulateFromRow/Clear ("Mill" → "[Mill.AddRow]");
    // `deleteTag` tags a style B delete.
    clsRecord(std::string recordName, DeleteStyle deleteStyle, std::string deleteTag = "");

    virtual int32_t recordID() const = 0;
    virtual void setRecordID(int32_t id) = 0;
    // Whether UpdateRow sends an update (else it inserts through AddRow).
    virtual bool isStored() const { return recordID() != 0; }
    virtual std::string insertSQL() const = 0;
    virtual std::string updateSQL() const = 0;
    virtual std::string deleteSQL() const = 0;
    virtual void clearFields() = 0;
    virtual void readFields(ado::Fields& fields) = 0;

    // Field helpers for readFields.
    static basic::Variant column(ado::Fields& fields, const char* name) { return fields.Item(basic::Variant(name)).Value(); }

    std::shared_ptr<SQLExec> exec_ = std::make_shared<SQLExec>();
    clsUtil util_;

private:
    std::string recordName_;
    DeleteStyle deleteStyle_;
    std::string deleteTag_;
    bool isDirty_ = false;
};
