/*
 * Implements a payment received against an invoice, held as one row of SturdonPayments. The four
 * edited fields (date, check number, amount and notes) each carry a change flag, so UpdateRow
 * inserts a new payment with every field or updates only the flagged columns of a stored one,
 * without comparing the stored row first. PopulateReceipt clears the object and then fills it,
 * including the invoice header ID that InvoiceTotal and PaymentTotal filter on. Because
 * setRegionID clears the object, the region has to be set before a payment is edited or loaded.
 */
#include "data/clsSturdonReceivable.h"

#include "data/SturdonCommon.h"

using basic::Currency;
using basic::Variant;
using sturdon_detail::flagText;
using sturdon_detail::moneyOf;

clsSturdonReceivable::clsSturdonReceivable() { Clear(); }

void clsSturdonReceivable::setConnectString(const std::string& connectString) {
    exec_->setConnectString(connectString);
    // The declared sizes need the connection just set, so they stay at their initial values until
    // then.
    sturdon_detail::ReadDefinedSizes(*exec_, "SturdonPayments", {"CheckNumber", "Notes"},
                                     {&maxCheckNumberLength_, &maxNoteLength_});
}

void clsSturdonReceivable::setID(int32_t id) {
    id_ = id;
    PopulateReceipt(id);
}

void clsSturdonReceivable::setAmount(Currency v) {
    sturdon_detail::setFlagged(amountChanged_, amount_, v);
}

std::string clsSturdonReceivable::ReceivedDate() const { return flagText(receivedDate_); }

void clsSturdonReceivable::setReceivedDate(const std::string& date) {
    sturdon_detail::setFlaggedDate(dateChanged_, receivedDate_, date);
}

// The region is stored before Clear, which leaves it alone, but any field edits made before this
// call are dropped.
void clsSturdonReceivable::setRegionID(int32_t id) {
    regionID_ = id;
    Clear();
}

void clsSturdonReceivable::setNotes(const Variant& value) {
    sturdon_detail::setFlaggedText(notesChanged_, notes_, value);
}

void clsSturdonReceivable::setCheckNumber(const Variant& value) {
    sturdon_detail::setFlaggedText(checkChanged_, checkNumber_, value);
}

void clsSturdonReceivable::setRegionTypeCode(const std::string& code) {
    // An empty code keeps the one already held, and Clear does not reset it.
    if (!code.empty()) regionTypeCode_ = code;
}

std::shared_ptr<ado::Recordset> clsSturdonReceivable::ReceiptList(int32_t invoiceID) {
    // The check number is the shown column and the ID the key, with the latest payment date first.
    return exec_->ExecSimpleSQL("SELECT CheckNumber, ID FROM SturdonPayments WHERE InvoiceHeaderID = " +
                                    std::to_string(invoiceID) + " ORDER BY PaymentDate DESC",
                                false);
}

void clsSturdonReceivable::Clear() {
    try {
        id_ = 0;
        invoiceID_ = 0;
        amount_ = Currency();
        // A new payment defaults to today's date with no flag raised. AddRow still writes it,
        // because it writes every field.
        receivedDate_ = Variant(basic::Date::today());
        checkNumber_ = notes_ = Variant::Null();
        dateChanged_ = checkChanged_ = amountChanged_ = notesChanged_ = false;
    } catch (const basic::Error& e) { sturdon_detail::RaiseClearError(e, typeName()); }
}

int32_t clsSturdonReceivable::AddRow() {
    try {
        // Every field is written, flagged or not. The invoice header comes from invoiceID_, which
        // Clear sets to 0.
        return exec_->RunInsertSQLReturnID(
            "INSERT INTO SturdonPayments (PaymentDate, RegionID, InvoiceHeaderID, CheckNumber, Amount, Notes, "
            "RegionTypeCode, DateCreated, LastModified) VALUES(" +
            util_.SQLFormatDate(receivedDate_, true) + "," + util_.SQLFormatNumber(Variant(regionID_), false) + "," +
            util_.SQLFormatNumber(Variant(invoiceID_), false) + "," + util_.SQLFormatChar(checkNumber_, true) + "," +
            util_.SQLFormatNumber(Variant(amount_), false) + "," + util_.SQLFormatChar(notes_, true) + "," +
            util_.SQLFormatChar(Variant(regionTypeCode_), false) + ",getdate(), getdate())");
    } catch (...) { basic::Reraise("[" + typeName() + ".AddRow]"); }
}

