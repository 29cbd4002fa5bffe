/*
 * Builds the relation's stored-procedure texts, names it for messages and moves it between
 * distributors. The insert sends the distributor and retailer pair with terms, notes and
 * allocation, while the update sends only the relation ID with those three. DeleteRow sets
 * deleteID_ around clsRecord::DeleteRow, which builds its statement through deleteSQL, and then
 * clears it. MoveRow instead builds a typed parameter list on the program-wide command layer and
 * keeps the ID the procedure returns.
 */
#include "data/clsDistributorRetailerRegion.h"

#include "common/FrameWork.h"
#include "data/clsDB.h"

// The insert formats terms and notes with the flag false and the update with true; in both, the
// allocation goes through SQLFormatChar, as text.
std::string clsDistributorRetailerRegion::insertSQL() const {
    return "exec DistributorRetailerRegionAddRow " + util_.SQLFormatNumber(basic::Variant(distributorRegionID_), false) +
           "," + util_.SQLFormatNumber(basic::Variant(retailerRegionID_), false) + "," +
           util_.SQLFormatChar(contractTerms_, false) + "," + util_.SQLFormatChar(notes_, false) + "," +
           util_.SQLFormatChar(basic::Variant(allocation_), false);
}

std::string clsDistributorRetailerRegion::updateSQL() const {
    return "exec DistributorRetailerRegionUpdateRow " + util_.SQLFormatNumber(basic::Variant(id_), false) + "," +
           util_.SQLFormatChar(contractTerms_, true) + "," + util_.SQLFormatChar(notes_, true) + "," +
           util_.SQLFormatChar(basic::Variant(allocation_), true);
}

// A display name wins when it is set; otherwise regionNamed gets the ID with the code "D" or "R".
std::string clsDistributorRetailerRegion::DescribedAs() const {
    const std::string distributor =
        distributorRegionName_.empty() ? regionNamed(distributorRegionID_, "D") : "\"" + distributorRegionName_ + "\"";
    const std::string retailer =
        retailerRegionDesc_.empty() ? regionNamed(retailerRegionID_, "R") : "\"" + retailerRegionDesc_ + "\"";
    return "The relation of distributor " + distributor + " and retailer " + retailer;
}

std::string clsDistributorRetailerRegion::deleteSQL() const {
    // DeleteRow(15) makes the statement name relation 15, while DeleteRow() leaves deleteID_ at 0,
    // so this relation's own ID is used. The pair follows, and a fixed 1 ends the list.
    int32_t relationID = deleteID_ != 0 ? deleteID_ : id_;
    return "exec DistributorRetailerRegionDeleteRow " + util_.SQLFormatNumber(basic::Variant(relationID), false) + ", " +
           util_.SQLFormatNumber(basic::Variant(retailerRegionID_), false) + ", " +
           util_.SQLFormatNumber(basic::Variant(distributorRegionID_), false) + ", " +
           util_.SQLFormatNumber(basic::Variant(int32_t{1}), false);
}

// Resetting deleteID_ after the call keeps a later delete, including one made through clsRecord
// directly, on this relation's own ID.
bool clsDistributorRetailerRegion::DeleteRow(int32_t relationID) {
    deleteID_ = relationID;
    bool deleted = clsRecord::DeleteRow();
    deleteID_ = 0;
    return deleted;
}

int32_t clsDistributorRetailerRegion::MoveRow() {
    try {
        // Runs on the gateway's command layer, not on this record's exec_.
        const auto& db = gDB().DBExec();
        // Terms and notes go as strings of up to 100 characters and the allocation as currency;
        // @retval is the only output parameter.
        SQLExec::ParamList params{
            db->BuildParamArrayElement("@OldDistributorRegionID", ado::adInteger, 4,
                                       basic::Variant(oldDistributorRegionID_), ado::adParamInput),
            db->BuildParamArrayElement("@DistributorRegionID", ado::adInteger, 4, basic::Variant(distributorRegionID_),
                                       ado::adParamInput),
            db->BuildParamArrayElement("@RetailerID", ado::adInteger, 4, basic::Variant(retailerRegionID_),
                                       ado::adParamInput),
            db->BuildParamArrayElement("@ContractTerms", ado::adVarChar, 100,
                                       FrameWork::ConvertType(contractTerms_, basic::vbString), ado::adParamInput),
            db->BuildParamArrayElement("@DistroRetailNotes", ado::adVarChar, 100,
                                       FrameWork::ConvertType(notes_, basic::vbString), ado::adParamInput),
            db->BuildParamArrayElement("@AllocatePercent", ado::adCurrency, 8, basic::Variant(allocation_),
                                       ado::adParamInput),
            db->BuildParamArrayElement("@retval", ado::adInteger, 4, basic::Variant(int32_t{0}), ado::adParamOutput),
        };
        // The procedure's integer replaces id_, so after the move this object names the relation
        // the procedure returned.
        id_ = db->RunSPReturnInteger("DistributorRetailerRegionMoveRow", params).toLong();
        return id_;
    } catch (...) { basic::Reraise("[DistributorRetailerRegion.MoveRow]"); }
}

// Fields are copied through the setters, and the dirty flag and stored row are carried over last;
// deleteID_ also stays 0.
std::shared_ptr<clsDistributorRetailerRegion> clsDistributorRetailerRegion::Clone() const {
    try {
        auto copy = std::make_shared<clsDistributorRetailerRegion>();
        copy->setConnectString(exec_->ConnectString());
        copy->setDistributorRegionID(distributorRegionID_);
        copy->setRetailerRegionID(retailerRegionID_);
        copy->setDistroRetailID(id_);
        copy->setContractTerms(contractTerms_);
        copy->setDistroRetailNotes(notes_);
        copy->setDistributorRegionName(distributorRegionName_);
        copy->setRetailerRegionDesc(retailerRegionDesc_);
        copy->setAllocation(allocation_);
        copy->setIsDirty(IsDirty());
        copy->keepStoredRowOf(*this);
        return copy;
    } catch (...) { basic::Reraise("[clsDistributorRetailerRegion_Clone]"); }
}

// The display names and oldDistributorRegionID_ are left as they are.
void clsDistributorRetailerRegion::clearFields() {
    distributorRegionID_ = retailerRegionID_ = id_ = 0;
    contractTerms_ = notes_ = basic::Variant::Null();
    allocation_ = basic::Currency();
}

// Only stored columns are read; the display names keep whatever was set.
void clsDistributorRetailerRegion::readFields(ado::Fields& fields) {
    distributorRegionID_ = column(fields, "DistributorRegionID").toLong();
    retailerRegionID_ = column(fields, "RetailerRegionID").toLong();
    id_ = column(fields, "DistroRetailID").toLong();
    contractTerms_ = column(fields, "ContractTerms");
    notes_ = column(fields, "DistroRetailNotes");
    // A relation stored without a share (by the console, or an older program) has none: 0.
    const basic::Variant allocation = column(fields, "AllocatePercent");
    allocation_ = allocation.isNull() ? basic::Currency() : allocation.toCurrency();
}
