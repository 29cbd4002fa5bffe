// The review window's commands: the distributor, inserting and deleting lines, the ship-to of a
// line, the maintenance windows, the import and the processing.
#include <QAction>
#include <algorithm>
#include <utility>
#include <vector>

#include "areas/feeds/kpx/IShipToAdd.h"
#include "areas/feeds/kpx/clsKPXSalesImport.h"
#include "areas/feeds/kpx/fKPXSalesEntry.h"
#include "areas/feeds/kpx/fKPXProduct.h"
#include "areas/feeds/kpx/fKPXSalesAddNew.h"
#include "areas/feeds/kpx/fKPXSalesExceptions.h"
#include "areas/feeds/kpx/fKPXShipTo.h"
#include "areas/feeds/kpx/fKPXShipToAdd.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsKPXSales.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/fMain.h"
#include "ui/GridGeneric.h"
#include "ui/ScopedState.h"
#include "ui/StatusBarCtrl.h"
#include "ui/clsProgBarMgr.h"
#include "ui/fChooseDistro.h"

std::function<void(clsKPXSalesImport&)>& fKPXSalesEntry::ImportHook() {
    static std::function<void(clsKPXSalesImport&)> hook;
    return hook;
}

// ---- the distributor ----

void fKPXSalesEntry::mnuEditSelectKPX_Click() {
    try { DisplaySelectKPXDistro(); } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuEditSelectKPX_Click]"); }
}

void fKPXSalesEntry::DisplaySelectKPXDistro() {
    try {
        if (!rights_.manage) return;
        auto& dialog = forms::Default<fChooseDistro>();
        dialog.setAllowNone(false);
        dialog.LoadData(gAppSetting().KPXDistroID());
        dialog.ShowModal();
        if (dialog.FormCancel()) return;
        gAppSetting().setKPXDistroID(dialog.DistributorRegionID());
        // The processing books the feed's sales to the distributor its row names.
        if (dialog.DistributorRegionID() > 0) gDB().SetFeedDistributorID(code_, dialog.DistributorRegionID());
    } catch (...) { basic::Reraise("[fKPXSalesEntry_DisplaySelectKPXDistro]"); }
}

void fKPXSalesEntry::mnuEditRefreshGrid_Click() {
    try { PopulateGrid(); } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuEditRefreshGrid_Click]"); }
}

// ---- inserting and deleting ----

void fKPXSalesEntry::cmdInsert_Click() {
    try {
        if (!rights_.change) return;
        auto* dialog = new fKPXSalesAddNew();
        dialog->Load();
        dialog->ShowModal();
        dialog->Unload();
        PopulateGrid();
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_cmdInsert_Click]"); }
}

void fKPXSalesEntry::cmdDelete_Click() {
    try { deleteLines(); } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_cmdDelete_Click]"); }
}

void fKPXSalesEntry::deleteLines() {
    if (!rights_.change) return;
    if (grdSales->SelectedRows() > 1) {
        if (forms::MsgBox("Delete multiple Sales records?", forms::vbYesNo, "Confirm Multi-Delete", this) != forms::vbYes)
            return;
        MultiDeleteSales();
        PopulateGrid();
        grdSales->setRow(1);
        grdSales->setCol(1);
        return;
    }
    if (grdSales->Rows() <= grdSales->FixedRows()) return;
    if (!GridGeneric::GridConfirmDelete(*grdSales, "")) return;
    const long row = grdSales->Row();
    gDB().DeleteKPXSales(lineIDOfRow(row));
    PopulateGrid();
    if (row > 0) {
        grdSales->setRow(row < grdSales->Rows() ? row : row - 1);
        grdSales->setCol(1);
    }
}

void fKPXSalesEntry::MultiDeleteSales() {
    try {
        // Every selected line goes, or none does.
        UnitOfWork unit;
        for (long index = 0; grdSales->SelectedRow(index) >= 0; ++index)
            gDB().DeleteKPXSales(lineIDOfRow(grdSales->SelectedRow(index)));
        unit.Commit();
    } catch (...) { basic::Reraise("[fKPXSalesEntry_MultiDeleteSales]"); }
}

// ---- the ship-to of a line ----

long fKPXSalesEntry::singleSelectedRow() {
    const long selected = grdSales->SelectedRows();
    if (selected == 0 || grdSales->Row() < grdSales->FixedRows()) {
        forms::MsgBox("Please select a Sales Record First.", forms::vbOKOnly, "Select Sales Record", this);
        return -1;
    }
    if (selected > 1) {
        forms::MsgBox("Please select only a SINGLE row to create Ship To Records.", forms::vbOKOnly, "Single Row Only", this);
        return -1;
    }
    return grdSales->Row();
}

