/*
 * The controller behind the check-request window loads the open requests and the current request's
 * payment and offset lines into three grids, and it runs the ticked actions on the listed
 * requests. Form_Load reads the person's rights, creates requests for newly calculated payments,
 * settles voucher files left by a killed send, and then fills the grids. GridSettings is the one
 * place a grid is bound to a fresh recordset, and bind closes the recordset it replaces. The lower
 * grids follow the request grid's current row, except while PopulateCheckRequestGrid holds
 * loading_. cmdProcessSelected_Click runs print, cancel, approve and send in that order, and each
 * step asks first with a count of the requests it affects.
 */
#include "areas/checkrequests/cfrmCheckRequest.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <exception>

#include "areas/checkrequests/VoucherFile.h"
#include "areas/checkrequests/VoucherSend.h"
#include "areas/checkrequests/clsCheckRequestApprovalReport.h"
#include "common/clsUtil.h"
#include "data/UnitOfWork.h"
#include "data/clsDB.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/controls/grid/Grid.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/mDirTreeView.h"
#include "shell/Shell.h"
#include "shell/clsAppSetting.h"
#include "shell/clsPermission.h"
#include "ui/LedgraForm.h"
#include "ui/ScopedState.h"
#include "ui/WindowLayout.h"

using namespace checkrequests;

namespace {

// Column indices count from 0 in the listed order, so Amount is 0, Currency is 5 and the two key
// columns are 6 and 7. setUpLineGrid sets its lists, formats and hidden columns by these indices.
constexpr const char* kDetailHeadings =
    "Amount|GL Business Unit|GL Account|GL Product|GL Affiliate|Currency|CheckRequestDetailID|CheckRequestID";
// Delete sits at index 6 and the entry key at 7, which are the two columns setUpLineGrid hides.
constexpr const char* kOffsetHeadings = "Amount|GL Business Unit|GL Account|GL Product|GL Affiliate|Currency|Delete|"
                                        "CheckRequestJournalEntryID|CheckRequestID";
// The pipe-separated items of the Currency combo list in both line grids.
constexpr const char* kCurrencies = "USD|CAN|GBP";

// This is true only when a row exists below the fixed heading rows. For example, 1 fixed row in a
// grid of 1 row gives false.
bool hasData(const controls::Grid& g) { return g.Rows() > g.FixedRows(); }

// A tick cell is read as text. Empty text, "0" and "false" in any case count as unticked, and
// anything else, such as "-1" or "True", counts as ticked.
bool ticked(const controls::Grid& g, long row, long col) {
    const std::string t = g.TextMatrix(row, col);
    return !t.empty() && t != "0" && basic::LCase(t) != "false";
}

// Sizes every column to its contents. The guard keeps a grid without columns from being asked to
// size up to column -1.
void fit(controls::Grid& g) {
    if (g.Cols() > 0) g.AutoSize(0, g.Cols() - 1);
}

// A column at least as wide as given, and as wide as its texts need: the program's font is
// wider than the one the widths were chosen for.
void widen(controls::Grid& g, long col, long twips) { g.setColWidth(col, std::max(twips, g.ColWidth(col))); }

// Builds the text of a combo list from the given fields, keyed by `key`. It then closes the lookup
// recordset, since each list is built once from a query used only for it.
std::string listOf(const std::shared_ptr<ado::Recordset>& rs, const std::string& fields, const std::string& key) {
    const std::string list = controls::Grid::BuildComboList(*rs, fields, key);
    rs->Close();
    return list;
}

}  // namespace

cfrmCheckRequest::~cfrmCheckRequest() = default;

// Prepare and Open both go through here. shared_from_this requires the controller to be owned by a
// std::shared_ptr, and it hands the window the pointer that keeps the controller alive while the
// window is loaded.
fCheckRequest& cfrmCheckRequest::window() {
    auto& w = frm_.Create(shared_from_this());
    w.Load();
    return w;
}

