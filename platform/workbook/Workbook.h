#pragma once
// Our spreadsheet engine with the shape of the automation calls the program makes:
// Application → Workbooks → Workbook → Worksheets → Worksheet → Range, with fonts, fills,
// borders, alignment, defined names, page setup, print area, page breaks and protection.
// Workbooks are read from and written to Office Open XML files (.xlsx, .xltx).
//
// Rows and columns are 1-based. Colours are the program's 0x00BBGGRR longs. The numeric
// constants are the spreadsheet's own (xl::Down = -4121 …) so callers pass what they always did.
// Errors are basic::Error; the engine's own failures carry number 1004 as the spreadsheet's do.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/Variant.h"

namespace workbook {

constexpr int32_t MaxRows = 1048576;
constexpr int32_t MaxColumns = 16384;
constexpr int32_t ErrWorkbook = 1004;  // "Application-defined or object-defined error"

namespace xl {
// Insert / delete shifts
constexpr int32_t Down = -4121, ToRight = -4161, Up = -4162, ToLeft = -4159;
// Horizontal alignment
constexpr int32_t HAlignGeneral = 1, Left = -4131, Center = -4108, Right = -4152, Justify = -4130,
                  CenterAcrossSelection = 7, Fill = 5, Distributed = -4117;
// Vertical alignment
constexpr int32_t Top = -4160, Bottom = -4107, VCenter = -4108;
// Border indexes
constexpr int32_t DiagonalDown = 5, DiagonalUp = 6, EdgeLeft = 7, EdgeTop = 8, EdgeBottom = 9, EdgeRight = 10,
                  InsideVertical = 11, InsideHorizontal = 12;
// Line styles and weights
constexpr int32_t Continuous = 1, Dash = -4115, DashDot = 4, DashDotDot = 5, Dot = -4118, Double = -4119,
                  SlantDashDot = 13, LineStyleNone = -4142;
constexpr int32_t Hairline = 1, Thin = 2, Medium = -4138, Thick = 4;
// Misc
constexpr int32_t None = -4142, Automatic = -4105;
constexpr int32_t PageBreakManual = -4135, PageBreakNone = -4142;
constexpr int32_t Portrait = 1, Landscape = 2;
constexpr int32_t Whole = 1, Part = 2;             // Find LookAt
constexpr int32_t Ascending = 1, Descending = 2;   // Sort order
constexpr int32_t NoHeader = 2, Yes = 1;           // Sort header
constexpr int32_t UnderlineNone = -4142, UnderlineSingle = 2, UnderlineDouble = -4119;
constexpr int32_t CalculationAutomatic = -4105, CalculationManual = -4135;
constexpr int32_t WorkbookDefault = 51, OpenXMLWorkbook = 51, WorkbookNormal = -4143;
}  // namespace xl

class Application;
class Workbook;
class Worksheet;
class Range;

namespace detail {
struct SheetModel;
struct BookModel;
}  // namespace detail

// ---------------------------------------------------------------------------------------
// Formatting views: each refers to a range and reads the first cell, writes every cell.
// ---------------------------------------------------------------------------------------
class Font {
public:
    bool Bold() const;
    void setBold(bool on);
    bool Italic() const;
    void setItalic(bool on);
    double Size() const;
    void setSize(double points);
    std::string Name() const;
    void setName(const std::string& name);
    int32_t Color() const;                 // BGR long; automatic reads as 0 (black)
    void setColor(int32_t bgr);
    int32_t Underline() const;             // xl::UnderlineNone / Single / Double
    void setUnderline(int32_t style);
    bool Strikethrough() const;
    void setStrikethrough(bool on);

private:
    friend class Range;
    explicit Font(const Range& r);
    std::shared_ptr<Range> range_;
};

class Interior {
public:
    int32_t Color() const;                 // BGR long; no fill reads as 0xFFFFFF
    void setColor(int32_t bgr);            // a solid fill of that colour
    int32_t ColorIndex() const;            // xl::None when there is no fill, else 1
    void setColorIndex(int32_t index);     // xl::None removes the fill

private:
    friend class Range;
    explicit Interior(const Range& r);
    std::shared_ptr<Range> range_;
};

class Border {
public:
    int32_t LineStyle() const;             // xl::Continuous … / xl::LineStyleNone
    void setLineStyle(int32_t style);
    int32_t Weight() const;                // xl::Hairline / Thin / Medium / Thick
    void setWeight(int32_t weight);
    int32_t Color() const;
    void setColor(int32_t bgr);

private:
    friend class Borders;
    Border(const Range& r, int32_t index);
    std::shared_ptr<Range> range_;
    int32_t index_;  // 0 = all edges and insides
};

class Borders {
public:
    Border Item(int32_t index) const;      // xl::EdgeTop …
    Border operator()(int32_t index) const { return Item(index); }
    // On the collection: every edge of every cell (outline and insides).
    void setLineStyle(int32_t style);
    void setWeight(int32_t weight);
    void setColor(int32_t bgr);

private:
    friend class Range;
    explicit Borders(const Range& r);
    std::shared_ptr<Range> range_;
};

// ---------------------------------------------------------------------------------------
// Range: a rectangle of one worksheet. Copies are cheap and refer to the same cells.
// ---------------------------------------------------------------------------------------
class Range {
public:
    Range(std::shared_ptr<workbook::Worksheet> sheet, int32_t row1, int32_t col1, int32_t row2, int32_t col2);

