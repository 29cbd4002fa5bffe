#pragma once
// What the retailer windows with editable grids share: reading a typed number or year, and
// refusing an edit with a message that puts the cell back as it was.
#include <cstdint>
#include <optional>
#include <string>

namespace controls { class Grid; }

namespace ui {

// A text that passes the program's number test, as a whole number rounded half to even;
// nothing when it is no number or the whole number does not fit 32 bits.
std::optional<int32_t> WholeNumber(const std::string& text);
// A year as typed into a grid: a whole number from 1900 to 9999; nothing otherwise.
std::optional<int32_t> Year(const std::string& text);
// Refuses the edit being validated: shows the message (information icon) and ends the edit
// without taking the typed text.
void RefuseEdit(controls::Grid& grid, bool& cancel, const std::string& message, const std::string& title);

}  // namespace ui
