#pragma once
// The data gateway: the one object through which windows, controllers, generators and
// reports reach the database. It holds its command layer (DBExec, where the connection
// string lives) and a literal formatter, and nothing else: no open connection, no cache.
// Every method builds its SQL text (values as literals, IDs as plain decimal text), sends it
// through one command-layer call and hands back a recordset, a value or a record; failures
// come back with "[clsDB_<method>]" put in front of their source.
//
// One class, defined in one source file per domain: clsDB.cpp (the core and reference
// lookups), clsDBFactories.cpp (the record factories), clsDB_Trees.cpp (the customer tree
// readers), clsDB_SalesImport.cpp (the retailer sales import batches) and a clsDB_<Domain>.cpp
// for each domain of the query catalogue. Each domain's declarations sit in its own section
// below, headed by the name of its source file.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/clsUtil.h"
#include "data/GatewayErrors.h"
#include "data/RecordList.h"
#include "data/SQLExec.h"
#include "data/clsDBTree.h"

class clsBuilderActual;
class clsBuilderKestrin;
class clsBuilderKestrinMillAlloc;
class clsBuilderMillAllocPayment;
class clsBuilderRebateBaseAmt;
class clsBuilderRebateBaseType;
class clsBuilderRegion;
class clsBuilderRegionAccrual;
class clsBuilderRegionPayment;
class clsBuilderRegionPaymentAdjust;
class clsBuilderRetailerRegion;
class clsCustomerAddress;
class clsDistroRetailVolume;
class clsDistributorCoefficient;
class clsDistributorRegion;
class clsDistributorRetailerRegion;
class clsKPXBatch;
class clsKPXProduct;
class clsKPXSales;
class clsKPXShipTo;
class clsKestrinAccount;
class clsManager;
class clsMill;
class clsProduct;
class clsRebateProgram;
class clsRetailMillAlloc;
class clsRetailMillAllocAdjust;
class clsRetailMillAllocByPercent;
class clsRetailMillAllocByProduct;
class clsRetailMillAllocByRetailer;
class clsRetailMillAllocByState;
class clsRetailMillAllocPayment;
class clsRetailerOtherRebateInfo;
class clsRetailerRegion;
class clsRetailerRegionCoefficient;
class clsRetailerRegionAccrual;
class clsRetailerRegionPayment;
class clsRetailerRegionPaymentAdjust;
class clsRetailerRegionRebateInfo;
class clsRetailerRebateVisualOption;
class clsRetailRebateType;
class IRetailRebateOption;
class clsRetailerRegionSales;
class clsTamberBatch;
class clsTamberProduct;
class clsTamberSales;
class clsTamberShipTo;

// The KPX distributor: distributor region 4, which the distributor lists of the sales
// worksheets leave out.
constexpr int32_t kKpxDistributor = 4;

class clsDB : public basic::Object {
public:
    std::string typeName() const override { return "clsDB"; }

    // Hands the string to DBExec (one test connection). No tag: a failed test reaches the
    // caller with the provider's own source, and the string stays stored.
    void setConnection(const std::string& connectString) { dbExec_->setConnectString(connectString); }
    const std::string& Connection() const { return dbExec_->ConnectString(); }
    // The gateway's one command layer, the same object on every call.
    const std::shared_ptr<SQLExec>& DBExec() const { return dbExec_; }

    // ---- reference lookups ----
    std::shared_ptr<ado::Recordset> GetProducts();
    std::shared_ptr<clsProduct> GetProduct(int32_t productTypeID);   // nullptr when there is none
    std::shared_ptr<ado::Recordset> GetProducts_PrintVisible();
    std::shared_ptr<ado::Recordset> GetProductsRW();
    void DeleteProduct(int32_t productTypeID);
    void DeleteManager(int32_t managerID);
    std::shared_ptr<ado::Recordset> GetBuilderPayoutTypes();
    std::shared_ptr<ado::Recordset> GetFTManagers(bool allActive);
    std::shared_ptr<ado::Recordset> GetRegionMarkets(bool unused = false);
    int32_t GetRegionMarket(int32_t regionID, const std::string& regionTypeCode);
    // The market as GetRegionMarkets names it (with its parent market), inactive ones too;
    // "" when there is no such market.
    std::string GetMarketName(int32_t marketID);
    std::shared_ptr<ado::Recordset> GetRSManagers();
    // A manager's name, whether active or not; "" when there is no such manager.
    std::string GetManagerName(int32_t managerID);
    // Empty when no row matches. Table and condition are SQL the caller writes.
    basic::Variant GetDateCreated(const std::string& tableName, const std::string& condition);
    basic::Variant GetLastModified(const std::string& tableName, const std::string& condition);
    std::shared_ptr<ado::Recordset> GetProgramNames(const std::string& regionTypeCode, int32_t regionID,
                                                    const std::string& periodEndDate, bool notInRegion);
    std::shared_ptr<ado::Recordset> GetManagersRW();
    std::shared_ptr<ado::Recordset> GetBuilderAreas();
    std::string GetMillName(int32_t millID);
    std::shared_ptr<ado::Recordset> GetMills();
    void DeleteMill(int32_t millID);
    // `millIDs`: decimal IDs separated by commas, or empty for every mill.
    std::shared_ptr<ado::Recordset> GetOtherMills(const std::string& millIDs);
    std::string GetRetailRebateTypeDesc(int32_t retailRebateTypeID);
    std::shared_ptr<ado::Recordset> GetRetailRebateTypes();
    std::shared_ptr<ado::Recordset> GetRetailerPayoutTypes();
    // The region's newest rebate information; a new record without a region when it has none.
    std::shared_ptr<clsRetailerRegionRebateInfo> GetRetailerRegionRebateInfo(int32_t retailerRegionID);
    bool GetRetailRebateVisualOption(int32_t retailerRegionID, int32_t optionTypeID);

    // ---- rebate program tiers, payment history and assignments (clsDB_Programs.cpp) ----
    // A tier whose Attributes are exactly 0x4000 is excluded from all of these.
    // The tier's rebate base type; 0 when the tier is missing, excluded or has none.
    int32_t GetRebateProgramRebateBaseTypeFromTier(int32_t tierID);
    // 'Type', 'Calc. Type', 'ID', 'Factor', 'Ceiling' of the program's tiers, by tier ID, so a
    // new tier lists last (read-write).
    std::shared_ptr<ado::Recordset> GetRebateProgramTierRecordSet(int32_t rebateProgramID);
    // One row, TotalPayments and TotalBaseValues (Null when nothing matches): the program's
    // transactions for the region on builder payments of every date but `paymentDate`. A text
    // that is no date raises the conversion error.
    std::shared_ptr<ado::Recordset> GetProgramPaymentHistoryRecordSet(int32_t rebateProgramID, int32_t regionID,
                                                                      const std::string& paymentDate);
    // "B" builders, any other code top-level retailers. regionID -1: RegionName, RegionID,
    // RebateProgramID, RebateBaseID of every region for the program (0 and 0 for a region without
    // an assignment); otherwise RebateProgramName, RebateProgramID, RebateBaseID, RegionID of the
    // region's assignments and of the programs of its kind assigned nowhere. Read-only (DISTINCT,
    // UNION); RebateBaseID is the assignment row's key.
    std::shared_ptr<ado::Recordset> GetRebateProgramAssignRecordSet(const std::string& regionTypeCode, int32_t regionID,
                                                                    int32_t rebateProgramID);

