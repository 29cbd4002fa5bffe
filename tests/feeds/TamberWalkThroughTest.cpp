// A month of Tamber sales walked through as an administrator does it in the running program:
// the review window opened from the main panel, a workbook sent as .xls imported, lines matched
// to a chosen and to a new ship-to, a product code mapped, a ship-to list imported with a store
// picked among its exceptions, a line entered by hand and two deleted, and the processing run
// before and after the Tamber distributor is chosen. The windows' own rules are tested beside
// this, one window at a time; here the steps have to fit together.
#include <QAction>
#include <QPushButton>
#include <filesystem>
#include <initializer_list>

#include "TamberFixture.h"
#include "app/Areas.h"
#include "areas/feeds/tamber/fTamberProduct.h"
#include "areas/feeds/tamber/fTamberSalesAddNew.h"
#include "areas/feeds/tamber/fTamberSalesEntry.h"
#include "areas/feeds/tamber/fTamberShipTo.h"
#include "areas/feeds/tamber/fTamberShipToAdd.h"
#include "areas/feeds/tamber/fTamberShipToChoose.h"
#include "areas/feeds/tamber/fTamberShipToExceptions.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/clsAppSetting.h"
#include "shell/fMain.h"
#include "support/Screenshot.h"
#include "support/Soffice.h"
#include "ui/fChooseDistro.h"
#include "ui/fChooseRetailer.h"
#include "ui/fMsgDisplay.h"

using namespace feedtest;
using basic::Variant;

namespace {

class TamberWalkThroughTest : public TamberTest {
protected:
    // A sales row of the distributor's workbook: warehouse, ship-to number, customer, city,
    // state, product code, description and the month's amount.
    static std::vector<Variant> sale(double shipTo, const char* customer, const char* city, const char* state,
                                     double product, double amount) {
        return {Variant("W1"), Variant(shipTo), Variant(), Variant(customer), Variant(), Variant(city), Variant(state),
                Variant(product), Variant("4X8 OSB"), Variant(amount), Variant(0.0), Variant(0.0)};
    }
    // A ship-to list row: retailer name, ship-to numbers, branch, store number, location, state.
    static std::vector<Variant> listRow(const char* name, const char* ids, Variant storeNo, const char* location,
                                        const char* state) {
        return {Variant(name), Variant(ids), Variant("BR"), storeNo, Variant(location), Variant(state)};
    }

