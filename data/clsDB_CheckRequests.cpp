// The gateway's check-request queries: the processing steps and the counters that ask before
// them, the request, detail and journal-entry grids, the voucher export list, new requests and
// offset lines, the ledger code lists, the vendors and the check-request permissions.
#include <array>

#include "data/FirstRow.h"
#include "data/clsDB.h"
#include "platform/basic/Strings.h"

using namespace clsdb_detail;

namespace {

// Ready for the voucher file: approved (both approvals), not back to processing, not cancelled,
// not for manual processing, not submitted, paid by EFT or check, with a vendor and amount
// lines. Sending, its counter and the export list test this one condition, so a request is
// marked submitted only when the voucher file carries it. `p` is the table's alias with its dot.
std::string readyForVoucher(const std::string& p) {
    // The EFT-or-Check test sits in parentheses. Without them AND binds first, and a request paid
    // by check would pass while skipping every test before it.
    return p + "StatusApproved = 1 AND " + p + "StatusApprovedForPayment = 1 AND " + p + "StatusBackToProcessing = 0 AND " +
           p + "StatusCancelled = 0 AND " + p + "StatusProcessCheckManually = 0 AND " + p +
           "SubmittedToAccountingForPayment = 0 AND " + p + "SubmittedToAccountingDate is null AND (" + p +
           "PayByEFTOrJEOrCheck = 'EFT' OR " + p + "PayByEFTOrJEOrCheck = 'Check') AND " + p +
           "CheckRequestVendorsID IN (SELECT CheckRequestVendorsID FROM CheckRequestsVendors) AND " + p +
           "CheckRequestsID IN (SELECT CheckRequestsID FROM CheckRequestsDetail)";
}

// The voucher file's rows of the requests `where` picks (its text after "WHERE "): one per
// amount line, the lines of one payment and payee together. Each line's currency comes last:
// the voucher file carries dollars only. The request and line IDs break the ties, so the
// file's lines come in one order on every backend.
std::string voucherRows(const std::string& where) {
    // The joins are inner, so a request with no lines or no vendor row gives no rows here, in step
    // with readyForVoucher. `where` is pasted in before ORDER BY, so it must carry only
    // conditions.
    return "SELECT ChkReq.CheckRequestsID, ChkReq.RetailerRegionPaymentID, ChkReq.BuilderRegionPaymentID "
           ", ChkReq.SubmittedToAccountingForPayment, ChkReq.PayByEFTOrJEOrCheck "
           ", ChkReqDetail.Amount, ChkReqDetail.GLAccountBusinessUnit, ChkReqDetail.GLAccountNumber "
           ", ChkReqDetail.GLAccountProduct, ChkReqVendors.QRVPayeeID, ChkReqVendors.QRVAddressID "
           ", ChkReqVendors.QRVLocationID, ChkReq.PaymentNote, ChkReq.SpecialHandlingMessage"
           ", ChkReqDetail.CurrencyTypeID"
           " FROM (CheckRequests AS ChkReq   INNER JOIN CheckRequestsDetail AS ChkReqDetail "
           "  ON ChkReq.CheckRequestsID = ChkReqDetail.CheckRequestsID)   INNER JOIN CheckRequestsVendors AS ChkReqVendors  "
           " ON ChkReq.CheckRequestVendorsID = ChkReqVendors.CheckRequestVendorsID WHERE " + where +
           " ORDER BY ChkReq.RetailerRegionPaymentID, ChkReq.BuilderRegionPaymentID  , ChkReqVendors.QRVPayeeID, "
           "ChkReqVendors.QRVAddressID  , ChkReq.SpecialHandlingMessage, ChkReq.CheckRequestsID, "
           "ChkReqDetail.CheckRequestsDetailID";
}

// " WHERE CheckRequestsID IN(<ids>)" for the listed requests.
std::string listedRequests(const char* method, const std::string& ids) {
    // The IDs pass through checkedIDList, which gets the method name for its errors. The text
    // starts with " WHERE", so each caller adds its own tests with " AND".
    return " WHERE CheckRequestsID IN(" + checkedIDList(method, ids) + ")";
}

// The tick columns of the five steps, the only columns the one-tick update writes.
constexpr std::array<const char*, 5> kTickColumns = {"ActionSendForPayment", "ActionBackToProcessing", "ActionApprove",
                                                     "ActionCancel", "ActionPrint"};

}  // namespace

