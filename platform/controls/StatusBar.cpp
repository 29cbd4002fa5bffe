#include "platform/controls/StatusBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/controls/ControlErrors.h"
#include "platform/forms/Look.h"

namespace controls {

StatusPanel::StatusPanel(std::string key, QWidget* parent) : QFrame(parent), key_(std::move(key)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 1, 3, 1);
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    grid->addWidget(label_, 0, 0);
    setBevel(sbrInset);
}

std::string StatusPanel::Text() const { return label_->text().toStdString(); }
void StatusPanel::setText(const std::string& text) {
    label_->setText(QString::fromStdString(text));
    if (autoSize_ == sbrContents) emit layoutChanged();
}

void StatusPanel::setToolTipText(const std::string& text) {
    toolTipText_ = text;
    setToolTip(QString::fromStdString(text));
}

int StatusPanel::Width() const { return forms::PixelsToTwips(width()); }

void StatusPanel::setWidth(int twips) {
    setMinimumWidth(forms::TwipsToPixels(twips));
    if (autoSize_ == sbrNoAutoSize) setMaximumWidth(forms::TwipsToPixels(twips));
    emit layoutChanged();
}

void StatusPanel::setBevel(int bevel) {
    bevel_ = bevel;
    setFrameShape(bevel == sbrNoBevel ? QFrame::NoFrame : QFrame::Panel);
    setFrameShadow(bevel == sbrRaised ? QFrame::Raised : QFrame::Sunken);
}

void StatusPanel::setAutoSize(int rule) {
    autoSize_ = rule;
    if (rule != sbrNoAutoSize) setMaximumWidth(QWIDGETSIZE_MAX);
    emit layoutChanged();
}

void StatusPanel::setAlignment(int alignment) {
    label_->setAlignment(Qt::AlignVCenter | (alignment == sbrCenter  ? Qt::AlignHCenter
                                             : alignment == sbrRight ? Qt::AlignRight
                                                                     : Qt::AlignLeft));
}

void StatusPanel::Dock(QWidget* widget) {
    auto* grid = static_cast<QGridLayout*>(layout());
    if (docked_ && docked_ != widget) grid->removeWidget(docked_);
    docked_ = widget;
    // A docked widget covers the whole panel; the text keeps its margins.
    if (widget) grid->setContentsMargins(0, 0, 0, 0);
    else grid->setContentsMargins(3, 1, 3, 1);
    if (widget) {
        widget->setParent(this);
        grid->addWidget(widget, 0, 0);
        widget->show();
        widget->raise();
    }
}

StatusBar::StatusBar(QWidget* parent) : QFrame(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setProperty(forms::KeepsOwnColors, true);
    forms::KeepSystemBackground(this);
}

StatusPanel* StatusBar::AddPanel(const std::string& key, const std::string& text, int widthTwips) {
    for (StatusPanel* p : panels_)
        if (!key.empty() && p->Key() == key) RaiseKeyNotUnique("StatusBar");
    auto* p = new StatusPanel(key, this);
    p->setText(text);
    p->setWidth(widthTwips);
    panels_.push_back(p);
    connect(p, &StatusPanel::layoutChanged, this, [this] { relayout(); });
    relayout();
    return p;
}

StatusPanel* StatusBar::panel(int index) const {
    if (index < 1 || index > PanelCount()) RaiseIndexOutOfBounds("StatusBar");
    return panels_[static_cast<size_t>(index - 1)];
}

StatusPanel* StatusBar::panel(const std::string& key) const {
    for (StatusPanel* p : panels_)
        if (p->Key() == key) return p;
    RaiseElementNotFound("StatusBar");
}

void StatusBar::relayout() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    // a taken item is ours to delete; the panel it held stays a child of the bar
    while (QLayoutItem* item = row->takeAt(0)) delete item;
    bool spring = false;
    for (StatusPanel* p : panels_) {
        row->addWidget(p, p->AutoSize() == StatusPanel::sbrSpring ? 1 : 0);
        spring = spring || p->AutoSize() == StatusPanel::sbrSpring;
    }
    if (!spring) row->addStretch(1);
}

}  // namespace controls
