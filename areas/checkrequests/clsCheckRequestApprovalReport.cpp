/*
 * Builds the check-request approval workbook from a template and saves it where the person
 * chooses. The shared clsGeneratorState does three jobs: it resolves the template path, it holds
 * the open workbook so SaveResultWorkBookAs can write it, and it collects every error message.
 * CreateReport is the only entry point. It fills the sheet, calls SaveWorkbook, and then always
 * closes the book and quits the workbook application, whether the run succeeded or not. Errors
 * never leave CreateReport: they become messages, and the returned path is then empty.
 */
#include "areas/checkrequests/clsCheckRequestApprovalReport.h"

#include <QApplication>
#include <QWidget>

#include "common/Collectors.h"
#include "platform/basic/Date.h"
#include "platform/basic/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/mDirTreeView.h"
#include "platform/workbook/Workbook.h"
#include "reports/clsGeneratorState.h"

namespace {

// The hourglass over the caller window while the run lasts, however it ends.
class Hourglass {
public:
    // The caller may be any widget. When it is not a forms::Form the cast yields null, and the
    // pointer is left alone both here and in the destructor.
    explicit Hourglass(QWidget* w) : form_(dynamic_cast<forms::Form*>(w)) {
        if (form_) form_->setMousePointer(forms::vbHourglass);
    }
    ~Hourglass() {
        if (form_) form_->setMousePointer(forms::vbDefault);
    }
    // Copying is deleted so that only one destructor resets the pointer to the default.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    forms::Form* form_;
};

}  // namespace

// Each report object owns its own generator state, so the error list starts empty and belongs to
// this run alone.
clsCheckRequestApprovalReport::clsCheckRequestApprovalReport() : state_(std::make_shared<clsGeneratorState>()) {}
clsCheckRequestApprovalReport::~clsCheckRequestApprovalReport() = default;

bool clsCheckRequestApprovalReport::HasErrors() const { return state_->Messenger()->MessageCount() > 0; }
std::vector<std::string> clsCheckRequestApprovalReport::ErrorMessages() const { return state_->Messenger()->Messages(); }
int16_t clsCheckRequestApprovalReport::ErrorCount() const {
    // The count is narrowed to int16_t; the messenger's full count is not kept.
    return static_cast<int16_t>(state_->Messenger()->MessageCount());
}

std::string clsCheckRequestApprovalReport::CreateReport(const std::string& templateDir, QWidget* caller) {
    // Declared before everything else so it is destroyed last, after the book is closed and the
    // application has quit.
    Hourglass busy(caller);
    std::unique_ptr<workbook::Application> application;
    std::shared_ptr<workbook::Workbook> book;
    std::string path;
    try {
        application = std::make_unique<workbook::Application>();
        application->setDisplayAlerts(false);
        // The template name is built from templateDir plus the fixed file name, and the state
        // decides the final path from it.
        const std::string templatePath = state_->ResultTemplateName(templateDir + "/CheckRequestApproval.xltx");
        book = application->Workbooks().Add(workbook::TemplateFile(templatePath));
        // The state must hold the book before SaveWorkbook runs, because SaveResultWorkBookAs
        // saves the book it holds.
        state_->setResultWorkBook(book);
        auto sheet = book->Worksheets("Check Request Approval");
        workbook::Range range = sheet->Range("DateRange");
        range.setValue(BuildDateRangeCriteria(-1));
        range.setValue(BuildDateRangeCriteria(0));
        // This writes the cell just right of the range. For a range spanning columns 3 to 5, the
        // offset from its first cell is 5 - 3 + 1 = 3 columns, which lands in column 6.
        range.Cells(1, 1).Offset(0, range.LastColumn() - range.Column() + 1).setValue(BuildDateRangeCriteria(1));
        sheet->Range("DatePrinted").setValue(basic::Variant(basic::Date::today()));
        path = SaveWorkbook(caller);
    } catch (const basic::Error& e) {
        state_->Messenger()->AddMessage("Critical Error while Creating Report: [" + e.source() + "] " +
                                        std::to_string(e.number()) + ": " + e.description());
        // A failure after a successful save still reports no path, so a non-empty result always
        // means a run that ended without error.
        path.clear();
    } catch (const std::exception& e) {
        state_->Messenger()->AddMessage(std::string("Critical Error while Creating Report: [] 0: ") + e.what());
        path.clear();
    }
    // Each cleanup step has its own try, so a failing Close does not stop Quit. Their errors are
    // dropped, leaving only the messages from the run itself.
    try {
        if (book) book->Close(false);
    } catch (...) {
    }
    try {
        if (application) {
            application->setDisplayAlerts(false);
            application->Quit();
        }
    } catch (...) {
    }
    return path;
}

// An empty answer from the dialog means the person cancelled. They get a message box, and the
// result is "". Any error is re-raised with this method's tag and lands in CreateReport's
// handlers.
std::string clsCheckRequestApprovalReport::SaveWorkbook(QWidget* caller) {
    try {
        const std::string answer = mDirTreeView::GetFileName_SaveWithFilter(
            "Save Report", caller, {{"Excel Workbook", "*.xls"}, {}}, clsGeneratorState::WorkbookFileName);
        if (answer.empty()) {
            forms::MsgBox("Export cancelled.", forms::vbOKOnly, "Cancelled Operation");
            return "";
        }
        // A save given up at the Retry prompt wrote nothing, so it gives no path.
        return state_->SaveResultWorkBookAs(answer) ? clsGeneratorState::WorkbookFileName(answer) : std::string();
    } catch (...) { basic::Reraise("[clsCheckRequestApprovalReport.SaveWorkbook]"); }
}

// The argument is ignored, and every call returns an empty string.
std::string clsCheckRequestApprovalReport::BuildDateRangeCriteria(int32_t) const {
    try {
        // Nothing supplies a period for this form: the period cells are left empty.
        return {};
    } catch (...) { basic::Reraise("[clsCheckRequestApprovalReport_BuildDateRangeCriteria]"); }
}
