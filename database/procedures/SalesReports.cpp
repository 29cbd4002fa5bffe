// Procedures of the sales and margin reports: the retailer sales rows (detail, monthly summary
// and KPX forms), the executive monthly sales work table, the builder sales rows and the
// margin analysis master table. Sales rows carrying attribute bit 0x1000 or 0x4000 never count.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"
#include "database/procedures/RegionTrees.h"
#include "platform/basic/Date.h"
#include "platform/basic/Strings.h"

#include <algorithm>

namespace procedures {

namespace {

constexpr const char* kCountedSales = "(ISNULL(s.Attributes, 0) & 0x5000) = 0";
// The distributor whose sales the KPX-only forms keep.
constexpr int32_t kKPXDistributor = 4;

int32_t whole(const basic::Variant& value) { return value.isNull() || value.isEmpty() ? 0 : basic::CLng(value); }

// The sales rows of the retailer sales report. Positional values: retailer region (0 all; its
// whole tree), distributor (0 all), start, end, KPX only (-1), summary (-1: one row per region,
// distributor, product and month, dated the month's first day), sort (0 and 4 by region name,
// 1 by state first, -1 by product first, so that each block's rows come together).
void retailerSalesSummaryReport(Call& call) {
    const int32_t region = whole(call["@RetailerRegionID"]);
    int32_t distributor = whole(call["@DistributorRegionID"]);
    const bool kpxOnly = whole(call["@KPXOnly"]) != 0;
    const bool summary = whole(call["@Summary"]) != 0;
    const int32_t sort = whole(call["@SortIndex"]);
    if (kpxOnly) distributor = kKPXDistributor;

    std::string where = std::string(kCountedSales) + " AND s.RetailerRegionSalesDate BETWEEN ? AND ?";
    if (region != 0) {
        const std::string tree = regions::RetailerSubtreeList(call, region);
        where += " AND dr.RetailerRegionID IN (" + (tree.empty() ? std::string("0") : tree) + ")";
    }
    if (distributor != 0) where += " AND dr.DistributorRegionID = " + std::to_string(distributor);

    std::string order;
    switch (sort) {
    case 1: order = "r.RetailerStoreState, r.RetailerRegionDesc, dr.RetailerRegionID, p.ProductDesc, s.ProductTypeID"; break;
    case -1: order = "p.ProductDesc, s.ProductTypeID, r.RetailerRegionDesc, dr.RetailerRegionID"; break;
    default: order = "r.RetailerRegionDesc, dr.RetailerRegionID, p.ProductDesc, s.ProductTypeID"; break;
    }
    // The top-level retailer of each row: its tree's root, found by the walk up in Retailers_V.
    const std::string from =
        " FROM RetailerRegionSales AS s INNER JOIN DistributorRetailerRegion AS dr ON dr.DistroRetailID = s.DistroRetailID"
        " INNER JOIN RetailerRegion AS r ON r.RetailerRegionID = dr.RetailerRegionID"
        " LEFT JOIN (SELECT RetailerRegionID, TopLevelRetailerRegionDesc FROM Retailers_V) AS v"
        " ON v.RetailerRegionID = dr.RetailerRegionID"
        " LEFT JOIN DistributorRegion AS d ON d.DistributorRegionID = dr.DistributorRegionID"
        " LEFT JOIN Product AS p ON p.ProductTypeID = s.ProductTypeID WHERE " + where;
    const std::vector<basic::Variant> period{call["@StartDate"], call["@EndDate"]};
    if (!summary) {
        call.returnRows("SELECT v.TopLevelRetailerRegionDesc AS RetailerParentName, dr.RetailerRegionID, s.ProductTypeID, "
                        "p.ProductDesc, r.RetailerRegionDesc, r.RetailerStoreNo, r.RetailerStoreState, "
                        "d.DistributorRegionName, s.RetailerRegionSalesDate, s.RetailerRegionSalesAmt" + from +
                            " ORDER BY " + order + ", s.RetailerRegionSalesDate, s.RetailerRegionSalesID",
                        period);
        return;
    }
    // One row per region, distributor, product and month; the month's first day is its date.
    ado::Outcome out = call.execute(
        "SELECT MAX(v.TopLevelRetailerRegionDesc) AS RetailerParentName, dr.RetailerRegionID, s.ProductTypeID, "
        "MAX(p.ProductDesc) AS ProductDesc, MAX(r.RetailerRegionDesc) AS RetailerRegionDesc, "
        "MAX(r.RetailerStoreNo) AS RetailerStoreNo, MAX(r.RetailerStoreState) AS RetailerStoreState, "
        "MAX(d.DistributorRegionName) AS DistributorRegionName, MIN(s.RetailerRegionSalesDate) AS RetailerRegionSalesDate, "
        "SUM(s.RetailerRegionSalesAmt) AS RetailerRegionSalesAmt, YEAR(s.RetailerRegionSalesDate) AS SalesYear, "
        "MONTH(s.RetailerRegionSalesDate) AS SalesMonth" + from +
            " GROUP BY dr.RetailerRegionID, dr.DistributorRegionID, s.ProductTypeID, YEAR(s.RetailerRegionSalesDate), "
            "MONTH(s.RetailerRegionSalesDate), r.RetailerStoreState, r.RetailerRegionDesc, p.ProductDesc, "
            "d.DistributorRegionName ORDER BY " + order + ", SalesYear, SalesMonth, d.DistributorRegionName",
        period);
    ado::ResultSet rows = out.results.empty() ? ado::ResultSet{} : std::move(out.results.front());
    const size_t dateColumn = 8, yearColumn = 10, monthColumn = 11;
    for (size_t r = 0; r < rows.rows.size() && rows.rows.width() > monthColumn; ++r) {
        const basic::Variant year = rows.rows.get(r, yearColumn);
        if (!year.isNull())
            rows.rows.set(r, dateColumn,
                          basic::Variant(basic::DateSerial(basic::CLng(year), basic::CLng(rows.rows.get(r, monthColumn)), 1)));
    }
    if (rows.columns.size() > yearColumn) {
        rows.columns.resize(yearColumn);
        rows.rows.setWidth(yearColumn);
    }
    call.returnRows(std::move(rows));
}


// The same day a year earlier (29 February becomes the 28th), time of day kept.
basic::Date yearBefore(const basic::Date& d) { return basic::DateAdd("yyyy", -1, d); }

// The executive monthly sales table: one row per top-level retailer with sales in the period
// or in the same dates a year before, ordered by Direct (the group: 'Y' for a direct retailer,
// else 'N', then the regional sales manager's name) and then by name, case-blind as the mill
// queries sort their retailer names. PercentAnnualAccrual is the year's accrual of the
// retailer's plans over that year's sales (the end date's year; 0 without sales). Report
// options 2 keeps the KPX distributor's sales alone. Rows go in in that order, so a plain read
// of the table returns them so.
void execRetailerSales(Call& call, int32_t reportOptions) {
    const basic::Date start = basic::CDate(call["@StartDate"]);
    const basic::Date end = basic::CDate(call["@EndDate"]);
    const basic::Variant s0(start), e0(end), s1(yearBefore(start)), e1(yearBefore(end));
    const basic::Variant year(int32_t(end.year()));
    std::vector<std::pair<std::string, std::string>> columns{
        {"RetailerRegionDesc", "VARCHAR(50)"}, {"RetailerRegionID", "INTEGER"}, {"rsmName", "VARCHAR(50)"},
        {"ftmName", "VARCHAR(50)"},           {"Active", "VARCHAR(1)"},        {"Direct", "VARCHAR(60)"},
        {"PercentAnnualAccrual", "FLOAT"},    {"Amount_PriorYear", "MONEY"},   {"Amount_ThisYear", "MONEY"}};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string monthSums, monthNames;
    std::vector<basic::Variant> params{s0, e0, s1, e1, s0, e0, s1, e1, year};
    for (int n = 0; n < 12; ++n) {
        columns.push_back({std::string("Amount_") + kMonths[n], "MONEY"});
        monthNames += std::string(", Amount_") + kMonths[n];
        monthSums += ", SUM(CASE WHEN s.RetailerRegionSalesDate BETWEEN ? AND ? AND MONTH(s.RetailerRegionSalesDate) = " +
                     std::to_string(n + 1) + " THEN s.RetailerRegionSalesAmt ELSE 0 END) AS M" + std::to_string(n + 1);
        params.push_back(s0);
        params.push_back(e0);
    }
    params.push_back(basic::Variant(std::to_string(end.year())));
    const std::string table = call.createWorkTable(columns);
    std::string monthValues;
    for (int n = 1; n <= 12; ++n) monthValues += ", ISNULL(sa.M" + std::to_string(n) + ", 0)";
    const std::string kpx = reportOptions == 2 ? " AND dr.DistributorRegionID = " + std::to_string(kKPXDistributor) : "";
    call.execute(
        "INSERT INTO " + table + " (RetailerRegionDesc, RetailerRegionID, rsmName, ftmName, Active, Direct, "
        "PercentAnnualAccrual, Amount_PriorYear, Amount_ThisYear" + monthNames + ") "
        "SELECT t.RetailerRegionDesc, t.RetailerRegionID, rsm.ManagerName, ftm.ManagerName, "
        "CASE WHEN (ISNULL(t.Attributes, 0) & 0x1000) = 0 THEN 'Y' ELSE 'N' END, "
        "CASE WHEN (ISNULL(t.Attributes, 0) & 0x2) <> 0 THEN 'Y' ELSE 'N' END + ISNULL(rsm.ManagerName, ''), "
        "CASE WHEN ISNULL(sa.YearSales, 0) = 0 THEN 0 ELSE ISNULL(ac.Accrual, 0) / sa.YearSales END, "
        "ISNULL(sa.PriorYear, 0), ISNULL(sa.ThisYear, 0)" + monthValues +
            " FROM RetailerRegion AS t LEFT JOIN FieldTechnicalManagers AS ftm ON ftm.ManagerID = t.ManagerID "
            "LEFT JOIN FieldTechnicalManagers AS rsm ON rsm.ManagerID = ftm.RSM_ID "
            "INNER JOIN (SELECT v.TopLevelParentID AS TopID, "
            "SUM(CASE WHEN s.RetailerRegionSalesDate BETWEEN ? AND ? THEN s.RetailerRegionSalesAmt ELSE 0 END) AS ThisYear, "
            "SUM(CASE WHEN s.RetailerRegionSalesDate BETWEEN ? AND ? THEN s.RetailerRegionSalesAmt ELSE 0 END) AS PriorYear, "
            "SUM(CASE WHEN s.RetailerRegionSalesDate BETWEEN ? AND ? OR s.RetailerRegionSalesDate BETWEEN ? AND ? "
            "THEN 1 ELSE 0 END) AS Counted, "
            "SUM(CASE WHEN YEAR(s.RetailerRegionSalesDate) = ? THEN s.RetailerRegionSalesAmt ELSE 0 END) AS YearSales" +
            monthSums +
            " FROM RetailerRegionSales AS s INNER JOIN DistributorRetailerRegion AS dr ON dr.DistroRetailID = "
            "s.DistroRetailID INNER JOIN Retailers_V AS v ON v.RetailerRegionID = dr.RetailerRegionID WHERE " +
            kCountedSales + kpx +
            " GROUP BY v.TopLevelParentID) AS sa ON sa.TopID = t.RetailerRegionID "
            "LEFT JOIN (SELECT v.TopLevelParentID AS TopID, SUM(ISNULL(ad.TransactionAmount, 0) * "
            "ISNULL(ad.TransactionFactor, 0)) AS Accrual FROM AccrualHeaders AS ah INNER JOIN AccrualDetails AS ad ON "
            "ad.HeaderID = ah.ID INNER JOIN Retailers_V AS v ON v.RetailerRegionID = ah.RegionID WHERE "
            "ah.RegionTypeCode = 'R' AND ah.TimePeriod = ? GROUP BY v.TopLevelParentID) AS ac ON ac.TopID = "
            "t.RetailerRegionID WHERE sa.Counted > 0 AND (t.RetailerRegionParentID IS NULL OR "
            "t.RetailerRegionParentID = t.RetailerRegionID) "
            "ORDER BY CASE WHEN (ISNULL(t.Attributes, 0) & 0x2) <> 0 THEN 'Y' ELSE 'N' END + ISNULL(rsm.ManagerName, ''), "
            "t.RetailerRegionDesc, t.RetailerRegionID",
        params);
    call.setOutput("@retval", basic::Variant(table));
}

// The margin analysis master lines of a year: each distributor location with each top-level
// retailer it sold to in the year and each builder related to that retailer's tree, the
// retailer and builder as national (Attributes bit 0x8) or local, and the regional sales
// manager over the distributor, retailer and builder. The lines go in ordered by distributor,
// location, retailers and builders, so that a plain read of the table returns them so.
void marginAnalysisMaster(Call& call) {
    const std::string table = call.createWorkTable(
        {{"Distributor", "VARCHAR(100)"}, {"DistributorLocation", "VARCHAR(100)"}, {"RetailerNational", "VARCHAR(50)"},
         {"RetailerLocal", "VARCHAR(50)"}, {"BuilderNational", "VARCHAR(100)"}, {"BuilderLocal", "VARCHAR(100)"},
         {"D1_RSM", "VARCHAR(50)"}, {"R1_RSM", "VARCHAR(50)"}, {"R2_RSM", "VARCHAR(50)"}, {"B1_RSM", "VARCHAR(50)"},
         {"B2_RSM", "VARCHAR(50)"}});
    // The regional sales manager of a manager row m (itself when regional) and its RSM row r.
    auto rsm = [](const std::string& m, const std::string& r) {
        return "CASE WHEN " + m + ".ManagerTypeCode = 'R' THEN " + m + ".ManagerName ELSE " + r + ".ManagerName END";
    };
    const std::string national = "(ISNULL(t.Attributes, 0) & 0x8) <> 0";
    const std::string builderNational = "b.BuilderRegionID IS NOT NULL AND (ISNULL(b.Attributes, 0) & 0x8) <> 0";
    const std::string builderLocal = "b.BuilderRegionID IS NOT NULL AND (ISNULL(b.Attributes, 0) & 0x8) = 0";
    call.execute(
        "INSERT INTO " + table + " (Distributor, DistributorLocation, RetailerNational, RetailerLocal, BuilderNational, "
        "BuilderLocal, D1_RSM, R1_RSM, R2_RSM, B1_RSM, B2_RSM) "
        "SELECT x.Distributor, x.DistributorLocation, x.RetailerNational, x.RetailerLocal, x.BuilderNational, "
        "x.BuilderLocal, x.D1_RSM, x.R1_RSM, x.R2_RSM, x.B1_RSM, x.B2_RSM FROM ("
        "SELECT DISTINCT d.DistributorRegionName AS Distributor, d.DistributorRegionLocation AS DistributorLocation, "
        "CASE WHEN " + national + " THEN t.RetailerRegionDesc ELSE NULL END AS RetailerNational, "
        "CASE WHEN " + national + " THEN NULL ELSE t.RetailerRegionDesc END AS RetailerLocal, "
        "CASE WHEN " + builderNational + " THEN b.BuilderRegionName ELSE NULL END AS BuilderNational, "
        "CASE WHEN " + builderLocal + " THEN b.BuilderRegionName ELSE NULL END AS BuilderLocal, " +
            rsm("dm", "dr") + " AS D1_RSM, CASE WHEN " + national + " THEN " + rsm("tm", "tr") + " ELSE NULL END AS R1_RSM, " +
            "CASE WHEN " + national + " THEN NULL ELSE " + rsm("tm", "tr") + " END AS R2_RSM, CASE WHEN " + builderNational +
            " THEN " + rsm("bm", "br") + " ELSE NULL END AS B1_RSM, CASE WHEN " + builderLocal + " THEN " + rsm("bm", "br") +
            " ELSE NULL END AS B2_RSM "
            "FROM (SELECT DISTINCT rel.DistributorRegionID, v.TopLevelParentID AS RetailerID FROM RetailerRegionSales AS s "
            "INNER JOIN DistributorRetailerRegion AS rel ON rel.DistroRetailID = s.DistroRetailID "
            "INNER JOIN Retailers_V AS v ON v.RetailerRegionID = rel.RetailerRegionID WHERE " + kCountedSales +
            " AND YEAR(s.RetailerRegionSalesDate) = ?) AS ds "
            "INNER JOIN DistributorRegion AS d ON d.DistributorRegionID = ds.DistributorRegionID "
            "INNER JOIN RetailerRegion AS t ON t.RetailerRegionID = ds.RetailerID "
            "LEFT JOIN CustomerAddresses AS da ON da.RegionID = d.DistributorRegionID AND da.RegionTypeCode = 'D' "
            "LEFT JOIN FieldTechnicalManagers AS dm ON dm.ManagerID = da.FTM_ID "
            "LEFT JOIN FieldTechnicalManagers AS dr ON dr.ManagerID = dm.RSM_ID "
            "LEFT JOIN FieldTechnicalManagers AS tm ON tm.ManagerID = t.ManagerID "
            "LEFT JOIN FieldTechnicalManagers AS tr ON tr.ManagerID = tm.RSM_ID "
            "LEFT JOIN (SELECT DISTINCT v2.TopLevelParentID AS RetailerID, br2.BuilderRegionID FROM BuilderRetailerRegion "
            "AS br2 INNER JOIN Retailers_V AS v2 ON v2.RetailerRegionID = br2.RetailerRegionID) AS rb "
            "ON rb.RetailerID = t.RetailerRegionID "
            "LEFT JOIN BuilderRegion AS b ON b.BuilderRegionID = rb.BuilderRegionID "
            "LEFT JOIN FieldTechnicalManagers AS bm ON bm.ManagerID = b.ManagerID "
            "LEFT JOIN FieldTechnicalManagers AS br ON br.ManagerID = bm.RSM_ID "
            ") AS x ORDER BY ISNULL(x.Distributor, ''), ISNULL(x.DistributorLocation, ''), ISNULL(x.RetailerNational, ''), "
            "ISNULL(x.RetailerLocal, ''), ISNULL(x.BuilderNational, ''), ISNULL(x.BuilderLocal, '')",
        {call["@Period"]});
    call.setOutput("@retval", basic::Variant(table));
}

}  // namespace

void RegisterSalesReports() {
    Register({"RetailerSalesSummaryReport",
              {{"@RetailerRegionID", ado::adInteger, 4},
               {"@DistributorRegionID", ado::adInteger, 4},
               {"@StartDate", ado::adDate, 8},
               {"@EndDate", ado::adDate, 8},
               {"@KPXOnly", ado::adInteger, 4, ado::adParamInput, basic::Variant(0)},
               {"@Summary", ado::adInteger, 4, ado::adParamInput, basic::Variant(0)},
               {"@SortIndex", ado::adInteger, 4, ado::adParamInput, basic::Variant(0)}},
              retailerSalesSummaryReport});

    // The actuals of the builder and every builder below it inside the period, by builder and
    // date: BuilderRegionName (the chosen builder's), BuilderRegionID, ActualDate, ActualAmt and
    // the description of the amount's base type.
    Register({"BuilderSalesReport",
              {{"@BuilderRegionID", ado::adInteger, 4}, {"@StartDate", ado::adDate, 8}, {"@EndDate", ado::adDate, 8}},
              [](Call& call) {
                  const basic::Variant builder = call["@BuilderRegionID"];
                  const std::string tree = regions::BuilderSubtreeList(call, builder);
                  call.returnRows(
                      "SELECT c.BuilderRegionName, a.BuilderRegionID, a.ActualDate, a.ActualAmt, t.BuilderRebateBaseDesc "
                      "FROM BuilderActual AS a CROSS JOIN (SELECT BuilderRegionName FROM BuilderRegion WHERE "
                      "BuilderRegionID = ?) AS c LEFT JOIN BuilderRebateBaseType AS t ON t.BuilderRebateBaseTypeID = "
                      "a.BuilderAmtTypeID WHERE a.BuilderRegionID IN (" + (tree.empty() ? std::string("0") : tree) +
                          ") AND a.ActualDate BETWEEN ? AND ? ORDER BY a.BuilderRegionID, a.ActualDate, a.BuilderActualID",
                      {builder, call["@StartDate"], call["@EndDate"]});
              }});
    Register({"Report_ExecRetailerSales",
              {{"@retval", ado::adVarChar, 20, ado::adParamOutput},
               {"@StartDate", ado::adVarChar, 30},
               {"@EndDate", ado::adVarChar, 30},
               {"@List_Options", ado::adInteger, 4, ado::adParamInput, basic::Variant(0)},
               {"@ReportOptions", ado::adInteger, 4, ado::adParamInput, basic::Variant(0)}},
              [](Call& call) { execRetailerSales(call, whole(call["@ReportOptions"])); }});
    Register({"ReportMarginAnalysisMaster",
              {{"@retval", ado::adVarChar, 20, ado::adParamOutput}, {"@Period", ado::adInteger, 4}},
              marginAnalysisMaster});
    // The margin analysis reads the same table (all sales, no list options).
    Register({"ReportExecRetailerSales",
              {{"@retval", ado::adVarChar, 20, ado::adParamOutput},
               {"@StartDate", ado::adVarChar, 30},
               {"@EndDate", ado::adVarChar, 30}},
              [](Call& call) { execRetailerSales(call, 0); }});
}

}  // namespace procedures
