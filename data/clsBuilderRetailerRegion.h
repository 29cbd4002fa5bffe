#pragma once
// A builder region related to a retailer region (BuilderRetailerRegion), with notes. Stored
// procedures sent as text. Its delete first completes and detaches the builder actuals linked
// to the relation, then refuses (false) while any still depend on it; a failed dependency query
// refuses too. The distributor is kept for the callers only: never read from a row nor written.
#include "data/clsRecord.h"

class clsBuilderRetailerRegion : public clsRecord {
public:
    clsBuilderRetailerRegion() : clsRecord("BuilderRetailerRegion", DeleteStyle::A) {}
    std::string typeName() const override { return "clsBuilderRetailerRegion"; }
    std::string DescribedAs() const override {
        return "The relation of builder " + regionNamed(builderRegionID_, "B") + " and retailer " +
               regionNamed(retailerRegionID_, "R");
    }

    // The number of builder actuals on the relation; &H80040000 when the query fails.
    int32_t Dependencies() const { return dependencyWord("udf_BuilderRetailRegionDependencies"); }

    int32_t BuilderRegionID() const { return builderRegionID_; }
    void setBuilderRegionID(int32_t id) { builderRegionID_ = id; }
    int32_t RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(int32_t id) { retailerRegionID_ = id; }
    int32_t BuilderRetailID() const { return id_; }
    void setBuilderRetailID(int32_t id) { id_ = id; }
    int32_t DistributorRegionID() const { return distributorRegionID_; }
    void setDistributorRegionID(int32_t id) { distributorRegionID_ = id; }
    // An empty text is Null.
    const basic::Variant& BuilderRetailerNotes() const { return notes_; }
    void setBuilderRetailerNotes(const basic::Variant& value) { notes_ = textOrNull(value); }

protected:
    std::string storedRowSQL() const override { return rowOf("BuilderRetailerRegion", "BuilderRetailID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsBuilderRetailerRegion>(*this); }
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    bool deleteAllowed() override;
    bool hasRowToDelete() const override { return id_ > 0; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override { return "exec BuilderRetailerRegionDeleteRow " + std::to_string(id_); }
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    int32_t builderRegionID_ = 0;
    int32_t retailerRegionID_ = 0;
    int32_t id_ = 0;
    int32_t distributorRegionID_ = 0;
    basic::Variant notes_;
};
