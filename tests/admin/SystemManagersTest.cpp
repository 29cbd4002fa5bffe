// The managers and users editors: one window (fSystemManagers) driven by two controllers, offscreen
// on a fresh database, as an administrator works them; the key filter and the rights as tables;
// the pictures.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AdminFixture.h"
#include "areas/admin/SystemManagers.h"
#include "areas/admin/cfrmSystemManagers.h"
#include "areas/admin/cfrmSystemUsers.h"
#include "areas/admin/fSystemManagers.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/controls/grid/GridParts.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "support/Screenshot.h"

namespace managerstest {

using admintest::kAdministrator;

// The text FilterManagerKey returns when it drops a key in the type column; tests compare it
// exactly, with the \r\n breaks included.
const char* const kTypeOptions =
    "Input options are: \r\nF for Field Technical Manager \r\n or R for Regional Sales Manager\r\n"
    " or N for National Sales Manager";
// The same for the Active column, which takes only Y or N.
const char* const kActiveOptions = "Input options are: \r\nY for Active Managers \r\n or N for Inactive Managers";
// The data layer's text when a write finds its row changed since the grid read it.
const char* const kRowChanged = "Row cannot be located for updating. Some values may have been changed since it was last read.";

// Administrator fixture whose helpers drive the single fSystemManagers window through either
// controller, managers or users.
class SystemManagersTest : public admintest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        signIn(kAdministrator);
    }

    // A managers window, loaded and shown modeless.
    std::shared_ptr<cfrmSystemManagers> openManagers() {
        // Returned by shared pointer, so the controller stays alive while the test works its
        // window.
        auto managers = std::make_shared<cfrmSystemManagers>();
        managers->Open();
        return managers;
    }
    // The user editor, loaded and shown (modeless, so the test can work it).
    std::shared_ptr<cfrmSystemUsers> openUsers() {
        // Prepare loads the editor without OpenUsersEditor's modal show, and the modeless Show
        // leaves the test free to drive it.
        auto users = std::make_shared<cfrmSystemUsers>();
        users->Prepare();
        users->Window()->Show();
        return users;
    }

    // The grid's row whose column `col` shows `text`; -1 when none does.
    static long rowOf(const controls::Grid& g, long col, const std::string& text) {
        // Rows start after the fixed heading rows. DisplayText matches what is shown, such as a
        // sales manager's name in place of its key.
        for (long r = g.FixedRows(); r < g.Rows(); ++r)
            if (g.DisplayText(r, col) == text) return r;
        return -1;
    }
    // What the user sees in column `col`, row by row.
    static std::vector<std::string> column(const controls::Grid& g, long col) {
        std::vector<std::string> out;
        for (long r = g.FixedRows(); r < g.Rows(); ++r) out.push_back(g.DisplayText(r, col));
        return out;
    }
    // Types `text` into the grid's cursor cell as the user does: the first key starts the edit.
    static void typeKeys(controls::Grid& g, const QString& text) {
        // Each character is sent on its own to the current target: the grid's view while no editor
        // is open, so the first key starts the edit, then the visible line edit inside the
        // viewport. After a refused key no editor is visible, so the next key goes to the view
        // again.
        for (const QChar ch : text) {
            QWidget* target = g.view();
            for (auto* e : g.view()->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible()) target = e;
            QTest::keyClicks(target, QString(ch));
        }
    }
    // Chooses `value` (a key of the column's list or a text) for the cell and commits it.
    static bool edit(controls::Grid& g, long row, long col, const std::string& value) {
        // EditCell runs only when no editor is open, so a cell opened by typing keeps its editor.
        // FinishEditing(false) commits and reports whether the write was accepted.
        g.Select(row, col);
        if (!g.IsEditing()) g.EditCell();
        g.setEditText(value);
        return g.FinishEditing(false);
    }
    void insert(fSystemManagers& w, const std::string& name) {
        w.txtName->setText(QString::fromStdString(name));
        click(w.cmdInsert);
    }
    // Adds a user with the level; the user's ID.
    long addUser(const std::string& login, int level, const std::string& name = "Someone") {
        run("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('" + login + "', '" + name + "', " +
            std::to_string(level) + ")");
        // count returns the query's single value, here the new user's ID rather than a count.
        return count("SELECT ID FROM Users WHERE LoginID = '" + login + "'");
    }
    // Only the signed-in administrator (USER901) is an administrator: the login that made the
    // database reads only.
    void onlyTheSignedInAdministrator() {
        // PermissionID 6 is the level a new login receives, shown as Read Only in the grid (see
        // the Insert test).
        run("UPDATE Users SET PermissionID = 6 WHERE LoginID <> 'USER901'");
    }
};

