#include "data/clsRetailerRegionPayment.h"

#include "data/clsDB.h"
#include "platform/basic/Strings.h"

namespace {
[[noreturn]] void subscriptOutOfRange() {
    basic::Raise(basic::err::SubscriptOutOfRange, "Ledgra", "Subscript out of range");
}

// The stored period columns; rows read under the record's own property names work too.
basic::Variant periodColumn(ado::Fields& fields, const char* stored, const char* alias) {
    try {
        return fields.Item(basic::Variant(stored)).Value();
    } catch (const basic::Error& e) {
        if (e.number() != ado::adoerr::ItemNotFound) throw;
        return fields.Item(basic::Variant(alias)).Value();
    }
}
}  // namespace

clsRetailerRegionPayment::clsRetailerRegionPayment()
    : clsRecord("RetailerRegionPayment", DeleteStyle::B, "[RetailerRegionPayment.DeleteRow]") {
    setCurrentQuarter();
}

void clsRetailerRegionPayment::setCurrentQuarter() {
    basic::Date today = basic::Date::today();
    periodDates_[0] = dateUtil_.GetQuarterStart(today);
    periodDates_[1] = dateUtil_.GetQuarterEnd(today);
}

basic::Date clsRetailerRegionPayment::PeriodDates(int index) const {
    if (index < 0 || index > 1) subscriptOutOfRange();
    return periodDates_[static_cast<size_t>(index)];
}

void clsRetailerRegionPayment::setPeriodDates(int index, basic::Date date) {
    if (index < 0 || index > 1) subscriptOutOfRange();
    periodDates_[static_cast<size_t>(index)] = date;
}

std::string clsRetailerRegionPayment::values() const {
    return util_.SQLFormatDate(basic::Variant(paymentDate_), false) + "," +
           util_.SQLFormatDate(basic::Variant(periodDates_[0]), false) + "," +
           util_.SQLFormatDate(basic::Variant(periodDates_[1]), false) + "," +
           util_.SQLFormatNumber(basic::Variant(amount_), false) + "," +
           util_.SQLFormatChar(basic::Variant(note_), true) + "," +
           util_.SQLFormatNumber(basic::Variant(retailerRegionID_), false);
}

int32_t clsRetailerRegionPayment::AddTransRow(int32_t, basic::Currency, basic::Currency amount, int32_t regionID,
                                              int32_t tierID, int32_t, basic::Currency, const std::string&,
                                              const std::string&, int32_t regionPaymentID, int32_t baseTypeID) {
    clsDB* gateway = &gDB();
    // The tier lookup carries its own tag only.
    if (baseTypeID == 0) baseTypeID = gateway->GetRebateProgramRebateBaseTypeFromTier(tierID);
    try {
        std::string sql =
            "INSERT INTO RetailerRegionPaymentDetail (RetailerRegionBaseAmt, RetailerRegionID, RetailRebateTypeID, "
            "RebateBaseValue, RetailerRegionPaymentID)VALUES (?, ?, ?, ?, ?)";
        for (const basic::Variant& value : {basic::Variant(amount), basic::Variant(regionID), basic::Variant(baseTypeID),
                                            basic::Variant(int32_t{1}), basic::Variant(regionPaymentID)})
            sql = basic::Replace(sql, "?", util_.SQLFormatNumber(value, false), 1, 1);
        return gateway->DBExec()->ExecSQL(sql);
    } catch (...) { basic::Reraise("[RetailerRegionPayment.AddTransRow]"); }
}

std::string clsRetailerRegionPayment::insertSQL() const {
    return "exec RetailerRegionPaymentAddRow " + values();
}

std::string clsRetailerRegionPayment::updateSQL() const {
    return "exec RetailerRegionPaymentUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," + values();
}

std::string clsRetailerRegionPayment::deleteSQL() const {
    return "exec RetailerRegionPaymentDeleteRow " + std::to_string(id_);
}

void clsRetailerRegionPayment::clearFields() {
    id_ = 0;
    paymentDate_ = basic::Date(0.0);
    amount_ = basic::Currency();
    note_.clear();
    retailerRegionID_ = 0;
    setCurrentQuarter();
}

void clsRetailerRegionPayment::readFields(ado::Fields& fields) {
    id_ = column(fields, "RetailerRegionPaymentID").toLong();
    paymentDate_ = column(fields, "RetailerRegionPaymentDate").toDate();
    amount_ = column(fields, "RetailerRegionPaymentAmt").toCurrency();
    note_ = columnAsText(fields, "RetailerRegionPaymentNote");
    retailerRegionID_ = column(fields, "RetailerRegionID").toLong();
    periodDates_[0] = periodColumn(fields, "PeriodStartDate", "PaymentStartDate").toDate();
    periodDates_[1] = periodColumn(fields, "PeriodEndDate", "PaymentEndDate").toDate();
}
