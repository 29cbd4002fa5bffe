#pragma once
// One row of BuilderRebateBaseAmt: a builder region's base amount for one rebate base type or,
// with base type 99, the assignment of a rebate program with its dates and flags. Stored
// procedures; deletes report failure as false. The insert and the update send the dates and
// flags in different orders, the update never sends the program, and a row read in leaves the
// program as it was.
#include "data/clsRecord.h"

class clsBuilderRebateBaseAmt : public clsRecord {
public:
    clsBuilderRebateBaseAmt() : clsRecord("BuilderRebateBaseAmt", DeleteStyle::A) {}
    std::string typeName() const override { return "clsBuilderRebateBaseAmt"; }

    int32_t BuilderRebateBaseAmtID() const { return id_; }
    void setBuilderRebateBaseAmtID(int32_t id) { id_ = id; }
    int32_t RebateProgramID() const { return rebateProgramID_; }
    void setRebateProgramID(int32_t id) { rebateProgramID_ = id; }
    int32_t BuilderRegionID() const { return builderRegionID_; }
    void setBuilderRegionID(int32_t id) { builderRegionID_ = id; }
    // Dates: an empty text is Null; Null and anything that is no date are sent as 0.
    const basic::Variant& RenewalDate() const { return renewalDate_; }
    void setRenewalDate(const basic::Variant& value) { renewalDate_ = textOrNull(value); }
    const basic::Variant& ExpirationDate() const { return expirationDate_; }
    void setExpirationDate(const basic::Variant& value) { expirationDate_ = textOrNull(value); }
    bool PriceProtection() const { return priceProtection_; }
    void setPriceProtection(bool value) { priceProtection_ = value; }
    bool AutoRenewal() const { return autoRenewal_; }
    void setAutoRenewal(bool value) { autoRenewal_ = value; }
    int32_t BuilderRebateBaseTypeID() const { return baseTypeID_; }
    void setBuilderRebateBaseTypeID(int32_t id) { baseTypeID_ = id; }
    basic::Currency BuilderRebateBaseValue() const { return baseValue_; }
    void setBuilderRebateBaseValue(basic::Currency value) { baseValue_ = value; }

protected:
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string number(const basic::Variant& value) const { return util_.SQLFormatNumber(value, false); }

    int32_t id_ = 0;
    int32_t builderRegionID_ = 0;
    int32_t baseTypeID_ = 0;
    basic::Currency baseValue_;
    int32_t rebateProgramID_ = 0;
    basic::Variant renewalDate_ = basic::Variant::Null();
    basic::Variant expirationDate_ = basic::Variant::Null();
    bool priceProtection_ = false;
    bool autoRenewal_ = false;
};
