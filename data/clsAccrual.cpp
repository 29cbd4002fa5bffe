/*
 * Holds one AccrualHeaders row and writes it back, and adds or deletes its detail and allocation
 * lines. setID loads the row through PopulatePlan, which clears first, keeps the image of the
 * row's writable columns in check_ and may refresh the mill payout percents. The value setters
 * compare old and new values as text and turn on change flags. UpdateRow then inserts a new plan,
 * or sends an UPDATE of only the flagged columns through check_.Save. The EWP amounts are read,
 * written and compared only for builder plans, and cloning runs stored procedures on the shared
 * gDB() command object.
 */
#include "data/clsAccrual.h"

#include "common/FrameWork.h"
#include "data/FirstRow.h"
#include "data/SQLText.h"
#include "data/clsDB.h"

using basic::Variant;

namespace {
std::string textOf(const Variant& value) { return FrameWork::ConvertType(value, basic::vbString).toString(); }

// Sets the flag when the new value's text differs from the held one's.
void flagChange(bool& flag, const Variant& held, const Variant& incoming, std::string (*text)(const Variant&)) {
    if (text(held) != text(incoming)) flag = true;
}

basic::Currency currencyOrZero(const Variant& value) {
    return basic::IsNumeric(value) ? basic::CCur(value) : basic::Currency();
}

// Null, Empty and anything whose text is "" are all held as Null.
Variant blankAsNull(const Variant& value) {
    return value.isNull() || value.isEmpty() || textOf(value).empty() ? Variant::Null() : value;
}
}  // namespace

clsAccrual::clsAccrual() { Clear(); }

// Both sides of a change test pass through this. Null and Empty become "", a value typed as a date
// is shown in Short Date format, and anything else goes through CStr. A date held as text (as
// PopulatePlan and setDateOfEstimate keep it) is compared as that text.
std::string clsAccrual::compareText(const Variant& value) {
    if (value.isNull() || value.isEmpty()) return "";
    if (value.varType() == basic::vbDate) return basic::Format(value, "Short Date");
    return basic::CStr(value);
}

void clsAccrual::AppendSetField(std::string& list, const std::string& column, const std::string& literal) {
    if (!list.empty()) list += ",";
    list += column + " = " + literal;
}

// Names the plan in refusal messages. With no loaded name a plan with ID 7 is "Accrual plan 7";
// with loaded name Spring North it is "Accrual plan "Spring North"".
std::string clsAccrual::DescribedAs() const {
    return loadedName_.empty() ? "Accrual plan " + std::to_string(id_) : "Accrual plan \"" + loadedName_ + "\"";
}

bool clsAccrual::IsStored() const {
    try {
        // Asks the database instead of trusting id_, so an ID whose row was deleted reads as not
        // stored.
        return id_ > 0 && clsdb_detail::anyRow(exec_->ExecSimpleSQL(headerRowSQL(), false));
    } catch (...) { basic::Reraise("[" + typeName() + ".IsStored]"); }
}

bool clsAccrual::HasChanged() const {
    return descriptionChanged_ || estimateDateChanged_ || notesChanged_ || timePeriodChanged_ || ewpAverageChanged_ ||
           ewpOrlinPexaChanged_ || ewpLVLChanged_;
}

void clsAccrual::setConnectString(const std::string& connectString) {
    exec_->setConnectString(connectString);
    LoadFieldSizes();
}

