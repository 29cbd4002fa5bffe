#pragma once
// One row of RetailerRegionOtherRebateInfo: a retailer region's rebate beyond its base rebate
// (a retail rebate type, a percentage, an active flag) or, with type 99, the assignment of a
// rebate program with its dates and flags. Stored procedures; deletes report failure as false.
// The insert and the update send the dates and flags in different orders, and the update never
// sends the program.
#include "data/clsRecord.h"

class clsRetailerOtherRebateInfo : public clsRecord {
public:
    clsRetailerOtherRebateInfo() : clsRecord("RetailerRegionOtherRebateInfo", DeleteStyle::A) {}
    std::string typeName() const override { return "clsRetailerOtherRebateInfo"; }

    int32_t RebateProgramID() const { return rebateProgramID_; }
    void setRebateProgramID(int32_t id) { rebateProgramID_ = id; }
    // The percentage as "5.0%", "5.25%".
    std::string RebateText() const;

    int32_t RetailerRegionOtherRebateID() const { return id_; }
    void setRetailerRegionOtherRebateID(int32_t id) { id_ = id; }
    bool RebateActive() const { return active_; }
    void setRebateActive(bool value) { active_ = value; }
    double OtherRebatePercent() const { return percent_; }
    void setOtherRebatePercent(double fraction) { percent_ = fraction; }
    basic::Date CreatedDate() const { return createdDate_; }
    void setCreatedDate(basic::Date date) { createdDate_ = date; }
    // Dates: an empty text is Null.
    const basic::Variant& RenewalDate() const { return renewalDate_; }
    void setRenewalDate(const basic::Variant& value) { renewalDate_ = textOrNull(value); }
    const basic::Variant& ExpirationDate() const { return expirationDate_; }
    void setExpirationDate(const basic::Variant& value) { expirationDate_ = textOrNull(value); }
    bool PriceProtection() const { return priceProtection_; }
    void setPriceProtection(bool value) { priceProtection_ = value; }
    bool AutoRenewal() const { return autoRenewal_; }
    void setAutoRenewal(bool value) { autoRenewal_ = value; }
    // A value that passes the numeric test, or Null.
    const basic::Variant& RetailRebateTypeID() const { return rebateTypeID_; }
    void setRetailRebateTypeID(const basic::Variant& value) { rebateTypeID_ = numberOrNull(value); }
    const basic::Variant& RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(const basic::Variant& value) { retailerRegionID_ = numberOrNull(value); }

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
    bool active_ = false;
    double percent_ = 0;
    basic::Date createdDate_;
    basic::Variant rebateTypeID_;
    basic::Variant retailerRegionID_;
    int32_t rebateProgramID_ = 0;
    basic::Variant renewalDate_;
    basic::Variant expirationDate_;
    bool priceProtection_ = false;
    bool autoRenewal_ = false;
};