void cfrmCheckRequest::Prepare() { window(); }

void cfrmCheckRequest::Open() { window().Show(); }

// Without a window nothing is done. Any error from Unload is swallowed, so releasing never throws.
void cfrmCheckRequest::Release() {
    try {
        if (auto* w = frm_.get()) w->Unload();
    } catch (...) {
    }
}

controls::Grid& cfrmCheckRequest::requestGrid() { return *frm_->grdCheckRequests; }

// The change right is false when there is no permissions object. Approve and SendForPayment are
// looked up for the current login name, and CheckRequestRightsFor combines the three.
CheckRequestRights cfrmCheckRequest::readRights() const {
    const std::string login = clsUtil().GetUserName();
    auto user = gAppSetting().Permissions();
    return CheckRequestRightsFor(user && user->MayChangeData(), gDB().GetCheckRequestPermission(login, "Approve"),
                                 gDB().GetCheckRequestPermission(login, "SendForPayment"));
}

// Without the change right, both buttons are disabled and all three grids become read-only
// (geNone).
void cfrmCheckRequest::applyRights() {
    auto& w = *frm_.get();
    w.cmdProcessSelected->setEnabled(rights_.change);
    w.cmdAddJE->setEnabled(rights_.change);
    const int editable = rights_.change ? controls::geKeyboardMouse : controls::geNone;
    for (controls::Grid* g : {w.grdCheckRequests, w.grdCheckRequestsDetail, w.grdCheckRequestsJE}) g->setEditable(editable);
}

// Rights are read first because settling depends on rights_.change. New requests are created and
// unfinished sends settled before the grids fill, so the first listing already shows them and
// their sent marks.
void cfrmCheckRequest::Form_Load() {
    try {
        rights_ = readRights();
        applyRights();
        // Requests for the payments calculated since the last opening.
        gDB().CheckRequestGetNew();
        // What a send killed on its way left: its file put in place or removed.
        if (rights_.change) {
            // SettledMessage is empty when nothing was settled, and then no box appears.
            const std::string settled = SettledMessage(SettleVoucherFiles());
            if (!settled.empty()) forms::MsgBox(settled, forms::vbOKOnly | forms::vbInformation, "Voucher File");
        }
        PopulateCheckRequestGrid();
        PopulateCheckRequestDetailGrid();
        PopulateJournalEntryGrid();
    } catch (...) { basic::Reraise("[cfrmCheckRequest_Form_Load]"); }
}

// LayoutFor works in twips from the window size, the request grid's top-left corner, the detail
// grid's left edge and the heights of the label and button. Nothing is placed while the window is
// minimized.
void cfrmCheckRequest::Form_Resize() {
    try {
        auto& w = *frm_.get();
        if (w.isMinimized()) return;
        const auto twips = [](int px) { return forms::PixelsToTwips(px); };
        const Box requests{twips(w.grdCheckRequests->x()), twips(w.grdCheckRequests->y()), 0, 0};
        const CheckRequestLayout l = LayoutFor(w.heightTwips(), w.widthTwips(), requests,
                                               twips(w.grdCheckRequestsDetail->x()), twips(w.lblGridDetail->height()),
                                               twips(w.cmdAddJE->height()));
        // With keepWidth, a control keeps its current width and takes only the box's position and
        // height. The labels and the add button use this.
        const auto place = [](QWidget* c, const Box& b, bool keepWidth = false) {
            ui_detail::PlaceTwips(c, b.left, b.top, keepWidth ? forms::PixelsToTwips(c->width()) : b.width, b.height);
        };
        place(w.grdCheckRequests, l.requests);
        place(w.grdCheckRequestsDetail, l.detail);
        place(w.lblGridDetail, l.detailLabel, true);
        place(w.grdCheckRequestsJE, l.offsets);
        place(w.lblGridJEOffset, l.offsetsLabel, true);
        place(w.cmdAddJE, l.addNew, true);
    } catch (...) { basic::Reraise("[cfrmCheckRequestForm_Resize]"); }
}

