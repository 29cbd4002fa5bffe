#pragma once
// One product coefficient of a distributor region for one year (DistributorCoefficient): the
// product type's share of the distributor's sales, a fraction. Stored procedures; a delete
// reports whether a row went and raises a failure.
#include "data/clsRecord.h"

class clsDistributorCoefficient : public clsRecord {
public:
    clsDistributorCoefficient()
        : clsRecord("DistributorCoefficient", DeleteStyle::B, "[DistributorCoefficient.DeleteRow]") {}
    std::string typeName() const override { return "clsDistributorCoefficient"; }

    int32_t DistributorCoefficientID() const { return id_; }
    void setDistributorCoefficientID(int32_t id) { id_ = id; }
    int32_t DistributorRegionID() const { return distributorRegionID_; }
    void setDistributorRegionID(int32_t id) { distributorRegionID_ = id; }
    int32_t CoefYear() const { return coefYear_; }
    void setCoefYear(int32_t year) { coefYear_ = year; }
    double Coefficient() const { return coefficient_; }
    void setCoefficient(double value) { coefficient_ = value; }
    // A value that passes the numeric test, or Null.
    const basic::Variant& ProductTypeID() const { return productTypeID_; }
    void setProductTypeID(const basic::Variant& value) { productTypeID_ = numberOrNull(value); }

protected:
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    bool isStored() const override { return id_ > 0; }
    std::string insertSQL() const override { return "exec DistributorCoefficientAddRow " + values(); }
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string values() const;

    int32_t id_ = 0;
    int32_t distributorRegionID_ = 0;
    int32_t coefYear_ = 0;
    double coefficient_ = 0;
    basic::Variant productTypeID_;
};
