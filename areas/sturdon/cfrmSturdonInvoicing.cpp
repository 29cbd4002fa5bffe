#include "areas/sturdon/SturdonWindowHelpers.h"
#include "areas/sturdon/cfrmSturdonInvoicing.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsSturdonInvoice.h"
#include "data/clsSturdonPlan.h"
#include "data/UnitOfWork.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/ListBox.h"
#include "platform/forms/Dialogs.h"
#include "ui/FormsGeneric.h"
#include "ui/SaveCheckingOthers.h"

using basic::Currency;
using basic::Variant;
using sturdon::MoneyText;
using sturdon::ReadMoney;

cfrmSturdonInvoicing::cfrmSturdonInvoicing() : plan_(std::make_shared<clsSturdonPlan>()) {}

cfrmSturdonInvoicing::~cfrmSturdonInvoicing() = default;

int32_t cfrmSturdonInvoicing::regionShown() const { return plan_->RegionID(); }

bool cfrmSturdonInvoicing::HasChanges() const { return invoice_->HasChanged(); }

void cfrmSturdonInvoicing::Form_Load() {
    try {
        auto& w = *frm_.get();
        loading_ = true;
        w.setCaption(w.caption() + " Invoicing");
        for (int i : {0, 1, 2, 3, 4, 5, 7}) w.Text1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        readRights();
        for (int i : {2, 3, 4}) w.cmdButton[i]->setEnabled(rights_.change);
    } catch (...) { basic::Reraise("[" + className() + "_Form_Load]"); }
}

void cfrmSturdonInvoicing::LoadCustomer(int32_t regionID) {
    auto& w = *frm_.get();
    invoice_ = sturdon_ui::BoundRecord<clsSturdonInvoice>(connectString_, regionTypeCode_, regionID);
    plan_ = sturdon_ui::BoundRecord<clsSturdonPlan>(connectString_, regionTypeCode_, regionID);
    auto plans = plan_->PlanList(regionID, regionTypeCode_, true);
    FormsGeneric::LoadListBox(*w.lstLists[1], *plans, "ID", "Name");
    fillInvoices(plan_->RegionID());
    if (w.lstLists[1]->ListCount() > 0) w.lstLists[1]->setListIndex(0);
    else {
        // No plan: the line boxes show nothing to bill.
        loading_ = true;
        PopulateForm();
    }
}

void cfrmSturdonInvoicing::ListBox_Click(int16_t index) {
    try {
        auto& w = *frm_.get();
        auto& list = *w.lstLists[index];
        if (list.ListIndex() < 0) return;
        if (!Save()) {
            // The invoice and plan shown stay chosen.
            const QSignalBlocker quiet(&list);
            const int shown = list.FindItemData(index == 1 ? plan_->ID() : invoice_->ID());
            if (shown >= 0) list.setListIndex(shown);
            return;
        }
        if (index == 1) {
            plan_->setID(list.ItemData(list.ListIndex()));
            invoice_->setPlanID(plan_->ID());
            loading_ = true;
            PopulateForm();
        } else if (index == 0) {
            invoice_->setID(list.ItemData(list.ListIndex()));
            if (invoice_->ID() != 0) {
                loading_ = true;
                PopulateForm();
            }
        }
        setFormLocked(w.lstLists[0]->ListIndex() != 0 && w.lstLists[0]->ListCount() > 0);
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".ListBox_Click]"); }
}

void cfrmSturdonInvoicing::setFormLocked(bool locked) {
    auto& w = *frm_.get();
    locked_ = locked;
    w.Text1[0]->setLocked(locked);
    w.Text1[2]->setLocked(locked);
    w.dtDate->setEnabled(!locked);
}

