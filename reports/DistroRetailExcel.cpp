#include "reports/DistroRetailExcel.h"

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/formula/Formula.h"

namespace DistroRetailExcel {

int32_t PrintProducts(workbook::Worksheet& sheet, bool printVisibleOnly, int32_t firstColumn) {
    try {
        auto rs = printVisibleOnly ? gDB().GetProducts_PrintVisible() : gDB().GetProducts();
        int32_t column = firstColumn - 1;
        if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();
        while (!rs->EOF_()) {
            ++column;
            sheet.Cells(4, column).setValue(basic::Variant(basic::CStr((*rs)("ProductDesc"))));
            sheet.Cells(1, column).setValue((*rs)("ProductTypeID"));
            rs->MoveNext();
        }
        rs->Close();
        return column;
    } catch (...) { basic::Reraise("[DistroRetailExcel_PrintProducts]"); }
}

void HideKeys(workbook::Worksheet& sheet) {
    sheet.Rows(1).setHidden(true);
    sheet.Columns(1).setHidden(true);
}

void PrintTotalCol(workbook::Worksheet& sheet, int32_t lastProductColumn, int32_t lastRow, int32_t firstProductColumn) {
    try {
        const int32_t total = lastProductColumn + 1;
        sheet.Cells(4, total).setValue(basic::Variant(std::string("Total")));
        if (lastProductColumn < firstProductColumn || lastRow < 5) return;
        const std::string first = formula::columnLetters(firstProductColumn) + "5";
        const std::string last = formula::columnLetters(lastProductColumn) + "5";
        sheet.Cells(5, total).setFormula("=sum(" + first + ":" + last + ")");
        if (lastRow != 5) sheet.Range(sheet.Cells(5, total), sheet.Cells(lastRow, total)).FillDown();
    } catch (...) { basic::Reraise("[DistroRetailExcel_PrintTotalCol]"); }
}

}  // namespace DistroRetailExcel
