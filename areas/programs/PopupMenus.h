#pragma once
// A right-click menu whose entries the user's rights may all hide pops up only when it offers
// something.
#include <QAction>
#include <QMenu>
#include <functional>

namespace programs_detail {

inline void PopupWhenOffering(QMenu* menu, const std::function<void()>& popup) {
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator()) return popup();
}

}  // namespace programs_detail
