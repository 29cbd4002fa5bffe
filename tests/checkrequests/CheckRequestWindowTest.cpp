// The check-request window driven as its users would, on a fresh fixture database: opening,
// Process Selected under each set of rights, the ticks, the payee defaults, the lower grids,
// "Add New", refused writes, the approval workbook, the voucher file and the vendor window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CheckRequestsFixture.h"
#include "app/Areas.h"
#include "areas/checkrequests/CheckRequestRules.h"
#include "areas/checkrequests/VoucherSend.h"
#include "areas/checkrequests/cfrmCheckRequest.h"
#include "areas/checkrequests/clsCheckRequestApprovalReport.h"
#include "areas/checkrequests/fCheckRequest.h"
#include "areas/checkrequests/fCheckRequestVendorsMaint.h"
#include "data/clsDB.h"
#include "platform/basic/Date.h"
#include "platform/controls/grid/Grid.h"
#include "platform/controls/grid/GridParts.h"
#include "platform/forms/Dialogs.h"
#include "platform/workbook/Workbook.h"
#include "shell/fMain.h"
#include "support/Screenshot.h"
#include "support/Soffice.h"
#include "platform/controls/ListBox.h"
#include "ui/fMsgDisplay.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;
using namespace checkrequesttest;
using namespace checkrequests;

class CheckRequestWindowTest : public CheckRequestsTest {
protected:
    // Clicks the centre of a data cell of a shown grid.
    static void clickCell(controls::Grid& g, long r, long c) {
        // Qt delivers mouse events to the view's viewport. The cell rectangle is given in the
        // grid's own coordinates, so its centre is mapped into the viewport before the click.
        QWidget* viewport = g.view()->viewport();
        const QRect rect = g.CellRect(r, c);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, viewport->mapFrom(&g, rect.center()));
    }
    std::string path(const std::string& name) const { return (folder() / name).string(); }
    static std::string fileText(const std::string& p) {
        // Binary mode keeps every byte as written, with no newline translation. The size checks
        // below, such as 700 bytes per voucher record, then count exactly what the program wrote.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every request's ID in the grid, in order.
    static std::vector<std::string> listed(fCheckRequest& w) {
        std::vector<std::string> ids;
        auto& g = *w.grdCheckRequests;
        // Starts after the fixed heading rows, so only data rows are listed. It reads the
        // kRequestID column as text.
        for (long r = g.FixedRows(); r < g.Rows(); ++r) ids.push_back(g.TextMatrix(r, kRequestID));
        return ids;
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> t;
        // script() is not const, so const is cast away here only to read its log of asked dialogs.
        // The titles come back in the order the dialogs were shown.
        for (const auto& a : const_cast<CheckRequestWindowTest*>(this)->script().asked()) t.push_back(a.title);
        return t;
    }
};

TEST_F(CheckRequestWindowTest, TheMainPanelButtonOpensWindowsThatCreateNewRequestsOnce) {
    signIn(kAdministrator);
    RegisterAreas();
    auto& panel = forms::Default<fMain>();
    panel.Load();
    ASSERT_TRUE(panel.cmdCheckRequest->isEnabled());
    // Two clicks give two windows. The request and detail counts are read again after every window
    // is unloaded, to show that closing adds or removes no requests.
    click(panel.cmdCheckRequest);
    click(panel.cmdCheckRequest);
    std::vector<fCheckRequest*> windows;
    // Finds the windows among all top-level widgets by their dynamic type, counting only the
    // visible ones.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = dynamic_cast<fCheckRequest*>(top); w && w->isVisible()) windows.push_back(w);
    ASSERT_EQ(windows.size(), 2u);   // a further window for each click
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsDetail"), 3);
    auto& w = *windows[0];
    EXPECT_EQ(w.windowTitle().toStdString(), "Check Request Management");
    EXPECT_EQ(listed(w), (std::vector<std::string>{"1", "2", "3"}));
    auto& g = *w.grdCheckRequests;
    // Row 0 is the heading row; rows 1 to 3 hold requests 1 to 3 in the order listed above.
    EXPECT_EQ(g.TextMatrix(0, kPayee), "Payee");
    EXPECT_EQ(g.TextMatrix(1, kName), "Boston, MA #12");
    EXPECT_EQ(g.TextMatrix(3, kName), "Harbor Homes North, GA");
    // ValueMatrix gives the cell's numeric value, 250.5 for request 2, rather than its display
    // text.
    EXPECT_EQ(g.ValueMatrix(2, kAmount), 250.5);
    for (auto* window : windows) window->Unload();
    forms::UnloadDefault<fMain>();
    testsupport::ProcessEvents();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests"), 3);
}

