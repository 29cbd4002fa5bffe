// Procedures of the customer records: retailer regions, the distributor-retailer and
// builder-retailer relations, customer addresses, retailer region product coefficients,
// projected volumes, the distributor-retailer tree and the region pick lists.
#include <string>
#include <vector>

#include "database/procedures/All.h"
#include "database/procedures/PlainRows.h"
#include "database/procedures/Procedures.h"
#include "database/procedures/RegionTrees.h"

namespace procedures {

namespace {

void registerRetailerRegions() {
    // Called with named parameters; the new ID goes back in @retval. No parent (0) makes a
    // root, no division (0) is none, and a missing description is stored empty so that the row
    // can be read back.
    Register({"RetailerRegionAddRow",
              {{"@retval", ado::adInteger, 4, ado::adParamOutput}, {"@RetailerRegionParentID", ado::adInteger, 4},
               {"@RetailerRegionDesc", ado::adVarChar, 50}, {"@DivisionID", ado::adInteger, 4},
               {"@RetailerStoreNo", ado::adVarChar, 50}, {"@RetailerStoreState", ado::adVarChar, 5},
               {"@RetailerRegionNote", ado::adVarChar, 100}, {"@RetailerRegionContractTerms", ado::adVarChar, 50},
               {"@RetailerRegionPayoutType", ado::adChar, 1}, {"@RetailerRegionRebateText", ado::adVarChar, 50},
               {"@ManagerID", ado::adInteger, 4}, {"@Attributes", ado::adInteger, 4}},
              [](Call& call) {
                  basic::Variant desc = call["@RetailerRegionDesc"];
                  call.execute("INSERT INTO RetailerRegion (RetailerRegionParentID, RetailerRegionDesc, DivisionID, "
                               "RetailerStoreNo, RetailerStoreState, RetailerRegionNote, RetailerRegionContractTerms, "
                               "RetailerRegionPayoutType, RetailerRegionRebateText, ManagerID, Attributes) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               {regions::ParentOrNull(call["@RetailerRegionParentID"]),
                                desc.isNull() ? basic::Variant("") : desc, regions::ParentOrNull(call["@DivisionID"]),
                                call["@RetailerStoreNo"], call["@RetailerStoreState"], call["@RetailerRegionNote"],
                                call["@RetailerRegionContractTerms"], call["@RetailerRegionPayoutType"],
                                call["@RetailerRegionRebateText"], call["@ManagerID"], call["@Attributes"]});
                  call.setOutput("@retval", call.session().identity());
              }});
    Register({"RetailerRegionUpdateRow",
              {{"@RetailerRegionID", ado::adInteger, 4}, {"@RetailerRegionParentID", ado::adInteger, 4},
               {"@RetailerRegionDesc", ado::adVarChar, 50}, {"@DivisionID", ado::adInteger, 4},
               {"@RetailerStoreNo", ado::adVarChar, 50}, {"@RetailerStoreState", ado::adVarChar, 5},
               {"@RetailerRegionNote", ado::adVarChar, 100}, {"@RetailerRegionContractTerms", ado::adVarChar, 50},
               {"@RetailerRegionPayoutType", ado::adChar, 1}, {"@RetailerRegionRebateText", ado::adVarChar, 50},
               {"@ManagerID", ado::adInteger, 4}, {"@Attributes", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("UPDATE RetailerRegion SET RetailerRegionParentID = ?, RetailerRegionDesc = ?, DivisionID = ?, "
                               "RetailerStoreNo = ?, RetailerStoreState = ?, RetailerRegionNote = ?, "
                               "RetailerRegionContractTerms = ?, RetailerRegionPayoutType = ?, RetailerRegionRebateText = ?, "
                               "ManagerID = ?, Attributes = ? WHERE RetailerRegionID = ?",
                               {call["@RetailerRegionParentID"], call["@RetailerRegionDesc"], call["@DivisionID"],
                                call["@RetailerStoreNo"], call["@RetailerStoreState"], call["@RetailerRegionNote"],
                                call["@RetailerRegionContractTerms"], call["@RetailerRegionPayoutType"],
                                call["@RetailerRegionRebateText"], call["@ManagerID"], call["@Attributes"],
                                call["@RetailerRegionID"]});
              }});
    // Moves the region with its subtree under the parent (0, Null or the region itself: a
    // top-level retailer) and hands back 0: the region moved, no copy. A missing region or
    // parent, and a parent below the region, are refused.
    Register({"RetailerCopyOrMoveChild",
              {{"@retval", ado::adInteger, 4, ado::adParamOutput}, {"@RegionID", ado::adInteger, 4},
               {"@RegionParentID", ado::adInteger, 4}},
              [](Call& call) {
                  regions::MoveRegion(call, regions::RetailerRegionTree(), call["@RegionID"], call["@RegionParentID"]);
                  call.setOutput("@retval", basic::Variant(int32_t{0}));
              }});
    // Takes the retirement ranges, workbook options, address and market rows with the region.
    Register({"RetailerRegionDeleteRow", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  regions::DeleteRegion(
                      call, {"RetailerRegion", "RetailerRegionID", "RetailerRegionParentID",
                             "udf_RetailerRegionDependencies", 0x10A00,
                             {"DELETE FROM RetailerRetire WHERE RetailerRegionID = ?",
                              "DELETE FROM RetailerRebateVisualOption WHERE RetailerRegionID = ?",
                              "DELETE FROM CustomerAddresses WHERE RegionTypeCode = 'R' AND RegionID = ?",
                              "DELETE FROM RegionMarkets WHERE RegionTypeCode = 'R' AND RegionID = ?"}});
              }});
}

// An empty text is stored as Null however a caller sent it (the record's insert sends '', its
// update Null): a relation's notes and terms read alike whichever way they were written.
basic::Variant emptyAsNull(const basic::Variant& value) {
    return value.isString() && value.toString().empty() ? basic::Variant::Null() : value;
}

void registerDistributorRetailerRelations() {
    // The allocation arrives as a quoted number ('0.25').
    Register({"DistributorRetailerRegionAddRow",
              {{"@DistributorRegionID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4},
               {"@ContractTerms", ado::adVarChar, 100}, {"@DistroRetailNotes", ado::adVarChar, 100},
               {"@AllocatePercent", ado::adCurrency, 8}},
              [](Call& call) {
                  call.execute("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID, ContractTerms, "
                               "DistroRetailNotes, AllocatePercent) VALUES (?, ?, ?, ?, ?)",
                               {call["@DistributorRegionID"], call["@RetailerRegionID"], emptyAsNull(call["@ContractTerms"]),
                                emptyAsNull(call["@DistroRetailNotes"]), call["@AllocatePercent"]});
              }});
    Register({"DistributorRetailerRegionUpdateRow",
              {{"@DistroRetailID", ado::adInteger, 4}, {"@ContractTerms", ado::adVarChar, 100},
               {"@DistroRetailNotes", ado::adVarChar, 100}, {"@AllocatePercent", ado::adCurrency, 8}},
              [](Call& call) {
                  call.execute("UPDATE DistributorRetailerRegion SET ContractTerms = ?, DistroRetailNotes = ?, "
                               "AllocatePercent = ? WHERE DistroRetailID = ?",
                               {emptyAsNull(call["@ContractTerms"]), emptyAsNull(call["@DistroRetailNotes"]),
                                call["@AllocatePercent"], call["@DistroRetailID"]});
              }});
    // Refused while sales rows are recorded through the relation. The retailer and distributor
    // name the pair the caller means; the fourth argument carries nothing.
    Register({"DistributorRetailerRegionDeleteRow",
              {{"@DistroRetailID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4},
               {"@DistributorRegionID", ado::adInteger, 4}, {"@Flag", ado::adInteger, 4, ado::adParamInput, 1}},
              [](Call& call) {
                  const basic::Variant id = call["@DistroRetailID"];
                  if (call.value("SELECT dbo.udf_DistroRetailRegionDependencies(?)", {id}).toLong() > 0)
                      basic::Raise(ado::provider::IntegrityViolation, ado::ProviderSource,
                                   "The distributor-retailer relation cannot be deleted: sales are recorded through it.");
                  call.execute("DELETE FROM DistributorRetailerRegion WHERE DistroRetailID = ?", {id});
              }});
    // Hands the retailer's relation from the old distributor to the new one with its sales:
    // when the new pair has a relation already, the old relation's sales move to it and the old
    // row goes; otherwise the old row takes the new distributor; without an old relation the
    // new pair's (found or inserted) is used. Terms, notes and allocation are then set, and the
    // relation's ID goes back in @retval.
    Register({"DistributorRetailerRegionMoveRow",
              {{"@OldDistributorRegionID", ado::adInteger, 4}, {"@DistributorRegionID", ado::adInteger, 4},
               {"@RetailerID", ado::adInteger, 4}, {"@ContractTerms", ado::adVarChar, 100},
               {"@DistroRetailNotes", ado::adVarChar, 100}, {"@AllocatePercent", ado::adCurrency, 8},
               {"@retval", ado::adInteger, 4, ado::adParamOutput}},
              [](Call& call) {
                  const basic::Variant retailer = call["@RetailerID"], distributor = call["@DistributorRegionID"];
                  const char* pairSQL =
                      "SELECT DistroRetailID FROM DistributorRetailerRegion WHERE DistributorRegionID = ? AND RetailerRegionID = ?";
                  basic::Variant old = call.value(pairSQL, {call["@OldDistributorRegionID"], retailer});
                  basic::Variant target = call.value(pairSQL, {distributor, retailer});
                  if (!old.isNull() && !target.isNull() && old.toLong() != target.toLong()) {
                      call.execute("UPDATE RetailerRegionSales SET DistroRetailID = ?, DistributorRegionID = ?, "
                                   "RetailerRegionID = ? WHERE DistroRetailID = ?",
                                   {target, distributor, retailer, old});
                      call.execute("DELETE FROM DistributorRetailerRegion WHERE DistroRetailID = ?", {old});
                  } else if (!old.isNull() && target.isNull()) {
                      call.execute("UPDATE DistributorRetailerRegion SET DistributorRegionID = ? WHERE DistroRetailID = ?",
                                   {distributor, old});
                      call.execute("UPDATE RetailerRegionSales SET DistributorRegionID = ?, RetailerRegionID = ? "
                                   "WHERE DistroRetailID = ?",
                                   {distributor, retailer, old});
                      target = old;
                  } else if (target.isNull()) {
                      call.execute("INSERT INTO DistributorRetailerRegion (DistributorRegionID, RetailerRegionID) VALUES (?, ?)",
                                   {distributor, retailer});
                      target = call.session().identity();
                  }
                  call.execute("UPDATE DistributorRetailerRegion SET ContractTerms = ?, DistroRetailNotes = ?, "
                               "AllocatePercent = ? WHERE DistroRetailID = ?",
                               {emptyAsNull(call["@ContractTerms"]), emptyAsNull(call["@DistroRetailNotes"]),
                                call["@AllocatePercent"], target});
                  call.setOutput("@retval", target);
              }});
}

void registerBuilderRetailerRelations() {
    Register({"BuilderRetailerRegionAddRow",
              {{"@BuilderRegionID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4},
               {"@BuilderRetailerNotes", ado::adVarChar, 255}},
              [](Call& call) {
                  call.execute("INSERT INTO BuilderRetailerRegion (BuilderRegionID, RetailerRegionID, BuilderRetailerNotes) "
                               "VALUES (?, ?, ?)",
                               {call["@BuilderRegionID"], call["@RetailerRegionID"], call["@BuilderRetailerNotes"]});
              }});
    Register({"BuilderRetailerRegionUpdateRow",
              {{"@BuilderRegionID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4},
               {"@BuilderRetailID", ado::adInteger, 4}, {"@BuilderRetailerNotes", ado::adVarChar, 255}},
              [](Call& call) {
                  call.execute("UPDATE BuilderRetailerRegion SET BuilderRegionID = ?, RetailerRegionID = ?, "
                               "BuilderRetailerNotes = ? WHERE BuilderRetailID = ?",
                               {call["@BuilderRegionID"], call["@RetailerRegionID"], call["@BuilderRetailerNotes"],
                                call["@BuilderRetailID"]});
              }});
    // Refused while builder actuals still point at the relation.
    Register({"BuilderRetailerRegionDeleteRow", {{"@BuilderRetailID", ado::adInteger, 4}}, [](Call& call) {
                  const basic::Variant id = call["@BuilderRetailID"];
                  if (call.value("SELECT dbo.udf_BuilderRetailRegionDependencies(?)", {id}).toLong() > 0)
                      basic::Raise(ado::provider::IntegrityViolation, ado::ProviderSource,
                                   "The builder-retailer relation cannot be deleted: builder actuals still refer to it.");
                  call.execute("DELETE FROM BuilderRetailerRegion WHERE BuilderRetailID = ?", {id});
              }});
}

std::vector<Parameter> addressValues() {
    return {{"@Address", ado::adVarChar, 255}, {"@City", ado::adVarChar, 50},    {"@State", ado::adVarChar, 20},
            {"@Zip", ado::adVarChar, 20},      {"@Phone", ado::adVarChar, 30},   {"@Fax", ado::adVarChar, 30},
            {"@Contact", ado::adVarChar, 100}, {"@Email", ado::adVarChar, 100}, {"@FTM_ID", ado::adInteger, 4}};
}
std::vector<basic::Variant> addressArguments(Call& call) {
    return {call["@Address"], call["@City"], call["@State"],   call["@Zip"],   call["@Phone"],
            call["@Fax"],     call["@Contact"], call["@Email"], call["@FTM_ID"]};
}

void registerAddresses() {
    {
        auto parameters = addressValues();
        parameters.insert(parameters.begin(), {{"@RegionID", ado::adInteger, 4}, {"@RegionTypeCode", ado::adChar, 1}});
        Register({"CustAddressAddRow", parameters, [](Call& call) {
                      auto arguments = addressArguments(call);
                      arguments.insert(arguments.begin(), {call["@RegionID"], call["@RegionTypeCode"]});
                      call.execute("INSERT INTO CustomerAddresses (RegionID, RegionTypeCode, Address, City, State, Zip, "
                                   "Phone, Fax, Contact, Email, FTM_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                   arguments);
                  }});
    }
    {
        // The customer a row belongs to never changes.
        auto parameters = addressValues();
        parameters.insert(parameters.begin(), Parameter{"@AddressID", ado::adInteger, 4});
        Register({"CustAddressUpdateRow", parameters, [](Call& call) {
                      auto arguments = addressArguments(call);
                      arguments.push_back(call["@AddressID"]);
                      call.execute("UPDATE CustomerAddresses SET Address = ?, City = ?, State = ?, Zip = ?, Phone = ?, "
                                   "Fax = ?, Contact = ?, Email = ?, FTM_ID = ? WHERE AddressID = ?",
                                   arguments);
                  }});
    }
    Register({"CustomerAddressDeleteRow", {{"@AddressID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM CustomerAddresses WHERE AddressID = ?", {call["@AddressID"]});
              }});
}

void registerRetailerCoefficients() {
    Register({"RetailerRegionCoefficientAddRow",
              {{"@CoefYear", ado::adInteger, 4}, {"@Coefficient", ado::adDouble, 8},
               {"@RetailerRegionID", ado::adInteger, 4}, {"@ProductTypeID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("INSERT INTO RetailerRegionCoefficient (CoefYear, Coefficient, RetailerRegionID, ProductTypeID) "
                               "VALUES (?, ?, ?, ?)",
                               {call["@CoefYear"], call["@Coefficient"], call["@RetailerRegionID"], call["@ProductTypeID"]});
              }});
    Register({"RetailerRegionCoefficientUpdateRow",
              {{"@CoefYear", ado::adInteger, 4}, {"@Coefficient", ado::adDouble, 8},
               {"@RetailerRegionID", ado::adInteger, 4}, {"@ProductTypeID", ado::adInteger, 4},
               {"@RetailerRegionCoefficientID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("UPDATE RetailerRegionCoefficient SET CoefYear = ?, Coefficient = ?, RetailerRegionID = ?, "
                               "ProductTypeID = ? WHERE RetailerRegionCoefficientID = ?",
                               {call["@CoefYear"], call["@Coefficient"], call["@RetailerRegionID"], call["@ProductTypeID"],
                                call["@RetailerRegionCoefficientID"]});
              }});
    // Reports the rows it deleted (0 for a key that is gone).
    Register({"RetailerRegionCoefficientDeleteRow", {{"@RetailerRegionCoefficientID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("DELETE FROM RetailerRegionCoefficient WHERE RetailerRegionCoefficientID = ?",
                               {call["@RetailerRegionCoefficientID"]});
              }});
}

// The volume's delete is registered with the relations (Relations.cpp).
void registerProjectedVolumes() {
    RegisterPlainRows("DistroRetailVolume", "DistroRetailVolume", "DistroRetailVolumeID",
                      {{"ProjVolume", ado::adInteger, 4}, {"ProjYear", ado::adInteger, 4},
                       {"RetailerRegionID", ado::adInteger, 4}},
                      kPlainAdd | kPlainUpdate);
}

const char* const kDistributorColumns =
    "d.DistributorRegionID, d.DistributorRegionParentID, d.DistributorRegionName, d.DistributorRegionLocation, "
    "d.DistributorRegionState, d.CustomerRegion, d.DistributorRegionNote, d.ZTN_CustID, d.ZTN_Address_Seq_Num, "
    "d.RegionMarketID, d.Attributes";

// The active flag of a relation tree's group: "Y", or "N" when bit 0x1000 marks the region inactive.
std::string activeFlag(const std::string& alias) {
    return "CASE WHEN (COALESCE(" + alias + ".Attributes, 0) & 4096) = 0 THEN 'Y' ELSE 'N' END";
}

// The columns of a relation tree's work table: `groups` groups of text, ID, type letter and
// active flag (Text1, ID1, Type1, Active1, Text2 …).
std::vector<std::pair<std::string, std::string>> treeColumns(int groups) {
    std::vector<std::pair<std::string, std::string>> columns;
    for (int g = 1; g <= groups; ++g)
        for (const auto& [name, type] : {std::pair{"Text", "VARCHAR(255)"}, std::pair{"ID", "INTEGER"},
                                         std::pair{"Type", "VARCHAR(1)"}, std::pair{"Active", "VARCHAR(1)"}})
            columns.emplace_back(std::string(name) + std::to_string(g), type);
    return columns;
}

// An empty group of a relation tree's row, typed as the work table's columns: the server
// reads a bare Null in a UNION as text, which does not match the IDs of a later branch.
const char* const kNoTreeGroup =
    "CAST(NULL AS VARCHAR(255)), CAST(NULL AS INT), CAST(NULL AS VARCHAR(1)), CAST(NULL AS VARCHAR(1))";

std::string treeInsert(const std::string& table, int groups) {
    std::string names;
    for (const auto& column : treeColumns(groups)) names += (names.empty() ? "" : ", ") + column.first;
    return "INSERT INTO " + table + " (" + names + ") ";
}

void registerRelationTrees() {
    // Every distributor for the relation windows' tree: the top-level ones as roots, their
    // branches (and theirs) below them. Inactive ones are listed too, so that every stored
    // relation has a node. Rows by root name and ID, then by branch name.
    Register({"DistroRetailTreeSub",
              {{"@retval", ado::adVarChar, 20, ado::adParamOutput},
               {"@RetailerRegionID", ado::adInteger, 4, ado::adParamInput, basic::Variant(int32_t{0})}},
              [](Call& call) {
                  const std::string table = call.createWorkTable(treeColumns(3));
                  const std::string isRoot = "(t.DistributorRegionParentID IS NULL OR "
                                             "t.DistributorRegionParentID = t.DistributorRegionID)";
                  const auto group = [](const std::string& alias, bool branch) {
                      return (branch ? "dbo.udf_ProperNameFromID(" + alias + ".DistributorRegionID, 'D')"
                                     : alias + ".DistributorRegionName") +
                             ", " + alias + ".DistributorRegionID, 'D', " + activeFlag(alias);
                  };
                  call.execute(treeInsert(table, 3) +
                               "SELECT " + group("t", false) + ", " + kNoTreeGroup + ", " + kNoTreeGroup +
                               " FROM DistributorRegion AS t WHERE " + isRoot +
                               " UNION ALL SELECT " + group("t", false) + ", " + group("b", true) + ", " + kNoTreeGroup +
                               " FROM DistributorRegion AS b "
                               "INNER JOIN DistributorRegion AS t ON t.DistributorRegionID = b.DistributorRegionParentID "
                               "WHERE b.DistributorRegionID <> t.DistributorRegionID AND " + isRoot +
                               " UNION ALL SELECT " + group("t", false) + ", " + group("b", true) + ", " + group("s", true) +
                               " FROM DistributorRegion AS s "
                               "INNER JOIN DistributorRegion AS b ON b.DistributorRegionID = s.DistributorRegionParentID "
                               "INNER JOIN DistributorRegion AS t ON t.DistributorRegionID = b.DistributorRegionParentID "
                               "WHERE s.DistributorRegionID <> b.DistributorRegionID "
                               "AND b.DistributorRegionID <> t.DistributorRegionID AND " + isRoot +
                               " ORDER BY 1, 2, 5, 9");
                  call.setOutput("@retval", basic::Variant(table));
              }});

    // Every builder region (whatever its level) as a root keyed by its own ID, with the
    // distributors related to the retailer below each. @BuilderRegionID above 0 keeps that
    // builder region alone. Rows by builder name and ID, then by distributor name.
    Register({"TreeBuilderRetailerDistributor",
              {{"@retval", ado::adVarChar, 20, ado::adParamOutput},
               {"@BuilderRegionID", ado::adInteger, 4, ado::adParamInput, basic::Variant(int32_t{0})},
               {"@RetailerRegionID", ado::adInteger, 4, ado::adParamInput, basic::Variant(int32_t{0})}},
              [](Call& call) {
                  const std::string table = call.createWorkTable(treeColumns(2));
                  const basic::Variant& builder = call["@BuilderRegionID"];
                  const basic::Variant& retailer = call["@RetailerRegionID"];
                  const int32_t builderID = builder.isNull() ? 0 : static_cast<int32_t>(builder.toLong());
                  call.execute(treeInsert(table, 2) +
                                   "SELECT b.BuilderRegionName, b.BuilderRegionID, 'B', " + activeFlag("b") +
                                   ", dbo.udf_ProperNameFromID(d.DistributorRegionID, 'D'), d.DistributorRegionID, "
                                   "CASE WHEN d.DistributorRegionID IS NULL THEN NULL ELSE 'D' END, "
                                   "CASE WHEN d.DistributorRegionID IS NULL THEN NULL ELSE " + activeFlag("d") + " END "
                                   "FROM BuilderRegion AS b "
                                   "LEFT JOIN DistributorRegion AS d ON d.DistributorRegionID IN "
                                   "(SELECT drr.DistributorRegionID FROM DistributorRetailerRegion AS drr "
                                   "WHERE drr.RetailerRegionID = ?) "
                                   "WHERE (? <= 0 OR b.BuilderRegionID = ?) ORDER BY 1, 2, 5",
                               {retailer.isNull() ? basic::Variant(int32_t{0}) : retailer, basic::Variant(builderID),
                                basic::Variant(builderID)});
                  call.setOutput("@retval", basic::Variant(table));
              }});
}

void registerRegionLists() {
    // Without a retailer: the retailer-distributor pairs for the distributor-retailer tree, one
    // row per DistributorRetailerRegion row and one row with a Null distributor for each
    // top-level retailer that buys from none; by retailer description, retailer ID, then
    // distributor name, so one retailer's rows are adjacent.
    // With a retailer: the distinct distributor regions related to it or to any region below
    // it, by name, on rows carrying the given retailer.
    Register({"DistroRetailTreePopulate",
              {{"@RetailerRegionID", ado::adInteger, 4, ado::adParamInput, basic::Variant::Null()}},
              [](Call& call) {
                  const basic::Variant& retailer = call["@RetailerRegionID"];
                  const std::string columns = kDistributorColumns;
                  if (retailer.isNull()) {
                      call.returnRows(
                          "SELECT " + columns + ", r.RetailerRegionID, r.RetailerRegionDesc "
                          "FROM DistributorRetailerRegion AS drr "
                          "INNER JOIN RetailerRegion AS r ON r.RetailerRegionID = drr.RetailerRegionID "
                          "INNER JOIN DistributorRegion AS d ON d.DistributorRegionID = drr.DistributorRegionID "
                          "UNION ALL "
                          "SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                          "r.RetailerRegionID, r.RetailerRegionDesc FROM RetailerRegion AS r "
                          "WHERE (r.RetailerRegionParentID IS NULL OR r.RetailerRegionParentID = r.RetailerRegionID) "
                          "AND NOT EXISTS (SELECT 1 FROM DistributorRetailerRegion AS x "
                          "WHERE x.RetailerRegionID = r.RetailerRegionID) "
                          "ORDER BY 13, 12, 3");
                      return;
                  }
                  const std::string subtree = regions::RetailerSubtreeList(call, retailer);
                  call.returnRows("SELECT " + columns + ", r.RetailerRegionID, r.RetailerRegionDesc "
                                  "FROM DistributorRegion AS d "
                                  "LEFT JOIN RetailerRegion AS r ON r.RetailerRegionID = ? "
                                  "WHERE d.DistributorRegionID IN (SELECT drr.DistributorRegionID "
                                  "FROM DistributorRetailerRegion AS drr WHERE drr.RetailerRegionID IN (" + subtree + ")) "
                                  "ORDER BY d.DistributorRegionName",
                                  {retailer});
              }});

    // The distributor-retailer tree as rows of four-field groups (text, ID, type letter, "Y" or
    // "N" when bit 0x1000 marks the region inactive) in a work table whose name goes back in
    // @retval; the caller drops it. @List_Options 1: one row per relation, the relation's
    // top-level retailer, its distributor, then the related region. Otherwise: every top-level
    // retailer with each distributor related to it or to a region below it, and a row of its
    // own for a retailer related to none. Rows by retailer name and ID, distributor name,
    // region name, so one retailer's rows are adjacent.
    Register({"RetailDistroTreeSub",
              {{"@retval", ado::adVarChar, 20, ado::adParamOutput},
               {"@BuilderRegionID", ado::adInteger, 4, ado::adParamInput, basic::Variant(int32_t{0})},
               {"@RetailerRegionID", ado::adInteger, 4, ado::adParamInput, basic::Variant(int32_t{0})},
               {"@DistributorRegionID", ado::adInteger, 4, ado::adParamInput, basic::Variant(int32_t{0})},
               {"@List_Options", ado::adInteger, 4, ado::adParamInput, basic::Variant(int32_t{0})}},
              [](Call& call) {
                  const std::string table = call.createWorkTable(treeColumns(3));
                  const auto flag = activeFlag;
                  const std::string into = treeInsert(table, 3);
                  const basic::Variant& options = call["@List_Options"];
                  if (!options.isNull() && options.toLong() == 1) {
                      call.execute(into +
                                   "SELECT t.RetailerRegionDesc, t.RetailerRegionID, 'R', " + flag("t") +
                                   ", d.DistributorRegionName, d.DistributorRegionID, 'D', " + flag("d") +
                                   ", r.RetailerRegionDesc, r.RetailerRegionID, 'R', " + flag("r") +
                                   " FROM DistributorRetailerRegion AS drr "
                                   "INNER JOIN Retailers_V AS v ON v.RetailerRegionID = drr.RetailerRegionID "
                                   "INNER JOIN RetailerRegion AS t ON t.RetailerRegionID = v.TopLevelParentID "
                                   "INNER JOIN RetailerRegion AS r ON r.RetailerRegionID = drr.RetailerRegionID "
                                   "INNER JOIN DistributorRegion AS d ON d.DistributorRegionID = drr.DistributorRegionID "
                                   "ORDER BY 1, 2, 5, 9, 10");
                  } else {
                      call.execute(into +
                                   "SELECT t.RetailerRegionDesc, t.RetailerRegionID, 'R', " + flag("t") +
                                   ", d.DistributorRegionName, d.DistributorRegionID, "
                                   "CASE WHEN d.DistributorRegionID IS NULL THEN NULL ELSE 'D' END, "
                                   "CASE WHEN d.DistributorRegionID IS NULL THEN NULL ELSE " + flag("d") + " END"
                                   ", NULL, NULL, NULL, NULL FROM RetailerRegion AS t "
                                   "LEFT JOIN (SELECT DISTINCT v.TopLevelParentID AS TopID, drr.DistributorRegionID AS DistID "
                                   "FROM DistributorRetailerRegion AS drr "
                                   "INNER JOIN Retailers_V AS v ON v.RetailerRegionID = drr.RetailerRegionID) AS rel "
                                   "ON rel.TopID = t.RetailerRegionID "
                                   "LEFT JOIN DistributorRegion AS d ON d.DistributorRegionID = rel.DistID "
                                   "WHERE t.RetailerRegionParentID IS NULL OR t.RetailerRegionParentID = t.RetailerRegionID "
                                   "ORDER BY 1, 2, 5, 6");
                  }
                  call.setOutput("@retval", basic::Variant(table));
              }});

    // The regions of one kind for a grid column's pick list, active ones only, named as the
    // program names them everywhere (udf_ProperNameFromID) and ordered by that name: "D"
    // distributors, "R" retailers, "B" builders; any other code gives no rows.
    // @RetailerRegionID above 0 keeps, for "R", only that retailer region and the regions
    // below it; 0 (or none) means every retailer. @DistributorRegionID, @BuilderRegionID and
    // the three options are accepted and select nothing yet.
    Register({"GetRegionPicklist",
              {{"@RegionTypeCode", ado::adVarChar, 1}, {"@DistributorRegionID", ado::adInteger, 4},
               {"@RetailerRegionID", ado::adInteger, 4}, {"@BuilderRegionID", ado::adInteger, 4},
               {"@Option1", ado::adSmallInt, 2}, {"@Option2", ado::adSmallInt, 2}, {"@Option3", ado::adSmallInt, 2}},
              [](Call& call) {
                  const std::string type = call["@RegionTypeCode"].isNull() ? "" : call["@RegionTypeCode"].toString();
                  const basic::Variant& retailer = call["@RetailerRegionID"];
                  if (type == "D") {
                      call.returnRows("SELECT DistributorRegionID, dbo.udf_ProperNameFromID(DistributorRegionID, 'D') "
                                      "AS DistributorFullName FROM DistributorRegion "
                                      "WHERE (ISNULL(Attributes, 0) & 0x1000) <> 0x1000 ORDER BY 2");
                  } else if (type == "R") {
                      std::string limit;
                      if (!retailer.isNull() && retailer.toLong() > 0)
                          limit = "AND RetailerRegionID IN (" + regions::RetailerSubtreeList(call, retailer) + ") ";
                      call.returnRows("SELECT RetailerRegionID, dbo.udf_ProperNameFromID(RetailerRegionID, 'R') "
                                      "AS RetailerFullName FROM RetailerRegion "
                                      "WHERE (ISNULL(Attributes, 0) & 0x1000) <> 0x1000 " + limit + "ORDER BY 2");
                  } else if (type == "B") {
                      call.returnRows("SELECT BuilderRegionID, dbo.udf_ProperNameFromID(BuilderRegionID, 'B') "
                                      "AS BuilderFullName FROM BuilderRegion "
                                      "WHERE (ISNULL(Attributes, 0) & 0x1000) <> 0x1000 ORDER BY 2");
                  } else {
                      call.returnRows("SELECT DistributorRegionID FROM DistributorRegion WHERE 1 = 0");
                  }
              }});
}

}  // namespace

void RegisterCustomers() {
    registerRetailerRegions();
    registerDistributorRetailerRelations();
    registerBuilderRetailerRelations();
    registerAddresses();
    registerRetailerCoefficients();
    registerProjectedVolumes();
    registerRegionLists();
    registerRelationTrees();
}

}  // namespace procedures
