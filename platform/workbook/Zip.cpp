// The zip container: reading a file's parts (kept compressed, inflated as streams) and
// writing a new file from copied, in-memory and already deflated parts.
#include "platform/workbook/Zip.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/workbook/Model.h"

namespace workbook::detail {

// The bytes of a file, opened as a zip archive.
class ZipArchive {
public:
    // The archive reads straight from `bytes`, which it holds and which libzip is told not to
    // free, so copying is deleted to keep that pointer fixed. When opening fails, libzip leaves
    // the source to the caller, so it is freed here; once opened, the archive owns it. A file that
    // is no zip, or an empty one, ends in the same message.
    ZipArchive(std::string fileBytes, std::string filePath) : path(std::move(filePath)), bytes(std::move(fileBytes)) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source) {
            zip = zip_open_from_source(source, ZIP_RDONLY, &error);
            if (!zip) zip_source_free(source);
        }
        zip_error_fini(&error);
        if (!zip) Fail("\"" + path + "\" is not a workbook this program can read (not an .xlsx file).");
        // One flag per entry index, including entries Package::read skips, so EntryStream and
        // checkUnread can index it by a part's entry number directly.
        done.assign(size_t(zip_get_num_entries(zip, 0)), 0);
    }
    // Discards without writing: the archive is only ever read.
    ~ZipArchive() { zip_discard(zip); }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Example: path "a.xlsx", name "xl/workbook.xml", why "cannot be read" gives "\"a.xlsx\" is
    // damaged: its part xl/workbook.xml cannot be read."
    [[noreturn]] void damaged(const std::string& name, const std::string& why) const {
        Fail("\"" + path + "\" is damaged: its part " + name + " " + why + ".");
    }

    zip_t* zip = nullptr;
    std::string path;                 // for messages
    std::string bytes;                // what the archive reads from
    mutable std::vector<char> done;   // per entry: inflated to its end once, so not damaged
};

namespace {

// How hard parts are deflated. For sheet XML level 5 packs as small as the usual 6 (a
// million cells: 4.52 MB against 4.54 MB) in little more than half the time (0.42 s against
// 0.74 s), and deflating is most of the time a save takes.
constexpr int kDeflateLevel = 5;

// A part inflating from its entry. The size the entry claims is not trusted to allocate by:
// what counts is what inflates, and a part whose two differ is damaged.
class EntryStream : public PartStream {
public:
    // The claimed size is taken only when libzip reports one; without it only MaxPartBytes bounds
    // what the part may inflate to.
    EntryStream(std::shared_ptr<const ZipArchive> archive, int64_t entry, std::string name)
        : archive_(std::move(archive)), entry_(entry), name_(std::move(name)) {
        zip_stat_t st;
        if (zip_stat_index(archive_->zip, zip_uint64_t(entry_), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            claimed_ = st.size;
            sizeKnown_ = true;
        }
        file_ = zip_fopen_index(archive_->zip, zip_uint64_t(entry_), 0);
        if (!file_) archive_->damaged(name_, "cannot be read");
    }
    ~EntryStream() override { zip_fclose(file_); }

    // Each piece is checked before it counts: over MaxPartBytes, or past the claimed size, the
    // part is refused at the read that would cross the bound. Example: an entry claiming 1,000
    // bytes whose pieces bring the total to 1,200 fails on that piece. At the end, a total short
    // of the claim is damage too; only a part that reaches its end exactly is marked done, and
    // later reads return 0.
    size_t read(char* into, size_t n) override {
        if (ended_) return 0;
        zip_int64_t got = zip_fread(file_, into, n);
        if (got < 0) archive_->damaged(name_, "cannot be read");
        if (got == 0) {
            if (sizeKnown_ && total_ != claimed_) archive_->damaged(name_, "cannot be read");
            ended_ = true;
            archive_->done[size_t(entry_)] = 1;
            return 0;
        }
        if (total_ + zip_uint64_t(got) > MaxPartBytes) archive_->damaged(name_, "is larger than a workbook part can be");
        // Refused as soon as it inflates past its entry's size: read on, a few kilobytes of
        // file could keep the reader busy with gigabytes.
        if (sizeKnown_ && total_ + zip_uint64_t(got) > claimed_) archive_->damaged(name_, "inflates past the size its entry gives");
        total_ += zip_uint64_t(got);
        return size_t(got);
    }

private:
    std::shared_ptr<const ZipArchive> archive_;
    int64_t entry_;
    std::string name_;
    zip_file_t* file_ = nullptr;
    // total_ counts the inflated bytes handed out so far, compared with claimed_ on every read.
    zip_uint64_t claimed_ = 0, total_ = 0;
    bool sizeKnown_ = false, ended_ = false;
};

// Entry names that climb out of the package ("../x") or are absolute ("/x", "C:/x") are
// never parts of a workbook.
bool isPartName(std::string_view name) {
    // Every segment is checked, including the last, because the loop also stops at i == size.
    // Example: "xl/../x" fails on "..", "C:/x" on the colon of its first segment; only the first
    // segment is tested for a colon, so "xl/a:b" passes.
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\') continue;
        std::string_view seg = name.substr(start, i - start);
        if (seg == "..") return false;
        if (start == 0 && seg.find(':') != std::string_view::npos) return false;
        start = i + 1;
    }
    return true;
}

// Why libzip failed: the system's reason when it has one ("No space left on device"), else
// libzip's own words.
std::string reasonOf(zip_error_t* error) {
    // A system code of 0 carries no reason, so libzip's text is used then.
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        return std::strerror(zip_error_code_system(error));
    return zip_error_strerror(error);
}

// The size comes from seeking to the end; a read that stops short returns false. An empty file
// reads as true with no bytes, and ZipArchive then refuses it.
bool readWholeFile(const std::string& path, std::string& into) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    into.resize(size_t(size));
    in.read(into.data(), size);
    return in.gcount() == size;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------
Package::Package() = default;
Package::~Package() = default;
Package::Package(Package&&) noexcept = default;
Package& Package::operator=(Package&&) noexcept = default;

// Entries without a name, folders (a name ending in '/') and names isPartName refuses are left
// out, but each kept part records libzip's index i, so `done` and streams stay aligned. A claimed
// size over MaxPartBytes is refused here, before any byte is inflated.
Package Package::read(const std::string& path) {
    std::string bytes;
    if (!readWholeFile(path, bytes)) Fail("\"" + path + "\" is not a workbook this program can read (not an .xlsx file).");
    Package p;
    p.archive_ = std::make_shared<ZipArchive>(std::move(bytes), path);
    zip_t* za = p.archive_->zip;
    zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;
        if (!isPartName(name)) continue;
        if ((st.valid & ZIP_STAT_SIZE) && st.size > MaxPartBytes) p.archive_->damaged(name, "is larger than a workbook part can be");
        p.parts_.push_back({std::move(name), i, {}});
    }
    return p;
}