// Process Selected as a table: the rights, what request 1 starts with, the answers given; the
// flags it ends with, the dialogs shown, and the files written.
TEST_F(CheckRequestWindowTest, ProcessSelectedAppliesTheTickedStepsUnderThePersonsRights) {
    // The columns passed to flags(), whose result is their values comma-joined in this order. Each
    // case's flags string lines up with these ten names; for example, "1,1,0,0,1,0,0,0,0,0" means
    // printed, approved for payment and submitted, with every tick cleared.
    const std::string kFlags = "StatusPrinted,StatusApprovedForPayment,StatusCancelled,StatusBackToProcessing,"
                               "SubmittedToAccountingForPayment,ActionPrint,ActionApprove,ActionCancel,"
                               "ActionBackToProcessing,ActionSendForPayment";
    // An answer: a message box's button, or a save dialog's path ("" cancels).
    struct Answer {
        int box = 0;
        const char* file = nullptr;
    };
    // Answers are queued in the order the dialogs will ask for them. A file answer with an empty
    // path stands for a save dialog that was cancelled.
    const Answer yes{forms::vbYes}, no{forms::vbNo}, ok{forms::vbOK}, book{0, "approval.xlsx"},
        voucher{0, "vouchers.asc"}, cancel{0, ""};
    struct Case {
        const char* what;
        int32_t mask;
        std::set<std::string> rights;
        bool ready;                   // vendor, pay method and ledger codes set (not yet approved)
        std::string ticks;            // SQL SET list for request 1
        std::vector<Answer> answers;  // in the order asked
        std::vector<std::string> asked;   // titles of the dialogs shown
        std::string flags;            // request 1's flags afterwards (kFlags)
        bool workbook, file;          // files written
    } cases[] = {
        {"both rights: print, approve and send (approved outside)", kAdministrator, {"Approve", "SendForPayment"}, true,
         "ActionPrint = 1, ActionApprove = 1, ActionSendForPayment = 1, StatusApproved = 1, StatusApprovedForPayment = 0",
         {yes, book, yes, yes, voucher, ok},
         {"Verify Print", "Save Report", "Verify Print", "Verify Payment", "Check Request File", "File Created"},
         "1,1,0,0,1,0,0,0,0,0", true, true},
        {"approved in the window only: not sent, named", kAdministrator, {"Approve", "SendForPayment"}, true,
         "ActionApprove = 1, ActionSendForPayment = 1, StatusApproved = 0, StatusApprovedForPayment = 0", {yes, ok},
         {"Verify Print", "Requests Not Sent"}, "0,1,0,0,0,0,0,0,0,1", false, false},
        {"no right: others' cancel and back ticks stay, print declined", kAdministrator, {}, false,
         "ActionPrint = 1, ActionCancel = 1, ActionBackToProcessing = 1", {no}, {"Verify Print"},
         "0,0,0,0,0,1,0,1,1,0", false, false},
        {"approve right: cancel confirmed", kDataEntry, {"Approve"}, false, "ActionCancel = 1", {yes}, {"Verify Print"},
         "0,0,1,0,0,0,0,0,0,0", false, false},
        {"back to processing ends unticked and unset", kAdministrator, {"Approve"}, false,
         "ActionBackToProcessing = 1", {}, {}, "0,0,0,0,0,0,0,0,0,0", false, false},
        {"print saved nowhere: not marked printed", kAdministrator, {}, false, "ActionPrint = 1", {yes, cancel, ok},
         {"Verify Print", "Save Report", "Cancelled Operation"}, "0,0,0,0,0,1,0,0,0,0", false, false},
        {"send dialog cancelled: nothing marked sent", kAdministrator, {"SendForPayment"}, true,
         "ActionSendForPayment = 1, StatusApproved = 1, StatusApprovedForPayment = 1", {yes, cancel},
         {"Verify Payment", "Check Request File"}, "0,1,0,0,0,0,0,0,0,1", false, false},
        {"send right only: approve tick left alone", kAdministrator, {"SendForPayment"}, true,
         "ActionApprove = 1, StatusApproved = 0, StatusApprovedForPayment = 0", {}, {}, "0,0,0,0,0,0,1,0,0,0", false,
         false},
    };
    gateway->CheckRequestGetNew();
    // Each case runs against request 1 after the same reset. Afterwards it compares the dialog
    // titles, the leftover answers, the ten flags and which files exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets every status, tick, pay method, payee and sender field on all requests. Without
        // this, one case's marks would carry into the next, since all cases share the same rows.
        run("UPDATE CheckRequests SET CheckRequestVendorsID = NULL, PayByEFTOrJEOrCheck = NULL, StatusApproved = 0, "
            "StatusApprovedForPayment = 0, StatusCancelled = 0, StatusBackToProcessing = 0, StatusPrinted = 0, "
            "SubmittedToAccountingForPayment = 0, ActionSendForPayment = 0, ActionBackToProcessing = 0, "
            "ActionApprove = 0, ActionCancel = 0, ActionPrint = 0, PrintedUserName = NULL, "
            "SubmittedToAccountingUserName = NULL, SubmittedToAccountingDate = NULL");
        // makeReady runs before the case's SET list, so the list can override what it set, e.g.
        // StatusApproved = 0 in the second case.
        if (c.ready) makeReady(1);
        run("UPDATE CheckRequests SET " + c.ticks + " WHERE CheckRequestsID = 1");
        // The window opens only after the database is prepared, so its grid reads the case's
        // ticks.
        auto controller = open(c.mask, c.rights);
        auto& w = *controller->Window();
        // Clears anything logged while opening, so only the dialogs of Process Selected are
        // compared.
        script().clear();
        for (const Answer& a : c.answers) {
            // A file answer is placed in the test folder. An empty name is passed on as an empty
            // path, meaning a cancelled save dialog.
            if (a.file) script().answerSaveFile(*a.file ? path(a.file) : std::string());
            else script().answerMsgBox(a.box);
        }
        click(w.cmdProcessSelected);
        EXPECT_EQ(titles(), c.asked);
        // Every queued answer must be used: a leftover one means a dialog the case expected was
        // never shown.
        EXPECT_EQ(script().unanswered(), 0u);
        EXPECT_EQ(flags(1, kFlags), c.flags);
        EXPECT_EQ(fs::exists(path("approval.xlsx")), c.workbook);
        EXPECT_EQ(fs::exists(path("vouchers.asc")), c.file);
        if (c.workbook) {
            EXPECT_EQ(text("SELECT PrintedUserName FROM CheckRequests WHERE CheckRequestsID = 1"), "PAT");
        }
        if (c.file) {
            // One sent request gives exactly one fixed-width record of 700 bytes.
            EXPECT_EQ(fileText(path("vouchers.asc")).size(), 700u);
            EXPECT_EQ(text("SELECT SubmittedToAccountingUserName FROM CheckRequests WHERE CheckRequestsID = 1"), "PAT");
            EXPECT_EQ(listed(w), (std::vector<std::string>{"2", "3"}));   // the sent request leaves the list
        }
        // The other requests, unticked, are untouched.
        EXPECT_EQ(flags(2, kFlags), "0,0,0,0,0,0,0,0,0,0");
        // Releases the window and drops the fixture's handle as well, so nothing from this case is
        // open when the next case opens its own window.
        controller->Release();
        this->controller.reset();
        // Removes the outputs, so the next case's existence checks start with no files.
        fs::remove(path("approval.xlsx"));
        fs::remove(path("vouchers.asc"));
    }
}

TEST_F(CheckRequestWindowTest, AReadOnlyUserSeesEverythingAndChangesNothing) {
    for (int32_t mask : {kReadOnly, kAuditor}) {
        // Both masks are given every right by name, yet the mask alone must keep the person from
        // changing anything.
        auto c = open(mask, {"Approve", "SendForPayment"});
        auto& w = *c->Window();
        EXPECT_FALSE(w.cmdProcessSelected->isEnabled());
        EXPECT_FALSE(w.cmdAddJE->isEnabled());
        for (auto* g : {w.grdCheckRequests, w.grdCheckRequestsDetail, w.grdCheckRequestsJE})
            EXPECT_EQ(g->Editable(), controls::geNone);
        EXPECT_FALSE(w.grdCheckRequests->ColHidden(kSend));   // sees every column of their rights
        run("UPDATE CheckRequests SET ActionCancel = 1");
        // Calls the handlers directly, past the disabled buttons, to show the handlers refuse by
        // themselves. ActionCancel is set on every request first, so a handler that acted would
        // leave a cancelled request behind.
        c->cmdProcessSelected_Click();   // reached anyway: does nothing
        c->cmdAddJE_Click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE StatusCancelled = 1"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsJournalEntryDetail"), 0);
        EXPECT_TRUE(script().asked().empty());
        c->Release();
        controller.reset();
    }
}

