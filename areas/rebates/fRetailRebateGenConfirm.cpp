/*
 * Confirmation window at the end of the rebate run, where the calculated rebate and the mill
 * allocation can be adjusted before the workbook is saved. setRetailerRegion fills the name and
 * the region's adjustment grid. setRetailRebateGenerator then shows the generator's calculated
 * rebate and one column per mill allocation payment, with the calculated shares in a locked first
 * data row, and computes the totals from whatever the adjustment grid holds at that moment. Every
 * edit adds a row once the last one is filled and recomputes the rebate total, the per-mill and
 * overall allocation totals and their difference. OK stores the non-zero adjustments in one unit
 * of work, gives them to the generator, saves the workbook and offers to open it in Excel;
 * Form_Load must have run first, because it creates the lists the saved adjustments go into.
 */
#include "areas/rebates/fRetailRebateGenConfirm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "areas/rebates/ConfirmSteps.h"
#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/clsRetailRebateGenerator.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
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
#include "platform/forms/Look.h"
#include "reports/ExcelGeneric.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"
#include "ui/TextLimit.h"

using basic::Currency;
using basic::Variant;

using rebates::confirm::AmountOf;
using rebates::confirm::Money;
using rebates::confirm::ShownTotal;

fRetailRebateGenConfirm::fRetailRebateGenConfirm() {
    setObjectName("fRetailRebateGenConfirm");
    setCaption("Confirm Rebate");
    setMinMaxButtons(false);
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
    // Row 0 is the mill header, row 1 the calculated shares and row 2 the first row the user types
    // into; SaveRecord reads mill adjustments from row 2 down.
    grdMillAlloc->setRows(3);
    grdMillAlloc->setCols(0);
    grdMillAlloc->setFixedRows(1);
    grdMillAlloc->setEditable(controls::geKeyboardMouse);
    // The first column's note goes to the mill adjustments' note: no more than it holds.
    ui::KeepColumnWithin(*grdMillAlloc, 0,
                         clsdb_detail::DefinedSizes(*gDB().DBExec(), "RetailMillAllocAdjust", {"AdjNote"})[0]);
    grdMillAllocTotal = new controls::Grid(this);
    grdMillAllocTotal->setObjectName("grdMillAllocTotal");
    grdMillAllocTotal->setRows(1);
    grdMillAllocTotal->setCols(0);
    // A single unfixed row that holds each mill column's total under the grdMillAlloc column of
    // the same index; column 0 stays blank.
    grdMillAllocTotal->setFixedRows(0);

    auto* left = new QGridLayout;
    const auto label = [this](const char* text) { return rebates::confirm::FieldLabel(this, text); };
    left->addWidget(label("For Retailer:"), 0, 0);
    left->addWidget(txtName, 0, 1);
    left->addWidget(label("Calculated Rebate:"), 1, 0);
    left->addWidget(txtRetailCalcRebate, 1, 1, Qt::AlignLeft);
    left->addWidget(label("Adjustments:"), 2, 0, Qt::AlignRight | Qt::AlignTop);
    left->addWidget(grdTotalRebate, 2, 1);
    left->addWidget(label("TOTAL REBATE:"), 3, 0);
    left->addWidget(txtRetailTotalRebate, 3, 1, Qt::AlignLeft);
    left->addWidget(label("TOTAL MILL ALLOCATION:"), 4, 0);
    left->addWidget(txtTotalAlloc, 4, 1, Qt::AlignLeft);
    left->addWidget(label("DIFFERENCE:"), 5, 0);
    left->addWidget(txtDifference, 5, 1, Qt::AlignLeft);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Mill Allocation:", this));
    right->addWidget(grdMillAlloc, 1);
    right->addWidget(grdMillAllocTotal);
    right->addWidget(OKButton, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    ui_detail::SizeTwips(txtName, 3000, 315);
    ui_detail::SizeTwips(grdTotalRebate, 6000, 1500);
    ui_detail::SizeTwips(grdMillAlloc, 5400, 2200);
    grdMillAllocTotal->setFixedHeight(ui_detail::Px(360));
    ui_detail::FixClientSize(this, 12240, 4125);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(grdTotalRebate, &controls::Grid::AfterEdit, this, [this](long row, long) { grdTotalRebate_AfterEdit(row); });
    connect(grdMillAlloc, &controls::Grid::BeforeEdit, this, [](long row, long, bool& cancel) {
        if (row == 1) cancel = true;   // the calculated shares are the generator's
    });
    connect(grdMillAlloc, &controls::Grid::ValidateEdit, this, [this](long row, long col, bool& cancel) {
        // The note column is not checked here; its length is bounded by KeepColumnWithin.
        if (col < 1) return;
        // AmountEntryFits judges the typed text together with the other amount cells that
        // OtherCells gathers from row 1 and column 1 on; a refusal cancels the edit.
        const auto others = rebates::confirm::OtherCells(*grdMillAlloc, 1, 1, grdMillAlloc->Cols() - 1, row, col);
        if (!rebates::confirm::AmountEntryFits(grdMillAlloc->EditText(), others)) cancel = true;
    });
    connect(grdMillAlloc, &controls::Grid::AfterEdit, this, [this](long row, long) { grdMillAlloc_AfterEdit(row); });
    connect(grdMillAlloc, &controls::Grid::AfterUserResize, this, [this](long, long col) {
        try {
            // The total grid can have fewer columns than the mill grid, so a width is copied only
            // for a column it has.
            if (col >= 0 && col < grdMillAllocTotal->Cols()) grdMillAllocTotal->setColWidth(col, grdMillAlloc->ColWidth(col));
        } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGenConfirm_grdMillAlloc_AfterUserResize]"); }
    });
}

