#pragma once
// The editable grid control: fixed heading rows and columns, a text matrix with per-cell
// colours and fonts, per-column formats, in-cell lists and check boxes, row data and row
// status, sorting, subtotals, merged cells, editing with the before/validate/after events,
// and binding to an ado::Recordset whose edits are written back through it.
//
// Rows and columns are numbered from 0 and include the fixed ones: the data rows are
// FixedRows() … Rows() − 1. Sizes are in twips (15 to a pixel), colours 0x00BBGGRR.
// Events are Qt signals named after the control's events; a bool& Cancel (or a key code
// passed by reference) may be changed by a directly connected handler.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/basic/Variant.h"
#include "platform/forms/Screen.h"

class QMenu;
class QFontMetrics;
class QModelIndex;

namespace ado { class Recordset; }

namespace controls {

class GridModel;
class GridView;
class GridHeader;
class GridDelegate;
class GridEditor;
class GridOutlineStrip;
struct GridBinding;
struct ComboSpec;

// Cell alignment: horizontal (left, centre, right) times vertical (top, centre, bottom);
// General puts numbers and dates right and text left, vertically centred.
enum GridAlignment : int {
    gaLeftTop = 0, gaLeftCenter = 1, gaLeftBottom = 2,
    gaCenterTop = 3, gaCenterCenter = 4, gaCenterBottom = 5,
    gaRightTop = 6, gaRightCenter = 7, gaRightBottom = 8, gaGeneral = 9,
};

// Sort settings for setSort(): generic compares numbers as numbers and other texts
// without regard to case; numeric reads every cell as a number (text as 0); string
// compares texts, with or without regard to case.
enum GridSort : int {
    gsNone = 0, gsGenericAscending = 1, gsGenericDescending = 2, gsNumericAscending = 3,
    gsNumericDescending = 4, gsStringNoCaseAscending = 5, gsStringNoCaseDescending = 6,
    gsStringAscending = 7, gsStringDescending = 8,
};

enum GridSelectionMode : int {
    gsmFree = 0,       // a block of cells
    gsmByRow = 1,      // whole rows
    gsmByColumn = 2,   // whole columns
    gsmListBox = 3,    // whole rows, several at once (click, Ctrl+click, Shift+click)
};

// Merging of equal neighbouring cells in rows marked with setMergeRow / columns marked
// with setMergeCol.
enum GridMergeCells : int { gmNever = 0, gmFree = 1, gmFixedOnly = 5 };

// What a cell property set without a range applies to: the cursor cell, or every cell
// of the selection.
enum GridFillStyle : int { gfSingle = 0, gfRepeat = 1 };

enum GridEditable : int { geNone = 0, geKeyboard = 1, geKeyboardMouse = 2 };

// What the user may do with the heading row: sort by a click, move columns by dragging.
enum GridExplorerBar : int { gxNone = 0, gxSort = 1, gxMove = 2, gxSortAndMove = 3 };

// Row status: 0 a row added to the grid and not edited since, 1 a row as it was loaded,
// 2 a row whose contents the user changed.
enum GridRowStatus : int { grsAdded = 0, grsLoaded = 1, grsChanged = 2 };

enum GridSubtotal : int { gstClear = 1, gstSum = 2, gstCount = 3, gstAverage = 4, gstMax = 5, gstMin = 6 };

// The outline bar: none, or a strip left of the grid with a +/- button at each subtotal row
// and a bracket over the rows of its group.
enum GridOutlineBar : int { gobNone = 0, gobComplete = 1 };

class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // ---- geometry ---------------------------------------------------------------
    long Rows() const;
    void setRows(long rows);                 // new rows are empty and have status 0
    long Cols() const;
    void setCols(long cols);
    long FixedRows() const;
    void setFixedRows(long rows);            // 0 to 2, at most Rows()
    long FixedCols() const;
    void setFixedCols(long cols);            // 0 to 2, at most Cols()

