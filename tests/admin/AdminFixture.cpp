/*
 * Builds the System Settings fixture on the area test base: field managers first, then three mills
 * with fixed IDs. userWith signs in with the mask and returns the permissions the application
 * settings then hold, so the windows and the test read the same rights.
 */
#include "AdminFixture.h"

#include "shell/Shell.h"
#include "shell/clsAppSetting.h"

namespace admintest {

void AdminTest::SetUp() {
    AreaTest::SetUp();
    fillManagers();
    run("INSERT INTO Mill (MillID, MillName, Inactive, AlwaysInclude, BusinessUnit) VALUES (1, 'Ridgeway', 0, 0, 'BU10')");
    run("INSERT INTO Mill (MillID, MillName, Inactive, AlwaysInclude, BusinessUnit) VALUES (2, 'Orlin Falls', 0, 0, 'BU20')");
    run("INSERT INTO Mill (MillID, MillName, Inactive, AlwaysInclude, BusinessUnit) VALUES (3, 'Old Creek', 1, 0, 'BU30')");
}

const clsPermission& AdminTest::userWith(int32_t mask) {
    signIn(mask);
    return *gAppSetting().Permissions();
}

void AdminTest::closeAll() { testsupport::DestroyAllForms(); }

}  // namespace admintest
