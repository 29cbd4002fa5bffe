#include "platform/controls/TreeView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <unordered_set>

#include "platform/basic/Error.h"
#include "platform/controls/ControlErrors.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ImageList.h"
#include "platform/forms/Look.h"

namespace controls {
namespace treeview_detail {

bool textBefore(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

void collect(QTreeWidgetItem* item, std::vector<Node*>& out) {
    out.push_back(static_cast<Node*>(item));
    for (int i = 0; i < item->childCount(); ++i) collect(item->child(i), out);
}

}  // namespace treeview_detail

// ---- Node

TreeView* Node::Tree() const { return static_cast<TreeView*>(treeWidget()); }

void Node::setKey(const std::string& key) {
    if (key == key_) return;
    if (TreeView* t = Tree()) t->rekey(this, key);
    else key_ = key;
}

std::string Node::Text() const { return text(0).toStdString(); }
void Node::setText(const std::string& text) { QTreeWidgetItem::setText(0, QString::fromStdString(text)); }

void Node::showIcon(bool selected) {
    TreeView* t = Tree();
    const ImageList* images = t ? t->imageList() : nullptr;
    if (!images) return;
    const std::string& key = selected && !selectedImage_.empty() ? selectedImage_ : image_;
    setIcon(0, images->Icon(key));
}

void Node::setImage(const std::string& key) {
    image_ = key;
    showIcon(isSelected());
}

void Node::setSelectedImage(const std::string& key) {
    selectedImage_ = key;
    showIcon(isSelected());
}

Node* Node::Parent() const { return static_cast<Node*>(parent()); }

void Node::setParent(Node* newParent) {
    TreeView* t = Tree();
    if (!t) return;
    for (Node* p = newParent; p; p = p->Parent())
        if (p == this) basic::Raise(35614, "TreeView", "This would introduce a cycle");
    bool wasSelected = t->currentItem() == this;
    bool quiet = t->quiet_;
    t->quiet_ = true;
    bool expanded = isExpanded();
    if (QTreeWidgetItem* p = parent()) p->removeChild(this);
    else t->takeTopLevelItem(t->indexOfTopLevelItem(this));
    t->place(this, newParent);
    setExpanded(expanded);
    if (wasSelected) t->setCurrentItem(this);
    t->quiet_ = quiet;
}

Node* Node::Child() const { return childCount() ? static_cast<Node*>(child(0)) : nullptr; }

Node* Node::Next() const {
    if (QTreeWidgetItem* p = parent()) {
        int i = p->indexOfChild(const_cast<Node*>(this));
        return i + 1 < p->childCount() ? static_cast<Node*>(p->child(i + 1)) : nullptr;
    }
    TreeView* t = Tree();
    if (!t) return nullptr;
    int i = t->indexOfTopLevelItem(const_cast<Node*>(this));
    return i + 1 < t->topLevelItemCount() ? static_cast<Node*>(t->topLevelItem(i + 1)) : nullptr;
}

Node* Node::Previous() const {
    if (QTreeWidgetItem* p = parent()) {
        int i = p->indexOfChild(const_cast<Node*>(this));
        return i > 0 ? static_cast<Node*>(p->child(i - 1)) : nullptr;
    }
    TreeView* t = Tree();
    if (!t) return nullptr;
    int i = t->indexOfTopLevelItem(const_cast<Node*>(this));
    return i > 0 ? static_cast<Node*>(t->topLevelItem(i - 1)) : nullptr;
}

Node* Node::Root() const {
    const Node* n = this;
    while (n->Parent()) n = n->Parent();
    return const_cast<Node*>(n);
}

int Node::Index() const {
    if (TreeView* t = Tree()) t->renumber();
    return index_;
}

void Node::setChecked(bool checked) {
    TreeView* t = Tree();
    bool quiet = t ? t->quiet_ : false;
    if (t) t->quiet_ = true;
    setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    setData(0, Qt::UserRole, checked);
    if (t) t->quiet_ = quiet;
}

void Node::setCheckedWithSubtree(bool checked) {
    std::vector<Node*> all;
    treeview_detail::collect(this, all);
    for (Node* n : all) n->setChecked(checked);
}

void Node::setSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted && Tree()) Tree()->sortChildren(this);
}

void Node::setForeColor(forms::OleColor color) {
    foreColor_ = color;
    setForeground(0, QBrush(forms::ToQColor(color)));
}

void Node::setBackColor(forms::OleColor color) {
    backColor_ = color;
    setBackground(0, QBrush(forms::ToQColor(color)));
}

