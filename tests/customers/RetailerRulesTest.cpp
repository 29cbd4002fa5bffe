// The retailer area's decisions as plain functions, without opening a window: what each
// permission mask may do in the editor, the retirement and volume lists and the coefficient
// window.
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "areas/customers/RetailerRules.h"
#include "support/AreaTest.h"
#include "ui/fCoefEdit.h"

using namespace testsupport;

class RetailerRulesTest : public AreaTest {
protected:
    // The user signed in with the mask, as the windows read it when they load.
    const clsPermission& userWith(int32_t mask) {
        signIn(mask);
        return *gAppSetting().Permissions();
    }
};

TEST_F(RetailerRulesTest, WhatEachPermissionMaskMayDo) {
    // Editor: typeIn, edit, reshape, copyAll, programs; then the lists and the coefficients.
    struct Case { const char* who; int32_t mask; bool typeIn, edit, reshape, copyAll, programs, lists, coefficients; };
    const Case cases[] = {
        {"administrator", kAdministrator, true, true, true, true, true, true, true},
        {"data manager", kDataManager, true, true, true, false, true, true, true},
        {"data entry", kDataEntry, true, true, false, false, false, true, true},
        {"read-only data manager", 0x10000, false, false, false, false, false, false, false},
        {"auditing data manager", 0x10101, false, false, false, false, true, false, false},
        {"auditor", kAuditor, false, false, false, false, true, false, false},
        {"user without rights", 0x1, true, false, false, false, false, false, true},
        {"read-only", kReadOnly, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        const clsPermission& user = userWith(c.mask);
        const customers::RetailEditRights editor = customers::RetailEditRightsFor(user, {});
        EXPECT_EQ(editor.typeIn, c.typeIn);
        EXPECT_EQ(editor.edit, c.edit);
        EXPECT_EQ(editor.reshape, c.reshape);
        EXPECT_EQ(editor.copyAllRetailers, c.copyAll);
        EXPECT_EQ(editor.programsAndAccruals, c.programs);
        EXPECT_EQ(customers::RetailerListRightsFor(user).change, c.lists);
        EXPECT_EQ(CoefEditRightsFor(user).change, c.coefficients);
    }
}

TEST_F(RetailerRulesTest, NothingIsCreatedOrPastedUnderAStore) {
    struct Case { const char* who; int32_t mask; bool store, copied, create, paste; };
    const Case cases[] = {
        {"administrator, a division shown", kAdministrator, false, false, true, false},
        {"administrator, a region copied", kAdministrator, false, true, true, true},
        {"administrator, a store shown", kAdministrator, true, true, false, false},
        {"data entry, a region copied", kDataEntry, false, true, false, true},   // moves, creates nothing
        {"data entry, a store shown", kDataEntry, true, true, false, false},
        {"read-only, a region copied", kReadOnly, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        const auto rights = customers::RetailEditRightsFor(userWith(c.mask), {.storeShown = c.store, .regionCopied = c.copied});
        EXPECT_EQ(rights.create, c.create);
        EXPECT_EQ(rights.paste, c.paste);
    }
}

TEST(RetailerDecisions, WhichRegionEachCommandActsOn) {
    using customers::RetailCommand;
    // A store selected and shown (Boston, 4, under Acme Lumber, 1); the first retailer only
    // marked after the window opened (nothing shown yet); no node selected after an inactive
    // division (2) was saved out of the tree.
    const customers::RegionChoice store{4, 1, 4}, marked{1, 1, 0}, unselected{0, 0, 2};
    struct Case { RetailCommand command; const char* name; int32_t onStore, onMarked, onUnselected; };
    const Case cases[] = {
        {RetailCommand::Payments, "Payments", 4, 1, 0},
        {RetailCommand::EditDistributors, "Edit Distributors", 4, 1, 0},
        {RetailCommand::EditBuilders, "Edit Builders", 1, 1, 0},
        {RetailCommand::RetireRetailer, "Retire Retailer", 1, 1, 0},
        {RetailCommand::CalculateRebate, "Calculate Rebate", 1, 0, 0},
        {RetailCommand::Coefficients, "Percent", 4, 0, 2},
        {RetailCommand::EditAccruals, "Edit Accruals", 4, 0, 2},
        {RetailCommand::AddEditRebateProgram, "Add/Edit Rebate Program", 4, 0, 2},
        {RetailCommand::EditAddress, "Edit Address", 4, 0, 2},
        {RetailCommand::SalesVolume, "Sales Volume", 4, 0, 2},
        {RetailCommand::ViewAccrual, "View Accrual", 4, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(customers::RegionFor(c.command, store), c.onStore);
        EXPECT_EQ(customers::RegionFor(c.command, marked), c.onMarked);
        EXPECT_EQ(customers::RegionFor(c.command, unselected), c.onUnselected);
    }
}

TEST(RetailerDecisions, RetirementRangesAndTheYearsTheListRefuses) {
    // Ranges: none without a start, open to 9999 without an end; touching years overlap.
    EXPECT_FALSE(customers::RetirementRange("", "2010"));
    EXPECT_EQ(customers::RetirementRange("2000", "")->last, 9999);
    EXPECT_TRUE(customers::RetirementRange("2000", "2005")->overlaps(*customers::RetirementRange("2005", "2007")));
    EXPECT_FALSE(customers::RetirementRange("2000", "2004")->overlaps(*customers::RetirementRange("2005", "")));

    // Rows: 2010–2012, an empty new row, 2005–2006, and an end stored as 1850 elsewhere.
    const std::vector<customers::RetirementRow> rows{{"2010", "2012"}, {"", ""}, {"2005", "2006"}, {"", "1850"}};
    const char* const kNoYear = "Please enter a year from 1900 to 9999.";
    const char* const kEndFirst = "The end year cannot come before the start year.";
    const char* const kOverlap = "These years overlap another range of this Retailer.";
    struct Case { size_t row; bool endYear; const char* typed; const char* refusal; };
    const Case cases[] = {
        {1, false, "", ""},                 // a year taken out again
        {1, false, "abc", kNoYear},
        {1, false, "1899", kNoYear},
        {1, false, "2011.5", kNoYear},
        {1, false, "2020", ""},             // on its own, to 9999
        {1, false, "2000", kOverlap},       // to 9999: over 2005 and 2010
        {1, false, "2006", kOverlap},
        {0, true, "2009", kEndFirst},
        {0, true, "2013", ""},
        {2, false, "2004", ""},
        {3, false, "2030", kEndFirst},      // the stored 1850 still counts
        {2, true, "2010", kOverlap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + (c.endYear ? " end " : " start ") + c.typed);
        EXPECT_EQ(customers::RetirementYearRefusal(rows, c.row, c.endYear, c.typed), c.refusal);
    }
}

TEST(RetailerDecisions, TheCoefficientShareTakesNumbersAndItsOwnText) {
    struct Case { const char* typed; const char* shown; bool taken; };
    const Case cases[] = {
        {"0.25", "", true}, {"0.255", "25.00%", true}, {"1", "", true}, {"-0.1", "", true},
        {"lots", "", false}, {"", "25.00%", false}, {"25.00%", "25.00%", true}, {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " over " + c.shown);
        EXPECT_EQ(CoefShareTaken(c.typed, c.shown), c.taken);
    }
}
