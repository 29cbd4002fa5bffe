#pragma once
// Timing a feed import as the user runs it: the review window shown over a fresh database, then
// its Import command from the menu to the closing message and the refilled grid. The open dialog
// is answered with a fresh copy of the prepared workbook, every message box with OK, and a modal
// window (the exceptions) is closed as soon as it opens.
//
//   feedbench::TimeWindowImport<fKPXSalesEntry>(state, prepared, folder, [] { return installGateway(); },
//                                                 [](fKPXSalesEntry&) {});
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BulkImportRun.h"
#include "bench/OffscreenApplication.h"
#include "bench/feeds/FeedBenchData.h"
#include "platform/controls/grid/Grid.h"

namespace feedbench {

// `install` makes the database and gives its connection string; `setUp` fills what the window
// asks before an import.
template <class Window, class Install, class SetUp>
void TimeWindowImport(benchmark::State& state, const std::string& prepared, const std::string& folder, Install&& install,
                      SetUp&& setUp) {
    namespace fs = std::filesystem;
    benchsupport::OffscreenApplication();
    auto answers = std::make_shared<benchsupport::FileAnswers>();
    auto previous = forms::SetDialogProvider(answers);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->hide();
    });
    closer.start(0);
    long lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        signInAdministrator(install());
        for (const auto& p : fs::directory_iterator(folder))
            if (p.is_regular_file()) fs::remove(p.path());
        answers->path = folder + "/window" + fs::path(prepared).extension().string();
        fs::copy_file(prepared, answers->path, fs::copy_options::overwrite_existing);
        auto& window = forms::Default<Window>();
        window.Show();
        setUp(window);
        window.PopulateGrid();
        QApplication::processEvents();
        state.ResumeTiming();
        window.mnuToolsImport->trigger();
        state.PauseTiming();
        lines = window.grdSales->Rows() - window.grdSales->FixedRows();
        if (lines == 0) state.SkipWithError("nothing was imported");
        window.Unload();
        SetProgramGateway(nullptr);
        state.ResumeTiming();
    }
    forms::SetDialogProvider(previous);
    state.counters["lines"] = double(lines);
}

}  // namespace feedbench
