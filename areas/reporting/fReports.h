#pragma once
// "Reporting": the user picks a report group (builder reports, retailer reports, the mill
// allocation accrual, the reduction export), a report of the group, its criteria (a period or
// a year, a customer, a distributor, a sales manager, an import batch, summary and sort
// options) and presses "Next >>". The window checks the criteria, runs the report and offers
// to open the file it saved. One instance per program run, shown modeless.
//
// Reports read their further criteria back through IReportCriteria. The window runs what is
// registered for its options (reports::RegisterReportRun, from app/Areas.cpp); an option with no
// run is shown disabled, with a tool tip saying so, so nothing pretends to run it.
#include <QGroupBox>
#include <string>

#include "platform/controls/Controls.h"
#include "platform/controls/CodeCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/forms/Form.h"
#include "reports/IReportCriteria.h"

class QLabel;
class QPushButton;

// The message of a run that failed: the error's number and description.
std::string ReportRunErrorText(int32_t number, const std::string& description);

// True while the Reports window is loaded.
extern bool gReportsFormOpen;

class fReports : public forms::Form, public IReportCriteria {
    Q_OBJECT
public:
    fReports();
    ~fReports() override;

    // ---- read back by the reports ----
    int32_t RegionID() const override;
    int32_t DistributorID() const override;
    int32_t ManagerID() const override;
    int32_t SortIndex() const override { return sortIndex_; }
    int Summary() const override { return chkSummary->Value(); }
    int ExecSummary() const override { return chkExecSummary->Value(); }
    int KPXOnly() const override { return chkKPXOnly->Value(); }
    bool SortOption(int index) const override;
    QWidget* OwnerWindow() override { return this; }
    basic::Date PeriodStart() const override;
    basic::Date PeriodEnd() const override;
    basic::Date ReportYear() const override;
    basic::Variant BatchID() const override;
    basic::Variant TamberBatchID() const override;
    std::string TemplateFolder() const override;
    void setSortIndex(int32_t index) override { sortIndex_ = index; }
    void setSummary(int value) override { chkSummary->setValue(value); }
    void setKPXOnly(int value) override { chkKPXOnly->setValue(value); }
    // Kept for the save dialog, which calls it while the window is open; it does nothing.
    void BenchmarkStatus(int32_t state);

    // Shows the options that have a registered run enabled, the others disabled; done when
    // the window loads.
    void showReportAvailability();

    // ---- events (public so a test can raise them as the user would) ----
    void Option2_Click(int index);
    void Option1_Click(int index);
    void chkSummary_Click();
    void chkExecSummary_Click();
    void ZEVCboDistro_Validate(bool& cancel);
    void ZEVCboDistro_Click();
    void cmdNext_Click();

    // The chosen report of the visible list, or -1.
    int SelectedReportIndex() const;
    // The chosen sort option when it is visible and enabled, or -1.
    int32_t SelectedSortIndex() const override;
    // "B" while the builder list shows, "R" while the retailer list shows.
    const std::string& RegionTypeCode() const { return mRegionTypeCode_; }

    QGroupBox* fraRpt;
    controls::ControlArray<controls::OptionButton> Option2;   // the report groups, 0 to 3
    QGroupBox* fraBuilderRpt;
    QGroupBox* fraRetailerRpt;
    controls::ControlArray<controls::OptionButton> Option1;   // the reports: 0, 1, 6, 7 and 18, 19, 21 … 25, 27, 28
    QGroupBox* fraDateRange;
    controls::ControlArray<QLabel> lblDateRange;
    controls::DTPicker* dtRangeStart;
    controls::DTPicker* dtRangeEnd;
    QGroupBox* fraYear;
    QLabel* lblSelectYear;
    controls::DTPicker* dtYear;
    QGroupBox* fraOptions;
    controls::CheckBox* chkSummary;
    controls::CheckBox* chkExecSummary;
    controls::CheckBox* chkKPXOnly;
    controls::ControlArray<controls::OptionButton> optSorts;
    controls::ControlArray<QLabel> Label1;   // 0 manager, 1 distributor, 2 KPX batch, 3 customer, 5 Tamber batch
    controls::ZEVComboBox* ZEVCboManager;
    controls::ZEVComboBox* ZEVCboDistro;
    controls::ZEVComboBox* ZEVCboRegion;
    controls::ZEVComboBox* ZEVCboBatch;
    controls::ZEVComboBox* ZEVCboBatchTamber;
    QPushButton* cmdNext;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Resize() override {}

private:
    void GroupSteps(int group);
    void ReportSteps(int index);
    void DisplayCriteria(int32_t criteria, int mode, bool visible);
    void DisplaySortOptions(bool hide, bool disable);
    void RefreshRegionCombo(bool ignoreDistributor, bool keepSelection);
    void SummarySteps();
    void ExecSummarySteps();
    std::string RunReport(int index);
    // The checks of the chosen report's criteria and its run; the saved file's path or "".
    std::string RunChosenReport();
    // The message of the first criterion missing for the report, "" when none is.
    std::string CriteriaProblem(int index) const;
    void fitTexts();
    bool chosen(int index) const;
    bool millGroup() const { return Option2[2]->isChecked(); }
    bool reductionGroup() const { return Option2[3]->isChecked(); }

    std::string mRegionTypeCode_;
    int32_t sortIndex_ = 0;
};
