/*
 * Builds the add, update and delete procedure texts of one Kestrin point entry and reads a row
 * into its four fields.
 */
#include "data/clsBuilderKestrin.h"

// Points, date and account go by position; update puts the entry's ID in front of them.
std::string clsBuilderKestrin::values() const {
    return util_.SQLFormatNumber(basic::Variant(points_), false) + "," + util_.SQLFormatDate(basic::Variant(date_), false) +
           "," + util_.SQLFormatNumber(basic::Variant(accountID_), false);
}

std::string clsBuilderKestrin::insertSQL() const { return "exec BuilderKestrinAddRow " + values(); }

std::string clsBuilderKestrin::updateSQL() const {
    return "exec BuilderKestrinUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," + values();
}

std::string clsBuilderKestrin::deleteSQL() const { return "exec BuilderKestrinDeleteRow " + std::to_string(id_); }

void clsBuilderKestrin::clearFields() {
    id_ = points_ = accountID_ = 0;
    // The date goes back to the zero date, not today.
    date_ = basic::Date(0.0);
}

// Each column is converted on read; none is kept as a Variant.
void clsBuilderKestrin::readFields(ado::Fields& fields) {
    id_ = column(fields, "BuilderKestrinID").toLong();
    points_ = column(fields, "BuilderKestrinPoints").toLong();
    date_ = column(fields, "BuilderKestrinDate").toDate();
    accountID_ = column(fields, "KestrinAccountID").toLong();
}
