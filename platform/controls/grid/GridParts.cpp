#include "platform/controls/grid/GridParts.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QTimer>
#include <QTreeView>

#include "platform/basic/Strings.h"
#include "platform/controls/Controls.h"
#include "platform/forms/Look.h"

namespace controls {

namespace gridparts {

Qt::Alignment qtAlignment(int a) {
    if (a < 0 || a > 8) a = gaLeftCenter;
    Qt::Alignment h = a / 3 == 0 ? Qt::AlignLeft : (a / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight);
    Qt::Alignment v = a % 3 == 0 ? Qt::AlignTop : (a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
    return h | v;
}

int fixedRowPx(const Grid* g, long r) {
    if (g->RowHidden(r)) return 0;
    return forms::TwipsToPixels(g->RowHeight(r));
}

int fixedColPx(const Grid* g, long c) {
    if (!gridimpl::columnShows(*g, c)) return 0;
    return forms::TwipsToPixels(g->ColWidth(c));
}

bool sameNumber(const std::string& a, const std::string& b) {
    basic::Variant x(a), y(b);
    if (!basic::IsNumeric(x) || !basic::IsNumeric(y)) return false;
    try {
        return basic::CDbl(x) == basic::CDbl(y);
    } catch (const basic::Error&) {
        return false;
    }
}

}  // namespace gridparts

using namespace gridparts;

// ============================================================================ lists

const ComboEntry* ComboSpec::find(const std::string& key) const {
    for (const auto& e : entries)
        if (e.key == key) return &e;
    if (kind == Keyed && !key.empty())
        for (const auto& e : entries)
            if (sameNumber(e.key, key)) return &e;
    return nullptr;
}

ComboSpec ParseComboList(const std::string& list) {
    ComboSpec spec;
    if (list.empty()) return spec;
    if (list == "...") {
        spec.kind = ComboSpec::Button;
        return spec;
    }
    std::string body = list;
    if (body.front() == '|') {
        spec.editable = true;
        body.erase(0, 1);
    }
    spec.kind = ComboSpec::Plain;
    for (const std::string& piece : basic::Split(body, "|")) {
        ComboEntry e;
        std::string text = piece;
        if (!piece.empty() && piece.front() == '#') {
            spec.kind = ComboSpec::Keyed;
            size_t semi = piece.find(';');
            e.key = piece.substr(1, semi == std::string::npos ? std::string::npos : semi - 1);
            text = semi == std::string::npos ? std::string() : piece.substr(semi + 1);
        } else {
            e.key = piece;
        }
        e.fields = basic::Split(text, "\t");
        spec.entries.push_back(std::move(e));
    }
    return spec;
}

// ============================================================================ model

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(std::max(0L, grid_->Rows() - grid_->FixedRows()));
}

int GridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(std::max(0L, grid_->Cols() - grid_->FixedCols()));
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    long r = index.row() + grid_->FixedRows(), c = index.column() + grid_->FixedCols();
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(grid_->DisplayText(r, c));
    case Qt::EditRole: return QString::fromStdString(grid_->TextMatrix(r, c));
    case Qt::ToolTipRole: return grid_->toolTip().isEmpty() ? QVariant() : QVariant(grid_->toolTip());
    default: return {};
    }
}

