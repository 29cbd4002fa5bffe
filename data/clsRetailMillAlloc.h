#pragma once
// One mill's allocation definition for one retailer region (RetailMillAlloc): the row says the
// mill bears part of the region's retail rebate; its percent record (simple method) or its
// criteria lists (advanced method) say how much. The lists hold the criterion records by
// reference, keyed "K" + each criterion's own ID, in the order added. The definition's own
// AddRow, UpdateRow and DeleteRow touch neither the lists nor the percent record: criteria are
// written by their own AddRow and deleted by the Remove operations.
#include <memory>

#include "data/RecordList.h"
#include "data/clsRecord.h"
#include "data/clsRetailMillAllocCriteria.h"

class clsRetailMillAlloc : public clsRecord {
public:
    clsRetailMillAlloc() : clsRecord("RetailMillAlloc", DeleteStyle::A) {}
    std::string typeName() const override { return "clsRetailMillAlloc"; }

    using ProductList = RecordList<clsRetailMillAllocByProduct>;
    using StateList = RecordList<clsRetailMillAllocByState>;
    using RetailerList = RecordList<clsRetailMillAllocByRetailer>;

    // The region's sales of the period (both bounds; texts that are no date go as 0) that match
    // the stored criteria of this definition, in the region's subtree; 0 when none match.
    basic::Currency ComputeTotalSales(const std::string& startDate, const std::string& endDate);

    const std::shared_ptr<ProductList>& Products() const { return products_; }
    void setProducts(std::shared_ptr<ProductList> list) { products_ = std::move(list); }
    const std::shared_ptr<RetailerList>& Retailers() const { return retailers_; }
    void setRetailers(std::shared_ptr<RetailerList> list) { retailers_ = std::move(list); }
    const std::shared_ptr<StateList>& States() const { return states_; }
    void setStates(std::shared_ptr<StateList> list) { states_ = std::move(list); }
    // nullptr when the definition has no percent record.
    const std::shared_ptr<clsRetailMillAllocByPercent>& ByPercent() const { return byPercent_; }
    void setByPercent(std::shared_ptr<clsRetailMillAllocByPercent> record) { byPercent_ = std::move(record); }

    // Lookups find the first listed record with the value (numbers compare as numbers, a Null
    // value never matches; states compare exactly, case included), nullptr when none.
    bool ProductExists(int32_t productTypeID);
    std::shared_ptr<clsRetailMillAllocByProduct> GetProduct(int32_t productTypeID);
    void AddProduct(const std::shared_ptr<clsRetailMillAllocByProduct>& record);
    std::shared_ptr<clsRetailMillAllocByState> GetState(const std::string& state);
    bool StateExists(const std::string& state);
    void AddState(const std::shared_ptr<clsRetailMillAllocByState>& record);
    std::shared_ptr<clsRetailMillAllocByRetailer> GetRetailer(int32_t retailerRegionID);
    bool RetailerExists(int32_t retailerRegionID);
    void AddRetailer(const std::shared_ptr<clsRetailMillAllocByRetailer>& record);
    // Deletes the first matching criterion's row and then unlists it. False when its delete
    // failed: the record then stays listed. True when it went, or when nothing matched.
    bool RemoveProduct(int32_t productTypeID);
    bool RemoveState(const std::string& state);
    bool RemoveRetailer(int32_t retailerRegionID);

    int32_t RetailMillAllocID() const { return id_; }
    void setRetailMillAllocID(int32_t id) { id_ = id; }
    basic::Date CreationDate() const { return creationDate_; }
    void setCreationDate(basic::Date date) { creationDate_ = date; }
    int32_t RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(int32_t id) { retailerRegionID_ = id; }
    // A number, or Null for anything else.
    const basic::Variant& MillID() const { return millID_; }
    void setMillID(const basic::Variant& value);

    // Reads the stored criteria and the percent record into the lists (which are not emptied
    // first: a criterion listed already fails with the duplicate key).
    void LoadSelectionData();

protected:
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    // Each row of the procedure as a new criterion bound to this definition's connection,
    // listed through `add`.
    template <class Criterion>
    void loadCriteria(const char* procedure, void (clsRetailMillAlloc::*add)(const std::shared_ptr<Criterion>&));
    void LoadProducts();
    void LoadStates();
    void LoadRetailers();
    void LoadPercent();

    int32_t id_ = 0;
    basic::Date creationDate_;
    int32_t retailerRegionID_ = 0;
    basic::Variant millID_;
    std::shared_ptr<ProductList> products_ = std::make_shared<ProductList>();
    std::shared_ptr<RetailerList> retailers_ = std::make_shared<RetailerList>();
    std::shared_ptr<StateList> states_ = std::make_shared<StateList>();
    std::shared_ptr<clsRetailMillAllocByPercent> byPercent_;
};
