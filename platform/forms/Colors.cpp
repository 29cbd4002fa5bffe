/*
 * Converts colour values into Qt colours and applies them to widget palettes: single widgets, a
 * whole window and its plain child controls, and the readable grey for disabled text. A value with
 * the top bit set names a role of the application palette through its low byte; any other value is
 * read as red, green and blue bytes. ApplyWindowColors is the entry point for a window: it sets
 * the window's colour, derives the disabled-text grey from that colour, then colours qualifying
 * descendants. The file also holds small helpers for text width and the mouse pointer.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/forms/Look.h"

namespace forms {

QColor ToQColor(OleColor color) {
    // Indexes not listed in the switch fall back to the Window role.
    if (color & 0x80000000u) {
        QPalette p = QApplication::palette();
        switch (color & 0xFF) {
        case 5: return p.color(QPalette::Base);          // window background
        case 8: return p.color(QPalette::Text);          // window text
        case 10: return p.color(QPalette::Button);       // active border
        case 12: return p.color(QPalette::Dark);         // application workspace
        case 15: return p.color(QPalette::Button);       // button face
        case 18: return p.color(QPalette::ButtonText);
        default: return p.color(QPalette::Window);
        }
    }
    // The low byte is red, so 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void SetBackColor(QWidget* widget, OleColor color) {
    QPalette p = widget->palette();
    QColor c = ToQColor(color);
    p.setColor(QPalette::Window, c);
    // Edit boxes and lists paint their background with Base.
    p.setColor(QPalette::Base, c);
    widget->setPalette(p);
    // Check boxes and radio buttons are switched to the Window role so the new colour shows behind
    // them; push buttons keep their own fill.
    if (qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QAbstractButton*>(widget)->inherits("QPushButton"))
        widget->setBackgroundRole(QPalette::Window);
    // Without auto-fill the palette's Window colour is not painted behind the widget.
    widget->setAutoFillBackground(true);
}

void SetForeColor(QWidget* widget, OleColor color) {
    QPalette p = widget->palette();
    QColor c = ToQColor(color);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    widget->setPalette(p);
}

namespace {
// The parent walk stops before `window`, so a KeepsOwnColors flag on the window itself does not
// block its children.
bool takesWindowColor(const QWidget* w, const QWidget* window) {
    if (!(qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QGroupBox*>(w) ||
          qobject_cast<const QRadioButton*>(w)))
        return false;
    // Labels and boxes that are parts of a bigger control (a status bar's panels, a date
    // picker's box) keep that control's look.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (p->property(KeepsOwnColors).toBool()) return false;
    return true;
}
void setWindowRole(QWidget* w, const QColor& c) {
    w->setBackgroundRole(QPalette::Window);   // buttons fill with the Button role otherwise
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
// Relative luminance, as contrast ratios are reckoned.
double luminance(const QColor& c) {
    // Channels are in 0..1; values up to 0.03928 take the linear segment, and the rest take the
    // power curve.
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}
}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    double la = luminance(a), lb = luminance(b);
    // The order of the arguments does not matter; black against white gives (1 + 0.05) / (0 +
    // 0.05) = 21, and a colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableDisabledText(const QColor& background) {
    constexpr double kReadable = 4.5;
    // Darker greys on a light background, lighter ones on a dark one; the first that reads.
    const bool light = luminance(background) >= 0.18;
    // On white (luminance 1) the loop tries 255, 254, and so on downward, returning the first grey
    // whose ratio reaches 4.5.
    for (int step = 0; step <= 255; ++step) {
        const int g = light ? 255 - step : step;
        QColor grey(g, g, g);
        if (ContrastRatio(grey, background) >= kReadable) return grey;
    }
    return light ? QColor(Qt::black) : QColor(Qt::white);
}

void KeepDisabledTextReadable(QWidget* window) {
    QPalette p = window->palette();
    // Only the Disabled group's text roles change, so enabled text keeps its colour.
    const QColor text = ReadableDisabledText(p.color(QPalette::Active, QPalette::Window));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, text);
    window->setPalette(p);
}

// The window's colour is set before KeepDisabledTextReadable runs because that function reads the
// window's Window colour. findChildren searches every descendant, not only direct children.
void ApplyWindowColors(QWidget* window, OleColor color) {
    QColor c = ToQColor(color);
    setWindowRole(window, c);
    KeepDisabledTextReadable(window);
    for (QWidget* child : window->findChildren<QWidget*>())
        if (takesWindowColor(child, window)) setWindowRole(child, c);
}

// Puts back the application's Window colour, undoing a colour the widget took from its window.
void KeepSystemBackground(QWidget* widget) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

int TextWidth(const QFont& font, const std::string& text) {
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
}

// Pointers other than hourglass and arrow unset the cursor, so the widget shows its parent's
// cursor.
void SetMousePointer(QWidget* widget, int pointer) {
    if (pointer == vbHourglass) widget->setCursor(Qt::WaitCursor);
    else if (pointer == vbArrow) widget->setCursor(Qt::ArrowCursor);
    else widget->unsetCursor();
}

}  // namespace forms
