/*
 * Holds the procedure texts and row reads of two records, a mill's share of a builder region
 * payment and a correction of such a share; each update sends its ID ahead of the list its add
 * uses.
 */
#include "data/clsBuilderMillAllocPayment.h"


using basic::Variant;

// The type is parsed from its text on each call: "7" gives 7, while "" or any other non-number
// gives 0.
int32_t clsBuilderMillAllocPayment::RebateAmountType() const {
    return basic::IsNumeric(Variant(rebateAmountType_)) ? basic::CLng(Variant(rebateAmountType_)) : 0;
}

// Date, amount, type, mill, region payment and builder, in the procedures' parameter order; each
// passes false.
std::string clsBuilderMillAllocPayment::values() const {
    return util_.SQLFormatDate(Variant(rebateDate_), false) + "," + util_.SQLFormatNumber(Variant(rebateAmt_), false) + "," +
           util_.SQLFormatNumber(Variant(rebateAmountType_), false) + "," + util_.SQLFormatNumber(Variant(millID_), false) +
           "," + util_.SQLFormatNumber(Variant(builderRegionPaymentID_), false) + "," +
           util_.SQLFormatNumber(Variant(builderID_), false);
}

std::string clsBuilderMillAllocPayment::insertSQL() const { return "exec BuilderMillAllocPaymentAddRow " + values(); }

std::string clsBuilderMillAllocPayment::updateSQL() const {
    return "exec BuilderMillAllocPaymentUpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," + values();
}

std::string clsBuilderMillAllocPayment::deleteSQL() const { return "exec BuilderMillAllocPaymentDeleteRow " + std::to_string(id_); }

// The type text becomes "0", so it parses to 0; next_ is left alone, so a cleared record stays
// linked to the rest of its chain.
void clsBuilderMillAllocPayment::clearFields() {
    id_ = 0;
    rebateDate_ = basic::Date(0.0);
    rebateAmt_ = basic::Currency();
    millID_ = 0;
    builderRegionPaymentID_ = 0;
    builderID_ = 0;
    builderName_.clear();
    rebateAmountType_ = "0";
    rebateAmountTypeName_.clear();
}

void clsBuilderMillAllocPayment::readFields(ado::Fields& fields) {
    id_ = column(fields, "BuilderMillAllocPaymentID").toLong();
    rebateDate_ = column(fields, "RebateDate").toDate();
    rebateAmt_ = column(fields, "RebateAmt").toCurrency();
    // Read as text, which RebateAmountType parses again on each call.
    rebateAmountType_ = column(fields, "RebateAmountTypeID").toString();
    millID_ = column(fields, "MillID").toLong();
    builderRegionPaymentID_ = column(fields, "BuilderRegionPaymentID").toLong();
    builderID_ = column(fields, "BuilderID").toLong();
}

void clsBuilderMillAllocAdjust::setBuilderMillAllocPaymentID(const Variant& value) { paymentID_ = numberOrNull(value); }

// Amount, note, date and payment; only the payment passes true, so a Null payment ID is sent as it
// is.
std::string clsBuilderMillAllocAdjust::values() const {
    return util_.SQLFormatNumber(Variant(adjAmt_), false) + "," + util_.SQLFormatChar(Variant(adjNote_), false) + "," +
           util_.SQLFormatDate(Variant(adjDate_), false) + "," + util_.SQLFormatNumber(paymentID_, true);
}

std::string clsBuilderMillAllocAdjust::insertSQL() const { return "exec BuilderMillAllocAdjustAddRow " + values(); }

std::string clsBuilderMillAllocAdjust::updateSQL() const {
    return "exec BuilderMillAllocAdjustUpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," + values();
}

std::string clsBuilderMillAllocAdjust::deleteSQL() const { return "exec BuilderMillAllocAdjustDeleteRow " + std::to_string(id_); }

void clsBuilderMillAllocAdjust::clearFields() {
    id_ = 0;
    adjAmt_ = basic::Currency();
    adjNote_.clear();
    adjDate_ = basic::Date(0.0);
    // Null, not 0: a cleared adjustment belongs to no payment.
    paymentID_ = Variant::Null();
}

void clsBuilderMillAllocAdjust::readFields(ado::Fields& fields) {
    id_ = column(fields, "BuilderMillAllocAdjID").toLong();
    adjAmt_ = column(fields, "AdjAmt").toCurrency();
    adjNote_ = column(fields, "AdjNote").toString();
    adjDate_ = column(fields, "AdjDate").toDate();
    // Kept as read, so a Null link survives the load.
    paymentID_ = column(fields, "BuilderMillAllocPaymentID");
}
