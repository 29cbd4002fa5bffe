// "Next >>": calculating once more, the checks, the payment with everything under it in one unit
// of work, and the workbook; "Cancel" and unloading, which drop the header an unsaved window's
// calculations inserted; and the reads the workbook makes of the window.
#include <QPushButton>

#include "areas/buildercalc/clsBuilderRebateGenerator.h"
#include "areas/buildercalc/fBuilderRebateCalc.h"
#include "areas/buildercalc/fBuilderRebateCalcParts.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/GatewayErrors.h"
#include "data/UnitOfWork.h"
#include "data/clsBuilderActual.h"
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRegionPayment.h"
#include "data/clsDB.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "reports/ExcelGeneric.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"

using basic::Currency;
using basic::Variant;
using namespace buildercalc;
using namespace buildercalc_detail;

namespace {

// A row counts as edited only when the grid marks its status as changed, so rows loaded and left
// untouched are skipped both by the check and by the save.
bool modified(const controls::Grid& grid, long row) { return grid.RowStatus(row) == controls::grsChanged; }

}  // namespace

// True as soon as any data row below the fixed rows holds a rebate other than zero; a blank cell
// or one that is not money counts as zero through CurrencyOrZero.
bool fBuilderRebateCalc::AnyRebateSelected() const {
    for (long row = grdRebate->FixedRows(); row < grdRebate->Rows(); ++row)
        if (CurrencyOrZero(grdRebate->CellValue(row, colRebate)) != Currency()) return true;
    return false;
}

// Gathers what the window shows into a SaveCheck and lets ValidationMessage judge it. The problems
// are appended to `message`, which may already hold text, and the result is true only when
// ValidationMessage found none.
bool fBuilderRebateCalc::ValidateForm(std::string& message) {
    try {
        SaveCheck check;
        check.anyRebate = AnyRebateSelected();
        check.note = txtBuilderNote->Text();
        for (auto* grid : grdAdjustments) {
            // The grid's tag holds its builder's ID as decimal text, so each adjustment problem is
            // reported under that builder's region name.
            const std::string name = GetRegionName(longOf(Variant(tagOf(*grid))));
            for (long row = grid->FixedRows(); row < grid->Rows(); ++row)
                if (modified(*grid, row))
                    check.adjustments.push_back({name, row - grid->FixedRows() + 1, grid->TextMatrix(row, kAdjValue),
                                                 grid->TextMatrix(row, kAdjNote)});
        }
        // Index 0 of txtDifference is the total difference and index 1 the builder's; index 0 of
        // dtPeriodDates is the period's begin and index 1 its end.
        check.totalDifference = txtDifference[0]->Text();
        check.builderDifference = txtDifference[1]->Text();
        check.begin = dtPeriodDates[0]->Value();
        check.end = dtPeriodDates[1]->Value();
        const std::string problems = ValidationMessage(check);
        message += problems;
        return problems.empty();
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_ValidateForm]"); }
}

// A user without save rights gets nothing here, even when the handler is reached with the button
// hidden.
void fBuilderRebateCalc::cmdDone_Click() {
    if (!rights_.save) return;
    {
        // The check sees the amounts that are saved: the tiered parts are added first.
        ui::BusyPointer busy(*this);
        // The busy pointer lives only for this block, so it is gone again before a validation
        // message box can appear.
        calculate();
    }
    std::string message;
    if (!ValidateForm(message)) {
        forms::MsgBox(message, forms::vbInformation | forms::vbOKOnly, "Validation", this);
        return;
    }
    // A failed check returns above with the window still shown for correction; past this point the
    // window is hidden before anything is written.
    Hide();
    // SaveAll gives the new payment's ID, or 0 when the header got none, and only a real ID goes
    // on to the workbook.
    if (SaveAll() > 0)
        GenerateReport();
    else
        forms::MsgBox("Error: Couldn't create Payment Record!", forms::vbCritical, "Critical Error", this);
}

// Hiding is all Cancel does; the unsaved calculation header is dropped later, by Form_Unload.
void fBuilderRebateCalc::cmdCancel_Click() {
    try { Hide(); }
    catch (...) {
        // Nothing is saved on this way out.
    }
}

