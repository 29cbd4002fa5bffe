/*
 * Keeps the Kestrin accounts, each account's point entries, and each entry's mill allocations in
 * three grids chained left to right. Moving to another row in the accounts grid reloads the
 * entries. Moving to another entry reloads its mills. An empty list clears every list to its
 * right. Each insert or delete writes to the database at once and reloads the list it changed,
 * which refreshes the lists after it. The accounts and entries grids edit their recordsets in
 * place, while the mills grid is read-only. New accounts come from the modal New Account dialog.
 */
#include "areas/builders/fBuilderKestrin.h"

#include <QLabel>
#include <QPushButton>

#include "areas/builders/BuilderRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsBuilderKestrin.h"
#include "data/clsBuilderKestrinMillAlloc.h"
#include "data/clsDB.h"
#include "data/clsKestrinAccount.h"
#include "platform/basic/Date.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/GridEntry.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

using ui_detail::PlaceTwips;

namespace {

// True when the grid has a row beyond its headers. For example, Rows() 1 with FixedRows() 1 gives
// false: only the heading row is there.
bool hasDataRows(const controls::Grid& grid) { return grid.FixedRows() < grid.Rows(); }

// Each grid starts with just its heading row, one fixed row and one fixed column. Positions and
// sizes are in twips.
controls::Grid* kestrinGrid(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* grid = new controls::Grid(parent);
    grid->setObjectName(name);
    PlaceTwips(grid, left, top, width, height);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setRows(1);
    return grid;
}

}  // namespace

fBuilderKestrin::fBuilderKestrin() {
    setObjectName("fBuilderKestrin");
    setCaption("Kestrins");
    setMinMaxButtons(false);
    using ui_detail::CaptionedAt;
    // Accounts.
    grdAccounts = kestrinGrid(this, "grdAccounts", 120, 120, 3495, 3135);
    cmdAccountInsert = CaptionedAt<QPushButton>(this, "New Account", "cmdAccountInsert", 120, 3360, 1335, 375);
    cmdAccountDelete = CaptionedAt<QPushButton>(this, "Delete", "cmdAccountDelete", 1560, 3360, 975, 375);
    // Point entries, and a new one's fields below.
    grdKestrin = kestrinGrid(this, "grdKestrin", 3780, 120, 3135, 2295);
    cmdEntryDelete = CaptionedAt<QPushButton>(this, "<< Delete", "cmdEntryDelete", 7020, 120, 1215, 375);
    lblPoints = ui_detail::LabelAt(this, "Points", 3780, 2520, 255);
    lblPoints->setObjectName("lblPoints");
    txtPoints = new controls::TextBox(this);
    txtPoints->setObjectName("txtPoints");
    PlaceTwips(txtPoints, 3780, 2790, 1215, 315);
    lblDate = ui_detail::LabelAt(this, "Date", 5100, 2520, 255);
    lblDate->setObjectName("lblDate");
    dtPointDate = new controls::DTPicker(this);
    dtPointDate->setObjectName("dtPointDate");
    PlaceTwips(dtPointDate, 5100, 2790, 1575, 315);
    cmdEntryInsert = CaptionedAt<QPushButton>(this, "Insert", "cmdEntryInsert", 3780, 3360, 975, 375);
    // Mills of the current entry, and a new allocation's mill below.
    lblAllocated = ui_detail::LabelAt(this, "Points Allocated To:", 8400, 120, 255);
    lblAllocated->setObjectName("lblAllocated");
    grdMill = kestrinGrid(this, "grdMill", 8400, 420, 2535, 1995);
    cmdMillDelete = CaptionedAt<QPushButton>(this, "<< Delete", "cmdMillDelete", 11040, 420, 1215, 375);
    lblAllocate = ui_detail::LabelAt(this, "Allocate To Mill:", 8400, 2520, 255);
    lblAllocate->setObjectName("lblAllocate");
    cboMill = new controls::ComboBox(this);
    cboMill->setObjectName("cboMill");
    PlaceTwips(cboMill, 8400, 2790, 2535, 315);
    cmdMillInsert = CaptionedAt<QPushButton>(this, "Insert", "cmdMillInsert", 8400, 3360, 975, 375);
    cmdOK = CaptionedAt<QPushButton>(this, "Done", "cmdOK", 11040, 3360, 1215, 375);
    // Turns off autoDefault so that no button becomes the default press for Enter just by taking
    // focus.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    setFixedClientSizeTwips(12375, 3855);

    // Each button is paired with its handler, called through a member pointer. Adding a button
    // means adding one line here.
    const std::pair<QPushButton*, void (fBuilderKestrin::*)()> buttons[] = {
        {cmdAccountInsert, &fBuilderKestrin::cmdAccountInsert_Click},
        {cmdAccountDelete, &fBuilderKestrin::cmdAccountDelete_Click},
        {cmdEntryInsert, &fBuilderKestrin::cmdEntryInsert_Click},
        {cmdEntryDelete, &fBuilderKestrin::cmdEntryDelete_Click},
        {cmdMillInsert, &fBuilderKestrin::cmdMillInsert_Click},
        {cmdMillDelete, &fBuilderKestrin::cmdMillDelete_Click},
        {cmdOK, &fBuilderKestrin::cmdOK_Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });

    // After each data refresh, the column whose heading in row 0 names the row's ID is hidden. If
    // that heading is not found, nothing is hidden. Column 0 is the narrow fixed column. Column 1
    // is widened on accounts (1980) and entries (1800); the mills grid keeps its width.
    const std::pair<controls::Grid*, const char*> ids[] = {
        {grdAccounts, "KestrinAccountID"}, {grdKestrin, "BuilderKestrinID"}, {grdMill, "BuilderKestrinMillAllocID"}};
    for (const auto& [grid, heading] : ids)
        connect(grid, &controls::Grid::AfterDataRefresh, this, [this, grid = grid, heading = heading] {
            try {
                const int32_t col = GridGeneric::GridFindCol(*grid, 0, heading);
                if (col >= 0) grid->setColHidden(col, true);
                grid->setColWidth(0, 195);
                if (grid != grdMill) grid->setColWidth(1, grid == grdAccounts ? 1980 : 1800);
                grid->setExtendLastCol(true);
            } catch (...) { reportFatal("[fBuilderKestrin." + grid->objectName().toStdString() + "_AfterDataRefresh]"); }
        });
    // Only a change of row reloads the entries. Moving between columns in the same row does not.
    connect(grdAccounts, &controls::Grid::AfterRowColChange, this, [this](long oldRow, long, long newRow, long) {
        try {
            if (oldRow != newRow) followAccounts();
        } catch (...) { reportFatal("[fBuilderKestrin.grdAccounts_AfterRowColChange]"); }
    });
    connect(grdKestrin, &controls::Grid::AfterRowColChange, this, [this](long oldRow, long, long newRow, long) {
        try {
            if (oldRow != newRow) followEntries();
        } catch (...) { reportFatal("[fBuilderKestrin.grdKestrin_AfterRowColChange]"); }
    });
    // A write refused by the database (another user's change first, a value the column does
    // not take): said once, the user's edit kept; Escape gives back the stored value.
    for (controls::Grid* grid : {grdAccounts, grdKestrin})
        connect(grid, &controls::Grid::DataError, this, [this, grid = grid](int, const std::string& description) {
            ui::SayRefused(*grid, description, forms::vbExclamation, "Kestrins");
        });
}

