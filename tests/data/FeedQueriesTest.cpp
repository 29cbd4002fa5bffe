// The gateway's feed queries: the product maps, the ship-tos with their sound-alike searches,
// the pending sales lines with their totals, and pointing lines at ship-tos.
#include "RebateFeedFixture.h"
#include "data/clsKPXProduct.h"
#include "data/clsKPXSales.h"
#include "data/clsKPXShipTo.h"
#include "data/clsTamberProduct.h"
#include "data/clsTamberSales.h"
#include "data/clsTamberShipTo.h"

using namespace datatest;
using basic::Variant;

// Keeps the shared fixture as it is. Each test below reads the seeded feed tables through db. It
// checks both the exact SQL text that RecordingRunner captured and the rows or values that come
// back.
class FeedQueriesTest : public RebateFeedTest {};

TEST_F(FeedQueriesTest, ProductListsByTypeAndMap) {
    // The runner records every statement the gateway sends from here on. The later sent.texts()
    // check therefore expects exactly four statements, in call order.
    RecordingRunner sent;
    // The code "KPX" chooses KPXProduct, any other (the empty one too) Rovell's map, whose
    // description comes back under the KPX name.
    EXPECT_EQ(rows(db.GetKPXProductByProductTypeID(Variant::Null(), "KPX"), {"MajorMinorID", "KPXProductDesc"}),
              (std::vector<std::string>{"1002|Rim Board", "1004|Hanger"}));
    // A type ID adds "ProductTypeID = 1" to the filter, and a Null Variant adds "is Null". The
    // feed code only picks the table.
    EXPECT_EQ(rows(db.GetKPXProductByProductTypeID(Variant(int32_t{1}), "ROV"), {"MajorMinorID", "KPXProductDesc"}),
              (std::vector<std::string>{"2001|ROV Joist"}));
    EXPECT_EQ(column(db.GetKPXProductByProductTypeID(Variant::Null(), ""), "MajorMinorID"),
              (std::vector<std::string>{"2002"}));
    EXPECT_EQ(rows(db.GetTamberProductByProductTypeID(Variant::Null()), {"MajorMinorID", "TamberProductDesc"}),
              (std::vector<std::string>{"3002|T Rim"}));
    // The texts must match character for character, including the double space after WHERE and the
    // trailing space. Any change to how the gateway builds the filter breaks this check even if
    // the rows stay the same.
    EXPECT_EQ(sent.texts(),
              (std::vector<std::string>{
                  "SELECT MajorMinorID, KPXProductDesc FROM KPXProduct WHERE  ProductTypeID is Null  ORDER BY MajorMinorID ",
                  "SELECT MajorMinorID, ProductDesc AS KPXProductDesc FROM ROVProduct WHERE  ProductTypeID = 1 ORDER BY "
                  "MajorMinorID ",
                  "SELECT MajorMinorID, ProductDesc AS KPXProductDesc FROM ROVProduct WHERE  ProductTypeID is Null  ORDER "
                  "BY MajorMinorID ",
                  "SELECT MajorMinorID, TamberProductDesc FROM TamberProduct WHERE  ProductTypeID is Null  ORDER BY "
                  "MajorMinorID "}));

    // The whole maps: read-write, and with the product type's description.
    auto all = db.GetAllKPXProduct();
    // Unlike the by-type query, the whole map has no type filter. It returns 1002 (Null type) and
    // 1003 (type 2) alike.
    EXPECT_EQ(column(all, "MajorMinorID"), (std::vector<std::string>{"1001", "1002", "1003", "1004"}));
    all = db.GetAllTamberProduct();
    // The recordset is updatable, so writing the description goes straight to the table. The check
    // below shows the edit landed on product 3001.
    edit(all, "TamberProductDesc", Variant("T Joist 12"));
    EXPECT_EQ(text("SELECT TamberProductDesc FROM TamberProduct WHERE MajorMinorID = 3001"), "T Joist 12");
    sent.clear();
    auto described = db.GetAllKPXProduct_WithDesc();
    // The LEFT JOIN keeps products with no type. Their LedgraProductDesc comes back as NULL, as
    // 1002 shows two lines below.
    EXPECT_EQ(sent.last(), "SELECT KPXP.*, P.ProductDesc AS 'LedgraProductDesc' FROM KPXProduct KPXP LEFT JOIN Product P "
                           "ON KPXP.ProductTypeID = P.ProductTypeID ORDER BY KPXP.MajorMinorID");
    auto products = rows(described, {"MajorMinorID", "KPXProductDesc", "LedgraProductDesc"});
    ASSERT_EQ(products.size(), 4u);
    EXPECT_EQ(products[1], "1002|Rim Board|NULL");
    EXPECT_EQ(rows(db.GetAllTamberProduct_WithDesc(), {"MajorMinorID", "LedgraProductDesc"}).back(), "3002|NULL");

    // Numbers in use: KPXProduct only, whatever feed asks.
    EXPECT_TRUE(db.KPXProductMajorMinorIDExists(1001));
    // 2001 exists only in ROVProduct. The KPX check looks at KPXProduct alone, so it reports
    // false.
    EXPECT_FALSE(db.KPXProductMajorMinorIDExists(2001));
    EXPECT_TRUE(db.TamberProductMajorMinorIDExists(3002));
    // Likewise, the Tamber check looks at TamberProduct only, so the KPX number 1001 is not found
    // there.
    EXPECT_FALSE(db.TamberProductMajorMinorIDExists(1001));
}

