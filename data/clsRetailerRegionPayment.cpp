#include "data/clsRetailerRegionPayment.h"

#include "data/SQLText.h"
#include "data/clsDB.h"

namespace {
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
    period_.set(0, dateUtil_.GetQuarterStart(today));
    period_.set(1, dateUtil_.GetQuarterEnd(today));
}

std::string clsRetailerRegionPayment::values() const {
    return util_.SQLFormatDate(basic::Variant(paymentDate_), false) + "," +
           util_.SQLFormatDate(basic::Variant(period_.get(0)), false) + "," +
           util_.SQLFormatDate(basic::Variant(period_.get(1)), false) + "," +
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
        std::vector<std::string> values;
        for (const basic::Variant& value : {basic::Variant(amount), basic::Variant(regionID), basic::Variant(baseTypeID),
                                            basic::Variant(int32_t{1}), basic::Variant(regionPaymentID)})
            values.push_back(util_.SQLFormatNumber(value, false));
        return gateway->DBExec()->ExecSQL(
            FillPlaceholders("INSERT INTO RetailerRegionPaymentDetail (RetailerRegionBaseAmt, RetailerRegionID, "
                             "RetailRebateTypeID, RebateBaseValue, RetailerRegionPaymentID)VALUES (?, ?, ?, ?, ?)",
                             values));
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
    period_.set(0, periodColumn(fields, "PeriodStartDate", "PaymentStartDate").toDate());
    period_.set(1, periodColumn(fields, "PeriodEndDate", "PaymentEndDate").toDate());
}
