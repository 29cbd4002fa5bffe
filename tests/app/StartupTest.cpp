// Start-up's three endings, the main panel and the About box, the signed-in user and the
// settings object, on a real embedded database; the endings that differ on a team's server run
// there too (with a server for the tests, see support/PostgresTest.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "shell/CRegistry.h"
#include "app/LedgraMain.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "shell/fMain.h"
#include "data/SQLExec.h"
#include "data/clsDB.h"
#include "database/setup/Setup.h"
#include "database/sqlite/Sqlite.h"
#include "platform/controls/StatusBar.h"
#include "platform/forms/Form.h"
#include "platform/forms/Look.h"
#include "platform/os/Settings.h"
#include "platform/os/System.h"
#include "support/PostgresTest.h"
#include "support/Raised.h"
#include "support/ReadOnlyFiles.h"
#include "support/Screenshot.h"
#include "support/TestFolder.h"
#include "support/WindowTest.h"

namespace fs = std::filesystem;
using basic::Variant;

// Fixture for every test here: each test gets its own fresh folder, and all of the program's
// config, machine-settings and default-data locations point into it. The connection is an embedded
// database file under that folder, or an empty server database when the tests run on a server. The
// sign-in name is a padded lower-case login that the tests expect back as "JDOE".
class StartupTest : public testsupport::WindowTest {
protected:
    void SetUp() override {
        // The base window fixture is set up before any environment variable is changed here, and
        // torn down only after they are reset in TearDown.
        WindowTest::SetUp();
        // A new folder per test, so a database, settings file or lock left by one test is never
        // seen by the next.
        dir_ = testsupport::FreshTestFolder("startup");
        ::setenv("LEDGRA_CONFIG_DIR", (dir_ / "config").c_str(), 1);
        ::setenv("LEDGRA_MACHINE_SETTINGS_DIR", (dir_ / "machine").c_str(), 1);
        // The default location, the one file made on first use.
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        // Runs after the configuration variables point into the test folder, and before any
        // connection is chosen or Main is called.
        database::Install();
        // On a server: an empty database, as the server's administrator makes one.
        useConnection(testsupport::OnPostgres() ? testsupport::FreshPostgresEmptyDatabase("startup")
                                                : "sqlite:" + (dir_ / "data" / "ledgra" / "ledgra.db").string());
        // Padded with spaces and in lower case on purpose: RegionTypeHelpers expects
        // GetLoginName() to give "JDOE", and the first test expects Permissions()->LoginID() to be
        // "JDOE" for this login.
        os::setLoginNameForTests(std::string(" jdoe "));
    }
    // Tears down in reverse order: the registered area handlers go first, then the program, then
    // the login override and the two variables tests change.
    void TearDown() override {
        // Some tests register areas whose lambdas capture that test's locals by reference, so
        // those handlers must not be left to be called from a later test.
        fMain::ClearAreas();
        EndProgram();
        os::setLoginNameForTests(std::nullopt);
        ::unsetenv("LEDGRA_CONNECTION");
        ::unsetenv("XDG_DATA_HOME");
        WindowTest::TearDown();
    }
    // Records the connection and exports it together, so exec() and the program under test always
    // open the same database.
    void useConnection(const std::string& connection) {
        connection_ = connection;
        ::setenv("LEDGRA_CONNECTION", connection_.c_str(), 1);
    }
    // A database whose only user is `admin`, made as `ledgra-db init --admin` makes it.
    void makeDatabaseFor(const std::string& admin) {
        // On a server the whole connection is replaced by a new database that already holds the
        // schema and `admin`. On the embedded backend the provider for the existing connection
        // string creates the file in place.
        if (testsupport::OnPostgres()) useConnection(testsupport::FreshPostgresSchemaDatabase("startup", admin));
        else ado::requireProvider(connection_)->createDatabase(connection_, admin);
    }
    // The program makes a new embedded database itself, with the login starting it as its
    // administrator; on a server the administrator has made it first.
    void makeDatabaseOnAServerFor(const std::string& admin) {
        // On the embedded backend nothing is made here: the database file does not exist until
        // Main creates it and enrolls the signed-in login.
        if (testsupport::OnPostgres()) makeDatabaseFor(admin);
    }
    // A new command object bound to connection_ on each call, so a test reads the database through
    // its own object rather than the program's.
    std::shared_ptr<SQLExec> exec() {
        auto e = std::make_shared<SQLExec>();
        e->setConnectString(connection_);
        return e;
    }
    // What a user at a permission level may do.
    struct Rights { bool admin, manager, readOnly, entry, auditor, mgr; };
    // setDBExec must come before setLoginID; without a command object setLoginID throws
    // ObjectVariableNotSet, as UserWithoutCommandObjectFailsWithObjectNotSet shows. All six
    // answers are then compared for the loaded user.
    static void expectRights(const std::shared_ptr<SQLExec>& e, const std::string& login, const Rights& r) {
        clsPermission p;
        p.setDBExec(e);
        p.setLoginID(login);
        EXPECT_EQ(p.IsAdministrator(), r.admin);
        EXPECT_EQ(p.IsDataManager(), r.manager);
        EXPECT_EQ(p.IsReadOnly(), r.readOnly);
        EXPECT_EQ(p.IsDataEntry(), r.entry);
        EXPECT_EQ(p.IsAuditor(), r.auditor);
        EXPECT_EQ(p.IsManager(), r.mgr);
    }
    // The fresh folder of this test; every path the program is pointed at lies under it.
    fs::path dir_;
    // The connection string last passed to useConnection; tests that set LEDGRA_CONNECTION
    // directly leave it unchanged.
    std::string connection_;
};

