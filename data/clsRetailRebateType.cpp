/*
 * Builds the calls for a retail rebate type. The insert sends only the description, the update
 * sends the id and then the description, and the delete sends the id. readFields loads both
 * columns, and clearFields resets them to 0 and empty.
 */
#include "data/clsRetailRebateType.h"

std::string clsRetailRebateType::insertSQL() const {
    return "exec RetailRebateTypeAddRow " + util_.SQLFormatChar(basic::Variant(desc_), false);
}

std::string clsRetailRebateType::updateSQL() const {
    return "exec RetailRebateTypeUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," +
           util_.SQLFormatChar(basic::Variant(desc_), false);
}

std::string clsRetailRebateType::deleteSQL() const { return "exec RetailRebateTypeDeleteRow " + std::to_string(id_); }

void clsRetailRebateType::clearFields() {
    id_ = 0;
    desc_.clear();
}

void clsRetailRebateType::readFields(ado::Fields& fields) {
    id_ = columnAsLong(fields, "RetailRebateTypeID");
    desc_ = columnAsText(fields, "RetailRebateTypeDesc");
}