    // ---- builder rebate inputs: base amounts, programs in force, actuals (clsDB_BuilderRebates.cpp) ----
    // Base type 0: the procedure GetLatestRebateProgram's lines for the builder and period (dates
    // as mm/dd/yyyy text; the payout types due at the period's end). Any other type: the
    // builder's stored base amounts of that type (the period plays no part).
    std::shared_ptr<ado::Recordset> GetBuilderRebateBaseAmt_ByType(int32_t builderRegionID, int32_t baseTypeID,
                                                                   const std::string& periodBegin,
                                                                   const std::string& periodEnd);
    // The stored base amount of the type, or the factory's new record (ID 0, value 0).
    std::shared_ptr<clsBuilderRebateBaseAmt> GetBuilderRebateBaseAmtObj_ByType(int32_t builderRegionID,
                                                                              int32_t baseTypeID);
    std::shared_ptr<clsBuilderRebateBaseAmt> GetBuilderRebateBaseAmt_Model(int32_t builderRegionID);
    std::shared_ptr<clsBuilderRebateBaseAmt> GetBuilderRebateBaseAmt_Unit_NO_LONGER_USED_DELETE_ME(int32_t builderRegionID);
    std::shared_ptr<clsBuilderRebateBaseAmt> GetBuilderRebateBaseAmt_Floor_NO_LONGER_USED_DELETE_ME(int32_t builderRegionID);
    std::shared_ptr<clsBuilderRebateBaseAmt> GetBuilderRebateBaseAmt_PercentSales_NO_LONGER_USED_DELETE_ME(
        int32_t builderRegionID);
    std::shared_ptr<clsBuilderRebateBaseAmt> GetBuilderRebateBaseAmt_LinFt_NO_LONGER_USED_DELETE_ME(int32_t builderRegionID);
    // The non-zero base amount of the highest of the types 1 to 3, or the factory's new record.
    std::shared_ptr<clsBuilderRebateBaseAmt> GetBuilderRebateBaseAmt_AnyUnit(int32_t builderRegionID);
    // The tiers (Tiered 1) of the retail programs assigned to the region itself and in force in
    // the period (their dates overlap it) with a payout type due at its end, by rebate type name.
    // With an end text that is no date: every program assigned to the region. The base type plays
    // no part.
    std::shared_ptr<ado::Recordset> GetRetailerRebateBaseAmt_ByType(int32_t retailerRegionID, int32_t baseTypeID,
                                                                    const std::string& periodStart,
                                                                    const std::string& periodEnd);
    // Sums of one amount type of the builder's actuals over its subtree, whole days; 0 for none.
    basic::Currency GetBuilderActualValue_Model(int32_t builderRegionID, const std::string& startDate,
                                                const std::string& endDate);
    basic::Currency GetBuilderActualValue_Unit(int32_t builderRegionID, const std::string& startDate,
                                               const std::string& endDate);
    basic::Currency GetBuilderActualValue_Floor(int32_t builderRegionID, const std::string& startDate,
                                                const std::string& endDate);
    basic::Currency GetBuilderActualValue_DollarSales(int32_t builderRegionID, const std::string& startDate,
                                                      const std::string& endDate);
    // The year's actuals of types 1 to 3 over the subtree, rounded half to even.
    int32_t GetBuilderAnnualStarts(int32_t builderRegionID, int32_t year);

    // ---- the Kestrin program (clsDB_Kestrin.cpp) ----
    // Grids of the Kestrin window, read-write: 'Name', 'Account #', KestrinAccountID by name;
    // 'Points Redeemed', 'Date', BuilderKestrinID newest first; 'Mill', BuilderKestrinMillAllocID.
    std::shared_ptr<ado::Recordset> GetKestrinAccountsRecordset();
    std::shared_ptr<ado::Recordset> GetBuilderKestrinRecordset(int32_t kestrinAccountID);
    std::shared_ptr<ado::Recordset> GetBuilderKestrinMillAllocRecordset(int32_t builderKestrinID);
    // An account goes with its entries and their mills; an entry with its mills.
    void DeleteKestrinAccount(int32_t kestrinAccountID);
    void DeleteBuilderKestrin(int32_t builderKestrinID);
    void DeleteBuilderKestrinMillAlloc(int32_t builderKestrinMillAllocID);
    bool BuilderKestrinMillAllocExists(int32_t builderKestrinID, int32_t millID);

    // ---- customer tree readers (clsDB_Trees.cpp) ----
    // rootID below 1: every top-level retailer; attributeMask -1: no filter, with bit
    // 0x10000: the other bits and not inactive; stateCode empty: no state filter.
    std::shared_ptr<clsDBTree> GetRetailerRegionTree(int32_t rootID, int32_t attributeMask, bool shortNames,
                                                     const std::string& stateCode);
    std::shared_ptr<clsDBTree> GetRetailerRegionTree_OrderByState(int32_t rootID);
    TreeTraversal GetRetailerRegionTreePreorderTraversal(bool sortByState, int32_t rootID);
    // The subtree's IDs in pre-order, joined by ", "; empty when there is none.
    std::string GetRetailerRegionTree_FlatString(int32_t rootID);
    // rootID 0 or less: every top-level region; a positive ID: that region when it is a root.
    // The attribute mask as for the retailers. Branches of distributors show "name location, state".
    std::shared_ptr<clsDBTree> GetDistributorTree(int32_t rootID, int32_t attributeMask);
    std::shared_ptr<clsDBTree> GetBuilderTree(int32_t rootID, int32_t attributeMask);
    // Every region of the tree (no attribute filter) in pre-order: roots by name, each followed
    // by its subtree; no value when there is no root.
    TreeTraversal GetDistributorTreePreorderTraversal(int32_t rootID);
    TreeTraversal GetBuilderTreePreorderTraversal(int32_t rootID);
    // The IDs of the builder's tree in pre-order, the root first, joined by ", ". Raises
    // kGatewayArgumentError when rootID names no top-level builder (or there is none).
    std::string GetBuilderTree_FlatString(int32_t rootID);
    // Any region of a tree ("R" retailers, "D" distributors, "B" builders) and every region below
    // it, in pre-order (the region first, children by name); empty when there is no such region.
    // Unlike the traversals above it starts from a region at any level. Another code raises
    // kGatewayArgumentError.
    std::vector<int32_t> GetRegionSubtree(const std::string& regionTypeCode, int32_t regionID);

    // ---- retailer regions (clsDB_Retailers.cpp) ----
    // Every row and column of RetailerRegion (client-side, read-write).
    std::shared_ptr<ado::Recordset> GetRetailerRegionRecordset();

