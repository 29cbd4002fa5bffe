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
class clsCustomerAddress;
class clsDistributorCoefficient;
class clsDistributorRegion;
class clsDistributorRetailerRegion;
class clsKestrinAccount;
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
class clsRetailerRegionSales;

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
    std::shared_ptr<ado::Recordset> GetRSManagers();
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

    // ---- rebate program tiers (clsDB_Programs.cpp) ----
    // The tier's rebate base type; 0 when the tier is missing, excluded or has none.
    int32_t GetRebateProgramRebateBaseTypeFromTier(int32_t tierID);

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

    // ---- retailer regions (clsDB_Retailers.cpp) ----
    // Every row and column of RetailerRegion (client-side, read-write).
    std::shared_ptr<ado::Recordset> GetRetailerRegionRecordset();

    // ---- builder base and amount types (clsDB_Builders.cpp) ----
    // The base types but 99, each described with its reduction code: "Model (R)", by that text.
    std::shared_ptr<ado::Recordset> GetBuilderRebateBaseTypes();
    // The amount types whose reduction type is R or P, described with the letter of their
    // builder accrual grouping: "Model (P)" for III, "(F)" for IV, else "(R)"; by that text.
    std::shared_ptr<ado::Recordset> GetBuilderAmtTypes();

    // ---- record factories: a new record bound to the gateway's connection string (clsDBFactories.cpp) ----
    // In the gateway's order; nothing is sent but the record's test connection.
    std::shared_ptr<clsProduct> CreateProduct();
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
