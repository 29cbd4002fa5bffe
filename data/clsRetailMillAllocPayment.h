#pragma once
// One mill's share of a retailer region payment (RetailMillAllocPayment) and a later
// correction of such a share (RetailMillAllocAdjust). Stored procedures; deletes report
// failure as false. The payment's RebateAmountType is the column RebateAmountTypeID and its
// RetailerID the column RegionID.
#include "data/clsRecord.h"

class clsRetailMillAllocPayment : public clsRecord {
public:
    clsRetailMillAllocPayment() : clsRecord("RetailMillAllocPayment", DeleteStyle::A) {}
    std::string typeName() const override { return "clsRetailMillAllocPayment"; }
    std::string DescribedAs() const override { return "Mill allocation payment " + std::to_string(id_); }

    std::string Key() const { return "K" + std::to_string(id_); }
    int32_t RetailMillAllocPaymentID() const { return id_; }
    void setRetailMillAllocPaymentID(int32_t id) { id_ = id; }
    basic::Date RebateDate() const { return rebateDate_; }
    void setRebateDate(basic::Date date) { rebateDate_ = date; }
    basic::Currency RebateAmt() const { return rebateAmt_; }
    void setRebateAmt(basic::Currency amount) { rebateAmt_ = amount; }
    // Held as its decimal text: never set it is empty, which reads 0 and is written 0.
    int32_t RebateAmountType() const;
    void setRebateAmountType(int32_t id) { rebateAmountType_ = std::to_string(id); }
    // Shown by callers; never written or read from a row.
    const std::string& RebateAmountTypeName() const { return rebateAmountTypeName_; }
    void setRebateAmountTypeName(std::string name) { rebateAmountTypeName_ = std::move(name); }
    // A number, or Null for anything else (written as Null).
    const basic::Variant& MillID() const { return millID_; }
    void setMillID(const basic::Variant& value);
    int32_t RetailerRegionPaymentID() const { return retailerRegionPaymentID_; }
    void setRetailerRegionPaymentID(int32_t id) { retailerRegionPaymentID_ = id; }
    int32_t RetailerID() const { return retailerID_; }
    void setRetailerID(int32_t id) { retailerID_ = id; }

protected:
    std::string storedRowSQL() const override { return rowOf("RetailMillAllocPayment", "RetailMillAllocPaymentID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsRetailMillAllocPayment>(*this); }
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string values() const;

    int32_t id_ = 0;
    basic::Date rebateDate_;
    basic::Currency rebateAmt_;
    basic::Variant millID_;
    int32_t retailerRegionPaymentID_ = 0;
    int32_t retailerID_ = 0;
    std::string rebateAmountType_;
    std::string rebateAmountTypeName_;
};

class clsRetailMillAllocAdjust : public clsRecord {
public:
    clsRetailMillAllocAdjust() : clsRecord("RetailMillAllocAdjust", DeleteStyle::A) {}
    std::string typeName() const override { return "clsRetailMillAllocAdjust"; }
    std::string DescribedAs() const override { return "Mill allocation adjustment " + std::to_string(id_); }

    int32_t RetailMillAllocAdjID() const { return id_; }
    void setRetailMillAllocAdjID(int32_t id) { id_ = id; }
    basic::Currency AdjAmt() const { return adjAmt_; }
    void setAdjAmt(basic::Currency amount) { adjAmt_ = amount; }
    // An empty note is held (and written) as Null.
    const basic::Variant& AdjNote() const { return adjNote_; }
    void setAdjNote(const basic::Variant& value);
    basic::Date AdjDate() const { return adjDate_; }
    void setAdjDate(basic::Date date) { adjDate_ = date; }
    // A number, or Null for anything else.
    const basic::Variant& RetailMillAllocPaymentID() const { return paymentID_; }
    void setRetailMillAllocPaymentID(const basic::Variant& value);
    // The user's rebate type; written with the row (Null when none is set) and read back.
    const basic::Variant& RebateAmountTypeID() const { return rebateAmountTypeID_; }
    void setRebateAmountTypeID(const basic::Variant& value);
    // Kept in memory for callers; never written or read from a row.
    int32_t MillID() const { return millID_; }
    void setMillID(int32_t id) { millID_ = id; }

protected:
    std::string storedRowSQL() const override { return rowOf("RetailMillAllocAdjust", "RetailMillAllocAdjID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsRetailMillAllocAdjust>(*this); }
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string values() const;

    int32_t id_ = 0;
    basic::Currency adjAmt_;
    basic::Variant adjNote_;
    basic::Date adjDate_;
    basic::Variant paymentID_;
    basic::Variant rebateAmountTypeID_;
    int32_t millID_ = 0;
};
