/*
 * Builds the notes' SQL from the three keys held by clsRebateNotes and runs it through the notes'
 * own SQLExec: a read-write list of one region's notes, the insert of one blank note, and the
 * delete of one note by its ID.
 */
#include "areas/programs/clsRebateNotes.h"

#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

using basic::Variant;

// The keys come in the column order the INSERT below lists them: RegionID, RebateProgramID, then
// RegionTypeCode.
std::string clsRebateNotes::keys() const {
    return util_.SQLFormatNumber(Variant(regionID_), false) + "," + util_.SQLFormatNumber(Variant(rebateProgramID_), false) +
           "," + util_.SQLFormatChar(Variant(regionTypeCode_), false);
}

std::shared_ptr<ado::Recordset> clsRebateNotes::Details() const {
    // A blank before each AND: a number run into the keyword would read as another token.
    return exec_->RunSQLReturnRS_RW(
        "SELECT rpn.ID, rpn.RegionID, rpn.RebateProgramID, rpn.RegionTypeCode, rpn.Note1, rpn.Note2, rpn.Note3, "
        "rpn.DateCreated, rpn.LastModified, rpn.CreatedBy, rpn.ModifiedBy FROM RebateProgramNotes AS rpn WHERE "
        "RegionID = " + util_.SQLFormatNumber(Variant(regionID_), false) +
        " AND RebateProgramID = " + util_.SQLFormatNumber(Variant(rebateProgramID_), false) +
        " AND RegionTypeCode = " + util_.SQLFormatChar(Variant(regionTypeCode_), false));
}

int32_t clsRebateNotes::AddRow() {
    try {
        // One formatted date string fills both DateCreated and LastModified, so a new note starts
        // with the two equal.
        const std::string today = util_.SQLFormatDate(Variant(basic::Date::today()), false);
        const std::string user = util_.SQLFormatChar(Variant(gAppSetting().Permissions()->LoginID()), true);
        // The result is the ID the insert produced; any failure is rethrown with this procedure's
        // tag.
        return exec_->RunInsertSQLReturnID(
            "INSERT INTO RebateProgramNotes (RegionID, RebateProgramID, RegionTypeCode, Note1, Note2, Note3, "
            "DateCreated, LastModified, CreatedBy, ModifiedBy) VALUES(" + keys() + ",Null,Null,Null," + today + "," +
            today + "," + user + "," + user + ")");
    } catch (...) { basic::Reraise("[clsRebateNotes.AddRow]"); }
}

bool clsRebateNotes::DeleteRow(int32_t noteID) {
    try {
        exec_->ExecSQL("DELETE FROM RebateProgramNotes WHERE [ID] = " + std::to_string(noteID));
        return true;
    } catch (...) {
        // Every failure ends here, and the caller only sees false; the error's text is not passed
        // on.
        return false;
    }
}
