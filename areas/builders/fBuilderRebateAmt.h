#pragma once
// "Builder Rebate Amounts": one builder's base amounts (type and amount; program assignments
// left out). Only the amount is typed into the list; "Insert" adds one through the New Base
// Amount dialog, "Delete" removes the current row, "Done" closes. Every change goes to the
// database at once; a change another user made to the row first is refused with the row kept.
#include <cstdint>
#include <memory>

#include "ui/BoundListWindow.h"

namespace ado { class Recordset; }

class fBuilderRebateAmt : public ui::BoundListWindow {
    Q_OBJECT
public:
    fBuilderRebateAmt();

    // Setting it fills the list.
    int32_t BuilderRegionID() const { return builderRegionID_; }
    void setBuilderRegionID(int32_t id);

    controls::Grid* const grdBaseAmt;

protected:
    ui::ListRights rightsFor(const clsPermission& user) const override;
    void insertRow() override;
    void deleteRow() override;
    void refill() override { PopulateGrid(); }
    void afterDataRefresh() override;

private:
    void PopulateGrid();

    int32_t builderRegionID_ = 0;
    std::shared_ptr<ado::Recordset> rows_;
};
