// Reading a worksheet part: its cells as the XML streams past (never the whole part in
// memory), and the rest of the sheet (columns, merges, page setup …) kept as a small DOM
// that is written back around the cells.
#include <pugixml.hpp>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/workbook/Parts.h"
#include "platform/workbook/XmlReader.h"

namespace workbook::detail {

namespace {

// Attribute numbers read the way the DOM reader reads them: spaces before, a sign, decimal
// or 0x hex digits; a number past the type's range gives the end of the range.
template <class U>
U attributeInteger(const char* s, U lowest, U highest) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    // From here on, the sign is kept apart and the digits are read as an unsigned magnitude. The
    // caller passes lowest as the magnitude of the most negative value, for example 0 -
    // unsigned(INT_MIN), which is 2147483648.
    const bool negative = *s == '-';
    if (*s == '+' || *s == '-') ++s;
    U value = 0;
    bool overflow;
    // OR-ing with a space (0x20) lowers an ASCII letter, so both "0x" and "0X" start hex digits.
    // The same trick makes the a–f check below case-blind.
    if (s[0] == '0' && (s[1] | ' ') == 'x') {
        s += 2;
        while (*s == '0') ++s;
        const char* first = s;
        for (;; ++s) {
            // The subtractions are done unsigned, so a character below '0' or 'a' wraps to a huge
            // value. One "< 10" or "< 6" test then checks both ends of the range.
            unsigned d = unsigned(*s - '0');
            unsigned h = unsigned((*s | ' ') - 'a');
            if (d < 10) value = U(value * 16 + d);
            else if (h < 6) value = U(value * 16 + h + 10);
            else break;
        }
        // Leading zeros were skipped, so only significant digits count. A type of sizeof(U) bytes
        // holds 2 × sizeof(U) hex digits, and any more mean the value wrapped.
        overflow = size_t(s - first) > sizeof(U) * 2;
    } else {
        while (*s == '0') ++s;
        const char* first = s;
        for (; unsigned(*s - '0') < 10; ++s) value = U(value * 10 + unsigned(*s - '0'));
        const size_t digits = size_t(s - first);
        const size_t most = sizeof(U) == 8 ? 20 : 10;
        const char lead = sizeof(U) == 8 ? '1' : '4';
        // most is the digit count of the type's maximum (10 for 32 bits, 20 for 64) and lead is
        // its first digit. With exactly most digits, the value can only have wrapped when the
        // first digit equals lead, and then a wrapped result has its top bit clear. For example,
        // "4294967296" wraps to 0 in 32 bits and counts as overflow, while "4000000000" keeps its
        // top bit set and fits.
        overflow = digits >= most && !(digits == most && (*first < lead || (*first == lead && (value >> (sizeof(U) * 8 - 1)))));
    }
    // A negative result is returned as the two's-complement bits, which the caller casts to
    // signed. "-5" for asInt gives U(0-5), which reads back as -5. "-3000000000" is past
    // 2147483648 and gives the lowest value. For asUint, lowest is 0, so any nonzero negative
    // clamps to 0.
    if (negative) return overflow || value > U(0 - lowest) ? lowest : U(0 - value);
    return overflow || value > highest ? highest : value;
}

// A missing attribute gives otherwise. This lets a row with no r take the number after the
// previous row.
int64_t asLong(const std::string* a, int64_t otherwise) {
    if (!a) return otherwise;
    return int64_t(attributeInteger<unsigned long long>(a->c_str(), 0 - static_cast<unsigned long long>(LLONG_MIN), LLONG_MAX));
}
int asInt(const std::string* a) {
    return a ? int(attributeInteger<unsigned>(a->c_str(), 0 - static_cast<unsigned>(INT_MIN), INT_MAX)) : 0;
}
unsigned asUint(const std::string* a) { return a ? attributeInteger<unsigned>(a->c_str(), 0, UINT_MAX) : 0; }
// Only the first character decides: '1', 't', 'T', 'y' and 'Y' read as true. Anything else, an
// empty value or a missing attribute reads as false.
bool asBool(const std::string* a) {
    if (!a || a->empty()) return false;
    char c = (*a)[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}
// Text that strtod cannot read gives 0.
double asDouble(const std::string* a) { return a ? std::strtod(a->c_str(), nullptr) : 0; }

// Cell reference "AB12" → row, col; false when malformed or outside the sheet.
bool parseCellRef(const char* s, int32_t& row, int32_t& col) {
    int32_t c = 0, r = 0;
    const char* p = s;
    // Letters are read case-blind in bijective base 26, so "AB" gives 1 × 26 + 2 = 28. Each step
    // is checked against the sheet's limit, which keeps the sum from overflowing.
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        c = c * 26 + ((*p | 0x20) - 'a' + 1);
        if (c > MaxColumns) return false;
    }
    if (c == 0) return false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        r = r * 10 + (*p - '0');
        if (r > MaxRows) return false;
    }
    // Anything after the digits, such as ":B2", makes the reference malformed, and so does a "$"
    // before the letters, which stops the letter loop at once.
    if (r == 0 || *p) return false;
    row = r;
    col = c;
    return true;
}

