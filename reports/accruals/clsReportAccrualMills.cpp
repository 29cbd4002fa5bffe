/*
 * Builds the mill accrual workbook from one of two templates, fills its "Mill Summary" sheet from
 * the ReportMillAccrual stored procedure and saves it under a name the user picks. CreateReport
 * starts a spreadsheet application, uses the caller's Summary flag to choose the template, the
 * header text and the populate path, and stores the dates that millAccrual passes to the
 * procedure. The payment path first widens those dates to whole years. nameColumn_ and millNames_
 * are shared between the populate methods and the row writers they call. A guard object runs
 * release, so the workbook is closed unsaved and the application quits however the run ends.
 */
#include "reports/accruals/clsReportAccrualMills.h"

#include <algorithm>

#include "common/FrameWork.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/mDirTreeView.h"
#include "reports/accruals/AccrualCells.h"

using basic::Variant;

namespace cells = accruals::cells;

clsReportAccrualMills::clsReportAccrualMills() = default;
clsReportAccrualMills::~clsReportAccrualMills() { release(); }

// Worked example: First_Mill_Name on row 5 and Mill_Area starting on row 10 with 3 rows give block
// 1 at row 5, block 2 at 5 + 14 = 19 and block 3 at 5 + 28 = 33.
int32_t clsReportAccrualMills::PaymentBlockRow(int32_t millNameRow, int32_t millAreaRows, int32_t millAreaRow,
                                               int32_t block) {
    return millNameRow + (millAreaRows + millAreaRow + 1) * (block - 1);
}

std::string clsReportAccrualMills::CreateReport(const std::string& StartDate, const std::string& EndDate,
                                                const std::string& sTemplateDir, IReportCriteria& fCaller) {
    // However the run ends, the workbook is closed unsaved and the application ended.
    struct Cleanup {
        clsReportAccrualMills& report;
        ~Cleanup() { report.release(); }
    } cleanup{*this};
    try {
        // Each run gets a fresh generator state, which is later handed the result workbook so
        // SaveWorkbook can save it.
        state_ = std::make_shared<clsGeneratorState>();
        startDate_ = StartDate;
        endDate_ = EndDate;
        application_ = std::make_unique<workbook::Application>();
        application_->setDisplayAlerts(false);
        // Any nonzero Summary value selects the payment summary.
        const bool payments = fCaller.Summary() != 0;
        std::string name = "AccrualMillsSummary.xlt";
        if (payments) {
            // The payment summary replaces both dates with the start and end of their years, as
            // given by dateUtil_. These replaced dates are the ones sent to the procedure and used
            // in the header.
            startDate_ = basic::CStr(Variant(dateUtil_.GetYearStart(basic::CDate(Variant(StartDate)))));
            endDate_ = basic::CStr(Variant(dateUtil_.GetYearEnd(basic::CDate(Variant(EndDate)))));
            name = "AccrualMillPaymentSummary.xlt";
        }
        workbook_ = application_->Workbooks().Add(workbook::TemplateFile(sTemplateDir + "/" + name));
        // SaveWorkbook saves through state_, so state_ must hold the workbook before any save.
        state_->setResultWorkBook(workbook_);
        sheet_ = workbook_->Worksheets("Mill Summary");
        // Clearing here keeps names from an earlier run on the same object out of the sorted list.
        millNames_.clear();
        auto pageSetup = sheet_->PageSetup();
        if (!payments) {
            pageSetup.setCenterHeader(
                basic::Replace(pageSetup.CenterHeader(), "[Report Period]", "From " + startDate_ + " to " + endDate_));
            PopulateMillSummary();
        } else {
            // The header shows the year of the already widened start date, for example "YTD 2023".
            pageSetup.setCenterHeader(basic::Replace(pageSetup.CenterHeader(), "[Report Period]",
                                                     "YTD " + std::to_string(basic::CDate(Variant(startDate_)).year())));
            PopulateMillPaymentSummary();
        }
        // Returns "" when the dialog is cancelled or the save fails.
        return SaveWorkbook(fCaller);
    } catch (...) { basic::Reraise("[clsReportAccrualMills_CreateReport]"); }
}

