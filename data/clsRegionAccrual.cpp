/*
 * Builds the stored-procedure calls for a yearly region accrual row from the kind stem given at
 * construction, so one implementation serves both the retailer and builder twins. Insert and
 * update share one value list and delete sends only the row ID. Reads map the stem-prefixed
 * columns back onto the shared fields.
 */
#include "data/clsRegionAccrual.h"

using basic::Variant;

clsRegionAccrual::clsRegionAccrual(const std::string& kind)
    : clsRecord(kind + "Accrual", DeleteStyle::A), kind_(kind) {}

// Amount, year and region ID, in that order; the update procedure gets the row ID in front of this
// same list, so both procedures must take their parameters in this order.
std::string clsRegionAccrual::values() const {
    return util_.SQLFormatNumber(Variant(amount_), false) + "," + util_.SQLFormatNumber(Variant(year_), false) + "," +
           util_.SQLFormatNumber(Variant(regionID_), false);
}

std::string clsRegionAccrual::insertSQL() const { return "exec " + kind_ + "AccrualAddRow " + values(); }

std::string clsRegionAccrual::updateSQL() const {
    return "exec " + kind_ + "AccrualUpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," + values();
}

std::string clsRegionAccrual::deleteSQL() const { return "exec " + kind_ + "AccrualDeleteRow " + std::to_string(id_); }

void clsRegionAccrual::clearFields() {
    id_ = 0;
    amount_ = basic::Currency();
    year_ = 0;
    regionID_ = 0;
}

void clsRegionAccrual::readFields(ado::Fields& fields) {
    // Column names come from the stem: kind "BuilderRegion" reads BuilderRegionAccrualID,
    // BuilderRegionAccrualAmt, BuilderRegionAccrualYear and, for the region, BuilderRegionID.
    id_ = column(fields, (kind_ + "AccrualID").c_str()).toLong();
    amount_ = column(fields, (kind_ + "AccrualAmt").c_str()).toCurrency();
    year_ = column(fields, (kind_ + "AccrualYear").c_str()).toLong();
    regionID_ = column(fields, (kind_ + "ID").c_str()).toLong();
}
