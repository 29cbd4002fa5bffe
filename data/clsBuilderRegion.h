#pragma once
// One node of the builder tree (BuilderRegion): a builder, or a region or division under one,
// with the Sturdon and Inactive flags of its Attributes word. Stored procedures sent as text.
// A delete is refused (false) while rows other than address, market and retirement rows and
// child regions depend on the builder.
#include "data/clsRegionRecord.h"

class clsBuilderRegion : public clsRegionRecord {
public:
    static constexpr int32_t kSturdon = 0x1, kInactive = 0x1000;

    clsBuilderRegion() : clsRegionRecord("BuilderRegion", "BR", "udf_BuilderRegionDependencies", 0x10800) {}
    std::string typeName() const override { return "clsBuilderRegion"; }
    std::string DescribedAs() const override { return "Builder \"" + name_ + "\""; }

    bool SturdonCustomer() const { return flag(kSturdon); }
    void setSturdonCustomer(bool value) { setFlag(kSturdon, value); }
    bool CustomerInactive() const { return flag(kInactive); }
    void setCustomerInactive(bool value) { setFlag(kInactive, value); }

    int32_t BuilderRegionID() const { return id_; }
    void setBuilderRegionID(int32_t id) { id_ = id; }
    // A value that passes the numeric test, or Null (a root).
    const basic::Variant& BuilderRegionParentID() const { return parentID_; }
    void setBuilderRegionParentID(const basic::Variant& value) { parentID_ = numberOrNull(value); }
    const std::string& BuilderRegionName() const { return name_; }
    void setBuilderRegionName(std::string name) { name_ = std::move(name); }
    // The parent's display name; the builder's own name for a root, or when the lookup fails
    // or finds nothing.
    std::string BuilderRegionParentName() const;

    // The nine optional texts: an empty text is Null. Location and State are the columns
    // BuilderRegionDesc and BuilderRegionState.
    const basic::Variant& BuilderRegionNote() const { return texts_[kNote]; }
    void setBuilderRegionNote(const basic::Variant& value) { texts_[kNote] = textOrNull(value); }
    const basic::Variant& ContractTerms() const { return texts_[kContractTerms]; }
    void setContractTerms(const basic::Variant& value) { texts_[kContractTerms] = textOrNull(value); }
    const basic::Variant& BuilderMarket() const { return texts_[kMarket]; }
    void setBuilderMarket(const basic::Variant& value) { texts_[kMarket] = textOrNull(value); }
    const basic::Variant& BuilderAreaCode() const { return texts_[kAreaCode]; }
    void setBuilderAreaCode(const basic::Variant& value) { texts_[kAreaCode] = textOrNull(value); }
    const basic::Variant& BuilderPriceProtectNote() const { return texts_[kPriceProtectNote]; }
    void setBuilderPriceProtectNote(const basic::Variant& value) { texts_[kPriceProtectNote] = textOrNull(value); }
    const basic::Variant& BuilderPayoutTypeCode() const { return texts_[kPayoutTypeCode]; }
    void setBuilderPayoutTypeCode(const basic::Variant& value) { texts_[kPayoutTypeCode] = textOrNull(value); }
    const basic::Variant& BuilderEWPPackage() const { return texts_[kEWPPackage]; }
    void setBuilderEWPPackage(const basic::Variant& value) { texts_[kEWPPackage] = textOrNull(value); }
    const basic::Variant& Location() const { return texts_[kLocation]; }
    void setLocation(const basic::Variant& value) { texts_[kLocation] = textOrNull(value); }
    const basic::Variant& State() const { return texts_[kState]; }
    void setState(const basic::Variant& value) { texts_[kState] = textOrNull(value); }

protected:
    std::string storedRowSQL() const override { return rowOf("BuilderRegion", "BuilderRegionID"); }
    std::unique_ptr<clsRecord> copyRecord() const override { return std::make_unique<clsBuilderRegion>(*this); }
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override { return "exec BuilderRegionAddRow " + values(); }
    std::string updateSQL() const override;
    std::string deleteSQL() const override { return "exec BuilderRegionDeleteRow " + std::to_string(id_); }
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    // The optional texts in the order the procedures take them, with their columns.
    enum Text { kNote, kContractTerms, kMarket, kAreaCode, kPriceProtectNote, kPayoutTypeCode, kEWPPackage, kLocation,
                kState, kTextCount };
    static const char* const kTextColumns[kTextCount];

    std::string values() const;

    int32_t id_ = 0;
    basic::Variant parentID_;
    std::string name_;
    basic::Variant texts_[kTextCount];
};
