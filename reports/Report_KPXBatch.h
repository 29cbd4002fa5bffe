#pragma once
// The import batch detail workbook of one feed batch (KPX, Rovell or Tamber), from the template
// KPXBatchDetail: the batch's ID, date, file and totals, one line per customer of its lines
// (the report procedure's rows), and SUM formulas under the lines to compare with the batch's
// own totals. The Reports window runs it for "KPX Batch Detail", "Rovell Batch Detail" and
// "Tamber Batch Detail".
#include <cstdint>
#include <memory>
#include <string>

class QWidget;
namespace ado { class Recordset; }
namespace reports::sales { class ReportWorkbook; }

class Report_KPXBatch {
public:
    Report_KPXBatch();
    ~Report_KPXBatch();

    // The file written, or "" when the user cancelled the save, gave up at the retry prompt,
    // or the batch has no lines ("This batch has no lines to report." is shown then).
    // kpxOnly: the KPX tables' procedure (KPX and Rovell batches); false: the Tamber one.
    std::string CreateReport(int32_t BatchID, const std::string& sTemplateDir, QWidget* fCaller, bool bKPXOnly = true);

private:
    // False when the procedure returned no row.
    bool PopulateReportDetail(bool kpxOnly);
    void PopulateDetail(ado::Recordset& rs, int32_t row);

    int32_t batchID_ = 0;
    std::unique_ptr<reports::sales::ReportWorkbook> book_;
};