TEST_F(CheckRequestWindowTest, TickingABoxClearsItsOppositesAndRowOnesPrintBoxTogglesAll) {
    auto c = open(kAdministrator, {"Approve", "SendForPayment"});
    auto& g = *c->Window()->grdCheckRequests;
    // Ticks Send and Approve on request 2 in the database, then opens a new window so its grid
    // shows those ticks.
    run("UPDATE CheckRequests SET ActionSendForPayment = 1, ActionApprove = 1 WHERE CheckRequestsID = 2");
    c->Release();
    controller.reset();
    c = open(kAdministrator, {"Approve", "SendForPayment"});
    auto& h = *c->Window()->grdCheckRequests;
    (void)g;
    const long row = rowOf(*c->Window(), 2);
    // Cancel is an opposite of Send and Approve, so ticking it clears both: "1,0,0,0".
    clickCell(h, row, kCancel);
    EXPECT_EQ(flags(2, "ActionCancel,ActionSendForPayment,ActionApprove,ActionBackToProcessing"), "1,0,0,0");
    // Send clears Cancel. Approve was already cleared by the previous click, so the result is
    // "0,1,0,0".
    clickCell(h, row, kSend);
    EXPECT_EQ(flags(2, "ActionCancel,ActionSendForPayment,ActionApprove,ActionBackToProcessing"), "0,1,0,0");
    // Unticking clears nothing else, since TicksCleared gives an empty list for an untick.
    clickCell(h, row, kSend);   // clearing changes nothing else
    EXPECT_EQ(flags(2, "ActionCancel,ActionSendForPayment,ActionApprove,ActionBackToProcessing"), "0,0,0,0");
    // Row 1's print box: every listed request, then none; another row's only its own.
    clickCell(h, 1, kPrint);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE ActionPrint = 1"), 3);
    clickCell(h, 1, kPrint);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE ActionPrint = 1"), 0);
    clickCell(h, 3, kPrint);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE ActionPrint = 1"), 1);
    EXPECT_EQ(flags(3, "ActionPrint"), "1");
    // The read-only columns refuse an edit.
    h.Select(2, kAmount);
    h.EditCell();
    EXPECT_FALSE(h.IsEditing());
}

TEST_F(CheckRequestWindowTest, LowerGridsFollowTheCurrentRowAndAddNewActsOnTheRequestShown) {
    auto c = open(kAdministrator, {"Approve"});
    auto& w = *c->Window();
    // Adds a detail line to request 2 after opening. The lower grid only shows it once row 2
    // becomes current.
    run("INSERT INTO CheckRequestsDetail (CheckRequestsID, Amount) VALUES (2, 10)");
    EXPECT_EQ(c->CurrentRequest(), 1);
    // Two rows: the heading row and the single line of request 1.
    EXPECT_EQ(w.grdCheckRequestsDetail->Rows(), 2);
    EXPECT_EQ(w.grdCheckRequestsDetail->TextMatrix(0, 1), "GL Business Unit");
    EXPECT_TRUE(w.grdCheckRequestsDetail->ColHidden(6));
    EXPECT_TRUE(w.grdCheckRequestsJE->ColHidden(6));
    EXPECT_FALSE(w.grdCheckRequestsJE->ColHidden(8));
    // By keyboard: the lines of the row reached are shown.
    w.grdCheckRequests->Select(1, kNotes);
    w.grdCheckRequests->setFocus();
    QTest::keyClick(w.grdCheckRequests->view(), Qt::Key_Down);
    EXPECT_EQ(w.grdCheckRequests->Row(), 2);
    EXPECT_EQ(c->CurrentRequest(), 2);
    // Three rows: the heading, request 2's existing line of 250.5, and the line inserted above.
    EXPECT_EQ(w.grdCheckRequestsDetail->Rows(), 3);
    // Both clicks add to request 2, the request now shown. Each added line has a zero debit and
    // USD, and the JE grid shows the request ID in column 8.
    click(w.cmdAddJE);
    click(w.cmdAddJE);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsJournalEntryDetail WHERE CheckRequestsID = 2 AND "
                    "JournalEntryDebitAmount = 0 AND CurrencyTypeID = 'USD'"),
              2);
    EXPECT_EQ(w.grdCheckRequestsJE->Rows(), 3);
    EXPECT_EQ(w.grdCheckRequestsJE->TextMatrix(1, 8), "2");
    // A product chosen stores its code and shows its description.
    w.grdCheckRequestsDetail->setCellValue(1, 3, basic::Variant("12"));
    EXPECT_EQ(text("SELECT GLAccountProduct FROM CheckRequestsDetail WHERE CheckRequestsID = 2 AND Amount = 250.5"), "12");
    EXPECT_EQ(w.grdCheckRequestsDetail->DisplayText(1, 3), "Joists");
}

TEST_F(CheckRequestWindowTest, WithoutRequestsTheLowerGridsShowHeadingsAndAddNewAddsNothing) {
    // With both payment tables emptied, the window lists no requests: only the heading row remains
    // and CurrentRequest is 0.
    run("DELETE FROM RetailerRegionPayment");
    run("DELETE FROM BuilderRegionPayment");
    auto c = open(kAdministrator, {"Approve", "SendForPayment"});
    auto& w = *c->Window();
    EXPECT_EQ(w.grdCheckRequests->Rows(), 1);
    EXPECT_EQ(c->CurrentRequest(), 0);
    EXPECT_EQ(w.grdCheckRequestsDetail->TextMatrix(0, 0), "Amount");
    EXPECT_EQ(w.grdCheckRequestsJE->TextMatrix(0, 5), "Currency");
    // With no request shown, "Add New" inserts no journal line.
    click(w.cmdAddJE);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsJournalEntryDetail"), 0);
    // Nothing listed: the list is "0", no question is asked.
    click(w.cmdProcessSelected);
    EXPECT_TRUE(script().asked().empty());
}

