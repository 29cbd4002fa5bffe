#pragma once
#include <array>
// "Builders": the tree of builder regions on the left, the detail panel of the chosen builder on
// the right with the retailers it is related to and the distributors of the chosen retailer
// below, a toolbar and four menus. Once per run (forms::Default<fBuilderEdit>()), opened by the
// main panel's Builders button; File > Close only hides it.
//
// One class, one source file per concern:
//   fBuilderEdit.cpp          the window: layout, what the user may do, the tree (selection with
//                             the unsaved-changes question, the filter, refresh, find, close and
//                             exit are ui::RegionEditorWindow's)
//   fBuilderEditPanel.cpp     the detail panel: filling it, the dirty mark, Regional and
//                             National, the manager, saving with the address row
//   fBuilderEditTree.cpp      creating, deleting and moving builders (copy and paste)
//   fBuilderEditCommands.cpp  the related lists and the commands that open other windows
//
// The panel shows CurrentBuilder(): the builder of the chosen node, or a blank record (ID 0)
// from loading until a node is chosen and after a delete that leaves no node chosen. The
// changed flag is that record's own IsDirty.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "areas/builders/BuilderRules.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ImageList.h"
#include "platform/forms/Form.h"
#include "ui/ITreeFind.h"
#include "ui/RegionEditorWindow.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class clsBuilderRegion;
namespace controls { class CoolBar; class Grid; class Node; class Toolbar; class TreeView; class ZEVComboBox; }

class fBuilderEdit : public ui::RegionEditorOf<clsBuilderRegion>, public ITreeFind {
    Q_OBJECT
public:
    fBuilderEdit();
    ~fBuilderEdit() override;

    // The windows of other areas that the editor's commands open. The area that builds one sets
    // its entry at start-up (app/Areas.cpp); a command whose window is not set stays disabled
    // and its tool tip says that the area is not available yet.
    struct LinkedWindows {
        // Edit > Payments, toolbar Payment: the builder's payments, modal.
        std::function<void(const std::shared_ptr<clsBuilderRegion>&)> payments;
        // The rebate program editor, modal: the region a new program is given, then the region
        // whose programs it shows and its name (0 and "" for every builder program).
        std::function<void(int32_t defaultRegionID, int32_t regionID, const std::string& name)> rebatePrograms;
        // Edit Retailers and the hidden Edit Distributors: the relation editors, modal; true
        // when the user left with OK.
        std::function<bool(const std::shared_ptr<clsBuilderRegion>&)> retailerRelations;
        std::function<bool(const std::shared_ptr<clsBuilderRegion>&)> distributorRelations;
        // Toolbar Edit Address: the address dialog, modal: region type code, region ID, name.
        std::function<void(const std::string&, int32_t, const std::string&)> address;
        // Tools > Edit Accruals, toolbar Edit Accruals: the accrual plans, modeless.
        std::function<void(const std::string&, int32_t, const std::string&)> accrualPlans;
        // The hidden Edit > View Accruals: the builder's yearly accruals, modal.
        std::function<void(int32_t)> yearlyAccruals;
        // Tools > Calculate Rebate: the rebate calculator for a stored builder, modal.
        std::function<void(const std::shared_ptr<clsBuilderRegion>&)> rebateCalculator;
        // Toolbar Sturdon: the Sturdon plan set-up for builders, modeless.
        std::function<void()> sturdon;
    };
    static LinkedWindows& Linked();

    // ---- controls (the cool bar, toolbar and filter button are the window's) ----
    controls::TreeView* tvBuilder;
    controls::TextBox* txtName;
    controls::TextBox* txtRegionID;
    controls::TextBox* txtLocation;
    controls::TextBox* txtState;
    controls::TextBox* txtEWP;
    controls::CheckBox* chkInactive;
    controls::CheckBox* chkRegional;
    controls::CheckBox* chkNational;
    controls::CheckBox* chkSturdon;
    controls::ZEVComboBox* cboFTM;
    controls::TextBox* txtRSM;
    controls::MultiLineTextBox* txtNote;
    controls::MultiLineTextBox* txtContractTerms;
    controls::ZEVComboBox* cboPayoutTypeCode;
    controls::MultiLineTextBox* txtPriceProtect;
    controls::MultiLineTextBox* txtBuilderMarket;
    controls::Grid* grdBuilderRetail;
    controls::Grid* grdDistroRetail;
    QPushButton* cmdBuilderRetail;
    QPushButton* cmdBuilderDistro;
    controls::ControlArray<QLabel> Label1;   // 0 "Sales Manager:", 4 the manager's label
    QLabel* lblName;
    QLabel* lblLocation;
    QLabel* lblState;
    QLabel* lblEWP;
    QLabel* lblNote;
    QLabel* lblContractTerms;
    QLabel* lblPayout;
    QLabel* lblPriceProtect;
    QLabel* lblBuilderMarket;
    QLabel* lblBuilderRetail;
    QLabel* lblDistroRetail;

