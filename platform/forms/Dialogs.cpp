/*
 * Holds the installed dialog provider, the application title and the modal-show guard in
 * function-local statics. The free functions forward to the provider, and MsgBox and InputBox
 * replace an empty title with AppTitle().
 */
#include "platform/forms/Dialogs.h"

#include "platform/basic/Error.h"

namespace forms {

// Only the low three bits choose the set. For example, style 35 (vbYesNoCancel + vbQuestion) gives
// 35 & 7 = 3, which maps to {Yes, No, Cancel}. Set values 0, 6 and 7 give OK alone.
std::vector<int> ButtonsOf(int style) {
    switch (ButtonSetOf(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int EscapeAnswerOf(int style) {
    switch (ButtonSetOf(style)) {
    case vbOKCancel: case vbYesNoCancel: case vbRetryCancel: return vbCancel;
    // These sets have no Cancel button, so Esc produces no answer.
    case vbYesNo: case vbAbortRetryIgnore: return 0;
    default: return vbOK;
    }
}

namespace {
// Each static is built on its first call, so use from other files' static initialisation finds it
// ready.
std::string& appTitleStorage() {
    static std::string title = "Ledgra";
    return title;
}
std::shared_ptr<DialogProvider>& providerStorage() {
    static std::shared_ptr<DialogProvider> provider;
    return provider;
}
std::function<void(const std::string&)>& modalShowGuard() {
    static std::function<void(const std::string&)> guard;
    return guard;
}
}  // namespace

void SetModalShowGuard(std::function<void(const std::string& caption)> guard) { modalShowGuard() = std::move(guard); }

void CheckModalShow(const std::string& caption) {
    if (modalShowGuard()) modalShowGuard()(caption);
}

const std::string& AppTitle() { return appTitleStorage(); }
void SetAppTitle(std::string title) { appTitleStorage() = std::move(title); }

DialogProvider& Dialogs() {
    auto& p = providerStorage();
    // With no provider installed, this raises ObjectVariableNotSet instead of dereferencing a null
    // pointer.
    if (!p)
        basic::Raise(basic::err::ObjectVariableNotSet, "Ledgra",
                     "No dialog provider is installed: nothing can ask the user anything.");
    return *p;
}

std::shared_ptr<DialogProvider> SetDialogProvider(std::shared_ptr<DialogProvider> provider) {
    // The old pointer is moved out first, so the caller gets it back while storage holds the new
    // one.
    auto previous = std::move(providerStorage());
    providerStorage() = std::move(provider);
    return previous;
}

int MsgBox(const std::string& prompt, int style, const std::string& title, QWidget* owner) {
    return Dialogs().messageBox(prompt, style, title.empty() ? AppTitle() : title, owner);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    bool cancelled = false;
    std::string answer = Dialogs().inputBox(prompt, title.empty() ? AppTitle() : title, defaultText, cancelled);
    // Cancel gives the same empty text as an empty entry, so callers of InputBox cannot tell the
    // two apart.
    return cancelled ? std::string() : answer;
}

std::string GetOpenFileName(const FileDialogRequest& request) { return Dialogs().openFile(request); }
std::string GetSaveFileName(const FileDialogRequest& request) { return Dialogs().saveFile(request); }
std::string BrowseForFolder(const std::string& title, QWidget* owner) { return Dialogs().browseFolder(title, owner); }
PrintSettings PrintSetup(const PrintRequest& request) { return Dialogs().printSetup(request); }

// A default PrintSettings has cancelled set to true.
PrintSettings DialogProvider::printSetup(const PrintRequest&) { return PrintSettings{}; }

}  // namespace forms
