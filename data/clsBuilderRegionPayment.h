#pragma once
// A rebate payment to a builder region for a period (BuilderRegionPayment) with its breakdown
// lines (RebatePaymentTrans, written by AddTransRow), and an amount added to such a payment
// (BuilderRegionPaymentAdjust). Stored procedures; deletes report failure as false. Empty
// notes go as '' (never Null); a new payment's period dates are the zero date.
// The adjustments a calculation saves form a chain through NextAdjustment: each holds the
// next, so whoever holds the head keeps the whole chain.
#include <memory>

#include "data/PaymentPeriod.h"
#include "data/clsRecord.h"

class clsBuilderRegionPayment : public clsRecord {
public:
    clsBuilderRegionPayment() : clsRecord("BuilderRegionPayment", DeleteStyle::A) {}
    std::string typeName() const override { return "clsBuilderRegionPayment"; }
    std::string DescribedAs() const override { return "Payment " + std::to_string(id_); }

    int32_t BuilderRegionPaymentID() const { return id_; }
    void setBuilderRegionPaymentID(int32_t id) { id_ = id; }
    int32_t BuilderRegionID() const { return builderRegionID_; }
    void setBuilderRegionID(int32_t id) { builderRegionID_ = id; }
    // 0 the period's first day, 1 its last; any other index raises error 9 (untagged).
    basic::Date PeriodDates(int index) const { return period_.get(index); }
    void setPeriodDates(int index, basic::Date date) { period_.set(index, date); }
    basic::Date BuilderRegionPaymentDate() const { return paymentDate_; }
    void setBuilderRegionPaymentDate(basic::Date date) { paymentDate_ = date; }
    basic::Currency BuilderRegionPaymentAmt() const { return amount_; }
    void setBuilderRegionPaymentAmt(basic::Currency amount) { amount_ = amount; }
    basic::Currency BuilderRegionPaymentGrossAmt() const { return grossAmount_; }
    void setBuilderRegionPaymentGrossAmt(basic::Currency amount) { grossAmount_ = amount; }
    const std::string& BuilderRegionPaymentNote() const { return note_; }
    void setBuilderRegionPaymentNote(std::string note) { note_ = std::move(note); }

    // Writes one breakdown line of payment `regionPaymentID` through the program gateway's
    // command layer and returns the rows affected. A base type of 0 is taken from the tier;
    // empty notes go as Null. The record's own fields are neither read nor changed.
    int32_t AddTransRow(int32_t rebateProgramID, basic::Currency baseValue, basic::Currency amount, int32_t regionID,
                        int32_t tierID, int32_t salesID, basic::Currency subtotal, const std::string& notes,
                        const std::string& regionTypeCode, int32_t regionPaymentID, int32_t baseTypeID);

protected:
    std::string storedRowSQL() const override { return rowOf("BuilderRegionPayment", "BuilderRegionPaymentID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsBuilderRegionPayment>(*this); }
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;
    // A payment a check request names stays where it is, with no error from the procedure.
    bool deleteKeptRow(int32_t rowsDeleted) override;

private:
    std::string values() const;

    int32_t id_ = 0;
    int32_t builderRegionID_ = 0;
    PaymentPeriod period_;
    basic::Date paymentDate_;
    basic::Currency amount_;
    basic::Currency grossAmount_;
    std::string note_;
};

// An allowance payment: the builder payment under a second name, with the same members,
// statements, tables and tags. Nothing creates one.
class clsAllowancePayment : public clsBuilderRegionPayment {
public:
    std::string typeName() const override { return "clsAllowancePayment"; }

protected:
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsAllowancePayment>(*this); }
};

class clsBuilderRegionPaymentAdjust : public clsRecord {
public:
    clsBuilderRegionPaymentAdjust() : clsRecord("BuilderRegionPaymentAdjust", DeleteStyle::A) {}
    std::string typeName() const override { return "clsBuilderRegionPaymentAdjust"; }
    std::string DescribedAs() const override { return "Payment adjustment " + std::to_string(id_); }

    const std::shared_ptr<clsBuilderRegionPaymentAdjust>& NextAdjustment() const { return next_; }
    void setNextAdjustment(std::shared_ptr<clsBuilderRegionPaymentAdjust> next) { next_ = std::move(next); }
    bool HasNext() const { return next_ != nullptr; }

    int32_t BuilderRegionPaymentAdjID() const { return id_; }
    void setBuilderRegionPaymentAdjID(int32_t id) { id_ = id; }
    basic::Currency AdjAmt() const { return adjAmt_; }
    void setAdjAmt(basic::Currency amount) { adjAmt_ = amount; }
    int32_t RebateAmountType() const { return rebateAmountType_; }
    void setRebateAmountType(int32_t id) { rebateAmountType_ = id; }
    // Shown by callers; never written or read from a row.
    const std::string& RebateAmountTypeName() const { return rebateAmountTypeName_; }
    void setRebateAmountTypeName(std::string name) { rebateAmountTypeName_ = std::move(name); }
    const std::string& AdjNote() const { return adjNote_; }
    void setAdjNote(std::string note) { adjNote_ = std::move(note); }
    basic::Date AdjDate() const { return adjDate_; }
    void setAdjDate(basic::Date date) { adjDate_ = date; }
    int32_t BuilderRegionPaymentID() const { return paymentID_; }
    void setBuilderRegionPaymentID(int32_t id) { paymentID_ = id; }
    int32_t BuilderID() const { return builderID_; }
    void setBuilderID(int32_t id) { builderID_ = id; }
    // Shown by callers; never written or read from a row.
    const std::string& BuilderName() const { return builderName_; }
    void setBuilderName(std::string name) { builderName_ = std::move(name); }

protected:
    std::string storedRowSQL() const override { return rowOf("BuilderRegionPaymentAdjust", "BuilderRegionPaymentAdjID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsBuilderRegionPaymentAdjust>(*this); }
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
    int32_t rebateAmountType_ = 0;
    std::string rebateAmountTypeName_;
    std::string adjNote_;
    basic::Date adjDate_;
    int32_t paymentID_ = 0;
    int32_t builderID_ = 0;
    std::string builderName_;
    std::shared_ptr<clsBuilderRegionPaymentAdjust> next_;
};
