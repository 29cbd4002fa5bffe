/*
 * Shows the calculated rebate, a grid of payment adjustments and one editable cell per mill
 * allocation payment, and recomputes the totals and the difference after every edit.
 * setRetailerRegion fills the name and the adjustment grid. setRetailRebateGenerator then fills
 * the calculated rebate, builds the blank mill columns and totals both sides, so the region has to
 * be set first: the rebate total reads the adjustment grid. "Done" validates every mill cell, asks
 * about a discrepancy and writes the mill amounts and the nonzero adjustments in one unit of work.
 * It then drops the generator, marks the form completed and unloads the wizard's forms.
 */
#include "areas/rebates/fRetailRebateGenConfirmManual.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/rebates/ConfirmSteps.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/clsRetailRebateGenerator.h"
#include "common/FrameWork.h"
#include "common/Numbers.h"
#include "common/forms/FrameWorkForms.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

using rebates::confirm::AmountOf;
using rebates::confirm::Money;

fRetailRebateGenConfirmManual::fRetailRebateGenConfirmManual() {
    setObjectName("fRetailRebateGenConfirmManual");
    setCaption("Confirm Rebate - Manual Override");
    setMinMaxButtons(false);
    // The name, rebate, total and difference boxes, the adjustment grid and the button come from
    // the shared maker; only the mill grid is built here.
    const auto common = rebates::confirm::MakeCommonControls(this);
    txtName = common.txtName;
    txtRetailCalcRebate = common.txtRetailCalcRebate;
    txtRetailTotalRebate = common.txtRetailTotalRebate;
    txtTotalAlloc = common.txtTotalAlloc;
    txtDifference = common.txtDifference;
    grdTotalRebate = common.grdTotalRebate;
    OKButton = common.OKButton;

    grdMillAlloc = new controls::Grid(this);
    grdMillAlloc->setObjectName("grdMillAlloc");
    // Row 0 is the fixed header and row 1 holds the amounts, labelled in its fixed column 0;
    // FormatMillColumns adds one column per mill payment later.
    grdMillAlloc->setRows(2);
    grdMillAlloc->setCols(1);
    grdMillAlloc->setFixedRows(1);
    grdMillAlloc->setFixedCols(1);
    grdMillAlloc->setColWidth(0, 1095);
    grdMillAlloc->setTextMatrix(1, 0, "Alloc Amount");
    grdMillAlloc->setEditable(controls::geKeyboardMouse);

    const auto label = [this](const char* text) { return rebates::confirm::FieldLabel(this, text); };
    auto* layout = new QGridLayout(this);
    layout->addWidget(label("For Retailer:"), 0, 0);
    layout->addWidget(txtName, 0, 1, Qt::AlignLeft);
    layout->addWidget(label("Calculated Rebate:"), 1, 0);
    layout->addWidget(txtRetailCalcRebate, 1, 1, Qt::AlignLeft);
    layout->addWidget(label("Adjustments:"), 2, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(grdTotalRebate, 2, 1);
    layout->addWidget(label("TOTAL REBATE:"), 3, 0);
    layout->addWidget(txtRetailTotalRebate, 3, 1, Qt::AlignLeft);
    layout->addWidget(label("Mill Allocation:"), 4, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(grdMillAlloc, 4, 1);
    layout->addWidget(label("TOTAL MILL ALLOCATION:"), 5, 0);
    layout->addWidget(txtTotalAlloc, 5, 1, Qt::AlignLeft);
    layout->addWidget(label("DIFFERENCE:"), 6, 0);
    layout->addWidget(txtDifference, 6, 1, Qt::AlignLeft);
    layout->addWidget(OKButton, 7, 1, Qt::AlignRight);
    ui_detail::SizeTwips(txtName, 3600, 315);
    ui_detail::SizeTwips(grdTotalRebate, 6300, 1500);
    ui_detail::SizeTwips(grdMillAlloc, 6300, 700);
    ui_detail::FixClientSize(this, 9000, 5600);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(grdTotalRebate, &controls::Grid::AfterEdit, this, [this](long row, long) { grdTotalRebate_AfterEdit(row); });
    connect(grdMillAlloc, &controls::Grid::ValidateEdit, this, [this](long row, long col, bool& cancel) {
        // Every mill cell takes a number, never an empty entry.
        if (col < 1) return;
        const std::string text = grdMillAlloc->EditText();
        // The row-1 cells other than the edited one are handed to AmountEntryFits together with
        // the typed text, and an empty text or a rejected one cancels the edit.
        const auto others = rebates::confirm::OtherCells(*grdMillAlloc, 1, 1, grdMillAlloc->Cols() - 1, row, col);
        if (text.empty() || !rebates::confirm::AmountEntryFits(text, others)) cancel = true;
    });
    // Row and column are ignored because the whole row is summed again.
    connect(grdMillAlloc, &controls::Grid::AfterEdit, this, [this](long, long) { grdMillAlloc_AfterEdit(); });
}

void fRetailRebateGenConfirmManual::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // Column 2 of the adjustment grid becomes the amount type list; the stored type is read
        // back from it in SaveRecord.
        LedgraForm::LoadAmountTypeCombo(grdTotalRebate, "R", 2);
        LedgraForm::DisplayColors(*this);
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirmManual_Form_Load]"); }
}

