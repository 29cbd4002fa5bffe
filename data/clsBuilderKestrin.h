#pragma once
// One Kestrin point entry (BuilderKestrin): points redeemed on a date on an account. Stored
// procedures; deletes report failure as false (the database takes the entry's mill rows with it).
#include "data/clsRecord.h"

class clsBuilderKestrin : public clsRecord {
public:
    clsBuilderKestrin() : clsRecord("BuilderKestrin", DeleteStyle::A) {}
    std::string typeName() const override { return "clsBuilderKestrin"; }

    int32_t BuilderKestrinID() const { return id_; }
    void setBuilderKestrinID(int32_t id) { id_ = id; }
    int32_t BuilderKestrinPoints() const { return points_; }
    void setBuilderKestrinPoints(int32_t points) { points_ = points; }
    basic::Date BuilderKestrinDate() const { return date_; }
    void setBuilderKestrinDate(basic::Date date) { date_ = date; }
    int32_t KestrinAccountID() const { return accountID_; }
    void setKestrinAccountID(int32_t id) { accountID_ = id; }

protected:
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
    int32_t points_ = 0;
    basic::Date date_;
    int32_t accountID_ = 0;
};
