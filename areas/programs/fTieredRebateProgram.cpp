// The rebate program editor: its layout, loading a region's programs, showing one, saving it,
// and the states of its controls. The commands are in fTieredRebateProgramCommands.cpp.
#include "areas/programs/fTieredRebateProgram.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRebateProgram.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/WindowLayout.h"

using basic::Variant;

namespace {
// This becomes the Add Base Type tooltip when no base-type window is linked.
const char* const kNotAvailable = "This area is not available yet.";

// Every command button is made the same way: not an auto-default button, so Enter does not press
// it, and at least 1335 twips wide.
QPushButton* button(QWidget* parent, const char* caption, const char* name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(ui_detail::Px(1335));
    return b;
}
}  // namespace

// A function-local static: every editor window shares one LinkedWindows, created on the first
// call.
fTieredRebateProgram::LinkedWindows& fTieredRebateProgram::Linked() {
    static LinkedWindows windows;
    return windows;
}

fTieredRebateProgram::fTieredRebateProgram() {
    setObjectName("fTieredRebateProgram");
    setCaption("Rebate Programs");
    // The order matters. buildMenu and connectEvents use widgets that buildLayout creates, and
    // connectEvents also needs the menu actions.
    buildLayout();
    buildMenu();
    connectEvents();
}

fTieredRebateProgram::~fTieredRebateProgram() = default;

void fTieredRebateProgram::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* fields = new QGridLayout();
    outer->addLayout(fields);
    // Each label made here is also kept in labels_.
    auto label = [&](const char* text) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels_.push_back(l);
        return l;
    };
    auto combo = [&](const char* name) {
        auto* c = new controls::ZEVComboBox(this);
        c->setObjectName(name);
        c->setMinimumWidth(ui_detail::Px(2055));
        return c;
    };
    auto picker = [&](const char* name) {
        auto* p = new controls::DTPicker(this);
        p->setObjectName(name);
        p->setMinimumWidth(ui_detail::Px(1575));
        return p;
    };

    txtRegionName = new controls::TextBox(this);
    txtRegionName->setObjectName("txtRegionName");
    txtRegionName->setLocked(true);
    txtRegionName->setText("All Programs");
    // Row 0 holds the region name across all four columns; "All Programs" stays until PopulateForm
    // gets a name that is not blank.
    fields->addWidget(txtRegionName, 0, 0, 1, 4);

    cboProgramName = combo("cboProgramName");
    cmdNotes = button(this, "Notes", "cmdNotes");
    fields->addWidget(label("Program Name:"), 1, 0);
    fields->addWidget(cboProgramName, 1, 1, 1, 2);
    fields->addWidget(cmdNotes, 1, 3, Qt::AlignLeft);

    // A row of the fields: on the left a labelled control (or a check box without a label), on
    // the right a labelled control.
    auto row = [&](int r, const char* leftLabel, QWidget* left, const char* rightLabel, QWidget* right) {
        // With no left label, column 0 stays empty and the check box sits in the control column.
        if (leftLabel) fields->addWidget(label(leftLabel), r, 0);
        fields->addWidget(left, r, 1);
        fields->addWidget(label(rightLabel), r, 2);
        fields->addWidget(right, r, 3);
    };
    dtStart = picker("dtStart");
    dtEnd = picker("dtEnd");
    row(2, "Start Date:", dtStart, "End Date:", dtEnd);
    cboPayoutMethod = combo("cboPayoutMethod");
    cboRollupMethod = combo("cboRollupMethod");
    row(3, "Payout Method:", cboPayoutMethod, "Rollup Method:", cboRollupMethod);
    cboCalcCode = combo("cboCalcCode");
    cboPayoutType = combo("cboPayoutType");
    row(4, "Calc. Code:", cboCalcCode, "Payout Type:", cboPayoutType);
    chkPriceProtection = new controls::CheckBox("Price Protection", this);
    chkPriceProtection->setObjectName("chkPriceProtection");
    dtExpirationDate = picker("dtExpirationDate");
    row(5, nullptr, chkPriceProtection, "Price Protection Expiration Date:", dtExpirationDate);
    chkAutoRenew = new controls::CheckBox("Auto-renew", this);
    chkAutoRenew->setObjectName("chkAutoRenew");
    dtRenewalDate = picker("dtRenewalDate");
    row(6, nullptr, chkAutoRenew, "Renewal Date:", dtRenewalDate);
    // Only the two control columns stretch; the label columns keep their natural width.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    grdTiers = new controls::Grid(this);
    grdTiers->setObjectName("grdTiers");
    grdTiers->setToolTip("Note: .05 is 5%");
    grdTiers->setMinimumSize(ui_detail::Px(7935), ui_detail::Px(2415));
    outer->addWidget(grdTiers, 1);

    auto* buttons = new QHBoxLayout();
    outer->addLayout(buttons);
    cmdSave = button(this, "Save", "cmdSave");
    // Save starts hidden, but SetButtonStates still enables it together with Insert Tier.
    cmdSave->setVisible(false);
    cmdAddBaseType = button(this, "Add Base Type", "cmdAddBaseType");
    cmdAssignRegion = button(this, "Assign Region", "cmdAssignRegion");
    cmdInsertProgram = button(this, "Insert Program", "cmdInsertProgram");
    cmdInsertTier = button(this, "Insert Tier", "cmdInsertTier");
    buttons->addWidget(cmdAddBaseType);
    buttons->addStretch(1);
    for (QPushButton* b : {cmdAssignRegion, cmdInsertProgram, cmdInsertTier}) buttons->addWidget(b);
    // The window cannot shrink below what the layout needs.
    setMinimumSize(outer->minimumSize());
}