void fRetailRebateGenConfirmManual::setRetailerRegion(std::shared_ptr<clsRetailerRegion> region) {
    try {
        region_ = std::move(region);
        // The region is dereferenced, so it must not be null.
        rebates::confirm::ShowRegion(*region_, *txtName, *grdTotalRebate);
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirmManual.RetailerRegion]"); }
}

void fRetailRebateGenConfirmManual::setRetailRebateGenerator(std::shared_ptr<clsRetailRebateGenerator> generator) {
    try {
        generator_ = std::move(generator);
        PopulateForm();
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirmManual.RetailRebateGenerator]"); }
}

void fRetailRebateGenConfirmManual::PopulateForm() {
    try {
        // The generator and its region payment must both exist; the calculated rebate is shown as
        // money text and parsed back from that text for the total.
        txtRetailCalcRebate->setText(Money(generator_->RetailerRegionPayment()->RetailerRegionPaymentAmt()));
        FormatMillColumns();
        ComputeRetailRebateTotal();
        // The form is reached through forms::Default, so the same instance can serve a later run;
        // clearing the flag lets "Done" work again.
        completed_ = false;
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirmManual_PopulateForm]"); }
}

void fRetailRebateGenConfirmManual::FormatMillColumns() {
    try {
        const auto payments = generator_->MillAllocPayments();
        // Sized count + 1 so the vector index equals the grid column, with index 0 left unused for
        // the fixed column; for 3 payments it holds 4 entries and columns 1 to 3 are used. With no
        // collection it holds a single 0.
        millColumnPaymentIDs_.assign(static_cast<size_t>((payments ? payments->Count() : 0) + 1), 0);
        const long count =
            rebates::confirm::MillColumns(*grdMillAlloc, payments, [this](long c, clsRetailMillAllocPayment& payment) {
                millColumnPaymentIDs_[static_cast<size_t>(c)] = payment.RetailMillAllocPaymentID();
                // The user types every share; what was stored is not offered.
                grdMillAlloc->setTextMatrix(1, c, "");
            });
        // The fixed column as wide as "Alloc Amount" needs in the desktop's font, at least as designed.
        grdMillAlloc->AutoSize(0, 0);
        // Autosized width plus 150 twips, but never under 1095: an autosize of 900 gives 1050,
        // raised to 1095; an autosize of 1200 gives 1350.
        grdMillAlloc->setColWidth(0, std::max(grdMillAlloc->ColWidth(0) + 150, 1095L));
        if (count > 0) {
            grdMillAlloc->AutoSize(1, count);
            // Each mill column gets its autosized width plus 200 twips, with 1200 as the minimum.
            for (long c = 1; c <= count; ++c) grdMillAlloc->setColWidth(c, std::max(grdMillAlloc->ColWidth(c) + 200, 1200L));
        }
        ComputeMillAllocTotal();
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirmManual_FormatMillColumns]"); }
}

