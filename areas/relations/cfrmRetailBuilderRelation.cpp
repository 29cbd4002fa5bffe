/*
 * Relates one retailer region, ownRegionID(), to builder regions through rows of
 * BuilderRetailerRegion, filling in the hooks a RetailerRelationController calls. The tree comes
 * from a stored procedure. The ticked keys come from a query. Each hook then deletes, inserts or
 * updates the row of the pair the state names, keeping notes besides the IDs.
 */
#include "areas/relations/cfrmRetailBuilderRelation.h"

#include "data/SQLText.h"
#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "ui/clsCustomerRelation.h"

// Every builder region as a root, the retailer's distributors below each.
void cfrmRetailBuilderRelation::fillTree(controls::TreeView& tree) {
    fillFromProcedure(tree, "TreeBuilderRetailerDistributor", {{"@BuilderRegionID", 0}, {"@RetailerRegionID", ownRegionID()}});
}

// Each key is "B" and the builder ID: builder 12 gives "B12". Replace puts the retailer ID into
// the SQL as text, not as a parameter.
std::vector<std::string> cfrmRetailBuilderRelation::storedKeys() {
    return keysOf(
        basic::Replace("SELECT 'B' + CAST(brr.BuilderRegionID AS VARCHAR(50)) AS [Key] "
                       "FROM dbo.BuilderRetailerRegion AS brr WHERE brr.RetailerRegionID = @RetailerID ",
                       "@RetailerID", std::to_string(ownRegionID())));
}

void cfrmRetailBuilderRelation::loadNodeRelation(clsCustomerRelation& state) {
    try {
        loadBuilderRetailerRow(state, state.BuilderRegionID(), ownRegionID(), true);
    } catch (...) { basic::Reraise(tag("LoadNodeRelation")); }
}

void cfrmRetailBuilderRelation::showState(const clsCustomerRelation& state) {
    frm_->txtNotes->setText(state.Notes());
    frm_->txtContractTerms->setText(state.Terms());
}

void cfrmRetailBuilderRelation::deleteRelation(const clsCustomerRelation& state) {
    // A state with distributor 0 deletes every row of the builder and retailer, whatever their
    // distributor. A state with distributor 7 deletes only the row whose distributor is 7.
    send("DELETE FROM BuilderRetailerRegion WHERE BuilderRegionID = ? AND RetailerRegionID = ? "
         "AND (ISNULL(DistributorRegionID, 0) = ? OR ? = 0)",
         {number(state.BuilderRegionID()), number(ownRegionID()), number(state.DistributorRegionID()),
          number(state.DistributorRegionID())});
}

void cfrmRetailBuilderRelation::insertRelation(const clsCustomerRelation& state) {
    send("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID, "
         "BuilderRetailerNotes) VALUES (?, ?, ?, ?)",
         {number(state.BuilderRegionID()), number(ownRegionID()), number(state.DistributorRegionID(), true),
          textOrNull(state.Notes())});
}

void cfrmRetailBuilderRelation::updateRelation(const clsCustomerRelation& state) {
    // Only the notes change. A stored null distributor is matched as 0, so a state with
    // distributor 0 updates the row stored with none.
    send("UPDATE BuilderRetailerRegion SET BuilderRetailerNotes = ? WHERE BuilderRegionID = ? AND "
         "RetailerRegionID = ? AND ISNULL(DistributorRegionID, 0) = ?",
         {textOrNull(state.Notes()), number(state.BuilderRegionID()), number(ownRegionID()),
          number(state.DistributorRegionID())});
}
