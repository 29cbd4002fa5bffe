#pragma once
// Colours, fonts and cursors at the widget boundary.
#include <QColor>
#include <QFont>
#include <string>

#include "platform/forms/Screen.h"

class QWidget;

namespace forms {

// 0x00BBGGRR or a system colour reference, as the widget palette's colour.
QColor ToQColor(OleColor color);

// Sets a widget's background (its own, drawn even for labels and frames).
void SetBackColor(QWidget* widget, OleColor color);
void SetForeColor(QWidget* widget, OleColor color);

// Gives `color` to the window and to every label, check box, frame and option button in
// it, however deep; other controls keep their own colours. A control built of labels or
// boxes sets the property KeepsOwnColors to true on itself so its parts are left alone.
inline constexpr const char* KeepsOwnColors = "keepsOwnColors";
void ApplyWindowColors(QWidget* window, OleColor color);

// Disabled text keeps a contrast of at least 4.5:1 with the window's background: the
// window's disabled text colours become the grey nearest the background that still reads
// (so it still looks disabled). Every form does it when made, and again when its background
// changes (ApplyWindowColors); the controls in it inherit the colours.
void KeepDisabledTextReadable(QWidget* window);
// The grey above, for a background; and the contrast ratio of two colours (1 to 21).
QColor ReadableDisabledText(const QColor& background);
double ContrastRatio(const QColor& a, const QColor& b);

// Keeps a bar (menu bar, toolbar, status bar) in the system's colours whatever colour
// the window around it takes.
void KeepSystemBackground(QWidget* widget);

// Width in pixels of `text` drawn as one line in `font`.
int TextWidth(const QFont& font, const std::string& text);

// The mouse pointer over one window (the runtime's Form.MousePointer).
void SetMousePointer(QWidget* widget, int pointer);

}  // namespace forms
