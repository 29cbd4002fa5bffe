// Every text cell of the feeds' review grids and every text box of their manual line dialogs
// takes no more characters than its column holds: a text one longer, typed or pasted, keeps
// only what fits; a text at the limit is kept whole; what was kept is stored and read back.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "FeedWindowFixture.h"
#include "areas/feeds/kpx/fKPXSalesAddNew.h"
#include "areas/feeds/tamber/fTamberSalesAddNew.h"
#include "areas/feeds/tamber/fTamberSalesEntry.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Dialogs.h"
#include "shell/fMain.h"
#include "support/Screenshot.h"

using namespace feedtest;

namespace {

enum How { Typed, Pasted };
struct Way { const char* what; How how; int extra; char letter; };
// One longer typed, one longer pasted (Ctrl+V from the clipboard), and at the limit: the last
// is what is read back.
const Way kWays[] = {
    {"typed one longer", Typed, 1, 't'},
    {"pasted one longer", Pasted, 1, 'p'},
    {"typed at the limit", Typed, 0, 'k'},
};

// Types `text` into the box, or pastes it there from the clipboard with Ctrl+V.
void Enter(QLineEdit& box, How how, const std::string& text) {
    box.clear();
    if (how == Typed) {
        QTest::keyClicks(&box, QString::fromStdString(text));
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    QTest::keySequence(&box, QKeySequence::Paste);
}

class FeedTextLimitTest : public FeedWindowTest {
protected:
    void SetUp() override {
        FeedWindowTest::SetUp();
        run("INSERT INTO TamberBatch (BatchID, Filename, TotalRows, TotalSales) VALUES (1, 'march.xlsx', 0, 0)");
    }

    // The review window of the feed the panel's `button` opens.
    feeds::SalesEntryForm& openReview(const std::string& button) {
        RegisterAreas();
        if (auto* w = forms::Find<fKPXSalesEntry>()) w->Unload();
        if (auto* w = forms::Find<fTamberSalesEntry>()) w->Unload();
        auto& panel = forms::Default<fMain>();
        click(panel.findChild<QPushButton*>(QString::fromStdString(button)));
        if (button == "cmdTamber") return forms::Default<fTamberSalesEntry>();
        return forms::Default<fKPXSalesEntry>();
    }

    // Puts `text` into the cell as `how` says; the text the cell's edit then holds.
    static std::string enterText(controls::Grid& grid, long row, long col, How how, const std::string& text) {
        grid.Select(row, col);
        grid.EditCell();
        QLineEdit* editor = nullptr;   // the open edit's (a finished one is hidden)
        for (auto* e : grid.findChildren<QLineEdit*>())
            if (e->isVisibleTo(&grid)) editor = e;
        if (!editor) {
            ADD_FAILURE() << "no editor in column " << col;
            return {};
        }
        Enter(*editor, how, text);
        const std::string held = grid.EditText();
        EXPECT_TRUE(grid.FinishEditing());
        return held;
    }
};

// The review windows of the three feeds (KPX and Rovell share one), each text cell a line's
// column: Branch (the warehouse, Rovell's sales region), the ship-to's name, city and state.
TEST_F(FeedTextLimitTest, EveryTextCellOfTheReviewGridsKeepsWhatItsColumnHolds) {
    struct Cell { const char* button; const char* table; const char* key; long col; const char* column; int size; };
    const Cell cells[] = {
        {"cmdKPX", "KPXSales", "KPXSalesID", feeds::SalesEntryForm::colBranch, "Warehouse", 50},
        {"cmdKPX", "KPXSales", "KPXSalesID", feeds::SalesEntryForm::colShipToName, "ShipToName", 100},
        {"cmdKPX", "KPXSales", "KPXSalesID", feeds::SalesEntryForm::colCity, "ShipToCity", 50},
        {"cmdKPX", "KPXSales", "KPXSalesID", feeds::SalesEntryForm::colState, "ShipToState", 20},
        {"cmdRovell", "KPXSales", "KPXSalesID", feeds::SalesEntryForm::colBranch, "SalesRegion", 50},
        {"cmdRovell", "KPXSales", "KPXSalesID", feeds::SalesEntryForm::colShipToName, "ShipToName", 100},
        {"cmdRovell", "KPXSales", "KPXSalesID", feeds::SalesEntryForm::colCity, "ShipToCity", 50},
        {"cmdRovell", "KPXSales", "KPXSalesID", feeds::SalesEntryForm::colState, "ShipToState", 20},
        {"cmdTamber", "TamberSales", "TamberSalesID", feeds::SalesEntryForm::colShipToName, "ShipToName", 100},
        {"cmdTamber", "TamberSales", "TamberSalesID", feeds::SalesEntryForm::colCity, "ShipToCity", 50},
        {"cmdTamber", "TamberSales", "TamberSalesID", feeds::SalesEntryForm::colState, "ShipToState", 20},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(std::string(cell.button) + " " + cell.column);
        const std::string button = cell.button;
        run("DELETE FROM KPXSales");
        run("DELETE FROM TamberSales");
        if (button == "cmdKPX") addLine(1, "Acme Lumber", "Boston", "MA", 1, 1001, 10.0);
        if (button == "cmdRovell") addLine(2, "Deck Co", "Calgary", "AB", -1, 2001, 10.0, "ACME", "7");
        if (button == "cmdTamber")
            run("INSERT INTO TamberSales (BatchID, ActivityDate, Warehouse, Customer, SalesAmt, TamberShipToID, MajorMinorID, "
                "ShipToName, ShipToCity, ShipToState, ImportShipToID) VALUES (1, '2009-03-31', 'W1', 'ACME', 10, -1, 1001, "
                "'Acme Lumber', 'Boston', 'MA', '500')");
        const std::string line = std::to_string(count(std::string("SELECT MAX(") + cell.key + ") FROM " + cell.table));
        const std::string stored = std::string("SELECT ") + cell.column + " FROM " + cell.table + " WHERE " + cell.key + " = " + line;
        controls::Grid* grid = openReview(button).grdSales;
        const long row = grid->FixedRows();
        ASSERT_LT(row, grid->Rows());
        for (const Way& way : kWays) {
            SCOPED_TRACE(way.what);
            const std::string kept(static_cast<size_t>(cell.size), way.letter);
            EXPECT_EQ(enterText(*grid, row, cell.col, way.how, std::string(cell.size + way.extra, way.letter)), kept);
            EXPECT_EQ(grid->TextMatrix(row, cell.col), kept);
            EXPECT_EQ(text(stored), kept);
        }
        // Read back whole by a fresh window.
        grid = openReview(button).grdSales;
        EXPECT_EQ(grid->TextMatrix(grid->FixedRows(), cell.col), std::string(static_cast<size_t>(cell.size), 'k'));
        if (button == "cmdTamber") testsupport::SaveScreenshot(&forms::Default<fTamberSalesEntry>(), "fTamberSalesEntry_long_texts");
    }
}

// The manual line dialogs of both feeds: Branch and Customer go to the line's columns.
TEST_F(FeedTextLimitTest, TheManualLineDialogsBoxesKeepWhatTheirColumnsHold) {
    struct Box { const char* button; const char* table; const char* box; const char* column; int size; };
    const Box boxes[] = {
        {"cmdKPX", "KPXSales", "txtWarehouse", "Warehouse", 50},
        {"cmdKPX", "KPXSales", "txtCustomer", "Customer", 50},
        {"cmdTamber", "TamberSales", "txtWarehouse", "Warehouse", 50},
        {"cmdTamber", "TamberSales", "txtCustomer", "Customer", 50},
    };
    for (const Box& b : boxes) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(b.button) + " " + b.box + ", " + way.what);
            const std::string kept(static_cast<size_t>(b.size), way.letter);
            feeds::SalesEntryForm& review = openReview(b.button);
            whenModal([&](QWidget* modal) {
                auto* dialog = qobject_cast<feeds::SalesAddNewForm*>(modal);
                ASSERT_NE(dialog, nullptr);
                auto* box = dialog->findChild<controls::TextBox*>(b.box);
                ASSERT_NE(box, nullptr);
                Enter(*box, way.how, std::string(b.size + way.extra, way.letter));
                EXPECT_EQ(box->Text(), kept);
                dialog->txtSalesAmt->setText("100");
                if (way.how == Typed && way.extra == 0 && std::string(b.box) == "txtCustomer")
                    testsupport::SaveScreenshot(dialog, std::string(b.table) + "AddNew_long_texts");
                click(dialog->cmdOK);
            });
            review.mnuEditInsert->trigger();
            EXPECT_EQ(text(std::string("SELECT ") + b.column + " FROM " + b.table + " WHERE " + b.table + "ID = (SELECT MAX(" +
                           b.table + "ID) FROM " + b.table + ")"),
                      kept);
        }
    }
}

}  // namespace
