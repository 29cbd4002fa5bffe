/*
 * Guards a record's save against changes that other users made since it was read. The record
 * remembers an image of its stored row, and Save compares a fresh image with that one before
 * writing. Images written inside a unit of work wait as pending in the shared State. They replace
 * the committed image only when the unit commits, through a callback that holds State weakly.
 */
#include "data/StoredRowCheck.h"

#include <optional>

#include "data/FirstRow.h"
#include "data/SQLExec.h"
#include "data/UnitOfWork.h"

namespace {

constexpr const char* kCheckSource = "Ledgra";

// The image of the row the statement selects; nullopt when there is none.
std::optional<std::string> storedImage(const SQLExec& exec, const std::string& rowSQL,
                                       const StoredRowCheck::Image& image) {
    // A forward-only recordset is enough, since only the first row is imaged; it is closed on both
    // the normal and the error path.
    auto rs = exec.ExecSimpleSQL(rowSQL, false);
    try {
        std::optional<std::string> found;
        if (clsdb_detail::hasRow(*rs)) found = image(*rs);
        clsdb_detail::closeQuietly(rs);
        return found;
    } catch (...) {
        clsdb_detail::closeQuietly(rs);
        throw;
    }
}

}  // namespace

basic::Error DeletedByOtherError(const std::string& what) {
    return basic::Error(kRecordDeletedByOther, kCheckSource, what + " was deleted by another user since you opened it.");
}

basic::Error ChangedByOtherError(const std::string& what) {
    return basic::Error(kRecordChangedByOther, kCheckSource, what + " was changed by another user since you opened it.");
}

std::string StoredRowCheck::ColumnsImage(ado::Recordset& rs, std::initializer_list<const char*> columns) {
    std::string image;
    for (const char* column : columns) {
        const basic::Variant value = rs.Fields(basic::Variant(column)).Value();
        image += column;
        // Null gets a marker byte in place of '=' and a value, so Null and empty text differ: an
        // empty Note gives "Note=" plus a line break, a Null Note gives "Note", the marker and a
        // line break.
        image += value.isNull() ? std::string("\x01") : "=" + basic::CStr(value);
        image += '\n';
    }
    return image;
}

StoredRowCheck::StoredRowCheck() : state_(std::make_shared<State>()) {}

StoredRowCheck::StoredRowCheck(const StoredRowCheck& other) : state_(std::make_shared<State>()) {
    // A copy starts with its own State, holding the other's current row as committed, so pending
    // images and unit-of-work callbacks are never shared between copies.
    state_->committed = other.state_->current();
}

StoredRowCheck& StoredRowCheck::operator=(const StoredRowCheck& other) {
    if (this != &other) {
        state_ = std::make_shared<State>();
        state_->committed = other.state_->current();
    }
    return *this;
}

bool StoredRowCheck::Knows(int32_t id) const {
    const Row& row = state_->current();
    return row.known && row.id == id;
}

void StoredRowCheck::Remember(int32_t id, std::string image) { remember(Row{true, id, std::move(image)}); }

void StoredRowCheck::Forget() { remember(Row{}); }

void StoredRowCheck::remember(Row row) {
    // Outside a unit of work the row counts as stored at once, and any earlier pending row is
    // dropped.
    if (!UnitOfWork::IsOpen()) {
        state_->committed = std::move(row);
        state_->pending.reset();
        return;
    }
    // A row written inside a unit of work is what the database holds only once the unit
    // committed: after a rollback the record compares with the row it saw before.
    const bool waiting = state_->pending.has_value();
    state_->pending = std::move(row);
    // One callback per unit is enough: a later Remember in the same unit only replaces the pending
    // row that this callback will apply.
    if (waiting) return;
    UnitOfWork::AtEnd([weak = std::weak_ptr<State>(state_)](bool committed) {
        // The weak pointer lets the callback skip a record destroyed, or reassigned to a new
        // State, before the unit ended; it then does nothing.
        if (auto state = weak.lock()) {
            if (committed && state->pending) state->committed = std::move(*state->pending);
            state->pending.reset();
        }
    });
}

void StoredRowCheck::Save(const SQLExec& exec, int32_t id, const std::string& rowSQL, const Image& image,
                          const std::string& what, const std::function<void()>& write) {
    Save(exec, id, rowSQL, image, [&what] { return what; }, write);
}

void StoredRowCheck::Save(const SQLExec& exec, int32_t id, const std::string& rowSQL, const Image& image,
                          const std::function<std::string()>& what, const std::function<void()>& write) {
    // An unknown row or a different ID leaves no image to compare against, so the write goes ahead
    // unchecked.
    if (!Knows(id)) {
        write();
        return;
    }
    // The check, the write and the re-read share one unit of work, committed only after all three
    // succeeded.
    UnitOfWork uow;
    const std::optional<std::string> stored = storedImage(exec, rowSQL, image);
    if (!stored) throw DeletedByOtherError(what());
    if (*stored != state_->current().image) throw ChangedByOtherError(what());
    write();
    // Inside the open unit this only sets the pending image, which the unit's end callback makes
    // the compared image once the unit committed.
    AcceptStored(exec, id, rowSQL, image);
    uow.Commit();
}

void StoredRowCheck::AcceptStored(const SQLExec& exec, int32_t id, const std::string& rowSQL, const Image& image) {
    if (std::optional<std::string> stored = storedImage(exec, rowSQL, image))
        Remember(id, std::move(*stored));
    else
        Forget();
}
