// The ship-to maintenance window, the ship-to import exceptions window, the product window with
// its add dialog and chooser, and the manual line entry, driven as their users drive them.
#include <QAction>
#include <QPushButton>

#include <QFontMetrics>

#include "FeedWindowFixture.h"
#include "areas/feeds/kpx/KPXWindowRules.h"
#include "areas/feeds/kpx/clsKPXShipToImport.h"
#include "areas/feeds/kpx/fKPXProduct.h"
#include "areas/feeds/kpx/fKPXProductDialogs.h"
#include "areas/feeds/kpx/fKPXSalesAddNew.h"
#include "areas/feeds/kpx/fKPXShipTo.h"
#include "areas/feeds/kpx/fKPXShipToAdd.h"
#include "areas/feeds/kpx/fKPXShipToExceptions.h"
#include "areas/feeds/kpx/fKPXShipToChoose.h"
#include "data/RecordingRunner.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TabStrip.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "support/Screenshot.h"
#include "ui/fChooseRetailer.h"

using namespace feedtest;
using basic::Variant;

namespace {

// Windows are opened as users open them: the panel button opens the review window, and that
// window's Tools menu opens the rest.
class KPXMaintenanceWindowsTest : public FeedWindowTest {
protected:
    // Rows are matched on RowData, which holds the KPXShipToID, not on any shown text; the fixed
    // rows are skipped, and -1 means the ship-to is not listed.
    static long rowOfShipTo(const controls::Grid& grid, int kpxShipToID) {
        for (long row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (basic::CLng(grid.RowData(row)) == kpxShipToID) return row;
        return -1;
    }
    // Drives the retailer chooser that a cell button opens modally. Region 0 presses No Selection;
    // any other region selects the node keyed "TVP" + id and fires NodeClick as a mouse click
    // would, then presses OK. A failed ASSERT returns only from this helper.
    static void pickRegion(QWidget* modal, int regionID) {
        auto* chooser = dynamic_cast<fChooseRetailer*>(modal);
        ASSERT_NE(chooser, nullptr);
        if (regionID == 0) {
            click(chooser->cmdNoSelection);
        } else {
            controls::Node* node = chooser->tvRetailers->findNode("TVP" + std::to_string(regionID));
            ASSERT_NE(node, nullptr);
            chooser->tvRetailers->setSelectedItem(node);
            chooser->tvRetailers->NodeClick(node);
        }
        click(chooser->cmdOK);
    }
    // The feed of the ship-to window follows the panel button, cmdKPX or cmdRovell.
    fKPXShipTo& openShipTos(const char* button) {
        auto& review = openFromPanel(button);
        review.mnuToolsShipTo->trigger();
        return forms::Default<fKPXShipTo>();
    }
};

TEST_F(KPXMaintenanceWindowsTest, ShipToListOfTheFeedAndTheStoreButton) {
    // Ship-to 4 belongs to the Rovell feed, so the KPX list must leave it out.
    run("INSERT INTO KPXShipTo (KPXShipToID, RetailerName, ShipToID, DataSource, Deleted) VALUES "
        "(4, 'Deck Co', 900, 'ROV', 0)");
    auto& w = openShipTos("cmdKPX");
    EXPECT_EQ(w.caption(), "KPX ShipTo Entry");
    // Rows() - 1 assumes one fixed row, leaving the three KPX ship-tos of the fixture.
    EXPECT_EQ(w.grdShipTo->Rows() - 1, 3);
    EXPECT_EQ(rowOfShipTo(*w.grdShipTo, 4), -1);
    const long row = rowOfShipTo(*w.grdShipTo, 3);
    // Ship-to 3 has no store, which shows as StoreID "0".
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, fKPXShipTo::colStoreID), "0");
    // The handler is queued before the click, because the chooser opens modally inside it.
    whenModal([](QWidget* modal) { pickRegion(modal, 6); });
    w.grdShipTo_CellButtonClick(row, fKPXShipTo::colStore);
    EXPECT_EQ(count("SELECT RetailerRegionID FROM KPXShipTo WHERE KPXShipToID = 3"), 6);
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, fKPXShipTo::colStoreID), "6");
    whenModal([](QWidget* modal) { pickRegion(modal, 0); });
    w.grdShipTo_CellButtonClick(row, fKPXShipTo::colStore);
    // No Selection writes NULL, and the row goes back to StoreID "0" with an empty store name.
    EXPECT_EQ(text("SELECT ISNULL(RetailerRegionID, -1) FROM KPXShipTo WHERE KPXShipToID = 3"), "-1");
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, fKPXShipTo::colStoreID), "0");
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, fKPXShipTo::colStore), "");
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fKPXShipTo");
}

