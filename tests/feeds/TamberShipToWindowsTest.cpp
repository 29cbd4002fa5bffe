// The Tamber ship-to windows: the maintenance window with its store button, deletes, Insert New
// and list import; the import exceptions window; the chooser; the add dialog with its checks
// and its two callers, each with a dialog of its own.
#include <QAction>
#include <QPushButton>
#include <filesystem>

#include "FeedWindowFixture.h"
#include "TamberFixture.h"
#include "data/RecordingRunner.h"
#include "areas/feeds/kpx/fKPXShipToChoose.h"
#include "areas/feeds/tamber/ITamberShipToSink.h"
#include "areas/feeds/tamber/clsTamberShipToImport.h"
#include "areas/feeds/tamber/fTamberShipTo.h"
#include "areas/feeds/tamber/fTamberShipToAdd.h"
#include "areas/feeds/tamber/fTamberShipToChoose.h"
#include "areas/feeds/tamber/fTamberShipToExceptions.h"
#include "data/clsDB.h"
#include "data/clsTamberSales.h"
#include "data/clsTamberShipTo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "support/Screenshot.h"
#include "ui/fChooseRetailer.h"

using namespace feedtest;
using basic::Variant;

namespace {

// The review window as the add dialog sees it: what it was handed back.
class StandInSink : public ITamberShipToSink {
public:
    std::vector<std::pair<std::shared_ptr<clsTamberShipTo>, std::string>> added;
    void AddNewTamberShipTo(const std::shared_ptr<clsTamberShipTo>& shipTo, const std::string& desc) override {
        added.emplace_back(shipTo, desc);
    }
};

// A list row: retailer name, ship-to numbers, branch, store number, location, state.
std::vector<Variant> shipToWindowListRow(Variant name, Variant ids, Variant storeNo, Variant location, Variant state) {
    return {name, ids, Variant("BR"), storeNo, location, state};
}

class TamberShipToWindowsTest : public TamberTest {
protected:
    static long rowOfShipTo(const controls::Grid& grid, int tamberShipToID) {
        for (long row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (basic::CLng(grid.RowData(row)) == tamberShipToID) return row;
        return -1;
    }
    // In the open Select Retailer dialog: the region (0: No Selection, -1: Cancel), then OK.
    static void pickRegion(QWidget* modal, int regionID) {
        auto* chooser = dynamic_cast<fChooseRetailer*>(modal);
        ASSERT_NE(chooser, nullptr);
        if (regionID < 0) {
            click(chooser->cmdCancel);
            return;
        }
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
    // Types into a cell as its user would; the edit may be refused before it starts.
    static void typeInto(controls::Grid& grid, long row, long col, const std::string& typed) {
        grid.Select(row, col);
        grid.EditCell();
        if (!grid.IsEditing()) return;
        grid.setEditText(typed);
        grid.FinishEditing();
    }
    fTamberShipTo& openShipTos() {
        auto& w = forms::Default<fTamberShipTo>();
        w.Show();
        return w;
    }
    std::string regionOf(int tamberShipToID) const {
        return text("SELECT ISNULL(RetailerRegionID, -1) FROM TamberShipTo WHERE TamberShipToID = " +
                    std::to_string(tamberShipToID));
    }
    // A column of a ship-to as text, "none" for Null.
    std::string field(long id, const char* column) const {
        return text("SELECT ISNULL(CAST(" + std::string(column) + " AS VARCHAR(100)), 'none') FROM TamberShipTo "
                    "WHERE TamberShipToID = " + std::to_string(id));
    }
    long shipTos() const { return count("SELECT COUNT(*) FROM TamberShipTo WHERE Deleted = 0"); }
    int addSalesLine(const std::string& name, const std::string& importShipToID, const std::string& customer) {
        run("INSERT INTO TamberSales (BatchID, ActivityDate, Customer, SalesAmt, ShipToName, ShipToCity, ShipToState, "
            "ImportShipToID) VALUES (1, '2009-03-03', " + customer + ", 5, '" + name + "', 'Salem', 'OR', " +
            importShipToID + ")");
        return static_cast<int>(count("SELECT MAX(TamberSalesID) FROM TamberSales"));
    }
};

TEST_F(TamberShipToWindowsTest, ShipToListAndTheStoreButton) {
    run("INSERT INTO TamberShipTo (TamberShipToID, RetailerName, ShipToID, Deleted) VALUES (4, 'Gone Co', 900, 1)");
    run("INSERT INTO KPXShipTo (KPXShipToID, RetailerName, ShipToID, DataSource, Deleted) VALUES (9, 'Kpx Only', 1, 'KPX', 0)");
    auto& w = openShipTos();
    EXPECT_EQ(w.caption(), "Tamber ShipTo Entry");
    ASSERT_EQ(w.grdShipTo->Rows() - 1, 3);   // the live Tamber ship-tos only
    EXPECT_EQ(rowOfShipTo(*w.grdShipTo, 4), -1);
    EXPECT_EQ(w.grdShipTo->TextMatrix(0, fTamberShipTo::colStore), "Assigned Store");
    const long mapped = rowOfShipTo(*w.grdShipTo, 1);
    EXPECT_EQ(w.grdShipTo->TextMatrix(mapped, 2), "500");
    EXPECT_EQ(w.grdShipTo->TextMatrix(mapped, fTamberShipTo::colStoreID), "4");
    EXPECT_NE(w.grdShipTo->TextMatrix(mapped, fTamberShipTo::colStore), "");
    const long row = rowOfShipTo(*w.grdShipTo, 3);
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, fTamberShipTo::colStoreID), "0");
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, fTamberShipTo::colStore), "");

    // Cancel changes nothing; a store is written at once; No Selection clears it.
    whenModal([](QWidget* modal) { pickRegion(modal, -1); });
    w.grdShipTo_CellButtonClick(row, fTamberShipTo::colStore);
    EXPECT_EQ(regionOf(3), "-1");
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, fTamberShipTo::colStoreID), "0");
    whenModal([](QWidget* modal) { pickRegion(modal, 6); });
    w.grdShipTo_CellButtonClick(row, fTamberShipTo::colStore);
    EXPECT_EQ(regionOf(3), "6");
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, fTamberShipTo::colStoreID), "6");
    const std::string store = w.grdShipTo->TextMatrix(row, fTamberShipTo::colStore);
    EXPECT_NE(store, "");
    whenModal([](QWidget* modal) { pickRegion(modal, 0); });
    w.grdShipTo_CellButtonClick(mapped, fTamberShipTo::colStore);
    EXPECT_EQ(regionOf(1), "-1");
    EXPECT_EQ(w.grdShipTo->TextMatrix(mapped, fTamberShipTo::colStoreID), "0");
    EXPECT_EQ(w.grdShipTo->TextMatrix(mapped, fTamberShipTo::colStore), "");

    // Typed text reaches no cell: the button column drops it, the others take no edit.
    typeInto(*w.grdShipTo, row, fTamberShipTo::colStore, "Typed Store");
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, fTamberShipTo::colStore), store);
    typeInto(*w.grdShipTo, row, 1, "Renamed");
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, 1), "Acme Lumber");
    testsupport::ExpectCaptionsFit(&w);
    testsupport::SaveScreenshot(&w, "fTamberShipTo");

    // File > Close hides it with its rows; the title-bar close unloads it.
    run("DELETE FROM TamberShipTo WHERE TamberShipToID = 2");
    w.mnuFileClose->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.isLoaded());
    w.Show();
    EXPECT_EQ(w.grdShipTo->Rows() - 1, 3);
    w.close();
    EXPECT_FALSE(forms::Find<fTamberShipTo>() && forms::Find<fTamberShipTo>()->isLoaded());
    EXPECT_EQ(openShipTos().grdShipTo->Rows() - 1, 2);
}

