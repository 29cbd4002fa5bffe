// Procedures of the retailer sales: the sales amounts recorded through a distributor-retailer
// relation, and the import check sums.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

namespace {
std::vector<Parameter> retailerSalesValues() {
    return {{"@RetailerRegionSalesDate", ado::adDate, 8}, {"@RetailerRegionSalesAmt", ado::adCurrency, 8},
            {"@ProductTypeID", ado::adInteger, 4},        {"@DistroRetailID", ado::adInteger, 4},
            {"@RetailerSalesBatchID", ado::adInteger, 4}};
}
// The values in column order, with the retailer and distributor of the relation the amount was
// bought through (Null when it names none), so that lists by region find the row.
std::vector<basic::Variant> retailerSalesArguments(Call& call) {
    const basic::Variant relation = call["@DistroRetailID"];
    return {call["@RetailerRegionSalesDate"], call["@RetailerRegionSalesAmt"], call["@ProductTypeID"], relation,
            call["@RetailerSalesBatchID"],
            call.value("SELECT RetailerRegionID FROM DistributorRetailerRegion WHERE DistroRetailID = ?", {relation}),
            call.value("SELECT DistributorRegionID FROM DistributorRetailerRegion WHERE DistroRetailID = ?", {relation})};
}
}  // namespace

void RegisterSales() {
    Register({"RetailerRegionSalesAddRow", retailerSalesValues(), [](Call& call) {
                  call.execute("INSERT INTO RetailerRegionSales (RetailerRegionSalesDate, RetailerRegionSalesAmt, "
                               "ProductTypeID, DistroRetailID, RetailerSalesBatchID, RetailerRegionID, DistributorRegionID) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)",
                               retailerSalesArguments(call));
              }});
    {
        auto parameters = retailerSalesValues();
        parameters.insert(parameters.begin(), Parameter{"@RetailerRegionSalesID", ado::adInteger, 4});
        Register({"RetailerRegionSalesUpdateRow", parameters, [](Call& call) {
                      auto arguments = retailerSalesArguments(call);
                      arguments.push_back(call["@RetailerRegionSalesID"]);
                      call.execute("UPDATE RetailerRegionSales SET RetailerRegionSalesDate = ?, RetailerRegionSalesAmt = ?, "
                                   "ProductTypeID = ?, DistroRetailID = ?, RetailerSalesBatchID = ?, RetailerRegionID = ?, "
                                   "DistributorRegionID = ? WHERE RetailerRegionSalesID = ?",
                                   arguments);
                  }});
    }
    // Reports the rows it deleted (0 for a key that is gone).
    Register({"RetailerRegionSalesDeleteRow", {{"@RetailerRegionSalesID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM RetailerRegionSales WHERE RetailerRegionSalesID = ?",
                               {call["@RetailerRegionSalesID"]});
              }});

    // Signs of a duplicated import in one month: the same relation, product, date and amount
    // stored more than once among the month's counted sales rows. No row when there are none.
    Register({"RetailerSalesImportCheckSums", {{"@Year", ado::adInteger, 4}, {"@Month", ado::adInteger, 4}},
              [](Call& call) {
                  call.returnRows(
                      "SELECT DistroRetailID, ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt, "
                      "COUNT(*) AS Occurrences FROM RetailerRegionSales "
                      "WHERE YEAR(RetailerRegionSalesDate) = ? AND MONTH(RetailerRegionSalesDate) = ? "
                      "AND (ISNULL(Attributes, 0) & 0x5000) = 0 AND RetailerRegionSalesAmt <> 0 "
                      "GROUP BY DistroRetailID, ProductTypeID, RetailerRegionSalesDate, RetailerRegionSalesAmt "
                      "HAVING COUNT(*) > 1",
                      {call["@Year"], call["@Month"]});
              }});
}

}  // namespace procedures
