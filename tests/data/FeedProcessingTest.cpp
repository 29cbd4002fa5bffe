// Booking the pending feed lines as retailer sales: the database procedures the review windows'
// "Process Sales Data" runs through the gateway.
#include "RebateFeedFixture.h"

using namespace datatest;
using basic::Variant;

class FeedProcessingTest : public RebateFeedTest {
protected:
    void SetUp() override {
        RebateFeedTest::SetUp();
        basic::Date::setClock([] { return basic::Date::fromParts(2008, 4, 2, 9, 30); });
    }
    // Every retailer sale the processing added (IDs above the fixture's), in line order.
    std::vector<std::string> bookedSales() {
        return rows(row("SELECT s.RetailerRegionSalesDate, s.RetailerRegionSalesAmt, s.ProductTypeID, s.Attributes, "
                        "s.RetailerSalesBatchID, s.RetailerRegionID, s.DistributorRegionID, d.DistributorRegionID AS "
                        "RelationDistributor, d.RetailerRegionID AS RelationRetailer FROM RetailerRegionSales AS s "
                        "INNER JOIN DistributorRetailerRegion AS d ON d.DistroRetailID = s.DistroRetailID "
                        "WHERE s.RetailerRegionSalesID > 40 ORDER BY s.RetailerRegionSalesDate"),
                    {"RetailerRegionSalesDate", "RetailerRegionSalesAmt", "ProductTypeID", "Attributes",
                     "RetailerSalesBatchID", "RetailerRegionID", "DistributorRegionID", "RelationDistributor",
                     "RelationRetailer"});
    }
    std::vector<std::string> importedLines(const char* table, const char* key) {
        return rows(row(std::string("SELECT ") + key + ", ImportedDate FROM " + table + " WHERE Imported = 1 ORDER BY " + key),
                    {key, "ImportedDate"});
    }
    // What the processing may change, as one text per table.
    std::vector<std::string> snapshot() {
        return {text("SELECT COUNT(*) FROM DistributorRetailerRegion"), text("SELECT COUNT(*) FROM RetailerRegionSales"),
                text("SELECT SUM(KPXSalesID) FROM KPXSales WHERE Imported = 1"),
                text("SELECT COUNT(*) FROM KPXSales WHERE ImportedDate IS NOT NULL")};
    }
};

TEST_F(FeedProcessingTest, MatchedKpxLinesBecomeSalesUnderTheFeedDistributor) {
    RecordingRunner sent;
    db.UpdateKPXSalesData();
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec UpdateKPXSalesData "}));
    // Lines 1 and 7 (a batch without a source counts as KPX) go to store 3 through the existing
    // KPX relation; line 5 (hand-entered, batch 0) to store 4 through a relation added for it.
    EXPECT_EQ(bookedSales(), (std::vector<std::string>{"3/5/2008|100|1|0|0|3|4|4|3", "3/9/2008|20|2|0|0|4|4|4|4",
                                                       "3/11/2008|10|1|0|0|3|4|4|3"}));
    EXPECT_EQ(rows(row("SELECT AllocatePercent, ContractTerms FROM DistributorRetailerRegion WHERE DistributorRegionID = 4 "
                       "AND RetailerRegionID = 4"),
                   {"AllocatePercent", "ContractTerms"}),
              (std::vector<std::string>{"0|NULL"}));
    EXPECT_EQ(importedLines("KPXSales", "KPXSalesID"),
              (std::vector<std::string>{"1|4/2/2008 9:30:00 AM", "5|4/2/2008 9:30:00 AM", "7|4/2/2008 9:30:00 AM",
                                        "8|2/20/2008", "15|2/20/2008"}));
    // Still pending: no product type (2), no ship-to (3), a Rovell line without a Rovell
    // distributor (4), ship-tos without a store (10–13); the grid lists them.
    auto pending = column(db.GetAllKPXSales("KPX"), "KPXSalesID");
    std::sort(pending.begin(), pending.end());
    EXPECT_EQ(pending, (std::vector<std::string>{"10", "11", "12", "13", "2", "3", "4"}));

    // A second run finds nothing left to do.
    auto before = snapshot();
    db.UpdateKPXSalesData();
    EXPECT_EQ(snapshot(), before);

    // Once Rovell has a distributor its matched line follows, under a relation added for store 6.
    run("INSERT INTO FeedDistributors (DataSource, DistributorRegionID) VALUES ('ROV', 2)");
    db.UpdateKPXSalesData();
    EXPECT_EQ(text("SELECT Imported FROM KPXSales WHERE KPXSalesID = 4"), "True");
    EXPECT_EQ(bookedSales(), (std::vector<std::string>{"3/5/2008|100|1|0|0|3|4|4|3", "3/8/2008|40|1|0|0|6|2|2|6",
                                                       "3/9/2008|20|2|0|0|4|4|4|4", "3/11/2008|10|1|0|0|3|4|4|3"}));
}

