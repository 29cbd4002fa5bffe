#pragma once
// A cache keyed by text that keeps the entries used most recently: once full, adding an entry
// lets go of the one unused the longest (instead of emptying the whole cache). Looking up
// takes a string_view, so the caller makes no copy of its key to ask. Not thread-safe: the
// owner holds its own lock.
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace ado {

template <class Value>
class LruCache {
public:
    explicit LruCache(size_t capacity) : capacity_(capacity ? capacity : 1) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The entry for `key`, now the most recently used; nullptr when there is none.
    Value* find(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }

    // Adds or replaces the entry for `key` and returns it; the least recently used entry goes
    // when the cache is full.
    Value& insert(std::string key, Value value) {
        if (Value* there = find(key)) {
            *there = std::move(value);
            return *there;
        }
        order_.push_front(Entry{std::move(key), std::move(value)});
        index_.emplace(std::string_view(order_.front().key), order_.begin());
        while (order_.size() > capacity_) {
            index_.erase(std::string_view(order_.back().key));
            order_.pop_back();
        }
        return order_.front().value;
    }

    void erase(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        auto entry = it->second;
        index_.erase(it);
        order_.erase(entry);
    }

    void clear() {
        index_.clear();
        order_.clear();
    }

    size_t size() const { return order_.size(); }
    size_t capacity() const { return capacity_; }

    // Every entry, the most recently used first.
    template <class Visit>
    void forEach(Visit&& visit) {
        for (auto& e : order_) visit(std::string_view(e.key), e.value);
    }

private:
    struct Entry {
        std::string key;
        Value value;
    };
    size_t capacity_;
    std::list<Entry> order_;   // the most recently used first
    std::unordered_map<std::string_view, typename std::list<Entry>::iterator> index_;   // keys held by order_
};

}  // namespace ado