void fRetailRebateGenConfirm::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // Fresh lists on each load: SaveRecord adds each stored adjustment to them, and
        // OKButton_Click hands them to the generator.
        savedPayment_ = std::make_shared<RecordList<clsRetailerRegionPaymentAdjust>>();
        savedMill_ = std::make_shared<RecordList<clsRetailMillAllocAdjust>>();
        // Loads the amount-type choices into the adjustment grid; SaveRecord reads each row's
        // chosen type from column 2.
        LedgraForm::LoadAmountTypeCombo(grdTotalRebate, "R", 2);
        LedgraForm::DisplayColors(*this);
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm_Form_Load]"); }
}

void fRetailRebateGenConfirm::setRetailerRegion(std::shared_ptr<clsRetailerRegion> region) {
    try {
        region_ = std::move(region);
        rebates::confirm::ShowRegion(*region_, *txtName, *grdTotalRebate);
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm.RetailerRegion]"); }
}

void fRetailRebateGenConfirm::setRetailRebateGenerator(std::shared_ptr<clsRetailRebateGenerator> generator) {
    try {
        generator_ = std::move(generator);
        // Everything taken from the generator is built here, so a new generator rebuilds the
        // calculated rebate and the mill columns.
        PopulateForm();
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm.RetailRebateGenerator]"); }
}

void fRetailRebateGenConfirm::PopulateForm() {
    try {
        txtRetailCalcRebate->setText(Money(generator_->RetailerRegionPayment()->RetailerRegionPaymentAmt()));
        ComputeRetailRebateTotal();
        FormatMillColumns();
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm_PopulateForm]"); }
}

void fRetailRebateGenConfirm::FormatMillColumns() {
    try {
        const auto payments = generator_->MillAllocPayments();
        // One slot per grid column: slot 0, for the note column, stays 0, and each mill column c
        // receives its mill's ID. With 3 payments the vector has 4 slots; with no payments only
        // slot 0 exists.
        millColumnIDs_.assign(static_cast<size_t>((payments ? payments->Count() : 0) + 1), 0);
        // The total grid is cut back to its blank column and then grows with each mill column the
        // callback receives.
        grdMillAllocTotal->setCols(1);
        rebates::confirm::MillColumns(*grdMillAlloc, payments, [this](long c, clsRetailMillAllocPayment& payment) {
            millColumnIDs_[static_cast<size_t>(c)] = basic::CLng(payment.MillID());
            grdMillAlloc->setCellValue(1, c, Variant(payment.RebateAmt()));
            grdMillAllocTotal->setCols(c + 1);
            grdMillAllocTotal->setColFormat(c, "Currency");
            grdMillAllocTotal->setColDataType(c, basic::vbCurrency);
        });
        grdMillAlloc->setTextMatrix(1, 0, "Calculated Rebate:");
        grdMillAlloc->setColDataType(0, basic::vbString);
        // The calculated shares are the program's row, as loaded; only the user's rows are new.
        grdMillAlloc->setRowStatus(1, controls::grsLoaded);
        ResizeMillAllocColumns();
        // Totals are worked out only once the calculated shares are in row 1.
        ComputeMillAllocTotal();
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm_FormatMillColumns]"); }
}