QVariant GridModel::headerData(int, Qt::Orientation, int) const {
    return {};  // the headers draw the fixed cells themselves
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ============================================================================ headers

GridHeader::GridHeader(Qt::Orientation orientation, Grid* grid) : QHeaderView(orientation, grid), grid_(grid) {
    setMinimumSize(0, 0);
}

QSize GridHeader::sizeHint() const {
    QSize base = QHeaderView::sizeHint();
    if (orientation() == Qt::Horizontal) {
        int h = 0;
        for (long r = 0; r < grid_->FixedRows(); ++r) h += fixedRowPx(grid_, r);
        return QSize(base.width(), h);
    }
    int w = 0;
    for (long c = 0; c < grid_->FixedCols(); ++c) w += fixedColPx(grid_, c);
    return QSize(w, base.height());
}

void GridHeader::paintFixedCell(QPainter* painter, const QRect& rect, long row, long col) const {
    const Grid::Cell& cell = grid_->cell(row, col);
    paintFixedBand(painter, rect, cell,
                   cell.fore >= 0 ? forms::ToQColor(static_cast<forms::OleColor>(cell.fore)) : palette().buttonText().color(),
                   qtAlignment(grid_->alignmentFor(row, col)), grid_->DisplayText(row, col));
}

// A fixed cell's face: its back colour (or the button colour), the grid lines on its right
// and bottom, and its text, bold when the cell asks, wrapped inside a small margin.
void GridHeader::paintFixedBand(QPainter* painter, const QRect& rect, const Grid::Cell& cell, const QColor& textColor,
                                Qt::Alignment alignment, const std::string& text) const {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    QColor bg = cell.back >= 0 ? forms::ToQColor(static_cast<forms::OleColor>(cell.back)) : palette().button().color();
    painter->fillRect(rect, bg);
    painter->setPen(palette().mid().color());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    QFont f = font();
    if (cell.bold == 1) f.setBold(true);
    painter->setFont(f);
    painter->setPen(textColor);
    painter->drawText(rect.adjusted(3, 1, -3, -1), alignment | Qt::TextWordWrap, QString::fromStdString(text));
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (orientation() == Qt::Horizontal) {
        const long fc = grid_->FixedCols(), col = logicalIndex + fc;
        if (col >= grid_->Cols()) return;
        int y = 0;
        const bool merging = grid_->MergeCells() != gmNever;
        for (long r = 0; r < grid_->FixedRows(); ++r) {
            int h = fixedRowPx(grid_, r);
            if (h == 0) continue;
            QRect band(rect.left(), y, rect.width(), h);
            const std::string text = grid_->TextMatrix(r, col);
            if (merging && grid_->MergeRow(r) && !text.empty()) {
                long a = col, b = col;
                while (a - 1 >= fc && grid_->TextMatrix(r, a - 1) == text) --a;
                while (b + 1 < grid_->Cols() && grid_->TextMatrix(r, b + 1) == text) ++b;
                int left = rect.left(), right = rect.right();
                for (long c = a; c <= b; ++c) {
                    int li = static_cast<int>(c - fc);
                    if (isSectionHidden(li) || sectionSize(li) == 0) continue;
                    int x = sectionViewportPosition(li);
                    left = std::min(left, x);
                    right = std::max(right, x + sectionSize(li) - 1);
                }
                band = QRect(left, y, right - left + 1, h);
                if (a != b && grid_->cell(r, col).align < 0 && grid_->FixedAlignment(col) == gaGeneral) {
                    // a merged caption reads best centred over its columns
                    painter->save();
                    paintFixedBand(painter, band, grid_->cell(r, col), palette().buttonText().color(), Qt::AlignCenter, text);
                    painter->restore();
                    y += h;
                    continue;
                }
            }
            paintFixedCell(painter, band, r, col);
            y += h;
        }
    } else {
        const long row = logicalIndex + grid_->FixedRows();
        if (row >= grid_->Rows()) return;
        int x = 0;
        for (long c = 0; c < grid_->FixedCols(); ++c) {
            int w = fixedColPx(grid_, c);
            if (w == 0) continue;
            paintFixedCell(painter, QRect(x, rect.top(), w, rect.height()), row, c);
            x += w;
        }
    }
}

void GridHeader::paintCorner(QPainter* painter, const QRect& rect) const {
    painter->fillRect(rect, palette().button().color());
    int y = rect.top();
    for (long r = 0; r < grid_->FixedRows(); ++r) {
        int h = fixedRowPx(grid_, r);
        int x = rect.left();
        for (long c = 0; c < grid_->FixedCols(); ++c) {
            int w = fixedColPx(grid_, c);
            if (w > 0 && h > 0) paintFixedCell(painter, QRect(x, y, w, h), r, c);
            x += w;
        }
        y += h;
    }
}

// ============================================================================ view

GridView::GridView(Grid* grid) : QTableView(grid), grid_(grid) {
    setMouseTracking(false);
}

bool GridView::edit(const QModelIndex&, EditTrigger, QEvent*) { return false; }

void GridView::mousePressEvent(QMouseEvent* event) {
    if (grid_->editor_ && !grid_->commitEdit()) return;
    setFocus(Qt::MouseFocusReason);
    grid_->mouseEvent(viewport(), event);
    if (event->button() != Qt::LeftButton) return;
    QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    const long r = index.row() + grid_->FixedRows(), c = index.column() + grid_->FixedCols();
    const bool wasCurrent = r == grid_->Row() && c == grid_->Col();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (!grid_->moveCursor(r, c, shift, ctrl && grid_->SelectionMode() == gsmListBox, true)) return;
    if (shift || ctrl) return;
    if (r >= grid_->Rows() || c >= grid_->Cols()) return;  // a handler refilled the grid
    dragging_ = grid_->AllowSelection() && grid_->SelectionMode() != gsmListBox;
    ComboSpec spec = ParseComboList(grid_->effectiveList(r, c));
    if (spec.kind == ComboSpec::Button &&
        GridDelegate::buttonRect(visualRect(index)).contains(event->position().toPoint())) {
        dragging_ = false;
        emit grid_->CellButtonClick(r, c);
        return;
    }
    if (grid_->Editable() != geKeyboardMouse) return;
    if (grid_->ColDataType(c) == basic::vbBoolean) {
        dragging_ = false;
        grid_->startEdit(r, c, QStringLiteral(" "), true);
        return;
    }
    if (wasCurrent) {
        dragging_ = false;
        grid_->startEdit(r, c, QString(), true);
    }
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    const long r = index.row() + grid_->FixedRows(), c = index.column() + grid_->FixedCols();
    if (r != grid_->RowSel() || c != grid_->ColSel()) grid_->moveCursor(r, c, true, false, true);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    grid_->mouseEvent(viewport(), event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    emit grid_->DblClick();
    QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || grid_->IsEditing() || grid_->Editable() != geKeyboardMouse) return;
    if (index.row() + grid_->FixedRows() >= grid_->Rows() || index.column() + grid_->FixedCols() >= grid_->Cols()) return;
    const long r = index.row() + grid_->FixedRows(), c = index.column() + grid_->FixedCols();
    if (grid_->ColDataType(c) == basic::vbBoolean) return;  // the press already ticked it
    if (r == grid_->Row() && c == grid_->Col()) grid_->startEdit(r, c, QString(), true);
}

namespace gridparts {
// The next data row or column in view from `from` on, stepping by `step` below `end`, or
// `from` itself when there is none that way.
template <class Shows>
long nextShown(long from, int step, long first, long end, Shows shows) {
    for (long n = from + step; n >= first && n < end; n += step)
        if (shows(n)) return n;
    return from;
}
long nextVisibleRow(const Grid* g, long from, int step) {
    return nextShown(from, step, g->FixedRows(), g->Rows(), [g](long r) { return !g->RowHidden(r); });
}
long nextVisibleCol(const Grid* g, long from, int step) {
    return nextShown(from, step, g->FixedCols(), g->Cols(), [g](long c) { return gridimpl::columnShows(*g, c); });
}
}  // namespace gridparts

void GridView::keyPressEvent(QKeyEvent* event) {
    int code = gridimpl::vbKeyCode(event);
    const int shiftMask = ShiftCode(event->modifiers());
    emit grid_->KeyDown(code, shiftMask);
    if (code == 0) return;
    long r = grid_->Row(), c = grid_->Col();
    if (r < 0 || c < 0) return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && (event->modifiers() & Qt::AltModifier)) {
        // Alt+Down drops a list cell's list down (as F4 does); it never moves the cursor
        grid_->startEdit(r, c, QString(), true);
        return;
    }
    long anchorR = shift ? grid_->RowSel() : r, anchorC = shift ? grid_->ColSel() : c;
    long nr = anchorR, nc = anchorC;
    const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
    switch (event->key()) {
    case Qt::Key_Up: nr = nextVisibleRow(grid_, anchorR, -1); break;
    case Qt::Key_Down: nr = nextVisibleRow(grid_, anchorR, 1); break;
    case Qt::Key_Left: nc = nextVisibleCol(grid_, anchorC, -1); break;
    case Qt::Key_Right: nc = nextVisibleCol(grid_, anchorC, 1); break;
    case Qt::Key_PageUp: for (int i = 0; i < page; ++i) nr = nextVisibleRow(grid_, nr, -1); break;
    case Qt::Key_PageDown: for (int i = 0; i < page; ++i) nr = nextVisibleRow(grid_, nr, 1); break;
    case Qt::Key_Home:
        if (ctrl) nr = nextVisibleRow(grid_, grid_->FixedRows() - 1, 1);
        nc = nextVisibleCol(grid_, grid_->FixedCols() - 1, 1);
        break;
    case Qt::Key_End:
        if (ctrl) nr = nextVisibleRow(grid_, grid_->Rows(), -1);
        nc = nextVisibleCol(grid_, grid_->Cols(), -1);
        break;
    case Qt::Key_Tab: {
        long n = nextVisibleCol(grid_, c, 1);
        if (n == c && r + 1 < grid_->Rows()) {
            nr = nextVisibleRow(grid_, r, 1);
            nc = nextVisibleCol(grid_, grid_->FixedCols() - 1, 1);
        } else {
            nc = n;
        }
        grid_->moveCursor(nr, nc, false, false, true);
        return;
    }
    case Qt::Key_Backtab:
        grid_->moveCursor(r, nextVisibleCol(grid_, c, -1), false, false, true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        grid_->startEdit(r, c, QString(), false);
        return;
    case Qt::Key_F4:
        grid_->startEdit(r, c, QString(), true);
        return;
    case Qt::Key_Space:
        if (grid_->ColDataType(c) == basic::vbBoolean) {
            grid_->startEdit(r, c, QStringLiteral(" "), false);
            return;
        }
        [[fallthrough]];
    default: {
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !ctrl) grid_->startEdit(r, c, text, false);
        return;
    }
    }
    if (nr < grid_->FixedRows() || nc < grid_->FixedCols() || nr >= grid_->Rows()) return;
    grid_->moveCursor(nr, nc, shift, false, true);
}

