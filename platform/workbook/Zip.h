#pragma once
// The zip container of a workbook file. A package read from a file keeps the file's bytes,
// still compressed: a part the engine leaves alone is copied into the next file as it came
// (never inflated and deflated again), and a part it reads is inflated as a stream, a piece
// at a time. Writing puts changed parts in from memory or already deflated (the sheets,
// compressed as their XML is made) and reads the new file back as the package from then on.
// Only the engine's own .cpp files include this.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace workbook::detail {

class ZipArchive;

// The largest part the engine reads, far above any sheet the program reads or writes.
constexpr uint64_t MaxPartBytes = uint64_t(1) << 30;

// One part's bytes as they inflate. A part that inflates past MaxPartBytes, or to another
// size than its entry claims (as soon as it passes it), or that does not inflate, is refused
// as damaged.
class PartStream {
public:
    virtual ~PartStream() = default;
    // Up to n bytes into `into`; 0 at the end of the part.
    virtual size_t read(char* into, size_t n) = 0;
};

struct Part {
    std::string name;
    int64_t entry = -1;  // its entry in the file the package was read from; -1: the bytes are in `data`
    std::string data;
};

class Package {
public:
    Package();
    ~Package();
    Package(Package&&) noexcept;
    Package& operator=(Package&&) noexcept;

    // The parts of a file. Entries named outside the package ("../x", "/x", "C:/x") are left
    // behind; a part whose entry claims more than MaxPartBytes is refused as damaged.
    static Package read(const std::string& path);
    // A package of parts held in memory (a new workbook).
    static Package ofParts(std::vector<Part> parts);

    const std::vector<Part>& parts() const { return parts_; }
    const Part* find(std::string_view name) const;
    void remove(std::string_view name);

    std::string bytes(const Part& part) const;
    std::unique_ptr<PartStream> stream(const Part& part) const;
    // Inflates every part of the file not read yet, so that damage anywhere in the file is
    // found when it is opened, not when a part is copied into the next file.
    void checkUnread() const;

private:
    friend class PackageWriter;
    std::shared_ptr<ZipArchive> archive_;
    std::vector<Part> parts_;
};

// XML (or any bytes) deflated as they are written, for a part too large to hold inflated.
class DeflatedPart {
public:
    DeflatedPart();
    ~DeflatedPart();
    DeflatedPart(DeflatedPart&&) noexcept;
    DeflatedPart& operator=(DeflatedPart&&) noexcept;

    void write(std::string_view bytes);
    void finish();

    struct State;  // what the zip layer in Zip.cpp reads from

private:
    friend class PackageWriter;
    std::unique_ptr<State> state_;
};

// A new file: parts added in the order they go into it. Nothing is written before commit;
// the file is replaced only once the new one is complete.
class PackageWriter {
public:
    // Refuses, before anything is made, a file marked read-only (replacing it would get
    // round the mark).
    explicit PackageWriter(std::string path);
    ~PackageWriter();

    void copy(const Package& from, const Part& part);  // as it is in `from`
    void add(const std::string& name, std::string data);
    void add(const std::string& name, DeflatedPart data);
    // Writes the file and gives what was written as a package.
    Package commit();

private:
    struct Entry;
    std::string path_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace workbook::detail
