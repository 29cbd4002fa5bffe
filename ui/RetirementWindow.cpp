/*
 * Lays out the retirement list and its note, binds the list to the rows a caller's reader returns,
 * and sizes the list's columns after each data refresh. The constructor places the list, Insert,
 * Delete, Done and a note that names the kind of region. fill reads the rows and binds them, and
 * afterDataRefresh then hides the two ID columns and shares the width between the years.
 */
#include "ui/RetirementWindow.h"

#include <QLabel>
#include <QPushButton>

#include "platform/controls/grid/Grid.h"
#include "ui/WindowLayout.h"

namespace ui {

namespace {

// The hidden columns after the years.
constexpr long kRetireID = 3, kRegionColumn = 4;
constexpr long kMarkerWidth = 195, kScrollBarWidth = 240;   // twips

}  // namespace

RetirementWindow::RetirementWindow(const char* name, const std::string& regionWord, const char* noteName)
    : BoundListWindow(name, "Retirement", "grdRetire"), grdRetire(list_) {
    ui_detail::PlaceTwips(grdRetire, 120, 120, 2295, 1455);
    ui_detail::PlaceTwips(cmdInsert, 2580, 180, 855, 375);
    ui_detail::PlaceTwips(cmdDelete, 2580, 780, 855, 375);
    ui_detail::PlaceTwips(OKButton, 4020, 1200, 975, 375);
    Label1 = new QLabel(QString::fromStdString("For the range between Start and End years, this " + regionWord +
                                               " will not appear on the Incentive Report."),
                        this);
    Label1->setObjectName(noteName);
    Label1->setWordWrap(true);
    ui_detail::PlaceTwips(Label1, 120, 1800, 4935, 495);
    // The client area keeps this size, so the positions placed above stay in place.
    setFixedClientSizeTwips(5100, 2445);
}

void RetirementWindow::fill(const std::function<std::shared_ptr<ado::Recordset>()>& read) {
    // The window keeps the bound recordset in rows_.
    rows_ = read();
    grdRetire->setDataSource(rows_);
}

void RetirementWindow::afterDataRefresh() {
    grdRetire->setColHidden(kRetireID, true);
    grdRetire->setColHidden(kRegionColumn, true);
    // A narrow row-marker column; the two years share the rest, beside a vertical scroll bar.
    grdRetire->setColWidth(0, kMarkerWidth);
    // If Width() is the 2295 placed above, each year gets (2295 - 195 - 240) / 2 = 930.
    const long each = (grdRetire->Width() - kMarkerWidth - kScrollBarWidth) / 2;
    grdRetire->setColWidth(kStartYear, each);
    grdRetire->setColWidth(kEndYear, each);
}

}  // namespace ui
