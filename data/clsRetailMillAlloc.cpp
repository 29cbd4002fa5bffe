/*
 * Manages one mill allocation definition: its own row through stored procedures, three in-memory
 * criterion lists and a percent record, and a sales total computed by one ad hoc query. Lookups
 * walk a list from the front through a shared first-match helper; Exists calls Get, and Remove
 * calls Get, then deletes the row before unlisting by Key. LoadSelectionData fills the lists
 * through a generic loader that calls the same Add methods a caller would use, so duplicate keys
 * raise there as well. Each list, load and total operation rethrows failures under a bracketed tag
 * naming itself.
 */
#include "data/clsRetailMillAlloc.h"

#include "data/FirstRow.h"
#include "data/clsDB.h"

using basic::Variant;

namespace {
// The first listed record whose value passes `matches`, nullptr when none does.
template <class Record, class Match>
std::shared_ptr<Record> firstMatch(const RecordList<Record>& list, Match matches) {
    // RecordList is indexed from 1 to Count inclusive; an empty list skips the loop and returns
    // nullptr.
    for (long i = 1; i <= list.Count(); ++i) {
        auto record = list.Item(i);
        if (matches(*record)) return record;
    }
    return nullptr;
}

// A value that is not numeric, Null included, fails IsNumeric before CDbl runs; numbers compare as
// doubles, so a stored 7.0 matches a wanted 7.
bool sameNumber(const Variant& value, int32_t wanted) { return basic::IsNumeric(value) && basic::CDbl(value) == wanted; }

// Deletes the record's row and unlists it; false (record kept) when its delete failed.
template <class Record>
bool removeRecord(RecordList<Record>& list, const std::shared_ptr<Record>& record) {
    // No record means nothing matched, which counts as success.
    if (!record) return true;
    // The row goes first: unlisting only after DeleteRow succeeds keeps a record whose delete
    // failed in the list.
    if (!record->DeleteRow()) return false;
    // Removed under the record's own Key ("K" + its row ID), the same key Add listed it under.
    list.Remove(record->Key());
    return true;
}
}  // namespace

// Anything that is not a number becomes Null.
void clsRetailMillAlloc::setMillID(const Variant& value) { millID_ = numberOrNull(value); }

// Only the region and the mill are sent; the creation date goes neither here nor in the update.
std::string clsRetailMillAlloc::insertSQL() const {
    return "exec RetailMillAllocAddRow " + util_.SQLFormatNumber(Variant(retailerRegionID_), false) + "," +
           util_.SQLFormatNumber(millID_, true);
}

// The row ID leads, followed by the same two values as the insert.
std::string clsRetailMillAlloc::updateSQL() const {
    return "exec RetailMillAllocUpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," +
           util_.SQLFormatNumber(Variant(retailerRegionID_), false) + "," + util_.SQLFormatNumber(millID_, true);
}

std::string clsRetailMillAlloc::deleteSQL() const {
    return "exec RetailMillAllocDeleteRow " + util_.SQLFormatNumber(Variant(id_), false);
}

// Resets only the row's own fields; the criterion lists and the percent record keep their
// contents.
void clsRetailMillAlloc::clearFields() {
    id_ = 0;
    creationDate_ = basic::Date(0.0);
    retailerRegionID_ = 0;
    millID_ = Variant::Null();
}

void clsRetailMillAlloc::readFields(ado::Fields& fields) {
    id_ = column(fields, "RetailMillAllocID").toLong();
    creationDate_ = column(fields, "CreationDate").toDate();
    retailerRegionID_ = column(fields, "RetailerRegionID").toLong();
    // Taken as the raw column value, so it skips the numberOrNull filter that setMillID applies.
    millID_ = column(fields, "MillID");
}

bool clsRetailMillAlloc::ProductExists(int32_t productTypeID) {
    try {
        // Goes through GetProduct, so a failure there is tagged by GetProduct and then again here.
        return GetProduct(productTypeID) != nullptr;
    } catch (...) { basic::Reraise("[clsRetailMillAlloc.ProductExists]"); }
}

std::shared_ptr<clsRetailMillAllocByProduct> clsRetailMillAlloc::GetProduct(int32_t productTypeID) {
    try {
        // Matches on the criterion's ProductTypeID through sameNumber, so a product criterion with
        // a Null type is never found.
        return firstMatch(*products_, [&](const clsRetailMillAllocByProduct& r) { return sameNumber(r.ProductTypeID(), productTypeID); });
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_GetProduct]"); }
}

