// The tiered rebate of the builder programs due at a period's end: each calc code against its
// tiers and the history, the rows array it changes, the payment header it finds or inserts and
// the transaction it writes per program.
#include <optional>

#include "RecordFixture.h"
#include "data/clsDB.h"
#include "data/clsRebateProgram.h"

using namespace datatest;
using basic::Currency;
using basic::Variant;
using Rows = std::vector<clsRebateProgram::RebateRow>;

namespace {

constexpr int kBuilder = 21;

struct TierSpec {
    std::optional<double> ceiling;   // none: Null
    std::optional<double> factor;    // none: Null
    int type = 1;
};

std::string sqlNumber(const std::optional<double>& v) { return v ? basic::CStr(Variant(*v)) : "NULL"; }

Currency money(double v) { return Currency::fromDouble(v); }
Currency moneyOf(const Variant& v) { return v.isEmpty() || v.isNull() ? Currency() : basic::CCur(v); }

class RebateCalculationTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        db.setConnection(cs);
        program = std::make_unique<ProgramGateway>(db);
        run("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName) VALUES (21, 'Harbor Homes')");
    }
    void TearDown() override {
        program.reset();
        RecordTest::TearDown();
    }

    // A builder program in force all of 2009, assigned to the builder, with its tiers in the
    // order given.
    int addProgram(const std::string& code, const std::string& name, const std::vector<TierSpec>& tiers,
                   const std::string& payout = "M", int builder = kBuilder) {
        run("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, "
            "RebateProgramTieredCalcCode, RebatePayoutType, RegionTypeCode) VALUES ('" + name +
            "', '01-Jan-2009', '31-Dec-2009', '" + code + "', '" + payout + "', 'B')");
        const int id = static_cast<int>(count("SELECT MAX(RebateProgramID) FROM RebatePrograms"));
        for (const auto& t : tiers)
            run("INSERT INTO RebateTieredAmt (RebateProgramID, RebateBaseTypeID, RebateFactor, RebateCeiling) VALUES (" +
                std::to_string(id) + ", " + std::to_string(t.type) + ", " + sqlNumber(t.factor) + ", " +
                sqlNumber(t.ceiling) + ")");
        run("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, RebateProgramID) VALUES (" +
            std::to_string(builder) + ", 99, " + std::to_string(id) + ")");
        return id;
    }
    // What was paid and based on the program in January.
    void addHistory(int programID, double paid, double base, int builder = kBuilder) {
        run("INSERT INTO BuilderRegionPayment (BuilderRegionID, BuilderRegionPaymentDate) VALUES (" +
            std::to_string(builder) + ", '31-Jan-2009')");
        const std::string header = std::to_string(count("SELECT MAX(BuilderRegionPaymentID) FROM BuilderRegionPayment"));
        run("INSERT INTO RebatePaymentTrans (RegionPaymentID, RegionID, RebateProgramID, RebatePaymentAmt, RebateBaseValue) "
            "VALUES (" + header + ", " + std::to_string(builder) + ", " + std::to_string(programID) + ", " + basic::CStr(Variant(paid)) + ", " +
            basic::CStr(Variant(base)) + ")");
    }
    // The calculation for the builder at the period's end; the record's PaymentID after.
    int32_t calculate(Rows& rows, const basic::Date& end = basic::Date::fromParts(2009, 6, 30), bool newPayment = false,
                      int builder = kBuilder) {
        calculator.setRegionTypeCode("B");
        calculator.setRegionID(builder);
        calculator.CalculateBuilderProgramRebate(end, rows, newPayment);
        return calculator.PaymentID();
    }
    // The program's transaction under the header: amount and base value.
    std::pair<Currency, Currency> transaction(int programID, int32_t header) {
        const std::string where = " FROM RebatePaymentTrans WHERE RebateProgramID = " + std::to_string(programID) +
                                  " AND RegionPaymentID = " + std::to_string(header);
        EXPECT_EQ(count("SELECT COUNT(*)" + where), 1);
        return {moneyOf(scalar("SELECT RebatePaymentAmt" + where)), moneyOf(scalar("SELECT RebateBaseValue" + where))};
    }

    clsDB db;
    std::unique_ptr<ProgramGateway> program;
    clsRebateProgram calculator;
};

// One line of base type 1 (and one of type 2 no program touches): each calc code over its
// tiers and history, the worked examples first.
struct CalcCase {
    const char* what;
    std::string code;
    std::vector<TierSpec> tiers;
    double priorPaid, priorBase, base;
    double adjustment;            // field 3 after
    double factor;                // field 2 after
    double amount, baseValue;     // the transaction
};

const std::vector<TierSpec> kThreeTiers{{100.0, 0.01}, {200.0, 0.02}, {1000000.0, 0.03}};

