/*
 * Loads, resets and writes one row of a feed's product map; insert and update both send the AddRow
 * text built here.
 */
#include "data/clsFeedProduct.h"

void clsFeedProduct::clearFields() {
    majorMinorID_ = 0;
    description_.clear();
    productTypeID_ = basic::Variant::Null();
}

void clsFeedProduct::readFields(ado::Fields& fields) {
    majorMinorID_ = column(fields, "MajorMinorID").toLong();
    description_ = column(fields, descColumn_).toString();
    // Kept as the raw Variant, so an unmapped Null type survives the read.
    productTypeID_ = column(fields, "ProductTypeID");
}

std::string clsFeedProduct::updateSQL() const {
    using basic::Variant;
    // The true flag lets a Null product type go to the procedure as Null.
    return "exec " + recordName() + "AddRow " + util_.SQLFormatNumber(Variant(majorMinorID_), false) + "," +
           util_.SQLFormatChar(Variant(description_), false) + "," + util_.SQLFormatNumber(productTypeID_, true);
}

std::string clsFeedProduct::deleteSQL() const {
    return "exec " + recordName() + "DeleteRow " + std::to_string(majorMinorID_);
}
