/*
 * Builds a sales worksheet in which row 1 holds hidden product keys, row 4 holds headings, column
 * 1 holds hidden retailer region IDs and data starts in row 5. PrintRetailers writes one row per
 * region of the tree, and PrintProducts writes one column per product. Their returned last row and
 * last column drive PrintTotalCol, PrintProductTotals and FillMasterTotals, which write a formula
 * once and fill it across so that the relative references shift. PrintExtraColumns reads the IDs
 * back from column 1 to place recordset fields past the total column, so it must run after
 * PrintRetailers. The extra-column choices come from one program-wide reader set by
 * SetExtraColumnChoicesReader.
 */
#include "reports/DistroRetailExcel.h"

#include <unordered_map>

#include "data/clsDB.h"
#include "data/clsDBTree.h"
#include "data/clsDistributorRegion.h"
#include "data/clsRetailerRegion.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "reports/ExcelGeneric.h"

namespace DistroRetailExcel {

namespace {

// Data rows start at row 5, row 1 holds product keys (hidden by HideKeys) and row 4 holds
// headings.
constexpr int32_t kFirstRow = 5;
constexpr int32_t kKeyRow = 1;
constexpr int32_t kHeadingRow = 4;

// A function-local static, so there is one reader for the whole program. It stays empty until
// SetExtraColumnChoicesReader is called, and PrintExtraColumns then uses default choices.
ExtraColumnChoicesReader& choicesReader() {
    static ExtraColumnChoicesReader reader;
    return reader;
}

// The address has no dollar signs, so FillDown and FillRight shift it. Row 5, column 6 gives "F5".
std::string relative(workbook::Worksheet& sheet, int32_t row, int32_t column) {
    return sheet.Cells(row, column).Address(false, false);
}

// A text the cell keeps as text: a store number "12" stays "12", a name starting with "="
// is no formula.
basic::Variant literal(const std::string& text) { return ExcelGeneric::TextCellValue(text); }

// Null and Empty both give "".
std::string textOf(const basic::Variant& value) { return value.isNull() || value.isEmpty() ? "" : value.toString(); }

struct StoreColumns {
    std::string state, storeNo, division;
};

}  // namespace

// The new reader affects every later PrintExtraColumns call.
void SetExtraColumnChoicesReader(ExtraColumnChoicesReader reader) { choicesReader() = std::move(reader); }

// The names are joined with the separator and the trailing separator is cut off. "A" and "B" with
// ", " give "A, B", and an empty list gives "".
std::string GetDistroNamesFromCollection(const std::vector<std::shared_ptr<clsDistributorRegion>>& distributors,
                                         const std::string& separator) {
    try {
        std::string names;
        for (const auto& distributor : distributors) names += distributor->DistributorRegionName() + separator;
        if (!names.empty() && names.size() >= separator.size()) names.resize(names.size() - separator.size());
        return names;
    } catch (...) { basic::Reraise("[DistroRetailExcel_GetDistroNamesFromCollection]"); }
}

int32_t PrintRetailers(workbook::Worksheet& sheet, const clsRetailerRegion& retailer) {
    try {
        TreeTraversal tree = gDB().GetRetailerRegionTreePreorderTraversal(true, retailer.RetailerRegionID());
        // The store columns of every region, read once: a search per row would read the list
        // from its start for each of thousands of rows.
        std::unordered_map<int32_t, StoreColumns> stores;
        // All store columns are read into the map before any row is written, so each row is looked
        // up by ID in the map.
        auto rs = gDB().GetAllRetailers();
        // BOF and EOF together mean an empty recordset, which is skipped without MoveFirst.
        if (!(rs->BOF() && rs->EOF_())) {
            for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
                const int32_t id = basic::CLng(rs->Fields(basic::Variant("RetailerRegionID")).Value());
                // try_emplace keeps the first record for a region ID, and later records with the
                // same ID are ignored.
                stores.try_emplace(id, StoreColumns{textOf(rs->Fields(basic::Variant("RetailerStoreState")).Value()),
                                                    textOf(rs->Fields(basic::Variant("RetailerStoreNo")).Value()),
                                                    textOf(rs->Fields(basic::Variant("DivisionName")).Value())});
            }
        }
        rs->Close();
        int32_t row = kFirstRow;
        if (tree) {
            for (const auto& node : *tree) {
                // A null node ends the listing, and no later nodes are written.
                if (!node) break;
                // Column 1 holds the region ID, which PrintExtraColumns reads back as its key.
                sheet.Cells(row, 1).setValue(basic::Variant(node->ID()));
                auto name = sheet.Cells(row, 2);
                name.setValue(literal(textOf(node->Value())));
                // The indent follows the node's depth in the tree, so the hierarchy shows in
                // column B.
                name.setIndentLevel(node->Depth());
                // A region with no retailer record gets only its ID and name.
                if (auto found = stores.find(node->ID()); found != stores.end()) {
                    sheet.Cells(row, 3).setValue(literal(found->second.state));
                    sheet.Cells(row, 4).setValue(literal(found->second.storeNo));
                    sheet.Cells(row, 5).setValue(literal(found->second.division));
                }
                ++row;
            }
        }
        // This is the last row written. With no nodes it is 4, which PrintTotalCol treats as
        // having no data row.
        return row - 1;
    } catch (...) { basic::Reraise("[DistroRetailExcel.PrintRetailers]"); }
}

