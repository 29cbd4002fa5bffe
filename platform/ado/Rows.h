#pragma once
// The values of a result or of a client recordset, kept compactly: one type byte and eight
// bytes of payload a value; a text of up to eight bytes lives in the payload, a longer one in
// blocks the whole table shares. Rows are added in chunks that grow with the table and never
// move, so a large result is neither copied as it grows nor held at twice its size; a large
// one takes its memory in huge pages, each mapped at once, and leaves them, when it goes, to
// the next large one. Values
// are read back as Variants (a copy, as a field's value always was); a row as a vector of them.
//
//   Rows rows(3);                       // three columns
//   size_t r = rows.addRow();           // Empty values
//   rows.set(r, 0, Variant(int32_t{7}));
//   for (const auto& row : rows) use(row[0], row.size());   // each row a vector of its values
//   rows.get(r, 0);                     // one value, without the rest of its row
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/basic/Variant.h"

namespace ado {

// Memory of `bytes` for a large table's values and lists: 2 MiB-aligned and advised as huge
// pages from 2 MiB on, else the ordinary heap's. Freed with std::free.
void* allocateLarge(size_t bytes);

// Frees the memory large tables that went left for the next one (for measuring a table's
// own memory, or to give it back after a large report).
void releaseKeptMemory();

// An allocator for a vector as long as a large result (a recordset's list of rows in view):
// its memory is mapped a huge page at a time, as the rows' own (allocateLarge).
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, size_t) { std::free(p); }
    friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

class Rows {
public:
    Rows() = default;
    explicit Rows(size_t width) : width_(width) {}
    // A table of the given rows, as wide as the widest (results made by hand: tests, tools).
    Rows(const std::vector<std::vector<basic::Variant>>& rows);
    Rows(Rows&& other) noexcept;
    Rows& operator=(Rows&& other) noexcept;   // the other is left empty
    Rows(const Rows& other);
    Rows& operator=(const Rows& other);
    ~Rows();

    size_t size() const { return rows_; }
    bool empty() const { return rows_ == 0; }
    // Values a row holds. Set before the first row, or by the first row pushed.
    size_t width() const { return width_; }
    // Changes the number of values a row holds: a narrower table drops the last values, a
    // wider one adds Empty values.
    void setWidth(size_t width);

    // Walks the rows, each a vector of its values (a copy, held by the iterator until it moves
    // on; read-only).
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::vector<basic::Variant>;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::vector<basic::Variant>*;
        using reference = const std::vector<basic::Variant>&;
        const_iterator(const Rows* rows, size_t row) : rows_(rows), row_(row) {}
        const std::vector<basic::Variant>& operator*() const {
            if (loaded_ != row_) {
                current_ = rows_->values(row_);
                loaded_ = row_;
            }
            return current_;
        }
        const std::vector<basic::Variant>* operator->() const { return &**this; }
        const_iterator& operator++() { ++row_; return *this; }
        bool operator==(const const_iterator& o) const { return row_ == o.row_; }
        bool operator!=(const const_iterator& o) const { return row_ != o.row_; }

