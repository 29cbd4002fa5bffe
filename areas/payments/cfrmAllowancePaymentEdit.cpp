/*
 * Drives the payments window as an allowance editor over work tables tied to the user: payments,
 * their details and each detail's mill allocations, in three grids edited cell by cell. Moving in
 * a grid refills the grids below it through RefreshForm. Its level picks the depth (2 from
 * payments down, 1 from details down, 0 allocations only), and each refill recomputes the totals
 * and control states. Inserts write through a fresh recordset and set changed_ so the payments are
 * read again. Deletes, re-opening and posting call stored procedures with the user's name. OK
 * balances, checks the period and every detail, then posts.
 */
#include "areas/payments/cfrmAllowancePaymentEdit.h"

#include <QLabel>
#include <QPushButton>

#include "common/clsUtil.h"
#include "common/forms/FrameWorkForms.h"
#include "data/SQLExec.h"
#include "data/StoredRowCheck.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "ui/GridGeneric.h"
#include "ui/LedgraForm.h"
#include "ui/LedgraGrid.h"
#include "ui/ScopedState.h"

namespace {
// Column 0 is the fixed column, so the numbers used below follow these headings. Column 1 is the
// ID, 2 to 4 distributor, retailer and builder, 5 to 7 their pay-to columns, 9 and 10 the period,
// and 11 the payment method.
const char* const kPaymentHeadings =
    "|ID|Distributor|Retailer|Builder|Pay To Distributor|Pay To Retailer|Pay To Builder|Payment Date|Beg. Date|End "
    "Date|Check, EFT, or JournalEntry|Special Handling|Needs Further Allocation (Check if Yes)|Manual Payment? (Check "
    "if Yes)|Customer Note";
// Column 5 is the Amount that CalculateTotalPayment takes as the payment total.
const char* const kDetailHeadings = "|ID|Header ID|Region Type Code|Reduction Type|Amount|Currency|Payment Note";
// Column 3 is the mill, column 5 the amount summed into the allocation total, and column 6 the
// business unit set from the mill.
const char* const kAllocationHeadings =
    "|ID|Detail ID|Mill|Tax Type|Amount|Business Unit|Account Number|Product|Department|Affiliate";

void place(QWidget* w, int x, int y, int width, int height) { w->setGeometry(x, y, width, height); }
}  // namespace

// `rest` is appended as is, so it starts with ", ". ("AllowancePaymentDeleteRow", ", 42") gives
// EXEC, the procedure, the formatted user name, then ", 42".
std::string cfrmAllowancePaymentEdit::userCall(const std::string& procedure, const std::string& rest) const {
    clsUtil util;
    return "EXEC " + procedure + " " + util.SQLFormatChar(basic::Variant(util.GetUserName()), false) + rest;
}

void cfrmAllowancePaymentEdit::Prepare() {
    try {
        auto& w = window();
        const auto month = payments::CurrentMonth(basic::Date::today());
        // The period starts as the current month. The refresh below then replaces it with the
        // first payment's own period when payments are listed.
        w.dtPeriodDates[0]->setValue(basic::Variant(month.begin));
        w.dtPeriodDates[1]->setValue(basic::Variant(month.end));
        RefreshForm(2);
        // Column 2 is chosen because column 1, the ID, is hidden.
        if (hasData(*w.grdPayments)) w.grdPayments->Select(w.grdPayments->FixedRows(), 2);
    } catch (...) { basic::Reraise("[cfrmAllowancePaymentEdit_LoadForm]"); }
}

void cfrmAllowancePaymentEdit::LoadForm() {
    Prepare();
    frm_->ShowModal();
}