TEST_F(FeedQueriesTest, SingleProductsAndTypeChanges) {
    RecordingRunner sent;
    // Single-product reads return something that tests false when no row matches. 2001 (a ROV
    // product) and 1 therefore both yield an empty result.
    auto product = db.GetKPXProduct(1003);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->MajorMinorID(), 1003);
    EXPECT_EQ(product->KPXProductDesc(), "Beam");
    // The type comes back as a Variant, so a Null type is distinguishable from 0.
    EXPECT_EQ(product->ProductTypeID(), Variant(int32_t{2}));
    EXPECT_TRUE(db.GetKPXProduct(1002)->ProductTypeID().isNull());
    EXPECT_FALSE(db.GetKPXProduct(2001));
    EXPECT_EQ(db.GetTamberProduct(3001)->TamberProductDesc(), "T Joist");
    EXPECT_FALSE(db.GetTamberProduct(1));
    EXPECT_EQ(sent.texts().front(), "SELECT * FROM KPXProduct WHERE MajorMinorID = 1003");

    struct Case { Variant type; std::string code; const char* sql; const char* table; int32_t id; const char* stored; };
    // The cases cover each table choice and each kind of type value. The code "KPX" writes
    // KPXProduct, while "ROV" or an empty code writes ROVProduct. Null and a non-numeric Variant
    // ("abc") both store Null, and 0 is stored as 0, not Null.
    const Case cases[] = {
        {Variant(int32_t{3}), "KPX", "UPDATE KPXProduct SET ProductTypeID = 3 WHERE MajorMinorID = 1002", "KPXProduct", 1002, "3"},
        {Variant(int32_t{2}), "ROV", "UPDATE ROVProduct SET ProductTypeID = 2 WHERE MajorMinorID = 2002", "ROVProduct", 2002, "2"},
        {Variant(int32_t{4}), "", "UPDATE ROVProduct SET ProductTypeID = 4 WHERE MajorMinorID = 2001", "ROVProduct", 2001, "4"},
        {Variant::Null(), "KPX", "UPDATE KPXProduct SET ProductTypeID = Null WHERE MajorMinorID = 1001", "KPXProduct", 1001, "NULL"},
        {Variant("abc"), "KPX", "UPDATE KPXProduct SET ProductTypeID = Null WHERE MajorMinorID = 1003", "KPXProduct", 1003, "NULL"},
        {Variant(int32_t{0}), "KPX", "UPDATE KPXProduct SET ProductTypeID = 0 WHERE MajorMinorID = 1004", "KPXProduct", 1004, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        sent.clear();
        // id picks the row and type the value. The code only chooses which table the UPDATE names.
        db.ChangeKPXProductIndex(c.id, c.type, c.code);
        EXPECT_EQ(sent.last(), c.sql);
        EXPECT_EQ(text(std::string("SELECT ProductTypeID FROM ") + c.table + " WHERE MajorMinorID = " + std::to_string(c.id)),
                  c.stored);
    }
    sent.clear();
    db.ChangeTamberProductIndex(3002, Variant(int32_t{5}));
    EXPECT_EQ(sent.last(), "UPDATE TamberProduct SET ProductTypeID = 5 WHERE MajorMinorID = 3002");
    // An UPDATE that matches no row still counts as success.
    db.ChangeKPXProductIndex(9999, Variant(int32_t{1}), "KPX");   // no such product: no error
}

