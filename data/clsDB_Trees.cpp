// The gateway's customer tree readers: retailers, distributors and builders, their pre-order
// traversals and the flat ID lists of a subtree.
#include "data/FirstRow.h"
#include "data/clsDB.h"

#include "platform/basic/Strings.h"

#include <array>
#include <functional>
#include <map>
#include <set>

namespace {

// The attribute filter every generation of a tree carries: -1 none; with bit 0x10000, which
// is no stored attribute, the other bits and not inactive (4096); otherwise every bit given.
std::string treeAttributeFilter(int32_t attributeMask) {
    // An attribute mask of -1 gives no text at all, so each query's WHERE runs straight into the
    // root or parent condition that follows it.
    if (attributeMask == -1) return "";
    // Bit 0x10000 only switches on the inactive test below and is removed from the bits a row must
    // carry, so 0x10002 asks for bit 2.
    const std::string wanted = std::to_string(attributeMask & ~0x10000);
    // A row passes when it has every wanted bit, and a mask of 0 gives "& 0) = 0", which any row
    // passes. The text ends in AND, so the caller must put a condition after it.
    std::string filter = " (ISNULL(Attributes, 0) & " + wanted + ") = " + wanted + " AND ";
    // Example: with 0x10002 a second test is added, so a row with bits 2 and 4096 both set is left
    // out.
    if (attributeMask & 0x10000) filter += "(ISNULL(Attributes, 0) & 4096) = 0 AND ";
    return filter;
}

// The IDs of a traversal in pre-order, joined by ", "; empty when it holds no node.
std::string flatTreeIDs(const TreeTraversal& traversal) {
    std::string text;
    if (!traversal) return text;
    for (const auto& node : *traversal) {
        // A null node ends the list, so any nodes after it are left out; nodes 5, 9 and 12 give
        // "5, 9, 12".
        if (!node) break;
        text += (text.empty() ? "" : ", ") + std::to_string(node->ID());
    }
    return text;
}

// Runs a clsDBTreePreorder over a prepared tree, naming the key, parent key and display columns of
// its rows; the tree builders below supply the tree.
TreeTraversal preorderOf(clsDBTree& tree, const char* key, const char* parent, const char* value) {
    clsDBTreePreorder flattener;
    flattener.setKeyFieldName(key);
    flattener.setParentKeyFieldName(parent);
    flattener.setValueFieldName(value);
    return flattener.Execute(tree);
}

}  // namespace