    std::shared_ptr<workbook::Worksheet> Worksheet() const { return sheet_; }
    int32_t Row() const { return row1_; }
    int32_t Column() const { return col1_; }
    int32_t LastRow() const { return row2_; }
    int32_t LastColumn() const { return col2_; }
    int32_t RowsCount() const { return row2_ - row1_ + 1; }        // Rows.Count
    int32_t ColumnsCount() const { return col2_ - col1_ + 1; }     // Columns.Count
    int64_t Count() const { return int64_t(RowsCount()) * ColumnsCount(); }
    bool isEntireRows() const { return col1_ == 1 && col2_ == MaxColumns; }
    bool isEntireColumns() const { return row1_ == 1 && row2_ == MaxRows; }

    // "$A$1:$B$2" by default; relative parts when asked. Whole rows read "$3:$5".
    std::string Address(bool rowAbsolute = true, bool columnAbsolute = true, bool external = false) const;
    // The defined name that refers to exactly this range (sheet scope first);
    // raises 1004 when there is none, as reading Range.Name.Name does.
    std::string Name() const;

    Range Cells(int32_t row, int32_t col) const;          // relative to this range's top left, 1-based
    Range Offset(int32_t rows, int32_t cols) const;
    Range Resize(int32_t rows, int32_t cols) const;        // 0 or less keeps that size
    Range EntireRow() const;
    Range EntireColumn() const;
    Range Rows(int32_t index) const;                       // one row of the range
    Range Columns(int32_t index) const;

    // Value of the top-left cell: Empty, double, std::string, bool, basic::Date (a number in
    // a cell formatted as a date), or an error value (formula::isError). A formula gives
    // its computed value; one calling a function the engine does not compute gives the value
    // stored in the file until one of its inputs changes, and #N/A from then on.
    basic::Variant Value() const;
    // Every cell gets the value. Text is read as typed input ("1,234" → 1234, "=A1+1" → a
    // formula); Empty and Null clear the contents; a Date gets a date format and Currency a
    // money format when the cell's format is General.
    void setValue(const basic::Variant& value);
    // Raw value: dates and currency as plain numbers.
    basic::Variant Value2() const;
    // The formula of the top-left cell ("=SUM(A1:A3)"), or its constant as text, "" when empty.
    std::string Formula() const;
    // Text starting with "=" is a formula (relative references shift for each cell of a
    // multi-cell range, as a spreadsheet fills them); other text is typed input;
    // "" empties the contents and keeps the formats.
    void setFormula(const std::string& text);
    bool HasFormula() const;
    // What the cell shows, through its number format.
    std::string Text() const;

    std::string NumberFormat() const;
    void setNumberFormat(const std::string& format);

    workbook::Font Font() const;
    workbook::Interior Interior() const;
    workbook::Borders Borders() const;
    workbook::Border Borders(int32_t index) const;