// Called by the guard and by the destructor. A second call finds the pointers empty and only
// clears them. Alerts are switched off again before Quit so that quitting does not stop on a save
// prompt for the unsaved workbook.
void clsReportAccrualMills::release() {
    try {
        sheet_.reset();
        if (workbook_) workbook_->Close(false);
        workbook_.reset();
        // Unlinks the closed workbook from state_.
        if (state_) state_->setResultWorkBook(nullptr);
        if (application_) {
            application_->setDisplayAlerts(false);
            application_->Quit();
        }
        application_.reset();
    } catch (...) {
        // Closing what is left of a run: nothing more to do about a failure.
    }
}

std::string clsReportAccrualMills::SaveWorkbook(IReportCriteria& fCaller) {
    try {
        const std::string name = mDirTreeView::GetFileName_SaveWithFilter(
            "Save Report", fCaller.OwnerWindow(), {{"Excel Workbook", "*.xls"}, {}}, clsGeneratorState::WorkbookFileName);
        if (name.empty()) {
            forms::MsgBox("Report cancelled.", forms::vbOKOnly, "Cancelled Operation");
            return "";
        }
        if (!state_->SaveResultWorkBookAs(name)) return "";
        // Returns what WorkbookFileName gives for the chosen path, not the raw dialog text.
        return clsGeneratorState::WorkbookFileName(name);
    } catch (...) { basic::Reraise("[clsReportAccrualMills_SaveWorkbook]"); }
}

// summary 0 asks for the allocation rows, and 1 and 2 ask for the two payment blocks. Region and
// manager are always 0, and each date's parameter length is the length of its text.
std::shared_ptr<ado::Recordset> clsReportAccrualMills::millAccrual(int32_t summary) {
    const auto& db = gDB().DBExec();
    auto rs = db->RunSPReturnRS(
        "ReportMillAccrual",
        {db->BuildParamArrayElement("@RegionID", ado::adInteger, 4, Variant(0), ado::adParamInput),
         db->BuildParamArrayElement("@ManagerID", ado::adInteger, 4, Variant(0), ado::adParamInput),
         db->BuildParamArrayElement("@StartDate", ado::adVarChar, int16_t(startDate_.size()), startDate_, ado::adParamInput),
         db->BuildParamArrayElement("@EndDate", ado::adVarChar, int16_t(endDate_.size()), endDate_, ado::adParamInput),
         db->BuildParamArrayElement("@Summary", ado::adInteger, 4, Variant(summary), ado::adParamInput)});
    // MoveFirst is called only for a non-empty set, so an empty result comes back at EOF and the
    // callers' loops do not run.
    if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();
    return rs;
}

// One row per mill below First_Mill_Name: the name goes in nameColumn_, the retailer share one
// column to the right and the builder share two columns to the right.
void clsReportAccrualMills::PopulateMillSummary() {
    try {
        sheet_->Unprotect();
        const workbook::Range first = sheet_->Range("First_Mill_Name");
        nameColumn_ = first.Column();
        int32_t row = first.Row();
        auto rs = millAccrual(0);
        for (; !rs->EOF_(); rs->MoveNext()) {
            const double retailer = basic::CDbl(FrameWork::ConvertType(rs->Fields("RetailerMillAllocation").Value(), cells::kCurrency));
            const double builder = basic::CDbl(FrameWork::ConvertType(rs->Fields("BuilderMillAllocation").Value(), cells::kCurrency));
            // A record whose two allocations are both 0 is skipped without using up a row, so kept
            // mills stay on consecutive lines.
            if (retailer == 0 && builder == 0) continue;
            PopulateMillAllocationPercent(*rs, row, 1, "RetailerMillAllocation");
            PopulateMillAllocationPercent(*rs, row, 2, "BuilderMillAllocation");
            ++row;
        }
        sheet_->Protect();
        rs->Close();
    } catch (...) { basic::Reraise("[clsReportAccrualMills_PopulateMillSummary]"); }
}

