#pragma once
// The frame both feeds' sales imports share around their own walk of the sheet: the choice of
// the workbook (the file dialog again after a read-only file or one that does not open), the
// refusal of a workbook imported before, and the save that commits the run's unit of work.
//
// A workbook is known by the SHA-256 of its bytes as chosen (its content hash), which the run's
// batch carries under a unique key: the test of an earlier import and the batch's insert are
// one decision the database makes inside the run's unit of work (ClaimWorkbook), so neither a
// second process importing the same file at the same time nor a process killed after its
// commit, before the marked workbook replaced the original, lets the sales be stored twice.
// The results sheet still refuses a marked workbook before anything is read.
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class UnitOfWork;
namespace forms { class Form; }
namespace workbook { class Workbook; }

namespace feeds {

// Adds the time a scope takes to a total.
class Timed {
public:
    explicit Timed(std::chrono::nanoseconds& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    ~Timed() { total_ += std::chrono::steady_clock::now() - start_; }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    std::chrono::nanoseconds& total_;
    std::chrono::steady_clock::time_point start_;
};

// The ship-to each search of one run found, by the values it was given. A run stores sales
// lines and nothing its search reads, so the same values find the same ship-to all through it;
// a workbook names each store on many rows, and each is searched once. A search that raises
// is remembered as nothing.
class ShipToMemo {
public:
    template <class Search>
    int32_t find(std::initializer_list<std::string_view> values, Search&& search) {
        key_.clear();
        for (std::string_view v : values) key_.append(std::to_string(v.size())).append(1, ':').append(v);
        if (auto it = found_.find(key_); it != found_.end()) return it->second;
        const int32_t id = search();
        found_.emplace(key_, id);
        return id;
    }
    void clear() { found_.clear(); }

private:
    std::string key_;
    std::unordered_map<std::string, int32_t> found_;
};

enum class Opened { Yes, Ended, Refused };

// How a sales import ended. Cancelled and Refused showed their own message and stored nothing;
// Failed kept nothing and its row -1 Critical exception says why; Completed stored the batch.
// The window follows a failed or completed run with a message of its own, never the other two.
enum class SalesImportOutcome { Cancelled, Refused, Failed, Completed };

// What one feed's sales import calls its workbooks.
struct SalesWorkbookNames {
    std::string openTag;       // tags a file that fails to open ("[clsKPXSalesImport_OpenWorkbook]")
    std::string resultsSheet;  // the sheet that marks a workbook as imported
    std::string refusedTitle;  // "Can't re-import … Spreadsheets"
    std::string batchTable;    // the batches that carry the workbooks' content hashes
};

// The hex SHA-256 of the file's bytes; raises when it cannot be read.
std::string WorkbookContentHash(const std::string& path);

// Inside the run's unit of work, right after its batch was inserted: the batch takes the
// workbook's content hash, or the run ends with kFeedWorkbookImportedBefore (or the backend's
// refusal of the unique key, when another process's run holds it uncommitted). A work file a
// killed run left beside the workbook (`path`) is removed then.
void ClaimWorkbook(const SalesWorkbookNames& names, int32_t batchID, const std::string& contentHash,
                   const std::string& path);

// After a run failed (its unit rolled back): whether it failed because the workbook is imported
// already, by another run of another process or before; the user was then told so, as a
// workbook refused at opening is, and the killed run's work file beside it is removed.
bool RefusedAsImported(forms::Form* owner, const SalesWorkbookNames& names, const std::string& path,
                       const std::string& contentHash);

// "Select Import XLS" for an .xls or .xlsx until a workbook is open (`path` and `book` set) or
// the user gives up. Yes: it was not imported before. Refused: it was (its results sheet, or for
// an .xls a marked twin beside it), and the user was told so after `beforeTelling` ran. Ended:
// after the cancel message, or No to "The selected file is designated as Read Only.  Try
// another?" or to "There is no workbook open.  Try to open another file?". `opening` adds the
// time spent opening and testing. `contentHash` is the workbook's (set once it is open); a
// workbook a stored batch holds is refused as one with the results sheet is, and a work file
// left beside it by a run killed after its commit is removed.
Opened OpenSalesWorkbook(forms::Form* owner, const SalesWorkbookNames& names, std::string& path,
                         std::shared_ptr<workbook::Workbook>& book, std::string& contentHash,
                         std::chrono::nanoseconds& opening, const std::function<void()>& beforeTelling);

// Writes the marked workbook and commits `unit` (running `beforeCommit` first): it goes to a
// hidden work file beside the workbook (".Name.importing.xlsx"), the unit commits, then the file
// replaces an .xlsx, or for an .xls becomes a new .xlsx beside it ("March.xls" → "March.xlsx"),
// so no mark outlives a run that did not commit; an .xlsx whose marked file does not read back
// soundly goes beside it as for an .xls (`problem` says so). Returns the file the results are in. When the lines are stored but the temporary file cannot replace the original, that
// file is returned and `problem` says so (the caller records it).
std::string SaveAndCommit(workbook::Workbook& book, const std::string& path, UnitOfWork& unit,
                          const std::function<void()>& beforeCommit, std::string& problem);

// What a sales import window says of a run that failed as a whole and stored nothing.
std::string ImportFailedText(const std::string& failure);

// Run right after a sales import's unit of work committed, before the marked workbook replaces
// the original (tests stop a process there); nullptr removes it.
void SetAfterCommitHook(std::function<void()> hook);

}  // namespace feeds