// Prepares a clsDBTree for the retailer regions. Roots come from the base queries and each later
// generation from the recur and field queries, whose text ends in "RetailerRegionParentID IN ", so
// the parent IDs must follow it. The attribute filter and state test are part of every query.
std::shared_ptr<clsDBTree> clsDB::GetRetailerRegionTree(int32_t rootID, int32_t attributeMask, bool shortNames,
                                                        const std::string& stateCode) {
    // The getter writes before it reads, because the UPDATE below changes stored rows on every
    // call. Any failure goes to basic::Reraise with this method's tag.
    try {
        // A row that is its own parent would come back in every generation.
        simple("UPDATE RetailerRegion SET RetailerRegionParentID = NULL "
               "WHERE RetailerRegionParentID = RetailerRegionID AND RetailerRegionParentID IS NOT NULL");

        // The state code is a literal like any other text, so it cannot change the statement.
        const std::string stateTest =
            stateCode.empty() ? std::string() : "RetailerStoreState = " + util_.SQLFormatChar(basic::Variant(stateCode), false);
        // The state test needs AND before it where it follows the root condition and AND after it
        // where it comes before the parent test, which is why there are two forms. An empty code
        // gives neither form.
        const std::string stateCondition = stateTest.empty() ? std::string() : " AND " + stateTest + " ";
        const std::string deepStateCondition = stateTest.empty() ? std::string() : " " + stateTest + " AND ";

        const std::string filter = treeAttributeFilter(attributeMask);

        auto tree = std::make_shared<clsDBTree>();
        tree->setConnectString(dbExec_->ConnectString());

        std::string root = " (RetailerRegionParentID IS NULL OR ISNULL(RetailerRegionParentID, 0) = RetailerRegionID) ";
        // A root has no parent or names itself. With rootID 7 the text gains "and RetailerRegionID
        // = 7", so if region 7 has a parent, there are no roots at all.
        if (rootID >= 1) root += "and RetailerRegionID = " + std::to_string(rootID);

        tree->setBaseQuery(" SELECT DISTINCT RetailerRegionID FROM RetailerRegion WHERE" + filter + root + stateCondition);
        tree->setBaseFieldQuery(" SELECT RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE" +
                                filter + root + stateCondition);
        // (Attributes & 0x4) is 0 or 4, so at each level rows without bit 0x4 come before rows
        // with it, and each group is sorted by description. The same order serves roots and
        // children.
        const std::string order = " ORDER BY (ISNULL(Attributes, 0) & 0x4), RetailerRegionDesc";
        tree->setBaseOrderBy(order);
        tree->setFieldOrderBy(order);
        tree->setRecurQuery(" SELECT DISTINCT RetailerRegionID FROM RetailerRegion WHERE" + filter + deepStateCondition +
                            " RetailerRegionParentID IN ");
        // Short names are the bare description, with DivisionID as a fourth column. Long names add
        // the state and store number to rows with bit 0x4: "Main", "TX" and "12" give "Main, TX
        // #12", and an empty state gives "Main #12".
        if (shortNames) {
            tree->setFieldQuery(" SELECT RetailerRegionID, RetailerRegionDesc, RetailerRegionParentID, DivisionID "
                                "FROM RetailerRegion WHERE" + filter + deepStateCondition + " RetailerRegionParentID IN ");
        } else {
            tree->setFieldQuery(
                " SELECT RetailerRegionID, CASE WHEN (ISNULL(Attributes, 0) & 0x4) = 0x4 THEN RetailerRegionDesc + "
                "(CASE WHEN ISNULL(RetailerStoreState, '') = '' THEN '' ELSE ', ' + RetailerStoreState END) + "
                "(CASE WHEN ISNULL(RetailerStoreNo, '') = '' THEN '' ELSE ' #' + RetailerStoreNo END) "
                "ELSE RetailerRegionDesc END  AS RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE" +
                filter + deepStateCondition + " RetailerRegionParentID IN ");
        }
        tree->setGeneration(0);
        return tree;
    } catch (...) { basic::Reraise("[clsDB.GetRetailerRegionTree]"); }
}

// The plain retailer tree with no attribute filter, short names and no state test, reordered by
// state, description and store number at every level.
std::shared_ptr<clsDBTree> clsDB::GetRetailerRegionTree_OrderByState(int32_t rootID) {
    try {
        auto tree = GetRetailerRegionTree(rootID, -1, true, "");
        const std::string order = " ORDER BY RetailerStoreState, RetailerRegionDesc, RetailerStoreNo";
        tree->setBaseOrderBy(order);
        tree->setFieldOrderBy(order);
        return tree;
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionTree_OrderByState]"); }
}

// Only the by-state path uses short names, so its descriptions lack the ", state #store" suffix
// that the other path adds to rows with bit 0x4.
TreeTraversal clsDB::GetRetailerRegionTreePreorderTraversal(bool sortByState, int32_t rootID) {
    try {
        auto tree = sortByState ? GetRetailerRegionTree_OrderByState(rootID) : GetRetailerRegionTree(rootID, -1, false, "");
        return preorderOf(*tree, "RetailerRegionID", "RetailerRegionParentID", "RetailerRegionDesc");
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionTreePreorderTraversal]"); }
}

// Uses no attribute filter and long names. Unlike the builder list, an empty result is returned as
// it is, with no error raised.
std::string clsDB::GetRetailerRegionTree_FlatString(int32_t rootID) {
    try {
        return flatTreeIDs(GetRetailerRegionTreePreorderTraversal(false, rootID));
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionTree_FlatString]"); }
}

