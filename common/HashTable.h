#pragma once
// Text keys to values in two flat arrays: buckets and slots, with chains and a free list
// threaded through the slots, so adding an entry allocates nothing until the slots grow.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/Variant.h"

class HashTable {
public:
    static constexpr int32_t ErrInvalidKey = 1001;

    HashTable() { SetSize(1024, 2048, 1024); }

    bool IgnoreCase() const { return ignoreCase_; }
    void setIgnoreCase(bool on);                    // only while the table is empty (else 1001)
    void SetSize(int32_t hashSize, int32_t listSize, int32_t chunkSize);

    bool Exists(std::string_view key) const;
    void Add(std::string_view key, const basic::Variant& value);       // a stored key raises 457
    basic::Variant Item(std::string_view key) const;                   // Empty when not stored
    void setItem(std::string_view key, const basic::Variant& value);   // adds a missing key
    void Remove(std::string_view key);                                 // a missing key raises 5
    void RemoveAll();
    int32_t Count() const { return count_; }
    std::vector<basic::Variant> Keys() const;
    std::vector<basic::Variant> Values() const;

    static int32_t HashValue(std::string_view key);

private:
    struct Slot {
        std::string key;
        basic::Variant value;
        int32_t next = 0;
    };
    void Clear();
    void ExpandSlotArray(int32_t k);
    int32_t GetFreeSlot();
    std::string Normalise(std::string_view key) const;
    int32_t Bucket(const std::string& key) const;
    // The slot of the key, 0 when absent; with create, a new linked slot (created = true).
    int32_t FindKey(std::string_view key, bool create, bool* created = nullptr);
    int32_t FindKey(std::string_view key) const;

    std::vector<int32_t> buckets_;
    std::vector<Slot> slots_;
    int32_t freeHead_ = 0;
    int32_t count_ = 0;
    int32_t hashSize_ = 1024, listSize_ = 2048, chunkSize_ = 1024;
    bool ignoreCase_ = false;
};
