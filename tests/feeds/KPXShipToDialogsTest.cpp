// The add-ship-to dialogs in both layouts, the ship-to chooser and the sales import exceptions
// window, driven from the review window as their users drive them.
#include <QPushButton>

#include "FeedWindowFixture.h"
#include "areas/feeds/kpx/IShipToAdd.h"
#include "areas/feeds/kpx/clsKPXSalesImport.h"
#include "areas/feeds/kpx/fDShipToAdd.h"
#include "areas/feeds/kpx/fKPXSalesExceptions.h"
#include "areas/feeds/kpx/fKPXShipToAdd.h"
#include "areas/feeds/kpx/fKPXShipToChoose.h"
#include "platform/controls/Controls.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "support/Screenshot.h"
#include "ui/fChooseRetailer.h"

using namespace feedtest;
using basic::Variant;

namespace {

// Helpers that read KPXShipTo through the fixture's count and text queries, plus a helper that
// drives the retailer chooser. Each test registers its modal handler with whenModal before the
// action that opens the dialog, because that action does not return until the dialog closes.
class KPXShipToDialogsTest : public FeedWindowTest {
protected:
    // Counts every row, Deleted ones included, so it only shows that a row was added or not.
    long shipTos() const { return count("SELECT COUNT(*) FROM KPXShipTo"); }
    // Taken as the newest ship-to, so the checks after a create read the row just written.
    long lastShipTo() const { return count("SELECT MAX(KPXShipToID) FROM KPXShipTo"); }
    // Columns of the ship-to, joined by "/", "none" for Null.
    std::string shipTo(long id, std::initializer_list<const char*> columns) const {
        std::string out;
        // Each column is fetched with its own query and cast to VARCHAR(50), so numbers and text
        // join alike. For example, {"ShipToID", "StoreNo"} on a row holding 777 and Null gives
        // "777/none".
        for (const char* column : columns)
            out += (out.empty() ? "" : "/") + text("SELECT ISNULL(CAST(" + std::string(column) +
                                                   " AS VARCHAR(50)), 'none') FROM KPXShipTo WHERE KPXShipToID = " +
                                                   std::to_string(id));
        return out;
    }
    // Picks the region in the open Select Retailer dialog and presses OK.
    static void chooseRetailer(QWidget* modal, int regionID) {
        // A different modal gives nullptr here and fails the ASSERT, which returns from this
        // helper only, not from the test.
        auto* chooser = dynamic_cast<fChooseRetailer*>(modal);
        ASSERT_NE(chooser, nullptr);
        // Retailer nodes are keyed "TVP" plus the region id, so region 6 is looked up as "TVP6".
        controls::Node* node = chooser->tvRetailers->findNode("TVP" + std::to_string(regionID));
        ASSERT_NE(node, nullptr);
        chooser->tvRetailers->setSelectedItem(node);
        // Selecting the node is followed by its click handler, the same one a user's click runs,
        // before OK is pressed.
        chooser->tvRetailers->NodeClick(node);
        click(chooser->cmdOK);
    }
};

// KPX layout: filled from the line, the retailer chosen, the ship-to written and given to the
// line and its look-alikes.
TEST_F(KPXShipToDialogsTest, KPXCreateNewShipTo) {
    // Both lines share retailer, location, 1001 and branch and differ only in amount. That makes
    // the second a look-alike the new ship-to must also reach. The "NULL" gives the first line a
    // Null ImportShipToID.
    const int line = addLine(1, "Cedar Yard", "Salem", "OR", -1, 1001, 5.0, "CEDAR", "", "NULL");
    const int alike = addLine(1, "Cedar Yard", "Salem", "OR", -1, 1001, 6.0, "CEDAR");
    auto& w = openFromPanel("cmdKPX");
    // The create command acts on the selected line, so its row is selected first.
    w.grdSales->Select(rowOf(w, line), 1);
    const long before = shipTos();
    whenModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<fKPXShipToAdd*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->txtRetailer->Text(), "Cedar Yard");
        EXPECT_EQ(dialog->txtShipToID->Text(), "0");   // a Null ImportShipToID
        EXPECT_EQ(dialog->txtBranch->Text(), "CEDAR");
        EXPECT_EQ(dialog->txtStoreNo->Text(), "");
        EXPECT_EQ(dialog->txtLocation->Text(), "Salem");
        // The KPX layout hides the Super Group box.
        EXPECT_FALSE(dialog->txtSuperBroup->isVisible());
        // Each text box takes no more than its KPXShipTo column holds.
        for (const auto& [box, size] : {std::pair{dialog->txtRetailer, 100}, std::pair{dialog->txtBranch, 50},
                                        std::pair{dialog->txtLocation, 100}, std::pair{dialog->txtState, 20}}) {
            // Each box gets 3 characters over its column size and must keep exactly the size, e.g.
            // 103 'k' typed into txtRetailer leaves 100. The old text is then put back, so the OK
            // below writes the line's own values.
            const std::string was = box->Text();
            box->setText(std::string(size_t(size) + 3, 'k'));
            EXPECT_EQ(box->Text(), std::string(size_t(size), 'k')) << box->objectName().toStdString();
            box->setText(was);
        }
        testsupport::ExpectCaptionsFit(dialog);
        testsupport::SaveScreenshot(dialog, "fKPXShipToAdd");
        // A nested handler answers the retailer chooser that cmdChooseRetailer opens, picking
        // region 6.
        whenModal([](QWidget* chooser) { chooseRetailer(chooser, 6); });
        click(dialog->cmdChooseRetailer);
        // rfind at position 0 returning 0 means the region text starts with "Portland".
        EXPECT_EQ(dialog->txtRetailerRegionDesc->Text().rfind("Portland", 0), 0u);
        // An empty Ship-To ID must be refused. The message box answer is queued before the click
        // that raises it.
        dialog->txtShipToID->setText("");
        script().answerMsgBox(forms::vbOK);
        click(dialog->cmdOK);   // refused: still open
        EXPECT_EQ(script().last().title, "Validation Error");
        EXPECT_EQ(script().last().prompt, "Please enter a Ship-To ID.\r\n");
        dialog->txtShipToID->setText("777");
        click(dialog->cmdOK);
    });
    w.mnuEditCreateShipTo->trigger();
    // Exactly one row was added, so lastShipTo is the row this dialog wrote.
    ASSERT_EQ(shipTos(), before + 1);
    const std::string id = std::to_string(lastShipTo());
    // The store box was empty, so StoreNo is stored as Null.
    EXPECT_EQ(shipTo(lastShipTo(), {"ShipToID", "RetailerRegionID", "DataSource", "StoreNo"}), "777/6/KPX/none");
    EXPECT_EQ(text("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = " + std::to_string(line)), id);
    EXPECT_EQ(text("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = " + std::to_string(alike)), id);
    // The window keeps the line it asked a ship-to for.
    EXPECT_EQ(w.LineAwaitingShipTo(), line);
}

