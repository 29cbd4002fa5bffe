// Procedures of the three sales feeds: writing the KPX and Tamber batches, sales lines,
// ship-tos and products, deleting ship-tos and sales lines (they are marked, since sales lines keep pointing
// at their ship-to and a deleted line must stop being pending), and the processing that books
// the pending lines that have a date as retailer sales.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"
#include "platform/basic/Date.h"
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

// Pending lines (not imported, not deleted) with an activity date, whose ship-to has a store (a
// ship-to marked deleted still counts) and whose product has a type, of a feed with a
// distributor; `join` joins more. Its one "?" takes firstDatedDay().
std::string bookableLines(const FeedBooking& feed, const std::string& join = "") {
    return feed.from + join + " WHERE s.Imported = 0 AND s.Deleted = 0 AND s.ActivityDate >= ? AND " + feed.type +
           " IS NOT NULL";
}

// A line dated before this day has no date: an import stores a row without one on day 0 (30 Dec
// 1899), and a date given as the number 0 is 1 Jan 1900. Booked, it would fall outside every
// report period and its rebate would never be paid; it stays pending until it is given a date.
basic::Variant firstDatedDay() { return basic::Variant(basic::DateSerial(1900, 1, 2)); }

// Adds the relations of the feed's distributor with the stores that lack one, books each
// bookable line as a sale under its relation (its date, amount and product type, no import
// batch) and marks it imported. One call is one transaction: a failure leaves every table as
// it was, and a second run finds nothing left to do.
void bookFeedSales(Call& call, const FeedBooking& feed) {
    const std::string lines = bookableLines(feed);
    const basic::Variant dated = firstDatedDay();
    call.execute("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID, AllocatePercent) "
                 "SELECT DISTINCT fd.DistributorRegionID, rr.RetailerRegionID, 0 " + lines +
                 " AND NOT EXISTS (SELECT 1 FROM DistributorRetailerRegion AS d WHERE "
                 "d.DistributorRegionID = fd.DistributorRegionID AND d.RetailerRegionID = rr.RetailerRegionID)",
                 {dated});
    call.execute("INSERT INTO RetailerRegionSales (DistroRetailID, ProductTypeID, RetailerRegionSalesDate, "
                 "RetailerRegionSalesAmt, Attributes, RetailerSalesBatchID, RetailerRegionID, DistributorRegionID) "
                 "SELECT d.DistroRetailID, " + feed.type + ", s.ActivityDate, s.SalesAmt, 0, 0, rr.RetailerRegionID, "
                 "fd.DistributorRegionID " +
                     bookableLines(feed, " INNER JOIN DistributorRetailerRegion AS d ON d.DistributorRegionID = "
                                         "fd.DistributorRegionID AND d.RetailerRegionID = rr.RetailerRegionID"),
                 {dated});
    auto booked = call.execute("UPDATE " + feed.salesTable + " SET Imported = 1, ImportedDate = ? WHERE " + feed.salesKey +
                                   " IN (SELECT s." + feed.salesKey + " " + lines + ")",
                               {basic::Variant(basic::Date::now()), dated});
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

// The thirteen values of a sales line, in the order the record sends them; `shipToKey` names the
// feed's ship-to column.
std::vector<Parameter> feedSalesValues(const std::string& shipToKey) {
    return {{"@ActivityDate", ado::adDate, 8},      {"@Warehouse", ado::adVarChar, 50},
            {"@Customer", ado::adVarChar, 50},      {"@ProductSize", ado::adVarChar, 50},
            {"@ProductDesc", ado::adVarChar, 100},  {"@SalesAmt", ado::adCurrency, 8},
            {"@" + shipToKey, ado::adInteger, 4},   {"@MajorMinorID", ado::adInteger, 4},
            {"@ShipToName", ado::adVarChar, 100},   {"@ShipToCity", ado::adVarChar, 50},
            {"@ShipToState", ado::adVarChar, 20},   {"@ImportShipToID", ado::adVarChar, 20},
            {"@BatchID", ado::adInteger, 4}};
}

// The add and update procedures of a feed's sales lines (<stem>SalesAddRow, <stem>SalesUpdateRow).
// A new line is pending (Imported 0, Deleted 0); `extraColumns` and `extraValues` fill the
// feed's own further columns. An update leaves Imported, ImportedDate and Deleted alone.
void registerFeedSales(const std::string& stem, const std::string& extraColumns = "",
                       const std::string& extraValues = "") {
    const std::string table = stem + "Sales", shipToKey = stem + "ShipToID";
    const auto values = feedSalesValues(shipToKey);
    const std::vector<std::string> texts = {"@ShipToName", "@ShipToCity", "@ShipToState"};
    const std::string columns = "ActivityDate, Warehouse, Customer, ProductSize, ProductDesc, SalesAmt, " + shipToKey +
                                ", MajorMinorID, ShipToName, ShipToCity, ShipToState, ImportShipToID, BatchID";
    Register({table + "AddRow", values, [=](Call& call) {
                  call.execute("INSERT INTO " + table + " (" + columns + ", Imported, Deleted" + extraColumns +
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0" + extraValues + ")",
                               valuesOf(call, values, texts));
                  insertedOne(call);
              }});
    registerUpdateRow(table + "UpdateRow", values, {"@" + table + "ID", ado::adInteger, 4}, texts,
                      "UPDATE " + table + " SET ActivityDate = ?, Warehouse = ?, Customer = ?, ProductSize = ?, "
                      "ProductDesc = ?, SalesAmt = ?, " + shipToKey + " = ?, MajorMinorID = ?, ShipToName = ?, "
                      "ShipToCity = ?, ShipToState = ?, ImportShipToID = ?, BatchID = ? WHERE " + table + "ID = ?");
}