// Runs one step on the listed requests: 0 prints, 1 approves for payment, 2 cancels, 3 sends back
// to processing, 4 sends. Each step copies its tick into its status column, stamps the user and
// time, and clears the tick, on the rows its filter lets through.
void clsDB::SetCheckRequestStatus(const basic::Variant& sIDsFromCheckRequestGrid, int32_t CheckRequestStatus) {
    try {
        // Any other number, such as 5 or -1, returns before anything is built or run.
        if (CheckRequestStatus < 0 || CheckRequestStatus > 4) return;
        const std::string user = util_.SQLFormatChar(basic::Variant(util_.GetUserName()), false);
        // The grid's ID list arrives as a Variant and is made a string before it is checked.
        const std::string where =
            listedRequests("SetCheckRequestStatus", FrameWork::ConvertType(sIDsFromCheckRequestGrid, basic::vbString).toString());
        std::string sql = "UPDATE CheckRequests SET ";
        // Print, approve and cancel act on ticked requests only: a clear tick never undoes an
        // earlier print, approval or cancel. Back to processing goes both ways, so that a
        // request the run sent back (and whose tick it cleared) is taken back at its second pass.
        switch (CheckRequestStatus) {
        // Worked: a request ticked for print gets StatusPrinted 1, the user and date, and tick 0.
        // An unticked one keeps its StatusPrinted as it is. Printing again needs only a new tick,
        // and it stamps the user and date again.
        case 0:
            sql += "  StatusPrinted = ActionPrint , PrintedUserName = " + user +
                   ", PrintedDate = GETDATE() , ActionPrint = 0 " + where + "  AND ActionPrint = 1";
            break;
        // The extra test skips a ticked request that is already approved, so its approver and date
        // stay as they are; GetCheckRequestsToApproveCount counts the same rows.
        case 1:
            // The approval for payment and its time. StatusApproved is the approval given
            // outside the program, a second gate this step never opens.
            sql += "  StatusApprovedForPayment = ActionApprove "
                   ", UserNameApprovedForPayment = " + user + ", ApprovedDate = GETDATE() , ActionApprove = 0 " + where +
                   "  AND ActionApprove <> StatusApprovedForPayment  AND ActionApprove = 1";
            break;
        // As with approval, a ticked request that is already cancelled keeps its first cancel
        // stamp; GetCheckRequestsToCancel counts the same rows.
        case 2:
            sql += "  StatusCancelled = ActionCancel , CancelledUserName = " + user +
                   ", CancelledDate = GETDATE() , ActionCancel = 0 " + where +
                   "  AND ActionCancel <> StatusCancelled  AND ActionCancel = 1";
            break;
        // Worked: status 1 with tick 0 becomes status 0 and is stamped; status 0 with tick 1
        // becomes 1; a row whose tick equals its status is left alone.
        case 3:
            sql += "  StatusBackToProcessing = ActionBackToProcessing , BackToProcessingUserName = " + user +
                   ", BackToProcessingDate = GETDATE() , ActionBackToProcessing = 0 " + where +
                   "  AND ActionBackToProcessing <> StatusBackToProcessing";
            break;
        // Submitted takes the tick's value, so each row marked gets 1 with the user and date. A
        // ticked request that fails the ready test keeps its tick.
        default:
            sql += "  SubmittedToAccountingUserName = " + user +
                   ",  SubmittedToAccountingForPayment = ActionSendForPayment , SubmittedToAccountingDate = GETDATE() "
                   ", ActionSendForPayment = 0 " + where + "  AND ActionSendForPayment = 1  AND " + readyForVoucher("");
            break;
        }
        // The count of rows changed is not read, so a step that matches nothing returns without a
        // sign.
        dbExec_->ExecSQL(sql);
    } catch (...) { basic::Reraise("[clsDB_SetCheckRequestStatus]"); }
}