TEST_F(TamberShipToWindowsTest, DeleteOneAndSeveralShipTos) {
    auto& w = openShipTos();
    w.grdShipTo->Select(rowOfShipTo(*w.grdShipTo, 2), 1);
    script().answerMsgBox(forms::vbNo);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().last().prompt, "Delete Row?");
    EXPECT_EQ(shipTos(), 3);
    script().answerMsgBox(forms::vbYes);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberShipTo WHERE Deleted = 1 AND TamberShipToID = 2"), 1);
    ASSERT_EQ(w.grdShipTo->Rows() - 1, 2);
    w.grdShipTo->Select(1, 1, 2, 1);
    ASSERT_EQ(w.grdShipTo->SelectedRows(), 2);
    script().answerMsgBox(forms::vbYes);
    w.mnuEditDelete->trigger();
    EXPECT_EQ(script().last().prompt, "Delete multiple Ship-to's?");
    EXPECT_EQ(script().last().title, "Confirm Multi-Delete");
    EXPECT_EQ(shipTos(), 0);
    EXPECT_EQ(w.grdShipTo->Rows() - 1, 0);
    const size_t asked = script().asked().size();
    w.mnuEditDelete->trigger();   // nothing listed: nothing asked
    EXPECT_EQ(script().asked().size(), asked);
}

