#pragma once
// An amount added to a retailer region payment (RetailerRegionPaymentAdjust), with its rebate
// amount type (column RebateAmountTypeID), a note and a date. Stored procedures; deletes
// report failure as false. RetailerID is the column RetailerRegionID.
#include "data/clsRecord.h"

class clsRetailerRegionPaymentAdjust : public clsRecord {
public:
    clsRetailerRegionPaymentAdjust() : clsRecord("RetailerRegionPaymentAdjust", DeleteStyle::A) {}
    std::string typeName() const override { return "clsRetailerRegionPaymentAdjust"; }
    std::string DescribedAs() const override { return "Payment adjustment " + std::to_string(id_); }

    int32_t RetailerRegionPaymentAdjID() const { return id_; }
    void setRetailerRegionPaymentAdjID(int32_t id) { id_ = id; }
    basic::Currency AdjAmt() const { return adjAmt_; }
    void setAdjAmt(basic::Currency amount) { adjAmt_ = amount; }
    int32_t RebateAmountType() const { return rebateAmountType_; }
    void setRebateAmountType(int32_t id) { rebateAmountType_ = id; }
    // Shown by callers; never written or read from a row.
    const std::string& RebateAmountTypeName() const { return rebateAmountTypeName_; }
    void setRebateAmountTypeName(std::string name) { rebateAmountTypeName_ = std::move(name); }
    // An empty note is held (and written) as Null.
    const basic::Variant& AdjNote() const { return adjNote_; }
    void setAdjNote(const basic::Variant& value);
    basic::Date AdjDate() const { return adjDate_; }
    void setAdjDate(basic::Date date) { adjDate_ = date; }
    // A number, or Null for anything else.
    const basic::Variant& RetailerRegionPaymentID() const { return paymentID_; }
    void setRetailerRegionPaymentID(const basic::Variant& value);
    int32_t RetailerID() const { return retailerID_; }
    void setRetailerID(int32_t id) { retailerID_ = id; }

protected:
    std::string storedRowSQL() const override { return rowOf("RetailerRegionPaymentAdjust", "RetailerRegionPaymentAdjID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsRetailerRegionPaymentAdjust>(*this); }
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
    int32_t retailerID_ = 0;
    int32_t rebateAmountType_ = 0;
    std::string rebateAmountTypeName_;
};
