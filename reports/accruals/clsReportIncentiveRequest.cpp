/*
 * Builds one incentive-request workbook per customer from a template. CreateReport fixes the
 * request year, the period of the year before it, and the builder or retailer names, queries and
 * named ranges. PopulateReport then opens the template for each customer row and fills in the
 * date, title, contact fields, phone parts and the mill list with each mill's share of the
 * period's payments. CloseWorkBook saves and closes the workbook, asking for the file name once
 * and reusing it with RSM and FTM folder levels and the customer's name added.
 */
#include "reports/accruals/clsReportIncentiveRequest.h"

#include <filesystem>

#include "common/FrameWork.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/mDirTreeView.h"
#include "reports/ExcelGeneric.h"
#include "reports/accruals/AccrualBlocks.h"
#include "reports/accruals/AccrualCells.h"

using basic::Variant;

namespace cells = accruals::cells;
namespace fs = std::filesystem;

namespace {

// The customers of a kind: top-level, not inactive, with their managers and address; the two
// "?" take the manager and customer filters.
const char* const kBuilderCustomers =
    "SELECT ISNULL(f1.ManagerName, '') AS RSM_Name, ISNULL(f.ManagerName, '') AS FTM_Name, b.BuilderRegionID AS "
    "RegionID, b.BuilderRegionName AS RegionName, c.Contact, c.Address, c.City, c.State, c.Phone, c.Fax, c.Email "
    "FROM Builders_V AS b LEFT JOIN CustomerAddresses AS c ON c.RegionID = b.BuilderRegionID AND c.RegionTypeCode = "
    "b.RegionTypeCode LEFT JOIN FieldTechnicalManagers AS f ON b.ManagerID = f.ManagerID LEFT JOIN "
    "FieldTechnicalManagers AS f1 ON f.RSM_ID = f1.ManagerID LEFT JOIN AccrualHeaders AS ah ON ah.RegionID = "
    "b.BuilderRegionID AND ah.RegionTypeCode = b.RegionTypeCode WHERE (ISNULL(b.Attributes, 0) & 0x1000) = 0 AND "
    "b.TopLevelParentID = b.BuilderRegionID ? ? AND (ah.TimePeriod = @Period_Prior OR 'ALL' = @AllRegions) ORDER BY 1, 2";
// The retailer form of the same query; customerSQL's clauses use the aliases f and r, and its
// markers are the only "?" in it.
const char* const kRetailerCustomers =
    "SELECT ISNULL(f1.ManagerName, '') AS RSM_Name, ISNULL(f.ManagerName, '') AS FTM_Name, r.RetailerRegionID AS "
    "RegionID, r.RetailerRegionDesc AS RegionName, c.Contact, c.Address, c.City, c.State, c.Phone, c.Fax, c.Email "
    "FROM Retailers_V AS r LEFT JOIN CustomerAddresses AS c ON c.RegionID = r.RetailerRegionID AND c.RegionTypeCode = "
    "r.RegionTypeCode LEFT JOIN FieldTechnicalManagers AS f ON r.ManagerID = f.ManagerID LEFT JOIN "
    "FieldTechnicalManagers AS f1 ON f.RSM_ID = f1.ManagerID LEFT JOIN AccrualHeaders AS ah ON ah.RegionID = "
    "r.RetailerRegionID AND ah.RegionTypeCode = r.RegionTypeCode WHERE (ISNULL(r.Attributes, 0) & 0x1000) = 0 AND "
    "r.TopLevelParentID = r.RetailerRegionID ? ? AND (ah.TimePeriod = @Period_Prior OR 'ALL' = @AllRegions) ORDER BY 1, 2";

// Every real mill once by name, with the year's allocation payments of the customer's own
// region (or of none) and their adjustments; each allocation payment's adjustments are summed
// before the join, so a payment with several adjustments counts its own amount once.
std::string millSQL(const std::string& allocation, const std::string& payment, const std::string& adjust,
                    const std::string& region) {
    // The zero rows of the UNION ALL's first half keep mills without payments in the list, and the
    // outer grouping folds each into its paid row. An allocation with no payment row has NULL p
    // columns, which pass the region and date tests. Keys are the table names plus ID, as
    // RetailMillAllocPaymentID.
    const std::string allocKey = allocation + "ID", paymentKey = payment + "ID";
    return "SELECT b.MillName, b.Inactive, SUM(ISNULL(b.AllocationAmount, 0)) AS AllocationAmount, "
           "SUM(ISNULL(b.AdjustmentAmount, 0)) AS AdjustmentAmount FROM (SELECT m1.MillName, m1.Inactive, 0 AS "
           "AllocationAmount, 0 AS AdjustmentAmount FROM Mill AS m1 WHERE (ISNULL(m1.Attributes, 0) & 0x1) = 0 UNION ALL "
           "SELECT m.MillName, m.Inactive, SUM(ap.RebateAmt) AS AllocationAmount, SUM(aa.AdjAmt) AS AdjustmentAmount FROM " +
           allocation + " AS ap LEFT JOIN " + payment + " AS p ON ap." + paymentKey + " = p." + paymentKey +
           " LEFT JOIN Mill AS m ON ap.MillID = m.MillID LEFT JOIN (SELECT " + allocKey + ", SUM(AdjAmt) AS AdjAmt FROM " +
           adjust + " GROUP BY " + allocKey + ") AS aa ON aa." + allocKey + " = ap." + allocKey + " WHERE ISNULL(p." +
           region + ", 0) IN (0, @RegionIDInput) AND (ISNULL(m.Attributes, 0) & 0x1) = 0 AND (p.PeriodStartDate IS NULL "
           "OR p.PeriodStartDate < convert(datetime,@EndDate)) AND (p.PeriodEndDate IS NULL OR p.PeriodEndDate > "
           "convert(datetime,@StartDate)) GROUP BY m.MillName, m.Inactive, (ISNULL(m.Attributes, 0) & 0x1)) AS b "
           "GROUP BY b.MillName, b.Inactive ORDER BY b.MillName";
}

}  // namespace