// Each case has a builder of its own, so the programs of one do not reach another.
TEST_F(RebateCalculationTest, EachCalcCodeOverItsTiersAndHistory) {
    const std::vector<CalcCase> cases{
        {"R: 350 x 0.03 - 1.5", "R", kThreeTiers, 1.5, 50, 300, 9.0, 0.01, 0, 0},
        {"N: 50 at 1%, 100 at 2%, 150 at 3%", "N", kThreeTiers, 1.5, 50, 300, 7.0, 0.01, 0, 0},
        {"B: 30 capped at 100 - 80", "B", {{100.0, 0.5}}, 80, 0, 60, -20, 0.5, 20, 60},
        {"R: a total equal to a ceiling takes that tier", "R", kThreeTiers, 0, 0, 200, 4.0, 0.01, 0, 0},
        {"R: above every ceiling pays nothing", "R", {{100.0, 0.01}, {200.0, 0.02}}, 0, 0, 300, 0, 0.01, 0, 0},
        {"R: tiers stored out of ceiling order", "R", {{1000000.0, 0.03}, {100.0, 0.01}, {200.0, 0.02}}, 1.5, 50, 300,
         9.0, 0.01, 0, 0},
        {"N: a prior base on the first ceiling starts at the next", "N", kThreeTiers, 0, 100, 50, 1.0, 0.01, 0, 0},
        {"N: a base under the first tier is one slice", "N", kThreeTiers, 0, 0, 60, 0.6, 0.01, 0, 0},
        {"N: what no tier reaches is the transaction's amount", "N", {{100.0, 0.01}, {200.0, 0.02}}, 0, 0, 300, 3.0,
         0.01, 100, 0},
        {"B: ceiling 0 caps nothing", "B", {{0.0, 0.5}}, 80, 0, 60, -30, 0.5, 30, 60},
        {"B: paid above the ceiling gives back", "B", {{100.0, 0.5}}, 150, 0, 60, 50, 0.5, -50, 60},
        {"R: a null ceiling is never taken", "R", {{100.0, 0.01}, {std::nullopt, 0.05}}, 0, 0, 300, 0, 0.01, 0, 0},
        {"N: a later null ceiling takes the rest", "N", {{100.0, 0.01}, {std::nullopt, 0.05}}, 0, 0, 300, 11.0, 0.01, 0,
         0},
        {"B: a null ceiling caps nothing", "B", {{std::nullopt, 0.5}}, 80, 0, 60, -30, 0.5, 30, 60},
        {"R: a null factor reads as 0", "R", {{1000.0, std::nullopt}}, 2, 0, 300, -2, 0, 0, 0},
        {"S: the factor and the name only", "S", {{100.0, 0.04}}, 0, 0, 300, 0, 0.04, 0, 0}};
    int builder = 100;
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.what);
        ++builder;
        run("INSERT INTO BuilderRegion (BuilderRegionID, BuilderRegionName) VALUES (" + std::to_string(builder) + ", 'B')");
        const int id = addProgram(c.code, "Gold", c.tiers, "M", builder);
        if (c.priorPaid != 0 || c.priorBase != 0) addHistory(id, c.priorPaid, c.priorBase, builder);
        Rows rows{{Variant(int32_t{1}), Variant(money(c.base)), Variant(), Variant(), Variant()},
                  {Variant(int32_t{2}), Variant(money(500)), Variant(), Variant(money(7)), Variant("Own")}};
        const int32_t header = calculate(rows, basic::Date::fromParts(2009, 6, 30), false, builder);
        EXPECT_EQ(moneyOf(rows[0][3]), money(c.adjustment));
        EXPECT_DOUBLE_EQ(basic::CDbl(rows[0][2]), c.factor);
        EXPECT_EQ(basic::CStr(rows[0][4]), "Gold");
        // The line of another base type is left as it was.
        EXPECT_TRUE(rows[1][2].isEmpty());
        EXPECT_EQ(moneyOf(rows[1][3]), money(7));
        EXPECT_EQ(basic::CStr(rows[1][4]), "Own");
        const auto [amount, baseValue] = transaction(id, header);
        EXPECT_EQ(amount, money(c.amount));
        EXPECT_EQ(baseValue, money(c.baseValue));
    }
}

TEST_F(RebateCalculationTest, OnlyTheFirstRowOfABaseTypeAndNotesJoined) {
    const int gold = addProgram("B", "Gold", {{0.0, 0.1}});
    const int silver = addProgram("B", "Silver", {{0.0, 0.2}});
    Rows rows{{Variant(int32_t{1}), Variant(money(100)), Variant(), Variant(), Variant("Earlier")},
              {Variant("1"), Variant(money(500)), Variant(), Variant(), Variant()}};
    const int32_t header = calculate(rows);
    // Programs by name (both end the same day): both found the first line only.
    EXPECT_EQ(basic::CStr(rows[0][4]), "Earlier; Gold; Silver");
    EXPECT_EQ(moneyOf(rows[0][3]), money(-30));
    EXPECT_TRUE(rows[1][3].isEmpty());
    EXPECT_TRUE(rows[1][4].isEmpty());
    EXPECT_EQ(transaction(gold, header).first, money(10));
    EXPECT_EQ(transaction(silver, header).first, money(20));
}