// Rovell layout through the controller: relabelled, the "CAD" retailers only, "ROV" written.
// The selected line's own feed picks the controller, whatever the first listed line is.
TEST_F(KPXShipToDialogsTest, RovellControllerForARovellLine) {
    // The first listed line has an import id that is not a number. Nothing must be taken from it,
    // since the selected line decides.
    addLine(2, "First Line", "Calgary", "AB", -1, 2001, 7.0, "ACME", "not a number");
    const int line = addLine(2, "Deck Co", "Toronto", "CAD", -1, 2001, 7.0, "55", "7", "");
    // A parent retailer and its region 41, both in "CAD". The chooser must list only this area.
    addRetailer(40, 0, "Maple Depot", 0, "CAD");
    addRetailer(41, 40, "Maple Toronto", 4, "CAD", "2");
    auto& w = openFromPanel("cmdRovell");
    w.grdSales->Select(rowOf(w, line), 1);
    whenModal([&](QWidget* modal) {
        auto* view = dynamic_cast<fDShipToAdd*>(modal);
        ASSERT_NE(view, nullptr);
        // The Rovell layout relabels the two group captions.
        EXPECT_EQ(view->Label1[0]->text().toStdString(), "Super Group:");
        EXPECT_EQ(view->Label1[1]->text().toStdString(), "Buying Group:");
        EXPECT_FALSE(view->txtShipToID->isVisible());
        EXPECT_TRUE(view->txtSuperBroup->isVisible());
        EXPECT_EQ(view->txtSuperBroup->Text(), "SG1");
        EXPECT_EQ(view->txtBranch->Text(), "BG1");
        EXPECT_EQ(view->txtStoreNo->Text(), "55");
        EXPECT_EQ(view->txtShipToID->Text(), "");   // an empty ImportShipToID: no longer blocks OK
        // Top to bottom the boxes read Super Group, Buying Group, then Retailer.
        EXPECT_LT(view->txtSuperBroup->y(), view->txtBranch->y());
        EXPECT_LT(view->txtBranch->y(), view->txtRetailer->y());
        testsupport::ExpectCaptionsFit(view);
        testsupport::SaveScreenshot(view, "fDShipToAdd_rovell");
        whenModal([](QWidget* modal) {
            auto* chooser = dynamic_cast<fChooseRetailer*>(modal);
            ASSERT_NE(chooser, nullptr);
            // Only the retailers in "CAD".
            EXPECT_NE(chooser->tvRetailers->findNode("TVP41"), nullptr);
            EXPECT_EQ(chooser->tvRetailers->findNode("TVP4"), nullptr);
            chooseRetailer(chooser, 41);
        });
        click(view->cmdChooseRetailer);
        click(view->cmdOK);
    });
    w.mnuEditCreateShipTo->trigger();
    // After the command the window holds the controller it used, and it must be the Rovell kind.
    ASSERT_TRUE(w.ShipToAddController());
    EXPECT_TRUE(IsROVShipToAdd(*w.ShipToAddController()));
    const std::string id = std::to_string(lastShipTo());
    // The hidden, empty Ship-To ID box is written as 0, and the buying group lands in Branch.
    EXPECT_EQ(shipTo(lastShipTo(), {"DataSource", "ShipToID", "RetailerRegionID", "Branch", "StoreNo"}), "ROV/0/41/BG1/55");
    EXPECT_EQ(text("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = " + std::to_string(line)), id);
}

