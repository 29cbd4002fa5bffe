// Old binary workbooks (.xls, the format of Excel 97-2003), read into the same model as an
// .xlsx. FreeXL reads the workbook: its sheets and each cell's number, text or date. It
// leaves out things the program reads as well: the results formulas carry, Booleans (it
// gives them as 1 and 0), error values, the cells' number formats, and the time of day
// behind a number shown as a date. Those come from a pass of our own over the records of
// the workbook stream, which looks at nothing else; it runs first, and FreeXL fills what
// it left empty. The formulas themselves are not read: a formula cell holds its result.
// FreeXL runs in a child process (FreeXlChild, below), so that its faults on damaged files
// cannot end the program.
#include <freexl.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/basic/Strings.h"
#include "platform/workbook/Parts.h"

namespace workbook::detail {

namespace {

const char* const kPasswordProtected =
    "it is protected by a password. Open it in your spreadsheet program, save a copy without the password "
    "and choose that copy.";

// Record types of the workbook stream.
enum : uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kBoundSheet = 0x0085,
    kNumber = 0x0203,
    kRk = 0x027E,
    kMulRk = 0x00BD,
    kLabelSst = 0x00FD,
    kLabel = 0x0204,
    kRString = 0x00D6,
    kBlank = 0x0201,
    kMulBlank = 0x00BE,
    kBoolErr = 0x0205,
    kFormula = 0x0006,
    kString = 0x0207,
    kContinue = 0x003C,
    kShrFmla = 0x04BC,
    kArray = 0x0221,
    kTable = 0x0236,
};
constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kWorksheetSubstream = 0x0010;

struct Record {
    uint16_t type = 0;
    std::string_view data;
};

double F64(std::string_view d, size_t at) {
    double v = 0;
    std::memcpy(&v, d.data() + at, 8);
    return v;
}

void Need(const Record& r, size_t bytes) {
    if (r.data.size() < bytes) DamagedFile("a record is shorter than its kind");
}

// The records of the stream from a given offset: type, length, data.
class Records {
public:
    Records(std::string_view stream, size_t at) : stream_(stream), at_(at) {
        if (at > stream.size()) DamagedFile("a sheet starts past the end of the workbook");
    }
    bool next(Record& r) {
        if (at_ + 4 > stream_.size()) return false;
        r.type = LittleU16(stream_, at_);
        size_t len = LittleU16(stream_, at_ + 2);
        if (at_ + 4 + len > stream_.size()) DamagedFile("a record runs past the end of the workbook");
        r.data = stream_.substr(at_ + 4, len);
        at_ += 4 + len;
        return true;
    }
    uint16_t peekType() const { return at_ + 4 <= stream_.size() ? LittleU16(stream_, at_) : 0; }

private:
    std::string_view stream_;
    size_t at_;
};

std::string Utf8(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            basic::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            basic::AppendUtf8(out, 0xFFFD);
        } else {
            basic::AppendUtf8(out, u);
        }
    }
    return out;
}

// Appends up to `count` characters stored from `at` (one byte each, the first 256 code
// points, or two bytes each, as `wide` says); returns how many were there.
size_t TakeChars(std::u16string& units, std::string_view d, size_t at, size_t count, bool wide) {
    size_t width = wide ? 2 : 1;
    size_t have = at < d.size() ? std::min(count, (d.size() - at) / width) : 0;
    for (size_t i = 0; i < have; ++i)
        units += wide ? char16_t(LittleU16(d, at + 2 * i)) : char16_t(uint8_t(d[at + i]));
    return have;
}

// A string whose characters follow its count and flags in the record (a format code, a
// sheet name); the whole string is in the one record.
std::string ShortString(const Record& r, size_t at, size_t count) {
    Need(r, at + 1);
    bool wide = r.data[at] & 1;
    std::u16string units;
    if (TakeChars(units, r.data, at + 1, count, wide) != count) DamagedFile("a text runs past its record");
    return Utf8(units);
}

