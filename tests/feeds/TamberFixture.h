#pragma once
// The Tamber import tests' fixture: the feed fixture (retailers, KPX rows) plus Tamber ship-tos
// and products, and a stand-in for the review window the sales import reads its date from.
//
// Tamber ship-tos 1 Acme Lumber #500 Boston MA → store 4; 2 Bolt Supply #600 Toronto CAD → store 8;
//                 3 Acme Lumber #700 Portland OR, no store.
// Tamber products 1001 (type 1), 1002 (no type).
#include <vector>

#include "FeedsFixture.h"
#include "areas/feeds/tamber/clsTamberSalesImport.h"

namespace feedtest {

// The review window as the import sees it: its Month End Date and the pointers it was given.
class StandInReviewWindow : public ITamberSalesImportCaller {
public:
    std::string monthEndDate = "3/31/2009";
    std::vector<int> pointers;

    std::string MonthEndDateText() const override { return monthEndDate; }
    forms::Form* DialogOwner() const override { return nullptr; }
    int MousePointer() const override { return pointers.empty() ? 0 : pointers.back(); }
    void setMousePointer(int pointer) override { pointers.push_back(pointer); }
};

class TamberTest : public FeedsTest {
protected:
    void SetUp() override {
        FeedsTest::SetUp();
        run("INSERT INTO TamberShipTo (TamberShipToID, RetailerName, ShipToID, Branch, StoreNo, StoreLocation, State, "
            "RetailerRegionID, Deleted) VALUES "
            "(1, 'Acme Lumber', 500, NULL, 12, 'Boston', 'MA', 4, 0), "
            "(2, 'Bolt Supply', 600, NULL, 3, 'Toronto', 'CAD', 8, 0), "
            "(3, 'Acme Lumber', 700, NULL, 7, 'Portland', 'OR', NULL, 0)");
        run("INSERT INTO TamberProduct (MajorMinorID, TamberProductDesc, ProductTypeID) VALUES (1001, '4X8 Sheathing', 1), "
            "(1002, 'Rim Board', NULL)");
    }
    long tamberLines() const { return count("SELECT COUNT(*) FROM TamberSales"); }
    long tamberBatches() const { return count("SELECT COUNT(*) FROM TamberBatch"); }
};

}  // namespace feedtest
