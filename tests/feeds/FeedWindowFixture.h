#pragma once
// What the feed window tests share, on top of the import fixture (ship-tos 1 to 3, products
// 1001 and 1002): batches of either feed and pending lines written straight into the tables,
// the review window opened as the main panel opens it, and a Rovell product.
//
// Batches   1 KPX, 2 Rovell ("ROV"), 3 without a code (counts as KPX).
#include <string>

#include "FeedsFixture.h"
#include "app/Areas.h"
#include "areas/feeds/kpx/fKPXSalesEntry.h"
#include "platform/controls/grid/Grid.h"
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "shell/fMain.h"

namespace feedtest {

class FeedWindowTest : public FeedsTest {
protected:
    void SetUp() override {
        FeedsTest::SetUp();
        run("INSERT INTO KPXBatch (BatchID, Filename, TotalRows, TotalSales, DataSource) VALUES "
            "(1, 'kpx.xlsx', 0, 0, 'KPX'), (2, 'rovell', 0, 0, 'ROV'), (3, 'old.xls', 0, 0, NULL)");
        run("INSERT INTO ROVProduct (MajorMinorID, ProductDesc, Item, ProductTypeID) VALUES "
            "(2001, 'Deck Board', 'DB-16', 1), (2002, 'Post', 'PST-8', NULL)");
    }

    // A pending line; `shipTo` -1 for none. Returns its ID.
    int addLine(int batch, const std::string& name, const std::string& city, const std::string& state, int shipTo,
                int majorMinorID, double amount, const std::string& customer = "ACME",
                const std::string& salesRegion = "", const std::string& importShipToID = "500") {
        run("INSERT INTO KPXSales (BatchID, ActivityDate, Warehouse, Customer, SalesAmt, KPXShipToID, MajorMinorID, "
            "ShipToName, ShipToCity, ShipToState, SalesRegion, ImportShipToID, BuyingGroup, SuperGroup) VALUES (" +
            std::to_string(batch) + ", '2009-03-03', 'W1', '" + customer + "', " + std::to_string(amount) + ", " +
            std::to_string(shipTo) + ", " + std::to_string(majorMinorID) + ", '" + name + "', '" + city + "', '" +
            state + "', '" + salesRegion + "', " + (importShipToID == "NULL" ? "NULL" : "'" + importShipToID + "'") +
            ", 'BG1', 'SG1')");
        return static_cast<int>(count("SELECT MAX(KPXSalesID) FROM KPXSales"));
    }

    // The review window as the main panel's button opens it ("cmdKPX" or "cmdRovell").
    fKPXSalesEntry& openFromPanel(const char* button) {
        RegisterAreas();
        auto& panel = forms::Default<fMain>();
        click(panel.findChild<QPushButton*>(button));
        return forms::Default<fKPXSalesEntry>();
    }

    static long dataRows(const controls::Grid& grid) { return grid.Rows() - grid.FixedRows(); }
    // The data row of a line, -1 when it is not listed.
    static long rowOf(const fKPXSalesEntry& w, int kpxSalesID) {
        for (long row = w.grdSales->FixedRows(); row < w.grdSales->Rows(); ++row)
            if (w.grdSales->TextMatrix(row, fKPXSalesEntry::colKPXSalesID) == std::to_string(kpxSalesID)) return row;
        return -1;
    }
};

// Every shown button and label of the window lies wholly inside it, and no button lies under
// a shown neighbour: a caption cut by the window's edge or covered by a list reads badly.
inline void ExpectButtonsWhole(QWidget* window) {
    for (auto* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty()) continue;
        const QRect inWindow(label->mapTo(window, QPoint(0, 0)), label->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << label->text().toStdString() << " is cut by the window's edge";
    }
    for (auto* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window)) continue;
        const std::string name = button->objectName().toStdString();
        const QRect inWindow(button->mapTo(window, QPoint(0, 0)), button->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << name << " is cut by the window's edge";
        for (auto* other : button->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != button && other->isVisibleTo(window) && other->geometry().intersects(button->geometry()))
                ADD_FAILURE() << name << " overlaps " << other->objectName().toStdString();
    }
}

}  // namespace feedtest
