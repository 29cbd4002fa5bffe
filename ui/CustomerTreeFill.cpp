#include "ui/CustomerTreeFill.h"

#include "data/clsDBTree.h"
#include "platform/controls/TreeView.h"
#include "ui/TreeViewMaint.h"

namespace ui_detail {

int AddTreeGenerations(controls::TreeView& tree, clsDBTree& reader, const TreeColumns& columns,
                       const std::function<std::string(int32_t)>& key, const std::string& image,
                       const std::string& selectedImage, const std::function<void(controls::Node*)>& added) {
    int generations = 0;
    for (;;) {
        auto rs = reader.Execute();
        ++generations;
        if (rs->State() != ado::adStateOpen || (rs->BOF() && rs->EOF_())) break;
        const bool top = generations == 1;
        const ado::Field id = rs->Fields(basic::Variant(columns.id));
        const ado::Field text = rs->Fields(basic::Variant(columns.text));
        const ado::Field parent = rs->Fields(basic::Variant(top ? columns.id : columns.parent));
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
            const std::string nodeText = text.Value().isNull() ? std::string() : basic::CStr(text.Value());
            const std::string nodeKey = key(id.Value().toLong());
            controls::Node* node =
                top ? TreeViewMaint::TreeViewAddRoot(tree, nodeText, nodeKey, image, selectedImage)
                    : TreeViewMaint::AddTreeChild(tree, key(parent.Value().toLong()), nodeText, nodeKey, image,
                                                  selectedImage);
            if (added) added(node);
        }
    }
    return generations;
}

}  // namespace ui_detail