TEST_F(FeedQueriesTest, RetailerRootsSoundingLikeAName) {
    RecordingRunner sent;
    auto roots = db.FindKPXRetailerRoot("Akme Lumber");
    // A name matches at a Difference score of 3 or more. A row is a root when its parent is Null
    // or equals its own ID. The ISNULL turns a Null parent into 0, which no real ID equals, so the
    // OR's first branch still covers it.
    EXPECT_EQ(sent.last(), "SELECT RetailerRegionID, Difference(RetailerRegionDesc, 'Akme Lumber') RetailDiff FROM "
                           "RetailerRegion WHERE Difference(RetailerRegionDesc, 'Akme Lumber') >= 3 AND "
                           "(RetailerRegionParentID IS NULL OR ISNULL(RetailerRegionParentID, 0) = RetailerRegionID) "
                           "ORDER BY RetailDiff desc");
    // Acme Lumber (4) and Acme North are alike, but only the root is one; a parent of itself is a root.
    EXPECT_EQ(rows(roots, {"RetailerRegionID", "RetailDiff"}), (std::vector<std::string>{"1|4"}));
    auto gamma = rows(db.FindTamberRetailerRoot("Gamma Home"), {"RetailerRegionID", "RetailDiff"});
    ASSERT_FALSE(gamma.empty());
    EXPECT_EQ(gamma.front(), "7|4");
    // With parent 0, store 7 is neither Null-parented nor its own parent. It stops being a root
    // and drops out of the next search.
    run("UPDATE RetailerRegion SET RetailerRegionParentID = 0 WHERE RetailerRegionID = 7");
    gamma = column(db.FindTamberRetailerRoot("Gamma Home"), "RetailerRegionID");
    EXPECT_EQ(std::find(gamma.begin(), gamma.end(), "7"), gamma.end());
    // An apostrophe is doubled and the statement stays valid.
    db.FindKPXRetailerRoot("O'Brien's");
    // The name is spliced into the SQL as a quoted literal. Each single quote must be doubled for
    // the statement to parse.
    EXPECT_NE(sent.last().find("'O''Brien''s'"), std::string::npos);

    // A name of blanks only is refused before anything is sent.
    for (const char* name : {"", "   "}) {
        // The blank-name check runs before any SQL is built, so the runner must stay at zero
        // statements.
        sent.clear();
        auto e = errorOf([&] { db.FindKPXRetailerRoot(name); });
        // The error carries a fixed number, a source naming both the wrapper and the method, and a
        // fixed message. Callers may match on any of the three.
        EXPECT_EQ(e.number(), static_cast<int32_t>(0x80041588u));
        EXPECT_EQ(e.source(), "[clsDB_FindKPXRetailerRoot][clsDB.FindKPXRetailerRoot]");
        EXPECT_EQ(e.description(), "RetailerName length must be > 0");
        EXPECT_EQ(sent.count(), 0u);
    }
    EXPECT_EQ(errorOf([&] { db.FindTamberRetailerRoot(" "); }).source(),
              "[clsDB_FindTamberRetailerRoot][clsDB.FindTamberRetailerRoot]");
}