// Writes the payment header and then, under its ID, the actuals, transactions, adjustments and
// mill allocations, all inside one UnitOfWork that is committed only after every step has
// succeeded.
int32_t fBuilderRebateCalc::SaveAll() {
    try {
        const basic::Date calcDate = basic::CDate(dtRebate->Value());
        const basic::Date begin = basic::CDate(dtPeriodDates[0]->Value());
        const basic::Date end = basic::CDate(dtPeriodDates[1]->Value());
        // The header and every actual are stored under the main builder region, while each
        // transaction carries its own line's region.
        const int32_t mainID = mBuilderRegion->BuilderRegionID();
        // The adjustments and mill allocations written are linked into chains: first* keeps each
        // chain's head for the workbook, last* its tail while rows are appended.
        std::shared_ptr<clsBuilderRegionPaymentAdjust> firstAdjust, lastAdjust;
        std::shared_ptr<clsBuilderMillAllocPayment> firstMill, lastMill;

        UnitOfWork uow;
        auto header = gDB().CreateBuilderRegionPayment();
        header->setBuilderRegionID(mainID);
        header->setBuilderRegionPaymentAmt(mTotalRebate);
        header->setBuilderRegionPaymentGrossAmt(mCalcRebateTotal);
        header->setBuilderRegionPaymentNote(txtBuilderNote->Text());
        header->setBuilderRegionPaymentDate(calcDate);
        header->setPeriodDates(0, begin);
        header->setPeriodDates(1, end);
        const int32_t id = header->AddRow();
        // No ID: nothing is written under it, and leaving the unit takes the insert back.
        if (id <= 0) return 0;

        // One actual per rebate line with activity, under the main builder.
        for (long row = grdRebate->FixedRows(); row < grdRebate->Rows(); ++row) {
            const Variant activity = grdRebate->CellValue(row, colActivity);
            // Rows that are not rebate rows, or whose activity is not money, are skipped and keep
            // the sales ID they had.
            if (!IsRebateRow(row) || !isNumber(activity)) continue;
            int32_t salesID = 0;
            // A zero activity writes no actual, and the row's sales ID becomes 0; the transactions
            // loop below reads that column back.
            if (basic::CCur(activity) != Currency()) {
                auto actual = gDB().CreateBuilderActual();
                actual->setActualAmt(basic::CCur(activity));
                // Every actual is dated at the period's end, not at the rebate date.
                actual->setActualDate(end);
                actual->setBuilderAmtTypeID(Variant(longOf(grdRebate->CellValue(row, colBaseID))));
                actual->setBuilderAmtFactor(Variant(CurrencyOrZero(grdRebate->CellValue(row, colFactor))));
                actual->setBuilderRegionID(Variant(mainID));
                actual->setBuilderRegionPaymentID(Variant(id));
                salesID = actual->AddRow();
            }
            grdRebate->setCellValue(row, colSalesID, Variant(salesID));
        }
        // One transaction per edited line with a rebate, under the line's own builder.
        for (long row = grdRebate->FixedRows(); row < grdRebate->Rows(); ++row) {
            const Currency rebate = CurrencyOrZero(grdRebate->CellValue(row, colRebate));
            // Only rows the user changed with a rebate other than zero become transactions, so an
            // edited row whose rebate is 0 writes nothing.
            if (!modified(*grdRebate, row) || rebate == Currency()) continue;
            header->AddTransRow(longOf(grdRebate->CellValue(row, colProgramID)),
                                CurrencyOrZero(grdRebate->CellValue(row, colActivity)), rebate,
                                longOf(grdRebate->CellValue(row, colRegionID)), longOf(grdRebate->CellValue(row, colTierID)),
                                longOf(grdRebate->CellValue(row, colSalesID)),
                                CurrencyOrZero(grdRebate->CellValue(row, colFactor)), grdRebate->TextMatrix(row, colNotes),
                                "B", id, 0);
        }
        // Each adjustment grid serves one builder, whose ID comes from its tag; every edited row
        // is written, a zero amount included.
        for (auto* grid : grdAdjustments) {
            const int32_t builderID = longOf(Variant(tagOf(*grid)));
            for (long row = grid->FixedRows(); row < grid->Rows(); ++row) {
                if (!modified(*grid, row)) continue;
                auto adjust = gDB().CreateBuilderRegionPaymentAdjust();
                adjust->setAdjAmt(CurrencyOrZero(grid->CellValue(row, kAdjValue)));
                adjust->setAdjDate(calcDate);
                adjust->setAdjNote(grid->TextMatrix(row, kAdjNote));
                adjust->setBuilderRegionPaymentID(id);
                adjust->setBuilderID(builderID);
                adjust->setBuilderName(GetRegionName(builderID));
                adjust->setRebateAmountType(longOf(grid->CellValue(row, kAdjType)));
                adjust->setRebateAmountTypeName(grid->DisplayText(row, kAdjType));
                adjust->AddRow();
                (lastAdjust ? lastAdjust->setNextAdjustment(adjust) : void(firstAdjust = adjust));
                lastAdjust = adjust;
            }
        }
        for (auto* grid : grdMillAlloc) {
            const int32_t builderID = longOf(Variant(tagOf(*grid)));
            for (long row = grid->FixedRows(); row < grid->Rows(); ++row) {
                const int32_t millID = longOf(grid->CellValue(row, kMill));
                // A row with no mill chosen reads as ID 0 and is skipped even when edited.
                if (!modified(*grid, row) || millID == 0) continue;
                auto mill = gDB().CreateBuilderMillAllocPayment();
                mill->setBuilderRegionPaymentID(id);
                mill->setMillID(millID);
                mill->setRebateAmt(CurrencyOrZero(grid->CellValue(row, kMillAmt)));
                mill->setRebateDate(calcDate);
                mill->setBuilderID(builderID);
                mill->setBuilderName(GetRegionName(builderID));
                mill->setRebateAmountType(longOf(grid->CellValue(row, kMillType)));
                mill->setRebateAmountTypeName(grid->DisplayText(row, kMillType));
                mill->AddRow();
                (lastMill ? lastMill->setNextAllocation(mill) : void(firstMill = mill));
                lastMill = mill;
            }
        }
        // The header the calculations inserted belongs to the calculation only: the saved rebate
        // is the payment above. It goes with the save, as it goes when the window closes
        // unsaved, so that no payment of 0 is left beside the rebate (nor a check request for one).
        std::string kept;
        // Only a calculation header other than the new payment is deleted. A refusal that keeps
        // the row (kGatewayRowKept) does not stop the save, and its text is kept for later; any
        // other error leaves the unit uncommitted and is raised.
        if (calcHeaderID_ > 0 && calcHeaderID_ != id) {
            try {
                gDB().DeleteBuilderRegionPayment(calcHeaderID_);
            } catch (const basic::Error& e) {
                if (e.number() != kGatewayRowKept) throw;
                kept = e.description();
            }
        }
        // The window's state changes only after the commit: clearing calcHeaderID_ and setting
        // mPaymentSaved keep dropCalculationHeader from deleting anything when the window unloads.
        uow.Commit();
        calcHeaderID_ = 0;
        mPaymentID = id;
        mPaymentSaved = true;
        mPaymentAdjust = firstAdjust;
        mMillAllocPayment = firstMill;
        // The kept-row text is shown only once the payment is committed.
        if (!kept.empty()) forms::MsgBox(kept, forms::vbInformation, "", this);
        return id;
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_SaveFormData]"); }
}