void fBuilderKestrin::reportFatal(const std::string& tag) { FrameWork::ReportFatalError(tag); }

// The point date starts at today's date, with no time part. Accounts and entries can be edited in
// the grid, mills cannot. PopulateKestrinAccounts fills the accounts grid and, through
// followAccounts, the entries and mills.
void fBuilderKestrin::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        dtPointDate->setValue(basic::Variant(basic::Date::today().datePart()));
        LedgraForm::LoadMillCombo(cboMill);
        grdAccounts->setEditable(controls::geKeyboardMouse);
        grdKestrin->setEditable(controls::geKeyboardMouse);
        grdMill->setEditable(controls::geNone);
        PopulateKestrinAccounts();
        LedgraForm::DisplayColors(*this);
    } catch (...) { reportFatal("[fBuilderKestrin_Form_Load]"); }
}

// ---- the three lists ----

void fBuilderKestrin::PopulateKestrinAccounts() {
    try {
        // The recordset is kept in accounts_ while the grid shows it. followAccounts then fills
        // the lists to its right.
        accounts_ = gDB().GetKestrinAccountsRecordset();
        grdAccounts->setDataSource(accounts_);
        followAccounts();
    } catch (...) { basic::Reraise("[fBuilderKestrin_PopulateKestrinAccounts]"); }
}

void fBuilderKestrin::PopulateKestrins(int32_t accountID) {
    try {
        entries_ = gDB().GetBuilderKestrinRecordset(accountID);
        grdKestrin->setDataSource(entries_);
        followEntries();
    } catch (...) { basic::Reraise("[fBuilderKestrin_PopulateKestrins]"); }
}

void fBuilderKestrin::PopulateMills(int32_t entryID) {
    try {
        mills_ = gDB().GetBuilderKestrinMillAllocRecordset(entryID);
        grdMill->setDataSource(mills_);
    } catch (...) { basic::Reraise("[fBuilderKestrin_PopulateMills]"); }
}

