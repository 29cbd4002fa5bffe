// The gateway's queries of the three sales feeds: the product maps, the ship-tos with their
// sound-alike matching, and the pending sales lines with their totals, matching and processing.
// KPX and Rovell share the KPX tables and are told apart by the DataSource of a batch or
// ship-to; Tamber has tables of its own.
#include "data/FirstRow.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsKPXProduct.h"
#include "data/clsKPXSales.h"
#include "data/clsKPXShipTo.h"
#include "data/clsRegionRecord.h"
#include "data/clsTamberProduct.h"
#include "data/clsTamberSales.h"
#include "data/clsTamberShipTo.h"
#include "platform/basic/Strings.h"

using namespace clsdb_detail;

namespace {

// The type condition of a product list: Null lists the unmapped products.
std::string feedProductTypeCondition(const basic::Variant& productTypeID) {
    // A Null type needs "is Null", because an "= Null" comparison matches no row in SQL. Any other
    // value goes through CLng, so 5 gives " ProductTypeID = 5".
    if (productTypeID.isNull()) return " ProductTypeID is Null ";
    return " ProductTypeID = " + std::to_string(basic::CLng(productTypeID));
}

// The map a data-source code names: "KPX" the KPX products, any other code Rovell's.
bool isKpxMap(const std::string& dataSourceCode) { return dataSourceCode == "KPX"; }

// A data-source code put between apostrophes: codes come from batch rows the program did not
// write, so an apostrophe in one is doubled rather than ending the literal.
std::string feedCodeLiteralText(const std::string& dataSourceCode) { return basic::Replace(dataSourceCode, "'", "''"); }

// Builds the root-retailer search that both feeds share. The name is turned into a text literal
// and compared with each root region's description by Difference, SQL Server's sound-alike score
// from 0 to 4. Only scores of 3 or 4 are kept, best first, and a root is a region whose parent is
// Null or the region itself.
std::string feedRetailerRootSQL(const clsUtil& util, const std::string& method, const std::string& retailerName) {
    // The name is trimmed first, so a name of only blanks also raises kRetailerNameEmpty, before
    // any SQL is built.
    if (basic::Trim(retailerName).empty()) raiseGuard(method, "RetailerName length must be > 0", kRetailerNameEmpty);
    const std::string name = util.SQLFormatChar(basic::Variant(retailerName), false);
    return "SELECT RetailerRegionID, Difference(RetailerRegionDesc, " + name + ") RetailDiff FROM RetailerRegion "
           "WHERE Difference(RetailerRegionDesc, " + name + ") >= 3 AND "
           "(RetailerRegionParentID IS NULL OR ISNULL(RetailerRegionParentID, 0) = RetailerRegionID) "
           "ORDER BY RetailDiff desc";
}

// The ship-to search of both feeds: `table` KPXShipTo or TamberShipTo, `key` its key column;
// `number` is decimal text, the texts are literals already.
std::string feedShipToSearchSQL(const std::string& table, const std::string& key, const std::string& number,
                                const std::string& name, const std::string& city, const std::string& state) {
    // A ship-to matches when its ShipToID equals the number, its name and store location score at
    // least 3 by Difference, its state equals the given one or is Null, it is not deleted, and its
    // region is not an alias. Because of the LEFT JOIN, a ship-to with no region has a Null
    // AliasTo, which counts as 0, so it is kept. Equal scores fall back to the highest key first.
    return "SELECT st." + key + ", Difference(st.RetailerName, " + name + ") as RetailDiff FROM " + table +
           " AS st LEFT JOIN RetailerRegion AS rr ON rr.RetailerRegionID = st.RetailerRegionID "
           "WHERE difference(st.RetailerName, " + name + ") >= 3 AND st.ShipToID = " + number +
           " AND Difference(st.StoreLocation, " + city + ") >= 3 AND (st.State = " + state +
           " or st.State Is Null) AND ISNULL(st.Deleted, 0) = 0  AND ISNULL(rr.AliasTo, 0) = 0 "
           "ORDER BY RetailDiff desc, st." + key + " DESC";
}

// A whole number as text: digits after an optional minus, blanks around allowed.
bool isWholeNumberText(const std::string& text) {
    // Blanks around the text are trimmed, so " 42 " passes, but a blank inside fails: "4 2" stops
    // at the space.
    std::string digits = basic::Trim(text);
    // Only one leading minus is removed, so "-7" passes while "--7", "+7" and a lone "-" all fail.
    if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
    if (digits.empty()) return false;
    for (unsigned char c : digits)
        if (!std::isdigit(c)) return false;
    return true;
}

std::string retailerOrNull(int32_t retailerRegionID) {
    // An ID of zero or below becomes the word Null, so an association update clears the region: 0
    // gives "Null", 15 gives "15".
    return retailerRegionID <= 0 ? "Null" : std::to_string(retailerRegionID);
}

}  // namespace

