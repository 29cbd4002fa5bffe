#pragma once
// One row of a feed's product map (KPXProduct, TamberProduct): the distributor's product number
// (MajorMinorID, the key the caller gives), its description and the product type it is booked
// under, Null until someone maps it. Read through the gateway; see clsReadOnlyRecord.
#include "data/clsReadOnlyRecord.h"

class clsFeedProduct : public clsReadOnlyRecord {
public:
    int32_t MajorMinorID() const { return majorMinorID_; }
    void setMajorMinorID(int32_t id) { majorMinorID_ = id; }
    // A value that is no number is held as Null; a number (or numeric text) as it is.
    const basic::Variant& ProductTypeID() const { return productTypeID_; }
    void setProductTypeID(const basic::Variant& value) { productTypeID_ = numberOrNull(value); }

protected:
    // `descColumn`: the map's description column ("KPXProductDesc").
    clsFeedProduct(std::string recordName, const char* descColumn)
        : clsReadOnlyRecord(std::move(recordName)), descColumn_(descColumn) {}

    int32_t recordID() const override { return majorMinorID_; }
    void setRecordID(int32_t id) override { majorMinorID_ = id; }
    void clearFields() override;
    // A Null description fails the read (invalid use of Null); a Null type is kept.
    void readFields(ado::Fields& fields) override;

    std::string description_;

private:
    const char* descColumn_;
    int32_t majorMinorID_ = 0;
    basic::Variant productTypeID_ = basic::Variant::Null();
};