void cfrmAllowancePaymentEdit::Form_Load() {
    auto& w = *frm_.get();
    try {
        w.setCaption("Allowances");
        // The payment-date picker is hidden below, but it still gives every new payment today's
        // date.
        w.dtPaymentDate->setValue(basic::Variant(basic::Date::today()));
        for (QWidget* c : std::initializer_list<QWidget*>{w.dtPaymentDate, w.dtAdjDate, w.dtAllocDate, w.grdPaymentTrns,
                                                          w.grdMillAllocAdj})
            c->hide();
        // The three grids stay editable in place, cell by cell.
        w.grdPayments->setSelectionMode(controls::gsmFree);
        for (auto* g : {w.grdPayments, w.grdPaymentAdj, w.grdMillAlloc}) g->setEditable(controls::geKeyboardMouse);
        // The details and the allocations stand below the payments, in the window's left part.
        place(w.grdPaymentAdj, w.grdPaymentTrns->x(), w.grdPaymentTrns->y(), w.grdPayments->width(),
              w.grdPaymentAdj->height());
        // The vertical gap between the payments grid and the transactions grid is reused between
        // the details and the allocations.
        const int gap = w.grdPaymentTrns->y() - (w.grdPayments->y() + w.grdPayments->height());
        place(w.grdMillAlloc, w.grdPaymentTrns->x(), w.grdPaymentAdj->y() + w.grdPaymentAdj->height() + gap,
              w.grdPayments->width(), w.grdPaymentAdj->height());
        for (QWidget* c : std::initializer_list<QWidget*>{
                 w.cboPmtType, w.cboAdjType, w.cboAllocMill, w.cboMillType[0], w.txtName, w.txtAmount, w.txtAllocAmt,
                 w.txtAdjAmount, w.txtNote, w.txtAdjNote, w.Label1[0], w.Label1[1], w.Label1[5], w.Label1[7],
                 w.Label2[0], w.Label2[1], w.Label2[2], w.Label2[4], w.Label2[3], w.Label2[5], w.Label2[7],
                 w.Label2[8], w.Label4})
            c->hide();
        // The allocation heading sits the same distance above the allocation grid as Label3[4]
        // sits above the transactions grid.
        w.Label3[2]->move(w.Label3[4]->x(), w.grdMillAlloc->y() - (w.grdPaymentTrns->y() - w.Label3[4]->y()));
        w.Label3[1]->move(w.Label3[4]->x(), w.Label3[4]->y());
        w.Label3[0]->setText("Allowance Payments");
        w.Label3[0]->resize(w.Label3[0]->sizeHint().width(), w.Label3[0]->height());
        if (w.grdMillAlloc->Cols() > 3) LedgraForm::LoadMillCombo(w.grdMillAlloc, 3);
        // The mills are read once, here. grdMillAlloc_AfterEdit looks up business units in this
        // map, where a null unit is stored as "".
        auto mills = gDB().GetMills();
        for (; !mills->EOF_(); mills->MoveNext()) {
            const basic::Variant unit = mills->Fields()["BusinessUnit"].Value();
            businessUnits_[basic::CStr(mills->Fields()["MillID"].Value())] = unit.isNull() ? "" : basic::CStr(unit);
        }
        mills->Close();
        // Rights are applied after the grids were made editable above, so a user who may change
        // nothing ends with grids that take no edit.
        applyRights();
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit.Form_Load]"); }
}

void cfrmAllowancePaymentEdit::Form_Resize() {
    auto* w = frm_.get();
    if (!w) return;
    auto& g = *w->grdPayments;
    // Each layout step runs in its own try, so a step that throws does not stop the later ones.
    const auto step = [](auto f) {
        try {
            f();
        } catch (...) {
        }
    };
    // The grid keeps equal margins on both sides. A window 800 wide with the grid at x 10 gives
    // 780, and the width never goes below 0.
    step([&] { g.resize(std::max(0, w->width() - 2 * g.x()), g.height()); });
    step([&] {
        if (g.Cols() > 1) g.setColHidden(1, true);
    });
    step([&] {
        if (g.Cols() >= 16)
            for (long c = 2; c <= 7; ++c) g.setColWidth(c, 5000);
    });
    step([&] {
        // The ID and period columns stay hidden. The period is shown and changed through the two
        // pickers, which write into columns 9 and 10.
        if (g.Cols() >= 10)
            for (long c : {1L, 9L, 10L}) g.setColHidden(c, true);
    });
    step([&] { fitColumns(g); });
}

int32_t cfrmAllowancePaymentEdit::GetCurrentPaymentID() const {
    // Yields -1 when no ID is current, the fallback passed to GridGetCurrentID. The insert
    // commands test for this as "nothing selected".
    try { return currentID(*frm_->grdPayments, "ID"); }
    catch (...) { basic::Reraise("[cfrmAllowancePaymentEdit_GetCurrentPaymentID]"); }
}

