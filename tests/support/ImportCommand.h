#pragma once
// An editor's bulk import command run from its menu entry on a workbook: Yes to the question
// before it, the workbook chosen in the file dialog, OK to what the editor tells afterwards;
// statements starting with `failing` (when not null) fail on their way to the database.
//     const auto run = testsupport::RunImportCommand(script(), w.mnuToolsImport, path, nullptr);
//     EXPECT_EQ(run.told, "3 records processed.");
#include <QAction>
#include <string>
#include <vector>

#include "data/RecordingRunner.h"
#include "platform/controls/ListBox.h"
#include "support/DialogScript.h"
#include "support/WindowTest.h"
#include "ui/fMsgDisplay.h"

namespace testsupport {

struct ImportCommandRun {
    std::string told;                  // the message after the import
    std::string title;                 // its title
    std::vector<std::string> listed;   // what the error list showed; none when it did not open
};

inline ImportCommandRun RunImportCommand(DialogScript& script, QAction* command, const std::string& workbook,
                                         const char* failing) {
    datatest::RecordingRunner sent;
    if (failing) sent.failWhen(failing);
    ImportCommandRun run;
    script.clear();
    script.answerMsgBox(forms::vbYes).answerOpenFile(workbook).answerMsgBox(forms::vbOK);
    WhenModal([&run](QWidget* modal) {
        auto* list = static_cast<fMsgDisplay*>(modal);
        for (int i = 0; i < list->lstMsgs->ListCount(); ++i) run.listed.push_back(list->lstMsgs->List(i));
        Click(list->OKButton);
    });
    command->trigger();
    run.told = script.last().prompt;
    run.title = script.last().title;
    return run;
}

}  // namespace testsupport
