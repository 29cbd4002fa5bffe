// The builder accrual report's frame (which form runs, opening and finishing the workbook), its
// detail workbook, the block writers both statement workbooks call, and the executive
// summaries with the engine's hooks. The summary workbook is in
// clsReportAccrualBuilderSummary.cpp.
#include "reports/accruals/clsReportAccrualBuilder.h"

#include <algorithm>

#include "common/FrameWork.h"
#include "common/Numbers.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "reports/ExcelGeneric.h"
#include "reports/Report_Simple.h"
#include "reports/accruals/AccrualBlocks.h"
#include "reports/accruals/AccrualCells.h"
#include "reports/accruals/AccrualRules.h"

using basic::Variant;

namespace cells = accruals::cells;

using cells::kDollarFormat;
using cells::kPercentFormat;
using cells::kWholeFormat;

// Stores the period and the criteria's region, manager and summary choice. An executive summary
// returns at once through CreateExecSummary and never opens the statement template. Otherwise the
// statement workbook is opened, filled as summary or detail, and saved by CloseWorkBook. The
// Cleanup destructor runs on return and on a re-raised exception alike.
std::string clsReportAccrualBuilder::CreateReport(const std::string& StartDate, const std::string& EndDate,
                                                  const std::string& sTemplateDir, IReportCriteria& fCaller) {
    // However the run ends, the workbook is closed (its destructor) and the work tables dropped.
    struct Cleanup {
        clsReportAccrualBuilder& report;
        // The work tables are cleared before the workbook is closed, so every table this run
        // created is dropped even when the run fails part-way.
        ~Cleanup() {
            report.workTables_.clear();
            report.book_.Close();
        }
    } cleanup{*this};
    try {
        startDate_ = StartDate;
        endDate_ = EndDate;
        regionID_ = fCaller.RegionID();
        managerID_ = fCaller.ManagerID();
        // Only a value of 1 picks the summary; any other value gives the detail workbook.
        summary_ = fCaller.Summary() == 1;
        if (fCaller.ExecSummary() == 1) {
            // headingFill_ is set only for the executive accrual summary (summary_ false).
            // CustomBeginReport reads it to fill that template's heading row.
            if (!summary_) headingFill_ = true;
            return CreateExecSummary(sTemplateDir, fCaller);
        }
        OpenWorkBook(sTemplateDir);
        ExcelGeneric::SpeedUpExcel(book_.application(), false, true);
        if (summary_) {
            // perGroup_ starts true for the summary; PopulateAccrualSummary turns it off when the
            // sort has no grouping column. CloseWorkBook passes it to the save.
            perGroup_ = true;
            PopulateAccrualSummary(sTemplateDir, fCaller);
        } else {
            PopulateAccrualDetail();
            // The detail's print area ends two columns left of what PopulateAccrualDetail set.
            // With areaColumn 1 and areaColumns 20, that is 18 and then 16.
            book_.state().setLastColumn(book_.state().LastColumn() - 2);
        }
        ExcelGeneric::SpeedUpExcel(book_.application(), true, true);
        return CloseWorkBook(fCaller);
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_CreateReport]"); }
}

// readGeometry must follow Open, because every named cell is read off the sheet just opened. The
// summary calls this again for each group's new workbook.
void clsReportAccrualBuilder::OpenWorkBook(const std::string& sTemplateDir) {
    book_.Open(sTemplateDir, summary_ ? "AccrualBuilderSummary.xlt" : "AccrualBuilderDetail.xlt",
               summary_ ? "Builder Summary" : "Builder", "From " + startDate_ + " to " + endDate_);
    readGeometry();
}

