#pragma once
// What every query method of the gateway shares: reading what a statement gave back (whether
// there is a row, a value of its first row, the first row as a record, each row as a record),
// the texts of the statement styles, the guard errors a method raises itself, and the key of
// the per-user work tables. The readers close the recordset after, whatever state it is in.
//
// Outcomes of a Get method that returns a record, when no row comes back:
//   nothing               firstRecord                      → nullptr
//   error                 recordFromResult                 → the field read raises (3021)
//   new record with keys  firstRecordOrKeyed(rs, cs, setKeys), or firstRecordOr(rs, cs, makeNew)
//                         with a factory's record whose keys the caller sets
//   empty record          firstRecordOr(rs, cs, factory)   → the factory's new record
// Exists and Is methods: anyRow. Value methods: firstField / firstLong / firstText /
// firstCurrency / firstBool (no row, and Null for the numbers, give 0, "" or false). Count
// methods return the recordset itself. Delete methods: deleteRowText. Collections of records:
// everyRecord (in row order) and keyedRecords (a RecordList keyed "K" + ID).
//
// The error rule stays with each method: try { … } catch (...) { basic::Reraise("[clsDB_Name]"); }.
// A guard of a method's own raises through raiseGuard, and its handler then adds the tag, so
// the source reads "[clsDB_Name][clsDB.Name]".
#include <cctype>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/FrameWork.h"
#include "common/clsUtil.h"
#include "data/GatewayErrors.h"
#include "data/RecordList.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"

