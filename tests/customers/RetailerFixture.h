#pragma once
// Fixture of the retailer windows' tests: the customers of the window helpers' fixture
// (uitest::UiTest: Acme Lumber with divisions Acme East and Acme West and their stores, Bolt
// Supply with a store, Cedar Home Center inactive, distributors and builders), field managers,
// and a signed-in user with a chosen permission mask.
#include <string>
#include <vector>

#include "ui/UiTest.h"

class fRetailEdit;
namespace controls { class Node; class TreeView; }

namespace customertest {

// Permission masks.
constexpr int32_t kAdministrator = 0x4CCCCCCD;
constexpr int32_t kDataManager = 0x10001;
constexpr int32_t kDataEntry = 0x1001;
constexpr int32_t kReadOnly = 0x0;

class RetailerTest : public uitest::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs in a user with the mask; the next window that loads reads it.
    void signIn(int32_t mask);
    // The editor, loaded and shown.
    fRetailEdit& openEditor();
    // Closes every window without its closing handlers, so the next open loads afresh.
    static void closeAll();

    // A click on the node as the user makes it.
    static void clickNode(controls::TreeView* tree, const std::string& key);
    // Every node's key and text, indented by depth, in tree order.
    static std::vector<std::string> nodes(const controls::TreeView* tree);
    std::string text(const std::string& sql) const;
    long count(const std::string& sql) const { return scalar(sql).toLong(); }

private:
    int users_ = 0;
};

}  // namespace customertest
