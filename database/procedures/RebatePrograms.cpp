// Procedures of the tiered rebate programs: the header, its tiers, deleting a program with what
// hangs on it, copying programs into a new year with their tiers and region assignments, and the
// lines of the builder rebate calculator.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

namespace procedures {

namespace {
basic::Variant firstValue(const ado::Outcome& o) {
    if (o.results.empty() || o.results[0].rows.empty() || o.results[0].rows[0].empty()) return basic::Variant::Null();
    return o.results[0].rows[0][0];
}

// Copies the program into `year`: the header with both dates moved by the same number of
// years as the effective date, the tiers, and the type-99 assignment rows of builders and
// retailers with their renewal and expiration moved alike. The copy's ID, 0 when there was
// no such program or it has no effective date.
int32_t cloneProgram(Call& call, const basic::Variant& programID, int32_t year) {
    basic::Variant from = firstValue(call.execute(
        "SELECT DATEPART(yyyy, RebateProgramEffDate) FROM RebatePrograms WHERE RebateProgramID = ?", {programID}));
    if (from.isNull() || from.isEmpty()) return 0;
    const basic::Variant shift(int32_t(year - basic::CLng(from)));
    call.execute("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, "
                 "RebateProgramTieredCalcCode, RebatePayoutMethod, RebateRollupMethod, RebatePayoutType, RegionTypeCode) "
                 "SELECT RebateProgramName, DATEADD(yyyy, ?, RebateProgramEffDate), DATEADD(yyyy, ?, RebateProgramTermDate), "
                 "RebateProgramTieredCalcCode, RebatePayoutMethod, RebateRollupMethod, RebatePayoutType, RegionTypeCode "
                 "FROM RebatePrograms WHERE RebateProgramID = ?",
                 {shift, shift, programID});
    const basic::Variant copy = call.session().identity();
    call.execute("INSERT INTO RebateTieredAmt (RebateProgramID, RebateBaseTypeID, CalculationTypeCode, RebateFactor, "
                 "RebateCeiling, Attributes) SELECT ?, RebateBaseTypeID, CalculationTypeCode, RebateFactor, RebateCeiling, "
                 "Attributes FROM RebateTieredAmt WHERE RebateProgramID = ? ORDER BY TierID",
                 {copy, programID});
    call.execute("INSERT INTO BuilderRebateBaseAmt (BuilderRegionID, BuilderRebateBaseTypeID, BuilderRebateBaseValue, "
                 "RebateProgramID, RenewalDate, ExpirationDate, PriceProtection, AutoRenewal) SELECT BuilderRegionID, 99, "
                 "BuilderRebateBaseValue, ?, DATEADD(yyyy, ?, RenewalDate), DATEADD(yyyy, ?, ExpirationDate), "
                 "PriceProtection, AutoRenewal FROM BuilderRebateBaseAmt WHERE RebateProgramID = ? AND "
                 "BuilderRebateBaseTypeID = 99",
                 {copy, shift, shift, programID});
    call.execute("INSERT INTO RetailerRegionOtherRebateInfo (RetailerRegionID, RetailRebateTypeID, RebateProgramID, "
                 "OtherRebatePercent, RebateActive, RenewalDate, ExpirationDate, PriceProtection, AutoRenewal) SELECT "
                 "RetailerRegionID, 99, ?, OtherRebatePercent, RebateActive, DATEADD(yyyy, ?, RenewalDate), "
                 "DATEADD(yyyy, ?, ExpirationDate), PriceProtection, AutoRenewal FROM RetailerRegionOtherRebateInfo "
                 "WHERE RebateProgramID = ? AND RetailRebateTypeID = 99",
                 {copy, shift, shift, programID});
    call.setIdentity(copy);
    return basic::CLng(copy);
}

// The payout codes of a list as the gateway sends it ("'M', 'Q'"): the texts between
// apostrophes. They are bound as values, never pasted into the statement.
std::vector<basic::Variant> payoutCodes(const basic::Variant& list) {
    std::vector<basic::Variant> codes;
    if (list.isNull()) return codes;
    const std::string text = list.toString();
    for (size_t open = text.find('\''); open != std::string::npos; open = text.find('\'', open)) {
        const size_t close = text.find('\'', open + 1);
        if (close == std::string::npos) break;
        codes.emplace_back(text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return codes;
}

// The lines of the builder rebate calculator for a builder and period: one row per tier (Tiered
// 1, the line's factor: the tier's for "S" and "B" programs, 0 for "R" and "N", whose whole rebate
// is the tiered amount the calculation adds, so that the rate is not paid a second time through
// Activity x Factor) of each program of the region kind assigned to the builder (a type-99
// row), in force in the period (its dates overlap it) and of a payout type due; then one row
// (Tiered 0, the stored value) per base amount of the builder whose type no such tier has. Tiers
// that are excluded (0x4000) or have no base type are no lines. A type's rows come together.
void returnLatestRebatePrograms(Call& call) {
    const basic::Variant builder = call["@BuilderRegionID"], end = call["@PeriodEnd"];
    const basic::Variant begin = call["@PeriodBegin"].isNull() ? end : call["@PeriodBegin"];
    const auto codes = payoutCodes(call["@PayoutTypes"]);
    std::string marks;
    for (size_t i = 0; i < codes.size(); ++i) marks += i ? ", ?" : "?";
    const std::string due =
        "rp.RegionTypeCode = ? AND rp.RebateProgramTermDate >= ? AND ISNULL(rp.RebateProgramEffDate, ?) <= ? "
        "AND rp.RebatePayoutType IN (" + (codes.empty() ? std::string("NULL") : marks) + ") "
        "AND EXISTS (SELECT 1 FROM BuilderRebateBaseAmt AS a WHERE a.RebateProgramID = rp.RebateProgramID "
        "AND a.BuilderRegionID = ? AND a.BuilderRebateBaseTypeID = 99) "
        "AND ta.RebateBaseTypeID IS NOT NULL AND ISNULL(ta.Attributes, 0) <> 0x4000";
    std::vector<basic::Variant> dueValues = {call["@RegionTypeCode"], begin, end, end};
    dueValues.insert(dueValues.end(), codes.begin(), codes.end());
    dueValues.push_back(builder);

    std::vector<basic::Variant> values = dueValues;
    values.push_back(builder);
    values.insert(values.end(), dueValues.begin(), dueValues.end());
    call.returnRows("SELECT ta.RebateBaseTypeID AS BuilderRebateBaseTypeID, 1 AS Tiered, "
                    "CASE WHEN rp.RebateProgramTieredCalcCode IN ('R', 'N') THEN 0 ELSE ta.RebateFactor END "
                    "AS BuilderRebateBaseValue, bt.BuilderRebateBaseDesc, rp.RebateProgramID, ta.TierID, "
                    "rp.RebateProgramTermDate FROM RebatePrograms AS rp "
                    "INNER JOIN RebateTieredAmt AS ta ON ta.RebateProgramID = rp.RebateProgramID "
                    "LEFT JOIN BuilderRebateBaseType AS bt ON bt.BuilderRebateBaseTypeID = ta.RebateBaseTypeID "
                    "WHERE " + due +
                        " UNION ALL SELECT ba.BuilderRebateBaseTypeID, 0, ba.BuilderRebateBaseValue, "
                        "bt.BuilderRebateBaseDesc, NULL, NULL, NULL FROM BuilderRebateBaseAmt AS ba "
                        "LEFT JOIN BuilderRebateBaseType AS bt ON bt.BuilderRebateBaseTypeID = ba.BuilderRebateBaseTypeID "
                        "WHERE ba.BuilderRegionID = ? AND ba.BuilderRebateBaseTypeID <> 99 AND NOT EXISTS (SELECT 1 "
                        "FROM RebatePrograms AS rp INNER JOIN RebateTieredAmt AS ta ON ta.RebateProgramID = rp.RebateProgramID "
                        "WHERE " + due + " AND ta.RebateBaseTypeID = ba.BuilderRebateBaseTypeID) "
                        "ORDER BY 2 DESC, 1, 5, 6",
                    values);
}

// A period is a four-digit year; anything else copies nothing.
bool yearOf(const basic::Variant& period, int32_t& year) {
    if (!basic::IsNumeric(period)) return false;
    year = basic::CLng(period);
    return year > 0 && year <= 9999;
}
}  // namespace

void RegisterRebatePrograms() {
    Register({"RebateProgramAddRow",
              {{"@RebateProgramName", ado::adVarChar, 100}, {"@RebateProgramEffDate", ado::adDate, 8},
               {"@RebateProgramTermDate", ado::adDate, 8}, {"@RebateProgramTieredCalcCode", ado::adVarChar, 1},
               {"@RebateRollupMethod", ado::adVarChar, 1}, {"@RebatePayoutMethod", ado::adVarChar, 1},
               {"@RebatePayoutType", ado::adVarChar, 1}, {"@RegionTypeCode", ado::adVarChar, 1}},
              [](Call& call) {
                  call.execute("INSERT INTO RebatePrograms (RebateProgramName, RebateProgramEffDate, RebateProgramTermDate, "
                               "RebateProgramTieredCalcCode, RebateRollupMethod, RebatePayoutMethod, RebatePayoutType, "
                               "RegionTypeCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               {call["@RebateProgramName"], call["@RebateProgramEffDate"], call["@RebateProgramTermDate"],
                                call["@RebateProgramTieredCalcCode"], call["@RebateRollupMethod"],
                                call["@RebatePayoutMethod"], call["@RebatePayoutType"], call["@RegionTypeCode"]});
              }});
    // A value given as '' or Null keeps the stored one: a save without a rename sends ''.
    Register({"RebateProgramUpdateRow",
              {{"@RebateProgramID", ado::adInteger, 4}, {"@RebateProgramName", ado::adVarChar, 100},
               {"@RebateProgramEffDate", ado::adDate, 8}, {"@RebateProgramTermDate", ado::adDate, 8},
               {"@RebateProgramTieredCalcCode", ado::adVarChar, 1}, {"@RebateRollupMethod", ado::adVarChar, 1},
               {"@RebatePayoutMethod", ado::adVarChar, 1}, {"@RebatePayoutType", ado::adVarChar, 1}},
              [](Call& call) {
                  call.execute("UPDATE RebatePrograms SET RebateProgramName = ISNULL(NULLIF(?, ''), RebateProgramName), "
                               "RebateProgramEffDate = ISNULL(?, RebateProgramEffDate), "
                               "RebateProgramTermDate = ISNULL(?, RebateProgramTermDate), "
                               "RebateProgramTieredCalcCode = ISNULL(NULLIF(?, ''), RebateProgramTieredCalcCode), "
                               "RebateRollupMethod = ISNULL(NULLIF(?, ''), RebateRollupMethod), "
                               "RebatePayoutMethod = ISNULL(NULLIF(?, ''), RebatePayoutMethod), "
                               "RebatePayoutType = ISNULL(NULLIF(?, ''), RebatePayoutType) WHERE RebateProgramID = ?",
                               {call["@RebateProgramName"], call["@RebateProgramEffDate"], call["@RebateProgramTermDate"],
                                call["@RebateProgramTieredCalcCode"], call["@RebateRollupMethod"],
                                call["@RebatePayoutMethod"], call["@RebatePayoutType"], call["@RebateProgramID"]});
              }});
    // The program's tiers, notes and assignment rows go first; the database then refuses the
    // program itself, undoing the whole call, while accrual or payment lines name it.
    Register({"RebateProgramDeleteRow", {{"@RebateProgramID", ado::adInteger, 4}}, [](Call& call) {
                  const basic::Variant id = call["@RebateProgramID"];
                  call.execute("DELETE FROM RebateTieredAmt WHERE RebateProgramID = ?", {id});
                  call.execute("DELETE FROM RebateProgramNotes WHERE RebateProgramID = ?", {id});
                  call.execute("DELETE FROM BuilderRebateBaseAmt WHERE RebateProgramID = ? AND BuilderRebateBaseTypeID = 99", {id});
                  call.execute("DELETE FROM RetailerRegionOtherRebateInfo WHERE RebateProgramID = ? AND RetailRebateTypeID = 99",
                               {id});
                  auto deleted = call.execute("DELETE FROM RebatePrograms WHERE RebateProgramID = ?", {id});
                  call.setRowsAffected(deleted.rowsAffected < 0 ? 0 : deleted.rowsAffected);
              }});
    // A new tier comes last in the program's tier list, which lists tiers in the order added.
    Register({"RebateTierAddRow",
              {{"@RebateProgramID", ado::adInteger, 4}, {"@RebateFactor", ado::adDouble, 8},
               {"@RebateCeiling", ado::adCurrency, 8}, {"@CalculationTypeCode", ado::adVarChar, 10}},
              [](Call& call) {
                  call.execute("INSERT INTO RebateTieredAmt (RebateProgramID, RebateFactor, RebateCeiling, CalculationTypeCode) "
                               "VALUES (?, ?, ?, ?)",
                               {call["@RebateProgramID"], call["@RebateFactor"], call["@RebateCeiling"],
                                call["@CalculationTypeCode"]});
              }});
    Register({"RebateProgramTierDeleteRow", {{"@TierID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM RebateTieredAmt WHERE TierID = ?", {call["@TierID"]});
              }});
    Register({"GetLatestRebateProgram",
              {{"@BuilderRegionID", ado::adInteger, 4}, {"@PeriodBegin", ado::adDate, 8}, {"@PeriodEnd", ado::adDate, 8},
               {"@RegionTypeCode", ado::adVarChar, 1}, {"@PayoutTypes", ado::adVarChar, 50}},
              returnLatestRebatePrograms});
    Register({"CloneRebateProgram",
              {{"@ProgramID", ado::adInteger, 4}, {"@TimePeriod", ado::adVarChar, 4},
               {"@retval", ado::adInteger, 4, ado::adParamOutput, basic::Variant(int32_t{0})}},
              [](Call& call) {
                  int32_t year = 0;
                  int32_t copy = yearOf(call["@TimePeriod"], year) ? cloneProgram(call, call["@ProgramID"], year) : 0;
                  call.setOutput("@retval", basic::Variant(copy));
              }});
    // Each program of the region kind that took effect in the old year and has no program of
    // the same name in the new year yet; a second run copies nothing more.
    Register({"CloneAllRebatePrograms",
              {{"@RegionTypeCode", ado::adVarChar, 1}, {"@OldTimePeriod", ado::adVarChar, 4},
               {"@TimePeriod", ado::adVarChar, 4},
               {"@retval", ado::adInteger, 4, ado::adParamOutput, basic::Variant(int32_t{0})}},
              [](Call& call) {
                  int32_t oldYear = 0, newYear = 0, copied = 0;
                  if (yearOf(call["@OldTimePeriod"], oldYear) && yearOf(call["@TimePeriod"], newYear)) {
                      auto programs = call.execute(
                          "SELECT rp.RebateProgramID FROM RebatePrograms AS rp WHERE rp.RegionTypeCode = ? AND "
                          "DATEPART(yyyy, rp.RebateProgramEffDate) = ? AND NOT EXISTS (SELECT 1 FROM RebatePrograms AS n "
                          "WHERE n.RegionTypeCode = rp.RegionTypeCode AND n.RebateProgramName = rp.RebateProgramName AND "
                          "DATEPART(yyyy, n.RebateProgramEffDate) = ?) ORDER BY rp.RebateProgramID",
                          {call["@RegionTypeCode"], basic::Variant(oldYear), basic::Variant(newYear)});
                      if (!programs.results.empty())
                          for (const auto& row : programs.results[0].rows)
                              if (cloneProgram(call, row[0], newYear) > 0) ++copied;
                  }
                  call.setOutput("@retval", basic::Variant(copied));
              }});
}

}  // namespace procedures
