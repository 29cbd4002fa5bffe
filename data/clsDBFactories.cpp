// The gateway's record factories: one line each, a new record bound to the gateway's
// connection string.
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRegionPayment.h"
#include "data/clsDB.h"
#include "data/clsMill.h"
#include "data/clsProduct.h"
#include "data/clsRegionAccrual.h"
#include "data/clsRetailMillAlloc.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegionCoefficient.h"
#include "data/clsRetailerRegionPayment.h"
#include "data/clsRetailerRegionPaymentAdjust.h"
#include "data/clsRetailerRegionRebateInfo.h"
#include "platform/basic/Strings.h"

// A new record bound to the connection string the gateway holds now; nothing is sent but
// the record's test connection.
template <class Record>
std::shared_ptr<Record> clsDB::create(const char* tag) {
    try {
        auto record = std::make_shared<Record>();
        record->setConnectString(dbExec_->ConnectString());
        return record;
    } catch (...) { basic::Reraise(tag); }
}

std::shared_ptr<clsProduct> clsDB::CreateProduct() { return create<clsProduct>("[clsDB_CreateProduct]"); }
std::shared_ptr<clsMill> clsDB::CreateMill() { return create<clsMill>("[clsDB_CreateMill]"); }
std::shared_ptr<clsRetailerRegionCoefficient> clsDB::CreateRetailerRegionCoefficient() {
    return create<clsRetailerRegionCoefficient>("[clsDB_CreateRetailerRegionCoefficient]");
}
std::shared_ptr<clsRetailerRegionPayment> clsDB::CreateRetailerRegionPayment() {
    return create<clsRetailerRegionPayment>("[clsDB_CreateRetailerRegionPayment]");
}
std::shared_ptr<clsRetailMillAllocPayment> clsDB::CreateRetailMillAllocPayment() {
    return create<clsRetailMillAllocPayment>("[clsDB_createretailmillallocpayment]");
}
std::shared_ptr<clsBuilderRegionPayment> clsDB::CreateBuilderRegionPayment() {
    return create<clsBuilderRegionPayment>("[clsDB_CreateBuilderRegionPayment]");
}
std::shared_ptr<clsBuilderRegionPaymentAdjust> clsDB::CreateBuilderRegionPaymentAdjust() {
    return create<clsBuilderRegionPaymentAdjust>("[clsDB_CreateBuilderRegionPaymentAdjust]");
}
std::shared_ptr<clsBuilderMillAllocPayment> clsDB::CreateBuilderMillAllocPayment() {
    return create<clsBuilderMillAllocPayment>("[clsDB_CreateBuilderMillAllocPayment]");
}
std::shared_ptr<clsBuilderRegionAccrual> clsDB::CreateBuilderRegionAccrual() {
    return create<clsBuilderRegionAccrual>("[clsDB_CreateBuilderRegionAccrual]");
}
std::shared_ptr<clsRetailerRegionRebateInfo> clsDB::CreateRetailerRegionRebateInfo() {
    return create<clsRetailerRegionRebateInfo>("[clsDB_CreateRetailerRegionRebateInfo]");
}
std::shared_ptr<clsRetailMillAlloc> clsDB::CreateRetailMillAlloc() {
    return create<clsRetailMillAlloc>("[clsDB_CreateRetailMillAlloc]");
}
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
std::shared_ptr<clsRetailerRegionAccrual> clsDB::CreateRetailerRegionAccrual() {
    return create<clsRetailerRegionAccrual>("[clsDB_CreateRetailerRegionAccrual]");
}
std::shared_ptr<clsRetailMillAllocAdjust> clsDB::CreateRetailMillAllocAdjust() {
    return create<clsRetailMillAllocAdjust>("[clsDB_CreateRetailMillAllocAdjust]");
}
