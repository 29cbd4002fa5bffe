#include "areas/feeds/tamber/clsTamberSalesImport.h"

#include <set>

#include "areas/feeds/SalesImportAudit.h"
#include "areas/feeds/SalesImportFrame.h"
#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/ImportSteps.h"
#include "data/DefinedSizes.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/workbook/Workbook.h"

using feeds::Timed;

// Named apart: the feeds' sources may share one translation unit.
namespace tamberimport {

constexpr int32_t kFirstPosition = 3;   // positions 1 and 2 of the used range are headings
constexpr int32_t kBlankRowsEndingSheet = 12;
const int32_t kAmountColumns[] = {10, 11, 12};
constexpr int32_t kStatusColumn = 14;

// The hourglass over the caller until the scope ends (or release), then the arrow.
class CallerPointer {
public:
    explicit CallerPointer(ITamberSalesImportCaller& caller) : caller_(&caller) {
        caller_->setMousePointer(forms::vbHourglass);
    }
    ~CallerPointer() { release(); }
    void release() {
        if (caller_) caller_->setMousePointer(forms::vbArrow);
        caller_ = nullptr;
    }
    CallerPointer(const CallerPointer&) = delete;
    CallerPointer& operator=(const CallerPointer&) = delete;

private:
    ITamberSalesImportCaller* caller_;
};

// A ship-to number as the search takes it: empty (searched as 0) or digits after an optional
// minus, blanks around allowed.
bool isWholeNumber(const std::string& text) {
    std::string digits = basic::Trim(text);
    if (digits.empty()) return true;
    if (digits[0] == '-') digits.erase(0, 1);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

std::string trimmed(workbook::Worksheet& sheet, int32_t row, int32_t column) {
    return basic::Trim(feeds::CellText(sheet.Cells(row, column)));
}

// The cells of one sales row that every line of it shares, read once.
struct SalesRow {
    basic::Variant warehouse, importShipTo, customer, productDesc;
    std::string shipToText, name, city, state, productText;
    int32_t majorMinorID = 0;
};

}  // namespace tamberimport


namespace feeds {

std::string TamberSalesImportStatus(bool shipToMatched, bool productKnown) {
    return std::string("TamberPly Import Successful ") + (shipToMatched ? "" : "Couldn't Match Ship-to; ") +
           (productKnown ? "" : "Couldn't Match Product");
}

bool IsTamberSalesRowBlank(workbook::Worksheet& sheet, int32_t row) {
    try {
        bool totals = true;
        for (int32_t c : {4, 5, 6, 7, 9}) totals = tamberimport::trimmed(sheet, row, c) == "Total" && totals;
        if (totals) return true;
        bool empty = true;
        for (int32_t c : {4, 5, 6, 7}) empty = tamberimport::trimmed(sheet, row, c).empty() && empty;
        if (empty) return true;
        // A repeated heading row.
        const bool divid = tamberimport::trimmed(sheet, row, 1) == "Divid";
        const bool customer = tamberimport::trimmed(sheet, row, 2) == "Customer";
        const bool shipto = tamberimport::trimmed(sheet, row, 3) == "Shipto";
        return divid && customer && shipto;
    } catch (...) { basic::Reraise("[clsTamberSalesImport_IsRowBlank]"); }
}

std::vector<std::string> TamberExceptionLines(const TamberExceptions& exceptions) {
    std::vector<std::string> lines;
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const auto& e : exceptions) {
        // A row's three amount columns raise the same exception three times: one line says it.
        if (!seen.insert({e->RowID(), e->ExceptionType()}).second && e->ExceptionType() != kCritical) continue;
        lines.push_back("Row " + std::to_string(e->RowID()) + ", " + e->ExceptionTypeString() + ": " + e->Message());
    }
    return lines;
}

std::string TamberImportCompletedText(int32_t linesStored) {
    return "Tamber Ply Sales Import Completed.\n\n" + std::to_string(linesStored) +
           (linesStored == 1 ? " sales line" : " sales lines") + " stored.";
}

}  // namespace feeds