// Fills a local Geometry and assigns g_ only at the end, so a missing named range leaves g_
// unchanged. Only the size of Copy_Area is used. The summary reads Max_Page_Area and
// Accrual_Balance; the detail reads Total_Payments. The fields not read for a form keep their
// defaults.
void clsReportAccrualBuilder::readGeometry() {
    Geometry g;
    workbook::Worksheet& ws = sheet();
    auto at = [&](const char* name, int32_t& row, int32_t& column) {
        const workbook::Range r = ws.Range(name);
        row = r.Row();
        column = r.Column();
    };
    at("Customer_Name", g.nameRow, g.nameColumn);
    const workbook::Range copy = ws.Range("Copy_Area");
    g.copyRows = copy.RowsCount();
    g.copyColumns = copy.ColumnsCount();
    const workbook::Range area = ws.Range("Customer_Area");
    g.areaRow = area.Row();
    g.areaColumn = area.Column();
    g.areaRows = area.RowsCount();
    g.areaColumns = area.ColumnsCount();
    at("Avg_Floor_Start", g.averageRow, g.averageColumn);
    at("Accrual_Floors", g.floorsRow, g.floorsColumn);
    at("First_Qtr_Payment", g.quarterRow, g.quarterColumn);
    at("Payment_Floors", g.salesRow, g.salesColumn);
    at("First_Mill_Name", g.millRow, g.millColumn);
    at("Expiration_Date", g.expirationRow, g.expirationColumn);
    if (summary_) {
        g.pageRows = ws.Range("Max_Page_Area").RowsCount();
        at("Accrual_Balance", g.balanceRow, g.balanceColumn);
    } else {
        at("Total_Payments", g.totalRow, g.totalColumn);
    }
    g_ = g;
}

// The block template spans from column 1 of the Customer_Name row, copyRows tall and copyColumns
// wide. With nameRow 5, copyRows 30 and copyColumns 12 this is A5:L34.
workbook::Range clsReportAccrualBuilder::copyShape() const {
    auto& ws = const_cast<reports::sales::ReportWorkbook&>(book_).sheet();
    return ws.Range(ws.Cells(g_.nameRow, 1), ws.Cells(g_.nameRow + g_.copyRows - 1, g_.copyColumns));
}

std::string clsReportAccrualBuilder::address(int32_t row, int32_t column) const {
    return reports::sales::CellAddress(row, column);
}

// Sets a print area only when something was written below row 1. A failing save is re-raised under
// its own tag. The returned path comes from SaveKeptWorkbook, and the workbook is closed after the
// save.
std::string clsReportAccrualBuilder::CloseWorkBook(IReportCriteria& fCaller) {
    clsGeneratorState& state = book_.state();
    if (state.LastRow() > 1) book_.format().SetPrintArea(1, 1, state.LastRow(), state.LastColumn());
    std::string path;
    try {
        path = accruals::SaveKeptWorkbook(state, keptName_, groupText_, perGroup_, fCaller.OwnerWindow());
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_SaveWorkbook]"); }
    book_.Close();
    return path;
}

// The procedure returns the new table's name as a string. Its guard goes into workTables_, so
// clearing that list drops the table.
std::string clsReportAccrualBuilder::workTable(const std::string& procedure, const SQLExec::ParamList& params) {
    const std::string table = gDB().DBExec()->RunSPReturnString(procedure, params);
    workTables_.emplace_back(table);
    return table;
}

// The detail passes summary 0 and orderBy 0. The summary passes 1 and the sort's orderBy.
std::string clsReportAccrualBuilder::accrualWorkTable(int32_t summary, int32_t orderBy) {
    return workTable("ReportBuilderAccrual",
                     accruals::AccrualTableParameters(regionID_, managerID_, startDate_, endDate_, summary, orderBy));
}

// ---- the detail workbook ----

