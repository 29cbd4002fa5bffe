// One sales import of a feed in a process of its own, for the tests of a workbook imported by
// two processes at once or by a process killed at a chosen point:
//
//     feed_import_run FEED CONNECTION WORKBOOK [STOP]
//
// FEED is kpx, tamber or distroretail (the sales worksheet import, which stops itself again at
// its second sheet's question and answers Yes to every sheet). The process stops itself (SIGSTOP) once it is ready, so that the caller
// can start several at the same moment, then imports WORKBOOK (the file dialog answers it, every
// message box OK) as the administrator. STOP: before-commit stops again inside the run's unit of
// work, right before it commits; after-commit right after the commit, before the marked workbook
// replaces the original (the caller then kills it or lets it go on). Prints "stored N" (lines),
// "refused" (told the workbook was imported already) or "failed TEXT".
#include <QApplication>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "areas/distroretail/clsDistroRetailImport.h"
#include "areas/feeds/SalesImportFrame.h"
#include "areas/feeds/kpx/clsKPXSalesImport.h"
#include "areas/feeds/tamber/clsTamberSalesImport.h"
#include "data/clsDB.h"
#include "database/setup/Setup.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/fSystemGeneral.h"

namespace {

class Answers : public forms::DialogProvider {
public:
    explicit Answers(std::string path) : path_(std::move(path)) {}
    int messageBox(const std::string& prompt, int style, const std::string&, QWidget*) override {
        if (prompt.find("already been imported") != std::string::npos) refused = true;
        return (style & 7) == forms::vbYesNo ? forms::vbNo : forms::vbOK;
    }
    std::string inputBox(const std::string&, const std::string&, const std::string&, bool& cancelled) override {
        cancelled = true;
        return "";
    }
    std::string openFile(const forms::FileDialogRequest&) override { return std::exchange(path_, std::string()); }
    std::string saveFile(const forms::FileDialogRequest&) override { return ""; }
    std::string browseFolder(const std::string&, QWidget*) override { return ""; }
    bool refused = false;

private:
    std::string path_;
};

class TamberCaller : public ITamberSalesImportCaller {
public:
    std::string MonthEndDateText() const override { return "03/31/2009"; }
    forms::Form* DialogOwner() const override { return nullptr; }
    int MousePointer() const override { return 0; }
    void setMousePointer(int) override {}
};

template <class Import>
void report(const Import& import, const std::string& failure, const Answers& answers, long lines) {
    if (answers.refused) std::printf("refused\n");
    else if (import.BatchDetails()) std::printf("stored %ld\n", lines);
    else std::printf("failed %s\n", failure.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: feed_import_run kpx|tamber CONNECTION WORKBOOK [before-commit|after-commit]\n");
        return 2;
    }
    QApplication app(argc, argv);
    database::Install();
    const std::string feed = argv[1], stop = argc == 5 ? argv[4] : "";
    auto gateway = std::make_shared<clsDB>();
    gateway->setConnection(argv[2]);
    SetProgramGateway(gateway);
    SetAppSetting(std::make_unique<clsAppSetting>());
    gAppSetting().Permissions()->setDBExec(gateway->DBExec());
    gAppSetting().Permissions()->setLoginID("FEEDRUN");
    auto answers = std::make_shared<Answers>(argv[3]);
    forms::SetDialogProvider(answers);
    auto stopHere = [] { std::raise(SIGSTOP); };
    if (stop == "after-commit") feeds::SetAfterCommitHook(stopHere);
    std::raise(SIGSTOP);
    if (feed == "distroretail") {
        clsDistroRetailImport import;
        int offered = 0;
        import.setSheetAsker([&](const std::string&, const std::string&) {
            if (++offered == 2) std::raise(SIGSTOP);
            return static_cast<int>(forms::vbYes);
        });
        import.setReportShower([](fSystemGeneral&) {});
        import.setExcelFile(argv[3]);
        const int32_t batch = import.LoadSpreadsheet();
        std::printf("batch %d rows %d errors %d\n", batch, import.RecordCount(), int(import.ErrorCount()));
    } else if (feed == "kpx") {
        clsKPXSalesImport import;
        if (stop == "before-commit") import.setBeforeCommit(stopHere);
        import.Import(nullptr, nullptr);
        std::string failure;
        for (const auto& e : import.Exceptions())
            if (e->RowID() == -1) failure += e->Message();
        report(import, failure, *answers, import.KPXSalesCollection().Count());
    } else {
        clsTamberSalesImport import;
        if (stop == "before-commit") import.setBeforeCommit(stopHere);
        TamberCaller caller;
        import.Import(caller, nullptr);
        report(import, import.FailureMessage(), *answers, import.TamberSalesCollection().Count());
    }
    std::fflush(stdout);
    return 0;
}
