#pragma once
// "Retirement": the ranges of years in which a top-level builder is retired, and so left out of
// the incentive report. Insert adds an empty range; typed years and Delete go to the database
// at once, which decides what it takes.
#include <cstdint>
#include <memory>

#include "ui/BoundListWindow.h"

class QLabel;
namespace ado { class Recordset; }

class fBuilderRetirement : public ui::BoundListWindow {
    Q_OBJECT
public:
    fBuilderRetirement();

    // Setting it fills the list.
    int32_t BuilderRegionID() const { return builderRegionID_; }
    void setBuilderRegionID(int32_t id);

    controls::Grid* const grdRetire;
    QLabel* Label1;

protected:
    ui::ListRights rightsFor(const clsPermission& user) const override;
    void insertRow() override;
    void deleteRow() override;
    void afterDataRefresh() override;

private:
    void PopulateGrid();

    int32_t builderRegionID_ = 0;
    std::shared_ptr<ado::Recordset> rows_;
};