// The retailer tree's shape applied to distributors, with no state test; a rootID above 0 picks
// one top-level distributor.
std::shared_ptr<clsDBTree> clsDB::GetDistributorTree(int32_t rootID, int32_t attributeMask) {
    try {
        // A row that is its own parent would come back in every generation.
        simple("UPDATE DistributorRegion SET DistributorRegionParentID = NULL "
               "WHERE DistributorRegionParentID = DistributorRegionID AND DistributorRegionParentID IS NOT NULL");
        const std::string filter = treeAttributeFilter(attributeMask);
        const std::string isRoot =
            " (DistributorRegionParentID IS NULL OR ISNULL(DistributorRegionParentID, 0) = DistributorRegionID) ";
        const std::string root = rootID > 0 ? isRoot + "and DistributorRegionID = " + std::to_string(rootID) : isRoot;

        auto tree = std::make_shared<clsDBTree>();
        tree->setConnectString(dbExec_->ConnectString());
        tree->setBaseQuery(" SELECT DISTINCT DistributorRegionID FROM DistributorRegion WHERE" + filter + root);
        // The two base field texts differ only in spacing and select the same rows.
        if (rootID > 0)
            tree->setBaseFieldQuery(" SELECT DistributorRegionID, DistributorRegionName, DistributorRegionParentID "
                                    "FROM DistributorRegion WHERE" + filter + " " + root);
        else
            tree->setBaseFieldQuery(" SELECT DistributorRegionID, DistributorRegionName, DistributorRegionParentID "
                                    "FROM DistributorRegion  WHERE" + filter + root);
        tree->setBaseOrderBy(" ORDER BY DistributorRegionName");
        // Children face the same attribute filter as roots.
        tree->setRecurQuery(" SELECT DISTINCT DistributorRegionID FROM DistributorRegion WHERE" + filter +
                            " DistributorRegionParentID IN ");
        // Branches show their location and state after the name.
        tree->setFieldQuery(" SELECT DistributorRegionID, RTRIM(RTRIM(DistributorRegionName + ' ' + "
                            "ISNULL(DistributorRegionLocation, '')) + ', ' + ISNULL(DistributorRegionState, '')) "
                            "AS DistributorRegionName, DistributorRegionParentID FROM DistributorRegion WHERE" +
                            filter + " DistributorRegionParentID IN ");
        // Only children get the composed name: "Acme", "Dallas" and "TX" give "Acme Dallas, TX".
        // With no location and no state, the inner RTRIM leaves "Acme" and the outer one "Acme,".
        // Roots keep the plain name.
        tree->setFieldOrderBy(" ORDER BY DistributorRegionName");
        tree->setGeneration(0);
        return tree;
    } catch (...) { basic::Reraise("[clsDB_GetDistributorTree]"); }
}

// The distributor tree's shape applied to builders, with the plain name at every level; one field
// list serves both roots and children.
std::shared_ptr<clsDBTree> clsDB::GetBuilderTree(int32_t rootID, int32_t attributeMask) {
    try {
        // Clears self-parent links first, as the other two trees do, since such a row would match
        // both the root test and its own parent test.
        simple("UPDATE BuilderRegion SET BuilderRegionParentID = NULL "
               "WHERE BuilderRegionParentID = BuilderRegionID AND BuilderRegionParentID IS NOT NULL");
        const std::string filter = treeAttributeFilter(attributeMask);
        const std::string isRoot = " (BuilderRegionParentID IS NULL OR ISNULL(BuilderRegionParentID, 0) = BuilderRegionID) ";
        const std::string root = rootID > 0 ? isRoot + "and BuilderRegionID = " + std::to_string(rootID) : isRoot;
        const std::string fields = " SELECT BuilderRegionID, BuilderRegionName, BuilderRegionParentID FROM BuilderRegion WHERE";

        auto tree = std::make_shared<clsDBTree>();
        tree->setConnectString(dbExec_->ConnectString());
        tree->setBaseQuery(" SELECT DISTINCT BuilderRegionID FROM BuilderRegion WHERE" + filter + root);
        tree->setBaseFieldQuery(fields + filter + root);
        tree->setBaseOrderBy(" ORDER BY BuilderRegionName");
        tree->setRecurQuery(" SELECT DISTINCT BuilderRegionID FROM BuilderRegion WHERE" + filter + " BuilderRegionParentID IN ");
        tree->setFieldQuery(fields + filter + " BuilderRegionParentID IN ");
        tree->setFieldOrderBy(" ORDER BY BuilderRegionName");
        tree->setGeneration(0);
        return tree;
    } catch (...) { basic::Reraise("[clsDB_GetBuilderTree]"); }
}

