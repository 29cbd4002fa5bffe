/*
 * The shared row rules that every record class inherits. AddRow and UpdateRow hand off to each
 * other through the keepsRowID and isStored hooks. A record that names its stored row routes its
 * update through check_. PopulateFromRow fills that check with the update text of the fields just
 * read, and imageOf renders the current stored row the same way, so the two texts can be compared.
 * Failures are re-raised with the record's name as a tag, except where a style A delete turns them
 * into false.
 */
#include "data/clsRecord.h"

#include "common/FrameWork.h"
#include "data/FirstRow.h"
#include "platform/basic/Strings.h"

clsRecord::clsRecord(std::string recordName, DeleteStyle deleteStyle, std::string deleteTag)
    : recordName_(std::move(recordName)), deleteStyle_(deleteStyle), deleteTag_(std::move(deleteTag)) {}

void clsRecord::Clear() {
    try {
        clearFields();
        check_.Forget();
    } catch (const basic::Error& e) {
        throw basic::Error(e.number(), e.source(), "[" + recordName_ + ".Clear]" + e.description());
    }
}

int32_t clsRecord::AddRow() {
    try {
        // A record that keeps no ID gets the new ID returned but never stored, so every call
        // inserts again.
        if (!keepsRowID()) return insertRow();
        beforeAdd();
        // An insert that stored nothing gives -1, and that is kept as the ID, so the next AddRow
        // inserts again.
        if (recordID() <= 0) {
            setRecordID(insertRow());
            return recordID();
        }
        UpdateRow();
        return recordID();
    } catch (...) { basic::Reraise("[" + recordName_ + ".AddRow]"); }
}

void clsRecord::UpdateRow() {
    try {
        beforeUpdate();
        // beforeUpdate has already run here, and AddRow then runs beforeAdd too, so an unstored
        // record goes through both hooks.
        if (keepsRowID() && !isStored()) {
            AddRow();
            return;
        }
        if (!checksStoredRow()) {
            exec_->ExecSQL(updateSQL());
            return;
        }
        // The check gets the stored-row query, a way to turn any row into this record's update
        // text, the name for a refusal message and the update to run.
        check_.Save(*exec_, recordID(), storedRowSQL(), [this](ado::Recordset& rs) { return imageOf(rs); }, [this] { return DescribedAs(); },
                    [this] { exec_->ExecSQL(updateSQL()); });
    } catch (...) { basic::Reraise("[" + recordName_ + ".UpdateRow]"); }
}

bool clsRecord::DeleteRow() {
    switch (deleteStyle_) {
    case DeleteStyle::None:
        return false;
    case DeleteStyle::A:
        try {
            if (!deleteAllowed()) return false;
            // deleteKeptRow receives the row count ExecSQL reports; a true answer means the delete
            // ran but the row stayed.
            if (hasRowToDelete() && deleteKeptRow(exec_->ExecSQL(deleteSQL()))) return false;
            return true;
        } catch (...) {
            // Any failure, including one in deleteAllowed or hasRowToDelete, becomes false and is
            // not raised.
            return false;
        }
    case DeleteStyle::B:
        break;
    }
    try {
        // ID 0 or less means nothing was ever stored, which counts as deleted.
        if (recordID() <= 0) return true;
        return exec_->ExecSQL(deleteSQL()) > 0;
    } catch (...) { basic::Reraise(deleteTag_); }
}

void clsRecord::PopulateFromRow(ado::Fields fields, const std::string& connectString) {
    try {
        setConnectString(connectString);
        readFields(fields);
        // Remembers the update text as it stands right after the read; UpdateRow later compares it
        // with imageOf of the stored row.
        if (checksStoredRow()) check_.Remember(recordID(), updateSQL());
    } catch (...) { basic::Reraise("[" + recordName_ + ".PopulateFromRow]"); }
}

void clsRecord::AcceptStoredRow() {
    try {
        // Does nothing for a record without a stored-row query or one not yet stored.
        if (checksStoredRow() && isStored())
            check_.AcceptStored(*exec_, recordID(), storedRowSQL(), [this](ado::Recordset& rs) { return imageOf(rs); });
    } catch (...) { basic::Reraise("[" + recordName_ + ".AcceptStoredRow]"); }
}

std::string clsRecord::DescribedAs() const { return recordName_ + " " + std::to_string(recordID()); }

std::string clsRecord::regionNamed(int32_t id, const char* kind) const {
    try {
        const std::string name = clsdb_detail::firstText(exec_->ExecSimpleSQL(
            "SELECT dbo.udf_ProperNameFromID(" + std::to_string(id) + ", '" + kind + "')", false));
        // A name lookup that fails or gives an empty text falls back to the bare ID, so region 42
        // reads "42".
        if (!name.empty()) return "\"" + name + "\"";
    } catch (...) {
    }
    return std::to_string(id);
}

std::string clsRecord::rowOf(const char* table, const char* keyColumn) const {
    return std::string("SELECT * FROM ") + table + " WHERE " + keyColumn + " = " + std::to_string(recordID());
}

std::string clsRecord::imageOf(ado::Recordset& rs) const {
    ado::Fields fields = rs.Fields();
    // A copy of this record reads the row, so what the row does not hold stays as this record
    // has it and only the columns the update writes can differ.
    std::unique_ptr<clsRecord> copy = copyRecord();
    copy->readFields(fields);
    return copy->updateSQL();
}

int32_t clsRecord::insertRowWithIdentity() {
    const int32_t id = exec_->RunInsertSQLReturnID(insertSQL());
    // Both 0 and -1 raise here, so no caller ever keeps an ID that is not an identity.
    if (id <= 0)
        basic::Raise(kRecordNoIdentity, "Ledgra", "The database stored no " + recordName_ + " row, or gave it no ID.");
    return id;
}

int32_t clsRecord::dependencyWord(std::string_view function) const {
    try {
        // Turns ID 7 into "SELECT dbo.<function>(7)".
        std::string sql = basic::Replace("SELECT dbo." + std::string(function) + "(?)", "?", std::to_string(recordID()));
        return clsdb_detail::firstLong(exec_->ExecSimpleSQL(sql, false));
    } catch (...) {
        return static_cast<int32_t>(0x80040000u);
    }
}

int32_t clsRecord::columnAsLong(ado::Fields& fields, const char* name) {
    return FrameWork::ConvertType(column(fields, name), basic::vbLong).toLong();
}

std::string clsRecord::columnAsText(ado::Fields& fields, const char* name) {
    return FrameWork::ConvertType(column(fields, name), basic::vbString).toString();
}

basic::Variant clsRecord::numberOrNull(const basic::Variant& value) {
    return basic::IsNumeric(value) ? value : basic::Variant::Null();
}

basic::Variant clsRecord::textOrNull(const basic::Variant& value) {
    // Missing and never-set values count as blank too, just as a value whose text converts to
    // empty does.
    bool blank = value.isNull() || value.isEmpty() || value.isMissing() || basic::CStr(value).empty();
    return blank ? basic::Variant::Null() : value;
}
