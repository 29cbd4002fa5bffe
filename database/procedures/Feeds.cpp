// Procedures of the three sales feeds: writing the KPX batches, sales lines, ship-tos and
// products, deleting ship-tos and sales lines (they are marked, since sales lines keep pointing
// at their ship-to and a deleted line must stop being pending), and the processing that books
// the pending lines as retailer sales.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"
#include "platform/basic/Strings.h"

namespace procedures {

namespace {

// Errors of the feed writers.
constexpr int32_t kFeedShipToDuplicate = basic::err::UserBase + 0x651;
constexpr int32_t kFeedUnknownSource = basic::err::UserBase + 0x652;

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

// ---- the KPX writers ----

// The thirteen values of a sales line, in the order the record sends them.
std::vector<Parameter> kpxSalesValues() {
    return {{"@ActivityDate", ado::adDate, 8},      {"@Warehouse", ado::adVarChar, 50},
            {"@Customer", ado::adVarChar, 50},      {"@ProductSize", ado::adVarChar, 50},
            {"@ProductDesc", ado::adVarChar, 100},  {"@SalesAmt", ado::adCurrency, 8},
            {"@KPXShipToID", ado::adInteger, 4},    {"@MajorMinorID", ado::adInteger, 4},
            {"@ShipToName", ado::adVarChar, 100},   {"@ShipToCity", ado::adVarChar, 50},
            {"@ShipToState", ado::adVarChar, 20},   {"@ImportShipToID", ado::adVarChar, 20},
            {"@BatchID", ado::adInteger, 4}};
}
const char* const kKpxSalesColumns = "ActivityDate, Warehouse, Customer, ProductSize, ProductDesc, SalesAmt, "
                                     "KPXShipToID, MajorMinorID, ShipToName, ShipToCity, ShipToState, ImportShipToID, "
                                     "BatchID";

// The values of the named parameters, in order; a Null text of a column that holds '' for none
// goes in as ''.
std::vector<basic::Variant> valuesOf(Call& call, const std::vector<Parameter>& parameters,
                                     const std::vector<std::string>& emptyForNull = {}) {
    std::vector<basic::Variant> values;
    for (const auto& p : parameters) {
        basic::Variant v = call[p.name];
        for (const auto& name : emptyForNull)
            if (name == p.name && v.isNull()) v = basic::Variant("");
        values.push_back(v);
    }
    return values;
}

// The update procedure of a row whose add procedure takes `values`: the key first, then the
// same values; `sql` sets them in their order and ends "WHERE <key> = ?".
void registerUpdateRow(const std::string& name, const std::vector<Parameter>& values, const Parameter& key,
                       const std::vector<std::string>& emptyForNull, const std::string& sql) {
    auto withKey = values;
    withKey.insert(withKey.begin(), key);
    Register({name, withKey, [values, key, emptyForNull, sql](Call& call) {
                  auto arguments = valuesOf(call, values, emptyForNull);
                  arguments.push_back(call[key.name]);
                  call.execute(sql, arguments);
              }});
}

// Every insert reports its one row and names the new row's identity for the caller.
void insertedOne(Call& call) {
    call.setIdentity(call.session().identity());
    call.setRowsAffected(1);
}

void registerKpxSales() {
    const auto values = kpxSalesValues();
    const std::vector<std::string> texts = {"@ShipToName", "@ShipToCity", "@ShipToState"};
    Register({"KPXSalesAddRow", values, [values, texts](Call& call) {
                  call.execute(std::string("INSERT INTO KPXSales (") + kKpxSalesColumns +
                                   ", Imported, Deleted, SuperGroup, BuyingGroup, SalesRegion) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', '', '')",
                               valuesOf(call, values, texts));
                  insertedOne(call);
              }});
    registerUpdateRow("KPXSalesUpdateRow", values, {"@KPXSalesID", ado::adInteger, 4}, texts,
                      "UPDATE KPXSales SET ActivityDate = ?, Warehouse = ?, Customer = ?, ProductSize = ?, "
                      "ProductDesc = ?, SalesAmt = ?, KPXShipToID = ?, MajorMinorID = ?, ShipToName = ?, "
                      "ShipToCity = ?, ShipToState = ?, ImportShipToID = ?, BatchID = ? WHERE KPXSalesID = ?");
}

void registerKpxBatches() {
    const std::vector<Parameter> totals = {
        {"@Filename", ado::adVarChar, 260}, {"@TotalRows", ado::adInteger, 4}, {"@TotalSales", ado::adCurrency, 8}};
    Register({"KPXBatchAddRow", totals, [totals](Call& call) {
                  auto arguments = valuesOf(call, totals, {"@Filename"});
                  arguments.insert(arguments.begin(), basic::Variant(basic::Date::now()));
                  call.execute("INSERT INTO KPXBatch (CreatedDate, Filename, TotalRows, TotalSales, DataSource) "
                               "VALUES (?, ?, ?, ?, 'KPX')",
                               arguments);
                  insertedOne(call);
              }});
    registerUpdateRow("KPXBatchUpdateRow", totals, {"@BatchID", ado::adInteger, 4}, {"@Filename"},
                      "UPDATE KPXBatch SET Filename = ?, TotalRows = ?, TotalSales = ? WHERE BatchID = ?");
}

void registerKpxShipTos() {
    const std::vector<Parameter> values = {
        {"@RetailerName", ado::adVarChar, 100}, {"@ShipToID", ado::adInteger, 4},
        {"@Branch", ado::adVarChar, 50},        {"@StoreNo", ado::adDouble, 8},
        {"@StoreLocation", ado::adVarChar, 100}, {"@State", ado::adVarChar, 20},
        {"@RetailerRegionID", ado::adInteger, 4}, {"@ErrorCategory", ado::adVarChar, 50},
        {"@ErrorMessage", ado::adVarChar, 255}};
    auto withSource = values;
    withSource.push_back({"@DataSource", ado::adVarChar, 10, ado::adParamInput, basic::Variant::Null()});
    Register({"KPXShipToAddRow", withSource, [values](Call& call) {
                  auto arguments = valuesOf(call, values, {"@RetailerName"});
                  // Every reader counts Null and 'KPX' alike; the row says it outright.
                  const basic::Variant source = call["@DataSource"].isNull() ? basic::Variant("KPX") : call["@DataSource"];
                  // Two feeds may use one ship-to number, but within a feed a name and number
                  // know one live ship-to.
                  if (call.value("SELECT COUNT(*) FROM KPXShipTo WHERE RetailerName = ? AND ShipToID = ? AND "
                                 "ISNULL(DataSource, 'KPX') = ? AND Deleted = 0",
                                 {arguments[0], arguments[1], source})
                          .toLong() > 0)
                      basic::Raise(kFeedShipToDuplicate, "KPXShipToAddRow",
                                   "The " + basic::CStr(source) + " ship-to " + basic::CStr(arguments[1]) + " of \"" +
                                       basic::CStr(arguments[0]) + "\" is stored already.");
                  arguments.push_back(source);
                  call.execute("INSERT INTO KPXShipTo (RetailerName, ShipToID, Branch, StoreNo, StoreLocation, State, "
                               "RetailerRegionID, ErrorCategory, ErrorMessage, DataSource, Deleted) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                               arguments);
                  insertedOne(call);
              }});
    registerUpdateRow("KPXShipToUpdateRow", values, {"@KPXShipToID", ado::adInteger, 4}, {"@RetailerName"},
                      "UPDATE KPXShipTo SET RetailerName = ?, ShipToID = ?, Branch = ?, StoreNo = ?, StoreLocation = ?, "
                      "State = ?, RetailerRegionID = ?, ErrorCategory = ?, ErrorMessage = ? WHERE KPXShipToID = ?");
}

// A product is written by number whether or not it is there (an upsert): KPX products into
// KPXProduct, which keeps no item; Rovell products ('ROV') into ROVProduct with their item.
void registerKpxProducts() {
    Register({"KPXProductAddRow",
              {{"@MajorMinorID", ado::adInteger, 4},
               {"@KPXProductDesc", ado::adVarChar, 100},
               {"@ProductTypeID", ado::adInteger, 4},
               {"@DataSource", ado::adVarChar, 10, ado::adParamInput, basic::Variant::Null()},
               {"@Item", ado::adVarChar, 50, ado::adParamInput, basic::Variant::Null()}},
              [](Call& call) {
                  const basic::Variant id = call["@MajorMinorID"], type = call["@ProductTypeID"];
                  const basic::Variant desc = call["@KPXProductDesc"].isNull() ? basic::Variant("") : call["@KPXProductDesc"];
                  const std::string source = call["@DataSource"].isNull() ? "KPX" : basic::CStr(call["@DataSource"]);
                  // Updated by number, or inserted when there was none.
                  auto upsert = [&](const std::string& update, const std::vector<basic::Variant>& updateValues,
                                    const std::string& insert, const std::vector<basic::Variant>& insertValues) {
                      if (call.execute(update, updateValues).rowsAffected <= 0) call.execute(insert, insertValues);
                  };
                  if (basic::EqualsNoCase(source, "KPX")) {
                      upsert("UPDATE KPXProduct SET KPXProductDesc = ?, ProductTypeID = ? WHERE MajorMinorID = ?",
                             {desc, type, id},
                             "INSERT INTO KPXProduct (MajorMinorID, KPXProductDesc, ProductTypeID) VALUES (?, ?, ?)",
                             {id, desc, type});
                  } else if (basic::EqualsNoCase(source, "ROV")) {
                      upsert("UPDATE ROVProduct SET ProductDesc = ?, Item = ?, ProductTypeID = ? WHERE MajorMinorID = ?",
                             {desc, call["@Item"], type, id},
                             "INSERT INTO ROVProduct (MajorMinorID, ProductDesc, Item, ProductTypeID) VALUES (?, ?, ?, ?)",
                             {id, desc, call["@Item"], type});
                  } else {
                      basic::Raise(kFeedUnknownSource, "KPXProductAddRow",
                                   "The data source \"" + source + "\" is neither KPX nor ROV.");
                  }
                  call.setRowsAffected(1);
              }});
    Register({"KPXProductDeleteRow", {{"@MajorMinorID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM KPXProduct WHERE MajorMinorID = ?", {call["@MajorMinorID"]});
              }});
}

// The batch detail report: one row per customer of the batch's lines (deleted and processed
// ones too, so the detail adds up to the import's totals), each carrying the batch's columns;
// no row for a batch that is missing or has no lines.
void registerBatchReport(const std::string& procedure, const std::string& batches, const std::string& lines) {
    Register({procedure, {{"@BatchID", ado::adInteger, 4}}, [batches, lines](Call& call) {
                  call.returnRows(
                      "SELECT CASE WHEN ISNULL(s.Customer, '') = '' THEN '(no customer)' ELSE s.Customer END AS LineDesc, "
                      "COUNT(*) AS RecTotal, SUM(s.SalesAmt) AS AmtTotal, b.CreatedDate, b.Filename, b.TotalRows, "
                      "b.TotalSales, b.BatchID FROM " + lines + " AS s INNER JOIN " + batches +
                          " AS b ON b.BatchID = s.BatchID WHERE b.BatchID = ? "
                          "GROUP BY CASE WHEN ISNULL(s.Customer, '') = '' THEN '(no customer)' ELSE s.Customer END, "
                          "b.CreatedDate, b.Filename, b.TotalRows, b.TotalSales, b.BatchID ORDER BY LineDesc",
                      {call["@BatchID"]});
              }});
}

}  // namespace

void RegisterFeeds() {
    registerKpxSales();
    registerKpxBatches();
    registerKpxShipTos();
    registerKpxProducts();
    registerMarkDeleted("KPXShipToDeleteRow", "KPXShipTo", "KPXShipToID");
    registerMarkDeleted("TamberShipToDeleteRow", "TamberShipTo", "TamberShipToID");
    registerMarkDeleted("KPXSalesDeleteRow", "KPXSales", "KPXSalesID");
    registerMarkDeleted("TamberSalesDeleteRow", "TamberSales", "TamberSalesID");

    // Both feeds of the KPX tables; the lines of a feed without a FeedDistributors row stay pending.
    Register({"UpdateKPXSalesData", {}, [](Call& call) { bookFeedSales(call, kpxBooking()); }});
    Register({"UpdateTamberSalesData", {}, [](Call& call) { bookFeedSales(call, tamberBooking()); }});
    registerBatchReport("KPXBatchReport", "KPXBatch", "KPXSales");
    registerBatchReport("TamberBatchReport", "TamberBatch", "TamberSales");
}

}  // namespace procedures