// The old machine settings hold DBMode "1", which SettingsObject shows is labelled "Production".
// Yet the status bar reads "Harrow - TEST DB", the label of mode 0. Start-up removes DBMode and
// InstallDir rather than using them, and leaves the unrelated value alone.
TEST_F(StartupTest, NewDatabaseEnrollsTheLoginAndShowsTheMainPanel) {
    CRegistry reg;
    reg.setKey("SOFTWARE\\ZEV\\LedgraTest");
    reg.SetValue("DBMode", "1");
    reg.SetValue("InstallDir", "/old");
    reg.SetValue("Other", "kept");
    makeDatabaseOnAServerFor("JDOE");

    // With nothing at the embedded path, Main must create the database, enroll the login as
    // administrator and show the panel without asking anything.
    ASSERT_TRUE(Main());
    EXPECT_TRUE(script().asked().empty());
    fMain* panel = forms::Find<fMain>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->caption(), "Ledgra");
    EXPECT_EQ(panel->windowType(), Qt::Window);   // a task-bar window of its own
    EXPECT_TRUE(panel->CanManage());
    EXPECT_TRUE(gAppSetting().Permissions()->IsAdministrator());
    EXPECT_EQ(gAppSetting().Permissions()->LoginID(), "JDOE");
    EXPECT_EQ(panel->stBar->panel("DBMode")->Text(), "Harrow - TEST DB");
    EXPECT_EQ(panel->stBar->panel("Version")->Text(), FrameWork::GetVersionString());
    EXPECT_EQ(panel->stBar->panel("Version")->ToolTipText(), "Ledgra Version");
    EXPECT_EQ(panel->stBar->panel("DBMode")->ToolTipText(), "Current Database Connection");

    // The row is stamped with the date of use and the program version.
    auto rs = exec()->RunSQLReturnRS("SELECT LastVersionUsed, DateLastUsed FROM Users WHERE LoginID = 'jdoe'");
    ASSERT_FALSE(rs->isEOF());
    EXPECT_EQ(basic::CStr((*rs)("LastVersionUsed")), FrameWork::GetVersionString());
    EXPECT_FALSE((*rs)("DateLastUsed").isNull());

    // Re-read from the store, since Main wrote through its own object after this one was filled.
    reg.Refresh();
    EXPECT_EQ(reg.GetValue("DBMode"), "");
    EXPECT_EQ(reg.GetValue("InstallDir"), "");
    EXPECT_EQ(reg.GetValue("Other"), "kept");
    testsupport::SaveScreenshot(panel, testsupport::OnPostgres() ? "fMain_server" : "fMain");
}

// Main still returns true when the connection fails: the user is told and a guest panel is shown,
// unlike the fatal endings further down, where Main returns false.
TEST_F(StartupTest, UnreachableDatabaseShowsConnectFailedAndAGuestPanel) {
    CRegistry reg;
    reg.setKey("SOFTWARE\\ZEV\\LedgraTest");
    reg.SetValue("DBMode", "1");
    reg.SetValue("InstallDir", "/old");
    // A plain file where the database's folder should be, so no folder can be created there and
    // the open must fail.
    std::ofstream(dir_ / "plain-file") << "not a folder";
    ::setenv("LEDGRA_CONNECTION", ("sqlite:" + (dir_ / "plain-file" / "x.db").string()).c_str(), 1);
    // The answer is queued before Main, because the box is modal and is raised during start-up.
    script().answerMsgBox(forms::vbOK);
    ASSERT_TRUE(Main());
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().last().title, "DB Connect Failed");
    EXPECT_EQ(script().last().style, forms::vbOKOnly | forms::vbCritical);
    const std::string& text = script().last().prompt;
    const std::string head =
        "An Error has occurred: \r\nFailed to connect to Database.\r\n"
        "If you think the Database settings are incorrect, you can try to edit them.\r\n"
        "Otherwise, please exit the application and try again later.\r\n\r\n(Error Number 0x";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    // Upper-case hexadecimal digits without leading zeros, then the closing parenthesis; the
    // backend's words on the cause after a blank line.
    const size_t close = text.find(")\r\n\r\n", head.size());
    ASSERT_NE(close, std::string::npos) << text;
    const std::string number = text.substr(head.size(), close - head.size());
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789ABCDEF"), std::string::npos) << number;
    // Together with the previous check this pins the format: "80004005" passes, while "0080004005"
    // or "80004005h" would fail.
    EXPECT_NE(number[0], '0');
    const std::string file = (dir_ / "plain-file" / "x.db").string();
    EXPECT_EQ(text.substr(close + 5), "Cannot open the database \"" + file + "\": unable to open database file.");
    // Steps after the connection are skipped: the user stays a guest and the machine settings are untouched.
    EXPECT_EQ(gAppSetting().Permissions()->UserName(), "Guest");
    reg.Refresh();
    EXPECT_EQ(reg.GetValue("DBMode"), "1");
    EXPECT_EQ(reg.GetValue("InstallDir"), "/old");
    fMain* panel = forms::Find<fMain>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->CanManage());
    EXPECT_TRUE(gAppSetting().Permissions()->IsReadOnly());
    // The managers' areas are disabled for the guest, as GuestPanelDisablesOnlyTheManagersAreas
    // checks one by one.
    EXPECT_FALSE(panel->cmdKPX->isEnabled());
    EXPECT_FALSE(panel->lblSystem->isEnabled());
}

