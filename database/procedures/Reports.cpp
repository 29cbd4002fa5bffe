// Procedures of the reports: the payment variance report and the reduction header export's
// work table, which the Reports window runs itself, and the customer rows of the yearly
// retailer and builder statements.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"
#include "platform/basic/Strings.h"

namespace procedures {

namespace {
// Per region and payment date within the period: the payments against their mill allocations,
// pooled as the payments windows pool them, where the two differ by 0.01 or more.
// Retailers pool payments and payment adjustments ('P', 'PA'); builders payments alone ('P');
// both against mill allocation payments and their adjustments ('MP', 'MA'). Money is exact to
// four decimals; the sums are rounded there before the test, so a difference of exactly 0.01
// is listed whatever the database's arithmetic leaves in the last binary places.
std::string varianceQuery(const std::string& view, const std::string& prefix, const std::string& typeCode,
                          const std::string& paymentKinds) {
    return "SELECT a.RegionID, dbo.udf_ProperNameFromID(a.RegionID, '" + typeCode + "') AS RegionName, "
           "a.PaymentDate, a.PaymentAmount, a.AllocationAmount, a.PaymentAmount - a.AllocationAmount AS Difference "
           "FROM (SELECT " + prefix + "RegionID AS RegionID, " + prefix + "RegionPaymentDate AS PaymentDate, "
           "SUM(CASE WHEN TranType IN (" + paymentKinds + ") THEN " + prefix + "RegionPaymentAmt ELSE 0 END) AS PaymentAmount, "
           "SUM(CASE WHEN TranType IN ('MP', 'MA') THEN " + prefix + "RegionPaymentAmt ELSE 0 END) AS AllocationAmount "
           "FROM " + view + " WHERE " + prefix + "RegionID IS NOT NULL AND " + prefix +
           "RegionPaymentDate BETWEEN ? AND ? GROUP BY " + prefix + "RegionID, " + prefix + "RegionPaymentDate) AS a "
           "WHERE ROUND(ABS(a.PaymentAmount - a.AllocationAmount), 4) >= .01 "
           "ORDER BY RegionName, a.RegionID, a.PaymentDate";
}
}  // namespace

void RegisterReports() {
    RegisterAccrualReports();
    // The region type comes as a bare word, B (builders) or R (retailers); any other gives no
    // rows. The period: 'mm/dd/yyyy' and 'mm/dd/yyyy 23:59:57'. Columns: RegionID (the key),
    // RegionName, PaymentDate, PaymentAmount, AllocationAmount, Difference; ordered by name,
    // ID and date.
    Register({"PaymentVarianceReport",
              {{"@RegionTypeCode", ado::adVarChar, 10}, {"@StartDate", ado::adDate, 8}, {"@EndDate", ado::adDate, 8}},
              [](Call& call) {
                  const std::string type = basic::RTrim(basic::CStr(call["@RegionTypeCode"]));
                  const bool builders = basic::EqualsNoCase(type, "B");
                  std::vector<basic::Variant> period{call["@StartDate"], call["@EndDate"]};
                  // An unknown region type keeps the columns and gives no rows.
                  if (!builders && !basic::EqualsNoCase(type, "R")) period = {basic::Variant::Null(), basic::Variant::Null()};
                  call.returnRows(builders ? varianceQuery("BuilderPayments_V", "Builder", "B", "'P'")
                                           : varianceQuery("RetailerPayments_V", "Retailer", "R", "'P', 'PA'"),
                                  period);
              }});

    // The reduction header export's work table: one row per retailer and builder region
    // payment whose payment date lies in the period, both days included (payment dates carry
    // no time): RegionTypeCode, RegionID, RegionName, PaymentID, PaymentDate, PeriodStartDate,
    // PeriodEndDate, Amount (a builder payment's net amount). The table's name goes back in
    // @retval; the caller reads the table and drops it.
    Register({"KHVBatchExport",
              {{"@retval", ado::adVarChar, 20, ado::adParamOutput},
               {"@StartDate", ado::adDate, 8},
               {"@EndDate", ado::adDate, 8}},
              [](Call& call) {
                  const std::string table = call.createWorkTable(
                      {{"RegionTypeCode", "VARCHAR(1)"}, {"RegionID", "INTEGER"}, {"RegionName", "VARCHAR(255)"},
                       {"PaymentID", "INTEGER"}, {"PaymentDate", "DATETIME"}, {"PeriodStartDate", "DATETIME"},
                       {"PeriodEndDate", "DATETIME"}, {"Amount", "MONEY"}});
                  const std::vector<basic::Variant> period{call["@StartDate"], call["@EndDate"]};
                  const std::string columns = " (RegionTypeCode, RegionID, RegionName, PaymentID, PaymentDate, "
                                              "PeriodStartDate, PeriodEndDate, Amount) ";
                  call.execute("INSERT INTO " + table + columns +
                                   "SELECT 'R', p.RetailerRegionID, dbo.udf_ProperNameFromID(p.RetailerRegionID, 'R'), "
                                   "p.RetailerRegionPaymentID, p.RetailerRegionPaymentDate, p.PeriodStartDate, "
                                   "p.PeriodEndDate, p.RetailerRegionPaymentAmt FROM RetailerRegionPayment AS p "
                                   "WHERE p.RetailerRegionPaymentDate BETWEEN ? AND ?",
                               period);
                  call.execute("INSERT INTO " + table + columns +
                                   "SELECT 'B', p.BuilderRegionID, dbo.udf_ProperNameFromID(p.BuilderRegionID, 'B'), "
                                   "p.BuilderRegionPaymentID, p.BuilderRegionPaymentDate, p.PeriodStartDate, "
                                   "p.PeriodEndDate, p.BuilderRegionPaymentAmt FROM BuilderRegionPayment AS p "
                                   "WHERE p.BuilderRegionPaymentDate BETWEEN ? AND ?",
                               period);
                  call.setOutput("@retval", table);
              }});

    // Every top-level retailer that is active or whose tree has a payment dated in the year, by
    // name, with the columns the retailer statement prints.
    Register({"GetReportRetail_Base", {{"@Year", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT r.RetailerRegionID, r.RetailerRegionDesc, r.RetailerRegionContractTerms, "
                                  "r.RetailerRegionNote, r.RetailerRegionPayoutType, r.RetailerRegionRebateText "
                                  "FROM RetailerRegion AS r WHERE (r.RetailerRegionParentID IS NULL OR "
                                  "r.RetailerRegionParentID = r.RetailerRegionID) AND ((ISNULL(r.Attributes, 0) & 0x1000) = 0 "
                                  "OR EXISTS (SELECT 1 FROM RetailerRegionPayment AS p INNER JOIN Retailers_V AS v "
                                  "ON v.RetailerRegionID = p.RetailerRegionID WHERE v.TopLevelParentID = r.RetailerRegionID "
                                  "AND YEAR(p.RetailerRegionPaymentDate) = ?)) ORDER BY r.RetailerRegionDesc, r.RetailerRegionID",
                                  {call["@Year"]});
              }});
    // The same for builders, with the columns the builder statement prints.
    Register({"GetReportBuilder_Base", {{"@Year", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT b.BuilderRegionID, b.BuilderRegionName, b.BuilderAreaCode, b.BuilderMarket, "
                                  "b.BuilderPayoutTypeCode, b.BuilderEWPPackage, b.BuilderRegionNote, b.ContractTerms "
                                  "FROM BuilderRegion AS b WHERE (b.BuilderRegionParentID IS NULL OR "
                                  "b.BuilderRegionParentID = b.BuilderRegionID) AND ((ISNULL(b.Attributes, 0) & 0x1000) = 0 "
                                  "OR EXISTS (SELECT 1 FROM BuilderRegionPayment AS p INNER JOIN Builders_V AS v "
                                  "ON v.BuilderRegionID = p.BuilderRegionID WHERE v.TopLevelParentID = b.BuilderRegionID "
                                  "AND YEAR(p.BuilderRegionPaymentDate) = ?)) ORDER BY b.BuilderRegionName, b.BuilderRegionID",
                                  {call["@Year"]});
              }});
}

}  // namespace procedures
