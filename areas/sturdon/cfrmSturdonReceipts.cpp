/*
 * Drives the payment receipts window, which reuses a shared window layout that Form_Load hides and
 * relabels for payments. Loading a builder binds an invoice record and a receipt record to the
 * region and lists its invoices. Choosing an invoice lists its payments by check number and
 * selects the first, choosing a payment loads it, and each choice saves the shown payment first.
 * Save copies the boxes into the receipt and writes it with UpdateRow when CanSave passes and the
 * receipt changed. loading_ is up while boxes are filled, so CanSave refuses in the meantime.
 */
#include "areas/sturdon/SturdonWindowHelpers.h"
#include "areas/sturdon/cfrmSturdonReceipts.h"

#include <QLabel>
#include <QPushButton>

#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsSturdonInvoice.h"
#include "data/clsSturdonReceivable.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/forms/Dialogs.h"
#include "ui/FormsGeneric.h"

using basic::Currency;
using basic::Variant;
using sturdon::MoneyText;
using sturdon::ReadMoney;

cfrmSturdonReceipts::cfrmSturdonReceipts() : receipt_(std::make_shared<clsSturdonReceivable>()) {}

cfrmSturdonReceipts::~cfrmSturdonReceipts() = default;

// Gives the shared controller base the builder shown and, below, whether the payment differs from
// its stored row.
int32_t cfrmSturdonReceipts::regionShown() const { return receipt_->RegionID(); }

bool cfrmSturdonReceipts::HasChanges() const { return receipt_->HasChanged(); }

void cfrmSturdonReceipts::Form_Load() {
    try {
        auto& w = *frm_.get();
        loading_ = true;
        w.setCaption(w.caption() + " Payment Receipts");
        for (int i : {0, 1, 7}) w.Text1[i]->hide();
        w.Text1[3]->setLocked(false);
        // A right-aligned label widens leftward to fit its new text and keeps its right edge: a
        // right edge at 200, width 80 and text needing 110 give x 90 and width 110.
        const std::pair<int, const char*> captions[] = {{1, "Invoices"}, {2, "Payments"}, {3, "Date Received:"},
                                                        {5, "Check Number:"}, {8, "Amount:"}, {9, "Total:"},
                                                        {10, "Balance Due:"}};
        for (const auto& [i, caption] : captions) {
            QLabel* l = w.Label1[i];
            const int right = l->x() + l->width();
            l->setText(caption);
            if (l->alignment() & Qt::AlignRight) {   // keeps its right edge before its box
                const int width = std::max(l->width(), l->sizeHint().width());
                l->setGeometry(right - width, l->y(), width, l->height());
            }
        }
        for (int i : {4, 7, 11}) w.Label1[i]->hide();
        w.cmdButton[2]->setText("New Paymnt");
        for (int i : {3, 4, 5}) w.Text1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        readRights();
        // Buttons 2 to 4, New Paymnt among them, follow the change right.
        for (int i : {2, 3, 4}) w.cmdButton[i]->setEnabled(rights_.change);
    } catch (...) { basic::Reraise("[" + className() + "_Form_Load]"); }
}

void cfrmSturdonReceipts::LoadCustomer(int32_t regionID) {
    invoice_ = sturdon_ui::BoundRecord<clsSturdonInvoice>(connectString_, regionTypeCode_, regionID);
    receipt_ = sturdon_ui::BoundRecord<clsSturdonReceivable>(connectString_, regionTypeCode_, regionID);
    // When fillInvoices reports nothing shown, the payment side is emptied.
    if (!fillInvoices(regionID)) showNoInvoice();
}

void cfrmSturdonReceipts::showNoInvoice() {
    auto& w = *frm_.get();
    w.lstLists[1]->Clear();
    w.Text1[2]->setText("");
    w.Text1[3]->setText("0");
    w.NoteBox->setText("");
    w.dtDate->setValue(Variant(basic::Date::today()));
    // Entry stays disabled until an invoice is chosen; the totals are worked out under loading_,
    // so nothing is stored meanwhile.
    enableEntry(false);
    loading_ = true;
    CalculateTotals();
    loading_ = false;
}

void cfrmSturdonReceipts::enableEntry(bool enabled) {
    auto& w = *frm_.get();
    for (QWidget* c : std::initializer_list<QWidget*>{w.Text1[2], w.Text1[3], w.NoteBox, w.dtDate}) c->setEnabled(enabled);
}

void cfrmSturdonReceipts::ListBox_Click(int16_t index) {
    try {
        auto& w = *frm_.get();
        if (w.lstLists[index]->ListIndex() < 0) return;
        // The shown payment is saved before either record's ID changes; the result is not checked,
        // since Save returns true.
        Save();
        if (index == 1) {
            receipt_->setID(w.lstLists[1]->ItemData(w.lstLists[1]->ListIndex()));
        } else if (index == 0) {
            invoice_->setID(w.lstLists[0]->ItemData(w.lstLists[0]->ListIndex()));
            // Choosing an invoice lists its payments by check number and selects the first; with
            // none, the receipt becomes a new, unstored payment (ID 0) for that invoice.
            auto receipts = receipt_->ReceiptList(invoice_->ID());
            FormsGeneric::LoadListBox(*w.lstLists[1], *receipts, "ID", "CheckNumber");
            if (w.lstLists[1]->ListCount() > 0) {
                w.lstLists[1]->setListIndex(0);
            } else {
                receipt_->setID(0);
                receipt_->setInvoiceID(invoice_->ID());
            }
        }
        enableEntry(true);
        // Only the first payment in the list can have its amount and date changed; any other
        // selected payment is locked.
        setFormLocked(w.lstLists[1]->ListCount() > 0 && w.lstLists[1]->ListIndex() != 0);
        loading_ = true;
        PopulateForm();
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".ListBox_Click]"); }
}

