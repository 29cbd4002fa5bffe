#pragma once
// What the three customer region records (retailer, builder, distributor) share beyond the
// record pattern: the Attributes bit word, read and written whole, whose flags are set bit by
// bit; a Key of a short prefix and the ID; the dependency word that guards the delete, which
// goes ahead only when no bit outside the allowed ones is set; a delete sent only for a stored
// region; the field manager and the lookup of the regional sales manager above him.
#include "data/clsRecord.h"

// The name of the regional sales manager above field technical manager `managerID`; "" when
// there is none (a manager of type 'R', a missing manager, one without a sales manager). The
// region records and the customer address record ask it through their own command layer, the
// gateway through its own. With `rsmID`, a row found also gives the sales manager's ID (a Null
// one raises invalid use of Null).
std::string RegionalSalesManagerName(const SQLExec& exec, int32_t managerID, int32_t* rsmID = nullptr);

class clsRegionRecord : public clsRecord {
public:
    const std::string& KeyPrefix() const { return keyPrefix_; }
    std::string Key() const { return keyPrefix_ + std::to_string(recordID()); }
    // The dependency word of the stored row; &H80040000 when the query fails.
    int32_t Dependencies() const { return dependencyWord(dependencyFunction_); }
    int32_t ManagerID() const { return managerID_; }
    void setManagerID(int32_t id) { managerID_ = id; }
    // "" for a Null argument, without a query; otherwise the record's own ManagerID is looked
    // up (the argument serves the Null test only). Failures carry "[<record>.FindRSManagerMatch]".
    std::string FindRSManagerMatch(const basic::Variant& managerID) const;

protected:
    clsRegionRecord(std::string recordName, std::string keyPrefix, std::string dependencyFunction,
                    int32_t allowedDependencies)
        : clsRecord(std::move(recordName), DeleteStyle::A), keyPrefix_(std::move(keyPrefix)),
          dependencyFunction_(std::move(dependencyFunction)), allowedDependencies_(allowedDependencies) {}

    bool flag(int32_t bit) const { return (attributes_ & bit) != 0; }
    // Sets or clears one bit; every other bit stays as it is.
    void setFlag(int32_t bit, bool on) { attributes_ = on ? (attributes_ | bit) : (attributes_ & ~bit); }

    bool deleteAllowed() override { return (Dependencies() | allowedDependencies_) == allowedDependencies_; }
    bool hasRowToDelete() const override { return recordID() > 0; }

    int32_t attributes_ = 0;
    int32_t managerID_ = 0;

private:
    std::string keyPrefix_;
    std::string dependencyFunction_;
    int32_t allowedDependencies_;
};
