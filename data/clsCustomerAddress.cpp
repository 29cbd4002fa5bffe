/*
 * Keeps a customer address in step with CustAddressAddRow and CustAddressUpdateRow, reads its row
 * back, and names it for messages. Setting the FTM ID also looks up the regional sales manager's
 * name. Before an insert, beforeAdd looks for an address already stored for the same region and
 * type code and adopts its AddressID.
 */
#include "data/clsCustomerAddress.h"

#include "data/FirstRow.h"
#include "data/clsRegionRecord.h"
#include "platform/basic/Strings.h"

// Each set reruns the lookup, so a Null FTM ID clears the manager name to empty.
void clsCustomerAddress::setFTM_ID(const basic::Variant& value) {
    ftmID_ = numberOrNull(value);
    rsManagerName_ = FindRSManagerMatch(ftmID_);
}

std::string clsCustomerAddress::FindRSManagerMatch(const basic::Variant& ftmID) const {
    try {
        if (ftmID.isNull()) return "";
        return RegionalSalesManagerName(*exec_, basic::CLng(ftmID));
    } catch (...) { basic::Reraise("[clsCustomerAddress_FindRSManagerMatch]"); }
}

// Only a record with no ID yet looks; a match overwrites id_ with the first column of the first
// row, and the result set is closed after the check whether or not a row came back.
void clsCustomerAddress::beforeAdd() {
    if (id_ != 0) return;
    // The type code is a program value ("D", "R", "B"); its apostrophes are doubled all the same.
    std::string sql = "SELECT AddressID FROM CustomerAddresses WHERE RegionID = ? AND RegionTypeCode = '?'";
    // Each Replace changes only the first remaining ?, so the region ID fills the first slot and
    // the code the quoted one; e.g. region 12 and code B give RegionID = 12 AND RegionTypeCode =
    // 'B'. A Null or Empty code becomes ''.
    sql = basic::Replace(sql, "?", std::to_string(regionID_), 1, 1);
    std::string code = regionTypeCode_.isNull() || regionTypeCode_.isEmpty() ? "" : basic::CStr(regionTypeCode_);
    sql = basic::Replace(sql, "?", basic::Replace(code, "'", "''"), 1, 1);
    auto rs = exec_->ExecSimpleSQL(sql, false);
    if (rs && clsdb_detail::hasRow(*rs)) id_ = rs->Fields(basic::Variant(int32_t{0})).Value().toLong();
    clsdb_detail::closeQuietly(rs);
}

std::string clsCustomerAddress::insertSQL() const {
    return "exec CustAddressAddRow " + util_.SQLFormatNumber(basic::Variant(regionID_), false) + "," +
           quoted(regionTypeCode_) + "," + nullable(address_) + "," + nullable(city_) + "," + nullable(state_) + "," +
           nullable(zip_) + "," + quoted(basic::Variant(phone_)) + "," + quoted(fax_) + "," + quoted(contact_) + "," +
           quoted(email_) + "," + util_.SQLFormatNumber(ftmID_, false);
}

// Region and type code are not sent, so this statement leaves them as stored; the FTM ID goes with
// true here but with false in the insert.
std::string clsCustomerAddress::updateSQL() const {
    return "exec CustAddressUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," + nullable(address_) +
           "," + nullable(city_) + "," + nullable(state_) + "," + nullable(zip_) + "," + quoted(basic::Variant(phone_)) +
           "," + quoted(fax_) + "," + quoted(contact_) + "," + quoted(email_) + "," + util_.SQLFormatNumber(ftmID_, true);
}

void clsCustomerAddress::clearFields() {
    id_ = regionID_ = 0;
    phone_.clear();
    ftmID_ = basic::Variant(int32_t{0});
    address_ = city_ = state_ = zip_ = fax_ = contact_ = email_ = regionTypeCode_ = errorCategory_ = errorMessage_ =
        basic::Variant::Null();
}

void clsCustomerAddress::readFields(ado::Fields& fields) {
    id_ = column(fields, "AddressID").toLong();
    regionID_ = column(fields, "RegionID").toLong();
    phone_ = columnAsText(fields, "Phone");
    city_ = basic::Variant(columnAsText(fields, "City"));
    zip_ = basic::Variant(columnAsText(fields, "Zip"));
    address_ = basic::Variant(columnAsText(fields, "Address"));
    state_ = basic::Variant(columnAsText(fields, "State"));
    fax_ = basic::Variant(columnAsText(fields, "Fax"));
    contact_ = basic::Variant(columnAsText(fields, "Contact"));
    email_ = basic::Variant(columnAsText(fields, "Email"));
    ftmID_ = column(fields, "FTM_ID");
    regionTypeCode_ = column(fields, "RegionTypeCode");
}

std::string clsCustomerAddress::DescribedAs() const {
    // Only R, D and B get a named description; any other converted code gives the generic text.
    const std::string kind = FrameWork::ConvertType(regionTypeCode_, basic::vbString).toString();
    const char* word = kind == "R" ? "retailer" : kind == "D" ? "distributor" : kind == "B" ? "builder" : nullptr;
    if (!word) return "The customer's address";
    return std::string("The address of ") + word + " " + regionNamed(regionID_, kind == "R" ? "R" : kind == "D" ? "D" : "B");
}
