// The System Settings window and its Advanced Settings window: the choices by user kind, the
// main panel's button, what "Done", OK and Cancel do, and their pictures.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AdminFixture.h"
#include "app/Areas.h"
#include "areas/admin/SystemManagers.h"
#include "areas/admin/SystemSettings.h"
#include "areas/admin/fSystem.h"
#include "areas/admin/fSystemAdv.h"
#include "areas/admin/fSystemManagers.h"
#include "areas/admin/fSystemMills.h"
#include "areas/admin/fSystemProducts.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/controls/grid/GridParts.h"
#include "platform/os/System.h"
#include "shell/clsPermission.h"
#include "shell/fMain.h"
#include "support/Screenshot.h"
#include "ui/GridGeneric.h"

using namespace admintest;

namespace {

template <class W> int shownWindows() {
    int n = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = dynamic_cast<W*>(top); w && w->isVisible()) ++n;
    return n;
}

long rowWith(const controls::Grid& g, long col, const std::string& text) {
    for (long r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.DisplayText(r, col) == text) return r;
    return -1;
}

long rowWith(const controls::Grid& g, const std::string& heading, const std::string& text) {
    return rowWith(g, GridGeneric::GridFindCol(g, 0, heading), text);
}

bool editCell(controls::Grid& g, long row, long col, const std::string& value) {
    g.Select(row, col);
    if (!g.IsEditing()) g.EditCell();
    g.setEditText(value);
    return g.FinishEditing(false);
}

// A key typed into the grid's cursor cell as the user types it.
void typeKey(controls::Grid& g, char key) {
    QWidget* target = g.view();
    for (auto* e : g.view()->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) target = e;
    QTest::keyClicks(target, QString(QChar(key)));
}

template <class W> W* lastShown() {
    W* found = nullptr;
    for (forms::Form* f : forms::LoadedForms())
        if (auto* w = dynamic_cast<W*>(f); w && w->isVisible()) found = w;
    return found;
}

}  // namespace

class SystemSettingsTest : public AdminTest {
protected:
    fSystem& openSettings() {
        auto& w = forms::Default<fSystem>();
        w.Show();
        return w;
    }
    // Opens Advanced Settings from the window, runs `inside` on it while it is shown, then
    // leaves it with Cancel.
    void advanced(fSystem& w, const std::function<void(fSystemAdv&)>& inside) {
        whenModal([&](QWidget* modal) {
            auto* adv = dynamic_cast<fSystemAdv*>(modal);
            ASSERT_NE(adv, nullptr);
            inside(*adv);
            if (adv->isVisible()) click(adv->cmdCancel);
        });
        click(w.cmdEditAdvanced);
    }
};

TEST_F(SystemSettingsTest, TheChoicesAndRightsOfEachUserKind) {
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
    EXPECT_FALSE(admin::NameGiven(""));
    EXPECT_TRUE(admin::NameGiven("   "));
}

