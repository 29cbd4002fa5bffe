#pragma once
// One tiered rebate program: its header (RebatePrograms), its tiers (RebateTieredAmt) and its
// settings for one customer region, which live in the region's assignment row (a builder's
// BuilderRebateBaseAmt row of base type 99, a retailer's RetailerRegionOtherRebateInfo row of
// rebate type 99). Tiers are written and deleted one at a time and never held.
//
// The row operations run on the record's own command layer (ConnectString); Clone and
// CloneAll run on the program gateway's, so a bare record serves them. Adding a program also
// assigns it to DefaultRegionID, and saving one also writes its region settings: each runs in
// one unit of work, so a failing statement leaves neither half.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/clsUtil.h"
#include "data/SQLExec.h"
#include "data/StoredRowCheck.h"
#include "platform/basic/CodeList.h"

class clsRebateProgram : public basic::Object {
public:
    // The characters of a time period the copy procedures take (programs and accruals alike).
    static constexpr int kTimePeriodSize = 4;

    // One activity line of the builder rebate calculator, by field: 0 the line's base type, 1 its
    // base amount for the period (currency), 2 the factor of a tier that matched it (out), 3 its
    // rebate adjustment (currency, in and out), 4 the names of the programs that touched it,
    // joined by "; " (in and out).
    using RebateRow = std::array<basic::Variant, 5>;

    clsRebateProgram();
    std::string typeName() const override { return "clsRebateProgram"; }

    // A copy of the program in the new period (a bare record holding only its ID), or nullptr
    // when nothing was copied.
    std::shared_ptr<clsRebateProgram> Clone(const std::string& timePeriod);
    // Copies every program of the region kind from the old period into the new; the number copied.
    int32_t CloneAll(const std::string& regionTypeCode, const std::string& timePeriod, const std::string& newTimePeriod);
    // Empties the list, then fills it by the option's first letter: "R" or "P" the one payout
    // and rollup method, "C" the three calculation codes; any other letter leaves it empty.
    void LoadCombo(basic::CodeList& list, const std::string& option);
    // For the builder RegionID and the period's end: every builder program due then (in force,
    // and of a payout type due at that date), its tiered rebate worked out against the rows, one
    // transaction per program under the builder's payment header of that date (one is inserted
    // when there is none, or once per call when `newPayment` asks for it), and the results added
    // to the rows. PaymentID becomes the header of the last program; with no program due nothing
    // is written and it keeps its value. Errors reach the caller; what was written stays.
    void CalculateBuilderProgramRebate(const basic::Date& periodEnd, std::vector<RebateRow>& rows, bool newPayment);

    bool IsDirty() const { return isDirty_; }
    void setIsDirty(bool value) { isDirty_ = value; }
    // Passes the string to the record's own command layer (one test connection, no tag).
    void setConnectString(const std::string& connectString) { exec_->setConnectString(connectString); }

    int32_t TierID() const { return tierID_; }
    void setTierID(int32_t id) { tierID_ = id; }
    std::string EffectiveDate() const { return basic::CStr(effectiveDate_); }
    void setEffectiveDate(const std::string& date) { effectiveDate_ = basic::Variant(date); }
    std::string TerminateDate() const { return basic::CStr(terminateDate_); }
    void setTerminateDate(const std::string& date) { terminateDate_ = basic::Variant(date); }
    int32_t ProgramID() const { return programID_; }
    void setProgramID(int32_t id) { programID_ = id; }
    int32_t RegionID() const { return regionID_; }
    void setRegionID(int32_t id) { regionID_ = id; }
    void setDefaultRegionID(int32_t id) { defaultRegionID_ = id; }
    int32_t PaymentID() const { return paymentID_; }
    // The codes: an empty value is held as Null.
    const basic::Variant& CalcCode() const { return calcCode_; }
    void setCalcCode(const basic::Variant& value) { calcCode_ = emptyAsNull(value); }
    const std::string& Name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const basic::Variant& PayoutMethod() const { return payoutMethod_; }
    void setPayoutMethod(const basic::Variant& value) { payoutMethod_ = emptyAsNull(value); }
    const std::string& CalcType() const { return calcType_; }
    void setCalcType(std::string code) { calcType_ = std::move(code); }
    const basic::Variant& RollupMethod() const { return rollupMethod_; }
    void setRollupMethod(const basic::Variant& value) { rollupMethod_ = emptyAsNull(value); }
    // A value that is no number is held as 0.
    int32_t BaseTypeID() const { return baseTypeID_; }
    void setBaseTypeID(const basic::Variant& value);
    // An empty text leaves the held code.
    const std::string& RegionTypeCode() const { return regionTypeCode_; }
    void setRegionTypeCode(const std::string& code);
    const basic::Variant& PayoutType() const { return payoutType_; }
    void setPayoutType(const basic::Variant& value) { payoutType_ = emptyAsNull(value); }
    const basic::Variant& RenewalDate() const { return renewalDate_; }
    void setRenewalDate(const basic::Variant& value) { renewalDate_ = emptyAsNull(value); }
    const basic::Variant& ExpirationDate() const { return expirationDate_; }
    void setExpirationDate(const basic::Variant& value) { expirationDate_ = emptyAsNull(value); }
    bool AutoRenewal() const { return autoRenewal_; }
    void setAutoRenewal(bool value) { autoRenewal_ = value; }
    bool PriceProtection() const { return priceProtection_; }
    void setPriceProtection(bool value) { priceProtection_ = value; }
    double Factor() const { return factor_; }
    void setFactor(double value) { factor_ = value; }
    double Ceiling() const { return ceiling_; }
    void setCeiling(double value) { ceiling_ = value; }
    // Carried for callers; an empty value is held as the empty text.
    const basic::Variant& ErrorCategory() const { return errorCategory_; }
    void setErrorCategory(const basic::Variant& value) { errorCategory_ = emptyAsText(value); }
    const basic::Variant& ErrorMessage() const { return errorMessage_; }
    void setErrorMessage(const basic::Variant& value) { errorMessage_ = emptyAsText(value); }

