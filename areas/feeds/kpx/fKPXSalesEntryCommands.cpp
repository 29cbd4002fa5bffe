// The KPX review window's commands: the distributor, the manual line, the ship-to of a line,
// the maintenance windows, the import and the processing.
#include <QAction>
#include <algorithm>
#include <utility>
#include <vector>

#include "areas/feeds/kpx/IShipToAdd.h"
#include "areas/feeds/kpx/clsKPXSalesImport.h"
#include "areas/feeds/kpx/fKPXSalesEntry.h"
#include "areas/feeds/SalesImportFrame.h"
#include "areas/feeds/kpx/fKPXProduct.h"
#include "areas/feeds/kpx/fKPXSalesAddNew.h"
#include "areas/feeds/kpx/fKPXSalesExceptions.h"
#include "areas/feeds/kpx/fKPXShipTo.h"
#include "areas/feeds/kpx/fKPXShipToAdd.h"
#include "areas/feeds/kpx/fKPXShipToChoose.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsKPXSales.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/ScopedState.h"
#include "ui/clsProgBarMgr.h"

std::function<void(clsKPXSalesImport&)>& fKPXSalesEntry::ImportHook() {
    static std::function<void(clsKPXSalesImport&)> hook;
    return hook;
}

// ---- the distributor ----

// The user's KPX setting is the KPX feed's: the Rovell layout offers and sets the Rovell row alone.
int32_t fKPXSalesEntry::storedDistributor() const {
    return code_ == "KPX" ? gAppSetting().KPXDistroID() : gDB().FeedDistributorID(code_);
}

void fKPXSalesEntry::storeDistributor(int32_t distributorRegionID) {
    if (code_ == "KPX") gAppSetting().setKPXDistroID(distributorRegionID);
    // The processing books the feed's sales to the distributor its row names.
    if (distributorRegionID > 0) gDB().SetFeedDistributorID(code_, distributorRegionID);
}

// ---- inserting and deleting ----

void fKPXSalesEntry::insertLine() {
    auto* dialog = new fKPXSalesAddNew();
    dialog->Load();
    dialog->ShowModal();
    dialog->Unload();
}

void fKPXSalesEntry::deleteLine(int32_t lineID) { gDB().DeleteKPXSales(lineID); }

// ---- the ship-to of a line ----

void fKPXSalesEntry::createShipTo(long row) {
    const auto kind = feeds::ShipToAddFor(code_, grdSales->TextMatrix(row, colDataSource));
    auto line = gDB().GetKPXSalesRecord(lineIDOfRow(row));
    auto failed = [this] {
        forms::MsgBox("Error: Couldn't load KPXSales Record.  Aborted.", forms::vbCritical, "Error", this);
    };
    if (kind == feeds::ShipToAddKind::KPXDialog) {
        // A dialog of the review window's own: the maintenance window keeps its modeless one.
        auto* dialog = new fKPXShipToAdd();
        dialog->Load();
        dialog->setCaller(this);
        if (!line) {
            failed();
            dialog->Unload();
            return;
        }
        setLineAwaiting(line->KPXSalesID());
        dialog->Populate(*line);
        dialog->ShowModal();
        if (dialog->isLoaded()) dialog->Unload();
        return;
    }
    shipToAdd_ = kind == feeds::ShipToAddKind::ROVController ? MakeROVShipToAdd() : MakeKPXShipToAdd();
    shipToAdd_->setCaller(this);
    if (!line) {
        failed();
        return;
    }
    setLineAwaiting(line->KPXSalesID());
    shipToAdd_->Populate(*line);
    shipToAdd_->Show(1);
}

void fKPXSalesEntry::chooseShipTo(long row) {
    auto& chooser = forms::Default<fKPXShipToChoose>();
    chooser.LoadData(0);
    chooser.ShowModal();
    if (!chooser.FormCancel()) UpdateSales_ShipTo(lineIDOfRow(row), chooser.KPXShipToID());
}

// ---- the maintenance windows ----

void fKPXSalesEntry::showProducts() {
    auto& products = forms::Default<fKPXProduct>();
    products.setDataSourceCode(code_);
    products.Show();
    products.raise();
}

void fKPXSalesEntry::showShipTos() { forms::Default<fKPXShipTo>().Show(); }

// ---- the import ----

void fKPXSalesEntry::importSales() {
    clsProgBarMgr progress;
    startImportProgress(progress);
    auto importer = std::make_shared<clsKPXSalesImport>();
    if (ImportHook()) ImportHook()(*importer);
    {
        ui::BusyPointer busy(*this);
        importer->Import(this, &progress);
    }
    progress.Complete();
    const std::string note = feeds::XlsResultNote(importer->SavedPath(), importer->SavedBesideXls());
    // A cancelled or refused run said why itself and stored nothing: no closing message follows.
    const auto outcome = importer->Outcome();
    const bool completed = outcome == feeds::SalesImportOutcome::Completed;
    if (outcome == feeds::SalesImportOutcome::Failed) {
        forms::MsgBox(feeds::ImportFailedText(importer->FailureMessage()), forms::vbCritical, "Import Sales", this);
    } else if (completed && importer->HasExceptions()) {
        forms::MsgBox("Some records could not be processed." + (note.empty() ? "" : "\r\n" + note), forms::vbInformation,
                      "Display Exceptions", this);
        auto* exceptions = new fKPXSalesExceptions();
        exceptions->setKPXSalesImport(importer);
        exceptions->ShowModal();
        exceptions->Unload();
    } else if (completed) {
        forms::MsgBox("Done." + (note.empty() ? "" : "\r\n" + note), forms::vbInformation, "Import Sales", this);
    }
    endImportProgress();
    PopulateGrid();
}

// ---- the processing ----

void fKPXSalesEntry::processLines() { gDB().UpdateKPXSalesData(); }

std::string fKPXSalesEntry::processedMessage() {
    // Every feed whose lines stay for want of a distributor is named, the window's own or not:
    // both feeds' lines are processed at once.
    std::vector<std::pair<std::string, int32_t>> left;
    for (long row = grdSales->FixedRows(); row < grdSales->Rows(); ++row) {
        const std::string feed = feeds::NormalFeedCode(grdSales->TextMatrix(row, colDataSource));
        auto at = std::find_if(left.begin(), left.end(), [&](const auto& f) { return f.first == feed; });
        if (at == left.end()) left.emplace_back(feed, 1);
        else ++at->second;
    }
    std::string message;
    for (const auto& [feed, lines] : left) {
        const std::string why = feeds::ProcessedMessage(feed, gDB().FeedDistributorID(feed) > 0, lines);
        if (why != "Done.") message += (message.empty() ? "" : "\r\n") + why;
    }
    return message.empty() ? "Done." : message;
}
