#include "platform/controls/grid/Grid.h"

#include <QScopedValueRollback>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QHBoxLayout>
#include <algorithm>
#include <numeric>
#include <optional>

#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/controls/grid/GridParts.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Look.h"

namespace controls {

namespace gridimpl {

constexpr long kDefaultColWidthTwips = 960;

// True when `v` lies between `a` and `b`, whichever of the two is the smaller.
bool inSpan(long v, long a, long b) { return v >= std::min(a, b) && v <= std::max(a, b); }

bool columnShows(const Grid& g, long col) { return !g.ColHidden(col) && g.ColWidth(col) > 15; }

std::string cellText(const basic::Variant& v) {
    if (v.isEmpty() || v.isNull() || v.isMissing()) return {};
    if (auto b = std::get_if<bool>(&v.storage())) return *b ? "-1" : "0";
    if (v.isObject()) return {};
    try {
        return basic::CStr(v);
    } catch (const basic::Error&) {
        return {};
    }
}

bool isNumericValue(const basic::Variant& v) {
    if (v.isEmpty() || v.isNull()) return false;
    if (std::holds_alternative<bool>(v.storage())) return true;
    if (v.isString()) return basic::IsNumeric(v);
    return v.isNumber() || std::holds_alternative<basic::Date>(v.storage());
}

double numericValue(const basic::Variant& v) {
    if (auto b = std::get_if<bool>(&v.storage())) return *b ? -1 : 0;
    if (auto d = std::get_if<basic::Date>(&v.storage())) return d->serial();
    if (!isNumericValue(v)) return 0;
    try {
        return basic::CDbl(v);
    } catch (const basic::Error&) {
        return 0;
    }
}

bool truthy(const basic::Variant& v) {
    if (auto b = std::get_if<bool>(&v.storage())) return *b;
    std::string t = cellText(v);
    if (basic::EqualsNoCase(t, "True")) return true;
    if (basic::EqualsNoCase(t, "False") || t.empty()) return false;
    return isNumericValue(v) && numericValue(v) != 0;
}

// Formats a cell for display: numbers and dates (also when held as text) by the pattern.
std::string formatCell(const basic::Variant& v, const std::string& pattern) {
    if (pattern.empty()) return cellText(v);
    try {
        if (v.isString()) {
            const std::string& t = std::get<std::string>(v.storage());
            if (t.empty()) return t;
            if (basic::IsNumeric(v)) return basic::Format(basic::Variant(basic::CDbl(v)), pattern);
            if (basic::IsDate(v)) return basic::Format(basic::Variant(basic::CDate(v)), pattern);
            return t;
        }
        if (v.isEmpty() || v.isNull()) return {};
        if (std::holds_alternative<bool>(v.storage())) return cellText(v);
        return basic::Format(v, pattern);
    } catch (const basic::Error&) {
        return cellText(v);
    }
}

int compareCells(const basic::Variant& a, const basic::Variant& b, int setting) {
    const bool numeric = setting == gsNumericAscending || setting == gsNumericDescending;
    const bool generic = setting == gsGenericAscending || setting == gsGenericDescending;
    if (numeric || (generic && isNumericValue(a) && isNumericValue(b))) {
        double x = numericValue(a), y = numericValue(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const bool noCase = generic || setting == gsStringNoCaseAscending || setting == gsStringNoCaseDescending;
    return basic::StrComp(cellText(a), cellText(b), noCase ? basic::vbTextCompare : basic::vbBinaryCompare);
}

bool descending(int setting) {
    return setting == gsGenericDescending || setting == gsNumericDescending ||
           setting == gsStringNoCaseDescending || setting == gsStringDescending;
}

int vbKeyCode(const QKeyEvent* e) {
    int k = e->key();
    switch (k) {
    case Qt::Key_Delete: return 46;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_Space: return 32;
    default: break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    return k & 0xFFFF;
}

}  // namespace gridimpl

using namespace gridimpl;

// ============================================================================ construction

Grid::Grid(QWidget* parent) : QWidget(parent) {
    rows_.assign(2, std::vector<Cell>(2));
    rowInfo_.assign(2, RowInfo{});
    colInfo_.assign(2, ColInfo{});
    row_ = rowSel_ = 1;
    col_ = colSel_ = 1;
    model_ = new GridModel(this);
    view_ = new GridView(this);
    hHeader_ = new GridHeader(Qt::Horizontal, this);
    vHeader_ = new GridHeader(Qt::Vertical, this);
    delegate_ = new GridDelegate(this);
    view_->setHorizontalHeader(hHeader_);
    view_->setVerticalHeader(vHeader_);
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->setGridStyle(Qt::SolidLine);
    view_->setWordWrap(false);
    view_->setTextElideMode(Qt::ElideNone);
    view_->setCornerButtonEnabled(false);
    view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    view_->horizontalHeader()->setDefaultSectionSize(forms::TwipsToPixels(kDefaultColWidthTwips));
    hHeader_->setMinimumSectionSize(0);
    vHeader_->setMinimumSectionSize(0);
    hHeader_->setSectionResizeMode(QHeaderView::Interactive);
    vHeader_->setSectionResizeMode(QHeaderView::Interactive);
    hHeader_->setHighlightSections(false);
    vHeader_->setHighlightSections(false);
    hHeader_->setSectionsClickable(true);

    // A window's shared background stays off the grid: the band beside the headings and the
    // outline bar keep the system's colours, as the cells do.
    setProperty(forms::KeepsOwnColors, true);
    forms::KeepSystemBackground(this);

    outlineStrip_ = new GridOutlineStrip(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(outlineStrip_);
    layout->addWidget(view_);
    setFocusProxy(view_);

    connect(hHeader_, &QHeaderView::sectionClicked, this, [this](int logical) { headerClicked(logical); });
    connect(hHeader_, &QHeaderView::sectionMoved, this,
            [this](int logical, int oldV, int newV) { headerMoved(logical, oldV, newV); });
    connect(hHeader_, &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { sectionResized(Qt::Horizontal, logical, size); });
    connect(vHeader_, &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { sectionResized(Qt::Vertical, logical, size); });
    hHeader_->viewport()->installEventFilter(this);
    vHeader_->viewport()->installEventFilter(this);
    if (auto* corner = view_->findChild<QAbstractButton*>()) corner->installEventFilter(this);
    structureChanged();
}

Grid::~Grid() {
    if (editor_) {
        delete editor_;
        editor_ = nullptr;
    }
    // the view reads the cells while it goes; it must go before they do, and nothing of
    // it may reach this object's handlers on its way out
    dying_ = true;
    hHeader_->viewport()->removeEventFilter(this);
    vHeader_->viewport()->removeEventFilter(this);
    if (auto* corner = view_->findChild<QAbstractButton*>()) corner->removeEventFilter(this);
    delete view_;
    view_ = nullptr;
    hHeader_ = vHeader_ = nullptr;
}

// ============================================================================ checks

void Grid::checkRow(long row, const char* what) const {
    if (row < 0 || row >= Rows())
        basic::Raise(basic::err::SubscriptOutOfRange, "Grid", std::string("Invalid Row value (") + what + ")");
}
void Grid::checkCol(long col, const char* what) const {
    if (col < 0 || col >= Cols())
        basic::Raise(basic::err::SubscriptOutOfRange, "Grid", std::string("Invalid Col value (") + what + ")");
}
void Grid::check(long row, long col, const char* what) const {
    checkRow(row, what);
    checkCol(col, what);
}

// ============================================================================ geometry

long Grid::Rows() const { return static_cast<long>(rows_.size()); }
long Grid::Cols() const { return static_cast<long>(colInfo_.size()); }
long Grid::FixedRows() const { return fixedRows_; }
long Grid::FixedCols() const { return fixedCols_; }

void Grid::setRows(long rows) {
    if (rows < 0) basic::Raise(basic::err::InvalidProcedureCall, "Grid", "Invalid Rows value");
    FinishEditing(true);
    long now = Rows();
    if (rows > now) insertRows(now, rows - now);
    else if (rows < now) removeRows(rows, now - rows);
}

void Grid::setCols(long cols) {
    if (cols < 0) basic::Raise(basic::err::InvalidProcedureCall, "Grid", "Invalid Cols value");
    FinishEditing(true);
    for (auto& r : rows_) r.resize(cols);
    colInfo_.resize(cols);
    if (fixedCols_ > cols) fixedCols_ = cols;
    structureChanged();
}

void Grid::setFixedRows(long rows) {
    if (rows < 0 || rows > 2 || rows > Rows())
        basic::Raise(basic::err::InvalidProcedureCall, "Grid", "Invalid FixedRows value");
    FinishEditing(true);
    fixedRows_ = rows;
    structureChanged();
}

void Grid::setFixedCols(long cols) {
    if (cols < 0 || cols > 2 || cols > Cols())
        basic::Raise(basic::err::InvalidProcedureCall, "Grid", "Invalid FixedCols value");
    FinishEditing(true);
    fixedCols_ = cols;
    structureChanged();
}

void Grid::insertRows(long at, long count) {
    if (count <= 0) return;
    const bool data = at >= fixedRows_;
    if (data) model_->rowsInserting(at - fixedRows_, at - fixedRows_ + count - 1);
    rows_.insert(rows_.begin() + at, count, std::vector<Cell>(Cols()));
    rowInfo_.insert(rowInfo_.begin() + at, count, RowInfo{});
    if (data) {
        model_->rowsInserted();
        for (long r = at; r < at + count; ++r) applyRowGeometry(r);
        if (folding_) applyOutline();   // a row added inside a collapsed group stays out of view
        // the cursor keeps its row number
        updateSpans();
        fitLastColumn();
        updateOutlineBar();
    } else {
        structureChanged();
    }
}

void Grid::removeRows(long at, long count) {
    if (count <= 0) return;
    if (at < fixedRows_) fixedRows_ = at;
    const bool data = at >= fixedRows_;
    if (data) model_->rowsRemoving(at - fixedRows_, at - fixedRows_ + count - 1);
    rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
    rowInfo_.erase(rowInfo_.begin() + at, rowInfo_.begin() + at + count);
    if (data) model_->rowsRemoved();
    long last = Rows() - 1;
    if (row_ > last) row_ = last;
    if (rowSel_ > last) rowSel_ = last;
    if (!data) structureChanged();
    else {
        if (folding_) applyOutline();
        updateSpans();
        fitLastColumn();
        updateOutlineBar();
        if (view_) view_->viewport()->update();
    }
}

long Grid::Width() const { return forms::PixelsToTwips(width()); }
long Grid::Height() const { return forms::PixelsToTwips(height()); }

// ============================================================================ cells

std::string Grid::TextMatrix(long row, long col) const {
    check(row, col, "TextMatrix");
    return cellText(cell(row, col).value);
}

void Grid::setTextMatrix(long row, long col, const std::string& text) {
    check(row, col, "TextMatrix");
    storeFromCode(row, col, basic::Variant(text));
}

basic::Variant Grid::CellValue(long row, long col) const {
    check(row, col, "CellValue");
    return cell(row, col).value;
}

void Grid::setCellValue(long row, long col, const basic::Variant& value) {
    check(row, col, "CellValue");
    storeFromCode(row, col, value);
}

double Grid::ValueMatrix(long row, long col) const {
    check(row, col, "ValueMatrix");
    return numericValue(cell(row, col).value);
}

void Grid::storeValue(long row, long col, const basic::Variant& value, bool notify) {
    Cell& c = cell(row, col);
    if (c.value == value) return;
    c.value = value;
    cellsChanged(row, col, row, col);
    growAutoSized(row, col, row, col);
    if (notify) emit CellChanged(row, col);
}

std::string Grid::DisplayText(long row, long col) const {
    check(row, col, "DisplayText");
    const Cell& x = cell(row, col);
    if (row < fixedRows_) return cellText(x.value);
    const ColInfo& ci = colInfo_[col];
    if (ci.dataType == basic::vbBoolean && rowInfo_[row].subtotalLevel < 0) return {};
    if (ci.parsed && ci.parsed->kind == ComboSpec::Keyed) {
        std::string key = cellText(x.value);
        if (const ComboEntry* e = ci.parsed->find(key)) return e->text();
        return key;
    }
    return formatCell(x.value, ci.format);
}

std::string Grid::Text() const {
    if (row_ < 0 || col_ < 0) return {};
    return TextMatrix(row_, col_);
}

void Grid::setText(const std::string& text) {
    forTarget([&](long r, long c) { storeFromCode(r, c, basic::Variant(text)); });
}

template <class F> void Grid::forRange(long r1, long c1, long r2, long c2, F f) {
    if (r2 < 0) r2 = r1;
    if (c2 < 0) c2 = c1;
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    check(r1, c1, "range");
    check(r2, c2, "range");
    for (long r = r1; r <= r2; ++r)
        for (long c = c1; c <= c2; ++c) f(r, c);
    cellsChanged(r1, c1, r2, c2);
}

template <class F> void Grid::forTarget(F f) {
    if (row_ < 0 || col_ < 0) return;
    if (fillStyle_ == gfRepeat) forRange(row_, col_, rowSel_, colSel_, f);
    else forRange(row_, col_, row_, col_, f);
}

// ============================================================================ columns and rows

long Grid::ColWidth(long col) const {
    checkCol(col, "ColWidth");
    long w = colInfo_[col].width;
    return w < 0 ? kDefaultColWidthTwips : w;
}

void Grid::setColWidth(long col, long twips) {
    checkCol(col, "ColWidth");
    colInfo_[col].width = twips < 0 ? -1 : twips;
    colInfo_[col].autoSized = false;
    applyColumnGeometry(col);
}

long Grid::RowHeight(long row) const {
    checkRow(row, "RowHeight");
    long h = rowInfo_[row].height;
    return h < 0 ? forms::PixelsToTwips(view_->verticalHeader()->defaultSectionSize()) : h;
}

void Grid::setRowHeight(long row, long twips) {
    checkRow(row, "RowHeight");
    rowInfo_[row].height = twips < 0 ? -1 : twips;
    applyRowGeometry(row);
}

bool Grid::ColHidden(long col) const {
    checkCol(col, "ColHidden");
    return colInfo_[col].hidden;
}

void Grid::setColHidden(long col, bool hidden) {
    checkCol(col, "ColHidden");
    colInfo_[col].hidden = hidden;
    applyColumnGeometry(col);
}

bool Grid::RowHidden(long row) const {
    checkRow(row, "RowHidden");
    return !shownRow(row);
}

void Grid::setRowHidden(long row, bool hidden) {
    checkRow(row, "RowHidden");
    rowInfo_[row].hidden = hidden;
    applyRowGeometry(row);
}

int Grid::ColAlignment(long col) const {
    checkCol(col, "ColAlignment");
    return colInfo_[col].align;
}
void Grid::setColAlignment(long col, int alignment) {
    checkCol(col, "ColAlignment");
    colInfo_[col].align = alignment;
    cellsChanged(0, col, Rows() - 1, col);
}
int Grid::FixedAlignment(long col) const {
    checkCol(col, "FixedAlignment");
    return colInfo_[col].fixedAlign < 0 ? colInfo_[col].align : colInfo_[col].fixedAlign;
}
void Grid::setFixedAlignment(long col, int alignment) {
    checkCol(col, "FixedAlignment");
    colInfo_[col].fixedAlign = alignment;
    updateHeaders();
}

std::string Grid::ColFormat(long col) const {
    checkCol(col, "ColFormat");
    return colInfo_[col].format;
}
void Grid::setColFormat(long col, const std::string& format) {
    checkCol(col, "ColFormat");
    colInfo_[col].format = format;
    cellsChanged(0, col, Rows() - 1, col);
    growAutoSized(0, col, Rows() - 1, col);
}

int Grid::ColDataType(long col) const {
    checkCol(col, "ColDataType");
    return colInfo_[col].dataType;
}
void Grid::setColDataType(long col, int varType) {
    checkCol(col, "ColDataType");
    colInfo_[col].dataType = varType;
    cellsChanged(0, col, Rows() - 1, col);
}

std::string Grid::ColComboList(long col) const {
    checkCol(col, "ColComboList");
    return colInfo_[col].comboList;
}
void Grid::setColComboList(long col, const std::string& list) {
    checkCol(col, "ColComboList");
    colInfo_[col].comboList = list;
    colInfo_[col].parsed = list.empty() ? nullptr : std::make_shared<const ComboSpec>(ParseComboList(list));
    cellsChanged(0, col, Rows() - 1, col);
    growAutoSized(0, col, Rows() - 1, col);
}

std::string Grid::ComboList() const { return comboList_; }
void Grid::setComboList(const std::string& list) {
    comboList_ = list;
    if (editor_) editor_->setList(effectiveList(editor_->row(), editor_->col()));
}

std::string Grid::effectiveList(long row, long col) const {
    (void)row;
    return comboList_.empty() ? colInfo_[col].comboList : comboList_;
}

std::string Grid::FormatString() const {
    std::string out;
    for (long c = 0; c < Cols(); ++c) {
        if (c) out += '|';
        if (fixedRows_ > 0) out += TextMatrix(0, c);
    }
    return out;
}

void Grid::setFormatString(const std::string& format) {
    formatString_ = format;
    std::vector<std::string> parts = basic::Split(format, "|");
    if (static_cast<long>(parts.size()) > Cols()) setCols(static_cast<long>(parts.size()));
    applyFormatString();
}

void Grid::applyFormatString() {
    if (formatString_.empty()) return;
    std::vector<std::string> parts = basic::Split(formatString_, "|");
    for (long c = 0; c < static_cast<long>(parts.size()) && c < Cols(); ++c) {
        std::string text = parts[c];
        if (!text.empty() && (text[0] == '<' || text[0] == '^' || text[0] == '>')) {
            colInfo_[c].align = text[0] == '<' ? gaLeftCenter : (text[0] == '^' ? gaCenterCenter : gaRightCenter);
            text.erase(0, 1);
        }
        if (fixedRows_ > 0) cell(0, c).value = basic::Variant(text);
    }
    cellsChanged(0, 0, Rows() - 1, Cols() - 1);
}

void Grid::setColPosition(long col, long position) {
    checkCol(col, "ColPosition");
    checkCol(position, "ColPosition");
    moveColumn(col, position);
}

void Grid::moveColumn(long from, long to) {
    if (from == to) return;
    FinishEditing(true);
    auto rotate = [&](auto& v) {
        if (from < to) std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    for (auto& r : rows_) rotate(r);
    rotate(colInfo_);
    if (col_ == from) col_ = colSel_ = to;
    structureChanged();
}

void Grid::AutoSize(long col1, long col2) {
    if (col2 < 0) col2 = col1;
    if (col1 > col2) std::swap(col1, col2);
    checkCol(col1, "AutoSize");
    checkCol(col2, "AutoSize");
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(font()), fb(bold);
    for (long c = col1; c <= col2; ++c) {
        int widest = 0;
        for (long r = 0; r < Rows(); ++r)
            if (!rowInfo_[r].hidden) widest = std::max(widest, contentWidth(r, c, fm, fb));
        colInfo_[c].width = forms::PixelsToTwips(widest + 10);
        colInfo_[c].autoSized = true;
        applyColumnGeometry(c);
    }
}

int Grid::contentWidth(long row, long col, const QFontMetrics& plain, const QFontMetrics& bold) const {
    const QFontMetrics& m = cell(row, col).bold == 1 ? bold : plain;
    int w = 0;
    for (const QString& line : QString::fromStdString(DisplayText(row, col)).split('\n'))
        w = std::max(w, m.horizontalAdvance(line));
    if (row >= fixedRows_ && colInfo_[col].dataType == basic::vbBoolean) w = std::max(w, 16);
    return w;
}

// A row added, or a cell written, after its columns were sized to their contents: a column
// too narrow for the new text grows, so an entry just inserted is not cut until the window
// is filled again. Columns only grow here; a fill sizes them afresh.
void Grid::growAutoSized(long r1, long c1, long r2, long c2) {
    std::optional<QFontMetrics> fm, fb;
    for (long c = std::max(0L, c1); c <= c2 && c < Cols(); ++c) {
        ColInfo& ci = colInfo_[c];
        if (!ci.autoSized) continue;
        if (!fm) {
            QFont bold = font();
            bold.setBold(true);
            fm.emplace(font());
            fb.emplace(bold);
        }
        int widest = 0;
        for (long r = std::max(0L, r1); r <= r2 && r < Rows(); ++r)
            if (!rowInfo_[r].hidden) widest = std::max(widest, contentWidth(r, c, *fm, *fb));
        const long need = forms::PixelsToTwips(widest + 10);
        if (need > ci.width) {
            ci.width = need;
            applyColumnGeometry(c);
        }
    }
}

void Grid::AutoSizeRows(long row1, long row2) {
    if (row1 < 0) row1 = 0;
    if (row2 < 0) row2 = Rows() - 1;
    QFont bold = font();
    bold.setBold(true);
    const int base = view_->verticalHeader()->defaultSectionSize();
    for (long r = row1; r <= row2 && r < Rows(); ++r) {
        int tallest = base;
        for (long c = 0; c < Cols(); ++c) {
            if (colInfo_[c].hidden) continue;
            const Cell& x = cell(r, c);
            QFontMetrics m(x.bold == 1 ? bold : font());
            int w = std::max(1, forms::TwipsToPixels(ColWidth(c)) - 6);
            if (c == Cols() - 1 && extendLastCol_ && c >= fixedCols_) {
                QModelIndex i = indexOf(r < fixedRows_ ? fixedRows_ : r, c);
                if (i.isValid()) w = std::max(w, view_->columnWidth(i.column()) - 6);
            }
            int flags = wordWrap_ || r < fixedRows_ ? Qt::TextWordWrap : 0;
            QRect need = m.boundingRect(QRect(0, 0, w, 100000), flags, QString::fromStdString(DisplayText(r, c)));
            tallest = std::max(tallest, need.height() + 6);
        }
        rowInfo_[r].height = forms::PixelsToTwips(tallest);
        applyRowGeometry(r);
    }
}

bool Grid::ExtendLastCol() const { return extendLastCol_; }
void Grid::setExtendLastCol(bool extend) {
    extendLastCol_ = extend;
    applyGeometry();
}
bool Grid::WordWrap() const { return wordWrap_; }
void Grid::setWordWrap(bool wrap) {
    wordWrap_ = wrap;
    view_->viewport()->update();
}

// ============================================================================ cell look

void Grid::setCellBackColor(long r1, long c1, long r2, long c2, forms::OleColor color) {
    forRange(r1, c1, r2, c2, [&](long r, long c) { cell(r, c).back = color; });
}
void Grid::setCellBackColor(forms::OleColor color) {
    forTarget([&](long r, long c) { cell(r, c).back = color; });
}
void Grid::setCellForeColor(long r1, long c1, long r2, long c2, forms::OleColor color) {
    forRange(r1, c1, r2, c2, [&](long r, long c) { cell(r, c).fore = color; });
}
void Grid::setCellForeColor(forms::OleColor color) {
    forTarget([&](long r, long c) { cell(r, c).fore = color; });
}
void Grid::setCellFontBold(long r1, long c1, long r2, long c2, bool bold) {
    forRange(r1, c1, r2, c2, [&](long r, long c) { cell(r, c).bold = bold ? 1 : 0; });
}
void Grid::setCellFontBold(bool bold) {
    forTarget([&](long r, long c) { cell(r, c).bold = bold ? 1 : 0; });
}
void Grid::setCellAlignment(long r1, long c1, long r2, long c2, int alignment) {
    forRange(r1, c1, r2, c2, [&](long r, long c) { cell(r, c).align = static_cast<int8_t>(alignment); });
}
int Grid::CellAlignment(long row, long col) const {
    check(row, col, "CellAlignment");
    return alignmentFor(row, col);
}
int64_t Grid::CellBackColor(long row, long col) const {
    check(row, col, "CellBackColor");
    return cell(row, col).back;
}
int64_t Grid::CellForeColor(long row, long col) const {
    check(row, col, "CellForeColor");
    return cell(row, col).fore;
}
bool Grid::CellFontBold(long row, long col) const {
    check(row, col, "CellFontBold");
    return cell(row, col).bold == 1;
}
int Grid::FillStyle() const { return fillStyle_; }
void Grid::setFillStyle(int style) { fillStyle_ = style; }
forms::OleColor Grid::BackColor() const { return backColor_; }
void Grid::setBackColor(forms::OleColor color) {
    backColor_ = color;
    view_->viewport()->update();
}

int Grid::alignmentFor(long row, long col) const {
    const Cell& x = cell(row, col);
    if (x.align >= 0) return x.align;
    if (row < fixedRows_) {
        // headings: their own alignment, else the column's, else left
        if (colInfo_[col].fixedAlign >= 0 && colInfo_[col].fixedAlign != gaGeneral) return colInfo_[col].fixedAlign;
        if (colInfo_[col].align != gaGeneral) return colInfo_[col].align;
        return gaLeftCenter;
    }
    int a = colInfo_[col].align;
    if (a != gaGeneral) return a;
    if (row >= fixedRows_ && colInfo_[col].dataType == basic::vbBoolean) return gaCenterCenter;
    if (row >= fixedRows_ && colInfo_[col].parsed && colInfo_[col].parsed->kind == ComboSpec::Keyed)
        return gaLeftCenter;  // the cell shows the list's text, not its key
    const basic::Variant& v = x.value;
    if (v.isString()) return basic::IsNumeric(v) ? gaRightCenter : gaLeftCenter;
    if (isNumericValue(v)) return gaRightCenter;
    return gaLeftCenter;
}

// ============================================================================ merging

int Grid::MergeCells() const { return mergeCells_; }
void Grid::setMergeCells(int mode) {
    mergeCells_ = mode;
    updateSpans();
    updateHeaders();
}
bool Grid::MergeRow(long row) const {
    checkRow(row, "MergeRow");
    return rowInfo_[row].merge;
}
void Grid::setMergeRow(long row, bool merge) {
    checkRow(row, "MergeRow");
    rowInfo_[row].merge = merge;
    updateSpans();
    updateHeaders();
}
bool Grid::MergeCol(long col) const {
    checkCol(col, "MergeCol");
    return colInfo_[col].merge;
}
void Grid::setMergeCol(long col, bool merge) {
    checkCol(col, "MergeCol");
    colInfo_[col].merge = merge;
    updateSpans();
}

void Grid::updateSpans() {
    if (!view_ || !redraw_) return;
    view_->clearSpans();
    if (mergeCells_ == gmNever || mergeCells_ == gmFixedOnly) return;
    const long fr = fixedRows_, fc = fixedCols_;
    // equal neighbouring cells of marked data columns
    for (long c = fc; c < Cols(); ++c) {
        if (!colInfo_[c].merge) continue;
        long start = fr;
        for (long r = fr + 1; r <= Rows(); ++r) {
            bool same = r < Rows() && rowInfo_[r].subtotalLevel < 0 && rowInfo_[start].subtotalLevel < 0 &&
                        DisplayText(r, c) == DisplayText(start, c) && !DisplayText(r, c).empty();
            if (!same) {
                if (r - start > 1) view_->setSpan(start - fr, c - fc, r - start, 1);
                start = r;
            }
        }
    }
    // equal neighbouring cells of marked data rows (not in merged columns)
    for (long r = fr; r < Rows(); ++r) {
        if (!rowInfo_[r].merge) continue;
        long start = fc;
        for (long c = fc + 1; c <= Cols(); ++c) {
            bool same = c < Cols() && !colInfo_[c].merge && !colInfo_[start].merge &&
                        DisplayText(r, c) == DisplayText(r, start) && !DisplayText(r, c).empty();
            if (!same) {
                if (c - start > 1) view_->setSpan(r - fr, start - fc, 1, c - start);
                start = c;
            }
        }
    }
}

// ============================================================================ rows

basic::Variant Grid::RowData(long row) const {
    checkRow(row, "RowData");
    return rowInfo_[row].data;
}
void Grid::setRowData(long row, const basic::Variant& data) {
    checkRow(row, "RowData");
    rowInfo_[row].data = data;
}
int Grid::RowStatus(long row) const {
    checkRow(row, "RowStatus");
    return rowInfo_[row].status;
}
void Grid::setRowStatus(long row, int status) {
    checkRow(row, "RowStatus");
    rowInfo_[row].status = status;
}
bool Grid::IsSubtotal(long row) const {
    checkRow(row, "IsSubtotal");
    return rowInfo_[row].subtotalLevel >= 0;
}

void Grid::AddItem(const std::string& item, long index) {
    if (index < 0) index = Rows();
    if (index > Rows()) basic::Raise(basic::err::SubscriptOutOfRange, "Grid", "Invalid AddItem index");
    FinishEditing(true);
    insertRows(index, 1);
    auto parts = basic::Split(item, "\t");
    for (long c = 0; c < Cols() && c < static_cast<long>(parts.size()); ++c)
        cell(index, c).value = basic::Variant(parts[c]);
    cellsChanged(index, 0, index, Cols() - 1);
    growAutoSized(index, 0, index, Cols() - 1);
}

// ============================================================================ cursor and selection

long Grid::Row() const { return row_; }
long Grid::Col() const { return col_; }
long Grid::RowSel() const { return rowSel_; }
long Grid::ColSel() const { return colSel_; }

void Grid::setRow(long row) {
    checkRow(row, "Row");
    moveCursor(row, col_ < 0 ? 0 : col_, false, false, false);
}
void Grid::setCol(long col) {
    checkCol(col, "Col");
    moveCursor(row_ < 0 ? 0 : row_, col, false, false, false);
}
void Grid::setRowSel(long row) {
    checkRow(row, "RowSel");
    setSelectionCorner(row, colSel_);
}
void Grid::setColSel(long col) {
    checkCol(col, "ColSel");
    setSelectionCorner(rowSel_, col);
}

void Grid::Select(long row1, long col1, long row2, long col2) {
    check(row1, col1, "Select");
    if (row2 < 0) row2 = row1;
    if (col2 < 0) col2 = col1;
    check(row2, col2, "Select");
    if (!moveCursor(row1, col1, false, false, false)) return;
    setSelectionCorner(row2, col2);
}

void Grid::setSelectionCorner(long rowSel, long colSel) {
    long oldR = rowSel_, oldC = colSel_;
    rowSel_ = rowSel;
    colSel_ = colSel;
    if (selectionMode_ == gsmListBox && row_ >= 0) {
        for (long r = fixedRows_; r < Rows(); ++r)
            rowInfo_[r].selected = inSpan(r, row_, rowSel_);
    }
    view_->viewport()->update();
    if (oldR != rowSel_ || oldC != colSel_) emit AfterSelChange(oldR, oldC, rowSel_, colSel_);
}

bool Grid::moveCursor(long row, long col, bool extend, bool toggle, bool byUser) {
    if (editor_ && !commitEdit()) return false;
    if (extend && !allowSelection_) extend = false;
    const long oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    const bool moves = !extend && (row != row_ || col != col_);
    if (moves) {
        bool cancel = false;
        emit BeforeRowColChange(oldRow, oldCol, row, col, cancel);
        if (cancel || row >= Rows() || col >= Cols()) return false;
    }
    if (selectionMode_ == gsmListBox && row >= fixedRows_) {
        if (toggle) {
            rowInfo_[row].selected = !rowInfo_[row].selected;
        } else if (extend && row_ >= fixedRows_) {
            for (long r = fixedRows_; r < Rows(); ++r)
                rowInfo_[r].selected = inSpan(r, row_, row);
        } else {
            for (auto& info : rowInfo_) info.selected = false;
            rowInfo_[row].selected = true;
        }
        if (extend) {
            rowSel_ = row;
            colSel_ = col;
        } else {
            row_ = rowSel_ = row;
            col_ = colSel_ = col;
        }
    } else if (extend) {
        rowSel_ = row;
        colSel_ = col;
    } else {
        if (selectionMode_ == gsmListBox) for (auto& info : rowInfo_) info.selected = false;
        row_ = rowSel_ = row;
        col_ = colSel_ = col;
    }
    (void)byUser;
    ensureVisible(extend ? rowSel_ : row_, extend ? colSel_ : col_);
    view_->viewport()->update();
    if (row_ != oldRow) syncRecordset();
    if (!extend && (row_ != oldRow || col_ != oldCol)) {
        emit AfterRowColChange(oldRow, oldCol, row_, col_);
        emit RowColChange();
    }
    if (rowSel_ != oldRowSel || colSel_ != oldColSel) emit AfterSelChange(oldRowSel, oldColSel, rowSel_, colSel_);
    return true;
}

bool Grid::inSelection(long row, long col) const {
    if (row < fixedRows_ || col < fixedCols_) return false;
    if (selectionMode_ == gsmListBox) return rowInfo_[row].selected;
    if (row_ < 0 || col_ < 0) return false;
    const bool inRows = inSpan(row, row_, rowSel_);
    const bool inCols = inSpan(col, col_, colSel_);
    if (selectionMode_ == gsmByRow) return inRows;
    if (selectionMode_ == gsmByColumn) return inCols;
    return inRows && inCols;
}

void Grid::ensureVisible(long row, long col) {
    if (!redraw_) return;
    // a heading cell is always in view: selecting one scrolls nothing
    if (row < fixedRows_ || col < fixedCols_ || row >= Rows() || col >= Cols()) return;
    QModelIndex i = indexOf(row, col);
    if (i.isValid()) view_->scrollTo(i);
}

long Grid::TopRow() const {
    int y = view_->rowAt(0);
    return y < 0 ? fixedRows_ : y + fixedRows_;
}

void Grid::setTopRow(long row) {
    checkRow(row, "TopRow");
    if (row < fixedRows_) row = fixedRows_;
    if (row >= Rows()) return;
    view_->verticalScrollBar()->setValue(static_cast<int>(row - fixedRows_));
    if (editor_) editor_->place();
}

int Grid::SelectionMode() const { return selectionMode_; }
void Grid::setSelectionMode(int mode) {
    selectionMode_ = mode;
    for (auto& info : rowInfo_) info.selected = false;
    if (mode == gsmListBox && row_ >= fixedRows_ && row_ < Rows()) rowInfo_[row_].selected = true;
    view_->viewport()->update();
}
bool Grid::AllowSelection() const { return allowSelection_; }
void Grid::setAllowSelection(bool allow) { allowSelection_ = allow; }

long Grid::SelectedRows() const {
    if (selectionMode_ == gsmListBox)
        return static_cast<long>(std::count_if(rowInfo_.begin() + std::min<long>(fixedRows_, Rows()), rowInfo_.end(),
                                               [](const RowInfo& i) { return i.selected; }));
    if (row_ < 0) return 0;
    return std::abs(rowSel_ - row_) + 1;
}

long Grid::SelectedRow(long index) const {
    if (index < 0) return -1;
    if (selectionMode_ == gsmListBox) {
        for (long r = fixedRows_; r < Rows(); ++r)
            if (rowInfo_[r].selected && index-- == 0) return r;
        return -1;
    }
    if (row_ < 0 || index >= SelectedRows()) return -1;
    return std::min(row_, rowSel_) + index;
}

bool Grid::IsSelected(long row) const {
    checkRow(row, "IsSelected");
    if (selectionMode_ == gsmListBox) return rowInfo_[row].selected;
    return inSpan(row, row_, rowSel_);
}

void Grid::setIsSelected(long row, bool selected) {
    checkRow(row, "IsSelected");
    rowInfo_[row].selected = selected;
    view_->viewport()->update();
}

long Grid::MouseRow() const { return mouseRow_; }
long Grid::MouseCol() const { return mouseCol_; }

// ============================================================================ sorting

void Grid::setSort(int setting) {
    if (setting == gsNone || row_ < 0 || col_ < 0) return;
    long r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    r1 = std::max(r1, fixedRows_);
    long c1 = col_, c2 = colSel_;
    if (c1 > c2) std::swap(c1, c2);
    if (r1 >= r2) return;
    sortRows(r1, r2, c1, c2, setting);
}

// Subtotal rows stay where they are: the rows between them are sorted each on their own, so
// every group keeps its rows and its subtotal.
void Grid::sortRows(long r1, long r2, long c1, long c2, int setting) {
    FinishEditing(true);
    long start = r1;
    for (long r = r1; r <= r2 + 1; ++r) {
        if (r <= r2 && rowInfo_[r].subtotalLevel < 0) continue;
        if (r - 1 > start) sortRun(start, r - 1, c1, c2, setting);
        start = r + 1;
    }
    structureChanged();
}

void Grid::sortRun(long r1, long r2, long c1, long c2, int setting) {
    std::vector<long> order(r2 - r1 + 1);
    std::iota(order.begin(), order.end(), r1);
    const bool desc = descending(setting);
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
        for (long c = c1; c <= c2; ++c) {
            int k = compareCells(rows_[a][c].value, rows_[b][c].value, setting);
            if (k != 0) return desc ? k > 0 : k < 0;
        }
        return false;
    });
    std::vector<std::vector<Cell>> cells;
    std::vector<RowInfo> infos;
    cells.reserve(order.size());
    infos.reserve(order.size());
    for (long r : order) {
        cells.push_back(std::move(rows_[r]));
        infos.push_back(std::move(rowInfo_[r]));
    }
    for (size_t i = 0; i < order.size(); ++i) {
        rows_[r1 + i] = std::move(cells[i]);
        rowInfo_[r1 + i] = std::move(infos[i]);
    }
}

int Grid::ExplorerBar() const { return explorerBar_; }
void Grid::setExplorerBar(int flags) {
    explorerBar_ = flags;
    hHeader_->setSectionsMovable((flags & gxMove) != 0);
}

void Grid::headerClicked(int logical) {
    if (!(explorerBar_ & gxSort)) return;
    long col = logical + fixedCols_;
    if (col >= Cols() || Rows() - fixedRows_ < 2) return;
    int order = (lastSortCol_ == col && lastSortOrder_ == gsGenericAscending) ? gsGenericDescending
                                                                            : gsGenericAscending;
    lastSortCol_ = col;
    lastSortOrder_ = order;
    sortRows(fixedRows_, Rows() - 1, col, col, order);
    emit AfterSort(col, order);
}

void Grid::headerMoved(int logical, int oldVisual, int newVisual) {
    if (inHeaderMove_) return;
    inHeaderMove_ = true;
    // Keep the header in model order; the move happens in the grid's own columns.
    hHeader_->moveSection(newVisual, oldVisual);
    inHeaderMove_ = false;
    (void)logical;
    long col = oldVisual + fixedCols_;
    long position = newVisual + fixedCols_;
    emit BeforeMoveColumn(col, position);
    if (position < fixedCols_ || position >= Cols() || position == col) return;
    moveColumn(col, position);
    emit AfterMoveColumn(col, position);
}

void Grid::sectionResized(Qt::Orientation orientation, int logical, int newSize) {
    if (inGeometry_) return;
    if (orientation == Qt::Horizontal) {
        long col = logical + fixedCols_;
        if (col < Cols()) {
            colInfo_[col].width = forms::PixelsToTwips(newSize);
            emit AfterUserResize(-1, col);
        }
    } else {
        long row = logical + fixedRows_;
        if (row < Rows()) {
            rowInfo_[row].height = forms::PixelsToTwips(newSize);
            emit AfterUserResize(row, -1);
        }
    }
    if (editor_) editor_->place();
}

// ============================================================================ subtotals

void Grid::Subtotal(int function, long groupOn, long totalOn, const std::string& format, int64_t backColor,
                    int64_t foreColor, bool fontBold, const std::string& caption) {
    FinishEditing(true);
    if (function == gstClear) {
        for (long r = Rows() - 1; r >= fixedRows_; --r)
            if (rowInfo_[r].subtotalLevel >= 0) removeRows(r, 1);
        structureChanged();
        return;
    }
    checkCol(groupOn, "Subtotal");
    checkCol(totalOn, "Subtotal");
    long r = fixedRows_;
    while (r < Rows()) {
        if (rowInfo_[r].subtotalLevel >= 0) {
            ++r;
            continue;
        }
        const std::string key = TextMatrix(r, groupOn);
        long end = r;
        while (end + 1 < Rows() && rowInfo_[end + 1].subtotalLevel < 0 && TextMatrix(end + 1, groupOn) == key) ++end;
        // the group's subtotal row: the one a previous call added right after it, or a new one
        long st = end + 1;
        if (!(st < Rows() && rowInfo_[st].subtotalLevel == groupOn)) {
            rows_.insert(rows_.begin() + st, std::vector<Cell>(Cols()));
            rowInfo_.insert(rowInfo_.begin() + st, RowInfo{});
            rowInfo_[st].subtotalLevel = static_cast<int>(groupOn);
            rowInfo_[st].status = grsLoaded;
            std::string text = caption.empty() ? "Total " + key : basic::Replace(caption, "%s", key);
            // the caption stands in the group's column, or where it shows when that is hidden
            long at = groupOn;
            if (!columnShows(*this, groupOn))
                for (long c = groupOn + 1; c < Cols(); ++c)
                    if (columnShows(*this, c) && c != totalOn) {
                        at = c;
                        break;
                    }
            rows_[st][at].value = basic::Variant(text);
        }
        double sum = 0, best = 0;
        long count = 0, numbers = 0;
        for (long i = r; i <= end; ++i) {
            const basic::Variant& v = rows_[i][totalOn].value;
            if (!cellText(v).empty()) ++count;
            if (!isNumericValue(v)) continue;
            double x = numericValue(v);
            if (numbers == 0) best = x;
            else if (function == gstMax) best = std::max(best, x);
            else if (function == gstMin) best = std::min(best, x);
            sum += x;
            ++numbers;
        }
        basic::Variant result;
        switch (function) {
        case gstCount: result = basic::Variant(static_cast<int32_t>(count)); break;
        case gstAverage: result = numbers ? basic::Variant(sum / numbers) : basic::Variant(0.0); break;
        case gstMax:
        case gstMin: result = basic::Variant(best); break;
        default: result = basic::Variant(sum); break;
        }
        if (!format.empty()) result = basic::Variant(basic::Format(result, format));
        rows_[st][totalOn].value = result;
        for (long c = 0; c < Cols(); ++c) {
            Cell& x = rows_[st][c];
            if (backColor >= 0) x.back = backColor;
            if (foreColor >= 0) x.fore = foreColor;
            if (fontBold) x.bold = 1;
        }
        r = st + 1;
    }
    structureChanged();
}

// ============================================================================ drawing

bool Grid::Redraw() const { return redraw_; }
void Grid::setRedraw(bool redraw) {
    if (redraw_ == redraw) return;
    redraw_ = redraw;
    view_->setUpdatesEnabled(redraw);
    if (redraw) {
        updateSpans();
        fitLastColumn();
        view_->viewport()->update();
        updateHeaders();
    }
}

QModelIndex Grid::indexOf(long row, long col) const {
    if (row < fixedRows_ || col < fixedCols_ || row >= Rows() || col >= Cols()) return {};
    return model_->index(static_cast<int>(row - fixedRows_), static_cast<int>(col - fixedCols_));
}

void Grid::cellsChanged(long r1, long c1, long r2, long c2) {
    if (r1 < fixedRows_ || c1 < fixedCols_) updateHeaders();
    long dr1 = std::max(r1, fixedRows_), dc1 = std::max(c1, fixedCols_);
    if (dr1 <= r2 && dc1 <= c2 && r2 < Rows() && c2 < Cols())
        model_->changed(indexOf(dr1, dc1), indexOf(r2, c2));
    bool merging = mergeCells_ == gmFree;
    if (merging) {
        bool touches = false;
        for (long c = c1; c <= c2 && !touches; ++c) touches = colInfo_[c].merge;
        for (long r = r1; r <= r2 && !touches; ++r) touches = rowInfo_[r].merge;
        if (touches) updateSpans();
    }
}

void Grid::structureChanged() {
    if (!view_) return;
    model_->reset();
    long last = Rows() - 1;
    if (row_ > last) row_ = last;
    if (rowSel_ > last) rowSel_ = last;
    if (col_ > Cols() - 1) col_ = Cols() - 1;
    if (colSel_ > Cols() - 1) colSel_ = Cols() - 1;
    if (folding_) applyOutline();
    applyGeometry();
    updateSpans();
    updateHeaders();
    updateOutlineBar();
}

void Grid::applyGeometry() {
    inGeometry_ = true;
    for (long c = 0; c < Cols(); ++c) applyColumnGeometry(c);
    for (long r = fixedRows_; r < Rows(); ++r) {
        const RowInfo& info = rowInfo_[r];
        if (info.hidden || info.folded || info.height >= 0) applyRowGeometry(r);
    }
    inGeometry_ = false;
    hHeader_->setVisible(fixedRows_ > 0);
    vHeader_->setVisible(fixedCols_ > 0);
    view_->relayout();
    fitLastColumn();
}

void Grid::applyColumnGeometry(long col) {
    const ColInfo& info = colInfo_[col];
    const bool hidden = !columnShows(*this, col);
    const bool guard = inGeometry_;
    inGeometry_ = true;
    if (col >= fixedCols_) {
        int mc = static_cast<int>(col - fixedCols_);
        view_->setColumnHidden(mc, hidden);
        if (!hidden) view_->setColumnWidth(mc, forms::TwipsToPixels(info.width < 0 ? kDefaultColWidthTwips : info.width));
    } else {
        vHeader_->updateGeometry();
        view_->relayout();
        vHeader_->viewport()->update();
    }
    inGeometry_ = guard;
    fitLastColumn();
    if (editor_) editor_->place();
}

void Grid::applyRowGeometry(long row) {
    const RowInfo& info = rowInfo_[row];
    const bool guard = inGeometry_;
    inGeometry_ = true;
    if (row >= fixedRows_) {
        int mr = static_cast<int>(row - fixedRows_);
        view_->setRowHidden(mr, info.hidden || info.folded);
        if (info.height >= 0) view_->setRowHeight(mr, forms::TwipsToPixels(info.height));
        else view_->setRowHeight(mr, view_->verticalHeader()->defaultSectionSize());
    } else {
        hHeader_->updateGeometry();
        view_->relayout();
        hHeader_->viewport()->update();
    }
    inGeometry_ = guard;
    if (editor_) editor_->place();
    if (outlineStrip_ && outlineStrip_->isVisible()) outlineStrip_->update();
}

void Grid::fitLastColumn() {
    if (!extendLastCol_ || !view_) return;
    long last = -1;
    for (long c = Cols() - 1; c >= fixedCols_; --c)
        if (columnShows(*this, c)) {
            last = c;
            break;
        }
    if (last < 0) return;
    int others = 0;
    for (long c = fixedCols_; c < last; ++c)
        if (!view_->isColumnHidden(static_cast<int>(c - fixedCols_))) others += view_->columnWidth(static_cast<int>(c - fixedCols_));
    int own = forms::TwipsToPixels(ColWidth(last));
    int want = std::max(own, view_->viewport()->width() - others);
    const bool guard = inGeometry_;
    inGeometry_ = true;
    view_->setColumnWidth(static_cast<int>(last - fixedCols_), want);
    inGeometry_ = guard;
}

void Grid::updateHeaders() {
    if (!hHeader_) return;
    hHeader_->viewport()->update();
    vHeader_->viewport()->update();
    if (auto* corner = view_->findChild<QAbstractButton*>()) corner->update();
}

QRect Grid::CellRect(long row, long col) const {
    QModelIndex i = indexOf(row, col);
    if (!i.isValid()) return {};
    QRect r = view_->visualRect(i);
    if (r.isEmpty()) return {};
    return QRect(view_->viewport()->mapTo(const_cast<Grid*>(this), r.topLeft()), r.size());
}

void Grid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitLastColumn();
}

void Grid::PopupMenu(QMenu* menu) {
    if (!menu) return;
    QPoint at = haveMouse_ ? lastMouse_ : CellRect(row_, col_).bottomLeft();
    menu->popup(mapToGlobal(at));
}

// ============================================================================ mouse

void Grid::mouseEvent(QWidget* source, QMouseEvent* event) {
    QPoint p = source->mapTo(this, event->position().toPoint());
    // which cell: data cells through the view, fixed cells by their bands
    QPoint vp = view_->viewport()->mapFrom(this, p);
    long r = -1, c = -1;
    int vr = view_->rowAt(vp.y()), vc = view_->columnAt(vp.x());
    if (vr >= 0) r = vr + fixedRows_;
    if (vc >= 0) c = vc + fixedCols_;
    if (vp.y() < 0) {  // in the fixed rows
        int y = hHeader_->mapFrom(this, p).y(), top = 0;
        for (long fr = 0; fr < fixedRows_; ++fr) {
            int h = rowInfo_[fr].hidden ? 0 : forms::TwipsToPixels(RowHeight(fr));
            if (y >= top && y < top + h) r = fr;
            top += h;
        }
    }
    if (vp.x() < 0) {  // in the fixed columns
        int x = vHeader_->mapFrom(this, p).x(), left = 0;
        for (long fc = 0; fc < fixedCols_; ++fc) {
            int w = colInfo_[fc].hidden ? 0 : forms::TwipsToPixels(ColWidth(fc));
            if (x >= left && x < left + w) c = fc;
            left += w;
        }
    }
    mouseRow_ = r;
    mouseCol_ = c;
    const double x = forms::PixelsToTwips(p.x()), y = forms::PixelsToTwips(p.y());
    if (event->type() == QEvent::MouseButtonPress) {
        lastMouse_ = p;
        haveMouse_ = true;
        emit MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), x, y);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        emit MouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), x, y);
        if (event->button() == Qt::LeftButton) emit Click();
    }
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (dying_) return false;
    if (auto* corner = qobject_cast<QAbstractButton*>(watched)) {
        if (event->type() == QEvent::Paint) {
            QPainter p(corner);
            hHeader_->paintCorner(&p, corner->rect());
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == hHeader_->viewport() || watched == vHeader_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (editor_ && event->type() == QEvent::MouseButtonPress && !commitEdit()) return true;
            mouseEvent(static_cast<QWidget*>(watched), mouse);
            // a press on a row's fixed cells puts the cursor on that row
            if (watched == vHeader_->viewport() && event->type() == QEvent::MouseButtonPress &&
                mouse->button() == Qt::LeftButton && mouseRow_ >= fixedRows_ && mouseRow_ < Rows()) {
                const bool shift = mouse->modifiers() & Qt::ShiftModifier;
                const bool ctrl = mouse->modifiers() & Qt::ControlModifier;
                long col = std::max(col_, fixedCols_);
                if (col < Cols()) moveCursor(mouseRow_, col, shift, ctrl && selectionMode_ == gsmListBox, true);
                view_->setFocus(Qt::MouseFocusReason);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ============================================================================ editing

int Grid::Editable() const { return editable_; }
void Grid::setEditable(int editable) { editable_ = editable; }
bool Grid::IsEditing() const { return editor_ != nullptr; }

std::string Grid::EditText() const {
    if (editor_) return editor_->value();
    if (pendingActive_) return pendingCheck_;
    return {};
}

void Grid::setEditText(const std::string& text) {
    if (editor_) editor_->setText(text);
    else if (pendingActive_) pendingCheck_ = text;
}

void Grid::EditCell() {
    if (row_ < 0 || col_ < 0) return;
    startEdit(row_, col_, QString(), false);
}

bool Grid::editableCell(long row, long col) const {
    if (editable_ == geNone) return false;
    if (row < fixedRows_ || col < fixedCols_ || row >= Rows() || col >= Cols()) return false;
    if (rowInfo_[row].subtotalLevel >= 0) return false;
    if (colInfo_[col].readOnly) return false;
    return true;
}

bool Grid::startEdit(long row, long col, const QString& typed, bool byMouse) {
    if (editor_) return true;
    if (!editableCell(row, col)) return false;
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    if (!cancel) emit StartEdit(row, col, cancel);
    if (cancel || !editableCell(row, col)) {  // a handler may also have changed the grid
        comboList_.clear();
        return false;
    }
    if (colInfo_[col].dataType == basic::vbBoolean) {
        if (typed.isEmpty() || typed == " ") toggleCheck(row, col);
        comboList_.clear();
        return true;
    }
    std::string list = effectiveList(row, col);
    ComboSpec spec = ParseComboList(list);
    editor_ = new GridEditor(this, row, col, list);
    if (!typed.isEmpty() && editor_->lineEdit()) {
        int key = typed.at(0).unicode();
        emit KeyPressEdit(row, col, key);
        if (editor_) editor_->setText(key ? QString(QChar(key)).toStdString() : std::string());
    } else if (!typed.isEmpty() && editor_->comboBox()) {
        // the typed key picks the entry it starts, as in any list box
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(editor_->comboBox(), &key);
    }
    if (editor_ && byMouse && editor_->comboBox()) editor_->showPopup();
    return true;
}

void Grid::toggleCheck(long row, long col) {
    pendingCheck_ = truthy(cell(row, col).value) ? "0" : "-1";
    pendingActive_ = true;
    bool cancel = false;
    emit ValidateEdit(row, col, cancel);
    if (cancel) {
        pendingActive_ = false;
        forms::Beep();
        return;
    }
    std::string text = pendingCheck_;
    pendingActive_ = false;
    if (row >= Rows() || col >= Cols()) return;
    if (text != TextMatrix(row, col) && !writeEdit(row, col, text)) return;
    emit AfterEdit(row, col);
}

bool Grid::commitEdit() {
    if (!editor_) return true;
    // A check that asks the user (a message box) takes the focus from the editor, whose
    // focus-out tries the same edit again meanwhile: that try waits for the first one's answer.
    if (committing_) return false;
    QScopedValueRollback<bool> committing(committing_, true);
    const long row = editor_->row(), col = editor_->col();
    bool cancel = false;
    emit ValidateEdit(row, col, cancel);
    if (!editor_) return true;  // a handler ended the edit itself
    if (cancel) {
        forms::Beep();
        if (QWidget* w = editor_->widget()) w->setFocus();
        return false;
    }
    std::string value = editor_->value();
    if (value != TextMatrix(row, col) && !writeEdit(row, col, value)) {
        if (editor_ && editor_->widget()) editor_->widget()->setFocus();
        return false;
    }
    cancelEdit();
    emit AfterEdit(row, col);
    return true;
}

void Grid::cancelEdit() {
    if (!editor_) return;
    GridEditor* e = editor_;
    editor_ = nullptr;
    comboList_.clear();
    // focus goes back to the grid before the editor hides, or Qt would pass it on
    const bool hadFocus = e->widget() && (e->widget()->hasFocus() || e->widget()->isAncestorOf(QApplication::focusWidget()));
    if (hadFocus) view_->setFocus();
    if (e->widget()) {
        e->widget()->hide();
        e->widget()->deleteLater();
    }
    e->deleteLater();
    view_->viewport()->update();
}

bool Grid::FinishEditing(bool cancel) {
    if (!editor_) return true;
    if (cancel) {
        cancelEdit();
        return true;
    }
    return commitEdit();
}

bool Grid::writeEdit(long row, long col, const std::string& text) {
    basic::Variant value(text);
    if (binding_) {
        value = basic::Variant(GridBinding::limited(*this, col, text));
        std::string error;
        if (!writeThrough(row, col, value, error)) {
            forms::Beep();
            if (isSignalConnected(QMetaMethod::fromSignal(&Grid::DataError))) emit DataError(0, error);
            else forms::MsgBox(error, forms::vbExclamation, "Data Error", this);
            return false;
        }
        return true;  // writeThrough stored the value as the record now holds it
    }
    storeValue(row, col, value, false);
    rowInfo_[row].status = grsChanged;
    emit CellChanged(row, col);
    return true;
}

}  // namespace controls