// Insert New: one modeless dialog of the window's own; OK appends the new ship-to as the last
// row, out of the sort order.
TEST_F(TamberShipToWindowsTest, InsertNewAppendsTheStoredShipTo) {
    auto& w = openShipTos();
    w.mnuEditInsert->trigger();
    fTamberShipToAdd* dialog = w.AddDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->Caller(), static_cast<ITamberShipToSink*>(&w));
    dialog->txtRetailer->setText("Birch Mill");
    w.mnuEditInsert->trigger();   // a second Insert New: the same dialog, what was typed kept
    EXPECT_EQ(w.AddDialog(), dialog);
    EXPECT_EQ(dialog->txtRetailer->Text(), "Birch Mill");
    dialog->txtShipToID->setText("321");
    dialog->txtStoreNo->setText("14");
    whenModal([](QWidget* modal) { pickRegion(modal, 6); });
    click(dialog->cmdChooseRetailer);
    const std::string store = dialog->txtRetailerRegionDesc->Text();
    click(dialog->cmdOK);
    EXPECT_FALSE(dialog->isLoaded());
    const long id = count("SELECT TamberShipToID FROM TamberShipTo WHERE RetailerName = 'Birch Mill'");
    EXPECT_EQ(field(id, "ShipToID"), "321");
    EXPECT_EQ(field(id, "StoreNo"), "14");
    EXPECT_EQ(field(id, "RetailerRegionID"), "6");
    EXPECT_EQ(field(id, "Branch"), "none");
    const long last = w.grdShipTo->Rows() - 1;
    ASSERT_EQ(last, 4);
    EXPECT_EQ(basic::CLng(w.grdShipTo->RowData(last)), id);
    EXPECT_EQ(w.grdShipTo->TextMatrix(last, 1), "Birch Mill");
    EXPECT_EQ(w.grdShipTo->TextMatrix(last, 4), "14");
    EXPECT_EQ(w.grdShipTo->TextMatrix(last, fTamberShipTo::colStore), store);
    EXPECT_EQ(w.grdShipTo->TextMatrix(last, fTamberShipTo::colStoreID), "6");
    w.mnuEditInsert->trigger();   // the next one starts empty
    EXPECT_EQ(w.AddDialog()->txtRetailer->Text(), "");
    click(w.AddDialog()->cmdCancel);
    EXPECT_EQ(w.grdShipTo->Rows() - 1, 4);
}

