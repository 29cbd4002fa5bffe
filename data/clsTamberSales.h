#pragma once
// One sales line of the Tamber feed (TamberSales).
#include "data/clsFeedSales.h"

class clsTamberSales : public clsFeedSales {
public:
    clsTamberSales() : clsFeedSales("TamberSales", "TamberSalesID", "TamberShipToID") {}
    std::string typeName() const override { return "clsTamberSales"; }

    int32_t TamberSalesID() const { return id_; }
    void setTamberSalesID(int32_t id) { id_ = id; }
    int32_t TamberShipToID() const { return shipToKey_; }
    void setTamberShipToID(int32_t id) { shipToKey_ = id; }
    const std::string& TamberProductDesc() const { return workbookProductDesc_; }
    void setTamberProductDesc(std::string text) { workbookProductDesc_ = std::move(text); }
};
