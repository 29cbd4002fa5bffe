#include "areas/rebates/ConfirmSteps.h"

#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Look.h"
#include "ui/GridGeneric.h"
#include "ui/WindowLayout.h"

namespace rebates::confirm {

std::string Money(basic::Currency amount) { return basic::Format(basic::Variant(amount), "Currency"); }

basic::Currency AmountOf(const std::string& text) {
    const basic::Variant v(text);
    return basic::IsNumeric(v) ? basic::CCur(v) : basic::Currency();
}

basic::Currency ShownTotal(const std::string& text) {
    const basic::Variant v(text);
    return basic::IsNumeric(v) ? basic::CCur(basic::Variant(basic::Format(v, "Fixed"))) : basic::Currency();
}

controls::TextBox* AmountBox(QWidget* parent, const char* name) {
    auto* box = new controls::TextBox(parent);
    box->setObjectName(name);
    box->setLocked(true);
    box->setAlignment(Qt::AlignRight);
    ui_detail::SizeTwips(box, 1500, 315);
    return box;
}

void AddRowWhenFilled(controls::Grid& grid, long row) {
    if (GridGeneric::GridCountNewRows(grid) > 0) return;
    for (long c = 0; c < grid.Cols(); ++c)
        if (grid.TextMatrix(row, c).empty()) return;
    grid.setRows(grid.Rows() + 1);
}

void ShowDifference(controls::TextBox& box, basic::Currency difference) {
    constexpr forms::OleColor kRed = 0x0000FF, kBlack = 0x000000;
    box.setText(Money(difference));
    QPalette palette = box.palette();
    palette.setColor(QPalette::Text, forms::ToQColor(difference != basic::Currency() ? kRed : kBlack));
    box.setPalette(palette);
}

}  // namespace rebates::confirm
