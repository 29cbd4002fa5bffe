/*
 * Edits the product coefficients of one retailer region or one distributor, a year at a time, in a
 * product and percentage grid. Form_Load loads the products and applies the user's change right.
 * LoadYears fills the year list for mainID_ under formMode_. Picking a year loads its rows, with
 * each record's CID as row data and an empty row at the end for new entries. Changed rows are
 * written when the grid loses the focus to another control of this window, or on Save, but only
 * when every changed row is complete. New Year swaps the list for a year box, and the save asks
 * for a year. Deletes are sent at once.
 */
#include "ui/fCoefEdit.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "common/forms/FrameWorkForms.h"
#include "ui/GridEntry.h"
#include "data/clsDB.h"
#include "data/clsDistributorCoefficient.h"
#include "data/clsRetailerRegionCoefficient.h"
#include "platform/basic/Date.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "ui/RecordsetRows.h"
#include "ui/WindowLayout.h"

namespace {
// Column 0 is the fixed marker column.
constexpr long kProductColumn = 1, kShareColumn = 2;
const char* const kNeedMoreData = "Please complete data entry for this Product Coefficient.";
}  // namespace

// The only right taken is whether the user may change data.
CoefEditRights CoefEditRightsFor(const clsPermission& user) { return {.change = user.MayChangeData()}; }

bool CoefShareTaken(const std::string& typed, const std::string& shown) {
    // An unchanged cell always passes. Other text passes when its "Fixed" formatting is numeric,
    // so "12.5" is taken.
    return typed == shown || basic::IsNumeric(basic::Variant(basic::Format(basic::Variant(typed), "Fixed")));
}