    int32_t HorizontalAlignment() const;
    void setHorizontalAlignment(int32_t alignment);
    int32_t VerticalAlignment() const;
    void setVerticalAlignment(int32_t alignment);
    int32_t IndentLevel() const;
    void setIndentLevel(int32_t level);
    void InsertIndent(int32_t by);
    bool WrapText() const;
    void setWrapText(bool on);
    bool Locked() const;
    void setLocked(bool on);

    void Merge();
    void UnMerge();
    bool MergeCells() const;              // the top-left cell is part of a merged area
    Range MergeArea() const;

    double ColumnWidth() const;           // characters
    void setColumnWidth(double width);
    double RowHeight() const;             // points
    void setRowHeight(double points);
    bool Hidden() const;                  // of the entire rows (or entire columns) of the range
    void setHidden(bool hidden);
    int32_t PageBreak() const;            // first row: xl::PageBreakManual or xl::PageBreakNone
    void setPageBreak(int32_t kind);

    // Insert cells here; shift xl::Down / xl::ToRight, or 0 to choose by shape
    // (entire rows and wide blocks go down).
    void Insert(int32_t shift = 0);
    // Delete the cells; shift xl::Up / xl::ToLeft, or 0 to choose by shape
    // (a block at least as wide as it is tall goes up).
    void Delete(int32_t shift = 0);
    // Copies values, formulas (references moved along), formats and merged areas onto the
    // block of the same size at destination's top left. Entire rows carry their heights.
    void Copy(const Range& destination) const;
    void FillDown();
    void FillRight();
    void ClearContents();
    void ClearFormats();
    void Clear();
    // Sorts the cells of a one-column range by their values.
    void Sort(int32_t order = xl::Ascending);
    // The first cell after the top-left one (wrapping round) whose shown text is `what`
    // (xl::Whole) or contains it (xl::Part); nullopt when none.
    std::optional<Range> Find(const std::string& what, int32_t lookAt = xl::Part, bool matchCase = false) const;

    bool operator==(const Range& o) const;

private:
    friend class workbook::Worksheet;
    friend class Font;
    friend class Interior;
    friend class Border;
    friend class Borders;
    detail::SheetModel& model() const;
    void checkSheet() const;

    std::shared_ptr<workbook::Worksheet> sheet_;
    int32_t row1_, col1_, row2_, col2_;
};

// ---------------------------------------------------------------------------------------
// Page setup of one sheet.
// ---------------------------------------------------------------------------------------
class PageSetup {
public:
    std::string LeftHeader() const;
    void setLeftHeader(const std::string& text);
    std::string CenterHeader() const;
    void setCenterHeader(const std::string& text);
    std::string RightHeader() const;
    void setRightHeader(const std::string& text);
    std::string LeftFooter() const;
    void setLeftFooter(const std::string& text);
    std::string CenterFooter() const;
    void setCenterFooter(const std::string& text);
    std::string RightFooter() const;
    void setRightFooter(const std::string& text);
    int32_t Orientation() const;               // xl::Portrait / xl::Landscape
    void setOrientation(int32_t orientation);
    int32_t Zoom() const;                      // percent; 0 when fitting to pages
    void setZoom(int32_t percent);
    int32_t FitToPagesWide() const;
    void setFitToPagesWide(int32_t pages);     // 0 = as many as needed
    int32_t FitToPagesTall() const;
    void setFitToPagesTall(int32_t pages);
    // "$A$1:$H$40", "" when none; set with any A1 text, "" removes it.
    std::string PrintArea() const;
    void setPrintArea(const std::string& address);
    std::string PrintTitleRows() const;
    void setPrintTitleRows(const std::string& rows);   // "$1:$4"

private:
    friend class Worksheet;
    explicit PageSetup(std::shared_ptr<Worksheet> sheet) : sheet_(std::move(sheet)) {}
    std::shared_ptr<Worksheet> sheet_;
};

// ---------------------------------------------------------------------------------------
// Defined names.
// ---------------------------------------------------------------------------------------
class DefinedName {
public:
    std::string Name() const { return name_; }              // as stored ("Print_Area" for _xlnm.Print_Area)
    std::string RefersTo() const { return "=" + refersTo_; }
    bool isSheetScope() const { return scope_ != nullptr; }
    std::shared_ptr<Worksheet> Parent() const { return scope_; }
    bool Visible() const { return visible_; }
    // The range the name points at; raises 1004 when it is not a plain reference.
    Range RefersToRange() const;

private:
    friend class Workbook;
    friend class Worksheet;
    DefinedName(std::shared_ptr<Workbook> book, std::string name, std::string refersTo,
                std::shared_ptr<Worksheet> scope, bool visible)
        : book_(std::move(book)), name_(std::move(name)), refersTo_(std::move(refersTo)),
          scope_(std::move(scope)), visible_(visible) {}
    std::shared_ptr<Workbook> book_;
    std::string name_, refersTo_;
    std::shared_ptr<Worksheet> scope_;
    bool visible_;
};

// ---------------------------------------------------------------------------------------
// Worksheet
// ---------------------------------------------------------------------------------------
class Worksheet : public basic::Object, public std::enable_shared_from_this<Worksheet> {
public:
    ~Worksheet() override;
    std::string typeName() const override { return "Worksheet"; }

