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

std::string StoredRowCheck::ColumnsImage(ado::Recordset& rs, std::initializer_list<const char*> columns) {
    std::string image;
    for (const char* column : columns) {
        const basic::Variant value = rs.Fields(basic::Variant(column)).Value();
        image += column;
        image += value.isNull() ? std::string("\x01") : "=" + basic::CStr(value);
        image += '\n';
    }
    return image;
}

void StoredRowCheck::Remember(int32_t id, std::string image) {
    known_ = true;
    id_ = id;
    image_ = std::move(image);
}

void StoredRowCheck::Forget() {
    known_ = false;
    id_ = 0;
    image_.clear();
}

void StoredRowCheck::Save(const SQLExec& exec, int32_t id, const std::string& rowSQL, const Image& image,
                          const std::string& what, const std::function<void()>& write) {
    if (!Knows(id)) {
        write();
        return;
    }
    UnitOfWork uow;
    const std::optional<std::string> stored = storedImage(exec, rowSQL, image);
    if (!stored) basic::Raise(kRecordDeletedByOther, kCheckSource, what + " was deleted by another user since you opened it.");
    if (*stored != image_)
        basic::Raise(kRecordChangedByOther, kCheckSource, what + " was changed by another user since you opened it.");
    write();
    AcceptStored(exec, id, rowSQL, image);
    uow.Commit();
}

void StoredRowCheck::AcceptStored(const SQLExec& exec, int32_t id, const std::string& rowSQL, const Image& image) {
    if (std::optional<std::string> stored = storedImage(exec, rowSQL, image))
        Remember(id, std::move(*stored));
    else
        Forget();
}
