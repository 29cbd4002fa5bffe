#pragma once
// One KPX product (KPXProduct). DataSource, Item and ProductCode are carried for the product
// writers ("ROV" and an item make a Rovell product); a row read in leaves them as they were.
//
// Adding and updating send the same upsert, "exec KPXProductAddRow": three values (number,
// description, type) without a data source, five (then the code and the item) with one.
// AddRow returns the MajorMinorID, which the caller gave.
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
    std::string insertSQL() const override { return updateSQL(); }
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    // The number is the caller's: AddRow runs UpdateRow and answers the number.
    bool keepsRowID() const override { return false; }
    int32_t insertRow() override {
        UpdateRow();
        return MajorMinorID();
    }

private:
    std::string dataSource_, item_, productCode_;
};
