#pragma once
// One ship-to of a sales feed (KPXShipTo, TamberShipTo): a delivery point as the distributor
// names it (its retailer name and ship-to number, which together know it, branch, store number,
// location and state) and the retailer store it is mapped to.
//
// Setting rules: Branch, StoreLocation, State, ErrorCategory and ErrorMessage hold Null for a
// value whose text is empty; StoreNo and RetailerRegionID hold Null for a value that is no
// number (a numeric text stays text). A new record leaves these unset, which counts as Null.
// A row read in takes them as they stand.
//
// The writes are "exec <Table>AddRow" (nine values), "<Table>UpdateRow" (the ID, then the nine)
// and "<Table>DeleteRow" (the ID), <Table> being the table's name. An insert that gives no
// identity raises (the imports keep ship-tos by ID) and leaves the ID.
#include "data/clsRecord.h"

class clsFeedShipTo : public clsRecord {
public:
    // Finds the store of this ship-to among `retailerIDs` (decimal IDs joined by commas, as
    // clsRetailerCollection gives them) by store number, sound-alike location and state, each
    // only when it holds something (a store number only when it is a number, compared as its
    // plain decimal text with the stores' text numbers); every criterion
    // given must hold, and a region that is no alias wins over an alias. On a match sets
    // RetailerRegionID and answers true; `status` says what happened. A ship-to assigned
    // already answers true without a query. Nothing is written to the database.
    bool FindRetailerRegionMatch(const std::string& retailerIDs, std::string& status);

    const std::string& RetailerName() const { return retailerName_; }
    void setRetailerName(std::string name) { retailerName_ = std::move(name); }
    int32_t ShipToID() const { return shipToID_; }
    void setShipToID(int32_t id) { shipToID_ = id; }
    const basic::Variant& Branch() const { return branch_; }
    void setBranch(const basic::Variant& value) { branch_ = textOrNull(value); }
    const basic::Variant& StoreNo() const { return storeNo_; }
    void setStoreNo(const basic::Variant& value) { storeNo_ = numberOrNull(value); }
    const basic::Variant& StoreLocation() const { return storeLocation_; }
    void setStoreLocation(const basic::Variant& value) { storeLocation_ = textOrNull(value); }
    const basic::Variant& State() const { return state_; }
    void setState(const basic::Variant& value) { state_ = textOrNull(value); }
    const basic::Variant& RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(const basic::Variant& value) { retailerRegionID_ = numberOrNull(value); }
    const basic::Variant& ErrorCategory() const { return errorCategory_; }
    void setErrorCategory(const basic::Variant& value) { errorCategory_ = textOrNull(value); }
    const basic::Variant& ErrorMessage() const { return errorMessage_; }
    void setErrorMessage(const basic::Variant& value) { errorMessage_ = textOrNull(value); }

protected:
    // `keyColumn`: the table's key ("KPXShipToID").
    clsFeedShipTo(std::string recordName, const char* keyColumn)
        : clsRecord(std::move(recordName), DeleteStyle::A), keyColumn_(keyColumn) {}

    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    void clearFields() override;
    // A Null key, name or ship-to number fails the read (invalid use of Null).
    void readFields(ado::Fields& fields) override;
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    int32_t insertRow() override { return insertRowWithIdentity(); }

    // The nine values of the add procedure (the update's after the ID), joined by ",".
    std::string valuesText() const;

    int32_t id_ = 0;

private:
    bool CriteriaExists(const basic::Variant& value) const;

    const char* keyColumn_;
    std::string retailerName_;
    int32_t shipToID_ = 0;
    basic::Variant branch_, storeNo_, storeLocation_, state_, retailerRegionID_, errorCategory_, errorMessage_;
};
