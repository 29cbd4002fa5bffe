#include "areas/feeds/tamber/clsTamberSalesImport.h"

#include <set>

#include "areas/feeds/SalesImportAudit.h"
#include "areas/feeds/SalesImportFrame.h"
#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/ImportSteps.h"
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

int32_t cellLong(const workbook::Range& cell) {
    const basic::Variant v = feeds::CellValue(cell);
    return v.isEmpty() ? 0 : basic::CLng(v);
}

basic::Currency cellCurrency(const workbook::Range& cell) {
    const basic::Variant v = feeds::CellValue(cell);
    return v.isEmpty() ? basic::Currency() : basic::CCur(v);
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
    try {
        feeds::Advance(progress);
        readProducts();
        feeds::Advance(progress);
        std::string path;
        const feeds::SalesWorkbookNames names{"[clsTamberSalesImport_OpenWorkbook]", feeds::kTamberResults,
                                              "Can't re-import Tamber Spreadsheets"};
        const auto opened =
            feeds::OpenSalesWorkbook(owner, names, path, book, times_.opening, [&] { pointer.release(); });
        if (opened == feeds::Opened::Refused) outcome_ = feeds::TamberImportOutcome::Refused;
        if (opened == feeds::Opened::Yes) {
            importBook(*book, path, progress);
            outcome_ = feeds::TamberImportOutcome::Completed;
        }
    } catch (...) {
        pointer.release();
        forgetStored();
        feeds::AddCritical(exceptions_, feeds::RunCriticalText(feeds::CurrentError()), -1);
        outcome_ = feeds::TamberImportOutcome::Failed;
    }
    feeds::CloseQuietly(book);
}

void clsTamberSalesImport::readProducts() {
    try {
        products_ = feeds::ProductCodes(*gDB().GetAllTamberProduct());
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
    }
    const workbook::Range used = sheet->UsedRange();
    const int32_t top = used.Row(), positions = used.RowsCount();
    auto rowAt = [&](int32_t k) { return top + k - 1; };
    int32_t blanks = 0, firstData = 0, endPosition = positions;
    for (int32_t k = tamberimport::kFirstPosition; k <= positions; ++k) {
        if (k % 20 == 0) feeds::Advance(progress);
        bool blank = false;
        {
            Timed t(times_.reading);
            blank = feeds::IsTamberSalesRowBlank(*sheet, rowAt(k));
        }
        if (blank) {
            if (blanks >= tamberimport::kBlankRowsEndingSheet - 1) {
                endPosition = k - (tamberimport::kBlankRowsEndingSheet - 1);
                break;
            }
            ++blanks;
            continue;
        }
        if (firstData == 0) firstData = k;
        blanks = 0;
        ImportRow(*sheet, rowAt(k));
    }
    {
        Timed t(times_.audit);
        if (beforeAudit_) beforeAudit_();
        if (firstData == 0) GenerateAudit(book, *sheet, 1, 0);   // no data row: an empty audit
        else GenerateAudit(book, *sheet, rowAt(firstData), rowAt(endPosition));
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
    // Reading and converting a cell stores nothing: a row that fails there is its own Critical
    // exception, and the lines it stored before stay. A write that fails ends the whole run.
    tamberimport::SalesRow v;
    int32_t shipToID = -1;
    try {
        Timed t(times_.reading);
        auto cell = [&](int32_t c) { return sheet.Cells(row, c); };
        v.warehouse = feeds::CellValue(cell(1));
        v.importShipTo = feeds::CellValue(cell(2));
        v.shipToText = feeds::CellText(cell(2));
        v.customer = feeds::CellValue(cell(4));
        v.name = feeds::CellText(cell(4));
        v.city = feeds::CellText(cell(6));
        v.state = feeds::CellText(cell(7));
        v.productDesc = feeds::CellValue(cell(9));
        v.productText = feeds::CellText(cell(9));
    } catch (...) {
        feeds::AddCritical(exceptions_, feeds::RowCriticalText(feeds::CurrentError().tagged("[clsTamberSalesImport_ImportRow]")),
                           row);
        return;
    }
    try {
        Timed t(times_.shipToSearch);
        // One search serves the row's three amount columns: they share its ship-to.
        shipToID = GetTamberShipToID(v.shipToText, v.name, v.city, v.state);
    } catch (...) {
        feeds::AddCritical(exceptions_, feeds::RowCriticalText(feeds::CurrentError().tagged("[clsTamberSalesImport_ImportRow]")),
                           row);
        return;
    }
    const bool shipToMatched = shipToID >= 1;
    for (int32_t column : tamberimport::kAmountColumns) {
        basic::Currency amount;
        try {
            Timed t(times_.reading);
            amount = tamberimport::cellCurrency(sheet.Cells(row, column));
            v.majorMinorID = tamberimport::cellLong(sheet.Cells(row, 8));
        } catch (...) {
            feeds::AddCritical(exceptions_,
                               feeds::RowCriticalText(feeds::CurrentError().tagged("[clsTamberSalesImport_CreateSalesLines]")),
                               row);
            return;
        }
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
            const bool productKnown = VerifyTamberProductID(v.majorMinorID);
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
            feeds::PutText(sheet.Cells(row, tamberimport::kStatusColumn), feeds::TamberSalesImportStatus(shipToMatched, productKnown));
            lines_.Add(line, "K" + std::to_string(line->TamberSalesID()));
        } catch (...) { basic::Reraise("[clsTamberSalesImport_CreateSalesLines]"); }
    }
}

int32_t clsTamberSalesImport::GetTamberShipToID(std::string shipToID, std::string name, std::string city,
                                                std::string state) {
    try {
        auto rs = gDB().FindTamberShipTo(shipToID, name, city, state);
        if (rs->EOF_()) return -1;
        return basic::CLng(rs->Fields().Item(basic::Variant("TamberShipToID")).Value());
    } catch (...) { basic::Reraise("[clsTamberSalesImport_GetTamberShipToID]"); }
}

void clsTamberSalesImport::GenerateAudit(workbook::Workbook& book, workbook::Worksheet& sheet, int32_t firstRow,
                                         int32_t lastRow) {
    feeds::SalesImportAudit audit;
    try {
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            if (basic::CStr(feeds::CellValue(sheet.Cells(row, 4))) == "Total") continue;
            for (int32_t column : tamberimport::kAmountColumns) {
                // A cell that does not read as a number (a text, an error value such as #N/A)
                // was the row's Critical exception and stored no line: the audit passes over it.
                const auto amount = feeds::AuditAmount(sheet.Cells(row, column).Value());
                if (!amount || *amount == basic::Currency()) continue;
                audit.AddRecord(feeds::CellText(sheet.Cells(row, 4)), *amount,
                                feeds::CellText(sheet.Cells(row, tamberimport::kStatusColumn)));
            }
        }
    } catch (...) { basic::Reraise("[clsTamberSalesImport_GenerateAudit]"); }
    try {
        feeds::WriteAuditSheet(book, feeds::kTamberResults, audit);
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