namespace clsdb_detail {

// ---- reading what came back ----

// True when the recordset, moved to its first row, holds a row.
inline bool hasRow(ado::Recordset& rs) {
    if (rs.State() != ado::adStateOpen) return false;
    if (!rs.BOF()) rs.MoveFirst();
    return !(rs.BOF() && rs.EOF_());
}

inline void closeQuietly(const std::shared_ptr<ado::Recordset>& rs) {
    if (rs && rs->State() == ado::adStateOpen) rs->Close();
}

// Exists and Is methods: whether the statement gave at least one row (no column is read).
inline bool anyRow(const std::shared_ptr<ado::Recordset>& rs) {
    bool found = rs && hasRow(*rs);
    closeQuietly(rs);
    return found;
}

// A column (by name or position) of the first row as it is, Null kept; Empty when there is
// no row. The recordset is closed after.
inline basic::Variant firstField(const std::shared_ptr<ado::Recordset>& rs, const basic::Variant& column) {
    basic::Variant result;
    if (rs && hasRow(*rs)) result = rs->Fields(column).Value();
    closeQuietly(rs);
    return result;
}

// The first column of the first row converted to `type` (Empty when there is no row); the
// recordset is closed after.
inline basic::Variant firstValueAs(const std::shared_ptr<ado::Recordset>& rs, int32_t type) {
    basic::Variant value = firstField(rs, basic::Variant(int32_t{0}));
    return value.isEmpty() ? value : FrameWork::ConvertType(value, type);
}

// As text, Null and no row giving "".
inline std::string firstText(const std::shared_ptr<ado::Recordset>& rs) {
    return firstValueAs(rs, basic::vbString).toString();
}

// A named column of the first row as text, Null and no row giving "".
inline std::string firstText(const std::shared_ptr<ado::Recordset>& rs, const char* column) {
    basic::Variant value = firstField(rs, basic::Variant(column));
    return value.isEmpty() ? std::string() : FrameWork::ConvertType(value, basic::vbString).toString();
}

// As a Long, Null and no row giving 0.
inline int32_t firstLong(const std::shared_ptr<ado::Recordset>& rs) {
    basic::Variant value = firstValueAs(rs, basic::vbLong);
    return value.isEmpty() ? 0 : value.toLong();
}

// A named column of the first row as a Long (rounded to the nearest, a half to the even
// neighbour), Null and no row giving 0.
inline int32_t firstLong(const std::shared_ptr<ado::Recordset>& rs, const char* column) {
    basic::Variant value = firstField(rs, basic::Variant(column));
    return value.isEmpty() || value.isNull() ? 0 : basic::CLng(value);
}

// A named column of the first row as currency, Null and no row giving 0.
inline basic::Currency firstCurrency(const std::shared_ptr<ado::Recordset>& rs, const char* column) {
    basic::Variant value = firstField(rs, basic::Variant(column));
    return value.isEmpty() || value.isNull() ? basic::Currency() : basic::CCur(value);
}

// A named column of the first row as a boolean, Null and no row giving false.
inline bool firstBool(const std::shared_ptr<ado::Recordset>& rs, const char* column) {
    basic::Variant value = firstField(rs, basic::Variant(column));
    return !(value.isEmpty() || value.isNull()) && basic::CBool(value);
}

// The first row as a new record bound to `connectString`; nullptr when there is no row.
template <class Record>
std::shared_ptr<Record> firstRecord(const std::shared_ptr<ado::Recordset>& rs, const std::string& connectString) {
    std::shared_ptr<Record> record;
    if (hasRow(*rs)) {
        record = std::make_shared<Record>();
        record->PopulateFromRow(rs->Fields(), connectString);
    }
    closeQuietly(rs);
    return record;
}

// The first row as a new record; when there is none, what `otherwise` makes (the gateway's
// factory, or a new record with its keys set).
template <class Record, class Otherwise>
std::shared_ptr<Record> firstRecordOr(const std::shared_ptr<ado::Recordset>& rs, const std::string& connectString,
                                      Otherwise&& otherwise) {
    auto record = firstRecord<Record>(rs, connectString);
    return record ? record : otherwise();
}

// The first row as a new record; when there is none, a new record bound to `connectString`
// whose keys `setKeys` sets and nothing else: not stored, not dirty, so saving it adds the row.
template <class Record, class SetKeys>
std::shared_ptr<Record> firstRecordOrKeyed(const std::shared_ptr<ado::Recordset>& rs, const std::string& connectString,
                                           SetKeys&& setKeys) {
    return firstRecordOr<Record>(rs, connectString, [&] {
        auto record = std::make_shared<Record>();
        record->setConnectString(connectString);
        setKeys(*record);
        return record;
    });
}

// A new record filled from the result whether or not it holds a row: with none, the record's
// first field read raises (3021, no current row). Only the first row is read.
template <class Record>
std::shared_ptr<Record> recordFromResult(const std::shared_ptr<ado::Recordset>& rs, const std::string& connectString) {
    auto record = std::make_shared<Record>();
    if (rs && rs->State() == ado::adStateOpen && !rs->BOF()) rs->MoveFirst();
    try {
        record->PopulateFromRow(rs->Fields(), connectString);
    } catch (...) {
        closeQuietly(rs);
        throw;
    }
    closeQuietly(rs);
    return record;
}

// Calls `each` with every row, in order, from the first.
template <class Each>
void forEachRow(const std::shared_ptr<ado::Recordset>& rs, Each&& each) {
    if (rs && hasRow(*rs))
        for (; !rs->EOF_(); rs->MoveNext()) each(*rs);
    closeQuietly(rs);
}

// Every row as a new record bound to `connectString`, in row order.
template <class Record>
std::vector<std::shared_ptr<Record>> everyRecord(const std::shared_ptr<ado::Recordset>& rs,
                                                 const std::string& connectString) {
    std::vector<std::shared_ptr<Record>> records;
    forEachRow(rs, [&](ado::Recordset& row) {
        auto record = std::make_shared<Record>();
        record->PopulateFromRow(row.Fields(), connectString);
        records.push_back(std::move(record));
    });
    return records;
}

// The key of a record in the gateway's keyed collections: "K" and its ID ("K57").
inline std::string recordKey(int32_t id) { return "K" + std::to_string(id); }

// Every row as a new record bound to `connectString`, in row order, each under
// recordKey(idOf(record)).
template <class Record, class IdOf>
std::shared_ptr<RecordList<Record>> keyedRecords(const std::shared_ptr<ado::Recordset>& rs,
                                                 const std::string& connectString, IdOf&& idOf) {
    auto list = std::make_shared<RecordList<Record>>();
    for (auto& record : everyRecord<Record>(rs, connectString)) list->Add(record, recordKey(idOf(*record)));
    return list;
}

// A record a method goes on to use: a missing one raises the "object not set" error (91)
// instead of being used.
template <class Record>
std::shared_ptr<Record> requireObject(std::shared_ptr<Record> record) {
    if (!record)
        basic::Raise(basic::err::ObjectVariableNotSet, "Ledgra", "Object variable or With block variable not set");
    return record;
}

// ---- statement texts ----

// Style 1: "exec ", the procedure, a blank and the arguments separated by ", " (written as
// literals already: IDs as decimal text, texts and dates through clsUtil).
inline std::string execText(std::string_view procedure, std::initializer_list<std::string> arguments) {
    std::string text = "exec " + std::string(procedure);
    bool first = true;
    for (const auto& argument : arguments) {
        text += first ? " " : ", ";
        text += argument;
        first = false;
    }
    return text;
}
inline std::string execText(std::string_view procedure, std::initializer_list<int32_t> ids) {
    std::string text = "exec " + std::string(procedure);
    bool first = true;
    for (int32_t id : ids) {
        text += (first ? " " : ", ") + std::to_string(id);
        first = false;
    }
    return text;
}

// A delete method's text: the procedure named after the table with DeleteRow appended, the
// row's ID its only argument ("exec RetailerRegionSalesDeleteRow 12").
inline std::string deleteRowText(std::string_view table, int32_t id) {
    return execText(std::string(table) + "DeleteRow", {id});
}

// A subtree's ID list for "IN (…)": the list, or NULL when it is empty (a region that is no
// top-level region has no tree, and its empty list selects nothing).
inline std::string inListOrNone(const std::string& ids) { return ids.empty() ? "NULL" : ids; }

// Style 3 with two values: the first "?" takes `first` and every later one `rest`; a value put
// in is not searched for further marks.
inline std::string fillFirstAndRest(std::string_view text, const std::string& first, const std::string& rest) {
    std::string out;
    bool firstDone = false;
    for (char c : text) {
        if (c != '?') {
            out += c;
        } else {
            out += firstDone ? rest : first;
            firstDone = true;
        }
    }
    return out;
}

// ---- guards ----

// Raises a guard error of the gateway's own: source "[clsDB.<method>]". The method's handler
// then puts its tag in front as for any other error.
[[noreturn]] inline void raiseGuard(std::string_view method, std::string_view description,
                                    int32_t number = kGatewayArgumentError) {
    basic::Raise(number, "[clsDB." + std::string(method) + "]", description);
}

// An ID list as callers build it (decimal IDs separated by commas, blanks allowed) goes into a
// statement unchanged; anything else could change what the statement does, so it is refused.
inline const std::string& checkedIDList(std::string_view method, const std::string& list) {
    for (unsigned char c : list)
        if (!std::isdigit(c) && c != ',' && c != ' ')
            raiseGuard(method, "The ID list \"" + list + "\" holds more than IDs separated by commas.");
    return list;
}

// An ID a caller hands over as text (a grid cell, "57"): a whole number, blanks around it
// allowed, goes in as its decimal text; anything else is refused.
inline std::string checkedIDText(std::string_view method, const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    int32_t id = 0;
    if (first != std::string::npos) {
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        auto [at, error] = std::from_chars(begin, end, id);
        if (error == std::errc() && at == end) return std::to_string(id);
    }
    raiseGuard(method, "\"" + text + "\" is not an ID.");
}

// A date text as SQLFormatDate writes it ('31-Mar-2009'); a text that is no date is refused
// (instead of being sent as 0 or as it stands).
inline std::string checkedDateLiteral(const clsUtil& util, std::string_view method, const std::string& text) {
    if (!basic::IsDate(basic::Variant(text))) raiseGuard(method, "\"" + text + "\" is not a date.");
    return util.SQLFormatDate(basic::Variant(text), false);
}

// ---- the per-user work tables ----

// The user key of the work tables: the first 10 characters of the network user name.
inline std::string workTableUserKey(const clsUtil& util) { return basic::Left(util.GetUserName(), 10); }
// The call that fills the user's work tables, sent through ExecSQL before they are read.
inline std::string workTableInitText(const clsUtil& util, const std::string& userKey) {
    return "EXEC InitAllowancePayments " + util.SQLFormatChar(basic::Variant(userKey), false);
}
// A work table's name: its fixed prefix ("AllowPymts_", "AllowDtls_", "AllowAlloc_") and the key.
inline std::string workTableName(std::string_view prefix, const std::string& userKey) {
    return std::string(prefix) + userKey;
}
// The same name as a statement writes it: a bracketed identifier (a "]" in it doubled), since a
// user name may hold an apostrophe, a dot or a blank.
inline std::string workTableIdentifier(std::string_view prefix, const std::string& userKey) {
    std::string quoted = "[";
    for (char c : workTableName(prefix, userKey)) {
        quoted += c;
        if (c == ']') quoted += ']';
    }
    return quoted + "]";
}

}  // namespace clsdb_detail
