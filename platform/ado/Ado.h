#pragma once
// The data layer the program talks to: connections, commands, parameters and recordsets
// in the shape the program's code was written against. Every statement goes through the
// backend seam (Backend.h): the installed StatementRunner when there is one, else the
// session's own SQL.
//
// Recordsets keep every row on the client (except the forward-only read of a command's
// Execute, which still holds its rows but only walks forward), so they can be counted,
// moved in both directions, searched and filtered. An updatable recordset writes an edited,
// added or deleted row to its base table, found by that table's key, and only while the row
// still holds what was read in the fields being written, or for a delete in every field read
// from the table (optimistic locking); otherwise it raises provider::RowNotFound and keeps the
// edit or the row. A row written is read back, so the recordset holds what the database
// stored (defaults, identity, its own forms).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Backend.h"
#include "platform/ado/Rows.h"

namespace ado {

enum CursorLocation : int { adUseServer = 2, adUseClient = 3 };
enum CursorType : int {
    adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3,
};
enum LockType : int {
    adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};
enum EditMode : int { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };
enum ObjectState : int { adStateClosed = 0, adStateOpen = 1 };
enum SearchDirection : int { adSearchBackward = -1, adSearchForward = 1 };
enum ExecuteOption : int { adOptionUnspecified = -1, adExecuteNoRecords = 128 };
enum FilterGroup : int { adFilterNone = 0 };
enum BookmarkStart : int { adBookmarkCurrent = 0, adBookmarkFirst = 1 };

// Numbers of the errors this layer raises itself (the provider's are in Backend.h).
namespace adoerr {
constexpr int32_t InvalidArgument = 3001;       // a criterion or bookmark that cannot be used
constexpr int32_t NoCurrentRecord = 3021;       // BOF or EOF, or the current row was deleted
constexpr int32_t NotUpdatable = 3251;          // a read-only recordset or field
constexpr int32_t ItemNotFound = 3265;          // no field or parameter by that name or position
constexpr int32_t ObjectClosed = 3704;          // the recordset or connection is closed
constexpr int32_t InvalidConnection = 3709;     // no open connection to run on
}  // namespace adoerr

class Connection;
class Command;
class Recordset;

// Row numbers of a recordset: as long as its result, so in memory mapped a huge page at a time.
using RowList = std::vector<size_t, LargeAllocator<size_t>>;

// One open connection: a session of the provider that the connection string names.
// Each Open makes a new session (the SQLite provider pools the physical connections).
class Connection : public basic::Object, public std::enable_shared_from_this<Connection> {
public:
    std::string typeName() const override { return "Connection"; }
    ~Connection() override;

    const std::string& ConnectionString() const { return connectionString_; }
    void setConnectionString(std::string text) { connectionString_ = std::move(text); }
    int CursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int location) { cursorLocation_ = location; }
    int CommandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int seconds) { commandTimeout_ = seconds; }

    // Opens a session; `connectionString` replaces the stored one when not empty. A failure
    // raises provider::ConnectionFailed with ProviderSource and what the backend said.
    void Open(const std::string& connectionString = "");
    void Close();
    int State() const { return session_ ? adStateOpen : adStateClosed; }

    // Runs SQL text. Returns the forward-only recordset of the first result (closed when the
    // text returned no rows), or nullptr with adExecuteNoRecords.
    std::shared_ptr<Recordset> Execute(const std::string& text, long* recordsAffected = nullptr,
                                       int options = adOptionUnspecified);

    // The open session; raises adoerr::InvalidConnection when closed.
    Session& session();

private:
    std::string connectionString_;
    int cursorLocation_ = adUseServer;
    int commandTimeout_ = 30;
    std::shared_ptr<Session> session_;
};

class Parameter : public basic::Object {
public:
    std::string typeName() const override { return "Parameter"; }
    Parameter() = default;
    Parameter(std::string name, DataType type, ParameterDirection direction, int32_t size, basic::Variant value)
        : name_(std::move(name)), type_(type), direction_(direction), size_(size), value_(std::move(value)) {}

    const std::string& Name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    DataType Type() const { return type_; }
    void setType(DataType type) { type_ = type; }
    ParameterDirection Direction() const { return direction_; }
    void setDirection(ParameterDirection direction) { direction_ = direction; }
    int32_t Size() const { return size_; }
    void setSize(int32_t size) { size_ = size; }
    const basic::Variant& Value() const { return value_; }
    void setValue(basic::Variant value) { value_ = std::move(value); }

private:
    std::string name_;
    DataType type_ = adVariant;
    ParameterDirection direction_ = adParamInput;
    int32_t size_ = 0;
    basic::Variant value_ = basic::Variant::Missing();
};

