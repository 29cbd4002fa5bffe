#include "platform/controls/Toolbar.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QToolButton>

#include "platform/controls/ControlErrors.h"
#include "platform/controls/ImageList.h"
#include "platform/forms/Look.h"

namespace controls {

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(16, 16));
    // Room between the buttons, so one's hover frame never touches the next.
    layout()->setSpacing(4);
    forms::KeepSystemBackground(this);
    // A disabled caption in a mid grey: legible, and plainly not the black of an enabled one.
    QPalette p = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, QColor(135, 135, 135));
    setPalette(p);
    connect(this, &QToolBar::actionTriggered, this, [this](QAction* a) {
        if (!a->isSeparator()) emit ButtonClick(KeyOf(a));
    });
}

QAction* Toolbar::AddButton(const std::string& key, const std::string& caption, const std::string& toolTip,
                            const std::string& imageKey) {
    if (!key.empty())
        for (QAction* b : buttons_)
            if (KeyOf(b) == key) RaiseKeyNotUnique("Toolbar");
    QAction* a = addAction(QString::fromStdString(caption));
    a->setData(QString::fromStdString(key));
    a->setObjectName(QString::fromStdString(key));
    if (!toolTip.empty()) a->setToolTip(QString::fromStdString(toolTip));
    a->setProperty("imageKey", QString::fromStdString(imageKey));
    if (images_ && !imageKey.empty()) a->setIcon(WithDisabledLook(images_->Icon(imageKey), iconSize()));
    fitButton(a);
    buttons_.push_back(a);
    return a;
}

void Toolbar::AddSeparator() { buttons_.push_back(addSeparator()); }

QAction* Toolbar::button(const std::string& key) const {
    for (QAction* b : buttons_)
        if (KeyOf(b) == key && !b->isSeparator()) return b;
    RaiseElementNotFound("Toolbar");
}

QAction* Toolbar::button(int index) const {
    if (index < 1 || index > ButtonCount()) RaiseIndexOutOfBounds("Toolbar");
    return buttons_[static_cast<size_t>(index - 1)];
}

std::string Toolbar::KeyOf(const QAction* button) { return button->data().toString().toStdString(); }

void Toolbar::setImageList(const ImageList* images) {
    images_ = images;
    for (QAction* b : buttons_) {
        std::string key = b->property("imageKey").toString().toStdString();
        if (images_ && !key.empty()) b->setIcon(WithDisabledLook(images_->Icon(key), iconSize()));
        fitButton(b);
    }
}

void Toolbar::fitButton(QAction* a) {
    // A button with an image and no caption is as wide as its image, not as a captioned one.
    auto* tool = qobject_cast<QToolButton*>(widgetForAction(a));
    if (!tool) return;
    // A captioned one keeps its caption beside the image where the bar asks for that: under the
    // image it would not fit a one-line bar.
    const bool beside = toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
    tool->setToolButtonStyle(a->text().isEmpty() && !a->icon().isNull() ? Qt::ToolButtonIconOnly
                             : beside                                    ? Qt::ToolButtonTextBesideIcon
                                                                         : Qt::ToolButtonTextUnderIcon);
}

CoolBar::CoolBar(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    forms::KeepSystemBackground(this);
}

void CoolBar::AddBand(QWidget* child) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    child->setParent(this);
    row->insertWidget(row->count() - 1, child);
}

}  // namespace controls
