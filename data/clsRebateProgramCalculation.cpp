// The tiered rebate of the builder programs due at a period's end, as the builder rebate
// calculator asks for it: one program at a time, its tiers walked against the calculator's
// rows, one transaction per program under the builder's payment header of that date.
#include <algorithm>
#include <optional>

#include "data/FirstRow.h"
#include "data/clsDB.h"
#include "data/clsRebateProgram.h"

using basic::Currency;
using basic::Variant;

namespace {

struct Tier {
    int32_t id = 0;
    Variant type;                    // the tier's base type; Null reads as 0
    double factor = 0;               // Null reads as 0, the factor of a new tier
    std::optional<Currency> ceiling; // none: Null
};

// The walk expects the lowest ceiling first: a null ceiling last, equal ceilings in the order
// the tiers were added.
std::vector<Tier> tiersByCeiling(int32_t programID) {
    std::vector<Tier> tiers;
    auto rs = gDB().GetRebateProgramTierRecordSet(programID);
    if (clsdb_detail::hasRow(*rs)) {
        for (; !rs->EOF_(); rs->MoveNext()) {
            Tier t;
            t.id = FrameWork::ConvertType((*rs)(Variant("ID")), basic::vbLong).toLong();
            t.type = (*rs)(Variant("Type"));
            const Variant factor = (*rs)(Variant("Factor")), ceiling = (*rs)(Variant("Ceiling"));
            t.factor = factor.isNull() ? 0.0 : basic::CDbl(factor);
            if (!ceiling.isNull()) t.ceiling = basic::CCur(ceiling);
            tiers.push_back(t);
        }
    }
    clsdb_detail::closeQuietly(rs);
    std::stable_sort(tiers.begin(), tiers.end(), [](const Tier& a, const Tier& b) {
        if (a.ceiling.has_value() != b.ceiling.has_value()) return a.ceiling.has_value();
        if (a.ceiling && *a.ceiling != *b.ceiling) return *a.ceiling < *b.ceiling;
        return a.id < b.id;
    });
    return tiers;
}

// A rebate in currency: the product rounded to four decimals.
Currency times(Currency amount, double factor) { return Currency::fromDouble(amount.toDouble() * factor); }

// The first row whose base type is the tier's (an empty field and a Null type both read as 0);
// -1 when none is.
long rowOfType(const std::vector<clsRebateProgram::RebateRow>& rows, const Variant& tierType) {
    const double type = tierType.isNull() || tierType.isEmpty() ? 0.0 : basic::CDbl(tierType);
    for (size_t r = 0; r < rows.size(); ++r) {
        const Variant& field = rows[r][0];
        const bool match = field.isEmpty() ? type == 0.0 : basic::IsNumeric(field) && basic::CDbl(field) == type;
        if (match) return static_cast<long>(r);
    }
    return -1;
}

Currency currencyOf(const Variant& value) { return value.isEmpty() || value.isNull() ? Currency() : basic::CCur(value); }

void addNote(Variant& notes, const std::string& name) {
    const std::string before = notes.isEmpty() || notes.isNull() ? std::string() : basic::CStr(notes);
    notes = Variant(basic::Trim(before).empty() ? before + name : before + "; " + name);
}

// What one program's walk leaves: the rebate of an "R" or "N" program and the row it goes to,
// and the pair its transaction records.
struct ProgramResult {
    long row = -1;
    Currency rebate;
    Currency amount;
    Currency baseValue;
};

ProgramResult walkTiers(const std::vector<Tier>& tiers, std::vector<clsRebateProgram::RebateRow>& rows,
                        const std::string& calcCode, const std::string& name, Currency priorPayments,
                        Currency historyBase) {
    ProgramResult result;
    bool finished = false;
    size_t i = 0;
    while (i < tiers.size() && !finished) {
        const long row = rowOfType(rows, tiers[i].type);
        if (row >= 0) {
            auto& line = rows[static_cast<size_t>(row)];
            const Currency base = currencyOf(line[1]);
            addNote(line[4], name);
            line[2] = Variant(tiers[i].factor);
            Currency priorBase = historyBase;
            if (calcCode == "R") {
                result.row = row;
                const Currency total = priorBase + base;
                // The whole running total at the factor of the first tier that covers it.
                for (; i < tiers.size(); ++i) {
                    if (tiers[i].ceiling && *tiers[i].ceiling >= total) {
                        result.rebate = times(total, tiers[i].factor) - priorPayments;
                        finished = true;
                        break;
                    }
                }
            } else if (calcCode == "N") {
                result.row = row;
                Currency left = base;
                // Each slice of the base at the factor of the tier it falls in, from the first
                // tier above what was based before.
                for (; i < tiers.size(); ++i)
                    if (tiers[i].ceiling && *tiers[i].ceiling > priorBase) break;
                if (i < tiers.size()) {
                    const Currency slice = std::min(*tiers[i].ceiling - priorBase, left);
                    result.rebate = times(slice, tiers[i].factor);
                    left -= slice;
                    priorBase += slice;
                    for (++i; i < tiers.size(); ++i) {
                        if (left == Currency()) {
                            finished = true;
                            break;
                        }
                        const auto& ceiling = tiers[i].ceiling;
                        const Currency next = ceiling && priorBase + left > *ceiling ? *ceiling - priorBase : left;
                        result.rebate += times(next, tiers[i].factor);
                        left -= next;
                        priorBase += next;
                    }
                }
                result.amount = left;
            } else if (calcCode == "B") {
                Currency rebate = times(base, tiers[i].factor);
                const auto& ceiling = tiers[i].ceiling;
                if (ceiling && *ceiling != Currency() && rebate > *ceiling - priorPayments) rebate = *ceiling - priorPayments;
                line[3] = Variant(currencyOf(line[3]) - rebate);
                result.amount += rebate;
                result.baseValue += base;
            }
        }
        if (i < tiers.size()) ++i;
    }
    return result;
}

}  // namespace

