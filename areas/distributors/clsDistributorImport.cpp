/*
 * Supplies the distributor parts of a region import: a distributor record built from a sheet row's
 * columns, the stored-duplicate lookup, the key and question used to judge duplicates, and the
 * link of a record to its parent. Every method that takes a clsRegionRecord casts it down to
 * clsDistributorRegion, so each record handed in must be one the database created as a distributor
 * region, as newRecord and storedRecord return.
 */
#include "areas/distributors/clsDistributorImport.h"

#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "platform/basic/Strings.h"

namespace {

// static_cast checks nothing at run time: the record must already be a clsDistributorRegion.
const clsDistributorRegion& distributor(const clsRegionRecord& record) {
    return static_cast<const clsDistributorRegion&>(record);
}

// Null and empty both become "", so optional columns print and compare as blank text.
std::string shownText(const basic::Variant& value) { return value.isNull() || value.isEmpty() ? std::string() : basic::CStr(value); }

}  // namespace

std::string clsDistributorImport::criticalMessage(const std::string& description, int32_t number,
                                                  const std::string& source) const {
    // For description "Bad row", number 5 and source "[x]" this gives "Critical Error while
    // Importing Distributors: Bad row: 5 [x]".
    return "Critical Error while Importing Distributors: " + description + ": " + std::to_string(number) + " [" + source + "]";
}

// Columns 0 to 3 are read without a size check, so each row must hold at least four entries: name,
// location, state, note.
std::shared_ptr<clsRegionRecord> clsDistributorImport::newRecord(const std::vector<std::string>& columns) {
    auto record = gDB().CreateDistributorRegion();
    // The record's rules make the empty optional texts Null; the name stays as it is.
    record->setDistributorRegionName(columns[0]);
    record->setDistributorRegionLocation(basic::Variant(columns[1]));
    record->setDistributorRegionState(basic::Variant(columns[2]));
    record->setDistributorRegionNote(basic::Variant(columns[3]));
    return record;
}

// storedID is filled in by the database lookup.
bool clsDistributorImport::isStoredDuplicate(const clsRegionRecord& record, int32_t& storedID) {
    return gDB().IsDistributorRegionDuplicate(distributor(record), storedID);
}

std::shared_ptr<clsRegionRecord> clsDistributorImport::storedRecord(int32_t id) { return gDB().GetDistributorRegion(id); }

std::string clsDistributorImport::duplicateKey(const clsRegionRecord& record) const {
    // As the database's duplicate search compares: no value counts as an empty text.
    const clsDistributorRegion& d = distributor(record);
    std::string key;
    // The note stays out of the key, so rows that differ only in their note count as duplicates.
    for (const std::string& text : {d.DistributorRegionName(), shownText(d.DistributorRegionLocation()),
                                    shownText(d.DistributorRegionState())})
        key += basic::UCase(basic::Trim(text)) + '\n';
    return key;
}

std::string clsDistributorImport::duplicateQuestion(const clsRegionRecord& older) const {
    const clsDistributorRegion& d = distributor(older);
    return "Distributor '" + d.DistributorRegionName() + "' appears to be a duplicate.\r\n" +
           "use the older record instead? \r\n(Location: " + shownText(d.DistributorRegionLocation()) +
           ", State: " + shownText(d.DistributorRegionState()) + ", Note: " + shownText(d.DistributorRegionNote()) + ")?";
}

int32_t clsDistributorImport::regionID(const clsRegionRecord& record) const { return distributor(record).DistributorRegionID(); }

void clsDistributorImport::linkToParent(clsRegionRecord& child, int32_t parentID) {
    auto& d = static_cast<clsDistributorRegion&>(child);
    // The parent is written to the database at once through UpdateRow.
    d.setDistributorRegionParentID(basic::Variant(parentID));
    d.UpdateRow();
}