// What the records before the first sheet say.
struct Globals {
    bool biff8 = false;
    std::map<uint16_t, std::string> formats;  // number format codes by their index
    std::vector<uint16_t> xfFormat;           // the number format index of each cell style
    struct Sheet {
        std::string name;
        uint32_t offset = 0;
        size_t end = 0;  // where the next sheet starts, or the end of the stream
        uint8_t state = 0, type = 0;
    };
    std::vector<Sheet> sheets;
};

Globals ReadGlobals(std::string_view stream) {
    Globals g;
    Records rec(stream, 0);
    Record r;
    // The older formats start with other records; FreeXL reads those alone.
    if (!rec.next(r) || r.type != kBof || r.data.size() < 4) return g;
    g.biff8 = LittleU16(r.data, 0) == kBiff8;
    while (rec.next(r)) {
        switch (r.type) {
        case kEof: return g;
        case kFilePass: Fail(kPasswordProtected);
        case kFormat:
            if (g.biff8) {
                Need(r, 5);
                g.formats[LittleU16(r.data, 0)] = ShortString(r, 4, LittleU16(r.data, 2));
            }
            break;
        case kXf:
            if (g.biff8) {
                Need(r, 4);
                g.xfFormat.push_back(LittleU16(r.data, 2));
            }
            break;
        case kBoundSheet:
            if (g.biff8) {
                Need(r, 8);
                Globals::Sheet s;
                s.offset = LittleU32(r.data, 0);
                s.state = uint8_t(r.data[4]) & 3;
                s.type = uint8_t(r.data[5]);
                s.name = ShortString(r, 7, uint8_t(r.data[6]));
                g.sheets.push_back(std::move(s));
            }
            break;
        default: break;
        }
    }
    DamagedFile("the workbook's first section has no end");
}

// Each sheet's records end before the next sheet's start: sheets that share or overlap
// their records would have them read once for each (a small file could make a walk
// without end, or a model of every cell many times over).
void MarkSheetEnds(std::vector<Globals::Sheet>& sheets, size_t streamSize) {
    std::vector<uint32_t> starts;
    for (const auto& s : sheets) starts.push_back(s.offset);
    std::sort(starts.begin(), starts.end());
    if (std::adjacent_find(starts.begin(), starts.end()) != starts.end()) DamagedFile("two of its sheets start at one place");
    for (auto& s : sheets) {
        auto next = std::upper_bound(starts.begin(), starts.end(), s.offset);
        s.end = next == starts.end() ? streamSize : size_t(*next);
    }
}

// The size each worksheet gives itself (its DIMENSION record) is what FreeXL makes room
// for, cell by cell; one past what the format can hold is refused before FreeXL sees it.
void CheckSheetSizes(std::string_view stream, const Globals& g) {
    constexpr uint16_t kDimension = 0x0200;
    for (const auto& s : g.sheets) {
        if (s.type != 0) continue;
        Records rec(stream.substr(0, s.end), s.offset);
        Record r;
        for (int depth = 0; rec.next(r);) {
            if (r.type == kBof) ++depth;
            else if (r.type == kEof && --depth <= 0) break;
            else if (r.type == kDimension && depth == 1) {
                Need(r, 12);
                if (LittleU32(r.data, 4) > 65536 || LittleU16(r.data, 10) > 256)
                    DamagedFile("the sheet " + s.name + " claims more rows or columns than the format has");
            }
        }
    }
}

formula::ErrorCode ErrorOf(uint8_t code) {
    switch (code) {
    case 0x00: return formula::ErrorCode::Null;
    case 0x07: return formula::ErrorCode::Div0;
    case 0x17: return formula::ErrorCode::Ref;
    case 0x1D: return formula::ErrorCode::Name;
    case 0x24: return formula::ErrorCode::Num;
    case 0x2A: return formula::ErrorCode::NA;
    default: return formula::ErrorCode::Value;
    }
}

