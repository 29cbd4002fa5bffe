/*
 * Keeps one tree node's relation state for an open window. setNodeKey derives the three region IDs
 * from the key, setSelectStatus merges or replaces the Stored and Checked bits, and the notes,
 * terms and allocation each keep a loaded slot and an edited slot that IsDirty compares.
 * RememberStoredRow stores the row's ID, SQL and image function, and SaveStoredRow and
 * AcceptStoredRow hand those same three values to the StoredRowCheck.
 */
#include "ui/clsCustomerRelation.h"

#include "platform/basic/Error.h"

size_t clsCustomerRelation::index(int16_t slot) {
    // Only 0 and 1 pass, so every slot accessor raises before it touches the two-element arrays.
    if (slot != 0 && slot != 1) basic::Raise(basic::err::SubscriptOutOfRange, "clsCustomerRelation", "Subscript out of range");
    return static_cast<size_t>(slot);
}

int32_t clsCustomerRelation::idInKey(const std::string& key, char letter) {
    // Keys of length 0 or 1 yield 0 without a search.
    if (key.size() <= 1) return 0;
    // Key "D7.R12" with letter 'R' gives at 3 and no '.' after it, so end becomes 6 and "12" is
    // converted to 12. With letter 'D', end is 2 and the result is 7.
    const size_t at = key.find(letter);
    if (at == std::string::npos) return 0;
    size_t end = key.find('.', at);
    if (end == std::string::npos) end = key.size();
    return basic::CLng(basic::Variant(key.substr(at + 1, end - at - 1)));
}

void clsCustomerRelation::setNodeKey(const std::string& key) {
    nodeKey_ = key;
    builderRegionID_ = idInKey(key, 'B');
    retailerRegionID_ = idInKey(key, 'R');
    distributorRegionID_ = idInKey(key, 'D');
}

void clsCustomerRelation::setSelectStatus(int32_t value) {
    // Status 1 with value 2 gives 3. Then -1 gives 3 & ~1 = 2. A value such as 3 or 0 replaces the
    // status.
    if (value == Stored || value == Checked) selectStatus_ |= value;
    else if (value == -Stored || value == -Checked) selectStatus_ &= ~(-value);
    else selectStatus_ = value;
}

void clsCustomerRelation::RememberStoredRow(int32_t rowID, std::string rowSQL, StoredRowCheck::Image image,
                                            ado::Recordset& row) {
    rowID_ = rowID;
    rowSQL_ = std::move(rowSQL);
    rowImage_ = std::move(image);
    // The image of the row as it is now is remembered under rowID_. The image function itself is
    // kept for the later Save and Accept calls.
    storedRow_.Remember(rowID_, rowImage_(row));
}

void clsCustomerRelation::ForgetStoredRow() { storedRow_.Forget(); }

void clsCustomerRelation::SaveStoredRow(const SQLExec& exec, const std::string& what, const std::function<void()>& update) {
    storedRow_.Save(exec, rowID_, rowSQL_, rowImage_, what, update);
}

void clsCustomerRelation::AcceptStoredRow(const SQLExec& exec) {
    // Accepting does nothing unless the check holds a row for rowID_.
    if (storedRow_.Knows(rowID_)) storedRow_.AcceptStored(exec, rowID_, rowSQL_, rowImage_);
}

bool clsCustomerRelation::IsDirty() const {
    // Only status 3 (stored and ticked) and status 0 count as unchanged.
    return allocation_[0] != allocation_[1] || notes_[1] != notes_[0] || terms_[1] != terms_[0] ||
           (selectStatus_ != (Stored | Checked) && selectStatus_ != 0);
}
