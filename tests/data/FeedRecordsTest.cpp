// The feed records the gateway fills: their fields with the setting rules and what a row read
// in gives them; the statements the KPX records send and what the procedures behind them store
// (both backends), and the same for the Tamber records.
#include "RebateFeedFixture.h"
#include "RecordingRunner.h"
#include "data/UnitOfWork.h"
#include "data/clsKPXBatch.h"
#include "data/clsKPXProduct.h"
#include "data/clsKPXSales.h"
#include "data/clsKPXShipTo.h"
#include "data/clsTamberBatch.h"
#include "data/clsTamberProduct.h"
#include "data/clsTamberSales.h"
#include "data/clsTamberShipTo.h"

using namespace datatest;
using basic::Variant;

// Tests the feed records on the shared RebateFeedTest fixture, using its helpers bound, loaded,
// row, text, scalar, count and run. Each test does one of three things: it sets fields or loads
// rows and checks what setters, PopulateFromRow and Clear leave; it builds statement texts through
// Texts<> and compares them whole; or it runs AddRow, UpdateRow and DeleteRow and reads the stored
// columns back. A RecordingRunner created inside a test captures the statements sent and can fail
// or skip matching ones, which is how the error tags and the missing-identity error are reached.
// Errors are caught with errorOf, and their bracketed source tags are checked from the outer layer
// inward.
class FeedRecordsTest : public RebateFeedTest {};

// Covers the KPX and Tamber sales lines: setter rules, loading a row, a load that fails, and
// Clear.
TEST_F(FeedRecordsTest, SalesLinesKeepTheirNullsAndTheWorkbooksDescription) {
    // A bound record starts with Empty Variants, which differ from the Null that setters and Clear
    // store; the checks below depend on that difference.
    auto line = bound<clsKPXSales>();
    // Never cleared or loaded: the six nullable values are unset, the texts empty.
    EXPECT_TRUE(line->Warehouse().isEmpty());
    EXPECT_EQ(line->ShiptoName(), "");
    // An empty string given to Warehouse becomes Null, not an empty text, while the int 12 set
    // next is kept as it was given.
    line->setWarehouse(Variant(""));
    EXPECT_TRUE(line->Warehouse().isNull());
    line->setWarehouse(Variant(int32_t{12}));
    EXPECT_EQ(line->Warehouse(), Variant(int32_t{12}));
    // An explicit Null passes through unchanged.
    line->setImportShipToID(Variant::Null());
    EXPECT_TRUE(line->ImportShipToID().isNull());
    line->setCustomer(Variant("  "));   // blanks are a text
    EXPECT_EQ(line->Customer(), Variant("  "));

    // A row read in: Nulls kept where they may be; the workbook's description stays.
    line->setKPXProductDesc("JOIST 2X10 (workbook)");
    // Row 4 is read with SELECT *, so every column field is replaced, but KPXProductDesc is no
    // column of KPXSales and keeps the workbook text set just above.
    line->PopulateFromRow(row("SELECT * FROM KPXSales WHERE KPXSalesID = 4")->Fields(), cs);
    EXPECT_EQ(line->KPXSalesID(), 4);
    EXPECT_EQ(line->ActivityDate(), basic::DateSerial(2008, 3, 8));
    // Row 4 holds Null in these three nullable columns; the Variant fields keep it instead of
    // failing.
    EXPECT_TRUE(line->Warehouse().isNull());
    EXPECT_TRUE(line->ProductSize().isNull());
    EXPECT_TRUE(line->ImportedDate().isNull());
    // SalesAmt is read as Currency, so 40 compares against Currency::fromInt(40) and not against a
    // double.
    EXPECT_EQ(line->SalesAmt(), basic::Currency::fromInt(40));
    EXPECT_EQ(line->MajorMinorID(), 2001);
    EXPECT_EQ(line->ShipToCity(), "Tacoma");
    EXPECT_EQ(line->SuperGroup(), "SG");
    EXPECT_EQ(line->BatchID(), 2);
    EXPECT_FALSE(line->Imported());
    EXPECT_EQ(line->KPXProductDesc(), "JOIST 2X10 (workbook)");
    // A Null in a column read as text fails the load under the record's tag.
    auto e = errorOf([&] {
        // The column list matches SELECT * except that SalesRegion is forced to NULL; SalesRegion
        // is read as text, so the load raises.
        line->PopulateFromRow(row("SELECT KPXSalesID, ActivityDate, Warehouse, Customer, ProductSize, ProductDesc, "
                                  "SalesAmt, KPXShipToID, MajorMinorID, ShipToName, ShipToCity, ShipToState, SuperGroup, "
                                  "BuyingGroup, NULL AS SalesRegion, Imported, ImportedDate, ImportShipToID, BatchID "
                                  "FROM KPXSales WHERE KPXSalesID = 1")->Fields(),
                              cs);
    });
    // The error number is InvalidUseOfNull, and the record's own PopulateFromRow tag leads the
    // source.
    EXPECT_EQ(e.number(), basic::err::InvalidUseOfNull);
    EXPECT_TRUE(startsWith(e.source(), "[KPXSales.PopulateFromRow]")) << e.source();

    // Clear sets the ID to 0, the nullable fields to Null rather than Empty, the texts
    // (KPXProductDesc included) to "", and the date to the default Date.
    line->Clear();
    EXPECT_EQ(line->KPXSalesID(), 0);
    EXPECT_TRUE(line->Warehouse().isNull());
    EXPECT_EQ(line->SalesRegion(), "");
    EXPECT_EQ(line->KPXProductDesc(), "");
    EXPECT_EQ(line->ActivityDate(), basic::Date());

    // loaded<> reads the row and populates a new record from it in one step.
    auto tamber = loaded<clsTamberSales>("SELECT * FROM TamberSales WHERE TamberSalesID = 3");
    EXPECT_EQ(tamber->TamberSalesID(), 3);
    // The stored -1 ship-to ID comes back as -1; loading does not turn it into 0 or Null.
    EXPECT_EQ(tamber->TamberShipToID(), -1);
    EXPECT_EQ(tamber->ShiptoName(), "Gamma");
    // A Tamber line whose city is Null cannot be loaded.
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetTamberSalesRecord(6); }).source(),
                           "[clsDB_GetTamberSalesRecord][TamberSales.PopulateFromRow]"));
}

