#pragma once
// Inside the engine: the cell store of a sheet, the style table and the package a workbook
// came from. Only the engine's own .cpp files include this.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/basic/Variant.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Zip.h"
#include "platform/workbook/formula/Formula.h"

namespace pugi {
class xml_document;
class xml_node;
class xml_attribute;
}  // namespace pugi

namespace workbook::detail {

[[noreturn]] void Fail(std::string_view description);

// ---------------------------------------------------------------------------------------
// Styles
// ---------------------------------------------------------------------------------------
struct ColorSpec {
    enum Kind : uint8_t { Auto, Rgb, Theme, Indexed } kind = Auto;
    uint32_t value = 0;  // ARGB for Rgb, index for Theme / Indexed
    double tint = 0;
    bool operator==(const ColorSpec&) const = default;
    static ColorSpec fromBgr(int32_t bgr);
    int32_t toBgr(int32_t automatic) const;
};

struct FontSpec {
    std::string name = "Calibri";
    double size = 11;
    bool bold = false, italic = false, strike = false;
    std::string underline;  // "", "single", "double" …
    ColorSpec color;
    int family = 0;
    std::string scheme;
    bool operator==(const FontSpec&) const = default;
};

struct FillSpec {
    std::string pattern = "none";
    ColorSpec fg, bg;
    bool operator==(const FillSpec&) const = default;
};

struct EdgeSpec {
    std::string style;  // "" = none, "thin", "medium", "thick", "hair", "dashed", "dotted", "double" …
    ColorSpec color;
    bool operator==(const EdgeSpec&) const = default;
};

struct BorderSpec {
    EdgeSpec left, right, top, bottom, diagonal;
    bool diagonalUp = false, diagonalDown = false;
    bool operator==(const BorderSpec&) const = default;
};

struct XfSpec {
    int numFmtId = 0, fontId = 0, fillId = 0, borderId = 0, xfId = 0;
    std::string horizontal, vertical;  // "" = general / bottom
    int indent = 0, rotation = 0;
    bool wrap = false, shrink = false;
    bool locked = true, hidden = false;
    bool quotePrefix = false;
    bool operator==(const XfSpec&) const = default;
};

// The workbook's styles part. Loaded entries keep their index; new combinations are
// appended, so cells of an untouched sheet keep pointing at the same styles.
class StyleTable {
public:
    StyleTable();
    ~StyleTable();
    // The part `part` holds (named in a refusal); empty text: the engine's default styles.
    void load(const std::string& xml, const std::string& part);
    std::string save() const;
    bool dirty() const { return dirty_; }

    size_t xfCount() const { return xfs_.size(); }
    const XfSpec& xf(uint32_t index) const;
    const FontSpec& font(int id) const;
    const FillSpec& fill(int id) const;
    const BorderSpec& border(int id) const;
    std::string numberFormat(int id) const;          // "General" for 0
    bool isDateFormat(int numFmtId) const;

