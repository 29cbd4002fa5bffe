#pragma once
// The frame both feeds' sales imports share around their own walk of the sheet: the choice of
// the workbook (the file dialog again after a read-only file or one that does not open), the
// refusal of a workbook imported before, and the save that commits the run's unit of work.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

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

enum class Opened { Yes, Ended, Refused };

// What one feed's sales import calls its workbooks.
struct SalesWorkbookNames {
    std::string openTag;       // tags a file that fails to open ("[clsKPXSalesImport_OpenWorkbook]")
    std::string resultsSheet;  // the sheet that marks a workbook as imported
    std::string refusedTitle;  // "Can't re-import … Spreadsheets"
};

// "Select Import XLS" for an .xls or .xlsx until a workbook is open (`path` and `book` set) or
// the user gives up. Yes: it was not imported before. Refused: it was (its results sheet, or for
// an .xls a marked twin beside it), and the user was told so after `beforeTelling` ran. Ended:
// after the cancel message, or No to "The selected file is designated as Read Only.  Try
// another?" or to "There is no workbook open.  Try to open another file?". `opening` adds the
// time spent opening and testing.
Opened OpenSalesWorkbook(forms::Form* owner, const SalesWorkbookNames& names, std::string& path,
                         std::shared_ptr<workbook::Workbook>& book, std::chrono::nanoseconds& opening,
                         const std::function<void()>& beforeTelling);

// Writes the marked workbook and commits `unit` (running `beforeCommit` first): an .xlsx goes
// to a temporary file beside it, the unit commits, then the file replaces the original; an .xls
// gets a new .xlsx beside it, removed again when the commit fails; so does an .xlsx whose marked
// file does not read back soundly (`problem` says so). Returns the file the results
// are in. When the lines are stored but the temporary file cannot replace the original, that
// file is returned and `problem` says so (the caller records it).
std::string SaveAndCommit(workbook::Workbook& book, const std::string& path, UnitOfWork& unit,
                          const std::function<void()>& beforeCommit, std::string& problem);

}  // namespace feeds
