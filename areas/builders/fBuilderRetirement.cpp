/*
 * Shows the retirement ranges of one builder through RetirementWindow; setting the builder ID
 * rereads them with fill. Insert creates an empty range in the database and rereads the list;
 * Delete asks and then removes the current row through the binding. Rights follow the shared
 * builder list rule.
 */
#include "areas/builders/fBuilderRetirement.h"

#include "areas/builders/BuilderRules.h"
#include "data/clsDB.h"
#include "platform/controls/grid/Grid.h"
#include "ui/GridGeneric.h"

fBuilderRetirement::fBuilderRetirement() : RetirementWindow("fBuilderRetirement", "Builder", "Label1(1)") {
    setShowInTaskbar(false);
}

void fBuilderRetirement::setBuilderRegionID(int32_t id) {
    builderRegionID_ = id;
    PopulateGrid();
}

void fBuilderRetirement::PopulateGrid() {
    try {
        // The loader reads builderRegionID_ when it runs, so it uses the ID current at that
        // moment.
        fill([this] { return gDB().GetBuilderRetirement(builderRegionID_); });
    } catch (...) { basic::Reraise("[fBuilderRetirement_PopulateGrid]"); }
}

ui::ListRights fBuilderRetirement::rightsFor(const clsPermission& user) const {
    return builders::BuilderListRightsFor(user);
}

void fBuilderRetirement::insertRow() {
    // An empty range; the user types its years into the list.
    gDB().CreateBuilderRetirement(builderRegionID_);
    PopulateGrid();
}

void fBuilderRetirement::deleteRow() {
    const long row = currentDataRow();
    if (row < 0) return;
    // Through the binding the row leaves the table too.
    if (GridGeneric::GridConfirmDelete(*grdRetire, "")) removeRow(row);
}
