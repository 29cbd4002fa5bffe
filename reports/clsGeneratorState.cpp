/*
 * Implements the saving, template choice and cursor steps of clsGeneratorState.
 * SaveResultWorkBookAs fixes the name's ending through WorkbookFileName, then repeats the save
 * until it succeeds or the user stops retrying. ResultTemplateName reads the spreadsheet version
 * from the settings object and passes it to its static form, which returns the "x" twin only when
 * that twin is an existing ordinary file. The increments stop the cursors from passing the largest
 * 32-bit value.
 */
#include "reports/clsGeneratorState.h"

#include <filesystem>
#include <limits>

#include "shell/clsAppSetting.h"
#include "shell/Shell.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"
#include "platform/forms/Dialogs.h"
#include "platform/workbook/Workbook.h"

namespace fs = std::filesystem;

namespace {

// The question after a failed save, with its cause after a blank line when there is one.
std::string saveFailedPrompt(const std::string& cause) {
    const std::string prompt = "Cannot save file.  It may be is use by another program.";
    // The two CR-LF pairs leave a blank line between the question and the cause.
    return cause.empty() ? prompt : prompt + "\r\n\r\n" + cause;
}

}  // namespace

// A new state starts with its own empty message list, so Messenger() is set before any writer
// replaces it.
clsGeneratorState::clsGeneratorState() : messenger_(std::make_shared<clsMessenger>()) {}

std::string clsGeneratorState::WorkbookFileName(const std::string& fileName) {
    // Only the last path part is tested, lower-cased, and the added ending keeps the caller's
    // case: "Report.XLS" gives "Report.XLSx" and "data.csv" gives "data.csv.xlsx".
    const std::string name = fs::path(fileName).filename().string();
    const std::string lower = basic::LCase(name);
    auto endsWith = [&](const char* ending) {
        const std::string e(ending);
        return lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    };
    if (endsWith(".xlsx")) return fileName;
    if (endsWith(".xls")) return fileName + "x";
    return fileName + ".xlsx";
}

bool clsGeneratorState::SaveResultWorkBookAs(const std::string& fileName) {
    for (;;) {
        std::string cause;
        try {
            // A missing workbook is reported through the same Retry or Cancel prompt as a failed
            // save.
            if (!resultWorkBook_) basic::Raise(basic::err::ObjectVariableNotSet, "clsGeneratorState", "There is no workbook to save.");
            resultWorkBook_->SaveAs(WorkbookFileName(fileName));
            return true;
        } catch (const basic::Error& e) {
            cause = e.description();
        } catch (...) {
        }
        // The answer defaults to Cancel, so a box that throws ends the loop with false; errors
        // other than basic::Error leave the cause empty, and the question is shown alone.
        int answer = forms::vbCancel;
        try {
            answer = forms::MsgBox(saveFailedPrompt(cause), forms::vbCritical | forms::vbRetryCancel);
        } catch (...) {
            // A box that cannot be shown cannot be answered with Retry.
        }
        if (answer != forms::vbRetry) return false;
    }
}

std::string clsGeneratorState::ResultTemplateName(const std::string& templatePath) const {
    std::string version;
    try {
        version = gAppSetting().ExcelVersion();
    } catch (...) {
        return templatePath;
    }
    return ResultTemplateName(templatePath, version);
}

std::string clsGeneratorState::ResultTemplateName(const std::string& templatePath, const std::string& versionText) {
    try {
        // Val reads the leading number: "16.0" passes on, while "11.0" returns the path unchanged.
        if (basic::Val(versionText) < 12.0) return templatePath;
        const fs::path twin(templatePath + "x");
        // With the error_code form of the test, a missing or unreadable twin counts as absent
        // instead of throwing.
        std::error_code ec;
        // An ordinary file only: not a folder, not a hidden file.
        if (fs::is_regular_file(twin, ec) && !twin.filename().string().starts_with(".")) return twin.string();
    } catch (...) {
    }
    return templatePath;
}

void clsGeneratorState::IncrementLastRow() {
    // The check comes before the increment because signed overflow is undefined in C++; here it
    // becomes error 6 instead.
    if (lastRow_ == std::numeric_limits<int32_t>::max()) basic::Raise(basic::err::Overflow, "clsGeneratorState", "Overflow");
    ++lastRow_;
}

void clsGeneratorState::IncrementLastColumn() {
    if (lastColumn_ == std::numeric_limits<int32_t>::max()) basic::Raise(basic::err::Overflow, "clsGeneratorState", "Overflow");
    ++lastColumn_;
}
