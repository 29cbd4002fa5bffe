#pragma once
// Adding the generations a prepared tree reader returns to a tree view: the first
// generation as top-level nodes, each later one under the nodes of its parents, until a
// generation comes back empty. Shared by the builder and distributor fillers and the
// two chooser dialogs.
#include <functional>
#include <string>

class clsDBTree;
namespace controls { class Node; class TreeView; }

namespace ui_detail {

struct TreeColumns {
    std::string id, text, parent;   // the reader's column names
};

// `key` turns a region ID into a node key; `added` sees every node made (may be empty).
// Returns the number of generations read, the empty last one included.
int AddTreeGenerations(controls::TreeView& tree, clsDBTree& reader, const TreeColumns& columns,
                       const std::function<std::string(int32_t)>& key, const std::string& image,
                       const std::string& selectedImage, const std::function<void(controls::Node*)>& added);

}  // namespace ui_detail
