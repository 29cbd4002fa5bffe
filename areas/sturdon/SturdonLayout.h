#pragma once
// The placement helpers of the two Sturdon windows: a label at its design place, as wide as its
// text needs (a right-aligned one keeps its right edge, a centred one its centre), and a named
// control at its twips.
#include <QLabel>
#include <QString>
#include <algorithm>
#include <string>

#include "ui/WindowLayout.h"

namespace sturdon_layout {

enum class Align { Left, Right, Centre };

inline QLabel* label(QWidget* parent, const char* text, Align align, int left, int top, int width) {
    using ui_detail::Px;
    auto* l = new QLabel(text, parent);
    const int need = l->sizeHint().width(), given = Px(width), w = std::max(need, given);
    int x = Px(left);
    if (align == Align::Right) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        x = std::max(0, Px(left) + given - w);
    } else if (align == Align::Centre) {
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        x = Px(left) + (given - w) / 2;
    }
    l->setGeometry(x, Px(top), w, std::max(Px(255), l->sizeHint().height()));
    return l;
}

template <class C> C* placed(QWidget* parent, const std::string& name, int left, int top, int width, int height) {
    auto* c = new C(parent);
    c->setObjectName(QString::fromStdString(name));
    ui_detail::PlaceTwips(c, left, top, width, height);
    return c;
}

}  // namespace sturdon_layout