    // Resets the program, its tier fields and region settings; the name, region kind, regions,
    // payment and dirty flag stay.
    void Clear();
    // Always inserts a new program (BaseTypeID becomes 1) and assigns it to DefaultRegionID
    // when the region kind is "B" or "R"; returns and keeps the new ID.
    int32_t AddRow();
    // Inserts a tier with Factor, Ceiling and CalcType; returns and keeps its ID as TierID.
    int32_t AddTierRow();
    // A new program: AddRow. Otherwise warns when the dates are equal or a code holds an empty
    // text (the stored values stay), then saves the header and the region's settings. A program
    // the gateway read is saved only while its stored header and the region's settings still
    // hold what was read or last saved here (StoredRowCheck: another user's change raises
    // kRecordChangedByOther).
    void UpdateRow();
    // The user chose to store their own version over another user's change.
    void AcceptStoredRow();
    // The program's header with region `regionID`'s settings, as the gateway reads a program.
    static std::string StoredRowSQL(int32_t programID, int32_t regionID);
    // Remembers the row the gateway read the program from, with region `regionID`'s settings.
    void RememberStoredRow(ado::Recordset& rs, int32_t regionID);
    // The program with its tiers, notes and assignments; false when it failed (a program that
    // accrual or payment lines name stays).
    bool DeleteRow();
    bool DeleteTierRow();
    // The header's fields and the region's settings (an empty renewal or expiration takes the
    // termination date); the connection string is not used.
    void PopulateFromRow(ado::Fields fields, const std::string& connectString);
    // The regional sales manager above the field manager BaseTypeID; "" for a Null value.
    std::string FindRSManagerMatch(const basic::Variant& value);

private:
    static basic::Variant emptyAsNull(const basic::Variant& value);
    static basic::Variant emptyAsText(const basic::Variant& value);
    void AssignToDefaultRegion();
    // Adds or updates the program's transaction under PaymentID for the period's end
    // ('dd-mmm-yyyy'); program -1 is the record's own.
    void SaveProgramTransaction(basic::Currency amount, basic::Currency baseValue, const std::string& endLiteral,
                                int32_t programID);

    static std::string storedImage(ado::Recordset& rs);
    void writeHeaderAndSettings(const basic::Date& effective, const basic::Date& terminate);

    bool isDirty_ = false;
    StoredRowCheck check_;
    int32_t checkedRegionID_ = 0;   // the region whose settings the check remembers
    std::string loadedName_;         // the program's name as read
    std::shared_ptr<SQLExec> exec_ = std::make_shared<SQLExec>();
    clsUtil util_;
    int32_t tierID_ = 0;
    basic::Variant effectiveDate_;
    basic::Variant terminateDate_;
    int32_t programID_ = 0;
    int32_t regionID_ = 0;
    int32_t defaultRegionID_ = 0;
    int32_t paymentID_ = 0;
    basic::Variant calcCode_ = basic::Variant::Null();
    std::string name_;
    basic::Variant payoutMethod_ = basic::Variant::Null();
    std::string calcType_;
    basic::Variant rollupMethod_ = basic::Variant::Null();
    int32_t baseTypeID_ = 0;
    std::string regionTypeCode_;
    basic::Variant payoutType_ = basic::Variant::Null();
    basic::Variant renewalDate_;
    basic::Variant expirationDate_;
    bool autoRenewal_ = false;
    bool priceProtection_ = false;
    double factor_ = 0;
    double ceiling_ = 0;
    basic::Variant errorCategory_;
    basic::Variant errorMessage_;
    basic::Variant rsmID_;
};