TEST_F(CheckRequestWindowTest, ChoosingAPayeeSetsThePayMethodAndTheShownLinesCurrency) {
    auto c = open(kAdministrator, {"Approve"});
    auto& w = *c->Window();
    auto& g = *w.grdCheckRequests;
    const long row = rowOf(w, 1);
    g.Select(row, kPayee);
    EXPECT_EQ(c->CurrentRequest(), 1);
    g.EditCell();
    ASSERT_TRUE(g.IsEditing());
    // Typing vendor ID 1 and finishing the edit stores the payee, then applies its defaults. The
    // pay method becomes EFT and request 1's lines become CAN, while request 2's lines keep USD.
    g.setEditText("1");
    EXPECT_TRUE(g.FinishEditing());
    EXPECT_EQ(text("SELECT CheckRequestVendorsID FROM CheckRequests WHERE CheckRequestsID = 1"), "1");
    EXPECT_EQ(text("SELECT PayByEFTOrJEOrCheck FROM CheckRequests WHERE CheckRequestsID = 1"), "EFT");
    EXPECT_EQ(text("SELECT CurrencyTypeID FROM CheckRequestsDetail WHERE CheckRequestsID = 1"), "CAN");
    EXPECT_EQ(text("SELECT CurrencyTypeID FROM CheckRequestsDetail WHERE CheckRequestsID = 2"), "USD");
    // The cell shows the vendor's name, not the stored ID.
    EXPECT_EQ(g.DisplayText(row, kPayee), "Acme Payee");
    // A vendor gone meanwhile changes nothing else.
    run("DELETE FROM CheckRequestsVendors WHERE CheckRequestVendorsID = 2");
    g.Select(row, kPayee);
    g.EditCell();
    // Vendor 2 no longer exists, so no defaults are found, and the pay method and currency keep
    // vendor 1's values.
    g.setEditText("2");
    g.FinishEditing();
    EXPECT_EQ(text("SELECT PayByEFTOrJEOrCheck FROM CheckRequests WHERE CheckRequestsID = 1"), "EFT");
    EXPECT_EQ(text("SELECT CurrencyTypeID FROM CheckRequestsDetail WHERE CheckRequestsID = 1"), "CAN");
}

TEST_F(CheckRequestWindowTest, APayeeWhoseDefaultsCannotAllBeStoredLeavesTheRequestAsItWas) {
    auto c = open(kAdministrator, {"Approve"});
    auto& w = *c->Window();
    auto& g = *w.grdCheckRequests;
    const long row = rowOf(w, 1);
    const std::string method = text("SELECT PayByEFTOrJEOrCheck FROM CheckRequests WHERE CheckRequestsID = 1");
    const std::string payee = text("SELECT CheckRequestVendorsID FROM CheckRequests WHERE CheckRequestsID = 1");
    // Request 1 must not already pay by EFT; otherwise an unchanged pay method would not show that
    // the write was undone.
    ASSERT_NE(method, "EFT");
    // The database refuses the lines' new currency, after the pay method was written. A
    // trigger is no statement of the program's own dialect: it goes to the file directly.
    const std::string connection = gDB().DBExec()->ConnectString();
    ASSERT_EQ(connection.rfind("sqlite:", 0), 0u) << connection;
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(connection.substr(7).c_str(), &file), SQLITE_OK);
    // RAISE(ABORT) fails any update that sets a line's currency to CAN. Vendor 1's defaults
    // therefore fail halfway: the pay method is written first, then the currency write is refused.
    EXPECT_EQ(sqlite3_exec(file, "CREATE TRIGGER NoCAN BEFORE UPDATE ON CheckRequestsDetail WHEN NEW.CurrencyTypeID = 'CAN' "
                                 "BEGIN SELECT RAISE(ABORT, 'no CAN lines'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closes this second connection before the window writes, leaving only the program's own
    // connection on the file.
    sqlite3_close(file);
    // One OK is queued for the error box the refused write shows. The prompt must carry SQLite's
    // own message text.
    script().answerMsgBox(forms::vbOK);
    g.Select(row, kPayee);
    g.EditCell();
    g.setEditText("1");
    g.FinishEditing();
    ASSERT_EQ(script().asked().size(), 1u);
    EXPECT_NE(script().asked().front().prompt.find("no CAN lines"), std::string::npos) << script().asked().front().prompt;
    // Pay method, payee and currency are all as before, so the payee and its defaults are undone
    // together, not just the failing step.
    EXPECT_EQ(text("SELECT PayByEFTOrJEOrCheck FROM CheckRequests WHERE CheckRequestsID = 1"), method);
    EXPECT_EQ(text("SELECT CheckRequestVendorsID FROM CheckRequests WHERE CheckRequestsID = 1"), payee);
    EXPECT_EQ(text("SELECT CurrencyTypeID FROM CheckRequestsDetail WHERE CheckRequestsID = 1"), "USD");
    // The grids show what is stored, and a later edit of the row is not refused as changed meanwhile.
    const long again = rowOf(w, 1);
    // text() reads a NULL column as "NULL", while the grid shows such a value as an empty cell.
    EXPECT_EQ(g.TextMatrix(again, kPayMethod), method == "NULL" ? "" : method);
    EXPECT_EQ(w.grdCheckRequestsDetail->TextMatrix(1, 5), "USD");
    // A further edit of the same row succeeds. This shows the grid's copy of the row was brought
    // back in line with what is stored after the undo.
    g.Select(again, kPayMethod);
    g.EditCell();
    g.setEditText("JE");
    EXPECT_TRUE(g.FinishEditing());
    EXPECT_EQ(text("SELECT PayByEFTOrJEOrCheck FROM CheckRequests WHERE CheckRequestsID = 1"), "JE");
}

TEST_F(CheckRequestWindowTest, AnEditOfARowChangedMeanwhileIsRefusedAndKeptInEachGrid) {
    auto c = open(kAdministrator, {"Approve"});
    auto& w = *c->Window();
    // Adds a journal line so the JE grid has a row 1 to edit.
    click(w.cmdAddJE);
    // Shows the vendor window so its grid can be tested alongside the three grids of the request
    // window.
    auto& vendors = forms::Default<fCheckRequestVendorsMaint>();
    vendors.Show();
    struct Case {
        controls::Grid* grid;
        long col;
        std::string change;   // another person's change
    } cases[] = {
        {w.grdCheckRequests, kNotes, "UPDATE CheckRequests SET PaymentNote = 'Theirs'"},
        {w.grdCheckRequestsDetail, 4, "UPDATE CheckRequestsDetail SET GLAffiliate = 'Theirs'"},
        {w.grdCheckRequestsJE, 0, "UPDATE CheckRequestsJournalEntryDetail SET JournalEntryDebitAmount = 7"},
        {vendors.grdCheckRequestVendorEdit, 0, "UPDATE CheckRequestsVendors SET VendorName = 'Theirs'"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        // The other person's statement changes every row of its table, so row 1 of the grid no
        // longer matches what is stored.
        run(k.change);
        auto& g = *k.grid;
        g.Select(1, k.col);
        g.EditCell();
        ASSERT_TRUE(g.IsEditing());
        g.setEditText("99");
        script().answerMsgBox(forms::vbOK);
        // The write of the changed row is refused with the grid's message. The editor stays open
        // with the typed "99", so nothing typed is lost; FinishEditing(true) then abandons it
        // before the next case.
        EXPECT_FALSE(g.FinishEditing());
        EXPECT_EQ(script().last().prompt,
                  "Row cannot be located for updating. Some values may have been changed since it was last read.");
        EXPECT_TRUE(g.IsEditing());
        EXPECT_EQ(g.EditText(), "99");
        g.FinishEditing(true);
    }
    vendors.Unload();
}

// The voucher file through the window: the file the send step writes holds the lines of the
// ticked ready requests; a cancelled dialog and a failing write leave no file and mark nothing.
TEST_F(CheckRequestWindowTest, TheSendStepWritesTheVoucherFileAndMarksOnlyWhatItCarries) {
    // Fixes the clock, so the date field written in the file is known in advance, as checked
    // below.
    basic::Date::setClock([] { return basic::Date::fromParts(2026, 3, 5, 9, 0, 0); });
    gateway->CheckRequestGetNew();
    for (int id : {1, 2, 3}) makeReady(id, id == 3 ? 2 : 1);
    run("UPDATE CheckRequests SET ActionSendForPayment = 1");
    // Request 2 has a Canadian line: left out, named, not marked sent.
    run("UPDATE CheckRequestsDetail SET CurrencyTypeID = 'CAN' WHERE CheckRequestsID = 2");
    struct Case {
        const char* what;
        std::string answer;        // the save dialog's answer
        bool written;
        std::vector<std::string> titles;
    };
    const std::string good = path("out/vouchers.asc");
    fs::create_directories(path("out"));
    // A directory at the chosen name makes the write fail after the overwrite question.
    fs::create_directories(path("out/taken.asc"));   // a folder where the file should go
    // The cases run in order against one window. The cancelled and failed runs must mark nothing,
    // so the written run still finds both ready requests ticked.
    const Case cases[] = {
        {"cancelled", "", false, {"Verify Payment", "Check Request File"}},
        {"cannot write", path("out/taken.asc"), false,
         {"Verify Payment", "Check Request File", "Confirm Save As", "File Not Written"}},
        {"written", good, true, {"Verify Payment", "Check Request File", "File Created", "Requests Not Sent"}},
    };
    auto c = open(kAdministrator, {"SendForPayment"});
    auto& w = *c->Window();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        script().clear();
        script().answerMsgBox(forms::vbYes).answerSaveFile(k.answer);
        // Answers after the first two dialogs: Yes to the overwrite confirmation and OK to every
        // other message.
        for (size_t i = 2; i < k.titles.size(); ++i)
            script().answerMsgBox(k.titles[i] == "Confirm Save As" ? forms::vbYes : forms::vbOK);
        click(w.cmdProcessSelected);
        EXPECT_EQ(titles(), k.titles);
        EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE SubmittedToAccountingForPayment = 1"), k.written ? 2 : 0);
        EXPECT_EQ(fs::exists(good), k.written);
        // Never a partial or temporary file beside the chosen name.
        size_t files = 0;
        // Counts only regular files in the folder, so the taken.asc directory is not counted. A
        // count of one means the chosen file alone, with no partial or temporary file left beside
        // it.
        for (const auto& e : fs::directory_iterator(path("out"))) files += e.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, k.written ? 1u : 0u);
    }
    EXPECT_EQ(script().asked().back().prompt,
              "These check requests were not sent and stay ready for a later run:\r\nRequest 2: a line is in CAN, not USD.");
    const std::string file = fileText(good);
    // Two 700-byte records, one for each request sent.
    ASSERT_EQ(file.size(), 2u * 700);
    // The builder payment's request first (it has no retailer payment), then request 1.
    EXPECT_EQ(file.substr(0, 37), "1234500000001" "3               " "03052026");
    EXPECT_EQ(file.substr(37, 10), "00000789  ");
    EXPECT_EQ(file.substr(700, 29), "1234500000002" "1               ");
    EXPECT_EQ(file.substr(700 + 37, 10), "00000456  ");
    // Request 2 keeps its Send tick and is not marked submitted. It is the only request still
    // listed, because 1 and 3 left the list.
    EXPECT_EQ(flags(2, "SubmittedToAccountingForPayment,ActionSendForPayment"), "0,1");
    EXPECT_EQ(listed(w), (std::vector<std::string>{"2"}));
}