fCoefEdit::fCoefEdit() {
    setObjectName("fCoefEdit");
    setCaption("Product Coefficients");
    ui_detail::DialogFrame(*this);

    images.Add("Save", QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton));
    tbar = new controls::Toolbar(this);
    tbar->setObjectName("tbar");
    tbar->setIconSize(QSize(16, 16));
    tbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbar->setImageList(&images);
    tbar->AddButton("Save", "Save", "Save", "Save");
    ui_detail::PlaceTwips(tbar, 0, 0, 4080, 420);

    lblFor = ui_detail::LabelAt(this, "Product Coefficients For:", 120, 540);
    lblName = new QLabel(this);
    lblName->setObjectName("lblName");
    ui_detail::PlaceTwips(lblName, 120, 780, 3855, 255);
    lblYear = ui_detail::LabelAt(this, "For Year:", 120, 1200);
    cboCoefYear = new controls::ComboBox(this);
    cboCoefYear->setObjectName("cboCoefYear");
    cboCoefYear->setSorted(true);
    ui_detail::PlaceTwips(cboCoefYear, 1020, 1140, 1095, 315);
    txtYear = new controls::TextBox(this);
    txtYear->setObjectName("txtYear");
    txtYear->setVisible(false);
    cmdProdCoefNew = new QPushButton("New Year", this);
    cmdProdCoefNew->setObjectName("cmdProdCoefNew");
    ui_detail::PlaceTwips(cmdProdCoefNew, 2280, 1110, 1335, 375);
    lblGrid = ui_detail::LabelAt(this, "Product Coefficients", 120, 1620);
    grdProdCoef = new controls::Grid(this);
    grdProdCoef->setObjectName("grdProdCoef");
    ui_detail::PlaceTwips(grdProdCoef, 120, 1860, 3855, 2535);
    // The grid has three columns with the first one fixed, and starts with only the header row.
    grdProdCoef->setCols(3);
    grdProdCoef->setFixedCols(1);
    grdProdCoef->setRows(1);
    grdProdCoef->setFormatString("|Product|Percentage");
    grdProdCoef->setColWidth(0, 375);
    // Wide enough for the longest product name; the shares stand right, as numbers do.
    grdProdCoef->setColWidth(kProductColumn, 2160);
    grdProdCoef->setColWidth(kShareColumn, 1125);
    grdProdCoef->setColFormat(kShareColumn, "#.##%");
    grdProdCoef->setColAlignment(kShareColumn, controls::gaRightCenter);
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    ui_detail::PlaceTwips(OKButton, 2880, 4560, 1095, 375);
    setFixedClientSizeTwips(4095, 5055);
    // With auto-default off, Enter typed in the grid presses neither button.
    for (QPushButton* button : {cmdProdCoefNew, OKButton}) button->setAutoDefault(false);

    connect(cboCoefYear, &controls::ComboBox::Click, this, [this] { cboCoefYear_Click(); });
    connect(cmdProdCoefNew, &QPushButton::clicked, this, [this] { cmdProdCoefNew_Click(); });
    connect(tbar, &controls::Toolbar::ButtonClick, this, [this](const std::string& key) { tbar_ButtonClick(key); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    // Each grid handler is wrapped, so an exception is reported as fatal instead of leaving the
    // signal.
    connect(grdProdCoef, &controls::Grid::ValidateEdit, this, [this](long row, long col, bool& cancel) {
        try { grdProdCoef_ValidateEdit(row, col, cancel); }
        catch (...) { FrameWork::ReportFatalError("[fCoefEdit_grdProdCoef_ValidateEdit]"); }
    });
    connect(grdProdCoef, &controls::Grid::AfterEdit, this, [this](long, long) {
        try { grdProdCoef_AfterEdit(); } catch (...) { FrameWork::ReportFatalError("[fCoefEdit_grdProdCoef_AfterEdit]"); }
    });
    connect(grdProdCoef, &controls::Grid::BeforeRowColChange, this, [this](long oldRow, long, long newRow, long, bool& cancel) {
        try { grdProdCoef_BeforeRowColChange(oldRow, newRow, cancel); }
        catch (...) { FrameWork::ReportFatalError("[fCoefEdit_grdProdCoef_BeforeRowColChange]"); }
    });
    connect(grdProdCoef, &controls::Grid::LostFocus, this, [this] {
        try { grdProdCoef_LostFocus(); } catch (...) { FrameWork::ReportFatalError("[fCoefEdit_grdProdCoef_LostFocus]"); }
    });
    connect(grdProdCoef, &controls::Grid::KeyDown, this, [this](int& keyCode, int shift) {
        try { grdProdCoef_KeyDown(keyCode, shift); } catch (...) { FrameWork::ReportFatalError("[fCoefEdit_grdProdCoef_KeyDown]"); }
    });
}

// The grid loses the focus while the window goes: no handler of a window half gone may run.
fCoefEdit::~fCoefEdit() { grdProdCoef->blockSignals(true); }

void fCoefEdit::Form_Load() {
    try {
        // No years are loaded here. LoadYears reads formMode_ and mainID_ and is a separate call.
        isNewYear_ = false;
        currentYear_.clear();
        LedgraGrid::LoadProductCoefficients(*grdProdCoef, kProductColumn);
        rights_ = CoefEditRightsFor(*gAppSetting().Permissions());
        // Without the change right, the grid is read-only, Save is hidden and New Year is
        // disabled. The handlers still check rights_ themselves.
        grdProdCoef->setEditable(rights_.change ? controls::geKeyboardMouse : controls::geNone);
        tbar->button("Save")->setVisible(rights_.change);
        cmdProdCoefNew->setEnabled(rights_.change);
        FrameWork::FormCenter(*this);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fCoefEdit_Form_Load]"); }
}

void fCoefEdit::setOwnerName(const std::string& name) { lblName->setText(QString::fromStdString(name)); }

void fCoefEdit::LoadYears() {
    try {
        // The method leaves new-year entry and empties the grid before the list is refilled.
        EnableCoefEntry(false);
        isNewYear_ = false;
        std::shared_ptr<ado::Recordset> years;
        if (formMode_ == kRetailerMode) years = gDB().GetRetailerRegionCoefficientYears(mainID_);
        else if (formMode_ == kDistributorMode) years = gDB().GetDistributorCoefficientYears(mainID_);
        // A formMode_ that is neither mode gets no recordset: a message is shown and the year list
        // stays as it was.
        if (!years) {
            forms::MsgBox("Error: Unhandled Mode in fCoefEdit.LoadYears.", forms::vbCritical, "Error", this);
            return;
        }
        LedgraForm::LoadCoefficientYears(*cboCoefYear, *years);
    } catch (...) { basic::Reraise("[fCoefEdit_LoadYears]"); }
}

void fCoefEdit::cboCoefYear_Click() {
    try {
        // Unsaved edits were saved when the grid lost the focus to the list.
        currentYear_ = cboCoefYear->Text();
        loadYear(currentYear_);
    } catch (...) { FrameWork::ReportFatalError("[fCoefEdit_cboCoefYear_Click]"); }
}

void fCoefEdit::loadYear(const std::string& year) {
    std::shared_ptr<ado::Recordset> rows;
    const int32_t number = basic::CLng(basic::Variant(year));
    if (formMode_ == kRetailerMode) rows = gDB().GetRetailerRegionCoefficientData(mainID_, number);
    else if (formMode_ == kDistributorMode) rows = gDB().GetDistributorCoefficientData(mainID_, number);
    if (!rows) {
        forms::MsgBox("Error: Unhandled Mode in fCoefEdit.cboCoefYear_Click: " + std::to_string(formMode_), forms::vbCritical,
                      "Error", this);
        return;
    }
    // The grid is emptied first, so rows from the previous year never stay.
    GridGeneric::EmptyGridData(*grdProdCoef);
    // Each stored coefficient as a percentage, its key as the row data; then an empty row.
    ui_detail::ForEachRow(*rows, [&] {
        grdProdCoef->AddItem("\t" + ui_detail::TextOrEmpty((*rows)(basic::Variant("ProductTypeID"))) + "\t" +
                             basic::Format((*rows)(basic::Variant("Coefficient")), "Percent"));
        // Rows() - 1 is the row AddItem just appended. DeleteCoef and the record loaders rely on
        // this CID.
        grdProdCoef->setRowData(grdProdCoef->Rows() - 1, basic::Variant(basic::CLng((*rows)(basic::Variant("CID")))));
    });
    // The trailing empty row is where a new product is typed.
    grdProdCoef->AddItem("");
}

void fCoefEdit::EnableCoefEntry(bool visible) {
    // The year box takes the list's exact place, so the two swap without moving the layout.
    txtYear->setGeometry(cboCoefYear->geometry());
    txtYear->setVisible(visible);
    txtYear->setText("");
    cboCoefYear->setVisible(!visible);
    // Switching either way empties the grid. Only new-year entry gets an empty row; leaving shows
    // no rows until a year is picked.
    GridGeneric::EmptyGridData(*grdProdCoef);
    if (visible) grdProdCoef->AddItem("");
    cmdProdCoefNew->setText(visible ? "Cancel Editing" : "New Year");
}

void fCoefEdit::cmdProdCoefNew_Click() {
    try {
        if (!rights_.change) return;
        // The first click enters new-year entry. A second click leaves it only after the user
        // confirms losing the rows.
        if (!isNewYear_) {
            EnableCoefEntry(true);
            isNewYear_ = true;
        } else if (forms::MsgBox("Cancel New Coefficient Year?  Your changes will be lost.", forms::vbYesNo,
                                 "Confirm Cancel", this) == forms::vbYes) {
            EnableCoefEntry(false);
            isNewYear_ = false;
        }
    } catch (...) { FrameWork::ReportFatalError("[fCoefEdit_cmdProdCoefNew_Click]"); }
}

void fCoefEdit::grdProdCoef_ValidateEdit(long row, long col, bool& cancel) {
    // Every edit is refused without the change right, even if the grid were editable.
    if (!rights_.change) {
        cancel = true;
        return;
    }
    // Only the share column is checked. A refused text keeps the cell as it was.
    if (col == kShareColumn && !CoefShareTaken(grdProdCoef->EditText(), grdProdCoef->TextMatrix(row, col))) {
        cancel = true;
        return;
    }
    // Once the empty last row has been edited, the next edit adds a fresh one.
    appendAfterEdit_ = grdProdCoef->RowStatus(grdProdCoef->Rows() - 1) == controls::grsChanged;
}

void fCoefEdit::grdProdCoef_AfterEdit() {
    // The flag is cleared, so one edit of the last row adds one row.
    if (!appendAfterEdit_) return;
    appendAfterEdit_ = false;
    grdProdCoef->AddItem("");
}

long fCoefEdit::firstIncompleteRow() const {
    // The scan starts after the fixed rows and looks only at changed rows. It returns -1 when
    // there are none, or when all of them are complete.
    for (long row = grdProdCoef->FixedRows(); row < grdProdCoef->Rows(); ++row)
        if (grdProdCoef->RowStatus(row) == controls::grsChanged &&
            !LedgraGrid::CheckProdCoefDataEntry(*grdProdCoef, static_cast<int16_t>(row)))
            return row;
    return -1;
}

bool fCoefEdit::changedRowsComplete() {
    // When every row is complete the check is silent. Otherwise one message is shown, whichever
    // row is incomplete.
    if (firstIncompleteRow() < 0) return true;
    forms::MsgBox(kNeedMoreData, forms::vbInformation, "Need More Data", this);
    return false;
}

void fCoefEdit::grdProdCoef_BeforeRowColChange(long oldRow, long newRow, bool& cancel) {
    // The year is refreshed on every cursor move, so a later save writes under the year shown.
    currentYear_ = cboCoefYear->Text();
    // The same row, or an old row that is a header or past the end, needs no check.
    if (newRow == oldRow || oldRow < grdProdCoef->FixedRows() || oldRow >= grdProdCoef->Rows()) return;
    if (grdProdCoef->RowStatus(oldRow) == controls::grsChanged &&
        !LedgraGrid::CheckProdCoefDataEntry(*grdProdCoef, static_cast<int16_t>(oldRow))) {
        forms::MsgBox(kNeedMoreData, forms::vbInformation, "Need More Data", this);
        // Cancelling keeps the cursor on the incomplete row.
        cancel = true;
    }
}

void fCoefEdit::grdProdCoef_LostFocus() {
    // Leaving the grid for another control of this window saves; the focus going to a
    // message box or another window is no leaving.
    const QWidget* now = QApplication::focusWidget();
    // The method does nothing when the focus went nowhere, went to another window, or the window
    // is hidden.
    if (!now || now->window() != this || !isVisible()) return;
    if (!changedRowsComplete()) {
        // The focus goes back so the user completes the row before anything is saved.
        grdProdCoef->setFocus();
        return;
    }
    currentYear_ = cboCoefYear->Text();
    SaveProductCoefficient();
}

void fCoefEdit::tbar_ButtonClick(const std::string& key) {
    try {
        if (key != "Save" || !rights_.change) return;
        // A pending cell edit is taken first; an incomplete row stops the save.
        if (!grdProdCoef->FinishEditing(false) || !changedRowsComplete()) return;
        SaveProductCoefficient();
    } catch (...) { FrameWork::ReportFatalError("[fCoefEdit_tbar_ButtonClick]"); }
}

std::string fCoefEdit::newYearText() {
    std::string year = txtYear->Text();
    // An empty box goes straight to the prompt. Other text that is not a whole number gets one
    // message first.
    if (!year.empty() && !ui::WholeNumber(year))
        forms::MsgBox("'" + year + "' is not a year.", forms::vbInformation, "Need Year", this);
    // The prompt repeats until a whole number is given, offering today's year by default.
    while (!ui::WholeNumber(year))
        year = forms::InputBox("Which year do these Product Coefficient Records belong to?", "Need Year",
                               std::to_string(basic::Date::today().year()));
    txtYear->setText(year);
    return year;
}

std::shared_ptr<clsRecord> fCoefEdit::recordOf(long row) const {
    const auto r = static_cast<int16_t>(row);
    // The record is built from the grid row, currentYear_ and mainID_. Any other mode gives
    // nullptr.
    if (formMode_ == kRetailerMode) return LedgraGrid::LoadRetailRegionCoef(*grdProdCoef, r, currentYear_, mainID_);
    if (formMode_ == kDistributorMode) return LedgraGrid::LoadDistributorCoef(*grdProdCoef, r, currentYear_, mainID_);
    return nullptr;
}

void fCoefEdit::SaveProductCoefficient() {
    try {
        if (!rights_.change) return;
        bool written = false;
        // When nothing was modified nothing is written, but new-year entry is still ended below.
        if (GridGeneric::IsGridModified(*grdProdCoef)) {
            // A warning only: the shares are stored all the same.
            if (!LedgraGrid::SumIsHundredPercent(*grdProdCoef, kShareColumn))
                forms::MsgBox("Warning: Product Coefficient doesn't sum to 100%.", forms::vbInformation, "Check Percentages",
                              this);
            // The year is asked once, before any row is written, so every row of the save gets the
            // same year.
            if (isNewYear_) currentYear_ = newYearText();
            for (long row = grdProdCoef->FixedRows(); row < grdProdCoef->Rows(); ++row) {
                if (grdProdCoef->RowStatus(row) != controls::grsChanged) continue;
                if (auto record = recordOf(row)) {
                    record->UpdateRow();   // inserts a row without a key, updates one with
                    written = true;
                } else {
                    forms::MsgBox("Error: Unhandled mode in fCoefEdit.SaveProductCoefficient.", forms::vbCritical, "Error",
                                  this);
                }
            }
        }
        if (isNewYear_) {
            EnableCoefEntry(false);
            isNewYear_ = false;
            // After a new-year save the list is reloaded so the new year appears. The grid stays
            // empty until a year is picked.
            LoadYears();
        } else if (written) {
            loadYear(currentYear_);   // the inserted rows learn their keys; no row stays marked
        }
    } catch (...) { basic::Reraise("[fCoefEdit_SaveProductCoefficient]"); }
}

void fCoefEdit::grdProdCoef_KeyDown(int& keyCode, int shift) {
    // Escape (27) never reaches the delete check.
    if (keyCode == 27) {
        grdProdCoef->Select(grdProdCoef->Row(), grdProdCoef->Col());   // the selection back to the cursor cell
        return;
    }
    // Without the change right, or on a fixed row, no key deletes.
    if (!rights_.change || grdProdCoef->Row() < grdProdCoef->FixedRows()) return;
    // TrapDeleteKey decides whether the key and shift state ask for a delete.
    if (GridGeneric::TrapDeleteKey(*grdProdCoef, static_cast<int16_t>(keyCode), static_cast<int16_t>(shift))) DeleteCoef();
}

void fCoefEdit::DeleteCoef() {
    try {
        if (!rights_.change) return;
        // Sent at once, not at the next save; a row never stored only leaves the grid. A delete
        // that finds no row (another user deleted it) leaves what was wanted: the row goes.
        const long row = grdProdCoef->Row();
        // The row data is the CID that loadYear set. It is empty for rows added since the load.
        const basic::Variant key = grdProdCoef->RowData(row);
        if (!key.isEmpty() && key.toLong() > 0) {
            if (auto record = recordOf(row)) record->DeleteRow();
        }
        // The grid row goes whether or not a stored record was deleted.
        grdProdCoef->RemoveItem(row);
    } catch (...) { basic::Reraise("[fCoefEdit_DeleteCoef]"); }
}

void fCoefEdit::OKButton_Click() {
    try {
        // Leaving the grid refused (an incomplete row): the window stays.
        if (firstIncompleteRow() >= 0) return;
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fCoefEdit_OKButton_Click]"); }
}
