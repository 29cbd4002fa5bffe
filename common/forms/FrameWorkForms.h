#pragma once
// The framework routines that reach the windows: the fatal-error report that ends every
// error chain, closing every window, and centring a window on the screen.
#include <string_view>

#include "platform/basic/Error.h"

namespace forms { class Form; }

namespace FrameWork {

// Shows the "Fatal Error!" box for the error with the handler's own tag, then closes every window.
void ReportFatalError(const basic::Error& error, std::string_view tag);
// The same for whatever exception is being handled (call inside a catch block).
void ReportFatalError(std::string_view tag);
// The text of the fatal-error box.
std::string FatalErrorText(const basic::Error& error, std::string_view tag);
// Closes every loaded window in load order, ignoring errors.
void UnloadAllForms();
void FormCenter(forms::Form& form);
float FormCenterTop(const forms::Form& form);
float FormCenterLeft(const forms::Form& form);

}  // namespace FrameWork