double RkNumber(uint32_t rk) {
    double v;
    if (rk & 2) {
        v = double(int32_t(rk) >> 2);
    } else {
        uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

void SetNumber(CellData& c, double v) {
    if (std::isfinite(v)) c.setNumber(v);
    else c.setError(formula::ErrorCode::Num);
}

// The cell styles of the file as styles of the model: only the number format is carried.
class StyleMap {
public:
    StyleMap(StyleTable& styles, const Globals& g) : styles_(styles), g_(g), xf_(g.xfFormat.size(), -1) {}
    uint32_t xf(uint16_t ixfe) {
        if (ixfe >= xf_.size()) return 0;
        if (xf_[ixfe] < 0) xf_[ixfe] = forFormat(g_.xfFormat[ixfe]);
        return uint32_t(xf_[ixfe]);
    }
    // A style with a date, date-and-time or time format, for what FreeXL alone tells as such.
    uint32_t builtin(int numFmtId) {
        XfSpec spec;
        spec.numFmtId = numFmtId;
        return styles_.xfIndex(spec);
    }

private:
    int64_t forFormat(uint16_t index) {
        auto it = g_.formats.find(index);
        std::string code = it != g_.formats.end() ? it->second : BuiltinNumberFormat(index);
        int id = styles_.numFmtId(code);
        return id == 0 ? 0 : builtin(id);
    }
    StyleTable& styles_;
    const Globals& g_;
    std::vector<int64_t> xf_;
};

class SheetRecords {
public:
    SheetRecords(BookModel& book, SheetModel& m, StyleMap& styles) : book_(book), m_(m), styles_(styles) {}

    void read(std::string_view stream, uint32_t offset) {
        Records rec(stream, offset);
        Record r;
        if (!rec.next(r) || r.type != kBof) DamagedFile("a sheet does not start where the workbook says");
        Need(r, 4);
        if (LittleU16(r.data, 2) != kWorksheetSubstream) return;  // a sheet of another kind
        int depth = 1;                                       // charts inside the sheet nest
        while (rec.next(r)) {
            if (r.type == kBof) {
                ++depth;
                continue;
            }
            if (r.type == kEof) {
                if (--depth == 0) return;
                continue;
            }
            if (depth == 1) record(r, rec);
        }
        DamagedFile("the sheet " + m_.name + " has no end");
    }

private:
    CellData& cell(uint16_t row, uint16_t col) {
        if (col >= MaxColumns) DamagedFile("a cell lies outside the sheet");
        return m_.cellRef(int32_t(row) + 1, int32_t(col) + 1);
    }
    CellData& styled(const Record& r, size_t at) {
        CellData& c = cell(LittleU16(r.data, at), LittleU16(r.data, at + 2));
        c.xf = styles_.xf(LittleU16(r.data, at + 4));
        return c;
    }
    // An empty cell is kept only for a number format, as an .xlsx keeps it.
    void blank(uint16_t row, uint16_t col, uint16_t ixfe) {
        if (uint32_t xf = styles_.xf(ixfe)) cell(row, col).xf = xf;
    }

    void record(const Record& r, Records& rec) {
        switch (r.type) {
        case kNumber:
            Need(r, 14);
            SetNumber(styled(r, 0), F64(r.data, 6));
            break;
        case kRk:
            Need(r, 10);
            SetNumber(styled(r, 0), RkNumber(LittleU32(r.data, 6)));
            break;
        case kMulRk: {
            Need(r, 6);
            uint16_t row = LittleU16(r.data, 0), col = LittleU16(r.data, 2);
            for (size_t at = 4; at + 6 + 2 <= r.data.size(); at += 6, ++col) {
                CellData& c = cell(row, col);
                c.xf = styles_.xf(LittleU16(r.data, at));
                SetNumber(c, RkNumber(LittleU32(r.data, at + 2)));
            }
            break;
        }
        case kLabelSst:
        case kLabel:
        case kRString:  // the text itself comes from FreeXL
            Need(r, 6);
            styled(r, 0);
            break;
        case kBlank:
            Need(r, 6);
            blank(LittleU16(r.data, 0), LittleU16(r.data, 2), LittleU16(r.data, 4));
            break;
        case kMulBlank: {
            Need(r, 6);
            uint16_t row = LittleU16(r.data, 0), col = LittleU16(r.data, 2);
            for (size_t at = 4; at + 2 + 2 <= r.data.size(); at += 2, ++col) blank(row, col, LittleU16(r.data, at));
            break;
        }
        case kBoolErr: {
            Need(r, 8);
            CellData& c = styled(r, 0);
            if (r.data[7]) c.setError(ErrorOf(uint8_t(r.data[6])));
            else c.setBoolean(r.data[6] != 0);
            break;
        }
        case kFormula: {
            Need(r, 20);
            CellData& c = styled(r, 0);
            if (LittleU16(r.data, 12) != 0xFFFF) {
                SetNumber(c, F64(r.data, 6));
                break;
            }
            switch (uint8_t(r.data[6])) {
            case 0: {  // the text follows in a record of its own, after the formula's shared parts
                Record text;
                while (rec.peekType() == kShrFmla || rec.peekType() == kArray || rec.peekType() == kTable) rec.next(text);
                if (rec.peekType() == kString && rec.next(text))
                    c.setText(book_.texts.intern(formulaText(text, rec)));
                break;
            }
            case 1: c.setBoolean(r.data[8] != 0); break;
            case 2: c.setError(ErrorOf(uint8_t(r.data[8]))); break;
            case 3: c.setText(book_.texts.intern("")); break;
            default: break;
            }
            break;
        }
        default: break;
        }
    }

    // A formula's text result; a long one goes on in records that each start with its own flags.
    std::string formulaText(const Record& first, Records& rec) {
        Need(first, 3);
        size_t count = LittleU16(first.data, 0);
        std::u16string units;
        units.reserve(count);
        size_t got = TakeChars(units, first.data, 3, count, first.data[2] & 1);
        Record more;
        while (got < count && rec.peekType() == kContinue) {
            rec.next(more);
            if (more.data.empty()) continue;
            got += TakeChars(units, more.data, 1, count - got, more.data[0] & 1);
        }
        if (got < count) DamagedFile("a formula's text runs past its records");
        return Utf8(units);
    }

    BookModel& book_;
    SheetModel& m_;
    StyleMap& styles_;
};

// The date a FreeXL text gives ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS") as a
// serial of the value model.
double DateText(const char* text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3)
        return basic::DateSerial(y, mo, d).serial() + (h * 3600 + mi * 60 + s) / 86400.0;
    if (std::sscanf(text, "%d:%d:%d", &h, &mi, &s) == 3) return (h * 3600 + mi * 60 + s) / 86400.0;
    DamagedFile("a date cannot be read");
}

std::string FreeXlProblem(int rc) {
    switch (rc) {
    case FREEXL_INSUFFICIENT_MEMORY: return "it is too large to read.";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "it holds no Excel workbook.";
    case FREEXL_FILE_NOT_FOUND: return "it cannot be read.";
    default: return "the file is damaged (reading stopped with error " + std::to_string(rc) + ").";
    }
}

// FreeXL reads the file in a process of its own. On some damaged files FreeXL 1.0.6 reads
// and writes past its buffers (fuzzing found several), and that must end the reading, not
// the program. The child writes what FreeXL gives into a file, sheet by sheet:
//   'I' BIFF version, date mode, password flag, sheet count (u32 each)
//   'S' name (u32 length, bytes), rows, columns (u32)   'C' row (u32), column (u16),
//   type (u8), then a double or a text (u32 length, bytes)   'E' end of the sheet
//   'D' done   'X' FreeXL's error code (i32)
// A child that stops without 'D' or 'X' met damage FreeXL could not survive.
constexpr unsigned kChildSeconds = 300;
// FreeXL makes room for every cell a sheet claims (16 bytes each, up to 65,536 x 256 of
// them, sheet after sheet), and the child writes each text cell's whole text however
// often the cell repeats it: a file of a few kilobytes could ask for gigabytes. Both are
// bounded; a real workbook needs a small part of either.
constexpr rlim_t kChildMemory = rlim_t(1) << 30;
constexpr rlim_t kChildOutput = rlim_t(1) << 30;

// The address space the child has now (inherited from the program), to which it may add kChildMemory.
rlim_t AddressSpaceInUse() {
    char buf[64] = {0};
    int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    return n > 0 ? rlim_t(std::strtoull(buf, nullptr, 10)) * rlim_t(::sysconf(_SC_PAGESIZE)) : 0;
}

void LimitChild() {
    ::alarm(kChildSeconds);
    auto lower = [](auto resource, rlim_t to) {
        rlimit lim{};
        if (::getrlimit(resource, &lim) != 0) return;
        if (lim.rlim_cur == RLIM_INFINITY || lim.rlim_cur > to) lim.rlim_cur = to;
        ::setrlimit(resource, &lim);
    };
    if (rlim_t inUse = AddressSpaceInUse()) lower(RLIMIT_AS, inUse + kChildMemory);
    lower(RLIMIT_FSIZE, kChildOutput);  // past it the child ends (SIGXFSZ)
}

class ChildWriter {
public:
    explicit ChildWriter(int fd) : fd_(fd) {}
    ~ChildWriter() { flush(); }
    void byte(char c) { buf_ += c; }
    template <class T>
    void put(T v) {
        buf_.append(reinterpret_cast<const char*>(&v), sizeof v);
        if (buf_.size() >= (1u << 16)) flush();
    }
    void text(const char* t) {
        uint32_t n = t ? uint32_t(std::strlen(t)) : 0;
        put(n);
        buf_.append(t ? t : "", n);
    }
    void flush() {
        const char* p = buf_.data();
        size_t left = buf_.size();
        while (left > 0) {
            ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(3);  // no room left
            p += n;
            left -= size_t(n);
        }
        buf_.clear();
    }

private:
    int fd_;
    std::string buf_;
};

// `textsOnly`: the records gave every number already (a BIFF8 workbook), so only texts are sent.
[[noreturn]] void RunFreeXl(const std::string& path, int fd, bool textsOnly) {
    LimitChild();
    {
        ChildWriter out(fd);
        auto failed = [&](int rc) {
            out.byte('X');
            out.put(int32_t(rc));
            out.flush();
            ::_exit(0);
        };
        const void* handle = nullptr;
        int rc = freexl_open(path.c_str(), &handle);
        if (rc != FREEXL_OK) failed(rc);
        if (!handle) failed(FREEXL_CRAFTED_FILE);  // success reported, but no workbook
        unsigned info[4] = {0, 0, 0, 0};
        const unsigned short what[4] = {FREEXL_BIFF_VERSION, FREEXL_BIFF_DATEMODE, FREEXL_BIFF_PASSWORD, FREEXL_BIFF_SHEET_COUNT};
        for (int i = 0; i < 4; ++i) freexl_get_info(handle, what[i], &info[i]);
        out.byte('I');
        for (unsigned v : info) out.put(uint32_t(v));
        for (unsigned i = 0; i < info[3]; ++i) {
            const char* name = nullptr;
            unsigned rows = 0;
            unsigned short cols = 0;
            if ((rc = freexl_get_worksheet_name(handle, (unsigned short)i, &name)) != FREEXL_OK ||
                (rc = freexl_select_active_worksheet(handle, (unsigned short)i)) != FREEXL_OK ||
                (rc = freexl_worksheet_dimensions(handle, &rows, &cols)) != FREEXL_OK)
                failed(rc);
            out.byte('S');
            out.text(name);
            out.put(uint32_t(rows));
            out.put(uint32_t(cols));
            for (unsigned r = 0; r < rows; ++r)
                for (unsigned short c = 0; c < cols; ++c) {
                    FreeXL_CellValue v;
                    if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK || v.type == FREEXL_CELL_NULL) continue;
                    if (textsOnly && v.type != FREEXL_CELL_TEXT && v.type != FREEXL_CELL_SST_TEXT) continue;
                    out.byte('C');
                    out.put(uint32_t(r));
                    out.put(uint16_t(c));
                    out.put(uint8_t(v.type));
                    if (v.type == FREEXL_CELL_INT) out.put(double(v.value.int_value));
                    else if (v.type == FREEXL_CELL_DOUBLE) out.put(v.value.double_value);
                    else out.text(v.value.text_value);
                }
            out.byte('E');
        }
        out.byte('D');
        freexl_close(handle);
    }
    ::_exit(0);
}

