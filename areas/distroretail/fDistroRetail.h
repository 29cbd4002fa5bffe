#pragma once
// "Distro - Retail Data": the tree of retailers, the distributors that serve each and the
// regions related to each distributor on the left; the contract terms and notes of the chosen
// relation with its sales amounts (edited in place, added through New Sales, deleted) on the
// right; the sales worksheet export and import in the Tools menu. Once per run
// (forms::Default<fDistroRetail>()), opened by the main panel's Distributor-Retailer Records
// button; File > Close only hides it.
//
//   fDistroRetail.cpp          the window: layout, rights, the tree, the panel, the save
//                              prompt, the sales grid, resizing and closing
//   fDistroRetailCommands.cpp  the commands that start work outside the window: payments,
//                              the worksheet export and import, the rebate wizard, relations
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "areas/distroretail/DistroRetailRules.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ImageList.h"
#include "platform/forms/Form.h"
#include "ui/SaveCheckingOthers.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class clsDistributorRegion;
class clsDistributorRetailerRegion;
class clsRetailerRegion;
class clsDistroRetailImport;
namespace controls { class CoolBar; class Grid; class Node; class Toolbar; class TreeView; }

class fDistroRetail : public forms::Form {
    Q_OBJECT
public:
    fDistroRetail();
    ~fDistroRetail() override;

    // The windows of other areas its commands open, set by those areas at start-up
    // (app/Areas.cpp). A command whose window is not set stays disabled and says the area is
    // not available yet.
    struct LinkedWindows {
        // Edit > Payments: the region's payments, modal.
        std::function<void(const std::shared_ptr<clsRetailerRegion>&)> payments;
        // Tools > Calculate Rebate: the retail rebate wizard, modal.
        std::function<void(const std::shared_ptr<clsRetailerRegion>&)> rebateWizard;
        // The toolbar's "Relation", modal; true when the user saved the relations.
        std::function<bool(const std::shared_ptr<clsDistributorRegion>&)> distributorRelations;
        std::function<bool(const std::shared_ptr<clsRetailerRegion>&)> retailerRelations;
    };
    static LinkedWindows& Linked();

    // ---- controls ----
    controls::CoolBar* cbMain;
    controls::Toolbar* tbar;
    controls::ImageList imlToolbarIcons;
    controls::TreeView* tvDistroRetail;
    controls::ControlArray<QLabel> lblRetailer;   // 0 Distributor, 1 Retailer, 2 Contract Terms, 5 Notes
    controls::TextBox* txtDistName;
    controls::TextBox* txtRetailName;
    controls::MultiLineTextBox* txtContractTerms;
    controls::MultiLineTextBox* txtNotes;
    QTabWidget* tabData;
    controls::Grid* grdSales;
    QPushButton* cmdSalesInsert;
    QPushButton* cmdSalesDelete;

    QMenu* mnuFile;
    QAction* mnuFileClose;
    QAction* mnuFileExit;
    QMenu* mnuEdit;
    QAction* mnuEditPayments;
    QAction* mnuEditRefreshTree;
    QMenu* mnuTools;
    QAction* mnuToolsImport;
    QAction* mnuToolsExport;
    QAction* mnuToolsRebate;
    QMenu* mnuHelp;
    QAction* mnuHelpAbout;

    // ---- state ----
    const std::shared_ptr<clsDistributorRetailerRegion>& CurrentRelation() const { return currentRelation_; }
    const distroretail::DistroRetailRights& Rights() const { return rights_; }

    // ---- the window (fDistroRetail.cpp) ----
    void PopulateTree();
    // Asks whether to save a changed relation; true when the user cancelled, or when the save
    // did not go through.
    bool ConfirmChange();
    // Stores the relation's terms and notes. When another user changed the relation since it
    // was shown, asks what to do (ui::SaveCheckingOthers); false when it was not stored.
    bool SaveRecord();

    void tvDistroRetail_NodeClick(controls::Node* node);
    void tvDistroRetail_Expand(controls::Node* node);
    void cmdSalesInsert_Click();
    void cmdSalesDelete_Click();
    void tbar_ButtonClick(const std::string& key);
    void mnuEditRefreshTree_Click();
    void mnuFileClose_Click();
    void mnuFileExit_Click();
    void mnuHelpAbout_Click();

    // ---- the commands (fDistroRetailCommands.cpp) ----
    void mnuEditPayments_Click();
    void mnuToolsExport_Click();
    void mnuToolsImport_Click();
    void mnuToolsRebate_Click();
    // The retailer region a command acts on for the node: the retailer of a root or of a
    // distributor node, the region below the distributor for a relation node.
    std::shared_ptr<clsRetailerRegion> GetRetailerFromTree(controls::Node* node) const;
    // The top-level retailer of the node's branch.
    std::shared_ptr<clsRetailerRegion> GetTopRetailerFromTree(controls::Node* node) const;
    // Called with each import before it runs, so a test can steer the validation report.
    static std::function<void(clsDistroRetailImport&)>& ImportHook();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_Resize() override;

private:
    void buildLayout();
    void buildMenus();
    void connectEvents();
    void applyRights();
    void SetFormEditable(bool editable);
    void EnableForm(bool enabled);
    void PopulateForm();
    void PopulateSales(int32_t distroRetailID, int32_t retailerRegionID, int32_t distributorRegionID);
    void grdSales_AfterDataRefresh();
    void grdSales_DataError(int number, const std::string& description);
    void LoadObj();
    void textChanged();
    // The node-click handling; `select` false leaves the tree's selection as it is.
    void nodeClick(controls::Node* node);
    controls::Node* relationNode() const;
    void BuildRelation();

    std::shared_ptr<clsDistributorRetailerRegion> currentRelation_;
    ui::PanelTyping typing_;   // what the panel showed of the relation
    distroretail::DistroRetailRights rights_;
    bool loading_ = false;
    std::array<int, 2> textMax_{};   // contract terms, notes: their columns' sizes
    QWidget* client_ = nullptr;
    int loadWidth_ = 0, loadHeight_ = 0;
};
