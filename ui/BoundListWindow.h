#pragma once
// A window of one list bound to stored rows, with the buttons Insert, Delete and Done (the
// retailer's retirement years and projected volumes). Edits go to the database as they are
// made: a typed value passes the window's checks first (refused ones through ui::RefuseEdit),
// and a write the database refuses is reported the same way (ui/GridEntry.h): the cell keeps
// what the user typed, and Escape gives it its stored value back. Loaded for one use and shown
// modally; the caller unloads it after Done.
//
// What the user may do comes from the window's rightsFor() when it loads: without the right
// to change, Insert and Delete are disabled, the list takes no typing, and the handlers do
// nothing when reached all the same.
#include <string>

#include "platform/forms/Form.h"

class QPushButton;
class clsPermission;
namespace controls { class Grid; }

namespace ui {

// What a user may do in a bound list window.
struct ListRights {
    bool change = false;   // insert, delete and typed edits
};

class BoundListWindow : public forms::Form {
public:
    QPushButton* cmdInsert;
    QPushButton* cmdDelete;
    QPushButton* OKButton;

    void cmdInsert_Click();
    void cmdDelete_Click();
    // Everything is stored already: Done only hides the window.
    void OKButton_Click() { Hide(); }

protected:
    // `name` names the window and starts its handlers' tags; the list is named `listName`.
    BoundListWindow(const char* name, const char* caption, const char* listName);

    virtual ListRights rightsFor(const clsPermission& user) const = 0;
    // What Insert and Delete do, for a user who may change the rows.
    virtual void insertRow() = 0;
    virtual void deleteRow() = 0;
    // After every binding of the list.
    virtual void afterDataRefresh() = 0;
    // Before a typed value is written; without a check of the window's own, the database
    // decides.
    virtual void validateEdit(long, long, bool&) {}

    void Form_Load() override;
    // The list's current row when it is a data row, else -1.
    long currentDataRow() const;
    // Removes the row through the binding, so that its stored row goes too. A delete refused
    // because another user changed or deleted the row since the list read it is said as such
    // ("Changed by Another User"), and the list is read again (refill), showing what is stored.
    void removeRow(long row);
    // Reads the list again; a window whose list can be refused a delete gives it.
    virtual void refill() {}
    // "[<window>_<procedure>]".
    std::string tag(const std::string& procedure) const;

    controls::Grid* const list_;

private:
    std::string name_;
    ListRights rights_;
};

}  // namespace ui
