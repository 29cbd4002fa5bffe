/*
 * Builds the builder rebate workbook from the template. It writes the header and then moves down
 * the sheet with lastRow_ through the rebate lines, the per-region subtotals, the totals, the
 * adjustments and the mill allocation. Rows come from the IBuilderRebate and
 * IBuilderRebateMillAlloc objects stored for the run. Every step rethrows under its own tag, and
 * CreateReport turns any failure into one message in the generator state. It always closes the
 * workbook before returning.
 */
#include "areas/buildercalc/clsBuilderRebateGenerator.h"

#include <map>

#include "areas/buildercalc/BuilderCalcRules.h"
#include "common/Collectors.h"
#include "data/clsBuilderMillAllocPayment.h"
#include "data/clsBuilderRegion.h"
#include "data/clsBuilderRegionPayment.h"
#include "data/clsDB.h"
#include "platform/basic/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/workbook/Workbook.h"
#include "reports/clsGeneratorState.h"
#include "reports/sales/SalesWorkbook.h"

using basic::Variant;
using reports::sales::CellAddress;

namespace {

// Sheet columns by number: A region or builder, B description or labels, C amount or type, D rate,
// note or mill, E rebate or amount, F region subtotal.
constexpr int32_t kColA = 1, kColB = 2, kColC = 3, kColD = 4, kColE = 5, kColF = 6;

// The amounts the calculator hands over as texts (plain or in the "currency" format) go into
// the cells as numbers.
Variant numberOf(const std::string& text) { return Variant(buildercalc::ReadMoney(text)); }

// A line whose amount, rate and rebate all read 0 here is left off the sheet.
bool isZero(const std::string& text) { return buildercalc::ReadMoney(text) == basic::Currency(); }

// A text that reads as a date is written as a date value, so the sheet can format it. Any other
// text goes in unchanged.
Variant dateOf(const std::string& text) {
    const Variant v(text);
    return basic::IsDate(v) ? Variant(basic::CDate(v)) : v;
}

}  // namespace

// The messenger gathers the run's error messages that HasErrors, ErrorMessages and ErrorCount
// read.
clsBuilderRebateGenerator::clsBuilderRebateGenerator() : messages_(std::make_shared<clsGeneratorState>()) {
    messages_->setMessenger(std::make_shared<clsMessenger>());
}

clsBuilderRebateGenerator::~clsBuilderRebateGenerator() = default;

bool clsBuilderRebateGenerator::HasErrors() const { return ErrorCount() > 0; }
std::vector<std::string> clsBuilderRebateGenerator::ErrorMessages() const { return messages_->Messenger()->Messages(); }
int32_t clsBuilderRebateGenerator::ErrorCount() const { return messages_->Messenger()->MessageCount(); }

std::string clsBuilderRebateGenerator::CreateReport(const std::string& sTemplateDir, const clsBuilderRegion& b,
                                                    IBuilderRebate& fBuilderRebate, IBuilderRebateMillAlloc& fMillAlloc,
                                                    QWidget* fCaller) {
    // Only the pointers are kept. Both objects must outlive this call, because every Populate step
    // reads through them.
    rebate_ = &fBuilderRebate;
    millAlloc_ = &fMillAlloc;
    std::string path;
    try {
        book_ = std::make_unique<reports::sales::ReportWorkbook>();
        // Opens "BuilderRebate.xlt" on the "Report" sheet. The named ranges BuilderName and
        // DateRange must exist in it.
        book_->Open(sTemplateDir, "BuilderRebate.xlt", "Report", "");
        auto& sheet = book_->sheet();
        sheet.Range("BuilderName").setValue(Variant(b.BuilderRegionParentName()));
        workbook::Range range = sheet.Range("DateRange");
        // The period's first day goes in DateRange, and the last day in the cell to its right.
        range.setValue(dateOf(BuildDateRangeCriteria(0)));
        range.Offset(0, 1).setValue(dateOf(BuildDateRangeCriteria(1)));
        // Reset on every run, so a second report also starts at row 8.
        lastRow_ = 8;
        // The order matters. Each step starts at the lastRow_ left by the one before, so the mill
        // block lands below the rebate totals.
        PopulateRebateInfo();
        PopulateMillAllocation();
        path = SaveWorkbook(fCaller);
    } catch (const basic::Error& e) {
        // The text combines the tag chain that Reraise built, the number and the description, and
        // the path is blanked. One failed run adds exactly one message.
        messages_->Messenger()->AddMessage("Critical Error while Creating Report: [" + e.source() + "] " +
                                           std::to_string(e.number()) + ": " + e.description());
        path.clear();
    } catch (const std::exception& e) {
        messages_->Messenger()->AddMessage(std::string("Critical Error while Creating Report: [] 0: ") + e.what());
        path.clear();
    }
    // Runs after both success and failure, so no workbook stays open between reports.
    if (book_) book_->Close();
    book_.reset();
    return path;
}

