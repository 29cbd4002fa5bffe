#pragma once
// The steps the feed imports share around their reading: the caller's hourglass, the
// progress bar (none given: nothing moves), the file dialog with its "Import cancelled."
// message, and the texts of the Critical exceptions.
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "areas/feeds/kpx/KPXExceptions.h"
#include "areas/feeds/tamber/TamberExceptions.h"
#include "platform/basic/Error.h"
#include "ui/ScopedState.h"
#include "platform/controls/ProgressBar.h"
#include "ui/clsProgBarMgr.h"
#include "platform/forms/mDirTreeView.h"

namespace ado { class Recordset; }
namespace workbook { class Workbook; }

namespace feeds {

// The hourglass over the caller while an import runs, when there is a caller.
class ImportPointer {
public:
    explicit ImportPointer(forms::Form* caller) {
        if (caller) busy_.emplace(*caller);
    }
    void release() { busy_.reset(); }

private:
    std::optional<ui::BusyPointer> busy_;
};

inline void Advance(clsProgBarMgr* progress) {
    if (progress) progress->Increment();
}

// Whether the signed-in user may change data: an import checks it itself before it asks for a
// workbook, whoever calls it (the windows hide the commands, which is no guard). A refused import
// asks nothing and stores nothing.
bool MayImport();

// Asks for the workbook ("Select Import XLS", one filter "Excel Spreadsheet"); "" after the
// user cancelled, who is then told "Import cancelled.".
std::string ChooseImportWorkbook(forms::Form* caller, const std::string& patterns);

// "Critical: " + description + ":" + source + ":" + number: one row failed.
std::string RowCriticalText(const basic::Error& e);
// "Critical: " + description + ":" + number + ":" + source: the whole run failed.
std::string RunCriticalText(const basic::Error& e);

// Appends a Critical exception; when even that fails, one saying so on row 0 in its place.
inline void AddCritical(KPXExceptions& list, const std::string& message, int32_t row) {
    AppendCritical<clsKPXExceptionCritical>(list, message, row);
}
inline void AddCritical(TamberExceptions& list, const std::string& message, int32_t row) {
    AppendCritical<clsTamberExceptionCritical>(list, message, row);
}

// The product codes (MajorMinorID) of a product list's rows.
std::unordered_set<int32_t> ProductCodes(ado::Recordset& products);
// Closes a workbook without saving, when there is one; an error there is of no interest.
void CloseQuietly(const std::shared_ptr<workbook::Workbook>& book);

// The error being handled, as a basic::Error (any other exception becomes one with its text).
basic::Error CurrentError();

}  // namespace feeds
