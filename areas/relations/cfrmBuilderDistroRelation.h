#pragma once
// One builder region to retailers and, under each, the distributors related to that retailer:
// each ticked node is one BuilderRetailerRegion row (the builder, the retailer, a distributor
// or none), with notes. Reached from the builder editor's hidden "Edit Distributors".
#include "areas/relations/CustomerRelationController.h"

class clsBuilderRegion;

class cfrmBuilderDistroRelation : public CustomerRelationController {
public:
    std::string className() const override { return "cfrmBuilderDistroRelation"; }
    void LoadData(const std::shared_ptr<basic::Object>& region) override;

protected:
    int32_t ownRegionID() const override;
    std::string ownRegionName() const override;
    void keepRegion(const std::shared_ptr<basic::Object>& region) override;
    void fillTree(controls::TreeView& tree) override;
    std::vector<std::string> storedKeys() override;
    void loadNodeRelation(clsCustomerRelation& state) override;
    void showState(const clsCustomerRelation& state) override;
    void deleteRelation(const clsCustomerRelation& state) override;
    void insertRelation(const clsCustomerRelation& state) override;
    void updateRelation(const clsCustomerRelation& state) override;

private:
    std::shared_ptr<clsBuilderRegion> region_;
};
