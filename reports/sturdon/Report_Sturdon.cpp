/*
 * Writes Sturdon invoices or statements for builder regions, one workbook per target.
 * CreateInvoice and CreateStatement both call run, which converts the dates, lists the targets
 * with invoiceTargets or statementTargets, and for each target opens the template, generates its
 * rows and saves through FinishWorkbook. The single book_ is reopened for every target. baseName_
 * is asked for while it is empty and then reused, with each target's suffix added by
 * SuffixedFileName when multiFile_ is set. A Generate method returns -1 for a target with no rows,
 * and that workbook is closed unsaved.
 */
#include "reports/sturdon/Report_Sturdon.h"

#include <algorithm>

#include "common/FrameWork.h"
#include "common/clsDateUtil.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/mDirTreeView.h"

using basic::Variant;

namespace reports::sturdon {

// Only the end date decides the quarter: month 5 gives (5 - 1) / 3 = 1, "Second Quarter", and
// month 12 gives 3. A text that is not a date gives "".
std::string QuarterName(const std::string&, const std::string& endDate) {
    const Variant end(endDate);
    if (!basic::IsDate(end)) return "";
    static const char* const names[] = {"First Quarter", "Second Quarter", "Third Quarter", "Fourth Quarter"};
    return names[(basic::CDate(end).month() - 1) / 3];
}

// The ID is padded to six digits: 42 becomes "ST-000042", while 1234567 stays whole as
// "ST-1234567".
std::string InvoiceNumber(int32_t headerID) {
    std::string digits = std::to_string(headerID);
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return "ST-" + digits;
}

// The suffix is inserted before the extension of the name part: "out/Sales.xlsx" with a suffix
// that cleanses to "East" gives "out/Sales East.xlsx".
std::string SuffixedFileName(const std::string& baseName, const std::string& suffix) {
    const size_t folderEnd = baseName.find_last_of("/\\");
    const size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    std::string base = baseName;
    size_t dot = base.rfind('.');
    // A dot inside a folder name does not count: "v1.2/report" has no extension in its name part,
    // so ".xlsx" is appended first and the suffix goes before it.
    if (dot == std::string::npos || dot < nameStart) {
        base += ".xlsx";
        dot = base.rfind('.');
    }
    const std::string cleaned = clsUtil().CleanseFileName(suffix, " ");
    // A suffix that cleanses to nothing leaves the base name, including any ".xlsx" added above.
    if (cleaned.empty()) return base;
    return base.substr(0, dot) + " " + cleaned + base.substr(dot);
}

}  // namespace reports::sturdon

namespace sturdon_report_detail {
std::string text(const Variant& v) { return FrameWork::ConvertType(v, basic::vbString).toString(); }

// Closes a query's recordset on every way out.
struct Rows {
    std::shared_ptr<ado::Recordset> rs;
    // Errors from Close are swallowed because this can run while an exception is unwinding.
    ~Rows() {
        try {
            if (rs && rs->State() == ado::adStateOpen) rs->Close();
        } catch (...) {
        }
    }
    // A null, closed or empty recordset (BOF and EOF both set) counts as no rows, so callers test
    // this before reading any field.
    bool empty() const { return !rs || rs->State() != ado::adStateOpen || (rs->BOF() && rs->EOF_()); }
};
}  // namespace sturdon_report_detail
using sturdon_report_detail::Rows;
using sturdon_report_detail::text;

// Each ? is replaced left to right by the next value, and the search resumes after the inserted
// text, so a ? inside a value stays. fill("a=? b=?", {"'?'"}) gives "a='?' b=?". Surplus values
// are ignored.
std::string Report_Sturdon::fill(std::string sql, const std::vector<std::string>& values) const {
    size_t at = 0;
    for (const std::string& v : values) {
        at = sql.find('?', at);
        if (at == std::string::npos) break;
        sql.replace(at, 1, v);
        at += v.size();
    }
    return sql;
}

