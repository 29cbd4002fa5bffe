#pragma once
// The decisions of the accrual reports that a test checks without a workbook: the names a
// split summary saves under, the sort choice, the subgroup label, the order of the mill merge,
// the subtotal working-column offsets, the totals rules of the executive summary, and the
// two cell writers' choices.
#include <cstdint>
#include <string>

#include "platform/basic/Variant.h"

class IReportCriteria;

namespace accruals {

// The file a split summary saves a group's workbook under: the kept name with ".xls" added
// when its file-name part has no extension, then " " + the group text put in front of that
// extension (folders are left alone). The group text loses the characters a file name cannot
// hold ("/", "\", ":" and the like become "-"), so it never leads out of the chosen folder;
// an empty group text keeps the name.
std::string GroupFileName(const std::string& keptName, const std::string& groupText, bool oneWorkbookPerGroup);

// The summary's sort choice, from the Reports window's sort options 1 to 3.
struct SortChoice {
    int32_t orderBy = 2;          // ReportRetailerAccrual's @OrderBy
    std::string groupColumn;      // "FTM", "RSM" or "" (no split)
};
SortChoice SummarySort(const IReportCriteria& criteria);

// A customer's subgroup: its country code (Null as "") and " (Direct)" when Direct is "Y".
std::string SubgroupLabel(const basic::Variant& countryCode, const basic::Variant& direct);

// Which list the next mill of the merge comes from. Both lists are ordered by a database that
// compares names upper-cased and without trailing blanks (basic::CompareTextBlind), so the names
// are compared the same way: "Mill_B" sorts after "MillB" there, as it does here.
enum class MillStep { PlanOnly, PaidOnly, Both };
MillStep NextMillStep(bool planAtEnd, bool paidAtEnd, const std::string& planName, const std::string& paidName);

// The working-column offset of a subtotal row: 10, 22, 23, 21, 30, 38, 46, 54 for row offsets
// 0 to 7, 54 from 8 on.
int32_t SubtotalAuxOffset(int32_t rowOffset);
// The builder summary's: 10, 21, 22, 21, 30, 38, 46, 54 for row offsets 0 to 7, 54 from 8 on.
int32_t BuilderSubtotalAuxOffset(int32_t rowOffset);

// The column AccumulateValue adds an amount into: the given one for an amount above 0, the
// next one otherwise.
int32_t AccumulateColumn(int32_t column, double amount);

// SetCheckedValue's test: whether the written value marks the cell red (it differs from the
// previous value compared as currency, or the previous value is not a number; empty counts as 0).
bool CheckedValueDiffers(const basic::Variant& previous, const basic::Variant& value);

// One cell of the executive summary's totals line, from the rule cell's formula (trimmed):
// a text (or nothing) is copied, a formula with SUM (any case) sums the section's column, any
// other formula is the change of the cell one column left against the one two columns left.
struct TotalsCell {
    bool formula = false;
    std::string text;
};
TotalsCell SectionTotalsCell(const std::string& rule, const std::string& sectionFirstCell,
                             const std::string& cellAboveTotals, const std::string& twoLeft,
                             const std::string& oneLeft);

}  // namespace accruals