    fTamberSalesEntry& openFromPanel() {
        RegisterAreas();
        click(forms::Default<fMain>().cmdTamber);
        return forms::Default<fTamberSalesEntry>();
    }
    // The line of an amount (every line of the walk has its own).
    int lineOf(double amount) const {
        return static_cast<int>(count("SELECT TamberSalesID FROM TamberSales WHERE Deleted = 0 AND SalesAmt = " +
                                      std::to_string(amount)));
    }
    static long rowOf(const fTamberSalesEntry& w, int lineID) {
        for (long row = w.grdSales->FixedRows(); row < w.grdSales->Rows(); ++row)
            if (w.grdSales->TextMatrix(row, fTamberSalesEntry::colTamberSalesID) == std::to_string(lineID)) return row;
        return -1;
    }
    static long dataRows(const fTamberSalesEntry& w) { return w.grdSales->Rows() - w.grdSales->FixedRows(); }
    // The row's colour as the user sees it, in its first and its last column alike.
    static bool yellow(const fTamberSalesEntry& w, int lineID) {
        const long row = rowOf(w, lineID);
        EXPECT_GT(row, 0) << "line " << lineID << " is not listed";
        const auto colour = w.grdSales->CellBackColor(row, 1);
        EXPECT_EQ(colour, w.grdSales->CellBackColor(row, w.grdSales->Cols() - 1)) << "line " << lineID;
        EXPECT_TRUE(colour == feeds::kIncompleteLineColor || colour == feeds::kCompleteLineColor) << "line " << lineID;
        return colour == feeds::kIncompleteLineColor;
    }
    static void selectOnly(fTamberSalesEntry& w, std::initializer_list<long> rows) {
        for (long row = 0; row < w.grdSales->Rows(); ++row) w.grdSales->setIsSelected(row, false);
        bool first = true;
        for (long row : rows) {
            if (first) w.grdSales->Select(row, 1);
            else w.grdSales->setIsSelected(row, true);
            first = false;
        }
    }
    long shipToOf(int lineID) const {
        return count("SELECT TamberShipToID FROM TamberSales WHERE TamberSalesID = " + std::to_string(lineID));
    }
    // In the open Select Retailer dialog: the store's node, then OK.
    static void pickStore(QWidget* modal, int retailerRegionID) {
        auto* chooser = dynamic_cast<fChooseRetailer*>(modal);
        ASSERT_NE(chooser, nullptr);
        controls::Node* node = chooser->tvRetailers->findNode("TVP" + std::to_string(retailerRegionID));
        ASSERT_NE(node, nullptr);
        chooser->tvRetailers->setSelectedItem(node);
        chooser->tvRetailers->NodeClick(node);
        click(chooser->cmdOK);
    }
};

TEST_F(TamberWalkThroughTest, AMonthFromImportToRetailerSales) {
    LEDGRA_SOFFICE_FOR_INPUT_OR_SKIP(soffice);

    // 1. Tamber Import on the main panel opens the review window, empty.
    auto& w = openFromPanel();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(dataRows(w), 0);
    w.txtActivityDate->setText("3/31/2009");

    // 2. The distributor's workbook, sent as .xls. Fixture ship-to 1 is Acme Lumber #500 in
    //    Boston (store 4); code 1001 has a product type, 1002 none.
    const std::string xls = asXls(workbookOf(
        {{Variant("Tamber Ply sales")},
         {Variant("Divid"), Variant("Customer"), Variant("Shipto")},
         sale(500, "Acme Lumber", "Boston", "MA", 1001, 100.25),   // complete
         sale(500, "Acme Lumber", "Boston", "MA", 1002, 20),       // code without a type
         sale(601, "Bolt Supply", "Toronto", "ON", 1001, 30),      // no such ship-to: chosen by hand
         sale(601, "Bolt Supply", "Toronto", "ON", 1001, 31),      //   ... and its look-alike
         sale(810, "Acme Lumber", "Salem", "OR", 1001, 40),        // a ship-to created for it
         sale(810, "Acme Lumber", "Salem", "OR", 1001, 41),        //   ... and its look-alike
         sale(999, "Nobody Else", "Nowhere", "ZZ", 1001, 3),       // stays unmatched
         sale(998, "Zed Co", "Elsewhere", "ZZ", 1001, 5)},         // deleted
        "March.xlsx"));
    ASSERT_FALSE(xls.empty());
    const std::string sent = Bytes(xls);
    std::vector<std::string> exceptions;
    whenModal([&](QWidget* modal) {
        auto* messages = qobject_cast<fMsgDisplay*>(modal);
        ASSERT_NE(messages, nullptr);
        for (long i = 0; i < messages->lstMsgs->ListCount(); ++i) exceptions.push_back(messages->lstMsgs->List(i));
        click(messages->OKButton);
    });
    script().answerOpenFile(xls);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    const std::string beside = std::filesystem::path(xls).replace_extension(".xlsx").string();
    EXPECT_EQ(script().last().title, "Import Sales");
    EXPECT_EQ(script().last().prompt, "Tamber Ply Sales Import Completed.\n\n8 sales lines stored.\r\n"
                                      "The results were saved in " + beside + ". The .xls file was not changed.");
    EXPECT_TRUE(std::filesystem::exists(beside));
    EXPECT_EQ(Bytes(xls), sent);
    EXPECT_EQ(exceptions.size(), 6u);   // the six lines without a ship-to
    ASSERT_EQ(dataRows(w), 8);
    EXPECT_EQ(w.StatusText(), "Records: 8 Total Sales: " + basic::FormatCurrency(Variant(270.25)));
    const int complete = lineOf(100.25), untyped = lineOf(20), chosen = lineOf(30), chosenAlike = lineOf(31),
              created = lineOf(40), createdAlike = lineOf(41), unmatched = lineOf(3), unwanted = lineOf(5);
    EXPECT_FALSE(yellow(w, complete));
    for (int line : {untyped, chosen, chosenAlike, created, createdAlike, unmatched, unwanted})
        EXPECT_TRUE(yellow(w, line)) << line;
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "TamberWalkThrough_imported");

    // 3a. The Retailer "..." of a Bolt Supply line: Bolt Supply #600 (store 8) chosen from the
    //     list; the other line of that address follows.
    whenModal([&](QWidget* modal) {
        auto* chooser = dynamic_cast<fTamberShipToChoose*>(modal);
        ASSERT_NE(chooser, nullptr);
        long bolt = -1;
        for (long r = chooser->grdShipTo->FixedRows(); r < chooser->grdShipTo->Rows(); ++r)
            if (chooser->grdShipTo->TextMatrix(r, fTamberShipToChoose::colTamberShipToID) == "2") bolt = r;
        ASSERT_GT(bolt, 0);
        chooser->grdShipTo->Select(bolt, 1);
        EXPECT_EQ(chooser->txtChosen->Text(), "Bolt Supply, Toronto, 600");
        click(chooser->cmdOK);
    });
    emit w.grdSales->CellButtonClick(rowOf(w, chosen), fTamberSalesEntry::colRetailer);
    EXPECT_EQ(shipToOf(chosen), 2);
    EXPECT_EQ(shipToOf(chosenAlike), 2);
    EXPECT_FALSE(yellow(w, chosen));
    EXPECT_FALSE(yellow(w, chosenAlike));