// Only the field descriptions are wanted; a limit that cannot be read keeps its value.
void clsAccrual::LoadFieldSizes() {
    try {
        auto rs = exec_->ExecSimpleSQL("SELECT * FROM AccrualHeaders WHERE ID = 0", false);
        // A size outside 16 bits raises here and stops the remaining assignments, and the outer
        // catch swallows the error. Example: Description 50, Notes 70000 sets maxDescLength_ to
        // 50, while the Notes and TimePeriod limits keep their values.
        auto fits = [](int32_t size) {
            if (size < INT16_MIN || size > INT16_MAX) basic::Raise(basic::err::Overflow, "Ledgra", "Overflow");
            return static_cast<int16_t>(size);
        };
        try {
            maxDescLength_ = fits(rs->Fields(Variant("Description")).DefinedSize());
            maxNotesLength_ = fits(rs->Fields(Variant("Notes")).DefinedSize());
            maxTimePeriodLength_ = fits(rs->Fields(Variant("TimePeriod")).DefinedSize());
        } catch (...) {
            clsdb_detail::closeQuietly(rs);
            throw;
        }
        clsdb_detail::closeQuietly(rs);
    } catch (...) {
    }
}

void clsAccrual::setID(int32_t id) {
    // PopulatePlan clears id_ and restores it only when the row exists, so an ID with no row
    // leaves id_ at 0.
    id_ = id;
    PopulatePlan(id);
}

void clsAccrual::setTimePeriod(const std::string& period) {
    flagChange(timePeriodChanged_, Variant(timePeriod_), Variant(period), compareText);
    timePeriod_ = period;
}

std::string clsAccrual::DateOfEstimate() const {
    if (estimateDate_.isNull() || estimateDate_.isEmpty()) return "";
    return basic::Format(Variant(basic::CDate(estimateDate_)), "Short Date");
}

void clsAccrual::setDateOfEstimate(const std::string& date) {
    // The flag compares the raw input. Text that is no date typed over an empty date still sets
    // the flag, though the held value stays Null.
    flagChange(estimateDateChanged_, estimateDate_, Variant(date), compareText);
    estimateDate_ = basic::IsDate(Variant(date)) ? Variant(date) : Variant::Null();
}

basic::Date clsAccrual::linesDate(bool latest) {
    // Takes the newest modification date (latest) or the oldest creation date over both line
    // tables of this plan. When util_ gives Empty or Null, the current time stands in.
    const std::string condition = "HeaderID = " + std::to_string(id_);
    auto ask = [&](const std::string& table) {
        return latest ? gDB().GetLastModified(table, condition) : gDB().GetDateCreated(table, condition);
    };
    Variant allocations = ask("AccrualAllocations"), details = ask("AccrualDetails");
    Variant picked = latest ? util_.MaxDate(allocations, details) : util_.MinDate(allocations, details);
    return picked.isEmpty() || picked.isNull() ? basic::Date::now() : basic::CDate(picked);
}

void clsAccrual::setDescription(const Variant& value) {
    flagChange(descriptionChanged_, description_, value, compareText);
    description_ = blankAsNull(value);
}

void clsAccrual::setNotes(const Variant& value) {
    flagChange(notesChanged_, notes_, value, compareText);
    notes_ = blankAsNull(value);
}

// Input that is no number is held as 0, but the flag compares its text, so it can go on even when
// 0 is stored again.
void clsAccrual::setEWP_Average(const Variant& value) {
    flagChange(ewpAverageChanged_, Variant(ewpAverage_), value, compareText);
    ewpAverage_ = currencyOrZero(value);
}

void clsAccrual::setEWP_Orlin_Pexa(const Variant& value) {
    flagChange(ewpOrlinPexaChanged_, Variant(ewpOrlinPexa_), value, compareText);
    ewpOrlinPexa_ = currencyOrZero(value);
}

void clsAccrual::setEWP_LVL(const Variant& value) {
    flagChange(ewpLVLChanged_, Variant(ewpLVL_), value, compareText);
    ewpLVL_ = currencyOrZero(value);
}

void clsAccrual::setRegionTypeCode(const std::string& code) {
    // An empty code is ignored, and Clear does not reset this value either.
    if (!code.empty()) regionTypeCode_ = code;
}

