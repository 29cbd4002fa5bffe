#pragma once
// What the retailer and the builder accrual statements do alike on their sheets: rows inserted
// inside a block that overflows, the checked and the signed cell writers, one step of the merge
// of a plan's mills with the mills paid, the save step that keeps the chosen name for a run's
// group workbooks, and where the mill accrual working columns begin.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/basic/Variant.h"
#include "platform/workbook/Workbook.h"

class QWidget;
class clsGeneratorState;
namespace ado { class Recordset; }

namespace accruals {

// Inserts `count` rows below `row`, formatted as it and empty; the cells of `keepColumns` are
// copied into them from `sourceRow` (a row still as the template has it; `row` itself when 0),
// formulas moved along. Everything below moves down.
void InsertRowsBelow(workbook::Worksheet& sheet, int32_t row, int32_t count, const std::vector<int32_t>& keepColumns = {},
                     int32_t sourceRow = 0);

// Writes the value, converted by the type code and formatted, over what the cell holds or
// computes; the font turns red (255) when the two differ (CheckedValueDiffers).
void SetCheckedValue(workbook::Range target, const basic::Variant& value, const std::string& format, int32_t typeCode);

// Adds the value, converted by the type code, into the cell at `column` when it is above 0, into
// the next one otherwise (an empty or text cell takes the amount).
void AddSignedValue(workbook::Worksheet& sheet, int32_t row, int32_t column, const basic::Variant& value,
                    int32_t typeCode);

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
