#pragma once
// Reads a filled sales worksheet back into the database as one batch: the batch is found by
// the serial the workbook carries (or made anew, when the user agrees), each distributor
// sheet the user chooses gives one sales row per numeric product cell of every store row
// whose total is not 0, the relations those rows need are stored (every row of the run in one
// unit of work once each sheet was asked for: all or nothing; a run ended or killed at a
// sheet's question has stored none), the imported sheets are marked in the workbook, and a validation report sets the workbook's sums beside the
// database's for the month. Problems are collected, not raised: the caller reads HasErrors
// and rolls the batch back.
//
// A workbook read from an .xls carries no names: its sheets get them at their template cells
// first, and its marks go to the .xlsx that saving writes beside it (SavedFile).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/basic/Currency.h"
#include "platform/basic/Date.h"
#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "reports/clsGeneratorState.h"

class fSystemGeneral;
namespace workbook { class Application; class Worksheet; }

class clsDistroRetailImport {
public:
    // PreviousImport before a workbook with a "Master" sheet was opened.
    static constexpr int32_t ErrNoMasterSheet = static_cast<int32_t>(0x800405EBu);

    clsDistroRetailImport();
    ~clsDistroRetailImport();
    clsDistroRetailImport(const clsDistroRetailImport&) = delete;
    clsDistroRetailImport& operator=(const clsDistroRetailImport&) = delete;

    bool HasErrors() const { return ErrorCount() > 0; }
    // Whether the month of the purchase date holds groups of equal sales amounts (read after
    // the run, when its rows are stored); false when the date is no date.
    bool HasImportDuplicates() const;
    std::vector<std::string> ErrorMessages() const { return state_.Messenger()->Messages(); }
    int16_t ErrorCount() const { return static_cast<int16_t>(state_.Messenger()->MessageCount()); }
    // The sales rows this run stored.
    int32_t RecordCount() const { return rowsStored_; }

    // Opens the workbook; a failure is collected, and PreviousImport then raises.
    void setExcelFile(const std::string& path);
    // Whether the master sheet is marked as imported before.
    bool PreviousImport();
    bool SheetPreviouslyImported(workbook::Worksheet& sheet);
    // Runs the import and returns its batch ID; 0 when there is none.
    int32_t LoadSpreadsheet();

    // The file the run saved its marks into, "" when it saved none: the chosen workbook, or
    // for an .xls the .xlsx beside it.
    const std::string& SavedFile() const { return savedFile_; }
    bool ReadFromOldFormat() const { return oldFormat_; }
    // After the run's rows were rolled back: takes the marks it wrote off the sheets again, in
    // the file it saved, so the next import offers them as new. False when that file could not
    // be written.
    bool ClearImportMarks();

    // How the validation report is shown; modally unless a caller says otherwise.
    using ReportShower = std::function<void(fSystemGeneral&)>;
    void setReportShower(ReportShower shower) { showReport_ = std::move(shower); }
    // How each new sheet is offered: 6 Yes, 7 No, -1 No To All; the Yes / No / No To All box
    // unless a caller says otherwise.
    using SheetAsker = std::function<int(const std::string& prompt, const std::string& title)>;
    void setSheetAsker(SheetAsker asker) { askSheet_ = std::move(asker); }

private:
    void ConfirmVersion();
    int32_t GetLastProductColumn();
    void ImportSheets();
    // A store row: the end of the sheet (its Total is empty), nothing to take (a total of 0)
    // or amounts.
    enum class RowKind { End, Nothing, Amounts };
    RowKind rowKind(workbook::Worksheet& sheet, int32_t row) const;
    void collectRowFailure(int32_t row, const basic::Error& e);
    bool ReadLine(workbook::Worksheet& sheet, int32_t row);
    // Stores the rows read in one unit of work.
    void storeRows();
    void ShowValidationReport();
    bool ReadLineTotals(workbook::Worksheet& sheet, int32_t sheetNumber, int32_t row);
    void FlagAsImported(workbook::Worksheet& sheet);
    std::string namedText(workbook::Worksheet& sheet, const char* name);
    void collect(const std::string& message) { state_.Messenger()->AddMessage(message); }
    void saveWorkbook();
    void closeWorkbook();

    clsGeneratorState state_;
    std::unique_ptr<workbook::Application> excel_;
    std::shared_ptr<workbook::Worksheet> master_;
    std::string path_;
    std::string savedFile_;
    bool oldFormat_ = false;
    int32_t distributorRegionID_ = 0;
    int32_t batchID_ = 0;
    std::string serial_;
    std::string purchaseDate_;
    int32_t row_ = 0;
    int32_t topRetailerID_ = 0;
    int32_t rowsStored_ = 0;
    // Per distributor sheet n (1 …): its distributor and title; per product and sheet: totals.
    std::vector<std::pair<std::string, std::string>> sheetList_;
    std::vector<std::vector<basic::Currency>> productTotals_;
    // The sheets this run marked, the master included when it was not marked before.
    std::vector<std::string> markedSheets_;
    // The rows read, stored together by storeRows.
    struct PendingAmount {
        int32_t productTypeID;
        basic::Date date;
        basic::Currency amount;
    };
    struct PendingRow {
        int32_t row = 0, distributorRegionID = 0, regionID = 0;
        std::vector<PendingAmount> amounts;
    };
    std::vector<PendingRow> pendingRows_;
    ReportShower showReport_;
    SheetAsker askSheet_;
};