    // 3b. Create New Ship To for a Salem line: the dialog comes filled from the line; stored
    //     without a store, both Salem lines get it and stay yellow.
    selectOnly(w, {rowOf(w, created)});
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberShipToAdd*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->txtRetailer->Text(), "Acme Lumber");
        EXPECT_EQ(dialog->txtShipToID->Text(), "810");
        EXPECT_EQ(dialog->txtLocation->Text(), "Salem");
        EXPECT_EQ(dialog->txtState->Text(), "OR");
        click(dialog->cmdOK);
    });
    w.mnuEditCreateShipTo->trigger();
    const long salem = count("SELECT TamberShipToID FROM TamberShipTo WHERE RetailerName = 'Acme Lumber' AND ShipToID = 810");
    ASSERT_GT(salem, 3);
    EXPECT_EQ(shipToOf(created), salem);
    EXPECT_EQ(shipToOf(createdAlike), salem);
    EXPECT_EQ(w.grdSales->TextMatrix(rowOf(w, createdAlike), fTamberSalesEntry::colShipToID), "810");
    EXPECT_TRUE(yellow(w, created));
    EXPECT_EQ(shipToOf(unmatched), -1);

    // 4. Tamber Products: code 1002 mapped with ">>" to the first tab's product type.
    w.mnuToolsProducts->trigger();
    auto* products = forms::Find<fTamberProduct>();
    ASSERT_NE(products, nullptr);
    ASSERT_EQ(products->grdTamberProduct->Rows() - 1, 1);
    EXPECT_EQ(products->grdTamberProduct->TextMatrix(1, 1), "1002");
    ASSERT_EQ(products->GetCurrentListBox(), products->lst[0]);
    products->grdTamberProduct->Select(1, 1);
    click(products->cmdAddProduct);
    EXPECT_EQ(products->grdTamberProduct->Rows() - 1, 0);
    EXPECT_EQ(products->lst[0]->List(products->lst[0]->ListCount() - 1), "1002\tRim Board");
    EXPECT_EQ(count("SELECT ProductTypeID FROM TamberProduct WHERE MajorMinorID = 1002"), 1);
    click(products->cmdDone);
    w.mnuEditRefreshGrid->trigger();
    EXPECT_FALSE(yellow(w, untyped));

    // 5. ShipTo Maintenance, Import: the list names the Salem ship-to again (no store of that
    //    name: an exception, where the user picks store 6) and two new Portland ship-tos
    //    (matched to store 6 by the import itself).
    const std::string list = workbookOf({{Variant("Tamber ship-tos")},
                                         {Variant("Name"), Variant("IDs")},
                                         listRow("Acme Lumber", "810", Variant(), "Salem", "OR"),
                                         listRow("Acme Lumber", "'820-821", Variant(7.0), "Portland", "OR")},
                                        "ShipTos.xlsx");
    w.mnuToolsShipTo->trigger();
    auto* shipTos = forms::Find<fTamberShipTo>();
    ASSERT_NE(shipTos, nullptr);
    ASSERT_TRUE(shipTos->isVisible());
    bool picked = false;
    whenModal([&](QWidget* modal) {
        auto* window = dynamic_cast<fTamberShipToExceptions*>(modal);
        ASSERT_NE(window, nullptr);
        auto& grid = *window->grdExceptions;
        ASSERT_EQ(grid.Rows() - 1, 1);
        EXPECT_EQ(grid.TextMatrix(1, fTamberShipToExceptions::colCategory), "Can't Match Store");
        EXPECT_EQ(grid.TextMatrix(1, fTamberShipToExceptions::colShipToID), "810");
        whenModal([](QWidget* chooser) { pickStore(chooser, 6); });
        window->grdExceptions_CellButtonClick(1, fTamberShipToExceptions::colMatched);
        EXPECT_EQ(grid.TextMatrix(1, fTamberShipToExceptions::colRegionID), "6");
        picked = true;
        click(window->cmdDone);
    });
    script().answerOpenFile(list);
    script().answerMsgBox(forms::vbOK);
    shipTos->mnuToolsImport->trigger();
    EXPECT_TRUE(picked);
    EXPECT_EQ(script().last().prompt, "Some records could not be processed.");
    EXPECT_EQ(count("SELECT RetailerRegionID FROM TamberShipTo WHERE TamberShipToID = " + std::to_string(salem)), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberShipTo WHERE ShipToID IN (820, 821) AND RetailerRegionID = 6"), 2);
    EXPECT_EQ(shipTos->grdShipTo->Rows() - 1, 6);
    shipTos->mnuFileClose->trigger();
    w.mnuEditRefreshGrid->trigger();
    EXPECT_FALSE(yellow(w, created));
    EXPECT_FALSE(yellow(w, createdAlike));

    // 6. A line entered by hand, then it and the Zed Co line deleted together.
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<fTamberSalesAddNew*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->txtSalesAmt->setText("12.5");
        click(dialog->cmdOK);
    });
    w.mnuEditInsert->trigger();
    ASSERT_EQ(dataRows(w), 9);
    const int byHand = lineOf(12.5);
    EXPECT_TRUE(yellow(w, byHand));
    selectOnly(w, {rowOf(w, byHand), rowOf(w, unwanted)});
    script().answerMsgBox(forms::vbYes);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().last().prompt, "Delete multiple Sales records?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales WHERE Deleted <> 0"), 2);
    ASSERT_EQ(dataRows(w), 7);
    EXPECT_EQ(rowOf(w, byHand), -1);
    EXPECT_EQ(rowOf(w, unwanted), -1);
    EXPECT_EQ(w.StatusText(), "Records: 7 Total Sales: " + basic::FormatCurrency(Variant(265.25)));

    // 7. Process Sales Data before a Tamber distributor is chosen: every line stays, and the
    //    message says why.
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().title, "Updated");
    EXPECT_EQ(script().last().prompt,
              "No Tamber distributor is selected (Edit > Select Tamber Distributor), so its lines stay pending.");
    EXPECT_EQ(dataRows(w), 7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales"), 0);

    //    Select Tamber Distributor: Bolt Distribution; then the complete lines become its
    //    retailer sales, each at its ship-to's store, and only the unmatched line is left.
    whenModal([](QWidget* modal) {
        auto* chooser = dynamic_cast<fChooseDistro*>(modal);
        ASSERT_NE(chooser, nullptr);
        controls::Node* node = chooser->tvDistros->findNode("TVP16");
        ASSERT_NE(node, nullptr);
        chooser->tvDistros->setSelectedItem(node);
        chooser->tvDistros->NodeClick(node);
        click(chooser->cmdOK);
    });
    w.mnuEditSelectTamber->trigger();
    EXPECT_EQ(gAppSetting().TamberDistroID(), 16);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsProcess->trigger();
    EXPECT_EQ(script().last().prompt, "Done.");
    ASSERT_EQ(dataRows(w), 1);
    EXPECT_GT(rowOf(w, unmatched), 0);
    EXPECT_EQ(w.StatusText(), "Records: 1 Total Sales: " + basic::FormatCurrency(Variant(3.0)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberSales WHERE Imported = 1"), 6);
    struct Booked { int store; int lines; double total; };
    for (const Booked& b : {Booked{4, 2, 120.25}, Booked{8, 2, 61}, Booked{6, 2, 81}}) {
        const std::string where = " FROM RetailerRegionSales WHERE DistributorRegionID = 16 AND RetailerRegionID = " +
                                  std::to_string(b.store);
        EXPECT_EQ(count("SELECT COUNT(*)" + where), b.lines) << b.store;
        EXPECT_DOUBLE_EQ(scalar("SELECT SUM(RetailerRegionSalesAmt)" + where).toDouble(), b.total) << b.store;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE DistributorRegionID <> 16"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegionSales WHERE ProductTypeID = 1"), 6);
}

// Without the right to manage the feeds, the main panel's button and its label are disabled,
// and a click opens nothing.
TEST_F(TamberWalkThroughTest, ButtonDisabledWithoutCanManage) {
    signIn(testsupport::kDataEntry);
    RegisterAreas();
    auto& panel = forms::Default<fMain>();
    EXPECT_FALSE(panel.cmdTamber->isEnabled());
    EXPECT_FALSE(panel.lblTamberImport->isEnabled());
    click(panel.cmdTamber);
    EXPECT_EQ(forms::Find<fTamberSalesEntry>(), nullptr);
}

}  // namespace