    std::string Name() const;
    // Renames; raises 1004 for a name in use (any case), an empty or over-long name or one
    // holding : \ / ? * [ ]. Formulas and names that refer to the sheet follow.
    void setName(const std::string& name);
    int32_t Index() const;                         // 1-based position among the workbook's sheets
    std::shared_ptr<workbook::Workbook> Parent() const;
    bool Visible() const;
    void setVisible(bool visible);

    void Activate();
    void Select() { Activate(); }
    // Copies the sheet to just after `after` (in the same workbook), named "Name (2)" …;
    // the copy gets values, formulas, formats, widths, heights, hidden rows and columns,
    // merges, page setup and the names that refer to the sheet, scoped to the copy.
    // Returns the copy, which becomes the active sheet.
    std::shared_ptr<Worksheet> Copy(const std::shared_ptr<Worksheet>& after);
    // Deletes the sheet without asking. Formulas that referred to it show #REF!.
    void Delete();

    workbook::Range Cells(int32_t row, int32_t col);
    workbook::Range Cells();                                  // every cell
    // "A1", "B5:D7", "$A$1", "3:5", "C:E" or a defined name (sheet scope first, then
    // workbook scope that refers to this sheet, any case). Raises 1004 when neither.
    workbook::Range Range(std::string_view addressOrName);
    workbook::Range Range(const workbook::Range& first, const workbook::Range& last);
    workbook::Range Rows(int32_t row);
    workbook::Range Rows(int32_t first, int32_t last);
    workbook::Range Columns(int32_t col);
    workbook::Range Columns(int32_t first, int32_t last);
    // The rectangle from the first to the last row and column holding anything (values,
    // formulas or formats); A1 on an empty sheet.
    workbook::Range UsedRange();
    int32_t RowsCount() const { return MaxRows; }         // Rows.Count
    int32_t ColumnsCount() const { return MaxColumns; }   // Columns.Count

    // Names scoped to this sheet.
    std::vector<DefinedName> Names();
    // Adds (or replaces) a sheet-scoped name; refersTo "=$A$1" or "='Sheet'!$A$1:$B$2".
    DefinedName AddName(const std::string& name, const std::string& refersTo, bool visible = true);
    // Whether `name` resolves to a range through this sheet and is a real name (not an address).
    bool NameExists(std::string_view name);

    workbook::PageSetup PageSetup();
    // Rows that start a new printed page (manual horizontal breaks), ascending.
    std::vector<int32_t> HPageBreaks() const;
    void addHPageBreak(int32_t row);
    void resetAllPageBreaks();

    void Protect();                 // no password, default options
    void Unprotect();
    bool ProtectContents() const;

    void Calculate() {}

    // Engine-side access for the rest of the library.
    detail::SheetModel& model() { return *model_; }
    const detail::SheetModel& model() const { return *model_; }
    // The workbook's model without taking a reference to the workbook (raises as Parent).
    detail::BookModel& bookModel() const;
    bool isChart() const;

private:
    friend class Workbook;
    friend struct detail::BookModel;
    Worksheet(Workbook* book, std::unique_ptr<detail::SheetModel> model);
    Workbook* book_;
    std::unique_ptr<detail::SheetModel> model_;
};

// ---------------------------------------------------------------------------------------
// Workbook
// ---------------------------------------------------------------------------------------
class Workbook : public basic::Object, public std::enable_shared_from_this<Workbook> {
public:
    ~Workbook() override;
    std::string typeName() const override { return "Workbook"; }