    // ---- cells --------------------------------------------------------------------
    // The text of a cell: Empty and Null read as "", Booleans as "-1" and "0", other values
    // as CStr. A cell of a keyed list column holds the key; its display text is the list's.
    // In a bound grid a value written into a data cell of a stored row goes to its record
    // (saved at once, as a typed one is; a failed write raises and the cell keeps its value);
    // cells of read-only fields, of added rows not yet stored and of fixed rows stay in the grid.
    std::string TextMatrix(long row, long col) const;
    void setTextMatrix(long row, long col, const std::string& text);
    basic::Variant CellValue(long row, long col) const;
    void setCellValue(long row, long col, const basic::Variant& value);
    // The number a cell reads as (0 when it is not numeric); Booleans give -1 and 0.
    double ValueMatrix(long row, long col) const;
    // What the cell shows: formatted, the list's text for a key, "" for a check box.
    std::string DisplayText(long row, long col) const;
    std::string Text() const;                // the cursor cell
    void setText(const std::string& text);   // the cursor cell, or the selection with gfRepeat

    // ---- columns and rows -------------------------------------------------------------
    long ColWidth(long col) const;           // twips (the default width until one is set)
    void setColWidth(long col, long twips);  // 15 twips or less shows nothing of the column
    long RowHeight(long row) const;
    void setRowHeight(long row, long twips);
    bool ColHidden(long col) const;
    void setColHidden(long col, bool hidden);
    // True when the row is out of view: hidden by the program, or inside a collapsed group.
    bool RowHidden(long row) const;
    void setRowHidden(long row, bool hidden);   // the row's own flag; collapsing leaves it alone
    int ColAlignment(long col) const;
    void setColAlignment(long col, int alignment);
    int FixedAlignment(long col) const;      // of the column's headings; unset: the column's own
    void setFixedAlignment(long col, int alignment);
    std::string ColFormat(long col) const;   // a Format pattern: "Currency", "Short Date", "#.##%" …
    void setColFormat(long col, const std::string& format);
    int ColDataType(long col) const;         // a basic::VarType; vbBoolean shows check boxes
    void setColDataType(long col, int varType);
    // The column's in-cell list: "" none; "..." a button raising CellButtonClick; "a|b|c"
    // a list of texts; "#key;text|#key;text" a keyed list (the cell stores the key and shows
    // the text; a text may hold tab-separated fields, the first is shown). A list starting
    // with "|" also lets the user type a text of their own.
    std::string ColComboList(long col) const;
    void setColComboList(long col, const std::string& list);
    // The list for the edit about to start; set it in BeforeEdit/StartEdit. Cleared after the edit.
    std::string ComboList() const;
    void setComboList(const std::string& list);
    // Headings of the columns from 0 on, separated by "|" (an empty piece leaves that heading
    // empty); more pieces than columns add columns. A piece may start with "<", "^" or ">"
    // to align its column left, centred or right. Headings go into row 0, and stay there when
    // the grid is bound to a recordset afterwards (the other columns show field names).
    std::string FormatString() const;
    void setFormatString(const std::string& format);
    // Moves a column to another position, with its cells and settings.
    void setColPosition(long col, long position);
    // The width the column needs for its widest text (fixed rows included), in twips. The
    // columns stay sized to their contents: a row added or a cell changed later widens them
    // when its text needs more room, until setColWidth gives the column a width of its own.
    void AutoSize(long col1, long col2 = -1);
    // Row heights that fit the text of each row (with word wrap, several lines).
    void AutoSizeRows(long row1 = -1, long row2 = -1);
    bool ExtendLastCol() const;
    void setExtendLastCol(bool extend);      // the last visible column fills the width
    bool WordWrap() const;
    void setWordWrap(bool wrap);

    // ---- cell look ------------------------------------------------------------------
    // Range forms apply to rows row1…row2 and columns col1…col2; the short forms to the
    // cursor cell, or to the selection when FillStyle is gfRepeat.
    void setCellBackColor(long row1, long col1, long row2, long col2, forms::OleColor color);
    void setCellBackColor(forms::OleColor color);
    void setCellForeColor(long row1, long col1, long row2, long col2, forms::OleColor color);
    void setCellForeColor(forms::OleColor color);
    void setCellFontBold(long row1, long col1, long row2, long col2, bool bold);
    void setCellFontBold(bool bold);
    void setCellAlignment(long row1, long col1, long row2, long col2, int alignment);
    // The alignment the cell is drawn with (its own, else its column's; General resolved).
    int CellAlignment(long row, long col) const;
    // The cell's own colour, or -1 when it has none.
    int64_t CellBackColor(long row, long col) const;
    int64_t CellForeColor(long row, long col) const;
    bool CellFontBold(long row, long col) const;
    int FillStyle() const;
    void setFillStyle(int style);
    forms::OleColor BackColor() const;       // of the data cells
    void setBackColor(forms::OleColor color);

