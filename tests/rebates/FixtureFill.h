#pragma once
// The fill procedure of the wizard's work table as the tests and the benchmark have it, until
// the generation half of the wizard brings the real one: one row per store of the region (a
// region without regions below it) with its sales in the period, the region's base rate and
// one rate per active other rebate, in the order of their keys, named "<type> (%)".
#include <string>

#include "database/procedures/Procedures.h"
#include "platform/basic/Variant.h"

namespace rebatetest {

inline void RegisterFill() {
    procedures::Register(
        {"RetailerRebatePseudoPostEdit",
         {{"@retval", ado::adVarChar, 1000, ado::adParamOutput}, {"@RegionID", ado::adInteger, 4},
          {"@StartDate", ado::adVarChar, 20}, {"@EndDate", ado::adVarChar, 20}},
         [](procedures::Call& call) {
             const basic::Variant region = call["@RegionID"];
             const basic::Variant start(basic::CDate(call["@StartDate"])), end(basic::CDate(call["@EndDate"]));
             const auto others =
                 call.execute("SELECT o.RetailerRegionOtherRebateID, t.RetailRebateTypeDesc FROM RetailerRegionOtherRebateInfo AS o "
                              "JOIN RetailRebateType AS t ON t.RetailRebateTypeID = o.RetailRebateTypeID WHERE o.RetailerRegionID = ? "
                              "AND o.RetailRebateTypeID <> 99 AND o.RebateActive <> 0 ORDER BY o.RetailerRegionOtherRebateID",
                              {region});
             std::string retval, rates, rateValues;
             int n = 0;
             for (const auto& row : others.results.at(0).rows) {
                 ++n;
                 const std::string rate = "Rate" + std::to_string(n);
                 retval += ", " + rate + " AS '" + basic::CStr(row[1]) + " (%)'";
                 rates += ", " + rate;
                 rateValues += ", (SELECT OtherRebatePercent FROM RetailerRegionOtherRebateInfo WHERE RetailerRegionOtherRebateID = " +
                               basic::CStr(row[0]) + ")";
             }
             call.execute("INSERT INTO RetailerRebatePseudoPost (TopLevelParentID, RetailerRegionID, ParentRetailerRegionDesc, "
                          "RetailerRegionDesc, RetailerStoreNo, RetailerStoreState, RetailerRegionSalesAmt, RebatePercent, "
                          "RetailerRegionPaymentAmt, Attributes" + rates + ") "
                          "SELECT v.TopLevelParentID, v.RetailerRegionID, v.ParentRetailerRegionDesc, v.RetailerRegionDesc, "
                          "r.RetailerStoreNo, r.RetailerStoreState, "
                          "(SELECT ISNULL(SUM(s.RetailerRegionSalesAmt), 0) FROM RetailerRegionSales AS s WHERE "
                          "s.RetailerRegionID = v.RetailerRegionID AND s.RetailerRegionSalesDate BETWEEN ? AND ?), "
                          "(SELECT TOP 1 RebatePercent FROM RetailerRegionRebateInfo WHERE RetailerRegionID = ? "
                          "ORDER BY CreationDate DESC), 0, r.Attributes" + rateValues +
                          " FROM Retailers_V AS v JOIN RetailerRegion AS r ON r.RetailerRegionID = v.RetailerRegionID "
                          "WHERE v.TopLevelParentID = ? AND NOT EXISTS (SELECT 1 FROM RetailerRegion AS c "
                          "WHERE c.RetailerRegionParentID = v.RetailerRegionID) ORDER BY v.RetailerRegionID",
                          {start, end, region, region});
             call.setOutput("@retval", basic::Variant(retval));
         }});
}

}  // namespace rebatetest