    int fontId(const FontSpec& f);                    // find or add
    int fillId(const FillSpec& f);
    int borderId(const BorderSpec& b);
    int numFmtId(const std::string& code);
    uint32_t xfIndex(const XfSpec& x);

private:
    std::unique_ptr<pugi::xml_document> doc_;
    std::vector<FontSpec> fonts_;
    std::vector<FillSpec> fills_;
    std::vector<BorderSpec> borders_;
    std::vector<XfSpec> xfs_;
    std::map<int, std::string> numFmts_;
    std::unordered_map<std::string, int> fontKeys_, fillKeys_, borderKeys_, numFmtKeys_;
    std::unordered_map<std::string, uint32_t> xfKeys_;
    mutable std::unordered_map<int, bool> dateCache_;
    bool dirty_ = false;
};

bool IsDateFormatCode(std::string_view code);
std::string BuiltinNumberFormat(int id);  // "" when not built in

// ---------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------
// The texts of a workbook's cells, each kept once; a cell holds a text's number. The file's
// shared strings come first, at their positions (sheets copied into the next file unchanged
// point at them by position), then the texts put in since. Texts no cell holds any more are
// dropped when the workbook is saved, or when they pile up (compact).
class TextPool {
public:
    uint32_t size() const { return uint32_t(starts_.size() - 1); }
    std::string_view text(uint32_t id) const {
        return std::string_view(chars_.data() + starts_[id], size_t(starts_[id + 1] - starts_[id]));
    }
    // Appends a text whether or not it is here already (the file's shared strings).
    uint32_t add(std::string_view text);
    // The number of a text, added when it is not here yet.
    uint32_t intern(std::string_view text);
    // Texts [0, fileCount) are the file's shared strings and keep their numbers.
    uint32_t fileCount() const { return fileCount_; }
    void setFileCount(uint32_t n);
    void clear();
    // Whether texts put in since the last compaction outnumber by far those kept then.
    bool crowded() const { return size() - fileCount_ > 2 * kept_ + (1u << 16); }
    // Keeps the file's texts and then `others` in that order; the caller renumbers the
    // cells: others[k] becomes fileCount() + k (read before the call).
    void keep(const std::vector<uint32_t>& others);

private:
    std::string chars_;
    std::vector<uint64_t> starts_{0};    // text i is chars_[starts_[i], starts_[i + 1])
    std::vector<uint32_t> slots_;        // open addressing by hash: id + 1, 0 for none; built on first intern
    uint32_t fileCount_ = 0, kept_ = 0;
    void index(uint32_t id);
    void grow();
};

// ---------------------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------------------
// A formula, kept apart from its cell (few cells hold one).
struct FormulaData {
    // Without "=". Code that changes the text of a formula already in a sheet tells the
    // sheet's FormulaRows (a formula newly put into a cell is counted by FormulaBirths).
    std::string text;
    basic::Variant value;        // the value the file carries; Empty when none
    // The value of a formula this engine does not compute, as the program that wrote the
    // file computed it; `stale` once one of its inputs has changed since.
    bool foreignValue = false;
    bool stale = false;
};

// A cell: 24 bytes. It holds a number, a text (by its number in the workbook's texts), a
// Boolean, an error, or a formula; or nothing but a style.
class CellData {
public:
    enum Kind : uint8_t { Empty, Number, Text, Boolean, Error, Formula };

    int32_t col = 0;
    uint32_t xf = 0;

    CellData() { u_.number = 0; }
    ~CellData() { release(); }
    CellData(const CellData& o);
    CellData(CellData&& o) noexcept : col(o.col), xf(o.xf), kind_(o.kind_), u_(o.u_) { o.kind_ = Empty; }
    CellData& operator=(const CellData& o);
    CellData& operator=(CellData&& o) noexcept;

    Kind kind() const { return kind_; }
    bool hasValue() const { return kind_ != Empty; }
    bool hasFormula() const { return kind_ == Formula; }
    double number() const { return u_.number; }
    uint32_t textId() const { return u_.text; }
    bool boolean() const { return u_.boolean; }
    formula::ErrorCode error() const { return formula::ErrorCode(u_.error); }
    FormulaData& formula() { return *u_.formula; }
    const FormulaData& formula() const { return *u_.formula; }
    // The formula text, "" when the cell holds none.
    const std::string& formulaText() const;
    bool foreignValue() const { return kind_ == Formula && u_.formula->foreignValue; }
    bool stale() const { return kind_ == Formula && u_.formula->stale; }