    // ---- builder base and amount types (clsDB_Builders.cpp) ----
    // The base types but 99, each described with its reduction code: "Model (R)", by that text.
    std::shared_ptr<ado::Recordset> GetBuilderRebateBaseTypes();
    // The amount types whose reduction type is R or P, described with the letter of their
    // builder accrual grouping: "Model (P)" for III, "(F)" for IV, else "(R)"; by that text.
    std::shared_ptr<ado::Recordset> GetBuilderAmtTypes();
    // The type's plain description (without the reduction code); "" when there is no such type.
    std::string GetBuilderAmtTypeName(int32_t builderRebateBaseTypeID);
    // Whether the builder has a base amount of the type, whatever its value.
    bool BuilderRebateAmtTypeExists(int32_t builderRegionID, int32_t builderRebateBaseTypeID);
    void DeleteBuilderRebateBaseAmt(int32_t builderRebateBaseAmtID);
    // The builder's own accrual of the year (not its subtree's); 0 when there is none.
    bool BuilderRegionAccrualExists(int32_t builderRegionID, int32_t year);
    basic::Currency GetBuilderRegionAccrualAmount(int32_t builderRegionID, int32_t year);

    // ---- record factories: a new record bound to the gateway's connection string (clsDBFactories.cpp) ----
    // In the gateway's order; nothing is sent but the record's test connection.
    std::shared_ptr<clsProduct> CreateProduct();
    std::shared_ptr<clsManager> CreateManager();
    std::shared_ptr<clsMill> CreateMill();
    std::shared_ptr<clsCustomerAddress> CreateCustomerAddress();
    // A new program of the region kind ("B", "R"); an empty text leaves the kind empty.
    std::shared_ptr<clsRebateProgram> CreateRebateProgram(const std::string& regionTypeCode);
    std::shared_ptr<clsDistributorRegion> CreateDistributorRegion();
    std::shared_ptr<clsDistributorCoefficient> CreateDistributorCoefficient();
    std::shared_ptr<clsRetailerRegionSales> CreateRetailerRegionSales();
    // A new sales amount under the relation (its DistroRetailID), marked dirty; nothing is stored.
    std::shared_ptr<clsRetailerRegionSales> CreateRetailerRegionSalesFromDistroRetail(
        const clsDistributorRetailerRegion& relation);
    std::shared_ptr<clsRetailerRegionCoefficient> CreateRetailerRegionCoefficient();
    std::shared_ptr<clsRetailerRegion> CreateRetailerRegion();
    std::shared_ptr<clsDistroRetailVolume> CreateDistroRetailVolume();
    std::shared_ptr<clsRetailerRegionPayment> CreateRetailerRegionPayment();
    std::shared_ptr<clsRetailMillAllocPayment> CreateRetailMillAllocPayment();
    std::shared_ptr<clsBuilderRegion> CreateBuilderRegion();
    std::shared_ptr<clsBuilderRegionPayment> CreateBuilderRegionPayment();
    std::shared_ptr<clsBuilderRegionPaymentAdjust> CreateBuilderRegionPaymentAdjust();
    std::shared_ptr<clsBuilderMillAllocPayment> CreateBuilderMillAllocPayment();
    std::shared_ptr<clsBuilderRebateBaseAmt> CreateBuilderRebateBaseAmt();
    std::shared_ptr<clsBuilderRebateBaseType> CreateBuilderRebateBaseType();
    std::shared_ptr<clsBuilderRegionAccrual> CreateBuilderRegionAccrual();
    std::shared_ptr<clsBuilderActual> CreateBuilderActual();
    std::shared_ptr<clsKestrinAccount> CreateKestrinAccount();
    std::shared_ptr<clsBuilderKestrin> CreateBuilderKestrin();
    std::shared_ptr<clsBuilderKestrinMillAlloc> CreateBuilderKestrinMillAlloc();
    std::shared_ptr<clsRetailerRegionRebateInfo> CreateRetailerRegionRebateInfo();
    std::shared_ptr<clsRetailerOtherRebateInfo> CreateRetailerOtherRebateInfo();
    std::shared_ptr<clsRetailMillAlloc> CreateRetailMillAlloc();
    std::shared_ptr<clsRetailMillAllocByProduct> CreateRetailMillAllocByProduct();
    std::shared_ptr<clsRetailMillAllocByState> CreateRetailMillAllocByState();
    std::shared_ptr<clsRetailMillAllocByRetailer> CreateRetailMillAllocByRetailer();
    std::shared_ptr<clsRetailMillAllocByPercent> CreateRetailMillAllocByPercent();
    std::shared_ptr<clsRetailerRegionPaymentAdjust> CreateRetailerRegionPaymentAdjust();
    std::shared_ptr<clsRetailerRegionAccrual> CreateRetailerRegionAccrual();
    std::shared_ptr<clsRetailMillAllocAdjust> CreateRetailMillAllocAdjust();
    std::shared_ptr<clsRetailerRebateVisualOption> CreateRetailerRebateVisualOption();
    std::shared_ptr<clsRetailRebateType> CreateRetailRebateType();
    std::shared_ptr<clsKPXProduct> CreateKPXProduct();
    std::shared_ptr<clsKPXShipTo> CreateKPXShipTo();
    std::shared_ptr<clsKPXSales> CreateKPXSales();
    // A batch of the workbook whose row is inserted at once (0 lines, 0 sales), BatchID set.
    std::shared_ptr<clsKPXBatch> CreateKPXBatch(const std::string& fileName);
    std::shared_ptr<clsTamberProduct> CreateTamberProduct();
    std::shared_ptr<clsTamberShipTo> CreateTamberShipTo();
    std::shared_ptr<clsTamberSales> CreateTamberSales();
    // The same for a Tamber workbook.
    std::shared_ptr<clsTamberBatch> CreateTamberBatch(const std::string& fileName);

    // ---- retailer sales import batches (clsDB_SalesImport.cpp) ----
    // The new batch's ID, or -1 when no identity came back.
    int32_t CreateRetailerSalesBatch(const std::string& batchSerialNumber, const std::string& batchDate);
    // The ID of a batch with that serial, 0 when there is none.
    int32_t GetRetailerSalesBatchID(const std::string& batchSerialNumber);
    int32_t GetRetailerSalesImportCheckSums(const std::string& sDate);
    std::shared_ptr<ado::Recordset> GetRetailerSalesImportCheckSummary(const std::string& sDate,
                                                                       int32_t retailerRegionID);
    // Deletes the sales rows this import added to the batch and returns their count. An import
    // starts when this gateway hands the batch out (GetRetailerSalesBatchID or
    // CreateRetailerSalesBatch); rows an earlier import of the same workbook posted into the
    // batch stay. A batch never handed out in this run loses all its rows.
    int32_t RetailerSalesImportRollback(int32_t retailerSalesBatchID);

    // ---- retailer regions, duplicate tests and pick lists (clsDB_Regions.cpp) ----
    // Raises (with the record's tag) when the region has no row.
    std::shared_ptr<clsRetailerRegion> GetRetailerRegion(int32_t lRetailerRegionID);
    // Top-level retailers (a row that is its own parent counts), inactive ones too, by description.
    std::shared_ptr<ado::Recordset> GetRetailerRegionRoots();
    // Every row with DivisionName, which is Null for a row whose own inactive bit is set.
    std::shared_ptr<ado::Recordset> GetAllRetailers();
    std::shared_ptr<ado::Recordset> GetRetailerRegionGroup(int32_t retailerRegionParentID);   // the subtree, read-write
    // Distinct store states of the root's subtree; a root of 0 or less: of every region.
    std::shared_ptr<ado::Recordset> GetAllRetailerRegionStates(int32_t retailerRegionRootID);
    // Active regions of one kind, display name first, by ID; nParentID 0: any parent.
    std::shared_ptr<ado::Recordset> GetComboBuilderList(int32_t nParentID);
    std::shared_ptr<ado::Recordset> GetComboDistributorList(int32_t nParentID);
    std::shared_ptr<ado::Recordset> GetComboRetailerList(int32_t nParentID);
    // True when a stored region matches; the first match's ID goes to the output argument,
    // which keeps its value otherwise.
    bool IsRetailerRegionDuplicate(const clsRetailerRegion& rr, int32_t& lRRID);
    bool IsDistributorRegionDuplicate(const clsDistributorRegion& dr, int32_t& lDRID);
    bool IsBuilderRegionDuplicate(const clsBuilderRegion& br, int32_t& lBRID);

