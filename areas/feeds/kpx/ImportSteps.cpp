/*
 * Shared import steps: the permission check, the workbook dialog with its cancel message, the two
 * Critical text layouts, the product code set, closing a workbook quietly, and converting the
 * exception being handled into a basic::Error.
 */
#include "areas/feeds/kpx/ImportSteps.h"

#include <exception>

#include "platform/ado/Ado.h"
#include "platform/workbook/Workbook.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"

namespace feeds {

bool MayImport() {
    const auto user = gAppSetting().Permissions();
    // A missing permissions object refuses the import.
    return user && user->MayChangeData();
}

std::string ChooseImportWorkbook(forms::Form* caller, const std::string& patterns) {
    const std::string path =
        mDirTreeView::GetFileNameWithFilters("Select Import XLS", caller, {{"Excel Spreadsheet", patterns}, {}});
    // The message is shown here, so callers only need to test for an empty path.
    if (path.empty()) forms::MsgBox("Import cancelled.", forms::vbOKOnly, "Cancelled Operation", caller);
    return path;
}

std::string RowCriticalText(const basic::Error& e) {
    return "Critical: " + e.description() + ":" + e.source() + ":" + std::to_string(e.number());
}

std::string RunCriticalText(const basic::Error& e) {
    // Number and source appear in the opposite order from RowCriticalText.
    return "Critical: " + e.description() + ":" + std::to_string(e.number()) + ":" + e.source();
}

std::unordered_set<int32_t> ProductCodes(ado::Recordset& products) {
    std::unordered_set<int32_t> codes;
    // Reads from the recordset's current position to EOF and leaves it there; duplicate codes
    // collapse into one.
    while (!products.EOF_()) {
        codes.insert(basic::CLng(products.Fields().Item(basic::Variant("MajorMinorID")).Value()));
        products.MoveNext();
    }
    return codes;
}

void CloseQuietly(const std::shared_ptr<workbook::Workbook>& book) {
    try {
        if (book) book->Close(false);
    } catch (...) {
    }
}

basic::Error CurrentError() {
    try {
        // Rethrows the exception being handled, so this must only be called inside a catch
        // handler.
        throw;
    } catch (const basic::Error& e) {
        return e;
    } catch (const std::exception& e) {
        return basic::Error(basic::err::UserBase, "Ledgra", e.what());
    } catch (...) {
        return basic::Error(basic::err::UserBase, "Ledgra", "Unknown error");
    }
}

}  // namespace feeds