namespace {
// Registers every area of the main panel; each records its button name when it opens.
std::vector<std::string>& opened() {
    // A function-local static, so the area lambdas can capture only the button name and still
    // reach the list.
    static std::vector<std::string> list;
    return list;
}
// The eleven area buttons of the main panel, in the same order as the cases of
// GuestPanelDisablesOnlyTheManagersAreas.
const char* const kButtons[] = {"cmdDistributor", "cmdRetail", "cmdDistroRetail", "cmdBuilder",
                                "cmdKPX",         "cmdTamber", "cmdRovell",       "cmdReports",
                                "cmdSystem",      "cmdAllowances", "cmdCheckRequest"};
// Empties the record first, so each test sees only the openings it caused itself.
void registerEveryArea() {
    opened().clear();
    // Each lambda captures the pointer to a string literal, which stays valid for as long as the
    // handler can be called.
    for (const char* name : kButtons) fMain::RegisterArea(name, [name] { opened().push_back(name); });
}
}  // namespace

// Only the three managers' areas (KPX, Tamber import and System) are disabled for a guest, each
// together with its label; the other eight stay usable.
TEST_F(StartupTest, GuestPanelDisablesOnlyTheManagersAreas) {
    registerEveryArea();
    // Called only to create the settings object, so the panel finds a guest user when it is shown.
    gAppSetting();   // a settings object with its guest user, as after a failed connection
    fMain& panel = forms::Default<fMain>();
    panel.Show();
    EXPECT_FALSE(panel.CanManage());
    struct Case { QPushButton* button; QLabel* label; bool enabled; const char* tip; };
    // Rovell is enabled but its button has no tool tip, while System is disabled yet keeps its
    // tip: the tip does not follow the enabled state.
    const Case cases[] = {
        {panel.cmdDistributor, panel.lblDistro, true, "Edit Information about Distributors"},
        {panel.cmdRetail, panel.lblRetail, true,
         "Edit Information about Retailers, Generate Rebates, Add New Retail Stores"},
        {panel.cmdDistroRetail, panel.lblDistroRetail, true,
         "Edit information about how Retailers are associated with Distributors, enter Purchase information"},
        {panel.cmdBuilder, panel.lblBuilder, true,
         "View and Edit information about Builders, Sales, Rebate percentages, add new Builders"},
        {panel.cmdKPX, panel.lblKPX, false, ""},
        {panel.cmdTamber, panel.lblTamberImport, false, ""},
        {panel.cmdRovell, panel.lblRovell, true, ""},
        {panel.cmdReports, panel.lblReport, true, "Generate Reports for Excel"},
        {panel.cmdSystem, panel.lblSystem, false,
         "Manage Details about the System, new Products, new Rebate Types, etc."},
        {panel.cmdAllowances, panel.lblAllowances, true, ""},
        {panel.cmdCheckRequest, panel.lblCheckRequest, true, ""},
    };
    for (const Case& c : cases) {
        // Names the failing button in the output, since the eleven cases share one set of checks.
        SCOPED_TRACE(c.button->objectName().toStdString());
        EXPECT_EQ(c.button->isEnabled(), c.enabled);
        EXPECT_EQ(c.label->isEnabled(), c.enabled);
        // Six buttons take their label's tool tip; the other five have none.
        EXPECT_EQ(c.button->toolTip().toStdString(), c.tip);
        // The buttons show no text; the words are on their labels.
        EXPECT_TRUE(c.button->text().isEmpty());
    }
    // The KPX and Rovell labels carry the same tool tip, while the Rovell label's own text names
    // Rovell.
    EXPECT_EQ(panel.lblKPX->toolTip().toStdString(), "View and Edit information about KPX import data");
    EXPECT_EQ(panel.lblRovell->toolTip().toStdString(), "View and Edit information about KPX import data");
    EXPECT_EQ(panel.lblRovell->text().toStdString(), "Rovell Import");

    // A disabled label reads on the panel's background (contrast at least 4.5:1).
    for (const Case& c : cases) {
        if (c.enabled) continue;
        const QPalette p = c.label->palette();
        // The 4.5:1 threshold is the WCAG contrast minimum for normal text.
        EXPECT_GE(forms::ContrastRatio(p.color(QPalette::Disabled, QPalette::WindowText), p.color(QPalette::Window)), 4.5)
            << c.label->objectName().toStdString();
        // The disabled colour must differ from the active one, so a disabled label still looks
        // disabled.
        EXPECT_NE(p.color(QPalette::Disabled, QPalette::WindowText), p.color(QPalette::Active, QPalette::WindowText));
    }

    // Clicks pass through the shared click helper, so a disabled button is clicked just as a user
    // would try it.
    click(panel.cmdRovell);
    click(panel.cmdKPX);   // disabled: nothing opens
    // Exactly one opening is recorded: nothing was added by clicking the disabled KPX button.
    EXPECT_EQ(opened(), std::vector<std::string>{"cmdRovell"});
    testsupport::SaveScreenshot(&panel, "fMain_guest");
}

