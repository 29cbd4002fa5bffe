#pragma once
// A builder rebate base type (BuilderRebateBaseType: an ID and its description), under its own
// name and, as clsBuilderAmtType, under the name of an amount type with procedures of its own
// whose insert also sends the ID. Neither keeps a hold on its row: every AddRow inserts a new
// type and returns its ID without keeping it, UpdateRow always updates (ID 0 included), and
// DeleteRow deletes nothing and gives false.
#include "data/clsRecord.h"

// What the two share; `procedure` is the name the procedures begin with.
class clsBaseTypeRecord : public clsRecord {
protected:
    clsBaseTypeRecord(std::string procedure, bool insertSendsID)
        : clsRecord(procedure, DeleteStyle::None), procedure_(std::move(procedure)), insertSendsID_(insertSendsID) {}

    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    bool keepsRowID() const override { return false; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override { return ""; }
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

    int32_t id_ = 0;
    std::string desc_;

private:
    std::string procedure_;
    bool insertSendsID_;
};

class clsBuilderRebateBaseType : public clsBaseTypeRecord {
public:
    clsBuilderRebateBaseType() : clsBaseTypeRecord("BuilderRebateBaseType", false) {}
    std::string typeName() const override { return "clsBuilderRebateBaseType"; }

    int32_t BuilderRebateBaseTypeID() const { return id_; }
    void setBuilderRebateBaseTypeID(int32_t id) { id_ = id; }
    const std::string& BuilderRebateBaseDesc() const { return desc_; }
    void setBuilderRebateBaseDesc(std::string desc) { desc_ = std::move(desc); }
};

class clsBuilderAmtType : public clsBaseTypeRecord {
public:
    clsBuilderAmtType() : clsBaseTypeRecord("BuilderAmtType", true) {}
    std::string typeName() const override { return "clsBuilderAmtType"; }

    int32_t BuilderAmtTypeID() const { return id_; }
    void setBuilderAmtTypeID(int32_t id) { id_ = id; }
    const std::string& BuilderAmtTypeDesc() const { return desc_; }
    void setBuilderAmtTypeDesc(std::string desc) { desc_ = std::move(desc); }
};
