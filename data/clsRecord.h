#pragma once
// What every record class shares: one object stands for one row of its table, owns its own
// command layer (SQLExec) and literal formatter (clsUtil), and inserts, updates, deletes and
// reads that row. A record class supplies its SQL texts and its column fields; the base runs
// the shared rules:
//   AddRow     ID 0 or less: insert (insertRow: insertSQL through RunInsertSQLReturnID) and keep
//              what it returns (-1 when nothing was inserted); otherwise UpdateRow and return the ID.
//   UpdateRow  not yet stored (isStored() false): AddRow; otherwise send the update. A record
//              saved whole (one that names its stored row) sends it only while the row still
//              holds what the record read or last wrote, in the same unit of work, and raises
//              kRecordChangedByOther or kRecordDeletedByOther otherwise (StoredRowCheck.h).
//   DeleteRow  style A: send the delete, true, or false on any failure or a row the procedure
//              kept (nothing raised);
//              style B: ID 0 or less → true without sending; else true only when rows went;
//              style None: nothing is deleted, false.
//   Clear      the class's empty values; IsDirty keeps its value.
//   PopulateFromRow  binds the command layer, then reads the row's columns.
// Errors are re-raised with "[<record>.<member>]" in front of the source (Clear: in front
// of the description).
//
// A record whose rules depart from these says so through the hooks below rather than with a
// second copy of the rule.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/clsUtil.h"
#include "data/GatewayErrors.h"
#include "data/SQLExec.h"
#include "data/StoredRowCheck.h"
#include "platform/ado/Ado.h"

class clsRecord : public basic::Object {
public:
    enum class DeleteStyle { A, B, None };

    bool IsDirty() const { return isDirty_; }
    void setIsDirty(bool value) { isDirty_ = value; }
    // Passes the string to the record's own command layer (one test connection, no tag).
    void setConnectString(const std::string& connectString) { exec_->setConnectString(connectString); }

    void Clear();
    int32_t AddRow();
    void UpdateRow();
    bool DeleteRow();
    void PopulateFromRow(ado::Fields fields, const std::string& connectString);

    // The user chose to store their own version over another user's change: the row as stored
    // now becomes the one this record saw, so the next UpdateRow writes it.
    void AcceptStoredRow();
    // The record as its user knows it, for the message of a save refused because another user
    // changed the row ("Retailer "Acme""); asked only then, so it may read names.
    virtual std::string DescribedAs() const;

protected:
    // `recordName` tags AddRow/UpdateRow/PopulateFromRow/Clear ("Mill" → "[Mill.AddRow]");
    // `deleteTag` tags a style B delete.
    clsRecord(std::string recordName, DeleteStyle deleteStyle, std::string deleteTag = "");

    virtual int32_t recordID() const = 0;
    virtual void setRecordID(int32_t id) = 0;
    virtual std::string insertSQL() const = 0;
    virtual std::string updateSQL() const = 0;
    virtual std::string deleteSQL() const = 0;
    virtual void clearFields() = 0;
    virtual void readFields(ado::Fields& fields) = 0;

    // ---- hooks for the records that depart from the shared rules ----
    // Whether UpdateRow sends an update (else it inserts through AddRow).
    virtual bool isStored() const { return recordID() != 0; }
    // False for a record that keeps no hold on its row: AddRow always inserts and returns the
    // new ID without keeping it, and UpdateRow always sends the update.
    virtual bool keepsRowID() const { return true; }
    // The insert; returns the new ID, or -1 when no row was inserted.
    virtual int32_t insertRow() { return exec_->RunInsertSQLReturnID(insertSQL()); }
    // The insert for a record whose rows others point at (a batch its lines, a line its
    // exceptions): an insert that gives no identity raises kRecordNoIdentity instead of
    // handing back -1, which would be stored as an ID like any other.
    int32_t insertRowWithIdentity();
    // Runs first in AddRow (before the ID is tested) and first in UpdateRow, on every call.
    virtual void beforeAdd() {}
    virtual void beforeUpdate() {}
    // Style A only: asked first; false refuses the delete (DeleteRow gives false, sends nothing).
    virtual bool deleteAllowed() { return true; }
    // Style A only: false when there is no stored row, so DeleteRow gives true and sends nothing.
    virtual bool hasRowToDelete() const { return true; }
    // Style A only: asked after the delete ran with the rows it reported; true when the procedure
    // kept the row without raising, so DeleteRow gives false.
    virtual bool deleteKeptRow(int32_t /*rowsDeleted*/) { return false; }

    // A record saved whole gives the statement that selects its stored row (rowOf); its
    // UpdateRow then refuses to overwrite a change another user stored since this record read
    // the row. Such a record also gives a copy of itself, which reads the stored row to
    // compare: the columns compared are those its update writes, as its own read takes them.
    virtual std::string storedRowSQL() const { return ""; }
    virtual std::unique_ptr<clsRecord> copyRecord() const { return nullptr; }
    // "SELECT * FROM <table> WHERE <keyColumn> = <the record's ID>".
    std::string rowOf(const char* table, const char* keyColumn) const;
    // The name of region `id` of kind `kind` ('R', 'D', 'B') in double quotes, or the ID when it
    // has none, read on the record's own command layer.
    std::string regionNamed(int32_t id, const char* kind) const;
    // A copy made field by field compares with the row `other` saw.
    void keepStoredRowOf(const clsRecord& other) { check_ = other.check_; }

    // ---- helpers ----
    const std::string& recordName() const { return recordName_; }
    // What "SELECT dbo.<function>(ID)" gives for the record's ID, read on its own command layer
    // (Null reads as 0); &H80040000, which refuses any delete, when the query fails.
    int32_t dependencyWord(std::string_view function) const;

    // Field helpers for readFields.
    static basic::Variant column(ado::Fields& fields, const char* name) { return fields.Item(basic::Variant(name)).Value(); }
    // Null-safe reads: Null (and no number, for the Long) give 0 and "".
    static int32_t columnAsLong(ado::Fields& fields, const char* name);
    static std::string columnAsText(ado::Fields& fields, const char* name);

    // The two setting rules of variant columns: a value that passes the numeric test is kept as
    // it is (a numeric text stays text), anything else becomes Null; a value whose text is empty
    // (an empty text, Null, never set) becomes Null, anything else is kept.
    static basic::Variant numberOrNull(const basic::Variant& value);
    static basic::Variant textOrNull(const basic::Variant& value);

    std::shared_ptr<SQLExec> exec_ = std::make_shared<SQLExec>();
    clsUtil util_;

private:
    bool checksStoredRow() const { return !storedRowSQL().empty(); }
    // What UpdateRow would send for the row the recordset stands on.
    std::string imageOf(ado::Recordset& rs) const;

    std::string recordName_;
    DeleteStyle deleteStyle_;
    std::string deleteTag_;
    bool isDirty_ = false;
    StoredRowCheck check_;
};
