#pragma once
// Writes a compound file, the container of the old binary .xls workbooks, holding one stream
// (named "Workbook" unless told otherwise): for tests and fuzz targets that make the records
// of a workbook stream themselves. Header, one sector of allocation table, one of directory, then the stream in
// 512-byte sectors (padded with zeros to 4,096 bytes, so that it never goes into short
// sectors; cut at 64,512 bytes, what one sector of allocation table can chain).
#include <cstdint>
#include <string>

namespace wbtest {

inline std::string le16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
inline std::string le32(uint32_t v) { return le16(uint16_t(v)) + le16(uint16_t(v >> 16)); }

inline std::string CompoundFileOf(std::string stream, const std::string& name = "Workbook") {
    if (stream.size() < 4096) stream.resize(4096, '\0');
    if (stream.size() > 126 * 512) stream.resize(126 * 512);
    const uint32_t size = uint32_t(stream.size());
    const size_t sectors = (stream.size() + 511) / 512;
    stream.resize(sectors * 512, '\0');
    std::string header(512, '\0');
    const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    header.replace(0, 8, reinterpret_cast<const char*>(sig), 8);
    header.replace(0x18, 10, le16(0x3E) + le16(3) + le16(0xFFFE) + le16(9) + le16(6));
    header.replace(0x2C, 4, le32(1));           // one sector of allocation table, sector 0
    header.replace(0x30, 4, le32(1));           // the directory in sector 1
    header.replace(0x38, 4, le32(4096));
    header.replace(0x3C, 4, le32(0xFFFFFFFE));  // no short-sector table
    header.replace(0x44, 4, le32(0xFFFFFFFE));
    for (size_t i = 0; i < 109; ++i) header.replace(0x4C + 4 * i, 4, le32(i == 0 ? 0 : 0xFFFFFFFF));
    std::string fat = le32(0xFFFFFFFD) + le32(0xFFFFFFFE);
    for (size_t i = 0; i < sectors; ++i) fat += le32(i + 1 == sectors ? 0xFFFFFFFE : uint32_t(3 + i));
    fat.resize(512, '\xFF');
    auto entry = [](const std::string& name, uint8_t type, uint32_t child, uint32_t start, uint32_t bytes) {
        std::string e(128, '\0');
        for (size_t i = 0; i < name.size(); ++i) e[2 * i] = name[i];
        e.replace(0x40, 2, le16(uint16_t(2 * name.size() + 2)));
        e[0x42] = char(type);
        e[0x43] = 1;
        e.replace(0x44, 12, le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + le32(child));
        e.replace(0x74, 8, le32(start) + le32(bytes));
        return e;
    };
    std::string dir = entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + entry(name, 2, 0xFFFFFFFF, 2, size);
    dir.resize(512, '\0');
    return header + fat + dir + stream;
}

}  // namespace wbtest