// A Send tick on a request that is not ready is named with its reason, never passed over.
TEST_F(CheckRequestWindowTest, ATickedRequestNotReadyIsNamedWithItsReason) {
    const struct Case {
        const char* what;
        const char* change;   // a statement that leaves the ready request 1 not ready
        const char* reason;
    } cases[] = {
        {"approved outside the program: no", "UPDATE CheckRequests SET StatusApproved = 0",
         "not approved outside this window (StatusApproved)"},
        {"approved for payment: no", "UPDATE CheckRequests SET StatusApprovedForPayment = 0",
         "not approved for payment in this window (\"Approved\")"},
        {"paid by journal entry", "UPDATE CheckRequests SET PayByEFTOrJEOrCheck = 'JE'", "paid by JE, not by EFT or Check"},
        {"no pay method", "UPDATE CheckRequests SET PayByEFTOrJEOrCheck = NULL", "no pay method"},
        {"no payee", "UPDATE CheckRequests SET CheckRequestVendorsID = NULL", "no payee"},
        {"a payee that is gone", "UPDATE CheckRequests SET CheckRequestVendorsID = 99", "no payee"},
        {"no payment lines", "DELETE FROM CheckRequestsDetail WHERE CheckRequestsID = 1", "no payment lines"},
    };
    gateway->CheckRequestGetNew();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds request 1 as ready, with one USD line of 100 and a Send tick. One
        // statement then removes a single condition.
        run("DELETE FROM CheckRequestsDetail WHERE CheckRequestsID = 1");
        run("INSERT INTO CheckRequestsDetail (CheckRequestsID, Amount, CurrencyTypeID) VALUES (1, 100, 'USD')");
        makeReady(1);
        run("UPDATE CheckRequests SET ActionSendForPayment = 1 WHERE CheckRequestsID = 1");
        // Appends the request 1 filter only when the statement has none, so a DELETE that already
        // names request 1 is left as is.
        run(std::string(c.change) + (std::string(c.change).find("WHERE") == std::string::npos ? " WHERE CheckRequestsID = 1" : ""));
        auto controller = open(kAdministrator, {"Approve", "SendForPayment"});
        script().clear();
        script().answerMsgBox(forms::vbOK);
        click(controller->Window()->cmdProcessSelected);
        // Only the "Requests Not Sent" dialog appears: no sending question is asked when no ticked
        // request is ready.
        EXPECT_EQ(titles(), (std::vector<std::string>{"Requests Not Sent"}));
        EXPECT_EQ(script().asked().back().prompt,
                  std::string("These check requests are ticked for sending but not ready, and were not sent:\r\nRequest 1: ") +
                      c.reason + ".");
        EXPECT_EQ(flags(1, "SubmittedToAccountingForPayment,ActionSendForPayment"), "0,1");   // the tick stays
        controller->Release();
        this->controller.reset();
    }
}