TEST_F(FeedRecordsTest, ShipTosAndProducts) {
    // The record is reused across the cases, so they run in order, and the second StoreNo case
    // overwrites the first.
    auto shipTo = bound<clsKPXShipTo>();
    EXPECT_TRUE(shipTo->Branch().isEmpty());   // unset until given
    // Each case pairs a setter and getter with the value given and the value expected back.
    struct Case { std::function<void(const Variant&)> set; std::function<Variant()> get; Variant given; Variant held; };
    // Branch turns "" into Null and State keeps blanks. StoreNo nulls the non-numeric "abc" but
    // keeps "15". RetailerRegionID keeps 0, and ErrorMessage passes Null through.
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
        // The trace names the failing case by its index.
        SCOPED_TRACE(i);
        cases[i].set(cases[i].given);
        EXPECT_EQ(cases[i].get(), cases[i].held);
    }

    // The bound record is replaced by one loaded from ship-to row 3.
    shipTo = loaded<clsKPXShipTo>("SELECT * FROM KPXShipTo WHERE KPXShipToID = 3");
    EXPECT_EQ(shipTo->KPXShipToID(), 3);
    EXPECT_EQ(shipTo->RetailerName(), "Acme Lumber");
    EXPECT_EQ(shipTo->ShipToID(), 600);
    // Row 3 stores Null Branch and State, and both stay Null after loading.
    EXPECT_TRUE(shipTo->Branch().isNull());
    EXPECT_TRUE(shipTo->State().isNull());
    // Clear gives ShipToID 0 and a Null StoreLocation.
    shipTo->Clear();
    EXPECT_EQ(shipTo->ShipToID(), 0);
    EXPECT_TRUE(shipTo->StoreLocation().isNull());
    auto tamberShipTo = loaded<clsTamberShipTo>("SELECT * FROM TamberShipTo WHERE TamberShipToID = 1");
    EXPECT_EQ(tamberShipTo->TamberShipToID(), 1);
    // The Tamber row's StoreNo comes back as the double 12.0, so it compares equal only to
    // Variant(12.0); typeName is streamed to show the held type on failure.
    EXPECT_EQ(tamberShipTo->StoreNo(), Variant(12.0)) << tamberShipTo->StoreNo().typeName();

    auto product = loaded<clsKPXProduct>("SELECT * FROM KPXProduct WHERE MajorMinorID = 1002");
    product->setDataSource("ROV");
    // A second load over a loaded product replaces the column fields; DataSource, set just above,
    // survives it.
    product->PopulateFromRow(row("SELECT * FROM KPXProduct WHERE MajorMinorID = 1003")->Fields(), cs);
    EXPECT_EQ(product->MajorMinorID(), 1003);
    EXPECT_EQ(product->ProductTypeID(), Variant(int32_t{2}));
    EXPECT_EQ(product->DataSource(), "ROV");   // not a column: kept
    // ProductTypeID follows the StoreNo rule: non-numeric text becomes Null, and 0 stays 0.
    product->setProductTypeID(Variant("x"));
    EXPECT_TRUE(product->ProductTypeID().isNull());
    product->setProductTypeID(Variant(int32_t{0}));
    EXPECT_EQ(product->ProductTypeID(), Variant(int32_t{0}));
    // Product 3002 is stored with a Null type, which loads as Null.
    auto tamberProduct = loaded<clsTamberProduct>("SELECT * FROM TamberProduct WHERE MajorMinorID = 3002");
    EXPECT_EQ(tamberProduct->TamberProductDesc(), "T Rim");
    EXPECT_TRUE(tamberProduct->ProductTypeID().isNull());
    // A Null description is read as text, so the load raises with the TamberProduct tag.
    EXPECT_TRUE(startsWith(errorOf([&] {
                               tamberProduct->PopulateFromRow(
                                   row("SELECT MajorMinorID, NULL AS TamberProductDesc, ProductTypeID FROM TamberProduct")
                                       ->Fields(),
                                   cs);
                           }).source(),
                           "[TamberProduct.PopulateFromRow]"));
}

