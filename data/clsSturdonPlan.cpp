/*
 * Implements the plan record declared in clsSturdonPlan.h. Each setter writes its field and raises
 * the change flag with the same number that kWrittenColumns pairs with a column, so UpdateRow
 * writes only those columns. PopulatePlan clears the object, fills the fields from the stored row
 * and has check_ remember an image of the writable columns. A later save compares that image with
 * the row as stored now before running its UPDATE. A plan with ID 0 is inserted with every field
 * instead, and the list, count and total queries read the region and type code held by the object
 * or passed in.
 */
#include "data/clsSturdonPlan.h"

#include "data/SQLText.h"
#include "data/SturdonCommon.h"

using basic::Currency;
using basic::Variant;
using sturdon_detail::flagText;
using sturdon_detail::moneyOf;
using sturdon_detail::wholeOf;
using sturdon_detail::textOrNull;

namespace sturdon_plan_flags {
// Flag numbers of the fields.
enum PlanFlag { fBaseCount = 4, fAgreementDate = 11, fReimbursementType = 14, fApplyToOtherPlans = 16, fStatus = 17 };
}  // namespace sturdon_plan_flags
using namespace sturdon_plan_flags;

clsSturdonPlan::clsSturdonPlan() { Clear(); }

// The base count arrives as Currency, while the elevation and option counts are whole numbers
// widened with fromInt; for example 2 × 100 + 3 × 10 + 1 × 5 gives 235.
Currency clsSturdonPlan::PlanAmount(Currency baseCount, Currency baseAmount, int32_t elevationCount,
                                    Currency elevationAmount, int32_t optionCount, Currency optionAmount) {
    return baseCount * baseAmount + Currency::fromInt(elevationCount) * elevationAmount +
           Currency::fromInt(optionCount) * optionAmount;
}

bool clsSturdonPlan::HasChanged() const {
    for (bool c : changed_)
        if (c) return true;
    return false;
}

// The note and name sizes can only be read once the command layer has a connection, so they stay 0
// until this runs.
void clsSturdonPlan::setConnectString(const std::string& connectString) {
    exec_->setConnectString(connectString);
    ReadNoteLengths();
}

// The column names and the target fields are matched by position: InternalNotes, ExternalNotes,
// Name.
void clsSturdonPlan::ReadNoteLengths() {
    sturdon_detail::ReadDefinedSizes(*exec_, "SturdonPlans", {"InternalNotes", "ExternalNotes", "Name"},
                                     {&maxInternalNoteLength_, &maxExternalNoteLength_, &maxNameLength_});
}

void clsSturdonPlan::setID(int32_t id) {
    id_ = id;
    PopulatePlan(id);
}

// The flag number indexes changed_ and must match the number that kWrittenColumns gives the
// column, or the edit is never written.
void clsSturdonPlan::setMoney(int flag, Currency& field, Currency v) { sturdon_detail::setFlagged(changed_[flag], field, v); }

void clsSturdonPlan::setCount(int flag, int32_t& field, int32_t v) { sturdon_detail::setFlagged(changed_[flag], field, v); }

void clsSturdonPlan::setText(int flag, Variant& field, const Variant& v) {
    sturdon_detail::setFlaggedText(changed_[flag], field, v);
}

void clsSturdonPlan::setBaseCount(Currency v) {
    // Half to even; beyond 32 bits raises 6.
    sturdon_detail::setFlagged(changed_[fBaseCount], baseCount_, basic::CLng(Variant(v)));
}

void clsSturdonPlan::setReimbursementType(const std::string& type) {
    // The flag compares the raw text with the held letter, so "d" against a held "D", or ""
    // against a held "P", still marks the field changed.
    if (type != reimbursementType_) changed_[fReimbursementType] = true;
    if (!type.empty())
        reimbursementType_ = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(type[0]))));
    else
        reimbursementType_ = reimbursementFactor_ > Currency::fromInt(1) ? "D" : "P";
}

