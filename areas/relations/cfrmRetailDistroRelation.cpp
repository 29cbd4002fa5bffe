/*
 * Relates one retailer region to distributor regions through DistributorRetailerRegion rows.
 * SaveRelationship writes every change itself instead of going through the delete and insert
 * hooks. Loading a node copies its row's notes, terms and allocation into the state. The save
 * sorts each state by its save action, may turn one removal and one addition into a move, and asks
 * when the sales cannot be reallocated. It then runs the writes in one unit of work under
 * saveCheckingOthers. A row with bit 0x1000 set in Attributes counts as absent and is shown again
 * rather than stored twice.
 */
#include "areas/relations/cfrmRetailDistroRelation.h"

#include "areas/relations/RelationRules.h"
#include "data/DefinedSizes.h"
#include "data/SQLText.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsDistributorRetailerRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "ui/clsCustomerRelation.h"

// Every distributor with its branches.
void cfrmRetailDistroRelation::fillTree(controls::TreeView& tree) {
    fillFromProcedure(tree, "DistroRetailTreeSub", {{"@RetailerRegionID", ownRegionID()}});
}

// One key per stored distributor that is not hidden (bit 0x1000 of the relation's Attributes):
// "D" and the ID, with "." "D" and the parent's ID for a branch.
std::vector<std::string> cfrmRetailDistroRelation::storedKeys() {
    // The first SELECT gives the roots and the second the branches: distributor 30 under parent 5
    // gives "D30.D5". The LEFT JOIN keeps a stored distributor missing from Distributors_V, whose
    // parent then reads as null, so it is keyed as a root.
    return keysOf(
        basic::Replace("SELECT 'D' + CAST(brr.DistributorRegionID AS VARCHAR(50)) AS [Key] "
                       "FROM dbo.DistributorRetailerRegion AS brr "
                       "LEFT JOIN Distributors_V AS d ON d.DistributorRegionID = brr.DistributorRegionID "
                       "WHERE brr.RetailerRegionID = @RetailerID "
                       "  AND d.DistributorRegionParentID IS NULL AND (ISNULL(brr.Attributes, 0) & 0x1000) = 0 "
                       "UNION "
                       "SELECT 'D' + CAST(brr.DistributorRegionID AS VARCHAR(50)) "
                       "    + '.' + 'D' + CAST(d.DistributorRegionParentID AS VARCHAR(50)) AS [Key] "
                       "FROM DistributorRetailerRegion AS brr "
                       "INNER JOIN Distributors_V AS d ON d.DistributorRegionID = brr.DistributorRegionID "
                       "WHERE brr.RetailerRegionID = @RetailerID "
                       "  AND d.DistributorRegionParentID IS NOT NULL AND (ISNULL(brr.Attributes, 0) & 0x1000) = 0",
                       "@RetailerID", std::to_string(ownRegionID())));
}

// A distributor on the third level is keyed with its whole ancestry, its stored key with its
// parent only: without this its relation would show unticked and a tick would store the pair twice.
std::string cfrmRetailDistroRelation::nodeKeyFor(const controls::TreeView& tree, const std::string& storedKey) const {
    return nodeCarrying(tree, storedKey);
}

void cfrmRetailDistroRelation::loadNodeRelation(clsCustomerRelation& state) {
    try {
        // Finds the row of this retailer and the state's distributor, matching a stored null
        // distributor as 0. When no row matches, the state keeps the values it had.
        firstRow(FillPlaceholders("SELECT * FROM DistributorRetailerRegion AS brr WHERE brr.RetailerRegionID = ? "
                                  "AND ISNULL(brr.DistributorRegionID, 0) = ? ",
                                  {number(ownRegionID()), number(state.DistributorRegionID())}),
                 [&](ado::Recordset& row) {
                     rememberRow(state, row, "DistributorRetailerRegion", "DistroRetailID");
                     const std::string notes = textField(row, "DistroRetailNotes");
                     const std::string terms = textField(row, "ContractTerms");
                     const basic::Currency allocation = amountField(row, "AllocatePercent");
                     // Slots 0 and 1 get the same notes, terms and allocation, so right after a
                     // load both hold equal values.
                     for (int16_t slot : {int16_t{0}, int16_t{1}}) {
                         state.setNotes(slot, notes);
                         state.setTerms(slot, terms);
                         state.setAllocation(slot, allocation);
                     }
                 });
    } catch (...) { basic::Reraise(tag("LoadNodeRelation")); }
}

// Only the three columns this window writes go into the row's image.
StoredRowCheck::Image cfrmRetailDistroRelation::updatedColumns() const {
    return [](ado::Recordset& row) {
        return StoredRowCheck::ColumnsImage(row, {"DistroRetailNotes", "ContractTerms", "AllocatePercent"});
    };
}

std::array<int, 2> cfrmRetailDistroRelation::textLimits() const {
    // The sizes come back in the order the columns are named: contract terms first, then notes.
    return clsdb_detail::DefinedSizes(*gDB().DBExec(), "DistributorRetailerRegion", {"ContractTerms", "DistroRetailNotes"});
}

void cfrmRetailDistroRelation::showState(const clsCustomerRelation& state) {
    frm_->txtNotes->setText(state.Notes());
    frm_->txtContractTerms->setText(state.Terms());
    frm_->txtAllocate->setText(state.Allocation().toString());
}