void GridView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    if (grid_->dying_) return;
    QWidget* now = QApplication::focusWidget();
    if (!now || !grid_->isAncestorOf(now)) emit grid_->LostFocus();
}

void GridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (grid_->editor_) grid_->editor_->place();
    if (dy && grid_->outlineStrip_ && grid_->outlineStrip_->isVisible()) grid_->outlineStrip_->update();
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    grid_->fitLastColumn();
    if (grid_->editor_) grid_->editor_->place();
}

// ============================================================================ cell painter

QRect GridDelegate::buttonRect(const QRect& cell) {
    int w = std::min(18, cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const long r = index.row() + grid_->FixedRows(), c = index.column() + grid_->FixedCols();
    const Grid::Cell& cell = grid_->cell(r, c);
    const QRect rect = option.rect;
    const QPalette& pal = grid_->palette();
    const bool cursor = r == grid_->Row() && c == grid_->Col();
    const bool single = grid_->Row() == grid_->RowSel() && grid_->Col() == grid_->ColSel();
    bool highlight = grid_->inSelection(r, c);
    if (cursor && grid_->SelectionMode() == gsmFree) highlight = false;
    if (cursor && single && grid_->SelectionMode() == gsmFree) highlight = false;

    QColor bg = forms::ToQColor(grid_->BackColor());
    if (cell.back >= 0) bg = forms::ToQColor(static_cast<forms::OleColor>(cell.back));
    QColor fg = cell.fore >= 0 ? forms::ToQColor(static_cast<forms::OleColor>(cell.fore)) : pal.text().color();
    if (highlight) {
        bg = pal.highlight().color();
        fg = pal.highlightedText().color();
    }
    painter->save();
    painter->fillRect(rect, bg);
    QFont f = grid_->font();
    if (cell.bold == 1) f.setBold(true);
    painter->setFont(f);

    const bool check = grid_->ColDataType(c) == basic::vbBoolean && !grid_->IsSubtotal(r);
    if (check) {
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled | (gridimpl::truthy(cell.value) ? QStyle::State_On : QStyle::State_Off);
        const int side = grid_->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        Qt::Alignment a = qtAlignment(grid_->alignmentFor(r, c));
        int x = a & Qt::AlignLeft ? rect.left() + 3 : (a & Qt::AlignRight ? rect.right() - side - 2 : rect.center().x() - side / 2);
        box.rect = QRect(x, rect.center().y() - side / 2, side, side);
        grid_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, grid_);
    } else {
        painter->setPen(fg);
        int flags = static_cast<int>(qtAlignment(grid_->alignmentFor(r, c)));
        if (grid_->WordWrap()) flags |= Qt::TextWordWrap;
        painter->drawText(rect.adjusted(3, 1, -3, -1), flags, QString::fromStdString(grid_->DisplayText(r, c)));
    }

    if (cursor && !grid_->IsEditing()) {
        ComboSpec spec = ParseComboList(grid_->effectiveList(r, c));
        if (spec.kind != ComboSpec::None) {
            QRect b = buttonRect(rect);
            QStyleOptionButton button;
            button.rect = b;
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            if (spec.kind == ComboSpec::Button) {
                button.text = QStringLiteral("...");
                grid_->style()->drawControl(QStyle::CE_PushButton, &button, painter, grid_);
            } else {
                grid_->style()->drawControl(QStyle::CE_PushButtonBevel, &button, painter, grid_);
                QStyleOption arrow;
                arrow.rect = b.adjusted(4, 4, -4, -4);
                arrow.palette = pal;
                grid_->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, grid_);
            }
        }
        QPen pen(pal.text().color(), 1, Qt::DotLine);
        painter->setPen(pen);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

// ============================================================================ editor

GridEditor::GridEditor(Grid* grid, long row, long col, const std::string& list)
    : QObject(nullptr), grid_(grid), row_(row), col_(col), spec_(ParseComboList(list)) {
    QWidget* parent = grid->view()->viewport();
    const std::string current = grid->TextMatrix(row, col);
    if (spec_.kind == ComboSpec::Plain || spec_.kind == ComboSpec::Keyed) {
        combo_ = new GridCombo(this, parent);
        combo_->setEditable(spec_.editable);
        combo_->setInsertPolicy(QComboBox::NoInsert);
        fillCombo(current);
        combo_->installEventFilter(this);
        connect(combo_, &QComboBox::currentIndexChanged, this, [this](int) {
            if (!closing_) emit grid_->ChangeEdit();
        });
        connect(combo_, &QComboBox::activated, this, [this](int) {
            // a pick from the dropped-down list ends the edit; keys on the closed box only choose
            auto* box = static_cast<GridCombo*>(combo_.data());
            if (closing_ || !(closedUp_ || box->popupOpen())) return;
            closedUp_ = false;
            bool finish = true;
            emit grid_->ComboCloseUp(row_, col_, finish);
            if (finish && grid_->editor_ == this) grid_->commitEdit();
        });
        if (combo_->lineEdit()) {
            if (const int max = GridBinding::textLimit(*grid, col)) combo_->lineEdit()->setMaxLength(max);
            combo_->lineEdit()->selectAll();   // a typed key replaces the text, as in a text cell
            combo_->lineEdit()->installEventFilter(this);
            connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { emit grid_->ChangeEdit(); });
        }
    } else {
        line_ = new QLineEdit(parent);
        line_->setFrame(false);
        if (const int max = GridBinding::textLimit(*grid, col)) line_->setMaxLength(max);
        line_->setText(QString::fromStdString(current));
        // The whole text selected: a key typed now replaces it, as a key typed on the cell
        // before the edit started does.
        line_->selectAll();
        line_->setAlignment(qtAlignment(grid->CellAlignment(row, col)) & Qt::AlignHorizontal_Mask);
        line_->installEventFilter(this);
        connect(line_, &QLineEdit::textChanged, this, [this](const QString&) {
            if (!closing_) emit grid_->ChangeEdit();
        });
    }
    place();
    widget()->show();
    widget()->setFocus(Qt::OtherFocusReason);
}

