#pragma once
// Inner parts of controls::Grid: the table model over the grid's cells, the view, the
// headers that draw the fixed rows and columns, the cell painter and the in-cell editor.
// Only grid/*.cpp and the grid's tests include this.
#include <QAbstractTableModel>
#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <vector>

#include "platform/controls/grid/Grid.h"

class QKeyEvent;

namespace controls {

namespace gridimpl {
std::string cellText(const basic::Variant& v);       // "" for Empty/Null, "-1"/"0" for Booleans
bool isNumericValue(const basic::Variant& v);
double numericValue(const basic::Variant& v);
bool truthy(const basic::Variant& v);                // a ticked check box
std::string formatCell(const basic::Variant& v, const std::string& pattern);
int vbKeyCode(const QKeyEvent* event);               // the runtime's key code of a key
bool columnShows(const Grid& g, long col);           // not hidden and wider than 15 twips
}  // namespace gridimpl

// Data cells only: model row r is grid row r + FixedRows, model column c grid column c + FixedCols.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(Grid* grid) : QAbstractTableModel(grid), grid_(grid) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void reset() { beginResetModel(); endResetModel(); }
    void rowsInserting(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void rowsInserted() { endInsertRows(); }
    void rowsRemoving(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
    void rowsRemoved() { endRemoveRows(); }
    void changed(const QModelIndex& a, const QModelIndex& b) { emit dataChanged(a, b); }

private:
    Grid* grid_;
};

// Draws the fixed rows (horizontal) or fixed columns (vertical) as bands of cells.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    GridHeader(Qt::Orientation orientation, Grid* grid);
    QSize sizeHint() const override;
    // Draws the fixed cells of rows/columns before the data (the corner).
    void paintCorner(QPainter* painter, const QRect& rect) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void paintFixedCell(QPainter* painter, const QRect& rect, long row, long col) const;
    void paintFixedBand(QPainter* painter, const QRect& rect, const Grid::Cell& cell, const QColor& textColor,
                        Qt::Alignment alignment, const std::string& text) const;
    Grid* grid_;
};

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(Grid* grid);
    void relayout() { updateGeometries(); }
    // The model index at a viewport point, or invalid.
    using QTableView::indexAt;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    Grid* grid_;
    bool dragging_ = false;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The ellipsis button's place inside a cell rectangle.
    static QRect buttonRect(const QRect& cell);

private:
    Grid* grid_;
};

class GridEditor;

// The list box of a cell: tells its editor when the list drops down and closes up.
class GridCombo : public QComboBox {
    Q_OBJECT
public:
    GridCombo(GridEditor* owner, QWidget* parent) : QComboBox(parent), owner_(owner) {}
    void showPopup() override;
    void hidePopup() override;
    bool popupOpen() const { return open_; }

private:
    GridEditor* owner_;
    bool open_ = false;
};

// The editor over the cell being edited: a line edit or a list box.
class GridEditor : public QObject {
    Q_OBJECT
public:
    GridEditor(Grid* grid, long row, long col, const std::string& list);
    ~GridEditor() override;
    long row() const { return row_; }
    long col() const { return col_; }
    QWidget* widget() const;
    QLineEdit* lineEdit() const { return line_; }
    QComboBox* comboBox() const { return combo_; }
    // The value the edit would store: the typed text, or the chosen entry's key.
    std::string value() const;
    std::string text() const;
    void setText(const std::string& text);
    void place();
    void showPopup();
    // Reloads the list (after ComboDropDown changed it).
    void setList(const std::string& list);
    // From the list box: it is about to drop down / it closed up.
    void droppingDown();
    void closedUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillCombo(const std::string& current);
    // The list box's list is dropped down, or `focus` lies in it.
    bool listOpen(QWidget* focus) const;
    Grid* grid_;
    long row_, col_;
    ComboSpec spec_;
    QPointer<QLineEdit> line_;
    QPointer<QComboBox> combo_;
    bool closing_ = false;
    bool closedUp_ = false;   // the list just closed; a pick now finishes the edit
};

// The outline bar left of the view: a +/- button at each subtotal row in view, one lane
// per outline level, and a bracket over the rows of each expanded group.
class GridOutlineStrip : public QWidget {
    Q_OBJECT
public:
    explicit GridOutlineStrip(Grid* grid);
    // Width for the levels the grid has now; hidden when there is nothing to show.
    void refresh();
    // The button of a subtotal row, in strip coordinates (empty when the row is not in view).
    QRect buttonRect(long row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int lane(int level) const;        // the lane of an outline level, 0 outermost
    int rowTop(long row) const;       // a data row's top in strip coordinates (kOut when hidden)
    Grid* grid_;
    std::vector<int> levels_;         // the outline levels in use, ascending
};

// A grid's link to its recordset: which record each row shows is kept per row.
// A cell of a text field takes no more characters than the field's declared size (what is
// typed, pasted or filled in is cut to it), so an edit never fails on a server that refuses
// a longer text, nor stores one on a file that would keep it.
struct GridBinding {
    std::shared_ptr<ado::Recordset> recordset;
    bool refreshing = false;
    std::vector<int> textSizes;   // per field: the declared size of a text field, 0 for none

    // The most characters a cell of `col` takes (0: no limit).
    static int textLimit(const Grid& grid, long col);
    // `text` cut to the column's limit, never inside a character of two UTF-16 units.
    static std::string limited(const Grid& grid, long col, const std::string& text);
};

}  // namespace controls
