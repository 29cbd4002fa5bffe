#pragma once
// One Kestrin account (KestrinAccount): an account number and the holder's name. Stored
// procedures; deletes report failure as false (the database takes the account's point entries
// and their mill rows with it).
#include "data/clsRecord.h"

class clsKestrinAccount : public clsRecord {
public:
    clsKestrinAccount() : clsRecord("KestrinAccount", DeleteStyle::A) {}
    std::string typeName() const override { return "clsKestrinAccount"; }

    int32_t KestrinAccountID() const { return id_; }
    void setKestrinAccountID(int32_t id) { id_ = id; }
    // A value that passes the numeric test, or Null (sent without leading zeros).
    const basic::Variant& KestrinAccountNo() const { return accountNo_; }
    void setKestrinAccountNo(const basic::Variant& value) { accountNo_ = numberOrNull(value); }
    // An empty text is Null.
    const basic::Variant& KestrinAccountName() const { return accountName_; }
    void setKestrinAccountName(const basic::Variant& value) { accountName_ = textOrNull(value); }

protected:
    int32_t recordID() const override { return id_; }
    void setRecordID(int32_t id) override { id_ = id; }
    std::string insertSQL() const override;
    std::string updateSQL() const override;
    std::string deleteSQL() const override;
    void clearFields() override;
    void readFields(ado::Fields& fields) override;

private:
    int32_t id_ = 0;
    basic::Variant accountNo_;
    basic::Variant accountName_;
};
