#pragma once
// One KPX product (KPXProduct). DataSource, Item and ProductCode are carried for the product
// writers ("ROV" and an item make a Rovell product); a row read in leaves them as they were.
//
// With a data source the upsert "exec KPXProductAddRow" sends five values (then the code and
// the item) instead of three.
#include "data/clsFeedProduct.h"

class clsKPXProduct : public clsFeedProduct {
public:
    clsKPXProduct() : clsFeedProduct("KPXProduct", "KPXProductDesc") {}
    std::string typeName() const override { return "clsKPXProduct"; }

    const std::string& KPXProductDesc() const { return description_; }
    void setKPXProductDesc(std::string text) { description_ = std::move(text); }
    const std::string& DataSource() const { return dataSource_; }
    void setDataSource(std::string code) { dataSource_ = std::move(code); }
    const std::string& Item() const { return item_; }
    void setItem(std::string item) { item_ = std::move(item); }
    const std::string& ProductCode() const { return productCode_; }
    void setProductCode(std::string code) { productCode_ = std::move(code); }

protected:
    std::string updateSQL() const override;

private:
    std::string dataSource_, item_, productCode_;
};
