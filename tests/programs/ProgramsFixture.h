#pragma once
// Fixture of the rebate program windows' tests: the area test base's customers (retailers 1
// Acme Lumber and 7 Bolt Supply at the top, builders 21 to 25), two retail rebate types, a
// signed-in administrator, and helpers that store programs with their tiers and assignments.
#include <optional>
#include <string>
#include <vector>

#include "support/AreaTest.h"

class QComboBox;
class fTieredRebateProgram;

namespace programstest {

using testsupport::kAdministrator;
using testsupport::kAuditor;
using testsupport::kDataEntry;
using testsupport::kDataManager;
using testsupport::kReadOnly;

struct Tier {
    int type;
    double factor;
    std::optional<double> ceiling = 0.0;
};

class ProgramsTest : public testsupport::AreaTest {
protected:
    void SetUp() override;

    // A program of the kind ("B" or "R") in force all of 2009, assigned to `regions`, with its
    // tiers in the order given; its ID.
    int addProgram(const std::string& kind, const std::string& name, const std::string& calcCode,
                   const std::vector<int>& regions, const std::vector<Tier>& tiers = {}, const std::string& payout = "M");
    void assign(const std::string& kind, int programID, int regionID) const;
    // The editor loaded for the kind and region (0: every program of the kind) and shown
    // modeless, as the opener loads it; a new program goes to `defaultRegion`.
    fTieredRebateProgram& openEditor(const std::string& kind, int regionID, const std::string& name = "",
                                     int defaultRegion = -1);
    // The first column of every row, as text ("NULL" for Null).
    std::vector<std::string> values(const std::string& sql) const;
    // The texts of a code list's entries.
    static std::vector<std::string> entries(const QComboBox* list);
    // The tier grid's rows: each row's cells joined by "|" (hidden columns too).
    static std::vector<std::string> tierRows(const fTieredRebateProgram& editor);
};

}  // namespace programstest
