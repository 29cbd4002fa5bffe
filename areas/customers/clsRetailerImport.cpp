/*
 * The retailer version of RegionSheetImport's hooks. It builds a region from a sheet row's first
 * four columns, asks the database about stored duplicates, and builds the key that finds
 * duplicates within the sheet. It also words the duplicate question and writes the parent link.
 * Every record handed to these hooks must be a clsRetailerRegion, because each one is cast down
 * unchecked.
 */
#include "areas/customers/clsRetailerImport.h"

#include "data/clsDB.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Strings.h"

namespace {

// This is a static_cast with no check, so the record must really be a clsRetailerRegion.
const clsRetailerRegion& retailer(const clsRegionRecord& record) { return static_cast<const clsRetailerRegion&>(record); }

// Null and Empty values both read as an empty string, in keys and in the question text alike.
std::string shownText(const basic::Variant& value) { return value.isNull() || value.isEmpty() ? std::string() : basic::CStr(value); }

}  // namespace

std::string clsRetailerImport::criticalMessage(const std::string& description, int32_t number,
                                               const std::string& source) const {
    return "Critical Error while Importing Retailers: " + description + ": " + std::to_string(number) + ": [" + source + "]";
}

// The row must have at least four columns: name, store number, state and note, in that order.
std::shared_ptr<clsRegionRecord> clsRetailerImport::newRecord(const std::vector<std::string>& columns) {
    auto record = gDB().CreateRetailerRegion();
    // The record's rules make the empty optional texts Null; the name stays as it is.
    record->setRetailerRegionDesc(columns[0]);
    record->setRetailerRegionNote(basic::Variant(columns[3]));
    record->setRetailerStoreNo(basic::Variant(columns[1]));
    record->setRetailerStoreState(basic::Variant(columns[2]));
    return record;
}

bool clsRetailerImport::isStoredDuplicate(const clsRegionRecord& record, int32_t& storedID) {
    return gDB().IsRetailerRegionDuplicate(retailer(record), storedID);
}

std::shared_ptr<clsRegionRecord> clsRetailerImport::storedRecord(int32_t id) { return gDB().GetRetailerRegion(id); }

// Each part is trimmed, upper-cased and ended with a newline, which keeps the parts apart. For
// example, "  Acme ", Null and "tx" give "ACME\n\nTX\n".
std::string clsRetailerImport::duplicateKey(const clsRegionRecord& record) const {
    // As the database's duplicate search compares: no value counts as an empty text.
    const clsRetailerRegion& r = retailer(record);
    std::string key;
    for (const std::string& text : {r.RetailerRegionDesc(), shownText(r.RetailerStoreNo()), shownText(r.RetailerStoreState())})
        key += basic::UCase(basic::Trim(text)) + '\n';
    return key;
}

std::string clsRetailerImport::duplicateQuestion(const clsRegionRecord& older) const {
    const clsRetailerRegion& r = retailer(older);
    return "Retailer '" + r.RetailerRegionDesc() + "' appears to be a duplicate.\r\n" +
           "use the older record instead? \r\n(Store#: " + shownText(r.RetailerStoreNo()) +
           ", State: " + shownText(r.RetailerStoreState()) + ", Note: " + shownText(r.RetailerRegionNote()) + ")?";
}

int32_t clsRetailerImport::regionID(const clsRegionRecord& record) const { return retailer(record).RetailerRegionID(); }

// The parent is written at once with UpdateRow.
void clsRetailerImport::linkToParent(clsRegionRecord& child, int32_t parentID) {
    auto& r = static_cast<clsRetailerRegion&>(child);
    r.setRetailerRegionParentID(basic::Variant(parentID));
    r.UpdateRow();
}
