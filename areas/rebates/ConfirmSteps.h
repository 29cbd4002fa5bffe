#pragma once
// What the two confirm steps share: the amount boxes, how a typed or shown amount reads, and
// the adjustments grid that grows a row when its last one is filled in.
#include <string>

#include "platform/basic/Currency.h"

class QWidget;
namespace controls { class Grid; class TextBox; }

namespace rebates::confirm {

// An amount as the totals show it ("Currency" format).
std::string Money(basic::Currency amount);
// A cell or box as a number: empty or non-numeric text counts as 0.
basic::Currency AmountOf(const std::string& text);
// A total read back as it is shown, to the cent.
basic::Currency ShownTotal(const std::string& text);
// A read-only, right-aligned amount box.
controls::TextBox* AmountBox(QWidget* parent, const char* name);
// Adds an empty row when none is new and the edited row is filled in every column.
void AddRowWhenFilled(controls::Grid& grid, long row);
// The difference box: its amount, red when not zero, black when zero.
void ShowDifference(controls::TextBox& box, basic::Currency difference);

}  // namespace rebates::confirm
