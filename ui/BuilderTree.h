#pragma once
// Fills a tree view with the builder hierarchy, generation by generation: nodes keyed "TVR"
// and the builder region ID, tagged "BUILDER", the first top-level builder selected.
#include <cstdint>
#include <string>

namespace controls { class TreeView; }

namespace BuilderTree {

// `attributeFilter` as the gateway's tree reader takes it: -1 none, 0x10000 active only …
void BuilderPopulateTree(controls::TreeView& tree, const std::string& image, const std::string& selectedImage,
                         int32_t attributeFilter);

}  // namespace BuilderTree