// The texts the Tamber records build: the same shared rules, the feed's own procedures.
TEST_F(FeedRecordsTest, TamberStatementTexts) {
    // Texts<> holds a record and exposes the statement texts it builds, so each text can be
    // compared whole.
    Texts<clsTamberSales> line;
    // Dates are sent quoted as dd-Mon-yyyy: DateSerial(2008, 3, 14) gives '14-Mar-2008'.
    line.setActivityDate(basic::DateSerial(2008, 3, 14));
    // The Tamber Warehouse is sent quoted as '12'; Customer set to "" goes out as Null.
    line.setWarehouse(Variant("12"));
    line.setCustomer(Variant(""));
    line.setSalesAmt(basic::Currency::fromDouble(250.5));
    line.setTamberShipToID(-1);
    line.setMajorMinorID(-1);
    // A line entered by hand, neither product nor ship-to chosen.
    EXPECT_EQ(line.insertSQL(), "exec TamberSalesAddRow '14-Mar-2008','12',Null,Null,Null,250.5,-1,-1,'','','',Null,0");
    // The apostrophe is doubled inside the quotes: O'Neil is sent as 'O''Neil'.
    line.setCustomer(Variant("O'Neil"));
    line.setImportShipToID(Variant(int32_t{512}));
    EXPECT_EQ(line.ImportShipToID(), Variant(int32_t{512}));   // held as a number, sent as text
    // Currency goes out unquoted in plain form: -25 here, and 250.5 above.
    line.setSalesAmt(basic::Currency::fromInt(-25));
    line.setTamberSalesID(7);
    // The update sends the ID first and then the same thirteen values as the insert, in the same
    // order.
    EXPECT_EQ(line.updateSQL(),
              "exec TamberSalesUpdateRow 7,'14-Mar-2008','12','O''Neil',Null,Null,-25,-1,-1,'','','','512',0");
    EXPECT_EQ(line.deleteSQL(), "exec TamberSalesDeleteRow 7");

    // Ship-to values run in this order: name, ShipToID, Branch, StoreNo, StoreLocation, State,
    // RetailerRegionID, then two fields left Null here.
    Texts<clsTamberShipTo> shipTo;
    shipTo.setRetailerName("O'Hare");
    shipTo.setShipToID(100);
    shipTo.setBranch(Variant("   "));   // blanks are a text
    shipTo.setStoreNo(Variant("abc"));
    shipTo.setRetailerRegionID(Variant(int32_t{0}));   // 0 stays 0
    // The blank Branch is sent as '   ', the bad StoreNo as Null, and the region as 0.
    EXPECT_EQ(shipTo.insertSQL(), "exec TamberShipToAddRow 'O''Hare',100,'   ',Null,Null,Null,0,Null,Null");
    shipTo.setTamberShipToID(42);
    // Setting Branch to "" switches it to Null in the update.
    shipTo.setBranch(Variant(""));
    EXPECT_EQ(shipTo.updateSQL(), "exec TamberShipToUpdateRow 42,'O''Hare',100,Null,Null,Null,Null,0,Null,Null");
    EXPECT_EQ(shipTo.deleteSQL(), "exec TamberShipToDeleteRow 42");

    // Products are keyed by MajorMinorID, which is sent as the first value.
    Texts<clsTamberProduct> product;
    product.setMajorMinorID(512);
    product.setTamberProductDesc("O'NEIL 4X8");
    product.setProductTypeID(Variant(int32_t{7}));
    EXPECT_EQ(product.updateSQL(), "exec TamberProductAddRow 512,'O''NEIL 4X8',7");
    // Insert and update send the same AddRow text, so saving a product is an upsert by number.
    EXPECT_EQ(product.insertSQL(), product.updateSQL());
    // ProductTypeID "x" becomes Null, while the empty description stays '' instead of becoming
    // Null.
    product.setProductTypeID(Variant("x"));
    product.setTamberProductDesc("");
    EXPECT_EQ(product.updateSQL(), "exec TamberProductAddRow 512,'',Null");
    EXPECT_EQ(product.deleteSQL(), "exec TamberProductDeleteRow 512");

    // Batch texts carry the ID, filename, row count and total.
    Texts<clsTamberBatch> batch;
    batch.setFilename("C:\\O'Hare.xls");
    batch.setBatchID(9);
    batch.setTotalRows(2);
    batch.setTotalSales(basic::Currency::fromInt(75));
    // The backslash in the filename goes out as it is; only the apostrophe is doubled.
    EXPECT_EQ(batch.updateSQL(), "exec TamberBatchUpdateRow 9,'C:\\O''Hare.xls',2,75");
}

