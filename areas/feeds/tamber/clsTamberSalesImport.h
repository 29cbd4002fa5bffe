#pragma once
// Brings one Tamber sales workbook into the database as a batch of pending sales lines.
//
// Import reads the Month End Date from its caller first (a text that is no date: "Please enter a
// valid Month End Date." and the run ends, cancelled, with nothing opened), asks for the
// workbook, refuses one whose user may not write it and one imported before (it has the
// "TamberPly Import Results" sheet, an .xlsx written beside an .xls has it, or a stored batch
// holds its content), then walks the first sheet's used range from its third row: a row is blank
// when columns 4 to 7 are empty, when columns 4 to 7 and 9 all read "Total", or when it repeats
// the heading ("Divid", "Customer", "Shipto"); the twelfth blank row in a row ends the sheet.
// Each other row gives one pending line per non-zero amount of columns 10 to 12 under a new
// batch, all with the row's ship-to (one search for each different ship-to the rows name) and
// its product code (checked against the product list read once). Column 14 of each row that stored a line gets its status, of each row
// that stored nothing "Not Imported"; the "TamberPly Import Results" sheet gets the audit (per
// customer and status: the lines stored and their total, the rows not imported with none); the
// workbook is saved.
//
// The batch, its lines and its totals are written in one unit of work, committed only once the
// marked workbook is written: an .xlsx goes to a temporary file beside it, the unit commits, then
// the file replaces the original; an .xls gets a new .xlsx beside it (SavedPath), which is
// removed again when the commit fails. Any failure of the run (a write, the audit, the save, the
// commit) leaves no batch, no line and the files as they were, as one Critical exception on row
// -1; the run can then be repeated. A row whose cells cannot be converted (an amount whose commas
// are no thousands separators among them) or whose text is longer than its column is a Critical
// exception of its own row naming the row, column and value, and stores none of its lines. A
// ship-to number that is no whole number keeps the row's lines without a ship-to and is a
// Critical exception of the row.
//
// After Import: Outcome (and FailureMessage), HasExceptions, Exceptions (Critical, Shipto Match,
// Product Match), the lines stored (TamberSalesCollection, "K" + ID), the batch (BatchDetails)
// and the file the results went to (SavedPath).
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "areas/feeds/SalesImportAudit.h"
#include "areas/feeds/SalesImportFrame.h"
#include "areas/feeds/tamber/TamberExceptions.h"
#include "data/RecordList.h"
#include "data/clsTamberBatch.h"
#include "data/clsTamberSales.h"

class clsProgBarMgr;
namespace forms { class Form; }
namespace workbook { class Worksheet; class Workbook; }

using TamberSalesList = RecordList<clsTamberSales>;

// What the sales import needs of the window that runs it (the Tamber review window; tests use a
// stand-in): the Month End Date as typed, the owner of its dialogs and the mouse pointer.
class ITamberSalesImportCaller {
public:
    virtual ~ITamberSalesImportCaller() = default;
    virtual std::string MonthEndDateText() const = 0;
    // The window the dialogs belong to; may be null.
    virtual forms::Form* DialogOwner() const = 0;
    virtual int MousePointer() const = 0;
    virtual void setMousePointer(int pointer) = 0;
};

namespace feeds {

struct SalesWorkbookNames;

inline constexpr const char* kTamberResults = "TamberPly Import Results";

// Where an import spent its time (for the benchmark).
struct TamberImportTimes {
    std::chrono::nanoseconds opening{}, reading{}, shipToSearch{}, storing{}, audit{}, save{};
};

// How a run ended: as every sales import's.
using TamberImportOutcome = SalesImportOutcome;

// The status of a row that stored lines.
std::string TamberSalesImportStatus(bool shipToMatched, bool productKnown);
// The blank-row rules of the sales sheet (row: a sheet row).
bool IsTamberSalesRowBlank(workbook::Worksheet& sheet, int32_t row);
// The exceptions as the review window lists them: one line per sheet row and kind, in the order
// they arose ("Row 7, Shipto Match: Couldn't match ShipTo").
std::vector<std::string> TamberExceptionLines(const TamberExceptions& exceptions);
// The message after a completed run: "Tamber Ply Sales Import Completed." and the lines stored.
std::string TamberImportCompletedText(int32_t linesStored);

}  // namespace feeds

class clsTamberSalesImport {
public:
    bool HasExceptions() const { return !exceptions_.empty(); }
    const TamberExceptions& Exceptions() const { return exceptions_; }
    const TamberSalesList& TamberSalesCollection() const { return lines_; }
    std::shared_ptr<clsTamberBatch> BatchDetails() const { return batch_; }
    const std::string& SavedPath() const { return savedPath_; }
    feeds::TamberImportOutcome Outcome() const { return outcome_; }
    // The message of the row -1 Critical exception of a failed run; "" otherwise.
    std::string FailureMessage() const;
    const feeds::TamberImportTimes& Times() const { return times_; }
    // Run right before the audit, the save and the commit (a test makes each fail with them).
    void setBeforeAudit(std::function<void()> step) { beforeAudit_ = std::move(step); }
    void setBeforeSave(std::function<void()> step) { beforeSave_ = std::move(step); }
    void setBeforeCommit(std::function<void()> step) { beforeCommit_ = std::move(step); }

    // One import; `progress` (may be null) moves once at the start, once after the product list
    // and at every row position that is a multiple of 20.
    void Import(ITamberSalesImportCaller& caller, clsProgBarMgr* progress);

private:
    static const feeds::SalesWorkbookNames& tamberNames();
    void readProducts();
    // Steps from the batch to the save, in one unit of work.
    void importBook(workbook::Workbook& book, const std::string& path, clsProgBarMgr* progress);
    void ImportRow(workbook::Worksheet& sheet, int32_t row);
    int32_t GetTamberShipToID(std::string shipToID, std::string name, std::string city, std::string state);
    bool VerifyTamberProductID(int32_t majorMinorID) const { return products_.count(majorMinorID) > 0; }
    // A row that stored nothing: its Critical exception (`where` names the cell), "Not Imported"
    // in its status column and in the audit.
    void rowFailed(workbook::Worksheet& sheet, int32_t row, const std::string& where);
    void GenerateAudit(workbook::Workbook& book);
    void forgetStored();

    TamberExceptions exceptions_;
    TamberSalesList lines_;
    std::shared_ptr<clsTamberBatch> batch_;
    std::shared_ptr<clsTamberSales> blankLine_;   // the factory's new line, copied for each line
    feeds::ShipToMemo shipTos_;                   // the run's ship-to searches
    std::unordered_set<int32_t> products_;
    basic::Date activityDate_;
    std::string savedPath_;
    feeds::TamberImportOutcome outcome_ = feeds::TamberImportOutcome::Cancelled;
    feeds::TamberImportTimes times_;
    std::function<void()> beforeAudit_, beforeSave_, beforeCommit_;
    std::string contentHash_;   // of the workbook chosen; its batch carries it
    feeds::SalesImportAudit audit_;
    // The declared sizes of the line's text columns (Warehouse, ImportShipToID, Customer,
    // ShipToName, ShipToCity, ShipToState, ProductDesc): a longer cell fails its row.
    std::array<int, 7> sizes_{};
};
