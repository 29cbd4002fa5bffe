#pragma once
// The ship-to maintenance window of a feed ("KPX ShipTo Entry", "Tamber ShipTo Entry"): the
// feed's live ship-tos with the store each is assigned to. The store is assigned or cleared
// through the retailer chooser (the button of "Assigned Store", which takes no typed text),
// ship-tos are added through a modeless add dialog of the window's own and deleted one or
// several at a time, and the feed's ship-to list workbook is imported, its exceptions shown for
// correction. Once per run, modeless; File > Close only hides it, its title-bar close unloads it.
// Each feed has its own window (fKPXShipTo, fTamberShipTo): it gives its queries in a
// ShipToFormFeed and runs its own add dialog and import.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "areas/feeds/kpx/KPXWindowRules.h"
#include "platform/forms/Form.h"

class QAction;
class QMenu;
class QPushButton;
class clsFeedShipTo;
class clsProgBarMgr;
namespace ado { class Recordset; }
namespace controls { class Grid; class ProgressBar; class StatusBar; }

namespace feeds {

struct ShipToFormFeed {
    const char* name;       // the window's name, which its error tags begin with
    const char* caption;
    const char* keyField;   // the ship-to's ID field: "KPXShipToID"
    // The live ship-tos of the feed code with RetailerRegionDesc, by name, state and location.
    std::function<std::shared_ptr<ado::Recordset>(std::string& code)> read;
    // Maps a ship-to to a store (0 or less: to none).
    std::function<void(int32_t shipToKey, int32_t retailerRegionID)> associate;
    std::function<void(int32_t shipToKey)> remove;
};

// What an import run leaves for the window's closing message.
struct ShipToImportRun {
    bool hasExceptions = false;
    std::string savedPath;
    bool savedBesideXls = false;
    std::function<void()> showExceptions;   // the exceptions window, modal, given the import
};

// Runs a feed's ship-to list import (`hook` first, when set) with `owner` for its dialogs.
template <class Import>
ShipToImportRun RunShipToImport(forms::Form* owner, clsProgBarMgr& progress,
                                const std::function<void(Import&)>& hook,
                                std::function<void(std::shared_ptr<Import>)> showExceptions) {
    auto importer = std::make_shared<Import>();
    if (hook) hook(*importer);
    importer->Import(owner, &progress);
    return {importer->HasExceptions(), importer->SavedPath(), importer->SavedBesideXls(),
            [importer, showExceptions] { showExceptions(importer); }};
}

// The window's one add dialog: a second use while it is open brings the same dialog forward
// with what was typed; once OK or Cancel unloaded it, a new one starts empty.
template <class Dialog, class Sink>
Dialog& ShowOwnAddDialog(QPointer<Dialog>& dialog, Sink* caller) {
    if (!dialog || !dialog->isLoaded()) {
        // An unloaded window is never loaded again.
        if (dialog) dialog->deleteLater();
        dialog = new Dialog();
        dialog->Load();
    }
    dialog->setCaller(caller);
    dialog->Show(false);
    dialog->raise();
    dialog->activateWindow();
    return *dialog;
}

class ShipToForm : public forms::Form {
    Q_OBJECT
public:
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

    void grdShipTo_CellButtonClick(long row, long col);
    void cmdInsert_Click();
    void cmdDelete_Click();
    void mnuToolsImport_Click();

protected:
    explicit ShipToForm(ShipToFormFeed feed);

    void Form_Load() override;
    void Form_Resize() override;

    // On load, before the first fill: the window may pick its feed code and caption.
    virtual void loadFeed() {}
    // Insert New: the window's add dialog, modeless, with this window as its caller.
    virtual void openAddDialog() = 0;
    // The import, between the progress bar's start and its end.
    virtual ShipToImportRun importList(clsProgBarMgr& progress) = 0;

    // A ship-to just stored by the add dialog: appended as the last row.
    void appendShipTo(const clsFeedShipTo& shipTo, int32_t shipToKey, const std::string& retailerRegionDesc);
    std::string tag(const char* procedure) const;

    std::string code_;
    FeedWindowRights rights_;

private:
    void PopulateGrid();
    void AddElement(const std::string& retailerName, const std::string& shipToID, const std::string& branch,
                    const std::string& storeNo, const std::string& location, const std::string& state,
                    const std::string& storeDesc, const std::string& retailerRegionID, int32_t shipToKey);
    void MultiDeleteShipTo();

    ShipToFormFeed feed_;
};

}  // namespace feeds
