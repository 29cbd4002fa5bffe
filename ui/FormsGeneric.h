#pragma once
// List-box routines: clearing the selection, finding an entry by its whole text or by its
// item data, asking whether any entry is selected, and filling the list from a recordset.
// Indices are numbered from 0; -1 means none.
#include <cstdint>
#include <string>

namespace ado { class Recordset; }
namespace controls { class ListBox; }

namespace FormsGeneric {

void ListBoxClearSelection(controls::ListBox& list);
// Whole text, letter case aside, from the entry after `start` (-1: from the top), wrapping
// round to `start`.
int16_t FindListBoxEntryExact(const controls::ListBox& list, const std::string& text, int16_t start);
// The first entry from `start` on whose item data is `value`; no wrapping.
int16_t FindListBoxItemData(const controls::ListBox& list, int32_t value, int16_t start);
bool IsListBoxAnySelected(const controls::ListBox& list);
// Replaces the entries with the rows' texts, each keeping its key as item data.
void LoadListBox(controls::ListBox& list, ado::Recordset& rs, const std::string& keyField, const std::string& textField);

}  // namespace FormsGeneric