// The Rovell feed lists its own ship-tos, and Insert New there writes a Rovell ship-to.
TEST_F(KPXMaintenanceWindowsTest, RovellShipTosAndInsertNew) {
    run("INSERT INTO KPXShipTo (KPXShipToID, RetailerName, ShipToID, DataSource, Deleted) VALUES "
        "(4, 'Deck Co', 900, 'ROV', 0)");
    // The pending Rovell line has no ship-to (-1), so the list still holds only ship-to 4.
    addLine(2, "Deck Co", "Calgary", "AB", -1, 2001, 7.0, "ACME", "7");
    auto& w = openShipTos("cmdRovell");
    EXPECT_EQ(w.caption(), "Rovell ShipTo Entry");
    ASSERT_EQ(w.grdShipTo->Rows() - 1, 1);
    w.mnuEditInsert->trigger();
    fKPXShipToAdd* dialog = w.AddDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->txtRetailer->Text(), "");
    dialog->txtRetailer->setText("Birch Mill");
    // A second Insert New brings up the same dialog and keeps what was typed in it.
    w.mnuEditInsert->trigger();   // a second Insert New: the same dialog, what was typed kept
    EXPECT_EQ(w.AddDialog(), dialog);
    EXPECT_EQ(dialog->txtRetailer->Text(), "Birch Mill");
    dialog->txtShipToID->setText("321");
    click(dialog->cmdOK);
    // The new ship-to takes its DataSource from the feed of the window it was added from.
    EXPECT_EQ(text("SELECT DataSource FROM KPXShipTo WHERE RetailerName = 'Birch Mill'"), "ROV");
    ASSERT_EQ(w.grdShipTo->Rows() - 1, 2);
    EXPECT_EQ(w.grdShipTo->TextMatrix(2, 1), "Birch Mill");
}

// A ship-to added through the dialog shows whole: the columns sized on fill grow for it.
TEST_F(KPXMaintenanceWindowsTest, AnInsertedShipToIsNotCut) {
    auto& w = openShipTos("cmdKPX");
    auto& g = *w.grdShipTo;
    w.mnuEditInsert->trigger();
    fKPXShipToAdd* dialog = w.AddDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->txtRetailer->setText("TIMBER EDGE LUMBER AND SUPPLY");
    dialog->txtShipToID->setText("321");
    dialog->txtLocation->setText("SPRINGFIELD JUNCTION");
    click(dialog->cmdOK);
    const long row = g.Rows() - 1;
    ASSERT_EQ(g.TextMatrix(row, 1), "TIMBER EDGE LUMBER AND SUPPLY");
    const QFontMetrics m(g.font());
    // Every column up to the store column must be at least as wide, in pixels, as the new row's
    // text plus a 6-pixel margin; ColWidth is in twips and is converted first.
    for (long col = 1; col <= feeds::ShipToForm::colStore; ++col)
        EXPECT_GE(forms::TwipsToPixels(g.ColWidth(col)), m.horizontalAdvance(QString::fromStdString(g.DisplayText(row, col))) + 6)
            << "column " << col << " cuts " << g.DisplayText(row, col);
    testsupport::SaveScreenshot(&w, "fKPXShipTo_inserted");
}