void fTieredRebateProgram::buildMenu() {
    mnuEdit = new QMenu(this);
    mnuEdit->setObjectName("mnuEdit");
    auto item = [&](const char* caption, const char* name) {
        QAction* a = mnuEdit->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    mnuEditRenameProgram = item("Rename Program", "mnuEditRenameProgram");
    mnuEditSep1 = mnuEdit->addSeparator();
    mnuDeleteTier = item("Delete Tier", "mnuDeleteTier");
    mnuEditDeleteProgram = item("Delete Program", "mnuEditDeleteProgram");
    mnuEditSep2 = mnuEdit->addSeparator();
    // The second separator is hidden, along with Copy below it.
    mnuEditSep2->setVisible(false);
    mnuEditCopy = item("Copy Program", "mnuEditCopy");
    // Shown to administrators by a right-click on the window.
    mnuEditCopy->setVisible(false);
    // Copy is both hidden and disabled here; Form_Load hides further items for users who do not
    // manage programs.
    mnuEditCopy->setEnabled(false);
}

void fTieredRebateProgram::connectEvents() {
    connect(cboProgramName, &controls::ZEVComboBox::Click, this, [this] { cboProgramName_Click(); });
    // Leaving the calc code box refreshes every command's state.
    connect(cboCalcCode, &controls::ZEVComboBox::Validate, this, [this](bool&) {
        try { SetButtonStates(); } catch (...) { reportFatal("[fTieredRebateProgram_cboCalcCode_Validate]"); }
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdInsertProgram, &QPushButton::clicked, this, [this] { cmdInsertProgram_Click(); });
    connect(cmdInsertTier, &QPushButton::clicked, this, [this] { cmdInsertTier_Click(); });
    connect(cmdAssignRegion, &QPushButton::clicked, this, [this] { cmdAssignRegion_Click(); });
    connect(cmdAddBaseType, &QPushButton::clicked, this, [this] { cmdAddBaseType_Click(); });
    connect(cmdNotes, &QPushButton::clicked, this, [this] { cmdNotes_Click(); });
    connect(mnuEditRenameProgram, &QAction::triggered, this, [this] { mnuEditRenameProgram_Click(); });
    connect(mnuDeleteTier, &QAction::triggered, this, [this] { mnuDeleteTier_Click(); });
    connect(mnuEditDeleteProgram, &QAction::triggered, this, [this] { mnuEditDeleteProgram_Click(); });
    connect(mnuEditCopy, &QAction::triggered, this, [this] { mnuEditCopy_Click(); });

    connect(grdTiers, &controls::Grid::BeforeEdit, this, [this](long, long, bool& cancel) {
        // Without the edit right, no tier cell opens for editing.
        if (!rights_.mayEdit) cancel = true;
    });
    // A finished edit or a closed combo may change a base type, which some calc codes copy to
    // every tier.
    connect(grdTiers, &controls::Grid::AfterEdit, this, [this](long, long) {
        try { propagateBaseType(); } catch (...) { reportFatal("[fTieredRebateProgram_grdTiers_AfterEdit]"); }
    });
    connect(grdTiers, &controls::Grid::ComboCloseUp, this, [this](long, long, bool&) {
        try { propagateBaseType(); } catch (...) { reportFatal("[fTieredRebateProgram_grdTiers_ComboCloseUp]"); }
    });
    connect(grdTiers, &controls::Grid::AfterRowColChange, this, [this](long, long, long, long) {
        // The factor and ceiling formats depend on the current cell, so they are worked out again
        // on every move.
        try { SetTierColumnFormats(); } catch (...) { reportFatal("[fTieredRebateProgram_grdTiers_RowColChange]"); }
    });
    connect(grdTiers, &controls::Grid::MouseDown, this, [this](int b, int, double, double) { grdTiers_MouseDown(b); });
    // Another user changed the tier since it was read: the message, and the typed value stays
    // in the cell for the user to keep or put back with Escape.
    connect(grdTiers, &controls::Grid::DataError, this,
            [this](int, const std::string& description) { showRefusedWrite(description); });
}

void fTieredRebateProgram::reportFatal(const char* tag) { FrameWork::ReportFatalError(tag); }

void fTieredRebateProgram::showRefusedWrite(const std::string& description) {
    forms::MsgBox(description, forms::vbExclamation, "", this);
}

void fTieredRebateProgram::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        rights_ = programs::EditorRightsFor(*gAppSetting().Permissions());
        EnableControls(rights_.fieldsEnabled);
        // Users who do not manage programs lose all four items; managers keep what buildMenu set,
        // so Copy stays hidden for them too.
        for (QAction* item : {mnuDeleteTier, mnuEditCopy, mnuEditDeleteProgram, mnuEditRenameProgram})
            if (!rights_.manages) item->setVisible(false);
        grdTiers->setFixedCols(0);
        // These are five bound columns; SetTierColumnFormats hides CalcType and ID.
        grdTiers->setFormatString("Base Type|CalcType|ID|Factor|Ceiling");
        // No program is picked until the list's first selection or a click.
        selectedProgramID_ = 0;
        LedgraForm::DisplayColors(*this);
        // SetButtonStates also keeps the button disabled while no base-type window is linked.
        if (!Linked().newBaseType) cmdAddBaseType->setToolTip(kNotAvailable);
    } catch (...) { reportFatal("[fTieredRebateProgram_Form_Load]"); }
}

