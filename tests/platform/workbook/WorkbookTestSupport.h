#pragma once
// Shared helpers of the workbook engine tests: a scratch folder, the fixtures folder,
// reading one part of a saved package, and zip files made byte by byte (parts of gigabytes
// from a few megabytes, headers claiming what a test wants).
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/basic/Error.h"
#include "platform/workbook/Workbook.h"
#include "support/TestFolder.h"

namespace wbtest {

// One folder per test process, so that runs side by side never meet in one file.
inline std::filesystem::path scratch() { return testsupport::ScratchFolder("workbook-" + std::to_string(::getpid())); }

inline std::string out(const std::string& name) { return (scratch() / name).string(); }

inline std::string fixture(const std::string& name) {
    return std::string(LEDGRA_FIXTURES_DIR) + "/workbook/" + name;
}

// What opening the file gives: "opened", or the engine's error as "error <number>: <text>".
inline std::string openOutcome(const std::string& path) {
    try {
        auto wb = workbook::Workbook::open(path);
        return "opened";
    } catch (const basic::Error& e) {
        return "error " + std::to_string(e.number()) + ": " + e.description();
    }
}

// A stack the program could run on, for a step run in a child process: 4 MB, half of what
// a process's main thread gets. The sanitizers' checks make every stack frame many times larger
// (the sanitizer build instruments the libraries, not the tests' own code, and says so with
// LEDGRA_LIBRARIES_SANITIZED).
#if defined(__SANITIZE_ADDRESS__) || defined(LEDGRA_LIBRARIES_SANITIZED)
constexpr size_t kStack = size_t(64) << 20;
#else
constexpr size_t kStack = size_t(4) << 20;
#endif

// The bytes of one part of a zip package; "<missing>" when it is not there.
inline std::string partOf(const std::string& path, const std::string& part) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) return "<no zip>";
    zip_stat_t st;
    if (zip_stat(za, part.c_str(), 0, &st) != 0) {
        zip_discard(za);
        return "<missing>";
    }
    zip_file_t* f = zip_fopen(za, part.c_str(), 0);
    std::string data(st.size, '\0');
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    zip_discard(za);
    return data;
}

// Rewrites a package with `edit` applied to its parts (name → bytes); parts may be added,
// changed or taken out.
inline void rewritePackage(const std::string& path, const std::function<void(std::map<std::string, std::string>&)>& edit) {
    std::map<std::string, std::string> parts;
    {
        int err = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
        for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) parts[zip_get_name(za, i, 0)] = "";
        zip_discard(za);
        for (auto& [name, data] : parts) data = partOf(path, name);
    }
    edit(parts);
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (auto& [name, data] : parts)
        zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0), ZIP_FL_OVERWRITE);
    zip_close(za);
}

// A zip entry as it goes into a file written by writeZip: its bytes deflated (or stored),
// the checksum of what they inflate to, and the size its headers claim.
struct RawEntry {
    std::string name, bytes;
    uint32_t crc = 0;
    uint64_t size = 0;
    bool deflated = true;
};

// An entry of `text`, deflated.
inline RawEntry deflatedEntry(const std::string& name, const std::string& text) {
    RawEntry e{name, std::string(compressBound(uLong(text.size())) + 64, '\0'), 0, text.size()};
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(e.bytes.data());
    z.avail_out = uInt(e.bytes.size());
    deflate(&z, Z_FINISH);
    e.bytes.resize(z.total_out);
    deflateEnd(&z);
    e.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
    return e;
}

// An entry of head + `times` × unit + tail, made without ever holding it inflated: each piece
// is deflated on its own (a full flush between them), so the unit's deflated bytes repeat. A
// few megabytes of file give gigabytes of part.
inline RawEntry repeatedEntry(const std::string& name, const std::string& head, const std::string& unit, uint64_t times,
                              const std::string& tail) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    auto deflated = [&](const std::string& in, int flush) {
        std::string out(compressBound(uLong(in.size())) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    const std::string h = deflated(head, Z_FULL_FLUSH), u = deflated(unit, Z_FULL_FLUSH), t = deflated(tail, Z_FINISH);
    deflateEnd(&z);
    RawEntry e{name, h, 0, head.size() + unit.size() * times + tail.size()};
    e.bytes.reserve(h.size() + u.size() * times + t.size());
    for (uint64_t i = 0; i < times; ++i) e.bytes += u;
    e.bytes += t;
    auto crcOf = [](const std::string& s) { return crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())); };
    uLong crc = crcOf(head);
    const uLong unitCrc = crcOf(unit);
    for (uint64_t i = 0; i < times; ++i) crc = crc32_combine(crc, unitCrc, z_off_t(unit.size()));
    e.crc = uint32_t(crc32_combine(crc, crcOf(tail), z_off_t(tail.size())));
    return e;
}

// Writes the entries as a zip file, their headers claiming what each says (true or not).
inline void writeZip(const std::string& path, const std::vector<RawEntry>& entries) {
    std::string out, central;
    auto put16 = [](std::string& s, uint32_t v) { s += char(v & 0xFF), s += char(v >> 8 & 0xFF); };
    auto put32 = [&](std::string& s, uint32_t v) { put16(s, v & 0xFFFF), put16(s, v >> 16); };
    for (const auto& e : entries) {
        const uint32_t offset = uint32_t(out.size()), method = e.deflated ? 8 : 0;
        const uint32_t claimed = uint32_t(std::min<uint64_t>(e.size, 0xFFFFFFFF));
        put32(out, 0x04034b50);
        for (uint32_t v : {20u, 0u, method, 0u, 0u}) put16(out, v);
        for (uint32_t v : {e.crc, uint32_t(e.bytes.size()), claimed}) put32(out, v);
        put16(out, uint32_t(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.bytes;
        put32(central, 0x02014b50);
        for (uint32_t v : {20u, 20u, 0u, method, 0u, 0u}) put16(central, v);
        for (uint32_t v : {e.crc, uint32_t(e.bytes.size()), claimed}) put32(central, v);
        for (uint32_t v : {uint32_t(e.name.size()), 0u, 0u, 0u, 0u}) put16(central, v);
        put32(central, 0);
        put32(central, offset);
        central += e.name;
    }
    const uint32_t centralAt = uint32_t(out.size());
    out += central;
    put32(out, 0x06054b50);
    for (uint32_t v : {0u, 0u, uint32_t(entries.size()), uint32_t(entries.size())}) put16(out, v);
    put32(out, uint32_t(central.size()));
    put32(out, centralAt);
    put16(out, 0);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
}

// The parts of a one-sheet workbook around `sheet` and `sharedStrings` (none when empty), each
// deflated; entries in `more` are added, or replace the part of their name.
inline std::vector<RawEntry> bookEntries(const std::string& sheet, const std::string& sharedStrings,
                                         std::vector<RawEntry> more = {}) {
    const std::string decl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    std::map<std::string, std::string> parts = {
        {"[Content_Types].xml",
         decl + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>)"},
        {"_rels/.rels",
         decl + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/_rels/workbook.xml.rels",
         decl + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         decl + R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    if (!sharedStrings.empty()) parts["xl/sharedStrings.xml"] = sharedStrings;
    std::vector<RawEntry> entries;
    for (const auto& [name, text] : parts) {
        bool replaced = false;
        for (const auto& m : more) replaced |= m.name == name;
        if (!replaced) entries.push_back(deflatedEntry(name, text));
    }
    for (auto& m : more) entries.push_back(std::move(m));
    return entries;
}

}  // namespace wbtest
