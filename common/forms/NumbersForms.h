#pragma once
// The numeric-entry routine that reaches a window's text box.
class QLineEdit;

namespace Numbers {

// Makes a text box refuse typed characters other than digits (pasted text is not filtered).
void ForceTextBoxNumeric(QLineEdit* box, bool on);

}  // namespace Numbers
