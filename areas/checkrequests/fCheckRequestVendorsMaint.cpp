/*
 * The vendor maintenance window. Its grid is bound straight to a recordset of check-request
 * vendors, so edits go to the rows as they are typed. On load it reads whether the user may change
 * data, then uses that to set the grid's edit mode and the "Add New" button. Rebinding always
 * swaps in a fresh recordset before closing the old one, and headings, the combo list, the boolean
 * column and the hidden ID are then set by column index. "Add New" inserts a row with defaults,
 * rebinds, finds the new row by its ID and starts editing it. On unload the window asks the
 * check-request controller, if it is still alive, to refresh its vendor list, and closes the
 * recordset.
 */
#include "areas/checkrequests/fCheckRequestVendorsMaint.h"

#include <QLabel>
#include <QPushButton>

#include "areas/checkrequests/IfrmCheckRequest.h"
#include "common/forms/FrameWorkForms.h"
#include "data/SQLExec.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/WindowLayout.h"

namespace {
// Column indices count from 0 along kHeadings: Vendor Name is 0, Pay Type is 10, Active is 11 and
// CR Vendor ID is 12.
constexpr long kActive = 11;
constexpr long kVendorID = 12;
// There are thirteen headings separated by '|', one for each grid column in order.
constexpr const char* kHeadings = "Vendor Name|Address Line 1|Address Line 2|City|State|Postal Code|QRV PayeeID|"
                                  "QRV AddressID|QRV Location|Currency|Pay Type|Active|CR Vendor ID";
}  // namespace

fCheckRequestVendorsMaint::fCheckRequestVendorsMaint() {
    setObjectName("fCheckRequestVendorsMaint");
    setCaption("Form1");
    setMinMaxButtons(true);
    setClientSizeTwips(14400, 6000);
    lblVendorMaint = ui_detail::LabelAt(this, "Vendor Maintenance", 240, 120);
    lblVendorMaint->setObjectName("lblVendorMaint");
    QFont big = lblVendorMaint->font();
    big.setBold(true);
    // The heading label is bold and 1.5 times the default point size; for example, a 10-point font
    // becomes 15.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    lblVendorMaint->setFont(big);
    lblVendorMaint->resize(lblVendorMaint->sizeHint());
    cmdAddNewVendor = ui_detail::ButtonAt(this, "Add New", "cmdAddNewVendor", 12600, 120, 1455);
    QFont bold = cmdAddNewVendor->font();
    bold.setBold(true);
    cmdAddNewVendor->setFont(bold);
    // The button keeps its placed width unless the bold caption needs more.
    cmdAddNewVendor->resize(std::max(cmdAddNewVendor->width(), cmdAddNewVendor->sizeHint().width()),
                            cmdAddNewVendor->height());
    grdCheckRequestVendorEdit = new controls::Grid(this);
    grdCheckRequestVendorEdit->setObjectName("grdCheckRequestVendorEdit");
    ui_detail::PlaceTwips(grdCheckRequestVendorEdit, 240, 720, 13920, 5040);
    // A failure in the click handler is reported as fatal rather than leaving the slot.
    connect(cmdAddNewVendor, &QPushButton::clicked, this, [this] {
        try {
            cmdAddNewVendor_Click();
        } catch (...) { FrameWork::ReportFatalError("[fCheckRequestVendorsMaint_cmdAddNewVendor_Click]"); }
    });
}

fCheckRequestVendorsMaint::~fCheckRequestVendorsMaint() = default;

void fCheckRequestVendorsMaint::Form_Load() {
    try {
        auto user = gAppSetting().Permissions();
        // A missing permissions object counts as no right to change data.
        mayChange_ = user && user->MayChangeData();
        PopulateCheckRequestVendors();
        SetGridHeadings();
        // The button follows the same right that cmdAddNewVendor_Click checks again, so disabling
        // it here is not the only guard.
        cmdAddNewVendor->setEnabled(mayChange_);
    } catch (...) { FrameWork::ReportFatalError("[fCheckRequestVendorsMaint_Form_Load]"); }
}

void fCheckRequestVendorsMaint::Form_Unload(bool&) {
    try {
        // The controller is held weakly. When the check-request window has already gone, lock()
        // fails and no refresh is attempted.
        if (auto controller = cCheckRequestRef_.lock()) controller->UpdateVendorListInGrid();
        if (vendors_) vendors_->Close();
    } catch (...) { FrameWork::ReportFatalError("[fCheckRequestVendorsMaintForm_Unload]"); }
}

// Binding comes first and headings second, because the headings, combo list, boolean type and
// hidden ID are set by column index on the bound grid.
void fCheckRequestVendorsMaint::PopulateCheckRequestVendors() {
    try {
        GridSettings();
        SetGridHeadings();
    } catch (...) { basic::Reraise("[fCheckRequestVendorsMaint_PopulateCheckRequestVendors]"); }
}

void fCheckRequestVendorsMaint::GridSettings() {
    try {
        auto& g = *grdCheckRequestVendorEdit;
        g.setFixedCols(0);
        // Without the right to change data, the grid takes no edits by keyboard or mouse.
        g.setEditable(mayChange_ ? controls::geKeyboardMouse : controls::geNone);
        // The rows held until now go once the new ones are bound.
        auto previous = vendors_;
        vendors_ = gDB().GetCheckRequestVendorsForEdit();
        g.setDataSource(vendors_);
        if (previous) previous->Close();
        // Auto-sizing runs only when binding produced columns; an empty grid is left as it is.
        if (g.Cols() > 0) g.AutoSize(0, g.Cols() - 1);
    } catch (...) { basic::Reraise("[fCheckRequestVendorsMaintGridSettings]"); }
}

void fCheckRequestVendorsMaint::SetGridHeadings() {
    try {
        auto& g = *grdCheckRequestVendorEdit;
        g.setFormatString(kHeadings);
        // Column 10, Pay Type, offers only Check, EFT and JE in its drop-down.
        g.setColComboList(10, "Check|EFT|JE");
        g.setColDataType(kActive, basic::vbBoolean);
        g.setColHidden(kVendorID, true);
        if (g.Cols() > 0) g.AutoSize(0, g.Cols() - 1);
    } catch (...) { basic::Reraise("[fCheckRequestVendorsMaintSetGridHeadings]"); }
}

void fCheckRequestVendorsMaint::cmdAddNewVendor_Click() {
    // This method is public and can be called directly, so the right is checked here as well as on
    // the button.
    if (!mayChange_) return;
    try {
        // The identity this insert made, not the highest one: another person may add a vendor
        // at the same moment.
        const std::string id = std::to_string(gDB().DBExec()->RunInsertSQLReturnID(
            "INSERT INTO CheckRequestsVendors (Active, DefaultCurrency, DefaultPaymentMethod) VALUES (1, 'USD', 'Check')"));
        PopulateCheckRequestVendors();
        auto& g = *grdCheckRequestVendorEdit;
        // The search starts at the first data row and compares the hidden ID column's text with
        // the inserted ID. If no row matches, nothing is selected and no edit starts.
        for (long r = g.FixedRows(); r < g.Rows(); ++r)
            if (g.TextMatrix(r, kVendorID) == id) {
                // The new row is selected at column 0, scrolled to the top and focused, and an
                // edit starts in it so the person can type the vendor's details straight away.
                g.Select(r, 0);
                g.setTopRow(r);
                g.setFocus();
                g.EditCell();
                break;
            }
    } catch (...) { basic::Reraise("[fCheckRequestVendorsMaint_cmdAddNewVendor_Click]"); }
}
