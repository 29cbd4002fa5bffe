/*
 * Builds the notes window and turns its grid, menu and form events into named events raised to the
 * controller through forward. Cell events carry the row and column as two 32-bit values. The
 * ValidateEdit handler reads args.cancel back, so the controller can veto an edit. The window
 * decides some things alone: the grid's editability and the add right at load, which it sets after
 * the controller's Form_Load has run. It also starts an edit in each new current cell, keeps the
 * grid's margins on resize, and chooses which menu items a right-click shows.
 */
#include "areas/programs/fNotesEditor.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "areas/programs/PopupMenus.h"
#include "areas/programs/Programs.h"
#include "common/forms/FrameWorkForms.h"
#include "platform/controls/grid/Grid.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/WindowLayout.h"

namespace {

// Forwards a window event to the controller; an error the controller passes on ends here.
void forward(forms::Form& window, const std::string& name, forms::EventArgs& args) {
    // A controller error is caught here and reported as fatal, so no exception leaves a Qt slot.
    try {
        window.RaiseEvent(name, args);
    } catch (...) { FrameWork::ReportFatalError("[fNotesEditor_" + name + "]"); }
}

forms::EventArgs cellArgs(long row, long col) {
    forms::EventArgs args;
    // The row goes first and the column second, each narrowed from long to int32_t.
    args.values = {basic::Variant(static_cast<int32_t>(row)), basic::Variant(static_cast<int32_t>(col))};
    return args;
}

}  // namespace

fNotesEditor::fNotesEditor() {
    setObjectName("fNotesEditor");
    setCaption("Rebate Notes Edit");
    // Sizes are in twips. A 9135-wide client with the grid at 120 and 8895 wide leaves 120 on the
    // right; a height of 120 + 3375 leaves 60 below. These are the margins Form_Resize records.
    setClientSizeTwips(9135, 3555);
    VSFlexGrid1 = new controls::Grid(this);
    VSFlexGrid1->setObjectName("VSFlexGrid1");
    ui_detail::PlaceTwips(VSFlexGrid1, 120, 120, 8895, 3375);
    // One header row and no fixed column, so every column can be edited.
    VSFlexGrid1->setFixedRows(1);
    VSFlexGrid1->setFixedCols(0);
    VSFlexGrid1->setWordWrap(true);
    VSFlexGrid1->setExtendLastCol(true);
    VSFlexGrid1->setExplorerBar(controls::gxSortAndMove);

    mnuEdit = new QMenu("Edit", this);
    mnuEdit->setObjectName("mnuEdit");
    mnuEditAdd = mnuEdit->addAction("Add");
    mnuEditAdd->setObjectName("mnuEditAdd");
    mnuEditDelete = mnuEdit->addAction("Delete");
    mnuEditDelete->setObjectName("mnuEditDelete");
    // Delete stays hidden until a right-click over the grid shows it for users with the add right.
    mnuEditDelete->setVisible(false);

    // The grid is captured by pointer so that the handlers can repaint it after the controller has
    // run.
    auto* grid = VSFlexGrid1;
    connect(mnuEditAdd, &QAction::triggered, this, [this] { forms::EventArgs a; forward(*this, "mnuEditAdd", a); });
    connect(mnuEditDelete, &QAction::triggered, this, [this] { forms::EventArgs a; forward(*this, "mnuEditDelete", a); });
    connect(grid, &controls::Grid::AfterEdit, this, [this](long row, long col) {
        auto args = cellArgs(row, col);
        forward(*this, "VSGrid_AfterEdit", args);
    });
    connect(grid, &controls::Grid::CellChanged, this, [this, grid](long row, long col) {
        auto args = cellArgs(row, col);
        forward(*this, "VSGrid_CellChanged", args);
        grid->update();
    });
    connect(grid, &controls::Grid::ChangeEdit, this, [this, grid] {
        forms::EventArgs args;
        forward(*this, "VSGrid_ChangeEdit", args);
        grid->update();
    });
    connect(grid, &controls::Grid::ValidateEdit, this, [this, grid](long row, long col, bool& cancel) {
        auto args = cellArgs(row, col);
        forward(*this, "VSGrid_ValidateEdit", args);
        // The veto only ever turns cancel on; a handler that leaves args.cancel false does not
        // undo one set elsewhere.
        if (args.cancel) cancel = true;
        grid->update();
    });
    connect(grid, &controls::Grid::DataError, this, [this](int number, const std::string& description) {
        forms::EventArgs args;
        args.values = {basic::Variant(static_cast<int32_t>(number)), basic::Variant(description)};
        forward(*this, "VSGrid_DataError", args);
    });
    // Each move of the current cell tries to open an edit; editCurrentCell decides whether one may
    // start.
    connect(grid, &controls::Grid::AfterRowColChange, this, [this](long, long, long, long) { editCurrentCell(); });
    connect(grid, &controls::Grid::MouseDown, this, [this](int button, int, double, double) {
        // Button code 2 opens the grid menu; other buttons fall through to the grid.
        if (button == 2) gridRightClick();
    });
}

