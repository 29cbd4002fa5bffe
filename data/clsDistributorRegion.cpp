/*
 * Builds the distributor region's insert and update calls and loads or resets its fields. Both
 * calls send the same values, but the update puts the ID between parent and note and sends the
 * market as a number. It also formats the attributes with false instead of the number helper's
 * true.
 */
#include "data/clsDistributorRegion.h"

std::string clsDistributorRegion::insertSQL() const {
    return "exec DistributorRegionAddRow " + util_.SQLFormatChar(basic::Variant(name_), false) + "," + text(location_) +
           "," + text(customerRegion_) + "," + text(ztnCustID_) + "," + text(ztnAddressSeq_) + "," + text(marketID_) +
           "," + text(state_) + "," + number(parentID_) + "," + text(note_) + "," + number(basic::Variant(attributes_));
}

// The ZTN fields go quoted, as the insert sends them: as numbers a value with letters would be
// lost and one with leading zeros changed at every save.
std::string clsDistributorRegion::updateSQL() const {
    return "exec DistributorRegionUpdateRow " + util_.SQLFormatChar(basic::Variant(name_), false) + "," +
           text(location_) + "," + text(customerRegion_) + "," + text(ztnCustID_) + "," + text(ztnAddressSeq_) + "," +
           number(marketID_) + "," + text(state_) + "," + number(parentID_) + "," +
           util_.SQLFormatNumber(basic::Variant(id_), false) + "," + text(note_) + "," +
           util_.SQLFormatNumber(basic::Variant(attributes_), false);
}

void clsDistributorRegion::clearFields() {
    // The manager is no column and stays.
    id_ = 0;
    name_.clear();
    location_ = state_ = customerRegion_ = marketID_ = ztnCustID_ = ztnAddressSeq_ = parentID_ = note_ =
        basic::Variant::Null();
    // Setting attributes to 0 clears the Direct and Inactive flags together.
    attributes_ = 0;
}

void clsDistributorRegion::readFields(ado::Fields& fields) {
    name_ = column(fields, "DistributorRegionName").toString();
    location_ = column(fields, "DistributorRegionLocation");
    customerRegion_ = column(fields, "CustomerRegion");
    ztnCustID_ = column(fields, "ZTN_CustID");
    ztnAddressSeq_ = column(fields, "ZTN_Address_Seq_Num");
    marketID_ = column(fields, "RegionMarketID");
    state_ = column(fields, "DistributorRegionState");
    parentID_ = column(fields, "DistributorRegionParentID");
    // The read order here does not matter, since each value is fetched by name through column().
    id_ = column(fields, "DistributorRegionID").toLong();
    note_ = column(fields, "DistributorRegionNote");
    attributes_ = column(fields, "Attributes").toLong();
}
