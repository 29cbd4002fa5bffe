#pragma once
// The payments window's decisions, apart from the window: what the user may do, the display
// of money, the OK rules of the three controllers, the variance lines, the entry checks and
// the periods. Each is a plain function the controllers apply and the tests check as tables.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/basic/Currency.h"
#include "platform/basic/Date.h"

class clsPermission;

namespace payments {

// What the signed-in user may do in the payments window. Read-only users and auditors see the
// payments and change nothing: no insert or delete, no in-cell edit, no posting or re-opening.
struct PaymentRights {
    bool change = false;
};
PaymentRights PaymentRightsFor(const clsPermission& user);

// Money as the totals show it: "$#,###.00", so zero is "$.00" and a negative amount "-$5.00".
std::string MoneyText(basic::Currency amount);

// How a controller balances the payment total against the allocation total: the retailer's
// accepts a difference below 0.01, the builder's and the allowance's none at all.
enum class Balance { WithinACent, Exact };
bool AmountsMatch(basic::Currency payment, basic::Currency allocation, Balance rule);

inline constexpr const char* kAmountsDoNotMatch = "Payment amount and allocation amount do not match.";
inline constexpr const char* kDatesInvalid = "Begin and/or End dates are invalid.";

// The message OK of the retailer controller shows before the variance list is looked at, ""
// when there is none: the amounts first, then the period (before 1 January 2003).
std::string RetailerOkRefusal(basic::Currency payment, basic::Currency allocation, basic::Date begin, basic::Date end);
// The same for the builder controller: the amounts only, exactly.
std::string BuilderOkRefusal(basic::Currency payment, basic::Currency allocation);

// The allowance window's period checks, each message followed by CR LF: on OK (only while
// payments are listed) the three of ValidateForm; on leaving a period picker the two of its
// Validate (`index` 0 the begin picker, 1 the end picker).
std::string AllowanceOkDateMessages(basic::Date begin, basic::Date end);
std::string AllowancePeriodMessages(int index, basic::Date begin, basic::Date end);

// One date of the variance list: a payment date whose payments and mill allocations differ.
struct VarianceRow {
    std::string date, payment, allocation;   // as the query gives them, unformatted
};
// "date, Payment: p, Allocation: a" and CR LF per row, in the rows' order; "" for none.
std::string VarianceText(const std::vector<VarianceRow>& rows);

// A typed amount as a number: the desktop's numeric test (a currency sign, group separators and
// a leading sign allowed); false when it is none or lies beyond the currency range.
bool ReadAmount(const std::string& text, basic::Currency& amount);

// The entry checks of the insert commands; each failed check adds its line and CR LF, in order.
std::string ValidatePayment(const std::string& amount);
std::string ValidateAdjustment(bool paymentSelected, const std::string& amount, const std::string& note);
std::string ValidateAllocation(bool millSelected, const std::string& amount);

// The region type code of a new allowance detail from the payment's Builder, Retailer and
// Distributor cells (an empty cell counts 0): "B", "R", "D" or "".
std::string DetailRegionTypeCode(const std::string& builder, const std::string& retailer, const std::string& distributor);

// A period: the first and the last day of the month before `today`'s, or of `today`'s own.
struct Period {
    basic::Date begin, end;
};
Period PreviousMonth(basic::Date today);
Period CurrentMonth(basic::Date today);

// A date as the re-opening of posted allowances sends it, whatever the desktop's settings:
// "mm/dd/yyyy".
std::string PostedPeriodText(basic::Date date);

// The critical box that names the unbalanced details of the user's allowances, one line each.
struct UnbalancedDetail {
    int32_t payment = 0, detail = 0;
    basic::Currency amount, allocated;
};
std::string UnbalancedMessage(const std::vector<UnbalancedDetail>& details);

}  // namespace payments
