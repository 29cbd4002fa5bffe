#include "database/procedures/RegionTrees.h"

#include "platform/basic/Strings.h"

namespace procedures::regions {

basic::Variant ParentOrNull(const basic::Variant& parent, const basic::Variant& region) {
    if (parent.isNull() || parent.isEmpty() || parent.isMissing() || parent.toLong() == 0) return basic::Variant::Null();
    if (!region.isNull() && !region.isEmpty() && parent.toLong() == region.toLong()) return basic::Variant::Null();
    return parent;
}

void DeleteRegion(Call& call, const Tree& tree) {
    const basic::Variant id = call["@" + tree.key];
    basic::Variant word = call.value("SELECT dbo." + tree.dependencies + "(?)", {id});
    int32_t bits = word.isNull() ? 0 : word.toLong();
    if ((bits | tree.allowed) != tree.allowed)
        basic::Raise(ado::provider::IntegrityViolation, ado::ProviderSource,
                     "The " + tree.table + " row cannot be deleted: other rows still depend on it (&H" +
                         basic::Hex(bits) + ").");
    basic::Variant parent = ParentOrNull(
        call.value("SELECT " + tree.parent + " FROM " + tree.table + " WHERE " + tree.key + " = ?", {id}), id);
    call.execute("UPDATE " + tree.table + " SET " + tree.parent + " = ? WHERE " + tree.parent + " = ? AND " + tree.key +
                     " <> ?",
                 {parent, id, id});
    for (const auto& owned : tree.owned) call.execute(owned, {id});
    auto deleted = call.execute("DELETE FROM " + tree.table + " WHERE " + tree.key + " = ?", {id});
    call.setRowsAffected(deleted.rowsAffected < 0 ? 0 : deleted.rowsAffected);
}

}  // namespace procedures::regions