// The batches of a feed (<stem>Batch): a new one is dated now; `extraColumn` and `extraValue`
// fill the feed's own further column.
void registerFeedBatches(const std::string& stem, const std::string& extraColumn = "",
                         const std::string& extraValue = "") {
    const std::string table = stem + "Batch";
    const std::vector<Parameter> totals = {
        {"@Filename", ado::adVarChar, 260}, {"@TotalRows", ado::adInteger, 4}, {"@TotalSales", ado::adCurrency, 8}};
    Register({table + "AddRow", totals, [=](Call& call) {
                  auto arguments = valuesOf(call, totals, {"@Filename"});
                  arguments.insert(arguments.begin(), basic::Variant(basic::Date::now()));
                  call.execute("INSERT INTO " + table + " (CreatedDate, Filename, TotalRows, TotalSales" + extraColumn +
                                   ") VALUES (?, ?, ?, ?" + extraValue + ")",
                               arguments);
                  insertedOne(call);
              }});
    registerUpdateRow(table + "UpdateRow", totals, {"@BatchID", ado::adInteger, 4}, {"@Filename"},
                      "UPDATE " + table + " SET Filename = ?, TotalRows = ?, TotalSales = ? WHERE BatchID = ?");
}

// The nine values of a ship-to, in the order the record sends them.
std::vector<Parameter> shipToValues() {
    return {{"@RetailerName", ado::adVarChar, 100}, {"@ShipToID", ado::adInteger, 4},
            {"@Branch", ado::adVarChar, 50},        {"@StoreNo", ado::adDouble, 8},
            {"@StoreLocation", ado::adVarChar, 100}, {"@State", ado::adVarChar, 20},
            {"@RetailerRegionID", ado::adInteger, 4}, {"@ErrorCategory", ado::adVarChar, 50},
            {"@ErrorMessage", ado::adVarChar, 255}};
}
const char* const kShipToColumns =
    "RetailerName, ShipToID, Branch, StoreNo, StoreLocation, State, RetailerRegionID, ErrorCategory, ErrorMessage";

// Within a feed a name and number know one live ship-to: a second one is refused with a message
// that names it. `sourceTest` narrows the rows to the feed's ("" when the table has one feed).
void refuseDuplicateShipTo(Call& call, const std::string& procedure, const std::string& table,
                           const std::vector<basic::Variant>& arguments, const std::string& feedName,
                           const std::string& sourceTest = "", const std::vector<basic::Variant>& sourceValues = {}) {
    auto tested = std::vector<basic::Variant>{arguments[0], arguments[1]};
    tested.insert(tested.end(), sourceValues.begin(), sourceValues.end());
    if (call.value("SELECT COUNT(*) FROM " + table + " WHERE RetailerName = ? AND ShipToID = ? AND Deleted = 0" +
                       sourceTest,
                   tested)
            .toLong() > 0)
        basic::Raise(kFeedShipToDuplicate, procedure,
                     "The " + feedName + " ship-to " + basic::CStr(arguments[1]) + " of \"" + basic::CStr(arguments[0]) +
                         "\" is stored already.");
}

void registerShipToUpdate(const std::string& table) {
    registerUpdateRow(table + "UpdateRow", shipToValues(), {"@" + table + "ID", ado::adInteger, 4}, {"@RetailerName"},
                      "UPDATE " + table + " SET RetailerName = ?, ShipToID = ?, Branch = ?, StoreNo = ?, "
                      "StoreLocation = ?, State = ?, RetailerRegionID = ?, ErrorCategory = ?, ErrorMessage = ? WHERE " +
                          table + "ID = ?");
}

