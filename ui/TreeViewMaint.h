#pragma once
// The tree-view routines every window showing a customer tree shares, and the key schemes
// that let a node's key alone tell which region it stands for:
//   "TVR" + ID   the builder and distributor editors' trees (GetKeyString with true)
//   "TVP" + ID   the retailer trees and the chooser dialogs (GetKeyString with false)
//   prefix + ID  a three-character prefix: "rrr" for retailers, a counter's letters for
//                distributors in the distributor-retailer tree (GetStringKeySpecial)
//   path keys    the relation trees: a top node "R12"; below it the node's type letter and
//                ID, "." and the parent's whole key ("D57.R12", "R88.R12")
// The node's tag names the kind of region: "BUILDER", "DISTRO", "RETAIL", "RETAILROOT".
#include <cstdint>
#include <memory>
#include <string>

#include "platform/basic/Collection.h"
#include "platform/basic/Currency.h"

namespace ado { class Recordset; }
namespace controls { class Node; class TreeView; }

namespace TreeViewMaint {

// The error a key prefix of another length than three raises.
constexpr int32_t ErrKeyPrefix = static_cast<int32_t>(0x80040DB8u);

// Adds a node as the last child of the node keyed `parentKey` (as a top-level node after the
// others). The images are set only when both are given.
controls::Node* AddTreeChild(controls::TreeView& tree, const std::string& parentKey, const std::string& text,
                             const std::string& key, const std::string& image, const std::string& selectedImage);
controls::Node* TreeViewAddRoot(controls::TreeView& tree, const std::string& text, const std::string& key,
                                const std::string& image, const std::string& selectedImage);

std::string GetKeyString(int32_t id, bool treeViewRoot);
std::string GetStringKeySpecial(int32_t id, const std::string& keyPrefix);
// The region ID a key carries. Type "": any scheme (a key whose second character is a digit
// is a path key, any other a three-character prefix and the ID). Type "D" or "R": the ID of
// that letter in the first two segments of a path key, 0 when it has none.
int32_t GetNodeKey(const std::string& key, const std::string& type = "");
int32_t GetNodeKey(const controls::Node* node, const std::string& type = "");
// The ID of the node's top-level ancestor (the node itself at the top); 0 for no node.
int32_t GetRootKeySimple(const controls::Node* node);

// The node with exactly that key, or nullptr; never raises.
controls::Node* TreeViewGetNode(const controls::TreeView& tree, const std::string& key);
// The key of the first node, in order of adding, whose key is `key` or starts with `key`
// and a "."; "" when there is none.
std::string TreeViewFindPartialKey(const controls::TreeView& tree, const std::string& key);

void SetTreeViewCheckboxes(controls::TreeView& tree);
void TreeViewClearSelection(controls::TreeView& tree);
bool IsTreeViewAnySelected(const controls::TreeView& tree);
// Keeps the node's siblings in text order, and the top-level nodes too when asked.
void TreeViewReSort(controls::TreeView& tree, controls::Node* node, bool sortTopLevel);

// Before a node is removed: its children move up under its parent, with their subtrees; a
// top-level node's children become top-level nodes keeping their keys and tags.
void TreeViewFixParentPointersForDelete(controls::TreeView& tree, controls::Node* node);
void TreeViewFixRootPointersForDelete(controls::TreeView& tree, controls::Node* node);

// Builds a relation tree from rows of paths: groups of `step` columns (text, region ID, type
// letter, active flag "Y"/"N"), the top node first. A top node is known by its key, so rows
// of one top node need not be adjacent and two regions of one name stay apart. Inactive
// groups are shown red. Unless `keepOpen`, the recordset is closed and the reference
// emptied at the end. Callers pass step 4, parent key "" and column 0.
void PopulateTreeFromRecordset(controls::TreeView& tree, std::shared_ptr<ado::Recordset>& rs, int16_t step,
                               bool keepOpen, const std::string& parentKey, int32_t column);

// A new clsCustomerRelation for the node key, unless the collection holds one already.
void AddRelationToCollection(basic::Collection& collection, const std::string& nodeKey, int32_t selectStatus,
                             basic::Currency allocation, const std::string& notes, const std::string& terms);

}  // namespace TreeViewMaint