std::string clsTamberSalesImport::FailureMessage() const {
    if (outcome_ != feeds::TamberImportOutcome::Failed) return "";
    for (const auto& e : exceptions_)
        if (e->RowID() == -1 && e->ExceptionType() == feeds::kCritical) return e->Message();
    return "";
}

void clsTamberSalesImport::Import(ITamberSalesImportCaller& caller, clsProgBarMgr* progress) {
    forms::Form* owner = caller.DialogOwner();
    outcome_ = feeds::TamberImportOutcome::Cancelled;
    shipTos_.clear();
    if (!feeds::MayImport()) {
        outcome_ = feeds::TamberImportOutcome::Refused;
        return;
    }
    // The date every line gets: a text that is no date would fail every row, and the workbook
    // would still be marked as imported.
    const std::string dateText = basic::Trim(caller.MonthEndDateText());
    if (dateText.empty() || !basic::IsDate(basic::Variant(dateText))) {
        forms::MsgBox("Please enter a valid Month End Date.", forms::vbOKOnly | forms::vbExclamation, "Import Sales", owner);
        return;
    }
    activityDate_ = basic::CDate(basic::Variant(dateText)).datePart();
    std::shared_ptr<workbook::Workbook> book;
    tamberimport::CallerPointer pointer(caller);
    std::string path;
    try {
        feeds::Advance(progress);
        readProducts();
        feeds::Advance(progress);
        const auto opened = feeds::OpenSalesWorkbook(owner, tamberNames(), path, book, contentHash_, times_.opening,
                                                     [&] { pointer.release(); });
        if (opened == feeds::Opened::Refused) outcome_ = feeds::TamberImportOutcome::Refused;
        if (opened == feeds::Opened::Yes) {
            importBook(*book, path, progress);
            outcome_ = feeds::TamberImportOutcome::Completed;
        }
    } catch (...) {
        const std::string failure = feeds::RunCriticalText(feeds::CurrentError());
        pointer.release();
        forgetStored();
        // Another run stored this workbook meanwhile: refused, as at opening.
        if (feeds::RefusedAsImported(owner, tamberNames(), path, contentHash_)) {
            outcome_ = feeds::TamberImportOutcome::Refused;
        } else {
            feeds::AddCritical(exceptions_, failure, -1);
            outcome_ = feeds::TamberImportOutcome::Failed;
        }
    }
    feeds::CloseQuietly(book);
}

const feeds::SalesWorkbookNames& clsTamberSalesImport::tamberNames() {
    static const feeds::SalesWorkbookNames names{"[clsTamberSalesImport_OpenWorkbook]", feeds::kTamberResults,
                                                 "Can't re-import Tamber Spreadsheets", "TamberBatch"};
    return names;
}

void clsTamberSalesImport::readProducts() {
    try {
        products_ = feeds::ProductCodes(*gDB().GetAllTamberProduct());
        static const char* const kColumns[] = {"Warehouse",  "ImportShipToID", "Customer",   "ShipToName",
                                               "ShipToCity", "ShipToState",    "ProductDesc"};
        sizes_ = clsdb_detail::DefinedSizes(*gDB().DBExec(), "TamberSales", kColumns);
    } catch (...) { basic::Reraise("[clsTamberSalesImport_ReadProducts]"); }
}