void fBuilderRebateCalc::GenerateReport() {
    try {
        ui::BusyPointer busy(*this);
        // mBuilderRegion ends up as the last region whose ID is mMainBuilderID; if none matches it
        // stays as it was.
        for (const auto& r : mRegions)
            if (r->BuilderRegionID() == mMainBuilderID) mBuilderRegion = r;
        clsBuilderRebateGenerator generator;
        // The window passes itself twice, as the source the generator reads lines, dates and
        // chains from through the methods below.
        std::string path = generator.CreateReport(basic::CStr(gAppSetting().TemplateDir()), *mBuilderRegion, *this, *this,
                                                  this);
        // The path is kept even when empty; an empty path means no workbook was saved, and then
        // the open question is skipped.
        workbookPath_ = path;
        if (generator.HasErrors()) LedgraForm::DisplayErrors(generator.ErrorMessages(), generator.ErrorCount(), false);
        if (!path.empty() && forms::MsgBox("Report Created -- Open the report in Excel now?", forms::vbYesNo, "Open Report",
                                           this) == forms::vbYes)
            ExcelGeneric::LaunchExcel(path);
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_GenerateReport]"); }
}

void fBuilderRebateCalc::dropCalculationHeader() {
    // Nothing is done once a payment is saved or when no calculation header exists.
    if (mPaymentSaved || calcHeaderID_ <= 0) return;
    const int32_t header = calcHeaderID_;
    // The ID is cleared before the delete, so a failed delete is not tried again by a later call.
    calcHeaderID_ = 0;
    try {
        gDB().DeleteBuilderRegionPayment(header);
    } catch (const basic::Error& e) {
        if (e.number() != kGatewayRowKept) throw;
        // A refusal that keeps the row is only shown to the user; any other error is raised.
        forms::MsgBox(e.description(), forms::vbInformation, "", this);
    }
}