// Counts, in an unnamed first column, the same rows that case 0 of SetCheckRequestStatus prints.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestsToPrintCount(const std::string& sIDsFromCheckRequestGrid) {
    try {
        return dbExec_->RunSQLReturnRS(" SELECT COUNT(*)  FROM CheckRequests AS ChkReq " +
                                       listedRequests("GetCheckRequestsToPrintCount", sIDsFromCheckRequestGrid) +
                                       " AND ChkReq.ActionPrint = 1 ");
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestsToPrintCount]"); }
}

// Counts the rows that case 2 would cancel.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestsToCancel(const std::string& sIDsFromCheckRequestGrid) {
    try {
        return dbExec_->RunSQLReturnRS("SELECT COUNT(*) FROM CheckRequests  " +
                                       listedRequests("GetCheckRequestsToCancel", sIDsFromCheckRequestGrid) +
                                       "  AND ActionCancel <> StatusCancelled  AND ActionCancel = 1");
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestsToCancel]"); }
}

// Counts the rows that case 1 would approve.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestsToApproveCount(const std::string& sIDsFromCheckRequestGrid) {
    try {
        return dbExec_->RunSQLReturnRS("SELECT COUNT(*) FROM CheckRequests  " +
                                       listedRequests("GetCheckRequestsToApproveCount", sIDsFromCheckRequestGrid) +
                                       "  AND ActionApprove <> StatusApprovedForPayment  AND ActionApprove = 1");
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestsToApproveCount]"); }
}

// Counts, in a column named SubmitCount, the rows that the send step (case 4) would mark.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestCountOfItemsToSend(const std::string& sIDsFromCheckRequestGrid) {
    try {
        return dbExec_->RunSQLReturnRS("SELECT COUNT (*) AS SubmitCount  FROM CheckRequests " +
                                       listedRequests("GetCheckRequestCountOfItemsToSend", sIDsFromCheckRequestGrid) +
                                       "  AND ActionSendForPayment = 1  AND " + readyForVoucher(""));
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestCountOfItemsToSend]"); }
}

// The rows come one per amount line, so a request with three lines shows up three times.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestsExportToQRV() {
    try {
        // Every ready request, shown or not, ticked or not.
        return dbExec_->RunSQLReturnRS(voucherRows(readyForVoucher("ChkReq.")));
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestsExportToQRV]"); }
}

// The grid leaves out manual, cancelled and submitted requests. The payee name comes from the
// payment's retailer region when there is one, else from its builder region, and TotalAmount is
// Null for a request with no lines. Two permission queries run before the grid's own.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestsGrid() {
    try {
        const std::string user = util_.GetUserName();
        const bool canSend = GetCheckRequestPermission(user, "SendForPayment");
        const bool canApprove = GetCheckRequestPermission(user, "Approve");
        std::string sql =
            "SELECT ChkReq.ActionSendForPayment, ChkReq.ActionBackToProcessing, ChkReq.ActionApprove, ChkReq.ActionCancel"
            ", ChkReq.ActionPrint, ChkReq.ActionPaymentVerified, ChkReq.PayByEFTOrJEOrCheck, ChkReq.ApprovedDate"
            ", COALESCE(dbo.udf_ProperNameFromID(RRP.RetailerRegionID, 'R'),    dbo.udf_ProperNameFromID(BRP.BuilderRegionID,'B')) "
            "AS BldrDistributor , ChkReq.CheckRequestVendorsID, ChkReq.PaymentNote, ChkReq.SpecialHandlingMessage"
            ", (SELECT SUM(Amount) FROM CheckRequestsDetail WHERE CheckRequestsID=ChkReq.CheckRequestsID)  AS TotalAmount, "
            "ChkReq.CheckRequestsID FROM ((CheckRequests AS ChkReq  LEFT JOIN RetailerRegionPayment AS RRP  ON "
            "ChkReq.RetailerRegionPaymentID = RRP.RetailerRegionPaymentID) LEFT JOIN BuilderRegionPayment AS BRP  ON "
            "ChkReq.BuilderRegionPaymentID = BRP.BuilderRegionPaymentID)  WHERE ChkReq.StatusProcessCheckManually=0 AND "
            "ChkReq.StatusCancelled=0   AND ChkReq.SubmittedToAccountingForPayment=0";
        // One who may send but not approve sees only the approved requests.
        if (canSend && !canApprove) sql += " AND StatusApproved = 1 ";
        return dbExec_->RunSQLReturnRS_RW(sql);
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestsGrid]"); }
}

