#include "data/clsProduct.h"

std::string clsProduct::Identifier() const {
    std::string desc = productDesc_.isNull() || productDesc_.isEmpty() ? std::string() : basic::CStr(productDesc_);
    return "#" + std::to_string(productTypeID_) + ";" + desc + "|";
}

void clsProduct::setProductDesc(const basic::Variant& value) { productDesc_ = textOrNull(value); }

std::string clsProduct::insertSQL() const {
    return "INSERT INTO Product (ProductDesc, PrintVisible) VALUES (" + util_.SQLFormatChar(productDesc_, false) +
           ", " + util_.SQLFormatBoolean(basic::Variant(printVisible_), false) + ")";
}

std::string clsProduct::updateSQL() const {
    return "UPDATE Product SET ProductDesc = " + util_.SQLFormatChar(productDesc_, false) +
           ", PrintVisible = " + util_.SQLFormatBoolean(basic::Variant(printVisible_), false) +
           " WHERE ProductTypeID = " + std::to_string(productTypeID_);
}

std::string clsProduct::deleteSQL() const {
    return "DELETE Product WHERE ProductTypeID = " + std::to_string(productTypeID_);
}

void clsProduct::clearFields() {
    productTypeID_ = 0;
    productDesc_ = basic::Variant::Null();
    printVisible_ = true;
}

void clsProduct::readFields(ado::Fields& fields) {
    productTypeID_ = column(fields, "ProductTypeID").toLong();
    productDesc_ = column(fields, "ProductDesc");
    printVisible_ = column(fields, "PrintVisible").toBoolean();
}