int32_t cfrmAllowancePaymentEdit::GetCurrentPaymentAdjustID() const {
    try { return currentID(*frm_->grdPaymentAdj, "ID"); }
    catch (...) { basic::Reraise("[cfrmAllowancePaymentEdit_GetCurrentPaymentAdjustID]"); }
}

int32_t cfrmAllowancePaymentEdit::GetCurrentMillAllocPaymentID() const {
    try { return currentID(*frm_->grdMillAlloc, "ID"); }
    catch (...) { basic::Reraise("[cfrmAllowancePaymentEdit_GetCurrentMillAllocPaymentID]"); }
}

void cfrmAllowancePaymentEdit::PopulatePayments() {
    auto& g = *frm_->grdPayments;
    if (fillingPayments_) return;
    ui::LoadingFlag filling(fillingPayments_);
    try {
        const long row = g.Row(), col = g.Col(), top = g.TopRow();
        // The payments are read again only when there is no recordset or a change was made.
        // Otherwise the bound data is only redrawn.
        if (!payments_ || changed_) {
            if (payments_) payments_->Close();
            payments_ = gDB().GetAllowancePaymentsRecordset();
            g.setDataSource(payments_);
            // A fresh read first puts the cursor on the first payment at column 2. The old cell,
            // restored next, takes over when it still exists.
            if (hasData(g)) g.Select(g.FixedRows(), 2);
        } else {
            g.update();
        }
        if (col >= g.FixedCols() && col < g.Cols() && row >= g.FixedRows() && row < g.Rows()) g.Select(row, col);
        g.setFormatString(kPaymentHeadings);
        fitColumns(g);
        // The scroll position is restored too, so the list does not jump back to the top after an
        // insert or an edit.
        if (top >= 0 && top < g.Rows()) g.setTopRow(top);
    } catch (...) { basic::Reraise("[cfrmAllowancePaymentEdit_PopulatePayments]"); }
}

void cfrmAllowancePaymentEdit::PopulatePaymentAdjustments(int32_t paymentID) {
    auto& g = *frm_->grdPaymentAdj;
    if (fillingDetails_) return;
    ui::LoadingFlag filling(fillingDetails_);
    try {
        const long row = g.Row(), col = g.Col();
        if (details_) details_->Close();
        details_ = gDB().GetAllowancePaymentDetailsRecordset(paymentID);
        g.setDataSource(details_);
        g.setFormatString(kDetailHeadings);
        fitColumns(g);
        if (row >= g.FixedRows() && row < g.Rows() && col >= g.FixedCols() && col < g.Cols()) g.Select(row, col);
        // When the cursor ends on row 0 but details exist, it moves to the first detail, keeping
        // its column if that is a data column.
        if (g.Row() == 0 && g.Rows() > 1) g.Select(g.FixedRows(), g.Col() < g.FixedCols() ? g.FixedCols() : g.Col());
    } catch (...) { basic::Reraise("[cfrmAllowancePaymentEdit_PopulatePaymentAdjustments]"); }
}

void cfrmAllowancePaymentEdit::PopulateMillAlloc(int32_t detailID) {
    auto& g = *frm_->grdMillAlloc;
    if (fillingAllocations_) return;
    ui::LoadingFlag filling(fillingAllocations_);
    try {
        const long row = g.Row(), col = g.Col();
        if (allocations_) allocations_->Close();
        allocations_ = gDB().GetAllowancePaymentMillAllocRecordset(detailID);
        g.setDataSource(allocations_);
        g.setFormatString(kAllocationHeadings);
        fitColumns(g);
        // The cursor stays on the cell the user moved to, which is what refilled the grid.
        if (row >= g.FixedRows() && row < g.Rows() && col >= g.FixedCols() && col < g.Cols()) g.Select(row, col);
    } catch (...) { basic::Reraise("[cfrmAllowancePaymentEdit_PopulateMillAlloc]"); }
}

void cfrmAllowancePaymentEdit::FormatPaymentsGrid() {
    fitColumns(*frm_->grdPayments);
}

void cfrmAllowancePaymentEdit::dropRecordsets() {
    // Each recordset is closed on its own with errors ignored, then released, so the next refresh
    // reads all three anew.
    for (auto* rs : {&payments_, &details_, &allocations_}) {
        try {
            if (*rs) (*rs)->Close();
        } catch (...) {
        }
        rs->reset();
    }
}