namespace {

// Builds an unsaved record of the pair from the state, on the connection gDB uses; the caller then
// adds or moves it.
std::shared_ptr<clsDistributorRetailerRegion> newRelation(int32_t retailerID, const clsCustomerRelation& state) {
    auto relation = std::make_shared<clsDistributorRetailerRegion>();
    relation->setConnectString(gDB().DBExec()->ConnectString());
    relation->setRetailerRegionID(retailerID);
    relation->setDistributorRegionID(state.DistributorRegionID());
    relation->setContractTerms(basic::Variant(state.Terms()));
    relation->setDistroRetailNotes(basic::Variant(state.Notes()));
    relation->setAllocation(state.Allocation());
    return relation;
}

}  // namespace

// Returns false with nothing stored when the user backs out of the reallocation question, or when
// saveCheckingOthers reports that the save did not go through.
bool cfrmRetailDistroRelation::SaveRelationship() {
    try {
        const int32_t retailer = ownRegionID();
        std::vector<std::shared_ptr<clsCustomerRelation>> states;
        std::shared_ptr<clsCustomerRelation> removed, added;
        int removals = 0, additions = 0;
        // states_ is counted from 1. This pass counts deletions and insertions and keeps the last
        // state of each, which the move uses.
        for (long i = 1; i <= states_.Count(); ++i) {
            auto state = states_.Item(basic::Variant(int32_t(i))).as<clsCustomerRelation>();
            states.push_back(state);
            const auto action = relations::SaveActionFor(*state, retailer);
            if (action == relations::SaveAction::Delete) {
                ++removals;
                removed = state;
            } else if (action == relations::SaveAction::Insert) {
                ++additions;
                added = state;
            }
        }
        const auto reallocation = relations::ReallocationFor(removals, additions);
        // No and Cancel go back to the window as it was, so the user can change the ticks or cancel.
        if (reallocation == relations::Reallocation::Ask &&
            forms::MsgBox("Cannot reallocate sales correctly.  Do you want to continue?",
                          forms::vbYesNoCancel | forms::vbCritical | forms::vbDefaultButton3) != forms::vbYes)
            return false;

        std::vector<std::string> refused;
        // refused is emptied first so that a rerun of the lambda does not list a name twice.
        const bool saved = saveCheckingOthers([&] {
            refused.clear();
            UnitOfWork uow;
            if (reallocation == relations::Reallocation::Move) {
                // The move stands for the delete of the old distributor and the insert of the new one.
                auto relation = newRelation(retailer, *added);
                // The old distributor ID tells MoveRow which stored pair becomes the pair with the
                // new distributor.
                relation->setOldDistributorRegionID(removed->DistributorRegionID());
                relation->MoveRow();
                // A pair the move reuses may have been hidden: it is a relation again.
                send("UPDATE DistributorRetailerRegion SET Attributes = Attributes - 4096 WHERE RetailerRegionID = ? "
                     "AND DistributorRegionID = ? AND (ISNULL(Attributes, 0) & 4096) <> 0",
                     {number(retailer), number(added->DistributorRegionID())});
            }
            for (const auto& state : states) {
                // The moved pair was written above and is skipped here.
                if (reallocation == relations::Reallocation::Move && (state == removed || state == added)) continue;
                switch (relations::SaveActionFor(*state, retailer)) {
                case relations::SaveAction::Delete: {
                    // The stored row is read again. A DistroRetailID of 0 or less means there is
                    // no row, so nothing is deleted or refused.
                    auto stored = gDB().GetDistributorRetailerRegionByID(state->DistributorRegionID(), retailer);
                    if (stored->DistroRetailID() > 0 && !stored->DeleteRow()) {
                        controls::Node* node = frm_->tvCust->findNode(state->NodeKey());
                        // A refusal is named by the node's text, or by the state's key when the
                        // node is no longer in the tree.
                        refused.push_back(node ? node->Text() : state->NodeKey());
                    }
                    break;
                }
                case relations::SaveAction::Insert:
                    // The pair has one row at most: a row already there (hidden by bit 0x1000, or
                    // stored by another user since the window opened) takes the new values and is
                    // shown again.
                    if (send("UPDATE DistributorRetailerRegion SET DistroRetailNotes = ?, ContractTerms = ?, "
                             "AllocatePercent = ?, Attributes = CASE WHEN (ISNULL(Attributes, 0) & 4096) <> 0 "
                             "THEN Attributes - 4096 ELSE Attributes END WHERE RetailerRegionID = ? AND "
                             "DistributorRegionID = ?",
                             {textOrNull(state->Notes()), textOrNull(state->Terms()), state->Allocation().toString(),
                              number(retailer), number(state->DistributorRegionID())}) == 0)
                        newRelation(retailer, *state)->AddRow();
                    break;
                case relations::SaveAction::Update: updateChecked(*state); break;
                case relations::SaveAction::None: break;
                }
            }
            uow.Commit();
        });
        // Refused deletions are reported only after a save that went through.
        if (!saved) return false;
        relations::SayRefused(refused);
        return true;
    } catch (...) { basic::Reraise(tag("SaveRelationship")); }
}

// A stored null distributor matches 0, so a state with distributor 0 updates the row stored with
// none.
void cfrmRetailDistroRelation::updateRelation(const clsCustomerRelation& state) {
    send("UPDATE DistributorRetailerRegion SET DistroRetailNotes = ?, ContractTerms = ?, AllocatePercent = ?  "
         "WHERE RetailerRegionID = ? AND ISNULL(DistributorRegionID, 0) = ?",
         {textOrNull(state.Notes()), textOrNull(state.Terms()), "'" + state.Allocation().toString() + "'",
          number(ownRegionID()), number(state.DistributorRegionID())});
}

// The save above writes every state itself.
void cfrmRetailDistroRelation::deleteRelation(const clsCustomerRelation&) {}
void cfrmRetailDistroRelation::insertRelation(const clsCustomerRelation&) {}