void clsReportAccrualBuilder::PopulateAccrualDetail() {
    try {
        // Offsets of the named cells from the block's top row, so a block copied to row w has each
        // cell at w plus its offset.
        const int32_t dAverage = g_.averageRow - g_.nameRow, dFloors = g_.floorsRow - g_.nameRow,
                      dMill = g_.millRow - g_.nameRow, dQuarter = g_.quarterRow - g_.nameRow,
                      dExpiration = g_.expirationRow - g_.nameRow;
        // The mills fill the rows from the first mill down to the row above the floors lines'
        // headings; the floors lines the rows down to the block's last.
        const int32_t lastMill = dFloors - 2, lastLine = g_.copyRows - 1;
        // Consecutive rows with the same ID and RegionID are one plan's lines. PopulateDetail
        // consumes them, so this loop never calls MoveNext itself.
        const std::string table = accrualWorkTable(0, 0);
        auto rs = gDB().DBExec()->RunSQLReturnRS_RW("SELECT * FROM " + table);
        cells::moveFirst(*rs);
        const workbook::Range shape = copyShape();
        // w is the current block's top row, n the plan's number, and l the row CopyRange returns,
        // which becomes the next block's top.
        int32_t w = g_.nameRow, n = 0, l = 0;
        while (!rs->EOF_()) {
            ++n;
            const int32_t planID = cells::longOf((*rs)("ID"));
            const int32_t regionID = cells::longOf((*rs)("RegionID"));
            l = book_.format().CopyRange(shape, w, true, 0, 0);
            cell(w, g_.nameColumn).setValue((*rs)("RegionName"));
            cell(w + 2, g_.nameColumn).setValue((*rs)("FTM"));
            cell(w + 3, g_.nameColumn).setValue((*rs)("RSM"));
            cell(w + 4, g_.nameColumn).setValue((*rs)("Description"));
            cell(w + dAverage, g_.averageColumn).setValue(cells::formatted((*rs)("EWP_Average"), kWholeFormat));
            // inserted_ is reset for each block. Each writer's KeepRowInBlock adds to it, and the
            // later writers' rows are shifted by it. This is why PopulateDetail's start and last
            // rows include inserted_.
            inserted_ = 0;
            PopulateSales(regionID, w + dQuarter);
            PopulatePayments(regionID, w + dQuarter);
            PopulateMillAllocationPercent(planID, regionID, w + dMill, w + lastMill);
            PopulatePriorYearSales(regionID, w + dAverage + 1);
            PopulateExpirationDate(regionID, w + dExpiration);
            // Leaves rs on the next plan's first row, or at EOF.
            PopulateDetail(*rs, regionID, planID, w, w + dFloors + inserted_, w + lastLine + inserted_);
            // The plan's number on the block's last row, below every row inserted into it.
            l += inserted_;
            // With copyRows 30, areaRows 28 and l 65, the number goes in row 62 (65 - 1 - 2) of
            // the area's first column.
            cell(l - 1 - (g_.copyRows - g_.areaRows), g_.areaColumn).setValue(Variant(n));
            // After the last plan, the page break at l is removed and a block-sized range at l is
            // deleted. This leaves nothing of the template below the last block.
            if (rs->EOF_()) {
                sheet().Rows(l).setPageBreak(workbook::xl::PageBreakNone);
                book_.format().DeleteRange(shape, l);
            } else {
                w = l;
            }
        }
        // The last column set here is narrowed by two more in CreateReport. The last row is the
        // one above l.
        book_.state().setLastColumn(g_.areaColumn + g_.areaColumns - 3);
        book_.state().setLastRow(l - 1);
        // The recordset is closed before its work table is dropped.
        rs->Close();
        workTables_.clear();
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_PopulateAccrualDetail]"); }
}

// ---- the block writers ----

void clsReportAccrualBuilder::PopulateDetail(ado::Recordset& rs, int32_t regionID, int32_t planID, int32_t blockRow,
                                             int32_t row, int32_t lastRow) {
    // Writes one plan line per row starting at row, moving rs forward each time. It stops at EOF
    // or at the first row of another plan or region.
    try {
        const int32_t F = g_.floorsColumn;
        int32_t r = row;
        for (;;) {
            // A plan with more lines than the block prepares gets rows of its own inside the block,
            // with the accrual's formula of the fresh block below, still as the template has it.
            accruals::KeepRowInBlock(sheet(), r, lastRow, inserted_, {F + 7},
                                     blockRow + g_.copyRows + inserted_ + (g_.floorsRow - g_.nameRow));
            // Writes into a factor cell the value SetRangeAlternateFormat returns for that field,
            // with "" as its third format.
            auto alternate = [&](int32_t column, const char* field) {
                cell(r, column).setValue(
                    Variant(ExcelGeneric::SetRangeAlternateFormat(cell(r, column), rs(field), kWholeFormat, kPercentFormat, "")));
            };
            cell(r, F).setValue(cells::formatted(rs("Group I LineAmount"), kWholeFormat));
            alternate(F + 1, "Group I Factor");
            cell(r, F + 2).setValue(cells::formatted(rs("Group II LineAmount"), kWholeFormat));
            alternate(F + 3, "Group II Factor");
            cell(r, F + 4).setValue(cells::formatted(rs("Group III LineAmount"), kWholeFormat));
            cell(r, F + 5).setValue(cells::formatted(rs("Group IV LineAmount"), kWholeFormat));
            alternate(F + 6, "Group IV Factor");
            accruals::SetCheckedValue(cell(r, F + 7), rs("Group Total"), kWholeFormat, cells::kCurrency);
            rs.MoveNext();
            if (rs.EOF_()) return;
            // A change of either ID or RegionID ends the block, so one plan under two regions
            // gives two blocks.
            if (cells::longOf(rs("ID")) != planID || cells::longOf(rs("RegionID")) != regionID) return;
            ++r;
        }
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_PopulateDetail]"); }
}