GridEditor::~GridEditor() {
    closing_ = true;
    if (line_) line_->deleteLater();
    if (combo_) combo_->deleteLater();
}

QWidget* GridEditor::widget() const {
    if (combo_) return combo_.data();
    return line_.data();
}

void GridEditor::fillCombo(const std::string& current) {
    const bool was = closing_;
    closing_ = true;  // no ChangeEdit while filling
    combo_->clear();
    size_t fields = 1;
    for (const auto& e : spec_.entries) fields = std::max(fields, e.fields.size());
    if (fields > 1) {
        // several shown fields: a list with one column per field; the cell shows the first
        auto* model = new QStandardItemModel(combo_);
        for (const auto& e : spec_.entries) {
            QList<QStandardItem*> items;
            for (size_t i = 0; i < fields; ++i)
                items << new QStandardItem(i < e.fields.size() ? QString::fromStdString(e.fields[i]) : QString());
            model->appendRow(items);
        }
        auto* view = new QTreeView(combo_);
        view->setHeaderHidden(true);
        view->setRootIsDecorated(false);
        view->setItemsExpandable(false);
        view->setAllColumnsShowFocus(true);
        combo_->setModel(model);
        combo_->setView(view);
        combo_->setModelColumn(0);
        int width = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        for (int i = 0; i < static_cast<int>(fields); ++i) {
            view->resizeColumnToContents(i);
            width += view->columnWidth(i);
        }
        // the dropped-down list shows every field, however narrow the cell
        view->setMinimumWidth(width);
    } else {
        for (const auto& e : spec_.entries) combo_->addItem(QString::fromStdString(e.text()));
    }
    int at = -1;
    for (size_t i = 0; i < spec_.entries.size(); ++i)
        if (&spec_.entries[i] == spec_.find(current)) at = static_cast<int>(i);
    combo_->setCurrentIndex(at);
    if (at < 0 && spec_.editable) combo_->setEditText(QString::fromStdString(current));
    closing_ = was;
}

