#pragma once
// The older yearly accrual amounts: one amount per region and year, for retailer regions
// (RetailerRegionAccrual) and builder regions (BuilderRegionAccrual). The two twins differ only
// in their names. Stored procedures; every value goes as a plain number; deletes report
// failure as false.
#include "data/clsRecord.h"

class clsRegionAccrual : public clsRecord {
protected:
    // `kind`: "RetailerRegion" or "BuilderRegion", the stem of the table's names.
    explicit clsRegionAccrual(const std::string& kind);

    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

    int32_t id_ = 0;
    basic::Currency amount_;
    int32_t year_ = 0;
    int32_t regionID_ = 0;

private:
    std::string values() const;
    std::string kind_;
};

class clsRetailerRegionAccrual : public clsRegionAccrual {
public:
    clsRetailerRegionAccrual() : clsRegionAccrual("RetailerRegion") {}
    std::string typeName() const override { return "clsRetailerRegionAccrual"; }

    int32_t RetailerRegionAccrualID() const { return id_; }
    void setRetailerRegionAccrualID(int32_t id) { id_ = id; }
    basic::Currency RetailerRegionAccrualAmt() const { return amount_; }
    void setRetailerRegionAccrualAmt(basic::Currency amount) { amount_ = amount; }
    int32_t RetailerRegionAccrualYear() const { return year_; }
    void setRetailerRegionAccrualYear(int32_t year) { year_ = year; }
    int32_t RetailerRegionID() const { return regionID_; }
    void setRetailerRegionID(int32_t id) { regionID_ = id; }
};

class clsBuilderRegionAccrual : public clsRegionAccrual {
public:
    clsBuilderRegionAccrual() : clsRegionAccrual("BuilderRegion") {}
    std::string typeName() const override { return "clsBuilderRegionAccrual"; }

    int32_t BuilderRegionAccrualID() const { return id_; }
    void setBuilderRegionAccrualID(int32_t id) { id_ = id; }
    basic::Currency BuilderRegionAccrualAmt() const { return amount_; }
    void setBuilderRegionAccrualAmt(basic::Currency amount) { amount_ = amount; }
    int32_t BuilderRegionAccrualYear() const { return year_; }
    void setBuilderRegionAccrualYear(int32_t year) { year_ = year; }
    int32_t BuilderRegionID() const { return regionID_; }
    void setBuilderRegionID(int32_t id) { regionID_ = id; }
};
