/*
 * Gives clsRecord the add, update and delete procedure texts of one builder activity amount and
 * fills its fields from a row; update sends the ID ahead of the same list add uses.
 */
#include "data/clsBuilderActual.h"

// The procedures take their arguments by position, so this order must match both; only the payment
// passes true.
std::string clsBuilderActual::values() const {
    return util_.SQLFormatNumber(basic::Variant(amount_), false) + "," + util_.SQLFormatDate(basic::Variant(date_), false) +
           "," + util_.SQLFormatNumber(amtTypeID_, false) + "," + util_.SQLFormatNumber(factor_, false) + "," +
           util_.SQLFormatNumber(builderRegionID_, false) + "," + util_.SQLFormatNumber(paymentID_, true);
}

std::string clsBuilderActual::insertSQL() const { return "exec BuilderActualAddRow " + values(); }

std::string clsBuilderActual::updateSQL() const {
    return "exec BuilderActualUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," + values();
}

std::string clsBuilderActual::deleteSQL() const { return "exec BuilderActualDeleteRow " + std::to_string(id_); }

void clsBuilderActual::clearFields() {
    id_ = 0;
    amount_ = basic::Currency();
    // The zero date, not today.
    date_ = basic::Date(0.0);
    amtTypeID_ = factor_ = builderRegionID_ = paymentID_ = basic::Variant::Null();
}

void clsBuilderActual::readFields(ado::Fields& fields) {
    id_ = column(fields, "BuilderActualID").toLong();
    amount_ = column(fields, "ActualAmt").toCurrency();
    date_ = column(fields, "ActualDate").toDate();
    // These four stay Variants, so a Null column stays Null.
    amtTypeID_ = column(fields, "BuilderAmtTypeID");
    factor_ = column(fields, "BuilderAmtFactor");
    builderRegionID_ = column(fields, "BuilderRegionID");
    paymentID_ = column(fields, "BuilderRegionPaymentID");
}