void fTieredRebateProgram::Form_Activate() {
    try { SetButtonStates(); } catch (...) { reportFatal("[fTieredRebateProgram_Form_Activate]"); }
}

void fTieredRebateProgram::Form_QueryUnload(bool& cancel, int) {
    try {
        // A tier value still being typed is written first (a refused one does not keep the
        // window open); the window stays open when the program's save did not go through, but
        // not for a program another user deleted: nothing of it is left to save.
        grdTiers->FinishEditing(false);
        // Only a single region's view with a program shown saves on close. A Kept result holds the
        // window open; Gone and Stored let it close.
        if (!allPrograms_ && program_ && saveShownProgram() == SaveEnd::Kept) cancel = true;
    } catch (...) { reportFatal("[fTieredRebateProgram_Form_QueryUnload]"); }
}

void fTieredRebateProgram::PopulateForm(const std::string& regionTypeCode, int32_t regionID,
                                        const std::string& regionName) {
    // A call while populating_ is set returns at once. When the list's load selects its first
    // program, cboProgramName_Click calls back here and stops, while it still records the pick and
    // fills the grid.
    if (populating_) return;
    try {
        // The previous program is forgotten, so State() reports none until showProgram sets one
        // again.
        program_.reset();
        regionTypeCode_ = regionTypeCode;
        // Only builder regions ("B") can add base types.
        cmdAddBaseType->setVisible(regionTypeCode_ == "B");
        regionID_ = regionID;
        if (!basic::Trim(regionName).empty()) txtRegionName->setText(regionName);
        // Region 0 is the all-programs view: its fields are disabled, but EnableControls keeps the
        // program list usable.
        allPrograms_ = regionID == 0;
        EnableControls(!allPrograms_);

        // The list is read only when it is empty; showListAsStored clears it to force a fresh
        // read.
        if (cboProgramName->ListCount() == 0) {
            ui::LoadingFlag populating(populating_);
            cboProgramName->Clear();
            // Selecting the first program picks it: its tiers fill the grid.
            LedgraForm::LoadTieredProgramsEnhancedCombo(*cboProgramName, regionTypeCode_, regionID_, Variant(true));
            if (regionTypeCode_ == "B") LedgraForm::LoadBuilderPayoutTypeEnhancedCombo(*cboPayoutType);
            else LedgraForm::LoadRetailPayoutTypeEnhancedCombo(*cboPayoutType);
        }

        // Reporting a deleted program waits until the end, because programGone reloads the list
        // through this same method, and that call would return at once while populating_ is set.
        bool gone = false;
        if (selectedProgramID_ > 0) {
            // The program is read again for this region rather than taken from the list.
            auto stored = gDB().GetRebateProgram(selectedProgramID_, regionID_);
            // A program another user deleted since the list was read is shown by no record
            // standing in for it (which would save unchecked): it is told below.
            if (stored) showProgram(stored);
            else gone = true;
        } else {
            // No program: nothing of one shown before stays in the boxes.
            clearTiers();
            for (auto* list : {cboCalcCode, cboPayoutMethod, cboRollupMethod}) list->Clear();
            {
                // The blocker keeps the payout type box from raising its events while it is set to
                // Null.
                QSignalBlocker quiet(cboPayoutType);
                cboPayoutType->setValue(Variant::Null());
            }
            // With no program, every date box shows today.
            for (auto* picker : {dtStart, dtEnd, dtExpirationDate, dtRenewalDate})
                picker->setValue(Variant(basic::Date::today()));
            chkPriceProtection->setValue(0);
            chkAutoRenew->setValue(0);
        }
        SetButtonStates();
        setCaption(programs::EditorCaption(caption(), regionTypeCode_));
        // populating_ is cleared before programGone runs, so its reload is not stopped by the
        // guard at the top.
        populating_ = false;
        typing_.Shown(this);
        if (gone) programGone();
    } catch (...) {
        populating_ = false;
        basic::Reraise("[fTieredRebateProgram_PopulateForm]");
    }
}

