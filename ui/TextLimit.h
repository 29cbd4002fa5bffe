#pragma once
// A multi-line box kept within its column's size (a one-line box has setMaxLength): the text
// is cut to `max` characters, never inside a character that takes two UTF-16 units.
#include <QString>
#include <QTextCursor>

#include "platform/controls/Controls.h"

namespace ui {

// Cuts the box's text to `max` characters (0: no limit); true when it cut, which raises the
// box's Change again with the cut text. A box's Change handler calls it first and returns on true.
inline bool KeepWithin(controls::MultiLineTextBox& box, int max) {
    if (max <= 0) return false;
    const QString text = box.toPlainText();
    if (text.size() <= max) return false;
    qsizetype cut = max;
    if (text.at(cut - 1).isHighSurrogate()) --cut;
    box.setPlainText(text.left(cut));
    box.moveCursor(QTextCursor::End);
    return true;
}

}  // namespace ui
