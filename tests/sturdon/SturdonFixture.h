#pragma once
// Fixture of the Sturdon tests: the area test base's customers with Harbor Homes (21) and
// Summit Builders (24) as the two Sturdon builders. fillPlans() gives Harbor Homes three plans:
//   1 "Alpha"  percent plan, factor .05, expected savings 1000, 2 x 1000 base, a charge of 100
//   2 "Bravo"  dollars plan, factor 250, 1 x 2000 base
//   3 "Closed" status C, 1 x 500 base
// and Summit Builders none; fillInvoices() invoice 7 (01/15/2005) of Harbor Homes with a line of
// plan 1 (3 units, savings 1000, 150) and invoice 8 (02/15/2005) without lines, and one receipt
// of 300 against invoice 7.
#include <memory>

#include "support/AreaTest.h"

namespace sturdontest {

using testsupport::kAdministrator;
using testsupport::kReadOnly;

class SturdonTest : public testsupport::AreaTest {
protected:
    void SetUp() override;
    void fillPlans() const;
    void fillInvoices() const;
};

}  // namespace sturdontest
