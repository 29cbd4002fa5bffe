#pragma once
// One sales line of the KPX or the Rovell feed (KPXSales); the feed is its batch's. SuperGroup,
// BuyingGroup and SalesRegion are filled on Rovell lines, which come in from outside: the
// record's add and update leave those three alone (clsFeedSales).
#include "data/clsFeedSales.h"

class clsKPXSales : public clsFeedSales {
public:
    clsKPXSales() : clsFeedSales("KPXSales", "KPXSalesID", "KPXShipToID") {}
    std::string typeName() const override { return "clsKPXSales"; }

    int32_t KPXSalesID() const { return id_; }
    void setKPXSalesID(int32_t id) { id_ = id; }
    int32_t KPXShipToID() const { return shipToKey_; }
    void setKPXShipToID(int32_t id) { shipToKey_ = id; }
    const std::string& KPXProductDesc() const { return workbookProductDesc_; }
    void setKPXProductDesc(std::string text) { workbookProductDesc_ = std::move(text); }
    const std::string& SuperGroup() const { return superGroup_; }
    void setSuperGroup(std::string text) { superGroup_ = std::move(text); }
    const std::string& BuyingGroup() const { return buyingGroup_; }
    void setBuyingGroup(std::string text) { buyingGroup_ = std::move(text); }
    const std::string& SalesRegion() const { return salesRegion_; }
    void setSalesRegion(std::string text) { salesRegion_ = std::move(text); }

protected:
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string superGroup_, buyingGroup_, salesRegion_;
};
