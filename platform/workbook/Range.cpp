// Range: values, formulas, formats, merges, sizes and the edits that move cells.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/basic/Strings.h"
#include "platform/workbook/Model.h"
#include "platform/workbook/NumberText.h"

namespace workbook {

using detail::CellData;
using detail::Fail;
using detail::RowData;
using detail::SheetModel;
using detail::XfSpec;

namespace {

// Every helper below reaches the book's styles, text pool and defined names through the
// worksheet's book model, by way of this shorthand.
detail::BookModel& bookOf(const std::shared_ptr<Worksheet>& ws) { return ws->bookModel(); }

// Each edit ends by calling this, after its changes to the model: it marks the sheet's model dirty
// and tells the book that something changed.
void touch(const std::shared_ptr<Worksheet>& ws) {
    ws->model().dirty = true;
    bookOf(ws).changed();
}

// Calls fn for every stored cell of the rectangle (creating none).
template <class Fn>
void forExisting(SheetModel& m, const formula::Area& a, Fn fn) {
    // The rows are a sorted map, so lower_bound jumps to the first stored row at or after row1 and
    // the loop stops once it passes row2. Rows with no entry cost nothing, so a whole-column
    // rectangle visits only the rows that exist.
    for (auto it = m.rows.lower_bound(a.row1); it != m.rows.end() && it->first <= a.row2; ++it) {
        auto& cells = it->second.cells;
        // The binary search on col1 relies on each row's cells being kept in column order.
        // moveColumns re-sorts them after it shifts cells, to keep that true.
        auto c = std::lower_bound(cells.begin(), cells.end(), a.col1, [](const CellData& x, int32_t v) { return x.col < v; });
        // fn gets the cell by reference, so it may change or clear it. It must not add or erase
        // cells in this row while the walk is on, or the iterators break. Callers that erase
        // collect positions first and erase afterwards.
        for (; c != cells.end() && c->col <= a.col2; ++c) fn(it->first, *c);
    }
}

// Both axes are closed intervals, so rectangles that share even a single corner cell overlap. For
// example, A1:B2 and B2:C3 overlap: rows 1–2 meet rows 2–3, and columns 1–2 meet columns 2–3.
bool overlaps(const formula::Area& a, const formula::Area& b) {
    return a.row1 <= b.row2 && b.row1 <= a.row2 && a.col1 <= b.col2 && b.col1 <= a.col2;
}

// Containment includes equality, so a merge exactly equal to the range counts as inside it.
bool inside(const formula::Area& inner, const formula::Area& outer) {
    return inner.row1 >= outer.row1 && inner.row2 <= outer.row2 && inner.col1 >= outer.col1 && inner.col2 <= outer.col2;
}

// Excel number format → the runtime's Format pattern.
std::string formatPattern(const std::string& code, bool date) {
    // The code is copied one character at a time, and only the constructs that differ are
    // translated. Quoted text keeps its quotes. Backslash escapes pass through as two characters.
    // "_x" becomes one space, and "*x" is dropped. Bracketed tags are kept, cut down or dropped.
    // Example: "#,##0_);[Red](#,##0)" becomes "#,##0 ;[Red](#,##0)".
    std::string out;
    for (size_t i = 0; i < code.size(); ++i) {
        char ch = code[i];
        if (ch == '"') {
            size_t close = code.find('"', i + 1);
            // An unclosed quote takes the rest of the code as quoted text. close is set to the
            // last index, so the substr copies to the end and i = close ends the loop.
            if (close == std::string::npos) close = code.size() - 1;
            out += code.substr(i, close - i + 1);
            i = close;
        } else if (ch == '\\' && i + 1 < code.size()) {
            out += code.substr(i, 2);
            ++i;
        } else if (ch == '_' && i + 1 < code.size()) {
            out += ' ';
            ++i;
        } else if (ch == '*' && i + 1 < code.size()) {
            ++i;
        } else if (ch == '[') {
            // If a bracket is never closed, the loop stops here and everything from the bracket
            // onward is left out of the pattern.
            size_t close = code.find(']', i);
            if (close == std::string::npos) break;
            std::string inner = code.substr(i + 1, close - i - 1);
            // A "[$…]" tag keeps only the text between the '$' and the first dash. Inner "$kr-41D"
            // gives "kr". Without a dash, everything after the '$' is kept.
            if (inner.size() > 1 && inner[0] == '$') {
                auto dash = inner.find('-');
                out += inner.substr(1, dash == std::string::npos ? std::string::npos : dash - 1);
            } else if (!inner.empty() && std::isalpha(static_cast<unsigned char>(inner[0])) && inner != "h" && inner != "m" && inner != "s") {
                out += code.substr(i, close - i + 1);  // colour tags
            }
            i = close;
        } else if (date && (ch == 'm' || ch == 'M')) {
            // minutes when an hour comes before or a second comes after
            size_t j = i;
            while (j < code.size() && (code[j] == 'm' || code[j] == 'M')) ++j;
            size_t run = j - i;
            bool minute = false;
            // The backward scan passes over non-letters such as ':' and stops at the first letter.
            // So in "h:mm" the h counts, but in "yyyy-mm" the y ends the search first.
            for (size_t k = out.size(); k-- > 0;) {
                char p = static_cast<char>(std::tolower(static_cast<unsigned char>(out[k])));
                if (p == 'h') { minute = true; break; }
                if (std::isalpha(static_cast<unsigned char>(p))) break;
            }
            // The forward scan starts just past the run and likewise stops at the first letter it
            // meets. It is skipped once an h before the run has already decided the case.
            for (size_t k = j; !minute && k < code.size(); ++k) {
                char p = static_cast<char>(std::tolower(static_cast<unsigned char>(code[k])));
                if (p == 's') minute = true;
                if (std::isalpha(static_cast<unsigned char>(p))) break;
            }
            out += minute && run <= 2 ? std::string(run, 'n') : code.substr(i, run);
            // Setting i to j - 1 lets the loop's ++i land on the first character after the run of
            // m's.
            i = j - 1;
        } else {
            out += ch;
        }
    }
    return out;
}


// The days a number shown as a date can stand for: 1 January 100 to 31 December 9999, as
// the value model counts them. A number outside them (a damaged file's 1E+300, say) is
// shown and read as the number it is.
bool IsDateSerial(double serial) { return serial >= -657434 && serial < 2958466; }

// `book` turns a date cell's serial number into a date; without it the number is taken as one.

// The section of a number format that shows d, when the format has one for its sign and that
// section is empty: a cell shows nothing for it ("#,##0;-#,##0;" leaves a zero blank). Quoted
// text, escaped and bracketed characters hold no section break.
bool emptySectionFor(double d, const std::string& code) {
    // The code is split at ';' outside quotes, escapes and brackets. A ';' inside "a;b" or [x;y]
    // is therefore no break. sections[0] serves positives, [1] negatives and [2] zero.
    // "#,##0;-#,##0;" gives three sections, the last one empty, so 0 returns true.
    std::vector<std::string> sections(1);
    for (size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        if (ch == '"') {
            const size_t end = code.find('"', i + 1);
            const size_t stop = end == std::string::npos ? code.size() : end + 1;
            sections.back() += code.substr(i, stop - i);
            i = stop - 1;
        } else if (ch == '\\' && i + 1 < code.size()) {
            sections.back() += code.substr(i, 2);
            ++i;
        } else if (ch == '[') {
            const size_t end = code.find(']', i + 1);
            const size_t stop = end == std::string::npos ? code.size() : end + 1;
            sections.back() += code.substr(i, stop - i);
            i = stop - 1;
        } else if (ch == ';') {
            sections.emplace_back();
        } else {
            sections.back() += ch;
        }
    }
    // With a single section, every sign uses it and false comes back. A zero with only two
    // sections also gives false, whatever the second holds.
    if (d < 0 && sections.size() >= 2) return sections[1].empty();
    if (d == 0 && sections.size() >= 3) return sections[2].empty();
    return false;
}

// Works out the text a cell shows. Empty gives "", an error gives its error text, a string comes
// back as it is, and a Boolean shows as TRUE or FALSE. Numbers go through the format. General, an
// empty code and the text format "@" all show the number in its General form.
std::string displayText(const basic::Variant& v, const std::string& code, bool isDate, const detail::BookModel* book = nullptr) {
    if (v.isEmpty()) return "";
    if (auto code2 = formula::errorCodeOf(v)) return formula::errorText(*code2);
    const auto& st = v.storage();
    if (auto s = std::get_if<std::string>(&st)) return *s;
    if (auto b = std::get_if<bool>(&st)) return *b ? "TRUE" : "FALSE";
    double d = 0;
    try {
        d = v.toDouble();
    } catch (const basic::Error&) {
        return v.toString();
    }
    if (code.empty() || basic::EqualsNoCase(code, "General")) return GeneralShownText(d);
    if (code == "@") return GeneralShownText(d);
    // Only number formats are tested for an empty section. Date formats go straight to Format.
    if (!isDate && emptySectionFor(d, code)) return "";
    try {
        if (isDate) {
            // When a book is given, a date format's number first goes through the book's
            // dateSerial. A serial outside IsDateSerial's range falls back to the plain number, so
            // 1E+300 shows as 1E+300 and not as a failed date.
            double serial = book ? book->dateSerial(d) : d;
            if (!IsDateSerial(serial)) return GeneralShownText(d);
            return basic::Format(basic::Variant(basic::Date(serial)), formatPattern(code, true));
        }
        return basic::Format(basic::Variant(d), formatPattern(code, false));
    } catch (const basic::Error&) {
        return GeneralShownText(d);
    }
}

// Gives the type name used in error messages. An empty Variant gives "" and never reaches
// typeName.
std::string valueKind(const basic::Variant& v) {
    if (v.isEmpty()) return "";
    return v.typeName();
}

// Style edits cache the new style index of each old one within one call.
class XfMapper {
public:
    // The mapper holds the style table by reference, so it must not outlive it. fn edits a copy of
    // a style spec and may add fonts, fills or borders through the table it is handed.
    XfMapper(detail::StyleTable& t, std::function<void(XfSpec&, detail::StyleTable&)> fn) : table_(t), fn_(std::move(fn)) {}
    // Each distinct old style index is worked out once per call. The spec is copied, fn edits the
    // copy, and xfIndex gives the index of the result. A range of 10,000 cells that all share
    // style 3 runs fn once.
    uint32_t operator()(uint32_t xf) {
        auto it = cache_.find(xf);
        if (it != cache_.end()) return it->second;
        XfSpec spec = table_.xf(xf);
        fn_(spec, table_);
        uint32_t out = table_.xfIndex(spec);
        cache_[xf] = out;
        return out;
    }

private:
    detail::StyleTable& table_;
    std::function<void(XfSpec&, detail::StyleTable&)> fn_;
    // The cache maps an old index to its new one. It lives only as long as one applyStyle call, so
    // fn never sees a stale answer from an earlier edit.
    std::unordered_map<uint32_t, uint32_t> cache_;
};

// Applies one style edit, chosen by the range's shape. Whole columns edit the column records and
// the stored cells. Whole rows edit the row records and their cells. An ordinary block edits every
// cell in it and creates any cell that is not stored yet. A whole-sheet range counts as whole
// columns.
void applyStyle(const Range& r, const std::function<void(XfSpec&, detail::StyleTable&)>& fn) {
    auto ws = r.Worksheet();
    auto& bm = bookOf(ws);
    SheetModel& m = ws->model();
    XfMapper map(bm.styles, fn);
    formula::Area a{r.Row(), r.Column(), r.LastRow(), r.LastColumn()};
    if (r.isEntireColumns()) {
        for (int32_t c = a.col1; c <= a.col2; ++c) {
            // m.cols[c] creates a column record where there was none, so every column of the range
            // ends up with an explicit style.
            auto& cd = m.cols[c];
            cd.xf = map(cd.xf);
        }
        forExisting(m, a, [&](int32_t, CellData& c) { c.xf = map(c.xf); });
        // Rows that carry their own style (xf ≥ 0) get cells created in the edited columns, up to
        // 1024 columns from the first. Any of those cells still at style 0 takes the row's index
        // as it stands. Cells that existed before were already mapped by forExisting above.
        for (auto& [rn, row] : m.rows)
            if (row.xf >= 0)
                for (int32_t c = a.col1; c <= a.col2 && c - a.col1 < 1024; ++c) {
                    CellData& cell = row.get(c);
                    if (cell.xf == 0) cell.xf = static_cast<uint32_t>(row.xf);
                }
    } else if (r.isEntireRows()) {
        // m.rows[rn] creates a record for each row of the range, even empty ones. A row with no
        // style (-1) is mapped from style 0, so afterwards each of these rows carries a style of
        // its own.
        for (int32_t rn = a.row1; rn <= a.row2; ++rn) {
            auto& row = m.rows[rn];
            row.xf = static_cast<int32_t>(map(row.xf < 0 ? 0 : static_cast<uint32_t>(row.xf)));
            for (auto& c : row.cells) c.xf = map(c.xf);
        }
    } else {
        // cellRef creates a cell at each position, so formatting a block stores every cell in it.
        // A1:J100 stores 1,000 cells even when all of them are blank.
        for (int32_t rn = a.row1; rn <= a.row2; ++rn)
            for (int32_t c = a.col1; c <= a.col2; ++c) {
                CellData& cell = m.cellRef(rn, c);
                cell.xf = map(cell.xf);
            }
    }
    touch(ws);
}

// Finds the style a cell shows. Its own stored cell comes first. Next is its row, when the row has
// a style (xf ≥ 0), then its column record, and finally style 0. The getters below all read the
// top-left cell this way.
const XfSpec& xfAt(const Range& r, int32_t row, int32_t col) {
    const SheetModel& m = r.Worksheet()->model();
    const auto& st = bookOf(r.Worksheet()).styles;
    if (const CellData* c = m.cell(row, col)) return st.xf(c->xf);
    auto it = m.rows.find(row);
    if (it != m.rows.end() && it->second.xf >= 0) return st.xf(static_cast<uint32_t>(it->second.xf));
    if (auto* cd = m.col(col)) return st.xf(cd->xf);
    return st.xf(0);
}

// Maps the alignment constants to the file's attribute names. General maps to the empty string,
// which horizontalCode turns back into General. Any other constant raises through Fail.
std::string horizontalName(int32_t a) {
    switch (a) {
    case xl::HAlignGeneral: return "";
    case xl::Left: return "left";
    case xl::Center: return "center";
    case xl::Right: return "right";
    case xl::Justify: return "justify";
    case xl::Fill: return "fill";
    case xl::CenterAcrossSelection: return "centerContinuous";
    case xl::Distributed: return "distributed";
    default: Fail("Unknown horizontal alignment " + std::to_string(a) + ".");
    }
}

// This is the inverse. An empty or unknown name reads as General, so a stored value this code does
// not know never raises on read.
int32_t horizontalCode(const std::string& s) {
    if (s == "left") return xl::Left;
    if (s == "center") return xl::Center;
    if (s == "right") return xl::Right;
    if (s == "justify") return xl::Justify;
    if (s == "fill") return xl::Fill;
    if (s == "centerContinuous") return xl::CenterAcrossSelection;
    if (s == "distributed") return xl::Distributed;
    return xl::HAlignGeneral;
}

// Joins the object model's line style and weight into one file border name. Continuous has four
// names, one per weight. Dash, dash-dot and dash-dot-dot switch to their medium variant for Medium
// or Thick. Dot, double and slantDashDot ignore the weight. For example, (Dash, Thick) gives
// "mediumDashed", and (Continuous, an unknown weight) gives "thin".
std::string edgeStyle(int32_t lineStyle, int32_t weight) {
    bool medium = weight == xl::Medium || weight == xl::Thick;
    switch (lineStyle) {
    case xl::LineStyleNone: return "";
    case xl::Continuous:
        if (weight == xl::Hairline) return "hair";
        if (weight == xl::Medium) return "medium";
        if (weight == xl::Thick) return "thick";
        return "thin";
    case xl::Dash: return medium ? "mediumDashed" : "dashed";
    case xl::Dot: return "dotted";
    case xl::Double: return "double";
    case xl::DashDot: return medium ? "mediumDashDot" : "dashDot";
    case xl::DashDotDot: return medium ? "mediumDashDotDot" : "dashDotDot";
    case xl::SlantDashDot: return "slantDashDot";
    default: Fail("Unknown line style " + std::to_string(lineStyle) + ".");
    }
}

// Splits a border name back into line style and weight, with Thin as the default weight. The round
// trip is not exact: "mediumDashed" reads as (Dash, Medium) even when it was written from Thick.
// "double" reads as Thick and "slantDashDot" as Medium. An empty name gives None, and an unknown
// name gives (Continuous, Thin).
void edgeCodes(const std::string& style, int32_t& lineStyle, int32_t& weight) {
    weight = xl::Thin;
    if (style.empty()) { lineStyle = xl::LineStyleNone; return; }
    lineStyle = xl::Continuous;
    if (style == "hair") weight = xl::Hairline;
    else if (style == "medium") weight = xl::Medium;
    else if (style == "thick") weight = xl::Thick;
    else if (style == "dashed") lineStyle = xl::Dash;
    else if (style == "mediumDashed") { lineStyle = xl::Dash; weight = xl::Medium; }
    else if (style == "dotted") lineStyle = xl::Dot;
    else if (style == "double") { lineStyle = xl::Double; weight = xl::Thick; }
    else if (style == "dashDot") lineStyle = xl::DashDot;
    else if (style == "mediumDashDot") { lineStyle = xl::DashDot; weight = xl::Medium; }
    else if (style == "dashDotDot") lineStyle = xl::DashDotDot;
    else if (style == "mediumDashDotDot") { lineStyle = xl::DashDotDot; weight = xl::Medium; }
    else if (style == "slantDashDot") { lineStyle = xl::SlantDashDot; weight = xl::Medium; }
}

// Moves the formats of one cell set from one workbook's styles to another's.
uint32_t translateXf(uint32_t xf, detail::StyleTable& from, detail::StyleTable& to) {
    // A style index only means something inside one book's table. So a cell copied to another book
    // has its spec rebuilt: fonts, fills and borders are looked up again by value, and the number
    // format by its code text, since format ids differ between books. Within one book the index
    // comes back unchanged.
    if (&from == &to) return xf;
    XfSpec spec = from.xf(xf);
    // The format text is read while spec.numFmtId still holds the source book's id. It is written
    // back as a destination id only after the other parts are done.
    std::string fmt = from.numberFormat(spec.numFmtId);
    spec.fontId = to.fontId(from.font(spec.fontId));
    spec.fillId = to.fillId(from.fill(spec.fillId));
    spec.borderId = to.borderId(from.border(spec.borderId));
    spec.numFmtId = to.numFmtId(fmt);
    // The cell-style parent is not carried over. The copy points at parent 0 in the destination
    // table.
    spec.xfId = 0;
    return to.xfIndex(spec);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction and navigation
// ---------------------------------------------------------------------------------------
Range::Range(std::shared_ptr<workbook::Worksheet> sheet, int32_t row1, int32_t col1, int32_t row2, int32_t col2)
    : sheet_(std::move(sheet)), row1_(std::min(row1, row2)), col1_(std::min(col1, col2)), row2_(std::max(row1, row2)),
      col2_(std::max(col1, col2)) {
    // The corners are put in order before these checks run, so Range(s, 5, 3, 1, 1) is A1:C5. A
    // null sheet raises ObjectVariableNotSet before any bounds test. A row or column of 0 fails as
    // outside the sheet.
    if (!sheet_) basic::Raise(basic::err::ObjectVariableNotSet, "workbook", "Object variable not set (no worksheet).");
    if (row1_ < 1 || row2_ > MaxRows || col1_ < 1 || col2_ > MaxColumns)
        Fail("The range lies outside the sheet.");
}

detail::SheetModel& Range::model() const { return sheet_->model(); }
void Range::checkSheet() const {}

// The sheet is compared by pointer identity. Two ranges are equal only on the same Worksheet
// object and the same four bounds.
bool Range::operator==(const Range& o) const {
    return sheet_ == o.sheet_ && row1_ == o.row1_ && col1_ == o.col1_ && row2_ == o.row2_ && col2_ == o.col2_;
}

// Whole rows print as "3:5" and whole columns as "B:D". A single cell prints without a colon. With
// external set, the sheet name comes first, quoted as formula text needs it, followed by '!'.
// B2:C3 with both flags set gives "$B$2:$C$3". A whole-sheet range takes the rows form, because
// isEntireRows is checked first.
std::string Range::Address(bool rowAbsolute, bool columnAbsolute, bool external) const {
    std::string text;
    auto rowPart = [&](int32_t r) { return (rowAbsolute ? "$" : "") + std::to_string(r); };
    auto colPart = [&](int32_t c) { return (columnAbsolute ? "$" : "") + formula::columnLetters(c); };
    if (isEntireRows()) text = rowPart(row1_) + ":" + rowPart(row2_);
    else if (isEntireColumns()) text = colPart(col1_) + ":" + colPart(col2_);
    else {
        text = colPart(col1_) + rowPart(row1_);
        if (row2_ != row1_ || col2_ != col1_) text += ":" + colPart(col2_) + rowPart(row2_);
    }
    if (external) text = formula::quoteSheetName(sheet_->Name()) + "!" + text;
    return text;
}

// Looks through the defined names for one whose reference parses to exactly this area, on this
// sheet or with no sheet given. A name scoped to this sheet wins at once, with any "_xlnm." prefix
// removed. Otherwise the first workbook-level match is returned with its name as stored. With no
// match, it raises.
std::string Range::Name() const {
    auto& bm = bookOf(sheet_);
    formula::Area me{row1_, col1_, row2_, col2_};
    const detail::NameData* global = nullptr;
    for (const auto& n : bm.names) {
        auto ref = formula::parseReference(n.refersTo);
        if (!ref || ref->area != me) continue;
        if (!ref->sheet.empty() && !basic::EqualsNoCase(ref->sheet, sheet_->Name())) continue;
        std::string name = n.name.size() > 6 && basic::EqualsNoCase(n.name.substr(0, 6), "_xlnm.") ? n.name.substr(6) : n.name;
        if (n.scope == sheet_.get()) return name;
        if (!n.scope && !global) global = &n;
    }
    if (global) return global->name;
    Fail("The range " + Address() + " has no name.");
}

// Indices are 1-based from the top-left corner and may fall outside the range. Cells(1, 1) is the
// corner itself, and Cells(3, 2) of B2:C3 is C4. Only the sheet's bounds are checked, in the
// constructor.
Range Range::Cells(int32_t row, int32_t col) const {
    return Range(sheet_, row1_ + row - 1, col1_ + col - 1, row1_ + row - 1, col1_ + col - 1);
}
// All four bounds move together. A result that leaves the sheet raises in the constructor, so
// Offset(-1, 0) on row 1 fails.
Range Range::Offset(int32_t rows, int32_t cols) const {
    return Range(sheet_, row1_ + rows, col1_ + cols, row2_ + rows, col2_ + cols);
}
// A count of zero or less keeps that dimension, and the top-left corner stays put. Resize(0, 3) of
// A1:B5 gives A1:C5.
Range Range::Resize(int32_t rows, int32_t cols) const {
    int32_t r = rows > 0 ? rows : RowsCount();
    int32_t c = cols > 0 ? cols : ColumnsCount();
    return Range(sheet_, row1_, col1_, row1_ + r - 1, col1_ + c - 1);
}
// The row count is kept and the range is widened to every column. EntireColumn below does the same
// for rows. Rows(i) and Columns(i) are 1-based within the range, like Cells.
Range Range::EntireRow() const { return Range(sheet_, row1_, 1, row2_, MaxColumns); }
Range Range::EntireColumn() const { return Range(sheet_, 1, col1_, MaxRows, col2_); }
Range Range::Rows(int32_t index) const { return Range(sheet_, row1_ + index - 1, col1_, row1_ + index - 1, col2_); }
Range Range::Columns(int32_t index) const { return Range(sheet_, row1_, col1_ + index - 1, row2_, col1_ + index - 1); }

// ---------------------------------------------------------------------------------------
// Values and formulas
// ---------------------------------------------------------------------------------------
namespace {

// A text read from a file whose bytes (or character references) are no UTF-8 is no text at
// all: it is refused where it is read, naming the cell, and never handed on.
const std::string& readable(const Range& cell, const std::string& text) {
    // Returns the same reference it was given, so callers can check text inline. On bad text it
    // raises, naming the cell's relative address and the sheet.
    if (!detail::IsUtf8(text))
        Fail("The text in cell " + cell.Address(false, false) + " of the sheet " + cell.Worksheet()->Name() +
             " cannot be read: it is not valid UTF-8.");
    return text;
}

}  // namespace

basic::Variant Range::Value2() const {
    // Reads the book's evaluated value of the top-left cell only. Only text is checked for UTF-8.
    // Numbers come back as they are, with date cells still as serial numbers.
    basic::Variant v = bookOf(sheet_).valueOf(sheet_.get(), row1_, col1_);
    if (auto s = std::get_if<std::string>(&v.storage())) readable(*this, *s);
    return v;
}

// Same as Value2, with one difference. A number whose resolved style has a date format, and whose
// book date serial falls in IsDateSerial's range, comes back as a Date. Any other number is
// returned as is.
basic::Variant Range::Value() const {
    basic::Variant v = Value2();
    if (auto d = std::get_if<double>(&v.storage())) {
        const auto& st = bookOf(sheet_).styles;
        if (st.isDateFormat(xfAt(*this, row1_, col1_).numFmtId) && IsDateSerial(bookOf(sheet_).dateSerial(*d)))
            return basic::Date(bookOf(sheet_).dateSerial(*d));
    }
    return v;
}

namespace {

// Changes only the number format of one cell's style, keeping its font, fill, border and
// alignment. The code is added to the table if it is new.
void setCellFormat(detail::BookModel& bm, CellData& c, const std::string& code) {
    XfSpec spec = bm.styles.xf(c.xf);
    spec.numFmtId = bm.styles.numFmtId(code);
    c.xf = bm.styles.xfIndex(spec);
}

// Format id 0 is General. putValue adds a date or currency format only to cells still on General,
// so a format set earlier is kept.
bool isGeneral(detail::BookModel& bm, const CellData& c) { return bm.styles.xf(c.xf).numFmtId == 0; }

// Writes one value into one cell. dr and dc are the cell's offset from the range's top-left
// corner, used only to shift a formula's relative references. typed holds the parse of a string
// input. Values of any other kind go by their Variant type.
void putValue(detail::BookModel& bm, SheetModel& m, int32_t row, int32_t col, const basic::Variant& v, int32_t dr, int32_t dc,
              const formula::TypedInput* typed) {
    // Empty, Null and Missing clear the cell's contents. A cell left with style 0 is then erased,
    // so the sheet stores nothing there.
    if (v.isEmpty() || v.isNull() || v.isMissing()) {
        if (CellData* c = m.cell(row, col)) {
            c->clear();
            if (c->xf == 0) m.eraseCell(row, col);
        }
        return;
    }
    CellData& c = m.cellRef(row, col);
    const auto& st = v.storage();
    if (typed) {
        // The leading '=' is removed before the formula is stored. When one formula fills a block,
        // each cell other than the first gets it through shiftForCopy, moved by that cell's own
        // (dr, dc), as if it had been copied there from the corner.
        if (!typed->formula.empty()) {
            std::string f = typed->formula;
            if (!f.empty() && f[0] == '=') f.erase(0, 1);
            c.setFormula((dr || dc) ? formula::shiftForCopy(f, dr, dc) : f);
        } else {
            // A typed date is stored through fileSerial, which turns the runtime's serial into the
            // number the file keeps. Other constants go through setConstant, which is handed the
            // book's text pool.
            if (auto d = std::get_if<basic::Date>(&typed->value.storage())) c.setNumber(bm.fileSerial(d->serial()));
            else c.setConstant(typed->value, bm.texts);
            // A number format implied by the input is set only while the cell is on General.
            if (!typed->numberFormat.empty() && isGeneral(bm, c)) setCellFormat(bm, c, typed->numberFormat);
            // A typed input that left the cell with no value and no style removes it again, so no
            // empty record stays behind.
            if (!c.hasValue() && c.xf == 0) m.eraseCell(row, col);
        }
        return;
    }
    // A Date with a time part and a serial of at least 1 gets "m/d/yyyy h:mm". Otherwise it gets
    // "m/d/yyyy". Either way, the format is set only on a General cell.
    if (auto d = std::get_if<basic::Date>(&st)) {
        c.setNumber(bm.fileSerial(d->serial()));
        if (isGeneral(bm, c)) setCellFormat(bm, c, d->timePart() != 0 && d->serial() >= 1 ? "m/d/yyyy h:mm" : "m/d/yyyy");
    } else if (auto cur = std::get_if<basic::Currency>(&st)) {
        c.setNumber(cur->toDouble());
        if (isGeneral(bm, c)) setCellFormat(bm, c, "$#,##0.00_);($#,##0.00)");
    } else if (auto b = std::get_if<bool>(&st)) {
        c.setBoolean(*b);
    } else if (auto d = std::get_if<double>(&st)) {
        c.setNumber(*d);
    } else if (v.isNumber()) {
        c.setNumber(v.toDouble());
    } else if (auto code = formula::errorCodeOf(v)) {
        c.setError(*code);
    } else {
        // Any type left over raises TypeMismatch naming it. The cell has already been created by
        // cellRef above.
        basic::Raise(basic::err::TypeMismatch, "workbook", "Type mismatch: a " + valueKind(v) + " cannot go into a cell.");
    }
}

}  // namespace

// The order keeps the sheet unchanged on a refusal. Text is repaired and checked, and formulas are
// parsed and measured, before any cell is touched. Next, Empty or Null clear the contents, and
// whole rows or columns are refused. Only then does each cell of the block get the value.
void Range::setValue(const basic::Variant& value) {
    auto& bm = bookOf(sheet_);
    SheetModel& m = model();
    bm.compactTexts();
    std::optional<formula::TypedInput> typed;
    std::string utf8;
    if (auto s = std::get_if<std::string>(&value.storage())) {
        // Bytes that are no UTF-8 character (a text stored by an 8-bit program) go in as
        // U+FFFD, so that every text a cell holds reads back and writes out as it is.
        if (!detail::IsUtf8(*s)) s = &(utf8 = detail::AsUtf8(*s));
        // A cell holds at most 32,767 characters; a longer text would be cut or make the
        // file unreadable, so it is refused whole.
        if (s->size() > 32767) Fail("A cell holds at most 32,767 characters; this text has " + std::to_string(s->size()) + ".");
        // A string is parsed once for the whole block. The same result goes to every cell, and
        // only formulas are shifted for each cell.
        typed = formula::parseTypedInput(*s);
        if (!typed->formula.empty()) {
            if (auto err = formula::syntaxError(typed->formula)) Fail(*err);
            // A spreadsheet program drops a longer formula from the file as damaged.
            size_t letters = detail::LetterCount(typed->formula);
            // The formula limit is measured with detail::LetterCount, while the text limit above
            // is the byte size.
            if (letters > detail::MaxFormulaLetters)
                Fail("A formula holds at most 8,192 characters; this one has " + std::to_string(letters) + ".");
        }
    }
    formula::Area a{row1_, col1_, row2_, col2_};
    // Empty or Null clear the contents even on whole rows or columns, where any other value is
    // refused just below.
    if (value.isEmpty() || value.isNull()) {
        ClearContents();
        return;
    }
    if (isEntireRows() || isEntireColumns()) Fail("A value cannot be put into entire rows or columns at once.");
    // The formula birth count is taken before any cell changes. It is handed to formulasPut
    // together with the rows written, once every cell is in place.
    const uint64_t births = detail::FormulaBirths();
    for (int32_t r = a.row1; r <= a.row2; ++r)
        for (int32_t c = a.col1; c <= a.col2; ++c)
            putValue(bm, m, r, c, value, r - a.row1, c - a.col1, typed ? &*typed : nullptr);
    bm.formulasPut(sheet_.get(), a.row1, a.row2, births);
    bm.noteEdit(sheet_.get(), a);
    touch(sheet_);
}

// Returns what a user would type. A formula comes with its "=", text and Boolean as TRUE or FALSE,
// an error as its text, and a number as its text. A number under a date format shows as m/d/yyyy.
// A cell with no record gives "".
std::string Range::Formula() const {
    const CellData* c = model().cell(row1_, col1_);
    if (!c) return "";
    switch (c->kind()) {
    case CellData::Formula: return "=" + readable(*this, c->formula().text);
    case CellData::Text: return readable(*this, std::string(bookOf(sheet_).texts.text(c->textId())));
    case CellData::Boolean: return c->boolean() ? "TRUE" : "FALSE";
    case CellData::Error: return formula::errorText(c->error());
    case CellData::Number:
        // A date-formatted number is shown through displayText as m/d/yyyy, after the book's
        // dateSerial conversion. A serial out of range falls back to the General text of the
        // number.
        if (bookOf(sheet_).styles.isDateFormat(bookOf(sheet_).styles.xf(c->xf).numFmtId))
            return displayText(basic::Variant(c->number()), "m/d/yyyy", true, &bookOf(sheet_));
        return detail::NumberText(c->number());
    case CellData::Empty: break;
    }
    return "";
}

// An empty text clears the contents. Anything else takes the same path as setting a value, so text
// without a leading '=' is stored as a constant.
void Range::setFormula(const std::string& text) {
    if (text.empty()) {
        ClearContents();
        return;
    }
    setValue(basic::Variant(text));
}

// Only the top-left cell is looked at. A missing cell has no formula.
bool Range::HasFormula() const {
    const CellData* c = model().cell(row1_, col1_);
    return c && c->hasFormula();
}

// The top-left value is formatted with its resolved style's number format, as displayText does.
// Find compares against this text.
std::string Range::Text() const {
    basic::Variant v = Value2();
    const auto& st = bookOf(sheet_).styles;
    const XfSpec& x = xfAt(*this, row1_, col1_);
    return displayText(v, st.numberFormat(x.numFmtId), st.isDateFormat(x.numFmtId), &bookOf(sheet_));
}

std::string Range::NumberFormat() const {
    return bookOf(sheet_).styles.numberFormat(xfAt(*this, row1_, col1_).numFmtId);
}

// The format id is found or added once, before applyStyle runs, so every style in the range gets
// the same id.
void Range::setNumberFormat(const std::string& format) {
    int id = bookOf(sheet_).styles.numFmtId(format);
    applyStyle(*this, [id](XfSpec& x, detail::StyleTable&) { x.numFmtId = id; });
}

// ---------------------------------------------------------------------------------------
// Alignment, protection
// ---------------------------------------------------------------------------------------
int32_t Range::HorizontalAlignment() const { return horizontalCode(xfAt(*this, row1_, col1_).horizontal); }
// horizontalName raises for an unknown constant before any cell is touched.
void Range::setHorizontalAlignment(int32_t alignment) {
    std::string h = horizontalName(alignment);
    applyStyle(*this, [h](XfSpec& x, detail::StyleTable&) { x.horizontal = h; });
}

// An empty or unknown vertical value reads as Bottom, and setVerticalAlignment stores Bottom as
// the empty string.
int32_t Range::VerticalAlignment() const {
    const std::string& v = xfAt(*this, row1_, col1_).vertical;
    if (v == "top") return xl::Top;
    if (v == "center") return xl::VCenter;
    if (v == "justify") return xl::Justify;
    if (v == "distributed") return xl::Distributed;
    return xl::Bottom;
}
// An unknown constant raises here, before applyStyle runs, so a bad value changes no cell.
void Range::setVerticalAlignment(int32_t alignment) {
    std::string v;
    switch (alignment) {
    case xl::Top: v = "top"; break;
    case xl::VCenter: v = "center"; break;
    case xl::Bottom: v = ""; break;
    case xl::Justify: v = "justify"; break;
    case xl::Distributed: v = "distributed"; break;
    default: Fail("Unknown vertical alignment " + std::to_string(alignment) + ".");
    }
    applyStyle(*this, [v](XfSpec& x, detail::StyleTable&) { x.vertical = v; });
}

int32_t Range::IndentLevel() const { return xfAt(*this, row1_, col1_).indent; }
// The level must be between 0 and 250. A positive indent also sets left alignment unless the style
// is already left, right or distributed. A level of 0 leaves the alignment as it was.
void Range::setIndentLevel(int32_t level) {
    if (level < 0 || level > 250) Fail("The indent level must lie between 0 and 250.");
    applyStyle(*this, [level](XfSpec& x, detail::StyleTable&) {
        x.indent = level;
        if (level > 0 && x.horizontal != "left" && x.horizontal != "right" && x.horizontal != "distributed") x.horizontal = "left";
    });
}
// Adds by to each style's own indent and clamps the result to 0..250, so cells with different
// indents keep their gap. Indents 1 and 3 with by = 2 become 3 and 5. With by = -5, both become 0.
void Range::InsertIndent(int32_t by) {
    applyStyle(*this, [by](XfSpec& x, detail::StyleTable&) {
        x.indent = std::clamp(x.indent + by, 0, 250);
        if (x.indent > 0 && x.horizontal != "left" && x.horizontal != "right" && x.horizontal != "distributed") x.horizontal = "left";
    });
}
bool Range::WrapText() const { return xfAt(*this, row1_, col1_).wrap; }
void Range::setWrapText(bool on) {
    applyStyle(*this, [on](XfSpec& x, detail::StyleTable&) { x.wrap = on; });
}
bool Range::Locked() const { return xfAt(*this, row1_, col1_).locked; }
void Range::setLocked(bool on) {
    applyStyle(*this, [on](XfSpec& x, detail::StyleTable&) { x.locked = on; });
}

// ---------------------------------------------------------------------------------------
// Font, Interior, Borders
// ---------------------------------------------------------------------------------------
Font Range::Font() const { return workbook::Font(*this); }
// Font, Interior and Borders each keep a shared copy of the range. They go on addressing the same
// cells after the Range they came from is gone.
Interior Range::Interior() const { return workbook::Interior(*this); }
Borders Range::Borders() const { return workbook::Borders(*this); }
Border Range::Borders(int32_t index) const { return workbook::Borders(*this).Item(index); }

Font::Font(const Range& r) : range_(std::make_shared<Range>(r)) {}

namespace {
// Reads the font of the top-left cell's resolved style.
const detail::FontSpec& fontAt(const Range& r) {
    return bookOf(r.Worksheet()).styles.font(xfAt(r, r.Row(), r.Column()).fontId);
}
// Each distinct style's font is copied, changed by fn and stored back as a font id, through
// applyStyle's per-call cache. fn is captured by reference, so it must live until this call
// returns.
void editFont(const Range& r, const std::function<void(detail::FontSpec&)>& fn) {
    applyStyle(r, [&](XfSpec& x, detail::StyleTable& t) {
        detail::FontSpec f = t.font(x.fontId);
        fn(f);
        x.fontId = t.fontId(f);
    });
}
}  // namespace

bool Font::Bold() const { return fontAt(*range_).bold; }
void Font::setBold(bool on) { editFont(*range_, [on](detail::FontSpec& f) { f.bold = on; }); }
bool Font::Italic() const { return fontAt(*range_).italic; }
void Font::setItalic(bool on) { editFont(*range_, [on](detail::FontSpec& f) { f.italic = on; }); }
double Font::Size() const { return fontAt(*range_).size; }
void Font::setSize(double points) {
    // The size is checked before any style changes. Sizes below 1 or above 409 raise.
    if (points < 1 || points > 409) Fail("A font size lies between 1 and 409 points.");
    editFont(*range_, [points](detail::FontSpec& f) { f.size = points; });
}
std::string Font::Name() const { return fontAt(*range_).name; }
// The name is set together with clearing scheme and family, so no theme scheme or family of the
// previous font stays attached to the new name.
void Font::setName(const std::string& name) {
    editFont(*range_, [&name](detail::FontSpec& f) {
        f.name = name;
        f.scheme.clear();
        f.family = 0;
    });
}
// A font with no colour of its own reads as 0, the fallback handed to toBgr.
int32_t Font::Color() const { return fontAt(*range_).color.toBgr(0); }
void Font::setColor(int32_t bgr) {
    editFont(*range_, [bgr](detail::FontSpec& f) { f.color = detail::ColorSpec::fromBgr(bgr); });
}
// "none" or empty reads as no underline. "double" and "doubleAccounting" read as double. Any other
// value, single accounting included, reads as single.
int32_t Font::Underline() const {
    const auto& u = fontAt(*range_).underline;
    if (u.empty() || u == "none") return xl::UnderlineNone;
    if (u == "double" || u == "doubleAccounting") return xl::UnderlineDouble;
    return xl::UnderlineSingle;
}
// Any style other than single or double stores the empty string, which Underline reads back as
// none.
void Font::setUnderline(int32_t style) {
    std::string u = style == xl::UnderlineSingle ? "single" : style == xl::UnderlineDouble ? "double" : "";
    editFont(*range_, [u](detail::FontSpec& f) { f.underline = u; });
}
bool Font::Strikethrough() const { return fontAt(*range_).strike; }
void Font::setStrikethrough(bool on) { editFont(*range_, [on](detail::FontSpec& f) { f.strike = on; }); }

Interior::Interior(const Range& r) : range_(std::make_shared<Range>(r)) {}

// A fill with no pattern reads as white, 0xFFFFFF. Otherwise its foreground colour is read, with
// white as the fallback.
int32_t Interior::Color() const {
    const auto& f = bookOf(range_->Worksheet()).styles.fill(xfAt(*range_, range_->Row(), range_->Column()).fillId);
    if (f.pattern == "none" || f.pattern.empty()) return 0xFFFFFF;
    return f.fg.toBgr(0xFFFFFF);
}
// The whole fill is replaced by a solid one in the given colour, so a pattern the cells had is
// dropped, not recoloured.
void Interior::setColor(int32_t bgr) {
    applyStyle(*range_, [bgr](XfSpec& x, detail::StyleTable& t) {
        detail::FillSpec f;
        f.pattern = "solid";
        f.fg = detail::ColorSpec::fromBgr(bgr);
        f.bg.kind = detail::ColorSpec::Indexed;
        f.bg.value = 64;
        x.fillId = t.fillId(f);
    });
}
// Only reports whether a fill exists: None for no pattern, and 1 for any pattern, whatever its
// colour.
int32_t Interior::ColorIndex() const {
    const auto& f = bookOf(range_->Worksheet()).styles.fill(xfAt(*range_, range_->Row(), range_->Column()).fillId);
    return f.pattern == "none" || f.pattern.empty() ? xl::None : 1;
}
// Only xlNone is accepted. Every style in the range is pointed at fill 0.
void Interior::setColorIndex(int32_t index) {
    if (index != xl::None) Fail("Only xlNone can be given as a colour index; use Color.");
    applyStyle(*range_, [](XfSpec& x, detail::StyleTable&) { x.fillId = 0; });
}

Border::Border(const Range& r, int32_t index) : range_(std::make_shared<Range>(r)), index_(index) {}
Borders::Borders(const Range& r) : range_(std::make_shared<Range>(r)) {}

// Indices from DiagonalDown to InsideHorizontal are accepted. The diagonal ones pass this check,
// but editEdges draws nothing for them.
Border Borders::Item(int32_t index) const {
    if (index < xl::DiagonalDown || index > xl::InsideHorizontal) Fail("Unknown border index " + std::to_string(index) + ".");
    return Border(*range_, index);
}

namespace {

// Applies `fn` to the edges that border index `index` (0 = all) stands for, cell by cell.
void editEdges(const Range& r, int32_t index, const std::function<void(detail::EdgeSpec&)>& fn) {
    // The edges each cell gets depend on where it sits. With EdgeLeft, only cells in the first
    // column change their left edge. With InsideHorizontal, every row but the first gets a top and
    // every row but the last a bottom. With 0, every cell gets all four. One cached answer serves
    // each pair of old style and edge set.
    auto ws = r.Worksheet();
    auto& bm = bookOf(ws);
    SheetModel& m = ws->model();
    struct Key {
        bool left, right, top, bottom;
    };
    std::unordered_map<uint64_t, uint32_t> cache;
    auto mapXf = [&](uint32_t xf, Key k) {
        // Shifting xf left by 4 leaves the four low bits for the edges: left 1, right 2, top 4,
        // bottom 8. xf 7 with left and top gives 7 × 16 + 5 = 117. The uint64_t keeps every bit of
        // a 32-bit index.
        uint64_t key = (uint64_t(xf) << 4) | (k.left ? 1 : 0) | (k.right ? 2 : 0) | (k.top ? 4 : 0) | (k.bottom ? 8 : 0);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        XfSpec x = bm.styles.xf(xf);
        detail::BorderSpec b = bm.styles.border(x.borderId);
        if (k.left) fn(b.left);
        if (k.right) fn(b.right);
        if (k.top) fn(b.top);
        if (k.bottom) fn(b.bottom);
        x.borderId = bm.styles.borderId(b);
        return cache[key] = bm.styles.xfIndex(x);
    };
    int32_t r1 = r.Row(), r2 = r.LastRow(), c1 = r.Column(), c2 = r.LastColumn();
    if (r.isEntireColumns() || r.isEntireRows()) {
        // Only cells that exist take part on whole rows or columns.
        auto e = m.extent(false);
        if (!e) return;
        r2 = std::min(r2, e->row2);
        c2 = std::min(c2, e->col2);
    }
    for (int32_t row = r1; row <= r2; ++row)
        for (int32_t col = c1; col <= c2; ++col) {
            Key k{false, false, false, false};
            switch (index) {
            case 0: k = {true, true, true, true}; break;
            case xl::EdgeLeft: k.left = col == c1; break;
            case xl::EdgeRight: k.right = col == c2; break;
            case xl::EdgeTop: k.top = row == r1; break;
            case xl::EdgeBottom: k.bottom = row == r2; break;
            case xl::InsideHorizontal: k.top = row > r1; k.bottom = row < r2; break;
            case xl::InsideVertical: k.left = col > c1; k.right = col < c2; break;
            default: break;  // diagonals are not drawn
            }
            // Cells that get no edge are skipped before cellRef, so no cell is created for them.
            if (!k.left && !k.right && !k.top && !k.bottom) continue;
            CellData& c = m.cellRef(row, col);
            c.xf = mapXf(c.xf, k);
        }
    touch(ws);
}

// Reads one sample edge. Left and top come from the top-left cell, bottom from the last row, and
// right from the last column. The inside indices read the top-left cell's left or bottom edge,
// index 0 reads its bottom, and any other index reads its diagonal.
const detail::EdgeSpec& readEdge(const Range& r, int32_t index) {
    int32_t row = r.Row(), col = r.Column();
    if (index == xl::EdgeBottom) row = r.LastRow();
    if (index == xl::EdgeRight) col = r.LastColumn();
    const auto& b = bookOf(r.Worksheet()).styles.border(xfAt(r, row, col).borderId);
    switch (index) {
    case xl::EdgeLeft: case xl::InsideVertical: return b.left;
    case xl::EdgeRight: return b.right;
    case xl::EdgeTop: return b.top;
    case xl::EdgeBottom: case xl::InsideHorizontal: case 0: return b.bottom;
    default: return b.diagonal;
    }
}

}  // namespace

int32_t Border::LineStyle() const {
    int32_t ls, w;
    edgeCodes(readEdge(*range_, index_).style, ls, w);
    return ls;
}
// Each edge keeps its current weight. edgeCodes recovers it from the stored name, and edgeStyle
// builds the name for the new line style, so "medium" set to Dash becomes "mediumDashed". Setting
// None clears both style and colour.
void Border::setLineStyle(int32_t style) {
    std::string s = edgeStyle(style, xl::Thin);
    editEdges(*range_, index_, [style](detail::EdgeSpec& e) {
        int32_t ls, w;
        edgeCodes(e.style, ls, w);
        e.style = edgeStyle(style, w);
        if (e.style.empty()) e.color = {};
    });
}
int32_t Border::Weight() const {
    int32_t ls, w;
    edgeCodes(readEdge(*range_, index_).style, ls, w);
    return w;
}
// Each edge keeps its line style and takes the new weight. An edge with no line becomes
// continuous. "dashed" with Thick becomes "mediumDashed", while with Hairline it stays "dashed",
// since dashes have only the medium variant.
void Border::setWeight(int32_t weight) {
    edgeStyle(xl::Continuous, weight);
    editEdges(*range_, index_, [weight](detail::EdgeSpec& e) {
        int32_t ls, w;
        edgeCodes(e.style, ls, w);
        if (ls == xl::LineStyleNone) ls = xl::Continuous;
        e.style = edgeStyle(ls, weight);
    });
}
int32_t Border::Color() const { return readEdge(*range_, index_).color.toBgr(0); }
// Colouring an edge that has no line draws a thin line, so the colour has something to show on.
void Border::setColor(int32_t bgr) {
    editEdges(*range_, index_, [bgr](detail::EdgeSpec& e) {
        if (e.style.empty()) e.style = "thin";
        e.color = detail::ColorSpec::fromBgr(bgr);
    });
}
// Index 0 makes editEdges apply to all four edges of every cell in the range.
void Borders::setLineStyle(int32_t style) { Border(*range_, 0).setLineStyle(style); }
void Borders::setWeight(int32_t weight) { Border(*range_, 0).setWeight(weight); }
void Borders::setColor(int32_t bgr) { Border(*range_, 0).setColor(bgr); }

// ---------------------------------------------------------------------------------------
// Merge, sizes, hidden, page breaks
// ---------------------------------------------------------------------------------------
void Range::Merge() {
    // Any merge that overlaps the range is dropped first, so merges never overlap. Then every
    // value except the top-left one is cleared; styles stay, because clear leaves xf alone.
    // Finally the range is recorded as a merge.
    SheetModel& m = model();
    formula::Area a{row1_, col1_, row2_, col2_};
    m.merges.erase(std::remove_if(m.merges.begin(), m.merges.end(), [&](const formula::Area& x) { return overlaps(x, a); }),
                   m.merges.end());
    // A one-cell Merge stops after the removal above, so it acts as UnMerge for whatever touched
    // that cell.
    if (a.rows() == 1 && a.columns() == 1) return;
    // Only the top-left value stays, as in the spreadsheet.
    forExisting(m, a, [&](int32_t r, CellData& c) {
        if (r == a.row1 && c.col == a.col1) return;
        c.clear();
    });
    bookOf(sheet_).noteEdit(sheet_.get(), a);
    m.merges.push_back(a);
    touch(sheet_);
}

// Drops every merge that overlaps the range at all, not only the ones wholly inside it.
void Range::UnMerge() {
    SheetModel& m = model();
    formula::Area a{row1_, col1_, row2_, col2_};
    m.merges.erase(std::remove_if(m.merges.begin(), m.merges.end(), [&](const formula::Area& x) { return overlaps(x, a); }),
                   m.merges.end());
    touch(sheet_);
}

// Only the top-left cell is checked. A range that covers part of a merge elsewhere reads false.
bool Range::MergeCells() const {
    for (const auto& a : model().merges)
        if (a.contains(row1_, col1_)) return true;
    return false;
}

// Returns the merge that holds the top-left cell, or that single cell when there is none.
Range Range::MergeArea() const {
    for (const auto& a : model().merges)
        if (a.contains(row1_, col1_)) return Range(sheet_, a.row1, a.col1, a.row2, a.col2);
    return Range(sheet_, row1_, col1_, row1_, col1_);
}

// Reads the first column only. No record, or a width of zero or less, reads as the sheet's default
// width.
double Range::ColumnWidth() const {
    const auto* c = model().col(col1_);
    return c && c->width > 0 ? c->width : model().defaultColWidth;
}

// A record is created for each column. A width of 0 also hides the column, while a positive width
// leaves the hidden flag as it was.
void Range::setColumnWidth(double width) {
    if (width < 0 || width > 255) Fail("A column width lies between 0 and 255 characters.");
    for (int32_t c = col1_; c <= col2_; ++c) {
        auto& cd = model().cols[c];
        cd.width = width;
        cd.customWidth = true;
        if (width == 0) cd.hidden = true;
    }
    touch(sheet_);
}

double Range::RowHeight() const {
    auto it = model().rows.find(row1_);
    return it != model().rows.end() && it->second.height > 0 ? it->second.height : model().defaultRowHeight;
}

// On whole columns, which span every row, the sheet's default row height is changed and each
// stored row's own height is set to 0, so it follows the default. Otherwise each row of the range
// gets a custom height, and a record is created if needed.
void Range::setRowHeight(double points) {
    if (points < 0 || points > 409) Fail("A row height lies between 0 and 409 points.");
    if (isEntireColumns()) {
        model().defaultRowHeight = points;
        for (auto& [r, row] : model().rows) row.height = 0;
    } else {
        for (int32_t r = row1_; r <= row2_; ++r) {
            auto& row = model().rows[r];
            row.height = points;
            row.customHeight = true;
        }
    }
    touch(sheet_);
}

// True only when every row or column of the range is hidden. A missing record counts as shown. A
// whole-sheet range is checked by columns.
bool Range::Hidden() const {
    if (isEntireColumns()) {
        for (int32_t c = col1_; c <= col2_; ++c) {
            const auto* cd = model().col(c);
            if (!cd || !cd->hidden) return false;
        }
        return true;
    }
    if (isEntireRows()) {
        for (int32_t r = row1_; r <= row2_; ++r) {
            auto it = model().rows.find(r);
            if (it == model().rows.end() || !it->second.hidden) return false;
        }
        return true;
    }
    Fail("Hidden applies to entire rows or columns (use EntireRow or EntireColumn).");
}

// Unhiding columns also drops column records that are left with default values. Unhiding rows
// skips rows with no record, so unhiding creates no rows.
void Range::setHidden(bool hidden) {
    if (isEntireColumns()) {
        for (int32_t c = col1_; c <= col2_; ++c) model().cols[c].hidden = hidden;
        if (!hidden)
            for (auto it = model().cols.begin(); it != model().cols.end();)
                it = it->second.isDefault() ? model().cols.erase(it) : std::next(it);
    } else if (isEntireRows()) {
        for (int32_t r = row1_; r <= row2_; ++r) {
            if (!hidden && !model().rows.count(r)) continue;
            model().rows[r].hidden = hidden;
        }
    } else {
        Fail("Unable to set the Hidden property: it applies to entire rows or columns (use EntireRow or EntireColumn).");
    }
    touch(sheet_);
}

// A manual break is stored as the number of the row it starts. Only the top row is looked at.
int32_t Range::PageBreak() const {
    return model().rowBreaks.count(row1_) ? xl::PageBreakManual : xl::PageBreakNone;
}

void Range::setPageBreak(int32_t kind) {
    if (kind == xl::PageBreakManual) {
        // Row 1 cannot start a break, so a manual break asked for there is quietly ignored.
        if (row1_ > 1) model().rowBreaks.insert(row1_);
    } else if (kind == xl::PageBreakNone) {
        model().rowBreaks.erase(row1_);
    } else {
        Fail("Unknown page break kind " + std::to_string(kind) + ".");
    }
    touch(sheet_);
}

// ---------------------------------------------------------------------------------------
// Insert and delete
// ---------------------------------------------------------------------------------------
namespace {

// Moves the cells of columns c1..c2 at or below row `from` by n rows (n < 0 moves up;
// cells pushed off the sheet are dropped). Whole rows move their attributes too. Rows above
// `from` are not touched; when moving up, rows from+n..from-1 must hold nothing in c1..c2.
void moveRows(SheetModel& m, int32_t from, int32_t c1, int32_t c2, int32_t n, bool wholeRows) {
    // Whole rows renumber the row map itself, so heights, styles and hidden flags move with the
    // cells.
    if (wholeRows) {
        m.rows.renumberFrom(from, n, MaxRows);
    } else {
        // Otherwise only the cells in c1..c2 move, row by row. Each row's other cells and its
        // attributes stay where they are.
        std::vector<int32_t> numbers;
        for (auto it = m.rows.lower_bound(from); it != m.rows.end(); ++it) numbers.push_back(it->first);
        // Each row's cells land on a row whose own have already left: from the bottom up
        // when moving down.
        if (n > 0) std::reverse(numbers.begin(), numbers.end());
        std::vector<CellData> moving;
        // Moving up, ascending order works because the precondition keeps the rows just above from
        // empty in these columns.
        for (int32_t r : numbers) {
            auto& cells = m.rows.find(r)->second.cells;
            auto first = std::lower_bound(cells.begin(), cells.end(), c1, [](const CellData& x, int32_t v) { return x.col < v; });
            auto last = std::lower_bound(first, cells.end(), c2 + 1, [](const CellData& x, int32_t v) { return x.col < v; });
            if (first == last) continue;
            moving.assign(std::make_move_iterator(first), std::make_move_iterator(last));
            cells.erase(first, last);
            const int32_t target = r + n;
            // Cells whose target row falls off the sheet have already been erased from their row,
            // so they are lost.
            if (target < 1 || target > MaxRows) continue;
            RowData& t = m.rows[target];
            for (auto& c : moving) t.get(c.col) = std::move(c);
        }
    }
    // Rows left with no cells and no attributes are removed, starting from the lower of from and
    // from + n. Rows emptied by the move leave no blank records behind.
    for (auto it = m.rows.lower_bound(std::min(from, from + n)); it != m.rows.end();)
        it = it->second.cells.empty() && !it->second.hasAttributes() ? m.rows.erase(it) : std::next(it);
}

// Moves the cells of rows r1..r2 at or right of column `from` by n columns.
void moveColumns(SheetModel& m, int32_t from, int32_t r1, int32_t r2, int32_t n, bool wholeColumns) {
    // In each row of r1..r2, cells at or right of from move by n, and those landing outside
    // 1..MaxColumns are dropped. The stable sort restores the column order that the binary
    // searches rely on. When moving left, the caller must already have emptied the target columns,
    // since nothing here merges two cells into one column.
    for (auto it = m.rows.lower_bound(r1); it != m.rows.end() && it->first <= r2; ++it) {
        std::vector<CellData> cells;
        for (auto& c : it->second.cells) {
            if (c.col >= from) {
                c.col += n;
                if (c.col < 1 || c.col > MaxColumns) continue;
            }
            cells.push_back(std::move(c));
        }
        std::stable_sort(cells.begin(), cells.end(), [](const CellData& a, const CellData& b) { return a.col < b.col; });
        it->second.cells = std::move(cells);
    }
    // Column records are rebuilt into a new map at their shifted numbers, and records pushed off
    // the sheet are dropped.
    if (wholeColumns) {
        std::map<int32_t, detail::ColData> cols;
        for (auto& [c, d] : m.cols) {
            int32_t t = c >= from ? c + n : c;
            if (t >= 1 && t <= MaxColumns) cols[t] = d;
        }
        m.cols = std::move(cols);
    }
}

}  // namespace

// Whole rows always shift down and whole columns right. Otherwise the shift argument decides, and
// 0 picks down for a range no taller than it is wide. A1:C2 (2 rows, 3 columns) shifts down, and
// A1:A3 shifts right.
void Range::Insert(int32_t shift) {
    SheetModel& m = model();
    auto& bm = bookOf(sheet_);
    bool down;
    if (isEntireRows()) down = true;
    else if (isEntireColumns()) down = false;
    else if (shift == xl::Down) down = true;
    else if (shift == xl::ToRight) down = false;
    else if (shift == 0) down = RowsCount() <= ColumnsCount();
    else Fail("Unknown shift " + std::to_string(shift) + " for Insert.");
    formula::Area a{row1_, col1_, row2_, col2_};
    if (down) {
        int32_t n = a.rows();
        // A merge in the moving band (these columns, from the first row down) that also reaches
        // past these columns would be split. Insert refuses it before changing anything.
        for (const auto& g : m.merges)
            if (g.row2 >= a.row1 && overlaps(g, formula::Area{a.row1, a.col1, MaxRows, a.col2}) &&
                !(g.col1 >= a.col1 && g.col2 <= a.col2))
                Fail("This operation would move part of a merged cell.");
        bm.settleStaleBeforeMove(sheet_.get(), a, formula::ShiftDirection::Down, true);
        moveRows(m, a.row1, a.col1, a.col2, n, isEntireRows());
        // Merges within these columns move down whole when they start at or below the first
        // inserted row, and grow by n when they straddle it. A2:A5 with rows 3–4 inserted becomes
        // A2:A7.
        for (auto& g : m.merges) {
            if (g.col1 < a.col1 || g.col2 > a.col2) continue;
            if (g.row1 >= a.row1) { g.row1 += n; g.row2 += n; }
            else if (g.row2 >= a.row1) g.row2 += n;
        }
        // Breaks at or below the first inserted row move down by n, so each stays with the row it
        // was set on.
        if (isEntireRows()) {
            std::set<int32_t> br;
            for (int32_t r : m.rowBreaks) br.insert(r >= a.row1 ? r + n : r);
            m.rowBreaks = std::move(br);
        }
        // New cells take the formats of the cells above them.
        if (a.row1 > 1) {
            // Only stored, styled cells of the row above count. With whole rows, the row's own
            // style is copied too. If C4 is styled and rows 5–6 are inserted, C5 and C6 get that
            // style with no value.
            std::vector<std::pair<int32_t, uint32_t>> above;
            if (auto it = m.rows.find(a.row1 - 1); it != m.rows.end()) {
                for (const auto& c : it->second.cells)
                    if (c.xf && c.col >= a.col1 && c.col <= a.col2) above.emplace_back(c.col, c.xf);
                if (isEntireRows() && it->second.xf >= 0)
                    for (int32_t r = a.row1; r <= a.row2; ++r) m.rows[r].xf = it->second.xf;
            }
            for (int32_t r = a.row1; r <= a.row2; ++r)
                for (auto [c, xf] : above) m.cellRef(r, c).xf = xf;
        }
        bm.shiftInsert(sheet_.get(), a, formula::ShiftDirection::Down);
    } else {
        // Same as the downward case, turned sideways. A merge crossing the row band blocks the
        // insert, merges within these rows move or grow by n columns, and column breaks shift.
        int32_t n = a.columns();
        for (const auto& g : m.merges)
            if (g.col2 >= a.col1 && overlaps(g, formula::Area{a.row1, a.col1, a.row2, MaxColumns}) &&
                !(g.row1 >= a.row1 && g.row2 <= a.row2))
                Fail("This operation would move part of a merged cell.");
        bm.settleStaleBeforeMove(sheet_.get(), a, formula::ShiftDirection::Right, true);
        moveColumns(m, a.col1, a.row1, a.row2, n, isEntireColumns());
        for (auto& g : m.merges) {
            if (g.row1 < a.row1 || g.row2 > a.row2) continue;
            if (g.col1 >= a.col1) { g.col1 += n; g.col2 += n; }
            else if (g.col2 >= a.col1) g.col2 += n;
        }
        if (isEntireColumns()) {
            std::set<int32_t> br;
            for (int32_t c : m.colBreaks) br.insert(c >= a.col1 ? c + n : c);
            m.colBreaks = std::move(br);
        }
        // New cells take the style of the stored cell to their left, row by row. Whole columns
        // also copy the column record on their left.
        if (a.col1 > 1) {
            for (auto it = m.rows.lower_bound(a.row1); it != m.rows.end() && it->first <= a.row2; ++it) {
                const CellData* left = it->second.find(a.col1 - 1);
                if (!left || !left->xf) continue;
                uint32_t xf = left->xf;
                for (int32_t c = a.col1; c <= a.col2; ++c) it->second.get(c).xf = xf;
            }
            if (isEntireColumns())
                if (const auto* cd = m.col(a.col1 - 1))
                    for (int32_t c = a.col1; c <= a.col2; ++c) m.cols[c] = *cd;
        }
        bm.shiftInsert(sheet_.get(), a, formula::ShiftDirection::Right);
    }
    touch(sheet_);
}

// Whole rows always shift up and whole columns left. Otherwise the shift argument decides, and 0
// picks up for a range no taller than it is wide.
void Range::Delete(int32_t shift) {
    SheetModel& m = model();
    auto& bm = bookOf(sheet_);
    bool up;
    if (isEntireRows()) up = true;
    else if (isEntireColumns()) up = false;
    else if (shift == xl::Up) up = true;
    else if (shift == xl::ToLeft) up = false;
    else if (shift == 0) up = RowsCount() <= ColumnsCount();
    else Fail("Unknown shift " + std::to_string(shift) + " for Delete.");
    formula::Area a{row1_, col1_, row2_, col2_};
    if (up) {
        int32_t n = a.rows();
        formula::Area moving{a.row1, a.col1, MaxRows, a.col2};
        // Refuses when a merge that touches the band below is not wholly inside the deleted area
        // and either reaches past its columns or straddles its top or bottom edge. Merges wholly
        // inside are simply dropped below.
        for (const auto& g : m.merges)
            if (overlaps(g, moving) && !inside(g, a) && (g.col1 < a.col1 || g.col2 > a.col2 || (g.row1 < a.row1 && g.row2 >= a.row1) ||
                                                         (g.row1 <= a.row2 && g.row2 > a.row2)))
                Fail("This operation would change part of a merged cell.");
        bm.settleStaleBeforeMove(sheet_.get(), a, formula::ShiftDirection::Down, false);
        // Drop the deleted cells, then move the ones below up.
        if (isEntireRows()) {
            // Whole rows are erased outright, taking their attributes with them. For a block, only
            // the cells in its columns go.
            for (int32_t r = a.row1; r <= a.row2; ++r) m.rows.erase(r);
        } else {
            for (int32_t r = a.row1; r <= a.row2; ++r) {
                auto it = m.rows.find(r);
                if (it == m.rows.end()) continue;
                auto& cells = it->second.cells;
                cells.erase(std::remove_if(cells.begin(), cells.end(), [&](const CellData& c) { return c.col >= a.col1 && c.col <= a.col2; }),
                            cells.end());
            }
        }
        // The deleted rows are now empty in these columns, which the upward move needs. Deleting
        // rows 3–4 moves row 5 to row 3.
        moveRows(m, a.row2 + 1, a.col1, a.col2, -n, isEntireRows());
        std::vector<formula::Area> merges;
        // Merges wholly inside the deleted area go. Those within its columns and below it move up
        // by n, and the rest stay.
        for (auto g : m.merges) {
            if (inside(g, a)) continue;
            if (g.col1 >= a.col1 && g.col2 <= a.col2 && g.row1 > a.row2) { g.row1 -= n; g.row2 -= n; }
            merges.push_back(g);
        }
        m.merges = std::move(merges);
        // Breaks on deleted rows are dropped, and breaks below them move up by n.
        if (isEntireRows()) {
            std::set<int32_t> br;
            for (int32_t r : m.rowBreaks) {
                if (r >= a.row1 && r <= a.row2) continue;
                br.insert(r > a.row2 ? r - n : r);
            }
            m.rowBreaks = std::move(br);
        }
        bm.shiftDelete(sheet_.get(), a, formula::ShiftDirection::Down);
    } else {
        int32_t n = a.columns();
        formula::Area moving{a.row1, a.col1, a.row2, MaxColumns};
        for (const auto& g : m.merges)
            if (overlaps(g, moving) && !inside(g, a) && (g.row1 < a.row1 || g.row2 > a.row2 || (g.col1 < a.col1 && g.col2 >= a.col1) ||
                                                         (g.col1 <= a.col2 && g.col2 > a.col2)))
                Fail("This operation would change part of a merged cell.");
        bm.settleStaleBeforeMove(sheet_.get(), a, formula::ShiftDirection::Right, false);
        // The cells of the deleted columns are erased in each affected row first, so moveColumns
        // can pull the cells to their right into the freed columns.
        for (auto it = m.rows.lower_bound(a.row1); it != m.rows.end() && it->first <= a.row2; ++it) {
            auto& cells = it->second.cells;
            cells.erase(std::remove_if(cells.begin(), cells.end(), [&](const CellData& c) { return c.col >= a.col1 && c.col <= a.col2; }),
                        cells.end());
        }
        // Whole columns lose their records before the move, so moveColumns does not carry them
        // over.
        if (isEntireColumns())
            for (int32_t c = a.col1; c <= a.col2; ++c) m.cols.erase(c);
        moveColumns(m, a.col2 + 1, a.row1, a.row2, -n, isEntireColumns());
        std::vector<formula::Area> merges;
        for (auto g : m.merges) {
            if (inside(g, a)) continue;
            if (g.row1 >= a.row1 && g.row2 <= a.row2 && g.col1 > a.col2) { g.col1 -= n; g.col2 -= n; }
            merges.push_back(g);
        }
        m.merges = std::move(merges);
        bm.shiftDelete(sheet_.get(), a, formula::ShiftDirection::Right);
    }
    touch(sheet_);
}

// ---------------------------------------------------------------------------------------
// Copy, fill, clear
// ---------------------------------------------------------------------------------------
void Range::Copy(const Range& destination) const {
    // The block copied is this range's, placed at the destination's top-left corner, and the
    // destination's own size is ignored. Source cells are copied into items before the destination
    // is cleared, so a copy that overlaps itself on one sheet still reads the original cells.
    SheetModel& src = model();
    auto dws = destination.Worksheet();
    SheetModel& dst = dws->model();
    auto& sb = bookOf(sheet_);
    auto& db = bookOf(dws);
    formula::Area a{row1_, col1_, row2_, col2_};
    int32_t dr = destination.Row() - row1_, dc = destination.Column() - col1_;
    // Only the far edges are checked. The near edges are already valid, since the destination is
    // itself a valid Range.
    if (row2_ + dr > MaxRows || col2_ + dc > MaxColumns) Fail("The copy would reach past the end of the sheet.");
    struct Item { int32_t row; CellData cell; };
    std::vector<Item> items;
    const uint64_t births = detail::FormulaBirths();
    sb.settleStale();  // the copies take the cells as they stand
    forExisting(src, a, [&](int32_t r, CellData& c) { items.push_back({r, c}); });
    // Only whole-row copies carry row attributes: height, the custom flag, hidden, style and
    // outline.
    std::vector<std::pair<int32_t, RowData>> rowAttrs;
    if (isEntireRows())
        for (auto it = src.rows.lower_bound(row1_); it != src.rows.end() && it->first <= row2_; ++it) {
            RowData attrs;
            attrs.height = it->second.height; attrs.customHeight = it->second.customHeight; attrs.hidden = it->second.hidden;
            attrs.xf = it->second.xf; attrs.outline = it->second.outline;
            rowAttrs.emplace_back(it->first, std::move(attrs));
        }
    std::vector<formula::Area> merges;
    // Only merges wholly inside the source are copied, shifted by the same offset as the cells.
    for (const auto& g : src.merges)
        if (inside(g, a)) merges.push_back(formula::Area{g.row1 + dr, g.col1 + dc, g.row2 + dr, g.col2 + dc});
    formula::Area target{a.row1 + dr, a.col1 + dc, a.row2 + dr, a.col2 + dc};
    // The destination block takes everything of the source, blanks included.
    for (auto it = dst.rows.lower_bound(target.row1); it != dst.rows.end() && it->first <= target.row2; ++it) {
        auto& cells = it->second.cells;
        cells.erase(std::remove_if(cells.begin(), cells.end(), [&](const CellData& c) { return c.col >= target.col1 && c.col <= target.col2; }),
                    cells.end());
    }
    // Destination merges that overlap the target are dropped before the copied ones are added, so
    // merges still never overlap.
    dst.merges.erase(std::remove_if(dst.merges.begin(), dst.merges.end(), [&](const formula::Area& g) { return overlaps(g, target); }),
                     dst.merges.end());
    const bool sameSheet = dws.get() == sheet_.get();
    for (auto& it : items) {
        CellData c = std::move(it.cell);
        c.col += dc;
        if (c.hasFormula()) {
            detail::FormulaData& f = c.formula();
            std::string moved = formula::shiftForCopy(f.text, dr, dc);
            // A foreign value stands for the copy only where the copy reads the same cells.
            if (f.foreignValue && (!sameSheet || moved != f.text)) f.stale = true;
            f.text = std::move(moved);
        } else if (c.kind() == CellData::Text && &sb != &db) {
            c.setText(db.texts.intern(sb.texts.text(c.textId())));
        }
        // Styles go through translateXf, which returns the same index within one book and rebuilds
        // the style between books.
        c.xf = translateXf(c.xf, sb.styles, db.styles);
        dst.rows[it.row + dr].get(c.col) = std::move(c);
    }
    for (auto& [r, attrs] : rowAttrs) {
        auto& row = dst.rows[r + dr];
        row.height = attrs.height; row.customHeight = attrs.customHeight; row.hidden = attrs.hidden;
        // A row without a style (-1) stays without one. Any other row style is translated like a
        // cell's.
        row.xf = attrs.xf >= 0 ? static_cast<int32_t>(translateXf(static_cast<uint32_t>(attrs.xf), sb.styles, db.styles)) : -1;
        row.outline = attrs.outline;
    }
    for (auto& g : merges) dst.merges.push_back(g);
    // With whole columns, each destination column takes the source's record, with its style
    // translated. Where the source column has no record, the destination's record is removed.
    if (isEntireColumns())
        for (int32_t c = col1_; c <= col2_; ++c) {
            if (const auto* cd = src.col(c)) {
                detail::ColData d = *cd;
                d.xf = translateXf(d.xf, sb.styles, db.styles);
                dst.cols[c + dc] = d;
            } else {
                dst.cols.erase(c + dc);
            }
        }
    // Target rows left with no cells and no attributes after the clearing are removed.
    for (auto it = dst.rows.lower_bound(target.row1); it != dst.rows.end() && it->first <= target.row2;)
        it = it->second.cells.empty() && !it->second.hasAttributes() ? dst.rows.erase(it) : std::next(it);
    db.formulasPut(dws.get(), target.row1, target.row2, births);
    db.noteEdit(dws.get(), target);
    touch(dws);
}

// The first row is copied onto each later row, one row at a time, so every formula shifts by its
// own distance through shiftForCopy. A first row's =A1 lands as if copied down one row on row 2
// and two rows on row 3.
void Range::FillDown() {
    for (int32_t r = row1_ + 1; r <= row2_; ++r) Rows(1).Copy(Range(sheet_, r, col1_, r, col2_));
}

// Same as FillDown, across columns: the first column is copied onto each later column in turn.
void Range::FillRight() {
    for (int32_t c = col1_ + 1; c <= col2_; ++c) Columns(1).Copy(Range(sheet_, row1_, c, row2_, c));
}

// Values and formulas go, styles stay, and cells left with style 0 are removed. Erasures are
// collected first and done after the walk, because forExisting holds iterators into the rows it
// visits.
void Range::ClearContents() {
    SheetModel& m = model();
    formula::Area a{row1_, col1_, row2_, col2_};
    std::vector<std::pair<int32_t, int32_t>> drop;
    forExisting(m, a, [&](int32_t r, CellData& c) {
        c.clear();
        if (c.xf == 0) drop.emplace_back(r, c.col);
    });
    for (auto [r, c] : drop) m.eraseCell(r, c);
    bookOf(sheet_).noteEdit(sheet_.get(), a);
    touch(sheet_);
}

// Every stored cell goes back to style 0, and cells with no value are removed. Whole rows drop
// their style to -1, and whole column records go back to 0. Merges wholly inside the range are
// dissolved as well.
void Range::ClearFormats() {
    SheetModel& m = model();
    formula::Area a{row1_, col1_, row2_, col2_};
    std::vector<std::pair<int32_t, int32_t>> drop;
    forExisting(m, a, [&](int32_t r, CellData& c) {
        c.xf = 0;
        if (!c.hasValue()) drop.emplace_back(r, c.col);
    });
    for (auto [r, c] : drop) m.eraseCell(r, c);
    if (isEntireRows())
        for (auto it = m.rows.lower_bound(row1_); it != m.rows.end() && it->first <= row2_; ++it) it->second.xf = -1;
    if (isEntireColumns())
        for (int32_t c = col1_; c <= col2_; ++c)
            if (auto it = m.cols.find(c); it != m.cols.end()) it->second.xf = 0;
    m.merges.erase(std::remove_if(m.merges.begin(), m.merges.end(), [&](const formula::Area& g) { return inside(g, a); }),
                   m.merges.end());
    touch(sheet_);
}

// Contents are cleared first, then formats. Each pass erases cells that end up with neither a
// value nor a style.
void Range::Clear() {
    ClearContents();
    ClearFormats();
}

// ---------------------------------------------------------------------------------------
// Sort and Find
// ---------------------------------------------------------------------------------------
void Range::Sort(int32_t order) {
    SheetModel& m = model();
    auto& bm = bookOf(sheet_);
    if (isEntireColumns() || isEntireRows()) Fail("Sort a block of cells, not entire rows or columns.");
    // Rows of the block sorted by their first column: numbers, then text (any case), then
    // Booleans, then errors; empty keys go last whatever the order.
    struct Line { int32_t row; basic::Variant key; std::vector<CellData> cells; };
    std::vector<Line> lines;
    const uint64_t births = detail::FormulaBirths();
    bm.settleStale();
    for (int32_t r = row1_; r <= row2_; ++r) {
        // Each row of the block gets a line, even rows with no cells. The key is the evaluated
        // first-column value, read after settleStale.
        Line l{r, bm.valueOf(sheet_.get(), r, col1_), {}};
        lines.push_back(std::move(l));
    }
    // Each row's stored cells within the block's columns are copied into its line. Cells outside
    // those columns never move.
    forExisting(m, formula::Area{row1_, col1_, row2_, col2_}, [&](int32_t r, CellData& c) { lines[r - row1_].cells.push_back(c); });
    auto rank = [](const basic::Variant& v) {
        if (v.isEmpty()) return 4;
        if (formula::isError(v)) return 3;
        if (std::holds_alternative<bool>(v.storage())) return 2;
        if (v.isString()) return 1;
        return 0;
    };
    // Empty keys compare only by rank, so they go last in either order, while the other ranks
    // reverse under Descending. Errors compare equal and keep their order, since the sort is
    // stable. Ascending keys 3, "b", TRUE, empty, "A" give 3, "A", "b", TRUE, empty.
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& x, const Line& y) {
        int rx = rank(x.key), ry = rank(y.key);
        if (rx == 4 || ry == 4) return rx < ry;
        bool desc = order == xl::Descending;
        if (rx != ry) return desc ? rx > ry : rx < ry;
        if (rx == 0) {
            double a = x.key.toDouble(), b = y.key.toDouble();
            return desc ? a > b : a < b;
        }
        if (rx == 1) {
            auto a = basic::LCase(x.key.toString()), b = basic::LCase(y.key.toString());
            return desc ? a > b : a < b;
        }
        if (rx == 2) {
            bool a = std::get<bool>(x.key.storage()), b = std::get<bool>(y.key.storage());
            return desc ? a > b : a < b;
        }
        return false;
    });
    // The block's columns are emptied in every row before the sorted cells are put back, so no old
    // cell survives in a new position.
    for (int32_t r = row1_; r <= row2_; ++r) {
        auto it = m.rows.find(r);
        if (it == m.rows.end()) continue;
        auto& cells = it->second.cells;
        cells.erase(std::remove_if(cells.begin(), cells.end(), [&](const CellData& c) { return c.col >= col1_ && c.col <= col2_; }),
                    cells.end());
    }
    // Line i lands on row row1_ + i. A formula is shifted by the distance its row moved, as if it
    // had been copied there.
    for (size_t i = 0; i < lines.size(); ++i) {
        int32_t r = row1_ + int32_t(i);
        for (auto& c : lines[i].cells) {
            if (c.hasFormula()) {
                detail::FormulaData& f = c.formula();
                std::string moved = formula::shiftForCopy(f.text, r - lines[i].row, 0);
                // A foreign value stays valid only when the formula text did not change in the
                // move. Otherwise the formula is marked stale.
                if (f.foreignValue && moved != f.text) f.stale = true;
                f.text = std::move(moved);
            }
            m.rows[r].get(c.col) = std::move(c);
        }
    }
    bm.formulasPut(sheet_.get(), row1_, row2_, births);
    bm.noteEdit(sheet_.get(), formula::Area{row1_, col1_, row2_, col2_});
    touch(sheet_);
}

// Compares the shown Text of each stored cell that has a value with what: the whole text or any
// part, case-folded unless matchCase is set. Hits come in row order, then column order. The first
// hit other than the top-left cell is returned, and the top-left cell only when it is the sole
// hit.
std::optional<Range> Range::Find(const std::string& what, int32_t lookAt, bool matchCase) const {
    SheetModel& m = model();
    auto norm = [&](const std::string& s) { return matchCase ? s : basic::LCase(s); };
    std::string needle = norm(what);
    std::vector<std::pair<int32_t, int32_t>> hits;
    forExisting(m, formula::Area{row1_, col1_, row2_, col2_}, [&](int32_t r, CellData& c) {
        if (!c.hasValue()) return;
        // Each candidate is read through a one-cell Range, so the number format applies exactly as
        // Text gives it. A date cell therefore matches its shown text, not its serial.
        std::string text = norm(Range(sheet_, r, c.col, r, c.col).Text());
        bool ok = lookAt == xl::Whole ? text == needle : text.find(needle) != std::string::npos;
        if (ok) hits.emplace_back(r, c.col);
    });
    if (hits.empty()) return std::nullopt;
    // The search starts after the top-left cell and comes round to it last.
    for (auto [r, c] : hits)
        if (r != row1_ || c != col1_) return Range(sheet_, r, c, r, c);
    return Range(sheet_, hits.front().first, hits.front().second, hits.front().first, hits.front().second);
}

}  // namespace workbook