// Both calls for one record write the same name. The amount is written as text formatted "#,###",
// so 12345.6 becomes "12,346".
void clsReportAccrualMills::PopulateMillAllocationPercent(ado::Recordset& rs, int32_t row, int32_t offset,
                                                          const std::string& field) {
    sheet_->Cells(row, nameColumn_).setValue(rs("MillName"));
    sheet_->Cells(row, nameColumn_ + offset).setValue(Variant(basic::Format(rs(field), "#,###")));
}

void clsReportAccrualMills::PopulateMillPaymentSummary() {
    try {
        sheet_->Unprotect();
        const workbook::Range first = sheet_->Range("First_Mill_Name");
        const workbook::Range area = sheet_->Range("Mill_Area");
        nameColumn_ = first.Column();
        auto blockRow = [&](int32_t k) { return PaymentBlockRow(first.Row(), area.RowsCount(), area.Row(), k); };
        for (int32_t k = 1; k <= 2; ++k) {
            auto rs = millAccrual(k);
            // PopulateMillPayment moves rs forward past every consecutive record of the current
            // mill, so this loop only advances the row. The result is one row per run of a mill.
            for (int32_t row = blockRow(k); !rs->EOF_(); ++row) PopulateMillPayment(*rs, row);
            rs->Close();
        }
        // Block 3's first row is where the names of every mill met in blocks 1 and 2 are listed.
        const int32_t listed = blockRow(3);
        for (size_t i = 0; i < millNames_.size(); ++i)
            sheet_->Cells(listed + int32_t(i), nameColumn_).setValue(Variant(millNames_[i]));
        // The sort is skipped for an empty list, because the range would then end one row above
        // where it starts.
        if (!millNames_.empty())
            sheet_->Range(sheet_->Cells(listed, nameColumn_), sheet_->Cells(listed + int32_t(millNames_.size()) - 1, nameColumn_))
                .Sort(workbook::xl::Ascending);
        millNames_.clear();
        sheet_->Protect();
    } catch (...) { basic::Reraise("[clsReportAccrualMills_PopulateMillPaymentSummary]"); }
}

// Expects rs on a record, because the do loop reads its fields before testing EOF. Each record
// adds its allocation and adjustment to the month cell's current value. For example, month 3
// holding "1,200" with 300 and −50 becomes "1,450".
void clsReportAccrualMills::PopulateMillPayment(ado::Recordset& rs, int32_t row) {
    const std::string mill = basic::CStr(FrameWork::ConvertType(rs("MillName"), cells::kString));
    // A name met before (in any case) is listed once.
    const bool known = std::any_of(millNames_.begin(), millNames_.end(),
                                   [&](const std::string& n) { return basic::EqualsNoCase(n, mill); });
    if (!known) millNames_.push_back(mill);
    sheet_->Cells(row, nameColumn_).setValue(Variant(mill));
    do {
        const int32_t month = basic::CLng(FrameWork::ConvertType(rs("PaymentMonth"), cells::kLong));
        // A month of 0 or less is added to the first month column, nameColumn_ + 1.
        workbook::Range target = sheet_->Cells(row, nameColumn_ + (month > 0 ? month : 1));
        const double sum = basic::CDbl(FrameWork::ConvertType(target.Value(), cells::kCurrency)) +
                           basic::CDbl(FrameWork::ConvertType(rs("AllocationAmount"), cells::kCurrency)) +
                           basic::CDbl(FrameWork::ConvertType(rs("AdjustmentAmount"), cells::kCurrency));
        target.setValue(Variant(basic::Format(Variant(sum), "#,###")));
        rs.MoveNext();
    } while (!rs.EOF_() && basic::CStr(FrameWork::ConvertType(rs("MillName"), cells::kString)) == mill);
}