// The old recordset is kept aside, the new one bound, and only then is the old one closed, so the
// grid is never bound to a closed recordset. An error while closing the old one is ignored.
void cfrmCheckRequest::bind(controls::Grid& g, std::shared_ptr<ado::Recordset>& held,
                            std::shared_ptr<ado::Recordset> fresh) {
    auto previous = held;
    held = std::move(fresh);
    g.setDataSource(held);
    if (previous) {
        try {
            previous->Close();
        } catch (...) {
        }
    }
}

// The request grid and the offset grid reload on every call. The detail grid reloads only on its
// first call or when the current row's request differs from currentRequest_, and it sets
// currentRequest_, which the offset grid queries by. For example, moving between two rows of
// request 12 keeps the detail grid bound but still reloads the offsets.
void cfrmCheckRequest::GridSettings(controls::Grid& g) {
    try {
        auto& w = *frm_.get();
        if (&g == w.grdCheckRequests) {
            g.setFixedCols(0);
            bind(g, requests_, gDB().GetCheckRequestsGrid());
            fit(g);
        } else if (&g == w.grdCheckRequestsDetail) {
            const int32_t n = requestOfCurrentRow();
            if (detailShown_ && n == currentRequest_) return;
            currentRequest_ = n;
            detailShown_ = true;
            g.setFixedCols(0);
            bind(g, detail_, gDB().GetCheckRequestsGridDetail(currentRequest_));
            SetGridHeadingsDetail();
        } else if (&g == w.grdCheckRequestsJE) {
            g.setFixedCols(0);
            bind(g, offsets_, gDB().GetCheckRequestsGridJE(currentRequest_));
            fit(g);
            SetGridHeadingsJournalEntry();
        }
    } catch (...) { basic::Reraise("[cfrmCheckRequestGridSettings]"); }
}

// Rebinding replaces the grid's contents, so the headings are set again and the previous cell is
// restored when it still lies inside the grid. For example, a cursor on row 5 of a grid now 4 rows
// deep falls back to the first data row.
void cfrmCheckRequest::PopulateCheckRequestGrid() {
    try {
        auto& g = *frm_->grdCheckRequests;
        ui::LoadingFlag loading(loading_);
        const long row = g.Row(), col = g.Col();
        GridSettings(g);
        SetGridHeadings();
        if (row >= g.FixedRows() && row < g.Rows() && col >= 0 && col < g.Cols()) g.Select(row, col);
        else if (hasData(g)) {
            // The first column shown, so the grid opens scrolled to its left edge.
            long first = 0;
            while (first < kRequestID && g.ColHidden(first)) ++first;
            g.Select(g.FixedRows(), first);
        }
    } catch (...) { basic::Reraise("[cfrmCheckRequest_PopulateCheckRequestGrid]"); }
}

void cfrmCheckRequest::SetGridHeadings() {
    try {
        auto& g = *frm_->grdCheckRequests;
        g.setFormatString(RequestGridHeadings());
        // Every column from kSend through kPaymentVerified shows as a tick box.
        for (int c = kSend; c <= kPaymentVerified; ++c) g.setColDataType(c, basic::vbBoolean);
        g.setColComboList(kPayee, vendorList(true));
        g.setColComboList(kPayMethod, "Check|EFT|JE");
        g.setColFormat(kAmount, "Currency");
        fit(g);
        widen(g, kPayee, 1400);
        widen(g, kAmount, 700);
        // kRequestID is included, so the key column too is hidden unless the rights show it.
        for (int c = kSend; c <= kRequestID; ++c) g.setColHidden(c, !rights_.showsColumn(c));
    } catch (...) { basic::Reraise("[cfrmCheckRequestSetGridHeadings]"); }
}

