// The gateway's record factories: one line each, a new record bound to the gateway's
// connection string.
#include "data/clsBuilderActual.h"
#include "data/clsBuilderKestrin.h"
#include "data/clsBuilderKestrinMillAlloc.h"
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRebateBaseAmt.h"
#include "data/clsBuilderRebateBaseType.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRegionPayment.h"
#include "data/clsCustomerAddress.h"
#include "data/clsDB.h"
#include "data/clsDistributorCoefficient.h"
#include "data/clsDistributorRegion.h"
#include "data/clsDistributorRetailerRegion.h"
#include "data/clsDistroRetailVolume.h"
#include "data/clsKPXBatch.h"
#include "data/clsKPXProduct.h"
#include "data/clsKPXSales.h"
#include "data/clsKPXShipTo.h"
#include "data/clsTamberBatch.h"
#include "data/clsTamberProduct.h"
#include "data/clsTamberSales.h"
#include "data/clsTamberShipTo.h"
#include "data/clsKestrinAccount.h"
#include "data/clsManager.h"
#include "data/clsMill.h"
#include "data/clsProduct.h"
#include "data/clsRebateProgram.h"
#include "data/clsRegionAccrual.h"
#include "data/clsRetailMillAlloc.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailRebateType.h"
#include "data/clsRetailerRebateVisualOption.h"
#include "data/clsRetailerOtherRebateInfo.h"
#include "data/clsRetailerRegion.h"
#include "data/clsRetailerRegionCoefficient.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"
#include "data/clsRetailerRegionRebateInfo.h"
#include "data/clsRetailerRegionSales.h"
#include "platform/basic/Strings.h"

// A new record bound to the connection string the gateway holds now; nothing is sent but
// the record's test connection.
template <class Record>
std::shared_ptr<Record> clsDB::create(const char* tag) {
    // Every factory below goes through here: a failure while constructing the record or binding
    // its connection string is passed to basic::Reraise with the caller's own tag, such as
    // "[clsDB_CreateMill]".
    try {
        // The record is default-constructed and handed back as shared ownership; the gateway
        // stores no reference to it after returning.
        auto record = std::make_shared<Record>();
        // The string is read from dbExec_ at each call, so records made before and after the
        // gateway's connection string changes are bound to different strings.
        record->setConnectString(dbExec_->ConnectString());
        return record;
    } catch (...) { basic::Reraise(tag); }
}

