#pragma once
// Placing the windows' controls by their given twips (15 to a pixel). Controls whose caption
// must be read (labels, buttons, check boxes) are as wide as their text needs and at least as
// wide as given: DejaVu Sans is wider than the designs' font. Dialogs that can grow or whose
// texts must fit whatever the font use layouts with these sizes as their least; the fixed
// ones are fixed at the larger of their given size and what their layout needs.
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "platform/controls/Controls.h"
#include "platform/controls/StatusBar.h"
#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"

namespace ui_detail {

inline int Px(int twips) { return forms::TwipsToPixels(twips); }

inline void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// At its place, as wide as its caption needs (at least `width` twips).
inline void PlaceTwipsFitting(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Px(left), Px(top), std::max(Px(width), widget->sizeHint().width()), Px(height));
}

// A captioned control (a button, a check box, a label) made, named and placed fitting.
template <class Control>
Control* CaptionedAt(QWidget* parent, const char* caption, const char* name, int left, int top, int width, int height) {
    auto* control = new Control(QString(caption), parent);
    control->setObjectName(name);
    PlaceTwipsFitting(control, left, top, width, height);
    return control;
}

// A label at its place, as wide and high as its text needs.
inline QLabel* LabelAt(QWidget* parent, const char* text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(Px(left), Px(top));
    label->resize(label->sizeHint());
    return label;
}

// A label standing left of its control: right-aligned, ending 45 twips before the control's
// left edge `right`, as wide as its text needs (at least `width` twips).
inline QLabel* LabelLeftOf(QWidget* parent, const char* text, int right, int top, int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int pixels = std::max(Px(width), label->sizeHint().width());
    label->setGeometry(Px(right - 45) - pixels, Px(top), pixels, Px(height));
    return label;
}

// A control of the given size at least (text boxes and buttons keep their given size).
inline void SizeTwips(QWidget* widget, int width, int height) {
    widget->setMinimumSize(Px(width), Px(height));
}

// Fixes a window laid out by a layout at its given client size, or larger where its texts
// need more room.
inline void FixClientSize(QWidget* window, int width, int height) {
    QSize size(Px(width), Px(height));
    if (window->layout()) {
        window->layout()->activate();
        size = size.expandedTo(window->layout()->minimumSize());
    }
    window->setFixedSize(size);
}

// A label whose text starts at (left, top), as wide as its text needs, `height` twips high.
inline QLabel* LabelAt(QWidget* parent, const char* text, int left, int top, int height) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(Px(left), Px(top), label->sizeHint().width(), Px(height));
    return label;
}

// A check box at its place, as wide as its caption needs (at least `width` twips).
inline controls::CheckBox* CheckBoxAt(QWidget* parent, const char* caption, int left, int top, int width) {
    auto* box = new controls::CheckBox(caption, parent);
    box->setGeometry(Px(left), Px(top), std::max(Px(width), box->sizeHint().width()), Px(255));
    return box;
}

// A button at its place, as wide as its caption needs (at least `width` twips). Enter presses
// no button of a window placed this way.
inline QPushButton* ButtonAt(QWidget* parent, const char* caption, const char* name, int left, int top, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setGeometry(Px(left), Px(top), std::max(Px(width), button->sizeHint().width()), Px(375));
    return button;
}

// Makes room for a control that needs `extra` more pixels than the design gives it: every
// child of `window` that starts at or right of `fromX` moves right by `extra`, and the window
// grows by as much.
inline void WidenFrom(QWidget* window, int fromX, int extra) {
    if (extra <= 0) return;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->x() >= fromX) child->move(child->x() + extra, child->y());
    window->setFixedSize(window->width() + extra, window->height());
}

// A status bar docked along the bottom edge of `window` (placed, sized), as wide as the window
// and `height` twips high, with one sunken panel across it: empty, it still reads as a status
// bar rather than as a strip the window left unpainted. Call it once the window has its width.
inline void DockStatusBar(QWidget* window, controls::StatusBar* bar, int height = 270) {
    if (bar->PanelCount() == 0) bar->AddPanel()->setAutoSize(controls::StatusPanel::sbrSpring);
    bar->setGeometry(0, window->height() - Px(height), window->width(), Px(height));
}

// A fixed dialog border without a close box and without minimise and maximise boxes: the
// window is left through its own buttons.
inline void DialogFrame(forms::Form& window) {
    window.setControlBox(false);
    window.setMinMaxButtons(false);
}

}  // namespace ui_detail