    private:
        const Rows* rows_;
        size_t row_;
        mutable size_t loaded_ = SIZE_MAX;
        mutable std::vector<basic::Variant> current_;
    };

    // A row's values (a copy: it stays valid when the table goes). The copy is const so that
    // `rows[i][j] = v`, which would change only the copy, does not compile: use set().
    const std::vector<basic::Variant> operator[](size_t row) const { return values(row); }
    const std::vector<basic::Variant> front() const { return values(0); }
    const std::vector<basic::Variant> back() const { return values(rows_ - 1); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, rows_); }
    std::vector<basic::Variant> values(size_t row) const;

    // Every row's values.
    std::vector<std::vector<basic::Variant>> values() const;

    basic::Variant get(size_t row, size_t column) const;
    // The type a value has, without making a Variant of it.
    basic::VarType varType(size_t row, size_t column) const;
    // The rows whose value in `column` has one of `types` (a quick pass over the type bytes).
    std::vector<size_t> rowsOfType(size_t column, std::initializer_list<basic::VarType> types) const;
    void set(size_t row, size_t column, const basic::Variant& value);

    // Adds a row of Empty values; returns its index.
    size_t addRow();
    // Adds a row; a shorter one is filled up with Empty values, a longer one widens the table.
    void push_back(const std::vector<basic::Variant>& values);
    void pop_back();
    void clear();

    // Writing the row just added, for a backend filling a result value by value.
    class Writer {
    public:
        void setNull(size_t column) { put(column, kNull, 0); }
        void setBool(size_t column, bool b) { put(column, kBool, b ? 1 : 0); }
        void setInt16(size_t column, int16_t i) { put(column, kInt16, static_cast<uint64_t>(static_cast<int64_t>(i))); }
        void setByte(size_t column, uint8_t b) { put(column, kByte, b); }
        // Long when it fits, else Double, as Variant(int64_t) is.
        void setInt64(size_t column, int64_t i);
        void setDouble(size_t column, double d);
        void setCurrency(size_t column, basic::Currency c) { put(column, kCurrency, static_cast<uint64_t>(c.raw())); }
        void setDate(size_t column, basic::Date d);
        void setText(size_t column, std::string_view text);
        void set(size_t column, const basic::Variant& value) { rows_->set(row_, column, value); }

    private:
        friend class Rows;
        Writer(Rows* rows, size_t row, uint8_t* tags, uint64_t* payload)
            : rows_(rows), row_(row), tags_(tags), payload_(payload) {}
        void put(size_t column, uint8_t tag, uint64_t payload) {
            tags_[column] = tag;
            payload_[column] = payload;
        }
        Rows* rows_;
        size_t row_;
        uint8_t* tags_;
        uint64_t* payload_;
    };
    // A new row whose every value the caller then sets.
    Writer appendRow();

    // Bytes held for the values (for measuring).
    size_t bytesHeld() const;

private:
    friend class Writer;
    enum Tag : uint8_t {
        kEmpty, kNull, kMissing, kBool, kInt16, kInt32, kByte, kDouble, kCurrency, kDate, kLongText, kOther,
        kShortText = 16,   // + length, 0 to 8: the bytes are the payload
    };
    struct Chunk {
        uint8_t* tags;
        uint64_t* payload;
    };
    struct Free {
        void operator()(void* p) const;
    };
    struct Slot {
        uint8_t* tag;
        uint64_t* payload;
    };

    size_t newRow(bool empty);
    static size_t chunkCapacity(size_t chunk);
    static size_t chunkStart(size_t chunk);
    static size_t chunkOf(size_t row);
    Slot slot(size_t row, size_t column) const;
    void store(Slot s, const basic::Variant& value);
    uint64_t storeText(std::string_view text);
    // Memory for `bytes` (8-byte aligned) that lives as long as the table's values.
    void* take(size_t bytes);
    std::string_view longText(uint64_t payload) const;
    basic::Variant read(uint8_t tag, uint64_t payload) const;
    void copyFrom(const Rows& other);

    size_t width_ = 0;
    size_t rows_ = 0;
    std::vector<Chunk> chunks_;   // kept when their rows go, for the rows that come next
    // Texts longer than eight bytes: blocks of text, each text preceded by its length.
    std::vector<char*> blocks_;
    // The memory of the chunks and blocks. A large table takes it in slabs of whole huge
    // pages, carved as it grows: the system then maps hundreds of times fewer pages. Slabs
    // of the usual size are given back to be used again by the next large table.
    std::vector<std::unique_ptr<void, Free>> memory_;
    std::vector<void*> slabs_;
    char* slab_ = nullptr;
    size_t slabUsed_ = 0;
    size_t slabSize_ = 0;
    size_t fillBlock_ = SIZE_MAX;   // the block being filled with short texts
    size_t fillUsed_ = 0;
    size_t fillSize_ = 0;
    size_t blockBytes_ = 0;
    std::vector<basic::Variant> others_;   // values of no other kind (object references)
};

}  // namespace ado
