#pragma once
// One sales line of the KPX or the Rovell feed (KPXSales); the feed is its batch's. SuperGroup,
// BuyingGroup and SalesRegion are filled on Rovell lines, which come in from outside: the
// record's add and update send thirteen columns (not those three, Imported or Deleted), five
// texts as Null when empty and the ship-to name, city and state as ''. An insert that gives no
// identity raises: the import's exceptions and collection know a line by its ID.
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
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    int32_t insertRow() override { return insertRowWithIdentity(); }

private:
    // The thirteen values the add and update procedures take, joined by ",".
    std::string valuesText() const;

    std::string superGroup_, buyingGroup_, salesRegion_;
};
