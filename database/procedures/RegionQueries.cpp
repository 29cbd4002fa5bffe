// Procedures that read the customer regions: one region row of each tree and a distributor-
// retailer relation, the duplicates a bulk import looks for, retirement tests, and the product
// coefficients of retailers and distributors.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"
#include "platform/basic/Strings.h"

namespace procedures {

namespace {

// A duplicate finder: the stored regions, inactive ones too, whose compared columns all equal
// the values given. Texts compare as the schema compares them (case and trailing blanks do not
// count), and leading blanks do not count either; a Null given matches Null or an empty text.
// Lowest ID first.
void registerDuplicateFinder(const std::string& procedure, const std::string& table, const std::string& key,
                             const std::vector<std::string>& columns) {
    std::vector<Parameter> parameters;
    std::string where;
    for (const auto& column : columns) {
        parameters.push_back({"@" + column, ado::adVarChar, 255});
        where += std::string(where.empty() ? "" : " AND ") + "UPPER(LTRIM(RTRIM(ISNULL(" + column + ", '')))) = ?";
    }
    const std::string sql = "SELECT " + key + " FROM " + table + " WHERE " + where + " ORDER BY " + key;
    Register({procedure, parameters, [sql, columns](Call& call) {
                  std::vector<basic::Variant> values;
                  for (const auto& column : columns) {
                      const basic::Variant& given = call["@" + column];
                      values.emplace_back(given.isNull() ? std::string() : basic::UCase(basic::Trim(given.toString())));
                  }
                  call.returnRows(sql, values);
              }});
}

// A retirement test: Retired is the number of the region's spans that hold the year (start at
// most the year, end Null or at least it); a span without a start year holds no year.
void registerRetirementTest(const std::string& procedure, const std::string& table, const std::string& key) {
    const std::string sql = "SELECT COUNT(*) AS Retired FROM " + table + " WHERE " + key +
                            " = ? AND StartYear IS NOT NULL AND StartYear <= ? AND (EndYear IS NULL OR EndYear >= ?)";
    Register({procedure, {{"@" + key, ado::adInteger, 4}, {"@QueryYear", ado::adInteger, 4}}, [sql, key](Call& call) {
                  call.returnRows(sql, {call["@" + key], call["@QueryYear"], call["@QueryYear"]});
              }});
}

// The years for which one owner has coefficients, in ascending order.
void registerCoefficientYears(const std::string& procedure, const std::string& table, const std::string& owner) {
    const std::string sql = "SELECT DISTINCT CoefYear FROM " + table + " WHERE " + owner + " = ? ORDER BY CoefYear";
    Register({procedure, {{"@" + owner, ado::adInteger, 4}}, [sql, owner](Call& call) {
                  call.returnRows(sql, {call["@" + owner]});
              }});
}

// The stored coefficients of one owner and year, one row per product type; CID is the row's key.
void registerCoefficientData(const std::string& procedure, const std::string& table, const std::string& owner) {
    const std::string sql = "SELECT " + table + "ID AS CID, ProductTypeID, Coefficient, CoefYear, " + owner + " FROM " +
                            table + " WHERE " + owner + " = ? AND CoefYear = ? ORDER BY ProductTypeID";
    Register({procedure, {{"@" + owner, ado::adInteger, 4}, {"@CoefYear", ado::adInteger, 4}}, [sql, owner](Call& call) {
                  call.returnRows(sql, {call["@" + owner], call["@CoefYear"]});
              }});
}

}  // namespace

void RegisterRegionQueries() {
    // The row a region record reads, or none.
    for (const char* kind : {"Retailer", "Distributor", "Builder"}) {
        const std::string table = std::string(kind) + "Region", key = "@" + table + "ID";
        const std::string sql = "SELECT * FROM " + table + " WHERE " + table + "ID = ?";
        Register({"Get" + table, {{key, ado::adInteger, 4}}, [sql, key](Call& call) { call.returnRows(sql, {call[key]}); }});
    }
    // The relation of the pair, or none.
    Register({"GetDistributorRetailerRegion",
              {{"@DistributorRegionID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT * FROM DistributorRetailerRegion WHERE DistributorRegionID = ? "
                                  "AND RetailerRegionID = ? ORDER BY DistroRetailID",
                                  {call["@DistributorRegionID"], call["@RetailerRegionID"]});
              }});

    registerDuplicateFinder("FindRetailerRegionDuplicate", "RetailerRegion", "RetailerRegionID",
                            {"RetailerRegionDesc", "RetailerStoreNo", "RetailerStoreState"});
    registerDuplicateFinder("FindDistributorRegionDuplicate", "DistributorRegion", "DistributorRegionID",
                            {"DistributorRegionName", "DistributorRegionLocation", "DistributorRegionState"});
    registerDuplicateFinder("FindBuilderRegionDuplicate", "BuilderRegion", "BuilderRegionID", {"BuilderRegionName"});

    registerRetirementTest("IsRetailerRetired", "RetailerRetire", "RetailerRegionID");
    registerRetirementTest("IsBuilderRetired", "BuilderRetire", "BuilderRegionID");

    registerCoefficientYears("GetRetailerRegionCoefficientYears", "RetailerRegionCoefficient", "RetailerRegionID");
    registerCoefficientYears("GetDistributorCoefficientYears", "DistributorCoefficient", "DistributorRegionID");
    registerCoefficientData("GetRetailerRegionCoefficientData", "RetailerRegionCoefficient", "RetailerRegionID");
    registerCoefficientData("GetDistributorCoefficientData", "DistributorCoefficient", "DistributorRegionID");
}

}  // namespace procedures
