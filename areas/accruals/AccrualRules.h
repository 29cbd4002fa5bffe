#pragma once
// The accrual windows' decisions, apart from the windows: what the user may do in the plan
// editor, the plan's totals and their texts, the close rule, the EWP boxes and the checks of
// the yearly add dialog. Plain functions the windows apply and the tests check as tables.
#include <string>
#include <vector>

#include "platform/basic/Currency.h"

class clsPermission;

namespace accruals {

// What the signed-in user may do in the accrual plan editor.
struct AccrualEditRights {
    bool save = false;        // header writes, grid edits, the buttons, deleting a whole plan
    bool popupMenu = false;   // copying a plan and deleting single lines (not for data entry)
    bool editText = false;    // the header boxes take typing
};
AccrualEditRights AccrualEditRightsFor(const clsPermission& user);

// One line of the plan: its Quantity and Factor cells as typed.
struct LineCells {
    std::string quantity, factor;
};
// A cell as a fixed-point amount: empty or not a number counts as 0.
basic::Currency CellAmount(const std::string& text);
// Sum of quantity x factor, each product rounded to 2 decimals, half to even.
basic::Currency AccrualTotal(const std::vector<LineCells>& lines);
// Sum of the accrual percents, each rounded to 3 decimals, half to even.
basic::Currency AllocationTotal(const std::vector<std::string>& accrualPercents);
// "#,###": whole units with thousands separators; zero gives "".
std::string AccrualTotalText(basic::Currency total);
// "#.#%": 1 gives "100.%", 0.333 "33.3%", 0 ".%".
std::string AllocationTotalText(basic::Currency total);

// An EWP box as a signed number; text that is no number counts as 0.
basic::Currency EwpAmount(const std::string& text);
// The EWP Program figure: the two amounts' sum, shown with "#,###" and stored as that number.
basic::Currency EwpProgram(basic::Currency orlinPexa, basic::Currency lvl);

// Why leaving the EWP boxes is refused, "" when it is not: a number beyond what the plan can
// hold (each box within half the currency range, so that their sum always fits).
inline constexpr const char* kOrlinPexaTooLarge = "The Orlin/Pexa amount is too large.";
inline constexpr const char* kLvlTooLarge = "The LVL amount is too large.";
std::string EwpRefusal(const std::string& orlinPexa, const std::string& lvl);

inline constexpr const char* kAllocationsMustTotal = "Allocations must total 100%";
// Whether closing is refused: only for a user who may save, without Cancel, when the plan has
// an accrual total that shows and the allocations are not exactly 100%.
bool CloseRefused(const AccrualEditRights& rights, bool cancelled, basic::Currency accrualTotal,
                  basic::Currency allocationTotal);

// The yearly add dialog's checks: each failed one adds its line and CR LF, the year first.
// `kind` is "Retailer" or "Builder".
std::string YearlyAddMessages(const std::string& kind, bool yearTaken, const std::string& amountText);
// A typed amount as a number; false when it is none.
bool ReadAmount(const std::string& text, basic::Currency& amount);

}  // namespace accruals