void fTieredRebateProgram::showProgram(const std::shared_ptr<clsRebateProgram>& stored) {
    // populating_ stays set while the boxes fill, so saveShownProgram does nothing in the
    // meantime.
    ui::LoadingFlag populating(populating_);
    // A bare clsRebateProgram is used only to fill the three code lists, by the code letters C, P
    // and R.
    clsRebateProgram codes;
    codes.LoadCombo(*cboCalcCode, "C");
    codes.LoadCombo(*cboPayoutMethod, "P");
    codes.LoadCombo(*cboRollupMethod, "R");
    const int year = basic::Date::today().year();
    // The start and end of the current year are set first, then replaced a few lines below by the
    // program's own dates.
    dtStart->setValue(Variant(basic::Date::fromParts(year, 1, 1)));
    dtEnd->setValue(Variant(basic::Date::fromParts(year, 12, 31)));
    program_ = stored;
    // A program with no region type code keeps the code the form already has.
    if (!program_->RegionTypeCode().empty()) regionTypeCode_ = program_->RegionTypeCode();
    cboCalcCode->setValue(program_->CalcCode());
    dtEnd->setValue(Variant(program_->TerminateDate()));
    dtStart->setValue(Variant(program_->EffectiveDate()));
    cboPayoutMethod->setValue(program_->PayoutMethod());
    cboRollupMethod->setValue(program_->RollupMethod());
    cboPayoutType->setValue(program_->PayoutType());
    dtExpirationDate->setValue(program_->ExpirationDate());
    dtRenewalDate->setValue(program_->RenewalDate());
    chkPriceProtection->setValue(program_->PriceProtection() ? 1 : 0);
    chkAutoRenew->setValue(program_->AutoRenewal() ? 1 : 0);
    // The tier formats depend on the calc code set above, so they come last.
    SetTierColumnFormats();
}

