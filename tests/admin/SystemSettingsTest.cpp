// The System Settings window, its Advanced Settings window and the mills and products editors:
// the choices by user kind, what the editors write, and their pictures.
#include "AdminFixture.h"
#include "areas/admin/SystemSettings.h"
#include "shell/clsPermission.h"

using namespace admintest;

TEST_F(AdminTest, TheChoicesAndRightsOfEachUserKind) {
    struct Case { const char* who; int32_t mask; bool editors, permissions, change; };
    const Case cases[] = {
        {"administrator", kAdministrator, true, true, true},
        {"data manager", kDataManager, true, false, true},
        {"auditor with data manager", kAuditingDataManager, true, false, false},
        {"data entry", kDataEntry, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        const clsPermission& user = userWith(c.mask);
        const admin::SystemChoices choices = admin::SystemChoicesFor(user);
        EXPECT_EQ(choices.mills, c.editors);
        EXPECT_EQ(choices.products, c.editors);
        EXPECT_EQ(choices.managers, c.editors);
        EXPECT_TRUE(choices.advanced);
        EXPECT_EQ(choices.permissions, c.permissions);
        EXPECT_EQ(admin::ReferenceRightsFor(user).change, c.change);
    }
}

TEST_F(AdminTest, InsertTakesAnyTypedName) {
    EXPECT_FALSE(admin::NameGiven(""));
    EXPECT_TRUE(admin::NameGiven("   "));
    EXPECT_TRUE(admin::NameGiven("O'Brien"));
}
