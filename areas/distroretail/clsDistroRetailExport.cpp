/*
 * Builds one retailer's sales workbook. CreateSpreadsheet opens the template. InitMasterSheet
 * registers a new sales batch under a timestamp serial and fills the master sheet.
 * CreateDistributorSheets copies the master once per distributor, and SaveWorkbook asks where to
 * write the file. state_ carries the workbook, the last store row, the last product column and the
 * collected messages between these steps. master_ holds the master sheet only while an export
 * runs. A basic::Error becomes a message through AddErrorMsg and an empty returned path, and the
 * workbook and application are closed after each run.
 */
#include "areas/distroretail/clsDistroRetailExport.h"

#include <algorithm>

#include "areas/distroretail/SalesWorksheet.h"
#include "common/FrameWork.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/mDirTreeView.h"
#include "platform/workbook/Workbook.h"
#include "reports/DistroRetailExcel.h"
#include "reports/ExcelGeneric.h"
#include "reports/clsExcelWorksheetFormat.h"

namespace {

// A value the cell keeps as the text it is.
basic::Variant asText(const std::string& text) { return basic::Variant("'" + text); }

std::string lower(const std::string& text) { return basic::LCase(text); }

}  // namespace

clsDistroRetailExport::clsDistroRetailExport() = default;

// Messages go to the state's messenger, where HasErrors, ErrorCount and ErrorMessages read them
// back.
void clsDistroRetailExport::AddErrorMsg(const std::string& message) {
    try { state_.Messenger()->AddMessage(message); } catch (...) { basic::Reraise("[clsDistroRetailExport_AddErrorMsg]"); }
}

std::string clsDistroRetailExport::DistributorSheetName(const std::string& distributorName,
                                                       const std::vector<std::string>& takenNames) {
    const std::string safe = ExcelGeneric::GetSafeWorksheetName(distributorName, " ");
    // Names compare without regard to case: a sheet called "ACME" makes "Acme" taken.
    auto taken = [&](const std::string& name) {
        return std::any_of(takenNames.begin(), takenNames.end(),
                           [&](const std::string& t) { return lower(t) == lower(name); });
    };
    if (!taken(safe)) return safe;
    // Counting starts at 2, so the first duplicate reads "Acme (2)". The loop has no upper bound
    // and ends at the first free candidate.
    for (int n = 2;; ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        // Cut the name, never the number, to keep within 31 letters.
        std::string candidate = safe;
        while (basic::Len(candidate + suffix) > 31) candidate = basic::Left(candidate, basic::Len(candidate) - 1);
        candidate += suffix;
        if (!taken(candidate)) return candidate;
    }
}

std::string clsDistroRetailExport::CreateSpreadsheet(const std::shared_ptr<clsRetailerRegion>& retailer,
                                                     const std::vector<std::shared_ptr<clsDistributorRegion>>& distributors,
                                                     const std::string& templateFolder, QWidget* owner) {
    // The application lives only for this call. Alerts are switched off before the template opens
    // and again before quitting.
    workbook::Application excel;
    std::string path;
    try {
        excel.setDisplayAlerts(false);
        auto book = excel.Workbooks().Add(workbook::TemplateFile(templateFolder + "/" + distroretail::kTemplateName));
        // The book goes into state_ at once, so the cleanup below can close it even when a later
        // step fails.
        state_.setResultWorkBook(book);
        // Every later step writes to the master through master_.
        master_ = book->Worksheets(std::string_view(DistroRetailExcel::kMasterSheet));
        InitMasterSheet(*retailer);
        CreateDistributorSheets(*retailer, distributors);
        // The totals need the last product column and last store row that InitMasterSheet left in
        // state_. They are filled only after the copies exist, and they take the whole book.
        DistroRetailExcel::FillMasterTotals(*book, *master_, state_.LastProductColumn(), state_.LastStoreRow());
        // An empty path from here means the user cancelled, and cancelled_ tells that apart from a
        // failure.
        path = SaveWorkbook(owner);
    } catch (const basic::Error& e) {
        AddErrorMsg("Critical Error while Creating Spreadsheet: " + e.description() + ": " + std::to_string(e.number()) +
                    ": [" + e.source() + "]");
        // A basic::Error from any step gives "" and leaves its message for ErrorMessages.
        path.clear();
    }
    // Whatever happened: nothing stays open.
    try {
        master_.reset();
        // If the user chose a file, SaveAs has already written it before this close.
        if (auto book = state_.ResultWorkBook()) book->Close(false);
        state_.setResultWorkBook(nullptr);
        excel.setDisplayAlerts(false);
        excel.Quit();
    } catch (...) {}
    return path;
}