// What OK refuses, each in one "Validation Error" box; the dialog keeps the entries and
// nothing is stored.
TEST_F(TamberShipToWindowsTest, AddDialogRefusals) {
    struct Case {
        const char* name;
        const char* shipToID;
        const char* message;
    };
    const Case cases[] = {
        {"", "", "Please enter a Retailer Name.\r\nPlease enter a Ship-To ID.\r\n"},
        {"   ", "5", "Please enter a Retailer Name.\r\n"},
        {"Cedar Yard", "  ", "Please enter a Ship-To ID.\r\n"},
        {"Cedar Yard", "99999999999", "Please enter a valid Ship-To ID.\r\n"},
        {"Cedar Yard", "12AB", "Please enter a valid Ship-To ID.\r\n"},
        {"Acme Lumber", "500", "That Ship-To is already on file.\r\n"},
    };
    auto& w = openShipTos();
    w.mnuEditInsert->trigger();
    fTamberShipToAdd* dialog = w.AddDialog();
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        dialog->txtRetailer->setText(c.name);
        dialog->txtShipToID->setText(c.shipToID);
        script().answerMsgBox(forms::vbOK);
        click(dialog->cmdOK);
        EXPECT_EQ(script().last().title, "Validation Error") << c.name << "/" << c.shipToID;
        EXPECT_EQ(script().last().prompt, c.message) << c.name << "/" << c.shipToID;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->txtShipToID->Text(), c.shipToID);
        EXPECT_EQ(shipTos(), 3);
    }
    // A deleted ship-to with the same name and number is no obstacle.
    run("UPDATE TamberShipTo SET Deleted = 1 WHERE TamberShipToID = 3");
    dialog->txtRetailer->setText("Acme Lumber");
    dialog->txtShipToID->setText("700");
    click(dialog->cmdOK);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberShipTo WHERE ShipToID = 700 AND Deleted = 0"), 1);
}

// Both callers: the ship-to window keeps its modeless dialog while the review window's Create
// New Ship To runs a modal one of its own, filled from the line; each is answered by its own.
TEST_F(TamberShipToWindowsTest, TwoCallersTwoDialogs) {
    const int line = addSalesLine("  Cedar Yard", "NULL", "'CEDAR'");
    const int bare = addSalesLine("Pine Co", "'4711'", "NULL");
    auto& w = openShipTos();
    w.mnuEditInsert->trigger();
    fTamberShipToAdd* own = w.AddDialog();
    own->txtRetailer->setText("Half Typed");

    StandInSink review;
    auto fromReview = [&](int salesID, const std::function<void(fTamberShipToAdd&)>& steps) {
        auto* dialog = new fTamberShipToAdd();
        dialog->Load();
        dialog->setCaller(&review);
        dialog->Populate(*gDB().GetTamberSalesRecord(salesID));
        whenModal([&](QWidget* modal) {
            auto* shown = dynamic_cast<fTamberShipToAdd*>(modal);
            ASSERT_EQ(shown, dialog);
            EXPECT_NE(shown, own);
            steps(*shown);
        });
        dialog->ShowModal();
        if (dialog->isLoaded()) dialog->Unload();
    };
    fromReview(line, [&](fTamberShipToAdd& d) {
        EXPECT_EQ(d.txtRetailer->Text(), "  Cedar Yard");
        EXPECT_EQ(d.txtShipToID->Text(), "0");   // a Null ImportShipToID
        EXPECT_EQ(d.txtBranch->Text(), "CEDAR");
        EXPECT_EQ(d.txtStoreNo->Text(), "");
        EXPECT_EQ(d.txtLocation->Text(), "Salem");
        EXPECT_EQ(d.txtState->Text(), "OR");
        testsupport::ExpectCaptionsFit(&d);
        ExpectButtonsWhole(&d);
        testsupport::SaveScreenshot(&d, "fTamberShipToAdd");
        click(d.cmdOK);
    });
    ASSERT_EQ(review.added.size(), 1u);
    const auto& [shipTo, desc] = review.added.front();
    EXPECT_GT(shipTo->TamberShipToID(), 0);
    EXPECT_EQ(desc, "");   // no retailer chosen
    const long id = shipTo->TamberShipToID();
    EXPECT_EQ(field(id, "RetailerName"), "  Cedar Yard");   // as typed, spaces kept
    EXPECT_EQ(field(id, "ShipToID"), "0");
    EXPECT_EQ(field(id, "RetailerRegionID"), "none");
    EXPECT_EQ(field(id, "StoreNo"), "none");
    EXPECT_EQ(field(id, "StoreLocation"), "Salem");
    EXPECT_EQ(w.grdShipTo->Rows() - 1, 3);   // the ship-to window was not the caller
    EXPECT_EQ(own->txtRetailer->Text(), "Half Typed");

    // A line without a customer leaves Branch empty; Cancel stores nothing and tells no one.
    const long before = shipTos();
    fromReview(bare, [](fTamberShipToAdd& d) {
        EXPECT_EQ(d.txtShipToID->Text(), "4711");
        EXPECT_EQ(d.txtBranch->Text(), "");
        click(d.cmdCancel);
    });
    EXPECT_EQ(shipTos(), before);
    EXPECT_EQ(review.added.size(), 1u);
}