TEST_F(KPXMaintenanceWindowsTest, DeleteOneAndSeveralShipTos) {
    auto& w = openShipTos("cmdKPX");
    w.grdShipTo->Select(rowOfShipTo(*w.grdShipTo, 1), 1);
    script().answerMsgBox(forms::vbYes);
    w.mnuEditDelete->trigger();
    // A single delete asks "Delete Row?" and marks the row Deleted = 1, and the grid drops it.
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXShipTo WHERE Deleted = 1 AND KPXShipToID = 1"), 1);
    EXPECT_EQ(w.grdShipTo->Rows() - 1, 2);
    // Selecting across rows 1 and 2 switches the prompt to the multiple-row wording.
    w.grdShipTo->Select(1, 1, 2, 1);
    ASSERT_EQ(w.grdShipTo->SelectedRows(), 2);
    script().answerMsgBox(forms::vbYes);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().last().prompt, "Delete multiple Ship-to's?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXShipTo WHERE Deleted = 0"), 0);
    EXPECT_EQ(w.grdShipTo->Rows() - 1, 0);
    const size_t asked = script().asked().size();
    // With an empty list no prompt is shown, so the count of asked boxes stays the same.
    w.mnuEditDelete->trigger();   // nothing listed: nothing asked
    EXPECT_EQ(script().asked().size(), asked);
}

// A multi-delete that fails part-way deletes no ship-to.
TEST_F(KPXMaintenanceWindowsTest, FailedMultiDeleteKeepsEveryShipTo) {
    auto& w = openShipTos("cmdKPX");
    w.grdShipTo->Select(1, 1, 2, 1);
    ASSERT_EQ(w.grdShipTo->SelectedRows(), 2);
    // RowData of row 2 holds that ship-to's ID, and the runner is told to fail exactly its delete
    // statement.
    const std::string second = basic::CStr(w.grdShipTo->RowData(2));
    {
        // The recording runner exists only in this block, so the failure applies only to this
        // delete.
        datatest::RecordingRunner sent;
        sent.failWhen("exec KPXShipToDeleteRow " + second);
        script().answerMsgBox(forms::vbYes);
        // Yes confirms the delete and OK closes the error box titled "Fatal Error!".
        script().answerMsgBox(forms::vbOK);
        w.cmdDelete_Click();
    }
    EXPECT_EQ(script().last().title, "Fatal Error!");
    // No ship-to is left marked deleted, including the first selected one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXShipTo WHERE Deleted = 1"), 0);
}

