// The retailer editor's commands that open other windows or run a job: which region each acts
// on, what it checks first, the commands that wait for other areas, the associated lists, the
// copy of all retailers' accruals and programs into a new period, and About.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "RetailerFixture.h"
#include "shell/fMain.h"
#include "areas/customers/fRetailEdit.h"
#include "areas/customers/fRetailRetirement.h"
#include "areas/customers/fRetailVolume.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Date.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "ui/fMsgDisplay.h"

using namespace customertest;

namespace {
// What the windows of other areas were asked to open, while a test stands in for them.
struct OpenedWindows {
    // Each call as text, e.g. "payments 4", in the order the editor made them.
    std::vector<std::string> calls;
    bool relationsSaved = true;
    // Puts a recording function into each hook of fRetailEdit::Linked(), through which the editor
    // opens the windows of other areas.
    OpenedWindows() {
        auto& linked = fRetailEdit::Linked();
        // Makes a recorder that writes the given word followed by the region's ID, for the hooks
        // that receive a region.
        auto region = [this](const char* what) {
            return [this, what](const std::shared_ptr<clsRetailerRegion>& r) {
                calls.push_back(std::string(what) + " " + std::to_string(r->RetailerRegionID()));
            };
        };
        linked.payments = region("payments");
        linked.rebateWizard = region("wizard");
        linked.rebatePrograms = [this](int32_t defaultID, int32_t id, const std::string& name) {
            calls.push_back("programs " + std::to_string(defaultID) + " " + std::to_string(id) + " '" + name + "'");
        };
        linked.distributorRelations = [this](const std::shared_ptr<clsRetailerRegion>& r) {
            calls.push_back("distributors " + std::to_string(r->RetailerRegionID()));
            return relationsSaved;
        };
        linked.address = [this](const std::string& code, int32_t id, const std::string& name) {
            calls.push_back("address " + code + " " + std::to_string(id) + " '" + name + "'");
        };
        linked.accrualPlans = [this](const std::string& code, int32_t id, const std::string& name) {
            calls.push_back("accruals " + code + " " + std::to_string(id) + " '" + name + "'");
        };
    }
    // Clears every hook, since each one captures this object and must not be called after it is
    // gone.
    ~OpenedWindows() { fRetailEdit::Linked() = {}; }
};
}  // namespace

class RetailCommandsTest : public RetailerTest {};

TEST_F(RetailCommandsTest, CommandsOfAreasNotBuiltYetWait) {
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP4");
    // Each command of an area not built yet is disabled and carries the same tooltip.
    for (QAction* item : {w.mnuEditPayment, w.mnuToolsRebateCalc, w.mnuToolTieredRebatesAdd, w.mnuToolTieredRebatesAssign,
                          w.mnuToolsAccrualsEdit, w.mnuEditAccrual, w.tbar->button("EditAddress"),
                          w.tbar->button("EditRebateProgram"), w.tbar->button("EditAccrual")}) {
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
        EXPECT_EQ(item->toolTip().toStdString(), "This area is not available yet.");
    }
    EXPECT_FALSE(w.cmdDistroRetail->isEnabled());   // also once a region is shown
    EXPECT_EQ(w.cmdDistroRetail->toolTip().toStdString(), "This area is not available yet.");
    // Those that work now.
    for (QAction* item : {w.mnuEditRetire, w.mnuToolsCopyAccruals, w.mnuToolsCopyPrograms, w.tbar->button("Percent")})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_EQ(w.tbar->button("New")->toolTip().toStdString(), "Create New Store");
}

