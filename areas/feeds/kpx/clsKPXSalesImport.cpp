#include "areas/feeds/kpx/clsKPXSalesImport.h"

#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/ImportSteps.h"
#include "areas/feeds/SalesImportAudit.h"
#include "areas/feeds/SalesImportFrame.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/Workbook.h"

namespace {

constexpr int32_t kNoDatedRow = basic::err::UserBase + 0x653;

using feeds::Timed;

// One data row as read and converted, before anything is stored.
struct SalesRow {
    basic::Date activityDate;
    basic::Variant warehouse, customer, importShipTo, productDesc;
    int32_t shipToNumber = 0, majorMinorID = 0;
    std::string shipToName, city, state, column8, productText;
    basic::Currency amount;
};

int32_t cellLong(const workbook::Range& cell) {
    const basic::Variant v = feeds::CellValue(cell);
    return v.isEmpty() ? 0 : basic::CLng(v);
}

basic::Currency cellCurrency(const workbook::Range& cell) {
    const basic::Variant v = feeds::CellValue(cell);
    return v.isEmpty() ? basic::Currency() : basic::CCur(v);
}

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

std::string SalesImportStatus(bool shipToMatched, bool productKnown) {
    return std::string("Import Successful ") + (shipToMatched ? "" : "Couldn't Match Ship-to; ") +
           (productKnown ? "" : "Couldn't Match Product");
}

bool IsSalesRowBlank(workbook::Worksheet& sheet, int32_t row) {
    try {
        for (int32_t c = 1; c <= 11; ++c)
            if (!basic::Trim(CellText(sheet.Cells(row, c))).empty())
                return basic::Trim(basic::UCase(CellText(sheet.Cells(row, 10)))) == "REPORT TOTAL";
        return true;
    } catch (...) { basic::Reraise("[clsKPXSalesImport_IsRowBlank]"); }
}

}  // namespace feeds

void clsKPXSalesImport::Import(forms::Form* caller, clsProgBarMgr* progress) {
    feeds::ImportPointer pointer(caller);
    std::shared_ptr<workbook::Workbook> book;
    try {
        feeds::Advance(progress);
        readProducts();
        feeds::Advance(progress);
        std::string path;
        const feeds::SalesWorkbookNames names{"[clsKPXSalesImport_OpenWorkbook]", feeds::kImportResults,
                                              "Can't re-import KPX Spreadsheets"};
        if (feeds::OpenSalesWorkbook(caller, names, path, book, times_.opening, [&] { pointer.release(); }) ==
            feeds::Opened::Yes)
            importBook(*book, path, progress);
    } catch (...) {
        pointer.release();
        forgetStored();
        feeds::AddCritical(exceptions_, feeds::RunCriticalText(feeds::CurrentError()), -1);
    }
    feeds::CloseQuietly(book);
}

void clsKPXSalesImport::readProducts() {
    try {
        products_ = feeds::ProductCodes(*gDB().GetAllKPXProduct());
    } catch (...) { basic::Reraise("[clsKPXSalesImport_ReadProducts]"); }
}

void clsKPXSalesImport::importBook(workbook::Workbook& book, const std::string& path, clsProgBarMgr* progress) {
    UnitOfWork unit;
    auto sheet = book.Sheets(1);
    if (sheet->isChart())
        basic::Raise(workbook::ErrWorkbook, "[clsKPXSalesImport_Import]", "The first sheet of the workbook is a chart.");
    {
        Timed t(times_.storing);
        batch_ = gDB().CreateKPXBatch(path);
    }
    const int32_t lastRow = feeds::LastUsedRow(*sheet);
    int32_t firstRow = 0;
    {
        Timed t(times_.reading);
        firstRow = findFirstDataRow(*sheet, lastRow);
    }
    int32_t lastAudited = lastRow;
    bool blankBefore = false;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        if (row % 20 == 0) feeds::Advance(progress);
        bool blank = false;
        {
            Timed t(times_.reading);
            blank = feeds::IsSalesRowBlank(*sheet, row);
        }
        if (blank) {
            if (blankBefore) {
                lastAudited = row - 2;
                break;
            }
            blankBefore = true;
            continue;
        }
        blankBefore = false;
        ImportRow(*sheet, row);
    }
    {
        Timed t(times_.audit);
        GenerateAudit(book, *sheet, firstRow, lastAudited);
    }
    {
        Timed t(times_.storing);
        batch_->UpdateRow();
    }
    Timed t(times_.save);
    saveAndCommit(book, path, unit);
}

int32_t clsKPXSalesImport::findFirstDataRow(workbook::Worksheet& sheet, int32_t lastRow) {
    try {
        for (int32_t row = 2; row <= lastRow; ++row)
            if (!feeds::IsSalesRowBlank(sheet, row) && feeds::HoldsDate(feeds::CellValue(sheet.Cells(row, 1))))
                return row;
        basic::Raise(kNoDatedRow, "Ledgra", "No row from row 2 on holds a date in column 1: the sheet has no sales.");
    } catch (...) { basic::Reraise("[clsKPXSalesImport_FindFirstRow]"); }
}

