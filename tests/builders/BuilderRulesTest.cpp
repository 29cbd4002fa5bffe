// The builder area's decisions as tables, without windows: what each user may do, where New
// puts a builder, what a paste does, Regional and National, the periods of a copy, and the
// validations of the Kestrin window and the New Base Amount dialog.
#include <gtest/gtest.h>

#include "areas/builders/BuilderRules.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "support/AreaTest.h"

using namespace builders;

// Reads a signed-in user's permissions the way the builder windows do when they load.
class BuilderRulesTest : public testsupport::AreaTest {
protected:
    // The user signed in with the mask, as the windows read it when they load.
    const clsPermission& userWith(int32_t mask) {
        // Signing in replaces the permissions, so each table row sees only its own mask.
        signIn(mask);
        return *gAppSetting().Permissions();
    }
};

TEST_F(BuilderRulesTest, RightsByUserKind) {
    struct Case { const char* who; int32_t mask; bool typeIn, save, manage, copyAll, sturdon, programs, lists; };
    // Each row lists, in order: typing in, saving, managing, copying all builders, sturdon,
    // programs and accruals, and changing lists.
    const Case cases[] = {
        {"administrator", testsupport::kAdministrator, true, true, true, true, true, true, true},
        {"data manager", testsupport::kDataManager, true, true, true, false, false, true, true},
        {"data entry", testsupport::kDataEntry, true, true, false, false, false, false, true},
        {"user without a role", 0x1, true, false, false, false, false, false, false},
        {"read-only data manager", 0x10000, false, false, false, false, false, false, false},
        {"auditor", testsupport::kAuditor, false, false, false, false, false, true, false},
        {"read-only", testsupport::kReadOnly, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        const clsPermission& user = userWith(c.mask);
        const BuilderEditRights r = BuilderEditRightsFor(user);
        EXPECT_EQ(r.typeIn, c.typeIn);
        EXPECT_EQ(r.save, c.save);
        EXPECT_EQ(r.manage, c.manage);
        EXPECT_EQ(r.copyAllBuilders, c.copyAll);
        EXPECT_EQ(r.sturdon, c.sturdon);
        EXPECT_EQ(r.programsAndAccruals, c.programs);
        EXPECT_EQ(BuilderListRightsFor(user).change, c.lists);
    }
}

TEST(BuilderRulesPlainTest, WhereNewPutsABuilderAndWhatAPasteDoes) {
    // A zero current builder or an empty tree puts the new builder at the root; otherwise the user
    // is asked whether it goes under a child.
    EXPECT_EQ(NewBuilderPlaceFor(0, 5), NewBuilderPlace::Root);    // nothing shown yet
    EXPECT_EQ(NewBuilderPlaceFor(21, 0), NewBuilderPlace::Root);   // an empty tree
    EXPECT_EQ(NewBuilderPlaceFor(21, 5), NewBuilderPlace::AskChild);

    struct Case { int32_t copied, target; bool below; PasteKind kind; };
    // A zero copied ID or zero target pastes nothing, pasting a builder onto itself makes it
    // independent, and pasting onto one of its own sub-builders is a loop.
    const Case cases[] = {
        {0, 21, false, PasteKind::Nothing},       // before any copy
        {22, 0, false, PasteKind::Nothing},       // no node
        {22, 22, false, PasteKind::Independent},  // onto its own node
        {22, 24, false, PasteKind::Child},
        {21, 25, true, PasteKind::Loop},          // under a sub-builder
    };
    for (const Case& c : cases) EXPECT_EQ(PasteKindFor(c.copied, c.target, c.below), c.kind) << c.copied << " onto " << c.target;
}

TEST(BuilderRulesPlainTest, RegionalAndNational) {
    struct Case { const char* code; bool regional, national; };
    // Only uppercase "R" and "N" tick a box; "r", "X" and "" tick neither.
    for (const Case& c : {Case{"R", true, false}, Case{"N", false, true}, Case{"", false, false}, Case{"X", false, false},
                          Case{"r", false, false}}) {
        const AreaBoxes boxes = AreaBoxesFor(c.code);
        EXPECT_EQ(boxes.regional, c.regional) << c.code;
        EXPECT_EQ(boxes.national, c.national) << c.code;
    }
    // Both boxes clear store as regional.
    EXPECT_EQ(AreaCodeFor(false), "R");
    EXPECT_EQ(AreaCodeFor(true), "N");
}

TEST(BuilderRulesPlainTest, KestrinValidations) {
    struct Entry { int32_t account; const char* points; const char* problems; };
    // The problems add up in order, account first and points second, each ending in CRLF. "12A"
    // counts as no points, and decimals pass.
    const Entry entries[] = {
        {0, "", "Please select an Account.\r\nPlease enter the number of points.\r\n"},
        {3, "", "Please enter the number of points.\r\n"},
        {3, "12A", "Please enter the number of points.\r\n"},
        {0, "10", "Please select an Account.\r\n"},
        {3, "-5", ""},
        {3, "12.5", ""},
        {3, "2147483647", ""},
        {3, "2147483648", "Points must be a whole number between -2147483648 and 2147483647.\r\n"},
        {0, "-2147483649", "Please select an Account.\r\nPoints must be a whole number between -2147483648 and 2147483647.\r\n"},
    };
    for (const Entry& e : entries) EXPECT_EQ(KestrinEntryProblems(e.account, e.points), e.problems) << e.points;
    // Halves go to the even number.
    EXPECT_EQ(KestrinPoints("12.5"), 12);
    EXPECT_EQ(KestrinPoints("13.5"), 14);
    EXPECT_EQ(KestrinPoints("-2147483648"), INT32_MIN);

    // The mill message carries no trailing CRLF, while the entry and already-selected messages do.
    EXPECT_EQ(MillAllocationProblems(0, false, false), "Please select a Kestrin entry.\r\nPlease select a mill.");
    EXPECT_EQ(MillAllocationProblems(5, false, false), "Please select a mill.");
    EXPECT_EQ(MillAllocationProblems(5, true, true),
              "This Mill is already selected for this Kestrin entry -- please choose another.\r\n");
    EXPECT_EQ(MillAllocationProblems(0, true, false), "Please select a Kestrin entry.\r\n");
    EXPECT_EQ(MillAllocationProblems(5, true, false), "");

    // A blank account passes, and so do leading zeros; only non-digits fail.
    EXPECT_EQ(AccountProblems(""), "");
    EXPECT_EQ(AccountProblems("00123"), "");
    EXPECT_EQ(AccountProblems("12A"), "Please enter a numeric account number.\r\n");
}

TEST(BuilderRulesPlainTest, NewBaseAmountValidations) {
    // Names are trimmed before the check, so "   " fails and " Floor " passes.
    EXPECT_EQ(NewTypeProblems("   "), "Please input rebate type name.\r\n");
    EXPECT_EQ(NewTypeProblems(" Floor "), "");
    struct Case { const char* amount; bool chosen, exists; const char* problems; };
    // The amount, type and exists messages add up in that order, and a chosen type that already
    // exists is refused even when the amount is valid.
    const Case cases[] = {
        {"", false, false, "Please enter a valid amount.\r\nPlease select an Amount Type.\r\n"},
        {"12.5", false, false, "Please select an Amount Type.\r\n"},
        {"12.5", true, true, "Please select a different Rebate Type -- this one already exists for this Builder.\r\n"},
        {"x", true, true,
         "Please enter a valid amount.\r\nPlease select a different Rebate Type -- this one already exists for this Builder.\r\n"},
        {"x", true, false, "Please enter a valid amount.\r\n"},
        {"100", true, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BaseAmountProblems(c.amount, c.chosen, c.exists), c.problems) << c.amount;
}