    void clear();  // nothing but the style
    void setNumber(double v);
    void setText(uint32_t id);
    void setBoolean(bool v);
    void setError(formula::ErrorCode code);
    void setFormula(std::string text, basic::Variant value = {});
    // A constant: numbers of any kind as double, texts through `texts`, Booleans, errors;
    // Empty clears. Other values are refused (type mismatch).
    void setConstant(const basic::Variant& v, TextPool& texts);
    // The constant, or the value a formula carries (not computed).
    basic::Variant value(const TextPool& texts) const;

private:
    void release();
    Kind kind_ = Empty;
    union Payload {
        double number;
        uint32_t text;
        bool boolean;
        uint8_t error;
        FormulaData* formula;
    } u_;
};

// How many formulas have been put into cells (set or copied), in every workbook: an index
// of where a sheet's formulas are is current only while no formula has been put anywhere
// without it being told.
uint64_t FormulaBirths();

struct RowData {
    std::vector<CellData> cells;  // ascending col
    double height = 0;            // 0 = default
    bool customHeight = false;
    bool hidden = false;
    int32_t xf = -1;              // row style, -1 none
    uint8_t outline = 0;
    bool collapsed = false;
    bool hasAttributes() const { return height > 0 || hidden || xf >= 0 || outline || collapsed; }
    CellData* find(int32_t col);
    CellData& get(int32_t col);
};

// The rows of a sheet by number: a map that remembers the row it found last, as cells are
// mostly read and written along a row. Erasing or replacing rows forgets it.
class RowMap : private std::map<int32_t, RowData> {
    using Base = std::map<int32_t, RowData>;

public:
    using Base::const_iterator;
    using Base::iterator;
    using Base::value_type;
    using Base::begin;
    using Base::end;
    using Base::find;
    using Base::lower_bound;
    using Base::upper_bound;
    using Base::count;
    using Base::emplace;
    using Base::empty;
    using Base::size;

    RowMap() = default;
    RowMap(const RowMap& o) : Base(o) {}
    RowMap(RowMap&& o) noexcept : Base(std::move(o)) { o.forget(); }
    RowMap& operator=(const RowMap& o) {
        Base::operator=(o);
        forget();
        return *this;
    }
    RowMap& operator=(RowMap&& o) noexcept {
        Base::operator=(std::move(o));
        forget();
        o.forget();
        return *this;
    }
    RowData& operator[](int32_t row);
    // The row, made when missing; a new last row is made ready for as many cells as the
    // row before it holds, as sheets are mostly filled row after row.
    RowData& forCells(int32_t row);
    RowData* findRow(int32_t row) const;
    iterator erase(iterator it) {
        forget();
        return Base::erase(it);
    }
    size_t erase(int32_t row) {
        forget();
        return Base::erase(row);
    }
    // Renumbers every row at or below `from` by n (n < 0 moves up), dropping those that
    // land outside 1..last. No row may stay where the others land.
    void renumberFrom(int32_t from, int32_t n, int32_t last);

private:
    void forget() const {
        lastRow_ = 0;
        last_ = nullptr;
    }
    mutable int32_t lastRow_ = 0;  // rows count from 1: 0 is none
    mutable RowData* last_ = nullptr;
};

struct ColData {
    double width = 0;  // 0 = default
    bool customWidth = false;
    bool hidden = false;
    uint32_t xf = 0;
    uint8_t outline = 0;
    bool collapsed = false;
    bool bestFit = false;
    bool operator==(const ColData&) const = default;
    bool isDefault() const { return *this == ColData{}; }
};

struct HeaderFooter {
    std::string left, center, right;
    bool empty() const { return left.empty() && center.empty() && right.empty(); }
};

struct PageModel {
    HeaderFooter header, footer;
    std::optional<int> orientation;    // xl::Portrait / Landscape
    std::optional<int> zoom;
    std::optional<int> fitWide, fitTall;
    bool fitToPage = false;
};

using Area = formula::Area;

// The rows of a sheet that hold formulas, so that an edit which moves cells visits only the
// formulas it can change. A formula's text does not depend on where it stands: whether a
// move changes it depends only on the rows and sheets it names. The index may list rows
// that hold no formula any more, never miss one that does; `reach` may be too high, never
// too low.
struct FormulaRows {
    struct Row {
        int32_t reach = 0;        // no row its formulas name is below this
        bool namesSheet = false;  // one of its formulas names a sheet
    };
    // The FormulaBirths() count the index was right for; it is made anew when that count
    // has moved on without it.
    uint64_t seen = ~uint64_t(0);
    std::map<int32_t, Row> rows;
    std::set<int32_t> reachingDown;   // rows whose formulas name a row below them
    std::set<int32_t> namingSheets;

