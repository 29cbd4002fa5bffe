/*
 * Builds the procedure texts of a builder region's rebate base amount and reads its row; add and
 * update take their fields in different orders, so each list follows its own procedure.
 */
#include "data/clsBuilderRebateBaseAmt.h"

// Add order: region, base type, value, program, renewal and expiration dates, then the two flags.
std::string clsBuilderRebateBaseAmt::insertSQL() const {
    return "exec BuilderRebateBaseAmtAddRow " + number(basic::Variant(builderRegionID_)) + "," +
           number(basic::Variant(baseTypeID_)) + "," + number(basic::Variant(baseValue_)) + "," +
           number(basic::Variant(rebateProgramID_)) + "," + util_.SQLFormatDate(renewalDate_, false) + "," +
           util_.SQLFormatDate(expirationDate_, false) + "," + number(basic::Variant(priceProtection_)) + "," +
           number(basic::Variant(autoRenewal_));
}

// Update order: ID, region, base type, value, the two flags, then the two dates; the program ID is
// not sent.
std::string clsBuilderRebateBaseAmt::updateSQL() const {
    return "exec BuilderRebateBaseAmtUpdateRow " + number(basic::Variant(id_)) + "," +
           number(basic::Variant(builderRegionID_)) + "," + number(basic::Variant(baseTypeID_)) + "," +
           number(basic::Variant(baseValue_)) + "," + number(basic::Variant(priceProtection_)) + "," +
           number(basic::Variant(autoRenewal_)) + "," + util_.SQLFormatDate(renewalDate_, false) + "," +
           util_.SQLFormatDate(expirationDate_, false);
}

std::string clsBuilderRebateBaseAmt::deleteSQL() const {
    return "exec BuilderRebateBaseAmtDeleteRow " + std::to_string(id_);
}

void clsBuilderRebateBaseAmt::clearFields() {
    id_ = builderRegionID_ = baseTypeID_ = rebateProgramID_ = 0;
    baseValue_ = basic::Currency();
    // The dates go to Null rather than a zero date.
    renewalDate_ = expirationDate_ = basic::Variant::Null();
    priceProtection_ = autoRenewal_ = false;
}

void clsBuilderRebateBaseAmt::readFields(ado::Fields& fields) {
    id_ = column(fields, "BuilderRebateBaseAmtID").toLong();
    builderRegionID_ = column(fields, "BuilderRegionID").toLong();
    baseTypeID_ = column(fields, "BuilderRebateBaseTypeID").toLong();
    baseValue_ = column(fields, "BuilderRebateBaseValue").toCurrency();
    priceProtection_ = column(fields, "PriceProtection").toBoolean();
    autoRenewal_ = column(fields, "AutoRenewal").toBoolean();
    // The dates stay Variants so a Null column stays Null; the other columns are converted.
    renewalDate_ = column(fields, "RenewalDate");
    expirationDate_ = column(fields, "ExpirationDate");
}