    // ---- merging ----------------------------------------------------------------------
    int MergeCells() const;
    void setMergeCells(int mode);
    bool MergeRow(long row) const;
    void setMergeRow(long row, bool merge);  // equal neighbouring cells of the row show as one
    bool MergeCol(long col) const;
    void setMergeCol(long col, bool merge);  // equal neighbouring data cells of the column

    // ---- rows -------------------------------------------------------------------------
    basic::Variant RowData(long row) const;
    void setRowData(long row, const basic::Variant& data);
    int RowStatus(long row) const;
    void setRowStatus(long row, int status);
    // Adds a row (at `index`, or at the end with -1) filled from tab-separated texts,
    // column 0 first. The row has status 0.
    void AddItem(const std::string& item, long index = -1);
    // Removes a row; in a bound grid the row's record is deleted.
    void RemoveItem(long row);
    bool IsSubtotal(long row) const;

    // ---- cursor and selection -------------------------------------------------------------
    long Row() const;
    void setRow(long row);                   // moves the cursor (no BeforeRowColChange)
    long Col() const;
    void setCol(long col);
    long RowSel() const;                     // the selection's second corner
    void setRowSel(long row);
    long ColSel() const;
    void setColSel(long col);
    // Cursor at (row1, col1), second corner at (row2, col2); -1 takes the first corner's.
    void Select(long row1, long col1, long row2 = -1, long col2 = -1);
    long TopRow() const;
    void setTopRow(long row);
    int SelectionMode() const;
    void setSelectionMode(int mode);
    bool AllowSelection() const;
    void setAllowSelection(bool allow);      // false: the user moves the cursor only
    long SelectedRows() const;               // list-box mode: how many rows are selected
    long SelectedRow(long index) const;      // the index-th selected row (0-based), -1 past the end
    bool IsSelected(long row) const;
    void setIsSelected(long row, bool selected);
    long MouseRow() const;                   // the cell under the mouse at the last mouse event
    long MouseCol() const;

    // ---- sorting and subtotals ------------------------------------------------------------
    // Sorts rows Row()…RowSel() by columns Col()…ColSel() (left to right as keys). Subtotal
    // rows keep their places: the rows between them are sorted each run on its own (so does
    // a click on a heading).
    void setSort(int setting);
    int ExplorerBar() const;
    void setExplorerBar(int flags);
    // Adds one subtotal row after each run of rows with the same text in `groupOn` (all
    // columns from 0 to groupOn make up the group), holding the aggregate of `totalOn`.
    // A later call for the same groupOn fills the rows already added. gstClear removes them.
    void Subtotal(int function, long groupOn = 0, long totalOn = 0, const std::string& format = "",
                  int64_t backColor = -1, int64_t foreColor = -1, bool fontBold = false,
                  const std::string& caption = "");
    // The outline: each subtotal row heads the group of rows above it, back to the previous
    // subtotal row of its own or an outer level (a subtotal grouped on column 0 is outer to
    // one grouped on column 1). Collapsing a subtotal row hides its group's rows (detail rows
    // and inner subtotals); expanding shows them again, inner collapsed groups staying so.
    // The cursor on a row that a collapse hides moves to the subtotal row.
    int OutlineBar() const;
    void setOutlineBar(int bar);
    // A subtotal row's outline level (the column it is grouped on); -1 for other rows.
    long RowOutlineLevel(long row) const;
    bool IsCollapsed(long row) const;             // false for rows that are not subtotal rows
    void setIsCollapsed(long row, bool collapsed);  // raises for a row that is not a subtotal row
    // Shows the outline down to `level`: subtotal rows of a lower level are expanded, those of
    // `level` and deeper collapsed; -1 expands every group.
    void Outline(long level);