void cfrmAllowancePaymentEdit::refresh(int level) {
    auto& w = *frm_.get();
    // The levels are cumulative. Each lower grid is read for the ID under the cursor of the grid
    // above, so payments must come before details, and details before allocations.
    if (level == 2) PopulatePayments();
    if (level >= 1) PopulatePaymentAdjustments(GetCurrentPaymentID());
    PopulateMillAlloc(GetCurrentPaymentAdjustID());
    // The period pickers follow the current payment's columns 9 and 10. A cell that is not a date
    // sets its picker to a default-constructed Date.
    if (payments_ && hasData(*w.grdPayments) && onDataRow(*w.grdPayments)) {
        const long row = w.grdPayments->Row();
        for (auto [col, picker] : {std::pair{9L, w.dtPeriodDates[0]}, std::pair{10L, w.dtPeriodDates[1]}}) {
            if (col >= w.grdPayments->Cols()) continue;
            const basic::Variant value = w.grdPayments->CellValue(row, col);
            picker->setValue(basic::Variant(basic::IsDate(value) ? basic::CDate(value) : basic::Date()));
        }
    }
    CalculateTotalAllocation();
    CalculateTotalPayment();
    SetControlStates();
    if (level == 2) {
        FormatPaymentsGrid();
        auto& g = *w.grdPayments;
        if (g.Cols() > 7) {
            // The distributor, retailer and builder columns and their pay-to columns get pick
            // lists of the matching region type code.
            for (int16_t c : {2, 5}) LedgraGrid::LoadRegionPicklist(g, c, "D", 0, 0, 0, 0, 0, 0);
            for (int16_t c : {3, 6}) LedgraGrid::LoadRegionPicklist(g, c, "R", 0, 0, 0, 0, 0, -1);
            for (int16_t c : {4, 7}) LedgraGrid::LoadRegionPicklist(g, c, "B", 0, 0, 0, 0, 0, -1);
        }
        if (g.Cols() > 11) g.setColComboList(11, "Check|EFT|JE");
    }
    for (long c : {1L, 2L, 3L})
        if (w.grdPaymentAdj->Cols() > c) w.grdPaymentAdj->setColHidden(c, true);
    if (w.grdPaymentAdj->Cols() > 4) LedgraGrid::LoadReductionTypeCombo(*w.grdPaymentAdj, 4, "", 0);
    for (long c : {1L, 2L})
        if (w.grdMillAlloc->Cols() > c) w.grdMillAlloc->setColHidden(c, true);
    if (w.grdMillAlloc->Cols() > 3) LedgraGrid::LoadMills(*w.grdMillAlloc, 3);
    // The pick lists show names where the cells keep keys: the columns fit the names.
    for (auto* g : {w.grdPayments, w.grdPaymentAdj, w.grdMillAlloc}) fitColumns(*g);
    // Reached only by a refresh that did not throw. After a failed refresh the flag stays set, and
    // the next payments fill reads again.
    changed_ = false;
}

void cfrmAllowancePaymentEdit::RefreshForm(int level) {
    // No error leaves this method: a missing current record during a partial refresh gets one full
    // retry, and anything else is dropped.
    try {
        refresh(level);
    } catch (const basic::Error& e) {
        // A payments recordset without a current record: read the work table again, once.
        if (e.number() != ado::adoerr::NoCurrentRecord || level == 2) return;
        // Releasing payments_ makes the level 2 refresh read the payments anew. Errors in this
        // retry are swallowed, so the retry happens at most once.
        try {
            if (payments_) payments_->Close();
            payments_.reset();
            refresh(2);
        } catch (...) {
        }
    } catch (...) {
    }
}

void cfrmAllowancePaymentEdit::CalculateTotalPayment() {
    const auto& g = *frm_->grdPaymentAdj;
    // The payment total is the Amount of the detail under the cursor, not a sum. A current detail
    // holding 150.00 in column 5 gives 150.00; no current detail gives 0. The allocation total is
    // then computed again so the shown balance uses the new payment total.
    dTotalPaymentAmount = onDataRow(g) ? cellAmount(g, g.Row(), 5) : basic::Currency();
    CalculateTotalAllocation();
}