// The file carries the requests the database holds ticked when it is written: a tick cleared
// by another user since the grid was filled sends nothing.
TEST_F(CheckRequestWindowTest, TheSendTakesTheTicksTheDatabaseHoldsNow) {
    gateway->CheckRequestGetNew();
    for (int id : {1, 3}) makeReady(id);
    run("UPDATE CheckRequests SET ActionSendForPayment = 1 WHERE CheckRequestsID IN (1, 3)");
    auto c = open(kAdministrator, {"SendForPayment"});
    // Clears request 1's tick after the window has read it, so the grid still shows it ticked.
    run("UPDATE CheckRequests SET ActionSendForPayment = 0 WHERE CheckRequestsID = 1");   // another user
    script().clear();
    script().answerMsgBox(forms::vbYes).answerSaveFile(path("vouchers.asc")).answerMsgBox(forms::vbOK);
    click(c->Window()->cmdProcessSelected);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Verify Payment", "Check Request File", "File Created"}));
    const std::string file = fileText(path("vouchers.asc"));
    // One record only, whose ID field, at offsets 13 to 28, holds request 3.
    ASSERT_EQ(file.size(), 700u);
    EXPECT_EQ(file.substr(13, 16), "3               ");
    // Request 1 is neither sent nor ticked. Request 3 is sent and its tick cleared.
    EXPECT_EQ(flags(1, "SubmittedToAccountingForPayment,ActionSendForPayment"), "0,0");
    EXPECT_EQ(flags(3, "SubmittedToAccountingForPayment,ActionSendForPayment"), "1,0");
}

// The voucher writer checks the person's rights itself, whoever calls it.
TEST_F(CheckRequestWindowTest, OnlyAPersonWhoMaySendWritesAVoucherFile) {
    const struct Case {
        const char* what;
        int32_t mask;
        std::set<std::string> rights;
        bool writes;
    } cases[] = {
        {"read only", kReadOnly, {"Approve", "SendForPayment"}, false},
        {"auditor", kAuditor, {"Approve", "SendForPayment"}, false},
        {"data entry without the send right", kDataEntry, {"Approve"}, false},
        {"data entry with it", kDataEntry, {"SendForPayment"}, true},
    };
    gateway->CheckRequestGetNew();
    makeReady(1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Resets request 1 to unsent and ticked before each case, because a case that writes marks
        // it sent.
        run("UPDATE CheckRequests SET ActionSendForPayment = 1, SubmittedToAccountingForPayment = 0, "
            "SubmittedToAccountingDate = NULL WHERE CheckRequestsID = 1");
        auto c = open(k.mask, k.rights);
        script().clear();
        script().answerSaveFile(path("vouchers.asc")).answerMsgBox(forms::vbOK);
        // Calls the writer directly, bypassing the button and its question. It returns the IDs it
        // marked sent: only request 1, since requests 2 and 3 are neither ready nor ticked.
        const std::vector<int32_t> sent = c->VoucherInterfaceFileWrite("1,2,3");
        EXPECT_EQ(sent, k.writes ? std::vector<int32_t>(1, 1) : std::vector<int32_t>());
        const std::vector<std::string> asked{"Check Request File", "File Created"};
        EXPECT_EQ(titles(), k.writes ? asked : std::vector<std::string>());
        EXPECT_EQ(fs::exists(path("vouchers.asc")), k.writes);
        EXPECT_EQ(flags(1, "SubmittedToAccountingForPayment"), k.writes ? "1" : "0");
        fs::remove(path("vouchers.asc"));
        c->Release();
        controller.reset();
    }
}

// A send killed after it marked its requests left its complete file beside the chosen name: the
// next opening puts it in place and says so.
TEST_F(CheckRequestWindowTest, OpeningSettlesWhatAKilledSendLeft) {
    gateway->CheckRequestGetNew();
    makeReady(1);
    const std::string file = path("vouchers.asc");
    // Recreates what a killed send leaves: a VoucherFiles row with State 1, request 1 marked sent
    // under file 7, and the finished content at the work path. After opening, State must read 2.
    run("INSERT INTO VoucherFiles (VoucherFileID, FilePath, State) VALUES (7, '" + file + "', 1)");
    run("UPDATE CheckRequests SET SubmittedToAccountingForPayment = 1, SubmittedToAccountingDate = '2026-03-05', "
        "VoucherFileID = 7 WHERE CheckRequestsID = 1");
    // The side file that VoucherWorkPath gives for file 7. Its content must end up at the chosen
    // name, and the side file must be gone.
    std::ofstream(VoucherWorkPath(file, 7), std::ios::binary) << "the complete file";
    script().answerMsgBox(forms::vbOK);
    // The leftover is settled while the window opens, shown as one "Voucher File" message answered
    // by the queued OK.
    auto c = open(kAdministrator, {"Approve", "SendForPayment"});
    EXPECT_EQ(titles(), (std::vector<std::string>{"Voucher File"}));
    EXPECT_EQ(script().asked().back().prompt,
              "The voucher file " + file + " of an interrupted run is now complete: its 1 check request(s) are marked as sent.");
    EXPECT_EQ(fileText(file), "the complete file");
    EXPECT_FALSE(fs::exists(VoucherWorkPath(file, 7)));
    EXPECT_EQ(count("SELECT State FROM VoucherFiles WHERE VoucherFileID = 7"), 2);
    // Request 1, now counted as sent, is not listed.
    EXPECT_EQ(listed(*c->Window()), (std::vector<std::string>{"2", "3"}));
}

