/*
 * Builds customer trees and reads region IDs back out of node keys. The keys made here and in
 * addGroup are taken apart again by GetNodeKey, GetRootKeySimple and TreeViewFindPartialKey, so a
 * change to one key format must be matched in those parsers. PopulateTreeFromRecordset hands each
 * row to addGroup, which adds that row's groups as a chain of nodes, each under the one before.
 */
#include "ui/TreeViewMaint.h"

#include "shell/Shell.h"
#include "common/FrameWork.h"
#include "platform/ado/Ado.h"
#include "platform/basic/Strings.h"
#include "platform/controls/TreeView.h"
#include "ui/clsCustomerRelation.h"

namespace TreeViewMaint {

namespace {

int32_t toID(const std::string& text) { return basic::CLng(basic::Variant(text)); }

// Reads the field at a column position as text; addGroup treats an empty result as a missing group
// or a missing active flag.
std::string textAt(ado::Recordset& rs, long column) {
    return FrameWork::ConvertType(rs.Fields(basic::Variant(static_cast<int32_t>(column))).Value(), basic::vbString)
        .toString();
}

controls::Node* addNode(controls::TreeView& tree, controls::Node* parent, const std::string& text,
                        const std::string& key, const std::string& image, const std::string& selectedImage) {
    const bool images = !image.empty() && !selectedImage.empty();
    return parent ? tree.AddChild(parent, key, text, images ? image : "", images ? selectedImage : "")
                  : tree.AddRoot(key, text, images ? image : "", images ? selectedImage : "");
}

// One group of the current row, at `column`, under `parentKey` ("" for the top node); then the
// row's next group under it.
void addGroup(controls::TreeView& tree, ado::Recordset& rs, int16_t step, const std::string& parentKey, long column) {
    // A group's columns are text at column, ID at +1, type letter at +2 and active flag at +3;
    // with column 4 they are columns 4 to 7.
    std::string active = textAt(rs, column + 3);
    if (active.empty()) active = "Y";
    const std::string text = textAt(rs, column);
    const std::string id = textAt(rs, column + 1);
    const std::string type = textAt(rs, column + 2);
    const std::string image = RegionTypeImageKey(type);
    std::string key;
    if (column == 0) {
        // A top node's key is its type and ID, so type R and ID 12 give R12; a later row with the
        // same top node finds it and adds nothing.
        key = type + id;
        if (!tree.findNode(key)) {
            controls::Node* node = addNode(tree, nullptr, text, key, image, image);
            node->setTag("RETAILROOT");
            if (active != "Y") node->setForeColor(forms::vbRed);
        }
    } else {
        // Below the top, the key adds a dot and the parent's whole key, so type D and ID 57 under
        // R12 give D57.R12; an empty type leaves out the dot.
        key = type + id + (type.empty() ? "" : ".") + parentKey;
        if (!tree.findNode(key)) {
            controls::Node* node = addNode(tree, tree.node(parentKey), text, key, image, image);
            node->setTag(RegionTypeKeyName(type));
            if (active != "Y") node->setForeColor(forms::vbRed);
        }
    }
    const long columns = rs.Fields().Count();
    // Steps by `step` columns to the first non-empty group and adds it under this node, so any
    // blank groups in between are skipped; a step of 0 or less adds nothing below.
    for (long next = column + step; step > 0 && next < columns; next += step) {
        if (!textAt(rs, next).empty()) {
            addGroup(tree, rs, step, key, next);
            break;
        }
    }
}

}  // namespace

controls::Node* AddTreeChild(controls::TreeView& tree, const std::string& parentKey, const std::string& text,
                             const std::string& key, const std::string& image, const std::string& selectedImage) {
    try { return addNode(tree, tree.node(parentKey), text, key, image, selectedImage); }
    catch (...) { basic::Reraise("[TreeViewMaint.AddTreeChild]"); }
}

controls::Node* TreeViewAddRoot(controls::TreeView& tree, const std::string& text, const std::string& key,
                                const std::string& image, const std::string& selectedImage) {
    try { return addNode(tree, nullptr, text, key, image, selectedImage); }
    catch (...) { basic::Reraise("[TreeViewMaint.TreeViewAddRoot]"); }
}

std::string GetKeyString(int32_t id, bool treeViewRoot) {
    try { return (treeViewRoot ? "TVR" : "TVP") + std::to_string(id); }
    catch (...) { basic::Reraise("[TreeViewMaint_GetKeyString]"); }
}

std::string GetStringKeySpecial(int32_t id, const std::string& keyPrefix) {
    try {
        // GetNodeKey with the empty type reads a prefixed key's ID from its fourth character on,
        // so the prefix must be exactly three characters long.
        if (keyPrefix.size() != 3)
            basic::Raise(ErrKeyPrefix, "[TreeViewMaint.GetStringKeySpecial]", "KeyPrefix must have length = 3");
        return keyPrefix + std::to_string(id);
    } catch (...) { basic::Reraise("[TreeViewMaint_GetStringKeySpecial]"); }
}

int32_t GetNodeKey(const std::string& key, const std::string& type) {
    try {
        if (type.empty()) {
            // A digit in second place marks a path key, whose ID runs from the second character to
            // the first dot: D57.R12 gives 57, and R12 without a dot gives 12.
            if (key.size() >= 2 && key[1] >= '0' && key[1] <= '9') return toID(key.substr(1, key.find('.') - 1));
            // Otherwise a three-character prefix comes before the ID: TVP42 gives 42.
            return toID(key.size() > 3 ? key.substr(3) : "");
        }
        if (type != "D" && type != "R") return 0;
        // Only the first two segments are looked at: the node's own and its parent's.
        const size_t firstDot = key.find('.');
        // A key starting with the letter gives its own ID: D57.R12 with D gives 57.
        if (key.compare(0, 1, type) == 0) return toID(key.substr(1, firstDot == std::string::npos ? std::string::npos : firstDot - 1));
        // Otherwise the parent's segment after the first dot must start with the letter; when it
        // does not, or the key has no dot, the result is 0.
        if (firstDot == std::string::npos || firstDot + 1 >= key.size() || key[firstDot + 1] != type[0]) return 0;
        const size_t secondDot = key.find('.', firstDot + 1);
        // `from` skips the dot and the letter: R88.D57.R12 with D has its first dot at 3, from 5
        // and second dot at 7, giving 57.
        const size_t from = firstDot + 2;
        return toID(key.substr(from, secondDot == std::string::npos ? std::string::npos : secondDot - from));
    } catch (...) { basic::Reraise("[TreeViewMaint_GetNodeKey]"); }
}

int32_t GetNodeKey(const controls::Node* node, const std::string& type) {
    if (!node) basic::Raise(basic::err::ObjectVariableNotSet, "[TreeViewMaint_GetNodeKey]",
                            "Object variable or With block variable not set");
    return GetNodeKey(node->Key(), type);
}

int32_t GetRootKeySimple(const controls::Node* node) {
    // Root() is the top-level ancestor, and its key is read with the empty type, so a top node R12
    // gives 12.
    try { return node ? GetNodeKey(node->Root()->Key(), "") : 0; }
    catch (...) { basic::Reraise("[TreeViewMaint_GetRootKeySimple]"); }
}

controls::Node* TreeViewGetNode(const controls::TreeView& tree, const std::string& key) { return tree.findNode(key); }

std::string TreeViewFindPartialKey(const controls::TreeView& tree, const std::string& key) {
    try {
        for (int i = 1; i <= tree.NodeCount(); ++i) {
            const std::string& nodeKey = tree.nodeAt(i)->Key();
            // Compares the part of each key before its first dot, so D57 finds D57.R12; nodes are
            // tried by index and the first match wins.
            if (nodeKey == key || nodeKey.substr(0, nodeKey.find('.')) == key) return nodeKey;
        }
        return "";
    } catch (...) { basic::Reraise("[TreeViewMaint_TreeViewFindPartialKey]"); }
}

void SetTreeViewCheckboxes(controls::TreeView& tree) {
    // Label editing is always off in this tree view; only the check boxes need switching on.
    try { tree.setCheckboxes(true); } catch (...) { basic::Reraise("[TreeViewMaint.SetTreeViewCheckboxes]"); }
}

void TreeViewClearSelection(controls::TreeView& tree) {
    try { tree.ClearChecks(); } catch (...) { basic::Reraise("[TreeViewMaint_TreeViewClearSelection]"); }
}

bool IsTreeViewAnySelected(const controls::TreeView& tree) {
    try { return tree.AnyChecked(); } catch (...) { basic::Reraise("[TreeViewMaint_IsTreeViewAnySelected]"); }
}

void TreeViewReSort(controls::TreeView& tree, controls::Node* node, bool sortTopLevel) {
    try {
        if (node && node->Parent()) node->Parent()->setSorted(true);
        if (sortTopLevel) tree.setSorted(true);
    } catch (...) { basic::Reraise("[TreeViewMaint_TreeViewReSort]"); }
}

void TreeViewFixParentPointersForDelete(controls::TreeView& tree, controls::Node* node) {
    try {
        controls::Node* parent = node->Parent();
        if (!parent) {
            TreeViewFixRootPointersForDelete(tree, node);
            return;
        }
        while (controls::Node* child = node->Child()) child->setParent(parent);
    } catch (...) { basic::Reraise("[TreeViewMaint_TreeViewFixParentPointersForDelete]"); }
}

void TreeViewFixRootPointersForDelete(controls::TreeView& tree, controls::Node* node) {
    try {
        // Counts down the starting number of children; each pass takes the current first child and
        // removes it, so the next pass reaches the next child.
        for (int n = node->Children(); n > 0; --n) {
            controls::Node* child = node->Child();
            // The copy starts with a placeholder key and takes the child's key only after the
            // child is removed, so the two never hold the same key at once.
            controls::Node* copy = TreeViewAddRoot(tree, child->Text(), "NEWCHILD", child->Image(), child->SelectedImage());
            while (controls::Node* grandChild = child->Child()) grandChild->setParent(copy);
            const std::string key = child->Key();
            const std::string tag = child->Tag();
            tree.Remove(child);
            copy->setKey(key);
            copy->setTag(tag);
        }
    } catch (...) { basic::Reraise("[TreeViewMaint_TreeViewFixRootPointersForDelete]"); }
}

void PopulateTreeFromRecordset(controls::TreeView& tree, std::shared_ptr<ado::Recordset>& rs, int16_t step,
                               bool keepOpen, const std::string& parentKey, int32_t column) {
    try {
        if (column > 0) {
            // With a column above 0, only the current row's groups from that column are added
            // under parentKey; the recordset is neither moved nor closed.
            if (!rs->EOF_()) addGroup(tree, *rs, step, parentKey, column);
            return;
        }
        for (; !rs->EOF_(); rs->MoveNext()) addGroup(tree, *rs, step, parentKey, 0);
        if (!keepOpen) {
            rs->Close();
            rs.reset();
        }
    } catch (...) { basic::Reraise("[TreeViewMaint_PopulateTreeFromRecordset]"); }
}

void AddRelationToCollection(basic::Collection& collection, const std::string& nodeKey, int32_t selectStatus,
                             basic::Currency allocation, const std::string& notes, const std::string& terms) {
    // The node key is also the collection key, so a second call for the same node leaves the first
    // relation as it was.
    if (FrameWork::CollectionKeyExists(basic::Variant(nodeKey), collection)) return;
    auto relation = std::make_shared<clsCustomerRelation>();
    relation->setNodeKey(nodeKey);
    relation->setSelectStatus(selectStatus);
    relation->setNotes(1, notes);
    relation->setTerms(1, terms);
    relation->setAllocation(1, allocation);
    collection.Add(basic::Variant(relation), nodeKey);
}

}  // namespace TreeViewMaint