// An import with exceptions of all four kinds: the rows, the message of a row without a
// ship-to, a store chosen there written at once and shown in the ship-to window afterwards.
TEST_F(TamberShipToWindowsTest, ImportWithExceptions) {
    const std::string path = workbookOf({{Variant("Tamber ship-tos")},
                                         {Variant("Name"), Variant("IDs")},
                                         shipToWindowListRow(Variant("Zork Hardware"), Variant("900"), Variant(), Variant("Nowhere"), Variant("ZZ")),
                                         shipToWindowListRow(Variant("Acme Lumber"), Variant("802"), Variant(99.0), Variant(), Variant()),
                                         shipToWindowListRow(Variant("Acme Lumber"), Variant(), Variant(), Variant(), Variant()),
                                         shipToWindowListRow(Variant("Acme Lumber"), Variant("12A"), Variant(), Variant(), Variant())},
                                        "ShipTos.xlsx");
    auto& w = openShipTos();
    script().answerOpenFile(path);
    script().answerMsgBox(forms::vbOK);
    bool shown = false;
    whenModal([&](QWidget* modal) {
        auto* exceptions = dynamic_cast<fTamberShipToExceptions*>(modal);
        ASSERT_NE(exceptions, nullptr);
        shown = true;
        auto& grid = *exceptions->grdExceptions;
        std::vector<std::string> categories;
        long store = -1, validation = -1;
        for (long r = 1; r < grid.Rows(); ++r) {
            const std::string category = grid.TextMatrix(r, fTamberShipToExceptions::colCategory);
            categories.push_back(grid.TextMatrix(r, fTamberShipToExceptions::colRow) + " " + category);
            if (category == "Can't Match Store") store = r;
            if (category == "Validation Error") validation = r;
        }
        EXPECT_EQ(categories, (std::vector<std::string>{"3 Can't Match Root", "4 Can't Match Store",
                                                        "5 Validation Error", "6 Critical"}));
        ASSERT_GT(store, 0);
        EXPECT_EQ(grid.TextMatrix(store, fTamberShipToExceptions::colShipToID), "802");
        EXPECT_EQ(grid.TextMatrix(store, 5), "Acme Lumber");
        EXPECT_EQ(grid.TextMatrix(store, 7), "99");
        EXPECT_EQ(grid.TextMatrix(validation, fTamberShipToExceptions::colShipToID), "");
        for (long r : {validation, grid.Rows() - 1}) {   // the Validation and the Critical row
            script().answerMsgBox(forms::vbOK);
            exceptions->grdExceptions_CellButtonClick(r, fTamberShipToExceptions::colMatched);
            EXPECT_EQ(script().last().prompt, "You cannot select a Retailer for this type of Exception.");
            EXPECT_EQ(script().last().title, "Select Retailer");
        }
        whenModal([](QWidget* chooser) { pickRegion(chooser, 6); });
        exceptions->grdExceptions_CellButtonClick(store, fTamberShipToExceptions::colMatched);
        EXPECT_EQ(grid.TextMatrix(store, fTamberShipToExceptions::colRegionID), "6");
        EXPECT_EQ(count("SELECT RetailerRegionID FROM TamberShipTo WHERE ShipToID = 802 AND Deleted = 0"), 6);
        const std::string matched = grid.TextMatrix(store, fTamberShipToExceptions::colMatched);
        typeInto(grid, store, fTamberShipToExceptions::colMatched, "Typed Store");
        EXPECT_EQ(grid.TextMatrix(store, fTamberShipToExceptions::colMatched), matched);
        grid.Select(store, 1);
        testsupport::ExpectCaptionsFit(exceptions);
        ExpectButtonsWhole(exceptions);
        testsupport::SaveScreenshot(exceptions, "fTamberShipToExceptions");
        click(exceptions->cmdDone);
    });
    w.mnuToolsImport->trigger();
    EXPECT_TRUE(shown);
    bool said = false;
    for (const auto& asked : script().asked())
        said = said || (asked.title == "Display Exceptions" && asked.prompt == "Some records could not be processed.");
    EXPECT_TRUE(said);
    // Done hid the window; it keeps the import until the next one.
    auto* exceptions = forms::Find<fTamberShipToExceptions>();
    ASSERT_NE(exceptions, nullptr);
    EXPECT_TRUE(exceptions->isLoaded());
    EXPECT_FALSE(exceptions->isVisible());
    // The grid was read again: the new ship-tos show, 802 with the store chosen.
    const long row = rowOfShipTo(*w.grdShipTo, static_cast<int>(count(
        "SELECT TamberShipToID FROM TamberShipTo WHERE ShipToID = 802 AND Deleted = 0")));
    ASSERT_GT(row, 0);
    EXPECT_EQ(w.grdShipTo->TextMatrix(row, fTamberShipTo::colStoreID), "6");
    EXPECT_FALSE(w.pbar->isVisible());
}

