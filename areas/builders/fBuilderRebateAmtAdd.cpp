/*
 * Dialog that writes either a new rebate base amount for a builder or a new base type, switching
 * between the two with newType_. txtName sits on the same spot as cboBaseType, and showMode
 * decides which of them shows. Form_Load fills the type combo and a read-write grid of base types,
 * with combos for groupings and reduction types and length limits taken from the table's column
 * sizes. Form_Activate runs on every showEvent and enters new-type mode when formOptions_ is
 * nonzero. OK validates, writes one row through a data object and hides the dialog; the builders
 * helpers load, set up, show modally and unload it.
 */
#include "areas/builders/fBuilderRebateAmtAdd.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "areas/builders/BuilderRules.h"
#include "common/forms/FrameWorkForms.h"
#include "data/DefinedSizes.h"
#include "data/SQLExec.h"
#include "data/clsBuilderRebateBaseAmt.h"
#include "data/clsBuilderRebateBaseType.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Variant.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "ui/TextLimit.h"
#include "ui/WindowLayout.h"

namespace {

// The grid's columns as the table gives them: the ID, the description, the accrual grouping,
// the reduction type, the two units.
constexpr long kTypeID = 0, kDesc = 1, kGrouping = 2, kReduction = 3, kAmtUnits = 4, kBaseUnits = 5;

}  // namespace

fBuilderRebateAmtAdd::fBuilderRebateAmtAdd() {
    setObjectName("fBuilderRebateAmtAdd");
    setCaption("New Base Amount");
    ui_detail::DialogFrame(*this);
    using ui_detail::PlaceTwips;
    grdTypes = new controls::Grid(this);
    grdTypes->setObjectName("grdTypes");
    PlaceTwips(grdTypes, 120, 840, 7815, 2535);
    cmdCreateNewType = ui_detail::CaptionedAt<QPushButton>(this, "New Type", "cmdCreateNewType", 4080, 120, 1215, 375);
    CancelButton = ui_detail::CaptionedAt<QPushButton>(this, "Cancel", "CancelButton", 5400, 120, 1215, 375);
    OKButton = ui_detail::CaptionedAt<QPushButton>(this, "OK", "OKButton", 6720, 120, 1215, 375);
    // Enter presses New Type rather than OK; Escape presses Cancel, which also resets the mode.
    setDefaultButton(cmdCreateNewType);
    setCancelButton(CancelButton);
    cboBaseType = new controls::ComboBox(this);
    cboBaseType->setObjectName("cboBaseType");
    PlaceTwips(cboBaseType, 60, 420, 1995, 315);
    txtValue = new controls::TextBox(this);
    txtValue->setObjectName("txtValue");
    PlaceTwips(txtValue, 2220, 420, 1815, 315);
    // It is placed over cboBaseType at the same spot; showMode hides one of the two and raises the
    // name box when it shows.
    txtName = new controls::TextBox(this);
    txtName->setObjectName("txtName");
    PlaceTwips(txtName, 60, 420, 1995, 315);
    Label2 = new QLabel("Type", this);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignCenter);
    PlaceTwips(Label2, 120, 180, 1875, 195);
    Label3 = new QLabel("Value", this);
    Label3->setObjectName("Label3");
    Label3->setAlignment(Qt::AlignCenter);
    PlaceTwips(Label3, 2220, 180, 1755, 195);
    setFixedClientSizeTwips(8040, 3480);

    connect(cmdCreateNewType, &QPushButton::clicked, this, [this] { cmdCreateNewType_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    // The ID is the database's.
    connect(grdTypes, &controls::Grid::BeforeEdit, this, [](long, long col, bool& cancel) {
        if (col == kTypeID) cancel = true;
    });
    // Another user's change of the row since it was read: said, the user's edit kept.
    connect(grdTypes, &controls::Grid::DataError, this, [this](int, const std::string& description) {
        forms::MsgBox(description, forms::vbExclamation, "New Base Amount", this);
    });
    showMode();
}

void fBuilderRebateAmtAdd::setBuilderRegionID(int32_t id) {
    builderRegionID_ = id;
    // Clearing formOptions_ keeps Form_Activate from switching to new-type mode, so a dialog given
    // a builder stays in base-amount mode unless the user presses New Type.
    formOptions_ = 0;
    newType_ = false;
    cmdCreateNewType->setEnabled(true);
    showMode();
}

void fBuilderRebateAmtAdd::showMode() {
    // Base-amount mode shows the type list and the amount; new-type mode the name in their place.
    cboBaseType->setVisible(!newType_);
    txtValue->setVisible(!newType_);
    txtValue->setEnabled(!newType_);
    Label3->setVisible(!newType_);
    txtName->setVisible(newType_);
    Label2->setText(newType_ ? "New Type" : "Type");
    if (newType_) txtName->raise();
}

void fBuilderRebateAmtAdd::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        LedgraForm::LoadBuilderRebateBaseTypeCombo(*cboBaseType);
        // No type is preselected, so ValidateForm passes chosen as false until the user picks one.
        cboBaseType->setListIndex(-1);
        grdTypes->setFixedCols(0);
        // The recordset is read-write so that edits in the grid's cells are written back through
        // the binding; the DataError handler reports a refused row.
        types_ = gDB().DBExec()->RunSQLReturnRS_RW(
            "SELECT * FROM BuilderRebateBaseType WHERE BuilderRebateBaseTypeID <> 99 ORDER BY BuilderRebateBaseDesc");
        grdTypes->setDataSource(types_);
        auto groupings = gDB().DBExec()->RunSQLReturnRS(
            "SELECT ID, [Name] FROM AccrualGroupings WHERE RegionTypeCode = 'B' ORDER BY SortOrder");
        LedgraForm::LoadGridColumnCombo(*grdTypes, *groupings, "ID", "Name", kGrouping);
        // The recordset is closed once its IDs and names are loaded into the grouping column's
        // combo.
        groupings->Close();
        LedgraGrid::LoadReductionTypeCombo(*grdTypes, kReduction, "R", 1);
        grdTypes->setEditable(controls::geKeyboardMouse);
        // The new type's name and the grid's text cells take no more than their columns hold.
        const auto sizes = clsdb_detail::DefinedSizes(*gDB().DBExec(), "BuilderRebateBaseType",
                                                      {"BuilderRebateBaseDesc", "AmtTypeUnits", "BaseTypeUnits"});
        // sizes follows the order of the column names given: 0 is the description, and 1 and 2 are
        // the two units.
        txtName->setMaxLength(sizes[0]);
        ui::KeepColumnWithin(*grdTypes, kDesc, sizes[0]);
        ui::KeepColumnWithin(*grdTypes, kAmtUnits, sizes[1]);
        ui::KeepColumnWithin(*grdTypes, kBaseUnits, sizes[2]);
        grdTypes->AutoSize(0, grdTypes->Cols() - 1);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fBuilderRebateAmtAdd.Form_Load]"); }
}