void clsReportAccrualBuilder::PopulateSales(int32_t regionID, int32_t row) {
    try {
        // One row per grouping type, each with four quarters. Quarter k is written k-1 rows below
        // row.
        auto rs = gDB().DBExec()->RunSPReturnRS("ReportBuilderAccrualSales", accruals::QuarterParameters(regionID, startDate_, endDate_));
        const int32_t P = g_.salesColumn;
        for (cells::moveFirst(*rs); !rs->EOF_(); rs->MoveNext()) {
            const std::string code = cells::textOf((*rs)("GroupingTypeCode"));
            const bool factored = code == "I" || code == "II";
            const int32_t offset = code == "I" ? 0 : code == "II" ? 2 : code == "III" ? 4 : summary_ ? 5 : 6;
            for (int k = 1; k <= 4; ++k) {
                const Variant amount = (*rs)("Q" + std::to_string(k) + "SalesAmount");
                const Variant factor = (*rs)("Q" + std::to_string(k) + "AvgRebateFactor");
                const int32_t r = row + k - 1;
                if (!summary_ || factored) {
                    cell(r, P + offset).setValue(amount);
                    cell(r, P + offset + 1)
                        .setValue(Variant(ExcelGeneric::SetRangeAlternateFormat(cell(r, P + offset + 1), factor, kWholeFormat,
                                                                                kPercentFormat, kDollarFormat)));
                } else {
                    // Groups III and IV show their accrual, a factor of 0 counting as 1.
                    double f = cells::doubleOf(factor);
                    // An amount of 1000 with factor 0.02 gives 20; with factor 0 it gives 1000.
                    if (f == 0) f = 1;
                    cell(r, P + offset).setValue(Variant(f * cells::doubleOf(amount)));
                }
            }
        }
        rs->Close();
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_PopulateSales]"); }
}

void clsReportAccrualBuilder::PopulatePayments(int32_t regionID, int32_t row) {
    try {
        auto rs = gDB().DBExec()->RunSPReturnRS("ReportBuilderAccrualPayment", accruals::QuarterParameters(regionID, startDate_, endDate_));
        cells::moveFirst(*rs);
        const int32_t Q = g_.quarterColumn;
        // With no record at all, each of the four quarters still shows 0.
        double payments[4] = {0, 0, 0, 0};
        if (!rs->EOF_()) {
            // Only the first record is read.
            for (int k = 0; k < 4; ++k) payments[k] = Numbers::VarToDouble((*rs)("Q" + std::to_string(k + 1) + "Payments"));
            // All eight adjustment and credit values are added into the single cell at row, column
            // Q-2, not one per quarter.
            if (summary_)
                for (const char* kind : {"Adjustments", "Credits"})
                    for (int k = 1; k <= 4; ++k)
                        accruals::AddSignedValue(sheet(), row, Q - 2, (*rs)("Q" + std::to_string(k) + kind), cells::kCurrency);
        }
        // Quarter k+1's payment goes k rows below row, as currency.
        for (int k = 0; k < 4; ++k) cell(row + k, Q).setValue(Variant(basic::Currency::fromDouble(payments[k])));
        rs->Close();
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_PopulatePayments]"); }
}