// A KPX line listed under the Rovell code gets the KPX controller: the KPX layout, no code.
TEST_F(KPXShipToDialogsTest, KPXControllerUnderTheRovellCodeAndCancel) {
    // The first listed line is a Rovell line, so the window's code stays "ROV".
    addLine(2, "Deck Co", "Calgary", "AB", -1, 2001, 7.0, "ACME", "7");
    // The selected line is a KPX one, so the KPX controller and layout are expected.
    const int line = addLine(1, "Cedar Yard", "Salem", "OR", -1, 1001, 5.0, "CEDAR");
    auto& w = openFromPanel("cmdRovell");
    ASSERT_EQ(w.DataSourceCode(), "ROV");
    w.grdSales->Select(rowOf(w, line), 1);
    const long before = shipTos();
    whenModal([&](QWidget* modal) {
        auto* view = dynamic_cast<fDShipToAdd*>(modal);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->txtShipToID->isVisible());
        EXPECT_EQ(view->txtShipToID->Text(), "500");
        testsupport::ExpectCaptionsFit(view);
        testsupport::SaveScreenshot(view, "fDShipToAdd_kpx");
        // Cancel must write nothing, neither a ship-to nor the line's KPXShipToID.
        click(view->cmdCancel);
    });
    w.mnuEditCreateShipTo->trigger();
    EXPECT_FALSE(IsROVShipToAdd(*w.ShipToAddController()));
    EXPECT_EQ(shipTos(), before);
    EXPECT_EQ(count("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = " + std::to_string(line)), -1);

    whenModal([&](QWidget* modal) {
        auto* view = dynamic_cast<fDShipToAdd*>(modal);
        ASSERT_NE(view, nullptr);
        // Eleven digits exceed a 32-bit id, so OK shows the "valid" message and keeps the dialog
        // open.
        view->txtShipToID->setText("99999999999");
        script().answerMsgBox(forms::vbOK);
        click(view->cmdOK);
        EXPECT_EQ(script().last().prompt, "Please enter a valid Ship-To ID.\r\n");
        // A number in range is accepted and written with DataSource "KPX".
        view->txtShipToID->setText("701");
        click(view->cmdOK);
    });
    w.mnuEditCreateShipTo->trigger();
    EXPECT_EQ(shipTo(lastShipTo(), {"DataSource", "ShipToID"}), "KPX/701");
}

