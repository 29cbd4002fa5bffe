#pragma once
// The tree view: nodes with a unique text key, a text, a tag and an image and selected
// image from an image list. Nodes are numbered from 1 in the order they were added
// (Index), whatever the tree shows. Adding a node under a key the tree does not hold
// raises 35601, a key already held raises 35602. Label editing is off.
//
// Events: NodeClick when the user picks a node (mouse or keys; not when code selects),
// NodeCheck when the user ticks a node's check box (code ticking raises nothing),
// Expand and Collapse, MouseDown with the button (1 left, 2 right, 4 middle), the shift
// state and the position in pixels (HitTest takes the same position); a right-button press
// leaves the selection where it was.
#include <QTreeWidget>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/forms/Screen.h"

namespace controls {

class ImageList;
class TreeView;

class Node : public QTreeWidgetItem {
public:
    const std::string& Key() const { return key_; }
    void setKey(const std::string& key);   // re-keys; 35602 when another node has it
    std::string Text() const;
    void setText(const std::string& text);
    using QTreeWidgetItem::setText;
    const std::string& Tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& Image() const { return image_; }
    void setImage(const std::string& key);
    const std::string& SelectedImage() const { return selectedImage_; }
    void setSelectedImage(const std::string& key);

    Node* Parent() const;
    // Moves the node with its subtree under `parent` (last child, or its sorted place);
    // nullptr makes it a top-level node. Moving under its own subtree raises 35614.
    void setParent(Node* parent);
    Node* Child() const;          // first child
    Node* Next() const;           // next sibling
    Node* Previous() const;
    Node* Root() const;           // top-level ancestor (the node itself at the top)
    int Children() const { return childCount(); }
    int Index() const;            // 1-based, in order of adding

    bool Checked() const { return checkState(0) == Qt::Checked; }
    void setChecked(bool checked);              // this node only; raises no event
    void setCheckedWithSubtree(bool checked);   // the node and all below it
    bool Expanded() const { return isExpanded(); }
    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted);                // children kept in text order
    forms::OleColor ForeColor() const { return foreColor_; }
    void setForeColor(forms::OleColor color);
    forms::OleColor BackColor() const { return backColor_; }
    void setBackColor(forms::OleColor color);
    void EnsureVisible();                       // expands the ancestors and scrolls to it

    TreeView* Tree() const;

private:
    friend class TreeView;
    Node() = default;
    void showIcon(bool selected);

    std::string key_, tag_, image_, selectedImage_;
    bool sorted_ = false;
    forms::OleColor foreColor_ = forms::vbWindowText;
    forms::OleColor backColor_ = forms::vbWindowBackground;
    int index_ = 0;
};

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    Node* AddRoot(const std::string& key, const std::string& text, const std::string& image = "",
                  const std::string& selectedImage = "");
    Node* AddChild(const std::string& parentKey, const std::string& key, const std::string& text,
                   const std::string& image = "", const std::string& selectedImage = "");
    Node* AddChild(Node* parent, const std::string& key, const std::string& text, const std::string& image = "",
                   const std::string& selectedImage = "");

    Node* node(const std::string& key) const;       // raises 35601 when missing
    Node* findNode(const std::string& key) const;   // nullptr when missing
    Node* nodeAt(int index) const;                  // 1-based; raises 35600 out of range
    int NodeCount() const { return static_cast<int>(order_.size()); }
    void Remove(const std::string& key);
    void Remove(Node* node);                        // with its subtree
    void Clear();

    Node* SelectedItem() const;
    void setSelectedItem(Node* node);               // raises no NodeClick
    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted);                    // top-level nodes kept in text order
    bool Checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool on);
    void setImageList(const ImageList* images);
    const ImageList* imageList() const { return images_; }
    Node* HitTest(int x, int y) const;

    // The first node from index `start` on whose text begins with `prefix`, ignoring case.
    Node* FindByPrefix(const std::string& prefix, int start = 1) const;
    // Any node ticked, in index order.
    bool AnyChecked() const;
    void ClearChecks();

signals:
    void NodeClick(controls::Node* node);
    void NodeCheck(controls::Node* node);
    void Expand(controls::Node* node);
    void Collapse(controls::Node* node);
    void MouseDown(int button, int shift, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class Node;
    Node* make(const std::string& key, const std::string& text, const std::string& image,
               const std::string& selectedImage);
    void place(Node* node, Node* parent);   // appends or inserts at the sorted place
    void renumber() const;
    void forget(Node* node);                // drops the node and its subtree from the lookups
    void rekey(Node* node, const std::string& key);
    void sortChildren(Node* parent);

    std::unordered_map<std::string, Node*> byKey_;
    std::vector<Node*> order_;
    mutable bool indexDirty_ = false;
    bool sorted_ = false;
    bool checkboxes_ = false;
    bool quiet_ = false;        // true while code changes check states or the selection
    bool keyboardMove_ = false;
    bool checkInClick_ = false;
    const ImageList* images_ = nullptr;
};

}  // namespace controls
