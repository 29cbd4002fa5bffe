#pragma once
// Message boxes, input boxes, the file and folder dialogs and the print dialog, behind one seam.
// Code that must ask the user something calls the free functions below; the program
// answers them with Qt dialogs (installed by start-up, platform/forms/QtDialogs.h), tests
// with a script (tests/support/DialogScript.h).
// This file and Dialogs.cpp are the library ledgra_dialogs, which links no Qt: the common
// utilities, the data layer and records may ask the user through it.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace forms {

// Message box style: one button set + one icon + one default button, added together.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};

// The answer codes a message box returns.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The pieces of a style value.
inline int ButtonSetOf(int style) { return style & 7; }
inline int IconOf(int style) { return style & 0x70; }
inline int DefaultButtonOf(int style) { return (style & 0x300) >> 8; }   // 0-based
// The answers the buttons of a style give, left to right.
std::vector<int> ButtonsOf(int style);
// The answer closing the box without a button gives (Esc, close box): Cancel when the set
// has a Cancel button, OK for the single OK; 0 when the box cannot be closed that way.
int EscapeAnswerOf(int style);

// The application's title, used for boxes shown without a title.
const std::string& AppTitle();
void SetAppTitle(std::string title);

// One file-type choice of a file dialog: the description and its patterns ("*.xls;*.xlsx").
struct FileFilter {
    std::string description;
    std::string patterns;
};

struct FileDialogRequest {
    std::string title;
    QWidget* owner = nullptr;
    std::vector<FileFilter> filters;   // none: no file-type choice
    int filterIndex = 0;               // 1-based choice selected when the dialog opens; 0 = first
    std::string initialFolder;
};

// The print dialog: what the program proposes, and what the user chose.
struct PrintRequest {
    std::string docName;               // the printed document's name
    QWidget* owner = nullptr;
    int orientation = 1;               // 1 portrait, 2 landscape
    long marginLeft = 720, marginTop = 720, marginRight = 720, marginBottom = 720;   // twips
};

struct PrintSettings {
    bool cancelled = true;             // the user closed the dialog without printing
    std::string printerName;           // empty: the default printer
    std::string outputFile;            // not empty: print into this PDF file instead
    int orientation = 1;
    long marginLeft = 720, marginTop = 720, marginRight = 720, marginBottom = 720;
    int copies = 1;
    int fromPage = 0, toPage = 0;      // 1-based; both 0: every page
};

// What the program asks of the user; one implementation shows Qt dialogs, the test
// script answers from a queue and records what it was asked.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // Returns one of MsgBoxResult. `title` is never empty here (MsgBox fills in AppTitle()).
    virtual int messageBox(const std::string& prompt, int style, const std::string& title, QWidget* owner) = 0;
    // The text entered; `cancelled` tells Cancel from an empty entry.
    virtual std::string inputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText, bool& cancelled) = 0;
    // The chosen path, or the empty text when the user cancels.
    virtual std::string openFile(const FileDialogRequest& request) = 0;
    virtual std::string saveFile(const FileDialogRequest& request) = 0;
    virtual std::string browseFolder(const std::string& title, QWidget* owner) = 0;
    // The print dialog, opened with the request's settings. A provider that shows no print
    // dialog answers as if the user cancelled, so nothing is printed behind their back.
    virtual PrintSettings printSetup(const PrintRequest& request);
};

// The provider in use. Raises error 91 when none is installed (the program installs the
// Qt dialogs at start-up; tests install a script).
DialogProvider& Dialogs();
// Installs a provider and returns the previous one (nullptr leaves none).
std::shared_ptr<DialogProvider> SetDialogProvider(std::shared_ptr<DialogProvider> provider);

// Asked before a window is shown modally, with its caption; it may raise to refuse (the
// data layer refuses while a unit of work holds the database). nullptr removes it.
void SetModalShowGuard(std::function<void(const std::string& caption)> guard);
// Runs the guard, if any; the window layer calls it before every modal show.
void CheckModalShow(const std::string& caption);

// The calls the program makes. An empty title takes AppTitle().
int MsgBox(const std::string& prompt, int style = vbOKOnly, const std::string& title = "", QWidget* owner = nullptr);
// Cancel gives the empty text.
std::string InputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultText = "");
std::string GetOpenFileName(const FileDialogRequest& request);
std::string GetSaveFileName(const FileDialogRequest& request);
std::string BrowseForFolder(const std::string& title, QWidget* owner = nullptr);
PrintSettings PrintSetup(const PrintRequest& request);

}  // namespace forms