// The request year comes from YearText when it is a date, else it is the year after today; the
// payments examined are those of the year before it. Mode 1 selects builders and any other mode
// retailers; the result is empty when no error is raised.
std::string clsReportIncentiveRequest::CreateReport(const std::string& YearText, int32_t ReportMode,
                                                    const std::string& TemplateDir, IReportCriteria& Caller) {
    try {
        mode_ = ReportMode;
        const basic::Date year = basic::IsDate(Variant(YearText)) ? basic::CDate(Variant(YearText))
                                                                    : basic::DateAdd("yyyy", 1, basic::Date::today());
        year_ = year.year();
        periodStart_ = "01/01/" + std::to_string(year_ - 1);
        // The latest time a SQL Server datetime keeps within the day; .999 would round to the next
        // day.
        periodEnd_ = "12/31/" + std::to_string(year_ - 1) + " 23:59:59.997";
        NameSet names;
        const bool builders = mode_ == 1;
        names.keepSheet = builders ? "Builder" : "Retail Dist";
        names.dropSheet = builders ? "Retail Dist" : "Builder";
        names.customerSQL = builders ? kBuilderCustomers : kRetailerCustomers;
        names.millSQL = builders ? millSQL("BuilderMillAllocPayment", "BuilderRegionPayment", "BuilderMillAllocAdjust",
                                           "BuilderRegionID")
                                 : millSQL("RetailMillAllocPayment", "RetailerRegionPayment", "RetailMillAllocAdjust",
                                           "RetailerRegionID");
        // Named ranges carry the prefix: the retailer city cell is Retailer_City.
        const std::string p = builders ? "Builder_" : "Retailer_";
        names.title = p + "Title";
        names.customer = p + "Customer_Name";
        names.contact = p + "Contact";
        names.address = p + "Address";
        names.city = p + "City";
        names.state = p + "State";
        names.phone = p + "Phone";
        names.fax = p + "Fax";
        names.mills = p + "Mill_Names";
        names.email = p + "Email";
        PopulateReport(TemplateDir, Caller, names);
        return "";
    } catch (...) { basic::Reraise("[clsReportIncentiveRequest_CreateReport]"); }
}

