#pragma once
// The Kestrin summary workbook: for a date range, the total points of each Kestrin account
// (name, number, points, and the points over 0.1) with a totals row, on the sheet "Report" of
// the template KestrinsSummaryReport.xlt, saved as an .xlsx under a name the user picks. A
// failure ends the run and is kept as a message (HasErrors, ErrorMessages); nothing raises
// out of CreateReport. No command offers it yet.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class clsExcelWorksheetFormat;
class clsGeneratorState;
namespace ado { class Recordset; }
namespace workbook { class Worksheet; }

class clsReportKestrinSummary {
public:
    clsReportKestrinSummary();
    ~clsReportKestrinSummary();

    bool HasErrors() const;
    std::vector<std::string> ErrorMessages() const;
    int32_t ErrorCount() const;

    // Builds and saves the workbook; the path saved, or "" when the user cancelled the save or
    // an error stopped the run. The dates are texts a date converts from.
    std::string CreateReport(const std::string& startDate, const std::string& endDate, const std::string& templateFolder,
                             QWidget* caller);

private:
    void WriteRow(ado::Recordset& rs);
    void PopulateTotals();
    std::string SaveWorkbook(QWidget* caller);
    void addMessage(const std::string& message);

    std::unique_ptr<clsGeneratorState> state_;
    std::shared_ptr<workbook::Worksheet> sheet_;
    std::unique_ptr<clsExcelWorksheetFormat> format_;
};
