/*
 * Supplies BuilderRelationController with the data access for builder-to-retailer relations. A
 * fixed query lays out the retailer tree, and stored BuilderRetailerRegion rows become keys. Each
 * node's state is loaded, shown and written with its notes and allocation. A stored key names only
 * the retailer and its parent, so nodeKeyFor places it on the tree node whose longer key contains
 * it. Allocation edits are taken here, and asksApplyToAll answers true.
 */
#include "areas/relations/cfrmBuilderRetailRelation.h"

#include "areas/relations/RelationRules.h"
#include "data/SQLText.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/controls/TreeView.h"
#include "ui/TreeViewMaint.h"
#include "ui/clsCustomerRelation.h"

namespace {

// Every retailer in rows of seven four-field groups: the top-level retailer, two empty
// distributor groups, the second level, two more empty groups, the third level.
const char* const kRetailerTree =
    "SELECT  r.TopLevelRetailerRegionDesc, r.TopLevelParentID, 'R', r.Active, NULL AS R1_D1_Name, NULL AS R1_D1_ID, "
    "NULL AS R1_D1_Type, NULL AS R1_D1_Active, NULL AS R1_D2_Name, NULL AS R1_D2_ID, NULL AS R1_D2_Type, "
    "NULL AS R1_D2_Active, dbo.udf_ProperName(NULL, NULL, r.ParentRetailerRegionDesc, rp.RetailerStoreState, NULL), "
    "r.RetailerRegionParentID, 'R', r.Active, NULL AS R2_D1_Name, NULL AS R2_D1_ID, NULL AS R2_D1_Type, "
    "NULL AS R2_D1_Active, NULL AS R2_D2_Name, NULL AS R2_D2_ID, NULL AS R2_D2_Type, NULL AS R2_D2_Active, "
    "dbo.udf_ProperName(NULL, NULL, r.RetailerRegionDesc, rp.RetailerStoreState, NULL), r.RetailerRegionID, 'R', "
    "r.Active FROM Retailers_V AS r LEFT JOIN RetailerRegion AS rp ON rp.RetailerRegionID = r.RetailerRegionParentID "
    "Where r.TreeLevel = 3  Union SELECT r.TopLevelRetailerRegionDesc, r.TopLevelParentID, 'R', r.Active, "
    "NULL AS R1_D1_Name, NULL AS R1_D1_ID, NULL AS R1_D1_Type, NULL AS R1_D1_Active, NULL AS R1_D2_Name, "
    "NULL AS R1_D2_ID, NULL AS R1_D2_Type, NULL AS R1_D2_Active, "
    "dbo.udf_ProperName(NULL, NULL, r.RetailerRegionDesc, r.RetailerStoreState, r.RetailerStoreNo), "
    "r.RetailerRegionID, 'R', r.Active, NULL AS R2_D1_Name, NULL AS R2_D1_ID, NULL AS R2_D1_Type, "
    "NULL AS R2_D1_Active, NULL AS R2_D2_Name, NULL AS R2_D2_ID, NULL AS R2_D2_Type, NULL AS R2_D2_Active, NULL, "
    "NULL, NULL, NULL FROM Retailers_V AS r Where r.TreeLevel = 2  Union SELECT r.RetailerRegionDesc, "
    "r.RetailerRegionID, 'R', r.Active, NULL AS R1_D1_Name, NULL AS R1_D1_ID, NULL AS R1_D1_Type, "
    "NULL AS R1_D1_Active, NULL AS R1_D2_Name, NULL AS R1_D2_ID, NULL AS R1_D2_Type, NULL AS R1_D2_Active, NULL, "
    "NULL, NULL, NULL, NULL AS R2_D1_Name, NULL AS R2_D1_ID, NULL AS R2_D1_Type, NULL AS R2_D1_Active, "
    "NULL AS R2_D2_Name, NULL AS R2_D2_ID, NULL AS R2_D2_Type, NULL AS R2_D2_Active, NULL, NULL, NULL, NULL "
    "FROM Retailers_V AS r Where r.TreeLevel = 1  ORDER BY 1,2,6,4,5,9,7,8,12,10,11,15,13,14,18,16,17,21,19,20";

}  // namespace


// Each union branch is one tree level. Level-3 rows fill the top, second and third retailer
// groups; level-2 rows fill the first two; level-1 rows fill only the top. Every distributor group
// is NULL.
void cfrmBuilderRetailRelation::fillTree(controls::TreeView& tree) { fillFromQuery(tree, kRetailerTree); }

