#pragma once
// What the bulk imports of customer regions share (distributors, builders, retailers): the
// user picks a workbook ("Select Import XLS"); one worksheet holds a
// region a row from row 3 (rows 1 and 2 are headings), columns 1 to N texts (N = textColumns(),
// 4 unless the kind says otherwise), column N + 1 the sheet row of the region's parent row; the
// data end before the first row with no name or nothing in columns 1 to N + 1, or at the
// sheet's last used row.
//
// Every row is read and every duplicate question settled first: a row like a stored region, or
// like an earlier row of the sheet, asks whether to use the older record. Then the regions are
// written and linked to their parents in one unit of work, so a run that fails leaves nothing
// behind. Several rows may resolve to one region (a stored one chosen twice, an earlier row
// chosen again): it is written once and each row stands for it. Problems with single rows do
// not stop a run; they are collected as messages (HasErrors, ErrorMessages), in the order: rows
// that could not be read, regions that could not be stored, parents that could not be linked.
//
// A kind of region derives and supplies its sheet, its record, the duplicate test and question
// and how a child is hung under its parent. One object serves one run.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Collectors.h"

class clsRegionRecord;
namespace forms { class Form; }
namespace workbook { class Worksheet; }

class RegionSheetImport {
public:
    virtual ~RegionSheetImport() = default;

    bool HasErrors() const { return hasErrors_; }
    // The messages in the order they were added, entries 0 to ErrorCount() - 1.
    std::vector<std::string> ErrorMessages() const { return messages_.Messages(); }
    int16_t ErrorCount() const { return static_cast<int16_t>(messages_.MessageCount()); }
    void AddErrorMsg(const std::string& message);
    // Whether the last run ended in a failure that stored nothing (its unit of work undone).
    bool Failed() const { return failed_; }
    // What the editor tells after a run that read `processed` rows: the count, with a note when
    // there were errors; or, after a failed run, that nothing was stored, as no count of rows
    // read would tell.
    std::string ProcessedMessage(int32_t processed) const;

    // The sheet row a parent pointer names: the nearest whole number, halves to even (4.5 is
    // row 4); raises 9 (subscript out of range) outside the rows a sheet can have.
    static int32_t ParentRow(const std::string& pointer);

protected:
    // Asks for the workbook and imports it; returns the number of sheet rows read, from row 3
    // to the last data row (0 when cancelled or when no row is read). `caller` owns the dialogs
    // and shows the hourglass meanwhile. Raises nothing: a failure ends the run with one
    // message, and nothing of it is stored.
    int32_t Run(forms::Form& caller);

    // ---- what a kind of region supplies ----
    virtual std::string sheetName() const = 0;
    // The message that ends a failed run, for the error's description, number and source.
    virtual std::string criticalMessage(const std::string& description, int32_t number,
                                        const std::string& source) const = 0;
    // How many text columns a row has before its parent pointer.
    virtual int32_t textColumns() const { return 4; }
    // A new record from the row's trimmed texts of columns 1 to textColumns().
    virtual std::shared_ptr<clsRegionRecord> newRecord(const std::vector<std::string>& columns) = 0;
    // Whether a stored region duplicates the record (its ID in `storedID`), and that region.
    virtual bool isStoredDuplicate(const clsRegionRecord& record, int32_t& storedID) = 0;
    virtual std::shared_ptr<clsRegionRecord> storedRecord(int32_t id) = 0;
    // What the duplicate test compares, as one text: records with equal keys are duplicates.
    virtual std::string duplicateKey(const clsRegionRecord& record) const = 0;
    // The question offering the older record, its title and its icon (added to Yes/No).
    virtual std::string duplicateQuestion(const clsRegionRecord& older) const = 0;
    virtual std::string duplicateTitle() const { return "Duplicate Found"; }
    virtual int duplicateIcon() const { return 0; }
    virtual int32_t regionID(const clsRegionRecord& record) const = 0;
    // Why the stored child may not hang under the parent (" - " and the reason, ending the
    // message "Couldn't resolve parent pointer for Row " + row), or "" when it may: a kind
    // whose trees must stay free of loops refuses a parent that is the child or lies below it.
    virtual std::string linkRefusal(const clsRegionRecord&, int32_t) { return ""; }
    // Hangs the stored child under the parent and stores it again.
    virtual void linkToParent(clsRegionRecord& child, int32_t parentID) = 0;

private:
    // One data row: the record it resolved to (none when it could not be read) and its parent
    // pointer cell as text.
    struct SheetRow {
        int32_t row;
        std::shared_ptr<clsRegionRecord> record;
        std::string parentPointer;
    };

    std::vector<SheetRow> readRows(workbook::Worksheet& sheet, int32_t& lastRow);
    // A new record from the row, or the older one it duplicates when the user says so; nullptr
    // when the row cannot be read or the duplicate test fails.
    std::shared_ptr<clsRegionRecord> parseRow(workbook::Worksheet& sheet, int32_t row);
    void writeRows(const std::vector<SheetRow>& rows);
    void addCriticalMessage();

    clsMessenger messages_;
    bool hasErrors_ = false;
    bool failed_ = false;
    // The stored records chosen in this run, by ID, and the first new record of this run for
    // each duplicate key: nothing is stored before the last row is read, so the duplicate test
    // looks here as well as in the database.
    std::map<int32_t, std::shared_ptr<clsRegionRecord>> reused_;
    std::unordered_map<std::string, std::shared_ptr<clsRegionRecord>> added_;
};
