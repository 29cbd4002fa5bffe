/*
 * Parses the numbers typed into grid cells and shows the refusal message, using one file-level
 * flag so that a message already on screen blocks a second one from nested validation.
 */
#include "ui/GridEntry.h"

#include <cmath>

#include "common/Numbers.h"
#include "platform/basic/Parse.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"

namespace ui {

std::optional<int32_t> WholeNumber(const std::string& text) { return Numbers::TypedLong(basic::Variant(text)); }

std::optional<int32_t> Year(const std::string& text) {
    const std::optional<double> number = basic::ParseNumber(text);
    // Rejects fractions and years out of range: "2024" gives 2024, while "2020.5" and "1899" give
    // nothing.
    if (!number || *number != std::floor(*number) || *number < 1900 || *number > 9999) return std::nullopt;
    return static_cast<int32_t>(*number);
}

namespace {
bool refusalOpen = false;
}  // namespace

void SayRefused(controls::Grid& grid, const std::string& message, int icon, const std::string& title) {
    if (refusalOpen) return;
    refusalOpen = true;
    // The destructor clears the flag even when the message box throws, so later refusals still
    // show.
    struct Close { ~Close() { refusalOpen = false; } } close;
    forms::MsgBox(message, icon, title, &grid);
}

bool RefusalOpen() { return refusalOpen; }

void RefuseEdit(controls::Grid& grid, bool& cancel, const std::string& message, const std::string& title) {
    cancel = true;
    SayRefused(grid, message, forms::vbInformation, title);
}

}  // namespace ui