void clsReportAccrualBuilder::PopulateMillAllocationPercent(int32_t planID, int32_t regionID, int32_t row,
                                                            int32_t lastMillRow) {
    try {
        // Each allocation payment's adjustments are summed before the join, so a payment with
        // several adjustments counts its own amount once.
        const char* const paidSQL =
            "SELECT m.MillName, SUM(ap.RebateAmt) AS AllocationAmount, SUM(aa.AdjAmt) As AdjustmentAmount "
            "FROM BuilderMillAllocPayment AS ap "
            "LEFT JOIN BuilderRegionPayment AS p ON ap.BuilderRegionPaymentID = p.BuilderRegionPaymentID "
            "LEFT JOIN Mill AS m ON ap.MillID = m.MillID "
            "LEFT JOIN (SELECT BuilderMillAllocPaymentID, SUM(AdjAmt) AS AdjAmt FROM BuilderMillAllocAdjust "
            "GROUP BY BuilderMillAllocPaymentID) AS aa ON aa.BuilderMillAllocPaymentID = ap.BuilderMillAllocPaymentID "
            "WHERE p.BuilderRegionID = @RegionIDInput AND p.PeriodEndDate > convert(datetime,@StartDate) AND "
            "p.PeriodStartDate < convert(datetime,@EndDate) GROUP BY m.MillName ORDER BY m.MillName";
        // The plan's mills and the mills paid in the period, for NextMillAllocation to walk
        // together.
        accruals::MillLists mills = accruals::OpenMillLists(planID, regionID, paidSQL, startDate_, endDate_);

        // The base of the paid shares: the block's payments total, or in the summary its accrual
        // less the balance left.
        auto valueAt = [&](int32_t r, int32_t c) {
            // A blank or null cell counts as 0.
            const Variant v = cell(r, c).Value();
            return v.isEmpty() || v.isNull() ? 0.0 : basic::CDbl(v);
        };
        // row is the mill row, so row + (floorsRow - millRow) is this block's floors row, and
        // likewise for the balance and total rows.
        const double base =
            summary_ ? valueAt(row + (g_.floorsRow - g_.millRow), g_.balanceColumn) -
                           valueAt(row + (g_.balanceRow - g_.millRow), g_.balanceColumn)
                     : valueAt(row + (g_.totalRow - g_.millRow), g_.totalColumn);
        const int32_t M = g_.millColumn;
        int32_t r = row;
        accruals::MillAllocation mill;
        // The base goes through Currency before use, so it is rounded as currency amounts are.
        // Each call fills mill until the lists run out.
        while (accruals::NextMillAllocation(*mills.plan, *mills.paid, basic::Currency::fromDouble(base).toDouble(), false,
                                            mill)) {
            // More mills than the block has rows get rows of their own inside the block.
            accruals::KeepRowInBlock(sheet(), r, lastMillRow, inserted_);
            cell(r, M).setValue(Variant(mill.name));
            cell(r, M + 1).setValue(ExcelGeneric::FormatValue(mill.paidShare, kPercentFormat));
            // Only the summary shows the plan's percent beside the paid share.
            if (summary_) cell(r, M + 2).setValue(ExcelGeneric::FormatValue(mill.planPercent, kPercentFormat));
            ++r;
        }
        mills.Close();
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_PopulateMillAllocationPercent]"); }
}

void clsReportAccrualBuilder::PopulatePriorYearSales(int32_t regionID, int32_t row) {
    try {
        // Uses the start and end of the year clsDateUtil gives for the period's end date. The
        // query then moves each back a year with DATEADD, so the sum covers the year before.
        const basic::Date end = basic::CDate(Variant(endDate_));
        std::string sql =
            "SELECT SUM(a.ActualAmt) AS Amount FROM (SELECT br.BuilderRegionName, s.ActualDate, s.ActualAmt, "
            "t.BuilderRebateBaseDesc FROM BuilderActual AS s LEFT JOIN BuilderRegion AS br ON br.BuilderRegionID = "
            "s.BuilderRegionID LEFT JOIN BuilderRebateBaseType AS t ON t.BuilderRebateBaseTypeID = s.BuilderAmtTypeID "
            "WHERE s.ActualDate BETWEEN DATEADD(yy, -1, convert(datetime,@StartDate)) AND DATEADD(yy, -1, "
            "convert(datetime,@EndDate)) AND br.BuilderRegionID in (select distinct BuilderRegionID From BuilderRegion "
            "where BuilderRegionID in (select distinct BuilderRegionID From BuilderRegion where BuilderRegionID = "
            "@RegionIDInput))) AS a";
        // The placeholders are replaced as text with values formatted by util_, and the query is
        // run as plain SQL.
        sql = basic::Replace(sql, "@RegionIDInput", util_.SQLFormatNumber(Variant(regionID), false));
        sql = basic::Replace(sql, "@StartDate", util_.SQLFormatChar(Variant(dateUtil_.GetYearStart(end)), false));
        sql = basic::Replace(sql, "@EndDate", util_.SQLFormatChar(Variant(dateUtil_.GetYearEnd(end)), false));
        auto rs = gDB().DBExec()->ExecSimpleSQL(sql, false);
        cells::moveFirst(*rs);
        // The prior year's sum goes one row below the average row.
        if (!rs->EOF_()) cell(row, g_.averageColumn).setValue(cells::formatted((*rs)("Amount"), kWholeFormat));
        rs->Close();
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_PopulatePriorYearSales]"); }
}

