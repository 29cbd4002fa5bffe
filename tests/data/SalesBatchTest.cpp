/*
 * Tests the sales-batch members of clsDB against the test database: creating and finding batches
 * by serial, rolling back an import's rows, the duplicate check sums, the monthly check summary
 * and the distributor-retailer tree procedure. SetUp adds two distributor regions, a retailer tree
 * of three levels (1 above 2 above 3, with store 3 having Attributes 4) and three
 * distributor-retailer relations. The sale helper inserts sales rows directly, and results are
 * read back with the fixture's run, scalar and count.
 */
#include "data/clsDB.h"

#include "DataTestDb.h"

using namespace datatest;
using basic::Variant;

class SalesBatchTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        db.setConnection(cs);
        run("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName) VALUES (5, 'Dist Five')");
        run("INSERT INTO DistributorRegion (DistributorRegionID, DistributorRegionName) VALUES (6, 'Dist Six')");
        run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc) VALUES (1, NULL, 'Acme')");
        run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc) VALUES (2, 1, 'Acme East')");
        run("INSERT INTO RetailerRegion (RetailerRegionID, RetailerRegionParentID, RetailerRegionDesc, Attributes) VALUES (3, 2, 'Store', 4)");
        run("INSERT INTO DistributorRetailerRegion (DistroRetailID, DistributorRegionID, RetailerRegionID) VALUES (1, 5, 3)");
        // Relation 2 uses distributor region 4, which this SetUp does not insert. The tree test
        // shows it already present in the base fixture's data.
        run("INSERT INTO DistributorRetailerRegion (DistroRetailID, DistributorRegionID, RetailerRegionID) VALUES (2, 4, 3)");
        run("INSERT INTO DistributorRetailerRegion (DistroRetailID, DistributorRegionID, RetailerRegionID) VALUES (3, 6, 2)");
    }
    // One sales row; returns its ID.
    int32_t sale(int relation, int product, const char* date, double amount, int batch, int attributes = 0) {
        // The values are written into the SQL text. std::to_string gives the amount six decimals,
        // so 100 is sent as 100.000000.
        run("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt, "
            "RetailerSalesBatchID, Attributes) VALUES (" + std::to_string(relation) + ", " + std::to_string(product) + ", '" +
            date + "', " + std::to_string(amount) + ", " + std::to_string(batch) + ", " + std::to_string(attributes) + ")");
        // Takes the largest ID as the new row's, which holds because nothing else inserts sales
        // between the two statements.
        return scalar("SELECT MAX(RetailerRegionSalesID) FROM RetailerRegionSales").toLong();
    }
    long salesOf(int32_t batch) {
        return count("SELECT COUNT(*) FROM RetailerRegionSales WHERE RetailerSalesBatchID = " + std::to_string(batch));
    }
    clsDB db;
};

TEST_F(SalesBatchTest, CreateAndFindABatchBySerial) {
    // An unknown serial gives 0. A new batch starts with TotalRows and TotalSales at 0, and
    // "01/01/2009" is stored as 2009-01-01.
    EXPECT_EQ(db.GetRetailerSalesBatchID("2009010100042.00"), 0);
    int32_t id = db.CreateRetailerSalesBatch("2009010100042.00", "01/01/2009");
    ASSERT_GT(id, 0);
    EXPECT_EQ(db.GetRetailerSalesBatchID("2009010100042.00"), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerSalesBatches WHERE TotalRows = 0 AND TotalSales = 0"), 1);
    EXPECT_EQ(basic::Format(scalar("SELECT BatchDate FROM RetailerSalesBatches"), "yyyy-mm-dd"), "2009-01-01");
}

TEST_F(SalesBatchTest, SerialAndDateFromAnEditedWorkbookAreLiterals) {
    // An apostrophe stays in the serial; a "?" in the serial does not pull the date into it.
    int32_t quoted = db.CreateRetailerSalesBatch("O'Brien?x", "3/15/2007");
    ASSERT_GT(quoted, 0);
    EXPECT_EQ(scalar("SELECT BatchSerialNumber FROM RetailerSalesBatches WHERE ID = " + std::to_string(quoted)).toString(),
              "O'Brien?x");
    EXPECT_EQ(db.GetRetailerSalesBatchID("O'Brien?x"), quoted);
    EXPECT_EQ(db.GetRetailerSalesBatchID("x' OR '1' = '1"), 0);
    // A date text that is no date is refused by the database, and nothing is stored.
    auto e = errorOf([&] { db.CreateRetailerSalesBatch("S2", "15/03/2007'); DELETE FROM RetailerSalesBatches; --"); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_CreateRetailerSalesBatch][SQLExec_RunInsertSQLReturnID]")) << e.source();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerSalesBatches"), 1);
}