// ---- decisions ------------------------------------------------------------------------------

TEST(ManagerKeyFilter, TypeAndActiveTakeTheirLettersOnly) {
    // expected is the key passed on, with 0 meaning dropped; message is the text to show, empty
    // when nothing is said.
    struct Case { int32_t col; int key; int expected; const char* message; };
    const Case cases[] = {
        {admin::kManagerTypeCol, 'F', 'F', ""},
        {admin::kManagerTypeCol, 'r', 'R', ""},            // upper-cased
        {admin::kManagerTypeCol, 'n', 'N', ""},
        {admin::kManagerTypeCol, 'x', 0, kTypeOptions},     // dropped, with what the column takes
        {admin::kManagerTypeCol, 'Y', 0, kTypeOptions},
        {admin::kManagerTypeCol, '1', 0, kTypeOptions},
        {admin::kManagerTypeCol, ' ', 0, kTypeOptions},
        {admin::kManagerActiveCol, 'y', 'Y', ""},
        {admin::kManagerActiveCol, 'N', 'N', ""},
        {admin::kManagerActiveCol, 'f', 0, kActiveOptions},
        // Control keys pass without a word: Backspace, Enter, Esc, Delete.
        {admin::kManagerTypeCol, 8, 8, ""},
        {admin::kManagerTypeCol, 13, 13, ""},
        {admin::kManagerActiveCol, 27, 27, ""},
        {admin::kManagerActiveCol, 127, 127, ""},
        // Other columns take every key as typed.
        {admin::kManagerNameCol, 'x', 'x', ""},
        {admin::kManagerSalesManagerCol, 'q', 'q', ""},
        {0, 'z', 'z', ""},
    };
    for (const auto& c : cases) {
        // The filter is a plain function of column and key code, so it is tested here without a
        // window.
        const admin::FilteredKey got = admin::FilterManagerKey(c.col, c.key);
        EXPECT_EQ(got.key, c.expected) << "col " << c.col << " key " << c.key;
        EXPECT_EQ(got.message, c.message) << "col " << c.col << " key " << c.key;
    }
}

// The managers editor follows the other reference editors' rule; users are an administrator's.
TEST_F(SystemManagersTest, OnlyAnAdministratorChangesUsers) {
    struct Case { const char* who; int32_t mask; bool users; };
    const Case cases[] = {
        {"administrator", kAdministrator, true},
        {"data manager", admintest::kDataManager, false},
        {"auditor and data manager", admintest::kAuditingDataManager, false},
        {"read only", admintest::kReadOnly, false},
    };
    // userWith signs in anew for each case, so UsersRightsFor reads that mask's permissions; only
    // the administrator row expects change.
    for (const auto& c : cases) EXPECT_EQ(admin::UsersRightsFor(userWith(c.mask)).change, c.users) << c.who;
}

// A user who may not change data sees the managers and the users without changing them.
TEST_F(SystemManagersTest, WithoutTheRightTheGridTakesNoTypingAndInsertIsDisabled) {
    // Signing in again replaces SetUp's administrator, so the windows opened next load the
    // narrower rights.
    signIn(admintest::kAuditingDataManager);
    auto managers = openManagers();
    auto users = openUsers();
    for (auto* w : {managers->Window(), users->Window()}) {
        // geNone: the grid takes no edits at all, typing included.
        EXPECT_EQ(w->grdManagers->Editable(), controls::geNone);
        EXPECT_FALSE(w->cmdInsert->isEnabled());
        w->txtName->setText("Sneaky");
        const long before = count("SELECT COUNT(*) FROM FieldTechnicalManagers") + count("SELECT COUNT(*) FROM Users");
        (w == managers->Window() ? static_cast<SystemManagersController&>(*managers) : *users).cmdInsert_Click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM FieldTechnicalManagers") + count("SELECT COUNT(*) FROM Users"), before);
    }
}