std::vector<std::string> cfrmBuilderRetailRelation::storedKeys() {
    // A key is "R<retailer>", followed by ".R<parent>" when there is a parent: retailer 30 under
    // 12 gives "R30.R12". With the LEFT JOIN, a retailer missing from Retailers_V has a null
    // parent and gets "R30" alone.
    return keysOf(
        basic::Replace("SELECT 'R' + CAST(brr.RetailerRegionID AS VARCHAR(50))  + CASE ISNULL(r.RetailerRegionParentID, 0) "
                       "WHEN 0 THEN '' ELSE '.' + 'R' + CAST(r.RetailerRegionParentID AS VARCHAR(50)) END AS [Key] "
                       "FROM dbo.BuilderRetailerRegion AS brr LEFT JOIN Retailers_V AS r on r.RetailerRegionID = "
                       "brr.RetailerRegionID WHERE brr.BuilderRegionID = @BuilderID ",
                       "@BuilderID", std::to_string(ownRegionID())));
}

// A store's node carries its whole ancestry, its stored key only the store and its parent.
std::string cfrmBuilderRetailRelation::nodeKeyFor(const controls::TreeView& tree, const std::string& storedKey) const {
    return nodeCarrying(tree, storedKey);
}

void cfrmBuilderRetailRelation::loadNodeRelation(clsCustomerRelation& state) {
    try {
        loadBuilderRetailerRow(state, ownRegionID(), state.RetailerRegionID(), true);
    } catch (...) { basic::Reraise(tag("LoadNodeRelation")); }
}

void cfrmBuilderRetailRelation::showState(const clsCustomerRelation& state) {
    frm_->txtNotes->setText(state.Notes());
    frm_->txtContractTerms->setText(state.Terms());
    // The allocation is shown in the same toString form that the update sends.
    frm_->txtAllocate->setText(state.Allocation().toString());
}

void cfrmBuilderRetailRelation::txtAllocateChange(controls::Node* n, basic::Currency dAllocation) {
    // A null node is ignored; otherwise the amount goes into the state that stateFor returns for
    // the node.
    if (n) stateFor(n)->setAllocation(dAllocation);
}

StoredRowCheck::Image cfrmBuilderRetailRelation::updatedColumns() const {
    // The image covers the two columns that updateRelation writes.
    return [](ado::Recordset& row) { return StoredRowCheck::ColumnsImage(row, {"BuilderRetailerNotes", "AllocatePercent"}); };
}

void cfrmBuilderRetailRelation::deleteRelation(const clsCustomerRelation& state) {
    // The distributor ID is passed twice. With 0, the second test is true, so every row for this
    // builder and retailer is deleted, whatever its distributor. With 7, only the row for
    // distributor 7 is deleted.
    send("DELETE FROM BuilderRetailerRegion WHERE BuilderRegionID = ? AND RetailerRegionID = ? AND "
         "(ISNULL(DistributorRegionID, 0) = ? OR ? = 0)",
         {number(ownRegionID()), number(state.RetailerRegionID()), number(state.DistributorRegionID()),
          number(state.DistributorRegionID())});
}

void cfrmBuilderRetailRelation::insertRelation(const clsCustomerRelation& state) {
    // A zero allocation is passed as the text "Null" and any other amount in its toString form.
    // The update always uses toString.
    send("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID, "
         "BuilderRetailerNotes, AllocatePercent) VALUES (?, ?, ?, ?, ?)",
         {number(ownRegionID()), number(state.RetailerRegionID()), number(state.DistributorRegionID(), true),
          textOrNull(state.Notes()),
          state.Allocation() == basic::Currency() ? std::string("Null") : state.Allocation().toString()});
}

void cfrmBuilderRetailRelation::updateRelation(const clsCustomerRelation& state) {
    // Exactly one distributor value is matched, with null counting as 0, whereas the delete with 0
    // reaches every distributor.
    send("UPDATE BuilderRetailerRegion SET BuilderRetailerNotes = ?, AllocatePercent = ? WHERE BuilderRegionID = ? AND "
         "RetailerRegionID = ? AND ISNULL(DistributorRegionID, 0) = ?",
         {textOrNull(state.Notes()), state.Allocation().toString(), number(ownRegionID()),
          number(state.RetailerRegionID()), number(state.DistributorRegionID())});
}