void cfrmAllowancePaymentEdit::CalculateTotalAllocation() {
    try {
        const auto& g = *frm_->grdMillAlloc;
        basic::Currency total;
        // Sums column 5 over every allocation row, with empty or non-numeric cells counting 0:
        // 60.00, a blank and 40.00 give 100.00.
        for (long r = g.FixedRows(); r < g.Rows(); ++r) total += cellAmount(g, r, 5);
        dTotalAllocAmount = total;
        showTotals();
    } catch (...) { basic::Reraise("[cfrmAllowancePaymentEdit_CalculateTotalAllocation]"); }
}

void cfrmAllowancePaymentEdit::SetControlStates() {
    try {
        // A failure while setting the buttons is ignored, so the layout still runs.
        enableEntryButtons();
    } catch (...) {
    }
    Form_Resize();
}

bool cfrmAllowancePaymentEdit::OKButton_Click() {
    try {
        // A user who may change nothing only looked: nothing to balance or post.
        if (!rights_.change) return true;
        auto& w = *frm_.get();
        CalculateTotalAllocation();
        CalculateTotalPayment();
        // Allowances must balance exactly, with no cent of tolerance, before anything else is
        // checked.
        if (!payments::AmountsMatch(dTotalPaymentAmount, dTotalAllocAmount, payments::Balance::Exact)) {
            forms::MsgBox(payments::kAmountsDoNotMatch, forms::vbCritical);
            return false;
        }
        // With no payments listed there is nothing to post, and the period need not be valid.
        if (!hasData(*w.grdPayments)) return true;
        const std::string dates =
            payments::AllowanceOkDateMessages(w.dtPeriodDates[0]->date(), w.dtPeriodDates[1]->date());
        if (!dates.empty()) {
            forms::MsgBox(dates, forms::vbCritical);
            return false;
        }
        // No is the default button. Cancel keeps the window open, No lets it hide without posting,
        // and Yes goes on to the checks and the posting.
        const int answer = forms::MsgBox("Post all allowances?", forms::vbYesNoCancel | forms::vbDefaultButton2, "Post");
        if (answer == forms::vbCancel) return false;
        if (answer == forms::vbNo) return true;
        // Every detail of the work tables must add up, not only the one under the cursor.
        std::vector<payments::UnbalancedDetail> unbalanced;
        // Each row returned is a detail whose allocations do not add up. Any row at all stops the
        // posting.
        auto rs = gDB().DBExec()->RunSQLReturnRS(userCall("GetAllowanceUnbalancedDetails"));
        for (; !rs->EOF_(); rs->MoveNext()) {
            auto f = rs->Fields();
            unbalanced.push_back({static_cast<int32_t>(f["HeaderID"].Value().toLong()),
                                  static_cast<int32_t>(f["DetailID"].Value().toLong()), basic::CCur(f["Amount"].Value()),
                                  basic::CCur(f["Allocated"].Value())});
        }
        if (!unbalanced.empty()) {
            forms::MsgBox(payments::UnbalancedMessage(unbalanced), forms::vbCritical);
            return false;
        }
        gDB().DBExec()->ExecSimpleSQL(userCall("PostAllowancePayments"), false);
        // After posting, the recordsets are closed and released, so none stays bound to the posted
        // rows.
        dropRecordsets();
        return true;
    } catch (...) {
        FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_OKButton_Click]");
        // After the error is reported, false keeps the window open.
        return false;
    }
}

void cfrmAllowancePaymentEdit::cmdEdit_Click() {
    try {
        if (!rights_.change) return;
        auto& w = *frm_.get();
        // Re-opening only proceeds while the payments grid is empty. Otherwise the click does
        // nothing and shows no message.
        if (hasData(*w.grdPayments)) return;
        // The period follows the user name as two quoted mm/dd/yyyy strings.
        gDB().DBExec()->ExecSimpleSQL(
            userCall("InitAllowancePostedPayments",
                     ", '" + payments::PostedPeriodText(w.dtPeriodDates[0]->date()) + "', '" +
                         payments::PostedPeriodText(w.dtPeriodDates[1]->date()) + "'"),
            false);
        dropRecordsets();
        RefreshForm(2);
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_cmdEdit_Click]"); }
}

