// The commands of "Distro - Retail Data" that start work outside the window: payments, the
// sales worksheet export and import, the retail rebate wizard and the relation windows.
#include <QAction>

#include "areas/distroretail/SalesWorksheet.h"
#include "areas/distroretail/clsDistroRetailExport.h"
#include "areas/distroretail/clsDistroRetailImport.h"
#include "areas/distroretail/fDistroRetail.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Error.h"
#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/mDirTreeView.h"
#include "reports/DistroRetailExcel.h"
#include "reports/ExcelGeneric.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/TreeViewMaint.h"

// A function-local static, so every caller shares one hook for the whole run. It stays empty until
// a test assigns it, and mnuToolsImport_Click calls it only when it is set.
std::function<void(clsDistroRetailImport&)>& fDistroRetail::ImportHook() {
    static std::function<void(clsDistroRetailImport&)> hook;
    return hook;
}

// The node's Tag picks the way. A RETAILROOT node uses its own key. A DISTRO node resolves through
// the branch's root. Any other node climbs until its parent is a DISTRO node or it has no parent,
// then uses that node's key. For root > distributor > store > child, a click on the child climbs
// to the store. Failures are reraised under this method's tag, not reported here.
std::shared_ptr<clsRetailerRegion> fDistroRetail::GetRetailerFromTree(controls::Node* node) const {
    try {
        if (node->Tag() == "RETAILROOT") return gDB().GetRetailerRegion(TreeViewMaint::GetNodeKey(node, ""));
        if (node->Tag() == "DISTRO") return GetRetailerFromTree(node->Root());
        while (node->Parent() && node->Parent()->Tag() != "DISTRO") node = node->Parent();
        return gDB().GetRetailerRegion(TreeViewMaint::GetNodeKey(node, ""));
    } catch (...) { basic::Reraise("[fDistroRetail_GetRetailerFromTree]"); }
}

std::shared_ptr<clsRetailerRegion> fDistroRetail::GetTopRetailerFromTree(controls::Node* node) const {
    // Uses the root node's key whatever the node's own tag is. Errors reraise under the same tag
    // as GetRetailerFromTree.
    try { return gDB().GetRetailerRegion(TreeViewMaint::GetNodeKey(node->Root(), "")); }
    catch (...) { basic::Reraise("[fDistroRetail_GetRetailerFromTree]"); }
}

// Returns silently when the user lacks the payments right or the payments window is not linked.
// Unlike export, rebate and relations, it does not run ConfirmChange first.
void fDistroRetail::mnuEditPayments_Click() {
    try {
        if (!rights_.payments || !Linked().payments) return;
        controls::Node* node = tvDistroRetail->SelectedItem();
        if (!node) {
            forms::MsgBox("Please select a Retailer first.", forms::vbInformation, "View Payment", this);
            return;
        }
        // Goes through GetRetailerFromTree, so a store below a distributor gets that store's
        // payments, not the top retailer's.
        Linked().payments(GetRetailerFromTree(node));
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail_mnuEditPayments_Click]"); }
}