void clsRebateProgram::CalculateBuilderProgramRebate(const basic::Date& periodEnd, std::vector<RebateRow>& rows,
                                                     bool newPayment) {
    const auto& exec = gDB().DBExec();
    const std::string endText = basic::Format(Variant(periodEnd), "mm/dd/yyyy");
    const std::string endLiteral = util_.SQLFormatDate(Variant(periodEnd), false);
    const std::string region = std::to_string(regionID_);
    auto programs = gDB().GetProgramNames(regionTypeCode_, regionID_, endText, false);
    struct Due {
        int32_t id;
        std::string calcCode, name;
    };
    std::vector<Due> due;
    if (clsdb_detail::hasRow(*programs))
        for (; !programs->EOF_(); programs->MoveNext())
            due.push_back({FrameWork::ConvertType((*programs)(Variant("RebateProgramID")), basic::vbLong).toLong(),
                           FrameWork::ConvertType((*programs)(Variant("RebateProgramTieredCalcCode")), basic::vbString).toString(),
                           FrameWork::ConvertType((*programs)(Variant("RebateProgramName")), basic::vbString).toString()});
    clsdb_detail::closeQuietly(programs);

    bool headerKnown = false;
    for (const Due& program : due) {
        const std::vector<Tier> tiers = tiersByCeiling(program.id);

        // The header of this date: the newest one, or a new one the first time the call asks for
        // it. Later programs of the call find the same one, so it is looked up once.
        if (!headerKnown) {
            const Variant found = clsdb_detail::firstField(
                exec->ExecSimpleSQL("SELECT MAX(p.BuilderRegionPaymentID) FROM BuilderRegionPayment AS p WHERE "
                                    "p.BuilderRegionID = " + region + " AND p.BuilderRegionPaymentDate = " + endLiteral,
                                    true),
                Variant(int32_t{0}));
            if (found.isNull() || found.isEmpty() || newPayment) {
                paymentID_ = exec->RunInsertSQLReturnID(
                    "INSERT INTO BuilderRegionPayment (BuilderRegionID, BuilderRegionPaymentDate, BuilderRegionPaymentAmt, "
                    "BuilderRegionPaymentNote) VALUES (" + region + ", " + endLiteral + ", 0, " +
                    util_.SQLFormatChar(Variant(program.name), true) + ")");
            } else {
                paymentID_ = basic::CLng(found);
            }
            headerKnown = true;
        }

        // What was paid and based on the program for this builder on every other date.
        auto history = gDB().GetProgramPaymentHistoryRecordSet(program.id, regionID_, endText);
        Currency priorPayments, priorBase;
        if (clsdb_detail::hasRow(*history)) {
            priorPayments = currencyOf((*history)(Variant("TotalPayments")));
            priorBase = currencyOf((*history)(Variant("TotalBaseValues")));
        }
        clsdb_detail::closeQuietly(history);

        const ProgramResult result = walkTiers(tiers, rows, program.calcCode, program.name, priorPayments, priorBase);
        SaveProgramTransaction(result.amount, result.baseValue, endLiteral, program.id);
        if (program.calcCode != "S" && program.calcCode != "B" && result.row >= 0) {
            auto& adjustment = rows[static_cast<size_t>(result.row)][3];
            adjustment = Variant(currencyOf(adjustment) + result.rebate);
        }
    }
}

void clsRebateProgram::SaveProgramTransaction(Currency amount, Currency baseValue, const std::string& endLiteral,
                                              int32_t programID) {
    try {
        const int32_t id = programID == -1 ? programID_ : programID;
        auto rs = gDB().DBExec()->RunSQLReturnRS_RW(
            "SELECT t.RebatePaymentTransID, t.RebatePaymentAmt, t.RebateBaseValue, t.RebateProgramID, "
            "t.RegionPaymentID AS BuilderRegionPaymentID, t.RegionID FROM BuilderRegionPayment AS p "
            "INNER JOIN RebatePaymentTrans AS t ON t.RegionPaymentID = p.BuilderRegionPaymentID "
            "WHERE t.RebateProgramID = " + std::to_string(id) + " AND p.BuilderRegionPaymentID = " + std::to_string(paymentID_) +
            " AND t.RegionID = " + std::to_string(regionID_) + " AND p.BuilderRegionPaymentDate = " + endLiteral);
        if (!clsdb_detail::hasRow(*rs)) {
            rs->AddNew();
            rs->Fields(Variant("RegionID")).setValue(Variant(regionID_));
            rs->Fields(Variant("BuilderRegionPaymentID")).setValue(Variant(paymentID_));
            rs->Fields(Variant("RebateProgramID")).setValue(Variant(id));
        }
        rs->Fields(Variant("RebatePaymentAmt")).setValue(Variant(amount));
        rs->Fields(Variant("RebateBaseValue")).setValue(Variant(baseValue));
        rs->Update();
        rs->Close();
    } catch (...) { basic::Reraise("[RebateProgram.AddRow]"); }
}
