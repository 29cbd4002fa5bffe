#pragma once
// What the retailer and the builder accrual statements do alike on their sheets: where their
// named cells are, rows inserted inside a block that overflows, the checked and the signed cell
// writers, the share formulas, the parameters of their procedures, the programs' expiration
// date, the plan's and the paid mill lists and one step of their merge, the save step that keeps the chosen name for a run's group
// workbooks, and where the mill accrual working columns begin.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/SQLExec.h"
#include "platform/basic/Variant.h"
#include "platform/workbook/Workbook.h"

class QWidget;
class clsGeneratorState;
namespace ado { class Recordset; }

namespace accruals {

// The rows and columns of the named cells both statements' templates have, read once when a
// workbook opens: the statements insert rows inside blocks, which moves the names of the first
// block. Each statement adds its own.
struct BlockGeometry {
    int32_t nameRow = 0, nameColumn = 0;
    int32_t copyRows = 0, copyColumns = 0;
    int32_t areaRow = 0, areaColumn = 0, areaRows = 0, areaColumns = 0;
    int32_t pageRows = 0;
    int32_t quarterRow = 0, quarterColumn = 0;       // First_Qtr_Payment
    int32_t salesRow = 0, salesColumn = 0;
    int32_t totalRow = 0, totalColumn = 0;           // Total_Payments
    int32_t millRow = 0, millColumn = 0;
    int32_t expirationRow = 0, expirationColumn = 0;
};

// Inserts `count` rows below `row`, formatted as it and empty; the cells of `keepColumns` are
// copied into them from `sourceRow` (a row still as the template has it; `row` itself when 0),
// formulas moved along. Everything below moves down.
void InsertRowsBelow(workbook::Worksheet& sheet, int32_t row, int32_t count, const std::vector<int32_t>& keepColumns = {},
                     int32_t sourceRow = 0);

// Makes room for `row` in a block whose last row is `lastRow`: a row past it gets a row of its
// own, inserted below the one above as InsertRowsBelow does, and the block and the count of
// rows inserted grow by one.
void KeepRowInBlock(workbook::Worksheet& sheet, int32_t row, int32_t& lastRow, int32_t& inserted,
                    const std::vector<int32_t>& keepColumns = {}, int32_t sourceRow = 0);

// Writes the value, converted by the type code and formatted, over what the cell holds or
// computes; the font turns red (255) when the two differ (CheckedValueDiffers).
void SetCheckedValue(workbook::Range target, const basic::Variant& value, const std::string& format, int32_t typeCode);

// Adds the value, converted by the type code, into the cell at `column` when it is above 0, into
// the next one otherwise (an empty or text cell takes the amount).
void AddSignedValue(workbook::Worksheet& sheet, int32_t row, int32_t column, const basic::Variant& value,
                    int32_t typeCode);

// A share cell of a summary: "=SUM(sumRange)/denominator" in the cell's own number format when
// the denominator comes to a number other than 0, else empty.
void WriteShareFormula(workbook::Range target, const std::string& sumRange, const std::string& denominator);

// The parameters of the statements' procedures: the quarterly ones (a region and the dates),
// the accrual work table's and the executive work table's (an output of `retvalSize` and the
// dates).
SQLExec::ParamList QuarterParameters(int32_t regionID, const std::string& start, const std::string& end);
SQLExec::ParamList AccrualTableParameters(int32_t regionID, int32_t managerID, const std::string& start,
                                          const std::string& end, int32_t summary, int32_t orderBy);
SQLExec::ParamList ExecTableParameters(int16_t retvalSize, const std::string& start, const std::string& end);

// The latest term date of the rebate programs of the region's kind (`typeCode`) that the
// region's rows of `programTable` (its region in `regionColumn`) name, written to the target;
// nothing is written when the query gives no row.
void WriteExpirationDate(const std::string& programTable, const std::string& regionColumn, const std::string& typeCode,
                         int32_t regionID, workbook::Range target);

// A plan's mills (MillName, AllocationPercent by name) and the mills paid to a region in the
// period by `paidSQL`, whose @RegionIDInput, @StartDate and @EndDate are put in; both at their
// first row.
struct MillLists {
    std::shared_ptr<ado::Recordset> plan, paid;
    void Close();
};
MillLists OpenMillLists(int32_t planID, int32_t regionID, const std::string& paidSQL, const std::string& start,
                        const std::string& end);

// One mill of the merge of a plan's mill list (MillName, AllocationPercent) with the paid list
// (MillName, AllocationAmount, AdjustmentAmount and, when `realFlag`, IsRealMill), both ordered
// by name as the database orders text: the paid share is (amount + adjustments) / base (0 when
// the base is 0), the plan percent the plan's; false when both lists are at their end.
struct MillAllocation {
    std::string name;
    basic::Variant paidShare, planPercent;   // currency
    bool realMill = true;
};
bool NextMillAllocation(ado::Recordset& plan, ado::Recordset& paid, double base, bool realFlag, MillAllocation& mill);

// The save step of a statement run: the name is asked for while none is kept (a cancel says
// "Report cancelled." and gives ""); a group workbook is saved under GroupFileName of the kept
// name (asking to replace the file the first group writes). Saves through the state's
// SaveResultWorkBookAs and returns the file written, or "".
std::string SaveKeptWorkbook(clsGeneratorState& state, std::string& keptName, const std::string& groupText,
                             bool perGroup, QWidget* owner);

// The first mill accrual working column lies this far right of the first paid one: past every
// mill there is, six at least.
int32_t MillAccrualOffset();

}  // namespace accruals
