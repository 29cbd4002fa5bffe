// The program editor's commands: programs and tiers inserted, renamed, deleted and copied, the
// assignment dialog, the notes, a new base type, and the right-click menus.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "areas/programs/PopupMenus.h"
#include "areas/programs/cfrmRebateNotesEdit.h"
#include "areas/programs/fSystemTieredRebates.h"
#include "areas/programs/fTieredRebateProgram.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRebateProgram.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"
#include "ui/fMsgDisplay.h"

using basic::Variant;

namespace {
const char* const kNewName = "Enter new program name: ";
}  // namespace

namespace programs {

void ShowRebatePrograms(const std::string& regionTypeCode, int32_t defaultRegionID, int32_t regionID,
                        const std::string& regionName) {
    QPointer<fTieredRebateProgram> editor = new fTieredRebateProgram();
    editor->Load();
    editor->setDefaultRegionID(defaultRegionID);
    editor->PopulateForm(regionTypeCode, regionID, regionName);
    editor->ShowModal();
    if (editor) editor->Unload();
}

}  // namespace programs

void fTieredRebateProgram::cmdInsertProgram_Click() {
    try {
        if (!programs::EditorCommandsFor(rights_, State()).insertProgram) return;
        if (!SaveProgram()) return;
        const std::string name = forms::InputBox(kNewName, "", "");
        if (name.empty()) return;
        auto program = gDB().CreateRebateProgram(regionTypeCode_);
        program->setName(name);
        program->setDefaultRegionID(defaultRegionID_);
        selectedProgramID_ = program->AddRow();
        cboProgramName->Clear();
        PopulateForm(regionTypeCode_, defaultRegionID_, "");
        // The new program is picked as the user would pick it.
        cboProgramName->setValue(Variant(std::to_string(selectedProgramID_)));
    } catch (...) { reportFatal("[fTieredRebateProgram_cmdInsertProgram_Click]"); }
}

void fTieredRebateProgram::cmdInsertTier_Click() {
    try {
        if (!programs::EditorCommandsFor(rights_, State()).insertTier) return;
        if (!SaveProgram()) return;
        program_->AddTierRow();
        PopulateGrid();
        // The new tier comes last; a program of one base type gives it the first tier's.
        const long first = grdTiers->FixedRows(), last = grdTiers->Rows() - 1;
        if (calcCode() != "S" && last - first >= 1 && grdTiers->TextMatrix(last, kType) != grdTiers->TextMatrix(first, kType))
            writeTierCell(last, kType, grdTiers->TextMatrix(first, kType));
    } catch (...) { reportFatal("[fTieredRebateProgram_cmdInsertTier_Click]"); }
}

void fTieredRebateProgram::cmdAssignRegion_Click() {
    try {
        if (!programs::EditorCommandsFor(rights_, State()).assignRegion) return;
        if (!SaveProgram()) return;
        QPointer<fSystemTieredRebates> dialog = new fSystemTieredRebates();
        dialog->Load();
        dialog->PopulateForm(regionTypeCode_, selectedProgramID_, -1, cboProgramName->Text());
        dialog->ShowModal();
        if (dialog) dialog->Unload();
        // The dialog wrote the program's assignments, among them maybe the row that holds its
        // settings for this region: the program is read again, so that the user's own write
        // is not taken for another user's at the next save. The boxes hold nothing unsaved
        // (the program was saved before the dialog): they show the program as stored now. One
        // another user deleted meanwhile is told, and the list shown as stored.
        showProgramAsStored();
    } catch (...) { reportFatal("[fTieredRebateProgram_cmdAssignRegion_Click]"); }
}

void fTieredRebateProgram::cmdAddBaseType_Click() {
    try {
        if (!programs::EditorCommandsFor(rights_, State()).addBaseType || !Linked().newBaseType) return;
        Linked().newBaseType();
        // A type added there can be chosen at once.
        LedgraForm::LoadBuilderRebateBaseTypeEnhancedCombo(grdTiers, kType);
    } catch (...) { reportFatal("[fTieredRebateProgram_cmdAddBaseType_Click]"); }
}

void fTieredRebateProgram::cmdNotes_Click() {
    try {
        if (!programs::EditorCommandsFor(rights_, State()).notes) return;
        auto notes = std::make_shared<cfrmRebateNotesEdit>();
        notes->setConnectString(gDB().Connection());
        notes->setRegionTypeCode(regionTypeCode_);
        notes->setRebateProgramID(program_->ProgramID());
        // Nothing opens in all-programs mode: notes belong to a program and a region.
        notes->Form_OpenWith(regionTypeCode_, regionID_, "");
    } catch (...) { reportFatal("[fTieredRebateProgram_cmdNotes_Click]"); }
}

