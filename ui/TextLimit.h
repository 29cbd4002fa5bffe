#pragma once
// Boxes and grid cells kept within their column's size (a one-line box has setMaxLength): the
// text is cut to `max` characters, never inside a character that takes two UTF-16 units.
#include <QString>
#include <QTextCursor>

#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"

namespace ui {

// `text` cut to `max` characters, never inside a character that takes two UTF-16 units.
inline QString CutTo(const QString& text, int max) {
    qsizetype cut = max;
    if (text.at(cut - 1).isHighSurrogate()) --cut;
    return text.left(cut);
}

// Cuts the box's text to `max` characters (0: no limit); true when it cut, which raises the
// box's Change again with the cut text. A box's Change handler calls it first and returns on true.

inline bool KeepWithin(controls::MultiLineTextBox& box, int max) {
    if (max <= 0) return false;
    const QString text = box.toPlainText();
    if (text.size() <= max) return false;
    box.setPlainText(CutTo(text, max));
    box.moveCursor(QTextCursor::End);
    return true;
}

// A grid column whose cells write a text column: what is typed or pasted into a cell of `col`
// is cut to `max` characters (0: no limit), as a one-line box's setMaxLength cuts it.
inline void KeepColumnWithin(controls::Grid& grid, long col, int max) {
    if (max <= 0) return;
    auto cut = [&grid, max] {
        const QString text = QString::fromStdString(grid.EditText());
        if (text.size() > max) grid.setEditText(CutTo(text, max).toStdString());
    };
    QObject::connect(&grid, &controls::Grid::ChangeEdit, &grid, [&grid, col, cut] {
        if (grid.Col() == col) cut();
    });
    QObject::connect(&grid, &controls::Grid::ValidateEdit, &grid, [col, cut](long, long c, bool&) {
        if (c == col) cut();
    });
}

}  // namespace ui
