#pragma once
// The sales review window both feeds share: the pending lines in one grid, yellow where the
// store, the product type or the date is missing, with the count and total below, and the
// commands that finish them (delete, match a line's ship-to to its look-alikes, create or choose
// a ship-to, add a line by hand, import a workbook, choose the distributor, "Process Sales
// Data", which books the lines that have a date and says how many stay without one).
//
// A feed's window is a named subclass (fKPXSalesEntry, fTamberSalesEntry), so each feed has its
// own instance. The subclass gives its texts and layout in a SalesEntryFeed and its queries,
// dialogs and windows by the virtual members below; this class holds the rules.
//
// Columns 1 to 16 are the same for both feeds: the line's own columns 1 to 7 (1 date ... 7
// amount), its ID (8) and ship-to ID (9), the ship-to's name, number and location (10 to 12),
// the store (13 ID, 14 name), the product type (15) and the imported ship-to number (16).
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "platform/basic/Currency.h"
#include "platform/forms/Form.h"

class QAction;
class QMenu;
class QPushButton;
class QWidget;
class clsProgBarMgr;
namespace ado { class Recordset; }
namespace controls { class Grid; class ProgressBar; class StatusBar; }

namespace feeds {

struct SalesEntryHeading { long col; const char* group; const char* caption; };

// What tells one feed's review window from the other's.
struct SalesEntryFeed {
    const char* formName;             // "fTamberSalesEntry": object name and error tags
    const char* caption;              // "Tamber Sales Entry"
    const char* feedName;             // "Tamber": the one-batch message
    const char* selectDistroName;     // "mnuEditSelectTamber"
    const char* selectDistroCaption;  // "Select Tamber Distributor"
    const char* productsCaption;      // "Tamber Products"
    const char* importCaption;        // "Import Tamber Sales"
    const char* popupCaption;         // "TamberSales"
    std::vector<SalesEntryHeading> headings;   // rows 0 and 1 of the grid
    std::vector<long> hiddenColumns;           // beside 8, 9, 13 and 16
    std::set<long> editableColumns;            // the line's own columns that take typed text
    bool checkProductNumber = false;           // column 6 takes whole numbers only
    int gridTop = 60;                          // twips
    int resizeBottomTwips = 250;               // Form_Resize: what the grid leaves below it
    bool resizeLessMenuBar = true;             // ... and the menu bar's height besides
};

// Why a typed cell of a line's own column is refused ("" when it is not): column 1 must be a
// date, column 7 an amount (`checkProduct`: column 6 a whole number of 32 bits).
std::string LineEditError(long col, const std::string& text, bool checkProduct);

class SalesEntryForm : public forms::Form {
    Q_OBJECT
public:
    explicit SalesEntryForm(SalesEntryFeed feed);
    ~SalesEntryForm() override;

    enum Column : long {
        colDate = 1, colBranch = 2, colShipToName = 3, colCity = 4, colState = 5, colProductCode = 6,
        colSalesAmt = 7, colLineID = 8, colLineShipToID = 9, colShipName = 10, colShipToID = 11,
        colLocation = 12, colRetailerRegionID = 13, colRetailer = 14, colProduct = 15, colImportShipToID = 16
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
    QAction* mnuEditSelectDistro;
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

    const FeedWindowRights& Rights() const { return rights_; }
    // The line "Create New Ship To" last opened a dialog for.
    int32_t LineAwaitingShipTo() const { return lineAwaiting_; }

    void PopulateGrid();
    // The status bar's text.
    std::string StatusText() const;

    // ---- handlers ----
    void grdSales_CellButtonClick(long row, long col);
    void grdSales_MouseDown(int button);
    void mnuEditSelectDistro_Click();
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

protected:
    void Form_Load() override;
    void Form_Resize() override;

    // ---- what the feed gives ----
    virtual std::shared_ptr<ado::Recordset> pendingLines() = 0;
    virtual basic::Currency pendingTotal() const = 0;
    virtual void deleteLine(int32_t lineID) = 0;
    virtual void associateLine(int32_t lineID, int32_t shipToID) = 0;
    virtual void matchLookAlikes(int32_t lineID) = 0;
    virtual void processLines() = 0;
    // After the processing and the refill: "Done." or why lines stay (the shared class adds the
    // lines left without a date).
    virtual std::string processedMessage() = 0;
    virtual int32_t storedDistributor() const = 0;
    virtual void storeDistributor(int32_t distributorRegionID) = 0;
    virtual void insertLine() = 0;
    // Create New Ship To for the one selected row.
    virtual void createShipTo(long row) = 0;
    // The Retailer cell button: the ship-to chooser for the row's line.
    virtual void chooseShipTo(long row) = 0;
    virtual void showProducts() = 0;
    virtual void showShipTos() = 0;
    // The import itself, once the rights and the one-batch rule let it run.
    virtual void importSales() = 0;
    // Called once the form loaded, the grid refilled, the columns laid out.
    virtual void afterLoad() {}
    virtual void afterPopulate() {}
    virtual void afterRefresh() {}
    virtual void validateEdit(long, long, bool&) {}

    // ---- for the feed's commands ----
    QWidget* client() const { return client_; }
    std::string tag(const char* procedure) const;
    int32_t lineIDOfRow(long row) const;
    // The listed lines without an activity date (IsUndatedLine).
    int32_t undatedLines() const;
    // The one selected data row, or a message and -1.
    long singleSelectedRow();
    void UpdateSales_ShipTo(int32_t lineID, int32_t shipToID);
    void MatchAssociatedShipTos(int32_t lineID);
    void setLineAwaiting(int32_t lineID) { lineAwaiting_ = lineID; }
    // The progress bar over status panel 1 for an import, and back.
    void startImportProgress(clsProgBarMgr& progress);
    void endImportProgress();

    SalesEntryFeed feed_;
    FeedWindowRights rights_;
    std::shared_ptr<ado::Recordset> lines_;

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
    void MultiDeleteSales();
    void DisplaySelectDistro();
    void match();
    void deleteLines();

    QWidget* client_ = nullptr;
    int32_t lineAwaiting_ = 0;
};

}  // namespace feeds
