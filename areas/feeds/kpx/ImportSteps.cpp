#include "areas/feeds/kpx/ImportSteps.h"

#include <exception>

namespace feeds {

std::string ChooseImportWorkbook(forms::Form* caller, const std::string& patterns) {
    const std::string path =
        mDirTreeView::GetFileNameWithFilters("Select Import XLS", caller, {{"Excel Spreadsheet", patterns}, {}});
    if (path.empty()) forms::MsgBox("Import cancelled.", forms::vbOKOnly, "Cancelled Operation", caller);
    return path;
}

std::string RowCriticalText(const basic::Error& e) {
    return "Critical: " + e.description() + ":" + e.source() + ":" + std::to_string(e.number());
}

std::string RunCriticalText(const basic::Error& e) {
    return "Critical: " + e.description() + ":" + std::to_string(e.number()) + ":" + e.source();
}

void AddCritical(KPXExceptions& list, const std::string& message, int32_t row) {
    try {
        auto critical = std::make_shared<clsKPXExceptionCritical>();
        critical->setLocalMessage(message);
        critical->setLocalRowID(row);
        list.push_back(critical);
    } catch (const std::exception& e) {
        try {
            auto fallback = std::make_shared<clsKPXExceptionCritical>();
            fallback->setLocalMessage(std::string("Error in AddException_Critical: ") + e.what());
            list.push_back(fallback);
        } catch (...) {
        }
    }
}

basic::Error CurrentError() {
    try {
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
