#include "data/clsRetailerRegionRebateInfo.h"

#include "common/Numbers.h"

std::string clsRetailerRegionRebateInfo::RebateText() const { return "Rebate " + Numbers::DisplayPercentage(rebatePercent_); }

void clsRetailerRegionRebateInfo::setRetailerRegionID(const basic::Variant& value) { retailerRegionID_ = numberOrNull(value); }

std::string clsRetailerRegionRebateInfo::values() const {
    return util_.SQLFormatNumber(basic::Variant(rebatePercent_), false) + "," +
           util_.SQLFormatNumber(retailerRegionID_, true) + "," +
           util_.SQLFormatBoolean(basic::Variant(advanced_), false);
}

std::string clsRetailerRegionRebateInfo::insertSQL() const { return "exec RetailerRegionRebateInfoAddRow " + values(); }

std::string clsRetailerRegionRebateInfo::updateSQL() const {
    return "exec RetailerRegionRebateInfoUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," + values();
}

std::string clsRetailerRegionRebateInfo::deleteSQL() const {
    return "exec RetailerRegionRebateInfoDeleteRow " + std::to_string(id_);
}

void clsRetailerRegionRebateInfo::clearFields() {
    id_ = 0;
    creationDate_ = basic::Date(0.0);
    rebatePercent_ = 0;
    retailerRegionID_ = basic::Variant::Null();
    advanced_ = false;
}

void clsRetailerRegionRebateInfo::readFields(ado::Fields& fields) {
    id_ = column(fields, "RetailerRegionRebateInfoID").toLong();
    creationDate_ = column(fields, "CreationDate").toDate();
    rebatePercent_ = column(fields, "RebatePercent").toDouble();
    retailerRegionID_ = column(fields, "RetailerRegionID");
    advanced_ = column(fields, "RebateTypeAdvanced").toBoolean();
}
