#pragma once
// Placing the dialogs' controls by their given twips. Dialogs that can grow or whose texts
// must fit whatever the font use layouts with these sizes as their least; the fixed ones
// are fixed at the larger of their given size and what their layout needs.
#include <QLayout>
#include <QWidget>

#include "platform/forms/Screen.h"

namespace ui_detail {

inline int Px(int twips) { return forms::TwipsToPixels(twips); }

inline void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Px(left), Px(top), Px(width), Px(height));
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

// Makes room for a control that needs `extra` more pixels than the design gives it: every
// child of `window` that starts at or right of `fromX` moves right by `extra`, and the window
// grows by as much.
inline void WidenFrom(QWidget* window, int fromX, int extra) {
    if (extra <= 0) return;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->x() >= fromX) child->move(child->x() + extra, child->y());
    window->setFixedSize(window->width() + extra, window->height());
}

}  // namespace ui_detail