void fNotesEditor::Form_Load() {
    FrameWork::FormCenter(*this);
    forms::EventArgs args;
    // The controller's Form_Load runs first. The editability set below therefore replaces whatever
    // the controller set on the grid.
    forward(*this, "Form_Load", args);
    try {
        const auto rights = programs::NotesRightsFor(*gAppSetting().Permissions());
        // Without the edit right the grid takes geNone, which also stops editCurrentCell from
        // opening edits.
        VSFlexGrid1->setEditable(rights.editable ? controls::geKeyboardMouse : controls::geNone);
        // Both right-click menus read addRight_ each time they open.
        addRight_ = rights.addDelete;
        LedgraForm::DisplayColors(*this);
    } catch (...) { FrameWork::ReportFatalError("[fNotesEditor_Form_Load]"); }
}

void fNotesEditor::Form_Resize() {
    // The grid keeps the margins it was given around it.
    if (!VSFlexGrid1) return;
    const QRect inner = contentsRect();
    // On the first resize, the margins are measured from where the grid was placed; later resizes
    // reuse them. For example, an inner width of 600 with a grid 580 wide gives widthLess_ 20, so
    // at width 800 the grid becomes 780 wide.
    if (!haveMargins_) {
        haveMargins_ = true;
        left_ = VSFlexGrid1->x();
        top_ = VSFlexGrid1->y();
        widthLess_ = inner.width() - VSFlexGrid1->width();
        bottom_ = inner.height() - VSFlexGrid1->y() - VSFlexGrid1->height();
    }
    // std::max keeps the size at zero instead of negative when the window is smaller than its
    // margins.
    VSFlexGrid1->setGeometry(left_, top_, std::max(0, inner.width() - widthLess_),
                             std::max(0, inner.height() - top_ - bottom_));
    forms::EventArgs args;
    forward(*this, "Form_Resize", args);
}

void fNotesEditor::Form_Activate() {
    forms::EventArgs args;
    forward(*this, "Form_Activate", args);
}

void fNotesEditor::Form_QueryUnload(bool& cancel, int unloadMode) {
    forms::EventArgs args;
    args.unloadMode = unloadMode;
    forward(*this, "Form_QueryUnload", args);
    // The controller keeps the window open by setting args.cancel.
    cancel = args.cancel;
}

void fNotesEditor::editCurrentCell() {
    controls::Grid& g = *VSFlexGrid1;
    // No edit opens while the window is hidden, while the grid is not editable, or while an edit
    // is already open.
    if (!isVisible() || g.Editable() == controls::geNone || g.IsEditing()) return;
    // Only a data row and a visible column that exists qualify; an empty grid fails the row test.
    if (g.Row() < g.FixedRows() || g.Row() >= g.Rows() || g.Col() < 0 || g.ColHidden(g.Col())) return;
    g.EditCell();
    // Every visible line editor the grid holds gets the caret at position 0 with nothing selected,
    // so typing does not replace the note.
    for (auto* line : g.findChildren<QLineEdit*>()) {
        if (!line->isVisible()) continue;
        line->deselect();
        line->setCursorPosition(0);
    }
    g.update();
}

void fNotesEditor::gridRightClick() {
    // Add and Delete are shown or hidden together, following the add right.
    mnuEditAdd->setVisible(addRight_);
    mnuEditDelete->setVisible(addRight_);
    programs_detail::PopupWhenOffering(mnuEdit, [this] { VSFlexGrid1->PopupMenu(mnuEdit); });
}

void fNotesEditor::windowRightClick() {
    // Without the add right, a right-click beside the grid shows no menu at all.
    if (!addRight_) return;
    mnuEditAdd->setVisible(true);
    mnuEditDelete->setVisible(false);
    PopupMenu(mnuEdit);
}

void fNotesEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) windowRightClick();
    // The base handler still runs after the menu has closed.
    Form::mousePressEvent(event);
}
