#pragma once
// One mill's share of a builder region payment (BuilderMillAllocPayment) and a correction of
// such a share (BuilderMillAllocAdjust). Stored procedures; deletes report failure as false.
// The payments of one calculation form a chain through NextAllocation: each record holds the
// next one, so whoever holds the head keeps the whole chain.
#include <memory>

#include "data/clsRecord.h"

class clsBuilderMillAllocPayment : public clsRecord {
public:
    clsBuilderMillAllocPayment() : clsRecord("BuilderMillAllocPayment", DeleteStyle::A) {}
    std::string typeName() const override { return "clsBuilderMillAllocPayment"; }
    std::string DescribedAs() const override { return "Mill allocation payment " + std::to_string(id_); }

    const std::shared_ptr<clsBuilderMillAllocPayment>& NextAllocation() const { return next_; }
    void setNextAllocation(std::shared_ptr<clsBuilderMillAllocPayment> next) { next_ = std::move(next); }
    bool HasNext() const { return next_ != nullptr; }

    int32_t BuilderMillAllocPaymentID() const { return id_; }
    void setBuilderMillAllocPaymentID(int32_t id) { id_ = id; }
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
    int32_t MillID() const { return millID_; }
    void setMillID(int32_t id) { millID_ = id; }
    int32_t BuilderRegionPaymentID() const { return builderRegionPaymentID_; }
    void setBuilderRegionPaymentID(int32_t id) { builderRegionPaymentID_ = id; }
    int32_t BuilderID() const { return builderID_; }
    void setBuilderID(int32_t id) { builderID_ = id; }
    // Shown by callers; never written or read from a row.
    const std::string& BuilderName() const { return builderName_; }
    void setBuilderName(std::string name) { builderName_ = std::move(name); }

protected:
    std::string storedRowSQL() const override { return rowOf("BuilderMillAllocPayment", "BuilderMillAllocPaymentID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsBuilderMillAllocPayment>(*this); }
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
    int32_t millID_ = 0;
    int32_t builderRegionPaymentID_ = 0;
    int32_t builderID_ = 0;
    std::string builderName_;
    std::string rebateAmountType_;
    std::string rebateAmountTypeName_;
    std::shared_ptr<clsBuilderMillAllocPayment> next_;
};

class clsBuilderMillAllocAdjust : public clsRecord {
public:
    clsBuilderMillAllocAdjust() : clsRecord("BuilderMillAllocAdjust", DeleteStyle::A) {}
    std::string typeName() const override { return "clsBuilderMillAllocAdjust"; }
    std::string DescribedAs() const override { return "Mill allocation adjustment " + std::to_string(id_); }

    int32_t BuilderMillAllocAdjID() const { return id_; }
    void setBuilderMillAllocAdjID(int32_t id) { id_ = id; }
    basic::Currency AdjAmt() const { return adjAmt_; }
    void setAdjAmt(basic::Currency amount) { adjAmt_ = amount; }
    // An empty note is written as '' (never Null).
    const std::string& AdjNote() const { return adjNote_; }
    void setAdjNote(std::string note) { adjNote_ = std::move(note); }
    basic::Date AdjDate() const { return adjDate_; }
    void setAdjDate(basic::Date date) { adjDate_ = date; }
    // A number, or Null for anything else.
    const basic::Variant& BuilderMillAllocPaymentID() const { return paymentID_; }
    void setBuilderMillAllocPaymentID(const basic::Variant& value);

protected:
    std::string storedRowSQL() const override { return rowOf("BuilderMillAllocAdjust", "BuilderMillAllocAdjID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsBuilderMillAllocAdjust>(*this); }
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
    std::string adjNote_;
    basic::Date adjDate_;
    basic::Variant paymentID_;
};
