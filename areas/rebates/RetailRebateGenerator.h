#pragma once
// The generator of a retail rebate run: the payment with its posted rates, the rebate workbook
// from the template "RetailRebate.xlt" and one mill allocation payment per mill.
//
// The workbook ("Master" and one sheet per month of the period; S the last tree row, P the
// last product column, L the last column of the Master's layout, k the other rebates):
//   rows 1, 4, 5..S, columns A..E    the store-by-product layout of DistroRetailExcel
//   P+1 "Total", then one column per comparison option, then (Master, with a payment) the
//   columns of the payment's report: the base rate's, then one per other rebate
//   S+1 "Product Totals"; Master product cells add up the month sheets
//   S+3 "Total Purchases:", S+4.. one rebate line per report column (the base rate's, then
//   one per other rebate), then "TOTAL REBATE:"
//   (named TotalRebateAmount), three rows on "Mill Allocation" with the mills' names and
//   "Computed Allocation:" (named TotalMillAllocRebateAmount) with each mill's share.
// The confirm steps insert their adjustment rows above the two totals through AdjustTotals.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "areas/rebates/clsRetailRebateGenerator.h"
#include "reports/clsExcelWorksheetFormat.h"
#include "reports/clsGeneratorState.h"

class clsTextMatrix;
namespace workbook {
class Application;
class Workbook;
class Worksheet;
}

namespace rebates {

class RetailRebateGenerator : public clsRetailRebateGenerator {
public:
    RetailRebateGenerator();
    ~RetailRebateGenerator() override;

    bool HasErrors() const override;
    std::vector<std::string> ErrorMessages() const override;
    int16_t ErrorCount() const override;
    std::string StartDate() const override { return state_.StartDate(); }
    void setStartDate(const std::string& text) override { state_.setStartDate(text); }
    std::string EndDate() const override { return state_.EndDate(); }
    void setEndDate(const std::string& text) override { state_.setEndDate(text); }
    void setRetailerRegion(std::shared_ptr<clsRetailerRegion> region) override { region_ = std::move(region); }
    std::shared_ptr<RecordList<clsRetailMillAlloc>> RetailMillAlloc() const override { return mills_; }
    void setRetailMillAlloc(std::shared_ptr<RecordList<clsRetailMillAlloc>> mills) override { mills_ = std::move(mills); }
    void setRetailerRebateInfo(std::shared_ptr<clsRetailerRegionRebateInfo> info) override { info_ = std::move(info); }
    void setRetailerRebateOther(std::shared_ptr<RecordList<clsRetailerOtherRebateInfo>> others) override {
        others_ = std::move(others);
    }
    void setVisualOptions(std::vector<std::shared_ptr<IRetailRebateOption>> options) override {
        options_ = std::move(options);
        optionsSet_ = true;
    }
    std::shared_ptr<clsRetailerRegionPayment> RetailerRegionPayment() const override { return payment_; }
    std::shared_ptr<RecordList<clsRetailMillAllocPayment>> MillAllocPayments() const override { return millPayments_; }
    bool MillAllocManualOverride() const override;

    void CreateSpreadsheet(const std::string& templateFolder, forms::Form* owner, bool reportOnly,
                           basic::Currency rebateAmount) override;
    void SaveTotalRebateAmount(basic::Currency rebateAmount, const std::string& note) override;
    void AdjustTotals(const std::shared_ptr<RecordList<clsRetailerRegionPaymentAdjust>>& paymentAdjustments,
                      const std::shared_ptr<RecordList<clsRetailMillAllocAdjust>>& millAdjustments) override;
    std::string SaveWorkbook() override;
    void ShutDown() override;
    void AddErrorMsg(const std::string& message) override;
    bool HasWorkbook() const override { return master_ != nullptr; }

    // The open workbook (nothing before creation and after ShutDown), for the callers that
    // read it back and for the tests.
    std::shared_ptr<workbook::Workbook> ResultWorkBook() const { return state_.ResultWorkBook(); }
    int32_t PaymentID() const { return paymentID_; }
    // Seconds the last creation spent in each of its stages, for the benchmark.
    struct StageTimes {
        double layout = 0;        // the Master's layout and the month sheets copied from it
        double monthSales = 0;    // one sales query per tree row and month
        double formulas = 0;      // the Master's cross-sheet sums and the rebate lines
        double report = 0;        // the payment's report columns (its work table made, read, dropped)
        double allocation = 0;    // the mill shares computed (the formulas evaluated) and stored
    };
    const StageTimes& Stages() const { return stages_; }

private:
    // The layout (RetailRebateWorkbook.cpp).
    void InitMasterSheet();
    void CreateMonthSheets();
    void CreateVisualOptions();
    void FillMonthSheets();
    void FillMonthSales(workbook::Worksheet& sheet);
    void FillAdditionslRebateColumns(int32_t regionID);
    void PrintTotalPurchases();
    void PrintRebateTotals();
    void PrintMillAllocation();
    void PrintMillAllocationSimple();
    void PrintRebateTotalAdjustments(const RecordList<clsRetailerRegionPaymentAdjust>& adjustments);
    void PrintMillAllocAdjustments(const RecordList<clsRetailMillAllocAdjust>& adjustments);
    void AddMillAlocAdjustment(const clsRetailMillAllocAdjust& adjustment, int32_t& insertRow);
    void PrintMillAllocationTotals(int32_t firstRow, int32_t lastRow);
    void InsertRow(int32_t row);
    int32_t GetColumnForMillID(int32_t millID) const;
    int32_t lastMasterColumn() const { return lastMasterColumn_; }

    void SaveMillAllocAmount(int32_t millID, basic::Currency amount);
    workbook::Worksheet& master() const;

    clsGeneratorState state_;
    clsExcelWorksheetFormat format_;
    std::shared_ptr<clsRetailerRegion> region_;
    std::shared_ptr<RecordList<clsRetailMillAlloc>> mills_;
    std::shared_ptr<clsRetailerRegionRebateInfo> info_;
    std::shared_ptr<RecordList<clsRetailerOtherRebateInfo>> others_;
    std::vector<std::shared_ptr<IRetailRebateOption>> options_;
    bool optionsSet_ = false;
    std::shared_ptr<clsRetailerRegionPayment> payment_;
    std::shared_ptr<RecordList<clsRetailMillAllocPayment>> millPayments_;
    int32_t paymentID_ = 0;
    StageTimes stages_;

    std::unique_ptr<workbook::Application> excel_;
    std::shared_ptr<workbook::Worksheet> master_;
    forms::Form* owner_ = nullptr;

    // Anchors the adjustments rely on.
    int32_t lastMasterColumn_ = 0;          // L
    int32_t firstRebateLineRow_ = 0;
    int32_t computedAllocationRow_ = 0;
    int32_t lastMillColumn_ = 0;
    std::map<int32_t, int32_t> millOfColumn_;   // mill column (6, 7, …) → mill ID
    // The rows of mill adjustments by note, letter case ignored.
    std::map<std::string, std::shared_ptr<clsTextMatrix>> adjustmentRows_;
};

}  // namespace rebates
