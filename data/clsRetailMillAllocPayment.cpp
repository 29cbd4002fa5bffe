/*
 * Maps two records, a mill's allocation payment and its adjustment, to stored-procedure calls and
 * back from rows. In each class, values() builds the comma-separated argument list that both
 * insert and update use. Update puts the record id in front of that list, and delete sends the id
 * alone. clearFields restores defaults and readFields fills the members by column name. The
 * Variant members that may hold Null are the ones formatted with the second argument true.
 */
#include "data/clsRetailMillAllocPayment.h"


using basic::Variant;

int32_t clsRetailMillAllocPayment::RebateAmountType() const {
    // Any text that fails the numeric test reads 0, so "abc" gives 0 and "7" gives 7.
    return basic::IsNumeric(Variant(rebateAmountType_)) ? basic::CLng(Variant(rebateAmountType_)) : 0;
}

void clsRetailMillAllocPayment::setMillID(const Variant& value) { millID_ = numberOrNull(value); }

std::string clsRetailMillAllocPayment::values() const {
    // The argument order is date, amount, type, mill, region payment, retailer, and it must match
    // the procedure's parameters. MillID is the only argument sent with true.
    return util_.SQLFormatDate(Variant(rebateDate_), false) + "," + util_.SQLFormatNumber(Variant(rebateAmt_), false) + "," +
           util_.SQLFormatNumber(Variant(rebateAmountType_), false) + "," + util_.SQLFormatNumber(millID_, true) + "," +
           util_.SQLFormatNumber(Variant(retailerRegionPaymentID_), false) + "," +
           util_.SQLFormatNumber(Variant(retailerID_), false);
}

std::string clsRetailMillAllocPayment::insertSQL() const { return "exec RetailMillAllocPaymentAddRow " + values(); }

std::string clsRetailMillAllocPayment::updateSQL() const {
    // The id comes first, so the update receives seven arguments where the insert receives six.
    return "exec RetailMillAllocPaymentUpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," + values();
}

std::string clsRetailMillAllocPayment::deleteSQL() const { return "exec RetailMillAllocPaymentDeleteRow " + std::to_string(id_); }

void clsRetailMillAllocPayment::clearFields() {
    id_ = 0;
    rebateDate_ = basic::Date(0.0);
    rebateAmt_ = basic::Currency();
    millID_ = Variant::Null();
    retailerRegionPaymentID_ = 0;
    retailerID_ = 0;
    // Resetting to "0" rather than to empty text reads and writes 0 all the same.
    rebateAmountType_ = "0";
    // The name is cleared even though readFields never fills it.
    rebateAmountTypeName_.clear();
}

void clsRetailMillAllocPayment::readFields(ado::Fields& fields) {
    id_ = column(fields, "RetailMillAllocPaymentID").toLong();
    rebateDate_ = column(fields, "RebateDate").toDate();
    rebateAmt_ = column(fields, "RebateAmt").toCurrency();
    // The column is kept as text, and RebateAmountType converts it back to a number.
    rebateAmountType_ = column(fields, "RebateAmountTypeID").toString();
    millID_ = column(fields, "MillID");
    retailerRegionPaymentID_ = column(fields, "RetailerRegionPaymentID").toLong();
    retailerID_ = column(fields, "RegionID").toLong();
}

void clsRetailMillAllocAdjust::setAdjNote(const Variant& value) { adjNote_ = textOrNull(value); }
void clsRetailMillAllocAdjust::setRetailMillAllocPaymentID(const Variant& value) { paymentID_ = numberOrNull(value); }
void clsRetailMillAllocAdjust::setRebateAmountTypeID(const Variant& value) { rebateAmountTypeID_ = numberOrNull(value); }

// The order is amount, note, date, payment, type. The note, the payment and the type are the
// Variants that may go as Null.
std::string clsRetailMillAllocAdjust::values() const {
    return util_.SQLFormatNumber(Variant(adjAmt_), false) + "," + util_.SQLFormatChar(adjNote_, true) + "," +
           util_.SQLFormatDate(Variant(adjDate_), false) + "," + util_.SQLFormatNumber(paymentID_, true) + "," +
           util_.SQLFormatNumber(rebateAmountTypeID_, true);
}

std::string clsRetailMillAllocAdjust::insertSQL() const { return "exec RetailMillAllocAdjustAddRow " + values(); }

std::string clsRetailMillAllocAdjust::updateSQL() const {
    // The id comes first, followed by the same five values the insert sends.
    return "exec RetailMillAllocAdjustUpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," + values();
}

std::string clsRetailMillAllocAdjust::deleteSQL() const { return "exec RetailMillAllocAdjustDeleteRow " + std::to_string(id_); }

void clsRetailMillAllocAdjust::clearFields() {
    id_ = 0;
    adjAmt_ = basic::Currency();
    adjNote_ = Variant::Null();
    adjDate_ = basic::Date(0.0);
    paymentID_ = Variant::Null();
}

void clsRetailMillAllocAdjust::readFields(ado::Fields& fields) {
    id_ = column(fields, "RetailMillAllocAdjID").toLong();
    adjAmt_ = column(fields, "AdjAmt").toCurrency();
    adjNote_ = column(fields, "AdjNote");
    adjDate_ = column(fields, "AdjDate").toDate();
    paymentID_ = column(fields, "RetailMillAllocPaymentID");
    rebateAmountTypeID_ = column(fields, "RebateAmountTypeID");
}
