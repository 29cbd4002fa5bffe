/*
 * Builds the procedure texts of one mill charge of a Kestrin entry and reads a row into its three
 * IDs.
 */
#include "data/clsBuilderKestrinMillAlloc.h"

// The mill comes before the entry, by position; update puts this row's own ID ahead of both.
std::string clsBuilderKestrinMillAlloc::values() const {
    return util_.SQLFormatNumber(basic::Variant(millID_), false) + "," + util_.SQLFormatNumber(basic::Variant(entryID_), false);
}

std::string clsBuilderKestrinMillAlloc::insertSQL() const { return "exec BuilderKestrinMillAllocAddRow " + values(); }

std::string clsBuilderKestrinMillAlloc::updateSQL() const {
    return "exec BuilderKestrinMillAllocUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," + values();
}

std::string clsBuilderKestrinMillAlloc::deleteSQL() const {
    return "exec BuilderKestrinMillAllocDeleteRow " + std::to_string(id_);
}

// A cleared record has no row, mill or entry.
void clsBuilderKestrinMillAlloc::clearFields() { id_ = millID_ = entryID_ = 0; }

void clsBuilderKestrinMillAlloc::readFields(ado::Fields& fields) {
    id_ = column(fields, "BuilderKestrinMillAllocID").toLong();
    millID_ = column(fields, "MillID").toLong();
    entryID_ = column(fields, "BuilderKestrinID").toLong();
}