// Entry -1 marks every part as held in memory, so stream and bytes read its data and checkUnread
// passes over it; such a package has no archive.
Package Package::ofParts(std::vector<Part> parts) {
    Package p;
    p.parts_ = std::move(parts);
    for (auto& part : p.parts_) part.entry = -1;
    return p;
}

// A linear search that returns the first part of that name.
const Part* Package::find(std::string_view name) const {
    for (const auto& p : parts_)
        if (p.name == name) return &p;
    return nullptr;
}

// Removes every part of that name, not only the first.
void Package::remove(std::string_view name) {
    parts_.erase(std::remove_if(parts_.begin(), parts_.end(), [&](const Part& p) { return p.name == name; }), parts_.end());
}

// The memory stream keeps a reference to part.data, so the Part must outlive the stream; reads
// give 0 once pos reaches the data's end.
std::unique_ptr<PartStream> Package::stream(const Part& part) const {
    if (part.entry >= 0) return std::make_unique<EntryStream>(archive_, part.entry, part.name);
    struct MemoryStream : PartStream {
        explicit MemoryStream(const std::string& d) : data(d) {}
        size_t read(char* into, size_t n) override {
            n = std::min(n, data.size() - pos);
            std::memcpy(into, data.data() + pos, n);
            pos += n;
            return n;
        }
        const std::string& data;
        size_t pos = 0;
    };
    return std::make_unique<MemoryStream>(part.data);
}

// An archive part is read whole through its EntryStream, so its bounds and size checks apply and
// the entry is marked done.
std::string Package::bytes(const Part& part) const {
    if (part.entry < 0) return part.data;
    auto in = stream(part);
    std::string out;
    char buffer[64 * 1024];
    while (size_t got = in->read(buffer, sizeof buffer)) out.append(buffer, got);
    return out;
}

// Inflates to its end each archive part not yet read to its end, discarding the bytes, so that a
// damaged part fails here through EntryStream even when the engine never needed it. Does nothing
// for a package made by ofParts.
void Package::checkUnread() const {
    if (!archive_) return;
    std::vector<char> buffer(64 * 1024);
    for (const auto& p : parts_) {
        if (p.entry < 0 || archive_->done[size_t(p.entry)]) continue;
        auto in = stream(p);
        while (in->read(buffer.data(), buffer.size())) {
        }
    }
}

