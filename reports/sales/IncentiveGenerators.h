#pragma once
// The yearly builder and retailer incentive workbooks: one row per customer of the year's base
// list not retired in that year (terms, payout, notes, base amounts or projected volume, the
// year's accrual, starts or sales, the payments plus adjustments of each quarter and a year
// total). The generators raise nothing to their caller: every error and every quarter they
// cannot place becomes a message, read through HasErrors, ErrorCount and ErrorMessages.
// Nothing in the program offers these workbooks yet; a caller creates a generator and runs it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reports/IReportCriteria.h"
#include "reports/clsGeneratorState.h"

namespace ado { class Recordset; }
namespace workbook { class Worksheet; }
namespace reports::sales { class ReportWorkbook; }

class clsIncentiveGenerator {
public:
    virtual ~clsIncentiveGenerator();

    bool HasErrors() const { return ErrorCount() > 0; }
    // The messages in the order they were added; messages of earlier runs stay in front.
    std::vector<std::string> ErrorMessages() const;
    int16_t ErrorCount() const;
    // The saved path, or "" when the save was cancelled or the run failed.
    std::string CreateReport(int32_t ReportYear, const std::string& TemplateDir, IReportCriteria& Caller);

protected:
    struct Layout {
        const char* className;          // in messages and error tags
        const char* templateName;
        const char* yearRange;
        int32_t lastColumn;
        const char* keyField;
        std::vector<std::pair<const char*, int32_t>> textColumns;   // field, column, in writing order
        int32_t firstQuarterColumn;
        bool ruleFromSecondRow;          // builders rule from row 5 with a top edge
    };
    explicit clsIncentiveGenerator(Layout layout);

    virtual std::shared_ptr<ado::Recordset> BaseRecords(int32_t year) = 0;
    virtual bool IsRetired(int32_t customerID, int32_t year) = 0;
    virtual void WriteFigures(int32_t customerID, int32_t row) = 0;
    virtual std::shared_ptr<ado::Recordset> QuarterRecords(int32_t customerID, int32_t year) = 0;

    workbook::Worksheet& sheet();
    int32_t year() const { return year_; }
    std::string tag(const char* procedure) const;

private:
    void PopulateReport();
    void WriteRow(ado::Recordset& fields);
    void WriteNumericRow(int32_t customerID, int32_t row);
    void PopulateTotals();

    Layout layout_;
    clsGeneratorState state_;
    std::unique_ptr<reports::sales::ReportWorkbook> book_;
    int32_t year_ = 0;
};

class clsReportBuilderGenerator : public clsIncentiveGenerator {
public:
    clsReportBuilderGenerator();

protected:
    std::shared_ptr<ado::Recordset> BaseRecords(int32_t year) override;
    bool IsRetired(int32_t customerID, int32_t year) override;
    void WriteFigures(int32_t customerID, int32_t row) override;
    std::shared_ptr<ado::Recordset> QuarterRecords(int32_t customerID, int32_t year) override;
};

class clsReportRetailGenerator : public clsIncentiveGenerator {
public:
    clsReportRetailGenerator();

protected:
    std::shared_ptr<ado::Recordset> BaseRecords(int32_t year) override;
    bool IsRetired(int32_t customerID, int32_t year) override;
    void WriteFigures(int32_t customerID, int32_t row) override;
    std::shared_ptr<ado::Recordset> QuarterRecords(int32_t customerID, int32_t year) override;
};
