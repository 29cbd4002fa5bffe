#pragma once
// The framework routines that reach the windows: the fatal-error report that ends every
// error chain, closing every window, and centring a window on the screen.
#include <string_view>

#include "platform/basic/Error.h"

namespace forms { class Form; }

namespace FrameWork {

// Shows the "Fatal Error!" box for the error with the handler's own tag, then closes every window.
// An error that says another user changed or deleted what was being saved (IsChangedByOther,
// data/StoredRowCheck.h) is no fault of the program: it is told as ReportChangedByOther does,
// and every window stays open.
void ReportFatalError(const basic::Error& error, std::string_view tag);
// The same for whatever exception is being handled (call inside a catch block).
void ReportFatalError(std::string_view tag);
// The text of the fatal-error box.
std::string FatalErrorText(const basic::Error& error, std::string_view tag);
// Tells the user that their change was not stored because another user changed or deleted the
// record or row since it was read ("Changed by Another User").
void ReportChangedByOther(const basic::Error& error);
std::string ChangedByOtherText(const basic::Error& error);
// Closes every loaded window in load order, ignoring errors.
void UnloadAllForms();
void FormCenter(forms::Form& form);
float FormCenterTop(const forms::Form& form);
float FormCenterLeft(const forms::Form& form);

}  // namespace FrameWork
