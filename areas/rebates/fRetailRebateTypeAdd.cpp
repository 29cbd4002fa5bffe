/*
 * A dialog that shows the retail rebate types (all except ID 99) in a grid bound to a read-write
 * recordset, together with a box for the description of a new type. Form_Load opens and binds the
 * recordset, then adds combo lists to the grouping and reduction-type columns. Changes to the grid
 * are gated by BeforeEdit. OK adds a type when the description is not blank and the user holds
 * change rights; Cancel only records that it was cancelled. Form_Unload unbinds the grid before it
 * closes and releases the recordset.
 */
#include "areas/rebates/fRetailRebateTypeAdd.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "areas/rebates/RetailRebateWizard.h"
#include "common/forms/FrameWorkForms.h"
#include "data/clsDB.h"
#include "data/clsRetailRebateType.h"
#include "platform/ado/Ado.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "ui/WindowLayout.h"

namespace {

// Rights are read anew on every call; both the grid's edit guard and OK depend on them.
bool mayChange() { return rebates::WizardRightsOf(gAppSetting().Permissions().get()).mayChange; }

}  // namespace

fRetailRebateTypeAdd::fRetailRebateTypeAdd() {
    setObjectName("fRetailRebateTypeAdd");
    setCaption("Add Retail Rebate Type");
    ui_detail::DialogFrame(*this);
    auto* label = new QLabel("Description:", this);
    label->setObjectName("Label1");
    txtDesc = new controls::TextBox(this);
    txtDesc->setObjectName("txtDesc");
    txtDesc->setMaxLength(50);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    grdTypes = new controls::Grid(this);
    grdTypes->setObjectName("grdTypes");
    grdTypes->setFixedCols(0);
    grdTypes->setEditable(controls::geKeyboardMouse);
    // Enter triggers OK and Escape triggers Cancel.
    setDefaultButton(OKButton);
    setCancelButton(CancelButton);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(txtDesc, 0, 1);
    layout->addWidget(OKButton, 0, 2);
    layout->addWidget(CancelButton, 1, 2, Qt::AlignTop);
    layout->addWidget(grdTypes, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    ui_detail::SizeTwips(txtDesc, 3600, 315);
    ui_detail::SizeTwips(grdTypes, 9000, 2700);
    ui_detail::FixClientSize(this, 10800, 3600);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    // The key is the database's: its column never enters editing.
    connect(grdTypes, &controls::Grid::BeforeEdit, this, [](long, long col, bool& cancel) {
        // Column 0 is never editable; the other columns are editable only while the user holds
        // change rights.
        if (col == 0 || !mayChange()) cancel = true;
    });
}

void fRetailRebateTypeAdd::Form_Load() {
    try {
        FrameWork::FormCenter(*this);
        txtDesc->setText("");
        // Each load starts with CancelStatus false.
        cancelStatus_ = false;
        auto exec = gDB().DBExec();
        types_ = exec->RunSQLReturnRS_RW("SELECT * FROM RetailRebateType WHERE RetailRebateTypeID <> 99");
        grdTypes->setDataSource(types_);
        // Binding starts the columns afresh: the lists go on after it.
        LedgraForm::LoadRetailRebateTypeCombo(grdTypes);
        auto groupings = exec->RunSQLReturnRS("SELECT ID, [Name] FROM AccrualGroupings WHERE RegionTypeCode = 'R' ORDER BY SortOrder");
        // Column 2 lists the groupings whose RegionTypeCode is 'R', in SortOrder: it shows each
        // Name and stores its ID. The list is built before the groupings recordset is closed.
        grdTypes->setColComboList(2, controls::Grid::BuildComboList(*groupings, "Name", "ID"));
        groupings->Close();
        LedgraGrid::LoadReductionTypeCombo(*grdTypes, 3, "R", 1);
        // Columns are sized over their whole range (0 to Cols()-1), and the last column then
        // stretches to fill the grid.
        grdTypes->AutoSize(0, grdTypes->Cols() - 1);
        grdTypes->setExtendLastCol(true);
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateTypeAdd.Form_Load]"); }
}

void fRetailRebateTypeAdd::OKButton_Click() {
    try {
        // A description of blanks only is no description: nothing is added.
        const std::string description = rebates::NewTypeDescription(txtDesc->Text());
        // A blank description or missing rights still closes the dialog with CancelStatus false,
        // so the caller reloads its list even though nothing was added.
        if (!description.empty() && mayChange()) {
            auto type = gDB().CreateRetailRebateType();
            type->setRetailRebateTypeDesc(description);
            type->AddRow();
        }
        cancelStatus_ = false;
        Hide();
    } catch (...) { FrameWork::ReportFatalError("[fRetailRebateTypeAdd.OKButton_Click]"); }
}

void fRetailRebateTypeAdd::CancelButton_Click() {
    cancelStatus_ = true;
    Hide();
}

void fRetailRebateTypeAdd::Form_Unload(bool&) {
    // The grid lets go of the recordset before the recordset is closed and released.
    grdTypes->setDataSource(nullptr);
    // The recordset is closed only when it is open; if Form_Load failed before opening it, types_
    // is null and only the reset runs.
    if (types_ && types_->State() == ado::adStateOpen) types_->Close();
    types_.reset();
}