// The areas registered after registerEveryArea give cmdBuilder a probe of the pointer and give
// cmdCheckRequest an opening that raises an error. Main then signs in the fixture's login as
// administrator, so all three managers' buttons are enabled.
TEST_F(StartupTest, MainPanelOpensAreasWithTheHourglassAndAFailedOpeningEndsTheProgram) {
    registerEveryArea();
    fMain* seen = nullptr;
    int pointerWhileOpening = -1;
    // Captures seen and pointerWhileOpening by reference, so this handler must not be called after
    // the test returns.
    fMain::RegisterArea("cmdBuilder", [&] {
        seen = forms::Find<fMain>();
        // Read inside the handler, while the panel is still opening the area.
        pointerWhileOpening = seen->mousePointer();
    });
    fMain::RegisterArea("cmdCheckRequest",
                        [] { basic::Raise(basic::err::UserBase + 5, "[cfrmCheckRequest_Class_Initialize]here", "Broken"); });
    ASSERT_TRUE(Main());
    fMain* panel = forms::Find<fMain>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->CanManage());
    for (QPushButton* b : {panel->cmdKPX, panel->cmdTamber, panel->cmdSystem}) EXPECT_TRUE(b->isEnabled());
    testsupport::SaveScreenshot(panel, "fMain_administrator");

    // The pointer is the hourglass while the area opens and the arrow again once the handler has
    // returned.
    click(panel->cmdBuilder);
    EXPECT_EQ(seen, panel);
    EXPECT_EQ(pointerWhileOpening, forms::vbHourglass);
    EXPECT_EQ(panel->mousePointer(), forms::vbArrow);

    // Queued before the click, because the fatal box is modal and appears inside the click.
    script().answerMsgBox(forms::vbOK);
    click(panel->cmdCheckRequest);
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().last().title, "Fatal Error!");
    EXPECT_NE(script().last().prompt.find(
                  "Error 0x80040005 in [fMain_cmdCheckRequestNew_Click][cfrmCheckRequest_Class_Initialize]here -- Broken"),
              std::string::npos)
        << script().last().prompt;
    // After the fatal box every form, the panel included, is unloaded.
    EXPECT_TRUE(forms::LoadedForms().empty());
}

TEST_F(StartupTest, AnAreaThatEndsTheProgramWhileOpeningLeavesThePanelAlone) {
    // File > Exit in a modal area window unloads every window, the panel included, before
    // the button's handler gets control back.
    fMain::RegisterArea("cmdDistributor", [] {
        FrameWork::UnloadAllForms();
        // Deletes the objects scheduled with deferred deletion at once, so the panel is already
        // destroyed while its click handler is still on the stack.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    gAppSetting();
    // A QPointer becomes null when the fMain it points to is destroyed, which is what the end of
    // the test checks.
    QPointer<fMain> panel = &forms::Default<fMain>();
    panel->Show();
    click(panel->cmdDistributor);
    // Lets any events left by the click run before the panel's absence is checked.
    testsupport::ProcessEvents();
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(forms::LoadedForms().empty());
}

// The store's temporary file name carries this process's id, the same id getpid gives, because
// clsAppSetting writes from this test's own process.
TEST_F(StartupTest, MachineSettingsThatCannotBeWrittenDoNotStopStartUp) {
    // A folder where the store writes its temporary file: every change is refused, as the
    // local-machine key refuses a user without the right to write there.
    fs::create_directories(dir_ / "machine" / ("machine-settings.txt.tmp." + std::to_string(::getpid())) / "x");
    clsAppSetting settings;
    // Two writers are tried, and each must throw the open-key error with its own tag in front of
    // the shared "[clsAppSetting_GetReg]GetKeyInfo" source.
    for (int which = 0; which < 2; ++which) {
        try {
            if (which == 0) settings.SaveDBMode(0);
            else settings.setInstallDir("");
            // Reached only if the write returned normally, which fails the test.
            FAIL() << "the refused key was not reported";
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), CRegistry::ErrOpenKey);
            EXPECT_EQ(e.source(), std::string(which == 0 ? "[clsAppSetting_SaveDBMode]" : "[clsAppSetting_InstallDir]") +
                                      "[clsAppSetting_GetReg]GetKeyInfo");
            EXPECT_EQ(e.description(), "Unable to open Key");
        }
    }
    // Start-up still reaches the panel, without a message and with the administrator signed in,
    // even though it cannot change the machine settings it tidies in the first test.
    ASSERT_TRUE(Main());
    EXPECT_TRUE(script().asked().empty());
    ASSERT_NE(forms::Find<fMain>(), nullptr);
    EXPECT_TRUE(forms::Find<fMain>()->CanManage());
}

