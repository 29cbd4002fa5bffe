#pragma once
// A list of entries that each carry a code and a shown text, as non-window code fills it: the
// code combo box (controls::ZEVComboBox) implements it, so a record can fill a window's list
// without knowing the window.
#include <string>

#include "platform/basic/Variant.h"

namespace basic {

class CodeList {
public:
    virtual ~CodeList() = default;
    // Empties the list.
    virtual void Clear() = 0;
    // Adds an entry at the end.
    virtual void AddItem(const Variant& code, const std::string& text) = 0;
};

}  // namespace basic
