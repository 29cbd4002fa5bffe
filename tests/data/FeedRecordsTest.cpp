// The feed records the gateway fills: their fields with the setting rules and what a row read
// in gives them. Writing them is refused for now.
#include "RebateFeedFixture.h"
#include "data/clsKPXProduct.h"
#include "data/clsKPXSales.h"
#include "data/clsKPXShipTo.h"
#include "data/clsTamberProduct.h"
#include "data/clsTamberSales.h"
#include "data/clsTamberShipTo.h"

using namespace datatest;
using basic::Variant;

class FeedRecordsTest : public RebateFeedTest {};

TEST_F(FeedRecordsTest, SalesLinesKeepTheirNullsAndTheWorkbooksDescription) {
    auto line = bound<clsKPXSales>();
    // Never cleared or loaded: the six nullable values are unset, the texts empty.
    EXPECT_TRUE(line->Warehouse().isEmpty());
    EXPECT_EQ(line->ShiptoName(), "");
    line->setWarehouse(Variant(""));
    EXPECT_TRUE(line->Warehouse().isNull());
    line->setWarehouse(Variant(int32_t{12}));
    EXPECT_EQ(line->Warehouse(), Variant(int32_t{12}));
    line->setImportShipToID(Variant::Null());
    EXPECT_TRUE(line->ImportShipToID().isNull());
    line->setCustomer(Variant("  "));   // blanks are a text
    EXPECT_EQ(line->Customer(), Variant("  "));

    // A row read in: Nulls kept where they may be; the workbook's description stays.
    line->setKPXProductDesc("JOIST 2X10 (workbook)");
    line->PopulateFromRow(row("SELECT * FROM KPXSales WHERE KPXSalesID = 4")->Fields(), cs);
    EXPECT_EQ(line->KPXSalesID(), 4);
    EXPECT_EQ(line->ActivityDate(), basic::DateSerial(2008, 3, 8));
    EXPECT_TRUE(line->Warehouse().isNull());
    EXPECT_TRUE(line->ProductSize().isNull());
    EXPECT_TRUE(line->ImportedDate().isNull());
    EXPECT_EQ(line->SalesAmt(), basic::Currency::fromInt(40));
    EXPECT_EQ(line->MajorMinorID(), 2001);
    EXPECT_EQ(line->ShipToCity(), "Tacoma");
    EXPECT_EQ(line->SuperGroup(), "SG");
    EXPECT_EQ(line->BatchID(), 2);
    EXPECT_FALSE(line->Imported());
    EXPECT_EQ(line->KPXProductDesc(), "JOIST 2X10 (workbook)");
    // A Null in a column read as text fails the load under the record's tag.
    auto e = errorOf([&] {
        line->PopulateFromRow(row("SELECT KPXSalesID, ActivityDate, Warehouse, Customer, ProductSize, ProductDesc, "
                                  "SalesAmt, KPXShipToID, MajorMinorID, ShipToName, ShipToCity, ShipToState, SuperGroup, "
                                  "BuyingGroup, NULL AS SalesRegion, Imported, ImportedDate, ImportShipToID, BatchID "
                                  "FROM KPXSales WHERE KPXSalesID = 1")->Fields(),
                              cs);
    });
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_TRUE(startsWith(e.source(), "[KPXSales.PopulateFromRow]")) << e.source();

    line->Clear();
    EXPECT_EQ(line->KPXSalesID(), 0);
    EXPECT_TRUE(line->Warehouse().isNull());
    EXPECT_EQ(line->SalesRegion(), "");
    EXPECT_EQ(line->KPXProductDesc(), "");
    EXPECT_EQ(line->ActivityDate(), basic::Date());

    auto tamber = loaded<clsTamberSales>("SELECT * FROM TamberSales WHERE TamberSalesID = 3");
    EXPECT_EQ(tamber->TamberSalesID(), 3);
    EXPECT_EQ(tamber->TamberShipToID(), -1);
    EXPECT_EQ(tamber->ShiptoName(), "Gamma");
    // A Tamber line whose city is Null cannot be loaded.
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetTamberSalesRecord(6); }).source(),
                           "[clsDB_GetTamberSalesRecord][TamberSales.PopulateFromRow]"));
}

