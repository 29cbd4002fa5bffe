#pragma once
// One retail rebate type (RetailRebateType): the kinds of retailer rebate that other rebates,
// program tiers and payment details refer to. Only its description is the record's; the
// insert procedure gives a new type its accrual grouping and reduction type. Stored
// procedures; deletes report failure as false.
#include "data/clsRecord.h"

class clsRetailRebateType : public clsRecord {
public:
    clsRetailRebateType() : clsRecord("RetailRebateType", DeleteStyle::A) {}
    std::string typeName() const override { return "clsRetailRebateType"; }

    int32_t RetailRebateTypeID() const { return id_; }
    void setRetailRebateTypeID(int32_t id) { id_ = id; }
    const std::string& RetailRebateTypeDesc() const { return desc_; }
    void setRetailRebateTypeDesc(std::string desc) { desc_ = std::move(desc); }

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
    std::string desc_;
};