void fRetailRebateGenConfirm::ResizeMillAllocColumns() {
    try {
        grdMillAlloc->AutoSize(0, grdMillAlloc->Cols() - 1);
        for (long c = 0; c < grdMillAlloc->Cols(); ++c) {
            // Each column is made 100 wider than AutoSize left it, and the total grid takes the
            // same width so each total lines up under its mill.
            grdMillAlloc->setColWidth(c, grdMillAlloc->ColWidth(c) + 100);
            if (c < grdMillAllocTotal->Cols()) grdMillAllocTotal->setColWidth(c, grdMillAlloc->ColWidth(c));
        }
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm_ResizeMillAllocColumns]"); }
}

void fRetailRebateGenConfirm::ComputeRetailRebateTotal() {
    try {
        Currency total = AmountOf(txtRetailCalcRebate->Text());
        // The total is the calculated rebate plus column 0 of every non-fixed adjustment row:
        // 1,000.00 with adjustments of 50.00 and -20.00 gives 1,030.00.
        for (long row = grdTotalRebate->FixedRows(); row < grdTotalRebate->Rows(); ++row)
            total += AmountOf(grdTotalRebate->TextMatrix(row, 0));
        txtRetailTotalRebate->setText(Money(total));
        ComputeVariance();
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm_ComputeRetailRebateTotal]"); }
}

void fRetailRebateGenConfirm::ComputeMillAllocTotal() {
    try {
        Currency all;
        for (long c = 1; c < grdMillAlloc->Cols(); ++c) {
            Currency sum;
            // Each mill's total includes its calculated share from row 1: a share of 600.00 plus
            // an entered 25.00 puts 625.00 in that column of the total grid.
            for (long row = 1; row < grdMillAlloc->Rows(); ++row) sum += AmountOf(grdMillAlloc->TextMatrix(row, c));
            grdMillAllocTotal->setCellValue(0, c, Variant(sum));
            all += sum;
        }
        txtTotalAlloc->setText(Money(all));
        ComputeVariance();
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm_ComputeMillAllocTotal]"); }
}

void fRetailRebateGenConfirm::ComputeVariance() {
    try {
        // Works from the text of the two total boxes, so each Compute method sets its box before
        // calling here.
        rebates::confirm::ShowDifference(
            *txtDifference, rebates::Difference(ShownTotal(txtRetailTotalRebate->Text()), ShownTotal(txtTotalAlloc->Text())));
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm_ComputeVariance]"); }
}

void fRetailRebateGenConfirm::addRowWhenFilled(controls::Grid& grid, long row) { rebates::confirm::AddRowWhenFilled(grid, row); }

void fRetailRebateGenConfirm::grdTotalRebate_AfterEdit(long row) {
    try {
        // The row is added first, and the total is then refreshed after every edit.
        addRowWhenFilled(*grdTotalRebate, row);
        ComputeRetailRebateTotal();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGenConfirm_grdTotalRebate_AfterEdit]"); }
}

void fRetailRebateGenConfirm::grdMillAlloc_AfterEdit(long row) {
    try {
        addRowWhenFilled(*grdMillAlloc, row);
        ComputeMillAllocTotal();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGenConfirm_grdMillAlloc_AfterEdit]"); }
}

int32_t fRetailRebateGenConfirm::GetMillAllocPaymentID(int32_t millID) const {
    try {
        auto payments = generator_->MillAllocPayments();
        // Payments are indexed from 1, a payment with no mill is skipped, and 0 is returned when
        // no payment has this mill.
        for (long i = 1; payments && i <= payments->Count(); ++i) {
            auto payment = payments->Item(i);
            if (!payment->MillID().isNull() && basic::CLng(payment->MillID()) == millID) return payment->RetailMillAllocPaymentID();
        }
        return 0;
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm_GetMillAllocPaymentID]"); }
}