void fRetailRebateGenConfirmManual::ComputeMillAllocTotal() {
    try {
        basic::Currency total;
        // Row 1, columns 1 through the last, are summed through AmountOf.
        for (long c = 1; c < grdMillAlloc->Cols(); ++c) total += AmountOf(grdMillAlloc->TextMatrix(1, c));
        txtTotalAlloc->setText(Money(total));
        // The difference is recomputed from the displayed texts, so it must run after
        // txtTotalAlloc has been written.
        ComputeVariance();
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirmManual_ComputeMillAllocTotal]"); }
}

void fRetailRebateGenConfirmManual::ComputeRetailRebateTotal() {
    try {
        // The total starts from the displayed calculated rebate and adds column 0 of every
        // non-fixed row: 1,000.00 plus adjustments of 50 and -20 gives 1,030.00.
        basic::Currency total = AmountOf(txtRetailCalcRebate->Text());
        for (long row = grdTotalRebate->FixedRows(); row < grdTotalRebate->Rows(); ++row)
            total += AmountOf(grdTotalRebate->TextMatrix(row, 0));
        txtRetailTotalRebate->setText(Money(total));
        ComputeVariance();
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirmManual_ComputeRetailRebateTotal]"); }
}

void fRetailRebateGenConfirmManual::ComputeVariance() {
    try {
        // Both totals are read back from their boxes' texts, so each Compute method writes its own
        // box before calling this.
        rebates::confirm::ShowDifference(*txtDifference,
                                         rebates::Difference(rebates::confirm::ShownTotal(txtRetailTotalRebate->Text()),
                                                             rebates::confirm::ShownTotal(txtTotalAlloc->Text())));
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirmManual_ComputeVariance]"); }
}

void fRetailRebateGenConfirmManual::grdTotalRebate_AfterEdit(long row) {
    try {
        // The row may gain an empty row after it, so the user always has a place for another
        // adjustment.
        rebates::confirm::AddRowWhenFilled(*grdTotalRebate, row);
        ComputeRetailRebateTotal();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGenConfirmManual_grdTotalRebate_AfterEdit]"); }
}

void fRetailRebateGenConfirmManual::grdMillAlloc_AfterEdit() {
    try { ComputeMillAllocTotal(); }
    catch (...) { FrameWork::ReportFatalError("[fRetailRebateGenConfirmManual_grdMillAlloc_AfterEdit]"); }
}

bool fRetailRebateGenConfirmManual::ValidateForm() {
    try {
        constexpr forms::OleColor kWhite = 0xFFFFFF, kYellow = 0x00FFFF;
        bool ok = true;
        // The loop checks and colours every cell, even after a failure, so each bad cell turns
        // yellow and each good cell goes back to white.
        for (long c = 1; c < grdMillAlloc->Cols(); ++c) {
            const std::string text = grdMillAlloc->TextMatrix(1, c);
            const bool number = Numbers::TypedCurrency(basic::Variant(text)).has_value();
            grdMillAlloc->setCellBackColor(1, c, 1, c, number ? kWhite : kYellow);
            ok = ok && number;
        }
        // A single message is shown, however many cells failed.
        if (!ok)
            forms::MsgBox("Please enter an allocation value for each Mill.", forms::vbInformation | forms::vbOKOnly,
                          "Validation Error", this);
        return ok;
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirmManual_ValidateForm]"); }
}