// Reads the rows and cells inside one sheetData into the sheet model. State is carried across
// rows: the last row number, for rows with no r; the last row's width, used to reserve room; and
// the masters of shared formulas.
class SheetDataReader {
public:
    SheetDataReader(BookModel& book, SheetModel& m, XmlReader& xml) : book_(book), m_(m), xml_(xml) {}

    // From after <sheetData> to its end tag.
    void read() {
        const int depth = xml_.depth();
        for (;;) {
            auto t = xml_.next();
            // An end tag at the depth where reading began is sheetData's own end tag. Ends of
            // nested elements come at other depths.
            if (t == XmlReader::End && xml_.depth() == depth) return;
            if (t != XmlReader::Start) continue;
            if (xml_.is("row")) row();
            else xml_.skip();
        }
    }

private:
    [[noreturn]] void damaged(const std::string& what) const {
        Fail("The workbook's part " + m_.partName + " is damaged: " + what + ".");
    }

    void row() {
        int64_t rowAt = asLong(xml_.attribute("r"), int64_t(lastRow_) + 1);
        if (rowAt < 1 || rowAt > MaxRows) damaged("row " + std::to_string(rowAt) + " lies outside the sheet");
        const int32_t rowNum = int32_t(rowAt);
        lastRow_ = rowNum;
        // operator[] creates the row, or reuses one already there when a row number appears twice.
        // Cells from both elements then end up in one row.
        RowData& row = m_.rows[rowNum];
        if (row.cells.empty()) row.cells.reserve(lastWidth_);
        if (const std::string* ht = xml_.attribute("ht")) {
            row.height = asDouble(ht);
            row.customHeight = asBool(xml_.attribute("customHeight"));
        }
        row.hidden = asBool(xml_.attribute("hidden"));
        // The row's style is taken only when customFormat is set. Otherwise xf keeps its value.
        if (asBool(xml_.attribute("customFormat"))) row.xf = asInt(xml_.attribute("s"));
        // The outline level is cut to 8 bits.
        row.outline = static_cast<uint8_t>(asUint(xml_.attribute("outlineLevel")));
        row.collapsed = asBool(xml_.attribute("collapsed"));
        const int depth = xml_.depth();
        int32_t lastCol = 0;
        for (;;) {
            auto t = xml_.next();
            if (t == XmlReader::End && xml_.depth() == depth) break;
            if (t != XmlReader::Start) continue;
            if (xml_.is("c")) cell(rowNum, row, lastCol);
            else xml_.skip();
        }
        lastWidth_ = row.cells.size();
        // A row element with no cells and no attributes of note leaves no entry behind.
        if (row.cells.empty() && !row.hasAttributes()) m_.rows.erase(rowNum);
    }

