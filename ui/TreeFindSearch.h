#pragma once
// The walk both Find windows share: from the node after the selected one (node 1 when none
// is selected or the last one is) through the nodes in order of adding, asking before it
// wraps round from the last node to the first, until a node matches or the search is back
// where it started.
#include <functional>
#include <string>

namespace controls { class Node; class TreeView; }

namespace ui_detail {

struct TreeFindTexts {
    std::string wrapPrompt;    // asked, titled "Continue Searching", at the last node
    std::string notFound;      // shown, titled "Not Found", when every node was tried
};

// The matching node, or nullptr when none matched or the user stopped at the last node. A
// tree without nodes (or no tree: its window has closed) is reported as not found at once.
controls::Node* FindNextNode(const controls::TreeView* tree, const TreeFindTexts& texts,
                             const std::function<bool(const controls::Node&)>& matches);

}  // namespace ui_detail
