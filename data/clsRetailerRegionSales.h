#pragma once
// One sales amount of a retailer region (RetailerRegionSales): a product type bought on a date
// through a distributor-retailer relation, with the import batch it came in (0 when entered by
// hand). Stored procedures; a delete reports whether a row went and raises a failure. The
// batch is written, never read back.
#include "data/clsRecord.h"

class clsRetailerRegionSales : public clsRecord {
public:
    clsRetailerRegionSales() : clsRecord("RetailerRegionSales", DeleteStyle::B, "[clsRetailerRegionSales_DeleteRow]") {}
    std::string typeName() const override { return "clsRetailerRegionSales"; }

    int32_t RetailerRegionSalesID() const { return id_; }
    void setRetailerRegionSalesID(int32_t id) { id_ = id; }
    int32_t RetailerSalesBatchID() const { return batchID_; }
    void setRetailerSalesBatchID(int32_t id) { batchID_ = id; }
    basic::Date RetailerRegionSalesDate() const { return date_; }
    void setRetailerRegionSalesDate(basic::Date date) { date_ = date; }
    basic::Currency RetailerRegionSalesAmt() const { return amount_; }
    void setRetailerRegionSalesAmt(basic::Currency amount) { amount_ = amount; }
    int32_t ProductTypeID() const { return productTypeID_; }
    void setProductTypeID(int32_t id) { productTypeID_ = id; }
    int32_t DistroRetailID() const { return distroRetailID_; }
    void setDistroRetailID(int32_t id) { distroRetailID_ = id; }

protected:
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    bool isStored() const override { return id_ > 0; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string values() const;

    int32_t id_ = 0;
    int32_t batchID_ = 0;
    basic::Date date_;
    basic::Currency amount_;
    int32_t productTypeID_ = 0;
    int32_t distroRetailID_ = 0;
};
