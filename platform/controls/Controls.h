#pragma once
// The small controls: check box, option button and the text boxes of one and of several
// lines with the original events, and control arrays (controls addressed by index, indices
// may have gaps).
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <map>
#include <string>
#include <vector>

#include "platform/basic/Error.h"

class QFocusEvent;

namespace controls {

// Validate events: a control raises Validate when the focus leaves it for another control
// of the program, unless that control does not cause validation (a Cancel button).
void SetCausesValidation(QWidget* control, bool causes);
bool CausesValidation(const QWidget* control);
// True when a focus-out should raise the leaving control's Validate.
bool LeavingValidates(const QFocusEvent* event);
// After a cancelled Validate: gives the focus back to `control` without the control that
// briefly had it validating in turn.
void KeepFocusAfterCancel(QWidget* control);

// The codes mouse events carry: Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt.
int MouseButtonCode(Qt::MouseButton button);
int ShiftCode(Qt::KeyboardModifiers modifiers);

// Value 0 unchecked, 1 checked, 2 greyed. Click is raised when the value changes, by the
// user or by code, so logic hung on Click also runs when code sets the value.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption = {}, QWidget* parent = nullptr);
    int Value() const;
    void setValue(int value);
    // The caption on the left of the box.
    void setCaptionLeft(bool left) { setLayoutDirection(left ? Qt::RightToLeft : Qt::LeftToRight); }

signals:
    void Click();
};

// Click is raised when the option becomes chosen, by the user or by code.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption = {}, QWidget* parent = nullptr);
    bool Value() const { return isChecked(); }
    void setValue(bool value) { setChecked(value); }

signals:
    void Click();
};

// The single-line text box. KeyPress sees each typed character's code (8 for Backspace)
// and may change it (upper-casing) or set it to 0 to refuse the key; pasted text does not
// pass through it. Change is raised by every change of the text, typed or set by code.
// Locked: the text can be selected and copied but not changed. MaxLength 0 = no limit.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    std::string Text() const { return text().toStdString(); }
    void setText(const std::string& text) { QLineEdit::setText(QString::fromStdString(text)); }
    void setText(const char* text) { setText(std::string(text)); }
    using QLineEdit::setText;
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    int MaxLength() const;
    void setMaxLength(int length);

signals:
    void KeyPress(int& keyAscii);
    void Change();
    void Validate(bool& cancel);
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The text box of several lines: the text wraps at the box's width and scrolls down; Enter
// starts a new line. Change is raised by every change of the text, typed or set by code.
// Locked: the text can be selected and copied but not changed.
class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);
    std::string Text() const { return toPlainText().toStdString(); }
    void setText(const std::string& text) { setPlainText(QString::fromStdString(text)); }
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }

signals:
    void Change();
};

// Controls addressed by index; an index not in the array raises 340.
template <class T>
class ControlArray {
public:
    void Add(int index, T* control) { items_[index] = control; }
    T* operator[](int index) const {
        auto it = items_.find(index);
        if (it == items_.end())
            basic::Raise(340, "ControlArray", "Control array element '" + std::to_string(index) + "' doesn't exist");
        return it->second;
    }
    bool Contains(int index) const { return items_.count(index) > 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (const auto& [i, c] : items_) out.push_back(i);
        return out;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::map<int, T*> items_;
};

}  // namespace controls
