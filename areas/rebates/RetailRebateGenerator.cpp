// The generator's run: its inputs, the order of creation, every database write, saving and
// shutting down. The layout it writes is in RetailRebateWorkbook.cpp.
#include "areas/rebates/RetailRebateGenerator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "areas/rebates/RetailRebateWizard.h"
#include "areas/rebates/clsTextMatrix.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsRetailMillAlloc.h"
#include "data/clsRetailMillAllocCriteria.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/mDirTreeView.h"
#include "platform/workbook/Workbook.h"
#include "reports/DistroRetailExcel.h"

namespace rebates {

// The template file name, looked up in the folder passed to CreateSpreadsheet and
// RebateTemplateOpens.
const char* const kRebateTemplate = "RetailRebate.xlt";

namespace {

// The error number raised when CreateSpreadsheet is called before its inputs are set.
constexpr int32_t kNotInitialized = static_cast<int32_t>(0x800405EBu);
// Fixed English abbreviations are used whatever the locale, for naming and for parsing alike, so a
// sheet name round-trips through MonthOfSheetName.
constexpr const char* kEnglishMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// ---- decisions ----

std::string MonthSheetName(basic::Date day) {
    // Month 3 of a year gives "Mar " followed by that year.
    return std::string(kEnglishMonths[day.month() - 1]) + " " + std::to_string(day.year());
}

bool MonthOfSheetName(const std::string& name, basic::Date& first, basic::Date& last) {
    const std::string text = basic::Trim(name);
    // After trimming, the name must be exactly eight characters with a space at index 3: a
    // three-letter month, a space and a four-digit year.
    if (text.size() != 8 || text[3] != ' ') return false;
    for (int m = 0; m < 12; ++m) {
        if (!basic::EqualsNoCase(text.substr(0, 3), kEnglishMonths[m])) continue;
        const std::string year = text.substr(4);
        // The month letters match without regard to case, but the year must be all digits.
        if (!std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
        const int y = std::stoi(year);
        // Years below 100 are refused, even when written with four digits such as "0099".
        if (y < 100) return false;
        first = basic::DateSerial(y, m + 1, 1);
        // The last day comes from DaysInMonth, so February gets 28 or 29 days as the year
        // requires.
        last = basic::DateSerial(y, m + 1, basic::DaysInMonth(y, m + 1));
        return true;
    }
    return false;
}

std::vector<basic::Date> PeriodMonths(basic::Date start, basic::Date end) {
    std::vector<basic::Date> months;
    int y = start.year(), m = start.month();
    // Both end months count. A start in November and an end in February of the next year give the
    // firsts of November, December, January and February. A start after the end gives an empty
    // list.
    while (y < end.year() || (y == end.year() && m <= end.month())) {
        months.push_back(basic::DateSerial(y, m, 1));
        if (++m > 12) { m = 1; ++y; }
    }
    return months;
}

std::string FractionText(double fraction) {
    char text[40];
    // Fifteen significant digits first. Only when that text uses an exponent is it rebuilt with
    // fixed decimals.
    std::snprintf(text, sizeof text, "%.15g", fraction);
    std::string out = text;
    if (out.find('e') == std::string::npos && out.find('E') == std::string::npos) return out;
    // Plain decimals only: a formula would take "1e-05", a reader may not.
    std::snprintf(text, sizeof text, "%.20f", fraction);
    out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    // Trailing zeros and then a bare point are stripped. For example, 1e-05 becomes
    // "0.00001000000000000000" and then "0.00001", and 1e+20 ends without a trailing point.
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

bool ManualMillAllocation(bool advanced, const std::vector<double>& fractions) {
    if (advanced) return false;
    // Outside the advanced mode, allocation is manual when every fraction is zero; that includes
    // the case of no mills at all, because all_of is true on an empty list.
    return std::all_of(fractions.begin(), fractions.end(), [](double f) { return f == 0.0; });
}

std::string TotalRebateFormula(int32_t firstLine, int32_t totalRow) {
    // With no lines above the total row, the cell gets the text "0"; for example, lines from 10
    // with the total in row 14 give "=sum(F10:F13)".
    if (firstLine >= totalRow) return "0";
    return "=sum(F" + std::to_string(firstLine) + ":F" + std::to_string(totalRow - 1) + ")";
}

std::string CreationErrorMessage(const std::string& description, int32_t number, const std::string& source) {
    return "Critical Error while Creating Spreadsheet: " + description + ": " + std::to_string(number) + " [" + source + "]";
}

bool RebateTemplateOpens(const std::string& templateFolder) {
    // Uses its own Excel instance and closes the test workbook without saving. Any failure on the
    // way counts as the template not opening.
    try {
        workbook::Application excel;
        auto book = excel.Workbooks().Add(workbook::TemplateFile(templateFolder + "/" + kRebateTemplate));
        const bool hasMaster = book->findWorksheet("Master") != nullptr;
        book->Close(false);
        return hasMaster;
    } catch (...) {
        return false;
    }
}

// ---- the generator ----

RetailRebateGenerator::RetailRebateGenerator()
    : millPayments_(std::make_shared<RecordList<clsRetailMillAllocPayment>>()) {}

RetailRebateGenerator::~RetailRebateGenerator() {
    // Exceptions are swallowed here, because a destructor must not throw.
    try { ShutDown(); } catch (...) {}
}

bool RetailRebateGenerator::HasErrors() const { return state_.Messenger()->MessageCount() > 0; }

std::vector<std::string> RetailRebateGenerator::ErrorMessages() const { return state_.Messenger()->Messages(); }

int16_t RetailRebateGenerator::ErrorCount() const { return static_cast<int16_t>(state_.Messenger()->MessageCount()); }

void RetailRebateGenerator::AddErrorMsg(const std::string& message) {
    try { state_.Messenger()->AddMessage(message); } catch (...) { basic::Reraise("[clsRetailerImport_AddErrorMsg]"); }
}

workbook::Worksheet& RetailRebateGenerator::master() const {
    // With no workbook open, raises error 91 so callers fail through their own error handling.
    if (!master_) basic::Raise(91, "", "Object variable or With block variable not set");
    return *master_;
}

bool RetailRebateGenerator::MillAllocManualOverride() const {
    try {
        std::vector<double> fractions;
        // A null mills_ gives no fractions. A mill with no by-percent part counts as a 0 fraction.
        for (long i = 1; mills_ && i <= mills_->Count(); ++i) {
            const auto byPercent = mills_->Item(i)->ByPercent();
            fractions.push_back(byPercent ? byPercent->AllocPercent() : 0.0);
        }
        const bool advanced = region_ && gDB().IsRetailerRebateAdvanced(region_->RetailerRegionID());
        return ManualMillAllocation(advanced, fractions);
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_MillAllocManualOverride]"); }
}

void RetailRebateGenerator::SaveTotalRebateAmount(basic::Currency rebateAmount, const std::string& note) {
    try {
        // The payment takes the end date as its payment date and carries the period start and end
        // in period slots 0 and 1.
        payment_ = gDB().CreateRetailerRegionPayment();
        payment_->setRetailerRegionID(region_->RetailerRegionID());
        payment_->setRetailerRegionPaymentAmt(rebateAmount);
        const basic::Date start = basic::CDate(basic::Variant(StartDate()));
        const basic::Date end = basic::CDate(basic::Variant(EndDate()));
        payment_->setRetailerRegionPaymentDate(end);
        payment_->setPeriodDates(0, start);
        payment_->setPeriodDates(1, end);
        payment_->setRetailerRegionPaymentNote(note);
        auto exec = gDB().DBExec();
        // The payment and its posted rates: both or neither.
        UnitOfWork uow;
        const int32_t id = payment_->AddRow();
        exec->RunSP("RetailerRebatePostPseudoEdit",
                    {exec->BuildParamArrayElement("@RegionID", ado::adInteger, 4, basic::Variant(region_->RetailerRegionID()),
                                                  ado::adParamInput),
                     exec->BuildParamArrayElement("@RetailerRegionPaymentID", ado::adInteger, 4, basic::Variant(id),
                                                  ado::adParamInput)});
        uow.Commit();
        // The ID is kept only after the commit. CreateSpreadsheet fills the additional rebate
        // columns only when paymentID_ is nonzero, and SaveMillAllocAmount links each mill payment
        // to it.
        paymentID_ = id;
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_SaveTotalRebateAmount]"); }
}

void RetailRebateGenerator::CreateSpreadsheet(const std::string& templateFolder, forms::Form* owner, bool,
                                              basic::Currency) {
    try {
        // The mills, region, info, others and options must all be set before any workbook is made.
        if (!mills_ || !region_ || !info_ || !others_ || !optionsSet_)
            basic::Raise(kNotInitialized, "", "CreateSpreadsheet() called before objects were initialized.");
        owner_ = owner;
        excel_ = std::make_unique<workbook::Application>();
        // With alerts off, Excel does not stop the run for confirmation prompts.
        excel_->setDisplayAlerts(false);
        auto book = excel_->Workbooks().Add(workbook::TemplateFile(templateFolder + "/" + kRebateTemplate));
        master_ = book->Worksheets(std::string_view("Master"));
        state_.setResultWorkBook(book);
        // The stage times are reset. Each call of lap adds the seconds since the previous lap to
        // one stage, so "formulas" adds up its two separate spans.
        stages_ = {};
        auto clock = std::chrono::steady_clock::now();
        const auto lap = [&clock](double& stage) {
            const auto now = std::chrono::steady_clock::now();
            stage += std::chrono::duration<double>(now - clock).count();
            clock = now;
        };
        // The layout steps (master sheet, month sheets, option columns) come before any filling,
        // because the fills and totals write into the rows and columns these steps create.
        InitMasterSheet();
        CreateMonthSheets();
        CreateVisualOptions();
        lap(stages_.layout);
        FillMonthSheets();
        lap(stages_.monthSales);
        DistroRetailExcel::FillMasterTotals(*book, *master_, state_.LastProductColumn(), state_.LastRow());
        lap(stages_.formulas);
        // The additional rebate columns are written only when a payment has been stored.
        if (paymentID_ != 0) FillAdditionslRebateColumns(region_->RetailerRegionID());
        lap(stages_.report);
        // The product totals formula of the column after "Total".
        const int32_t totals = state_.LastStoreRow() + 1, total = state_.LastProductColumn() + 1;
        master_->Cells(totals, total).Copy(master_->Cells(totals, total + 1));
        PrintTotalPurchases();
        PrintRebateTotals();
        lap(stages_.formulas);
        PrintMillAllocation();
        lap(stages_.allocation);
        master_->Activate();
    } catch (const basic::Error& e) {
        if (owner) owner->setMousePointer(forms::vbDefault);
        AddErrorMsg(CreationErrorMessage(e.description(), e.number(),
                                         "[clsRetailRebateGenerator.CreateSpreadsheet]" + e.source()));
    } catch (const std::exception& e) {
        if (owner) owner->setMousePointer(forms::vbDefault);
        AddErrorMsg(CreationErrorMessage(e.what(), 0, "[clsRetailRebateGenerator.CreateSpreadsheet]"));
    }
}

void RetailRebateGenerator::SaveMillAllocAmount(int32_t millID, basic::Currency amount) {
    try {
        auto payment = gDB().CreateRetailMillAllocPayment();
        payment->setMillID(basic::Variant(millID));
        // Links the mill payment to the payment that SaveTotalRebateAmount stored last, through
        // paymentID_.
        payment->setRetailerRegionPaymentID(paymentID_);
        payment->setRebateDate(basic::CDate(basic::Variant(EndDate())));
        payment->setRebateAmt(amount);
        payment->AddRow();
        // The stored payment is also kept in millPayments_, keyed by its record key.
        millPayments_->Add(payment, payment->Key());
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_SaveMillAllocAmount]"); }
}

void RetailRebateGenerator::AdjustTotals(const std::shared_ptr<RecordList<clsRetailerRegionPaymentAdjust>>& paymentAdjustments,
                                         const std::shared_ptr<RecordList<clsRetailMillAllocAdjust>>& millAdjustments) {
    try {
        // A null list of either kind is skipped.
        if (paymentAdjustments) PrintRebateTotalAdjustments(*paymentAdjustments);
        if (millAdjustments) PrintMillAllocAdjustments(*millAdjustments);
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_AdjustTotals]"); }
}

std::string RetailRebateGenerator::SaveWorkbook() {
    try {
        QWidget* parent = owner_;
        for (;;) {
            // An empty choice shows a message and asks again, so this loop ends only with a name.
            const std::string chosen = mDirTreeView::GetFileName_SaveWithFilter(
                "Save Exported Workbook", parent, {{"Excel Workbook", "*.xlsx"}, {}}, clsGeneratorState::WorkbookFileName);
            if (chosen.empty()) {
                forms::MsgBox("Please enter a valid filename.", forms::vbOKOnly, "Save Workbook", parent);
                continue;
            }
            // Raises error 91, reraised below with this method's tag, when no workbook was
            // created.
            master();   // no workbook, nothing to save
            const std::string path = clsGeneratorState::WorkbookFileName(chosen);
            // Returns the full path, or an empty string when saving failed.
            return state_.SaveResultWorkBookAs(path) ? path : std::string();
        }
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator.SaveWorkbook]"); }
}

void RetailRebateGenerator::ShutDown() {
    try {
        // Releases in order: the sheet first, then the workbook, closed without saving, then the
        // Excel instance.
        master_.reset();
        if (auto book = state_.ResultWorkBook()) {
            if (!book->isClosed()) book->Close(false);
            state_.setResultWorkBook(nullptr);
        }
        if (excel_) {
            // Alerts are turned off again so that quitting raises no save prompt.
            excel_->setDisplayAlerts(false);
            excel_->Quit();
            excel_.reset();
        }
    } catch (...) { basic::Reraise("[clsRetailRebateGenerator_ShutDown]"); }
}

}  // namespace rebates