// What each kind of user finds: the main panel's button, the choices of System Settings and
// "Permissions" in Advanced Settings.
TEST_F(SystemSettingsTest, EachUserKindSeesItsChoices) {
    RegisterAreas();
    struct Case { const char* who; int32_t mask; bool panel, editors, permissions; };
    const Case cases[] = {
        {"administrator", kAdministrator, true, true, true},
        {"data manager", kDataManager, true, true, false},
        {"auditor with data manager", kAuditingDataManager, true, true, false},
        {"data entry", kDataEntry, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        signIn(c.mask);
        auto& panel = forms::Default<fMain>();
        panel.Load();
        EXPECT_EQ(panel.cmdSystem->isEnabled(), c.panel);
        EXPECT_EQ(panel.lblSystem->isEnabled(), c.panel);
        auto& w = openSettings();
        EXPECT_TRUE(w.Label1[0]->isVisible());
        for (QWidget* editor : {static_cast<QWidget*>(w.cmdEditMills), static_cast<QWidget*>(w.Label1[1]),
                                static_cast<QWidget*>(w.cmdEditProducts), static_cast<QWidget*>(w.Label1[2]),
                                static_cast<QWidget*>(w.cmdEditManagers), static_cast<QWidget*>(w.Label1[3])})
            EXPECT_EQ(editor->isVisible(), c.editors) << editor->objectName().toStdString();
        EXPECT_TRUE(w.cmdEditAdvanced->isVisible());
        EXPECT_TRUE(w.Label1[8]->isVisible());
        EXPECT_TRUE(w.cmdOK->isVisible());
        advanced(w, [&](fSystemAdv& adv) { EXPECT_EQ(adv.cmdPermissions->isVisible(), c.permissions); });
        closeAll();
    }
}

// The main panel shows the one window; "Done" hides it, and showing it again keeps the choices
// its first loading settled. The mills and products editors are one window each, and live on.
TEST_F(SystemSettingsTest, DoneHidesTheOneWindowWithItsChoices) {
    RegisterAreas();
    signIn(kDataManager);
    auto& panel = forms::Default<fMain>();
    panel.Load();
    click(panel.cmdSystem);
    auto* w = forms::Find<fSystem>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), "System Settings");
    click(w->cmdEditMills);
    click(w->cmdEditMills);
    click(w->cmdEditProducts);
    EXPECT_EQ(shownWindows<fSystemMills>(), 1);
    EXPECT_EQ(shownWindows<fSystemProducts>(), 1);
    click(w->cmdOK);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(shownWindows<fSystemMills>(), 1);
    // Another user signed in meanwhile: the window's choices are those of its first loading.
    signIn(kDataEntry);
    click(panel.cmdSystem);
    EXPECT_EQ(forms::Find<fSystem>(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->cmdEditMills->isVisible());
    EXPECT_EQ(shownWindows<fSystem>(), 1);
}

// Advanced Settings shows the program's folder, read only. OK says that changes wait for the
// next start and stores nothing; Cancel says nothing. Either way the window is unloaded.
TEST_F(SystemSettingsTest, AdvancedSettingsShowsTheFolderAndStoresNothing) {
    signIn(kAdministrator);
    auto& w = openSettings();
    advanced(w, [&](fSystemAdv& adv) {
        EXPECT_EQ(adv.windowTitle().toStdString(), "Advanced Settings");
        EXPECT_EQ(adv.txtInstall->Text(), os::ProgramFolder().string());
        EXPECT_FALSE(adv.txtInstall->isEnabled());
        EXPECT_EQ(adv.Label2->text().toStdString(), "WARNING: Changing these settings may cause Ledgra to break.");
        EXPECT_TRUE(adv.cmdPermissions->isVisible());
        testsupport::ExpectCaptionsFit(&adv);
        testsupport::SaveScreenshot(&adv, "fSystemAdv");
        script().answerMsgBox(forms::vbOK);
        click(adv.OKButton);
    });
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().last().prompt,
              "Save Changes?\r\nChanged Settings will not take affect until the next time the program is started!");
    EXPECT_EQ(script().last().title, "Changes");
    EXPECT_EQ(script().last().style, forms::vbOKOnly | forms::vbCritical);
    EXPECT_EQ(forms::Find<fSystemAdv>(), nullptr);
    advanced(w, [](fSystemAdv&) {});
    EXPECT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(forms::Find<fSystemAdv>(), nullptr);
    EXPECT_TRUE(w.isVisible());
}

// Each "Edit Managers" opens a further managers window; "Permissions" opens the user editor
// modally over Advanced Settings, which stays open beneath it.
TEST_F(SystemSettingsTest, ManagersWindowsAndTheUserEditorOpenFromHere) {
    signIn(kAdministrator);
    auto& w = openSettings();
    click(w.cmdEditManagers);
    click(w.cmdEditManagers);
    EXPECT_EQ(shownWindows<fSystemManagers>(), 2);
    bool editorSeen = false;
    advanced(w, [&](fSystemAdv& adv) {
        whenModal([&](QWidget* modal) {
            auto* users = qobject_cast<fSystemManagers*>(modal);
            ASSERT_NE(users, nullptr);
            EXPECT_EQ(users->parentWidget(), &adv);
            EXPECT_TRUE(adv.isVisible());
            editorSeen = true;
            users->close();
        });
        click(adv.cmdPermissions);
        EXPECT_TRUE(adv.isVisible());
    });
    EXPECT_TRUE(editorSeen);
    EXPECT_EQ(shownWindows<fSystemManagers>(), 2);
}

