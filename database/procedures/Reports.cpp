// Procedures behind the yearly reports: the customer rows of the yearly retailer and builder
// statements.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

void RegisterReports() {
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
