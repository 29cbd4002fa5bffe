#pragma once
// The code combo box: each entry is a code (key) and a text; the value is the code of
// the selected entry or Null. List-only or editable, lockable, with a Validate event when
// the focus leaves and a Click event both when the user picks and when code sets the value.
// YORComboBox is the closed combo with several entries ticked at once.
#include <QComboBox>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/basic/CodeList.h"
#include "platform/basic/Variant.h"

namespace controls {

class ZEVComboBox : public QComboBox, public basic::CodeList {
    Q_OBJECT
public:
    explicit ZEVComboBox(QWidget* parent = nullptr);

    void Clear() override;
    void AddItem(const basic::Variant& key, const std::string& text) override;
    // Removes the entry at `index` (from 0); an index out of range raises 380. Removing the
    // chosen entry leaves nothing chosen; nothing is raised.
    void RemoveItem(int index);
    int ListCount() const { return count(); }
    basic::Variant Key(int index) const;
    std::string ItemText(int index) const;

    // The code of the selected entry; Null when nothing is selected or, in an editable box,
    // when the typed text is no entry's text.
    basic::Variant Value() const;
    // Selects the entry whose code reads the same as `key` (12 and "12" match); Null, Empty
    // or an unknown code selects nothing. Raises Click.
    void setValue(const basic::Variant& key);
    std::string Text() const;
    void setText(const std::string& text);
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);   // raises Click

    // Locked: shows the value normally but the user cannot change it.
    bool Locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    bool Editable() const { return isEditable(); }
    void setEditable(bool editable);

signals:
    void Click();
    void Validate(bool& cancel);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showPopup() override;

private:
    std::vector<basic::Variant> keys_;
    bool locked_ = false;
};

class YORComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit YORComboBox(QWidget* parent = nullptr);

    void Clear();
    void AddItem(const std::string& text, int32_t itemData);
    int ListCount() const { return count(); }
    int32_t ItemData(int index) const;
    bool Selected(int index) const;
    void setSelected(int index, bool selected);   // raises Click
    void SelectFirst();                           // only the first entry ticked
    int SelectedCount() const;
    int32_t SelectedItemData(int n) const;         // item data of the n-th ticked entry (0-based)
    // The ticked entries' texts joined by ", ".
    std::string Text() const;

signals:
    void Click();
    void Validate(bool& cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace controls