std::shared_ptr<ado::Recordset> clsAccrual::AccrualList(int32_t regionID, const std::string& regionTypeCode) {
    // The '?' placeholders fill the quoted literal and the RegionID value. ORDER BY 2 DESC sorts
    // by ID, highest first.
    return exec_->ExecSimpleSQL(
        FillPlaceholders("SELECT TimePeriod + ' ' + Description AS Name, ID FROM AccrualHeaders WHERE RegionID = ? AND "
                         "RegionTypeCode = '?' ORDER BY 2 DESC",
                         {std::to_string(regionID), regionTypeCode}),
        false);
}

std::shared_ptr<ado::Recordset> clsAccrual::GroupList(const std::string& regionTypeCode) {
    return exec_->ExecSimpleSQL(
        FillPlaceholders("SELECT ID, [Name] FROM AccrualGroupings WHERE RegionTypeCode = '?' ORDER BY SortOrder",
                         {regionTypeCode}),
        false);
}

std::shared_ptr<ado::Recordset> clsAccrual::Details(int32_t headerID) {
    // Read-write recordset, so edits in a bound grid write AccrualDetails rows directly.
    return exec_->RunSQLReturnRS_RW(
        "SELECT ad.ID, ad.HeaderID, ad.GroupingID, ad.RebateProgramID, ad.RebateBaseTypeID, ad.TransactionAmount, "
        "ad.TransactionFactor, ad.Notes, ad.DateCreated, ad.LastModified FROM AccrualDetails AS ad WHERE HeaderID = " +
        std::to_string(headerOrSelf(headerID)));
}

std::shared_ptr<ado::Recordset> clsAccrual::Allocations(int32_t headerID) {
    return exec_->RunSQLReturnRS_RW(
        "SELECT aa.ID, aa.HeaderID, aa.MillID, aa.PayPercent, aa.AccrualPercent, aa.Notes, aa.DateCreated, "
        "aa.LastModified FROM AccrualAllocations AS aa WHERE HeaderID = " +
        std::to_string(headerOrSelf(headerID)));
}

// headerID -1 means this plan: an unsaved plan (id_ 0) is first inserted whole through AddRow and
// takes the new ID. -1 from AddRow, or a headerID of 0, adds nothing.
void clsAccrual::addLine(int32_t headerID, const std::string& insertColumns, const std::string& otherValues) {
    if (headerID == -1) {
        if (id_ == 0) id_ = AddRow();
        headerID = id_;
        if (headerID == -1) return;
    }
    if (headerID == 0) return;
    // The line goes in only while its plan is stored, in one statement: a plan another user
    // deleted gets no line that no plan would ever show.
    const std::string header = std::to_string(headerID);
    // Example: NewDetailLine(-1) on plan 42 sends "INSERT INTO AccrualDetails (...) SELECT 42, 0,
    // 0, 0, 1 WHERE EXISTS (SELECT 1 FROM AccrualHeaders WHERE ID = 42)". If 0 rows are affected
    // the header is gone, and the error names this plan when 42 is id_.
    if (exec_->ExecSQL(insertColumns + " SELECT " + header + otherValues +
                       " WHERE EXISTS (SELECT 1 FROM AccrualHeaders WHERE ID = " + header + ")") == 0) {
        throw DeletedByOtherError(headerID == id_ ? DescribedAs() : "Accrual plan " + header);
    }
}

void clsAccrual::NewDetailLine(int32_t headerID) {
    addLine(headerID, "INSERT INTO AccrualDetails (HeaderID, TransactionAmount, TransactionFactor, TransactionType, GroupingID)",
            ", 0, 0, 0, 1");
}

void clsAccrual::NewAllocationLine(int32_t headerID) {
    addLine(headerID, "INSERT INTO AccrualAllocations (HeaderID, MillID, PayPercent, AccrualPercent)", ", 0, 0, 0");
}