// What the Tamber procedures store, read back.
TEST_F(FeedRecordsTest, TamberRecordsAreStored) {
    // The clock is fixed so the CreatedDate the procedure stores can be compared exactly.
    basic::Date::setClock([] { return basic::Date::fromParts(2010, 5, 6, 7, 8, 9); });
    // CreateTamberBatch stores the batch row at once, so BatchID is usable for the WHERE clause
    // straight away.
    auto batch = db.CreateTamberBatch("C:\\Feeds\\Tamber.xlsx");
    const std::string batchWhere = " FROM TamberBatch WHERE BatchID = " + std::to_string(batch->BatchID());
    EXPECT_EQ(scalar("SELECT CreatedDate" + batchWhere).toDate(), basic::Date::fromParts(2010, 5, 6, 7, 8, 9));
    batch->setTotalRows(2);
    batch->setTotalSales(basic::Currency::fromInt(75));
    // UpdateRow writes the totals to the row that the create stored.
    batch->UpdateRow();
    EXPECT_EQ(count("SELECT TotalRows" + batchWhere), 2);
    EXPECT_EQ(scalar("SELECT TotalSales" + batchWhere).toCurrency(), basic::Currency::fromInt(75));
    // DeleteRow on a Tamber batch returns false.
    EXPECT_FALSE(batch->DeleteRow());

    // A line entered by hand: no ship-to, no product, batch 0 (no batch row needed).
    auto line = db.CreateTamberSales();
    // Only the date, warehouse, amount and the two -1 IDs are set; every other field keeps its
    // default.
    line->setActivityDate(basic::DateSerial(2008, 3, 14));
    line->setWarehouse(Variant("12"));
    line->setSalesAmt(basic::Currency::fromDouble(250.5));
    line->setTamberShipToID(-1);
    line->setMajorMinorID(-1);
    // AddRow on a record with no ID inserts and returns the new identity.
    const int32_t id = line->AddRow();
    ASSERT_GT(id, 0);
    const std::string where = " FROM TamberSales WHERE TamberSalesID = " + std::to_string(id);
    // The procedure stores Imported and Deleted as 0 and BatchID 0 for a line given no batch.
    EXPECT_EQ(count("SELECT COUNT(*)" + where + " AND Imported = 0 AND Deleted = 0 AND BatchID = 0 AND "
                                                "TamberShipToID = -1 AND MajorMinorID = -1"),
              1);
    // The empty ship-to texts are stored as '', while the unset Customer is stored as NULL, which
    // text() renders as "NULL".
    EXPECT_EQ(text("SELECT ShipToCity" + where), "");
    EXPECT_EQ(text("SELECT Customer" + where), "NULL");
    // The update rewrites the thirteen values and leaves Imported alone.
    run("UPDATE TamberSales SET Imported = 1" + where);
    // Imported was set straight in the table, so the save below can be checked for leaving it
    // alone.
    line->setTamberShipToID(1);
    line->setCustomer(Variant("O'Neil"));
    // AddRow on a record that already has an ID updates the row and returns that same ID.
    EXPECT_EQ(line->AddRow(), id);
    EXPECT_EQ(text("SELECT Customer" + where), "O'Neil");
    EXPECT_EQ(count("SELECT TamberShipToID" + where), 1);
    EXPECT_NE(count("SELECT Imported" + where), 0);
    // DeleteRow marks the row Deleted and leaves it in place, so the row can still be read
    // afterwards.
    EXPECT_TRUE(line->DeleteRow());
    EXPECT_NE(count("SELECT Deleted" + where), 0);

    // Ship-tos: one live row per name and number, the name compared as the database does.
    auto shipTo = db.CreateTamberShipTo();
    // A Tamber ship-to row with blanks in Branch and a 0 region is stored, then a clashing twin is
    // tried, then the row is updated and deleted.
    shipTo->setRetailerName("New Lumber");
    shipTo->setShipToID(4321);
    shipTo->setBranch(Variant("   "));
    shipTo->setRetailerRegionID(Variant(int32_t{0}));
    const int32_t shipToID = shipTo->AddRow();
    const std::string shipToWhere = " FROM TamberShipTo WHERE TamberShipToID = " + std::to_string(shipToID);
    // Blanks are stored as blanks, and the region 0 is stored as 0 rather than NULL.
    EXPECT_EQ(text("SELECT Branch" + shipToWhere), "   ");
    EXPECT_EQ(text("SELECT RetailerRegionID" + shipToWhere), "0");
    // The twin differs only in case and a trailing blank, and the same ShipToID makes it a
    // duplicate.
    auto twin = db.CreateTamberShipTo();
    twin->setRetailerName("NEW LUMBER ");
    twin->setShipToID(4321);
    EXPECT_THROW(twin->AddRow(), basic::Error);
    // The refused add leaves the twin's ID at 0.
    EXPECT_EQ(twin->TamberShipToID(), 0);
    // With an ID already set, AddRow updates the row and returns the same ID.
    shipTo->setRetailerRegionID(Variant(int32_t{3}));
    EXPECT_EQ(shipTo->AddRow(), shipToID);
    EXPECT_EQ(count("SELECT RetailerRegionID" + shipToWhere), 3);
    EXPECT_TRUE(shipTo->DeleteRow());
    EXPECT_GT(twin->AddRow(), 0);   // a deleted ship-to no longer blocks its name and number

    // Products: an upsert by number; a code held already takes the new description and type.
    auto product = db.CreateTamberProduct();
    // A Tamber product stored with a Null type, then upserted again under the same number.
    product->setMajorMinorID(512);
    product->setTamberProductDesc("O'NEIL 4X8");
    product->setProductTypeID(Variant::Null());
    // A product's AddRow returns its MajorMinorID, not a generated identity.
    EXPECT_EQ(product->AddRow(), 512);
    EXPECT_EQ(text("SELECT ProductTypeID FROM TamberProduct WHERE MajorMinorID = 512"), "NULL");
    product->setProductTypeID(Variant(int32_t{2}));
    product->setTamberProductDesc("4X8");
    // UpdateRow sends the same upsert, so the description and the type both change.
    product->UpdateRow();
    EXPECT_EQ(text("SELECT TamberProductDesc FROM TamberProduct WHERE MajorMinorID = 512"), "4X8");
    EXPECT_EQ(count("SELECT ProductTypeID FROM TamberProduct WHERE MajorMinorID = 512"), 2);
    // Unlike sales lines and ship-tos, a deleted product row is removed from the table.
    EXPECT_TRUE(product->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TamberProduct WHERE MajorMinorID = 512"), 0);

    // Errors carry the record's tags.
    RecordingRunner sent;
    // From here every TamberSalesAddRow statement is made to fail.
    sent.failWhen("exec TamberSalesAddRow");
    auto failing = db.CreateTamberSales();
    // UpdateRow on a record with ID 0 goes through AddRow, so both tags appear, outer first; the
    // failure leaves the ID at 0.
    EXPECT_TRUE(startsWith(errorOf([&] { failing->UpdateRow(); }).source(), "[TamberSales.UpdateRow][TamberSales.AddRow]"));
    EXPECT_EQ(failing->TamberSalesID(), 0);
    // A failed delete returns false instead of raising.
    sent.failWhen("exec TamberSalesDeleteRow");
    failing->setTamberSalesID(5);
    EXPECT_FALSE(failing->DeleteRow());
}

// The texts the KPX records build: Null, '' and doubled apostrophes where each field says.
TEST_F(FeedRecordsTest, KpxStatementTexts) {
    // A KPX sales line built from defaults, then filled in, then changed in two fields.
    Texts<clsKPXSales> line;
    // Defaults: the zero Date is formatted as '30-Dec-1899', the unset Variants as Null, the
    // amount and both IDs as 0, the texts as '', and the batch as 0.
    EXPECT_EQ(line.insertSQL(), "exec KPXSalesAddRow '30-Dec-1899',Null,Null,Null,Null,0,0,0,'','','',Null,0");
    line.setActivityDate(basic::DateSerial(2007, 3, 2));
    // The int 12 given to Warehouse is sent quoted, as '12'.
    line.setWarehouse(Variant(int32_t{12}));
    line.setCustomer(Variant("TIMBER'S EDGE SUPPLY"));
    line.setProductDesc(Variant("2X10 JOIST"));
    line.setSalesAmt(basic::Currency::fromDouble(1250.5));
    line.setMajorMinorID(40217);
    line.setShiptoName("TIMBER'S EDGE #3");
    line.setShipToCity("SPRINGFIELD");
    line.setShipToState("IL");
    line.setImportShipToID(Variant("1043"));
    line.setBatchID(57);
    const std::string values =
        "'02-Mar-2007','12','TIMBER''S EDGE SUPPLY',Null,'2X10 JOIST',1250.5,0,40217,'TIMBER''S EDGE #3','SPRINGFIELD','IL','1043',57";
    // Thirteen values in order: date, warehouse, customer, size, description, amount, ship-to,
    // product, the three ship-to texts, import ID and batch.
    EXPECT_EQ(line.insertSQL(), "exec KPXSalesAddRow " + values);
    // A negative ID is sent as it is, both in the update and in the delete.
    line.setKPXSalesID(-1);
    EXPECT_EQ(line.updateSQL(), "exec KPXSalesUpdateRow -1," + values);
    EXPECT_EQ(line.deleteSQL(), "exec KPXSalesDeleteRow -1");
    line.setShipToCity("  ");   // blanks are a text
    // Warehouse set to "" becomes Null just before the quoted customer, while the blank city stays
    // '  '.
    line.setWarehouse(Variant(""));
    EXPECT_NE(line.insertSQL().find(",Null,'TIMBER''S EDGE SUPPLY'"), std::string::npos);
    EXPECT_NE(line.insertSQL().find(",'  ',"), std::string::npos);

    // StoreNo 56 goes out unquoted and the empty Branch as Null.
    Texts<clsKPXShipTo> shipTo;
    shipTo.setRetailerName("Acme");
    shipTo.setShipToID(1234);
    shipTo.setStoreNo(Variant(int32_t{56}));
    shipTo.setStoreLocation(Variant("Springfield"));
    shipTo.setState(Variant("IL"));
    shipTo.setBranch(Variant(""));
    // The last three values stay Null because these fields were never set.
    EXPECT_EQ(shipTo.insertSQL(), "exec KPXShipToAddRow 'Acme',1234,Null,56,'Springfield','IL',Null,Null,Null");
    shipTo.setKPXShipToID(25);
    shipTo.setRetailerName("O'Hare");
    // The non-numeric region "abc" is sent as Null.
    shipTo.setRetailerRegionID(Variant("abc"));
    EXPECT_EQ(shipTo.updateSQL(), "exec KPXShipToUpdateRow 25,'O''Hare',1234,Null,56,'Springfield','IL',Null,Null,Null");
    EXPECT_EQ(shipTo.deleteSQL(), "exec KPXShipToDeleteRow 25");
    // A blank ship-to sends '' and 0 for the name and number and Null for the other seven values.
    Texts<clsKPXShipTo> blank;
    EXPECT_EQ(blank.insertSQL(), "exec KPXShipToAddRow '',0,Null,Null,Null,Null,Null,Null,Null");

    // Without a DataSource the product statement carries three values only, and the Item is left
    // out.
    Texts<clsKPXProduct> product;
    product.setMajorMinorID(1203);
    product.setKPXProductDesc("10' rim board");
    product.setItem("ignored without a source");
    EXPECT_EQ(product.updateSQL(), "exec KPXProductAddRow 1203,'10'' rim board',Null");
    // With a DataSource set, the source and the Item are appended as two quoted values.
    product.setDataSource("ROV");
    product.setItem("R-44");
    EXPECT_EQ(product.updateSQL(), "exec KPXProductAddRow 1203,'10'' rim board',Null,'ROV','R-44'");
    // The empty Item and description are sent as ''; the type 3 goes out unquoted.
    product.setItem("");
    product.setKPXProductDesc("");
    product.setProductTypeID(Variant(int32_t{3}));
    EXPECT_EQ(product.updateSQL(), "exec KPXProductAddRow 1203,'',3,'ROV',''");
    EXPECT_EQ(product.deleteSQL(), "exec KPXProductDeleteRow 1203");

    // A fresh batch sends '', 0 and 0; with no ID, insertSQL omits it.
    Texts<clsKPXBatch> batch;
    EXPECT_EQ(batch.insertSQL(), "exec KPXBatchAddRow '',0,0");
    batch.setFilename("C:\\O'Hare.xls");
    batch.setTotalRows(3);
    batch.setTotalSales(basic::Currency::fromDouble(1234.5));
    // 1234.5 keeps its single decimal in the text.
    EXPECT_EQ(batch.insertSQL(), "exec KPXBatchAddRow 'C:\\O''Hare.xls',3,1234.5");
    batch.setBatchID(12);
    EXPECT_EQ(batch.updateSQL(), "exec KPXBatchUpdateRow 12,'C:\\O''Hare.xls',3,1234.5");
}

// What the add, update and delete procedures store, read back.
TEST_F(FeedRecordsTest, KpxSalesLinesAndBatchesAreStored) {
    basic::Date::setClock([] { return basic::Date::fromParts(2010, 5, 6, 7, 8, 9); });
    // CreateKPXBatch stores the filename and the clock time, and marks the row with DataSource
    // 'KPX'.
    auto batch = db.CreateKPXBatch("C:\\Feeds\\March.xls");
    ASSERT_GT(batch->BatchID(), 3);
    EXPECT_EQ(text("SELECT Filename FROM KPXBatch WHERE BatchID = " + std::to_string(batch->BatchID())), "C:\\Feeds\\March.xls");
    // The DataSource is stored by the create itself; no field of the test sets it.
    EXPECT_EQ(text("SELECT DataSource FROM KPXBatch WHERE BatchID = " + std::to_string(batch->BatchID())), "KPX");
    EXPECT_EQ(scalar("SELECT CreatedDate FROM KPXBatch WHERE BatchID = " + std::to_string(batch->BatchID())).toDate(),
              basic::Date::fromParts(2010, 5, 6, 7, 8, 9));

    // A new line tied to the new batch, with a -1 ship-to.
    auto line = db.CreateKPXSales();
    line->setActivityDate(basic::DateSerial(2010, 4, 1));
    line->setCustomer(Variant("O'Brien Supply"));
    line->setSalesAmt(basic::Currency::fromDouble(10.25));
    line->setKPXShipToID(-1);
    line->setMajorMinorID(1001);
    line->setShiptoName("O'Brien #2");
    // The double 500.0 given as ImportShipToID is stored as "500".
    line->setImportShipToID(Variant(500.0));
    line->setBatchID(batch->BatchID());
    const int32_t id = line->AddRow();
    ASSERT_GT(id, 15);
    const std::string where = " FROM KPXSales WHERE KPXSalesID = " + std::to_string(id);
    EXPECT_EQ(text("SELECT Customer" + where), "O'Brien Supply");
    // Warehouse is never set, so it is sent and stored as NULL.
    EXPECT_EQ(text("SELECT Warehouse" + where), "NULL");
    EXPECT_EQ(text("SELECT ShipToCity" + where), "");
    EXPECT_EQ(text("SELECT ImportShipToID" + where), "500");
    // SuperGroup is none of the thirteen values sent and is stored as ''.
    EXPECT_EQ(text("SELECT SuperGroup" + where), "");
    EXPECT_EQ(count("SELECT COUNT(*)" + where + " AND Imported = 0 AND Deleted = 0 AND KPXShipToID = -1"), 1);

    // A stored line updates (the same ID back); the update rewrites the thirteen values only.
    run("UPDATE KPXSales SET SuperGroup = 'kept'" + where);
    // SuperGroup was changed straight in the table just above, so this update can be checked for
    // leaving it.
    line->setKPXShipToID(3);
    line->setSalesAmt(basic::Currency::fromInt(11));
    // With an ID present, AddRow updates and returns the same ID.
    EXPECT_EQ(line->AddRow(), id);
    EXPECT_EQ(count("SELECT KPXShipToID" + where), 3);
    EXPECT_EQ(scalar("SELECT SalesAmt" + where).toCurrency(), basic::Currency::fromInt(11));
    EXPECT_EQ(text("SELECT SuperGroup" + where), "kept");
    // A line reloaded keeps its Null warehouse through another update.
    auto reloaded = db.GetKPXSalesRecord(id);
    // The reload holds Null in Warehouse, and the update sends it back as Null rather than as ''.
    reloaded->UpdateRow();
    EXPECT_EQ(text("SELECT Warehouse" + where), "NULL");
    EXPECT_TRUE(reloaded->DeleteRow());
    EXPECT_NE(count("SELECT Deleted" + where), 0);

    // A hand-entered line goes to the seeded batch 0.
    auto manual = db.CreateKPXSales();
    // No batch is set, so BatchID stays 0; UpdateRow with ID 0 inserts and the record then holds
    // the new ID.
    manual->setActivityDate(basic::DateSerial(2010, 4, 2));
    manual->UpdateRow();
    EXPECT_EQ(count("SELECT BatchID FROM KPXSales WHERE KPXSalesID = " + std::to_string(manual->KPXSalesID())), 0);

    // The batch totals are updated and read back through a fresh load.
    batch->setTotalRows(1);
    batch->setTotalSales(basic::Currency::fromInt(11));
    batch->UpdateRow();
    EXPECT_EQ(count("SELECT TotalRows FROM KPXBatch WHERE BatchID = " + std::to_string(batch->BatchID())), 1);
    auto readBack = loaded<clsKPXBatch>("SELECT * FROM KPXBatch WHERE BatchID = " + std::to_string(batch->BatchID()));
    EXPECT_EQ(readBack->TotalSales(), basic::Currency::fromInt(11));
    // DeleteRow on a KPX batch returns false.
    EXPECT_FALSE(readBack->DeleteRow());
    // A Null filename is read as text, so the load raises with the batch's tag.
    EXPECT_TRUE(startsWith(errorOf([&] {
                               readBack->PopulateFromRow(
                                   row("SELECT BatchID, CreatedDate, NULL AS Filename, TotalRows, TotalSales FROM KPXBatch")
                                       ->Fields(),
                                   cs);
                           }).source(),
                           "[KPXBatch.PopulateFromRow]"));
}

// An insert that stores nothing raises with the record's tag and leaves the ID as it was.
TEST_F(FeedRecordsTest, AnInsertWithoutIdentityRaises) {
    // The runner is created before any statement, so every statement sent from here on is
    // recorded.
    RecordingRunner sent;
    // Statements matching "exec KPX" store nothing, so no identity comes back.
    sent.skipWhen("exec KPX");
    auto e = errorOf([&] { db.CreateKPXBatch("x.xlsx"); });
    EXPECT_EQ(e.number(), kRecordNoIdentity);
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_CreateKPXBatch][KPXBatch.AddRow]")) << e.source();
    // The insert for this line is skipped too, because its text matches "exec KPX".
    auto line = db.CreateKPXSales();
    line->setKPXSalesID(-1);
    // An ID of -1 still leads to the same error, and the failure leaves -1 in place instead of
    // resetting it to 0.
    EXPECT_EQ(errorOf([&] { line->AddRow(); }).number(), kRecordNoIdentity);
    EXPECT_EQ(line->KPXSalesID(), -1);
    auto shipTo = db.CreateKPXShipTo();
    // UpdateRow on a ship-to with ID 0 reaches AddRow, so the tags nest UpdateRow then AddRow.
    EXPECT_TRUE(startsWith(errorOf([&] { shipTo->UpdateRow(); }).source(), "[KPXShipTo.UpdateRow][KPXShipTo.AddRow]"));
    EXPECT_EQ(shipTo->KPXShipToID(), 0);
}