// The file system the database is on was mounted read-only: the sign-in's box keeps its text
// and says why, and the database is left as it was.
TEST_F(StartupTest, ADatabaseOnAReadOnlyFileSystemIsSaidToBeReadOnly) {
    // A proper database with the fixture's login, so the failure can only come from the read-only
    // file system.
    makeDatabaseFor("JDOE");
    const fs::path mounted = dir_ / "mounted" / "ledgra.db";
    fs::create_directories(mounted.parent_path());
    // The file is copied into its own folder, so only that folder is made read-only, and bytes
    // keeps its contents for the comparison at the end.
    testsupport::CopyDatabaseFile(sqlite::pathOf(connection_), mounted);
    const std::string bytes = testsupport::ReadFileText(mounted);
    useConnection("sqlite:" + mounted.string());
    script().answerMsgBox(forms::vbOK);
    {
        // The read-only state lasts only for this block, so the files can be read and removed
        // again once Main has returned.
        auto readOnly = testsupport::ReadOnlyFiles::FileSystem(mounted.parent_path());
        ASSERT_TRUE(Main());
    }
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().last().title, "DB Connect Failed");
    EXPECT_EQ(script().last().prompt,
              "An Error has occurred: \r\nFailed to connect to Database.\r\n"
              "If you think the Database settings are incorrect, you can try to edit them.\r\n"
              "Otherwise, please exit the application and try again later.\r\n\r\n(Error Number 0x80004005)\r\n\r\n"
              "Cannot open the database \"" + mounted.string() +
                  "\": the database is read-only (its file, or the file system it is on, cannot be written).");
    EXPECT_EQ(gAppSetting().Permissions()->UserName(), "Guest");
    // Not a byte changed; together with the next line, this shows the program wrote nothing at
    // all.
    EXPECT_EQ(testsupport::ReadFileText(mounted), bytes);
    // The embedded database's side files are checked as well, so neither a journal nor a WAL or
    // shared-memory file was left next to it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(mounted.string() + suffix)) << suffix;
}

// A named database that does not exist is a failed connection, not a new database: neither the
// mistyped folder nor the default data folder is created.
TEST_F(StartupTest, AConfiguredDatabaseThatIsNotThereIsAFailedConnectionAndNothingIsMade) {
    const fs::path typo = dir_ / "shraed" / "ledgra.db";
    ::setenv("LEDGRA_CONNECTION", ("sqlite:" + typo.string()).c_str(), 1);
    script().answerMsgBox(forms::vbOK);
    ASSERT_TRUE(Main());
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().last().title, "DB Connect Failed");
    EXPECT_EQ(gAppSetting().Permissions()->UserName(), "Guest");
    EXPECT_FALSE(gAppSetting().Permissions()->IsAdministrator());
    EXPECT_FALSE(fs::exists(dir_ / "shraed"));
    EXPECT_FALSE(fs::exists(dir_ / "data"));   // nor at the default location
}

// A file with tables but no Ledgra schema version ends start-up fatally, so Main returns false,
// and the file is left byte for byte as it was.
TEST_F(StartupTest, AnotherProgramsDatabaseIsRefusedWithAClearMessageAndLeftAsItWas) {
    const fs::path other = dir_ / "recipes.db";
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(other.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE Recipes (Name TEXT); INSERT INTO Recipes VALUES ('bread')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        // Closed before Main opens the file, so before holds the finished file and no other
        // connection is left open on it.
        sqlite3_close(raw);
    }
    const std::string before = testsupport::ReadFileText(other);
    ::setenv("LEDGRA_CONNECTION", ("sqlite:" + other.string()).c_str(), 1);
    script().answerMsgBox(forms::vbOK);
    EXPECT_FALSE(Main());
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().last().title, "Fatal Error");
    EXPECT_NE(script().last().prompt.find("is a database of another program (it has tables but no Ledgra schema version)"),
              std::string::npos)
        << script().last().prompt;
    EXPECT_EQ(testsupport::ReadFileText(other), before);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(other.string() + suffix)) << suffix;
}

// The database holds only SOMEONE, so the fixture's login JDOE is unknown. The message names the
// permission setter as the source, and Main returns false with every form closed.
TEST_F(StartupTest, UnknownLoginIsFatalAndClosesEverything) {
    makeDatabaseFor("SOMEONE");
    script().answerMsgBox(forms::vbOK);
    EXPECT_FALSE(Main());
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_EQ(script().last().title, "Fatal Error");
    const std::string& text = script().last().prompt;
    EXPECT_EQ(text.rfind("A Fatal Error has occurred:\r\nUnauthorized use of Ledgra.\r\nProgram will now exit.\r\n\r\n", 0), 0u);
    EXPECT_NE(text.find("ErrNumber: 0x80040000 Source:[clsPermission_Let_UserID]"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(" Desc:Unauthorized use of Ledgra.")) << text;
    EXPECT_TRUE(forms::LoadedForms().empty());
}

// On a server the program never makes the schema itself: a database without it names the
// command that does, and another program's database is left as it is.
TEST_F(StartupTest, AServerDatabaseWithoutTheSchemaIsRefusedNamingTheWayToMakeIt) {
    // Skipped on the embedded backend, where Main creates a missing database itself.
    if (!testsupport::OnPostgres()) GTEST_SKIP() << "the program makes a new embedded database itself";
    struct Case { const char* otherTable; const char* says; };
    const Case cases[] = {
        {nullptr, "holds no Ledgra schema. An administrator creates it with: ledgra-db init --admin LOGIN"},
        {"CREATE TABLE recipes (name text)", "is a database of another program (it has tables but no Ledgra schema version)"},
    };
    // The first case uses the fixture's empty server database; the second makes a new one and adds
    // an unrelated table to it first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        if (c.otherTable) {
            useConnection(testsupport::FreshPostgresEmptyDatabase("startup"));
            postgres::runAdministrative(connection_, c.otherTable);
        }
        script().answerMsgBox(forms::vbOK);
        EXPECT_FALSE(Main());
        ASSERT_EQ(script().asked().size(), 1u);
        EXPECT_EQ(script().last().title, "Fatal Error");
        EXPECT_NE(script().last().prompt.find(c.says), std::string::npos) << script().last().prompt;
        EXPECT_TRUE(forms::LoadedForms().empty());
        // Nothing was made: the database holds what it held.
        EXPECT_EQ(postgres::runAdministrative(connection_, "SELECT string_agg(relname, ',') FROM pg_class AS c JOIN "
                                                           "pg_namespace AS n ON n.oid = c.relnamespace WHERE "
                                                           "n.nspname = 'public'"),
                  std::vector<std::string>{c.otherTable ? "recipes" : ""});
        // Resets the program and the record of message boxes, so the next case's Main starts clean
        // and its box is counted alone.
        EndProgram();
        script().clear();
    }
}