void fTieredRebateProgram::programGone() {
    // Named as the list shows it: no record of it was read.
    const int index = listIndexOf(selectedProgramID_);
    const std::string name = index < 0 ? "" : cboProgramName->ItemText(index);
    FrameWork::ReportChangedByOther(DeletedByOtherError("Rebate program \"" + name + "\""));
    // The selection is reset and the list is read again from the database.
    showListAsStored();
}

programs::EditorState fTieredRebateProgram::State() const {
    // The three flags, in order: all-programs view, a program shown, and an empty list.
    return {allPrograms_, program_ != nullptr, cboProgramName->ListCount() == 0};
}

void fTieredRebateProgram::cboProgramName_Click() {
    try {
        // The pick is read first, because showInList changes the combo's value.
        const int32_t picked = FrameWork::ConvertType(cboProgramName->Value(), basic::vbLong).toLong();
        if (!populating_) {
            // The program shown is saved first, and stays listed while it is; a save that did
            // not go through keeps it shown. One another user deleted leaves the list as stored,
            // and the pick goes on when its program is still listed.
            showInList(selectedProgramID_);
            const SaveEnd end = saveShownProgram();
            // For example, after Kept the old program stays shown. After Gone, if the picked
            // program has also vanished from the reloaded list, the method stops; if it is still
            // listed, the pick goes on.
            if (end == SaveEnd::Kept || (end == SaveEnd::Gone && listIndexOf(picked) < 0)) return;
            // The picked program is shown again in the list, still without raising a click.
            showInList(picked);
        }
        // On the population path this only records the pick and fills the grid, with nothing
        // saved.
        selectedProgramID_ = picked;
        PopulateForm(regionTypeCode_, regionID_, "");
        PopulateGrid();
    } catch (...) { reportFatal("[fTieredRebateProgram_cboProgramName_Click]"); }
}

fTieredRebateProgram::SaveEnd fTieredRebateProgram::saveShownProgram() {
    // Stored means there is nothing to do: while populating, without the edit right, or with no
    // program shown.
    if (populating_ || !rights_.mayEdit || !program_) return SaveEnd::Stored;
    // A program with ID 0 is treated as having nothing to save.
    if (program_->ProgramID() == 0) return SaveEnd::Stored;
    // A shown program that is not the selected one is not written; after the message the caller
    // carries on as if it were stored.
    if (program_->ProgramID() != selectedProgramID_) {
        forms::MsgBox("Rebate Program mismatch, cannot save.  Please reopen the Rebate Program form and try again.",
                      forms::vbCritical | forms::vbOKCancel, "", this);
        return SaveEnd::Stored;
    }
    // The lambda copies every box into program_ and writes the row; saveCheckingOthers handles a
    // write that is refused.
    return saveCheckingOthers([this] {
        program_->setRegionTypeCode(regionTypeCode_);
        program_->setCalcCode(cboCalcCode->Value());
        program_->setEffectiveDate(dtStart->Text());
        program_->setTerminateDate(dtEnd->Text());
        program_->setPayoutMethod(cboPayoutMethod->Value());
        program_->setRollupMethod(cboRollupMethod->Value());
        program_->setPayoutType(cboPayoutType->Value());
        program_->setRegionID(regionID_);
        program_->setRenewalDate(dtRenewalDate->Value());
        program_->setExpirationDate(dtExpirationDate->Value());
        program_->setPriceProtection(chkPriceProtection->Value() == 1);
        program_->setAutoRenewal(chkAutoRenew->Value() == 1);
        program_->UpdateRow();
    });
}

fTieredRebateProgram::SaveEnd fTieredRebateProgram::saveCheckingOthers(const std::function<void()>& write) {
    bool goneOnReload = false;   // No, and the program was found deleted when read again
    // The four callbacks are the write itself, accepting what was stored as the user's own,
    // reloading the program, and rebuilding the list when the program is gone.
    const SaveEnd end = ui::SaveCheckingOthersEnd(this, {.save = write,
                                                         .storeMine = [this] { program_->AcceptStoredRow(); },
                                                         .reload = [&] { goneOnReload = !showProgramAsStored(); },
                                                         .gone = [this] { showListAsStored(); }});
    // The boxes now show what is stored.
    if (end == SaveEnd::Stored) typing_.Shown(this);
    // A reload that found the program deleted turns the outcome into Gone, whatever
    // SaveCheckingOthersEnd returned.
    return goneOnReload ? SaveEnd::Gone : end;
}

