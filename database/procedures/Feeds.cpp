// Procedures of the three sales feeds: deleting ship-tos and sales lines (they are marked, since
// sales lines keep pointing at their ship-to and a deleted line must stop being pending), and
// the processing that books the pending lines as retailer sales.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

namespace {

// What tells the pending lines of one feed that can be booked: `from` joins the line (s), its
// ship-to (st) with a store (rr), the feed's distributor (fd) and its product map, and `type`
// is the line's product type there.
struct FeedBooking {
    std::string salesTable, salesKey;
    std::string from;
    std::string type;
};

// Pending lines (not imported, not deleted) whose ship-to has a store (a ship-to marked deleted
// still counts) and whose product has a type, of a feed with a distributor; `join` joins more.
std::string bookableLines(const FeedBooking& feed, const std::string& join = "") {
    return feed.from + join + " WHERE s.Imported = 0 AND s.Deleted = 0 AND " + feed.type + " IS NOT NULL";
}

// Adds the relations of the feed's distributor with the stores that lack one, books each
// bookable line as a sale under its relation (its date, amount and product type, no import
// batch) and marks it imported. One call is one transaction: a failure leaves every table as
// it was, and a second run finds nothing left to do.
void bookFeedSales(Call& call, const FeedBooking& feed) {
    const std::string lines = bookableLines(feed);
    call.execute("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID, AllocatePercent) "
                 "SELECT DISTINCT fd.DistributorRegionID, rr.RetailerRegionID, 0 " + lines +
                 " AND NOT EXISTS (SELECT 1 FROM DistributorRetailerRegion AS d WHERE "
                 "d.DistributorRegionID = fd.DistributorRegionID AND d.RetailerRegionID = rr.RetailerRegionID)");
    call.execute("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, "
                 "RetailerRegionSalesAmt, Attributes, RetailerSalesBatchID, RetailerRegionID, DistributorRegionID) "
                 "SELECT d.DistroRetailID, " + feed.type + ", s.ActivityDate, s.SalesAmt, 0, 0, rr.RetailerRegionID, "
                 "fd.DistributorRegionID " +
                     bookableLines(feed, " INNER JOIN DistributorRetailerRegion AS d ON d.DistributorRegionID = "
                                         "fd.DistributorRegionID AND d.RetailerRegionID = rr.RetailerRegionID"));
    auto booked = call.execute("UPDATE " + feed.salesTable + " SET Imported = 1, ImportedDate = ? WHERE " + feed.salesKey +
                                   " IN (SELECT s." + feed.salesKey + " " + lines + ")",
                               {basic::Variant(basic::Date::now())});
    call.setRowsAffected(booked.rowsAffected < 0 ? 0 : booked.rowsAffected);
}

const FeedBooking& kpxBooking() {
    // A batch's feed is its DataSource (Null counts as KPX); KPX lines name KPXProduct, Rovell
    // lines ROVProduct.
    static const FeedBooking feed{
        "KPXSales", "KPXSalesID",
        "FROM KPXSales AS s INNER JOIN KPXBatch AS b ON b.BatchID = s.BatchID "
        "INNER JOIN FeedDistributors AS fd ON fd.DataSource = ISNULL(b.DataSource, 'KPX') "
        "INNER JOIN KPXShipTo AS st ON st.KPXShipToID = s.KPXShipToID "
        "INNER JOIN RetailerRegion AS rr ON rr.RetailerRegionID = st.RetailerRegionID "
        "LEFT JOIN KPXProduct AS kp ON ISNULL(b.DataSource, 'KPX') = 'KPX' AND kp.MajorMinorID = s.MajorMinorID "
        "LEFT JOIN ROVProduct AS rp ON b.DataSource = 'ROV' AND rp.MajorMinorID = s.MajorMinorID",
        "COALESCE(kp.ProductTypeID, rp.ProductTypeID)"};
    return feed;
}

const FeedBooking& tamberBooking() {
    static const FeedBooking feed{
        "TamberSales", "TamberSalesID",
        "FROM TamberSales AS s INNER JOIN FeedDistributors AS fd ON fd.DataSource = 'TAMBER' "
        "INNER JOIN TamberShipTo AS st ON st.TamberShipToID = s.TamberShipToID "
        "INNER JOIN RetailerRegion AS rr ON rr.RetailerRegionID = st.RetailerRegionID "
        "LEFT JOIN TamberProduct AS tp ON tp.MajorMinorID = s.MajorMinorID",
        "tp.ProductTypeID"};
    return feed;
}

// Marks a row deleted and reports the rows marked (0 for one marked already or missing).
void registerMarkDeleted(const std::string& procedure, const std::string& table, const std::string& key) {
    Register({procedure, {{"@" + key, ado::adInteger, 4}}, [table, key](Call& call) {
                  call.execute("UPDATE " + table + " SET Deleted = 1 WHERE " + key + " = ? AND Deleted = 0",
                               {call["@" + key]});
              }});
}

}  // namespace

void RegisterFeeds() {
    registerMarkDeleted("KPXShipToDeleteRow", "KPXShipTo", "KPXShipToID");
    registerMarkDeleted("TamberShipToDeleteRow", "TamberShipTo", "TamberShipToID");
    registerMarkDeleted("KPXSalesDeleteRow", "KPXSales", "KPXSalesID");
    registerMarkDeleted("TamberSalesDeleteRow", "TamberSales", "TamberSalesID");

    // Both feeds of the KPX tables; the lines of a feed without a FeedDistributors row stay pending.
    Register({"UpdateKPXSalesData", {}, [](Call& call) { bookFeedSales(call, kpxBooking()); }});
    Register({"UpdateTamberSalesData", {}, [](Call& call) { bookFeedSales(call, tamberBooking()); }});
}

}  // namespace procedures
