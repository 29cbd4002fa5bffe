// Client-side recordsets: navigation, bookmarks, Find, Filter, fields, and writing edited,
// added and deleted rows back to their base table.
#include <algorithm>

#include "platform/ado/Ado.h"
#include "platform/ado/ConnectionHook.h"
#include "platform/ado/Criterion.h"
#include "platform/basic/Strings.h"

namespace ado {
namespace {

constexpr const char* kRecordsetSource = "ADODB.Recordset";
constexpr const char* kFieldSource = "ADODB.Field";
// Error number used for backward moves on a forward-only server cursor.
constexpr int32_t kNoBackwardFetch = static_cast<int32_t>(0x80040E24u);


[[noreturn]] void noCurrentRecord() {
    basic::Raise(adoerr::NoCurrentRecord, kRecordsetSource,
                 "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
}

// Null, Empty and Missing all count as no value: coerce turns them into Null, inserts leave those
// fields out, and key checks treat them as absent.
bool isBlank(const basic::Variant& v) { return v.isNull() || v.isEmpty() || v.isMissing(); }

// Rethrows a write's error; the server's refusal of a text too long for its column, which names
// no column, names the field written with it, in the words the embedded backend gives.
[[noreturn]] void rethrowNamingTheColumn(const basic::Error& e, const std::string& table, const std::vector<ColumnInfo>& columns,
                                         const std::vector<size_t>& written, const std::vector<basic::Variant>& values) {
    // rfind(x, 0) == 0 is a prefix test. Only this refusal is reworded; the first written text
    // field that TooLongFor finds too long gets a new error with the same number and source, and
    // every other error is rethrown as it came.
    if (e.description().rfind(ServerTextTooLong, 0) == 0)
        for (size_t f : written) {
            const auto* text = std::get_if<std::string>(&values[f].storage());
            if (!text || columns[f].definedSize <= 0) continue;
            if (const auto chars = TooLongFor(*text, columns[f].definedSize))
                basic::Raise(e.number(), e.source(), TextTooLong(table + "." + columns[f].baseColumn, columns[f].definedSize, *chars));
        }
    throw e;
}

// What happened to a row here.
constexpr uint8_t kDeleted = 1;
constexpr uint8_t kAdded = 2;   // added here, not yet written

}  // namespace

// ---- Fields ----

long Fields::Count() const {
    rs_->requireOpen("Fields");
    return static_cast<long>(rs_->columns_.size());
}

// A Field holds only the recordset and a column index, so every read goes to whichever row is
// current at that moment.
Field Fields::Item(const basic::Variant& indexOrName) const {
    return Field(rs_, rs_->fieldIndex(indexOrName));
}

const std::string& Field::Name() const { return rs_->columns_[static_cast<size_t>(index_)].name; }
DataType Field::Type() const { return rs_->columns_[static_cast<size_t>(index_)].type; }
int32_t Field::DefinedSize() const { return rs_->columns_[static_cast<size_t>(index_)].definedSize; }

basic::Variant Field::Value() const {
    return rs_->rows_.get(rs_->currentRow(), static_cast<size_t>(index_));
}

// During an edit this is the row as it was before the first change; otherwise, including for an
// added row, it is the current value.
basic::Variant Field::OriginalValue() const {
    size_t row = rs_->currentRow();
    if (rs_->editMode_ == adEditInProgress && !rs_->editOriginal_.empty())
        return rs_->editOriginal_[static_cast<size_t>(index_)];
    return rs_->rows_.get(row, static_cast<size_t>(index_));
}

bool Field::Writable() const { return rs_->isWritable(index_); }

void Field::setValue(const basic::Variant& value) {
    rs_->requireOpen("Value");
    size_t row = rs_->currentRow();
    rs_->requireWritable(index_);
    // Conversion can raise; it runs before any state changes, so a bad value leaves the row and
    // the edit mode as they were.
    basic::Variant converted = rs_->coerce(index_, value);
    // The first change to an existing row saves a copy of the whole row and starts the edit. A row
    // still marked added (for example one not written under batch locking) is changed in place
    // with no edit started.
    if (rs_->editMode_ == adEditNone && !(rs_->state_[row] & kAdded)) {
        rs_->editOriginal_ = rs_->rows_.values(row);
        rs_->editMode_ = adEditInProgress;
    }
    rs_->rows_.set(row, static_cast<size_t>(index_), converted);
}

// ---- Recordset: opening and closing ----

void Recordset::attach(std::shared_ptr<Connection> connection, ResultSet result, int cursorType, int lockType) {
    connection_ = std::move(connection);
    connectedByString_ = false;
    columns_ = std::move(result.columns);
    byName_.clear();
    // Names are stored lowercased for lookups that ignore case; with duplicate column names
    // emplace keeps the first, so a name lookup finds the leftmost column.
    for (size_t i = 0; i < columns_.size(); ++i) byName_.emplace(basic::LCase(columns_[i].name), static_cast<int>(i));
    rows_ = std::move(result.rows);
    rows_.setWidth(columns_.size());
    state_.assign(rows_.size(), 0);
    editOriginal_.clear();
    cursorType_ = cursorType;
    // An unspecified lock means read-only.
    lockType_ = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    filter_ = basic::Variant(int32_t{0});
    editMode_ = adEditNone;
    // Clearing the write target makes resolveTarget work it out again for the new columns the next
    // time it is needed.
    target_ = WriteTarget{};
    open_ = true;
    rebuildView();
}

void Recordset::Open(const std::shared_ptr<Command>& source, int cursorType, int lockType, int /*options*/) {
    if (open_) basic::Raise(adoerr::InvalidArgument, kRecordsetSource, "Operation is not allowed when the object is open.");
    if (!source) basic::Raise(adoerr::InvalidArgument, kRecordsetSource, "No command to open the recordset from.");
    Outcome outcome = source->run();
    // Open returns without attaching, so the recordset is left as it was before the call.
    if (outcome.results.empty()) return;  // a statement without rows leaves the recordset closed
    bool client = cursorLocation_ == adUseClient;
    // A client cursor is always static, whatever type was asked for; a server cursor takes the
    // type asked for, or forward-only when none was given.
    int type = client ? adOpenStatic : (cursorType == adOpenUnspecified ? adOpenForwardOnly : cursorType);
    attach(source->ActiveConnection(), std::move(outcome.results.front()), type, lockType);
    // Set after attach, because attach resets the flag to false.
    connectedByString_ = source->ConnectedByString();
}

void Recordset::Open(const std::string& sql, const std::shared_ptr<Connection>& connection, int cursorType,
                     int lockType, int options) {
    auto command = std::make_shared<Command>();
    // A null connection is accepted here; run() then raises InvalidConnection.
    command->setActiveConnection(connection);
    command->setCommandText(sql);
    if (connection) command->setCommandTimeout(connection->CommandTimeout());
    Open(command, cursorType, lockType, options);
}

void Recordset::Close() {
    requireOpen("Close");
    // A pending edit is written before closing; if that write raises, the recordset stays open
    // with the edit pending.
    if (editMode_ != adEditNone) finishPendingEdit();
    open_ = false;
    rows_.clear();
    state_.clear();
    editOriginal_.clear();
    view_.clear();
    columns_.clear();
    byName_.clear();
    connection_.reset();
    pos_ = -1;
}

void Recordset::requireOpen(const char* /*what*/) const {
    if (!open_)
        basic::Raise(adoerr::ObjectClosed, kRecordsetSource, "Operation is not allowed when the object is closed.");
}

// ---- navigation ----

void Recordset::rebuildView() {
    // The view holds indices into rows_ in their stored order, leaving out deleted rows and rows
    // the filter rejects. deletedInView_ restarts at zero because no deleted row gets in.
    view_.clear();
    deletedInView_ = 0;
    std::optional<detail::Criterion> criterion;
    std::vector<int> index;
    if (filter_.isString() && !basic::Trim(filter_.toString()).empty()) {
        // The criterion is parsed again on every rebuild, and an unknown field name raises
        // ItemNotFound from fieldIndex; setFilter relies on this to undo a bad filter.
        criterion = detail::Criterion::parse(filter_.toString());
        for (const auto& name : criterion->fieldNames()) index.push_back(fieldIndex(basic::Variant(name)));
    }
    view_.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (state_[i] & kDeleted) continue;
        if (criterion && !criterion->matches(rows_, i, index)) continue;
        view_.push_back(i);
    }
    pos_ = view_.empty() ? -1 : 0;
}

bool Recordset::BOF() const {
    requireOpen("BOF");
    return view_.empty() || pos_ < 0;
}

bool Recordset::EOF_() const {
    requireOpen("EOF");
    return view_.empty() || pos_ >= static_cast<long>(view_.size());
}

void Recordset::requireCurrent() const {
    requireOpen("record");
    // A row deleted here stays in the view until the next move but is no longer current, so
    // reading it raises.
    if (pos_ < 0 || pos_ >= static_cast<long>(view_.size()) || (state_[view_[static_cast<size_t>(pos_)]] & kDeleted))
        noCurrentRecord();
}

size_t Recordset::currentRow() const {
    requireCurrent();
    return view_[static_cast<size_t>(pos_)];
}

// Drops deleted rows from the view before a move. True when the current row was one of
// them: the row after it has then taken its place.
static bool dropDeleted(RowList& view, long& pos, const std::vector<bool>& deleted) {
    bool currentGone = false;
    RowList kept;
    kept.reserve(view.size());
    long newPos = pos;
    for (size_t i = 0; i < view.size(); ++i) {
        if (deleted[view[i]]) {
            if (static_cast<long>(i) < pos) --newPos;
            if (static_cast<long>(i) == pos) currentGone = true;
            continue;
        }
        kept.push_back(view[i]);
    }
    view.swap(kept);
    pos = newPos;
    return currentGone;
}

bool Recordset::dropDeletedRows() {
    // Rows are only marked deleted by Delete and CancelUpdate, so most moves have nothing to drop.
    if (deletedInView_ == 0) return false;
    // deleted is indexed by row in rows_, the values the view holds.
    std::vector<bool> deleted(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) deleted[i] = (state_[i] & kDeleted) != 0;
    deletedInView_ = 0;
    return dropDeleted(view_, pos_, deleted);
}

// Any move writes a pending edit first, just as Update does; if the write fails, the move does not
// happen.
void Recordset::finishPendingEdit() {
    if (editMode_ != adEditNone) Update();
}

void Recordset::MoveFirst() {
    requireOpen("MoveFirst");
    finishPendingEdit();
    dropDeletedRows();
    if (view_.empty()) noCurrentRecord();
    pos_ = 0;
}

void Recordset::MoveLast() {
    requireOpen("MoveLast");
    // The cursor type is checked before the pending edit is written, so a refused move leaves the
    // edit pending.
    if (cursorLocation_ == adUseServer && cursorType_ == adOpenForwardOnly)
        basic::Raise(kNoBackwardFetch, kRecordsetSource, "Rowset does not support fetching backward.");
    finishPendingEdit();
    dropDeletedRows();
    if (view_.empty()) noCurrentRecord();
    pos_ = static_cast<long>(view_.size()) - 1;
}

void Recordset::Move(long numRecords, const basic::Variant& start) {
    requireOpen("Move");
    if (numRecords < 0 && cursorLocation_ == adUseServer && cursorType_ == adOpenForwardOnly)
        basic::Raise(kNoBackwardFetch, kRecordsetSource, "Rowset does not support fetching backward.");
    finishPendingEdit();
    bool gone = dropDeletedRows();
    const long n = static_cast<long>(view_.size());
    long from = pos_;
    // With a bookmark the move counts from that row, and gone is cleared because the bookmark's
    // position is read from the view after the drop.
    if (!start.isMissing() && !start.isEmpty() && !(start.isNumber() && start.toLong() == adBookmarkCurrent)) {
        from = viewPositionOfBookmark(start);
        gone = false;
    } else if (numRecords != 0) {
        // From BOF only forward, from EOF only backward.
        if (n == 0 || (from < 0 && numRecords < 0) || (from >= n && numRecords > 0)) noCurrentRecord();
    }
    // When the current row was just dropped, its successor already sits at pos_, so a forward move
    // counts that successor as its first step. Example: view [3,5,7] at row 5, which was deleted,
    // becomes [3,7] at position 1; Move(1) gives 1+1-1 = 1, row 7.
    long target = from + numRecords - ((gone && numRecords > 0) ? 1 : 0);
    // Overshooting is not an error: -1 is BOF and n is EOF, so Move(10) from the first of 3 rows
    // ends at EOF.
    pos_ = std::clamp(target, -1L, n);
}

void Recordset::MoveNext() {
    requireOpen("MoveNext");
    // At EOF MoveNext raises; from BOF it moves to the first row.
    if (pos_ >= static_cast<long>(view_.size()) || view_.empty()) noCurrentRecord();
    Move(1);
}

void Recordset::MovePrevious() {
    requireOpen("MovePrevious");
    if (pos_ < 0 || view_.empty()) noCurrentRecord();
    Move(-1);
}

long Recordset::RecordCount() const {
    requireOpen("RecordCount");
    if (cursorLocation_ == adUseServer && cursorType_ == adOpenForwardOnly) return -1;
    // Rows deleted since the last move are still in the view, so they are subtracted: 5 rows, then
    // one Delete, gives 4 before any move.
    return static_cast<long>(view_.size()) - static_cast<long>(deletedInView_);
}

basic::Variant Recordset::Bookmark() const {
    requireCurrent();
    // The bookmark is the row's index in rows_ plus one, so it starts at 1 and still names the
    // same row after the filter changes.
    return basic::Variant(static_cast<int32_t>(view_[static_cast<size_t>(pos_)] + 1));
}

long Recordset::viewPositionOfBookmark(const basic::Variant& bookmark) const {
    long row = -1;
    if (bookmark.isNumber() || bookmark.isString()) {
        try {
            // Fractions are cut off, so 2.9 names the same row as 2; text that does not convert is
            // treated as no row.
            row = static_cast<long>(bookmark.toDouble()) - 1;
        } catch (const basic::Error&) {
            row = -1;
        }
    }
    if (row >= 0) {
        auto it = std::find(view_.begin(), view_.end(), static_cast<size_t>(row));
        // A bookmark of a row hidden by the filter or deleted is refused just like one out of
        // range.
        if (it != view_.end() && !(state_[*it] & kDeleted)) return static_cast<long>(it - view_.begin());
    }
    basic::Raise(adoerr::InvalidArgument, kRecordsetSource,
                 "The bookmark " + (bookmark.isNull() ? std::string("Null") : basic::CStr(bookmark)) +
                     " does not name a row of this recordset.");
}

void Recordset::setBookmark(const basic::Variant& bookmark) {
    requireOpen("Bookmark");
    finishPendingEdit();
    pos_ = viewPositionOfBookmark(bookmark);
}

void Recordset::Find(const std::string& criterion, long skipRecords, int direction, const basic::Variant& start) {
    requireOpen("Find");
    // The criterion is parsed and its fields resolved before the pending edit is written, so a bad
    // criterion raises with the edit still pending.
    auto parsed = detail::Criterion::parse(criterion);
    std::vector<int> index;
    for (const auto& name : parsed.fieldNames()) index.push_back(fieldIndex(basic::Variant(name)));
    finishPendingEdit();
    const long n = static_cast<long>(view_.size());
    const int step = direction == adSearchBackward ? -1 : 1;
    long p;
    if (!start.isMissing() && !start.isEmpty() && !(start.isNumber() && start.toLong() == adBookmarkCurrent)) {
        p = viewPositionOfBookmark(start);
    } else {
        p = pos_;
        // Searching forward from BOF starts at the first row, and searching backward from EOF
        // starts at the last.
        if (step > 0 && p < 0) p = 0;
        if (step < 0 && p >= n) p = n - 1;
    }
    // The skip is applied before the first test: forward from position 2 with skipRecords 1, the
    // search tests from position 3 on.
    p += step * skipRecords;
    for (; p >= 0 && p < n; p += step) {
        const size_t row = view_[static_cast<size_t>(p)];
        // Deleted rows can still be in the view here, because Find does not drop them the way a
        // move does.
        if (!(state_[row] & kDeleted) && parsed.matches(rows_, row, index)) {
            pos_ = p;
            return;
        }
    }
    // With no match the cursor goes to EOF when searching forward and to BOF when searching
    // backward.
    pos_ = step > 0 ? n : -1;
}

void Recordset::setFilter(const basic::Variant& criterion) {
    requireOpen("Filter");
    finishPendingEdit();
    basic::Variant previous = filter_;
    // Non-blank text becomes the filter; blank text, Empty, Null and adFilterNone clear it; every
    // other value is refused.
    if (criterion.isString() && !basic::Trim(criterion.toString()).empty())
        filter_ = criterion;
    else if (criterion.isString() || criterion.isEmpty() || criterion.isNull() ||
             (criterion.isNumber() && criterion.toLong() == adFilterNone))
        filter_ = basic::Variant(int32_t{0});
    else
        basic::Raise(adoerr::InvalidArgument, kRecordsetSource, "A filter is a criterion text or adFilterNone.");
    // If the new filter cannot be applied, the previous one and its view are restored before the
    // error is rethrown; the cursor is then on the first row.
    try {
        rebuildView();
    } catch (...) {
        filter_ = previous;
        rebuildView();
        throw;
    }
}

int Recordset::fieldIndex(const basic::Variant& indexOrName) const {
    requireOpen("Fields");
    if (indexOrName.isString()) {
        auto it = byName_.find(basic::LCase(indexOrName.toString()));
        if (it != byName_.end()) return it->second;
    } else if (indexOrName.isNumber()) {
        long i = indexOrName.toLong();
        // Ordinals are zero-based, as in Parameters.
        if (i >= 0 && static_cast<size_t>(i) < columns_.size()) return static_cast<int>(i);
    }
    basic::Raise(adoerr::ItemNotFound, kRecordsetSource,
                 "Item cannot be found in the collection corresponding to the requested name or ordinal" +
                     (indexOrName.isString() ? " (\"" + indexOrName.toString() + "\")." : std::string(".")));
}

// ---- editing ----

basic::Variant Recordset::coerce(int field, const basic::Variant& value) const {
    // A blank value becomes Null for every column type; anything else goes through the Basic
    // conversion for the column's type, which may raise.
    if (isBlank(value)) return basic::Variant::Null();
    switch (columns_[static_cast<size_t>(field)].type) {
    case adInteger: return basic::Variant(basic::CLng(value));
    case adSmallInt: return basic::Variant(basic::CInt(value));
    case adTinyInt: return basic::Variant(basic::CByte(value));
    case adBigInt: return basic::Variant(static_cast<int64_t>(basic::CDbl(value)));
    case adDouble: return basic::Variant(basic::CDbl(value));
    case adCurrency: return basic::Variant(basic::CCur(value));
    case adDate: case adDBTimeStamp: return basic::Variant(basic::CDate(value));
    case adBoolean: return basic::Variant(basic::CBool(value));
    case adChar: case adVarChar: case adLongVarChar: case adVarWChar: case adBSTR:
        return basic::Variant(basic::CStr(value));
    default: return value;
    }
}

void Recordset::resolveTarget() {
    // The result is worked out once per attach and kept, a refusal reason included.
    if (target_.resolved) return;
    target_ = WriteTarget{};
    target_.resolved = true;
    target_.writable.assign(columns_.size(), false);
    if (lockType_ == adLockReadOnly) {
        target_.reason = "it was opened read-only";
        return;
    }
    if (!connection_ || connection_->State() != adStateOpen) {
        target_.reason = "it has no open connection";
        return;
    }
    // Candidate tables in order of first appearance, with how many fields each gives.
    std::vector<std::string> tables;
    std::vector<int> counts;
    for (const auto& c : columns_) {
        // Computed fields have no base table or column and never count toward a table.
        if (c.baseTable.empty() || c.baseColumn.empty()) continue;
        auto it = std::find_if(tables.begin(), tables.end(),
                               [&](const std::string& t) { return basic::EqualsNoCase(t, c.baseTable); });
        if (it == tables.end()) {
            tables.push_back(c.baseTable);
            counts.push_back(1);
        } else {
            // Tables are counted ignoring case. Example: fields orders.id, orders.date and
            // customers.name give the tables [orders, customers] with the counts [2, 1].
            ++counts[static_cast<size_t>(it - tables.begin())];
        }
    }
    if (tables.empty()) {
        target_.reason = "none of its columns comes straight from a table";
        return;
    }
    // The table written to: of those whose whole key is among the fields, the one giving the
    // most fields; when no table's key is there, rows can be added but not changed.
    int best = -1, bestWithoutKey = -1;
    std::vector<int> bestKeyFields;
    std::vector<std::string> bestKeyColumns;
    Session& session = connection_->session();
    for (size_t t = 0; t < tables.size(); ++t) {
        std::vector<std::string> key = session.primaryKey(tables[t]);
        std::vector<int> keyFields;
        for (const auto& k : key) {
            for (size_t f = 0; f < columns_.size(); ++f) {
                if (basic::EqualsNoCase(columns_[f].baseTable, tables[t]) && basic::EqualsNoCase(columns_[f].baseColumn, k)) {
                    keyFields.push_back(static_cast<int>(f));
                    break;
                }
            }
        }
        // Every key column must be among the fields; a table with no primary key never qualifies.
        bool hasKey = !key.empty() && keyFields.size() == key.size();
        // The strict > keeps the earlier table on a tie.
        if (hasKey && (best < 0 || counts[t] > counts[static_cast<size_t>(best)])) {
            best = static_cast<int>(t);
            bestKeyFields = keyFields;
            bestKeyColumns = key;
        }
        if (bestWithoutKey < 0 || counts[t] > counts[static_cast<size_t>(bestWithoutKey)]) bestWithoutKey = static_cast<int>(t);
    }
    if (best >= 0) {
        target_.table = tables[static_cast<size_t>(best)];
        target_.keyFields = bestKeyFields;
        target_.keyColumns = bestKeyColumns;
    } else {
        // With no table whose key is present, the table giving the most fields is still chosen,
        // but keyFields stays empty, so AddNew works while Update and Delete raise with this
        // reason.
        target_.table = tables[static_cast<size_t>(bestWithoutKey)];
        target_.keyColumns = session.primaryKey(target_.table);
        // The key column of a table whose key is not among the fields is filled by the database.
        target_.reason = "the key of table " + target_.table + " is not among its columns";
    }
    for (size_t f = 0; f < columns_.size(); ++f)
        target_.writable[f] = basic::EqualsNoCase(columns_[f].baseTable, target_.table) && !columns_[f].baseColumn.empty();
}

bool Recordset::isWritable(int field) {
    // Unlike requireWritable, this answers false instead of raising.
    if (lockType_ == adLockReadOnly) return false;
    resolveTarget();
    return !target_.table.empty() && target_.writable[static_cast<size_t>(field)];
}

void Recordset::requireWritable(int field) {
    if (lockType_ == adLockReadOnly)
        basic::Raise(adoerr::NotUpdatable, kRecordsetSource, "The recordset is read-only: it cannot be changed.");
    resolveTarget();
    if (target_.table.empty())
        basic::Raise(adoerr::NotUpdatable, kRecordsetSource, "The recordset cannot be changed: " + target_.reason + ".");
    if (!target_.writable[static_cast<size_t>(field)]) {
        const auto& c = columns_[static_cast<size_t>(field)];
        std::string why = c.baseColumn.empty() ? "it is computed, not a column of a table"
                                               : "it is a column of " + c.baseTable + ", and only " + target_.table +
                                                     " is written through this recordset";
        basic::Raise(adoerr::NotUpdatable, kFieldSource, "The field '" + c.name + "' is read-only: " + why + ".");
    }
}

void Recordset::AddNew() {
    requireOpen("AddNew");
    // A pending edit is written before adding, so at most one added row is ever pending, and it is
    // the last entry of rows_.
    finishPendingEdit();
    if (lockType_ == adLockReadOnly)
        basic::Raise(adoerr::NotUpdatable, kRecordsetSource, "The recordset is read-only: it cannot be changed.");
    resolveTarget();
    if (target_.table.empty())
        basic::Raise(adoerr::NotUpdatable, kRecordsetSource, "The recordset cannot be changed: " + target_.reason + ".");
    // The new row is all Null and goes at the end of the view whatever the filter, with the cursor
    // placed on it.
    size_t row = rows_.addRow();
    for (size_t f = 0; f < columns_.size(); ++f) rows_.set(row, f, basic::Variant::Null());
    state_.push_back(kAdded);
    view_.push_back(row);
    pos_ = static_cast<long>(view_.size()) - 1;
    editMode_ = adEditAdd;
}

void Recordset::Update() {
    requireOpen("Update");
    if (editMode_ == adEditNone) return;
    size_t row = currentRow();
    // Under batch locking nothing is written here: only the edit state is cleared, and an added
    // row keeps its added mark.
    if (lockType_ != adLockBatchOptimistic) {
        if (editMode_ == adEditAdd)
            writeInsert(row);
        else
            writeUpdate(row);
    }
    // Reached only when the write succeeded; if it raised, the edit is still pending with its
    // saved copy.
    editOriginal_.clear();
    editMode_ = adEditNone;
}

void Recordset::CancelUpdate() {
    requireOpen("CancelUpdate");
    if (editMode_ == adEditAdd) {
        // The pending added row is the last in rows_; marking it deleted lets dropDeletedRows take
        // it out of the view before it is removed from rows_ and state_.
        state_.back() |= kDeleted;
        ++deletedInView_;
        dropDeletedRows();
        rows_.pop_back();
        state_.pop_back();
        pos_ = view_.empty() ? -1 : static_cast<long>(view_.size()) - 1;
    } else if (editMode_ == adEditInProgress) {
        size_t row = currentRow();
        // Restores every field from the copy saved at the first change.
        for (size_t f = 0; f < editOriginal_.size(); ++f) rows_.set(row, f, editOriginal_[f]);
        editOriginal_.clear();
    }
    editMode_ = adEditNone;
}

void Recordset::Delete() {
    requireOpen("Delete");
    size_t row = currentRow();
    if (editMode_ == adEditAdd) {
        CancelUpdate();
        return;
    }
    if (lockType_ == adLockReadOnly)
        basic::Raise(adoerr::NotUpdatable, kRecordsetSource, "The recordset is read-only: it cannot be changed.");
    resolveTarget();
    if (target_.table.empty())
        basic::Raise(adoerr::NotUpdatable, kRecordsetSource, "The recordset cannot be changed: " + target_.reason + ".");
    // A pending change is discarded, not written, before the row is deleted.
    if (editMode_ == adEditInProgress) CancelUpdate();
    if (lockType_ != adLockBatchOptimistic) writeDelete(row);
    // The row stays in the view until the next move; RecordCount already leaves it out.
    state_[row] |= kDeleted;
    ++deletedInView_;
}

// Where the row writes go: for a recordset opened by connection string, the connection the
// hook hands out for it (the open unit of work's, so that a bound row written inside a unit
// commits or rolls back with it and reads back what the unit wrote), else the recordset's own.
// A recordset opened on a Connection it was given stays on it, as a command given one does.
std::shared_ptr<Connection> Recordset::writeConnection() const {
    if (connectedByString_)
        if (auto joined = hookedConnection(connection_->ConnectionString())) return joined;
    return connection_;
}

void Recordset::writeUpdate(size_t row) {
    const auto writer = writeConnection();
    const std::vector<basic::Variant> values = rows_.values(row);
    // With no saved copy, before equals values and no field counts as changed.
    const std::vector<basic::Variant>& before = editOriginal_.empty() ? values : editOriginal_;
    std::string sql = "UPDATE " + writer->session().quoteName(target_.table) + " SET ";
    std::vector<basic::Variant> params;
    std::vector<size_t> written;
    for (size_t f = 0; f < columns_.size(); ++f) {
        // Only fields that changed and can be written are set, and the same fields are compared in
        // the WHERE clause.
        if (!target_.writable[f] || values[f] == before[f]) continue;
        // Two fields on the same base column: the first one changed wins.
        bool seen = false;
        for (size_t g : written) seen = seen || basic::EqualsNoCase(columns_[g].baseColumn, columns_[f].baseColumn);
        if (seen) continue;
        if (!written.empty()) sql += ", ";
        sql += writer->session().quoteName(columns_[f].baseColumn) + " = ?";
        params.push_back(values[f]);
        written.push_back(f);
    }
    // When nothing changed no statement runs, so such an Update works even on a table without its
    // key among the fields.
    if (written.empty()) return;
    if (target_.keyFields.empty())
        basic::Raise(adoerr::NotUpdatable, kRecordsetSource, "The row cannot be changed: " + target_.reason + ".");
    try {
        // Example: changing a with key id sends UPDATE t SET a = ? WHERE id = ? AND a = ?, with
        // the new a, the id as read, and the old a.
        writeOnKey(std::move(sql), std::move(params), before, written, "updating");
    } catch (const basic::Error& e) {
        rethrowNamingTheColumn(e, target_.table, columns_, written, values);
    }
    // Runs only after a successful write.
    resync(row);
}

// Runs `sql` for the one row that still holds what this recordset read: its key fields and
// the fields in `compared`, as `read` holds them. As with the server's optimistic locking, a
// row deleted, given another key or changed in one of those fields since it was read (another
// user's update) is not written, and RowNotFound is raised.
void Recordset::writeOnKey(std::string sql, std::vector<basic::Variant> params, const std::vector<basic::Variant>& read,
                           const std::vector<size_t>& compared, const char* doing) {
    const auto writer = writeConnection();
    sql += " WHERE ";
    // Parameters follow the order of the '?' marks: the caller's own values, then the key values
    // as read, then the compared fields.
    for (size_t k = 0; k < target_.keyFields.size(); ++k) {
        if (k) sql += " AND ";
        sql += writer->session().quoteName(target_.keyColumns[k]) + " = ?";
        params.push_back(read[static_cast<size_t>(target_.keyFields[k])]);
    }
    for (size_t f : compared) {
        // Key fields are already in the WHERE clause and are not compared a second time.
        if (std::find(target_.keyFields.begin(), target_.keyFields.end(), static_cast<int>(f)) != target_.keyFields.end())
            continue;
        const std::string column = writer->session().quoteName(columns_[f].baseColumn);
        // A blank value read is tested with IS NULL, because = with a Null parameter never
        // matches.
        if (isBlank(read[f])) {
            sql += " AND " + column + " IS NULL";
        } else {
            // Money is compared at the four decimals it was read with.
            sql += columns_[f].type == adCurrency ? " AND round(" + column + ", 4) = round(?, 4)" : " AND " + column + " = ?";
            params.push_back(read[f]);
        }
    }
    Outcome outcome = writer->session().executeNative(sql, params);
    // No row affected means the row is gone or differs from what was read, and this raises
    // RowNotFound instead of failing silently.
    if (outcome.rowsAffected == 0)
        raiseProviderError(provider::RowNotFound, std::string("Row cannot be located for ") + doing +
                                                      ". Some values may have been changed since it was last read.");
}

// Reads the row just written back into the recordset: what the database filled in (defaults,
// the identity) or stored in its own form, so that the next write of the row compares with
// what is really there.
void Recordset::resync(size_t row) {
    const auto writer = writeConnection();
    std::string columns;
    std::vector<size_t> fields;
    for (size_t f = 0; f < columns_.size(); ++f) {
        if (!target_.writable[f]) continue;
        columns += (fields.empty() ? "" : ", ") + writer->session().quoteName(columns_[f].baseColumn);
        fields.push_back(f);
    }
    // With no key fields or nothing writable the row cannot be found again, so it is left as it
    // is.
    if (fields.empty() || target_.keyFields.empty()) return;
    std::string sql = "SELECT " + columns + " FROM " + writer->session().quoteName(target_.table) + " WHERE ";
    std::vector<basic::Variant> params;
    for (size_t k = 0; k < target_.keyFields.size(); ++k) {
        const basic::Variant key = rows_.get(row, static_cast<size_t>(target_.keyFields[k]));
        // A blank key, such as an identity the database did not report, cannot locate the row, so
        // the row is left as it is.
        if (isBlank(key)) return;
        sql += (k ? " AND " : "") + writer->session().quoteName(target_.keyColumns[k]) + " = ?";
        params.push_back(key);
    }
    Outcome outcome = writer->session().executeNative(sql, params);
    // Anything other than exactly one row leaves the recordset's copy unchanged.
    if (outcome.results.empty() || outcome.results.front().rows.size() != 1) return;
    const auto& stored = outcome.results.front().rows.front();
    for (size_t i = 0; i < fields.size() && i < stored.size(); ++i) rows_.set(row, fields[i], stored[i]);
}

void Recordset::writeInsert(size_t row) {
    const auto writer = writeConnection();
    const std::vector<basic::Variant> values = rows_.values(row);
    std::string columns, marks;
    std::vector<basic::Variant> params;
    std::vector<size_t> written;
    for (size_t f = 0; f < columns_.size(); ++f) {
        // Blank fields are left out so the database can apply its defaults to them.
        if (!target_.writable[f] || isBlank(values[f])) continue;
        // Two fields on the same base column: the first one set wins.
        bool seen = false;
        // Looks only at earlier fields that are themselves written, so the first field set on a
        // base column is the one inserted.
        for (size_t g = 0; g < f; ++g)
            if (target_.writable[g] && !isBlank(values[g]) &&
                basic::EqualsNoCase(columns_[g].baseColumn, columns_[f].baseColumn))
                seen = true;
        if (seen) continue;
        if (!params.empty()) {
            columns += ", ";
            marks += ", ";
        }
        columns += writer->session().quoteName(columns_[f].baseColumn);
        marks += "?";
        params.push_back(values[f]);
        written.push_back(f);
    }
    std::string sql = "INSERT INTO " + writer->session().quoteName(target_.table) +
                      (params.empty() ? std::string(" DEFAULT VALUES") : " (" + columns + ") VALUES (" + marks + ")");
    Session& session = writer->session();
    try {
        session.executeNative(sql, params);
    } catch (const basic::Error& e) {
        rethrowNamingTheColumn(e, target_.table, columns_, written, values);
    }
    // The new identity goes into a key field the caller left empty.
    if (target_.keyColumns.size() == 1) {
        basic::Variant id = session.identity();
        for (size_t f = 0; f < columns_.size(); ++f)
            if (basic::EqualsNoCase(columns_[f].baseTable, target_.table) &&
                basic::EqualsNoCase(columns_[f].baseColumn, target_.keyColumns[0]) && isBlank(values[f]) && !isBlank(id))
                rows_.set(row, f, coerce(static_cast<int>(f), id));
    }
    // The added mark is cleared only once the insert succeeded; resync can then find the row by
    // its key, now filled in.
    state_[row] &= static_cast<uint8_t>(~kAdded);
    resync(row);
}

void Recordset::writeDelete(size_t row) {
    // Without the table's key among the fields the row cannot be located, so deletion is refused
    // before any statement runs.
    if (target_.keyFields.empty())
        basic::Raise(adoerr::NotUpdatable, kRecordsetSource, "The row cannot be deleted: " + target_.reason + ".");
    // A delete writes the whole row away: every field read from the table is compared, so a row
    // another user changed since it was read is not deleted over their change.
    std::vector<size_t> read;
    for (size_t f = 0; f < columns_.size(); ++f)
        if (target_.writable[f]) read.push_back(f);
    // The values compared are the row as it now stands: Delete has already cancelled any pending
    // change, and resync keeps earlier writes in step with the database.
    writeOnKey("DELETE FROM " + writeConnection()->session().quoteName(target_.table), {}, rows_.values(row), read,
               "deleting");
}

}  // namespace ado
