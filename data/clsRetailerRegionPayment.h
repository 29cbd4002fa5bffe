#pragma once
// One rebate payment to a retailer region for a period (RetailerRegionPayment). Stored
// procedures; a delete reports whether a row went and raises a failure. A new or cleared
// payment's period is the current calendar quarter.
#include "common/clsDateUtil.h"
#include "data/PaymentPeriod.h"
#include "data/clsRecord.h"

class clsRetailerRegionPayment : public clsRecord {
public:
    clsRetailerRegionPayment();
    std::string typeName() const override { return "clsRetailerRegionPayment"; }
    std::string DescribedAs() const override { return "Payment " + std::to_string(id_); }

    int32_t RetailerRegionPaymentID() const { return id_; }
    void setRetailerRegionPaymentID(int32_t id) { id_ = id; }
    basic::Date RetailerRegionPaymentDate() const { return paymentDate_; }
    void setRetailerRegionPaymentDate(basic::Date date) { paymentDate_ = date; }
    // 0 the period's first day, 1 its last; any other index raises error 9 (untagged).
    basic::Date PeriodDates(int index) const { return period_.get(index); }
    void setPeriodDates(int index, basic::Date date) { period_.set(index, date); }
    basic::Currency RetailerRegionPaymentAmt() const { return amount_; }
    void setRetailerRegionPaymentAmt(basic::Currency amount) { amount_ = amount; }
    // An empty note means none and is stored as Null.
    const std::string& RetailerRegionPaymentNote() const { return note_; }
    void setRetailerRegionPaymentNote(std::string note) { note_ = std::move(note); }
    int32_t RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(int32_t id) { retailerRegionID_ = id; }

    // Writes one detail line of payment `regionPaymentID` through the program gateway's command
    // layer and returns the rows affected. A base type of 0 is taken from the tier; the line's
    // base value is always 1. The builder payment record takes the same arguments: the program,
    // sales ID, subtotal, notes and region type code are not written, and the record's own
    // fields are neither read nor changed.
    int32_t AddTransRow(int32_t rebateProgramID, basic::Currency baseValue, basic::Currency amount, int32_t regionID,
                        int32_t tierID, int32_t salesID, basic::Currency subtotal, const std::string& notes,
                        const std::string& regionTypeCode, int32_t regionPaymentID, int32_t baseTypeID);

protected:
    std::string storedRowSQL() const override { return rowOf("RetailerRegionPayment", "RetailerRegionPaymentID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsRetailerRegionPayment>(*this); }
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string values() const;
    void setCurrentQuarter();

    clsDateUtil dateUtil_;
    int32_t id_ = 0;
    basic::Date paymentDate_;
    PaymentPeriod period_;
    basic::Currency amount_;
    std::string note_;
    int32_t retailerRegionID_ = 0;
};