    QMenu* mnuFile;
    QAction* mnuFileNew;
    QMenu* mnuEdit;
    QAction* mnuEditBaseAmt;
    QAction* mnuEditSep1;
    QAction* mnuEditPayments;
    QAction* mnuEditAccrual;
    QAction* mnuEditSales;
    QAction* mnuEditSep2;
    QAction* mnuEditRetire;
    QAction* mnuEditSep3;
    QMenu* mnuTools;
    QAction* mnuToolsImport;
    QAction* mnuToolRebate;
    QMenu* mnuToolTieredRebates;
    QAction* mnuToolTieredRebatesAdd;
    QAction* mnuToolTieredRebatesAssign;
    QAction* mnuToolsKestrins;
    QAction* mnuToolsEditAccruals;
    QMenu* mnuToolsCopy;
    QAction* mnuToolsCopyAccruals;
    QAction* mnuToolsCopyPrograms;
    QMenu* mnuReassignBuilder;   // the tree's right-click menu, never in the menu bar
    QAction* mnuToolsCopyBuilder;
    QAction* mnuToolsPasteBuilder;
    QMenu* mnuHelp;

    // ---- state ----
    const std::shared_ptr<clsBuilderRegion>& CurrentBuilder() const { return current_; }
    const builders::BuilderEditRights& Rights() const { return rights_; }
    int32_t CopiedBuilderID() const { return copiedID_; }
    const std::string& CopiedBuilderText() const { return copiedText_; }

    // ---- the window (fBuilderEdit.cpp) ----
    // Selects the node and shows its builder as a click would, question included (Find).
    void SelectItem(controls::Node* node) override { findHit(node); }
    void PopulateTree() override;
    // The selected node's builder, and its top-level builder's; 0 when no node is selected.
    int32_t GetSelectedBuilderRegionID() const;
    int32_t GetBuilderRegionRootID() const;

    void tbar_ButtonClick(const std::string& key);

    // ---- the panel (fBuilderEditPanel.cpp) ----
    void PopulateForm();
    void LoadBuilder();
    bool SaveRecord() override;
    void SetManagerLabel();

    // ---- creating, deleting, moving (fBuilderEditTree.cpp) ----
    void CreateNewBuilderRoot();
    void CreateNewBuilder();
    void DeleteRecord() override;
    void mnuFileNew_Click();
    void tvBuilder_MouseDown(int button);
    void mnuToolsCopyBuilder_Click();
    void mnuToolsPasteBuilder_Click();

    // ---- the lists and commands (fBuilderEditCommands.cpp) ----
    void LoadAssociatedRetailers();
    void LoadAssociatedDistributors();
    void ShowBuilderSales();
    void ShowBuilderPayments();
    void ShowAddress(const std::string& regionTypeCode, int32_t regionID, const std::string& name);
    void ShowKestrins();
    void ShowTieredRebates(bool assign);
    void ShowRebateBaseAmounts();
    void SturdonEdit();
    void cmdBuilderRetail_Click();
    void cmdBuilderDistro_Click();
    void mnuEditRetire_Click();
    void mnuEditAccrual_Click();
    void mnuToolRebate_Click();
    void mnuToolsEditAccruals_Click();
    void mnuToolTieredRebatesAdd_Click();
    void mnuToolTieredRebatesAssign_Click();
    void mnuToolsCopyAccruals_Click();
    void mnuToolsCopyPrograms_Click();
    void mnuToolsImport_Click();

private:
    // fBuilderEdit.cpp
    void buildLayout();
    void buildToolbar();
    void buildMenus();
    void connectEvents();
    void SetEditable(bool editable);
    void loadRights() override;
    void applyRights();
    void loadLists() override;
    void afterColors() override;
    int32_t shownID() const override;
    clsRecord* shownRecord() const override;
    // The question is asked of those who may save; others keep their edits unasked.
    ui::PendingChange pendingChange() const override;
    std::shared_ptr<clsBuilderRegion> storedRecord(int32_t id) const override;
    std::shared_ptr<clsBuilderRegion> blankRecord() const override;
    void fillPanel(controls::Node*) override { PopulateForm(); }
    void openFind() override;
    // After the tree is read again: the shown builder's node selected again (a paste, an import).
    void reselectCurrent();
    // A stored builder is shown and a node is selected: Save, Delete, Copy, Paste and Edit
    // Retailers have something to act on.
    bool builderLoaded() const;

    // fBuilderEditPanel.cpp
    void connectPanelEvents();
    // Each text box of the panel takes no more than its BuilderRegion column holds.
    void limitPanelTexts() override;
    void chkRegional_Click();
    void chkNational_Click();
    void cboFTM_Click();
    // The builder's address row ("B") held for one operation, or a new unsaved one; returns its
    // AddressID.
    int32_t GetAddressID(int32_t builderID);

    // fBuilderEditTree.cpp
    // Stores the new builder at once, adds its node (under `parent`, or at the root for
    // nullptr) and shows it, so the user can name it.
    void insertBuilder(const std::shared_ptr<clsBuilderRegion>& record, controls::Node* parent);

    // fBuilderEditCommands.cpp
    // "Please select a Builder first." (with the command's title and style) unless `chosen`.
    bool builderChosen(bool chosen, const std::string& title, int style);

    std::shared_ptr<class clsCustomerAddress> address_;   // held inside one operation only
    builders::BuilderEditRights rights_;
    bool isDataEntry_ = false;
    int32_t copiedID_ = 0;
    std::string copiedText_;
    // The entries the manager and payout lists hold for a stored value they lack, or -1.
    int ftmExtraEntry_ = -1;
    int payoutExtraEntry_ = -1;
    // The column sizes of the note, contract terms, price protection and market boxes (0: no
    // limit), which those multi-line boxes keep to as they are typed into.
    std::array<int, 4> noteMax_{};
};
