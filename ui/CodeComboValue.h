#pragma once
// Showing a stored code in a code combo box whose list may lack it: a manager no longer
// active, a code the list does not offer. The value gets an entry of its own, so the box shows
// it and a save writes it back unchanged instead of dropping it.
#include <functional>
#include <string>

#include "platform/basic/Variant.h"

namespace controls { class ZEVComboBox; }

namespace ui {

// Selects `value` in the combo (raising its Click). A value that is neither Null nor empty and
// that the list lacks is added first, named `textOf()`. `extraEntry` is the index of the entry
// added for the value shown before (-1 for none, or when the list was refilled since); it goes.
// Returns the index of the entry added now, or -1.
int ShowCodeValue(controls::ZEVComboBox& combo, const basic::Variant& value, const std::function<std::string()>& textOf,
                  int extraEntry);

}  // namespace ui
