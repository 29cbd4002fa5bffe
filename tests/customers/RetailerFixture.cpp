/*
 * Sets up each retailer test: the area base's setup, then customers and field managers, then an
 * administrator sign-in. The helpers pass the editor, closing every window, node clicks and tree
 * listings to the shared form and tree support.
 */
#include "RetailerFixture.h"

#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "areas/customers/fRetailEdit.h"
#include "data/clsDB.h"
#include "support/TreeSteps.h"

namespace customertest {

void RetailerTest::SetUp() {
    AreaTest::SetUp();
    fillCustomers();
    fillManagers();
    signIn(kAdministrator);
}

fRetailEdit& RetailerTest::openEditor() {
    auto& editor = forms::Default<fRetailEdit>();
    editor.Show();
    return editor;
}

void RetailerTest::closeAll() { testsupport::DestroyAllForms(); }

void RetailerTest::clickNode(controls::TreeView* tree, const std::string& key) { testsupport::ClickNode(tree, key); }

std::vector<std::string> RetailerTest::nodes(const controls::TreeView* tree) { return testsupport::TreeLines(tree); }

}  // namespace customertest