// A ship-to list import from the maintenance window: its exceptions in their window, a store
// chosen there written to the ship-to.
TEST_F(KPXMaintenanceWindowsTest, ShipToImportExceptions) {
    // Each data row has six columns: name, IDs, branch "BR", store number, location and state.
    auto row = [](Variant name, Variant ids, Variant storeNo, Variant location, Variant state) {
        return std::vector<Variant>{name, ids, Variant("BR"), storeNo, location, state};
    };
    // A title row and a header row come first, then three ship-to rows; the 802 row with store
    // number 99 is expected among the "Can't Match Store" exceptions.
    const std::string path = workbookOf({{Variant("Ship-to list")}, {Variant("Name")},
                                         row(Variant("Acme Lumber"), Variant("802"), Variant(99.0), Variant(), Variant()),
                                         row(Variant("Zork Hardware"), Variant("900"), Variant(), Variant("Nowhere"), Variant("ZZ")),
                                         row(Variant("Acme Lumber"), Variant("'100,,105"), Variant(), Variant(), Variant())},
                                        "ShipTos.xlsx");
    auto& w = openShipTos("cmdKPX");
    // The open-file dialog gets the workbook, and OK answers the box shown before the exceptions.
    script().answerOpenFile(path);
    script().answerMsgBox(forms::vbOK);
    whenModal([&](QWidget* modal) {
        auto* exceptions = dynamic_cast<fKPXShipToExceptions*>(modal);
        ASSERT_NE(exceptions, nullptr);
        auto& grid = *exceptions->grdExceptions;
        // A row counts as keyless when its RowData is 0 or less, meaning no ship-to stands behind
        // it.
        long store = -1, root = -1, keyless = -1;
        for (long r = 1; r < grid.Rows(); ++r) {
            const std::string category = grid.TextMatrix(r, fKPXShipToExceptions::colCategory);
            if (category == "Can't Match Store") store = r;
            if (category == "Can't Match Root") root = r;
            if (basic::CLng(grid.RowData(r)) <= 0) keyless = r;
        }
        EXPECT_GT(root, 0);
        if (store > 0) {
            EXPECT_EQ(grid.TextMatrix(store, fKPXShipToExceptions::colShipToID), "802");
            whenModal([](QWidget* chooser) { pickRegion(chooser, 6); });
            // The Matched cell button opens the retailer chooser; region 6 goes into the RegionID
            // column here and into the ship-to's row by the end of the import.
            exceptions->grdExceptions_CellButtonClick(store, fKPXShipToExceptions::colMatched);
            EXPECT_EQ(grid.TextMatrix(store, fKPXShipToExceptions::colRegionID), "6");
        } else {
            ADD_FAILURE() << "no store exception";
        }
        // When the import produced no keyless row, one is appended by hand with RowData 0 so the
        // refusal can still be checked.
        if (keyless < 0) {   // a row of a Critical or Validation exception: no ship-to behind it
            grid.AddItem("\t-1\tCritical\tboom");
            grid.setRowData(grid.Rows() - 1, Variant(int32_t{0}));
            keyless = grid.Rows() - 1;
        }
        script().answerMsgBox(forms::vbOK);
        // On a keyless row the button shows the refusal message instead of a chooser.
        exceptions->grdExceptions_CellButtonClick(keyless, fKPXShipToExceptions::colMatched);
        EXPECT_EQ(script().last().prompt, "You cannot select a Retailer for this type of Exception.");
        testsupport::ExpectCaptionsFit(exceptions);
        ExpectButtonsWhole(exceptions);
        testsupport::SaveScreenshot(exceptions, "fKPXShipToExceptions");
        click(exceptions->cmdDone);
    });
    w.mnuToolsImport->trigger();
    bool said = false;
    // Any box titled "Display Exceptions" counts, whatever its position among the boxes asked.
    for (const auto& asked : script().asked()) said = said || asked.title == "Display Exceptions";
    EXPECT_TRUE(said);
    EXPECT_EQ(count("SELECT RetailerRegionID FROM KPXShipTo WHERE ShipToID = 802 AND Deleted = 0"), 6);
}

TEST_F(KPXMaintenanceWindowsTest, ProductWindowAssignAndTakeBack) {
    // Two more untyped products make three in the grid (1002, 1003, 1004); 1001 has type 1 and is
    // not listed.
    run("INSERT INTO KPXProduct (MajorMinorID, KPXProductDesc, ProductTypeID) VALUES (1003, 'Post Cap', NULL), "
        "(1004, 'Hanger', NULL)");
    auto& review = openFromPanel("cmdKPX");
    review.mnuToolsProducts->trigger();
    auto& w = forms::Default<fKPXProduct>();
    ASSERT_GT(w.tsProduct->TabCount(), 0);
    controls::ListBox* list = w.GetCurrentListBox();
    ASSERT_NE(list, nullptr);
    const int before = list->ListCount();
    ASSERT_EQ(w.grdKPXProduct->Rows() - 1, 3);   // 1002, 1003, 1004
    w.grdKPXProduct->Select(1, 1);
    // Rows 1 and 3 are selected but row 2 is not, so the move must handle a selection with a gap.
    w.grdKPXProduct->setIsSelected(3, true);
    const std::string first = w.grdKPXProduct->TextMatrix(1, 1), last = w.grdKPXProduct->TextMatrix(3, 1);
    // Both products go to the end of the current tab's list in grid order and get a ProductTypeID,
    // and only the middle product stays in the grid.
    click(w.cmdAddProduct);
    ASSERT_EQ(list->ListCount(), before + 2);
    EXPECT_EQ(list->ItemData(before), basic::CLng(Variant(first)));
    EXPECT_EQ(list->ItemData(before + 1), basic::CLng(Variant(last)));
    EXPECT_EQ(w.grdKPXProduct->Rows() - 1, 1);
    const std::string type = text("SELECT ProductTypeID FROM KPXProduct WHERE MajorMinorID = " + first);
    EXPECT_NE(type, "NULL");
    testsupport::ExpectCaptionsFit(&w);
    ExpectButtonsWhole(&w);
    testsupport::SaveScreenshot(&w, "fKPXProduct");

    // Removing the first added item sets its type back to NULL and appends it to the grid with
    // column 0 empty.
    list->setListIndex(before);
    list->setSelected(before, true);
    click(w.cmdRemoveProduct);
    EXPECT_EQ(text("SELECT ISNULL(ProductTypeID, -1) FROM KPXProduct WHERE MajorMinorID = " + first), "-1");
    EXPECT_EQ(w.grdKPXProduct->TextMatrix(w.grdKPXProduct->Rows() - 1, 1), first);
    EXPECT_EQ(w.grdKPXProduct->TextMatrix(w.grdKPXProduct->Rows() - 1, 0), "");

    // The Rovell feed shows its own products.
    w.setDataSourceCode("ROV");
    // Only 2002 is listed for Rovell, because 2001 has type 1.
    EXPECT_EQ(w.grdKPXProduct->Rows() - 1, 1);   // 2002
    EXPECT_EQ(w.grdKPXProduct->TextMatrix(1, 1), "2002");
}