int32_t PrintProducts(workbook::Worksheet& sheet, bool printVisible, int32_t firstProductColumn) {
    try {
        // The recordset is read from where it stands, with no MoveFirst. An empty one leaves the
        // loop at once and returns firstProductColumn - 1.
        auto rs = printVisible ? gDB().GetProducts_PrintVisible() : gDB().GetProducts();
        int32_t column = firstProductColumn;
        for (; !rs->EOF_(); rs->MoveNext(), ++column) {
            sheet.Cells(kHeadingRow, column)
                .setValue(literal(textOf(rs->Fields(basic::Variant("ProductDesc")).Value())));
            sheet.Cells(kKeyRow, column).setValue(basic::Variant(basic::CLng(rs->Fields(basic::Variant("ProductTypeID")).Value())));
        }
        rs->Close();
        return column - 1;
    } catch (...) { basic::Reraise("[DistroRetailExcel.PrintProducts]"); }
}

void HideKeys(workbook::Worksheet& sheet) {
    try {
        sheet.Rows(kKeyRow).setHidden(true);
        sheet.Columns(1).setHidden(true);
    } catch (...) { basic::Reraise("[DistroRetailExcel.HideKeys]"); }
}

void PrintTotalCol(workbook::Worksheet& sheet, int32_t lastProductColumn, int32_t lastRow, int32_t firstProductColumn) {
    try {
        // The total column comes right after the last product column.
        const int32_t total = lastProductColumn + 1;
        sheet.Cells(kHeadingRow, total).setValue(basic::Variant(std::string("Total")));
        // Without a product column or a data row there is nothing to add up: a sum would take
        // in its own cell, or stand on the heading row.
        if (lastProductColumn < firstProductColumn || lastRow < kFirstRow) return;
        // The formula is written only in row 5. With products in columns 6 through 9 it is
        // "=sum(F5:I5)", and FillDown turns it into "=sum(F6:I6)" on row 6 and so on.
        sheet.Cells(kFirstRow, total)
            .setFormula("=sum(" + relative(sheet, kFirstRow, firstProductColumn) + ":" +
                        relative(sheet, kFirstRow, lastProductColumn) + ")");
        // With a single data row the one formula is already enough.
        if (lastRow != kFirstRow) sheet.Range(sheet.Cells(kFirstRow, total), sheet.Cells(lastRow, total)).FillDown();
    } catch (...) { basic::Reraise("[DistroRetailExcel.PrintTotalCol]"); }
}

