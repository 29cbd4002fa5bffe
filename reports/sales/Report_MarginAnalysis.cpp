/*
 * Builds the margin analysis workbook on the Report_Simple engine, with this object as the
 * engine's parent. A stored procedure fills a work table for the year, and the engine writes the
 * master sheet from a DISTINCT read of it. PopulateManagerSheets then writes the same lines on one
 * copy of the sheet per regional sales manager, keeping only the levels that manager owns.
 * CustomBeginReport, run once per report, writes the retailer and builder rate lists with their
 * workbook names and makes the manager copies. CustomBeforeRow and CustomAfterRow draw group rules
 * and blank repeated texts using column2_ and column3_, which are cleared before each sheet.
 */
#include "reports/sales/Report_MarginAnalysis.h"

#include <tuple>

#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "reports/ExcelGeneric.h"
#include "reports/Report_Simple.h"
#include "reports/sales/SalesWorkbook.h"

using basic::Variant;

namespace {
// The row hooks blank what repeats the line before, so the lines must come in this order; a
// DISTINCT read of the work table keeps no order of its own on every server.
constexpr const char* kMarginLineOrder =
    " ORDER BY Distributor, DistributorLocation, RetailerNational, RetailerLocal, BuilderNational, BuilderLocal";
// Null and empty values both read as "", so comparisons of remembered texts treat them alike.
std::string marginText(const Variant& v) { return v.isNull() || v.isEmpty() ? std::string() : basic::CStr(v); }
}  // namespace

// Builds a LIKE operand matching names that start with the given text. The characters %, _, [ and
// ! get a ! escape and quotes are doubled, so O'Neil_B becomes 'O''Neil!_B%' ESCAPE '!'.
std::string LikePrefixOperand(const std::string& name) {
    std::string escaped;
    for (char c : name) {
        if (c == '%' || c == '_' || c == '[' || c == '!') escaped += '!';
        escaped += c;
        if (c == '\'') escaped += '\'';
    }
    return "'" + escaped + "%' ESCAPE '!'";
}

// Keeps the part before the first comma, so "Doe, Jane" gives "Doe". Without a comma it keeps as
// many leading characters as the trimmed name has, so "Smith  " gives "Smith".
std::string ManagerShortName(const std::string& managerName) {
    const size_t comma = managerName.find(',');
    if (comma != std::string::npos) return managerName.substr(0, comma);
    return managerName.substr(0, basic::Trim(managerName).size());
}

Report_MarginAnalysis::Report_MarginAnalysis() = default;
Report_MarginAnalysis::~Report_MarginAnalysis() = default;

std::string Report_MarginAnalysis::CreateReport(int32_t, int32_t, const Variant& StartDate, const Variant& EndDate,
                                                const std::string& sTemplateDir, IReportCriteria& fCaller) {
    try {
        // Cleared so CustomBeginReport builds the formula lists and the manager sheets again on
        // this run.
        beginDone_ = false;
        startText_ = dateUtil_.ToDate(basic::CStr(StartDate));
        endText_ = dateUtil_.ToEndDate(basic::CStr(EndDate));
        return PopulateMasterReport(sTemplateDir, fCaller);
    } catch (...) { basic::Reraise("[Report_MarginAnalysis_CreateReport]"); }
}

std::string Report_MarginAnalysis::PopulateMasterReport(const std::string& sTemplateDir, IReportCriteria& fCaller) {
    Report_Simple engine;
    engine.setParentObject(this);
    const auto& db = gDB().DBExec();
    // The last four characters of the start text, read as a number, become the year passed as
    // @Period.
    const int32_t year = basic::CLng(Variant(startText_.substr(startText_.size() - 4)));
    // The procedure returns the work table's name in @retval; the guard holds that name for the
    // queries and for the Drop below.
    reports::sales::WorkTableGuard table(db->RunSPReturnString(
        "ReportMarginAnalysisMaster",
        {db->BuildParamArrayElement("@retval", ado::adVarChar, 20, std::string(), ado::adParamOutput),
         db->BuildParamArrayElement("@Period", ado::adInteger, 4, year, ado::adParamInput)}));
    // The ? placeholder becomes the work table's name.
    const std::string sqlA = basic::Replace("Select DISTINCT Distributor, DistributorLocation, RetailerNational, "
                                            "RetailerLocal, BuilderNational, BuilderLocal From ?" +
                                                std::string(kMarginLineOrder),
                                            "?", table.name);
    // Each sheet starts without remembered texts: its first line shows in full.
    column2_.clear();
    column3_.clear();
    // bNoClose keeps the workbook open after the master sheet so the manager sheets can be written
    // into it.
    engine.CreateReport("R", "MarginAnalysis.xlt", "", Variant(startText_), Variant(endText_), sTemplateDir,
                        fCaller.OwnerWindow(), sqlA, {.bNoClose = true});
    auto master = engine.TargetWorksheet();
    FinishSheet(engine, *master);
    PopulateManagerSheets(engine, table.name);
    // Closed on the sheet filled last, whose print area is already its own.
    const std::string path = engine.CloseWorkBook(fCaller.OwnerWindow());
    // The table is dropped only after the workbook is closed, since every sheet reads from it.
    table.Drop();
    return path;
}