void GridEditor::setList(const std::string& list) {
    if (!combo_) return;
    const std::string current = value();
    spec_ = ParseComboList(list);
    fillCombo(current);
}

std::string GridEditor::value() const {
    if (line_) return line_->text().toStdString();
    if (!combo_) return {};
    int i = combo_->currentIndex();
    if (i >= 0 && i < static_cast<int>(spec_.entries.size()) &&
        combo_->currentText() == QString::fromStdString(spec_.entries[i].text()))
        return spec_.entries[i].key;
    if (spec_.editable) return combo_->currentText().toStdString();
    return grid_->TextMatrix(row_, col_);
}

std::string GridEditor::text() const {
    if (line_) return line_->text().toStdString();
    if (combo_) return combo_->currentText().toStdString();
    return {};
}

void GridEditor::setText(const std::string& text) {
    if (line_) {
        line_->setText(QString::fromStdString(text));
        return;
    }
    if (!combo_) return;
    const ComboEntry* e = spec_.find(text);
    if (e) combo_->setCurrentIndex(static_cast<int>(e - spec_.entries.data()));
    else if (spec_.editable) combo_->setEditText(QString::fromStdString(text));
}

void GridEditor::place() {
    QWidget* w = widget();
    if (!w) return;
    QModelIndex i = grid_->indexOf(row_, col_);
    QRect r = i.isValid() ? grid_->view()->visualRect(i) : QRect();
    if (r.isEmpty()) {
        w->hide();
        return;
    }
    if (combo_) r.setHeight(std::max(r.height(), combo_->sizeHint().height()));
    w->setGeometry(r);
    if (!w->isVisible() && !closing_) w->show();
}