// Each plain factory is only create with its own tag: the type argument alone decides the record
// that comes back, and no field beyond the connection string is set.
std::shared_ptr<clsProduct> clsDB::CreateProduct() { return create<clsProduct>("[clsDB_CreateProduct]"); }
std::shared_ptr<clsManager> clsDB::CreateManager() { return create<clsManager>("[clsDB_CreateManager]"); }
std::shared_ptr<clsMill> clsDB::CreateMill() { return create<clsMill>("[clsDB_CreateMill]"); }
std::shared_ptr<clsCustomerAddress> clsDB::CreateCustomerAddress() {
    return create<clsCustomerAddress>("[clsDB_CreateCustomerAddress]");
}
// The region type code is the one field this factory fills beyond the connection string.
std::shared_ptr<clsRebateProgram> clsDB::CreateRebateProgram(const std::string& regionTypeCode) {
    auto program = create<clsRebateProgram>("[clsDB_CreateRebateProgram]");
    // This runs outside create's try block, so an exception from setRegionTypeCode reaches the
    // caller without the "[clsDB_CreateRebateProgram]" tag.
    program->setRegionTypeCode(regionTypeCode);
    return program;
}
std::shared_ptr<clsDistributorRegion> clsDB::CreateDistributorRegion() {
    return create<clsDistributorRegion>("[clsDB_CreateDistributorRegion]");
}
std::shared_ptr<clsDistributorCoefficient> clsDB::CreateDistributorCoefficient() {
    return create<clsDistributorCoefficient>("[clsDB_CreateDistributorCoefficient]");
}
std::shared_ptr<clsRetailerRegionSales> clsDB::CreateRetailerRegionSales() {
    return create<clsRetailerRegionSales>("[clsDB_createRetailerRegionSales]");
}
// Builds a sales record for one relation; only its DistroRetailID is taken from it, and the
// relation itself is not kept by the record or the gateway.
std::shared_ptr<clsRetailerRegionSales> clsDB::CreateRetailerRegionSalesFromDistroRetail(
    const clsDistributorRetailerRegion& relation) {
    try {
        // Going through CreateRetailerRegionSales gives the same binding as the plain factory; a
        // failure there is reraised with that factory's tag and then again with this method's tag.
        auto sales = CreateRetailerRegionSales();
        sales->setDistroRetailID(relation.DistroRetailID());
        // The flag is set by hand after the ID is copied; the plain factory leaves it as the
        // record's own constructor set it.
        sales->setIsDirty(true);
        return sales;
    } catch (...) { basic::Reraise("[clsDB_CreateRetailerRegionSalesFromDistroRetail]"); }
}
std::shared_ptr<clsRetailerRegionCoefficient> clsDB::CreateRetailerRegionCoefficient() {
    return create<clsRetailerRegionCoefficient>("[clsDB_CreateRetailerRegionCoefficient]");
}
std::shared_ptr<clsRetailerRegion> clsDB::CreateRetailerRegion() {
    return create<clsRetailerRegion>("[clsDB_CreateRetailerRegion]");
}
std::shared_ptr<clsDistroRetailVolume> clsDB::CreateDistroRetailVolume() {
    return create<clsDistroRetailVolume>("[clsDB_CreateDistroRetailVolume]");
}
std::shared_ptr<clsRetailerRegionPayment> clsDB::CreateRetailerRegionPayment() {
    return create<clsRetailerRegionPayment>("[clsDB_CreateRetailerRegionPayment]");
}
std::shared_ptr<clsRetailMillAllocPayment> clsDB::CreateRetailMillAllocPayment() {
    return create<clsRetailMillAllocPayment>("[clsDB_createretailmillallocpayment]");
}
// Builder-side records follow the same one-call pattern as the retailer ones above: create with
// the class and a tag naming this factory.
std::shared_ptr<clsBuilderRegion> clsDB::CreateBuilderRegion() { return create<clsBuilderRegion>("[clsDB_CreateBuilderRegion]"); }
std::shared_ptr<clsBuilderRegionPayment> clsDB::CreateBuilderRegionPayment() {
    return create<clsBuilderRegionPayment>("[clsDB_CreateBuilderRegionPayment]");
}
std::shared_ptr<clsBuilderRegionPaymentAdjust> clsDB::CreateBuilderRegionPaymentAdjust() {
    return create<clsBuilderRegionPaymentAdjust>("[clsDB_CreateBuilderRegionPaymentAdjust]");
}
std::shared_ptr<clsBuilderMillAllocPayment> clsDB::CreateBuilderMillAllocPayment() {
    return create<clsBuilderMillAllocPayment>("[clsDB_CreateBuilderMillAllocPayment]");
}
std::shared_ptr<clsBuilderRebateBaseAmt> clsDB::CreateBuilderRebateBaseAmt() {
    return create<clsBuilderRebateBaseAmt>("[clsDB_CreateBuilderRebateBaseAmt]");
}
std::shared_ptr<clsBuilderRebateBaseType> clsDB::CreateBuilderRebateBaseType() {
    return create<clsBuilderRebateBaseType>("[clsDB_CreateBuilderRebateBaseType]");
}
std::shared_ptr<clsBuilderRegionAccrual> clsDB::CreateBuilderRegionAccrual() {
    return create<clsBuilderRegionAccrual>("[clsDB_CreateBuilderRegionAccrual]");
}
std::shared_ptr<clsBuilderActual> clsDB::CreateBuilderActual() { return create<clsBuilderActual>("[clsDB_CreateBuilderActual]"); }
std::shared_ptr<clsKestrinAccount> clsDB::CreateKestrinAccount() {
    return create<clsKestrinAccount>("[clsDB_CreateKestrinAccount]");
}
std::shared_ptr<clsBuilderKestrin> clsDB::CreateBuilderKestrin() {
    return create<clsBuilderKestrin>("[clsDB_CreateBuilderKestrin]");
}
std::shared_ptr<clsBuilderKestrinMillAlloc> clsDB::CreateBuilderKestrinMillAlloc() {
    return create<clsBuilderKestrinMillAlloc>("[clsDB_CreateBuilderKestrinMillAlloc]");
}
std::shared_ptr<clsRetailerRegionRebateInfo> clsDB::CreateRetailerRegionRebateInfo() {
    return create<clsRetailerRegionRebateInfo>("[clsDB_CreateRetailerRegionRebateInfo]");
}
std::shared_ptr<clsRetailerOtherRebateInfo> clsDB::CreateRetailerOtherRebateInfo() {
    return create<clsRetailerOtherRebateInfo>("[clsDB_CreateRetailerOtherRebateInfo]");
}
std::shared_ptr<clsRetailMillAlloc> clsDB::CreateRetailMillAlloc() {
    return create<clsRetailMillAlloc>("[clsDB_CreateRetailMillAlloc]");
}
// The allocation variants ByProduct, ByState, ByRetailer and ByPercent are each a separate type
// with its own factory, and none of them sets any field but the connection string.
std::shared_ptr<clsRetailMillAllocByProduct> clsDB::CreateRetailMillAllocByProduct() {
    return create<clsRetailMillAllocByProduct>("[clsDB_CreateRetailMillAllocByProduct]");
}
std::shared_ptr<clsRetailMillAllocByState> clsDB::CreateRetailMillAllocByState() {
    return create<clsRetailMillAllocByState>("[clsDB_CreateRetailMillAllocByState]");
}
std::shared_ptr<clsRetailMillAllocByRetailer> clsDB::CreateRetailMillAllocByRetailer() {
    return create<clsRetailMillAllocByRetailer>("[clsDB_CreateRetailMillAllocByRetailer]");
}
std::shared_ptr<clsRetailMillAllocByPercent> clsDB::CreateRetailMillAllocByPercent() {
    return create<clsRetailMillAllocByPercent>("[clsDB_createretailmillallocByPercent]");
}
std::shared_ptr<clsRetailerRegionPaymentAdjust> clsDB::CreateRetailerRegionPaymentAdjust() {
    return create<clsRetailerRegionPaymentAdjust>("[clsDB_CreateRetailerRegionPaymentAdjust]");
}
// Retailer and builder accruals come from separate factories of separate types;
// CreateBuilderRegionAccrual above is the builder counterpart.
std::shared_ptr<clsRetailerRegionAccrual> clsDB::CreateRetailerRegionAccrual() {
    return create<clsRetailerRegionAccrual>("[clsDB_CreateRetailerRegionAccrual]");
}
std::shared_ptr<clsRetailMillAllocAdjust> clsDB::CreateRetailMillAllocAdjust() {
    return create<clsRetailMillAllocAdjust>("[clsDB_CreateRetailMillAllocAdjust]");
}

