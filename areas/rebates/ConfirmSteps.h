#pragma once
// What the two confirm steps share: the amount boxes, how a typed or shown amount reads, and
// the adjustments grid that grows a row when its last one is filled in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/basic/Currency.h"

class QLabel;
class clsRetailerRegion;
class clsRetailMillAllocPayment;
template <class T> class RecordList;
class QPushButton;
class QWidget;
namespace controls { class Grid; class TextBox; }

namespace rebates::confirm {

// An amount as the totals show it ("Currency" format).
std::string Money(basic::Currency amount);
// A cell or box as a number: empty or non-numeric text counts as 0.
basic::Currency AmountOf(const std::string& text);
// Whether an entry may go into an amount cell: empty, or an amount within the currency range
// that keeps the total it joins (`others`: the other amounts of that total, as shown) within
// half that range, so both totals and their difference can always be worked out. A refused
// entry is refused as one that is no number is: the cell stays in editing.
bool AmountEntryFits(const std::string& text, const std::vector<std::string>& others);
// The texts of the cells of `grid` in columns col1 to col2 of the rows from row1 on, except the
// cell (exceptRow, exceptCol): the other amounts of the total that cell joins.
std::vector<std::string> OtherCells(const controls::Grid& grid, long row1, long col1, long col2, long exceptRow,
                                    long exceptCol);
// A total read back as it is shown, to the cent.
basic::Currency ShownTotal(const std::string& text);
// A read-only, right-aligned amount box.
controls::TextBox* AmountBox(QWidget* parent, const char* name);
// Adds an empty row when none is new and the edited row is filled in every column.
void AddRowWhenFilled(controls::Grid& grid, long row);
// The controls both confirm steps have, made with their names: the region's name, the four
// amount boxes, the adjustments grid ("Adjustment", "Retailer", "Type", "Note", one empty row;
// the amount column takes numbers only) and "Done".
struct CommonControls {
    controls::TextBox* txtName;
    controls::TextBox* txtRetailCalcRebate;
    controls::TextBox* txtRetailTotalRebate;
    controls::TextBox* txtTotalAlloc;
    controls::TextBox* txtDifference;
    controls::Grid* grdTotalRebate;
    QPushButton* OKButton;
};
CommonControls MakeCommonControls(QWidget* parent);
// The region's name in its box, and its regions as the adjustments grid's "Retailer" list.
void ShowRegion(const clsRetailerRegion& region, controls::TextBox& name, controls::Grid& adjustments);
// The mill grid's columns: the fixed one, then one per mill payment of the run in its order,
// headed by the mill's name and holding money; `fill(column, payment)` sets what the step shows
// and keeps of each. Returns the number of mills.
long MillColumns(controls::Grid& grid, const std::shared_ptr<RecordList<clsRetailMillAllocPayment>>& payments,
                 const std::function<void(long, clsRetailMillAllocPayment&)>& fill);
// A caption right-aligned before its field.
QLabel* FieldLabel(QWidget* parent, const char* text);
// The difference box: its amount, red when not zero, black when zero.
void ShowDifference(controls::TextBox& box, basic::Currency difference);

}  // namespace rebates::confirm
