#pragma once
// Timing a bulk import of regions from a workbook: the dialog seam answers every open dialog
// with the workbook and every message box with OK; each iteration prepares a fresh database
// (untimed), then runs one import on a new object. Reports the rows read and rows per second.
//
//   benchsupport::TimeBulkImport<clsDistributorImport>(state, *book, folder + "/bulk-add.xlsx",
//       [] { installGateway(500); },
//       [](clsDistributorImport& import, forms::Form& caller) { return import.ImportDistributors(caller); });
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "data/clsDB.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/workbook/Workbook.h"

namespace benchsupport {

class FileAnswers : public forms::DialogProvider {
public:
    std::string path;
    int messageBox(const std::string&, int, const std::string&, QWidget*) override { return forms::vbOK; }
    std::string inputBox(const std::string&, const std::string&, const std::string&, bool& cancelled) override {
        cancelled = true;
        return "";
    }
    std::string openFile(const forms::FileDialogRequest&) override { return path; }
    std::string saveFile(const forms::FileDialogRequest&) override { return ""; }
    std::string browseFolder(const std::string&, QWidget*) override { return ""; }
};

template <class Import, class Prepare, class Run>
void TimeBulkImport(benchmark::State& state, workbook::Workbook& book, const std::string& path, Prepare&& prepare,
                    Run&& run) {
    auto answers = std::make_shared<FileAnswers>();
    answers->path = path;
    book.SaveAs(path);
    auto previous = forms::SetDialogProvider(answers);
    int32_t processed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        auto* caller = new forms::Form();
        state.ResumeTiming();
        Import import;
        processed = run(import, *caller);
        state.PauseTiming();
        if (import.HasErrors()) state.SkipWithError(import.ErrorMessages()[0].c_str());
        delete caller;
        SetProgramGateway(nullptr);
        state.ResumeTiming();
    }
    state.counters["rows"] = processed;
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(processed) * state.iterations(), benchmark::Counter::kIsRate);
    forms::SetDialogProvider(previous);
}

}  // namespace benchsupport
