#pragma once
// The state of one workbook being written: the workbook, the writer's row and column
// cursors, the two cursors of store-by-product layouts, the run's period texts and its
// message list. It picks the template file to open (the newer-format twin when there is
// one) and saves the finished workbook, offering Retry while the save fails.
//
// The state shares the workbook with its writer and owns neither it nor the spreadsheet
// application: dropping the state closes and saves nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "common/Collectors.h"

namespace workbook { class Workbook; }

class clsGeneratorState {
public:
    clsGeneratorState();

    // Saves ResultWorkBook as an .xlsx workbook under the name (see WorkbookFileName). While
    // the save fails the user is offered Retry or Cancel, with the failure's cause below the
    // question (the workbook's error, which carries the system's reason: "No space left on
    // device" …). True when the workbook was saved; false when the user cancelled, so a writer
    // never reports a file that was not written. A file there before stays as it was until a
    // save succeeds.
    bool SaveResultWorkBookAs(const std::string& fileName);
    // The file SaveResultWorkBookAs writes for a chosen name: ".xlsx" added to a name without
    // one, ".xls" turned into ".xlsx", as the spreadsheet would add its default ending.
    static std::string WorkbookFileName(const std::string& fileName);

    // The template path to open: the path with "x" appended when the spreadsheet version is
    // 12.0 or later and that file exists (BuilderRebate.xlt → BuilderRebate.xltx); otherwise,
    // and on any failure, the path unchanged.
    std::string ResultTemplateName(const std::string& templatePath) const;
    // The same rule for a given version text (the settings object's is "16.0").
    static std::string ResultTemplateName(const std::string& templatePath, const std::string& versionText);

    const std::shared_ptr<workbook::Workbook>& ResultWorkBook() const { return resultWorkBook_; }
    void setResultWorkBook(std::shared_ptr<workbook::Workbook> book) { resultWorkBook_ = std::move(book); }

    int32_t LastProductColumn() const { return lastProductColumn_; }
    void setLastProductColumn(int32_t column) { lastProductColumn_ = column; }
    int32_t LastStoreRow() const { return lastStoreRow_; }
    void setLastStoreRow(int32_t row) { lastStoreRow_ = row; }
    int32_t LastRow() const { return lastRow_; }
    void setLastRow(int32_t row) { lastRow_ = row; }
    void IncrementLastRow();      // raises 6 (overflow) at the largest 32-bit number
    int32_t LastColumn() const { return lastColumn_; }
    void setLastColumn(int32_t column) { lastColumn_ = column; }
    void IncrementLastColumn();

    const std::shared_ptr<clsMessenger>& Messenger() const { return messenger_; }
    void setMessenger(std::shared_ptr<clsMessenger> messenger) { messenger_ = std::move(messenger); }

    const std::string& StartDate() const { return startDate_; }
    void setStartDate(std::string text) { startDate_ = std::move(text); }
    const std::string& EndDate() const { return endDate_; }
    void setEndDate(std::string text) { endDate_ = std::move(text); }

private:
    int32_t lastProductColumn_ = 0;
    int32_t lastStoreRow_ = 0;
    int32_t lastColumn_ = 0;
    int32_t lastRow_ = 0;
    std::shared_ptr<workbook::Workbook> resultWorkBook_;
    std::shared_ptr<clsMessenger> messenger_;
    std::string startDate_;
    std::string endDate_;
};
