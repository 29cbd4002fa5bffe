// The Tamber review window: its texts and layout, the Month End Date, the import and its
// outcome, the distributor and the processing.
#include "areas/feeds/tamber/fTamberSalesEntry.h"

#include <QAction>
#include <QLabel>

#include "areas/feeds/SalesImportFrame.h"
#include "areas/feeds/tamber/fTamberSalesAddNew.h"
#include "common/FrameWork.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsTamberBatch.h"
#include "platform/basic/Date.h"
#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "areas/feeds/SalesImportFrame.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/WindowLayout.h"
#include "ui/clsProgBarMgr.h"

namespace feeds {

// Only pending lines with no distributor recorded get the explanation; any other pair, including
// zero lines left, gives "Done.".
std::string TamberProcessedMessage(bool distributorRecorded, int32_t linesLeft) {
    if (!distributorRecorded && linesLeft > 0)
        return "No Tamber distributor is selected (Edit > Select Tamber Distributor), so its lines stay pending.";
    return "Done.";
}

// Cancelled and Refused give empty text, so the caller shows nothing. Failed wraps the failure
// message. Completed gives the stored-line count plus an optional note about where the results
// went.
std::string TamberImportClosingText(TamberImportOutcome outcome, int32_t linesStored, const std::string& sourcePath,
                                    const std::string& savedPath, const std::string& failure) {
    switch (outcome) {
        case TamberImportOutcome::Cancelled:
        case TamberImportOutcome::Refused: return "";
        case TamberImportOutcome::Failed: return ImportFailedText(failure);
        case TamberImportOutcome::Completed: break;
    }
    // The path is lowercased first, so the extension test ignores case. besideXls is true only for
    // a source longer than four characters that ends ".xls" and whose results went to a different
    // path. For example, "C:\Data\Sales.XLS" saved elsewhere gives true.
    const std::string source = basic::LCase(sourcePath);
    const bool besideXls = source.size() > 4 && source.compare(source.size() - 4, 4, ".xls") == 0 && savedPath != sourcePath;
    const std::string note = XlsResultNote(savedPath, besideXls);
    // The note goes on its own line after a CRLF, and only when XlsResultNote returns text.
    return TamberImportCompletedText(linesStored) + (note.empty() ? "" : "\r\n" + note);
}

}  // namespace feeds

namespace {

// The positional fields name the window, caption, feed, the distributor menu item and its text,
// the product window and import captions, and the TamberSales table.
feeds::SalesEntryFeed tamberFeed() {
    feeds::SalesEntryFeed feed{"fTamberSalesEntry",   "Tamber Sales Entry", "Tamber",       "mnuEditSelectTamber",
                               "Select Tamber Distributor", "Tamber Products", "Import Tamber Sales", "TamberSales",
                               {},                    {},                   {}};
    // Each entry is column, band heading, column heading; the numbers match the header's Column
    // enum.
    feed.headings = {
        {1, "Imported Data", "Date"},              {2, "Imported Data", "Branch"},
        {3, "Imported Data", "ShipTo Name"},       {4, "Imported Data", "ShipTo City"},
        {5, "Imported Data", "ShipTo State"},      {6, "Imported Data", "ProductID"},
        {7, "Imported Data", "Sales Amt"},         {8, "Imported Data", "TamberSalesID"},
        {9, "Imported Data", "TamberShipToID"},    {10, "Tamber ShipTo Data", "Name"},
        {11, "Tamber ShipTo Data", "ShipToID"},    {12, "Tamber ShipTo Data", "Location"},
        {13, "Retailer Data", "RetailerRegionID"}, {14, "Retailer Data", "Retailer"},
        {15, "Product Data", "Product"},           {16, "Imported Data", "ImportShipToID"},
    };
    // Column 2, Branch, is hidden.
    feed.hiddenColumns = {2};
    // The line's own shown columns; the joined ones would write into the ship-to, the store or
    // the product row.
    feed.editableColumns = {1, 3, 4, 5, 6, 7};
    feed.checkProductNumber = true;
    feed.gridTop = 540;
    feed.resizeBottomTwips = 2000;
    feed.resizeLessMenuBar = false;
    return feed;
}

}  // namespace

// Aliases the shared distributor menu item, then builds the Month End Date label and box by hand.
// Both are parented to the client area, placed in twips and named like the header's members.
fTamberSalesEntry::fTamberSalesEntry() : feeds::SalesEntryForm(tamberFeed()) {
    mnuEditSelectTamber = mnuEditSelectDistro;
    lblActivityDate = ui_detail::LabelLeftOf(client(), "Month End Date", 1680, 135, 1455, 255);
    lblActivityDate->setObjectName("lblActivityDate");
    txtActivityDate = new controls::TextBox(client());
    txtActivityDate->setObjectName("txtActivityDate");
    ui_detail::PlaceTwips(txtActivityDate, 1680, 120, 1215, 285);
}

