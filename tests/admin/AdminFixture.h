#pragma once
// Fixture of the System Settings area's tests: a fresh database as the program's gateway (the
// reference products 1 to 9 from the schema), the area test base's field managers, mills 1
// Ridgeway, 2 Orlin Falls and 3 Old Creek (inactive), and a signed-in user whose permission
// mask the test chooses (testsupport::AreaTest::signIn).
#include <cstdint>

#include "support/AreaTest.h"

class clsPermission;

namespace admintest {

using testsupport::kAdministrator;
using testsupport::kAuditor;
using testsupport::kDataEntry;
using testsupport::kDataManager;
using testsupport::kReadOnly;
// An auditor who is a data manager too: reaches System Settings, changes nothing.
constexpr int32_t kAuditingDataManager = kAuditor | kDataManager;

class AdminTest : public testsupport::AreaTest {
protected:
    void SetUp() override;

    // The user signed in with the mask, as the windows read it when they load.
    const clsPermission& userWith(int32_t mask);
    // Closes every window without its closing handlers, so the next opening loads afresh.
    static void closeAll();
};

}  // namespace admintest
