/*
 * Fills a yearly incentive workbook from a template. CreateReport opens the workbook and writes
 * the year. PopulateReport walks the base recordset and hands each record to WriteRow, which skips
 * retired customers, writes the layout's text columns, and calls WriteNumericRow for the subclass
 * figures and the four quarter amounts. PopulateTotals then adds a year-total column. The
 * subclasses supply only the layout, the three queries and their figure writer. The row cursor
 * lives in the workbook state that every write step reads, so the steps run between Open and
 * Finish; row-level errors are tagged, rethrown, and turned into messages by PopulateReport or
 * CreateReport.
 */
#include "reports/sales/IncentiveGenerators.h"

#include "data/clsBuilderRebateBaseAmt.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "reports/ExcelGeneric.h"
#include "reports/sales/SalesWorkbook.h"

using basic::Variant;

namespace {
// The error being handled, inside a catch block.
basic::Error handledError() {
    // Rethrowing the exception in flight and catching it as basic::Error lets the catch (...)
    // blocks below read its number, source and description.
    try {
        basic::Reraise("");
    } catch (const basic::Error& e) {
        return e;
    }
}
// The first customer line is row 4: CreateReport sets LastRow to 3 so the first IncrementLastRow
// in WriteRow lands here, and PopulateTotals starts its sums on this row.
constexpr int32_t kFirstCustomerRow = 4;
}  // namespace

clsIncentiveGenerator::clsIncentiveGenerator(Layout layout) : layout_(std::move(layout)) {
    // One messenger lives as long as the generator, so messages from every run of CreateReport
    // pile up in it.
    state_.setMessenger(std::make_shared<clsMessenger>());
}
clsIncentiveGenerator::~clsIncentiveGenerator() = default;

std::vector<std::string> clsIncentiveGenerator::ErrorMessages() const { return state_.Messenger()->Messages(); }
int16_t clsIncentiveGenerator::ErrorCount() const { return int16_t(state_.Messenger()->MessageCount()); }

// For example, WriteRow on the builder generator gives "[clsReportBuilderGenerator_WriteRow]",
// which is passed to basic::Reraise as the error's location tag.
std::string clsIncentiveGenerator::tag(const char* procedure) const {
    return std::string("[") + layout_.className + "_" + procedure + "]";
}

// Usable only while book_ exists, between Open and the reset at the end of CreateReport; the
// subclasses call it from WriteFigures.
workbook::Worksheet& clsIncentiveGenerator::sheet() { return book_->sheet(); }

std::string clsIncentiveGenerator::CreateReport(int32_t ReportYear, const std::string& TemplateDir,
                                                IReportCriteria& Caller) {
    std::string result;
    try {
        // Stored first because WriteRow and the subclasses' WriteFigures read year_ for their
        // queries.
        year_ = ReportYear;
        book_ = std::make_unique<reports::sales::ReportWorkbook>();
        book_->Open(TemplateDir, layout_.templateName, "Report", "");
        auto& state = book_->state();
        state.setLastRow(kFirstCustomerRow - 1);
        state.setLastColumn(layout_.lastColumn);
        // The year goes into the template's named year cell, RptYear for builders and RPTYEAR for
        // retailers.
        sheet().Range(layout_.yearRange).setValue(Variant(ReportYear));
        // PopulateReport records its own errors instead of rethrowing, so the totals and the save
        // still happen with whatever rows were written.
        PopulateReport();
        PopulateTotals();
        // The run's cursors live in the workbook's state; its messages in the generator's.
        result = book_->Finish(Caller.OwnerWindow(), true, false);
    } catch (...) {
        // Any failure, including one from Finish, ends as an empty result plus a message, never as
        // an exception for the caller.
        const basic::Error e = handledError();
        state_.Messenger()->AddMessage("Critical Error while Creating Report: [" + e.source() + "] " +
                                       std::to_string(e.number()) + ": " + e.description());
        result.clear();
    }
    // Released on both paths so the next run opens a fresh workbook.
    book_.reset();
    return result;
}

void clsIncentiveGenerator::PopulateReport() {
    try {
        auto rs = BaseRecords(year_);
        if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();
        while (!rs->EOF_()) {
            // WriteRow may skip a retired customer without taking a row, so the written rows stay
            // contiguous.
            WriteRow(*rs);
            rs->MoveNext();
        }
        rs->Close();
    } catch (...) {
        const basic::Error e = handledError();
        state_.Messenger()->AddMessage("Error while Populating Report: " + std::to_string(e.number()) + ": " + e.source() +
                                       " " + e.description());
    }
}

