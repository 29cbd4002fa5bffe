#include "tests/support/TreeSteps.h"

#include <QTest>
#include <functional>

#include "platform/controls/TreeView.h"

namespace testsupport {

void ClickNode(controls::TreeView* tree, const std::string& key) {
    controls::Node* node = tree->node(key);
    node->EnsureVisible();
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(node).center());
}

std::vector<std::string> TreeLines(const controls::TreeView* tree) {
    std::vector<std::string> out;
    std::function<void(controls::Node*, int)> walk = [&](controls::Node* n, int depth) {
        for (; n; n = n->Next()) {
            out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + n->Key() + " " + n->Text());
            walk(n->Child(), depth + 1);
        }
    };
    walk(tree->topLevelItemCount() ? static_cast<controls::Node*>(tree->topLevelItem(0)) : nullptr, 0);
    return out;
}

}  // namespace testsupport