void fTieredRebateProgram::mnuEditRenameProgram_Click() {
    try {
        if (!programs::EditorCommandsFor(rights_, State()).renameProgram) return;
        const std::string name = forms::InputBox(kNewName, "", "");
        if (name.empty()) return;
        const auto renamed = program_;
        const std::string previous = renamed->Name();
        program_->setName(name);
        // Written at once: closing in all-programs mode saves nothing.
        const bool saved = !allPrograms_ ? SaveProgram() : saveCheckingOthers([this] {
            // Codes read back as empty texts are sent as Null, so the stored ones stay unasked.
            program_->setCalcCode(program_->CalcCode());
            program_->setPayoutMethod(program_->PayoutMethod());
            program_->setRollupMethod(program_->RollupMethod());
            program_->setPayoutType(program_->PayoutType());
            program_->UpdateRow();
        }) == SaveEnd::Stored;
        if (!saved) {
            // Not renamed: no later save stores the name either (a program shown again as
            // stored is another record, with the stored name).
            if (program_ == renamed) program_->setName(previous);
            return;
        }
        cboProgramName->setItemText(cboProgramName->currentIndex(), QString::fromStdString(name));
    } catch (...) { reportFatal("[fTieredRebateProgram_mnuEditRenameProgram_Click]"); }
}

void fTieredRebateProgram::mnuDeleteTier_Click() {
    try {
        // The menu is no guard: the right is checked here too.
        if (!programs::EditorCommandsFor(rights_, State()).deleteTier) return;
        const long row = grdTiers->Row();
        if (row < grdTiers->FixedRows() || row >= grdTiers->Rows()) return;
        if (forms::MsgBox("Are you sure you want to delete this tier?", forms::vbYesNo | forms::vbDefaultButton2, "",
                          this) != forms::vbYes)
            return;
        program_->setTierID(FrameWork::ConvertType(Variant(grdTiers->TextMatrix(row, kTierID)), basic::vbLong).toLong());
        program_->DeleteTierRow();
        PopulateGrid();
    } catch (...) { reportFatal("[fTieredRebateProgram_mnuDeleteTier_Click]"); }
}

void fTieredRebateProgram::mnuEditDeleteProgram_Click() {
    try {
        if (!programs::EditorCommandsFor(rights_, State()).deleteProgram) return;
        if (forms::MsgBox("Are you sure you want to delete this program?", forms::vbYesNo | forms::vbDefaultButton2, "",
                          this) != forms::vbYes)
            return;
        if (!program_->DeleteRow()) {
            forms::MsgBox("This program cannot be deleted: accrual or payment lines refer to it.", forms::vbExclamation,
                          "", this);
            return;
        }
        showListAsStored();
    } catch (...) { reportFatal("[fTieredRebateProgram_mnuEditDeleteProgram_Click]"); }
}

void fTieredRebateProgram::mnuEditCopy_Click() {
    try {
        if (!programs::EditorCommandsFor(rights_, State()).copyProgram) return;
        const auto period = AskNewTimePeriod(clsRebateProgram::kTimePeriodSize);
        if (!period) return;
        // The period goes to the database as typed (the box takes no more than the copy holds).
        program_->Clone(*period);
    } catch (...) { reportFatal("[fTieredRebateProgram_mnuEditCopy_Click]"); }
}

void fTieredRebateProgram::grdTiers_MouseDown(int button) {
    try {
        if (button != 2) return;
        // Only users who manage programs are offered the tier delete.
        mnuDeleteTier->setVisible(rights_.manages);
        SetButtonStates();
        programs_detail::PopupWhenOffering(mnuEdit, [this] { grdTiers->PopupMenu(mnuEdit); });
    } catch (...) { reportFatal("[fTieredRebateProgram_grdTiers_MouseDown]"); }
}

void fTieredRebateProgram::windowRightClick() {
    try {
        if (!rights_.mayEdit) return;
        mnuDeleteTier->setVisible(false);
        mnuEditCopy->setVisible(rights_.mayCopy);
        SetButtonStates();
        mnuEditCopy->setEnabled(programs::EditorCommandsFor(rights_, State()).copyProgram);
        programs_detail::PopupWhenOffering(mnuEdit, [this] { PopupMenu(mnuEdit); });
    } catch (...) { reportFatal("[fTieredRebateProgram_windowRightClick]"); }
}
