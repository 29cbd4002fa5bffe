// Procedures of the accrual reports: the retailer accrual statement's work table with its
// quarterly payments and sales, the executive summary's work table and the mill accrual
// report's rows. "Plans of the period" are the retailer (or builder) accrual plans whose year
// lies between the start date's year and the end date's year; a plan line accrues its amount
// times its factor (a group III line its amount), and a line's group is its grouping's code,
// II when it has none. Sales never count rows carrying attribute bit 0x1000 or 0x4000.
#include <algorithm>
#include <map>
#include <set>

#include "database/procedures/All.h"
#include "database/procedures/Procedures.h"
#include "database/procedures/RegionTrees.h"
#include "platform/basic/Strings.h"

namespace procedures {

namespace {

using basic::Variant;

// The whole days from the start date to the end date: [from, to).
struct Period {
    Variant from, to;
    int firstYear = 0, lastYear = 0;
};
Period periodOf(const Variant& start, const Variant& end) {
    Period p;
    const basic::Date s = start.toDate().datePart(), e = end.toDate().datePart();
    p.from = Variant(s);
    p.to = Variant(basic::Date(e.serial() + 1));
    p.firstYear = s.year();
    p.lastYear = e.year();
    return p;
}
Period periodOf(Call& call) { return periodOf(call["@StartDate"], call["@EndDate"]); }
// The same days one calendar year earlier (29 February as 28 February).
Period yearBefore(Call& call) {
    auto back = [](const basic::Date d) {
        return Variant(basic::DateSerial(d.year() - 1, d.month(), d.month() == 2 ? std::min(d.day(), 28) : d.day()));
    };
    return periodOf(back(call["@StartDate"].toDate()), back(call["@EndDate"].toDate()));
}

double number(const Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : basic::CDbl(v); }
std::string text(const Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : basic::CStr(v); }
int quarterOf(const Variant& month) { return std::clamp((int(number(month)) - 1) / 3, 0, 3); }

// The accrual of one plan line: amount times factor, a group III line its amount alone.
double lineAccrual(const std::string& group, double amount, double factor) {
    return group == "III" ? amount : amount * factor;
}
std::string groupOf(const Variant& code) {
    const std::string g = basic::UCase(basic::Trim(text(code)));
    return g == "I" || g == "III" || g == "IV" ? g : "II";
}

// Each plan's accrual, for the plans the condition on `ah` selects.
std::map<int32_t, double> planAccruals(Call& call, const std::string& condition, const std::vector<Variant>& values) {
    std::map<int32_t, double> accruals;
    const auto lines = call.execute(
        "SELECT d.HeaderID, d.TransactionAmount, d.TransactionFactor, g.GroupingTypeCode FROM AccrualDetails AS d "
        "INNER JOIN AccrualHeaders AS ah ON ah.ID = d.HeaderID LEFT JOIN AccrualGroupings AS g ON g.ID = d.GroupingID "
        "WHERE " + condition, values);
    for (const auto& result : lines.results)
        for (const auto& row : result.rows)
            accruals[basic::CLng(row[0])] += lineAccrual(groupOf(row[3]), number(row[1]), number(row[2]));
    return accruals;
}

std::string periodCondition(const Period& p, const std::string& regionTypeCode) {
    return "ah.RegionTypeCode = '" + regionTypeCode + "' AND ah.TimePeriod >= '" + std::to_string(p.firstYear) +
           "' AND ah.TimePeriod <= '" + std::to_string(p.lastYear) + "'";
}

// No table holds a country: a customer whose address is in a Canadian province is Canadian.
std::string countryOf(const Variant& state) {
    static const std::set<std::string> provinces{"AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "QC", "SK", "YT"};
    return provinces.count(basic::UCase(basic::Trim(text(state)))) ? "CA" : "US";
}

std::string inList(const std::string& list) { return list.empty() ? "NULL" : list; }

// Counted sales of the regions (an IN list) in the period.
double subtreeSales(Call& call, const std::string& regions, const Period& p) {
    return number(call.value("SELECT SUM(s.RetailerRegionSalesAmt) FROM RetailerRegionSales AS s "
                             "INNER JOIN DistributorRetailerRegion AS dr ON dr.DistroRetailID = s.DistroRetailID "
                             "WHERE dr.RetailerRegionID IN (" + inList(regions) + ") AND s.RetailerRegionSalesDate >= ? "
                             "AND s.RetailerRegionSalesDate < ? AND (ISNULL(s.Attributes, 0) & 0x5000) = 0",
                             {p.from, p.to}));
}

// One row of money columns for the caller.
void returnMoneyRow(Call& call, const std::vector<std::pair<std::string, double>>& values) {
    ado::ResultSet rs;
    std::vector<Variant> row;
    for (const auto& [name, value] : values) {
        rs.columns.push_back({name, ado::adCurrency, 0, "", ""});
        row.push_back(Variant(basic::Currency::fromDouble(value)));
    }
    rs.rows.push_back(std::move(row));
    call.returnRows(std::move(rs));
}

// One row of the retailer accrual work table in the making.
struct AccrualRow {
    int32_t plan = 0, region = 0;
    std::string name, ftm, rsm, description, direct, country;
    double ewp = 0;                      // the builder plan's EWP average
    double amount[4] = {0, 0, 0, 0};     // groups I to IV
    double weighted[4] = {0, 0, 0, 0};   // amount × factor, for the summary's weighted factors
    double factor[4] = {0, 0, 0, 0};
    double total = 0;
};

void addLine(AccrualRow& row, const std::string& group, double amount, double factor) {
    const int g = group == "I" ? 0 : group == "II" ? 1 : group == "III" ? 2 : 3;
    row.amount[g] += amount;
    row.weighted[g] += amount * factor;
    row.factor[g] = factor;
    row.total += lineAccrual(group, amount, factor);
}

void finishSummaryRow(AccrualRow& row) {
    for (int g = 0; g < 4; ++g) row.factor[g] = row.amount[g] == 0 ? 0 : row.weighted[g] / row.amount[g];
}

// What sets the retailer's accrual work table apart from the builder's: the region table, the
// customer's extra columns (direct status and country, or the plan's EWP average) and the
// summary's order by country and direct status.
struct AccrualSide {
    std::string typeCode, table, key, nameColumn;
    bool retailer;
    std::string adjustmentRegion;   // the region an adjustment names when it belongs to no payment
};
const AccrualSide& retailerSide() {
    static const AccrualSide side{"R", "RetailerRegion", "RetailerRegionID", "RetailerRegionDesc", true, "RetailerRegionID"};
    return side;
}
const AccrualSide& builderSide() {
    static const AccrualSide side{"B", "BuilderRegion", "BuilderRegionID", "BuilderRegionName", false, "BuilderID"};
    return side;
}
std::string subtreeOf(Call& call, const AccrualSide& side, const Variant& root) {
    return side.retailer ? regions::RetailerSubtreeList(call, root) : regions::BuilderSubtreeList(call, root);
}

const std::vector<std::pair<std::string, std::string>>& groupColumns() {
    static const std::vector<std::pair<std::string, std::string>> columns{
        {"Group I LineAmount", "MONEY"}, {"Group I Factor", "FLOAT"}, {"Group II LineAmount", "MONEY"},
        {"Group II Factor", "FLOAT"}, {"Group III LineAmount", "MONEY"}, {"Group IV LineAmount", "MONEY"},
        {"Group IV Factor", "FLOAT"}, {"Group Total", "MONEY"}};
    return columns;
}

std::vector<std::pair<std::string, std::string>> accrualColumns(const AccrualSide& side) {
    std::vector<std::pair<std::string, std::string>> columns{{"ID", "INTEGER"}, {"RegionID", "INTEGER"},
                                                             {"RegionName", "VARCHAR(100)"}, {"FTM", "VARCHAR(50)"},
                                                             {"RSM", "VARCHAR(50)"}, {"Description", "VARCHAR(100)"}};
    if (side.retailer) {
        columns.push_back({"Direct", "VARCHAR(1)"});
        columns.push_back({"Country_Code", "VARCHAR(2)"});
    } else {
        columns.push_back({"EWP_Average", "MONEY"});
    }
    for (const auto& column : groupColumns()) columns.push_back(column);
    return columns;
}

Variant money(double v) { return Variant(basic::Currency::fromDouble(v)); }

void insertAccrualRow(Call& call, const AccrualSide& side, const std::string& table, const AccrualRow& r) {
    std::string names, marks;
    for (const auto& [name, type] : accrualColumns(side)) {
        names += (names.empty() ? "" : ", ") + std::string("[") + name + "]";
        marks += marks.empty() ? "?" : ", ?";
    }
    std::vector<Variant> values{Variant(r.plan), Variant(r.region), Variant(r.name), Variant(r.ftm), Variant(r.rsm),
                                Variant(r.description)};
    if (side.retailer) {
        values.push_back(Variant(r.direct));
        values.push_back(Variant(r.country));
    } else {
        values.push_back(money(r.ewp));
    }
    for (const Variant& v : {money(r.amount[0]), Variant(r.factor[0]), money(r.amount[1]), Variant(r.factor[1]),
                             money(r.amount[2]), money(r.amount[3]), Variant(r.factor[3]), money(r.total)})
        values.push_back(v);
    call.execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", values);
}

// The accrual work table of one side (name in @retval): one row per plan line (@Summary 0; a plan
// without lines: one row of zeros) or per plan (1: amounts summed per group, factors weighted by
// amount); Group Total the line's (plan's) accrual. @RegionID 0 takes every customer, else that
// region and those below it; @ManagerID 0 every manager, else the regions whose manager is that
// one or has it as regional sales manager. A plan's rows stay together; @OrderBy 4 sorts by FTM
// first, 3 by RSM first; the retailer summary then by country and direct status; then by name
// (0, 2) or by the accrual, largest first (1).
void accrualWorkTable(Call& call, const AccrualSide& side) {
    const Period p = periodOf(call);
    const bool summary = basic::CLng(call["@Summary"]) != 0;
    const int32_t orderBy = basic::CLng(call["@OrderBy"]);
    std::string condition = periodCondition(p, side.typeCode);
    std::vector<Variant> values;
    if (basic::CLng(call["@RegionID"]) != 0)
        condition += " AND ah.RegionID IN (" + inList(subtreeOf(call, side, call["@RegionID"])) + ")";
    if (basic::CLng(call["@ManagerID"]) != 0) {
        condition += " AND ah.RegionID IN (SELECT r." + side.key + " FROM " + side.table +
                     " AS r INNER JOIN FieldTechnicalManagers AS fm ON fm.ManagerID = r.ManagerID "
                     "WHERE fm.ManagerID = ? OR fm.RSM_ID = ?)";
        values = {call["@ManagerID"], call["@ManagerID"]};
    }
    std::map<int32_t, std::vector<AccrualRow>> rows;   // by plan
    std::vector<AccrualRow> plans;
    const std::string extras = side.retailer ? "r.Attributes, ca.State" : "0, NULL";
    const std::string address = side.retailer ? "LEFT JOIN CustomerAddresses AS ca ON ca.RegionID = ah.RegionID AND "
                                                "ca.RegionTypeCode = 'R' "
                                              : "";
    const auto headers = call.execute(
        "SELECT ah.ID, ah.RegionID, r." + side.nameColumn + ", fm.ManagerName, rsm.ManagerName, ah.Description, " +
            extras + ", ah.EWP_Average FROM AccrualHeaders AS ah LEFT JOIN " + side.table + " AS r ON r." + side.key +
            " = ah.RegionID LEFT JOIN FieldTechnicalManagers AS fm ON fm.ManagerID = r.ManagerID "
            "LEFT JOIN FieldTechnicalManagers AS rsm ON rsm.ManagerID = fm.RSM_ID " + address + "WHERE " + condition,
        values);
    for (const auto& result : headers.results)
        for (const auto& h : result.rows) {
            AccrualRow row;
            row.plan = basic::CLng(h[0]);
            row.region = h[1].isNull() ? 0 : basic::CLng(h[1]);
            row.name = text(h[2]);
            row.ftm = text(h[3]);
            row.rsm = text(h[4]);
            row.description = text(h[5]);
            row.direct = (int32_t(number(h[6])) & 0x2) ? "Y" : "N";
            row.country = countryOf(h[7]);
            row.ewp = number(h[8]);
            plans.push_back(row);
        }
    std::map<int32_t, const AccrualRow*> planOf;
    for (const auto& plan : plans) planOf[plan.plan] = &plan;
    const auto lines = call.execute(
        "SELECT d.HeaderID, d.TransactionAmount, d.TransactionFactor, g.GroupingTypeCode FROM AccrualDetails AS d "
        "INNER JOIN AccrualHeaders AS ah ON ah.ID = d.HeaderID "
        "LEFT JOIN AccrualGroupings AS g ON g.ID = d.GroupingID WHERE " + condition + " ORDER BY d.HeaderID, d.ID",
        values);
    for (const auto& result : lines.results)
        for (const auto& l : result.rows) {
            const int32_t id = basic::CLng(l[0]);
            auto found = planOf.find(id);
            if (found == planOf.end()) continue;
            auto& list = rows[id];
            if (summary && !list.empty()) {
                addLine(list.front(), groupOf(l[3]), number(l[1]), number(l[2]));
                continue;
            }
            AccrualRow row = *found->second;
            addLine(row, groupOf(l[3]), number(l[1]), number(l[2]));
            list.push_back(row);
        }
    for (auto& plan : plans) {
        auto& list = rows[plan.plan];
        if (list.empty()) list.push_back(plan);
        plan.total = 0;
        for (auto& row : list) {
            if (summary) finishSummaryRow(row);
            plan.total += row.total;
        }
    }
    // The order: the group (FTM or RSM), the retailer summary's country and direct status, then
    // the name or the accrual; ties by plan, so a plan's rows stay together.
    auto lower = [](const std::string& s) { return basic::LCase(s); };
    std::stable_sort(plans.begin(), plans.end(), [&](const AccrualRow& a, const AccrualRow& b) {
        auto key = [&](const AccrualRow& r) {
            std::string group = orderBy == 4 ? lower(r.ftm) : orderBy == 3 ? lower(r.rsm) : std::string();
            std::string sub = summary && side.retailer ? r.country + "|" + r.direct : std::string();
            return std::make_pair(group, sub);
        };
        const auto ka = key(a), kb = key(b);
        if (ka != kb) return ka < kb;
        if (orderBy == 1 && a.total != b.total) return a.total > b.total;
        if (lower(a.name) != lower(b.name)) return lower(a.name) < lower(b.name);
        return a.plan < b.plan;
    });
    const std::string table = call.createWorkTable(accrualColumns(side));
    for (const auto& plan : plans)
        for (const auto& row : rows[plan.plan]) insertAccrualRow(call, side, table, row);
    call.setOutput("@retval", table);
}

const std::vector<Parameter>& accrualParameters() {
    static const std::vector<Parameter> parameters{{"@retval", ado::adVarChar, 50, ado::adParamOutput},
                                                            {"@RegionID", ado::adInteger, 4},
                                                            {"@ManagerID", ado::adInteger, 4},
                                                            {"@StartDate", ado::adDate, 8},
                                                            {"@EndDate", ado::adDate, 8},
                                                            {"@Summary", ado::adInteger, 4, ado::adParamInput, Variant(0)},
                                                            {"@OrderBy", ado::adInteger, 4, ado::adParamInput, Variant(0)}};
    return parameters;
}

// Money of a region tree by calendar quarter of a date column, within the period.
struct Quarters {
    double q[4] = {0, 0, 0, 0};
};


// One line of the builder executive summaries: a builder with a plan of the period, its plans'
// lines summed per group (factors weighted by amount) and its plans' EWP average.
struct BuilderLine {
    int32_t region = 0;
    std::string name, ftm, rsm;
    double ewp = 0;
    int plans = 0;
    AccrualRow groups;
    std::vector<int32_t> planIDs;
};

// The builders with a plan of the period, ordered by name as the database orders text
// (without regard to case), so the engine's three recordsets meet key by key.
std::vector<BuilderLine> builderLines(Call& call, const Period& p) {
    const std::string condition = periodCondition(p, "B");
    std::map<int32_t, BuilderLine> byRegion;
    std::map<int32_t, int32_t> regionOfPlan;
    for (const auto& result :
         call.execute("SELECT ah.ID, ah.RegionID, b.BuilderRegionName, fm.ManagerName, rsm.ManagerName, ah.EWP_Average "
                      "FROM AccrualHeaders AS ah LEFT JOIN BuilderRegion AS b ON b.BuilderRegionID = ah.RegionID "
                      "LEFT JOIN FieldTechnicalManagers AS fm ON fm.ManagerID = b.ManagerID "
                      "LEFT JOIN FieldTechnicalManagers AS rsm ON rsm.ManagerID = fm.RSM_ID WHERE " + condition)
             .results)
        for (const auto& h : result.rows) {
            const int32_t region = h[1].isNull() ? 0 : basic::CLng(h[1]);
            BuilderLine& line = byRegion[region];
            line.region = region;
            line.name = text(h[2]);
            line.ftm = text(h[3]);
            line.rsm = text(h[4]);
            line.ewp += number(h[5]);
            ++line.plans;
            line.planIDs.push_back(basic::CLng(h[0]));
            regionOfPlan[basic::CLng(h[0])] = region;
        }
    for (const auto& result :
         call.execute("SELECT d.HeaderID, d.TransactionAmount, d.TransactionFactor, g.GroupingTypeCode FROM AccrualDetails AS d "
                      "INNER JOIN AccrualHeaders AS ah ON ah.ID = d.HeaderID "
                      "LEFT JOIN AccrualGroupings AS g ON g.ID = d.GroupingID WHERE " + condition)
             .results)
        for (const auto& l : result.rows) {
            auto found = regionOfPlan.find(basic::CLng(l[0]));
            if (found != regionOfPlan.end())
                addLine(byRegion[found->second].groups, groupOf(l[3]), number(l[1]), number(l[2]));
        }
    std::vector<BuilderLine> lines;
    for (auto& [region, line] : byRegion) {
        finishSummaryRow(line.groups);
        if (line.plans > 0) line.ewp /= line.plans;
        lines.push_back(line);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const BuilderLine& a, const BuilderLine& b) {
        return basic::CompareTextBlind(a.name, b.name) < 0;
    });
    return lines;
}

// Counted actual amounts of the builders (an IN list) in the period.
double builderActuals(Call& call, const std::string& builders, const Period& p) {
    return number(call.value("SELECT SUM(ActualAmt) FROM BuilderActual WHERE BuilderRegionID IN (" + inList(builders) +
                                 ") AND ActualDate >= ? AND ActualDate < ?",
                             {p.from, p.to}));
}

// Per builder and mill: the accrual allocated to the mill (plan accrual × the mill's accrual
// percent) and what the mill was paid (allocation payments of the builder's tree with their
// adjustments, payments whose period ends inside the dates). The mill columns are the mills of
// either, by name without regard to case, so the accruals and the payments line up.
struct MillColumns {
    std::vector<std::string> mills;   // column names, ordered
    std::map<int32_t, std::map<std::string, double>> accrued, paid;   // region → lower-cased mill → amount
};
MillColumns builderMillColumns(Call& call, const Period& p, const std::vector<BuilderLine>& lines) {
    MillColumns out;
    std::map<std::string, std::string> seen;   // lower-cased → as first met
    auto add = [&](std::map<int32_t, std::map<std::string, double>>& into, int32_t region, const Variant& mill,
                   double amount) {
        const std::string name = text(mill);
        const std::string key = basic::LCase(name);
        if (!seen.count(key)) seen[key] = name;
        into[region][key] += amount;
    };
    const auto accruals = planAccruals(call, periodCondition(p, "B"), {});
    std::map<int32_t, int32_t> regionOfPlan;
    for (const auto& line : lines)
        for (int32_t plan : line.planIDs) regionOfPlan[plan] = line.region;
    for (const auto& result :
         call.execute("SELECT aa.HeaderID, m.MillName, aa.AccrualPercent FROM AccrualAllocations AS aa "
                      "INNER JOIN AccrualHeaders AS ah ON ah.ID = aa.HeaderID INNER JOIN Mill AS m ON m.MillID = aa.MillID "
                      "WHERE " + periodCondition(p, "B"))
             .results)
        for (const auto& row : result.rows) {
            const int32_t plan = basic::CLng(row[0]);
            auto region = regionOfPlan.find(plan);
            auto accrual = accruals.find(plan);
            if (region != regionOfPlan.end())
                add(out.accrued, region->second, row[1], (accrual == accruals.end() ? 0.0 : accrual->second) * number(row[2]));
        }
    for (const auto& line : lines) {
        const std::string tree = inList(regions::BuilderSubtreeList(call, Variant(line.region)));
        for (const auto& result :
             call.execute("SELECT m.MillName, SUM(ap.RebateAmt) + SUM(ISNULL(aa.AdjAmt, 0)) FROM BuilderMillAllocPayment AS ap "
                          "INNER JOIN BuilderRegionPayment AS p ON p.BuilderRegionPaymentID = ap.BuilderRegionPaymentID "
                          "INNER JOIN Mill AS m ON m.MillID = ap.MillID "
                          "LEFT JOIN (SELECT BuilderMillAllocPaymentID, SUM(AdjAmt) AS AdjAmt FROM BuilderMillAllocAdjust "
                          "GROUP BY BuilderMillAllocPaymentID) AS aa ON aa.BuilderMillAllocPaymentID = ap.BuilderMillAllocPaymentID "
                          "WHERE p.BuilderRegionID IN (" + tree + ") AND p.PeriodEndDate >= ? AND p.PeriodEndDate < ? "
                          "GROUP BY m.MillName",
                          {p.from, p.to})
                 .results)
            for (const auto& row : result.rows) add(out.paid, line.region, row[0], number(row[1]));
    }
    for (const auto& [key, name] : seen) out.mills.push_back(name);
    std::stable_sort(out.mills.begin(), out.mills.end(),
                     [](const std::string& a, const std::string& b) { return basic::CompareTextBlind(a, b) < 0; });
    return out;
}

// The mill recordset (or work table) of the executive summaries: the builder's name, then one
// money column per mill.
ado::ResultSet millRows(const std::vector<BuilderLine>& lines, const MillColumns& columns, bool paid) {
    const auto& amounts = paid ? columns.paid : columns.accrued;
    ado::ResultSet rs;
    rs.columns.push_back({"Builder", ado::adVarChar, 100, "", ""});
    for (const auto& mill : columns.mills) rs.columns.push_back({mill, ado::adCurrency, 0, "", ""});
    for (const auto& line : lines) {
        std::vector<Variant> row{Variant(line.name)};
        auto found = amounts.find(line.region);
        for (const auto& mill : columns.mills) {
            double amount = 0;
            if (found != amounts.end()) {
                auto m = found->second.find(basic::LCase(mill));
                if (m != found->second.end()) amount = m->second;
            }
            row.push_back(money(amount));
        }
        rs.rows.push_back(std::move(row));
    }
    return rs;
}

std::string millWorkTable(Call& call, const ado::ResultSet& rs) {
    std::vector<std::pair<std::string, std::string>> columns{{"Builder", "VARCHAR(100)"}};
    std::string marks = "?";
    for (size_t i = 1; i < rs.columns.size(); ++i) {
        columns.push_back({rs.columns[i].name, "MONEY"});
        marks += ", ?";
    }
    const std::string table = call.createWorkTable(columns);
    for (const auto& row : rs.rows) call.execute("INSERT INTO " + table + " VALUES (" + marks + ")", row);
    return table;
}

// The region and the dates of the statements' quarterly procedures.
std::vector<Parameter> quarterParameters() {
    return {{"@RegionID", ado::adInteger, 4},
            {"@StartDate", ado::adDate, 8},
            {"@EndDate", ado::adDate, 8},
            {"@OrderBy", ado::adInteger, 4, ado::adParamInput, Variant(0)}};
}

// One row: Q1Payments … Q4Payments, the region tree's payments by calendar quarter of their
// period end inside the period; Q1Adjustments …, its payment adjustments by quarter of their
// date; Q1Credits …, the quarter's negative payments, which then stay out of the payments.
void quarterlyPayments(Call& call, const AccrualSide& side) {
    const Period p = periodOf(call);
    const std::string tree = inList(subtreeOf(call, side, call["@RegionID"]));
    const std::string payment = side.table + "Payment", paymentKey = payment + "ID";
    Quarters payments, credits, adjustments;
    for (const auto& result :
         call.execute("SELECT MONTH(PeriodEndDate), " + payment + "Amt FROM " + payment + " WHERE " + side.key +
                          " IN (" + tree + ") AND PeriodEndDate >= ? AND PeriodEndDate < ?",
                      {p.from, p.to}).results)
        for (const auto& row : result.rows) {
            const double amount = number(row[1]);
            (amount < 0 ? credits : payments).q[quarterOf(row[0])] += amount;
        }
    for (const auto& result :
         call.execute("SELECT MONTH(a.AdjDate), a.AdjAmt FROM " + payment + "Adjust AS a LEFT JOIN " + payment +
                          " AS p ON p." + paymentKey + " = a." + paymentKey + " WHERE COALESCE(p." + side.key + ", a." +
                          side.adjustmentRegion + ") IN (" + tree + ") AND a.AdjDate >= ? AND a.AdjDate < ?",
                      {p.from, p.to}).results)
        for (const auto& row : result.rows) adjustments.q[quarterOf(row[0])] += number(row[1]);
    std::vector<std::pair<std::string, double>> out;
    for (int q = 0; q < 4; ++q) out.emplace_back("Q" + std::to_string(q + 1) + "Payments", payments.q[q]);
    for (int q = 0; q < 4; ++q) out.emplace_back("Q" + std::to_string(q + 1) + "Adjustments", adjustments.q[q]);
    for (int q = 0; q < 4; ++q) out.emplace_back("Q" + std::to_string(q + 1) + "Credits", credits.q[q]);
    returnMoneyRow(call, out);
}

}  // namespace

void RegisterAccrualReports() {
    // The retailer accrual statement's work table: the columns of accrualColumns(retailerSide()).
    Register({"ReportRetailerAccrual", accrualParameters(), [](Call& call) { accrualWorkTable(call, retailerSide()); }});
    // The builder accrual report's: the columns of accrualColumns(builderSide()).
    Register({"ReportBuilderAccrual", accrualParameters(), [](Call& call) { accrualWorkTable(call, builderSide()); }});

    // The retailer tree's payments, adjustments and credits by quarter (quarterlyPayments).
    Register({"ReportRetailerAccrualPayment", quarterParameters(),
              [](Call& call) { quarterlyPayments(call, retailerSide()); }});

    // Always one row, zeros when nothing sold: Q1Sales … Q4Sales, the counted sales of the
    // region tree by calendar quarter of the sales date, inside the dates given.
    Register({"ReportRetailerAccrualSales",
              quarterParameters(),
              [](Call& call) {
                  const Period p = periodOf(call);
                  const std::string tree = inList(regions::RetailerSubtreeList(call, call["@RegionID"]));
                  Quarters sales;
                  for (const auto& result :
                       call.execute("SELECT MONTH(s.RetailerRegionSalesDate), SUM(s.RetailerRegionSalesAmt) "
                                    "FROM RetailerRegionSales AS s INNER JOIN DistributorRetailerRegion AS dr "
                                    "ON dr.DistroRetailID = s.DistroRetailID WHERE dr.RetailerRegionID IN (" + tree + ") "
                                    "AND s.RetailerRegionSalesDate >= ? AND s.RetailerRegionSalesDate < ? "
                                    "AND (ISNULL(s.Attributes, 0) & 0x5000) = 0 GROUP BY MONTH(s.RetailerRegionSalesDate)",
                                    {p.from, p.to}).results)
                      for (const auto& row : result.rows) sales.q[quarterOf(row[0])] += number(row[1]);
                  std::vector<std::pair<std::string, double>> out;
                  for (int q = 0; q < 4; ++q) out.emplace_back("Q" + std::to_string(q + 1) + "Sales", sales.q[q]);
                  returnMoneyRow(call, out);
              }});

    // The executive summary's work table (name in @retval, at most 20 characters): one line per
    // retailer with a plan of the period: RetailerName, FTM, RSM, Direct ('Y'/'N'),
    // PriorYearSales (the same days a year before), Sales, Accrual (of its plans), Payments
    // (of its tree, by period end inside the period); ordered by Direct, then by name.
    Register({"Report_ExecRetailerAccrual",
              {{"@retval", ado::adVarChar, 20, ado::adParamOutput},
               {"@StartDate", ado::adDate, 8},
               {"@EndDate", ado::adDate, 8}},
              [](Call& call) {
                  const Period p = periodOf(call), before = yearBefore(call);
                  const std::string condition = periodCondition(p, "R");
                  const auto accruals = planAccruals(call, condition, {});
                  struct Line {
                      int32_t region;
                      std::string name, ftm, rsm, direct;
                      double accrual = 0;
                  };
                  std::map<int32_t, Line> lines;
                  const auto headers = call.execute(
                      "SELECT ah.ID, ah.RegionID, r.RetailerRegionDesc, fm.ManagerName, rsm.ManagerName, r.Attributes "
                      "FROM AccrualHeaders AS ah LEFT JOIN RetailerRegion AS r ON r.RetailerRegionID = ah.RegionID "
                      "LEFT JOIN FieldTechnicalManagers AS fm ON fm.ManagerID = r.ManagerID "
                      "LEFT JOIN FieldTechnicalManagers AS rsm ON rsm.ManagerID = fm.RSM_ID WHERE " + condition);
                  for (const auto& result : headers.results)
                      for (const auto& h : result.rows) {
                          const int32_t region = h[1].isNull() ? 0 : basic::CLng(h[1]);
                          auto [it, added] = lines.try_emplace(region, Line{region, text(h[2]), text(h[3]), text(h[4]),
                                                                            (int32_t(number(h[5])) & 0x2) ? "Y" : "N"});
                          auto found = accruals.find(basic::CLng(h[0]));
                          if (found != accruals.end()) it->second.accrual += found->second;
                      }
                  std::vector<Line> ordered;
                  for (auto& [region, line] : lines) ordered.push_back(line);
                  std::stable_sort(ordered.begin(), ordered.end(), [](const Line& a, const Line& b) {
                      if (a.direct != b.direct) return a.direct < b.direct;
                      return basic::LCase(a.name) < basic::LCase(b.name);
                  });
                  const std::string table = call.createWorkTable(
                      {{"RetailerName", "VARCHAR(50)"}, {"FTM", "VARCHAR(50)"}, {"RSM", "VARCHAR(50)"}, {"Direct", "VARCHAR(1)"},
                       {"PriorYearSales", "MONEY"}, {"Sales", "MONEY"}, {"Accrual", "MONEY"}, {"Payments", "MONEY"}});
                  for (const auto& line : ordered) {
                      const std::string tree = inList(regions::RetailerSubtreeList(call, Variant(line.region)));
                      const double paid = number(call.value(
                          "SELECT SUM(RetailerRegionPaymentAmt) FROM RetailerRegionPayment WHERE RetailerRegionID IN (" +
                              tree + ") AND PeriodEndDate >= ? AND PeriodEndDate < ?",
                          {p.from, p.to}));
                      call.execute("INSERT INTO " + table + " (RetailerName, FTM, RSM, Direct, PriorYearSales, Sales, Accrual, "
                                   "Payments) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                   {Variant(line.name), Variant(line.ftm), Variant(line.rsm), Variant(line.direct),
                                    money(subtreeSales(call, tree, before)), money(subtreeSales(call, tree, p)),
                                    money(line.accrual), money(paid)});
                  }
                  call.setOutput("@retval", table);
              }});