TEST_F(RetailCommandsTest, EachCommandActsOnItsRegion) {
    OpenedWindows opened;
    auto& w = openEditor();
    // Nothing shown yet: the commands that need a region say so; Assign opens every program.
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    w.mnuToolTieredRebatesAdd->trigger();
    w.mnuToolsAccrualsEdit->trigger();
    w.mnuToolsRebateCalc->trigger();
    w.mnuToolTieredRebatesAssign->trigger();
    w.tbar_ButtonClick("EditAddress");   // does nothing
    EXPECT_EQ(script().asked()[0].title, "Select Retailer");
    EXPECT_EQ(script().asked()[1].title, "Select Retailer");
    EXPECT_EQ(script().asked()[2].title, "Rebate Calc");

    // A store: payments, distributors, programs, accruals and the address act on the store; the
    // rebate wizard on its top-level retailer.
    clickNode(w.tvRetailers, "TVP4");
    w.mnuEditPayment->trigger();
    w.mnuToolsRebateCalc->trigger();
    w.mnuToolTieredRebatesAdd->trigger();
    w.mnuToolTieredRebatesAssign->trigger();
    w.tbar_ButtonClick("EditRebateProgram");
    w.tbar_ButtonClick("EditAddress");
    w.tbar_ButtonClick("EditAccrual");
    click(w.cmdDistroRetail);
    // With no region shown, Assign opens every program as "programs 0 0". With the store shown,
    // Add and the program button pass 4, 4 and the store's name, Assign passes only the default 4,
    // and the wizard gets 1, the store's top-level retailer.
    EXPECT_EQ(opened.calls, (std::vector<std::string>{"programs 0 0 ''", "payments 4", "wizard 1", "programs 4 4 'Boston'",
                                                      "programs 4 0 ''", "programs 4 4 'Boston'", "address R 4 'Boston'",
                                                      "accruals R 4 'Boston'", "distributors 4"}));

    // Relations wait for a saved region; the list is read again only after OK.
    script().clear();
    opened.calls.clear();
    // Editing the name leaves the region unsaved, so the relations command refuses.
    w.txtRetailer[0]->setText("Boston Main");
    script().answerMsgBox(forms::vbOK);
    click(w.cmdDistroRetail);
    EXPECT_EQ(script().last().prompt, "Please save the current Retailer before editing relationships.");
    EXPECT_EQ(script().last().title, "Save Retailer");
    EXPECT_TRUE(opened.calls.empty());
    w.SaveRecord();
    // A relation added straight to the database appears only when the list is read again.
    run("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (16, 4)");
    opened.relationsSaved = false;
    click(w.cmdDistroRetail);
    EXPECT_EQ(w.grdDistroRetail->Rows(), 2);   // cancelled: not read again
    opened.relationsSaved = true;
    click(w.cmdDistroRetail);
    // Read again after a saved dialog: one more distributor row appears.
    EXPECT_EQ(w.grdDistroRetail->Rows(), 3);
}

TEST_F(RetailCommandsTest, RetireActsOnTheTopLevelRetailerAndSalesVolumeOnTheRegion) {
    auto& w = openEditor();
    // Node TVP5 is region 5, whose top-level retailer is region 1, so Retire gets 1 and Sales
    // Volume gets 5.
    clickNode(w.tvRetailers, "TVP5");
    // The handler is queued before the command so that it runs once the modal window opens.
    whenModal([](QWidget* modal) {
        auto* retire = static_cast<fRetailRetirement*>(modal);
        EXPECT_EQ(retire->RetailerRegionID(), 1);
        click(retire->OKButton);
    });
    w.mnuEditRetire->trigger();
    whenModal([](QWidget* modal) {
        auto* volume = static_cast<fRetailVolume*>(modal);
        EXPECT_EQ(volume->RetailerRegionID(), 5);
        click(volume->OKButton);
    });
    w.mnuEditVolume_Click();
    testsupport::ProcessEvents();
    EXPECT_EQ(forms::Find<fRetailRetirement>(), nullptr);   // unloaded after use

    // After a delete no node is selected: Retire says so.
    script().answerMsgBox(forms::vbYes);
    w.DeleteRecord();
    // One OK each answers the messages from Retire and Sales Volume.
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    w.mnuEditRetire->trigger();
    EXPECT_EQ(script().last().prompt, "Please select a Retailer first.");
    EXPECT_EQ(script().last().title, "Retire");
    w.mnuEditVolume_Click();
    EXPECT_EQ(script().last().title, "Retail Volume");
}

TEST_F(RetailCommandsTest, AssociatedListsShowTheDistributorsAndEachBuilderOnce) {
    // Harbor Homes reaches Acme through two distributors; Summit through one.
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID) VALUES (21, 1, 11)");
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID) VALUES (21, 1, 16)");
    run("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, DistributorRegionID) VALUES (24, 1, 16)");
    auto& w = openEditor();
    clickNode(w.tvRetailers, "TVP1");
    // Row 0 is the header, and column 0 holds the distributor's region ID, as row 2 shows.
    EXPECT_EQ(w.grdDistroRetail->TextMatrix(0, 1), "Distributors");
    EXPECT_EQ(w.grdDistroRetail->TextMatrix(1, 1), "Ajax Wholesale");
    EXPECT_EQ(w.grdDistroRetail->TextMatrix(2, 1), "Bolt Distribution - Toledo, OH");
    EXPECT_EQ(w.grdDistroRetail->TextMatrix(2, 0), "16");
    // Builder 21 is linked twice but listed once: the header plus two builders.
    EXPECT_EQ(w.grdBuilderRetail->Rows(), 3);
    EXPECT_EQ(w.grdBuilderRetail->TextMatrix(1, 1), "Harbor Homes, GA");
    EXPECT_EQ(w.grdBuilderRetail->TextMatrix(2, 1), "Summit Builders, CO");
    // Another distributor row: still the region's whole builder list.
    w.grdDistroRetail->setRow(2);
    EXPECT_EQ(w.grdBuilderRetail->Rows(), 3);
    // Neither list takes typing.
    w.grdDistroRetail->Select(1, 1);
    EXPECT_EQ(w.grdDistroRetail->FillSelection("x"), 0);
}