TEST_F(SalesBatchTest, ASerialMayBeStoredTwice) {
    const int32_t first = db.CreateRetailerSalesBatch("S1", "3/15/2007");
    const int32_t second = db.CreateRetailerSalesBatch("S1", "3/16/2007");
    EXPECT_GT(second, first);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerSalesBatches WHERE BatchSerialNumber = 'S1'"), 2);
    const int32_t found = db.GetRetailerSalesBatchID("S1");
    EXPECT_TRUE(found == first || found == second);
}

TEST_F(SalesBatchTest, RollbackTakesBackOnlyTheRowsOfItsOwnImport) {
    int32_t batch = db.CreateRetailerSalesBatch("S1", "3/15/2007");   // the export made the batch
    clsDB firstRun;
    firstRun.setConnection(cs);
    ASSERT_EQ(firstRun.GetRetailerSalesBatchID("S1"), batch);         // the first import finds it
    sale(1, 1, "2007-03-15", 100, batch);
    sale(1, 2, "2007-03-15", 200, batch);                              // posted
    sale(1, 1, "2007-03-15", 7, 0);                                    // entered by hand

    clsDB laterRun;                                                    // the same workbook imported again
    laterRun.setConnection(cs);
    ASSERT_EQ(laterRun.GetRetailerSalesBatchID("S1"), batch);
    sale(1, 1, "2007-03-15", 100, batch);
    sale(1, 2, "2007-03-15", 200, batch);
    sale(1, 3, "2007-03-15", 300, batch);
    // laterRun found the batch by serial, so its rollback removes only the three rows added after
    // that. The two rows of the first import and the hand-entered batch 0 row remain.
    EXPECT_EQ(laterRun.RetailerSalesImportRollback(batch), 3);
    EXPECT_EQ(salesOf(batch), 2);                                      // the first import's rows stay
    EXPECT_EQ(salesOf(0), 1);
    // Its own rows are already gone, so a second call removes none.
    EXPECT_EQ(laterRun.RetailerSalesImportRollback(batch), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RetailerSalesBatches"), 1);  // the batch row survives

    // An import that made its own batch rolls back all of it.
    int32_t own = laterRun.CreateRetailerSalesBatch("S2", "3/15/2007");
    // laterRun created this batch itself, so its rollback removes the batch's one row.
    sale(1, 1, "2007-03-15", 5, own);
    EXPECT_EQ(laterRun.RetailerSalesImportRollback(own), 1);
    // A batch this gateway never handed out loses every row.
    EXPECT_EQ(laterRun.RetailerSalesImportRollback(batch), 0);
    clsDB stranger;
    stranger.setConnection(cs);
    EXPECT_EQ(stranger.RetailerSalesImportRollback(batch), 2);
    // Batch 0 sends nothing and never fails.
    clsDB offline;
    // offline was never given a connection, and batch 0 still returns 0.
    EXPECT_EQ(offline.RetailerSalesImportRollback(0), 0);
}

TEST_F(SalesBatchTest, CheckSumsCountSignsOfADuplicatedImport) {
    // The first call runs on an empty table. Then sales of batch 11 on two products and a batch 12
    // row in another month still give 0.
    EXPECT_EQ(db.GetRetailerSalesImportCheckSums("3/15/2007"), 0);
    sale(1, 1, "2007-03-15", 100, 11);
    sale(1, 2, "2007-03-15", 100, 11);
    sale(1, 1, "2007-04-15", 100, 12);
    EXPECT_EQ(db.GetRetailerSalesImportCheckSums("3/15/2007"), 0);
    sale(1, 1, "2007-03-15", 100, 12);                 // the same amount imported again
    sale(1, 2, "2007-03-15", 100, 12, 0x1000);         // left out of every sum
    // Batch 12 repeats batch 11's product, date and amount, giving 1. The 0x1000 row adds nothing.
    EXPECT_EQ(db.GetRetailerSalesImportCheckSums("3/15/2007"), 1);
    // The same date written as "15-Mar-2007" gives the same result.
    EXPECT_EQ(db.GetRetailerSalesImportCheckSums("15-Mar-2007"), 1);
    EXPECT_EQ(db.GetRetailerSalesImportCheckSums("4/1/2007"), 0);
    auto e = errorOf([&] { db.GetRetailerSalesImportCheckSums("not a date"); });
    // Text that is no date raises TypeMismatch, tagged with the member's name.
    EXPECT_EQ(e.number(), basic::err::TypeMismatch);
    EXPECT_EQ(e.source().rfind("[clsDB_GetRetailerSalesImportCheckSums]", 0), 0u) << e.source();
}

TEST_F(SalesBatchTest, CheckSummaryOfAMonth) {
    run("INSERT INTO Product (ProductTypeID, ProductDesc, PrintVisible) VALUES (10, 'Other Thing', 1)");
    sale(1, 1, "2007-03-01", 100, 1);     // Dist Five, under Acme East: Orlin-Joist Sales
    sale(1, 1, "2007-03-20", 50, 2);      // any batch counts
    sale(1, 5, "2007-03-02", 30, 0);      // Brelvane
    sale(1, 10, "2007-03-02", 9, 0);      // a product outside the nine: no column
    sale(2, 1, "2007-03-03", 1000, 1);    // the KPX distributor: left out
    sale(3, 2, "2007-03-04", 40, 1);      // Dist Six, under Acme
    sale(1, 1, "2007-04-01", 70, 1);      // another month
    sale(99, 1, "2007-03-05", 5, 1);      // no relation: left out

    // The nine product columns of the summary, read by name in this order.
    const char* products[] = {"Orlin-Joist Sales", "Plomax-Lam", "Plomax-Rim", "OSB Rim", "Brelvane", "(No Product)",
                              "EWP Private Label", "Plomax-Lam (Wide Width)", "Glu Lam Beams"};
    auto rs = db.GetRetailerSalesImportCheckSummary("3/15/2007", 0);
    std::vector<std::string> rows;
    for (; !rs->EOF_(); rs->MoveNext()) {
        // Field names are matched here in a letter case other than the columns', such as
        // "retailerregiondesc".
        std::string line = basic::CStr(rs->Fields(Variant("DistributorRegionName")).Value()) + "/" +
                           basic::CStr(rs->Fields(Variant("retailerregiondesc")).Value()) + "/" +
                           basic::CStr(rs->Fields(Variant("DistributorRegionID")).Value());
        // Format with "0" shows each sum as a whole number, so 150 reads as "150".
        for (const char* p : products) line += "/" + basic::Format(rs->Fields(Variant(p)).Value(), "0");
        rows.push_back(line);
    }
    // By the parent's description, then the distributor's name.
    EXPECT_EQ(rows, (std::vector<std::string>{"Dist Six/Acme/6/0/40/0/0/0/0/0/0/0",
                                              "Dist Five/Acme East/5/150/0/0/0/30/0/0/0/0"}));

    // Filtering by retailer 2 keeps only distributor 5, whose relation is with store 3 below it.
    auto filtered = db.GetRetailerSalesImportCheckSummary("3/15/2007", 2);
    EXPECT_EQ(filtered->Fields(Variant("distributorregionid")).Value().toLong(), 5);
    filtered->MoveNext();
    EXPECT_TRUE(filtered->EOF_());
    // A top-level retailer: its whole tree, the store below its division too.
    auto whole = db.GetRetailerSalesImportCheckSummary("3/15/2007", 1);
    long distributors = 0;
    for (; !whole->EOF_(); whole->MoveNext()) ++distributors;
    EXPECT_EQ(distributors, 2);
    // No sales in June gives an empty recordset, and text that is no date raises with the member's
    // tag.
    auto empty = db.GetRetailerSalesImportCheckSummary("6/15/2007", 0);
    EXPECT_TRUE(empty->EOF_());
    EXPECT_TRUE(startsWith(errorOf([&] { db.GetRetailerSalesImportCheckSummary("x", 0); }).source(),
                           "[clsDB_GetRetailerSalesImportCheckSummary]"));
}

// The distributor-retailer tree's rows, one per relation: the relation's top-level retailer,
// its distributor, then the related region; the inactive store flagged "N".
TEST_F(SalesBatchTest, TreeRowsOfTheRelations) {
    db.setConnection(cs);
    auto& exec = *db.DBExec();
    // The procedure returns in "@retval" the name of a table it filled. The rows are read from
    // that table, and the table is dropped afterwards.
    const std::string table = exec.RunSPReturnString(
        "RetailDistroTreeSub",
        {exec.BuildParamArrayElement("@retval", ado::adVarChar, 20, Variant(), ado::adParamOutput),
         exec.BuildParamArrayElement("@List_Options", ado::adInteger, 4, Variant(int32_t{1}), ado::adParamInput)});
    std::vector<std::string> rows;
    for (auto rs = exec.RunSQLReturnRS("SELECT * FROM " + table, {}); !rs->EOF_(); rs->MoveNext()) {
        std::string line;
        // Joins the twelve fields of each row with '|', with no '|' after the last one.
        for (int32_t f = 0; f < 12; ++f) line += basic::CStr(rs->Fields(Variant(f)).Value()) + (f == 11 ? "" : "|");
        rows.push_back(line);
    }
    exec.ExecSQL("DROP TABLE " + table);
    EXPECT_EQ(rows, (std::vector<std::string>{"Acme|1|R|Y|Dist Five|5|D|Y|Store|3|R|Y",
                                              "Acme|1|R|Y|Dist Six|6|D|Y|Acme East|2|R|Y",
                                              "Acme|1|R|Y|KPX|4|D|Y|Store|3|R|Y"}));
}
