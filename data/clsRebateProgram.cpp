#include "data/clsRebateProgram.h"

#include "data/FirstRow.h"
#include "data/SQLText.h"
#include "data/UnitOfWork.h"
#include "data/clsBuilderRebateBaseAmt.h"
#include "data/clsDB.h"
#include "data/clsRetailerOtherRebateInfo.h"
#include "platform/forms/Dialogs.h"

using basic::Variant;

namespace {
bool isBlank(const Variant& value) { return value.isEmpty() || (value.isString() && value.toString().empty()); }
// A code that holds an empty text (Null does not count).
bool holdsEmptyText(const Variant& value) { return value.isString() && value.toString().empty(); }
std::string textOf(const Variant& value) { return FrameWork::ConvertType(value, basic::vbString).toString(); }
}  // namespace

clsRebateProgram::clsRebateProgram() {
    const int year = basic::Date::today().year();
    effectiveDate_ = Variant(basic::Date::fromParts(year, 1, 1));
    terminateDate_ = Variant(basic::Date::fromParts(year, 12, 31));
    renewalDate_ = terminateDate_;
    expirationDate_ = terminateDate_;
}

Variant clsRebateProgram::emptyAsNull(const Variant& value) { return isBlank(value) ? Variant::Null() : value; }
Variant clsRebateProgram::emptyAsText(const Variant& value) { return isBlank(value) ? Variant("") : value; }

void clsRebateProgram::setBaseTypeID(const Variant& value) { baseTypeID_ = basic::IsNumeric(value) ? basic::CLng(value) : 0; }

void clsRebateProgram::setRegionTypeCode(const std::string& code) {
    if (!code.empty()) regionTypeCode_ = code;
}

std::shared_ptr<clsRebateProgram> clsRebateProgram::Clone(const std::string& timePeriod) {
    const auto& shared = gDB().DBExec();
    Variant result = shared->RunSPReturnInteger(
        "CloneRebateProgram",
        {shared->BuildParamArrayElement("@ProgramID", ado::adInteger, 4, Variant(programID_), ado::adParamInput),
         shared->BuildParamArrayElement("@TimePeriod", ado::adVarChar, kTimePeriodSize, Variant(timePeriod), ado::adParamInput),
         shared->BuildParamArrayElement("@retval", ado::adInteger, 4, Variant(), ado::adParamOutput)});
    const int32_t copy = basic::IsNumeric(result) ? basic::CLng(result) : 0;
    if (copy == 0) return nullptr;
    auto program = std::make_shared<clsRebateProgram>();
    program->setProgramID(copy);
    return program;
}

int32_t clsRebateProgram::CloneAll(const std::string& regionTypeCode, const std::string& timePeriod,
                                   const std::string& newTimePeriod) {
    const auto& shared = gDB().DBExec();
    return basic::CLng(shared->RunSPReturnInteger(
        "CloneAllRebatePrograms",
        {shared->BuildParamArrayElement("@RegionTypeCode", ado::adVarChar, 1, Variant(regionTypeCode), ado::adParamInput),
         shared->BuildParamArrayElement("@OldTimePeriod", ado::adVarChar, kTimePeriodSize, Variant(timePeriod), ado::adParamInput),
         shared->BuildParamArrayElement("@TimePeriod", ado::adVarChar, kTimePeriodSize, Variant(newTimePeriod), ado::adParamInput),
         shared->BuildParamArrayElement("@retval", ado::adInteger, 4, Variant(int32_t{0}), ado::adParamOutput)}));
}

void clsRebateProgram::LoadCombo(basic::CodeList& list, const std::string& option) {
    list.Clear();
    const char letter = option.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(option[0])));
    if (letter == 'R' || letter == 'P') {
        list.AddItem(Variant("S"), "Individual");
    } else if (letter == 'C') {
        list.AddItem(Variant("R"), "Retro");
        list.AddItem(Variant("N"), "Non-retro");
        list.AddItem(Variant("S"), "Simple");
    }
}