TEST(LastAdministrator, OnlyTheLastAdministratorsDemotionIsRefused) {
    // refused is expected only when an administrator loses the level with no other administrator
    // left.
    struct Case { bool isAdministrator, becomesAdministrator; long others; bool refused; };
    const Case cases[] = {
        {true, false, 0, true},
        {true, false, 1, false},
        {true, true, 0, false},
        {false, false, 0, false},
        {false, true, 0, false},
    };
    // The only refusal is the first case: administrator, not staying one, 0 others. One other
    // administrator, or keeping the level, lets the change through.
    for (const auto& c : cases)
        EXPECT_EQ(admin::LeavesNoAdministrator(c.isAdministrator, c.becomesAdministrator, c.others), c.refused)
            << c.isAdministrator << c.becomesAdministrator << c.others;
}

// ---- managers -------------------------------------------------------------------------------

TEST_F(SystemManagersTest, ManagersAreListedWithTheirSalesManagerAndTheKeyHidden) {
    auto managers = openManagers();
    auto& w = *managers->Window();
    auto& g = *w.grdManagers;
    EXPECT_EQ(w.caption(), "Edit Managers");
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isShownModal());
    EXPECT_EQ(g.TextMatrix(0, 1), "Manager's Name");
    EXPECT_EQ(g.TextMatrix(0, 3), "Sales Manager");
    EXPECT_TRUE(g.ColHidden(0));
    EXPECT_EQ(column(g, admin::kManagerNameCol),
              (std::vector<std::string>{"Ann Field", "Bob National", "Olga Gone", "Rita Sales"}));
    // Column 1 is the manager name column in rowOf, matching the heading checked above.
    EXPECT_EQ(g.DisplayText(rowOf(g, 1, "Ann Field"), admin::kManagerSalesManagerCol), "Rita Sales");
}

TEST_F(SystemManagersTest, EachClickOpensAnotherManagersWindow) {
    // Each call opens a further window, so two visible fSystemManagers must be among the loaded
    // forms.
    admin::OpenManagersEditor();
    admin::OpenManagersEditor();
    int windows = 0;
    for (forms::Form* f : forms::LoadedForms())
        if (dynamic_cast<fSystemManagers*>(f) && f->isVisible()) ++windows;
    EXPECT_EQ(windows, 2);
}

TEST_F(SystemManagersTest, InsertAddsAFieldManagerByTheNameAsTyped) {
    auto managers = openManagers();
    auto& w = *managers->Window();
    auto& g = *w.grdManagers;
    struct Case { const char* what; std::string typed; bool added; };
    const Case cases[] = {
        {"an empty box", "", false},
        {"blanks", "   ", true},
        {"an apostrophe", "Pat O'Hara", true},
    };
    for (const auto& c : cases) {
        const long before = count("SELECT COUNT(*) FROM FieldTechnicalManagers");
        insert(w, c.typed);
        // An empty box adds nothing, while a box holding only blanks counts as a name and adds a
        // row.
        EXPECT_EQ(count("SELECT COUNT(*) FROM FieldTechnicalManagers"), before + (c.added ? 1 : 0)) << c.what;
        if (!c.added) continue;
        EXPECT_EQ(w.txtName->Text(), "") << c.what;
        const long row = rowOf(g, admin::kManagerNameCol, c.typed);
        ASSERT_GE(row, 0) << c.what;
        // A new manager is a field manager (F), with no sales manager (RSM_ID 0) and active (Y).
        EXPECT_EQ(g.TextMatrix(row, admin::kManagerTypeCol), "F") << c.what;
        EXPECT_EQ(g.DisplayText(row, admin::kManagerSalesManagerCol), " ") << c.what;   // the blank entry, RSM_ID 0
        EXPECT_EQ(g.TextMatrix(row, admin::kManagerActiveCol), "Y") << c.what;
        EXPECT_TRUE(g.ColHidden(0)) << c.what;
    }
    // The apostrophe is stored once, found here through the doubled quote of the query.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FieldTechnicalManagers WHERE ManagerName = 'Pat O''Hara' AND RSM_ID = 0"), 1);
    EXPECT_EQ(script().asked().size(), 0u);   // nothing said, the empty box included
}