TreeTraversal clsDB::GetDistributorTreePreorderTraversal(int32_t rootID) {
    try {
        return preorderOf(*GetDistributorTree(rootID, -1), "DistributorRegionID", "DistributorRegionParentID",
                          "DistributorRegionName");
    } catch (...) { basic::Reraise("[clsDB_GetDistributorTreePreorderTraversal]"); }
}

TreeTraversal clsDB::GetBuilderTreePreorderTraversal(int32_t rootID) {
    try {
        return preorderOf(*GetBuilderTree(rootID, -1), "BuilderRegionID", "BuilderRegionParentID", "BuilderRegionName");
    } catch (...) { basic::Reraise("[clsDB_GetBuilderTreePreorderTraversal]"); }
}

std::string clsDB::GetBuilderTree_FlatString(int32_t rootID) {
    try {
        // The callers put the list between "IN (" and ")": an empty one would be no SQL.
        std::string ids = flatTreeIDs(GetBuilderTreePreorderTraversal(rootID));
        // The list is empty when no root matched. A rootID of 7 gives "Builder region 7 is not a
        // top-level builder.", and a rootID of 0 or less gives the other message.
        if (ids.empty())
            clsdb_detail::raiseGuard("GetBuilderTree_FlatString",
                                     rootID > 0 ? "Builder region " + std::to_string(rootID) + " is not a top-level builder."
                                                : std::string("There is no builder."));
        return ids;
    } catch (...) { basic::Reraise("[clsDB_GetBuilderTree_FlatString]"); }
}

// Unlike the tree builders, any region can start the walk, not only a root, and no attribute
// filter applies. The IDs come in pre-order, with each parent's children ordered by name and then
// ID, as the rows are read.
std::vector<int32_t> clsDB::GetRegionSubtree(const std::string& regionTypeCode, int32_t regionID) {
    try {
        static const std::map<std::string, std::array<const char*, 4>> trees{
            {"R", {"RetailerRegion", "RetailerRegionID", "RetailerRegionParentID", "RetailerRegionDesc"}},
            {"D", {"DistributorRegion", "DistributorRegionID", "DistributorRegionParentID", "DistributorRegionName"}},
            {"B", {"BuilderRegion", "BuilderRegionID", "BuilderRegionParentID", "BuilderRegionName"}}};
        const auto tree = trees.find(regionTypeCode);
        // Only the codes R, D and B are known; any other code raises an error before a query is
        // sent.
        if (tree == trees.end())
            clsdb_detail::raiseGuard("GetRegionSubtree", "Region type code '" + regionTypeCode + "' is not R, D or B.");
        const auto& [table, key, parent, name] = tree->second;
        // One read of the whole table and a walk in memory: a tree of ten thousand regions is
        // one statement instead of one per generation.
        std::map<int32_t, std::vector<int32_t>> children;
        bool found = false;
        clsdb_detail::forEachRow(
            simple(std::string("SELECT ") + key + ", " + parent + " FROM " + table + " ORDER BY " + name + ", " + key),
            [&](ado::Recordset& row) {
                // Columns are read by position: 0 is the key and 1 the parent, as the SELECT lists
                // them.
                const int32_t id = static_cast<int32_t>(row.Fields(basic::Variant(int32_t{0})).Value().toLong());
                const basic::Variant up = row.Fields(basic::Variant(int32_t{1})).Value();
                if (id == regionID) found = true;
                // Roots (Null parent) and self-parents are nobody's child; every other row joins
                // its parent's list in read order.
                if (!up.isNull() && up.toLong() != id) children[static_cast<int32_t>(up.toLong())].push_back(id);
            });
        std::vector<int32_t> ids;
        // An ID that is not in the table gives an empty list, not an error.
        if (!found) return ids;
        std::set<int32_t> seen;
        // Example: region 1 with children 3 "Alpha" and 2 "Beta", and 5 under 3, gives [1, 3, 5,
        // 2]. If 4 and 6 name each other as parent, walking from 4 visits 6 and stops when it
        // reaches 4 again.
        std::function<void(int32_t)> walk = [&](int32_t id) {
            if (!seen.insert(id).second) return;   // parent links that loop
            ids.push_back(id);
            if (auto it = children.find(id); it != children.end())
                for (int32_t child : it->second) walk(child);
        };
        walk(regionID);
        return ids;
    } catch (...) { basic::Reraise("[clsDB_GetRegionSubtree]"); }
}
