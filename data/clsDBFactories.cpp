// The gateway's record factories: one line each, a new record bound to the gateway's
// connection string.
#include "data/clsDB.h"
#include "data/clsMill.h"
#include "data/clsProduct.h"
#include "data/clsRetailerRegionCoefficient.h"
#include "data/clsRetailerRegionPayment.h"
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
std::shared_ptr<clsRetailerRegionRebateInfo> clsDB::CreateRetailerRegionRebateInfo() {
    return create<clsRetailerRegionRebateInfo>("[clsDB_CreateRetailerRegionRebateInfo]");
}