void clsSturdonReceivable::UpdateRow() {
    try {
        if (id_ == 0) {
            const int32_t id = AddRow();
            // The error is raised before id_ is assigned, so a failed insert leaves the payment
            // new, with ID 0.
            if (id <= 0) sturdon_detail::RaiseNoIdentity("receipt");
            id_ = id;
            return;
        }
        std::string list;
        using sturdon_detail::AppendSetClause;
        if (dateChanged_) AppendSetClause(list, "PaymentDate", util_.SQLFormatDate(receivedDate_, false));
        if (checkChanged_) AppendSetClause(list, "CheckNumber", util_.SQLFormatChar(checkNumber_, true));
        if (amountChanged_) AppendSetClause(list, "Amount", util_.SQLFormatNumber(Variant(amount_), false));
        if (notesChanged_) AppendSetClause(list, "Notes", util_.SQLFormatChar(notes_, true));
        // When nothing is flagged, no statement is run.
        if (list.empty()) return;
        exec_->ExecSQL("UPDATE SturdonPayments SET " + list + ", LastModified = GETDATE() WHERE ID = " +
                       util_.SQLFormatChar(Variant(id_), false));
    } catch (...) { basic::Reraise("[" + typeName() + ".UpdateRow]"); }
}

bool clsSturdonReceivable::DeleteRow() {
    // A payment that was never stored counts as deleted. A stored one counts only when the DELETE
    // reports more than zero rows.
    if (id_ == 0) return true;
    try {
        return exec_->ExecSQL("DELETE FROM SturdonPayments WHERE [ID] = " + std::to_string(id_)) > 0;
    } catch (...) { basic::Reraise("[clsSturdonReceivable_DeleteRow]"); }
}

void clsSturdonReceivable::PopulateReceipt(int32_t receiptID) {
    try {
        Clear();
        auto rs = exec_->ExecSimpleSQL("SELECT * FROM SturdonPayments WHERE ID = " + std::to_string(receiptID), false);
        if (rs && clsdb_detail::hasRow(*rs)) {
            const auto text = [&rs](const char* column) { return flagText((*rs)(Variant(column))); };
            id_ = receiptID;
            // The invoice header ID is converted straight from the field, while the other values
            // go through flagText first, so a Null is seen as "".
            invoiceID_ = FrameWork::ConvertType((*rs)(Variant("InvoiceHeaderID")), basic::vbLong).toLong();
            receivedDate_ = Variant(text("PaymentDate"));
            regionID_ = FrameWork::ConvertType(Variant(text("RegionID")), basic::vbLong).toLong();
            checkNumber_ = Variant(text("CheckNumber"));
            amount_ = FrameWork::ConvertType(Variant(text("Amount")), basic::vbCurrency).toCurrency();
            notes_ = Variant(text("Notes"));
            regionTypeCode_ = text("RegionTypeCode");
        }
        clsdb_detail::closeQuietly(rs);
    } catch (...) { basic::Reraise("[" + typeName() + ".PopulateReceipt]"); }
}

Currency clsSturdonReceivable::InvoiceTotal() {
    // Sums the line amounts of the invoice held in invoiceID_, which only a load sets to a real
    // invoice.
    return sturdon_detail::SumOf(*exec_, "SELECT SUM(Amount) AS InvoiceTotal FROM SturdonInvoiceLines WHERE InvoiceHeaderID = " +
                 util_.SQLFormatNumber(Variant(invoiceID_), false));
}

Currency clsSturdonReceivable::PaymentTotal() {
    return sturdon_detail::SumOf(*exec_, "SELECT SUM(Amount) AS PaymentTotal FROM SturdonPayments WHERE InvoiceHeaderID = " +
                 util_.SQLFormatNumber(Variant(invoiceID_), false));
}

// Mode 1 keeps only this payment, mode 2 every other payment, and any other mode all of the
// region's payments. A non-zero invoiceID narrows the result further: mode 2 with invoice 42 sums
// the other payments made on invoice 42.
Currency clsSturdonReceivable::CustomerPaymentTotal(int16_t mode, int32_t invoiceID) {
    std::string sql = "SELECT SUM(p.Amount) AS PaymentTotal FROM SturdonPayments AS p INNER JOIN SturdonInvoiceHeaders "
                      "AS ih ON p.InvoiceHeaderID = ih.ID WHERE ih.RegionID = " +
                      util_.SQLFormatNumber(Variant(regionID_), false) +
                      " AND ih.RegionTypeCode = " + util_.SQLFormatChar(Variant(regionTypeCode_), false);
    if (mode == 1) sql += " AND p.ID = " + util_.SQLFormatChar(Variant(id_), false);
    if (mode == 2) sql += " AND p.ID <> " + util_.SQLFormatChar(Variant(id_), false);
    if (invoiceID != 0) sql += " AND p.InvoiceHeaderID = " + util_.SQLFormatChar(Variant(invoiceID), false);
    return sturdon_detail::SumOf(*exec_, sql);
}
