#pragma once
// Two records of the distributor area that nothing in the program uses: a distributor region's
// sales amount of one product type on one date (DistributorSales), and the link of a
// distributor region to a mill (MillDistributor). Neither keeps a hold on its row: every AddRow
// inserts and returns the new ID without keeping it, UpdateRow always updates, and DeleteRow
// deletes nothing and gives false. They have no ConnectString: only PopulateFromRow binds them.
#include "data/clsRecord.h"

class clsDistributorSales : public clsRecord {
public:
    clsDistributorSales() : clsRecord("DistributorSales", DeleteStyle::None) {}
    std::string typeName() const override { return "clsDistributorSales"; }

    int32_t DistributorRegionID() const { return distributorRegionID_; }
    void setDistributorRegionID(int32_t id) { distributorRegionID_ = id; }
    int32_t DistributorSalesID() const { return id_; }
    void setDistributorSalesID(int32_t id) { id_ = id; }
    basic::Date DistributorSalesDate() const { return date_; }
    void setDistributorSalesDate(basic::Date date) { date_ = date; }
    int32_t ProductTypeID() const { return productTypeID_; }
    void setProductTypeID(int32_t id) { productTypeID_ = id; }
    basic::Currency DistributorSalesAmt() const { return amount_; }
    void setDistributorSalesAmt(basic::Currency amount) { amount_ = amount; }

protected:
    using clsRecord::setConnectString;

    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    bool keepsRowID() const override { return false; }
    std::string insertSQL() const override { return "exec DistributorSalesAddRow " + values(); }
    std::string updateSQL() const override { return "exec DistributorSalesUpdateRow " + values(); }
    std::string deleteSQL() const override { return ""; }
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string values() const;

    int32_t distributorRegionID_ = 0;
    int32_t id_ = 0;
    basic::Date date_;
    int32_t productTypeID_ = 0;
    basic::Currency amount_;
};

class clsMillDistributor : public clsRecord {
public:
    clsMillDistributor() : clsRecord("MillDistributor", DeleteStyle::None) {}
    std::string typeName() const override { return "clsMillDistributor"; }

    int32_t DistributorRegionID() const { return distributorRegionID_; }
    void setDistributorRegionID(int32_t id) { distributorRegionID_ = id; }
    int32_t MillID() const { return millID_; }
    void setMillID(int32_t id) { millID_ = id; }

protected:
    using clsRecord::setConnectString;

    // The link has no ID of its own.
    int32_t recordID() const override { return 0; }
    void setRecordID(int32_t) override {}
    bool keepsRowID() const override { return false; }
    std::string insertSQL() const override { return "exec MillDistributorAddRow " + values(); }
    std::string updateSQL() const override { return "exec MillDistributorUpdateRow " + values(); }
    std::string deleteSQL() const override { return ""; }
    void clearFields() override { distributorRegionID_ = millID_ = 0; }
    void readFields(ado::Fields& fields) override;

private:
    std::string values() const;

    int32_t distributorRegionID_ = 0;
    int32_t millID_ = 0;
};
