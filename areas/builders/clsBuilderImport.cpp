/*
 * Supplies what is particular to builders to RegionSheetImport: how a sheet row becomes a builder
 * record, how duplicates are found and put to the user, and how a parent link is checked and
 * stored. Each clsRegionRecord handed back is taken as a clsBuilderRegion through builderOf, so
 * records must be the ones newRecord or storedRecord made. Duplicates and ancestry are looked up
 * through gDB().
 */
#include "areas/builders/clsBuilderImport.h"

#include "data/clsBuilderRegion.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"

namespace {

// A static cast, with no check that the record really is a builder region.
const clsBuilderRegion& builderOf(const clsRegionRecord& record) { return static_cast<const clsBuilderRegion&>(record); }

}  // namespace

std::string clsBuilderImport::criticalMessage(const std::string& description, int32_t number,
                                              const std::string& source) const {
    return "Critical Error while Importing Builders: " + description + ": " + std::to_string(number) + ": [" + source + "]";
}

// The columns come in sheet order (name, contract terms, market, price protection note, note), so
// the vector must hold at least five.
std::shared_ptr<clsRegionRecord> clsBuilderImport::newRecord(const std::vector<std::string>& columns) {
    auto record = gDB().CreateBuilderRegion();
    // The record's rules make the empty optional texts Null; the name stays as it is.
    record->setBuilderRegionName(columns[0]);
    record->setContractTerms(basic::Variant(columns[1]));
    record->setBuilderMarket(basic::Variant(columns[2]));
    record->setBuilderPriceProtectNote(basic::Variant(columns[3]));
    record->setBuilderRegionNote(basic::Variant(columns[4]));
    return record;
}

bool clsBuilderImport::isStoredDuplicate(const clsRegionRecord& record, int32_t& storedID) {
    // When the database finds a duplicate, it also fills `storedID` with that builder's ID.
    return gDB().IsBuilderRegionDuplicate(builderOf(record), storedID);
}

std::shared_ptr<clsRegionRecord> clsBuilderImport::storedRecord(int32_t id) { return gDB().GetBuilderRegion(id); }

std::string clsBuilderImport::duplicateKey(const clsRegionRecord& record) const {
    // As the database's duplicate search compares: the name, letter case and outer blanks aside.
    return basic::UCase(basic::Trim(builderOf(record).BuilderRegionName()));
}

std::string clsBuilderImport::duplicateQuestion(const clsRegionRecord& older) const {
    return "Builder '" + builderOf(older).BuilderRegionName() + "' appears to be a duplicate.\r\n" +
           "use the older record instead? ";
}

int clsBuilderImport::duplicateIcon() const { return forms::vbInformation; }

int32_t clsBuilderImport::regionID(const clsRegionRecord& record) const { return builderOf(record).BuilderRegionID(); }

std::string clsBuilderImport::linkRefusal(const clsRegionRecord& child, int32_t parentID) {
    // The parents written so far in this run count: they are in the same transaction.
    const int32_t childID = builderOf(child).BuilderRegionID();
    // Refused when the parent is the child itself, or when IsBuilderRegionBelow holds for the
    // child and the parent.
    if (parentID == childID || gDB().IsBuilderRegionBelow(childID, parentID))
        return " - a Builder cannot be its own parent.";
    return "";
}

// The parent is written to the row at once through UpdateRow.
void clsBuilderImport::linkToParent(clsRegionRecord& child, int32_t parentID) {
    auto& builder = static_cast<clsBuilderRegion&>(child);
    builder.setBuilderRegionParentID(basic::Variant(parentID));
    builder.UpdateRow();
}
