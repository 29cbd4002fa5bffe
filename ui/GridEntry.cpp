#include "ui/GridEntry.h"

#include <cmath>

#include "platform/basic/Parse.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"

namespace ui {

std::optional<int32_t> WholeNumber(const std::string& text) {
    const std::optional<double> number = basic::ParseNumber(text);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    const double whole = basic::Round(*number);
    if (whole < INT32_MIN || whole > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(whole);
}

std::optional<int32_t> Year(const std::string& text) {
    const std::optional<double> number = basic::ParseNumber(text);
    if (!number || *number != std::floor(*number) || *number < 1900 || *number > 9999) return std::nullopt;
    return static_cast<int32_t>(*number);
}

namespace {
bool refusalOpen = false;
}  // namespace

void SayRefused(controls::Grid& grid, const std::string& message, int icon, const std::string& title) {
    if (refusalOpen) return;
    refusalOpen = true;
    struct Close { ~Close() { refusalOpen = false; } } close;
    forms::MsgBox(message, icon, title, &grid);
}

bool RefusalOpen() { return refusalOpen; }

void RefuseEdit(controls::Grid& grid, bool& cancel, const std::string& message, const std::string& title) {
    cancel = true;
    SayRefused(grid, message, forms::vbInformation, title);
}

}  // namespace ui