void Report_MarginAnalysis::FinishSheet(Report_Simple& engine, workbook::Worksheet& master) {
    auto& state = *engine.GenStateObject();
    // The engine's LastRow is moved up two rows before it bounds the print area and bottom
    // borders; a sheet whose last row is then 1 or less gets neither.
    state.setLastRow(state.LastRow() - 2);
    if (state.LastRow() > 1) {
        engine.GenFormatObject()->SetPrintArea(1, 1, state.LastRow(), state.LastColumn());
        // Borders start one row above the master's Customer_Area and span columns 2 to the last
        // column; the master supplies that row even when the current sheet is a manager copy.
        engine.GenFormatObject()->SetRangeBottomBorders(master.Range("Customer_Area").Row() - 1, 2, state.LastRow(),
                                                        state.LastColumn(), 0, false);
    }
}

void Report_MarginAnalysis::PopulateManagerSheets(Report_Simple& engine, const std::string& table) {
    try {
        auto master = engine.TargetWorksheet();
        for (const Manager& manager : managers_) {
            // The following PopulateReportDetail call writes into this manager's copy.
            engine.setAlternateWorkSheet(manager.sheet);
            const std::string like = LikePrefixOperand(manager.shortName);
            // A retailer or builder column keeps its text only when that level's RSM matches the
            // manager. A line is included when any of the five RSM columns matches, and
            // Distributor and DistributorLocation always show.
            std::string sql =
                "SELECT DISTINCT Distributor, DistributorLocation, CASE WHEN a.R1_RSM LIKE ? THEN RetailerNational ELSE "
                "NULL END AS RetailerNational, CASE WHEN a.R2_RSM LIKE ? THEN RetailerLocal ELSE NULL END AS "
                "RetailerLocal, CASE WHEN a.B1_RSM LIKE ? THEN BuilderNational ELSE NULL END AS BuilderNational, CASE "
                "WHEN a.B2_RSM LIKE ? THEN BuilderLocal ELSE NULL END AS BuilderLocal FROM [tmp] AS a WHERE a.D1_RSM "
                "LIKE ? OR a.R1_RSM LIKE ? OR a.R2_RSM LIKE ? OR a.B1_RSM LIKE ? OR a.B2_RSM LIKE ?" +
                std::string(kMarginLineOrder);
            // The table name goes in before the ? replacement, and all nine ? marks take the same
            // operand.
            sql = basic::Replace(sql, "[tmp]", table);
            sql = basic::Replace(sql, "?", like);
            // Each manager sheet starts without remembered texts, just as the master does.
            column2_.clear();
            column3_.clear();
            engine.PopulateReportDetail(sql, "", "", "", false, 1);
            FinishSheet(engine, *master);
        }
    } catch (...) { basic::Reraise("[Report_MarginAnalysis_PopulateManagerSheets]"); }
}

