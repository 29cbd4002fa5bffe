#pragma once
// A product coefficient of a builder region for one year (BuilderCoefficient). Nothing in the
// program uses it. It keeps no hold on its row: every AddRow inserts (sending the ID, which the
// database ignores) and returns the new ID without keeping it, UpdateRow always updates, and
// DeleteRow deletes nothing and gives false.
#include "data/clsRecord.h"

class clsBuilderCoefficient : public clsRecord {
public:
    clsBuilderCoefficient() : clsRecord("BuilderCoefficient", DeleteStyle::None) {}
    std::string typeName() const override { return "clsBuilderCoefficient"; }

    int32_t CoefYear() const { return coefYear_; }
    void setCoefYear(int32_t year) { coefYear_ = year; }
    double Coefficient() const { return coefficient_; }
    void setCoefficient(double value) { coefficient_ = value; }
    // A value that passes the numeric test, or Null.
    const basic::Variant& BuilderRegionID() const { return builderRegionID_; }
    void setBuilderRegionID(const basic::Variant& value) { builderRegionID_ = numberOrNull(value); }
    int32_t BuilderCoefficientID() const { return id_; }
    void setBuilderCoefficientID(int32_t id) { id_ = id; }
    const basic::Variant& ProductTypeID() const { return productTypeID_; }
    void setProductTypeID(const basic::Variant& value) { productTypeID_ = numberOrNull(value); }

protected:
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    bool keepsRowID() const override { return false; }
    std::string insertSQL() const override { return "exec BuilderCoefficientAddRow " + values(); }
    std::string updateSQL() const override { return "exec BuilderCoefficientUpdateRow " + values(); }
    std::string deleteSQL() const override { return ""; }
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string values() const;

    int32_t coefYear_ = 0;
    double coefficient_ = 0;
    basic::Variant builderRegionID_;
    int32_t id_ = 0;
    basic::Variant productTypeID_;
};
