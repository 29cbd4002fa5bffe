#include "data/clsRetailerRegionPaymentAdjust.h"


using basic::Variant;

void clsRetailerRegionPaymentAdjust::setAdjNote(const Variant& value) { adjNote_ = textOrNull(value); }
void clsRetailerRegionPaymentAdjust::setRetailerRegionPaymentID(const Variant& value) { paymentID_ = numberOrNull(value); }

std::string clsRetailerRegionPaymentAdjust::values() const {
    return util_.SQLFormatNumber(Variant(adjAmt_), false) + "," + util_.SQLFormatNumber(Variant(rebateAmountType_), false) +
           "," + util_.SQLFormatChar(adjNote_, true) + "," + util_.SQLFormatDate(Variant(adjDate_), false) + "," +
           util_.SQLFormatNumber(paymentID_, true) + "," + util_.SQLFormatNumber(Variant(retailerID_), false);
}

std::string clsRetailerRegionPaymentAdjust::insertSQL() const { return "exec RetailerRegionPaymentAdjustAddRow " + values(); }

std::string clsRetailerRegionPaymentAdjust::updateSQL() const {
    return "exec RetailerRegionPaymentAdjustUpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," + values();
}

std::string clsRetailerRegionPaymentAdjust::deleteSQL() const {
    return "exec RetailerRegionPaymentAdjustDeleteRow " + std::to_string(id_);
}

void clsRetailerRegionPaymentAdjust::clearFields() {
    id_ = 0;
    adjAmt_ = basic::Currency();
    adjNote_ = Variant::Null();
    adjDate_ = basic::Date(0.0);
    paymentID_ = Variant::Null();
    retailerID_ = 0;
    rebateAmountType_ = 0;
    rebateAmountTypeName_.clear();
}

void clsRetailerRegionPaymentAdjust::readFields(ado::Fields& fields) {
    id_ = column(fields, "RetailerRegionPaymentAdjID").toLong();
    adjAmt_ = column(fields, "AdjAmt").toCurrency();
    adjNote_ = column(fields, "AdjNote");
    adjDate_ = column(fields, "AdjDate").toDate();
    paymentID_ = column(fields, "RetailerRegionPaymentID");
    retailerID_ = column(fields, "RetailerRegionID").toLong();
    rebateAmountType_ = column(fields, "RebateAmountTypeID").toLong();
}