TEST_F(FeedProcessingTest, TamberLinesWaitForTheirDistributor) {
    db.UpdateTamberSalesData();
    EXPECT_TRUE(importedLines("TamberSales", "TamberSalesID").empty());
    EXPECT_TRUE(bookedSales().empty());

    run("INSERT INTO FeedDistributors (DataSource, DistributorRegionID) VALUES ('TAMBER', 1)");
    RecordingRunner sent;
    db.UpdateTamberSalesData();
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"exec UpdateTamberSalesData "}));
    // Line 1 goes to store 3 through relation 1 (distributor 1); 2 has no type, 3–6 no store, 7
    // is deleted.
    EXPECT_EQ(bookedSales(), (std::vector<std::string>{"3/5/2008|60|1|0|0|3|1|1|3"}));
    EXPECT_EQ(importedLines("TamberSales", "TamberSalesID"), (std::vector<std::string>{"1|4/2/2008 9:30:00 AM"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRetailerRegion"), 5);
    // A ship-to marked deleted still names its store.
    run("UPDATE TamberShipTo SET Deleted = 1 WHERE TamberShipToID = 1");
    run("UPDATE TamberProduct SET ProductTypeID = 2 WHERE MajorMinorID = 3002");
    db.UpdateTamberSalesData();
    EXPECT_EQ(bookedSales().back(), "3/6/2008|25|2|0|0|3|1|1|3");
    EXPECT_EQ(db.GetAllTamberSalesTotal(), basic::Currency::fromInt(200));
}

TEST_F(FeedProcessingTest, AFailureHalfWayLeavesEveryTableAsItWas) {
    // The relation and the sales are written before the lines are marked; the marking fails.
    auto session = ado::findProvider(cs)->open(cs);
    // The trigger in each backend's own words.
    if (testsupport::OnPostgres()) {
        session->executeNative("CREATE FUNCTION test_fail_marking() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                               "IF NEW.Imported = 1 THEN RAISE EXCEPTION 'Made to fail while marking lines'; END IF; "
                               "RETURN NEW; END $$");
        session->executeNative("CREATE TRIGGER test_fail_marking BEFORE UPDATE OF Imported ON KPXSales FOR EACH ROW "
                               "EXECUTE FUNCTION test_fail_marking()");
    } else {
        session->executeNative("CREATE TRIGGER test_fail_marking BEFORE UPDATE OF Imported ON KPXSales "
                               "WHEN NEW.Imported = 1 BEGIN SELECT RAISE(ABORT, 'Made to fail while marking lines'); END");
    }
    auto before = snapshot();
    auto e = errorOf([&] { db.UpdateKPXSalesData(); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_UpdateKPXSalesData]")) << e.source();
    EXPECT_NE(e.description().find("Made to fail"), std::string::npos) << e.description();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DistributorRetailerRegion WHERE DistributorRegionID = 4 AND RetailerRegionID = 4"),
              0);

    // Without the fault the same run goes through.
    session->executeNative(testsupport::OnPostgres() ? "DROP TRIGGER test_fail_marking ON KPXSales"
                                                     : "DROP TRIGGER test_fail_marking");
    db.UpdateKPXSalesData();
    EXPECT_EQ(bookedSales().size(), 3u);
}

// A line without a date (day 0, as an import stores a row without one, or 1 Jan 1900, a date
// given as the number 0) is booked by no feed, however complete it is otherwise: it stays
// pending. Given a date, the next run books it on that date.
TEST_F(FeedProcessingTest, LinesWithoutADateStayPendingUntilTheyHaveOne) {
    run("INSERT INTO FeedDistributors (DataSource, DistributorRegionID) VALUES ('ROV', 2), ('TAMBER', 1)");
    struct Case { const char* feed; const char* table; const char* key; int line; const char* date; };
    const Case cases[] = {
        {"KPX", "KPXSales", "KPXSalesID", 1, "1899-12-30"},
        {"KPX without a source", "KPXSales", "KPXSalesID", 7, "1900-01-01"},
        {"Rovell", "KPXSales", "KPXSalesID", 4, "1899-12-30 10:00:00"},
        {"Tamber", "TamberSales", "TamberSalesID", 1, "1899-12-30"},
    };
    auto where = [](const Case& c) { return std::string(" WHERE ") + c.key + " = " + std::to_string(c.line); };
    auto date = [&](const Case& c, const std::string& day) {
        run(std::string("UPDATE ") + c.table + " SET ActivityDate = '" + day + "'" + where(c));
    };
    auto imported = [&](const Case& c) { return text(std::string("SELECT Imported FROM ") + c.table + where(c)); };
    auto processBoth = [&] {
        db.UpdateKPXSalesData();
        db.UpdateTamberSalesData();
    };
    auto sortedSales = [&] {
        auto sales = bookedSales();
        std::sort(sales.begin(), sales.end());
        return sales;
    };
    for (const Case& c : cases) date(c, c.date);
    processBoth();
    for (const Case& c : cases) EXPECT_EQ(imported(c), "False") << c.feed;
    // Only the hand-entered KPX line 5 has a date.
    EXPECT_EQ(sortedSales(), (std::vector<std::string>{"3/9/2008|20|2|0|0|4|4|4|4"}));

    for (const Case& c : cases) date(c, "2008-03-20");
    processBoth();
    for (const Case& c : cases) EXPECT_EQ(imported(c), "True") << c.feed;
    EXPECT_EQ(sortedSales(), (std::vector<std::string>{"3/20/2008|100|1|0|0|3|4|4|3", "3/20/2008|10|1|0|0|3|4|4|3",
                                                       "3/20/2008|40|1|0|0|6|2|2|6", "3/20/2008|60|1|0|0|3|1|1|3",
                                                       "3/9/2008|20|2|0|0|4|4|4|4"}));
}
