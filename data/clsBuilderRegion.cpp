/*
 * Turns a builder region into the argument list its AddRow and UpdateRow procedures take, reads a
 * row back into the record, and looks up the parent's display name through a database function.
 * values() serves both statements, so the nine optional texts go in the same order in each;
 * UpdateRow differs only by the ID put in front.
 */
#include "data/clsBuilderRegion.h"

#include "data/FirstRow.h"
#include "platform/basic/Strings.h"

// Must follow the order of the Text enum: readFields fills texts_[i] from kTextColumns[i], and
// values() sends texts_ in index order.
const char* const clsBuilderRegion::kTextColumns[kTextCount] = {
    "BuilderRegionNote", "ContractTerms", "BuilderMarket", "BuilderAreaCode", "BuilderPriceProtectNote",
    "BuilderPayoutTypeCode", "BuilderEWPPackage", "BuilderRegionDesc", "BuilderRegionState"};

std::string clsBuilderRegion::values() const {
    std::string sql = util_.SQLFormatNumber(parentID_, true) + "," + util_.SQLFormatChar(basic::Variant(name_), false);
    for (const auto& text : texts_) sql += "," + util_.SQLFormatChar(text, true);
    return sql + "," + util_.SQLFormatNumber(basic::Variant(managerID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(attributes_), false);
}

std::string clsBuilderRegion::updateSQL() const {
    return "exec BuilderRegionUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," + values();
}

std::string clsBuilderRegion::BuilderRegionParentName() const {
    std::string name;
    // A Null or Empty parent is a root and skips the query; a lookup that throws or finds nothing
    // also leaves name empty, so the return falls back to name_.
    if (!parentID_.isNull() && !parentID_.isEmpty()) {
        try {
            name = clsdb_detail::firstText(exec_->ExecSimpleSQL(
                basic::Replace("SELECT dbo.udf_ProperNameFromID(?,'B')", "?", basic::CStr(parentID_)), false));
        } catch (...) {
            name.clear();
        }
    }
    return name.empty() ? name_ : name;
}

void clsBuilderRegion::clearFields() {
    id_ = 0;
    parentID_ = basic::Variant::Null();
    name_.clear();
    for (auto& text : texts_) text = basic::Variant::Null();
    attributes_ = 0;
    managerID_ = 0;
}

void clsBuilderRegion::readFields(ado::Fields& fields) {
    id_ = column(fields, "BuilderRegionID").toLong();
    parentID_ = column(fields, "BuilderRegionParentID");
    name_ = column(fields, "BuilderRegionName").toString();
    for (int i = 0; i < kTextCount; ++i) texts_[i] = column(fields, kTextColumns[i]);
    managerID_ = columnAsLong(fields, "ManagerID");
    attributes_ = column(fields, "Attributes").toLong();
}
