// Procedures of the distributor records: distributor regions, their product coefficients, and
// the distributor sales and mill links that nothing in the program writes.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"
#include "database/procedures/RegionTrees.h"

namespace procedures {

namespace {

// The region's market is its RegionMarketID; the region's RegionMarkets row ('D') follows it.
void keepRegionMarket(Call& call, const basic::Variant& region, const basic::Variant& market) {
    // Deleting before inserting means a changed market replaces the region's 'D' row instead of
    // adding a second one, and a null market leaves the region with no 'D' row at all.
    call.execute("DELETE FROM RegionMarkets WHERE RegionTypeCode = 'D' AND RegionID = ?", {region});
    if (!market.isNull())
        call.execute("INSERT INTO RegionMarkets (RegionID, RegionTypeCode, MarketID) VALUES (?, 'D', ?)", {region, market});
}

// The values both procedures take, in their common order up to the parent. The ZTN fields are
// texts; the market arrives quoted from the insert and bare from the update, a number either way.
std::vector<Parameter> distributorValues() {
    // Each entry gives a parameter's name, its ADO type and its size. Both registrations append
    // the note and attributes after this list, and the update also adds its key.
    return {{"@DistributorRegionName", ado::adVarChar, 100}, {"@DistributorRegionLocation", ado::adVarChar, 100},
            {"@CustomerRegion", ado::adVarChar, 50},        {"@ZTN_CustID", ado::adVarChar, 20},
            {"@ZTN_Address_Seq_Num", ado::adVarChar, 20},   {"@RegionMarketID", ado::adInteger, 4},
            {"@DistributorRegionState", ado::adVarChar, 5}, {"@DistributorRegionParentID", ado::adInteger, 4}};
}
// Builds the ten values in the column order of both the INSERT and the UPDATE's SET list, so the
// two statements can share it. A null name is sent as an empty string. The parent goes through
// regions::ParentOrNull together with self, the row's own ID, which is null when adding.
std::vector<basic::Variant> distributorArguments(Call& call, const basic::Variant& self) {
    basic::Variant name = call["@DistributorRegionName"];
    return {name.isNull() ? basic::Variant("") : name,
            call["@DistributorRegionLocation"], call["@CustomerRegion"], call["@ZTN_CustID"],
            call["@ZTN_Address_Seq_Num"], call["@RegionMarketID"], call["@DistributorRegionState"],
            regions::ParentOrNull(call["@DistributorRegionParentID"], self), call["@DistributorRegionNote"],
            call["@Attributes"]};
}

void registerDistributorRegions() {
    {
        auto parameters = distributorValues();
        parameters.push_back({"@DistributorRegionNote", ado::adVarChar, 255});
        parameters.push_back({"@Attributes", ado::adInteger, 4});
        // The procedure is registered under its name with its parameter list, and the lambda runs
        // with the caller's values read through call["@..."].
        Register({"DistributorRegionAddRow", parameters, [](Call& call) {
                      call.execute("INSERT INTO DistributorRegion (DistributorRegionName, DistributorRegionLocation, "
                                   "CustomerRegion, ZTN_CustID, ZTN_Address_Seq_Num, RegionMarketID, DistributorRegionState, "
                                   "DistributorRegionParentID, DistributorRegionNote, Attributes) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                   distributorArguments(call, basic::Variant::Null()));
                      // The identity is read right after the INSERT and before keepRegionMarket
                      // runs its own statements, so the ID passed on is the one read after the
                      // DistributorRegion insert.
                      basic::Variant id = call.session().identity();
                      keepRegionMarket(call, id, call["@RegionMarketID"]);
                      call.setIdentity(id);
                      // Reports exactly one row, whatever the RegionMarkets statements touched.
                      call.setRowsAffected(1);
                  }});
    }
    {
        auto parameters = distributorValues();
        parameters.push_back({"@DistributorRegionID", ado::adInteger, 4});
        parameters.push_back({"@DistributorRegionNote", ado::adVarChar, 255});
        parameters.push_back({"@Attributes", ado::adInteger, 4});
        Register({"DistributorRegionUpdateRow", parameters, [](Call& call) {
                      // The same ID serves as self when the parent is checked and as the eleventh
                      // value, which binds the WHERE clause.
                      const basic::Variant id = call["@DistributorRegionID"];
                      auto arguments = distributorArguments(call, id);
                      arguments.push_back(id);
                      auto updated = call.execute("UPDATE DistributorRegion SET DistributorRegionName = ?, "
                                                  "DistributorRegionLocation = ?, CustomerRegion = ?, ZTN_CustID = ?, "
                                                  "ZTN_Address_Seq_Num = ?, RegionMarketID = ?, DistributorRegionState = ?, "
                                                  "DistributorRegionParentID = ?, DistributorRegionNote = ?, Attributes = ? "
                                                  "WHERE DistributorRegionID = ?",
                                                  arguments);
                      // The market row is only rewritten when a region row matched. An ID with no
                      // region therefore gets no RegionMarkets row.
                      if (updated.rowsAffected > 0) keepRegionMarket(call, id, call["@RegionMarketID"]);
                      // A negative count from execute is reported as 0, so the caller sees 0,
                      // never a negative number.
                      call.setRowsAffected(updated.rowsAffected < 0 ? 0 : updated.rowsAffected);
                  }});
    }
    // Takes the address and market rows with the distributor.
    Register({"DistributorRegionDeleteRow", {{"@DistributorRegionID", ado::adInteger, 4}}, [](Call& call) {
                  // DeleteRegion receives the table, its key and parent columns, the name of a
                  // dependency function, a numeric argument and the extra statements. Each extra
                  // statement has one placeholder for the region's ID.
                  regions::DeleteRegion(call, {"DistributorRegion", "DistributorRegionID", "DistributorRegionParentID",
                                               "udf_DistributorRegionDependencies", 0x10200,
                                               {"DELETE FROM CustomerAddresses WHERE RegionTypeCode = 'D' AND RegionID = ?",
                                                "DELETE FROM RegionMarkets WHERE RegionTypeCode = 'D' AND RegionID = ?"}});
              }});
}

void registerDistributorCoefficients() {
    Register({"DistributorCoefficientAddRow",
              {{"@DistributorRegionID", ado::adInteger, 4}, {"@CoefYear", ado::adInteger, 4},
               {"@Coefficient", ado::adDouble, 8}, {"@ProductTypeID", ado::adInteger, 4}},
              [](Call& call) {
                  // Unlike DistributorRegionAddRow, this sets neither the identity nor the row
                  // count. The caller gets whatever execute leaves on the call.
                  call.execute("INSERT INTO DistributorCoefficient (DistributorRegionID, CoefYear, Coefficient, ProductTypeID) "
                               "VALUES (?, ?, ?, ?)",
                               {call["@DistributorRegionID"], call["@CoefYear"], call["@Coefficient"], call["@ProductTypeID"]});
              }});
    Register({"DistributorCoefficientUpdateRow",
              {{"@DistributorCoefficientID", ado::adInteger, 4}, {"@DistributorRegionID", ado::adInteger, 4},
               {"@CoefYear", ado::adInteger, 4}, {"@Coefficient", ado::adDouble, 8}, {"@ProductTypeID", ado::adInteger, 4}},
              [](Call& call) {
                  // Every column is overwritten from the parameters, so a parameter left null is
                  // written as null.
                  call.execute("UPDATE DistributorCoefficient SET DistributorRegionID = ?, CoefYear = ?, Coefficient = ?, "
                               "ProductTypeID = ? WHERE DistributorCoefficientID = ?",
                               {call["@DistributorRegionID"], call["@CoefYear"], call["@Coefficient"], call["@ProductTypeID"],
                                call["@DistributorCoefficientID"]});
              }});
    // Reports the rows it deleted (0 for a key that is gone).
    Register({"DistributorCoefficientDeleteRow", {{"@DistributorCoefficientID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM DistributorCoefficient WHERE DistributorCoefficientID = ?",
                               {call["@DistributorCoefficientID"]});
              }});
}

std::vector<Parameter> distributorSalesValues() {
    // Add and update share this list, so both declare @DistributorSalesID even though only the
    // update reads it.
    return {{"@DistributorRegionID", ado::adInteger, 4}, {"@DistributorSalesID", ado::adInteger, 4},
            {"@DistributorSalesDate", ado::adDate, 8},   {"@ProductTypeID", ado::adInteger, 4},
            {"@DistributorSalesAmt", ado::adCurrency, 8}};
}

void registerDistributorSalesAndMills() {
    // The database gives the new ID; the one the insert sends is not used.
    Register({"DistributorSalesAddRow", distributorSalesValues(), [](Call& call) {
                  // The insert sends only four of the five parameters; @DistributorSalesID is left
                  // out of the column list.
                  call.execute("INSERT INTO DistributorSales (DistributorRegionID, DistributorSalesDate, ProductTypeID, "
                               "DistributorSalesAmt) VALUES (?, ?, ?, ?)",
                               {call["@DistributorRegionID"], call["@DistributorSalesDate"], call["@ProductTypeID"],
                                call["@DistributorSalesAmt"]});
              }});
    Register({"DistributorSalesUpdateRow", distributorSalesValues(), [](Call& call) {
                  // @DistributorSalesID appears only in the WHERE clause. An ID with no row
                  // updates nothing, and nothing here reports the count.
                  call.execute("UPDATE DistributorSales SET DistributorRegionID = ?, DistributorSalesDate = ?, "
                               "ProductTypeID = ?, DistributorSalesAmt = ? WHERE DistributorSalesID = ?",
                               {call["@DistributorRegionID"], call["@DistributorSalesDate"], call["@ProductTypeID"],
                                call["@DistributorSalesAmt"], call["@DistributorSalesID"]});
              }});
    Register({"MillDistributorAddRow", {{"@DistributorRegionID", ado::adInteger, 4}, {"@MillID", ado::adInteger, 4}},
              [](Call& call) {
                  // This code makes no check for a pair that already exists, so whether a repeated
                  // region and mill pair is kept twice is left to the table.
                  call.execute("INSERT INTO MillDistributor (DistributorRegionID, MillID) VALUES (?, ?)",
                               {call["@DistributorRegionID"], call["@MillID"]});
              }});
    // The link names no row of its own: the update gives the distributor's links the mill.
    Register({"MillDistributorUpdateRow", {{"@DistributorRegionID", ado::adInteger, 4}, {"@MillID", ado::adInteger, 4}},
              [](Call& call) {
                  // Every link row of the distributor is changed. A distributor linked to mills 3
                  // and 5 ends with two rows naming the new mill, and one with no links gains
                  // none, since nothing is inserted.
                  call.execute("UPDATE MillDistributor SET MillID = ? WHERE DistributorRegionID = ?",
                               {call["@MillID"], call["@DistributorRegionID"]});
              }});
}

}  // namespace

// Registers all three groups of distributor procedures in one call: regions, coefficients, and
// sales with mill links.
void RegisterDistributors() {
    registerDistributorRegions();
    registerDistributorCoefficients();
    registerDistributorSalesAndMills();
}

}  // namespace procedures
