// Procedures of the accruals: accrual plans (deleting, copying into a new period, the mills'
// pay percentages) and the yearly accrual amounts of retailer and builder regions.
#include <map>

#include "database/procedures/All.h"
#include "database/procedures/PlainRows.h"
#include "database/procedures/Procedures.h"

namespace procedures {

namespace {
// Copies the plan with its lines and mill lines into the period; the copy's ID, 0 when there
// is no such plan.
int32_t clonePlan(Call& call, const basic::Variant& planID, const basic::Variant& period) {
    auto inserted = call.execute("INSERT INTO AccrualHeaders (Description, EstimateDate, RegionID, RegionTypeCode, Notes, "
                                 "TimePeriod, EWP_Average, EWP_Orlin_Pexa, EWP_LVL) SELECT Description, EstimateDate, "
                                 "RegionID, RegionTypeCode, Notes, ?, EWP_Average, EWP_Orlin_Pexa, EWP_LVL "
                                 "FROM AccrualHeaders WHERE ID = ?",
                                 {period, planID});
    if (inserted.rowsAffected <= 0) return 0;
    const basic::Variant copy = call.session().identity();
    call.execute("INSERT INTO AccrualDetails (HeaderID, GroupingID, RebateProgramID, RebateBaseTypeID, TransactionAmount, "
                 "TransactionFactor, TransactionType, Notes) SELECT ?, GroupingID, RebateProgramID, RebateBaseTypeID, "
                 "TransactionAmount, TransactionFactor, TransactionType, Notes FROM AccrualDetails WHERE HeaderID = ? "
                 "ORDER BY ID",
                 {copy, planID});
    call.execute("INSERT INTO AccrualAllocations (HeaderID, MillID, PayPercent, AccrualPercent, Notes) SELECT ?, MillID, "
                 "PayPercent, AccrualPercent, Notes FROM AccrualAllocations WHERE HeaderID = ? ORDER BY ID",
                 {copy, planID});
    call.setIdentity(copy);
    return basic::CLng(copy);
}

// Each mill's paid total (payments and adjustments dated in the range) for one customer.
std::map<int32_t, double> millTotals(Call& call, const std::string& regionTypeCode) {
    const bool builder = regionTypeCode == "B";
    const std::string payment = builder ? "BuilderMillAllocPayment" : "RetailMillAllocPayment";
    const std::string header = builder ? "BuilderRegionPayment" : "RetailerRegionPayment";
    const std::string headerKey = header + "ID";
    // The payment header names the customer; a mill payment whose header is gone names it itself.
    const std::string customer = builder ? "ISNULL(h.BuilderRegionID, m.BuilderID)" : "ISNULL(h.RetailerRegionID, m.RegionID)";
    const std::string from = " FROM " + payment + " AS m LEFT JOIN " + header + " AS h ON h." + headerKey + " = m." +
                             headerKey;
    std::map<int32_t, double> totals;
    auto add = [&](const ado::Outcome& o) {
        if (o.results.empty()) return;
        for (const auto& row : o.results[0].rows)
            if (!row[0].isNull() && !row[1].isNull()) totals[basic::CLng(row[0])] += basic::CDbl(row[1]);
    };
    const std::vector<basic::Variant> values = {call["@RegionID"], call["@StartDate"], call["@EndDate"]};
    add(call.execute("SELECT m.MillID, SUM(m.RebateAmt)" + from + " WHERE " + customer +
                         " = ? AND m.RebateDate >= ? AND m.RebateDate < DATEADD(d, 1, ?) GROUP BY m.MillID",
                     values));
    add(call.execute("SELECT m.MillID, SUM(a.AdjAmt) FROM " + (builder ? std::string("BuilderMillAllocAdjust") : "RetailMillAllocAdjust") +
                         " AS a INNER JOIN " + payment + " AS m ON m." + payment + "ID = a." + payment + "ID LEFT JOIN " +
                         header + " AS h ON h." + headerKey + " = m." + headerKey + " WHERE " + customer +
                         " = ? AND a.AdjDate >= ? AND a.AdjDate < DATEADD(d, 1, ?) GROUP BY m.MillID",
                     values));
    return totals;
}
}  // namespace

void RegisterAccruals() {
    // The plan goes with its lines and mill lines.
    Register({"AccrualHeaderDeleteRow", {{"@ID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM AccrualDetails WHERE HeaderID = ?", {call["@ID"]});
                  call.execute("DELETE FROM AccrualAllocations WHERE HeaderID = ?", {call["@ID"]});
                  auto deleted = call.execute("DELETE FROM AccrualHeaders WHERE ID = ?", {call["@ID"]});
                  call.setRowsAffected(deleted.rowsAffected < 0 ? 0 : deleted.rowsAffected);
              }});
    Register({"CloneAccrual",
              {{"@AccrualID", ado::adInteger, 4}, {"@TimePeriod", ado::adVarChar, 4},
               {"@retval", ado::adInteger, 4, ado::adParamOutput, basic::Variant(int32_t{0})}},
              [](Call& call) {
                  call.setOutput("@retval", basic::Variant(clonePlan(call, call["@AccrualID"], call["@TimePeriod"])));
              }});
    // Each plan of the region kind in the old period whose region is active (bit 0x1000 clear)
    // and has no plan in the new period yet: a second run copies nothing more.
    Register({"CloneAllAccruals",
              {{"@RegionTypeCode", ado::adVarChar, 1}, {"@OldTimePeriod", ado::adVarChar, 4},
               {"@TimePeriod", ado::adVarChar, 4},
               {"@retval", ado::adInteger, 4, ado::adParamOutput, basic::Variant(int32_t{0})}},
              [](Call& call) {
                  const basic::Variant kind = call["@RegionTypeCode"], period = call["@TimePeriod"];
                  auto plans = call.execute(
                      "SELECT h.ID FROM AccrualHeaders AS h WHERE h.RegionTypeCode = ? AND h.TimePeriod = ? AND NOT EXISTS "
                      "(SELECT 1 FROM RetailerRegion AS r WHERE h.RegionTypeCode = 'R' AND r.RetailerRegionID = h.RegionID "
                      "AND (ISNULL(r.Attributes, 0) & 4096) <> 0) AND NOT EXISTS (SELECT 1 FROM BuilderRegion AS b WHERE "
                      "h.RegionTypeCode = 'B' AND b.BuilderRegionID = h.RegionID AND (ISNULL(b.Attributes, 0) & 4096) <> 0) "
                      "ORDER BY h.ID",
                      {kind, call["@OldTimePeriod"]});
                  int32_t copied = 0;
                  if (!plans.results.empty())
                      for (const auto& row : plans.results[0].rows) {
                          auto existing = call.execute(
                              "SELECT COUNT(*) FROM AccrualHeaders AS n INNER JOIN AccrualHeaders AS h ON "
                              "n.RegionID = h.RegionID AND n.RegionTypeCode = h.RegionTypeCode WHERE h.ID = ? AND "
                              "n.TimePeriod = ?",
                              {row[0], period});
                          if (basic::CLng(existing.results[0].rows[0][0]) > 0) continue;
                          if (clonePlan(call, row[0], period) > 0) ++copied;
                      }
                  call.setOutput("@retval", basic::Variant(copied));
              }});
    // Each mill line of the customer's plans for the year gets the mill's share of what the
    // customer's mill payments and their adjustments dated in the range add up to; with
    // nothing paid the lines stay as they are.
    Register({"AccrualMillPayoutPercentUpdate",
              {{"@RegionTypeCode", ado::adVarChar, 1}, {"@RegionID", ado::adInteger, 4},
               {"@StartDate", ado::adDate, 8}, {"@EndDate", ado::adDate, 8}},
              [](Call& call) {
                  const basic::Variant kind = call["@RegionTypeCode"];
                  auto totals = millTotals(call, basic::CStr(kind));
                  double total = 0;
                  for (const auto& [mill, amount] : totals) total += amount;
                  if (total == 0) return;
                  const std::string plans = " WHERE HeaderID IN (SELECT ID FROM AccrualHeaders WHERE RegionID = ? AND "
                                            "RegionTypeCode = ? AND TimePeriod = ?)";
                  const basic::Variant year(std::to_string(basic::CDate(call["@StartDate"]).year()));
                  call.execute("UPDATE AccrualAllocations SET PayPercent = 0" + plans, {call["@RegionID"], kind, year});
                  for (const auto& [mill, amount] : totals)
                      call.execute("UPDATE AccrualAllocations SET PayPercent = ?" + plans + " AND MillID = ?",
                                   {basic::Variant(amount / total), call["@RegionID"], kind, year, basic::Variant(mill)});
              }});

    RegisterPlainRows("RetailerRegionAccrual", "RetailerRegionAccrual", "RetailerRegionAccrualID",
                      {{"RetailerRegionAccrualAmt", ado::adCurrency, 8},
                       {"RetailerRegionAccrualYear", ado::adInteger, 4},
                       {"RetailerRegionID", ado::adInteger, 4}});
    RegisterPlainRows("BuilderRegionAccrual", "BuilderRegionAccrual", "BuilderRegionAccrualID",
                      {{"BuilderRegionAccrualAmt", ado::adCurrency, 8},
                       {"BuilderRegionAccrualYear", ado::adInteger, 4},
                       {"BuilderRegionID", ado::adInteger, 4}});
}

}  // namespace procedures