// Fills the query's two "?" markers. Each replaceFirst takes the first remaining one, so the
// manager clause's own two markers are filled before the region clause is placed, and unused
// markers are then removed. For manager 12 the text reads "AND (f.ManagerID = 12 OR f.RSM_ID =
// 12)".
std::string clsReportIncentiveRequest::customerSQL(const std::string& baseSQL, IReportCriteria& Caller,
                                                   bool retailer) const {
    auto replaceFirst = [](std::string text, const std::string& what, const std::string& with) {
        const size_t at = text.find(what);
        return at == std::string::npos ? text : text.replace(at, what.size(), with);
    };
    std::string sql = baseSQL;
    const int32_t manager = Caller.ManagerID(), region = Caller.RegionID();
    if (manager != 0) {
        sql = replaceFirst(sql, "?", "AND (f.ManagerID = ? OR f.RSM_ID = ?) ");
        sql = replaceFirst(sql, "?", std::to_string(manager));
        sql = replaceFirst(sql, "?", std::to_string(manager));
    }
    if (region != 0) {
        sql = replaceFirst(sql, "?", retailer ? "AND r.RetailerRegionID = ? " : "AND b.BuilderRegionID = ? ");
        sql = replaceFirst(sql, "?", std::to_string(region));
    }
    sql = basic::Replace(sql, "?", "");
    sql = basic::Replace(sql, "@Period_Prior", util_.SQLFormatChar(Variant(std::to_string(year_ - 1)), false));
    // With no region chosen, 'ALL' = 'NONE' fails and only customers whose header is for the prior
    // year pass; with a region, every period passes.
    sql = basic::Replace(sql, "@AllRegions", util_.SQLFormatChar(Variant(region == 0 ? "NONE" : "ALL"), false));
    return sql;
}

// For each customer row, opens a fresh template workbook on the builder or retailer sheet and
// deletes the other. It writes today's date in the first cell, the year into the title, the
// contact fields and phone parts, then the mills, and saves through CloseWorkBook.
void clsReportIncentiveRequest::PopulateReport(const std::string& TemplateDir, IReportCriteria& Caller,
                                               const NameSet& names) {
    try {
        auto rs = gDB().DBExec()->ExecSimpleSQL(customerSQL(names.customerSQL, Caller, names.keepSheet == "Retail Dist"),
                                                false);
        const basic::Date today = basic::Date::today();
        for (cells::moveFirst(*rs); !rs->EOF_(); rs->MoveNext()) {
            rsmFolder_ = util_.CleanseFileName(cells::textOf((*rs)("RSM_Name")), "");
            ftmFolder_ = util_.CleanseFileName(cells::textOf((*rs)("FTM_Name")), "");
            book_.Open(TemplateDir, "IncentiveRequestForm.xlt", names.keepSheet, "");
            // Excel is sped up while the sheet is filled and restored before the save.
            ExcelGeneric::SpeedUpExcel(book_.application(), false, true);
            workbook::Workbook& book = book_.book();
            book.Worksheets(names.keepSheet)->Activate();
            book.Worksheets(names.dropSheet)->Delete();
            workbook::Worksheet& ws = book_.sheet();
            ws.Cells(1, 1).setValue(Variant(today));
            workbook::Range title = ws.Range(names.title);
            // The title's [YEAR] marker gets the request year itself, not the payment year.
            title.setValue(Variant(basic::Replace(cells::textOf(title.Value()), "[YEAR]", std::to_string(year_))));
            const std::pair<const std::string*, const char*> fields[] = {
                {&names.customer, "RegionName"}, {&names.contact, "Contact"}, {&names.address, "Address"},
                {&names.city, "City"},           {&names.state, "State"},     {&names.email, "Email"}};
            for (const auto& [name, field] : fields) ws.Range(*name).setValue((*rs)(field));
            // The area code goes in the range's first cell and the number in its third.
            for (const auto& [name, field] : {std::pair{&names.phone, "Phone"}, std::pair{&names.fax, "Fax"}}) {
                std::string area, number;
                SplitPhoneNumber(cells::textOf((*rs)(field)), area, number);
                // Both stay the texts they are: as numbers the area code would lose the
                // brackets its cell's text format puts round it, and "555.0100" its zeros.
                workbook::Range range = ws.Range(*name);
                range.Cells(1, 1).setValue(ExcelGeneric::TextCellValue(area));
                range.Cells(1, 3).setValue(ExcelGeneric::TextCellValue(number));
            }
            PopulateMillAllocationPercent(names.millSQL, names.mills, cells::longOf((*rs)("RegionID")));
            ExcelGeneric::SpeedUpExcel(book_.application(), true, true);
            // Must be set before CloseWorkBook, which puts it in the file name.
            customerName_ = cells::textOf((*rs)("RegionName"));
            CloseWorkBook(Caller);
        }
        rs->Close();
    } catch (...) { basic::Reraise("[clsReportIncentiveRequest_PopulateReport]"); }
}

