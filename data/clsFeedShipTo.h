#pragma once
// One ship-to of a sales feed (KPXShipTo, TamberShipTo): a delivery point as the distributor
// names it (its retailer name and ship-to number, which together know it, branch, store number,
// location and state) and the retailer store it is mapped to. Read through the gateway; see
// clsReadOnlyRecord.
//
// Setting rules: Branch, StoreLocation, State, ErrorCategory and ErrorMessage hold Null for a
// value whose text is empty; StoreNo and RetailerRegionID hold Null for a value that is no
// number (a numeric text stays text). A new record leaves these unset, which counts as Null.
// A row read in takes them as they stand.
#include "data/clsReadOnlyRecord.h"

class clsFeedShipTo : public clsReadOnlyRecord {
public:
    const std::string& RetailerName() const { return retailerName_; }
    void setRetailerName(std::string name) { retailerName_ = std::move(name); }
    int32_t ShipToID() const { return shipToID_; }
    void setShipToID(int32_t id) { shipToID_ = id; }
    const basic::Variant& Branch() const { return branch_; }
    void setBranch(const basic::Variant& value) { branch_ = textOrNull(value); }
    const basic::Variant& StoreNo() const { return storeNo_; }
    void setStoreNo(const basic::Variant& value) { storeNo_ = numberOrNull(value); }
    const basic::Variant& StoreLocation() const { return storeLocation_; }
    void setStoreLocation(const basic::Variant& value) { storeLocation_ = textOrNull(value); }
    const basic::Variant& State() const { return state_; }
    void setState(const basic::Variant& value) { state_ = textOrNull(value); }
    const basic::Variant& RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(const basic::Variant& value) { retailerRegionID_ = numberOrNull(value); }
    const basic::Variant& ErrorCategory() const { return errorCategory_; }
    void setErrorCategory(const basic::Variant& value) { errorCategory_ = textOrNull(value); }
    const basic::Variant& ErrorMessage() const { return errorMessage_; }
    void setErrorMessage(const basic::Variant& value) { errorMessage_ = textOrNull(value); }

protected:
    // `keyColumn`: the table's key ("KPXShipToID").
    clsFeedShipTo(std::string recordName, const char* keyColumn)
        : clsReadOnlyRecord(std::move(recordName)), keyColumn_(keyColumn) {}

    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    void clearFields() override;
    // A Null key, name or ship-to number fails the read (invalid use of Null).
    void readFields(ado::Fields& fields) override;

    int32_t id_ = 0;

private:
    const char* keyColumn_;
    std::string retailerName_;
    int32_t shipToID_ = 0;
    basic::Variant branch_, storeNo_, storeLocation_, state_, retailerRegionID_, errorCategory_, errorMessage_;
};