// Resets to a blank new plan: ID 0, estimate date today, period the current year, EWP amounts 0
// and all flags off. regionID_, regionTypeCode_, loadedName_ and check_ are kept; check_ compares
// only for the ID it remembers.
void clsAccrual::Clear() {
    try {
        id_ = 0;
        description_ = Variant::Null();
        estimateDate_ = Variant(basic::Date::today());
        notes_ = Variant::Null();
        timePeriod_ = std::to_string(basic::Date::today().year());
        ewpAverage_ = ewpOrlinPexa_ = ewpLVL_ = basic::Currency();
        descriptionChanged_ = estimateDateChanged_ = notesChanged_ = timePeriodChanged_ = false;
        ewpAverageChanged_ = ewpOrlinPexaChanged_ = ewpLVLChanged_ = false;
    } catch (const basic::Error& e) {
        // Keeps the number and source and only prefixes "[<type>.Clear]" to the description.
        throw basic::Error(e.number(), e.source(), "[" + typeName() + ".Clear]" + e.description());
    }
}

// Inserts every column whatever the flags say, and stamps DateCreated and LastModified with today.
// It leaves check_ alone, so a new plan is written with no reads.
int32_t clsAccrual::AddRow() {
    try {
        std::string columns = "INSERT INTO AccrualHeaders (Description, EstimateDate, RegionID, Notes, TimePeriod, "
                              "DateCreated, LastModified, RegionTypeCode";
        const std::string today = util_.SQLFormatDate(Variant(basic::Date::today()), false);
        std::string values = util_.SQLFormatChar(description_, true) + "," + util_.SQLFormatDate(estimateDate_, true) +
                             "," + util_.SQLFormatNumber(Variant(regionID_), false) + "," +
                             util_.SQLFormatChar(notes_, true) + "," + util_.SQLFormatChar(Variant(timePeriod_), true) +
                             "," + today + "," + today + "," + util_.SQLFormatChar(Variant(regionTypeCode_), false);
        if (isBuilder()) {
            columns += ", EWP_Average, EWP_Orlin_Pexa, EWP_LVL";
            values += "," + util_.SQLFormatNumber(Variant(ewpAverage_), false) + "," +
                      util_.SQLFormatNumber(Variant(ewpOrlinPexa_), false) + "," +
                      util_.SQLFormatNumber(Variant(ewpLVL_), false);
        }
        return exec_->RunInsertSQLReturnID(columns + ") VALUES(" + values + ")");
    } catch (...) { basic::Reraise("[" + typeName() + ".AddRow]"); }
}

std::string clsAccrual::headerRowSQL() const { return "SELECT * FROM AccrualHeaders WHERE ID = " + std::to_string(id_); }

// Covers every column UpdateRow may write, not only flagged ones, so another user's change to
// Notes refuses a save that changed only Description. LastModified, RegionID and RegionTypeCode
// are outside the image. builder is fixed when the image is made.
StoredRowCheck::Image clsAccrual::headerImage() const {
    const bool builder = isBuilder();
    return [builder](ado::Recordset& rs) {
        std::string image = StoredRowCheck::ColumnsImage(rs, {"Description", "EstimateDate", "Notes", "TimePeriod"});
        if (builder) image += StoredRowCheck::ColumnsImage(rs, {"EWP_Average", "EWP_Orlin_Pexa", "EWP_LVL"});
        return image;
    };
}

void clsAccrual::AcceptStoredRow() {
    try {
        if (id_ > 0) check_.AcceptStored(*exec_, id_, headerRowSQL(), headerImage());
    } catch (...) { basic::Reraise("[" + typeName() + ".AcceptStoredRow]"); }
}