    // The row anew from its cells (none: `data` is null).
    void recount(int32_t row, const RowData* data);
    void eraseFrom(int32_t row);
    // Makes the index anew when formulas have been put into cells without it being told.
    void bringUpToDate(const RowMap& cells);
};

struct SheetModel {
    std::string name;
    std::string partName;               // "xl/worksheets/sheet1.xml"; empty for a new sheet
    std::string relId;
    // The attributes of its <sheet> element in the workbook part the engine does not handle,
    // name (prefixes as the workbook part's DOM has them) and value, kept for writing back.
    std::vector<std::pair<std::string, std::string>> sheetAttributes;
    uint32_t sheetId = 0;
    std::string state;                  // "", "hidden", "veryHidden"
    bool chart = false;                 // a chart sheet, carried along untouched
    bool dirty = true;                  // must be written anew
    std::unique_ptr<pugi::xml_document> dom;  // the sheet's XML without its cells
    double defaultRowHeight = 15;
    double defaultColWidth = 8.43;

    RowMap rows;
    std::map<int32_t, ColData> cols;
    std::vector<Area> merges;
    std::set<int32_t> rowBreaks;        // rows that start a new page
    std::set<int32_t> colBreaks;
    PageModel page;
    bool protectedSheet = false;
    // Read from a file with what the sheet writer does not carry over (an array or data-table
    // formula, a protection password): unless edited, the sheet is copied as it was on saving.
    bool writerWouldLose = false;
    FormulaRows formulaRows;

    SheetModel();
    ~SheetModel();

    const CellData* cell(int32_t row, int32_t col) const;
    CellData* cell(int32_t row, int32_t col);
    CellData& cellRef(int32_t row, int32_t col);   // creates
    void eraseCell(int32_t row, int32_t col);
    // Bounding box of everything stored; nullopt when empty.
    std::optional<Area> extent(bool valuesOnly) const;
    const ColData* col(int32_t c) const;
};

// ---------------------------------------------------------------------------------------
// Names and the workbook
// ---------------------------------------------------------------------------------------
struct NameData {
    std::string name;          // as stored ("_xlnm.Print_Area")
    Worksheet* scope = nullptr;
    std::string refersTo;      // without "="
    bool hidden = false;
    std::string extraAttrs;    // other attributes of a loaded name, written back as read
};

struct BookModel : public formula::Host {
    explicit BookModel(Workbook* owner);
    ~BookModel() override;

    Workbook* owner;
    std::vector<std::shared_ptr<Worksheet>> sheets;   // tab order, chart sheets included
    std::vector<NameData> names;
    StyleTable styles;
    int activeTab = 0;
    bool isTemplate = false;
    bool structureDirty = true;     // workbook part, relationships and content types
    bool pristine = false;          // read from a file and not changed since
    bool date1904 = false;          // the workbook counts its dates from 1 January 1904
    bool strict = false;            // the file is in the strict form of the format

    // The package as read, so parts the engine does not handle go out unchanged.
    Package package;
    std::string workbookPart = "xl/workbook.xml";
    std::unique_ptr<pugi::xml_document> workbookDom, relsDom, typesDom;
    TextPool texts;                 // the texts of every sheet's cells
    std::string sharedStringsPart;  // "" when none
    std::string stylesPart;

    mutable std::unique_ptr<formula::Calculation> calc;

    struct NotedEdit {
        const Worksheet* sheet;
        Area area;
    };
    mutable std::vector<NotedEdit> notedEdits;
    mutable std::set<std::string> notedNames;  // upper case

    // formula::Host
    bool sheetExists(std::string_view sheet) const override;
    Cell cell(std::string_view sheet, int row, int col) const override;
    std::pair<int, int> extent(std::string_view sheet) const override;
    void forEachCellIn(std::string_view sheet, const Area& area, const std::function<bool(int, int)>& fn) const override;
    std::optional<std::string> definedName(std::string_view name, std::string_view currentSheet) const override;

    Worksheet* sheetByName(std::string_view name) const;      // worksheets only
    bool sheetNameTaken(std::string_view name) const;         // by any sheet, chart sheets too
    int sheetIndex(const Worksheet* ws) const;
    basic::Variant valueOf(const Worksheet* ws, int32_t row, int32_t col) const;
    void changed();                    // after any edit: values are recomputed, the book is unsaved
    formula::Calculation& calculation() const;