    // ---- retailer sales, accruals and deletes (clsDB_RetailerSales.cpp) ----
    // Rows with ProductTypeID and SalesAmt of the region's subtree in the period (read-write).
    std::shared_ptr<ado::Recordset> GetRetailerRegionSalesByDate(int32_t retailerRegionID, const std::string& sStartDate,
                                                                 const std::string& sEndDate);
    // TotalSales by state and product of the listed regions (IDs separated by commas). Refuses,
    // with kGatewayArgumentError, a date text that is no date and an ID list holding more than IDs.
    std::shared_ptr<ado::Recordset> GetRetailerRegionSalesByState(const std::string& sRetailerIDs,
                                                                  const std::string& sStartDate,
                                                                  const std::string& sEndDate);
    // 0 when the region has no counted sales in the period.
    basic::Currency GetRetailerRegionTotalSalesAmt(int32_t retailerRegionID, const std::string& sStartDate,
                                                   const std::string& sEndDate);
    // From 1 January of the end date's year.
    basic::Currency GetRetailerRegionYTDSalesAmt(int32_t retailerRegionID, const std::string& sEndDate);
    basic::Currency GetRetailerRegionAccrualAmount(int32_t retailerRegionID, int32_t retailerRegionAccrualYear);
    // 'Year', 'Accrual Amount', RetailerRegionAccrualID (read-write).
    std::shared_ptr<ado::Recordset> GetRetailerRegionAccrualRecordset(int32_t retailerRegionID);
    void DeleteRetailerRegionSales(int32_t retailerRegionSalesID);
    void DeleteRetailerRegionPayment(int32_t retailerRegionPaymentID);
    void DeleteDistroRetailVolume(int32_t distroRetailVolumeID);
    void DeleteRetailerRegionAccrual(int32_t retailerRegionAccrualID);

    // ---- relations between distributors, retailers and builders (clsDB_Relations.cpp) ----
    std::shared_ptr<ado::Recordset> GetRetailersForDistributorRegion(int32_t distributorRegionID);
    std::shared_ptr<ado::Recordset> GetDistributorsForRetailerRegion(int32_t lRetailerRegionID);
    // The distributors related to the region or to any region below it.
    std::shared_ptr<ado::Recordset> GetDistributorsForParentAndChildRetailerRegions(int32_t lRetailerRegionID);
    std::shared_ptr<ado::Recordset> GetBuildersForDistributorRegion(int32_t distributorRegionID, int32_t lRetailerRegionID);
    std::shared_ptr<ado::Recordset> GetDistributorsForBuilderRegion(int32_t lBuilderRegionID, int32_t lRetailerRegionID);
    // `sDistroRetailKeys`: relation IDs separated by commas (anything else is refused).
    std::shared_ptr<ado::Recordset> GetRetailAssociatedDistributors(const std::string& sDistroRetailKeys);
    // The region's relation rows, read-write.
    std::shared_ptr<ado::Recordset> GetDistributorRetailerRegions(int32_t retailerRegionID);
    // 0 when the relation is missing or names no retailer.
    int32_t GetRetailerRegionIDFromDistroRetailID(int32_t distroRetailID);

    // ---- retirements, coefficients and the rebate program lookup (clsDB_Retirements.cpp) ----
    // StartYear, EndYear, RetireID and the region ID, earliest start first (read-write).
    std::shared_ptr<ado::Recordset> GetRetailerRetirement(int32_t retailerRegionID);
    std::shared_ptr<ado::Recordset> GetBuilderRetirement(int32_t builderRegionID);
    // Adds a span with only the region set.
    void CreateRetailerRetirement(int32_t retailerRegionID);
    void CreateBuilderRetirement(int32_t builderRegionID);
    bool IsRetailerRetired(int32_t retailerRegionID, int32_t queryYear);
    bool IsBuilderRetired(int32_t builderRegionID, int32_t queryYear);
    std::shared_ptr<ado::Recordset> GetRetailerRegionCoefficientYears(int32_t lRetailerRegionID);
    // ProductTypeID, Coefficient and CID of the year's stored rows.
    std::shared_ptr<ado::Recordset> GetRetailerRegionCoefficientData(int32_t lRetailerRegionID, int32_t lYear);
    std::shared_ptr<ado::Recordset> GetDistributorCoefficientData(int32_t distributorRegionID, int32_t lCoefYear);
    // The program with the region's own settings for it (lRegionID 0: none); nullptr when the
    // program has no row.
    std::shared_ptr<clsRebateProgram> GetRebateProgram(int32_t lProgramID, int32_t lRegionID);

    // ---- mill allocation (clsDB_MillAllocation.cpp) ----
    // MillID, MillName and RetailMillAllocID of each definition of the region, by mill name.
    std::shared_ptr<ado::Recordset> GetRetailMillAllocRecordset(int32_t retailerRegionID);
    std::shared_ptr<ado::Recordset> GetUnAllocatedMills(int32_t retailerRegionID);
    std::shared_ptr<ado::Recordset> GetRetailMillAllocProducts(int32_t retailMillAllocID);
    // Whether a criterion of that kind stands in more than one row among the region's definitions.
    bool RetailMillAllocByProductHasDuplicates(int32_t retailerRegionID);
    bool RetailMillAllocByStateHasDuplicates(int32_t retailerRegionID);
    bool RetailMillAllocbyRetailerRegionHasDuplicates(int32_t retailerRegionID);
    bool IsRetailMillAllocDefined(int32_t retailerRegionID, int32_t millID);
    // The definition with its criteria and percent record loaded; nullptr when there is none.
    std::shared_ptr<clsRetailMillAlloc> GetRetailMillAllocObject(int32_t retailerRegionID, int32_t millID);
    // The percent record, or the factory's new one when there is none.
    std::shared_ptr<clsRetailMillAllocByPercent> GetRetailMillAllocByPercent(int32_t retailMillAllocID);
    std::shared_ptr<clsRetailMillAllocByPercent> GetRetailMillAllocPercentByMill(int32_t retailerRegionID, int32_t millID);
    // Every definition of the region, loaded, keyed "K" + its ID.
    std::shared_ptr<RecordList<clsRetailMillAlloc>> GetRetailMillAllocCollection(int32_t retailerRegionID);
    // Whether the region's newest rebate information marks the advanced method.
    bool IsRetailerRebateAdvanced(int32_t retailerRegionID);
    // Whether the region's definition for the mill has any criterion row.
    bool IsRetailerRebateAdvancedDefined(int32_t retailerRegionID, int32_t millID);
    // Every definition of the region (of the region and mill), with their rows, all or none.
    void DeleteRetailMillAllocData(int32_t retailerRegionID);
    void DeleteRetailMillAllocByRetailMill(int32_t retailerRegionID, int32_t millID);
    // The percent rows (the criteria rows, all or none) of the region's definitions, which stay.
    void DeleteRetailMillAllocSimple(int32_t retailerRegionID);
    void DeleteRetailMillAllocAdvanced(int32_t retailerRegionID);