    // ---- block copy and paste (the grid's own; nothing goes to the clipboard) ---------------
    // Notes the corners of the selection as the copied block; its cells are read when pasted.
    void CopyBlock();
    bool HasCopiedBlock() const { return copied_[0] >= 0; }
    // The copied block's corners: top row, left column, bottom row, right column (-1 before
    // any copy).
    long CopiedRow1() const { return copied_[0]; }
    long CopiedCol1() const { return copied_[1]; }
    long CopiedRow2() const { return copied_[2]; }
    long CopiedCol2() const { return copied_[3]; }
    // Writes the text of the copied block's top-left cell into every cell of the selection
    // (see FillSelection). Nothing happens before a copy. Returns the number of cells written.
    long PasteBlock();
    // Writes `text` into every data cell of the selection that is in view, as if the user had
    // typed it there: cells that refuse edits (read-only columns, subtotal rows, a read-only
    // grid) are skipped; BeforeEdit, StartEdit and ValidateEdit (EditText gives the pending
    // text) may refuse each cell; a cell with a list takes only one of its entries; AfterEdit
    // follows each written cell. In a bound grid each value goes to its record; the first
    // write the recordset refuses is reported and ends the fill. Returns the cells written.
    long FillSelection(const std::string& text);

    // ---- editing ------------------------------------------------------------------------
    int Editable() const;
    void setEditable(int editable);
    // Starts editing the cursor cell (raising BeforeEdit and StartEdit first).
    void EditCell();
    bool IsEditing() const;
    std::string EditText() const;            // the text being entered
    void setEditText(const std::string& text);
    // Ends the edit: commits (ValidateEdit may refuse, then false) or abandons it.
    bool FinishEditing(bool cancel = false);

    // ---- drawing and output ----------------------------------------------------------------
    bool Redraw() const;
    void setRedraw(bool redraw);
    long Width() const;                      // the control's width in twips
    long Height() const;
    // The grid as CSV text: the last fixed row as quoted headings (when there are fixed
    // rows), then every data row; all columns, every field quoted (quotes doubled), CR LF.
    std::string CsvText() const;
    void SaveCsv(const std::string& path) const;  // raises basic::Error when it cannot write
    // Prints the rows in view. With `showDialog` the print dialog of the dialog seam
    // (forms::PrintSetup) asks first, starting from these settings, and what the user chose
    // there (printer or file, orientation, margins, copies, pages) is used; without it the
    // default printer is used as given. Orientation 1 portrait, 2 landscape; margins in twips.
    // Returns false when the user cancels.
    bool PrintGrid(const std::string& docName, bool showDialog = true, int orientation = 1,
                   long marginLeft = 720, long marginTop = 720, long marginRight = 720,
                   long marginBottom = 720);
    // Renders the pages to a PDF file (what PrintGrid sends to a printer).
    void PrintToPdf(const std::string& path, const std::string& docName, int orientation = 1,
                    long marginLeft = 720, long marginTop = 720, long marginRight = 720,
                    long marginBottom = 720);
    // Shows a pop-up menu at the last mouse-down point on the grid (at the cursor cell when
    // there was none).
    void PopupMenu(QMenu* menu);

    // ---- binding -------------------------------------------------------------------------
    // Shows the recordset's rows below the fixed rows, field k in column FixedCols + k, the
    // field names (aliases) in the fixed rows (headings set with setFormatString stay), and
    // raises AfterDataRefresh. Column settings of the fields' columns start afresh. The
    // recordset's current record follows the cursor row. Cell edits are written to the
    // record and saved (Update); RemoveItem deletes the record; the first edit of a row added
    // to the grid adds a record (AddNew). Fields the recordset cannot write back (joined,
    // computed, a read-only recordset) refuse edits. A cell of a text field takes no more
    // characters than the field's declared size: what is typed, pasted or filled in is cut
    // to it. A failed write keeps the editor open and raises DataError (or shows the message
    // when nothing handles it). nullptr unbinds and leaves the grid as it is.
    void setDataSource(std::shared_ptr<ado::Recordset> recordset);
    std::shared_ptr<ado::Recordset> DataSource() const;
    // Reads the recordset again (after the caller changed it).
    void DataRefresh();
    // A keyed list text from a recordset: "#key;text|…". `fields` names the shown fields,
    // separated by commas (several give tab-separated texts); `keyField` the key.
    static std::string BuildComboList(ado::Recordset& recordset, const std::string& fields,
                                      const std::string& keyField);