class Parameters {
public:
    void Append(std::shared_ptr<Parameter> parameter);
    // By 0-based position or by name (case-blind); raises adoerr::ItemNotFound.
    std::shared_ptr<Parameter> Item(const basic::Variant& indexOrName) const;
    long Count() const { return static_cast<long>(items_.size()); }
    void Delete(const basic::Variant& indexOrName);
    void Clear() { items_.clear(); }
    const std::vector<std::shared_ptr<Parameter>>& items() const { return items_; }

private:
    size_t indexOf(const basic::Variant& indexOrName) const;
    std::vector<std::shared_ptr<Parameter>> items_;
};

// Where a command given a connection string gets its connection: a new one of its own, unless
// the installed hook hands out one (the data layer's unit of work gives every command the
// connection of the open unit, inside its transaction). The hook returns nullptr to let the
// command open its own. An updatable recordset opened through such a command asks the hook
// again at each row it writes, so its writes go where the command's would go now; a command or
// recordset given a Connection object keeps to that connection.
using ConnectionHook = std::function<std::shared_ptr<Connection>(const std::string& connectionString)>;
void setConnectionHook(ConnectionHook hook);

class Command : public basic::Object {
public:
    std::string typeName() const override { return "Command"; }

    // Setting a connection string opens a new connection that belongs to this command alone.
    void setActiveConnection(const std::string& connectionString);
    void setActiveConnection(std::shared_ptr<Connection> connection);
    // Whether the connection was named by its connection string (the hook may hand it out)
    // rather than given as a Connection.
    bool ConnectedByString() const { return connectedByString_; }
    // Detaches the command; recordsets it opened keep their connection.
    void clearActiveConnection() { connection_.reset(); }
    std::shared_ptr<Connection> ActiveConnection() const { return connection_; }

    const std::string& CommandText() const { return text_; }
    void setCommandText(std::string text) { text_ = std::move(text); }
    int CommandType() const { return type_; }
    void setCommandType(int type) { type_ = type; }
    int CommandTimeout() const { return timeout_; }
    void setCommandTimeout(int seconds) { timeout_ = seconds; }

    ado::Parameters& Parameters() { return parameters_; }
    std::shared_ptr<Parameter> CreateParameter(std::string name = "", DataType type = adEmpty,
                                               ParameterDirection direction = adParamInput, int32_t size = 0,
                                               basic::Variant value = basic::Variant::Missing());

    // Runs the command. Returns the forward-only recordset of its first result (closed when
    // there was none), or nullptr with adExecuteNoRecords. Output parameters are written back.
    std::shared_ptr<Recordset> Execute(long* recordsAffected = nullptr, int options = adOptionUnspecified);

    // Runs the command and hands back everything it produced (used by Recordset::Open).
    Outcome run();

private:
    std::shared_ptr<Connection> connection_;
    bool connectedByString_ = false;
    std::string text_;
    int type_ = adCmdText;
    int timeout_ = 30;
    ado::Parameters parameters_;
};

class Field {
public:
    Field(Recordset* owner, int index) : rs_(owner), index_(index) {}
    const std::string& Name() const;
    DataType Type() const;
    int32_t DefinedSize() const;
    // The value in the current row; raises 3021 at BOF/EOF.
    basic::Variant Value() const;
    // Edits the current row (or the row being added), converted to the field's type.
    // Raises adoerr::NotUpdatable for a read-only recordset or a column with no base column.
    void setValue(const basic::Variant& value);
    // The value as read from the database, before this row's pending edits.
    basic::Variant OriginalValue() const;
    // Whether setValue can write this field: the recordset is updatable and the field is a
    // column of the one table the recordset writes to.
    bool Writable() const;
    int index() const { return index_; }

private:
    Recordset* rs_;
    int index_;
};

class Fields {
public:
    explicit Fields(Recordset* owner) : rs_(owner) {}
    long Count() const;
    // By 0-based position, or by name without regard to case (the first of two same-named
    // columns wins); raises adoerr::ItemNotFound.
    Field Item(const basic::Variant& indexOrName) const;
    Field operator[](const basic::Variant& indexOrName) const { return Item(indexOrName); }

private:
    Recordset* rs_;
};

class Recordset : public basic::Object, public std::enable_shared_from_this<Recordset> {
public:
    std::string typeName() const override { return "Recordset"; }

