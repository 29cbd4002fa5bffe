/*
 * Reads and changes the parent links of region trees, where each row names its parent in one
 * column of its own table. A Tree names the table, its key and parent columns, and for deletion a
 * database function that reports dependencies as bits, the bits allowed, and statements that
 * remove owned rows. SubtreeList gathers a region and everything below it as a comma-separated ID
 * text. MoveRegion uses that text to refuse a parent inside the region's own subtree. DeleteRegion
 * checks dependencies, hands the region's children to its parent, removes owned rows and then the
 * region.
 */
#include "database/procedures/RegionTrees.h"

#include <set>

#include "platform/basic/Strings.h"

namespace procedures::regions {

// A missing, empty or zero parent, or a parent equal to the region itself, becomes Null, so the
// region is a root; parent 5 for region 5 gives Null.
basic::Variant ParentOrNull(const basic::Variant& parent, const basic::Variant& region) {
    if (parent.isNull() || parent.isEmpty() || parent.isMissing() || parent.toLong() == 0) return basic::Variant::Null();
    if (!region.isNull() && !region.isEmpty() && parent.toLong() == region.toLong()) return basic::Variant::Null();
    return parent;
}

// Each pass fetches the children of the last generation with one IN query. The seen set drops IDs
// already listed, so a cycle in the stored links ends the loop. For root 3 with children 4 and 7,
// where 7 has child 9, the result is 3, then 4 and 7, then 9.
std::string SubtreeList(Call& call, const Tree& tree, const basic::Variant& rootID) {
    if (rootID.isNull() || rootID.isEmpty() || rootID.isMissing()) return "";
    const int32_t root = rootID.toLong();
    std::set<int32_t> seen{root};
    std::string all = std::to_string(root);
    std::string generation = all;
    while (!generation.empty()) {
        ado::Outcome children =
            call.execute("SELECT " + tree.key + " FROM " + tree.table + " WHERE " + tree.parent + " IN (" + generation + ")");
        generation.clear();
        if (children.results.empty()) break;
        for (const auto& row : children.results.front().rows) {
            const int32_t id = row.at(0).toLong();
            if (!seen.insert(id).second) continue;
            generation += (generation.empty() ? "" : ",") + std::to_string(id);
            all += "," + std::to_string(id);
        }
    }
    return all;
}

const Tree& RetailerRegionTree() {
    // Built once, on first use.
    static const Tree retailers{"RetailerRegion", "RetailerRegionID", "RetailerRegionParentID", "", 0, {}};
    return retailers;
}

const Tree& BuilderRegionTree() {
    static const Tree builders{"BuilderRegion", "BuilderRegionID", "BuilderRegionParentID", "", 0, {}};
    return builders;
}

std::string RetailerSubtreeList(Call& call, const basic::Variant& rootID) {
    return SubtreeList(call, RetailerRegionTree(), rootID);
}

std::string BuilderSubtreeList(Call& call, const basic::Variant& rootID) {
    return SubtreeList(call, BuilderRegionTree(), rootID);
}

void MoveRegion(Call& call, const Tree& tree, const basic::Variant& regionID, const basic::Variant& parentID) {
    auto exists = [&](const basic::Variant& id) {
        return !call.value("SELECT " + tree.key + " FROM " + tree.table + " WHERE " + tree.key + " = ?", {id}).isNull();
    };
    auto refuse = [&](const std::string& why) {
        basic::Raise(ado::provider::IntegrityViolation, ado::ProviderSource, "The " + tree.table + " row cannot move: " + why);
    };
    if (regionID.isNull() || !exists(regionID)) refuse("region " + basic::CStr(regionID) + " does not exist.");
    const basic::Variant parent = ParentOrNull(parentID, regionID);
    if (!parent.isNull()) {
        if (!exists(parent)) refuse("its new parent " + basic::CStr(parent) + " does not exist.");
        // The parent must not lie in the region's own subtree.
        const std::string below = "," + SubtreeList(call, tree, regionID) + ",";
        if (below.find("," + std::to_string(parent.toLong()) + ",") != std::string::npos)
            refuse("its new parent " + basic::CStr(parent) + " lies below it.");
    }
    call.execute("UPDATE " + tree.table + " SET " + tree.parent + " = ? WHERE " + tree.key + " = ?", {parent, regionID});
}

void DeleteRegion(Call& call, const Tree& tree) {
    const basic::Variant id = call["@" + tree.key];
    basic::Variant word = call.value("SELECT dbo." + tree.dependencies + "(?)", {id});
    int32_t bits = word.isNull() ? 0 : word.toLong();
    // Any bit outside the allowed set refuses the delete: allowed 0x3 with bits 0x4 gives 0x7,
    // which differs from 0x3. A Null result counts as no dependencies.
    if ((bits | tree.allowed) != tree.allowed)
        basic::Raise(ado::provider::IntegrityViolation, ado::ProviderSource,
                     "The " + tree.table + " row cannot be deleted: other rows still depend on it (&H" +
                         basic::Hex(bits) + ").");
    basic::Variant parent = ParentOrNull(
        call.value("SELECT " + tree.parent + " FROM " + tree.table + " WHERE " + tree.key + " = ?", {id}), id);
    // The children take the deleted region's parent, or Null if it was a root. The key test leaves
    // out a row that names itself.
    call.execute("UPDATE " + tree.table + " SET " + tree.parent + " = ? WHERE " + tree.parent + " = ? AND " + tree.key +
                     " <> ?",
                 {parent, id, id});
    // Each owned statement runs before the region's own delete, bound to the region ID alone.
    for (const auto& owned : tree.owned) call.execute(owned, {id});
    auto deleted = call.execute("DELETE FROM " + tree.table + " WHERE " + tree.key + " = ?", {id});
    call.setRowsAffected(deleted.rowsAffected < 0 ? 0 : deleted.rowsAffected);
}

}  // namespace procedures::regions
