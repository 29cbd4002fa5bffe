#include "common/forms/FrameWorkForms.h"

#include <QGuiApplication>
#include <QScreen>

#include "common/FrameWork.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"

namespace FrameWork {

std::string FatalErrorText(const basic::Error& error, std::string_view tag) {
    return "An Unexpected Error has occurred.  This application will now close.  Please write down the following "
           "information for reference:\r\nError " +
           ErrorNumberText(error.number()) + " in " + std::string(tag) + error.source() + " -- " + error.description();
}

void ReportFatalError(const basic::Error& error, std::string_view tag) {
    forms::MsgBox(FatalErrorText(error, tag), forms::vbOKOnly | forms::vbCritical, "Fatal Error!");
    UnloadAllForms();
}

void ReportFatalError(std::string_view tag) {
    // Reraise turns a foreign exception into error 5 with its text, as everywhere else.
    try {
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