// The reading side. The child writes into an anonymous file and the parent reads it once
// the child has ended: while both live, every page the parent writes is copied first, so
// the parent meanwhile reads the records of its own, which it only reads. The child is
// stopped and waited for whatever happens.
class FreeXlChild {
public:
    FreeXlChild(const std::string& path, bool textsOnly) {
        fd_ = ::memfd_create("ledgra-freexl", MFD_CLOEXEC);
        if (fd_ < 0) Fail("it cannot be read (no room for reading it).");
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) Fail("it cannot be read (no process).");
        if (pid_ == 0) {
            try {
                RunFreeXl(path, fd_, textsOnly);
            } catch (...) {
            }
            ::_exit(2);
        }
    }
    ~FreeXlChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitForIt();
        }
        if (fd_ >= 0) ::close(fd_);
    }
    // Waits for the child to end; what it wrote is read from the start.
    void wait() {
        waitForIt();
        if (::lseek(fd_, 0, SEEK_SET) != 0) DamagedFile("reading it went wrong");
    }
    // Reads exactly n bytes; a child that stopped early met damage it could not survive.
    void read(void* to, size_t n) {
        char* p = static_cast<char*>(to);
        while (n > 0) {
            if (at_ == buf_.size()) fill();
            size_t k = std::min(n, buf_.size() - at_);
            std::memcpy(p, buf_.data() + at_, k);
            at_ += k;
            p += k;
            n -= k;
        }
    }
    template <class T>
    T get() {
        T v;
        read(&v, sizeof v);
        return v;
    }
    std::string text() {
        std::string t(get<uint32_t>(), '\0');
        read(t.data(), t.size());
        return t;
    }

