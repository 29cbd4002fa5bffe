/*
 * Keeps the Reports window's runs in one registry, a map by option number plus a single slot for
 * the mill allocation group, and runs the two reports the window runs itself. Both build a fresh
 * Report_Simple engine for each call. The reduction export works in three steps: a stored
 * procedure fills a work table, the engine writes that table's rows, and the table is dropped.
 */
#include "reports/ReportRuns.h"

#include <map>

#include "data/clsDB.h"
#include "platform/basic/Strings.h"
#include "platform/basic/Variant.h"
#include "reports/Report_Simple.h"

namespace reports {

namespace {
struct Registry {
    std::map<int, ReportRun> options;
    ReportRun millAllocation;
};
Registry& registry() {
    // A function-local static is built on first use, so registering from start-up code does not
    // depend on the order in which other files' statics are initialised.
    static Registry runs;
    return runs;
}
}  // namespace

void RegisterReportRun(int option, ReportRun run) { registry().options[option] = std::move(run); }
void RegisterMillAllocationRun(ReportRun run) { registry().millAllocation = std::move(run); }

const ReportRun* FindReportRun(int option) {
    auto found = registry().options.find(option);
    // A missing option and an option registered with an empty function both give nullptr, so an
    // empty run counts as no run.
    return found == registry().options.end() || !found->second ? nullptr : &found->second;
}

const ReportRun* FindMillAllocationRun() {
    // An empty slot gives nullptr, as an unregistered one does.
    return registry().millAllocation ? &registry().millAllocation : nullptr;
}

// Assigning a fresh Registry empties the map and the mill allocation slot together.
void ClearReportRuns() { registry() = {}; }

std::string RunPaymentVariance(const std::string& regionTypeCode, basic::Date periodStart, basic::Date periodEnd,
                               const std::string& templateDir, QWidget* owner) {
    Report_Simple engine;
    // The procedure's parameters appear in the query text by name, and the engine is given the
    // region type code and the period to supply them.
    return engine.CreateReport(regionTypeCode, "PaymentVariance.xlt", "", periodStart, periodEnd, templateDir, owner,
                               "EXEC PaymentVarianceReport @RegionTypeCode, @StartDate, @EndDate");
}

std::string RunReductionExport(basic::Date periodStart, basic::Date periodEnd, const std::string& templateDir,
                               QWidget* owner) {
    Report_Simple engine;
    const auto& db = gDB().DBExec();
    // The period as short-date texts, without a time of day.
    const std::string start = basic::CStr(basic::Variant(periodStart));
    const std::string end = basic::CStr(basic::Variant(periodEnd));
    const SQLExec::ParamList params{
        db->BuildParamArrayElement("@retval", ado::adVarChar, 20, std::string(), ado::adParamOutput),
        db->BuildParamArrayElement("@StartDate", ado::adVarChar, int16_t(start.size()), start, ado::adParamInput),
        db->BuildParamArrayElement("@EndDate", ado::adVarChar, int16_t(end.size()), end, ado::adParamInput)};
    // The text the procedure returns in @retval is taken as the name of the work table it filled.
    const std::string table = db->RunSPReturnString("KHVBatchExport", params);
    const std::string path = engine.CreateReport("B", "ReductionHdrExport.xlt", "", periodStart, periodEnd, templateDir,
                                                 owner, "Select * from " + table, {.bSimpleListReport = true});
    // The "?" in the statement is replaced by the work table's name, so the table is dropped once
    // its rows are written.
    db->ExecSimpleSQL(basic::Replace("DROP TABLE ?", "?", table), false);
    return path;
}

}  // namespace reports