std::string clsSturdonPlan::AgreementDate() const { return flagText(agreementDate_); }

void clsSturdonPlan::setAgreementDate(const std::string& date) {
    sturdon_detail::setFlaggedDate(changed_[fAgreementDate], agreementDate_, date);
}

void clsSturdonPlan::setApplyToOtherPlans(bool v) {
    sturdon_detail::setFlagged(changed_[fApplyToOtherPlans], applyToOtherPlans_, v);
}

std::string clsSturdonPlan::status() const { return flagText(status_); }

void clsSturdonPlan::setStatus(const Variant& v) {
    const std::string text = flagText(v);
    // The flag is raised when the new text differs from the held one, before the text is cut to
    // its letter: "inactive" against a held "I" flags the field and stores "I".
    if (text != flagText(status_)) changed_[fStatus] = true;
    status_ = text.empty() ? Variant("A")
                           : Variant(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])))));
}

void clsSturdonPlan::setRegionTypeCode(const std::string& code) {
    // Because Clear leaves this code alone, it only has to be set once per region.
    if (!code.empty()) regionTypeCode_ = code;
}

int32_t clsSturdonPlan::InvoiceCount() {
    // It counts joined rows, so an invoice with two lines billing this plan adds 2. The region and
    // type code are spliced into the text as they are held.
    return clsdb_detail::firstLong(exec_->ExecSimpleSQL(
        "SELECT COUNT(h.ID) FROM SturdonInvoiceHeaders AS h INNER JOIN SturdonInvoiceLines AS l ON l.InvoiceHeaderID = "
        "h.ID WHERE h.RegionID = " + std::to_string(regionID_) + " AND h.RegionTypeCode = '" + regionTypeCode_ +
            "' AND l.SturdonPlanID = " + std::to_string(id_),
        false));
}

std::shared_ptr<ado::Recordset> clsSturdonPlan::PlanList(int32_t regionID, const std::string& regionTypeCode,
                                                         bool activeOnly) {
    const std::string region = std::to_string(regionID);
    // FillPlaceholders substitutes the values in list order. The region goes in unquoted and the
    // type code fills the quoted '?'.
    std::string sql = FillPlaceholders("SELECT Name, ID, 1 AS SortOrder FROM SturdonPlans WHERE RegionID = ? AND "
                                       "RegionTypeCode = '?' AND (Status IS NULL OR Status = 'A') ",
                                       {region, regionTypeCode});
    // Only the combined query gets ORDER BY SortOrder, Name. The active-only list carries no ORDER
    // BY, so its row order is left to the database.
    if (!activeOnly)
        sql += FillPlaceholders("UNION SELECT '* ' + Name, ID, 2 AS SortOrder FROM SturdonPlans WHERE RegionID = ? AND "
                                "RegionTypeCode = '?' AND (Status IS NOT NULL AND Status <> 'A' AND Status <> 'D') "
                                "ORDER BY SortOrder, Name ",
                                {region, regionTypeCode});
    return exec_->ExecSimpleSQL(sql, false);
}

Currency clsSturdonPlan::CustomerPlanTotal(int16_t selector) {
    // A plan marked deleted is kept out of every list, and so out of the totals too.
    std::string sql = "SELECT SUM(p.BaseCount * p.BaseAmount + p.ElevationCount * p.ElevationAmount "
                      "+ p.OptionCount * p.OptionAmount + ISNULL(a.AdditionalCharges, 0)) AS PlanAmount "
                      "FROM SturdonPlans as p LEFT JOIN (SELECT SturdonPlanID,  SUM(ISNULL(Amount, 0)) AS "
                      "AdditionalCharges From SturdonAdditionalCharges GROUP BY SturdonPlanID) AS a "
                      "ON a.SturdonPlanID = p.ID WHERE p.RegionID = " +
                      util_.SQLFormatNumber(Variant(regionID_), false) +
                      " AND p.RegionTypeCode = " + util_.SQLFormatChar(Variant(regionTypeCode_), false) +
                      " AND ISNULL(p.Status, 'A') <> 'D'";
    // Selector 1 keeps only this plan and 2 keeps every plan but this one. Any other value adds no
    // ID condition and totals the whole region.
    if (selector == 1) sql += " AND p.ID = " + util_.SQLFormatChar(Variant(id_), false);
    if (selector == 2) sql += " AND p.ID <> " + util_.SQLFormatChar(Variant(id_), false);
    return sturdon_detail::SumOf(*exec_, sql);
}