// The list is keyed by CheckRequestVendorsID. withStreet adds the first street line to each entry,
// and SetGridHeadings asks for it while UpdateVendorListInGrid does not.
std::string cfrmCheckRequest::vendorList(bool withStreet) const {
    return listOf(gDB().GetCheckRequestVendors(),
                  withStreet ? "VendorName,StreetAddressLine1,City,State,CheckRequestVendorsID"
                             : "VendorName,City,State,CheckRequestVendorsID",
                  "CheckRequestVendorsID");
}

void cfrmCheckRequest::UpdateVendorListInGrid() {
    try {
        if (auto* w = frm_.get()) w->grdCheckRequests->setColComboList(kPayee, vendorList(false));
    } catch (...) { basic::Reraise("[cfrmCheckRequestGridSettings]"); }
}

// Returns 0 with no data row, with the cursor outside the data rows, or when the ID cell is not
// numeric, such as an empty cell.
int32_t cfrmCheckRequest::requestOfCurrentRow() const {
    const auto& g = *frm_->grdCheckRequests;
    if (!hasData(g) || g.Row() < g.FixedRows() || g.Row() >= g.Rows()) return 0;
    const basic::Variant v = g.CellValue(g.Row(), kRequestID);
    return basic::IsNumeric(v) ? basic::CLng(v) : 0;
}

void cfrmCheckRequest::PopulateCheckRequestDetailGrid() {
    try { GridSettings(*frm_->grdCheckRequestsDetail); }
    catch (...) { basic::Reraise("[cfrmCheckRequest_PopulateCheckRequestDetailGrid]"); }
}

void cfrmCheckRequest::PopulateJournalEntryGrid() {
    try { GridSettings(*frm_->grdCheckRequestsJE); }
    catch (...) { basic::Reraise("[cfrmCheckRequest_PopulateJournalEntryGrid]"); }
}

// The detail grid must go first, because its reload sets the currentRequest_ that the offset grid
// is queried by.
void cfrmCheckRequest::PopulateLowerGrids() {
    PopulateCheckRequestDetailGrid();
    PopulateJournalEntryGrid();
}

namespace {

// What both line grids show: their headings, the ledger lists (the affiliates as a list too
// when `affiliates`), the currencies, the amount as money, and the two key columns hidden.
void setUpLineGrid(controls::Grid& g, const char* headings, bool affiliates) {
    // The affiliate list (index 4) is set only for the offset grid. Columns are fitted before the
    // keys are hidden.
    g.setFormatString(headings);
    g.setColComboList(1, listOf(gDB().GetGLBusinessUnits(), "MillName", "GLBusinessUnit"));
    g.setColComboList(2, listOf(gDB().GetGLAccountNumbers(), "GLProductDesc", "GLAccountNumber"));
    g.setColComboList(3, listOf(gDB().GetGLProduct(), "GLProductDesc", "GLProduct"));
    if (affiliates) g.setColComboList(4, listOf(gDB().GetGLAffiliate(), "GLAffiliateDesc", "GLAffiliate"));
    g.setColComboList(5, kCurrencies);
    g.setColFormat(0, "Currency");
    fit(g);
    g.setColHidden(6, true);
    g.setColHidden(7, true);
}

}  // namespace

void cfrmCheckRequest::SetGridHeadingsDetail() {
    try {
        auto& g = *frm_->grdCheckRequestsDetail;
        setUpLineGrid(g, kDetailHeadings, false);
        widen(g, 0, 1000);
        widen(g, 5, 800);
    } catch (...) { basic::Reraise("[cfrmCheckRequestSetGridHeadingsDetail]"); }
}

void cfrmCheckRequest::SetGridHeadingsJournalEntry() {
    try {
        // Offset lines are never deleted here: their Deleted flag (column 6) stays out of sight.
        setUpLineGrid(*frm_->grdCheckRequestsJE, kOffsetHeadings, true);
    } catch (...) { basic::Reraise("[cfrmCheckRequestSetGridHeadingsJournalEntry]"); }
}

