#pragma once
// "Builder Rebate Calculator": a builder's rebate for one period. One line per rebate base type
// of the builder and of each active child builder the user adds from the list; the user types
// each line's activity, "Calculate" adds the tiered amounts of the builder's programs due at the
// period's end, and each builder's adjustment and mill allocation grids below take amounts until
// both differences are zero. "Next >>" calculates once more, checks, saves the payment with its
// actuals, transactions, adjustments and mill payments in one unit of work, and writes the
// workbook. Leaving any other way removes the payment header the calculations inserted.
//
// Opened modally by the builder editor's Tools > "Calculate Rebate" (app/Areas.cpp); shown once,
// then unloaded.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "areas/buildercalc/BuilderCalcRules.h"
#include "areas/buildercalc/IBuilderRebate.h"
#include "data/clsRebateProgram.h"
#include "platform/basic/Currency.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class clsBuilderMillAllocPayment;
class clsBuilderRegion;
class clsBuilderRegionPaymentAdjust;
namespace controls { class DTPicker; class Grid; class YORComboBox; }

class fBuilderRebateCalc : public forms::Form, public IBuilderRebate, public IBuilderRebateMillAlloc {
    Q_OBJECT
public:
    fBuilderRebateCalc();
    ~fBuilderRebateCalc() override;

    // Hands a builder to the window: the first one becomes the main builder, a child added later
    // keeps it as main. Its lines are added once.
    void setBuilderRegion(const std::shared_ptr<clsBuilderRegion>& builder);
    int32_t Button_State() const { return 0; }

    // ---- controls ----
    controls::ControlArray<QLabel> lblPeriodDate;
    controls::ControlArray<controls::DTPicker> dtPeriodDates;
    controls::YORComboBox* cboBuilderName;
    controls::ControlArray<QLabel> lblBuilderRebate;
    controls::MultiLineTextBox* txtBuilderNote;
    controls::Grid* grdRebate;
    controls::ControlArray<controls::TextBox> txtCalcRebate;
    controls::TextBox* txtTotalAllocation;
    controls::ControlArray<controls::TextBox> txtDifference;
    controls::TextBox* txtTotalRebate;
    controls::DTPicker* dtRebate;
    QPushButton* cmdBaseAmtEdit;
    QPushButton* cmdCalcRebate;
    QPushButton* cmdCancel;
    QPushButton* cmdDone;
    // One pair per builder, in the order the builders were added; only the current one shows.
    std::vector<controls::Grid*> grdMillAlloc;
    std::vector<controls::Grid*> grdAdjustments;

    // ---- state ----
    const buildercalc::CalcRights& Rights() const { return rights_; }
    int32_t MainBuilderID() const { return mMainBuilderID; }
    int32_t PaymentID() const { return mPaymentID; }
    bool PaymentSaved() const { return mPaymentSaved; }
    // The header the window's calculations inserted (0 while none).
    int32_t CalculationHeaderID() const { return calcHeaderID_; }
    basic::Currency TotalRebate() const { return mTotalRebate; }
    basic::Currency CalcRebateTotal() const { return mCalcRebateTotal; }
    // The file the last "Next >>" wrote ("" when none).
    const std::string& WorkbookPath() const { return workbookPath_; }

    // ---- what the window's parts use ----
    std::string GetRegionName(int32_t regionID) const;
    bool RegionInGrid(int32_t regionID) const;
    void ShowRegionGrids(int32_t regionID);
    static int FindGridIndex(const std::vector<controls::Grid*>& grids, int32_t regionID);
    static int FindVisibleGrid(const std::vector<controls::Grid*>& grids);
    bool IsPlainRow(long row) const;
    bool IsRebateRow(long row) const { return !IsPlainRow(row); }
    void RefreshPage();
    static void SetDifferenceColor(controls::TextBox& box);

    // ---- computation ----
    void cmdCalcRebate_Click();
    void ComputeDollarsPerActivity(long row);
    void ComputeCalculatedRebate();
    void ComputeTotals();

    // ---- saving ----
    void cmdDone_Click();
    void cmdCancel_Click();
    bool ValidateForm(std::string& message);
    bool AnyRebateSelected() const;

    // ---- the workbook's reads ----
    bool GetRebateInformation(BuilderRebateLine& line) override;
    std::string GetDate(int32_t index) override;
    std::shared_ptr<clsBuilderRegionPaymentAdjust> GetPaymentAdjustmentList() override;
    std::shared_ptr<clsBuilderMillAllocPayment> GetMillAllocList() override;

    // The builder list's leaving: adds the chosen builders.
    void cboBuilderName_Validate();
    // Leaving a period date picker.
    void dtPeriodDates_Validate();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void LoadBuilderNames();
    void PopulateValues();
    void PopulateActivity();
    void ShadeTerminatedLines();
    void AddRegionGrids(int32_t regionID);
    controls::Grid* makeMillGrid();
    controls::Grid* makeAdjustmentGrid();
    basic::Date periodEnd() const;
    void calculate();
    // The grid events.
    void grdRebate_BeforeEdit(long row, long col, bool& cancel);
    void grdRebate_CellChanged(long row, long col);
    void bottomGrid_AfterEdit(controls::Grid& grid, long row, long typeColumn);
    void grdMillAlloc_ValidateEdit(controls::Grid& grid, long row, long col, bool& cancel);
    void grdMillAlloc_CellChanged(controls::Grid& grid, long row, long col);
    basic::Currency SumGridColumn(controls::Grid& grid, long col, basic::Currency& total, int32_t regionID,
                                  const std::string& tag) const;
    // Writes the payment and everything under it in one unit of work; the payment's ID, or 0
    // when the header insert gave none (then nothing stays).
    int32_t SaveAll();
    void GenerateReport();
    void dropCalculationHeader();
    void selectOnly(int index);

    buildercalc::CalcRights rights_;
    std::shared_ptr<clsBuilderRegion> mBuilderRegion;
    std::vector<std::shared_ptr<clsBuilderRegion>> mRegions;
    int32_t mMainBuilderID = 0;
    std::vector<clsRebateProgram::RebateRow> mRebateData;
    int32_t mPaymentID = 0;
    bool mPaymentSaved = false;
    int32_t calcHeaderID_ = 0;
    basic::Date calcHeaderEnd_;   // the period end that header was made for
    std::shared_ptr<clsBuilderRegionPaymentAdjust> mPaymentAdjust;
    std::shared_ptr<clsBuilderMillAllocPayment> mMillAllocPayment;
    long mReportRow = 0;
    basic::Currency mCalcRebateTotal, mCalcRebateRegion, mAdjustRegion, mAllocRegion, mMillAllocRegion, mAdjustTotal,
        mMillAllocTotal, mTotalRebate;
    bool filling_ = false;
    std::array<int, 2> noteMax_{};   // the payment's note, an adjustment's note: their columns' sizes
    int chosenBuilder_ = 0;
    std::string workbookPath_;
};
