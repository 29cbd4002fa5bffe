#pragma once
// "Distributor Edit": the distributors and their branches as a two-level tree on the left, the
// details of the chosen distributor on the right with the retailers related to it and the
// builders of the chosen retailer below, a toolbar and four menus. Once per run
// (forms::Default<fDistroEdit>()), opened by the main panel's Distributors button; File > Close
// only hides it.
//
// One class, one source file per concern:
//   fDistroEdit.cpp          the window: layout, what the user may do, the tree (selection with
//                            the unsaved-changes prompt, the filter, refresh, find, close and
//                            exit are ui::RegionEditorWindow's)
//   fDistroEditPanel.cpp     the detail panel: filling it, the dirty mark, the technical manager
//                            on the address row, saving
//   fDistroEditTree.cpp      creating and deleting distributors
//   fDistroEditCommands.cpp  the related lists and the commands that open other windows: product
//                            coefficients, address, relations, the bulk import, About
//
// The panel shows CurrentDistributor(): the distributor of the chosen node, or a blank record
// (ID 0) from loading until a node is chosen and after the last node is deleted. The changed
// flag is that record's own IsDirty.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/Controls.h"
#include "platform/controls/ImageList.h"
#include "platform/forms/Form.h"
#include "ui/ITreeFind.h"
#include "ui/RegionEditorWindow.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class clsCustomerAddress;
class clsDistributorRegion;
class clsPermission;
namespace controls { class CoolBar; class Grid; class Node; class Toolbar; class TreeView; class ZEVComboBox; }

// ---- what the editor decides, apart from its widgets ----

// What the signed-in user may do in the editor.
struct DistroEditRights {
    bool editPanel = false;   // the panel takes typing, choices and clicks
    bool save = false;        // Save, Edit Coefficients, Edit Address and Find; any save of a distributor
    bool manage = false;      // New, Delete, File > New Distributor and Delete Record, the Tools menu
};
// The panel opens for a user who may change data; saving also takes an administrator, a data
// manager or a data-entry user; creating, deleting and importing are not for data entry.
DistroEditRights DistroEditRightsFor(const clsPermission& user);

// What the unsaved-changes prompt does with the record the panel shows: nothing when no stored
// distributor is shown or it is unchanged; the question for those who may save; otherwise the
// user is told, and the changes are dropped.
using PendingChange = ui::PendingChange;
PendingChange PendingChangeFor(int32_t shownID, bool dirty, const DistroEditRights& rights);

// Where the toolbar's New puts a new distributor.
enum class NewDistroPlace {
    TopLevel,        // nothing stored is shown, or no node is chosen: a new top-level distributor
    RefusedBranch,   // the chosen node is a branch: branches get no branches of their own
    AskBranch,       // a branch under the chosen top-level distributor, if the user agrees
};
NewDistroPlace NewDistroPlaceFor(int32_t shownID, bool nodeChosen, bool chosenIsBranch);

class fDistroEdit : public ui::RegionEditorOf<clsDistributorRegion>, public ITreeFind {
    Q_OBJECT
public:
    fDistroEdit();
    ~fDistroEdit() override;

    // The windows of other areas that the editor's commands open. The area that builds one sets
    // its entry at start-up (app/Areas.cpp); a command whose window is not set stays disabled
    // and its tool tip says that the area is not available yet.
    struct LinkedWindows {
        // Toolbar Edit Address: the address dialog, modal: region type code, region ID, name.
        std::function<void(const std::string&, int32_t, const std::string&)> address;
        // The hidden Edit Relationships: the retailers of a top-level distributor, modal; true
        // when the user left with OK.
        std::function<bool(const std::shared_ptr<clsDistributorRegion>&)> retailerRelations;
    };
    static LinkedWindows& Linked();