    // For tests and painting code: the inner table view.
    GridView* view() const { return view_; }
    // The data cell's rectangle in grid coordinates (pixels), empty when not shown.
    QRect CellRect(long row, long col) const;

signals:
    void BeforeEdit(long Row, long Col, bool& Cancel);
    void StartEdit(long Row, long Col, bool& Cancel);
    void ValidateEdit(long Row, long Col, bool& Cancel);
    void AfterEdit(long Row, long Col);
    void ChangeEdit();
    void CellChanged(long Row, long Col);
    void KeyPressEdit(long Row, long Col, int& KeyAscii);
    void ComboDropDown(long Row, long Col);
    void ComboCloseUp(long Row, long Col, bool& FinishEdit);
    void CellButtonClick(long Row, long Col);
    void BeforeRowColChange(long OldRow, long OldCol, long NewRow, long NewCol, bool& Cancel);
    void AfterRowColChange(long OldRow, long OldCol, long NewRow, long NewCol);
    void RowColChange();
    void AfterSelChange(long OldRowSel, long OldColSel, long NewRowSel, long NewColSel);
    void Click();
    void DblClick();
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt; X and Y in twips.
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    // KeyCode: 46 Delete, 27 Escape, 13 Enter, 45 Insert, 65–90 letters …; set it to 0 to
    // swallow the key.
    void KeyDown(int& KeyCode, int Shift);
    void BeforeMoveColumn(long Col, long& Position);
    void AfterMoveColumn(long Col, long Position);
    void AfterUserResize(long Row, long Col);
    void AfterSort(long Col, int Order);
    void AfterDataRefresh();
    // A write through the bound recordset failed; the edit is undone in the grid.
    void DataError(int Number, const std::string& Description);
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridModel;
    friend class GridView;
    friend class GridHeader;
    friend class GridDelegate;
    friend class GridEditor;
    friend class GridOutlineStrip;
    friend struct GridBinding;

    struct Cell {
        basic::Variant value;
        int64_t back = -1;
        int64_t fore = -1;
        int8_t bold = -1;
        int8_t align = -1;
    };
    struct RowInfo {
        basic::Variant data;
        int status = grsAdded;
        long height = -1;
        bool hidden = false;
        bool selected = false;
        bool merge = false;
        int subtotalLevel = -1;   // ≥ 0: a subtotal row grouped on that column
        bool collapsed = false;   // a subtotal row whose group is collapsed
        bool folded = false;      // inside a collapsed group, so out of view
        long record = -1;         // bound grids: index of the row's record in the recordset
    };
    struct ColInfo {
        long width = -1;
        bool hidden = false;
        int align = gaGeneral;
        int fixedAlign = -1;
        std::string format;
        int dataType = basic::vbEmpty;
        std::string comboList;
        std::shared_ptr<const ComboSpec> parsed;
        bool merge = false;
        long field = -1;          // bound grids: the recordset field shown here
        bool readOnly = false;
        bool autoSized = false;   // sized to its contents: it grows with what is added
    };

    // storage helpers
    void check(long row, long col, const char* what) const;
    void checkRow(long row, const char* what) const;
    void checkCol(long col, const char* what) const;
    Cell& cell(long row, long col) { return rows_[row][col]; }
    const Cell& cell(long row, long col) const { return rows_[row][col]; }
    bool committing_ = false;   // an edit is being checked and written
    void insertRows(long at, long count);
    void removeRows(long at, long count);
    void storeValue(long row, long col, const basic::Variant& value, bool notify);
    template <class F> void forRange(long r1, long c1, long r2, long c2, F f);
    template <class F> void forTarget(F f);

    // model/view glue
    QModelIndex indexOf(long row, long col) const;
    void cellsChanged(long r1, long c1, long r2, long c2);
    void structureChanged();
    void applyGeometry();
    void applyColumnGeometry(long col);
    void applyRowGeometry(long row);
    void updateSpans();
    void fitLastColumn();
    // pixels the cell's text needs, measured with the grid's font and its bold form
    int contentWidth(long row, long col, const QFontMetrics& plain, const QFontMetrics& bold) const;
    void growAutoSized(long r1, long c1, long r2, long c2);
    void updateHeaders();
    int alignmentFor(long row, long col) const;

