/*
 * Runs the rebate notes window for one program and region. It holds a SQLExec and a clsRebateNotes
 * that share one connect string, creates the fNotesEditor, binds its grid to the notes' Details
 * recordset and handles the window's events through HandleEvent. Form_OpenWith gives the order:
 * the region type is set, the window is loaded, setRegionID builds the notes and fills the grid,
 * and loading_ is cleared before the modal show. ValidateEdit marks the row to stamp and AfterEdit
 * then writes the stamps; Add and Delete are allowed by NotesRightsFor.
 */
#include "areas/programs/cfrmRebateNotesEdit.h"

#include <algorithm>

#include "areas/programs/Programs.h"
#include "areas/programs/clsRebateNotes.h"
#include "areas/programs/fNotesEditor.h"
#include "data/SQLExec.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/GridGeneric.h"

using basic::Variant;

namespace {
// Gives -1 when the event carries no value at index i; otherwise the value is converted with CLng.
long cell(const forms::EventArgs& args, size_t i) {
    return i < args.values.size() ? static_cast<long>(basic::CLng(args.values[i])) : -1;
}
}  // namespace

cfrmRebateNotesEdit::cfrmRebateNotesEdit()
    : exec_(std::make_shared<SQLExec>()), notes_(std::make_shared<clsRebateNotes>()) {}

cfrmRebateNotesEdit::~cfrmRebateNotesEdit() = default;

// Null both before the window is created and after it unloads.
fNotesEditor* cfrmRebateNotesEdit::Window() const { return frm_ && frm_->isLoaded() ? frm_.get() : nullptr; }

void cfrmRebateNotesEdit::setConnectString(const std::string& connectString) {
    exec_->setConnectString(connectString);
    notes_->setConnectString(connectString);
}

// Each setter pushes its value into the notes and refills the grid if a window exists.
void cfrmRebateNotesEdit::setRegionTypeCode(const std::string& code) {
    regionTypeCode_ = code;
    Reload();
}

void cfrmRebateNotesEdit::setRebateProgramID(int32_t id) {
    rebateProgramID_ = id;
    Reload();
}

// Replaces the notes object with a new one. It copies the connect string only when exec_ has one;
// Reload then adds the program ID.
void cfrmRebateNotesEdit::setRegionID(int32_t id) {
    auto notes = std::make_shared<clsRebateNotes>();
    if (!exec_->ConnectString().empty()) notes->setConnectString(exec_->ConnectString());
    notes->setRegionTypeCode(regionTypeCode_);
    notes->setRegionID(id);
    notes_ = notes;
    regionID_ = id;
    Reload();
}

void cfrmRebateNotesEdit::Reload() {
    notes_->setRegionTypeCode(regionTypeCode_);
    notes_->setRebateProgramID(rebateProgramID_);
    if (frm_) PopulateGrid();
}

// A region of 0 opens nothing. The region type is set before Load because Form_Load uses it for
// the caption.
void cfrmRebateNotesEdit::Form_OpenWith(const std::string& regionTypeCode, int32_t regionID, const std::string&) {
    try {
        if (regionID == 0) return;
        regionTypeCode_ = regionTypeCode;
        fNotesEditor& window = frm_.Create(shared_from_this());
        window.Load();
        setRegionID(regionID);
        // Filled: what changes from now on is the user's, whether or not the window manager
        // ever activates the window.
        loading_ = false;
        window.ShowModal();
        // Hidden rather than closed: it goes now all the same.
        if (frm_) frm_->Unload();
    } catch (...) { basic::Reraise(tag("Form_OpenWith")); }
}

// The new recordset is bound before the previous one is closed, so the grid is never bound to a
// closed source. Every column but kNote is then hidden.
void cfrmRebateNotesEdit::PopulateGrid() {
    try {
        controls::Grid& g = *frm_->VSFlexGrid1;
        g.setFixedRows(1);
        g.setFixedCols(0);
        g.setWordWrap(true);
        g.setExtendLastCol(true);
        auto previous = details_;
        details_ = notes_->Details();
        g.setDataSource(details_);
        if (previous && previous->State() == ado::adStateOpen) previous->Close();
        g.setFormatString("ID|Region ID|Rebate Program ID|Region Type Code|Note1|Note2|Note3|Date Created|Last Modified|"
                          "Created By|Modified By");
        for (long c = 0; c < g.Cols(); ++c) g.setColHidden(c, c != kNote);
        GridGeneric::GridResize(g, 9);
        g.AutoSize(g.FixedCols(), g.Cols() - 1);
        Layout();
    } catch (...) { basic::Reraise(tag("PopulateGrid")); }
}

void cfrmRebateNotesEdit::Layout() {
    if (!frm_) return;
    controls::Grid& g = *frm_->VSFlexGrid1;
    // The grid's width less its frame and a vertical scroll bar: the note wraps instead of
    // scrolling sideways.
    constexpr long kFrameAndScrollBar = 360;   // twips
    // A grid 6000 twips wide gives the note 5640. std::max keeps a narrow grid from producing a
    // negative width.
    if (g.Cols() > kNote) g.setColWidth(kNote, std::max(0L, g.Width() - kFrameAndScrollBar));
    g.AutoSizeRows();
}

