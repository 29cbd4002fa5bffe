#include "data/clsFeedProduct.h"

void clsFeedProduct::clearFields() {
    majorMinorID_ = 0;
    description_.clear();
    productTypeID_ = basic::Variant::Null();
}

void clsFeedProduct::readFields(ado::Fields& fields) {
    majorMinorID_ = column(fields, "MajorMinorID").toLong();
    description_ = column(fields, descColumn_).toString();
    productTypeID_ = column(fields, "ProductTypeID");
}
