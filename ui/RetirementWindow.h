#pragma once
// "Retirement", as the builder and retailer editors open it: the ranges of years in which a
// top-level region is retired, and so left out of the incentive report, in a list bound to its
// stored rows (start year, end year, then the hidden row and region IDs) with Insert, Delete
// and Done. The kind of region reads and adds its rows, says who may change them, and checks
// typed years as it must.
#include <functional>
#include <memory>
#include <string>

#include "ui/BoundListWindow.h"

class QLabel;
namespace ado { class Recordset; }

namespace ui {

class RetirementWindow : public BoundListWindow {
    Q_OBJECT
public:
    controls::Grid* const grdRetire;
    QLabel* Label1;   // the note below the list

protected:
    // `regionWord` names the kind in the note ("Builder"); `noteName` is the note's object name.
    RetirementWindow(const char* name, const std::string& regionWord, const char* noteName);

    // The region's rows, stored ones first as `read` returns them, bound to the list.
    void fill(const std::function<std::shared_ptr<ado::Recordset>()>& read);
    void afterDataRefresh() override;

    static constexpr long kStartYear = 1, kEndYear = 2;

private:
    std::shared_ptr<ado::Recordset> rows_;
};

}  // namespace ui