void cfrmAllowancePaymentEdit::addRow(const std::shared_ptr<ado::Recordset>& rs,
                                      const std::vector<std::pair<std::string, basic::Variant>>& values) {
    // The row is written through a recordset read just for it and then closed, not through the
    // grid's. changed_ makes the next payments fill read again.
    rs->AddNew();
    for (const auto& [field, value] : values) rs->Fields()[field].setValue(value);
    rs->Update();
    rs->Close();
    changed_ = true;
}

void cfrmAllowancePaymentEdit::cmdInsertPayment_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    const basic::Date begin = w.dtPeriodDates[0]->date(), end = w.dtPeriodDates[1]->date();
    // Only dates are stored; datePart drops any time of day the pickers hold.
    addRow(gDB().GetAllowancePaymentsRecordset(), {{"PaymentDate", basic::Variant(w.dtPaymentDate->date().datePart())},
                                                   {"PeriodStartDate", basic::Variant(begin.datePart())},
                                                   {"PeriodEndDate", basic::Variant(end.datePart())}});
    refillPayments();
}

void cfrmAllowancePaymentEdit::refillPayments() {
    auto& w = *frm_.get();
    const basic::Date begin = w.dtPeriodDates[0]->date(), end = w.dtPeriodDates[1]->date();
    changed_ = true;
    // RefreshForm(2) copies the current payment's period into the pickers. The period read before
    // it is written back, so the user's period survives the refill.
    RefreshForm(2);
    w.dtPeriodDates[0]->setValue(basic::Variant(begin));
    w.dtPeriodDates[1]->setValue(basic::Variant(end));
}

void cfrmAllowancePaymentEdit::cmdDeletePayment_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        if (!hasData(*w.grdPayments)) return;
        if (!GridGeneric::GridConfirmDelete(*w.grdPayments, "Are you sure you want to delete this PAYMENT?")) return;
        // The ID is read before the recordset is closed, while the grid still shows the row.
        const int32_t id = GetCurrentPaymentID();
        if (payments_) payments_->Close();
        payments_.reset();
        gDB().DBExec()->ExecSimpleSQL(userCall("AllowancePaymentDeleteRow", ", " + std::to_string(id)), false);
        RefreshForm(2);
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_cmdDeletePayment_Click]"); }
}

void cfrmAllowancePaymentEdit::cmdAdjustInsert_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        const int32_t payment = GetCurrentPaymentID();
        // GetCurrentPaymentID yields -1 when no payment is under the cursor.
        if (payment <= 0) {
            forms::MsgBox("Please select a Payment first.", forms::vbInformation, "Validation Error");
            return;
        }
        const long row = w.grdPayments->Row();
        const auto cell = [&](long col) { return col < w.grdPayments->Cols() ? w.grdPayments->TextMatrix(row, col) : ""; };
        // Columns 4, 3 and 2 are the payment's builder, retailer and distributor, passed in the
        // order DetailRegionTypeCode tests them.
        addRow(gDB().GetAllowancePaymentDetailsRecordset(payment),
               {{"HeaderID", basic::Variant(payment)},
                {"RegionTypeCode", basic::Variant(payments::DetailRegionTypeCode(cell(4), cell(3), cell(2)))},
                {"ReductionTypeID", basic::Variant(int32_t{0})},
                {"Currency", basic::Variant("USD")}});
        // Level 1 reads the current payment's details again, so the new detail appears, along with
        // the allocations below it.
        RefreshForm(1);
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_cmdAdjustInsert_Click]"); }
}

void cfrmAllowancePaymentEdit::cmdAdjustDelete_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        if (!hasData(*w.grdPaymentAdj)) return;
        if (!GridGeneric::GridConfirmDelete(*w.grdPaymentAdj, "")) return;
        gDB().DBExec()->ExecSimpleSQL(
            userCall("AllowanceDetailDeleteRow", ", " + std::to_string(GetCurrentPaymentAdjustID())), false);
        RefreshForm(1);
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_cmdAdjustDelete_Click]"); }
}

void cfrmAllowancePaymentEdit::cmdAllocInsert_Click() {
    if (!rights_.change) return;
    try {
        const int32_t detail = GetCurrentPaymentAdjustID();
        if (detail <= 0) {
            forms::MsgBox("Please select a Detail first.", forms::vbInformation, "Validation Error");
            return;
        }
        addRow(gDB().GetAllowancePaymentMillAllocRecordset(detail), {{"DetailID", basic::Variant(detail)}});
        // Level 0 rereads only the allocations of the current detail.
        RefreshForm(0);
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_cmdAllocInsert_Click]"); }
}

