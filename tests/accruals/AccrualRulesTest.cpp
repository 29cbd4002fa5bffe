// The accrual windows' decisions as tables: the rights, the totals and their texts, the close
// rule and the yearly add dialog's messages.
#include <gtest/gtest.h>

#include "areas/accruals/AccrualRules.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "support/AreaTest.h"

using namespace accruals;
using basic::Currency;

namespace {

Currency cur(double v) { return Currency::fromDouble(v); }

class AccrualRightsTest : public testsupport::AreaTest {};

TEST_F(AccrualRightsTest, RightsByUser) {
    struct Case { int32_t mask; bool save, popup, text; };
    const Case cases[] = {
        {testsupport::kAdministrator, true, true, true},
        {testsupport::kDataManager, true, true, true},
        {testsupport::kDataEntry, true, false, true},
        {testsupport::kAuditor, false, false, false},
        {testsupport::kReadOnly, false, false, false},
        // A role's bit does not outweigh the group's read-only or auditor bit.
        {testsupport::kDataManager | testsupport::kAuditor, false, false, false},
        {testsupport::kDataManager & ~0x1, false, false, false},
        {testsupport::kDataEntry & ~0x1, false, false, false},
        {testsupport::kDataEntry | testsupport::kAuditor, false, false, false},
    };
    for (const auto& c : cases) {
        signIn(c.mask);
        const auto r = AccrualEditRightsFor(*gAppSetting().Permissions());
        EXPECT_EQ(r.save, c.save) << c.mask;
        EXPECT_EQ(r.popupMenu, c.popup) << c.mask;
        EXPECT_EQ(r.editText, c.text) << c.mask;
    }
}

TEST(AccrualRules, TotalsAndTheirTexts) {
    // Quantity x factor, each product rounded to cents half to even; empty and text count 0.
    EXPECT_EQ(AccrualTotal({{"1000", "0.05"}, {"2000", "0.0125"}}), cur(75));
    // Each product is rounded to cents half to even: 1 x 0.125 = 0.125 gives 0.12 and 1 x 0.135 =
    // 0.135 gives 0.14, for a total of 0.26.
    EXPECT_EQ(AccrualTotal({{"1", "0.125"}, {"1", "0.135"}}), cur(0.12 + 0.14));
    // An empty quantity, a text quantity and an empty factor each add 0, so the total is 0.
    EXPECT_EQ(AccrualTotal({{"", "0.5"}, {"abc", "2"}, {"3", ""}}), cur(0));
    EXPECT_EQ(AllocationTotal({"0.5", "0.5"}), cur(1));
    // Three shares of 0.333 add up to 0.999, not 1; no share is rounded up to make the total
    // whole.
    EXPECT_EQ(AllocationTotal({"0.333", "0.333", "0.333"}), cur(0.999));
    // Each share is rounded to thousandths half to even: 0.3335 becomes 0.334 and 0.6665 becomes
    // 0.666, so the total is exactly 1.
    EXPECT_EQ(AllocationTotal({"0.3335", "0.6665"}), cur(0.334 + 0.666));

    // The accrual text shows whole units with thousands separators, and a value that rounds to
    // zero shows as empty, as 0.333 does. The percent text shows the value x 100 with one decimal
    // and keeps the dot on whole numbers, so 0 shows as ".%".
    struct Text { double value; const char* accrual; const char* percent; };
    const Text texts[] = {
        {0, "", ".%"}, {1, "1", "100.%"}, {0.5, "1", "50.%"}, {0.333, "", "33.3%"}, {1234567.4, "1,234,567", ""},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(AccrualTotalText(cur(t.value)), t.accrual) << t.value;
        // An empty percent marks a row that checks only the accrual text, here 1234567.4.
        if (*t.percent) {
            EXPECT_EQ(AllocationTotalText(cur(t.value)), t.percent) << t.value;
        }
    }
}

// EwpAmount reads an empty box or text as 0 and keeps the minus sign on a negative amount.
TEST(AccrualRules, EwpBoxes) {
    EXPECT_EQ(EwpAmount("1200.6"), cur(1200.6));
    EXPECT_EQ(EwpAmount(""), cur(0));
    EXPECT_EQ(EwpAmount("-5"), cur(-5));
    EXPECT_EQ(EwpAmount("abc"), cur(0));
    // EwpProgram(1200.6, 0) rounds the result to whole units, 1201, which shows as "1,201".
    EXPECT_EQ(EwpProgram(cur(1200.6), cur(0)), cur(1201));
    EXPECT_EQ(AccrualTotalText(EwpProgram(cur(1200.6), cur(0))), "1,201");
}

TEST(AccrualRules, CloseRule) {
    // saver has all three rights set, while viewer is value-initialised, so all of its rights are
    // false.
    const AccrualEditRights saver{true, true, true}, viewer{};
    struct Case { const AccrualEditRights* rights; bool cancelled; double accrual, allocation; bool refused; };
    // In these cases a close is refused only when the user may save, the form is not cancelled,
    // the accrual total shows as non-empty and the allocation is below 1.
    const Case cases[] = {
        {&saver, false, 75, 1, false},        // fully allocated
        {&saver, false, 75, 0.999, true},     // 99.9%
        {&saver, false, 0, 0.5, false},       // nothing to allocate
        {&saver, false, 0.4, 0.5, false},     // a total that shows as empty
        {&saver, true, 75, 0.5, false},       // Cancel
        {&viewer, false, 75, 0.5, false},     // a user who cannot change the allocations
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloseRefused(*c.rights, c.cancelled, cur(c.accrual), cur(c.allocation)), c.refused)
            << c.accrual << " " << c.allocation;
}

TEST(AccrualRules, YearlyAddMessages) {
    // Each message ends with "\r\n", and the year message comes before the amount message. The
    // name given is put into the text, and no problems give an empty string.
    EXPECT_EQ(YearlyAddMessages("Retailer", true, "10"),
              "That Year already exists for this Retailer, please enter a different year.\r\n");
    EXPECT_EQ(YearlyAddMessages("Builder", true, "abc"),
              "That Year already exists for this Builder, please enter a different year.\r\n"
              "Please enter a valid Amount.\r\n");
    EXPECT_EQ(YearlyAddMessages("Retailer", false, ""), "Please enter a valid Amount.\r\n");
    EXPECT_EQ(YearlyAddMessages("Retailer", false, "12.34"), "");
}

}  // namespace
