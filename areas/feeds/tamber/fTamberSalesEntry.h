#pragma once
// "Tamber Sales Entry": the pending Tamber sales lines in the shared review window
// (feeds::SalesEntryForm), with the Month End Date the sales import gives every line it stores,
// and the Tamber commands: the import and its outcome, the manual line, a line's ship-to chosen
// or created, the ship-to and product windows, the Tamber distributor and the processing.
// Once per run (forms::Default<fTamberSalesEntry>()), modeless, maximised, opened by the main
// panel's Tamber Import button.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "areas/feeds/SalesEntryForm.h"
#include "areas/feeds/tamber/ITamberShipToSink.h"
#include "areas/feeds/tamber/clsTamberSalesImport.h"

class QLabel;
namespace controls { class TextBox; }

// After Process Sales Data, when Tamber lines stay pending and no Tamber distributor is
// recorded: why, instead of "Done.".
namespace feeds {
std::string TamberProcessedMessage(bool distributorRecorded, int32_t linesLeft);
// What the Import command says after the run (empty: nothing, the import spoke for itself).
// `sourcePath` is the workbook chosen, `savedPath` where the results went.
std::string TamberImportClosingText(TamberImportOutcome outcome, int32_t linesStored, const std::string& sourcePath,
                                    const std::string& savedPath, const std::string& failure);
}  // namespace feeds

class fTamberSalesEntry : public feeds::SalesEntryForm, public ITamberSalesImportCaller, public ITamberShipToSink {
    Q_OBJECT
public:
    fTamberSalesEntry();
    ~fTamberSalesEntry() override;

    // The grid's columns (column 0 is the fixed one).
    enum Column : long {
        colDate = 1, colBranch = 2, colShipToName = 3, colCity = 4, colState = 5, colProductCode = 6,
        colSalesAmt = 7, colTamberSalesID = 8, colTamberShipToID = 9, colShipName = 10, colShipToID = 11,
        colLocation = 12, colRetailerRegionID = 13, colRetailer = 14, colProduct = 15, colImportShipToID = 16
    };

    QLabel* lblActivityDate;
    controls::TextBox* txtActivityDate;   // "Month End Date": the activity date of imported lines
    QAction* mnuEditSelectTamber;         // "Select Tamber Distributor"

    void mnuEditSelectTamber_Click() { mnuEditSelectDistro_Click(); }

    // ---- what the sales import reads of the window ----
    std::string MonthEndDateText() const override;
    forms::Form* DialogOwner() const override;
    int MousePointer() const override;
    void setMousePointer(int pointer) override;

    // The ship-to the add dialog of Create New Ship To just stored: the line awaiting it and its
    // look-alikes get it.
    void AddNewTamberShipTo(const std::shared_ptr<clsTamberShipTo>& shipTo, const std::string& retailerRegionDesc) override;

    // Called with each sales importer before it runs, so a test can steer it.
    static std::function<void(clsTamberSalesImport&)>& ImportHook();

protected:
    std::shared_ptr<ado::Recordset> pendingLines() override;
    basic::Currency pendingTotal() const override;
    void deleteLine(int32_t lineID) override;
    void associateLine(int32_t lineID, int32_t shipToID) override;
    void matchLookAlikes(int32_t lineID) override;
    void processLines() override;
    std::string processedMessage() override;
    int32_t storedDistributor() const override;
    void storeDistributor(int32_t distributorRegionID) override;
    void insertLine() override;
    void createShipTo(long row) override;
    void chooseShipTo(long row) override;
    void showProducts() override;
    void showShipTos() override;
    void importSales() override;
    void afterLoad() override;
};