    // The mill accrual report. @Summary 0: one row per mill, by name: RetailerMillAllocation and
    // BuilderMillAllocation, the sums over the retailer (builder) plans of the period of the
    // plan's accrual times the mill's accrual percent. 1 (retailer) and 2 (builder): MillName,
    // PaymentMonth (month of the payment's period end), AllocationAmount (its mill allocation
    // payments) and AdjustmentAmount (their adjustments), for payments whose period ends inside
    // the dates, by mill name and month. @RegionID and @ManagerID are taken and not used.
    Register({"ReportMillAccrual",
              {{"@RegionID", ado::adInteger, 4, ado::adParamInput, Variant(0)},
               {"@ManagerID", ado::adInteger, 4, ado::adParamInput, Variant(0)},
               {"@StartDate", ado::adDate, 8},
               {"@EndDate", ado::adDate, 8},
               {"@Summary", ado::adInteger, 4, ado::adParamInput, Variant(0)}},
              [](Call& call) {
                  const Period p = periodOf(call);
                  const int32_t summary = basic::CLng(call["@Summary"]);
                  if (summary == 0) {
                      std::map<int32_t, double> retailer, builder;
                      for (const char* kind : {"R", "B"}) {
                          const std::string condition = periodCondition(p, kind);
                          const auto accruals = planAccruals(call, condition, {});
                          auto& into = std::string(kind) == "R" ? retailer : builder;
                          for (const auto& result :
                               call.execute("SELECT aa.HeaderID, aa.MillID, aa.AccrualPercent FROM AccrualAllocations AS aa "
                                            "INNER JOIN AccrualHeaders AS ah ON ah.ID = aa.HeaderID WHERE " + condition).results)
                              for (const auto& row : result.rows) {
                                  auto found = accruals.find(basic::CLng(row[0]));
                                  if (found != accruals.end())
                                      into[basic::CLng(row[1])] += found->second * number(row[2]);
                              }
                      }
                      ado::ResultSet rs;
                      rs.columns = {{"MillName", ado::adVarChar, 50, "", ""},
                                    {"RetailerMillAllocation", ado::adCurrency, 0, "", ""},
                                    {"BuilderMillAllocation", ado::adCurrency, 0, "", ""}};
                      for (const auto& result : call.execute("SELECT MillID, MillName FROM Mill ORDER BY MillName, MillID").results)
                          for (const auto& row : result.rows) {
                              const int32_t mill = basic::CLng(row[0]);
                              rs.rows.push_back({row[1], Variant(basic::Currency::fromDouble(retailer[mill])),
                                                 Variant(basic::Currency::fromDouble(builder[mill]))});
                          }
                      call.returnRows(std::move(rs));
                      return;
                  }
                  const bool retail = summary == 1;
                  const std::string payment = retail ? "RetailerRegionPayment" : "BuilderRegionPayment";
                  const std::string alloc = retail ? "RetailMillAllocPayment" : "BuilderMillAllocPayment";
                  const std::string adjust = retail ? "RetailMillAllocAdjust" : "BuilderMillAllocAdjust";
                  const std::string allocKey = retail ? "RetailMillAllocPaymentID" : "BuilderMillAllocPaymentID";
                  const std::string paymentKey = payment + "ID";
                  // The adjustments are summed per allocation payment before the join, so a payment
                  // with several adjustments counts its own amount once.
                  call.returnRows("SELECT m.MillName, MONTH(p.PeriodEndDate) AS PaymentMonth, SUM(ap.RebateAmt) AS "
                                  "AllocationAmount, SUM(ISNULL(aa.AdjAmt, 0)) AS AdjustmentAmount FROM " + alloc + " AS ap "
                                  "INNER JOIN " + payment + " AS p ON p." + paymentKey + " = ap." + paymentKey + " "
                                  "INNER JOIN Mill AS m ON m.MillID = ap.MillID "
                                  "LEFT JOIN (SELECT " + allocKey + ", SUM(AdjAmt) AS AdjAmt FROM " + adjust + " GROUP BY " +
                                      allocKey + ") AS aa ON aa." + allocKey + " = ap." + allocKey + " "
                                  "WHERE p.PeriodEndDate >= ? AND p.PeriodEndDate < ? "
                                  "GROUP BY m.MillName, MONTH(p.PeriodEndDate) ORDER BY m.MillName, MONTH(p.PeriodEndDate)",
                                  {p.from, p.to});
              }});
    // ---- the builder accrual report ----

