#pragma once
// Fills a tree view with the distributor hierarchy, generation by generation: nodes keyed
// "TVR" and the distributor region ID, tagged "DISTRO", the first top-level node selected.
// Branches show their name, location and state as the gateway's reader gives them.
#include <cstdint>
#include <string>

namespace controls { class TreeView; }

namespace DistroTree {

void DistroPopulateTree(controls::TreeView& tree, const std::string& image, const std::string& selectedImage,
                        int32_t attributeFilter);

}  // namespace DistroTree
