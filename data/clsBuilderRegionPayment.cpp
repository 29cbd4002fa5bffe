/*
 * Builds the stored-procedure calls for payments and their adjustments, reads their rows, writes
 * payment breakdown lines with a direct INSERT, and checks after a delete whether the payment row
 * survived. For both records values() is the argument list shared by AddRow and UpdateRow;
 * UpdateRow only puts the ID in front, while the payment's AddRow appends a trailing 0. A delete
 * that touched no rows is looked up again by ID, and a row still found makes deleteKeptRow report
 * it as kept.
 */
#include "data/clsBuilderRegionPayment.h"

#include "data/FirstRow.h"
#include "data/SQLText.h"
#include "data/clsDB.h"

using basic::Variant;

// The order is region, payment date, period start, period end, net amount, gross amount, note; the
// insert and the update both depend on it.
std::string clsBuilderRegionPayment::values() const {
    return util_.SQLFormatNumber(Variant(builderRegionID_), false) + "," +
           util_.SQLFormatDate(Variant(paymentDate_), false) + "," + util_.SQLFormatDate(Variant(period_.get(0)), false) +
           "," + util_.SQLFormatDate(Variant(period_.get(1)), false) + "," + util_.SQLFormatNumber(Variant(amount_), false) +
           "," + util_.SQLFormatNumber(Variant(grossAmount_), false) + "," + util_.SQLFormatChar(Variant(note_), false);
}

// The eighth value has no field behind it: always 0.
std::string clsBuilderRegionPayment::insertSQL() const { return "exec BuilderRegionPaymentAddRow " + values() + ",0"; }

std::string clsBuilderRegionPayment::updateSQL() const {
    return "exec BuilderRegionPaymentUpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," + values();
}

std::string clsBuilderRegionPayment::deleteSQL() const { return "exec BuilderRegionPaymentDeleteRow " + std::to_string(id_); }

// Any nonzero count returns false at once. With 0 rows, a query by id_ decides: a row still found
// means the delete was refused and the row kept.
bool clsBuilderRegionPayment::deleteKeptRow(int32_t rowsDeleted) {
    if (rowsDeleted != 0) return false;
    return clsdb_detail::anyRow(exec_->ExecSimpleSQL(
        "SELECT BuilderRegionPaymentID FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = " + std::to_string(id_), false));
}

void clsBuilderRegionPayment::clearFields() {
    id_ = 0;
    builderRegionID_ = 0;
    paymentDate_ = basic::Date(0.0);
    period_ = PaymentPeriod();
    amount_ = basic::Currency();
    grossAmount_ = basic::Currency();
    note_.clear();
}

void clsBuilderRegionPayment::readFields(ado::Fields& fields) {
    id_ = column(fields, "BuilderRegionPaymentID").toLong();
    builderRegionID_ = column(fields, "BuilderRegionID").toLong();
    paymentDate_ = column(fields, "BuilderRegionPaymentDate").toDate();
    amount_ = column(fields, "BuilderRegionPaymentAmt").toCurrency();
    grossAmount_ = column(fields, "BuilderRegionPaymentGrossAmt").toCurrency();
    note_ = column(fields, "BuilderRegionPaymentNote").toString();
    period_.set(0, column(fields, "PeriodStartDate").toDate());
    period_.set(1, column(fields, "PeriodEndDate").toDate());
}

int32_t clsBuilderRegionPayment::AddTransRow(int32_t rebateProgramID, basic::Currency baseValue, basic::Currency amount,
                                             int32_t regionID, int32_t tierID, int32_t salesID, basic::Currency subtotal,
                                             const std::string& notes, const std::string& regionTypeCode,
                                             int32_t regionPaymentID, int32_t baseTypeID) {
    // The global gateway, not this record's exec_, runs both the tier lookup and the insert.
    clsDB* gateway = &gDB();
    // The tier lookup carries its own tag only.
    if (baseTypeID == 0) baseTypeID = gateway->GetRebateProgramRebateBaseTypeFromTier(tierID);
    // Any error from building or running the INSERT is rethrown with the method's tag; the count
    // ExecSQL returns is the method's result.
    try {
        // The eleven values fill the placeholders in order, so the list must follow the column
        // list exactly; the ninth, the region type code, lands inside the quoted '?'.
        auto number = [&](const Variant& v) { return util_.SQLFormatNumber(v, false); };
        // The region type code goes between the text's own apostrophes as the caller gives it.
        return gateway->DBExec()->ExecSQL(FillPlaceholders(
            "INSERT INTO RebatePaymentTrans (RebateProgramID, RebateBaseValue, RebatePaymentAmt, RegionID, RebateTierID, "
            "SalesID, PaymentSubtotal, Notes, RegionTypeCode, RegionPaymentID, RebateBaseTypeID)VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, '?', ?, ?)",
            {number(Variant(rebateProgramID)), number(Variant(baseValue)), number(Variant(amount)), number(Variant(regionID)),
             number(Variant(tierID)), number(Variant(salesID)), number(Variant(subtotal)),
             util_.SQLFormatChar(Variant(notes), true), regionTypeCode, number(Variant(regionPaymentID)),
             number(Variant(baseTypeID))}));
    } catch (...) { basic::Reraise("[BuilderRegionPayment.AddTransRow]"); }
}

// The order is amount, amount type ID, note, date, payment ID, builder ID, shared by the insert
// and the update.
std::string clsBuilderRegionPaymentAdjust::values() const {
    return util_.SQLFormatNumber(Variant(adjAmt_), false) + "," + util_.SQLFormatNumber(Variant(rebateAmountType_), false) +
           "," + util_.SQLFormatChar(Variant(adjNote_), false) + "," + util_.SQLFormatDate(Variant(adjDate_), false) + "," +
           util_.SQLFormatNumber(Variant(paymentID_), false) + "," + util_.SQLFormatNumber(Variant(builderID_), false);
}

std::string clsBuilderRegionPaymentAdjust::insertSQL() const { return "exec BuilderRegionPaymentAdjustAddRow " + values(); }

std::string clsBuilderRegionPaymentAdjust::updateSQL() const {
    return "exec BuilderRegionPaymentAdjustUpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," + values();
}

std::string clsBuilderRegionPaymentAdjust::deleteSQL() const {
    return "exec BuilderRegionPaymentAdjustDeleteRow " + std::to_string(id_);
}

// Resets the two display names too; next_ is left as it is, so clearing a record keeps its chain.
void clsBuilderRegionPaymentAdjust::clearFields() {
    id_ = 0;
    adjAmt_ = basic::Currency();
    rebateAmountType_ = 0;
    rebateAmountTypeName_.clear();
    adjNote_.clear();
    adjDate_ = basic::Date(0.0);
    paymentID_ = 0;
    builderID_ = 0;
    builderName_.clear();
}

// Leaves the two display names and next_ untouched: they come from callers, not from the row.
void clsBuilderRegionPaymentAdjust::readFields(ado::Fields& fields) {
    id_ = column(fields, "BuilderRegionPaymentAdjID").toLong();
    adjAmt_ = column(fields, "AdjAmt").toCurrency();
    rebateAmountType_ = column(fields, "RebateAmountTypeID").toLong();
    adjNote_ = column(fields, "AdjNote").toString();
    adjDate_ = column(fields, "AdjDate").toDate();
    paymentID_ = column(fields, "BuilderRegionPaymentID").toLong();
    builderID_ = column(fields, "BuilderID").toLong();
}