    void cell(int32_t rowNum, RowData& row, int32_t& lastCol) {
        // A cell with no r takes the column after the previous cell in this row. The column limit
        // is checked here only for that case, since parseCellRef checks its own bounds.
        int32_t cr = rowNum, cc = lastCol + 1;
        if (const std::string* ref = xml_.attribute("r")) {
            if (!parseCellRef(ref->c_str(), cr, cc))
                damaged("the cell \"" + *ref + "\" lies outside the sheet or is no cell address");
        } else if (cc > MaxColumns) {
            damaged("row " + std::to_string(rowNum) + " has more cells than the sheet has columns");
        }
        lastCol = cc;
        CellData cell;
        cell.col = cc;
        cell.xf = asUint(xml_.attribute("s"));
        const std::string* typeAttr = xml_.attribute("t");
        type_ = typeAttr ? *typeAttr : std::string();

        // The cell's value, formula and inline string, each the first of its kind.
        bool haveV = false, haveF = false, haveIs = false;
        std::string v, is, fType;
        unsigned fShared = 0;
        fText_.clear();
        const int depth = xml_.depth();
        for (;;) {
            auto t = xml_.next();
            if (t == XmlReader::End && xml_.depth() == depth) break;
            if (t != XmlReader::Start) continue;
            if (!haveV && xml_.is("v")) {
                haveV = true;
                v = xml_.elementText();
            } else if (!haveF && xml_.is("f")) {
                haveF = true;
                if (const std::string* a = xml_.attribute("t")) fType = *a;
                fShared = asUint(xml_.attribute("si"));
                fText_ = xml_.elementText();
            } else if (!haveIs && xml_.is("is")) {
                haveIs = true;
                is = ItemText(xml_);
            } else {
                xml_.skip();
            }
        }

        basic::Variant cached;  // of a formula
        const char* vt = v.c_str();
        // For "s", "b", "e", "d" and numbers the value is set on the cell itself. For "str" and
        // "inlineStr" it goes into cached, which below becomes either a formula's value or the
        // cell's text.
        if (type_ == "s") {
            if (haveV) {
                // A cell pointing past the shared strings would read as "" and lose its text.
                unsigned long long idx = 0;
                auto [end, ec] = std::from_chars(vt, vt + v.size(), idx);
                // The index must be plain decimal digits (from_chars takes no sign or spaces) with
                // nothing after them, and must fall below the shared strings read from the file.
                // ReadSharedStrings has to run before any sheet is read, or every index is
                // refused.
                if (ec != std::errc() || *end || idx >= book_.texts.fileCount())
                    damaged("the cell " + formula::addressText(Area::cell(cr, cc)) + " points at shared string \"" + v + "\" of " +
                            std::to_string(book_.texts.fileCount()));
                cell.setText(uint32_t(idx));
            }
        } else if (type_ == "str") {
            if (haveV) cached = DecodeEscapes(v);
        } else if (type_ == "inlineStr") {
            cached = DecodeEscapes(is);
        } else if (type_ == "b") {
            // asInt reads the text as an integer, so any nonzero number is true.
            if (haveV) cell.setBoolean(asInt(&v) != 0);
        } else if (type_ == "e") {
            // Error text that errorFromText does not know leaves the cell empty.
            if (auto code = formula::errorFromText(vt)) cell.setError(*code);
        } else if (type_ == "d") {
            // ISO 8601 date text
            int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
            // At least the three date fields must be read. Time fields that are missing stay 0.
            if (std::sscanf(vt, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3)
                cell.setNumber(book_.fileSerial(basic::Date::fromParts(y, mo, d, h, mi, s).serial()));
        } else if (haveV && *vt) {
            double num = 0;
            // A value from_chars cannot read leaves num at 0.
            std::from_chars(vt, vt + v.size(), num);
            cell.setNumber(num);
        }

        std::string formulaText;
        if (haveF) {
            formulaText = std::move(fText_);
            if (fType == "array" || fType == "dataTable") m_.writerWouldLose = true;
            // The master of a shared group carries the text and is stored under its si with its
            // own cell. A follower with empty text gets the master's text moved by its offset: a
            // master at C2 and a follower at C5 shift it by 3 rows and 0 columns. A follower whose
            // si is not yet stored keeps empty text and becomes no formula.
            if (fType == "shared") {
                if (!formulaText.empty()) {
                    shared_[fShared] = Shared{formulaText, cr, cc};
                } else if (auto it = shared_.find(fShared); it != shared_.end()) {
                    formulaText = formula::shiftForCopy(it->second.text, cr - it->second.row, cc - it->second.col);
                }
            }
            // The spreadsheet refuses longer formulas, and one this long could nest deeper
            // than anything should follow.
            if (LetterCount(formulaText) > MaxFormulaLetters)
                damaged("the formula of the cell " + formula::addressText(Area::cell(cr, cc)) + " is longer than " +
                        std::to_string(MaxFormulaLetters) + " characters");
        }
        if (!formulaText.empty()) {
            // A formula keeps the value the file gives it, of whatever kind.
            if (cached.isEmpty()) cached = cell.value(book_.texts);
            const bool foreign = !cached.isEmpty() && !formula::computable(formulaText);
            cell.setFormula(std::move(formulaText), std::move(cached));
            cell.formula().foreignValue = foreign;
        } else if (!cached.isEmpty()) {
            // A str or inlineStr value with no formula becomes the cell's text through intern, so
            // equal texts share one id.
            cell.setText(book_.texts.intern(std::get<std::string>(cached.storage())));
        }

        // A cell whose r names another row is placed in that row. Cells that arrive in rising
        // column order are appended, which keeps row.cells ordered by column. Any other cell goes
        // through row.get.
        if (cr != rowNum) {
            m_.cellRef(cr, cc) = std::move(cell);
        } else if (!row.cells.empty() && row.cells.back().col >= cc) {
            row.get(cc) = std::move(cell);
        } else {
            row.cells.push_back(std::move(cell));
        }
    }

    struct Shared {
        std::string text;
        int32_t row, col;
    };
    BookModel& book_;
    SheetModel& m_;
    XmlReader& xml_;
    int32_t lastRow_ = 0;
    size_t lastWidth_ = 0;
    std::string type_, fText_;
    // Keyed by the formula's si. It lives as long as the reader, so a follower can use a master
    // from an earlier row of the same sheet.
    std::unordered_map<unsigned, Shared> shared_;
};

}  // namespace

