#pragma once
// A keyed list of records shared by reference: records stay in the order they were added,
// each under its own key ("K12"); keys compare without regard to case. A second record
// under a key already listed raises 457 and leaves the list as it was; a missing key or an
// index out of range raises 5 or 9, as the runtime's Collection does.
#include <memory>
#include <string>

#include "platform/basic/Collection.h"

template <class Record>
class RecordList : public basic::Object {
public:
    std::string typeName() const override { return "Collection"; }

    void Add(const std::shared_ptr<Record>& record, const std::string& key) { items_.Add(basic::Variant(record), key); }
    void Remove(const std::string& key) { items_.Remove(basic::Variant(key)); }
    bool Exists(const std::string& key) const { return items_.Exists(key); }
    long Count() const { return items_.Count(); }
    // 1-based, in the order added.
    std::shared_ptr<Record> Item(long index) const { return items_.Item(basic::Variant(int32_t(index))).template as<Record>(); }
    std::shared_ptr<Record> Item(const std::string& key) const { return items_.Item(basic::Variant(key)).template as<Record>(); }

private:
    basic::Collection items_;
};