// The KPX dialog's OK answers to the signed-in user, not to whoever opened it: a read-only
// user's OK writes no ship-to.
TEST_F(KPXShipToDialogsTest, KPXDialogWritesNothingForAReadOnlyUser) {
    const long before = shipTos();
    signIn(testsupport::kReadOnly);
    // The dialog is built without a window, so only the signed-in user's rights decide what OK
    // does.
    auto* dialog = new fKPXShipToAdd();
    dialog->Load();
    dialog->txtRetailer->setText("Cedar Yard");
    dialog->txtShipToID->setText("42");
    dialog->cmdOK_Click();
    EXPECT_EQ(shipTos(), before);
    // OK still unloads the dialog even though nothing was written.
    EXPECT_FALSE(dialog->isLoaded());
}

// The chooser from the Retailer cell: every live ship-to of both feeds, the choice written to
// the line and its look-alikes; a ship-to stored since the last use is listed.
TEST_F(KPXShipToDialogsTest, ChooserFromTheRetailerCell) {
    const int line = addLine(1, "Acme Lumber", "Portland", "OR", -1, 1001, 5.0);
    // Ship-to 4 is a live Rovell row and 5 is deleted. The chooser lists only rows with Deleted =
    // 0, so 5 never appears.
    run("INSERT INTO KPXShipTo (KPXShipToID, RetailerName, ShipToID, DataSource, Deleted) VALUES "
        "(4, 'Deck Co', 900, 'ROV', 0), (5, 'Gone Co', 901, 'KPX', 1)");
    auto& w = openFromPanel("cmdKPX");
    // Each pick selects the grid row whose id column matches, checks that the chooser reports that
    // id, then closes with OK or Cancel.
    auto pick = [&](int shipTo, bool ok) {
        whenModal([&, shipTo, ok](QWidget* modal) {
            auto* chooser = dynamic_cast<fKPXShipToChoose*>(modal);
            ASSERT_NE(chooser, nullptr);
            // Row 0 is the heading, so the data rows are Rows() - 1.
            EXPECT_EQ(chooser->grdShipTo->Rows() - 1, count("SELECT COUNT(*) FROM KPXShipTo WHERE Deleted = 0"));
            for (long row = 1; row < chooser->grdShipTo->Rows(); ++row)
                if (chooser->grdShipTo->TextMatrix(row, fKPXShipToChoose::colKPXShipToID) == std::to_string(shipTo))
                    chooser->grdShipTo->Select(row, 1);
            EXPECT_EQ(chooser->KPXShipToID(), shipTo);
            click(ok ? chooser->cmdOK : chooser->cmdCancel);
        });
        w.grdSales_CellButtonClick(rowOf(w, line), fKPXSalesEntry::colRetailer);
    };
    // Cancelling leaves the line without a ship-to (-1).
    pick(4, false);
    EXPECT_EQ(count("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = " + std::to_string(line)), -1);
    // This row is stored after the chooser was first used. Picking it proves the list is read
    // again on each use.
    run("INSERT INTO KPXShipTo (KPXShipToID, RetailerName, ShipToID, DataSource, Deleted) VALUES (6, 'Late Co', 902, 'KPX', 0)");
    pick(6, true);
    EXPECT_EQ(count("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = " + std::to_string(line)), 6);
}

