#pragma once
// "KPX Sales Entry": the pending lines of the KPX and Rovell feeds in one grid (the shared
// review window, feeds::SalesEntryForm), with what the KPX feed adds: the feed code of the
// lines shown and its caption, the Rovell layout, the KPX and Rovell add-ship-to dialogs, the
// KPX sales import and its exceptions window. Once per run (forms::Default<fKPXSalesEntry>()),
// modeless, opened by the main panel's KPX and Rovell buttons, which then set DataSourceCode.
//
//   fKPXSalesEntry.cpp          the feed's texts, code and caption, grid layout and edits
//   fKPXSalesEntryCommands.cpp  the feed's commands
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "areas/feeds/SalesEntryForm.h"
#include "areas/feeds/kpx/IKPXShipToSink.h"

class IShipToAdd;
class clsKPXSalesImport;

class fKPXSalesEntry : public feeds::SalesEntryForm, public IKPXShipToSink {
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

    QAction* mnuEditSelectKPX;   // "Select KPX Distributor"

    // ---- the feed ----
    const std::string& DataSourceCode() const { return code_; }
    void setDataSourceCode(const std::string& code);
    const std::shared_ptr<IShipToAdd>& ShipToAddController() const { return shipToAdd_; }

    // The ship-to just stored for the line awaiting one: the line and its look-alikes get it.
    void AddNewKPXShipTo(const std::shared_ptr<clsKPXShipTo>& shipTo, const std::string& retailerRegionDesc) override;

    void mnuEditSelectKPX_Click() { mnuEditSelectDistro_Click(); }

    // Called with each sales importer before it runs, so a test can steer it.
    static std::function<void(clsKPXSalesImport&)>& ImportHook();

protected:
    void Form_Load() override;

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
    void afterPopulate() override;
    void afterRefresh() override;
    void validateEdit(long row, long col, bool& cancel) override;

private:
    std::string code_ = "KPX";
    std::shared_ptr<IShipToAdd> shipToAdd_;
    bool rovellCaption_ = false;
};
