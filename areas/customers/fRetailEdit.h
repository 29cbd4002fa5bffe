#pragma once
// "Retail Edit": the tree of retailers, divisions and stores on the left, the detail panel of
// the selected region on the right, the distributors and builders the region is associated
// with below it, a toolbar and four menus. Once per run (forms::Default<fRetailEdit>()),
// opened by the main panel's Retailers button; File > Close only hides it.
//
// One class, one source file per concern:
//   fRetailEdit.cpp          the window: layout, permissions, the tree (selection with the
//                            unsaved-changes prompt, the filter, refresh, find, close and exit
//                            are ui::RegionEditorWindow's)
//   fRetailEditPanel.cpp     the detail panel: filling it, its check-box rules, saving
//   fRetailEditTree.cpp      creating, deleting and moving regions
//   fRetailEditCommands.cpp  the associated lists and the commands that open other windows
//
// The panel shows CurrentRegion(): the region of the selected node, or an empty record (ID 0)
// before the first selection and when no node is selected. Its dirty flag is the window's.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "areas/customers/RetailerRules.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ImageList.h"
#include "platform/forms/Form.h"
#include "ui/RegionEditorWindow.h"
#include "ui/fRetailFind.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class clsCustomerAddress;
class clsPermission;
class clsRetailerRegion;
namespace controls { class CoolBar; class Grid; class Node; class Toolbar; class TreeView; class ZEVComboBox; }

class fRetailEdit : public ui::RegionEditorOf<clsRetailerRegion>, public IRetailFind {
    Q_OBJECT
public:
    fRetailEdit();
    ~fRetailEdit() override;

    // The windows of other areas that the editor's commands open. The area that builds one
    // sets its entry once at start-up (app/Areas.cpp); a command whose window is not set stays
    // disabled and says in its tool tip that the area is not available yet.
    struct LinkedWindows {
        // Edit > Payments: the region's payments, modal.
        std::function<void(const std::shared_ptr<clsRetailerRegion>&)> payments;
        // Tools > Calculate Rebate: the retail rebate wizard for a top-level retailer.
        std::function<void(const std::shared_ptr<clsRetailerRegion>&)> rebateWizard;
        // The rebate program editor, modal: the region a new program is given, then the region
        // whose programs it shows and its name (0 and "" for every retailer program).
        std::function<void(int32_t defaultRegionID, int32_t regionID, const std::string& name)> rebatePrograms;
        // The relation editors for the region, modal; true when the user left with OK.
        std::function<bool(const std::shared_ptr<clsRetailerRegion>&)> distributorRelations;
        std::function<bool(const std::shared_ptr<clsRetailerRegion>&)> builderRelations;
        // The address dialog, modal: region type code, region ID, name.
        std::function<void(const std::string&, int32_t, const std::string&)> address;
        // The accrual plans, modeless: region type code, region ID, description.
        std::function<void(const std::string&, int32_t, const std::string&)> accrualPlans;
        // The yearly accrual amounts of a region, modal.
        std::function<void(int32_t)> yearlyAccruals;
    };
    static LinkedWindows& Linked();

    // ---- controls (the cool bar, toolbar and filter button are the window's) ----
    controls::TreeView* tvRetailers;
    controls::ControlArray<controls::TextBox> txtRetailer;   // 0 name, 2 state, 3 store number
    controls::TextBox* txtRegionID;
    controls::ZEVComboBox* cboDivision;
    controls::ZEVComboBox* cboFTM;
    controls::TextBox* txtRSM;
    controls::MultiLineTextBox* txtNote;
    controls::MultiLineTextBox* txtContractTerms;
    controls::ZEVComboBox* cboPayoutType;
    controls::MultiLineTextBox* txtRebateInfo;
    controls::CheckBox* chkInactive;
    controls::CheckBox* chkDirect;
    controls::CheckBox* chkNational;
    controls::ControlArray<controls::CheckBox> chkStore;     // 0 Store, 1 Supporting, 2 Hub, 3 Tenlo
    QPushButton* cmdDistroRetail;
    controls::Grid* grdDistroRetail;
    QPushButton* cmdBuilderRetail;
    controls::Grid* grdBuilderRetail;
    controls::ControlArray<QLabel> lblRetailer;
    controls::ControlArray<QLabel> Label1;

    QMenu* mnuFile;
    QAction* mnuFileNewRetailer;
    QMenu* mnuEdit;
    QAction* mnuEditVolume;
    QAction* mnuEditSep1;
    QAction* mnuEditPayment;
    QAction* mnuEditAccrual;
    QAction* mnuEditSep2;
    QAction* mnuEditRetire;
    QAction* mnuEditSep3;
    QAction* mnuEditSep4;
    QMenu* mnuTools;
    QAction* mnuToolsImport;
    QAction* mnuToolsRebateCalc;
    QMenu* mnuToolTieredRebates;
    QAction* mnuToolTieredRebatesAdd;
    QAction* mnuToolTieredRebatesAssign;
    QAction* mnuToolsAccrualsEdit;
    QMenu* mnuToolsCopy;
    QAction* mnuToolsCopyAccruals;
    QAction* mnuToolsCopyPrograms;
    QMenu* mnuReassignRetailer;   // the tree's right-click menu, never in the menu bar
    QAction* mnuToolsCopyRetailer;
    QAction* mnuToolsPasteRetailer;
    QMenu* mnuHelp;