void cfrmSturdonReceipts::setFormLocked(bool locked) {
    auto& w = *frm_.get();
    w.Text1[3]->setLocked(locked);
    w.dtDate->setEnabled(!locked);
}

void cfrmSturdonReceipts::PopulateForm() {
    try {
        auto& w = *frm_.get();
        if (basic::IsDate(Variant(receipt_->ReceivedDate())))
            w.dtDate->setValue(basic::CDate(Variant(receipt_->ReceivedDate())));
        w.Text1[2]->setText(FrameWork::ConvertType(receipt_->CheckNumber(), basic::vbString).toString());
        w.NoteBox->setText(FrameWork::ConvertType(receipt_->Notes(), basic::vbString).toString());
        w.Text1[3]->setText(MoneyText(receipt_->Amount()));
        // No more than the table holds: a longer text would fail the save and end the program.
        w.Text1[2]->setMaxLength(receipt_->MaxCheckNumberLength());
        w.setNoteMaxLength(receipt_->MaxNoteLength());
        CalculateTotals();
        loading_ = false;
    } catch (...) {
        loading_ = false;
        basic::Reraise("[" + className() + "_PopulateForm]");
    }
}

std::optional<std::string> cfrmSturdonReceipts::Refusal() {
    if (!receipt_ || !frm_) return std::nullopt;
    // Refusal also refreshes the total and balance boxes, since it runs the totals to see whether
    // they overflow.
    if (auto refused = sturdon::RefuseAmount(frm_->Text1[3]->Text())) return refused;
    try {
        CalculateTotals();
    } catch (const basic::Error& e) {
        if (e.number() != basic::err::Overflow) throw;
        return sturdon::kAmountMessage;   // the totals with it would be beyond the currency range
    }
    return std::nullopt;
}

void cfrmSturdonReceipts::CalculateTotals() {
    auto& w = *frm_.get();
    // ReceiptTotalsFor gives the total and the balance from the typed amount and the totals the
    // two records report.
    const auto totals = sturdon::ReceiptTotalsFor(ReadMoney(w.Text1[3]->Text()), receipt_->CustomerPaymentTotal(2, 0),
                                                  invoice_->CustomerInvoiceTotal(0, 0));
    w.Text1[4]->setText(MoneyText(totals.total));
    w.Text1[5]->setText(MoneyText(totals.balance));
}

bool cfrmSturdonReceipts::CanSave() {
    // A payment with no invoice, or one made during a load or without the change right, is never
    // stored.
    return receipt_ && !regionTypeCode_.empty() && receipt_->RegionID() != 0 && receipt_->InvoiceID() != 0 &&
           !loading_ && rights_.change;
}

bool cfrmSturdonReceipts::Save() {
    if (!receipt_ || !frm_) return true;
    // A refused amount shows its message and nothing is stored, but true is still returned, so
    // callers go on.
    if (refusedEntry()) return true;
    auto& w = *frm_.get();
    receipt_->setReceivedDate(basic::CStr(Variant(w.dtDate->date())));
    receipt_->setNotes(Variant(w.NoteBox->Text()));
    receipt_->setAmount(ReadMoney(w.Text1[3]->Text()));
    receipt_->setCheckNumber(Variant(w.Text1[2]->Text()));
    // Stored only when CanSave passes and the receipt differs from its stored row.
    if (CanSave() && receipt_->HasChanged()) receipt_->UpdateRow();
    return true;
}

void cfrmSturdonReceipts::NewRecord() {
    // Without a chosen invoice there is nothing to attach a payment to.
    if (invoice_->ID() == 0) return;
    Save();
    receipt_->Clear();
    receipt_->setReceivedDate(basic::CStr(Variant(basic::Date::today())));
    receipt_->setInvoiceID(invoice_->ID());
    // A new payment is always unlocked, whatever its place in the list.
    setFormLocked(false);
    loading_ = true;
    PopulateForm();
}

void cfrmSturdonReceipts::DeleteRecord() {
    // The shown payment is saved before the question; the invoice list is filled again whatever
    // the answer.
    Save();
    if (forms::MsgBox("Are you sure you want to delete this Receipt?", forms::vbYesNo | forms::vbDefaultButton2) ==
        forms::vbYes)
        receipt_->DeleteRow();
    if (!fillInvoices(receipt_->RegionID())) showNoInvoice();
}

void cfrmSturdonReceipts::TextBox_Validate(int16_t index, bool& cancel) {
    try {
        // Only the amount box is checked; the other boxes only refresh the totals.
        if (index == 3 && sturdon_ui::RefuseLeaving(Refusal(), cancel)) return;
        CalculateTotals();
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".TextBox_Validate]"); }
}