// The six levels a new database ships with, each given to a new user U1 to U6, so a level's mask
// and the rights it grants are checked together.
TEST_F(StartupTest, PermissionTestsFollowTheMask) {
    makeDatabaseFor("JDOE");
    auto e = exec();
    // Every level a new database ships with, its mask and what a user at that level may do.
    struct Case { const char* level; uint32_t mask; Rights rights; };
    const Case cases[] = {
        {"Administrator", 0x4CCCCCCDu, {true, false, false, false, false, false}},
        {"Data Manager", 0x10001u, {false, true, false, false, false, false}},
        {"Data Entry", 0x1001u, {false, false, false, true, false, false}},
        {"Auditor", 0x101u, {false, false, false, false, true, false}},
        {"Manager", 0x11u, {false, false, false, false, false, true}},
        {"Read Only", 0x0u, {false, false, true, false, false, false}},
    };
    auto levels = e->RunSQLReturnRS("SELECT COUNT(*) AS N FROM UserPermissions");
    // The count proves the list is complete: a seventh shipped level would fail here.
    EXPECT_EQ(basic::CLng((*levels)("N")), static_cast<int32_t>(std::size(cases)));
    int users = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto level = e->RunSQLReturnRS("SELECT ID, Permission FROM UserPermissions WHERE Name = '" + std::string(c.level) + "'");
        ASSERT_FALSE(level->isEOF());
        EXPECT_EQ(basic::CLng((*level)("Permission")), static_cast<int32_t>(c.mask));
        // ++users gives U1 for the first case, U2 for the second, and so on, so every login is
        // unique within the database.
        const std::string login = "U" + std::to_string(++users);
        e->ExecSQL("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('" + login + "', 'User', " +
                   basic::CStr((*level)("ID")) + ")");
        expectRights(e, login, c.rights);
    }
    // Has neither a command object nor a login, so it is the default guest: read-only and nothing
    // else.
    clsPermission guest;
    EXPECT_TRUE(guest.IsReadOnly());
    EXPECT_FALSE(guest.IsAdministrator() || guest.IsDataManager() || guest.IsDataEntry() || guest.IsAuditor());
}

// Each mask gets a level of its own and a user MASK101 to MASK111. In every case here,
// administrator means the word equals 0x4CCCCCCD exactly: 0x4CCDCCCD, which adds 0x10000, counts
// only as data manager, and 0xFFFFFFFF is no administrator. Read-only holds just where bit 0x1 is
// clear.
TEST_F(StartupTest, PermissionTestsOnChosenMasks) {
    makeDatabaseFor("JDOE");
    auto e = exec();
    struct Case { uint32_t mask; Rights rights; };
    const Case cases[] = {
        // The administrator's word has none of the single bits but 0x1.
        {0x4CCCCCCDu, {true, false, false, false, false, false}},
        {0x4CCCCCCCu, {false, false, true, false, false, false}},   // one bit less
        {0x4CCCCCCFu, {false, false, false, false, false, false}},  // one bit more
        {0x4CCDCCCDu, {false, true, false, false, false, false}},   // and the data manager's bit
        {0x10001u, {false, true, false, false, false, false}},
        {0x1000u, {false, false, true, true, false, false}},
        {0x100u, {false, false, true, false, true, false}},
        {0x10u, {false, false, true, false, false, true}},
        {0x1u, {false, false, false, false, false, false}},
        {0x0u, {false, false, true, false, false, false}},
        {0xFFFFFFFFu, {false, true, false, true, true, true}},
    };
    // ++id runs before the first use, so the ids are 101 to 111.
    int id = 100;
    for (const Case& c : cases) {
        ++id;
        const std::string login = "MASK" + std::to_string(id);
        e->ExecSQL("INSERT INTO UserPermissions (ID, Name, Permission) VALUES (" + std::to_string(id) + ", 'Level', " +
                   std::to_string(static_cast<int32_t>(c.mask)) + ")");
        e->ExecSQL("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('" + login + "', 'User', " +
                   std::to_string(id) + ")");
        SCOPED_TRACE(login);
        expectRights(e, login, c.rights);
    }
}

// Without setDBExec, both the lookup and the save fail with ObjectVariableNotSet. The lookup adds
// its tag to the error source, while Save leaves the source without any bracketed tag.
TEST_F(StartupTest, UserWithoutCommandObjectFailsWithObjectNotSet) {
    clsPermission p;
    try {
        p.setLoginID("JDOE");
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::err::ObjectVariableNotSet);
        EXPECT_EQ(e.source().rfind("[clsPermission_Let_UserID]", 0), 0u);
    }
    try {
        p.Save();
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::err::ObjectVariableNotSet);
        EXPECT_EQ(e.source().find('['), std::string::npos);   // Save adds no tag
    }
}

