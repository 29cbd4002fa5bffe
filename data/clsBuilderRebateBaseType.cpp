/*
 * Builds the AddRow and UpdateRow calls the two base-type records share, named by the procedure
 * prefix, and moves ID and description between row and record; only an insert with insertSendsID_
 * set leads with the ID.
 */
#include "data/clsBuilderRebateBaseType.h"

std::string clsBaseTypeRecord::insertSQL() const {
    std::string id = insertSendsID_ ? util_.SQLFormatNumber(basic::Variant(id_), false) + "," : "";
    return "exec " + procedure_ + "AddRow " + id + util_.SQLFormatChar(basic::Variant(desc_), false);
}

std::string clsBaseTypeRecord::updateSQL() const {
    return "exec " + procedure_ + "UpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," +
           util_.SQLFormatChar(basic::Variant(desc_), false);
}

void clsBaseTypeRecord::clearFields() {
    id_ = 0;
    desc_.clear();
}

void clsBaseTypeRecord::readFields(ado::Fields& fields) {
    id_ = column(fields, "BuilderRebateBaseTypeID").toLong();
    desc_ = column(fields, "BuilderRebateBaseDesc").toString();
}
