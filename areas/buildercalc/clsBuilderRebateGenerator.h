#pragma once
// The builder rebate workbook: from the template "BuilderRebate.xlt", sheet "Report", the
// builder's name and the period at the top; from row 8 the reportable lines with a subtotal per
// run of one builder's lines, the total rebate, the payment's adjustments with their total and
// the grand total; then the mill payments summed by mill and amount type. Numbers and dates are
// written as cell values so that the formulas add up. The lines, dates and chains come through
// IBuilderRebate and IBuilderRebateMillAlloc; the generator reads no grid of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "areas/buildercalc/IBuilderRebate.h"

class QWidget;
class clsBuilderRegion;
class clsGeneratorState;
namespace reports::sales { class ReportWorkbook; }

class clsBuilderRebateGenerator {
public:
    clsBuilderRebateGenerator();
    ~clsBuilderRebateGenerator();

    // Writes the workbook and asks where to save it. The file written, or "" when nothing was
    // saved (the dialog cancelled, the save given up, or the run failed; a failure is one
    // message of the run's list). Never raises.
    std::string CreateReport(const std::string& sTemplateDir, const clsBuilderRegion& b, IBuilderRebate& fBuilderRebate,
                             IBuilderRebateMillAlloc& fMillAlloc, QWidget* fCaller);

    bool HasErrors() const;
    std::vector<std::string> ErrorMessages() const;
    int32_t ErrorCount() const;

private:
    std::string SaveWorkbook(QWidget* fCaller);
    std::string BuildDateRangeCriteria(int32_t index);
    void PopulateRebateInfo();
    int32_t PopulatePaymentAdjustments();
    void PopulateMillAllocation();
    // Writes the label bold (right-aligned or centred when asked) into the cell.
    void label(int32_t row, int32_t column, const std::string& text, int32_t alignment);
    void formula(int32_t row, int32_t column, const std::string& text);

    std::shared_ptr<clsGeneratorState> messages_;
    std::unique_ptr<reports::sales::ReportWorkbook> book_;
    IBuilderRebate* rebate_ = nullptr;
    IBuilderRebateMillAlloc* millAlloc_ = nullptr;
    int32_t lastRow_ = 8;
};
