#pragma once
// One builder region to retailers (BuilderRetailerRegion rows), with notes and an allocation
// share each; the tree lists every retailer with its divisions and stores. Reached from the
// builder editor's "Edit Retailers".
#include "areas/relations/CustomerRelationController.h"

class cfrmBuilderRetailRelation : public BuilderRelationController {
public:
    std::string className() const override { return "cfrmBuilderRetailRelation"; }
    void txtAllocateChange(controls::Node* n, basic::Currency dAllocation) override;

protected:
    void fillTree(controls::TreeView& tree) override;
    std::vector<std::string> storedKeys() override;
    void loadNodeRelation(clsCustomerRelation& state) override;
    void showState(const clsCustomerRelation& state) override;
    void deleteRelation(const clsCustomerRelation& state) override;
    void insertRelation(const clsCustomerRelation& state) override;
    void updateRelation(const clsCustomerRelation& state) override;
    StoredRowCheck::Image updatedColumns() const override;
    std::string nodeKeyFor(const controls::TreeView& tree, const std::string& storedKey) const override;
    bool asksApplyToAll() const override { return true; }
};