fTamberSalesEntry::~fTamberSalesEntry() = default;

// A function-local static: one hook shared by every instance, empty until a test sets it;
// importSales calls it only when it is set.
std::function<void(clsTamberSalesImport&)>& fTamberSalesEntry::ImportHook() {
    static std::function<void(clsTamberSalesImport&)> hook;
    return hook;
}

void fTamberSalesEntry::afterLoad() {
    // The window never checks the date: the import does, before it opens anything.
    txtActivityDate->setText(basic::Format(basic::Variant(basic::Date::today()), "Short Date"));
}

// ---- what the sales import reads ----

std::string fTamberSalesEntry::MonthEndDateText() const { return txtActivityDate->Text(); }

// The const_cast hands back the window itself as a non-const owner from a const method.
forms::Form* fTamberSalesEntry::DialogOwner() const { return const_cast<fTamberSalesEntry*>(this); }

int fTamberSalesEntry::MousePointer() const { return mousePointer(); }

void fTamberSalesEntry::setMousePointer(int pointer) { forms::Form::setMousePointer(pointer); }

// ---- the queries ----

std::shared_ptr<ado::Recordset> fTamberSalesEntry::pendingLines() { return gDB().GetAllTamberSales(); }

basic::Currency fTamberSalesEntry::pendingTotal() const { return gDB().GetAllTamberSalesTotal(); }

void fTamberSalesEntry::deleteLine(int32_t lineID) { gDB().DeleteTamberSales(lineID); }

void fTamberSalesEntry::associateLine(int32_t lineID, int32_t shipToID) {
    gDB().AssociateTamberSaleToTamberShipTo(lineID, shipToID);
}

void fTamberSalesEntry::matchLookAlikes(int32_t lineID) { gDB().UpdateMatchingTamberSalesRecords(lineID); }

// ---- the distributor and the processing ----

int32_t fTamberSalesEntry::storedDistributor() const { return gAppSetting().TamberDistroID(); }

// The setting is always saved, but the feed's row changes only for a positive ID. Choosing 0
// leaves the feed row's earlier distributor in place.
void fTamberSalesEntry::storeDistributor(int32_t distributorRegionID) {
    gAppSetting().setTamberDistroID(distributorRegionID);
    // The processing books the Tamber lines to the distributor of the feed's row.
    if (distributorRegionID > 0) gDB().SetFeedDistributorID("TAMBER", distributorRegionID);
}

void fTamberSalesEntry::processLines() { gDB().UpdateTamberSalesData(); }

std::string fTamberSalesEntry::processedMessage() {
    // The lines left are the grid's non-fixed rows. For example, 5 rows with 1 fixed gives 4 left.
    // With none left the answer is "Done." without asking the database; otherwise the feed row's
    // distributor picks the message.
    const long left = grdSales->Rows() - grdSales->FixedRows();
    if (left == 0) return "Done.";
    return feeds::TamberProcessedMessage(gDB().FeedDistributorID("TAMBER") > 0, static_cast<int32_t>(left));
}

// ---- the manual line ----

void fTamberSalesEntry::insertLine() {
    // Made fresh for each manual line and unloaded once the modal run returns.
    auto* dialog = new fTamberSalesAddNew();
    dialog->Load();
    dialog->ShowModal();
    dialog->Unload();
}

// ---- the import ----

void fTamberSalesEntry::importSales() {
    // Progress starts before the importer exists, and the hook runs before Import, so a test sees
    // the importer before it has started.
    clsProgBarMgr progress;
    startImportProgress(progress);
    clsTamberSalesImport importer;
    if (ImportHook()) ImportHook()(importer);
    {
        // The busy pointer's scope ends with Import, before progress completes and before any
        // message shows.
        ui::BusyPointer busy(*this);
        importer.Import(*this, &progress);
    }
    progress.Complete();
    endImportProgress();
    // The grid is refilled whatever the outcome, before any message.
    PopulateGrid();
    const auto outcome = importer.Outcome();
    const auto batch = importer.BatchDetails();
    const std::string text =
        feeds::TamberImportClosingText(outcome, static_cast<int32_t>(importer.TamberSalesCollection().Count()),
                                       batch ? batch->Filename() : std::string(), importer.SavedPath(),
                                       importer.FailureMessage());
    if (text.empty()) return;
    const bool failed = outcome == feeds::TamberImportOutcome::Failed;
    forms::MsgBox(text, failed ? forms::vbCritical : forms::vbInformation, "Import Sales", this);
    // The exception list shows only after a run that didn't fail and logged exceptions, and only
    // after the message box.
    if (!failed && importer.HasExceptions()) {
        const auto lines = feeds::TamberExceptionLines(importer.Exceptions());
        LedgraForm::DisplayErrors(lines, static_cast<int32_t>(lines.size()), false);
    }
}