void Node::EnsureVisible() {
    for (Node* p = Parent(); p; p = p->Parent()) p->setExpanded(true);
    if (TreeView* t = Tree()) t->scrollToItem(this);
}

// ---- TreeView

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    // A node wider than the tree is not cut: the column is as wide as its widest shown node
    // and the tree scrolls sideways to it.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setIndentation(19);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
        if (previous) static_cast<Node*>(previous)->showIcon(false);
        if (current) static_cast<Node*>(current)->showIcon(true);
        if (current && keyboardMove_ && !quiet_) emit NodeClick(static_cast<Node*>(current));
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (quiet_ || !checkboxes_) return;
        auto* n = static_cast<Node*>(item);
        bool now = n->checkState(0) == Qt::Checked;
        bool was = n->data(0, Qt::UserRole).toBool();
        if (now == was) return;
        n->setData(0, Qt::UserRole, now);
        checkInClick_ = true;
        emit NodeCheck(n);
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { emit Expand(static_cast<Node*>(i)); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* i) { emit Collapse(static_cast<Node*>(i)); });
}

TreeView::~TreeView() {
    quiet_ = true;
    blockSignals(true);
}

Node* TreeView::make(const std::string& key, const std::string& text, const std::string& image,
                     const std::string& selectedImage) {
    if (!key.empty() && byKey_.count(key)) RaiseKeyNotUnique("TreeView");
    auto* n = new Node();
    n->key_ = key;
    n->image_ = image;
    n->selectedImage_ = selectedImage;
    n->QTreeWidgetItem::setText(0, QString::fromStdString(text));
    n->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (checkboxes_ ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    if (checkboxes_) {
        n->setCheckState(0, Qt::Unchecked);
        n->setData(0, Qt::UserRole, false);
    }
    if (!key.empty()) byKey_[key] = n;
    order_.push_back(n);
    n->index_ = static_cast<int>(order_.size());
    return n;
}

void TreeView::place(Node* n, Node* parent) {
    bool sorted = parent ? parent->sorted_ : sorted_;
    int count = parent ? parent->childCount() : topLevelItemCount();
    int at = count;
    if (sorted) {
        at = 0;
        auto childAt = [&](int i) { return parent ? parent->child(i) : topLevelItem(i); };
        while (at < count && !treeview_detail::textBefore(n->text(0), childAt(at)->text(0))) ++at;
    }
    bool quiet = quiet_;
    quiet_ = true;
    if (parent) parent->insertChild(at, n);
    else insertTopLevelItem(at, n);
    n->showIcon(currentItem() == n);
    quiet_ = quiet;
}

Node* TreeView::AddRoot(const std::string& key, const std::string& text, const std::string& image,
                        const std::string& selectedImage) {
    Node* n = make(key, text, image, selectedImage);
    place(n, nullptr);
    return n;
}

Node* TreeView::AddChild(const std::string& parentKey, const std::string& key, const std::string& text,
                         const std::string& image, const std::string& selectedImage) {
    Node* parent = findNode(parentKey);
    if (!parent) RaiseElementNotFound("TreeView");
    return AddChild(parent, key, text, image, selectedImage);
}

Node* TreeView::AddChild(Node* parent, const std::string& key, const std::string& text, const std::string& image,
                         const std::string& selectedImage) {
    if (!parent || parent->treeWidget() != this) RaiseElementNotFound("TreeView");
    Node* n = make(key, text, image, selectedImage);
    place(n, parent);
    return n;
}

Node* TreeView::findNode(const std::string& key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

Node* TreeView::node(const std::string& key) const {
    Node* n = findNode(key);
    if (!n) RaiseElementNotFound("TreeView");
    return n;
}

Node* TreeView::nodeAt(int index) const {
    if (index < 1 || index > NodeCount()) RaiseIndexOutOfBounds("TreeView");
    return order_[static_cast<size_t>(index - 1)];
}

void TreeView::renumber() const {
    if (!indexDirty_) return;
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->index_ = static_cast<int>(i + 1);
    indexDirty_ = false;
}

void TreeView::forget(Node* n) {
    std::vector<Node*> gone;
    treeview_detail::collect(n, gone);
    std::unordered_set<Node*> set(gone.begin(), gone.end());
    for (Node* g : gone)
        if (!g->key_.empty()) byKey_.erase(g->key_);
    order_.erase(std::remove_if(order_.begin(), order_.end(), [&](Node* x) { return set.count(x) > 0; }), order_.end());
    indexDirty_ = true;
}

void TreeView::rekey(Node* n, const std::string& key) {
    if (!key.empty() && byKey_.count(key)) RaiseKeyNotUnique("TreeView");
    if (!n->key_.empty()) byKey_.erase(n->key_);
    n->key_ = key;
    if (!key.empty()) byKey_[key] = n;
}

void TreeView::Remove(const std::string& key) { Remove(node(key)); }

void TreeView::Remove(Node* n) {
    if (!n || n->treeWidget() != this) RaiseElementNotFound("TreeView");
    bool quiet = quiet_;
    quiet_ = true;
    for (QTreeWidgetItem* c = currentItem(); c; c = c->parent())
        if (c == n) {
            setCurrentItem(nullptr);
            break;
        }
    forget(n);
    {
        QSignalBlocker block(this);
        delete n;   // takes its subtree along
    }
    quiet_ = quiet;
}

void TreeView::Clear() {
    quiet_ = true;
    {
        QSignalBlocker block(this);
        setCurrentItem(nullptr);
        clear();
    }
    byKey_.clear();
    order_.clear();
    indexDirty_ = false;
    quiet_ = false;
}

Node* TreeView::SelectedItem() const { return static_cast<Node*>(currentItem()); }

void TreeView::setSelectedItem(Node* n) {
    bool quiet = quiet_;
    quiet_ = true;
    setCurrentItem(n);
    quiet_ = quiet;
}

void TreeView::sortChildren(Node* parent) {
    bool quiet = quiet_;
    quiet_ = true;
    QTreeWidgetItem* selected = currentItem();
    std::vector<std::pair<Node*, bool>> kids;
    int count = parent ? parent->childCount() : topLevelItemCount();
    for (int i = count - 1; i >= 0; --i) {
        QTreeWidgetItem* k = parent ? parent->takeChild(i) : takeTopLevelItem(i);
        kids.insert(kids.begin(), {static_cast<Node*>(k), k->isExpanded()});
    }
    std::stable_sort(kids.begin(), kids.end(), [](const auto& a, const auto& b) {
        return treeview_detail::textBefore(a.first->text(0), b.first->text(0));
    });
    for (auto& [k, expanded] : kids) {
        if (parent) parent->addChild(k);
        else addTopLevelItem(k);
        k->setExpanded(expanded);
    }
    if (selected) setCurrentItem(selected);
    quiet_ = quiet;
}

void TreeView::setSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted) sortChildren(nullptr);
}

