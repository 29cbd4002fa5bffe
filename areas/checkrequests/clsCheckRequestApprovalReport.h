#pragma once
// The check-request approval workbook: a sign-off form made from the template
// CheckRequestApproval.xltx, its print date filled in, saved where the person says. The run
// never raises: what went wrong is kept in the error list (HasErrors, ErrorMessages).
//
//   clsCheckRequestApprovalReport report;
//   const std::string saved = report.CreateReport(templateDir, &window);   // "" when nothing was saved
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class clsGeneratorState;

class clsCheckRequestApprovalReport {
public:
    clsCheckRequestApprovalReport();
    ~clsCheckRequestApprovalReport();

    bool HasErrors() const;
    std::vector<std::string> ErrorMessages() const;
    int16_t ErrorCount() const;

    // Writes, saves and closes the workbook; the path written, or "" when the person cancelled,
    // gave up at the save's Retry prompt or an error stopped the run.
    std::string CreateReport(const std::string& templateDir, QWidget* caller);

private:
    std::string SaveWorkbook(QWidget* caller);
    std::string BuildDateRangeCriteria(int32_t kind) const;

    std::shared_ptr<clsGeneratorState> state_;
};