void clsRetailMillAlloc::AddProduct(const std::shared_ptr<clsRetailMillAllocByProduct>& record) {
    try {
        // Listed under the record's Key, which comes from its row ID: two unsaved records, both
        // keyed "K0", collide on the second Add.
        products_->Add(record, record->Key());
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_AddProduct]"); }
}

bool clsRetailMillAlloc::RemoveProduct(int32_t productTypeID) {
    try {
        return removeRecord(*products_, GetProduct(productTypeID));
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_RemoveProduct]"); }
}

std::shared_ptr<clsRetailMillAllocByState> clsRetailMillAlloc::GetState(const std::string& state) {
    try {
        return firstMatch(*states_, [&](const clsRetailMillAllocByState& r) { return r.RetailStoreState() == state; });
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_GetState]"); }
}

bool clsRetailMillAlloc::StateExists(const std::string& state) {
    try {
        return GetState(state) != nullptr;
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_StateExists]"); }
}

bool clsRetailMillAlloc::RemoveState(const std::string& state) {
    try {
        return removeRecord(*states_, GetState(state));
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_RemoveState]"); }
}

void clsRetailMillAlloc::AddState(const std::shared_ptr<clsRetailMillAllocByState>& record) {
    try {
        states_->Add(record, record->Key());
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_AddState]"); }
}

std::shared_ptr<clsRetailMillAllocByRetailer> clsRetailMillAlloc::GetRetailer(int32_t retailerRegionID) {
    try {
        // Matches the criterion's RetailerRegionID, not this definition's own retailerRegionID_.
        return firstMatch(*retailers_, [&](const clsRetailMillAllocByRetailer& r) { return sameNumber(r.RetailerRegionID(), retailerRegionID); });
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_GetRetailer]"); }
}

bool clsRetailMillAlloc::RemoveRetailer(int32_t retailerRegionID) {
    try {
        return removeRecord(*retailers_, GetRetailer(retailerRegionID));
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_RemoveRetailer]"); }
}

bool clsRetailMillAlloc::RetailerExists(int32_t retailerRegionID) {
    try {
        return GetRetailer(retailerRegionID) != nullptr;
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_RetailerExists]"); }
}

void clsRetailMillAlloc::AddRetailer(const std::shared_ptr<clsRetailMillAllocByRetailer>& record) {
    try {
        retailers_->Add(record, record->Key());
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_AddRetailer]"); }
}

void clsRetailMillAlloc::LoadSelectionData() {
    try {
        // Loaded in this order and stopped at the first failure, so lists filled before it keep
        // their new entries.
        LoadProducts();
        LoadStates();
        LoadRetailers();
        LoadPercent();
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_LoadSelectionData]"); }
}

template <class Criterion>
void clsRetailMillAlloc::loadCriteria(const char* procedure, void (clsRetailMillAlloc::*add)(const std::shared_ptr<Criterion>&)) {
    // The procedure is called with id_ alone, so the definition must have its row ID before its
    // criteria can be read.
    auto rs = exec_->ExecSimpleSQL(std::string("exec ") + procedure + " " + std::to_string(id_), false);
    try {
        // A recordset that is not open lists nothing, without EOF being read.
        while (rs->State() == ado::adStateOpen && !rs->EOF_()) {
            auto record = std::make_shared<Criterion>();
            // Each criterion is bound to the same connection string as this definition.
            record->PopulateFromRow(rs->Fields(), exec_->ConnectString());
            (this->*add)(record);
            rs->MoveNext();
        }
    } catch (...) {
        // Closed on failure too; the raw exception then goes on, and the calling Load method adds
        // its tag.
        clsdb_detail::closeQuietly(rs);
        throw;
    }
    clsdb_detail::closeQuietly(rs);
}

void clsRetailMillAlloc::LoadProducts() {
    try {
        loadCriteria<clsRetailMillAllocByProduct>("GetRetailMillAllocProducts", &clsRetailMillAlloc::AddProduct);
    } catch (...) { basic::Reraise("[clsRetailMillAlloc.LoadProducts]"); }
}

