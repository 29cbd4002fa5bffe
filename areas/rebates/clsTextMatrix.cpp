/*
 * Links note rows into chains and tracks which mills each row already holds. The constructor gives
 * each row eleven zeroed index slots and no stored index. AddMatrix hangs a matrix off the chain's
 * end. IndexExists and AddIndex search and append within this row only.
 */
#include "areas/rebates/clsTextMatrix.h"

#include "platform/basic/Error.h"

clsTextMatrix::clsTextMatrix() : indexes_(11, 0) {}

void clsTextMatrix::AddMatrix(std::shared_ptr<clsTextMatrix> matrix) {
    try {
        // Walked link by link, not by recursion: a long chain cannot run out of stack.
        clsTextMatrix* last = this;
        while (last->next_) last = last->next_.get();
        last->next_ = std::move(matrix);
    } catch (...) { basic::Reraise("[clsTextMatrix.AddMatrix]"); }
}

bool clsTextMatrix::IndexExists(int32_t index) const {
    try {
        for (int32_t i = 0; i < count_; ++i)
            if (indexes_[static_cast<size_t>(i)] == index) return true;
        return false;
    } catch (...) { basic::Reraise("[clsTextMatrix_IndexExists]"); }
}

void clsTextMatrix::AddIndex(int32_t index) {
    try {
        // The list grows when count_ reaches UpperBound, one short of its size, so the last slot
        // stays spare. With 11 slots, storing the 11th index first grows the list to 21.
        if (count_ == UpperBound()) indexes_.resize(indexes_.size() + 10, 0);
        indexes_[static_cast<size_t>(count_)] = index;
        ++count_;
    } catch (...) { basic::Reraise("[clsTextMatrix.AddIndex]"); }
}
