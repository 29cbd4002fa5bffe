#include "data/clsBuilderRetailerRegion.h"

#include "platform/basic/Strings.h"

std::string clsBuilderRetailerRegion::insertSQL() const {
    return "exec BuilderRetailerRegionAddRow " + util_.SQLFormatNumber(basic::Variant(builderRegionID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(retailerRegionID_), false) + "," + util_.SQLFormatChar(notes_, true);
}

std::string clsBuilderRetailerRegion::updateSQL() const {
    return "exec BuilderRetailerRegionUpdateRow " + util_.SQLFormatNumber(basic::Variant(builderRegionID_), false) +
           "," + util_.SQLFormatNumber(basic::Variant(retailerRegionID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(id_), false) + "," + util_.SQLFormatChar(notes_, true);
}

// The actuals of the relation first take its retailer and distributor where they lack them;
// those that then carry both need the relation no more and let go of it. Whatever remains
// refuses the delete, and so does a dependency count that could not be read (negative): the
// statements already sent stay.
bool clsBuilderRetailerRegion::deleteAllowed() {
    const std::string id = std::to_string(id_);
    // Each column is filled only where the actual lacks it: a relation saved without a
    // distributor must not blank the distributor an actual already carries.
    exec_->ExecSQL(basic::Replace(
        "UPDATE BuilderActual SET RetailerRegionID = ISNULL(rrs.RetailerRegionID, drr.RetailerRegionID), "
        "DistributorRegionID = ISNULL(rrs.DistributorRegionID, drr.DistributorRegionID) "
        "FROM BuilderActual AS rrs, BuilderRetailerRegion AS drr WHERE drr.BuilderRetailID = rrs.BuilderRetailID AND "
        "rrs.BuilderRetailID = @BuilderRetailID AND (rrs.RetailerRegionID IS NULL OR rrs.DistributorRegionID IS NULL)",
        "@BuilderRetailID", id));
    exec_->ExecSQL(basic::Replace("UPDATE BuilderActual SET BuilderRetailID = NULL WHERE RetailerRegionID IS NOT NULL "
                                  "AND DistributorRegionID IS NOT NULL AND BuilderRetailID = @BuilderRetailID",
                                  "@BuilderRetailID", id));
    return Dependencies() == 0;
}

void clsBuilderRetailerRegion::clearFields() {
    builderRegionID_ = retailerRegionID_ = id_ = 0;
    notes_ = basic::Variant::Null();
}

void clsBuilderRetailerRegion::readFields(ado::Fields& fields) {
    builderRegionID_ = column(fields, "BuilderRegionID").toLong();
    retailerRegionID_ = column(fields, "RetailerRegionID").toLong();
    id_ = column(fields, "BuilderRetailID").toLong();
    notes_ = column(fields, "BuilderRetailerNotes");
}
