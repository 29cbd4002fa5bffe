#pragma once
// What the builder rebate workbook reads of the calculator: its reportable lines one at a time,
// its dates, and the chains of adjustments and mill payments the save built. The calculator
// window implements both; tests hand the generator stubs.
#include <cstdint>
#include <memory>
#include <string>

class clsBuilderMillAllocPayment;
class clsBuilderRegionPaymentAdjust;

// One reportable line, its amounts as texts (the activity plain, the rate and the rebate in the
// "currency" format).
struct BuilderRebateLine {
    std::string sType;
    std::string sDesc;
    std::string sAmount;
    std::string sRate;
    std::string sRebateAmount;
    std::string sRegion;
};

class IBuilderRebate {
public:
    virtual ~IBuilderRebate() = default;
    // The next reportable line; false when none is left (the line is then left as it was).
    virtual bool GetRebateInformation(BuilderRebateLine& line) = 0;
    // 0 the period's first day, 1 its last, -1 the calculation date, as "mm/dd/yyyy".
    virtual std::string GetDate(int32_t index) = 0;
    // The first adjustment of the saved chain, nullptr when there is none.
    virtual std::shared_ptr<clsBuilderRegionPaymentAdjust> GetPaymentAdjustmentList() = 0;
};

class IBuilderRebateMillAlloc {
public:
    virtual ~IBuilderRebateMillAlloc() = default;
    // The first mill payment of the saved chain, nullptr when there is none.
    virtual std::shared_ptr<clsBuilderMillAllocPayment> GetMillAllocList() = 0;
};