    // One row per group met, in the order I, II, III, IV: GroupingTypeCode; Q1SalesAmount …
    // Q4SalesAmount, the actual amounts of the builder's tree by calendar quarter of their date
    // inside the period, the group taken from the actual's base type; Q1AvgRebateFactor …, the
    // amount-weighted factor of the quarter (0 when nothing).
    Register({"ReportBuilderAccrualSales",
              quarterParameters(),
              [](Call& call) {
                  const Period p = periodOf(call);
                  const std::string tree = inList(regions::BuilderSubtreeList(call, call["@RegionID"]));
                  std::map<std::string, std::pair<Quarters, Quarters>> groups;   // amounts, amount × factor
                  for (const auto& result :
                       call.execute("SELECT g.GroupingTypeCode, MONTH(a.ActualDate), a.ActualAmt, a.BuilderAmtFactor "
                                    "FROM BuilderActual AS a LEFT JOIN BuilderRebateBaseType AS t "
                                    "ON t.BuilderRebateBaseTypeID = a.BuilderAmtTypeID "
                                    "LEFT JOIN AccrualGroupings AS g ON g.ID = t.AccrualGroupingID "
                                    "WHERE a.BuilderRegionID IN (" + tree + ") AND a.ActualDate >= ? AND a.ActualDate < ?",
                                    {p.from, p.to}).results)
                      for (const auto& row : result.rows) {
                          auto& [amounts, weighted] = groups[groupOf(row[0])];
                          const int q = quarterOf(row[1]);
                          amounts.q[q] += number(row[2]);
                          weighted.q[q] += number(row[2]) * number(row[3]);
                      }
                  ado::ResultSet rs;
                  rs.columns.push_back({"GroupingTypeCode", ado::adVarChar, 4, "", ""});
                  for (int q = 1; q <= 4; ++q) rs.columns.push_back({"Q" + std::to_string(q) + "SalesAmount", ado::adCurrency, 0, "", ""});
                  for (int q = 1; q <= 4; ++q) rs.columns.push_back({"Q" + std::to_string(q) + "AvgRebateFactor", ado::adDouble, 0, "", ""});
                  for (const char* code : {"I", "II", "III", "IV"}) {
                      auto found = groups.find(code);
                      if (found == groups.end()) continue;
                      const auto& [amounts, weighted] = found->second;
                      std::vector<Variant> row{Variant(std::string(code))};
                      for (int q = 0; q < 4; ++q) row.push_back(money(amounts.q[q]));
                      for (int q = 0; q < 4; ++q) row.push_back(Variant(amounts.q[q] == 0 ? 0.0 : weighted.q[q] / amounts.q[q]));
                      rs.rows.push_back(std::move(row));
                  }
                  call.returnRows(std::move(rs));
              }});

