#pragma once
// One receipt of the Sturdon builder program (a row of SturdonPayments): a builder's check
// against one invoice. It keeps a change flag per editable column, lists an invoice's receipts
// and totals the builder's receipts. Made by the receipts window's controller (no factory),
// with its own command layer.
//
// Calling order: setConnectString, setRegionTypeCode, setRegionID (clears); setID (loads) or
// setInvoiceID for a new receipt; the edits; UpdateRow when HasChanged.
#include <cstdint>
#include <memory>
#include <string>

#include "common/clsUtil.h"
#include "data/SQLExec.h"
#include "platform/basic/Currency.h"
#include "platform/basic/Variant.h"

class clsSturdonReceivable : public basic::Object {
public:
    clsSturdonReceivable();
    std::string typeName() const override { return "clsSturdonReceivable"; }

    bool HasChanged() const { return dateChanged_ || checkChanged_ || amountChanged_ || notesChanged_; }
    // Binds the own command layer (one test connection), then reads the sizes below.
    void setConnectString(const std::string& connectString);
    // The declared sizes of the check number and the notes, so a window takes no more than the
    // table holds (0 until read; a size beyond 32767 is not taken).
    int16_t MaxCheckNumberLength() const { return maxCheckNumberLength_; }
    int16_t MaxNoteLength() const { return maxNoteLength_; }
    const std::string& ConnectString() const { return exec_->ConnectString(); }
    int32_t ID() const { return id_; }
    // Stores the ID and loads that receipt (PopulateReceipt).
    void setID(int32_t id);
    int32_t InvoiceID() const { return invoiceID_; }
    void setInvoiceID(int32_t id) { invoiceID_ = id; }
    basic::Currency Amount() const { return amount_; }
    void setAmount(basic::Currency v);
    // The held date as text; a text that is no date is held as Null.
    std::string ReceivedDate() const;
    void setReceivedDate(const std::string& date);
    int32_t RegionID() const { return regionID_; }
    // Stores the region, then clears the receipt.
    void setRegionID(int32_t id);
    // Text or Null; an empty text is held as Null.
    const basic::Variant& Notes() const { return notes_; }
    void setNotes(const basic::Variant& value);
    const basic::Variant& CheckNumber() const { return checkNumber_; }
    void setCheckNumber(const basic::Variant& value);
    // CheckNumber, ID of the invoice's receipts, newest payment date first.
    std::shared_ptr<ado::Recordset> ReceiptList(int32_t invoiceID);
    void setRegionTypeCode(const std::string& code);
    const std::string& RegionTypeCode() const { return regionTypeCode_; }

    void Clear();
    // Inserts the receipt; the new ID, -1 when no row was inserted. Keeps nothing.
    int32_t AddRow();
    // False when the stored row was no longer there.
    bool DeleteRow();
    // A new receipt is inserted and keeps its ID (an insert without one raises
    // kRecordNoIdentity and the ID stays 0); a stored one gets its changed columns updated.
    void UpdateRow();
    void PopulateReceipt(int32_t receiptID);
    // The sums of the receipt's invoice's lines and receipts; 0 when they cannot be read.
    basic::Currency InvoiceTotal();
    basic::Currency PaymentTotal();
    // The builder's receipts (found through their invoices' region): this one (mode 1), the
    // others (2) or all (other modes), narrowed to one invoice when invoiceID is not 0.
    basic::Currency CustomerPaymentTotal(int16_t mode, int32_t invoiceID);

private:
    int32_t id_ = 0;
    int32_t invoiceID_ = 0;
    int32_t regionID_ = 0;
    std::string regionTypeCode_;
    basic::Currency amount_;
    basic::Variant receivedDate_;
    basic::Variant checkNumber_;
    basic::Variant notes_;
    bool dateChanged_ = false, checkChanged_ = false, amountChanged_ = false, notesChanged_ = false;
    int16_t maxCheckNumberLength_ = 0, maxNoteLength_ = 0;
    std::shared_ptr<SQLExec> exec_ = std::make_shared<SQLExec>();
    clsUtil util_;
};