void clsTamberSalesImport::importBook(workbook::Workbook& book, const std::string& path, clsProgBarMgr* progress) {
    auto sheet = book.Sheets(1);
    if (sheet->isChart())
        basic::Raise(workbook::ErrWorkbook, "[clsTamberSalesImport_Import]", "The first sheet of the workbook is a chart.");
    UnitOfWork unit;
    {
        Timed t(times_.storing);
        batch_ = gDB().CreateTamberBatch(path);
        feeds::ClaimWorkbook(tamberNames(), batch_->BatchID(), contentHash_, path);
    }
    const workbook::Range used = sheet->UsedRange();
    const int32_t top = used.Row(), positions = used.RowsCount();
    auto rowAt = [&](int32_t k) { return top + k - 1; };
    int32_t blanks = 0;
    for (int32_t k = tamberimport::kFirstPosition; k <= positions; ++k) {
        if (k % 20 == 0) feeds::Advance(progress);
        bool blank = false;
        {
            Timed t(times_.reading);
            blank = feeds::IsTamberSalesRowBlank(*sheet, rowAt(k));
        }
        if (blank) {
            if (blanks >= tamberimport::kBlankRowsEndingSheet - 1) break;
            ++blanks;
            continue;
        }
        blanks = 0;
        ImportRow(*sheet, rowAt(k));
    }
    {
        Timed t(times_.audit);
        if (beforeAudit_) beforeAudit_();
        GenerateAudit(book);
    }
    {
        Timed t(times_.storing);
        batch_->UpdateRow();
    }
    Timed t(times_.save);
    try {
        if (beforeSave_) beforeSave_();
        std::string problem;
        savedPath_ = feeds::SaveAndCommit(book, path, unit, beforeCommit_, problem);
        if (!problem.empty()) feeds::AddCritical(exceptions_, problem, -1);
    } catch (...) { basic::Reraise("[clsTamberSalesImport_Save]"); }
}

void clsTamberSalesImport::ImportRow(workbook::Worksheet& sheet, int32_t row) {
    // Reading and converting the row's cells, its three amounts among them, stores nothing: a row
    // that fails there is its own Critical exception (naming the row, column and value), reads
    // "Not Imported" and stores none of its lines. A write that fails ends the whole run.
    tamberimport::SalesRow v;
    feeds::RowCells cells(sheet, row);
    basic::Currency amounts[3];
    try {
        Timed t(times_.reading);
        v.warehouse = cells.value(1);
        cells.text(1, "Warehouse", sizes_[0]);
        v.importShipTo = cells.value(2);
        v.shipToText = cells.text(2, "ImportShipToID", sizes_[1]);
        v.customer = cells.value(4);
        cells.text(4, "Customer", sizes_[2]);
        v.name = cells.text(4, "ShipToName", sizes_[3]);
        v.city = cells.text(6, "ShipToCity", sizes_[4]);
        v.state = cells.text(7, "ShipToState", sizes_[5]);
        v.majorMinorID = cells.whole(8);
        v.productDesc = cells.value(9);
        v.productText = cells.text(9, "ProductDesc", sizes_[6]);
        for (size_t i = 0; i < 3; ++i) amounts[i] = cells.amount(tamberimport::kAmountColumns[i]);
    } catch (...) {
        rowFailed(sheet, row, cells.where());
        return;
    }
    int32_t shipToID = -1;
    if (!tamberimport::isWholeNumber(v.shipToText)) {
        // Searched with no number, the row would match nothing anyway: its lines are kept
        // unmatched and the row says why.
        feeds::AddCritical(exceptions_, "The ship-to number \"" + basic::Trim(v.shipToText) +
                                            "\" is not a whole number; the row's lines are kept without a ship-to. " +
                                            cells.where(),
                           row);
    } else {
        try {
            Timed t(times_.shipToSearch);
            // One search serves the row's three amount columns: they share its ship-to.
            shipToID = GetTamberShipToID(v.shipToText, v.name, v.city, v.state);
        } catch (...) { basic::Reraise("[clsTamberSalesImport_ImportRow]"); }
    }
    const bool shipToMatched = shipToID >= 1;
    const bool productKnown = VerifyTamberProductID(v.majorMinorID);
    const std::string status = feeds::TamberSalesImportStatus(shipToMatched, productKnown);
    const std::string customer = basic::CStr(v.customer.isEmpty() ? basic::Variant(std::string()) : v.customer);
    for (const basic::Currency amount : amounts) {
        try {
            // A copy of the factory's new line: bound to the same database without opening a
            // test connection for each of tens of thousands of lines.
            if (!blankLine_) blankLine_ = gDB().CreateTamberSales();
            auto line = std::make_shared<clsTamberSales>(*blankLine_);
            line->setTamberShipToID(shipToMatched ? shipToID : -1);
            line->setImportShipToID(v.importShipTo);
            line->setActivityDate(activityDate_);
            line->setCustomer(v.customer);
            line->setProductDesc(v.productDesc);
            line->setWarehouse(v.warehouse);
            line->setSalesAmt(amount);
            line->setShiptoName(v.name);
            line->setShipToCity(v.city);
            line->setShipToState(v.state);
            line->setBatchID(batch_->BatchID());
            line->setTamberProductDesc(v.productText);
            line->setMajorMinorID(v.majorMinorID);
            if (!shipToMatched)
                feeds::AppendRecordException<clsTamberExceptionMatchShipto, clsTamberExceptionCritical>(
                    exceptions_, "AddException_MatchShipto", "Couldn't match ShipTo", row, line);
            if (!productKnown && shipToMatched)
                feeds::AppendRecordException<clsTamberExceptionMatchProduct, clsTamberExceptionCritical>(
                    exceptions_, "AddException_MatchProduct", "Couldn't match Product", row, line);
            if (amount == basic::Currency()) continue;
            {
                Timed t(times_.storing);
                line->AddRow();
            }
            batch_->setTotalRows(batch_->TotalRows() + 1);
            batch_->setTotalSales(batch_->TotalSales() + amount);
            feeds::PutText(sheet.Cells(row, tamberimport::kStatusColumn), status);
            audit_.AddRecord(customer, amount, status);
            lines_.Add(line, "K" + std::to_string(line->TamberSalesID()));
        } catch (...) { basic::Reraise("[clsTamberSalesImport_CreateSalesLines]"); }
    }
}