// Master cell F5 adds the same cell from every other sheet. With the sheets East and West it
// becomes "='East'!F5 + 'West'!F5", and the fills carry it to every product cell up to lastRow.
// Each name is quoted so that names with blanks work.
void FillMasterTotals(workbook::Workbook& book, workbook::Worksheet& master, int32_t lastProductColumn, int32_t lastRow) {
    try {
        constexpr int32_t kFirstProductColumn = 6;
        const std::string cell = relative(master, kFirstRow, kFirstProductColumn);
        std::string terms;
        for (const auto& sheet : book.WorksheetList()) {
            if (sheet->Name() == kMasterSheet) continue;
            if (!terms.empty()) terms += " + ";
            terms += "'" + sheet->Name() + "'!" + cell;
        }
        // ErrWorkbook is raised when Master is the only sheet.
        if (terms.empty())
            basic::Raise(workbook::ErrWorkbook, "[DistroRetailExcel.FillMasterTotals]",
                         "The workbook has no sheet besides \"Master\" to add up.");
        master.Cells(kFirstRow, kFirstProductColumn).setFormula("=" + terms);
        // With a single product column there is nothing to fill right.
        if (lastProductColumn != kFirstProductColumn)
            master.Range(master.Cells(kFirstRow, kFirstProductColumn), master.Cells(kFirstRow, lastProductColumn)).FillRight();
        if (lastRow != kFirstRow)
            master.Range(master.Cells(kFirstRow, kFirstProductColumn), master.Cells(lastRow, lastProductColumn)).FillDown();
    } catch (...) { basic::Reraise("[DistroRetailExcel.FillMasterTotals]"); }
}

// Product totals go on the row below the data. For example, with lastRow 20 and lastProductColumn
// 9, F21 gets "=sum(F5:F20)", which is filled right through J21, the total column. TotalPurchases
// then names the grand total as "=$J$21".
void PrintProductTotals(workbook::Worksheet& sheet, int32_t lastProductColumn, int32_t lastRow) {
    try {
        constexpr int32_t kFirstProductColumn = 6;
        const int32_t row = lastRow + 1;
        const int32_t total = lastProductColumn + 1;
        sheet.Cells(row, 2).setValue(basic::Variant(std::string("Product Totals")));
        sheet.Cells(row, kFirstProductColumn)
            .setFormula("=sum(" + relative(sheet, kFirstRow, kFirstProductColumn) + ":" +
                        relative(sheet, lastRow, kFirstProductColumn) + ")");
        // A lastProductColumn of 5 means there are no products: the total column is column 6
        // itself, and there is nothing to fill.
        if (lastProductColumn != 5) sheet.Range(sheet.Cells(row, kFirstProductColumn), sheet.Cells(row, total)).FillRight();
        sheet.AddName("TotalPurchases", "=" + sheet.Cells(row, total).Address(true, true), true);
    } catch (...) { basic::Reraise("[DistroRetailExcel_PrintProductTotals]"); }
}

void PrintExtraColumns(workbook::Worksheet& sheet, const std::shared_ptr<ado::Recordset>& rs,
                       int32_t lastProductColumn, int32_t firstRow, int32_t lastRow) {
    // A missing or empty recordset writes nothing, not even headings.
    if (!rs || (rs->BOF() && rs->EOF_())) return;
    const ExtraColumnChoices choices = choicesReader() ? choicesReader()() : ExtraColumnChoices{};
    // Columns are left after the total column for the optional last-year-quarter and
    // percent-change columns. For example, with lastProductColumn 9 and both choices, the offset
    // is 3 and field 1 goes to column 13.
    const int32_t offset = 1 + (choices.lastYearQuarter ? 1 : 0) + (choices.percentChange ? 1 : 0);
    // Field 0 is never written. Fields 1 onward each take a column.
    const long fieldCount = rs->Fields().Count();
    for (long i = 1; i < fieldCount; ++i)
        sheet.Cells(kHeadingRow, lastProductColumn + offset + int32_t(i))
            .setValue(literal(rs->Fields(basic::Variant(int32_t(i))).Name()));
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        const basic::Variant key = sheet.Cells(row, 1).Value();
        // Rows with no key in column 1 are skipped.
        if (key.isEmpty()) continue;
        // Each search starts from the first record. Find leaves EOF when no record has that ID,
        // and that row stays blank.
        rs->MoveFirst();
        rs->Find("RetailerRegionID = " + std::to_string(basic::CLng(key)));
        if (rs->EOF_()) continue;
        for (long i = 1; i < fieldCount; ++i)
            sheet.Cells(row, lastProductColumn + offset + int32_t(i)).setValue(rs->Fields(basic::Variant(int32_t(i))).Value());
    }
}

}  // namespace DistroRetailExcel