void clsReportAccrualBuilder::PopulateExpirationDate(int32_t regionID, int32_t row) {
    try {
        accruals::WriteExpirationDate("BuilderRebateBaseAmt", "BuilderRegionID", "B", regionID,
                                      cell(row, g_.expirationColumn));
    } catch (...) { basic::Reraise("[clsReportAccrualBuilder_PopulateExpirationDate]"); }
}

// ---- the executive summaries ----

namespace {
// The last column of the mills' heading row (the row of Custom_HeadingsA_2) holding a heading;
// the blank placeholders the template keeps for further mills hold none.
int32_t lastHeadingColumn(workbook::Worksheet& ws) {
    // Scans from the used range's last column leftward and stops before column 1. It returns 1
    // when no column right of 1 has a heading in that row.
    const int32_t row = ws.Range("Custom_HeadingsA_2").Row();
    for (int32_t c = ws.UsedRange().LastColumn(); c > 1; --c)
        if (!basic::Trim(cells::textOf(ws.Cells(row, c).Value())).empty()) return c;
    return 1;
}
}  // namespace

// The summary template takes its mill accruals and payments straight from procedures, with offset
// direction 1 and fields 1 to 8 skipped. The accrual summary first runs work-table procedures and
// selects from the tables they name. bNoClose keeps the engine's workbook open, so its last column
// can be widened before CloseWorkBook.
std::string clsReportAccrualBuilder::CreateExecSummary(const std::string& sTemplateDir, IReportCriteria& fCaller) {
    Report_Simple engine;
    engine.setParentObject(this);
    std::string templateName, second, third;
    if (summary_) {
        engine.setOffsetDirection(1);
        engine.setSkipFields(1, 8);
        templateName = "BuilderExecSummary.xlt";
        second = "EXEC ReportBuilderMillAccruals @StartDate, @EndDate";
        third = "EXEC ReportBuilderMillPayments @StartDate, @EndDate";
    } else {
        const auto params = accruals::ExecTableParameters(50, startDate_, endDate_);
        second = "SELECT * FROM " + workTable("ReportExecBuilderMillAccruals", params);
        third = "SELECT * FROM " + workTable("ReportExecBuilderMillPayments", params);
        templateName = "BuilderExecAccrualSummary.xlt";
    }
    engine.setUseGreenBarOutput(true);
    engine.CreateReport("B", templateName, "", Variant(startDate_), Variant(endDate_), sTemplateDir, fCaller.OwnerWindow(),
                        "EXEC ReportExecBuilderAccrual @StartDate, @EndDate",
                        {.QuerySQLb = second, .QuerySQLc = third, .bNoClose = true});
    // The engine has read the work tables: they go now.
    workTables_.clear();
    // One column per mill, as many as the period has, runs on past Customer_Area: the print
    // area reaches the last mill's heading, so a printed summary leaves no mill out.
    clsGeneratorState& state = *engine.GenStateObject();
    // Takes the larger of the engine's last column and the last heading column.
    state.setLastColumn(std::max(state.LastColumn(), lastHeadingColumn(*engine.TargetWorksheet())));
    return engine.CloseWorkBook(fCaller.OwnerWindow());
}

void clsReportAccrualBuilder::CustomBeginReport(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&,
                                                int32_t&, int32_t&, int32_t, const std::string&, const std::string&) {
    // Only the executive accrual summary fills, and only when its template has Custom_HeadingsA_2.
    if (!headingFill_ || !ExcelGeneric::NamedRangeExists(sht, "Custom_HeadingsA_2")) return;
    const workbook::Range headings = sht.Range("Custom_HeadingsA_2");
    const int32_t k = headings.ColumnsCount(), r = headings.Row(), c = headings.Column();
    // FillRight copies the first cell of the row under the headings across all k heading columns.
    // With fewer than two columns there is nothing to fill.
    if (k >= 2) sht.Range(sht.Cells(r + 1, c), sht.Cells(r + 1, c + k - 1)).FillRight();
}