    // cursor, selection and editing
    bool moveCursor(long row, long col, bool extend, bool toggle, bool byUser);
    void setSelectionCorner(long rowSel, long colSel);
    bool inSelection(long row, long col) const;
    void ensureVisible(long row, long col);
    bool startEdit(long row, long col, const QString& typed, bool byMouse);
    bool commitEdit();
    void cancelEdit();
    bool editableCell(long row, long col) const;
    void toggleCheck(long row, long col);
    bool writeEdit(long row, long col, const std::string& text);
    std::string effectiveList(long row, long col) const;
    void sortRows(long r1, long r2, long c1, long c2, int setting);
    void moveColumn(long from, long to);
    void sortRun(long r1, long r2, long c1, long c2, int setting);
    void headerClicked(int logical);
    void headerMoved(int logical, int oldVisual, int newVisual);
    void sectionResized(Qt::Orientation orientation, int logical, int newSize);
    void mouseEvent(QWidget* source, QMouseEvent* event);

    // outline
    bool applyOutline();      // works out which rows collapsed groups hide; true when any changed
    void outlineChanged();    // after a collapse or expand: cursor, merged cells, the bar
    void updateOutlineBar();
    bool shownRow(long row) const { return !rowInfo_[row].hidden && !rowInfo_[row].folded; }

    // binding
    void bindRows();
    void applyFormatString();
    void syncRecordset();     // the recordset's current record follows the cursor row
    bool writeThrough(long row, long col, const basic::Variant& value, std::string& error);
    void storeFromCode(long row, long col, const basic::Variant& value);

    std::vector<std::vector<Cell>> rows_;
    std::vector<RowInfo> rowInfo_;
    std::vector<ColInfo> colInfo_;
    long fixedRows_ = 1;
    long fixedCols_ = 1;
    long row_ = -1, col_ = -1, rowSel_ = -1, colSel_ = -1;
    long mouseRow_ = -1, mouseCol_ = -1;
    QPoint lastMouse_{-1, -1};
    bool haveMouse_ = false;
    int selectionMode_ = gsmFree;
    bool allowSelection_ = true;
    int mergeCells_ = gmNever;
    int fillStyle_ = gfSingle;
    int editable_ = geKeyboardMouse;
    int explorerBar_ = gxNone;
    bool redraw_ = true;
    bool extendLastCol_ = false;
    bool wordWrap_ = false;
    forms::OleColor backColor_ = 0xFFFFFF;
    std::string comboList_;
    std::string formatString_;
    int lastSortCol_ = -1;
    int lastSortOrder_ = 0;
    bool inHeaderMove_ = false;
    bool inGeometry_ = false;
    bool dying_ = false;
    int outlineBar_ = gobNone;
    bool folding_ = false;           // some subtotal row is collapsed
    long copied_[4] = {-1, -1, -1, -1};

    GridModel* model_ = nullptr;
    GridView* view_ = nullptr;
    GridHeader* hHeader_ = nullptr;
    GridHeader* vHeader_ = nullptr;
    GridDelegate* delegate_ = nullptr;
    GridEditor* editor_ = nullptr;   // deleted later: it may be closing from its own event
    GridOutlineStrip* outlineStrip_ = nullptr;
    std::string pendingCheck_;       // EditText while a check box is being changed
    bool pendingActive_ = false;
    std::unique_ptr<GridBinding> binding_;
};

// The pieces of an in-cell list.
struct ComboEntry {
    std::string key;                   // the stored value; for plain lists the text itself
    std::vector<std::string> fields;   // the shown fields (one unless tab-separated)
    std::string text() const { return fields.empty() ? std::string() : fields.front(); }
};
struct ComboSpec {
    enum Kind { None, Button, Plain, Keyed } kind = None;
    bool editable = false;             // the user may type a text of their own
    std::vector<ComboEntry> entries;
    // The entry whose key is `key` (keyed lists) or whose text is `key` (plain); nullptr if none.
    const ComboEntry* find(const std::string& key) const;
};
ComboSpec ParseComboList(const std::string& list);

}  // namespace controls