TEST_F(RetailCommandsTest, CopyToANewPeriodTakesThePeriodsAsTypedAndCountsTheCopies) {
    // The clock is fixed in 2009, so the dialog suggests 2009 and 2010.
    basic::Date::setClock([] { return basic::Date::fromParts(2009, 3, 2, 9, 0, 0); });
    run("INSERT INTO AccrualHeaders (Description, RegionID, RegionTypeCode, TimePeriod) VALUES ('Acme 2009', 1, 'R', '2009')");
    run("INSERT INTO AccrualHeaders (Description, RegionID, RegionTypeCode, TimePeriod) VALUES ('Cedar 2009', 9, 'R', '2009')");
    auto& w = openEditor();
    // Queues a handler for the period dialog. It checks the labels and suggested periods, types
    // the given periods and closes with OK or Cancel.
    auto periods = [](const std::string& from, const std::string& to, bool ok) {
        whenModal([from, to, ok](QWidget* modal) {
            auto* dialog = static_cast<fMsgDisplay*>(modal);
            EXPECT_EQ(dialog->caption(), "Input Time Periods");
            EXPECT_EQ(dialog->Label1[0]->text().toStdString(), "Copy from Existing Time Period");
            EXPECT_EQ(dialog->Label1[1]->text().toStdString(), "Copy to New Time Period");
            EXPECT_EQ(dialog->Text1[0]->Text(), "2009");   // this year and the next
            EXPECT_EQ(dialog->Text1[1]->Text(), "2010");
            dialog->Text1[0]->setText(from);
            dialog->Text1[1]->setText(to);
            click(ok ? dialog->OKButton : dialog->CancelButton);
        });
    };
    periods("2009", "2010", false);   // cancelled: nothing asked, nothing copied
    w.mnuToolsCopyAccruals->trigger();
    EXPECT_TRUE(script().asked().empty());
    // The periods go as typed; the database copies nothing a period already holds, and
    // nothing of a period that is no year.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"2009", "2009"}, {"", "2010"}, {"2O09", "2010"}}) {
        SCOPED_TRACE(from + " to " + to);
        // Each of these (the same period, an empty one, one with a letter O) leads to a count of 0
        // and no new rows. The two OKs answer the confirmation and the count message.
        periods(from, to, true);
        script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
        w.mnuToolsCopyAccruals->trigger();
        EXPECT_EQ(script().last().prompt, "Created 0 accruals.");
        EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualHeaders"), 2);
    }
    periods("2009", "2010", true);
    // Cancel at the confirmation stops the copy before anything is written.
    script().answerMsgBox(forms::vbCancel);
    w.mnuToolsCopyAccruals->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualHeaders"), 2);
    periods("2009", "2010", true);
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    w.mnuToolsCopyAccruals->trigger();
    const auto& asked = script().asked();
    EXPECT_EQ(asked[asked.size() - 2].prompt,
              "This will copy all of the active accruals for the 2009 time period to the new 2010 time period thereby "
              "adding hundreds of new accruals to the database.  Are you sure that you want to continue?");
    EXPECT_EQ(asked[asked.size() - 2].style, forms::vbCritical | forms::vbOKCancel);
    EXPECT_EQ(script().last().prompt, "Created 1 accruals.");   // the inactive retailer's plan stays
    // Region 1's 2009 accrual now has one 2010 copy.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualHeaders WHERE TimePeriod = '2010' AND RegionID = 1"), 1);
    // The boxes take no more than the four characters a period holds: "20100" is typed as 2010,
    // which holds the copy already.
    periods("2009", "20100", true);
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    w.mnuToolsCopyAccruals->trigger();
    EXPECT_EQ(script().last().prompt, "Created 0 accruals.");
    // Still three rows: the two from the fixture and the one copy.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AccrualHeaders"), 3);

    periods("2009", "2010", true);
    script().answerMsgBox(forms::vbOK).answerMsgBox(forms::vbOK);
    // Copying programs uses the same dialog and the same confirmation, with its own wording.
    w.mnuToolsCopyPrograms->trigger();
    EXPECT_EQ(script().asked()[script().asked().size() - 2].prompt,
              "This will copy all of the active Rebate Programs for the 2009 time period to the new 2010 time period "
              "thereby adding hundreds of new Rebate Programs to the database.  Are you sure that you want to continue?");
    EXPECT_EQ(script().last().prompt, "Created 0 Rebate Programs.");
    basic::Date::setClock(nullptr);
}

