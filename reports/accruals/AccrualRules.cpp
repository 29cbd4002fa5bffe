/*
 * Pure decision functions for the accrual reports, taking plain values and the criteria interface
 * only. GroupFileName builds group file names, SummarySort maps sort options to an order code and
 * a split column, and NextMillStep orders the mill merge that NextMillAllocation walks. The
 * remaining functions pick offsets, columns, the red mark and the totals formulas for the sheet
 * writers.
 */
#include "reports/accruals/AccrualRules.h"

#include <filesystem>

#include "common/FrameWork.h"
#include "common/clsUtil.h"
#include "platform/basic/Strings.h"
#include "reports/IReportCriteria.h"
#include "reports/accruals/AccrualCells.h"

namespace accruals {


std::string GroupFileName(const std::string& keptName, const std::string& groupText, bool oneWorkbookPerGroup) {
    if (!oneWorkbookPerGroup) return keptName;
    // The file-name part begins after the last folder separator of either kind.
    const size_t slash = keptName.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = keptName;
    // The search starts at the file-name part, so a dot in a folder name does not count as an
    // extension: "v1.0/Summary" becomes "v1.0/Summary.xls".
    size_t dot = name.find('.', start);
    if (dot == std::string::npos) {
        name += ".xls";
    }
    // A group text is a manager's name as typed: it names a file, never a folder.
    const std::string group = clsUtil().CleanseFileName(groupText, "-");
    if (group.empty()) return name;
    // After the extension is ensured, the last dot is the extension's; "Q1.final.xls" with group
    // "East" gives "Q1.final East.xls".
    dot = name.rfind('.');
    return name.substr(0, dot) + " " + group + name.substr(dot);
}

SortChoice SummarySort(const IReportCriteria& criteria) {
    // Options are tested in order and the first one set wins; with none set, the order is 2 and
    // there is no split.
    if (criteria.SortOption(1)) return {4, "FTM"};
    if (criteria.SortOption(2)) return {3, "RSM"};
    if (criteria.SortOption(3)) return {1, ""};
    return {2, ""};
}

std::string SubgroupLabel(const basic::Variant& countryCode, const basic::Variant& direct) {
    auto text = [](const basic::Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : basic::CStr(v); };
    // Example: "US" with "Y" gives "US (Direct)"; Null with "N" gives "".
    return text(countryCode) + (text(direct) == "Y" ? " (Direct)" : "");
}

MillStep NextMillStep(bool planAtEnd, bool paidAtEnd, const std::string& planName, const std::string& paidName) {
    // The plan end is tested first, so both ends at once also give PaidOnly; callers stop before
    // that case.
    if (planAtEnd) return MillStep::PaidOnly;
    if (paidAtEnd) return MillStep::PlanOnly;
    // As the database orders them: upper-cased, trailing blanks cut.
    const int order = basic::CompareTextBlind(planName, paidName);
    if (order < 0) return MillStep::PlanOnly;
    if (order > 0) return MillStep::PaidOnly;
    return MillStep::Both;
}

int32_t SubtotalAuxOffset(int32_t rowOffset) {
    static const int32_t offsets[] = {10, 22, 23, 21, 30, 38, 46, 54};
    // Negative offsets fall back to 54 as well, the same as offsets from 8 on.
    return rowOffset >= 0 && rowOffset < 8 ? offsets[rowOffset] : 54;
}

int32_t BuilderSubtotalAuxOffset(int32_t rowOffset) {
    static const int32_t offsets[] = {10, 21, 22, 21, 30, 38, 46, 54};
    return rowOffset >= 0 && rowOffset < 8 ? offsets[rowOffset] : 54;
}

int32_t AccumulateColumn(int32_t column, double amount) { return amount > 0 ? column : column + 1; }

bool CheckedValueDiffers(const basic::Variant& previous, const basic::Variant& value) {
    const bool numeric = previous.isEmpty() || previous.isNull() || basic::IsNumeric(previous);
    // A previous value that is text marks the cell whatever the new value is.
    if (!numeric) return true;
    return basic::CDbl(FrameWork::ConvertType(value, cells::kCurrency)) != basic::CDbl(FrameWork::ConvertType(previous, cells::kCurrency));
}

TotalsCell SectionTotalsCell(const std::string& rule, const std::string& sectionFirstCell,
                             const std::string& cellAboveTotals, const std::string& twoLeft,
                             const std::string& oneLeft) {
    const std::string r = basic::Trim(rule);
    // Example: "Total" gives {false, "Total"}, and an empty rule gives {false, ""}.
    if (r.empty() || r[0] != '=') return {false, r};
    if (basic::UCase(r).find("SUM") != std::string::npos)
        return {true, "=SUM(" + sectionFirstCell + ":" + cellAboveTotals + ")"};
    // Example: "=C3/B3-1" with twoLeft "D20" and oneLeft "E20" gives "=IF(D20=0,0,+E20/D20-1)",
    // which is 0 when the base is 0.
    return {true, "=IF(" + twoLeft + "=0,0,+" + oneLeft + "/" + twoLeft + "-1)"};
}

}  // namespace accruals