void registerKpxShipTos() {
    const auto values = shipToValues();
    auto withSource = values;
    withSource.push_back({"@DataSource", ado::adVarChar, 10, ado::adParamInput, basic::Variant::Null()});
    Register({"KPXShipToAddRow", withSource, [values](Call& call) {
                  auto arguments = valuesOf(call, values, {"@RetailerName"});
                  // Every reader counts Null and 'KPX' alike; the row says it outright.
                  const basic::Variant source = call["@DataSource"].isNull() ? basic::Variant("KPX") : call["@DataSource"];
                  // Two feeds may use one ship-to number.
                  refuseDuplicateShipTo(call, "KPXShipToAddRow", "KPXShipTo", arguments, basic::CStr(source),
                                        " AND ISNULL(DataSource, 'KPX') = ?", {source});
                  arguments.push_back(source);
                  call.execute(std::string("INSERT INTO KPXShipTo (") + kShipToColumns +
                                   ", DataSource, Deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                               arguments);
                  insertedOne(call);
              }});
    registerShipToUpdate("KPXShipTo");
}

void registerTamberShipTos() {
    const auto values = shipToValues();
    Register({"TamberShipToAddRow", values, [values](Call& call) {
                  auto arguments = valuesOf(call, values, {"@RetailerName"});
                  refuseDuplicateShipTo(call, "TamberShipToAddRow", "TamberShipTo", arguments, "Tamber");
                  call.execute(std::string("INSERT INTO TamberShipTo (") + kShipToColumns +
                                   ", Deleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                               arguments);
                  insertedOne(call);
              }});
    registerShipToUpdate("TamberShipTo");
}

// Updates a product by number, or inserts it when there was none (an upsert).
void upsertProduct(Call& call, const std::string& update, const std::vector<basic::Variant>& updateValues,
                   const std::string& insert, const std::vector<basic::Variant>& insertValues) {
    if (call.execute(update, updateValues).rowsAffected <= 0) call.execute(insert, insertValues);
    call.setRowsAffected(1);
}

// A product is written by number whether or not it is there: KPX products into KPXProduct,
// which keeps no item; Rovell products ('ROV') into ROVProduct with their item.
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
                  if (basic::EqualsNoCase(source, "KPX")) {
                      upsertProduct(call, "UPDATE KPXProduct SET KPXProductDesc = ?, ProductTypeID = ? WHERE MajorMinorID = ?",
                                    {desc, type, id},
                                    "INSERT INTO KPXProduct (MajorMinorID, KPXProductDesc, ProductTypeID) VALUES (?, ?, ?)",
                                    {id, desc, type});
                  } else if (basic::EqualsNoCase(source, "ROV")) {
                      upsertProduct(call, "UPDATE ROVProduct SET ProductDesc = ?, Item = ?, ProductTypeID = ? WHERE MajorMinorID = ?",
                                    {desc, call["@Item"], type, id},
                                    "INSERT INTO ROVProduct (MajorMinorID, ProductDesc, Item, ProductTypeID) VALUES (?, ?, ?, ?)",
                                    {id, desc, call["@Item"], type});
                  } else {
                      basic::Raise(kFeedUnknownSource, "KPXProductAddRow",
                                   "The data source \"" + source + "\" is neither KPX nor ROV.");
                  }
              }});
}

void registerTamberProducts() {
    Register({"TamberProductAddRow",
              {{"@MajorMinorID", ado::adInteger, 4},
               {"@TamberProductDesc", ado::adVarChar, 100},
               {"@ProductTypeID", ado::adInteger, 4}},
              [](Call& call) {
                  const basic::Variant id = call["@MajorMinorID"], type = call["@ProductTypeID"];
                  const basic::Variant desc =
                      call["@TamberProductDesc"].isNull() ? basic::Variant("") : call["@TamberProductDesc"];
                  upsertProduct(call, "UPDATE TamberProduct SET TamberProductDesc = ?, ProductTypeID = ? WHERE MajorMinorID = ?",
                                {desc, type, id},
                                "INSERT INTO TamberProduct (MajorMinorID, TamberProductDesc, ProductTypeID) VALUES (?, ?, ?)",
                                {id, desc, type});
              }});
}

// Deletes a product by number.
void registerProductDelete(const std::string& table) {
    Register({table + "DeleteRow", {{"@MajorMinorID", ado::adInteger, 4}}, [table](Call& call) {
                  call.execute("DELETE FROM " + table + " WHERE MajorMinorID = ?", {call["@MajorMinorID"]});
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
    registerFeedSales("KPX", ", SuperGroup, BuyingGroup, SalesRegion", ", '', '', ''");
    registerFeedSales("Tamber");
    registerFeedBatches("KPX", ", DataSource", ", 'KPX'");
    registerFeedBatches("Tamber");
    registerKpxShipTos();
    registerTamberShipTos();
    registerKpxProducts();
    registerTamberProducts();
    registerProductDelete("KPXProduct");
    registerProductDelete("TamberProduct");
    registerMarkDeleted("KPXShipToDeleteRow", "KPXShipTo", "KPXShipToID");
    registerMarkDeleted("TamberShipToDeleteRow", "TamberShipTo", "TamberShipToID");
    registerMarkDeleted("KPXSalesDeleteRow", "KPXSales", "KPXSalesID");
    registerMarkDeleted("TamberSalesDeleteRow", "TamberSales", "TamberSalesID");

    // Both feeds of the KPX tables; the lines of a feed without a FeedDistributors row, and lines
    // without a date, stay pending.
    Register({"UpdateKPXSalesData", {}, [](Call& call) { bookFeedSales(call, kpxBooking()); }});
    Register({"UpdateTamberSalesData", {}, [](Call& call) { bookFeedSales(call, tamberBooking()); }});
    registerBatchReport("KPXBatchReport", "KPXBatch", "KPXSales");
    registerBatchReport("TamberBatchReport", "TamberBatch", "TamberSales");
}

}  // namespace procedures