void clsIncentiveGenerator::WriteRow(ado::Recordset& fields) {
    try {
        // The layout's key field, BuilderRegionID or RetailerRegionID, identifies the customer for
        // the retired check and every per-customer query.
        const int32_t customerID = basic::CLng(fields(layout_.keyField));
        if (IsRetired(customerID, year_)) return;
        auto& state = book_->state();
        state.IncrementLastRow();
        const int32_t row = state.LastRow();
        for (const auto& [field, column] : layout_.textColumns) {
            const Variant value = fields(field);
            // Null and empty fields become empty cells rather than empty text; other text passes
            // through ExcelGeneric::FixCRLF before it is written.
            const std::string text = value.isNull() || value.isEmpty() ? std::string() : basic::CStr(value);
            sheet().Cells(row, column).setValue(text.empty() ? Variant() : Variant(ExcelGeneric::FixCRLF(text)));
        }
        WriteNumericRow(customerID, row);
    } catch (...) { basic::Reraise(tag("WriteRow")); }
}

void clsIncentiveGenerator::WriteNumericRow(int32_t customerID, int32_t row) {
    try {
        // The subclass figures are written first, then the quarter payments on the same row.
        WriteFigures(customerID, row);
        auto rs = QuarterRecords(customerID, year_);
        if (!rs->BOF() && !rs->EOF_()) rs->MoveFirst();
        static const char* const quarters[] = {"Q1", "Q2", "Q3", "Q4"};
        while (!rs->EOF_()) {
            const Variant paid = (*rs)("PaymentAmt"), adjusted = (*rs)("AdjustAmt");
            // A null payment or adjustment counts as zero, so a quarter with payment 100.00 and a
            // null adjustment writes 100.00.
            const basic::Currency amount = (paid.isNull() ? basic::Currency() : basic::CCur(paid)) +
                                           (adjusted.isNull() ? basic::Currency() : basic::CCur(adjusted));
            const Variant quarter = (*rs)("PaymentQtr");
            const std::string name = quarter.isNull() ? std::string() : basic::CStr(quarter);
            int32_t column = 0;
            // Only the exact names Q1 to Q4 map to columns: with the builders' first quarter
            // column 9, Q1 goes to column 9 and Q4 to column 12. A second record for the same
            // quarter overwrites the first.
            for (int q = 0; q < 4; ++q)
                if (name == quarters[q]) column = layout_.firstQuarterColumn + q;
            // An unknown quarter name is recorded as a message and skipped, and the rest of the
            // row is still written.
            if (column > 0)
                sheet().Cells(row, column).setValue(Variant(amount));
            else
                state_.Messenger()->AddMessage(std::string(layout_.className) +
                                               ".WriteNumericRow: Unhandled Quarter Type: " + name);
            rs->MoveNext();
        }
        rs->Close();
    } catch (...) { basic::Reraise(tag("WriteNumericRow")); }
}

void clsIncentiveGenerator::PopulateTotals() {
    try {
        auto& ws = sheet();
        // The total column sits right after the four quarters: column 13 for builders (quarters 9
        // to 12) and column 12 for retailers (quarters 8 to 11).
        const int32_t T = layout_.firstQuarterColumn + 4;
        const int32_t last = book_->state().LastRow();
        // The row-4 formula is written even when no customer row exists and LastRow is still 3.
        ws.Cells(kFirstCustomerRow, T)
            .setFormula("=sum(" + reports::sales::CellAddress(kFirstCustomerRow, layout_.firstQuarterColumn) + ":" +
                        reports::sales::CellAddress(kFirstCustomerRow, T - 1) + ")");
        if (last > kFirstCustomerRow) {
            // FillDown copies row 4's relative formula, so each row sums its own four quarter
            // cells.
            ws.Range(ws.Cells(kFirstCustomerRow, T), ws.Cells(last, T)).FillDown();
            auto thin = [](workbook::Border border) {
                border.setLineStyle(workbook::xl::Continuous);
                border.setWeight(workbook::xl::Thin);
            };
            // Builders get a top edge on row 5 plus inside lines from row 5 down; retailers get
            // inside lines over rows 4 to the last row only. A single customer row gets no rules.
            if (layout_.ruleFromSecondRow) {
                workbook::Range ruled = ws.Range(ws.Cells(kFirstCustomerRow + 1, T), ws.Cells(last, T));
                thin(ruled.Borders(workbook::xl::EdgeTop));
                thin(ruled.Borders(workbook::xl::InsideHorizontal));
            } else {
                thin(ws.Range(ws.Cells(kFirstCustomerRow, T), ws.Cells(last, T)).Borders(workbook::xl::InsideHorizontal));
            }
        }
    } catch (...) { basic::Reraise(tag("PopulateTotals")); }
}