void Report_MarginAnalysis::WriteFormulaList(workbook::Worksheet& sheet, const std::string& sql, int32_t& titleRow,
                                             int32_t firstColumn, const std::string& title, const std::string& name,
                                             bool retailers) {
    // The title goes in bold at titleRow; the first value row is titleRow + 2, leaving one row
    // between.
    sheet.Cells(titleRow, firstColumn).setValue(Variant(title));
    sheet.Cells(titleRow, firstColumn).Font().setBold(true);
    auto rs = gDB().DBExec()->ExecSimpleSQL(sql, false);
    int32_t row = titleRow + 1;
    while (!rs->EOF_()) {
        ++row;
        // Result column 0 is the name and column 1 the value; a null value is written as 0.
        sheet.Cells(row, firstColumn).setValue(Variant(marginText((*rs)(int32_t(0)))));
        const Variant value = (*rs)(int32_t(1));
        sheet.Cells(row, firstColumn + 1).setValue(Variant(value.isNull() ? 0.0 : basic::CDbl(value)));
        rs->MoveNext();
    }
    rs->Close();
    (void)retailers;
    auto book = sheet.Parent();
    // If a workbook name of this list already exists, its old range is deleted on whatever sheet
    // it refers to, so no previous list is left behind.
    if (auto existing = book->findName(name)) {
        clsExcelWorksheetFormat format;
        format.setTargetWorksheet(existing->RefersToRange().Worksheet());
        const workbook::Range old = existing->RefersToRange();
        format.DeleteRange(old, old.Row());
    }
    // With rows, the name spans the value rows; with none it spans the two empty rows under the
    // title. Example: titleRow 4 with three records fills rows 6 to 8, the name covers rows 6 to 8
    // and the next title goes to row 11. With no records the name covers rows 5 to 6 and the next
    // title goes to row 8.
    const int32_t last = row > titleRow + 1 ? row : titleRow + 2;
    const int32_t first = row > titleRow + 1 ? titleRow + 2 : titleRow + 1;
    book->AddName(name, "=" + sheet.Range(sheet.Cells(first, firstColumn), sheet.Cells(last, firstColumn + 1))
                                  .Address(true, true, true));
    titleRow = row > titleRow + 1 ? row + 3 : titleRow + 4;
}

void Report_MarginAnalysis::CustomBeginReport(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&,
                                              int32_t&, int32_t&, int32_t, const std::string&, const std::string&) {
    // beginDone_ limits this work to the first call after CreateReport resets it.
    if (!beginDone_) {
        auto book = sht.Parent();
        const auto& db = gDB().DBExec();
        // The retailers' accrual percentages of the period, national and local.
        {
            reports::sales::WorkTableGuard retailers(db->RunSPReturnString(
                "ReportExecRetailerSales",
                {db->BuildParamArrayElement("@retval", ado::adVarChar, 20, std::string(), ado::adParamOutput),
                 db->BuildParamArrayElement("@StartDate", ado::adVarChar, 30, startText_, ado::adParamInput),
                 db->BuildParamArrayElement("@EndDate", ado::adVarChar, 30, endText_, ado::adParamInput)}));
            auto& sheet = *book->Worksheets("Retailer Formulas");
            // Both retailer lists go in column 1 from row 4, with the local list placed at the row
            // WriteFormulaList hands back after the national one.
            int32_t t = 4;
            for (const auto& [title, bits, name] : {std::tuple{"National", "8", "Retailers_National"},
                                                    std::tuple{"Local", "0", "Retailers_Local"}}) {
                // Attribute bit 0x8 set marks a national retailer region; clear marks a local one.
                const std::string sql =
                    "SELECT t.RetailerRegionDesc, t.PercentAnnualAccrual FROM " + retailers.name +
                    " AS t INNER JOIN RetailerRegion AS r ON r.RetailerRegionID = t.RetailerRegionID WHERE "
                    "(ISNULL(r.Attributes, 0) & 0x8) = " + bits + " ORDER BY t.RetailerRegionDesc";
                WriteFormulaList(sheet, sql, t, 1, title, name, true);
            }
            retailers.Drop();
        }
        // The builders' rebate rates of the year's plans, national and local.
        {
            auto& sheet = *book->Worksheets("Builder Formulas");
            // The year is the last four characters of the start text, put into the query as text.
            const std::string year = startText_.substr(startText_.size() - 4);
            int32_t t = 3;
            for (const auto& [title, bits, name] : {std::tuple{"National", "8", "Builders_National"},
                                                    std::tuple{"Local", "0", "Builders_Local"}}) {
                // The rate is the total accrual over the EWP average times the accrual factor, or
                // 0 when that divisor is 0. The RIGHT JOIN keeps builders with no accrual header
                // that year, whose null rate is written as 0, except those with attribute bit
                // 0x1000, which appear only with a header.
                const std::string sql =
                    "SELECT b.BuilderRegionName, CASE (ISNULL(c.EWP_Average, 0) * a.AccualFactor) WHEN 0 THEN 0 ELSE "
                    "a.TotalAccual / (ISNULL(c.EWP_Average, 0) * a.AccualFactor) END AS RebateRate FROM (SELECT  ah.ID, "
                    "ah.RegionID, SUM(ISNULL(ad.TransactionFactor, 0)) AS AccualFactor, SUM(ISNULL(ad.TransactionAmount, "
                    "0) * ISNULL(ad.TransactionFactor, 0)) AS TotalAccual FROM AccrualDetails AS ad INNER JOIN "
                    "AccrualHeaders AS ah ON ah.ID = ad.HeaderID GROUP BY ah.ID, ah.RegionID, ah.RegionTypeCode, "
                    "YEAR(ah.EstimateDate) HAVING ah.RegionTypeCode = 'B' AND YEAR(ah.EstimateDate) = " + year +
                    " ) AS a INNER JOIN AccrualHeaders AS c ON c.ID = a.ID RIGHT JOIN BuilderRegion AS b ON "
                    "b.BuilderRegionID = c.RegionID WHERE (ISNULL(b.Attributes, 0) & 0x8) = " + bits +
                    " AND ((ISNULL(b.Attributes, 0) & 0x1000) = 0 OR a.ID IS NOT NULL) ORDER BY b.BuilderRegionName";
                WriteFormulaList(sheet, sql, t, 2, title, name, false);
            }
        }
        // A copy of the sheet per active regional sales manager, in name order behind it.
        auto self = sht.Parent()->Worksheets(sht.Name());
        auto rs = db->ExecSimpleSQL(
            "SELECT * FROM FieldTechnicalManagers WHERE ManagerTypeCode = 'R' AND Active = 'Y' ORDER BY ManagerName DESC",
            false);
        while (!rs->EOF_()) {
            const std::string shortName = ManagerShortName(marginText((*rs)("ManagerName")));
            auto copy = self->Copy(self);
            // Two managers of one short name: the second sheet gets " (2)", and so on.
            std::string name = ExcelGeneric::GetSafeWorksheetName(shortName, " ");
            // Tries " (2)" up to " (999)"; past that, the last name tried is used as it is.
            for (int n = 2; ExcelGeneric::WorksheetExists(*book, name) && n < 1000; ++n)
                name = ExcelGeneric::GetSafeWorksheetName(shortName + " (" + std::to_string(n) + ")", " ");
            copy->setName(name);
            // Each manager's short name and sheet are kept for PopulateManagerSheets.
            managers_.push_back({shortName, copy});
            rs->MoveNext();
        }
        rs->Close();
        // The master sheet is activated again after the copies are made.
        self->Activate();
    }
    beginDone_ = true;
}

