#pragma once
// What the windows with editable grids share: reading a typed number or year, and the one rule
// for a value a grid does not take. The cell keeps what the user typed and a message says why
// (the window's own check, or the database refusing the write); Escape gives the cell its
// stored value back.
#include <cstdint>
#include <optional>
#include <string>

namespace controls { class Grid; }

namespace ui {

// A text that passes the program's number test, as a whole number rounded half to even;
// nothing when it is no number or the whole number does not fit 32 bits (Numbers::TypedLong).
std::optional<int32_t> WholeNumber(const std::string& text);
// A year as typed into a grid: a whole number from 1900 to 9999; nothing otherwise.
std::optional<int32_t> Year(const std::string& text);

// Says why the grid did not take a value, with the icon and title given. The grid's editor
// loses the focus to the message, and the grid then tries the same value again while the
// message is open: that second refusal says nothing, so the user reads the reason once.
void SayRefused(controls::Grid& grid, const std::string& message, int icon, const std::string& title);
// Whether such a message is open now: a value checked meanwhile is refused without a word.
bool RefusalOpen();
// Refuses the edit being validated: the message (information icon), the typed text kept.
void RefuseEdit(controls::Grid& grid, bool& cancel, const std::string& message, const std::string& title);

}  // namespace ui