// Fills the SQL's placeholders and lists the mills under the named anchor, with allocation plus
// adjustments in the column seven to the right. It then turns every amount in the list's rows into
// its share of the total.
void clsReportIncentiveRequest::PopulateMillAllocationPercent(const std::string& sql, const std::string& anchorName,
                                                              int32_t regionID) {
    try {
        std::string text = basic::Replace(sql, "@RegionIDInput", util_.SQLFormatNumber(Variant(regionID), false));
        text = basic::Replace(text, "@StartDate", util_.SQLFormatChar(Variant(periodStart_), false));
        text = basic::Replace(text, "@EndDate", util_.SQLFormatChar(Variant(periodEnd_), false));
        auto rs = gDB().DBExec()->ExecSimpleSQL(text, false);
        workbook::Worksheet& ws = book_.sheet();
        const workbook::Range anchor = ws.Range(anchorName);
        const int32_t R0 = anchor.Row(), C = anchor.Column();
        int32_t lastRow = R0 + anchor.RowsCount() - 1, inserted = 0;
        int32_t row = R0;
        double total = 0;
        for (cells::moveFirst(*rs); !rs->EOF_(); rs->MoveNext()) {
            const double amount = cells::doubleOf((*rs)("AllocationAmount")) + cells::doubleOf((*rs)("AdjustmentAmount"));
            const Variant inactive = (*rs)("Inactive");
            const bool isInactive = !(inactive.isNull() || inactive.isEmpty()) && basic::CBool(inactive);
            // An inactive mill is listed only when its amount is non-zero; 100 paid and -100
            // adjusted drops it. A NULL or empty Inactive counts as active.
            if (amount == 0 && isInactive) continue;
            // More mills than the list has rows get rows of their own, so the note below the
            // list moves down instead of being written over.
            accruals::KeepRowInBlock(ws, row, lastRow, inserted);
            ws.Cells(row, C).setValue((*rs)("MillName"));
            ws.Cells(row, C + 7).setValue(Variant(basic::Currency::fromDouble(amount)));
            total += amount;
            ++row;
        }
        rs->Close();
        // Each listed mill's share of the total, in whole percent; none where nothing was paid.
        for (int32_t j = R0; j <= lastRow; ++j) {
            workbook::Range target = ws.Cells(j, C + 7);
            double share = 0;
            if (total != 0) {
                const Variant value = target.Value();
                // Rounded to two places: 1 of 3 gives 0.33, shown as 33%.
                share = basic::Round((value.isEmpty() || value.isNull() ? 0.0 : basic::CDbl(value)) / total, 2);
            }
            target.setNumberFormat("#%");
            target.setValue(ExcelGeneric::FormatValue(Variant(basic::Currency::fromDouble(share)), "#%"));
        }
    } catch (...) { basic::Reraise("[clsReportIncentiveRequest_PopulateMillAllocationPercent]"); }
}

