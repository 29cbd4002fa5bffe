#pragma once
// Fixture of the distributor editor's tests: the area test base's customers
// (testsupport::AreaTest: Ajax Wholesale with its branches Macon and Waco, Bolt Distribution,
// KPX; retailers Acme Lumber and Bolt Supply related to them), its field managers, and:
//   - builders related to the retailers: Harbor Homes and Summit Builders to Acme Lumber,
//     Harbor Homes South to Bolt Supply;
//   - markets 1 Northeast and 2 Gulf Coast, and 3 Prairie, no longer used (inactive);
//   - an administrator signed in.
#include <string>
#include <vector>

#include "support/AreaTest.h"
#include "support/TreeSteps.h"

class fDistroEdit;

namespace distributortest {

using testsupport::kAdministrator;
using testsupport::kAuditor;
using testsupport::kDataEntry;
using testsupport::kDataManager;
using testsupport::kReadOnly;

class DistributorTest : public testsupport::AreaTest {
protected:
    void SetUp() override;

    // The editor, loaded and shown.
    static fDistroEdit& openEditor();
    // Closes every window without its closing handlers, so the next open loads afresh.
    static void closeAll();
    static void clickNode(controls::TreeView* tree, const std::string& key) { testsupport::ClickNode(tree, key); }
    static std::vector<std::string> nodes(const controls::TreeView* tree) { return testsupport::TreeLines(tree); }
    // A column of one distributor's row, as text ("NULL" for Null).
    std::string stored(int32_t id, const std::string& column) const;
};

}  // namespace distributortest
