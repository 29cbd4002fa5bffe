/*
 * Builds and shows the program's error messages and centres windows on the primary screen.
 * ReportFatalError either hands a changed-by-other error to ReportChangedByOther and leaves the
 * windows open, or shows the box built by FatalErrorText and then calls UnloadAllForms. The
 * overload that takes only a tag first turns the exception being handled into a basic::Error with
 * Reraise. FormCenter moves a window to the point that FormCenterLeft and FormCenterTop work out.
 */
#include "common/forms/FrameWorkForms.h"

#include <QGuiApplication>
#include <QScreen>

#include "common/FrameWork.h"
#include "data/StoredRowCheck.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

namespace FrameWork {

std::string FatalErrorText(const basic::Error& error, std::string_view tag) {
    return "An Unexpected Error has occurred.  This application will now close.  Please write down the following "
           "information for reference:\r\nError " +
           ErrorNumberText(error.number()) + " in " + std::string(tag) + error.source() + " -- " + error.description();
}

std::string ChangedByOtherText(const basic::Error& error) {
    // A record names itself; a bound grid's row cannot, and the provider's text says no cause.
    if (error.number() == kRecordDeletedByOther) return error.description() + "\r\n\r\nYour changes were not stored.";
    if (error.number() == kRecordChangedByOther)
        return error.description() + "\r\n\r\nYour changes were not stored. Open it again to see what is stored now.";
    return "Another user changed or deleted this row since it was read, so your change was not stored. Open the "
           "window again to see what is stored now.";
}

void ReportChangedByOther(const basic::Error& error) {
    forms::MsgBox(ChangedByOtherText(error), forms::vbOKOnly | forms::vbExclamation, "Changed by Another User");
}

void ReportFatalError(const basic::Error& error, std::string_view tag) {
    if (IsChangedByOther(error)) {
        ReportChangedByOther(error);
        return;
    }
    forms::MsgBox(FatalErrorText(error, tag), forms::vbOKOnly | forms::vbCritical, "Fatal Error!");
    UnloadAllForms();
}

void ReportFatalError(std::string_view tag) {
    // Reraise turns a foreign exception into error 5 with its text, as everywhere else.
    try {
        // Reraise throws the exception being handled as a basic::Error, which the catch below
        // passes to the two-argument overload.
        basic::Reraise("");
    } catch (const basic::Error& e) {
        ReportFatalError(e, tag);
    }
}

void UnloadAllForms() {
    try {
        forms::UnloadAllForms();
    } catch (...) {
    }
}

float FormCenterTop(const forms::Form& form) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the height counts as 0, which makes the top negative. Example: on a
    // 1080-pixel screen a 400-pixel frame gets a top of (1080 - 400) / 2 = 340.
    const float screenHeight = screen ? static_cast<float>(screen->geometry().height()) : 0.0f;
    return (screenHeight - static_cast<float>(form.frameGeometry().height())) / 2;
}

float FormCenterLeft(const forms::Form& form) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const float screenWidth = screen ? static_cast<float>(screen->geometry().width()) : 0.0f;
    return (screenWidth - static_cast<float>(form.frameGeometry().width())) / 2;
}

void FormCenter(forms::Form& form) {
    try {
        const float top = FormCenterTop(form);
        const float left = FormCenterLeft(form);
        form.move(static_cast<int>(left), static_cast<int>(top));
    } catch (...) { basic::Reraise("[FrameWork_FormCenter]"); }
}

}  // namespace FrameWork
