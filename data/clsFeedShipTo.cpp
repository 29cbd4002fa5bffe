#include "data/clsFeedShipTo.h"

void clsFeedShipTo::clearFields() {
    id_ = 0;
    retailerName_.clear();
    shipToID_ = 0;
    branch_ = storeNo_ = storeLocation_ = state_ = retailerRegionID_ = errorCategory_ = errorMessage_ =
        basic::Variant::Null();
}

void clsFeedShipTo::readFields(ado::Fields& fields) {
    id_ = column(fields, keyColumn_).toLong();
    retailerName_ = column(fields, "RetailerName").toString();
    shipToID_ = column(fields, "ShipToID").toLong();
    branch_ = column(fields, "Branch");
    storeNo_ = column(fields, "StoreNo");
    storeLocation_ = column(fields, "StoreLocation");
    state_ = column(fields, "State");
    retailerRegionID_ = column(fields, "RetailerRegionID");
    errorCategory_ = column(fields, "ErrorCategory");
    errorMessage_ = column(fields, "ErrorMessage");
}
