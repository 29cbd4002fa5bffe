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

// The counted sales (bits 0x1000 and 0x4000 clear) bought through the relations of the retailer
// region itself, from the start day to the end day, both whole days; `select` and `tail` go
// around the FROM and WHERE. No rows when either day is Null. A region's own relations only:
// the rebate workbook lists retailer, division and store rows and adds them up, so a sale
// counted on its store and again on every region above it would be counted several times.
void returnRegionSales(Call& call, const std::string& select, const std::string& tail) {
    const basic::Variant start = call["@StartDate"], end = call["@EndDate"];
    basic::Variant from = basic::Variant::Null(), to = basic::Variant::Null();
    if (!start.isNull() && !end.isNull()) {
        from = basic::Variant(start.toDate().datePart());
        to = basic::Variant(basic::Date(end.toDate().datePart().serial() + 1));
    }
    call.returnRows(select +
                        " FROM RetailerRegionSales AS rrs "
                        "INNER JOIN DistributorRetailerRegion AS drr ON drr.DistroRetailID = rrs.DistroRetailID "
                        "WHERE drr.RetailerRegionID = ? "
                        "AND rrs.RetailerRegionSalesDate >= ? AND rrs.RetailerRegionSalesDate < ? "
                        "AND (ISNULL(rrs.Attributes, 0) & 0x5000) = 0" + tail,
                    {call["@RetailerRegionID"], from, to});
}
std::vector<Parameter> regionSalesParameters() {
    return {{"@RetailerRegionID", ado::adInteger, 4}, {"@StartDate", ado::adDate, 8}, {"@EndDate", ado::adDate, 8}};
}
}  // namespace

void RegisterSales() {
    // One row per product type that has counted sales: ProductTypeID and SalesAmt.
    Register({"GetRetailerRegionSalesByDate", regionSalesParameters(), [](Call& call) {
                  returnRegionSales(call, "SELECT rrs.ProductTypeID, SUM(rrs.RetailerRegionSalesAmt) AS SalesAmt",
                                     " GROUP BY rrs.ProductTypeID ORDER BY rrs.ProductTypeID");
              }});
    // One row: TotalSalesAmt, Null when there are no counted sales.
    Register({"GetRetailerRegionTotalSalesAmt", regionSalesParameters(), [](Call& call) {
                  returnRegionSales(call, "SELECT SUM(rrs.RetailerRegionSalesAmt) AS TotalSalesAmt", "");
              }});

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