// The add dialog: validation lines in order, the Rovell item, the existence test on the
// feed's own table.
TEST_F(KPXMaintenanceWindowsTest, ProductAddDialog) {
    auto& dialog = forms::Default<fKPXProductAddNew>();
    // A code with spaces around it still counts as Rovell, so the Item box shows.
    dialog.setDataSource(" ROV ");
    EXPECT_TRUE(dialog.txtItem->isVisibleTo(&dialog));
    script().answerMsgBox(forms::vbOK);
    dialog.cmdOK_Click();
    // An empty form lists all four missing values in one message, in this order, each ended by
    // CRLF.
    EXPECT_EQ(script().last().prompt, "Please enter a KPX description.\r\nPlease enter a Item.\r\nPlease enter a Major Minor "
                                      "ID.\r\nPlease select a Product Desc.\r\n");
    // The description and item take no more than their columns hold.
    dialog.txtKPXDesc->setText(std::string(104, 'p'));
    dialog.txtItem->setText(std::string(54, 'i'));
    // The boxes cut longer text to 100 and 50 characters.
    EXPECT_EQ(dialog.txtKPXDesc->Text(), std::string(100, 'p'));
    EXPECT_EQ(dialog.txtItem->Text(), std::string(50, 'i'));
    dialog.txtKPXDesc->setText("Rail");
    dialog.txtItem->setText("RL-4");
    dialog.cboProductType->setListIndex(0);
    struct Case { const char* id; const char* message; };
    // 0 and an ID larger than the box accepts get the same "enter" message, while 2001, an
    // existing Rovell product, is reported as in use.
    const Case refused[] = {{"0", "Please enter a Major Minor ID.\r\n"},
                            {"2001", "That Major/Minor ID is in use, please select another one.\r\n"},
                            {"99999999999", "Please enter a Major Minor ID.\r\n"}};
    for (const Case& c : refused) {
        dialog.txtMajorMinorID->setText(c.id);
        script().answerMsgBox(forms::vbOK);
        dialog.cmdOK_Click();
        EXPECT_EQ(script().last().prompt, c.message) << c.id;
    }
    // 1001 is a KPX product only: free for Rovell.
    dialog.txtMajorMinorID->setText("1001");
    // No box is queued because this OK succeeds: the in-use test looks only at ROVProduct, so 1001
    // is accepted and KPXProduct's 1001 is left as it was.
    dialog.cmdOK_Click();
    EXPECT_EQ(text("SELECT [Item] FROM ROVProduct WHERE MajorMinorID = 1001"), "RL-4");
    EXPECT_EQ(text("SELECT KPXProductDesc FROM KPXProduct WHERE MajorMinorID = 1001"), "2x10 Joist");

    // In the KPX feed the Item box is hidden, and the product goes to KPXProduct only.
    dialog.setDataSource("KPX");
    EXPECT_FALSE(dialog.txtItem->isVisibleTo(&dialog));
    dialog.txtMajorMinorID->setText("1005");
    dialog.txtKPXDesc->setText("Strap");
    dialog.cmdOK_Click();
    EXPECT_EQ(text("SELECT KPXProductDesc FROM KPXProduct WHERE MajorMinorID = 1005"), "Strap");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ROVProduct WHERE MajorMinorID = 1005"), 0);
    // The dialog is switched back to Rovell so the checks and the screenshot cover the Item box.
    dialog.setDataSource("ROV");
    testsupport::ExpectCaptionsFit(&dialog);
    ExpectButtonsWhole(&dialog);
    testsupport::SaveScreenshot(&dialog, "fKPXProductAddNew");
}

