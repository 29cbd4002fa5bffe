/*
 * Maps one retailer-tree node to the database and keeps its yes/no properties as bits of
 * attributes_. The Direct and National setters call each other to keep the two flags exclusive,
 * and the store kinds map an index to a bit through storeBit. The insert builds typed named
 * parameters and runs the add procedure on the shared command layer, returning its integer result
 * as the new id. Update and delete send SQL text instead. beforeUpdate clears the three store
 * kinds whenever Store is off.
 */
#include "data/clsRetailerRegion.h"

#include "common/FrameWork.h"
#include "data/clsDB.h"

namespace {
// Indexes 0 to 3 give the Store, Supporting, Hub and Tenlo bits, so 2 gives kHub (0x20000000). Any
// other index gives 0, which callers treat as no flag.
int32_t storeBit(int32_t index) {
    switch (index) {
    case 0: return clsRetailerRegion::kStore;
    case 1: return clsRetailerRegion::kSupporting;
    case 2: return clsRetailerRegion::kHub;
    case 3: return clsRetailerRegion::kTenlo;
    default: return 0;
    }
}

// These convert values through FrameWork::ConvertType to the long and string types the typed
// parameters carry.
basic::Variant asLong(const basic::Variant& v) { return FrameWork::ConvertType(v, basic::vbLong); }
basic::Variant asText(const basic::Variant& v) { return FrameWork::ConvertType(v, basic::vbString); }
}  // namespace

void clsRetailerRegion::setDirectCustomer(bool value) {
    // Returning early when nothing changes keeps the mutual calls finite. Turning Direct on while
    // National is on sets kDirect, then calls setNationalCustomer(false), which clears kNational
    // and, because its value is false, calls nothing back.
    if (value == DirectCustomer()) return;
    setFlag(kDirect, value);
    // Only turning a flag on clears the other one.
    if (value) setNationalCustomer(false);
}

void clsRetailerRegion::setNationalCustomer(bool value) {
    if (value == NationalCustomer()) return;
    setFlag(kNational, value);
    if (value) setDirectCustomer(false);
}

bool clsRetailerRegion::CustomerStore(int32_t index) const {
    int32_t bit = storeBit(index);
    // Checking bit != 0 makes an index outside 0 to 3 read false instead of testing flag(0).
    return bit != 0 && flag(bit);
}

void clsRetailerRegion::setCustomerStore(int32_t index, bool value) {
    // A zero bit fails the if, so an invalid index sets nothing.
    if (int32_t bit = storeBit(index)) setFlag(bit, value);
}

void clsRetailerRegion::beforeUpdate() {
    // A region with the Store flag on keeps its store kinds.
    if (flag(kStore)) return;
    // Indexes 1, 2 and 3 are Supporting, Hub and Tenlo. Index 0 is Store, which is already off
    // here.
    for (int32_t index : {1, 2, 3}) setCustomerStore(index, false);
}

