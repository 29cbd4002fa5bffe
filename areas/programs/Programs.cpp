// The decisions of the rebate program windows.
#include "areas/programs/Programs.h"

#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"

namespace programs {

namespace {
// Shared by EditorRightsFor and NotesRightsFor, so the editor's mayEdit and the notes' addDelete
// follow one rule.
bool editsPrograms(const clsPermission& user) {
    return user.MayChangeData() && (user.IsAdministrator() || user.IsDataManager() || user.IsDataEntry());
}
}  // namespace

// Each right narrows the one before it. A data-entry user who may change data gets mayEdit true,
// manages false and mayCopy false; an administrator with change rights gets all three.
EditorRights EditorRightsFor(const clsPermission& user) {
    EditorRights r;
    r.fieldsEnabled = user.MayChangeData();
    r.mayEdit = editsPrograms(user);
    r.dataEntry = user.IsDataEntry();
    r.manages = r.mayEdit && !r.dataEntry;
    r.mayCopy = r.manages && user.IsAdministrator();
    return r;
}

// "active" means one program is loaded and the list is not the all-programs view. For example,
// with allPrograms and programLoaded both true: fields and insertProgram are false, programList
// and notes are true, and rename or delete follow rights.manages.
EditorCommands EditorCommandsFor(const EditorRights& rights, const EditorState& state) {
    EditorCommands c;
    const bool active = state.programLoaded && !state.allPrograms;
    c.fields = active;
    c.programList = state.allPrograms || active;
    c.insertProgram = !state.allPrograms && rights.mayEdit;
    c.insertTier = active && rights.mayEdit;
    c.addBaseType = active && rights.mayEdit;
    // The dialog ties one program to regions: there must be one.
    c.assignRegion = (state.allPrograms || active) && rights.mayEdit && !state.listEmpty && state.programLoaded;
    // The record commands act on the program shown.
    c.notes = state.programLoaded;
    c.renameProgram = state.programLoaded && rights.manages;
    c.deleteProgram = state.programLoaded && rights.manages;
    c.copyProgram = state.programLoaded && rights.mayCopy;
    c.deleteTier = active && rights.manages;
    return c;
}

// InStr starts at position 1 and compares case-insensitively, so any position above 0 means the
// word is already in the caption. For "B", "builder rebate programs" comes back unchanged.
std::string EditorCaption(const std::string& caption, const std::string& regionTypeCode) {
    const std::string word = LedgraForm::RegionTypeName(regionTypeCode);
    if (basic::InStr(1, caption, word, basic::vbTextCompare) > 0) return caption;
    return word + " " + caption;
}

// The checks run in order: retailer, then calc "S", then the builder per-unit cases. For a builder
// "N" program, "12%" in the current row gives "#.####"; "12" gives "#"; an empty text gives "" and
// leaves the factor format as it is.
TierFormats TierColumnFormats(const std::string& regionTypeCode, const std::string& calcCode, bool currentTierRow,
                              const std::string& currentText) {
    if (regionTypeCode == "R") return {"#.####", ""};
    if (calcCode == "S") return {"#.####", "$#"};
    // Builder tiers of other kinds pay per unit: a factor typed as a percentage keeps decimals.
    if (!currentTierRow || currentText.find('%') != std::string::npos) return {"#.####", "#"};
    if (currentText.empty()) return {"", "#"};
    return {"#", "#"};
}

bool SharesOneBaseType(const std::string& calcCode) { return calcCode != "B" && calcCode != "S"; }

bool TickSet(const std::string& cellText) { return cellText != "False" && cellText != "0"; }

// The No. must be numeric and nonzero. For example, "12" with tick "True" loaded as "False" gives
// Add, "-1" loaded as "-1" gives None, and "0" always gives None.
AssignmentChange AssignmentChangeFor(const std::string& number, const std::string& assigned, const std::string& last) {
    const basic::Variant no(number);
    if (!basic::IsNumeric(no) || basic::CDbl(no) == 0) return AssignmentChange::None;
    const bool now = TickSet(assigned), before = TickSet(last);
    if (now && !before) return AssignmentChange::Add;
    if (before && !now) return AssignmentChange::Delete;
    return AssignmentChange::None;
}

NotesRights NotesRightsFor(const clsPermission& user) { return {user.MayChangeData(), editsPrograms(user)}; }

std::string NotesCaption(const std::string& regionTypeCode) {
    return std::string(regionTypeCode == "R" ? "Retailer " : "Builder ") + "Rebate Notes Edit";
}

// Any excluded case returns both stamps false. Otherwise modified is set, and created is set only
// when the created-date text does not parse as a date.
NoteStamps NoteStampsFor(bool loading, long row, long firstDataRow, long column, bool changed,
                         const std::string& dateCreatedText) {
    if (loading || row < firstDataRow || column == 7 || column == 8 || !changed) return {};
    return {!basic::IsDate(basic::Variant(dateCreatedText)), true};
}

}  // namespace programs
