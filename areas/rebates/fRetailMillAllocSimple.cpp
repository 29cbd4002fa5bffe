/*
 * Implements the simple allocation step on top of MillStepWindow. It supplies the storedValue,
 * addedValue and rowAdded hooks that fill and adjust column 2 ("% Sales") of grdMillSelected, and
 * adds the manual check box. While that box is ticked, column 2 is greyed and cannot be edited,
 * the check that the fractions add up is skipped, and every saved fraction is 0. "Next >>" checks
 * the user's rights, validates, replaces the region's stored definitions inside one unit of work
 * and then moves to step 5.
 */
#include "areas/rebates/fRetailMillAllocSimple.h"

#include <QLabel>
#include <QPushButton>

#include "areas/rebates/MillAllocSteps.h"
#include "common/Numbers.h"
#include "common/forms/FrameWorkForms.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "data/clsRetailMillAlloc.h"
#include "data/clsRetailMillAllocCriteria.h"
#include "platform/basic/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

#include <algorithm>

namespace {

constexpr forms::OleColor kGreyed = 0xC0C0C0, kWhite = 0xFFFFFF;

// A fraction as the grid shows it: the number's plain text (0.25, 0).
std::string fractionText(double fraction) { return basic::CStr(basic::Variant(fraction)); }

}  // namespace

fRetailMillAllocSimple::fRetailMillAllocSimple() : MillStepWindow("fRetailMillAllocSimple", "Simple Allocation") {
    using ui_detail::PlaceTwips;
    grdMillSelected->setTextMatrix(0, 2, "% Sales");
    grdMillSelected->setColWidth(1, 1635);
    grdMillSelected->setColWidth(2, 945);
    // Column 2 is typed as a double so that the grid treats entries as numbers; fractionOfRow
    // reads the cell text back and parses it again.
    grdMillSelected->setColDataType(2, basic::vbDouble);
    grdMillSelected->setColFormat(2, "#.##%");
    grdMillSelected->setEditable(controls::geKeyboardMouse);

    chkManual = new controls::CheckBox("I will calculate the Mill Allocation Values myself.", this);
    chkManual->setObjectName("chkManual");
    lblAllocBehavior =
        new QLabel("After the total Rebate is calculated, the Mill will get charged for a % of the total.", this);
    lblAllocBehavior->setObjectName("lblAllocBehavior");
    lblAllocBehavior->setWordWrap(true);

    PlaceTwips(Label1, 360, 60, 2055, 255);
    PlaceTwips(lstMillNotSelected, 420, 360, 1755, 1620);
    PlaceTwips(cmdAdd, 2280, 600, 975, 435);
    PlaceTwips(cmdRemove, 2280, 1080, 975, 435);
    PlaceTwips(Label3, 3420, 60, 2055, 255);
    PlaceTwips(grdMillSelected, 3360, 360, 2955, 1635);
    PlaceTwips(chkManual, 420, 2100, 2475, 495);
    PlaceTwips(lblAllocBehavior, 3360, 2100, 2955, 495);
    PlaceTwips(cmdPrev, 3840, 2760, 1215, 375);
    PlaceTwips(cmdNext, 5160, 2760, 1215, 375);
    // The check box's long caption takes two lines, as in the design.
    chkManual->setText("I will calculate the Mill\nAllocation Values myself.");
    setFixedClientSizeTwips(7380, 3255);
    fitTexts();
    // Widens the box to its size hint if fitTexts left it too narrow for the two-line caption; it
    // never shrinks the box.
    chkManual->resize(std::max(chkManual->width(), chkManual->sizeHint().width()), chkManual->height());
    // The explanation takes the width up to the window's edge, so that it fits two lines.
    lblAllocBehavior->resize(width() - lblAllocBehavior->x() - ui_detail::Px(120), lblAllocBehavior->height());

    connect(chkManual, &controls::CheckBox::Click, this, [this] { chkManual_Click(); });
    connect(grdMillSelected, &controls::Grid::BeforeEdit, this,
            [this](long row, long col, bool& cancel) { grdMillSelected_BeforeEdit(row, col, cancel); });
}

// A CheckBox Value of 1 means ticked; any other value, including a grey state, counts as not
// manual.
bool fRetailMillAllocSimple::ManualOverride() const {
    try { return chkManual->Value() == 1; }
    catch (...) { basic::Reraise(tag("ManualOverride")); }
}

// The stored fraction is looked up by the allocation row's id alone, so the mill id is not needed.
std::string fRetailMillAllocSimple::storedValue(int32_t retailMillAllocID, int32_t) {
    return fractionText(gDB().GetRetailMillAllocByPercent(retailMillAllocID)->AllocPercent());
}

// A mill just moved into the grid gets the fraction on record for this region and mill, through
// the same formatting as stored rows.
std::string fRetailMillAllocSimple::addedValue(int32_t millID) {
    return fractionText(gDB().GetRetailMillAllocPercentByMill(regionID(), millID)->AllocPercent());
}