void clsRebateProgram::Clear() {
    tierID_ = programID_ = baseTypeID_ = 0;
    factor_ = ceiling_ = 0;
    calcType_.clear();
    calcCode_ = rollupMethod_ = payoutMethod_ = payoutType_ = Variant::Null();
    effectiveDate_ = terminateDate_ = Variant::Null();
    errorCategory_ = errorMessage_ = Variant::Null();
    renewalDate_ = expirationDate_ = Variant::Null();
    priceProtection_ = autoRenewal_ = false;
}

int32_t clsRebateProgram::AddRow() {
    const int32_t before = programID_;
    try {
        baseTypeID_ = 1;
        UnitOfWork uow;
        programID_ = exec_->RunInsertSQLReturnID(
            "exec RebateProgramAddRow " + util_.SQLFormatChar(Variant(name_), false) + "," +
            util_.SQLFormatDate(effectiveDate_, false) + "," + util_.SQLFormatDate(terminateDate_, false) + "," +
            util_.SQLFormatChar(calcCode_, true) + "," + util_.SQLFormatChar(rollupMethod_, true) + "," +
            util_.SQLFormatChar(payoutMethod_, true) + "," + util_.SQLFormatChar(payoutType_, false) + "," +
            util_.SQLFormatChar(Variant(regionTypeCode_), false));
        AssignToDefaultRegion();
        uow.Commit();
        return programID_;
    } catch (...) {
        programID_ = before;   // the unit took the program row back
        basic::Reraise("[RebateProgram.AddRow]");
    }
}

// Renewal and expiration go with the new row; price protection and auto-renewal take the
// assignment row's own defaults.
void clsRebateProgram::AssignToDefaultRegion() {
    if (regionTypeCode_ == "B") {
        auto assignment = gDB().CreateBuilderRebateBaseAmt();
        assignment->setBuilderRegionID(defaultRegionID_);
        assignment->setBuilderRebateBaseTypeID(99);
        assignment->setRebateProgramID(programID_);
        assignment->setRenewalDate(renewalDate_);
        assignment->setExpirationDate(expirationDate_);
        assignment->AddRow();
    } else if (regionTypeCode_ == "R") {
        auto assignment = gDB().CreateRetailerOtherRebateInfo();
        assignment->setRetailerRegionID(Variant(defaultRegionID_));
        assignment->setRetailRebateTypeID(Variant(int32_t{99}));
        assignment->setRebateProgramID(programID_);
        assignment->setRenewalDate(renewalDate_);
        assignment->setExpirationDate(expirationDate_);
        assignment->AddRow();
    }
}

int32_t clsRebateProgram::AddTierRow() {
    try {
        tierID_ = exec_->RunInsertSQLReturnID("exec RebateTierAddRow " + util_.SQLFormatNumber(Variant(programID_), false) +
                                              "," + util_.SQLFormatNumber(Variant(factor_), false) + "," +
                                              util_.SQLFormatNumber(Variant(ceiling_), false) + "," +
                                              util_.SQLFormatChar(Variant(calcType_), true));
        return tierID_;
    } catch (...) { basic::Reraise("[RebateProgram.AddTierRow]"); }
}

void clsRebateProgram::UpdateRow() {
    try {
        if (programID_ == 0) {
            AddRow();
            return;
        }
        // Asked before the unit opens: the user is never asked while the database is held.
        const basic::Date effective = basic::CDate(effectiveDate_), terminate = basic::CDate(terminateDate_);
        if (terminate == effective || holdsEmptyText(calcCode_) || holdsEmptyText(rollupMethod_) ||
            holdsEmptyText(payoutMethod_) || holdsEmptyText(payoutType_))
            forms::MsgBox("Cannot delete Rebate Program header information.  Existing values will not be overwritten with "
                          "blank values.",
                          forms::vbOKOnly);
        // The header and the region's settings are written in one unit of work, and only while
        // another user has changed neither since this record read them. What the check
        // remembers of another region's settings tells nothing of this one's.
        if (regionID_ != checkedRegionID_) check_.Forget();
        UnitOfWork uow;
        check_.Save(*exec_, programID_, StoredRowSQL(programID_, regionID_), storedImage,
                    "Rebate program \"" + loadedName_ + "\"", [&] { writeHeaderAndSettings(effective, terminate); });
        uow.Commit();
        checkedRegionID_ = regionID_;
    } catch (...) { basic::Reraise("[RebateProgram.UpdateRow]"); }
}