    // A new unsaved workbook with one empty sheet "Sheet1".
    static std::shared_ptr<Workbook> create();
    // A new unsaved workbook from a template file (the .xltx twin of a .xlt name is used;
    // see TemplateFile); its name is the template's base name followed by 1.
    static std::shared_ptr<Workbook> fromTemplate(const std::string& templatePath);
    // Opens a workbook file: .xlsx, .xlsm, .xltx, or the old binary format of Excel 97-2003
    // (.xls), told by its content, not its name. A damaged file (cells outside the sheet,
    // missing shared strings, over-long formulas, oversized parts, a broken .xls) or a
    // password-protected one is refused with error 1004 naming the file. Entries named
    // outside the package are left behind. From an .xls come every worksheet with its
    // name and cells: values, number formats, and the results formulas carry (as values:
    // the formulas themselves are not read); defined names are not read.
    static std::shared_ptr<Workbook> open(const std::string& path);

    std::string Name() const;           // file name, or "Book1" / "Template1" before the first save
    std::string FullName() const;       // full path, or Name() when never saved
    std::string Path() const;           // folder, "" when never saved
    bool Saved() const { return !dirty_; }
    void setSaved(bool saved) { dirty_ = !saved; }
    bool isNew() const { return path_.empty(); }
    // Whether the workbook was read from an old binary .xls file and not saved since.
    bool isOldFormat() const { return oldFormat_; }

    // Writes the file in place and returns its full path. Raises 1004 for a workbook never
    // saved. The old .xls format is not written: a workbook opened from an .xls is saved as
    // an .xlsx beside it, of the same name ("March.xls" → "March.xlsx", or "March (2).xlsx"
    // when that name is taken), and the .xls is left as it was. From then on the workbook is
    // that .xlsx (FullName names it).
    std::string Save();
    // Writes an .xlsx workbook under `path` (overwriting it) and keeps that name. A name
    // without an extension gets ".xlsx"; .xls, .xlt and other endings are refused.
    void SaveAs(const std::string& path);
    // Writes a copy as an .xltx template (the template builder); the workbook keeps its name.
    void SaveAsTemplate(const std::string& path);
    // Closes the workbook: its application's Workbooks no longer lists it.
    void Close(bool saveChanges = false);
    bool isClosed() const { return closed_; }

    // Every sheet in tab order, chart sheets too: Sheets(1) is the first tab, which the
    // imports must check is a worksheet (isChart()). 1-based; raises 9.
    int32_t SheetsCount() const;
    std::shared_ptr<Worksheet> Sheets(int32_t index) const;
    // Worksheets (chart sheets are not among them).
    int32_t WorksheetCount() const;
    std::shared_ptr<Worksheet> Worksheets(int32_t index) const;         // 1-based; raises 9
    std::shared_ptr<Worksheet> Worksheets(std::string_view name) const; // any case; raises 9
    std::shared_ptr<Worksheet> findWorksheet(std::string_view name) const;  // nullptr when none
    std::vector<std::shared_ptr<Worksheet>> WorksheetList() const;      // tab order
    // Adds a worksheet after `after` (or after the last sheet when null), named SheetN
    // unless a name is given; it becomes active.
    std::shared_ptr<Worksheet> AddWorksheet(const std::shared_ptr<Worksheet>& after = nullptr,
                                            const std::string& name = "");
    std::shared_ptr<Worksheet> ActiveSheet() const;

    // Defined names, all scopes.
    std::vector<DefinedName> Names() const;
    int32_t NamesCount() const;
    // Adds (or replaces) a workbook-scoped name.
    DefinedName AddName(const std::string& name, const std::string& refersTo, bool visible = true);
    std::optional<DefinedName> findName(std::string_view name, const std::shared_ptr<Worksheet>& scope = nullptr) const;
    void DeleteName(std::string_view name, const std::shared_ptr<Worksheet>& scope = nullptr);

    void Calculate() {}

