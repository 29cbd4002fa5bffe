/*
 * Lists one feed's ship-tos in a grid so the user picks one, or none, and answers with its key,
 * name and location. The ShipToChooseFeed given to the constructor supplies the rows (read),
 * stores a retailer for a ship-to (associate) and provides the headings and names used in error
 * tags. A caller runs LoadData with the key to preselect, then shows the window. OK and Cancel
 * only hide it and set formCancel_, so one window keeps its grid for its next use. Every answer
 * comes from the first selected data row, or is -1 or empty when none is selected.
 */
#include "areas/feeds/ShipToChooseForm.h"

#include <QLabel>
#include <QPushButton>

#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "platform/forms/Dialogs.h"
#include "ui/GridEntry.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"
#include "ui/fChooseRetailer.h"

using ui_detail::PlaceTwips;
using ui_detail::Px;

namespace feeds {

ShipToChooseForm::ShipToChooseForm(ShipToChooseFeed feed) : feed_(std::move(feed)) {
    // The feed's name also prefixes every error tag (see tag).
    setObjectName(feed_.name);
    setCaption("Choose Ship-To");
    setControlBox(false);
    grdShipTo = new controls::Grid(this);
    grdShipTo->setObjectName("grdShipTo");
    PlaceTwips(grdShipTo, 240, 360, 7995, 4095);
    grdShipTo->setSelectionMode(controls::gsmListBox);
    cmdOK = ui_detail::ButtonAt(this, "OK", "cmdOK", 8340, 480, 975);
    cmdCancel = ui_detail::ButtonAt(this, "Cancel", "cmdCancel", 8340, 1020, 975);
    cmdNoSelection = ui_detail::ButtonAt(this, "No Selection", "cmdNoSelection", 7140, 4560, 1095);
    cmdNoSelection->setToolTip("Click here to choose NOT to choose.");
    Label1 = ui_detail::LabelLeftOf(this, "Selected:", 4320, 4680, 855, 255);
    Label1->setObjectName("Label1");
    txtChosen = new controls::TextBox(this);
    txtChosen->setObjectName("txtChosen");
    PlaceTwips(txtChosen, 4320, 4620, 2655, 315);
    setCancelButton(cmdCancel);
    setClientSizeTwips(9390, 5130);
    // OK and Cancel differ only in formCancel_; both keep the window loaded.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        formCancel_ = false;
        Hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        formCancel_ = true;
        Hide();
    });
    connect(cmdNoSelection, &QPushButton::clicked, this, [this] { cmdNoSelection_Click(); });
    connect(grdShipTo, &controls::Grid::AfterDataRefresh, this, [this] { grdShipTo_AfterDataRefresh(); });
    connect(grdShipTo, &controls::Grid::AfterSelChange, this,
            [this](long, long, long newRow, long) { grdShipTo_AfterSelChange(newRow); });
    connect(grdShipTo, &controls::Grid::BeforeEdit, this, [](long, long col, bool& cancel) {
        // Only the button column enters editing, and only for its button.
        if (col != colStore) cancel = true;
    });
    connect(grdShipTo, &controls::Grid::CellButtonClick, this, [this](long row, long col) { grdShipTo_CellButtonClick(row, col); });
    // The store column offers its button only: what is typed there never reaches the store.
    connect(grdShipTo, &controls::Grid::ValidateEdit, this, [this](long, long, bool&) { grdShipTo->FinishEditing(true); });
    // A grid data error is shown as a message and does not end the window.
    connect(grdShipTo, &controls::Grid::DataError, this, [this](int, const std::string& description) {
        ui::SayRefused(*grdShipTo, description, forms::vbInformation, "Choose Ship-To");
    });
}

void ShipToChooseForm::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        // Without permission to change data the grid is read-only and the store button does
        // nothing.
        mayChange_ = gAppSetting().Permissions()->MayChangeData();
        grdShipTo->setEditable(mayChange_ ? controls::geKeyboardMouse : controls::geNone);
        PopulateGrid();
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(feed_.loadTag ? std::string(feed_.loadTag) : tag("Form_Load")); }
}