// Keeps a newly added row's fraction cell greyed to match the rest of column 2 while manual mode
// is on.
void fRetailMillAllocSimple::rowAdded(long) {
    if (ManualOverride()) EnableAllocPercent(false);
}

void fRetailMillAllocSimple::EnableAllocPercent(bool enabled) {
    try {
        // With no data rows, FixedRows() would be greater than Rows() - 1, giving an empty or
        // reversed cell range, so the method returns without colouring.
        if (dataRows() < 1) return;
        grdMillSelected->setCellBackColor(grdMillSelected->FixedRows(), 2, grdMillSelected->Rows() - 1, 2,
                                          enabled ? kWhite : kGreyed);
    } catch (...) { basic::Reraise(tag("EnableAllocPercent")); }
}

// Greys the explanation label and the fraction column together; only column 2 changes, so the mill
// names keep their look.
void fRetailMillAllocSimple::chkManual_Click() {
    try {
        const bool manual = ManualOverride();
        lblAllocBehavior->setEnabled(!manual);
        EnableAllocPercent(!manual);
    } catch (...) { FrameWork::ReportFatalError(tag("chkManual_Click")); }
}

void fRetailMillAllocSimple::grdMillSelected_BeforeEdit(long, long col, bool& cancel) {
    try {
        // Only the fraction column is locked in manual mode; edits to other columns go through.
        if (col == 2 && ManualOverride()) cancel = true;
    } catch (...) { FrameWork::ReportFatalError(tag("grdMillSelected_BeforeEdit")); }
}

double fRetailMillAllocSimple::fractionOfRow(long row) const {
    // A cell that is empty or not a number counts as 0, so it lowers the sum rather than failing
    // validation outright.
    return Numbers::TypedDouble(basic::Variant(grdMillSelected->TextMatrix(row, 2))).value_or(0.0);
}

bool fRetailMillAllocSimple::ValidateForm(std::string& message) {
    try {
        // No mills is allowed only if the user answers Yes; `message` stays empty either way, so
        // the caller shows nothing more after a No.
        if (dataRows() < 1)
            return forms::MsgBox("You have not selected any Mills, is this what you want?",
                                 forms::vbYesNo | forms::vbInformation, "No Mills Selected - Confirm") == forms::vbYes;
        if (ManualOverride()) return true;
        std::vector<double> fractions;
        for (long row = grdMillSelected->FixedRows(); row < grdMillSelected->Rows(); ++row)
            fractions.push_back(fractionOfRow(row));
        // Every data row's fraction is passed, including those read as 0 from blank cells.
        if (!rebates::FractionsAddUp(fractions)) {
            message = "Percentages must add up to 100%.";
            return false;
        }
        return true;
    } catch (...) { basic::Reraise(tag("ValidateForm")); }
}

void fRetailMillAllocSimple::SaveRecord() {
    try {
        // The old definitions go and the new ones come in one unit: a failure half-way leaves
        // the region's definitions as they were.
        UnitOfWork unit;
        // Deleting first means an empty grid saves as "no mills" for the region, and rows removed
        // from the grid disappear from storage.
        gDB().DeleteRetailMillAllocData(regionID());
        for (long row = grdMillSelected->FixedRows(); row < grdMillSelected->Rows(); ++row) {
            auto definition = gDB().CreateRetailMillAlloc();
            // RowData carries the mill id for the row, set when the row was added.
            definition->setMillID(grdMillSelected->RowData(row));
            definition->setRetailerRegionID(regionID());
            definition->AddRow();
            auto percent = gDB().CreateRetailMillAllocByPercent();
            percent->setAllocPercent(ManualOverride() ? 0.0 : fractionOfRow(row));
            // The id is read after AddRow, so the percent row points to the definition row that
            // was just added.
            percent->setRetailMillAllocID(definition->RetailMillAllocID());
            percent->AddRow();
        }
        unit.Commit();
    } catch (...) { basic::Reraise(tag("SaveRecord")); }
}

void fRetailMillAllocSimple::cmdNext_Click() {
    try {
        // Rights are checked here as well, so a call made without the button, such as from a test,
        // still cannot store data.
        if (!rebates::MillStepRightsOf(gAppSetting().Permissions().get()).mayStore) {
            forms::MsgBox(rebates::kMayNotChangeData, forms::vbInformation, "Simple Allocation");
            return;
        }
        std::string message;
        if (!ValidateForm(message)) {
            if (!message.empty()) forms::MsgBox(message, forms::vbInformation, "Validation Error");
            return;
        }
        SaveRecord();
        // Step 5 is reached only after a successful save; a validation failure keeps the user on
        // this step with the grid unchanged.
        goToStep5();
    } catch (...) { FrameWork::ReportFatalError(tag("cmdNext_Click")); }
}

// Closing this step unloads the wizard's forms as a group, not just this window.
void fRetailMillAllocSimple::Form_Unload(bool&) {
    try { LedgraForm::RetailRebateUnloadForms(); }
    catch (...) { FrameWork::ReportFatalError(tag("Form_Unload")); }
}