std::string Report_Sturdon::CreateInvoice(int32_t regionID, const std::string& startDate, const std::string& endDate,
                                          const std::string& templateDir, QWidget* owner) {
    return run(false, regionID, startDate, endDate, templateDir, owner);
}

std::string Report_Sturdon::CreateStatement(int32_t regionID, const std::string& startDate,
                                            const std::string& endDate, const std::string& templateDir,
                                            QWidget* owner) {
    return run(true, regionID, startDate, endDate, templateDir, owner);
}

std::string Report_Sturdon::run(bool statement, int32_t regionID, const std::string& startDate,
                                const std::string& endDate, const std::string& templateDir, QWidget* owner) {
    const std::string tag = statement ? "[Report_Sturdon.CreateStatement]" : "[Report_Sturdon.CreateInvoice]";
    statement_ = statement;
    clsDateUtil dates;
    startDate_ = dates.ToDate(startDate);
    endDate_ = dates.ToEndDate(endDate);
    std::vector<Target> targets;
    try {
        targets = statement ? statementTargets(regionID) : invoiceTargets(regionID);
    } catch (...) { basic::Reraise(tag); }
    // Several workbooks (every region, or one region's several invoices) carry a suffix each.
    multiFile_ = regionID == 0 || targets.size() > 1;
    std::string result;
    bool written = false;
    for (const Target& target : targets) {
        try {
            suffix_ = target.suffix;
            OpenTemplateWorkbook(templateDir);
            const int32_t lastRow = statement ? GenerateStatement(target) : GenerateInvoice(target);
            // -1 means the target had no rows; its workbook is closed unsaved and written is left
            // unchanged.
            if (lastRow < 0) {
                book_.Close();
                continue;
            }
            written = true;
            // result keeps the path of the last save. A cancelled dialog gives "" and leaves
            // baseName_ empty, so each later target opens the dialog again.
            result = FinishWorkbook(owner);
        } catch (const basic::Error& e) {
            book_.Close();   // half written: never saved
            // With one file the error goes to the caller with the tag. With several, a message is
            // shown and the run ends with "", and files already saved stay on disk.
            if (!multiFile_) basic::Reraise(tag);
            forms::MsgBox("Report will not be generated.  An unexpected error occured: \n" + e.description(),
                          forms::vbCritical | forms::vbOKOnly);
            return "";
        }
    }
    // written is still false when there were no targets or when every target returned -1.
    if (!written) {
        forms::MsgBox(statement ? "There is no statement to write for this period." :
                                  "There is no invoice to write for this period.",
                      forms::vbInformation | forms::vbOKOnly);
        return "";
    }
    return result;
}

std::vector<Report_Sturdon::Target> Report_Sturdon::invoiceTargets(int32_t regionID) {
    const std::string quotedStart = util_.SQLFormatChar(Variant(startDate_), false);
    const std::string quotedEnd = util_.SQLFormatChar(Variant(endDate_), false);
    std::string sql = fill("SELECT ih.RegionID, ih.ID, br.BuilderRegionName FROM SturdonInvoiceHeaders AS ih INNER JOIN "
                           "BuilderRegion AS br ON br.BuilderRegionID = ih.RegionID WHERE ih.StatementDate Between "
                           "CAST(? AS DATETIME) And CAST(? AS DATETIME) AND ih.RegionTypeCode = 'B'",
                           {quotedStart, quotedEnd});
    // Region 0 keeps every region's invoice headers in the period.
    if (regionID != 0) sql += " AND ih.RegionID = " + std::to_string(regionID);
    // Ordering by region and then ID keeps each region's invoices together and fixes which one is
    // first.
    sql += " ORDER BY ih.RegionID, ih.ID";
    std::vector<Target> targets;
    std::vector<std::string> used;
    Rows rows{gDB().DBExec()->ExecSimpleSQL(sql, false)};
    if (!rows.empty())
        for (; !rows.rs->EOF_(); rows.rs->MoveNext()) {
            Target t;
            t.regionID = FrameWork::ConvertType((*rows.rs)(Variant("RegionID")), basic::vbLong).toLong();
            t.headerID = FrameWork::ConvertType((*rows.rs)(Variant("ID")), basic::vbLong).toLong();
            // The first file, and any whose name alone is taken, carry the invoice number too.
            const std::string name = text((*rows.rs)(Variant("BuilderRegionName")));
            const bool taken = std::find(used.begin(), used.end(), name) != used.end();
            // Names are checked against all earlier targets. For regions A, A, B with IDs 101,
            // 102, 103 the suffixes are "A 101", "A 102" and "B".
            t.suffix = targets.empty() || taken ? name + " " + std::to_string(t.headerID) : name;
            used.push_back(name);
            targets.push_back(t);
        }
    return targets;
}