// Detaches the grid from its recordset before dropping the recordset. Emptying the grid's data
// then leaves no allocation of an earlier entry shown.
void fBuilderKestrin::ClearMills() {
    try {
        grdMill->setDataSource(nullptr);
        mills_.reset();
        GridGeneric::EmptyGridData(*grdMill);
    } catch (...) { basic::Reraise("[fBuilderKestrin_ClearMills]"); }
}

// Mills are cleared first, because they belong to the entries being cleared.
void fBuilderKestrin::ClearRewards() {
    try {
        ClearMills();
        grdKestrin->setDataSource(nullptr);
        entries_.reset();
        GridGeneric::EmptyGridData(*grdKestrin);
    } catch (...) { basic::Reraise("[fBuilderKestrin_ClearRewards]"); }
}

void fBuilderKestrin::followAccounts() {
    // No list shows the entries or mills of an account that is not the current one.
    if (!hasDataRows(*grdAccounts)) {
        ClearRewards();
        return;
    }
    // If the current row is a heading row (row 0 with one fixed row), it moves to the first data
    // row. The account ID is then read from a data row.
    if (grdAccounts->Row() < grdAccounts->FixedRows()) grdAccounts->setRow(grdAccounts->FixedRows());
    PopulateKestrins(GetCurrentKestrinAccountID());
}

void fBuilderKestrin::followEntries() {
    if (!hasDataRows(*grdKestrin)) {
        ClearMills();
        return;
    }
    if (grdKestrin->Row() < grdKestrin->FixedRows()) grdKestrin->setRow(grdKestrin->FixedRows());
    PopulateMills(GetCurrentBuilderKestrinID());
}

// The ID comes from the named hidden column of the given row. The other two readers below work the
// same way on their grids.
int32_t fBuilderKestrin::GetCurrentKestrinAccountID(long row) const {
    try { return GridGeneric::GridGetCurrentID(*grdAccounts, "KestrinAccountID", static_cast<int32_t>(row)); }
    catch (...) { basic::Reraise("[fBuilderKestrin_GetCurrentKestrinAccountID]"); }
}

int32_t fBuilderKestrin::GetCurrentBuilderKestrinID(long row) const {
    try { return GridGeneric::GridGetCurrentID(*grdKestrin, "BuilderKestrinID", static_cast<int32_t>(row)); }
    catch (...) { basic::Reraise("[fBuilderKestrin.GetCurrentBuilderKestrinID]"); }
}

int32_t fBuilderKestrin::GetCurrentBuilderKestrinMillAllocID(long row) const {
    try { return GridGeneric::GridGetCurrentID(*grdMill, "BuilderKestrinMillAllocID", static_cast<int32_t>(row)); }
    catch (...) { basic::Reraise("[fBuilderKestrin_GetCurrentBuilderKestrinMillAllocID]"); }
}

// ---- accounts ----

void fBuilderKestrin::cmdAccountInsert_Click() {
    // The accounts are read again whether the dialog added an account or was cancelled. Reloading
    // also refreshes the entries and mills.
    try {
        auto* dialog = new fBuilderKestrinAcct();
        dialog->Load();
        dialog->ShowModal();
        dialog->Unload();
        PopulateKestrinAccounts();   // added or not
    } catch (...) { reportFatal("[fBuilderKestrin_cmdAccountInsert_Click]"); }
}

void fBuilderKestrin::cmdAccountDelete_Click() {
    try {
        // Acts only when an account row exists and the user confirms. The reload then selects an
        // account again and follows it.
        if (!hasDataRows(*grdAccounts) || !GridGeneric::GridConfirmDelete(*grdAccounts, "")) return;
        gDB().DeleteKestrinAccount(GetCurrentKestrinAccountID());
        PopulateKestrinAccounts();
    } catch (...) { reportFatal("[fBuilderKestrin_cmdAccountDelete_Click]"); }
}

// ---- point entries ----

void fBuilderKestrin::cmdEntryInsert_Click() {
    try {
        // With no accounts the ID is 0; KestrinEntryProblems reports that along with any fault in
        // the points text. The points are parsed by KestrinPoints and dereferenced below only
        // after no problem was found.
        const int32_t accountID = hasDataRows(*grdAccounts) ? GetCurrentKestrinAccountID() : 0;
        const std::string points = txtPoints->Text();
        if (const std::string problems = builders::KestrinEntryProblems(accountID, points); !problems.empty()) {
            forms::MsgBox(problems, forms::vbInformation | forms::vbOKOnly, "Validation Error", this);
            return;
        }
        auto entry = gDB().CreateBuilderKestrin();
        entry->setKestrinAccountID(accountID);
        // Only the date part of the picker is stored.
        entry->setBuilderKestrinDate(dtPointDate->date().datePart());
        entry->setBuilderKestrinPoints(*builders::KestrinPoints(points));
        entry->AddRow();
        txtPoints->setText("");   // the date stays as chosen
        // Reloads the account's entries, so the mills follow the current entry again.
        PopulateKestrins(accountID);
    } catch (...) { reportFatal("[fBuilderKestrin_cmdEntryInsert_Click]"); }
}