    detail::BookModel& model() { return *model_; }

private:
    friend class Worksheet;
    friend class Range;
    friend class DefinedName;
    friend class PageSetup;
    friend struct detail::BookModel;
    Workbook();
    std::unique_ptr<detail::BookModel> model_;
    std::string path_;       // where it was opened from / saved to; empty for a new workbook
    std::string newName_;    // "Book1" for a new workbook
    bool dirty_ = false;
    bool closed_ = false;
    bool oldFormat_ = false;  // read from an .xls: saving writes an .xlsx beside it
};

// ---------------------------------------------------------------------------------------
// Application and Workbooks: what the program's automation calls look like.
// ---------------------------------------------------------------------------------------
// The open workbooks of an application: each stays open (held) until it is closed, as
// in the spreadsheet, so a sheet taken from a workbook keeps working.
class Workbooks {
public:
    // New workbook from a template path (or an empty one when the path is empty).
    std::shared_ptr<Workbook> Add(const std::string& templatePath = "");
    std::shared_ptr<Workbook> Open(const std::string& path);
    int32_t Count() const;
    std::shared_ptr<Workbook> Item(int32_t index) const;
    void Close();

private:
    friend class Application;
    std::vector<std::shared_ptr<Workbook>> books_;
    void prune();
};

class Application : public basic::Object {
public:
    std::string typeName() const override { return "Application"; }
    static constexpr const char* VersionText = "16.0";
    std::string Version() const { return VersionText; }

    workbook::Workbooks& Workbooks() { return workbooks_; }
    std::shared_ptr<Workbook> ActiveWorkbook() const;
    std::shared_ptr<Worksheet> ActiveSheet() const;

    // Switches with no meaning without a running spreadsheet program: kept, never acted on.
    bool DisplayAlerts() const { return displayAlerts_; }
    void setDisplayAlerts(bool on) { displayAlerts_ = on; }
    bool ScreenUpdating() const { return screenUpdating_; }
    void setScreenUpdating(bool on) { screenUpdating_ = on; }
    bool EnableEvents() const { return enableEvents_; }
    void setEnableEvents(bool on) { enableEvents_ = on; }
    bool Interactive() const { return interactive_; }
    void setInteractive(bool on) { interactive_ = on; }
    bool Visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    int32_t Calculation() const { return calculation_; }
    void setCalculation(int32_t mode) { calculation_ = mode; }
    void Calculate() {}
    void Quit() { workbooks_.Close(); }

private:
    workbook::Workbooks workbooks_;
    bool displayAlerts_ = true, screenUpdating_ = true, enableEvents_ = true, interactive_ = true, visible_ = false;
    int32_t calculation_ = xl::CalculationAutomatic;
};

// ---------------------------------------------------------------------------------------
// Helpers around names of files and sheets.
// ---------------------------------------------------------------------------------------
// The one place where a template name the program opens becomes the file we ship:
// "X.xlt" → "X.xltx" when that file exists (also for an .xlt that does exist); other
// paths are returned unchanged.
std::string TemplateFile(const std::string& templatePath);
// The folder of the shipped templates: $LEDGRA_TEMPLATES_DIR when set, else "templates"
// beside the running executable.
std::string TemplatesFolder();
// Raises a clear error for files the engine does not read: missing files and files that
// are neither an .xlsx package nor an old binary .xls workbook (judged by their content).
void CheckReadable(const std::string& path);
// Reads every XML part of the workbook file at `path` as a reader that knows namespaces reads
// it: "" when each one is well-formed and declares every prefix it uses, else what is wrong.
// A workbook saved in place is checked so before it replaces the file it was read from.
std::string CheckWrittenPackage(const std::string& path);
// Where saving a workbook read from the old binary file `xlsPath` puts it: the .xlsx of the
// same name in the same folder, or, when a file of that name is there already,
// "Name (2).xlsx", "Name (3).xlsx" …, so that no other file is overwritten.
std::string XlsxBeside(const std::string& xlsPath);
// Whether `name` is a valid worksheet name (1–31 characters, none of : \ / ? * [ ], not
// starting or ending with an apostrophe).
bool IsValidSheetName(std::string_view name);

}  // namespace workbook