TEST_F(KPXShipToDialogsTest, ChooserPropertiesAndStoreMapping) {
    auto& chooser = forms::Default<fKPXShipToChoose>();
    // A chooser that has loaded nothing reports -1 and an empty name.
    EXPECT_EQ(chooser.KPXShipToID(), -1);
    EXPECT_EQ(chooser.ShiptoName(), "");
    // Loading id 3 selects it and fills "Selected:" as name, location and ShipToID, e.g. "Acme
    // Lumber, Portland, 700".
    chooser.LoadData(3);
    EXPECT_EQ(chooser.KPXShipToID(), 3);
    EXPECT_EQ(chooser.ShiptoName(), "Acme Lumber");
    EXPECT_EQ(chooser.ShipToLocation(), "Portland");
    EXPECT_EQ(chooser.txtChosen->Text(), "Acme Lumber, Portland, 700");
    chooser.LoadData(-1);   // no such row: the selection stays
    EXPECT_EQ(chooser.KPXShipToID(), 3);
    // No Selection resets the id to -1 and empties the chosen text.
    chooser.cmdNoSelection_Click();
    EXPECT_EQ(chooser.KPXShipToID(), -1);
    EXPECT_EQ(chooser.txtChosen->Text(), "");

    // Ship-to 3 has no store: its button maps it to store 6; No Selection clears it again.
    long row = -1;
    // Finds the grid row of ship-to 3 by its id column; rows start at 1 after the heading.
    for (long r = 1; r < chooser.grdShipTo->Rows(); ++r)
        if (chooser.grdShipTo->TextMatrix(r, fKPXShipToChoose::colKPXShipToID) == "3") row = r;
    ASSERT_GT(row, 0);
    whenModal([](QWidget* modal) { chooseRetailer(modal, 6); });
    chooser.grdShipTo_CellButtonClick(row, fKPXShipToChoose::colStore);
    EXPECT_EQ(count("SELECT RetailerRegionID FROM KPXShipTo WHERE KPXShipToID = 3"), 6);
    // The chooser's No Selection and then OK clear the ship-to's RetailerRegionID back to Null.
    whenModal([](QWidget* modal) { click(dynamic_cast<fChooseRetailer*>(modal)->cmdNoSelection); click(dynamic_cast<fChooseRetailer*>(modal)->cmdOK); });
    chooser.grdShipTo_CellButtonClick(row, fKPXShipToChoose::colStore);
    EXPECT_EQ(text("SELECT ISNULL(RetailerRegionID, -1) FROM KPXShipTo WHERE KPXShipToID = 3"), "-1");

    // Text typed into the store column reaches no store.
    chooser.grdShipTo->Select(row, fKPXShipToChoose::colStore);
    chooser.grdShipTo->EditCell();
    // The grid may not enter editing on this column. Either way, no RetailerRegion row may be
    // created from typed text.
    if (chooser.grdShipTo->IsEditing()) {
        chooser.grdShipTo->setEditText("Typed Store");
        chooser.grdShipTo->FinishEditing();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc = 'Typed Store'"), 0);
    // A later use reads the list again; "Selected:" names the row LoadData selected.
    chooser.LoadData(1);
    EXPECT_EQ(chooser.KPXShipToID(), 1);
    EXPECT_EQ(chooser.txtChosen->Text(), "Acme Lumber, Boston, 500");
    testsupport::ExpectCaptionsFit(&chooser);
    testsupport::SaveScreenshot(&chooser, "fKPXShipToChoose");
}

// The exceptions window, filled from a real import: Critical and match rows, the ship-to
// button of a match row writes the line, a Critical row's button says no.
TEST_F(KPXShipToDialogsTest, SalesExceptionsWindow) {
    // All sales fall in March 2009 and differ only by day.
    auto day = [](int d) { return Variant(basic::DateSerial(2009, 3, d)); };
    // Builds one sheet row of 11 cells in the KPX column order. The eighth cell is left Empty.
    auto sale = [](Variant date, const char* customer, Variant shipTo, const char* name, const char* city,
                   const char* state, Variant product, Variant amount) {
        return std::vector<Variant>{date, Variant("W1"), Variant(customer), shipTo, Variant(name), Variant(city),
                                    Variant(state), Variant(), product, Variant("2X10 JOIST"), amount};
    };
    // The first sale matches ship-to 500 and product 1001. The second has the unknown ship-to 999
    // and gives a "ShipTo Match" row. The third has the unknown product 5555 and gives a "Product
    // Match" row with amount 4.
    const std::string path = workbookOf({sale(day(3), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(1001.0), Variant(12.5)),
                                         sale(day(4), "ZED", Variant(999.0), "Nobody Else", "Nowhere", "ZZ", Variant(1002.0), Variant(3.0)),
                                         sale(day(5), "ACME", Variant(500.0), "Acme Lumber", "Boston", "MA", Variant(5555.0), Variant(4.0))},
                                        "Exceptions.xlsx", 3);
    auto importer = std::make_shared<clsKPXSalesImport>();
    script().answerOpenFile(path);
    // The workbook path comes from the queued answerOpenFile, not from the arguments.
    importer->Import(nullptr, nullptr);
    ASSERT_TRUE(importer->HasExceptions());

    auto* window = new fKPXSalesExceptions();
    window->setKPXSalesImport(importer);
    auto& grid = *window->grdExceptions;
    long shipToRow = -1, productRow = -1;
    for (long row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, fKPXSalesExceptions::colCategory) == "ShipTo Match") shipToRow = row;
        if (grid.TextMatrix(row, fKPXSalesExceptions::colCategory) == "Product Match") productRow = row;
    }
    ASSERT_GT(shipToRow, 0);
    ASSERT_GT(productRow, 0);
    EXPECT_EQ(grid.TextMatrix(shipToRow, fKPXSalesExceptions::colRow), "4");
    EXPECT_EQ(grid.TextMatrix(shipToRow, fKPXSalesExceptions::colProduct), "");   // 1002 has no type
    EXPECT_EQ(grid.TextMatrix(productRow, fKPXSalesExceptions::colAmt), "4");

    // Choose ship-to 2 for the unmatched line.
    const int32_t id = basic::CLng(grid.RowData(shipToRow));
    whenModal([](QWidget* modal) {
        auto* chooser = dynamic_cast<fKPXShipToChoose*>(modal);
        ASSERT_NE(chooser, nullptr);
        // LoadData(2) selects ship-to 2 before OK, so the button receives 2.
        chooser->LoadData(2);
        click(chooser->cmdOK);
    });
    window->grdExceptions_CellButtonClick(shipToRow, fKPXSalesExceptions::colKPXShipTo);
    EXPECT_EQ(grid.TextMatrix(shipToRow, fKPXSalesExceptions::colKPXShipTo), "2");
    EXPECT_EQ(count("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = " + std::to_string(id)), 2);

    // A Critical row (added by hand) says no.
    grid.AddItem("\t-1\tCritical\tboom");
    // Row data 0 gives the Critical row no line to write.
    grid.setRowData(grid.Rows() - 1, Variant(int32_t{0}));
    script().answerMsgBox(forms::vbOK);
    window->grdExceptions_CellButtonClick(grid.Rows() - 1, fKPXSalesExceptions::colKPXShipTo);
    EXPECT_EQ(script().last().prompt, "You cannot select a ShipTo for this type of exception.");
    // The hand-made row is removed before the layout checks and the screenshot.
    grid.RemoveItem(grid.Rows() - 1);

    testsupport::ExpectCaptionsFit(window);
    ExpectButtonsWhole(window);
    testsupport::SaveScreenshot(window, "fKPXSalesExceptions");
    window->Unload();
}

}  // namespace
