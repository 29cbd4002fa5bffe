#pragma once
// "Retirement": the ranges of years in which a top-level builder is retired, and so left out of
// the incentive report. Insert adds an empty range; typed years and Delete go to the database
// at once, which decides what it takes.
#include <cstdint>

#include "ui/RetirementWindow.h"

class fBuilderRetirement : public ui::RetirementWindow {
    Q_OBJECT
public:
    fBuilderRetirement();

    // Setting it fills the list.
    int32_t BuilderRegionID() const { return builderRegionID_; }
    void setBuilderRegionID(int32_t id);

protected:
    ui::ListRights rightsFor(const clsPermission& user) const override;
    void insertRow() override;
    void deleteRow() override;
    void refill() override { PopulateGrid(); }

private:
    void PopulateGrid();

    int32_t builderRegionID_ = 0;
};
