#pragma once
// One projected sales volume (DistroRetailVolume): the whole-number volume a retailer region is
// expected to sell in one year. Stored procedures; a delete reports whether a row went and
// raises a failure.
#include "data/clsRecord.h"

class clsDistroRetailVolume : public clsRecord {
public:
    clsDistroRetailVolume() : clsRecord("DistroRetailVolume", DeleteStyle::B, "[DistroRetailVolume.DeleteRow]") {}
    std::string typeName() const override { return "clsDistroRetailVolume"; }

    int32_t ProjVolume() const { return projVolume_; }
    void setProjVolume(int32_t volume) { projVolume_ = volume; }
    int32_t ProjYear() const { return projYear_; }
    void setProjYear(int32_t year) { projYear_ = year; }
    int32_t DistroRetailVolumeID() const { return id_; }
    void setDistroRetailVolumeID(int32_t id) { id_ = id; }
    int32_t RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(int32_t id) { retailerRegionID_ = id; }

protected:
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    bool isStored() const override { return id_ > 0; }
    std::string insertSQL() const override { return "exec DistroRetailVolumeAddRow " + values(); }
    std::string updateSQL() const override;
    std::string deleteSQL() const override { return "exec DistroRetailVolumeDeleteRow " + std::to_string(id_); }
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    // Volume, year and region, as both procedures take them.
    std::string values() const;

    int32_t projVolume_ = 0;
    int32_t projYear_ = 0;
    int32_t id_ = 0;
    int32_t retailerRegionID_ = 0;
};
