/*
 * Maps non-empty text keys, optionally upper-cased, to Variant values. buckets_ holds the first
 * slot of each bucket's chain. slots_ is indexed from 1, with 0 meaning "none", and each slot's
 * next links either its chain or the free list headed by freeHead_. Adding takes a free slot,
 * growing slots_ by chunkSize_ when the free list is empty, and appends it at the chain's tail.
 * Removing unlinks the slot and pushes it onto the free list. SetSize and RemoveAll rebuild both
 * arrays and drop every entry.
 */
#include "common/HashTable.h"

#include <cstring>

#include "platform/basic/Strings.h"

using basic::Variant;

void HashTable::setIgnoreCase(bool on) {
    // Keys are stored in their folded form, so changing the folding with entries present would
    // leave them unreachable.
    if (count_ > 0) basic::Raise(ErrInvalidKey, "", "The Hash Table isn't empty");
    ignoreCase_ = on;
}

void HashTable::SetSize(int32_t hashSize, int32_t listSize, int32_t chunkSize) {
    // A hash size of at least 1 keeps the modulus in Bucket nonzero. Non-positive list and chunk
    // sizes keep their previous values, and Clear then drops every entry.
    hashSize_ = hashSize < 1 ? 1 : hashSize;
    if (listSize > 0) listSize_ = listSize;
    if (chunkSize > 0) chunkSize_ = chunkSize;
    Clear();
}

void HashTable::RemoveAll() { Clear(); }

void HashTable::Clear() {
    count_ = 0;
    freeHead_ = 0;
    buckets_.assign(hashSize_, 0);
    slots_.clear();
    // Slot 0 is a placeholder so that index 0 can stand for "no slot" in bucket heads and next
    // links.
    slots_.resize(1);
    ExpandSlotArray(listSize_);
}

void HashTable::ExpandSlotArray(int32_t k) {
    const int32_t u = static_cast<int32_t>(slots_.size()) - 1;
    slots_.resize(static_cast<size_t>(u) + k + 1);
    // Worked: with only slot 0 (u = 0) and k = 2048, slots 1..2047 link to their successors, slot
    // 2048 links to the old free head, and freeHead_ becomes 1. SetSize keeps k positive here.
    for (int32_t i = u + 1; i < u + k; ++i) slots_[i].next = i + 1;
    slots_[u + k].next = freeHead_;
    freeHead_ = u + 1;
}

int32_t HashTable::GetFreeSlot() {
    // The slots only grow when the free list is empty, and new slots go in front of the old free
    // list.
    if (freeHead_ == 0) ExpandSlotArray(chunkSize_);
    const int32_t slot = freeHead_;
    freeHead_ = slots_[slot].next;
    // The slot taken becomes a chain tail, so its link is cleared; count_ counts the slots in use.
    slots_[slot].next = 0;
    ++count_;
    return slot;
}

int32_t HashTable::HashValue(std::string_view key) {
    // The key in four-byte little-endian groups, the last padded with zeros, XORed together.
    uint32_t hash = 0;
    // Worked: "ABCDE" gives 0x44434241 XOR 0x00000045 = 0x44434204. Keys made of the same
    // four-byte groups in another order hash alike.
    for (size_t i = 0; i < key.size(); i += 4) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4 && i + b < key.size(); ++b)
            word |= static_cast<uint32_t>(static_cast<unsigned char>(key[i + b])) << (8 * b);
        hash ^= word;
    }
    return static_cast<int32_t>(hash);
}

std::string HashTable::Normalise(std::string_view key) const {
    // An empty key raises 1001 before any lookup. With ignoreCase_ set, keys are stored
    // upper-cased, so Keys returns the folded form.
    if (key.empty()) basic::Raise(ErrInvalidKey, "", "Invalid key");
    return ignoreCase_ ? basic::UCase(key) : std::string(key);
}