void fRetailRebateGenConfirm::SaveRecord() {
    try {
        // Every adjustment from both grids is dated with the generator's end date.
        const basic::Date adjDate = basic::CDate(Variant(generator_->EndDate()));
        std::vector<std::shared_ptr<clsRetailerRegionPaymentAdjust>> paymentAdjustments;
        for (long row = grdTotalRebate->FixedRows(); row < grdTotalRebate->Rows(); ++row) {
            const Currency amount = AmountOf(grdTotalRebate->TextMatrix(row, 0));
            // Rows with a zero amount are skipped, so an empty entry row stores nothing.
            if (amount == Currency()) continue;
            auto adj = gDB().CreateRetailerRegionPaymentAdjust();
            // Column 1 gives the retailer, column 2 the amount type and column 3 the note.
            adj->setRetailerID(basic::CLng(FrameWork::ConvertType(grdTotalRebate->CellValue(row, 1), basic::vbLong)));
            adj->setAdjAmt(amount);
            adj->setAdjDate(adjDate);
            adj->setAdjNote(Variant(grdTotalRebate->TextMatrix(row, 3)));
            adj->setRetailerRegionPaymentID(Variant(generator_->RetailerRegionPayment()->RetailerRegionPaymentID()));
            adj->setRebateAmountType(basic::CLng(FrameWork::ConvertType(grdTotalRebate->CellValue(row, 2), basic::vbLong)));
            paymentAdjustments.push_back(adj);
        }
        std::vector<std::shared_ptr<clsRetailMillAllocAdjust>> millAdjustments;
        // Row 1, the calculated shares, is never stored; only the rows from 2 on that are marked
        // changed are read.
        for (long row = 2; row < grdMillAlloc->Rows(); ++row) {
            if (grdMillAlloc->RowStatus(row) != controls::grsChanged) continue;
            for (long c = 1; c < grdMillAlloc->Cols(); ++c) {
                const Currency amount = AmountOf(grdMillAlloc->TextMatrix(row, c));
                // Each non-zero mill cell becomes its own adjustment, and all of them share the
                // row's note from column 0: a row with amounts for two mills gives two
                // adjustments.
                if (amount == Currency()) continue;
                const int32_t mill = millColumnIDs_[static_cast<size_t>(c)];
                auto adj = gDB().CreateRetailMillAllocAdjust();
                adj->setAdjAmt(amount);
                adj->setAdjDate(adjDate);
                adj->setAdjNote(Variant(grdMillAlloc->TextMatrix(row, 0)));
                // Ties the adjustment to the generator's payment for the same mill, or to 0 when
                // the generator has none for it.
                adj->setRetailMillAllocPaymentID(Variant(GetMillAllocPaymentID(mill)));
                adj->setMillID(mill);
                millAdjustments.push_back(adj);
            }
        }
        // Every adjustment or none: a failure part way leaves nothing stored.
        {
            UnitOfWork uow;
            for (auto& adj : paymentAdjustments) adj->AddRow();
            for (auto& adj : millAdjustments) adj->AddRow();
            uow.Commit();
        }
        // Added only after the commit, so the IDs from AddRow form the keys (the ID followed by
        // "K") and a failed commit adds nothing to the lists.
        for (auto& adj : paymentAdjustments) savedPayment_->Add(adj, std::to_string(adj->RetailerRegionPaymentAdjID()) + "K");
        for (auto& adj : millAdjustments) savedMill_->Add(adj, std::to_string(adj->RetailMillAllocAdjID()) + "K");
    } catch (...) { basic::Reraise("[fRetailRebateGenConfirm_SaveRecord]"); }
}

void fRetailRebateGenConfirm::OKButton_Click() {
    try {
        if (!rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange) return;
        // Closes any cell still being edited, so its value reaches the grids and totals before the
        // difference is judged.
        grdTotalRebate->FinishEditing();
        grdMillAlloc->FinishEditing();
        // When DifferenceNeedsConfirmation asks for it, any answer but Yes stops here with nothing
        // stored.
        if (rebates::DifferenceNeedsConfirmation(txtDifference->Text()) &&
            forms::MsgBox("There is a discrepancy between the Total Rebate and the Total Mill Allocation.\r\n"
                          "Do you still wish to continue saving?",
                          forms::vbYesNo, "Confirm Save", this) != forms::vbYes)
            return;
        SaveRecord();
        // The generator receives every adjustment saved through this window since Form_Load, not
        // only the ones from this click.
        generator_->AdjustTotals(savedPayment_, savedMill_);
        std::string fileName;
        while (fileName.empty()) fileName = generator_->SaveWorkbook();
        generator_->ShutDown();
        // Released after ShutDown, so the window keeps no hold on this run's generator.
        generator_.reset();
        if (forms::MsgBox(fileName + " created.\r\nDo you want to open the spreadsheet in Excel?", forms::vbYesNo,
                          "Generation Complete", this) == forms::vbYes)
            ExcelGeneric::LaunchExcel(fileName);
        // Closes all of the wizard's windows once the workbook is done.
        LedgraForm::RetailRebateUnloadForms();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateGenConfirm.OKButton_Click]"); }
}

void fRetailRebateGenConfirm::Form_Unload(bool&) {
    try { LedgraForm::RetailRebateUnloadForms(); }
    catch (...) {}
}