void fBuilderRebateAmtAdd::Form_Activate() {
    // Nothing happens in base-amount mode, or when new-type mode is already on, so showing the
    // dialog again does not redo the switch.
    if (formOptions_ == 0 || newType_) return;
    cmdCreateNewType_Click();
    // When options opened the dialog in new-type mode, pressing the button would change nothing,
    // so it is disabled.
    cmdCreateNewType->setEnabled(false);
}

void fBuilderRebateAmtAdd::showEvent(QShowEvent* event) {
    forms::Form::showEvent(event);
    Form_Activate();
}

void fBuilderRebateAmtAdd::cmdCreateNewType_Click() {
    newType_ = true;
    showMode();
    txtName->setFocus();
}

void fBuilderRebateAmtAdd::CancelButton_Click() {
    // Resetting to base-amount mode lets the next show start from whatever formOptions_ and
    // setBuilderRegionID dictate.
    newType_ = false;
    showMode();
    Hide();
}

std::string fBuilderRebateAmtAdd::ValidateForm() {
    try {
        // In new-type mode only the typed name is checked; the base-amount boxes are ignored.
        if (newType_) return builders::NewTypeProblems(txtName->Text());
        const int index = cboBaseType->ListIndex();
        const bool chosen = index >= 0;
        // exists is true when this builder already has a base amount of the chosen type, as read
        // from the database; with no type chosen it is false and no query runs.
        const bool exists =
            chosen && gDB().BuilderRebateAmtTypeExists(builderRegionID_, cboBaseType->ItemData(index));
        return builders::BaseAmountProblems(txtValue->Text(), chosen, exists);
    } catch (...) { basic::Reraise("[fBuilderRebateAmtAdd_ValidateForm]"); }
}

void fBuilderRebateAmtAdd::OKButton_Click() {
    try {
        // A new base amount needs a builder but a new type does not, so ShowNewBaseType can leave
        // the ID at 0.
        if (!newType_ && builderRegionID_ == 0) {
            forms::MsgBox("Error: BuilderRegionID = 0, can't save this record.", forms::vbCritical, "Error", this);
            return;
        }
        if (const std::string problems = ValidateForm(); !problems.empty()) {
            forms::MsgBox(problems, forms::vbInformation, "Validation Errors", this);
            return;
        }
        if (newType_) {
            auto type = gDB().CreateBuilderRebateBaseType();
            type->setBuilderRebateBaseDesc(txtName->Text());   // as typed, blanks included
            type->AddRow();
            newType_ = false;
        } else {
            auto amount = gDB().CreateBuilderRebateBaseAmt();
            amount->setBuilderRegionID(builderRegionID_);
            // The typed text goes through a Variant and is converted to a currency value.
            amount->setBuilderRebateBaseValue(basic::CCur(basic::Variant(txtValue->Text())));
            // The type ID is the ItemData of the selected combo entry, the same value ValidateForm
            // checked for an existing amount.
            amount->setBuilderRebateBaseTypeID(cboBaseType->ItemData(cboBaseType->ListIndex()));
            amount->AddRow();
        }
        // The dialog hides only after a successful write; on an exception Hide is skipped and
        // ReportFatalError reports the error.
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fBuilderRebateAmtAdd.OKButton_Click]"); }
}

namespace builders {

void ShowNewBaseType() {
    auto* dialog = new fBuilderRebateAmtAdd();
    // The dialog is loaded before options are set so that Form_Load has filled the lists; options
    // must be set before ShowModal, because showing the dialog triggers Form_Activate.
    dialog->Load();
    dialog->setFormOptions(1);
    dialog->ShowModal();
    dialog->Unload();
}

void ShowNewBaseAmount(int32_t builderRegionID) {
    auto* dialog = new fBuilderRebateAmtAdd();
    dialog->Load();
    dialog->setBuilderRegionID(builderRegionID);
    dialog->ShowModal();
    dialog->Unload();
}

}  // namespace builders
