#pragma once
// Steps on a window's tree as its user takes them, and the tree as a test compares it.
#include <string>
#include <vector>

namespace controls { class TreeView; }

namespace testsupport {

// A click on the node with the key, made visible first, as the user makes it.
void ClickNode(controls::TreeView* tree, const std::string& key);
// Every node's key and text ("TVR12 Ajax Wholesale Macon, GA"), indented two blanks a level,
// in tree order.
std::vector<std::string> TreeLines(const controls::TreeView* tree);

}  // namespace testsupport
