/*
 * Maps one other-rebate row to stored-procedure calls and back. insertSQL and updateSQL build
 * comma-separated argument lists whose order must match each procedure, deleteSQL sends only the
 * id, clearFields restores defaults, and readFields fills members by column name. The rebate type
 * and the region are the arguments formatted with true. The dates are formatted with false, even
 * though they are Variants. createdDate_ is read from the row but never sent.
 */
#include "data/clsRetailerOtherRebateInfo.h"

std::string clsRetailerOtherRebateInfo::RebateText() const { return basic::Format(basic::Variant(percent_), "0.0#%"); }

std::string clsRetailerOtherRebateInfo::insertSQL() const {
    // The order is active, percent, type, region, program, renewal, expiration, price protection,
    // auto renewal. The two trailing flags go through SQLFormatNumber, and only active goes
    // through SQLFormatBoolean.
    return "exec RetailerRegionOtherRebateInfoAddRow " + util_.SQLFormatBoolean(basic::Variant(active_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(percent_), false) + "," + util_.SQLFormatNumber(rebateTypeID_, true) + "," +
           util_.SQLFormatNumber(retailerRegionID_, true) + "," +
           util_.SQLFormatNumber(basic::Variant(rebateProgramID_), false) + "," +
           util_.SQLFormatDate(renewalDate_, false) + "," + util_.SQLFormatDate(expirationDate_, false) + "," +
           util_.SQLFormatNumber(basic::Variant(priceProtection_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(autoRenewal_), false);
}

std::string clsRetailerOtherRebateInfo::updateSQL() const {
    // The order is id, active, percent, type, region, price protection, auto renewal, renewal,
    // expiration.
    return "exec RetailerRegionOtherRebateInfoUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," +
           util_.SQLFormatBoolean(basic::Variant(active_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(percent_), false) + "," + util_.SQLFormatNumber(rebateTypeID_, true) + "," +
           util_.SQLFormatNumber(retailerRegionID_, true) + "," +
           util_.SQLFormatNumber(basic::Variant(priceProtection_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(autoRenewal_), false) + "," + util_.SQLFormatDate(renewalDate_, false) +
           "," + util_.SQLFormatDate(expirationDate_, false);
}

std::string clsRetailerOtherRebateInfo::deleteSQL() const {
    return "exec RetailerRegionOtherRebateInfoDeleteRow " + std::to_string(id_);
}

void clsRetailerOtherRebateInfo::clearFields() {
    id_ = 0;
    active_ = false;
    percent_ = 0;
    createdDate_ = basic::Date(0.0);
    // The chained assignment sets both members to Null.
    rebateTypeID_ = retailerRegionID_ = basic::Variant::Null();
    // readFields has no column for the program, so only the setter and this reset change it.
    rebateProgramID_ = 0;
    renewalDate_ = expirationDate_ = basic::Variant::Null();
    priceProtection_ = autoRenewal_ = false;
}

void clsRetailerOtherRebateInfo::readFields(ado::Fields& fields) {
    id_ = column(fields, "RetailerRegionOtherRebateID").toLong();
    active_ = column(fields, "RebateActive").toBoolean();
    percent_ = column(fields, "OtherRebatePercent").toDouble();
    createdDate_ = column(fields, "CreatedDate").toDate();
    rebateTypeID_ = column(fields, "RetailRebateTypeID");
    retailerRegionID_ = column(fields, "RetailerRegionID");
    priceProtection_ = column(fields, "PriceProtection").toBoolean();
    autoRenewal_ = column(fields, "AutoRenewal").toBoolean();
    // The dates are kept as raw column Variants, so a Null column stays Null.
    renewalDate_ = column(fields, "RenewalDate");
    expirationDate_ = column(fields, "ExpirationDate");
}
