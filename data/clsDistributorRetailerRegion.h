#pragma once
// A distributor region supplying a retailer region (DistributorRetailerRegion), with the terms,
// notes and allocation agreed for the pair; the retailer's sales hang on it. Stored procedures
// sent as text; an update never changes the pair. MoveRow hands the retailer's relation with
// its sales from one distributor to another, through the program gateway's shared command
// layer. A delete reports failure (the database refuses while sales hang on it) as false.
#include "data/clsRecord.h"

class clsDistributorRetailerRegion : public clsRecord {
public:
    clsDistributorRetailerRegion() : clsRecord("DistributorRetailerRegion", DeleteStyle::A) {}
    std::string typeName() const override { return "clsDistributorRetailerRegion"; }
    std::string DescribedAs() const override;

    // The number of sales rows on the relation; &H80040000 when the query fails.
    int32_t Dependencies() const { return dependencyWord("udf_DistroRetailRegionDependencies"); }

    int32_t DistributorRegionID() const { return distributorRegionID_; }
    void setDistributorRegionID(int32_t id) { distributorRegionID_ = id; }
    // The distributor MoveRow moves the relation away from; nothing else writes it.
    int32_t OldDistributorRegionID() const { return oldDistributorRegionID_; }
    void setOldDistributorRegionID(int32_t id) { oldDistributorRegionID_ = id; }
    int32_t RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(int32_t id) { retailerRegionID_ = id; }
    // The ID held: 0 for a relation not yet stored, whether or not its pair is stored already.
    int32_t DistroRetailID() const { return id_; }
    void setDistroRetailID(int32_t id) { id_ = id; }
    // An empty text is Null.
    const basic::Variant& ContractTerms() const { return contractTerms_; }
    void setContractTerms(const basic::Variant& value) { contractTerms_ = textOrNull(value); }
    // The pair's share, a fraction (1 = 100%); column AllocatePercent.
    basic::Currency Allocation() const { return allocation_; }
    void setAllocation(basic::Currency value) { allocation_ = value; }
    const basic::Variant& DistroRetailNotes() const { return notes_; }
    void setDistroRetailNotes(const basic::Variant& value) { notes_ = textOrNull(value); }
    // Display names, kept in memory only.
    const std::string& DistributorRegionName() const { return distributorRegionName_; }
    void setDistributorRegionName(std::string name) { distributorRegionName_ = std::move(name); }
    const std::string& RetailerRegionDesc() const { return retailerRegionDesc_; }
    void setRetailerRegionDesc(std::string desc) { retailerRegionDesc_ = std::move(desc); }

    // Moves the retailer's relation from OldDistributorRegionID to DistributorRegionID with its
    // sales, sets terms, notes and allocation, and keeps and returns the relation's ID.
    int32_t MoveRow();
    // Deletes relation `relationID` (0: this one). A relation not stored gives true and sends
    // nothing, whatever ID is given.
    bool DeleteRow(int32_t relationID = 0);
    // A copy bound to the same database, without OldDistributorRegionID; nothing is written.
    std::shared_ptr<clsDistributorRetailerRegion> Clone() const;

protected:
    std::string storedRowSQL() const override { return rowOf("DistributorRetailerRegion", "DistroRetailID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsDistributorRetailerRegion>(*this); }
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    bool isStored() const override { return id_ > 0; }
    bool hasRowToDelete() const override { return id_ > 0; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    int32_t distributorRegionID_ = 0;
    int32_t retailerRegionID_ = 0;
    int32_t id_ = 0;
    basic::Variant contractTerms_;
    basic::Variant notes_;
    basic::Currency allocation_;
    std::string distributorRegionName_;
    std::string retailerRegionDesc_;
    int32_t oldDistributorRegionID_ = 0;
    int32_t deleteID_ = 0;   // the relation the delete under way names; 0 for this one
};
