#pragma once
// "KPX ShipTo Entry" ("Rovell ShipTo Entry" for the Rovell feed): the live ship-tos of the
// review window's feed with the store each is assigned to. The store is assigned or cleared
// through the retailer chooser (the button of "Assigned Store"), ship-tos are added through a
// modeless add dialog of its own and deleted one or several at a time, and the ship-to list
// workbook is imported, its exceptions shown for correction. Once per run, modeless; File >
// Close only hides it.
#include <QPointer>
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
class clsKPXShipToImport;
class fKPXShipToAdd;
namespace controls { class Grid; class ProgressBar; class StatusBar; }

class fKPXShipTo : public forms::Form, public IKPXShipToSink {
    Q_OBJECT
public:
    fKPXShipTo();
    ~fKPXShipTo() override;

    enum Column : long { colStore = 7, colStoreID = 8 };

    controls::Grid* grdShipTo;
    QPushButton* cmdInsert;    // hidden; Edit > Insert New runs its handler
    QPushButton* cmdDelete;    // hidden; Edit > Delete Record(s) runs its handler
    controls::ProgressBar* pbar;
    controls::StatusBar* sbar;
    QMenu* mnuFile;
    QAction* mnuFileClose;
    QAction* mnuFileExit;
    QMenu* mnuEdit;
    QAction* mnuEditInsert;
    QAction* mnuEditDelete;
    QMenu* mnuTools;
    QAction* mnuToolsImport;
    QMenu* mnuHelp;
    QAction* mnuHelpAbout;

    const std::string& FeedCode() const { return code_; }
    // The add dialog this window keeps (nullptr until the first Insert New).
    fKPXShipToAdd* AddDialog() const { return addDialog_.data(); }

    // A ship-to just stored by the add dialog: appended as the last row.
    void AddNewKPXShipTo(const std::shared_ptr<clsKPXShipTo>& shipTo, const std::string& retailerRegionDesc) override;

    void grdShipTo_CellButtonClick(long row, long col);
    void cmdInsert_Click();
    void cmdDelete_Click();
    void mnuToolsImport_Click();

    // Called with each ship-to importer before it runs, so a test can steer it.
    static std::function<void(clsKPXShipToImport&)>& ImportHook();

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void PopulateGrid();
    void AddElement(const std::string& retailerName, const std::string& shipToID, const std::string& branch,
                    const std::string& storeNo, const std::string& location, const std::string& state,
                    const std::string& storeDesc, const std::string& retailerRegionID, int32_t kpxShipToID);
    void MultiDeleteShipTo();

    std::string code_ = "KPX";
    feeds::FeedWindowRights rights_;
    QPointer<fKPXShipToAdd> addDialog_;
};