TEST_F(FeedRecordsTest, KpxShipTosAndProductsAreStored) {
    // A ship-to is stored, refused as a duplicate, stored again under the source "R", then updated
    // and deleted; a product is then upserted in both product tables.
    auto shipTo = db.CreateKPXShipTo();
    shipTo->setRetailerName("New Lumber");
    shipTo->setShipToID(4321);
    shipTo->setStoreNo(Variant("12"));
    const int32_t id = shipTo->AddRow();
    ASSERT_GT(id, 8);
    const std::string where = " FROM KPXShipTo WHERE KPXShipToID = " + std::to_string(id);
    // The KPX procedure stores DataSource 'KPX'.
    EXPECT_EQ(text("SELECT DataSource" + where), "KPX");
    // The StoreNo text "12" is stored as the number 12, which count reads back.
    EXPECT_EQ(count("SELECT StoreNo" + where), 12);
    // The same name and number again in the same feed is refused; Rovell may use them.
    auto twin = db.CreateKPXShipTo();
    // The same name and number as the row just stored.
    twin->setRetailerName("New Lumber");
    twin->setShipToID(4321);
    // The refusal's description says the ship-to is stored already, and the twin's ID stays 0.
    EXPECT_NE(errorOf([&] { twin->AddRow(); }).description().find("stored already"), std::string::npos);
    EXPECT_EQ(twin->KPXShipToID(), 0);
    // The runner records the next AddRow so its exact text can be checked.
    RecordingRunner sent;
    const int32_t rovell = twin->AddRow("R");
    // With the source "R", a tenth value 'ROV' is appended, and the duplicate check no longer
    // refuses the row.
    EXPECT_EQ(sent.textsWithoutIdentity(), (std::vector<std::string>{"exec KPXShipToAddRow 'New Lumber',4321,Null,Null,Null,Null,Null,Null,Null,'ROV'"}));
    EXPECT_EQ(text("SELECT DataSource FROM KPXShipTo WHERE KPXShipToID = " + std::to_string(rovell)), "ROV");

    // An update writes the nine values and leaves the data source and the deleted mark.
    twin->setRetailerRegionID(Variant(int32_t{3}));
    // The update sends nine values and no source, so the stored 'ROV' stays.
    EXPECT_EQ(twin->AddRow("R"), rovell);
    EXPECT_EQ(count("SELECT RetailerRegionID FROM KPXShipTo WHERE KPXShipToID = " + std::to_string(rovell)), 3);
    EXPECT_EQ(text("SELECT DataSource FROM KPXShipTo WHERE KPXShipToID = " + std::to_string(rovell)), "ROV");
    EXPECT_TRUE(twin->DeleteRow());
    // The delete comes first so this update can be seen to leave the Deleted mark set.
    twin->UpdateRow();
    EXPECT_NE(count("SELECT Deleted FROM KPXShipTo WHERE KPXShipToID = " + std::to_string(rovell)), 0);

    // Products: an upsert by number, into the feed's own table.
    auto product = db.CreateKPXProduct();
    // A product with no type and no DataSource goes only to KPXProduct.
    product->setMajorMinorID(1203);
    product->setKPXProductDesc("10' rim board");
    // AddRow returns the product number 1203.
    EXPECT_EQ(product->AddRow(), 1203);
    product->setKPXProductDesc("rim board");
    product->setProductTypeID(Variant(int32_t{2}));
    product->UpdateRow();
    EXPECT_EQ(text("SELECT KPXProductDesc FROM KPXProduct WHERE MajorMinorID = 1203"), "rim board");
    EXPECT_EQ(count("SELECT ProductTypeID FROM KPXProduct WHERE MajorMinorID = 1203"), 2);
    // With DataSource 'ROV' the Item is written to ROVProduct under the same number.
    product->setDataSource("ROV");
    product->setItem("R-44");
    product->AddRow();
    EXPECT_EQ(text("SELECT Item FROM ROVProduct WHERE MajorMinorID = 1203"), "R-44");
    // An unknown source raises an error whose description names it.
    product->setDataSource("XYZ");
    auto e = errorOf([&] { product->AddRow(); });
    EXPECT_NE(e.description().find("XYZ"), std::string::npos) << e.description();
    // The product's AddRow calls UpdateRow, so the tags appear in that order.
    EXPECT_TRUE(startsWith(e.source(), "[KPXProduct.AddRow][KPXProduct.UpdateRow]")) << e.source();
    // The delete removes the KPXProduct row but leaves the ROVProduct row.
    EXPECT_TRUE(product->DeleteRow());
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXProduct WHERE MajorMinorID = 1203"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ROVProduct WHERE MajorMinorID = 1203"), 1);
}