void clsKPXSalesImport::ImportRow(workbook::Worksheet& sheet, int32_t row) {
    // Reading and converting the cells stores nothing: a row that fails here is its own
    // Critical exception and reading goes on.
    SalesRow v;
    try {
        Timed t(times_.reading);
        auto cell = [&](int32_t c) { return sheet.Cells(row, c); };
        const basic::Variant date = feeds::CellValue(cell(1));
        if (date.isEmpty() || (date.isString() && basic::Trim(date.toString()).empty())) {
            // Stored with the zero date, the sale would be booked to 30 December 1899.
            feeds::AddCritical(exceptions_, "Activity date missing.", row);
            return;
        }
        v.activityDate = basic::CDate(date);
        v.warehouse = feeds::CellValue(cell(2));
        v.customer = feeds::CellValue(cell(3));
        v.importShipTo = feeds::CellValue(cell(4));
        v.shipToNumber = cellLong(cell(4));
        v.shipToName = feeds::CellText(cell(5));
        v.city = feeds::CellText(cell(6));
        v.state = feeds::CellText(cell(7));
        v.column8 = feeds::CellText(cell(8));
        v.majorMinorID = cellLong(cell(9));
        v.productDesc = feeds::CellValue(cell(10));
        v.productText = feeds::CellText(cell(10));
        v.amount = cellCurrency(cell(11));
    } catch (...) {
        feeds::AddCritical(exceptions_, feeds::RowCriticalText(feeds::CurrentError().tagged("[clsKPXSalesImport_ImportRow]")),
                           row);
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
        const bool shipToMatched = shipToID >= 1;
        if (!shipToMatched)
            addLineException<clsKPXExceptionMatchShipto>(exceptions_, "Couldn't match ShipTo", row, line);
        const bool productKnown = products_.count(v.majorMinorID) > 0;
        // One exception a line: the ship-to's wins.
        if (!productKnown && shipToMatched)
            addLineException<clsKPXExceptionMatchProduct>(exceptions_, "Couldn't match Product", row, line);
        {
            Timed t(times_.storing);
            line->AddRow();
        }
        batch_->setTotalRows(batch_->TotalRows() + 1);
        batch_->setTotalSales(batch_->TotalSales() + v.amount);
        feeds::PutText(sheet.Cells(row, 12), feeds::SalesImportStatus(shipToMatched, productKnown));
        lines_.Add(line, "K" + std::to_string(line->KPXSalesID()));
    } catch (...) { basic::Reraise("[clsKPXSalesImport_ImportRow]"); }
}

int32_t clsKPXSalesImport::GetKPXShipToID(const basic::Variant& warehouse, int32_t shipToNumber,
                                          const std::string& name, const std::string& city, const std::string& state,
                                          const std::string& column8) {
    try {
        auto rs = gDB().FindKPXShipTo(warehouse.isEmpty() || warehouse.isNull() ? "" : basic::CStr(warehouse),
                                      shipToNumber, name, city, state, column8);
        if (rs->EOF_()) return -1;
        return basic::CLng(rs->Fields().Item(basic::Variant("KPXShipToID")).Value());
    } catch (...) { basic::Reraise("[clsKPXSalesImport_GetKPXShipToID]"); }
}

void clsKPXSalesImport::GenerateAudit(workbook::Workbook& book, workbook::Worksheet& sheet, int32_t firstRow,
                                      int32_t lastRow) {
    feeds::SalesImportAudit audit;
    try {
        // An amount that is no number (a text, an error value) made its row's Critical exception:
        // the row is counted, its amount passed over, and the run goes on.
        for (int32_t row = firstRow; row <= lastRow; ++row)
            audit.AddRecord(feeds::CellText(sheet.Cells(row, 3)),
                            feeds::AuditAmount(sheet.Cells(row, 11).Value()).value_or(basic::Currency()),
                            feeds::CellText(sheet.Cells(row, 12)));
    } catch (...) { basic::Reraise("[clsKPXSalesImport_GenerateAudit]"); }
    try {
        feeds::WriteAuditSheet(book, feeds::kImportResults, audit);
    } catch (...) { basic::Reraise("[clsKPXSalesImport_GenerateAudit]"); }
}

void clsKPXSalesImport::saveAndCommit(workbook::Workbook& book, const std::string& path, UnitOfWork& unit) {
    try {
        std::string problem;
        // Asked first: once saved, the workbook is the new .xlsx.
        const bool oldFormat = book.isOldFormat();
        savedPath_ = feeds::SaveAndCommit(book, path, unit, beforeCommit_, problem);
        savedBesideXls_ = oldFormat;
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
