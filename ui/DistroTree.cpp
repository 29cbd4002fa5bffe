/*
 * Reads the distributor regions from the gateway and builds the tree generation by generation from
 * their ID, name and parent ID columns, tagging each node DISTRO.
 */
#include "ui/DistroTree.h"

#include "data/clsDB.h"
#include "platform/controls/TreeView.h"
#include "ui/CustomerTreeFill.h"
#include "ui/TreeViewMaint.h"

namespace DistroTree {

void DistroPopulateTree(controls::TreeView& tree, const std::string& image, const std::string& selectedImage,
                        int32_t attributeFilter) {
    try {
        auto reader = gDB().GetDistributorTree(0, attributeFilter);
        ui_detail::AddTreeGenerations(
            tree, *reader, {"DistributorRegionID", "DistributorRegionName", "DistributorRegionParentID"},
            [](int32_t id) { return TreeViewMaint::GetKeyString(id, true); }, image, selectedImage,
            [](controls::Node* node) { node->setTag("DISTRO"); });
        // Runs only when the fill added nodes, so an empty result leaves nothing selected.
        if (tree.NodeCount() > 0) tree.setSelectedItem(tree.nodeAt(1));
    } catch (...) { basic::Reraise("[DistroTree.DistroPopulateTree]"); }
}

}  // namespace DistroTree
