#pragma once
// The retail rebate generator: one object per run carries the rebate of one retailer region
// for one period from the final step ("Create!") to the confirm steps. It saves the retailer
// region payment and posts the edited rates to it, fills the rebate workbook, stores one mill
// allocation payment per mill, adds the adjustments, saves the workbook and shuts down.
//
// The wizard's steps work through these members only; the generation half of the wizard
// implements them and hands new generators out through rebates::Later().newGenerator.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/RecordList.h"
#include "platform/basic/Currency.h"

class IRetailRebateOption;
class clsRetailMillAlloc;
class clsRetailMillAllocAdjust;
class clsRetailMillAllocPayment;
class clsRetailerOtherRebateInfo;
class clsRetailerRegion;
class clsRetailerRegionPayment;
class clsRetailerRegionPaymentAdjust;
class clsRetailerRegionRebateInfo;
namespace forms { class Form; }

class clsRetailRebateGenerator {
public:
    virtual ~clsRetailRebateGenerator() = default;

    // The messages collected while the workbook was built.
    virtual bool HasErrors() const = 0;
    virtual std::vector<std::string> ErrorMessages() const = 0;
    virtual int16_t ErrorCount() const = 0;

    // The period as "mm/dd/yyyy" texts.
    virtual std::string StartDate() const = 0;
    virtual void setStartDate(const std::string& text) = 0;
    virtual std::string EndDate() const = 0;
    virtual void setEndDate(const std::string& text) = 0;

    virtual void setRetailerRegion(std::shared_ptr<clsRetailerRegion> region) = 0;
    virtual std::shared_ptr<RecordList<clsRetailMillAlloc>> RetailMillAlloc() const = 0;
    virtual void setRetailMillAlloc(std::shared_ptr<RecordList<clsRetailMillAlloc>> allocations) = 0;
    virtual void setRetailerRebateInfo(std::shared_ptr<clsRetailerRegionRebateInfo> info) = 0;
    virtual void setRetailerRebateOther(std::shared_ptr<RecordList<clsRetailerOtherRebateInfo>> others) = 0;
    virtual void setVisualOptions(std::vector<std::shared_ptr<IRetailRebateOption>> options) = 0;

    // The payment SaveTotalRebateAmount stored (nothing before it), and the mill allocation
    // payments stored while the workbook was filled, in mill column order, keyed by their Key.
    virtual std::shared_ptr<clsRetailerRegionPayment> RetailerRegionPayment() const = 0;
    virtual std::shared_ptr<RecordList<clsRetailMillAllocPayment>> MillAllocPayments() const = 0;
    // True when the region's allocation is not advanced and no mill has a fraction other than 0.
    virtual bool MillAllocManualOverride() const = 0;

    // Builds the workbook from the template folder; collects its errors rather than raising.
    virtual void CreateSpreadsheet(const std::string& templateFolder, forms::Form* owner, bool reportOnly,
                                   basic::Currency rebateAmount) = 0;
    virtual void SaveTotalRebateAmount(basic::Currency rebateAmount, const std::string& note) = 0;
    // Adds the stored adjustments to the workbook (either may be null or empty).
    virtual void AdjustTotals(const std::shared_ptr<RecordList<clsRetailerRegionPaymentAdjust>>& paymentAdjustments,
                              const std::shared_ptr<RecordList<clsRetailMillAllocAdjust>>& millAdjustments) = 0;
    // Asks for a file name and saves the workbook; the name, "" when none was chosen.
    virtual std::string SaveWorkbook() = 0;
    // Closes the workbook unsaved.
    virtual void ShutDown() = 0;
    virtual void AddErrorMsg(const std::string& message) = 0;
    // Whether creation left a workbook to save (false when the template could not be opened).
    virtual bool HasWorkbook() const { return true; }
};
