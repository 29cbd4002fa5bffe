#pragma once
// Placing the relation windows' captioned boxes where the design's font was narrower than ours:
// a label keeps its design place when its text fits, and otherwise the box beside it gives way.
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "ui/WindowLayout.h"

namespace relations::layout {

// A right-aligned label before a box that ends at `rightTwips`: the box starts at `leftTwips`, or
// further right when the label's text needs the room (the label then starts at 60 twips).
inline void LabelledBox(QLabel* label, QWidget* box, int leftTwips, int topTwips, int rightTwips, int heightTwips,
                        int labelTopTwips) {
    using ui_detail::Px;
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int need = label->sizeHint().width();
    const int left = std::max(Px(leftTwips), Px(60) + need + Px(45));
    box->setGeometry(left, Px(topTwips), Px(rightTwips) - left, Px(heightTwips));
    label->setGeometry(left - Px(45) - need, Px(labelTopTwips), need, Px(255));
}

// A label after another on one line: at its design place, or just right of the first.
inline void AfterLabel(QLabel* first, QLabel* second, int leftTwips, int topTwips, int widthTwips) {
    using ui_detail::Px;
    const int left = std::max(Px(leftTwips), first->x() + first->sizeHint().width() + Px(60));
    second->setGeometry(left, Px(topTwips), Px(widthTwips), Px(255));
}

}  // namespace relations::layout