// Takes every data row, not only the ticked ones, and skips rows whose ID is not numeric. The
// counting and status queries decide from the database's ticks which of the listed requests each
// step affects.
std::string cfrmCheckRequest::GetIDsFromCheckRequestGrid() const {
    std::vector<int32_t> ids;
    const auto& g = *frm_->grdCheckRequests;
    for (long r = g.FixedRows(); r < g.Rows(); ++r) {
        const basic::Variant v = g.CellValue(r, kRequestID);
        if (basic::IsNumeric(v)) ids.push_back(basic::CLng(v));
    }
    return RequestList(ids);
}

// Returns 0 when the query gives no row or a null count. The recordset is closed either way.
long cfrmCheckRequest::countOf(const std::shared_ptr<ado::Recordset>& rs) {
    long n = 0;
    if (!rs->EOF_()) {
        const basic::Variant v = rs->Fields(basic::Variant(int32_t{0})).Value();
        n = v.isNull() ? 0 : basic::CLng(v);
    }
    rs->Close();
    return n;
}

// Short-circuits on n == 0, so no question is asked when nothing would be affected.
bool cfrmCheckRequest::confirm(Step step, long n) {
    return n != 0 && forms::MsgBox(StepQuestion(step, n), forms::vbYesNo, StepTitle(step)) == forms::vbYes;
}

// A null template folder is passed as an empty string. Errors from the report are shown, but all
// listed requests are set to status 0 only when CreateReport returned a saved path.
void cfrmCheckRequest::printApprovalWorkbook(const std::string& list) {
    const basic::Variant folder = gAppSetting().TemplateDir();
    clsCheckRequestApprovalReport report;
    const std::string saved = report.CreateReport(folder.isNull() ? std::string() : basic::CStr(folder), frm_.get());
    if (report.HasErrors()) LedgraForm::DisplayErrors(report.ErrorMessages(), report.ErrorCount(), false);
    // Marked printed only when the form was saved.
    if (!saved.empty()) gDB().SetCheckRequestStatus(basic::Variant(list), 0);
}

// Rights are read again at the click, so changes made since the window loaded apply. Every step is
// given the whole list, and the statuses it sets are 3, then 2 for cancel and 1 for approve.
void cfrmCheckRequest::cmdProcessSelected_Click() {
    try {
        auto& w = *frm_.get();
        rights_ = readRights();
        if (!rights_.change) return;
        ui::BusyPointer busy(w);
        auto& db = gDB();
        const std::string list = GetIDsFromCheckRequestGrid();
        const basic::Variant ids(list);
        if (rights_.runsBackToProcessing()) db.SetCheckRequestStatus(ids, 3);
        if (rights_.runsPrint() && confirm(Step::Print, countOf(db.GetCheckRequestsToPrintCount(list))))
            printApprovalWorkbook(list);
        if (rights_.runsBackToProcessing()) db.SetCheckRequestStatus(ids, 3);
        if (rights_.runsCancel() && confirm(Step::Cancel, countOf(db.GetCheckRequestsToCancel(list))))
            db.SetCheckRequestStatus(ids, 2);
        if (rights_.runsApprove() && confirm(Step::Approve, countOf(db.GetCheckRequestsToApproveCount(list))))
            db.SetCheckRequestStatus(ids, 1);
        if (rights_.runsSend()) {
            // The file marks the requests it carries as it is written.
            const long n = countOf(db.GetCheckRequestCountOfItemsToSend(list));
            // With nothing ready to send, no question is asked. Instead, the ticked requests that
            // are not ready are named, and no box appears if there are none.
            if (n == 0) sayNotSent({}, PreviewVoucher(list).notReady);
            else if (confirm(Step::Send, n)) VoucherInterfaceFileWrite(list);
        }
        PopulateCheckRequestGrid();
        PopulateLowerGrids();
    } catch (...) { basic::Reraise("[cfrmCheckRequest.cmdProcessSelected_Click]"); }
}

