/*
 * Thin list-box helpers: each wraps one list-box call or loop and rethrows any failure tagged with
 * its own routine name, so the caller sees where it failed.
 */
#include "ui/FormsGeneric.h"

#include "platform/ado/Ado.h"
#include "platform/controls/ListBox.h"
#include "ui/RecordsetRows.h"

namespace FormsGeneric {

void ListBoxClearSelection(controls::ListBox& list) {
    try {
        // Deselects entries one by one from index 0; an empty list makes no call at all.
        for (int i = 0; i < list.ListCount(); ++i) list.setSelected(i, false);
    } catch (...) { basic::Reraise("[FormsGeneric_ListBoxClearSelection]"); }
}

int16_t FindListBoxEntryExact(const controls::ListBox& list, const std::string& text, int16_t start) {
    // The list's index is narrowed to 16 bits; -1 for no match survives the cast unchanged.
    try { return static_cast<int16_t>(list.FindExact(text, start)); }
    catch (...) { basic::Reraise("[FormsGeneric_FindListBoxEntryExact]"); }
}

int16_t FindListBoxItemData(const controls::ListBox& list, int32_t value, int16_t start) {
    try { return static_cast<int16_t>(list.FindItemData(value, start)); }
    catch (...) { basic::Reraise("[FormsGeneric.FindListBoxItemData]"); }
}

bool IsListBoxAnySelected(const controls::ListBox& list) {
    try { return list.AnySelected(); } catch (...) { basic::Reraise("[FormsGeneric_IsListBoxAnySelected]"); }
}

void LoadListBox(controls::ListBox& list, ado::Recordset& rs, const std::string& keyField, const std::string& textField) {
    try {
        list.Clear();
        ui_detail::ForEachRow(rs, [&] {
            list.AddItem(ui_detail::TextOrEmpty(rs(basic::Variant(textField))));
            // NewIndex is read straight after AddItem, so each key is attached to the entry its
            // own row produced.
            list.setItemData(list.NewIndex(), rs(basic::Variant(keyField)).toLong());
        });
    } catch (...) { basic::Reraise("[FormsGeneric_LoadListBox]"); }
}

}  // namespace FormsGeneric
