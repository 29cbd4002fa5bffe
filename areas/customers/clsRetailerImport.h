#pragma once
// The bulk import of retailers: every data row of the sheet "Retailers" of a workbook the user
// picks becomes a retailer region (name, store number, state, note), and column 5 names the
// sheet row of the region's parent. All rows are read and every duplicate question is settled
// first (a row like a stored region, or like an earlier row of the sheet, asks whether to use
// the older record); then the regions and their parent links are written in one unit of work,
// so an import that fails leaves nothing behind. Problems with single rows do not stop it:
// they are collected as messages (HasErrors, ErrorMessages).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Collectors.h"

class clsRetailerRegion;
namespace forms { class Form; }
namespace workbook { class Worksheet; }

class clsRetailerImport {
public:
    bool HasErrors() const { return hasErrors_; }
    // The messages in the order they were added, entries 0 to ErrorCount() - 1.
    std::vector<std::string> ErrorMessages() const { return messages_.Messages(); }
    int16_t ErrorCount() const { return static_cast<int16_t>(messages_.MessageCount()); }

    // Asks for the workbook and imports it; the number of sheet rows read (0 when cancelled).
    // `caller` owns the dialogs and shows the hourglass meanwhile. Raises nothing.
    int32_t ImportRetailers(forms::Form& caller);

private:
    // One data row: the record made or reused for it (none when the row gave none) and its
    // parent pointer cell.
    struct SheetRow {
        int32_t row;
        std::shared_ptr<clsRetailerRegion> record;
        std::string parentPointer;
    };

    // Reads the rows, asking about duplicates; returns them in sheet order.
    std::vector<SheetRow> readRows(workbook::Worksheet& sheet, int32_t& lastRow);
    // A new record from the row, or the stored record it duplicates when the user says so;
    // nullptr when the row cannot be read or the duplicate test fails.
    std::shared_ptr<clsRetailerRegion> ParseRow(workbook::Worksheet& sheet, int32_t row);
    // Inserts every record, then links each child to its parent, all or nothing.
    void writeRows(const std::vector<SheetRow>& rows);
    void AddErrorMsg(const std::string& message);

    clsMessenger messages_;
    bool hasErrors_ = false;
    // The stored records reused in this run, by ID: a record named twice is used again.
    std::map<int32_t, std::shared_ptr<clsRetailerRegion>> reused_;
    // The first new record of this run for each name, store number and state the database
    // compares. Nothing is stored before the last row is read, so the duplicate test looks
    // here as well as in the database.
    std::unordered_map<std::string, std::shared_ptr<clsRetailerRegion>> added_;
};
