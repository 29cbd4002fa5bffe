/*
 * Sheet and database helpers the accrual statements share: row insertion inside a block, checked
 * and signed cell writes, share formulas, stored-procedure parameter lists, the expiration date
 * and the mill lists. OpenMillLists runs the plan query and the caller's paid query and rewinds
 * both. NextMillAllocation is then called in a loop, each call taking one mill from one or both
 * recordsets until both reach their end, and MillLists::Close releases them. SaveKeptWorkbook
 * keeps the chosen name in the caller's string, so only the first group of a run asks for one.
 */
#include "reports/accruals/AccrualBlocks.h"

#include <algorithm>

#include "common/FrameWork.h"
#include "common/Numbers.h"
#include "common/clsUtil.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/mDirTreeView.h"
#include "reports/ExcelGeneric.h"
#include "reports/accruals/AccrualCells.h"
#include "reports/accruals/AccrualRules.h"
#include "reports/clsGeneratorState.h"

using basic::Variant;

namespace accruals {

void InsertRowsBelow(workbook::Worksheet& sheet, int32_t row, int32_t count, const std::vector<int32_t>& keepColumns,
                     int32_t sourceRow) {
    // The rows are opened first and then formatted one by one from `row`, so every new row takes
    // the formatting of `row` rather than of whatever was below it.
    sheet.Rows(row + 1, row + count).Insert(workbook::xl::Down);
    // A source row below the insertion point has been pushed down by the insert; for example, row
    // 10, count 2 and source 12 read from row 14.
    if (sourceRow > row) sourceRow += count;
    for (int32_t i = 1; i <= count; ++i) {
        sheet.Rows(row).Copy(sheet.Rows(row + i));
        sheet.Rows(row + i).ClearContents();
        sheet.Rows(row + i).setPageBreak(workbook::xl::PageBreakNone);
        for (int32_t column : keepColumns)
            sheet.Cells(sourceRow ? sourceRow : row, column).Copy(sheet.Cells(row + i, column));
    }
}

// Example: with lastRow 10, row 10 changes nothing, while row 11 inserts below row 10, so lastRow
// becomes 11 and inserted grows by 1.
void KeepRowInBlock(workbook::Worksheet& sheet, int32_t row, int32_t& lastRow, int32_t& inserted,
                    const std::vector<int32_t>& keepColumns, int32_t sourceRow) {
    if (row <= lastRow) return;
    InsertRowsBelow(sheet, row - 1, 1, keepColumns, sourceRow);
    ++lastRow;
    ++inserted;
}

void WriteShareFormula(workbook::Range target, const std::string& sumRange, const std::string& denominator) {
    // The format is read before the trial formula is written, so it can be put back once the
    // denominator is known to be usable.
    const std::string kept = target.NumberFormat();
    // The denominator is written on its own first so the sheet evaluates it; its value decides
    // between the share formula and an empty cell.
    target.setFormula("=" + denominator);
    const Variant value = target.Value();
    if (!value.isEmpty() && basic::IsNumeric(value) && basic::CDbl(value) != 0) {
        target.setNumberFormat(kept);
        // A denominator containing '-' is wrapped in parentheses so the division covers all of it:
        // sum "C5:C9" with "D3-E3" gives "=SUM(C5:C9)/(D3-E3)", while "D3" gives "=SUM(C5:C9)/D3".
        target.setFormula("=SUM(" + sumRange + ")/" +
                          (denominator.find('-') == std::string::npos ? denominator : "(" + denominator + ")"));
    } else {
        target.setFormula("");
    }
}

namespace {
SQLExec::ParamElement input(const char* name, int32_t value) {
    return gDB().DBExec()->BuildParamArrayElement(name, ado::adInteger, 4, Variant(value), ado::adParamInput);
}
SQLExec::ParamElement input(const char* name, const std::string& text) {
    // The declared size is the text's length, so each string parameter is sized to the value it
    // carries.
    return gDB().DBExec()->BuildParamArrayElement(name, ado::adVarChar, int16_t(text.size()), text, ado::adParamInput);
}
SQLExec::ParamElement output(int16_t size) {
    return gDB().DBExec()->BuildParamArrayElement("@retval", ado::adVarChar, size, std::string(), ado::adParamOutput);
}
}  // namespace

SQLExec::ParamList QuarterParameters(int32_t regionID, const std::string& start, const std::string& end) {
    return {input("@RegionID", regionID), input("@StartDate", start), input("@EndDate", end), input("@OrderBy", 0)};
}

SQLExec::ParamList AccrualTableParameters(int32_t regionID, int32_t managerID, const std::string& start,
                                          const std::string& end, int32_t summary, int32_t orderBy) {
    // In both table lists the output @retval comes before the inputs.
    return {output(50),           input("@RegionID", regionID), input("@ManagerID", managerID), input("@StartDate", start),
            input("@EndDate", end), input("@Summary", summary),   input("@OrderBy", orderBy)};
}

SQLExec::ParamList ExecTableParameters(int16_t retvalSize, const std::string& start, const std::string& end) {
    return {output(retvalSize), input("@StartDate", start), input("@EndDate", end)};
}

void WriteExpirationDate(const std::string& programTable, const std::string& regionColumn, const std::string& typeCode,
                         int32_t regionID, workbook::Range target) {
    clsUtil util;
    // The table and column names are placed into the text as given; only the type code and region
    // ID go through the SQL formatters.
    const std::string sql = "SELECT MAX(rp.RebateProgramTermDate) AS ExpirationDate FROM " + programTable +
                            " AS t LEFT JOIN RebatePrograms AS rp ON t.RebateProgramID = rp.RebateProgramID "
                            "WHERE rp.RegionTypeCode = " + util.SQLFormatChar(Variant(typeCode), false) + " AND t." +
                            regionColumn + " = " + util.SQLFormatNumber(Variant(regionID), false);
    auto rs = gDB().DBExec()->ExecSimpleSQL(sql, false);
    // moveFirst rewinds only a non-empty set, so the EOF test below still sees an empty result.
    cells::moveFirst(*rs);
    if (!rs->EOF_()) target.setValue(rs->Fields("ExpirationDate").Value());
    rs->Close();
}

void MillLists::Close() {
    // Either recordset may be unset, so each is checked before it is closed.
    if (plan) plan->Close();
    if (paid) paid->Close();
}

MillLists OpenMillLists(int32_t planID, int32_t regionID, const std::string& paidSQL, const std::string& start,
                        const std::string& end) {
    const auto& db = gDB().DBExec();
    clsUtil util;
    MillLists lists;
    // The plan list is grouped and ordered by MillName; the merge in NextMillAllocation depends on
    // this, and `paidSQL` must order by MillName too.
    lists.plan = db->ExecSimpleSQL(
        basic::Replace("SELECT m.MillName, SUM(aa.AccrualPercent) AS AllocationPercent FROM AccrualAllocations AS aa "
                       "LEFT JOIN AccrualHeaders AS ah ON aa.HeaderID=ah.ID LEFT JOIN Mill AS m ON aa.MillID=m.MillID "
                       "WHERE ah.ID= @AccrualHeaderID GROUP BY m.MillName ORDER BY m.MillName",
                       "@AccrualHeaderID", util.SQLFormatNumber(Variant(planID), false)),
        false);
    // The placeholders are filled by text replacement, region first, then the two dates as quoted
    // character values.
    std::string sql = basic::Replace(paidSQL, "@RegionIDInput", util.SQLFormatNumber(Variant(regionID), false));
    sql = basic::Replace(sql, "@StartDate", util.SQLFormatChar(Variant(start), false));
    sql = basic::Replace(sql, "@EndDate", util.SQLFormatChar(Variant(end), false));
    lists.paid = db->ExecSimpleSQL(sql, false);
    cells::moveFirst(*lists.plan);
    cells::moveFirst(*lists.paid);
    return lists;
}

void SetCheckedValue(workbook::Range target, const Variant& value, const std::string& format, int32_t typeCode) {
    // The comparison must happen before the write, since it reads the value the cell held or
    // computed up to now.
    if (CheckedValueDiffers(target.Value(), value)) target.Font().setColor(255);
    target.setValue(Variant(basic::Format(FrameWork::ConvertType(value, typeCode), format)));
}

void AddSignedValue(workbook::Worksheet& sheet, int32_t row, int32_t column, const Variant& value, int32_t typeCode) {
    const Variant x = FrameWork::ConvertType(value, typeCode);
    // Example: an amount of -50 at column 7 goes into column 8, and an amount of 0 also goes to
    // the next column.
    workbook::Range target = sheet.Cells(row, AccumulateColumn(column, basic::CDbl(x)));
    target.setValue(ExcelGeneric::AddValues(target.Value(), x, typeCode));
}

bool NextMillAllocation(ado::Recordset& plan, ado::Recordset& paid, double base, bool realFlag, MillAllocation& mill) {
    // The outputs are reset on every call, so a mill found on one side only reports a zero
    // currency value for the other side.
    mill.paidShare = Variant(basic::Currency());
    mill.planPercent = Variant(basic::Currency());
    mill.realMill = true;
    // NextMillStep treats a plan at its end as PaidOnly, so the case where both lists are at their
    // end must be stopped here.
    if (plan.EOF_() && paid.EOF_()) return false;
    auto nameOf = [](ado::Recordset& rs) {
        return rs.EOF_() ? std::string() : basic::CStr(FrameWork::ConvertType(rs("MillName"), cells::kString));
    };
    // Example: plan [A, C] and paid [A, B] give A as Both (both lists advance), then B as
    // PaidOnly, then C as PlanOnly, and then false.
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
    // Example: an amount of 900 plus an adjustment of 100 over a base of 4000 gives a share of
    // 0.25; a base of 0 leaves the share at 0.
    if (base != 0)
        mill.paidShare = Variant(basic::Currency::fromDouble(
            (Numbers::VarToDouble(paid("AllocationAmount")) + Numbers::VarToDouble(paid("AdjustmentAmount"))) / base));
    paid.MoveNext();
    if (step == MillStep::Both) plan.MoveNext();
    return true;
}

std::string SaveKeptWorkbook(clsGeneratorState& state, std::string& keptName, const std::string& groupText,
                             bool perGroup, QWidget* owner) {
    // The callback gives the dialog the file the first group's workbook will take, not the bare
    // name that was chosen.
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
    // Example: a kept name "C:\out\Summary", split and group "East", becomes "C:\out\Summary.xls"
    // and saves as "C:\out\Summary East.xls".
    const std::string saveName = GroupFileName(keptName, groupText, perGroup);
    if (!state.SaveResultWorkBookAs(saveName)) return "";
    return clsGeneratorState::WorkbookFileName(saveName);
}

int32_t MillAccrualOffset() {
    auto rs = gDB().DBExec()->ExecSimpleSQL("SELECT COUNT(*) AS Mills FROM Mill", false);
    const int32_t mills = cells::longOf(rs->Fields("Mills").Value());
    rs->Close();
    // Example: 4 mills give 6, and 9 mills give 9.
    return std::max<int32_t>(6, mills);
}

}  // namespace accruals