    // ---- controls (the cool bar, toolbar and filter button are the window's) ----
    controls::TreeView* tvDistro;
    controls::TextBox* txtName;
    controls::TextBox* txtRegionID;
    controls::TextBox* txtState;
    controls::TextBox* txtLocation;
    controls::TextBox* txtCustomerRegion;
    controls::ZEVComboBox* cboRegionMarket;
    controls::ZEVComboBox* cboFTM;
    controls::TextBox* txtRSM;
    controls::MultiLineTextBox* txtNote;
    controls::TextBox* txtZTNCustID;
    controls::TextBox* txtZTNAddressSeq;
    controls::CheckBox* chkDirect;
    controls::CheckBox* chkInactive;
    controls::Grid* grdDistroRetail;
    controls::Grid* grdBuilderRetail;
    QPushButton* cmdDistroRetail;
    QLabel* lblName;
    QLabel* lblState;
    QLabel* lblLocation;
    QLabel* lblCustomerRegion;
    QLabel* lblRegionMarket;
    QLabel* lblFTM;
    QLabel* lblRSM;
    QLabel* lblNote;
    QLabel* lblZTNCustID;
    QLabel* lblZTNAddressSeq;
    QLabel* lblDistroRetail;
    QLabel* lblBuilderRetail;

    QMenu* mnuFile;
    QAction* mnuFileNew;
    QMenu* mnuEdit;
    QMenu* mnuTools;
    QAction* mnuToolsImport;
    QMenu* mnuHelp;

    // ---- state ----
    const std::shared_ptr<clsDistributorRegion>& CurrentDistributor() const { return current_; }
    const DistroEditRights& Rights() const { return rights_; }
    int32_t MarketID() const { return marketID_; }

    // ---- the window (fDistroEdit.cpp) ----
    // Selects the node and shows its distributor as a click would, prompt included (Find).
    void SelectItem(controls::Node* node) override { findHit(node); }
    void PopulateTree() override;
    // The top-level distributor above the chosen node (the node's own when it is one); 0 when
    // no node is chosen.
    int32_t GetDistributorRootID() const;

    void tbar_ButtonClick(const std::string& key);

    // ---- the panel (fDistroEditPanel.cpp) ----
    void PopulateFormRetail();
    void LoadDistro();
    bool SaveRecord() override;
    // The distributor's address row ("D") held for one operation, or a new unsaved one;
    // returns its AddressID.
    int32_t EnsureCustomerAddress(int32_t regionID);

    // ---- creating and deleting (fDistroEditTree.cpp) ----
    void CreateNewDistro();
    void CreateNewDistroRoot();
    void DeleteRecord() override;
    void mnuFileNew_Click();

    // ---- the lists and commands (fDistroEditCommands.cpp) ----
    void LoadAssociatedRetailers();
    void LoadAssociatedBuilders();
    void EditProductCoefficients();
    void ShowAddress(const std::string& regionTypeCode, int32_t regionID, const std::string& name);
    void cmdDistroRetail_Click();
    void mnuToolsImport_Click();

private:
    // fDistroEdit.cpp
    void buildLayout();
    void buildToolbar();
    void buildMenus();
    void connectEvents();
    void SetFormEditable(bool editable);
    void loadRights() override;
    void applyRights();
    void loadLists() override;
    int32_t shownID() const override;
    clsRecord* shownRecord() const override;
    ui::PendingChange pendingChange() const override;
    std::shared_ptr<clsDistributorRegion> storedRecord(int32_t id) const override;
    std::shared_ptr<clsDistributorRegion> blankRecord() const override;
    void fillPanel(controls::Node*) override { PopulateFormRetail(); }
    void openFind() override;

    // fDistroEditPanel.cpp
    void connectPanelEvents();
    // Each text box of the panel takes no more than its DistributorRegion column holds.
    void limitPanelTexts() override;
    void txtCustomerRegion_Change();
    void cboFTM_Click();

    // fDistroEditTree.cpp
    // Stores the new distributor at once, adds its node (under `parent`, or at the top for
    // nullptr) and shows it, so the user can name it.
    void insertDistributor(const std::shared_ptr<clsDistributorRegion>& record, controls::Node* parent);

    std::shared_ptr<clsCustomerAddress> address_;   // held inside one operation only
    // The address row as the panel showed it: the distributor's manager lives there alone, so
    // a save writes it through this record, which tells another user's change of it.
    std::shared_ptr<clsCustomerAddress> shownAddress_;
    DistroEditRights rights_;
    int32_t marketID_ = 0;
    // The entries the manager and market lists hold for a stored value they lack, or -1.
    int ftmExtraEntry_ = -1;
    int marketExtraEntry_ = -1;
    int noteMax_ = 0;   // the note column's size (0: no limit), which the note box keeps to
};
