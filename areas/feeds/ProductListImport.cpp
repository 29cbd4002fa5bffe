/*
 * Reads a product list from the first sheet of a chosen workbook into the feed's product table,
 * and is built once for each of the two feed types listed at the end. Import first loads the codes
 * already stored and the description column's size. It then walks the sheet's rows and hands each
 * one to ReadLine, which saves a new record when IsNewProduct agrees. Failures at every step
 * become messages through AddErrorMsg rather than exceptions. products_ and descriptionSize_ must
 * be filled before the first ReadLine call.
 */
#include "areas/feeds/ProductListImport.h"

#include "areas/feeds/kpx/FeedSheets.h"
#include "areas/feeds/kpx/ImportSteps.h"
#include "areas/feeds/kpx/clsKPXProductImport.h"
#include "areas/feeds/tamber/clsTamberProductImport.h"
#include "data/DefinedSizes.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/Workbook.h"

namespace feeds {

template <class Feed>
void ProductListImport<Feed>::AddErrorMsg(const std::string& text) {
    // hasErrors_ is set before the message is stored, so the import counts as failed even if
    // AddMessage throws; that failure is re-raised tagged with the feed's importer name.
    try {
        hasErrors_ = true;
        messages_.AddMessage(text);
    } catch (...) { basic::Reraise(std::string("[") + Feed::kImporter + ".AddErrorMsg]"); }
}

template <class Feed>
int32_t ProductListImport<Feed>::Import(forms::Form* caller) {
    // When MayImport refuses, no file is asked for and the count is 0.
    if (!MayImport()) return 0;
    const std::string path = ChooseImportWorkbook(caller, "*.xls");
    // An empty path, from a cancelled chooser, also returns 0 with no message.
    if (path.empty()) return 0;
    ImportPointer pointer(caller);
    std::shared_ptr<workbook::Workbook> book;
    // rowsRead is updated after each row, so a failure partway through still returns the rows
    // handled before it.
    int32_t rowsRead = 0;
    try {
        // The stored codes are read once; IsNewProduct tests against this snapshot, not against
        // rows saved later in this run.
        products_ = ProductCodes(*Feed::ReadProducts());
        static const char* const kColumns[] = {Feed::kDescriptionColumn};
        // The declared size of the one column asked for, hence index 0; CheckFits uses it for
        // every row.
        descriptionSize_ = clsdb_detail::DefinedSizes(*gDB().DBExec(), Feed::kTable, kColumns)[0];
        book = workbook::Workbook::open(path);
        auto sheet = book->Sheets(1);
        if (sheet->isChart())
            basic::Raise(workbook::ErrWorkbook, std::string("[") + Feed::kImporter + "_Import]",
                         "The first sheet of the workbook is a chart.");
        // A list may begin below empty rows: it starts where the sheet's used range does.
        const int32_t first = Feed::kFromUsedRangeTop ? sheet->UsedRange().Row() : 1;
        const int32_t lastRow = LastUsedRow(*sheet);
        for (int32_t row = first; row <= lastRow; ++row) {
            // The first row whose columns 1 and 2 are both blank ends the list, even when used
            // rows follow it.
            if (IsRowBlank(*sheet, row)) break;
            ReadLine(*sheet, row);
            // Counted from first, so with first = 3 and rows 3 to 7 read, rowsRead is 5; rows that
            // ReadLine passes over still count.
            rowsRead = row - first + 1;
        }
    } catch (...) {
        pointer.release();
        // A failure outside the rows, such as opening the workbook or the chart check, becomes a
        // single Critical Error message, and the count reached so far is still returned.
        const basic::Error e = CurrentError();
        AddErrorMsg("Critical Error: " + e.description() + ": " + std::to_string(e.number()) + ": [" + e.source() + "]");
    }
    // Runs after the try on success and failure alike; book is still empty when the failure came
    // before open.
    CloseQuietly(book);
    return Feed::kCountRowsRead ? rowsRead : static_cast<int32_t>(added_.size());
}

template <class Feed>
bool ProductListImport<Feed>::IsRowBlank(workbook::Worksheet& sheet, int32_t row) {
    try {
        // Column 2 is tested first, and a cell holding only spaces counts as blank after Trim.
        return basic::Trim(CellText(sheet.Cells(row, 2))).empty() && basic::Trim(CellText(sheet.Cells(row, 1))).empty();
    } catch (...) {
        // Reading goes on: the row counts as not blank.
        AddErrorMsg("IsRowBlank: " + std::to_string(row) + " Error: " + CurrentError().description());
        return false;
    }
}

template <class Feed>
bool ProductListImport<Feed>::IsNewProduct(int32_t majorMinorID) const {
    // A code present in the snapshot taken at the start is never added.
    if (products_.count(majorMinorID)) return false;
    // With kPassOverAdded false, a code repeated in the sheet is saved again for each repeat; with
    // it true, only its first row is saved.
    return !Feed::kPassOverAdded || !added_.count(majorMinorID);
}

template <class Feed>
void ProductListImport<Feed>::ReadLine(workbook::Worksheet& sheet, int32_t row) {
    try {
        const basic::Variant number = CellValue(sheet.Cells(row, 1));
        const std::string description = CellText(sheet.Cells(row, 2));
        // Rows without a numeric code or without description text are passed over silently, and
        // this is how heading rows are skipped.
        if (number.isEmpty() || !basic::IsNumeric(number) || description.empty()) return;
        // Longer than its column, the description would be refused or cut: the row is an error.
        CheckFits(description, Feed::kDescriptionColumn, descriptionSize_);
        // The code is converted only after the size check, so a description that is too long stops
        // the row before any record is made.
        const int32_t id = basic::CLng(number);
        if (!IsNewProduct(id)) return;
        auto product = Feed::Create();
        product->setMajorMinorID(id);
        Feed::SetDescription(*product, description);
        product->setProductTypeID(basic::Variant::Null());
        product->UpdateRow();
        // added_ changes only after UpdateRow succeeds, so a failed save does not block a later
        // row with the same code.
        added_.insert(id);
    } catch (...) {
        // The row's error is recorded, and the loop in Import goes on to the next row.
        AddErrorMsg("ReadLine: " + std::to_string(row) + " Error: " + CurrentError().description());
    }
}

// Only these two feeds are instantiated; another feed type needs its own line here.
template class ProductListImport<KPXProductFeed>;
template class ProductListImport<TamberProductFeed>;

}  // namespace feeds