// One request's amount lines, updatable, with the line ID and the request ID as the last two
// columns.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestsGridDetail(int32_t CheckRequestsID) {
    try {
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT ChkReqDetail.Amount, ChkReqDetail.GLAccountBusinessUnit  , ChkReqDetail.GLAccountNumber, "
            "ChkReqDetail.GLAccountProduct  , ChkReqdetail.GLAffiliate , ChkReqDetail.CurrencyTypeID , "
            "ChkReqDetail.CheckRequestsDetailID  , ChkReqDetail.CheckRequestsID FROM CheckRequestsDetail AS ChkReqDetail "
            "WHERE CheckRequestsID = " + std::to_string(CheckRequestsID));
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestsGridDetail]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestsGridJE(int32_t CheckRequestsID) {
    try {
        // Lines flagged Deleted too: the grid shows the flag.
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT   ChkReqJE.JournalEntryDebitAmount  , ChkReqJE.GLAccountBusinessUnit, ChkReqJE.GLAccountNumber  , "
            "ChkReqJE.GLAccountProduct, ChkReqJE.GLAffiliate  , ChkReqJE.CurrencyTypeID , ChkReqJE.Deleted  , "
            "ChkReqJE.CheckRequestsJournalEntryDetailID  , ChkReqJE.CheckRequestsID  FROM CheckRequestsJournalEntryDetail "
            "AS ChkReqJE WHERE CheckRequestsID = " + std::to_string(CheckRequestsID));
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestsGridJE]"); }
}

// A column matches without regard to case and is written in kTickColumns' own spelling, so
// "actionprint" writes ActionPrint. The five names differ, so at most one matches.
void clsDB::SetCheckRequestAllCheckboxesOnOrOff(const std::string& sColName, const std::string& sZeroForOffOneForOn,
                                               const std::string& sIDsFromCheckRequestGrid) {
    try {
        // Column and value are written into the statement as they stand, so only a tick column
        // and a tick's value are taken.
        const char* column = nullptr;
        for (const char* tick : kTickColumns)
            if (basic::EqualsNoCase(sColName, tick)) column = tick;
        if (!column)
            raiseGuard("SetCheckRequestAllCheckboxesOnOrOff", "\"" + sColName + "\" is not a check-request tick column.");
        // Surrounding spaces are dropped, so " 1 " writes 1; -1 is taken as well as 0 and 1.
        const std::string value = basic::Trim(sZeroForOffOneForOn);
        if (value != "-1" && value != "0" && value != "1")
            raiseGuard("SetCheckRequestAllCheckboxesOnOrOff", "\"" + sZeroForOffOneForOn + "\" is not -1, 0 or 1.");
        // Every listed request gets the value, whatever its state; nothing else is tested.
        simple(std::string("UPDATE CheckRequests SET ") + column + " = " + value +
               listedRequests("SetCheckRequestAllCheckboxesOnOrOff", sIDsFromCheckRequestGrid));
    } catch (...) { basic::Reraise("[clsDB_SetCheckRequestAllCheckboxesOnOrOff]"); }
}

// Runs the procedure with no parameters and reads nothing back.
void clsDB::CheckRequestGetNew() {
    try { dbExec_->RunSP("CheckRequestGetNewCalculatedPayments", {}); }
    catch (...) { basic::Reraise("[clsDB_CheckRequestGetNew]"); }
}

// INSERT ... SELECT of constants adds exactly one line: the checked request ID, Null ledger codes,
// amount 0, USD and not deleted.
void clsDB::CheckRequestsCreateNewJE(const std::string& lCheckRequestsID) {
    try {
        simple("INSERT INTO CheckRequestsJournalEntryDetail  (CheckRequestsID, GLAccountBusinessUnit, GLAccountNumber "
               ", GLAccountProduct, GLAffiliate, JournalEntryDebitAmount, CurrencyTypeID, Deleted )  SELECT " +
               checkedIDText("CheckRequestsCreateNewJE", lCheckRequestsID) +
               " AS CheckRequestsID, Null AS GLAccountBusinessUnit  ,Null AS GLAccountNumber, Null AS GLAccountProduct, "
               "Null AS GLAffiliate  , 0 AS JournalEntryDebitAmount, 'USD' AS CurrencyTypeID, 0 AS Deleted");
    } catch (...) { basic::Reraise("[clsDB_CheckRequestsCreateNewJE]"); }
}