// ---------------------------------------------------------------------------------------
// Deflating
// ---------------------------------------------------------------------------------------
struct DeflatedPart::State {
    z_stream z{};
    std::string out;
    // `out` grows ahead of deflate, so only its first `used` bytes hold compressed data until
    // finish trims it.
    size_t used = 0;          // of `out`
    uLong crc = crc32(0, nullptr, 0);
    uint64_t size = 0;        // inflated
    bool finished = false;
    size_t readAt = 0;        // as the zip takes it
    zip_error_t error{};

    // Negative window bits give raw deflate with no zlib header or trailer, as a zip entry holds;
    // the crc is kept separately for the entry's header.
    State() {
        if (deflateInit2(&z, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            Fail("The workbook cannot be saved: there is not enough memory.");
        zip_error_init(&error);
    }
    ~State() {
        deflateEnd(&z);
        zip_error_fini(&error);
    }
    // Whenever under 16 KB of room remains, out grows by half, to at least 64 KB: 64 KB with 50 KB
    // used grows to 96 KB. Z_BUF_ERROR only means no progress was possible, so the loop grows and
    // retries. With Z_NO_FLUSH it returns once all input is taken; with Z_FINISH only at the
    // stream's end.
    void run(int flush) {
        for (;;) {
            if (out.size() - used < 16 * 1024) out.resize(std::max<size_t>(64 * 1024, out.size() + out.size() / 2));
            z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
            z.avail_out = uInt(out.size() - used);
            int rc = deflate(&z, flush);
            used = out.size() - z.avail_out;
            if (rc == Z_STREAM_END) return;
            if (rc != Z_OK && rc != Z_BUF_ERROR) Fail("The workbook cannot be saved: its data cannot be compressed.");
            if (flush == Z_NO_FLUSH && z.avail_in == 0) return;
        }
    }
};

DeflatedPart::DeflatedPart() : state_(std::make_unique<State>()) {}
DeflatedPart::~DeflatedPart() = default;
DeflatedPart::DeflatedPart(DeflatedPart&&) noexcept = default;
DeflatedPart& DeflatedPart::operator=(DeflatedPart&&) noexcept = default;

// Pieces of at most 1 GiB, because zlib counts its input in a 32-bit uInt. The crc and size cover
// the bytes before deflating, as the entry records them.
void DeflatedPart::write(std::string_view bytes) {
    State& s = *state_;
    while (!bytes.empty()) {
        size_t n = std::min<size_t>(bytes.size(), 1u << 30);
        s.crc = crc32(s.crc, reinterpret_cast<const Bytef*>(bytes.data()), uInt(n));
        s.size += n;
        s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        s.z.avail_in = uInt(n);
        s.run(Z_NO_FLUSH);
        bytes.remove_prefix(n);
    }
}

// Calling it again does nothing. Trimming `out` to `used` makes its size the compressed size
// deflatedSource reports.
void DeflatedPart::finish() {
    State& s = *state_;
    if (s.finished) return;
    s.z.next_in = nullptr;
    s.z.avail_in = 0;
    s.run(Z_FINISH);
    s.out.resize(s.used);
    s.out.shrink_to_fit();
    s.finished = true;
}

namespace {

// What the zip reads a deflated part through: its bytes go in as they are, with the sizes
// and checksum already known.
zip_int64_t deflatedSource(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    // OPEN restarts at the first byte, so libzip can read the part more than once; READ returns 0
    // at the end. STAT gives the entry's sizes, method, crc and the current time as its
    // modification time.
    auto& s = *static_cast<DeflatedPart::State*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN: s.readAt = 0; return 0;
    case ZIP_SOURCE_READ: {
        size_t n = std::min<size_t>(size_t(len), s.out.size() - s.readAt);
        std::memcpy(data, s.out.data() + s.readAt, n);
        s.readAt += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        if (len < sizeof(zip_stat_t)) {
            zip_error_set(&s.error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME |
                    ZIP_STAT_ENCRYPTION_METHOD;
        st->size = s.size;
        st->comp_size = s.out.size();
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = zip_uint32_t(s.crc);
        st->mtime = std::time(nullptr);
        st->encryption_method = ZIP_EM_NONE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s.error, data, len);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------
struct PackageWriter::Entry {
    // A Copy entry shares its source archive, keeping it open until commit even if its Package is
    // gone.
    enum Kind { Copy, Data, Deflated } kind;
    std::string name;
    std::shared_ptr<const ZipArchive> source;
    int64_t entry = -1;
    std::string data;
    DeflatedPart deflated;
};

PackageWriter::PackageWriter(std::string path) : path_(std::move(path)) {
    // Replacing the file would get round its read-only mark; refuse as the spreadsheet does.
    struct stat st {};
    // Only an existing file is checked: one with no write bit, or one this process cannot write,
    // is refused; a new path passes.
    if (::stat(path_.c_str(), &st) == 0 &&
        ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path_.c_str(), W_OK) != 0))
        Fail("Cannot save the workbook \"" + path_ + "\": the file is read-only.");
}

PackageWriter::~PackageWriter() = default;

// A part held in memory has no entry to copy from, so it goes in as data.
void PackageWriter::copy(const Package& from, const Part& part) {
    if (part.entry < 0) {
        add(part.name, part.data);
        return;
    }
    auto e = std::make_unique<Entry>();
    e->kind = Entry::Copy;
    e->name = part.name;
    e->source = from.archive_;
    e->entry = part.entry;
    entries_.push_back(std::move(e));
}

void PackageWriter::add(const std::string& name, std::string data) {
    auto e = std::make_unique<Entry>();
    e->kind = Entry::Data;
    e->name = name;
    e->data = std::move(data);
    entries_.push_back(std::move(e));
}

void PackageWriter::add(const std::string& name, DeflatedPart data) {
    // Finished here, so its compressed size and crc are final before libzip asks for them.
    data.finish();
    auto e = std::make_unique<Entry>();
    e->kind = Entry::Deflated;
    e->name = name;
    e->deflated = std::move(data);
    entries_.push_back(std::move(e));
}

Package PackageWriter::commit() {
    const std::string tmp = path_ + ".~saving";
    // With the system's reason where there is one (a full disk, a file-size limit, a missing
    // folder): the user can act on it. The file under the name is replaced only by a whole one.
    auto cannotWrite = [&](const std::string& reason) {
        Fail("Cannot save the workbook \"" + path_ + "\": " + (reason.empty() ? "the file cannot be written" : reason) + ".");
    };
    int err = 0;
    // Everything is written to a file beside the target first; ZIP_TRUNCATE empties one left by an
    // earlier save.
    zip_t* za = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, err);
        const std::string reason = reasonOf(&error);
        zip_error_fini(&error);
        cannotWrite(reason);
    }
    bool ok = true;
    for (auto& e : entries_) {
        zip_source_t* src = nullptr;
        switch (e->kind) {
        case Entry::Copy: src = zip_source_zip(za, e->source->zip, zip_uint64_t(e->entry), 0, 0, -1); break;
        // libzip does not copy or free the buffer, so e->data must live until zip_close; entries_
        // holds it that long.
        case Entry::Data: src = zip_source_buffer(za, e->data.data(), e->data.size(), 0); break;
        case Entry::Deflated: src = zip_source_function(za, deflatedSource, e->deflated.state_.get()); break;
        }
        if (!src) {
            ok = false;
            break;
        }
        // ZIP_FL_OVERWRITE lets a later entry of the same name replace an earlier one.
        zip_int64_t idx = zip_file_add(za, e->name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            zip_source_free(src);
            ok = false;
            break;
        }
        // Only in-memory data is set to kDeflateLevel; copied and deflated parts arrive
        // compressed.
        if (e->kind == Entry::Data) zip_set_file_compression(za, idx, ZIP_CM_DEFLATE, kDeflateLevel);
    }
    std::error_code ec;
    // zip_close does the writing, so a full disk shows up here; on any failure the temporary file
    // is removed and the target is left as it was.
    if (!ok || zip_close(za) != 0) {
        const std::string reason = reasonOf(zip_get_error(za));
        zip_discard(za);
        std::filesystem::remove(tmp, ec);
        cannotWrite(reason);
    }
    // What was written is the package from now on.
    std::string bytes;
    // Cleared first, so a stale errno is never reported as the reason.
    errno = 0;
    if (!readWholeFile(tmp, bytes)) {
        const std::string reason = errno ? std::strerror(errno) : "";
        std::filesystem::remove(tmp, ec);
        cannotWrite(reason);
    }
    Package written;
    // ZipArchive reports an unreadable archive through Fail; the temporary file is removed before
    // the error goes on.
    try {
        written.archive_ = std::make_shared<ZipArchive>(std::move(bytes), path_);
    } catch (...) {
        std::filesystem::remove(tmp, ec);
        cannotWrite("");
    }
    zip_t* wz = written.archive_->zip;
    zip_int64_t n = zip_get_num_entries(wz, 0);
    // Every entry of the new file becomes a part with its index, none filtered, since this program
    // wrote them.
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(wz, zip_uint64_t(i), 0)) written.parts_.push_back({name, i, {}});
    // Renamed last, so the target is replaced only by a complete file; the archive already holds
    // its bytes in memory, so the new name does not matter to it.
    std::filesystem::rename(tmp, path_, ec);
    if (ec) {
        const std::string reason = ec.message();
        std::filesystem::remove(tmp, ec);
        Fail("Cannot save the workbook \"" + path_ + "\": " + reason + ". It may be in use by another program.");
    }
    return written;
}

}  // namespace workbook::detail