TEST_F(CheckRequestWindowTest, TheApprovalWorkbookCarriesTheDateOfTheRunAndEmptyPeriodCells) {
    auto c = open(kAdministrator, {});
    auto& w = *c->Window();
    const std::string book = path("approval.xlsx");
    script().answerSaveFile(book);
    clsCheckRequestApprovalReport report;
    // CreateReport returns the path it saved to, taken from the queued save answer.
    EXPECT_EQ(report.CreateReport(LEDGRA_TEMPLATES_BUILT, &w), book);
    EXPECT_FALSE(report.HasErrors());
    workbook::Application app;
    auto saved = app.Workbooks().Open(book);
    auto sheet = saved->Worksheets("Check Request Approval");
    const basic::Variant printed = sheet->Range("DatePrinted").Value();
    // DatePrinted holds today's date with no time part and the mm/dd/yyyy format. DateRange and
    // the cell to its right are both empty.
    EXPECT_EQ(basic::CDate(printed), basic::Date::today());
    EXPECT_EQ(basic::CDate(printed).timePart(), 0.0);
    EXPECT_EQ(sheet->Range("DatePrinted").NumberFormat(), "mm/dd/yyyy");
    const workbook::Range range = sheet->Range("DateRange");
    EXPECT_EQ(basic::CStr(range.Value()), "");
    EXPECT_EQ(basic::CStr(range.Offset(0, 1).Value()), "");
    saved->Close(false);
    // LibreOffice reads the saved form and finds the same date.
    // A missing template: no file, nothing on screen, one message in the list.
    clsCheckRequestApprovalReport missing;
    // A template path that does not exist gives an empty path and exactly one error, which starts
    // with the critical-error text.
    EXPECT_EQ(missing.CreateReport(path("nowhere"), &w), "");
    EXPECT_EQ(missing.ErrorCount(), 1);
    EXPECT_EQ(missing.ErrorMessages()[0].rfind("Critical Error while Creating Report: [", 0), 0u);

    // LibreOffice reads the saved form: the date shown in its format, the period empty.
    LEDGRA_SOFFICE_OR_SKIP(soffice);
    const auto dir = testsupport::FreshTestFolder("check-request-approval-soffice");
    // A fresh profile folder and headless flags let soffice convert the workbook to CSV in its own
    // setting. Its output is discarded, and only the exit status is checked.
    const std::string command = testsupport::SofficeLimits() + soffice + " -env:UserInstallation=file://" +
                                (dir / "profile").string() + " --headless --norestore --convert-to csv --outdir " +
                                dir.string() + " " + book + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string csv = fileText((dir / "approval.csv").string());
    const basic::Date today = basic::Date::today();
    char date[16];
    // Builds today's date in mm/dd/yyyy form, as the cell's format shows it, to find it after
    // "Printed:" in the CSV.
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", today.month(), today.day(), today.year());
    EXPECT_NE(csv.find("Printed:," + std::string(date)), std::string::npos) << csv;
    EXPECT_NE(csv.find("Period:,,"), std::string::npos) << csv;
}

TEST_F(CheckRequestWindowTest, TheVendorWindowEditsAddsAndCallsBackAWindowStillOpen) {
    auto c = open(kAdministrator, {"Approve"});
    auto& w = *c->Window();
    click(w.cmdVendorEdit);
    auto* vendors = forms::Find<fCheckRequestVendorsMaint>();
    ASSERT_NE(vendors, nullptr);
    EXPECT_EQ(vendors->windowTitle().toStdString(), "Form1");
    auto& g = *vendors->grdCheckRequestVendorEdit;
    EXPECT_EQ(g.Rows(), 3);   // the two active vendors
    EXPECT_EQ(g.TextMatrix(0, 6), "QRV PayeeID");
    EXPECT_TRUE(g.ColHidden(12));
    // Column 11 is boolean. The hidden column 12 holds the vendor's ID, as the check on the new
    // row below shows.
    EXPECT_EQ(g.ColDataType(11), basic::vbBoolean);
    // Pay Type stores the chosen text; a new vendor is added ready to edit.
    g.setCellValue(1, 10, basic::Variant("EFT"));
    g.setCellValue(1, 0, basic::Variant("Acme Renamed"));
    EXPECT_EQ(text("SELECT DefaultPaymentMethod FROM CheckRequestsVendors WHERE CheckRequestVendorsID = 1"), "EFT");
    // The new vendor is active, USD, Check and unnamed. The grid gains a row, opens an editor on
    // its column 0, and holds the new ID in column 12.
    click(vendors->cmdAddNewVendor);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsVendors WHERE Active = 1 AND DefaultCurrency = 'USD' AND "
                    "DefaultPaymentMethod = 'Check' AND VendorName IS NULL"),
              1);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_TRUE(g.IsEditing());
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.TextMatrix(g.Row(), 12),
              text("SELECT CheckRequestVendorsID FROM CheckRequestsVendors WHERE VendorName IS NULL"));
    // Abandons the open edit of the new row before the window closes.
    g.FinishEditing(true);
    // Closing rebuilds the payee list of the window still open.
    vendors->Unload();
    // Unloading the vendor window rebuilds the payee list of the request window, so the renamed
    // vendor now appears there.
    EXPECT_NE(w.grdCheckRequests->ColComboList(kPayee).find("Acme Renamed"), std::string::npos);
    testsupport::ProcessEvents();

    // Once that window has closed, closing the vendor window calls nobody back.
    click(w.cmdVendorEdit);
    vendors = forms::Find<fCheckRequestVendorsMaint>();
    ASSERT_NE(vendors, nullptr);
    // The weak_ptr watches the controller. After Release and dropping every handle it must expire,
    // showing nothing else keeps the controller alive; the vendor window's later unload then has
    // no one to call back.
    std::weak_ptr<cfrmCheckRequest> gone = controller;
    controller->Release();
    controller.reset();
    c.reset();
    testsupport::ProcessEvents();
    EXPECT_TRUE(gone.expired());
    vendors->Unload();   // no error, no fatal report
    EXPECT_TRUE(script().asked().empty());
}

