#pragma once
// "Rebate Programs" ("Builder Rebate Programs", "Retailer Rebate Programs"): the tiered rebate
// programs of one region kind. The list of programs (the region's, or every program of the kind
// in all-programs mode), the selected program's header, its settings for the window's region
// and its tiers in a grid bound to the stored tier rows, so a typed tier value goes to the
// database at once. Picking another program, inserting a program or a tier, opening the
// assignment dialog and closing in region mode save the header and region settings first; when
// another user changed them since the window read them the user is asked first, and a save that
// did not go through (cancelled, or the program shown again as stored) stops what was to follow.
// A program another user deleted is told and the list shown as stored, as after a delete here:
// a command stops there, while a pick or a close goes on (nothing of the program is left to
// save). A program found deleted when the window reads it (picked in the list, or read again)
// is told the same way. What the assignment dialog writes is the user's own: the program is
// read again after it.
//
// Loaded for one use and shown modally (ShowRebatePrograms); the opener unloads it.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "areas/programs/Programs.h"
#include "platform/forms/Form.h"
#include "ui/SaveCheckingOthers.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class clsRebateProgram;
namespace ado { class Recordset; }
namespace controls { class CheckBox; class DTPicker; class Grid; class TextBox; class ZEVComboBox; }

class fTieredRebateProgram : public forms::Form {
    Q_OBJECT
public:
    // The windows of other areas the editor opens. The area that builds one sets its entry at
    // start-up (app/Areas.cpp); while it is empty its button stays disabled and says so.
    struct LinkedWindows {
        // Add Base Type: the New Base Amount dialog in its mode for a new base type, modal.
        std::function<void()> newBaseType;
    };
    static LinkedWindows& Linked();

    fTieredRebateProgram();
    ~fTieredRebateProgram() override;

    // The tier grid's columns, as the bound tier list gives them.
    static constexpr long kType = 0, kCalcType = 1, kTierID = 2, kFactor = 3, kCeiling = 4;

    // The region a program inserted here is assigned to.
    void setDefaultRegionID(int32_t id) { defaultRegionID_ = id; }
    // Loads the window for a region kind and a region (0: every program of the kind); a blank
    // name leaves the region name box as it is.
    void PopulateForm(const std::string& regionTypeCode, int32_t regionID, const std::string& regionName);

    // ---- controls ----
    controls::TextBox* txtRegionName;
    controls::ZEVComboBox* cboProgramName;
    controls::DTPicker* dtStart;
    controls::DTPicker* dtEnd;
    controls::ZEVComboBox* cboPayoutMethod;
    controls::ZEVComboBox* cboRollupMethod;
    controls::ZEVComboBox* cboCalcCode;
    controls::ZEVComboBox* cboPayoutType;
    QPushButton* cmdNotes;
    controls::CheckBox* chkPriceProtection;
    controls::DTPicker* dtExpirationDate;
    controls::CheckBox* chkAutoRenew;
    controls::DTPicker* dtRenewalDate;
    controls::Grid* grdTiers = nullptr;
    QPushButton* cmdSave;
    QPushButton* cmdAddBaseType;
    QPushButton* cmdAssignRegion;
    QPushButton* cmdInsertProgram;
    QPushButton* cmdInsertTier;
    QMenu* mnuEdit;
    QAction* mnuEditRenameProgram;
    QAction* mnuEditSep1;
    QAction* mnuDeleteTier;
    QAction* mnuEditDeleteProgram;
    QAction* mnuEditSep2;
    QAction* mnuEditCopy;

    // ---- state ----
    const std::string& RegionTypeCode() const { return regionTypeCode_; }
    int32_t RegionID() const { return regionID_; }
    int32_t SelectedProgramID() const { return selectedProgramID_; }
    const std::shared_ptr<clsRebateProgram>& Program() const { return program_; }
    bool AllPrograms() const { return allPrograms_; }
    const programs::EditorRights& Rights() const { return rights_; }
    programs::EditorState State() const;

    // ---- commands ----
    void cboProgramName_Click();
    void cmdSave_Click();
    void cmdInsertProgram_Click();
    void cmdInsertTier_Click();
    void cmdAssignRegion_Click();
    void cmdAddBaseType_Click();
    void cmdNotes_Click();
    void mnuEditRenameProgram_Click();
    void mnuDeleteTier_Click();
    void mnuEditDeleteProgram_Click();
    void mnuEditCopy_Click();
    // The edit menu as a right-click shows it: in the grid with "Delete Tier", on the window
    // without; each pops it up at the pointer.
    void grdTiers_MouseDown(int button);
    void windowRightClick();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Resize() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildLayout();
    void buildMenu();
    void connectEvents();
    using SaveEnd = ui::SaveEnd;
    // The header and the region's settings as the boxes hold them (Stored when there is nothing
    // to store; Gone leaves the list showing the programs as stored).
    SaveEnd saveShownProgram();
    // Whether the save went through; what was to follow it happens only then.
    bool SaveProgram() { return saveShownProgram() == SaveEnd::Stored; }
    // The program's save, run so: the user is asked when another user changed it meanwhile.
    SaveEnd saveCheckingOthers(const std::function<void()>& write);
    // The program as stored now, the user's choices in the boxes kept; false when another user
    // deleted it (programGone).
    bool showProgramAsStored();
    // The program as read becomes the one shown, in the boxes.
    void showProgram(const std::shared_ptr<clsRebateProgram>& stored);
    // The selected program, found deleted by another user when the window read it: told as a
    // save that found it deleted tells it, and the list shown as stored.
    void programGone();
    // The list as stored now, its first program shown (or none), as after a delete.
    void showListAsStored();
    // The program list shows the entry of the program, without raising its click.
    void showInList(int32_t programID);
    // The program's entry in the list; -1 when it is not listed.
    int listIndexOf(int32_t programID) const;
    void SetButtonStates();
    void EnableControls(bool enabled);
    void PopulateGrid();
    void SetTierColumnFormats();
    // The three shown columns share the grid's width.
    void sizeTierColumns();
    // Retro and non-retro programs: the current tier's base type goes to every other tier.
    void propagateBaseType();
    // A tier cell written by the window itself; a write the database refuses is reported.
    bool writeTierCell(long row, long col, const std::string& text);
    void showRefusedWrite(const std::string& description);
    // The selected calc code ("" when none).
    std::string calcCode() const;
    void clearTiers();
    void reportFatal(const char* tag);

    std::string regionTypeCode_;
    int32_t regionID_ = 0;
    int32_t defaultRegionID_ = 0;
    int32_t selectedProgramID_ = 0;
    std::shared_ptr<clsRebateProgram> program_;
    bool allPrograms_ = false;
    bool populating_ = false;
    programs::EditorRights rights_;
    std::shared_ptr<ado::Recordset> tiers_;
    ui::PanelTyping typing_;
    std::vector<QLabel*> labels_;
};