    // ---- state ----
    const std::shared_ptr<clsRetailerRegion>& CurrentRegion() const { return current_; }
    bool CanEdit() const { return rights_.edit; }
    bool IsDataEntryUser() const { return isDataEntryUser_; }
    int32_t CopiedRegionID() const { return copiedRegionID_; }
    const std::string& CopiedRegionText() const { return copiedRegionText_; }

    // ---- the window (fRetailEdit.cpp) ----
    // Selects the node and loads its region as a click would, prompt included (the Find window).
    void SelectRetailer(controls::Node* node) override { findHit(node); }
    void PopulateTree() override;

    void tbar_ButtonClick(const std::string& key);

    // ---- the panel (fRetailEditPanel.cpp) ----
    // Fills the panel from CurrentRegion; the node (nullptr for none) tells whether it has children.
    void PopulateFormRetailRegion(controls::Node* node);
    void SetManagerLabel();
    void LoadRetailRegionData();
    bool SaveRecord() override;

    // ---- the tree operations (fRetailEditTree.cpp) ----
    void CreateNewRecord();
    void CreateNewRetailer();
    void DeleteRecord() override;
    void mnuFileNewRetailer_Click();
    void tvRetailers_MouseDown(int button);
    void mnuToolsCopyRetailer_Click();
    void mnuToolsPasteRetailer_Click();

    // ---- the lists and commands (fRetailEditCommands.cpp) ----
    // The selected node's region, and its top-level retailer; 0 when no node is selected.
    int32_t GetRetailerRegionID() const;
    int32_t GetRetailerRegionRootID() const;
    void LoadAssociatedDistributors();
    void LoadAssociatedBuilders();
    void ShowAddress(const std::string& regionTypeCode, int32_t regionID, const std::string& regionName);
    // The region's address row ("R") in CurrentAddress, or a new unsaved one; returns its AddressID.
    int32_t EnsureCustomerAddress(int32_t regionID);
    void ShowRebateProgram(bool assign);
    void EditProductCoefficients();

    void cmdDistroRetail_Click();
    void cmdBuilderRetail_Click();
    void mnuEditPayment_Click();
    void mnuEditRetire_Click();
    void mnuToolsRebateCalc_Click();
    void mnuToolTieredRebatesAdd_Click();
    void mnuToolTieredRebatesAssign_Click();
    void mnuToolsAccrualsEdit_Click();
    void mnuToolsCopyAccruals_Click();
    void mnuToolsCopyPrograms_Click();
    void mnuEditVolume_Click();
    void mnuEditAccrual_Click();
    void mnuToolsImport_Click();

private:
    // fRetailEdit.cpp
    void buildLayout();
    void buildMenus();
    void buildToolbar();
    void connectEvents();
    void SetFormEditable(bool editable);
    void loadRights() override;
    void applyPermissions();
    void loadListsBeforeTree() override;
    void loadLists() override;
    // The rights again, for what the panel now shows and whether a region is copied.
    void updateRights();
    int32_t shownID() const override;
    clsRecord* shownRecord() const override;
    // The question is asked of those who may edit; others keep their edits unasked.
    ui::PendingChange pendingChange() const override;
    std::shared_ptr<clsRetailerRegion> storedRecord(int32_t regionID) const override;
    std::shared_ptr<clsRetailerRegion> blankRecord() const override;
    void fillPanel(controls::Node* node) override { PopulateFormRetailRegion(node); }
    void openFind() override;
    // After the filter changed: the first retailer as its node's click shows it (its own top
    // level), or an empty panel.
    void showFirstAfterFilter() override;
    // After the tree is read again with no node: an empty panel.
    void treeEmptied() override { clearPanel(); }
    // An empty record (ID 0) in the panel.
    void clearPanel();

    // fRetailEditPanel.cpp
    void connectPanelEvents();
    // Each text box of the panel takes no more than its RetailerRegion column holds.
    void limitPanelTexts() override;
    void cboFTM_Click();
    void chkDirect_Click();
    void chkNational_Click();
    void chkStore_Click();
    void enableNewCommands();

    // fRetailEditTree.cpp
    // Inserts the new region, adds its node under `parent` (a top-level node for nullptr) and
    // shows it, so the user can name it at once.
    void insertRegion(const std::shared_ptr<clsRetailerRegion>& region, controls::Node* parent);
    // "Please select a Retailer first." (with the command's title and style) unless `chosen`;
    // returns `chosen`.
    bool retailerChosen(bool chosen, const std::string& title, int style);
    bool requireSelectedNode(const std::string& title, int style);

    // fRetailEditCommands.cpp
    // The region the command acts on (customers::RegionFor), 0 for none.
    int32_t regionFor(customers::RetailCommand command) const;
    // The relation editors wait for the region's changes to be saved; true when there are none.
    bool savedForRelations();

    // The signed-in user as the window loaded, and what he may do with what the window shows
    // (customers::RetailEditRightsFor); every handler that writes asks rights_.
    std::shared_ptr<clsPermission> user_;
    customers::RetailEditRights rights_;
    bool isDataEntryUser_ = false;
    std::shared_ptr<clsCustomerAddress> currentAddress_;
    int32_t copiedRegionID_ = 0;
    std::string copiedRegionText_;
    // The entries the manager and payout lists hold for a stored value they lack, or -1.
    int ftmExtraEntry_ = -1;
    int payoutExtraEntry_ = -1;
    // The sizes of the note, contract terms and rebate text columns (0: no limit), which the
    // multi-line boxes keep to as they are typed into.
    int noteMax_ = 0, contractTermsMax_ = 0, rebateInfoMax_ = 0;
};