// The batch is registered in the database before any cell is written. The serial placed in
// VersionID therefore names a batch that the import can look up.
void clsDistroRetailExport::InitMasterSheet(const clsRetailerRegion& retailer) {
    try {
        const std::string serial = FrameWork::GetTimeStampSerial();
        // Today's date as mm/dd/yyyy text. The batch and the PurchaseDate cell get the same
        // string.
        const std::string date = basic::Format(basic::Variant(basic::Date::today()), "mm/dd/yyyy");
        gDB().CreateRetailerSalesBatch(serial, date);
        // VersionID holds "<version>:<serial>", the form the import splits apart. asText's leading
        // quote keeps the cell as text.
        master_->Range("VersionID").setValue(asText(FrameWork::GetVersionString() + ":" + serial));
        master_->Range("PurchaseDate").setValue(asText(date));
        master_->Range("Title").setValue(asText(retailer.RetailerRegionDesc() + " - Master"));
        // PrintRetailers returns the last store row it filled. TotalStoreRows keeps that row so
        // the import knows where each sheet's rows stop.
        const int32_t lastRow = DistroRetailExcel::PrintRetailers(*master_, retailer);
        state_.setLastStoreRow(lastRow);
        master_->Range("TotalStoreRows").setValue(basic::Variant(lastRow));
        // The returned last product column also bounds the total column and the number format
        // below.
        const int32_t lastColumn =
            DistroRetailExcel::PrintProducts(*master_, true, distroretail::kFirstProductColumn);
        state_.setLastProductColumn(lastColumn);
        DistroRetailExcel::PrintTotalCol(*master_, lastColumn, lastRow, distroretail::kFirstProductColumn);
        DistroRetailExcel::HideKeys(*master_);
        clsExcelWorksheetFormat format;
        format.setTargetWorksheet(master_);
        // The "0.00" format runs from kFirstStoreRow to one row past the last store row, and up to
        // column lastColumn + 1. That is the column the import reads as each row's total.
        format.SetRangeNumberFormat(distroretail::kFirstStoreRow, distroretail::kFirstProductColumn, lastRow + 1,
                                    lastColumn + 1, "0.00");
    } catch (...) { basic::Reraise("[clsDistroRetailExport_InitMasterSheet]"); }
}

void clsDistroRetailExport::CreateDistributorSheets(const clsRetailerRegion& retailer,
                                                   const std::vector<std::shared_ptr<clsDistributorRegion>>& distributors) {
    try {
        auto book = state_.ResultWorkBook();
        // previous tracks the sheet made last, starting with the master, and each new copy is
        // placed against it.
        std::shared_ptr<workbook::Worksheet> previous = master_;
        for (const auto& distributor : distributors) {
            if (distributor->DistributorRegionID() == distroretail::kFeedDistributorID) continue;
            std::vector<std::string> taken;
            // The taken names are read again for every distributor. A name given earlier in this
            // loop therefore counts, so two distributors called "Acme" get "Acme" and "Acme (2)".
            for (const auto& sheet : book->WorksheetList()) taken.push_back(sheet->Name());
            auto sheet = master_->Copy(previous);
            sheet->setName(DistributorSheetName(distributor->DistributorRegionName(), taken));
            sheet->Range("Title").setValue(
                asText(retailer.RetailerRegionDesc() + " - " + distributor->DistributorRegionName()));
            // The import reads DistributorRegionID to learn whose sales a sheet carries. The
            // copy's other cells stay as on the master.
            sheet->Range("DistributorRegionID").setValue(basic::Variant(distributor->DistributorRegionID()));
            previous = sheet;
        }
        // The master is left as the active sheet once the copies are made.
        master_->Activate();
    } catch (...) { basic::Reraise("[clsDistroRetailExport_CreateDistributorSheets]"); }
}

std::string clsDistroRetailExport::SaveWorkbook(QWidget* owner) {
    std::string path;
    try {
        const std::string chosen = mDirTreeView::GetFileName_SaveWithFilter(
            "Save Exported Workbook", owner, {{"Excel Workbook", "*.xls"}, {}}, clsGeneratorState::WorkbookFileName);
        // An empty choice is a cancel. cancelled_ is set, the user is told, and "" is returned
        // with no error message, so the caller tells a cancel from a failure by ExportCancelled.
        if (chosen.empty()) {
            cancelled_ = true;
            forms::MsgBox("Export cancelled.", forms::vbOKOnly, "Cancelled Operation", owner);
            return "";
        }
        cancelled_ = false;
        path = clsGeneratorState::WorkbookFileName(chosen);
        state_.ResultWorkBook()->SaveAs(path);
        return path;
    } catch (const basic::Error& e) {
        // Only an error after a path was chosen becomes a message here. An earlier error is
        // reraised with this method's name added, and CreateSpreadsheet then collects it.
        if (!path.empty()) {
            // The file could not be written (a folder of that name, no rights, a full disk).
            AddErrorMsg("Couldn't save the new Workbook, " + path + ". (Is it in use by something else?)");
            return "";
        }
        basic::Reraise("[clsDistroRetailExport_SaveWorkbook]");
    }
}