void cfrmSturdonInvoicing::PopulateForm() {
    try {
        auto& w = *frm_.get();
        if (basic::IsDate(Variant(invoice_->StatementDate())))
            w.dtDate->setValue(basic::CDate(Variant(invoice_->StatementDate())));
        w.Text1[0]->setText(MoneyText(plan_->ExpectedSavings()));
        w.setNoteMaxLength(invoice_->MaxNoteLength());
        const bool percent = plan_->ReimbursementType() == "P";
        w.Text1[1]->setVisible(percent);
        w.Label1[7]->setVisible(percent);
        w.Label1[11]->setVisible(!percent);
        w.Text1[7]->setVisible(!percent);
        w.Text1[1]->setText(percent ? MoneyText(plan_->ReimbursementFactor()) : "0");
        w.Text1[7]->setText(percent ? "0" : MoneyText(plan_->ReimbursementFactor()));
        if (invoice_->ActualSavings() != Currency()) w.Text1[0]->setText(MoneyText(invoice_->ActualSavings()));
        w.NoteBox->setText(FrameWork::ConvertType(invoice_->Notes(), basic::vbString).toString());
        w.Text1[3]->setText(MoneyText(invoice_->Amount()));
        w.Text1[2]->setText(MoneyText(invoice_->UnitsBuilt()));
        shownSavings_ = w.Text1[0]->Text();
        shownUnits_ = w.Text1[2]->Text();
        CalculateTotals();
        typing_.Shown(&w);
        loading_ = false;
    } catch (...) {
        loading_ = false;
        basic::Reraise("[" + className() + "_PopulateForm]");
    }
}

sturdon::LineTotals cfrmSturdonInvoicing::lineTotals() {
    auto& w = *frm_.get();
    const std::string type = plan_->ReimbursementType();
    return sturdon::InvoiceLineTotals(
        type, ReadMoney(w.Text1[type == "P" ? 1 : 7]->Text()), ReadMoney(w.Text1[0]->Text()),
        ReadMoney(w.Text1[2]->Text()), plan_->CustomerPlanTotal(1), plan_->CustomerPlanTotal(0),
        invoice_->CustomerInvoiceTotal(2, 0), invoice_->CustomerInvoiceTotal(2, plan_->ID()), invoice_->InvoiceAmount());
}

std::optional<std::string> cfrmSturdonInvoicing::refusalOf(int16_t index) {
    if (auto refused = sturdon::RefuseAmount(frm_->Text1[index]->Text())) return refused;
    try {
        (void)lineTotals();
    } catch (const basic::Error& e) {
        if (e.number() != basic::err::Overflow) throw;
        return sturdon::kAmountMessage;   // the line's figures would be beyond the currency range
    }
    return std::nullopt;
}

std::optional<std::string> cfrmSturdonInvoicing::Refusal() {
    // The savings and units of an older invoice are not written, whatever their boxes hold.
    if (!invoice_ || locked_) return std::nullopt;
    for (int16_t index : {0, 2})
        if (auto refused = refusalOf(index)) return refused;
    return std::nullopt;
}

void cfrmSturdonInvoicing::CalculateTotals() {
    auto& w = *frm_.get();
    const auto totals = lineTotals();
    w.Text1[3]->setText(MoneyText(totals.total));
    w.Text1[4]->setText(MoneyText(totals.applied));
    w.Text1[5]->setText(MoneyText(totals.balance));
}

bool cfrmSturdonInvoicing::CanSave() {
    return invoice_ && frm_ && !regionTypeCode_.empty() && invoice_->RegionID() != 0 && !loading_ && rights_.change;
}

bool cfrmSturdonInvoicing::Save() {
    if (!invoice_ || !frm_) return true;
    if (refusedEntry()) return true;
    auto& w = *frm_.get();
    invoice_->setStatementDate(basic::CStr(Variant(w.dtDate->date())));
    invoice_->setNotes(Variant(w.NoteBox->Text()));
    // A line is written only when the user changed its savings or units, and never on an
    // older (locked) invoice: browsing writes nothing.
    if (sturdon::WriteInvoiceLine(locked_, shownSavings_, w.Text1[0]->Text(), shownUnits_, w.Text1[2]->Text())) {
        invoice_->setActualSavings(ReadMoney(w.Text1[0]->Text()));
        invoice_->setUnitsBuilt(ReadMoney(w.Text1[2]->Text()));
        // The amount is worked out from what is stored with it, not taken from the Total shown:
        // a box changed without being left has not recalculated it.
        invoice_->setAmount(lineTotals().total);
    }
    return !(CanSave() && invoice_->HasChanged()) || storeInvoice();
}

