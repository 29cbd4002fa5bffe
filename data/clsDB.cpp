// The gateway's core and its reference lookups.
#include "data/clsDB.h"

#include "data/FirstRow.h"
#include "data/clsProduct.h"
#include "data/clsRetailerRegionRebateInfo.h"
#include "platform/basic/Strings.h"

using namespace clsdb_detail;

namespace {
// A function-local static, so the slot exists from its first use on, whatever order start-up code
// runs in; it stays empty until SetProgramGateway fills it.
std::shared_ptr<clsDB>& programGateway() {
    static std::shared_ptr<clsDB> gateway;
    return gateway;
}
}  // namespace

// The reference points into the installed gateway, so it stays valid only while that gateway stays
// installed or another owner holds it; after SetProgramGateway(nullptr), a reference kept from
// earlier may outlive the object.
clsDB& gDB() {
    if (!programGateway())
        basic::Raise(basic::err::ObjectVariableNotSet, "Ledgra", "Object variable or With block variable not set");
    return *programGateway();
}

// Installing a new gateway drops this slot's share of the old one; the old object is destroyed
// only when no other shared_ptr holds it.
void SetProgramGateway(std::shared_ptr<clsDB> gateway) { programGateway() = std::move(gateway); }

// Every lookup below follows this shape: one command-layer call inside try, and any failure
// rethrown by Reraise with the method's "[clsDB_<method>]" tag put in front of its source.
std::shared_ptr<ado::Recordset> clsDB::GetProducts() {
    try { return simple("exec GetProducts"); } catch (...) { basic::Reraise("[clsDB_GetProducts]"); }
}