bool fTieredRebateProgram::showProgramAsStored() {
    // Read before the boxes are touched: what the user typed goes to no other program.
    auto stored = gDB().GetRebateProgram(selectedProgramID_, regionID_);
    // If the program was deleted, programGone rebuilds the list and the caller gets false.
    if (!stored) {
        programGone();
        return false;
    }
    typing_.Reload(this, [&] {
        showProgram(stored);
        SetButtonStates();
        typing_.Shown(this);
        // The tiers are read again along with the fields.
        PopulateGrid();
    });
    return true;
}

void fTieredRebateProgram::showListAsStored() {
    // Selection 0 together with an empty list makes PopulateForm read the list again and show no
    // program.
    selectedProgramID_ = 0;
    cboProgramName->Clear();
    PopulateForm(regionTypeCode_, regionID_, "");
}

int fTieredRebateProgram::listIndexOf(int32_t programID) const {
    // A linear search that compares each item's key, as a number, with the ID; the result is -1
    // when the ID is not listed.
    for (int i = 0; i < cboProgramName->ListCount(); ++i)
        if (FrameWork::ConvertType(cboProgramName->Key(i), basic::vbLong).toLong() == programID) return i;
    return -1;
}

void fTieredRebateProgram::showInList(int32_t programID) {
    // The blocker means setting the value raises no Click, so nothing is saved or reloaded.
    QSignalBlocker quiet(cboProgramName);
    cboProgramName->setValue(Variant(std::to_string(programID)));
}

void fTieredRebateProgram::cmdSave_Click() {
    try {
        // Save acts only when Insert Tier would be enabled, the same condition SetButtonStates
        // uses to enable this button.
        if (programs::EditorCommandsFor(rights_, State()).insertTier) SaveProgram();
    } catch (...) { reportFatal("[fTieredRebateProgram_cmdSave_Click]"); }
}

void fTieredRebateProgram::SetButtonStates() {
    const auto commands = programs::EditorCommandsFor(rights_, State());
    // EnableControls runs first; the program list is then set again from the commands, which
    // overrides its choice.
    EnableControls(commands.fields);
    cboProgramName->setEnabled(commands.programList);
    cmdInsertProgram->setEnabled(commands.insertProgram);
    // Add Base Type also needs a linked base-type window.
    cmdAddBaseType->setEnabled(commands.addBaseType && Linked().newBaseType);
    cmdInsertTier->setEnabled(commands.insertTier);
    cmdSave->setEnabled(commands.insertTier);
    cmdAssignRegion->setEnabled(commands.assignRegion);
    cmdNotes->setEnabled(commands.notes);
    mnuEditRenameProgram->setEnabled(commands.renameProgram);
    mnuEditDeleteProgram->setEnabled(commands.deleteProgram);
    mnuDeleteTier->setEnabled(commands.deleteTier);
}

void fTieredRebateProgram::EnableControls(bool enabled) {
    // The region name box is enabled exactly when the fields are disabled.
    txtRegionName->setEnabled(!enabled);
    grdTiers->setEnabled(enabled);
    // findChildren also finds cboProgramName; the line below then overrides its state.
    for (auto* list : findChildren<controls::ZEVComboBox*>()) list->setEnabled(enabled);
    for (auto* picker : findChildren<controls::DTPicker*>()) picker->setEnabled(enabled);
    // In the all-programs view the program list stays enabled whatever the fields' state.
    cboProgramName->setEnabled(allPrograms_ ? true : enabled);
}

