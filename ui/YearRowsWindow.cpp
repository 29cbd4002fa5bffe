/*
 * Builds the year-and-value add dialog in a grid layout and runs the list window's refill, column
 * sizing, insert and delete. populate reads rows through the derived window's readRows and binds
 * the list to them; afterDataRefresh then hides the ID column and shares the width among the rest.
 * Insert refills the list once its dialog closes, and delete refills it once it has deleted.
 */
#include "ui/YearRowsWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "ui/GridGeneric.h"
#include "ui/WindowLayout.h"

namespace ui {

// ---- the add dialog ----

YearValueDialog::YearValueDialog(const char* name, const char* caption, const char* valueCaption, const Names& names)
    : yearLabel(new QLabel("Year", this)),
      dtYear(new controls::DTPicker(this)),
      valueLabel(new QLabel(valueCaption, this)),
      valueBox(new controls::TextBox(this)),
      OKButton(new QPushButton("OK", this)),
      CancelButton(new QPushButton("Cancel", this)) {
    setObjectName(name);
    setCaption(caption);
    ui_detail::DialogFrame(*this);
    yearLabel->setObjectName(names.yearLabel);
    dtYear->setObjectName("dtYear");
    // Showing only yyyy makes the picker a year chooser; GetYear reads the year of its date.
    dtYear->setCustomFormat("yyyy");
    ui_detail::SizeTwips(dtYear, 1215, 315);
    valueLabel->setObjectName(names.valueLabel);
    valueBox->setObjectName(names.valueBox);
    ui_detail::SizeTwips(valueBox, 1575, 315);
    OKButton->setObjectName("OKButton");
    ui_detail::SizeTwips(OKButton, 1095, 375);
    CancelButton->setObjectName("CancelButton");
    ui_detail::SizeTwips(CancelButton, 1095, 375);

    // Each label above its field, the buttons on the right.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(ui_detail::Px(180), ui_detail::Px(120), ui_detail::Px(180), ui_detail::Px(180));
    grid->setHorizontalSpacing(ui_detail::Px(240));
    grid->setVerticalSpacing(ui_detail::Px(60));
    grid->addWidget(yearLabel, 0, 0);
    grid->addWidget(dtYear, 1, 0, Qt::AlignLeft);
    grid->addWidget(valueLabel, 2, 0);
    grid->addWidget(valueBox, 3, 0, Qt::AlignLeft);
    grid->addWidget(OKButton, 1, 1);
    grid->addWidget(CancelButton, 3, 1);
    // Row 2 holds the value label; a least height of 255 twips keeps it a full label line tall.
    grid->setRowMinimumHeight(2, ui_detail::Px(255));
    // Comes after the widgets are in the grid because FixClientSize activates the layout to get
    // its minimum size: the dialog becomes 3495 by 1575 twips, or larger where its texts need more
    // room.
    ui_detail::FixClientSize(this, 3495, 1575);

    setDefaultButton(OKButton);
    setCancelButton(CancelButton);
    // The lambdas make their calls at click time, when the derived dialog is complete, so the pure
    // virtual OKButton_Click reaches its override.
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

int32_t YearValueDialog::GetYear() const { return dtYear->date().year(); }

// ---- the list window ----

YearRowsWindow::YearRowsWindow(const char* name, const char* caption, const char* listName, const char* keyField)
    : BoundListWindow(name, caption, listName), keyField_(keyField) {}

// Setting the region refills the list even when the ID is unchanged.
void YearRowsWindow::setRegionID(int32_t id) {
    regionID_ = id;
    populate();
}

void YearRowsWindow::populate() {
    try {
        rows_ = readRows();
        list_->setDataSource(rows_);
    } catch (...) { basic::Reraise(tag("PopulateForm")); }
}

long YearRowsWindow::keyColumn() const { return GridGeneric::GridFindCol(*list_, 0, keyField_); }

void YearRowsWindow::afterDataRefresh() {
    const long idCol = keyColumn();
    if (idCol >= 0) list_->setColHidden(idCol, true);
    // In twips: 195 for the row-marker column 0, and 240 kept for a vertical scroll bar.
    constexpr long kMarkerWidth = 195, kScrollBarWidth = 240;   // twips
    list_->setColWidth(0, kMarkerWidth);
    // The rest is halved for the shown columns: a width of 3600 twips gives (3600 - 195 - 240) / 2
    // = 1582 each.
    const long each = (list_->Width() - kMarkerWidth - kScrollBarWidth) / 2;
    for (long col = list_->FixedCols(); col < list_->Cols(); ++col)
        if (col != idCol) list_->setColWidth(col, each);
}

void YearRowsWindow::insertRow() {
    auto* add = makeAddDialog();   // unloading deletes it
    add->Load();
    add->setRegionID(regionID_);
    add->ShowModal();
    add->Unload();
    populate();   // whether or not a row was added
}

void YearRowsWindow::deleteRow() {
    // A negative row means no data row is current, and the user is not asked.
    const long row = currentDataRow();
    if (row < 0) return;
    if (!GridGeneric::GridConfirmDelete(*list_, "")) return;
    const long col = keyColumn();
    // Without an ID column there is nothing to delete by.
    if (col < 0) return;
    deleteStored(basic::CLng(basic::Variant(list_->TextMatrix(row, col))));
    populate();
}

}  // namespace ui
