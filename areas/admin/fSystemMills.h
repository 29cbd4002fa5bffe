#pragma once
// Edit Mills: every column of the mills in use (and of those kept in the lists), headed by
// the column names, the key hidden; a mill is added by name. No mill is deleted here: mill
// rows are kept by the allocations and payments.
#include "areas/admin/ReferenceEditor.h"

class fSystemMills : public admin::ReferenceEditor {
    Q_OBJECT
public:
    fSystemMills();

    controls::Grid* const grdMills;
    controls::TextBox* const txtMill;

protected:
    std::shared_ptr<ado::Recordset> readRows() override;
    void insertNamed(const std::string& typed) override;

private:
    void grdMills_AfterDataRefresh();
};
