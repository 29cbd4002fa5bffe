#pragma once
// What a report reads back from the Reports window that runs it: the chosen customer,
// distributor and sales manager, the sort code, the option boxes and sort options, the period,
// year and batch, the template folder, and the window that owns the report's dialogs. The window implements it; a report class is built and
// tested against it without the window.
#include <cstdint>
#include <string>

#include "platform/basic/Date.h"
#include "platform/basic/Variant.h"

class QWidget;

class IReportCriteria {
public:
    virtual ~IReportCriteria() = default;

    // The chosen entry's ID as a whole number; 0 when nothing is chosen or it cannot be read.
    virtual int32_t RegionID() const = 0;
    virtual int32_t DistributorID() const = 0;
    virtual int32_t ManagerID() const = 0;
    // 0 at the start of every run; the retail sales runs set -1, 0, 1 or 4.
    virtual int32_t SortIndex() const = 0;
    // The check boxes chkSummary ("Summary", "Payments" for the mill report), chkExecSummary
    // and chkKPXOnly: 1 ticked, 0 not, whether shown or not.
    virtual int Summary() const = 0;
    virtual int ExecSummary() const = 0;
    virtual int KPXOnly() const = 0;
    // Whether the sort option optSorts(index), 0 to 3, is chosen.
    virtual bool SortOption(int index) const = 0;
    // The owner of the report's dialogs.
    virtual QWidget* OwnerWindow() = 0;

    // The period pickers' dates (first and last day) and the year picker's date.
    virtual basic::Date PeriodStart() const = 0;
    virtual basic::Date PeriodEnd() const = 0;
    virtual basic::Date ReportYear() const = 0;
    // The chosen import batch of the KPX or Rovell list and of the Tamber list; Null when none.
    virtual basic::Variant BatchID() const = 0;
    virtual basic::Variant TamberBatchID() const = 0;
    // The settings' template folder, read at each run.
    virtual std::string TemplateFolder() const = 0;

    // What a run sets on the window before its report reads the criteria back (the retail
    // sales runs tick Summary or KPX Only and set the sort code); the window keeps them.
    virtual void setSortIndex(int32_t) {}
    // The index of the chosen sort option while it is shown and enabled; -1 otherwise.
    virtual int32_t SelectedSortIndex() const { return -1; }
    virtual void setSummary(int) {}
    virtual void setKPXOnly(int) {}
};
