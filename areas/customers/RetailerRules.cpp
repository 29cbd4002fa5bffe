/*
 * The retailer area's permission and validation rules, as plain functions. KeepsRetailers is the
 * base right. RetailEditRightsFor builds the editor's rights from it in steps, each narrowing the
 * one before, and RegionFor maps a command to one of the three offered region IDs. The retirement
 * helpers turn year texts into ranges and decide whether a typed year is refused.
 */
#include "areas/customers/RetailerRules.h"

#include "shell/clsPermission.h"
#include "ui/GridEntry.h"

namespace customers {

bool KeepsRetailers(const clsPermission& user) {
    return user.MayChangeData() && (user.IsAdministrator() || user.IsDataManager() || user.IsDataEntry());
}

// For example, a data-entry user who may change data gets typeIn and edit, but not reshape, so
// also not create, copyAllRetailers or programsAndAccruals. Paste still depends on a copied region
// and on no store being shown.
RetailEditRights RetailEditRightsFor(const clsPermission& user, const RetailEditState& state) {
    RetailEditRights rights;
    rights.typeIn = user.MayChangeData();
    rights.edit = KeepsRetailers(user);
    rights.reshape = rights.edit && !user.IsDataEntry();
    rights.copyAllRetailers = rights.reshape && user.IsAdministrator();
    rights.programsAndAccruals = (user.IsAuditor() || rights.edit) && !user.IsDataEntry();
    rights.create = rights.reshape && !state.storeShown;
    rights.paste = rights.edit && state.regionCopied && !state.storeShown;
    return rights;
}

ui::ListRights RetailerListRightsFor(const clsPermission& user) { return {.change = KeepsRetailers(user)}; }

int32_t RegionFor(RetailCommand command, const RegionChoice& choice) {
    switch (command) {
    case RetailCommand::Payments:
    case RetailCommand::EditDistributors: return choice.selected;
    case RetailCommand::EditBuilders:
    case RetailCommand::RetireRetailer: return choice.selectedTopLevel;
    // The rebate wizard needs both a shown and a selected region. With shown = 0 it gets 0 even
    // when a node is selected.
    case RetailCommand::CalculateRebate: return choice.shown != 0 && choice.selected != 0 ? choice.selectedTopLevel : 0;
    case RetailCommand::Coefficients:
    case RetailCommand::EditAccruals:
    case RetailCommand::AddEditRebateProgram:
    case RetailCommand::EditAddress:
    case RetailCommand::SalesVolume:
    case RetailCommand::ViewAccrual: return choice.shown;
    }
    // Reached only for a value outside the listed commands, which then acts on no region.
    return 0;
}

std::optional<YearRange> RetirementRange(const std::string& start, const std::string& end) {
    const auto first = ui::Year(start);
    if (!first) return std::nullopt;
    const auto last = ui::Year(end);
    // For example, ("2005", "") gives {2005, 9999}, and ("", "2010") gives no range. An end that
    // is not a valid year also counts as open-ended.
    return YearRange{*first, last ? *last : 9999};
}

std::string RetirementYearRefusal(const std::vector<RetirementRow>& rows, size_t row, bool endYear,
                                  const std::string& typed) {
    if (typed.empty()) return "";   // a year can be taken out again
    if (!ui::Year(typed)) return "Please enter a year from 1900 to 9999.";
    // Only the side being typed is replaced; the other side comes from the stored row. row must
    // index into rows.
    const std::string start = endYear ? rows[row].start : typed;
    const std::string end = endYear ? typed : rows[row].end;
    // A stored end year the list would not take (written elsewhere) still counts as a year.
    const auto first = ui::Year(start);
    const auto last = ui::WholeNumber(end);
    // For example, start "2010" with typed end "2005" is refused, while an empty end never is.
    if (!end.empty() && first && last && *last < *first) return "The end year cannot come before the start year.";
    const auto range = RetirementRange(start, end);
    // A range with no start year is never checked for overlap, and rows without a start year are
    // skipped the same way below.
    if (!range) return "";
    for (size_t other = 0; other < rows.size(); ++other) {
        if (other == row) continue;
        const auto otherRange = RetirementRange(rows[other].start, rows[other].end);
        if (otherRange && range->overlaps(*otherRange)) return "These years overlap another range of this Retailer.";
    }
    return "";
}

}  // namespace customers
