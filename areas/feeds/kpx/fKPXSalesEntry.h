#pragma once
// "KPX Sales Entry": the pending lines of the KPX and Rovell feeds in one grid, yellow where the
// store or the product type is missing, with the commands that finish them: choose or create a
// line's ship-to and copy it to the look-alike lines, add and delete lines, import a KPX sales
// workbook and see its exceptions, and "Process Sales Data". Once per run
// (forms::Default<fKPXSalesEntry>()), modeless, opened by the main panel's KPX and Rovell
// buttons, which then set DataSourceCode.
//
//   fKPXSalesEntry.cpp          the window: layout, rights, filling and colouring the grid,
//                               the feed code, grid events and edits
//   fKPXSalesEntryCommands.cpp  the menu commands
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "areas/feeds/kpx/IKPXShipToSink.h"
#include "areas/feeds/kpx/KPXWindowRules.h"
#include "platform/forms/Form.h"

class QAction;
class QMenu;
class QPushButton;
class IShipToAdd;
class clsKPXSalesImport;
namespace ado { class Recordset; }
namespace controls { class Grid; class ProgressBar; class StatusBar; }

class fKPXSalesEntry : public forms::Form, public IKPXShipToSink {
    Q_OBJECT
public:
    fKPXSalesEntry();
    ~fKPXSalesEntry() override;

    // The grid's columns (column 0 is the fixed one).
    enum Column : long {
        colDate = 1, colBranch = 2, colShipToName = 3, colCity = 4, colState = 5, colProductCode = 6,
        colSalesAmt = 7, colKPXSalesID = 8, colKPXShipToID = 9, colShipName = 10, colShipToID = 11,
        colLocation = 12, colRetailerRegionID = 13, colRetailer = 14, colProduct = 15, colImportShipToID = 16,
        colDataSource = 17
    };

    // ---- controls ----
    controls::Grid* grdSales;
    controls::StatusBar* sbar;
    controls::ProgressBar* pbar;
    QPushButton* cmdInsert;     // hidden; Edit > Insert New runs its handler
    QPushButton* cmdDelete;     // hidden; Edit > Delete Record(s) runs its handler
    QMenu* mnuFile;
    QAction* mnuFileClose;
    QAction* mnuFileExit;
    QMenu* mnuEdit;
    QAction* mnuEditSelectKPX;
    QAction* mnuEditRefreshGrid;
    QAction* mnuEditInsert;
    QAction* mnuEditDelete;
    QAction* mnuEditCreateShipTo;
    QAction* mnuEditMatch;
    QMenu* mnuTools;
    QAction* mnuToolsProducts;
    QAction* mnuToolsShipTo;
    QAction* mnuToolsImport;
    QAction* mnuToolsProcess;
    QMenu* mnuHelp;
    QAction* mnuHelpAbout;
    QMenu* mnuGridPopup;
    QAction* mnuGridPopupNewShipTo;
    QAction* mnuGridPopupMatchShipTo;
    QAction* mnuGridPopupDeleteRec;

    // ---- the feed ----
    const std::string& DataSourceCode() const { return code_; }
    void setDataSourceCode(const std::string& code);
    const feeds::FeedWindowRights& Rights() const { return rights_; }
    // The line "Create New Ship To" last opened a dialog for.
    int32_t LineAwaitingShipTo() const { return lineAwaiting_; }
    const std::shared_ptr<IShipToAdd>& ShipToAddController() const { return shipToAdd_; }

    // The ship-to just stored for the line awaiting one: the line and its look-alikes get it.
    void AddNewKPXShipTo(const std::shared_ptr<clsKPXShipTo>& shipTo, const std::string& retailerRegionDesc) override;

    void PopulateGrid();
    // The status bar's text.
    std::string StatusText() const;

    // ---- handlers (fKPXSalesEntry.cpp) ----
    void grdSales_CellButtonClick(long row, long col);
    void grdSales_MouseDown(int button);

    // ---- commands (fKPXSalesEntryCommands.cpp) ----
    void mnuEditSelectKPX_Click();
    void mnuEditRefreshGrid_Click();
    void cmdInsert_Click();
    void cmdDelete_Click();
    void mnuEditCreateShipTo_Click();
    void mnuEditMatch_Click();
    void mnuToolsProducts_Click();
    void mnuToolsShipTo_Click();
    void mnuToolsImport_Click();
    void mnuToolsProcess_Click();
    void mnuFileClose_Click();
    void mnuFileExit_Click();
    void mnuHelpAbout_Click();

    // Called with each sales importer before it runs, so a test can steer it.
    static std::function<void(clsKPXSalesImport&)>& ImportHook();

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void buildLayout();
    void buildMenus();
    void connectEvents();
    void applyRights();
    void grdSales_AfterDataRefresh();
    void grdSales_BeforeEdit(long row, long col, bool& cancel);
    void grdSales_ValidateEdit(long row, long col, bool& cancel);
    void grdSales_DataError(int number, const std::string& description);
    void updateHeader();
    int32_t lineIDOfRow(long row) const;
    // The one selected data row, or a message and -1 ("Single Row Only" names `what`).
    long singleSelectedRow();
    void MultiDeleteSales();
    void UpdateKPXSales_ShipTo(int32_t kpxSalesID, int32_t kpxShipToID);
    void MatchAssociatedShipTos(int32_t kpxSalesID);
    void DisplaySelectKPXDistro();
    void createShipTo();
    void match();
    void deleteLines();

    std::string code_ = "KPX";
    std::shared_ptr<ado::Recordset> lines_;
    int32_t lineAwaiting_ = 0;
    std::shared_ptr<IShipToAdd> shipToAdd_;
    feeds::FeedWindowRights rights_;
    bool rovellCaption_ = false;
};
