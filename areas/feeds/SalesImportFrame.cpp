#include "areas/feeds/SalesImportFrame.h"

#include <filesystem>

#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/ImportSteps.h"
#include "data/UnitOfWork.h"
#include "platform/forms/Dialogs.h"
#include "platform/workbook/Workbook.h"

namespace fs = std::filesystem;

namespace feeds {

namespace {

Opened chooseAndOpen(forms::Form* owner, const std::string& tag, std::string& path,
                     std::shared_ptr<workbook::Workbook>& book, std::chrono::nanoseconds& opening) {
    for (;;) {
        path = ChooseImportWorkbook(owner, "*.xls;*.xlsx");
        if (path.empty()) return Opened::Ended;
        if (!MayWriteResults(path)) {
            if (forms::MsgBox("The selected file is designated as Read Only.  Try another?",
                              forms::vbYesNo | forms::vbInformation, "", owner) == forms::vbYes)
                continue;
            return Opened::Ended;
        }
        try {
            Timed t(opening);
            book = workbook::Workbook::open(path);
        } catch (...) { basic::Reraise(tag); }
        if (book) return Opened::Yes;
        if (forms::MsgBox("There is no workbook open.  Try to open another file?", forms::vbYesNo | forms::vbInformation,
                          "", owner) != forms::vbYes)
            return Opened::Ended;
    }
}

}  // namespace

Opened OpenSalesWorkbook(forms::Form* owner, const SalesWorkbookNames& names, std::string& path,
                         std::shared_ptr<workbook::Workbook>& book, std::chrono::nanoseconds& opening,
                         const std::function<void()>& beforeTelling) {
    if (chooseAndOpen(owner, names.openTag, path, book, opening) != Opened::Yes) return Opened::Ended;
    bool imported = false;
    {
        Timed t(opening);
        imported = AlreadyImported(*book, path, names.resultsSheet);
    }
    if (!imported) return Opened::Yes;
    if (beforeTelling) beforeTelling();
    forms::MsgBox("This Workbook has already been imported.  To avoid creating duplicate sales records, it cannot be "
                  "imported again.",
                  forms::vbInformation, names.refusedTitle, owner);
    return Opened::Refused;
}

std::string SaveAndCommit(workbook::Workbook& book, const std::string& path, UnitOfWork& unit,
                          const std::function<void()>& beforeCommit, std::string& problem) {
    auto commit = [&] {
        if (beforeCommit) beforeCommit();
        unit.Commit();
    };
    if (book.isOldFormat()) {
        // The .xls stays as it was; the results go to a new .xlsx beside it, which must not
        // outlive a commit that failed.
        const std::string written = book.Save();
        try {
            commit();
        } catch (...) {
            std::error_code ec;
            fs::remove(written, ec);
            throw;
        }
        return written;
    }
    const fs::path original(path);
    const fs::path pending = original.parent_path() / ("." + original.stem().string() + ".importing.xlsx");
    book.SaveAs(pending.string());
    // A marked workbook that would not read back soundly never replaces the user's file: it
    // goes beside it under a name of its own, as for an .xls.
    const std::string unsound = workbook::CheckWrittenPackage(pending.string());
    const fs::path target = unsound.empty() ? original : fs::path(workbook::XlsxBeside(path));
    try {
        commit();
    } catch (...) {
        std::error_code ec;
        fs::remove(pending, ec);
        throw;
    }
    std::error_code ec;
    fs::rename(pending, target, ec);
    if (!ec && !unsound.empty())
        problem = "Critical: The sales are stored, but the marked workbook could not be written back into " + path +
                  " soundly (" + unsound + "); " + path + " was left as it was and the results were written to " +
                  target.string() + ".";
    if (!ec) return target.string();
    // The lines are stored: say where the marked workbook is instead of undoing them.
    problem = "Critical: The sales are stored, but the marked workbook could not replace " + path + " (" + ec.message() +
              "); it was written to " + pending.string() + ".";
    return pending.string();
}

}  // namespace feeds
