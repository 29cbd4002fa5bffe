#include "platform/controls/Controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace controls {

void SetCausesValidation(QWidget* control, bool causes) { control->setProperty("causesValidation", causes); }

bool CausesValidation(const QWidget* control) {
    QVariant v = control->property("causesValidation");
    return !v.isValid() || v.toBool();
}

namespace controls_detail {
bool refocusing = false;
}

void KeepFocusAfterCancel(QWidget* control) {
    QTimer::singleShot(0, control, [control] {
        controls_detail::refocusing = true;
        control->setFocus(Qt::OtherFocusReason);
        controls_detail::refocusing = false;
    });
}

bool LeavingValidates(const QFocusEvent* e) {
    if (controls_detail::refocusing) return false;
    switch (e->reason()) {
    case Qt::TabFocusReason: case Qt::BacktabFocusReason: case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason: case Qt::OtherFocusReason: break;
    default: return false;   // the window lost the focus, or a popup list opened
    }
    QWidget* next = QApplication::focusWidget();
    return !next || CausesValidation(next);
}

int MouseButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int ShiftCode(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    connect(this, &QCheckBox::stateChanged, this, [this](int) { emit Click(); });
}

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::setValue(int value) {
    if (value == 2) setTristate(true);
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) emit Click();
    });
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { emit Change(); });
}

int TextBox::MaxLength() const { return maxLength() >= 32767 ? 0 : maxLength(); }
void TextBox::setMaxLength(int length) { QLineEdit::setMaxLength(length <= 0 ? 32767 : length); }

void TextBox::keyPressEvent(QKeyEvent* event) {
    QString t = event->text();
    bool typed = t.size() == 1 && (t[0].unicode() >= 32 || t[0].unicode() == 8) && t[0].unicode() != 127 &&
                 !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int key = t[0].unicode();
    int original = key;
    emit KeyPress(key);
    if (key == 0) {
        event->accept();
        return;
    }
    if (key == original) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key == 8) backspace();
    else if (!isReadOnly()) insert(QString(QChar(key)));
    event->accept();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!LeavingValidates(event)) {
        emit LostFocus();
        return;
    }
    bool cancel = false;
    emit Validate(cancel);
    if (cancel) KeepFocusAfterCancel(this);
    else emit LostFocus();
}

}  // namespace controls