    int CursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int location) { cursorLocation_ = location; }
    int CursorType() const { return cursorType_; }
    int LockType() const { return lockType_; }
    int State() const { return open_ ? adStateOpen : adStateClosed; }
    std::shared_ptr<Connection> ActiveConnection() const { return connection_; }

    // Opens from a command (its connection, text, type, time-out and parameters). Every row
    // is fetched. A statement that returns no rows leaves the recordset closed.
    void Open(const std::shared_ptr<Command>& source, int cursorType = adOpenUnspecified,
              int lockType = adLockUnspecified, int options = adOptionUnspecified);
    // Opens SQL text on an open connection.
    void Open(const std::string& sql, const std::shared_ptr<Connection>& connection,
              int cursorType = adOpenUnspecified, int lockType = adLockUnspecified,
              int options = adOptionUnspecified);
    void Close();

    // Takes a result the backend produced (used by Command::Execute and Open).
    void attach(std::shared_ptr<Connection> connection, ResultSet result, int cursorType, int lockType);

    bool BOF() const;
    bool EOF_() const;              // EOF is a macro in C; the property is EOF_()
    bool isEOF() const { return EOF_(); }
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(long numRecords, const basic::Variant& start = basic::Variant::Missing());

    // Rows visible under the filter; -1 for the forward-only read of Execute.
    long RecordCount() const;
    // The current row's bookmark: its 1-based position among all rows read, so Bookmark + 1
    // names the next row. Raises 3021 at BOF/EOF.
    basic::Variant Bookmark() const;
    void setBookmark(const basic::Variant& bookmark);

    // Criterion "Col op value" (op: = <> < > <= >= LIKE; value: number, 'text', #date#, Null).
    // Searches from `start` (a bookmark; Missing or 0 for the current row) after skipping
    // `skipRecords`; not found leaves EOF (forward) or BOF (backward).
    void Find(const std::string& criterion, long skipRecords = 0, int direction = adSearchForward,
              const basic::Variant& start = basic::Variant::Missing());

    // Criterion text (clauses joined by AND / OR, parentheses allowed), or adFilterNone (0)
    // or "" for all rows. Moves to the first visible row.
    const basic::Variant& Filter() const { return filter_; }
    void setFilter(const basic::Variant& criterion);

    ado::Fields Fields() { return ado::Fields(this); }
    Field Fields(const basic::Variant& indexOrName) { return ado::Fields(this).Item(indexOrName); }
    // Shorthand for Fields(indexOrName).Value().
    basic::Variant operator()(const basic::Variant& indexOrName) { return Fields(indexOrName).Value(); }

    int EditMode() const { return editMode_; }
    void AddNew();
    // Writes the pending edit or the added row (batch-optimistic recordsets keep it here). A
    // recordset opened by connection string writes, and reads the row back, on the connection
    // the hook hands out for that string (an open unit of work's), else on its own.
    void Update();
    void CancelUpdate();
    // Deletes the current row from its base table (batch-optimistic: only here).
    void Delete();

    // Column descriptions (names, types, base columns) of the open result.
    const std::vector<ColumnInfo>& columns() const { return columns_; }

private:
    friend class Field;
    friend class Fields;
    struct WriteTarget {
        bool resolved = false;
        std::string table;                      // empty: nothing writable
        std::vector<int> keyFields;             // fields holding the table's key, in key order
        std::vector<std::string> keyColumns;
        std::vector<bool> writable;             // per field
        std::string reason;                     // why the recordset cannot be written
    };

    void requireOpen(const char* what) const;
    void requireCurrent() const;
    size_t currentRow() const;                 // its index in rows_
    int fieldIndex(const basic::Variant& indexOrName) const;
    void rebuildView();
    void finishPendingEdit();
    bool dropDeletedRows();                    // true when the current row was dropped
    void resolveTarget();
    void requireWritable(int field);
    bool isWritable(int field);
    void writeUpdate(size_t row);
    void writeInsert(size_t row);
    void writeDelete(size_t row);
    void resync(size_t row);
    std::shared_ptr<Connection> writeConnection() const;
    void writeOnKey(std::string sql, std::vector<basic::Variant> params, const std::vector<basic::Variant>& read,
                    const std::vector<size_t>& compared, const char* doing);
    basic::Variant coerce(int field, const basic::Variant& value) const;
    long viewPositionOfBookmark(const basic::Variant& bookmark) const;

    std::shared_ptr<Connection> connection_;
    bool connectedByString_ = false;           // opened through a command given a connection string
    int cursorLocation_ = adUseClient;
    int cursorType_ = adOpenForwardOnly;
    int lockType_ = adLockReadOnly;
    bool open_ = false;
    std::vector<ColumnInfo> columns_;
    std::map<std::string, int> byName_;        // lower-cased name → first field with it
    Rows rows_;
    std::vector<uint8_t> state_;               // per row: deleted here, added here
    std::vector<basic::Variant> editOriginal_; // the values as read of the row being edited
    RowList view_;                             // rows visible under the filter, in order
    long pos_ = -1;                            // index into view_; -1 BOF, view_.size() EOF
    size_t deletedInView_ = 0;                 // rows of view_ marked deleted, dropped at the next move
    basic::Variant filter_ = basic::Variant(int32_t{0});
    int editMode_ = adEditNone;
    WriteTarget target_;
};

}  // namespace ado