// The manual line: the amount must be a number; empty product and ship-to boxes become -1; the
// product and the ship-to come from their choosers; the line is listed after OK.
TEST_F(KPXMaintenanceWindowsTest, ManualLineEntry) {
    auto& review = openFromPanel("cmdKPX");
    // Insert New opens the line dialog modally, so every step in it runs inside this handler.
    whenModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<fKPXSalesAddNew*>(modal);
        ASSERT_NE(dialog, nullptr);
        // "abc" is refused, and trying OK fills the empty product and ship-to boxes with -1.
        dialog->txtSalesAmt->setText("abc");
        script().answerMsgBox(forms::vbOK);
        click(dialog->cmdOK);
        EXPECT_EQ(script().last().prompt, "Please enter a numeric Sales Amount.\r\n");
        EXPECT_EQ(dialog->txtMajorMinorID->Text(), "-1");
        EXPECT_EQ(dialog->txtKPXShipToID->Text(), "-1");
        // The product chooser opens modally from the dialog; its first item is 1001.
        whenModal([](QWidget* chooser) {
            auto* products = dynamic_cast<fKPXProductChoose*>(chooser);
            ASSERT_NE(products, nullptr);
            products->lstProducts->setListIndex(0);
            products->lstProducts->setSelected(0, true);
            ExpectButtonsWhole(products);
            click(products->cmdOK);
        });
        click(dialog->cmdMajorMinorID);
        EXPECT_EQ(dialog->txtMajorMinorID->Text(), "1001");
        whenModal([](QWidget* chooser) {
            auto* shipTos = dynamic_cast<fKPXShipToChoose*>(chooser);
            ASSERT_NE(shipTos, nullptr);
            // LoadData(1) loads ship-to 1, and OK then hands its ID and its name to the dialog.
            shipTos->LoadData(1);
            click(shipTos->cmdOK);
        });
        click(dialog->cmdKPXShipToID);
        EXPECT_EQ(dialog->txtKPXShipToID->Text(), "1");
        EXPECT_EQ(dialog->txtShipToName->Text(), "Acme Lumber");
        dialog->txtWarehouse->setText("W9");
        dialog->txtCustomer->setText("HAND");
        dialog->txtSalesAmt->setText("12.5");
        testsupport::ExpectCaptionsFit(dialog);
        ExpectButtonsWhole(dialog);
        testsupport::SaveScreenshot(dialog, "fKPXSalesAddNew");
        click(dialog->cmdOK);
    });
    review.mnuEditInsert->trigger();
    // After OK the line is stored with the values typed, and the review grid lists it as its only
    // data row.
    EXPECT_EQ(text("SELECT Customer FROM KPXSales WHERE Warehouse = 'W9'"), "HAND");
    EXPECT_EQ(count("SELECT MajorMinorID FROM KPXSales WHERE Warehouse = 'W9'"), 1001);
    EXPECT_EQ(count("SELECT KPXShipToID FROM KPXSales WHERE Warehouse = 'W9'"), 1);
    EXPECT_EQ(dataRows(*review.grdSales), 1);
}

}  // namespace