// An import without exceptions ends with "Done."; from an .xls the message says where the
// results went.
TEST_F(TamberShipToWindowsTest, ImportWithoutExceptions) {
    const std::string xlsx = workbookOf({{Variant("Tamber ship-tos")},
                                         {Variant("Name"), Variant("IDs")},
                                         shipToWindowListRow(Variant("Acme Lumber"), Variant("'800-801"), Variant(7.0),
                                                 Variant("Portland"), Variant("OR"))},
                                        "ShipTos.xlsx");
    const std::string xls = asXls(xlsx);
    auto& w = openShipTos();
    script().answerOpenFile(xls.empty() ? xlsx : xls);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    EXPECT_EQ(script().last().title, "Import Ship-To");
    if (xls.empty()) {
        EXPECT_EQ(script().last().prompt, "Done.");
    } else {
        const std::string beside = std::filesystem::path(xls).replace_extension(".xlsx").string();
        EXPECT_EQ(script().last().prompt, "Done.\r\nThe results were saved in " + beside + ". The .xls file was not changed.");
    }
    EXPECT_EQ(w.grdShipTo->Rows() - 1, 5);

    // A cancelled file choice: its own message, then "Done.".
    script().answerOpenFile("");
    script().answerMsgBox(forms::vbOK);
    script().answerMsgBox(forms::vbOK);
    w.mnuToolsImport->trigger();
    const auto& asked = script().asked();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[asked.size() - 2].prompt, "Import cancelled.");
    EXPECT_EQ(asked.back().prompt, "Done.");
}