TEST_F(FeedQueriesTest, ShipToSearchOfASalesLine) {
    RecordingRunner sent;
    auto found = db.FindKPXShipTo("W1", 500, "Acme Lumber", "Seattle", "WA", "98101");
    // Scores tie at 4 for ship-tos 2 and 1, so the second ORDER BY key, ID descending, puts 2
    // first. ISNULL on Deleted and AliasTo treats a Null flag as not deleted and not aliased.
    EXPECT_EQ(sent.last(), "SELECT st.KPXShipToID, Difference(st.RetailerName, 'Acme Lumber') as RetailDiff FROM KPXShipTo "
                           "AS st LEFT JOIN RetailerRegion AS rr ON rr.RetailerRegionID = st.RetailerRegionID WHERE "
                           "difference(st.RetailerName, 'Acme Lumber') >= 3 AND st.ShipToID = 500 AND "
                           "Difference(st.StoreLocation, 'Seattle') >= 3 AND (st.State = 'WA' or st.State Is Null) AND "
                           "ISNULL(st.Deleted, 0) = 0  AND ISNULL(rr.AliasTo, 0) = 0 ORDER BY RetailDiff desc, "
                           "st.KPXShipToID DESC");
    // Equal scores: the newest ship-to first; the deleted one (5) is left out.
    EXPECT_EQ(rows(found, {"KPXShipToID", "RetailDiff"}), (std::vector<std::string>{"2|4", "1|4"}));

    // Each case changes one input from the matching search to show which filter rejects it. The
    // state filter accepts a Null state, which is why 600/OR still finds ship-to 3.
    struct Case { int32_t number; const char* name; const char* city; const char* state; std::vector<std::string> ids; };
    const Case cases[] = {
        {500, "Acme Lumbar", "Seatle", "WA", {"2", "1"}},   // sounds alike
        {500, "Acme Lumber", "Seattle", "OR", {}},           // another state
        {600, "Acme Lumber", "Spokane", "OR", {"3"}},        // a ship-to without a state; no store passes
        {700, "Acme Lumber", "Seattle", "WA", {}},           // its store is an alias of another
        {500, "Zed Store", "Seattle", "WA", {}},             // another name
        {501, "Acme Lumber", "Seattle", "WA", {}},           // another number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.name + " " + c.state);
        EXPECT_EQ(column(db.FindKPXShipTo("", c.number, c.name, c.city, c.state, ""), "KPXShipToID"), c.ids);
    }

    // Tamber: empty texts become "0" and "na", in the caller's variables too.
    std::string number = "900", name = "Acme Lumber", city = "Seattle", state = "WA";
    // The ship-to number is a string for Tamber, yet it appears unquoted in the SQL as a number.
    EXPECT_EQ(column(db.FindTamberShipTo(number, name, city, state), "TamberShipToID"), (std::vector<std::string>{"1"}));
    EXPECT_NE(sent.last().find("st.ShipToID = 900 AND"), std::string::npos);
    number.clear();
    name.clear();
    city.clear();
    state.clear();
    // The strings are taken by reference. Empty ones are overwritten in place with "0" or "na"
    // before the SQL is built, which is why the caller's variables change.
    EXPECT_TRUE(column(db.FindTamberShipTo(number, name, city, state), "TamberShipToID").empty());
    EXPECT_EQ(number, "0");
    EXPECT_EQ(name, "na");
    EXPECT_EQ(city, "na");
    EXPECT_EQ(state, "na");
    EXPECT_NE(sent.last().find("difference(st.RetailerName, 'na') >= 3 AND st.ShipToID = 0 AND"), std::string::npos);
    // A number that is no whole number never reaches the statement.
    sent.clear();
    std::string bad = "900 OR 1=1";
    // The number text is checked to be a whole number before anything is sent. Here the argument
    // error comes back and the runner records nothing.
    auto e = errorOf([&] { db.FindTamberShipTo(bad, name, city, state); });
    EXPECT_EQ(e.number(), kGatewayArgumentError);
    EXPECT_EQ(e.source(), "[clsDB_FindTamberShipTo][clsDB.FindTamberShipTo]");
    EXPECT_EQ(sent.count(), 0u);
}