void GridEditor::showPopup() {
    if (combo_) combo_->showPopup();
}

bool GridEditor::listOpen(QWidget* focus) const {
    auto* box = static_cast<GridCombo*>(combo_.data());
    if (!box) return false;
    if (box->popupOpen()) return true;
    QWidget* popup = box->view() ? box->view()->window() : nullptr;
    return focus && popup && popup != box->window() && (focus == popup || popup->isAncestorOf(focus));
}

void GridEditor::droppingDown() {
    emit grid_->ComboDropDown(row_, col_);
    if (grid_->editor_ == this) setList(grid_->effectiveList(row_, col_));
}

void GridEditor::closedUp() {
    // Closed without a pick (Escape, a click elsewhere): the edit goes on.
    closedUp_ = true;
    // A cancelled editor outlives its grid until its deferred delete, so the grid is the
    // timer's context: a grid that goes first takes the pending call with it.
    QPointer<GridEditor> self(this);
    Grid* grid = grid_;
    QTimer::singleShot(0, grid, [grid, self]() {
        if (!self || !self->closedUp_) return;
        self->closedUp_ = false;
        bool finish = false;
        if (grid->editor_ == self.data()) emit grid->ComboCloseUp(self->row_, self->col_, finish);
    });
}

void GridCombo::showPopup() {
    owner_->droppingDown();
    open_ = true;
    QComboBox::showPopup();
}

