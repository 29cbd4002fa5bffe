#pragma once
// The accrual plan editor's window, passive: it holds the controls and forwards each event by
// name, with the control's index, to its controller (cfrmAccrualEdit), which it holds until it
// unloads. Of its own it keeps the placement, the refusal of grid edits for a user who may not
// save, and the pop-up menu on the right mouse button.
//
// Events it raises: Form_Load, Form_Activate, Form_QueryUnload (args.cancel refuses the close),
// CommandButton_Click (index), ListBox_Click (index), TextBox_Validate (index, cancel),
// VSGrid_AfterEdit / VSGrid_CellChanged (index; values row, col), VSGrid_ComboCloseUp (index;
// values row, col), VSGrid_DataError (index; values number, description), Menu_Click (values
// the menu's name), Clone, TreeView_NodeClick (values the node's key).
#include <array>

#include "areas/accruals/AccrualRules.h"
#include "platform/controls/ImageList.h"
#include "platform/forms/Form.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
namespace controls {
class DTPicker;
class Grid;
class ListBox;
class TextBox;
class TreeView;
}  // namespace controls

class fAccrualEdit : public forms::Form {
    Q_OBJECT
public:
    fAccrualEdit();

    std::array<controls::TextBox*, 12> Text1{};
    std::array<QLabel*, 16> Label1{};
    std::array<QPushButton*, 7> cmdButton{};
    std::array<controls::ListBox*, 1> lstLists{};
    std::array<controls::Grid*, 2> VSFlexGrid1{};
    controls::DTPicker* dtDate = nullptr;
    // The customer tree, hidden until a caller picks the customer there instead of naming one.
    controls::TreeView* tvCustomers = nullptr;
    controls::ImageList imlToolbarIcons;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditFiller = nullptr;
    QAction* mnuEditCopy = nullptr;

    // The grid that last had the focus (the pop-up "Delete" acts on it), or nullptr.
    controls::Grid* focusedGrid() const { return focusedGrid_; }
    void setFocusedGrid(controls::Grid* grid) { focusedGrid_ = grid; }
    // Opens the pop-up menu for the grid (or the background with nullptr), as the right mouse
    // button does: "Delete" on a grid, "Copy Accrual" on the background; nothing for a user
    // without the pop-up menu.
    void OpenPopup(controls::Grid* grid);
    const accruals::AccrualEditRights& Rights() const { return rights_; }
    // Shows the customer tree in place of the customer's name: the window grows on its left
    // by the tree's width. Once only.
    void ShowCustomerTree();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void raise(const char* tag, const std::string& name, forms::EventArgs& args);
    void wireEvents();
    // Locks the header boxes (not the four always read-only) and the grids for `editable`.
    void SetEditable(bool editable);

    accruals::AccrualEditRights rights_;
    controls::Grid* focusedGrid_ = nullptr;
    bool customerTree_ = false;
};
