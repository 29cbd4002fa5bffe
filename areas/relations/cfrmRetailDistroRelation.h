#pragma once
// One retailer region to the distributors that supply it (DistributorRetailerRegion rows), with
// notes and contract terms. One stored distributor replaced by one new one moves the relation
// with its sales; any other removal asks first. The allocation is not edited here: a new
// distributor gets 1 (100%), a kept one keeps its own. Reached from the retailer editor's
// "Edit Distributors".
#include "areas/relations/CustomerRelationController.h"

class cfrmRetailDistroRelation : public RetailerRelationController {
public:
    std::string className() const override { return "cfrmRetailDistroRelation"; }
    bool SaveRelationship() override;

protected:
    void fillTree(controls::TreeView& tree) override;
    std::vector<std::string> storedKeys() override;
    void loadNodeRelation(clsCustomerRelation& state) override;
    void showState(const clsCustomerRelation& state) override;
    void deleteRelation(const clsCustomerRelation& state) override;
    void insertRelation(const clsCustomerRelation& state) override;
    void updateRelation(const clsCustomerRelation& state) override;
    StoredRowCheck::Image updatedColumns() const override;
    std::array<int, 2> textLimits() const override;
    bool asksApplyToAll() const override { return true; }
    std::string nodeKeyFor(const controls::TreeView& tree, const std::string& storedKey) const override;
};