void fRetailRebateGenConfirmManual::SaveRecord() {
    try {
        auto payments = generator_->MillAllocPayments();
        // Every adjustment is dated to the generator's end date.
        const basic::Date adjDate = basic::CDate(basic::Variant(generator_->EndDate()));
        // Every record is made before anything is written; the writes are all or none.
        std::vector<std::pair<std::shared_ptr<clsRetailMillAllocPayment>, basic::Currency>> shares;
        for (long c = 1; c < grdMillAlloc->Cols(); ++c) {
            // The payment is looked up as "K" followed by the payment ID stored for this column;
            // 42 gives "K42".
            const std::string key = "K" + std::to_string(millColumnPaymentIDs_[static_cast<size_t>(c)]);
            shares.emplace_back(payments->Item(key), AmountOf(grdMillAlloc->TextMatrix(1, c)));
        }
        std::vector<std::shared_ptr<clsRetailerRegionPaymentAdjust>> adjustments;
        for (long row = grdTotalRebate->FixedRows(); row < grdTotalRebate->Rows(); ++row) {
            const basic::Currency amount = AmountOf(grdTotalRebate->TextMatrix(row, 0));
            // A row whose amount is zero, blank rows included, stores nothing.
            if (amount == basic::Currency()) continue;
            auto adj = gDB().CreateRetailerRegionPaymentAdjust();
            adj->setAdjAmt(amount);
            adj->setAdjDate(adjDate);
            // Column 0 holds the amount, 1 the retailer, 2 the type and 3 the note.
            adj->setAdjNote(basic::Variant(grdTotalRebate->TextMatrix(row, 3)));
            adj->setRetailerRegionPaymentID(basic::Variant(generator_->RetailerRegionPayment()->RetailerRegionPaymentID()));
            // A row without a type or a retailer stores 0 for it.
            adj->setRebateAmountType(basic::CLng(FrameWork::ConvertType(grdTotalRebate->CellValue(row, 2), basic::vbLong)));
            adj->setRebateAmountTypeName(grdTotalRebate->TextMatrix(row, 2));
            adj->setRetailerID(basic::CLng(FrameWork::ConvertType(grdTotalRebate->CellValue(row, 1), basic::vbLong)));
            adjustments.push_back(adj);
        }
        // An exception before Commit is rethrown to OKButton_Click, which then skips clearing the
        // generator and setting completed_, so the user can press "Done" again.
        UnitOfWork uow;
        for (auto& [payment, amount] : shares) {
            payment->setRebateAmt(amount);
            payment->UpdateRow();
        }
        for (auto& adj : adjustments) adj->AddRow();
        uow.Commit();
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirmManual_SaveRecord]"); }
}

void fRetailRebateGenConfirmManual::OKButton_Click() {
    try {
        // Without change rights, after completion or without a generator the click does nothing
        // and shows no message.
        if (!rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange || completed_ || !generator_) return;
        // Ending any cell edit first makes the typed text count in validation, the difference
        // check and the save.
        grdTotalRebate->FinishEditing();
        grdMillAlloc->FinishEditing();
        if (!ValidateForm()) return;
        // Any answer other than Yes keeps the form open with nothing stored.
        if (rebates::DifferenceNeedsConfirmation(txtDifference->Text()) &&
            forms::MsgBox("There is a discrepancy between the Total Rebate and the Total Mill Allocation.\r\n"
                          "Do you still wish to continue saving?",
                          forms::vbYesNo, "Confirm Save", this) != forms::vbYes)
            return;
        SaveRecord();
        generator_.reset();
        // Setting completed_ stops Form_QueryUnload from cancelling, so the wizard's forms can
        // unload next; together with the reset generator it also turns a second click into a
        // no-op.
        completed_ = true;
        LedgraForm::RetailRebateUnloadForms();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGenConfirmManual.OKButton_Click]"); }
}

void fRetailRebateGenConfirmManual::Form_QueryUnload(bool& cancel, int unloadMode) {
    // The user's own close waits for "Done"; the program's (the fatal-error report) does not.
    if (!completed_ && unloadMode == forms::vbFormControlMenu) cancel = true;
}

void fRetailRebateGenConfirmManual::Form_Unload(bool&) {
    // Errors from unloading the wizard's forms are swallowed so that this unload still goes on.
    try { LedgraForm::RetailRebateUnloadForms(); }
    catch (...) {}
}