TEST_F(SystemManagersTest, TheKeyFilterDropsWhatTheColumnDoesNotTake) {
    auto managers = openManagers();
    auto& g = *managers->Window()->grdManagers;
    const long ann = rowOf(g, admin::kManagerNameCol, "Ann Field");
    g.Select(ann, admin::kManagerTypeCol);

    // The reply is queued before the key that raises the message box, so the box is answered
    // without blocking the test.
    script().answerMsgBox(forms::vbOK);
    typeKeys(g, "x");
    EXPECT_EQ(script().last().prompt, kTypeOptions);
    // A refused first key must not leave an opened and emptied editor; the cell keeps F.
    EXPECT_FALSE(g.IsEditing());   // the refused key opened no emptied editor
    EXPECT_EQ(g.TextMatrix(ann, admin::kManagerTypeCol), "F");

    // An accepted key opens the editor holding its upper-cased form: r becomes R.
    typeKeys(g, "r");
    ASSERT_TRUE(g.IsEditing());
    EXPECT_EQ(g.EditText(), "R");
    script().answerMsgBox(forms::vbOK);
    typeKeys(g, "q");   // in the open editor: dropped, the typed letter stays
    EXPECT_EQ(g.EditText(), "R");
    EXPECT_TRUE(g.FinishEditing(false));
    // ManagerID 31 is Ann Field's row in the managers fixture.
    EXPECT_EQ(text("SELECT ManagerTypeCode FROM FieldTechnicalManagers WHERE ManagerID = 31"), "R");

    g.Select(ann, admin::kManagerActiveCol);
    typeKeys(g, "n");
    EXPECT_TRUE(g.FinishEditing(false));
    EXPECT_EQ(text("SELECT Active FROM FieldTechnicalManagers WHERE ManagerID = 31"), "N");

    // The name takes any letter; Backspace in the type cell says nothing.
    g.Select(ann, admin::kManagerNameCol);
    g.EditCell();
    typeKeys(g, "x");
    EXPECT_TRUE(g.FinishEditing(false));
    g.Select(ann, admin::kManagerTypeCol);
    g.EditCell();
    QTest::keyClick(g.view()->viewport()->findChild<QLineEdit*>(), Qt::Key_Backspace);
    g.FinishEditing(true);
    // Exactly two messages, for x and q; the x in the name and the Backspace in the type cell
    // raised none.
    EXPECT_EQ(script().asked().size(), 2u);
}

TEST_F(SystemManagersTest, TheSalesManagerListIsReadOnEveryDropDown) {
    auto managers = openManagers();
    auto& g = *managers->Window()->grdManagers;
    // Bob is not yet a regional sales manager, so the sales manager list lacks him.
    EXPECT_EQ(g.ColComboList(admin::kManagerSalesManagerCol).find("Bob National"), std::string::npos);
    // Bob becomes a regional sales manager in the grid; the list knows him at the next drop-down.
    ASSERT_TRUE(edit(g, rowOf(g, admin::kManagerNameCol, "Bob National"), admin::kManagerTypeCol, "R"));
    g.Select(rowOf(g, admin::kManagerNameCol, "Ann Field"), admin::kManagerSalesManagerCol);
    g.EditCell();
    QComboBox* list = nullptr;
    for (auto* c : g.view()->viewport()->findChildren<QComboBox*>())
        if (c->isVisible()) list = c;
    ASSERT_NE(list, nullptr);
    // Dropping the list down rereads it. Entries are held as "#ID;name", so Bob appears as #32;Bob
    // National.
    list->showPopup();
    EXPECT_NE(g.ColComboList(admin::kManagerSalesManagerCol).find("#32;Bob National"), std::string::npos);
    EXPECT_GE(list->findText("Bob National"), 0);   // the open list shows him too
    list->hidePopup();
    // Cancelled, so only the type change above is written.
    g.FinishEditing(true);
}

// ---- users ----------------------------------------------------------------------------------

TEST_F(SystemManagersTest, TheUserEditorIsModalOverItsOwnerAndListsUsersWithALevel) {
    // Level 77 is not a level in UserPermissions, so the grid leaves ORPHAN out.
    addUser("ORPHAN", 77);   // no such level
    addUser("CLERK", 3, "Carla Clerk");
    forms::Form owner;
    owner.Show();
    bool checked = false;
    // OpenUsersEditor shows the window modal and blocks. This callback runs once the modal window
    // appears, checks it, and closes it so the call can return; checked proves it ran.
    whenModal([&](QWidget* modal) {
        auto* w = qobject_cast<fSystemManagers*>(modal);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->caption(), "Edit Managers");
        EXPECT_EQ(w->parentWidget(), &owner);
        auto& g = *w->grdManagers;
        EXPECT_TRUE(g.ColHidden(0));
        EXPECT_EQ(g.TextMatrix(0, 1), "Windows Login ID");
        EXPECT_EQ(rowOf(g, admin::kUserLoginCol, "ORPHAN"), -1);
        const long clerk = rowOf(g, admin::kUserLoginCol, "CLERK");
        ASSERT_GE(clerk, 0);
        EXPECT_EQ(g.DisplayText(clerk, admin::kUserLevelCol), "Data Entry");
        checked = true;
        w->close();
    });
    admin::OpenUsersEditor(&owner);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(owner.isLoaded());
}