void clsAccrual::UpdateRow() {
    try {
        // A plan with no ID is inserted whole and takes the new ID, without going through check_.
        if (id_ == 0) {
            id_ = AddRow();
            return;
        }
        std::string list;
        if (descriptionChanged_) AppendSetField(list, "Description", util_.SQLFormatChar(description_, true));
        if (estimateDateChanged_) AppendSetField(list, "EstimateDate", util_.SQLFormatDate(estimateDate_, true));
        if (notesChanged_) AppendSetField(list, "Notes", util_.SQLFormatChar(notes_, true));
        if (timePeriodChanged_) AppendSetField(list, "TimePeriod", util_.SQLFormatChar(Variant(timePeriod_), true));
        if (isBuilder()) {
            if (ewpAverageChanged_) AppendSetField(list, "EWP_Average", util_.SQLFormatNumber(Variant(ewpAverage_), false));
            if (ewpOrlinPexaChanged_)
                AppendSetField(list, "EWP_Orlin_Pexa", util_.SQLFormatNumber(Variant(ewpOrlinPexa_), false));
            if (ewpLVLChanged_) AppendSetField(list, "EWP_LVL", util_.SQLFormatNumber(Variant(ewpLVL_), false));
        }
        // With nothing flagged there is no UPDATE, no read of the row and no new LastModified.
        if (list.empty()) return;
        AppendSetField(list, "LastModified", util_.SQLFormatDate(Variant(basic::Date::today()), false));
        // DescribedAs is evaluated now, so a refusal names the plan as loaded. The lambda runs
        // inside Save only while the row still matches. Example: only Description changed gives
        // "UPDATE AccrualHeaders SET Description = ...,LastModified = ... WHERE ID = ...".
        check_.Save(*exec_, id_, headerRowSQL(), headerImage(), DescribedAs(), [&] {
            exec_->ExecSQL("UPDATE AccrualHeaders SET " + list + " WHERE ID = " +
                           util_.SQLFormatChar(Variant(std::to_string(id_)), false));
        });
    } catch (...) { basic::Reraise("[" + typeName() + ".UpdateRow]"); }
}

// Any error from the stored procedure is swallowed and shows only as false.
bool clsAccrual::DeleteRow() {
    try {
        exec_->ExecSQL("exec AccrualHeaderDeleteRow " + std::to_string(id_));
        return true;
    } catch (...) {
        return false;
    }
}

// Errors are swallowed, and a line ID with no row deletes nothing without notice.
void clsAccrual::DeleteDetailRow(int32_t lineID) {
    try {
        exec_->ExecSQL("DELETE FROM AccrualDetails WHERE ID = " + std::to_string(lineID));
    } catch (...) {
    }
}

void clsAccrual::DeleteAllocationRow(int32_t lineID) {
    try {
        exec_->ExecSQL("DELETE FROM AccrualAllocations WHERE ID = " + std::to_string(lineID));
    } catch (...) {
    }
}