void fKPXSalesEntry::mnuEditCreateShipTo_Click() {
    try { createShipTo(); } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuEditCreateShipTo]"); }
}

void fKPXSalesEntry::createShipTo() {
    if (!rights_.change) return;
    const long row = singleSelectedRow();
    if (row < 0) return;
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
        lineAwaiting_ = line->KPXSalesID();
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
    lineAwaiting_ = line->KPXSalesID();
    shipToAdd_->Populate(*line);
    shipToAdd_->Show(1);
}

void fKPXSalesEntry::mnuEditMatch_Click() {
    try { match(); } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuEditMatch_Click]"); }
}

void fKPXSalesEntry::match() {
    if (!rights_.change) return;
    const long row = singleSelectedRow();
    if (row < 0) return;
    MatchAssociatedShipTos(lineIDOfRow(row));
    PopulateGrid();
}

// ---- the maintenance windows ----

void fKPXSalesEntry::mnuToolsProducts_Click() {
    try {
        auto& products = forms::Default<fKPXProduct>();
        products.setDataSourceCode(code_);
        products.Show();
        products.raise();
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuToolsProducts_Click]"); }
}

void fKPXSalesEntry::mnuToolsShipTo_Click() {
    try {
        forms::Default<fKPXShipTo>().Show();
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuToolsShipTo_Click]"); }
}

// ---- the import ----

void fKPXSalesEntry::mnuToolsImport_Click() {
    try {
        if (!rights_.manage) return;
        if (grdSales->Rows() > grdSales->FixedRows()) {
            forms::MsgBox("You must complete the current batch of KPX Sales before importing new data.", forms::vbOKOnly,
                          "One Batch At A Time", this);
            return;
        }
        clsProgBarMgr progress;
        StatusBarCtrl::MoveProgressBarIntoPanel(*pbar, *sbar, 1);
        progress.setProgBar(pbar);
        progress.setStepValue(1);
        progress.Increment();
        auto importer = std::make_shared<clsKPXSalesImport>();
        if (ImportHook()) ImportHook()(*importer);
        {
            ui::BusyPointer busy(*this);
            importer->Import(this, &progress);
        }
        progress.Complete();
        const std::string note = feeds::XlsResultNote(importer->SavedPath(), importer->SavedBesideXls());
        if (importer->HasExceptions()) {
            forms::MsgBox("Some records could not be processed." + (note.empty() ? "" : "\r\n" + note),
                          forms::vbInformation, "Display Exceptions", this);
            auto* exceptions = new fKPXSalesExceptions();
            exceptions->setKPXSalesImport(importer);
            exceptions->ShowModal();
            exceptions->Unload();
        } else {
            forms::MsgBox("Done." + (note.empty() ? "" : "\r\n" + note), forms::vbInformation, "Import Sales", this);
        }
        pbar->setVisible(false);
        pbar->setValue(pbar->Min());
        sbar->panel(1)->Dock(nullptr);
        PopulateGrid();
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuToolsImport_Click]"); }
}

// ---- the processing ----

void fKPXSalesEntry::mnuToolsProcess_Click() {
    if (!rights_.manage) return;
    ui::BusyPointer busy(*this);
    try {
        gDB().UpdateKPXSalesData();
    } catch (const basic::Error& e) {
        forms::MsgBox("An error occurred while updating Sales Data, so changes were rolled back: \r\n" + e.description() +
                          "\r\n" + FrameWork::ErrorNumberText(e.number()) + " - " + e.source(),
                      forms::vbInformation, "Error", this);
        return;
    } catch (...) {
        FrameWork::ReportFatalError("[fKPXSalesEntry_mnuToolsProcess_Click]");
        return;
    }
    try {
        PopulateGrid();
        // Every feed whose lines stay for want of a distributor is named, the window's own or
        // not: both feeds' lines are processed at once.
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
        forms::MsgBox(message.empty() ? "Done." : message, forms::vbInformation, "Updated", this);
    } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuToolsProcess_Click]"); }
}

// ---- closing ----

void fKPXSalesEntry::mnuFileClose_Click() {
    try { Unload(); } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuFileClose_Click]"); }
}

void fKPXSalesEntry::mnuFileExit_Click() {
    try { FrameWork::UnloadAllForms(); } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuFileExit_Click]"); }
}

void fKPXSalesEntry::mnuHelpAbout_Click() {
    try { forms::Default<frmAbout>().ShowModal(); } catch (...) { FrameWork::ReportFatalError("[fKPXSalesEntry_mnuHelpAbout_Click]"); }
}
