#pragma once
// A retailer for the retail rebate wizard's windows: Harbor Lumber (100) with one division,
// North (101), and three stores: 102 Dockside (hub, MA), 103 Quayside (Tenlo, NH), 104 Pier
// (supporting, ME); sales in January and February 2024; the base rate 5%; two other rebates,
// "Co-op" 2% on hub stores and "Freight (East)" 1% on all stores; a program in force in 2024;
// mills Alder and Birch. Today is 15 February 2024, so step 1 opens on the first quarter.
#include <memory>
#include <string>
#include <vector>

#include "areas/rebates/clsRetailRebateGenerator.h"
#include "database/procedures/Procedures.h"
#include "support/AreaTest.h"

class clsRetailerRegion;

namespace rebatetest {

// A generator that records what the wizard hands it and answers from a stored payment.
class FakeGenerator : public clsRetailRebateGenerator {
public:
    bool HasErrors() const override { return !errors.empty(); }
    std::vector<std::string> ErrorMessages() const override { return errors; }
    int16_t ErrorCount() const override { return static_cast<int16_t>(errors.size()); }
    std::string StartDate() const override { return start; }
    void setStartDate(const std::string& text) override { start = text; }
    std::string EndDate() const override { return end; }
    void setEndDate(const std::string& text) override { end = text; }
    void setRetailerRegion(std::shared_ptr<clsRetailerRegion> r) override { region = std::move(r); }
    std::shared_ptr<RecordList<clsRetailMillAlloc>> RetailMillAlloc() const override { return mills; }
    void setRetailMillAlloc(std::shared_ptr<RecordList<clsRetailMillAlloc>> m) override { mills = std::move(m); }
    void setRetailerRebateInfo(std::shared_ptr<clsRetailerRegionRebateInfo> i) override { info = std::move(i); }
    void setRetailerRebateOther(std::shared_ptr<RecordList<clsRetailerOtherRebateInfo>> o) override { others = std::move(o); }
    void setVisualOptions(std::vector<std::shared_ptr<IRetailRebateOption>> o) override { options = std::move(o); }
    std::shared_ptr<clsRetailerRegionPayment> RetailerRegionPayment() const override { return payment; }
    std::shared_ptr<RecordList<clsRetailMillAllocPayment>> MillAllocPayments() const override { return millPayments; }
    bool MillAllocManualOverride() const override { return false; }
    void CreateSpreadsheet(const std::string&, forms::Form*, bool only, basic::Currency) override {
        created = true;
        reportOnly = only;
    }
    void SaveTotalRebateAmount(basic::Currency, const std::string&) override {}
    void AdjustTotals(const std::shared_ptr<RecordList<clsRetailerRegionPaymentAdjust>>& p,
                      const std::shared_ptr<RecordList<clsRetailMillAllocAdjust>>& m) override {
        adjustedPayments = p ? p->Count() : -1;
        adjustedMills = m ? m->Count() : -1;
    }
    std::string SaveWorkbook() override {
        ++saves;
        if (names.empty()) return "";
        std::string name = names.front();
        names.erase(names.begin());
        return name;
    }
    void ShutDown() override { shutDown = true; }
    void AddErrorMsg(const std::string& m) override { errors.push_back(m); }

    std::vector<std::string> errors, names{"", "rebate.xlsx"};
    std::string start, end;
    std::shared_ptr<clsRetailerRegion> region;
    std::shared_ptr<RecordList<clsRetailMillAlloc>> mills;
    std::shared_ptr<clsRetailerRegionRebateInfo> info;
    std::shared_ptr<RecordList<clsRetailerOtherRebateInfo>> others;
    std::vector<std::shared_ptr<IRetailRebateOption>> options;
    std::shared_ptr<clsRetailerRegionPayment> payment;
    std::shared_ptr<RecordList<clsRetailMillAllocPayment>> millPayments;
    bool created = false, reportOnly = false, shutDown = false;
    int saves = 0;
    long adjustedPayments = -2, adjustedMills = -2;
};

class WizardTest : public testsupport::AreaTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<clsRetailerRegion> harbor() const;
    int32_t typeID(const std::string& desc) const;
    // Step 1 loaded for Harbor Lumber (not shown), so that later steps read its period.
    void loadStep1() const;
    // Step 2's fill of the work table (by default the first two months of 2024): the captions
    // of the rate columns.
    static std::string fillWorkTable(int32_t region = 100, const std::string& start = "01/01/2024",
                                     const std::string& end = "02/29/2024");
    // The store grid's rows: "store payment" in grid order.
    static std::vector<std::string> payments(const class controls::Grid& grid);

    std::shared_ptr<FakeGenerator> fake = std::make_shared<FakeGenerator>();
    int32_t coop = 0, freight = 0, alder = 0, birch = 0;
};

}  // namespace rebatetest