void clsTamberSalesImport::rowFailed(workbook::Worksheet& sheet, int32_t row, const std::string& where) {
    feeds::AddCritical(exceptions_,
                       feeds::RowCriticalText(feeds::CurrentError().tagged("[clsTamberSalesImport_ImportRow]")) + " " +
                           where,
                       row);
    std::string customer;
    try {
        customer = feeds::CellText(sheet.Cells(row, 4));
    } catch (...) {
    }
    try {
        feeds::PutText(sheet.Cells(row, tamberimport::kStatusColumn), feeds::kNotImported);
        audit_.AddRecord(customer, basic::Currency(), feeds::kNotImported);
    } catch (...) { basic::Reraise("[clsTamberSalesImport_ImportRow]"); }
}

int32_t clsTamberSalesImport::GetTamberShipToID(std::string shipToID, std::string name, std::string city,
                                                std::string state) {
    try {
        return shipTos_.find({shipToID, name, city, state}, [&] {
            auto rs = gDB().FindTamberShipTo(shipToID, name, city, state);
            if (rs->EOF_()) return int32_t{-1};
            return basic::CLng(rs->Fields().Item(basic::Variant("TamberShipToID")).Value());
        });
    } catch (...) { basic::Reraise("[clsTamberSalesImport_GetTamberShipToID]"); }
}

void clsTamberSalesImport::GenerateAudit(workbook::Workbook& book) {
    // The rows as the run handled them: each stored line under its row's status with its
    // amount, each row that stored nothing under "Not Imported" with none.
    try {
        feeds::WriteAuditSheet(book, feeds::kTamberResults, audit_);
    } catch (...) { basic::Reraise("[clsTamberSalesImport_CreateAuditReportSheet]"); }
}

void clsTamberSalesImport::forgetStored() {
    // The unit of work rolled back: no batch, no line. Match exceptions would point at lines
    // that were never stored; Critical ones still say what went wrong.
    batch_.reset();
    lines_ = TamberSalesList();
    savedPath_.clear();
    std::erase_if(exceptions_,
                  [](const std::shared_ptr<ITamberException>& e) { return e->ExceptionType() != feeds::kCritical; });
}