std::string clsBuilderRebateGenerator::SaveWorkbook(QWidget* fCaller) {
    try {
        // The path that SaveReportWorkbook returns, which is empty when the save dialog is
        // cancelled. "Export cancelled." is the text passed for that case.
        return reports::sales::SaveReportWorkbook(book_->state(), fCaller, true, "Export cancelled.");
    } catch (...) { basic::Reraise("[clsBuilderRebateGenerator.SaveWorkbook]"); }
}

std::string clsBuilderRebateGenerator::BuildDateRangeCriteria(int32_t index) {
    // Index 0 is the period's first day and 1 its last, as mm/dd/yyyy text from the calculator.
    try { return rebate_->GetDate(index); }
    catch (...) { basic::Reraise("[clsBuilderRebateGenerator_BuildDateRangeCriteria]"); }
}

void clsBuilderRebateGenerator::label(int32_t row, int32_t column, const std::string& text, int32_t alignment) {
    auto cell = book_->sheet().Cells(row, column);
    cell.setValue(Variant(text));
    cell.Font().setBold(true);
    // An alignment of 0 leaves the template's alignment as it is.
    if (alignment != 0) cell.setHorizontalAlignment(alignment);
}

void clsBuilderRebateGenerator::formula(int32_t row, int32_t column, const std::string& text) {
    book_->sheet().Cells(row, column).setFormula(text);
}

// Writes one row per non-zero line from row 8. Each run of consecutive lines of one region gets a
// SUM of its column E values in column F, on the run's last row. Then come a blank row, the Total
// Rebate row, the adjustments and, when there are adjustments, the grand total.
void clsBuilderRebateGenerator::PopulateRebateInfo() {
    try {
        auto& sheet = book_->sheet();
        const int32_t firstRow = lastRow_;
        // seen records that any line was read, even a skipped one. open records that a region run
        // has started.
        bool seen = false, open = false;
        std::string region, pending;
        int32_t regionFirst = 0, regionLast = 0;
        BuilderRebateLine line;
        while (rebate_->GetRebateInformation(line)) {
            seen = true;
            if (isZero(line.sAmount) && isZero(line.sRate) && isZero(line.sRebateAmount)) continue;
            // A region that comes back after another starts a new run with a subtotal of its own.
            if (!open || line.sRegion != region) {
                // The previous run's subtotal is written only now, once its last row is known. For
                // example, region rows 8 and 9 give the sum of E8:E9 in F9.
                if (!pending.empty()) formula(regionLast, kColF, pending);
                pending.clear();
                open = true;
                region = line.sRegion;
                regionFirst = lastRow_;
            }
            regionLast = lastRow_;
            // The formula is rebuilt for every row, so it always covers the run up to the current
            // row.
            pending = "=SUM(" + CellAddress(regionFirst, kColE) + ":" + CellAddress(regionLast, kColE) + ")";
            sheet.Cells(lastRow_, kColA).setValue(Variant(line.sRegion));
            sheet.Cells(lastRow_, kColB).setValue(Variant(line.sDesc));
            sheet.Cells(lastRow_, kColC).setValue(numberOf(line.sAmount));
            sheet.Cells(lastRow_, kColD).setValue(numberOf(line.sRate));
            sheet.Cells(lastRow_, kColE).setValue(numberOf(line.sRebateAmount));
            ++lastRow_;
        }
        // Writes the last run's subtotal, which the loop never closes.
        if (!pending.empty()) formula(regionLast, kColF, pending);
        ++lastRow_;
        // When no line was read there is no total and no adjustment block. The mill block still
        // follows.
        if (!seen) return;
        ++lastRow_;
        label(lastRow_, kColD, "Total Rebate:", workbook::xl::Right);
        // It sums column E from row 8 to the row above, across the blank row. Subtotals stand in
        // F, so they are not counted twice.
        formula(lastRow_, kColE, "=sum(" + CellAddress(firstRow, kColE) + ":" + CellAddress(lastRow_ - 1, kColE) + ")");
        const int32_t totalRow = lastRow_;
        lastRow_ += 2;
        // The adjustments start two rows below the total.
        const int32_t adjustmentTotalRow = PopulatePaymentAdjustments();
        if (adjustmentTotalRow > 0) {
            ++lastRow_;
            label(lastRow_, kColD, "TOTAL REBATE:", workbook::xl::Right);
            // The grand total is the rebate total plus the adjustment total. Without adjustments,
            // the Total Rebate row is the last row of the block.
            formula(lastRow_, kColE, "=" + CellAddress(totalRow, kColE) + "+" + CellAddress(adjustmentTotalRow, kColE));
        }
    } catch (...) { basic::Reraise("[clsBuilderRebateGenerator_PopulateRebateInfo]"); }
}

