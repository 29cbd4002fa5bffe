#pragma once
// Brings one KPX sales workbook into the database as a batch of pending sales lines.
//
// Import asks for the workbook, refuses one whose user may not write it and one imported
// before (it has the "Import Results" sheet, an .xlsx written beside an .xls has it, or a stored
// batch holds its content), reads the first sheet from the first dated row (from row 2) until
// two blank rows in a row, stores one pending line per data row under a new batch, matches each
// to a ship-to (one query for each different ship-to the rows name) and checks its product
// against the product list (read once), writes a status into column 12 of each data row, adds
// the "Import Results" sheet (the rows as handled: stored lines under their status, rows that
// stored nothing under "Not Imported"; blank and total rows are none) and saves the workbook.
//
// The batch, its lines and its totals are written in one unit of work, committed only once the
// marked workbook is written: an .xlsx goes to a temporary file beside it, the unit commits,
// then the file replaces the original; an .xls gets a new .xlsx beside it (SavedPath), which is
// removed again when the commit fails. Any failure of the run (a database call, the audit, the
// save) leaves no batch, no line and the files as they were, as one Critical exception on row
// -1; the run can then be repeated. A row whose cells cannot be converted (an amount whose
// commas are no thousands separators among them) or whose text is longer than its column is a
// Critical exception of its own row, naming the row, column and value, and stores nothing; the
// others go on. A row without a date is stored with the empty date (the review window marks it
// and the processing leaves it pending until the user gives it one), listed as "Activity date
// missing." and its status says so instead of "Import Successful".
//
// After Import: Outcome, HasExceptions, Exceptions (Critical, Shipto Match, Product Match), the
// lines stored (KPXSalesCollection, "K" + ID), the batch (BatchDetails) and the file the results
// went to (SavedPath); all empty when nothing was stored. Failed: the run stored nothing.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "areas/feeds/SalesImportAudit.h"
#include "areas/feeds/SalesImportFrame.h"
#include "areas/feeds/kpx/KPXExceptions.h"
#include "data/RecordList.h"
#include "data/clsKPXBatch.h"
#include "data/clsKPXSales.h"

class clsProgBarMgr;
namespace forms { class Form; }
namespace workbook { class Worksheet; class Workbook; }

using KPXSalesList = RecordList<clsKPXSales>;

namespace feeds {

struct SalesWorkbookNames;

// Where an import spent its time (for the benchmark): opening the workbook (with the test for
// an earlier import), reading the sheet, the ship-to search, storing lines and batch, the audit
// sheet, and saving with the commit.
struct SalesImportTimes {
    std::chrono::nanoseconds opening{}, reading{}, shipToSearch{}, storing{}, audit{}, save{};
};

// The text written into column 12 of a stored row: "Import Successful " and the match notes,
// or for a row without a date "Imported Without Activity Date", then "; " and the notes if any.
std::string SalesImportStatus(bool shipToMatched, bool productKnown, bool dated = true);
// A sales row is blank when columns 1 to 11 are empty after trimming, or column 10 reads
// "REPORT TOTAL" (any case, blanks around ignored). Column 12 and beyond do not count.
bool IsSalesRowBlank(workbook::Worksheet& sheet, int32_t row);

}  // namespace feeds

class clsKPXSalesImport {
public:
    bool HasExceptions() const { return !exceptions_.empty(); }
    const KPXExceptions& Exceptions() const { return exceptions_; }
    const KPXSalesList& KPXSalesCollection() const { return lines_; }
    std::shared_ptr<clsKPXBatch> BatchDetails() const { return batch_; }
    // The file the marked workbook was written to: the workbook itself, or for an .xls the
    // .xlsx beside it; empty when nothing was written.
    const std::string& SavedPath() const { return savedPath_; }
    // True when the workbook was an .xls, left as it was: SavedPath is the new .xlsx beside it.
    bool SavedBesideXls() const { return savedBesideXls_; }
    const feeds::SalesImportTimes& Times() const { return times_; }
    // How the run ended (cancelled, refused, failed or completed).
    feeds::SalesImportOutcome Outcome() const { return outcome_; }
    // The run failed as a whole and stored nothing; FailureMessage says why.
    bool Failed() const { return outcome_ == feeds::SalesImportOutcome::Failed; }
    // The message of the row -1 Critical exception; "" when there is none.
    std::string FailureMessage() const;
    // Runs right before the unit of work commits (a test makes the commit fail with it).
    void setBeforeCommit(std::function<void()> check) { beforeCommit_ = std::move(check); }

    // One import; `caller` owns the dialogs and shows the hourglass, `progress` (may be null)
    // moves twice before the dialog and once every 20 rows.
    void Import(forms::Form* caller, clsProgBarMgr* progress);

private:
    static const feeds::SalesWorkbookNames& kpxNames();
    void readProducts();
    // Steps 6 to 10: batch, rows, audit, totals and save, in one unit of work.
    void importBook(workbook::Workbook& book, const std::string& path, clsProgBarMgr* progress);
    int32_t findFirstDataRow(workbook::Worksheet& sheet, int32_t lastRow);
    void ImportRow(workbook::Worksheet& sheet, int32_t row);
    int32_t GetKPXShipToID(const basic::Variant& warehouse, int32_t shipToNumber, const std::string& name,
                           const std::string& city, const std::string& state, const std::string& column8);
    // A row that stored nothing: "Not Imported" in its status column and in the audit.
    void notImported(workbook::Worksheet& sheet, int32_t row, const std::string& customer);
    void GenerateAudit(workbook::Workbook& book);
    void saveAndCommit(workbook::Workbook& book, const std::string& path, class UnitOfWork& unit);
    // What was collected for a run that stored nothing in the end.
    void forgetStored();

    KPXExceptions exceptions_;
    KPXSalesList lines_;
    std::shared_ptr<clsKPXBatch> batch_;
    std::shared_ptr<clsKPXSales> blankLine_;   // the factory's new line, copied for each row
    feeds::ShipToMemo shipTos_;                 // the run's ship-to searches
    std::unordered_set<int32_t> products_;
    std::string savedPath_;
    bool savedBesideXls_ = false;
    feeds::SalesImportOutcome outcome_ = feeds::SalesImportOutcome::Cancelled;
    feeds::SalesImportTimes times_;
    std::function<void()> beforeCommit_;
    std::string contentHash_;   // of the workbook chosen; its batch carries it
    feeds::SalesImportAudit audit_;
    // The declared sizes of the line's text columns (Warehouse, Customer, ImportShipToID,
    // ShipToName, ShipToCity, ShipToState, ProductDesc): a longer cell fails its row.
    std::array<int, 7> sizes_{};
};
