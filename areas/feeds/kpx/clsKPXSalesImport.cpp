/*
 * Imports one KPX sales workbook into a new batch inside a single unit of work. Import checks
 * permission, loads product codes and column sizes, then opens the workbook through the shared
 * sales helpers; importBook creates and claims the batch, finds the first dated row, stores each
 * row through ImportRow, writes the audit sheet, then saves and commits. A row whose cells cannot
 * be read becomes a Critical exception marked "Not Imported" while the run goes on; a failure
 * while storing is rethrown, ends the run, and forgetStored drops what the rollback undid. Each
 * phase's time is added to its member of times_.
 */
#include "areas/feeds/kpx/clsKPXSalesImport.h"

#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/ImportSteps.h"
#include "areas/feeds/SalesImportAudit.h"
#include "areas/feeds/SalesImportFrame.h"
#include "data/DefinedSizes.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/Workbook.h"

namespace {

// An error number of this import's own, placed in the user range, raised when no row carries a
// date.
constexpr int32_t kNoDatedRow = basic::err::UserBase + 0x653;

using feeds::Timed;

// One data row as read and converted, before anything is stored.
struct SalesRow {
    basic::Date activityDate;
    bool noDate = false;   // column 1 empty: stored with the empty date
    basic::Variant warehouse, customer, importShipTo, productDesc;
    int32_t shipToNumber = 0, majorMinorID = 0;
    std::string shipToName, city, state, column8, productText;
    basic::Currency amount;
};

// Builds a match exception of type Kind tied to the stored line and its sheet row and appends it
// to the list.
template <class Kind>
void addLineException(KPXExceptions& list, const char* message, int32_t row, const std::shared_ptr<clsKPXSales>& line) {
    auto e = std::make_shared<Kind>();
    e->setKpxSales(line);
    e->setLocalMessage(message);
    e->setLocalRowID(row);
    list.push_back(e);
}

}  // namespace

namespace feeds {

std::string SalesImportStatus(bool shipToMatched, bool productKnown, bool dated) {
    // Each failed match adds its note; when both fail the notes read "Couldn't Match Ship-to;
    // Couldn't Match Product".
    const std::string notes =
        std::string(shipToMatched ? "" : "Couldn't Match Ship-to; ") + (productKnown ? "" : "Couldn't Match Product");
    // Stored, but not booked until the user gives it a date: no success to report.
    if (!dated) return "Imported Without Activity Date" + (notes.empty() ? "" : "; " + notes);
    // Both matched and dated gives "Import Successful " with a trailing blank; only the ship-to
    // unmatched gives "Import Successful Couldn't Match Ship-to; ".
    return "Import Successful " + notes;
}

bool IsSalesRowBlank(workbook::Worksheet& sheet, int32_t row) {
    try {
        // Blank means columns 1 to 11 all blank; a row with content counts as blank only when
        // column 10 reads REPORT TOTAL, ignoring case and outer blanks, so the total line ends the
        // data like a blank row.
        for (int32_t c = 1; c <= 11; ++c)
            if (!basic::Trim(CellText(sheet.Cells(row, c))).empty())
                return basic::Trim(basic::UCase(CellText(sheet.Cells(row, 10)))) == "REPORT TOTAL";
        return true;
    } catch (...) { basic::Reraise("[clsKPXSalesImport_IsRowBlank]"); }
}

}  // namespace feeds

void clsKPXSalesImport::Import(forms::Form* caller, clsProgBarMgr* progress) {
    using feeds::SalesImportOutcome;
    // Cancelled stays the outcome when the workbook is not opened and nothing fails.
    outcome_ = SalesImportOutcome::Cancelled;
    if (!feeds::MayImport()) {
        outcome_ = SalesImportOutcome::Refused;
        return;
    }
    // The ship-to cache is emptied so each run looks its matches up afresh.
    shipTos_.clear();
    feeds::ImportPointer pointer(caller);
    std::shared_ptr<workbook::Workbook> book;
    std::string path;
    try {
        feeds::Advance(progress);
        readProducts();
        feeds::Advance(progress);
        // path, book and contentHash_ are filled by this call and used by importBook and by the
        // re-import check below; the last argument lets the opener release the pointer.
        const auto opened = feeds::OpenSalesWorkbook(caller, kpxNames(), path, book, contentHash_, times_.opening,
                                                     [&] { pointer.release(); });
        if (opened == feeds::Opened::Refused) outcome_ = SalesImportOutcome::Refused;
        // Only a workbook actually opened is imported; any other answer leaves Cancelled or
        // Refused.
        if (opened == feeds::Opened::Yes) {
            importBook(*book, path, progress);
            outcome_ = SalesImportOutcome::Completed;
        }
    } catch (...) {
        // The error text is taken first, before other calls in the handler can replace the current
        // error.
        const std::string failure = feeds::RunCriticalText(feeds::CurrentError());
        pointer.release();
        forgetStored();
        // Another run stored this workbook meanwhile: refused, as at opening.
        if (feeds::RefusedAsImported(caller, kpxNames(), path, contentHash_)) {
            outcome_ = SalesImportOutcome::Refused;
        } else {
            // Row -1 marks the run-wide failure that FailureMessage looks for.
            feeds::AddCritical(exceptions_, failure, -1);
            outcome_ = SalesImportOutcome::Failed;
        }
    }
    // Runs on every path, refusal and failure included.
    feeds::CloseQuietly(book);
}

