/*
 * Gives a distributor coefficient its stored-procedure calls and the code that loads and resets
 * its fields. values() holds the shared argument list (region, year, coefficient, product type),
 * which the insert sends alone and the update sends after the ID.
 */
#include "data/clsDistributorCoefficient.h"

std::string clsDistributorCoefficient::values() const {
    return util_.SQLFormatNumber(basic::Variant(distributorRegionID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(coefYear_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(coefficient_), false) + "," + util_.SQLFormatNumber(productTypeID_, true);
}

std::string clsDistributorCoefficient::updateSQL() const {
    return "exec DistributorCoefficientUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," + values();
}

std::string clsDistributorCoefficient::deleteSQL() const {
    return "exec DistributorCoefficientDeleteRow " + std::to_string(id_);
}

void clsDistributorCoefficient::clearFields() {
    id_ = distributorRegionID_ = coefYear_ = 0;
    coefficient_ = 0;
    // The product type resets to Null, not 0, matching what the setter keeps.
    productTypeID_ = basic::Variant::Null();
}

void clsDistributorCoefficient::readFields(ado::Fields& fields) {
    id_ = column(fields, "DistributorCoefficientID").toLong();
    distributorRegionID_ = column(fields, "DistributorRegionID").toLong();
    coefYear_ = column(fields, "CoefYear").toLong();
    coefficient_ = column(fields, "Coefficient").toDouble();
    productTypeID_ = column(fields, "ProductTypeID");
}
