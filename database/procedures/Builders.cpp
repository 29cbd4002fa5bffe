// Procedures of the builder records: builder regions, their rebate base amounts and program
// assignments, the base types (also under the name of amount types), actuals and coefficients.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"
#include "database/procedures/RegionTrees.h"

namespace procedures {

namespace {

// The builder region's values in the order of kBuilderRegionColumns and builderRegionArguments.
// The update puts @BuilderRegionID in front of them. Arguments are read by name, so where the key
// sits in this list does not change the SQL order.
std::vector<Parameter> builderRegionValues() {
    return {{"@BuilderRegionParentID", ado::adInteger, 4}, {"@BuilderRegionName", ado::adVarChar, 100},
            {"@BuilderRegionNote", ado::adVarChar, 255},   {"@ContractTerms", ado::adVarChar, 255},
            {"@BuilderMarket", ado::adVarChar, 100},       {"@BuilderAreaCode", ado::adVarChar, 10},
            {"@BuilderPriceProtectNote", ado::adVarChar, 255}, {"@BuilderPayoutTypeCode", ado::adVarChar, 10},
            {"@BuilderEWPPackage", ado::adVarChar, 100},   {"@BuilderRegionDesc", ado::adVarChar, 100},
            {"@BuilderRegionState", ado::adVarChar, 5},    {"@ManagerID", ado::adInteger, 4},
            {"@Attributes", ado::adInteger, 4}};
}
// The values in column order, the parent as stored: NULL for none, 0 or the builder itself.
std::vector<basic::Variant> builderRegionArguments(Call& call, const basic::Variant& self) {
    // A Null name is stored as empty text; every other value is passed on as the caller sent it.
    basic::Variant name = call["@BuilderRegionName"];
    // Insert passes Null as self because the new row has no ID yet; update passes the builder's
    // own ID.
    return {regions::ParentOrNull(call["@BuilderRegionParentID"], self),
            name.isNull() ? basic::Variant("") : name,
            call["@BuilderRegionNote"], call["@ContractTerms"], call["@BuilderMarket"], call["@BuilderAreaCode"],
            call["@BuilderPriceProtectNote"], call["@BuilderPayoutTypeCode"], call["@BuilderEWPPackage"],
            call["@BuilderRegionDesc"], call["@BuilderRegionState"], call["@ManagerID"], call["@Attributes"]};
}
// Thirteen columns, matched one to one by the insert's thirteen placeholders and by
// builderRegionArguments; adding a value means changing all three, plus the update's SET list.
constexpr const char* kBuilderRegionColumns =
    "BuilderRegionParentID, BuilderRegionName, BuilderRegionNote, ContractTerms, BuilderMarket, BuilderAreaCode, "
    "BuilderPriceProtectNote, BuilderPayoutTypeCode, BuilderEWPPackage, BuilderRegionDesc, BuilderRegionState, "
    "ManagerID, Attributes";

// Add, update and delete of a builder region. All three bind values by position, so their column
// lists must keep one order.
void registerBuilderRegions() {
    Register({"BuilderRegionAddRow", builderRegionValues(), [](Call& call) {
                  // The appended VALUES list has one '?' per column of kBuilderRegionColumns.
                  call.execute(std::string("INSERT INTO BuilderRegion (") + kBuilderRegionColumns +
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               builderRegionArguments(call, basic::Variant::Null()));
              }});
    {
        // Same values as the add, with the key first among the parameters.
        auto parameters = builderRegionValues();
        parameters.insert(parameters.begin(), Parameter{"@BuilderRegionID", ado::adInteger, 4});
        Register({"BuilderRegionUpdateRow", parameters, [](Call& call) {
                      // The builder's own ID is given as self, so a parent equal to the region
                      // itself goes through ParentOrNull like any other parent.
                      auto arguments = builderRegionArguments(call, call["@BuilderRegionID"]);
                      // The key is appended last, where it fills the WHERE placeholder after the
                      // thirteen SET values.
                      arguments.push_back(call["@BuilderRegionID"]);
                      // The SET order must follow builderRegionArguments, not the parameter list.
                      call.execute("UPDATE BuilderRegion SET BuilderRegionParentID = ?, BuilderRegionName = ?, "
                                   "BuilderRegionNote = ?, ContractTerms = ?, BuilderMarket = ?, BuilderAreaCode = ?, "
                                   "BuilderPriceProtectNote = ?, BuilderPayoutTypeCode = ?, BuilderEWPPackage = ?, "
                                   "BuilderRegionDesc = ?, BuilderRegionState = ?, ManagerID = ?, Attributes = ? "
                                   "WHERE BuilderRegionID = ?",
                                   arguments);
                  }});
    }
    // Takes the address, market and retirement rows with the builder.
    Register({"BuilderRegionDeleteRow", {{"@BuilderRegionID", ado::adInteger, 4}}, [](Call& call) {
                  // The shared region delete gets the table, key and parent column, the dependency
                  // function's name, a code and the clean-up statements. Each clean-up statement
                  // takes the region's ID as its one '?'. RegionTypeCode 'B' keeps the shared
                  // address and market tables to builder rows.
                  regions::DeleteRegion(call, {"BuilderRegion", "BuilderRegionID", "BuilderRegionParentID",
                                               "udf_BuilderRegionDependencies", 0x10800,
                                               {"DELETE FROM CustomerAddresses WHERE RegionTypeCode = 'B' AND RegionID = ?",
                                                "DELETE FROM RegionMarkets WHERE RegionTypeCode = 'B' AND RegionID = ?",
                                                "DELETE FROM BuilderRetire WHERE BuilderRegionID = ?"}});
              }});
}

// Add, update and delete of a builder's rebate base amounts.
void registerBaseAmounts() {
    // Dates come as dates or as 0 for none; the update never changes the assigned program.
    Register({"BuilderRebateBaseAmtAddRow",
              {{"@BuilderRegionID", ado::adInteger, 4}, {"@BuilderRebateBaseTypeID", ado::adInteger, 4},
               {"@BuilderRebateBaseValue", ado::adCurrency, 8}, {"@RebateProgramID", ado::adInteger, 4},
               {"@RenewalDate", ado::adVariant}, {"@ExpirationDate", ado::adVariant},
               {"@PriceProtection", ado::adBoolean, 1}, {"@AutoRenewal", ado::adBoolean, 1}},
              [](Call& call) {
                  // Eight columns in parameter order. Each date goes through DateOrNull with the
                  // procedure's name, so a 0 date is stored as Null.
                  call.execute("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, "
                               "BuilderRebateBaseValue, RebateProgramID, RenewalDate, ExpirationDate, PriceProtection, "
                               "AutoRenewal) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               {call["@BuilderRegionID"], call["@BuilderRebateBaseTypeID"], call["@BuilderRebateBaseValue"],
                                call["@RebateProgramID"], DateOrNull(call["@RenewalDate"], call.name()),
                                DateOrNull(call["@ExpirationDate"], call.name()), call["@PriceProtection"],
                                call["@AutoRenewal"]});
              }});
    // The parameters differ from the add's: the key comes first, the flags come before the dates,
    // and there is no @RebateProgramID. The arguments follow the SET clause instead.
    Register({"BuilderRebateBaseAmtUpdateRow",
              {{"@BuilderRebateBaseAmtID", ado::adInteger, 4}, {"@BuilderRegionID", ado::adInteger, 4},
               {"@BuilderRebateBaseTypeID", ado::adInteger, 4}, {"@BuilderRebateBaseValue", ado::adCurrency, 8},
               {"@PriceProtection", ado::adBoolean, 1}, {"@AutoRenewal", ado::adBoolean, 1},
               {"@RenewalDate", ado::adVariant}, {"@ExpirationDate", ado::adVariant}},
              [](Call& call) {
                  call.execute("UPDATE BuilderRebateBaseAmt SET BuilderRegionID = ?, BuilderRebateBaseTypeID = ?, "
                               "BuilderRebateBaseValue = ?, PriceProtection = ?, AutoRenewal = ?, RenewalDate = ?, "
                               "ExpirationDate = ? WHERE BuilderRebateBaseAmtID = ?",
                               {call["@BuilderRegionID"], call["@BuilderRebateBaseTypeID"], call["@BuilderRebateBaseValue"],
                                call["@PriceProtection"], call["@AutoRenewal"],
                                DateOrNull(call["@RenewalDate"], call.name()),
                                DateOrNull(call["@ExpirationDate"], call.name()), call["@BuilderRebateBaseAmtID"]});
              }});
    // A key that no longer exists deletes nothing and raises nothing here.
    Register({"BuilderRebateBaseAmtDeleteRow", {{"@BuilderRebateBaseAmtID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM BuilderRebateBaseAmt WHERE BuilderRebateBaseAmtID = ?",
                               {call["@BuilderRebateBaseAmtID"]});
              }});
}

// Two lambdas serve four procedure names. The base type and the amount type both write
// BuilderRebateBaseType.
void registerBaseTypes() {
    // A new type has no accrual grouping and no reduction type until someone sets them.
    auto insertType = [](Call& call) {
        // Reads only the description, so any ID a caller sends with an add is ignored.
        call.execute("INSERT INTO BuilderRebateBaseType (BuilderRebateBaseDesc) VALUES (?)",
                     {call["@BuilderRebateBaseDesc"]});
    };
    // Both update names bind the description first and the type's ID second, matching the SET and
    // WHERE placeholders.
    auto updateType = [](Call& call) {
        call.execute("UPDATE BuilderRebateBaseType SET BuilderRebateBaseDesc = ? WHERE BuilderRebateBaseTypeID = ?",
                     {call["@BuilderRebateBaseDesc"], call["@BuilderRebateBaseTypeID"]});
    };
    // The base type's add declares only the description. The amount type's add declares an ID as
    // well, but both run the same insert.
    Register({"BuilderRebateBaseTypeAddRow", {{"@BuilderRebateBaseDesc", ado::adVarChar, 50}}, insertType});
    Register({"BuilderRebateBaseTypeUpdateRow",
              {{"@BuilderRebateBaseTypeID", ado::adInteger, 4}, {"@BuilderRebateBaseDesc", ado::adVarChar, 50}},
              updateType});
    // The amount type is a base type under another name; the database gives the new ID, so the
    // one the insert sends is not used.
    Register({"BuilderAmtTypeAddRow",
              {{"@BuilderRebateBaseTypeID", ado::adInteger, 4}, {"@BuilderRebateBaseDesc", ado::adVarChar, 50}},
              insertType});
    // Identical to BuilderRebateBaseTypeUpdateRow: same parameters, same lambda, same table.
    Register({"BuilderAmtTypeUpdateRow",
              {{"@BuilderRebateBaseTypeID", ado::adInteger, 4}, {"@BuilderRebateBaseDesc", ado::adVarChar, 50}},
              updateType});
}

// The six actual values, in the order of actualArguments and of the insert's and update's column
// lists. The update puts @BuilderActualID in front.
std::vector<Parameter> actualValues() {
    return {{"@ActualAmt", ado::adCurrency, 8},          {"@ActualDate", ado::adDate, 8},
            {"@BuilderAmtTypeID", ado::adInteger, 4},    {"@BuilderAmtFactor", ado::adDouble, 8},
            {"@BuilderRegionID", ado::adInteger, 4},     {"@BuilderRegionPaymentID", ado::adInteger, 4}};
}
// Positional values for the six columns. The update appends the key after them.
std::vector<basic::Variant> actualArguments(Call& call) {
    return {call["@ActualAmt"],        call["@ActualDate"],      call["@BuilderAmtTypeID"],
            call["@BuilderAmtFactor"], call["@BuilderRegionID"], call["@BuilderRegionPaymentID"]};
}

// Add, update and delete of builder actuals, following the same pattern as the builder regions.
void registerActuals() {
    Register({"BuilderActualAddRow", actualValues(), [](Call& call) {
                  // Six placeholders, filled by actualArguments in column order.
                  call.execute("INSERT INTO BuilderActual (ActualAmt, ActualDate, BuilderAmtTypeID, BuilderAmtFactor, "
                               "BuilderRegionID, BuilderRegionPaymentID) VALUES (?, ?, ?, ?, ?, ?)",
                               actualArguments(call));
              }});
    {
        // The update's parameters are the add's, with the key first.
        auto parameters = actualValues();
        parameters.insert(parameters.begin(), Parameter{"@BuilderActualID", ado::adInteger, 4});
        Register({"BuilderActualUpdateRow", parameters, [](Call& call) {
                      auto arguments = actualArguments(call);
                      // The key goes last, to fill the WHERE placeholder after the six SET values.
                      arguments.push_back(call["@BuilderActualID"]);
                      call.execute("UPDATE BuilderActual SET ActualAmt = ?, ActualDate = ?, BuilderAmtTypeID = ?, "
                                   "BuilderAmtFactor = ?, BuilderRegionID = ?, BuilderRegionPaymentID = ? "
                                   "WHERE BuilderActualID = ?",
                                   arguments);
                  }});
    }
    // Deletes one actual by its key. Nothing else is removed with it.
    Register({"BuilderActualDeleteRow", {{"@BuilderActualID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM BuilderActual WHERE BuilderActualID = ?", {call["@BuilderActualID"]});
              }});
}

// One parameter list serves both add and update. The key sits fourth here, but the update binds it
// last and the add never reads it.
std::vector<Parameter> builderCoefficientValues() {
    return {{"@CoefYear", ado::adInteger, 4},         {"@Coefficient", ado::adDouble, 8},
            {"@BuilderRegionID", ado::adInteger, 4},  {"@BuilderCoefficientID", ado::adInteger, 4},
            {"@ProductTypeID", ado::adInteger, 4}};
}

// Add and update of builder product coefficients. There is no delete among these procedures.
void registerBuilderCoefficients() {
    // The database gives the new ID; the one the insert sends is not used.
    Register({"BuilderCoefficientAddRow", builderCoefficientValues(), [](Call& call) {
                  // Four columns. BuilderCoefficientID is left out, so the database assigns it.
                  call.execute("INSERT INTO BuilderCoefficient (CoefYear, Coefficient, BuilderRegionID, ProductTypeID) "
                               "VALUES (?, ?, ?, ?)",
                               {call["@CoefYear"], call["@Coefficient"], call["@BuilderRegionID"], call["@ProductTypeID"]});
              }});
    // The fifth argument, @BuilderCoefficientID, fills the WHERE placeholder. The other four match
    // the SET order.
    Register({"BuilderCoefficientUpdateRow", builderCoefficientValues(), [](Call& call) {
                  call.execute("UPDATE BuilderCoefficient SET CoefYear = ?, Coefficient = ?, BuilderRegionID = ?, "
                               "ProductTypeID = ? WHERE BuilderCoefficientID = ?",
                               {call["@CoefYear"], call["@Coefficient"], call["@BuilderRegionID"], call["@ProductTypeID"],
                                call["@BuilderCoefficientID"]});
              }});
}

// A work table (column RegionID) of the builder region and every builder region below it;
// its name goes back in @retval. The date range, the list option and a table name of the
// caller's are taken and stand for nothing: every caller sends Null dates, no name and 0.
// Nobody drops the table; it goes with the stale work tables a day later.
void registerBuilderRegionLists() {
    Register({"GetSimpleBuilderRegionList",
              {{"@retval", ado::adVarChar, 20, ado::adParamOutput},
               {"@RegionID", ado::adInteger, 4},
               {"@Start_DateRange", ado::adVarChar, 20, ado::adParamInput, basic::Variant::Null()},
               {"@End_DateRange", ado::adVarChar, 20, ado::adParamInput, basic::Variant::Null()},
               {"@List_Options", ado::adInteger, 4, ado::adParamInput, basic::Variant(int32_t{0})},
               {"@CustomTableName", ado::adVarChar, 20, ado::adParamInput, basic::Variant::Null()}},
              [](Call& call) {
                  // A new work table with a single INTEGER column RegionID. The name it returns is
                  // what the procedure reports.
                  const std::string table = call.createWorkTable({{"RegionID", "INTEGER"}});
                  // The region and its descendants as a comma-separated ID list for an IN clause.
                  const std::string subtree = regions::BuilderSubtreeList(call, call["@RegionID"]);
                  // An empty list skips the insert, since "IN ()" would not parse. The caller then
                  // gets an empty table, still named in @retval.
                  if (!subtree.empty())
                      call.execute("INSERT INTO " + table + " (RegionID) SELECT BuilderRegionID FROM BuilderRegion "
                                   "WHERE BuilderRegionID IN (" + subtree + ")");
                  // Set in every case, including when no rows were inserted.
                  call.setOutput("@retval", basic::Variant(table));
              }});
}

}  // namespace

// Each helper registers its own set of procedure names. RegisterAll reaches this function once,
// through its call_once.
void RegisterBuilders() {
    registerBuilderRegionLists();
    registerBuilderRegions();
    registerBaseAmounts();
    registerBaseTypes();
    registerActuals();
    registerBuilderCoefficients();
}

}  // namespace procedures