const feeds::SalesWorkbookNames& clsKPXSalesImport::kpxNames() {
    // Built once and shared by opening, claiming and the re-import check, so all three use the
    // same batch table and results sheet name.
    static const feeds::SalesWorkbookNames names{"[clsKPXSalesImport_OpenWorkbook]", feeds::kImportResults,
                                                 "Can't re-import KPX Spreadsheets", "KPXBatch"};
    return names;
}

std::string clsKPXSalesImport::FailureMessage() const {
    for (const auto& e : exceptions_)
        if (e->RowID() == -1 && e->ExceptionType() == feeds::kCritical) return e->Message();
    return "";
}

void clsKPXSalesImport::readProducts() {
    try {
        products_ = feeds::ProductCodes(*gDB().GetAllKPXProduct());
        // The order of these names fixes the indices of sizes_, 0 for Warehouse through 6 for
        // ProductDesc, as ImportRow uses them.
        static const char* const kColumns[] = {"Warehouse",  "Customer",    "ImportShipToID", "ShipToName",
                                               "ShipToCity", "ShipToState", "ProductDesc"};
        sizes_ = clsdb_detail::DefinedSizes(*gDB().DBExec(), "KPXSales", kColumns);
    } catch (...) { basic::Reraise("[clsKPXSalesImport_ReadProducts]"); }
}

void clsKPXSalesImport::importBook(workbook::Workbook& book, const std::string& path, clsProgBarMgr* progress) {
    // Everything below runs inside this unit: it is committed only in saveAndCommit, and an
    // exception leaving this method undoes the batch and its lines.
    UnitOfWork unit;
    auto sheet = book.Sheets(1);
    if (sheet->isChart())
        basic::Raise(workbook::ErrWorkbook, "[clsKPXSalesImport_Import]", "The first sheet of the workbook is a chart.");
    {
        Timed t(times_.storing);
        batch_ = gDB().CreateKPXBatch(path);
        // The batch exists before any row is read, and the content hash is claimed under its ID,
        // so the same content can be refused at a later opening.
        feeds::ClaimWorkbook(kpxNames(), batch_->BatchID(), contentHash_, path);
    }
    const int32_t lastRow = feeds::LastUsedRow(*sheet);
    int32_t firstRow = 0;
    {
        Timed t(times_.reading);
        firstRow = findFirstDataRow(*sheet, lastRow);
    }
    // One blank row is skipped; two in a row end the data, so with rows 30 and 31 blank the loop
    // stops at 31 even if later rows hold sales.
    bool blankBefore = false;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        // Counted on the sheet's row number, not from firstRow, so the bar moves at rows 20, 40
        // and so on.
        if (row % 20 == 0) feeds::Advance(progress);
        bool blank = false;
        {
            Timed t(times_.reading);
            blank = feeds::IsSalesRowBlank(*sheet, row);
        }
        if (blank) {
            if (blankBefore) break;
            blankBefore = true;
            continue;
        }
        blankBefore = false;
        ImportRow(*sheet, row);
    }
    {
        Timed t(times_.audit);
        GenerateAudit(book);
    }
    {
        Timed t(times_.storing);
        // Written after all rows so its totals include every stored line.
        batch_->UpdateRow();
    }
    Timed t(times_.save);
    saveAndCommit(book, path, unit);
}

