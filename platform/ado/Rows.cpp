#include "platform/ado/Rows.h"

#include <sys/mman.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace ado {
namespace {

// Chunks hold 16, 32, … 2048 rows, then 4096 each: a one-row result stays small, a large one
// is held in pieces of a useful size.
constexpr size_t kFirstChunkRows = 16;
constexpr size_t kGrowingChunks = 8;
constexpr size_t kChunkRows = kFirstChunkRows << kGrowingChunks;                  // 4096
constexpr size_t kGrowingRows = kFirstChunkRows * ((size_t{1} << kGrowingChunks) - 1);   // 4080

// Text blocks grow the same way, from 256 bytes to 64 KiB; a text too long for a block of
// that size gets a block of its own.
constexpr size_t kFirstBlock = 256;
constexpr size_t kLargestBlock = size_t{64} << 10;
constexpr size_t kLengthBytes = sizeof(uint32_t);

// A table past its growing chunks and two full ones is large: its further chunks and text
// blocks are carved from slabs of 4 MiB aligned to the 2 MiB huge pages. Mapping memory page
// by page costs far more than filling it on a busy machine (a million rows of ten values
// touch some 30,000 pages of 4 KiB); a huge page is mapped in one step.
constexpr size_t kSlabFromChunk = kGrowingChunks + 2;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kSlab = 2 * kHugePage;

// Slabs of tables that went, kept for the next large table: memory mapped once is filled
// again without the system zeroing it anew (which, for a result of a million rows, costs
// about as much as reading it). At most 64 slabs (256 MiB) are kept; the system may take
// a kept slab back whenever it needs the memory (MADV_FREE), and a slab it took comes back
// zeroed on its next use, as a new one would.
constexpr size_t kKeptSlabs = 64;

class SlabPool {
public:
    void* take() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!kept_.empty()) {
                void* slab = kept_.back();
                kept_.pop_back();
                return slab;
            }
        }
#ifdef __GLIBC__
        // The C library raises its thresholds for mapping and for giving memory back when a
        // program frees a large block, and then keeps the memory of the tables' smaller
        // pieces (their first chunks, the recordsets' lists of rows) for the next result. A
        // kept slab is never freed, so it is told here, as it would have set them itself.
        std::call_once(thresholdsSet_, [] {
            ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(4 * kSlab));
            ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(8 * kSlab));
        });
#endif
        return allocateLarge(kSlab);
    }
    void give(void* slab) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (kept_.size() < kKeptSlabs) {
#ifdef MADV_FREE
                // Under the lock: once kept, another table may take it and fill it at once.
                ::madvise(slab, kSlab, MADV_FREE);
#endif
                kept_.push_back(slab);
                return;
            }
        }
        std::free(slab);
    }

    void release() {
        std::vector<void*> slabs;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slabs.swap(kept_);
        }
        for (void* slab : slabs) std::free(slab);
    }

private:
    std::mutex mutex_;
    std::vector<void*> kept_;
    std::once_flag thresholdsSet_;
};

// Never destroyed: tables that go while the program ends still give their slabs back.
SlabPool& slabPool() {
    static SlabPool* pool = new SlabPool;
    return *pool;
}

}  // namespace

void releaseKeptMemory() { slabPool().release(); }

