#pragma once
// One plan of the Sturdon builder program (a row of SturdonPlans) with its additional
// charges. It keeps one change flag per field, so a save updates only the changed columns;
// it loads itself by ID, lists a region's plans and totals their amounts. Made by the
// Sturdon windows' controllers (no factory), each with its own command layer.
//
// Calling order: setConnectString; setRegionTypeCode and setRegionID; then setID (loads a
// stored plan) or Clear for a new one; the edited fields; UpdateRow.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/clsUtil.h"
#include "data/SQLExec.h"
#include "data/StoredRowCheck.h"
#include "platform/basic/Currency.h"
#include "platform/basic/Variant.h"

class clsSturdonPlan : public basic::Object {
public:
    clsSturdonPlan();
    std::string typeName() const override { return "clsSturdonPlan"; }

    // The declared sizes of the two notes (0 until read; a size beyond 32767 is not taken).
    int16_t MaxExternalNoteLength() const { return maxExternalNoteLength_; }
    int16_t MaxInternalNoteLength() const { return maxInternalNoteLength_; }
    int16_t MaxNameLength() const { return maxNameLength_; }
    // The lines of the region's invoices that bill this plan.
    int32_t InvoiceCount();
    bool HasChanged() const;
    // Binds the own command layer (one test connection), then reads the note sizes.
    void setConnectString(const std::string& connectString);
    const std::string& ConnectString() const { return exec_->ConnectString(); }

    int32_t ID() const { return id_; }
    // Stores the ID and loads that plan (PopulatePlan).
    void setID(int32_t id);
    // "D" (dollars per model), "P" (percent) or "".
    const std::string& ReimbursementType() const { return reimbursementType_; }
    // A text's upper-cased first letter; an empty text takes "D" when the held factor is above 1, else "P".
    void setReimbursementType(const std::string& type);
    basic::Currency ReimbursementFactor() const { return reimbursementFactor_; }
    void setReimbursementFactor(basic::Currency v) { setMoney(15, reimbursementFactor_, v); }
    basic::Currency BaseAmount() const { return baseAmount_; }
    void setBaseAmount(basic::Currency v) { setMoney(5, baseAmount_, v); }
    basic::Currency BaseCount() const { return basic::Currency::fromInt(baseCount_); }
    // Held as the nearest whole number (a half to the even one); beyond 32 bits raises 6.
    void setBaseCount(basic::Currency v);
    basic::Currency ExpectedSavings() const { return expectedSavings_; }
    void setExpectedSavings(basic::Currency v) { setMoney(10, expectedSavings_, v); }
    int32_t ElevationCount() const { return elevationCount_; }
    void setElevationCount(int32_t v) { setCount(6, elevationCount_, v); }
    int32_t OptionCount() const { return optionCount_; }
    void setOptionCount(int32_t v) { setCount(7, optionCount_, v); }
    basic::Currency ElevationAmount() const { return elevationAmount_; }
    void setElevationAmount(basic::Currency v) { setMoney(8, elevationAmount_, v); }
    basic::Currency OptionAmount() const { return optionAmount_; }
    void setOptionAmount(basic::Currency v) { setMoney(9, optionAmount_, v); }
    // The held date as text ("" when there is none); a text that is no date is held as Null.
    std::string AgreementDate() const;
    void setAgreementDate(const std::string& date);
    bool ApplyToOtherPlans() const { return applyToOtherPlans_; }
    void setApplyToOtherPlans(bool v);
    int32_t RegionID() const { return regionID_; }
    void setRegionID(int32_t id) { regionID_ = id; }
    // Text or Null; an empty text is held as Null.
    const basic::Variant& Name() const { return name_; }
    void setName(const basic::Variant& v) { setText(3, name_, v); }
    const basic::Variant& InternalNotes() const { return internalNotes_; }
    void setInternalNotes(const basic::Variant& v) { setText(12, internalNotes_, v); }
    const basic::Variant& ExternalNotes() const { return externalNotes_; }
    void setExternalNotes(const basic::Variant& v) { setText(13, externalNotes_, v); }
    // The status letter ("" for Null); setting takes the upper-cased first letter, "A" for "".
    std::string status() const;
    void setStatus(const basic::Variant& v);
    // An empty text leaves the held code.
    void setRegionTypeCode(const std::string& code);
    const std::string& RegionTypeCode() const { return regionTypeCode_; }