std::shared_ptr<ado::Recordset> clsSturdonPlan::AdditionalCharges(int32_t planID) {
    // The recordset is opened updatable, so the window can edit the charges directly. A planID of
    // -1 is replaced by this plan's ID.
    return exec_->RunSQLReturnRS_RW("SELECT ID, SturdonPlanID, Amount, Notes, DateCreated, LastModified FROM "
                                    "SturdonAdditionalCharges WHERE SturdonPlanID = " +
                                    std::to_string(planOrSelf(planID)));
}

void clsSturdonPlan::NewAdditionalCharge(int32_t planID) {
    // The new charge starts at amount 0 with no notes. Nothing here reads back its ID.
    exec_->ExecSimpleSQL("INSERT INTO SturdonAdditionalCharges (SturdonPlanID, Amount) VALUES (" +
                             std::to_string(planOrSelf(planID)) + ", 0)",
                         false);
}

void clsSturdonPlan::DeleteAdditionalChargeRow(int32_t chargeID) {
    // Any failure, including one from a lost connection, is swallowed, and an unknown ID simply
    // deletes nothing.
    try {
        exec_->ExecSQL("DELETE FROM SturdonAdditionalCharges WHERE ID = " + std::to_string(chargeID));
    } catch (...) {
    }
}

// The region ID and type code are left untouched, as are check_ and loadedName_, so a new plan
// keeps the region chosen before it.
void clsSturdonPlan::Clear() {
    try {
        id_ = 0;
        name_ = Variant::Null();
        baseCount_ = elevationCount_ = optionCount_ = 0;
        baseAmount_ = elevationAmount_ = optionAmount_ = expectedSavings_ = reimbursementFactor_ = Currency();
        // These defaults leave every flag false, but AddRow writes all fields, so a new plan is
        // still stored with today's date and status "A".
        agreementDate_ = Variant(basic::Date::today());
        internalNotes_ = externalNotes_ = Variant::Null();
        reimbursementType_.clear();
        applyToOtherPlans_ = false;
        status_ = Variant("A");
        changed_.fill(false);
    } catch (const basic::Error& e) { sturdon_detail::RaiseClearError(e, typeName()); }
}

// Returns each field as SQL literal text for the INSERT and the SET clauses. An unknown column
// name gives "".
std::string clsSturdonPlan::formatted(const std::string& column) const {
    const auto number = [this](const Variant& v) { return util_.SQLFormatNumber(v, false); };
    if (column == "Name") return util_.SQLFormatChar(name_, true);
    if (column == "AgreementDate") return util_.SQLFormatDate(agreementDate_, true);
    if (column == "BaseCount") return number(Variant(baseCount_));
    if (column == "BaseAmount") return number(Variant(baseAmount_));
    if (column == "ElevationCount") return number(Variant(elevationCount_));
    if (column == "OptionCount") return number(Variant(optionCount_));
    if (column == "ElevationAmount") return number(Variant(elevationAmount_));
    if (column == "OptionAmount") return number(Variant(optionAmount_));
    if (column == "ExpectedSavings") return number(Variant(expectedSavings_));
    if (column == "InternalNotes") return util_.SQLFormatChar(internalNotes_, true);
    if (column == "ExternalNotes") return util_.SQLFormatChar(externalNotes_, true);
    if (column == "ReimbursementType") return util_.SQLFormatChar(Variant(reimbursementType_), false);
    if (column == "ReimbursementFactor") return number(Variant(reimbursementFactor_));
    // The bool is stored as the letter "Y" or "N", and PopulatePlan reads only "Y" back as true.
    if (column == "ApplyToOtherPlans") return util_.SQLFormatChar(Variant(applyToOtherPlans_ ? "Y" : "N"), false);
    if (column == "Status") return util_.SQLFormatChar(status_, true);
    return "";
}

