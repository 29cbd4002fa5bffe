/*
 * Builds the one argument list that the BuilderCoefficient add and update procedures share, and
 * fills the fields from a row.
 */
#include "data/clsBuilderCoefficient.h"

// The ID goes fourth in both calls; region and product type pass true, as Variants that may be
// Null.
std::string clsBuilderCoefficient::values() const {
    return util_.SQLFormatNumber(basic::Variant(coefYear_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(coefficient_), false) + "," +
           util_.SQLFormatNumber(builderRegionID_, true) + "," + util_.SQLFormatNumber(basic::Variant(id_), false) + "," +
           util_.SQLFormatNumber(productTypeID_, true);
}

void clsBuilderCoefficient::clearFields() {
    coefYear_ = id_ = 0;
    coefficient_ = 0;
    builderRegionID_ = productTypeID_ = basic::Variant::Null();
}

void clsBuilderCoefficient::readFields(ado::Fields& fields) {
    coefYear_ = column(fields, "CoefYear").toLong();
    coefficient_ = column(fields, "Coefficient").toDouble();
    builderRegionID_ = column(fields, "BuilderRegionID");
    id_ = column(fields, "BuilderCoefficientID").toLong();
    productTypeID_ = column(fields, "ProductTypeID");
}