void ShipToChooseForm::Form_QueryUnload(bool& cancel, int unloadMode) {
    // The window has no close box, but the system can still ask it to close (Alt+F4): that is
    // Cancel, and the one window stays loaded for its next use.
    forms::Form::Form_QueryUnload(cancel, unloadMode);
    if (cancel || unloadMode != forms::vbFormControlMenu) return;
    cancel = true;
    formCancel_ = true;
    Hide();
}

void ShipToChooseForm::PopulateGrid() {
    try {
        // The rows are kept in shipTos_, which the grid uses as its data source.
        shipTos_ = feed_.read();
        grdShipTo->setDataSource(shipTos_);
    } catch (...) { basic::Reraise(tag("PopulateGrid")); }
}

void ShipToChooseForm::grdShipTo_AfterDataRefresh() {
    try {
        grdShipTo->setFixedCols(1);
        grdShipTo->setColWidth(0, 255);
        // The key and RetailerRegionID columns are found by heading and hidden; a heading the data
        // lacks (col < 0) is skipped.
        for (const char* heading : {feed_.keyHeading, "RetailerRegionID"}) {
            const int32_t col = GridGeneric::GridFindCol(*grdShipTo, 0, heading);
            if (col >= 0) grdShipTo->setColHidden(col, true);
        }
        // "..." gives the store column its cell button, which raises CellButtonClick.
        grdShipTo->setColComboList(colStore, "...");
        grdShipTo->AutoSize(1, colStore);
    } catch (...) { FrameWork::ReportFatalError(tag("grdShipTo_AfterDataRefresh")); }
}

long ShipToChooseForm::FindShipToKey(int32_t id) const {
    try {
        // The scan covers data rows only and skips Null or empty keys. The first row whose key
        // equals id wins, and -1 means none.
        for (long row = grdShipTo->FixedRows(); row < grdShipTo->Rows(); ++row) {
            const basic::Variant v = grdShipTo->CellValue(row, colShipToKey);
            if (!v.isNull() && !v.isEmpty() && basic::CLng(v) == id) return row;
        }
        return -1;
    } catch (...) { basic::Reraise(tag((std::string("Find") + feed_.keyHeading).c_str())); }
}

void ShipToChooseForm::LoadData(int32_t shipToKey) {
    try {
        // Read afresh, so ship-tos made or changed since the last use are listed; an ID not in
        // the list leaves the earlier choice selected.
        const int32_t before = ChosenShipToKey();
        if (isLoaded()) PopulateGrid();
        long row = FindShipToKey(shipToKey);
        // Row 0 is a header, so 0 or less means not found. For example, key 5 missing and an
        // earlier choice of 17 selects 17's row.
        if (row <= 0 && before > 0) row = FindShipToKey(before);
        if (row > 0) grdShipTo->Select(row, 1, row, 1);
        // The list was read afresh: "Selected:" names the row OK now returns, or nothing.
        grdShipTo_AfterSelChange(firstSelectedRow());
    } catch (...) { basic::Reraise(tag("LoadData")); }
}

long ShipToChooseForm::firstSelectedRow() const {
    // -1 when nothing is selected or only a fixed row is selected.
    const long row = grdShipTo->SelectedRows() > 0 ? grdShipTo->SelectedRow(0) : -1;
    return row >= grdShipTo->FixedRows() ? row : -1;
}

int32_t ShipToChooseForm::ChosenShipToKey() const {
    try {
        const long row = firstSelectedRow();
        // -1 tells the caller no ship-to was chosen.
        if (row < 0) return -1;
        return basic::CLng(grdShipTo->CellValue(row, colShipToKey));
    } catch (...) { basic::Reraise(tag(feed_.keyHeading)); }
}

std::string ShipToChooseForm::ShiptoName() const {
    try {
        const long row = firstSelectedRow();
        return row < 0 ? std::string() : grdShipTo->TextMatrix(row, colRetailerName);
    } catch (...) { basic::Reraise(tag(feed_.nameProcedure)); }
}