TEST_F(RetailCommandsTest, AboutShowsTheAboutBox) {
    auto& w = openEditor();
    whenModal([](QWidget* modal) {
        // The About box is found by its object name and closed with its OK button.
        EXPECT_EQ(modal->objectName().toStdString(), "frmAbout");
        click(static_cast<frmAbout*>(modal)->cmdOK);
    });
    w.mnuHelpAbout->trigger();
}

namespace {
// Notes every window shown while it lives and hides it at once, so a modal one returns.
class ShownWindows : public QObject {
public:
    // Sees every event in the application while this object lives.
    ShownWindows() { QApplication::instance()->installEventFilter(this); }
    ~ShownWindows() override { QApplication::instance()->removeEventFilter(this); }
    std::vector<std::string> names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only top-level windows count, and menus are left out.
        if (event->type() == QEvent::Show && widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) {
            names.push_back(widget->objectName().toStdString());
            // Hidden on the next pass of the event loop, so a modal window's loop ends and the
            // command returns.
            QTimer::singleShot(0, widget, [widget] { widget->hide(); });
        }
        // Returning false lets the show go ahead.
        return false;
    }
};
}  // namespace

TEST_F(RetailCommandsTest, AUserWhoMayNotWriteReachingAWritingCommandChangesNothing) {
    // Every command that writes, or opens a window that writes, called with its menu entry,
    // button or toolbar button hidden: nothing is asked, opened or written.
    struct Command { const char* name; std::function<void(fRetailEdit&)> run; bool reshapes; };
    const Command commands[] = {
        {"Save", [](fRetailEdit& w) { w.txtRetailer[0]->setText("Renamed"); w.tbar_ButtonClick("Save"); }, false},
        {"New", [](fRetailEdit& w) { w.tbar_ButtonClick("New"); }, true},
        {"Create New Retailer", [](fRetailEdit& w) { w.mnuFileNewRetailer_Click(); }, true},
        {"Delete Record", [](fRetailEdit& w) { w.mnuFileDelete_Click(); }, true},
        {"Paste Retailer to Parent", [](fRetailEdit& w) {
             // Copies the selected division, selects node TVP7, pastes, then returns to node TVP2.
             w.mnuToolsCopyRetailer_Click();
             clickNode(w.tvRetailers, "TVP7");
             w.mnuToolsPasteRetailer_Click();
             clickNode(w.tvRetailers, "TVP2");
         }, false},
        {"Retire Retailer", [](fRetailEdit& w) { w.mnuEditRetire_Click(); }, false},
        {"Copy Accruals", [](fRetailEdit& w) { w.mnuToolsCopyAccruals_Click(); }, true},
        {"Copy Rebate Programs", [](fRetailEdit& w) { w.mnuToolsCopyPrograms_Click(); }, true},
        {"Import Retailers", [](fRetailEdit& w) { w.mnuToolsImport_Click(); }, true},
        {"Payments", [](fRetailEdit& w) { w.mnuEditPayment_Click(); }, false},
        {"Calculate Rebate", [](fRetailEdit& w) { w.mnuToolsRebateCalc_Click(); }, true},
        {"Edit Distributors", [](fRetailEdit& w) { w.cmdDistroRetail_Click(); }, true},
        {"Edit Address", [](fRetailEdit& w) { w.tbar_ButtonClick("EditAddress"); }, false},
    };
    struct Case { const char* who; int32_t mask; };
    // A data-entry user keeps what is there: only the commands that reshape are refused.
    for (const Case& c : {Case{"read-only", kReadOnly}, Case{"auditor", kAuditor}, Case{"data entry", kDataEntry}}) {
        // Every window is closed and the user signed in again for each role, so the editor opens
        // with that role's permissions.
        closeAll();
        signIn(c.mask);
        OpenedWindows linked;
        auto& w = openEditor();
        clickNode(w.tvRetailers, "TVP2");   // a division: regions may be made below it
        for (const Command& command : commands) {
            if (c.mask == kDataEntry && !command.reshapes) continue;
            SCOPED_TRACE(std::string(c.who) + ": " + command.name);
            // Watches the windows shown during this one command only.
            ShownWindows shown;
            command.run(w);
            testsupport::ProcessEvents();
            EXPECT_TRUE(script().asked().empty());
            // The first shown window's name is printed only when the check fails, that is, when a
            // window was shown.
            EXPECT_TRUE(shown.names.empty()) << shown.names.front();
            EXPECT_TRUE(linked.calls.empty());
            // Still nine regions, region 2's name unchanged and no retirement row.
            EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion"), 9);
            EXPECT_EQ(text("SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = 2"), "Acme East");
            // The query yields region 2's parent ID, which must still be 1.
            EXPECT_EQ(count("SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 2"), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRetire"), 0);
            // Cleared so that the next command's check sees only its own prompts.
            script().clear();
        }
    }
}
