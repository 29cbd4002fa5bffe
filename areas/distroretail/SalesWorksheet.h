#pragma once
// The sales worksheet workbook of one retailer, written by the export and read back by the
// import: a "Master" sheet and one sheet per distributor, each copied from the master and
// keeping its own seven names (templates/RetailImport.template puts them in rows 2 and 3).
#include <cstdint>
#include <string>

namespace workbook { class Worksheet; }

namespace distroretail {

constexpr const char* kTemplateName = "RetailImport.xlt";
constexpr int32_t kFirstStoreRow = 5;
constexpr int32_t kFirstProductColumn = 6;
// The distributor whose sales come through its own feed: it gets no sheet.
constexpr int32_t kFeedDistributorID = 4;
constexpr const char* kImportedText = "(File Imported)";

// The seven names of a sheet and the cells the template gives them.
struct SheetName {
    const char* name;
    const char* cell;
};
constexpr SheetName kSheetNames[] = {
    {"TotalStoreRows", "$A$2"}, {"DistributorRegionID", "$A$3"}, {"Title", "$B$2"}, {"PurchaseDate", "$C$3"},
    {"PrevImportText", "$D$2"}, {"PrevImportFlag", "$D$3"}, {"VersionID", "$E$3"},
};

// Gives the sheet the seven names at their template cells (a workbook read from an .xls
// carries no names).
void RestoreSheetNames(workbook::Worksheet& sheet);

}  // namespace distroretail
