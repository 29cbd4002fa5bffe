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

#include "common/clsUtil.h"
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

private:
    template <class Record> std::shared_ptr<Record> create(const char* tag);
    std::shared_ptr<ado::Recordset> simple(const std::string& sql) { return dbExec_->ExecSimpleSQL(sql, false); }
    void noteImportStart(int32_t batchID);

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
