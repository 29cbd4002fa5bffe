#pragma once
// One accrual plan: the estimated rebate cost of one customer region (retailer "R" or builder
// "B") in one time period. Holds the header (AccrualHeaders) and remembers which of its fields
// were changed, so a save writes only those; hands out updatable recordsets of the plan's lines
// (AccrualDetails) and mill allocation lines (AccrualAllocations); lists, copies and deletes
// plans. Loading a plan also sets the pay percentages of its customer's mill lines for the
// plan's year from what the mills were paid.
//
// Calling order: set ConnectString, RegionTypeCode and RegionID; then set ID to load a stored
// plan, or Clear for a new one; set the edited fields; UpdateRow.
#include <cstdint>
#include <memory>
#include <string>

#include "common/clsDateUtil.h"
#include "common/clsUtil.h"
#include "data/SQLExec.h"
#include "data/StoredRowCheck.h"

class clsAccrual : public basic::Object {
public:
    clsAccrual();
    std::string typeName() const override { return "clsAccrual"; }

    // Copies this plan into the new period through the program gateway; the copy, loaded, or
    // nullptr when nothing was copied.
    std::shared_ptr<clsAccrual> Clone(const std::string& newTimePeriod);
    // Copies every plan of the region kind from the old period into the new one (plans whose
    // region already has one there, and inactive regions, are left out); the number copied.
    int32_t CloneAll(const std::string& regionTypeCode, const std::string& oldTimePeriod, const std::string& newTimePeriod);

    // The declared sizes of the header's Description, Notes and TimePeriod; 0 when they were
    // not read.
    int16_t MaxDescLength() const { return maxDescLength_; }
    int16_t MaxNotesLength() const { return maxNotesLength_; }
    int16_t MaxTimePeriodLength() const { return maxTimePeriodLength_; }
    bool HasChanged() const;
    // The plan as its user knows it, named as it was read ("Accrual plan "2009 Current""), for
    // the message of a save refused because another user changed or deleted it.
    std::string DescribedAs() const;
    // Whether the plan's header row is stored (another user may have deleted it).
    bool IsStored() const;
    // Binds the own command layer (one test connection), then reads the two sizes.
    void setConnectString(const std::string& connectString);
    const std::string& ConnectString() const { return exec_->ConnectString(); }

    int32_t ID() const { return id_; }
    // Stores the ID and loads that plan (PopulatePlan).
    void setID(int32_t id);
    const std::string& TimePeriod() const { return timePeriod_; }
    void setTimePeriod(const std::string& period);
    // The estimate date in the short date form; empty while there is none.
    std::string DateOfEstimate() const;
    // A text that is no date leaves the plan without an estimate date.
    void setDateOfEstimate(const std::string& date);
    // The earliest creation and latest change of the plan's lines; now when it has none.
    basic::Date DateCreated() { return linesDate(false); }
    basic::Date LastModified() { return linesDate(true); }
    int32_t RegionID() const { return regionID_; }
    void setRegionID(int32_t id) { regionID_ = id; }
    // Text or Null; an empty text is held as Null.
    const basic::Variant& Description() const { return description_; }
    void setDescription(const basic::Variant& value);
    // A value that is no number is held as 0. Builder plans only are written with them.
    basic::Currency EWP_Average() const { return ewpAverage_; }
    void setEWP_Average(const basic::Variant& value);
    basic::Currency EWP_Orlin_Pexa() const { return ewpOrlinPexa_; }
    void setEWP_Orlin_Pexa(const basic::Variant& value);
    basic::Currency EWP_LVL() const { return ewpLVL_; }
    void setEWP_LVL(const basic::Variant& value);
    // Text or Null; an empty text is held as Null.
    const basic::Variant& Notes() const { return notes_; }
    void setNotes(const basic::Variant& value);
    // An empty text leaves the held code.
    void setRegionTypeCode(const std::string& code);
    const std::string& RegionTypeCode() const { return regionTypeCode_; }

    // The region's plans, newest first ("period description" as Name, ID).
    std::shared_ptr<ado::Recordset> AccrualList(int32_t regionID, const std::string& regionTypeCode);
    // The line groupings of a region kind, in their order (ID, Name).
    std::shared_ptr<ado::Recordset> GroupList(const std::string& regionTypeCode);
    // The lines and the mill allocation lines of a plan (-1: this plan), updatable.
    std::shared_ptr<ado::Recordset> Details(int32_t headerID);
    std::shared_ptr<ado::Recordset> Allocations(int32_t headerID);
    // A blank line of a plan (-1: this plan, whose header is stored first when new; 0: none).
    void NewDetailLine(int32_t headerID);
    void NewAllocationLine(int32_t headerID);

    // A new plan: no description or notes, today's estimate, this year's period, no changes.
    void Clear();
    // Inserts the header; returns the new ID (-1 when none came back) without keeping it.
    int32_t AddRow();
    // Writes the changed header fields (a new plan: inserts it and keeps its ID). A plan loaded
    // before is written only while its stored header still holds what was loaded or last
    // written here (StoredRowCheck: another user's change raises kRecordChangedByOther).
    void UpdateRow();
    // The user chose to store their own version over another user's change.
    void AcceptStoredRow();
    // Deletes the plan with its lines; false on any failure.
    bool DeleteRow();
    // Errors are ignored.
    void DeleteDetailRow(int32_t lineID);
    void DeleteAllocationRow(int32_t lineID);
    // Loads the plan (cleared with ID 0 when there is none) and updates its mill pay percentages,
    // unless told not to write (a user who may not change data only looks).
    void PopulatePlan(int32_t headerID);
    void setUpdatesPayPercents(bool updates) { updatesPayPercents_ = updates; }

private:
    // The text a flagged field is compared by: Null as "", a date in the short date form.
    static std::string compareText(const basic::Variant& value);
    static void AppendSetField(std::string& list, const std::string& column, const std::string& literal);
    void LoadFieldSizes();
    // The earliest creation (or latest change) among the plan's lines of both kinds.
    basic::Date linesDate(bool latest);
    void addLine(int32_t headerID, const std::string& insertColumns, const std::string& otherValues);
    int32_t headerOrSelf(int32_t headerID) const { return headerID == -1 ? id_ : headerID; }
    bool isBuilder() const { return regionTypeCode_ == "B"; }
    // The header's stored row, and what a save compares of it: the columns a save may write.
    std::string headerRowSQL() const;
    StoredRowCheck::Image headerImage() const;

    int32_t id_ = 0;
    bool updatesPayPercents_ = true;
    std::string regionTypeCode_;
    int32_t regionID_ = 0;
    basic::Variant description_;
    basic::Variant estimateDate_;
    basic::Variant notes_;
    std::string timePeriod_;
    basic::Currency ewpAverage_;
    basic::Currency ewpOrlinPexa_;
    basic::Currency ewpLVL_;
    bool descriptionChanged_ = false;
    bool estimateDateChanged_ = false;
    bool notesChanged_ = false;
    bool timePeriodChanged_ = false;
    bool ewpAverageChanged_ = false;
    bool ewpOrlinPexaChanged_ = false;
    bool ewpLVLChanged_ = false;
    StoredRowCheck check_;
    std::string loadedName_;   // "period description" as read
    int16_t maxDescLength_ = 0;
    int16_t maxNotesLength_ = 0;
    int16_t maxTimePeriodLength_ = 0;
    std::shared_ptr<SQLExec> exec_ = std::make_shared<SQLExec>();
    clsUtil util_;
    clsDateUtil dateUtil_;
};