TEST_F(FeedQueriesTest, ShipTosByNameAndListsAndRepointing) {
    RecordingRunner sent;
    auto shipTo = db.GetKPXShipTo("Acme Lumber", 600);
    // This lookup compares Deleted = 0 directly, with no ISNULL.
    EXPECT_EQ(sent.last(), "SELECT * FROM KPXShipTo WHERE RetailerName = 'Acme Lumber' AND ShipToID = 600 AND Deleted = 0");
    ASSERT_TRUE(shipTo);
    EXPECT_EQ(shipTo->KPXShipToID(), 3);
    EXPECT_EQ(shipTo->StoreLocation(), Variant("Spokane"));
    EXPECT_TRUE(shipTo->State().isNull());
    EXPECT_TRUE(shipTo->RetailerRegionID().isNull());
    EXPECT_FALSE(db.GetKPXShipTo("Acme Lumber", 999));
    // Two live-or-deleted ship-tos share this name and number. Only 1 passes the Deleted filter.
    EXPECT_EQ(db.GetTamberShipTo("Acme Lumber", 900)->TamberShipToID(), 1);   // 2 is deleted
    EXPECT_FALSE(db.GetTamberShipTo("Gamma Home", 900));

    // The feed's live ship-tos; an empty code reads the KPX feed and is handed back as "KPX".
    std::string code;
    // The code is taken by reference. An empty code is replaced with "KPX" before the query, and
    // the caller sees the replacement.
    auto list = db.GetAllKPXShipTo(code);
    EXPECT_EQ(code, "KPX");
    EXPECT_EQ(sent.last(), "SELECT KPXShipTo.*, RetailerRegion.RetailerRegionDesc FROM KPXShipTo LEFT OUTER JOIN "
                           "RetailerRegion ON KPXShipTo.RetailerRegionID = RetailerRegion.RetailerRegionID WHERE "
                           "KPXShipTo.Deleted = 0 And ISNULL(DataSource, 'KPX') LIKE 'KPX' ORDER BY RetailerName, State, "
                           "StoreLocation");
    // The list is ordered by name, state and location, not by ID. The IDs are therefore sorted
    // before they are compared.
    EXPECT_EQ(sorted(column(list, "KPXShipToID")), (std::vector<std::string>{"1", "2", "3", "4", "8"}));
    code = "ROV";
    EXPECT_EQ(rows(db.GetAllKPXShipTo(code), {"KPXShipToID", "RetailerRegionDesc"}),
              (std::vector<std::string>{"6|Beta Supply"}));
    // A code is put in as a literal, an apostrophe doubled.
    code = "X' OR 'a'='a";
    // Because the code stays a literal, the injected OR never becomes SQL. The LIKE matches no
    // DataSource, and the list is empty rather than every row.
    EXPECT_TRUE(column(db.GetAllKPXShipTo(code), "KPXShipToID").empty());
    EXPECT_EQ(sorted(column(db.GetAllTamberShipTo(), "TamberShipToID")), (std::vector<std::string>{"1", "3"}));

    // The choosers list both feeds whatever the code, with the store and the key last.
    auto chooser = db.GetAllKPXShipTo_Chooser("ROV");
    // The column order is fixed, with RetailerRegionID and the key last. Code that reads the
    // chooser by position depends on it.
    EXPECT_EQ(names(chooser), (std::vector<std::string>{"RetailerName", "ShipToID", "Branch", "StoreNo", "Location",
                                                        "StoreState", "RetailerRegionDesc", "RetailerRegionID",
                                                        "KPXShipToID"}));
    // 1 and 2 agree in every sorted column.
    auto chosen = column(chooser, "KPXShipToID");
    // Six live ship-tos across both feeds appear, whatever code was passed.
    ASSERT_EQ(chosen.size(), 6u);
    EXPECT_EQ(sorted({chosen[0], chosen[1]}), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(std::vector<std::string>(chosen.begin() + 2, chosen.end()), (std::vector<std::string>{"4", "3", "6", "8"}));
    EXPECT_EQ(rows(db.GetAllTamberShipTo_Chooser(), {"RetailerName", "RetailerRegionDesc", "TamberShipToID"}),
              (std::vector<std::string>{"Acme Lumber|Acme Store 12|1", "Gamma Home|NULL|3"}));

    // Re-pointing: 0 or less unmaps; deleting marks the row.
    sent.clear();
    // Retailer association writes a positive ID as given. Zero or a negative ID is written as
    // Null, as the texts below show for 0 and -1.
    db.AssociateKPXShipToRetailer(3, 4);
    db.AssociateKPXShipToRetailer(1, 0);
    db.AssociateTamberShipToRetailer(3, -1);
    // Deleting goes through a stored procedure. The row stays and only its Deleted flag is set.
    db.DeleteKPXShipTo(2);
    db.DeleteTamberShipTo(3);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"UPDATE KPXShipTo SET RetailerRegionID = 4 WHERE KPXShipToID = 3",
                                                      "UPDATE KPXShipTo SET RetailerRegionID = Null WHERE KPXShipToID = 1",
                                                      "UPDATE TamberShipTo SET RetailerRegionID = Null WHERE TamberShipToID = 3",
                                                      "exec KPXShipToDeleteRow 2", "exec TamberShipToDeleteRow 3"}));
    EXPECT_EQ(text("SELECT RetailerRegionID FROM KPXShipTo WHERE KPXShipToID = 3"), "4");
    EXPECT_EQ(text("SELECT RetailerRegionID FROM KPXShipTo WHERE KPXShipToID = 1"), "NULL");
    EXPECT_EQ(text("SELECT Deleted FROM KPXShipTo WHERE KPXShipToID = 2"), "True");
    EXPECT_EQ(text("SELECT Deleted FROM TamberShipTo WHERE TamberShipToID = 3"), "True");
    // The && short-circuits, so the check passes whether the lookup now finds nothing or finds a
    // ship-to other than 2.
    EXPECT_FALSE(db.GetKPXShipTo("Acme Lumber", 500) && db.GetKPXShipTo("Acme Lumber", 500)->KPXShipToID() == 2);
}