TEST_F(TamberShipToWindowsTest, Chooser) {
    auto& chooser = forms::Default<fTamberShipToChoose>();
    chooser.Load();
    EXPECT_EQ(chooser.caption(), "Choose Ship-To");
    EXPECT_EQ(chooser.TamberShipToID(), -1);
    EXPECT_EQ(chooser.ShiptoName(), "");
    ASSERT_EQ(chooser.grdShipTo->Rows() - 1, 3);
    EXPECT_TRUE(chooser.grdShipTo->ColHidden(fTamberShipToChoose::colTamberShipToID));
    EXPECT_TRUE(chooser.grdShipTo->ColHidden(fTamberShipToChoose::colStoreID));
    chooser.LoadData(3);
    EXPECT_EQ(chooser.TamberShipToID(), 3);
    EXPECT_EQ(chooser.ShiptoName(), "Acme Lumber");
    EXPECT_EQ(chooser.ShipToLocation(), "Portland");
    EXPECT_EQ(chooser.txtChosen->Text(), "Acme Lumber, Portland, 700");
    chooser.LoadData(0);   // no such row: the earlier choice stays
    EXPECT_EQ(chooser.TamberShipToID(), 3);
    whenModal([](QWidget* modal) { click(dynamic_cast<fTamberShipToChoose*>(modal)->cmdOK); });
    chooser.ShowModal();
    EXPECT_FALSE(chooser.FormCancel());
    EXPECT_EQ(chooser.TamberShipToID(), 3);
    chooser.cmdNoSelection_Click();
    EXPECT_EQ(chooser.TamberShipToID(), -1);
    EXPECT_EQ(chooser.ShipToLocation(), "");
    EXPECT_EQ(chooser.txtChosen->Text(), "");
    whenModal([](QWidget* modal) { click(dynamic_cast<fTamberShipToChoose*>(modal)->cmdCancel); });
    chooser.ShowModal();
    EXPECT_TRUE(chooser.FormCancel());

    // The "..." re-map writes at once; No Selection there clears the store.
    long row = -1;
    for (long r = 1; r < chooser.grdShipTo->Rows(); ++r)
        if (chooser.grdShipTo->TextMatrix(r, fTamberShipToChoose::colTamberShipToID) == "3") row = r;
    ASSERT_GT(row, 0);
    whenModal([](QWidget* modal) { pickRegion(modal, 6); });
    chooser.grdShipTo_CellButtonClick(row, fTamberShipToChoose::colStore);
    EXPECT_EQ(regionOf(3), "6");
    whenModal([](QWidget* modal) { pickRegion(modal, 0); });
    chooser.grdShipTo_CellButtonClick(row, fTamberShipToChoose::colStore);
    EXPECT_EQ(regionOf(3), "-1");
    // Text typed into the store column renames no retailer region.
    typeInto(*chooser.grdShipTo, row, fTamberShipToChoose::colStore, "Typed Store");
    typeInto(*chooser.grdShipTo, 1, fTamberShipToChoose::colStore, "Typed Store");
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc = 'Typed Store'"), 0);
    // A ship-to made since the last use is listed the next time.
    run("INSERT INTO TamberShipTo (TamberShipToID, RetailerName, ShipToID, StoreLocation, Deleted) VALUES "
        "(5, 'Birch Mill', 321, NULL, 0)");
    chooser.LoadData(5);
    EXPECT_EQ(chooser.TamberShipToID(), 5);
    EXPECT_EQ(chooser.txtChosen->Text(), "Birch Mill, , 321");   // no location: the separators meet
    testsupport::ExpectCaptionsFit(&chooser);
    testsupport::SaveScreenshot(&chooser, "fTamberShipToChoose");
}

// The chooser has no close box, yet the system may still ask it to close (Alt+F4): that is a
// Cancel, and the one shared window stays loaded for the caller to read and for its next use.
TEST_F(TamberShipToWindowsTest, ChooserClosedByTheSystemIsACancel) {
    auto& chooser = forms::Default<fTamberShipToChoose>();
    chooser.Load();
    chooser.LoadData(3);
    whenModal([](QWidget* modal) { click(dynamic_cast<fTamberShipToChoose*>(modal)->cmdOK); });
    chooser.ShowModal();
    ASSERT_FALSE(chooser.FormCancel());
    whenModal([](QWidget* modal) { modal->close(); });
    chooser.ShowModal();
    EXPECT_TRUE(chooser.FormCancel());
    EXPECT_TRUE(chooser.isLoaded());
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(forms::Find<fTamberShipToChoose>(), &chooser);
    EXPECT_EQ(chooser.TamberShipToID(), 3);
}

// A list that cannot be read when a chooser loads ends in the fatal-error report under the
// load handler's tag of its feed.
TEST_F(TamberShipToWindowsTest, ChooserLoadFailureTags) {
    struct Case {
        const char* table;
        const char* tag;
        std::function<void()> load;
    };
    const Case cases[] = {
        {"KPXShipTo", "[fKPXShipToChoose.Form_Load]", [] { forms::Default<fKPXShipToChoose>().Load(); }},
        {"TamberShipTo", "[fTamberShipToChoose_Form_Load]", [] { forms::Default<fTamberShipToChoose>().Load(); }},
    };
    for (const Case& c : cases) {
        datatest::RecordingRunner sent;
        sent.failWhen("SELECT B.RetailerName, B.ShipToID");
        script().answerMsgBox(forms::vbOK);
        c.load();
        EXPECT_EQ(script().last().title, "Fatal Error!") << c.table;
        EXPECT_NE(script().last().prompt.find(c.tag), std::string::npos) << script().last().prompt;
    }
}

}  // namespace
