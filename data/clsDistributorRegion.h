#pragma once
// One node of the distributor tree (DistributorRegion): a distributor or one of its branches,
// with the Direct and Inactive flags of its Attributes word. Stored procedures sent as text.
// The ZTN customer number and address sequence are texts, sent quoted by the insert and the
// update alike, so a value is kept as entered; the region market goes quoted on insert and as a
// number on update. The field manager lives in memory only. A delete is refused (false) while
// rows other than address and market rows and child regions depend on the distributor.
#include "data/clsRegionRecord.h"

class clsDistributorRegion : public clsRegionRecord {
public:
    static constexpr int32_t kDirect = 0x2, kInactive = 0x1000;

    clsDistributorRegion()
        : clsRegionRecord("DistributorRegion", "DR", "udf_DistributorRegionDependencies", 0x10200) {}
    std::string typeName() const override { return "clsDistributorRegion"; }
    std::string DescribedAs() const override { return "Distributor \"" + name_ + "\""; }

    bool DirectCustomer() const { return flag(kDirect); }
    void setDirectCustomer(bool value) { setFlag(kDirect, value); }
    bool CustomerInactive() const { return flag(kInactive); }
    void setCustomerInactive(bool value) { setFlag(kInactive, value); }

    int32_t DistributorRegionID() const { return id_; }
    void setDistributorRegionID(int32_t id) { id_ = id; }
    const std::string& DistributorRegionName() const { return name_; }
    void setDistributorRegionName(std::string name) { name_ = std::move(name); }
    // A value that passes the numeric test, or Null (a top-level distributor).
    const basic::Variant& DistributorRegionParentID() const { return parentID_; }
    void setDistributorRegionParentID(const basic::Variant& value) { parentID_ = numberOrNull(value); }
    // The optional values: one whose text is empty is Null; any other is kept (a number 0 too).
    const basic::Variant& DistributorRegionLocation() const { return location_; }
    void setDistributorRegionLocation(const basic::Variant& value) { location_ = textOrNull(value); }
    const basic::Variant& RegionMarketID() const { return marketID_; }
    void setRegionMarketID(const basic::Variant& value) { marketID_ = textOrNull(value); }
    // Column CustomerRegion.
    const basic::Variant& DistributorCustomerRegion() const { return customerRegion_; }
    void setDistributorCustomerRegion(const basic::Variant& value) { customerRegion_ = textOrNull(value); }
    // Columns ZTN_CustID and ZTN_Address_Seq_Num.
    const basic::Variant& DistributorZTNCustID() const { return ztnCustID_; }
    void setDistributorZTNCustID(const basic::Variant& value) { ztnCustID_ = textOrNull(value); }
    const basic::Variant& DistributorZTNAddressSeq() const { return ztnAddressSeq_; }
    void setDistributorZTNAddressSeq(const basic::Variant& value) { ztnAddressSeq_ = textOrNull(value); }
    const basic::Variant& DistributorRegionState() const { return state_; }
    void setDistributorRegionState(const basic::Variant& value) { state_ = textOrNull(value); }
    const basic::Variant& DistributorRegionNote() const { return note_; }
    void setDistributorRegionNote(const basic::Variant& value) { note_ = textOrNull(value); }

protected:
    std::string storedRowSQL() const override { return rowOf("DistributorRegion", "DistributorRegionID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsDistributorRegion>(*this); }
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    bool isStored() const override { return id_ > 0; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override { return "exec DistributorRegionDeleteRow " + std::to_string(id_); }
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string text(const basic::Variant& value) const { return util_.SQLFormatChar(value, true); }
    std::string number(const basic::Variant& value) const { return util_.SQLFormatNumber(value, true); }

    int32_t id_ = 0;
    std::string name_;
    basic::Variant location_, state_, customerRegion_, marketID_, ztnCustID_, ztnAddressSeq_, parentID_, note_;
};