TEST_F(FeedQueriesTest, RegionalSalesManagerOfAManager) {
    RecordingRunner sent;
    int32_t rsm = -7;
    // A Null manager returns an empty name at once. Nothing is sent, and the out-parameter keeps
    // its -7.
    EXPECT_EQ(db.FindRSManagerMatch(Variant::Null(), rsm), "");
    EXPECT_EQ(rsm, -7);
    EXPECT_EQ(sent.count(), 0u);
    EXPECT_EQ(db.FindRSManagerMatch(Variant(int32_t{11}), rsm), "Rita Sales");
    // A match writes the sales manager's ID into the out-parameter and returns that person's name.
    EXPECT_EQ(rsm, 10);
    rsm = -7;
    EXPECT_EQ(db.FindRSManagerMatch(Variant(int32_t{10}), rsm), "");   // a sales manager himself
    EXPECT_EQ(db.FindRSManagerMatch(Variant(int32_t{99}), rsm), "");
    // With no match, for 10 itself or for the unknown 99, the out-parameter is left unchanged at
    // -7.
    EXPECT_EQ(rsm, -7);
    // A manager without a sales manager: the ID cannot be read.
    auto e = errorOf([&] { db.FindRSManagerMatch(Variant(int32_t{12}), rsm); });
    EXPECT_TRUE(startsWith(e.source(), "[clsDB_FindRSManagerMatch]")) << e.source();
}

TEST_F(FeedQueriesTest, PendingLinesOfBothFeedsAndTheirTotals) {
    RecordingRunner sent;
    auto grid = db.GetAllKPXSales("KPX");
    // The INNER JOIN to KPXBatch drops lines whose batch row is missing. The LEFT JOINs keep lines
    // with no product map, ship-to or store, which show as NULL in the grid.
    EXPECT_EQ(sent.last(),
              "SELECT S.ActivityDate as 'Date', S.Warehouse as 'Branch', S.ShipToName as 'ShipTo Name', S.ShipToCity as "
              "'ShipTo City', S.ShiptoState as 'ShipTo State', S.MajorMinorID as 'MajorMinorID', S.SalesAmt as 'Sales Amt', "
              "S.KPXSalesID, S.KPXShipToID, SHIP.RetailerName as 'Name', SHIP.ShipToID as 'ShipToID', SHIP.StoreLocation as "
              "'Location', R.RetailerRegionID, R.RetailerRegionDesc as 'Retailer', P.ProductDesc as 'Product', "
              "S.ImportShipToID, B.DataSource FROM KPXSales S INNER JOIN KPXBatch AS B on B.BatchID = S.BatchID LEFT OUTER "
              "JOIN KPXProduct ON S.MajorMinorID = KPXProduct.MajorMinorID LEFT OUTER JOIN KPXShipTo SHIP ON S.KPXShipToID = "
              "SHIP.KPXShipToID LEFT OUTER JOIN Product P ON KPXProduct.ProductTypeID = P.ProductTypeID LEFT OUTER JOIN "
              "RetailerRegion R ON SHIP.RetailerRegionID = R.RetailerRegionID  WHERE S.Imported = 0 AND S.Deleted = 0");
    EXPECT_EQ(names(grid), (std::vector<std::string>{"Date", "Branch", "ShipTo Name", "ShipTo City", "ShipTo State",
                                                     "MajorMinorID", "Sales Amt", "KPXSalesID", "KPXShipToID", "Name",
                                                     "ShipToID", "Location", "RetailerRegionID", "Retailer", "Product",
                                                     "ImportShipToID", "DataSource"}));
    // Pending lines of both feeds, batch 0 and a batch without a source included; not deleted,
    // imported, or of a missing batch.
    auto pending = [](std::vector<std::string> v) { std::sort(v.begin(), v.end(), [](auto& a, auto& b) {
                                                        // A plain string sort would put "10" before "2".
                                                        // Comparing with stoi keeps the IDs in numeric
                                                        // order.
                                                        return std::stoi(a) < std::stoi(b); });
                                                    return v; };
    EXPECT_EQ(pending(column(grid, "KPXSalesID")),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "7", "10", "11", "12", "13"}));
    grid = db.GetAllKPXSales("KPX");
    grid->Find("KPXSalesID = 1");
    // The product name is read from Product rather than written out, so this check follows
    // whatever the fixture calls type 1.
    const std::string product1 = text("SELECT ProductDesc FROM Product WHERE ProductTypeID = 1");
    EXPECT_EQ(rows(grid, {"Branch", "MajorMinorID", "Name", "Retailer", "Product", "DataSource"}).front(),
              "W1|1001|Acme Lumber|Acme Store 12|" + product1 + "|KPX");
    // The Rovell layout: the sales region as the branch, the item, products from ROVProduct.
    auto rovell = db.GetAllKPXSales("ROV");
    // The Rovell layout keeps Branch in column 1 but fills it from the sales region ("R9"). Column
    // 5 becomes Item instead of MajorMinorID.
    EXPECT_EQ(names(rovell)[1], "Branch");
    EXPECT_EQ(names(rovell)[5], "Item");
    rovell->Find("KPXSalesID = 4");
    EXPECT_EQ(rows(rovell, {"Branch", "Item", "Retailer", "Product", "DataSource"}).front(),
              "R9|R-1|Beta Supply|" + product1 + "|ROV");
    // The grid writes a line's own columns back.
    grid = db.GetAllKPXSales("");
    grid->Find("KPXSalesID = 3");
    // The grid's alias "ShipTo City" maps back to KPXSales.ShipToCity when the recordset writes.
    edit(grid, "ShipTo City", Variant("Fife"));
    EXPECT_EQ(text("SELECT ShipToCity FROM KPXSales WHERE KPXSalesID = 3"), "Fife");

    // The totals count one feed: KPX takes batches without a source, an empty code nothing.
    sent.clear();
    // Batches with no DataSource count as KPX through the ISNULL.
    EXPECT_EQ(db.GetAllKPXSalesTotal("KPX"), basic::Currency::fromInt(252));
    EXPECT_EQ(sent.last(), "SELECT sum(S.SalesAmt) as SalesTotal FROM KPXSales AS s INNER JOIN KPXBatch AS b ON b.BatchID = "
                           "s.BatchID WHERE S.Imported = 0 AND S.Deleted = 0 AND ISNULL(b.DataSource, 'KPX') = 'KPX'");
    EXPECT_EQ(db.GetAllKPXSalesTotal("ROV"), basic::Currency::fromInt(53));
    // No batch's source (or its ISNULL default) equals the empty code. The sum is Null and comes
    // back as a default Currency.
    EXPECT_EQ(db.GetAllKPXSalesTotal(""), basic::Currency());
    EXPECT_EQ(db.GetAllKPXSalesTotal("K'); DELETE FROM KPXSales; --"), basic::Currency());
    // The seeded row count is unchanged, showing the quoted code was never run as a statement.
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales"), 15);

    // Tamber: every pending line, whatever its batch; 16 columns.
    auto tamber = db.GetAllTamberSales();
    // The Tamber grid has a fixed layout of 16 columns, ending in ImportShipToID.
    EXPECT_EQ(names(tamber).size(), 16u);
    EXPECT_EQ(names(tamber).back(), "ImportShipToID");
    EXPECT_EQ(sorted(column(tamber, "TamberSalesID")), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(db.GetAllTamberSalesTotal(), basic::Currency::fromInt(285));
    run("UPDATE TamberSales SET Imported = 1");
    // Once no line is pending, the sum is Null and the total reads as an empty Currency.
    EXPECT_EQ(db.GetAllTamberSalesTotal(), basic::Currency());
}