void cfrmAllowancePaymentEdit::cmdAllocDelete_Click() {
    if (!rights_.change) return;
    auto& w = *frm_.get();
    try {
        if (!hasData(*w.grdMillAlloc)) return;
        if (!GridGeneric::GridConfirmDelete(*w.grdMillAlloc, "Are you sure you want to delete this allocation?")) return;
        gDB().DBExec()->ExecSimpleSQL(
            userCall("AllowanceAllocDeleteRow", ", " + std::to_string(GetCurrentMillAllocPaymentID())), false);
        RefreshForm(0);
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_cmdAllocDelete_Click]"); }
}

void cfrmAllowancePaymentEdit::dtPeriodDates_Validate(int16_t index, bool&) {
    auto& w = *frm_.get();
    const std::string messages =
        payments::AllowancePeriodMessages(index, w.dtPeriodDates[0]->date(), w.dtPeriodDates[1]->date());
    // When the period is refused, nothing is written to the payments.
    if (!messages.empty()) {
        forms::MsgBox(messages, forms::vbCritical);
        return;
    }
    if (!rights_.change) return;
    auto& g = *w.grdPayments;
    // Column 10 must exist, because the begin date goes to column 9 and the end date to column 10.
    if (g.Cols() <= 10) return;
    try {
        // Every listed payment row takes the same period.
        for (long r = g.FixedRows(); r < g.Rows(); ++r) {
            g.setCellValue(r, 9, basic::Variant(w.dtPeriodDates[0]->date().datePart()));
            g.setCellValue(r, 10, basic::Variant(w.dtPeriodDates[1]->date().datePart()));
        }
    } catch (const basic::Error& e) {
        // A payment another user changed or deleted since the grid read it stops the writes: the
        // grid shows the payments as stored, the period stays as given, and the handler says why.
        if (!IsChangedByOther(e)) throw;
        refillPayments();
        throw;
    }
}

void cfrmAllowancePaymentEdit::grdPayments_AfterRowColChange(int32_t oldRow, int32_t, int32_t newRow, int32_t) {
    try {
        // Only a change of row refills. Moving between columns of the same payment keeps the grids
        // below as they are.
        if (newRow != oldRow) RefreshForm(1);
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_grdPayments_AfterRowColChange]"); }
}

void cfrmAllowancePaymentEdit::grdPaymentAdj_AfterRowColChange(int32_t oldRow, int32_t, int32_t newRow, int32_t) {
    try {
        // A new detail refills from the details down, so its allocations follow.
        if (newRow != oldRow) RefreshForm(1);
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_grdPaymentAdj_AfterRowColChange]"); }
}

void cfrmAllowancePaymentEdit::grdMillAlloc_AfterRowColChange(int32_t oldRow, int32_t, int32_t newRow, int32_t) {
    try {
        if (newRow != oldRow) RefreshForm(0);
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_grdMillAlloc_AfterRowColChange]"); }
}

void cfrmAllowancePaymentEdit::grdPaymentAdj_AfterEdit(int32_t, int32_t) {
    try {
        // An edited amount changes both totals. The allocation is summed first; the payment total
        // then takes the new detail amount and sums the allocations again.
        CalculateTotalAllocation();
        CalculateTotalPayment();
        SetControlStates();
    } catch (...) { FrameWork::ReportFatalError("[cfrmAllowancePaymentEdit_grdPaymentAdj_AfterEdit]"); }
}

void cfrmAllowancePaymentEdit::grdMillAlloc_AfterEdit(int16_t, int32_t row, int32_t col) {
    auto& g = *frm_->grdMillAlloc;
    // Column 3 holds the mill and column 6 its business unit. The unit is looked up by the cell's
    // text in the map read at load.
    if (col == 3 && g.Cols() > 6) {
        // A mill missing from those read at load (an emptied cell) leaves the business unit alone.
        auto unit = businessUnits_.find(g.TextMatrix(row, 3));
        if (unit != businessUnits_.end()) g.setCellValue(row, 6, basic::Variant(unit->second));
    }
    CalculateTotalAllocation();
    CalculateTotalPayment();
    SetControlStates();
}