TEST_F(FeedRecordsTest, ShipTosAndProducts) {
    auto shipTo = bound<clsKPXShipTo>();
    EXPECT_TRUE(shipTo->Branch().isEmpty());   // unset until given
    struct Case { std::function<void(const Variant&)> set; std::function<Variant()> get; Variant given; Variant held; };
    const Case cases[] = {
        {[&](const Variant& v) { shipTo->setBranch(v); }, [&] { return shipTo->Branch(); }, Variant(""), Variant::Null()},
        {[&](const Variant& v) { shipTo->setState(v); }, [&] { return shipTo->State(); }, Variant("   "), Variant("   ")},
        {[&](const Variant& v) { shipTo->setStoreNo(v); }, [&] { return shipTo->StoreNo(); }, Variant("abc"), Variant::Null()},
        {[&](const Variant& v) { shipTo->setStoreNo(v); }, [&] { return shipTo->StoreNo(); }, Variant("15"), Variant("15")},
        {[&](const Variant& v) { shipTo->setRetailerRegionID(v); }, [&] { return shipTo->RetailerRegionID(); },
         Variant(int32_t{0}), Variant(int32_t{0})},
        {[&](const Variant& v) { shipTo->setErrorMessage(v); }, [&] { return shipTo->ErrorMessage(); }, Variant::Null(),
         Variant::Null()},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        cases[i].set(cases[i].given);
        EXPECT_EQ(cases[i].get(), cases[i].held);
    }

    shipTo = loaded<clsKPXShipTo>("SELECT * FROM KPXShipTo WHERE KPXShipToID = 3");
    EXPECT_EQ(shipTo->KPXShipToID(), 3);
    EXPECT_EQ(shipTo->RetailerName(), "Acme Lumber");
    EXPECT_EQ(shipTo->ShipToID(), 600);
    EXPECT_TRUE(shipTo->Branch().isNull());
    EXPECT_TRUE(shipTo->State().isNull());
    shipTo->Clear();
    EXPECT_EQ(shipTo->ShipToID(), 0);
    EXPECT_TRUE(shipTo->StoreLocation().isNull());
    auto tamberShipTo = loaded<clsTamberShipTo>("SELECT * FROM TamberShipTo WHERE TamberShipToID = 1");
    EXPECT_EQ(tamberShipTo->TamberShipToID(), 1);
    EXPECT_EQ(tamberShipTo->StoreNo(), Variant(12.0)) << tamberShipTo->StoreNo().typeName();

    auto product = loaded<clsKPXProduct>("SELECT * FROM KPXProduct WHERE MajorMinorID = 1002");
    product->setDataSource("ROV");
    product->PopulateFromRow(row("SELECT * FROM KPXProduct WHERE MajorMinorID = 1003")->Fields(), cs);
    EXPECT_EQ(product->MajorMinorID(), 1003);
    EXPECT_EQ(product->ProductTypeID(), Variant(int32_t{2}));
    EXPECT_EQ(product->DataSource(), "ROV");   // not a column: kept
    product->setProductTypeID(Variant("x"));
    EXPECT_TRUE(product->ProductTypeID().isNull());
    product->setProductTypeID(Variant(int32_t{0}));
    EXPECT_EQ(product->ProductTypeID(), Variant(int32_t{0}));
    auto tamberProduct = loaded<clsTamberProduct>("SELECT * FROM TamberProduct WHERE MajorMinorID = 3002");
    EXPECT_EQ(tamberProduct->TamberProductDesc(), "T Rim");
    EXPECT_TRUE(tamberProduct->ProductTypeID().isNull());
    EXPECT_TRUE(startsWith(errorOf([&] {
                               tamberProduct->PopulateFromRow(
                                   row("SELECT MajorMinorID, NULL AS TamberProductDesc, ProductTypeID FROM TamberProduct")
                                       ->Fields(),
                                   cs);
                           }).source(),
                           "[TamberProduct.PopulateFromRow]"));
}

TEST_F(FeedRecordsTest, WritingIsRefused) {
    auto line = loaded<clsKPXSales>("SELECT * FROM KPXSales WHERE KPXSalesID = 1");
    RecordingRunner sent;
    auto e = errorOf([&] { line->AddRow(); });
    EXPECT_EQ(e.number(), 445);
    EXPECT_TRUE(startsWith(e.source(), "[KPXSales.AddRow]")) << e.source();
    EXPECT_TRUE(startsWith(errorOf([&] { bound<clsTamberShipTo>()->AddRow(); }).source(), "[TamberShipTo.AddRow]"));
    EXPECT_EQ(errorOf([&] { bound<clsKPXProduct>()->UpdateRow(); }).number(), 445);
    EXPECT_FALSE(line->DeleteRow());
    EXPECT_EQ(sent.count(), 0u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales WHERE KPXSalesID = 1"), 1);
}