int32_t Report_MarginAnalysis::CustomBeforeRow(workbook::Worksheet& sht, clsExcelWorksheetFormat& oGenFormat,
                                               clsGeneratorState& oGenState, int32_t& lCustomerRow, int32_t&, int32_t,
                                               const std::string& CustomerName, const std::string& OtherName) {
    try {
        // When the customer or other name differs from the remembered pair, bottom borders go on
        // rows 6 to the row before this one, columns 2 to the last column, in the font color of
        // column 1 of this row. Nothing is drawn on a sheet's first line or above row 6.
        if (!column2_.empty() && (CustomerName != column2_ || OtherName != column3_) && lCustomerRow - 1 >= 6)
            oGenFormat.SetRangeBottomBorders(6, 2, lCustomerRow - 1, oGenState.LastColumn(),
                                             sht.Cells(lCustomerRow, 1).Font().Color(), false);
        return lCustomerRow;
    } catch (...) { basic::Reraise("[Report_MarginAnalysis_CustomBeforeRow]"); }
}

int32_t Report_MarginAnalysis::CustomAfterRow(workbook::Worksheet& sht, clsExcelWorksheetFormat&, clsGeneratorState&,
                                              int32_t& lCustomerRow, int32_t&, int32_t, const std::string&,
                                              const std::string&) {
    try {
        const int32_t r = lCustomerRow;
        auto cell = [&](int32_t row, int32_t column) { return marginText(sht.Cells(row, column).Value()); };
        // Texts are read back from the written cells. If columns 2 and 3 match the remembered
        // pair, columns 2 to 5 are blanked, so lines (A, X) then (A, X) show the second one empty
        // there.
        if (cell(r, 2) == column2_ && cell(r, 3) == column3_) {
            for (int32_t c = 2; c <= 5; ++c) sht.Cells(r, c).setValue(Variant());
        } else {
            // Otherwise column 2 is blanked when the line above still shows the remembered column
            // 2 text beside a different column 3; if not, this line's column 2 becomes the
            // remembered one. Column 3 is remembered in both cases.
            if (cell(r - 1, 2) == column2_ && cell(r - 1, 3) != column3_)
                sht.Cells(r, 2).setValue(Variant());
            else
                column2_ = cell(r, 2);
            column3_ = cell(r, 3);
        }
        return lCustomerRow;
    } catch (...) { basic::Reraise("[Report_MarginAnalysis_CustomAfterRow]"); }
}