void fBuilderRebateCalc::Form_Unload(bool&) {
    try {
        // An error here is reported as fatal instead of being raised out of the unload, and the
        // reset mReportRow lets a later report start again from the first row.
        dropCalculationHeader();
        mPaymentAdjust.reset();
        mMillAllocPayment.reset();
        mRegions.clear();
        mReportRow = 0;
    } catch (...) { FrameWork::ReportFatalError("[fBuilderRebateCalc_Form_Unload]"); }
}

// ---- what the workbook reads ----

bool fBuilderRebateCalc::GetRebateInformation(BuilderRebateLine& line) {
    try {
        // mReportRow is a cursor kept across calls, where 0 means not started. Each call fills
        // `line` from the next rebate row and moves past it; once past the last row it returns
        // false, and keeps doing so until Form_Unload resets the cursor.
        if (mReportRow == 0) mReportRow = grdRebate->FixedRows();
        while (mReportRow < grdRebate->Rows()) {
            const long row = mReportRow++;
            if (!IsRebateRow(row)) continue;
            line.sRegion = grdRebate->TextMatrix(row, colRegion);
            line.sType = grdRebate->TextMatrix(row, colCheck);
            // When mRebateData has an entry for this row and its field 4 holds a value, that text
            // replaces the grid's check column as the type.
            if (static_cast<long>(mRebateData.size()) > row) {
                const Variant& notes = mRebateData[static_cast<size_t>(row)][4];
                if (!notes.isNull() && !notes.isEmpty()) line.sType = basic::CStr(notes);
            }
            line.sDesc = grdRebate->TextMatrix(row, colBase);
            // The amount is the plain currency text, while the rate and the rebate go through
            // MoneyText.
            line.sAmount = basic::CStr(Variant(CurrencyOrZero(grdRebate->CellValue(row, colActivity))));
            line.sRate = MoneyText(CurrencyOrZero(grdRebate->CellValue(row, colFactor)));
            line.sRebateAmount = MoneyText(CurrencyOrZero(grdRebate->CellValue(row, colRebate)));
            return true;
        }
        return false;
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_IBuilderRebate_GetRebateInformation]"); }
}

std::string fBuilderRebateCalc::GetDate(int32_t index) {
    try {
        // -1 asks for the rebate date; 0 and 1 ask for the period's begin and end.
        const Variant value = index == -1 ? dtRebate->Value() : dtPeriodDates[index]->Value();
        return basic::Format(value, "mm/dd/yyyy");
    } catch (...) { basic::Reraise("[fBuilderRebateCalc_IBuilderRebate_GetDate]"); }
}

// Both chains are the heads SaveAll stored: empty before a save and again after the window
// unloads.
std::shared_ptr<clsBuilderRegionPaymentAdjust> fBuilderRebateCalc::GetPaymentAdjustmentList() { return mPaymentAdjust; }

std::shared_ptr<clsBuilderMillAllocPayment> fBuilderRebateCalc::GetMillAllocList() { return mMillAllocPayment; }