// firstRecord reads only the first row, into a record bound to the gateway's connection string;
// the ID goes in as plain decimal text, so no quoting is needed.
std::shared_ptr<clsProduct> clsDB::GetProduct(int32_t productTypeID) {
    try {
        return firstRecord<clsProduct>(simple("SELECT * FROM Product WHERE ProductTypeID = " + std::to_string(productTypeID)),
                                       dbExec_->ConnectString());
    } catch (...) { basic::Reraise("[clsDB_GetProduct]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetProducts_PrintVisible() {
    try { return simple("exec GetProducts_PrintVisible"); } catch (...) { basic::Reraise("[clsDB_GetProducts_PrintVisible]"); }
}

// Unlike the simple() reads, this goes through RunSQLReturnRS_RW, so the grid gets a recordset it
// can edit.
std::shared_ptr<ado::Recordset> clsDB::GetProductsRW() {
    try {
        return dbExec_->RunSQLReturnRS_RW("SELECT ProductDesc, PrintVisible, ProductTypeID FROM Product", {});
    } catch (...) { basic::Reraise("[clsDB_GetProductsRW]"); }
}

// A DELETE that matches no row changes nothing and raises nothing, so an unknown ID passes
// silently.
void clsDB::DeleteProduct(int32_t productTypeID) {
    try { simple("DELETE Product WHERE ProductTypeID = " + std::to_string(productTypeID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteProduct]"); }
}

void clsDB::DeleteManager(int32_t managerID) {
    // The managers' table is FieldTechnicalManagers, as every read and the manager record name it.
    try { simple("DELETE FieldTechnicalManagers WHERE ManagerID = " + std::to_string(managerID)); }
    catch (...) { basic::Reraise("[clsDB_DeleteManager]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderPayoutTypes() {
    try { return simple("SELECT * FROM BuilderPayoutType"); } catch (...) { basic::Reraise("[clsDB_GetBuilderPayoutTypes]"); }
}

// allActive true lists active managers of every type code, with ID and name only; false lists only
// types F and N, and the LEFT JOIN keeps a manager whose RSM_ID matches no manager, with a Null
// RSM_Name.
std::shared_ptr<ado::Recordset> clsDB::GetFTManagers(bool allActive) {
    try {
        if (allActive)
            return simple("SELECT rsm.ManagerID, rsm.ManagerName FROM FieldTechnicalManagers AS rsm "
                          "WHERE rsm.Active = 'Y' ORDER BY rsm.ManagerName");
        return simple("SELECT ftm.ManagerID, ftm.ManagerName, rsm.ManagerName AS RSM_Name "
                      "FROM FieldTechnicalManagers AS ftm LEFT JOIN FieldTechnicalManagers AS rsm "
                      "ON ftm.RSM_ID = rsm.ManagerID WHERE ftm.ManagerTypeCode IN ('F', 'N') AND ftm.Active = 'Y' "
                      "ORDER BY ftm.ManagerName");
    } catch (...) { basic::Reraise("[clsDB_GetFTManagers]"); }
}

// The flag is ignored. ORDER BY 2 sorts by the composed name; the LEFT JOIN keeps a market without
// a parent, passing Null as the parent's name.
std::shared_ptr<ado::Recordset> clsDB::GetRegionMarkets(bool) {
    try {
        return simple("SELECT m.MarketID, dbo.udf_ProperName(mp.Name, m.Name, NULL, NULL, NULL) AS [Name] "
                      "FROM Markets AS m LEFT JOIN Markets AS mp ON mp.MarketID = m.ParentMarketID "
                      "WHERE m.Inactive = 0 ORDER BY 2");
    } catch (...) { basic::Reraise("[clsDB_GetRegionMarkets]"); }
}

// The region ID is plain decimal text, and the type code is the only quoted value.
int32_t clsDB::GetRegionMarket(int32_t regionID, const std::string& regionTypeCode) {
    try {
        // The type code is a literal like any other text, so a stray apostrophe cannot end it.
        auto rs = simple("SELECT MarketID From RegionMarkets Where RegionID = " + std::to_string(regionID) +
                         " and RegionTypeCode = " + util_.SQLFormatChar(basic::Variant(regionTypeCode), false));
        return firstLong(rs);
    } catch (...) { basic::Reraise("[clsDB_GetRegionMarket]"); }
}

// The UNION adds a blank entry with ID 0. UNION drops duplicates, so the blank entry shows once
// even though it is selected for every active manager row. When no manager is active at all, it is
// missing.
std::shared_ptr<ado::Recordset> clsDB::GetRSManagers() {
    try {
        return simple("SELECT ManagerID, ManagerName FROM FieldTechnicalManagers WHERE ManagerTypeCode = 'R' "
                      "AND Active = 'Y' UNION SELECT 0 AS ManagerID, ' ' as ManagerName FROM FieldTechnicalManagers "
                      "WHERE Active = 'Y'");
    } catch (...) { basic::Reraise("[clsDB_GetRSManagers]"); }
}

// There is no Inactive filter here, unlike GetRegionMarkets, so a retired market still gets its
// name.
std::string clsDB::GetMarketName(int32_t marketID) {
    try {
        return firstText(simple("SELECT dbo.udf_ProperName(mp.Name, m.Name, NULL, NULL, NULL) FROM Markets AS m "
                                "LEFT JOIN Markets AS mp ON mp.MarketID = m.ParentMarketID WHERE m.MarketID = " +
                                std::to_string(marketID)));
    } catch (...) { basic::Reraise("[clsDB_GetMarketName]"); }
}

std::string clsDB::GetManagerName(int32_t managerID) {
    try {
        return firstText(simple("SELECT ManagerName FROM FieldTechnicalManagers WHERE ManagerID = " +
                                std::to_string(managerID)));
    } catch (...) { basic::Reraise("[clsDB_GetManagerName]"); }
}

namespace clsdb_detail {
// Fills the placeholders [a] and [b] with the caller's table and condition text. The result stays
// empty when the recordset is missing, not open or has no row, or when the value is Null. An
// aggregate over zero rows returns one Null row, so a condition that matches nothing also comes
// back empty.
basic::Variant stamp(clsDB& db, std::string sql, const std::string& table, const std::string& condition) {
    sql = basic::Replace(basic::Replace(sql, "[a]", table), "[b]", condition);
    auto rs = db.DBExec()->ExecSimpleSQL(sql, false);
    basic::Variant result;
    if (rs && rs->State() == ado::adStateOpen && !rs->EOF_()) {
        const basic::Variant& v = rs->Fields(basic::Variant(int32_t{0})).Value();
        if (!v.isNull()) result = v;
    }
    closeQuietly(rs);
    return result;
}
}  // namespace clsdb_detail

// MIN gives the earliest creation stamp among the matching rows.
basic::Variant clsDB::GetDateCreated(const std::string& tableName, const std::string& condition) {
    try {
        return stamp(*this, "SELECT MIN(DateCreated) AS DateCreated FROM [a] WHERE [b]", tableName, condition);
    } catch (...) { basic::Reraise("[clsDB_GetDateCreated]"); }
}

// MAX gives the latest change stamp among the matching rows.
basic::Variant clsDB::GetLastModified(const std::string& tableName, const std::string& condition) {
    try {
        return stamp(*this, "SELECT MAX(LastModified) AS LastModified FROM [a] WHERE [b]", tableName, condition);
    } catch (...) { basic::Reraise("[clsDB_GetLastModified]"); }
}

// Only "B" chooses the builder tables; every other code reads the retailer tables. The period
// clause is added only when regionID is non-zero and the end text parses as a date; for a 31
// December end, the payout types are 'M', 'Q' and 'A'.
std::shared_ptr<ado::Recordset> clsDB::GetProgramNames(const std::string& regionTypeCode, int32_t regionID,
                                                       const std::string& periodEndDate, bool notInRegion) {
    try {
        const bool builder = regionTypeCode == "B";
        const std::string id = std::to_string(regionID);
        std::string period;
        const std::string payoutTypes = PayoutTypesDue(periodEndDate);
        if (regionID != 0 && !payoutTypes.empty())
            period = " AND " + util_.SQLFormatDate(basic::Variant(periodEndDate), false) +
                     " BETWEEN rp.RebateProgramEffDate AND rp.RebateProgramTermDate " +
                     " AND rp.RebatePayoutType IN (" + payoutTypes + ") ";
        std::string sql =
            "SELECT DISTINCT rp.RebateProgramID, rp.RebateProgramName, rp.RebateProgramTieredCalcCode, "
            "rp.RebateProgramTermDate, rp.RebateProgramName FROM RebatePrograms AS rp ";
        std::string column;
        if (builder) {
            sql += "LEFT JOIN BuilderRebateBaseAmt AS ba ON rp.RebateProgramID = ba.RebateProgramID "
                   "LEFT JOIN BuilderRegion AS br ON br.BuilderRegionID = ba.BuilderRegionID "
                   "WHERE rp.RegionTypeCode = 'B' ";
            column = "br.BuilderRegionID";
        } else {
            sql += "LEFT JOIN RetailerRegionOtherRebateInfo AS ri ON rp.RebateProgramID = ri.RebateProgramID "
                   "LEFT JOIN RetailerRegion AS rr ON rr.RetailerRegionID = ri.RetailerRegionID "
                   "WHERE rp.RegionTypeCode <> 'B' ";
            column = "rr.RetailerRegionID";
        }
        // With regionID 0 the clause reads "(... AND 0 <> 0) OR 0 = 0", which lets every program
        // of the kind through. With 12 it reads "col = 12" (or "<> 12"). A program without an
        // assignment row joins a Null column and fails both tests, so it is listed only for region
        // 0.
        sql += "AND ((" + column + (notInRegion ? " <> " : " = ") + id + " AND " + id + " <> 0) OR " + id + " = 0)";
        sql += period;
        // With a region, the programs ending latest come first; without one, the list is by name
        // alone.
        sql += regionID != 0 ? " ORDER BY rp.RebateProgramTermDate DESC, rp.RebateProgramName "
                             : " ORDER BY rp.RebateProgramName ";
        return simple(sql);
    } catch (...) { basic::Reraise("[clsDB_GetProgramNames]"); }
}

// Inactive managers are included here, since this grid is where Active is edited.
std::shared_ptr<ado::Recordset> clsDB::GetManagersRW() {
    try {
        return dbExec_->RunSQLReturnRS_RW("SELECT ManagerID, ManagerName, ManagerTypeCode, RSM_ID, Active "
                                          "FROM FieldTechnicalManagers ORDER BY ManagerName, ManagerTypeCode",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetManagersRW]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetBuilderAreas() {
    try { return simple("SELECT * FROM BuilderArea"); } catch (...) { basic::Reraise("[clsDB_GetBuilderAreas]"); }
}

std::string clsDB::GetMillName(int32_t millID) {
    try { return firstText(simple("SELECT MillName from Mill where MillID = " + std::to_string(millID))); }
    catch (...) { basic::Reraise("[clsDB_GetMillName]"); }
}

// An inactive mill stays in the list when its AlwaysInclude is non-zero.
std::shared_ptr<ado::Recordset> clsDB::GetMills() {
    try {
        return dbExec_->RunSQLReturnRS_RW("SELECT * FROM Mill WHERE Inactive = 0 OR AlwaysInclude <> 0 ORDER BY MillName",
                                          {});
    } catch (...) { basic::Reraise("[clsDB_GetMills]"); }
}

void clsDB::DeleteMill(int32_t millID) {
    try { simple("DELETE Mill WHERE MillID = " + std::to_string(millID)); } catch (...) { basic::Reraise("[clsDB_DeleteMill]"); }
}

// An empty list returns every mill, inactive ones too. A list such as "3,7" returns only active
// mills other than 3 and 7.
std::shared_ptr<ado::Recordset> clsDB::GetOtherMills(const std::string& millIDs) {
    try {
        if (millIDs.empty()) return simple("SELECT MillID, MillName FROM Mill ");
        // The list goes into the statement as it stands, so it may hold nothing but IDs.
        return simple("SELECT MillID, MillName FROM Mill  WHERE MillID NOT IN (" +
                      checkedIDList("GetOtherMills", millIDs) + ") AND Inactive = 0");
    } catch (...) { basic::Reraise("[clsDB_GetOtherMills]"); }
}

std::string clsDB::GetRetailRebateTypeDesc(int32_t retailRebateTypeID) {
    try {
        return firstText(simple("SELECT RetailRebateTypeDesc FROM RetailRebateType WHERE RetailRebateTypeID = " +
                                std::to_string(retailRebateTypeID)));
    } catch (...) { basic::Reraise("[clsDB_GetRetailRebateTypeDesc]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailRebateTypes() {
    try { return simple("exec GetRetailRebateTypes"); } catch (...) { basic::Reraise("[clsDB_GetRetailRebateTypes]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetRetailerPayoutTypes() {
    try { return simple("SELECT * FROM RetailerPayoutType ORDER BY RetailerRegionPayoutType"); }
    catch (...) { basic::Reraise("[clsDB_GetRetailerPayoutTypes]"); }
}

// The rows are sorted newest CreationDate first, so firstRecord picks the latest; when there is
// none, the caller gets the factory's new, unsaved record.
std::shared_ptr<clsRetailerRegionRebateInfo> clsDB::GetRetailerRegionRebateInfo(int32_t retailerRegionID) {
    try {
        auto rs = simple("SELECT * FROM RetailerRegionRebateInfo WHERE RetailerRegionID = " + std::to_string(retailerRegionID) +
                         " ORDER BY CreationDate Desc");
        auto info = firstRecord<clsRetailerRegionRebateInfo>(rs, dbExec_->ConnectString());
        return info ? info : CreateRetailerRegionRebateInfo();
    } catch (...) { basic::Reraise("[clsDB_GetRetailerRegionRebateInfo]"); }
}

// Only the presence of a row matters, so the recordset is closed before the answer goes back.
bool clsDB::GetRetailRebateVisualOption(int32_t retailerRegionID, int32_t optionTypeID) {
    try {
        auto rs = simple("exec GetRetailRebateVisualOption " + std::to_string(retailerRegionID) + ", " +
                         std::to_string(optionTypeID));
        bool found = hasRow(*rs);
        closeQuietly(rs);
        return found;
    } catch (...) { basic::Reraise("[clsDB_GetRetailRebateVisualOption]"); }
}
