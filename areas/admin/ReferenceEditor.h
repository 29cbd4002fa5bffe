#pragma once
// What the mills and products editors share: a grid bound to the table's rows, so a changed
// cell is written at once (a row another user changed meanwhile is refused by the grid, which
// says so and keeps the typed value); a name box with Insert to add a row by name; Delete of the
// current row (products only: mill rows are kept by the allocations and payments, so the mills
// editor has no Delete). Once per run and modeless. What a user may change comes from ReferenceRightsFor
// when the window loads; without the right the grid takes no typing, Insert and Delete are
// disabled, and their handlers do nothing when reached all the same.
#include <cstdint>
#include <memory>
#include <string>

#include "areas/admin/SystemSettings.h"
#include "platform/forms/Form.h"

class QPushButton;
namespace ado { class Recordset; }
namespace controls { class Grid; class TextBox; }

namespace admin {

class ReferenceEditor : public forms::Form {
public:
    QPushButton* cmdInsert;
    QPushButton* cmdDelete = nullptr;   // none in an editor without Delete

    void cmdInsert_Click();
    void cmdDelete_Click();
    // Reads the rows again and binds them to the grid.
    void PopulateGrid();
    // True when the name box holds any text, blanks included.
    bool ValidateForm();

    const ReferenceRights& rights() const { return rights_; }

protected:
    struct Names {
        const char* window;         // the window's name, which starts its handlers' tags
        const char* caption;
        const char* grid;           // grdMills
        const char* nameBox;        // txtMill
        const char* keyHeading;     // the key column's heading, hidden
        const char* deleteRefused;  // said under "Delete Failed"; nullptr: no Delete
    };
    explicit ReferenceEditor(const Names& names);
    ~ReferenceEditor() override;

    // The table's rows, updatable.
    virtual std::shared_ptr<ado::Recordset> readRows() = 0;
    // Stores a new row named as typed.
    virtual void insertNamed(const std::string& typed) = 0;
    // Deletes the stored row; raises when the database refuses.
    virtual void deleteStored(int32_t) {}
    // After each binding of the grid.
    virtual void afterPopulate() {}

    void Form_Load() override;
    // Hides the column headed with the key's name, wherever the table puts it.
    void hideKeyColumn();
    // "[<window>_<procedure>]".
    std::string tag(const std::string& procedure) const;

    controls::Grid* const grid_;
    controls::TextBox* const nameBox_;

private:
    Names names_;
    ReferenceRights rights_;
    std::shared_ptr<ado::Recordset> rows_;
};

}  // namespace admin