// ---- builders ----

clsReportBuilderGenerator::clsReportBuilderGenerator()
    : clsIncentiveGenerator({"clsReportBuilderGenerator", "BuilderIncentiveReport.xlt", "RptYear", 15, "BuilderRegionID",
                             {{"BuilderRegionName", 1}, {"BuilderAreaCode", 2}, {"BuilderMarket", 3},
                              {"ContractTerms", 4}, {"BuilderPayoutTypeCode", 8}, {"BuilderRegionNote", 15},
                              {"BuilderEWPPackage", 14}},
                             9, true}) {}

std::shared_ptr<ado::Recordset> clsReportBuilderGenerator::BaseRecords(int32_t year) { return gDB().GetReport_Builder(year); }
bool clsReportBuilderGenerator::IsRetired(int32_t customerID, int32_t year) {
    // A builder retired in the report year gets no row at all.
    return gDB().IsBuilderRetired(customerID, year);
}
std::shared_ptr<ado::Recordset> clsReportBuilderGenerator::QuarterRecords(int32_t customerID, int32_t year) {
    return gDB().GetReport_Builder_PaymentsByQuarter(customerID, year);
}

// Columns 5 to 7 hold the base amounts, the annual starts and the region accrual. Column 5 joins
// the any-unit and model amounts as "$a/$b", and a missing base record counts as zero.
void clsReportBuilderGenerator::WriteFigures(int32_t customerID, int32_t row) {
    auto& ws = sheet();
    // Both base amounts in their plain text form: no sign, no separators, no trailing zeros.
    auto plain = [](basic::Currency amount) { return basic::CStr(Variant(amount)); };
    const auto anyUnit = gDB().GetBuilderRebateBaseAmt_AnyUnit(customerID);
    const auto model = gDB().GetBuilderRebateBaseAmt_Model(customerID);
    ws.Cells(row, 5).setValue(Variant("$" + plain(anyUnit ? anyUnit->BuilderRebateBaseValue() : basic::Currency()) + "/$" +
                                      plain(model ? model->BuilderRebateBaseValue() : basic::Currency())));
    ws.Cells(row, 6).setValue(Variant(gDB().GetBuilderAnnualStarts(customerID, year())));
    ws.Cells(row, 7).setValue(Variant(gDB().GetBuilderRegionAccrualAmount(customerID, year())));
}

// ---- retailers ----

clsReportRetailGenerator::clsReportRetailGenerator()
    : clsIncentiveGenerator({"clsReportRetailGenerator", "RetailIncentiveReport.xlt", "RPTYEAR", 13, "RetailerRegionID",
                             {{"RetailerRegionDesc", 1}, {"RetailerRegionContractTerms", 2},
                              {"RetailerRegionPayoutType", 7}, {"RetailerRegionNote", 13},
                              {"RetailerRegionRebateText", 4}},
                             8, false}) {}

std::shared_ptr<ado::Recordset> clsReportRetailGenerator::BaseRecords(int32_t year) { return gDB().GetReport_Retail(year); }
bool clsReportRetailGenerator::IsRetired(int32_t customerID, int32_t year) {
    return gDB().IsRetailerRetired(customerID, year);
}
std::shared_ptr<ado::Recordset> clsReportRetailGenerator::QuarterRecords(int32_t customerID, int32_t year) {
    return gDB().GetReport_Retail_PaymentsByQuarter(customerID, year);
}

void clsReportRetailGenerator::WriteFigures(int32_t customerID, int32_t row) {
    auto& ws = sheet();
    // Retailers fill columns 3, 5 and 6 here; column 4 comes from the RetailerRegionRebateText
    // field in the layout.
    ws.Cells(row, 3).setValue(Variant(gDB().GetDistroRetailVolumeAmount(customerID, year())));
    // The named "Currency" form ($1,234.50), which the sheet reads back as a number.
    ws.Cells(row, 5).setValue(Variant(basic::Format(Variant(gDB().GetRetailerRegionAccrualAmount(customerID, year())),
                                                    "Currency")));
    ws.Cells(row, 6).setValue(Variant(gDB().GetRetailerSalesYTD_AllChildren(customerID, year())));
}
