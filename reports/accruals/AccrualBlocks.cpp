#include "reports/accruals/AccrualBlocks.h"

#include <algorithm>

#include "common/FrameWork.h"
#include "common/Numbers.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "reports/ExcelGeneric.h"
#include "reports/accruals/AccrualCells.h"
#include "reports/accruals/AccrualRules.h"
#include "reports/clsGeneratorState.h"
#include "ui/mDirTreeView.h"

using basic::Variant;

namespace accruals {

void InsertRowsBelow(workbook::Worksheet& sheet, int32_t row, int32_t count, const std::vector<int32_t>& keepColumns,
                     int32_t sourceRow) {
    sheet.Rows(row + 1, row + count).Insert(workbook::xl::Down);
    if (sourceRow > row) sourceRow += count;
    for (int32_t i = 1; i <= count; ++i) {
        sheet.Rows(row).Copy(sheet.Rows(row + i));
        sheet.Rows(row + i).ClearContents();
        sheet.Rows(row + i).setPageBreak(workbook::xl::PageBreakNone);
        for (int32_t column : keepColumns)
            sheet.Cells(sourceRow ? sourceRow : row, column).Copy(sheet.Cells(row + i, column));
    }
}

void SetCheckedValue(workbook::Range target, const Variant& value, const std::string& format, int32_t typeCode) {
    if (CheckedValueDiffers(target.Value(), value)) target.Font().setColor(255);
    target.setValue(Variant(basic::Format(FrameWork::ConvertType(value, typeCode), format)));
}

void AddSignedValue(workbook::Worksheet& sheet, int32_t row, int32_t column, const Variant& value, int32_t typeCode) {
    const Variant x = FrameWork::ConvertType(value, typeCode);
    workbook::Range target = sheet.Cells(row, AccumulateColumn(column, basic::CDbl(x)));
    target.setValue(ExcelGeneric::AddValues(target.Value(), x, typeCode));
}

bool NextMillAllocation(ado::Recordset& plan, ado::Recordset& paid, double base, bool realFlag, MillAllocation& mill) {
    mill.paidShare = Variant(basic::Currency());
    mill.planPercent = Variant(basic::Currency());
    mill.realMill = true;
    if (plan.EOF_() && paid.EOF_()) return false;
    auto nameOf = [](ado::Recordset& rs) {
        return rs.EOF_() ? std::string() : basic::CStr(FrameWork::ConvertType(rs("MillName"), cells::kString));
    };
    const MillStep step = NextMillStep(plan.EOF_(), paid.EOF_(), nameOf(plan), nameOf(paid));
    auto percentOf = [&] { return Variant(basic::Currency::fromDouble(Numbers::VarToDouble(plan("AllocationPercent")))); };
    if (step == MillStep::PlanOnly) {
        mill.name = nameOf(plan);
        mill.planPercent = percentOf();
        plan.MoveNext();
        return true;
    }
    mill.name = nameOf(paid);
    if (realFlag) mill.realMill = basic::CStr(FrameWork::ConvertType(paid("IsRealMill"), cells::kString)) == "Y";
    if (step == MillStep::Both) mill.planPercent = percentOf();
    if (base != 0)
        mill.paidShare = Variant(basic::Currency::fromDouble(
            (Numbers::VarToDouble(paid("AllocationAmount")) + Numbers::VarToDouble(paid("AdjustmentAmount"))) / base));
    paid.MoveNext();
    if (step == MillStep::Both) plan.MoveNext();
    return true;
}

std::string SaveKeptWorkbook(clsGeneratorState& state, std::string& keptName, const std::string& groupText,
                             bool perGroup, QWidget* owner) {
    if (keptName.empty())
        keptName = mDirTreeView::GetFileName_SaveWithFilter(
            "Save Report", owner, {{"Excel Workbook", "*.xls"}, {}}, [&](const std::string& chosen) {
                return clsGeneratorState::WorkbookFileName(GroupFileName(chosen, groupText, perGroup));
            });
    if (keptName.empty()) {
        forms::MsgBox("Report cancelled.", forms::vbOKOnly, "Cancelled Operation");
        return "";
    }
    // A split run keeps one name with an extension, each group's name put in front of it.
    keptName = GroupFileName(keptName, "", perGroup);
    const std::string saveName = GroupFileName(keptName, groupText, perGroup);
    if (!state.SaveResultWorkBookAs(saveName)) return "";
    return clsGeneratorState::WorkbookFileName(saveName);
}

int32_t MillAccrualOffset() {
    auto rs = gDB().DBExec()->ExecSimpleSQL("SELECT COUNT(*) AS Mills FROM Mill", false);
    const int32_t mills = cells::longOf(rs->Fields("Mills").Value());
    rs->Close();
    return std::max<int32_t>(6, mills);
}

}  // namespace accruals