    // ---- retailer rebate information and other rebates (clsDB_RebateInfo.cpp) ----
    // A new unsaved record carrying only the region when it has none.
    std::shared_ptr<clsRetailerRegionRebateInfo> GetMostRecentRetailerRegionRebateInfo(int32_t retailerRegionID);
    // The other-rebate grid (no type 99 rows), active rebates first (read-write).
    std::shared_ptr<ado::Recordset> GetRetailerRegionOtherRebateInfo(int32_t retailRegionID);
    // The region's counted other rebates, keyed "K" + their ID.
    std::shared_ptr<RecordList<clsRetailerOtherRebateInfo>> GetRetailerRebateOtherCollection(int32_t retailerRegionID);
    void DeleteRetailerRegionOtherRebate(int32_t retailerRegionOtherRebateID);
    // Whether a counted sales row of the subtree in the period, on a product the printed
    // reports leave out, has an amount other than 0.
    bool RetailerHasSomeNoProductSalesData(int32_t retailerRegionID, const std::string& startDate,
                                           const std::string& endDate);
    // The region's comparison columns of the rebate workbook, one per stored option that has
    // one, in the order the options come back; made by the makers registered by option type
    // (data/IRetailRebateOption.h). An unknown type raises &H800405EC.
    std::vector<std::shared_ptr<IRetailRebateOption>> GetRetailRebateVisualOptionCollection(int32_t retailerRegionID);

    // ---- retailer payments (clsDB_Payments.cpp) ----
    // Grids of the payments window, read-write; 'Amount' of the payments is computed.
    std::shared_ptr<ado::Recordset> GetRetailerPayments(int32_t retailerRegionID);
    std::shared_ptr<ado::Recordset> GetRetailerPaymentAdjustments(int32_t retailerRegionPaymentID);
    std::shared_ptr<ado::Recordset> GetRetailerPaymentTransactions(int32_t retailerRegionPaymentID);
    std::shared_ptr<ado::Recordset> GetBuilderPaymentTransactions(int32_t regionPaymentID);
    std::shared_ptr<ado::Recordset> GetRetailMillAllocPaymentRecordset(int32_t retailerRegionPaymentID);
    std::shared_ptr<ado::Recordset> GetRetailMillAllocAdjustments(int32_t retailMillAllocPaymentID);
    // The stored row, or the factory's new record when there is none.
    std::shared_ptr<clsRetailerRegionPayment> GetRetailerPayment(int32_t retailerRegionPaymentID);
    std::shared_ptr<clsRetailerRegionPaymentAdjust> GetRetailerPaymentAdjustment(int32_t retailerRegionPaymentAdjID);
    std::shared_ptr<clsRetailMillAllocPayment> GetRetailerRegionMillAllocPayment(int32_t retailMillAllocPaymentID);
    std::shared_ptr<clsRetailMillAllocAdjust> GetRetailMillAllocAdjustment(int32_t retailMillAllocAdjID);
    void DeleteRetailerRegionPaymentAdjust(int32_t retailerRegionPaymentAdjID);
    void DeleteRetailMillAllocPayment(int32_t retailMillAllocPaymentID);
    void DeleteRetailMillAllocAdjust(int32_t retailMillAllocAdjID);

    // ---- distributor-retailer relations, sales and projected volumes (clsDB_DistroRetail.cpp) ----
    // The distributors of the region's subtree, in row order; excludeKPX leaves kKpxDistributor out.
    std::vector<std::shared_ptr<clsDistributorRegion>> GetDistroCollection(int32_t retailerRegionID, bool excludeKPX);
    // Never null: without a relation, a new record that is neither stored nor bound.
    std::shared_ptr<clsDistributorRetailerRegion> GetDistributorRetailerRegionByID(int32_t distroRegionID,
                                                                                   int32_t retailerRedionID);
    std::shared_ptr<ado::Recordset> GetDistributorRootsByRetailerID(int32_t retailerRegionID);
    std::shared_ptr<ado::Recordset> GetAllDistributorRetailerRegions();
    std::shared_ptr<ado::Recordset> GetDistributorRetailerRegionsByDistro(int32_t distributorRegionID);   // read-write
    // The relation's sales rows and those of the same pair recorded without it, newest first
    // (read-write).
    std::shared_ptr<ado::Recordset> GetDistributorRetailerSales(int32_t distroRetailID, int32_t retailerRegionID,
                                                                int32_t distributorRegionID);
    // 'Year', 'Projected Volume', DistroRetailVolumeID, newest year first (read-write).
    std::shared_ptr<ado::Recordset> GetDistributorRetailerVolume(int32_t retailerRegionID);
    // The related retailer regions as a tree (not yet read); nullptr when there are none.
    std::shared_ptr<clsDBTree> GetDistributorRetailerTree(int32_t distributorRegionID);
    // 0 for a missing year or a Null volume.
    int32_t GetDistroRetailVolumeAmount(int32_t retailerRegionID, int32_t projYear);
    bool DistroRetailVolumeExists(int32_t retailerRegionID, int32_t lYear);
    bool RetailerRegionAccrualExists(int32_t retailerRegionID, int32_t lYear);

    // ---- yearly report bases (clsDB_ReportBases.cpp) ----
    // The customer rows of the yearly reports: every top-level retailer (builder) that is active
    // or has a payment dated in the year, by name.
    std::shared_ptr<ado::Recordset> GetReport_Retail(int32_t year);
    std::shared_ptr<ado::Recordset> GetReport_Builder(int32_t year);
    // Four rows, PaymentQtr "Q1".."Q4", PaymentAmt and AdjustAmt (Null when none) over the
    // subtree: a payment counts in the quarter of its period's end, an adjustment in its own.
    std::shared_ptr<ado::Recordset> GetReport_Retail_PaymentsByQuarter(int32_t retailerRegionID, int32_t year);
    std::shared_ptr<ado::Recordset> GetReport_Builder_PaymentsByQuarter(int32_t builderRegionID, int32_t year);
    // TotalPoints, KestrinAccountNo, KestrinAccountName of each account with entries in the range.
    std::shared_ptr<ado::Recordset> GetReport_KestrinSum(const std::string& startDate, const std::string& endDate);
    // The counted sales (0x1000 and 0x4000 clear) of the calendar year over the retailer's subtree.
    basic::Currency GetRetailerSalesYTD_AllChildren(int32_t retailerRegionID, int32_t year);