// A vendor another user changed or deleted since the window read it: the edit of its row is
// refused with the grid's message, nothing is stored, and the window stays open.
TEST_F(CheckRequestWindowTest, AVendorAnotherUserChangedOrDeletedRefusesTheEdit) {
    auto c = open(kAdministrator, {"Approve"});
    click(c->Window()->cmdVendorEdit);
    auto* vendors = forms::Find<fCheckRequestVendorsMaint>();
    ASSERT_NE(vendors, nullptr);
    auto& g = *vendors->grdCheckRequestVendorEdit;
    ASSERT_EQ(g.Rows(), 3);
    struct Case {
        const char* what;
        const char* otherUser;
        long row, col;
        const char* typed;   // nothing: the tick is clicked
        const char* stored;  // what the database keeps
    };
    const Case cases[] = {
        {"name changed", "UPDATE CheckRequestsVendors SET VendorName = 'Theirs' WHERE CheckRequestVendorsID = 1", 1, 0,
         "Mine", "SELECT VendorName FROM CheckRequestsVendors WHERE CheckRequestVendorsID = 1"},
        {"pay type changed", "UPDATE CheckRequestsVendors SET DefaultPaymentMethod = 'JE' WHERE CheckRequestVendorsID = 1",
         1, 10, "Check", "SELECT DefaultPaymentMethod FROM CheckRequestsVendors WHERE CheckRequestVendorsID = 1"},
        {"row deleted", "DELETE FROM CheckRequestsVendors WHERE CheckRequestVendorsID = 2", 2, 11, nullptr,
         "SELECT COUNT(*) FROM CheckRequestsVendors WHERE CheckRequestVendorsID = 2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Reads the stored value before and after the other user's change. After the refused edit,
        // the database must still hold theirs.
        const std::string before = text(k.stored);
        run(k.otherUser);
        const std::string theirs = text(k.stored);
        script().answerMsgBox(forms::vbOK);
        g.Select(k.row, k.col);
        g.EditCell();
        // In the tick case no text is typed: the refusal and its message follow from EditCell
        // alone.
        if (k.typed) {
            ASSERT_TRUE(g.IsEditing());
            g.setEditText(k.typed);
            EXPECT_FALSE(g.FinishEditing());
        }
        EXPECT_EQ(script().last().title, "Data Error");
        EXPECT_EQ(script().last().prompt.rfind("Row cannot be located for updating.", 0), 0u);
        EXPECT_EQ(text(k.stored), theirs);
        g.FinishEditing(true);
        EXPECT_TRUE(vendors->isLoaded());
    }
    // The window goes on: a column nobody else changed takes an edit.
    g.Select(1, 1);
    g.EditCell();
    g.setEditText("9 Pine St");
    EXPECT_TRUE(g.FinishEditing()) << script().last().prompt;
    EXPECT_EQ(text("SELECT StreetAddressLine1 FROM CheckRequestsVendors WHERE CheckRequestVendorsID = 1"), "9 Pine St");
    vendors->Unload();
}

TEST_F(CheckRequestWindowTest, AReadOnlyUserCannotEditOrAddVendors) {
    // The read-only mask wins even though the Approve right is given.
    auto c = open(kReadOnly, {"Approve"});
    click(c->Window()->cmdVendorEdit);
    auto* vendors = forms::Find<fCheckRequestVendorsMaint>();
    ASSERT_NE(vendors, nullptr);
    EXPECT_FALSE(vendors->cmdAddNewVendor->isEnabled());
    EXPECT_EQ(vendors->grdCheckRequestVendorEdit->Editable(), controls::geNone);
    // Calls the handler directly, past the disabled button; the vendor count stays at 3.
    vendors->cmdAddNewVendor_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequestsVendors"), 3);
    vendors->Unload();
}

TEST_F(CheckRequestWindowTest, Pictures) {
    run("UPDATE CheckRequests SET PaymentNote = 'Q1 rebate'");
    gateway->CheckRequestGetNew();
    makeReady(1);
    // Gives request 1 a note, a print tick and a journal line, so the pictures show filled cells
    // in every grid.
    run("UPDATE CheckRequests SET PaymentNote = 'Q1 rebate', ActionPrint = 1 WHERE CheckRequestsID = 1");
    run("INSERT INTO CheckRequestsJournalEntryDetail (CheckRequestsID, JournalEntryDebitAmount, GLAccountBusinessUnit, "
        "CurrencyTypeID, Deleted) VALUES (1, 25, '12345', 'USD', 0)");
    auto c = open(kAdministrator, {"Approve", "SendForPayment"});
    testsupport::ExpectCaptionsFit(c->Window());
    testsupport::SaveScreenshot(c->Window(), "fCheckRequest_both_rights");
    c->Release();
    controller.reset();
    c = open(kDataEntry, {});
    testsupport::ExpectCaptionsFit(c->Window());
    testsupport::SaveScreenshot(c->Window(), "fCheckRequest_no_rights");
    click(c->Window()->cmdVendorEdit);
    auto* vendors = forms::Find<fCheckRequestVendorsMaint>();
    ASSERT_NE(vendors, nullptr);
    testsupport::ExpectCaptionsFit(vendors);
    testsupport::SaveScreenshot(vendors, "fCheckRequestVendorsMaint");
    vendors->Unload();
}

// A workbook that could not be made: its errors are shown in the message window and the
// requests are not marked printed.
TEST_F(CheckRequestWindowTest, APrintRunThatFailsShowsItsErrorsAndMarksNothing) {
    fs::create_directories(path("no-templates"));
    // Points the template folder at an empty directory, so the approval workbook cannot be made.
    setenv("LEDGRA_TEMPLATES_DIR", path("no-templates").c_str(), 1);
    gateway->CheckRequestGetNew();
    run("UPDATE CheckRequests SET ActionPrint = 1 WHERE CheckRequestsID = 2");
    auto c = open(kAdministrator, {});
    std::vector<std::string> shown;
    // The errors appear in a modal fMsgDisplay. The handler copies its list and presses OK, so the
    // run can go on.
    whenModal([&](QWidget* modal) {
        auto* messages = qobject_cast<fMsgDisplay*>(modal);
        ASSERT_NE(messages, nullptr);
        for (int i = 0; i < messages->lstMsgs->ListCount(); ++i) shown.push_back(messages->lstMsgs->List(i));
        messages->OKButton->click();
    });
    script().answerMsgBox(forms::vbYes);
    click(c->Window()->cmdProcessSelected);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Critical Error while Creating Report: [", 0), 0u);
    // The print tick stays, the request is not marked printed, and no printing user is stored.
    EXPECT_EQ(flags(2, "StatusPrinted,ActionPrint"), "0,1");
    EXPECT_EQ(text("SELECT PrintedUserName FROM CheckRequests WHERE CheckRequestsID = 2"), "NULL");
}

// One who may send but not approve sees the approved requests only, and the send column.
TEST_F(CheckRequestWindowTest, ASenderWithoutTheApproveRightSeesApprovedRequestsOnly) {
    gateway->CheckRequestGetNew();
    // Only request 2 is approved outside the window. A sender without the Approve right sees only
    // that request, with the column pattern "11011" that the rules table gives for the send right
    // alone.
    run("UPDATE CheckRequests SET StatusApproved = 1 WHERE CheckRequestsID = 2");
    auto c = open(kAdministrator, {"SendForPayment"});
    auto& w = *c->Window();
    EXPECT_EQ(listed(w), (std::vector<std::string>{"2"}));
    std::string shown;
    for (int col = kSend; col <= kPrint; ++col) shown += w.grdCheckRequests->ColHidden(col) ? '0' : '1';
    EXPECT_EQ(shown, "11011");
}

// A column hidden from the person is not theirs to tick, even when the cursor lands on it.
TEST_F(CheckRequestWindowTest, AnActionColumnHiddenFromThePersonRefusesAnEdit) {
    auto c = open(kAdministrator, {});
    auto& g = *c->Window()->grdCheckRequests;
    ASSERT_GT(g.Rows(), 1);
    ASSERT_TRUE(g.ColHidden(kCancel));
    for (int col : {kSend, kBackToProcessing, kApprove, kCancel, kPaymentVerified}) {
        bool cancel = false;
        // Calls BeforeEdit directly for each column. With no rights, every action column except
        // print sets cancel, as does kPaymentVerified; print and the data columns leave it unset.
        c->grdCheckRequests_BeforeEdit(1, col, cancel);
        EXPECT_TRUE(cancel) << col;
    }
    for (int col : {kPrint, kPayMethod, kPayee, kNotes}) {
        bool cancel = false;
        c->grdCheckRequests_BeforeEdit(1, col, cancel);
        EXPECT_FALSE(cancel) << col;
    }
    // The same refusal also holds through the grid itself: no editor opens and no Cancel tick is
    // stored.
    g.Select(1, kCancel);
    g.EditCell();
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(count("SELECT COUNT(*) FROM CheckRequests WHERE ActionCancel = 1"), 0);
}
