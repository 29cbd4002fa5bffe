#pragma once
// What the retirement and projected volume windows share: a list bound to the stored rows of
// one retailer region, with the buttons Insert, Delete and Done. Edits go to the database as
// they are made: a typed value passes the window's checks first (refused ones through
// customers_detail::RefuseEdit), and a write the database refuses is reported and undone in
// the list. Loaded for one use and shown modally; the caller unloads it after Done.
#include <string>

#include "platform/forms/Form.h"

class QPushButton;
namespace controls { class Grid; }

namespace customers_detail {

class BoundListWindow : public forms::Form {
public:
    QPushButton* cmdInsert;
    QPushButton* cmdDelete;
    QPushButton* OKButton;

    virtual void cmdInsert_Click() = 0;
    virtual void cmdDelete_Click() = 0;
    // Everything is stored already: Done only hides the window.
    void OKButton_Click() { Hide(); }

protected:
    // `name` names the window and starts its handlers' tags; the list is named `listName`.
    BoundListWindow(const char* name, const char* caption, const char* listName);

    // After every binding of the list.
    virtual void afterDataRefresh() = 0;
    // Before a typed value is written.
    virtual void validateEdit(long row, long col, bool& cancel) = 0;

    void Form_Load() override;
    // The list's current row when it is a data row, else -1.
    long currentDataRow() const;
    // "[<window>_<procedure>]".
    std::string tag(const std::string& procedure) const;

    controls::Grid* const list_;

private:
    std::string name_;
};

}  // namespace customers_detail
