#pragma once
// One activity amount of a builder region (BuilderActual): how much of one base type it did as
// of a date, with the factor applied and the payment it was paid with. Stored procedures;
// deletes report failure as false.
#include "data/clsRecord.h"

class clsBuilderActual : public clsRecord {
public:
    clsBuilderActual() : clsRecord("BuilderActual", DeleteStyle::A) {}
    std::string typeName() const override { return "clsBuilderActual"; }

    int32_t BuilderActualID() const { return id_; }
    void setBuilderActualID(int32_t id) { id_ = id; }
    basic::Currency ActualAmt() const { return amount_; }
    void setActualAmt(basic::Currency amount) { amount_ = amount; }
    basic::Date ActualDate() const { return date_; }
    void setActualDate(basic::Date date) { date_ = date; }
    // Each a value that passes the numeric test, or Null. The type, factor and region are sent
    // as 0 when Null, the payment as Null.
    const basic::Variant& BuilderAmtTypeID() const { return amtTypeID_; }
    void setBuilderAmtTypeID(const basic::Variant& value) { amtTypeID_ = numberOrNull(value); }
    const basic::Variant& BuilderAmtFactor() const { return factor_; }
    void setBuilderAmtFactor(const basic::Variant& value) { factor_ = numberOrNull(value); }
    const basic::Variant& BuilderRegionID() const { return builderRegionID_; }
    void setBuilderRegionID(const basic::Variant& value) { builderRegionID_ = numberOrNull(value); }
    const basic::Variant& BuilderRegionPaymentID() const { return paymentID_; }
    void setBuilderRegionPaymentID(const basic::Variant& value) { paymentID_ = numberOrNull(value); }

protected:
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
    basic::Currency amount_;
    basic::Date date_;
    basic::Variant amtTypeID_, factor_, builderRegionID_, paymentID_;
};
