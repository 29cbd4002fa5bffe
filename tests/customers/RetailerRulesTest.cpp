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