    // Name, ID, SortOrder of the region's plans: the active ones (Null status too) and, unless
    // activeOnly, then the others but the deleted ones, each under "* " and its name.
    std::shared_ptr<ado::Recordset> PlanList(int32_t regionID, const std::string& regionTypeCode, bool activeOnly);
    // The plan amount of this plan (1), the region's other plans (2) or all its plans (other
    // selectors), deleted plans left out; 0 when it cannot be read.
    basic::Currency CustomerPlanTotal(int16_t selector);
    // The plan's charges, updatable (-1: this plan).
    std::shared_ptr<ado::Recordset> AdditionalCharges(int32_t planID);
    // A charge of amount 0 for the plan (-1: this plan).
    void NewAdditionalCharge(int32_t planID);

    // A new plan: no name or notes, zeros, today's agreement date, status "A", no change.
    void Clear();
    // Inserts the plan; the new ID, -1 when the command layer reports no row. Keeps nothing.
    int32_t AddRow();
    // A plan without ID is inserted and keeps its new ID (an insert without one raises
    // kRecordNoIdentity and the ID stays 0); a stored one gets its changed columns updated.
    void UpdateRow();
    // The user chose to store their own version over another user's change.
    void AcceptStoredRow();
    // Through the guarded procedure; false when it kept the plan.
    bool DeleteRow();
    // Errors are ignored.
    void DeleteAdditionalChargeRow(int32_t chargeID);
    // Loads the plan; cleared with ID 0 when there is none.
    void PopulatePlan(int32_t planID);

    // The plan amount of one set of counts and amounts (base, elevations, options).
    static basic::Currency PlanAmount(basic::Currency baseCount, basic::Currency baseAmount, int32_t elevationCount,
                                      basic::Currency elevationAmount, int32_t optionCount, basic::Currency optionAmount);

private:
    // The plan's stored row, and what a save compares of it: the columns a save may write.
    std::string storedRowSQL() const;
    static std::string storedImage(ado::Recordset& rs);
    StoredRowCheck check_;
    std::string loadedName_;
    void setMoney(int flag, basic::Currency& field, basic::Currency v);
    void setCount(int flag, int32_t& field, int32_t v);
    void setText(int flag, basic::Variant& field, const basic::Variant& v);
    void ReadNoteLengths();
    // The 17 formatted values of the insert, by column name.
    std::string formatted(const std::string& column) const;
    int32_t planOrSelf(int32_t planID) const { return planID == -1 ? id_ : planID; }

    int32_t id_ = 0;
    std::string regionTypeCode_;
    int32_t regionID_ = 0;
    basic::Variant name_;
    int32_t baseCount_ = 0;
    basic::Currency baseAmount_;
    int32_t elevationCount_ = 0;
    int32_t optionCount_ = 0;
    basic::Currency elevationAmount_, optionAmount_, expectedSavings_;
    basic::Variant agreementDate_;
    basic::Variant internalNotes_, externalNotes_;
    std::string reimbursementType_;
    basic::Currency reimbursementFactor_;
    bool applyToOtherPlans_ = false;
    basic::Variant status_;
    std::array<bool, 18> changed_{};
    int16_t maxInternalNoteLength_ = 0, maxExternalNoteLength_ = 0, maxNameLength_ = 0;
    std::shared_ptr<SQLExec> exec_ = std::make_shared<SQLExec>();
    clsUtil util_;
};