std::vector<Report_Sturdon::Target> Report_Sturdon::statementTargets(int32_t regionID) {
    std::vector<Target> targets;
    if (regionID != 0) {
        // A chosen region is one target and needs no query. With a nonzero region and one target
        // multiFile_ stays false, so the empty suffix is never used.
        targets.push_back({regionID, 0, ""});
        return targets;
    }
    const std::string s = util_.SQLFormatChar(Variant(startDate_), false);
    const std::string e = util_.SQLFormatChar(Variant(endDate_), false);
    // Each period condition takes a row whose creation or last modification falls within the
    // period.
    const std::string period = [&](const char* alias) {
        const std::string a(alias);
        return "(" + a + ".DateCreated BETWEEN CAST(" + s + " AS DATETIME) AND CAST(" + e + " AS DATETIME) OR " + a +
               ".LastModified BETWEEN CAST(" + s + " AS DATETIME) AND CAST(" + e + " AS DATETIME))";
    }("p");
    const std::string planPeriod = [&] {
        return "(bp.DateCreated BETWEEN CAST(" + s + " AS DATETIME) AND CAST(" + e + " AS DATETIME) OR bp.LastModified "
               "BETWEEN CAST(" + s + " AS DATETIME) AND CAST(" + e + " AS DATETIME))";
    }();
    const std::string chargePeriod = "(ba.DateCreated BETWEEN CAST(" + s + " AS DATETIME) AND CAST(" + e +
                                     " AS DATETIME) OR ba.LastModified BETWEEN CAST(" + s + " AS DATETIME) AND CAST(" +
                                     e + " AS DATETIME))";
    // UNION merges the regions found through payments, plans and plan charges into distinct rows,
    // ordered by region ID.
    const std::string sql =
        "SELECT p.RegionID, b.BuilderRegionName FROM SturdonPayments AS p INNER JOIN Builders_V AS b ON "
        "b.BuilderRegionID = p.RegionID WHERE " + period + " AND p.RegionTypeCode = 'B' UNION SELECT bp.RegionID, "
        "b.BuilderRegionName FROM SturdonPlans AS bp INNER JOIN Builders_V AS b ON b.BuilderRegionID = bp.RegionID "
        "WHERE " + planPeriod + " AND bp.RegionTypeCode = 'B' UNION SELECT bp.RegionID, b.BuilderRegionName FROM "
        "SturdonAdditionalCharges AS ba INNER JOIN SturdonPlans AS bp ON ba.SturdonPlanID = bp.ID INNER JOIN "
        "Builders_V AS b ON b.BuilderRegionID = bp.RegionID WHERE " + chargePeriod +
        " AND bp.RegionTypeCode = 'B' ORDER BY 1";
    Rows rows{gDB().DBExec()->ExecSimpleSQL(sql, false)};
    if (!rows.empty())
        for (; !rows.rs->EOF_(); rows.rs->MoveNext()) {
            Target t;
            t.regionID = FrameWork::ConvertType((*rows.rs)(Variant("RegionID")), basic::vbLong).toLong();
            const std::string name = text((*rows.rs)(Variant("BuilderRegionName")));
            // Only the first target's suffix carries the region ID.
            t.suffix = targets.empty() ? name + " " + std::to_string(t.regionID) : name;
            targets.push_back(t);
        }
    return targets;
}

