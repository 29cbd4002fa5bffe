#pragma once
// The hooks through which a report class takes part in the template report engine's fill.
// The report class implements all seven, hands itself to the engine (ParentObject) and runs
// CreateReport; the engine calls, in this order:
//   CustomBeginReport once, before the first output row;
//   for each output row: CustomEndOfSection when the section value changed (and
//   CustomFormatting when that did not return 1), then CustomBeforeRow and CustomAfterRow
//   around each recordset's fields;
//   PreserveLastBlockForSummary, then CustomEndOfReport, once after the last row.
// Row arguments are the engine's own variables, passed by reference: the engine goes on with
// what a hook leaves in them (except where a member's result replaces lCustomerRow). nCols is
// the engine's first column in CustomBeginReport and a copy of Customer_Area's column count
// elsewhere, whose changes are dropped.
#include <cstdint>
#include <string>

namespace workbook { class Worksheet; }
class clsExcelWorksheetFormat;
class clsGeneratorState;

class IReportSimple {
public:
    virtual ~IReportSimple() = default;

    // True keeps the fresh block below the last filled block for CustomEndOfReport.
    virtual bool PreserveLastBlockForSummary() = 0;
    // At a section break whose CustomEndOfSection did not return 1: the block has been copied
    // (block height + 5) rows down and lNextCustomerRow = lCustomerRow. True makes the engine
    // duplicate the block at lCustomerRow below itself again.
    virtual bool CustomFormatting(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                  clsGeneratorState& oGenState, int32_t& lCustomerRow, int32_t& lNextCustomerRow,
                                  const std::string& sPrintTitles, const std::string& sCustomerArea) = 0;
    // After each recordset's fields of an output row; the result becomes the row of the block.
    virtual int32_t CustomAfterRow(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                   clsGeneratorState& oGenState, int32_t& lCustomerRow, int32_t& nCols,
                                   int32_t ReportOptions, const std::string& CustomerName,
                                   const std::string& OtherName) = 0;
    // When the section value of the leading recordset changed; lCustomerRow is the section's
    // start row, sLabel the value of the section that ended. 1: go on at lNextCustomerRow.
    virtual int32_t CustomEndOfSection(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                       clsGeneratorState& oGenState, int32_t& lCustomerRow, int32_t& lNextCustomerRow,
                                       int32_t& nCols, int32_t ReportOptions, const std::string& sLabel) = 0;
    // Once after the last row; sLabel is the last section's value, CR LF when there was none.
    virtual void CustomEndOfReport(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                   clsGeneratorState& oGenState, int32_t& lFirstCustomerRow,
                                   int32_t& lNextCustomerRow, int32_t& nCols, int32_t ReportOptions,
                                   const std::string& sLabel) = 0;
    // Once before the first row; lNextCustomerRow is 0 and nCols the engine's first column.
    virtual void CustomBeginReport(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                   clsGeneratorState& oGenState, int32_t& lNextCustomerRow, int32_t& nCols,
                                   int32_t ReportOptions, const std::string& sAltSheetName,
                                   const std::string& sChartName) = 0;
    // Before each recordset's fields of an output row; the result becomes the row of the block.
    virtual int32_t CustomBeforeRow(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                    clsGeneratorState& oGenState, int32_t& lCustomerRow, int32_t& nCols,
                                    int32_t ReportOptions, const std::string& CustomerName,
                                    const std::string& OtherName) = 0;
};