std::shared_ptr<clsRetailerRebateVisualOption> clsDB::CreateRetailerRebateVisualOption() {
    return create<clsRetailerRebateVisualOption>("[clsDB_CreateRetailerRebateVisualOption]");
}

std::shared_ptr<clsRetailRebateType> clsDB::CreateRetailRebateType() {
    return create<clsRetailRebateType>("[clsDB_CreateRetailRebateType]");
}
// The KPX product, ship-to and sales records are created empty; only the batch factory further
// down adds a row when called.
std::shared_ptr<clsKPXProduct> clsDB::CreateKPXProduct() { return create<clsKPXProduct>("[clsDB_CreateKPXProduct]"); }
std::shared_ptr<clsKPXShipTo> clsDB::CreateKPXShipTo() { return create<clsKPXShipTo>("[clsDB_CreateKPXShipTo]"); }
std::shared_ptr<clsKPXSales> clsDB::CreateKPXSales() { return create<clsKPXSales>("[clsDB_CreateKPXSales]"); }
namespace {
// A batch of the workbook, inserted at once.
template <class Batch>
std::shared_ptr<Batch> insertedBatch(std::shared_ptr<Batch> batch, const std::string& fileName) {
    // The filename is set before AddRow, so the row AddRow adds belongs to a batch that already
    // carries its file name.
    batch->setFilename(fileName);
    batch->AddRow();
    // The caller receives the same batch object, on which AddRow has already run.
    return batch;
}
}  // namespace

// A KPX batch is bound to the connection string, named after the workbook file and added in one
// call.
std::shared_ptr<clsKPXBatch> clsDB::CreateKPXBatch(const std::string& fileName) {
    try {
        // Two tags can wrap one failure: create reraises with its own tag and this catch reraises
        // again, while a failure in setFilename or AddRow gets only this method's tag.
        return insertedBatch(create<clsKPXBatch>("[clsDB_CreateKPXBatch]"), fileName);
    } catch (...) { basic::Reraise("[clsDB_CreateKPXBatch]"); }
}
// The Tamber factories mirror the KPX ones: three plain records and a batch that is added as it is
// made.
std::shared_ptr<clsTamberProduct> clsDB::CreateTamberProduct() { return create<clsTamberProduct>("[clsDB_CreateTamberProduct]"); }
std::shared_ptr<clsTamberShipTo> clsDB::CreateTamberShipTo() { return create<clsTamberShipTo>("[clsDB_CreateTamberShipTo]"); }
std::shared_ptr<clsTamberSales> clsDB::CreateTamberSales() { return create<clsTamberSales>("[clsDB_CreateTamberSales]"); }
std::shared_ptr<clsTamberBatch> clsDB::CreateTamberBatch(const std::string& fileName) {
    try {
        // Same steps as CreateKPXBatch; the two differ only in the batch class and the tag text.
        return insertedBatch(create<clsTamberBatch>("[clsDB_CreateTamberBatch]"), fileName);
    } catch (...) { basic::Reraise("[clsDB_CreateTamberBatch]"); }
}
