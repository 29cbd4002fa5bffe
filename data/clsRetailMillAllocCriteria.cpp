/*
 * Generates the stored-procedure calls for the allocation criteria from a procedure stem. State,
 * product and retailer-region criteria thereby share one insert, update, delete and read path and
 * differ only in their value hooks. The percent record stands apart, with its own fixed calls and
 * plain integer fields.
 */
#include "data/clsRetailMillAllocCriteria.h"


using basic::Variant;

clsRetailMillAllocCriterion::clsRetailMillAllocCriterion(std::string recordName, std::string procedure,
                                                         const char* idColumn)
    : clsRecord(std::move(recordName), DeleteStyle::A), procedure_(std::move(procedure)), idColumn_(idColumn) {}

void clsRetailMillAllocCriterion::setRetailMillAllocID(const Variant& value) { allocID_ = numberOrNull(value); }

std::string clsRetailMillAllocCriterion::insertSQL() const {
    // The subclass's value leads, then the definition ID; the update puts the row ID in front of
    // the same pair.
    return "exec " + procedure_ + "AddRow " + valueSQL() + "," + util_.SQLFormatNumber(allocID_, true);
}

std::string clsRetailMillAllocCriterion::updateSQL() const {
    return "exec " + procedure_ + "UpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," + valueSQL() + "," +
           util_.SQLFormatNumber(allocID_, true);
}

std::string clsRetailMillAllocCriterion::deleteSQL() const {
    return "exec " + procedure_ + "DeleteRow " + util_.SQLFormatNumber(Variant(id_), false);
}

void clsRetailMillAllocCriterion::clearFields() {
    id_ = 0;
    // Resets the value through the subclass hook: "" for a state, Null for a number criterion.
    clearValue();
    allocID_ = Variant::Null();
}

void clsRetailMillAllocCriterion::readFields(ado::Fields& fields) {
    id_ = column(fields, idColumn_).toLong();
    readValue(fields);
    // Raw column value, so a Null definition ID reads back as Null rather than 0.
    allocID_ = column(fields, "RetailMillAllocID");
}

clsRetailMillAllocByState::clsRetailMillAllocByState()
    : clsRetailMillAllocCriterion("RetailMillAllocByState", "RetailMillAllocByState", "RetailMillAllocByStateID") {}

// A state goes through the character formatter, where the number criteria use SQLFormatNumber.
std::string clsRetailMillAllocByState::valueSQL() const { return util_.SQLFormatChar(Variant(state_), false); }

void clsRetailMillAllocByState::readValue(ado::Fields& fields) { state_ = column(fields, "RetailStoreState").toString(); }

void clsRetailMillAllocNumberCriterion::setValue(const Variant& value) { value_ = numberOrNull(value); }

std::string clsRetailMillAllocNumberCriterion::valueSQL() const { return util_.SQLFormatNumber(value_, true); }

std::string clsRetailMillAllocByPercent::insertSQL() const {
    return "exec RetailMillAllocByPercentAddRow " + util_.SQLFormatNumber(Variant(percent_), false) + "," +
           util_.SQLFormatNumber(Variant(allocID_), false);
}

std::string clsRetailMillAllocByPercent::updateSQL() const {
    return "exec RetailMillAllocByPercentUpdateRow " + util_.SQLFormatNumber(Variant(id_), false) + "," +
           util_.SQLFormatNumber(Variant(percent_), false) + "," + util_.SQLFormatNumber(Variant(allocID_), false);
}

std::string clsRetailMillAllocByPercent::deleteSQL() const {
    return "exec RetailMillAllocByPercentDeleteRow " + util_.SQLFormatNumber(Variant(id_), false);
}

void clsRetailMillAllocByPercent::clearFields() {
    id_ = 0;
    percent_ = 0;
    // Resets to 0 rather than Null, since every field here is a plain number.
    allocID_ = 0;
}

void clsRetailMillAllocByPercent::readFields(ado::Fields& fields) {
    id_ = column(fields, "RetailMillAllocByPercentID").toLong();
    // Read as a double fraction, e.g. 0.25 for a quarter of the region's rebate.
    percent_ = column(fields, "AllocPercent").toDouble();
    // Unlike in the criteria, the definition ID here is held as a plain integer rather than a
    // Variant.
    allocID_ = column(fields, "RetailMillAllocID").toLong();
}