    // Cells hold dates as the file's serial numbers; the value model counts days from
    // 30 December 1899. The file's 1900 date system counts 1 January 1900 as 1 and keeps a
    // 29 February 1900 (serial 60) that never was, so it runs one day behind before
    // 1 March 1900; the 1904 system counts from 1 January 1904.
    double fileSerial(double dateSerial) const;
    double dateSerial(double fileSerial) const;

    // Values of formulas this engine does not compute stand only while their inputs are
    // unchanged. Edits of cell contents and names are noted as they happen and checked when
    // such a value is read or saved; an edit that moves cells is checked before they move.
    bool watchesForeignValues = false;  // some cell holds a foreign value not yet stale
    void noteEdit(const Worksheet* ws, const Area& area);
    void noteNameEdit(std::string_view name);
    void settleStale() const;                      // the noted edits
    void settleStaleBeforeMove(const Worksheet* ws, const Area& area, formula::ShiftDirection dir, bool insert);
    void settleStaleBeforeSheetRemoval(const Worksheet* ws);
    // Before a save: marks for writing every unchanged sheet holding a formula whose inputs
    // reach a sheet being written or a defined name edited since the last save.
    // Copied as it was, such a sheet would carry the values computed before the change, and a
    // reader that does not recalculate on opening would show them.
    void markSheetsReadingChanges();
    std::set<std::string> namesEditedSinceSave;   // upper case, without "_xlnm."

    // After an edit of rows row1..row2 of `ws` that may have put formulas there; `before`
    // is FormulaBirths() from before the edit.
    void formulasPut(const Worksheet* ws, int32_t row1, int32_t row2, uint64_t before);

    // Edits that move cells: formulas of every sheet and the defined names follow.
    void shiftInsert(Worksheet* ws, const Area& area, formula::ShiftDirection dir);
    void shiftDelete(Worksheet* ws, const Area& area, formula::ShiftDirection dir);
    void renameSheet(Worksheet* ws, const std::string& newName);
    void removeSheet(Worksheet* ws);

    std::shared_ptr<Worksheet> newSheet(std::unique_ptr<SheetModel> m);
    // Drops the texts no cell holds any more once they pile up (see TextPool::crowded).
    void compactTexts();

    // The package (Package.cpp): what a new workbook starts from, reading one, and writing
    // it to `path` (the workbook's package is then the file written).
    static Package newPackage();
    void loadPackage(Package package);
    void savePackage(const std::string& path, bool asTemplate);
};

// The longest formula a spreadsheet keeps, counted in letters (not bytes).
constexpr size_t MaxFormulaLetters = 8192;
size_t LetterCount(std::string_view text);

// XML text helpers
void NormalizeNamespaces(pugi::xml_document& doc);
// Text escaped for an element or an attribute value. What the engine writes is always XML a
// reader takes: bytes that are no UTF-8 character (stray, cut short, overlong, a surrogate,
// past U+10FFFF) and the characters XML forbids (U+FFFE, U+FFFF) become U+FFFD; control
// characters take the file format's _xHHHH_ escape.
void AppendEscaped(std::string& out, std::string_view text, bool attribute);
// Whether the text is UTF-8 throughout, as a cell's text must be to be read.
bool IsUtf8(std::string_view text);
// The text with each byte that is no part of a UTF-8 character as U+FFFD.
std::string AsUtf8(std::string_view text);
// Whether the text is UTF-8 and holds no character XML forbids (the control characters but
// tab, line feed and carriage return; U+FFFE, U+FFFF).
bool IsXmlText(std::string_view text);
// The text with what IsXmlText refuses as U+FFFD.
std::string AsXmlText(std::string_view text);
std::string NumberText(double v);   // shortest text that reads back as the same double

// Header/footer text "&L…&C…&R…" ↔ sections
HeaderFooter ParseHeaderFooter(std::string_view text);
std::string HeaderFooterText(const HeaderFooter& hf);

}  // namespace workbook::detail