    // ---- the sales feeds: product maps, ship-tos, pending sales lines (clsDB_Feeds.cpp) ----
    // KPX and Rovell share the KPX tables; a batch's or ship-to's DataSource tells them apart
    // ("KPX", "ROV"; Null counts as "KPX"). The code "KPX" chooses KPXProduct, any other ROVProduct.
    // MajorMinorID and KPXProductDesc (Rovell's ProductDesc under that name) of the products of a
    // type, or of those without one when the type is Null, by number.
    std::shared_ptr<ado::Recordset> GetKPXProductByProductTypeID(const basic::Variant& productTypeID,
                                                                 const std::string& dataSourceCode);
    std::shared_ptr<ado::Recordset> GetTamberProductByProductTypeID(const basic::Variant& productTypeID);
    std::shared_ptr<ado::Recordset> GetAllKPXProduct();      // read-write
    std::shared_ptr<ado::Recordset> GetAllTamberProduct();   // read-write
    // Every column of the map and the product type's description as 'LedgraProductDesc'.
    std::shared_ptr<ado::Recordset> GetAllKPXProduct_WithDesc();
    std::shared_ptr<ado::Recordset> GetAllTamberProduct_WithDesc();
    // KPXProduct only, whatever feed the caller serves.
    bool KPXProductMajorMinorIDExists(int32_t majorMinorID);
    bool TamberProductMajorMinorIDExists(int32_t majorMinorID);
    // The same test on ROVProduct, for the Rovell feed's add dialog.
    bool ROVProductMajorMinorIDExists(int32_t majorMinorID);
    // nullptr when there is no such product.
    std::shared_ptr<clsKPXProduct> GetKPXProduct(int32_t majorMinorID);
    std::shared_ptr<clsTamberProduct> GetTamberProduct(int32_t majorMinorID);
    // A type that is no number (Null included) unmaps the product.
    void ChangeKPXProductIndex(int32_t majorMinorID, const basic::Variant& productTypeID,
                               const std::string& dataSourceCode);
    void ChangeTamberProductIndex(int32_t majorMinorID, const basic::Variant& productTypeID);

    // RetailerRegionID and RetailDiff (name score 3 or more) of the top-level retailers whose
    // description sounds like the name, best first. A name of blanks only raises 0x80041588.
    std::shared_ptr<ado::Recordset> FindKPXRetailerRoot(const std::string& retailerName);
    std::shared_ptr<ado::Recordset> FindTamberRetailerRoot(const std::string& retailerName);
    // KPXShipToID and RetailDiff of the live ship-tos with that number whose retailer name and
    // location sound like the line's, in its state or without one, not mapped to an alias
    // region; best first, then newest. The branch and zip take no part.
    std::shared_ptr<ado::Recordset> FindKPXShipTo(const std::string& branch, int32_t shipToNumber,
                                                  const std::string& shipToName, const std::string& city,
                                                  const std::string& state, const std::string& zip);
    // The same on TamberShipTo. An empty number becomes "0", an empty name, city or state "na",
    // in the caller's variables too; a number that is no whole number is refused
    // (kGatewayArgumentError).
    std::shared_ptr<ado::Recordset> FindTamberShipTo(std::string& shipToNumber, std::string& shipToName,
                                                     std::string& city, std::string& state);
    // Whether a batch of `batchTable` (KPXBatch, TamberBatch) holds the workbook whose content
    // hash (ContentHash) is given.
    bool FeedWorkbookImported(const std::string& batchTable, const std::string& contentHash);
    // Records the content hash on the batch just inserted, inside the caller's unit of work: the
    // one decision that a workbook is imported. Raises kFeedWorkbookImportedBefore when a stored
    // batch holds it; the unique key on the hash refuses (with the backend's error) the claim of
    // another process whose batch is not yet committed.
    void ClaimFeedWorkbook(const std::string& batchTable, int32_t batchID, const std::string& contentHash);
    // The live ship-to of that name and number; nullptr when there is none.
    std::shared_ptr<clsKPXShipTo> GetKPXShipTo(const std::string& retailerName, int32_t shipToNumber);
    std::shared_ptr<clsTamberShipTo> GetTamberShipTo(const std::string& retailerName, int32_t shipToNumber);
    // The live ship-tos of the feed with their store's RetailerRegionDesc, read-write. An empty
    // code becomes "KPX", in the caller's variable too. Codes come from batch rows written outside
    // the program, so an apostrophe in one is doubled (here and in GetAllKPXSalesTotal).
    std::shared_ptr<ado::Recordset> GetAllKPXShipTo(std::string& dataSourceCode);
    std::shared_ptr<ado::Recordset> GetAllTamberShipTo();
    // Every live ship-to of both feeds for the choosers, read-write; the code is not used.
    std::shared_ptr<ado::Recordset> GetAllKPXShipTo_Chooser(const std::string& dataSourceCode);
    std::shared_ptr<ado::Recordset> GetAllTamberShipTo_Chooser();
    // A store of 0 or less unmaps the ship-to.
    void AssociateKPXShipToRetailer(int32_t kpxShipToID, int32_t retailerRegionID);
    void AssociateTamberShipToRetailer(int32_t tamberShipToID, int32_t retailerRegionID);
    // Marks the ship-to deleted; sales lines keep pointing at it.
    void DeleteKPXShipTo(int32_t kpxShipToID);
    void DeleteTamberShipTo(int32_t tamberShipToID);
    // The regional sales manager's name above the manager, and his ID into `rsmID`; "" without a
    // query for a Null manager, "" for a manager of type 'R' or none.
    std::string FindRSManagerMatch(const basic::Variant& managerID, int32_t& rsmID);

    // nullptr when there is no such line.
    std::shared_ptr<clsKPXSales> GetKPXSalesRecord(int32_t kpxSalesID);
    std::shared_ptr<clsTamberSales> GetTamberSalesRecord(int32_t tamberSalesID);
    // The pending lines (not imported, not deleted) of both feeds, in the Rovell layout for a code
    // other than "" and "KPX"; read-write. Lines of a batch that is missing are not listed.
    std::shared_ptr<ado::Recordset> GetAllKPXSales(const std::string& dataSourceCode);
    std::shared_ptr<ado::Recordset> GetAllTamberSales();
    // The pending amount of the feed's lines (an empty code counts none); 0 when there are none.
    basic::Currency GetAllKPXSalesTotal(const std::string& dataSourceCode);
    basic::Currency GetAllTamberSalesTotal();
    // The ship-to key is written as given (-1 unmatches the line).
    void AssociateKPXSaleToKPXShipTo(int32_t kpxSalesID, int32_t kpxShipToID);
    // A Rovell line's product: its MajorMinorID and the product's Item (Null when there is no
    // such Rovell product).
    void SetKPXSalesROVProduct(int32_t kpxSalesID, int32_t majorMinorID);
    void AssociateTamberSaleToTamberShipTo(int32_t tamberSalesID, int32_t tamberShipToID);
    // Gives the line's ship-to to every pending unmatched line of the same feed with the same
    // customer, ship-to name, city and state.
    void UpdateMatchingKPXSalesRecords(int32_t kpxSalesID);
    void UpdateMatchingTamberSalesRecords(int32_t tamberSalesID);
    // Marks the line deleted, so that it is no longer pending.
    void DeleteKPXSales(int32_t kpxSalesID);
    void DeleteTamberSales(int32_t tamberSalesID);
    // Books every pending line with a store and a product type as retailer sales under the
    // feed distributor's relation; all or nothing.
    void UpdateKPXSalesData();
    // The distributor a feed's processed sales are booked to (its FeedDistributors row); 0 when
    // the feed has none. Setting it writes or replaces the feed's row.
    int32_t FeedDistributorID(const std::string& dataSourceCode);
    void SetFeedDistributorID(const std::string& dataSourceCode, int32_t distributorRegionID);
    void UpdateTamberSalesData();

