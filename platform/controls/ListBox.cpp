#include "platform/controls/ListBox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "platform/controls/ControlErrors.h"

namespace controls {
namespace listbox_detail {

int dialogUnitPixels(const QFont& font, int units) {
    // The average width of the 52 letters, as dialog units are reckoned.
    QFontMetrics fm(font);
    double avg = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    return static_cast<int>(units * avg / 4.0 + 0.5);
}

// Draws an entry's tab-separated columns at the list's tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    explicit TabStopDelegate(const ListBox* list) : QStyledItemDelegate(const_cast<ListBox*>(list)), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QString text = index.data().toString();
        if (!text.contains('\t')) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        std::vector<int> stops = list_->TabStopsPixels();
        QStringList parts = text.split('\t');
        painter->save();
        painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        int x = o.rect.left() + 2;
        int tabWidth = listbox_detail::dialogUnitPixels(o.font, 32);   // the default stop every 8 characters
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                int rel = x - o.rect.left();
                int next = -1;
                for (int s : stops)
                    if (s > rel) { next = s; break; }
                if (next < 0) next = ((rel / tabWidth) + 1) * tabWidth;
                x = o.rect.left() + next;
            }
            QRect r(x, o.rect.top(), o.rect.right() - x, o.rect.height());
            painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
            x += o.fontMetrics.horizontalAdvance(parts[i]);
        }
        painter->restore();
    }

private:
    const ListBox* list_;
};

}  // namespace listbox_detail

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // until a horizontal extent is given
    setItemDelegate(new listbox_detail::TabStopDelegate(this));
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!quiet_) emit Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { emit DblClick(); });
}

int ListBox::AddItem(const std::string& text, int index) {
    QString t = QString::fromStdString(text);
    int at = index;
    if (at < 0 || at > count()) {
        at = count();
        if (sorted_) {
            at = 0;
            while (at < count() && QString::compare(item(at)->text(), t, Qt::CaseInsensitive) <= 0) ++at;
        }
    }
    quiet_ = true;
    auto* it = new QListWidgetItem(t);
    it->setData(Qt::UserRole, 0);
    insertItem(at, it);
    quiet_ = false;
    newIndex_ = at;
    return at;
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) RaiseInvalidArgument("ListBox");
    // The entry that goes takes the single selection with it: no other entry becomes selected in
    // its place, so a command on "the selected entry" run twice never acts on one nobody picked.
    const bool wasCurrent = multiSelect_ == MultiSelectNone && index == currentRow();
    quiet_ = true;
    delete takeItem(index);
    if (wasCurrent) {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    }
    quiet_ = false;
}

void ListBox::Clear() {
    quiet_ = true;
    clear();
    quiet_ = false;
    newIndex_ = -1;
}

std::string ListBox::List(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text().toStdString() : std::string();
}

void ListBox::setList(int index, const std::string& text) {
    if (QListWidgetItem* it = item(index)) it->setText(QString::fromStdString(text));
}

int32_t ListBox::ItemData(int index) const {
    const QListWidgetItem* it = item(index);
    if (!it) RaiseInvalidArrayIndex("ListBox");
    return it->data(Qt::UserRole).toInt();
}

void ListBox::setItemData(int index, int32_t value) {
    QListWidgetItem* it = item(index);
    if (!it) RaiseInvalidArrayIndex("ListBox");
    it->setData(Qt::UserRole, value);
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= count()) RaiseInvalidPropertyValue("ListBox");
    if (multiSelect_ == MultiSelectNone) {
        if (index < 0) {
            clearSelection();
            setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        } else {
            setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        }
    } else {
        setCurrentRow(index, QItemSelectionModel::NoUpdate);
        if (!quiet_) emit Click();
    }
}

bool ListBox::Selected(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void ListBox::setSelected(int index, bool selected) {
    QListWidgetItem* it = item(index);
    if (!it) RaiseInvalidArrayIndex("ListBox");
    if (multiSelect_ == MultiSelectNone && selected) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        return;
    }
    it->setSelected(selected);
}

int ListBox::SelCount() const { return static_cast<int>(selectedItems().size()); }

void ListBox::ClearSelection() {
    for (int i = 0; i < count(); ++i) item(i)->setSelected(false);
}

void ListBox::setMultiSelect(int mode) {
    multiSelect_ = mode;
    setSelectionMode(mode == MultiSelectSimple     ? QAbstractItemView::MultiSelection
                     : mode == MultiSelectExtended ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
}

int ListBox::FindExact(const std::string& text, int start) const {
    int n = count();
    if (n == 0) return -1;
    QString t = QString::fromStdString(text);
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        if (QString::compare(item(i)->text(), t, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int ListBox::FindItemData(int32_t value, int start) const {
    for (int i = start < 0 ? 0 : start; i < count(); ++i)
        if (item(i)->data(Qt::UserRole).toInt() == value) return i;
    return -1;
}

void ListBox::setHorizontalExtent(int pixels) {
    extent_ = pixels;
    if (pixels <= 0) setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    updateGeometries();
}

void ListBox::WidenHorizontalExtent(int pixels) {
    if (pixels > extent_) setHorizontalExtent(pixels);
}

void ListBox::updateGeometries() {
    // Whether the horizontal bar shows is decided from the list's own width, with room kept
    // for a vertical bar: decided from the viewport, the two bars would take turns for ever
    // near the edge, each one's coming taking the room that decides the other's.
    if (inGeometryUpdate_) {
        QListWidget::updateGeometries();
        return;
    }
    inGeometryUpdate_ = true;
    if (extent_ > 0) {
        const int room = contentsRect().width() - verticalScrollBar()->sizeHint().width();
        const Qt::ScrollBarPolicy policy = extent_ > room ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (horizontalScrollBarPolicy() != policy) setHorizontalScrollBarPolicy(policy);
    }
    QListWidget::updateGeometries();
    if (extent_ > 0) {
        int range = extent_ - viewport()->width();
        horizontalScrollBar()->setRange(0, range > 0 ? range : 0);
        horizontalScrollBar()->setPageStep(viewport()->width());
    }
    inGeometryUpdate_ = false;
}

void ListBox::setTabStops(const std::vector<int>& dialogUnits) {
    tabStops_ = dialogUnits;
    viewport()->update();
}

std::vector<int> ListBox::TabStopsPixels() const {
    std::vector<int> px;
    for (int u : tabStops_) px.push_back(listbox_detail::dialogUnitPixels(font(), u));
    return px;
}

}  // namespace controls
