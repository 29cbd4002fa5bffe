#pragma once
// What the procedures of the three region trees (retailer, builder, distributor) share: the
// parent a root is stored with, and the delete that keeps the tree whole.
#include <string>
#include <vector>

#include "database/procedures/Procedures.h"

namespace procedures::regions {

// A parent given as 0, as nothing or as the region itself is stored as NULL: a root.
basic::Variant ParentOrNull(const basic::Variant& parent, const basic::Variant& region = basic::Variant::Null());

struct Tree {
    std::string table;              // "RetailerRegion"
    std::string key;                // "RetailerRegionID"
    std::string parent;             // "RetailerRegionParentID"
    std::string dependencies;       // "udf_RetailerRegionDependencies"
    int32_t allowed;                // the dependency bits the delete takes care of
    std::vector<std::string> owned; // deletes of the rows the allowed bits stand for; '?' is the region
};

// The region and every region below it in its tree (`tree.table`, `tree.key`, `tree.parent`),
// generation by generation, as decimal IDs joined by "," for an IN list; a region reached twice
// (parent links that loop) is taken once. Empty for a Null root.
std::string SubtreeList(Call& call, const Tree& tree, const basic::Variant& rootID);
// The shapes of the retailer and builder trees (no dependency word), for the walks and moves.
const Tree& RetailerRegionTree();
const Tree& BuilderRegionTree();
std::string RetailerSubtreeList(Call& call, const basic::Variant& rootID);
std::string BuilderSubtreeList(Call& call, const basic::Variant& rootID);

// Gives the region a new parent (0, Null or the region itself: none), its subtree moving with
// it. Raises, changing nothing, for a region or parent that does not exist and for a parent
// that lies below the region, whose loop no root would reach.
void MoveRegion(Call& call, const Tree& tree, const basic::Variant& regionID, const basic::Variant& parentID);

// Refuses while rows outside the allowed bits depend on the region; otherwise hangs its children
// under its own parent (roots when it has none), deletes the rows it owns and then the region,
// and reports the region rows deleted.
void DeleteRegion(Call& call, const Tree& tree);

}  // namespace procedures::regions
