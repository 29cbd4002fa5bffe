// The program's SQL Server texts run unchanged against a small fixture database; each case
// gives the rows SQL Server returns for it. Thirty cases are texts the program sends
// (with the values the program fills in); the others cover one construct each.
#include <algorithm>

#include "database/dialect/Lexer.h"
#include "database/dialect/Writer.h"
#include "database/functions/Functions.h"
#include "database/procedures/Procedures.h"
#include "DialectHarness.h"

using basic::Variant;
using dialect_test::Database;

namespace {

// A fixture's own DDL, in the types of the backend the test runs on.
std::string nativeFixture(const std::string& sql) {
    // Only a Postgres run rewrites the text; on SQLite the DDL is returned as given.
    return testsupport::OnPostgres() ? testsupport::PostgresFixtureSql(sql) : sql;
}

// The procedures and the user function these texts call, written for the fixture.
void registerFixtureObjects() {
    // Every test calls this before using the objects, and the static flag makes each call after
    // the first return at once, so each procedure and the user function are registered once per
    // process.
    static bool done = false;
    if (done) return;
    done = true;
    using procedures::Call;
    using procedures::Register;
    // Nine inputs in the order the program passes them positionally, as case 6 does. c.values() is
    // bound to the nine placeholders in that same order, so the column list and the parameter list
    // must stay aligned; reordering one without the other stores values in the wrong columns.
    Register({"RetailerRegionOtherRebateInfoAddRow",
              {{"@Inactive", ado::adBoolean}, {"@OtherRebateTypeID", ado::adInteger, 4},
               {"@RebateTypeID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4},
               {"@Amount", ado::adCurrency, 8}, {"@EffDate", ado::adDate, 8}, {"@TermDate", ado::adDate, 8},
               {"@Flag8", ado::adBoolean}, {"@Flag9", ado::adBoolean}},
              [](Call& c) {
                  c.execute("INSERT INTO RetailerRegionOtherRebateInfo (Inactive, OtherRebateTypeID, RebateTypeID, "
                            "RetailerRegionID, Amount, EffDate, TermDate, Flag8, Flag9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            c.values());
              }});
    // Fourteen inputs, the last with a Null default, so the thirteen-argument call of case 7
    // leaves Warehouse NULL, as its expected row shows. Imported is written as 0 by the text
    // itself, not taken from a parameter, and c.values() fills the fourteen placeholders in
    // declaration order.
    Register({"KPXSalesAddRow",
              {{"@ActivityDate", ado::adDate, 8}, {"@BatchID", ado::adInteger, 4}, {"@RetailerName", ado::adVarChar, 100},
               {"@SalesRegion", ado::adVarChar, 50}, {"@Item", ado::adVarChar, 50}, {"@SalesAmt", ado::adCurrency, 8},
               {"@Deleted", ado::adBoolean}, {"@ImportShipToID", ado::adVarChar, 20}, {"@ShipToName", ado::adVarChar, 100},
               {"@ShipToCity", ado::adVarChar, 50}, {"@ShipToState", ado::adVarChar, 2}, {"@Customer", ado::adVarChar, 50},
               {"@MajorMinorID", ado::adVarChar, 20}, {"@Warehouse", ado::adVarChar, 50, ado::adParamInput, Variant::Null()}},
              [](Call& c) {
                  c.execute("INSERT INTO KPXSales (ActivityDate, BatchID, RetailerName, SalesRegion, Item, SalesAmt, Deleted, "
                            "ImportShipToID, ShipToName, ShipToCity, ShipToState, Customer, MajorMinorID, Warehouse, Imported) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                            c.values());
              }});
    // Returns rows instead of writing them. The region code is echoed back as the first column,
    // and BETWEEN keeps both date bounds inclusive. The three EXEC steps in
    // EachTextRunsWithItsOwnValues use different codes and upper bounds, and each must get its own
    // rows.
    Register({"PaymentVarianceReport",
              {{"@RegionTypeCode", ado::adChar, 1}, {"@StartDate", ado::adDate, 8}, {"@EndDate", ado::adDate, 8}},
              [](Call& c) {
                  c.returnRows("SELECT ? AS RegionTypeCode, RetailerRegionPaymentID, RetailerRegionPaymentAmt "
                               "FROM RetailerRegionPayment WHERE RetailerRegionPaymentDate BETWEEN ? AND ? ORDER BY 2",
                               {c["@RegionTypeCode"], c["@StartDate"], c["@EndDate"]});
              }});
    // The single output @retval is declared as a 20-character text. Every input has a default (0
    // for the three region ids, 1 for @List_Options), so a caller may pass only some of them, as
    // AnotherConnectionReadsAndDropsIt does with @retval and @RetailerRegionID alone.
    Register({"RetailDistroTreeSub",
              {{"@retval", ado::adVarChar, 20, ado::adParamOutput}, {"@BuilderRegionID", ado::adInteger, 4, ado::adParamInput, 0},
               {"@RetailerRegionID", ado::adInteger, 4, ado::adParamInput, 0},
               {"@DistributorRegionID", ado::adInteger, 4, ado::adParamInput, 0},
               {"@List_Options", ado::adInteger, 4, ado::adParamInput, 1}},
              [](Call& c) {
                  // With no name given, createWorkTable picks one. RoundTripThroughRetval relies
                  // on a second call getting a different name, and on the name fitting @retval's
                  // 20 characters.
                  std::string table = c.createWorkTable({{"ID", "INTEGER"}, {"Name", "VARCHAR(100)"}});
                  c.execute("INSERT INTO " + table + " (ID, Name) SELECT RetailerRegionID, RetailerRegionDesc "
                            "FROM RetailerRegion WHERE RetailerRegionParentID = ?", {c["@RetailerRegionID"]});
                  // The caller reads and drops the table through this name. With @RetailerRegionID
                  // 2 the table holds the five children 10 to 14 that case 24 expects.
                  c.setOutput("@retval", table);
              }});
    // A per-user work table: its name is fixed by the caller's key, and each call starts it afresh.
    Register({"InitAllowancePayments", {{"@UserKey", ado::adVarChar, 10}}, [](Call& c) {
                  // The key goes through render, so a text key is used as it stands. Case S6 calls
                  // with 'JS' and then js, updates AllowPymts_JS and reads AllowPymts_js, and
                  // expects one table behind both names.
                  std::string table = c.createWorkTable({{"ID", "INTEGER"}, {"Name", "VARCHAR(50)"}},
                                                        "AllowPymts_" + dialect_test::render(c["@UserKey"]));
                  c.execute("INSERT INTO " + table + " (ID, Name) SELECT MillID, MillName FROM Mill");
              }});
    // Takes no parameters, so 'exec DistroRetailTreePopulate 1' must fail with case S1's
    // too-many-arguments error. Rows come back ordered by name.
    Register({"DistroRetailTreePopulate", {}, [](Call& c) {
                  c.returnRows("SELECT DistributorRegionID, DistributorRegionName FROM distributorregion ORDER BY 2");
              }});
    // Registered with two arguments and a text result. The lambda serves SQLite through UdfContext
    // queries, and the CREATE OR REPLACE FUNCTION text is the same function written as a
    // PostgreSQL SQL function.
    functions::RegisterUserFunction(
        {"udf_ProperNameFromID", 2, functions::SqlType::Text,
         [](functions::UdfContext& db, const std::vector<Variant>& a) -> Variant {
             // A NULL id gives NULL without a query. This lets the COALESCE in case 17 fall
             // through from the retailer lookup to the builder lookup.
             if (a[0].isNull()) return Variant::Null();
             // Only the exact text 'B' selects the builder table. Any other kind reads the
             // retailer table, including a NULL, which renders as 'NULL'.
             bool builder = dialect_test::render(a[1]) == "B";
             auto rows = db.query(builder ? "SELECT BuilderRegionName FROM BuilderRegion WHERE BuilderRegionID = ?"
                                          : "SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = ?",
                                  {a[0]});
             // No matching row gives NULL, not an error; otherwise the result is the first column
             // of the first row.
             return rows.empty() ? Variant::Null() : rows[0][0];
         },
         "CREATE OR REPLACE FUNCTION udf_ProperNameFromID(id numeric, kind text) RETURNS text LANGUAGE sql STABLE AS $$ "
         "SELECT CASE WHEN upper(kind) = 'B' THEN (SELECT BuilderRegionName FROM BuilderRegion WHERE BuilderRegionID = id) "
         "ELSE (SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = id) END $$"});
}

// Sentinel for Case::affected: a case left at this value has its rowsAffected unchecked.
constexpr long kAny = -2;

// Cases are written as positional aggregates, so a case that needs a later field must fill every
// field before it. Case 16 gives an empty error, empty columns and two false flags to reach
// testClock. Case 26 gives three empty values to reach anyOrder.
struct Case {
    // parametersFor chooses values by the start of the id, and the test's name is made from it.
    // Renaming an id can therefore lose the case's parameters as well as change its test name.
    const char* id = "";                 // the text's number, or the construct it covers
    std::string sql{};
    std::vector<std::string> rows{};     // expected rows ('|' between values), of `check` when given
    long affected = kAny;                // rows affected the text reports
    std::string check{};                 // run after `sql` on the same session
    // When set, the case passes only if running sql throws basic::Error with exactly this
    // description. Rows, columns and affected are then never looked at.
    std::string error{};                 // expected error description (no rows checked)
    // Each type is written as the integer value of the column's type. The size is added only when
    // definedSize is above zero, as in 'Note:200:255' against 'ID:3'.
    std::string columns{};               // "name:type[:size],…" of the first result
    // Both the actual and the expected lists are sorted as strings before comparing.
    bool anyOrder = false;               // the server promises no order
    // Only case 24 sets this. Its values come from parametersFor and are bound by position to a
    // fixed list of five parameter names.
    bool storedProcedure = false;        // `sql` names a procedure called with a parameter list; "?" in
                                         // `check` stands for the "@retval" it hands back
    bool testClock = false;              // reads GETDATE() set by the test's clock, which a server does not see
};

// Only the first result set is described. An outcome with no results gives an empty string, which
// never equals a non-empty expectation.
std::string describeColumns(const ado::Outcome& o) {
    std::string s;
    if (o.results.empty()) return s;
    for (const auto& c : o.results[0].columns) {
        if (!s.empty()) s += ",";
        // The type is printed as its integer value, e.g. 'Amount:6', and is not translated into a
        // name.
        s += c.name + ":" + std::to_string(c.type);
        // A size of zero or below is left out, so such columns show two parts and sized ones
        // three.
        if (c.definedSize > 0) s += ":" + std::to_string(c.definedSize);
    }
    return s;
}

// The table is built once, on the first call, as a function-local static. INSTANTIATE_TEST_SUITE_P
// takes its size when the suite is set up, and tests reach cases by index. Entries may go anywhere
// in the list, as long as ids stay distinct after the name sanitizing below.
const std::vector<Case>& cases() {
    // Each case starts from an unchanged fixture, because the test builds a new Database for it.
    // When check holds several SELECTs, renderRows joins their result sets, so case 6's rows are
    // the @@IDENTITY value '1' followed by the inserted row. Some texts keep the program's
    // spelling, such as '10Order By' with no blank and a newline before an alias.
    static const std::vector<Case> all = {
        // ---- the thirty texts -------------------------------------------------------------------
        {"1 GetRetailerPayments",
         "SELECT rrp.RetailerRegionPaymentDate as 'Payment Date', "
         "CAST(rrp.RetailerRegionPaymentAmt + ISNULL(a.AdjAmt, 0) AS MONEY) as 'Amount', "
         "rrp.RetailerRegionPaymentAmt as 'Gross Amount', rrp.RetailerRegionPaymentID, "
         "rrp.PeriodStartDate AS 'Begin Date', rrp.PeriodEndDate AS 'End Date', rrp.RetailerRegionPaymentNote as Note "
         "From RetailerRegionPayment AS rrp INNER JOIN Retailers_V AS r ON r.RetailerRegionID = rrp.RetailerRegionID "
         "LEFT JOIN (SELECT SUM(AdjAmt) AS 'AdjAmt', RetailerRegionPaymentID FROM RetailerRegionPaymentAdjust "
         "GROUP BY RetailerRegionPaymentID) AS a ON a.RetailerRegionPaymentID = rrp.RetailerRegionPaymentID "
         "Where rrp.RetailerRegionID = 10Order By rrp.RetailerRegionPaymentDate Desc",
         {"2006-06-30 00:00:00|200.0000|200.0000|2|2006-04-01 00:00:00|2006-06-30 00:00:00|NULL",
          "2006-03-31 00:00:00|95.0000|100.2500|1|2006-01-01 00:00:00|2006-03-31 00:00:00|Q1",
          "2005-12-31 00:00:00|50.0000|50.0000|3|2005-10-01 00:00:00|2005-12-31 00:00:00|Q4"},
         kAny, "", "",
         "Payment Date:7,Amount:6,Gross Amount:6,RetailerRegionPaymentID:3,Begin Date:7,End Date:7,Note:200:255"},
        {"2 tree field query",
         " SELECT RetailerRegionID, CASE WHEN (ISNULL(Attributes, 0) & 0x4) = 0x4 THEN RetailerRegionDesc + "
         "(CASE WHEN ISNULL(RetailerStoreState, '') = '' THEN '' ELSE ', ' + RetailerStoreState END) + "
         "(CASE WHEN ISNULL(RetailerStoreNo, '') = '' THEN '' ELSE ' #' + RetailerStoreNo END) "
         "ELSE RetailerRegionDesc END  AS RetailerRegionDesc, RetailerRegionParentID FROM RetailerRegion WHERE"
         " (ISNULL(Attributes, 0) & 0x1000) = 0 AND RetailerRegionParentID IN (1, 2)",
         {"2|Acme North|1", "10|Dallas, TX #56|2", "11|DALLAS , TX #56|2", "12|Dallas, tx #57|2", "13|Houston, TX #56|2",
          "14|Austin|2"}},
        {"3 import check summary",
         "SELECT d.distributorregionname, rp.retailerregiondesc, d.distributorregionid, "
         "SUM(CASE p.productdesc WHEN 'Orlin-Joist' THEN s.retailerregionsalesamt ELSE 0 END) AS [Orlin-Joist Sales], "
         "SUM(CASE p.productdesc WHEN 'orlin-beam' THEN s.retailerregionsalesamt ELSE 0 END) AS [Orlin-Beam Sales], "
         "SUM(CASE p.productdesc WHEN '(No Product)' THEN s.retailerregionsalesamt ELSE 0 END) AS [(No Product)]"
         " from retailerregionsales as s left join distributorretailerregion as dr on dr.distroretailid = s.distroretailid "
         "left join distributorregion as d on d.distributorregionid = dr.distributorregionid left join product as p on "
         "p.producttypeid = s.producttypeid left join Retailers_V as rrj ON rrj.RetailerRegionID = dr.retailerregionid "
         "left join retailerregion as rp on rrj.RetailerRegionParentID = rp.retailerregionid where datepart(yy, "
         "s.retailerregionsalesdate) = 2007 and datepart(m, s.retailerregionsalesdate) = 3 AND dr.DistributorRegionID <> 4  "
         "group by d.distributorregionname, rp.retailerregiondesc, rrj.RetailerRegionParentID, d.distributorregionid "
         "ORDER BY 2, 1",
         {"Ajax Wholesale|Acme North|5|0.0000|10.0000|0.0000", "Central Supply|Acme North|3|1300.0000|250.5000|0.0000"},
         kAny, "", "",
         "DistributorRegionName:200:50,RetailerRegionDesc:200:100,DistributorRegionID:3,Orlin-Joist Sales:6,"
         "Orlin-Beam Sales:6,(No Product):6"},
        {"4 UpdateMatchingKPXSalesRecords",
         "UPDATE Dest set Dest.KPXShipToID = Src.KPXShipToID FROM KPXSales Dest, KPXSales Src, KPXBatch DestB, KPXBatch SrcB "
         "WHERE Dest.Imported = 0 and ISNULL(Dest.KPXShipToID, -1) < 1 and Src.KPXSalesID = 1 and "
         "ISNULL(DestB.DataSource, 'KPX') = ISNULL(SrcB.DataSource, 'KPX') and Dest.Customer = Src.Customer and "
         "Dest.ShipToName = Src.ShipToName and Dest.ShipToCity = ISNULL(Src.ShipToCity, '') and "
         "Dest.ShipToState = ISNULL(Src.ShipToState, '') ",
         {"1|7", "2|7", "3|0", "4|7", "5|5", "6|NULL"}, 2, "SELECT KPXSalesID, KPXShipToID FROM KPXSales ORDER BY 1"},
        {"5 UPDATE table FROM table AS alias",
         "UPDATE BuilderActual SET RetailerRegionID = drr.RetailerRegionID, DistributorRegionID = drr.DistributorRegionID "
         "FROM BuilderActual AS rrs, BuilderRetailerRegion AS drr WHERE drr.BuilderRetailID = rrs.BuilderRetailID AND "
         "rrs.BuilderRetailID = 500 AND (rrs.RetailerRegionID IS NULL OR rrs.DistributorRegionID IS NULL)",
         {"1|10|3", "2|12|5", "3|NULL|NULL", "4|10|3"}, 2,
         "SELECT BuilderActualID, RetailerRegionID, DistributorRegionID FROM BuilderActual ORDER BY 1"},
        {"6 exec AddRow with dates and flags",
         "exec RetailerRegionOtherRebateInfoAddRow 0,0,99,812,45,'31-Dec-2024','31-Dec-2024',0,0",
         {"1", "1|false|0|99|812|45.0000|2024-12-31 00:00:00|2024-12-31 00:00:00|false|false"}, 1,
         "SELECT @@IDENTITY; SELECT * FROM RetailerRegionOtherRebateInfo"},
        {"7 exec KPXSalesAddRow then SELECT @@IDENTITY",
         "exec KPXSalesAddRow '02-Mar-2007','12','TIMBER''S EDGE SUPPLY',Null,'2X10 JOIST',1250.5,0,40217,"
         "'TIMBER''S EDGE #3','SPRINGFIELD','IL','1043',57",
         {"7", "2007-03-02 00:00:00|12|TIMBER'S EDGE SUPPLY|NULL|2X10 JOIST|1250.5000|false|40217|TIMBER'S EDGE #3|57|NULL"}, 1,
         "SELECT @@IDENTITY "
         "SELECT ActivityDate, BatchID, RetailerName, SalesRegion, Item, SalesAmt, Deleted, ImportShipToID, ShipToName, "
         "MajorMinorID, Warehouse FROM KPXSales WHERE KPXSalesID = 7"},
        {"8 EXEC with bare word and mm/dd/yyyy texts",
         "EXEC PaymentVarianceReport B, '01/01/2009', '01/31/2009 23:59:57'",
         {"B|5|10.0000", "B|7|12.0000", "B|9|12.0000"}},
        {"9 DELETE without FROM",
         "DELETE RetailMillAllocByPercent WHERE RetailMillAllocID IN (1, 3)", {"3"}, 3,
         "SELECT ID FROM RetailMillAllocByPercent"},
        {"10 work-table grid, ORDER BY ordinals",
         "SELECT ParentRetailerRegionDesc AS 'Division', RetailerRegionExistingPaymentAmt AS 'Existing Payments', "
         "RetailerRegionDesc AS 'Store', RetailerStoreNo AS 'Store Number', RetailerStoreState AS 'State', "
         "RetailerRegionSalesAmt AS 'Sales', RebatePercent AS 'Rebate Percent', RetailerRegionPaymentAmt AS 'Payment', "
         "Attributes AS 'Attribute', [ID] AS 'ID' FROM RetailerRebatePseudoPost WHERE TopLevelParentID = 1"
         " ORDER BY 5 DESC, 1, 2, 3, 4, 6",
         {"Acme North|0.0000|Dallas|56|TX|1000.0000|0.02|20.0000|4|1",
          "acme north|0.0000|Houston|56|tx|300.0000|0.02|6.0000|4|3",
          "Acme North|5.0000|Austin|NULL|NULL|500.0000|0.02|10.0000|4|2"}},
        {"11 LoadAmountTypeCombo UNION ALL ORDER BY 2",
         "SELECT DISTINCT 0 AS AmtTypeID, '' AS AmtTypeDesc FROM RetailRebateType UNION ALL SELECT a.RetailRebateTypeID AS "
         "AmtTypeID, a.RetailRebateTypeDesc + ' (' + CASE ISNULL(b.GroupingTypeCode, 'II') WHEN 'III' THEN 'P' WHEN 'IV' "
         "THEN 'F' ELSE 'R' END + ')' AS AmtTypeDesc FROM RetailRebateType AS a LEFT JOIN AccrualGroupings as b ON b.ID = "
         "a.AccrualGroupingID AND b.RegionTypeCode = 'R' LEFT JOIN dbo.ReductionTypes AS rt ON rt.ID = a.ReductionTypeID "
         "WHERE rt.TypeCode IN ('R','P') ORDER BY 2",
         {"0|", "5|allowance (R)", "3|Freight (R)", "2|Growth (F)", "1|Volume (P)"}},
        {"12 InvoiceList RIGHT/RTRIM/CHAR/CONVERT 101",
         "SELECT RIGHT('00000' + RTRIM(CAST(ID AS CHAR(10))), 6) + ' ' + CONVERT(VARCHAR, StatementDate, 101) AS InvoiceDesc, "
         "ID FROM SturdonInvoiceHeaders WHERE RegionID = 900 AND RegionTypeCode = 'B' ORDER BY 1 DESC",
         {"234567 01/15/2010|1234567", "000012 03/05/2009|12", "000007 02/05/2009|7"}},
        {"13 prior-year sales",
         "SELECT SUM(a.retailerregionsalesamt) AS Amount FROM (SELECT rr.retailerregiondesc, d.distributorregionname, "
         "s.retailerregionsalesdate, s.retailerregionsalesamt, p.productdesc FROM retailerregionsales AS s LEFT JOIN "
         "distributorretailerregion AS dr ON dr.distroretailid=s.distroretailid LEFT JOIN retailerregion AS rr ON "
         "rr.retailerregionid=dr.retailerregionid LEFT JOIN distributorregion AS d ON d.distributorregionid="
         "dr.distributorregionid LEFT JOIN product AS p ON p.producttypeid=s.producttypeid WHERE s.retailerregionsalesdate "
         "BETWEEN DATEADD(yy, -1, convert(datetime,'3/1/2007')) AND DATEADD(yy, -1, convert(datetime,'3/31/2007')) AND "
         "(ISNULL(s.Attributes, 0) & (CAST(0x1000 AS INT) | CAST(0x4000 AS INT))) = 0 AND dr.distroretailid in (select "
         "distinct distroretailid From distributorretailerregion Where retailerregionid in (select distinct "
         "retailerregionid From RetailerRegion where retailerregionid = 2 or retailerregionparentid = 2))) \nAS a",
         {"430.0000"}, kAny, "", "", "Amount:6"},
        {"14 mill payment query",
         "SELECT r.TopLevelRetailerRegionDesc, m.MillName, CASE WHEN (ISNULL(m.Attributes, 0) & 0x1) = 0 THEN 'Y' ELSE 'N' "
         "END AS IsRealMill, SUM(CASE WHEN MONTH(p.PeriodEndDate) =  1 THEN ISNULL(ap.RebateAmt, 0) + ISNULL(aa.AdjAmt, 0) "
         "ELSE 0 END) AS RebateAmt_01, SUM(CASE WHEN MONTH(p.PeriodEndDate) =  3 THEN ISNULL(ap.RebateAmt, 0) + "
         "ISNULL(aa.AdjAmt, 0) ELSE 0 END) AS RebateAmt_03, SUM(CASE WHEN MONTH(p.PeriodEndDate) =  6 THEN "
         "ISNULL(ap.RebateAmt, 0) + ISNULL(aa.AdjAmt, 0) ELSE 0 END) AS RebateAmt_06 FROM RetailMillAllocPayment AS ap "
         "LEFT JOIN RetailerRegionPayment AS p ON ap.RetailerRegionPaymentID = p.RetailerRegionPaymentID LEFT JOIN Mill AS "
         "m ON ap.MillID = m.MillID LEFT JOIN RetailMillAllocAdjust AS aa ON aa.RetailMillAllocPaymentID = "
         "ap.RetailMillAllocPaymentID INNER JOIN Retailers_V AS r ON r.RetailerRegionID = p.RetailerRegionID WHERE "
         "(p.PeriodEndDate > convert(datetime,'1/1/2006') AND p.PeriodStartDate < convert(datetime,'6/30/2006')) OR "
         "(CONVERT(DATE,p.PeriodEndDate) = CONVERT(DATE,p.PeriodStartDate) AND (CONVERT(DATE,p.PeriodEndDate) = "
         "convert(DATE,'1/1/2006') OR CONVERT(DATE,p.PeriodEndDate) = convert(DATE,'6/30/2006'))) OR "
         "(CONVERT(DATE,'1/1/2006') = CONVERT(DATE,'6/30/2006') AND (CONVERT(DATE,p.PeriodEndDate) = "
         "convert(DATE,'1/1/2006') OR CONVERT(DATE,p.PeriodStartDate) = convert(DATE,'6/30/2006'))) GROUP BY "
         "r.TopLevelRetailerRegionDesc, m.MillName, CASE WHEN (ISNULL(m.Attributes, 0) & 0x1) = 0 THEN 'Y' ELSE 'N' END "
         "ORDER BY r.TopLevelRetailerRegionDesc, m.MillName",
         {"Acme Lumber|Agent Co|N|0.0000|40.2500|30.0000", "Acme Lumber|North Mill|Y|0.0000|55.0000|204.0000"}},
        {"15 accrual rates RIGHT JOIN HAVING",
         "SELECT b.BuilderRegionName, CASE (ISNULL(c.EWP_Average, 0) * a.AccualFactor) WHEN 0 THEN 0 ELSE a.TotalAccual / "
         "(ISNULL(c.EWP_Average, 0) * a.AccualFactor) END AS RebateRate FROM (SELECT  ah.ID, ah.RegionID, "
         "SUM(ISNULL(ad.TransactionFactor, 0)) AS AccualFactor, SUM(ISNULL(ad.TransactionAmount, 0) * "
         "ISNULL(ad.TransactionFactor, 0)) AS TotalAccual FROM AccrualDetails AS ad INNER JOIN AccrualHeaders AS ah ON "
         "ah.ID = ad.HeaderID GROUP BY ah.ID, ah.RegionID, ah.RegionTypeCode, YEAR(ah.EstimateDate) HAVING "
         "ah.RegionTypeCode = 'B' AND YEAR(ah.EstimateDate) = 2008 ) AS a INNER JOIN AccrualHeaders AS c ON c.ID = a.ID "
         "RIGHT JOIN BuilderRegion AS b ON b.BuilderRegionID = c.RegionID WHERE (ISNULL(b.Attributes, 0) & 0x8) = 0 AND "
         "((ISNULL(b.Attributes, 0) & 0x1000) = 0 OR a.ID IS NOT NULL) ORDER BY b.BuilderRegionName",
         {"Alpha Builders|0", "Zeta Homes|62.5"}},
        {"16 SetCheckRequestStatus GETDATE",
         "UPDATE CheckRequests SET   StatusPrinted = ActionPrint , PrintedUserName = 'JSMITH', PrintedDate = GETDATE() "
         ", ActionPrint = 0  WHERE CheckRequestsID IN(1, 2, 3)  AND ActionPrint <> StatusPrinted",
         {"1|true|false|JSMITH|2024-05-06 10:11:12", "2|true|true|OLDUSER|2024-01-02 00:00:00", "3|false|false|NULL|NULL"}, 1,
         "SELECT CheckRequestsID, StatusPrinted, ActionPrint, PrintedUserName, PrintedDate FROM CheckRequests "
         "WHERE CheckRequestsID <= 3 ORDER BY CheckRequestsID", {}, {}, false, false, true},
        {"17 GetCheckRequestsGrid COALESCE udf, correlated subquery",
         "SELECT ChkReq.PayeeName, ChkReq.StatusPrinted, COALESCE(dbo.udf_ProperNameFromID(RRP.RetailerRegionID, 'R'),    "
         "dbo.udf_ProperNameFromID(BRP.BuilderRegionID,'B')) AS BldrDistributor , (SELECT SUM(Amount) FROM "
         "CheckRequestsDetail WHERE CheckRequestsID=ChkReq.CheckRequestsID)  AS TotalAmount, ChkReq.CheckRequestsID "
         "FROM ((CheckRequests AS ChkReq  LEFT JOIN RetailerRegionPayment AS RRP  ON ChkReq.RetailerRegionPaymentID = "
         "RRP.RetailerRegionPaymentID) LEFT JOIN BuilderRegionPayment AS BRP  ON ChkReq.BuilderRegionPaymentID = "
         "BRP.BuilderRegionPaymentID)  WHERE ChkReq.StatusProcessCheckManually=0 AND ChkReq.StatusCancelled=0   AND "
         "ChkReq.SubmittedToAccountingForPayment=0",
         {"Dallas Store|false|Dallas|100.2500|1", "Nobody|true|NULL|NULL|2", "Zeta|false|Zeta Homes|15.0000|3"},
         kAny, "", "", "PayeeName:200:100,StatusPrinted:11,BldrDistributor:200,TotalAmount:6,CheckRequestsID:3"},
        {"18 LoadImportBatchCombo CAST date AS CHAR(20) + text",
         "SELECT b.BatchID, CAST(b.CreatedDate AS CHAR(20)) + b.Filename AS BatchName FROM KPXBatch AS b WHERE "
         "ISNULL(DataSource, 'KPX') LIKE 'kpx' ORDER BY b.CreatedDate DESC",
         {"1|Mar  2 2007  2:05PM C:\\Feeds\\March.xls", "3|Feb  1 2007  8:00AM feb.xls"}},
        {"19 FindKPXShipTo DIFFERENCE",
         "SELECT st.KPXShipToID, Difference(st.RetailerName, 'Timbers Edge') as RetailDiff FROM KPXShipTo AS st LEFT JOIN "
         "RetailerRegion AS rr ON rr.RetailerRegionID = st.RetailerRegionID WHERE difference(st.RetailerName, 'Timbers Edge') "
         ">= 3 AND st.ShipToID = 1043 AND Difference(st.StoreLocation, 'Springfield') >= 3 AND (st.State = 'IL' or st.State "
         "Is Null) AND ISNULL(st.Deleted, 0) = 0  AND ISNULL(rr.AliasTo, 0) = 0 ORDER BY RetailDiff desc, st.KPXShipToID DESC",
         {"11|4", "8|4", "7|4", "12|3"}},
        {"20 store match SOUNDEX, int vs text column",
         "SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionID IN (10, 11, 12)  AND  RetailerStoreNo = 56 AND  "
         "soundex(RetailerRegionDesc) = soundex('Dallas') AND  RetailerStoreState = 'TX'  ORDER BY ISNULL(AliasTo, 0)",
         {"10", "11"}},
        {"21 GetAllKPXSales over five tables",
         "SELECT S.ActivityDate as 'Date', S.SalesRegion as 'Branch', S.ShipToName as 'ShipTo Name', S.ShipToCity as "
         "'ShipTo City', S.ShiptoState as 'ShipTo State', S.[Item] as 'Item', S.SalesAmt as 'Sales Amt', S.KPXSalesID, "
         "S.KPXShipToID, SHIP.RetailerName as 'Name', SHIP.ShipToID as 'ShipToID', SHIP.StoreLocation as 'Location', "
         "R.RetailerRegionID, R.RetailerRegionDesc as 'Retailer', P.ProductDesc as 'Product', S.ImportShipToID, B.DataSource "
         "FROM KPXSales S INNER JOIN KPXBatch AS B on B.BatchID = S.BatchID LEFT OUTER JOIN ROVProduct ON S.MajorMinorID = "
         "ROVPRoduct.MajorMinorID LEFT OUTER JOIN KPXShipTo SHIP ON S.KPXShipToID = SHIP.KPXShipToID LEFT OUTER JOIN Product "
         "P ON ROVProduct.ProductTypeID = P.ProductTypeID LEFT OUTER JOIN RetailerRegion R ON SHIP.RetailerRegionID = "
         "R.RetailerRegionID  WHERE S.Imported = 0 AND S.Deleted = 0",
         {"2007-03-01 00:00:00|East|timber's edge #3|Springfield|IL|Joist|10.5000|2|NULL|NULL|NULL|NULL|NULL|NULL|Orlin-Joist|S1|NULL",
          "NULL|NULL|TIMBER'S EDGE #3|SPRINGFIELD|IN|NULL|20.0000|3|0|NULL|NULL|NULL|NULL|NULL|Orlin-Beam|NULL|NULL",
          "NULL|NULL|TIMBER'S EDGE #3|SPRINGFIELD|IL|NULL|30.0000|4|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|ROV",
          "NULL|NULL|TIMBER'S EDGE #3|SPRINGFIELD|IL|NULL|40.0000|5|5|Elm Street Lumber|1043|Peoria|13|Houston|NULL|NULL|NULL"},
         kAny, "", "", "", true},
        {"22 variance derived table ABS CAST date text",
         "SELECT * FROM (SELECT RetailerRegionPaymentDate, SUM(CASE WHEN TranType IN ('P', 'PA') THEN  "
         "RetailerRegionPaymentAmt ELSE 0 END) AS PaymentAmount, SUM(CASE WHEN TranType IN ('MP', 'MA') THEN  "
         "RetailerRegionPaymentAmt ELSE 0 END) AS MillAllocAmount FROM RetailerPayments_V AS p WHERE RetailerRegionID = ? "
         "GROUP BY RetailerRegionPaymentDate) AS a WHERE ABS(PaymentAmount - MillAllocAmount) >= .01 AND "
         "RetailerRegionPaymentDate >= CAST('1/1/2006' AS DATETIME) ORDER BY RetailerRegionPaymentDate DESC",
         {"2009-01-31 23:59:58|0.0000|11.0000", "2009-01-31 23:59:57|10.0000|0.0000"}, kAny, "", "",
         "RetailerRegionPaymentDate:7,PaymentAmount:6,MillAllocAmount:6"},
        {"23 ISNULL(int, '') compares 0 as ''",
         "SELECT  CASE ISNULL(brr.DistributorRegionID, '') WHEN '' THEN '' ELSE 'D' + CAST(brr.DistributorRegionID AS "
         "VARCHAR(50)) + '.' END  + 'R' + CAST(brr.RetailerRegionID AS VARCHAR(50)) AS [Key] FROM dbo.BuilderRetailerRegion "
         "AS brr WHERE brr.BuilderRegionID = 900 ",
         {"D3.R10", "R13", "R12"}},
        {"24 work table through a parameter list",
         "RetailDistroTreeSub", {"10|Dallas", "11|DALLAS ", "12|Dallas", "13|Houston", "14|Austin"}, kAny,
         "SELECT * FROM ? ; DROP TABLE ?", "", "", false, true},
        {"25 metadata only",
         "SELECT * FROM AccrualHeaders WHERE ID = 0", {}, kAny, "", "",
         "ID:3,RegionID:3,RegionTypeCode:129:1,EstimateDate:7,EWP_Average:5,TimePeriod:200:20,Description:200:50"},
        {"26 GetRSManagers UNION",
         "SELECT ManagerID, ManagerName FROM FieldTechnicalManagers WHERE ManagerTypeCode = 'R' AND Active = 'Y' UNION "
         "SELECT 0 AS ManagerID, ' ' as ManagerName FROM FieldTechnicalManagers WHERE Active = 'Y'",
         {"0| ", "1|Zed", "3|Bob"}, kAny, {}, {}, {}, true},
        {"27 INSERT …)VALUES with a quoted code",
         "INSERT INTO RebatePaymentTrans (RebateProgramID, RebateBaseValue, RebatePaymentAmt, RegionID, RebateTierID, "
         "SalesID, PaymentSubtotal, Notes, RegionTypeCode, RegionPaymentID, RebateBaseTypeID)VALUES (12, 1500.5, '30.01', "
         "900, 3, Null, 30.01, 'Tier 1', 'B', 4, 2)",
         {"41", "41|12|1500.5000|30.0100|900|3|NULL|30.0100|Tier 1|B|4|2"}, 1,
         "SELECT @@IDENTITY; SELECT * FROM RebatePaymentTrans WHERE ID = 41"},
        {"28 user stamp CAST('…' AS DATETIME)",
         "UPDATE Users SET DateLastUsed = CAST('5/6/2024 10:11:12 AM' AS DATETIME), LastVersionUsed = '1.0.3' WHERE ID = 1",
         {"1|m4t9qe|2024-05-06 10:11:12|1.0.3"}, 1, "SELECT * FROM Users"},
        {"29 bare procedure name", "DistroRetailTreePopulate", {"5|Ajax Wholesale", "3|Central Supply", "4|KPX"}},
        {"30 state list, Null first",
         "SELECT DISTINCT RetailerStoreState From RetailerRegion  WHERE RetailerRegionID in (10, 11, 12, 13, 14, 20)  "
         "ORDER BY RetailerStoreState",
         {"NULL", "OK", "TX"}},
        {"31 DISTINCT ordered by a column the list shows under an alias",
         "SELECT DISTINCT MillName AS N FROM Mill ORDER BY MillName DESC", {"North Mill", "Agent Co"}},
        {"32 the same with the table's name", "SELECT DISTINCT m.MillName AS N, m.MillID FROM Mill AS m ORDER BY m.MillName",
         {"Agent Co|2", "North Mill|1"}},

        // ---- one construct per line ---------------------------------------------------------------
        {"L2 alias without AS in quotes", "SELECT RetailerRegionDesc 'Name' FROM RetailerRegion WHERE RetailerRegionID = 13",
         {"Houston"}, kAny, "", "", "Name:200:100"},
        {"L3 aliases without AS", "SELECT sum(RetailerRegionSalesAmt) TotalVal FROM retailerregionsales s WHERE s.ProductTypeID = 2",
         {"290.5000"}, kAny, "", "", "TotalVal:6"},
        {"L5 digits run into AND", "SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionID = 12AND RetailerStoreNo = '57'", {"1"}},
        {"L6 odd spacing", "SELECT COUNT (*)FROM(SELECT RetailerRegionID FROM RetailerRegion)AS x WHERE x.RetailerRegionID IN(1,2)", {"2"}},
        {"L9 backslash and doubled apostrophe", "SELECT 'C:\\Feeds\\March.xls', 'it''s', '''M'', ''Q'''",
         {"C:\\Feeds\\March.xls|it's|'M', 'Q'"}},
        {"L10 Null as a select item", "SELECT Null AS GLAccountBusinessUnit, 5 AS CheckRequestsID", {"NULL|5"}},
        {"L11 numbers", "SELECT .01 + 1, 1250.5 * 2, -1", {"1.01|2501|-1"}},
        {"L12 leftover variable", "SELECT * FROM RetailerRegion WHERE RetailerRegionID = @RegionIDInput", {}, kAny, "",
         "Must declare the scalar variable \"@RegionIDInput\"."},
        {"E4 Null spreads through +",
         "SELECT TimePeriod + ' ' + Description AS Name, ID FROM AccrualHeaders WHERE RegionTypeCode = 'b' ORDER BY ID",
         {"Q2 2008 Second quarter|1", "NULL|2", "Q1 2007 Old|4"}},
        {"E4 + of texts and numbers decided at run time", "SELECT ? + ?, ? + ?, ? + 1", {"ab|5|3"}},
        {"E6 CAST targets", "SELECT CAST(7 AS FLOAT) / 2, CAST('abcdef' AS VARCHAR(4)), CAST('ab' AS CHAR(4)) + '|', "
                            "ISNULL(CAST(rt.Code AS VARCHAR(4)), '') FROM ReductionTypes rt WHERE rt.ID = 2",
         {"3.5|abcd|ab  ||PRM2"}},
        {"E10 aggregates over no rows are Null",
         "SELECT MAX(p.RetailerRegionPaymentID), SUM(p.RetailerRegionPaymentAmt), COUNT(*) FROM RetailerRegionPayment AS p "
         "WHERE p.RetailerRegionID = 999", {"NULL|NULL|0"}},
        {"E12 LIKE is case-blind", "SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc LIKE 'dal%'", {"3"}},
        {"E12 LIKE ignores the value's trailing blanks, not the pattern's",
         "SELECT (SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc LIKE 'DALLAS'), (SELECT COUNT(*) FROM "
         "RetailerRegion WHERE RetailerRegionDesc NOT LIKE 'dallas'), (SELECT COUNT(*) FROM RetailerRegion WHERE "
         "RetailerRegionDesc LIKE 'Dalla_'), (SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc LIKE 'Dallas %'), "
         "(SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc LIKE 'Dallas _')", {"3|5|3|1|0"}},
        {"E12 LIKE with a character class and a run-time pattern",
         "SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionDesc LIKE '[dh]%' AND RetailerRegionDesc NOT LIKE "
         "RetailerStoreState + '%' ORDER BY 1", {"10", "11", "12", "13"}},
        {"E13 NOT IN with a subquery",
         "SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionID NOT IN (SELECT RetailerRegionID FROM "
         "distributorretailerregion) AND RetailerRegionParentID = 2 ORDER BY 1", {"11", "12", "14"}},
        {"E16 IS NOT NULL in any case", "SELECT COUNT(*) FROM RetailerRegion WHERE AliasTo Is Not Null", {"1"}},
        {"E17 text constant against an int column", "SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionID = '10' AND "
                                                     "RetailerRegionParentID <> '99'", {"1"}},
        {"E17 constant comparison", "SELECT COUNT(*) FROM RetailerRegion WHERE ('ALL' = 'all' OR RetailerRegionID = 1)", {"8"}},
        {"M6 a number constant reads a text column as a number",
         "UPDATE RetailerRegion SET RetailerStoreNo = '0056' WHERE RetailerRegionID = 13", {"13|y"}, 1,
         "SELECT RetailerRegionID, CASE RetailerStoreNo WHEN 56 THEN 'y' ELSE 'n' END FROM RetailerRegion WHERE "
         "RetailerRegionID IN (12, 13, 14) AND RetailerStoreNo = 56"},
        {"M6 a text that is no number against a number constant", "SELECT 1 FROM ReductionTypes WHERE Code = 5", {}, kAny, "",
         "Conversion failed when converting the varchar value 'RBT1' to data type int."},
        {"M6 non-numeric text against an int column", "SELECT 1 FROM RetailerRegion WHERE RetailerRegionID = 'abc'", {}, kAny, "",
         "Conversion failed when converting the varchar value 'abc' to data type int."},
        {"D1 dd-mmm-yyyy against date columns",
         "SELECT RetailerRegionPaymentID FROM RetailerRegionPayment WHERE '31-Mar-2006' BETWEEN PeriodStartDate AND "
         "PeriodEndDate", {"1"}},
        {"D2 bare 0 as a date", "SELECT CAST(0 AS DATETIME), DATEADD(d, 1, 0)", {"1900-01-01 00:00:00|1900-01-02 00:00:00"}},
        {"D2 bare 0 against a date column",
         "SELECT SUM(CASE WHEN ISNULL(PeriodStartDate, 0) = 0 THEN 1 ELSE 0 END), SUM(CASE WHEN PeriodStartDate > 0 THEN 1 "
         "ELSE 0 END) FROM RetailerRegionPayment", {"4|4"}},
        {"D3 mm/dd/yyyy hh:mm:ss texts",
         "SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentDate BETWEEN '01/01/2009' AND "
         "'01/31/2009 23:59:57'", {"3"}},
        {"D3 milliseconds", "SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentDate <= '12/31/2008 23:59:59.997'",
         {"4"}},
        {"D7 DATEADD on 29 Feb, DATEPART, YEAR, MONTH",
         "SELECT DATEADD(yy, 1, '29-Feb-2008'), DATEPART(m, '02-Mar-2007'), YEAR('02-Mar-2007'), MONTH(GETDATE())",
         {"2009-02-28 00:00:00|3|2007|5"}, kAny, {}, {}, {}, false, false, true},
        {"M1 names and text compared case-blind", "SELECT ID FROM users WHERE loginid = 'M4T9QE'", {"1"}},
        {"M2 trailing blanks ignored", "SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc = 'dallas'", {"3"}},
        {"M1 <>, IN, GROUP BY and UNION without regard to case or trailing blanks",
         "SELECT (SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc <> 'DALLAS'), (SELECT COUNT(*) FROM "
         "RetailerRegion WHERE RetailerRegionDesc IN ('dallas', 'HOUSTON ')), (SELECT COUNT(*) FROM (SELECT "
         "RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID IN (10, 11, 12) GROUP BY RetailerRegionDesc) AS g), "
         "(SELECT COUNT(*) FROM (SELECT RetailerRegionDesc AS n FROM RetailerRegion WHERE RetailerRegionID = 10 UNION "
         "SELECT 'DALLAS ') AS u)", {"5|4|1|1"}},
        {"M3 NULLs come last in a descending order",
         "SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionID IN (10, 11, 12) ORDER BY AliasTo DESC, "
         "RetailerRegionID", {"11", "10", "12"}},
        {"M4 -1 into a bit is stored as 1", "UPDATE Mill SET Inactive = -1 WHERE MillID = 2", {"true|1"}, 1,
         "SELECT Inactive, CAST(Inactive AS INT) FROM Mill WHERE MillID = 2"},
        {"M4 bits compare as numbers", "SELECT COUNT(*) FROM CheckRequests WHERE StatusPrinted = -1 OR (ActionPrint = 1 AND "
                                       "StatusCancelled <> 0)", {"1"}},
        {"M8 money keeps four decimals", "SELECT CAST(1.23456 AS MONEY), CAST('0.25' AS MONEY)", {"1.2346|0.2500"}},
        {"M8 money arithmetic is exact to four decimals",
         "SELECT CAST(200 AS MONEY) - CAST(199.99 AS MONEY), CAST(0.1 AS MONEY) + CAST(0.2 AS MONEY) - CAST(0.3 AS MONEY), "
         "CAST(549755813887.9999 AS MONEY) - CAST(0.0001 AS MONEY)",
         {"0.0100|0.0000|549755813887.9998"}},
        {"M8 a stored amount less another is exact", "UPDATE RetailerRegionPayment SET RetailerRegionPaymentAmt = 200 "
         "WHERE RetailerRegionPaymentID = 1", {"0.0100"}, kAny,
         "SELECT RetailerRegionPaymentAmt - CAST(199.99 AS MONEY) FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 1"},
        {"M11 integer division", "SELECT 7 / 2, -7 / 2, 7 % 3, 7 / 2.0", {"3|-3|1|3.5"}},
        {"M11 money and float quotients are not integer ones",
         "SELECT RetailerRegionPaymentAmt / 16, 7 / CAST(2 AS MONEY), CAST(7 AS FLOAT) / 2, (SELECT SUM(RetailerRegionPaymentAmt) "
         "/ COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentID IN (5, 6)) FROM RetailerRegionPayment WHERE "
         "RetailerRegionPaymentID = 2", {"12.5000|3.5000|3.5|10.5000"}},
        {"M11 division by zero is an error", "SELECT RetailerRegionID / (Attributes & 1) FROM RetailerRegion", {}, kAny, "",
         "Divide by zero error encountered."},
        {"S1 exec with DEFAULT and named argument",
         "exec RetailDistroTreeSub @retval = '', @RetailerRegionID = 999", {}, kAny},
        {"S1 exec without arguments", "exec DistroRetailTreePopulate", {"5|Ajax Wholesale", "3|Central Supply", "4|KPX"}},
        {"M4 -1 through a parameter into a bit", "INSERT INTO Mill (MillName, Inactive) VALUES (?, ?)", {"3|true|1"}, 1,
         "SELECT MillID, Inactive, CAST(Inactive AS INT) FROM Mill WHERE MillName = 'THIRD'"},
        {"E4 + of a text column and a number or a text",
         "SELECT RetailerStoreNo + 1, RetailerStoreNo + RetailerStoreState FROM RetailerRegion WHERE RetailerRegionID = 10",
         {"57|56TX"}},
        {"S6 a per-user work table is started afresh by each call",
         "EXEC InitAllowancePayments 'JS'; UPDATE AllowPymts_JS SET Name = 'x'; EXEC InitAllowancePayments js",
         {"1|North Mill", "2|Agent Co"}, kAny, "SELECT * FROM AllowPymts_js WHERE Name <> 'X'"},
        {"E5 bit masks filled in from parameters",
         "SELECT RetailerRegionID FROM RetailerRegion WHERE (ISNULL(Attributes, 0) & ?) = ? ORDER BY 1", {"20"}},
        {"D4 the default date-time text as a parameter",
         "SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentDate BETWEEN CAST(? AS DATETIME) And "
         "CAST(? AS DATETIME)", {"3"}},
        {"S1 missing procedure", "exec NoSuchProc 1, 'x'", {}, kAny, "", "Could not find stored procedure 'NoSuchProc'."},
        {"S1 too many arguments", "exec DistroRetailTreePopulate 1", {}, kAny, "",
         "Procedure or function DistroRetailTreePopulate has too many arguments specified."},
        {"S4 multi-statement insert then identity",
         "INSERT INTO Users (LoginID) VALUES ('NEWUSER'); SELECT @@IDENTITY", {"2"}},
        {"S15 DELETE … IN (SELECT … FROM view)",
         "DELETE FROM RetailerRebatePseudoPost WHERE TopLevelParentID IN (SELECT TopLevelParentID FROM Retailers_V  WHERE "
         "RetailerRegionID = 10)", {"4"}, 3, "SELECT ID FROM RetailerRebatePseudoPost"},
        {"S15 DELETE alias FROM a join", "DELETE k FROM KPXSales AS k INNER JOIN KPXBatch AS b ON b.BatchID = k.BatchID WHERE "
                                          "b.DataSource = 'rov'", {"5"}, 1, "SELECT COUNT(*) FROM KPXSales"},
        {"S16 SELECT without FROM, user function", "SELECT dbo.udf_ProperNameFromID(10, 'R')", {"Dallas"}},
        {"S12 INSERT … SELECT of constants", "INSERT INTO CheckRequestsDetail (CheckRequestsID, Amount) SELECT 3 AS "
                                              "CheckRequestsID, '2.5' AS Amount", {"17.5000"}, 1,
         "SELECT SUM(Amount) FROM CheckRequestsDetail WHERE CheckRequestsID = 3"},
        {"S13 UPDATE self-reference",
         "UPDATE RetailerRegion SET RetailerRegionParentID = NULL WHERE RetailerRegionParentID = 2 AND "
         "RetailerRegionParentID IS NOT NULL AND RetailerRegionID = 14", {"NULL"}, 1,
         "SELECT RetailerRegionParentID FROM RetailerRegion WHERE RetailerRegionID = 14"},
        {"L1 bracketed names and reserved words", "SELECT [ID] AS 'All', [at].[Category] FROM ReductionTypes [at] WHERE "
                                                   "[at].[ID] = 1", {"1|Rebate"}, kAny, "", "", "All:3,Category:200:20"},
        {"S10 GROUP BY a bit expression", "SELECT (ISNULL(Attributes, 0) & 0x4), COUNT(*) FROM RetailerRegion GROUP BY "
                                          "(ISNULL(Attributes, 0) & 0x4) ORDER BY 1", {"0|3", "4|5"}},
        {"S11 TOP stands for the first row", "SELECT TOP 1 RetailerRegionPaymentID FROM RetailerRegionPayment ORDER BY "
                                             "RetailerRegionPaymentDate Desc", {"6"}},
        {"S11 TOP 1 before a star list", "SELECT TOP 1 * FROM (SELECT RetailerRegionPaymentID FROM RetailerRegionPayment "
                                         "WHERE RetailerRegionPaymentID < 7) AS p ORDER BY p.RetailerRegionPaymentID DESC",
         {"6"}},
        {"S14 UPDATE … FROM another table", "UPDATE Mill SET MillName = r.RetailerRegionDesc FROM RetailerRegion r WHERE "
                                            "r.RetailerRegionID = 13 AND Mill.MillID = 1", {"1|Houston", "2|Agent Co"}, 1,
         "SELECT MillID, MillName FROM Mill ORDER BY MillID"},
        {"D7 DATEDIFF", "SELECT DATEDIFF(d, '01/01/2009', '01/31/2009 23:59:57'), DATEDIFF(yy, '31-Dec-2008', '1/1/2009')",
         {"30|1"}},
        {"parameters bound by position", "SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = ?", {"Houston"}},

        // ---- values the runner binds as parameters: converted as the constants would have been ----
        {"V1 constants into typed columns",
         "INSERT INTO RetailerRegionPayment (RetailerRegionID, RetailerRegionPaymentDate, RetailerRegionPaymentAmt, "
         "PeriodStartDate, PeriodEndDate, RetailerRegionPaymentNote, TranType) VALUES ('12', '31-Dec-2009', '30.01555', "
         "40000, '12/31/2009 23:59:59', 56.50, 0x41)",
         {"12|2009-12-31 00:00:00|30.0156|2009-07-08 00:00:00|2009-12-31 23:59:59|56.50|65"}, 1,
         "SELECT RetailerRegionID, RetailerRegionPaymentDate, RetailerRegionPaymentAmt, PeriodStartDate, PeriodEndDate, "
         "RetailerRegionPaymentNote, TranType FROM RetailerRegionPayment WHERE TranType = '65'"},
        {"V2 negative numbers, -1 into a bit and doubled quotes set",
         "UPDATE Mill SET Attributes = -5, Inactive = -1, MillName = 'O''Brien''s' WHERE MillID = 2",
         {"1|North Mill|0|false", "2|O'Brien's|-5|true"}, 1,
         "SELECT MillID, MillName, Attributes, Inactive FROM Mill ORDER BY 1"},
        {"V3 constants compared with date and money columns",
         "SELECT RetailerRegionPaymentID FROM RetailerRegionPayment WHERE RetailerRegionPaymentDate = '30-Jun-2006' OR "
         "RetailerRegionPaymentAmt = '50' OR RetailerRegionPaymentDate < 38000 OR 12.0 = RetailerRegionPaymentAmt ORDER BY 1",
         {"2", "3", "4", "7", "9"}},
        {"V4 a text column compared with numbers reads the text as a number",
         "SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerStoreNo = 56.0 OR RetailerStoreNo IN (57, '0058') ORDER BY 1",
         {"10", "11", "12", "13"}},
        {"V5 BETWEEN a date text and a day count",
         "SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentDate BETWEEN '1/1/2006' AND 38990", {"3"}},
        {"V6 a bit compared with -1 and 1", "SELECT (SELECT COUNT(*) FROM CheckRequests WHERE StatusPrinted = -1), "
                                            "(SELECT COUNT(*) FROM CheckRequests WHERE StatusPrinted = 1)", {"0|1"}},
        {"V7 a text that is no date, set into a date column",
         "UPDATE RetailerRegionPayment SET PeriodEndDate = 'not a date' WHERE RetailerRegionPaymentID = 1", {}, kAny, "",
         "Conversion failed when converting date and/or time from character string."},
        {"V8 an amount beyond money compared with a money column",
         "SELECT COUNT(*) FROM RetailerRegionPayment WHERE RetailerRegionPaymentAmt = 1e20", {}, kAny, "",
         functions::kMoneyOverflow},
        {"V9 a text that is no number compared with an int column",
         "SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionID = 'ten'", {}, kAny, "",
         "Conversion failed when converting the varchar value 'ten' to data type int."},
    };
    // The reference stays valid for the whole run because the vector is static.
    return all;
}

// Values are matched to a case by the start of its id, or in one case by the whole id. They come
// back in the order of the text's '?' marks, because the runner binds them by position.
std::vector<Variant> parametersFor(const Case& c) {
    std::string id = c.id;
    // The trailing blank limits the match to the case numbered 22. Its one '?' is the
    // RetailerRegionID 12.
    if (id.rfind("22 ", 0) == 0) return {Variant(int32_t{12})};
    if (id == "parameters bound by position") return {Variant(int32_t{13})};
    // Mask and value are both 0x1000, so only rows whose Attributes have that bit set pass; the
    // case expects region 20 alone.
    if (id.rfind("E5 bit masks", 0) == 0) return {Variant(int32_t{0x1000}), Variant(int32_t{0x1000})};
    // Default date-time form: '1/31/2009 11:59:57 PM' is 23:59:57. These are the same bounds as
    // case D3 gives in mm/dd/yyyy, and both cases expect a count of 3.
    if (id.rfind("D4 the default", 0) == 0) return {Variant("1/1/2009"), Variant("1/31/2009 11:59:57 PM")};
    // The name is inserted as 'Third' and the check looks for 'THIRD', so the case also depends on
    // case-blind text comparison. The -1 for the bit must read back as true, and as 1 through
    // CAST.
    if (id.rfind("M4 -1 through a parameter", 0) == 0) return {Variant("Third"), Variant(int32_t{-1})};
    // Five values that line up with the names array in the test: an empty initial @retval, then
    // builder 0, retailer 2, distributor 0 and list option 1.
    if (id.rfind("24 ", 0) == 0) return {Variant(""), Variant(int32_t{0}), Variant(int32_t{2}), Variant(int32_t{0}), Variant(int32_t{1})};
    // Traced through the case: 'a' + 'b' joins to 'ab', 2 + 3 adds to 5, and '2' + 1 adds to 3.
    // The choice between joining and adding comes from the bound values, not from the text.
    if (id.rfind("E4 + of texts", 0) == 0)
        return {Variant("a"), Variant("b"), Variant(int32_t{2}), Variant(int32_t{3}), Variant("2")};
    // A case not listed runs with no values, so a text that still holds '?' would have nothing
    // bound to it.
    return {};
}

// GETDATE() reads a fixed clock, given back in TearDown however the case ends.
class DialectTexts : public ::testing::TestWithParam<size_t> {
protected:
    // The fixed moment 2024-05-06 10:11:12 is what case 16 expects in PrintedDate, and it is why
    // MONTH(GETDATE()) in case D7 gives 5.
    void SetUp() override { basic::Date::setClock([] { return basic::Date::fromParts(2024, 5, 6, 10, 11, 12); }); }
    void TearDown() override { basic::Date::setClock(nullptr); }
};

TEST_P(DialectTexts, ReturnWhatTheServerReturns) {
    // Registration comes before the Database is built. After the first test it does nothing.
    registerFixtureObjects();
    const Case& c = cases()[GetParam()];
    SCOPED_TRACE(c.id);
    if (c.testClock && testsupport::OnPostgres()) GTEST_SKIP() << "the server's GETDATE() reads the server's clock";
    // A fresh Database per case, so changes one case makes, such as S4's new user or S13's cleared
    // parent, never reach another case's expected rows.
    Database db;
    // Parameters are bound here just as on the normal path. Only basic::Error is caught; any other
    // exception leaves the test uncaught and fails it.
    if (!c.error.empty()) {
        try {
            db.run(c.sql, parametersFor(c));
            // Reached only when the run returned normally, which is a failure for an error case.
            ADD_FAILURE() << "no error raised";
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.description(), c.error);
        }
        return;
    }
    // Filled by one of the two branches below; it is never read empty.
    ado::Outcome o;
    // A copy, because the procedure branch rewrites its '?' marks with the work table's name.
    std::string check = c.check;
    // Values are bound to the names by position, so parametersFor must give no more than the five
    // names listed here, with @retval first.
    if (c.storedProcedure) {
        // The parameter list as the program builds it: "@retval" first, then the inputs.
        ado::Statement call;
        call.text = c.sql;
        call.type = ado::adCmdStoredProc;
        const char* names[] = {"@retval", "@BuilderRegionID", "@RetailerRegionID", "@DistributorRegionID", "@List_Options"};
        auto values = parametersFor(c);
        for (size_t i = 0; i < values.size(); ++i) {
            ado::ParameterValue p;
            p.name = names[i];
            // The first parameter is the 20-character output @retval; every later one is a 4-byte
            // integer input, matching the registered declaration.
            p.type = i == 0 ? ado::adVarChar : ado::adInteger;
            p.size = i == 0 ? 20 : 4;
            p.direction = i == 0 ? ado::adParamOutput : ado::adParamInput;
            p.value = values[i];
            call.parameters.push_back(p);
        }
        // call is passed by reference, and the runner's write of the table name into
        // call.parameters[0] is what the next line reads.
        o = db.run(call);
        std::string table = dialect_test::render(call.parameters[0].value);
        // Every '?' in check becomes the table name, so case 24's 'SELECT * FROM ? ; DROP TABLE ?'
        // reads the work table and then drops it.
        for (size_t at; (at = check.find('?')) != std::string::npos;) check.replace(at, 1, table);
    } else {
        o = db.run(c.sql, parametersFor(c));
    }
    // The count is the one reported by sql itself, never by check. Case 9's DELETE must report 3
    // even though its check lists the rows that are left.
    if (c.affected != kAny) {
        EXPECT_EQ(o.rowsAffected, c.affected);
    }
    // Columns likewise describe sql's first result, even when the rows come from check.
    if (!c.columns.empty()) {
        EXPECT_EQ(describeColumns(o), c.columns);
    }
    // check runs with no parameters on the same session after sql, so it sees what sql changed.
    // When check is empty, the rows are sql's own.
    std::vector<std::string> rows = check.empty() ? dialect_test::renderRows(o) : dialect_test::renderRows(db.run(check));
    std::vector<std::string> expected = c.rows;
    // Sorting is plain string order over the rendered rows, e.g. case 26's '0| ' comes before
    // '1|Zed'.
    if (c.anyOrder) {
        std::sort(rows.begin(), rows.end());
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(rows, expected);
}

// One test per table entry. Each name is made from the case id with every character that is not a
// letter or digit turned into '_', so 'L2 alias without AS in quotes' becomes
// 'L2_alias_without_AS_in_quotes'. googletest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(Cases, DialectTexts, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string n = cases()[info.param].id;
                             std::string r;
                             // The cast to unsigned char keeps isalnum defined for bytes above
                             // 127.
                             for (char ch : n) r += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return r;
                         });

// ---- literals lifted out of the texts ---------------------------------------------------------

// Texts for the lifting beside the table's: every place a literal is lifted, with the
// conversions it can get there, and places where it must not be.
const std::vector<std::string>& liftingTexts() {
    // Each text puts literals where lifting must choose a conversion: text and hex into number
    // columns, negatives through a unary minus, day counts and date texts into date columns,
    // several VALUES rows, BETWEEN and NOT IN lists, CASE, correlated subqueries, derived-table
    // columns, a view, TOP, LIKE, ORDER BY ordinals, CONVERT styles, CAST lengths, user '?'
    // parameters, digits run into 'Order By', and an exec.
    static const std::vector<std::string> texts = {
        "INSERT INTO Mill (MillName, Attributes, Inactive) VALUES ('x', '7', 2)",
        "INSERT INTO Mill (MillName, Attributes, Inactive) VALUES (12.5, 0x10, 'true')",
        "INSERT INTO RetailerRegionPayment (RetailerRegionPaymentAmt, PeriodStartDate, RetailerRegionPaymentNote) VALUES "
        "(-.5, '2009-12-31', -7), (0x10, 1.5, 'x'), (12, -.25, 0x1F)",
        "INSERT INTO RetailerRegionPayment VALUES (50, 10, 38000.75, '1e2', '3/1/2007 1:02:03 PM', '1-Jan-2009', 'n', 'P')",
        "UPDATE RetailerRegionPayment SET RetailerRegionPaymentAmt = 1.23456, PeriodEndDate = -2 WHERE "
        "RetailerRegionPaymentID = '3' AND TranType <> 'x' AND 5 < RetailerRegionID",
        "UPDATE rrp SET RetailerRegionPaymentNote = 'from', RetailerRegionPaymentAmt = '9.99' FROM RetailerRegionPayment AS "
        "rrp INNER JOIN RetailerRegion AS r ON r.RetailerRegionID = rrp.RetailerRegionID WHERE r.RetailerStoreNo = 56",
        "DELETE FROM Mill WHERE MillID IN (1, '2', 0x3) AND MillName NOT IN ('a', 5) AND Inactive = -1",
        "SELECT * FROM RetailerRegionPayment WHERE RetailerRegionPaymentDate NOT BETWEEN '1/1/2006' AND 39000.5 AND "
        "RetailerRegionPaymentAmt BETWEEN '10' AND 1e3 AND RetailerRegionPaymentNote BETWEEN 1 AND 'z'",
        "SELECT CASE WHEN RetailerStoreNo = 56 THEN 'a' WHEN RetailerStoreState = 'tx' THEN 'b' END, CASE RetailerStoreNo "
        "WHEN 56 THEN 1 ELSE 0 END FROM RetailerRegion WHERE (SELECT COUNT(*) FROM RetailerRegionPayment p WHERE "
        "p.RetailerRegionID = RetailerRegion.RetailerRegionID AND p.RetailerRegionPaymentAmt > '10') > 1",
        "SELECT a.x FROM (SELECT RetailerRegionPaymentAmt AS x, RetailerRegionPaymentDate AS d FROM RetailerRegionPayment) "
        "AS a WHERE a.x = '12' AND a.d >= '31-Dec-2005' AND a.x <> 0x0C",
        "SELECT RetailerRegionID FROM Retailers_V WHERE RetailerRegionID = '10' OR TopLevelParentID = 1",
        "SELECT TOP 2 RetailerRegionID, RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionDesc LIKE 'D_llas' AND "
        "RetailerRegionID / 2 > 3 ORDER BY 2 DESC, 1",
        "SELECT CONVERT(VARCHAR(10), PeriodEndDate, 103), CAST(RetailerRegionPaymentAmt AS VARCHAR(3)), DATEADD('m', 1, "
        "'1/31/2009'), 'a' + 'b', 1 + '2', RetailerRegionPaymentNote + 'x' FROM RetailerRegionPayment WHERE 'a' = 'A' AND "
        "RetailerRegionPaymentAmt = 12 + 0 AND RetailerRegionPaymentAmt = - -12",
        "SELECT COUNT(*) FROM CheckRequests WHERE StatusPrinted = -1 OR ActionPrint <> 'false' OR StatusCancelled = 2.5 "
        "OR PrintedDate = 0 OR PrintedUserName = 0x41",
        "SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionParentID = ? AND RetailerRegionID <> 11 AND "
        "RetailerStoreState = ? AND AliasTo IS NULL",
        "SELECT ISNULL(RetailerStoreNo, 0), COALESCE(AliasTo, '1') FROM RetailerRegion WHERE RetailerRegionID = 10Order By 1",
        "exec KPXSalesAddRow '02-Mar-2007',-12,'X',Null,'I',-1250.5,0x1,40217,'S','C','IL','1043',57",
    };
    return texts;
}

// Every text of the table and those above, written once with its literals as they stand and
// once with them lifted: with each lifted literal's value written back where its '?' stands,
// the two are the same statement, with the same parameters, columns and errors.
TEST(DialectLifting, ALiftedLiteralIsWrittenAsTheTextWouldHaveWrittenIt) {
    // Both writes use the same catalog and the SQLite spelling, so any difference in their output
    // comes from lifting alone.
    registerFixtureObjects();
    Database db;
    // The catalog is built on this session's fixture database, so the schema it sees is the one
    // the table's cases run against.
    auto catalog = dialect::SqliteCatalog(db.session());
    const dialect::SqliteSpelling spelling;
    std::vector<std::string> texts = liftingTexts();
    // Parameter-list cases are left out: their sql is a bare procedure name, not a text to parse.
    for (const Case& c : cases())
        if (!c.storedProcedure) texts.push_back(c.sql);
    // Summed across all texts and checked only at the end.
    size_t lifted = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // The same text is parsed twice: once with literals kept in place, and once with them
        // lifted. ScanLiterals numbers the text's literal tokens, and each batch.lifted entry's
        // literal field indexes into that numbering.
        const dialect::Batch plain = dialect::Parse(text);
        const dialect::Batch batch = dialect::Parse(text, true);
        const dialect::Skeleton skeleton = dialect::ScanLiterals(text);
        // Lifting may change what a statement holds but not how many statements a batch has. The
        // loop below pairs statements by index, so a mismatch stops this text at once.
        ASSERT_EQ(batch.statements.size(), plain.statements.size());
        lifted += batch.lifted.size();
        // One flag per scanned literal. An entry marked negative has its sign put back below by
        // prefixing '-', so a '-.5' in the text is written again as '-.5'.
        std::vector<bool> negative(skeleton.literals.size(), false);
        for (const auto& l : batch.lifted) negative[static_cast<size_t>(l.literal)] = l.negative;
        for (size_t i = 0; i < plain.statements.size(); ++i) {
            // Exec statements are left out of the comparison, though their lifted literals still
            // count toward the total.
            if (plain.statements[i].kind == dialect::Statement::Kind::Exec) continue;
            std::string plainError, liftedError;
            dialect::NativeStatement a, b;
            // A failure while writing is kept as its description rather than ending the test. A
            // text the writer rejects is then checked to fail the same way once lifted.
            try {
                a = dialect::WriteStatement(plain.statements[i], *catalog, spelling);
            } catch (const basic::Error& e) {
                plainError = e.description();
            }
            std::string written;
            std::vector<dialect::ParameterSource> others;
            try {
                b = dialect::WriteStatement(batch.statements[i], *catalog, spelling);
                // next walks b.parameters in step with the '?' marks met in b.sql.
                size_t next = 0;
                char quote = 0;
                // Quote tracking stops a '?' inside a string or a quoted name from being taken as
                // a placeholder. A doubled quote, as in 'it''s', closes the quote and at once
                // reopens it, so what follows still counts as quoted.
                for (char ch : b.sql) {
                    if (quote) {
                        if (ch == quote) quote = 0;
                    } else if (ch == '\'' || ch == '"') {
                        quote = ch;
                    } else if (ch == '?') {
                        // Every placeholder needs a parameter; at() throws std::out_of_range
                        // instead of reading past the list.
                        const dialect::ParameterSource& p = b.parameters.at(next++);
                        // A lifted literal is written back in place of its '?' with the
                        // conversions the writer chose for that position. The result must then
                        // read exactly as the plain writer spelled the literal, e.g. '7' going
                        // into an integer column.
                        if (p.kind == dialect::ParameterSource::Kind::Literal) {
                            const auto& token = skeleton.literals.at(static_cast<size_t>(p.index));
                            std::string value = dialect::LiteralText(text, token);
                            if (negative[static_cast<size_t>(p.index)]) value = "-" + value;
                            // The token kind decides how LiteralSql spells the value: as quoted
                            // text, as hex, or otherwise as a number.
                            auto kind = token.kind == dialect::TokenKind::String ? dialect::Expr::Kind::String
                                        : token.kind == dialect::TokenKind::Hex ? dialect::Expr::Kind::Hex
                                                                                  : dialect::Expr::Kind::Number;
                            written += dialect::LiteralSql(kind, value, p.conversions);
                            continue;
                        }
                        // Any other source, such as a user's '?' parameter, keeps its '?' in the
                        // text. It is collected to be matched against the plain statement's
                        // parameters.
                        others.push_back(p);
                    }
                    written += ch;
                }
            } catch (const basic::Error& e) {
                liftedError = e.description();
            }
            // Both writes must agree on failing: either neither throws, or both throw with the
            // same description.
            EXPECT_EQ(liftedError, plainError);
            if (!plainError.empty() || !liftedError.empty()) continue;
            // With every lifted value written back, the two texts must match character for
            // character.
            EXPECT_EQ(written, a.sql);
            // The parameters left after lifted ones are written back must be the plain statement's
            // own, with the same kind and index in the same order.
            ASSERT_EQ(others.size(), a.parameters.size());
            for (size_t k = 0; k < others.size(); ++k) {
                EXPECT_EQ(others[k].kind, a.parameters[k].kind);
                EXPECT_EQ(others[k].index, a.parameters[k].index);
            }
            // Lifting must not change whether rows come back, or the name, type and base column of
            // any result column.
            EXPECT_EQ(b.returnsRows, a.returnsRows);
            ASSERT_EQ(b.columns.size(), a.columns.size());
            for (size_t k = 0; k < a.columns.size(); ++k) {
                EXPECT_EQ(b.columns[k].name, a.columns[k].name);
                EXPECT_EQ(b.columns[k].type, a.columns[k].type);
                EXPECT_EQ(b.columns[k].baseColumn, a.columns[k].baseColumn);
            }
        }
    }
    // Without this floor, a parser that lifted nothing would pass every comparison above, since an
    // unchanged text compares equal to itself.
    EXPECT_GT(lifted, 100u);   // the texts do lift literals
}

// A feed import searches a ship-to by name and city for row after row: every text a
// sound-alike test is given is lifted, so that one prepared statement serves all its searches.
TEST(DialectLifting, SoundAlikeTestsTakeTheirTextsAsValues) {
    // Parse only: no database is opened, since the test looks only at which literals get lifted.
    for (const std::string& text :
         {std::string("SELECT st.KPXShipToID, Difference(st.RetailerName, 'Timbers Edge') as RetailDiff FROM KPXShipTo AS st "
                      "WHERE difference(st.RetailerName, 'Timbers Edge') >= 3 AND Difference(st.StoreLocation, "
                      "'Springfield') >= 3 AND (st.State = 'IL' or st.State Is Null)"),
          std::string("SELECT RetailerRegionID FROM RetailerRegion WHERE soundex(RetailerRegionDesc) = soundex('Dallas')")}) {
        SCOPED_TRACE(text);
        const dialect::Skeleton skeleton = dialect::ScanLiterals(text);
        std::vector<bool> lifted(skeleton.literals.size(), false);
        // at() throws if a lifted entry points outside the scanned literals.
        for (const auto& l : dialect::Parse(text, true).lifted) lifted.at(static_cast<size_t>(l.literal)) = true;
        for (size_t i = 0; i < skeleton.literals.size(); ++i) {
            // Only string literals must be lifted; number literals such as the 3 in '>= 3' may
            // stay in the text.
            if (skeleton.literals[i].kind == dialect::TokenKind::String) {
                EXPECT_TRUE(lifted[i]) << dialect::LiteralText(text, skeleton.literals[i]);
            }
        }
    }
}

// Texts of one skeleton run one after another on one database: each runs with its own
// values, whether they were lifted (bound) or kept (TOP, ORDER BY, LIKE patterns, styles,
// lengths are part of what is shared).
TEST(DialectLifting, EachTextRunsWithItsOwnValues) {
    // Registration is needed for the EXEC PaymentVarianceReport steps at the end.
    registerFixtureObjects();
    Database db;
    // params defaults to empty, so steps without a '?' give only text and rows.
    struct Step {
        std::string sql;
        std::vector<std::string> rows;
        std::vector<Variant> params = {};
    };
    // The TOP steps share this text and differ only in the TOP count, the parent id and the ORDER
    // BY list, and each must take effect on its own run. Under parent 2, TOP 2 ordered by '2 DESC,
    // 1' gives Houston before Dallas, while TOP 1 ordered by 1 gives Dallas alone.
    const std::string top = "RetailerRegionID, RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionParentID = ";
    // Steps that share a skeleton sit together and change only their values. Ids 10, 13, -13 and
    // 10 again must give Dallas, Houston, nothing and Dallas, so any value kept over from an
    // earlier run would show. The CONVERT steps differ in style (101 against 103), and the CAST
    // steps in length (3 against 5).
    const Step steps[] = {
        {"SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = 10", {"Dallas"}},
        {"SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = 13", {"Houston"}},
        {"SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = -13", {}},
        {"SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = 10", {"Dallas"}},
        {"SELECT TOP 1 " + top + "2 ORDER BY 1", {"10|Dallas"}},
        {"SELECT TOP 2 " + top + "2 ORDER BY 1", {"10|Dallas", "11|DALLAS "}},
        {"SELECT TOP 2 " + top + "2 ORDER BY 2 DESC, 1", {"13|Houston", "10|Dallas"}},
        {"SELECT TOP 2 " + top + "1 ORDER BY 2 DESC, 1", {"2|Acme North"}},
        {"SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc LIKE 'dal%'", {"3"}},
        {"SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc LIKE 'Dallas _'", {"0"}},
        {"SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc LIKE 'hou%'", {"1"}},
        {"SELECT CONVERT(VARCHAR, PeriodEndDate, 101) FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 1", {"03/31/2006"}},
        {"SELECT CONVERT(VARCHAR, PeriodEndDate, 103) FROM RetailerRegionPayment WHERE RetailerRegionPaymentID = 2", {"30/06/2006"}},
        {"SELECT CAST(RetailerRegionDesc AS VARCHAR(3)) FROM RetailerRegion WHERE RetailerRegionID = 13", {"Hou"}},
        {"SELECT CAST(RetailerRegionDesc AS VARCHAR(5)) FROM RetailerRegion WHERE RetailerRegionID = 10", {"Dalla"}},
        {"SELECT COUNT(*) FROM RetailerRegionPayment WHERE PeriodEndDate = '31-Mar-2006'", {"1"}},
        {"SELECT COUNT(*) FROM RetailerRegionPayment WHERE PeriodEndDate = '30-Jun-2006'", {"2"}},
        {"SELECT COUNT(*) FROM RetailerRegionPayment WHERE PeriodEndDate = 38896", {"2"}},
        {"SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionParentID = ? AND RetailerStoreNo = 57", {"Dallas"},
         {Variant(int32_t{2})}},
        {"SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionParentID = ? AND RetailerStoreNo = 56", {},
         {Variant(int32_t{1})}},
        {"SELECT COUNT(*) FROM RetailerRegion WHERE DIFFERENCE(RetailerRegionDesc, 'Dallas') = 4", {"3"}},
        {"SELECT COUNT(*) FROM RetailerRegion WHERE DIFFERENCE(RetailerRegionDesc, 'Huston') = 4", {"1"}},
        {"SELECT SOUNDEX('Dallas'), DIFFERENCE('Dallas', 'Austin')", {"D420|1"}},
        {"SELECT SOUNDEX('Houston'), DIFFERENCE('Houston', 'Huston')", {"H235|4"}},
        {"INSERT INTO Mill (MillName, Attributes) VALUES ('First', -1)", {}},
        {"INSERT INTO Mill (MillName, Attributes) VALUES ('Second', 0x10)", {}},
        {"SELECT DISTINCT MillName, Attributes FROM Mill WHERE MillID > 2 ORDER BY 1", {"First|-1", "Second|16"}},
        {"EXEC PaymentVarianceReport B, '01/01/2009', '01/31/2009 23:59:57'", {"B|5|10.0000", "B|7|12.0000", "B|9|12.0000"}},
        {"EXEC PaymentVarianceReport R, '01/01/2009', '01/31/2009 23:59:58'",
         {"R|5|10.0000", "R|6|11.0000", "R|7|12.0000", "R|9|12.0000"}},
        {"EXEC PaymentVarianceReport 'x', '01/01/2009', '01/01/2009'", {"x|7|12.0000", "x|9|12.0000"}},
    };
    // The whole list runs twice on one session, so every text is also run again after it has run
    // before. The second round inserts First and Second again, and DISTINCT collapses the
    // duplicates, so that step's expected rows hold in both rounds.
    for (int round = 0; round < 2; ++round)
        for (const Step& step : steps) {
            SCOPED_TRACE(step.sql);
            auto o = db.run(step.sql, step.params);
            // INSERT steps run only for their effect on Mill; their outcome is not compared.
            if (step.sql.rfind("INSERT", 0) == 0) continue;
            EXPECT_EQ(dialect_test::renderRows(o), step.rows);
        }
}

// Text 24: a work-table procedure called with a parameter list hands back its table's name
// in "@retval"; the caller reads the table with SQL text and drops it.
TEST(DialectWorkTable, RoundTripThroughRetval) {
    // Builds the same five-parameter list as the table-driven path, with an empty initial @retval
    // and retailer 2.
    registerFixtureObjects();
    Database db;
    ado::Statement call;
    call.text = "RetailDistroTreeSub";
    call.type = ado::adCmdStoredProc;
    auto param = [](std::string name, ado::DataType type, int32_t size, ado::ParameterDirection dir, Variant v) {
        ado::ParameterValue p;
        p.name = std::move(name); p.type = type; p.size = size; p.direction = dir; p.value = std::move(v);
        return p;
    };
    call.parameters = {param("@retval", ado::adVarChar, 20, ado::adParamOutput, Variant("")),
                       param("@BuilderRegionID", ado::adInteger, 4, ado::adParamInput, Variant(int32_t{0})),
                       param("@RetailerRegionID", ado::adInteger, 4, ado::adParamInput, Variant(int32_t{2})),
                       param("@DistributorRegionID", ado::adInteger, 4, ado::adParamInput, Variant(int32_t{0})),
                       param("@List_Options", ado::adInteger, 4, ado::adParamInput, Variant(int32_t{1}))};
    // The runner writes the work table's name into call's own output parameter.
    db.run(call);
    std::string table = dialect_test::render(call.parameters[0].value);
    ASSERT_FALSE(table.empty());
    // The name has to fit the 20 characters declared for @retval.
    EXPECT_LE(table.size(), 20u);
    auto rows = dialect_test::renderRows(db.run("SELECT * FROM " + table + " "));
    EXPECT_EQ(rows, (std::vector<std::string>{"10|Dallas", "11|DALLAS ", "12|Dallas", "13|Houston", "14|Austin"}));
    // A second call gets a table of its own.
    ado::Statement again = call;
    db.run(again);
    EXPECT_NE(dialect_test::render(again.parameters[0].value), table);
    db.run("DROP TABLE " + table);
    // After the drop, reading through the old name raises basic::Error.
    EXPECT_THROW(db.run("SELECT * FROM " + table), basic::Error);
}

// Work tables are real tables: another connection to the same database reads and drops them.
TEST(DialectWorkTable, AnotherConnectionReadsAndDropsIt) {
    // Only @retval and @RetailerRegionID are passed, so the procedure's defaults fill the other
    // three inputs. Region 1's only child is region 2.
    registerFixtureObjects();
    Database db;
    ado::Statement call;
    call.text = "RetailDistroTreeSub";
    call.type = ado::adCmdStoredProc;
    ado::ParameterValue retval, region;
    retval.name = "@retval"; retval.type = ado::adVarChar; retval.size = 20; retval.direction = ado::adParamOutput;
    region.name = "@RetailerRegionID"; region.type = ado::adInteger; region.value = Variant(int32_t{1});
    call.parameters = {retval, region};
    db.run(call);
    std::string table = dialect_test::render(call.parameters[0].value);
    ASSERT_FALSE(table.empty());
    EXPECT_LE(table.size(), 20u);

    // A second session on the same connection string, with its own runner below. What it reads
    // cannot come from db's session.
    auto other = ado::findProvider(db.connectionString())->open(db.connectionString());
    dialect::Runner runner;
    ado::Statement read;
    read.text = "SELECT * FROM " + table + " WHERE name = 'ACME NORTH '";   // its text columns compare case-blind
    EXPECT_EQ(dialect_test::renderRows(runner.run(*other, read)), (std::vector<std::string>{"2|Acme North"}));
    ado::Statement drop;
    drop.text = "DROP TABLE " + table;
    // The drop made through the other session must be visible to db's session straight away.
    runner.run(*other, drop);
    EXPECT_THROW(db.run("SELECT * FROM " + table), basic::Error);
}

// A failing procedure leaves nothing behind: its statements run in one transaction.
TEST(DialectProcedures, FailureRollsBackTheCall) {
    registerFixtureObjects();
    // Registered here rather than in registerFixtureObjects, with one input @Login and no default.
    procedures::Register({"AddTwoUsersThenFail", {{"@Login", ado::adVarChar, 20}}, [](procedures::Call& c) {
                              c.execute("INSERT INTO Users (LoginID) VALUES (?)", {c["@Login"]});
                              c.execute("INSERT INTO Users (LoginID) VALUES ('second')");
                              // The third step fails on a missing table after two inserts have
                              // run.
                              c.execute("SELECT * FROM NoSuchTable");
                          }});
    Database db;
    EXPECT_THROW(db.run("exec AddTwoUsersThenFail 'first'"), basic::Error);
    // The fixture's Users table starts with one row, so a count of 1 means both inserts were
    // undone.
    EXPECT_EQ(dialect_test::renderRows(db.run("SELECT COUNT(*) FROM Users")), (std::vector<std::string>{"1"}));
    EXPECT_THROW(db.run("exec AddTwoUsersThenFail"), basic::Error);   // @Login not supplied
}

// The same text on a second database with another schema is translated afresh.
TEST(DialectCache, TranslationFollowsTheDatabase) {
    // Two fresh databases from the same fixture. In b only, RetailerRegion is replaced by a table
    // whose description column is a DATETIME.
    Database a, b;
    // The schema change goes through executeNative, not the dialect runner, and nativeFixture
    // adapts the DDL when the run is on Postgres.
    b.session().executeNative(nativeFixture("DROP VIEW Retailers_V; DROP TABLE RetailerRegion; "
                              "CREATE TABLE RetailerRegion (RetailerRegionID INTEGER PRIMARY KEY, RetailerRegionDesc DATETIME)"));
    b.session().executeNative("INSERT INTO RetailerRegion VALUES (1, '2007-03-02 00:00:00.000')");
    const std::string text = "SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = 1";
    // Run on a first, the text must still read the original text column.
    EXPECT_EQ(dialect_test::renderRows(a.run(text)), (std::vector<std::string>{"Acme Lumber"}));
    auto o = b.run(text);
    ASSERT_EQ(o.results.size(), 1u);
    // On b the same text reports a date column, so what was written for a was not reused for b.
    EXPECT_EQ(o.results[0].columns[0].type, ado::adDate);
    // The date text compares as a date against the new column and matches its one row.
    EXPECT_EQ(dialect_test::renderRows(b.run("SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc = '02-Mar-2007'")),
              (std::vector<std::string>{"1"}));
}

// A table changed by another connection under a session that already ran a text on it: the
// next run of the text is written for the table as it is now, before anything runs.
TEST(DialectCache, ATableChangedByAnotherConnectionIsWrittenForAgain) {
    Database db;
    const std::string read = "SELECT RetailerRegionDesc FROM RetailerRegion WHERE RetailerRegionID = 1";
    const std::string count = "SELECT COUNT(*) FROM RetailerRegion WHERE RetailerRegionDesc = '02-Mar-2007'";
    // The first run is written against the text column: the type is adVarChar and the date text
    // matches no row.
    auto before = db.run(read);
    ASSERT_EQ(before.results.size(), 1u);
    EXPECT_EQ(before.results[0].columns[0].type, ado::adVarChar);
    EXPECT_EQ(dialect_test::renderRows(db.run(count)), (std::vector<std::string>{"0"}));

    // The change comes only from this separate session; db itself runs nothing that alters the
    // table.
    auto other = ado::findProvider(db.connectionString())->open(db.connectionString());
    other->executeNative(nativeFixture("DROP VIEW Retailers_V; DROP TABLE RetailerRegion; "
                         "CREATE TABLE RetailerRegion (RetailerRegionID INTEGER PRIMARY KEY, RetailerRegionDesc DATETIME)"));
    other->executeNative("INSERT INTO RetailerRegion VALUES (1, '2007-03-02 00:00:00.000')");

    // The same text now returns the stored date, so it was written again for the DATETIME column
    // instead of being reused from before the change.
    auto after = db.run(read);
    ASSERT_EQ(after.results.size(), 1u);
    EXPECT_EQ(after.results[0].columns[0].type, ado::adDate);
    EXPECT_EQ(dialect_test::renderRows(after), (std::vector<std::string>{"2007-03-02 00:00:00"}));
    EXPECT_EQ(dialect_test::renderRows(db.run(count)), (std::vector<std::string>{"1"}));
}

// Through the ADO-shaped layer: a grid recordset over an aliased, joined query writes an
// edited cell back to its table, and an INSERT's identity comes back on the same connection.
TEST(DialectThroughAdo, GridEditsWriteBackToTheBaseTable) {
    // Goes through Connection and Recordset instead of the runner, over the same fresh database.
    registerFixtureObjects();
    Database db;
    auto conn = std::make_shared<ado::Connection>();
    conn->Open(db.connectionString());
    auto rs = std::make_shared<ado::Recordset>();
    // The text keeps '10Order By' with no blank, as case 1 does. Its columns are named by the
    // quoted aliases that the edits below use.
    rs->Open("SELECT rrp.RetailerRegionPaymentDate as 'Payment Date', rrp.RetailerRegionPaymentAmt as 'Gross Amount', "
             "rrp.RetailerRegionPaymentID, rrp.RetailerRegionPaymentNote as Note From RetailerRegionPayment AS rrp "
             "INNER JOIN Retailers_V AS r ON r.RetailerRegionID = rrp.RetailerRegionID Where rrp.RetailerRegionID = 10"
             "Order By rrp.RetailerRegionPaymentDate Desc",
             conn, ado::adOpenDynamic, ado::adLockOptimistic);
    // Ordered by payment date descending, the first row is payment 2 of 2006-06-30, the row the
    // check below reads back.
    ASSERT_FALSE(rs->isEOF());
    EXPECT_EQ(dialect_test::render(rs->Fields("Payment Date").Value()), "2006-06-30 00:00:00");
    // Currency raw values are ten-thousandths: 2505000 is 250.5000, as the check expects.
    rs->Fields("Gross Amount").setValue(Variant(basic::Currency::fromRaw(2505000)));
    rs->Fields("Note").setValue(Variant("edited"));
    // Update writes both edited cells back to RetailerRegionPayment through the aliases 'Gross
    // Amount' and Note.
    rs->Update();
    EXPECT_EQ(dialect_test::renderRows(db.run("SELECT RetailerRegionPaymentAmt, RetailerRegionPaymentNote FROM "
                                              "RetailerRegionPayment WHERE RetailerRegionPaymentID = 2")),
              (std::vector<std::string>{"250.5000|edited"}));

    long affected = 0;
    // The procedure's count is overwritten by the INSERT's; only the INSERT's 1 is checked.
    conn->Execute("exec DistroRetailTreePopulate", &affected);
    conn->Execute("INSERT INTO Users (LoginID) VALUES ('viaado')", &affected);
    EXPECT_EQ(affected, 1);
    // @@IDENTITY is read on the same connection that ran the INSERT. Users starts with ID 1, so
    // the new row's is 2.
    auto id = conn->Execute("SELECT @@IDENTITY");
    // Fields is given the ordinal 0 as a Variant to take the first column.
    EXPECT_EQ(dialect_test::render(id->Fields(Variant(int32_t{0})).Value()), "2");
}

}  // namespace
