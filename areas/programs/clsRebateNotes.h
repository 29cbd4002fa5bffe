#pragma once
// The notes of one rebate program as it applies to one customer region: the RebateProgramNotes
// rows of a region, a program and a region type code, read as an editable list (each edit is
// written with optimistic locking: a note another user changed since it was read is refused),
// a new empty note stamped with today and the signed-in user, and deleting a note.
#include <cstdint>
#include <memory>
#include <string>

#include "common/clsUtil.h"
#include "data/SQLExec.h"

class clsRebateNotes {
public:
    // Binds the notes' own command layer (one test connection).
    void setConnectString(const std::string& connectString) { exec_->setConnectString(connectString); }
    int32_t RegionID() const { return regionID_; }
    void setRegionID(int32_t id) { regionID_ = id; }
    void setRegionTypeCode(const std::string& code) { regionTypeCode_ = code; }
    void setRebateProgramID(int32_t id) { rebateProgramID_ = id; }

    // ID, RegionID, RebateProgramID, RegionTypeCode, Note1, Note2, Note3, DateCreated,
    // LastModified, CreatedBy, ModifiedBy of the notes of the three keys (read-write).
    std::shared_ptr<ado::Recordset> Details() const;
    // A note with no text, created and modified today by the signed-in user; its ID.
    int32_t AddRow();
    // False when the delete failed; a note that is already gone is no failure.
    bool DeleteRow(int32_t noteID);

private:
    std::string keys() const;

    std::shared_ptr<SQLExec> exec_ = std::make_shared<SQLExec>();
    clsUtil util_;
    int32_t regionID_ = 0;
    int32_t rebateProgramID_ = 0;
    std::string regionTypeCode_;
};