int32_t clsSturdonPlan::AddRow() {
    try {
        // The order of the values must follow the column list of the INSERT: Name, RegionID, the
        // fourteen columns of the loop, then RegionTypeCode.
        std::string values = formatted("Name") + "," + util_.SQLFormatNumber(Variant(regionID_), false);
        for (const char* column : {"AgreementDate", "BaseCount", "BaseAmount", "ElevationCount", "OptionCount",
                                   "ElevationAmount", "OptionAmount", "ExpectedSavings", "InternalNotes",
                                   "ExternalNotes", "ReimbursementType", "ReimbursementFactor", "ApplyToOtherPlans",
                                   "Status"})
            values += "," + formatted(column);
        values += "," + util_.SQLFormatChar(Variant(regionTypeCode_), false);
        // Every field is written whether flagged or not, and the new ID is only returned, not kept
        // in id_.
        return exec_->RunInsertSQLReturnID(
            "INSERT INTO SturdonPlans (Name, RegionID, AgreementDate, BaseCount, BaseAmount, ElevationCount, "
            "OptionCount, ElevationAmount, OptionAmount, ExpectedSavings, InternalNotes, ExternalNotes, "
            "ReimbursementType, ReimbursementFactor, ApplyToOtherPlans, Status, RegionTypeCode, DateCreated, "
            "LastModified) VALUES(" + values + ",getdate(), getdate())");
    } catch (...) { basic::Reraise("[" + typeName() + ".AddRow]"); }
}

namespace {
// The columns a plan's save may write, by the change flag of each.
constexpr std::pair<int, const char*> kWrittenColumns[] = {
    {3, "Name"}, {11, "AgreementDate"}, {4, "BaseCount"}, {5, "BaseAmount"}, {6, "ElevationCount"},
    {7, "OptionCount"}, {8, "ElevationAmount"}, {9, "OptionAmount"}, {10, "ExpectedSavings"},
    {12, "InternalNotes"}, {13, "ExternalNotes"}, {14, "ReimbursementType"}, {15, "ReimbursementFactor"},
    {16, "ApplyToOtherPlans"}, {17, "Status"}};
}  // namespace

std::string clsSturdonPlan::storedRowSQL() const { return "SELECT * FROM SturdonPlans WHERE ID = " + std::to_string(id_); }

// The image joins the columns in kWrittenColumns order. Remember and Save both build it here, so
// two images of the same row always compare equal.
std::string clsSturdonPlan::storedImage(ado::Recordset& rs) {
    std::string image;
    for (const auto& [flag, column] : kWrittenColumns) image += StoredRowCheck::ColumnsImage(rs, {column});
    return image;
}

void clsSturdonPlan::AcceptStoredRow() {
    try {
        // A plan that was never stored has nothing to compare, so nothing is accepted for it.
        if (id_ > 0) check_.AcceptStored(*exec_, id_, storedRowSQL(), storedImage);
    } catch (...) { basic::Reraise("[" + typeName() + ".AcceptStoredRow]"); }
}