private:
    void waitForIt() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        status_ = status;
        pid_ = -1;
    }
    void fill() {
        buf_.resize(1 << 16);
        ssize_t n;
        do n = ::read(fd_, buf_.data(), buf_.size());
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            buf_.clear();
            at_ = 0;
            if (WIFSIGNALED(status_) && WTERMSIG(status_) == SIGXFSZ) Fail("it is too large to read.");
            DamagedFile("reading it stopped part of the way");
        }
        buf_.resize(size_t(n));
        at_ = 0;
    }
    pid_t pid_ = -1;
    int status_ = 0;
    int fd_ = -1;
    std::string buf_;
    size_t at_ = 0;
};

}  // namespace

void ReadXls(BookModel& book, const std::string& path) {
    std::string stream;
    {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) Fail("it cannot be read.");
        CompoundFile container(std::move(bytes));
        // A password-protected .xlsx is a compound file holding the encrypted package.
        if (container.has("EncryptedPackage")) Fail(kPasswordProtected);
        if (container.has("Workbook")) stream = container.stream("Workbook");
        else if (container.has("Book")) stream = container.stream("Book");
        else Fail("it is not an Excel workbook (it holds no workbook stream).");
    }
    Globals globals = ReadGlobals(stream);
    MarkSheetEnds(globals.sheets, stream.size());
    if (globals.biff8) CheckSheetSizes(stream, globals);

    FreeXlChild xl(path, globals.biff8);
    // While FreeXL reads, the records give every worksheet's numbers, results and formats.
    StyleMap styles(book.styles, globals);
    std::map<std::string, std::unique_ptr<SheetModel>> walked;
    if (globals.biff8)
        for (const auto& s : globals.sheets) {
            if (s.type != 0 || walked.count(s.name)) continue;
            auto m = std::make_unique<SheetModel>();
            m->name = s.name;
            if (s.state) m->state = s.state == 1 ? "hidden" : "veryHidden";
            SheetRecords(book, *m, styles).read(std::string_view(stream).substr(0, s.end), s.offset);
            walked[s.name] = std::move(m);
        }
    xl.wait();

    char kind = xl.get<char>();
    if (kind == 'X') Fail(FreeXlProblem(xl.get<int32_t>()));
    if (kind != 'I') DamagedFile("reading it went wrong");
    xl.get<uint32_t>();  // the BIFF version: the records told it already
    const uint32_t dateMode = xl.get<uint32_t>();
    if (xl.get<uint32_t>() == FREEXL_BIFF_OBFUSCATED) Fail(kPasswordProtected);
    if (xl.get<uint32_t>() == 0) Fail("it holds no worksheet.");
    if (dateMode == FREEXL_BIFF_DATEMODE_1904) {
        book.date1904 = true;
        EnsureAttr(book.workbookDom->child("workbook").child("workbookPr"), "date1904") = 1;
    }

    for (kind = xl.get<char>(); kind == 'S'; kind = xl.get<char>()) {
        std::string name = xl.text();
        // Each walked sheet is taken once: a damaged file may name two sheets alike.
        std::unique_ptr<SheetModel> m;
        if (auto it = walked.find(name); it != walked.end()) {
            m = std::move(it->second);
            walked.erase(it);
        } else {
            m = std::make_unique<SheetModel>();
        }
        m->name = name;
        m->dirty = true;
        if (!IsValidSheetName(m->name) || book.sheetNameTaken(m->name))
            DamagedFile("a sheet is named \"" + m->name + "\", which no workbook can hold");
        const uint32_t rows = xl.get<uint32_t>(), cols = xl.get<uint32_t>();
        if (rows > uint32_t(MaxRows) || cols > uint32_t(MaxColumns)) DamagedFile("the sheet " + m->name + " is larger than a sheet can be");

        for (kind = xl.get<char>(); kind == 'C'; kind = xl.get<char>()) {
            const uint32_t r = xl.get<uint32_t>();
            const uint16_t c = xl.get<uint16_t>();
            const uint8_t type = xl.get<uint8_t>();
            double number = 0;
            std::string text;
            if (type == FREEXL_CELL_INT || type == FREEXL_CELL_DOUBLE) number = xl.get<double>();
            else text = xl.text();
            if (r >= rows || c >= cols) DamagedFile("a cell lies outside its sheet");
            CellData& cell = m->cellRef(int32_t(r) + 1, int32_t(c) + 1);
            if (cell.hasValue()) continue;  // read already, more exactly, from the records
            switch (type) {
            case FREEXL_CELL_INT:
            case FREEXL_CELL_DOUBLE: SetNumber(cell, number); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: cell.setText(book.texts.intern(text)); break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.setNumber(book.fileSerial(DateText(text.c_str())));
                if (!book.styles.isDateFormat(book.styles.xf(cell.xf).numFmtId))
                    cell.xf = styles.builtin(type == FREEXL_CELL_DATE ? 14 : type == FREEXL_CELL_TIME ? 21 : 22);
                break;
            default: break;
            }
        }
        if (kind != 'E') DamagedFile("reading it went wrong");
        book.newSheet(std::move(m));
    }
    if (kind == 'X') Fail(FreeXlProblem(xl.get<int32_t>()));
    if (kind != 'D') DamagedFile("a sheet of it cannot be read");
}

}  // namespace workbook::detail
