/*
 * Builds and drives the shared reference editor. The constructor lays out the grid, name box and
 * buttons from the Names given; Form_Load reads the rights and binds the rows; Insert and Delete
 * write through the subclass hooks and then rebind. PopulateGrid is the one path that reads rows,
 * and it calls readRows and afterPopulate each time. Handler errors go to ReportFatalError, or for
 * Delete to the deleteRefused message, while helpers re-raise with a tag naming the window and
 * procedure.
 */
#include "areas/admin/ReferenceEditor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/FrameWorkForms.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

namespace admin {

ReferenceEditor::ReferenceEditor(const Names& names)
    : grid_(new controls::Grid(this)), nameBox_(new controls::TextBox(this)), names_(names) {
    setObjectName(names.window);
    setCaption(names.caption);
    setMinMaxButtons(false);
    grid_->setObjectName(names.grid);
    grid_->setFixedCols(0);
    nameBox_->setObjectName(names.nameBox);
    nameBox_->setMaxLength(50);
    cmdInsert = new QPushButton("Insert", this);
    cmdInsert->setObjectName("cmdInsert");
    // The Delete button exists only when a refusal message is named, and every later use of
    // cmdDelete checks it for null.
    if (names.deleteRefused) {
        cmdDelete = new QPushButton("Delete", this);
        cmdDelete->setObjectName("cmdDelete");
    }
    for (QPushButton* b : {cmdInsert, cmdDelete}) {
        if (!b) continue;
        b->setAutoDefault(false);
        ui_detail::SizeTwips(b, 1095, 375);
    }
    ui_detail::SizeTwips(nameBox_, 3000, 315);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    auto* entry = new QHBoxLayout;
    entry->addWidget(nameBox_, 1);
    entry->addWidget(cmdInsert);
    if (cmdDelete) entry->addWidget(cmdDelete);
    layout->addLayout(entry);
    ui_detail::FixClientSize(this, 7200, 4200);

    connect(cmdInsert, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    if (cmdDelete) connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
}

ReferenceEditor::~ReferenceEditor() = default;

std::string ReferenceEditor::tag(const std::string& procedure) const {
    return "[" + std::string(names_.window) + "_" + procedure + "]";
}

void ReferenceEditor::Form_Load() {
    try {
        rights_ = ReferenceRightsFor(*gAppSetting().Permissions());
        FrameWork::FormCenter(*this);
        // Without the change right the grid takes no edits and the inputs are disabled; the
        // handlers check the same right again.
        grid_->setEditable(rights_.change ? controls::geKeyboardMouse : controls::geNone);
        for (QWidget* w : {static_cast<QWidget*>(cmdInsert), static_cast<QWidget*>(cmdDelete),
                           static_cast<QWidget*>(nameBox_)})
            if (w) w->setEnabled(rights_.change);
        PopulateGrid();
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError(tag("Form_Load")); }
}

void ReferenceEditor::PopulateGrid() {
    try {
        // The rows held until now go once the new ones are bound.
        auto previous = rows_;
        rows_ = readRows();
        grid_->setDataSource(rows_);
        // The old rows close only after the grid holds the new ones, so the grid is never bound to
        // a closed recordset.
        if (previous) previous->Close();
        afterPopulate();
        // AutoSize spans columns 0 to Cols()-1 and is skipped for a grid with no columns, where
        // that range would be empty.
        if (grid_->Cols() > 0) grid_->AutoSize(0, grid_->Cols() - 1);
    } catch (...) { basic::Reraise(tag("PopulateGrid")); }
}

void ReferenceEditor::hideKeyColumn() {
    const int32_t col = GridGeneric::GridFindCol(*grid_, 0, names_.keyHeading);
    // A negative result (heading not found) leaves the columns as they are.
    if (col >= 0) grid_->setColHidden(col, true);
}

bool ReferenceEditor::ValidateForm() {
    try {
        return NameGiven(nameBox_->Text());
    } catch (...) { basic::Reraise(tag("ValidateForm")); }
}

void ReferenceEditor::cmdInsert_Click() {
    if (!rights_.change) return;
    try {
        if (!ValidateForm()) return;
        // The name goes in as typed: blanks are a name like any other.
        insertNamed(nameBox_->Text());
        nameBox_->setText("");
        PopulateGrid();
    } catch (...) { FrameWork::ReportFatalError(tag("cmdInsert_Click")); }
}

void ReferenceEditor::cmdDelete_Click() {
    if (!cmdDelete || !rights_.change) return;
    try {
        // When only the fixed header rows remain, there is no data row to delete.
        if (grid_->Rows() <= grid_->FixedRows()) return;
        if (!GridGeneric::GridConfirmDelete(*grid_)) return;
        deleteStored(GridGeneric::GridGetCurrentID(*grid_, names_.keyHeading));
        PopulateGrid();
    } catch (...) {
        // Any error here, whether from confirming, reading the ID, deleting or rebinding, shows
        // the same refusal message.
        forms::MsgBox(names_.deleteRefused, forms::vbInformation, "Delete Failed", this);
    }
}

}  // namespace admin
