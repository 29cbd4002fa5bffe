#pragma once
// One node of the retailer tree (RetailerRegion): a retailer (a root), a division or a store,
// with the flags of its Attributes word. The insert runs RetailerRegionAddRow with named
// parameters on the program gateway's shared command layer; the update and delete go through
// the record's own. A delete is refused (false) while rows other than retirements, workbook
// options, address and market rows and child regions depend on the region.
#include "data/clsRegionRecord.h"

class clsRetailerRegion : public clsRegionRecord {
public:
    // Attributes bits.
    static constexpr int32_t kDirect = 0x2, kStore = 0x4, kNational = 0x8, kInactive = 0x1000,
                             kSupporting = 0x10000000, kHub = 0x20000000, kTenlo = 0x40000000;

    clsRetailerRegion() : clsRegionRecord("RetailerRegion", "RR", "udf_RetailerRegionDependencies", 0x10A00) {}
    std::string typeName() const override { return "clsRetailerRegion"; }
    std::string DescribedAs() const override { return "Retailer \"" + desc_ + "\""; }

    // Setting Direct on clears National and the other way round; setting a flag to the value it
    // has changes nothing, and clearing one leaves the other alone.
    bool DirectCustomer() const { return flag(kDirect); }
    void setDirectCustomer(bool value);
    bool NationalCustomer() const { return flag(kNational); }
    void setNationalCustomer(bool value);
    bool CustomerInactive() const { return flag(kInactive); }
    void setCustomerInactive(bool value) { setFlag(kInactive, value); }
    // 0 the Store flag, 1 Supporting, 2 Hub, 3 Tenlo; any other index reads false and sets nothing.
    bool CustomerStore(int32_t index) const;
    void setCustomerStore(int32_t index, bool value);

    int32_t RetailerRegionID() const { return id_; }
    void setRetailerRegionID(int32_t id) { id_ = id; }
    // A value that passes the numeric test is kept as it is; anything else is Null.
    const basic::Variant& RetailerRegionParentID() const { return parentID_; }
    void setRetailerRegionParentID(const basic::Variant& value) { parentID_ = numberOrNull(value); }
    const basic::Variant& DivisionID() const { return divisionID_; }
    void setDivisionID(const basic::Variant& value) { divisionID_ = numberOrNull(value); }
    const std::string& RetailerRegionDesc() const { return desc_; }
    void setRetailerRegionDesc(std::string desc) { desc_ = std::move(desc); }
    // The six optional texts: an empty text is Null.
    const basic::Variant& RetailerStoreNo() const { return storeNo_; }
    void setRetailerStoreNo(const basic::Variant& value) { storeNo_ = textOrNull(value); }
    const basic::Variant& RetailerStoreState() const { return storeState_; }
    void setRetailerStoreState(const basic::Variant& value) { storeState_ = textOrNull(value); }
    const basic::Variant& RetailerRegionNote() const { return note_; }
    void setRetailerRegionNote(const basic::Variant& value) { note_ = textOrNull(value); }
    const basic::Variant& RetailerRegionContractTerms() const { return contractTerms_; }
    void setRetailerRegionContractTerms(const basic::Variant& value) { contractTerms_ = textOrNull(value); }
    const basic::Variant& RetailerRegionPayoutType() const { return payoutType_; }
    void setRetailerRegionPayoutType(const basic::Variant& value) { payoutType_ = textOrNull(value); }
    const basic::Variant& RetailerRegionRebateText() const { return rebateText_; }
    void setRetailerRegionRebateText(const basic::Variant& value) { rebateText_ = textOrNull(value); }

protected:
    std::string storedRowSQL() const override { return rowOf("RetailerRegion", "RetailerRegionID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsRetailerRegion>(*this); }
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    int32_t insertRow() override;
    // A region that is no store keeps no store kind past an update.
    void beforeUpdate() override;
    std::string insertSQL() const override { return ""; }
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    int32_t id_ = 0;
    basic::Variant parentID_;
    basic::Variant divisionID_;
    std::string desc_;
    basic::Variant storeNo_, storeState_, note_, contractTerms_, payoutType_, rebateText_;
};