int32_t clsKPXSalesImport::findFirstDataRow(workbook::Worksheet& sheet, int32_t lastRow) {
    try {
        // Starts at row 2; reading begins at the first non-blank row with a date in column 1, so
        // undated rows above it are never imported.
        for (int32_t row = 2; row <= lastRow; ++row)
            if (!feeds::IsSalesRowBlank(sheet, row) && feeds::HoldsDate(feeds::CellValue(sheet.Cells(row, 1))))
                return row;
        // With no such row the run fails instead of storing an empty batch.
        basic::Raise(kNoDatedRow, "Ledgra", "No row from row 2 on holds a date in column 1: the sheet has no sales.");
    } catch (...) { basic::Reraise("[clsKPXSalesImport_FindFirstRow]"); }
}

void clsKPXSalesImport::ImportRow(workbook::Worksheet& sheet, int32_t row) {
    // Reading and converting the cells stores nothing: a row that fails here is its own
    // Critical exception (naming the row, column and value), reads "Not Imported" and reading
    // goes on.
    SalesRow v;
    feeds::RowCells cells(sheet, row);
    std::string customer;   // the audit's, as far as it reads
    try {
        // Read apart from the other cells so the audit can still name the customer when a later
        // cell fails; a failure here leaves it empty.
        customer = feeds::CellText(sheet.Cells(row, 3));
    } catch (...) {
    }
    try {
        Timed t(times_.reading);
        const basic::Variant date = cells.value(1);
        // A row without a date is kept as a pending line with the empty date, which the review
        // window lets the user correct; it is listed so that the user does.
        v.noDate = date.isEmpty() || (date.isString() && basic::Trim(date.toString()).empty());
        // CDate is called only for a non-blank value; one it cannot convert throws into the
        // Critical handler below.
        v.activityDate = v.noDate ? basic::Date() : basic::CDate(date);
        v.warehouse = cells.value(2);
        // The text result is not kept: the call is made with the column name and defined size,
        // while v keeps the cell's own value.
        cells.text(2, "Warehouse", sizes_[0]);
        v.customer = cells.value(3);
        cells.text(3, "Customer", sizes_[1]);
        v.importShipTo = cells.value(4);
        cells.text(4, "ImportShipToID", sizes_[2]);
        // Column 4 is read twice: as the raw value stored as ImportShipToID and as the whole
        // number the ship-to search uses.
        v.shipToNumber = cells.whole(4);
        v.shipToName = cells.text(5, "ShipToName", sizes_[3]);
        v.city = cells.text(6, "ShipToCity", sizes_[4]);
        v.state = cells.text(7, "ShipToState", sizes_[5]);
        v.column8 = cells.text(8);
        v.majorMinorID = cells.whole(9);
        v.productDesc = cells.value(10);
        v.productText = cells.text(10, "ProductDesc", sizes_[6]);
        v.amount = cells.amount(11);
        // The missing date is reported, yet the row still goes on to be stored.
        if (v.noDate) feeds::AddCritical(exceptions_, "Activity date missing.", row);
    } catch (...) {
        feeds::AddCritical(exceptions_,
                           feeds::RowCriticalText(feeds::CurrentError().tagged("[clsKPXSalesImport_ImportRow]")) + " " +
                               cells.where(),
                           row);
        notImported(sheet, row, customer);
        return;
    }
    // From here on the database is written: a failure ends the whole run.
    try {
        int32_t shipToID = -1;
        {
            Timed t(times_.shipToSearch);
            shipToID = GetKPXShipToID(v.warehouse, v.shipToNumber, v.shipToName, v.city, v.state, v.column8);
        }
        // A copy of the factory's new line: bound to the same database without opening a test
        // connection for each of tens of thousands of lines.
        if (!blankLine_) blankLine_ = gDB().CreateKPXSales();
        auto line = std::make_shared<clsKPXSales>(*blankLine_);
        line->setKPXShipToID(shipToID);
        line->setImportShipToID(v.importShipTo);
        line->setActivityDate(v.activityDate);
        line->setWarehouse(v.warehouse);
        line->setCustomer(v.customer);
        line->setProductDesc(v.productDesc);
        line->setSalesAmt(v.amount);
        line->setShiptoName(v.shipToName);
        line->setShipToCity(v.city);
        line->setShipToState(v.state);
        line->setBatchID(batch_->BatchID());
        line->setKPXProductDesc(v.productText);
        line->setMajorMinorID(v.majorMinorID);
        // GetKPXShipToID gives -1 when nothing matches, so only an ID from 1 up counts as matched.
        const bool shipToMatched = shipToID >= 1;
        if (!shipToMatched)
            addLineException<clsKPXExceptionMatchShipto>(exceptions_, "Couldn't match ShipTo", row, line);
        // Checked against the codes readProducts loaded at the start of the run.
        const bool productKnown = products_.count(v.majorMinorID) > 0;
        // One exception a line: the ship-to's wins.
        if (!productKnown && shipToMatched)
            addLineException<clsKPXExceptionMatchProduct>(exceptions_, "Couldn't match Product", row, line);
        {
            Timed t(times_.storing);
            line->AddRow();
        }
        // The batch totals grow with each stored line and are written once, at the end of
        // importBook.
        batch_->setTotalRows(batch_->TotalRows() + 1);
        batch_->setTotalSales(batch_->TotalSales() + v.amount);
        const std::string status = feeds::SalesImportStatus(shipToMatched, productKnown, !v.noDate);
        feeds::PutText(sheet.Cells(row, 12), status);
        audit_.AddRecord(customer, v.amount, status);
        // The key is built after AddRow, from the line's KPXSalesID with a "K" in front.
        lines_.Add(line, "K" + std::to_string(line->KPXSalesID()));
    } catch (...) { basic::Reraise("[clsKPXSalesImport_ImportRow]"); }
}