TEST_F(SystemManagersTest, InsertAddsANewLoginAndRefusesOneAlreadyListed) {
    // DateLastUsed is set to NULL here, so the later check can show that the refused insert left
    // the row untouched.
    addUser("CLERK", 3, "Carla Clerk");
    run("UPDATE Users SET DateLastUsed = NULL WHERE LoginID = 'CLERK'");
    auto users = openUsers();
    auto& w = *users->Window();
    auto& g = *w.grdManagers;

    insert(w, "newbie");
    EXPECT_EQ(w.txtName->Text(), "");
    const long row = rowOf(g, admin::kUserLoginCol, "newbie");
    ASSERT_GE(row, 0);
    EXPECT_EQ(g.DisplayText(row, admin::kUserLevelCol), "Read Only");
    EXPECT_EQ(g.DisplayText(row, admin::kUserNameCol), "Guest");
    // text reads a database Null as "NULL": a new login's notes are left empty.
    EXPECT_EQ(text("SELECT Notes FROM Users WHERE LoginID = 'newbie'"), "NULL");

    insert(w, "O'Neil");
    EXPECT_GE(rowOf(g, admin::kUserLoginCol, "O'Neil"), 0);
    // A login with an apostrophe is stored and receives level 6, read through count's single
    // value.
    EXPECT_EQ(count("SELECT PermissionID FROM Users WHERE LoginID = 'O''Neil'"), 6);

    // A login listed already, in another letter case: the user object's message, nothing changed.
    const long usersBefore = count("SELECT COUNT(*) FROM Users");
    script().answerMsgBox(forms::vbOK);
    // The duplicate check ignores letter case: "clerk" matches CLERK. The typed text stays in the
    // box, and neither the row count nor CLERK's level or date changes.
    insert(w, "clerk");
    EXPECT_EQ(script().last().prompt, "The login clerk already has a user.");
    EXPECT_EQ(w.txtName->Text(), "clerk");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Users"), usersBefore);
    EXPECT_EQ(count("SELECT PermissionID FROM Users WHERE LoginID = 'CLERK'"), 3);
    EXPECT_EQ(text("SELECT DateLastUsed FROM Users WHERE LoginID = 'CLERK'"), "NULL");
    EXPECT_TRUE(w.isLoaded());

    // A user the grid does not list (a level that is no level) has the login all the same.
    addUser("ORPHAN", 77);
    const long withOrphan = count("SELECT COUNT(*) FROM Users");
    script().answerMsgBox(forms::vbOK);
    insert(w, "orphan");
    EXPECT_EQ(script().last().prompt, "The login orphan already has a user.");
    EXPECT_NE(script().last().title, "Fatal Error!");
    EXPECT_EQ(w.txtName->Text(), "orphan");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Users"), withOrphan);
    EXPECT_EQ(count("SELECT PermissionID FROM Users WHERE LoginID = 'ORPHAN'"), 77);
    EXPECT_TRUE(w.isLoaded());
}

TEST_F(SystemManagersTest, AnEmptiedNameIsStoredAsAnEmptyText) {
    addUser("CLERK", 3, "Carla Clerk");
    auto users = openUsers();
    auto& g = *users->Window()->grdManagers;
    // Emptying the name stores an empty text, which text() shows as "" rather than "NULL".
    ASSERT_TRUE(edit(g, rowOf(g, admin::kUserLoginCol, "CLERK"), admin::kUserNameCol, ""));
    EXPECT_EQ(text("SELECT Name FROM Users WHERE LoginID = 'CLERK'"), "");
}

