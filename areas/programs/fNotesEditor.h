#pragma once
// "Rebate Notes Edit": the notes of one rebate program for one region, in a grid of one visible
// column, each row as tall as its wrapped text. A passive window: its controller
// (cfrmRebateNotesEdit) binds the grid, stamps the edits and carries out Add and Delete; the
// window forwards its events to it by name ("Form_Load", "VSGrid_ValidateEdit", "mnuEditAdd" …).
// What it does itself: the grid's editability and the add right, starting an edit in each cell
// that becomes current, keeping the grid's margins when it is resized, and the right-click menus.
#include "platform/forms/Form.h"

class QAction;
class QMenu;
namespace controls { class Grid; }

class fNotesEditor : public forms::Form {
    Q_OBJECT
public:
    fNotesEditor();

    controls::Grid* VSFlexGrid1 = nullptr;
    QMenu* mnuEdit;
    QAction* mnuEditAdd;
    QAction* mnuEditDelete;

    // The user may add and delete notes (set at load).
    bool AddRight() const { return addRight_; }
    // The edit menu as a right-click shows it: over the grid Add and Delete for users with the
    // add right (nothing for others); beside the grid Add alone, and only for them. Each pops it
    // up at the pointer when it offers something.
    void gridRightClick();
    void windowRightClick();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Edits the current cell at once, the caret at the start and nothing selected.
    void editCurrentCell();

    bool addRight_ = false;
    bool haveMargins_ = false;
    int left_ = 0, top_ = 0, widthLess_ = 0, bottom_ = 0;
};