TEST_F(SystemSettingsTest, PicturesOfEachUserKind) {
    for (const auto& [mask, name] : {std::pair{kAdministrator, "fSystem_administrator"},
                                     std::pair{kDataManager, "fSystem_datamanager"}}) {
        signIn(mask);
        auto& w = openSettings();
        testsupport::ExpectCaptionsFit(&w);
        testsupport::SaveScreenshot(&w, name);
        closeAll();
    }
}

// An administrator's round from the main panel: a mill added and a flag cleared, a product added
// and deleted (one with sales refused), a manager added and the Type filter met, a user added
// under Advanced Settings > Permissions and given a level and a name.
TEST_F(SystemSettingsTest, AnAdministratorsRoundThroughSystemSettings) {
    run("UPDATE Mill SET AlwaysInclude = 1 WHERE MillID = 3");   // Old Creek: inactive, kept listed
    run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesAmt) VALUES (1, 1, 10)");
    RegisterAreas();
    signIn(kAdministrator);
    auto& panel = forms::Default<fMain>();
    panel.Load();
    click(panel.cmdSystem);
    auto& w = *forms::Find<fSystem>();

    click(w.cmdEditMills);
    auto& mills = *forms::Find<fSystemMills>();
    type(mills.txtMill, "Pine Bluff");
    click(mills.cmdInsert);
    auto& mg = *mills.grdMills;
    mg.Select(rowWith(mg, "MillName", "Old Creek"), GridGeneric::GridFindCol(mg, 0, "Inactive"));
    mg.EditCell();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mill WHERE MillName = 'Pine Bluff'"), 1);
    EXPECT_EQ(count("SELECT Inactive FROM Mill WHERE MillID = 3"), 0);

    click(w.cmdEditProducts);
    auto& products = *forms::Find<fSystemProducts>();
    auto& pg = *products.grdProducts;
    type(products.txtProduct, "Beams");
    click(products.cmdInsert);
    pg.Select(rowWith(pg, "ProductDesc", "Beams"), 0);
    script().answerMsgBox(forms::vbYes);
    click(products.cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Product WHERE ProductDesc = 'Beams'"), 0);
    pg.Select(rowWith(pg, "ProductDesc", "Orlin-Joist Sales"), 0);
    script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    click(products.cmdDelete);
    EXPECT_EQ(script().last().title, "Delete Failed");
    EXPECT_NE(rowWith(pg, "ProductDesc", "Orlin-Joist Sales"), -1);

    click(w.cmdEditManagers);
    auto* managers = lastShown<fSystemManagers>();
    ASSERT_NE(managers, nullptr);
    managers->txtName->setText("Pat Field");
    click(managers->cmdInsert);
    auto& g = *managers->grdManagers;
    const long pat = rowWith(g, admin::kManagerNameCol, "Pat Field");
    ASSERT_GE(pat, 0);
    g.Select(pat, admin::kManagerTypeCol);
    script().answerMsgBox(forms::vbOK);
    typeKey(g, 'x');
    EXPECT_EQ(script().last().prompt.rfind("Input options are:", 0), 0u) << script().last().prompt;
    typeKey(g, 'n');
    EXPECT_TRUE(g.FinishEditing(false));
    EXPECT_EQ(text("SELECT ManagerTypeCode FROM FieldTechnicalManagers WHERE ManagerName = 'Pat Field'"), "N");

    advanced(w, [&](fSystemAdv& adv) {
        whenModal([&](QWidget* modal) {
            auto* users = qobject_cast<fSystemManagers*>(modal);
            ASSERT_NE(users, nullptr);
            users->txtName->setText("NEWBIE");
            click(users->cmdInsert);
            auto& ug = *users->grdManagers;
            const long row = rowWith(ug, admin::kUserLoginCol, "NEWBIE");
            ASSERT_GE(row, 0);
            EXPECT_TRUE(editCell(ug, row, admin::kUserLevelCol, "3"));
            EXPECT_TRUE(editCell(ug, row, admin::kUserNameCol, "Nina New"));
            users->close();
        });
        click(adv.cmdPermissions);
    });
    EXPECT_EQ(text("SELECT Name FROM Users WHERE LoginID = 'NEWBIE'"), "Nina New");
    EXPECT_EQ(count("SELECT PermissionID FROM Users WHERE LoginID = 'NEWBIE'"), 3);
    click(w.cmdOK);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(mills.isVisible());
}