// Asks for the save name on the first call and keeps it for every later customer; a name whose
// file part has no dot gets ".xls", so "reports.v/requests" becomes "reports.v/requests.xls". If
// the dialog is cancelled the name stays empty, the message shows and the next call asks again.
// The workbook is closed on every path, and after an error the error is raised again.
void clsReportIncentiveRequest::CloseWorkBook(IReportCriteria& Caller) {
    try {
        if (keptName_.empty()) {
            keptName_ = mDirTreeView::GetFileName_SaveWithFilter("Save Report", Caller.OwnerWindow(),
                                                                 {{"Excel Workbook", "*.xls"}, {}});
            if (!keptName_.empty() && fs::path(keptName_).filename().string().find('.') == std::string::npos)
                keptName_ += ".xls";
        }
        if (keptName_.empty()) {
            forms::MsgBox("Report cancelled.", forms::vbOKOnly, "Cancelled Operation");
        } else {
            const std::string target =
                FormFileName(keptName_, rsmFolder_, ftmFolder_, util_.CleanseFileName(customerName_, "-"));
            // Creates the RSM and FTM folders the name leads into.
            fs::create_directories(fs::path(target).parent_path());
            book_.state().SaveResultWorkBookAs(target);
        }
    } catch (...) {
        book_.Close();
        basic::Reraise("[clsReportIncentiveRequest_SaveWorkbook]");
    }
    book_.Close();
}

// Builds the save path from the chosen file's folder, the RSM and FTM levels (an empty name adds
// none) and the file name. The customer part goes before each dot, so "Requests.xls" with
// "Lakeside" becomes "Requests Lakeside.xls".
std::string clsReportIncentiveRequest::FormFileName(const std::string& keptName, const std::string& rsmFolder,
                                                    const std::string& ftmFolder, const std::string& customerPart) {
    const fs::path kept(keptName);
    fs::path folder = kept.parent_path();
    // A manager's name adds a folder level; one of dots alone would lead elsewhere and adds none.
    for (const std::string& level : {rsmFolder, ftmFolder})
        if (level.find_first_not_of('.') != std::string::npos) folder /= level;
    std::string name = kept.filename().string();
    if (!customerPart.empty()) name = basic::Replace(name, ".", " " + customerPart + ".");
    return (folder / name).string();
}

// Brackets and dashes become spaces, runs of spaces are collapsed and the text is trimmed; the
// length then decides. "(555) 555-0100" becomes "555 555 0100", 12 characters, giving area "555"
// and number "555-0100". "555 0100" gives only the number, "5550100" gets a dash after three
// digits, and any other form leaves both empty.
void clsReportIncentiveRequest::SplitPhoneNumber(const std::string& PhoneText, std::string& AreaCode,
                                                 std::string& PhoneNumber) {
    AreaCode.clear();
    PhoneNumber.clear();
    std::string text = PhoneText;
    for (const char* ch : {"(", ")", "-"}) text = basic::Replace(text, ch, " ");
    text = basic::Replace(text, "   ", " ");
    text = basic::Replace(text, "  ", " ");
    text = basic::Trim(text);
    if (text.size() == 12) {
        AreaCode = basic::Trim(text.substr(0, 3));
        PhoneNumber = basic::Replace(basic::Trim(text.substr(text.size() - 8)), " ", "-");
    } else if (text.size() == 8) {
        PhoneNumber = basic::Replace(text, " ", "-");
    } else if (text.size() == 7 && text.find(' ') == std::string::npos) {
        PhoneNumber = text.substr(0, 3) + "-" + text.substr(3);
    }
}
