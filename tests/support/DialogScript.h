#pragma once
// The dialog seam answered from a script. Each message box, input box or file dialog the
// code under test asks takes the next queued answer of its kind and is recorded, so the
// test can read back exactly what was shown. A question without a queued answer fails the
// test and is answered the way closing the box would (Cancel, No, OK, or the empty text).
#include <deque>
#include <string>
#include <vector>

#include "platform/forms/Dialogs.h"

namespace testing { class AssertionResult; }

namespace testsupport {

enum class DialogKind { MessageBox, InputBox, OpenFile, SaveFile, Folder, Print };

struct AskedDialog {
    DialogKind kind;
    std::string prompt;      // message or input prompt
    std::string title;       // title shown (untitled boxes carry the application's title)
    int style = 0;           // message box style
    std::string defaultText; // input box
    std::vector<forms::FileFilter> filters;
    int filterIndex = 0;
    std::string initialFolder;
    int answer = 0;          // message box answer given
    std::string text;        // input, path or folder given
    forms::PrintRequest print;   // print dialog: what the program proposed (title = document name)
};

class DialogScript : public forms::DialogProvider {
public:
    // Queue answers, in the order the code will ask.
    DialogScript& answerMsgBox(int answer);
    DialogScript& answerInput(std::string text);
    DialogScript& cancelInput();
    DialogScript& answerOpenFile(std::string path);
    DialogScript& answerSaveFile(std::string path);
    DialogScript& answerFolder(std::string path);
    // The print dialog: the settings the user chose (their `cancelled` is ignored); the
    // program's proposal accepted as it was, printed into `outputFile` (a PDF); or Cancel.
    DialogScript& answerPrint(forms::PrintSettings settings);
    DialogScript& answerPrintAsProposed(std::string outputFile);
    DialogScript& cancelPrint();

    const std::vector<AskedDialog>& asked() const { return asked_; }
    const AskedDialog& last() const;
    size_t unanswered() const { return queue_.size(); }   // queued answers never asked for
    void clear() { queue_.clear(); asked_.clear(); }

    int messageBox(const std::string& prompt, int style, const std::string& title, QWidget* owner) override;
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                         bool& cancelled) override;
    std::string openFile(const forms::FileDialogRequest& request) override;
    std::string saveFile(const forms::FileDialogRequest& request) override;
    std::string browseFolder(const std::string& title, QWidget* owner) override;
    forms::PrintSettings printSetup(const forms::PrintRequest& request) override;

private:
    struct Answer {
        DialogKind kind;
        int code = 0;
        std::string text;
        bool cancel = false;
        forms::PrintSettings print;
        bool asProposed = false;
    };
    bool take(DialogKind kind, Answer& out);
    std::string takePath(DialogKind kind);

    std::deque<Answer> queue_;
    std::vector<AskedDialog> asked_;
};

// Whether the message box is the question of a save that another user's change stopped: titled
// "Changed by Another User", its text beginning with `described` (the record as its window names
// it) and " was changed by another user since you opened it.".
//   EXPECT_TRUE(AskedChangedByOther(script().last(), "Retailer \"Boston\""));
::testing::AssertionResult AskedChangedByOther(const AskedDialog& asked, const std::string& described);

}  // namespace testsupport