void fDistroRetail::mnuToolsExport_Click() {
    try {
        if (!rights_.tools) return;
        controls::Node* node = tvDistroRetail->SelectedItem();
        if (!node) {
            forms::MsgBox("Please select a Retailer first.", forms::vbOKOnly, "Need a Retailer", this);
            return;
        }
        // ConfirmChange returns true on cancel or on a failed save. The export then stops before
        // reading any data, so it never starts while a relation is left unsaved.
        if (ConfirmChange()) return;
        // The worksheet lists a whole retailer's tree: the retailer at the top of the branch.
        auto retailer = GetTopRetailerFromTree(node);
        // When no distributor is found for the retailer's region, the user is told and nothing is
        // written.
        auto distributors = gDB().GetDistroCollection(retailer->RetailerRegionID(), true);
        if (distributors.empty()) {
            forms::MsgBox("This Retailer is not associated with any Distributors.\r\n"
                          "Please associate the Retailer with Distributors and try again.",
                          forms::vbInformation, "Need Distributors", this);
            return;
        }
        // Only Yes goes on; No, or closing the box, returns.
        if (forms::MsgBox("Create an Excel Input file for Retailer " + retailer->RetailerRegionDesc() +
                              "\r\nand Distributors: \r\n" +
                              DistroRetailExcel::GetDistroNamesFromCollection(distributors, "\r\n"),
                          forms::vbYesNo, "Export To Excel", this) != forms::vbYes)
            return;
        // A missing templates folder was said by the setting: nothing to write from.
        const basic::Variant folder = gAppSetting().TemplateDir();
        if (folder.isEmpty()) return;
        clsDistroRetailExport exporter;
        std::string path;
        {
            // The inner block ends the busy pointer before any message box below appears.
            ui::BusyPointer busy(*this);
            path = exporter.CreateSpreadsheet(retailer, distributors, basic::CStr(folder), this);
        }
        // Errors take precedence: the row count and the error list are shown even if some rows
        // were written. A cancelled export with no errors says nothing. Otherwise the user may
        // open the written path.
        if (exporter.HasErrors()) {
            forms::MsgBox("Done.  " + std::to_string(exporter.RecordCount()) + " rows processed.\r\n"
                          "Some errors were encountered during export.",
                          forms::vbInformation, "Errors", this);
            LedgraForm::DisplayErrors(exporter.ErrorMessages(), exporter.ErrorCount(), false);
        } else if (!exporter.ExportCancelled()) {
            if (forms::MsgBox("Workbook Created.  " + std::to_string(exporter.RecordCount()) +
                                  " rows processed.\r\n\r\nDo you want to open this workbook now?",
                              forms::vbYesNo + forms::vbInformation, "Success", this) == forms::vbYes)
                ExcelGeneric::LaunchExcel(path);
        }
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail.mnuToolsExport_Click]"); }
}

void fDistroRetail::mnuToolsImport_Click() {
    try {
        if (!rights_.tools) return;
        const std::string path = mDirTreeView::GetFileNameWithFilters("Open Workbook", this, {{"Excel Spreadsheet", "*.xls"}, {}});
        // An empty path means the file dialog was dismissed.
        if (path.empty()) {
            forms::MsgBox("Import cancelled.", forms::vbOKOnly, "Cancelled Operation", this);
            return;
        }
        // Lives until the method returns, so it stays on through every message box below.
        ui::BusyPointer busy(*this);
        clsDistroRetailImport import;
        // Runs before setExcelFile, so a test can shape the import before the workbook is opened.
        if (ImportHook()) ImportHook()(import);
        import.setExcelFile(path);
        bool previous = false;
        try {
            // Only ErrNoMasterSheet is handled here. Any other error is rethrown to the outer
            // catch and reported as fatal.
            previous = import.PreviousImport();
        } catch (const basic::Error& e) {
            // Not a sales worksheet: what the opening found is said, and nothing is imported.
            if (e.number() != clsDistroRetailImport::ErrNoMasterSheet) throw;
            LedgraForm::DisplayErrors(import.ErrorMessages(), import.ErrorCount(), false);
            return;
        }
        // The re-import prompt shows only when earlier marks were found. Any answer but Yes
        // returns before anything is loaded.
        if (previous &&
            forms::MsgBox("This file indicates that some sheets in it have been imported before.\r\n"
                          "Re-Importing a file can cause duplicate sales entries to be formed.\r\n"
                          "Are you sure you want to re-import this file?",
                          forms::vbYesNo + forms::vbInformation, "Confirm Import", this) != forms::vbYes)
            return;
        // The batch number of the loaded rows. When it is 0 the post prompt below is skipped and
        // the import counts as posted.
        const int32_t batch = import.LoadSpreadsheet();
        // Marks of rows that were taken back again would call the sheets imported.
        auto rollBack = [&] {
            const int32_t rows = gDB().RetailerSalesImportRollback(batch);
            import.ClearImportMarks();
            return rows;
        };
        bool posted = true;
        // Any error discards the whole batch, so no part of a failing workbook stays posted. The
        // error list is shown after the rollback.
        if (import.HasErrors()) {
            forms::MsgBox("Done.  " + std::to_string(import.RecordCount()) + " rows processed.\r\n"
                          "Some Errors were encountered during Import.",
                          forms::vbInformation, "Errors", this);
            rollBack();
            LedgraForm::DisplayErrors(import.ErrorMessages(), import.ErrorCount(), false);
        } else {
            // Possible duplicates only bring a warning; they do not stop posting.
            if (import.HasImportDuplicates())
                forms::MsgBox("Import process has idendified potential duplicate transactions.", forms::vbOKOnly, "", this);
            // The second button is the default, so pressing Enter answers No. Any answer but Yes
            // rolls the batch back.
            if (batch != 0 &&
                forms::MsgBox("Post all imported transactions?", forms::vbYesNo + forms::vbCritical + forms::vbDefaultButton2,
                              "", this) != forms::vbYes) {
                posted = false;
                const int32_t rows = rollBack();
                // A rollback of 0 rows reads "No rows have been rolled back."; one of 12 reads "12
                // rows have been rolled back."
                forms::MsgBox((rows == 0 ? std::string("No") : std::to_string(rows)) + " rows have been rolled back.",
                              forms::vbOKOnly, "", this);
            }
            if (posted) {
                std::string done = "Done.  " + std::to_string(import.RecordCount()) + " rows processed.";
                // An .xls is not written: the .xlsx beside it now carries the marks.
                if (import.ReadFromOldFormat() && !import.SavedFile().empty())
                    done += "\r\n\r\nThe import marks were saved in " + import.SavedFile() +
                            ": use that file from now on.";
                forms::MsgBox(done, forms::vbOKOnly, "", this);
            }
        }
        // Reached after errors, a rollback or a post alike. The early returns (no file, not a
        // worksheet, a declined re-import) leave the tree as it was.
        PopulateTree();
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail.mnuToolsImport]"); }
}