// A login is found only through its own Users row. The three names have none, so each throws. The
// quote in O'NEIL is doubled when the query is built, so that login is found. The injection-shaped
// login is looked up as plain text, matches no row, and throws.
TEST_F(StartupTest, LoginsAreLookedUpAsThemselvesAndQuoted) {
    makeDatabaseFor("JDOE");
    auto e = exec();
    for (const char* developer : {"ZQ", "runo", "HVARSTEN"}) {
        clsPermission p;
        p.setDBExec(e);
        EXPECT_THROW(p.setLoginID(developer), basic::Error) << developer;  // no row of its own
    }
    // The quote is doubled here by hand, as the SQL text requires.
    e->ExecSQL("INSERT INTO Users (LoginID, Name, PermissionID) VALUES ('O''NEIL', 'Pat', 6)");
    clsPermission quoted;
    quoted.setDBExec(e);
    EXPECT_NO_THROW(quoted.setLoginID("O'NEIL"));
    EXPECT_EQ(quoted.UserName(), "Pat");
    clsPermission sneaky;
    sneaky.setDBExec(e);
    EXPECT_THROW(sneaky.setLoginID("X' OR '1'='1"), basic::Error);
}

// With an administrator set, setLoginID prepares a new user instead of loading one. The new user
// has ID 0 until Save gives it a row, whose Name defaults to "Guest" and whose Notes stay NULL.
TEST_F(StartupTest, AddingUsersThroughAnAdministrator) {
    makeDatabaseFor("JDOE");
    auto e = exec();
    auto admin = std::make_shared<clsPermission>();
    admin->setDBExec(e);
    admin->setLoginID("JDOE");

    clsPermission fresh;
    fresh.setDBExec(e);
    fresh.setAdministrator(admin);
    fresh.setLoginID("NEWBIE");
    EXPECT_EQ(fresh.ID(), 0);
    fresh.setPermissionID(6);
    fresh.Save();
    EXPECT_GT(fresh.ID(), 0);
    auto rs = e->RunSQLReturnRS("SELECT Name, PermissionID, Notes FROM Users WHERE LoginID = 'NEWBIE'");
    ASSERT_FALSE(rs->isEOF());
    EXPECT_EQ(basic::CStr((*rs)("Name")), "Guest");
    EXPECT_TRUE((*rs)("Notes").isNull());

    // Adding a login that already has a user changes nothing and says so.
    const auto before = e->RunSQLReturnRS("SELECT PermissionID, DateLastUsed FROM Users WHERE LoginID = 'JDOE'");
    clsPermission again;
    again.setDBExec(e);
    again.setAdministrator(admin);
    try {
        // "jdoe" is refused as already used by the row stored for "JDOE", so the check for an
        // existing login ignores case.
        again.setLoginID("jdoe");
        FAIL();
    } catch (const basic::Error& err) {
        EXPECT_EQ(err.number(), clsPermission::ErrUserExists);
        EXPECT_NE(err.description().find("already has a user"), std::string::npos);
    }
    const auto after = e->RunSQLReturnRS("SELECT PermissionID, DateLastUsed FROM Users WHERE LoginID = 'JDOE'");
    EXPECT_EQ((*after)("PermissionID"), (*before)("PermissionID"));
    EXPECT_EQ((*after)("DateLastUsed"), (*before)("DateLastUsed"));

    // An empty name is saved as an empty text, so the user can still sign in.
    clsPermission user;
    // No administrator is set here, so setLoginID loads the existing NEWBIE row rather than
    // preparing a new user.
    user.setDBExec(e);
    user.setLoginID("NEWBIE");
    user.setUserName("");
    user.Save();
    clsPermission next;
    next.setDBExec(e);
    EXPECT_NO_THROW(next.setLoginID("NEWBIE"));
    auto notes = e->RunSQLReturnRS("SELECT Name, Notes FROM Users WHERE LoginID = 'NEWBIE'");
    // Name and Notes are stored as empty texts, not as NULL.
    EXPECT_EQ((*notes)("Name"), Variant(std::string()));
    EXPECT_EQ((*notes)("Notes"), Variant(std::string()));
}

// KPXDistroID reads the stored setting on every call, so values saved after the object was made
// are seen. A value that is not a number, such as "abc", reads as 0.
TEST_F(StartupTest, SettingsObject) {
    clsAppSetting s;
    EXPECT_EQ(s.ExcelVersion(), "16.0");
    EXPECT_EQ(s.RegistryRoot(), "SOFTWARE\\ZEV\\LedgraTest");
    const std::pair<int, const char*> modes[] = {{0, "Harrow - TEST DB"}, {1, "Production"}, {-1, "ZEV Development"},
                                                 {2, "Error: Unknown Database"}};
    for (const auto& [mode, label] : modes) {
        // Mode 2 falls outside the known modes and gives the error label instead.
        s.setDBMode(mode);
        EXPECT_EQ(s.DBModeString(), label);
    }
    EXPECT_EQ(s.KPXDistroID(), 0);
    os::SaveSetting("ZEV", "LedgraTest", "KPXDistroID", "12");
    EXPECT_EQ(s.KPXDistroID(), 12);
    os::SaveSetting("ZEV", "LedgraTest", "KPXDistroID", "abc");
    EXPECT_EQ(s.KPXDistroID(), 0);
    s.setTamberDistroID(7);
    // The setter writes straight to the shared settings store under the same section name.
    EXPECT_EQ(os::GetSetting("ZEV", "LedgraTest", "TamberDistroID", ""), "7");
    EXPECT_EQ(s.TamberDistroID(), 7);
    // Writes into the fixture's empty machine-settings folder, so the key has to be created first.
    EXPECT_NO_THROW(s.SaveDBMode(0));  // the value is not there; the key is made
    EXPECT_EQ(s.Connection(), connection_);
    EXPECT_FALSE(s.InstallDir().empty());
}