std::string ShipToChooseForm::ShipToLocation() const {
    try {
        const long row = firstSelectedRow();
        return row < 0 ? std::string() : grdShipTo->TextMatrix(row, colLocation);
    } catch (...) { basic::Reraise(tag("ShipToLocation")); }
}

void ShipToChooseForm::grdShipTo_AfterSelChange(long newRow) {
    try {
        // An empty grid, a grid of one column, or a header row or -1 clears "Selected:". Otherwise
        // it reads as "name, location, ship-to ID".
        if (grdShipTo->Rows() <= grdShipTo->FixedRows() || grdShipTo->Cols() <= 1 || newRow < grdShipTo->FixedRows()) {
            txtChosen->setText("");
            return;
        }
        txtChosen->setText(grdShipTo->TextMatrix(newRow, colRetailerName) + ", " +
                           grdShipTo->TextMatrix(newRow, colLocation) + ", " + grdShipTo->TextMatrix(newRow, colShipToID));
    } catch (...) { FrameWork::ReportFatalError(tag("grdShipTo_AfterSelChange")); }
}

void ShipToChooseForm::grdShipTo_CellButtonClick(long row, long) {
    try {
        if (!mayChange_) return;
        const int32_t shipTo = basic::CLng(grdShipTo->CellValue(row, colShipToKey));
        const basic::Variant store = grdShipTo->CellValue(row, colStoreID);
        auto& chooser = forms::Default<fChooseRetailer>();
        // A store of Null or Empty opens the chooser with 0, which preselects nothing.
        chooser.LoadData(store.isNull() || store.isEmpty() ? 0 : basic::CLng(store), "");
        chooser.ShowModal();
        // The association is stored only when the chooser was not cancelled; the grid is read
        // again either way.
        if (!chooser.FormCancel()) feed_.associate(shipTo, chooser.RetailerRegionID());
        PopulateGrid();
    } catch (...) { FrameWork::ReportFatalError(tag("grdShipTo_CellButtonClick")); }
}

void ShipToChooseForm::cmdNoSelection_Click() {
    try {
        // The cursor moves to the header and each data row is deselected, so firstSelectedRow
        // gives -1 and ChosenShipToKey gives -1.
        grdShipTo->Select(0, 0, 0, 0);
        for (long row = grdShipTo->FixedRows(); row < grdShipTo->Rows(); ++row) grdShipTo->setIsSelected(row, false);
        txtChosen->setText("");
    } catch (...) { FrameWork::ReportFatalError(tag("cmdNoSelection_Click")); }
}

void ShipToChooseForm::Form_Resize() {
    try {
        // OK and Cancel sit 250 twips from the right edge: a width of 9390 gives 9390 − 975 − 250
        // = 8165, and the grid is then 8165 − 340 = 7825 wide.
        const int okLeft = widthTwips() - 975 - 250;
        cmdOK->move(Px(okLeft), cmdOK->y());
        cmdCancel->move(Px(okLeft), cmdCancel->y());
        const int w = okLeft - 240 - 100;
        if (w > 0) grdShipTo->resize(Px(w), grdShipTo->height());
        // The bottom row sits 400 twips above the lower edge: a height of 5130 gives 4415, and the
        // grid is then 4415 − 480 = 3935 high.
        const int top = heightTwips() - 315 - 400;
        txtChosen->move(txtChosen->x(), Px(top));
        cmdNoSelection->move(cmdNoSelection->x(), Px(top));
        Label1->move(Label1->x(), Px(top + 75));
        const int h = top - 360 - 120;
        if (h > 0) grdShipTo->resize(grdShipTo->width(), Px(h));
    } catch (...) { FrameWork::ReportFatalError(tag("Form_Resize")); }
}

std::string ShipToChooseForm::tag(const char* procedure) const {
    // For example, procedure "LoadData" gives "[<feed name>_LoadData]".
    return std::string("[") + feed_.name + "_" + procedure + "]";
}

}  // namespace feeds