// ---- product maps ----

std::shared_ptr<ado::Recordset> clsDB::GetKPXProductByProductTypeID(const basic::Variant& productTypeID,
                                                                    const std::string& dataSourceCode) {
    try {
        // Both maps return the same two column names, because ROVProduct's ProductDesc is renamed
        // KPXProductDesc, so callers read either list the same way. An empty code picks the Rovell
        // map, since only "KPX" picks KPXProduct.
        const std::string select = isKpxMap(dataSourceCode)
                                       ? "SELECT MajorMinorID, KPXProductDesc FROM KPXProduct WHERE "
                                       : "SELECT MajorMinorID, ProductDesc AS KPXProductDesc FROM ROVProduct WHERE ";
        return simple(select + feedProductTypeCondition(productTypeID) + " ORDER BY MajorMinorID ");
    } catch (...) { basic::Reraise("[clsDB_GetKPXProductByProductTypeID]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetTamberProductByProductTypeID(const basic::Variant& productTypeID) {
    try {
        return simple("SELECT MajorMinorID, TamberProductDesc FROM TamberProduct WHERE " +
                      feedProductTypeCondition(productTypeID) + " ORDER BY MajorMinorID ");
    } catch (...) { basic::Reraise("[clsDB_GetTamberProductByProductTypeID]"); }
}

// Returns every column of every KPX product through the _RW runner, in no set order.
std::shared_ptr<ado::Recordset> clsDB::GetAllKPXProduct() {
    try { return dbExec_->RunSQLReturnRS_RW("SELECT * FROM KPXProduct", {}); }
    catch (...) { basic::Reraise("[clsDB_GetAllKPXProduct]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetAllTamberProduct() {
    try { return dbExec_->RunSQLReturnRS_RW("SELECT * FROM TamberProduct", {}); }
    catch (...) { basic::Reraise("[clsDB_GetAllTamberProduct]"); }
}

// The LEFT JOIN keeps products that have no type or a type missing from Product; their
// LedgraProductDesc is Null. Rows come in MajorMinorID order.
std::shared_ptr<ado::Recordset> clsDB::GetAllKPXProduct_WithDesc() {
    try {
        return simple("SELECT KPXP.*, P.ProductDesc AS 'LedgraProductDesc' FROM KPXProduct KPXP "
                      "LEFT JOIN Product P ON KPXP.ProductTypeID = P.ProductTypeID ORDER BY KPXP.MajorMinorID");
    } catch (...) { basic::Reraise("[clsDB_GetAllKPXProduct_WithDesc]"); }
}

// The same listing over the Tamber map, also in MajorMinorID order.
std::shared_ptr<ado::Recordset> clsDB::GetAllTamberProduct_WithDesc() {
    try {
        return simple("SELECT TamberP.*, P.ProductDesc AS 'LedgraProductDesc' FROM TamberProduct TamberP "
                      "LEFT JOIN Product P ON TamberP.ProductTypeID = P.ProductTypeID ORDER BY TamberP.MajorMinorID");
    } catch (...) { basic::Reraise("[clsDB_GetAllTamberProduct_WithDesc]"); }
}

// True when anyRow finds a KPXProduct row with this MajorMinorID; the Rovell and Tamber tests
// below work the same way on their own maps.
bool clsDB::KPXProductMajorMinorIDExists(int32_t majorMinorID) {
    try { return anyRow(simple("SELECT MajorMinorID FROM KPXProduct WHERE MajorMinorID = " + std::to_string(majorMinorID))); }
    catch (...) { basic::Reraise("[clsDB_KPXProductMajorMinorIDExists]"); }
}

bool clsDB::ROVProductMajorMinorIDExists(int32_t majorMinorID) {
    try { return anyRow(simple("SELECT MajorMinorID FROM ROVProduct WHERE MajorMinorID = " + std::to_string(majorMinorID))); }
    catch (...) { basic::Reraise("[clsDB_ROVProductMajorMinorIDExists]"); }
}

bool clsDB::TamberProductMajorMinorIDExists(int32_t majorMinorID) {
    try {
        return anyRow(simple("SELECT MajorMinorID FROM TamberProduct WHERE MajorMinorID = " + std::to_string(majorMinorID)));
    } catch (...) { basic::Reraise("[clsDB_TamberProductMajorMinorIDExists]"); }
}

// firstRecord turns the first row of the result into a clsKPXProduct and hands it the connect
// string.
std::shared_ptr<clsKPXProduct> clsDB::GetKPXProduct(int32_t majorMinorID) {
    try {
        return firstRecord<clsKPXProduct>(simple("SELECT * FROM KPXProduct WHERE MajorMinorID = " +
                                                 std::to_string(majorMinorID)),
                                          dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetKPXProduct]"); }
}

std::shared_ptr<clsTamberProduct> clsDB::GetTamberProduct(int32_t majorMinorID) {
    try {
        return firstRecord<clsTamberProduct>(simple("SELECT * FROM TamberProduct WHERE MajorMinorID = " +
                                                    std::to_string(majorMinorID)),
                                             dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetTamberProduct]"); }
}

// The same code rule as GetKPXProductByProductTypeID picks the table: "KPX" updates KPXProduct,
// and any other code, empty included, updates ROVProduct. The new type is formatted by
// SQLFormatNumber before it goes into the statement.
void clsDB::ChangeKPXProductIndex(int32_t majorMinorID, const basic::Variant& productTypeID,
                                  const std::string& dataSourceCode) {
    try {
        simple(std::string(isKpxMap(dataSourceCode) ? "UPDATE KPXProduct" : "UPDATE ROVProduct") +
               " SET ProductTypeID = " + util_.SQLFormatNumber(productTypeID, true, false) +
               " WHERE MajorMinorID = " + std::to_string(majorMinorID));
    } catch (...) { basic::Reraise("[clsDB_ChangeKPXProductIndex]"); }
}

void clsDB::ChangeTamberProductIndex(int32_t majorMinorID, const basic::Variant& productTypeID) {
    try {
        simple("UPDATE TamberProduct SET ProductTypeID = " + util_.SQLFormatNumber(productTypeID, true, false) +
               " WHERE MajorMinorID = " + std::to_string(majorMinorID));
    } catch (...) { basic::Reraise("[clsDB_ChangeTamberProductIndex]"); }
}

// ---- ship-tos ----

std::shared_ptr<ado::Recordset> clsDB::FindKPXRetailerRoot(const std::string& retailerName) {
    // Both feeds search the same RetailerRegion table with the same statement. The method name
    // passed in only changes the text of the guard raised on a blank name.
    try { return dbExec_->RunSQLReturnRS(feedRetailerRootSQL(util_, "FindKPXRetailerRoot", retailerName)); }
    catch (...) { basic::Reraise("[clsDB_FindKPXRetailerRoot]"); }
}

std::shared_ptr<ado::Recordset> clsDB::FindTamberRetailerRoot(const std::string& retailerName) {
    try { return dbExec_->RunSQLReturnRS(feedRetailerRootSQL(util_, "FindTamberRetailerRoot", retailerName)); }
    catch (...) { basic::Reraise("[clsDB_FindTamberRetailerRoot]"); }
}

// The first and last parameters are unnamed and unused. The number arrives as an integer, so its
// decimal text goes into the statement unquoted, while name, city and state go through
// SQLFormatChar as literals.
std::shared_ptr<ado::Recordset> clsDB::FindKPXShipTo(const std::string&, int32_t shipToNumber,
                                                     const std::string& shipToName, const std::string& city,
                                                     const std::string& state, const std::string&) {
    try {
        auto text = [this](const std::string& value) { return util_.SQLFormatChar(basic::Variant(value), false); };
        return dbExec_->RunSQLReturnRS(feedShipToSearchSQL("KPXShipTo", "KPXShipToID", std::to_string(shipToNumber),
                                                           text(shipToName), text(city), text(state)));
    } catch (...) { basic::Reraise("[clsDB_FindKPXShipTo]"); }
}

// The parameters are references, and the caller sees the changes: an empty number becomes "0", and
// an empty name, city or state becomes "na", before the search runs.
std::shared_ptr<ado::Recordset> clsDB::FindTamberShipTo(std::string& shipToNumber, std::string& shipToName,
                                                        std::string& city, std::string& state) {
    try {
        // The defaults are set before the whole-number check below, so an empty number is searched
        // as 0, while text such as "12a" or "1.5" raises through raiseGuard.
        if (shipToNumber.empty()) shipToNumber = "0";
        for (std::string* text : {&shipToName, &city, &state})
            if (text->empty()) *text = "na";
        // The number stands in the statement unquoted, so it must be one.
        if (!isWholeNumberText(shipToNumber))
            raiseGuard("FindTamberShipTo", "The ship-to number \"" + shipToNumber + "\" is not a whole number.");
        auto text = [this](const std::string& value) { return util_.SQLFormatChar(basic::Variant(value), false); };
        return dbExec_->RunSQLReturnRS(feedShipToSearchSQL("TamberShipTo", "TamberShipToID", shipToNumber,
                                                           text(shipToName), text(city), text(state)));
    } catch (...) { basic::Reraise("[clsDB_FindTamberShipTo]"); }
}

namespace {
// The table name goes into statements unquoted, so only KPXBatch and TamberBatch are let through;
// any other name raises through raiseGuard under the calling method's name.
std::string checkedBatchTable(const std::string& method, const std::string& table) {
    if (table != "KPXBatch" && table != "TamberBatch") raiseGuard(method, "No feed batch table: \"" + table + "\".");
    return table;
}
}  // namespace

// Counts the batches of that table whose ContentHash equals the given hash; any count above zero
// means the workbook was imported before.
bool clsDB::FeedWorkbookImported(const std::string& batchTable, const std::string& contentHash) {
    try {
        const std::string table = checkedBatchTable("FeedWorkbookImported", batchTable);
        auto rs = dbExec_->RunSQLReturnRS("SELECT COUNT(*) AS Found FROM " + table + " WHERE ContentHash = " +
                                          util_.SQLFormatChar(basic::Variant(contentHash), false));
        return basic::CLng(rs->Fields().Item(basic::Variant("Found")).Value()) > 0;
    } catch (...) { basic::Reraise("[clsDB_FeedWorkbookImported]"); }
}

// The test must come before the update: run after it, the test would always find this batch's own
// row. A hash already held by any batch of the table, this one included, raises
// kFeedWorkbookImportedBefore, and then nothing is written.
void clsDB::ClaimFeedWorkbook(const std::string& batchTable, int32_t batchID, const std::string& contentHash) {
    try {
        const std::string table = checkedBatchTable("ClaimFeedWorkbook", batchTable);
        if (FeedWorkbookImported(table, contentHash))
            basic::Raise(kFeedWorkbookImportedBefore, "[clsDB.ClaimFeedWorkbook]",
                         "This Workbook has already been imported.");
        simple("UPDATE " + table + " SET ContentHash = " + util_.SQLFormatChar(basic::Variant(contentHash), false) +
               " WHERE BatchID = " + std::to_string(batchID));
    } catch (...) { basic::Reraise("[clsDB_ClaimFeedWorkbook]"); }
}

// The retailer name and ship-to number must match exactly among rows with Deleted = 0. A Null
// Deleted does not equal 0, so such rows are not found here, unlike in the searches that use
// ISNULL.
std::shared_ptr<clsKPXShipTo> clsDB::GetKPXShipTo(const std::string& retailerName, int32_t shipToNumber) {
    try {
        return firstRecord<clsKPXShipTo>(
            dbExec_->RunSQLReturnRS("SELECT * FROM KPXShipTo WHERE RetailerName = " +
                                    util_.SQLFormatChar(basic::Variant(retailerName), false) +
                                    " AND ShipToID = " + std::to_string(shipToNumber) + " AND Deleted = 0"),
            dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetKPXShipTo]"); }
}

std::shared_ptr<clsTamberShipTo> clsDB::GetTamberShipTo(const std::string& retailerName, int32_t shipToNumber) {
    try {
        return firstRecord<clsTamberShipTo>(
            dbExec_->RunSQLReturnRS("SELECT * FROM TamberShipTo WHERE RetailerName = " +
                                    util_.SQLFormatChar(basic::Variant(retailerName), false) +
                                    " AND ShipToID = " + std::to_string(shipToNumber) + " AND Deleted = 0"),
            dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetTamberShipTo]"); }
}

// An empty code becomes "KPX", and the caller sees that change. A ship-to with no DataSource
// counts as KPX, and because the code is compared with LIKE, a % or _ in it acts as a wildcard.
// The template's single ? is replaced by the code with its apostrophes doubled.
std::shared_ptr<ado::Recordset> clsDB::GetAllKPXShipTo(std::string& dataSourceCode) {
    try {
        if (dataSourceCode.empty()) dataSourceCode = "KPX";
        return dbExec_->RunSQLReturnRS_RW(
            basic::Replace("SELECT KPXShipTo.*, RetailerRegion.RetailerRegionDesc FROM KPXShipTo LEFT OUTER JOIN "
                           "RetailerRegion ON KPXShipTo.RetailerRegionID = RetailerRegion.RetailerRegionID "
                           "WHERE KPXShipTo.Deleted = 0 And ISNULL(DataSource, 'KPX') LIKE '?' "
                           "ORDER BY RetailerName, State, StoreLocation",
                           "?", feedCodeLiteralText(dataSourceCode)),
            {});
    } catch (...) { basic::Reraise("[clsDB_GetAllKPXShipTo]"); }
}

// Tamber ship-tos have no data-source filter. Every non-deleted row is listed with its region's
// description, which is Null when no region is linked.
std::shared_ptr<ado::Recordset> clsDB::GetAllTamberShipTo() {
    try {
        return dbExec_->RunSQLReturnRS_RW("SELECT TamberShipTo.*, RetailerRegion.RetailerRegionDesc FROM TamberShipTo "
                                          "LEFT OUTER JOIN RetailerRegion ON TamberShipTo.RetailerRegionID = "
                                          "RetailerRegion.RetailerRegionID WHERE TamberShipTo.Deleted = 0 "
                                          "ORDER BY RetailerName, State, StoreLocation",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetAllTamberShipTo]"); }
}

// The parameter is unnamed and unused, so every non-deleted KPXShipTo row is listed whatever its
// source. Columns are renamed Location and StoreState, and R's columns are Null for a ship-to with
// no region.
std::shared_ptr<ado::Recordset> clsDB::GetAllKPXShipTo_Chooser(const std::string&) {
    try {
        return dbExec_->RunSQLReturnRS_RW("SELECT B.RetailerName, B.ShipToID, B.Branch, B.StoreNo, B.StoreLocation as "
                                          "Location, B.State as StoreState,  R.RetailerRegionDesc, R.RetailerRegionID, "
                                          "B.KPXShipToID FROM KPXShipTo B LEFT OUTER JOIN RetailerRegion R ON "
                                          "B.RetailerRegionID = R.RetailerRegionID WHERE B.Deleted = 0 "
                                          "ORDER BY B.RetailerName, B.StoreLocation, B.State, B.ShipToID",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetAllKPXShipTo_Chooser]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetAllTamberShipTo_Chooser() {
    try {
        return dbExec_->RunSQLReturnRS_RW("SELECT B.RetailerName, B.ShipToID, B.Branch, B.StoreNo, B.StoreLocation as "
                                          "Location, B.State as StoreState,  R.RetailerRegionDesc, R.RetailerRegionID, "
                                          "B.TamberShipToID FROM TamberShipTo B LEFT OUTER JOIN RetailerRegion R ON "
                                          "B.RetailerRegionID = R.RetailerRegionID WHERE B.Deleted = 0 "
                                          "ORDER BY B.RetailerName, B.StoreLocation, B.State, B.ShipToID",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetAllTamberShipTo_Chooser]"); }
}

// A region ID of zero or below clears the link by writing Null through retailerOrNull; the Tamber
// version below does the same.
void clsDB::AssociateKPXShipToRetailer(int32_t kpxShipToID, int32_t retailerRegionID) {
    try {
        simple("UPDATE KPXShipTo SET RetailerRegionID = " + retailerOrNull(retailerRegionID) +
               " WHERE KPXShipToID = " + std::to_string(kpxShipToID));
    } catch (...) { basic::Reraise("[clsDB_AssociateKPXShipToRetailer]"); }
}

void clsDB::AssociateTamberShipToRetailer(int32_t tamberShipToID, int32_t retailerRegionID) {
    try {
        simple("UPDATE TamberShipTo SET RetailerRegionID = " + retailerOrNull(retailerRegionID) +
               " WHERE TamberShipToID = " + std::to_string(tamberShipToID));
    } catch (...) { basic::Reraise("[clsDB_AssociateTamberShipToRetailer]"); }
}

void clsDB::DeleteKPXShipTo(int32_t kpxShipToID) {
    try { simple(deleteRowText("KPXShipTo", kpxShipToID)); } catch (...) { basic::Reraise("[clsDB_DeleteKPXShipTo]"); }
}

void clsDB::DeleteTamberShipTo(int32_t tamberShipToID) {
    try { simple(deleteRowText("TamberShipTo", tamberShipToID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteTamberShipTo]"); }
}

// A Null manager ID returns an empty string and leaves rsmID as it was. Otherwise the name comes
// from RegionalSalesManagerName, which is given the manager ID as a long and the address of rsmID.
std::string clsDB::FindRSManagerMatch(const basic::Variant& managerID, int32_t& rsmID) {
    try {
        if (managerID.isNull()) return "";
        return RegionalSalesManagerName(*dbExec_, basic::CLng(managerID), &rsmID);
    } catch (...) { basic::Reraise("[clsDB_FindRSManagerMatch]"); }
}

// ---- sales lines ----

std::shared_ptr<clsKPXSales> clsDB::GetKPXSalesRecord(int32_t kpxSalesID) {
    // firstRecord builds the sales record from the first row found for the key and hands it the
    // connect string.
    try {
        return firstRecord<clsKPXSales>(
            dbExec_->RunSQLReturnRS("SELECT * FROM KPXSales WHERE KPXSalesID = " + std::to_string(kpxSalesID)),
            dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetKPXSalesRecord]"); }
}

std::shared_ptr<clsTamberSales> clsDB::GetTamberSalesRecord(int32_t tamberSalesID) {
    try {
        return firstRecord<clsTamberSales>(
            dbExec_->RunSQLReturnRS("SELECT * FROM TamberSales WHERE TamberSalesID = " + std::to_string(tamberSalesID)),
            dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetTamberSalesRecord]"); }
}

// Only an empty code or "KPX" keeps the KPX layout. Any other code takes Branch from SalesRegion,
// shows Item in place of MajorMinorID and joins ROVProduct. The inner join to KPXBatch leaves out
// lines that have no batch row, and B.DataSource is returned so each row's source can be seen.
std::shared_ptr<ado::Recordset> clsDB::GetAllKPXSales(const std::string& dataSourceCode) {
    try {
        // The code only chooses the layout: the review lists whichever feed is pending.
        const bool rovell = !dataSourceCode.empty() && dataSourceCode != "KPX";
        const std::string map = rovell ? "ROVProduct" : "KPXProduct";
        return dbExec_->RunSQLReturnRS_RW(
            std::string("SELECT S.ActivityDate as 'Date', ") +
                (rovell ? "S.SalesRegion as 'Branch', " : "S.Warehouse as 'Branch', ") +
                "S.ShipToName as 'ShipTo Name', S.ShipToCity as 'ShipTo City', S.ShiptoState as 'ShipTo State', " +
                (rovell ? "S.[Item] as 'Item', " : "S.MajorMinorID as 'MajorMinorID', ") +
                "S.SalesAmt as 'Sales Amt', S.KPXSalesID, S.KPXShipToID, SHIP.RetailerName as 'Name', "
                "SHIP.ShipToID as 'ShipToID', SHIP.StoreLocation as 'Location', R.RetailerRegionID, "
                "R.RetailerRegionDesc as 'Retailer', P.ProductDesc as 'Product', S.ImportShipToID, B.DataSource "
                "FROM KPXSales S INNER JOIN KPXBatch AS B on B.BatchID = S.BatchID LEFT OUTER JOIN " +
                map + " ON S.MajorMinorID = " + map + ".MajorMinorID "
                "LEFT OUTER JOIN KPXShipTo SHIP ON S.KPXShipToID = SHIP.KPXShipToID "
                "LEFT OUTER JOIN Product P ON " + map + ".ProductTypeID = P.ProductTypeID "
                "LEFT OUTER JOIN RetailerRegion R ON SHIP.RetailerRegionID = R.RetailerRegionID "
                " WHERE S.Imported = 0 AND S.Deleted = 0",
            {});
    } catch (...) { basic::Reraise("[clsDB_GetAllKPXSales]"); }
}

// Returns the KPX layout's columns without DataSource and with no batch join; in both feeds a
// pending line has Imported = 0 and Deleted = 0.
std::shared_ptr<ado::Recordset> clsDB::GetAllTamberSales() {
    try {
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT S.ActivityDate as 'Date', S.Warehouse as 'Branch', S.ShipToName as 'ShipTo Name', "
            "S.ShipToCity as 'ShipTo City', S.ShiptoState as 'ShipTo State', S.MajorMinorID as 'MajorMinorID', "
            "S.SalesAmt as 'Sales Amt', S.TamberSalesID, S.TamberShipToID, SHIP.RetailerName as 'Name', "
            "SHIP.ShipToID as 'ShipToID', SHIP.StoreLocation as 'Location', R.RetailerRegionID, "
            "R.RetailerRegionDesc as 'Retailer', P.ProductDesc as 'Product', S.ImportShipToID "
            "FROM TamberSales S LEFT OUTER JOIN TamberProduct ON S.MajorMinorID = TamberProduct.MajorMinorID "
            "LEFT OUTER JOIN TamberShipTo SHIP ON S.TamberShipToID = SHIP.TamberShipToID "
            "LEFT OUTER JOIN Product P ON TamberProduct.ProductTypeID = P.ProductTypeID "
            "LEFT OUTER JOIN RetailerRegion R ON SHIP.RetailerRegionID = R.RetailerRegionID "
            " WHERE S.Imported = 0 AND S.Deleted = 0",
            {});
    } catch (...) { basic::Reraise("[clsDB_GetAllTamberSales]"); }
}

// fillFirstAndRest puts "KPX" in the first ? and the code in the second, so a batch with a Null
// DataSource counts as KPX. With the code "KPX" the filter reads ISNULL(b.DataSource, 'KPX') =
// 'KPX'. Unlike the GetAllKPXSales listing, the total covers one source only, and the code is
// compared with = rather than LIKE.
basic::Currency clsDB::GetAllKPXSalesTotal(const std::string& dataSourceCode) {
    try {
        return firstCurrency(dbExec_->RunSQLReturnRS("SELECT sum(S.SalesAmt) as SalesTotal FROM KPXSales AS s "
                                                     "INNER JOIN KPXBatch AS b ON b.BatchID = s.BatchID "
                                                     "WHERE S.Imported = 0 AND S.Deleted = 0" +
                                                     fillFirstAndRest(" AND ISNULL(b.DataSource, '?') = '?'", "KPX",
                                                                      feedCodeLiteralText(dataSourceCode))),
                             "SalesTotal");
    } catch (...) { basic::Reraise("[clsDB_GetAllKPXSalesTotal]"); }
}

basic::Currency clsDB::GetAllTamberSalesTotal() {
    try {
        return firstCurrency(dbExec_->RunSQLReturnRS("SELECT sum(S.SalesAmt) as SalesTotal FROM TamberSales S "
                                                     "WHERE S.Imported = 0 AND S.Deleted = 0"),
                             "SalesTotal");
    } catch (...) { basic::Reraise("[clsDB_GetAllTamberSalesTotal]"); }
}

// Points one sales line at a ship-to by key; no other line is touched here.
void clsDB::AssociateKPXSaleToKPXShipTo(int32_t kpxSalesID, int32_t kpxShipToID) {
    try {
        simple("UPDATE KPXSales SET KPXShipToID = " + std::to_string(kpxShipToID) +
               " WHERE KPXSalesID = " + std::to_string(kpxSalesID));
    } catch (...) { basic::Reraise("[clsDB_AssociateKPXSaleToKPXShipTo]"); }
}

void clsDB::AssociateTamberSaleToTamberShipTo(int32_t tamberSalesID, int32_t tamberShipToID) {
    try {
        simple("UPDATE TamberSales SET TamberShipToID = " + std::to_string(tamberShipToID) +
               " WHERE TamberSalesID = " + std::to_string(tamberSalesID));
    } catch (...) { basic::Reraise("[clsDB_AssociateTamberSaleToTamberShipTo]"); }
}

// Copies the ship-to of line kpxSalesID onto every pending line that has none yet (Null or below
// 1) and that has the same source, Customer, ShipToName, city and state. A Null city or state on
// the source line matches an empty one on the other line.
void clsDB::UpdateMatchingKPXSalesRecords(int32_t kpxSalesID) {
    try {
        // Each line's batch is joined to it: without that the data-source test holds whenever a
        // batch of each source exists, and a Rovell line would take a KPX line's ship-to.
        dbExec_->ExecSQL("UPDATE Dest set Dest.KPXShipToID = Src.KPXShipToID "
                         "FROM KPXSales Dest, KPXSales Src, KPXBatch DestB, KPXBatch SrcB "
                         "WHERE DestB.BatchID = Dest.BatchID and SrcB.BatchID = Src.BatchID and "
                         "Dest.Imported = 0 and ISNULL(Dest.KPXShipToID, -1) < 1 and Src.KPXSalesID = " +
                         std::to_string(kpxSalesID) +
                         " and ISNULL(DestB.DataSource, 'KPX') = ISNULL(SrcB.DataSource, 'KPX') and "
                         "Dest.Customer = Src.Customer and Dest.ShipToName = Src.ShipToName and "
                         "Dest.ShipToCity = ISNULL(Src.ShipToCity, '') and Dest.ShipToState = ISNULL(Src.ShipToState, '') ");
    } catch (...) { basic::Reraise("[clsDB_UpdateMatchingKPXSalesRecords]"); }
}

// Here a line counts as unmatched only when its TamberShipToID is -1, so a line with a Null one is
// not updated. City and state are compared directly, so a Null on either side never matches.
void clsDB::UpdateMatchingTamberSalesRecords(int32_t tamberSalesID) {
    try {
        dbExec_->ExecSQL("UPDATE Dest set Dest.TamberShipToID = Src.TamberShipToID FROM TamberSales Dest, TamberSales Src "
                         "WHERE Dest.Imported = 0 and Dest.TamberShipToID = -1 and Src.TamberSalesID = " +
                         std::to_string(tamberSalesID) +
                         " and Dest.Customer = Src.Customer and Dest.ShipToName = Src.ShipToName and "
                         "Dest.ShipToCity = Src.ShipToCity and Dest.ShipToState = Src.ShipToState ");
    } catch (...) { basic::Reraise("[clsDB_UpdateMatchingTamberSalesRecords]"); }
}

void clsDB::DeleteKPXSales(int32_t kpxSalesID) {
    try { simple(deleteRowText("KPXSales", kpxSalesID)); } catch (...) { basic::Reraise("[clsDB_DeleteKPXSales]"); }
}

void clsDB::DeleteTamberSales(int32_t tamberSalesID) {
    try { simple(deleteRowText("TamberSales", tamberSalesID)); } catch (...) { basic::Reraise("[clsDB_DeleteTamberSales]"); }
}

void clsDB::UpdateKPXSalesData() {
    try { simple("exec UpdateKPXSalesData "); } catch (...) { basic::Reraise("[clsDB_UpdateKPXSalesData]"); }
}

void clsDB::UpdateTamberSalesData() {
    try { simple("exec UpdateTamberSalesData "); } catch (...) { basic::Reraise("[clsDB_UpdateTamberSalesData]"); }
}

// Returns the distributor region registered for one data-source code, read by firstLong from the
// first row.
int32_t clsDB::FeedDistributorID(const std::string& dataSourceCode) {
    try {
        return firstLong(simple("SELECT DistributorRegionID FROM FeedDistributors WHERE DataSource = " +
                                util_.SQLFormatChar(basic::Variant(dataSourceCode), false)),
                         "DistributorRegionID");
    } catch (...) { basic::Reraise("[clsDB_FeedDistributorID]"); }
}

// The code's row is replaced rather than updated, so exactly one row holds the code afterwards,
// even when none existed before. The delete and insert run inside one UnitOfWork, and Commit is
// reached only after both succeed; an exception skips it.
void clsDB::SetFeedDistributorID(const std::string& dataSourceCode, int32_t distributorRegionID) {
    try {
        const std::string code = util_.SQLFormatChar(basic::Variant(dataSourceCode), false);
        UnitOfWork unit;
        dbExec_->ExecSQL("DELETE FROM FeedDistributors WHERE DataSource = " + code);
        dbExec_->ExecSQL("INSERT INTO FeedDistributors (DataSource, DistributorRegionID) VALUES (" + code + ", " +
                         std::to_string(distributorRegionID) + ")");
        unit.Commit();
    } catch (...) { basic::Reraise("[clsDB_SetFeedDistributorID]"); }
}

// Sets the line's MajorMinorID and copies the Item of the Rovell product with that ID. MAX picks
// one Item when several rows share the ID; when there are none, the subquery gives Null and Item
// becomes Null.
void clsDB::SetKPXSalesROVProduct(int32_t kpxSalesID, int32_t majorMinorID) {
    try {
        const std::string id = std::to_string(majorMinorID);
        simple("UPDATE KPXSales SET MajorMinorID = " + id +
               ", [Item] = (SELECT MAX(P.[Item]) FROM ROVProduct P WHERE P.MajorMinorID = " + id +
               ") WHERE KPXSalesID = " + std::to_string(kpxSalesID));
    } catch (...) { basic::Reraise("[clsDB_SetKPXSalesROVProduct]"); }
}