void TreeView::setCheckboxes(bool on) {
    checkboxes_ = on;
    bool quiet = quiet_;
    quiet_ = true;
    for (Node* n : order_) {
        Qt::ItemFlags f = n->flags();
        n->setFlags(on ? f | Qt::ItemIsUserCheckable : f & ~Qt::ItemIsUserCheckable);
        if (on) {
            n->setCheckState(0, Qt::Unchecked);
            n->setData(0, Qt::UserRole, false);
        } else {
            n->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
    quiet_ = quiet;
}

void TreeView::setImageList(const ImageList* images) {
    images_ = images;
    for (Node* n : order_) n->showIcon(n == currentItem());
}

Node* TreeView::HitTest(int x, int y) const { return static_cast<Node*>(itemAt(x, y)); }

Node* TreeView::FindByPrefix(const std::string& prefix, int start) const {
    QString p = QString::fromStdString(prefix);
    for (int i = std::max(start, 1); i <= NodeCount(); ++i) {
        Node* n = order_[static_cast<size_t>(i - 1)];
        if (n->text(0).startsWith(p, Qt::CaseInsensitive)) return n;
    }
    return nullptr;
}

bool TreeView::AnyChecked() const {
    return std::any_of(order_.begin(), order_.end(), [](Node* n) { return n->Checked(); });
}

void TreeView::ClearChecks() {
    for (Node* n : order_) n->setChecked(false);
}

void TreeView::mousePressEvent(QMouseEvent* event) {
    checkInClick_ = false;
    QPoint p = event->position().toPoint();
    emit MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), p.x(), p.y());
    // A right-button press opens the window's own menu for the selected node: it leaves the
    // selection where it was.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || checkInClick_) return;
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item && item == currentItem()) emit NodeClick(static_cast<Node*>(item));
}

void TreeView::keyPressEvent(QKeyEvent* event) {
    keyboardMove_ = true;
    QTreeWidget::keyPressEvent(event);
    keyboardMove_ = false;
}

}  // namespace controls
