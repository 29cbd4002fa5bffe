#include "ui/BuilderTree.h"

#include "data/clsDB.h"
#include "platform/controls/TreeView.h"
#include "ui/CustomerTreeFill.h"
#include "ui/TreeViewMaint.h"

namespace BuilderTree {

void BuilderPopulateTree(controls::TreeView& tree, const std::string& image, const std::string& selectedImage,
                         int32_t attributeFilter) {
    try {
        auto reader = gDB().GetBuilderTree(0, attributeFilter);
        ui_detail::AddTreeGenerations(
            tree, *reader, {"BuilderRegionID", "BuilderRegionName", "BuilderRegionParentID"},
            [](int32_t id) { return TreeViewMaint::GetKeyString(id, true); }, image, selectedImage,
            [](controls::Node* node) { node->setTag("BUILDER"); });
        // Loading the selected region into the window is the caller's.
        if (tree.NodeCount() > 0) tree.setSelectedItem(tree.nodeAt(1));
    } catch (...) { basic::Reraise("[BuilderTree.BuilderPopulateTree]"); }
}

}  // namespace BuilderTree
