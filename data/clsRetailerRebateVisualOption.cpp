/*
 * Builds calls for a region's chosen visual options and for the list of option types. An option
 * row has no id of its own. Its type and region pair forms the whole argument list for both add
 * and delete. An option type sends its caller-chosen number together with its description, on both
 * add and update.
 */
#include "data/clsRetailerRebateVisualOption.h"

std::string clsRetailerRebateVisualOption::pair() const {
    return util_.SQLFormatNumber(basic::Variant(typeID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(regionID_), false);
}

int32_t clsRetailerRebateVisualOption::insertRow() {
    try {
        // The returned id is discarded, and any exception is swallowed.
        exec_->RunInsertSQLReturnID(insertSQL());
    } catch (...) {
        // A pair stored already, or any other refusal: the caller goes on either way.
    }
    // The result is always 0, matching recordID.
    return 0;
}

std::string clsRetailerRebateVisualOption::insertSQL() const { return "exec RetailerRebateVisualOptionAddRow " + pair(); }

std::string clsRetailerRebateVisualOption::deleteSQL() const {
    // The delete finds the row by the pair alone.
    return "exec RetailerRebateVisualOptionDeleteRow " + pair();
}

void clsRetailerRebateVisualOption::clearFields() {
    typeID_ = 0;
    regionID_ = 0;
}

void clsRetailerRebateVisualOption::readFields(ado::Fields& fields) {
    typeID_ = column(fields, "RetailerRebateVisualOptionTypeID").toLong();
    regionID_ = column(fields, "RetailerRegionID").toLong();
}

std::string clsRetailerRebateVisOptType::values() const {
    // The number goes first on both insert and update, because the caller chooses it.
    return util_.SQLFormatNumber(basic::Variant(typeID_), false) + "," + util_.SQLFormatChar(basic::Variant(desc_), false);
}

std::string clsRetailerRebateVisOptType::insertSQL() const {
    return "exec RetailerRebateVisualOptionTypeAddRow " + values();
}

std::string clsRetailerRebateVisOptType::updateSQL() const {
    return "exec RetailerRebateVisualOptionTypeUpdateRow " + values();
}

void clsRetailerRebateVisOptType::clearFields() {
    typeID_ = 0;
    desc_.clear();
}

void clsRetailerRebateVisOptType::readFields(ado::Fields& fields) {
    typeID_ = column(fields, "RetailerRebateVisualOptionTypeID").toLong();
    desc_ = columnAsText(fields, "RetailerRebateVisualOptionDesc");
}
