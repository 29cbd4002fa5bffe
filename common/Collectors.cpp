/*
 * Appends 32-bit numbers and message texts into vectors whose used count is kept apart from their
 * size. Each append grows the vector to count + 21 places whenever the next item would take its
 * last place. TrimArray cuts the number vector down to its used count. Failures are rethrown
 * through basic::Reraise with the routine's tag.
 */
#include "common/Collectors.h"

#include "platform/basic/Error.h"

namespace {
template <class T>
void appendGrowing(std::vector<T>& storage, int32_t& count, const T& item) {
    // Grow when the item would take the last place; a trimmed array (no spare place) grows too.
    if (static_cast<int32_t>(storage.size()) - 1 <= count) storage.resize(static_cast<size_t>(count) + 21);
    storage[count++] = item;
}
}  // namespace

void clsArrayBuilderLong::AddElement(int32_t value) {
    try {
        appendGrowing(storage_, size_, value);
    } catch (...) { basic::Reraise("[clsArrayBuilderLong_AddElement]"); }
}

void clsArrayBuilderLong::TrimArray() {
    try {
        // With no items the storage is left at its current size instead of being cut to an empty
        // vector.
        if (size_ == 0) basic::Raise(basic::err::SubscriptOutOfRange, "", "Subscript out of range");
        storage_.resize(size_);
    } catch (...) { basic::Reraise("[clsArrayBuilderLong_TrimArray]"); }
}

void clsMessenger::AddMessage(const std::string& message) {
    try {
        appendGrowing(storage_, count_, message);
    } catch (...) { basic::Reraise("[clsMessenger_AddMessage]"); }
}
