/*
 * Builds and reads the controls that the two confirm steps share: locked, right-aligned amount
 * boxes, the four-column adjustments grid, the mill columns and the difference box. Amounts travel
 * as basic::Currency. Typed text is parsed with Numbers::TypedCurrency, shown totals are read back
 * from their "Fixed" text, and Money formats amounts for display. MakeCommonControls hooks the
 * grid's ValidateEdit to AmountEntryFits, which receives the other amount cells (from OtherCells)
 * plus the calculated-rebate box as the rest of the total. ShowRegion fills the name box and the
 * "Retailer" list, and AddRowWhenFilled adds one blank row once the edited row is complete.
 */
#include "areas/rebates/ConfirmSteps.h"

#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <limits>

#include "common/Numbers.h"
#include "data/DefinedSizes.h"
#include "data/RecordList.h"
#include "data/clsDB.h"
#include "data/clsRetailMillAllocPayment.h"
#include "data/clsRetailerRegion.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Look.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraGrid.h"
#include "ui/TextLimit.h"
#include "ui/WindowLayout.h"

namespace rebates::confirm {

std::string Money(basic::Currency amount) { return basic::Format(basic::Variant(amount), "Currency"); }

basic::Currency AmountOf(const std::string& text) {
    // TypedCurrency yields an empty optional for text it cannot read, and value_or turns that into
    // a default Currency, so one bad cell cannot stop a sum.
    return Numbers::TypedCurrency(basic::Variant(text)).value_or(basic::Currency());
}

bool AmountEntryFits(const std::string& text, const std::vector<std::string>& others) {
    if (text.empty()) return true;
    const auto amount = Numbers::TypedCurrency(basic::Variant(text));
    if (!amount) return false;
    // The sum is kept in 128 bits so that adding many 64-bit raw amounts cannot overflow before
    // the range check; two amounts near the int64 maximum would wrap in 64 bits.
    __int128 total = amount->raw();
    for (const auto& other : others) total += AmountOf(other).raw();
    // The limit is half the int64 range: if one total stays within plus or minus kHalf and the
    // other does too, their difference stays within the full int64 range.
    constexpr __int128 kHalf = std::numeric_limits<int64_t>::max() / 2;
    return total <= kHalf && total >= -kHalf;
}

std::vector<std::string> OtherCells(const controls::Grid& grid, long row1, long col1, long col2, long exceptRow,
                                    long exceptCol) {
    std::vector<std::string> texts;
    // Rows run from row1 to the last row and columns are clamped to the grid. For example, row1 1,
    // col1 and col2 0 and exceptRow 2 on a four-row grid give the column-0 texts of rows 1 and 3.
    for (long row = row1; row < grid.Rows(); ++row)
        for (long col = col1; col <= col2 && col < grid.Cols(); ++col)
            if (row != exceptRow || col != exceptCol) texts.push_back(grid.TextMatrix(row, col));
    return texts;
}

basic::Currency ShownTotal(const std::string& text) {
    const basic::Variant v(text);
    // Formatting as "Fixed" before CCur makes the value the one displayed rather than the full
    // stored precision; non-numeric text gives a default Currency.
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
    // A grid that already has a new row gets no second one, so at most one blank row is added by
    // this call.
    if (GridGeneric::GridCountNewRows(grid) > 0) return;
    // Any empty cell in the edited row means it is not filled, and nothing is added.
    for (long c = 0; c < grid.Cols(); ++c)
        if (grid.TextMatrix(row, c).empty()) return;
    grid.setRows(grid.Rows() + 1);
}

CommonControls MakeCommonControls(QWidget* parent) {
    CommonControls c;
    c.txtName = new controls::TextBox(parent);
    c.txtName->setObjectName("txtName");
    c.txtName->setLocked(true);
    c.txtRetailCalcRebate = AmountBox(parent, "txtRetailCalcRebate");
    c.txtRetailTotalRebate = AmountBox(parent, "txtRetailTotalRebate");
    c.txtTotalAlloc = AmountBox(parent, "txtTotalAlloc");
    c.txtDifference = AmountBox(parent, "txtDifference");
    auto* grid = c.grdTotalRebate = new controls::Grid(parent);
    grid->setObjectName("grdTotalRebate");
    grid->setCols(4);
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    const std::pair<const char*, long> headings[] = {{"Adjustment", 1335}, {"Retailer", 960}, {"Type", 960}, {"Note", 2700}};
    for (long col = 0; col < 4; ++col) {
        grid->setTextMatrix(0, col, headings[col].first);
        grid->setColWidth(col, headings[col].second);
    }
    grid->setColFormat(0, "Currency");
    grid->setEditable(controls::geKeyboardMouse);
    // The note goes to the adjustment's note: no more than that column holds.
    ui::KeepColumnWithin(*grid, 3,
                         clsdb_detail::DefinedSizes(*gDB().DBExec(), "RetailerRegionPaymentAdjust", {"AdjNote"})[0]);
    // The lambda captures the grid and the calculated-rebate box, so at each edit it sees the
    // current cells and the current calculated amount.
    QObject::connect(grid, &controls::Grid::ValidateEdit, grid, [grid, calculated = c.txtRetailCalcRebate](long row, long col,
                                                                                                      bool& cancel) {
        // Only column 0 ("Adjustment") holds amounts; edits to the other columns are not checked
        // here.
        if (col != 0) return;
        // The scan starts at FixedRows to skip the heading, and the edited cell is left out
        // because EditText stands for it.
        auto others = OtherCells(*grid, grid->FixedRows(), 0, 0, row, 0);
        others.push_back(calculated->Text());
        if (!AmountEntryFits(grid->EditText(), others)) cancel = true;
    });
    c.OKButton = new QPushButton("Done", parent);
    c.OKButton->setObjectName("OKButton");
    c.OKButton->setAutoDefault(false);
    return c;
}

long MillColumns(controls::Grid& grid, const std::shared_ptr<RecordList<clsRetailMillAllocPayment>>& payments,
                 const std::function<void(long, clsRetailMillAllocPayment&)>& fill) {
    // A null list counts as no payments, so the grid ends with only its fixed column.
    const long count = payments ? payments->Count() : 0;
    // Columns are reset to one before each build, so calling this again does not stack mill
    // columns.
    grid.setCols(1);
    for (long i = 1; i <= count; ++i) {
        auto payment = payments->Item(i);
        // The new column's index is the current column count, so the first mill lands in column 1.
        // RecordList items are numbered from 1.
        const long c = grid.Cols();
        grid.setCols(c + 1);
        grid.setTextMatrix(0, c, gDB().GetMillName(basic::CLng(payment->MillID())));
        grid.setColFormat(c, "Currency");
        grid.setColDataType(c, basic::vbCurrency);
        // fill runs after the heading and format are set and receives that column's index.
        fill(c, *payment);
    }
    return count;
}

QLabel* FieldLabel(QWidget* parent, const char* text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void ShowDifference(controls::TextBox& box, basic::Currency difference) {
    constexpr forms::OleColor kRed = 0x0000FF, kBlack = 0x000000;
    box.setText(Money(difference));
    QPalette palette = box.palette();
    // Comparing with a default Currency means any nonzero difference, positive or negative, turns
    // the text red.
    palette.setColor(QPalette::Text, forms::ToQColor(difference != basic::Currency() ? kRed : kBlack));
    box.setPalette(palette);
}

void ShowRegion(const clsRetailerRegion& region, controls::TextBox& name, controls::Grid& adjustments) {
    name.setText(region.RetailerRegionDesc());
    // Fills column 1 ("Retailer") of the grid with the picklist for the region's ID; the remaining
    // arguments are passed as fixed values.
    LedgraGrid::LoadRegionPicklist(adjustments, 1, "R", 0, region.RetailerRegionID(), 0, -1, 0, 0);
}

}  // namespace rebates::confirm
