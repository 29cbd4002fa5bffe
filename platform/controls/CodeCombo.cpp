#include "platform/controls/CodeCombo.h"
#include "platform/controls/ControlErrors.h"
#include "platform/controls/Controls.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>
#include <QTimer>

namespace controls {
namespace codecombo_detail {

// The text a code reads as; Null and Empty read as no code.
bool codeText(const basic::Variant& key, std::string& out) {
    if (key.isNull() || key.isEmpty() || key.isMissing() || key.isObject()) return false;
    out = basic::CStr(key);
    return true;
}

// A combo box leaving the focus: Validate, and the focus back when it is cancelled.
template <class Combo>
void validateOnLeave(Combo* combo, const QFocusEvent* event) {
    if (!LeavingValidates(event)) return;
    bool cancel = false;
    emit combo->Validate(cancel);
    if (cancel) KeepFocusAfterCancel(combo);
}

}  // namespace codecombo_detail

ZEVComboBox::ZEVComboBox(QWidget* parent) : QComboBox(parent) {
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { emit Click(); });
}

void ZEVComboBox::Clear() {
    QSignalBlocker block(this);
    clear();
    keys_.clear();
    setCurrentIndex(-1);
}

void ZEVComboBox::AddItem(const basic::Variant& key, const std::string& text) {
    QSignalBlocker block(this);
    int before = currentIndex();
    QString keep = isEditable() ? currentText() : QString();
    addItem(QString::fromStdString(text));
    keys_.push_back(key);
    if (before < 0) {
        setCurrentIndex(-1);   // adding entries selects nothing
        if (isEditable()) setEditText(keep);
    }
}

void ZEVComboBox::RemoveItem(int index) {
    if (index < 0 || index >= static_cast<int>(keys_.size())) RaiseInvalidPropertyValue("ZEVComboBox");
    QSignalBlocker block(this);
    const bool chosen = index == currentIndex();
    removeItem(index);
    keys_.erase(keys_.begin() + index);
    if (chosen) setCurrentIndex(-1);
}

basic::Variant ZEVComboBox::Key(int index) const {
    if (index < 0 || index >= static_cast<int>(keys_.size()))
        RaiseInvalidPropertyValue("ZEVComboBox");
    return keys_[static_cast<size_t>(index)];
}

std::string ZEVComboBox::ItemText(int index) const { return itemText(index).toStdString(); }

basic::Variant ZEVComboBox::Value() const {
    int i = currentIndex();
    if (isEditable()) {
        QString typed = currentText();
        if (i < 0 || itemText(i) != typed) i = findText(typed, Qt::MatchFixedString);
    }
    if (i < 0 || i >= static_cast<int>(keys_.size())) return basic::Variant::Null();
    return keys_[static_cast<size_t>(i)];
}

void ZEVComboBox::setValue(const basic::Variant& key) {
    int found = -1;
    std::string wanted;
    if (codecombo_detail::codeText(key, wanted)) {
        for (size_t i = 0; i < keys_.size(); ++i) {
            std::string k;
            if (codecombo_detail::codeText(keys_[i], k) && k == wanted) {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    {
        QSignalBlocker block(this);
        setCurrentIndex(found);
        if (found < 0 && isEditable()) setEditText(QString());
    }
    emit Click();
}

std::string ZEVComboBox::Text() const { return currentText().toStdString(); }

void ZEVComboBox::setText(const std::string& text) {
    QSignalBlocker block(this);
    if (isEditable()) {
        setEditText(QString::fromStdString(text));
    } else {
        setCurrentIndex(findText(QString::fromStdString(text), Qt::MatchFixedString));
    }
}

void ZEVComboBox::setListIndex(int index) {
    {
        QSignalBlocker block(this);
        setCurrentIndex(index >= 0 && index < count() ? index : -1);
    }
    emit Click();
}

void ZEVComboBox::setEditable(bool editable) {
    QComboBox::setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
}

void ZEVComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    codecombo_detail::validateOnLeave(this, event);
}

void ZEVComboBox::mousePressEvent(QMouseEvent* event) {
    if (locked_) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void ZEVComboBox::keyPressEvent(QKeyEvent* event) {
    if (locked_ && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ZEVComboBox::wheelEvent(QWheelEvent* event) {
    if (locked_) return;
    QComboBox::wheelEvent(event);
}

void ZEVComboBox::showPopup() {
    if (!locked_) QComboBox::showPopup();
}

// ---- YORComboBox

YORComboBox::YORComboBox(QWidget* parent) : QComboBox(parent) {
    setModel(new QStandardItemModel(this));
    view()->viewport()->installEventFilter(this);
}

namespace codecombo_detail {
QStandardItem* entry(const QComboBox* box, int index) {
    auto* m = static_cast<QStandardItemModel*>(box->model());
    return m->item(index);
}
}  // namespace codecombo_detail

void YORComboBox::Clear() {
    QSignalBlocker block(this);
    clear();
    update();
}

void YORComboBox::AddItem(const std::string& text, int32_t itemData) {
    QSignalBlocker block(this);
    auto* item = new QStandardItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(itemData, Qt::UserRole);
    static_cast<QStandardItemModel*>(model())->appendRow(item);
    setCurrentIndex(-1);
    update();
}

int32_t YORComboBox::ItemData(int index) const {
    QStandardItem* item = codecombo_detail::entry(this, index);
    if (!item) RaiseInvalidArrayIndex("YORComboBox");
    return item->data(Qt::UserRole).toInt();
}

bool YORComboBox::Selected(int index) const {
    QStandardItem* item = codecombo_detail::entry(this, index);
    return item && item->checkState() == Qt::Checked;
}

void YORComboBox::setSelected(int index, bool selected) {
    QStandardItem* item = codecombo_detail::entry(this, index);
    if (!item) RaiseInvalidArrayIndex("YORComboBox");
    item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    update();
    emit Click();
}

void YORComboBox::SelectFirst() {
    for (int i = 0; i < count(); ++i) codecombo_detail::entry(this, i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    update();
    emit Click();
}

int YORComboBox::SelectedCount() const {
    int n = 0;
    for (int i = 0; i < count(); ++i)
        if (Selected(i)) ++n;
    return n;
}

int32_t YORComboBox::SelectedItemData(int n) const {
    for (int i = 0; i < count(); ++i)
        if (Selected(i) && n-- == 0) return ItemData(i);
    RaiseInvalidArrayIndex("YORComboBox");
}

std::string YORComboBox::Text() const {
    std::string text;
    for (int i = 0; i < count(); ++i) {
        if (!Selected(i)) continue;
        if (!text.empty()) text += ", ";
        text += itemText(i).toStdString();
    }
    return text;
}

bool YORComboBox::eventFilter(QObject* watched, QEvent* event) {
    // A click in the open list ticks or unticks the entry and keeps the list open.
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        QModelIndex index = view()->indexAt(me->position().toPoint());
        if (index.isValid()) setSelected(index.row(), !Selected(index.row()));
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void YORComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = QString::fromStdString(Text());
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void YORComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    codecombo_detail::validateOnLeave(this, event);
}

}  // namespace controls
