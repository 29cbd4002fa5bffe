#include "platform/basic/Collection.h"

#include "platform/basic/Strings.h"

namespace basic {

namespace collection_detail {

[[noreturn]] void badIndex() { Raise(err::SubscriptOutOfRange, "", "Subscript out of range"); }
[[noreturn]] void missingKey() { Raise(err::InvalidProcedureCall, "", "Invalid procedure call or argument"); }

}  // namespace collection_detail

size_t Collection::indexOf(const Variant& indexOrKey) const {
    if (indexOrKey.isString()) {
        const std::string& key = std::get<std::string>(indexOrKey.storage());
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].key && EqualsNoCase(*items_[i].key, key)) return i;
        collection_detail::missingKey();
    }
    if (indexOrKey.isNull() || indexOrKey.isEmpty() || indexOrKey.isMissing() || indexOrKey.isObject())
        collection_detail::badIndex();
    long i = indexOrKey.toLong();
    if (i < 1 || static_cast<size_t>(i) > items_.size()) collection_detail::badIndex();
    return static_cast<size_t>(i - 1);
}

void Collection::Add(const Variant& item, std::optional<std::string> key, const Variant& before, const Variant& after) {
    if (!before.isMissing() && !after.isMissing())
        Raise(err::InvalidProcedureCall, "", "Invalid procedure call or argument");
    if (key && Exists(*key))
        Raise(err::DuplicateKey, "", "This key is already associated with an element of this collection");
    size_t at = items_.size();
    if (!before.isMissing()) at = indexOf(before);
    else if (!after.isMissing()) at = indexOf(after) + 1;
    if (key) keys_.insert(LCase(*key));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Entry{item, std::move(key)});
}

void Collection::Remove(const Variant& indexOrKey) {
    const auto at = items_.begin() + static_cast<std::ptrdiff_t>(indexOf(indexOrKey));
    if (at->key) keys_.erase(LCase(*at->key));
    items_.erase(at);
}

Variant Collection::Item(const Variant& indexOrKey) const { return items_[indexOf(indexOrKey)].value; }

bool Collection::Exists(std::string_view key) const { return keys_.count(LCase(key)) > 0; }

}  // namespace basic