// Returns the row of the adjustment total, or −1 when the chain is empty. In the empty case
// nothing is written and lastRow_ stays where it was.
int32_t clsBuilderRebateGenerator::PopulatePaymentAdjustments() {
    try {
        auto& sheet = book_->sheet();
        const int32_t firstRow = lastRow_;
        auto adjustment = rebate_->GetPaymentAdjustmentList();
        if (!adjustment) return -1;
        // The label shares the first adjustment's row, because column B is empty on adjustment
        // rows.
        label(lastRow_, kColB, "Adjustments:", workbook::xl::Right);
        for (; adjustment; adjustment = adjustment->NextAdjustment()) {
            sheet.Cells(lastRow_, kColC).setValue(Variant(adjustment->RebateAmountTypeName()));
            auto note = sheet.Cells(lastRow_, kColD);
            // An empty note leaves the cell untouched, but it is still right-aligned.
            if (!adjustment->AdjNote().empty()) note.setValue(Variant(adjustment->AdjNote()));
            note.setHorizontalAlignment(workbook::xl::Right);
            sheet.Cells(lastRow_, kColE).setValue(Variant(adjustment->AdjAmt()));
            sheet.Cells(lastRow_, kColA).setValue(Variant(adjustment->BuilderName()));
            ++lastRow_;
        }
        label(lastRow_, kColB, "Adjustment Total:", workbook::xl::Right);
        // Sums only the adjustment rows just written, from the first row to the row above the
        // label.
        formula(lastRow_, kColE, "=sum(" + CellAddress(firstRow, kColE) + ":" + CellAddress(lastRow_ - 1, kColE) + ")");
        const int32_t result = lastRow_;
        // On return lastRow_ stands one row below the total, for the grand total.
        ++lastRow_;
        return result;
    } catch (...) { basic::Reraise("[clsBuilderRebateGenerator_PopulatePaymentAdjustments]"); }
}

// Writes the mill payments, one row per mill and amount type with a non-zero sum, under two header
// rows, followed by a blank row and the Total Allocation sum. The two-row gap is added even when
// there are no payments.
void clsBuilderRebateGenerator::PopulateMillAllocation() {
    try {
        lastRow_ += 2;
        auto payment = millAlloc_->GetMillAllocList();
        if (!payment) return;
        auto& sheet = book_->sheet();
        label(lastRow_, kColD, "Mill Allocation", 0);
        ++lastRow_;
        label(lastRow_, kColD, "Mill", workbook::xl::Center);
        label(lastRow_, kColE, "Amount", workbook::xl::Center);
        ++lastRow_;
        const int32_t firstRow = lastRow_;
        // Summed by mill and amount type, in the order the pairs first appear.
        struct Entry {
            basic::Currency sum;
            int32_t amountType = 0, millID = 0;
        };
        std::vector<Entry> entries;
        // Maps each (mill ID, amount type) pair to its position in entries, so the sums keep the
        // order in which each pair first appears rather than the map's order.
        std::map<std::pair<int32_t, int32_t>, size_t> index;
        for (; payment; payment = payment->NextAllocation()) {
            const std::pair key{payment->MillID(), payment->RebateAmountType()};
            auto found = index.find(key);
            if (found == index.end()) {
                found = index.emplace(key, entries.size()).first;
                // A new pair starts at a zero sum. Its IDs are set just below, together with those
                // of existing pairs.
                entries.push_back({});
            }
            Entry& entry = entries[found->second];
            entry.sum += payment->RebateAmt();
            entry.amountType = key.second;
            entry.millID = key.first;
        }
        for (const Entry& entry : entries) {
            // Pairs whose payments cancel to 0 get no row.
            if (entry.sum == basic::Currency()) continue;
            // The type and mill IDs are turned into names through gDB() as each row is written.
            sheet.Cells(lastRow_, kColC).setValue(Variant(gDB().GetBuilderAmtTypeName(entry.amountType)));
            sheet.Cells(lastRow_, kColD).setValue(Variant(gDB().GetMillName(entry.millID)));
            sheet.Cells(lastRow_, kColE).setValue(Variant(entry.sum));
            ++lastRow_;
        }
        ++lastRow_;
        label(lastRow_, kColD, "Total Allocation:", workbook::xl::Right);
        // The sum starts at the first data row, so the blank row above the label adds nothing.
        formula(lastRow_, kColE, "=sum(" + CellAddress(firstRow, kColE) + ":" + CellAddress(lastRow_ - 1, kColE) + ")");
    } catch (...) { basic::Reraise("[clsBuilderRebateGenerator_PopulateMillAllocation]"); }
}
