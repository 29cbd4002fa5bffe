#include "tests/support/DialogScript.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

namespace {
const char* kindName(DialogKind k) {
    switch (k) {
    case DialogKind::MessageBox: return "message box";
    case DialogKind::InputBox: return "input box";
    case DialogKind::OpenFile: return "file-open dialog";
    case DialogKind::SaveFile: return "file-save dialog";
    case DialogKind::Folder: return "folder dialog";
    case DialogKind::Print: return "print dialog";
    }
    return "dialog";
}
}  // namespace

DialogScript& DialogScript::answerMsgBox(int answer) {
    queue_.push_back({DialogKind::MessageBox, answer, {}, false, {}, false});
    return *this;
}
DialogScript& DialogScript::answerInput(std::string text) {
    queue_.push_back({DialogKind::InputBox, 0, std::move(text), false, {}, false});
    return *this;
}
DialogScript& DialogScript::cancelInput() {
    queue_.push_back({DialogKind::InputBox, 0, {}, true, {}, false});
    return *this;
}
DialogScript& DialogScript::answerOpenFile(std::string path) {
    queue_.push_back({DialogKind::OpenFile, 0, std::move(path), false, {}, false});
    return *this;
}
DialogScript& DialogScript::answerSaveFile(std::string path) {
    queue_.push_back({DialogKind::SaveFile, 0, std::move(path), false, {}, false});
    return *this;
}
DialogScript& DialogScript::answerFolder(std::string path) {
    queue_.push_back({DialogKind::Folder, 0, std::move(path), false, {}, false});
    return *this;
}

DialogScript& DialogScript::answerPrint(forms::PrintSettings settings) {
    settings.cancelled = false;
    Answer a{DialogKind::Print, 0, {}, false, std::move(settings), false};
    queue_.push_back(std::move(a));
    return *this;
}
DialogScript& DialogScript::answerPrintAsProposed(std::string outputFile) {
    Answer a{DialogKind::Print, 0, std::move(outputFile), false, {}, true};
    queue_.push_back(std::move(a));
    return *this;
}
DialogScript& DialogScript::cancelPrint() {
    queue_.push_back({DialogKind::Print, 0, {}, true, {}, false});
    return *this;
}

const AskedDialog& DialogScript::last() const {
    static const AskedDialog none{DialogKind::MessageBox, {}, {}, 0, {}, {}, 0, {}, 0, {}, {}};
    return asked_.empty() ? none : asked_.back();
}

bool DialogScript::take(DialogKind kind, Answer& out) {
    if (queue_.empty() || queue_.front().kind != kind) {
        ADD_FAILURE() << "the code asked a " << kindName(kind) << " (\"" << (asked_.empty() ? "" : asked_.back().prompt)
                      << "\") that the script did not expect"
                      << (queue_.empty() ? "" : std::string(": the next answer is for a ") + kindName(queue_.front().kind));
        return false;
    }
    out = queue_.front();
    queue_.pop_front();
    return true;
}

int DialogScript::messageBox(const std::string& prompt, int style, const std::string& title, QWidget*) {
    asked_.push_back({DialogKind::MessageBox, prompt, title, style, {}, {}, 0, {}, 0, {}, {}});
    Answer a;
    std::vector<int> buttons = forms::ButtonsOf(style);
    int answer;
    if (take(DialogKind::MessageBox, a)) {
        answer = a.code;
        if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
            ADD_FAILURE() << "answer " << answer << " is not a button of the box \"" << prompt << "\" (style " << style << ")";
    } else {
        int esc = forms::EscapeAnswerOf(style);
        answer = esc ? esc : buttons.back();
    }
    asked_.back().answer = answer;
    return answer;
}

std::string DialogScript::inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                                   bool& cancelled) {
    asked_.push_back({DialogKind::InputBox, prompt, title, 0, defaultText, {}, 0, {}, 0, {}, {}});
    Answer a;
    if (!take(DialogKind::InputBox, a)) a.cancel = true;
    cancelled = a.cancel;
    asked_.back().text = a.text;
    return a.text;
}

// The path a file or folder dialog answers ("" when the script has none), recorded with
// the question asked last.
std::string DialogScript::takePath(DialogKind kind) {
    Answer a;
    take(kind, a);
    asked_.back().text = a.text;
    return a.text;
}

std::string DialogScript::openFile(const forms::FileDialogRequest& r) {
    asked_.push_back({DialogKind::OpenFile, {}, r.title, 0, {}, r.filters, r.filterIndex, r.initialFolder, 0, {}, {}});
    return takePath(DialogKind::OpenFile);
}

std::string DialogScript::saveFile(const forms::FileDialogRequest& r) {
    asked_.push_back({DialogKind::SaveFile, {}, r.title, 0, {}, r.filters, r.filterIndex, r.initialFolder, 0, {}, {}});
    return takePath(DialogKind::SaveFile);
}

std::string DialogScript::browseFolder(const std::string& title, QWidget*) {
    asked_.push_back({DialogKind::Folder, {}, title, 0, {}, {}, 0, {}, 0, {}, {}});
    return takePath(DialogKind::Folder);
}

}  // namespace testsupport

namespace testsupport {

forms::PrintSettings DialogScript::printSetup(const forms::PrintRequest& r) {
    asked_.push_back({DialogKind::Print, {}, r.docName, 0, {}, {}, 0, {}, 0, {}, r});
    Answer a;
    forms::PrintSettings out;   // cancelled
    if (!take(DialogKind::Print, a) || a.cancel) return out;
    if (a.asProposed) {
        out.cancelled = false;
        out.outputFile = a.text;
        out.orientation = r.orientation;
        out.marginLeft = r.marginLeft;
        out.marginTop = r.marginTop;
        out.marginRight = r.marginRight;
        out.marginBottom = r.marginBottom;
        asked_.back().text = a.text;
        return out;
    }
    asked_.back().text = a.print.outputFile;
    return a.print;
}

::testing::AssertionResult AskedChangedByOther(const AskedDialog& asked, const std::string& described) {
    const std::string begins = described + " was changed by another user since you opened it.";
    if (asked.kind == DialogKind::MessageBox && asked.title == "Changed by Another User" && asked.prompt.rfind(begins, 0) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "asked \"" << asked.title << "\": \"" << asked.prompt << "\", not \"" << begins
                                         << "...\" titled \"Changed by Another User\"";
}

}  // namespace testsupport
