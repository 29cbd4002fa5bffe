#pragma once
// The dialogs of a report benchmark: every save dialog answered with the next file of a
// folder ("report1.xlsx", "report2.xlsx" …), every box with OK.
#include <filesystem>
#include <string>

#include "platform/forms/Dialogs.h"

namespace benchreports {

class SavingAnswers : public forms::DialogProvider {
public:
    explicit SavingAnswers(std::filesystem::path dir) : dir_(std::move(dir)) {}
    int messageBox(const std::string&, int, const std::string&, QWidget*) override { return forms::vbOK; }
    std::string inputBox(const std::string&, const std::string&, const std::string&, bool& cancelled) override {
        cancelled = true;
        return "";
    }
    std::string openFile(const forms::FileDialogRequest&) override { return ""; }
    std::string saveFile(const forms::FileDialogRequest&) override {
        return (dir_ / ("report" + std::to_string(++count_) + ".xlsx")).string();
    }
    std::string browseFolder(const std::string&, QWidget*) override { return ""; }

private:
    std::filesystem::path dir_;
    int count_ = 0;
};

}  // namespace benchreports
