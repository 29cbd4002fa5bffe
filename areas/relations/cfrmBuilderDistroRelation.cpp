/*
 * Supplies BuilderRelationController with the data access for builder-to-distributor relations.
 * The tree comes from the RetailDistroTreeSub procedure, and the stored rows become node keys.
 * Each state change becomes a delete, insert or update of one BuilderRetailerRegion row, keyed by
 * builder, retailer and distributor. Only notes are edited and shown here.
 */
#include "areas/relations/cfrmBuilderDistroRelation.h"

#include "data/SQLText.h"
#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "ui/clsCustomerRelation.h"

// Every top-level retailer with the distributors related to it below.
void cfrmBuilderDistroRelation::fillTree(controls::TreeView& tree) {
    fillFromProcedure(tree, "RetailDistroTreeSub", {{"@RetailerRegionID", 0}, {"@BuilderRegionID", ownRegionID()}});
}

std::vector<std::string> cfrmBuilderDistroRelation::storedKeys() {
    // Keys follow the tree's form: "D7.R12" for distributor 7 and retailer 12, and "R12" alone
    // when the distributor is null or 0. The builder ID is written into the SQL text by Replace,
    // not bound as a parameter.
    return keysOf(
        basic::Replace("SELECT CASE WHEN ISNULL(brr.DistributorRegionID, 0) = 0 THEN '' ELSE 'D' + "
                       "CAST(brr.DistributorRegionID AS VARCHAR(50)) + '.' END  + 'R' + "
                       "CAST(brr.RetailerRegionID AS VARCHAR(50)) AS [Key] FROM dbo.BuilderRetailerRegion AS brr "
                       "WHERE brr.BuilderRegionID = @BuilderID ",
                       "@BuilderID", std::to_string(ownRegionID())));
}

void cfrmBuilderDistroRelation::loadNodeRelation(clsCustomerRelation& state) {
    try {
        // This window passes false as the last argument, where the retail window passes true.
        loadBuilderRetailerRow(state, ownRegionID(), state.RetailerRegionID(), false);
    } catch (...) { basic::Reraise(tag("LoadNodeRelation")); }
}

void cfrmBuilderDistroRelation::showState(const clsCustomerRelation& state) { frm_->txtNotes->setText(state.Notes()); }

void cfrmBuilderDistroRelation::deleteRelation(const clsCustomerRelation& state) {
    // ISNULL(..., 0) lets a state with distributor 0 match a row stored with a null distributor.
    send("DELETE FROM BuilderRetailerRegion WHERE BuilderRegionID = ? AND RetailerRegionID = ? "
         "AND ISNULL(DistributorRegionID, 0) = ?",
         {number(ownRegionID()), number(state.RetailerRegionID()), number(state.DistributorRegionID())});
}

void cfrmBuilderDistroRelation::insertRelation(const clsCustomerRelation& state) {
    // The distributor ID is built with number's second argument set, unlike in the delete and
    // update.
    send("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID, "
         "BuilderRetailerNotes) VALUES (?, ?, ?, ?)",
         {number(ownRegionID()), number(state.RetailerRegionID()), number(state.DistributorRegionID(), true),
          textOrNull(state.Notes())});
}

void cfrmBuilderDistroRelation::updateRelation(const clsCustomerRelation& state) {
    // Only the notes change. The row is matched the same way as in the delete, with a null
    // distributor counting as 0.
    send("UPDATE BuilderRetailerRegion SET BuilderRetailerNotes = ? WHERE BuilderRegionID = ? AND "
         "RetailerRegionID = ? AND ISNULL(DistributorRegionID, 0) = ?",
         {textOrNull(state.Notes()), number(ownRegionID()), number(state.RetailerRegionID()),
          number(state.DistributorRegionID())});
}
