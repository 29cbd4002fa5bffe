#pragma once
// One retailer region to builders (BuilderRetailerRegion rows), with notes; under each builder
// the distributors related to the retailer. Reached from the retailer editor's hidden
// "Edit Builders".
#include "areas/relations/CustomerRelationController.h"

class cfrmRetailBuilderRelation : public RetailerRelationController {
public:
    std::string className() const override { return "cfrmRetailBuilderRelation"; }

protected:
    void fillTree(controls::TreeView& tree) override;
    std::vector<std::string> storedKeys() override;
    void loadNodeRelation(clsCustomerRelation& state) override;
    void showState(const clsCustomerRelation& state) override;
    void deleteRelation(const clsCustomerRelation& state) override;
    void insertRelation(const clsCustomerRelation& state) override;
    void updateRelation(const clsCustomerRelation& state) override;
};
