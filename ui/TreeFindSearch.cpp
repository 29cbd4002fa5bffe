/*
 * Walks a tree's nodes by their 1-based index, starting after the selection, and tests each node
 * with the caller's predicate. It asks once per pass at the last node and gives up when the index
 * comes back to where it started.
 */
#include "ui/TreeFindSearch.h"

#include "platform/controls/TreeView.h"
#include "platform/forms/Dialogs.h"

namespace ui_detail {

controls::Node* FindNextNode(const controls::TreeView* tree, const TreeFindTexts& texts,
                             const std::function<bool(const controls::Node&)>& matches) {
    const int count = tree ? tree->NodeCount() : 0;
    if (count == 0) {
        forms::MsgBox(texts.notFound, forms::vbOKOnly, "Not Found");
        return nullptr;
    }
    const controls::Node* selected = tree->SelectedItem();
    // Example: with 5 nodes, selecting node 5 gives start 1, and selecting node 2 gives start 3.
    const int start = !selected || selected->Index() == count ? 1 : selected->Index() + 1;
    int index = start;
    for (;;) {
        controls::Node* node = tree->nodeAt(index);
        if (matches(*node)) return node;
        if (index == count) {
            if (forms::MsgBox(texts.wrapPrompt, forms::vbYesNo, "Continue Searching") == forms::vbNo) return nullptr;
            index = 1;
        } else {
            ++index;
        }
        if (index == start) {
            forms::MsgBox(texts.notFound, forms::vbOKOnly, "Not Found");
            return nullptr;
        }
    }
}

}  // namespace ui_detail