void cfrmCheckRequest::sayNotSent(const std::vector<LeftOut>& leftOut, const std::vector<LeftOut>& notReady) {
    if (!leftOut.empty() || !notReady.empty())
        forms::MsgBox(LeftOutMessage(leftOut, notReady), forms::vbOKOnly | forms::vbExclamation, "Requests Not Sent");
}

// Rights are read from the database here, not taken from rights_. The preview comes first, so no
// path is asked for when nothing is ready. SendVoucher reads the ticks again, so it may carry
// fewer requests than the preview.
std::vector<int32_t> cfrmCheckRequest::VoucherInterfaceFileWrite(const std::string& list) {
    try {
        // A public member: whoever calls it, only one who may send writes a file.
        if (!readRights().runsSend()) return {};
        auto& w = *frm_.get();
        ui::BusyPointer busy(w);
        // The listed requests ticked for sending, as the database holds the ticks now.
        const VoucherPreview preview = PreviewVoucher(list);
        if (preview.batch.lines.empty()) {
            forms::MsgBox("No data ready for export to QRV.", forms::vbOKOnly, "No Data");
            sayNotSent(preview.batch.leftOut, preview.notReady);
            return {};
        }
        // Offers *.asc files. An empty path means the dialog was cancelled, and then nothing is
        // written or marked.
        const std::string path =
            mDirTreeView::GetFileName_SaveWithFilter("Check Request File", &w, {{"Text File", "*.asc"}, {}});
        if (path.empty()) return {};
        // Written beside the chosen name and renamed once complete, and the requests it carries
        // marked sent with it: accounts payable never finds part of a file under that name, and
        // no request goes into two files.
        const VoucherSendResult sent = SendVoucher(list, path);
        if (!sent.error.empty()) {
            forms::MsgBox("The voucher file was not written (" + sent.error + ").  No check request was marked as sent.",
                          forms::vbOKOnly | forms::vbCritical, "File Not Written");
            return {};
        }
        if (sent.written.empty()) {
            // Sent by another user meanwhile.
            forms::MsgBox("No data ready for export to QRV.", forms::vbOKOnly, "No Data");
        } else {
            forms::MsgBox("Data written to file: " + path, forms::vbOKOnly, "File Created");
        }
        // The left-out requests come from the actual send, while the not-ready ones come from the
        // preview taken just before.
        sayNotSent(sent.leftOut, preview.notReady);
        return sent.written;
    } catch (...) { basic::Reraise("[cfrmCheckRequest.VoucherInterfaceFileWrite]"); }
}

// Needs a shown request (currentRequest_ is not 0). It creates one offset line for it and reloads
// only the offset grid.
void cfrmCheckRequest::cmdAddJE_Click() {
    try {
        if (!rights_.change || currentRequest_ == 0) return;
        ui::BusyPointer busy(*frm_.get());
        gDB().CheckRequestsCreateNewJE(std::to_string(currentRequest_));
        PopulateJournalEntryGrid();
    } catch (...) { basic::Reraise("[cfrmCheckRequest.cmdAddJE_Click]"); }
}

void cfrmCheckRequest::grdCheckRequests_BeforeEdit(int32_t, int32_t col, bool& cancel) {
    try {
        // Only the columns shown to the person are theirs to change.
        if (!rights_.change || RefusesEdit(col) || !rights_.showsColumn(col)) cancel = true;
    } catch (...) { basic::Reraise("[cfrmCheckRequestgrdCheckRequests_BeforeEdit]"); }
}

// Rows outside the data rows are ignored. TicksCleared gives, for the edited column and whether it
// is now ticked, the columns whose ticks in the same row are cleared.
void cfrmCheckRequest::grdCheckRequests_AfterEdit(int32_t row, int32_t col) {
    try {
        if (!rights_.change) return;
        auto& g = *frm_->grdCheckRequests;
        if (row < g.FixedRows() || row >= g.Rows()) return;
        for (int cleared : TicksCleared(col, ticked(g, row, col))) g.setCellValue(row, cleared, basic::Variant(false));
    } catch (...) { basic::Reraise("[cfrmCheckRequestgrdCheckRequests_AfterEdit]"); }
}

