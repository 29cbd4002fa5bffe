#pragma once
// Two people saving one record. A window loads a record, its user edits it for a while, and
// then it is saved whole; meanwhile another user may have stored a change to the same row,
// which the save would silently put back. A record saved whole keeps a StoredRowCheck: what its
// save would write, as the row held it when this record last read or wrote it (its "image", a
// text the record makes from a row's fields through its own read).
//
// The save reads the row again inside its own unit of work (every unit writes alone, so the
// decision and the write are one) and writes nothing when the image differs: it raises
// kRecordChangedByOther, whose description names the record ("Retailer "Acme" was changed by
// another user since you opened it."), or kRecordDeletedByOther when the row is gone. The
// whole unit then rolls back. After its write the save reads the row once more and keeps that
// image, so the record's next save compares with what it stored itself. A save with no change
// by anyone else sends the same writes as before, with the two reads around them.
//
// The window then lets its user reload the record or store their own version on purpose:
// AcceptStored takes the row as stored now for the one the record saw, and the save runs again.
// A record that never read its row (a new one, one made with its keys set) is written as it
// always was, with no reads.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"

class SQLExec;

constexpr int32_t kRecordChangedByOther = basic::err::UserBase + 0x655;
constexpr int32_t kRecordDeletedByOther = basic::err::UserBase + 0x656;

// Whether the error says that another user changed or deleted the row a save was to write:
// one of the two above, or the refusal of an updatable recordset (a bound grid) to write a row
// that no longer holds what it read.
inline bool IsChangedByOther(const basic::Error& error) {
    return error.number() == kRecordChangedByOther || error.number() == kRecordDeletedByOther ||
           error.number() == ado::provider::RowNotFound;
}

// The refusals of a save, naming the record `what` ("Retailer "Acme""), for a record's own check
// and for a window that finds its record gone when it reads it again.
basic::Error DeletedByOtherError(const std::string& what);
basic::Error ChangedByOtherError(const std::string& what);

class StoredRowCheck {
public:
    StoredRowCheck();
    // A copy remembers what the original remembers now, on its own.
    StoredRowCheck(const StoredRowCheck& other);
    StoredRowCheck& operator=(const StoredRowCheck& other);

    // The image of a stored record: the text it makes of what its save would write, from the
    // rows its statement selects (at the first; most records are one row) as its own read
    // takes them.
    using Image = std::function<std::string(ado::Recordset&)>;

    // An image of the named columns of the current row, each value as text (Null apart).
    static std::string ColumnsImage(ado::Recordset& rs, std::initializer_list<const char*> columns);

    // Whether the check knows the row of record `id`: a check that remembers another record's
    // row (the record was cleared and given another ID) compares nothing.
    bool Knows(int32_t id) const;
    // What a record read (when it loads, outside any unit of work) or wrote: inside a unit of
    // work it counts once the unit committed, and is forgotten when it rolls back.
    void Remember(int32_t id, std::string image);
    void Forget();

    // When the check knows the row of record `id`, in one unit of work: reads the row
    // (`rowSQL`, which selects that one row), raises kRecordChangedByOther or
    // kRecordDeletedByOther (description: `what` and the cause) if it is no longer as remembered,
    // runs `write` and remembers the row as it was stored. Otherwise it only runs `write`.
    // Errors are raised untagged.
    void Save(const SQLExec& exec, int32_t id, const std::string& rowSQL, const Image& image, const std::string& what,
              const std::function<void()>& write);
    // The same, the record named only when it is refused (naming it may read its names).
    void Save(const SQLExec& exec, int32_t id, const std::string& rowSQL, const Image& image,
              const std::function<std::string()>& what, const std::function<void()>& write);
    // Remembers the row as stored now (the user chose to store their own version over another
    // user's, or the record wrote it); forgets it when there is no such row.
    void AcceptStored(const SQLExec& exec, int32_t id, const std::string& rowSQL, const Image& image);

private:
    struct Row {
        bool known = false;
        int32_t id = 0;
        std::string image;
    };
    // What counts (committed), and what the unit of work now open wrote (pending).
    struct State {
        Row committed;
        std::optional<Row> pending;
        const Row& current() const { return pending ? *pending : committed; }
    };
    void remember(Row row);
    std::shared_ptr<State> state_;
};
