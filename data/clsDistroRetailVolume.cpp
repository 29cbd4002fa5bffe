/*
 * Builds the stored procedure calls for a retailer region's projected volume, and loads or resets
 * its four fields from a row. Insert and update share values(); only the update puts the ID in
 * front.
 */
#include "data/clsDistroRetailVolume.h"

std::string clsDistroRetailVolume::values() const {
    return util_.SQLFormatNumber(basic::Variant(projVolume_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(projYear_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(retailerRegionID_), false);
}

std::string clsDistroRetailVolume::updateSQL() const {
    // ID 7 gives "exec DistroRetailVolumeUpdateRow 7, " followed by volume, year and region.
    return "exec DistroRetailVolumeUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + ", " + values();
}

void clsDistroRetailVolume::clearFields() {
    projVolume_ = 0;
    projYear_ = 0;
    id_ = 0;
    retailerRegionID_ = 0;
}

void clsDistroRetailVolume::readFields(ado::Fields& fields) {
    projVolume_ = column(fields, "ProjVolume").toLong();
    projYear_ = column(fields, "ProjYear").toLong();
    id_ = column(fields, "DistroRetailVolumeID").toLong();
    retailerRegionID_ = column(fields, "RetailerRegionID").toLong();
}