void clsRetailMillAlloc::LoadStates() {
    try {
        loadCriteria<clsRetailMillAllocByState>("GetRetailMillAllocStates", &clsRetailMillAlloc::AddState);
    } catch (...) { basic::Reraise("[clsRetailMillAlloc.LoadStates]"); }
}

void clsRetailMillAlloc::LoadRetailers() {
    try {
        loadCriteria<clsRetailMillAllocByRetailer>("GetRetailMillAllocRetailers", &clsRetailMillAlloc::AddRetailer);
    } catch (...) { basic::Reraise("[clsRetailMillAlloc.LoadRetailers]"); }
}

void clsRetailMillAlloc::LoadPercent() {
    try {
        auto rs = exec_->ExecSimpleSQL("exec GetRetailMillAllocPercent " + std::to_string(id_), false);
        auto percent = clsdb_detail::firstRecord<clsRetailMillAllocByPercent>(rs, exec_->ConnectString());
        // Only a found record replaces byPercent_; with no stored percent row, a record set
        // earlier is kept rather than cleared.
        if (percent) byPercent_ = percent;
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_LoadPercent]"); }
}

basic::Currency clsRetailMillAlloc::ComputeTotalSales(const std::string& startDate, const std::string& endDate) {
    try {
        // Every value is formatted up front and spliced into the query text; the mill ID goes with
        // the flag off here, unlike in the insert and update.
        const std::string mill = util_.SQLFormatNumber(millID_, false);
        const std::string id = util_.SQLFormatNumber(Variant(id_), false);
        const std::string start = util_.SQLFormatDate(Variant(startDate), false);
        const std::string end = util_.SQLFormatDate(Variant(endDate), false);
        // The region and its subtree as a flat list for the IN clause, so the sales of child
        // regions count too.
        const std::string regions = gDB().GetRetailerRegionTree_FlatString(retailerRegionID_);
        // A sales row counts only when neither bit 0x1000 nor bit 0x4000 is set in Attributes (a
        // Null Attributes counts as 0), when it falls within both date bounds, and when at least
        // one stored criterion matches: product type, store state or retailer region. A definition
        // with no stored criteria therefore totals 0.
        std::string sql = "SELECT sum(rrs.RetailerRegionSalesAmt) TotalSalesAmt "
                          "FROM     RetailerRegionSales rrs, "
                          "DistributorRetailerRegion drs, "
                          "RetailerRegion rs, "
                          "RetailMillAlloc rma "
                          "Where "
                          "(ISNULL(rrs.Attributes, 0) & (CAST(0x1000 AS INT) | CAST(0x4000 AS INT))) = 0 AND "
                          "rma.MillID = " + mill + " and "
                          "rma.RetailMillAllocID = " + id + " and "
                          "rrs.RetailerRegionSalesDate between " + start + " and " + end + " and "
                          "rrs.DistroRetailID = drs.DistroRetailID and "
                          "drs.RetailerRegionID = rs.RetailerRegionID and "
                          "rs.RetailerRegionID IN (" + regions + ") and "
                          "( "
                          "rrs.ProductTypeID in ( select rmap.ProductTypeID from RetailMillAllocByProduct rmap "
                          "where rmap.RetailMillAllocID = " + id + ")"
                          " OR rs.RetailerStoreState in ( select rs.RetailerStoreState "
                          "from RetailerRegion rs, RetailMillAllocByState rmas "
                          "where rs.RetailerStoreState = rmas.RetailStoreState and "
                          "rmas.RetailMillAllocID = " + id + ")"
                          " OR rs.RetailerRegionID in ( select rmar.RetailerRegionID "
                          "from RetailMillAllocByRetailerRegion rmar "
                          "where rmar.RetailMillAllocID = " + id + "))";
        auto rs = exec_->ExecSimpleSQL(sql, false);
        Variant total;
        // The sum is read by position; when no sales match, SQL still returns one row, whose sum
        // is Null.
        if (clsdb_detail::hasRow(*rs)) total = rs->Fields(Variant(int32_t{0})).Value();
        clsdb_detail::closeQuietly(rs);
        // A Null sum and an Empty value (no row read) both give a zero Currency.
        return total.isNull() || total.isEmpty() ? basic::Currency() : total.toCurrency();
    } catch (...) { basic::Reraise("[clsRetailMillAlloc_ComputeTotalSales]"); }
}
