#pragma once
// What the Find window calls on the editor that opened it: make the node the tree's selected
// node and load its region as a click on it would. The distributor and builder editors
// implement it.
namespace controls { class Node; }

class ITreeFind {
public:
    virtual ~ITreeFind() = default;
    virtual void SelectItem(controls::Node* node) = 0;
};