void fBuilderKestrin::cmdEntryDelete_Click() {
    try {
        if (!hasDataRows(*grdKestrin) || !GridGeneric::GridConfirmDelete(*grdKestrin, "")) return;
        gDB().DeleteBuilderKestrin(GetCurrentBuilderKestrinID());
        PopulateKestrins(GetCurrentKestrinAccountID());
    } catch (...) { reportFatal("[fBuilderKestrin_cmdEntryDelete_Click]"); }
}

// ---- mill allocations ----

void fBuilderKestrin::cmdMillInsert_Click() {
    try {
        // Both IDs are 0 when there is no entry or no chosen mill. The database is asked whether
        // the entry already has this mill only when both exist, so MillAllocationProblems can
        // refuse a duplicate allocation.
        const int32_t entryID = hasDataRows(*grdKestrin) ? GetCurrentBuilderKestrinID() : 0;
        const int index = cboMill->ListIndex();
        const int32_t millID = index >= 0 ? cboMill->ItemData(index) : 0;
        const bool allocated = entryID > 0 && index >= 0 && gDB().BuilderKestrinMillAllocExists(entryID, millID);
        if (const std::string problems = builders::MillAllocationProblems(entryID, index >= 0, allocated);
            !problems.empty()) {
            forms::MsgBox(problems, forms::vbInformation | forms::vbOKOnly, "Validation Error", this);
            return;
        }
        auto allocation = gDB().CreateBuilderKestrinMillAlloc();
        allocation->setBuilderKestrinID(entryID);
        allocation->setMillID(millID);
        allocation->AddRow();
        PopulateMills(entryID);
    } catch (...) { reportFatal("[fBuilderKestrin_cmdMillInsert_Click]"); }
}

// The allocation is deleted by the mills grid's current row. The reload uses the current entry,
// which stays the same.
void fBuilderKestrin::cmdMillDelete_Click() {
    try {
        if (!hasDataRows(*grdMill) || !GridGeneric::GridConfirmDelete(*grdMill, "")) return;
        gDB().DeleteBuilderKestrinMillAlloc(GetCurrentBuilderKestrinMillAllocID());
        PopulateMills(GetCurrentBuilderKestrinID());
    } catch (...) { reportFatal("[fBuilderKestrin_cmdMillDelete_Click]"); }
}

// ---- the New Account dialog ----

fBuilderKestrinAcct::fBuilderKestrinAcct() {
    // The name is limited to 50 characters; the account box has no set limit. OK is the default
    // button and Cancel the cancel button.
    setObjectName("fBuilderKestrinAcct");
    setCaption("New Account");
    ui_detail::DialogFrame(*this);
    setShowInTaskbar(false);
    txtName = new controls::TextBox(this);
    txtName->setObjectName("txtName");
    txtName->setMaxLength(50);
    PlaceTwips(txtName, 1080, 180, 3255, 315);
    lblName = ui_detail::LabelLeftOf(this, "Name:", 1080, 180, 855, 315);
    lblName->setObjectName("lblName");
    txtAccount = new controls::TextBox(this);
    txtAccount->setObjectName("txtAccount");
    PlaceTwips(txtAccount, 1080, 600, 1815, 315);
    lblAccount = ui_detail::LabelLeftOf(this, "Account:", 1080, 600, 855, 315);
    lblAccount->setObjectName("lblAccount");
    OKButton = ui_detail::CaptionedAt<QPushButton>(this, "OK", "OKButton", 2040, 1140, 1095, 375);
    CancelButton = ui_detail::CaptionedAt<QPushButton>(this, "Cancel", "CancelButton", 3240, 1140, 1095, 375);
    setDefaultButton(OKButton);
    setCancelButton(CancelButton);
    setFixedClientSizeTwips(4500, 1680);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void fBuilderKestrinAcct::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fBuilderKestrinAcct_Form_Load]"); }
}

// Only the account number is checked; the name is stored as typed. When a problem is found the
// dialog stays open. After the row is added the dialog hides, and cmdAccountInsert_Click reloads
// the accounts.
void fBuilderKestrinAcct::OKButton_Click() {
    try {
        if (const std::string problems = builders::AccountProblems(txtAccount->Text()); !problems.empty()) {
            forms::MsgBox(problems, forms::vbInformation | forms::vbOKOnly, "Validation Error", this);
            return;
        }
        auto account = gDB().CreateKestrinAccount();
        account->setKestrinAccountNo(basic::Variant(txtAccount->Text()));
        account->setKestrinAccountName(basic::Variant(txtName->Text()));
        account->AddRow();
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fBuilderKestrinAcct_OKButton_Click]"); }
}