void clsRebateProgram::writeHeaderAndSettings(const basic::Date& effective, const basic::Date& terminate) {
    exec_->ExecSQL("exec RebateProgramUpdateRow " + util_.SQLFormatNumber(Variant(programID_), false) + "," +
                   util_.SQLFormatChar(Variant(name_), false) + "," + util_.SQLFormatDate(Variant(effective), false) +
                   "," + util_.SQLFormatDate(Variant(terminate), false) + "," + util_.SQLFormatChar(calcCode_, true) +
                   "," + util_.SQLFormatChar(rollupMethod_, true) + "," + util_.SQLFormatChar(payoutMethod_, true) +
                   "," + util_.SQLFormatChar(payoutType_, true));
    const char* settings = regionTypeCode_ == "B"
                               ? "UPDATE BuilderRebateBaseAmt SET RenewalDate = ?, ExpirationDate = ?, PriceProtection = ?, "
                                 "AutoRenewal = ? WHERE RebateProgramID = ? AND BuilderRegionID = ?"
                           : regionTypeCode_ == "R"
                               ? "UPDATE RetailerRegionOtherRebateInfo SET RenewalDate = ?, ExpirationDate = ?, "
                                 "PriceProtection = ?, AutoRenewal = ? WHERE RebateProgramID = ? AND RetailerRegionID = ?"
                               : nullptr;
    if (settings)
        exec_->ExecSQL(FillPlaceholders(
            settings, {util_.SQLFormatDate(Variant(basic::CDate(renewalDate_)), false),
                       util_.SQLFormatDate(Variant(basic::CDate(expirationDate_)), false),
                       util_.SQLFormatBoolean(Variant(priceProtection_), false),
                       util_.SQLFormatBoolean(Variant(autoRenewal_), false),
                       util_.SQLFormatNumber(Variant(programID_), false), util_.SQLFormatNumber(Variant(regionID_), false)}));
}

std::string clsRebateProgram::StoredRowSQL(int32_t programID, int32_t regionID) {
    // The four settings come from the region's own assignment row, of the retailer or of the
    // builder as the program's kind says; RebatePrograms has no columns of those names.
    const std::string sql =
        "SELECT rp.*, "
        "CASE rp.RegionTypeCode WHEN 'R' THEN ori.RenewalDate ELSE ba.RenewalDate END AS RenewalDate, "
        "CASE rp.RegionTypeCode WHEN 'R' THEN ori.ExpirationDate ELSE ba.ExpirationDate END AS ExpirationDate, "
        "CASE rp.RegionTypeCode WHEN 'R' THEN ori.PriceProtection ELSE ba.PriceProtection END AS PriceProtection, "
        "CASE rp.RegionTypeCode WHEN 'R' THEN ori.AutoRenewal ELSE ba.AutoRenewal END AS AutoRenewal "
        "FROM RebatePrograms AS rp "
        "LEFT JOIN RetailerRegionOtherRebateInfo AS ori "
        "ON ori.RebateProgramID = rp.RebateProgramID AND ori.RetailerRegionID = ?1 "
        "AND rp.RegionTypeCode = 'R' "
        "LEFT JOIN BuilderRebateBaseAmt AS ba "
        "ON ba.RebateProgramID = rp.RebateProgramID AND ba.BuilderRegionID = ?1 "
        "AND rp.RegionTypeCode = 'B' "
        "Where rp.RebateProgramID = ?2";
    return basic::Replace(basic::Replace(sql, "?1", std::to_string(regionID)), "?2", std::to_string(programID));
}

