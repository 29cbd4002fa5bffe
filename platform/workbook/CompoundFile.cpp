// The container of the old binary workbooks: a small file system inside one file (sectors
// chained through an allocation table, a directory of named streams, and a stream of small
// sectors for the short ones). Only reading is needed, and the input is outside input:
// every sector number, chain and size is checked against the file before it is followed.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/workbook/Parts.h"

namespace workbook::detail {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr size_t kHeaderFatEntries = 109;
constexpr size_t kDirEntry = 128;

}  // namespace

void DamagedFile(const std::string& what) { Fail("the file is damaged (" + what + ")."); }

bool IsCompoundFile(std::string_view head) {
    static const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    return head.size() >= 8 && std::memcmp(head.data(), sig, 8) == 0;
}

CompoundFile::CompoundFile(std::string bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() < 512 || !IsCompoundFile(bytes_)) DamagedFile("it has no compound-file header");
    const uint16_t shift = LittleU16(bytes_, 0x1E);
    if (shift != 9 && shift != 12) DamagedFile("its sector size is not one the format has");
    if (LittleU16(bytes_, 0x20) != 6) DamagedFile("its short-sector size is not one the format has");
    sectorSize_ = size_t(1) << shift;
    // Sector n starts after the header sector; a cut-short last sector reads as zeros.
    if (bytes_.size() % sectorSize_) bytes_.resize(bytes_.size() + sectorSize_ - bytes_.size() % sectorSize_, '\0');
    sectorCount_ = bytes_.size() / sectorSize_ - 1;
    miniCutoff_ = LittleU32(bytes_, 0x38);

    // The sectors of the allocation table: 109 listed in the header, the rest in a chain.
    const uint32_t fatSectors = LittleU32(bytes_, 0x2C);
    if (fatSectors > sectorCount_) DamagedFile("its allocation table is larger than the file");
    std::vector<uint32_t> fatList;
    for (size_t i = 0; i < kHeaderFatEntries && fatList.size() < fatSectors; ++i) fatList.push_back(LittleU32(bytes_, 0x4C + 4 * i));
    uint32_t difat = LittleU32(bytes_, 0x44);
    const size_t perDifat = sectorSize_ / 4 - 1;
    for (size_t steps = 0; fatList.size() < fatSectors && difat != kEndOfChain && difat != kFree; ++steps) {
        if (difat >= sectorCount_ || steps > sectorCount_) DamagedFile("its allocation table list is broken");
        const size_t at = sectorOffset(difat);
        for (size_t i = 0; i < perDifat && fatList.size() < fatSectors; ++i) fatList.push_back(LittleU32(bytes_, at + 4 * i));
        difat = LittleU32(bytes_, at + 4 * perDifat);
    }
    if (fatList.size() < fatSectors) DamagedFile("its allocation table list is cut short");
    fat_.reserve(fatList.size() * (sectorSize_ / 4));
    for (uint32_t s : fatList) {
        if (s >= sectorCount_) DamagedFile("its allocation table points outside the file");
        const size_t at = sectorOffset(s);
        for (size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(LittleU32(bytes_, at + 4 * i));
    }

    std::string dir = chain(LittleU32(bytes_, 0x30), SIZE_MAX);
    for (size_t at = 0; at + kDirEntry <= dir.size(); at += kDirEntry) {
        Entry e;
        // Names hold at most 32 UTF-16 letters; FreeXL copies the length given into a buffer
        // of that size, so a longer one is refused here before FreeXL sees it.
        const size_t nameBytes = LittleU16(dir, at + 0x40);
        if (nameBytes > 64) DamagedFile("a name in its directory is too long");
        for (size_t i = 0; i + 1 < nameBytes; i += 2) {
            uint16_t ch = LittleU16(dir, at + i);
            if (ch == 0) break;
            e.name += ch < 128 ? char(ch) : '?';
        }
        e.type = uint8_t(dir[at + 0x42]);
        e.start = LittleU32(dir, at + 0x74);
        e.size = LittleU32(dir, at + 0x78);  // the high half is unused by files of 512-byte sectors
        entries_.push_back(std::move(e));
    }
    if (entries_.empty() || entries_[0].type != 5) DamagedFile("its directory has no root");
    miniFat_ = chain(LittleU32(bytes_, 0x3C), SIZE_MAX);
    miniStream_ = chain(entries_[0].start, entries_[0].size);
    if (miniStream_.size() < entries_[0].size) DamagedFile("its short-sector stream is cut short");
    miniStream_.resize(entries_[0].size);
}

size_t CompoundFile::sectorOffset(uint32_t sector) const { return (size_t(sector) + 1) * sectorSize_; }

std::string CompoundFile::chain(uint32_t start, size_t limit) const {
    std::string out;
    size_t steps = 0;
    for (uint32_t s = start; s != kEndOfChain && out.size() < limit; s = fat_[s]) {
        if (s >= sectorCount_ || s >= fat_.size() || ++steps > fat_.size()) DamagedFile("a chain of sectors is broken");
        out.append(bytes_, sectorOffset(s), sectorSize_);
    }
    return out;
}

const CompoundFile::Entry* CompoundFile::find(std::string_view name) const {
    for (const auto& e : entries_) {
        if (e.type != 2 || e.name.size() != name.size()) continue;
        if (std::equal(name.begin(), name.end(), e.name.begin(),
                       [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); }))
            return &e;
    }
    return nullptr;
}

bool CompoundFile::has(std::string_view name) const { return find(name) != nullptr; }

std::string CompoundFile::stream(std::string_view name) const {
    const Entry* e = find(name);
    if (!e) DamagedFile("the stream " + std::string(name) + " is missing");
    std::string out;
    if (e->size < miniCutoff_) {
        // Short streams live in 64-byte sectors of the short-sector stream.
        const size_t miniCount = miniFat_.size() / 4;
        size_t steps = 0;
        for (uint32_t s = e->start; s != kEndOfChain && out.size() < e->size; s = LittleU32(miniFat_, 4 * size_t(s))) {
            if (s >= miniCount || ++steps > miniCount || (size_t(s) + 1) * 64 > miniStream_.size())
                DamagedFile("a chain of short sectors is broken");
            out.append(miniStream_, size_t(s) * 64, 64);
        }
    } else {
        out = chain(e->start, e->size);
    }
    if (out.size() < e->size) DamagedFile("the stream " + std::string(name) + " is cut short");
    out.resize(e->size);
    return out;
}

}  // namespace workbook::detail