// An explicitly named templates folder is used when it exists. A named folder that is missing
// gives an empty value and a message box instead. With no name set, the "templates" folder beside
// the install folder is used.
TEST_F(StartupTest, TheTemplatesFolderIsTheProgramFoldersOrTheUserIsToldItIsMissing) {
    clsAppSetting s;
    const char* given = std::getenv("LEDGRA_TEMPLATES_DIR");
    // The caller's value is kept, so it can be put back at the end of the test.
    const std::optional<std::string> saved = given ? std::optional<std::string>(given) : std::nullopt;
    // A folder named elsewhere (the tests' own) is taken when it is there.
    ::setenv("LEDGRA_TEMPLATES_DIR", dir_.c_str(), 1);
    EXPECT_EQ(s.TemplateDir(), Variant(dir_.string()));
    ::setenv("LEDGRA_TEMPLATES_DIR", (dir_ / "gone").c_str(), 1);
    // The missing folder is reported in a modal box, so its answer is queued first.
    script().answerMsgBox(forms::vbOK);
    EXPECT_TRUE(s.TemplateDir().isEmpty());
    EXPECT_EQ(script().last().prompt,
              "Cannot find the Templates folder.  Please edit the Install Directory in the Advanced Settings form.");
    // Otherwise the "templates" folder in the program's folder, when there is one.
    ::unsetenv("LEDGRA_TEMPLATES_DIR");
    // Whether this folder exists depends on where the program is installed, so both outcomes are
    // accepted.
    const fs::path beside = fs::path(s.InstallDir()) / "templates";
    if (fs::is_directory(beside)) {
        EXPECT_EQ(s.TemplateDir(), Variant(beside.string()));
    } else {
        script().answerMsgBox(forms::vbOK);
        EXPECT_TRUE(s.TemplateDir().isEmpty());
    }
    // When nothing was set before the test, the variable stays unset, as it already is after the
    // unsetenv above.
    if (saved) ::setenv("LEDGRA_TEMPLATES_DIR", saved->c_str(), 1);
}

// The region letters are case-sensitive: "d" gives an empty key, just as an unknown letter such as
// "X" gives an empty name.
TEST_F(StartupTest, RegionTypeHelpers) {
    EXPECT_EQ(RegionTypeImageKey("D"), "LetterD");
    EXPECT_EQ(RegionTypeImageKey("B"), "LetterB");
    EXPECT_EQ(RegionTypeImageKey("d"), "");
    EXPECT_EQ(RegionTypeKeyName("R"), "RETAIL");
    EXPECT_EQ(RegionTypeKeyName("X"), "");
    EXPECT_EQ(MinimumValidDate(), basic::Date::fromParts(2003, 1, 1));
    // The fixture's " jdoe " comes back trimmed and in upper case.
    EXPECT_EQ(GetLoginName(), "JDOE");
}

TEST_F(StartupTest, AboutBoxShowsVersionAndSaysSystemInfoIsUnavailable) {
    forms::SetAppTitle("Ledgra");
    // Not deleted here: after OK the test expects no frmAbout to be found any more.
    auto* about = new frmAbout();
    about->Load();
    EXPECT_EQ(about->caption(), "About Ledgra");
    EXPECT_EQ(about->windowType(), Qt::Dialog);
    EXPECT_EQ(about->minimumSize(), about->maximumSize());   // a fixed border: the user cannot resize it
    // 5730 twips is at least 5730 / 1440, about 3.98 inches, whatever the screen's pixel density.
    EXPECT_GE(about->width(), forms::TwipsToPixels(5730));
    EXPECT_FALSE(about->controlBox());
    EXPECT_EQ(about->lblTitle->text().toStdString(), "Ledgra");
    EXPECT_EQ(about->lblDescription->text().toStdString(),
              "Track Rebates and Sales Allowances for Retailers, Builders, Distributors, and Kestrins participants.");
    EXPECT_EQ(about->lblWho.size(), 3u);
    EXPECT_EQ(about->lblVersion->text().toStdString(), "Version " + FrameWork::GetVersionString());
    testsupport::SaveScreenshot(about, "frmAbout");
    // Queued before the click, because the system-information button answers with a modal box.
    script().answerMsgBox(forms::vbOK);
    click(about->cmdSysInfo);
    EXPECT_EQ(script().last().prompt, "System Information Is Unavailable At This Time");
    click(about->cmdOK);
    // Lets the pending close run before checking that no About box is found.
    testsupport::ProcessEvents();
    EXPECT_EQ(forms::Find<frmAbout>(), nullptr);
}

// Main sets up the global database gateway on the fixture's connection. EndProgram removes it
// again, after which gDB() throws ObjectVariableNotSet instead of returning a gateway.
TEST_F(StartupTest, TheGatewayStartUpMakesIsTheProgramGateway) {
    ASSERT_TRUE(Main());
    // The records that write through the shared command layer reach the gateway start-up made.
    EXPECT_EQ(gDB().Connection(), connection_);
    EndProgram();
    EXPECT_EQ(testsupport::errorNumber([] { gDB(); }), basic::err::ObjectVariableNotSet);
}
