#pragma once
// The runtime's Collection: 1-based, items by index or by key (keys compared without
// regard to case), add before or after, remove. A missing key raises 5, a duplicate 457,
// an index out of range 9.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/basic/Variant.h"

namespace basic {

class Collection : public Object {
public:
    std::string typeName() const override { return "Collection"; }

    // before/after: a 1-based index (as a number) or a key (as a string); give at most one.
    void Add(const Variant& item, std::optional<std::string> key = std::nullopt,
             const Variant& before = Variant::Missing(), const Variant& after = Variant::Missing());
    void Remove(const Variant& indexOrKey);
    Variant Item(const Variant& indexOrKey) const;
    bool Exists(std::string_view key) const;
    long Count() const { return static_cast<long>(items_.size()); }
    void Clear() {
        items_.clear();
        keys_.clear();
    }

private:
    struct Entry { Variant value; std::optional<std::string> key; };
    size_t indexOf(const Variant& indexOrKey) const;
    std::vector<Entry> items_;
    // The keys in lower case, so that adding one (a duplicate test) and Exists need no walk
    // through the items: an import keeps tens of thousands of records by key.
    std::unordered_set<std::string> keys_;
};

}  // namespace basic
