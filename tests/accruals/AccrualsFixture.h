#pragma once
// Fixture of the accrual tests: the area test base's customers, three mills, two retail rebate
// types, a rebate program, and two plans each for retailer store 4 (Boston) and builder 22
// (North): plan 1 "2008 Old plan" and plan 2 "2009 Current" for the retailer (two lines,
// 1000 x 0.05 and 2000 x 0.0125, allocated 0.5 + 0.5), plans 3 and 4 for the builder (plan 4
// with EWP 100 + 200 and one line 500 x 0.1 allocated 0.333 three times).
#include <memory>
#include <string>

#include "support/AreaTest.h"

class cfrmAccrualEdit;

namespace accrualtest {

using testsupport::kAdministrator;
using testsupport::kAuditor;
using testsupport::kDataEntry;
using testsupport::kDataManager;
using testsupport::kReadOnly;

class AccrualsTest : public testsupport::AreaTest {
protected:
    void SetUp() override;
    void fillPlans() const;
    // An editor on the fixture's customer, filled and shown modeless.
    std::shared_ptr<cfrmAccrualEdit> openEditor(const std::string& code, int regionID, const std::string& name);
};

}  // namespace accrualtest
