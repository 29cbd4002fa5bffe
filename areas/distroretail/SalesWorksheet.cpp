/*
 * Gives a worksheet each name in kSheetNames, referring to that name's template cell.
 */
#include "areas/distroretail/SalesWorksheet.h"

#include "platform/workbook/Workbook.h"

namespace distroretail {

void RestoreSheetNames(workbook::Worksheet& sheet) {
    for (const auto& [name, cell] : kSheetNames) sheet.AddName(name, std::string("=") + cell);
}

}  // namespace distroretail