// Everything in the part except sheetData's contents is gathered into rest. Those contents are
// read cell by cell, and rest is then parsed as the sheet's DOM.
void ReadSheet(BookModel& book, SheetModel& m, const Package& package, const Part& part) {
    XmlReader xml(XmlSource(package.stream(part)), part.name);
    // Everything but the cells is kept as written, to be read as a DOM below.
    std::string rest;
    xml.capture(&rest);
    bool inWorksheet = false, rootSeen = false, cellsSeen = false;
    for (;;) {
        auto t = xml.next();
        if (t == XmlReader::Done) break;
        if (t != XmlReader::Start) continue;
        if (xml.depth() == 1) {
            // Only the first top-level element counts, and only if it is worksheet. Only the first
            // sheetData directly inside it is read for cells.
            inWorksheet = !rootSeen && xml.is("worksheet");
            rootSeen = true;
        } else if (xml.depth() == 2 && inWorksheet && !cellsSeen && xml.is("sheetData")) {
            cellsSeen = true;
            // A self-closing sheetData has no contents and no end tag, so capture just goes on.
            if (xml.selfClosing()) continue;
            xml.capture(nullptr);
            SheetDataReader(book, m, xml).read();
            // Capture was off while the end tag was read, so its text is added by hand.
            rest += xml.raw();
            xml.capture(&rest);
        }
    }

    m.dom = ParseXml(rest, m.partName.c_str());
    // Assigning a new string releases the captured text once the DOM holds it.
    rest = std::string();
    auto root = m.dom->child("worksheet");
    if (!root) Fail("The sheet " + m.name + " has no worksheet element.");
    if (auto f = root.child("sheetFormatPr")) {
        m.defaultRowHeight = f.attribute("defaultRowHeight").as_double(15);
        if (auto w = f.attribute("defaultColWidth")) m.defaultColWidth = w.as_double();
    }
    for (auto c : root.child("cols").children("col")) {
        // The range is clamped to 1..MaxColumns, and a missing max means max equals min. With min
        // 3 and max 5, columns 3, 4 and 5 each get a copy; a description with only default values
        // is skipped.
        int32_t lo = std::max(1, c.attribute("min").as_int(1)), hi = std::min(MaxColumns, c.attribute("max").as_int(lo));
        ColData d;
        d.width = c.attribute("width").as_double();
        d.customWidth = c.attribute("customWidth").as_bool();
        d.hidden = c.attribute("hidden").as_bool();
        d.xf = c.attribute("style").as_uint();
        d.outline = static_cast<uint8_t>(c.attribute("outlineLevel").as_uint());
        d.collapsed = c.attribute("collapsed").as_bool();
        d.bestFit = c.attribute("bestFit").as_bool();
        if (d.isDefault()) continue;
        for (int32_t k = lo; k <= hi; ++k) m.cols[k] = d;
    }
    for (auto mc : root.child("mergeCells").children("mergeCell"))
        if (auto a = formula::parseAddress(mc.attribute("ref").value())) m.merges.push_back(*a);
    for (auto b : root.child("rowBreaks").children("brk"))
        if (auto id = b.attribute("id").as_llong(); id >= 0 && id < MaxRows) m.rowBreaks.insert(int32_t(id) + 1);
    for (auto b : root.child("colBreaks").children("brk"))
        if (auto id = b.attribute("id").as_llong(); id >= 0 && id < MaxColumns) m.colBreaks.insert(int32_t(id) + 1);
    if (auto hf = root.child("headerFooter")) {
        // Only the odd-page header and footer are read.
        m.page.header = ParseHeaderFooter(hf.child("oddHeader").text().get());
        m.page.footer = ParseHeaderFooter(hf.child("oddFooter").text().get());
    }
    if (auto ps = root.child("pageSetup")) {
        std::string o = ps.attribute("orientation").value();
        // An orientation value other than these two leaves the model's orientation as it was.
        if (o == "landscape") m.page.orientation = xl::Landscape;
        else if (o == "portrait") m.page.orientation = xl::Portrait;
        if (auto a = ps.attribute("scale")) m.page.zoom = a.as_int();
        if (auto a = ps.attribute("fitToWidth")) m.page.fitWide = a.as_int();
        if (auto a = ps.attribute("fitToHeight")) m.page.fitTall = a.as_int();
    }
    m.page.fitToPage = root.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool();
    m.protectedSheet = root.child("sheetProtection").attribute("sheet").as_bool();
    // A sheet protected with a password or hash value is flagged writerWouldLose, as are array and
    // data-table formulas above.
    if (auto p = root.child("sheetProtection"); p.attribute("password") || p.attribute("hashValue")) m.writerWouldLose = true;
}

}  // namespace workbook::detail