void GridCombo::hidePopup() {
    QComboBox::hidePopup();
    if (open_) {
        open_ = false;
        owner_->closedUp();
    }
}

bool GridEditor::eventFilter(QObject* watched, QEvent* event) {
    if (closing_ || grid_->editor_ != this) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int key = k->key();
        if (key == Qt::Key_Escape) {
            grid_->cancelEdit();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            grid_->commitEdit();
            return true;
        }
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            const long r = row_, c = col_;
            if (grid_->commitEdit()) {
                long n = key == Qt::Key_Tab ? nextVisibleCol(grid_, c, 1) : nextVisibleCol(grid_, c, -1);
                grid_->moveCursor(r, n, false, false, true);
            }
            return true;
        }
        if (line_ && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            const long r = row_, c = col_;
            if (grid_->commitEdit()) grid_->moveCursor(nextVisibleRow(grid_, r, key == Qt::Key_Up ? -1 : 1), c, false, false, true);
            return true;
        }
        if (combo_ && (key == Qt::Key_F4 || (key == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)))) {
            showPopup();
            return true;
        }
        const QString text = k->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            int code = text.at(0).unicode();
            const int original = code;
            emit grid_->KeyPressEdit(row_, col_, code);
            if (grid_->editor_ != this) return true;
            if (code == 0) return true;
            if (code != original) {
                QLineEdit* le = line_ ? line_.data() : (combo_ ? combo_->lineEdit() : nullptr);
                if (le) le->insert(QString(QChar(code)));
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        auto* f = static_cast<QFocusEvent*>(event);
        if (f->reason() == Qt::PopupFocusReason) return false;
        QWidget* now = QApplication::focusWidget();
        if (now && widget() && (now == widget() || widget()->isAncestorOf(now))) return false;
        // The dropped-down list takes the focus into a window of its own: the edit goes on.
        if (listOpen(now)) return false;
        QPointer<GridEditor> self(this);
        Grid* grid = grid_;
        QTimer::singleShot(0, grid, [grid, self]() {
            if (!self || grid->editor_ != self.data()) return;
            if (self->listOpen(QApplication::focusWidget())) return;
            if (!grid->commitEdit()) return;  // refused: the editor keeps the focus
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !grid->isAncestorOf(focus)) emit grid->LostFocus();
        });
        return false;
    }
    (void)watched;
    return false;
}

}  // namespace controls
