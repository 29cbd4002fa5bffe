// Procedures of the rebate programs: a retailer region's rebate information, its other rebates
// and program assignments, and the rebate workbook's options.
#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/basic/Currency.h"
#include "platform/basic/Date.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"

namespace procedures {

namespace {

constexpr int32_t kTooManyOtherRebates = basic::err::UserBase + 0x660;
constexpr int32_t kRateCaptionsTooLong = basic::err::UserBase + 0x661;
constexpr int kRateColumns = 10;
// The report column of the base rate's amounts, before the other rebates'.
constexpr const char* kBaseRebateColumn = "Base Rebate";
constexpr int32_t kStoreBit = 0x4, kInactiveBit = 0x1000;
constexpr int32_t kSupportingBit = 0x10000000, kHubBit = 0x20000000, kTenloBit = 0x40000000;
// Sales rows with either bit are left out of every sum.
constexpr const char* kCountedSale = "(ISNULL(s.Attributes, 0) & 20480) = 0";

// One of the region's counted other rebates, in their order; its rate column is Rate<place>.
struct OtherRebate {
    int32_t type = 0;
    std::string description;
    double percent = 0;
    bool all = false, hub = false, tenlo = false, supporting = false;

    bool appliesTo(int32_t attributes) const {
        return all || ((attributes & kHubBit) && hub) || ((attributes & kTenloBit) && tenlo) ||
               ((attributes & kSupportingBit) && supporting);
    }
};

std::vector<OtherRebate> countedOtherRebates(Call& call, const basic::Variant& region) {
    std::vector<OtherRebate> others;
    const auto outcome = call.execute(
        "SELECT o.RetailRebateTypeID, ISNULL(t.RetailRebateTypeDesc, ''), o.OtherRebatePercent, o.[All], o.Hub, "
        "o.Tenlo, o.Supporting FROM (" + CountedOtherRebatesSQL() + ") AS o "
        "LEFT JOIN RetailRebateType AS t ON t.RetailRebateTypeID = o.RetailRebateTypeID "
        "ORDER BY o.RetailerRegionOtherRebateID",
        {region});
    if (outcome.results.empty()) return others;
    for (const auto& row : outcome.results.front().rows) {
        OtherRebate other;
        other.type = row[0].isNull() ? 0 : row[0].toLong();
        other.description = basic::CStr(row[1]);
        other.percent = row[2].isNull() ? 0 : basic::CDbl(row[2]);
        other.all = basic::CBool(row[3]);
        other.hub = basic::CBool(row[4]);
        other.tenlo = basic::CBool(row[5]);
        other.supporting = basic::CBool(row[6]);
        others.push_back(std::move(other));
    }
    return others;
}

// A posted detail line of a store: its rebate type and amount.
struct PaymentLine {
    int32_t type = 0;
    basic::Currency amount;
};

// A store's amounts for the report table: the base rate's, then one per other rebate in the
// region's order. Posting writes a store's lines in that order (the base line, then each other
// rebate that applies to the store), so the lines of one type go to the rebates of that type
// that apply, one each in order: two rebates of one type keep their own amounts. A line left
// over goes to the last of them, and lines of a type none of them applies to go to the first of
// that type, so every posted amount of a reported type is shown once.
std::vector<basic::Currency> ReportAmounts(const std::vector<OtherRebate>& others, int32_t attributes,
                                           const std::vector<PaymentLine>& lines) {
    std::vector<basic::Currency> amounts(others.size() + 1);
    std::map<int32_t, std::vector<size_t>> applying, ofType;
    applying[0].push_back(0);
    ofType[0].push_back(0);
    for (size_t i = 0; i < others.size(); ++i) {
        ofType[others[i].type].push_back(i + 1);
        if (others[i].appliesTo(attributes)) applying[others[i].type].push_back(i + 1);
    }
    std::map<int32_t, size_t> taken;
    for (const auto& line : lines) {
        const auto columns = ofType.find(line.type);
        if (columns == ofType.end()) continue;
        const auto apply = applying.find(line.type);
        const auto& candidates = apply != applying.end() ? apply->second : std::vector<size_t>{columns->second.front()};
        const size_t k = std::min(taken[line.type]++, candidates.size() - 1);
        amounts[candidates[k]] += line.amount;
    }
    return amounts;
}

// A rate times the sales in four-decimal currency, rounded half to even to the cent, as the
// store rates step shows it.
basic::Currency rateShare(double rate, basic::Currency sales) {
    return (basic::Currency::fromDouble(rate) * sales).round(2);
}

std::string doubledApostrophes(const std::string& text) { return basic::Replace(text, "'", "''"); }

// The work rows of a region's stores: a row's region is its store's top-level retailer.
const char* const kRegionWorkRows =
    "FROM RetailerRebatePseudoPost AS w WHERE w.RetailerRegionID IN "
    "(SELECT RetailerRegionID FROM Retailers_V WHERE TopLevelParentID = ?)";

}  // namespace

std::string CountedOtherRebatesSQL() {
    // The typed columns of the other-rebate record never read Null.
    return "SELECT RetailerRegionOtherRebateID, RetailerRegionID, RetailRebateTypeID, RebateProgramID, "
           "ISNULL(OtherRebatePercent, 0) AS OtherRebatePercent, ISNULL(RebateActive, 0) AS RebateActive, "
           "ISNULL([All], 0) AS [All], ISNULL(Hub, 0) AS Hub, ISNULL(Tenlo, 0) AS Tenlo, "
           "ISNULL(Supporting, 0) AS Supporting, CreatedDate, RenewalDate, ExpirationDate, "
           "ISNULL(PriceProtection, 0) AS PriceProtection, ISNULL(AutoRenewal, 0) AS AutoRenewal "
           "FROM RetailerRegionOtherRebateInfo "
           "WHERE RetailerRegionID = ? AND ISNULL(RetailRebateTypeID, 0) <> 99 AND ISNULL(RebateActive, 0) <> 0 "
           "ORDER BY RetailerRegionOtherRebateID";
}

void RegisterPrograms() {
    // A region's base rebate percentage; the database dates the row. The readers take the
    // region's newest row, so a row added within the same millisecond as an earlier one is
    // dated a millisecond after the latest: there is always one newest row.
    Register({"RetailerRegionRebateInfoAddRow",
              {{"@RebatePercent", ado::adDouble, 8}, {"@RetailerRegionID", ado::adInteger, 4},
               {"@RebateTypeAdvanced", ado::adBoolean, 1}},
              [](Call& call) {
                  call.execute("INSERT INTO RetailerRegionRebateInfo (RebatePercent, RetailerRegionID, RebateTypeAdvanced) "
                               "VALUES (?, ?, ?)",
                               {call["@RebatePercent"], call["@RetailerRegionID"], call["@RebateTypeAdvanced"]});
                  const basic::Variant id = call.session().identity();
                  call.execute("UPDATE RetailerRegionRebateInfo SET CreationDate = (SELECT DATEADD(ms, 1, MAX(o.CreationDate)) "
                               "FROM RetailerRegionRebateInfo AS o WHERE o.RetailerRegionID = ? AND "
                               "o.RetailerRegionRebateInfoID <> ?) WHERE RetailerRegionRebateInfoID = ? AND CreationDate <= "
                               "(SELECT MAX(o.CreationDate) FROM RetailerRegionRebateInfo AS o WHERE o.RetailerRegionID = ? "
                               "AND o.RetailerRegionRebateInfoID <> ?)",
                               {call["@RetailerRegionID"], id, id, call["@RetailerRegionID"], id});
                  call.setIdentity(id);
                  call.setRowsAffected(1);
              }});
    Register({"RetailerRegionRebateInfoUpdateRow",
              {{"@RetailerRegionRebateInfoID", ado::adInteger, 4}, {"@RebatePercent", ado::adDouble, 8},
               {"@RetailerRegionID", ado::adInteger, 4}, {"@RebateTypeAdvanced", ado::adBoolean, 1}},
              [](Call& call) {
                  call.execute("UPDATE RetailerRegionRebateInfo SET RebatePercent = ?, RetailerRegionID = ?, "
                               "RebateTypeAdvanced = ? WHERE RetailerRegionRebateInfoID = ?",
                               {call["@RebatePercent"], call["@RetailerRegionID"], call["@RebateTypeAdvanced"],
                                call["@RetailerRegionRebateInfoID"]});
              }});
    Register({"RetailerRegionRebateInfoDeleteRow", {{"@RetailerRegionRebateInfoID", ado::adInteger, 4}}, [](Call& call) {
                  call.execute("DELETE FROM RetailerRegionRebateInfo WHERE RetailerRegionRebateInfoID = ?",
                               {call["@RetailerRegionRebateInfoID"]});
              }});
    // A retailer region's other rebates and, with type 99, its program assignments. Dates come
    // as dates or as 0 for none; the database dates the row and leaves the store kinds at their
    // defaults. The update never changes the assigned program.
    Register({"RetailerRegionOtherRebateInfoAddRow",
              {{"@RebateActive", ado::adBoolean, 1}, {"@OtherRebatePercent", ado::adDouble, 8},
               {"@RetailRebateTypeID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4},
               {"@RebateProgramID", ado::adInteger, 4}, {"@RenewalDate", ado::adVariant},
               {"@ExpirationDate", ado::adVariant}, {"@PriceProtection", ado::adBoolean, 1},
               {"@AutoRenewal", ado::adBoolean, 1}},
              [](Call& call) {
                  call.execute("INSERT INTO RetailerRegionOtherRebateInfo (RebateActive, OtherRebatePercent, "
                               "RetailRebateTypeID, RetailerRegionID, RebateProgramID, RenewalDate, ExpirationDate, "
                               "PriceProtection, AutoRenewal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               {call["@RebateActive"], call["@OtherRebatePercent"], call["@RetailRebateTypeID"],
                                call["@RetailerRegionID"], call["@RebateProgramID"],
                                DateOrNull(call["@RenewalDate"], call.name()),
                                DateOrNull(call["@ExpirationDate"], call.name()), call["@PriceProtection"],
                                call["@AutoRenewal"]});
              }});
    Register({"RetailerRegionOtherRebateInfoUpdateRow",
              {{"@RetailerRegionOtherRebateID", ado::adInteger, 4}, {"@RebateActive", ado::adBoolean, 1},
               {"@OtherRebatePercent", ado::adDouble, 8}, {"@RetailRebateTypeID", ado::adInteger, 4},
               {"@RetailerRegionID", ado::adInteger, 4}, {"@PriceProtection", ado::adBoolean, 1},
               {"@AutoRenewal", ado::adBoolean, 1}, {"@RenewalDate", ado::adVariant}, {"@ExpirationDate", ado::adVariant}},
              [](Call& call) {
                  call.execute("UPDATE RetailerRegionOtherRebateInfo SET RebateActive = ?, OtherRebatePercent = ?, "
                               "RetailRebateTypeID = ?, RetailerRegionID = ?, PriceProtection = ?, AutoRenewal = ?, "
                               "RenewalDate = ?, ExpirationDate = ? WHERE RetailerRegionOtherRebateID = ?",
                               {call["@RebateActive"], call["@OtherRebatePercent"], call["@RetailRebateTypeID"],
                                call["@RetailerRegionID"], call["@PriceProtection"], call["@AutoRenewal"],
                                DateOrNull(call["@RenewalDate"], call.name()),
                                DateOrNull(call["@ExpirationDate"], call.name()), call["@RetailerRegionOtherRebateID"]});
              }});
    Register({"RetailerRegionOtherRebateInfoDeleteRow", {{"@RetailerRegionOtherRebateID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("DELETE FROM RetailerRegionOtherRebateInfo WHERE RetailerRegionOtherRebateID = ?",
                               {call["@RetailerRegionOtherRebateID"]});
              }});
    // The region's newest rebate information: the latest CreationDate, then the highest key.
    Register({"GetMostRecentRetailerRegionRebateInfo", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT TOP 1 * FROM RetailerRegionRebateInfo WHERE RetailerRegionID = ? "
                                  "ORDER BY CreationDate DESC, RetailerRegionRebateInfoID DESC",
                                  {call["@RetailerRegionID"]});
              }});
    Register({"GetRetailerRebateOtherByRetail", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows(CountedOtherRebatesSQL(), {call["@RetailerRegionID"]});
              }});
    // The rebate wizard's work rows of a region: one row per store of its tree (an inactive
    // store only when it sold in the period) with its sales and its amounts already paid for
    // an overlapping period, the base rate and one rate per counted other rebate. Returns the
    // captions of the rate columns as a select-list fragment.
    Register({"RetailerRebatePseudoPostEdit",
              {{"@retval", ado::adVarChar, 1000, ado::adParamOutput}, {"@RegionID", ado::adInteger, 4},
               {"@StartDate", ado::adVarChar, 20}, {"@EndDate", ado::adVarChar, 20}},
              [](Call& call) {
                  const basic::Variant region = call["@RegionID"];
                  const basic::Date start = basic::CDate(call["@StartDate"]);
                  const basic::Date end = basic::CDate(call["@EndDate"]);
                  const basic::Variant from(start), before(basic::DateAdd("d", 1, end)), last(end);
                  const auto others = countedOtherRebates(call, region);
                  if (others.size() > kRateColumns)
                      basic::Raise(kTooManyOtherRebates, call.name(),
                                   "The retailer has " + std::to_string(others.size()) +
                                       " active other rebates; the rebate wizard takes at most 10.");
                  std::string retval, rates, rateValues;
                  std::vector<basic::Variant> values;
                  for (size_t i = 0; i < others.size(); ++i) {
                      const std::string rate = "Rate" + std::to_string(i + 1);
                      retval += ", " + rate + " AS '" + doubledApostrophes(others[i].description + " (%)") + "'";
                      rates += ", " + rate;
                      rateValues += ", ?";
                      values.emplace_back(others[i].percent);
                  }
                  if (retval.size() > 1000)
                      basic::Raise(kRateCaptionsTooLong, call.name(),
                                   "The names of the retailer's other rebates are too long for the rebate wizard "
                                   "(more than 1000 characters together).");
                  call.execute(std::string("DELETE FROM RetailerRebatePseudoPost WHERE RetailerRegionID IN "
                                           "(SELECT RetailerRegionID FROM Retailers_V WHERE TopLevelParentID = ?)"),
                               {region});
                  const basic::Variant base = call.value(
                      "SELECT TOP 1 RebatePercent FROM RetailerRegionRebateInfo WHERE RetailerRegionID = ? "
                      "ORDER BY CreationDate DESC, RetailerRegionRebateInfoID DESC",
                      {region});
                  // The values in the order of the statement's placeholders.
                  std::vector<basic::Variant> parameters{base.isNull() ? basic::Variant(0.0) : base, from, before,
                                                         region, from, last};
                  parameters.insert(parameters.end(), values.begin(), values.end());
                  for (const auto& v : {region, basic::Variant(kInactiveBit), from, before}) parameters.push_back(v);
                  call.execute(
                      "INSERT INTO RetailerRebatePseudoPost (TopLevelParentID, RetailerRegionID, ParentRetailerRegionDesc, "
                      "RetailerRegionDesc, RetailerStoreNo, RetailerStoreState, Attributes, RebatePercent, "
                      "RetailerRegionPaymentAmt, RetailerRegionSalesAmt, RetailerRegionExistingPaymentAmt" + rates + ") "
                      "SELECT v.TopLevelParentID, v.RetailerRegionID, v.ParentRetailerRegionDesc, v.RetailerRegionDesc, "
                      "v.RetailerStoreNo, v.RetailerStoreState, v.Attributes, ?, 0, "
                      "(SELECT ISNULL(SUM(s.RetailerRegionSalesAmt), 0) FROM RetailerRegionSales AS s WHERE "
                      "s.RetailerRegionID = v.RetailerRegionID AND s.RetailerRegionSalesDate >= ? AND "
                      "s.RetailerRegionSalesDate < ? AND " + std::string(kCountedSale) + "), "
                      "(SELECT ISNULL(SUM(d.RetailerRegionBaseAmt), 0) FROM RetailerRegionPaymentDetail AS d "
                      "INNER JOIN RetailerRegionPayment AS p ON p.RetailerRegionPaymentID = d.RetailerRegionPaymentID "
                      "WHERE p.RetailerRegionID = ? AND d.RetailerRegionID = v.RetailerRegionID AND "
                      "p.PeriodEndDate >= ? AND p.PeriodStartDate <= ?)" + rateValues +
                      " FROM Retailers_V AS v WHERE v.TopLevelParentID = ? AND (ISNULL(v.Attributes, 0) & " +
                      std::to_string(kStoreBit) + ") <> 0 AND ((ISNULL(v.Attributes, 0) & ?) = 0 OR EXISTS "
                      "(SELECT 1 FROM RetailerRegionSales AS s WHERE s.RetailerRegionID = v.RetailerRegionID AND "
                      "s.RetailerRegionSalesDate >= ? AND s.RetailerRegionSalesDate < ? AND " + std::string(kCountedSale) +
                      ")) ORDER BY v.RetailerRegionID",
                      parameters);
                  call.setOutput("@retval", basic::Variant(retval));
              }});
    // Posts the rates the wizard left in its work rows to a payment: per store a detail line
    // for the base rate (type 0) and one per other rebate that applies to the store.
    Register({"RetailerRebatePostPseudoEdit",
              {{"@RegionID", ado::adInteger, 4}, {"@RetailerRegionPaymentID", ado::adInteger, 4}},
              [](Call& call) {
                  const basic::Variant region = call["@RegionID"], payment = call["@RetailerRegionPaymentID"];
                  const auto others = countedOtherRebates(call, region);
                  std::string rates;
                  for (size_t i = 0; i < others.size() && i < kRateColumns; ++i) rates += ", w.Rate" + std::to_string(i + 1);
                  const auto rows = call.execute("SELECT w.RetailerRegionID, w.RetailerRegionSalesAmt, w.RebatePercent, "
                                                 "w.Attributes" + rates + " " + kRegionWorkRows + " ORDER BY w.RetailerRegionID",
                                                 {region});
                  const auto line = [&](const basic::Variant& store, int32_t type, double rate, basic::Currency amount) {
                      call.execute("INSERT INTO RetailerRegionPaymentDetail (RetailerRegionPaymentID, RetailerRegionID, "
                                   "RetailRebateTypeID, RebateBaseValue, RetailerRegionBaseAmt) VALUES (?, ?, ?, ?, ?)",
                                   {payment, store, basic::Variant(type), basic::Variant(rate), basic::Variant(amount)});
                  };
                  long written = 0;
                  for (const auto& row : rows.results.front().rows) {
                      const basic::Currency sales = row[1].isNull() ? basic::Currency() : basic::CCur(row[1]);
                      const double base = row[2].isNull() ? 0.0 : basic::CDbl(row[2]);
                      const int32_t attributes = row[3].isNull() ? 0 : row[3].toLong();
                      line(row[0], 0, base, rateShare(base, sales));
                      ++written;
                      for (size_t i = 0; i + 4 < row.size() && i < others.size(); ++i) {
                          if (!others[i].appliesTo(attributes)) continue;
                          const double rate = row[i + 4].isNull() ? 0.0 : basic::CDbl(row[i + 4]);
                          line(row[0], others[i].type, rate, rateShare(rate, sales));
                          ++written;
                      }
                  }
                  call.setRowsAffected(written);
              }});
    // A fresh work table of a payment's amounts per store: RetailerRegionID, the base rate's
    // amount ("Base Rebate"), then one column per counted other rebate, named by its type;
    // returns its name. The base rate has its column so that the workbook's rebate lines add up
    // to the payment.
    Register({"RetailerRebatePseudoPostReport",
              {{"@retval", ado::adVarChar, 1000, ado::adParamOutput}, {"@RegionID", ado::adInteger, 4},
               {"@RetailerRegionPaymentID", ado::adInteger, 4}, {"@StartDate", ado::adVarChar, 20},
               {"@EndDate", ado::adVarChar, 20}},
              [](Call& call) {
                  const basic::Variant region = call["@RegionID"], payment = call["@RetailerRegionPaymentID"];
                  const auto others = countedOtherRebates(call, region);
                  std::vector<std::pair<std::string, std::string>> columns{{"RetailerRegionID", "INTEGER"},
                                                                           {kBaseRebateColumn, "MONEY"}};
                  std::set<std::string> taken{"retailerregionid", basic::LCase(kBaseRebateColumn)};
                  for (const auto& other : others) {
                      // Two rebates of one description still get a column each.
                      std::string name = other.description.empty() ? "Rebate" : other.description;
                      for (int n = 2; !taken.insert(basic::LCase(name)).second; ++n)
                          name = (other.description.empty() ? "Rebate" : other.description) + " " + std::to_string(n);
                      columns.emplace_back(name, "MONEY");
                  }
                  const std::string table = call.createWorkTable(columns);
                  const auto stores = call.execute(std::string("SELECT w.RetailerRegionID, w.Attributes ") + kRegionWorkRows +
                                                       " ORDER BY w.RetailerRegionID",
                                                   {region});
                  const auto lines = call.execute(
                      "SELECT RetailerRegionID, RetailRebateTypeID, RetailerRegionBaseAmt FROM RetailerRegionPaymentDetail "
                      "WHERE RetailerRegionPaymentID = ? ORDER BY RetailerRegionPaymentDetailID",
                      {payment});
                  std::map<int32_t, std::vector<PaymentLine>> linesOfStore;
                  for (const auto& row : lines.results.front().rows) {
                      if (row[0].isNull()) continue;
                      linesOfStore[row[0].toLong()].push_back(
                          {row[1].isNull() ? 0 : row[1].toLong(),
                           row[2].isNull() ? basic::Currency() : basic::CCur(row[2])});
                  }
                  std::string placeholders = "?, ?";
                  for (size_t i = 0; i < others.size(); ++i) placeholders += ", ?";
                  for (const auto& row : stores.results.front().rows) {
                      const int32_t store = row[0].isNull() ? 0 : row[0].toLong();
                      const int32_t attributes = row[1].isNull() ? 0 : row[1].toLong();
                      const auto found = linesOfStore.find(store);
                      const auto amounts = ReportAmounts(others, attributes,
                                                         found == linesOfStore.end() ? std::vector<PaymentLine>{}
                                                                                     : found->second);
                      std::vector<basic::Variant> values{row[0]};
                      for (const auto& amount : amounts) values.emplace_back(amount);
                      call.execute("INSERT INTO " + table + " VALUES (" + placeholders + ")", values);
                  }
                  call.setOutput("@retval", basic::Variant(table));
              }});
    // One row when the region has chosen the option (region first, then the option type).
    Register({"GetRetailRebateVisualOption",
              {{"@RetailerRegionID", ado::adInteger, 4}, {"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4}},
              [](Call& call) {
                  call.returnRows("SELECT RetailerRebateVisualOptionTypeID, RetailerRegionID FROM RetailerRebateVisualOption "
                                  "WHERE RetailerRegionID = ? AND RetailerRebateVisualOptionTypeID = ?",
                                  {call["@RetailerRegionID"], call["@RetailerRebateVisualOptionTypeID"]});
              }});
    // Stores a region's option; a pair stored already stays as it is and the call still
    // succeeds, reporting no row.
    Register({"RetailerRebateVisualOptionAddRow",
              {{"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("INSERT INTO RetailerRebateVisualOption (RetailerRebateVisualOptionTypeID, RetailerRegionID) "
                               "SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM RetailerRebateVisualOption WHERE "
                               "RetailerRebateVisualOptionTypeID = ? AND RetailerRegionID = ?)",
                               {call["@RetailerRebateVisualOptionTypeID"], call["@RetailerRegionID"],
                                call["@RetailerRebateVisualOptionTypeID"], call["@RetailerRegionID"]});
              }});
    Register({"RetailerRebateVisualOptionDeleteRow",
              {{"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4}, {"@RetailerRegionID", ado::adInteger, 4}},
              [](Call& call) {
                  call.execute("DELETE FROM RetailerRebateVisualOption WHERE RetailerRebateVisualOptionTypeID = ? AND "
                               "RetailerRegionID = ?",
                               {call["@RetailerRebateVisualOptionTypeID"], call["@RetailerRegionID"]});
              }});
    // The option type list: the caller numbers a new type.
    Register({"RetailerRebateVisualOptionTypeAddRow",
              {{"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4},
               {"@RetailerRebateVisualOptionDesc", ado::adVarChar, 100}},
              [](Call& call) {
                  call.execute("INSERT INTO RetailerRebateVisualOptionType (RetailerRebateVisualOptionTypeID, "
                               "RetailerRebateVisualOptionDesc) VALUES (?, ?)",
                               {call["@RetailerRebateVisualOptionTypeID"], call["@RetailerRebateVisualOptionDesc"]});
                  call.setIdentity(call["@RetailerRebateVisualOptionTypeID"]);
              }});
    Register({"RetailerRebateVisualOptionTypeUpdateRow",
              {{"@RetailerRebateVisualOptionTypeID", ado::adInteger, 4},
               {"@RetailerRebateVisualOptionDesc", ado::adVarChar, 100}},
              [](Call& call) {
                  call.execute("UPDATE RetailerRebateVisualOptionType SET RetailerRebateVisualOptionDesc = ? "
                               "WHERE RetailerRebateVisualOptionTypeID = ?",
                               {call["@RetailerRebateVisualOptionDesc"], call["@RetailerRebateVisualOptionTypeID"]});
              }});
    // Every option the region has chosen, in option-type order.
    Register({"GetRetailRebateVisualOptionAll", {{"@RetailerRegionID", ado::adInteger, 4}}, [](Call& call) {
                  call.returnRows("SELECT RetailerRebateVisualOptionTypeID, RetailerRegionID FROM RetailerRebateVisualOption "
                                  "WHERE RetailerRegionID = ? ORDER BY RetailerRebateVisualOptionTypeID",
                                  {call["@RetailerRegionID"]});
              }});
}

}  // namespace procedures