void Report_Sturdon::OpenTemplateWorkbook(const std::string& templateDir) {
    try {
        // Both templates are opened on the sheet named Sturdon Invoice.
        book_.Open(templateDir, statement_ ? "SturdonStatement.xlt" : "SturdonInvoice.xlt", "Sturdon Invoice", "");
        const workbook::Range area = book_.sheet().Range("Customer_Area");
        // The cursors start at Customer_Area's top row and last column; the Generate methods
        // replace them once the lines are written.
        book_.state().setLastRow(area.Row());
        book_.state().setLastColumn(area.LastColumn());
    } catch (...) { basic::Reraise("[Report_Sturdon.OpenTemplateWorkbook]"); }
}

void Report_Sturdon::WriteCell(const Variant& value, const std::string& rangeName, int32_t rowOffset,
                               int32_t columnOffset) {
    // There is no pattern and no skip, so every call writes, and a Null value clears the cell.
    book_.SetCellValue(value, nullptr, rangeName, "", rowOffset, columnOffset, false);
}

void Report_Sturdon::WriteCustomerAddress(int32_t regionID, int32_t row) {
    try {
        Rows rows{gDB().DBExec()->ExecSimpleSQL(
            fill("SELECT a.Address, a.City, a.State, a.zip, a.Phone FROM CustomerAddresses AS a  WHERE a.RegionID = ? "
                 "AND a.RegionTypeCode = ?",
                 {std::to_string(regionID), "'B'"}),
            false)};
        // With no address row, the two address cells keep whatever the template holds.
        if (rows.empty()) return;
        const int32_t column = book_.sheet().Range("Customer_Address").Column();
        auto& rs = *rows.rs;
        WriteCell(Variant(text(rs(Variant("Address")))), "", row, column);
        const std::string city = text(rs(Variant("City")));
        // City, then a comma only when there is a city, then the state, two spaces and the zip, as
        // in "Town,ST  12345".
        WriteCell(Variant(city + (city.empty() ? "" : ",") + text(rs(Variant("State"))) + "  " + text(rs(Variant("Zip")))),
                  "", row + 1, column);
    } catch (...) {
        // An address that cannot be read leaves the two cells empty.
    }
}

int32_t Report_Sturdon::GenerateInvoice(const Target& target) {
    try {
        auto& sheet = book_.sheet();
        const workbook::Range area = sheet.Range("Customer_Area");
        const int32_t c = area.Column();
        int32_t r = area.Row();
        Rows rows{gDB().DBExec()->ExecSimpleSQL(
            fill("SELECT ih.ID, ih.StatementDate, br.BuilderRegionName, p.ExpectedSavings, p.ReimbursementFactor, "
                 "p.Name, il.ActualSavings * il.UnitsBuilt AS Savings, il.UnitsBuilt, il.Amount FROM "
                 "((SturdonInvoiceLines AS il INNER JOIN SturdonInvoiceHeaders AS ih ON il.InvoiceHeaderID=ih.ID) "
                 "INNER JOIN SturdonPlans AS p ON p.ID=il.SturdonPlanID) LEFT JOIN BuilderRegion AS br ON "
                 "br.BuilderRegionID=ih.RegionID WHERE ih.RegionID = ? And ih.RegionTypeCode='B' AND il.Amount > 0 "
                 "AND ih.StatementDate Between CAST(? AS DATETIME) And CAST(? AS DATETIME)",
                 {std::to_string(target.regionID), util_.SQLFormatChar(Variant(startDate_), false),
                  util_.SQLFormatChar(Variant(endDate_), false)}) +
                " AND ih.ID = " + std::to_string(target.headerID) + " ORDER BY p.Name, il.ID",
            false)};
        // A header with no line above zero in the period gives -1, and run closes this workbook
        // unsaved.
        if (rows.empty()) return -1;
        auto& rs = *rows.rs;
        // The header cells are read from the first line's row before the loop moves the recordset.
        WriteCustomerAddress(target.regionID, sheet.Range("Customer_Name").Row() + 1);
        WriteCell(Variant(basic::Format(rs(Variant("StatementDate")), "mm/dd/yyyy")), "Report_Date");
        WriteCell(Variant(reports::sturdon::InvoiceNumber(target.headerID)), "Invoice_Number");
        WriteCell(Variant(text(rs(Variant("BuilderRegionName")))), "Customer_Name");
        const workbook::Range line = sheet.Range("Invoice_Line");
        int32_t n = r;
        for (; !rs.EOF_(); rs.MoveNext()) {
            // InsertRange places a copy of the Invoice_Line rows at r, and its result becomes the
            // next line's row.
            n = book_.format().InsertRange(line, r, false);
            int32_t column = c;
            for (const char* field : {"Name", "ExpectedSavings", "ReimbursementFactor", "Savings", "UnitsBuilt", "Amount"})
                WriteCell(rs(Variant(field)), "", r, column++);
            r = n;
        }
        book_.state().setLastColumn(sheet.Range("Customer_Area").LastColumn());
        // As a worked case, n 20, a one-row line and a four-row footer give 20 - 1 + 4 + 3 = 26.
        book_.state().setLastRow(n - line.RowsCount() + sheet.Range("Report_Footer").RowsCount() + 3);
        return book_.state().LastRow();
    } catch (...) { basic::Reraise("[Report_Sturdon.GenerateInvoice]"); }
}

