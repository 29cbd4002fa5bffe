#pragma once
// One row of FieldTechnicalManagers: a field technical, regional sales or national sales
// manager. Inline SQL; deletes report failure as false. A new manager is stored without a
// regional sales manager (RSM_ID 0) and takes the table's default Active flag; the record has
// no member for either column.
#include "data/clsRecord.h"

class clsManager : public clsRecord {
public:
    clsManager() : clsRecord("Manager", DeleteStyle::A) {}
    std::string typeName() const override { return "clsManager"; }

    std::string Key() const { return "K" + std::to_string(managerID_); }
    // "#id;name|", the item form of a grid's drop-down list.
    std::string Identifier() const;

    int32_t ManagerID() const { return managerID_; }
    void setManagerID(int32_t id) { managerID_ = id; }
    // Text or Null; an empty text is stored as Null.
    const basic::Variant& ManagerName() const { return managerName_; }
    void setManagerName(const basic::Variant& value);
    // "F" field technical, "R" regional sales, "N" national sales manager.
    const std::string& ManagerTypeCode() const { return managerTypeCode_; }
    void setManagerTypeCode(std::string code) { managerTypeCode_ = std::move(code); }

protected:
    int32_t recordID() const override { return managerID_; }
    void setRecordID(int32_t id) override { managerID_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    int32_t managerID_ = 0;
    basic::Variant managerName_;
    std::string managerTypeCode_;
};