// This list and the three ledger lists after it are read through RunSQLReturnRS, not its _RW form.
std::shared_ptr<ado::Recordset> clsDB::GetGLBusinessUnits() {
    try { return dbExec_->RunSQLReturnRS("SELECT * FROM GLBusinessUnits_V"); }
    catch (...) { basic::Reraise("[clsDB_GetGLBusinessUnits]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetGLProduct() {
    try { return dbExec_->RunSQLReturnRS("SELECT GLProduct, GLProductDesc FROM GLProduct_V"); }
    catch (...) { basic::Reraise("[clsDB_GetGLProduct]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetGLAccountNumbers() {
    try { return dbExec_->RunSQLReturnRS("SELECT GLAccountNumber, GLProductDesc FROM GLAccountNumber_V"); }
    catch (...) { basic::Reraise("[clsDB_GetGLAccountNumbers]"); }
}

std::shared_ptr<ado::Recordset> clsDB::GetGLAffiliate() {
    try { return dbExec_->RunSQLReturnRS("SELECT GLAffiliate, GLAffiliateDesc FROM [GLAffiliate_V]"); }
    catch (...) { basic::Reraise("[clsDB_GetGLAffiliate]"); }
}

// Lists active vendors only; GetCheckRequestVendorsForEdit carries the address, location and
// default columns as well.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestVendors() {
    try {
        return dbExec_->RunSQLReturnRS(
            "SELECT ChkReqVendors.CheckRequestVendorsID, ChkReqVendors.VendorName , ChkReqVendors.StreetAddressLine1, "
            "ChkReqVendors.City, ChkReqVendors.State , ChkReqVendors.QRVPayeeID FROM CheckRequestsVendors AS ChkReqVendors "
            "WHERE ChkReqVendors.Active=1");
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestVendors]"); }
}

// Only active vendors are read, so a vendor whose Active is cleared in this grid is gone at the
// next read.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestVendorsForEdit() {
    try {
        return dbExec_->RunSQLReturnRS_RW(
            "SELECT VendorName, StreetAddressLine1 , StreetAddressLine2, CheckRequestsVendors.City, State, PostalCode , "
            "QRVPayeeID, QRVAddressID, QRVLocationID, DefaultCurrency, DefaultPaymentMethod, Active, CheckRequestVendorsID  "
            "FROM CheckRequestsVendors WHERE Active=1");
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestVendorsForEdit]"); }
}

// The ID text goes through checkedIDText before it enters the statement.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestVendor(const std::string& sCheckRequestVendorID) {
    try {
        return dbExec_->RunSQLReturnRS("SELECT *  FROM CheckRequestsVendors AS ChkReqVendors WHERE "
                                       "ChkReqVendors.CheckRequestVendorsID = " +
                                       checkedIDText("GetCheckRequestVendor", sCheckRequestVendorID));
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestVendor]"); }
}

// Worked: two matching permission rows give a count of 2 and true; none gives 0 and false. Both
// texts are quoted by SQLFormatChar.
bool clsDB::GetCheckRequestPermission(const std::string& sLoginID, const std::string& sPermissionName) {
    try {
        return firstLong(dbExec_->RunSQLReturnRS(
                   "SELECT COUNT(*) as PermissionCount  FROM SystemPermissions  WHERE SubSystemName = 'CheckRequest'  "
                   "AND LoginID = " + util_.SQLFormatChar(basic::Variant(sLoginID), false) +
                   " AND PermissionName = " + util_.SQLFormatChar(basic::Variant(sPermissionName), false))) > 0;
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestPermission]"); }
}

// ---- the send step's voucher files ----

std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestsTickedToSend(const std::string& ids) {
    // Returns one row per listed, ticked request. Worked: a request that is ready in everything
    // but approval for payment reads Ready 0 and ApprovedForPayment 0, with every other flag as a
    // ready request has it.
    try {
        // Each flag as 0 or 1 whatever the backend stores, and whether the request is ready as the
        // export list sees it, so that the reasons are told for exactly the requests it leaves out.
        const auto flag = [](const std::string& test, const char* name) {
            // flag("StatusCancelled = 1", "Cancelled") gives ", CASE WHEN StatusCancelled = 1 THEN
            // 1 ELSE 0 END AS Cancelled".
            return ", CASE WHEN " + test + " THEN 1 ELSE 0 END AS " + name;
        };
        // Submitted is 1 when either submitted column is set, matching the two tests in
        // readyForVoucher. PayByEFTOrJEOrCheck comes back as stored, so a 'JE' request shows why
        // it is not ready.
        return dbExec_->RunSQLReturnRS(
            "SELECT CheckRequestsID" + flag(readyForVoucher(""), "Ready") + flag("StatusApproved = 1", "Approved") +
            flag("StatusApprovedForPayment = 1", "ApprovedForPayment") +
            flag("StatusBackToProcessing = 1", "BackToProcessing") + flag("StatusCancelled = 1", "Cancelled") +
            flag("StatusProcessCheckManually = 1", "Manual") +
            flag("SubmittedToAccountingForPayment = 1 OR SubmittedToAccountingDate IS NOT NULL", "Submitted") +
            ", PayByEFTOrJEOrCheck" +
            flag("CheckRequestVendorsID IN (SELECT CheckRequestVendorsID FROM CheckRequestsVendors)", "HasPayee") +
            flag("CheckRequestsID IN (SELECT CheckRequestsID FROM CheckRequestsDetail)", "HasLines") +
            " FROM CheckRequests" + listedRequests("GetCheckRequestsTickedToSend", ids) +
            " AND ActionSendForPayment = 1 ORDER BY CheckRequestsID");
    } catch (...) { basic::Reraise("[clsDB_GetCheckRequestsTickedToSend]"); }
}

// Opens a file row in state 0 with the path, the user and the server's time, and returns the new
// row's ID from RunInsertSQLReturnID.
int32_t clsDB::VoucherFileStart(const std::string& path) {
    try {
        return dbExec_->RunInsertSQLReturnID(
            "INSERT INTO VoucherFiles (FilePath, UserName, CreatedDate, State) VALUES (" +
            util_.SQLFormatChar(basic::Variant(path), false) + ", " +
            util_.SQLFormatChar(basic::Variant(util_.GetUserName()), false) + ", GETDATE(), 0)");
    } catch (...) { basic::Reraise("[clsDB_VoucherFileStart]"); }
}

// Works as a compare-and-set: the state changes only from `from`, and true means exactly one row
// changed. Worked: with file 7 in state 1, VoucherFileMove(7, 0, 1) changes nothing and returns
// false, so of two calls racing on one move, only one sees true.
bool clsDB::VoucherFileMove(int32_t file, int32_t from, int32_t to) {
    try {
        return dbExec_->ExecSQL("UPDATE VoucherFiles SET State = " + std::to_string(to) + " WHERE VoucherFileID = " +
                                std::to_string(file) + " AND State = " + std::to_string(from)) == 1;
    } catch (...) { basic::Reraise("[clsDB_VoucherFileMove]"); }
}

// Stamps the file on the listed requests that are still ticked and ready at this moment. A request
// that stopped being ready since the count is not claimed, and so is not among the file's rows.
void clsDB::VoucherFileClaim(int32_t file, const std::string& ids) {
    try {
        dbExec_->ExecSQL("UPDATE CheckRequests SET VoucherFileID = " + std::to_string(file) +
                         listedRequests("VoucherFileClaim", ids) + " AND ActionSendForPayment = 1 AND " +
                         readyForVoucher(""));
    } catch (...) { basic::Reraise("[clsDB_VoucherFileClaim]"); }
}

// Clears only rows claimed by this file; a listed request held by another file keeps its claim.
void clsDB::VoucherFileRelease(int32_t file, const std::string& ids) {
    try {
        dbExec_->ExecSQL("UPDATE CheckRequests SET VoucherFileID = NULL" + listedRequests("VoucherFileRelease", ids) +
                         " AND VoucherFileID = " + std::to_string(file));
    } catch (...) { basic::Reraise("[clsDB_VoucherFileRelease]"); }
}

// The file's rows are the requests it claimed, through voucherRows, in the same order as the
// export list.
std::shared_ptr<ado::Recordset> clsDB::GetCheckRequestsInVoucherFile(int32_t file) {
    try { return dbExec_->RunSQLReturnRS(voucherRows("ChkReq.VoucherFileID = " + std::to_string(file))); }
    catch (...) { basic::Reraise("[clsDB_GetCheckRequestsInVoucherFile]"); }
}

// Stores the hash on the file first. Then it marks every request the file claimed as submitted,
// with the user and time, and clears its send tick; the return value is the number of requests
// marked.
int32_t clsDB::VoucherFileMarkSent(int32_t file, const std::string& contentHash) {
    try {
        const std::string id = std::to_string(file);
        dbExec_->ExecSQL("UPDATE VoucherFiles SET ContentHash = " + util_.SQLFormatChar(basic::Variant(contentHash), false) +
                         " WHERE VoucherFileID = " + id);
        return dbExec_->ExecSQL("UPDATE CheckRequests SET SubmittedToAccountingUserName = " +
                                util_.SQLFormatChar(basic::Variant(util_.GetUserName()), false) +
                                ", SubmittedToAccountingForPayment = 1, SubmittedToAccountingDate = GETDATE() "
                                ", ActionSendForPayment = 0 WHERE VoucherFileID = " + id);
    } catch (...) { basic::Reraise("[clsDB_VoucherFileMarkSent]"); }
}

// Undoes VoucherFileMarkSent and the claim: the file's requests go back to unsubmitted, ticked for
// sending, and held by no file.
void clsDB::VoucherFileUnmarkSent(int32_t file) {
    try {
        dbExec_->ExecSQL("UPDATE CheckRequests SET SubmittedToAccountingUserName = NULL, "
                         "SubmittedToAccountingForPayment = 0, SubmittedToAccountingDate = NULL, ActionSendForPayment = 1, "
                         "VoucherFileID = NULL WHERE VoucherFileID = " + std::to_string(file));
    } catch (...) { basic::Reraise("[clsDB_VoucherFileUnmarkSent]"); }
}

// Lists files in state 0 or 1, oldest ID first, each with the count of requests it still claims; a
// file whose requests were all released shows 0.
std::shared_ptr<ado::Recordset> clsDB::GetUnsettledVoucherFiles() {
    try {
        return dbExec_->RunSQLReturnRS("SELECT VoucherFileID, FilePath, State, (SELECT COUNT(*) FROM CheckRequests AS r "
                                       "WHERE r.VoucherFileID = f.VoucherFileID) AS Requests FROM VoucherFiles AS f "
                                       "WHERE State IN (0, 1) ORDER BY VoucherFileID");
    } catch (...) { basic::Reraise("[clsDB_GetUnsettledVoucherFiles]"); }
}

// Tells whether a file other than `except`, in state 2, has both this path and this hash.
bool clsDB::VoucherFileInPlace(const std::string& path, const std::string& contentHash, int32_t except) {
    try {
        auto rs = dbExec_->RunSQLReturnRS(
            "SELECT COUNT(*) FROM VoucherFiles WHERE State = 2 AND FilePath = " +
            util_.SQLFormatChar(basic::Variant(path), false) + " AND ContentHash = " +
            util_.SQLFormatChar(basic::Variant(contentHash), false) + " AND VoucherFileID <> " + std::to_string(except));
        // The count is read by position from the unnamed first column, and the recordset is closed
        // before the result is returned.
        const basic::Variant n = rs->Fields(basic::Variant(int32_t{0})).Value();
        rs->Close();
        // A Null count reads as false.
        return !n.isNull() && basic::CLng(n) > 0;
    } catch (...) { basic::Reraise("[clsDB_VoucherFileInPlace]"); }
}
