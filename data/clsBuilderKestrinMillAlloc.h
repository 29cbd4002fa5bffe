/*
 * Declares the mill charge record: three plain integer IDs, none of them able to hold Null, which
 * clsRecord reaches through the protected overrides below.
 */
#pragma once
// One mill a Kestrin point entry is charged to (BuilderKestrinMillAlloc). Stored procedures;
// deletes report failure as false.
#include "data/clsRecord.h"

class clsBuilderKestrinMillAlloc : public clsRecord {
public:
    clsBuilderKestrinMillAlloc() : clsRecord("BuilderKestrinMillAlloc", DeleteStyle::A) {}
    std::string typeName() const override { return "clsBuilderKestrinMillAlloc"; }

    int32_t BuilderKestrinMillAllocID() const { return id_; }
    void setBuilderKestrinMillAllocID(int32_t id) { id_ = id; }
    int32_t MillID() const { return millID_; }
    void setMillID(int32_t id) { millID_ = id; }
    // The ID of the point entry this row belongs to, not of this row.
    int32_t BuilderKestrinID() const { return entryID_; }
    void setBuilderKestrinID(int32_t id) { entryID_ = id; }

protected:
    // The base class gets and sets this row's own ID only through these two.
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string values() const;

    int32_t id_ = 0;
    int32_t millID_ = 0;
    int32_t entryID_ = 0;
};