void fDistroRetail::mnuToolsRebate_Click() {
    try {
        // Runs ConfirmChange before checking for a selection, so the save prompt can appear even
        // when no node is selected.
        if (!rights_.tools || !Linked().rebateWizard) return;
        if (ConfirmChange()) return;
        controls::Node* node = tvDistroRetail->SelectedItem();
        if (!node) {
            forms::MsgBox("Please select a Retailer.", forms::vbOKOnly, "Rebate Calc", this);
            return;
        }
        // The wizard works on a whole retailer's rates and stores, as the worksheet export does:
        // the retailer at the top of the branch, not a store under one of its distributors.
        Linked().rebateWizard(GetTopRetailerFromTree(node));
    } catch (...) { FrameWork::ReportFatalError("[fDistroRetail.mnuToolsRebate_Click]"); }
}

// Both relation windows must be linked. A DISTRO node opens the distributor window on its region;
// a RETAILROOT or RETAIL node opens the retailer window. The tree is refilled only when the window
// reports a save. Errors are reraised to the caller rather than reported here.
void fDistroRetail::BuildRelation() {
    try {
        if (!rights_.tools || !Linked().distributorRelations || !Linked().retailerRelations) return;
        controls::Node* node = tvDistroRetail->SelectedItem();
        if (!node) {
            forms::MsgBox("Please select a Retailer or Distributor.", forms::vbOKOnly, "Build Relation", this);
            return;
        }
        if (ConfirmChange()) return;
        bool saved = false;
        if (node->Tag() == "DISTRO") {
            saved = Linked().distributorRelations(gDB().GetDistributorRegion(TreeViewMaint::GetNodeKey(node, "")));
        } else if (node->Tag() == "RETAILROOT" || node->Tag() == "RETAIL") {
            saved = Linked().retailerRelations(gDB().GetRetailerRegion(TreeViewMaint::GetNodeKey(node, "")));
        } else {
            forms::MsgBox("BuildRelation: Unhandled Object Type: " + node->Tag(), forms::vbOKOnly, "Error", this);
            return;
        }
        if (saved) PopulateTree();
    } catch (...) { basic::Reraise("[fDistroRetail_BuildRelation]"); }
}
