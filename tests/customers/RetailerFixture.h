#pragma once
// Fixture of the retailer windows' tests: the area test base's customers
// (testsupport::AreaTest: Acme Lumber with divisions Acme East and Acme West and their stores, Bolt
// Supply with a store, Cedar Home Center inactive, distributors and builders), field managers,
// and a signed-in user with a chosen permission mask.
#include <string>
#include <vector>

#include "support/AreaTest.h"

class fRetailEdit;
namespace controls { class Node; class TreeView; }

namespace customertest {

using testsupport::kAdministrator;
using testsupport::kAuditor;
using testsupport::kDataEntry;
using testsupport::kDataManager;
using testsupport::kReadOnly;

class RetailerTest : public testsupport::AreaTest {
protected:
    void SetUp() override;

    // The editor, loaded and shown.
    fRetailEdit& openEditor();
    // Closes every window without its closing handlers, so the next open loads afresh.
    static void closeAll();

    // A click on the node as the user makes it.
    static void clickNode(controls::TreeView* tree, const std::string& key);
    // Every node's key and text, indented by depth, in tree order.
    static std::vector<std::string> nodes(const controls::TreeView* tree);
};

}  // namespace customertest