TEST_F(SystemManagersTest, TheLastAdministratorKeepsTheLevel) {
    // USER901 becomes the sole administrator. ADMIN2 is added at level 1 and demoted before the
    // window opens, so the grid reads one administrator.
    onlyTheSignedInAdministrator();
    const long second = addUser("ADMIN2", 1, "Second Admin");
    addUser("CLERK", 3, "Carla Clerk");
    run("UPDATE Users SET PermissionID = 6 WHERE ID = " + std::to_string(second));
    auto users = openUsers();
    auto& w = *users->Window();
    auto& g = *w.grdManagers;
    const long me = rowOf(g, admin::kUserLoginCol, "USER901");
    const std::string myLevel = g.TextMatrix(me, admin::kUserLevelCol);

    // Refused before anything is sent: the window's own message, the cell back.
    script().answerMsgBox(forms::vbOK);
    // Setting the signed-in administrator to level 6 is refused by the window before any write:
    // its own message, the editor closed, and the cell and database keep the old level.
    edit(g, me, admin::kUserLevelCol, "6");
    EXPECT_EQ(script().last().prompt, admin::kNeedsAnAdministrator);
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.TextMatrix(me, admin::kUserLevelCol), myLevel);
    EXPECT_EQ(text("SELECT PermissionID FROM Users WHERE LoginID = 'USER901'"), myLevel);

    // Another's level is written.
    ASSERT_TRUE(edit(g, rowOf(g, admin::kUserLoginCol, "CLERK"), admin::kUserLevelCol, "2"));
    EXPECT_EQ(count("SELECT PermissionID FROM Users WHERE LoginID = 'CLERK'"), 2);
    // One message in all, the refusal; CLERK's change to level 2 said nothing.
    EXPECT_EQ(script().asked().size(), 1u);
    EXPECT_TRUE(w.isLoaded());
}

TEST_F(SystemManagersTest, AnAdministratorDemotedElsewhereMeanwhileLeavesTheDatabaseToRefuse) {
    // Here ADMIN2 is still an administrator when the grid reads the users, so the window counts
    // two and lets the signed-in user's demotion through to the database.
    onlyTheSignedInAdministrator();
    addUser("ADMIN2", 1, "Second Admin");
    addUser("CLERK", 3, "Carla Clerk");
    auto users = openUsers();
    auto& w = *users->Window();
    auto& g = *w.grdManagers;
    // With two administrators listed, the other's level may change.
    // A second session demotes the other administrator; the grid still shows two.
    run("UPDATE Users SET PermissionID = 6 WHERE LoginID = 'ADMIN2'");
    const long me = rowOf(g, admin::kUserLoginCol, "USER901");
    const std::string myLevel = g.TextMatrix(me, admin::kUserLevelCol);
    script().answerMsgBox(forms::vbOK);
    // The database sees no other administrator and refuses. The test checks for that text and for
    // no fatal error, with the cell and the stored level unchanged.
    edit(g, me, admin::kUserLevelCol, "6");
    EXPECT_NE(script().last().prompt.find("The last administrator cannot be removed or given another level"),
              std::string::npos)
        << script().last().prompt;
    EXPECT_NE(script().last().title, "Fatal Error!");
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.TextMatrix(me, admin::kUserLevelCol), myLevel);
    EXPECT_EQ(text("SELECT PermissionID FROM Users WHERE LoginID = 'USER901'"), myLevel);
    EXPECT_TRUE(w.isLoaded());

    // The refused change is not left pending: the next edit, without reading the grid again,
    // writes only itself.
    ASSERT_TRUE(edit(g, rowOf(g, admin::kUserLoginCol, "CLERK"), admin::kUserNotesCol, "Counts stock"));
    EXPECT_EQ(text("SELECT Notes FROM Users WHERE LoginID = 'CLERK'"), "Counts stock");
    EXPECT_EQ(text("SELECT PermissionID FROM Users WHERE LoginID = 'USER901'"), myLevel);
    EXPECT_EQ(script().asked().size(), 1u);

    // The other administrator's level, changed while two are listed and stored: written.
    run("UPDATE Users SET PermissionID = 1 WHERE LoginID = 'ADMIN2'");
    // PopulateGrid rereads the users, so the grid again lists ADMIN2 as an administrator before
    // its level is changed to 2.
    users->PopulateGrid();
    ASSERT_TRUE(edit(g, rowOf(g, admin::kUserLoginCol, "ADMIN2"), admin::kUserLevelCol, "2"));
    EXPECT_EQ(count("SELECT PermissionID FROM Users WHERE LoginID = 'ADMIN2'"), 2);
}

// ---- another user's edit ----------------------------------------------------------------------

