#pragma once
// What decides a mill's part of a retailer region's rebate, hanging off one mill allocation
// definition (clsRetailMillAlloc): the percent record of the simple method, and the state,
// product and retailer-region criteria of the advanced method. Stored procedures; deletes
// report failure as false. Each is keyed "K" + its own row ID.
#include "data/clsRecord.h"

// The criteria share their shape: a row ID, one value, the definition's ID (a number or Null).
class clsRetailMillAllocCriterion : public clsRecord {
public:
    std::string Key() const { return "K" + std::to_string(id_); }
    // A number, or Null for anything else.
    const basic::Variant& RetailMillAllocID() const { return allocID_; }
    void setRetailMillAllocID(const basic::Variant& value);

protected:
    // `procedure`: the stem of the three procedures ("RetailMillAllocByState").
    clsRetailMillAllocCriterion(std::string recordName, std::string procedure, const char* idColumn);

    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

    virtual std::string valueSQL() const = 0;
    virtual void clearValue() = 0;
    virtual void readValue(ado::Fields& fields) = 0;

    int32_t id_ = 0;
    basic::Variant allocID_;

private:
    std::string procedure_;
    const char* idColumn_;
};

// A store-state criterion (RetailMillAllocByState).
class clsRetailMillAllocByState : public clsRetailMillAllocCriterion {
public:
    clsRetailMillAllocByState();
    std::string typeName() const override { return "clsRetailMillAllocByState"; }

    int32_t RetailMillAllocByStateID() const { return id_; }
    void setRetailMillAllocByStateID(int32_t id) { id_ = id; }
    const std::string& RetailStoreState() const { return state_; }
    void setRetailStoreState(std::string state) { state_ = std::move(state); }

protected:
    std::string valueSQL() const override;
    void clearValue() override { state_.clear(); }
    void readValue(ado::Fields& fields) override;

private:
    std::string state_;
};

// A criterion whose value is a number or Null (a product type, a retailer region).
class clsRetailMillAllocNumberCriterion : public clsRetailMillAllocCriterion {
protected:
    clsRetailMillAllocNumberCriterion(std::string recordName, std::string procedure, const char* idColumn,
                                      const char* valueColumn)
        : clsRetailMillAllocCriterion(std::move(recordName), std::move(procedure), idColumn), valueColumn_(valueColumn) {}

    // A number, or Null for anything else.
    void setValue(const basic::Variant& value);
    std::string valueSQL() const override;
    void clearValue() override { value_ = basic::Variant::Null(); }
    void readValue(ado::Fields& fields) override { value_ = column(fields, valueColumn_); }

    basic::Variant value_;

private:
    const char* valueColumn_;
};

// A product-type criterion (RetailMillAllocByProduct).
class clsRetailMillAllocByProduct : public clsRetailMillAllocNumberCriterion {
public:
    clsRetailMillAllocByProduct()
        : clsRetailMillAllocNumberCriterion("RetailMillAllocByProduct", "RetailMillAllocByProduct",
                                            "RetailMillAllocByProductID", "ProductTypeID") {}
    std::string typeName() const override { return "clsRetailMillAllocByProduct"; }

    int32_t RetailMillAllocByProductID() const { return id_; }
    void setRetailMillAllocByProductID(int32_t id) { id_ = id; }
    const basic::Variant& ProductTypeID() const { return value_; }
    void setProductTypeID(const basic::Variant& value) { setValue(value); }
};

// A retailer-region criterion (RetailMillAllocByRetailerRegion, key RetailMillAllocByRetailerID).
class clsRetailMillAllocByRetailer : public clsRetailMillAllocNumberCriterion {
public:
    clsRetailMillAllocByRetailer()
        : clsRetailMillAllocNumberCriterion("RetailMillAllocByRetailerRegion", "RetailMillAllocByRetailerRegion",
                                            "RetailMillAllocByRetailerID", "RetailerRegionID") {}
    std::string typeName() const override { return "clsRetailMillAllocByRetailer"; }

    int32_t RetailMillAllocByRetailerID() const { return id_; }
    void setRetailMillAllocByRetailerID(int32_t id) { id_ = id; }
    const basic::Variant& RetailerRegionID() const { return value_; }
    void setRetailerRegionID(const basic::Variant& value) { setValue(value); }
};

// The mill's fraction of the region's total rebate (RetailMillAllocByPercent); every value
// goes as a number, 0 included.
class clsRetailMillAllocByPercent : public clsRecord {
public:
    clsRetailMillAllocByPercent() : clsRecord("RetailMillAllocByPercent", DeleteStyle::A) {}
    std::string typeName() const override { return "clsRetailMillAllocByPercent"; }

    std::string Key() const { return "K" + std::to_string(id_); }
    int32_t RetailMillAllocByPercentID() const { return id_; }
    void setRetailMillAllocByPercentID(int32_t id) { id_ = id; }
    double AllocPercent() const { return percent_; }
    void setAllocPercent(double fraction) { percent_ = fraction; }
    int32_t RetailMillAllocID() const { return allocID_; }
    void setRetailMillAllocID(int32_t id) { allocID_ = id; }

protected:
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    int32_t id_ = 0;
    double percent_ = 0;
    int32_t allocID_ = 0;
};
