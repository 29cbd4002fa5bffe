#pragma once
// What the Sturdon windows share: the placement of their controls (a label at its design place,
// as wide as its text needs, a right-aligned one keeping its right edge and a centred one its
// centre; a named control at its twips), a box's refusal when it is left, and a new record bound
// to a builder region.
#include <QLabel>
#include <QString>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/Dialogs.h"

#include "ui/WindowLayout.h"

namespace sturdon_ui {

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

// A box left with a text it refuses: the message says why and the focus stays (cancel set).
// True when refused.
inline bool RefuseLeaving(const std::optional<std::string>& refused, bool& cancel) {
    if (!refused) return false;
    forms::MsgBox(*refused, forms::vbExclamation, "Validation Error");
    cancel = true;
    return true;
}

// A new Sturdon record (plan, invoice, receipt) on the connection, for the builder region.
template <class Record>
std::shared_ptr<Record> BoundRecord(const std::string& connectString, const std::string& regionTypeCode, int32_t regionID) {
    auto record = std::make_shared<Record>();
    record->setConnectString(connectString);
    record->setRegionTypeCode(regionTypeCode);
    record->setRegionID(regionID);
    return record;
}

}  // namespace sturdon_ui
