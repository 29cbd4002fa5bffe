#pragma once
// A retailer region's visual options of the rebate workbook (RetailerRebateVisualOption): one
// row per chosen option type, the pair of type and region its only identity; and one row of
// the option type list (RetailerRebateVisualOptionType), which the program reads by number
// only. Stored procedures.
#include "data/clsRecord.h"

class clsRetailerRebateVisualOption : public clsRecord {
public:
    clsRetailerRebateVisualOption() : clsRecord("RetailerRebateVisualOption", DeleteStyle::A) {}
    std::string typeName() const override { return "clsRetailerRebateVisualOption"; }

    int32_t RetailerRebateVisualOptionTypeID() const { return typeID_; }
    void setRetailerRebateVisualOptionTypeID(int32_t id) { typeID_ = id; }
    int32_t RetailerRegionID() const { return regionID_; }
    void setRetailerRegionID(int32_t id) { regionID_ = id; }

protected:
    // The pair is the row: every AddRow (and UpdateRow, through it) stores it, and a failure
    // is swallowed, so storing a pair that is already there is harmless; the ID the insert
    // answers is dropped.
    int32_t recordID() const override { return 0; }
    void setRecordID(int32_t) override {}
    bool isStored() const override { return false; }
    int32_t insertRow() override;
    std::string insertSQL() const override;
    std::string updateSQL() const override { return insertSQL(); }
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string pair() const;
    int32_t typeID_ = 0;
    int32_t regionID_ = 0;
};

class clsRetailerRebateVisOptType : public clsRecord {
public:
    clsRetailerRebateVisOptType() : clsRecord("RetailerRebateVisualOptionType", DeleteStyle::None) {}
    std::string typeName() const override { return "clsRetailerRebateVisOptType"; }

    int32_t RetailerRebateVisualOptionTypeID() const { return typeID_; }
    void setRetailerRebateVisualOptionTypeID(int32_t id) { typeID_ = id; }
    const std::string& RetailerRebateVisualOptionDesc() const { return desc_; }
    void setRetailerRebateVisualOptionDesc(std::string desc) { desc_ = std::move(desc); }

protected:
    // The type's number is chosen by the caller: AddRow inserts and returns the answer without
    // keeping it, UpdateRow always updates.
    int32_t recordID() const override { return typeID_; }
    void setRecordID(int32_t) override {}
    bool keepsRowID() const override { return false; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override { return {}; }
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    std::string values() const;
    int32_t typeID_ = 0;
    std::string desc_;
};