// The store of a ship-to among a retailer's subtree (fixture: Acme Lumber 1 ─ 2 North ─ stores 3
// #12 WA, 4 #15 OR; 5 Acme Outlet #20 WA, an alias of 3).
TEST_F(FeedRecordsTest, FindRetailerRegionMatch) {
    // Each case gives the store number, location and state, then the expected result, region and
    // status text.
    struct Case {
        Variant storeNo, location, state;
        bool matched;
        Variant region;
        std::string status;
    };
    // A default Variant is Empty, and it stands for a criterion that is not given.
    const Variant none;
    // "1,2" is read as the number 12. "Akme Stor" finds store 4 without matching the stored name
    // exactly. A blank location alone gives no criterion at all.
    const Case cases[] = {
        {Variant("12"), none, none, true, Variant(int32_t{3}), "Matched to Retailer 3"},
        {Variant("1,2"), none, Variant("WA"), true, Variant(int32_t{3}), "Matched to Retailer 3"},   // a number, written plainly
        {none, Variant("Akme Stor"), Variant("OR"), true, Variant(int32_t{4}), "Matched to Retailer 4"},
        {none, Variant("Zebra"), Variant("WA"), false, none, "No Matches found."},   // every criterion must hold
        {Variant(int32_t{15}), none, Variant("WA"), false, none, "No Matches found."},
        {none, Variant("   "), none, false, none, "No Criteria Given."},
        {none, none, Variant("OR"), true, Variant(int32_t{4}), "Matched to Retailer 4"},
    };
    // Both feeds share the matching.
    const std::function<std::shared_ptr<clsFeedShipTo>()> feeds[] = {[&] { return db.CreateKPXShipTo(); },
                                                                      [&] { return db.CreateTamberShipTo(); }};
    // Every case runs once per feed: i divided by the case count picks the feed, and i modulo the
    // count picks the case.
    for (size_t i = 0; i < std::size(cases) * 2; ++i) {
        SCOPED_TRACE(i);
        // A new ship-to for each run, so no region from an earlier match carries over.
        auto shipTo = feeds[i / std::size(cases)]();
        const Case& c = cases[i % std::size(cases)];
        shipTo->setStoreNo(c.storeNo);
        shipTo->setStoreLocation(c.location);
        shipTo->setState(c.state);
        std::string status;
        // The list holds the IDs of the retailer's subtree; the search keeps only these rows.
        EXPECT_EQ(shipTo->FindRetailerRegionMatch("1, 2, 3, 4, 5", status), c.matched);
        EXPECT_EQ(status, c.status);
        // Without a match, the region is left Null or Empty.
        if (c.matched) EXPECT_EQ(basic::CLng(shipTo->RetailerRegionID()), basic::CLng(c.region));
        else EXPECT_TRUE(shipTo->RetailerRegionID().isNull() || shipTo->RetailerRegionID().isEmpty());
    }
    // The alias order: store 5 (an alias of 3) and store 3 both lie in WA; the one that is no
    // alias wins. The statement as sent, and nothing sent for a ship-to assigned already.
    auto shipTo = db.CreateKPXShipTo();
    // Only the state takes part, because "x" is no number.
    shipTo->setState(Variant("WA"));
    shipTo->setStoreNo(Variant("x"));   // no number: no criterion
    RecordingRunner sent;
    std::string status;
    // The list is given as "5, 3", so its order cannot be what picks 3.
    EXPECT_TRUE(shipTo->FindRetailerRegionMatch("5, 3", status));
    EXPECT_EQ(basic::CLng(shipTo->RetailerRegionID()), 3);
    // The list is placed as it was given inside IN (...), each criterion adds an AND clause, and
    // ORDER BY ISNULL(AliasTo, 0) sorts rows without an alias first, so 3 comes before 5.
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionID IN "
                                                       "(5, 3)  AND  RetailerStoreState = 'WA'  ORDER BY ISNULL(AliasTo, 0)"}));
    // With a region already held, the call returns true even for an empty list.
    EXPECT_TRUE(shipTo->FindRetailerRegionMatch("", status));
    EXPECT_EQ(status, "Matched to Retailer 3");
    // Still one statement in all: the second call sent nothing.
    EXPECT_EQ(sent.count(), 1u);
    // Store numbers are texts: one that is no number beside the others does not stop the search.
    run("UPDATE RetailerRegion SET RetailerStoreNo = '15b' WHERE RetailerRegionID = 4");
    // The double 12.0 given as StoreNo is sent as '12', as the fragment checked below shows.
    auto numbered = db.CreateKPXShipTo();
    numbered->setStoreNo(Variant(12.0));
    sent.clear();
    EXPECT_TRUE(numbered->FindRetailerRegionMatch("3, 4", status));
    EXPECT_EQ(status, "Matched to Retailer 3");
    // Only the comparison fragment is checked: the stored number is rewritten inside the statement
    // and compared as text with '12'.
    EXPECT_NE(sent.last().find("RetailerStoreNo)), '0', ' ')), ' ', '0') = '12' "), std::string::npos) << sent.last();
    // Leading zeros on either side do not count: the workbook's 7 finds the store "07", and
    // "007" finds it too; 70 does not.
    run("UPDATE RetailerRegion SET RetailerStoreNo = '07' WHERE RetailerRegionID = 3");
    // Store 4's number is blanked so that only store 3 can answer, and 0 cannot match an empty
    // number.
    run("UPDATE RetailerRegion SET RetailerStoreNo = '' WHERE RetailerRegionID = 4");
    // Each StoreNo is paired with whether it should find store "07".
    const std::pair<Variant, bool> padded[] = {
        {Variant(int32_t{7}), true}, {Variant("007"), true}, {Variant("70"), false}, {Variant(int32_t{0}), false}};
    for (const auto& [storeNo, found] : padded) {
        SCOPED_TRACE(basic::CStr(storeNo));
        auto seven = db.CreateKPXShipTo();
        seven->setStoreNo(storeNo);
        EXPECT_EQ(seven->FindRetailerRegionMatch("3, 4", status), found);
    }
    // Blanks around a stored number take no part, as texts compare: "12 " is store 12.
    for (const char* storedNo : {"12 ", " 12", " 012  "}) {
        SCOPED_TRACE(std::string("'") + storedNo + "'");
        run(std::string("UPDATE RetailerRegion SET RetailerStoreNo = '") + storedNo + "' WHERE RetailerRegionID = 3");
        auto blanks = db.CreateKPXShipTo();
        blanks->setStoreNo(Variant(int32_t{12}));
        EXPECT_TRUE(blanks->FindRetailerRegionMatch("3, 4", status));
        EXPECT_EQ(basic::CLng(blanks->RetailerRegionID()), 3);
    }
    // A list that holds more than IDs never reaches the statement.
    auto other = db.CreateKPXShipTo();
    // The list below holds text that is no ID, and the call raises.
    other->setState(Variant("WA"));
    EXPECT_TRUE(startsWith(errorOf([&] { other->FindRetailerRegionMatch("1) OR (1=1", status); }).source(),
                           "[clsKPXShipTo_FindRetailerRegionMatch]"));
    // The Tamber ship-to raises under its own class tag for the same list.
    auto tamber = db.CreateTamberShipTo();
    tamber->setState(Variant("WA"));
    EXPECT_TRUE(startsWith(errorOf([&] { tamber->FindRetailerRegionMatch("1) OR (1=1", status); }).source(),
                           "[clsTamberShipTo_FindRetailerRegionMatch]"));
    // A ship-to mapped already: no query, whatever its fields.
    tamber->setRetailerRegionID(Variant(int32_t{17}));
    // The region was set by hand, so no statement may be sent; the status names region 17.
    sent.clear();
    EXPECT_TRUE(tamber->FindRetailerRegionMatch("1", status));
    EXPECT_EQ(status, "Matched to Retailer 17");
    EXPECT_EQ(sent.count(), 0u);
}
