#pragma once
// "Retirement": the ranges of years in which a top-level retailer is retired, and so left out
// of the incentive report. Insert adds an empty range; typed years (whole years from 1900 to
// 9999, the end not before the start, no two ranges of the retailer overlapping) and Delete
// go to the database at once. A row another user changed or deleted since the list read it is
// not written: a typed year is refused where it was typed, a Delete is said as another user's
// change and the list shows the rows as stored.
#include <cstdint>

#include "ui/RetirementWindow.h"

class fRetailRetirement : public ui::RetirementWindow {
    Q_OBJECT
public:
    fRetailRetirement();

    // Setting it fills the list.
    int32_t RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(int32_t id);

protected:
    ui::ListRights rightsFor(const clsPermission& user) const override;
    void insertRow() override;
    void deleteRow() override;
    void refill() override { PopulateGrid(); }
    void validateEdit(long row, long col, bool& cancel) override;

private:
    void PopulateGrid();

    int32_t retailerRegionID_ = 0;
};