TEST_F(RebateCalculationTest, NothingDueWritesNothingAndKeepsThePayment) {
    addProgram("R", "Quarterly", kThreeTiers, "Q");
    Rows rows{{Variant(int32_t{1}), Variant(money(300)), Variant(), Variant(), Variant()}};
    const Rows before = rows;
    // 31 May is no quarter's end.
    EXPECT_EQ(calculate(rows, basic::Date::fromParts(2009, 5, 31)), 0);
    EXPECT_EQ(rows, before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans"), 0);
    // After a run that found a header, one with nothing due leaves it.
    const int32_t header = calculate(rows);
    EXPECT_GT(header, 0);
    EXPECT_EQ(calculate(rows, basic::Date::fromParts(2010, 5, 31)), header);
}

TEST_F(RebateCalculationTest, PayoutTypesDueAtMonthQuarterAndYearEnds) {
    const int monthly = addProgram("S", "Monthly", {{100.0, 0.01}}, "M");
    const int quarterly = addProgram("S", "Quarterly", {{100.0, 0.01}}, "Q");
    const int annual = addProgram("S", "Annual", {{100.0, 0.01}}, "A");
    struct Due {
        basic::Date end;
        std::vector<int> programs;
    };
    for (const Due& due : {Due{basic::Date::fromParts(2009, 5, 31), {monthly}},
                           Due{basic::Date::fromParts(2009, 6, 30), {monthly, quarterly}},
                           Due{basic::Date::fromParts(2009, 12, 31), {monthly, quarterly, annual}}}) {
        Rows rows{{Variant(int32_t{1}), Variant(money(10)), Variant(), Variant(), Variant()}};
        const int32_t header = calculate(rows, due.end);
        for (int id : {monthly, quarterly, annual}) {
            const bool expected = std::find(due.programs.begin(), due.programs.end(), id) != due.programs.end();
            EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans WHERE RegionPaymentID = " + std::to_string(header) +
                            " AND RebateProgramID = " + std::to_string(id)),
                      expected ? 1 : 0)
                << basic::CStr(Variant(due.end)) << " program " << id;
        }
    }
}

TEST_F(RebateCalculationTest, OneHeaderPerDateReusedAndARerunUpdatesItsTransactions) {
    const int gold = addProgram("B", "Gold", {{0.0, 0.1}});
    const int silver = addProgram("N", "Silver", {{100.0, 0.01}});
    addHistory(silver, 0, 40);
    auto line = [] { return Rows{{Variant(int32_t{1}), Variant(money(100)), Variant(), Variant(), Variant()}}; };

    // No header yet: the first program inserts one (amount 0, its name as note), the next uses it.
    Rows rows = line();
    const int32_t header = calculate(rows);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment WHERE BuilderRegionPaymentDate = '30-Jun-2009'"), 1);
    EXPECT_EQ(basic::CStr(scalar("SELECT BuilderRegionPaymentNote FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = " +
                                 std::to_string(header))),
              "Gold");
    EXPECT_EQ(moneyOf(scalar("SELECT BuilderRegionPaymentAmt FROM BuilderRegionPayment WHERE BuilderRegionPaymentID = " +
                             std::to_string(header))),
              Currency());
    EXPECT_EQ(transaction(gold, header), std::make_pair(money(10), money(100)));
    // Silver: 60 at 1% up to its one ceiling, 40 left over.
    EXPECT_EQ(transaction(silver, header), std::make_pair(money(40), Currency()));
    EXPECT_EQ(moneyOf(rows[0][3]), money(-10 + 0.6));

    // Again with other figures: the same header, each transaction updated, the history leaving
    // out this date's own.
    rows = line();
    rows[0][1] = Variant(money(200));
    EXPECT_EQ(calculate(rows), header);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RebatePaymentTrans"), 3);
    EXPECT_EQ(transaction(gold, header), std::make_pair(money(20), money(200)));
    EXPECT_EQ(transaction(silver, header), std::make_pair(money(140), Currency()));

    // A new header asked for: one more, once for the call, and both programs under it.
    rows = line();
    const int32_t fresh = calculate(rows, basic::Date::fromParts(2009, 6, 30), true);
    EXPECT_NE(fresh, header);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuilderRegionPayment WHERE BuilderRegionPaymentDate = '30-Jun-2009'"), 2);
    EXPECT_EQ(transaction(gold, fresh).first, money(10));
    EXPECT_EQ(transaction(silver, fresh).first, money(40));
    // The newest header of the date is the one a later run finds.
    rows = line();
    EXPECT_EQ(calculate(rows), fresh);
}

}  // namespace
