#pragma once
// One row of a feed's product map (KPXProduct, TamberProduct): the distributor's product number
// (MajorMinorID, the key the caller gives), its description and the product type it is booked
// under, Null until someone maps it.
//
// Adding and updating send the same upsert, "exec <Table>AddRow" with the number, the
// description and the type; AddRow returns the MajorMinorID, which the caller gave. Deleting
// sends "exec <Table>DeleteRow" with the number.
#include "data/clsRecord.h"

class clsFeedProduct : public clsRecord {
public:
    int32_t MajorMinorID() const { return majorMinorID_; }
    void setMajorMinorID(int32_t id) { majorMinorID_ = id; }
    // A value that is no number is held as Null; a number (or numeric text) as it is.
    const basic::Variant& ProductTypeID() const { return productTypeID_; }
    void setProductTypeID(const basic::Variant& value) { productTypeID_ = numberOrNull(value); }

protected:
    // `descColumn`: the map's description column ("KPXProductDesc").
    clsFeedProduct(std::string recordName, const char* descColumn)
        : clsRecord(std::move(recordName), DeleteStyle::A), descColumn_(descColumn) {}

    int32_t recordID() const override { return majorMinorID_; }
    void setRecordID(int32_t id) override { majorMinorID_ = id; }
    void clearFields() override;
    // A Null description fails the read (invalid use of Null); a Null type is kept.
    void readFields(ado::Fields& fields) override;
    std::string insertSQL() const override { return updateSQL(); }
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    // The number is the caller's: AddRow runs UpdateRow and answers the number.
    bool keepsRowID() const override { return false; }
    int32_t insertRow() override {
        UpdateRow();
        return MajorMinorID();
    }

    std::string description_;

private:
    const char* descColumn_;
    int32_t majorMinorID_ = 0;
    basic::Variant productTypeID_ = basic::Variant::Null();
};