std::string clsRebateProgram::storedImage(ado::Recordset& rs) {
    return StoredRowCheck::ColumnsImage(
        rs, {"RebateProgramName", "RebateProgramEffDate", "RebateProgramTermDate", "RebateProgramTieredCalcCode",
             "RebateRollupMethod", "RebatePayoutMethod", "RebatePayoutType", "RenewalDate", "ExpirationDate",
             "PriceProtection", "AutoRenewal"});
}

void clsRebateProgram::RememberStoredRow(ado::Recordset& rs, int32_t regionID) {
    try {
        check_.Remember(programID_, storedImage(rs));
        // The name the user knows the program by, for the message of a refused save.
        loadedName_ = textOf(rs.Fields(Variant("RebateProgramName")).Value());
        checkedRegionID_ = regionID;
    } catch (...) { basic::Reraise("[RebateProgram.RememberStoredRow]"); }
}

void clsRebateProgram::AcceptStoredRow() {
    try {
        if (programID_ == 0) return;
        check_.AcceptStored(*exec_, programID_, StoredRowSQL(programID_, regionID_), storedImage);
        checkedRegionID_ = regionID_;
    } catch (...) { basic::Reraise("[RebateProgram.AcceptStoredRow]"); }
}

bool clsRebateProgram::DeleteRow() {
    try {
        exec_->ExecSQL("exec RebateProgramDeleteRow " + std::to_string(programID_));
        return true;
    } catch (...) {
        return false;
    }
}

bool clsRebateProgram::DeleteTierRow() {
    try {
        exec_->ExecSQL("exec RebateProgramTierDeleteRow " + std::to_string(tierID_));
        return true;
    } catch (...) {
        return false;
    }
}

void clsRebateProgram::PopulateFromRow(ado::Fields fields, const std::string&) {
    try {
        auto field = [&](const char* name) { return fields.Item(Variant(name)).Value(); };
        effectiveDate_ = Variant(textOf(field("RebateProgramEffDate")));
        terminateDate_ = Variant(textOf(field("RebateProgramTermDate")));
        programID_ = FrameWork::ConvertType(field("RebateProgramID"), basic::vbLong).toLong();
        calcCode_ = Variant(textOf(field("RebateProgramTieredCalcCode")));
        payoutMethod_ = Variant(textOf(field("RebatePayoutMethod")));
        rollupMethod_ = Variant(textOf(field("RebateRollupMethod")));
        payoutType_ = Variant(textOf(field("RebatePayoutType")));
        regionTypeCode_ = textOf(field("RegionTypeCode"));
        renewalDate_ = Variant(textOf(field("RenewalDate")));
        expirationDate_ = Variant(textOf(field("ExpirationDate")));
        priceProtection_ = FrameWork::ConvertType(field("PriceProtection"), basic::vbBoolean).toBoolean();
        autoRenewal_ = FrameWork::ConvertType(field("AutoRenewal"), basic::vbBoolean).toBoolean();
        if (textOf(renewalDate_).empty()) renewalDate_ = terminateDate_;
        if (textOf(expirationDate_).empty()) expirationDate_ = terminateDate_;
    } catch (...) { basic::Reraise("[RebateProgram.PopulateFromRow]"); }
}

std::string clsRebateProgram::FindRSManagerMatch(const Variant& value) {
    try {
        if (value.isNull()) return "";
        auto rs = exec_->ExecSimpleSQL("SELECT ftm.RSM_ID, rsm.ManagerName FROM FieldTechnicalManagers AS ftm LEFT JOIN "
                                       "FieldTechnicalManagers AS rsm ON ftm.RSM_ID = rsm.ManagerID WHERE "
                                       "ftm.ManagerTypeCode = 'F' AND ftm.ManagerID = " + std::to_string(baseTypeID_),
                                       false);
        std::string name;
        if (clsdb_detail::hasRow(*rs)) {
            rsmID_ = rs->Fields(Variant("RSM_ID")).Value();
            name = textOf(rs->Fields(Variant("ManagerName")).Value());
        }
        clsdb_detail::closeQuietly(rs);
        return name;
    } catch (...) { basic::Reraise("[clsRebateProgram_FindRSManagerMatch]"); }
}