void clsKPXSalesImport::notImported(workbook::Worksheet& sheet, int32_t row, const std::string& customer) {
    try {
        feeds::PutText(sheet.Cells(row, 12), feeds::kNotImported);
        // A row that stored nothing enters the audit with an empty Currency amount.
        audit_.AddRecord(customer, basic::Currency(), feeds::kNotImported);
    } catch (...) { basic::Reraise("[clsKPXSalesImport_ImportRow]"); }
}

int32_t clsKPXSalesImport::GetKPXShipToID(const basic::Variant& warehouse, int32_t shipToNumber,
                                          const std::string& name, const std::string& city, const std::string& state,
                                          const std::string& column8) {
    try {
        // An Empty or Null warehouse becomes "" so the cache key and the query both get a string.
        const std::string branch = warehouse.isEmpty() || warehouse.isNull() ? "" : basic::CStr(warehouse);
        const std::string number = std::to_string(shipToNumber);
        // The six texts form the cache key; the lambda runs the database search, and its -1 for no
        // row is what ImportRow reads as unmatched.
        return shipTos_.find({branch, number, name, city, state, column8}, [&] {
            auto rs = gDB().FindKPXShipTo(branch, shipToNumber, name, city, state, column8);
            if (rs->EOF_()) return int32_t{-1};
            return basic::CLng(rs->Fields().Item(basic::Variant("KPXShipToID")).Value());
        });
    } catch (...) { basic::Reraise("[clsKPXSalesImport_GetKPXShipToID]"); }
}

void clsKPXSalesImport::GenerateAudit(workbook::Workbook& book) {
    // The rows as the run handled them: each stored line under its status with its amount, each
    // row that stored nothing under "Not Imported" with none; blank and total rows are no rows.
    try {
        feeds::WriteAuditSheet(book, feeds::kImportResults, audit_);
    } catch (...) { basic::Reraise("[clsKPXSalesImport_GenerateAudit]"); }
}

void clsKPXSalesImport::saveAndCommit(workbook::Workbook& book, const std::string& path, UnitOfWork& unit) {
    try {
        std::string problem;
        // Asked first: once saved, the workbook is the new .xlsx.
        const bool oldFormat = book.isOldFormat();
        savedPath_ = feeds::SaveAndCommit(book, path, unit, beforeCommit_, problem);
        // savedPath_ and savedBesideXls_ are what XlsResultNote takes to tell the user where the
        // results went.
        savedBesideXls_ = oldFormat;
        // A save or commit problem reported without an exception becomes a run-wide Critical on
        // row -1, which FailureMessage then returns.
        if (!problem.empty()) feeds::AddCritical(exceptions_, problem, -1);
    } catch (...) { basic::Reraise("[clsKPXSalesImport_Save]"); }
}

void clsKPXSalesImport::forgetStored() {
    // The unit of work rolled back: no batch, no line. Match exceptions would point at lines
    // that were never stored; Critical ones still say what went wrong.
    batch_.reset();
    lines_ = KPXSalesList();
    savedPath_.clear();
    savedBesideXls_ = false;
    std::erase_if(exceptions_, [](const std::shared_ptr<IKPXException>& e) { return e->ExceptionType() != feeds::kCritical; });
}
