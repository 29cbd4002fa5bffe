/*
 * Reads the KPX product list workbook into the product table. Import first loads every stored
 * MajorMinorID into products_, then walks the first sheet from row 1 to its last used row,
 * stopping at the first row whose columns 1 and 2 are both blank. ReadLine writes one new product
 * per accepted row and records its number in added_, whose size Import returns. Failures are
 * collected as messages through AddErrorMsg instead of reaching the caller, and the workbook is
 * closed unsaved on every path.
 */
#include "areas/feeds/kpx/clsKPXProductImport.h"

#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/ImportSteps.h"
#include "data/clsDB.h"
#include "data/clsKPXProduct.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/Workbook.h"

void clsKPXProductImport::AddErrorMsg(const std::string& text) {
    try {
        hasErrors_ = true;
        messages_.AddMessage(text);
    } catch (...) { basic::Reraise("[clsKPXProductImport.AddErrorMsg]"); }
}

int32_t clsKPXProductImport::Import(forms::Form* caller) {
    const std::string path = feeds::ChooseImportWorkbook(caller, "*.xls");
    // A cancelled file choice returns 0 before the pointer guard is made or anything is read.
    if (path.empty()) return 0;
    feeds::ImportPointer pointer(caller);
    std::shared_ptr<workbook::Workbook> book;
    try {
        auto rs = gDB().GetAllKPXProduct();
        while (!rs->EOF_()) {
            products_.insert(basic::CLng(rs->Fields().Item(basic::Variant("MajorMinorID")).Value()));
            rs->MoveNext();
        }
        book = workbook::Workbook::open(path);
        auto sheet = book->Sheets(1);
        if (sheet->isChart())
            basic::Raise(workbook::ErrWorkbook, "[clsKPXProductImport_Import]", "The first sheet of the workbook is a chart.");
        const int32_t lastRow = feeds::LastUsedRow(*sheet);
        for (int32_t row = 1; row <= lastRow; ++row) {
            if (IsRowBlank(*sheet, row)) break;
            ReadLine(*sheet, row);
        }
    } catch (...) {
        // A failure ends the row loop; its description, number and source go into one Critical
        // Error message.
        pointer.release();
        const basic::Error e = feeds::CurrentError();
        AddErrorMsg("Critical Error: " + e.description() + ": " + std::to_string(e.number()) + ": [" + e.source() + "]");
    }
    try {
        // Closed with false so the workbook is not saved; a failure while closing is ignored.
        if (book) book->Close(false);
    } catch (...) {
    }
    return static_cast<int32_t>(added_.size());
}

bool clsKPXProductImport::IsRowBlank(workbook::Worksheet& sheet, int32_t row) {
    try {
        return basic::Trim(feeds::CellText(sheet.Cells(row, 2))).empty() &&
               basic::Trim(feeds::CellText(sheet.Cells(row, 1))).empty();
    } catch (...) {
        // Reading goes on: the row counts as not blank.
        AddErrorMsg("IsRowBlank: " + std::to_string(row) + " Error: " + feeds::CurrentError().description());
        return false;
    }
}

void clsKPXProductImport::ReadLine(workbook::Worksheet& sheet, int32_t row) {
    try {
        const basic::Variant number = feeds::CellValue(sheet.Cells(row, 1));
        const std::string description = feeds::CellText(sheet.Cells(row, 2));
        // Rows with an empty or non-numeric number, or an empty description, are passed over
        // without a message.
        if (number.isEmpty() || !basic::IsNumeric(number) || description.empty()) return;
        const int32_t id = basic::CLng(number);
        if (!IsNewProduct(id)) return;
        auto product = gDB().CreateKPXProduct();
        product->setMajorMinorID(id);
        product->setKPXProductDesc(description);
        // A new product is stored with no product type.
        product->setProductTypeID(basic::Variant::Null());
        product->UpdateRow();
        added_.insert(id);
    } catch (...) {
        AddErrorMsg("ReadLine: " + std::to_string(row) + " Error: " + feeds::CurrentError().description());
    }
}