int32_t Report_Sturdon::GenerateStatement(const Target& target) {
    try {
        auto& sheet = book_.sheet();
        const workbook::Range area = sheet.Range("Customer_Area");
        const int32_t c = area.Column();
        int32_t r = area.Row();
        const std::string quotedEnd = util_.SQLFormatChar(Variant(endDate_), false);
        Rows rows{gDB().DBExec()->ExecSimpleSQL(
            fill("EXEC SturdonStatement ?, ?, ?", {std::to_string(target.regionID),
                                                   util_.SQLFormatChar(Variant(startDate_), false), quotedEnd}),
            false)};
        // Every payment up to the period's end, one row a date, by date.
        Rows payments{gDB().DBExec()->ExecSimpleSQL(
            fill("SELECT SturdonPayments.RegionID, SturdonPayments.PaymentDate, Sum(SturdonPayments.Amount) As "
                 "PaymentAmount From SturdonPayments WHERE SturdonPayments.RegionID = ? And "
                 "SturdonPayments.RegionTypeCode = 'B' AND SturdonPayments.PaymentDate <= CAST(? AS DATETIME) GROUP BY "
                 "SturdonPayments.RegionID, SturdonPayments.PaymentDate",
                 {std::to_string(target.regionID), quotedEnd}) +
                " ORDER BY SturdonPayments.PaymentDate",
            false)};
        // A statement with no rows gives -1 even when payments exist.
        if (rows.empty()) return -1;
        auto& rs = *rows.rs;
        bool paymentsLeft = !payments.empty();
        WriteCustomerAddress(target.regionID, sheet.Range("Customer_Name").Row() + 1);
        // The report date and the year in the subtitle both come from the end date.
        WriteCell(Variant(basic::Format(Variant(basic::CDate(Variant(endDate_))), "mm/dd/yyyy")), "Report_Date");
        WriteCell(Variant(reports::sturdon::QuarterName(startDate_, endDate_) + " " +
                          basic::Format(Variant(basic::CDate(Variant(endDate_))), "yyyy") + " Statement"),
                  "Report_Subtitle");
        WriteCell(Variant(text(rs(Variant("BuilderRegionName")))), "Customer_Name");
        const workbook::Range line = sheet.Range("Report_Line");
        // Payments are written beside the statement rows in columns c + 5 and c + 6, one per row
        // in date order, independent of which line is on that row.
        const auto writePayment = [&](int32_t row) {
            if (!paymentsLeft) return;
            WriteCell(payments.rs->Fields(Variant("PaymentDate")).Value(), "", row, c + 5);
            WriteCell(payments.rs->Fields(Variant("PaymentAmount")).Value(), "", row, c + 6);
            payments.rs->MoveNext();
            paymentsLeft = !payments.rs->EOF_();
        };
        std::string last;
        int32_t n = r;
        for (; !rs.EOF_(); rs.MoveNext()) {
            n = book_.format().InsertRange(line, r, false);
            const std::string heading = text(rs(Variant("LineHeading")));
            // same is taken before last changes. A heading equal to the text last written gets an
            // extra inserted row, which moves this line's values down one row and n with them.
            const bool same = last == heading;
            const std::string name = text(rs(Variant("Name")));
            if (name != last) {
                WriteCell(Variant(name), "", r, c);
                last = name;
            }
            if (!heading.empty()) {
                if (same) {
                    r = book_.format().InsertRange(line, r, false);
                    ++n;
                }
                // A heading is written only when it differs from the text just written in column
                // c, and the cell is right-aligned either way.
                if (heading != last) {
                    WriteCell(Variant(heading), "", r, c);
                    last = heading;
                }
                sheet.Cells(r, c).setHorizontalAlignment(workbook::xl::Right);
            }
            int32_t column = c + 1;
            // The four amounts fill columns c + 1 to c + 4.
            for (const char* field : {"LineCount", "LineAmount", "LineTotal", "Savings"})
                WriteCell(rs(Variant(field)), "", r, column++);
            writePayment(r);
            r = n;
        }
        // Payments beyond the statement's rows get rows of their own.
        while (paymentsLeft) {
            n = book_.format().InsertRange(line, r, false);
            writePayment(r);
            r = n;
        }
        const workbook::Range footer = sheet.Range("Report_Footer");
        book_.state().setLastColumn(sheet.Range("Customer_Area").LastColumn());
        // As a worked case, n 30, a one-row line and a three-row footer give 30 - 1 + 3 + 5 = 37.
        const int32_t lastRow = n - line.RowsCount() + footer.RowsCount() + 5;
        book_.state().setLastRow(lastRow);
        sheet.Rows(lastRow).setRowHeight(footer.RowHeight() * 2);
        // For n 30 and a one-row line this clears column c of row 31.
        sheet.Cells(n - line.RowsCount() + 2, c).ClearContents();
        return lastRow;
    } catch (...) { basic::Reraise("[Report_Sturdon.GenerateStatement]"); }
}