int32_t clsRetailerRegion::insertRow() {
    // The shared command layer sends an empty text and a negative number as NULL; a missing
    // parent or division goes as 0, which the procedure stores as none.
    const auto& db = gDB().DBExec();
    // The order, types and lengths must match the procedure, with @retval as the output parameter
    // listed first. The text lengths are 50, 5, 100, 50, 1 and 50, in that order.
    SQLExec::ParamList params{
        db->BuildParamArrayElement("@retval", ado::adInteger, 4, basic::Variant(int32_t{0}), ado::adParamOutput),
        db->BuildParamArrayElement("@RetailerRegionParentID", ado::adInteger, 4, asLong(parentID_), ado::adParamInput),
        db->BuildParamArrayElement("@RetailerRegionDesc", ado::adVarChar, 50, basic::Variant(desc_), ado::adParamInput),
        db->BuildParamArrayElement("@DivisionID", ado::adInteger, 4, asLong(divisionID_), ado::adParamInput),
        db->BuildParamArrayElement("@RetailerStoreNo", ado::adVarChar, 50, asText(storeNo_), ado::adParamInput),
        db->BuildParamArrayElement("@RetailerStoreState", ado::adVarChar, 5, asText(storeState_), ado::adParamInput),
        db->BuildParamArrayElement("@RetailerRegionNote", ado::adVarChar, 100, asText(note_), ado::adParamInput),
        db->BuildParamArrayElement("@RetailerRegionContractTerms", ado::adVarChar, 50, asText(contractTerms_),
                                   ado::adParamInput),
        db->BuildParamArrayElement("@RetailerRegionPayoutType", ado::adChar, 1, asText(payoutType_), ado::adParamInput),
        db->BuildParamArrayElement("@RetailerRegionRebateText", ado::adVarChar, 50, asText(rebateText_), ado::adParamInput),
        db->BuildParamArrayElement("@ManagerID", ado::adInteger, 4, basic::Variant(managerID_), ado::adParamInput),
        db->BuildParamArrayElement("@Attributes", ado::adInteger, 4, basic::Variant(attributes_), ado::adParamInput),
    };
    // The procedure's integer result, converted to long, is returned as the new region's id.
    return db->RunSPReturnInteger("RetailerRegionAddRow", params).toLong();
}

std::string clsRetailerRegion::updateSQL() const {
    // The order is id, parent, description, division, the six optional texts, manager, attributes.
    // Only the Variant members go with true.
    return "exec RetailerRegionUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," +
           util_.SQLFormatNumber(parentID_, true) + "," + util_.SQLFormatChar(basic::Variant(desc_), false) + "," +
           util_.SQLFormatNumber(divisionID_, true) + "," + util_.SQLFormatChar(storeNo_, true) + "," +
           util_.SQLFormatChar(storeState_, true) + "," + util_.SQLFormatChar(note_, true) + "," +
           util_.SQLFormatChar(contractTerms_, true) + "," + util_.SQLFormatChar(payoutType_, true) + "," +
           util_.SQLFormatChar(rebateText_, true) + "," + util_.SQLFormatNumber(basic::Variant(managerID_), false) + "," +
           util_.SQLFormatNumber(basic::Variant(attributes_), false);
}

std::string clsRetailerRegion::deleteSQL() const { return "exec RetailerRegionDeleteRow " + std::to_string(id_); }

void clsRetailerRegion::clearFields() {
    // The manager stays: the editor keeps it for the next region.
    id_ = 0;
    // The parent and the division become Null, while the manager keeps its value.
    parentID_ = divisionID_ = basic::Variant::Null();
    desc_.clear();
    storeNo_ = storeState_ = note_ = contractTerms_ = payoutType_ = rebateText_ = basic::Variant::Null();
    // Zeroing the word clears every flag at once, including Direct, National, Inactive and the
    // store kinds.
    attributes_ = 0;
}

void clsRetailerRegion::readFields(ado::Fields& fields) {
    id_ = column(fields, "RetailerRegionID").toLong();
    parentID_ = column(fields, "RetailerRegionParentID");
    desc_ = column(fields, "RetailerRegionDesc").toString();
    // The division goes through columnAsLong and is wrapped as a number. The parent, by contrast,
    // keeps the raw column Variant.
    divisionID_ = basic::Variant(columnAsLong(fields, "DivisionID"));
    storeNo_ = column(fields, "RetailerStoreNo");
    storeState_ = column(fields, "RetailerStoreState");
    note_ = column(fields, "RetailerRegionNote");
    contractTerms_ = column(fields, "RetailerRegionContractTerms");
    payoutType_ = column(fields, "RetailerRegionPayoutType");
    rebateText_ = column(fields, "RetailerRegionRebateText");
    attributes_ = column(fields, "Attributes").toLong();
    // The manager is read through columnAsLong into the plain integer member.
    managerID_ = columnAsLong(fields, "ManagerID");
}