// Commits the text being typed. It returns false when the write is refused and true when there is
// no window.
bool cfrmRebateNotesEdit::commitEdit() {
    if (!frm_) return true;
    return frm_->VSFlexGrid1->FinishEditing(false);
}

// Cleared first, so a row marked by an earlier edit is not stamped by this one. "changed" compares
// the typed text with the cell's stored text.
void cfrmRebateNotesEdit::ValidateEdit(long row, long col) {
    stampRow_ = -1;
    const controls::Grid& g = *frm_->VSFlexGrid1;
    if (row >= g.Rows() || col >= g.Cols()) return;
    const bool changed = g.EditText() != g.TextMatrix(row, col);
    const auto stamps = programs::NoteStampsFor(loading_, row, g.FixedRows(), col, changed, g.TextMatrix(row, kDateCreated));
    if (!stamps.modified) return;
    stampRow_ = row;
    stampCreated_ = stamps.created;
}

// Only the row ValidateEdit marked is stamped, and only once. A failed stamp write is shown as a
// message, not rethrown.
void cfrmRebateNotesEdit::AfterEdit(long row, long) {
    if (stampRow_ != row) return;
    stampRow_ = -1;
    // Written once the note itself is: a note another user changed is refused before any stamp.
    controls::Grid& g = *frm_->VSFlexGrid1;
    const Variant now(basic::Date::now());
    const Variant user(gAppSetting().Permissions()->LoginID());
    try {
        if (stampCreated_) {
            g.setCellValue(row, kDateCreated, now);
            g.setCellValue(row, kCreatedBy, user);
        }
        g.setCellValue(row, kLastModified, now);
        g.setCellValue(row, kModifiedBy, user);
    } catch (const basic::Error& e) {
        forms::MsgBox(e.description(), forms::vbExclamation, "", frm_.get());
    }
}

// The pending edit is committed first, so the refill that follows does not drop typed text.
void cfrmRebateNotesEdit::mnuEditAdd() {
    try {
        if (!programs::NotesRightsFor(*gAppSetting().Permissions()).addDelete || !commitEdit()) return;
        notes_->AddRow();
        if (frm_) PopulateGrid();
    } catch (...) { basic::Reraise(tag("mnuEditAdd")); }
}

// Only a data row whose ID is numeric is deleted; a row with no numeric ID is left alone.
void cfrmRebateNotesEdit::mnuEditDelete() {
    try {
        if (!programs::NotesRightsFor(*gAppSetting().Permissions()).addDelete || !frm_) return;
        controls::Grid& g = *frm_->VSFlexGrid1;
        // The note goes: what was being typed into it goes with it.
        g.FinishEditing(true);
        const long row = g.Row();
        if (row < g.FixedRows() || row >= g.Rows()) return;
        const Variant id(g.TextMatrix(row, kID));
        if (!basic::IsNumeric(id)) return;
        notes_->DeleteRow(basic::CLng(id));
        PopulateGrid();
    } catch (...) { basic::Reraise(tag("mnuEditDelete")); }
}

// loading_ is true from Form_Load until Form_OpenWith or Form_Activate clears it, so edits made by
// the fill are not stamped. Relaying out on CellChanged and ChangeEdit refits the row heights
// while the user types.
void cfrmRebateNotesEdit::HandleEvent(const std::string& name, forms::EventArgs& args) {
    try {
        if (name == "Form_Load") {
            loading_ = true;
            if (frm_) frm_->setCaption(programs::NotesCaption(regionTypeCode_));
        } else if (name == "Form_Activate") {
            loading_ = false;
            Layout();
        } else if (name == "Form_Resize") {
            Layout();
        } else if (name == "VSGrid_AfterEdit") {
            AfterEdit(cell(args, 0), cell(args, 1));
            Layout();
        } else if (name == "Form_QueryUnload") {
            // A note still being typed is written; a refused write keeps the window and the text.
            if (!commitEdit()) args.cancel = true;
        } else if (name == "VSGrid_CellChanged" || name == "VSGrid_ChangeEdit") {
            if (!loading_) Layout();
        } else if (name == "VSGrid_ValidateEdit") {
            ValidateEdit(cell(args, 0), cell(args, 1));
        } else if (name == "VSGrid_DataError") {
            // The description is taken from the second event value; it is empty when only one
            // value arrives.
            const std::string description = args.values.size() > 1 ? basic::CStr(args.values[1]) : std::string();
            forms::MsgBox(description, forms::vbExclamation, "", frm_.get());
        } else if (name == "mnuEditAdd") {
            mnuEditAdd();
        } else if (name == "mnuEditDelete") {
            mnuEditDelete();
        }
    } catch (...) { basic::Reraise(tag(name.c_str())); }
}