bool cfrmSturdonInvoicing::storeInvoice() {
    const auto save = [&] {
        // The header and its lines are stored together or not at all.
        UnitOfWork unit;
        invoice_->UpdateRow();
        invoice_->UpdateLine();
        unit.Commit();
    };
    if (!ui::SaveCheckingOthers(frm_.get(), {.save = save,
                                             .storeMine = [&] { invoice_->AcceptStoredRow(); },
                                             .reload = [&] { reloadInvoice(); },
                                             .gone = [&] { showInvoicesAgain(); }}))
        return false;
    // The invoice shown as stored: what was stored is no change any more, so a later change by
    // another user is not put back by the next save.
    invoice_->setID(invoice_->ID());
    loading_ = true;
    PopulateForm();
    return true;
}

void cfrmSturdonInvoicing::reloadInvoice() {
    typing_.Reload(frm_.get(), [&] {
        invoice_->setID(invoice_->ID());
        loading_ = true;
        PopulateForm();
    });
    CalculateTotals();
}

void cfrmSturdonInvoicing::showInvoicesAgain() {
    // The invoice that is gone holds no change, so choosing the newest stores nothing.
    loading_ = true;
    invoice_->Clear();
    invoice_->setPlanID(plan_->ID());
    if (fillInvoices(plan_->RegionID())) return;
    setFormLocked(false);
    PopulateForm();
}

void cfrmSturdonInvoicing::refillInvoices() {
    if (fillInvoices(plan_->RegionID())) return;
    // The builder's last invoice is gone: the window shows no invoice, so what is typed next
    // starts a new one instead of going to rows that no longer exist.
    if (invoice_->ID() == 0) return;
    invoice_->Clear();
    invoice_->setPlanID(plan_->ID());
    setFormLocked(false);
    loading_ = true;
    PopulateForm();
}

void cfrmSturdonInvoicing::NewRecord() {
    auto& w = *frm_.get();
    if (invoice_->ID() != 0 && !Save()) return;
    // Always a new header, dated as the picker shows, with the notes shown; then it is loaded
    // with a zero line for every plan.
    invoice_->Clear();
    invoice_->setStatementDate(basic::CStr(Variant(w.dtDate->date())));
    invoice_->setNotes(Variant(w.NoteBox->Text()));
    invoice_->setPlanID(plan_->ID());
    invoice_->UpdateRow();
    const int32_t created = invoice_->ID();
    fillInvoices(plan_->RegionID());
    for (int i = 0; i < w.lstLists[0]->ListCount(); ++i)
        if (w.lstLists[0]->ItemData(i) == created) {
            w.lstLists[0]->setListIndex(i);
            break;
        }
}

void cfrmSturdonInvoicing::DeleteRecord() {
    if (invoice_->ID() != 0 && !Save()) return;
    if (forms::MsgBox("Are you sure you want to delete this Invoice?", forms::vbYesNo | forms::vbDefaultButton2) ==
        forms::vbYes) {
        if (!invoice_->DeleteRow()) forms::MsgBox("Cannot delete this Invoice.", forms::vbOKOnly);
    }
    refillInvoices();
}

void cfrmSturdonInvoicing::TextBox_Validate(int16_t index, bool& cancel) {
    try {
        auto& w = *frm_.get();
        const bool lineBox = index == 0 || index == 2;
        if (!sturdon_ui::RefuseLeaving(lineBox ? refusalOf(index) : sturdon::RefuseAmount(w.Text1[index]->Text()), cancel))
            CalculateTotals();
    } catch (...) { FrameWork::ReportFatalError("[" + className() + ".TextBox_Validate]"); }
}
