#include "areas/feeds/SalesImportFrame.h"

#include <filesystem>

#include <QCryptographicHash>
#include <QFile>

#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/ImportSteps.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "platform/forms/Dialogs.h"
#include "platform/workbook/Workbook.h"

namespace fs = std::filesystem;

namespace feeds {

namespace {

Opened chooseAndOpen(forms::Form* owner, const std::string& tag, std::string& path,
                     std::shared_ptr<workbook::Workbook>& book, std::string& contentHash,
                     std::chrono::nanoseconds& opening) {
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
            // Hashed before it is opened: a run of another process may replace the file with its
            // marked copy meanwhile, and then the book opened carries the results sheet.
            contentHash = WorkbookContentHash(path);
            book = workbook::Workbook::open(path);
        } catch (...) { basic::Reraise(tag); }
        if (book) return Opened::Yes;
        if (forms::MsgBox("There is no workbook open.  Try to open another file?", forms::vbYesNo | forms::vbInformation,
                          "", owner) != forms::vbYes)
            return Opened::Ended;
    }
}

fs::path workFileOf(const std::string& path) {
    const fs::path original(path);
    return original.parent_path() / ("." + original.stem().string() + ".importing.xlsx");
}

// The work file a killed run left beside the workbook; nothing when there is none.
void removeWorkFile(const std::string& path) {
    std::error_code ec;
    fs::remove(workFileOf(path), ec);
}

void tellImported(forms::Form* owner, const SalesWorkbookNames& names) {
    forms::MsgBox("This Workbook has already been imported.  To avoid creating duplicate sales records, it cannot be "
                  "imported again.",
                  forms::vbInformation, names.refusedTitle, owner);
}

}  // namespace

std::string WorkbookContentHash(const std::string& path) {
    QFile file(QString::fromStdString(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        basic::Raise(workbook::ErrWorkbook, "[WorkbookContentHash]", "The workbook " + path + " cannot be read.");
    return hash.result().toHex().toStdString();
}

Opened OpenSalesWorkbook(forms::Form* owner, const SalesWorkbookNames& names, std::string& path,
                         std::shared_ptr<workbook::Workbook>& book, std::string& contentHash,
                         std::chrono::nanoseconds& opening, const std::function<void()>& beforeTelling) {
    contentHash.clear();
    if (chooseAndOpen(owner, names.openTag, path, book, contentHash, opening) != Opened::Yes) return Opened::Ended;
    bool marked = false, stored = false;
    {
        Timed t(opening);
        marked = AlreadyImported(*book, path, names.resultsSheet);
        if (!marked) stored = gDB().FeedWorkbookImported(names.batchTable, contentHash);
    }
    if (!marked && !stored) return Opened::Yes;
    // A batch holds it but the workbook is not marked: the run that stored it ended between its
    // commit and the replacing of the workbook, and its work file is of no more use.
    if (stored) removeWorkFile(path);
    if (beforeTelling) beforeTelling();
    tellImported(owner, names);
    return Opened::Refused;
}

void ClaimWorkbook(const SalesWorkbookNames& names, int32_t batchID, const std::string& contentHash,
                   const std::string& path) {
    gDB().ClaimFeedWorkbook(names.batchTable, batchID, contentHash);
    // No other run of this workbook is under way now (its claim would have held this one up or
    // refused it): a work file beside it is a killed run's.
    removeWorkFile(path);
}

bool RefusedAsImported(forms::Form* owner, const SalesWorkbookNames& names, const std::string& path,
                       const std::string& contentHash) {
    if (contentHash.empty()) return false;
    try {
        if (!gDB().FeedWorkbookImported(names.batchTable, contentHash)) return false;
    } catch (...) {
        return false;
    }
    removeWorkFile(path);
    tellImported(owner, names);
    return true;
}

namespace {
std::function<void()>& afterCommitHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

std::string ImportFailedText(const std::string& failure) {
    return "The import failed and stored nothing; the workbook was not changed." +
           (failure.empty() ? std::string() : "\r\n" + failure);
}

void SetAfterCommitHook(std::function<void()> hook) { afterCommitHook() = std::move(hook); }

std::string SaveAndCommit(workbook::Workbook& book, const std::string& path, UnitOfWork& unit,
                          const std::function<void()>& beforeCommit, std::string& problem) {
    auto commit = [&] {
        if (beforeCommit) beforeCommit();
        unit.Commit();
        if (afterCommitHook()) afterCommitHook()();
    };
    const fs::path original(path);
    const fs::path pending = workFileOf(path);
    if (book.isOldFormat()) {
        // The .xls stays as it was; the results go to a new .xlsx beside it. That file marks the
        // .xls as imported, so it takes its name only once the sales are committed: a run killed
        // before leaves a work file the next import tidies, never a mark of sales not stored.
        book.SaveAs(pending.string());
        try {
            commit();
        } catch (...) {
            std::error_code ec;
            fs::remove(pending, ec);
            throw;
        }
        const std::string target = workbook::XlsxBeside(path);
        std::error_code ec;
        fs::rename(pending, target, ec);
        if (!ec) return target;
        problem = "Critical: The sales are stored, but the marked workbook could not be written to " + target + " (" +
                  ec.message() + "); it was written to " + pending.string() + ".";
        return pending.string();
    }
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
