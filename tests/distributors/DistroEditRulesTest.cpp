// What the distributor editor decides apart from its widgets, as tables: what each kind of user
// may do, what the unsaved-changes prompt does, and where New puts a distributor.
#include "DistributorFixture.h"
#include "areas/distributors/fDistroEdit.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

using namespace distributortest;

class DistroEditRulesTest : public DistributorTest {};

TEST_F(DistroEditRulesTest, WhatEachUserMayDo) {
    struct Case { const char* who; int32_t mask; bool editPanel, save, manage; };
    const Case cases[] = {
        {"administrator", kAdministrator, true, true, true},
        {"data manager", kDataManager, true, true, true},
        {"data entry", kDataEntry, true, true, false},
        {"data manager who enters data", 0x11001, true, true, false},
        {"user without a role", 0x1, true, false, false},
        {"manager", 0x11, true, false, false},
        {"read-only data manager", 0x10000, false, false, false},
        {"auditing data manager", 0x10101, false, false, false},
        {"auditor", kAuditor, false, false, false},
        {"read-only", kReadOnly, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        signIn(c.mask);
        const DistroEditRights rights = DistroEditRightsFor(*gAppSetting().Permissions());
        EXPECT_EQ(rights.editPanel, c.editPanel);
        EXPECT_EQ(rights.save, c.save);
        EXPECT_EQ(rights.manage, c.manage);
    }
}

TEST(DistroEditDecisions, WhatTheUnsavedChangesPromptDoes) {
    const DistroEditRights saver{true, true, false}, viewer{true, false, false};
    struct Case { int32_t shownID; bool dirty; DistroEditRights rights; PendingChange expected; };
    const Case cases[] = {
        {0, true, saver, PendingChange::None},    // typed into the blank panel
        {11, false, saver, PendingChange::None},  // nothing changed
        {11, true, saver, PendingChange::Ask},
        {11, true, viewer, PendingChange::Drop},  // may not save: told, and dropped
        {0, true, viewer, PendingChange::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PendingChangeFor(c.shownID, c.dirty, c.rights), c.expected) << c.shownID << " " << c.dirty;
}

TEST(DistroEditDecisions, WhereNewPutsADistributor) {
    struct Case { int32_t shownID; bool chosen, branch; NewDistroPlace expected; };
    const Case cases[] = {
        {0, true, false, NewDistroPlace::TopLevel},       // nothing shown yet (or after the last delete)
        {-1, true, false, NewDistroPlace::TopLevel},
        {11, false, false, NewDistroPlace::TopLevel},     // no node chosen
        {11, true, false, NewDistroPlace::AskBranch},
        {12, true, true, NewDistroPlace::RefusedBranch},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewDistroPlaceFor(c.shownID, c.chosen, c.branch), c.expected) << c.shownID;
}
