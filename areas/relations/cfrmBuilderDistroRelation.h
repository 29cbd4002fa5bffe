#pragma once
// One builder region to retailers and, under each, the distributors related to that retailer:
// each ticked node is one BuilderRetailerRegion row (the builder, the retailer, a distributor
// or none), with notes. Reached from the builder editor's hidden "Edit Distributors".
#include "areas/relations/CustomerRelationController.h"

class cfrmBuilderDistroRelation : public BuilderRelationController {
public:
    std::string className() const override { return "cfrmBuilderDistroRelation"; }

protected:
    void fillTree(controls::TreeView& tree) override;
    std::vector<std::string> storedKeys() override;
    void loadNodeRelation(clsCustomerRelation& state) override;
    void showState(const clsCustomerRelation& state) override;
    void deleteRelation(const clsCustomerRelation& state) override;
    void insertRelation(const clsCustomerRelation& state) override;
    void updateRelation(const clsCustomerRelation& state) override;
};