TEST_F(SystemManagersTest, ARowChangedByAnotherUserIsRefusedAndTheEditKept) {
    addUser("CLERK", 3, "Carla Clerk");
    struct Case {
        const char* what;
        std::function<std::shared_ptr<SystemManagersController>()> open;
        long nameCol;
        const char* shown;
        const char* otherUser;
        const char* query;
        const char* stored;
    };
    // Each case opens its own controller, reads the row, lets "another user" change the stored
    // name, and then commits Mine.
    const Case cases[] = {
        {"managers", [&] { return openManagers(); }, admin::kManagerNameCol, "Ann Field",
         "UPDATE FieldTechnicalManagers SET ManagerName = 'Ann Theirs' WHERE ManagerID = 31",
         "SELECT ManagerName FROM FieldTechnicalManagers WHERE ManagerID = 31", "Ann Theirs"},
        {"users", [&] { return openUsers(); }, admin::kUserNameCol, "Carla Clerk",
         "UPDATE Users SET Name = 'Theirs' WHERE LoginID = 'CLERK'", "SELECT Name FROM Users WHERE LoginID = 'CLERK'",
         "Theirs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so last() and the message count belong to this case alone.
        script().clear();
        auto controller = c.open();
        auto& w = *controller->Window();
        auto& g = *w.grdManagers;
        const long row = rowOf(g, c.nameCol, c.shown);
        ASSERT_GE(row, 0);
        run(c.otherUser);
        script().answerMsgBox(forms::vbOK);
        // The commit fails with the data layer's message, the editor stays open holding Mine, and
        // the database keeps the other user's text.
        EXPECT_FALSE(edit(g, row, c.nameCol, "Mine"));
        EXPECT_EQ(script().last().prompt, kRowChanged);
        EXPECT_TRUE(g.IsEditing());
        EXPECT_EQ(g.EditText(), "Mine");
        EXPECT_TRUE(w.isLoaded());
        EXPECT_EQ(text(c.query), c.stored);
        g.FinishEditing(true);   // Escape: the stored text back
        // Released before the next case opens its own window.
        controller->Release();
    }
}

// ---- pictures -------------------------------------------------------------------------------

TEST_F(SystemManagersTest, Pictures) {
    // Two more users, so the users picture shows other levels besides the signed-in
    // administrator's.
    addUser("CLERK", 3, "Carla Clerk");
    addUser("DMGR", 2, "Dana Manager");
    auto managers = openManagers();
    testsupport::ExpectCaptionsFit(managers->Window());
    testsupport::SaveScreenshot(managers->Window(), "fSystemManagers_managers");
    auto users = openUsers();
    testsupport::ExpectCaptionsFit(users->Window());
    testsupport::SaveScreenshot(users->Window(), "fSystemManagers_users");
}


// ---- the grid's lists and typing, with real input -------------------------------------------

namespace {
QWidget* viewportOf(controls::Grid& g) { return g.view()->viewport(); }
// Maps a cell's point into the viewport's coordinates. With arrow set, the point lies 5 pixels
// inside the cell's right edge, where the drop-down arrow is clicked.
QPoint cellPoint(controls::Grid& g, long r, long c, bool arrow = false) {
    const QRect rect = g.CellRect(r, c);
    const QPoint at = arrow ? QPoint(rect.right() - 5, rect.center().y()) : rect.center();
    return viewportOf(g)->mapFrom(&g, at);
}
// Returns the combo box whose popup list is actually showing, or nullptr when no list is down.
QComboBox* openList(controls::Grid& g) {
    for (auto* c : viewportOf(g)->findChildren<QComboBox*>())
        if (c->isVisible() && c->view()->isVisible()) return c;
    return nullptr;
}
}  // namespace

// The user editor's Permission Level: a click on the cell, then on its arrow, shows every
// level; a click on one stores it.
TEST_F(SystemManagersTest, TheLevelListOpensOnItsArrowAndAClickOnALevelStoresIt) {
    const long clerk = addUser("CLERK", 3, "Carla Clerk");
    auto users = openUsers();
    auto& g = *users->Window()->grdManagers;
    const long row = rowOf(g, admin::kUserLoginCol, "CLERK");
    ASSERT_GE(row, 0);
    // The first click makes the level cell current. The second, on its arrow, drops the list down
    // once events are processed.
    QTest::mouseClick(viewportOf(g), Qt::LeftButton, Qt::NoModifier, cellPoint(g, row, admin::kUserLevelCol));
    QTest::mouseClick(viewportOf(g), Qt::LeftButton, Qt::NoModifier, cellPoint(g, row, admin::kUserLevelCol, true));
    testsupport::ProcessEvents();
    QComboBox* list = openList(g);
    ASSERT_NE(list, nullptr) << "the level list did not drop down";
    // The list offers every level in UserPermissions, including any no user holds.
    EXPECT_EQ(list->count(), count("SELECT COUNT(*) FROM UserPermissions"));
    testsupport::SaveScreenshotWithPopup(users->Window(), list->view()->window(), "fSystemManagers_users_levelList");
    // The name of level 6 is read from the database, so the test follows whatever the schema calls
    // it.
    const std::string wanted = text("SELECT Name FROM UserPermissions WHERE ID = 6");
    const int at = list->findText(QString::fromStdString(wanted));
    ASSERT_GE(at, 0);
    const QRect entry = list->view()->visualRect(list->model()->index(at, 0));
    // Clicks 8 pixels inside the entry's left edge, on the item itself.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(entry.left() + 8, entry.center().y()));
    testsupport::ProcessEvents();
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(count("SELECT PermissionID FROM Users WHERE ID = " + std::to_string(clerk)), 6);
    // Picking a level commits at once: the editor closes, CLERK stores 6, and the cell shows that
    // level's name.
    EXPECT_EQ(g.DisplayText(row, admin::kUserLevelCol), wanted);
}

// The managers window: Alt+Down on the Sales Manager cell drops its list down (the cursor stays
// on the row) and the keys pick; a click on the current Type cell and a typed letter replace the
// type, as the letter typed on the cell before does.
TEST_F(SystemManagersTest, TheSalesManagerListOpensOnAltDownAndATypedTypeReplacesTheOld) {
    auto managers = openManagers();
    auto& g = *managers->Window()->grdManagers;
    const long ann = rowOf(g, admin::kManagerNameCol, "Ann Field");
    ASSERT_GE(ann, 0);
    const std::string annID = text("SELECT ManagerID FROM FieldTechnicalManagers WHERE ManagerName = 'Ann Field'");
    const std::string before = text("SELECT RSM_ID FROM FieldTechnicalManagers WHERE ManagerID = " + annID);
    QTest::mouseClick(viewportOf(g), Qt::LeftButton, Qt::NoModifier, cellPoint(g, ann, admin::kManagerSalesManagerCol));
    // Alt+Down on the current Sales Manager cell opens its list; the row must stay Ann's.
    QTest::keyClick(g.view(), Qt::Key_Down, Qt::AltModifier);
    testsupport::ProcessEvents();
    EXPECT_EQ(g.Row(), ann);
    QComboBox* list = openList(g);
    ASSERT_NE(list, nullptr) << "Alt+Down did not drop the list down";
    ASSERT_GE(list->count(), 2);
    const int from = list->currentIndex();
    // Moves to the next entry unless the current one is last, then to the previous one. With 3
    // entries and current index 2, for example, to is 1 and Key_Up is sent.
    const int to = from + 1 < list->count() ? from + 1 : from - 1;
    QTest::keyClick(list->view(), to > from ? Qt::Key_Down : Qt::Key_Up);
    // Return picks the entry and commits it, so Ann's stored RSM_ID must differ from before.
    QTest::keyClick(list->view(), Qt::Key_Return);
    testsupport::ProcessEvents();
    EXPECT_FALSE(g.IsEditing());
    EXPECT_NE(text("SELECT RSM_ID FROM FieldTechnicalManagers WHERE ManagerID = " + annID), before);
    EXPECT_EQ(g.Row(), ann);

    const std::string type = text("SELECT ManagerTypeCode FROM FieldTechnicalManagers WHERE ManagerID = " + annID);
    // Types the letter for the other type, in lower case, so the stored code must change and be
    // upper-cased: R becomes f and stores F, anything else becomes r and stores R.
    const char* typed = type == "R" ? "f" : "r";
    QTest::mouseClick(viewportOf(g), Qt::LeftButton, Qt::NoModifier, cellPoint(g, ann, admin::kManagerTypeCol));
    // The first click makes the Type cell current, and the second, on the current cell, opens its
    // editor; the typed letter then replaces the old type.
    QTest::mouseClick(viewportOf(g), Qt::LeftButton, Qt::NoModifier, cellPoint(g, ann, admin::kManagerTypeCol));
    ASSERT_TRUE(g.IsEditing());
    typeKeys(g, typed);
    ASSERT_TRUE(g.FinishEditing(false));
    EXPECT_EQ(text("SELECT ManagerTypeCode FROM FieldTechnicalManagers WHERE ManagerID = " + annID),
              type == "R" ? "F" : "R");
}

}  // namespace managerstest