    // ---- customer addresses (clsDB_Addresses.cpp) ----
    // The address of the region of that kind ("D", "R", "B"); nullptr when it has none.
    std::shared_ptr<clsCustomerAddress> GetCustomerAddress(int32_t regionID, const std::string& regionTypeCode);
    void DeleteCustomerAddress(int32_t addressID);
    // Runs the KPX sales processing when a KPX distributor is chosen; otherwise raises
    // 0x80041589. The address key is not used.
    void UpdateCustomerAddress(int32_t addressID);
    // ---- check requests (clsDB_CheckRequests.cpp) ----
    // `ids`: the listed requests' IDs separated by commas ("0" for none; anything else is
    // refused). Step codes: 0 print, 1 approve for payment (ApprovedDate too), 2 cancel,
    // 3 back to processing, 4 send; any other code does nothing. Print, approve and cancel
    // change ticked requests only; send marks the ticked requests ready for the voucher file.
    void SetCheckRequestStatus(const basic::Variant& sIDsFromCheckRequestGrid, int32_t CheckRequestStatus);
    // Counts (first column) of the listed requests each step would change.
    std::shared_ptr<ado::Recordset> GetCheckRequestsToPrintCount(const std::string& sIDsFromCheckRequestGrid);
    std::shared_ptr<ado::Recordset> GetCheckRequestsToCancel(const std::string& sIDsFromCheckRequestGrid);
    std::shared_ptr<ado::Recordset> GetCheckRequestsToApproveCount(const std::string& sIDsFromCheckRequestGrid);
    std::shared_ptr<ado::Recordset> GetCheckRequestCountOfItemsToSend(const std::string& sIDsFromCheckRequestGrid);
    // One row per amount line of every request ready for the voucher file, the line's currency last.
    std::shared_ptr<ado::Recordset> GetCheckRequestsExportToQRV();
    // The listed requests ticked for sending: `Ready` (1 when the export list takes it) and, each
    // 0 or 1, `Approved`, `ApprovedForPayment`, `BackToProcessing`, `Cancelled`, `Manual`,
    // `Submitted`, `HasPayee`, `HasLines`, with `PayByEFTOrJEOrCheck`; by request.
    std::shared_ptr<ado::Recordset> GetCheckRequestsTickedToSend(const std::string& sIDsFromCheckRequestGrid);
    // The voucher files of the send step (`VoucherFiles`, states 0 being written, 1 its requests
    // marked sent and the file to be put in place, 2 in place, 3 given up). A new file's row, in
    // state 0; its ID.
    int32_t VoucherFileStart(const std::string& path);
    // Moves the file from state `from` to `to`; false when it was not in `from`.
    bool VoucherFileMove(int32_t file, int32_t from, int32_t to);
    // Takes into the file the listed requests ticked for sending and ready for it.
    void VoucherFileClaim(int32_t file, const std::string& sIDsFromCheckRequestGrid);
    // Lets the listed requests go from the file again.
    void VoucherFileRelease(int32_t file, const std::string& sIDsFromCheckRequestGrid);
    // The export list's rows of the requests the file holds, in its order.
    std::shared_ptr<ado::Recordset> GetCheckRequestsInVoucherFile(int32_t file);
    // Marks the file's requests sent, with the user and the time, and keeps the hash of the
    // file's content; the number of requests marked.
    int32_t VoucherFileMarkSent(int32_t file, const std::string& contentHash);
    // Takes the marks back: the file's requests are ticked and ready again, in no file.
    void VoucherFileUnmarkSent(int32_t file);
    // Files in state 0 or 1 (`VoucherFileID`, `FilePath`, `State`, `Requests`), oldest first.
    std::shared_ptr<ado::Recordset> GetUnsettledVoucherFiles();
    // Whether a file other than `except` was put in place at the path with that content.
    bool VoucherFileInPlace(const std::string& path, const std::string& contentHash, int32_t except);
    // Open requests (read-write; the window relies on the 14 columns' order).
    std::shared_ptr<ado::Recordset> GetCheckRequestsGrid();
    std::shared_ptr<ado::Recordset> GetCheckRequestsGridDetail(int32_t CheckRequestsID);
    std::shared_ptr<ado::Recordset> GetCheckRequestsGridJE(int32_t CheckRequestsID);
    // Sets one tick column (ActionPrint …) to -1, 0 or 1 for the listed requests; any other
    // column or value is refused.
    void SetCheckRequestAllCheckboxesOnOrOff(const std::string& sColName, const std::string& sZeroForOffOneForOn,
                                            const std::string& sIDsFromCheckRequestGrid);
    // Makes requests for the payments that have none yet.
    void CheckRequestGetNew();
    // A blank offset line for the request; an ID text that is no whole number is refused.
    void CheckRequestsCreateNewJE(const std::string& lCheckRequestsID);
    std::shared_ptr<ado::Recordset> GetGLBusinessUnits();
    std::shared_ptr<ado::Recordset> GetGLProduct();
    std::shared_ptr<ado::Recordset> GetGLAccountNumbers();
    std::shared_ptr<ado::Recordset> GetGLAffiliate();
    std::shared_ptr<ado::Recordset> GetCheckRequestVendors();          // active vendors
    std::shared_ptr<ado::Recordset> GetCheckRequestVendorsForEdit();   // active vendors, read-write
    // The vendor's row (none for an unknown ID); an ID text that is no whole number is refused.
    std::shared_ptr<ado::Recordset> GetCheckRequestVendor(const std::string& sCheckRequestVendorID);
    // Whether the login holds the check-request permission ("Approve", "SendForPayment").
    bool GetCheckRequestPermission(const std::string& sLoginID, const std::string& sPermissionName);

    // ---- re-parenting retailer and builder regions (clsDB_Reparent.cpp) ----
    // The region moves with its subtree under the parent; a parent of 0, below 0 or the region
    // itself makes it a root. A parent that lies below the region is refused with
    // kGatewayRegionLoop before anything changes. The retailer's ID is replaced when the
    // procedure hands back another (a copy's).
    void AssociateRetailerToNewParentRetailer(int32_t RetailerRegionParentID, int32_t& RetailerRegionID);
    void AssociateBuilderToNewParentBuilder(int32_t BuilderRegionParentID, int32_t BuilderRegionID);
    // Whether the candidate lies below the builder in its tree (walking up its parents).
    bool IsBuilderRegionBelow(int32_t builderRegionID, int32_t candidateID);

    // ---- distributor and builder region records (clsDB_RegionRecords.cpp) ----
    // Raise (with the record's tag) when the region has no row.
    std::shared_ptr<clsDistributorRegion> GetDistributorRegion(int32_t distributorRegionID);
    std::shared_ptr<clsBuilderRegion> GetBuilderRegion(int32_t builderRegionID);
    // The pair's relation; without one a new unsaved relation with only the two IDs set.
    std::shared_ptr<clsDistributorRetailerRegion> GetDistributorRetailerRegion(int32_t distributorRegionID,
                                                                               int32_t retailerRegionID);
    // The same relation under another name (no caller).
    std::shared_ptr<clsDistributorRetailerRegion> GetDistributorBuilderRegion(int32_t distributorRegionID,
                                                                              int32_t regionID);
    // The years with coefficients, ascending.
    std::shared_ptr<ado::Recordset> GetDistributorCoefficientYears(int32_t distributorRegionID);