namespace {

uint64_t bitsOf(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

double doubleOf(uint64_t u) {
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

}  // namespace

Rows::Rows(const Rows& other) { copyFrom(other); }

Rows::Rows(const std::vector<std::vector<basic::Variant>>& rows) {
    for (const auto& row : rows) width_ = std::max(width_, row.size());
    for (const auto& row : rows) push_back(row);
}

Rows& Rows::operator=(const Rows& other) {
    if (this != &other) {
        clear();
        copyFrom(other);
    }
    return *this;
}

Rows::Rows(Rows&& other) noexcept { *this = std::move(other); }

Rows& Rows::operator=(Rows&& other) noexcept {
    if (this == &other) return *this;
    clear();
    width_ = other.width_;
    rows_ = std::exchange(other.rows_, 0);
    chunks_ = std::move(other.chunks_);
    blocks_ = std::move(other.blocks_);
    memory_ = std::move(other.memory_);
    slabs_ = std::move(other.slabs_);
    slab_ = std::exchange(other.slab_, nullptr);
    slabUsed_ = std::exchange(other.slabUsed_, 0);
    slabSize_ = std::exchange(other.slabSize_, 0);
    fillBlock_ = std::exchange(other.fillBlock_, SIZE_MAX);
    fillUsed_ = std::exchange(other.fillUsed_, 0);
    fillSize_ = std::exchange(other.fillSize_, 0);
    blockBytes_ = std::exchange(other.blockBytes_, 0);
    others_ = std::move(other.others_);
    other.chunks_.clear();
    other.blocks_.clear();
    other.memory_.clear();
    other.slabs_.clear();
    other.others_.clear();
    return *this;
}

Rows::~Rows() { clear(); }

void* allocateLarge(size_t bytes) {
    void* p = nullptr;
    if (bytes < kHugePage) {
        p = std::malloc(bytes ? bytes : 1);
    } else {
        const size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, size);
#ifdef MADV_HUGEPAGE
        if (p) ::madvise(p, size, MADV_HUGEPAGE);   // advice: where the system has no huge pages, nothing changes
#endif
    }
    if (!p) throw std::bad_alloc();
    return p;
}

void Rows::Free::operator()(void* p) const { std::free(p); }

void* Rows::take(size_t bytes) {
    bytes = (bytes + 7) & ~size_t{7};
    if (chunks_.size() < kSlabFromChunk) {
        void* p = std::malloc(bytes);
        if (!p) throw std::bad_alloc();
        memory_.emplace_back(p);
        return p;
    }
    if (!slab_ || slabUsed_ + bytes > slabSize_) {
        const size_t size = std::max(kSlab, (bytes + kHugePage - 1) / kHugePage * kHugePage);
        void* p = nullptr;
        if (size == kSlab) {
            slabs_.reserve(slabs_.size() + 1);   // so that a slab taken is never lost
            p = slabPool().take();
            slabs_.push_back(p);
        } else {
            p = allocateLarge(size);
            memory_.emplace_back(p);
        }
        slab_ = static_cast<char*>(p);
        slabUsed_ = 0;
        slabSize_ = size;
    }
    void* p = slab_ + slabUsed_;
    slabUsed_ += bytes;
    return p;
}

void Rows::copyFrom(const Rows& other) {
    width_ = other.width_;
    for (size_t r = 0; r < other.rows_; ++r) {
        size_t row = addRow();
        for (size_t c = 0; c < width_; ++c) set(row, c, other.get(r, c));
    }
}

size_t Rows::chunkCapacity(size_t chunk) {
    return chunk < kGrowingChunks ? kFirstChunkRows << chunk : kChunkRows;
}

size_t Rows::chunkStart(size_t chunk) {
    return chunk <= kGrowingChunks ? kFirstChunkRows * ((size_t{1} << chunk) - 1)
                                   : kGrowingRows + kChunkRows * (chunk - kGrowingChunks);
}

size_t Rows::chunkOf(size_t row) {
    if (row < kGrowingRows) return static_cast<size_t>(std::bit_width(row / kFirstChunkRows + 1)) - 1;
    return kGrowingChunks + (row - kGrowingRows) / kChunkRows;
}

Rows::Slot Rows::slot(size_t row, size_t column) const {
    const size_t chunk = chunkOf(row);
    const size_t at = (row - chunkStart(chunk)) * width_ + column;
    const Chunk& c = chunks_[chunk];
    return Slot{c.tags + at, c.payload + at};
}

void Rows::setWidth(size_t width) {
    if (width == width_) return;
    if (rows_ == 0) {
        clear();
        width_ = width;
        return;
    }
    Rows wider(width);
    for (size_t r = 0; r < rows_; ++r) {
        size_t row = wider.addRow();
        for (size_t c = 0; c < std::min(width, width_); ++c) wider.set(row, c, get(r, c));
    }
    *this = std::move(wider);
}

size_t Rows::addRow() { return newRow(true); }

size_t Rows::newRow(bool empty) {
    const size_t row = rows_;
    const size_t chunk = chunkOf(row);
    if (chunk == chunks_.size()) {
        const size_t values = chunkCapacity(chunk) * width_;
        Chunk c;
        c.payload = static_cast<uint64_t*>(take(values * sizeof(uint64_t)));
        c.tags = static_cast<uint8_t*>(take(values));
        chunks_.push_back(c);
    }
    if (empty) std::memset(chunks_[chunk].tags + (row - chunkStart(chunk)) * width_, kEmpty, width_);
    ++rows_;
    return row;
}

Rows::Writer Rows::appendRow() {
    size_t row = newRow(false);
    if (width_ == 0) return Writer(this, row, nullptr, nullptr);
    Slot s = slot(row, 0);
    return Writer(this, row, s.tag, s.payload);
}

void Rows::push_back(const std::vector<basic::Variant>& values) {
    if (values.size() > width_) setWidth(values.size());
    size_t row = addRow();
    for (size_t c = 0; c < values.size(); ++c) set(row, c, values[c]);
}

void Rows::pop_back() {
    if (rows_ == 0) return;
    --rows_;
}

void Rows::clear() {
    rows_ = 0;
    chunks_.clear();
    blocks_.clear();
    memory_.clear();
    for (void* slab : slabs_) slabPool().give(slab);
    slabs_.clear();
    slab_ = nullptr;
    slabUsed_ = slabSize_ = 0;
    fillBlock_ = SIZE_MAX;
    fillUsed_ = fillSize_ = blockBytes_ = 0;
    others_.clear();
}

uint64_t Rows::storeText(std::string_view text) {
    if (text.size() > UINT32_MAX)
        basic::Raise(basic::err::Overflow, "ADODB.Recordset", "A text of more than 4 GB cannot be held in a recordset.");
    const size_t need = kLengthBytes + text.size();
    size_t block;
    size_t offset = 0;
    if (need > kLargestBlock / 4) {
        // A block of its own; the block being filled stays in use.
        blocks_.push_back(static_cast<char*>(take(need)));
        blockBytes_ += need;
        block = blocks_.size() - 1;
    } else {
        if (fillBlock_ == SIZE_MAX || fillUsed_ + need > fillSize_) {
            fillSize_ = std::min(kLargestBlock, std::max(kFirstBlock, fillSize_ * 2));
            while (fillSize_ < need) fillSize_ *= 2;
            blocks_.push_back(static_cast<char*>(take(fillSize_)));
            blockBytes_ += fillSize_;
            fillBlock_ = blocks_.size() - 1;
            fillUsed_ = 0;
        }
        block = fillBlock_;
        offset = fillUsed_;
        fillUsed_ += need;
    }
    char* at = blocks_[block] + offset;
    const uint32_t length = static_cast<uint32_t>(text.size());
    std::memcpy(at, &length, kLengthBytes);
    if (!text.empty()) std::memcpy(at + kLengthBytes, text.data(), text.size());
    return (static_cast<uint64_t>(block) << 32) | static_cast<uint64_t>(offset);
}

std::string_view Rows::longText(uint64_t payload) const {
    const char* at = blocks_[static_cast<size_t>(payload >> 32)] + static_cast<size_t>(payload & 0xFFFFFFFFu);
    uint32_t length;
    std::memcpy(&length, at, kLengthBytes);
    return std::string_view(at + kLengthBytes, length);
}

void Rows::store(Slot s, const basic::Variant& value) {
    const auto& v = value.storage();
    uint8_t tag = kOther;
    uint64_t payload = 0;
    switch (v.index()) {
    case 0: tag = kEmpty; break;
    case 1: tag = kNull; break;
    case 2: tag = kMissing; break;
    case 3: tag = kBool; payload = std::get<bool>(v) ? 1 : 0; break;
    case 4: tag = kInt16; payload = static_cast<uint64_t>(static_cast<int64_t>(std::get<int16_t>(v))); break;
    case 5: tag = kInt32; payload = static_cast<uint64_t>(static_cast<int64_t>(std::get<int32_t>(v))); break;
    case 6: tag = kByte; payload = std::get<uint8_t>(v); break;
    case 7: tag = kDouble; payload = bitsOf(std::get<double>(v)); break;
    case 8: tag = kCurrency; payload = static_cast<uint64_t>(std::get<basic::Currency>(v).raw()); break;
    case 9: tag = kDate; payload = bitsOf(std::get<basic::Date>(v).serial()); break;
    case 10: {
        const std::string& text = std::get<std::string>(v);
        if (text.size() <= sizeof payload) {
            tag = static_cast<uint8_t>(kShortText + text.size());
            if (!text.empty()) std::memcpy(&payload, text.data(), text.size());
        } else {
            tag = kLongText;
            payload = storeText(text);
        }
        break;
    }
    default:
        tag = kOther;
        payload = others_.size();
        others_.push_back(value);
        break;
    }
    *s.tag = tag;
    *s.payload = payload;
}

void Rows::set(size_t row, size_t column, const basic::Variant& value) { store(slot(row, column), value); }

basic::Variant Rows::read(uint8_t tag, uint64_t payload) const {
    switch (tag) {
    case kEmpty: return basic::Variant();
    case kNull: return basic::Variant::Null();
    case kMissing: return basic::Variant::Missing();
    case kBool: return basic::Variant(payload != 0);
    case kInt16: return basic::Variant(static_cast<int16_t>(static_cast<int64_t>(payload)));
    case kInt32: return basic::Variant(static_cast<int32_t>(static_cast<int64_t>(payload)));
    case kByte: return basic::Variant(static_cast<uint8_t>(payload));
    case kDouble: return basic::Variant(doubleOf(payload));
    case kCurrency: return basic::Variant(basic::Currency::fromRaw(static_cast<int64_t>(payload)));
    case kDate: return basic::Variant(basic::Date(doubleOf(payload)));
    case kLongText: return basic::Variant(longText(payload));
    case kOther: return others_[static_cast<size_t>(payload)];
    default: {
        const size_t length = static_cast<size_t>(tag - kShortText);
        char bytes[sizeof payload];
        std::memcpy(bytes, &payload, sizeof payload);
        return basic::Variant(std::string_view(bytes, length));
    }
    }
}

basic::Variant Rows::get(size_t row, size_t column) const {
    Slot s = slot(row, column);
    return read(*s.tag, *s.payload);
}

basic::VarType Rows::varType(size_t row, size_t column) const {
    switch (*slot(row, column).tag) {
    case kEmpty: return basic::vbEmpty;
    case kNull: return basic::vbNull;
    case kMissing: return basic::vbError;
    case kBool: return basic::vbBoolean;
    case kInt16: return basic::vbInteger;
    case kInt32: return basic::vbLong;
    case kByte: return basic::vbByte;
    case kDouble: return basic::vbDouble;
    case kCurrency: return basic::vbCurrency;
    case kDate: return basic::vbDate;
    case kOther: return get(row, column).varType();
    default: return basic::vbString;
    }
}

std::vector<size_t> Rows::rowsOfType(size_t column, std::initializer_list<basic::VarType> types) const {
    bool wanted[256] = {};
    for (int t = 0; t < 256; ++t) {
        basic::VarType v;
        switch (t) {
        case kEmpty: v = basic::vbEmpty; break;
        case kNull: v = basic::vbNull; break;
        case kMissing: v = basic::vbError; break;
        case kBool: v = basic::vbBoolean; break;
        case kInt16: v = basic::vbInteger; break;
        case kInt32: v = basic::vbLong; break;
        case kByte: v = basic::vbByte; break;
        case kDouble: v = basic::vbDouble; break;
        case kCurrency: v = basic::vbCurrency; break;
        case kDate: v = basic::vbDate; break;
        case kLongText: v = basic::vbString; break;
        case kOther: v = basic::vbObject; break;   // looked at one by one below
        default: v = t >= kShortText && t <= kShortText + 8 ? basic::vbString : basic::vbEmpty; break;
        }
        for (basic::VarType w : types) wanted[t] = wanted[t] || v == w || t == kOther;
    }
    std::vector<size_t> out;
    for (size_t chunk = 0, row = 0; chunk < chunks_.size() && row < rows_; ++chunk) {
        const uint8_t* tags = chunks_[chunk].tags + column;
        const size_t rowsHere = std::min(chunkCapacity(chunk), rows_ - row);
        for (size_t r = 0; r < rowsHere; ++r) {
            const uint8_t tag = tags[r * width_];
            if (!wanted[tag]) continue;
            if (tag == kOther) {
                basic::VarType t = others_[static_cast<size_t>(chunks_[chunk].payload[r * width_ + column])].varType();
                if (std::find(types.begin(), types.end(), t) == types.end()) continue;
            }
            out.push_back(row + r);
        }
        row += rowsHere;
    }
    return out;
}

std::vector<basic::Variant> Rows::values(size_t row) const {
    std::vector<basic::Variant> out;
    out.reserve(width_);
    for (size_t c = 0; c < width_; ++c) out.push_back(get(row, c));
    return out;
}

std::vector<std::vector<basic::Variant>> Rows::values() const {
    std::vector<std::vector<basic::Variant>> out;
    out.reserve(rows_);
    for (size_t r = 0; r < rows_; ++r) out.push_back(values(r));
    return out;
}

size_t Rows::bytesHeld() const {
    size_t bytes = 0;
    for (size_t k = 0; k < chunks_.size(); ++k) bytes += chunkCapacity(k) * width_ * (sizeof(uint8_t) + sizeof(uint64_t));
    return bytes + blockBytes_ + others_.capacity() * sizeof(basic::Variant);
}

// ---- Writer ----

void Rows::Writer::setInt64(size_t column, int64_t i) {
    if (i >= INT32_MIN && i <= INT32_MAX)
        put(column, kInt32, static_cast<uint64_t>(i));
    else
        put(column, kDouble, bitsOf(static_cast<double>(i)));
}

void Rows::Writer::setDouble(size_t column, double d) { put(column, kDouble, bitsOf(d)); }

void Rows::Writer::setDate(size_t column, basic::Date d) { put(column, kDate, bitsOf(d.serial())); }

void Rows::Writer::setText(size_t column, std::string_view text) {
    if (text.size() <= sizeof(uint64_t)) {
        uint64_t payload = 0;
        if (!text.empty()) std::memcpy(&payload, text.data(), text.size());
        put(column, static_cast<uint8_t>(kShortText + text.size()), payload);
    } else {
        put(column, kLongText, rows_->storeText(text));
    }
}

}  // namespace ado