void fTieredRebateProgram::PopulateGrid() {
    try {
        // The old recordset is kept until the grid is bound to the new one and only then closed,
        // so the grid is never left bound to a closed source.
        auto previous = tiers_;
        tiers_ = gDB().GetRebateProgramTierRecordSet(selectedProgramID_);
        grdTiers->setDataSource(tiers_);
        if (previous && previous->State() == ado::adStateOpen) previous->Close();
        SetTierColumnFormats();
        sizeTierColumns();
        // The type column's list depends on the region kind; only the builder loader is given the
        // column.
        if (regionTypeCode_ != "B") LedgraForm::LoadRetailRebateTypeCombo(grdTiers);
        else LedgraForm::LoadBuilderRebateBaseTypeEnhancedCombo(grdTiers, kType);
    } catch (...) { basic::Reraise("[fTieredRebateProgram_PopulateGrid]"); }
}

void fTieredRebateProgram::sizeTierColumns() {
    constexpr long kScrollBar = 300;   // twips
    // For example, a width of 3300 gives (3300 - 300) / 3 = 1000 for each of the three visible
    // columns; anything narrower than 300 gives 0.
    const long width = std::max(0L, (grdTiers->Width() - kScrollBar) / 3);
    for (long col : {kType, kFactor, kCeiling}) grdTiers->setColWidth(col, width);
}

void fTieredRebateProgram::Form_Resize() {
    // A resize can arrive before the grid exists.
    if (grdTiers) sizeTierColumns();
    Form::Form_Resize();
}

void fTieredRebateProgram::clearTiers() {
    // With nothing bound there is nothing to clear.
    if (!tiers_) return;
    // The grid is unbound before the recordset is closed, and is then cut back to its header rows.
    grdTiers->setDataSource(nullptr);
    grdTiers->setRows(grdTiers->FixedRows());
    if (tiers_->State() == ado::adStateOpen) tiers_->Close();
    tiers_.reset();
}

void fTieredRebateProgram::SetTierColumnFormats() {
    // Both columns are hidden again after each rebind, because a new data source can show them.
    grdTiers->setColHidden(kCalcType, true);
    grdTiers->setColHidden(kTierID, true);
    const long row = grdTiers->Row(), col = grdTiers->Col();
    // The cell's text counts only for a data row and a column that exists; otherwise it is empty.
    const bool tierRow = row >= grdTiers->FixedRows() && row < grdTiers->Rows();
    const std::string text = tierRow && col >= 0 && col < grdTiers->Cols() ? grdTiers->TextMatrix(row, col) : "";
    const auto formats = programs::TierColumnFormats(regionTypeCode_, calcCode(), tierRow, text);
    // An empty format leaves that column's current format in place.
    if (!formats.factor.empty()) grdTiers->setColFormat(kFactor, formats.factor);
    if (!formats.ceiling.empty()) grdTiers->setColFormat(kCeiling, formats.ceiling);
    update();
}

std::string fTieredRebateProgram::calcCode() const {
    return FrameWork::ConvertType(cboCalcCode->Value(), basic::vbString).toString();
}

void fTieredRebateProgram::propagateBaseType() {
    // This only applies with the edit right and for calc codes whose tiers share one base type.
    if (!rights_.mayEdit || !programs::SharesOneBaseType(calcCode())) return;
    const long current = grdTiers->Row();
    if (current < grdTiers->FixedRows() || current >= grdTiers->Rows()) return;
    const std::string type = grdTiers->TextMatrix(current, kType);
    // The current row's type is copied to each row that differs. The first write refused stops the
    // loop, and the rows after it keep their old type.
    for (long row = grdTiers->FixedRows(); row < grdTiers->Rows(); ++row)
        if (row != current && grdTiers->TextMatrix(row, kType) != type && !writeTierCell(row, kType, type)) return;
}

bool fTieredRebateProgram::writeTierCell(long row, long col, const std::string& text) {
    try {
        // Writing to a bound cell can throw basic::Error when the write is refused. That error is
        // shown and reported as false; other exceptions pass through.
        grdTiers->setTextMatrix(row, col, text);
        return true;
    } catch (const basic::Error& e) {
        showRefusedWrite(e.description());
        return false;
    }
}

void fTieredRebateProgram::mousePressEvent(QMouseEvent* event) {
    // A right-click beside the grid opens the window menu, and the base handler still runs.
    if (event->button() == Qt::RightButton) windowRightClick();
    Form::mousePressEvent(event);
}
