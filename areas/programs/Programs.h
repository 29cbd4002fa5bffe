#pragma once
// The rebate programs area: the program editor (fTieredRebateProgram), the assignment dialog
// (fSystemTieredRebates) and the program notes (cfrmRebateNotesEdit driving fNotesEditor, over
// clsRebateNotes). One editor serves builder programs ("B") and retailer programs ("R"); the
// customer editors open it through ShowRebatePrograms.
//
// What the windows decide is here as plain functions, tested without the windows: what the
// signed-in user may do, which commands the editor's state allows, the tier grid's formats,
// how a tick of the assignment dialog is read and what it writes, and what the notes stamp.
#include <cstdint>
#include <string>

class clsPermission;

namespace programs {

// Opens the program editor modally for a region kind: `defaultRegionID` is the region a new
// program is given; `regionID` the region whose programs it lists with its name (0 and "" for
// every program of the kind).
void ShowRebatePrograms(const std::string& regionTypeCode, int32_t defaultRegionID, int32_t regionID,
                        const std::string& regionName);

// ---- the program editor ----

// What the user may do in the editor, from the permission mask alone.
struct EditorRights {
    bool fieldsEnabled = false;   // neither read-only nor an auditor: the fields start enabled
    bool mayEdit = false;         // may change data and is an administrator, data manager or data-entry user
    bool dataEntry = false;
    bool manages = false;         // may edit and is no data-entry user: rename, delete and the tier delete
    bool mayCopy = false;         // manages and is an administrator
};
EditorRights EditorRightsFor(const clsPermission& user);

// The editor's state as its commands see it.
struct EditorState {
    bool allPrograms = false;     // opened for every program of the kind (region 0)
    bool programLoaded = false;   // a program record is shown
    bool listEmpty = true;        // the program list holds no program
};

// What the editor's controls and commands allow in a state.
struct EditorCommands {
    bool fields = false;          // the header's lists, date pickers and the tier grid
    bool programList = false;
    bool insertProgram = false;
    bool insertTier = false;      // also the hidden Save
    bool addBaseType = false;     // builder programs only; and while its window is available
    bool assignRegion = false;
    bool notes = false;
    bool renameProgram = false;
    bool deleteProgram = false;
    bool copyProgram = false;
    bool deleteTier = false;
};
EditorCommands EditorCommandsFor(const EditorRights& rights, const EditorState& state);

// "Builder Rebate Programs" from "Rebate Programs" for "B": the kind's word in front unless the
// caption holds it already (letter case aside).
std::string EditorCaption(const std::string& caption, const std::string& regionTypeCode);

// The display formats of the tier grid's Factor and Ceiling columns for the program's kind and
// calc code and the current cell: `currentTierRow` false while no tier row is current;
// `currentText` the current cell's text. An empty format leaves the column's as it is.
struct TierFormats {
    std::string factor;
    std::string ceiling;
};
TierFormats TierColumnFormats(const std::string& regionTypeCode, const std::string& calcCode, bool currentTierRow,
                              const std::string& currentText);

// Retro and non-retro programs ("R", "N" and any code but "B" and "S") give all their tiers the
// base type last chosen; simple and "B" programs keep one per tier.
bool SharesOneBaseType(const std::string& calcCode);

// ---- the assignment dialog ----

// A tick cell is clear for "False" and "0", set for any other text ("True", "-1" …).
bool TickSet(const std::string& cellText);

enum class AssignmentChange { None, Add, Delete };
// What closing the dialog writes for one line: its No. (a line whose No. is 0 or no number is
// never written), its tick and the tick as loaded.
AssignmentChange AssignmentChangeFor(const std::string& number, const std::string& assigned, const std::string& last);

// ---- the notes ----

struct NotesRights {
    bool editable = false;        // neither read-only nor an auditor: the notes can be typed in
    bool addDelete = false;       // may edit and is an administrator, data manager or data-entry user
};
NotesRights NotesRightsFor(const clsPermission& user);

// "Builder " or "Retailer " ("R") before "Rebate Notes Edit".
std::string NotesCaption(const std::string& regionTypeCode);

// The stamps an edit of a note sets: created (date and user) when the note holds no created
// date, modified always.
struct NoteStamps {
    bool created = false;
    bool modified = false;
};
// For an edit of `column` in `row` that changed the note's text (`changed`), while the window is
// not loading: data rows from `firstDataRow` on, never the stamp columns 7 and 8 themselves.
NoteStamps NoteStampsFor(bool loading, long row, long firstDataRow, long column, bool changed,
                         const std::string& dateCreatedText);

}  // namespace programs
