/*
 * Reads, resets and writes one ship-to of a sales feed, and matches it to a retailer store. The
 * write calls use the table name as their prefix and share a nine-value list between AddRow and
 * UpdateRow, with the ID first for the update. FindRetailerRegionMatch builds a WHERE clause from
 * whichever of store number, location and state hold something, as judged by CriteriaExists. It
 * runs that clause over the given retailer regions and keeps the first hit in RetailerRegionID
 * without writing it.
 */
#include "data/clsFeedShipTo.h"

#include "data/FirstRow.h"
#include "platform/basic/Strings.h"

void clsFeedShipTo::clearFields() {
    id_ = 0;
    retailerName_.clear();
    shipToID_ = 0;
    branch_ = storeNo_ = storeLocation_ = state_ = retailerRegionID_ = errorCategory_ = errorMessage_ =
        basic::Variant::Null();
}

void clsFeedShipTo::readFields(ado::Fields& fields) {
    id_ = column(fields, keyColumn_).toLong();
    retailerName_ = column(fields, "RetailerName").toString();
    shipToID_ = column(fields, "ShipToID").toLong();
    // The Variant fields take the column as it stands, Null included.
    branch_ = column(fields, "Branch");
    storeNo_ = column(fields, "StoreNo");
    storeLocation_ = column(fields, "StoreLocation");
    state_ = column(fields, "State");
    retailerRegionID_ = column(fields, "RetailerRegionID");
    errorCategory_ = column(fields, "ErrorCategory");
    errorMessage_ = column(fields, "ErrorMessage");
}

std::string clsFeedShipTo::valuesText() const {
    using basic::Variant;
    // Store number and region ID go as numbers and the other Variant fields as text, each as Null
    // when unset.
    return util_.SQLFormatChar(Variant(RetailerName()), false) + "," +
           util_.SQLFormatNumber(Variant(ShipToID()), false) + "," + util_.SQLFormatChar(Branch(), true) + "," +
           util_.SQLFormatNumber(StoreNo(), true) + "," + util_.SQLFormatChar(StoreLocation(), true) + "," +
           util_.SQLFormatChar(State(), true) + "," + util_.SQLFormatNumber(RetailerRegionID(), true) + "," +
           util_.SQLFormatChar(ErrorCategory(), true) + "," + util_.SQLFormatChar(ErrorMessage(), true);
}

std::string clsFeedShipTo::insertSQL() const { return "exec " + recordName() + "AddRow " + valuesText(); }

std::string clsFeedShipTo::updateSQL() const {
    return "exec " + recordName() + "UpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," +
           valuesText();
}

std::string clsFeedShipTo::deleteSQL() const { return "exec " + recordName() + "DeleteRow " + std::to_string(id_); }

bool clsFeedShipTo::CriteriaExists(const basic::Variant& value) const {
    try {
        // Null, Empty and text that is blank once trimmed all count as no criterion: "  " answers
        // false.
        return !value.isNull() && !value.isEmpty() && !basic::Trim(basic::CStr(value)).empty();
    } catch (...) { basic::Reraise("[cls" + recordName() + "_CriteriaExists]"); }
}

bool clsFeedShipTo::FindRetailerRegionMatch(const std::string& retailerIDs, std::string& status) {
    try {
        const basic::Variant& assigned = RetailerRegionID();
        // Only an ID above zero counts as assigned; 0 or a negative value falls through to the
        // search.
        if (!assigned.isNull() && !assigned.isEmpty() && basic::CDbl(assigned) > 0) {
            status = "Matched to Retailer " + basic::CStr(assigned);
            return true;
        }
        std::string criteria;
        // The store number goes in as its plain decimal text: a cell such as "1,234" reads as a
        // number, and its own text would change the statement. Store numbers are texts ("12a"),
        // so it is compared as one (a number against them fails on the first that is no number),
        // with leading zeros dropped on both sides: the workbook's 7 is the store numbered "07".
        // Blanks around a stored number take no part ("12 " is store 12), as texts compare.
        if (CriteriaExists(StoreNo()) && basic::IsNumeric(StoreNo())) {
            std::string number = util_.SQLFormatNumber(StoreNo(), false);
            // Leading zeros are dropped: "007" becomes "7", while "0" or "000" becomes empty
            // because no other digit is found.
            const size_t digits = number.find_first_not_of('0');
            number.erase(0, digits == std::string::npos ? number.size() : digits);
            // The stored number gets the same treatment: " 007 " trims to "007", its zeros turn to
            // blanks, the leading blanks are trimmed and the rest turn back to zeros, leaving "7".
            criteria += " REPLACE(LTRIM(REPLACE(RTRIM(LTRIM(RetailerStoreNo)), '0', ' ')), ' ', '0') = " +
                        util_.SQLFormatChar(basic::Variant(number), false) + " AND ";
            if (number.empty()) criteria += " LTRIM(RetailerStoreNo) <> '' AND ";   // store 0, not a blank one
        }
        if (CriteriaExists(StoreLocation()))
            criteria += " soundex(RetailerRegionDesc) = soundex(" + util_.SQLFormatChar(StoreLocation(), false) + ") AND ";
        if (CriteriaExists(State()))
            criteria += " RetailerStoreState = " + util_.SQLFormatChar(State(), false) + " AND ";
        if (criteria.empty()) {
            status = "No Criteria Given.";
            return false;
        }
        // Every criterion ends in " AND "; erasing the last four characters drops the final "AND "
        // and leaves a space.
        criteria.erase(criteria.size() - 4);
        // Rows with no AliasTo sort as 0, so they come before any region whose AliasTo is above 0.
        auto rs = exec_->ExecSimpleSQL("SELECT RetailerRegionID FROM RetailerRegion WHERE RetailerRegionID IN (" +
                                           clsdb_detail::checkedIDList("FindRetailerRegionMatch", retailerIDs) +
                                           ")  AND " + criteria + " ORDER BY ISNULL(AliasTo, 0)",
                                       false);
        if (rs->EOF_()) {
            status = "No Matches found.";
            return false;
        }
        // Only the first row is used; the setter keeps the value only if it is a number.
        const basic::Variant id = rs->Fields().Item(basic::Variant("RetailerRegionID")).Value();
        setRetailerRegionID(id);
        status = "Matched to Retailer " + basic::CStr(id);
        return true;
    } catch (...) { basic::Reraise("[cls" + recordName() + "_FindRetailerRegionMatch]"); }
}
