#pragma once
// The state of one node of a relation window's tree while the window is open: which
// builder, retailer and distributor the node stands for (read from its key), whether the
// relation is stored and whether the node is ticked, and its notes, contract terms and
// allocation as loaded (slot 0) and as edited (slot 1). It reads and writes no database of
// its own: it keeps the check of the stored row it was loaded from, through which the
// controller runs its update, so the update refuses to put back a change another user stored
// since the window read the row (StoredRowCheck).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "data/StoredRowCheck.h"
#include "platform/basic/Currency.h"
#include "platform/basic/Variant.h"

class clsCustomerRelation : public basic::Object {
public:
    // SelectStatus bits.
    static constexpr int32_t Stored = 1;
    static constexpr int32_t Checked = 2;

    std::string typeName() const override { return "clsCustomerRelation"; }

    int32_t BuilderRegionID() const { return builderRegionID_; }
    void setBuilderRegionID(int32_t id) { builderRegionID_ = id; }
    int32_t RetailerRegionID() const { return retailerRegionID_; }
    void setRetailerRegionID(int32_t id) { retailerRegionID_ = id; }
    int32_t DistributorRegionID() const { return distributorRegionID_; }
    void setDistributorRegionID(int32_t id) { distributorRegionID_ = id; }

    // Keys are segments joined by ".", each a type letter and an ID ("D7.R12"). Setting the
    // key sets the three IDs from the first segment of each letter (0 when there is none);
    // a letter without a number after it raises 13.
    const std::string& NodeKey() const { return nodeKey_; }
    void setNodeKey(const std::string& key);

    // 1 or 2 adds that bit, -1 or -2 takes it away, any other value replaces the status.
    int32_t SelectStatus() const { return selectStatus_; }
    void setSelectStatus(int32_t value);

    // Slot 0 as loaded, slot 1 (the default) as edited; another slot raises 9.
    std::string Notes(int16_t slot = 1) const { return notes_[index(slot)]; }
    void setNotes(int16_t slot, const std::string& text) { notes_[index(slot)] = text; }
    void setNotes(const std::string& text) { setNotes(1, text); }
    std::string Terms(int16_t slot = 1) const { return terms_[index(slot)]; }
    void setTerms(int16_t slot, const std::string& text) { terms_[index(slot)] = text; }
    void setTerms(const std::string& text) { setTerms(1, text); }
    basic::Currency Allocation(int16_t slot = 1) const { return allocation_[index(slot)]; }
    void setAllocation(int16_t slot, basic::Currency value) { allocation_[index(slot)] = value; }
    void setAllocation(basic::Currency value) { setAllocation(1, value); }

    // An edited value differs from the loaded one, or the node is stored-and-unticked (1)
    // or ticked-and-not-stored (2).
    bool IsDirty() const;

    // The stored row the relation was loaded from, as `row` holds it now: `rowSQL` selects that
    // one row (ID `rowID`), `image` takes the columns the relation's update writes.
    void RememberStoredRow(int32_t rowID, std::string rowSQL, StoredRowCheck::Image image, ado::Recordset& row);
    void ForgetStoredRow();
    // Runs `update` (StoredRowCheck::Save): when a row was remembered, in one unit of work that
    // first raises kRecordChangedByOther (or kRecordDeletedByOther), its description beginning
    // with `what`, when the row no longer holds what was read.
    void SaveStoredRow(const SQLExec& exec, const std::string& what, const std::function<void()>& update);
    // The row as stored now becomes the one read: the user stores their version over another's.
    void AcceptStoredRow(const SQLExec& exec);

private:
    static size_t index(int16_t slot);
    static int32_t idInKey(const std::string& key, char letter);

    int32_t builderRegionID_ = 0;
    int32_t retailerRegionID_ = 0;
    int32_t distributorRegionID_ = 0;
    std::string nodeKey_;
    int32_t selectStatus_ = 0;
    std::array<std::string, 2> notes_;
    std::array<std::string, 2> terms_;
    std::array<basic::Currency, 2> allocation_{};
    int32_t rowID_ = 0;
    std::string rowSQL_;
    StoredRowCheck::Image rowImage_;
    StoredRowCheck storedRow_;
};