    // ---- builder payments, mill allocations and allowances (clsDB_BuilderPayments.cpp) ----
    // Grids of the payments window, read-write. The builder's own payments, newest first;
    // adjustments and mill allocations oldest first.
    std::shared_ptr<ado::Recordset> GetBuilderRegionPaymentsRecordset(int32_t builderRegionID);
    std::shared_ptr<ado::Recordset> GetBuilderPaymentAdjustmentRecordset(int32_t builderRegionPaymentID);
    std::shared_ptr<ado::Recordset> GetBuilderMillAllocPaymentRecordset(int32_t builderRegionPaymentID);
    std::shared_ptr<ado::Recordset> GetRetailerMillAllocPaymentRecordset(int32_t retailerRegionPaymentID);
    // The adjustments of every mill allocation of the retailer payment the allocation belongs to.
    std::shared_ptr<ado::Recordset> GetRetailerMillAllocAdjRecordset(int32_t retailMillAllocPaymentID);
    // The user's allowance work tables (named by the first 10 characters of the user name),
    // made ready by InitAllowancePayments before every read.
    std::shared_ptr<ado::Recordset> GetAllowancePaymentsRecordset();
    std::shared_ptr<ado::Recordset> GetAllowancePaymentDetailsRecordset(int32_t headerID);
    std::shared_ptr<ado::Recordset> GetAllowancePaymentMillAllocRecordset(int32_t detailID);
    // With its adjustments, mill allocations and lines; a payment a check request names is kept
    // and raises kGatewayRowKept.
    void DeleteBuilderRegionPayment(int32_t builderRegionPaymentID);
    void DeleteBuilderRegionPaymentAdjust(int32_t builderRegionPaymentAdjID);
    void DeleteBuilderMillAllocPayment(int32_t builderMillAllocPaymentID);

    // ---- builder-retailer links (clsDB_BuilderRelations.cpp) ----
    // RetailerFullName, RetailerRegionID, BuilderRetailID … by name.
    std::shared_ptr<ado::Recordset> GetRetailersForBuilderRegion(int32_t builderRegionID);
    // BuilderFullName, BuilderRegionID, BuilderRetailID … by name; distributor 0: any.
    std::shared_ptr<ado::Recordset> GetBuildersForRetailerRegion(int32_t retailerRegionID, int32_t distributorRegionID);
    // The link rows, read-write.
    std::shared_ptr<ado::Recordset> GetBuilderRetailerRegionsByBuilder(int32_t builderRegionID);
    std::shared_ptr<ado::Recordset> GetBuilderRetailerRegionsByRetail(int32_t retailerRegionID);
    // The pair's link; without one a new unsaved link with only the two IDs set (key 0).
    std::shared_ptr<clsBuilderRetailerRegion> GetBuilderRetailerRegion(int32_t builderRegionID, int32_t retailerRegionID);

    // ---- builder accruals, actuals and base amounts (clsDB_BuilderAccruals.cpp) ----
    // 'Year', 'Accrual Amount', BuilderRegionAccrualID, latest year first (read-write).
    std::shared_ptr<ado::Recordset> GetBuilderRegionAccrualRecordset(int32_t builderRegionID);
    void DeleteBuilderRegionAccrual(int32_t builderRegionAccrualID);
    // 'Amount Type', 'Amount', 'Date', BuilderActualID of the builder's subtree, latest first (read-write).
    std::shared_ptr<ado::Recordset> GetBuilderActualRecordset(int32_t builderRegionID);
    void DeleteBuilderActual(int32_t builderActualID);
    // 'Type', 'Amount', BuilderRebateBaseAmtID; program assignments (type 99) left out (read-write).
    std::shared_ptr<ado::Recordset> GetBuilderRebateBaseAmtRecordSet(int32_t builderRegionID);

private:
    template <class Record> std::shared_ptr<Record> create(const char* tag);
    std::shared_ptr<ado::Recordset> simple(const std::string& sql) { return dbExec_->ExecSimpleSQL(sql, false); }
    void noteImportStart(int32_t batchID);
    // `idList`: the related regions' IDs between parentheses, "(3,7,12)".
    std::shared_ptr<clsDBTree> BuildDistributorRetailerTree(int32_t distributorRegionID, const std::string& idList);
    // The region's definition IDs joined by "," (empty when there are none), and the deletes by such a list.
    std::string GetRetailMillAllocIDs(int32_t retailerRegionID);
    void DeleteRetailMillAllocSimpleByRMAID(const std::string& allocationIDs);
    void DeleteRetailMillAllocAdvancedByRMAID(const std::string& allocationIDs);
    // The payout types due at a period's end, as SQL list text: "'M'", "'M', 'Q'" at a quarter's
    // last day, "'M', 'Q', 'A'" on 31 December; "" for a text that is no date.
    static std::string PayoutTypesDue(const std::string& periodEnd);
    basic::Currency GetBuilderActualValueByType(int32_t builderRegionID, int32_t amountTypeID,
                                                const std::string& startDate, const std::string& endDate);
    // One quarter's clause of the payments by quarter; `dateInQuarter` is m/d/yyyy text.
    std::string GetReport_PaymentsByQuarter_BuildClause(int16_t quarter, const std::string& dateInQuarter,
                                                        bool retailer, const std::string& idList);
    std::shared_ptr<ado::Recordset> PaymentsByQuarter(bool retailer, const std::string& idList, int32_t year);
    // The name of a work table listing the builder region and the regions below it.
    std::string SimpleBuilderRegionList(int32_t builderRegionID);
    // Fills the user's allowance work tables, then reads `columns` + the prefix's table + `condition`.
    std::shared_ptr<ado::Recordset> AllowanceWorkTable(const char* prefix, const std::string& columns,
                                                       const std::string& condition);
    // A payment delete that raises kGatewayRowKept (from "[clsDB.<method>]") when the payment stays.
    void DeletePaymentRow(const char* method, const char* table, const char* key, int32_t paymentID);
    std::shared_ptr<clsDistributorRetailerRegion> DistributorRelationOrNew(int32_t distributorRegionID, int32_t regionID);
    // Whether the candidate lies below the region in its tree (walking up its parents).
    bool IsRegionBelow(const char* table, const char* key, const char* parentColumn, int32_t regionID,
                       int32_t candidateID);

    std::shared_ptr<SQLExec> dbExec_ = std::make_shared<SQLExec>();
    clsUtil util_;
    // Batch ID → the highest sales row ID when an import took the batch.
    std::map<int32_t, int32_t> importStart_;
};

// The program's one gateway. Start-up (app/LedgraMain.cpp) makes it and installs it here for
// the whole run; windows, controllers, generators and records that write through the shared
// command layer reach it by gDB(). Raises error 91 when none is installed (before start-up,
// after the program's end).
clsDB& gDB();
// Start-up's hand-over; nullptr takes the gateway back at the program's end.
void SetProgramGateway(std::shared_ptr<clsDB> gateway);