std::string Report_Sturdon::FinishWorkbook(QWidget* owner) {
    // Unlike ReportWorkbook::Finish, this never forces a print area.
    if (book_.state().LastRow() > 1)
        book_.format().SetPrintArea(1, 1, book_.state().LastRow(), book_.state().LastColumn());
    const std::string path = SaveWorkbook(owner);
    book_.Close();
    return path;
}

std::string Report_Sturdon::SaveWorkbook(QWidget* owner) {
    // The dialog is shown only while no base name is held, so later targets of the same run reuse
    // the first answer.
    if (baseName_.empty())
        baseName_ = mDirTreeView::GetFileName_SaveWithFilter("Save Report", owner, {{"Excel Workbook", "*.xls"}, {}},
                                                             clsGeneratorState::WorkbookFileName);
    if (baseName_.empty()) {
        forms::MsgBox("Report cancelled.", forms::vbOKOnly, "Cancelled Operation");
        return "";
    }
    // A single file uses the chosen name as is; several files each get their target's suffix.
    const std::string name = multiFile_ ? reports::sturdon::SuffixedFileName(baseName_, suffix_) : baseName_;
    // A failed or abandoned save gives "" with no further message here.
    if (!book_.state().SaveResultWorkBookAs(name)) return "";
    return clsGeneratorState::WorkbookFileName(name);
}