int32_t HashTable::Bucket(const std::string& key) const {
    // A hash with its top bit set is taken as unsigned so the bucket stays in range.
    return static_cast<int32_t>(static_cast<uint32_t>(HashValue(key)) % static_cast<uint32_t>(hashSize_));
}

int32_t HashTable::FindKey(std::string_view rawKey) const {
    const std::string key = Normalise(rawKey);
    // Walks the bucket's chain comparing normalised keys; this const lookup never creates.
    for (int32_t s = buckets_[Bucket(key)]; s != 0; s = slots_[s].next)
        if (slots_[s].key == key) return s;
    return 0;
}

int32_t HashTable::FindKey(std::string_view rawKey, bool create, bool* created) {
    const std::string key = Normalise(rawKey);
    const int32_t bucket = Bucket(key);
    // last trails the walk so that a new slot can be linked after the chain's tail.
    int32_t last = 0;
    for (int32_t s = buckets_[bucket]; s != 0; s = slots_[s].next) {
        if (slots_[s].key == key) {
            if (created) *created = false;
            return s;
        }
        last = s;
    }
    // Without create, an absent key returns 0 and leaves the table unchanged.
    if (!create) return 0;
    const int32_t slot = GetFreeSlot();
    slots_[slot].key = key;
    if (last == 0)
        buckets_[bucket] = slot;
    else
        slots_[last].next = slot;
    if (created) *created = true;
    return slot;
}

bool HashTable::Exists(std::string_view key) const { return FindKey(key) != 0; }

void HashTable::Add(std::string_view key, const Variant& value) {
    // The first lookup raises 457 for a stored key. Once absence is confirmed, the creating lookup
    // always appends a new slot.
    if (FindKey(key) != 0) basic::Raise(basic::err::DuplicateKey, "", "This key is already associated with an element of this collection");
    const int32_t slot = FindKey(key, true);
    slots_[slot].value = value;
}

Variant HashTable::Item(std::string_view key) const {
    const int32_t slot = FindKey(key);
    // A missing key and a stored Empty value give the same result; Exists tells them apart.
    return slot == 0 ? Variant() : slots_[slot].value;
}

void HashTable::setItem(std::string_view key, const Variant& value) {
    // Overwrites the value of a stored key, or creates the key first.
    const int32_t slot = FindKey(key, true);
    slots_[slot].value = value;
}

void HashTable::Remove(std::string_view rawKey) {
    const std::string key = Normalise(rawKey);
    const int32_t bucket = Bucket(key);
    int32_t prev = 0;
    // prev trails one step so that the match can be unlinked from its predecessor or from the
    // bucket head.
    for (int32_t s = buckets_[bucket]; s != 0; prev = s, s = slots_[s].next) {
        if (slots_[s].key != key) continue;
        if (prev == 0)
            buckets_[bucket] = slots_[s].next;
        else
            slots_[prev].next = slots_[s].next;
        // Resetting the slot frees its key and value before it is pushed onto the free list.
        slots_[s] = Slot{};
        slots_[s].next = freeHead_;
        freeHead_ = s;
        --count_;
        return;
    }
    // Reached only when the chain has no matching key.
    basic::Raise(basic::err::InvalidProcedureCall, "", "Invalid procedure call or argument");
}

std::vector<Variant> HashTable::Keys() const {
    std::vector<Variant> keys;
    keys.reserve(count_);
    // Walks bucket by bucket and each chain in insertion order, so Keys and Values correspond by
    // position but do not follow overall insertion order.
    for (int32_t head : buckets_)
        for (int32_t s = head; s != 0; s = slots_[s].next) keys.emplace_back(slots_[s].key);
    return keys;
}

std::vector<Variant> HashTable::Values() const {
    std::vector<Variant> values;
    values.reserve(count_);
    for (int32_t head : buckets_)
        for (int32_t s = head; s != 0; s = slots_[s].next) values.push_back(slots_[s].value);
    return values;
}