// Acts only on the payee column and only when the edit text is all digits. A vendor that is not
// found changes nothing. Otherwise the vendor's default pay method and currency are copied into
// the row.
void cfrmCheckRequest::grdCheckRequests_ValidateEdit(controls::Grid& g) {
    try {
        if (!rights_.change || g.Col() != kPayee) return;
        const std::string vendor = basic::Trim(g.EditText());
        if (vendor.empty() || vendor.find_first_not_of("0123456789") != std::string::npos) return;
        auto rs = gDB().GetCheckRequestVendor(vendor);
        if (rs->EOF_()) {
            rs->Close();
            return;
        }
        const auto textOf = [](const basic::Variant& v) { return v.isNull() ? std::string() : basic::CStr(v); };
        const std::string method = textOf((*rs)("DefaultPaymentMethod"));
        const std::string currency = textOf((*rs)("DefaultCurrency"));
        rs->Close();
        const long row = g.Row();
        // The pay method and the lines' currency are stored together or not at all.
        try {
            UnitOfWork uow;
            g.setCellValue(row, kPayMethod, basic::Variant(method));
            // The lines shown below belong to this row's request (they follow the cursor).
            const basic::Variant id = g.CellValue(row, kRequestID);
            // The lines change only when they belong to this row's request. For example, editing a
            // row of request 7 while the lines of request 7 are shown sets the currency on each
            // detail row.
            if (basic::IsNumeric(id) && basic::CLng(id) == currentRequest_) {
                auto& detail = *frm_->grdCheckRequestsDetail;
                for (long r = detail.FixedRows(); r < detail.Rows(); ++r) detail.setCellValue(r, 5, basic::Variant(currency));
            }
            uow.Commit();
        } catch (...) {
            // Nothing was stored: the payee is not taken either, and the grids show again
            // what the database holds before the error is reported.
            const auto error = std::current_exception();
            // The error is captured before the grids reload, and it is rethrown after
            // FinishEditing(true) and the reload.
            g.FinishEditing(true);
            PopulateCheckRequestGrid();
            PopulateLowerGrids();
            std::rethrow_exception(error);
        }
    } catch (...) { basic::Reraise("[cfrmCheckRequestgrdCheckRequests_ChangeEdit]"); }
}

void cfrmCheckRequest::grdCheckRequests_ChangeEdit(controls::Grid&) {}

// A click on row 1 of the print column flips bPrintAll_ and sets every listed request's print tick
// to "-1" (on) or "0" (off). The first such click turns them all on, since bPrintAll_ starts
// false. The lower grids reload on every click.
void cfrmCheckRequest::grdCheckRequests_Click(controls::Grid& g) {
    try {
        if (g.Row() == 1 && g.Col() == kPrint && rights_.change) {
            const std::string list = GetIDsFromCheckRequestGrid();
            bPrintAll_ = !bPrintAll_;
            gDB().SetCheckRequestAllCheckboxesOnOrOff("ActionPrint", bPrintAll_ ? "-1" : "0", list);
            PopulateCheckRequestGrid();
        }
        PopulateLowerGrids();
    } catch (...) { basic::Reraise("[cfrmCheckRequestgrdCheckRequests_Click]"); }
}

// A column change within the same row, or any change during a reload, leaves the lower grids as
// they are.
void cfrmCheckRequest::grdCheckRequests_AfterRowColChange(int32_t oldRow, int32_t, int32_t newRow, int32_t) {
    try {
        if (loading_ || oldRow == newRow) return;
        PopulateLowerGrids();
    } catch (...) { basic::Reraise("[cfrmCheckRequestgrdCheckRequests_Click]"); }
}