void clsAccrual::PopulatePlan(int32_t headerID) {
    try {
        // Because of Clear, a missing row leaves a blank plan with ID 0 and returns before check_
        // or the payout update is touched.
        Clear();
        auto rs = exec_->ExecSimpleSQL("SELECT * FROM AccrualHeaders WHERE ID = " + std::to_string(headerID), false);
        if (!clsdb_detail::hasRow(*rs)) {
            clsdb_detail::closeQuietly(rs);
            return;
        }
        try {
            auto field = [&](const char* name) { return rs->Fields(Variant(name)).Value(); };
            id_ = headerID;
            // Text columns pass through textOf and blankAsNull, so Null and "" both load as Null,
            // and the estimate date is held as its text.
            description_ = blankAsNull(Variant(textOf(field("Description"))));
            estimateDate_ = blankAsNull(Variant(textOf(field("EstimateDate"))));
            regionID_ = FrameWork::ConvertType(field("RegionID"), basic::vbLong).toLong();
            notes_ = blankAsNull(Variant(textOf(field("Notes"))));
            timePeriod_ = textOf(field("TimePeriod"));
            regionTypeCode_ = textOf(field("RegionTypeCode"));
            if (isBuilder()) {
                ewpAverage_ = FrameWork::ConvertType(field("EWP_Average"), basic::vbCurrency).toCurrency();
                ewpOrlinPexa_ = FrameWork::ConvertType(field("EWP_Orlin_Pexa"), basic::vbCurrency).toCurrency();
                ewpLVL_ = FrameWork::ConvertType(field("EWP_LVL"), basic::vbCurrency).toCurrency();
            }
            // The image of the row just read, with the same builder choice as the columns above,
            // so the next save compares against this load.
            check_.Remember(headerID, headerImage()(*rs));
            // The name the plan list shows, as read, for the message of a refused save.
            loadedName_ = basic::Trim(timePeriod_ + " " + compareText(description_));
        } catch (...) {
            clsdb_detail::closeQuietly(rs);
            throw;
        }
        // The plan's year; a period that is no year gives this year's bounds.
        Variant firstDay("1/1/" + timePeriod_);
        int year = basic::IsDate(firstDay) ? basic::CDate(firstDay).year() : basic::Date::today().year();
        const std::string start = basic::Format(Variant(basic::Date::fromParts(year, 1, 1)), "mm/dd/yyyy");
        const std::string end = basic::Format(Variant(basic::Date::fromParts(year, 12, 31)), "mm/dd/yyyy");
        // The recordset stays open until after this procedure has run.
        if (updatesPayPercents_)
            exec_->RunSP("AccrualMillPayoutPercentUpdate",
                         {exec_->BuildParamArrayElement("@RegionTypeCode", ado::adVarChar, 1, Variant(regionTypeCode_), ado::adParamInput),
                          exec_->BuildParamArrayElement("@RegionID", ado::adInteger, 4, Variant(regionID_), ado::adParamInput),
                          exec_->BuildParamArrayElement("@StartDate", ado::adVarChar, static_cast<int16_t>(start.size()),
                                                        Variant(start), ado::adParamInput),
                          exec_->BuildParamArrayElement("@EndDate", ado::adVarChar, static_cast<int16_t>(end.size()),
                                                        Variant(end), ado::adParamInput)});
        clsdb_detail::closeQuietly(rs);
    } catch (...) { basic::Reraise("[" + typeName() + ".PopulatePlan]"); }
}

std::shared_ptr<clsAccrual> clsAccrual::Clone(const std::string& newTimePeriod) {
    // A result that is no number, or 0, gives nullptr. Otherwise the copy gets this record's
    // connection string before setID, so its column limits and its row come from the same
    // database.
    const auto& shared = gDB().DBExec();
    Variant result = shared->RunSPReturnInteger(
        "CloneAccrual", {shared->BuildParamArrayElement("@AccrualID", ado::adInteger, 4, Variant(id_), ado::adParamInput),
                         shared->BuildParamArrayElement("@TimePeriod", ado::adVarChar, 4, Variant(newTimePeriod), ado::adParamInput),
                         shared->BuildParamArrayElement("@retval", ado::adInteger, 4, Variant(int32_t{0}), ado::adParamOutput)});
    int32_t newID = basic::IsNumeric(result) ? basic::CLng(result) : 0;
    if (newID == 0) return nullptr;
    auto copy = std::make_shared<clsAccrual>();
    copy->setConnectString(exec_->ConnectString());
    copy->setID(newID);
    return copy;
}

int32_t clsAccrual::CloneAll(const std::string& regionTypeCode, const std::string& oldTimePeriod,
                             const std::string& newTimePeriod) {
    const auto& shared = gDB().DBExec();
    Variant result = shared->RunSPReturnInteger(
        "CloneAllAccruals",
        {shared->BuildParamArrayElement("@RegionTypeCode", ado::adVarChar, 1, Variant(regionTypeCode), ado::adParamInput),
         shared->BuildParamArrayElement("@OldTimePeriod", ado::adVarChar, 4, Variant(oldTimePeriod), ado::adParamInput),
         shared->BuildParamArrayElement("@TimePeriod", ado::adVarChar, 4, Variant(newTimePeriod), ado::adParamInput),
         shared->BuildParamArrayElement("@retval", ado::adInteger, 4, Variant(int32_t{0}), ado::adParamOutput)});
    return basic::CLng(result);
}