TEST_F(FeedQueriesTest, SalesLinesAsRecordsPointingAndDeleting) {
    RecordingRunner sent;
    // A sales record mirrors the whole row via SELECT *. Nullable columns come back as Variants.
    auto line = db.GetKPXSalesRecord(4);
    EXPECT_EQ(sent.last(), "SELECT * FROM KPXSales WHERE KPXSalesID = 4");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->KPXSalesID(), 4);
    EXPECT_EQ(line->KPXShipToID(), 6);
    EXPECT_TRUE(line->Warehouse().isNull());
    EXPECT_EQ(line->SalesRegion(), "R9");
    EXPECT_EQ(line->BuyingGroup(), "BG");
    EXPECT_EQ(line->ImportShipToID(), Variant("800"));
    EXPECT_FALSE(db.GetKPXSalesRecord(999));
    auto tamber = db.GetTamberSalesRecord(3);
    ASSERT_TRUE(tamber);
    // The record holds -1, the value lines keep while they are not pointed at any Tamber ship-to.
    EXPECT_EQ(tamber->TamberShipToID(), -1);
    EXPECT_EQ(tamber->Customer(), Variant("GAMMA"));
    EXPECT_FALSE(db.GetTamberSalesRecord(999));

    sent.clear();
    db.AssociateKPXSaleToKPXShipTo(3, 6);
    db.AssociateKPXSaleToKPXShipTo(1, -1);
    db.AssociateTamberSaleToTamberShipTo(3, 3);
    db.DeleteKPXSales(2);
    db.DeleteTamberSales(2);
    EXPECT_EQ(sent.texts(), (std::vector<std::string>{"UPDATE KPXSales SET KPXShipToID = 6 WHERE KPXSalesID = 3",
                                                      "UPDATE KPXSales SET KPXShipToID = -1 WHERE KPXSalesID = 1",
                                                      "UPDATE TamberSales SET TamberShipToID = 3 WHERE TamberSalesID = 3",
                                                      "exec KPXSalesDeleteRow 2", "exec TamberSalesDeleteRow 2"}));
    EXPECT_EQ(text("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = 1"), "-1");
    // A deleted line is no longer pending.
    EXPECT_EQ(db.GetAllKPXSalesTotal("KPX"), basic::Currency::fromInt(202));
    EXPECT_EQ(db.GetAllTamberSalesTotal(), basic::Currency::fromInt(260));
}

