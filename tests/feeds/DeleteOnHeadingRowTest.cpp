// Edit > Delete Record(s) in the feeds' review and ship-to windows while the cursor sits on no
// data row (just opened, after a refill, on a heading row): nothing is asked, nothing is
// deleted, and the program goes on.
#include <QAction>
#include <functional>

#include "FeedWindowFixture.h"
#include "areas/feeds/kpx/fKPXShipTo.h"
#include "areas/feeds/tamber/fTamberSalesEntry.h"
#include "areas/feeds/tamber/fTamberShipTo.h"
#include "areas/feeds/tamber/fTamberShipToAdd.h"
#include "areas/feeds/kpx/fKPXShipToAdd.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"

using namespace feedtest;

namespace {

// Fixture for the Delete checks below. The using-declarations make openFromPanel and run public,
// so the lambdas in the window table can call them through a DeleteOnHeadingRowTest reference.
class DeleteOnHeadingRowTest : public FeedWindowTest {
public:
    using FeedWindowTest::openFromPanel;
    using FeedWindowTest::run;

protected:
    void SetUp() override {
        FeedWindowTest::SetUp();
        // Two live Tamber ship-tos give the Tamber ship-to window data rows, and its live count
        // starts at 2.
        run("INSERT INTO TamberShipTo (TamberShipToID, RetailerName, ShipToID, Branch, StoreNo, StoreLocation, State, "
            "RetailerRegionID, Deleted) VALUES (1, 'Acme Lumber', 500, NULL, 12, 'Boston', 'MA', 4, 0), "
            "(2, 'Bolt Supply', 600, NULL, 3, 'Toronto', 'CAD', 8, 0)");
        run("INSERT INTO TamberBatch (BatchID, Filename, TotalRows, TotalSales) VALUES (1, 'march.xlsx', 0, 0)");
        // Two sales lines in batch 1, both tied to ship-to 1, give the Tamber review its data
        // rows.
        run("INSERT INTO TamberSales (BatchID, ActivityDate, Warehouse, Customer, SalesAmt, TamberShipToID, "
            "MajorMinorID, ShipToName, ShipToCity, ShipToState, ImportShipToID) VALUES "
            "(1, '2009-03-31', 'W1', 'ACME', 5, 1, 1001, 'Acme', 'Boston', 'MA', '500'), "
            "(1, '2009-03-31', 'W1', 'ACME', 6, 1, 1001, 'Acme', 'Boston', 'MA', '500')");
        addLine(1, "A", "Boston", "MA", 1, 1001, 1.0);
        addLine(1, "B", "Boston", "MA", 1, 1001, 2.0);
        // This line alone passes 2 as its first argument. The Rovell opener later marks deleted
        // every KPXSales line whose BatchID is not 2.
        addLine(2, "C", "Boston", "MA", 1, 2001, 3.0, "ACME", "R1");
    }
};

// The cursor before the Delete: as the window left it, or put on a heading row.
enum class Cursor { AsOpened, Refilled, FirstRow, LastHeadingRow };

// One row of the test table: how to open a window, reach its grid and its Delete item, and
// optionally refill it.
struct Window {
    const char* name;
    const char* live;   // counts the rows Delete could remove
    std::function<forms::Form&(DeleteOnHeadingRowTest&)> open;
    std::function<controls::Grid&(forms::Form&)> grid;
    std::function<QAction*(forms::Form&)> deleteItem;
    // Null for the ship-to windows, so the loop skips their Refilled case.
    std::function<void(forms::Form&)> refill;
};

TEST_F(DeleteOnHeadingRowTest, DeleteWithNoDataRowUnderTheCursorDoesNothing) {
    // Makes an opener for a panel button. It first unloads any open review window, so each case
    // starts from a fresh window and not from the cursor an earlier case left.
    const auto review = [](const char* button) {
        return [button](DeleteOnHeadingRowTest& t) -> forms::Form& {
            if (auto* w = forms::Find<fKPXSalesEntry>()) w->Unload();
            return t.openFromPanel(button);
        };
    };
    // Both review kinds share SalesEntryForm. A dynamic_cast on a reference throws std::bad_cast
    // if the form is some other type.
    const auto sales = [](forms::Form& f) -> controls::Grid& { return *dynamic_cast<feeds::SalesEntryForm&>(f).grdSales; };
    const auto salesDelete = [](forms::Form& f) { return dynamic_cast<feeds::SalesEntryForm&>(f).mnuEditDelete; };
    const auto salesRefill = [](forms::Form& f) { dynamic_cast<feeds::SalesEntryForm&>(f).mnuEditRefreshGrid->trigger(); };
    const auto shipTos = [](forms::Form& f) -> controls::Grid& { return *dynamic_cast<feeds::ShipToForm&>(f).grdShipTo; };
    const auto shipToDelete = [](forms::Form& f) { return dynamic_cast<feeds::ShipToForm&>(f).mnuEditDelete; };
    const Window windows[] = {
        {"KPX review", "SELECT COUNT(*) FROM KPXSales WHERE Deleted = 0", review("cmdKPX"), sales, salesDelete,
         salesRefill},
        {"Tamber review", "SELECT COUNT(*) FROM TamberSales WHERE Deleted = 0",
         [](DeleteOnHeadingRowTest&) -> forms::Form& {
             if (auto* w = forms::Find<fTamberSalesEntry>()) w->Unload();
             // Opens the Tamber review through the main window's button and returns its default
             // instance.
             RegisterAreas();
             click(forms::Default<fMain>().cmdTamber);
             return forms::Default<fTamberSalesEntry>();
         },
         sales, salesDelete, salesRefill},
        {"KPX ship-tos", "SELECT COUNT(*) FROM KPXShipTo WHERE Deleted = 0",
         [](DeleteOnHeadingRowTest& t) -> forms::Form& {
             if (auto* w = forms::Find<fKPXShipTo>()) w->Unload();
             // The KPX ship-to window is reached from the KPX panel's Tools menu.
             t.openFromPanel("cmdKPX").mnuToolsShipTo->trigger();
             return forms::Default<fKPXShipTo>();
         },
         shipTos, shipToDelete, nullptr},
        {"Tamber ship-tos", "SELECT COUNT(*) FROM TamberShipTo WHERE Deleted = 0",
         [](DeleteOnHeadingRowTest&) -> forms::Form& {
             if (auto* w = forms::Find<fTamberShipTo>()) w->Unload();
             auto& w = forms::Default<fTamberShipTo>();
             w.Show();
             return w;
         },
         shipTos, shipToDelete, nullptr},
        // last: with the KPX lines out of the way, so that the Rovell lines are the pending ones
        {"Rovell review", "SELECT COUNT(*) FROM KPXSales WHERE Deleted = 0",
         [](DeleteOnHeadingRowTest& t) -> forms::Form& {
             // Runs on every Rovell opening. Each of its cases therefore counts only batch 2 lines
             // as live, and the count taken before Delete already reflects this.
             t.run("UPDATE KPXSales SET Deleted = 1 WHERE BatchID <> 2");
             if (auto* w = forms::Find<fKPXSalesEntry>()) w->Unload();
             return t.openFromPanel("cmdRovell");
         },
         sales, salesDelete, salesRefill},
    };
    // Counts only cases where Delete was actually triggered.
    int cases = 0;
    for (const Window& k : windows) {
        for (Cursor cursor : {Cursor::AsOpened, Cursor::Refilled, Cursor::FirstRow, Cursor::LastHeadingRow}) {
            // Reviews try 4 cursor cases and ship-to windows 3, so at most 3×4 + 2×3 = 18 cases
            // run.
            if (cursor == Cursor::Refilled && !k.refill) continue;
            // Failures name the window and the cursor's enum value, 0 to 3.
            SCOPED_TRACE(std::string(k.name) + " / cursor case " + std::to_string(static_cast<int>(cursor)));
            forms::Form& w = k.open(*this);
            controls::Grid& g = k.grid(w);
            // Without data rows, the heading-row cases would only prove that an empty grid stays
            // empty.
            ASSERT_GT(g.Rows(), g.FixedRows()) << "the fixture lists rows";
            if (cursor == Cursor::Refilled) k.refill(w);
            if (cursor == Cursor::FirstRow) g.setRow(0);
            // For example, FixedRows() of 1 gives row 0, the same row as FirstRow.
            if (cursor == Cursor::LastHeadingRow) g.setRow(g.FixedRows() - 1);
            if (cursor != Cursor::AsOpened && cursor != Cursor::Refilled) {
                ASSERT_LT(g.Row(), g.FixedRows());
            }
            // AsOpened and Refilled may leave the cursor on a data row. Such cases are skipped and
            // not counted.
            if (g.Row() >= g.FixedRows()) continue;   // the window put the cursor on a data row itself
            const long before = count(k.live);
            const long rows = g.Rows();
            script().clear();
            // Were a question asked, Yes; were the fatal-error report shown, OK.
            script().answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
            k.deleteItem(w)->trigger();
            for (const auto& asked : script().asked()) EXPECT_NE(asked.title, "Fatal Error!") << asked.prompt;
            EXPECT_TRUE(script().asked().empty()) << script().last().prompt;
            // The live count and the grid's row count must both stay unchanged.
            EXPECT_EQ(count(k.live), before);
            EXPECT_EQ(g.Rows(), rows);
            // Drops unused answers so they cannot carry into the next case.
            script().clear();
            ++cases;
        }
    }
    // Of the 18 possible cases, at least 12 must reach Delete, so cursors placed on data rows
    // cannot skip most of the checks.
    EXPECT_GE(cases, 12);
}

}  // namespace
