#include "RetailerFixture.h"

#include <QTest>
#include <functional>

#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "areas/customers/fRetailEdit.h"
#include "data/clsDB.h"
#include "platform/controls/TreeView.h"

namespace customertest {

void RetailerTest::SetUp() {
    UiTest::SetUp();
    fillCustomers();
    // Field managers: Ann under the regional manager Rita; Bob national; Olga no longer active.
    for (const char* sql : {
             "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (33, 'Rita Sales', 'R', 'Y')",
             "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, RSM_ID, Active) "
             "VALUES (31, 'Ann Field', 'F', 33, 'Y')",
             "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (32, 'Bob National', 'N', 'Y')",
             "INSERT INTO FieldTechnicalManagers (ManagerID, ManagerName, ManagerTypeCode, Active) VALUES (34, 'Olga Gone', 'F', 'N')",
         })
        run(sql);
    signIn(kAdministrator);
}

void RetailerTest::TearDown() {
    UiTest::TearDown();
    SetAppSetting(nullptr);   // the next test starts as "Guest"
}

void RetailerTest::signIn(int32_t mask) {
    const std::string id = std::to_string(900 + ++users_);
    const std::string login = "USER" + id;
    run("INSERT INTO UserPermissions (ID, Name, Permission) VALUES (" + id + ", 'Level " + id + "', " + std::to_string(mask) + ")");
    run("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('" + login + "', 'Tester', " + id + ")");
    SetAppSetting(std::make_unique<clsAppSetting>());
    gAppSetting().Permissions()->setDBExec(gateway->DBExec());
    gAppSetting().Permissions()->setLoginID(login);
}

fRetailEdit& RetailerTest::openEditor() {
    auto& editor = forms::Default<fRetailEdit>();
    editor.Show();
    return editor;
}

void RetailerTest::closeAll() { testsupport::DestroyAllForms(); }

void RetailerTest::clickNode(controls::TreeView* tree, const std::string& key) {
    controls::Node* node = tree->node(key);
    node->EnsureVisible();
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(node).center());
}

std::vector<std::string> RetailerTest::nodes(const controls::TreeView* tree) {
    std::vector<std::string> out;
    std::function<void(controls::Node*, int)> walk = [&](controls::Node* n, int depth) {
        for (; n; n = n->Next()) {
            out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + n->Key() + " " + n->Text());
            walk(n->Child(), depth + 1);
        }
    };
    walk(tree->topLevelItemCount() ? static_cast<controls::Node*>(tree->topLevelItem(0)) : nullptr, 0);
    return out;
}

std::string RetailerTest::text(const std::string& sql) const {
    basic::Variant v = scalar(sql);
    return v.isNull() ? "NULL" : basic::CStr(v);
}

}  // namespace customertest