TEST_F(FeedQueriesTest, MatchingGivesTheShipToToLookAlikeLinesOfTheSameFeed) {
    RecordingRunner sent;
    // The source line must hold its ship-to before matching runs, because the UPDATE copies
    // Src.KPXShipToID.
    db.AssociateKPXSaleToKPXShipTo(10, 8);
    db.UpdateMatchingKPXSalesRecords(10);
    // A Null ship-to counts as -1, and any value below 1 can be overwritten. The source's Null
    // city or state is compared as an empty string. The feed must agree after defaulting a missing
    // source to KPX. Imported is checked but Deleted is not.
    EXPECT_EQ(sent.last(), "UPDATE Dest set Dest.KPXShipToID = Src.KPXShipToID FROM KPXSales Dest, KPXSales Src, KPXBatch "
                           "DestB, KPXBatch SrcB WHERE DestB.BatchID = Dest.BatchID and SrcB.BatchID = Src.BatchID and "
                           "Dest.Imported = 0 and ISNULL(Dest.KPXShipToID, -1) < 1 and Src.KPXSalesID = 10 and "
                           "ISNULL(DestB.DataSource, 'KPX') = ISNULL(SrcB.DataSource, 'KPX') and Dest.Customer = "
                           "Src.Customer and Dest.ShipToName = Src.ShipToName and Dest.ShipToCity = ISNULL(Src.ShipToCity, "
                           "'') and Dest.ShipToState = ISNULL(Src.ShipToState, '') ");
    // 12 (ship-to 0) and 14 (deleted, still pending in this sense) follow; 13 keeps its ship-to,
    // 15 is imported, and 11 is a Rovell line with the same customer, name, city and state.
    EXPECT_EQ(sorted(column(row("SELECT KPXSalesID, KPXShipToID FROM KPXSales WHERE KPXSalesID >= 10"), "KPXShipToID")),
              (std::vector<std::string>{"-1", "-1", "3", "8", "8", "8"}));
    // Eleven matches on every text column but belongs to the ROV feed, so the feed condition keeps
    // it out.
    EXPECT_EQ(text("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = 11"), "-1");
    EXPECT_EQ(text("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = 15"), "-1");
    EXPECT_EQ(text("SELECT KPXShipToID FROM KPXSales WHERE KPXSalesID = 13"), "3");
    // And the other way round: the Rovell line's ship-to goes to no KPX line.
    run("UPDATE KPXSales SET KPXShipToID = -1 WHERE KPXSalesID IN (10, 12, 14)");
    db.AssociateKPXSaleToKPXShipTo(11, 6);
    db.UpdateMatchingKPXSalesRecords(11);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KPXSales WHERE KPXShipToID = 6"), 2);   // 4 and 11

    // Tamber: only ship-to -1 follows, and a Null city matches nothing.
    sent.clear();
    db.AssociateTamberSaleToTamberShipTo(3, 3);
    // The Tamber statement has no batch or feed check and no ISNULL on city or state. A Null on
    // either side fails the equality.
    db.UpdateMatchingTamberSalesRecords(3);
    EXPECT_EQ(sent.last(), "UPDATE Dest set Dest.TamberShipToID = Src.TamberShipToID FROM TamberSales Dest, TamberSales Src "
                           "WHERE Dest.Imported = 0 and Dest.TamberShipToID = -1 and Src.TamberSalesID = 3 and "
                           "Dest.Customer = Src.Customer and Dest.ShipToName = Src.ShipToName and Dest.ShipToCity = "
                           "Src.ShipToCity and Dest.ShipToState = Src.ShipToState ");
    EXPECT_EQ(rows(row("SELECT TamberSalesID, TamberShipToID FROM TamberSales WHERE TamberSalesID BETWEEN 3 AND 6 "
                       "ORDER BY TamberSalesID"),
                   {"TamberSalesID", "TamberShipToID"}),
              (std::vector<std::string>{"3|3", "4|3", "5|0", "6|-1"}));
}