    // The builder tree's, the same way.
    Register({"ReportBuilderAccrualPayment", quarterParameters(),
              [](Call& call) { quarterlyPayments(call, builderSide()); }});

    // The executive summaries' first recordset: per builder with a plan of the period, by name:
    // BuilderName (the key), FTM, RSM, EWP_Average (of its plans), PriorYearActuals (the same days
    // a year before), Actuals, Accrual and Payments (its tree's, by period end), then the eight
    // group columns of its plans' lines.
    Register({"ReportExecBuilderAccrual",
              {{"@StartDate", ado::adDate, 8}, {"@EndDate", ado::adDate, 8}},
              [](Call& call) {
                  const Period p = periodOf(call), before = yearBefore(call);
                  ado::ResultSet rs;
                  for (const char* name : {"BuilderName", "FTM", "RSM"}) rs.columns.push_back({name, ado::adVarChar, 100, "", ""});
                  for (const char* name : {"EWP_Average", "PriorYearActuals", "Actuals", "Accrual", "Payments"})
                      rs.columns.push_back({name, ado::adCurrency, 0, "", ""});
                  for (const auto& [name, type] : groupColumns())
                      rs.columns.push_back({name, type == "FLOAT" ? ado::adDouble : ado::adCurrency, 0, "", ""});
                  for (const auto& line : builderLines(call, p)) {
                      const std::string tree = inList(regions::BuilderSubtreeList(call, Variant(line.region)));
                      const double paid = number(call.value("SELECT SUM(BuilderRegionPaymentAmt) FROM BuilderRegionPayment "
                                                            "WHERE BuilderRegionID IN (" + tree + ") AND PeriodEndDate >= ? "
                                                            "AND PeriodEndDate < ?",
                                                            {p.from, p.to}));
                      const AccrualRow& g = line.groups;
                      rs.rows.push_back({Variant(line.name), Variant(line.ftm), Variant(line.rsm), money(line.ewp),
                                         money(builderActuals(call, tree, before)), money(builderActuals(call, tree, p)),
                                         money(g.total), money(paid), money(g.amount[0]), Variant(g.factor[0]),
                                         money(g.amount[1]), Variant(g.factor[1]), money(g.amount[2]), money(g.amount[3]),
                                         Variant(g.factor[3]), money(g.total)});
                  }
                  call.returnRows(std::move(rs));
              }});

    // The mill recordsets of the executive summaries: per builder of ReportExecBuilderAccrual, in
    // its order, the builder's name and one column per mill named by the mill: the accrual
    // allocated to it, or what it was paid in the period. The Exec… forms leave them in a work
    // table (name in @retval).
    for (const bool paid : {false, true}) {
        auto rows = [paid](Call& call) {
            const Period p = periodOf(call);
            const auto lines = builderLines(call, p);
            return millRows(lines, builderMillColumns(call, p, lines), paid);
        };
        Register({paid ? "ReportBuilderMillPayments" : "ReportBuilderMillAccruals",
                  {{"@StartDate", ado::adDate, 8}, {"@EndDate", ado::adDate, 8}},
                  [rows](Call& call) { call.returnRows(rows(call)); }});
        Register({paid ? "ReportExecBuilderMillPayments" : "ReportExecBuilderMillAccruals",
                  {{"@retval", ado::adVarChar, 50, ado::adParamOutput},
                   {"@StartDate", ado::adDate, 8},
                   {"@EndDate", ado::adDate, 8}},
                  [rows](Call& call) { call.setOutput("@retval", millWorkTable(call, rows(call))); }});
    }
}

}  // namespace procedures