void clsSturdonPlan::UpdateRow() {
    try {
        if (id_ == 0) {
            const int32_t id = AddRow();
            // The error is raised before id_ is assigned, so a failed insert leaves the plan new,
            // with ID 0.
            if (id <= 0) sturdon_detail::RaiseNoIdentity("plan");
            id_ = id;
            return;
        }
        if (!status_.isNull()) {
            std::string s = flagText(status_);
            // Spaces are cut from both ends, so "  I " becomes "I" and an all-space status becomes
            // "". This is not flagged as a change of its own.
            const auto first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
            s = first == std::string::npos ? "" : s.substr(first, last - first + 1);
            status_ = Variant(s);
        }
        std::string list;
        for (const auto& [flag, column] : kWrittenColumns)
            if (changed_[flag]) sturdon_detail::AppendSetClause(list, column, formatted(column));
        // When no flag is set, no statement is run and the stored row is not compared either.
        if (list.empty()) return;
        // Save runs the update only after the stored row has been compared with the remembered
        // image. The message names the plan as it was loaded, not as it has been edited.
        check_.Save(*exec_, id_, storedRowSQL(), storedImage, "Sturdon plan \"" + loadedName_ + "\"", [&] {
            exec_->ExecSQL("UPDATE SturdonPlans SET " + list + ", LastModified = GETDATE() WHERE ID = " +
                           util_.SQLFormatChar(Variant(id_), false));
        });
    } catch (...) { basic::Reraise("[" + typeName() + ".UpdateRow]"); }
}

bool clsSturdonPlan::DeleteRow() {
    // A plan that was never stored counts as deleted. For a stored one, the procedure deleted it
    // only when it reports more than zero rows.
    if (id_ == 0) return true;
    try {
        return exec_->ExecSQL("exec SturdonPlanDeleteRow " + std::to_string(id_)) > 0;
    } catch (...) { basic::Reraise("[clsSturdonPlan_DeleteRow]"); }
}

void clsSturdonPlan::PopulatePlan(int32_t planID) {
    try {
        // Clearing first means a missing row leaves the defaults and ID 0.
        Clear();
        auto rs = exec_->ExecSimpleSQL(
            "SELECT * FROM SturdonPlans WHERE ID = " + util_.SQLFormatNumber(Variant(planID), false), false);
        if (rs && clsdb_detail::hasRow(*rs)) {
            // Most columns are read through flagText, so a Null comes back as "" before it is
            // converted.
            const auto text = [&rs](const char* column) { return flagText((*rs)(Variant(column))); };
            id_ = planID;
            name_ = Variant(text("Name"));
            agreementDate_ = Variant(text("AgreementDate"));
            regionID_ = wholeOf(Variant(text("RegionID")));
            // BaseCount is the one count converted straight from the field, not through its text.
            baseCount_ = wholeOf((*rs)(Variant("BaseCount")));
            baseAmount_ = moneyOf((*rs)(Variant("BaseAmount")));
            elevationCount_ = wholeOf(Variant(text("ElevationCount")));
            optionCount_ = wholeOf(Variant(text("OptionCount")));
            elevationAmount_ = moneyOf(Variant(text("ElevationAmount")));
            optionAmount_ = moneyOf(Variant(text("OptionAmount")));
            expectedSavings_ = moneyOf(Variant(text("ExpectedSavings")));
            internalNotes_ = Variant(text("InternalNotes"));
            externalNotes_ = Variant(text("ExternalNotes"));
            reimbursementType_ = text("ReimbursementType");
            reimbursementFactor_ = moneyOf(Variant(text("ReimbursementFactor")));
            applyToOtherPlans_ = text("ApplyToOtherPlans") == "Y";
            const std::string status = text("Status");
            // A Null or empty status is loaded as "A", the same letter Clear uses.
            status_ = Variant(status.empty() ? std::string("A") : status);
            regionTypeCode_ = text("RegionTypeCode");
            // The image is remembered after the fields are filled. The next UpdateRow compares the
            // stored row against it.
            check_.Remember(id_, storedImage(*rs));
            loadedName_ = flagText(name_);   // as read, for the message of a refused save
        }
        // The recordset is closed whether or not a row was found.
        clsdb_detail::closeQuietly(rs);
    } catch (...) { basic::Reraise("[" + typeName() + ".PopulatePlan]"); }
}
